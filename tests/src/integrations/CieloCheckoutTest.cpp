// The card checkout against the fake checkout service: the order's link, its payments, the
// checkout order's payment, capture and void, with the order and card-history rows they write.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/data/DBTables.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/U_DataModule_Library.h"
#include "src/integrations/Cielo.API.Checkout.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/CieloCheckoutFake.h"

using vs::fakes::CieloCheckoutFake;

namespace {

class CieloCheckout : public ::testing::Test {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    CieloCheckoutFake cielo;
    TCieloCheckout checkout;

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
        cielo.Start();
        checkout.TimeoutMs = 3000;
        erp.Insert("KODRU_MAT.INTEGRACAO_API", {{"ID_INTEGRACAO_API", 5},
                                                {"NOME", "CIELO"},
                                                {"URL", cielo.Url() + "/"},
                                                {"USUARIO", "loja-velmorra"},
                                                {"SENHA", "segredo-checkout"}});
        const std::pair<const char*, const char*> recursos[] = {
            {"Token", CieloCheckoutFake::kToken},
            {"CriarLinkPagamento", CieloCheckoutFake::kProdutos},
            {"AtualizarLinkPagamento", CieloCheckoutFake::kProdutos},
            {"ConsultarLinkPagamento", CieloCheckoutFake::kProdutos},
            {"ExcluirLinkPagamento", CieloCheckoutFake::kProdutos},
            {"ConsultarPagamentoIDLink", CieloCheckoutFake::kProdutos},
            {"ConsultarPagamentoCheckoutOrderNumber", CieloCheckoutFake::kPedidos},
            {"CapturarTransacao", CieloCheckoutFake::kPedidos},
            {"CancelarTransacao", CieloCheckoutFake::kPedidos},
        };
        int id = 20;
        for (const auto& [nome, caminho] : recursos)
            erp.Insert("KODRU_MAT.INTEGRACAO_RECURSO", {{"ID_INTEGRACAO_RECURSO", id++},
                                                        {"ID_INTEGRACAO_API", 5},
                                                        {"NOME_RECURSO", nome},
                                                        {"STORED_PROCEDURE", caminho}});
        erp.Insert("KODRU_FIN.ESPECIE_COBRANCA",
                   {{"ID_ESPECIE_COBRANCA", 7}, {"TIPO", "CT"}, {"TIPO_INTEGRACAO_API", 1}, {"ID_INTEGRACAO_API", 5}});
        erp.Insert("KODRU_FIN.ESPECIE_COBRANCA", {{"ID_ESPECIE_COBRANCA", 8}, {"TIPO", "BO"}, {"TIPO_INTEGRACAO_API", 2}});
        erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", 100},
                                        {"NUMERO_PEDIDO", 4521},
                                        {"ID_ESPECIE_COBRANCA", 7},
                                        {"VALOR_PRE_AUTORIZACAO", 1234.5}});
        erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 1},
                                         {"CODIGO_PRODUTO", 10},
                                         {"DESCRICAO", "Picanha bovina resfriada"},
                                         {"CODIGO_UNIDADE_MEDIDA", "KG"}});
        erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 2},
                                         {"CODIGO_PRODUTO", 11},
                                         {"DESCRICAO", "Costela"},
                                         {"CODIGO_UNIDADE_MEDIDA", "KG"},
                                         {"PESO_LIQUIDO", 9}});
        erp.Insert("KODRU_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", 1},
                                             {"SEQUENCIAL_PEDIDO", 100},
                                             {"CODIGO_PRODUTO", 10},
                                             {"QUANTIDADE", 12.5},
                                             {"VALOR_UNITARIO", 59.9},
                                             {"EXPEDIDO", 0},
                                             {"TIPO_UNIDADE_MEDIDA", "K"}});
        erp.Insert("KODRU_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", 2},
                                             {"SEQUENCIAL_PEDIDO", 100},
                                             {"CODIGO_PRODUTO", 11},
                                             {"QUANTIDADE", 3},
                                             {"VALOR_UNITARIO", 30},
                                             {"EXPEDIDO", 0},
                                             {"TIPO_UNIDADE_MEDIDA", "U"},
                                             {"PESO_MEDIO_ESTOQUE", 2.5}});
    }
    void TearDown() override {
        cielo.Stop();
        delete DataModule_Library;
        DataModule_Library = nullptr;
        TDatabase::SetConnectFactory(nullptr);
        unsetenv("VS_ROLE_PASSWORD");
    }

    std::string Pedido(const std::string& coluna, int pedido = 100) {
        return VarToStr(erp.Value("SELECT " + coluna + " FROM KODRU_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P", {{"P", pedido}}));
    }
    // OPERACAO, STATUS, VALOR, LINK_PREAUTORIZACAO, BANDEIRA, CODIGO_AUTORIZACAO of the order's rows.
    std::vector<std::vector<Variant>> Historico(int pedido = 100) {
        return erp.Rows("SELECT OPERACAO, STATUS, VALOR, LINK_PREAUTORIZACAO, BANDEIRA, CODIGO_AUTORIZACAO,"
                        " VIGENCIA_AUTORIZACAO FROM KODRU_VEN.HISTORICO_TRANSACAO_CARTAO WHERE SEQUENCIAL_PEDIDO = :P"
                        " ORDER BY ID_HISTORICO_TRANSACAO_CARTAO",
                        {{"P", pedido}});
    }
    vs::fakes::Request UltimoPedido() { return cielo.Server().Requests().back(); }
};

}  // namespace

TEST_F(CieloCheckout, PaymentLinkIsCreatedReadUpdatedAndDeleted) {
    std::string retorno;
    ASSERT_EQ(checkout.CriarLinkPagamento("100", retorno), "OK");
    auto rq = UltimoPedido();
    EXPECT_EQ(rq.method, "POST");
    EXPECT_EQ(rq.path, "/api/public/v1/products");
    EXPECT_EQ(rq.Header("Authorization"), "Bearer tk-1");
    const auto corpo = nlohmann::json::parse(rq.body);
    EXPECT_EQ(rq.body.find("{\"Type\":\"Asset\",\"name\":\"Pedido (4521)\",\"description\":"), 0u);
    EXPECT_EQ(corpo["showDescription"], "true");
    EXPECT_EQ(corpo["price"], "123450");  // cents
    EXPECT_EQ(corpo["weight"], "20000");  // 12.5 kg + 3 units of 2.5 kg, in thousandths
    EXPECT_EQ(corpo["shipping"]["type"], "Free");
    EXPECT_EQ(corpo["SoftDescriptor"], "Pedido4521");
    const std::string descricao = corpo["description"];
    EXPECT_EQ(descricao.rfind("Picanha bovina resfr - ", 0), 0u) << descricao;
    EXPECT_NE(descricao.find("(KG) - "), std::string::npos);
    EXPECT_EQ(descricao.back(), '|');
    EXPECT_NE(descricao.find("|Costela              - "), std::string::npos) << descricao;

    const std::string link = Pedido("ID_LINK");
    EXPECT_FALSE(link.empty());
    EXPECT_EQ(Pedido("URL_LINK"), "https://ck.example/" + link.substr(link.size() - 6));
    EXPECT_EQ(Pedido("SITUACAO"), "E");
    EXPECT_EQ(Pedido("CARTAO_SITUACAO"), "P");
    auto h = Historico();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(VarToStr(h[0][0]), "A");
    EXPECT_EQ(VarToStr(h[0][1]), "1");
    EXPECT_DOUBLE_EQ(h[0][2].AsFloat(), 1234.5);
    EXPECT_EQ(VarToStr(h[0][3]), Pedido("URL_LINK"));
    EXPECT_FALSE(h[0][6].IsNull());
    // The token was asked once and kept with its validity.
    EXPECT_EQ(VarToStr(erp.Value("SELECT TOKEN FROM KODRU_MAT.INTEGRACAO_API WHERE ID_INTEGRACAO_API = 5")), "tk-1");

    erp.Exec("UPDATE KODRU_VEN.PEDIDO SET VALOR_PRE_AUTORIZACAO = 1500 WHERE SEQUENCIAL_PEDIDO = 100");
    ASSERT_EQ(checkout.AtualizarLinkPagamento("100", retorno), "OK");
    rq = UltimoPedido();
    EXPECT_EQ(rq.method, "PUT");
    EXPECT_EQ(rq.path, "/api/public/v1/products/" + link);
    EXPECT_EQ(rq.body.find("showDescription"), std::string::npos);
    ASSERT_EQ(checkout.ConsultarLinkPagamento("100", retorno), "OK");
    EXPECT_EQ(UltimoPedido().method, "GET");
    EXPECT_DOUBLE_EQ(Historico().back()[2].AsFloat(), 1500);
    EXPECT_EQ(cielo.Tokens(), 1);

    ASSERT_EQ(checkout.ExcluirLinkPagamento("100", retorno), "OK");
    EXPECT_EQ(UltimoPedido().method, "DELETE");
    EXPECT_EQ(Pedido("ID_LINK"), "");
    EXPECT_EQ(Pedido("CARTAO_SITUACAO"), "C");
    EXPECT_EQ(Pedido("SITUACAO"), "E");  // kept
    h = Historico();
    ASSERT_EQ(h.size(), 4u);
    EXPECT_EQ(VarToStr(h[3][0]), "C");
    EXPECT_EQ(VarToStr(h[3][1]), "5");
    EXPECT_TRUE(h[3][2].IsNull());
    EXPECT_TRUE(h[3][6].IsNull());
    EXPECT_EQ(checkout.ConsultarLinkPagamento("100", retorno), "ID Link Checkout Cielo não localizado, Verifique.");
}

TEST_F(CieloCheckout, PaymentQueryThenCaptureOnceForTheInvoiceTotal) {
    erp.Exec("UPDATE KODRU_VEN.PEDIDO SET ORDER_NUMBER_LINK = 'ORD-1', CARTAO_SITUACAO = 'P' WHERE SEQUENCIAL_PEDIDO = 100");
    cielo.Pagamento("ORD-1", "Authorized", 123450);
    std::string retorno;
    ASSERT_EQ(checkout.ConsultarPagamentoCheckoutOrderNumber("100", retorno), "OK");
    EXPECT_EQ(UltimoPedido().path, "/api/public/v2/orders/ORD-1");
    EXPECT_EQ(Pedido("CARTAO_SITUACAO"), "A");
    auto h = Historico();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(VarToStr(h[0][0]), "F");
    EXPECT_EQ(VarToStr(h[0][1]), "7");
    EXPECT_DOUBLE_EQ(h[0][2].AsFloat(), 1234.5);
    EXPECT_EQ(VarToStr(h[0][4]), "Visa");
    EXPECT_EQ(VarToStr(h[0][5]), "A1B2C3");

    // The invoice's titles total 1000.00: less than was authorized, so the amount goes in the path.
    erp.Insert("KODRU_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 900}, {"VALOR", 1000}});
    erp.Insert("KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 900}, {"SEQUENCIAL_PEDIDO", 100}});
    ASSERT_EQ(checkout.CapturarTransacao("100", retorno), "OK");
    const auto rq = UltimoPedido();
    EXPECT_EQ(rq.method, "PUT");
    EXPECT_EQ(rq.path, "/api/public/v2/orders/ORD-1/capture");
    EXPECT_EQ(rq.query, "amount=100000");
    EXPECT_EQ(cielo.Capturas("ORD-1"), 1);
    EXPECT_EQ(Pedido("CARTAO_SITUACAO"), "A");
    h = Historico();
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(VarToStr(h[1][0]), "V");
    EXPECT_EQ(VarToStr(h[1][1]), "2");
    EXPECT_DOUBLE_EQ(h[1][2].AsFloat(), 1000);

    // A repeated capture charges nothing more.
    EXPECT_EQ(checkout.CapturarTransacao("100", retorno), "OK");
    EXPECT_EQ(cielo.Capturas("ORD-1"), 1);
    EXPECT_EQ(Historico().size(), 2u);

    ASSERT_EQ(checkout.CancelarTransacao("100", retorno), "OK");
    EXPECT_EQ(UltimoPedido().path, "/api/public/v2/orders/ORD-1/void");
    EXPECT_EQ(UltimoPedido().query, "");  // sent and invoiced amounts now agree
    EXPECT_EQ(Pedido("CARTAO_SITUACAO"), "C");
    EXPECT_EQ(VarToStr(Historico().back()[0]), "C");
    EXPECT_EQ(checkout.CancelarTransacao("100", retorno), "A Transação já está cancelado no sistema Cielo, Verifique.");
}

TEST_F(CieloCheckout, ChecksBeforeAnythingIsSent) {
    erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", 101}, {"NUMERO_PEDIDO", 1}, {"ID_ESPECIE_COBRANCA", 8}});
    erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", 102}, {"NUMERO_PEDIDO", 2}});
    // 90.00 sent against a 100.00 invoice: as texts "9000" would pass "10000".
    erp.Insert("KODRU_VEN.PEDIDO",
               {{"SEQUENCIAL_PEDIDO", 103}, {"NUMERO_PEDIDO", 3}, {"ID_ESPECIE_COBRANCA", 7}, {"ORDER_NUMBER_LINK", "ORD-3"}});
    erp.Insert("KODRU_VEN.HISTORICO_TRANSACAO_CARTAO",
               {{"ID_HISTORICO_TRANSACAO_CARTAO", 900003}, {"SEQUENCIAL_PEDIDO", 103}, {"OPERACAO", "F"}, {"VALOR", 90}, {"STATUS", 7}});
    erp.Insert("KODRU_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 903}, {"VALOR", 100}});
    erp.Insert("KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 903}, {"SEQUENCIAL_PEDIDO", 103}});
    erp.Exec("UPDATE KODRU_VEN.PEDIDO SET CARTAO_SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = 101");

    using TOp = std::string (TCieloCheckout::*)(const std::string&, std::string&);
    struct TCase {
        TOp op;
        const char* pedido;
        const char* resultado;
    };
    const TCase cases[] = {
        {&TCieloCheckout::CapturarTransacao, "abc", "Pedido não foi encontrado, Verifique."},
        {&TCieloCheckout::CriarLinkPagamento, "999", "Pedido não foi encontrado, Verifique."},
        {&TCieloCheckout::CapturarTransacao, "102", "Pedido não foi encontrado, Verifique."},  // no charge type
        {&TCieloCheckout::CancelarTransacao, "101", "Espécie de Cobrança não configurada para Checkout Cielo, Verifique."},
        {&TCieloCheckout::ConsultarPagamentoIDLink, "100", "ID Link Checkout Cielo não localizado, Verifique."},
        {&TCieloCheckout::ConsultarPagamentoCheckoutOrderNumber, "100", "Order Number Link não gerado para o pedido, Verifique."},
        {&TCieloCheckout::CapturarTransacao, "103",
         "O Valor Total da Nota Fiscal é maior que o Valor enviado para Pagamento Cartão de Crédito, Verifique."},
        {&TCieloCheckout::CancelarTransacao, "103",
         "O Valor Total da Nota Fiscal é maior que o Valor enviado para Pagamento Cartão de Crédito, Verifique."},
    };
    for (const auto& c : cases) {
        std::string retorno;
        EXPECT_EQ((checkout.*c.op)(c.pedido, retorno), c.resultado) << c.pedido;
    }
    EXPECT_EQ(cielo.Server().RequestCount(), 0u);
}

TEST_F(CieloCheckout, RefusedOrUnknownCaptureStatusIsNeverSuccess) {
    erp.Exec("UPDATE KODRU_VEN.PEDIDO SET ORDER_NUMBER_LINK = 'ORD-2', CARTAO_SITUACAO = 'P' WHERE SEQUENCIAL_PEDIDO = 100");
    struct TCase {
        int status;
        const char* resultado;
    };
    const TCase cases[] = {
        {3, "Erro ao capturar a transação: Transação não autorizada"},
        {6, "Erro ao capturar a transação: Transação em processamento"},
        {8, "Erro ao capturar a transação: Transação cancelada pelo cliente"},
        {0, "Erro ao capturar a transação: status 0 desconhecido"},
        {9, "Erro ao capturar a transação: status 9 desconhecido"},
    };
    for (const auto& c : cases) {
        cielo.Pagamento("ORD-2", "Authorized", 123450);  // forgets the earlier capture
        cielo.StatusCaptura(c.status);
        std::string retorno;
        EXPECT_EQ(checkout.CapturarTransacao("100", retorno), c.resultado) << c.status;
    }
    EXPECT_TRUE(Historico().empty());
    EXPECT_EQ(Pedido("CARTAO_SITUACAO"), "P");
}

TEST_F(CieloCheckout, DisabledResourceSendsNothingAndReportsNothingAsDone) {
    erp.Exec("UPDATE KODRU_VEN.PEDIDO SET ORDER_NUMBER_LINK = 'ORD-4', ID_LINK = 'L-4' WHERE SEQUENCIAL_PEDIDO = 100");
    erp.Exec("DELETE FROM KODRU_MAT.INTEGRACAO_RECURSO WHERE NOME_RECURSO IN ('CapturarTransacao', 'ExcluirLinkPagamento')");
    // a capture that was never sent is not done, even with a reply the caller kept from an earlier call
    std::string retorno = R"({"status":2})";
    const std::string situacao = Pedido("CARTAO_SITUACAO");
    EXPECT_EQ(checkout.CapturarTransacao("100", retorno), "Retorno da API vazio. Por favor verifique.");
    EXPECT_EQ(Pedido("CARTAO_SITUACAO"), situacao);
    EXPECT_NE(situacao, "A");
    EXPECT_TRUE(Historico().empty());
    // the link removal needs no reply: the link is cleared and its cancellation written
    EXPECT_EQ(checkout.ExcluirLinkPagamento("100", retorno), "OK");
    EXPECT_EQ(cielo.Server().RequestCount(), 0u);
    EXPECT_EQ(Pedido("ID_LINK"), "");
    EXPECT_EQ(Pedido("CARTAO_SITUACAO"), "C");
    auto h = Historico();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(VarToStr(h[0][0]), "C");
    EXPECT_EQ(VarToStr(h[0][1]), "5");
}

TEST_F(CieloCheckout, TokenRenewalFailureAndExpiredLinkPayments) {
    erp.Exec("UPDATE KODRU_MAT.INTEGRACAO_API SET SENHA = 'errada'");
    std::string retorno;
    EXPECT_EQ(checkout.CriarLinkPagamento("100", retorno), "Falha ao gerar novo token.");
    EXPECT_TRUE(Historico().empty());
    erp.Exec("UPDATE KODRU_MAT.INTEGRACAO_API SET SENHA = 'segredo-checkout'");

    // A link the service no longer knows, whose validity has passed: an expired payment.
    erp.Exec("UPDATE KODRU_VEN.PEDIDO SET ID_LINK = 'sumiu', ORDER_NUMBER_LINK = 'ORD-9' WHERE SEQUENCIAL_PEDIDO = 100");
    erp.Insert("KODRU_VEN.HISTORICO_TRANSACAO_CARTAO",
               {{"ID_HISTORICO_TRANSACAO_CARTAO", 0}, {"SEQUENCIAL_PEDIDO", 100}, {"OPERACAO", "A"}, {"STATUS", 1},
                {"VIGENCIA_AUTORIZACAO", EncodeDate(2020, 1, 1)}});
    ASSERT_EQ(checkout.ConsultarPagamentoIDLink("100", retorno), "OK");
    EXPECT_EQ(UltimoPedido().path, "/api/public/v1/products/sumiu/payments");
    auto h = Historico();
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(VarToStr(h[1][0]), "C");
    EXPECT_EQ(VarToStr(h[1][1]), "4");
    EXPECT_DOUBLE_EQ(h[1][2].AsFloat(), 0);
    EXPECT_EQ(Pedido("SITUACAO"), "C");
    EXPECT_EQ(Pedido("CARTAO_SITUACAO"), "C");
    EXPECT_EQ(Pedido("ORDER_NUMBER_LINK"), "ORD-9");
}

// The link the service makes and the pre-authorisation it reports are dated by the clock, whatever
// day it is: a link made now is in force for the 15 days the service gives it, a payment just
// finished is in force when it is read (both were fixed in December 2026 once).
TEST_F(CieloCheckout, ALinkMadeAndAPaymentJustFinishedAreInForceOnAnyDay) {
    struct Relogio {
        ~Relogio() { vs::clock::Reset(); }
    } relogio;
    const double segundo = 1.0 / 86400;
    for (const TDateTime agora : {EncodeDateTime(2027, 6, 15, 10, 0, 0, 0), EncodeDateTime(2028, 2, 29, 23, 30, 0, 0)}) {
        SCOPED_TRACE(FormatDateTime("dd/mm/yyyy hh:nn", agora));
        vs::clock::Set(agora);
        erp.Exec("DELETE FROM KODRU_VEN.HISTORICO_TRANSACAO_CARTAO");
        erp.Exec("UPDATE KODRU_MAT.INTEGRACAO_API SET TOKEN = NULL, VALIDADE_TOKEN = NULL");
        std::string retorno;
        ASSERT_EQ(checkout.CriarLinkPagamento("100", retorno), "OK");
        auto h = Historico();
        ASSERT_EQ(h.size(), 1u);
        EXPECT_NEAR(h[0][6].AsDateTime().Value, agora.Value + 15, segundo);

        erp.Exec("DELETE FROM KODRU_VEN.HISTORICO_TRANSACAO_CARTAO");
        erp.Exec("UPDATE KODRU_VEN.PEDIDO SET ORDER_NUMBER_LINK = 'ORD-1', CARTAO_SITUACAO = 'P' WHERE SEQUENCIAL_PEDIDO = 100");
        cielo.Pagamento("ORD-1", "Authorized", 123450);
        ASSERT_EQ(checkout.ConsultarPagamentoCheckoutOrderNumber("100", retorno), "OK");
        h = Historico();
        ASSERT_EQ(h.size(), 1u);
        EXPECT_EQ(VarToStr(h[0][0]), "F");
        EXPECT_GT(h[0][6].AsDateTime().Value, agora.Value + 14) << "the authorisation just finished holds for days";
    }
}

TEST(CieloCheckoutHelpers, StatusMapAndFieldSearch) {
    const std::pair<const char*, int> status[] = {
        {"Pending", 1}, {"PAGO", 2},           {"paid", 2},           {"Denied", 3},     {"expired", 4},
        {"Voided", 5},  {"anulado", 5},        {"NÃO FINALIZADO", 6}, {"Not Finished", 6}, {"Não Finalizado", 0},
        {"Authorized", 7}, {"chargeback", 8},  {"", 0},               {"Refunded", 0}};
    for (const auto& [texto, n] : status) EXPECT_EQ(TCieloCheckout::RetornaStatusPagamento(texto), n) << texto;

    const std::tuple<const char*, const char*, const char*> campos[] = {
        {R"({"a":{"b":{"Status":"PAID"}},"status":"x"})", " status ", "PAID"},
        {R"({"orders":[{"payment":{"price":123}}]})", "PRICE", "123"},
        {R"({"orders":[],"price":5})", "price", ""},
        {R"({"orders":[1,2],"price":5})", "price", ""},
        {R"([{"price":5}])", "price", ""},
        {"não é json", "price", ""},
        {R"({"a":1})", "b", ""},
    };
    for (const auto& [json, campo, valor] : campos)
        EXPECT_EQ(TCieloCheckout::getCamposJsonString(json, campo), valor) << json;
}
