// The recipient's manifestation from the inbox against the fake authority: the settings check,
// the 1..50 keys rule, the event list per kind, mixed replies per key, the CT-e disagreement
// and its cancellation, and the history written for accepted events only.
#include <gmock/gmock.h>

#include <filesystem>
#include <map>

#include "src/xml_import/U_Notas_Destinadas_Mde.h"
#include "tests/src/xml_import/CaixaEntradaFixture.h"
#include "tests/support/fakes/SefazFake.h"

namespace vs::test {
namespace {

namespace user = vs::ui::user;
namespace fs = std::filesystem;
using ::testing::ElementsAre;

// The lambda initialises a static, so the folder is emptied and created once per process, on the
// first call. Later calls return the same path, which lets all the tests share the certificate
// files and the home directory below it.
const std::string& Pasta() {
    static const std::string p = [] {
        std::string d = fs::temp_directory_path().string() + "/vs_caixa_mde_" + std::to_string(::getpid());
        fs::remove_all(d);  // a pid given out again must not find an earlier run's files
        fs::create_directories(d);
        return d;
    }();
    return p;
}
// Generated once and reused by every test. The CNPJ given here is the one the missing-host message
// must name in SelectionRulesAndMissingSettings, and the password must match the SENHA_CERTIFICADO
// written in SetUp.
const vs::fakes::SefazCertificados& Certificados() {
    static auto c = vs::fakes::SefazCertificados::Gera(Pasta() + "/cert", "11222333000181", "senha-A1");
    return c;
}

class Manifestacao : public CaixaEntradaTest {
protected:
    // The base SetUp comes first because the steps after it use the database it provides.
    // VELMORRA_HOME is pointed at the test's own home folder, replacing any value already set, and
    // both the NF-e and the CT-e configuration are written there, since the tests send events of
    // both kinds.
    void SetUp() override {
        CaixaEntradaTest::SetUp();
        sefaz.Start();
        fs::create_directories(Pasta() + "/home");
        setenv("VELMORRA_HOME", (Pasta() + "/home").c_str(), 1);
        sefaz.EscreveConfiguracao(Pasta() + "/home/nfeConfig.ini", Certificados());
        sefaz.EscreveConfiguracao(Pasta() + "/home/cteConfig.ini", Certificados());
        ParametrosEDoc();
        // There is no WHERE, so every row of PARAMETROS gets the client certificate and its
        // password.
        erp.Exec("UPDATE KODRU_NFE.PARAMETROS SET MENSAGEIRO = 'N', CAMINHO_CERTIFICADO = :C, SENHA_CERTIFICADO = 'senha-A1'",
                 {{"C", Variant(Certificados().clientePfx)}});
    }
    // The variable is removed so that a later test in the same process does not find this home
    // folder.
    void TearDown() override {
        CaixaEntradaTest::TearDown();
        sefaz.Stop();
        unsetenv("VELMORRA_HOME");
    }
    // Gives one "key event" string per history row, such as the key followed by " 1" or " X".
    // Ordering by the row's id makes the result show the order in which the events were recorded,
    // which the tests compare with the grid order.
    std::vector<std::string> Historico() {
        std::vector<std::string> r;
        for (auto& l : erp.Rows("SELECT CHAVE_ACESSO, EVENTO FROM KODRU_NFE.HISTORICO_MANIFESTO ORDER BY ID_HISTORICO_MANIFESTO"))
            r.push_back(l[0].AsString() + " " + l[1].AsString());
        return r;
    }
    // A new fixture object is built for each test, so each one has its own fake authority, while
    // the certificates are shared.
    vs::fakes::SefazFake sefaz{Certificados(), VS_XSD_DIR};
};

TEST_F(Manifestacao, NfeKeysGetOneEventEachAndOnlyAcceptedOnesAreRecorded) {
    const std::string k1 = "35240312345678000190550010000010011000010011";
    const std::string k2 = "35240312345678000190550010000010021000010021";
    const std::string k3 = "35240312345678000190550010000010031000010031";
    for (int i = 1; i <= 3; ++i) Documento(i, i == 1 ? k1 : i == 2 ? k2 : k3);
    sefaz.PublicaNFe(k1, "<nfeProc/>");
    sefaz.PublicaNFe(k2, "<nfeProc/>");  // k3 is unknown to the authority
    AbreCaixa();
    for (const std::string& k : {k1, k2, k3}) Marca(k);
    // The handler must be registered before the click on b_mde that opens the dialog. Its checks
    // run against the open form, and the click on SpeedButton2 sends the events.
    ui.ExpectModal<TF_Notas_Destinadas_Mde>([&](TF_Notas_Destinadas_Mde& f) {
        EXPECT_EQ(f.Memo1->Lines()->Count(), 3);
        EXPECT_EQ(f.ComboBox1->Items()->Count(), 4);
        EXPECT_TRUE(f.ComboBox1->Enabled());
        EXPECT_EQ(f.edFuso->Text(), "-03:00");
        user::Select(f.ComboBox1, "Confirmação da Operação");
        f.Memo2->SetText("texto que não segue com a confirmação");
        user::Click(f.SpeedButton2);
    });
    EXPECT_FALSE(caixa->ProgressBar1->Visible());
    user::Click(caixa->b_mde);
    EXPECT_THAT(Historico(), ElementsAre(k2 + " 1", k1 + " 1"));  // newest row first in grid order
    // The bar walked every key line and is hidden again.
    EXPECT_EQ(caixa->ProgressBar1->Max(), 2);
    EXPECT_EQ(caixa->ProgressBar1->Position(), 2);
    EXPECT_FALSE(caixa->ProgressBar1->Visible());
    auto eventos = sefaz.EventosRegistrados();
    // Two events for three keys: k3 was refused. The ASSERT also guards the indexed read that
    // follows.
    ASSERT_EQ(eventos.size(), 2u);
    EXPECT_EQ(eventos[0].substr(0, 6), "210200");
    auto log = LogLinhas();
    // The keys go in grid order, k3, k2, k1, so the refusal of k3 comes first, at index 2, and the
    // result of k1 is the last line, at index 8. The ASSERT keeps these indexes in range.
    ASSERT_EQ(log.size(), 9u);
    EXPECT_EQ(log[1], "Enviando MDe a Sefaz...");
    EXPECT_EQ(log[8], "Manifesto da Chave " + k1 + " - Evento registrado e vinculado a NF-e!");
    EXPECT_EQ(CorLog(8), clGreen);
    EXPECT_EQ(log[2], "Manifesto da Chave " + k3 + " - Rejeição: Chave de Acesso inexistente!");
    EXPECT_EQ(CorLog(2), clRed);

    // Sent again, the authority answers 573 and the event is recorded once more.
    user::Click(lista->btnLocaliza);
    Marca(k1);
    ui.ExpectModal<TF_Notas_Destinadas_Mde>([&](TF_Notas_Destinadas_Mde& f) {
        user::Select(f.ComboBox1, "Confirmação da Operação");
        user::Click(f.SpeedButton2);
    });
    user::Click(caixa->b_mde);
    // Two rows from the first send plus one for the repeated k1 make three: the duplicate reply
    // counts as accepted. Index 2 is again the first result because the log has started afresh.
    EXPECT_EQ(Historico().size(), 3u);
    EXPECT_EQ(CorLog(2), clGreen);
    EXPECT_NE(LogLinhas()[2].find("Duplicidade"), std::string::npos);
}

// An import stopped half-way keeps its document in the inbox and the list with what is left to
// do; the confirmation it never sent goes from the inbox's manifestation, and while the
// authority refuses it the document stays.
TEST_F(Manifestacao, AnInterruptedImportStaysListedUntilItsConfirmationIsSent) {
    const std::string salva = "35240312345678000190550010000010011000010011";
    const std::string fechada = "35240312345678000190550010000010021000010021";
    const std::string confirmada = "35240312345678000190550010000010031000010031";
    const std::string divergente = "35240312345678000190550010000010041000010041";
    const std::string nova = "35240312345678000190550010000010051000010051";
    const std::string chaves[] = {salva, fechada, confirmada, divergente, nova};
    for (int i = 0; i < 5; ++i) Documento(i + 1, chaves[i]);
    const Row importada{{"IMPORTADA", 1}, {"ESPECIE", "NFE"}};
    // Copies the common columns and adds the key and the situation. The invoice number is 2000 +
    // seq, so seq 10 becomes 2010, the number looked up in the list below.
    auto nota = [&](int seq, const std::string& chave, const char* situacao) {
        Row r = importada;
        r.push_back({"CHAVE_ACESSO_NFE", chave});
        r.push_back({"SITUACAO", situacao});
        Nota(seq, 2000 + seq, r);
    };
    nota(10, salva, "A");
    nota(11, fechada, "F");
    nota(12, confirmada, "F");
    // This invoice has the same situation F as fechada. The recorded event 1 is the only
    // difference, and it is what takes the document off the inbox.
    Evento(900, confirmada, "1");
    nota(13, divergente, "D");  // closed with divergences: nothing of the import is left
    AbreCaixa();
    EXPECT_EQ(Valor(salva, "IMPORTACAO"), "Salva e não fechada");
    EXPECT_EQ(Valor(salva, "CADASTRADO"), "Sim");
    EXPECT_EQ(Valor(fechada, "IMPORTACAO"), "Fechada sem a confirmação");
    EXPECT_EQ(Linha(confirmada), -1);
    EXPECT_EQ(Linha(divergente), -1);
    EXPECT_EQ(Valor(nova, "IMPORTACAO"), "");
    EXPECT_EQ(Valor(nova, "CADASTRADO"), "Não");
    // The invoice list tells the same of each invoice.
    user::SelectPage(lista->pgPrincipal, lista->tsNotasEntrada);
    // Both boxes are ticked before the search so that the closed and the divergent invoices are in
    // the list too.
    lista->CkbFechadas->SetChecked(true);
    lista->CkbDivergentes->SetChecked(true);
    user::Click(lista->btnLocaliza);
    // Keyed by invoice number, so the comparison does not depend on the order of the rows.
    std::map<int, std::string> pendentes;
    TQuery* q = lista->Q_Nota_Entrada;
    for (q->First(); !q->Eof(); q->Next())
        pendentes[static_cast<int>(q->FieldByName("NOTA_ENTRADA")->AsInteger())] = q->FieldByName("IMPORTACAO_PENDENTE")->AsString();
    EXPECT_EQ(pendentes, (std::map<int, std::string>{{2010, "Salva e não fechada"}, {2011, "Fechada sem a confirmação"},
                                                     {2012, ""}, {2013, ""}}));
    ASSERT_NE(lista->view_NotasEntrada->GetColumnByFieldName("IMPORTACAO_PENDENTE"), nullptr);
    EXPECT_EQ(lista->view_NotasEntrada->GetColumnByFieldName("IMPORTACAO_PENDENTE")->Caption(), "Importação");

    user::SelectPage(lista->pgPrincipal, lista->tsImportacaoXML);
    // One full round: mark, choose the confirmation, send and search again so the grid shows the
    // new state. Marca needs the row to be listed, so this can run only while fechada is still
    // pending.
    auto confirma = [&] {
        Marca(fechada);
        ui.ExpectModal<TF_Notas_Destinadas_Mde>([&](TF_Notas_Destinadas_Mde& f) {
            user::Select(f.ComboBox1, "Confirmação da Operação");
            user::Click(f.SpeedButton2);
        });
        user::Click(caixa->b_mde);
        user::Click(lista->btnLocaliza);
    };
    // The key is made known to the authority first. Otherwise the refusal could come from an
    // unknown key, as with k3 in the first test, and not from the forced status 596.
    sefaz.PublicaNFe(fechada, "<nfeProc/>");
    sefaz.StatusEvento(596, "Rejeição: Evento apresentado fora do prazo");
    confirma();
    // The only row is the one set up at the start, so the refused event wrote nothing.
    EXPECT_TRUE(Historico() == std::vector<std::string>{confirmada + " 1"});
    EXPECT_EQ(Valor(fechada, "IMPORTACAO"), "Fechada sem a confirmação");
    // Status 0 ends the forced refusal, and the same round is now accepted.
    sefaz.StatusEvento(0, "");
    confirma();
    EXPECT_THAT(Historico(), ::testing::UnorderedElementsAre(confirmada + " 1", fechada + " 1"));
    EXPECT_EQ(Linha(fechada), -1);
    EXPECT_EQ(Valor(salva, "IMPORTACAO"), "Salva e não fechada");
}

TEST_F(Manifestacao, SelectionRulesAndMissingSettings) {
    for (int i = 1; i <= 51; ++i) {
        // Starting at 1001 keeps n at four digits up to 1051, so each key has 44 digits: 30 + 4 +
        // 5 + 4 + 1.
        std::string n = std::to_string(1000 + i);
        Documento(i, "352403123456780001905500100000" + n + "10000" + n + "1");
    }
    AbreCaixa();
    user::Click(caixa->b_mde);
    EXPECT_THAT(LogLinhas(), ElementsAre("Nenhuma nota foi selecionada para Manifestar!"));
    user::Click(caixa->btnSelecionarTodos);
    // With all 51 marked the limit is exceeded by one. No dialog is expected here, only the
    // message.
    user::Click(caixa->b_mde);
    EXPECT_THAT(LogLinhas(), ElementsAre("Selecione no mímino 1 chave e no máximo 50 chaves."));
    // 50 are accepted: the dialog opens.
    vs::ui::user::ClickCell(Grade(), 0, Grade()->GetColumnByFieldName("check")->VisibleIndex());
    ui.ExpectModal<TF_Notas_Destinadas_Mde>([&](TF_Notas_Destinadas_Mde& f) {
        EXPECT_EQ(f.Memo1->Lines()->Count(), 50);
        user::CloseForm(&f);
    });
    user::Click(caixa->b_mde);

    erp.Exec("UPDATE KODRU_NFE.PARAMETROS SET XML_SENHA = NULL, XML_GRUPO = NULL");
    lista->redtResultado->Lines()->Clear();
    // The inner catch checks the message and rethrows, so that EXPECT_THROW still sees the
    // exception. A call that does not throw therefore fails the test as well.
    EXPECT_THROW(
        {
            try {
                caixa->ConectaEDoc();
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message, "Atenção! Host não configurado para CNPJ 11222333000181");
                throw;
            }
        },
        Exception);
    // Both missing settings are reported, group before password, although the call ends in an
    // exception.
    EXPECT_THAT(LogLinhas(), ElementsAre("Atenção! Grupo não configurado!", "Atenção! Senha não configurada!"));
}

TEST_F(Manifestacao, CteDisagreementAndItsCancellation) {
    const std::string c1 = "35240312345678000190570010000010011000010011";
    const std::string c2 = "35240312345678000190570010000010021000010021";
    Documento(1, c1, {{"TIPO_CONSULTA", "CTE"}});
    Documento(2, c2, {{"TIPO_CONSULTA", "CTE"}});
    AbreCaixa();
    Marca(c1);
    Marca(c2);
    ui.ExpectModal<TF_Notas_Destinadas_Mde>([&](TF_Notas_Destinadas_Mde& f) {
        // The disagreement is preselected and the box locked. Index 4 lies beyond the four
        // choices, 0 to 3, that the NF-e dialog offered.
        EXPECT_EQ(f.ComboBox1->ItemIndex(), 4);
        EXPECT_FALSE(f.ComboBox1->Enabled());
        f.Memo2->SetText("Serviço não contratado pelo tomador");
        user::Click(f.SpeedButton2);
    });
    user::Click(caixa->b_mde);
    EXPECT_THAT(Historico(), ElementsAre(c2 + " X", c1 + " X"));

    // One in disagreement and one without events: conflicting.
    erp.Exec("DELETE FROM KODRU_NFE.HISTORICO_MANIFESTO WHERE CHAVE_ACESSO = :K", {{"K", Variant(c2)}});
    user::Click(lista->btnLocaliza);
    Marca(c1);
    Marca(c2);
    // No dialog is expected: the mixed selection is refused before one opens.
    user::Click(caixa->b_mde);
    EXPECT_EQ(LogLinhas().back(), "As chaves selecionadas estão com situação MDe Diferentes. Por favor verifique!");

    // A key in disagreement is offered the cancellation, which names the disagreement's protocol.
    user::Click(lista->btnLocaliza);
    Marca(c1);
    ui.ExpectModal<TF_Notas_Destinadas_Mde>([&](TF_Notas_Destinadas_Mde& f) {
        EXPECT_EQ(f.ComboBox1->ItemIndex(), 5);
        user::Click(f.SpeedButton2);
    });
    user::Click(caixa->b_mde);
    EXPECT_EQ(Historico().back(), c1 + " CX");
    auto eventos = sefaz.EventosRegistrados();
    // Two disagreements plus the cancellation. The row deleted above was only in the local
    // history, so the authority still counts both, and the cancellation is at index 2.
    ASSERT_EQ(eventos.size(), 3u);
    EXPECT_EQ(eventos[2].substr(0, 6), "610111");
    EXPECT_EQ(CorLog(static_cast<int>(LogLinhas().size()) - 1), clGreen);
    user::Click(lista->btnLocaliza);
    EXPECT_EQ(Valor(c1, "MDEDESCRICAO"), "Cancelamento Desacordo");
}

}  // namespace
}  // namespace vs::test
