// The Ravex trip cancellation against the fake service, with the load list's monitoring
// columns, the XML copies and the log line.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/data/DBTables.h"
#include "platform/net/SoapTypes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "src/integrations/IntegrationContracts.h"
#include "src/integrations/U_IntegracaoMonitoramento.h"
#include "src/integrations/WSIntegracaoRavex.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/RavexSoapFake.h"

using namespace vs::integrations;

namespace {

// Each test starts with monitoring switched on, the fake running and load list 88 marked as
// already sent. The cancellation is then judged by three things: its outputs, the columns of that
// load list and the calls the fake received.
class RavexMonitoramento : public ::testing::Test {
protected:
    vs::test::ErpDb erp;
    // Destroyed after db, which holds its raw pointer, and before erp, from which it came. This
    // follows from the order of declaration.
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    vs::fakes::RavexSoapFake ravex;

    static void SetUpTestSuite() { RegisterIntegrationContracts(); }
    void SetUp() override {
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        ravex.Start();
        // Needs the fake already started, as its address is stored here. CODIGO_CANCELAMENTO is
        // the value sent as Anomalia in the cancel request.
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1},
                                            {"UTILIZA_MONITORAMENTO_VIAGEM", 1},
                                            {"LAYOUT_INTEGRACAO", "R"},
                                            {"WEB_SERVICE_URL", ravex.Url()},
                                            {"WEB_SERVICE_USUARIO", "velmorra"},
                                            {"WEB_SERVICE_SENHA", "segredo-ravex"},
                                            {"CODIGO_CANCELAMENTO", "20020"}});
        erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 88}, {"STATUS_MONITORAMENTO", "A"}, {"PROTOCOLO_ENVIO_MONI", 5001}});
    }
    void TearDown() override { ravex.Stop(); }

    // Puts a trip into the fake, which starts without one, and returns its Id. It talks to the
    // port directly, so the load list's columns stay as SetUp left them. The start estimate is
    // needed: without it the service refuses the trip and there would be nothing to cancel.
    int ImportaViagem() {
        auto v = WSIntegracaoRavex().New("Viagem");
        v->SetString("Identificador", "88");
        auto t = std::make_unique<vs::soap::TXSDateTime>(2026, 12, 17, 8, 0, 0, 0);
        t->SetOffset(0);
        v->SetDateTime("EstimativaInicio", std::move(t));
        return GetSiviraFullWebServiceSoap(false, ravex.Url())->ImportarViagem("velmorra", "segredo-ravex", std::move(v))->GetInt("Id");
    }
    // Reads a column of load list 88; a null one comes back as "".
    std::string Romaneio(const std::string& coluna) {
        return VarToStr(erp.Value("SELECT " + coluna + " FROM KODRU_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 88"));
    }
};

}  // namespace

TEST_F(RavexMonitoramento, CancellationMarksTheLoadListOnlyWhenAccepted) {
    const int id = ImportaViagem();
    std::string xml, mensagem;
    int retorno = 0;
    // The third argument is the tax number. Left empty, it still goes out, as the empty element
    // checked below.
    CancelaViagemRavex(id, "88", "", 1, xml, retorno, true, mensagem);
    // On success the result is the Id from the reply, which also starts the message.
    EXPECT_EQ(retorno, id);
    EXPECT_EQ(mensagem, std::to_string(id) + " - Viagem cancelada.");
    EXPECT_EQ(Romaneio("STATUS_MONITORAMENTO"), "C");
    EXPECT_FALSE(Romaneio("DATA_CANCELAMENTO_MONI").empty());
    EXPECT_EQ(Romaneio("USUARIO_CANCELAMENTO_MONI"), AnsiUpperCase(erp.User()));
    const auto chamada = ravex.Chamadas().back();
    EXPECT_NE(chamada.corpo.find("<ns1:Anomalia>20020</ns1:Anomalia>"), std::string::npos);
    EXPECT_NE(chamada.corpo.find("<ns1:Cnpj/>"), std::string::npos);
    // Compared as a whole, since this text is put together for the copy. Its xmlns is the
    // configured service address, and the response element appears twice, one inside the other.
    EXPECT_EQ(xml,
              "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"schemas.xmlsoap.org/soap/envelope/\" "
              "xmlns:xsd=\"w3.org/2001/XMLSchema\" xmlns:xsi=\"w3.org/2001/XMLSchema-instance\"><Body>"
              "<CancelarViagemResponse xmlns=\"" + ravex.Url() + "\"><CancelarViagemResponse><Id>" + std::to_string(id) +
                  "</Id><Mensagem>Viagem cancelada.</Mensagem><Identificador>88</Identificador></CancelarViagemResponse>"
                  "</CancelarViagemResponse></Body></soap:Envelope>");

    // Refused (already cancelled): the load list stays as it is.
    erp.Exec("UPDATE KODRU_VEN.ROMANEIO SET STATUS_MONITORAMENTO = 'A', DATA_CANCELAMENTO_MONI = NULL");
    // The trip is already cancelled in the fake while the load list was set back to "A", so an
    // unwanted update would be visible in both columns.
    CancelaViagemRavex(id, "88", "", 1, xml, retorno, true, mensagem);
    EXPECT_EQ(retorno, 0);
    EXPECT_EQ(mensagem, "0 - Viagem já cancelada.");
    EXPECT_EQ(Romaneio("STATUS_MONITORAMENTO"), "A");
    EXPECT_EQ(Romaneio("DATA_CANCELAMENTO_MONI"), "");

    ravex.Falha("Servidor indisponível");
    CancelaViagemRavex(id, "88", "", 1, xml, retorno, true, mensagem);
    // -1 means that the call failed, 0 that the service answered and refused. The text of the
    // fault is kept in the message.
    EXPECT_EQ(retorno, -1);
    EXPECT_EQ(mensagem.rfind("Falha no envio do XML. Erro: ", 0), 0u);
    EXPECT_NE(mensagem.find("Servidor indisponível"), std::string::npos);
}

TEST_F(RavexMonitoramento, SettingsSwitchAndChecks) {
    struct TCase {
        const char* sql;
        const char* mensagem;
    };
    // The first two rows end without a message: monitoring is off, or the layout is another one.
    // The other three fix the order of the checks: address, user, password. Where two settings are
    // missing, only the first is reported, so a null address and user give the message about the
    // URL.
    const TCase cases[] = {
        {"UPDATE KODRU_VEN.PARAMETROS SET UTILIZA_MONITORAMENTO_VIAGEM = 0", ""},
        {"UPDATE KODRU_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'X'", ""},
        {"UPDATE KODRU_VEN.PARAMETROS SET WEB_SERVICE_URL = NULL, WEB_SERVICE_USUARIO = NULL",
         "URL do webservice não está parametrizado!"},
        {"UPDATE KODRU_VEN.PARAMETROS SET WEB_SERVICE_USUARIO = NULL, WEB_SERVICE_SENHA = NULL",
         "O Usuário do webservice não está parametrizado!"},
        {"UPDATE KODRU_VEN.PARAMETROS SET WEB_SERVICE_SENHA = NULL", "A Senha do webservice não está parametrizado!"},
    };
    for (const auto& c : cases) {
        // The settings are built anew for each case; otherwise the column cleared by one case
        // would still be missing in the next.
        erp.Exec("DELETE FROM KODRU_VEN.PARAMETROS");
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1},
                                            {"UTILIZA_MONITORAMENTO_VIAGEM", 1},
                                            {"LAYOUT_INTEGRACAO", "R"},
                                            {"WEB_SERVICE_URL", ravex.Url()},
                                            {"WEB_SERVICE_USUARIO", "velmorra"},
                                            {"WEB_SERVICE_SENHA", "segredo-ravex"}});
        erp.Exec(c.sql);
        // Filled with values that must not survive, so the checks show that all three outputs are
        // written even when the cancellation stops early.
        std::string xml = "x", mensagem = "x";
        int id = 7;
        CancelaViagemRavex(5001, "88", "", 1, xml, id, true, mensagem);
        EXPECT_EQ(id, -1) << c.sql;
        EXPECT_EQ(mensagem, c.mensagem) << c.sql;
        EXPECT_EQ(xml, "");
    }
    // Checked after the loop, so it covers all five cases: none of them reached the service.
    EXPECT_TRUE(ravex.Chamadas().empty());
    EXPECT_EQ(Romaneio("STATUS_MONITORAMENTO"), "A");
}

TEST_F(RavexMonitoramento, RequestCopyAndLogLine) {
    auto v = WSIntegracaoRavex().New("Viagem");
    v->SetString("Identificador", "88");
    // The "&" has to be escaped in the copy, while the accented letters stay as they are.
    v->SetString("Destino", "Goiânia & região");
    v->SetDecimal("Peso", std::make_unique<vs::soap::TXSDecimal>("1250.5"));
    v->SetInt("QtdCaixas", 4);
    v->SetBool("PossuiOrdemEspecial", true);
    auto t = std::make_unique<vs::soap::TXSDateTime>(2026, 12, 17, 8, 30, 0, 0);  // no offset: local already
    v->SetDateTime("EstimativaInicio", std::move(t));
    std::vector<vs::soap::TSoapValue> entregas;
    auto e = WSIntegracaoRavex().New("Entrega");
    e->SetInt("Sequencia", 2);
    entregas.push_back(vs::soap::TSoapValue::Record(std::move(e)));
    v->SetArray("Entregas", std::move(entregas));
    // Builds only the text; nothing is sent. Unlike the request on the wire, the copy also writes
    // members that were not set: an unset date or decimal as an empty element, an unset integer as
    // 0.
    const std::string x = GeraXMLRavex(*v, "velmorra", TServico::ImportarViagem, false, "http://ravex.example/ws");
    EXPECT_NE(x.find("<ImportarViagem xmlns=\"http://ravex.example/ws\"><Login>velmorra</Login><Senha></Senha><Viagem>"
                     "<Identificador>88</Identificador><EstimativaInicio>2026-12-17 08:30:00</EstimativaInicio>"
                     "<EstimativaFim></EstimativaFim><IdCliente>0</IdCliente>"),
              std::string::npos)
        << x;
    EXPECT_NE(x.find("<Destino>Goiânia &amp; região</Destino>"), std::string::npos);
    EXPECT_NE(x.find("<Peso>1250.5</Peso><Valor></Valor>"), std::string::npos);
    EXPECT_NE(x.find("<Entregas><Entrega><Sequencia>2</Sequencia><Codigo></Codigo>"), std::string::npos) << x;
    EXPECT_NE(x.find("<NotasFiscais></NotasFiscais>"), std::string::npos);
    // The copy writes booleans as "True", where the request itself uses lower case.
    EXPECT_NE(x.find("<QtdCaixas>4</QtdCaixas><PossuiOrdemEspecial>True</PossuiOrdemEspecial>"), std::string::npos);
    EXPECT_EQ(x.find("segredo"), std::string::npos);

    // Created without an owner, as it lives on the stack and must not be freed by another
    // component.
    TRichEdit log(nullptr);
    // The colour also decides the style: the line logged with 32768 is bold, the one with 0 is
    // not.
    ExibeLogMonitoramento(&log, "Envio do XML Concluído!", 32768);
    ExibeLogMonitoramento(&log, "passo", 0);
    // The lines are read by index below, hence the ASSERT on their number.
    ASSERT_EQ(log.Lines()->Count(), 2);
    EXPECT_EQ(log.Lines()->Strings(0), "Envio do XML Concluído!");
    EXPECT_EQ(log.LineColor(0), 32768);
    EXPECT_TRUE(log.LineAttributes(0).Style.Contains(fsBold));
    EXPECT_FALSE(log.LineAttributes(1).Style.Contains(fsBold));
}
