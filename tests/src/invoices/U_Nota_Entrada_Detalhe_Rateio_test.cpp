// The invoice's financial cost distribution: the balance to the cent (three thirds of 100.00
// leave 0.01, not binary dust), a new line proposing the rest, the refusal once nothing is left,
// the payable buttons opened only at a zero balance, and lines from the items kept read-only.

#include <tuple>

#include "src/core/C_PesquisaGlobal2.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Itens.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Rateio.h"
#include "tests/src/invoices/NotaEntradaEditorFixture.h"

using namespace vs::ui;

namespace vs::test {
namespace {

// The fixture sets up a user who may change and delete cost lines, and a cost system that started
// before the invoices. The tests reach the distribution through the editor's Itens->Custo, which
// holds the balance, the add and change actions and the lock on lines that come from the items.
class RateioNotaEntrada : public NotaEntradaEditorTest {
protected:
    void SetUp() override {
        NotaEntradaEditorTest::SetUp();
        // The start date lies before the fixture's invoices, so lines may be typed by hand. One
        // test below moves it past them.
        erp.SetConfig({{"DATA_SISTEMA_CUSTO_NE", EncodeDate(2024, 1, 1)}});
        // The row ties the logged-in user, in upper case, to employee 1, who carries the
        // permissions and is the one granted a cost object in the search test.
        erp.Insert("KODRU_RH.FUNCIONARIO", {{"USERNAME", UpperCase(erp.User())}, {"CODIGO_FUNCIONARIO", 1},
                                            {"PERMITE_EXCLUIR_DISTRIB_FIN", 1}, {"ALTERAR_DISTRIBUICAO", 1}});
    }
    // Stores a line directly, without the editor's checks. Origin "M" marks a typed line and "A"
    // one generated from the items, which decides whether it can be changed and whether it
    // outlives a regeneration.
    void Linha(double nota, int id, double valor, const char* origem) {
        erp.Insert("KODRU_MAT.NOTA_ENTRADA_CUSTO",
                   {{"ID_NOTA_ENTRADA_CUSTO", id}, {"SEQUENCIAL_NOTA_ENTRADA", nota}, {"VALOR", valor}, {"ORIGEM", origem}});
    }
};

// The invoice is worth 100.00 and three lines of 33.33 make 99.99. The test uses up the last cent
// with a line saved just as proposed, then tries to add one more.
TEST_F(RateioNotaEntrada, ThreeThirdsLeaveOneCentThatANewLineProposesAndThenNothingIsLeft) {
    double k = NotaGravada({{"VALOR_TOTAL", 100.0}, {"TOTAL_PRODUTOS", 100.0}});
    for (int i = 1; i <= 3; ++i) Linha(k, 800 + i, 33.33, "M");
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        TCustoNotaEntrada* c = d.Itens->Custo;
        // The totals are read again explicitly, because the checks come before any action that
        // would refresh them.
        c->ReabreTotal();
        // The exact comparison is intended: in binary, 100 - 99.99 gives about 0.0100000000000051,
        // which would fail here, so the balance has to be rounded to cents.
        EXPECT_EQ(d.Q_Total_Custo->FieldByName("A_DISTRIBUIR")->AsFloat(), 0.01);
        EXPECT_EQ(d.Q_Total_Custo->FieldByName("VALOR_DISTRIBUIDO")->AsFloat(), 99.99);
        // Something left: no payable can be added yet.
        EXPECT_FALSE(d.b_add_vencimento->Enabled());
        // The new line arrives with the whole balance as its value and marked as typed; saving it
        // unchanged has to be enough to close the distribution.
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Custo_Novo>([&](TF_Nota_Entrada_Detalhe_Custo_Novo& l) {
            EXPECT_EQ(l.MainTable->FieldByName("VALOR")->AsFloat(), 0.01);
            EXPECT_EQ(l.MainTable->FieldByName("ORIGEM")->AsString(), "M");
            user::Click(l.B_Grava);
        });
        // The button is enabled by hand, so that whether it was locked plays no part in this test.
        c->b_AdicionaCusto->SetEnabled(true);
        // The menu item is found by its component name, so renaming it in the form would give a
        // null pointer here.
        user::ClickMenu(dynamic_cast<TMenuItem*>(d.FindComponent("Adiciona8")));
        // The balance has to be exactly 0, since the payable button checked next depends on it.
        EXPECT_EQ(d.Q_Total_Custo->FieldByName("A_DISTRIBUIR")->AsFloat(), 0);
        EXPECT_TRUE(d.b_add_vencimento->Enabled());
        // With no balance left the same menu item gives a message and opens no line editor, so no
        // dialog is registered for it.
        ui.ExpectMessage("Não há mais Saldo a ser Distribuído!!!");
        user::ClickMenu(dynamic_cast<TMenuItem*>(d.FindComponent("Adiciona8")));
        user::Click(d.B_Grava);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    // Looks for the proposed line by its value; the other three hold 33.33.
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA_CUSTO WHERE VALOR = 0.01 AND ORIGEM = 'M'").AsInteger(), 1);
}

// The line editor has three searches, used in order: the commitment narrows the cost objects, the
// object then brings its account, and the account can still be exchanged by hand.
TEST_F(RateioNotaEntrada, TheLineSearchesOfferTheUsersCommitmentsAndTheCompanysLastLevelAccounts) {
    // SetUp does not create this search form, so the test that uses it does.
    F_PesquisaGlobal2 = Create<TF_PesquisaGlobal2>(Application);
    double k = NotaGravada({{"VALOR_TOTAL", 100.0}, {"TOTAL_PRODUTOS", 100.0}});
    erp.Insert("KODRU_GER.GRUPO_EMPENHO", {{"CODIGO_GRUPO_EMPENHO", 1}, {"TIPO", "D"}});
    erp.Insert("KODRU_GER.OBJETO_CUSTO", {{"CODIGO_OBJETO_CUSTO", 7}, {"DESCRICAO", "Abate"}, {"ATIVO", 1}});
    erp.Insert("KODRU_GER.OBJETO_CUSTO", {{"CODIGO_OBJETO_CUSTO", 8}, {"DESCRICAO", "Desossa"}, {"ATIVO", 1}});
    // Employee 1 is granted object 7 but not object 8, although both are active.
    erp.Insert("KODRU_GER.OBJETO_CUSTO_FUNCIONARIO", {{"CODIGO_OBJETO_CUSTO", 7}, {"CODIGO_FUNCIONARIO", 1}});
    // Of the three commitments, 4101 is tied to the granted object, 4102 to the other one and 4103
    // to none, so 4101 is the one the search may offer.
    for (auto [codigo, nome] : {std::pair{4101, "Manutenção"}, std::pair{4102, "Limpeza"}, std::pair{4103, "Sem vínculo"}})
        erp.Insert("KODRU_GER.EMPENHO", {{"CODIGO_EMPENHO", codigo}, {"DESCRICAO", nome}, {"CODIGO_GRUPO_EMPENHO", 1}});
    // The link also names the account by its key, 3, which is the account numbered 31. That is
    // where the 31 checked after choosing the object comes from.
    erp.Insert("KODRU_GER.EMPENHO_CONTA",
               {{"CODIGO_EMPRESA", 1}, {"CODIGO_OBJETO_CUSTO", 7}, {"CODIGO_EMPENHO", 4101}, {"CODIGO_CONTA_CONTABIL", 3}});
    erp.Insert("KODRU_GER.EMPENHO_CONTA", {{"CODIGO_EMPRESA", 1}, {"CODIGO_OBJETO_CUSTO", 8}, {"CODIGO_EMPENHO", 4102}});  // not the user's
    // Account 1 is the parent of 2 and 3 and so is not of the last level; account 4 belongs to
    // company 2. Keys and classifications run in opposite order: key 2 is "3.2" and key 3 is
    // "3.1", so a list sorted by key would start with 32 instead of 31.
    erp.Insert("KODRU_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", 1}, {"CODIGO_EMPRESA", 1}, {"CONTA", 3}, {"ATIVO", 1},
                                            {"CLASSIFICACAO", "3"}, {"DESCRICAO", "Despesas"}});
    erp.Insert("KODRU_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", 2}, {"CODIGO_EMPRESA", 1}, {"CONTA", 32}, {"ATIVO", 1},
                                            {"CLASSIFICACAO", "3.2"}, {"DESCRICAO", "Manutenção"}, {"CODIGO_CONTA_CONTABIL_PAI", 1}});
    erp.Insert("KODRU_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", 3}, {"CODIGO_EMPRESA", 1}, {"CONTA", 31}, {"ATIVO", 1},
                                            {"CLASSIFICACAO", "3.1"}, {"DESCRICAO", "Limpeza"}, {"CODIGO_CONTA_CONTABIL_PAI", 1}});
    erp.Insert("KODRU_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", 4}, {"CODIGO_EMPRESA", 2}, {"CONTA", 33}, {"ATIVO", 1},
                                            {"CLASSIFICACAO", "3.3"}, {"DESCRICAO", "Outra empresa"}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        TCustoNotaEntrada* c = d.Itens->Custo;
        c->ReabreTotal();
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Custo_Novo>([&](TF_Nota_Entrada_Detalhe_Custo_Novo& l) {
            // A search is registered just before the click that opens it, since the same form
            // class serves all three with different rows.
            ui.ExpectModal<TF_PesquisaGlobal2>([&](TF_PesquisaGlobal2& p) {
                EXPECT_EQ(p.DBGrid1->RowCount(), 1);
                EXPECT_EQ(p.Query->FieldByName("Código Empenho")->AsInteger(), 4101);
                user::Click(p.B_OK);
            });
            user::Click(l.b_empenho);
            EXPECT_EQ(l.MainTable->FieldByName("CODIGO_EMPENHO")->AsInteger(), 4101);
            EXPECT_EQ(l.MainTable->FieldByName("DESCRICAO_EMPENHO")->AsString(), "Manutenção");  // the exit ran
            ui.ExpectModal<TF_PesquisaGlobal2>([&](TF_PesquisaGlobal2& p) {
                EXPECT_EQ(p.DBGrid1->RowCount(), 1);  // the commitment's, and the user's
                EXPECT_EQ(p.Query->FieldByName("Código")->AsInteger(), 7);
                user::Click(p.B_OK);
            });
            user::Click(l.b_ObjetoCusto);
            EXPECT_EQ(l.MainTable->FieldByName("DESCRICAO_OBJETO_CUSTO")->AsString(), "Abate");
            EXPECT_EQ(l.MainTable->FieldByName("CONTA")->AsInteger(), 31);  // the account the link gives
            ui.ExpectModal<TF_PesquisaGlobal2>([&](TF_PesquisaGlobal2& p) {
                ASSERT_EQ(p.DBGrid1->RowCount(), 2);  // last level, this company, by classification
                EXPECT_EQ(p.Query->FieldByName("Conta")->AsInteger(), 31);
                // The second row is chosen on purpose: it differs from the account the link gave,
                // so the check below shows that a choice by hand replaces it.
                p.Query->Next();
                EXPECT_EQ(p.Query->FieldByName("Conta")->AsInteger(), 32);
                user::Click(p.B_OK);
            });
            user::Click(l.b_ContaContabil);
            // The line stores the key, 2, while the search listed the account number, 32.
            EXPECT_EQ(l.MainTable->FieldByName("CODIGO_CONTA_CONTABIL")->AsInteger(), 2);
            EXPECT_EQ(l.MainTable->FieldByName("DESCRICAO_CONTA_CONTABIL")->AsString(), "Manutenção");
            // The line is cancelled before leaving, so there is no question about changed data and
            // nothing is stored, as the count at the end confirms.
            l.MainTable->Cancel();
            user::Click(l.B_Sair);
        });
        c->b_AdicionaCusto->SetEnabled(true);
        user::ClickMenu(dynamic_cast<TMenuItem*>(d.FindComponent("Adiciona8")));
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA_CUSTO WHERE SEQUENCIAL_NOTA_ENTRADA = :K", {{"K", Variant(k)}})
                  .AsInteger(),
              0);
}

// In the unified chart the budget item is a ledger account; an invoice whose category takes its
// accounts from the related invoices may only use the accounts of their cost lines.
TEST_F(RateioNotaEntrada, InTheUnifiedChartALineTakesOnlyAnAccountOfTheRelatedInvoicesCostLines) {
    erp.SetConfig({{"PLANO_CONTAS_UNIFICADO", 1}});
    // Category 1 is the one the test's invoices use; the setting limits their accounts to those of
    // the related invoices.
    erp.Exec("UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET OBTER_CONTA_DOC_REFERENCIADO = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    erp.Insert("KODRU_GER.GRUPO_EMPENHO", {{"CODIGO_GRUPO_EMPENHO", 1}, {"TIPO", "D"}});
    // The two accounts are set up alike, so the related invoice's cost line is the one thing that
    // tells them apart. The key is the number less 4000: 4101 gets key 101, which the cost line
    // below uses.
    for (int conta : {4101, 4102}) {
        erp.Insert("KODRU_GER.EMPENHO", {{"CODIGO_EMPENHO", conta}, {"DESCRICAO", "Conta " + std::to_string(conta)},
                                         {"CODIGO_GRUPO_EMPENHO", 1}, {"ATIVO", 1}, {"TIPO_EMPENHO_FINANCEIRO", 1}});
        erp.Insert("KODRU_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", conta - 4000}, {"CODIGO_EMPRESA", 1}, {"CONTA", conta},
                                                {"ATIVO", 1}, {"POSSUI_CENTRO_CUSTO", 0}, {"DESCRICAO", "Conta"}});
    }
    // The related invoice has a single cost line, on 4101, which makes that the one account
    // allowed.
    double relacionada = NotaGravada({{"NOTA_ENTRADA", 999}});
    erp.Insert("KODRU_MAT.NOTA_ENTRADA_CUSTO", {{"ID_NOTA_ENTRADA_CUSTO", 900}, {"SEQUENCIAL_NOTA_ENTRADA", relacionada},
                                                {"CODIGO_EMPENHO", 4101}, {"CODIGO_CONTA_CONTABIL", 101}, {"VALOR", 50.0}, {"ORIGEM", "M"}});
    double k = NotaGravada({{"VALOR_TOTAL", 100.0}, {"TOTAL_PRODUTOS", 100.0}});
    // This row relates the two invoices; without it there would be no cost lines to take accounts
    // from.
    erp.Insert("KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS", {{"ID_NOTA_ENTRADA_DOCUMENTOS", 901}, {"SEQUENCIAL_NOTA_ENTRADA", k},
                                                     {"NOTA_ENTRADA_RELACIONADA", relacionada}, {"TIPO", "E"}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        // Confirms that the editor has seen the related invoice. If it had not, the refusal below
        // would say nothing about the rule under test.
        ASSERT_EQ(d.Q_VerificaNotasReferenciadas->FieldByName("REFERENCIADA")->AsInteger(), 1);
        TCustoNotaEntrada* c = d.Itens->Custo;
        c->ReabreTotal();
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Custo_Novo>([&](TF_Nota_Entrada_Detalhe_Custo_Novo& l) {
            // 4102 is an account of the company, of the last level, active: but no related invoice uses it.
            l.MainTable->FieldByName("CODIGO_EMPENHO")->SetValue(Variant(4102));
            ui.ExpectMessage("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! "
                             "É necessário configurá-la no cadastro de Plano de Contas! ")
                .Type(mtError);
            // The refused save leaves the line editor open with its record, so the same line can
            // be corrected to 4101 and saved with a second click.
            user::Click(l.B_Grava);
            l.MainTable->FieldByName("CODIGO_EMPENHO")->SetValue(Variant(4101));
            user::Click(l.B_Grava);
        });
        c->b_AdicionaCusto->SetEnabled(true);
        user::ClickMenu(dynamic_cast<TMenuItem*>(d.FindComponent("Adiciona8")));
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    // Reads the account from the stored line, where the refused 4102 must not appear.
    EXPECT_EQ(erp.Value("SELECT CODIGO_EMPENHO FROM KODRU_MAT.NOTA_ENTRADA_CUSTO WHERE SEQUENCIAL_NOTA_ENTRADA = :K", {{"K", Variant(k)}})
                  .AsInteger(),
              4101);
}

TEST_F(RateioNotaEntrada, LinesFromTheItemsAreNotChangedHere) {
    double k = NotaGravada();
    Linha(k, 801, 1000, "A");
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        TCustoNotaEntrada* c = d.Itens->Custo;
        d.Q_DistribuicaoCusto->Close();
        d.Q_DistribuicaoCusto->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetAsFloat(k);
        d.Q_DistribuicaoCusto->Open();
        // Deleting is locked by the line's origin, even though the user has the permission to
        // delete.
        EXPECT_FALSE(c->b_ExcluiCusto->Enabled());
        // The expected text is the first part of the message, so it is matched as contained in it.
        ui.ExpectMessage("Não é permitido alterar esta Distribuição Financeira pois ela é proveniente da distribuição do item.\r")
            .Containing();
        // The refusal is a message followed by EAbort, which stops the action before a line editor
        // is opened.
        EXPECT_THROW(c->b_ModificaCustoClick(), EAbort);
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

// A typed line of a budget item that the items' distribution of this invoice also uses is
// changed through the item; the same budget item on another invoice's items does not count.
TEST_F(RateioNotaEntrada, ATypedLineOfABudgetItemTheItemsUseIsChangedThroughTheItem) {
    double k = NotaGravada();
    // The line is typed, origin "M", so its origin alone would let it be changed. What blocks it
    // is budget item 5, which the items of this invoice also use.
    erp.Insert("KODRU_MAT.NOTA_ENTRADA_CUSTO",
               {{"ID_NOTA_ENTRADA_CUSTO", 811}, {"SEQUENCIAL_NOTA_ENTRADA", k}, {"VALOR", 600}, {"ORIGEM", "M"}, {"CODIGO_EMPENHO", 5}});
    erp.Insert("KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA",
               {{"ID_OBJETO_CUSTO_ITEM_ENTRADA", 1}, {"SEQUENCIAL_NOTA_ENTRADA", k}, {"CODIGO_EMPENHO", 5}, {"VALOR", 600}});
    // This distribution sits under another invoice key, k + 1000, and uses budget item 6, to catch
    // a check that forgets to filter by invoice.
    erp.Insert("KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA",
               {{"ID_OBJETO_CUSTO_ITEM_ENTRADA", 2}, {"SEQUENCIAL_NOTA_ENTRADA", k + 1000}, {"CODIGO_EMPENHO", 6}, {"VALOR", 400}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        TCustoNotaEntrada* c = d.Itens->Custo;
        d.Q_DistribuicaoCusto->Close();
        d.Q_DistribuicaoCusto->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetAsFloat(k);
        d.Q_DistribuicaoCusto->Open();
        ui.ExpectMessage("Não é permitido alterar esta Distribuição Financeira pois ela é proveniente da distribuição do item. Por favor, "
                         "altere a distribuição pelo item !");
        EXPECT_THROW(c->b_ModificaCustoClick(), EAbort);
        // Budget item 6 is used only by another invoice's items.
        erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA_CUSTO SET CODIGO_EMPENHO = 6 WHERE ID_NOTA_ENTRADA_CUSTO = 811");
        // The typed line now uses 6 and this invoice's items use 7, so the one remaining use of 6
        // is on the other invoice.
        erp.Exec("UPDATE KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA SET CODIGO_EMPENHO = 7 WHERE ID_OBJETO_CUSTO_ITEM_ENTRADA = 1");
        d.Q_DistribuicaoCusto->Close();
        d.Q_DistribuicaoCusto->Open();
        // The query behind the check is asked directly with this invoice and budget item 6. An
        // empty result means that no item of the invoice uses it.
        c->Q_validaAlteracaoDistribuicao->Close();
        c->Q_validaAlteracaoDistribuicao->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetAsFloat(k);
        c->Q_validaAlteracaoDistribuicao->ParamByName("CODIGO_EMPENHO")->SetAsFloat(6);
        c->Q_validaAlteracaoDistribuicao->Open();
        EXPECT_TRUE(c->Q_validaAlteracaoDistribuicao->IsEmpty());
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

TEST_F(RateioNotaEntrada, OpeningTheTabRegeneratesTheLinesFromTheItemsAndKeepsTypedOnes) {
    double k = NotaGravada();
    // A wrong value of 999 makes regeneration visible: the line has to be replaced, not kept or
    // added to.
    Linha(k, 801, 999, "A");  // stale: the items no longer say so
    Linha(k, 802, 10, "M");
    int id = 0;
    // Rows of the same object and budget item are merged: 30 + 30 = 60 for object 7, and 40 for
    // object 8.
    for (auto [objeto, valor] : {std::pair{7, 30.0}, std::pair{7, 30.0}, std::pair{8, 40.0}})
        erp.Insert("KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA", {{"ID_OBJETO_CUSTO_ITEM_ENTRADA", ++id}, {"SEQUENCIAL_NOTA_ENTRADA", k},
                                                           {"CODIGO_OBJETO_CUSTO", objeto}, {"CODIGO_EMPENHO", 300}, {"VALOR", valor}});
    // Sorting by origin and object fixes the row order, so the result can be compared as a whole
    // list.
    const char* linhas = "SELECT ORIGEM, CODIGO_OBJETO_CUSTO, VALOR FROM KODRU_MAT.NOTA_ENTRADA_CUSTO ORDER BY ORIGEM, CODIGO_OBJETO_CUSTO";
    using Linha3 = std::tuple<std::string, int, double>;
    // The typed line keeps its 10.00. It has no cost object, which the loop below turns into 0.
    const std::vector<Linha3> esperado{{"A", 7, 60.0}, {"A", 8, 40.0}, {"M", 0, 10.0}};
    for (int vez = 0; vez < 2; ++vez) {  // a second opening gives the same lines, not twice as many
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
            // Selecting the page is the step that regenerates the lines; there is no save in this
            // test.
            user::SelectPage(d.PageControl1, d.TabSheetCusto);
            // Two lines from the items and one typed; the second round has to find the same three.
            EXPECT_EQ(d.Q_DistribuicaoCusto->RecordCount(), 3);
            user::Click(d.B_Sair);
        });
        f->AlteraRegistro(Q_Nota_Entrada);
        // The rows are read from the table after the editor has closed, so they are the stored
        // lines and not just those in the grid.
        std::vector<Linha3> achado;
        for (const auto& r : erp.Rows(linhas))
            achado.emplace_back(r[0].AsString(), r[1].IsNullOrEmpty() ? 0 : static_cast<int>(r[1].AsInteger()), r[2].AsFloat());
        EXPECT_EQ(achado, esperado);
    }
}

TEST_F(RateioNotaEntrada, AnInvoiceEnteredBeforeTheCostSystemTakesNoManualLine) {
    // Replaces the date set in SetUp with one later than the invoice's entry date. It has to be
    // set before the editor opens.
    erp.SetConfig({{"DATA_SISTEMA_CUSTO_NE", EncodeDate(2025, 1, 1)}});
    NotaGravada();
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        // The button is enabled by hand, so that the date check inside the click handler is what
        // refuses, not a disabled button.
        d.Itens->Custo->b_AdicionaCusto->SetEnabled(true);
        ui.ExpectMessage("Data de Entrada menor que a Data do Sistema de Custo!!!");
        // The message is followed by EAbort, so no line editor opens and none is registered.
        EXPECT_THROW(d.Itens->Custo->b_AdicionaCustoClick(), EAbort);
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

TEST_F(RateioNotaEntrada, EachInputOfTheLineEditorIsCaptionedBesideIt) {
    // The line editor is created without an invoice or a modal run, as just its layout is checked.
    // It is handed to f as its owner, so the test does not delete it.
    auto* l = Create<TF_Nota_Entrada_Detalhe_Custo_Novo>(f, *f);
    EsperaLegendas(*l, {{l->DBEdit4, "Valor"}, {l->DBEdit1, "Objeto Custo"}, {l->DBEdit3, "Conta Contábil"}});
}

}  // namespace
}  // namespace vs::test
