// The manager-service screen's NFS-e tab against the fake manager service: the list of a key
// list, the batch send with its reply lines (a new RPS, one the service already had), the
// resolve's two attempts, the e-mail resend, the XML export and the cancellation.

#include "src/edoc/U_eDoc.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "platform/os/Files.h"
#include "platform/os/Folders.h"
#include "platform/print/Report.h"
#include "platform/ui/User.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_Preview.h"
#include "src/edoc/U_eDocImpressaoConferenciaNFSe.h"
#include "src/edoc/U_eDocNFSe.h"
#include "src/edoc/U_Inutilizacao_eDoc.h"
#include "src/edoc/U_eDocSetaChaveNFSe.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/ManagerServiceFake.h"

namespace {

using vs::fakes::ManagerServiceFake;
namespace user = vs::ui::user;

// A consult line in the service's field order (no return code).
std::string Consulta(int id, const std::string& situacao, const std::string& motivo, const std::string& rps,
                     const std::string& canc = "") {
    // An empty canc leaves both the cancellation date and the closing protocol field blank.
    // Consulta(20, "AUTORIZADA", "Autorizada", "120") gives
    // "PROT20|20|Autorizada|AUTORIZADA|N|||05/01/2026 10:00:00|120|1|". With a canc date, that
    // date fills the blank before the issue time and the line ends in PC9.
    return "PROT" + std::to_string(id) + "|" + std::to_string(id) + "|" + motivo + "|" + situacao + "|N||" + canc +
           "|05/01/2026 10:00:00|" + rps + "|1|" + (canc.empty() ? "" : "PC9");
}

// Matches t as a substring inside one line, so an expected text that spans two log lines is not
// found.
bool Contem(const std::vector<std::string>& l, const std::string& t) {
    for (const std::string& s : l)
        if (s.find(t) != std::string::npos) return true;
    return false;
}

// Joins the log for assertion messages, so a failed expectation shows what the screen reported.
std::string Junta(const std::vector<std::string>& l) {
    std::string r;
    for (const std::string& s : l) r += s + "\n";
    return r;
}

// Each test gets a seeded database, a running fake service and notes 20 and 21 on key list 3. A
// test sets the note situations and the service replies it needs, drives the screen through Roda,
// then checks three places: the database, the requests the fake recorded and the progress log.
class NFSe : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    // Declared after erp and before db, because members are destroyed in reverse order: db holds
    // only the raw pointer from session.get(), so it must go before the session does.
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    ManagerServiceFake manager;
    // The consult filter expected for note 20: the company's CGC 12.345.678/0001-99 reduced to its
    // digits, with the note's id as the integration id.
    const std::string kFiltroNota20 = "cnpj=12345678000199 and idintegracao=20";

    void SetUp() override {
        UiTest::SetUp();
        // Must come before the KODRU_NFE.PARAMETROS insert, which stores manager.Port() as the
        // address the screen connects to.
        manager.Start();
        erp.Insert("KODRU_FIN.CIDADE", {{"ID_CIDADE", 1}, {"DESCRICAO", "SAO PAULO"}, {"CODIGO_MUNICIPIO_IBGE", 3550308}});
        erp.Insert("KODRU_FIN.CEP", {{"CEP", "01001-000"}, {"CODIGO_CIDADE", 1}});
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "FRIGORIFICO VELMORRA"}, {"UF", "SP"},
                                         {"CGC", "12.345.678/0001-99"}, {"CIDADE", "SAO PAULO"}, {"CEP", "01001-000"}});
        erp.Insert("KODRU_NFE.PARAMETROS",
                   {{"CODIGO_EMPRESA", 1}, {"MENSAGEIRO", "M"}, {"EDOC_HOST", "127.0.0.1"}, {"EDOC_PORTA", manager.Port()},
                    {"EDOC_GRUPO", "FRIGO"}, {"EDOC_USUARIO", "edoc"}, {"EDOC_SENHA", "s3nh@"}, {"EDOC_DELIMITADOR", "|"},
                    {"EDOC_TEMPO_RESPOSTA", 5}, {"IDENTIFICACAO_AMBIENTE_NFE", 1}});
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"UTILIZA_NFE", 1}});
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 70}, {"CODIGO_ENTIDADE", 7}, {"NOME", "ACOUGUE BOM"}});
        // The two notes differ only by id, and every number derives from it: note 20 has document
        // and sequence number 120, note 21 has 121. Requests and log lines therefore show 120 and
        // 121, while SQL conditions and integration ids use 20 and 21.
        for (int id : {20, 21}) {
            erp.Insert("KODRU_NFE.NOTA_FISCAL",
                       {{"ID_NOTA_FISCAL", id}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "D"}, {"NUMERO_DOCUMENTO", id + 100},
                        {"SERIE", "1"}, {"ESPECIE", "NFS"}, {"DATA_EMISSAO", EncodeDate(2026, 1, 5)}, {"SEQUENCIAL_NOTA", id + 100},
                        {"ID_ENTIDADE_DEST", 70}, {"NOME_DEST", "ACOUGUE BOM"}, {"VALOR_TOTAL", 100.0}});
            erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", id + 100}, {"CODIGO_EMPRESA", 1},
                                                {"NOTA_SAIDA", id + 100}, {"ID_NOTA_FISCAL", id}});
            erp.Insert("KODRU_NFE.ITEM_NOTA", {{"ID_ITEM_NOTA", id}, {"ID_NOTA_FISCAL", id}, {"DESCRICAO", "DESOSSA"},
                                               {"QUANTIDADE", 1.0}, {"VALOR_TOTAL", 100.0}});
            erp.Insert("KODRU_MAT.ITEM_NOTA_SERVICO", {{"SEQUENCIAL_ITEM_NOTA_SERVICO", id}, {"ID_ITEM_NOTA", id},
                                                       {"VALOR_UNITARIO", 100.0}, {"ALIQUOTA_ISSQN_NFE", 2.0}});
        }
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        // Fills key list 3 with both notes. List 4 gets no key here, which the empty-list case
        // relies on.
        InsereClausulaIn(3, Variant(20));
        InsereClausulaIn(3, Variant(21));
        manager.Responde("/ManagerAPIWeb/nfe/modo", {"ModoOperacao=Normal\r\nNumeroAutomatico=0"});
        manager.Responde("/ManagerAPIWeb/nfse/modo?GETVENCIMENTOCERTIFICADO", {"31/12/2099 00:00:00"});
        RegistraEDoc();
    }
    void TearDown() override {
        manager.Stop();
        UiTest::TearDown();
    }
    TF_eDoc* Tela() { return dynamic_cast<TF_eDoc*>(CriaGerenciadorEdoc(0, 1)); }
    // Reads the stored situation rather than the screen's dataset, so it proves that the change
    // reached the database. The codes used here are D for typing, P for in processing, A for
    // authorised and C for cancelled.
    std::string Situacao(int id) {
        return erp.Value("SELECT SITUACAO FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = " + std::to_string(id)).AsString();
    }
    std::vector<std::string> Log(TF_eDoc& f) {
        std::vector<std::string> l;
        for (int i = 0; i < f.RichProgresso->Lines()->Count(); ++i) l.push_back(f.RichProgresso->Lines()->Strings(i));
        return l;
    }
    // Runs the screen on key list 3 with the action.
    std::vector<std::string> Roda(const std::function<void(TF_eDoc&)>& acao) {
        // The modal handler is registered first because the screen opens inside gerenciarNFSe, and
        // acao runs while it is open. Any dialog or message that an action triggers must be
        // expected inside acao, before the click that causes it.
        std::vector<std::string> log;
        ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
            EXPECT_TRUE(f.abaNFSeAtiva());
            acao(f);
            // Copied before the exit click, so the lines are taken while the screen is still open.
            log = Log(f);
            user::Click(f.B_Sair);
        });
        Tela()->gerenciarNFSe(3);
        return log;
    }
};

TEST_F(NFSe, TheListOfAKeyListAndItsEmptyCase) {
    TF_eDoc* t = Tela();
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        EXPECT_FALSE(f.TabSheetNFe->TabVisible());
        EXPECT_EQ(f.Q_NFSe->RecordCount(), 2);
        EXPECT_EQ(f.Q_NFSe->FieldByName("SEL")->AsInteger(), 1);
        EXPECT_EQ(f.selecionarNFSe()->RecordCount(), 2);
        EXPECT_EQ(f.selecionarNFe()->RecordCount(), 1);
        user::Click(f.B_Sair);
    });
    t->gerenciarNFSe(3);
    EXPECT_EQ(t->comboModo->Items()->Count(), 1);
    // List 4 holds no keys, so a warning is expected and no modal screen is registered for this
    // call.
    ui.ExpectMessage("Nenhum documento eletrônico (Próprio) a ser gerenciado").Type(mtWarning);
    t->gerenciarNFSe(4);
}

// An NFS-e is issued only in the normal mode: the mode list shows just that while the tab is
// worked on, not only once the screen has closed.
TEST_F(NFSe, TheModeListHoldsOnlyNormalWhileTheNfseTabIsShown) {
    Roda([](TF_eDoc& f) {
        std::vector<std::string> modos;
        for (int i = 0; i < f.comboModo->Items()->Count(); ++i) modos.push_back(f.comboModo->Items()->Strings(i));
        EXPECT_EQ(modos, std::vector<std::string>{"Normal"});
        EXPECT_EQ(f.comboModo->ItemIndex(), 0);
    });
}

TEST_F(NFSe, BatchSendAuthorisesANewRpsAndDiscardsOneTheServiceHoldsAsPending) {
    // One batch gets one reply line per RPS. The first carries handle 77 for RPS 120; the second
    // has an empty handle and the code for an RPS that already exists, so 121 has to be looked up
    // by number and series instead.
    manager.Responde("/ManagerAPIWeb/nfse/envia", {"77|OK\r\n|EspdManNFSeJaExiste|RPS rps(121) série(1) já existe"});
    manager.RespondeFiltro("/ManagerAPIWeb/nfse/consulta", "handle=77", {Consulta(20, "AUTORIZADA", "Autorizada", "120")});
    manager.RespondeFiltro("/ManagerAPIWeb/nfse/consulta", "cnpj=12345678000199 and nrps=121 and serie=1",
                           {Consulta(21, "PENDENTE", "", "121")});
    // The lookup of note 21 by integration id yields handle 88, the one the discard request must
    // carry. Its RPS is only pending at the service, so the note stays in typing (D) and is not
    // authorised.
    manager.RespondeFiltro("/ManagerAPIWeb/nfse/consulta", "cnpj=12345678000199 and idintegracao=21", {"88"});
    manager.Responde("/ManagerAPIWeb/nfse/descarta", {"OK"});
    std::string rpsDialogo;
    const auto log = Roda([&](TF_eDoc& f) {
        // the key of the city hall is asked for the line that has a handle
        ui.ExpectModal<TF_eDocSetaChaveNFSe>([&](TF_eDocSetaChaveNFSe& d) {
            rpsDialogo = d.edNFSe->Text();
            // Cancelling the key dialog does not undo the send: note 20 is still expected to end
            // as authorised.
            d.SetModalResult(mrCancel);
        });
        user::Click(f.btnEnvia);
    });
    EXPECT_EQ(Situacao(20), "A");
    EXPECT_EQ(erp.Value("SELECT NUMERO_PROTOCOLO FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 20").AsString(), "PROT20");
    EXPECT_EQ(Situacao(21), "D");
    EXPECT_EQ(rpsDialogo, "121");
    auto envio = manager.Pedidos("/ManagerAPIWeb/nfse/envia");
    // ASSERT rather than EXPECT, since envio[0] is read next and a missing request must end the
    // test here.
    ASSERT_EQ(envio.size(), 1u);
    const std::string lote = envio[0].Campo("arquivo");
    // rfind with position 0 can match only at the very start, so this checks that the batch begins
    // with the header and RPS 120.
    EXPECT_EQ(lote.rfind("formato=tx2\r\npadrao=TecnoNFSe\r\nnomecidade=SAO PAULO\r\nINCLUIRRPS\r\nNUMERORPS=120\r\n", 0), 0u)
        << lote;
    // Both notes travel in a single batch: the first RPS is closed by SALVARRPS before the second
    // is opened.
    EXPECT_NE(lote.find("SALVARRPS\r\nINCLUIRRPS\r\nNUMERORPS=121\r\n"), std::string::npos);
    auto resolve = manager.Pedidos("/ManagerAPIWeb/nfse/resolve");
    ASSERT_EQ(resolve.size(), 1u);
    EXPECT_EQ(resolve[0].Campo("Handle"), "77");
    EXPECT_EQ(resolve[0].Campo("NomeCidade"), "BiriguiSP");
    auto descarta = manager.Pedidos("/ManagerAPIWeb/nfse/descarta");
    ASSERT_EQ(descarta.size(), 1u);
    EXPECT_EQ(descarta[0].Campo("handle"), "88");
    EXPECT_TRUE(Contem(log, "NFS-e: 120 : Autorizada")) << Junta(log);
    EXPECT_TRUE(Contem(log, "NFSe 121 adicionada ao lote.")) << Junta(log);
}

TEST_F(NFSe, ResolveTriesTheRpsWhenTheIntegrationIdIsUnknownAndReturnsALostNoteToTyping) {
    // Puts both notes in processing, so that the D expected for note 21 is a real change and not
    // its seeded value.
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SITUACAO = 'P'");
    // Note 20 is unknown by integration id but found by RPS number and series, so the second
    // attempt decides its situation. Note 21 fails both attempts and goes back to typing. The two
    // not-found replies are worded differently, and both must lead on to the RPS attempt.
    manager.RespondeFiltro("/ManagerAPIWeb/nfse/consulta", "idintegracao=20", {"Nenhum registro encontrado"});
    manager.RespondeFiltro("/ManagerAPIWeb/nfse/consulta", "cnpj=12345678000199 and nrps=120 and serie=1",
                           {Consulta(20, "CANCELADA", "Cancelada", "120", "06/01/2026 09:00:00")});
    manager.RespondeFiltro("/ManagerAPIWeb/nfse/consulta", "idintegracao=21", {"NENHUM"});
    manager.RespondeFiltro("/ManagerAPIWeb/nfse/consulta", "cnpj=12345678000199 and nrps=121 and serie=1", {"NENHUM"});
    const auto log = Roda([](TF_eDoc& f) { user::Click(f.btnResolve); });
    EXPECT_EQ(Situacao(20), "C");
    // PC9 is the last field of the consult line, which Consulta fills only when a cancellation
    // date is given.
    EXPECT_EQ(erp.Value("SELECT NUMERO_PROTOCOLO_CANCELAMENTO FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 20").AsString(),
              "PC9");
    EXPECT_EQ(Situacao(21), "D");
    EXPECT_TRUE(Contem(log, "  NFSe não localizada, envie-a novamente...")) << Junta(log);
}

TEST_F(NFSe, EmailResendIsRefusedForANoteInProcessingAndCountsOnlyAConfirmedSend) {
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SITUACAO = 'P' WHERE ID_NOTA_FISCAL = 21");
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 20");
    Roda([&](TF_eDoc& f) {
        // The message names 121 alone: note 20 is authorised and allowed, yet one note in
        // processing stops the whole resend, and no e-mail request goes out.
        ui.ExpectMessage("Para a(s) NFSe(s) 121 selecionada(s) não é permitido envio de email! Somente é permitido enviar "
                         "e-mail de NFSes Autorizadas ou Canceladas! ");
        user::Click(f.btnReenvia);
        EXPECT_TRUE(f.btnReenvia->Enabled());
    });
    EXPECT_TRUE(manager.Pedidos("/ManagerAPIWeb/nfse/email").empty());

    // A cancelled note may be resent, so with 21 moved from P to C both notes now qualify.
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SITUACAO = 'C' WHERE ID_NOTA_FISCAL = 21");
    erp.Insert("KODRU_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", 1}, {"ID_ENTIDADE", 70}, {"TIPO_MAIL", "FA"}, {"EMAIL", "a@b.com"}});
    erp.Insert("KODRU_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", 2}, {"ID_ENTIDADE", 70}, {"TIPO_MAIL", "FA"}, {"EMAIL", "c@d.com"}});
    manager.RespondeFiltro("/ManagerAPIWeb/nfse/consulta", kFiltroNota20, {"H20"});
    manager.RespondeFiltro("/ManagerAPIWeb/nfse/consulta", "cnpj=12345678000199 and idintegracao=21", {"H21"});
    // Two notes with two addresses each could make four sends, but three are expected. Both sends
    // of note 120 are confirmed; the third, for note 121, fails and its second address is not
    // tried.
    manager.Responde("/ManagerAPIWeb/nfse/email", {"OK,enviado", "OK,enviado", "Falha na autenticacao SMTP"});
    const auto log = Roda([&](TF_eDoc& f) {
        // Marks every row explicitly, so the resend does not depend on which rows the screen
        // selects on opening.
        for (f.Q_NFSe->First(); !f.Q_NFSe->Eof(); f.Q_NFSe->Next()) {
            f.Q_NFSe->Edit();
            f.Q_NFSe->FieldByName("SEL")->SetAsInteger(1);
            f.Q_NFSe->Post();
        }
        ui.ExpectMessage("Deseja reenviar o email da NFS-e?").Answer(mrYes);
        user::Click(f.btnReenvia);
    });
    auto email = manager.Pedidos("/ManagerAPIWeb/nfse/email");
    ASSERT_EQ(email.size(), 3u);
    const auto corpo = ManagerServiceFake::Decodifica(email[0].corpo);
    // Compares the whole decoded body, so field order and line ends count too. Handle H20 comes
    // from the consult by integration id, and the address is the first one registered for the
    // recipient.
    EXPECT_EQ(corpo, "EmailTomador=a@b.com\r\nHandle=H20\r\nCNPJ=12345678000199\r\nNomeCidade=SAO PAULO\r\n"
                     "Assunto=Envio de Nota de Serviço Eletronica - 120\r\n"
                     "Texto=Segue em anexo o XML e o PDF da Nota de Servico Eletronica, numero documento: 120\r\n");
    EXPECT_TRUE(Contem(log, "enviado! Nota: 120 ! Destinatário :ACOUGUE BOM")) << Junta(log);
    EXPECT_TRUE(Contem(log, "Falha na autenticacao SMTP")) << Junta(log);
    // The failure text must appear on its own, without the note suffix that a confirmed send gets.
    EXPECT_FALSE(Contem(log, "Falha na autenticacao SMTP! Nota: 121")) << Junta(log);
}

TEST_F(NFSe, XmlExportNamesTheNoteAndTheCompanysCity) {
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SITUACAO = 'A'");
    // The escape is the single Latin-1 byte of ç. It ends at the "o", which is not a hexadecimal
    // digit; a letter from a to f there would be read as part of the escape.
    manager.Arquivo("/arquivos/nfse120.xml", "<Nfse>Servi\xE7o</Nfse>");
    // The export replies with a URL instead of the XML, so the screen has to fetch the file from
    // the fake in a second step.
    manager.Responde("/ManagerAPIWeb/nfse/exportaxml", {manager.Url("/arquivos/nfse120.xml")});
    const std::string pasta = vs::os::TempFolder() + "exporta_nfse";
    ForceDirectories(pasta);
    // Removes a file left by an earlier run, so the read at the end can only see what this export
    // wrote.
    DeleteFile(pasta + "/120.xml");
    const auto log = Roda([&](TF_eDoc& f) {
        ui.ExpectMessage("Deseja realmente Exportar o XML?").Answer(mrYes);
        ui.ExpectFolder().Answer(pasta);
        user::Click(f.btnExporta);
    });
    auto p = manager.Pedidos("/ManagerAPIWeb/nfse/exportaxml");
    ASSERT_EQ(p.size(), 1u) << Junta(log);
    EXPECT_EQ(p[0].Campo("NomeCidade"), "SAO PAULO");
    // Both notes are authorised, yet a single request is expected, with 120 as both the first and
    // the last number.
    EXPECT_EQ(p[0].Campo("NInicial"), "120");
    EXPECT_EQ(p[0].Campo("NFinal"), "120");
    EXPECT_EQ(p[0].Campo("DtInicial"), "05/01/2026");
    EXPECT_EQ(p[0].Campo("CNPJ"), "12345678000199");
    std::ifstream f(pasta + "/120.xml", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    EXPECT_EQ(s.str(), "<Nfse>Serviço</Nfse>");
}

TEST_F(NFSe, CancellationCountsOnlyWhatTheServiceReportsCancelled) {
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SITUACAO = 'A'");
    // Replaces the cancellation dialog with a callback that hands its data straight to the screen,
    // so no dialog has to be driven.
    RegistraDialogoCancelamentoEdoc([](TF_eDoc& tela, const std::string&) { tela.dadosCancelamento("", "Erro", true, 0, 0, 0); });
    manager.Responde("/ManagerAPIWeb/nfse/cancela", {"OK|Pedido recebido", "OK|Pedido recebido"});
    // Successive replies for the two rounds below: first the note is still authorised, with a
    // refusal reason, then it is cancelled.
    manager.RespondeFiltro("/ManagerAPIWeb/nfse/consulta", "idintegracao=20",
                           {Consulta(20, "AUTORIZADA", "Cancelamento recusado pela prefeitura", "120"),
                            Consulta(20, "CANCELADA", "Cancelada", "120", "06/01/2026 09:00:00")});
    // The service answers OK to both cancel requests, so only the consult that follows tells the
    // rounds apart. In the first, the note stays in processing (P) and the refusal is logged; in
    // the second, it becomes cancelled (C).
    for (const char* esperado : {"P", "C"}) {
        const auto log = Roda([&](TF_eDoc& f) {
            ui.ExpectMessage("Deseja realmente Cancelar esta(s) NFe(s)?").Answer(mrYes);
            user::Click(f.btnCancela);
        });
        EXPECT_EQ(Situacao(20), esperado) << Junta(log);
        if (std::string(esperado) == "P") {
            EXPECT_TRUE(Contem(log, "Cancelamento recusado pela prefeitura")) << Junta(log);
            // Makes the note authorised again, so the second round starts from the same situation
            // as the first.
            erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 20");
        } else {
            EXPECT_TRUE(Contem(log, "Cancelamento de NFSe feito com sucesso!")) << Junta(log);
        }
    }
    auto c = manager.Pedidos("/ManagerAPIWeb/nfse/cancela");
    // One request per round, both rounds being for note 20.
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].Campo("NumRPS"), "120");
    EXPECT_EQ(c[0].Campo("IDIntegracao"), "20");
    EXPECT_EQ(c[0].Campo("NomeCidade"), "SAO PAULO");
    // a service invoice has no NF-e cancellation record to fetch: the database cancellation is all
    EXPECT_TRUE(manager.Pedidos("/ManagerAPIWeb/nfe/consulta").empty());
    // The stored justification is the full sentence, not the "Erro" that the callback passed.
    EXPECT_EQ(VarToStr(erp.Value("SELECT JUSTIFICATIVA_CANCELAMENTO FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 20")),
              "Erro na Digitação da Nota Fiscal");
    // The callback is registered outside the fixture, so it is cleared here to keep it from
    // reaching later tests.
    RegistraDialogoCancelamentoEdoc({});
}

TEST_F(NFSe, VoidingOnTheNfseTabIsOfServiceNoteNumbers) {
    // Starts at a value that is not expected, so the test also fails if the voiding dialog never
    // opens.
    double tipo = -1;
    Roda([&](TF_eDoc& f) {
        ui.ExpectModal<TF_Inutilizacao_eDoc>([&](TF_Inutilizacao_eDoc& d) {
            tipo = d.Q_Inutilizacoes->ParamByName("TIPO")->AsFloat();
            d.SetModalResult(mrCancel);
        });
        user::Click(f.btnInutiliza);
    });
    EXPECT_EQ(tipo, 1);
}

TEST_F(NFSe, PreviewOfServiceNotesInTypingShowsTheirOwnConferenceCopy) {
    // The view rows name the recipient TOMADOR 20 and TOMADOR 21, while NOTA_FISCAL has ACOUGUE
    // BOM for both. Finding the TOMADOR names in the report shows that its data comes from this
    // view.
    for (int id : {20, 21})
        erp.Insert("KODRU_NFE.VW_NFE2", {{"ID_NOTA_FISCAL", id}, {"CODIGO_EMPRESA", 1}, {"NUMERO_DOCUMENTO", id + 100},
                                         {"SERIE", "1"}, {"NOME_DEST", "TOMADOR " + std::to_string(id)},
                                         {"VALOR_TOTAL_NOTA", 100.0}});
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET FORMA_EMISSAO = 1");
    std::string texto;
    Roda([&](TF_eDoc& f) {
        ui.ExpectModal<TF_Preview>([&](TF_Preview& p) {
            // Takes the report text while the preview is open, before the click that closes it.
            texto = f.ConferenciaNFSe->RelatorioNFSe->Text();
            user::Click(p.B_Sair);
        });
        user::Click(f.btnPreview);
    });
    // The conference copy is built locally: neither print service may be called for notes in
    // typing.
    EXPECT_TRUE(manager.Pedidos("/ManagerAPIWeb/nfse/imprime").empty());
    EXPECT_TRUE(manager.Pedidos("/ManagerAPIWeb/nfe/imprime").empty());
    for (const char* parte : {"PREFEITURA MUNICIPAL DE SAO PAULO", "FRIGORIFICO VELMORRA", "TOMADOR 20", "TOMADOR 21"})
        EXPECT_NE(texto.find(parte), std::string::npos) << parte << "\n" << texto;
    // a cancelled note without the band is not shown
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SITUACAO = 'C' WHERE ID_NOTA_FISCAL = 20");
    // The first row is note 20, now cancelled. It is selected explicitly so that the refusal
    // concerns it, and no preview modal is registered because only the message should appear.
    Roda([&](TF_eDoc& f) {
        f.Q_NFSe->First();
        f.Q_NFSe->Edit();
        f.Q_NFSe->FieldByName("SEL")->SetAsInteger(1);
        f.Q_NFSe->Post();
        ui.ExpectMessage("ATENÇÃO! Somente é permitido visualizar uma nota que não esteja cancelada!");
        user::Click(f.btnPreview);
    });
}

}  // namespace
