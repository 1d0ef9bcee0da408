// The manager-service screen's printing: the PDF and printer ways against the fake manager
// service, the closing messages, the conference copy of a note not yet authorised, the
// cancelled-note copy, the service printer list and the user's printer preference.

#include "src/edoc/U_eDoc.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "platform/os/Files.h"
#include "platform/os/Folders.h"
#include "platform/print/Report.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/User.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_Preview.h"
#include "src/edoc/U_eDocImpressaoConferencia.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/ManagerServiceFake.h"

namespace {

using vs::fakes::ManagerServiceFake;
namespace user = vs::ui::user;

// The seeded rows, the expected requests and the name of the downloaded file share this key, so it
// is written once.
const std::string kChave = "35260112345678000199550010000001231000001234";

// Makes a real one-page PDF with the report engine, because the PDF way merges what it downloads
// and so needs a readable document. The band and the label are owned by the report and freed with
// it.
std::string PdfPequeno() {
    TBandReport r(nullptr);
    auto* b = new TReportBand(&r);
    b->SetBandType(rbTitle);
    b->SetParent(&r);
    b->SetHeight(40);
    auto* l = new TReportLabel(&r);
    l->SetParent(b);
    l->SetCaption("DANFE");
    const std::string arquivo = ::testing::TempDir() + "danfe_fake.pdf";
    r.ExportToPdf(arquivo);
    std::ifstream in(arquivo, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The manager screen in service mode, with the service replaced by a local fake that answers set
// replies and records the requests. SetUp leaves out the note's own row and the sales parameters,
// which each test adds through Nota.
class EDocImpressao : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    ManagerServiceFake manager;

    void SetUp() override {
        UiTest::SetUp();
        // Started first because its port is written into EDOC_PORTA below.
        manager.Start();
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"TIPO_PESSOA", "J"}, {"CGC", "12.345.678/0001-99"},
                                         {"UF", "SP"}, {"CIDADE", "SAO PAULO"}});
        erp.Insert("KODRU_NFE.PARAMETROS",
                   {{"CODIGO_EMPRESA", 1}, {"MENSAGEIRO", "M"}, {"EDOC_HOST", "127.0.0.1"}, {"EDOC_PORTA", manager.Port()},
                    {"EDOC_GRUPO", "FRIGO"}, {"EDOC_USUARIO", "edoc"}, {"EDOC_SENHA", "x"}, {"EDOC_DELIMITADOR", "|"},
                    {"EDOC_TEMPO_RESPOSTA", 5}, {"IMPRESSORAS_EDOC", " Padrao ; ;Sala Fiscal/1 ç; Expedicao ;"}});
        // The tax of 100.0 and the fund of 10.0 are kept apart here; the conference copy prints
        // 90,00, the difference.
        erp.Insert("KODRU_NFE.VW_NFE2", {{"ID_NOTA_FISCAL", 10}, {"CODIGO_EMPRESA", 1}, {"CHAVE_ACESSO", kChave},
                                         {"SERIE", "1"}, {"NUMERO_DOCUMENTO", 123}, {"TIPO_DOCUMENTO", 1},
                                         {"NOME_DEST", "ACOUGUE BOM"}, {"CNPJ_CPF_DEST", "98765432000110"},
                                         {"FANTASIA_EMIT", "FRIGORIFICO"}, {"DATA_EMISSAOH", "2026-01-05T08:00:00-03:00"},
                                         {"VALOR_ICMS", 100.0}, {"VALOR_FCP", 10.0}, {"VALOR_TOTAL_NOTA", 1000.0}});
        erp.Insert("KODRU_NFE.VW_ITEM_NFE2", {{"ID_ITEM_NOTA", 1}, {"ID_NOTA_FISCAL", 10}, {"NUMERO_ITEM", 1},
                                              {"CODIGO_PRODUTO", "P1"}, {"DESCRICAO", "CARNE BOVINA"},
                                              {"QUANTIDADE_COMERCIAL", "10.0000"}, {"TOTAL_ITEM", "1000.00"},
                                              {"TIPO_DEVOLUCAO", "V"}});
        erp.Insert("KODRU_NFE.VW_FATURA2", {{"ID_NOTA_FISCAL", 10}, {"NUMERO_PARCELA", 1}, {"VALOR_PARCELA", 600.0},
                                            {"DATA_VENCIMENTO", EncodeDate(2026, 2, 5)}});
        // A second installment of zero and without a due date, which the conference copy has to
        // leave out.
        erp.Insert("KODRU_NFE.VW_FATURA2", {{"ID_NOTA_FISCAL", 10}, {"NUMERO_PARCELA", 2}, {"VALOR_PARCELA", 0.0}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        // Replies to the mode and certificate requests, set here so that the tests need to add
        // just the ones for printing.
        manager.Responde("/ManagerAPIWeb/nfe/modo", {"ModoOperacao=Normal\r\nNumeroAutomatico=0\r\nAMBIENTE=2"});
        manager.Responde("/ManagerAPIWeb/nfe/modo?GETVENCIMENTOCERTIFICADO", {"31/12/2099 00:00:00"});
        RegistraEDoc();
    }
    // The service is stopped before the base class tears down the interface.
    void TearDown() override {
        manager.Stop();
        UiTest::TearDown();
    }

    // Sets what decides the way of printing: status, form of emission, PDF or printer, and whether
    // a cancelled note prints with its band. It inserts fixed keys, note 10 and company 1, so
    // calling it again in a test requires deleting both rows first.
    void Nota(const std::string& situacao, int forma, int pdf, int tarja) {
        erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 10}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", situacao},
                                             {"FORMA_EMISSAO", forma}, {"TIPO_DOCUMENTO", "1"}, {"NUMERO_DOCUMENTO", 123},
                                             {"SERIE", "1"}, {"CHAVE_ACESSO", kChave}});
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"UTILIZA_NFE", 1}, {"IMPRIME_DOCUMENTO_PDF", pdf},
                                            {"NFE_TARJA_CANCELADA", tarja}});
    }
    TF_eDoc* Tela() { return dynamic_cast<TF_eDoc*>(CriaGerenciadorEdoc(0, 1)); }
};

// The conference copy's three title labels as printed on its first page.
std::string Titulo(TConferenciaNFe& c) {
    std::string r;
    for (const char* n : {"ppLabelTitulo1", "ppLabelTitulo2", "ppLabelTitulo3"}) {
        const TReportItem* i = c.Relatorio->Pages().empty() ? nullptr : c.Relatorio->Pages()[0].Find(n);
        r += (r.empty() ? "" : "|") + (i ? i->Text : std::string("?"));
    }
    return r;
}

TEST_F(EDocImpressao, PdfWayDownloadsMergesAndPrints) {
    Nota("A", 1, 1, 0);
    // The service answers a print request with the address of the document, not with the document,
    // so the fake serves both: the address from nfe/imprime and the file at that address.
    manager.Responde("/ManagerAPIWeb/pdf/danfe.pdf", {PdfPequeno()});
    manager.Responde("/ManagerAPIWeb/nfe/imprime",
                     {"http://127.0.0.1:" + std::to_string(manager.Port()) + "/ManagerAPIWeb/pdf/danfe.pdf"});
    TF_eDoc* t = Tela();
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        ui.ExpectMessage("Documentos impressos na impressora padrão!").Type(mtInformation);
        user::Click(f.btnImprime);
        // The button is usable again once the run ends.
        EXPECT_TRUE(f.btnImprime->Enabled());
        user::Click(f.B_Sair);
    });
    t->gerenciarNFe(10);
    auto modo = manager.Pedidos("/ManagerAPIWeb/nfe/modo");
    ASSERT_FALSE(modo.empty());
    // The last mode request is the one examined, since earlier ones may come from opening the
    // screen.
    EXPECT_EQ(modo.back().consulta, "ImprimirUnidadeTributada=0");
    auto pedidos = manager.Pedidos("/ManagerAPIWeb/nfe/imprime");
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].consulta, "ChaveNota=" + kChave + "&url=1&ModoImpressao=PDF");
    // The download is stored in the temporary folder under the note's key.
    EXPECT_TRUE(FileExists(IncludeTrailingPathDelimiter(vs::os::TempFolder()) + kChave + ".pdf"));
    // One request to the shell, to print a file whose name contains Danfe: the merged document,
    // and not the download named by its key.
    ASSERT_EQ(ui.ShellRequests().size(), 1u);
    EXPECT_EQ(ui.ShellRequests()[0].Operation, "print");
    EXPECT_NE(ui.ShellRequests()[0].File.find("Danfe"), std::string::npos);
}

TEST_F(EDocImpressao, PrinterWayAndItsClosingMessages) {
    // One status and form of emission with the message that closes the run. The field pedidos is
    // how many print requests the service must have received.
    struct Caso {
        std::string situacao;
        int forma, tarja;
        std::string mensagem;
        int pedidos;
    };
    // An authorised note and one in contingency are printed by the service. A note in typing with
    // normal emission is refused, and so is a cancelled one while the band parameter is 0; the
    // next test turns that parameter on.
    const Caso casos[] = {
        {"A", 1, 0, "Documentos impressos na impressora padrão!", 1},
        // contingency form: the service renders it
        {"D", 2, 0, "Documentos impressos na impressora padrão!", 1},
        {"D", 1, 0, "Os Documentos 123 não serão impressos pois não se encontram Autorizados, Cancelados ou Denegados!", 0},
        {"C", 1, 0, "Os Documentos 123 não serão impressos pois não se encontram Autorizados, Cancelados ou Denegados!", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.situacao + std::to_string(c.forma));
        // Nota inserts the same keys on each pass, so the rows of the previous case have to go
        // first.
        erp.Exec("DELETE FROM KODRU_NFE.NOTA_FISCAL");
        erp.Exec("DELETE FROM KODRU_VEN.PARAMETROS");
        Nota(c.situacao, c.forma, 0, c.tarja);
        // Forgets the requests of the previous case, so the count below belongs to this one.
        manager.Limpa();
        TF_eDoc* t = Tela();
        ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
            f.CheckUtilizaImpressaoEdoc->SetChecked(true);
            // Index 1 is the printer "Sala Fiscal/1 ç", whose space, slash and accent put the
            // encoding of the address to the test.
            f.ComboBoxImpressoras->SetItemIndex(1);
            ui.ExpectMessage(c.mensagem);
            user::Click(f.btnImprime);
            user::Click(f.B_Sair);
        });
        t->gerenciarNFe(10);
        auto pedidos = manager.Pedidos("/ManagerAPIWeb/nfe/imprime");
        // An ASSERT, as the next check reads the first request.
        ASSERT_EQ(static_cast<int>(pedidos.size()), c.pedidos);
        if (c.pedidos) {
            // The printer name is encoded as UTF-8 for the query: the space becomes +, the slash
            // %2F and ç the two bytes %C3%A7.
            EXPECT_EQ(pedidos[0].consulta, "ChaveNota=" + kChave +
                                               "&Impressora=Sala+Fiscal%2F1+%C3%A7&ModoImpressao=Impressora&quantidade=1&Url=0");
        }
    }
}

TEST_F(EDocImpressao, CancelledNoteWithTheBandPrintsItsCancelledCopy) {
    // Cancelled, with the band parameter at 1, the combination that prints where the last case
    // above was refused.
    Nota("C", 1, 0, 1);
    TF_eDoc* t = Tela();
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        ui.ExpectMessage("Documentos impressos na impressora padrão!");
        user::Click(f.btnImprime);
        user::Click(f.B_Sair);
    });
    t->gerenciarNFe(10);
    // The copy is printed by the application itself: one local job and no print request to the
    // service.
    ASSERT_EQ(ui.PrintJobs().size(), 1u);
    EXPECT_TRUE(manager.Pedidos("/ManagerAPIWeb/nfe/imprime").empty());
    // The middle label holds a single space in this title, hence the blank between the bars.
    EXPECT_EQ(Titulo(*t->ConferenciaNFe), "Documento| |Cancelado");
}

TEST_F(EDocImpressao, PreviewOfANoteInTypingShowsItsConferenceCopy) {
    Nota("D", 1, 0, 0);
    TF_eDoc* t = Tela();
    std::string texto, titulo;
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        // The preview opens during the click on btnPreview, so its handler is queued beforehand.
        // The text and the title are copied while it is open and compared later.
        ui.ExpectModal<TF_Preview>([&](TF_Preview& p) {
            texto = f.ConferenciaNFe->Relatorio->Text();
            titulo = Titulo(*f.ConferenciaNFe);
            user::Click(p.B_Sair);
        });
        user::Click(f.btnPreview);
        user::Click(f.B_Sair);
    });
    t->gerenciarNFe(10);
    // A note in typing is previewed from the database alone, without asking the service for a
    // rendering.
    EXPECT_TRUE(manager.Pedidos("/ManagerAPIWeb/nfe/imprime").empty());
    EXPECT_EQ(titulo, "Documento|para|Conferência");
    // Seeded values as the copy formats them: 98765432000110 becomes 98.765.432/0001-10, the date
    // 2026-01-05T08:00:00-03:00 becomes 05/01/2026, and the first installment is one line of
    // number, due date and amount.
    for (const char* parte : {"ACOUGUE BOM", "98.765.432/0001-10", "05/01/2026",
                              "CARNE BOVINA", "0,0000", "1 05/02/2026 600,00", "90,00"})
        EXPECT_NE(texto.find(parte), std::string::npos) << parte << "\n" << texto;
    // an installment of 0.00 is not listed
    EXPECT_EQ(texto.find("600,00   2"), std::string::npos);
}

TEST_F(EDocImpressao, ACancelledNoteWithoutTheBandIsNotPreviewed) {
    // The band parameter is 0, so there is no cancelled copy to show and the preview is refused
    // with a message.
    Nota("C", 1, 0, 0);
    TF_eDoc* t = Tela();
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        ui.ExpectMessage("ATENÇÃO! Somente é permitido visualizar uma nota que não esteja cancelada!");
        user::Click(f.btnPreview);
        user::Click(f.B_Sair);
    });
    t->gerenciarNFe(10);
}

TEST_F(EDocImpressao, ServicePrinterListAndTheUsersPreference) {
    Nota("A", 1, 0, 0);
    // Links the current user to entity 77, the key under which the printer preference is stored.
    erp.Insert("KODRU_RH.FUNCIONARIO", {{"USERNAME", UsuarioAtual()}, {"ID_ENTIDADE", 77}});
    TF_eDoc* t = Tela();
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        // Nothing is stored yet, so the service printer starts unchecked and its list hidden.
        EXPECT_FALSE(f.CheckUtilizaImpressaoEdoc->Checked());
        EXPECT_FALSE(f.ComboBoxImpressoras->Visible());
        user::Click(f.CheckUtilizaImpressaoEdoc);
        EXPECT_TRUE(f.ComboBoxImpressoras->Visible());
        // The parameter " Padrao ; ;Sala Fiscal/1 ç; Expedicao ;" is split at the semicolons,
        // trimmed and rid of blanks: five pieces, of which three remain. Spaces inside a name are
        // kept.
        ASSERT_EQ(f.ComboBoxImpressoras->Items()->Count(), 3);
        EXPECT_EQ(f.ComboBoxImpressoras->Items()->Strings(0), "Padrao");
        EXPECT_EQ(f.ComboBoxImpressoras->Items()->Strings(1), "Sala Fiscal/1 ç");
        EXPECT_EQ(f.ComboBoxImpressoras->Items()->Strings(2), "Expedicao");
        EXPECT_EQ(f.ComboBoxImpressoras->ItemIndex(), 0);
        // Chooses Expedicao, which is found in the database once the screen has closed.
        f.ComboBoxImpressoras->SetItemIndex(2);
        user::Click(f.B_Sair);
    });
    t->gerenciarNFe(10);
    EXPECT_EQ(erp.Value("SELECT IMPRESSORA FROM KODRU.USUARIO_PREFERENCIAS WHERE ID_ENTIDADE = 77 "
                        "AND UTILIZA_IMPRESSAO_EDOC = 1").AsString(),
              "Expedicao");
    // the next showing selects the stored printer; unchecking empties it
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        EXPECT_TRUE(f.CheckUtilizaImpressaoEdoc->Checked());
        EXPECT_EQ(f.ComboBoxImpressoras->ItemIndex(), 2);
        user::Click(f.CheckUtilizaImpressaoEdoc);
        user::Click(f.B_Sair);
    });
    Tela()->gerenciarNFe(10);
    // Unchecking changed the user's existing row and did not add another: one row remains, with
    // the flag at 0 and no printer.
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU.USUARIO_PREFERENCIAS").AsInteger(), 1);
    EXPECT_TRUE(erp.Value("SELECT IMPRESSORA FROM KODRU.USUARIO_PREFERENCIAS WHERE UTILIZA_IMPRESSAO_EDOC = 0").IsNullOrEmpty());
}

}  // namespace
