// The trip-monitoring form against the Pathfind and Trafegus fakes: validation, authentication
// with the stored token, the release steps and their cancellation, the integration log rows,
// and the form's JSON field search.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/integrations/U_IntegracaoMonitoramentoViagens.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/PathfindFake.h"
#include "tests/support/fakes/TrafegusFake.h"

namespace {

// Drives the trip-monitoring form through its button handlers and public methods, and checks the
// result in four places: the load list's status, the integration log rows, the form's memo and the
// requests the two fake services received. The fixture seeds one load list, 88, with three orders
// and both service set-ups; a test changes rows by SQL, then calls Form(), which reads the
// parameters, and only then clicks. Layout P selects API 10 and Pathfind, layout T selects API 20
// and Trafegus. The status codes mean different things in the two layouts: 3 is a released trip in
// the first and a cancelled one in the second.
class MonitoramentoViagens : public vs::ui::UiTest {
protected:
    // The declaration order matters: db holds only the raw handle of session, and members are
    // destroyed in reverse, so db goes before session and session before erp.
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    vs::fakes::PathfindFake pathfind;
    vs::fakes::TrafegusFake trafegus;
    // Points to the last form made by Form(); Memo() reads through it, so neither Memo() nor
    // NoMemo() may be called before Form().
    TF_IntegracaoMonitoramentoViagens* f = nullptr;

    // The fakes must be started before the API rows are inserted, because their Url() is written
    // into those rows and is how the form finds them.
    void SetUp() override {
        UiTest::SetUp();
        // Comes back as the X-App-Trafegus header, which the Trafegus tests compare with 412.
        setenv("VS_TRAFEGUS_APP", "412", 1);
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        pathfind.Start();
        trafegus.Start();
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"LAYOUT_INTEGRACAO", "P"}, {"ID_API_CARGA_PATHFIND", 10},
                                            {"ID_API_CARGA_TRAFEGUS", 20}, {"CODIGO_PGR_PADRAO", 77}});
        // The blanks around DOMINIO are deliberate input: the login body must carry "velmorra"
        // without them.
        erp.Insert("KODRU_MAT.INTEGRACAO_API", {{"ID_INTEGRACAO_API", 10}, {"NOME", "Pathfind"}, {"URL", pathfind.Url()},
                                                {"USUARIO", "logistica"}, {"SENHA", "uuid-segredo"}, {"DOMINIO", " velmorra "}});
        erp.Insert("KODRU_MAT.INTEGRACAO_API", {{"ID_INTEGRACAO_API", 20}, {"NOME", "Trafegus"}, {"URL", trafegus.Url()},
                                                {"USUARIO", "velmorra"}, {"SENHA", "segredo-trafegus"}});
        // The ids run from 1 in list order, and tests address rows by them: 1 is Pathfind's
        // Authenticate and 3 is liberarViagem. A new resource belongs at the end of the list, or
        // those tests touch the wrong row.
        int id = 1;
        for (const auto& [api, nome, caminho] : std::vector<std::tuple<int, std::string, std::string>>{
                 {10, "Authenticate", "/api/auth/login"},
                 {10, "confirmarCarregamento", "/api/loading/confirm"},
                 {10, "liberarViagem", "/api/routes/:idRoute/release"},
                 {10, "consultarliberacaoViagem", "/api/routes/:idRoute/release-status"},
                 {10, "consultaliberacaoViagem", "/api/routes/:idRoute/release"},
                 {10, "reverterliberacaoViagem", "/api/routes/:idRoute/revert"},
                 {20, "Authenticate", "/ws_rest/public/api/login"},
                 {20, "AtualizarViagem", "/ws_rest/public/api/viagem/:id_viagem"},
                 {20, "cancelarViagem", "/ws_rest/public/api/viagem/:id_viagem"}})
            erp.Insert("KODRU_MAT.INTEGRACAO_RECURSO",
                       {{"ID_INTEGRACAO_RECURSO", id++}, {"ID_INTEGRACAO_API", api}, {"NOME_RECURSO", nome}, {"STORED_PROCEDURE", caminho}});
        // The plate is stored here without a blank and in the load list with one ("ABC 1D23");
        // requests to the service must use ABC1D23. This TIPO_RODADO of 03 is what the vehicle
        // update is expected to send as tipo_veiculo 2.
        erp.Insert("KODRU_FRO.EQUIPAMENTO", {{"CODIGO_EQUIPAMENTO", 5}, {"NUMERO_PLACA", "ABC1D23"}, {"TIPO_RODADO", "03"}});
        erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 88}, {"CODIGO_EMPRESA", 1}, {"CODIGO_VEICULO", 5},
                                          {"PLACA_VEICULO", "ABC 1D23"}, {"ID_VIAGEM_TRAFEGUS", 9001}});
        // Two orders share route R1 and one has R2, so the confirmation has to group them: R1 with
        // P1 and P2, R2 with P3.
        Pedido(1, "R1", "P1");
        Pedido(2, "R1", "P2");
        Pedido(3, "R2", "P3");
    }
    // The log callback outlives the form, and a test registers one that captures a local vector by
    // reference. Clearing it here keeps later tests from writing to a vector that is gone.
    void TearDown() override {
        RegistraLogGerenciadorMonitoramento(nullptr);
        pathfind.Stop();
        trafegus.Stop();
        UiTest::TearDown();
    }
    void Pedido(int seq, Variant rota, Variant poi) {
        erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", seq}, {"SEQUENCIAL_ROMANEIO", 88}, {"ROTA_MONITORAMENTO_ID", rota},
                                        {"ROTA_MONITORAMENTO_POI", poi}});
    }
    // The company and the load list must be set before FormShow, which picks the API and the
    // caption from the parameters. Changes to the layout or the API ids therefore go in before
    // this call, while status changes may also come later. Application owns the form, so the
    // fixture does not free it.
    TF_IntegracaoMonitoramentoViagens& Form() {
        f = Create<TF_IntegracaoMonitoramentoViagens>(Application);
        f->vCodigoEmpresa = 1;
        f->vSequencialRomaneio = 88;
        f->FormShow(nullptr);
        return *f;
    }
    // A status that was never written is NULL and reads as an empty string, which differs from
    // "0", the status after a reversal.
    std::string Status() {
        return VarToStr(erp.Value("SELECT STATUS_MONITORAMENTO FROM KODRU_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 88"));
    }
    std::string Memo() const { return f->memoRetorno->Lines()->Text(); }
    bool NoMemo(const std::string& s) const { return Memo().find(s) != std::string::npos; }
    // Fetches the log one row per query, relying on ids that run from 1 without gaps, so element i
    // is the row with id i + 1. The argument is pasted in as an SQL expression, which lets a test
    // join several columns with || and compare them as one string.
    std::vector<std::string> Logs(const std::string& colunas = "IDENTIFICADOR") {
        std::vector<std::string> r;
        const int n = static_cast<int>(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.INTEGRACAO_LOG").AsFloat());
        for (int i = 1; i <= n; ++i)
            r.push_back(VarToStr(erp.Value("SELECT " + colunas + " FROM KODRU_MAT.INTEGRACAO_LOG WHERE ID_INTEGRACAO_LOG = " +
                                           std::to_string(i))));
        return r;
    }
    // Lists every request Pathfind got, in order of arrival, so a comparison also proves that no
    // extra call was made.
    std::vector<std::string> Caminhos() const {
        std::vector<std::string> r;
        for (const auto& q : pathfind.Requests()) r.push_back(q.method + " " + q.path);
        return r;
    }
};

}  // namespace

// Follows one load list through the whole Pathfind cycle: sending takes the status to 2, the query
// after the release to 3, and the reversal to 0.
TEST_F(MonitoramentoViagens, PathfindReleaseFromSendToReversal) {
    auto& form = Form();
    EXPECT_EQ(form.Caption(), "Integração Monioramento de Viagem - PathFind");
    EXPECT_EQ(form.vIdApi, 10);
    form.btn_EnviaClick(nullptr);
    ASSERT_EQ(Status(), "2") << Memo();
    EXPECT_FALSE(form.vViagemFaturada);
    const auto reqs = pathfind.Requests();
    // An ASSERT, because the lines below index reqs[0] to reqs[2] and would read past the end if a
    // step had been skipped.
    ASSERT_EQ(Caminhos(), (std::vector<std::string>{"POST /api/auth/login", "POST /api/loading/confirm",
                                                    "POST /api/routes/R1/release"}));
    // Shows where each credential comes from: operationCode is DOMINIO, userCode is USUARIO and
    // uuid is SENHA.
    EXPECT_EQ(reqs[0].body, R"({"operationCode":"velmorra","userCode":"logistica","uuid":"uuid-segredo"})");
    // Each route with its own points of interest; the release goes to the release resource.
    EXPECT_EQ(reqs[1].body, R"([{"idRoute":"R1","pois":["P1","P2"]},{"idRoute":"R2","pois":["P3"]}])");
    EXPECT_EQ(reqs[1].Header("Authorization"), "Bearer " + pathfind.Token());
    // The release carries no data in its body; the route replaces :idRoute in the path. Only R1,
    // the first of the two routes, is released.
    EXPECT_EQ(reqs[2].body, "{}");
    // The token is kept in the API row, and the later clicks in this test depend on it to avoid a
    // second login.
    EXPECT_EQ(VarToStr(erp.Value("SELECT TOKEN FROM KODRU_MAT.INTEGRACAO_API WHERE ID_INTEGRACAO_API = 10")), pathfind.Token());
    EXPECT_EQ(Logs(), (std::vector<std::string>{"Atualização Token INCLUSÃO", "Confirmação de Careregamento Concluído INCLUSÃO",
                                                "Liberação de Viagem Concluído INCLUSÃO"}));
    // Neither the password nor the token is in the log.
    for (const auto& l : Logs("JSON_ENVIO || '|' || JSON_RETORNO || '|' || MENSAGEM_RETORNO")) {
        EXPECT_EQ(l.find("uuid-segredo"), std::string::npos) << l;
        EXPECT_EQ(l.find(pathfind.Token()), std::string::npos) << l;
    }
    // Element 1 is the confirmation, the second step. RESOLVE_INTEGRACAO 0 marks a row with
    // nothing left to resolve, and the key is the load list number.
    EXPECT_EQ(Logs("SITUACAO || ' ' || RESOLVE_INTEGRACAO || ' ' || CHAVE")[1], "Integração Concluida 0 88");
    EXPECT_TRUE(NoMemo("Carregamento de Pedidos confirmado"));

    // Pending at Pathfind: nothing changes; once released the query moves it to 3.
    form.btnCorrigeClick(nullptr);
    EXPECT_EQ(Status(), "2");
    EXPECT_TRUE(NoMemo("Processo de Liberação Viagem pendente no Pathfind"));
    // A query that finds the release still pending adds no log row, so repeated queries do not
    // fill the log.
    EXPECT_EQ(Logs().size(), 3u);
    pathfind.Libera("R1");
    form.btnCorrigeClick(nullptr);
    EXPECT_EQ(Status(), "3");
    EXPECT_EQ(pathfind.Logins(), 1u);  // the stored token was reused

    // The answer has to be queued before the click, since the handler asks its question while it
    // runs. With No, the status must stay as it was.
    ui.ExpectMessage("Atenção! Confirma o cancelamento?!").Answer(mrNo);
    form.btnCancelaClick(nullptr);
    EXPECT_EQ(Status(), "3");
    ui.ExpectMessage("Atenção! Confirma o cancelamento?!").Answer(mrYes);
    form.btnCancelaClick(nullptr);
    EXPECT_EQ(Status(), "0");
    EXPECT_EQ(Caminhos().back(), "POST /api/routes/R1/revert");
    EXPECT_EQ(Logs().back(), "Processo de Cancelamento da Liberação de Viagem Concluído INCLUSÃO");
}

TEST_F(MonitoramentoViagens, RefusedStepsStopTheRunAndAreLogged) {
    auto& form = Form();
    // Queues one answer for this path only; the next confirmation gets the fake's normal reply. A
    // 201 counts as a refusal although it is a 2xx code, so the form checks for the exact status
    // and not for the class.
    pathfind.Proxima("/api/loading/confirm", 201, R"({"message":"created"})");
    form.btn_EnviaClick(nullptr);
    EXPECT_EQ(Status(), "");
    EXPECT_TRUE(NoMemo("Atenção! Falha na Confirmação do Carregamento de Pedidos - {\"message\":\"created\"}, verique no console de integração"));
    EXPECT_EQ(Caminhos().size(), 2u);  // no release asked
    // The HTTP code of the step that failed stays in the form after the run has ended.
    EXPECT_EQ(form.vStatusCode, 201);
    EXPECT_EQ(Logs().back(), "Confirmação de Careregamento Pendente INCLUSÃO");
    // SITUACAO follows the HTTP class, so a 201 is logged as concluded even though the step was
    // refused; the refusal shows in the identifier, which says Pendente. The body that was sent is
    // kept in the row.
    EXPECT_EQ(Logs("SITUACAO || '|' || JSON_ENVIO").back(),
              "Integração Concluida|[{\"idRoute\":\"R1\",\"pois\":[\"P1\",\"P2\"]},{\"idRoute\":\"R2\",\"pois\":[\"P3\"]}]");

    // A release answered 200 instead of 202.
    pathfind.Proxima("/api/routes/R1/release", 200, R"({"message":"ok"})");
    form.btn_EnviaClick(nullptr);
    // This time the confirmation passed and only the release was refused, so the load list stops
    // at the step between, status 1.
    EXPECT_EQ(Status(), "1");
    EXPECT_TRUE(NoMemo("Atenção! Falha na Liberação da Viagem - {\"message\":\"ok\"}"));
    // As the release body is just {}, the log stores the address that was called in its place.
    EXPECT_EQ(Logs("JSON_ENVIO").back(), "Apenas url: " + pathfind.Url() + "/api/routes/R1/release");

    // A query answered with an error page that is no JSON.
    erp.Exec("UPDATE KODRU_VEN.ROMANEIO SET STATUS_MONITORAMENTO = '2'");
    // The query uses the same path as the release, so an answer queued for that path reaches it. A
    // body that cannot be parsed must be shown as it came and leave the status at 2.
    pathfind.Proxima("/api/routes/R1/release", 200, "<html>erro</html>");
    form.btnCorrigeClick(nullptr);
    EXPECT_EQ(Status(), "2");
    EXPECT_TRUE(NoMemo("Atenção! Falha na Liberação da Viagem - <html>erro</html>"));

    // A reversal refused: the load list keeps its status.
    erp.Exec("UPDATE KODRU_VEN.ROMANEIO SET STATUS_MONITORAMENTO = '3'");
    // Status 3 exists only in the database here: the fake still has R1 unreleased and so refuses
    // the reversal by itself, with no answer queued.
    ui.ExpectMessage("Atenção! Confirma o cancelamento?!").Answer(mrYes);
    form.btnCancelaClick(nullptr);
    EXPECT_EQ(Status(), "3");
    EXPECT_TRUE(NoMemo("Atenção! Falha no Cancelamento da Liberação da Viagem - {\"message\":\"Route not released\"}"));
    // An HTTP 200 is not enough for a reversal: the body's status field is read as well, and
    // FAILED keeps the load list at 3.
    pathfind.Proxima("/api/routes/R1/revert", 200, R"({"status":"FAILED"})");
    ui.ExpectMessage("Atenção! Confirma o cancelamento?!").Answer(mrYes);
    form.btnCancelaClick(nullptr);
    EXPECT_EQ(Status(), "3");
    EXPECT_TRUE(NoMemo("statuscode: 200 error: {\"status\":\"FAILED\"}"));
}

TEST_F(MonitoramentoViagens, ValidationByServiceStatusAndButton) {
    // One refused combination: botao is the text the form keeps in actionButton, and mensagens are
    // the memo's non-empty lines in the exact order expected.
    struct TCase {
        const char* layout;
        const char* status;
        const char* botao;
        const char* sql;  // extra set-up
        std::vector<std::string> mensagens;
    };
    // Only the first faulty order is reported: with orders 2 and 3 lacking a route, the message
    // names 2 alone. A missing parameter does not stop the status check in layout T, so that case
    // yields two messages. The same status can give different answers by layout: 3 with Envia is a
    // released trip in P, while 3 with Cancela is an already cancelled one in T.
    const TCase casos[] = {
        {"P", "3", "Envia", "", {"Viagem Liberada"}},
        {"P", "2", "Envia", "", {"Viagem em Liberação, utilize a opção Resolve"}},
        {"P", "0", "Resolve", "", {"Atenção, viagem não enviada, utilize o botão Envia"}},
        {"P", "2", "Cancela", "", {"Atenção viagem não liberada!"}},
        {"P", "0", "Envia", "UPDATE KODRU_VEN.PEDIDO SET ROTA_MONITORAMENTO_ID = NULL WHERE SEQUENCIAL_PEDIDO >= 2",
         {"Atenção, pedido 2 não possui id de monitoramento informado "}},
        {"P", "0", "Envia", "UPDATE KODRU_VEN.PEDIDO SET ROTA_MONITORAMENTO_POI = NULL",
         {"Atenção, pedido 1 não possui poi de monitoramento informado "}},
        {"P", "0", "Envia", "UPDATE KODRU_VEN.PARAMETROS SET ID_API_CARGA_PATHFIND = NULL",
         {"Atenção, API para comunicação com sistema de monitoramento não parametrizada. Verifique nos Parâmetros "
          "Comerciais, aba Sistema Monitoramento"}},
        {"T", "1", "Envia", "UPDATE KODRU_VEN.PARAMETROS SET CODIGO_PGR_PADRAO = NULL",
         {"Atenção, Código PGR Padrão para comunicação com sistema de monitoramento não parametrizada. Verifique nos "
          "Parâmetros Comerciais, aba Sistema Monitoramento",
          "Atenção Viagem Agendada, utilize a opção resolve!"}},
        {"T", "2", "Envia", "", {"Atenção Viagem Enviada!"}},
        {"T", "3", "Cancela", "", {"Atenção, Viagem Cancelada"}},
        {"X", "3", "Envia", "", {"Atenção, API para comunicação com sistema de monitoramento não parametrizada. Verifique nos "
                                  "Parâmetros Comerciais, aba Sistema Monitoramento"}},
    };
    for (const auto& c : casos) {
        // Puts back the routes and parameters that an earlier case may have set to NULL, so each
        // case starts from valid data. The case's own SQL has to run after these updates and
        // before Form() reads the parameters.
        erp.Exec("UPDATE KODRU_VEN.PEDIDO SET ROTA_MONITORAMENTO_ID = 'R1', ROTA_MONITORAMENTO_POI = 'P1'");
        erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET ID_API_CARGA_PATHFIND = 10, CODIGO_PGR_PADRAO = 77, LAYOUT_INTEGRACAO = '" +
                 std::string(c.layout) + "'");
        erp.Exec("UPDATE KODRU_VEN.ROMANEIO SET STATUS_MONITORAMENTO = '" + std::string(c.status) + "'");
        if (*c.sql) erp.Exec(c.sql);
        auto& form = Form();
        // The validation is called directly instead of through a click, so the button that was
        // pressed has to be set by hand.
        form.actionButton = c.botao;
        EXPECT_FALSE(form.ValidaParametrizacao(form.vIdApi, c.layout)) << c.layout << c.status << c.botao;
        std::vector<std::string> linhas;
        for (int i = 0; i < form.memoRetorno->Lines()->Count(); ++i)
            if (!form.memoRetorno->Lines()->Strings(i).empty()) linhas.push_back(form.memoRetorno->Lines()->Strings(i));
        EXPECT_EQ(linhas, c.mensagens) << c.layout << c.status << c.botao;
        // 999 is no HTTP status but the form's own code for a failure before any request; the log
        // texts tested further down map it to Integração Pendente (Falha).
        EXPECT_EQ(form.vStatusCode, 999);
        EXPECT_TRUE(form.vErro);
        // A TColor keeps red in its lowest byte, so 255 is pure red, the colour of an error line.
        EXPECT_EQ(form.memoRetorno->LineColor(0), 255);
        // Frees each case's form so that they do not pile up under Application. From here f points
        // to a destroyed form until the next Form() call.
        form.Free();
    }
    EXPECT_EQ(pathfind.Requests().size(), 0u);
}

TEST_F(MonitoramentoViagens, MissingLoginResourceAndUnknownLayout) {
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'Z'");
    auto& form = Form();
    // A layout that is neither P nor T selects no API, so the id stays 0 and no resource can be
    // found for it. The run then ends with messages only, without a request or a log row.
    EXPECT_EQ(form.vIdApi, 0);
    form.btn_EnviaClick(nullptr);
    EXPECT_TRUE(NoMemo("Atenção, recurso login não parametrizado no Console de Integração"));
    EXPECT_TRUE(NoMemo("Atenção, recurso Authenticate não parametrizado na API 0, verifique no console de Integração."));
    EXPECT_TRUE(Logs().empty());
    EXPECT_TRUE(pathfind.Requests().empty());

    // With the manager's log open, lines go there only.
    std::vector<std::string> gerenciador;
    // Returning true tells the form that the line was taken, and it then leaves its own memo
    // alone. TearDown removes the callback, because it refers to the local vector.
    RegistraLogGerenciadorMonitoramento([&](const std::string& t, TColor) {
        gerenciador.push_back(t);
        return true;
    });
    // The earlier click left lines in the memo; clearing them makes the count of 0 below prove
    // that exibirLog added none.
    form.memoRetorno->Lines()->Clear();
    form.exibirLog("linha", 0);
    EXPECT_EQ(gerenciador, std::vector<std::string>{"linha"});
    EXPECT_EQ(form.memoRetorno->Lines()->Count(), 0);
}

TEST_F(MonitoramentoViagens, TokenReuseWindowAndFailedLogin) {
    auto& form = Form();
    // A stored token within 120 minutes of the login resource's last log row is used as it is.
    erp.Exec("UPDATE KODRU_MAT.INTEGRACAO_API SET TOKEN = '" + pathfind.Token() + "' WHERE ID_INTEGRACAO_API = 10");
    // A date-time counts in days, so 100 minutes are 100/1440. The row with id 1 is Pathfind's
    // Authenticate, whose PONTEIRO_INTEGRACAO is the time from which the token's age is measured.
    erp.Exec("UPDATE KODRU_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = '" +
             FormatDateTime("dd/mm/yyyy hh:nn:ss", Now() - 100.0 / 1440) + "' WHERE ID_INTEGRACAO_RECURSO = 1");
    EXPECT_TRUE(form.Autenticacao(10, "Authenticate"));
    EXPECT_EQ(pathfind.Logins(), 0u);
    EXPECT_TRUE(Logs().empty());

    // 130 minutes is past the limit of 120, so the stored token is dropped and a login is tried.
    // Without this, the wrong password set next would never be sent.
    erp.Exec("UPDATE KODRU_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = '" +
             FormatDateTime("dd/mm/yyyy hh:nn:ss", Now() - 130.0 / 1440) + "' WHERE ID_INTEGRACAO_RECURSO = 1");
    erp.Exec("UPDATE KODRU_MAT.INTEGRACAO_API SET SENHA = 'errada' WHERE ID_INTEGRACAO_API = 10");
    EXPECT_FALSE(form.Autenticacao(10, "Authenticate"));
    // The fake counts login attempts, so the refused one is included.
    EXPECT_EQ(pathfind.Logins(), 1u);
    EXPECT_TRUE(form.vErro);
    EXPECT_EQ(form.vIdentificador, "Validação Token Pendente");
    // The body kept for display and logging leaves out the uuid field, which is where the password
    // travels.
    EXPECT_EQ(form.vJsonEnvio, R"({"operationCode":"velmorra","userCode":"logistica"})");
    EXPECT_TRUE(NoMemo("Erro ao executar {\"message\":\"Invalid credentials\"}"));
    EXPECT_EQ(Logs("IDENTIFICADOR || '|' || SITUACAO"),
              std::vector<std::string>{"Atualização Token Falha INCLUSÃO|Integração Pendente (Falha)"});
}

// Covers the trip update and the cancellation, both sent to trip 9001 from the seeded load list.
// Each succeeds only with a 201; a 200 leaves the status alone.
TEST_F(MonitoramentoViagens, TrafegusTripUpdateAndCancellation) {
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'T'");
    erp.Exec("UPDATE KODRU_VEN.ROMANEIO SET STATUS_MONITORAMENTO = '1'");
    auto& form = Form();
    EXPECT_EQ(form.Caption(), "Integração Monioramento de Viagem - Trafegus");
    // Answered 200 instead of 201: shown, logged, and the status stays.
    trafegus.Proxima(200, R"({"mensagem":"sem alteração"})");
    form.btnCorrigeClick(nullptr);
    EXPECT_EQ(Status(), "1");
    EXPECT_TRUE(NoMemo("{\"mensagem\":\"sem alteração\"}"));
    // The two columns answer different questions: SITUACAO reports that the HTTP exchange worked
    // (200), MENSAGEM_RETORNO that the expected 201 did not come.
    EXPECT_EQ(Logs("IDENTIFICADOR || '|' || SITUACAO || '|' || MENSAGEM_RETORNO").back(),
              "Efetivando viagem INCLUSÃO|Integração Concluida|Falha");

    form.btnCorrigeClick(nullptr);
    EXPECT_EQ(Status(), "2");
    // The two sides number the states differently: a trip put into effect is 1 at the service and
    // 2 in the load list, and a cancelled one is 2 there and 3 here.
    EXPECT_EQ(trafegus.Status(9001), 1);
    const auto req = trafegus.Requests().back();
    EXPECT_EQ(req.method + " " + req.path, "PUT /ws_rest/public/api/viagem/9001");
    // The comparison is byte for byte, including the blank before the opening brace.
    EXPECT_EQ(req.body, R"( {"status_viagem": {"id_novo_status": 1}})");
    EXPECT_EQ(req.Header("X-App-Trafegus"), "412");
    EXPECT_EQ(Logs("MENSAGEM_RETORNO").back(), "Sucesso");

    ui.ExpectMessage("Atenção! Confirma o cancelamento?!").Answer(mrYes);
    // Makes the first cancellation fail with a 200, so the status must remain 2; the second
    // attempt gets the fake's normal answer and goes through.
    trafegus.Proxima(200, R"({"mensagem":"ok"})");
    form.btnCancelaClick(nullptr);
    EXPECT_EQ(Status(), "2");
    ui.ExpectMessage("Atenção! Confirma o cancelamento?!").Answer(mrYes);
    form.btnCancelaClick(nullptr);
    EXPECT_EQ(Status(), "3");
    EXPECT_EQ(trafegus.Status(9001), 2);
    EXPECT_TRUE(NoMemo("Viagem Cancelada com sucesso!"));

    // Wrong credentials: 401 from the update ends the Resolve run with the status text logged.
    erp.Exec("UPDATE KODRU_VEN.ROMANEIO SET STATUS_MONITORAMENTO = '1'");
    erp.Exec("UPDATE KODRU_MAT.INTEGRACAO_API SET SENHA = 'errada' WHERE ID_INTEGRACAO_API = 20");
    form.btnCorrigeClick(nullptr);
    EXPECT_EQ(Status(), "1");
}

TEST_F(MonitoramentoViagens, FieldSearchStatusTextsLogRowsAndSequence) {
    struct TBusca {
        const char* json;
        const char* campo;
        const char* achado;
    };
    const TBusca buscas[] = {
        {R"({"success":true,"data":{"id":12}})", "id", "12"},
        {R"({"data":{"Success":"true"}})", "success", "true"},
        {R"({"itens":[{"codigo":"A1"},{"codigo":"B2"}]})", "codigo", "A1"},
        {R"({"obj":{"x":1},"obj2":2})", "obj", ""},
        {R"({" nome ":"ção"})", "NOME", "??o"},
        {R"([{"id":1}])", "id", ""},
        {"não é json", "id", ""},
    };
    for (const auto& b : buscas)
        EXPECT_EQ(TF_IntegracaoMonitoramentoViagens::getCamposJsonString(b.json, b.campo), b.achado) << b.json;

    // An empty text means that no exception is expected. Only the 4xx codes listed raise one; 500
    // passes through, so a caller has to handle server errors itself.
    const std::pair<int, const char*> http[] = {
        {404, "Falha de Comunicação, verifique a URL no Cadastro de API"},
        {400, "Falha de Comunicação, verifique a URL no Cadastro de API"},
        {401, "Acesso não Autorizado, verifique as Credenciais no Cadastro de API"},
        {403, "Falha de Comunicação, verifique as regras de Acesso a Internet"},
        {418, "Falha de Comunicação"},
        {500, ""},
        {201, ""},
    };
    for (const auto& [status, texto] : http) {
        // Declared inside the loop so that it starts empty each time; otherwise the text of an
        // earlier code would hide a missing exception.
        std::string erro;
        try {
            TF_IntegracaoMonitoramentoViagens::VerificaStatusHttp(status);
        } catch (const std::exception& e) {
            erro = e.what();
        }
        EXPECT_EQ(erro, texto) << status;
    }

    auto& form = Form();
    // Pins the limits of the status ranges: 414 still counts as a client error while 415 is
    // unknown, as is 150. Everything except the 2xx result sets RESOLVE_INTEGRACAO to 1.
    const std::pair<int, const char*> situacoes[] = {
        {200, "Integração Concluida 0"}, {414, "Integração Pendente (Cliente) 1"}, {415, "ERRO DESCONHECIDO 1"},
        {503, "Integração Pendente (Servidor) 1"}, {999, "Integração Pendente (Falha) 1"}, {150, "ERRO DESCONHECIDO 1"},
    };
    for (const auto& [status, esperado] : situacoes) {
        // The reply of 2500 characters is longer than the log keeps, which the length check after
        // the loop relies on.
        form.RegistraLogIntegracao("liberarViagem", 3, 10, status, "k", "{}", std::string(2500, 'x'), "");
        EXPECT_EQ(Logs("SITUACAO || ' ' || RESOLVE_INTEGRACAO").back(), esperado);
    }
    // No step has run on this form and the last argument is empty, so the identifier is the
    // operation word alone, without a step text in front.
    EXPECT_EQ(Logs("IDENTIFICADOR").back(), "EXCLUSÃO");
    // Both columns are cut to 2000 characters, so a long reply cannot make the insert fail on its
    // length.
    EXPECT_EQ(Logs("LENGTH(JSON_RETORNO) || ' ' || LENGTH(MENSAGEM_RETORNO)").back(), "2000 2000");
    // Writing a log row also stamps the resource it belongs to. The token's age is measured from
    // this same column on the login resource.
    EXPECT_FALSE(VarToStr(erp.Value("SELECT PONTEIRO_INTEGRACAO FROM KODRU_MAT.INTEGRACAO_RECURSO WHERE ID_INTEGRACAO_RECURSO = 3")).empty());
    const size_t antes = Logs().size();
    // With resource id 0 there is nothing to attach the row to, and the call must leave the log as
    // it was.
    form.RegistraLogIntegracao("semRecurso", 0, 10, 200, "k", "{}", "{}", "x");
    EXPECT_EQ(Logs().size(), antes);

    // The name is accepted in lower case and with blanks around it; the error text for an unknown
    // sequence shows the name trimmed as well.
    EXPECT_GT(form.Sequence("  kodru_mat.sq_integracao_log "), 0);
    std::string erro;
    try {
        form.Sequence(" kodru_mat.sq_nao_ha ");
    } catch (const std::exception& e) {
        erro = e.what();
    }
    EXPECT_EQ(erro, "Sequence kodru_mat.sq_nao_ha não existe!");
}

TEST_F(MonitoramentoViagens, TrafegusSendRegistersWhatIsMissingAndInsertsTheTrip) {
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'T', CNPJ_EMBARCADOR_TRAFEGUS = '12345678000100'");
    // Clears the trip id from SetUp so that sending has to insert a new trip, and links the
    // driver, the assistant and the carrier that the run looks up first.
    erp.Exec("UPDATE KODRU_VEN.ROMANEIO SET ID_VIAGEM_TRAFEGUS = NULL, CODIGO_MOTORISTA = 7, CODIGO_ENTREGADOR = 8, "
             "SEQUENCIAL_TRANSPORTADORA = 44");
    erp.Exec("UPDATE KODRU_VEN.PEDIDO SET CODIGO_CLIENTE = 100, ORDEM_CARREGAMENTO = SEQUENCIAL_PEDIDO");
    // Starts at 50 to stay clear of ids 1 to 9, which SetUp has already used in this table.
    int id = 50;
    for (const auto& [nome, caminho] : std::vector<std::pair<std::string, std::string>>{
             {"BuscarVeiculo", "/ws_rest/public/api/veiculo/"}, {"EnviarVeiculo", "/ws_rest/public/api/veiculo"},
             {"BuscarMotorista", "/ws_rest/public/api/motorista/"}, {"EnviarMotorista", "/ws_rest/public/api/motorista"},
             {"BuscarAjudante", "/ws_rest/public/api/ajudante/"}, {"EnviarAjudante", "/ws_rest/public/api/ajudante"},
             {"BuscarTransportador", "/ws_rest/public/api/transportador/"},
             {"EnviarTransportador", "/ws_rest/public/api/transportador"}, {"InserirViagem", "/ws_rest/public/api/viagem"}})
        erp.Insert("KODRU_MAT.INTEGRACAO_RECURSO",
                   {{"ID_INTEGRACAO_RECURSO", id++}, {"ID_INTEGRACAO_API", 20}, {"NOME_RECURSO", nome}, {"STORED_PROCEDURE", caminho}});
    // The CPF is kept here and not in the employee row; each employee reaches it through
    // ID_ENTIDADE, 7 through 70 and 8 through 80.
    erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 70}, {"CPF_CNPJ", "11122233344"}});
    erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 80}, {"CPF_CNPJ", "55566677788"}});
    erp.Insert("KODRU_RH.FUNCIONARIO", {{"CODIGO_FUNCIONARIO", 7}, {"NOME", "João"}, {"ID_ENTIDADE", 70}});
    erp.Insert("KODRU_RH.FUNCIONARIO", {{"CODIGO_FUNCIONARIO", 8}, {"NOME", "Zé Ajudante"}, {"ID_ENTIDADE", 80}});
    erp.Insert("KODRU_VEN.TRANSPORTADORA", {{"SEQUENCIAL_TRANSPORTADORA", 44}, {"RAZAO_SOCIAL", "Transportes Ltda"},
                                            {"CGC", "12345678000199"}});
    erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"NOME_FANTASIA", "Velmorra"}, {"CIDADE", "Goiânia"}, {"UF", "GO"}});
    erp.Insert("KODRU_FIN.CIDADE", {{"ID_CIDADE", 10}, {"CODIGO_MUNICIPIO_IBGE", 5201108}});
    // Each value exercises one conversion in the trip body: accents in the name, an address that
    // is too long, a hyphen in the CEP and a latitude with too many decimals. The city code leads
    // to the IBGE code in the row above.
    erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 100}, {"NOME_FANTAZIA", "AÇOUGUE SÃO JOÃO"}, {"UF", "GO"},
                                     {"ENDERECO", std::string(60, 'R')}, {"NUMERO", "123"}, {"CEP", "75000-100"},
                                     {"CODIGO_CIDADE", 10}, {"LATITUDE", "-16.32851234567"}});
    // The load's only invoice, for order 1; its total becomes the cargo value of the whole trip.
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 10}, {"SEQUENCIAL_PEDIDO", 1}, {"SEQUENCIAL_ROMANEIO", 88},
                                        {"VALOR_TOTAL", 1234.56}, {"UF", "GO"}, {"UF_DEST", "GO"}});
    // Only the vehicle is known to the service, so its code V77 is found and stored. The carrier
    // is not, so the run has to register it before the trip can be inserted.
    trafegus.Conhece("veiculo", "ABC1D23", "V77");
    auto& form = Form();
    form.btn_EnviaClick(nullptr);
    ASSERT_TRUE(form.vViagemFaturada) << Memo();
    EXPECT_EQ(Status(), "2");  // inserted (1), then put into effect (2)
    const std::string viagem = VarToStr(erp.Value("SELECT ID_VIAGEM_TRAFEGUS FROM KODRU_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 88"));
    EXPECT_FALSE(viagem.empty());
    EXPECT_EQ(trafegus.Status(std::stoi(viagem)), 1);
    EXPECT_EQ(VarToStr(erp.Value("SELECT ID_INTEGRACAO_TRAFEGUS FROM KODRU_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = 5")), "V77");
    EXPECT_FALSE(VarToStr(erp.Value("SELECT ID_MOTORISTA_TRAFEGUS FROM KODRU_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = 7")).empty());
    // The assistant's code goes into the same column as a driver's, ID_MOTORISTA_TRAFEGUS, in the
    // assistant's own employee row.
    EXPECT_FALSE(VarToStr(erp.Value("SELECT ID_MOTORISTA_TRAFEGUS FROM KODRU_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = 8")).empty());
    EXPECT_TRUE(NoMemo("Transportador não encontrado, iniciando inclusão do transportador"));
    EXPECT_TRUE(NoMemo("Transportador enviado com sucesso!"));
    const std::string corpo = trafegus.UltimaViagem();
    EXPECT_NE(corpo.find("\"viag_valor_carga\": \"1234.56\""), std::string::npos) << corpo;
    EXPECT_NE(corpo.find("\"documento_transportador\": \"12345678000199\""), std::string::npos);
    // Street and number together are held to 50 characters by shortening the street: 60 letters
    // are cut to 46, and ",123" adds 4. Cutting the joined text instead would lose the number.
    EXPECT_NE(corpo.find("\"logradouro\": \"" + std::string(46, 'R') + ",123\""), std::string::npos) << corpo;
    // The description comes from NOME_FANTAZIA with its accents removed: Ç becomes C and Ã becomes
    // A.
    EXPECT_NE(corpo.find("\"vloc_descricao\": \"ACOUGUE SAO JOAO\""), std::string::npos);
    EXPECT_NE(corpo.find("\"cep\": \"75000100\""), std::string::npos);
    // The latitude is sent with six decimals, so -16.32851234567 becomes -16.328512.
    EXPECT_NE(corpo.find("\"refe_latitude\": \"-16.328512\""), std::string::npos);
    EXPECT_NE(corpo.find("\"cida_descricao_ibge\": \"5201108\""), std::string::npos);
    EXPECT_EQ(corpo.find("conhecimentos"), std::string::npos);
    EXPECT_NE(Logs("IDENTIFICADOR || '|' || MENSAGEM_RETORNO").size(), 0u);
    // A short address stays whole: "Rua A,10" is well under the limit.
    EXPECT_EQ(EnderecoTrafegus("Rua A", "10"), "Rua A,10");
}

TEST_F(MonitoramentoViagens, TrafegusDriverAssistantAndVehicleUpdates) {
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'T'");
    erp.Exec("UPDATE KODRU_VEN.ROMANEIO SET CODIGO_MOTORISTA = 7, CODIGO_ENTREGADOR = 8");
    int id = 60;
    // Gives the updates the resource names Atualizar plus the type and a path that ends in a
    // slash, to which the form appends the identifier of the person or vehicle.
    for (const char* tipo : {"Motorista", "Ajudante", "Veiculo"})
        erp.Insert("KODRU_MAT.INTEGRACAO_RECURSO", {{"ID_INTEGRACAO_RECURSO", id++}, {"ID_INTEGRACAO_API", 20},
                                                    {"NOME_RECURSO", std::string("Atualizar") + tipo},
                                                    {"STORED_PROCEDURE", "/ws_rest/public/api/" + LowerCase(tipo) + "/"}});
    erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 70}, {"CPF_CNPJ", "11122233344"}});
    erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 80}, {"CPF_CNPJ", "55566677788"}});
    // This driver already has a service code, so the update path ends in M1. The assistant below
    // has none, and the CPF is used in its place.
    erp.Insert("KODRU_RH.FUNCIONARIO", {{"CODIGO_FUNCIONARIO", 7}, {"NOME", "João"}, {"ID_ENTIDADE", 70}, {"ID_MOTORISTA_TRAFEGUS", "M1"}});
    erp.Insert("KODRU_RH.FUNCIONARIO", {{"CODIGO_FUNCIONARIO", 8}, {"NOME", "Zé"}, {"ID_ENTIDADE", 80}});
    // The service answers for M1 with a different code, M2, which proves that the stored code is
    // replaced and not merely kept.
    trafegus.Conhece("motorista", "M1", "M2");
    trafegus.Conhece("ajudante", "55566677788", "A9");
    trafegus.Conhece("veiculo", "ABC1D23", "V77");
    auto& form = Form();
    // The updates are called directly, without the send run that would log in first, so the token
    // has to be obtained here.
    ASSERT_TRUE(form.Autenticacao(20, "Authenticate"));
    using Op = bool (TF_IntegracaoMonitoramentoViagens::*)(double, const std::string&);
    struct TCaso {
        Op op;
        const char* recurso;
        const char* caminho;
        const char* corpo;
        const char* codigo;  // the code as kept afterwards
        const char* log;     // label and key of its log row
    };
    // The log key differs by type: for people it is the ID_ENTIDADE (70, 80), not the employee
    // code, and for the vehicle it is the load list, with the plate as the label.
    const TCaso casos[] = {
        {&TF_IntegracaoMonitoramentoViagens::AtualizarMotorista, "AtualizarMotorista", "/ws_rest/public/api/motorista/M1",
         R"({"cpf_motorista":"11122233344","nome":"João"})",
         "SELECT ID_MOTORISTA_TRAFEGUS FROM KODRU_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = 7", "88 ALTERAÇÃO|70"},
        {&TF_IntegracaoMonitoramentoViagens::AtualizarAjudante, "AtualizarAjudante", "/ws_rest/public/api/ajudante/55566677788",
         R"({"cpf_ajudante":"55566677788","nome":"Zé"})",
         "SELECT ID_MOTORISTA_TRAFEGUS FROM KODRU_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = 8", "88 ALTERAÇÃO|80"},
        {&TF_IntegracaoMonitoramentoViagens::AtualizarVeiculo, "AtualizarVeiculo", "/ws_rest/public/api/veiculo/ABC1D23",
         R"({"placa":"ABC1D23","tipo_veiculo":"2"})",
         "SELECT ID_INTEGRACAO_TRAFEGUS FROM KODRU_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = 5", "ABC1D23 ALTERAÇÃO|88"},
    };
    // Runs parallel to casos, so a new case needs its code at the same position here.
    const char* const esperados[] = {"M2", "A9", "V77"};
    for (size_t i = 0; i < std::size(casos); ++i) {
        const TCaso& c = casos[i];
        const size_t logs = Logs().size();
        // Any status but 200 changes nothing and logs nothing.
        trafegus.Proxima(404, R"({"error":"Não encontrado"})");
        const std::string antes = VarToStr(erp.Value(c.codigo));
        // A 404 still returns true: a failed lookup does not stop the run, it only leaves the
        // stored code untouched.
        EXPECT_TRUE((form.*c.op)(20, c.recurso)) << c.recurso;
        EXPECT_EQ(VarToStr(erp.Value(c.codigo)), antes) << c.recurso;
        EXPECT_EQ(Logs().size(), logs) << c.recurso;

        // The queued 404 has been used up, so this call gets the fake's real answer and stores the
        // code from it.
        EXPECT_TRUE((form.*c.op)(20, c.recurso)) << c.recurso;
        const auto req = trafegus.Requests().back();
        EXPECT_EQ(req.method + " " + req.path, std::string("PUT ") + c.caminho);
        EXPECT_EQ(req.body, c.corpo);
        EXPECT_EQ(req.Header("X-App-Trafegus"), "412");
        EXPECT_EQ(VarToStr(erp.Value(c.codigo)), esperados[i]) << c.recurso;
        EXPECT_EQ(Logs("IDENTIFICADOR || '|' || CHAVE").back(), c.log);

        // A failed request ends the run with the load list as its label.
        trafegus.Proxima(500, R"({"error":"indisponível"})");
        // A 500 does not return false but raises EAbort, which ends the whole run. The label,
        // resource and body must be set before that, since they are all that is left to describe
        // the failure.
        EXPECT_THROW((form.*c.op)(20, c.recurso), EAbort) << c.recurso;
        EXPECT_EQ(form.vIdentificador + "|" + form.vRecurso + "|" + form.vJsonEnvio, std::string("88|") + c.recurso + "|" + c.corpo);
    }
    EXPECT_TRUE(NoMemo("Atenção! Falha na Atualização do Veículo - {\"error\":\"indisponível\"}"));
    // Taken after the loop, so it holds the text of all nine calls, three for each type.
    const std::string memo = Memo();
    // The start text again after a 200, but not for the assistant.
    auto vezes = [&](const std::string& s) {
        size_t n = 0;
        for (size_t p = memo.find(s); p != std::string::npos; p = memo.find(s, p + 1)) ++n;
        return n;
    };
    // Each driver call writes the start text once, for the 404, the 200 and the 500, and the 200
    // writes it again: 3 + 1 = 4. The assistant has no such repeat and stays at 3.
    EXPECT_EQ(vezes("Atualizando motorista"), 4u);
    EXPECT_EQ(vezes("Atualizando judante"), 3u);
}
