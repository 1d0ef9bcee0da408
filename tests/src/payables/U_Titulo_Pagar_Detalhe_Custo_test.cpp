// A cost line of a payable title: typed and checked against the user's commitments and cost
// objects, saved in a transaction of its own; a refused or failing save rolls back and leaves
// the line in the editor; the single cost object of a unified-chart account is filled and locked.
#include "src/payables/U_Titulo_Pagar_Detalhe_Custo.h"

#include "platform/ui/Dialogs.h"
#include "src/core/C_PesquisaGlobal2.h"
#include "tests/src/payables/PayablesFixture.h"

using namespace vs::ui;

namespace {

// Drives the cost-line editor from inside the real title editor. A test hands its steps to
// NovaLinha, which opens title 1, opens a new line, runs the steps and closes both forms again.
// What was stored is read afterwards through Linhas() and Valor(), so those checks see the
// database and not the form's dataset.
class CustoTitulo : public vs::test::PayablesTest {
protected:
    // The base set-up must come first, since Titulo and erp build on it. Title 1 is worth 500, the
    // amount a first cost line proposes.
    void SetUp() override {
        PayablesTest::SetUp();
        Titulo(1, "A-1", 500);
        // Commitment 301 exists but is linked to none of the user's cost objects, so the tests can
        // tell "not permitted" from "not found".
        erp.Insert("KODRU_GER.EMPENHO", {{"CODIGO_EMPENHO", 301}, {"DESCRICAO", "Alheio"}, {"CODIGO_GRUPO_EMPENHO", 1}});
    }
    // Title 1 in its editor, a new cost line handed to `acao`.
    void NovaLinha(std::function<void(TF_Titulo_Pagar_Detalhe_Custo&)> acao) {
        auto* l = Lista(1);
        // The expectations are nested because the forms are: the line form opens while the title
        // form is still in its modal loop. Each one is registered before the click that opens its
        // form.
        ui.ExpectModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& d) {
            user::SelectPage(d.PageControl1, d.TabDistribuicao);
            ui.ExpectModal<TF_Titulo_Pagar_Detalhe_Custo>([&](TF_Titulo_Pagar_Detalhe_Custo& c) {
                acao(c);
                // A test that has already closed the line form leaves a ModalResult other than
                // mrNone, and there is nothing left to close here.
                if (c.ModalResult() != mrNone) return;
                // A line still being inserted or edited brings up the save question. It is
                // answered No, so that tidying up never stores a line the test itself did not
                // save.
                if (c.MainTable->State() != dsBrowse) ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
                user::Click(c.B_Sair);
            });
            user::Click(d.b_adiciona);
            // Read after the line form has closed but while the title editor is still open. A
            // closed or empty totals query counts as 0.
            totais = d.Q_Total_Custo->Active() && !d.Q_Total_Custo->IsEmpty() ? d.Q_Total_Custo->FieldByName("VALOR_DISTRIBUIDO")->AsFloat() : 0;
            if (d.PerguntaAoFechar())
                ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
            user::Click(d.B_Sair);
        });
        // The click returns only when the title editor has closed, so the list can be freed right
        // after it.
        l->B_AlteraClick(nullptr);
        l->Free();
    }
    // Counts the whole table and not just title 1, so a row stored under another title would show
    // up as well.
    int Linhas() { return static_cast<int>(Valor("SELECT COUNT(*) FROM KODRU_FIN.CUSTO_TITULO_PAGAR").AsInteger()); }
    // Set by NovaLinha from the title editor's totals query, so it is meaningful only after
    // NovaLinha has returned.
    double totais = 0;
};

TEST_F(CustoTitulo, ALineIsCheckedAndSavedInItsOwnTransaction) {
    NovaLinha([&](TF_Titulo_Pagar_Detalhe_Custo& c) {
        EXPECT_EQ(c.MainTable->State(), dsInsert);
        // The proposed value is what is left to distribute: 500 of the title less 0 distributed.
        EXPECT_DOUBLE_EQ(c.MainTable->FieldByName("VALOR")->AsFloat(), 500);  // nothing distributed yet
        EXPECT_EQ(c.Label3->Caption(), "Empenho");
        EXPECT_FALSE(c.Panelhistorico->Visible());
        user::Fill(c.DBEdit1, "200");
        user::Fill(c.DBEdit3, "300");
        // Moving the focus away from the commitment edit runs its exit check, and that check fills
        // the description.
        user::Focus(c.DBEdit2);
        EXPECT_EQ(c.MainTable->FieldByName("DESCRICAO_EMPENHO")->AsString(), "(300) Fretes");
        user::Fill(c.DBEdit2, "5");
        user::Focus(c.DBEdit1);
        EXPECT_EQ(c.MainTable->FieldByName("DESCRICAO_OBJETO_CUSTO")->AsString(), "Abate");
        user::Click(c.B_Grava);
        // Asserted inside the callback: the line's transaction has already ended before the title
        // editor gets control back.
        EXPECT_FALSE(db->InTransaction());
    });
    EXPECT_EQ(Linhas(), 1);
    EXPECT_DOUBLE_EQ(Valor("SELECT VALOR FROM KODRU_FIN.CUSTO_TITULO_PAGAR").AsFloat(), 200);
    EXPECT_DOUBLE_EQ(totais, 200);  // the totals show what the database holds
}

TEST_F(CustoTitulo, RefusedSavesKeepTheLineAndStoreNothing) {
    NovaLinha([&](TF_Titulo_Pagar_Detalhe_Custo& c) {
        ui.ExpectMessage("Cadastre um empenho válido!").Type(mtInformation);
        // The handler is called directly so that the EAbort which stops the save can be asserted.
        EXPECT_THROW(c.B_GravaClick(c.B_Grava), EAbort);
        EXPECT_TRUE(c.DBEdit3->Focused());
        // Focus leaves the commitment edit first; the code is then written straight to the field,
        // so the refusal comes from the save and not from the edit's exit check.
        user::Focus(c.DBEdit1);
        // a commitment the user may not use, posted as it stands: the title editor's rules
        // refuse it inside the transaction
        c.MainTable->FieldByName("CODIGO_EMPENHO")->SetAsInteger(301);
        ui.ExpectMessage("Empenho Inexistente ou não permitido para o usuário!");
        EXPECT_THROW(c.B_GravaClick(c.B_Grava), EAbort);
        EXPECT_FALSE(db->InTransaction());
        // The refusal happened after the post, so the rollback also has to put the dataset back
        // into an editing state. In dsBrowse the user would have lost the chance to correct the
        // line.
        EXPECT_NE(c.MainTable->State(), dsBrowse);  // back in the editor with what was typed
        EXPECT_EQ(c.MainTable->FieldByName("CODIGO_EMPENHO")->AsString(), "301");
        // typed, it is refused on leaving the edit and the focus stays
        user::Fill(c.DBEdit3, "301");
        // The exit check has a message of its own, different from the one given by the save, and
        // it keeps the focus instead of raising an exception to the caller.
        ui.ExpectMessage(
            "Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode não estar ativo ou não ser um"
            " empenho financeiro! Verifique no cadastro de empenho!");
        user::Focus(c.DBEdit2);
        EXPECT_TRUE(c.DBEdit3->Focused());
    });
    EXPECT_EQ(Linhas(), 0);
}

// A due date closer than the company's minimum days asks the database whether it is released;
// not released, the line is refused with the minimum, and nothing is stored.
TEST_F(CustoTitulo, ADueDateBelowTheMinimumDaysIsRefusedUnlessTheDatabaseReleasesIt) {
    // Changed before the editor opens. The title gives 31 days and 40 are required, so an
    // otherwise valid line is refused.
    erp.Exec("UPDATE KODRU_FIN.PARAMETROS SET DIAS_MINIMO_VENCIMENTO = 40 WHERE CODIGO_EMPRESA = 1");  // 31 days given
    NovaLinha([&](TF_Titulo_Pagar_Detalhe_Custo& c) {
        user::Fill(c.DBEdit1, "200");
        user::Fill(c.DBEdit3, "300");
        user::Fill(c.DBEdit2, "5");
        user::Focus(c.DBEdit1);
        ui.ExpectMessage("O prazo de vencimento deve ser maior que 40 dias!").Type(mtInformation);
        EXPECT_THROW(c.B_GravaClick(c.B_Grava), EAbort);
        EXPECT_FALSE(db->InTransaction());
        EXPECT_NE(c.MainTable->State(), dsBrowse);
    });
    EXPECT_EQ(Linhas(), 0);
    // The result 0 means not released. It confirms that the refusal above came from the minimum
    // days with no release to lift it.
    EXPECT_EQ(Valor("SELECT KODRU_FIN.PKG_TITULO_PAGAR.LIBERACAOVENCIMENTOPAGAR(1, 10, 'A-1', 'FISCAL', SYSDATE) FROM DUAL")
                  .AsInteger(),
              0);
}

TEST_F(CustoTitulo, UnifiedChartFillsTheSingleCostObject) {
    // The configuration must be in place before the form opens, because the caption and the checks
    // depend on it: the same edit is labelled "Empenho" without it.
    erp.SetConfig({{"MOEDA_NACIONAL", 1}, {"PLANO_CONTAS_UNIFICADO", 1}});
    // The account has two numbers: 300 is what goes into CODIGO_EMPENHO, 90 is the key that links
    // it to cost objects. Mixing them up would find no object.
    erp.Insert("KODRU_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", 90}, {"CODIGO_EMPRESA", 1}, {"CONTA", 300},
                                            {"DESCRICAO", "Fretes"}, {"POSSUI_CENTRO_CUSTO", 1}});
    erp.Insert("KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO", {{"CODIGO_CONTA_CONTABIL", 90}, {"CODIGO_OBJETO_CUSTO", 5}});
    // Account 301 keeps no cost centre and has no linked object, so it is the case in which the
    // object must be emptied.
    erp.Insert("KODRU_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", 91}, {"CODIGO_EMPRESA", 1}, {"CONTA", 301},
                                            {"DESCRICAO", "Sem centro"}, {"POSSUI_CENTRO_CUSTO", 0}});
    // This parameter shows the history panel, which stays hidden in the first test, where it is
    // not set.
    erp.Insert("KODRU_FIS.PARAMETRO_CONTABIL", {{"NOME", "p$_visualiza_historico_titulo_pagar"}, {"VALOR_N", 1}});
    NovaLinha([&](TF_Titulo_Pagar_Detalhe_Custo& c) {
        EXPECT_EQ(c.Label3->Caption(), "Conta Contábil");
        EXPECT_TRUE(c.Panelhistorico->Visible());
        c.MainTable->FieldByName("CODIGO_EMPENHO")->SetAsInteger(300);
        // Writing the field does not run the edit's exit check, so the check is called by hand
        // with the same account number.
        c.verifica_conta_contabil(Variant(300));
        EXPECT_EQ(c.MainTable->FieldByName("CODIGO_OBJETO_CUSTO")->AsString(), "5");
        // With object 5 as the only candidate there is nothing to choose, so both the edit and its
        // search button are closed to the user.
        EXPECT_TRUE(c.DBEdit2->ReadOnly());
        EXPECT_FALSE(c.b_objeto->Enabled());
        c.MainTable->FieldByName("CODIGO_EMPENHO")->SetAsInteger(301);
        c.verifica_conta_contabil(Variant(301));
        // Going from account 300 to 301 must clear the 5 filled before; otherwise the line would
        // keep an object that belongs to the previous account.
        EXPECT_TRUE(c.MainTable->FieldByName("CODIGO_OBJETO_CUSTO")->IsNull());
    });
}

TEST_F(CustoTitulo, UnifiedChartLinesAreCheckedThroughTheirAccount) {
    erp.SetConfig({{"MOEDA_NACIONAL", 1}, {"PLANO_CONTAS_UNIFICADO", 1}});
    erp.Insert("KODRU_GER.OBJETO_CUSTO", {{"CODIGO_OBJETO_CUSTO", 6}, {"DESCRICAO", "Desossa"}});
    erp.Insert("KODRU_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", 90}, {"CODIGO_EMPRESA", 1}, {"CONTA", 300},
                                            {"DESCRICAO", "Fretes"}, {"POSSUI_CENTRO_CUSTO", 1}});
    // With two linked objects the account has no single one to fill in, so the line must name its
    // object itself.
    for (int o : {5, 6}) erp.Insert("KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO", {{"CODIGO_CONTA_CONTABIL", 90}, {"CODIGO_OBJETO_CUSTO", o}});
    // an account of another company only: not visible here
    erp.Insert("KODRU_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", 91}, {"CODIGO_EMPRESA", 2}, {"CONTA", 301},
                                            {"DESCRICAO", "Alheia"}, {"POSSUI_CENTRO_CUSTO", 0}});
    NovaLinha([&](TF_Titulo_Pagar_Detalhe_Custo& c) {
        // Fills the three fields, expects one refusal and checks that no transaction stays open. A
        // refusal leaves the form open, so the calls reuse the same line and set each field again.
        auto grava = [&](int empenho, const Variant& objeto, const char* recusa, TMsgDlgType tipo) {
            c.MainTable->FieldByName("CODIGO_EMPENHO")->SetAsInteger(empenho);
            c.MainTable->FieldByName("CODIGO_OBJETO_CUSTO")->SetValue(objeto);
            c.MainTable->FieldByName("VALOR")->SetAsFloat(100);
            ui.ExpectMessage(recusa).Type(tipo);
            EXPECT_THROW(c.B_GravaClick(c.B_Grava), EAbort);
            EXPECT_FALSE(db->InTransaction());
        };
        // Object 6 is linked to account 90 but is not the user's, so it is the user's permission
        // that fails here.
        grava(300, Variant(6),
              "Objeto Custo não permitido para o usuário ou Objeto de Custo não configurado para a conta, verifique no Plano de"
              " Contas Unificado, aba Objeto Custo!",
              mtWarning);
        // Account 300 keeps a cost centre, so a line without an object is refused.
        grava(300, Variant::Null(), "Conta Contábil não cadastrada ou não permitida para o objeto de custo!", mtWarning);
        // Account 301 keeps no cost centre, so the empty object is not the reason: the account
        // belongs to company 2.
        grava(301, Variant::Null(),
              "Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário configurá-la no cadastro de Plano de"
              " Contas! ",
              mtError);
        // The same line is corrected after three refusals and saves; its value is still the 100
        // set by the last call.
        c.MainTable->FieldByName("CODIGO_EMPENHO")->SetAsInteger(300);
        c.MainTable->FieldByName("CODIGO_OBJETO_CUSTO")->SetAsInteger(5);
        user::Click(c.B_Grava);
    });
    // One row, with object 5: the three refused attempts left nothing behind.
    EXPECT_EQ(Linhas(), 1);
    EXPECT_EQ(Valor("SELECT CODIGO_OBJETO_CUSTO FROM KODRU_FIN.CUSTO_TITULO_PAGAR").AsInteger(), 5);
}

// F3 in each code edit opens its search; the chosen code goes into the line and its exit check
// runs at once; a cancelled search changes nothing.
TEST_F(CustoTitulo, EachCodeHasItsSearchOnF3) {
    // The search form is reached through this global, so it is created before the first F3.
    F_PesquisaGlobal2 = Create<TF_PesquisaGlobal2>(Application);
    erp.Insert("KODRU_GER.OBJETO_CUSTO", {{"CODIGO_OBJETO_CUSTO", 6}, {"DESCRICAO", "Desossa"}});  // not the user's
    // Commitment 300 is also linked to object 6, so a search that ignored the user's permissions
    // would list two objects instead of one.
    erp.Insert("KODRU_GER.EMPENHO_CONTA", {{"CODIGO_EMPRESA", 1}, {"CODIGO_OBJETO_CUSTO", 6}, {"CODIGO_EMPENHO", 300}});
    erp.Insert("KODRU_FIS.PARAMETRO_CONTABIL", {{"NOME", "p$_visualiza_historico_titulo_pagar"}, {"VALOR_N", 1}});
    // Key and code differ on purpose (71 and 12), so the checks below can tell which of them lands
    // in which field.
    erp.Insert("KODRU_FIS.HISTORICO", {{"ID_HISTORICO", 71}, {"CODIGO_HISTORICO", 12}, {"DESCRICAO", "Pagamento de frete"}});
    erp.Insert("KODRU_FIS.HISTORICO", {{"ID_HISTORICO", 72}, {"CODIGO_HISTORICO", 13}, {"DESCRICAO", "Adiantamento"}});
    NovaLinha([&](TF_Titulo_Pagar_Detalhe_Custo& c) {
        // each code edit carries the caption that names it
        for (auto [rotulo, campo] : {std::pair{"Label1", c.DBEdit1}, {"Label3", c.DBEdit3}, {"Label2", c.DBEdit2},
                                     {"Label_Historico", c.DBEdit4}})
            EXPECT_EQ(dynamic_cast<TLabel*>(c.FindComponent(rotulo))->FocusControl(), campo) << rotulo;
        ui.ExpectModal<TF_PesquisaGlobal2>([&](TF_PesquisaGlobal2& p) {
            ASSERT_EQ(p.DBGrid1->RowCount(), 1);  // 301 is linked to none of the user's cost objects
            EXPECT_EQ(p.Query->FieldByName("Código Empenho")->AsInteger(), 300);
            user::Click(p.B_Cancela);
        });
        // 114 is the virtual key code of F3.
        user::Key(c.DBEdit3, 114);
        EXPECT_TRUE(c.MainTable->FieldByName("CODIGO_EMPENHO")->IsNull());
        // OK takes the row the search stands on, here the only one, commitment 300. The
        // description appears without leaving the edit, which shows that the exit check ran.
        ui.ExpectModal<TF_PesquisaGlobal2>([&](TF_PesquisaGlobal2& p) { user::Click(p.B_OK); });
        user::Key(c.DBEdit3, 114);
        EXPECT_EQ(c.MainTable->FieldByName("DESCRICAO_EMPENHO")->AsString(), "(300) Fretes");
        ui.ExpectModal<TF_PesquisaGlobal2>([&](TF_PesquisaGlobal2& p) {
            ASSERT_EQ(p.DBGrid1->RowCount(), 1);  // the commitment's and the user's
            EXPECT_EQ(p.Query->FieldByName("Código")->AsInteger(), 5);
            user::Click(p.B_OK);
        });
        user::Key(c.DBEdit2, 114);
        EXPECT_EQ(c.MainTable->FieldByName("DESCRICAO_OBJETO_CUSTO")->AsString(), "Abate");
        ui.ExpectModal<TF_PesquisaGlobal2>([&](TF_PesquisaGlobal2& p) {
            ASSERT_EQ(p.DBGrid1->RowCount(), 2);
            EXPECT_EQ(p.Query->FieldByName("Descrição")->AsString(), "Adiantamento");  // by description
            // Sorted by description, code 13 comes first although code 12 was inserted first; one
            // step forward reaches "Pagamento de frete".
            p.Query->Next();
            user::Click(p.B_OK);
        });
        user::Key(c.DBEdit4, 114);
        EXPECT_EQ(c.MainTable->FieldByName("CODIGO_HISTORICO")->AsInteger(), 12);
        EXPECT_EQ(c.MainTable->FieldByName("ID_HISTORICO")->AsInteger(), 71);
        EXPECT_EQ(c.MainTable->FieldByName("DESCRICAO_HISTORICO")->AsString(), "Pagamento de frete");
        // a disabled button has no F3
        c.b_objeto->SetEnabled(false);
        // No search is expected here, so this key press must open nothing.
        user::Key(c.DBEdit2, 114);
    });
}

}  // namespace
