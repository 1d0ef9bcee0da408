// The integration connector and the reclassification webhook against a fake webhook API:
// what is posted, the reply contract, and the log rows each outcome leaves.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <tuple>
#include <nlohmann/json.hpp>

#include "platform/data/DBTables.h"
#include "platform/sql/Sql.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/edoc/Webhooks.API.Conn.h"
#include "src/edoc/Webhooks.API.Reclassificacao.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/FakeServer.h"

using vs::fakes::FakeServer;
using vs::fakes::Reply;
using vs::fakes::Request;

namespace {

// The reclassification of an inbound invoice, read from DUAL so that the post can be followed
// without the stock tables of other areas.
class ReclassificacaoTeste : public TReclassificacao {
public:
    bool comItens = true;

protected:
    std::string SqlReclassificacao(const std::string& tipo) const override {
        if (tipo != "NF") return TReclassificacao::SqlReclassificacao("??");
        return "SELECT 1 \"codigo_empresa\", TO_DATE('05/03/2024 14:07:09', 'DD/MM/YYYY HH24:MI:SS') \"data\",\r\n"
               "       'NE' || :id_reclassificacao \"documento\" FROM DUAL WHERE :tipo = 'NF' AND :id_reclassificacao > 0";
    }
    std::string SqlItemReclassificacao(const std::string&) const override {
        return std::string("SELECT 10 \"codigo_produto_origem\", 3 \"codigo_almoxarifado_origem\", ' ' \"id_endereco_origem\",\r\n"
                           "       20 \"codigo_produto_destino\", 3 \"codigo_almoxarifado_destino\", ' ' \"id_endereco_destino\",\r\n"
                           "       2 \"quantidade\", 12.5 \"peso\" FROM DUAL WHERE :tipo = 'NF' AND :id_reclassificacao > 0") +
               (comItens ? "" : " AND 1 = 0");
    }
};

class Webhooks : public ::testing::Test {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    FakeServer api;
    Reply resposta{200, R"({"status":"OK","mensagem":"recebido"})", "application/json"};

    void SetUp() override {
        setenv("VS_ROLE_PASSWORD", erp.RolePassword().c_str(), 1);
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.Params.SetValues("SERVER NAME", erp.ServerName());
        db.Params.SetValues("USER NAME", erp.User());
        db.Params.SetValues("PASSWORD", erp.Password());
        db.Params.SetValues("DEFAULT COMPANY", "1");
        db.SetHandle(session.get());
        TDatabase::SetConnectFactory([](const std::string& s, const std::string& u, const std::string& p) {
            return vs::erpdb::Engine::Instance().Connect(s, u, p);
        });
        api.On("POST", "/webhooks/reclassificacao", [this](const Request&) { return resposta; });
        api.Start();
        erp.Insert("KODRU_MAT.INTEGRACAO_API", {{"ID_INTEGRACAO_API", 1},
                                                {"NOME", "VELMORRAWEBHOOKS"},
                                                {"URL", api.BaseUrl() + "/"},
                                                {"USUARIO", " integrador "},
                                                {"SENHA", "segredo "}});
        erp.Insert("KODRU_MAT.INTEGRACAO_RECURSO", {{"ID_INTEGRACAO_RECURSO", 7},
                                                    {"ID_INTEGRACAO_API", 1},
                                                    {"NOME_RECURSO", "Reclassificacao"},
                                                    {"STORED_PROCEDURE", "webhooks/reclassificacao"}});
    }
    void TearDown() override {
        TDatabase::SetConnectFactory(nullptr);
        unsetenv("VS_ROLE_PASSWORD");
    }

    std::string Post(const std::string& operacao = "I", ReclassificacaoTeste* r = nullptr) {
        ReclassificacaoTeste padrao;
        std::string resultado;
        return (r ? *r : padrao).Post_Reclassificacao("42", operacao, resultado, "N", "NF");
    }
    std::vector<std::vector<Variant>> Log() {
        return erp.Rows("SELECT ID_INTEGRACAO_LOG, SITUACAO, IDENTIFICADOR, CHAVE, RESOLVE_INTEGRACAO, ID_RESOLVE_INTEGRACAO,"
                        " MENSAGEM_RETORNO, JSON_RETORNO, ID_INTEGRACAO_RECURSO FROM KODRU_MAT.INTEGRACAO_LOG"
                        " ORDER BY ID_INTEGRACAO_LOG");
    }
    std::string Recurso(const std::string& coluna) {
        return VarToStr(erp.Value("SELECT " + coluna + " FROM KODRU_MAT.INTEGRACAO_RECURSO WHERE ID_INTEGRACAO_RECURSO = 7"));
    }
};

}  // namespace

TEST_F(Webhooks, ReclassificationIsPostedAsOneDocumentAndLoggedOnce) {
    EXPECT_EQ(Post("D"), "OK");
    ASSERT_EQ(api.RequestCount(), 1u);
    Request rq = api.Requests()[0];
    EXPECT_EQ(rq.method, "POST");  // whatever the caller's operation
    EXPECT_EQ(rq.path, "/webhooks/reclassificacao");
    EXPECT_EQ(rq.Header("Authorization"), "Basic aW50ZWdyYWRvcjpzZWdyZWRv");  // integrador:segredo
    EXPECT_NE(rq.Header("Content-Type").find("application/json"), std::string::npos);
    EXPECT_EQ(rq.Header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
    nlohmann::json j = nlohmann::json::parse(rq.body);
    EXPECT_EQ(j["documento"], "Reclassificacao");
    EXPECT_EQ(j["operacao"], "delete");
    EXPECT_EQ(j["id_integracao"], 42);
    EXPECT_EQ(j["dados"]["codigo_empresa"], 1);
    EXPECT_EQ(j["dados"]["data"], "2024-03-05 14:07:09");
    EXPECT_EQ(j["dados"]["documento"], "NE42");
    ASSERT_EQ(j["dados"]["itens"].size(), 1u);
    EXPECT_EQ(j["dados"]["itens"][0]["codigo_produto_origem"], 10);
    EXPECT_EQ(j["dados"]["itens"][0]["peso"], 12.5);
    EXPECT_EQ(j["dados"]["itens"][0]["id_endereco_destino"], " ");

    auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(VarToStr(log[0][1]), "Integração Concluida");
    EXPECT_EQ(VarToStr(log[0][2]), "EXCLUSÃO");
    EXPECT_EQ(VarToStr(log[0][3]), "42");
    EXPECT_EQ(VarToStr(log[0][4]), "0");
    EXPECT_EQ(VarToStr(log[0][8]), "7");
    EXPECT_EQ(Recurso("ULTIMA_MENSAGEM"), "Integração OK");
    EXPECT_FALSE(Recurso("PONTEIRO_INTEGRACAO").empty());
}

TEST_F(Webhooks, OnlyAnOKStatusIsSuccess) {
    struct Case {
        const char* nome;
        Reply reply;
        std::string resultado;
        std::vector<std::string> situacoes;
    };
    const std::string foraDoPadrao =
        "Atenção Json fora do padrão esperado pelo Velmorra ERP! Campos esperados: status e message, por favor verifique!";
    const std::vector<Case> cases = {
        {"refused", {200, R"({"status":"ERRO","message":"Produto 20 sem cadastro"})", "application/json"},
         "Produto 20 sem cadastro", {"Integração Concluida", "Integração Pendente (Cliente)"}},
        {"refused, status in lower case", {200, R"({"status":"ok","mensagem":"x"})", "application/json"}, "x",
         {"Integração Concluida", "Integração Pendente (Cliente)"}},
        {"outside the contract", {200, R"({"resultado":"OK"})", "application/json"}, foraDoPadrao,
         {"Integração Pendente (Cliente)"}},
        {"not JSON but with the words", {200, "status message", "text/plain"}, "status message",
         {"Integração Concluida"}},
        {"server error", {500, "falhou", "text/plain"}, "falhou", {"Integração Pendente (Servidor)"}},
        {"forbidden without body", {403, "", "text/plain"}, "", {"Integração Pendente (Cliente)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        erp.Exec("DELETE FROM KODRU_MAT.INTEGRACAO_LOG");
        resposta = c.reply;
        std::string r = Post();
        if (c.reply.status == 403) {
            nlohmann::json e = nlohmann::json::parse(r);
            EXPECT_EQ(e["message"], "403 : Permissão negada");
            EXPECT_EQ(e["errorCode"], "404");
            EXPECT_EQ(e["status"], "Erro");
        } else {
            EXPECT_EQ(r, c.resultado);
        }
        EXPECT_NE(r, "OK");
        auto log = Log();
        ASSERT_EQ(log.size(), c.situacoes.size());
        for (size_t i = 0; i < log.size(); ++i) EXPECT_EQ(VarToStr(log[i][1]), c.situacoes[i]);
        if (std::string(c.nome) == "outside the contract") {
            EXPECT_EQ(VarToStr(log[0][6]), foraDoPadrao);
            EXPECT_EQ(VarToStr(log[0][7]), R"({"resultado":"OK"})");
        }
    }
}

TEST_F(Webhooks, NothingIsSentWhenThereIsNothingToSend) {
    ReclassificacaoTeste semItens;
    semItens.comItens = false;
    EXPECT_EQ(Post("I", &semItens), "Não foi encontrado o item para a Reclassificacao informada: 42");
    std::string r;
    ReclassificacaoTeste outro;
    EXPECT_EQ(outro.Post_Reclassificacao("42", "I", r, "N", "OP"), "OK");  // a kind without statements
    EXPECT_EQ(outro.Post_Reclassificacao("abc", "I", r, "N", "NF"), "OK");  // id 0: no header row
    erp.Exec("UPDATE KODRU_MAT.INTEGRACAO_API SET URL = NULL");
    EXPECT_EQ(Post(), "OK");  // resource disabled
    EXPECT_EQ(api.RequestCount(), 0u);
    EXPECT_TRUE(Log().empty());
}

TEST_F(Webhooks, AServerThatIsDownIsLoggedAndALaterFailureResolvesTheEarlierOne) {
    api.Stop();
    std::string r1 = Post();
    EXPECT_NE(r1.find("10061"), std::string::npos) << r1;
    std::string ponteiro = Recurso("PONTEIRO_INTEGRACAO");
    EXPECT_EQ(Recurso("ULTIMA_MENSAGEM"), "Não Houve Integração");
    Post();
    auto log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(VarToStr(log[0][1]), "Conexão Recusada (Servidor não está online)");
    EXPECT_EQ(VarToStr(log[0][4]), "0");
    EXPECT_EQ(VarToStr(log[0][5]), VarToStr(log[1][0]));
    EXPECT_EQ(VarToStr(log[1][4]), "1");
    EXPECT_EQ(Recurso("PONTEIRO_INTEGRACAO"), ponteiro);
}

// An invoice's close posts its reclassification inside its save transaction, which holds the
// database's write lock: the post goes out at once, its answer decides the caller's commit, and
// its log rows, written through the caller's session, stay whether the caller commits or rolls
// its work back.
TEST_F(Webhooks, APostInsideTheCallersTransactionIsMadeAtOnceAndItsLogOutlivesARollback) {
    struct Case {
        const char* nome;
        const char* corpo;
        bool confirma;  // the caller commits (else rolls back, as a refused save does)
        std::string resultado;
        std::vector<std::string> situacoes;
    };
    const std::vector<Case> cases = {
        {"accepted and saved", R"({"status":"OK","mensagem":"recebido"})", true, "OK", {"Integração Concluida"}},
        {"refused, the save rolled back", R"({"status":"ERRO","message":"Produto 20 sem cadastro"})", false,
         "Produto 20 sem cadastro", {"Integração Concluida", "Integração Pendente (Cliente)"}},
        {"accepted, the save rolled back for another reason", R"({"status":"OK","mensagem":"recebido"})", false, "OK",
         {"Integração Concluida"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        erp.Exec("DELETE FROM KODRU_MAT.INTEGRACAO_LOG");
        erp.Exec("DELETE FROM KODRU_MAT.INTEGRACAO_API WHERE ID_INTEGRACAO_API = 9");
        erp.Exec("UPDATE KODRU_MAT.INTEGRACAO_RECURSO SET ULTIMA_MENSAGEM = NULL");
        api.ClearRequests();
        resposta.body = c.corpo;
        db.StartTransaction();
        // the caller's own write, which takes the write lock until it commits or rolls back
        std::unique_ptr<TQuery, TComponentFree> q(new TQuery(nullptr));
        q->DatabaseName = "Data_Base";
        q->SQL.SetText("INSERT INTO KODRU_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME) VALUES (9, 'NOTA')");
        q->ExecSQL();
        EXPECT_EQ(Post(), c.resultado);
        EXPECT_EQ(api.RequestCount(), 1u);  // sent while the caller's transaction is open
        EXPECT_TRUE(db.InTransaction());
        if (c.confirma)
            db.Commit();
        else
            db.Rollback();

        std::vector<std::string> situacoes;
        for (const auto& row : Log()) situacoes.push_back(VarToStr(row[1]));
        EXPECT_EQ(situacoes, c.situacoes);
        EXPECT_EQ(Recurso("ULTIMA_MENSAGEM"), c.resultado == "OK" ? "Integração OK" : "Integração com pendências");
        EXPECT_EQ(VarToStr(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.INTEGRACAO_API WHERE ID_INTEGRACAO_API = 9")),
                  c.confirma ? "1" : "0");
    }
}

// Inside the caller's transaction the call may not outlast the lock wait that other users'
// saves wait for: a peer slower than its time-out is a failed post, not a save held open.
TEST_F(Webhooks, APostInsideTheCallersTransactionEndsBeforeTheLockWait) {
    struct Caso {
        int espera, limite;
    } casos[] = {{-1, 15000}, {0, 1000}, {1500, 1000}, {2000, 1000}, {30000, 15000}, {600000, 60000}};
    for (const Caso& c : casos) EXPECT_EQ(TConexao::TempoLimiteNaTransacao(c.espera), c.limite) << c.espera;

    erp.Db().SetLockWait(2000);
    auto lenta = erp.ConnectPrepared(1);
    db.SetHandle(lenta.get());
    api.On("POST", "/webhooks/reclassificacao", [](const Request&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        return Reply{200, R"({"status":"OK","message":"tarde"})", "application/json"};
    });
    db.StartTransaction();
    const std::string r = Post();
    db.Rollback();
    db.SetHandle(session.get());
    EXPECT_NE(r, "OK");
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(VarToStr(Log()[0][1]), "Integração Pendente (Cliente)");  // no answer: logged as 404
}

TEST_F(Webhooks, AnApiStoredInMixedCaseIsFoundByTheCallAsByTheResourceCheck) {
    erp.Exec("UPDATE KODRU_MAT.INTEGRACAO_API SET NOME = 'VelmorraWebhooks'");
    // a second API whose name holds the first one's, without an address
    erp.Insert("KODRU_MAT.INTEGRACAO_API", {{"ID_INTEGRACAO_API", 2}, {"NOME", "VelmorraWebhooks Teste"}});
    EXPECT_EQ(Post(), "OK");
    EXPECT_EQ(api.RequestCount(), 1u);
    ASSERT_EQ(Log().size(), 1u);
}

TEST_F(Webhooks, ConnectorHelpers) {
    TConexao c;
    EXPECT_TRUE(c.RecursoHabilitado("velmorra", "RECLASSIFICACAO"));
    EXPECT_FALSE(c.RecursoHabilitado("VelmorraWebhooks", "Outro"));
    EXPECT_EQ(c.RetornaNomeServico("VelmorraWebhooks", "Reclassificacao"), "webhooks/reclassificacao");
    EXPECT_EQ(c.RetornaNomeServico("VelmorraWebhooks", "Outro"), "Outro");
    EXPECT_EQ(c.RetornaNomeRecurso("VelmorraWebhooks", "WEBHOOKS/RECLASSIFICACAO"), "Reclassificacao");
    EXPECT_EQ(TConexao::RetornaOperacao("D"), "delete");
    EXPECT_EQ(TConexao::RetornaOperacao("I"), "insert");
    EXPECT_EQ(TConexao::RetornaOperacao("U"), "update");
    EXPECT_EQ(TConexao::RetornaOperacao("P"), "update");
    EXPECT_EQ(nlohmann::json::parse(TConexao::JsonErro("x")), (nlohmann::json{{"errorCode", "404"}, {"status", "Erro"}, {"message", "x"}}));
    EXPECT_GT(TConexao::ProximoValorSequencia("kodru_mat.sq_integracao_log"), 0);
    try {
        TConexao::ProximoValorSequencia("kodru_mat.sq_nao_existe");
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Sequence kodru_mat.sq_nao_existe não existe!");
    }

    // a reply asked for as it came, and an API without a row
    std::string r;
    int status = 0;
    c.RequestJson("VelmorraWebhooks", "I", r, "S", "U", status, nlohmann::json{{"a", 1}}, "9", "webhooks/reclassificacao");
    EXPECT_EQ(r, R"({"status":"OK","message":"recebido"})");
    EXPECT_EQ(status, 200);
    EXPECT_EQ(VarToStr(Log().back()[2]), "ALTERAÇÃO");
    c.RequestJson("Outra", "I", r, "N", "I", status, nlohmann::json::object(), "9", "x");
    EXPECT_EQ(nlohmann::json::parse(r)["message"], "URL API não informado.");
}

// The statements themselves, against the schema with rows: invoice 42 (number 1234, series 001
// of supplier 100, entity 10) has an item of material 7, the composite product 70; the
// reception of that invoice holds its components 71 (2 pieces, 12.5 kg) and 72 (shipped as a
// composition: 3 of it in each composite, 8 kg) and the composite itself, which is no change.
TEST_F(Webhooks, AnInvoicesReclassificationIsReadFromTheReceptionOfItsCompositeItems) {
    erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", 100}, {"ID_ENTIDADE", 10}});
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 42}, {"CODIGO_EMPRESA", 1}, {"CODIGO_FORNECEDOR", 100},
                                          {"NOTA_ENTRADA", 1234}, {"SERIE", "001"},
                                          {"DATA_ENTRADA", Variant(EncodeDate(2024, 3, 5))}});
    erp.Insert("KODRU_MAT.ITEM_ENTRADA", {{"SEQUENCIAL_ITEM_ENTRADA", 1}, {"SEQUENCIAL_NOTA_ENTRADA", 42}, {"CODIGO_MATERIAL", 7}});
    erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 70}, {"CODIGO_MATERIAL", 7}, {"ROMANEIO_COMPOSICAO", 0}});
    erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 71}, {"CODIGO_MATERIAL", 8}, {"ROMANEIO_COMPOSICAO", 0}});
    erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 72}, {"CODIGO_MATERIAL", 9}, {"ROMANEIO_COMPOSICAO", 1}});
    erp.Insert("KODRU_VEN.COMPOSICAO", {{"SEQUENCIAL_PRODUTO", 70}, {"SEQUENCIAL_PRODUTO_COMPONENTE", 71}, {"QUANTIDADE", 2}});
    erp.Insert("KODRU_VEN.COMPOSICAO", {{"SEQUENCIAL_PRODUTO", 70}, {"SEQUENCIAL_PRODUTO_COMPONENTE", 72}, {"QUANTIDADE", 3}});
    erp.Insert("KODRU_VEN.RECEPCAO_PRODUTO", {{"ID_RECEPCAO_PRODUTO", 5}, {"ID_ENTIDADE", 10}, {"NUMERO_NOTA_ENTRADA", 1234},
                                              {"SERIE", "001"}});
    for (auto [produto, quantidade, peso] : {std::tuple{71, Variant(2), 12.5}, std::tuple{72, Variant(), 8.0}, std::tuple{70, Variant(1), 25.0}})
        erp.Insert("KODRU_VEN.ITEM_RECEPCAO_PRODUTO", {{"ID_ITEM_RECEPCAO_PRODUTO", produto}, {"ID_RECEPCAO_PRODUTO", 5},
                                                       {"SEQUENCIAL_PRODUTO", produto},
                                                       {"CODIGO_ALMOXARIFADO", 3}, {"QUANTIDADE", quantidade}, {"PESO", peso}});
    TReclassificacao real;
    std::string resultado;
    ASSERT_EQ(real.Post_Reclassificacao("42", "I", resultado, "N", "NF"), "OK");
    ASSERT_EQ(api.RequestCount(), 1u);
    nlohmann::json j = nlohmann::json::parse(api.Requests()[0].body);
    EXPECT_EQ(j["operacao"], "insert");
    EXPECT_EQ(j["dados"]["codigo_empresa"], 1);
    EXPECT_EQ(j["dados"]["data"], "2024-03-05 00:00:00");
    EXPECT_EQ(j["dados"]["documento"], "NE42");
    const nlohmann::json& itens = j["dados"]["itens"];
    ASSERT_EQ(itens.size(), 2u);
    struct Item {
        int destino;
        double quantidade, peso;
    } esperados[] = {{71, 2, 12.5}, {72, 3, 8}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(esperados[i].destino);
        EXPECT_EQ(itens[i]["codigo_produto_origem"], 70);
        EXPECT_EQ(itens[i]["codigo_produto_destino"], esperados[i].destino);
        EXPECT_EQ(itens[i]["codigo_almoxarifado_origem"], 3);
        EXPECT_EQ(itens[i]["codigo_almoxarifado_destino"], 3);
        EXPECT_EQ(itens[i]["quantidade"], esperados[i].quantidade);
        EXPECT_EQ(itens[i]["peso"], esperados[i].peso);
    }
    // The other invoice of the same number and series from another entity is not this one's.
    erp.Exec("UPDATE KODRU_VEN.RECEPCAO_PRODUTO SET ID_ENTIDADE = 11");
    EXPECT_EQ(real.Post_Reclassificacao("42", "D", resultado, "N", "NF"), "OK");
    EXPECT_EQ(api.RequestCount(), 1u);
}

// A shipping list's reclassification: the boxes shipped under an order item against the product
// of the stock the item was drawn from; boxes of that same product are no change.
TEST_F(Webhooks, AShippingListsReclassificationIsReadFromItsBoxes) {
    erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", 60}, {"CODIGO_EMPRESA", 1}, {"SEQUENCIAL_ROMANEIO", 500},
                                    {"DATA_EMISSAO", Variant(EncodeDate(2024, 3, 6))}});
    erp.Insert("KODRU_VEN.CONTA_CORRENTE_PRODUTO", {{"SEQUENCIAL_CONTA_CORRENTE", 900}, {"SEQUENCIAL_PRODUTO", 71}, {"CODIGO_ALMOXARIFADO", 3}});
    erp.Insert("KODRU_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", 61}, {"SEQUENCIAL_PEDIDO", 60}, {"SEQ_CONTA_CORRENTE_ENTRADA", 900}});
    for (auto [caixa, produto, peso] : {std::tuple{1, 70, 10.0}, std::tuple{2, 70, 12.0}, std::tuple{3, 71, 9.0}})
        erp.Insert("KODRU_VEN.ITEM_PEDIDO_LOTE", {{"ID_ITEM_PEDIDO_LOTE", caixa}, {"SEQUENCIAL_ITEM_PEDIDO", 61}, {"SEQUENCIAL_PRODUTO", produto},
                                                  {"QUANTIDADE", 1.0}, {"PESO", peso}});
    TReclassificacao real;
    std::string resultado;
    ASSERT_EQ(real.Post_Reclassificacao("500", "D", resultado, "N", "FAT"), "OK");
    ASSERT_EQ(api.RequestCount(), 1u);
    nlohmann::json j = nlohmann::json::parse(api.Requests()[0].body);
    EXPECT_EQ(j["dados"]["documento"], "ROM500");
    EXPECT_EQ(j["dados"]["data"], "2024-03-06 00:00:00");
    ASSERT_EQ(j["dados"]["itens"].size(), 1u);
    const nlohmann::json& item = j["dados"]["itens"][0];
    EXPECT_EQ(item["codigo_produto_origem"], 70);
    EXPECT_EQ(item["codigo_produto_destino"], 71);
    EXPECT_EQ(item["codigo_almoxarifado_origem"], 3);
    EXPECT_EQ(item["quantidade"], 2);
    EXPECT_EQ(item["peso"], 22);
}

// Both kinds' statements open against the schema (no row: nothing to send).
TEST_F(Webhooks, EveryKindsStatementsOpenAgainstTheSchema) {
    struct Sql : TReclassificacao {
        using TReclassificacao::SqlItemReclassificacao;
        using TReclassificacao::SqlReclassificacao;
    } sql;
    for (const char* tipo : {"NF", "FAT"}) {
        for (const std::string& texto : {sql.SqlReclassificacao(tipo), sql.SqlItemReclassificacao(tipo)}) {
            SCOPED_TRACE(std::string(tipo) + ": " + texto);
            TQuery q(nullptr);
            q.DatabaseName = "Data_Base";
            q.SQL.SetText(texto);
            q.ParamByName("id_reclassificacao")->SetAsFloat(42);
            q.ParamByName("tipo")->SetAsString(tipo);
            EXPECT_NO_THROW(q.Open());
            EXPECT_TRUE(q.IsEmpty());
        }
    }
}

// The statements of both kinds are Oracle SQL the database front end accepts; other kinds have none.
TEST(Reclassificacao, StatementsOfEveryKindTranslate) {
    struct Sql : TReclassificacao {
        using TReclassificacao::SqlItemReclassificacao;
        using TReclassificacao::SqlReclassificacao;
    } sql;
    for (const char* tipo : {"NF", "FAT"}) {
        SCOPED_TRACE(tipo);
        EXPECT_NO_THROW(vs::sql::TranslateOnce(sql.SqlReclassificacao(tipo)));
        EXPECT_NO_THROW(vs::sql::TranslateOnce(sql.SqlItemReclassificacao(tipo)));
    }
    for (const char* tipo : {"XX", "OP", "EP"}) EXPECT_EQ(sql.SqlReclassificacao(tipo), "") << tipo;
}
