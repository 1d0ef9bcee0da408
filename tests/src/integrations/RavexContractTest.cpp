// The Ravex trip-monitoring contract (SiviraFullWebServiceSoap and its two plain-web ports):
// what it registers, the requests it writes, and the trip send and cancel against the fake.
#include <gtest/gtest.h>

#include <set>

#include "platform/net/NetErrors.h"
#include "platform/net/SoapEnvelope.h"
#include "platform/net/SoapTypes.h"
#include "src/integrations/IntegrationContracts.h"
#include "src/integrations/WSIntegracaoRavex.h"
#include "tests/support/fakes/RavexSoapFake.h"

using namespace vs::soap;
using namespace vs::integrations;

namespace {

// Used both as the expected XML namespace and as the prefix of the expected SOAP actions. It ends
// without a slash, so the joined parts bring their own: kNs + "/CancelarViagem".
const std::string kNs = "http://ws.ravex.com.br/sivirafull/Service.asmx";

class RavexContract : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite, so that the registry lookups and the records
  // built by name find the contracts already in place.
  static void SetUpTestSuite() { RegisterIntegrationContracts(); }
};

// Cuts out what lies between the body tags, leaving the envelope out of the comparisons. 11 is the
// length of "<soap:Body>". If either tag is missing the whole text is returned, so a failed
// comparison still shows what was written.
std::string Body(const std::string& xml) {
  const auto b = xml.find("<soap:Body>"), e = xml.find("</soap:Body>");
  return b == std::string::npos || e == std::string::npos ? xml : xml.substr(b + 11, e - b - 11);
}

// Day, hour and minute in December 2026. The explicit zero offset is what makes the value go out
// with a trailing "Z", e.g. Utc(17, 8, 30) as 2026-12-17T08:30:00Z.
std::unique_ptr<TXSDateTime> Utc(int d, int h, int m) {
  auto t = std::make_unique<TXSDateTime>(2026, 12, d, h, m, 0, 0);
  t->SetOffset(0);
  return t;
}

// A trip with a handful of members set. An empty ident leaves Identificador unset instead of
// setting it to "", because the two are written differently: an unset optional member is left out,
// one set to "" becomes an empty element.
std::unique_ptr<TRemotable> Viagem(const std::string& ident) {
  auto v = WSIntegracaoRavex().New("Viagem");
  if (!ident.empty()) v->SetString("Identificador", ident);
  v->SetDateTime("EstimativaInicio", Utc(17, 8, 30));
  v->SetDateTime("EstimativaFim", Utc(18, 17, 0));
  v->SetInt("ViagemPrioritaria", 0);
  v->SetInt("QtdCaixas", 12);
  v->SetBool("PossuiOrdemEspecial", false);
  return v;
}

}  // namespace

TEST_F(RavexContract, ThreePortsOneNamespace) {
  // One row per port. An empty action means that the registry must return an empty string for the
  // operation, as it does for the two plain-web ports.
  struct TCase {
    const TInterfaceDecl* decl;
    const char* action;  // of ImportarViagem / CancelarViagem
    uint32_t options;
    size_t operations;
  };
  const TCase cases[] = {
      {&SiviraFullWebServiceSoapDecl(), "/CancelarViagem", static_cast<uint32_t>(ioDocument), 27},
      {&SiviraFullWebServiceHttpGet(), "", 0, 11},
      {&SiviraFullWebServiceHttpPost(), "", 0, 11},
  };
  for (const auto& c : cases) {
    // The entry is dereferenced right after, hence the ASSERT, which ends the test at the first
    // port that is not registered.
    const auto* e = InvRegistry().FindInterface(*c.decl);
    ASSERT_NE(e, nullptr) << c.decl->Name;
    EXPECT_EQ(e->Namespace, kNs);
    EXPECT_EQ(e->WSDLEncoding, "utf-8");
    EXPECT_EQ(e->InvokeOptions, c.options) << c.decl->Name;
    EXPECT_TRUE(e->Methods.empty()) << c.decl->Name;  // no operation entries of their own
    // The operations are counted on the declaration, since the registry entry holds none.
    EXPECT_EQ(c.decl->Methods.size(), c.operations) << c.decl->Name;
    // The same operation is asked of each port. For the SOAP port the answer is kNs +
    // "/CancelarViagem"; *c.action tests the first character, so an empty action expects "".
    const std::string action = InvRegistry().GetActionURIOfMethod(*c.decl, "CancelarViagem");
    EXPECT_EQ(action, *c.action ? kNs + c.action : std::string()) << c.decl->Name;
  }
  EXPECT_EQ(InvRegistry().GetActionURIOfMethod(SiviraFullWebServiceSoapDecl(), "ImportarViagem"),
            kNs + "/ImportarViagem");
}

TEST_F(RavexContract, TypesAndTheirXmlNames) {
  // 35 classes and 16 lists make 51 entries but only 43 XML names: five classes and three lists
  // reuse a name, and the set folds these together.
  int classes = 0, lists = 0;
  std::set<std::string> xmlNames;
  for (const auto* e : RemClassRegistry().Entries("WSIntegracaoRavex")) {
    (e->IsClass ? classes : lists)++;
    EXPECT_EQ(e->URI, kNs) << e->Name;
    xmlNames.insert(e->XMLName());
  }
  EXPECT_EQ(classes, 35);
  EXPECT_EQ(lists, 16);
  EXPECT_EQ(xmlNames.size(), 43u);  // 30 class names + 13 list names: twins share theirs

  // Pairs of registered class name and XML name. The suffix 2 exists only on the class side, so
  // two classes can stand for the same name in the XML.
  const std::pair<const char*, const char*> twins[] = {
      {"Retorno2", "Retorno"},           {"Retorno", "Retorno"},
      {"StatusVeiculo2", "StatusVeiculo"}, {"ReturnDataset2", "ReturnDataset"},
      {"ReturnDataset", "ReturnDataset"}, {"sgrCancelaProgramacaoResult2", "sgrCancelaProgramacaoResult"},
      {"ArrayOfAnomalia2", "ArrayOfAnomalia"}, {"ArrayOfRetornoDevolucao2", "ArrayOfRetornoDevolucao"},
  };
  for (const auto& [cls, xml] : twins) {
    const TTypeInfo* t = WSIntegracaoRavex().FindType(cls);
    ASSERT_NE(t, nullptr) << cls;
    std::string uri, name;
    // Goes from the type to its XML name. uri only receives the second output here; the namespace
    // has already been checked for each entry above.
    ASSERT_TRUE(RemClassRegistry().InfoToURI(*t, uri, name)) << cls;
    EXPECT_EQ(name, xml) << cls;
  }
  // Retorno derives from Retorno2; the two ReturnDataset classes are siblings.
  EXPECT_EQ(WSIntegracaoRavex().Record("Retorno").Base, &WSIntegracaoRavex().Record("Retorno2"));
  // A null Base means that the record has no parent, in contrast to Retorno, whose Base is the
  // address of the Retorno2 record itself.
  EXPECT_EQ(WSIntegracaoRavex().Record("ReturnDataset").Base, nullptr);

  // Record, list member and the element name its entries get. The name depends on the record as
  // well as the member: ItensDevolvidos holds ItemAnomalia entries in Anomalia but ItemDevolucao
  // entries in RetornoDevolucao.
  const std::tuple<const char*, const char*, const char*> items[] = {
      {"sgrRetornaReservasCliente", "Table", "Table1"},
      {"programacao", "destinatarios", "DestinatarioProgramacao"},
      {"Anomalia", "ItensDevolvidos", "ItemAnomalia"},
      {"RoteiroViagem", "Coordenadas", "CoordenadaRoteiro"},
      {"ViagemPlanejada", "Entregas", "EntregaPlanejada"},
      {"RetornoDevolucao", "ItensDevolvidos", "ItemDevolucao"},
      {"Viagem", "Entregas", "Entrega"},
      {"NotaFiscal", "Itens", "Item"},
  };
  for (const auto& [cls, member, item] : items) {
    const auto& r = WSIntegracaoRavex().Record(cls);
    // MemberIndex is asked of a record instance, so one is created just for the lookup and is gone
    // at the end of the statement. Only the index comes from it; the member itself is taken from
    // r.
    const auto& m = r.Members()[NewRecord(r)->MemberIndex(member)];
    EXPECT_EQ(RemClassRegistry().ArrayItemName(r, m), item) << cls << "." << member;
  }
  EXPECT_EQ(WSIntegracaoRavex().Record("Viagem").Members().size(), 32u);
  EXPECT_EQ(WSIntegracaoRavex().Record("Entrega").Members().size(), 21u);
  EXPECT_EQ(WSIntegracaoRavex().Record("NotaFiscal").Members().size(), 37u);
  EXPECT_EQ(WSIntegracaoRavex().Record("Item").Members().size(), 15u);
}

TEST_F(RavexContract, ImportarViagemWritesOnlyWhatWasSet) {
  // Without an identifier, so the expected text starts at EstimativaInicio.
  auto v = Viagem("");
  v->SetString("Observacoes", "");  // set empty: present and empty
  v->SetDecimal("Peso", std::make_unique<TXSDecimal>("1250.5"));
  v->SetArray("Entregas", {});      // zero entries: an empty list element
  // Arguments are matched to the operation's parameters by position: login, password, trip. The
  // element names in the result come from the declaration, as the values carry none.
  std::vector<TSoapValue> args;
  args.push_back(TSoapValue::String("velmorra"));
  args.push_back(TSoapValue::String("s"));
  args.push_back(TSoapValue::Record(std::move(v)));
  // The full comparison also fixes the order of the elements, which does not follow the order of
  // setting: QtdCaixas is set before Peso here but is written after it.
  const std::string body = Body(BuildSoapRequest(SiviraFullWebServiceSoapDecl(), "ImportarViagem", args));
  // Unset optional members absent; unset nillable objects nil; required members always.
  EXPECT_EQ(body,
            "<ns1:ImportarViagem><ns1:Login>velmorra</ns1:Login><ns1:Senha>s</ns1:Senha><ns1:Viagem>"
            "<ns1:EstimativaInicio>2026-12-17T08:30:00Z</ns1:EstimativaInicio>"
            "<ns1:EstimativaFim>2026-12-18T17:00:00Z</ns1:EstimativaFim><ns1:IdCliente>0</ns1:IdCliente>"
            "<ns1:IdEmbarcador>0</ns1:IdEmbarcador><ns1:IdUnidade>0</ns1:IdUnidade><ns1:IdCooperativa>0</ns1:IdCooperativa>"
            "<ns1:IdTransportadora>0</ns1:IdTransportadora><ns1:TemperaturaMinima>0</ns1:TemperaturaMinima>"
            "<ns1:TemperaturaMaxima>0</ns1:TemperaturaMaxima><ns1:Observacoes/><ns1:Peso>1250.5</ns1:Peso>"
            "<ns1:Valor xsi:nil=\"true\"/><ns1:Cubagem xsi:nil=\"true\"/><ns1:ViagemPrioritaria>0</ns1:ViagemPrioritaria>"
            "<ns1:Entregas/><ns1:QtdCaixas>12</ns1:QtdCaixas><ns1:PossuiOrdemEspecial>false</ns1:PossuiOrdemEspecial>"
            "<ns1:InicioCarregamento xsi:nil=\"true\"/><ns1:FimCarregamento xsi:nil=\"true\"/>"
            "<ns1:InicioPreFrio xsi:nil=\"true\"/></ns1:Viagem></ns1:ImportarViagem>");

  // A delivery with one invoice and one item: the lists name their entries by type.
  auto trip = Viagem("R1");
  auto entrega = WSIntegracaoRavex().New("Entrega");
  entrega->SetInt("Sequencia", 1);
  entrega->SetDateTime("EstimativaInicio", Utc(17, 9, 0));
  entrega->SetDateTime("EstimativaFim", Utc(17, 10, 0));
  entrega->SetInt("QtdCaixas", 3);
  auto nota = WSIntegracaoRavex().New("NotaFiscal");
  nota->SetString("Numero", "1520");
  auto item = WSIntegracaoRavex().New("Item");
  item->SetString("Codigo", "P-9");
  item->SetDecimal("Quantidade", std::make_unique<TXSDecimal>("2.5"));
  // The lists are filled from the inside out. Each record is moved into its list and can't be
  // changed through its variable afterwards, so the item must be complete before the invoice takes
  // it, and the invoice before the delivery does.
  std::vector<TSoapValue> itens, notas, entregas;
  itens.push_back(TSoapValue::Record(std::move(item)));
  nota->SetArray("Itens", std::move(itens));
  notas.push_back(TSoapValue::Record(std::move(nota)));
  entrega->SetArray("NotasFiscais", std::move(notas));
  entregas.push_back(TSoapValue::Record(std::move(entrega)));
  trip->SetArray("Entregas", std::move(entregas));
  std::vector<TSoapValue> args2;
  args2.push_back(TSoapValue::String("u"));
  args2.push_back(TSoapValue::String("s"));
  args2.push_back(TSoapValue::Record(std::move(trip)));
  const std::string b2 = Body(BuildSoapRequest(SiviraFullWebServiceSoapDecl(), "ImportarViagem", args2));
  EXPECT_NE(b2.find("<ns1:Identificador>R1</ns1:Identificador>"), std::string::npos);
  EXPECT_NE(b2.find("<ns1:Entregas><ns1:Entrega><ns1:Sequencia>1</ns1:Sequencia>"), std::string::npos) << b2;
  // Sequencia was not set on the invoice or on the item, yet both write it as 0, because it is a
  // required member.
  EXPECT_NE(b2.find("<ns1:NotasFiscais><ns1:NotaFiscal><ns1:Sequencia>0</ns1:Sequencia><ns1:Numero>1520</ns1:Numero>"),
            std::string::npos) << b2;
  EXPECT_NE(b2.find("<ns1:Itens><ns1:Item><ns1:Sequencia>0</ns1:Sequencia><ns1:Codigo>P-9</ns1:Codigo>"
                    "<ns1:Quantidade>2.5</ns1:Quantidade><ns1:ValidoAte xsi:nil=\"true\"/>"),
            std::string::npos) << b2;
}

TEST_F(RavexContract, SendAndCancelATripAgainstTheService) {
  vs::fakes::RavexSoapFake fake;
  fake.Start();
  // With false the second argument is the service address itself; with true, as at the end of this
  // test, it is the address of the WSDL.
  auto port = GetSiviraFullWebServiceSoap(false, fake.Url());

  // The fake answers this first trip with Id 5001, and the cancel calls below pass that number
  // back.
  auto r = port->ImportarViagem("velmorra", "segredo-ravex", Viagem("ROM-88"));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetInt("Id"), 5001);
  EXPECT_EQ(r->GetString("Mensagem"), "Viagem importada com sucesso.");
  EXPECT_EQ(r->GetString("Identificador"), "ROM-88");

  r = port->CancelarViagem("velmorra", "segredo-ravex", 5001, "ROM-88", "12345678000199", "Carga desfeita");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetInt("Id"), 5001);
  // Looks at the state kept by the fake, not just at its reply.
  EXPECT_EQ(fake.Status(5001), "Cancelada");
  // Cancelling again, or with a wrong login: refused in the reply, Id 0.
  r = port->CancelarViagem("velmorra", "segredo-ravex", 5001, "ROM-88", "", "");
  EXPECT_EQ(r->GetInt("Id"), 0);
  EXPECT_EQ(r->GetString("Mensagem"), "Viagem já cancelada.");
  r = port->ImportarViagem("velmorra", "errada", Viagem("ROM-89"));
  EXPECT_EQ(r->GetInt("Id"), 0);

  // Refused calls are recorded too: two imports and two cancels make four. The copy is taken
  // before the fault below, whose call is therefore not counted.
  const auto chamadas = fake.Chamadas();
  ASSERT_EQ(chamadas.size(), 4u);
  // The double quotes are part of the header value that the fake received.
  EXPECT_EQ(chamadas[0].soapAction, "\"" + kNs + "/ImportarViagem\"");
  EXPECT_EQ(chamadas[1].soapAction, "\"" + kNs + "/CancelarViagem\"");
  EXPECT_NE(chamadas[1].corpo.find("<ns1:IdViagem>5001</ns1:IdViagem>"), std::string::npos);

  // From here the fake answers with a SOAP fault. That reaches the caller as an exception, while a
  // refusal comes back as an ordinary reply with Id 0.
  fake.Falha("Serviço fora do ar");
  EXPECT_THROW(port->ImportarViagem("velmorra", "segredo-ravex", Viagem("X")), ESOAPFault);
  fake.Stop();

  // The address is a setting: none built in.
  EXPECT_THROW(GetSiviraFullWebServiceSoap(false, ""), ESOAPError);
  // Built from a WSDL address, the port ends up with the plain endpoint, without "?WSDL". The fake
  // is already stopped, so creating the port needs no running service.
  auto wsdl = GetSiviraFullWebServiceSoap(true, fake.Url() + "?WSDL");
  EXPECT_EQ(wsdl->RIO().URL, fake.Url());
}
