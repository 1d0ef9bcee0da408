// The trip-monitoring form's Ravex registrations against the fake REST API: the orders of key
// list 1 with their customer type, state, city, customer, products and items, ids kept so a
// second run sends nothing; a refused item; and the vehicle with its fleet type and carrier.
#include <gtest/gtest.h>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/integrations/U_IntegracaoMonitoramentoViagens.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/RavexRestFake.h"

namespace {

// Each test starts from one customer with two orders and three items, plus the API record that
// points the form at the fake server. A test adds its own rows, opens the form through Form(),
// clicks a button or calls a method, then checks three things: the requests the fake recorded, the
// ids stored in the database and the text in the memo.
class RavexCadastro : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    // Owns the connection, while db only receives the raw pointer. Members are destroyed in
    // reverse order, so db goes before the session and the session before erp; keep them declared
    // in this order.
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    vs::fakes::RavexRestFake ravex;
    // Null until Form() runs, so NoMemo() may only be called after it. The form is created with
    // Application as its owner and is not deleted by the fixture.
    TF_IntegracaoMonitoramentoViagens* f = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        // Started before the API row is written, because that row stores the address the fake
        // reports.
        ravex.Start();
        // ID_API_RAVEX 30 leads to the API row and its resources below. ID_EMPRESA_RAVEX 66 comes
        // back as "unidadeId" in the order body.
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"LAYOUT_INTEGRACAO", "X"}, {"ID_API_RAVEX", 30},
                                            {"ID_EMPRESA_RAVEX", 66}});
        erp.Insert("KODRU_MAT.INTEGRACAO_API", {{"ID_INTEGRACAO_API", 30}, {"NOME", "Ravex"}, {"URL", ravex.Url()},
                                                {"USUARIO", "velmorra"}, {"SENHA", "segredo-ravex"}});
        int id = 1;
        // The form finds each call by resource name, and the STORED_PROCEDURE column holds its
        // path. Named placeholders are replaced, so the state path becomes /api/estado/GO/Brasil,
        // while the carrier path has none and gets the tax number appended. The ids run from 1 to
        // 11.
        for (const auto& [nome, caminho] : std::vector<std::pair<std::string, std::string>>{
                 {"Authenticate", "/oauth/token"}, {"enviarGrupoReferencia", "/api/grupo-referencia"},
                 {"obterEstado", "/api/estado/:sigla/:pais"}, {"obterCidade", "/api/cidade/:estadoId/:nome"},
                 {"enviarPontoReferencia", "/api/ponto-referencia"}, {"enviarProdutos", "/api/produto"},
                 {"enviarPedido", "/api/pedido"}, {"enviarItensPedido", "/api/pedido/:id_pedido/item"},
                 {"enviarTipoVeiculo", "/api/tipo-veiculo"}, {"localizarTransportadora", "/api/transportadora/"},
                 {"enviarVeiculo", "/api/veiculo"}})
            erp.Insert("KODRU_MAT.INTEGRACAO_RECURSO",
                       {{"ID_INTEGRACAO_RECURSO", id++}, {"ID_INTEGRACAO_API", 30}, {"NOME_RECURSO", nome}, {"STORED_PROCEDURE", caminho}});
        erp.Insert("KODRU_FIN.TIPO_CLIENTE", {{"SEQUENCIAL_TIPO_CLIENTE", 1}, {"DESCRICAO", "Varejo"}});
        // Punctuation in CEP is there to be stripped: "74000-000" is sent as "74000000". Neither
        // this row nor its customer type has a Ravex id yet, so both have to be registered before
        // an order can refer to them.
        erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 100}, {"RAZAO_SOCIAL", "Mercado Central"}, {"CGC", "12345678000199"},
                                         {"CIDADE", "Goiânia"}, {"UF", "GO"}, {"ENDERECO", "Rua 1"}, {"NUMERO", "10"},
                                         {"CEP", "74000-000"}, {"FONE", "(62) 9999-0000"}, {"SEQUENCIAL_TIPO_CLIENTE", 1},
                                         {"ID_ENTIDADE", 900}});
        // the phone sent is the customer's entity's, not the customer row's own
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 900}, {"NOME", "Mercado Central"}, {"FONE", "(62) 3333-4444"}});
        // Product 2 is registered already; product 1 weighs 2.5 kg.
        erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 1}, {"CODIGO_PRODUTO", 501}, {"DESCRICAO", "Picanha"},
                                         {"PESO_BRUTO", 2.5}, {"PESO_LIQUIDO", 2.25}});
        erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 2}, {"CODIGO_PRODUTO", 401}, {"DESCRICAO", "Alcatra"},
                                         {"ID_INTEGRACAO_RAVEX", 77}});
        // Both orders belong to customer 100, so a run over the two may register that customer
        // only once.
        for (int p : {1, 2})
            erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", p}, {"CODIGO_EMPRESA", 1}, {"CODIGO_CLIENTE", 100},
                                            {"VALOR", 1234.5}, {"DATA_EMISSAO", Variant(EncodeDate(2026, 12, 16))}});
        // Order 1 has items 11 and 12, order 2 has item 21. Product 1 appears in both orders,
        // which shows that the id stored for the first is reused for the second.
        for (const auto& [item, pedido, produto, qtd] : std::vector<std::tuple<int, int, int, double>>{
                 {11, 1, 1, 10}, {12, 1, 2, 7.5}, {21, 2, 1, 1}})
            erp.Insert("KODRU_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", item}, {"SEQUENCIAL_PEDIDO", pedido},
                                                 {"SEQUENCIAL_PRODUTO", produto}, {"QUANTIDADE", qtd}, {"VALOR_UNITARIO", 39.9}});
    }
    void TearDown() override {
        ravex.Stop();
        UiTest::TearDown();
    }
    // Company and load number are set before FormShow, which is called directly with no sender.
    // Each call creates another form and points f at it, so a test calls it once, after inserting
    // the rows it needs.
    TF_IntegracaoMonitoramentoViagens& Form() {
        f = Create<TF_IntegracaoMonitoramentoViagens>(Application);
        f->vCodigoEmpresa = 1;
        f->vSequencialRomaneio = 88;
        f->FormShow(nullptr);
        return *f;
    }
    // Puts the order numbers under key 1, the list the order button works through. The insert goes
    // through the "Data_Base" connection that SetUp opened, so it works only after SetUp.
    void Lista(std::initializer_list<int> pedidos) {
        TQuery q(nullptr);
        q.DatabaseName = "Data_Base";
        for (int p : pedidos) {
            q.SQL.SetText("INSERT INTO KODRU.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, " + std::to_string(p) + ")");
            q.ExecSQL();
        }
    }
    // A NULL column comes back as empty text, which is how the tests check that an id has not been
    // stored.
    std::string V(const std::string& sql) { return VarToStr(erp.Value(sql)); }
    // Leaves out the token requests, so expected lists hold business calls only. The list covers
    // everything since the fake was started, not just the last click; tests with several runs
    // therefore compare running totals.
    std::vector<std::string> Chamadas() const {
        std::vector<std::string> r;
        for (const auto& q : ravex.Requests())
            if (q.path != "/oauth/token") r.push_back(q.method + " " + q.path);
        return r;
    }
    // Returns the body of the first request to exactly this path. Two orders are posted to
    // /api/pedido, and the body returned is that of order 1. An empty string means that no such
    // request was made, or that its body was empty.
    std::string Corpo(const std::string& path) const {
        for (const auto& q : ravex.Requests())
            if (q.path == path) return q.body;
        return "";
    }
    // Searches the whole memo, including lines left by earlier runs, so a test clears the memo
    // when a message must come from the latest click.
    bool NoMemo(const std::string& s) const { return f->memoRetorno->Lines()->Text().find(s) != std::string::npos; }
};

}  // namespace

// The fake numbers successful registrations from 7001: customer type 7001, customer 7002, product
// 7003, order 1 7004, its two items 7005 and 7006, and order 2 7007. Look-ups take no number, and
// product 2 is not posted because it already has 77.
TEST_F(RavexCadastro, OrdersRegisteredOnceWithTheirCustomerProductsAndItems) {
    Lista({1, 2});
    auto& form = Form();
    form.btnEnviaPedidosClick(nullptr);
    ASSERT_TRUE(NoMemo("Pedido 2 integrado com sucesso...")) << form.memoRetorno->Lines()->Text();
    // The city is looked up under the state id found in the same pass.
    EXPECT_EQ(Chamadas(), (std::vector<std::string>{
                              "POST /api/grupo-referencia", "GET /api/estado/GO/Brasil", "GET /api/cidade/52/Goiânia",
                              "POST /api/ponto-referencia", "POST /api/produto", "POST /api/pedido",
                              "POST /api/pedido/7004/item", "POST /api/pedido/7004/item", "POST /api/pedido",
                              "POST /api/pedido/7007/item"}));
    EXPECT_EQ(V("SELECT ID_INTEGRACAO_RAVEX FROM KODRU_FIN.TIPO_CLIENTE"), "7001");
    // 52 and 5201 come from the state and city look-ups, 7002 from the customer's own
    // registration; the three are stored on the customer row.
    EXPECT_EQ(V("SELECT ID_UF_RAVEX || '|' || ID_CIDADE_RAVEX || '|' || ID_INTEGRACAO_RAVEX FROM KODRU_FIN.CLIENTE"), "52|5201|7002");
    EXPECT_EQ(V("SELECT ID_INTEGRACAO_RAVEX FROM KODRU_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = 1"), "7003");
    EXPECT_EQ(V("SELECT COUNT(*) FROM KODRU_VEN.ITEM_PEDIDO WHERE ID_INTEGRACAO_RAVEX IS NOT NULL"), "3");
    // A finished order leaves one bookkeeping row marked "E", so two orders give two rows.
    EXPECT_EQ(V("SELECT COUNT(*) FROM KODRU_VEN.PEDIDO_INTEGRACAO WHERE SITUACAO_INTEGRACAO = 'E' AND SITUACAO_PEDIDO = 'F' "
                "AND NOME_ARQUIVO = 'API'"),
              "2");

    EXPECT_EQ(Corpo("/api/grupo-referencia"), R"({"nome":"Varejo"})");
    // The group id 7001 and city id 5201 are answers to earlier calls, which is why those calls
    // must come first. Street and number are joined as "Rua 1, 10", and the phone keeps its digits
    // only.
    EXPECT_EQ(Corpo("/api/ponto-referencia"),
              R"({"codigo":"100","tipoPessoa":"F","cnPjCpf":"12345678000199","numeroIdentificacao":"","nome":"Mercado Central",)"
              R"("telefone":"6233334444","email":"","contato":"","endereco":"Rua 1, 10","complemento":"","bairro":" ",)"
              R"("cep":"74000000","latitude":"0","longitude":"0","grupoReferenciaId":"7001","cidadeId":"5201"})");
    // Product weights keep the decimal comma; the order's weights are its first product's (by
    // product code: 401 weighs its quantity) and the unit value travels with a dot.
    const std::string produto = Corpo("/api/produto");
    EXPECT_NE(produto.find(R"("pesoLiquido":"2,25","pesoBruto":"2,5")"), std::string::npos) << produto;
    const std::string pedido = Corpo("/api/pedido");
    // The search text stops at "2026-12-1", so the last digit of the day and whatever follows it
    // are left unchecked.
    EXPECT_NE(pedido.find(R"("numero":"1","estimativaEntrega":"","dataPedido":"2026-12-1)"), std::string::npos) << pedido;
    // The 7.50 is the quantity of item 12, whose product code 401 sorts before 501.
    // "pontoReferenciaId" is the id the customer received earlier in the run.
    EXPECT_NE(pedido.find(R"("pesoBruto":"7.50","pesoLiquido":"7.50","valorPedido":"1234.5","observacoes":"","unidadeId":"66",)"
                          R"("pontoReferenciaId":"7002"})"),
              std::string::npos)
        << pedido;
    // Two items are posted to this path and the first is item 11: 10 units of product 1,
    // registered as 7003. Items are thus not sent in the product code order that decides the
    // weights.
    EXPECT_EQ(Corpo("/api/pedido/7004/item"), R"({"quantidade":"10","valorUnitario":"39.9","produtoId":"7003"})");

    // A second run finds every id and only confirms the orders.
    const size_t antes = Chamadas().size();
    form.memoRetorno->Lines()->Clear();
    form.btnEnviaPedidosClick(nullptr);
    // The total is unchanged although the button was clicked again, so stored ids suppress the
    // registrations and the look-ups alike.
    EXPECT_EQ(Chamadas().size(), antes);
    EXPECT_TRUE(NoMemo("Cidade e Estado já parametrizados..."));
    EXPECT_TRUE(NoMemo("Pedido 1 integrado com sucesso..."));
    // Repeating the run confirms the orders without adding bookkeeping rows.
    EXPECT_EQ(V("SELECT COUNT(*) FROM KODRU_VEN.PEDIDO_INTEGRACAO"), "2");
}

TEST_F(RavexCadastro, RefusedItemStopsTheRunWithoutBookkeeping) {
    Lista({1, 2});
    // With city, customer and customer type already known, the first number the fake gives out
    // goes to product 1 (7001) and the second to order 1 (7002). The path prepared below depends
    // on this.
    erp.Exec("UPDATE KODRU_FIN.CLIENTE SET ID_CIDADE_RAVEX = 5201, ID_INTEGRACAO_RAVEX = 900");
    erp.Exec("UPDATE KODRU_FIN.TIPO_CLIENTE SET ID_INTEGRACAO_RAVEX = 9");
    erp.Insert("KODRU_VEN.PEDIDO_INTEGRACAO", {{"ID_PEDIDO_INTEGRACAO", 50}, {"SEQUENCIAL_PEDIDO", 1}, {"SITUACAO_INTEGRACAO", "P"}});
    // Replaces the answer to the next request on this path only, so the later run gets a normal
    // one. The status is 200: the refusal is in "success":false, and a check of the status alone
    // would miss it.
    ravex.Proxima("/api/pedido/7002/item", 200, R"({"success":false,"message":"Produto inválido"})");
    auto& form = Form();
    form.btnEnviaPedidosClick(nullptr);
    // The first item is refused silently: order 1 stays pending, order 2 is not touched.
    EXPECT_FALSE(NoMemo("Produto inválido"));
    EXPECT_FALSE(NoMemo("integrado com sucesso"));
    // Reads without a filter, which also relies on order 2 not having added a row of its own.
    EXPECT_EQ(V("SELECT SITUACAO_INTEGRACAO FROM KODRU_VEN.PEDIDO_INTEGRACAO"), "P");
    EXPECT_EQ(V("SELECT ID_INTEGRACAO_RAVEX FROM KODRU_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 2"), "");

    // The next run resumes at the item: the pending row becomes "E".
    form.btnEnviaPedidosClick(nullptr);
    // Selected by its id 50 to show that the existing row was updated, not replaced by a new one.
    EXPECT_EQ(V("SELECT SITUACAO_INTEGRACAO FROM KODRU_VEN.PEDIDO_INTEGRACAO WHERE ID_PEDIDO_INTEGRACAO = 50"), "E");
    EXPECT_TRUE(NoMemo("Pedido 2 integrado com sucesso..."));

    // A failing customer registration ends the run with its failure text.
    erp.Exec("UPDATE KODRU_FIN.CLIENTE SET ID_INTEGRACAO_RAVEX = NULL");
    // Here the status is 500, and the answer's body is expected word for word inside the memo
    // text.
    ravex.Proxima("/api/ponto-referencia", 500, R"({"success":false,"message":"erro interno"})");
    form.btnEnviaPedidosClick(nullptr);
    EXPECT_TRUE(NoMemo("Atenção! Falha no Envio do Ponto de Referência - {\"success\":false,\"message\":\"erro interno\"}, "
                       "verifique no console de integração"));
    // The identifier and status code of the failed call stay on the form after the run has ended.
    EXPECT_EQ(form.vIdentificador, "Envio de Ponto de Referência Pendente");
    EXPECT_EQ(form.vStatusCode, 500);
}

// Three runs share one form and one request log, so the expected totals grow from 3 to 4 to 5.
TEST_F(RavexCadastro, VehicleWithItsFleetTypeAndCarrier) {
    erp.Insert("KODRU_FRO.TIPO_FROTA", {{"CODIGO_TIPO", 4}, {"DESCRICAO", "Truck"}, {"CAPACIDADE_M3", 40}, {"CAPACIDADE_KG", 14000}});
    erp.Insert("KODRU_FRO.PROPRIETARIO", {{"CODIGO_PROPRIETARIO", 3}, {"DESCRICAO", "Transp"}, {"CNPJ_CPF", "11222333000144"}});
    // Links the vehicle to carrier 3 and fleet type 4. None of the three rows has a Ravex id at
    // first.
    erp.Insert("KODRU_FRO.EQUIPAMENTO", {{"CODIGO_EQUIPAMENTO", 5}, {"CODIGO_PROPRIETARIO", 3}, {"CODIGO_TIPO", 4},
                                         {"NUMERO_PLACA", "ABC1234"}, {"NUMERO_PATRIMONIO", "F-9"}, {"TARA_KG", 6500.5},
                                         {"TIPO_RODADO", "05"}});
    auto& form = Form();
    form.vCodigoEquipamento = 5;
    form.btnEnviaCargaClick(nullptr);
    // Carrier unknown to Ravex: the vehicle is sent, "peso" holding the cubic metres.
    EXPECT_EQ(Chamadas(), (std::vector<std::string>{"POST /api/tipo-veiculo", "GET /api/transportadora/11222333000144",
                                                    "POST /api/veiculo"}));
    // The tare 6500.5 is written with a comma here and with a dot in the vehicle body below, so
    // the two bodies do not share their number formatting.
    EXPECT_EQ(Corpo("/api/tipo-veiculo"),
              R"({"nome":"Transp","peso":"40","cubagem":"14000","tara":"6500,5","descricao":"","ehCavalo":false})");
    // "tipoVeiculoId" is the id just given to the fleet type, so the type has to be sent first.
    // "transportadoraId" stays empty because the look-up found no carrier.
    EXPECT_EQ(Corpo("/api/veiculo"), R"({"transportadoraId":"","tipoVeiculoId":"7001","frota":"F-9","placa":"ABC1234",)"
                                     R"("peso":"40","cubagem":"14000","tara":"6500.5","eixos":"2","spot":false,"estrangeiro":false})");
    EXPECT_TRUE(NoMemo("Transportadora não localizada"));
    EXPECT_EQ(V("SELECT ID_INTEGRACAO_RAVEX FROM KODRU_FRO.TIPO_FROTA") + "|" + V("SELECT ID_INTEGRACAO_RAVEX FROM KODRU_FRO.EQUIPAMENTO"),
              "7001|7002");

    // A known carrier keeps its Ravex id; nothing else is sent.
    ravex.ConheceTransportadora("11222333000144", 333);
    erp.Exec("UPDATE KODRU_FRO.EQUIPAMENTO SET ID_INTEGRACAO_RAVEX = NULL");
    // Cleared because the first run wrote the same carrier line, which would otherwise satisfy the
    // check below.
    form.memoRetorno->Lines()->Clear();
    form.btnEnviaCargaClick(nullptr);
    // Three calls from the first run plus the new carrier look-up; the fleet type still has its
    // 7001 and is not sent again.
    EXPECT_EQ(Chamadas().size(), 4u);
    EXPECT_EQ(V("SELECT ID_INTEGRACAO_RAVEX FROM KODRU_FRO.PROPRIETARIO"), "333");
    // the run's log line after the carrier look-up reads the same either way
    EXPECT_TRUE(NoMemo("Transportadora não localizada"));

    // A refused fleet type ends the run with its failure text.
    erp.Exec("UPDATE KODRU_FRO.TIPO_FROTA SET ID_INTEGRACAO_RAVEX = NULL");
    ravex.Proxima("/api/tipo-veiculo", 400, R"({"success":false,"message":"Tipo"})");
    form.btnEnviaCargaClick(nullptr);
    EXPECT_TRUE(NoMemo("Atenção! Falha no Envio do Tipo Veículo - {\"success\":false,\"message\":\"Tipo\"}, verifique no console de integração"));
    // The refused request is recorded too, making five, and no vehicle request follows it.
    EXPECT_EQ(Chamadas().size(), 5u);
}

// Calls the two update methods directly, so the test itself does the preparation: authenticate,
// choose the order, open the queries. Both updates send to an id that is already stored.
TEST_F(RavexCadastro, CustomerAndVehicleUpdates) {
    // Starts at 100 to stay clear of the ids 1 to 11 used in SetUp. The customer resource becomes
    // 100 and the vehicle resource 101, the numbers the log queries below filter on.
    int id = 100;
    for (const auto& [nome, caminho] : std::vector<std::pair<std::string, std::string>>{
             {"alterarPontoReferencia", "/api/ponto-referencia/"}, {"alterarVeiculo", "/api/veiculo/"}})
        erp.Insert("KODRU_MAT.INTEGRACAO_RECURSO",
                   {{"ID_INTEGRACAO_RECURSO", id++}, {"ID_INTEGRACAO_API", 30}, {"NOME_RECURSO", nome}, {"STORED_PROCEDURE", caminho}});
    erp.Exec("UPDATE KODRU_FIN.CLIENTE SET ID_INTEGRACAO_RAVEX = 900, ID_CIDADE_RAVEX = 5201");
    erp.Insert("KODRU_FRO.TIPO_FROTA", {{"CODIGO_TIPO", 4}, {"CAPACIDADE_M3", 40}, {"CAPACIDADE_KG", 14000}, {"ID_INTEGRACAO_RAVEX", 41}});
    erp.Insert("KODRU_FRO.EQUIPAMENTO", {{"CODIGO_EQUIPAMENTO", 5}, {"CODIGO_TIPO", 4}, {"NUMERO_PATRIMONIO", "F-9"},
                                         {"TARA_KG", 6500.5}, {"ID_INTEGRACAO_RAVEX", 555}});
    auto& form = Form();
    // Asserted, since the updates that follow would tell nothing useful without a successful
    // login.
    ASSERT_TRUE(form.Autenticacao(30, "Authenticate"));
    // Set before the queries are opened: order 1 leads to customer 100, whose data the update
    // sends.
    form.vSequencialPedido = 1;
    form.openQuerys("EnviaPedidoRavex");
    // The parameter must be filled before Open, as it selects the vehicle the update reads.
    form.Q_Veiculo->ParamByName("CODIGO_EQUIPAMENTO")->SetAsFloat(5);
    form.Q_Veiculo->Open();

    // The customer goes to its own Ravex id, without the city; the vehicle to its own id, with its
    // fleet type's, its weights as stored.
    EXPECT_TRUE(form.alterarPontoReferencia(30, "alterarPontoReferencia"));
    EXPECT_TRUE(form.alterarVeiculoRavex(30, "alterarVeiculo"));
    EXPECT_EQ(Chamadas(), (std::vector<std::string>{"PUT /api/ponto-referencia/900", "PUT /api/veiculo/555"}));
    const std::string ponto = Corpo("/api/ponto-referencia/900");
    // The city is left out even though the customer row holds 5201.
    EXPECT_EQ(ponto.find("cidadeId"), std::string::npos);
    EXPECT_NE(ponto.find(R"("codigo":"100","tipoPessoa":"F")"), std::string::npos) << ponto;
    EXPECT_EQ(Corpo("/api/veiculo/555"), R"({"tipoVeiculoId":"41","frota":"F-9","peso":"40","cubagem":"14000","tara":"6500,5","spot":true})");
    EXPECT_TRUE(NoMemo("Ponto de Referência alterado com sucesso..."));
    EXPECT_EQ(V("SELECT IDENTIFICADOR || '|' || CHAVE FROM KODRU_MAT.INTEGRACAO_LOG WHERE ID_INTEGRACAO_RECURSO = 100"),
              "Update de Ponto de Referência Concluído INCLUSÃO|900");
    // The log key differs between the two updates: the customer's entry holds the Ravex id 900,
    // the vehicle's holds the equipment code 5 and has the Ravex id 555 in its identifier.
    EXPECT_EQ(V("SELECT IDENTIFICADOR || '|' || CHAVE FROM KODRU_MAT.INTEGRACAO_LOG WHERE ID_INTEGRACAO_RECURSO = 101"),
              "555 INCLUSÃO|5");

    // A refused update ends the run; the stored ids stay.
    ravex.Proxima("/api/ponto-referencia/900", 200, R"({"success":false,"message":"Cliente"})");
    // A refusal leaves the method as EAbort, not as a false result, so code after the call does
    // not run. This one arrives with status 200, the vehicle's below with 400, and both end the
    // same way.
    EXPECT_THROW(form.alterarPontoReferencia(30, "alterarPontoReferencia"), EAbort);
    EXPECT_EQ(form.vIdentificador, "88");
    EXPECT_TRUE(NoMemo(R"(Atenção! Falha na Alteração do Ponto de Referência - {"success":false,"message":"Cliente"})"));
    ravex.Proxima("/api/veiculo/555", 400, R"({"success":false,"message":"Veículo"})");
    EXPECT_THROW(form.alterarVeiculoRavex(30, "alterarVeiculo"), EAbort);
    EXPECT_EQ(form.vIdentificador + "|" + form.vRecurso, "Atualização de Veículo Pendente|alterarVeiculo");
    // Both rows keep their ids after the refusals, so a later update can still address the same
    // records.
    EXPECT_EQ(V("SELECT ID_INTEGRACAO_RAVEX FROM KODRU_FIN.CLIENTE") + "|" + V("SELECT ID_INTEGRACAO_RAVEX FROM KODRU_FRO.EQUIPAMENTO"),
              "900|555");
}
