// The payment-modality form driven from the payable-title editor: the bank tab and page of a
// modality (as tables of cases), clearing channels of new rows, boleto bar codes split into
// the record by the bank's layout (left by Tab or by Enter), collection codes in four blocks,
// Pix keys, the serial reader over a pseudo-terminal, and the save with its checks in one
// transaction (the return mode included).
#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include <pty.h>
#include <unistd.h>

#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "src/banking/U_Banco.h"
#include "src/core/C_PesquisaGlobal.h"
#include "src/core/U_KODRU.h"
#include "src/payables/ModalidadeCodigos.h"
#include "tests/src/payables/PayablesFixture.h"

using namespace vs::ui;
using namespace vs::payables;

namespace {

// Bar code used by the boleto and reader tests, 44 characters long. By the layout that SetUp
// stores it splits into bank 341 (1-3), currency 9 (4), due factor 9870 (6-9), amount 0000012345
// (10-19) and free field (20-44). Position 5 is the check digit over the other 43, here 1, so
// changing a digit means recomputing it and the values expected in
// BarCodeLeftByTabIsStoredAsByEnter.
const char* kBoleto = "34191987000000123450000000000001234567890123";

// Drives the two lookup functions directly, with no form and no database. AbaDoBanco picks the tab
// from bank and layout, then PaginaDaModalidade picks the page rule inside it, and either may
// answer nullptr. A bank with no tab, a tab with no page and a full match are therefore three
// separate outcomes here.
TEST(RegrasModalidade, TabAndPagePerBankAndModality) {
    struct Caso {
        int banco;
        const char* leiaute;
        const char* modalidade;
        const char* aba;     // nullptr: no tab
        int pagina;          // -1: none
        bool f, d;
    };
    // Short names for the numeric values of the rule's Pagina enumeration, which is cast to int
    // for the comparison below. Reordering or inserting enumerators shifts these numbers and
    // breaks the table even when the rules are unchanged.
    const int C = 0, B = 1, T = 2, V = 3, K = 4, X = 5;
    // The layout matters for bank 237: "CNAB 240" leads to TabBradescoCNAB240 and "CNAB 400" to
    // TabBradesco. The other rows pass an empty layout and still find their tab. Modality codes
    // are compared as text, so bank 41 has a page for "45" but none for "1" or for an empty code.
    const Caso casos[] = {
        {237, "CNAB 240", "01", "TabBradescoCNAB240", C, true, true},
        {237, "CNAB 400", "31", "TabBradesco", B, true, true},
        {237, "CNAB 240", "11", "TabBradescoCNAB240", K, true, true},
        {237, "CNAB 240", "45", "TabBradescoCNAB240", X, true, true},
        {341, "", "25", "TabItau", V, true, false},
        {341, "", "45", "TabItau", X, true, true},
        {33, "", "35", "TabSantander", C, true, true},
        {1, "", "11", "TabBrasil", B, true, false},
        {1, "", "16", "TabBrasil", T, false, false},
        {41, "", "45", "tabBanrisul", C, true, true},
        {41, "", "1", "tabBanrisul", -1, false, false},  // "1" is not "01"
        {41, "", "", "tabBanrisul", -1, false, false},
        {422, "", "COB", "tabSafra", B, true, true},
        {637, "", "27", "tabSofisa", T, false, false},
        {748, "", "11", "TabSicredi", K, true, true},
        {745, "", "073", "TabCitibank", C, true, true},
        {999, "", "01", nullptr, -1, false, false},
    };
    for (const auto& c : casos) {
        const TAbaBanco* a = AbaDoBanco(c.banco, c.leiaute);
        // A null expected tab means that the bank is unknown to the table (999). The page lookup
        // is skipped, as there is no tab for it to belong to.
        if (!c.aba) {
            EXPECT_EQ(a, nullptr);
            continue;
        }
        // ASSERT and not EXPECT, because the next line dereferences the pointer. A failure here
        // ends the whole test, so the later rows are not tried.
        ASSERT_NE(a, nullptr) << c.banco;
        EXPECT_STREQ(a->Aba, c.aba);
        const TRegraPagina* r = PaginaDaModalidade(c.banco, c.leiaute, c.modalidade);
        // The tab exists but the modality has no page in it. This is a legal result that callers
        // must handle, for example bank 41 with an empty modality in a new row.
        if (c.pagina < 0) {
            EXPECT_EQ(r, nullptr) << c.banco << " " << c.modalidade;
            continue;
        }
        ASSERT_NE(r, nullptr) << c.banco << " " << c.modalidade;
        EXPECT_EQ(static_cast<int>(r->Pagina), c.pagina) << c.banco << " " << c.modalidade;
        EXPECT_EQ(r->F, c.f) << c.banco << " " << c.modalidade;
        EXPECT_EQ(r->D, c.d) << c.banco << " " << c.modalidade;
    }
}

// Checks which edit receives a scanned bar code. The answer depends on bank, layout and modality
// together: bank 237 with modality "11" gives ed_Codigo_Barra under "CNAB 400" but
// edtCodBarraBradescoCtaTriComCodigoBarra under "CNAB 240".
TEST(RegrasModalidade, ScansGoToTheBanksEdit) {
    struct Caso {
        int banco;
        const char* leiaute;
        const char* modalidade;
        const char* edit;
    };
    // Bills ("11") and boletos ("30", "31") of one bank can go to different edits, as the two rows
    // for bank 33 show. Bank 104 answers an empty name, which the reader test below relies on to
    // get its message instead of a filled edit.
    const Caso casos[] = {
        {33, "", "11", "edtCodBarraSantanderCtaTriComCodigoBarra"},
        {33, "", "31", "edtCodBarSantander"},
        {237, "CNAB 400", "11", "ed_Codigo_Barra"},
        {237, "CNAB 240", "11", "edtCodBarraBradescoCtaTriComCodigoBarra"},
        {237, "CNAB 240", "30", "edtCodBarBradesco"},
        {422, "", "CAB", "edtSafraCodBarraTT"},
        {756, "", "11", "EdtCodBarraSicoobCtaTriComCodigoBarra"},
        {1, "", "11", "edtCodBarBB"},
        {104, "", "31", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(EditLeitor(c.banco, c.leiaute, c.modalidade), c.edit) << c.banco << " " << c.modalidade;
}

// Fixture that runs the modality form the way the program does: title list, title editor, then the
// modality form, each modal over the one before. SetUp stores the least that the form looks up
// (banks, one bar-code layout, the modality names of bank 41, one title), and several tests assert
// exact row counts against it. Adding a row here can therefore break a search test further down.
class FormaModalidade : public vs::test::PayablesTest {
protected:
    // The base set-up runs first, since the inserts below need the database that it prepares.
    void SetUp() override {
        PayablesTest::SetUp();
        // Registration has to come before the title editor is opened, because the editor reaches
        // the modality form through it.
        RegistraModalidadeTituloPagar();
        // The search form is a global that the modality form uses for its F3 and button lookups.
        // The tests meet it through ExpectModal, so it has to exist before the first lookup.
        F_PesquisaGlobal = Create<TF_PesquisaGlobal>(Application);
        // These four banks have both a payment layout and a remittance name, which is what makes
        // the form accept them as paying banks. SearchesFillTheRecord counts exactly these four.
        for (auto [b, nome, leiaute] : {std::tuple{41, "Banrisul", "CNAB 240"}, {341, "Itaú", "CNAB 240"}, {237, "Bradesco", "CNAB 240"},
                                        {33, "Santander", "CNAB 240"}})
            erp.Insert("KODRU_FIN.BANCO", {{"CODIGO_BANCO", b}, {"NOME", nome}, {"LEIAUTE_PAGFOR", leiaute},
                                           {"REMESSA_PAGAMENTO_ELETRONICO", "remessa"}});
        // Without a remittance name, bank 1 is refused when typed as the paying bank, though it
        // does have a tab. Tests that need its tab write the bank into the record and call
        // MostraTabBanco themselves.
        erp.Insert("KODRU_FIN.BANCO", {{"CODIGO_BANCO", 1}, {"NOME", "Banco do Brasil"}});  // pays nothing electronically
        // Type 7 is flagged as the default for bank 341. Naming that bank as the boleto's bank is
        // then enough to fill ID_TIPO_CODBAR, with no search for the type.
        erp.Insert("KODRU_FIN.TIPO_CODBAR", {{"ID_TIPO_CODBAR", 7}, {"CODIGO_BANCO", 341}, {"DESCRICAO", "Padrão Itaú"},
                                              {"CODIGO_BARRA_PADRAO", 1}});
        int seq = 1;
        // Inserts one slice of the bar code for type 7: its order, the record column it feeds, and
        // its position (counted from 1) and length. The counter is captured by reference so that
        // each call takes the next key.
        auto campo = [&](int tipo, int ordem, const char* nome, const char* desc, int pos, int tam) {
            erp.Insert("KODRU_FIN.CONFIG_BOLETO", {{"SEQUENCIAL_CONFIG_BOLETO", seq++}, {"ID_TIPO_CODBAR", 7}, {"CODIGO_BANCO", 341},
                                                    {"ORDEM", ordem}, {"DESCRICAO", desc}, {"NOME_CAMPO", nome},
                                                    {"POSICAO", pos}, {"TAMANHO", tam}, {"TIPO", tipo}});
        };
        // The slices cover the 44 positions except position 5, the check digit, which feeds no
        // column. For instance the amount takes 10 characters from position 10, that is positions
        // 10 to 19.
        campo(0, 1, "CODIGO_BANCO", "Banco", 1, 3);
        campo(0, 2, "MOEDA", "Moeda", 4, 1);
        campo(0, 3, "FATOR_VENCIMENTO", "Fator", 6, 4);
        campo(0, 4, "VALOR_DOCUMENTO", "Valor", 10, 10);
        // The free field is stored as two slices with the same column name, 20-29 and 30-44. The
        // record joins them into 25 characters, and the layout grid shows them as one row, hence
        // five rows for six slices.
        campo(0, 5, "CAMPO_LIVRE", "Livre", 20, 10);
        campo(0, 6, "CAMPO_LIVRE", "Livre", 30, 15);
        // Eight modality names for bank 41 feed its lookup list, and a test asserts that count.
        // Code "43" is left out of them, yet the channel test uses it, so the clearing channel
        // does not depend on this list.
        for (auto [c, d] : {std::pair{"01", "Crédito em Conta Corrente"}, {"03", "DOC"}, {"05", "Poupança"}, {"10", "OP"},
                            {"11", "Contas e Tributos"}, {"41", "TED"}, {"45", "Transferências via PIX"}, {"31", "Outros bancos"}})
            erp.Insert("KODRU_FIN.V_DESCRICAO_MODALIDADE_PAGTO", {{"CODIGO_BANCO", 41}, {"MODALIDADE_PAGAMENTO", c},
                                                                  {"DESCRICAO_MODALIDADE", d}});
        // The one title that NovaModalidade opens. Tests that update TITULO_PAGAR address it by
        // sequence number 1.
        Titulo(1, "A-1", 500);
    }
    // The base tears down first, and only then is the global search pointer cleared, so that it
    // does not keep pointing at a form of the finished test.
    void TearDown() override {
        PayablesTest::TearDown();
        F_PesquisaGlobal = nullptr;
    }
    // Opens title 1, adds a modality and hands the modality form to `acao`.
    void NovaModalidade(std::function<void(TF_Titulo_Pagar_Detalhe_Modalidade&)> acao) {
        // The title list is the entry point; the alter button at the end of this method opens the
        // editor from it.
        auto* l = Lista(1);
        // Modal handlers are queued before the click that opens the form, because that click does
        // not return until the form closes. The nesting follows the screens: the editor's handler
        // queues the modality form's handler, and that one runs the test's own steps.
        ui.ExpectModal<TF_Titulo_Pagar_Detalhe>([&](TF_Titulo_Pagar_Detalhe& d) {
            user::SelectPage(d.PageControl1, d.TabModalidade);
            ui.ExpectModal<TF_Titulo_Pagar_Detalhe_Modalidade>([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
                acao(m);
                // The test's steps may already have closed the form, for instance through a save.
                // Clicking the exit button again would then act on a closed form.
                if (m.ModalResult() != mrNone) return;
                // A row still being inserted or edited makes the form ask whether to save. The
                // answer is no, so a test that does not save explicitly leaves no modality behind,
                // and the question is queued just when the dataset state calls for it.
                if (m.MainTable->State() != dsBrowse) ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
                user::Click(m.B_Sair);
            });
            user::Click(d.SpeedButton1);
            // The title editor has its own question on closing. It is asked first whether that
            // question is due, since an expectation for a message that does not come would be as
            // wrong as a message nobody expects.
            if (d.PerguntaAoFechar())
                ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
            user::Click(d.B_Sair);
        });
        // The handler is called directly with no sender. It returns after both modal forms have
        // closed, so the list can be freed on the next line.
        l->B_AlteraClick(nullptr);
        l->Free();
    }
    // Types the paying bank as a user would. The lookup, the tab and the layout are settled when
    // DBEdit2 loses focus, so moving to DBEdit_Valor is what triggers them; filling the edit alone
    // would change nothing on screen.
    void Banco(TF_Titulo_Pagar_Detalhe_Modalidade& m, const std::string& banco) {
        user::Fill(m.DBEdit2, banco);
        user::Focus(m.DBEdit_Valor);
    }
    // Sets the modality on the record and refreshes the pages, without going through the bank's
    // own list. Defaults that belong to picking a list item are therefore not covered by this
    // route; tests that want those use user::Select on the list.
    void Modalidade(TF_Titulo_Pagar_Detalhe_Modalidade& m, const std::string& codigo) {
        m.MainTable->FieldByName("MODALIDADE_PAGAMENTO")->SetAsString(codigo);
        m.AtualizaCamposModalidade();
    }
    // Reads a record column as text, which lets the tests compare codes with their leading zeros,
    // such as "018", and an empty column with "".
    std::string S(TF_Titulo_Pagar_Detalhe_Modalidade& m, const char* c) { return m.MainTable->FieldByName(c)->AsString(); }
};

// The same edit is left twice, first with an accepted bank and then with a refused one. The second
// step also proves that the tab opened by the first one does not stay visible.
TEST_F(FormaModalidade, PayingBankChoosesTheTab) {
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        // The editor's button has already put the dataset into insert state, so the test writes to
        // a new row without calling Insert.
        EXPECT_EQ(m.MainTable->State(), dsInsert);
        Banco(m, "237");
        // The layout read from the bank's row decides between the two tabs of bank 237, so it must
        // be known before the tab is shown.
        EXPECT_EQ(m.leiaute_pagfor, "CNAB 240");
        EXPECT_TRUE(m.Controle<TTabSheet>("TabBradescoCNAB240")->TabVisible());
        EXPECT_FALSE(m.Controle<TTabSheet>("TabBradesco")->TabVisible());
        EXPECT_EQ(S(m, "BANCO_MODALIDADE"), "Bradesco");
        // a bank that pays nothing electronically is refused and hides every tab
        ui.ExpectMessage("Banco não Localizado! Por favor, verifique!");
        // Leaving the edit is refused: the message comes up, focus goes back to DBEdit2 and the
        // bank tabs are all hidden, so no page of a bank that cannot pay stays open for input.
        user::Fill(m.DBEdit2, "1");
        user::Focus(m.DBEdit_Valor);
        EXPECT_TRUE(m.DBEdit2->Focused());
        for (const auto& a : AbasBanco()) EXPECT_FALSE(m.Controle<TTabSheet>(a.Aba)->TabVisible()) << a.Aba;
    });
}

// The supplier's bank can be searched from the keyboard and from the button beside it. Both open
// the same search form, and the chosen row fills the code and the name together.
TEST_F(FormaModalidade, TheCreditsBankIsSearchedByNameAndNamedOnTheSheet) {
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        Banco(m, "341");
        Modalidade(m, "01");
        // The credit sheet's bank edit has the prefix dbe; the boleto sheet of the same tab has a
        // separate one with the prefix dbt. Both write CODIGO_BANCO_FORNECEDOR, but their rules on
        // leaving differ, so the two names must not be swapped.
        auto* banco = m.Controle<TDBEdit>("dbeCodBancoFornItau");
        ui.ExpectModal<TF_PesquisaGlobal>([&](TF_PesquisaGlobal& p) {
            user::Fill(p.Word_Search, "Brad");
            user::Click(p.B_Pesquisa);
            // The row count is asserted before OK because OK takes the current row. With more than
            // one match the test would depend on the sort order.
            ASSERT_EQ(p.Query->RecordCount(), 1);
            user::Click(p.B_OK);
        });
        // Key 114 is F3, the lookup key of these edits. The handler above has to be queued
        // already, as the search opens inside this call.
        user::Key(banco, 114);
        EXPECT_EQ(S(m, "CODIGO_BANCO_FORNECEDOR"), "237");
        EXPECT_EQ(S(m, "BANCO_CREDITO"), "Bradesco");
        // A cancelled search keeps the bank.
        ui.ExpectModal<TF_PesquisaGlobal>([&](TF_PesquisaGlobal& p) { user::Click(p.B_Cancela); });
        user::Click(m.Controle<TSpeedButton>("psqBancoItau1"));
        EXPECT_EQ(S(m, "BANCO_CREDITO"), "Bradesco");
    });
}

// Runs the modalities of bank 41 through the channel rule for new rows, then picks one from the
// real list to see the fields that go with it.
TEST_F(FormaModalidade, NewBanrisulRowsTakeTheirClearingChannel) {
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        Banco(m, "41");
        ASSERT_TRUE(m.Q_ModalidadePagFor->Active());
        EXPECT_EQ(m.Q_ModalidadePagFor->RecordCount(), 8);
        struct Caso {
            const char* modalidade;
            const char* canal;
        };
        // The order of the cases carries meaning: "01" comes last, right after "45" has set "009",
        // so its empty result shows that the old channel is cleared and not just left unset. The
        // same row is reused throughout, which also proves that a channel proposed earlier gives
        // way to the next one.
        for (const Caso& c : {Caso{"03", "700"}, {"05", "700"}, {"10", "018"}, {"41", "018"}, {"43", "018"}, {"45", "009"}, {"01", ""}}) {
            Modalidade(m, c.modalidade);
            EXPECT_EQ(S(m, "CODIGO_COMPENSACAO"), c.canal) << c.modalidade;
        }
        // Picking by description goes through the lookup list, so the code, the description and
        // the purpose "20" are all written by the form, and the matching credit sheet opens.
        user::Select(m.Controle<TDBLookupComboBox>("cmbBanrisulModalidade"), "TED");
        EXPECT_EQ(S(m, "MODALIDADE_PAGAMENTO"), "41");
        EXPECT_EQ(S(m, "DESCRICAO_MODALIDADE"), "TED");
        EXPECT_EQ(S(m, "FINALIDADE_DOC"), "20");
        EXPECT_TRUE(m.Controle<TTabSheet>("tabBanrisulContaCorrente")->TabVisible());
    });
}

// Reads the same boleto twice in fresh forms, once through the Enter key and once through the exit
// handler. Both passes share the same assertions, so a difference between the two routes shows up
// at once.
TEST_F(FormaModalidade, BarCodeLeftByTabIsStoredAsByEnter) {
    for (bool enter : {false, true}) {
        NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
            Banco(m, "341");
            Modalidade(m, "31");
            EXPECT_TRUE(m.Controle<TTabSheet>("TabDupBancariaItau")->TabVisible());
            auto* banco = m.Controle<TDBEdit>("dbtCodBancoFornItau");
            // The bank of the boleto is not the paying bank, although both are 341 here. It has to
            // come first, because the layout that splits the bar code is looked up from it.
            user::Fill(banco, "341");
            // Leaving the bank edit finds the default bar-code type, names it in the label and
            // opens the layout grid. Without that step there would be no slices to split the code
            // by.
            user::Focus(m.Controle<TEdit>("edtCodBarItau"));
            EXPECT_EQ(S(m, "ID_TIPO_CODBAR"), "7");  // the bank's default type
            EXPECT_EQ(m.Controle<TLabel>("lblTipoCodBarItau")->Caption(), "Padrão Itaú");
            ASSERT_TRUE(m.Q_Grid->Active());
            // Six slices are stored and five rows shown, since the two pieces of CAMPO_LIVRE share
            // one row.
            EXPECT_EQ(m.Q_Grid->RecordCount(), 5);
            auto* cb = m.Controle<TEdit>("edtCodBarItau");
            user::Fill(cb, kBoleto);
            // Key 13 is Enter. The other branch calls the exit handler with the tab entry of bank
            // 341, which tells it which controls to work on.
            if (enter) user::Key(cb, 13);
            else m.CodBarExit(*AbaDoBanco(341, ""));
            EXPECT_EQ(S(m, "CODIGO_BANCO"), "341");
            EXPECT_EQ(S(m, "MOEDA"), "9");
            EXPECT_EQ(S(m, "FATOR_VENCIMENTO"), "9870");
            // The slice is 0000012345 with two implied decimals, so it must reach the record as
            // 123.45 and not as 12345.
            EXPECT_DOUBLE_EQ(m.MainTable->FieldByName("VALOR_DOCUMENTO")->AsFloat(), 123.45);
            // The pieces are joined in layout order: 0000000000 from positions 20-29, then
            // 001234567890123 from 30-44. Leading zeros are kept because the column is text.
            EXPECT_EQ(S(m, "CAMPO_LIVRE"), "0000000000001234567890123");
        });
    }
}

// Here an unknown bank is reported but not refused. The message comes up and the typed code stays
// in the record, unlike the paying bank's edit, which holds the focus.
TEST_F(FormaModalidade, BradescoCnab240SaysWhenTheBoletosBankIsUnknown) {
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        Banco(m, "237");
        Modalidade(m, "31");
        auto* banco = m.Controle<TDBEdit>("dbtCodBancoFornBradesco");
        user::Fill(banco, "341");
        user::Focus(m.Controle<TEdit>("edtCodBarBradesco"));
        EXPECT_EQ(m.Controle<TLabel>("lblBancoFornBradesco")->Caption(), "Itaú");
        user::Fill(banco, "999");
        // Expectations are queued before the focus moves, since the message is shown from within
        // the exit handler. Bank 999 is in no row that SetUp stores.
        ui.ExpectMessage("Banco não encontrado. Verifique!").Type(mtError);
        user::Focus(m.Controle<TEdit>("edtCodBarBradesco"));
        EXPECT_EQ(S(m, "CODIGO_BANCO_FORNECEDOR"), "999");  // the handler goes on
    });
}

// Two kinds of bad input, each with its own message and an EAbort that stops the handler before
// anything is copied into the record.
TEST_F(FormaModalidade, WrongBarCodesAreRefusedWithTheFormsMessage) {
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        Banco(m, "341");
        Modalidade(m, "31");
        auto* cb = m.Controle<TEdit>("edtCodBarItau");
        std::string letra = kBoleto;
        // Index 12 is the 13th character, inside the amount. The length is still 44, so the code
        // passes the count and fails on the check digit.
        letra[12] = 'x';
        user::Fill(cb, letra);
        ui.ExpectMessage("Atenção! Código de Barra Incorreto!\rDígito verificador do Código de Barras não confere!").Type(mtError);
        EXPECT_THROW(m.CodBarExit(*AbaDoBanco(341, "")), EAbort);
        // One extra digit makes 45 characters. The count is reported with its own message and not
        // as a wrong check digit.
        user::Fill(cb, std::string(kBoleto) + "1");
        ui.ExpectMessage("Atenção! Quantidade de dígitos do Código de Barra Incorreta!");
        EXPECT_THROW(m.CodBarExit(*AbaDoBanco(341, "")), EAbort);
        // The bank column is still empty after both refusals, so a rejected code leaves no partly
        // split boleto behind.
        EXPECT_EQ(S(m, "CODIGO_BANCO"), "");
    });
}

// Follows the layout grid both ways: record to grid through CarregaCamposBoleto, grid to record
// through SetaValorCampoBoleto, and finally through the visible grid on the page.
TEST_F(FormaModalidade, LayoutGridKeepsAnyCharacterOfTheRecord) {
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        Banco(m, "341");
        Modalidade(m, "31");
        // Bank and type are written straight into the record, so the exit handlers do not run and
        // the grid has to be loaded by an explicit call below.
        m.MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")->SetAsInteger(341);
        m.MainTable->FieldByName("ID_TIPO_CODBAR")->SetAsInteger(7);
        // The value contains quotes and a concatenation operator. It must come out of the grid
        // character for character, which holds only if it is carried as data and not as part of a
        // statement.
        m.MainTable->FieldByName("CAMPO_LIVRE")->SetAsString("D'AVILA' || 'X");
        m.MainTable->FieldByName("VALOR_DOCUMENTO")->SetAsFloat(10.5);
        m.CarregaCamposBoleto();
        ASSERT_TRUE(m.Q_Grid->Active());
        bool viu = false;
        for (m.Q_Grid->First(); !m.Q_Grid->Eof(); m.Q_Grid->Next()) {
            std::string n = m.Q_Grid->FieldByName("NOME_CAMPO")->AsString();
            // The flag is needed because a missing CAMPO_LIVRE row would otherwise go unnoticed:
            // the loop would end without having compared anything.
            if (n == "CAMPO_LIVRE") viu = m.Q_Grid->FieldByName("VALOR_CAMPO")->AsString() == "D'AVILA' || 'X";
            if (n == "VALOR_DOCUMENTO") {
                EXPECT_EQ(m.Q_Grid->FieldByName("VALOR_CAMPO")->AsString(), "10,5");  // the system's decimal separator
            }
            if (n == "MOEDA") {
                // An unset column is shown as one blank, not as an empty string. Code that tests a
                // grid value for emptiness has to allow for that.
                EXPECT_EQ(m.Q_Grid->FieldByName("VALOR_CAMPO")->AsString(), " ");
            }
        }
        EXPECT_TRUE(viu);
        // the grid's values go back into the record
        m.Q_Grid->First();
        m.Q_Grid->Edit();
        // Edits whichever row comes first and then reads its column name, so the check does not
        // depend on the grid's order. The call with true copies the grid's values back to the
        // columns they name.
        m.Q_Grid->FieldByName("VALOR_CAMPO")->SetAsString("104");
        m.Q_Grid->Post();
        std::string primeiro = m.Q_Grid->FieldByName("NOME_CAMPO")->AsString();
        m.SetaValorCampoBoleto(true);
        EXPECT_EQ(S(m, primeiro.c_str()), "104");
        // The rows stand for the slices of the layout, so the grid refuses to append one of its
        // own.
        EXPECT_THROW(m.Q_Grid->Append(), EAbort);
        // typed into the page's grid, a value reaches the record when the edit is left
        auto* grade = m.Controle<TDBCtrlGrid>("DBCtrlGrid_TabItau");
        ASSERT_EQ(grade->RecordCount(), 5);
        // Works on row 1, the second row, so that this check does not meet the value written to
        // the first row above.
        user::ClickRow(grade, 1);
        std::string segundo = m.Q_Grid->FieldByName("NOME_CAMPO")->AsString();
        user::Fill(m.Controle<TDBEdit>("dbeCampoBoletoItau"), "77");
        // Typing changes the grid's row; leaving the edit is what carries the value on to the
        // record.
        user::Focus(m.DBEdit_Valor);
        EXPECT_EQ(S(m, segundo.c_str()), "77");
    });
}

// Collection codes come in two forms that must agree: 44 digits read from the bar, or four typed
// blocks of 11 digits plus a check digit, 48 in all. The test converts in both directions and
// watches what happens to VALOR.
TEST_F(FormaModalidade, CollectionCodesFillBlocksAndOnlyMoneyReachesTheValue) {
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        Banco(m, "41");
        Modalidade(m, "11");
        EXPECT_TRUE(m.Controle<TTabSheet>("tabBanrisulContasTributosComCodigoBarras")->TabVisible());
        // The entry is taken by position, so the assertion below guards against a reordered table.
        // The control names used later (Seletor, CodBar, Blocos) all come from this entry.
        const TAbaArrecadacao& a = AbasArrecadacao()[1];
        ASSERT_EQ(a.Banco, 41);
        // A value that does not occur in the code itself, so that an overwritten amount can be
        // told from a kept one.
        m.MainTable->FieldByName("VALOR")->SetAsFloat(77);
        // identifier 7: a reference quantity, the amount stays
        m.MainTable->FieldByName("CODIGO_BARRA_BOLETO")->SetAsString("82700000001234501232024042000000000000418916");
        // The third digit is 7, so digits 5-15 (00000012345) are not taken as money. The code is
        // cut into four runs of 11 digits and each gets its own check digit. The last run is
        // 00000418916: doubling every other digit from the right and adding the digits gives 27,
        // so 3 completes it to 30 and the block is 000004189163.
        m.ArrecadacaoExit(a);
        EXPECT_DOUBLE_EQ(m.MainTable->FieldByName("VALOR")->AsFloat(), 77);
        EXPECT_EQ(S(m, "LINHA_DIGITAVEL_BLOCO4"), "000004189163");
        EXPECT_EQ(S(m, "LINHA_DIGITAVEL_BOLETO"), "827000000014234501232024404200000002000004189163");
        // Digits 20 to 27 of the code read 20240420, which becomes the due date.
        EXPECT_DOUBLE_EQ(m.MainTable->FieldByName("DATA_VENCIMENTO_BOLETO")->AsFloat(), EncodeDate(2024, 4, 20));
        // identifier 8, general digit 0: money
        m.MainTable->FieldByName("CODIGO_BARRA_BOLETO")->SetAsString("82800000001234501232024042000000000000000000");
        m.ArrecadacaoExit(a);
        EXPECT_DOUBLE_EQ(m.MainTable->FieldByName("VALOR")->AsFloat(), 123.45);
        // typed as four blocks
        user::Select(m.Controle<TRadioGroup>(a.Seletor), 1);
        EXPECT_TRUE(m.Controle<TDBEdit>(a.CodBar)->ReadOnly());
        // Cleared so that the code found after the last block can only have been built from the
        // four blocks.
        m.MainTable->FieldByName("CODIGO_BARRA_BOLETO")->Clear();
        const char* blocos[] = {"826900000017", "234501232024", "404200000002", "000000000000"};
        for (int i = 0; i < 4; ++i) m.MainTable->FieldByName(("LINHA_DIGITAVEL_BLOCO" + std::to_string(i + 1)).c_str())->SetAsString(blocos[i]);
        // Leaving the last block joins the four without their check digits: 82690000001,
        // 23450123202, 40420000000 and 00000000000 make the 44-digit code.
        m.BlocoExit(a, m.Controle<TDBEdit>(a.Blocos[3]));
        EXPECT_EQ(S(m, "CODIGO_BARRA_BOLETO"), "82690000001234501232024042000000000000000000");
        // The digits of 23450123202 call for check digit 4, so a final 5 is wrong. The handler
        // reports it and aborts for that block alone, while the other blocks are still correct.
        m.MainTable->FieldByName("LINHA_DIGITAVEL_BLOCO2")->SetAsString("234501232025");
        ui.ExpectMessage("Atenção! Dígito Verificardo não confere!");
        EXPECT_THROW(m.BlocoExit(a, m.Controle<TDBEdit>(a.Blocos[1])), EAbort);
    });
}

// Walks through three kinds of key in one form. The kind decides the length, the check on leaving
// and the typing rule, and changing it empties the key for this bank.
TEST_F(FormaModalidade, PixKeysKeepTheirCase) {
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        Banco(m, "341");
        Modalidade(m, "45");
        EXPECT_TRUE(m.Controle<TTabSheet>("tbPIX")->TabVisible());
        EXPECT_FALSE(m.Controle<TTabSheet>("TabDupBancariaItau")->TabVisible());
        auto* memo = m.Controle<TDBMemo>("memoChave");
        // Item 1 stores kind "02" and allows 77 characters. The selector must be set before the
        // key is typed, since changing it afterwards would clear the memo.
        user::Select(m.Controle<TDBRadioGroup>("cxTipoChave"), 1);
        EXPECT_EQ(memo->MaxLength(), 77);
        user::Fill(memo, "Compras@Velmorra.com.BR");
        EXPECT_EQ(S(m, "TIPO_CHAVE"), "02");
        m.ChavePixExit({341, "cxTipoChave", "memoChave", true});
        // Mixed case comes back unchanged: the form does not convert keys to capitals.
        EXPECT_EQ(S(m, "CHAVE_PIX"), "Compras@Velmorra.com.BR");
        user::Select(m.Controle<TDBRadioGroup>("cxTipoChave"), 2);
        EXPECT_EQ(memo->Text(), "");  // changing the kind empties the Itaú key
        // Twelve digits fit neither the 11 nor the 14 that this kind accepts, so the exit handler
        // reports the length and aborts.
        user::Fill(memo, "123456789012");
        ui.ExpectMessage("Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar.").Type(mtError);
        EXPECT_THROW(m.ChavePixExit({341, "cxTipoChave", "memoChave", true}), EAbort);
        // The refused key is emptied by hand before the kind changes, so the next check starts
        // from an empty memo.
        memo->SetText("");
        user::Select(m.Controle<TDBRadioGroup>("cxTipoChave"), 0);
        // For this kind the letter is dropped and +55 is put in front of the digits, so typing 6,
        // a, 7 leaves +5567.
        user::Type(memo, "6a7");
        EXPECT_EQ(memo->Text(), "+5567");
    });
}

// Tries a save that must be refused and then, in the same form, one that must pass. Both are run
// with the return mode off and on, since the save has to follow the same rules in either mode.
TEST_F(FormaModalidade, SaveChecksBanrisulPixInItsOwnTransaction) {
    for (int devolucao : {0, 1}) {
        NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
            // The mode is switched after the form has opened, so the save is expected to read it
            // at that moment.
            F_Titulo_Pagar->utiliza_devolucao = devolucao;
            Banco(m, "41");
            Modalidade(m, "41");
            m.rgpBanrisulCamaraCompensacao->SetEnabled(true);
            // Channel "009" belongs to Pix modality "45", as the channel test above shows, while
            // the row pays by "41". That contradiction is what the save must refuse.
            m.MainTable->FieldByName("CODIGO_COMPENSACAO")->SetAsString("009");
            ui.ExpectMessage("Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\"")
                .Caption(".:: Opção Não Disponível ::.");
            EXPECT_THROW(m.B_GravaClick(m.B_Grava), EAbort);
            // The refusal has to leave the table empty, so the check must come before the insert
            // or the insert must be undone with it.
            EXPECT_EQ(Valor("SELECT COUNT(*) FROM KODRU_FIN.TITULO_PAGAR_MODALIDADE").AsInteger(), 0);
            // The channel that goes with modality "41", followed by the supplier's account and the
            // favoured party's data, so that the second attempt has nothing left to be refused
            // for.
            m.MainTable->FieldByName("CODIGO_COMPENSACAO")->SetAsString("018");
            m.MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")->SetAsInteger(41);
            m.MainTable->FieldByName("CODIGO_AGENCIA_FORNECEDOR")->SetAsString("1234");
            m.MainTable->FieldByName("CONTA_CORRENTE_FORNECEDOR")->SetAsString("55667");
            m.MainTable->FieldByName("DIGITO_CONTA_FORNECEDOR")->SetAsString("1");
            m.MainTable->FieldByName("CNPJ_CPF_FAVORECIDO")->SetAsString("11222333000181");
            m.MainTable->FieldByName("TIPO_PESSOA_FAVORECIDO")->SetAsString("J");
            m.MainTable->FieldByName("RAZAO_SOCIAL_FAVORECIDO")->SetAsString("BOI GORDO LTDA");
            // A refusal here is turned into a test failure with a readable word. Otherwise EAbort
            // would leave the handler and unwind through the two modal forms.
            try {
                m.B_GravaClick(m.B_Grava);
            } catch (EAbort&) {
                ADD_FAILURE() << "refused";
            }
            // The save opens its own transaction and must have closed it by the time the click
            // returns, in both modes.
            EXPECT_FALSE(db->InTransaction());
        });
        // One row is expected at this point, so MAX simply reads its channel. The check runs after
        // the forms have closed, which shows that the row outlives them.
        EXPECT_EQ(Valor("SELECT MAX(CODIGO_COMPENSACAO) FROM KODRU_FIN.TITULO_PAGAR_MODALIDADE").AsString(), "018") << devolucao;
        // Removes the saved row so that the count of zero asserted in the second pass starts from
        // an empty table.
        erp.Exec("DELETE FROM KODRU_FIN.TITULO_PAGAR_MODALIDADE");
    }
}

// A pseudo-terminal stands in for the serial reader: the form opens the slave side by its name,
// and the test writes to the master side as the device would. The later packets go straight to the
// handler, since the port itself has been proved by then.
TEST_F(FormaModalidade, TheReaderFillsTheBarCodeEditOfThePayingBank) {
    int mestre = -1, escravo = -1;
    char nome[256] = {};
    // The slave descriptor stays open in the test until the end, so the pair outlives the form's
    // own use of the port.
    ASSERT_EQ(::openpty(&mestre, &escravo, nome, nullptr, nullptr), 0);
    // Settings are found by company and by workstation name in capitals, so the row must be stored
    // under the name of the machine that runs the test. It has to be there before the form opens,
    // because the port is opened along with the form.
    erp.Insert("KODRU_PCP.PARAMETRO_BALANCA", {{"CODIGO_EMPRESA", 1}, {"ESTACAO", AnsiUpperCase(NomeMaquinaCliente())},
                                               {"PORTA_LEITOR", nome}, {"BITS_SEGUNDOS_LEITOR", 19200}, {"BITS_DADOS_LEITOR", 8},
                                               {"BITS_PARADA_LEITOR", 2}, {"PARIDADE_LEITOR", "Nenhum"},
                                               {"CONTROLE_FLUXO_LEITOR", "Nenhum"}});
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        ASSERT_TRUE(m.ComPortLeitor->Connected());
        EXPECT_EQ(m.Controle<TLabel>("lblCodBarraItau")->Caption(), "Leitor CodBar ativado");
        EXPECT_EQ(m.ComPortLeitor->BaudRate, 19200);
        EXPECT_EQ(m.ComPortLeitor->StopBits, TStopBits::sbTwoStopBits);
        // Bank and modality come before the scan, as together they decide which edit receives it:
        // 33 with "31" is edtCodBarSantander.
        Banco(m, "33");
        Modalidade(m, "31");
        // The leading blank and the line end are noise around the code. They must be stripped, as
        // the edit is compared with the bare 44 digits.
        std::string scan = std::string(" ") + kBoleto + "\r\n";
        ASSERT_EQ(::write(mestre, scan.data(), scan.size()), static_cast<ssize_t>(scan.size()));
        // Data may take a moment to cross the terminal, so the port is polled up to 50 times with
        // 2 ms between tries, about 100 ms in all. The loop ends at the first poll that delivers
        // something, and if none does the comparison below fails.
        for (int i = 0; i < 50 && m.ComPortLeitor->Poll() == 0; ++i) ::usleep(2000);
        EXPECT_EQ(m.Controle<TEdit>("edtCodBarSantander")->Text(), kBoleto);
        // The same bank with modality "11" sends the next packet to the edit for bills. The target
        // is therefore worked out per packet and not remembered from the previous one.
        Modalidade(m, "11");
        m.ComDataPacketLeitorPacket(nullptr, "82600000001234501232024042000000000000628374\n");
        EXPECT_EQ(m.Controle<TDBEdit>("edtCodBarraSantanderCtaTriComCodigoBarra")->Text(),
                  "82600000001234501232024042000000000000628374");
        // Bank 104 has no edit for scans, so the packet is answered with a message and goes
        // nowhere. The column is written directly because this bank is not among the stored ones
        // and could not be typed.
        m.MainTable->FieldByName("CODIGO_BANCO_MODALIDADE")->SetAsInteger(104);
        ui.ExpectMessage("Atenção!\rInforme o Banco da Modalidade para Ler o Codbar!");
        m.ComDataPacketLeitorPacket(nullptr, "123");
    });
    ::close(mestre);
    ::close(escravo);
}

// Counterpart of the test above: with no settings row for this machine the form must still open,
// leave the port closed and say so in the indicator.
TEST_F(FormaModalidade, NoReaderSettingsOpenNoPort) {
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        EXPECT_FALSE(m.ComPortLeitor->Connected());
        EXPECT_EQ(m.Controle<TLabel>("lblCodBarraItau")->Caption(), "Leitor CodBar desativado");
    });
}

// Each reader indicator sits on the page whose bar code it reads, so a bank's page shows only its
// own; every inner page is captioned by the kind of payment it takes.
TEST_F(FormaModalidade, EachReaderIndicatorIsOnItsBanksPageAndEveryPageHasItsCaption) {
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        // Pairs of indicator label and the sheet that must hold it. The control names give little
        // hint of the bank, so this table is the place that ties them together.
        const std::pair<const char*, const char*> indicadores[] = {
            {"lblCodBarBrd", "TabSheet_terceiro"},
            {"lblCodBarraItau", "TabDupBancariaItau"},
            {"Label235", "TabDupBancariaBradesco"},
            {"Label263", "TabContasTributosComCodigoBarras"},
            {"Label269", "TabContasTributosComCodigoBarrasSantander"},
            {"lblSafraLeitorCodBarraDesativado", "tabSafraTitulo"},
            {"LblCodBarCtoSicredi", "TbSContasTributosComCodigoBarrasSicredi"},
        };
        for (const auto& [rotulo, pagina] : indicadores) {
            auto* l = m.Controle<TLabel>(rotulo);
            ASSERT_NE(l, nullptr) << rotulo;
            // Compares parent pointers, so a label that sits on the right tab but on another of
            // its inner sheets fails as well.
            EXPECT_EQ(l->Parent(), m.Controle<TTabSheet>(pagina)) << rotulo;
        }
        for (const auto& a : AbasBanco()) {
            for (const char* sub : a.Sub) {
                // A tab with fewer inner pages has empty names in the remaining places of Sub, and
                // those are skipped.
                if (*sub) {
                    EXPECT_FALSE(m.Controle<TTabSheet>(sub)->Caption().empty()) << a.Aba << " " << sub;
                }
            }
        }
        EXPECT_EQ(m.Controle<TTabSheet>("TabSheet_terceiro")->Caption(), "Título de Terceiro");
        EXPECT_EQ(m.Controle<TTabSheet>("TabCreditoCCItau")->Caption(), "Crédito em Conta Corrente");
    });
}

// Picks items from the fixed lists and checks that code and description both reach the record. The
// second part follows the sheet captions, which change with the chosen modality.
TEST_F(FormaModalidade, FixedListsGiveTheirCodes) {
    struct Caso {
        const char* banco;
        const char* combo;
        const char* item;
        const char* codigo;
    };
    // The item texts must match the list exactly, including the trailing blank and tab that some
    // of them carry. Trimming them here would make the selection fail.
    const Caso casos[] = {
        {"341", "dbFormaLancamentoItau", "IPVA", "25"},
        {"33", "dbFormaLancamentoSantander", "Tributo - IPVA SP, RS e MG", "25"},
        {"237", "DBCBFormaLancamentoBradesco", "Tributo - IPVA\t", "25"},
        {"237", "DBCBFormaLancamentoBradesco", "TED - Outra Titularidade \t", "41"},
    };
    for (const auto& c : casos) {
        // Each case opens a form of its own, so a code left by the previous pick cannot pass for
        // the result of this one.
        NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
            Banco(m, c.banco);
            user::Select(m.Controle<TDBComboBox>(c.combo), c.item);
            EXPECT_EQ(S(m, "MODALIDADE_PAGAMENTO"), c.codigo) << c.item;
            // The description is stored as it stands in the list, trailing tab included.
            EXPECT_EQ(S(m, "DESCRICAO_MODALIDADE"), c.item);
        });
    }
    // Santander captions its pages by the chosen modality, its tax pages with their prefix
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        Banco(m, "33");
        user::Select(m.Controle<TDBComboBox>("dbFormaLancamentoSantander"), "Tributo - IPVA SP, RS e MG");
        // A tax modality gets a prefix before its name, while the credit sheet further down shows
        // the bare item text.
        EXPECT_EQ(m.Controle<TTabSheet>("TabIpvaSantander")->Caption(),
                  "Tributos e Impostos SEM código de barras - Tributo - IPVA SP, RS e MG");
        const std::string doc = "Transferências para outros bancos (DOC, TED CIP e TED STR)";
        user::Select(m.Controle<TDBComboBox>("dbFormaLancamentoSantander"), doc);
        EXPECT_EQ(m.Controle<TTabSheet>("TabCreditoCCSantander")->Caption(), doc);
        // A sheet of another bank keeps its own caption, so the renaming must stay within the tab
        // in use.
        EXPECT_EQ(m.Controle<TTabSheet>("TbSDupBancariaSicredi")->Caption(), "Liquidação de Títulos Sicredi");
    });
}

// Follows the extra fields that a list choice fills, first for bank 1 and then for bank 33 in the
// same row, where the supplier's bank left by the first has to be replaced by the second.
TEST_F(FormaModalidade, BancoDoBrasilAndSantanderListDefaults) {
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        // bank 1 has a tab but no electronic remittance here: set on the record, not typed
        user::Focus(m.DBEdit_Valor);
        // Typing bank 1 would be refused, so it goes into the record and MostraTabBanco does what
        // leaving the edit would have done. The focus was moved off DBEdit2 beforehand, so its
        // exit check does not run on this value.
        m.MainTable->FieldByName("CODIGO_BANCO_MODALIDADE")->SetAsInteger(1);
        m.MostraTabBanco();
        EXPECT_TRUE(m.Controle<TTabSheet>("TabBrasil")->TabVisible());
        // Item 11 is modality "18", which brings its own purpose, revenue code and a zero for the
        // accumulated gross revenue.
        user::Select(m.Controle<TDBComboBox>("dbFormaLancamento"), 11);
        EXPECT_EQ(S(m, "MODALIDADE_PAGAMENTO"), "18");
        EXPECT_EQ(S(m, "FINALIDADE_DOC"), "98");
        EXPECT_EQ(S(m, "CODIGO_RECEITA_TRIBUTO"), "6106");
        EXPECT_EQ(S(m, "VALOR_RECEITA_BRUTA_ACUMULADA"), "0");
        user::Select(m.Controle<TDBComboBox>("dbFormaLancamento"), 0);
        // A credit within the same bank fills in the supplier's bank, and this 1 is what the
        // message below reacts to once the paying bank is 33.
        EXPECT_EQ(S(m, "CODIGO_BANCO_FORNECEDOR"), "1");
        // Santander credit asks for a Santander account
        Banco(m, "33");
        ui.ExpectMessage("Atenção !\r\n\r\nÉ necessário que o fornecedor, possua uma conta no Banco Santander para efetuar o pagamento!!")
            .Caption(".:: Somente Transferência Bancária ::.");
        user::Select(m.Controle<TDBComboBox>("dbFormaLancamentoSantander"), 0);
        // After the message the form puts in its own bank, so the row does not keep the 1 chosen
        // before.
        EXPECT_EQ(S(m, "CODIGO_BANCO_FORNECEDOR"), "33");
        EXPECT_EQ(S(m, "CODIGO_COMPENSACAO"), "000");
        user::Select(m.Controle<TDBComboBox>("dbFormaLancamentoSantander"), 1);
        EXPECT_EQ(S(m, "CODIGO_COMPENSACAO"), "700");
    });
}

// Covers the branch, which is asked for by the administrative cheque and dropped by the other
// modality tried here, and the favoured party, which is filled from the title.
TEST_F(FormaModalidade, CitibankBranchAndFavouredParty) {
    erp.Insert("KODRU_FIN.BANCO", {{"CODIGO_BANCO", 745}, {"NOME", "Citibank"}, {"LEIAUTE_PAGFOR", "CNAB 240"},
                                   {"REMESSA_PAGAMENTO_ELETRONICO", "r"}});
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        Banco(m, "745");
        user::Select(m.Controle<TDBComboBox>("dbFormaLancamentoCtb"), "Cheque administrativo");
        EXPECT_EQ(S(m, "MODALIDADE_PAGAMENTO"), "073");
        EXPECT_TRUE(m.Controle<TPanel>("pnlFilialCCCtb")->Visible());
        // the title's supplier is the favoured party of a credit
        EXPECT_EQ(S(m, "RAZAO_SOCIAL_FAVORECIDO"), "Boi Gordo Ltda");
        EXPECT_EQ(S(m, "CNPJ_CPF_FAVORECIDO"), "11222333000181");
        m.MainTable->FieldByName("CODIGO_FILIAL")->SetAsString("016");
        m.dbeFilialCitiBankExit(nullptr);
        EXPECT_EQ(m.Controle<TLabel>("lblFilialCitiBank")->Caption(), "RIBEIRÃO PRETO");
        // Text with quotes is just a code that matches no branch, so the label empties. It must
        // not match "016" again through its first three characters.
        m.MainTable->FieldByName("CODIGO_FILIAL")->SetAsString("016' OR '1'='1");
        m.dbeFilialCitiBankExit(nullptr);
        EXPECT_EQ(m.Controle<TLabel>("lblFilialCitiBank")->Caption(), "");
        user::Select(m.Controle<TDBComboBox>("dbFormaLancamentoCtb"), "DOC COMPE");
        // Changing to a modality without a branch clears the code and hides the panel, so no
        // hidden value is left to be saved.
        EXPECT_EQ(S(m, "CODIGO_FILIAL"), "");
        EXPECT_FALSE(m.Controle<TPanel>("pnlFilialCCCtb")->Visible());
    });
}

// Runs the searches in the order a user needs them: paying bank, boleto bank, bar-code type. Each
// one narrows what the next may offer.
TEST_F(FormaModalidade, SearchesFillTheRecord) {
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        // only banks that pay electronically are offered
        ui.ExpectModal<TF_PesquisaGlobal>([&](TF_PesquisaGlobal& d) {
            // Four of the five stored banks are listed; bank 1 is missing because it has no
            // remittance.
            EXPECT_EQ(d.DBGrid1->RowCount(), 4);
            user::Fill(d.Word_Search, "Ita");
            user::Click(d.B_Pesquisa);
            EXPECT_EQ(d.DBGrid1->RowCount(), 1);
            user::Click(d.B_OK);
        });
        user::Key(m.DBEdit2, 114);
        EXPECT_EQ(S(m, "CODIGO_BANCO_MODALIDADE"), "341");
        EXPECT_TRUE(m.Controle<TTabSheet>("TabItau")->TabVisible());
        Modalidade(m, "31");
        // no boleto bank yet: the type search opens nothing
        user::Click(m.Controle<TSpeedButton>("psqTipoCodBarItau"));
        ui.ExpectModal<TF_PesquisaGlobal>([&](TF_PesquisaGlobal& d) {
            user::Fill(d.Word_Search, "Ita");
            user::Click(d.B_Pesquisa);
            user::Click(d.B_OK);
        });
        user::Click(m.Controle<TSpeedButton>("psqBancoItau"));
        EXPECT_EQ(S(m, "CODIGO_BANCO_FORNECEDOR"), "341");
        // Choosing the bank through the search sets the default type too, just as typing the bank
        // does, so both routes leave the same record.
        EXPECT_EQ(S(m, "ID_TIPO_CODBAR"), "7");
        EXPECT_EQ(m.Controle<TLabel>("lblBancoFornItau")->Caption(), "Itaú");
        ui.ExpectModal<TF_PesquisaGlobal>([&](TF_PesquisaGlobal& d) {
            // With the bank known the search lists its single type. Cancelling must leave type 7
            // in place.
            EXPECT_EQ(d.DBGrid1->RowCount(), 1);
            user::Click(d.B_Cancela);
        });
        user::Click(m.Controle<TSpeedButton>("psqTipoCodBarItau"));
        EXPECT_EQ(S(m, "ID_TIPO_CODBAR"), "7");
    });
}

// The tax sheets of banks 341 and 33 have the same set of panels, their names differing by a
// suffix. Each row states which panels a modality opens.
TEST_F(FormaModalidade, TaxPagePanelsPerBank) {
    struct Caso {
        const char* banco;
        const char* modalidade;
        const char* sufixo;
        const char* periodo;
        bool parcela, receita, outras, honorario, referenciaLivre;
    };
    // Reading the first row: bank 341 with "22" asks for a period as MMAAAA, shows the instalment
    // and fee panels, hides revenue and other entities, and leaves the reference editable. The
    // quotes around the period format appear in the captions of bank 33 and not in those of 341.
    const Caso casos[] = {
        {"341", "22", "Itau", "Exercício (MMAAAA)", true, false, false, true, true},
        {"341", "18", "Itau", "Exercício (DDMMAAAA)", false, true, true, false, true},
        {"33", "17", "Santander", "Exercício (\"MMAAAA\")", false, false, true, false, false},
        {"33", "16", "Santander", "Exercício (\"DDMMAAAA\")", false, false, true, false, true},
    };
    for (const auto& c : casos) {
        NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
            Banco(m, c.banco);
            Modalidade(m, c.modalidade);
            std::string s = c.sufixo;
            EXPECT_EQ(m.Controle<TLabel>("lblExercicio" + s)->Caption(), c.periodo) << c.banco << " " << c.modalidade;
            EXPECT_EQ(m.Controle<TPanel>("pnlParcelaTributo" + s)->Visible(), c.parcela) << c.modalidade;
            EXPECT_EQ(m.Controle<TPanel>("pnlReceitaTributo" + s)->Visible(), c.receita) << c.modalidade;
            EXPECT_EQ(m.Controle<TPanel>("pnlValorOutrasEntidades" + s)->Visible(), c.outras) << c.modalidade;
            EXPECT_EQ(m.Controle<TPanel>("pnlHonorario" + s)->Visible(), c.honorario) << c.modalidade;
            // The reference edit is checked for being enabled, not for being visible: bank 33 with
            // "17" shows it locked.
            EXPECT_EQ(m.Controle<TDBEdit>("dbeNumReferencia" + s)->Enabled(), c.referenciaLivre) << c.modalidade;
            EXPECT_FALSE(m.Controle<TPanel>("pnlFGTS" + s)->Visible());
        });
    }
}

// The payment code is a looked-up value stored in three columns: the typed code, the key of its
// row and its description. The test fills them by search and then breaks the link with a code that
// does not exist.
TEST_F(FormaModalidade, InssPaymentCodeOfATaxPayment) {
    erp.Insert("KODRU_RH.PARAMETRO_PAGAMENTO_INSS", {{"ID_PARAMETRO_PAGAMENTO_INSS", 70}, {"CODIGO", 2100}, {"DESCRICAO", "Empresas em Geral CNPJ"}});
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        Banco(m, "41");
        Modalidade(m, "16");
        EXPECT_TRUE(m.Controle<TTabSheet>("tabBanrisulTributo")->TabVisible());
        auto* e = m.Controle<TDBEdit>("edtBanrisulTributoCodPagamento");
        ui.ExpectModal<TF_PesquisaGlobal>([&](TF_PesquisaGlobal& d) {
            // The word is in lower case and the stored description has a capital, so the search
            // must ignore case to find the row.
            user::Fill(d.Word_Search, "geral");
            user::Click(d.B_Pesquisa);
            EXPECT_EQ(d.DBGrid1->RowCount(), 1);
            user::Click(d.B_OK);
        });
        user::Key(e, 114);
        EXPECT_EQ(S(m, "CODIGO_PARAMETRO_PAG_INSS"), "2100");
        EXPECT_EQ(S(m, "ID_PARAMETRO_PAGAMENTO_INSS"), "70");
        EXPECT_EQ(S(m, "DESCRICAO_PARAMETRO_PAG_INSS"), "Empresas em Geral CNPJ");
        user::Fill(e, "9999");
        ui.ExpectMessage("Atenção! \rCódigo de Pagamento não localizado!").Type(mtError);
        user::Focus(m.DBEdit_Valor);
        // An unknown code is reported but kept, while the key and the description are emptied. The
        // three columns therefore never describe a row other than the typed code.
        EXPECT_EQ(S(m, "CODIGO_PARAMETRO_PAG_INSS"), "9999");  // the code stays
        EXPECT_EQ(S(m, "ID_PARAMETRO_PAGAMENTO_INSS"), "");
        EXPECT_EQ(S(m, "DESCRICAO_PARAMETRO_PAG_INSS"), "");
    });
}

// One form goes through three tax modalities, so each step must also undo what the previous one
// showed.
TEST_F(FormaModalidade, BanrisulTaxPagePeriodAndReference) {
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        Banco(m, "41");
        struct Caso {
            const char* modalidade;
            const char* periodo;
            int tamanho;
            bool referencia;
        };
        // The caption and the maximum length change together, 6 characters for MMAAAA and 8 for
        // DDMMAAAA, otherwise a full date could not be typed. Putting "16" in the middle checks
        // that the reference and the payment code appear and then go away again.
        for (const Caso& c : {Caso{"17", "Exercício (MMAAAA)", 6, false}, {"16", "Exercício (DDMMAAAA)", 8, true},
                              {"18", "Exercício (DDMMAAAA)", 8, false}}) {
            Modalidade(m, c.modalidade);
            EXPECT_EQ(m.Controle<TLabel>("LblExercicioBanrisul")->Caption(), c.periodo) << c.modalidade;
            EXPECT_EQ(m.Controle<TDBEdit>("edtExercicioBanrisul")->MaxLength(), c.tamanho) << c.modalidade;
            EXPECT_EQ(m.Controle<TDBEdit>("edtBanrisulTributoNumeroReferencia")->Visible(), c.referencia) << c.modalidade;
            EXPECT_EQ(m.Controle<TDBEdit>("edtBanrisulTributoCodPagamento")->Visible(), c.referencia) << c.modalidade;
            EXPECT_FALSE(m.Controle<TPanel>("PnlBanrisulFavorecido")->Visible());
        }
    });
}

// Copies the account typed in the modality to the supplier's own record, which is changed only
// after a confirmation. The first answer is no, to prove that nothing is written by then.
TEST_F(FormaModalidade, CopyToTheSupplier) {
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        Banco(m, "341");
        m.MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")->SetAsInteger(341);
        m.MainTable->FieldByName("CODIGO_AGENCIA_FORNECEDOR")->SetAsString("0123");
        m.MainTable->FieldByName("CONTA_CORRENTE_FORNECEDOR")->SetAsString("45678");
        m.MainTable->FieldByName("DIGITO_CONTA_FORNECEDOR")->SetAsString("9");
        ui.ExpectMessage("Confirma a atualização dos dados referente \r a banco, agência e conta-corrente no cadastro do fornecedor?")
            .Answer(mrNo);
        user::Click(m.B_AtualizaCadForn);
        // Read from the supplier's table and not from the form, because the form holds 341 in both
        // cases.
        EXPECT_TRUE(Valor("SELECT CODIGO_BANCO FROM KODRU_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 10").IsNullOrEmpty());
        ui.ExpectMessage("Confirma a atualização dos dados referente \r a banco, agência e conta-corrente no cadastro do fornecedor?")
            .Answer(mrYes);
        // The closing message is queued after the question, in the order in which the form shows
        // them.
        ui.ExpectMessage("Dados atualizados!");
        user::Click(m.B_AtualizaCadForn);
        EXPECT_EQ(Valor("SELECT CODIGO_BANCO FROM KODRU_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 10").AsInteger(), 341);
        EXPECT_EQ(Valor("SELECT DIGITO_CONTA_CORRENTE FROM KODRU_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 10").AsString(), "9");
        // a Pix modality writes only the key
        Modalidade(m, "45");
        m.MainTable->FieldByName("TIPO_CHAVE")->SetAsString("02");
        m.MainTable->FieldByName("CHAVE_PIX")->SetAsString("Pix@Boi.com");
        ui.ExpectMessage("Confirma a atualização dos dados referente \r a banco, agência e conta-corrente no cadastro do fornecedor?")
            .Answer(mrYes);
        user::Click(m.B_AtualizaCadForn);
        EXPECT_EQ(Valor("SELECT CHAVE_PIX FROM KODRU_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 10").AsString(), "Pix@Boi.com");
    });
}


// Walks the list of bank 237's older tab in a single form. Each choice activates one sheet of
// PageControl2, hides the others and adjusts the fields, so the assertions look for leftovers of
// the previous choice as much as for the new state.
TEST_F(FormaModalidade, PagForListOpensTheModalitysSubPageAndFields) {
    // The layout is changed before the form opens, since it is read with the bank. With it the
    // bank leads to TabBradesco instead of the CNAB 240 tab.
    erp.Exec("UPDATE KODRU_FIN.BANCO SET LEIAUTE_PAGFOR = 'PAGFOR' WHERE CODIGO_BANCO = 237");
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        Banco(m, "237");
        ASSERT_TRUE(m.Controle<TTabSheet>("TabBradesco")->TabVisible());
        auto* lista = m.Controle<TDBComboBox>("DBComboBox1");
        auto* paginas = m.Controle<TPageControl>("PageControl2");
        // Looks controls up by their common base class, so one helper serves edits, groups and
        // panels alike.
        auto visivel = [&](const char* c) { return m.Controle<TControl>(c)->Visible(); };
        user::Select(lista, "TED CIP");
        EXPECT_EQ(S(m, "MODALIDADE_PAGAMENTO"), "07");
        EXPECT_EQ(paginas->ActivePage()->Name(), "TabSheet_doc");
        EXPECT_EQ(paginas->ActivePage()->Caption(), "TED CIP");
        EXPECT_FALSE(m.Controle<TTabSheet>("TabSheet_cc")->TabVisible());
        // This modality locks the amount, and the next one has to unlock it again.
        EXPECT_TRUE(m.DBEdit_Valor->ReadOnly());
        EXPECT_EQ(S(m, "CAMPO_LIVRE"), "C");  // a new row
        EXPECT_TRUE(visivel("AdrockDBDateTimeEdit4"));
        EXPECT_TRUE(visivel("AdrockRadioGroup3"));
        EXPECT_FALSE(visivel("AdrockRadioGroup4"));
        // the same holder chooses among the title's own purposes
        m.MainTable->FieldByName("CAMPO_LIVRE")->SetAsString("D");
        user::Select(lista, "DOC - Documento Ordem de Crédito");
        // The sheet's caption is not a copy of the list text: it has one more "de" than the item
        // just chosen.
        EXPECT_EQ(paginas->ActivePage()->Caption(), "DOC - Documento de Ordem de Crédito");
        EXPECT_FALSE(m.DBEdit_Valor->ReadOnly());
        EXPECT_FALSE(visivel("AdrockDBDateTimeEdit4"));
        EXPECT_TRUE(visivel("AdrockRadioGroup4"));
        EXPECT_FALSE(visivel("AdrockRadioGroup3"));
        // the time's exit puts back a holder it does not know
        m.MainTable->FieldByName("CAMPO_LIVRE")->SetAsString("X");
        m.MainTable->FieldByName("FINALIDADE_DOC")->SetAsString("3");  // so leaving the holder moves nothing
        // The exit handler is called directly, as the edit is hidden for this modality and could
        // not be left by a user.
        m.Controle<TDBEdit>("AdrockDBDateTimeEdit4")->OnExit(nullptr);
        EXPECT_EQ(S(m, "CAMPO_LIVRE"), "C");
        user::Select(lista, "Crédito Conta Corrente Real Time");
        EXPECT_EQ(paginas->ActivePage()->Name(), "TabSheet_cc");
        // The real-time credit and the plain credit share a sheet and differ in two controls: the
        // first shows the time and hides the group, the second does the reverse.
        EXPECT_FALSE(visivel("AdrockRadioGroup5"));
        EXPECT_TRUE(visivel("AdrockDBDateTimeEdit1"));
        user::Select(lista, "Crédito Conta Corrente");
        EXPECT_EQ(S(m, "TIPO_DOCUMENTO"), "05");
        EXPECT_TRUE(visivel("AdrockRadioGroup5"));
        EXPECT_FALSE(visivel("AdrockDBDateTimeEdit1"));
        user::Select(lista, "Cheque OP - Ordem Pagamento");
        EXPECT_EQ(paginas->ActivePage()->Name(), "TabSheet_ChequeOp");
        EXPECT_TRUE(m.DBEdit_Valor->ReadOnly());
        user::Select(lista, "Rastreamento de Titulo (DDA)");  // no supplier bank: no DDA panel
        EXPECT_EQ(paginas->ActivePage()->Name(), "TabDDA");
        EXPECT_FALSE(visivel("Panel14"));
        // a favoured name typed here is a person's
        m.MainTable->FieldByName("RAZAO_SOCIAL_FAVORECIDO")->SetAsString("JOSE");
        m.Controle<TDBEdit>("DBEdit32")->OnExit(nullptr);
        EXPECT_EQ(S(m, "TIPO_PESSOA_FAVORECIDO"), "F");
    });
}

// The list of bank 399 decides which account fields may be edited, the supplier's bank and the
// purpose. Fields that a modality does not use are cleared or locked, and the test changes
// modality several times to catch what stays behind.
TEST_F(FormaModalidade, HsbcListSetsTheAccountFieldsTheBankAndThePurpose) {
    // The layout text of this bank is its own and not a CNAB name, and the tab must be found all
    // the same.
    erp.Insert("KODRU_FIN.BANCO", {{"CODIGO_BANCO", 399}, {"NOME", "HSBC"}, {"LEIAUTE_PAGFOR", "HSBC"},
                                   {"REMESSA_PAGAMENTO_ELETRONICO", "remessa"}});
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        Banco(m, "399");
        ASSERT_TRUE(m.Controle<TTabSheet>("TabHSBC")->TabVisible());
        auto* lista = m.Controle<TDBComboBox>("DBComboBox2");
        auto leitura = [&](const char* c) { return m.Controle<TDBEdit>(c)->ReadOnly(); };
        auto visivel = [&](const char* c) { return m.Controle<TControl>(c)->Visible(); };
        // leaving the favoured document with no purpose pays a supplier
        m.Controle<TDBEdit>("DBEdit5")->OnExit(nullptr);
        EXPECT_EQ(S(m, "FINALIDADE_DOC"), "20");
        user::Select(lista, "Crédito em Conta Poupança");
        EXPECT_EQ(S(m, "MODALIDADE_PAGAMENTO"), "05");
        EXPECT_EQ(S(m, "TIPO_CONTA"), "2");
        EXPECT_EQ(S(m, "CODIGO_BANCO_FORNECEDOR"), "399");
        EXPECT_EQ(S(m, "BANCO_CREDITO"), "HSBC");
        // A savings credit locks DBEdit7 and opens DBEdit8. The administrative credit below does
        // the exact opposite.
        EXPECT_TRUE(leitura("DBEdit7"));
        EXPECT_FALSE(leitura("DBEdit8"));
        EXPECT_FALSE(visivel("DBEdit11"));
        EXPECT_EQ(m.Controle<TPageControl>("PageControl3")->ActivePage()->Caption(), "Crédito em Conta Poupança");
        // Written while DBEdit11 is hidden. The tax modality chosen next must keep the code, and
        // the credit after it must clear it.
        m.MainTable->FieldByName("CODIGO_PARAMETRO_PAG_INSS")->SetAsString("2100");
        user::Select(lista, "Arrecadação de Tributos Federais");
        EXPECT_EQ(S(m, "FINALIDADE_DOC"), "95");
        EXPECT_TRUE(visivel("DBEdit11"));
        EXPECT_EQ(S(m, "CODIGO_PARAMETRO_PAG_INSS"), "2100");  // kept for the tax
        EXPECT_TRUE(m.Controle<TDBRadioGroup>("AdrockDBRadioGroup12")->ReadOnly());
        user::Select(lista, "Crédito Administrativo");
        EXPECT_TRUE(S(m, "CODIGO_PARAMETRO_PAG_INSS").empty());
        EXPECT_FALSE(leitura("DBEdit7"));
        EXPECT_TRUE(leitura("DBEdit8"));
        // another bank's boleto does not keep the HSBC as its bank; the blank entry changes nothing
        user::Select(lista, "Liquidação de Títulos em Carteira em outros Bancos");
        EXPECT_EQ(m.Controle<TPageControl>("PageControl3")->ActivePage()->Name(), "TabSheet2");
        // The earlier choice had set 399 as the supplier's bank. For a boleto of another bank that
        // proposal has to go, or the payment would name the wrong bank.
        EXPECT_TRUE(S(m, "CODIGO_BANCO_FORNECEDOR").empty());
        EXPECT_EQ(S(m, "FINALIDADE_DOC"), "1");
        user::Select(lista, " ");
        // The blank item is ignored, so the row still holds "31" from the choice before.
        EXPECT_EQ(S(m, "MODALIDADE_PAGAMENTO"), "31");
    });
}


// States which account edits a credit modality opens: the branch, the account digit and the bank
// are checked separately, because they do not go together in every case.
TEST_F(FormaModalidade, CreditPagesOpenTheAccountFieldsTheModalityPays) {
    struct Caso {
        const char* banco;
        const char* modalidade;
        const char* aba;
        // The trailing underscore just keeps this flag apart from the bank code of the same name.
        bool agencia, conta, banco_;
    };
    // Bank 341 shows the difference: "01" opens the three edits, while "10" is paid without an
    // account and leaves just the bank. For bank 33 it is the bank that is locked with "01", since
    // the credit stays within it.
    const Caso casos[] = {
        {"341", "01", "TabItau", true, true, true},
        {"341", "10", "TabItau", false, false, true},
        {"237", "02", "TabBradescoCNAB240", false, false, true},
        {"33", "01", "TabSantander", true, true, false},  // a credit in the Santander itself
        {"33", "03", "TabSantander", true, true, true},
    };
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.banco) + " " + c.modalidade);
            Banco(m, c.banco);
            Modalidade(m, c.modalidade);
            const std::string suf = c.aba;
            EXPECT_EQ(m.Controle<TDBEdit>("edtAgenciaFornecedor_" + suf)->Enabled(), c.agencia);
            EXPECT_EQ(m.Controle<TDBEdit>("edtDigitoContaFornecedor_" + suf)->Enabled(), c.conta);
            // The name of the bank edit does not follow the suffix pattern of the others, so it is
            // taken from ContaDaAba.
            EXPECT_EQ(m.Controle<TDBEdit>(ContaDaAba(suf)->Banco)->Enabled(), c.banco_);
        }
        // Santander: the observation for credits and DOC, the account type and channel for DOC only
        EXPECT_TRUE(m.Controle<TPanel>("pnlObservacao")->Visible());
        EXPECT_TRUE(m.Controle<TPanel>("pnlTipoContaSantander")->Visible());
        Modalidade(m, "35");
        EXPECT_FALSE(m.Controle<TPanel>("pnlObservacao")->Visible());
        EXPECT_FALSE(m.Controle<TPanel>("pnlCamaraCompensacaoSantander")->Visible());
        // typed account data reach the record
        Modalidade(m, "03");
        user::Fill(m.Controle<TDBEdit>("edtContaFornecedor_TabSantander"), "12345");
        user::Focus(m.DBEdit_Valor);
        EXPECT_EQ(S(m, "CONTA_CORRENTE_FORNECEDOR"), "12345");
    });
}


// On the Pix pages a purpose left from another modality may not exist, so the page must propose
// one that it offers.
TEST_F(FormaModalidade, PixPagesProposeTheirPurpose) {
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        Banco(m, "341");
        // A purpose that the Pix page does not keep. After the choice it has become "20", and the
        // group stands on the item that means it.
        m.MainTable->FieldByName("FINALIDADE_DOC")->SetAsString("98");
        user::Select(m.Controle<TDBComboBox>("dbFormaLancamentoItau"), "PIX QR-CODE");
        auto* itau = m.Controle<TDBRadioGroup>("cxDBRG_itau_pix");
        EXPECT_EQ(S(m, "FINALIDADE_DOC"), "20");
        EXPECT_EQ(itau->ItemIndex(), 2);
        EXPECT_EQ(itau->Items()->Strings(2), "Fornecedores");
        // A QR code and a key exclude each other: this modality enables one memo and disables the
        // other. The second half, with "45" for bank 237, shows the reverse.
        EXPECT_TRUE(m.Controle<TDBMemo>("memoPixQrCode_TabItau")->Enabled());
        EXPECT_FALSE(m.Controle<TDBMemo>("memoChave")->Enabled());
        Banco(m, "237");
        m.MainTable->FieldByName("FINALIDADE_DOC")->SetAsString("03");
        Modalidade(m, "45");
        EXPECT_TRUE(m.Controle<TTabSheet>("TabPix")->TabVisible());
        // The proposal differs by bank: "03" becomes "01" here, where bank 341 proposed "20".
        EXPECT_EQ(S(m, "FINALIDADE_DOC"), "01");
        EXPECT_EQ(m.Controle<TDBRadioGroup>("cxDBRG_tipo_do_pagamento")->ItemIndex(), 0);
        EXPECT_TRUE(m.Controle<TDBMemo>("DBM_chave_pix")->Enabled());
        EXPECT_FALSE(m.Controle<TDBMemo>("memoPixQrCode_TabBradescoCNAB240")->Enabled());
    });
}

// A check box on the bill opens the tax sheet as a second page beside it. Banks 1 and 356 have the
// same controls under different suffixes, so the same steps run for both.
TEST_F(FormaModalidade, FgtsShowsItsTaxPanelBesideTheBill) {
    erp.Insert("KODRU_FIN.BANCO", {{"CODIGO_BANCO", 356}, {"NOME", "Real"}});
    for (auto [banco, suf] : {std::pair{1, "BB"}, {356, "Real"}}) {
        SCOPED_TRACE(banco);
        NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
            // Neither bank has a remittance, so both are set on the record with the focus already
            // away from the paying bank's edit.
            user::Focus(m.DBEdit_Valor);
            m.MainTable->FieldByName("CODIGO_BANCO_MODALIDADE")->SetAsInteger(banco);
            m.MostraTabBanco();
            const std::string s = suf;
            auto* caixa = m.Controle<TDBCheckBox>("ckPagFGTS" + s);
            // A credit first, to see that the check box belongs to bills and is hidden elsewhere.
            Modalidade(m, "01");
            EXPECT_FALSE(caixa->Visible());
            // Values that a credit might leave behind. The bill must turn the purpose into "98",
            // and ticking the box must turn the contributor type into "2".
            m.MainTable->FieldByName("FINALIDADE_DOC")->SetAsString("20");
            m.MainTable->FieldByName("TIPO_CONTRIBUINTE")->SetAsString("1");
            Modalidade(m, "11");
            EXPECT_TRUE(caixa->Visible());
            EXPECT_TRUE(m.Controle<TTabSheet>("TabDupBancaria" + s)->TabVisible());
            EXPECT_FALSE(m.Controle<TTabSheet>("TabTributo" + s)->TabVisible());
            EXPECT_FALSE(m.Controle<TPanel>("pnlFGTS" + s)->Visible());
            EXPECT_EQ(S(m, "FINALIDADE_DOC"), "98");  // a bill without FGTS
            EXPECT_FALSE(m.Controle<TPanel>("pnlDadosFavorecido_" + std::string(banco == 1 ? "TabBrasil" : "TabReal"))->Visible());
            user::Check(caixa, true);
            EXPECT_EQ(S(m, "PAGAMENTO_FGTS"), "1");
            EXPECT_EQ(S(m, "TIPO_CONTRIBUINTE"), "2");
            EXPECT_TRUE(m.Controle<TTabSheet>("TabDupBancaria" + s)->TabVisible());
            // Both sheets are visible now: the bar code stays on the bill's page while the tax
            // page adds the FGTS panel.
            EXPECT_TRUE(m.Controle<TTabSheet>("TabTributo" + s)->TabVisible());
            EXPECT_TRUE(m.Controle<TPanel>("pnlFGTS" + s)->Visible());
            // The tax sheet is shared with other taxes, so the panels that FGTS does not use have
            // to be hidden explicitly.
            for (const char* p : {"pnlDataExercicio", "pnlValorOutrasEntidades", "pnlNumReferencia"})
                EXPECT_FALSE(m.Controle<TPanel>(p + s)->Visible()) << p;
            user::Check(caixa, false);
            EXPECT_EQ(S(m, "PAGAMENTO_FGTS"), "0");
            // Unticking closes the tax sheet again and stores "0", so the box works in both
            // directions within one row.
            EXPECT_FALSE(m.Controle<TTabSheet>("TabTributo" + s)->TabVisible());
        });
    }
}

// Two rules of bank 33's list: an empty supplier's bank is filled from the supplier's active
// account, and a title with an electronic-payment note warns when the chosen modality cannot send
// that note.
TEST_F(FormaModalidade, SantanderProposesTheSuppliersBankAndWarnsOfThePagForObservation) {
    // The note is on the title, so it must be stored before the editor loads it.
    erp.Exec("UPDATE KODRU_FIN.TITULO_PAGAR SET OBSERVACAO_PAGFOR = 'PAGAR NO CAIXA' WHERE SEQUENCIAL_TITULO_PAGAR = 1");
    // The account belongs to entity 100 and is marked active; its bank 237 is what the form
    // proposes below.
    erp.Insert("KODRU_FIN.CONTA_CORRENTE_ENTIDADE", {{"ID_CONTA_CORRENTE_ENTIDADE", 1}, {"ID_ENTIDADE", 100}, {"CODIGO_BANCO", 237},
                                                    {"ATIVA", 1}});
    const std::string aviso =
        "Atenção! O Título possui observação Pagamento Eletrônico e a Modalidade selecionada não permite o envio.\r\nPor Favor verificar.";
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        Banco(m, "33");
        auto* lista = m.Controle<TDBComboBox>("dbFormaLancamentoSantander");
        // The proposal is made for an empty bank, so the column is cleared before the choice.
        m.MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")->Clear();
        user::Select(lista, "Crédito em Conta Poupança");
        EXPECT_EQ(S(m, "CODIGO_BANCO_FORNECEDOR"), "237");  // the supplier's active account
        EXPECT_EQ(S(m, "BANCO_CREDITO"), "Bradesco");
        ui.ExpectMessage(aviso).Type(mtWarning);
        // The warning informs and does not block: the modality has changed when the message is
        // closed. It is queued anew for each choice that triggers it, and the savings credit above
        // and modality "20" below are chosen with nothing queued.
        user::Select(lista, "Tributo - DARF Normal");
        EXPECT_EQ(S(m, "MODALIDADE_PAGAMENTO"), "16");  // the change stands
        ui.ExpectMessage(aviso).Type(mtWarning);
        user::Select(lista, "Liquidação de Títulos outros Bancos");
        user::Select(lista, "Caixa \"Autenticação\"");  // 20 may send it: no warning
        EXPECT_EQ(S(m, "MODALIDADE_PAGAMENTO"), "20");
    });
}

// The tax sheets of banks 637, 748 and 756 follow one rule with different control names, so the
// table carries the names along with the expected state.
TEST_F(FormaModalidade, TaxPagesOfTheListedBanksCaptionThePeriod) {
    for (auto [b, nome] : {std::pair{637, "Sofisa"}, {748, "Sicredi"}, {756, "Sicoob"}}) {
        erp.Insert("KODRU_FIN.BANCO", {{"CODIGO_BANCO", b}, {"NOME", nome}, {"LEIAUTE_PAGFOR", "CNAB 240"},
                                       {"REMESSA_PAGAMENTO_ELETRONICO", "remessa"}});
    }
    struct Caso {
        const char* banco;
        const char* modalidade;
        const char *rotulo, *edit, *referencia, *codigo;
        const char* periodo;
        // Length of the period edit. It has to agree with the format in the caption: 6 for MMAAAA,
        // 8 for DDMMAAAA.
        int tamanho;
        bool comReferencia, codigoSempre;
    };
    const Caso casos[] = {
        {"637", "16", "LblExercicioSofisa", "edtExercicioSofisa", "edtSofisaTributoNumeroReferencia", "edtSofisaTributoCodPagamento",
         "Exercício (DDMMAAAA)", 8, true, false},
        {"637", "22", "LblExercicioSofisa", "edtExercicioSofisa", "edtSofisaTributoNumeroReferencia", "edtSofisaTributoCodPagamento",
         "Exercício (MMAAAA)", 6, false, false},
        {"748", "17", "LblExercicioSicredi", "EdtExercicioSicredi", "EdtSicrediTributoNumeroReferencia", "EdtSicrediTributoCodPagamento",
         "Exercício (MMAAAA)", 6, false, true},
        {"748", "18", "LblExercicioSicredi", "EdtExercicioSicredi", "EdtSicrediTributoNumeroReferencia", "EdtSicrediTributoCodPagamento",
         "Exercício (DDMMAAAA)", 8, false, true},
        {"748", "16", "LblExercicioSicredi", "EdtExercicioSicredi", "EdtSicrediTributoNumeroReferencia", "EdtSicrediTributoCodPagamento",
         "Exercício (DDMMAAAA)", 8, true, true},
        {"756", "17", "LblExercicioSicoob", "DBEditExercicioSicoob", "DBEdit189", "Edt_CodigoPagamentoSicoob", "Exercício (MMAAAA)", 6,
         false, false},
    };
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.banco) + " " + c.modalidade);
            Banco(m, c.banco);
            Modalidade(m, c.modalidade);
            EXPECT_EQ(m.Controle<TLabel>(c.rotulo)->Caption(), c.periodo);
            EXPECT_EQ(m.Controle<TDBEdit>(c.edit)->MaxLength(), c.tamanho);
            EXPECT_EQ(m.Controle<TDBEdit>(c.referencia)->Visible(), c.comReferencia);
            // The payment code normally appears together with the reference. Bank 748 is the
            // exception: with "17" the reference is hidden and the code still shows.
            EXPECT_EQ(m.Controle<TDBEdit>(c.codigo)->Visible(), c.comReferencia || c.codigoSempre);
            // The panel's name is worked out from the bank's tab. On these pages the favoured
            // party's panel stays hidden, as the row pays a tax.
            EXPECT_FALSE(m.Controle<TPanel>(PainelFavorecido(AbaDoBanco(std::stoi(c.banco), "")->Aba, true))->Visible());
        }
    });
}

// Bank 422 uses letters as modality codes. Several of them share one credit sheet, which changes
// its caption and its clearing channel with the modality.
TEST_F(FormaModalidade, SafraSheetsCaptionTheModalityAndChooseTheirDefaults) {
    erp.Insert("KODRU_FIN.BANCO", {{"CODIGO_BANCO", 422}, {"NOME", "Safra"}, {"LEIAUTE_PAGFOR", "CNAB 240"},
                                   {"REMESSA_PAGAMENTO_ELETRONICO", "remessa"}});
    struct Caso {
        const char* modalidade;
        const char* legenda;  // of the credit sheet
        bool canal;
        const char* compensacao;
    };
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        Banco(m, "422");
        auto* credito = m.Controle<TTabSheet>("tabSafraContaCorrente");
        for (const Caso& c : {Caso{"DOC", "DOC / TED / Crédito em Conta", true, "01"}, {"TED", "DOC / TED / Crédito em Conta", true, "02"},
                              {"CC", "DOC / TED / Crédito em Conta", true, "03"}, {"CHQ", "Cheque Administrativo", false, ""}}) {
            SCOPED_TRACE(c.modalidade);
            // Cleared before each case, so the channel seen afterwards was set by this modality.
            // For "CHQ" it shows that nothing is proposed at all.
            m.MainTable->FieldByName("CODIGO_COMPENSACAO")->Clear();
            Modalidade(m, c.modalidade);
            EXPECT_TRUE(credito->TabVisible());
            EXPECT_EQ(credito->Caption(), c.legenda);
            EXPECT_EQ(m.Controle<TPanel>("pnlSafraCamaraCompensacao")->Visible(), c.canal);
            EXPECT_EQ(S(m, "CODIGO_COMPENSACAO"), c.compensacao);
            if (c.canal) {
                // The channel is shown but cannot be changed, since it follows from the modality:
                // "DOC" gives "01", "TED" gives "02", "CC" gives "03".
                EXPECT_FALSE(m.Controle<TDBRadioGroup>("rgpSafraCamaraCompensacao")->Enabled());
            }
            // The document type defaults to the sixth item, stored as "OUT", and the occurrence to
            // the first. The title sheet has its own pair of groups with the same defaults.
            EXPECT_EQ(m.Controle<TDBRadioGroup>("rgSafraTipoDocumento")->ItemIndex(), 5);
            EXPECT_EQ(S(m, "TIPO_DOCUMENTO"), "OUT");
            EXPECT_EQ(m.Controle<TDBRadioGroup>("rgSafraCodigoOcorrencia")->ItemIndex(), 0);
        }
        Modalidade(m, "COB");
        EXPECT_EQ(m.Controle<TTabSheet>("tabSafraTitulo")->Caption(), "Liquidação de cobrança");
        EXPECT_EQ(m.Controle<TDBRadioGroup>("rgSafraTipoDocumentoTT")->ItemIndex(), 5);
        EXPECT_EQ(m.Controle<TDBRadioGroup>("rgSafraCodigoOcorrenciaTT")->ItemIndex(), 0);
    });
}

// An unknown supplier's bank is met in three ways: cleared name without a word (341), message and
// go on (237), message and stay in the edit (756). The handlers look alike, so the tests hold the
// differences in place.
TEST_F(FormaModalidade, CreditBankEditsNameRefuseOrWarnPerTab) {
    for (auto [b, nome] : {std::pair{637, "Sofisa"}, {756, "Sicoob"}}) {
        erp.Insert("KODRU_FIN.BANCO", {{"CODIGO_BANCO", b}, {"NOME", nome}, {"LEIAUTE_PAGFOR", "CNAB 240"},
                                       {"REMESSA_PAGAMENTO_ELETRONICO", "remessa"}});
    }
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        // Itaú names the bank, or nothing
        Banco(m, "341");
        Modalidade(m, "01");
        auto* itau = m.Controle<TDBEdit>("dbeCodBancoFornItau");
        user::Fill(itau, "999");
        user::Focus(m.DBEdit_Valor);
        // The name is emptied and the focus is free to leave. No message is queued, so one
        // appearing here would be out of place.
        EXPECT_EQ(S(m, "BANCO_CREDITO"), "");
        EXPECT_FALSE(itau->Focused());
        // Bradesco CNAB 240 says so and goes on
        Banco(m, "237");
        Modalidade(m, "01");
        auto* bradesco = m.Controle<TDBEdit>("dbeCodBancoFornBradesco");
        ui.ExpectMessage("Banco não encontrado. Verifique!").Type(mtError);
        user::Fill(bradesco, "998");
        user::Focus(m.DBEdit_Valor);
        EXPECT_EQ(S(m, "CODIGO_BANCO_FORNECEDOR"), "998");
        // Removes the unknown code, so that the next tab does not start with a bank it would
        // object to.
        m.MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")->Clear();
        // Sicoob refuses it and keeps the user in the edit
        Banco(m, "756");
        Modalidade(m, "01");
        auto* sicoob = m.Controle<TDBEdit>("DBEdit156");
        // An old name planted on purpose: on a refusal it must disappear, or the sheet would show
        // a name that does not belong to the typed code.
        m.MainTable->FieldByName("BANCO_CREDITO")->SetAsString("velho");
        ui.ExpectMessage("Banco do Fornecedor não Localizado! Por favor, verifique!").Type(mtError);
        user::Fill(sicoob, "997");
        user::Focus(m.DBEdit_Valor);
        EXPECT_TRUE(sicoob->Focused());
        EXPECT_EQ(S(m, "BANCO_CREDITO"), "");
        // The edit still has the focus after the refusal, so a valid code can be typed at once and
        // the exit then succeeds.
        user::Fill(sicoob, "341");
        user::Focus(m.DBEdit_Valor);
        EXPECT_EQ(S(m, "BANCO_CREDITO"), "Itaú");
        // Banrisul's account edits follow the Pix key kind
        Banco(m, "41");
        Modalidade(m, "45");
        auto* tipo = m.Controle<TDBRadioGroup>("ckb_Banrisul_tipo_chave_pix");
        // With key kind 1 the key alone identifies the account, so the account edits and the bank
        // search are locked. Kind 4 opens them again.
        user::Select(tipo, 1);
        EXPECT_TRUE(m.Controle<TDBEdit>("edtBanrisulContaCorrenteFornecedor")->ReadOnly());
        EXPECT_FALSE(m.Controle<TSpeedButton>("btnBanrisulBancoFornecedor")->Enabled());
        user::Select(tipo, 4);
        EXPECT_FALSE(m.Controle<TDBEdit>("edtBanrisulAgenciaFornecedor")->ReadOnly());
        EXPECT_TRUE(m.Controle<TSpeedButton>("btnBanrisulBancoFornecedor")->Enabled());
    });
}


// Covers the small helpers around the entry fields: the label that names the chosen layout, the
// clearing buttons, the bank registry and the fixed branch list.
TEST_F(FormaModalidade, EntryButtonsClearAndLabelsNameTheLayout) {
    erp.Insert("KODRU_FIN.BANCO", {{"CODIGO_BANCO", 745}, {"NOME", "Citibank"}, {"LEIAUTE_PAGFOR", "CNAB 240"},
                                   {"REMESSA_PAGAMENTO_ELETRONICO", "r"}});
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        Banco(m, "341");
        Modalidade(m, "31");
        auto* rotulo = m.Controle<TLabel>("lblCodBarItau");
        EXPECT_EQ(rotulo->Caption(), "Código de Barra");
        user::Select(m.Controle<TRadioGroup>("rgTipoLayoutItau"), 1);
        EXPECT_EQ(rotulo->Caption(), "Linha Digitável");
        auto* cb = m.Controle<TEdit>("edtCodBarItau");
        cb->SetText("123");
        user::Click(m.Controle<TSpeedButton>("SpeedButton22"));
        // The button also puts the focus back into the edit, ready for the next scan or typing.
        EXPECT_EQ(cb->Text(), "");
        EXPECT_TRUE(cb->Focused());
        // the bank registry opens over the form, from above the pages and from the boleto page
        for (const char* b : {"SpeedButton7", "SpeedButton21"}) {
            ui.ExpectModal<TF_Banco>([&](TF_Banco& f) {
                // Six banks: the five from SetUp and the one inserted by this test. The registry
                // includes bank 1, which the paying-bank search leaves out.
                EXPECT_EQ(f.Q_Banco->RecordCount(), 6);  // the registry lists every bank
                user::Click(f.B_Sair);
            });
            user::Click(m.Controle<TSpeedButton>(b));
        }
        // a bill's bar code and its typed line are cleared in the record
        Banco(m, "41");
        Modalidade(m, "11");
        m.MainTable->FieldByName("CODIGO_BARRA_BOLETO")->SetAsString("8260");
        user::Click(m.Controle<TSpeedButton>("SpeedButton39"));
        // The boleto's edit above is a plain control, but here the code is a column of the record,
        // so clearing has to go through the dataset.
        EXPECT_EQ(S(m, "CODIGO_BARRA_BOLETO"), "");
        // Citibank's branch from its fixed list
        Banco(m, "745");
        Modalidade(m, "073");
        ui.ExpectModal<TF_PesquisaGlobal>([&](TF_PesquisaGlobal& d) {
            // The branches are a fixed list of 11 that needs no table. OK without searching takes
            // the first row, branch "001".
            EXPECT_EQ(d.DBGrid1->RowCount(), 11);
            user::Click(d.B_OK);
        });
        user::Key(m.Controle<TDBEdit>("dbeFilialCitiBank"), 114);
        EXPECT_EQ(S(m, "CODIGO_FILIAL"), "001");
        EXPECT_EQ(m.Controle<TLabel>("lblFilialCitiBank")->Caption(), "SÃO PAULO");
    });
}


// Every input of every bank tab is named by a label: the tabs' own captions where the screen
// gives them, the layout label beside the bar-code edit, each boleto field's description beside
// its value, and the column's name for the rest.
TEST_F(FormaModalidade, EveryFieldOfEveryTabIsNamedByItsLabel) {
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        // Gives the caption of the label that names a control. It is asked afresh at each use,
        // because a caption can change while the form is open.
        auto rotulo = [&](const char* campo) { return vs::test::RotuloDe(m, m.Controle<TControl>(campo)); };
        // These controls sit on many tabs, mostly hidden at this point, since no bank has been
        // chosen yet. The labels must therefore be attached when the form is built and not when a
        // tab opens.
        const std::pair<const char*, const char*> casos[] = {
            {"DBMemoObservacaoPagFor", "Observação Pagamento Eletrônico"},
            {"DBEdit11", "Código Pagamento INSS"},
            {"AdrockDBDateTimeEdit4", "Hora Consulta Saldo"},
            {"edtBanrisulTributoNumeroReferencia", "Nº Referência (Tributo)"},
            {"edtCodBarItau", "Código de Barra"},
            {"edtFavorecido_TabItau", "Favorecido"},
            {"edtCnpjCpfFavorecido_TabItau", "CPF/CNPJ"},
            {"DBEdit2", "Banco Pagador"},
            {"dbtCodBancoFornItau", "Banco"},
            {"dbtTipoCodBarItau", "Tipo Código de Barra"},
            {"edtAgenciaFornecedor_TabItau", "Agência"},
            {"edtContaFornecedor_TabItau", "Conta Corrente"},
            {"edtDigitoContaFornecedor_TabItau", "Dígito"},
            {"edtLinDig1BanrisulCtaTriComCodigoBarra", "Linha Digitável"},
            {"edtDataVencimentoBanrisulCtaTriComCodigoBarra", "Vencimento"},
            {"DBM_chave_pix", "Chave PIX"},
            {"cmbBanrisulModalidade", "Forma de Lançamento"},
            {"dbeFilialCitiBank", "Filial"},
        };
        for (auto [campo, titulo] : casos) EXPECT_EQ(rotulo(campo), titulo) << campo;
        // the layout label names the bar-code edit whichever layout it shows
        Banco(m, "341");
        Modalidade(m, "31");
        user::Select(m.Controle<TRadioGroup>("rgTipoLayoutItau"), 1);
        EXPECT_EQ(rotulo("edtCodBarItau"), "Linha Digitável");
        // the boleto field's description is the label of its value
        auto* descricao = m.Controle<TDBText>("dbtCampoBoleto_TabItau");
        // The field's description comes from the data, so it is a database text that acts as the
        // label. The link is checked through FocusControl, as its caption depends on the current
        // row.
        EXPECT_EQ(descricao->FocusControl(), m.Controle<TControl>("dbeCampoBoletoItau"));
        for (int i = 0; i < m.ComponentCount(); ++i) {
            TComponent* c = m.Components(i);
            // Takes in what a user can type into or choose from. TDBLookupComboBox is tested on
            // its own because, as in the VCL, it does not descend from TCustomComboBox.
            bool entrada = dynamic_cast<TCustomEdit*>(c) || dynamic_cast<TCustomComboBox*>(c) || dynamic_cast<TDBLookupComboBox*>(c);
            if (!entrada) continue;
            int rotulos = 0;
            // Compares each input with each label of the form. Counting the labels, and not
            // stopping at the first, is what reveals an input named twice.
            for (int j = 0; j < m.ComponentCount(); ++j)
                if (auto* l = dynamic_cast<TCustomLabel*>(m.Components(j)); l && l->FocusControl() == c) ++rotulos;
            EXPECT_EQ(rotulos, 1) << c->Name();  // named once, never twice
        }
    });
}

// The modality decides which purposes can be chosen. Some selectors lose single items and others
// are disabled as a whole, and the table covers both with one field.
TEST_F(FormaModalidade, PurposeItemsFollowTheModality) {
    for (auto [b, nome] : {std::pair{356, "Real"}, {409, "Unibanco"}})
        erp.Insert("KODRU_FIN.BANCO", {{"CODIGO_BANCO", b}, {"NOME", nome}, {"LEIAUTE_PAGFOR", "CNAB 240"},
                                       {"REMESSA_PAGAMENTO_ELETRONICO", "remessa"}});
    struct Caso {
        const char* banco;
        const char* modalidade;
        const char* seletor;
        int item;  // -1: the whole selector
        bool pode;
    };
    // Pairs of rows show the same item in both states: for bank 237, item 3 of
    // rgTipoServicoBradesco is open with "16" and closed with "01". Items are counted from 0, so a
    // new item placed in the middle of a group shifts these numbers.
    const Caso casos[] = {
        {"237", "16", "rgTipoServicoBradesco", 3, true},      {"237", "01", "rgTipoServicoBradesco", 3, false},
        {"237", "05", "rgTipoServicoBradesco", 0, true},      {"237", "05", "rgTipoServicoBradesco", 1, false},
        {"237", "04", "rgTipoServicoBradesco", 4, true},      {"237", "31", "rgTipoServicoDupBradesco", 2, false},
        {"237", "19", "rgTipoServicoDupBradesco", 2, true},   {"237", "13", "rgTipoServicoDupBradesco", 1, true},
        {"341", "60", "rgTipoServicoItau", 4, true},          {"341", "05", "rgTipoServicoItau", 4, false},
        {"341", "29", "rgTipoServicoItau", 3, true},          {"341", "07", "rgTipoServicoItau", 8, true},
        {"341", "13", "rgTipoServicoDupItau", 1, true},       {"341", "28", "rgTipoServicoDupItau", 0, false},
        {"409", "04", "rgTipoServicoUnb", 4, true},           {"409", "04", "rgTipoServicoUnb", 0, false},
        {"409", "02", "rgCamaraCompensacaoUnb", 2, false},    {"409", "01", "rgCamaraCompensacaoUnb", 2, true},
        {"356", "31", "rgTipoServicoDupReal", -1, false},     {"356", "11", "rgTipoServicoDupReal", -1, true},
    };
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.banco) + " " + c.modalidade + " " + c.seletor);
            Banco(m, c.banco);
            Modalidade(m, c.modalidade);
            auto* g = m.Controle<TCustomRadioGroup>(c.seletor);
            // With -1 the group itself is asked, as for rgTipoServicoDupReal, which is closed with
            // "31" and open with "11".
            EXPECT_EQ(c.item < 0 ? g->Enabled() : g->ItemEnabled(c.item), c.pode);
        }
        // Banco do Brasil (set on the record: it has no electronic remittance here)
        user::Focus(m.DBEdit_Valor);
        m.MainTable->FieldByName("CODIGO_BANCO_MODALIDADE")->SetAsInteger(1);
        m.MostraTabBanco();
        // With "05" the first item is closed and the extra service panel shows; "04" turns both
        // around, so neither may keep its state from the previous modality.
        Modalidade(m, "05");
        EXPECT_FALSE(m.Controle<TCustomRadioGroup>("rgTipoServicoBB")->ItemEnabled(0));
        EXPECT_TRUE(m.Controle<TPanel>("pnlTipoServPagBB")->Visible());
        Modalidade(m, "04");
        EXPECT_TRUE(m.Controle<TCustomRadioGroup>("rgTipoServicoBB")->ItemEnabled(0));
        EXPECT_FALSE(m.Controle<TPanel>("pnlTipoServPagBB")->Visible());
        Modalidade(m, "30");
        EXPECT_FALSE(m.Controle<TCustomRadioGroup>("rgTipoServicoDupBB")->Enabled());
    });
}

// Goes beyond the enabled flag: it tries the click and checks that the stored purpose does not
// move.
TEST_F(FormaModalidade, TheUserCannotPickAPurposeTheModalityRefuses) {
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        Banco(m, "237");
        Modalidade(m, "01");
        auto* g = m.Controle<TDBRadioGroup>("rgTipoServicoBradesco");
        user::Select(g, 4);
        // The group writes to the record when it is left, so the focus moves away before each
        // reading.
        user::Focus(m.DBEdit_Valor);
        EXPECT_EQ(S(m, "FINALIDADE_DOC"), "05");
        // The simulated user cannot click a disabled item, so the helper itself raises
        // ETestFailure. That is the expected result here and not an error of the test.
        EXPECT_THROW(user::Select(g, 3), vs::ui::ETestFailure);  // "04" pays taxes only
        user::Focus(m.DBEdit_Valor);
        EXPECT_EQ(S(m, "FINALIDADE_DOC"), "05");
        Modalidade(m, "16");
        // The same item is accepted once the modality is "16", which shows that the refusal came
        // from the modality and not from the item.
        user::Select(g, 3);
        user::Focus(m.DBEdit_Valor);
        EXPECT_EQ(S(m, "FINALIDADE_DOC"), "04");
    });
}


// A boleto of bank 341 needs two more parties. The payer is proposed from the title's local
// company and the drawer from the favoured party, without the user typing either.
TEST_F(FormaModalidade, ItauBoletoNamesItsPayerAndDrawer) {
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        Banco(m, "341");
        Modalidade(m, "31");
        EXPECT_TRUE(m.Controle<TPanel>("pnlFavorecidoItau")->Visible());
        EXPECT_TRUE(m.Controle<TPanel>("pnlDadosFavorecidoItau")->Visible());
        EXPECT_EQ(S(m, "RAZAO_SOCIAL_PAGADOR"), "Frigorífico Velmorra");  // the title's local company
        EXPECT_EQ(S(m, "CNPJ_CPF_PAGADOR"), "12345678000195");
        EXPECT_EQ(S(m, "RAZAO_SOCIAL_SACADOR"), "Boi Gordo Ltda");  // the favoured party
        EXPECT_EQ(S(m, "TIPO_PESSOA_SACADOR"), "J");
        EXPECT_EQ(S(m, "CNPJ_CPF_SACADOR"), "11222333000181");
        // what the user gave stays
        m.MainTable->FieldByName("RAZAO_SOCIAL_PAGADOR")->SetAsString("FILIAL NORTE");
        m.MainTable->FieldByName("CNPJ_CPF_SACADOR")->SetAsString("99888777000166");
        Modalidade(m, "30");
        EXPECT_EQ(S(m, "RAZAO_SOCIAL_PAGADOR"), "FILIAL NORTE");
        EXPECT_EQ(S(m, "CNPJ_CPF_SACADOR"), "99888777000166");
    });
}

// Typing a name into this edit changes the person kind to "F", but only if there is a name. The
// kind is set to "J" first so that a change can be seen.
TEST_F(FormaModalidade, ANameTypedAsSicredisFavouredPartyMakesItAPerson) {
    erp.Insert("KODRU_FIN.BANCO", {{"CODIGO_BANCO", 748}, {"NOME", "Sicredi"}, {"LEIAUTE_PAGFOR", "CNAB 240"},
                                   {"REMESSA_PAGAMENTO_ELETRONICO", "remessa"}});
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        Banco(m, "748");
        Modalidade(m, "11");
        auto* nome = m.Controle<TDBEdit>("EdtSicrediFavorecido");
        ASSERT_TRUE(nome);
        m.MainTable->FieldByName("TIPO_PESSOA_FAVORECIDO")->SetAsString("J");
        // Leaving the edit empty runs the same exit handler and must not touch the kind.
        user::Fill(nome, "");
        user::Focus(m.DBEdit_Valor);
        EXPECT_EQ(S(m, "TIPO_PESSOA_FAVORECIDO"), "J");  // no name: no change
        user::Fill(nome, "MARIA DA SILVA");
        user::Focus(m.DBEdit_Valor);
        EXPECT_EQ(S(m, "TIPO_PESSOA_FAVORECIDO"), "F");
    });
}

// A title that pays a favoured party opens with that party's account and person kind locked,
// and every locked edit looks locked; without one they stay editable.
TEST_F(FormaModalidade, AFavouredPartysDataOpensReadOnlyAndPainted) {
    // Code 0 stands for a title without a favoured party and 11 for one with it. The title is
    // updated before the form opens, because the lock is applied on opening.
    for (int favorecido : {0, 11}) {
        SCOPED_TRACE(favorecido);
        erp.Exec("UPDATE KODRU_FIN.TITULO_PAGAR SET CODIGO_FAVORECIDO = :F WHERE SEQUENCIAL_TITULO_PAGAR = 1",
                 {{"F", Variant(favorecido)}});
        NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
            bool travado = favorecido > 0;
            // Three tabs stand for the rest. Their controls share a prefix and end in the name of
            // the tab, which is how they are found here.
            for (const char* aba : {"TabItau", "TabBrasil", "TbSSicoob"}) {
                auto* tipo = m.Controle<TDBRadioGroup>(std::string("rgTipoPessoaFavorecido_") + aba);
                auto* documento = m.Controle<TDBEdit>(std::string("edtCnpjCpfFavorecido_") + aba);
                ASSERT_TRUE(tipo && documento) << aba;
                EXPECT_EQ(tipo->ReadOnly(), travado) << aba;
                EXPECT_EQ(documento->ReadOnly(), travado) << aba;
                // The colour is compared as a yes or no, so both passes are checked: painted like
                // the background when locked, and not so when editable.
                EXPECT_EQ(documento->Color() == clBtnFace, travado) << aba;
            }
            EXPECT_NE(m.DBEdit_Valor->Color(), clBtnFace);  // not the favoured party's
            EXPECT_FALSE(m.DBEdit_Valor->ReadOnly());
        });
    }
}

// The GPS codes are a fixed list that needs nothing stored: each code brings the document kind
// of the identification it asks for.
TEST_F(FormaModalidade, UnibancoGpsTakesItsRevenueCodeAndDocumentKindFromTheGpsCodes) {
    erp.Insert("KODRU_FIN.BANCO", {{"CODIGO_BANCO", 409}, {"NOME", "Unibanco"}, {"LEIAUTE_PAGFOR", "CNAB 240"},
                                   {"REMESSA_PAGAMENTO_ELETRONICO", "remessa"}});
    NovaModalidade([&](TF_Titulo_Pagar_Detalhe_Modalidade& m) {
        Banco(m, "409");
        // Modality codes belong to their bank: "05" opens the tax sheet here, while for bank 41 it
        // is a savings credit.
        Modalidade(m, "05");  // a tax: the tax sheet
        auto* receita = m.Controle<TDBEdit>("dbeCodReceitaUnb");
        auto* tipo = m.Controle<TDBEdit>("dbeTipoDocUnb");
        ASSERT_TRUE(receita && tipo);
        EXPECT_EQ(receita->Parent(), m.Controle<TTabSheet>("TabTributoUnb"));
        // F3 in the code edit: the 76 GPS codes, by document kind
        ui.ExpectModal<TF_PesquisaGlobal>([&](TF_PesquisaGlobal& p) {
            EXPECT_EQ(p.Query->RecordCount(), 76);
            // The list opens sorted by document kind, so its first row has kind "1".
            EXPECT_EQ(p.Query->FieldByName("Tipo documento")->AsString(), "1");
            ASSERT_TRUE(p.Query->Locate("Código", Variant("1007")));
            EXPECT_EQ(p.Query->FieldByName("Descrição")->AsString(), "Contribuinte Individual - Recolhimento Mensal - NIT/PIS/PASEP");
            EXPECT_EQ(p.Query->FieldByName("Tipo documento")->AsString(), "7");
            // Locate moves the current row, and OK takes the row where the cursor stands. This
            // last call is therefore also the choice, and moving it before the check of "1007"
            // would store that code instead.
            ASSERT_TRUE(p.Query->Locate("Código", Variant("2100")));
            EXPECT_EQ(p.Query->FieldByName("Descrição")->AsString(), "Empresas em Geral CNPJ");
            user::Click(p.B_OK);
        });
        user::Key(receita, 114);
        EXPECT_EQ(S(m, "CODIGO_RECEITA_TRIBUTO"), "2100");
        // F3 in the kind edit: the kind of the chosen row
        ui.ExpectModal<TF_PesquisaGlobal>([&](TF_PesquisaGlobal& p) {
            ASSERT_TRUE(p.Query->Locate("Código", Variant("2100")));
            user::Click(p.B_OK);
        });
        // The same list is opened from the other edit, but here the kind of the row is taken:
        // "2100" brings "3".
        user::Key(tipo, 114);
        EXPECT_EQ(S(m, "TIPO_DOCUMENTO"), "3");
        // a cancelled search changes nothing; a hidden button is not clicked
        ui.ExpectModal<TF_PesquisaGlobal>([&](TF_PesquisaGlobal& p) { user::Click(p.B_Cancela); });
        user::Key(tipo, 114);
        EXPECT_EQ(S(m, "TIPO_DOCUMENTO"), "3");
        // F3 in the edit works by clicking the search button, so with the button hidden the key
        // does nothing. No modal is queued for it.
        m.Controle<TSpeedButton>("psqTipoDocUnb")->SetVisible(false);
        user::Key(tipo, 114);
    });
}

}  // namespace
