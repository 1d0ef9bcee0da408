// The payable-title editor driven as a user drives it: a title changed and saved, the
// modality tab that never saves behind the user's back, the cost generation inside the save
// (all or nothing), occurrences refreshed without writing the title, installments made all or
// none, the receipt of the paid amount, and attachments opened from a private folder.

#include "src/payables/U_Titulo_Pagar_Detalhe.h"

#include <filesystem>
#include <fstream>

#include "platform/ui/Dialogs.h"
#include "src/core/C_PesquisaGlobal.h"
#include "src/core/C_PesquisaGlobal2.h"
#include "src/core/U_Preview.h"
#include "src/payables/U_GerarParcelasContasPagar.h"
#include "src/payables/U_Titulo_Pagar_DataPagamento.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Anexos.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "tests/src/payables/PayablesFixture.h"

using namespace vs::ui;

namespace {

// Fixture that runs each test on its own scratch folder and drives the editor through the titles
// list. A test seeds rows with Titulo or erp.Insert, then passes Altera the steps to perform
// inside the modal editor. Those steps check the open form and its record. The checks after Altera
// read the database once the editor has closed, which separates what was only edited from what was
// really written. Dialogs and messages are declared on ui before the click or key that raises
// them.
class EditorTitulo : public vs::test::PayablesTest {
protected:
    // The folder name carries the process id, so test processes running side by side do not share
    // files. Tests in one process reuse the same path, which works because TearDown deletes it
    // between them.
    void SetUp() override {
        PayablesTest::SetUp();
        pasta = std::filesystem::temp_directory_path() / ("vs_payables_" + std::to_string(::getpid()));
        std::filesystem::create_directories(pasta);
        // Set only after pasta is computed: temp_directory_path() reads TMPDIR itself on POSIX
        // systems. From here on, temporary files that honour TMPDIR land inside pasta and go away
        // with it.
        setenv("TMPDIR", pasta.c_str(), 1);
    }
    void TearDown() override {
        PayablesTest::TearDown();
        // Without this the next SetUp would compute its folder from a TMPDIR that still names this
        // one, and nest the new folder inside a deleted path.
        unsetenv("TMPDIR");
        std::filesystem::remove_all(pasta);
    }
    // Opens title `chave` for change and runs `acao` on the editor.
    void Altera(double chave, std::function<void(TF_Titulo_Pagar_Detalhe&)> acao) {
        auto* l = Lista(chave);
        // Registered before the click, because B_AlteraClick runs the editor modally and acao
        // executes inside that call. Each acao therefore has to end by closing the editor, through
        // a save that succeeds or through B_Sair. When the click returns the form is finished and
        // the list can be freed.
        ui.ExpectModal<TF_Titulo_Pagar_Detalhe>(acao);
        l->B_AlteraClick(nullptr);
        l->Free();
    }
    // Holds the files a test attaches, and serves as TMPDIR for the duration of the test. Valid
    // from SetUp to TearDown.
    std::filesystem::path pasta;
};

TEST_F(EditorTitulo, AChangedValueIsSavedInOneTransaction) {
    Titulo(1, "A-1", 100);
    Altera(1, [&](TF_Titulo_Pagar_Detalhe& d) {
        // The list's change button hands over an editor already in edit state, so the steps can
        // type at once without switching the record to edit first.
        EXPECT_EQ(d.MainTable->State(), dsEdit);
        EXPECT_EQ(d.TabNotaEntrada->Caption(), "Nota Entrada");
        EXPECT_FALSE(d.TabNotaEntrada->TabVisible());  // origin D
        user::Fill(d.DBEdit7, "250");
        EXPECT_TRUE(d.DBEdit1->Enabled());
        EXPECT_FALSE(d.DBEdit1->ReadOnly());
        // The text is converted on the way into the record, not while typing: the control still
        // shows what was typed, and only after the focus leaves does the field hold "N. 12/açao".
        // In this sample "º" becomes "." and "ã" becomes "a", while "ç" is kept.
        user::Fill(d.DBEdit1, "Nº 12/ação");
        EXPECT_EQ(d.DBEdit1->Text(), "Nº 12/ação");
        user::Focus(d.DBEdit4);
        EXPECT_EQ(d.MainTable->FieldByName("NUMERO_TITULO")->AsString(), "N. 12/açao");
        user::Click(d.B_Grava);
    });
    EXPECT_DOUBLE_EQ(Valor("SELECT VALOR FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 1").AsFloat(), 250);
    EXPECT_EQ(Valor("SELECT NUMERO_TITULO FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 1").AsString(), "N. 12/açao");
    // The save leaves no transaction open on the connection, so the two values read above are not
    // waiting for a later commit.
    EXPECT_FALSE(db->InTransaction());
}

// The value's exit recomputes the fine and the daily interest from their percentages.
TEST_F(EditorTitulo, AChangedValueRecomputesTheFineAndTheDailyInterest) {
    // The stored amounts agree with the percentages at the start: 2% of 100 is a fine of 2, and 1%
    // of 100 is a daily interest of 1. With the value at 300 the same percentages must give 6 and
    // 3.
    Titulo(1, "A-1", 100, {{"JUROS_MULTA", 2.0}, {"MULTA", 2.0}, {"JUROS_MORA", 1.0}, {"MORA_DIARIA", 1.0}});
    Altera(1, [&](TF_Titulo_Pagar_Detalhe& d) {
        user::Fill(d.DBEdit7, "300");
        // Typing alone does not trigger the calculation. Moving the focus off DBEdit7 runs its
        // exit, which is why the amounts are read from the record only after this line and before
        // the save.
        user::Focus(d.DBEdit1);
        EXPECT_DOUBLE_EQ(d.MainTable->FieldByName("MULTA")->AsFloat(), 6);
        EXPECT_DOUBLE_EQ(d.MainTable->FieldByName("MORA_DIARIA")->AsFloat(), 3);
        user::Click(d.B_Grava);
    });
    // Reads the row again after the save, since the recalculated amounts must reach the table and
    // not just the editor's record.
    auto r = erp.Rows("SELECT MULTA, MORA_DIARIA FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 1");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_DOUBLE_EQ(r[0][0].AsFloat(), 6);
    EXPECT_DOUBLE_EQ(r[0][1].AsFloat(), 3);
}

// Leaving the exchange-closing value of a foreign-currency title runs the value rules: the fine
// and the daily interest follow the title's value.
TEST_F(EditorTitulo, LeavingTheExchangeClosingValueRecomputesTheFineAndTheDailyInterest) {
    erp.Insert("KODRU_FIN.INDICE", {{"CODIGO_INDICE", 2}, {"DESCRICAO", "Dólar"}, {"CIFRA", "US$"}});
    Titulo(1, "A-1", 100,
           {{"CODIGO_INDICE", 2}, {"JUROS_MULTA", 2.0}, {"MULTA", 2.0}, {"JUROS_MORA", 1.0}, {"MORA_DIARIA", 1.0}});
    Altera(1, [&](TF_Titulo_Pagar_Detalhe& d) {
        // The exchange panel has to be showing before its field can be filled; the title gets it
        // here by pointing at index 2. ASSERT leaves the steps at once if it is hidden.
        ASSERT_TRUE(d.PanelFechamentoCambio->Visible());
        // Written straight into the record so that the exit of DBEdit7 never runs. The fine and
        // interest are still 2 and 1 at this point, and only leaving the exchange-closing field
        // can bring them up to date.
        d.MainTable->FieldByName("VALOR")->SetAsFloat(300);
        // The closing value differs from the title's value on purpose. 2% of 300 is the expected
        // 6, whereas a calculation based on 1500 would give 30.
        user::Fill(d.DBEdit_FechamentoCambio, "1500");
        user::Focus(d.DBEdit1);
        EXPECT_DOUBLE_EQ(d.MainTable->FieldByName("MULTA")->AsFloat(), 6);
        EXPECT_DOUBLE_EQ(d.MainTable->FieldByName("MORA_DIARIA")->AsFloat(), 3);
        // Cancelling drops the edits, so B_Sair closes the form without the question about saving;
        // no message is declared for it.
        d.MainTable->Cancel();
        user::Click(d.B_Sair);
    });
}

// Leaving the discount type: a discount opens its limit date and takes the focus there, clearing
// a daily discount; no discount clears and closes the limit date and moves on to the daily
// discount.
TEST_F(EditorTitulo, LeavingTheDiscountTypeRunsTheDiscountRules) {
    // One row per branch of the rule. desconto and diario are the stored starting values; the
    // remaining fields describe the form after the discount type is left. Both rows start with a
    // limit date of 10/04/2024, so an empty date afterwards can only come from the rule.
    struct Caso {
        const char* nome;
        double desconto, diario;
        bool dataAberta;
        double diarioDepois;
        bool dataVazia;
        bool focoNaData;  // else on the daily discount
    } casos[] = {
        {"a discount", 10, 1.5, true, 0, false, true},
        {"no discount", 0, 1.5, false, 1.5, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Both cases use title key 1, so the previous case's row has to go before the next one is
        // inserted.
        erp.Exec("DELETE FROM KODRU_FIN.TITULO_PAGAR");
        Titulo(1, "A-1", 100, {{"DESCONTO", c.desconto}, {"DESCONTO_DIARIO", c.diario},
                               {"DATA_DESCONTO", EncodeDate(2024, 4, 10)}});
        Altera(1, [&](TF_Titulo_Pagar_Detalhe& d) {
            // Starts the date field in the opposite state from the expected one. If the exit rule
            // did nothing, the Enabled check below would fail instead of passing on the initial
            // state.
            d.DBDateEdit4->SetEnabled(!c.dataAberta);
            user::Focus(d.DBComboBox_TipoDesconto);
            // Tab is a real exit from the combo box, and the rule then decides where the focus
            // ends up. With a discount of 10, the daily discount goes from 1.5 to 0, the date
            // stays and gets the focus. With 0, the daily 1.5 survives, the date becomes null and
            // the focus goes to DBEdit16.
            user::Key(VK_TAB);
            EXPECT_EQ(d.DBDateEdit4->Enabled(), c.dataAberta);
            EXPECT_DOUBLE_EQ(d.MainTable->FieldByName("DESCONTO_DIARIO")->AsFloat(), c.diarioDepois);
            EXPECT_EQ(d.MainTable->FieldByName("DATA_DESCONTO")->IsNull(), c.dataVazia);
            EXPECT_EQ(d.DBDateEdit4->Focused(), c.focoNaData);
            EXPECT_EQ(d.DBEdit16->Focused(), !c.focoNaData);
            d.MainTable->Cancel();
            user::Click(d.B_Sair);
        });
    }
}

// The header and document fields carry captions that name them; the observations keep their
// column sizes.
TEST_F(EditorTitulo, TheFieldsAreCaptionedAndTheObservationsLimited) {
    Titulo(1, "A-1", 100);
    Altera(1, [&](TF_Titulo_Pagar_Detalhe& d) {
        // Each pair is a caption and the control its label must point to through FocusControl. The
        // captions are compared whole, so "Vencimento" does not match "Vencimento Original", nor
        // "Valor" a longer caption that begins with it.
        const std::pair<const char*, TWinControl*> casos[] = {
            {"Empresa", d.DBEdit20}, {"Local", d.DBEdit13},           {"Espécie", d.DBEdit15},
            {"Número", d.DBEdit1},   {"Fornecedor", d.DBEdit2},        {"Vencimento Original", d.DBDateEdit2},
            {"Vencimento", d.DBDateEdit3}, {"Valor", d.DBEdit7},       {"Até", d.DBDateEdit4},
            {"Desconto Diário", d.DBEdit16}, {"Moeda", d.DBEdit4},     {"Banco Portador", d.DBEdit10},
            {"Taxa de Boleto", d.DBEdit_TaxaBoleto}, {"Observação Pagamento Eletrônico", d.DBMemo2},
        };
        for (auto [titulo, campo] : casos) {
            // Stays null when no label has the caption, which fails the comparison below. If
            // several labels share a caption, the last one in component order decides.
            TWinControl* achado = nullptr;
            for (int i = 0; i < d.ComponentCount(); ++i)
                if (auto* l = dynamic_cast<TLabel*>(d.Components(i)); l && l->Caption() == titulo) achado = l->FocusControl();
            EXPECT_EQ(achado, campo) << titulo;
        }
        // Both texts are typed past their limits, 1030 characters against 1024 and 45 against 40.
        // The surplus must be cut during entry, so that the save succeeds instead of meeting a
        // value too long for the column.
        user::Type(d.DBMemo1, std::string(1030, 'o'));
        user::Type(d.DBMemo2, std::string(45, 'p'));
        user::Click(d.B_Grava);
    });
    EXPECT_EQ(Valor("SELECT LENGTH(OBSERVACAO) FROM KODRU_FIN.TITULO_PAGAR").AsInteger(), 1024);
    EXPECT_EQ(Valor("SELECT LENGTH(OBSERVACAO_PAGFOR) FROM KODRU_FIN.TITULO_PAGAR").AsInteger(), 40);
}

TEST_F(EditorTitulo, OpeningTheModalityTabNeverSavesThePendingEdits) {
    Titulo(1, "A-1", 100);
    Altera(1, [&](TF_Titulo_Pagar_Detalhe& d) {
        user::Fill(d.DBEdit1, "MUDOU");
        // Moves the focus away so that "MUDOU" reaches the record. Without a truly pending edit,
        // the check that the tab change wrote nothing would prove nothing.
        user::Focus(d.DBEdit4);
        user::SelectPage(d.PageControl1, d.TabModalidade);
        // Queried while the editor is still open, directly after the page change. The old number
        // shows that selecting the tab did not save the record.
        EXPECT_EQ(Valor("SELECT NUMERO_TITULO FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 1").AsString(), "A-1");
        EXPECT_DOUBLE_EQ(d.MainTable->FieldByName("VALOR_CARTEIRA")->AsFloat(), 100);  // in the record only
        EXPECT_TRUE(d.DBEdit_Favorecido->Enabled());
        // The question must still come on leaving, which shows that the pending number survived
        // the tab change. Answering no discards it, and the queries after the editor closes find
        // the original row.
        ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        user::Click(d.B_Sair);
    });
    EXPECT_EQ(Valor("SELECT NUMERO_TITULO FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 1").AsString(), "A-1");
    // The 100 computed in the open record was never stored: the column keeps its original 0.
    EXPECT_DOUBLE_EQ(Valor("SELECT VALOR_CARTEIRA FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 1").AsFloat(), 0);
}

TEST_F(EditorTitulo, AStoredTitleLeftUntouchedClosesWithoutAsking) {
    Titulo(1, "A-1", 100);  // its stored carteira value (0) is behind its modalities (none)
    Altera(1, [&](TF_Titulo_Pagar_Detalhe& d) {
        // The open record shows 100, the whole title value with no modality taking a share,
        // although the row stores 0. The editor derived this difference itself, so it must not
        // count as a change by the user when the form closes.
        EXPECT_DOUBLE_EQ(d.MainTable->FieldByName("VALOR_CARTEIRA")->AsFloat(), 100);
        user::SelectPage(d.PageControl1, d.TabModalidade);
        // the modalities grid shows its columns by their titles, read-only
        std::vector<std::string> titulos;
        for (int i = 0; i < d.DBGridModalidade->Columns()->Count(); ++i)
            titulos.push_back(d.DBGridModalidade->Columns()->Items(i)->Title()->Caption());
        // Compared as an ordered list because a caption alone is not unique: "Dígito" appears
        // twice, once after the agency column and once after the account column.
        EXPECT_EQ(titulos, (std::vector<std::string>{"Banco", "Modalidade", "Descrição", "Valor", "Banco Fornecedor",
                                                     "Agencia Fornecedor", "Dígito", "CC Fornecedor", "Dígito"}));
        EXPECT_TRUE(d.DBGridModalidade->ReadOnly());
        user::Click(d.B_Sair);  // no question
        EXPECT_FALSE(d.Visible());
    });
    // A change of the user's own still asks.
    Altera(1, [&](TF_Titulo_Pagar_Detalhe& d) {
        user::Fill(d.DBEdit7, "120");
        user::Focus(d.DBEdit4);
        ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        user::Click(d.B_Sair);
    });
    EXPECT_DOUBLE_EQ(Valor("SELECT VALOR FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 1").AsFloat(), 100);
}

TEST_F(EditorTitulo, CostGenerationIsPartOfTheSaveAndAFailureRollsItAllBack) {
    // The date setting lies before the invoices' entry date of 01/03/2024, so both invoices fall
    // inside the period that starts on it.
    erp.SetConfig({{"DATA_SISTEMA_CUSTO_NE", EncodeDate(2024, 1, 1)}});
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 70}, {"CODIGO_EMPRESA", 1}, {"CODIGO_FORNECEDOR", 10},
                                          {"VALOR_TOTAL", 300.0}, {"DATA_ENTRADA", EncodeDate(2024, 3, 1)}, {"ORIGEM", "M"}});
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 71}, {"CODIGO_EMPRESA", 1}, {"CODIGO_FORNECEDOR", 10},
                                          {"VALOR_TOTAL", 300.0}, {"DATA_ENTRADA", EncodeDate(2024, 3, 1)}, {"ORIGEM", "M"}});
    // Gives invoice 70 a distribution of 50 and 100, 150 in total. Invoice 71 gets no rows, which
    // is what makes the second save fail.
    for (int i = 1; i <= 2; ++i)
        erp.Insert("KODRU_MAT.NOTA_ENTRADA_CUSTO", {{"ID_NOTA_ENTRADA_CUSTO", i}, {"SEQUENCIAL_NOTA_ENTRADA", 70},
                                                     {"CODIGO_EMPENHO", 300}, {"CODIGO_OBJETO_CUSTO", 5}, {"VALOR", 50.0 * i}});
    Titulo(1, "NF-1", 100, {{"SEQUENCIAL_NOTA_ENTRADA", 70}, {"ORIGEM", "M"}});
    Titulo(2, "NF-2", 100, {{"SEQUENCIAL_NOTA_ENTRADA", 71}, {"ORIGEM", "M"}});
    Altera(1, [&](TF_Titulo_Pagar_Detalhe& d) {
        user::Fill(d.DBEdit7, "300");
        user::Click(d.B_Grava);
    });
    // The distribution is scaled to the title and not copied. 50 and 100 are one third and two
    // thirds of 150, and on a value of 300 they become 100 and 200.
    auto linhas = erp.Rows("SELECT VALOR FROM KODRU_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 1 ORDER BY VALOR");
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_DOUBLE_EQ(linhas[0][0].AsFloat(), 100);
    EXPECT_DOUBLE_EQ(linhas[1][0].AsFloat(), 200);
    EXPECT_FALSE(db->InTransaction());

    // The second invoice has no distribution: the save says why and nothing of it stays.
    Altera(2, [&](TF_Titulo_Pagar_Detalhe& d) {
        user::Fill(d.DBEdit1, "NF-2B");
        // Containing makes this a match on part of the message, so further text around it does not
        // break the test. The part in brackets carries the cause and names the invoice.
        ui.ExpectMessage("Erro ao atualizar a Distribuição Financeira. (A nota de entrada 71 não possui Distribuição Financeira.)")
            .Containing();
        user::Click(d.B_Grava);
        // After the failed save the editor stays open with the edits still in it, and the
        // transaction is already closed. The user can correct the title or leave, and leaving asks
        // about the unsaved number.
        EXPECT_TRUE(d.Visible());
        EXPECT_FALSE(db->InTransaction());
        ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        user::Click(d.B_Sair);
    });
    EXPECT_EQ(Valor("SELECT NUMERO_TITULO FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 2").AsString(), "NF-2");
}

TEST_F(EditorTitulo, AnOccurrenceIsRecordedAndTheTitleRefreshedWithoutWriting) {
    erp.Insert("KODRU_FIN.OCORRENCIA_PAGAR", {{"ID_OCORRENCIA_PAGAR", 1}, {"DESCRICAO", "Prorrogação"}, {"COMPLEMENTO", 1},
                                               {"TIPO_COMPLEMENTO", "C"}, {"CAMPO_MODIFICACAO", "X"}});
    Titulo(1, "A-1", 100);
    Altera(1, [&](TF_Titulo_Pagar_Detalhe& d) {
        user::SelectPage(d.PageControl1, d.TabOcorrencias);
        ui.ExpectModal<TF_Titulo_Pagar_Detalhe_Ocorrencia>([&](TF_Titulo_Pagar_Detalhe_Ocorrencia& o) {
            user::Fill(o.DBEdit1, "1");
            // Leaving the code field runs the lookup that fills the description caption, so the
            // check on DBText3 has to come after this.
            user::Focus(o.AdrockMaskEdit1);
            EXPECT_EQ(o.DBText3->Caption(), "Prorrogação");
            user::Type(o.AdrockMaskEdit1, "ok");
            user::Click(o.B_Grava);
        });
        user::Click(d.B_AdicionaOcorrencia);
        EXPECT_EQ(d.Q_HistoricoOcorrencia->RecordCount(), 1);
        EXPECT_EQ(d.MainTable->State(), dsEdit);
        // The occurrence has its own save in its own dialog. Back in the editor the title is in
        // edit state with nothing pending, so B_Sair closes it without a question.
        EXPECT_FALSE(d.MainTable->UpdatesPending());
        user::Click(d.B_Sair);
    });
    EXPECT_EQ(Valor("SELECT COMPLEMENTO FROM KODRU_FIN.HISTORICO_OCORRENCIA").AsString(), "ok");
    EXPECT_EQ(erp.Rows("SELECT * FROM KODRU.CLAUSULA_IN").size(), 0u);  // no junk row for the refresh
}

// The complement edit's mask follows the occurrence's complement type: a date mask stays for a
// following occurrence of a free type (or a fixed "."), only a text complement removes it.
TEST_F(EditorTitulo, TheComplementsDateMaskStaysUntilATextComplementRemovesIt) {
    struct Ocorrencia {
        int id;
        const char* tipo;
    };
    // One occurrence per complement type, with ids in the order of the types: 1 is the date, 2 and
    // 3 leave the mask alone, 4 is the text.
    for (const Ocorrencia& o : {Ocorrencia{1, "D"}, {2, "X"}, {3, "V"}, {4, "C"}})
        erp.Insert("KODRU_FIN.OCORRENCIA_PAGAR", {{"ID_OCORRENCIA_PAGAR", o.id}, {"DESCRICAO", std::string("Tipo ") + o.tipo},
                                                   {"COMPLEMENTO", 1}, {"TIPO_COMPLEMENTO", o.tipo}, {"CAMPO_MODIFICACAO", "X"}});
    const std::string data = "!99/99/0000;0;";
    struct Passo {
        const char* codigo;
        std::string mascara;
    };
    // The mask depends on the previous steps and not only on the current code. Occurrence 2 is
    // expected to show the date mask when it follows 1, but an empty one when it follows 4. The
    // last step proves that a date sets the mask again after it was removed.
    const std::vector<Passo> passos = {{"1", data}, {"2", data}, {"3", data}, {"1", data}, {"4", ""}, {"2", ""}, {"1", data}};
    Titulo(1, "A-1", 100);
    Altera(1, [&](TF_Titulo_Pagar_Detalhe& d) {
        user::SelectPage(d.PageControl1, d.TabOcorrencias);
        ui.ExpectModal<TF_Titulo_Pagar_Detalhe_Ocorrencia>([&](TF_Titulo_Pagar_Detalhe_Ocorrencia& o) {
            EXPECT_EQ(o.AdrockMaskEdit1->EditMask(), "");
            for (size_t i = 0; i < passos.size(); ++i) {
                SCOPED_TRACE("step " + std::to_string(i) + ", occurrence " + passos[i].codigo);
                user::Fill(o.DBEdit1, passos[i].codigo);
                // Each code takes effect when DBEdit1 is left, so the focus must move before the
                // mask is read. The next Fill brings it back.
                user::Focus(o.DBMemo1);
                EXPECT_EQ(o.AdrockMaskEdit1->EditMask(), passos[i].mascara);
            }
            // The dialog holds an unsaved occurrence by now. Cancelling it lets B_Sair close
            // without a question, and nothing is recorded for the title.
            o.MainTable->Cancel();
            user::Click(o.B_Sair);
        });
        user::Click(d.B_AdicionaOcorrencia);
        user::Click(d.B_Sair);
    });
}

// The occurrence code has its search over the occurrences the user may use; the observation
// and the attachment's description keep their column sizes; the attachment editor starts on
// its file, which F3 picks.
TEST_F(EditorTitulo, OccurrenceAndAttachmentLinesHaveTheirSearchesAndLimits) {
    // The search goes through this application-wide form, which the test has to create before a
    // key can open it.
    F_PesquisaGlobal = Create<TF_PesquisaGlobal>(Application);
    erp.Insert("KODRU_FIN.OCORRENCIA_PAGAR", {{"ID_OCORRENCIA_PAGAR", 1}, {"DESCRICAO", "Prorrogação"}, {"COMPLEMENTO", 0}});
    erp.Insert("KODRU_FIN.OCORRENCIA_PAGAR", {{"ID_OCORRENCIA_PAGAR", 2}, {"DESCRICAO", "Protesto"}, {"COMPLEMENTO", 0}});
    // The restriction works by presence of rows: occurrence 2 is tied to another user and drops
    // out of the search, while occurrence 1 has no row in this table and is open to everybody.
    erp.Insert("KODRU_FIN.OCORRENCIA_PAGAR_USUARIO", {{"ID_OCORRENCIA_PAGAR", 2}, {"USUARIO", "OUTRO"}});
    Titulo(1, "A-1", 100);
    auto arquivo = pasta / "boleto.pdf";
    std::ofstream(arquivo, std::ios::binary) << "%PDF-1.4";
    Altera(1, [&](TF_Titulo_Pagar_Detalhe& d) {
        user::SelectPage(d.PageControl1, d.TabOcorrencias);
        ui.ExpectModal<TF_Titulo_Pagar_Detalhe_Ocorrencia>([&](TF_Titulo_Pagar_Detalhe_Ocorrencia& o) {
            EXPECT_EQ(o.Label2->FocusControl(), o.DBEdit1);
            // Declared inside the steps of the occurrence dialog, because the search opens on top
            // of it. Modal expectations nest the same way as the forms do.
            ui.ExpectModal<TF_PesquisaGlobal>([&](TF_PesquisaGlobal& p) {
                ASSERT_EQ(p.Query->RecordCount(), 1);  // "Protesto" is another user's
                EXPECT_EQ(p.Query->FieldByName("Descrição")->AsString(), "Prorrogação");
                user::Click(p.B_OK);
            });
            user::Key(o.DBEdit1, 114);
            EXPECT_EQ(o.MainTable->FieldByName("ID_OCORRENCIA_PAGAR")->AsInteger(), 1);
            EXPECT_EQ(o.DBText3->Caption(), "Prorrogação");  // the exit ran
            // This occurrence takes no complement (COMPLEMENTO is 0), so the exit fills the field
            // with a fixed "." in place of user text.
            EXPECT_EQ(o.MainTable->FieldByName("COMPLEMENTO")->AsString(), ".");
            user::Type(o.DBMemo1, std::string(1030, 'x'));
            user::Click(o.B_Grava);
        });
        user::Click(d.B_AdicionaOcorrencia);
        user::SelectPage(d.PageControl1, d.TabAnexos);
        ui.ExpectModal<TF_Titulo_Pagar_Detalhe_Anexos>([&](TF_Titulo_Pagar_Detalhe_Anexos& a) {
            EXPECT_TRUE(a.edtArquivo->Focused());
            ui.ExpectOpenDialog().Answer(arquivo.string());
            // The key opens the file dialog from the file field. Picking a file stores only its
            // name without the folder, then moves the focus to the description.
            user::Key(a.edtArquivo, 114);
            EXPECT_EQ(a.MainTable->FieldByName("NOME_ARQUIVO")->AsString(), "boleto.pdf");
            EXPECT_TRUE(a.edtDescricao->Focused());
            user::Type(a.edtDescricao, std::string(260, 'y'));
            user::Click(a.B_Grava);
        });
        user::Click(d.B_AdicionaAnexo);
        user::Click(d.B_Sair);
    });
    // The 1030 and 260 typed characters were cut to the column sizes, 1024 for the observation and
    // 250 for the description, and both saves went through.
    EXPECT_EQ(Valor("SELECT LENGTH(OBSERVACAO) FROM KODRU_FIN.HISTORICO_OCORRENCIA").AsInteger(), 1024);
    EXPECT_EQ(Valor("SELECT LENGTH(DESCRICAO) FROM KODRU_FIN.TITULO_PAGAR_ANEXOS").AsInteger(), 250);
}

TEST_F(EditorTitulo, InstallmentsAreAllMadeOrNone) {
    Titulo(1000, "123-1", 100);
    // The source title has one cost row. Each installment gets its own copy of the distribution,
    // so three installments must bring the table from 1 row to 4.
    erp.Insert("KODRU_FIN.CUSTO_TITULO_PAGAR", {{"ID_CUSTO_TITULO_PAGAR", 900}, {"SEQUENCIAL_TITULO_PAGAR", 1000},
                                                 {"CODIGO_EMPENHO", 300}, {"VALOR", 100.0}});
    // Runs the dialog from opening to exit for n installments; fim is the message that ends the
    // generation, whether success or refusal. The confirmation comes first in both cases, and the
    // dialog stays open afterwards until B_Sair.
    auto gera = [&](int n, const std::string& fim) {
        Altera(1000, [&](TF_Titulo_Pagar_Detalhe& d) {
            ui.ExpectModal<TF_GerarParcelasContasPagar>([&](TF_GerarParcelasContasPagar& g) {
                EXPECT_EQ(g.AdrockRadioGroup1->ItemIndex(), 2);
                user::Fill(g.Edit1, std::to_string(n));
                ui.ExpectMessage("Confirma a criação das parcelas?").Answer(mrYes);
                ui.ExpectMessage(fim);
                user::Click(g.B_OK);
                user::Click(g.B_Sair);
            });
            d.b_parcelaClick(nullptr);
            user::Click(d.B_Sair);
        });
    };
    gera(3, "Parcelas geradas com sucesso !");
    auto novos = erp.Rows("SELECT NUMERO_TITULO, TO_CHAR(DATA_VENCIMENTO,'DD/MM/YYYY'), VALOR FROM KODRU_FIN.TITULO_PAGAR"
                          " WHERE SEQUENCIAL_TITULO_PAGAR <> 1000 ORDER BY NUMERO_TITULO");
    ASSERT_EQ(novos.size(), 3u);
    // Numbering goes on from the suffix of the source: 123-1 yields 123-2, 123-3 and 123-4. The
    // dates advance by 30 days and not by calendar month: from 15/04/2024 they run 15/05, 14/06
    // and 14/07.
    EXPECT_EQ(novos[0][0].AsString(), "123-2");
    EXPECT_EQ(novos[0][1].AsString(), "15/05/2024");
    EXPECT_EQ(novos[2][0].AsString(), "123-4");
    EXPECT_EQ(novos[2][1].AsString(), "14/07/2024");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KODRU_FIN.CUSTO_TITULO_PAGAR").AsInteger(), 4);

    // 123-5 is taken now by hand: a series of three stops before making any.
    Titulo(1050, "123-6", 10);
    // Leaves the source 123-1 and the hand-made 123-6. Five installments would need 123-2 to
    // 123-6, so only the last one collides; the four free numbers before it must not be created
    // either.
    erp.Exec("DELETE FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR NOT IN (1000, 1050)");
    gera(5, "Operação não permitida! Já existe um título a pagar com este mesmo número, fornecedor, espécie e empresa!");
    // Still just the source and the hand-made title: the refusal left no partial series behind.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KODRU_FIN.TITULO_PAGAR").AsInteger(), 2);
    // The dialog's global pointer may be null by now, which is accepted. If the form still exists,
    // it must not hold the key of a title that was never made.
    EXPECT_EQ(F_GerarParcelasContasPagar ? F_GerarParcelasContasPagar->v_new_sequencial : 0, 0);
}

// The count must be typed; a forecast's local company is searched among the permitted ones and
// named when typed.
TEST_F(EditorTitulo, TheInstallmentDialogChecksTheCountAndNamesTheLocalCompany) {
    F_PesquisaGlobal2 = Create<TF_PesquisaGlobal2>(Application);
    Titulo(1000, "123-1", 100);
    Altera(1000, [&](TF_Titulo_Pagar_Detalhe& d) {
        ui.ExpectModal<TF_GerarParcelasContasPagar>([&](TF_GerarParcelasContasPagar& g) {
            EXPECT_FALSE(g.Label6->Visible());
            user::Fill(g.Edit1, "");
            // Leaving the count empty raises an error and returns the focus to Edit1, so the user
            // cannot move past it. The installment value label stays hidden until a count has been
            // accepted.
            ui.ExpectMessage("Digite a quantidade de parcelas !").Type(mtError);
            user::Focus(g.Edit2);
            EXPECT_TRUE(g.Edit1->Focused());
            EXPECT_FALSE(g.Label6->Visible());
            user::Fill(g.Edit1, "2");
            user::Focus(g.Edit2);
            EXPECT_TRUE(g.Label6->Visible());
            EXPECT_EQ(g.Label6->Caption(), "Valor Parcela");
            // The second option is the forecast, and it brings up the panel with the local
            // company. The ASSERT guards the steps that type into that panel.
            user::Select(g.cxRadioGroup1, 1);
            ASSERT_TRUE(g.Panel2->Visible());
            user::Fill(g.EditEmpresaLocal, "2");
            user::Focus(g.cxDateEdit2);
            // Typing and searching follow different rules: company 2 can be typed and is named on
            // exit, while the search below lists only company 1. Choosing there replaces the typed
            // code and its name together.
            EXPECT_EQ(g.Label10->Caption(), "Outra");
            ui.ExpectModal<TF_PesquisaGlobal2>([&](TF_PesquisaGlobal2& p) {
                ASSERT_EQ(p.DBGrid1->RowCount(), 1);  // company 2 is not permitted to the user
                EXPECT_EQ(p.Query->FieldByName("Razão Social")->AsString(), "Frigorífico Velmorra");
                user::Click(p.B_OK);
            });
            user::Key(g.EditEmpresaLocal, 114);
            EXPECT_EQ(g.EditEmpresaLocal->Text(), "1");
            EXPECT_EQ(g.Label10->Caption(), "Frigorífico Velmorra");
            user::Click(g.B_Sair);
        });
        d.b_parcelaClick(nullptr);
        user::Click(d.B_Sair);
    });
    // Nothing was confirmed in the dialog, so the source title is still the only one.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KODRU_FIN.TITULO_PAGAR").AsInteger(), 1);
}

TEST_F(EditorTitulo, TheReceiptStatesThePaidAmountInDigitsAndWords) {
    erp.SetConfig({{"IMPRIME_RECIBO_PAGAR", "LAYOUT_B"}});
    // The bytes serve as a marker to compare, not as a picture to draw. Finding the same bytes in
    // the report's image component shows that the logo came from the company row.
    erp.Exec("UPDATE KODRU_FIS.EMPRESA SET LOGOTIPO = :L WHERE CODIGO_EMPRESA = 1", {{"L", Variant(TBytes{0x89, 'P', 'N', 'G'})}});
    erp.Insert("KODRU_FIN.TIPO_BAIXA", {{"CODIGO_TIPO_BAIXA", 1}, {"DESCRICAO", "Transferência"}, {"TIPO", "B"}, {"PAGAR", 1}});
    Titulo(1, "R-1", 100);
    erp.Insert("KODRU_FIN.PAGAMENTO_TITULO", {{"ID_PAGAMENTO_TITULO", 1}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"CODIGO_TIPO_BAIXA", 1},
                                               {"DATA_PAGAMENTO", EncodeDate(2024, 3, 14)}, {"VALOR_PAGO", 80.5}, {"DOCUMENTO", "TED-9"}});
    auto* l = Lista(1);
    // The receipt is printed for the rows selected in the list's grid, so the current row has to
    // be marked before the button runs.
    l->DBGrid1->SelectedRows()->SetCurrentRowSelected(true);
    ui.ExpectModal<TF_Preview>([&](TF_Preview& p) { user::Click(p.B_Sair); });
    l->B_ReciboClick(nullptr);
    // The report is read after the preview has closed; the payment date form keeps the last one it
    // produced. ASSERT stops here if none was made, because the lines below dereference it.
    TBandReport* r = F_Titulo_Pagar_DataPagamento->UltimoRelatorio;
    ASSERT_TRUE(r);
    ASSERT_EQ(r->PageCount(), 2);
    // The amount is the 80,50 actually paid and not the title's 100, given in digits and in words.
    // The closing date of 15 de Março is likewise not the payment date, which is the 14th.
    EXPECT_EQ(r->Pages()[0].Text(),
              "1ª Via | Frigorífico Velmorra | Rua do Gado, 10 - Campo Grande - MS | "
              "CNPJ: 12345678000195  Inscr. Est.: 123456  Fone/Fax: 6733330000 | "
              "DECLARO, para os devidos fins de direito, ter recebido da firma Frigorífico Velmorra | "
              "a importância líquida de R$ 80,50 (oitenta reais e cinquenta centavos) | referente ao pagamento do(s): | "
              "Título(s): R-1 | Emissão(ões): 15/03/2024 | "
              "Por ser verdade, firmo o presente recibo, dando ampla, geral e irrevogável quitação, nada mais tendo a receber.  | "
              "Campo Grande - MS, 15 de Março de 2024 | Nome: Boi Gordo Ltda | CPF/CNPJ: 11222333000181 | "
              "Endereço: Estrada 5, 1 | Cidade: Dourados - MS | Assinatura: ______________________________\n");
    EXPECT_NE(r->Pages()[1].Text().find("2ª Via"), std::string::npos);
    // The component is found by name and then cast, so a missing image and one of another type
    // both end in null and fail the next line.
    auto* logo = dynamic_cast<TReportImage*>(F_Titulo_Pagar_DataPagamento->FindComponent("ppReport1_Logo"));
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->Picture(), (TBytes{0x89, 'P', 'N', 'G'}));  // the company's
}

TEST_F(EditorTitulo, ReceiptsNameEachPaymentByItsKindBankAndDocument) {
    erp.Insert("KODRU_FIN.BANCO", {{"CODIGO_BANCO", 341}, {"NOME", "Itaú"}});
    erp.Insert("KODRU_FIN.BANCO", {{"CODIGO_BANCO", 1}, {"NOME", "Banco do Brasil"}});
    erp.Insert("KODRU_FIN.TIPO_BAIXA", {{"CODIGO_TIPO_BAIXA", 1}, {"DESCRICAO", "Transferência"}, {"TIPO", "B"}, {"PAGAR", 1}});
    erp.Insert("KODRU_FIN.TIPO_BAIXA", {{"CODIGO_TIPO_BAIXA", 29}, {"DESCRICAO", "Débito em conta"}, {"TIPO", "D"}, {"PAGAR", 1}});
    erp.Insert("KODRU_FIN.TIPO_BAIXA", {{"CODIGO_TIPO_BAIXA", 5}, {"DESCRICAO", "Fatura"}, {"TIPO", "C"}, {"PAGAR", 1}});
    erp.Insert("KODRU_FIN.OCORRENCIA_PAGAR", {{"ID_OCORRENCIA_PAGAR", 1}, {"DESCRICAO", "Acréscimo"}, {"COMPLEMENTO", 1},
                                               {"TIPO_COMPLEMENTO", "N"}, {"ATUALIZA_TITULO", 1}, {"CAMPO_MODIFICACAO", "A"}});
    Titulo(1, "R-1", 100);
    // The two payments share a date but not a time, 09:00 and 15:00. The receipt by date has to
    // take the whole day: 30 plus 20 gives the 50,00 expected from layout C.
    erp.Insert("KODRU_FIN.PAGAMENTO_TITULO", {{"ID_PAGAMENTO_TITULO", 1}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"CODIGO_TIPO_BAIXA", 1},
                                               {"DATA_PAGAMENTO", EncodeDateTime(2024, 3, 14, 9, 0, 0, 0)}, {"VALOR_PAGO", 30},
                                               {"CODIGO_BANCO", 341}, {"DOCUMENTO", "TED-9"}, {"ESPECIE_MOVIMENTO", "TED"}});
    erp.Insert("KODRU_FIN.PAGAMENTO_TITULO", {{"ID_PAGAMENTO_TITULO", 2}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"CODIGO_TIPO_BAIXA", 29},
                                               {"DATA_PAGAMENTO", EncodeDateTime(2024, 3, 14, 15, 0, 0, 0)}, {"VALOR_PAGO", 20},
                                               {"CODIGO_BANCO", 1}, {"OBSERVACAO", "pago em duas vezes"}});
    erp.Insert("KODRU_FIN.PAGAMENTO_FATURA", {{"ID_PAGAMENTO_FATURA", 1}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"CODIGO_TIPO_BAIXA", 5},
                                               {"DATA_PAGAMENTO", EncodeDate(2024, 3, 1)}, {"VALOR_PAGO", 10}});
    // This occurrence raises the title by its complement of 5. Layout F counts it as a line of its
    // own, next to the two payments and the invoice payment.
    erp.Insert("KODRU_FIN.HISTORICO_OCORRENCIA", {{"ID_HISTORICO_OCORRENCIA", 1}, {"ID_OCORRENCIA_PAGAR", 1},
                                                   {"SEQUENCIAL_TITULO_PAGAR", 1}, {"DATA", EncodeDate(2024, 3, 2)}, {"COMPLEMENTO", "5"}});
    // Prints title 1 with the given layout and returns the text of the first page. comData tells
    // whether that layout first asks for the payment date; the date form is declared only then,
    // ahead of the preview that follows it.
    auto imprime = [&](const char* layout, bool comData) {
        erp.SetConfig({{"IMPRIME_RECIBO_PAGAR", layout}});
        auto* l = Lista(1);
        l->DBGrid1->SelectedRows()->SetCurrentRowSelected(true);
        if (comData)
            ui.ExpectModal<TF_Titulo_Pagar_DataPagamento>([&](TF_Titulo_Pagar_DataPagamento& d) {
                EXPECT_EQ(d.data_pagamento->Text(), "14/03/2024");  // the title's latest payment
                user::Click(d.B_OK);
            });
        ui.ExpectModal<TF_Preview>([&](TF_Preview& p) { user::Click(p.B_Sair); });
        l->B_ReciboClick(nullptr);
        TBandReport* r = F_Titulo_Pagar_DataPagamento->UltimoRelatorio;
        // A missing report becomes an empty text, so the searches fail with a readable message and
        // the null pointer is never followed.
        std::string texto = r ? r->Pages()[0].Text() : "";
        l->Free();
        return texto;
    };
    // C: what was paid on the date, each payment named, the title's two payments with their values
    const std::string c = imprime("LAYOUT_C", true);
    // The wording adapts to each payment. The transfer has a document number and prints "Nº
    // TED-9"; the debit has none and goes straight to its bank. "Parcial" appears because 50 was
    // paid on a title of 100.
    for (const char* parte : {" R$ 50,00 | ", "a importância líquida de R$ 50,00 (cinquenta reais) | referente ao pagamento parcial do(s):",
                              "Através das formas de pagamento: |   Transferência Nº TED-9 do Banco 341 - Itaú no valor de R$30,00 | "
                              "  Débito em conta do Banco 1 - Banco do Brasil no valor de R$20,00 | ",
                              "Observações: | Título No. R-1:  | pago em duas vezes | "})
        EXPECT_NE(c.find(parte), std::string::npos) << parte << "\n" << c;
    // F: every payment line, the occurrence that raised the title included, and their sum
    const std::string f = imprime("LAYOUT_F", false);
    // The report pads its columns with blanks, counted in characters. The kind fills 30: "Fatura"
    // is 6 plus 24, "Acréscimo" is 9 plus 21. The document fills 35: "(TIT) R-1" is 9 plus 26,
    // "(TED) TED-9" is 11 plus 24.
    const std::string fatura = "Tipo: Fatura" + std::string(24, ' ') + " Documento: (TIT) R-1" + std::string(26, ' ') +
                               " Data: 01/03/2024 Valor : 10,00";
    const std::string ted = "Documento: (TED) TED-9" + std::string(24, ' ') + " Data: 14/03/2024 Valor : 30,00";
    // The total of 65,00 is the sum of all four lines: payments of 30 and 20, the invoice payment
    // of 10 and the occurrence of 5.
    for (const std::string& parte : {std::string("a importância líquida de R$ 65,00 "), fatura, ted,
                                     "Tipo: Acréscimo" + std::string(21, ' ') + " Documento: (OCOR.)"})
        EXPECT_NE(f.find(parte), std::string::npos) << parte << "\n" << f;
}

TEST_F(EditorTitulo, AttachmentsAreStoredAndOpenedFromAPrivateFolderByTypeOnly) {
    Titulo(1, "A-1", 100);
    // The name contains a space and an extra dot so that the cleaning of names can be seen. The
    // opened copy is called relatorio_final_parte.pdf: both become underscores and only the dot of
    // the extension remains.
    auto arquivo = pasta / "relatorio final.parte.pdf";
    std::ofstream(arquivo, std::ios::binary) << "%PDF-1.4 conteudo";
    auto exe = pasta / "ferramenta.exe";
    std::ofstream(exe, std::ios::binary) << "MZ";
    // Attaches one file through the dialog as a user would: picks it, describes it and saves. The
    // outer click on B_AdicionaAnexo comes last because it opens the dialog that the declared
    // steps then drive.
    auto anexa = [&](TF_Titulo_Pagar_Detalhe& d, const std::filesystem::path& p, const char* descricao) {
        ui.ExpectModal<TF_Titulo_Pagar_Detalhe_Anexos>([&](TF_Titulo_Pagar_Detalhe_Anexos& a) {
            ui.ExpectOpenDialog().Answer(p.string());
            user::Click(a.B_Anexo);
            user::Fill(a.edtDescricao, descricao);
            user::Click(a.B_Grava);
        });
        user::Click(d.B_AdicionaAnexo);
    };
    Altera(1, [&](TF_Titulo_Pagar_Detalhe& d) {
        user::SelectPage(d.PageControl1, d.TabAnexos);
        anexa(d, arquivo, "Nota");
        // Storing does not look at the type, so the program is accepted here. The type is checked
        // when an attachment is opened, where the exe gets a warning and never reaches the shell.
        anexa(d, exe, "Programa");
        EXPECT_EQ(d.Q_TituloPagarAnexos->RecordCount(), 2);
        d.Q_TituloPagarAnexos->First();
        d.AbreAnexo();
        EXPECT_EQ(d.DB_Anexos->Params.Values("PASSWORD"), "");  // not kept after use
        EXPECT_FALSE(d.DB_Anexos->Connected());
        d.Q_TituloPagarAnexos->Next();
        ui.ExpectMessage("Tipo de arquivo não permitido para abertura: exe").Type(mtWarning);
        d.AbreAnexo();
        // Beyond the size limit of the setting a file is refused.
        erp.SetConfig({{"ANEXO_TAMANHO_MAXIMO_MB", 0}});
        // With a limit of 0 MB even this small file is too large. The refusal comes on saving and
        // leaves the dialog open with its data, so leaving it asks the usual question; the answer
        // no keeps the table at two attachments.
        ui.ExpectModal<TF_Titulo_Pagar_Detalhe_Anexos>([&](TF_Titulo_Pagar_Detalhe_Anexos& a) {
            ui.ExpectOpenDialog().Answer(arquivo.string());
            user::Click(a.B_Anexo);
            user::Fill(a.edtDescricao, "Grande");
            ui.ExpectMessage("O arquivo excede o tamanho máximo permitido para anexos (0 MB).").Type(mtError);
            user::Click(a.B_Grava);
            ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
            user::Click(a.B_Sair);
        });
        user::Click(d.B_AdicionaAnexo);
        user::Click(d.B_Sair);  // the attachments are stored: the title itself is untouched
    });
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KODRU_FIN.TITULO_PAGAR_ANEXOS").AsInteger(), 2);
    // Two attachments were asked for but only one request reached the shell. ASSERT matters here
    // because the next line indexes the list.
    ASSERT_EQ(ui.ShellRequests().size(), 1u);
    const auto& aberto = ui.ShellRequests()[0];
    EXPECT_EQ(aberto.Operation, "open");
    std::filesystem::path caminho(aberto.File);
    EXPECT_EQ(caminho.filename(), "relatorio_final_parte.pdf");
    // The check is on the folder holding the opened copy: other users of the machine have no read,
    // write or search permission on it, and so cannot reach the file inside.
    EXPECT_EQ((std::filesystem::status(caminho.parent_path()).permissions() & std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    // The copy is read back in binary and compared whole, so a truncated or converted content
    // would show.
    std::ifstream lido(caminho, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(lido), {}), "%PDF-1.4 conteudo");
    // Attachments use a connection of their own with a password, so every message shown during the
    // test is searched for that password.
    for (const auto& m : ui.Messages()) EXPECT_EQ(m.Text.find(erp.Password()), std::string::npos) << m.Text;
}

// Returns field name and caption of each column in display order. Comparing the whole list
// therefore also catches a moved, missing or extra column.
std::vector<std::pair<std::string, std::string>> Colunas(TDBGrid* g) {
    std::vector<std::pair<std::string, std::string>> r;
    for (int i = 0; i < g->Columns()->Count(); ++i)
        r.emplace_back(g->Columns()->Items(i)->FieldName(), g->Columns()->Items(i)->Title()->Caption());
    return r;
}

// The payment history and the attachments list show their own columns, not the query's raw
// fields; the attachment's file cell opens the file.
TEST_F(EditorTitulo, TheHistoryAndAttachmentListsShowTheirColumnsAndTheFileCellOpensIt) {
    Titulo(1, "A-1", 100);
    erp.Insert("KODRU_FIN.PAGAMENTO_TITULO", {{"ID_PAGAMENTO_TITULO", 1}, {"SEQUENCIAL_TITULO_PAGAR", 1},
                                               {"DATA_PAGAMENTO", EncodeDate(2024, 3, 20)}, {"VALOR_PAGO", 40.0}});
    erp.Insert("KODRU_FIN.TITULO_PAGAR_ANEXOS", {{"ID_TITULO_PAGAR_ANEXOS", 1}, {"SEQUENCIAL_TITULO_PAGAR", 1},
                                                  {"DESCRICAO", "Boleto"}, {"NOME_ARQUIVO", "boleto.pdf"},
                                                  {"ARQUIVO", "%PDF-1.4"}});
    Altera(1, [&](TF_Titulo_Pagar_Detalhe& d) {
        using Lista = std::vector<std::pair<std::string, std::string>>;
        // Read before the history page is opened, so the columns have to be set up on the grid
        // itself and cannot depend on the query being active.
        EXPECT_EQ(Colunas(d.DBGridBaixa),
                  (Lista{{"SITUACAO", "Situação"}, {"DATA", "Data"}, {"TIPO_BAIXA", "Tipo Baixa"}, {"USUARIO", "Usuário"},
                         {"BANCO", "Banco"}, {"AGENCIA", "Agência"}, {"CONTA", "Conta"}, {"CONCILIADO", "Conciliado"},
                         {"DOCUMENTO", "Documento"}, {"ACRESCIMOS", "Acréscimos"}, {"DESCONTOS", "Descontos"},
                         {"VALOR_LIQUIDO", "Valor Líquido"}, {"VALOR_BRUTO", "Valor Bruto"},
                         {"DESCONTO_DIARIO", "Desconto Diário"}, {"CIFRA", "Moeda"}, {"VALOR_COTACAO", "Cotação"},
                         {"OBSERVACAO", "Observação"}, {"ORIGEM_LANCAMENTO", "Origem Lançamento"}}));
        // every column names a field the history has
        user::SelectPage(d.PageControl1, d.TabHistoricoPagamento);
        // Selecting the page is what opens the history query. If it were closed, looking up its
        // fields would not tell whether the columns are bound correctly, so the test stops here.
        ASSERT_TRUE(d.Q_Baixa->Active());
        for (auto& [campo, titulo] : Colunas(d.DBGridBaixa)) EXPECT_NE(d.Q_Baixa->FindField(campo), nullptr) << campo;
        EXPECT_EQ(Colunas(d.DBGridAnexos), (Lista{{"DESCRICAO", "Descrição"}, {"NOME_ARQUIVO", "Arquivo"}}));
        EXPECT_TRUE(d.DBGridAnexos->ReadOnly());
        user::SelectPage(d.PageControl1, d.TabAnexos);
        ASSERT_EQ(d.Q_TituloPagarAnexos->RecordCount(), 1);
        EXPECT_EQ(d.DBGridAnexos->Columns()->Items(1)->ButtonStyle(), cbsEllipsis);
        // Calls the grid's handler directly, in place of a click on the ellipsis button of the
        // file cell. One shell request for boleto.pdf must come out of it.
        d.DBGridAnexos->OnEditButtonClick(d.DBGridAnexos);
        user::Click(d.B_Sair);
    });
    ASSERT_EQ(ui.ShellRequests().size(), 1u);
    EXPECT_EQ(std::filesystem::path(ui.ShellRequests()[0].File).filename(), "boleto.pdf");
}

// The sales order and the exchange closing are named by their labels; the title's own purpose,
// which the modality form's same-holder choice edits, is read and saved with the title.
TEST_F(EditorTitulo, TheOrderAndExchangeFieldsAreCaptionedAndTheTitlesPurposeIsSaved) {
    Titulo(1, "A-1", 100, {{"FINALIDADE_DOC", "12"}});
    Altera(1, [&](TF_Titulo_Pagar_Detalhe& d) {
        const std::pair<const char*, TControl*> casos[] = {
            {"Ordem de Venda", d.DBEdit_OrdemVenda},
            {"Data Fechamento", d.DBDateEdit_FechamentoCambio},
            {"Valor Fechamento", d.DBEdit_FechamentoCambio},
        };
        // Looks up the label from the control, the reverse of a search by caption, so a field
        // without a label or with another field's label fails.
        for (auto [titulo, campo] : casos) EXPECT_EQ(vs::test::RotuloDe(d, campo), titulo);
        EXPECT_EQ(d.MainTable->FieldByName("FINALIDADE_DOC")->AsString(), "12");
        // Set in the record directly, without opening the modality form. What is tested is that
        // the title carries the field through its own load and save: "12" comes in and "1" must be
        // stored.
        d.MainTable->FieldByName("FINALIDADE_DOC")->SetAsString("1");
        user::Click(d.B_Grava);
    });
    EXPECT_EQ(Valor("SELECT FINALIDADE_DOC FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 1").AsString(), "1");
}

}  // namespace

namespace {

TEST_F(EditorTitulo, BillingByMovementNamesTheEmissionDateAndAContractTitleStartsNoNewOne) {
    erp.SetConfig({{"MOEDA_NACIONAL", 1}, {"CALCULO_FATURAMENTO", "METODO_C"}});
    // The origin T is what takes away the way to a new title: the button is hidden, and the menu
    // item is disabled and loses its shortcut as well, so the keyboard offers no detour.
    Titulo(1, "A-1", 100, {{"ORIGEM", "T"}});
    Altera(1, [&](TF_Titulo_Pagar_Detalhe& d) {
        EXPECT_EQ(d.LabelEmissao->Caption(), "Movimento");
        EXPECT_FALSE(d.B_Novo->Visible());
        EXPECT_FALSE(d.Novo1->Enabled());
        EXPECT_EQ(d.Novo1->ShortCut(), 0);  // Insert no longer reaches it
        // Whether closing asks depends on what the editor changed on its own while opening, so the
        // form itself is consulted. The answer is prepared only when the question is going to
        // appear.
        if (d.PerguntaAoFechar())
            ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        user::Click(d.B_Sair);
    });
    // The counterpart: under the other billing method the label goes back to "Emissão". A second
    // key is used because title 1 is still in the table.
    erp.SetConfig({{"MOEDA_NACIONAL", 1}, {"CALCULO_FATURAMENTO", "METODO_A"}});
    Titulo(2, "A-2", 100);
    Altera(2, [&](TF_Titulo_Pagar_Detalhe& d) {
        EXPECT_EQ(d.LabelEmissao->Caption(), "Emissão");
        if (d.PerguntaAoFechar())
            ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        user::Click(d.B_Sair);
    });
}

}  // namespace

namespace {

TEST_F(EditorTitulo, ATitleAddedToAnInvoiceAsksForItsDueDatesUnlessTheInvoiceProposedThem) {
    Titulo(1, "A-1", 100);
    struct Caso {
        const char* flag;
        const char* proposta;
        bool limpa;
    };
    // The dates are emptied only for a plain addition without a proposal. Flag "Adiciona" with ""
    // clears them, the same flag with "S" keeps the dates proposed by the invoice, and
    // "AdicionaImpostoRetido" keeps them even without a proposal.
    for (const Caso& c : {Caso{"Adiciona", "", true}, Caso{"Adiciona", "S", false}, Caso{"AdicionaImpostoRetido", "", false}}) {
        SCOPED_TRACE(std::string(c.flag) + " " + c.proposta);
        // A global hook through which the editor learns about the invoice it was opened from. The
        // lambda captures c by value and builds a fresh record on each call, so it does not depend
        // on the loop variable.
        vs::payables::NotaEntradaAtual = [c] {
            vs::payables::TNotaEntradaDoTitulo n;
            n.Flag = c.flag;
            n.InsereDataVencimentoTitulo = c.proposta;
            return std::optional(n);
        };
        Altera(1, [&](TF_Titulo_Pagar_Detalhe& d) {
            EXPECT_EQ(d.MainTable->FieldByName("DATA_VENCIMENTO_ORIGINAL")->IsNull(), c.limpa);
            EXPECT_EQ(d.MainTable->FieldByName("DATA_VENCIMENTO")->IsNull(), c.limpa);
            // The focus starts on the original due date in all three cases, whether the date was
            // cleared or not.
            EXPECT_EQ(d.ActiveControl(), d.DBDateEdit2);
            if (d.PerguntaAoFechar())
                ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
            user::Click(d.B_Sair);
        });
    }
    // The hook is global and outlives the test. Left in place, it would make the editor in later
    // tests of the same process behave as if opened from an invoice.
    vs::payables::NotaEntradaAtual = nullptr;
}

TEST_F(EditorTitulo, DataFixaGivesEveryInstallmentTheEditorsDueDate) {
    Titulo(1000, "77-1", 100);  // due 15/04/2024
    Altera(1000, [&](TF_Titulo_Pagar_Detalhe& d) {
        ui.ExpectModal<TF_GerarParcelasContasPagar>([&](TF_GerarParcelasContasPagar& g) {
            // The number of labels is fixed before the loop, since a loop over an empty list would
            // pass without checking any.
            ASSERT_EQ(g.RotulosContrato.size(), 4u);
            for (TControl* c : g.RotulosContrato) EXPECT_FALSE(c->Visible());  // a contract's, not shown here
            user::Select(g.AdrockRadioGroup1, 0);
            // Types a date of its own, then switches to the fixed day and back. Only one input
            // shows per option: the date for 0, the day for 1, and Edit2 for neither.
            user::Fill(g.cxDateEdit1, "01/06/2024");
            user::Select(g.AdrockRadioGroup1, 1);
            EXPECT_FALSE(g.cxDateEdit1->Visible());
            EXPECT_TRUE(g.edtDiaFixo->Visible());
            EXPECT_FALSE(g.Edit2->Visible());
            user::Select(g.AdrockRadioGroup1, 0);
            EXPECT_TRUE(g.cxDateEdit1->Visible());
            EXPECT_FALSE(g.edtDiaFixo->Visible());
            EXPECT_FALSE(g.Edit2->Visible());
            // Choosing the fixed date again reloads the editor's due date, so the 01/06/2024 typed
            // earlier is gone. The installments are generated from this value.
            EXPECT_EQ(g.cxDateEdit1->Text(), "15/04/2024");
            user::Fill(g.Edit1, "2");
            ui.ExpectMessage("Confirma a criação das parcelas?").Answer(mrYes);
            ui.ExpectMessage("Parcelas geradas com sucesso !");
            user::Click(g.B_OK);
            user::Click(g.B_Sair);
        });
        d.b_parcelaClick(nullptr);
        user::Click(d.B_Sair);
    });
    auto novos = erp.Rows("SELECT TO_CHAR(DATA_VENCIMENTO,'DD/MM/YYYY') FROM KODRU_FIN.TITULO_PAGAR"
                          " WHERE SEQUENCIAL_TITULO_PAGAR <> 1000");
    ASSERT_EQ(novos.size(), 2u);
    // Both installments carry the same date; with this option nothing is added from one to the
    // next.
    for (const auto& r : novos) EXPECT_EQ(r[0].AsString(), "15/04/2024");
}

}  // namespace
