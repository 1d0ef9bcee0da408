// The bank registry: defaults of a new bank, the code field's look-up, the identity lock of
// homologated banks, key changes that would orphan rows, statement histories, bar-code types
// with their fields and copies, cheque positions.

#include "src/banking/U_Banco.h"

#include "src/banking/U_Banco_Detalhe.h"
#include "src/banking/U_Banco_Detalhe_Extrato_Bancario.h"
#include "src/banking/U_Config_Boleto.h"
#include "src/banking/U_Copia_Config_Boleto.h"
#include "src/banking/U_Detalhe_Banco_Cheque.h"
#include "src/banking/U_TipoCodBar.h"
#include "tests/src/banking/RegistroFixture.h"

using namespace vs::ui;

namespace {


// The label of a form with that caption, and the control it names.
TWinControl* Rotulado(TComponent& Form, const std::string& Caption) {
    // Components is the flat list of what the form owns, whichever page or panel holds it, so a
    // label on a tab that is not showing is found as well. The search ends at the first label
    // whose caption matches exactly, accents included.
    for (int i = 0; i < Form.ComponentCount(); ++i)
        if (auto* l = dynamic_cast<TLabel*>(Form.Components(i)); l && l->Caption() == Caption) return l->FocusControl();
    // Null means that no label has the caption. A label whose FocusControl is unset gives null
    // too, so the two cases look alike to the caller.
    return nullptr;
}
// Resolves a caption to the data field behind its control, for edits and combo boxes. Another kind
// of control yields its component name, and a missing one an empty string, so a wrong caption
// shows up as a failed comparison with readable text and not as a null dereference.
std::string CampoRotulado(TComponent& Form, const std::string& Caption) {
    TWinControl* c = Rotulado(Form, Caption);
    if (auto* e = dynamic_cast<TDBEdit*>(c)) return e->DataField();
    if (auto* b = dynamic_cast<TDBComboBox*>(c)) return b->DataField();
    return c ? c->Name() : "";
}

// Keeps the bank list open over the two seeded banks, 341 and 1. The tests press the list's
// buttons to reach the editor, and they look at lista->Q_Banco from inside the dialogs to see the
// state of the row being edited.
class BancoTeste : public banking_test::RegistroTest {
protected:
    // The base set-up runs first: it inserts the banks and connects "Data_Base", which must be
    // there before the list form is created.
    void SetUp() override {
        RegistroTest::SetUp();
        lista = Create<TF_Banco>(Application);
        lista->Show();
    }
    // Reverse order of SetUp: the form goes first, while the database and session it was opened on
    // still exist, because the base TearDown destroys both. The raw pointer is owned here, so this
    // Free is what releases the form.
    void TearDown() override {
        lista->Free();
        RegistroTest::TearDown();
    }
    // Makes the given bank the current row, which the Altera and Exclui buttons then act on. A
    // failed ASSERT returns from this helper alone; the calling test is marked failed but carries
    // on.
    void Posiciona(int codigo) { ASSERT_TRUE(lista->Q_Banco->Locate("CODIGO_BANCO", Variant(codigo))); }
    TF_Banco* lista = nullptr;
};

TEST_F(BancoTeste, NewBankCarriesItsDefaultsAndAnEmptyStartNumberIsStoredAsOne) {
    // The handler is queued before the click on B_Novo because the dialog is modal: its steps have
    // to run while that click is still in progress. The same order, expectation first and trigger
    // last, holds for the dialogs and messages in the other tests.
    ui.ExpectModal<TF_Banco_Detalhe>([&](TF_Banco_Detalhe& d) {
        // The editor works on the list's own dataset, so the defaults can be read here before
        // anything has been saved.
        TDataSet* b = lista->Q_Banco;
        EXPECT_EQ(b->State(), dsInsert);
        EXPECT_TRUE(d.DBEdit_Codigo->Focused());
        EXPECT_FALSE(d.DBEdit_Codigo->ReadOnly());
        EXPECT_EQ(b->FieldByName("TIPO_NUMERACAO_BOLETO")->AsString(), "B");
        EXPECT_EQ(b->FieldByName("NUMERO_DOCUMENTO_BOLETO")->AsString(), "T");
        EXPECT_EQ(b->FieldByName("LEIAUTE_PAGFOR")->AsString(), "CNAB 240");
        EXPECT_EQ(b->FieldByName("ANO_QUANTIDADE_CASAS")->AsInteger(), 4);
        // The trailing space belongs to the default. It is checked again after saving, so trimming
        // the text on its way to the table would fail the test.
        EXPECT_EQ(b->FieldByName("DESCRICAO_VENCIMENTO")->AsString(), "BOM PARA ");
        EXPECT_EQ(b->FieldByName("LINHA_VALOR")->AsString(), "0");
        // The defaults differ between the position fields: the line of the value starts at 0,
        // while the line of the due date stays null.
        EXPECT_TRUE(b->FieldByName("LINHA_VENCIMENTO")->IsNull());
        user::Type(d.DBEdit_Codigo, "237");
        user::Type(d.DBEdit_Nome, "BRADESCO");
        // Clears the start number on purpose. The row must still be stored with 1, as the query
        // after the dialog checks.
        user::Fill(d.DBEdit_NumeroInicial, "");
        user::Type(d.DBEdit_ISPB, "60a7461b9x");  // letters dropped, at most 8 digits
        // Of the ten characters typed, the digits 6, 0, 7, 4, 6, 1 and 9 remain. That makes seven,
        // so this input exercises the filter on letters but does not reach the limit of eight.
        EXPECT_EQ(d.DBEdit_ISPB->Text(), "6074619");
        user::Click(d.B_Grava);
    });
    user::Click(lista->B_Novo);
    EXPECT_EQ(Valor("SELECT NOME FROM KODRU_FIN.BANCO WHERE CODIGO_BANCO = 237").AsString(), "BRADESCO");
    EXPECT_EQ(Valor("SELECT NUMERO_INICIAL_REMESSA_PAGFOR FROM KODRU_FIN.BANCO WHERE CODIGO_BANCO = 237").AsString(), "1");
    EXPECT_EQ(Valor("SELECT CODIGO_ISPB FROM KODRU_FIN.BANCO WHERE CODIGO_BANCO = 237").AsString(), "6074619");
    EXPECT_EQ(Valor("SELECT DESCRICAO_VENCIMENTO FROM KODRU_FIN.BANCO WHERE CODIGO_BANCO = 237").AsString(), "BOM PARA ");
}

// Every field of the editor carries its caption, and the caption names its field.
TEST_F(BancoTeste, EachFieldOfTheEditorIsCaptioned) {
    ui.ExpectModal<TF_Banco_Detalhe>([&](TF_Banco_Detalhe& d) {
        const std::pair<const char*, const char*> casos[] = {
            {"Banco", "CODIGO_BANCO"},
            {"Nome", "NOME"},
            {"Página Web", "HOME_PAGE"},
            {"Codigo ISPB", "CODIGO_ISPB"},
            {"Gera Remessa", "REMESSA_PAGAMENTO_ELETRONICO"},
            {"Processa Retorno", "RETORNO_PAGAMENTO_ELETRONICO"},
            {"Leiaute", "LEIAUTE_PAGFOR"},
            {"Versão Layout Arquivo", "VERSAO_LEIAUTE_ARQUIVO_PAGFOR"},
            {"Versão Layout Lote", "VERSAO_LEIAUTE_LOTE_PAGFOR"},
            {"Densidade Gravação Remessa", "DENSIDADE_GRAVACAO_PAGFOR"},
            {"Número Inícial Remessa", "NUMERO_INICIAL_REMESSA_PAGFOR"},
            {"Quantidade Cheques", "QUANTIDADE_CHEQUES"},
            {"Quantidade Linhas", "QUANTIDADE_LINHAS"},
            {"Largura", "LARGURA"},
            {"Digito Impressora", "DIGITO_IMPRESSORA_CHEQUE"},
        };
        // The caption is added to the failure text, since the loop would otherwise not tell which
        // pair failed.
        for (auto [titulo, campo] : casos) EXPECT_EQ(CampoRotulado(d, titulo), campo) << titulo;
        // A caption could be right and still sit on the wrong tab, so the parent page of one
        // control from each of two tabs is compared as well.
        EXPECT_EQ(Rotulado(d, "Codigo ISPB")->Parent(), d.TS_PagamentoEletronico);
        EXPECT_EQ(Rotulado(d, "Quantidade Cheques")->Parent(), d.TS_Cheque);
        // Drops the row that B_Novo began, so that the exit button meets no pending insert and the
        // test leaves no bank behind.
        d.MainTable->Cancel();
        user::Click(d.B_Sair);
    });
    user::Click(lista->B_Novo);
}

TEST_F(BancoTeste, CodesOutsideThreeDigitsAreRefused) {
    // One value above the range 1 to 999, one just below it and one negative. Each pass opens a
    // new editor and needs its own queued dialog and message.
    for (const char* codigo : {"1341", "0", "-5"}) {
        SCOPED_TRACE(codigo);
        ui.ExpectModal<TF_Banco_Detalhe>([&](TF_Banco_Detalhe& d) {
            user::Type(d.DBEdit_Codigo, codigo);
            user::Type(d.DBEdit_Nome, "OUTRO");
            user::Click(d.B_Grava);
            // A refused save must leave the editor open with the entry still in it. The test then
            // has to discard the record and set the modal result itself, or the dialog would not
            // end.
            EXPECT_TRUE(d.Visible());
            d.Cancela();
            d.SetModalResult(mrCancel);
        });
        ui.ExpectMessage("Código do banco inválido! Informe um número de 1 a 999.").Caption(".:: Advertência ::.");
        user::Click(lista->B_Novo);
    }
    // Two is the number of banks the fixture inserts, so none of the three refused codes reached
    // the table.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KODRU_FIN.BANCO").AsInteger(), 2);
}

TEST_F(BancoTeste, LeavingTheCodeFieldShowsThatBanksNameOrNothing) {
    Posiciona(341);
    ui.ExpectModal<TF_Banco_Detalhe>([&](TF_Banco_Detalhe& d) {
        // The record being edited is 341, but the look-up follows the code typed: on leaving the
        // field, the name and page of bank 1 replace those of ITAU.
        user::Fill(d.DBEdit_Codigo, "1");
        user::Key(VK_TAB);
        EXPECT_EQ(d.DBEdit_Nome->Text(), "BANCO DO BRASIL");
        EXPECT_EQ(d.DBEdit_HomePage->Text(), "www.bb.com.br");
        // No bank has code 999, so both fields must be emptied and not keep the values that the
        // previous look-up put there.
        user::Fill(d.DBEdit_Codigo, "999");
        user::Key(d.DBEdit_Codigo, VK_TAB);
        EXPECT_EQ(d.DBEdit_Nome->Text(), "");
        EXPECT_EQ(d.DBEdit_HomePage->Text(), "");
        // The edit is thrown away, because by now the current row holds code 999 and no name.
        d.Cancela();
        d.SetModalResult(mrCancel);
    });
    user::Click(lista->B_Altera);
}

TEST_F(BancoTeste, HomologatedAccountsLockTheBanksIdentity) {
    // Agency 1 belongs to bank 341 and agency 2 to bank 1. Account 10 is in agency 2; account 11
    // is in agency 1 and names account 10 as its correspondent. Only account 11 gets a
    // homologation later, which ties both banks to one row.
    erp.Insert("KODRU_FIN.AGENCIA", {{"SEQUENCIAL_AGENCIA", 1}, {"CODIGO_BANCO", 341}, {"CODIGO_AGENCIA", "0001"}});
    erp.Insert("KODRU_FIN.AGENCIA", {{"SEQUENCIAL_AGENCIA", 2}, {"CODIGO_BANCO", 1}, {"CODIGO_AGENCIA", "0002"}});
    erp.Insert("KODRU_FIN.CONTA_CORRENTE", {{"SEQUENCIAL_CONTA_CORRENTE", 10}, {"SEQUENCIAL_AGENCIA", 2}});
    erp.Insert("KODRU_FIN.CONTA_CORRENTE",
               {{"SEQUENCIAL_CONTA_CORRENTE", 11}, {"SEQUENCIAL_AGENCIA", 1}, {"SEQ_CONTA_CORRESPONDENTE", 10}});
    // Accounts alone do not lock a bank: bank 1 already has account 10 here, and the answer is
    // still false until the homologation row exists.
    EXPECT_FALSE(TF_Banco_Detalhe::BancoPossuiContaHomologada(Variant(1)));
    erp.Insert("KODRU_FIN.HOMOLOGACAO_BOLETO",
               {{"ID_HOMOLOGACAO_BOLETO", 1}, {"SEQUENCIAL_CONTA_CORRENTE", 11}, {"ID_ESPECIE_COBRANCA", 1}});
    // Followed from the homologation: account 11, agency 1, bank 341.
    EXPECT_TRUE(TF_Banco_Detalhe::BancoPossuiContaHomologada(Variant(341)));  // its own account
    // Bank 1 has no homologated account of its own. It is reached through account 11's
    // correspondent, account 10, and agency 2, so a check that looked at direct accounts alone
    // would fail here.
    EXPECT_TRUE(TF_Banco_Detalhe::BancoPossuiContaHomologada(Variant(1)));    // the correspondent account

    Posiciona(341);
    ui.ExpectModal<TF_Banco_Detalhe>([&](TF_Banco_Detalhe& d) {
        // The identity fields become read-only and the correspondent box is disabled, but the
        // editor still opens and can be left normally.
        EXPECT_TRUE(d.DBEdit_Codigo->ReadOnly());
        EXPECT_TRUE(d.DBEdit_Nome->ReadOnly());
        EXPECT_EQ(d.DBEdit_Nome->Color(), clMenu);
        EXPECT_FALSE(d.DBCheckBox_Correspondente->Enabled());
        user::Click(d.B_Sair);
    });
    user::Click(lista->B_Altera);
}

TEST_F(BancoTeste, ACodeOtherRowsReferToCannotChangeOrGo) {
    // This one agency is the reference that must block both the change of code and the deletion of
    // bank 341.
    erp.Insert("KODRU_FIN.AGENCIA", {{"SEQUENCIAL_AGENCIA", 1}, {"CODIGO_BANCO", 341}, {"CODIGO_AGENCIA", "0001"}});
    Posiciona(341);
    ui.ExpectModal<TF_Banco_Detalhe>([&](TF_Banco_Detalhe& d) {
        user::Fill(d.DBEdit_Codigo, "342");
        user::Click(d.B_Grava);
        EXPECT_TRUE(d.Visible());
        d.Cancela();
        d.SetModalResult(mrCancel);
    });
    ui.ExpectMessage("O código do banco não pode ser alterado: existem agências, tipos de código de barras, "
                     "históricos ou produtos ligados a ele.");
    user::Click(lista->B_Altera);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KODRU_FIN.BANCO WHERE CODIGO_BANCO = 341").AsInteger(), 1);

    // Deleting raises two messages in turn: the question, answered yes, and then the refusal. The
    // second is matched on part of its text.
    ui.ExpectMessage("Deseja excluir registro?").Answer(mrYes);
    ui.ExpectMessage("O banco não pode ser excluído").Containing();
    Posiciona(341);
    // EAbort is the VCL's silent exception, and a refused deletion may end in one. The test
    // accepts either outcome and lets the row count decide; another exception type would still
    // fail it.
    try {
        user::Click(lista->B_Exclui);
    } catch (const EAbort&) {
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KODRU_FIN.BANCO WHERE CODIGO_BANCO = 341").AsInteger(), 1);

    // A bank nothing refers to may take another code.
    Posiciona(1);
    // The counterpart case: no agency was added for bank 1, so its code may go from 1 to 2.
    // Without it, an editor that refused every change of code would pass.
    ui.ExpectModal<TF_Banco_Detalhe>([&](TF_Banco_Detalhe& d) {
        user::Fill(d.DBEdit_Codigo, "2");
        user::Fill(d.DBEdit_Nome, "BANCO DO BRASIL");  // leaving the code emptied it
        user::Click(d.B_Grava);
    });
    user::Click(lista->B_Altera);
    EXPECT_EQ(Valor("SELECT NOME FROM KODRU_FIN.BANCO WHERE CODIGO_BANCO = 2").AsString(), "BANCO DO BRASIL");
}

TEST_F(BancoTeste, StatementHistoriesSaveTheBankFirstAndCheckTheirHistories) {
    // Kind 1 is credit and kind 2 is debit. History 5 (DEPOSITO) points to kind 1 and history 6
    // (TARIFA) to kind 2, so 6 is the wrong entry for the credit field and 5 the right one.
    erp.Insert("KODRU_FIN.ESPECIE_MOVIMENTO", {{"CODIGO_ESPECIE_MOVIMENTO", 1}, {"TIPO", "C"}});
    erp.Insert("KODRU_FIN.ESPECIE_MOVIMENTO", {{"CODIGO_ESPECIE_MOVIMENTO", 2}, {"TIPO", "D"}});
    erp.Insert("KODRU_FIN.HISTORICO_BANCARIO", {{"CODIGO_HISTORICO_BANCARIO", 5}, {"DESCRICAO", "DEPOSITO"}, {"CODIGO_ESPECIE_MOVIMENTO", 1}});
    erp.Insert("KODRU_FIN.HISTORICO_BANCARIO", {{"CODIGO_HISTORICO_BANCARIO", 6}, {"DESCRICAO", "TARIFA"}, {"CODIGO_ESPECIE_MOVIMENTO", 2}});
    ui.ExpectModal<TF_Banco_Detalhe>([&](TF_Banco_Detalhe& d) {
        user::Type(d.DBEdit_Codigo, "77");
        user::Type(d.DBEdit_Nome, "INTER");
        // Queued inside the outer handler because this second dialog opens from the bank editor.
        // At that point bank 77 has been typed but not saved.
        ui.ExpectModal<TF_Banco_Detalhe_Extrato_Bancario>([&](TF_Banco_Detalhe_Extrato_Bancario& h) {
            EXPECT_TRUE(h.DBEdit_Descricao->Focused());
            EXPECT_EQ(h.DBRadioGroup_FormaBusca->ItemIndex(), 0);
            EXPECT_TRUE(h.DBCheckBox_AtualizaExtrato->Checked());
            user::Click(h.B_Grava);  // no description
            EXPECT_TRUE(h.Visible());
            user::Type(h.DBEdit_Descricao, "dep dinheiro");
            // History 6 is a debit, so leaving the field raises the message and the focus must
            // come back to it. After that 5 is accepted and its description is shown.
            user::Fill(h.DBEdit_HistCredito, "6");
            user::Key(VK_TAB);
            EXPECT_TRUE(h.DBEdit_HistCredito->Focused());
            user::Fill(h.DBEdit_HistCredito, "5");
            user::Key(VK_TAB);
            EXPECT_EQ(h.DBText_DescCredito->Caption(), "DEPOSITO");
            user::Click(h.B_Grava);
        });
        // Both messages belong to steps inside the inner handler above: the first to saving
        // without a description, the second to history 6. They are queued here, before b_adiciona
        // starts that handler.
        ui.ExpectMessage("Campo descrição precisa ser preenchido.").Caption(".:: Informação ::.");
        ui.ExpectMessage("Histórico Bancário não é do tipo 'Crédito'.");
        user::SelectPage(d.PageControl1, d.TS_Extrato);
        user::Click(d.b_adiciona);
        // A bank not yet stored would still be in dsInsert. dsEdit shows that adding a history
        // posted the new bank first, so the history has a bank row to refer to, and then reopened
        // it for editing.
        EXPECT_EQ(lista->Q_Banco->State(), dsEdit);
        user::Click(d.B_Sair);
    });
    user::Click(lista->B_Novo);
    EXPECT_EQ(Valor("SELECT NOME FROM KODRU_FIN.BANCO WHERE CODIGO_BANCO = 77").AsString(), "INTER");
    // Joins three columns into one string to compare them at once. The description was typed in
    // small letters and is stored in capitals, giving DEP DINHEIRO/5/1.
    EXPECT_EQ(Valor("SELECT HISTORICO_CORRESPONDENTE || '/' || CODIGO_HISTORICO_BANCARIO || '/' || ATUALIZA_EXTRATO "
                    "FROM KODRU_FIN.HISTORICO_CONCILIACAO_EXTRATO WHERE CODIGO_BANCO = 77")
                  .AsString(),
              "DEP DINHEIRO/5/1");
}

// Adds one default bar-code type, number 100, with three fields to bank 341, and leaves the list
// on that bank so that the tests can open its editor directly.
class TipoCodBarTeste : public BancoTeste {
protected:
    void SetUp() override {
        BancoTeste::SetUp();
        // The payable modality table belongs to accounts payable; its look-alike must not count.
        if (erp.Value("SELECT COUNT(*) FROM ALL_TAB_COLUMNS WHERE OWNER = 'KODRU_FIN' AND TABLE_NAME = "
                      "'TITULO_PAGAR_MODALIDADE'").AsInteger() == 0)
            erp.Exec("CREATE TABLE KODRU_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE NUMBER, CODIGO_BANCO NUMBER)");
        // NAO_EXISTE is a column of this table, and a test below types it as a field name and
        // expects a refusal. If columns of the look-alike were taken as valid names, that refusal
        // would not come.
        erp.Exec("CREATE TABLE KODRU_FIN.TITULO_PAGAR_MODALIDADE_T (NAO_EXISTE NUMBER)");
        erp.Insert("KODRU_FIN.TIPO_CODBAR", {{"ID_TIPO_CODBAR", 100}, {"CODIGO_BANCO", 341}, {"DESCRICAO", "PADRAO ITAU"},
                                             {"CODIGO_BARRA_PADRAO", 1}});
        // Produces fields 201 to 203 with orders 1 to 3, descriptions C1 to C3 and positions 1 to
        // 3. The values differ per row, so the copy test can tell whether each field kept its own.
        for (int i = 1; i <= 3; ++i)
            erp.Insert("KODRU_FIN.CONFIG_BOLETO",
                       {{"SEQUENCIAL_CONFIG_BOLETO", 200 + i}, {"ID_TIPO_CODBAR", 100}, {"CODIGO_BANCO", 341}, {"ORDEM", i},
                        {"DESCRICAO", "C" + std::to_string(i)}, {"NOME_CAMPO", "CODIGO_BANCO"}, {"POSICAO", i},
                        {"TAMANHO", 3}, {"TIPO", 0}});
        Posiciona(341);
    }
};

TEST_F(TipoCodBarTeste, OnlyOneDefaultTypePerBankAndNewFieldsTakeTheNextOrder) {
    ui.ExpectModal<TF_Banco_Detalhe>([&](TF_Banco_Detalhe& d) {
        user::SelectPage(d.PageControl1, d.TS_TipoCodBar);
        EXPECT_EQ(d.DBGrid_TipoCodBar->RowCount(), 1);
        EXPECT_EQ(d.CorTipoCodBar(false), clBlue);
        ui.ExpectModal<TF_TipoCodBar>([&](TF_TipoCodBar& t) {
            EXPECT_EQ(Rotulado(t, "Descrição"), t.DBEdit_Descricao);
            EXPECT_EQ(Rotulado(t, "Código"), t.DBEdit_Codigo);
            user::Type(t.DBEdit_Descricao, "SEGUNDO");
            // Type 100 is already the default of bank 341, so the save with this box ticked must
            // be refused and the dialog stay open. Unticking the box is enough to go on.
            user::Check(t.DBCheckBox_Padrao, true);
            user::Click(t.B_Grava);
            EXPECT_TRUE(t.Visible());
            user::Check(t.DBCheckBox_Padrao, false);
            // The first field of a type never saved stores the type first.
            ui.ExpectModal<TF_Config_Boleto>([&](TF_Config_Boleto& c) {
                for (auto [titulo, campo] : {std::pair{"Ordem", "ORDEM"}, {"Campo", "NOME_CAMPO"}, {"Descrição", "DESCRICAO"},
                                             {"Posição", "POSICAO"}, {"Tamanho", "TAMANHO"}})
                    EXPECT_EQ(CampoRotulado(c, titulo), campo) << titulo;
                // The order is counted within the type: type 100 already has orders 1 to 3, yet
                // the first field of this new type gets 1.
                EXPECT_EQ(c.DBEdit_Ordem->Text(), "1");
                EXPECT_EQ(c.DBRadioGroup_Tipo->ItemIndex(), 0);
                user::Type(c.DBEdit_Campo, "NAO_EXISTE");
                user::Click(c.B_Grava);
                EXPECT_TRUE(c.Visible());
                user::Fill(c.DBEdit_Campo, "CODIGO_BANCO");
                user::Key(VK_TAB);
                EXPECT_EQ(c.DBEdit_Descricao->Text(), "CODIGO_BANCO");
                user::Click(c.B_Grava);
            });
            // The one wrong name is reported twice before it is corrected, so the message is
            // queued twice; the caption is checked on the first only.
            ui.ExpectMessage("Nome de Campo Inválido!").Caption(".:: Erro ::.");
            ui.ExpectMessage("Nome de Campo Inválido!");
            user::Click(t.bt_Adiciona);
            ui.ExpectModal<TF_Config_Boleto>([&](TF_Config_Boleto& c) {
                // Order 1 is now taken by the field just saved, so 2 is proposed. This second
                // field is cancelled, which is why the grid below shows one row.
                EXPECT_EQ(c.DBEdit_Ordem->Text(), "2");
                c.Cancela();
                c.SetModalResult(mrCancel);
            });
            user::Click(t.bt_Adiciona);
            EXPECT_EQ(t.DBGrid_Campos->RowCount(), 1);
            user::Click(t.B_Grava);
        });
        ui.ExpectMessage("Operação não permitida! Já existe um Tipo de Codigo de Barras Padrão para este Banco.")
            .Caption(".:: Informação ::.");
        user::Click(d.bt_AdicionaTpCodBar);
        EXPECT_EQ(d.DBGrid_TipoCodBar->RowCount(), 2);
        // as drawn: the default type blue, the other black, the selected row white
        int azuis = 0;
        for (int r = 0; r < 2; ++r) {
            const std::string id = d.DBGrid_TipoCodBar->CellText(r, 0);
            const bool padrao =
                Valor("SELECT CODIGO_BARRA_PADRAO FROM KODRU_FIN.TIPO_CODBAR WHERE ID_TIPO_CODBAR = " + id).AsInteger() == 1;
            const TColor cor = d.DBGrid_TipoCodBar->CellStyle(r, 1).FontColor;
            // The selected row is drawn white whatever its type, so its colour says nothing about
            // the default and is left out of the comparison.
            if (cor != clWhite) {
                EXPECT_EQ(cor, padrao ? clBlue : clBlack) << id;
            }
            azuis += cor == clBlue;
        }
        // Exactly one blue row also proves that the default type was not the selected one;
        // otherwise its colour would have been skipped above and the check would have tested
        // little.
        EXPECT_EQ(azuis, 1);
        user::Click(d.B_Sair);
    });
    user::Click(lista->B_Altera);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KODRU_FIN.TIPO_CODBAR WHERE CODIGO_BARRA_PADRAO = 1").AsInteger(), 1);
    EXPECT_EQ(Valor("SELECT ORDEM || ' ' || NOME_CAMPO FROM KODRU_FIN.CONFIG_BOLETO C, KODRU_FIN.TIPO_CODBAR T "
                    "WHERE T.ID_TIPO_CODBAR = C.ID_TIPO_CODBAR AND T.DESCRICAO = 'SEGUNDO'")
                  .AsString(),
              "1 CODIGO_BANCO");
}

TEST_F(TipoCodBarTeste, DecliningTheTypesDeletionKeepsItsFields) {
    ui.ExpectModal<TF_Banco_Detalhe>([&](TF_Banco_Detalhe& d) {
        user::SelectPage(d.PageControl1, d.TS_TipoCodBar);
        ui.ExpectMessage("Existem registros de campos para esse tipo de CodBar.\nDeseja excluir eles para poder continuar?")
            .Caption(".:: Confirmação ::.")
            .Answer(mrYes);
        // Yes to removing the fields is followed by No to removing the type. The first answer
        // alone must have no lasting effect, so all three fields are counted again while the
        // editor is still open.
        ui.ExpectMessage("Deseja excluir registro?").Answer(mrNo);
        user::Click(d.bt_ExcluirTpCodBar);
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KODRU_FIN.CONFIG_BOLETO").AsInteger(), 3);
        ui.ExpectMessage("Existem registros de campos para esse tipo de CodBar.\nDeseja excluir eles para poder continuar?")
            .Answer(mrYes);
        ui.ExpectMessage("Deseja excluir registro?").Answer(mrYes);
        user::Click(d.bt_ExcluirTpCodBar);
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KODRU_FIN.CONFIG_BOLETO").AsInteger(), 0);
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KODRU_FIN.TIPO_CODBAR").AsInteger(), 0);
        // With the last type gone, the same button must give a warning instead of asking for
        // confirmation.
        ui.ExpectMessage("Não foi encontrado nenhum \"Tipo de CodBar\" para ser excluído!").Caption(".:: Advertência ::.");
        user::Click(d.bt_ExcluirTpCodBar);
        user::Click(d.B_Sair);
    });
    user::Click(lista->B_Altera);
}

TEST_F(TipoCodBarTeste, CopyMakesANewTypeWithEveryFieldUnderTheDestination) {
    ui.ExpectModal<TF_Banco_Detalhe>([&](TF_Banco_Detalhe& d) {
        user::SelectPage(d.PageControl1, d.TS_TipoCodBar);
        ui.ExpectModal<TF_Copia_Config_Boleto>([&](TF_Copia_Config_Boleto& c) {
            EXPECT_EQ(c.Edit_BancoOrigem->Text(), "341 - ITAU");
            EXPECT_EQ(c.Edit_TipoCodBar->Text(), "100 - PADRAO ITAU");
            // No bank has code 555, so OK must report it and keep the dialog open. The destination
            // is then corrected to bank 1 in the same dialog.
            user::Fill(c.Edit_BancoDestino, "555");
            user::Click(c.B_OK);
            EXPECT_TRUE(c.Visible());
            user::Fill(c.Edit_BancoDestino, "1");
            user::Key(VK_TAB);
            EXPECT_EQ(c.Label_NomeBancoDestino->Caption(), "BANCO DO BRASIL");
            user::Click(c.B_OK);
        });
        ui.ExpectMessage("Banco Destino informado (555) não encontrado !\nInforme um Banco válido!");
        user::Click(d.b_copiaTpCodBar);
        user::Click(d.B_Sair);
    });
    user::Click(lista->B_Altera);
    // The source type is the default of its bank, but the copy must not be the default of the
    // destination. NVL lets a null flag count as 0, so either way of storing "no" passes.
    EXPECT_EQ(Valor("SELECT DESCRICAO || ' ' || NVL(CODIGO_BARRA_PADRAO, 0) FROM KODRU_FIN.TIPO_CODBAR WHERE CODIGO_BANCO = 1")
                  .AsString(),
              "PADRAO ITAU 0");
    auto campos = erp.Rows(
        "SELECT C.ORDEM, C.DESCRICAO, C.POSICAO, C.TAMANHO, C.TIPO, C.CODIGO_BANCO FROM KODRU_FIN.CONFIG_BOLETO C, "
        "KODRU_FIN.TIPO_CODBAR T WHERE T.ID_TIPO_CODBAR = C.ID_TIPO_CODBAR AND T.CODIGO_BANCO = 1 ORDER BY C.ORDEM");
    // ASSERT and not EXPECT, because the lines below index the third row and must not run on a
    // shorter result.
    ASSERT_EQ(campos.size(), 3u);
    // Rows are sorted by ORDEM, so index 2 is the third field. Columns 1, 2 and 5 are description,
    // position and bank: C3 and 3 come over unchanged, while the bank must be 1 and no longer 341.
    EXPECT_EQ(campos[2][1].AsString(), "C3");
    EXPECT_EQ(campos[2][2].AsInteger(), 3);
    EXPECT_EQ(campos[2][5].AsInteger(), 1);
}

TEST_F(TipoCodBarTeste, TheCopyDialogCaptionsItsOriginAndDestination) {
    ui.ExpectModal<TF_Banco_Detalhe>([&](TF_Banco_Detalhe& d) {
        user::SelectPage(d.PageControl1, d.TS_TipoCodBar);
        ui.ExpectModal<TF_Copia_Config_Boleto>([&](TF_Copia_Config_Boleto& c) {
            // Compares control pointers and not field names, so each caption must lead to that
            // very control.
            EXPECT_EQ(Rotulado(c, "Banco Origem"), c.Edit_BancoOrigem);
            EXPECT_EQ(Rotulado(c, "Tipo CodBar"), c.Edit_TipoCodBar);
            EXPECT_EQ(Rotulado(c, "Banco Destino"), c.Edit_BancoDestino);
            user::Click(c.B_Cancela);
        });
        user::Click(d.b_copiaTpCodBar);
        user::Click(d.B_Sair);
    });
    user::Click(lista->B_Altera);
}

TEST_F(BancoTeste, ChequePositionsReachTheBankRowWhenTheDialogCloses) {
    Posiciona(341);
    ui.ExpectModal<TF_Banco_Detalhe>([&](TF_Banco_Detalhe& d) {
        ui.ExpectModal<TF_Detalhe_Banco_Cheque_Valores>([&](TF_Detalhe_Banco_Cheque_Valores& c) {
            EXPECT_EQ(c.Caption(), "Detalhes do Valor...");
            EXPECT_EQ(Rotulado(c, "Linha"), c.SpinEdit_Linha);
            EXPECT_EQ(Rotulado(c, "Coluna"), c.SpinEdit_Coluna);
            EXPECT_TRUE(c.SpinEdit_Linha->Focused());
            // This dialog is left by its exit button, with no save of its own. The 7 has to reach
            // the bank row being edited and is stored only when the editor's B_Grava is clicked.
            user::Type(c.SpinEdit_Linha, "7");
            user::Click(c.B_Sair);
        });
        user::SelectPage(d.PageControl1, d.TS_Cheque);
        user::Click(d.b_valor);
        ui.ExpectModal<TF_Detalhe_Banco_Cheque_Ano>([&](TF_Detalhe_Banco_Cheque_Ano& c) {
            EXPECT_EQ(c.Q_QtdCaracteres->RecordCount(), 2);
            // The seeded bank row gives no number of year digits, yet the dialog must start on
            // four. Choosing "2 - AA" must store the number 2, not the text.
            EXPECT_EQ(c.DBLookupComboBox_QtdCaracteres->Text(), "4 - AAAA");
            user::Select(c.DBLookupComboBox_QtdCaracteres, "2 - AA");
            user::Click(c.B_Sair);
        });
        user::Click(d.b_ano);
        user::Click(d.B_Grava);
    });
    user::Click(lista->B_Altera);
    EXPECT_EQ(Valor("SELECT LINHA_VALOR || ' ' || ANO_QUANTIDADE_CASAS FROM KODRU_FIN.BANCO WHERE CODIGO_BANCO = 341").AsString(),
              "7 2");
}

}  // namespace
