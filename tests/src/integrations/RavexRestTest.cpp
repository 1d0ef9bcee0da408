// The trip-monitoring form's Ravex path against the fake REST API: the billed trip, its
// deliveries, invoices and items with their ids kept, a second run that sends nothing new,
// refusals, and the cancellation that forgets the ids.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/integrations/U_IntegracaoMonitoramentoViagens.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/RavexRestFake.h"

namespace {

// Fixture for the form's Ravex tests. SetUp seeds one load list (88) with two orders, two invoices
// and three items, and points the integration tables at the fake API. A test then calls Form(),
// clicks a button, and judges the run by three things: the requests the fake received, the ids
// written back to the tables, and the text in the form's memo.
class RavexRest : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    // Works on the session's raw handle. Members are destroyed in reverse order of declaration, so
    // db goes before session, and session before erp; keep that order.
    TDatabase db;
    vs::fakes::RavexRestFake ravex;
    // Null until Form() has run. NoMemo() reads through it, so a test has to call Form() before it
    // looks at the memo.
    TF_IntegracaoMonitoramentoViagens* f = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        ravex.Start();
        // ID_API_RAVEX 30 selects the INTEGRACAO_API row below. The other two ids come back in the
        // trip's body: 55 as embarcadorId and 66 as unidadeId.
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"LAYOUT_INTEGRACAO", "X"}, {"ID_API_RAVEX", 30},
                                            {"ID_EMBARCADOR_RAVEX", 55}, {"ID_EMPRESA_RAVEX", 66}});
        // The URL comes from the fake itself, so the form's requests reach it without any address
        // being fixed in the test.
        erp.Insert("KODRU_MAT.INTEGRACAO_API", {{"ID_INTEGRACAO_API", 30}, {"NOME", "Ravex"}, {"URL", ravex.Url()},
                                                {"USUARIO", "velmorra"}, {"SENHA", "segredo-ravex"}});
        // Common prefix of the paths that belong to a trip. The :names are placeholders that the
        // form fills in from stored ids: with trip 7001, the path for deliveries becomes
        // /api/viagem-faturada/7001/entrega.
        const std::string v = "/api/viagem-faturada/:id_viagem_monitoramento";
        int id = 1;
        // One resource row per API call. NOME_RECURSO is the name that appears in the form's
        // messages, and the STORED_PROCEDURE column holds the path here. The ids run from 1 to 8,
        // so tests that add resources of their own start at 100.
        for (const auto& [nome, caminho] : std::vector<std::pair<std::string, std::string>>{
                 {"Authenticate", "/oauth/token"},
                 {"localizarViagemFaturadaIdentificador", "/api/viagem-faturada/identificador/"},
                 {"enviarViagemFaturada", "/api/viagem-faturada"},
                 {"localizarEntrega", v + "/ponto/:id_integracao_ravex_pedido"},
                 {"enviarEntregas", v + "/entrega"},
                 {"enviarNotasFiscais", v + "/entrega/:id_entrega_monitoramento/nota-fiscal"},
                 {"enviarItensNotasFiscais", v + "/entrega/:id_entrega_monitoramento/nota-fiscal/:id_integracao_monitoramento_nota/item"},
                 {"cancelarViagemFaturada", v + "/cancelar"}})
            erp.Insert("KODRU_MAT.INTEGRACAO_RECURSO",
                       {{"ID_INTEGRACAO_RECURSO", id++}, {"ID_INTEGRACAO_API", 30}, {"NOME_RECURSO", nome}, {"STORED_PROCEDURE", caminho}});
        // The vehicle's owner supplies a single id, 33, which the trip sends twice: as
        // cooperativaId and as transportadoraId.
        erp.Insert("KODRU_FRO.PROPRIETARIO", {{"CODIGO_PROPRIETARIO", 3}, {"DESCRICAO", "Transp"}, {"ID_INTEGRACAO_RAVEX", 33}});
        erp.Insert("KODRU_FRO.EQUIPAMENTO", {{"CODIGO_EQUIPAMENTO", 5}, {"CODIGO_PROPRIETARIO", 3}, {"ID_INTEGRACAO_RAVEX", 44}});
        // The load list leads through vehicle 5 to its owner 3. KM_FINAL turns up in the trip as
        // kmEstimado "250".
        erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 88}, {"CODIGO_EMPRESA", 1}, {"CODIGO_VEICULO", 5}, {"KM_FINAL", 250}});
        erp.Insert("KODRU_FIN.TIPO_CLIENTE", {{"SEQUENCIAL_TIPO_CLIENTE", 1}, {"DESCRICAO", "Varejo"}});
        // The latitude is text with a decimal comma and is expected to arrive unchanged. No
        // longitude is given, which lets the delivery's body show how an empty one is sent.
        erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 100}, {"CIDADE", "Goiânia"}, {"UF", "GO"}, {"BAIRRO", "Centro"},
                                         {"LATITUDE", "-16,68"}, {"ID_INTEGRACAO_RAVEX", 900}, {"SEQUENCIAL_TIPO_CLIENTE", 1}});
        // The product's unit weight feeds the item weights: 4 volumes of 2.5 make the 10 expected
        // in the item's body.
        erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 1}, {"CODIGO_PRODUTO", 501}, {"PESO_BRUTO", 2.5}, {"ID_INTEGRACAO_RAVEX", 77}});
        // The keys derive from p so that rows can be told apart: order 2 has outgoing invoice 20,
        // fiscal invoice 200 and document number 1002. The weights differ too, 100.5 and 201
        // gross, so a body shows which order it was built from.
        for (int p : {1, 2}) {
            erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", p}, {"CODIGO_CLIENTE", 100}, {"SEQUENCIAL_ROMANEIO", 88},
                                            {"ORDEM_CARREGAMENTO", p}});
            erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", p * 10}, {"SEQUENCIAL_PEDIDO", p}, {"SEQUENCIAL_ROMANEIO", 88},
                                                {"ID_NOTA_FISCAL", p * 100}, {"PESO_BRUTO", 100.5 * p}, {"PESO_LIQUIDO", 90},
                                                {"VALOR_TOTAL", 1234.56}, {"QUANTIDADE_VOLUMES", 3}});
            erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", p * 100}, {"SITUACAO", "A"}, {"NUMERO_DOCUMENTO", 1000 + p}, {"SERIE", "1"}});
        }
        // Invoice 100 has two items and invoice 200 has one. That makes it visible whether an item
        // was sent under the wrong invoice, and lets a test refuse one item while another of the
        // same invoice follows.
        for (const auto& [item, nota, unidade] : std::vector<std::tuple<int, int, const char*>>{
                 {11, 100, "KG"}, {12, 100, "CX"}, {21, 200, "KG"}})
            erp.Insert("KODRU_NFE.ITEM_NOTA", {{"ID_ITEM_NOTA", item}, {"ID_NOTA_FISCAL", nota}, {"CODIGO_PRODUTO", 501},
                                               {"DESCRICAO", "Picanha"}, {"UNIDADE_MEDIDA", unidade}, {"VALOR_UNITARIO", 39.9},
                                               {"QUANTIDADE_VOLUMES", 4}});
        // Invoice 20 travels under an authorised CT-e.
        erp.Insert("KODRU_FIS.CTE_VIAGEM_PEDIDO", {{"ID_CTE_VIAGEM_PEDIDO", 1}, {"SEQUENCIAL_NOTA_SAIDA", 20}});
        // Reached from outgoing invoice 20 through CTE_VIAGEM_PEDIDO 1, hence it belongs to order
        // 2 alone. Order 1's invoice must go out without any CT-e fields.
        erp.Insert("KODRU_FIS.CTE", {{"ID_CTE", 1}, {"SITUACAO", "A"}, {"NUMERO_DOCUMENTO", 321}, {"ID_CTE_VIAGEM_PEDIDO", 1},
                                     {"VALOR_TOTAL_CARGA", 2469.12}, {"DATA_EMISSAO", Variant(EncodeDate(2026, 12, 16))}});
    }
    void TearDown() override {
        ravex.Stop();
        UiTest::TearDown();
    }
    // Opens the form for company 1 and load list 88. Both fields are set before FormShow, which is
    // called directly, so the handler already finds them filled. Tests that need more rows insert
    // them before this call.
    TF_IntegracaoMonitoramentoViagens& Form() {
        f = Create<TF_IntegracaoMonitoramentoViagens>(Application);
        f->vCodigoEmpresa = 1;
        f->vSequencialRomaneio = 88;
        f->FormShow(nullptr);
        return *f;
    }
    // Returns a single value as text. A NULL and a query without rows both come out as "", so an
    // empty result can mean either "id not set" or "no such record".
    std::string V(const std::string& sql) { return VarToStr(erp.Value(sql)); }
    // Puts the stored ids into one string: trip|delivery of order 1,of order 2|invoice
    // 100,200|items 11,12,21. A missing id leaves its place empty. The trip's query has no WHERE,
    // so it suits tests where 88 is the sole load list.
    std::string Ids() {
        return V("SELECT ID_VIAGEM_MONITORAMENTO FROM KODRU_VEN.ROMANEIO") + "|" +
               V("SELECT ID_ENTREGA_MONITORAMENTO FROM KODRU_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1") + "," +
               V("SELECT ID_ENTREGA_MONITORAMENTO FROM KODRU_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 2") + "|" +
               V("SELECT ID_INTEGRACAO_MONITORAMENTO FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 100") + "," +
               V("SELECT ID_INTEGRACAO_MONITORAMENTO FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 200") + "|" +
               V("SELECT ID_INTEGRACAO_MONITORAMENTO FROM KODRU_NFE.ITEM_NOTA WHERE ID_ITEM_NOTA = 11") + "," +
               V("SELECT ID_INTEGRACAO_MONITORAMENTO FROM KODRU_NFE.ITEM_NOTA WHERE ID_ITEM_NOTA = 12") + "," +
               V("SELECT ID_INTEGRACAO_MONITORAMENTO FROM KODRU_NFE.ITEM_NOTA WHERE ID_ITEM_NOTA = 21");
    }
    // Lists the requests that change something, in the order received. The searches are GETs and
    // are left out, while the token request is a POST and counts. Comparing the size of this list
    // before and after a run shows whether anything new was sent.
    std::vector<std::string> Posts() const {
        std::vector<std::string> r;
        for (const auto& q : ravex.Requests())
            if (q.method != "GET") r.push_back(q.method + " " + q.path);
        return r;
    }
    // Body of the first request with this exact path, whatever its method, or "" if there was
    // none. Deliveries of a trip share one path, as do items of an invoice, so the later ones have
    // to be picked by position instead.
    std::string Corpo(const std::string& path) const {
        for (const auto& q : ravex.Requests())
            if (q.path == path) return q.body;
        return "";
    }
    // Plain substring search over the whole memo. Text of earlier runs would match as well, which
    // is why tests clear the memo before they check a repeated run.
    bool NoMemo(const std::string& s) const { return f->memoRetorno->Lines()->Text().find(s) != std::string::npos; }
};

}  // namespace

TEST_F(RavexRest, BilledTripDeliveriesInvoicesAndItemsOnceEach) {
    auto& form = Form();
    EXPECT_EQ(form.Caption(), "Integração Monioramento de Viagem - Ravex");
    form.btn_EnviaClick(nullptr);
    // An assertion rather than an expectation: after a run that broke off, the list of posts may
    // be too short for the indexes used further down.
    ASSERT_TRUE(NoMemo("Notas Fiscal Concluída")) << form.memoRetorno->Lines()->Text();
    // Trip 7001; deliveries in descending loading order (order 2 first); invoice 200 under
    // its own order's delivery; items under their own invoice.
    EXPECT_EQ(Posts(), (std::vector<std::string>{
                           "POST /oauth/token", "POST /api/viagem-faturada", "POST /api/viagem-faturada/7001/entrega",
                           "POST /api/viagem-faturada/7001/entrega", "POST /api/viagem-faturada/7001/entrega/7003/nota-fiscal",
                           "POST /api/viagem-faturada/7001/entrega/7003/nota-fiscal/7004/item",
                           "POST /api/viagem-faturada/7001/entrega/7003/nota-fiscal/7004/item",
                           "POST /api/viagem-faturada/7001/entrega/7002/nota-fiscal",
                           "POST /api/viagem-faturada/7001/entrega/7002/nota-fiscal/7007/item"}));
    // The fake numbers everything it creates in one sequence, so the ids retell the order of
    // sending. Order 2's delivery went first and got 7002, order 1's got 7003; then came invoice
    // 100 as 7004 with items 7005 and 7006, and invoice 200 as 7007 with item 7008.
    EXPECT_EQ(Ids(), "7001|7003,7002|7004,7007|7005,7006,7008");
    // The token request comes first and is a multipart form, unlike the JSON bodies that follow.
    // rfind with position 0 tests for a prefix, because the boundary after it is not fixed.
    EXPECT_EQ(ravex.Requests().front().Header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);

    const std::string viagem = Corpo("/api/viagem-faturada");
    // The pattern stops where the estimated start begins, so the test does not depend on that
    // value.
    EXPECT_NE(viagem.find(R"("identificador":"88","estimativaInicio":")"), std::string::npos) << viagem;
    // Totals over both invoices: 100.5 + 201 = 301.5 gross, 90 + 90 = 180 net, and 2 x 1234.56 =
    // 2469.12.
    EXPECT_NE(viagem.find(R"("pesoBrutoTotal":"301.5","pesoLiquidoTotal":"180","valor":"2469.12")"), std::string::npos) << viagem;
    // The boxes are the sum of the invoices' volumes, 3 + 3. Numbers travel as quoted strings,
    // while the flag is a bare JSON boolean.
    EXPECT_NE(viagem.find(R"("kmEstimado":"250","quantidadeCaixas":"6","possuiOrdemEspecial":false)"), std::string::npos);
    EXPECT_NE(viagem.find(R"("embarcadorId":"55","unidadeId":"66","cooperativaId":"33","transportadoraId":"33","veiculoId":"44")"),
              std::string::npos);
    // Bodies by position: 0 token, 1 trip, 2 and 3 deliveries, 4 invoice 100, 5 and 6 its items, 7
    // invoice 200, 8 its item.
    std::vector<std::string> posts;
    for (const auto& q : ravex.Requests())
        if (q.method == "POST") posts.push_back(q.body);
    const std::string entrega = posts[2];  // the first delivery: order 2
    // The whole body is compared, so its field order is fixed as well. Loading order 2 is sent
    // with sequencia 1, and its gross weight 201 confirms that this is order 2. Empty values take
    // two forms: the missing longitude is "", the missing dates are null.
    EXPECT_EQ(entrega, R"({"sequencia":"1","quantidadeEstimadaNotasFiscais":"1","latitude":"-16,68","longitude":"",)"
                       R"("dataEstimadaInicioEntrega":null,"dataEstimadaFimEntrega":null,"pesoBruto":"201","pesoLiquido":"90",)"
                       R"("cubagem":0,"tipoCliente":"Varejo","cidade":"Goiânia/GO","bairro":"Centro","pontoReferenciaId":"900",)"
                       R"("agendamentoDataHora":null})");
    // Order 1's invoice has no CT-e, and the field must be absent altogether, not sent empty.
    const std::string semCte = Corpo("/api/viagem-faturada/7001/entrega/7003/nota-fiscal");
    EXPECT_EQ(semCte.find("numeroCte"), std::string::npos) << semCte;
    EXPECT_NE(semCte.find(R"("pesoBruto":"100.5")"), std::string::npos) << semCte;
    const std::string comCte = Corpo("/api/viagem-faturada/7001/entrega/7002/nota-fiscal");
    // The pattern ends inside the day on purpose or not, but it accepts 10 to 19 December, so a
    // shift of the stored 16 December by a few hours does not matter.
    EXPECT_NE(comCte.find(R"("numeroCte":"321","dataEmissaoCte":"2026-12-1)"), std::string::npos) << comCte;
    EXPECT_NE(comCte.find(R"("valorCte":"2469.12","remetenteId":"55")"), std::string::npos) << comCte;
    // The second item of invoice 100, the one measured in CX. Its weight is 4 x 2.5 = 10, and the
    // net weight is sent equal to the gross.
    const std::string itemCx = posts[6];
    EXPECT_NE(itemCx.find(R"("valorUnitario":"39.9","quantidade":"4","pesoBruto":"10","pesoLiquido":"10","prioridade":"2")"),
              std::string::npos) << itemCx;
    const int logs = static_cast<int>(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.INTEGRACAO_LOG").AsFloat());
    EXPECT_EQ(logs, 1 + 1 + 2 + 2 + 3);  // token, trip, 2 deliveries, 2 invoices, 3 items (searches found nothing)

    // The second run finds everything integrated and creates nothing.
    const size_t antes = Posts().size();
    // Without this, text left over from the first run could satisfy the checks below.
    form.memoRetorno->Lines()->Clear();
    form.btn_EnviaClick(nullptr);
    EXPECT_EQ(Posts().size(), antes);
    EXPECT_TRUE(NoMemo("Viagem já está integrado com Ravex"));
    EXPECT_TRUE(NoMemo("Entrega do pedido: 2 já está integrado com Ravex"));
    EXPECT_TRUE(NoMemo("Nota Fiscal Documento: 1001 Série: 1 já está integrado com Ravex"));
    EXPECT_TRUE(NoMemo("Item Nota Fiscal: 21 já está integrado com Ravex"));

    // Cancellation: refused first (ids kept), then accepted (every id forgotten).
    ravex.Proxima("/api/viagem-faturada/7001/cancelar", 200, R"({"success":false,"message":"Viagem em trânsito"})");
    // The answer has to be queued before the click, because the question is asked while the click
    // handler runs. Each click asks again and needs an answer of its own.
    ui.ExpectMessage("Atenção! Confirma o cancelamento?!").Answer(mrYes);
    form.btnCancelaClick(nullptr);
    // The refusal came with HTTP status 200, so the status alone does not decide: success false in
    // the body is enough to keep the eight ids.
    EXPECT_EQ(Ids(), "7001|7003,7002|7004,7007|7005,7006,7008");
    EXPECT_TRUE(NoMemo(R"({"success":false,"message":"Viagem em trânsito"})"));
    ui.ExpectMessage("Atenção! Confirma o cancelamento?!").Answer(mrYes);
    form.btnCancelaClick(nullptr);
    // The prepared refusal was used up by the first attempt. This time the fake handled the
    // request itself and marked the trip as cancelled.
    EXPECT_TRUE(ravex.Cancelada(7001));
    EXPECT_EQ(ravex.Requests().back().body, R"({"motivoId":20020})");
    // Nothing but the separators is left: trip, deliveries, invoices and items have all lost their
    // ids, so a later send would start from nothing.
    EXPECT_EQ(Ids(), "|,|,|,,");
    EXPECT_TRUE(NoMemo("Viagem Faturada cancelada com sucesso"));
}

TEST_F(RavexRest, RefusedItemGoesOnRefusedInvoiceStops) {
    auto& form = Form();
    // Proxima prepares one answer for the next request to that path. Both items of invoice 100 use
    // the path, so item 11 receives the 400 and item 12 gets the fake's usual answer.
    ravex.Proxima("/api/viagem-faturada/7001/entrega/7003/nota-fiscal/7004/item", 400, R"({"success":false,"message":"Produto"})");
    form.btn_EnviaClick(nullptr);
    // The first item is refused and shown; the next one is still sent.
    EXPECT_TRUE(NoMemo(R"({"success":false,"message":"Produto"})"));
    EXPECT_EQ(V("SELECT ID_INTEGRACAO_MONITORAMENTO FROM KODRU_NFE.ITEM_NOTA WHERE ID_ITEM_NOTA = 11"), "");
    EXPECT_NE(V("SELECT ID_INTEGRACAO_MONITORAMENTO FROM KODRU_NFE.ITEM_NOTA WHERE ID_ITEM_NOTA = 12"), "");
    EXPECT_TRUE(NoMemo("Notas Fiscal Concluída"));

    // A refused invoice (201 is no success either) ends the run with its failure text.
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET ID_INTEGRACAO_MONITORAMENTO = NULL");
    ravex.Proxima("/api/viagem-faturada/7001/entrega/7003/nota-fiscal", 201, R"({"success":true,"data":1})");
    form.memoRetorno->Lines()->Clear();
    form.btn_EnviaClick(nullptr);
    // The response body is quoted inside the message, which shows what the API answered even
    // though it reported success.
    EXPECT_TRUE(NoMemo("Atenção! Falha no Envio de Notas Fiscais - {\"success\":true,\"data\":1}, verique no console de integração"));
    EXPECT_FALSE(NoMemo("Notas Fiscal Concluída"));
    EXPECT_EQ(V("SELECT ID_INTEGRACAO_MONITORAMENTO FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 100"), "");
    // The form still holds the status and the description of the call that stopped the run.
    EXPECT_EQ(form.vStatusCode, 201);
    EXPECT_EQ(form.vIdentificador, "Envio de Notas Fiscais Pendente");

    // A missing delivery resource: both check messages, then the failure of the send.
    erp.Exec("UPDATE KODRU_VEN.PEDIDO SET ID_ENTREGA_MONITORAMENTO = NULL WHERE SEQUENCIAL_PEDIDO = 2");
    erp.Exec("DELETE FROM KODRU_MAT.INTEGRACAO_RECURSO WHERE NOME_RECURSO = 'enviarEntregas'");
    form.memoRetorno->Lines()->Clear();
    form.btn_EnviaClick(nullptr);
    EXPECT_TRUE(NoMemo("Atenção, recurso enviarEntregas não parametrizado na API 30, verifique no console de Integração."));
    EXPECT_TRUE(NoMemo("Atenção! Falha no Envio de Entrega - "));
    EXPECT_TRUE(form.vErro);
}

// A route whose every order is refused keeps no load list, so it is not taken for imported:
// once its order may be linked, the next run imports it.
TEST_F(RavexRest, ARouteWithEveryOrderRefusedIsImportedByTheNextRun) {
    // Starts above the eight resource ids taken by SetUp.
    int id = 100;
    // PONTEIRO_INTEGRACAO is text with the day first, so the import window opens on 1 March 2024.
    for (const auto& [nome, caminho] : std::vector<std::pair<std::string, std::string>>{
             {"obterRotas", "/api/rotas?"}, {"obterItensRota", "/api/rotas/:id_rota/itens"}})
        erp.Insert("KODRU_MAT.INTEGRACAO_RECURSO", {{"ID_INTEGRACAO_RECURSO", id++}, {"ID_INTEGRACAO_API", 30}, {"NOME_RECURSO", nome},
                                                    {"STORED_PROCEDURE", caminho}, {"PONTEIRO_INTEGRACAO", "01/03/2024 00:00:00"}});
    // Stored with a hyphen while the route says ABC1234; the import has to match the two
    // spellings.
    erp.Insert("KODRU_FRO.EQUIPAMENTO", {{"CODIGO_EQUIPAMENTO", 6}, {"NUMERO_PLACA", "ABC-1234"}, {"ATIVO_INATIVO", "A"}});
    // Belongs to company 2, whereas the form works for company 1. This is the route's sole order,
    // so its refusal leaves nothing to keep.
    erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", 51}, {"CODIGO_EMPRESA", 2}, {"SITUACAO", "A"}});
    ravex.Rotas(R"([{"id":"R20","distanciaAjustadaemMetros":1000,"veiculo":{"Placa":"ABC1234"}}])");
    ravex.Itens("R20", R"([{"sequencia":1,"pedido":{"numero":51}}])");
    auto& form = Form();
    const auto romaneios = [&] { return V("SELECT COUNT(*) FROM KODRU_VEN.ROMANEIO WHERE ID_INTEGRACAO_RAVEX = 'R20'"); };
    form.btnProcessaRetornoClick(nullptr);
    EXPECT_TRUE(NoMemo("Pedido não é da empresa corrente"));
    EXPECT_EQ(romaneios(), "0");
    EXPECT_EQ(V("SELECT COUNT(*) FROM KODRU_VEN.RETORNO_ROTEIRIZADOR"), "0");
    // The log entry outlives the discarded route, so the failure can still be looked up.
    EXPECT_EQ(V("SELECT COUNT(*) FROM KODRU_MAT.INTEGRACAO_LOG WHERE IDENTIFICADOR LIKE 'Atualização de Ítens Rotas Pendente%'"), "1");
    // The refusal path must close the transaction it opened; one left open would carry over into
    // the next run.
    EXPECT_FALSE(db.InTransaction());
    // Nothing but the order's company changes. The fake goes on serving the same route and items,
    // so the second run differs from the first by this alone.
    erp.Exec("UPDATE KODRU_VEN.PEDIDO SET CODIGO_EMPRESA = 1 WHERE SEQUENCIAL_PEDIDO = 51");
    form.btnProcessaRetornoClick(nullptr);
    EXPECT_EQ(romaneios(), "1");
    EXPECT_EQ(V("SELECT SEQUENCIAL_ROMANEIO FROM KODRU_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 51"),
              V("SELECT SEQUENCIAL_ROMANEIO FROM KODRU_VEN.ROMANEIO WHERE ID_INTEGRACAO_RAVEX = 'R20'"));
}

// Runs the import four times over two routes, R10 and R11, and changes one obstacle between runs:
// a refused order, an unknown plate, a failing items request, then none. After each run the test
// checks what was kept and whether the pointer moved. It ends by cancelling R11.
TEST_F(RavexRest, RouteImportOneTransactionPerRouteAndNoDuplicates) {
    int id = 100;
    for (const auto& [nome, caminho] : std::vector<std::pair<std::string, std::string>>{
             {"obterRotas", "/api/rotas?"},
             {"obterItensRota", "/api/rotas/:id_rota/itens"},
             {"cancelarRota", "/api/roteiro/:roteiro_integracao_ravex/cancelar"},
             {"cancelarPedido", "/api/roteiro/:roteiro_integracao_ravex/pedidos/cancelar"}})
        erp.Insert("KODRU_MAT.INTEGRACAO_RECURSO", {{"ID_INTEGRACAO_RECURSO", id++}, {"ID_INTEGRACAO_API", 30}, {"NOME_RECURSO", nome},
                                                    {"STORED_PROCEDURE", caminho}, {"PONTEIRO_INTEGRACAO", "01/03/2024 00:00:00"}});
    erp.Insert("KODRU_FRO.EQUIPAMENTO", {{"CODIGO_EQUIPAMENTO", 6}, {"NUMERO_PLACA", "ABC-1234"}, {"ATIVO_INATIVO", "A"}});
    // SetUp inserts orders 1 and 2 without a company.
    erp.Exec("UPDATE KODRU_VEN.PEDIDO SET CODIGO_EMPRESA = 1");
    // One order per outcome: 31 can be linked, 32 is cancelled, 33 belongs to another company, and
    // 41 is the order of route R11.
    for (const auto& [p, empresa, situacao] : std::vector<std::tuple<int, int, const char*>>{
             {31, 1, "A"}, {32, 1, "C"}, {33, 2, "A"}, {41, 1, "A"}})
        erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", p}, {"CODIGO_EMPRESA", empresa}, {"SITUACAO", situacao}});
    // both planned inside the window that starts at the pointer
    ravex.Rotas(R"([{"id":"R10","dataRoteirizacao":"2024-03-02T08:00:00.000Z","distanciaAjustadaemMetros":123456,"veiculo":{"Placa":"ABC1234"}},
                    {"id":"R11","dataRoteirizacao":"2024-03-03T08:00:00.000Z","distanciaAjustadaemMetros":5000,"veiculo":{"Placa":"ZZZ9999"}}])");
    ravex.Itens("R10", R"([{"sequencia":1,"pedido":{"numero":31}},{"sequencia":2,"pedido":{"numero":32}},
                          {"sequencia":3,"pedido":{"numero":33}}])");
    ravex.Itens("R11", R"([{"sequencia":1,"pedido":{"numero":41}}])");
    auto& form = Form();
    // Gives the load list created for a route, or "" if the route has none.
    auto romaneioDaRota = [&](const char* rota) {
        return V(std::string("SELECT SEQUENCIAL_ROMANEIO FROM KODRU_VEN.ROMANEIO WHERE ID_INTEGRACAO_RAVEX = '") + rota + "'");
    };
    // The argument is pasted after FROM, so a WHERE clause may follow the table name, as some
    // calls below do.
    auto contagem = [&](const std::string& tabela) { return V("SELECT COUNT(*) FROM " + tabela); };

    // R10: order 31 linked, 32 (cancelled) skipped, 33 (another company) refused; the route is
    // kept and the import stops before R11.
    form.btnProcessaRetornoClick(nullptr);
    const std::string r10 = romaneioDaRota("R10");
    // r10 is joined into the SQL that follows, and an empty value would make those statements
    // invalid.
    ASSERT_FALSE(r10.empty()) << form.memoRetorno->Lines()->Text();
    // The distance is converted from 123456 metres to 123 km, and vehicle 6 was found by its
    // plate.
    EXPECT_EQ(V("SELECT KM_FINAL || '|' || CODIGO_VEICULO || '|' || TIPO_TRANSPORTE || '|' || CODIGO_MODALIDADE_FRETE "
                "FROM KODRU_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " + r10),
              "123|6|PR|0");
    EXPECT_EQ(V("SELECT SEQUENCIAL_ROMANEIO FROM KODRU_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 31"), r10);
    EXPECT_EQ(V("SELECT SEQUENCIAL_ROMANEIO FROM KODRU_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 32"), "");
    // The one row is for order 31; the skipped and the refused order leave no record here.
    EXPECT_EQ(contagem("KODRU_VEN.RETORNO_ROTEIRIZADOR_PEDIDO"), "1");
    EXPECT_TRUE(NoMemo("O Pedido 32 está cancelado e não será vinculado ao Romaneio " + r10));
    EXPECT_TRUE(NoMemo("Pedido não é da empresa corrente"));
    EXPECT_EQ(romaneioDaRota("R11"), "");
    // stopped at a refused order: the pointer stays, so R11 is still inside the next run's window
    const auto ponteiro = [&] { return V("SELECT PONTEIRO_INTEGRACAO FROM KODRU_MAT.INTEGRACAO_RECURSO WHERE ID_INTEGRACAO_RECURSO = 100"); };
    EXPECT_EQ(ponteiro(), "01/03/2024 00:00:00");
    // A named copy, so that begin() and end() below belong to the same container.
    const auto consulta = ravex.Requests();
    // The T shows that the start date was sent in ISO form and not in the day-first text of the
    // pointer. The path compares without the query, which is kept in the parameters.
    EXPECT_NE(std::find_if(consulta.begin(), consulta.end(),
                           [](const vs::fakes::Request& q) { return q.path == "/api/rotas" && q.Param("pDataInicial").find("T") != std::string::npos; }),
              consulta.end());

    // The next import skips R10 and stops at R11's unknown plate: an inconsistency, no load list.
    form.btnProcessaRetornoClick(nullptr);
    // R10 lies inside the window again because the pointer stayed, so it is its stored route id
    // that prevents a second load list.
    EXPECT_EQ(contagem("KODRU_VEN.ROMANEIO WHERE ID_INTEGRACAO_RAVEX = 'R10'"), "1");
    EXPECT_EQ(romaneioDaRota("R11"), "");
    EXPECT_EQ(V("SELECT DESCRICAO_INCONSISTENCIA || '|' || PLACA FROM KODRU_VEN.RETORNO_ROTEIRIZADOR_INCONSIS"),
              "Veículo não cadastrado.|ZZZ9999");
    EXPECT_TRUE(NoMemo("Atenção! Veículo não cadastrado, verifique no console de integração"));
    EXPECT_EQ(ponteiro(), "01/03/2024 00:00:00");  // a failed run's log row leaves it too

    // Plate known, but the items fail: nothing of R11 stays.
    erp.Exec("UPDATE KODRU_FRO.EQUIPAMENTO SET NUMERO_PLACA = 'ZZZ 9999', ATIVO_INATIVO = 'A' WHERE CODIGO_EQUIPAMENTO = 5");
    // Applies to one request. The run after this one gets the real items without further
    // preparation.
    ravex.Proxima("/api/rotas/R11/itens", 500, R"({"success":false,"message":"erro interno"})");
    form.btnProcessaRetornoClick(nullptr);
    EXPECT_EQ(romaneioDaRota("R11"), "");
    // The remaining row is R10's.
    EXPECT_EQ(contagem("KODRU_VEN.RETORNO_ROTEIRIZADOR"), "1");
    EXPECT_TRUE(NoMemo("Atenção! Falha na Atualização de Ítens Rotas - "));

    EXPECT_EQ(ponteiro(), "01/03/2024 00:00:00");
    form.btnProcessaRetornoClick(nullptr);
    EXPECT_FALSE(romaneioDaRota("R11").empty());
    // The filter leaves out load list 88 from SetUp, which has no route id.
    EXPECT_EQ(contagem("KODRU_VEN.ROMANEIO WHERE ID_INTEGRACAO_RAVEX IS NOT NULL"), "2");
    EXPECT_TRUE(NoMemo("Roteirização id: R11 concluída..."));
    // a run that read every route moves the pointer
    EXPECT_NE(ponteiro(), "01/03/2024 00:00:00");

    // Cancelling the route of a load list sends that load list's route id.
    form.vSequencialRomaneio = StrToFloat(romaneioDaRota("R11"));
    form.btnCancelaRotaClick(nullptr);
    // Compares the complete list, so it also shows that R10 was not cancelled along with it.
    EXPECT_EQ(ravex.RotasCanceladas(), std::vector<std::string>{"R11"});
    EXPECT_TRUE(NoMemo("Roteirização Cancelada com sucesso..."));
}
