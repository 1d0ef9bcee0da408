// The Ravex trip send: the trip assembled from a small load list, the wire call against the
// fake service and the load list's monitoring columns.
#include <gtest/gtest.h>

#include "platform/data/DBTables.h"
#include "platform/net/SoapTypes.h"
#include "platform/rtl/SysUtils.h"
#include "src/integrations/IntegrationContracts.h"
#include "src/integrations/U_IntegracaoMonitoramento.h"
#include "src/integrations/WSIntegracaoRavex.h"
#include "tests/src/integrations/FusoHorario.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/RavexSoapFake.h"

using namespace vs::integrations;
using vs::soap::TRemotable;

namespace {

// Gives each test a database with settings, company, driver, customer, delivery place, product and
// load list 88, plus a running fake. The tests add orders and invoices with Pedido and then build
// or send the trip.
class RavexEnvio : public ::testing::Test {
protected:
    vs::test::ErpDb erp;
    // Members are destroyed in reverse order: db, which was handed the raw pointer of this
    // session, goes first, then the session, then the database it belongs to. Keep this order of
    // declaration.
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    vs::fakes::RavexSoapFake ravex;

    static void SetUpTestSuite() { RegisterIntegrationContracts(); }
    void SetUp() override {
        session = erp.ConnectPrepared(1);
        // The functions under test are given no connection, so the session has to be reachable
        // under this database name before one of them is called.
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        // Started before the settings row is inserted, because that row stores the address of the
        // fake.
        ravex.Start();
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1},
                                            {"UTILIZA_MONITORAMENTO_VIAGEM", 1},
                                            {"LAYOUT_INTEGRACAO", "R"},
                                            {"WEB_SERVICE_URL", ravex.Url()},
                                            {"WEB_SERVICE_USUARIO", "velmorra"},
                                            {"WEB_SERVICE_SENHA", "segredo-ravex"},
                                            {"TEMPERATURA_MINIMA", -18},
                                            {"TEMPERATURA_MAXIMA", 4},
                                            {"TIPO_MONITORAMENTO", "FRIO"}});
        // The origin code is reached in three steps: the company's CEP leads to city 10, and city
        // 10 carries 5208707, the value expected in CodigoOrigem. If one of the three rows is
        // missing the chain is broken.
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"CGC", "12.345.678/0001-90"}, {"CEP", "74000-000"}});
        erp.Insert("KODRU_FIN.CEP", {{"CEP", "74000-000"}, {"CODIGO_CIDADE", 10}});
        erp.Insert("KODRU_FIN.CIDADE", {{"ID_CIDADE", 10}, {"DESCRICAO", "GOIANIA"}, {"CODIGO_MUNICIPIO_IBGE", 5208707}});
        erp.Insert("KODRU_FIN.REGIAO_VENDA", {{"SEQUENCIAL_REGIAO_VENDA", 3}, {"NOME", "Centro-Oeste"}});
        // The driver's phone is not on the employee row: employee 7 points to entity 70, which
        // holds it.
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 70}, {"FONE", "62 99999-0000"}});
        erp.Insert("KODRU_RH.FUNCIONARIO", {{"CODIGO_FUNCIONARIO", 7}, {"NOME", "João Motorista"}, {"ID_ENTIDADE", 70}});
        // The trip's weight comes from this weighing, 15250.5, and not from the sum of the invoice
        // weights.
        erp.Insert("KODRU_PEC.PESAGEM", {{"ID_PESAGEM", 1}, {"PESO_BRUTO", 15250.5}});
        Romaneio(88, {{"SEQUENCIAL_TRANSPORTADORA", 44}, {"CODIGO_MOTORISTA", 7}, {"PLACA_VEICULO", "ABC1D23"},
                      {"ID_PESAGEM", 1}});
        erp.Insert("KODRU_FIN.REPRESENTANTE", {{"CODIGO_REPRESENTANTE", 5}, {"RAZAO_SOCIAL", "Rep Um"},
                                               {"E_MAIL", "rep@example.com"}, {"FONE", "6230000000"}});
        // The customer has coordinates and the delivery place below has none, which lets the first
        // test tell which of the two a delivery was built from.
        erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 100}, {"RAZAO_SOCIAL", "Mercado Bom"}, {"CGC", "11222333000144"},
                                         {"ENDERECO", "Rua A"}, {"NUMERO", "10"}, {"BAIRRO", "Centro"}, {"CIDADE", "Anápolis"},
                                         {"LATITUDE", "-16.3"}, {"LONGITUDE", "-48.9"}});
        erp.Insert("KODRU_FIN.LOCAL_ENTREGA", {{"SEQUENCIAL_LOCAL_ENTREGA", 900}, {"CODIGO_CLIENTE", 100}, {"CODIGO_LOCAL", "L900"},
                                               {"ENDERECO", "Av B"}, {"NUMERO", "200"}, {"BAIRRO", "Jundiaí"}, {"CIDADE", "Anápolis"}});
        // The packaging figures 0.1 and 2 enter the gross weight of an item without a batch.
        erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 1}, {"CODIGO_PRODUTO", 501}, {"DESCRICAO", "Picanha"},
                                         {"CODIGO_UNIDADE_MEDIDA", "KG"}, {"EMBALAGEM_INDIVIDUAL", 0.1}, {"QUANTIDADE_EMBALAGEM", 2}});
        erp.Insert("KODRU_MAT.UNIDADE_MEDIDA", {{"CODIGO_UNIDADE_MEDIDA", "KG"}, {"DESCRICAO", "Quilograma"}});
    }
    void TearDown() override { ravex.Stop(); }

    // Adds the columns that all load lists here share to those given by the caller. extra is taken
    // by value, so appending to it leaves the caller's row alone.
    void Romaneio(int seq, vs::test::Row extra) {
        extra.push_back({"SEQUENCIAL_ROMANEIO", seq});
        extra.push_back({"CODIGO_EMPRESA", 1});
        extra.push_back({"SEQUENCIAL_REGIAO_VENDA", 3});
        erp.Insert("KODRU_VEN.ROMANEIO", extra);
    }
    // An order of customer 100 (with or without delivery place) and its approved invoice.
    void Pedido(int pedido, int romaneio, Variant local, int ordem, double valor, const char* entrega) {
        // A null local makes this an order delivered at the customer's own address; otherwise it
        // goes to the delivery place. ORDEM_CARREGAMENTO decides the position of the delivery in
        // the trip.
        erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", pedido}, {"CODIGO_CLIENTE", 100}, {"SEQUENCIAL_ROMANEIO", romaneio},
                                        {"SEQUENCIAL_LOCAL_ENTREGA", local}, {"ORDEM_CARREGAMENTO", ordem},
                                        {"CODIGO_REPRESENTANTE", 5}, {"DATA_ENTREGA", Variant(StrToDateTime(entrega))}});
        // The keys are derived from the order: order 2 gets invoice key 20 and invoice number
        // 1002. The item rows in the tests rely on this rule. The gross weight is the same 100.5
        // for each invoice.
        erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", pedido * 10}, {"NOTA_SAIDA", pedido + 1000}, {"SERIE", "1"},
                                            {"SITUACAO", "I"}, {"SEQUENCIAL_PEDIDO", pedido}, {"SEQUENCIAL_ROMANEIO", romaneio},
                                            {"VALOR_TOTAL", valor}, {"PESO_BRUTO", 100.5}, {"PESO_LIQUIDO", 98},
                                            {"OBSERVACOES_CORPO", "corpo"}, {"OBSERVACOES_ADICIONAIS", "adic"}});
    }
    // Reads one column of load list 88 as text. A null column comes back as "", which is how the
    // tests recognise a cleared one.
    std::string Coluna(const std::string& coluna) {
        return VarToStr(erp.Value("SELECT " + coluna + " FROM KODRU_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 88"));
    }
    // Entry i of a list member, as a record. The reference points into the trip, so it is valid
    // only as long as the trip lives. A position past the end throws instead of reading further.
    static const TRemotable& Rec(const TRemotable& o, const char* lista, size_t i) {
        return *o.Get(lista).Items().at(i).AsRecord();
    }
    // Gives "nil" for a decimal that is not set, so that it can't be confused with a real "0".
    static std::string Dec(const TRemotable& o, const char* m) {
        return o.Get(m).AsDecimal() ? o.Get(m).AsDecimal()->DecimalString() : "nil";
    }
};

}  // namespace

TEST_F(RavexEnvio, TripFromDeliveriesInvoicesAndItems) {
    // Order 1 goes to the customer and is second in loading; order 2 goes to place 900 and is
    // first. The deliveries must therefore come out in the opposite order to that of the inserts.
    Pedido(1, 88, Variant::Null(), 2, 10.25, "20/12/2026 08:00:00");
    Pedido(2, 88, 900, 1, 10.25, "21/12/2026 09:30:00");
    // A cancelled invoice counts nowhere.
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 99}, {"SITUACAO", "C"}, {"SEQUENCIAL_PEDIDO", 1},
                                        {"SEQUENCIAL_ROMANEIO", 88}, {"VALOR_TOTAL", 999}});
    // Invoice 20: one item with batches (tare + batch weight), one without (shipped gross weight).
    erp.Insert("KODRU_VEN.ITEM_SAIDA_PRODUTO", {{"ID_ITEM_SAIDA_PRODUTO", 1}, {"SEQUENCIAL_NOTA_SAIDA", 20},
                                                {"SEQUENCIAL_PRODUTO", 1}, {"QUANTIDADE", 3}, {"PESO", 30.5}, {"VALOR_UNITARIO", 2.5}});
    // Order 2's item gets no batch, so its weight is worked out from these figures. The invoice
    // item says 30.5, while the expected result is 30.6, which shows that the invoice's own weight
    // is not the one used.
    erp.Insert("KODRU_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", 1}, {"SEQUENCIAL_PEDIDO", 2}, {"SEQUENCIAL_PRODUTO", 1},
                                         {"QUANTIDADE_PESO", 30}, {"QUANTIDADE_FATURAR", 3}});
    erp.Insert("KODRU_VEN.ITEM_SAIDA_PRODUTO", {{"ID_ITEM_SAIDA_PRODUTO", 2}, {"SEQUENCIAL_NOTA_SAIDA", 10},
                                                {"SEQUENCIAL_PRODUTO", 1}, {"QUANTIDADE", 1}, {"PESO", 12}});
    // Order 1's item, billed on invoice 10, is the one that receives the batch below.
    erp.Insert("KODRU_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", 2}, {"SEQUENCIAL_PEDIDO", 1}, {"SEQUENCIAL_PRODUTO", 1},
                                         {"QUANTIDADE_PESO", 12}, {"QUANTIDADE_FATURAR", 1}});
    erp.Insert("KODRU_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", 1}, {"TARA_TOTAL", 0.75}, {"DATA_PRODUCAO", Variant(StrToDateTime("01/12/2026"))},
                                          {"DATA_VALIDADE", Variant(StrToDateTime("01/12/2030"))}});
    // The batch hangs on the order item, not on the invoice item. Its 11.5 differs from the 12 of
    // both item rows, so the expected 12.25 can only come from batch and tare.
    erp.Insert("KODRU_VEN.ITEM_PEDIDO_LOTE", {{"ID_ITEM_PEDIDO_LOTE", 1}, {"SEQUENCIAL_ITEM_PEDIDO", 2}, {"ID_LOTE", 1}, {"PESO", 11.5}});

    auto v = WSIntegracaoRavex().New("Viagem");
    // Fills the record from the database without sending it, so the members can be checked one by
    // one.
    MontaViagemRavex(*v, 88);
    EXPECT_EQ(v->GetString("Identificador"), "88");
    EXPECT_EQ(v->GetString("CNPJUnidade"), "12.345.678/0001-90");
    EXPECT_EQ(v->GetString("CodigoOrigem"), "5208707");
    // The destination is the sales region: its number as the code and its name as the text.
    EXPECT_EQ(v->GetString("CodigoDestino"), "3");
    EXPECT_EQ(v->GetString("Destino"), "Centro-Oeste");
    EXPECT_EQ(v->GetInt("IdTransportadora"), 44);
    EXPECT_EQ(v->GetInt("TemperaturaMinima"), -18);
    EXPECT_EQ(v->GetString("Motorista"), "João Motorista");
    EXPECT_EQ(v->GetString("FoneMotorista"), "62 99999-0000");
    EXPECT_EQ(v->GetString("Tipo"), "FRIO");
    // A single space, not an empty string, as for NomeGerente further down.
    EXPECT_EQ(v->GetString("Origem"), " ");
    EXPECT_EQ(Dec(*v, "Peso"), "15250.5");
    // The place delivery also carries the customer's invoice without a place: 3 invoices read.
    EXPECT_EQ(Dec(*v, "Valor"), "30.8");
    // Both estimates carry the date of the place's order, 21/12 09:30, and not the earlier 20/12
    // of the customer's order. The first 19 characters are date and time; cutting there keeps
    // fraction and offset out of the comparison.
    EXPECT_EQ(v->Get("EstimativaInicio").AsDateTime()->NativeToXS().substr(0, 19), "2026-12-21T09:30:00");
    EXPECT_EQ(v->Get("EstimativaFim").AsDateTime()->NativeToXS().substr(0, 19), "2026-12-21T09:30:00");

    ASSERT_EQ(v->Get("Entregas").Items().size(), 2u);
    const TRemotable& lugar = Rec(*v, "Entregas", 0);  // ordem 1
    const TRemotable& cliente = Rec(*v, "Entregas", 1);
    EXPECT_EQ(lugar.GetInt("Sequencia"), 1);
    EXPECT_EQ(lugar.GetString("Codigo"), "L900");
    EXPECT_EQ(lugar.GetString("Endereco"), "Av B 200");
    // Even for a delivery place the reference is the customer's name.
    EXPECT_EQ(lugar.GetString("Referencia"), "Mercado Bom");
    // The place has no coordinates, and this is sent as 0 rather than left nil.
    EXPECT_EQ(Dec(lugar, "Latitude"), "0");
    EXPECT_EQ(lugar.Get("NotasFiscais").Items().size(), 2u);
    // Two invoices: 2 x 10.25 is 20.5, and 2 x 100.5 for the weight below is 201.
    EXPECT_EQ(Dec(lugar, "Valor"), "20.5");
    EXPECT_EQ(Dec(lugar, "Peso"), "201");  // the decimal type drops the ".0"
    // Without a place the customer's tax number serves as the delivery code, not the customer
    // number 100.
    EXPECT_EQ(cliente.GetString("Codigo"), "11222333000144");
    EXPECT_EQ(cliente.GetString("Endereco"), "Rua A 10");
    EXPECT_EQ(Dec(cliente, "Latitude"), "-16.3");
    ASSERT_EQ(cliente.Get("NotasFiscais").Items().size(), 1u);

    const TRemotable& nota = Rec(cliente, "NotasFiscais", 0);
    EXPECT_EQ(nota.GetString("Numero"), "1001");
    EXPECT_EQ(nota.GetInt("Serie"), 1);
    EXPECT_EQ(nota.GetString("Observacoes"), "corpo adic");
    EXPECT_EQ(nota.GetString("CodigoVendedor"), "5");
    EXPECT_EQ(nota.GetString("NomeVendedor"), "Rep Um");
    EXPECT_EQ(nota.GetString("TipoOperacao"), "E");
    EXPECT_EQ(nota.GetString("NomeGerente"), " ");
    EXPECT_EQ(Dec(nota, "Valor"), "10.25");
    // Each invoice takes the delivery date of its own order, so this one differs from the trip's
    // estimate.
    EXPECT_EQ(nota.Get("EstimativaInicio").AsDateTime()->NativeToXS().substr(0, 19), "2026-12-20T08:00:00");

    ASSERT_EQ(nota.Get("Itens").Items().size(), 1u);
    const TRemotable& comLote = Rec(nota, "Itens", 0);
    // The product's code 501, not its key 1; the unit likewise is the description and not "KG".
    EXPECT_EQ(comLote.GetString("Codigo"), "501");
    EXPECT_EQ(comLote.GetString("Unidade"), "Quilograma");
    EXPECT_EQ(Dec(comLote, "PesoTotalBruto"), "12.25");  // tare 0.75 + batch 11.5
    EXPECT_EQ(comLote.Get("ValidoAte").AsDateTime()->NativeToXS().substr(0, 10), "2030-12-01");
    // Only a lower bound is checked. In the batch row, production and expiry lie 1461 days apart.
    EXPECT_GT(comLote.GetInt("DiasValidade"), 1000);

    // Invoice 20 stands second in the place's delivery, after the customer's invoice 10.
    const TRemotable& semLote = Rec(Rec(lugar, "NotasFiscais", 1), "Itens", 0);
    EXPECT_EQ(Dec(semLote, "PesoTotalBruto"), "30.6");  // 30 + 0.1 * 2 * 3
    EXPECT_EQ(Dec(semLote, "Quantidade"), "3");
    EXPECT_EQ(Dec(semLote, "ValorUnitario"), "2.5");
    // The expiry date is taken from the batch, so an item without one has none.
    EXPECT_FALSE(semLote.Get("ValidoAte").AsDateTime());
    // Items are numbered from 1 within their invoice: this one is on the delivery's second invoice
    // and still gets 1.
    EXPECT_EQ(semLote.GetInt("Sequencia"), 1);
}

TEST_F(RavexEnvio, TransshipmentLegsAndDeliveryWithoutRepresentative) {
    // The flag makes the trip take its deliveries from the load lists that name 88 as their
    // master, here 89, instead of from 88 itself.
    erp.Exec("UPDATE KODRU_VEN.ROMANEIO SET POSSUI_ROMANEIO_TRANSBORDO = 1 WHERE SEQUENCIAL_ROMANEIO = 88");
    Romaneio(89, {{"SEQUENCIAL_ROMANEIO_MESTRE", 88}, {"TRANSBORDO_CARGA", 1}});
    Pedido(1, 88, Variant::Null(), 1, 50, "20/12/2026");  // the master's own: not sent
    Pedido(2, 89, 900, 1, 7, "20/12/2026");
    Pedido(3, 89, Variant::Null(), 2, 8, "20/12/2026");
    erp.Exec("UPDATE KODRU_VEN.PEDIDO SET CODIGO_REPRESENTANTE = NULL WHERE SEQUENCIAL_PEDIDO = 3");
    // Moved to another customer so that order 3 stands alone. Were it still customer 100's, its
    // invoice would belong with the place delivery of order 2 as well, as in the test above.
    erp.Exec("UPDATE KODRU_VEN.PEDIDO SET SEQUENCIAL_LOCAL_ENTREGA = NULL, CODIGO_CLIENTE = 101 WHERE SEQUENCIAL_PEDIDO = 3");
    erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 101}, {"RAZAO_SOCIAL", "Outro"}});

    auto v = WSIntegracaoRavex().New("Viagem");
    MontaViagemRavex(*v, 88);
    ASSERT_EQ(v->Get("Entregas").Items().size(), 2u);
    // Only order 2's invoice counts. The 8 of order 3 is missing because that order has no
    // representative, and the 50 because it is on the master list.
    EXPECT_EQ(Dec(*v, "Valor"), "7");
    const TRemotable& semRep = Rec(*v, "Entregas", 1);
    EXPECT_EQ(semRep.GetString("Referencia"), "Outro");
    // The delivery stays in the trip with an empty invoice list, and its sums are 0, not nil.
    EXPECT_TRUE(semRep.Get("NotasFiscais").Items().empty());
    EXPECT_EQ(Dec(semRep, "Peso"), "0");
    EXPECT_EQ(Dec(semRep, "Valor"), "0");
}

TEST_F(RavexEnvio, SendAcceptedRefusedAndFailed) {
    vs::test::FusoHorario fuso;  // UTC-3
    Pedido(1, 88, Variant::Null(), 1, 10, "20/12/2026 08:00:00");
    // FormatSettings is global. It is set to "." before the call so that the "," found afterwards
    // must have been put there by the send.
    FormatSettings.DecimalSeparator = '.';
    std::string envio, retorno, mensagem;
    int protocolo = 0;
    EnviaViagemRavex(envio, retorno, protocolo, 1, 88, true, mensagem);
    EXPECT_EQ(FormatSettings.DecimalSeparator, ',');
    // Outcomes by number: above 0 the trip was accepted, 0 the service refused it, -1 no usable
    // reply or no call at all. The checks below need an accepted trip, hence the ASSERT with the
    // message.
    ASSERT_GT(protocolo, 0) << mensagem;
    EXPECT_EQ(mensagem, std::to_string(protocolo) + " - Viagem importada com sucesso.");
    EXPECT_EQ(ravex.Status(protocolo), "Importada");
    // The request that really went out. It contains the password, while the copy kept in envio has
    // the element empty.
    const std::string corpo = ravex.Chamadas().back().corpo;
    EXPECT_NE(corpo.find("<ns1:Senha>segredo-ravex</ns1:Senha>"), std::string::npos);
    EXPECT_NE(corpo.find(">2026-12-20T08:00:00"), std::string::npos) << corpo;
    EXPECT_NE(corpo.find("<ns1:Valor>10</ns1:Valor>"), std::string::npos) << corpo;
    // "A" marks an accepted trip. Protocol, user and time of the send are stored with it, and both
    // XML texts exactly as they are returned to the caller.
    EXPECT_EQ(Coluna("STATUS_MONITORAMENTO"), "A");
    EXPECT_EQ(Coluna("PROTOCOLO_ENVIO_MONI"), std::to_string(protocolo));
    EXPECT_EQ(Coluna("USUARIO_ENVIO_MONITORAMENTO"), AnsiUpperCase(erp.User()));
    EXPECT_FALSE(Coluna("DATA_ENVIO_MONITORAMENTO").empty());
    EXPECT_EQ(Coluna("XML_ENVIO_MONITORAMENTO"), envio);
    EXPECT_EQ(Coluna("XML_RETORNO_MONITORAMENTO"), retorno);
    // the wall-clock 08:00 travels marked as UTC; the copy reads it back as local time
    EXPECT_NE(envio.find("<Login>velmorra</Login><Senha></Senha><Viagem><Identificador>88</Identificador>"
                         "<EstimativaInicio>2026-12-20 05:00:00</EstimativaInicio>"),
              std::string::npos)
        << envio;
    EXPECT_EQ(envio.find("segredo"), std::string::npos);
    EXPECT_NE(retorno.find("<ImportarViagemResponse><Id>" + std::to_string(protocolo) + "</Id>"), std::string::npos);

    // Without invoices there is no estimate, and the service refuses the trip.
    erp.Exec("UPDATE KODRU_MAT.NOTA_SAIDA SET SITUACAO = 'C'");
    // The variables still hold the accepted send, so the checks below also show that each output
    // is replaced.
    EnviaViagemRavex(envio, retorno, protocolo, 1, 88, true, mensagem);
    EXPECT_EQ(protocolo, 0);
    EXPECT_EQ(mensagem, "0 - Estimativa de início não informada.");
    EXPECT_EQ(Coluna("STATUS_MONITORAMENTO"), "P");
    // A refusal sets "P" and wipes protocol, user and date of the earlier send, but stores both
    // XML texts, so the refused request can still be looked up.
    EXPECT_EQ(Coluna("PROTOCOLO_ENVIO_MONI"), "");
    EXPECT_EQ(Coluna("USUARIO_ENVIO_MONITORAMENTO"), "");
    EXPECT_EQ(Coluna("DATA_ENVIO_MONITORAMENTO"), "");
    EXPECT_FALSE(Coluna("XML_ENVIO_MONITORAMENTO").empty());
    EXPECT_EQ(Coluna("XML_RETORNO_MONITORAMENTO"), retorno);

    ravex.Falha("Servidor indisponível");
    // "X" is a status the send does not write in these tests. Finding it unchanged below shows
    // that a failed call leaves the load list alone.
    erp.Exec("UPDATE KODRU_VEN.ROMANEIO SET STATUS_MONITORAMENTO = 'X'");
    EnviaViagemRavex(envio, retorno, protocolo, 1, 88, true, mensagem);
    EXPECT_EQ(protocolo, -1);
    // rfind with start position 0 matches only at the beginning, so this tests the prefix and
    // leaves the error text after it open.
    EXPECT_EQ(mensagem.rfind("Falha no envio do XML. Erro: ", 0), 0u);
    EXPECT_EQ(Coluna("STATUS_MONITORAMENTO"), "X");
    EXPECT_EQ(FormatSettings.DecimalSeparator, ',');

    // Switched off: nothing is called, and the separator is still ",".
    const size_t chamadas = ravex.Chamadas().size();
    erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET UTILIZA_MONITORAMENTO_VIAGEM = 0");
    FormatSettings.DecimalSeparator = '.';
    EnviaViagemRavex(envio, retorno, protocolo, 1, 88, true, mensagem);
    EXPECT_EQ(protocolo, -1);
    // The text of the failed send was still in mensagem; a switched-off call empties it and
    // reports -1 without a reason.
    EXPECT_EQ(mensagem, "");
    EXPECT_EQ(ravex.Chamadas().size(), chamadas);
    EXPECT_EQ(FormatSettings.DecimalSeparator, ',');
}
