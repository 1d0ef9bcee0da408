// The card checkout's REST connector against a fake API: request form, authentication, the
// outcome by HTTP status, the log rows it leaves, and redirects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/data/DBTables.h"
#include "platform/data/ServerSession.h"
#include "platform/rtl/Clock.h"
#include "src/core/U_DataModule_Library.h"
#include "src/integrations/VelmorraCheckout.API.Conn.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/FakeServer.h"

using vs::fakes::FakeServer;
using vs::fakes::Reply;
using vs::fakes::Request;

namespace {

class CheckoutConn : public ::testing::Test {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    FakeServer api;
    Reply resposta{200, R"({"ok":true})", "application/json"};

    void SetUp() override {
        setenv("VS_ROLE_PASSWORD", erp.RolePassword().c_str(), 1);
        session = erp.ConnectPrepared(1);
        DataModule_Library = new TDataModule_Library(nullptr);
        TDatabase* db = DataModule_Library->Database1;
        db->Params.SetValues("SERVER NAME", erp.ServerName());
        db->Params.SetValues("USER NAME", erp.User());
        db->Params.SetValues("PASSWORD", erp.Password());
        db->SetHandle(session.get());
        TDatabase::SetConnectFactory([](const std::string& s, const std::string& u, const std::string& p) {
            return vs::erpdb::Engine::Instance().Connect(s, u, p);
        });
        for (const char* m : {"GET", "POST", "PUT", "DELETE", "PATCH"})
            api.On(m, "/.*", [this](const Request&) { return resposta; });
        api.Start();
        erp.Insert("KODRU_MAT.INTEGRACAO_API", {{"ID_INTEGRACAO_API", 3},
                                                {"NOME", "CHECKOUT"},
                                                {"URL", api.BaseUrl() + "/api/"},
                                                {"USUARIO", " loja "},
                                                {"SENHA", "chave-secreta "},
                                                {"TOKEN", " tk-123 "}});
        erp.Insert("KODRU_MAT.INTEGRACAO_RECURSO", {{"ID_INTEGRACAO_RECURSO", 9},
                                                    {"ID_INTEGRACAO_API", 3},
                                                    {"NOME_RECURSO", "CapturarTransacao"},
                                                    {"STORED_PROCEDURE", "v1/orders"}});
    }
    void TearDown() override {
        api.Stop();
        delete DataModule_Library;
        DataModule_Library = nullptr;
        TDatabase::SetConnectFactory(nullptr);
        unsetenv("VS_ROLE_PASSWORD");
    }

    struct TChamada {
        std::string resultado, retorno;
        int status;
    };
    TChamada Chama(const std::string& letra, const std::string& recurso = "capturartransacao",
                   const std::string& parametro = "77/capture", TAutenticacao aut = TAutenticacao::OAUTH2,
                   bool verifica = false, bool vigente = true, int statusInicial = -1) {
        TVelmorraCheckoutConn conn;
        conn.TimeoutMs = 2000;
        TChamada c{"", "x", statusInicial};
        nlohmann::ordered_json corpo = nlohmann::ordered_json::object();
        c.resultado = conn.RequestJson("3", letra, "v1/orders", recurso, "1234", corpo, parametro, c.status, c.retorno,
                                       letra, aut, verifica, vigente);
        return c;
    }
    std::vector<std::vector<Variant>> Log() {
        return erp.Rows("SELECT SITUACAO, IDENTIFICADOR, CHAVE, RESOLVE_INTEGRACAO, JSON_ENVIO, JSON_RETORNO,"
                        " MENSAGEM_RETORNO, ID_INTEGRACAO_RECURSO, ID_RESOLVE_INTEGRACAO FROM KODRU_MAT.INTEGRACAO_LOG"
                        " ORDER BY ID_INTEGRACAO_LOG");
    }
    std::string Recurso(const std::string& coluna) {
        return VarToStr(erp.Value("SELECT " + coluna + " FROM KODRU_MAT.INTEGRACAO_RECURSO WHERE ID_INTEGRACAO_RECURSO = 9"));
    }
};

nlohmann::json Json(const std::string& s) { return nlohmann::json::parse(s); }

}  // namespace

TEST_F(CheckoutConn, RequestFormMethodsAndAuthentication) {
    struct TCase {
        const char* letra;
        const char* metodo;
        const char* log;
    };
    const TCase cases[] = {{"I", "POST", "INCLUSÃO"}, {"U", "PUT", "ALTERAÇÃO"}, {"G", "GET", "CONSULTA"},
                           {"D", "DELETE", "EXCLUSÃO"}, {"X", "PATCH", "PATCH"},   {"Gx", "GET", "CONSULTA"}};
    for (const auto& c : cases) {
        api.ClearRequests();
        const auto r = Chama(c.letra);
        EXPECT_EQ(r.resultado, "OK") << c.letra;
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.retorno, R"({"ok":true})");
        ASSERT_EQ(api.RequestCount(), 1u);
        const Request rq = api.Requests()[0];
        EXPECT_EQ(rq.method, c.metodo);
        // One "/" dropped from the stored address, one put between address and resource.
        EXPECT_EQ(rq.path, "/api/v1/orders/77/capture");
        // On every method, GET and DELETE included (the fake does not read a GET's body).
        EXPECT_EQ(rq.Header("Content-Length"), "2");
        if (rq.method != "GET") {
            EXPECT_EQ(rq.body, "{}");
        }
        EXPECT_EQ(rq.Header("Content-Type"), "application/json");
        EXPECT_EQ(rq.Header("Authorization"), "Bearer tk-123");
        EXPECT_EQ(VarToStr(Log().back()[1]), c.log);
    }
    api.ClearRequests();
    Chama("G", "capturartransacao", "", TAutenticacao::BASIC);
    const Request rq = api.Requests()[0];
    EXPECT_EQ(rq.path, "/api/v1/orders");
    EXPECT_EQ(rq.Header("Authorization"), "Basic bG9qYTpjaGF2ZS1zZWNyZXRh");  // loja:chave-secreta
}

TEST_F(CheckoutConn, OutcomeAndLogRowByStatus) {
    struct TCase {
        int status;
        const char* corpo;
        const char* situacao;
        const char* ultima;
        int resolve;
    };
    const TCase cases[] = {
        {201, R"({"id":1})", "Integração Concluida", "Integração OK", 0},
        {302, "", "Integração Pendente (Cliente)", "Integração com pendências", 1},
        {404, "nada", "Integração Pendente (Cliente)", "Integração com pendências", 1},
        {414, "longo", "Integração Pendente (Cliente)", "Integração com pendências", 1},
        {415, "tipo", "ERRO DESCONHECIDO", "Integração com pendências", 1},
        {499, "x", "ERRO DESCONHECIDO", "Integração com pendências", 1},
        {503, "fora", "Integração Pendente (Servidor)", "Integração com pendências", 1},
        {512, "y", "ERRO DESCONHECIDO", "Integração com pendências", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        erp.Exec("DELETE FROM KODRU_MAT.INTEGRACAO_LOG");
        resposta = Reply{c.status, c.corpo, "application/json"};
        const auto r = Chama("U");
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.retorno, c.corpo);  // the reply text, also on failure
        auto log = Log();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(VarToStr(log[0][0]), c.situacao);
        EXPECT_EQ(VarToStr(log[0][2]), "1234");
        EXPECT_EQ(VarToStr(log[0][3]), std::to_string(c.resolve));
        EXPECT_EQ(VarToStr(log[0][4]), "{}");
        EXPECT_EQ(VarToStr(log[0][5]), VarToStr(log[0][6]));
        EXPECT_TRUE(log[0][8].IsNull());
        EXPECT_EQ(Recurso("ULTIMA_MENSAGEM"), c.ultima);
        if (c.status < 300) {
            EXPECT_EQ(r.resultado, "OK");
            EXPECT_EQ(VarToStr(log[0][5]), c.corpo);
        } else {
            // The failure names its own status, never a fixed code.
            const auto e = Json(r.resultado);
            EXPECT_EQ(e["errorCode"], std::to_string(c.status));
            EXPECT_EQ(e["status"], "Erro");
            EXPECT_EQ(e["message"], std::string("Erro ao executar ") + c.corpo);
            EXPECT_EQ(VarToStr(log[0][5]), r.resultado);
        }
    }
    EXPECT_FALSE(Recurso("PONTEIRO_INTEGRACAO").empty());
}

TEST_F(CheckoutConn, MissingAddressUnknownResourceAndNoReply) {
    // A resource without a row is still sent, but leaves no log row.
    EXPECT_EQ(Chama("G", "OutroRecurso").resultado, "OK");
    EXPECT_EQ(api.RequestCount(), 1u);
    EXPECT_TRUE(Log().empty());

    // No reply: the caller's status stays and is the one logged.
    api.Stop();
    auto r = Chama("G", "CapturarTransacao", "", TAutenticacao::OAUTH2, false, true, 777);
    EXPECT_EQ(r.status, 777);
    auto e = Json(r.resultado);
    EXPECT_EQ(e["message"], "Erro ao executar ");
    EXPECT_EQ(e["errorCode"], "0");
    EXPECT_EQ(VarToStr(Log().back()[0]), "ERRO DESCONHECIDO");

    erp.Exec("UPDATE KODRU_MAT.INTEGRACAO_API SET URL = NULL");
    r = Chama("G");
    EXPECT_EQ(r.status, 500);
    e = Json(r.resultado);
    EXPECT_EQ(e["errorCode"], "500");
    EXPECT_EQ(e["message"], "URL API não informado.");
    EXPECT_EQ(r.retorno, r.resultado);
    EXPECT_EQ(VarToStr(Log().back()[0]), "Integração Pendente (Servidor)");

    TVelmorraCheckoutConn conn;
    EXPECT_FALSE(conn.RecursoHabilitado("3", "CAPTURARTRANSACAO"));
    erp.Exec("UPDATE KODRU_MAT.INTEGRACAO_API SET URL = 'http://127.0.0.1:1'");
    EXPECT_TRUE(conn.RecursoHabilitado("3", "CAPTURARTRANSACAO"));
    EXPECT_EQ(conn.RetornaNomeServico("3", "capturarTransacao"), "v1/orders");
    EXPECT_EQ(conn.RetornaNomeServico("3", "Outro"), "Outro");
    EXPECT_THROW(conn.RetornaNomeServico("três", "Outro"), std::exception);
}

TEST_F(CheckoutConn, EmptyNotFoundOfAnExpiredLinkIsAnExpiredPayment) {
    vs::clock::Set(EncodeDateTime(2026, 12, 17, 9, 15, 0, 0));
    resposta = Reply{404, "", "application/json"};
    auto r = Chama("G", "CapturarTransacao", "", TAutenticacao::OAUTH2, true, false);
    vs::clock::Reset();
    EXPECT_EQ(r.resultado, "OK");
    EXPECT_EQ(r.status, 404);
    const auto j = Json(r.retorno);
    EXPECT_EQ(j["$id"], "1");
    EXPECT_EQ(j["productId"], "");
    ASSERT_EQ(j["orders"].size(), 1u);
    EXPECT_EQ(j["orders"][0]["payment"]["status"], "EXPIRED");
    EXPECT_EQ(j["orders"][0]["payment"]["price"], "0");
    EXPECT_EQ(j["orders"][0]["payment"]["numberOfPayments"], "1");
    const std::string criado = j["createdDate"];
    EXPECT_EQ(criado.size(), 24u);
    EXPECT_EQ(criado.back(), 'Z');
    EXPECT_EQ(r.retorno.find("\"$id\":\"1\",\"productId\""), 1u);  // members in their order
    EXPECT_EQ(VarToStr(Log().back()[0]), "Integração Pendente (Cliente)");

    // Still valid, or a body: a failure.
    EXPECT_NE(Chama("G", "CapturarTransacao", "", TAutenticacao::OAUTH2, true, true).resultado, "OK");
    resposta = Reply{404, "{}", "application/json"};
    EXPECT_NE(Chama("G", "CapturarTransacao", "", TAutenticacao::OAUTH2, true, false).resultado, "OK");
}

TEST_F(CheckoutConn, RedirectsKeepCredentialsOnlyOnTheSameOrigin) {
    FakeServer outro;
    outro.On("GET", "/.*", [](const Request&) { return Reply{200, R"({"aqui":1})", "application/json"}; });
    outro.Start();
    resposta = Reply{307, "", "text/plain", {{"Location", "/api/v1/novo"}}};
    api.On("GET", "/api/v1/novo", [&](const Request&) {
        return Reply{302, "", "text/plain", {{"Location", outro.BaseUrl() + "/fora"}}};
    });
    const auto r = Chama("G");
    EXPECT_EQ(r.resultado, "OK");
    EXPECT_EQ(r.retorno, R"({"aqui":1})");
    const auto reqs = api.Requests();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[1].Header("Authorization"), "Bearer tk-123");
    ASSERT_EQ(outro.RequestCount(), 1u);
    EXPECT_EQ(outro.Requests()[0].Header("Authorization"), "");
    outro.Stop();
}

TEST_F(CheckoutConn, LoginOfTheApplicationServerSessionElseOfDatabase1) {
    auto usuario = [](TVelmorraCheckoutConn& conn) {
        TQuery q(nullptr);
        q.DatabaseName = conn.Conexao().DatabaseName();
        q.SQL.SetText("SELECT USER U FROM DUAL");
        q.Open();
        return q.FieldByName("U")->AsString();
    };
    TVelmorraCheckoutConn desktop;
    EXPECT_EQ(usuario(desktop), erp.User());

    // Inside a server session its login counts, with or without the library's data module.
    erp.CreateUser("SERVIDOR_APP", "senha-do-servidor");
    const vs::data::TServerSession sessao{erp.ServerName(), "SERVIDOR_APP", "senha-do-servidor"};
    TDataModule_Library* modulo = DataModule_Library;
    DataModule_Library = nullptr;
    {
        vs::data::TServerSessionScope escopo(sessao);
        TVelmorraCheckoutConn servidor;
        EXPECT_EQ(usuario(servidor), "SERVIDOR_APP");
    }
    TVelmorraCheckoutConn semLogin;
    std::string erro;
    try {
        semLogin.Conexao();
    } catch (const std::exception& e) {
        erro = e.what();
    }
    DataModule_Library = modulo;
    EXPECT_EQ(erro, "Não foi possível conectar ao banco de dados.");
}
