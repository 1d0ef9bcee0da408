// The Apisul SMP risk-management contract (port type ISMP, declared twice): what it registers,
// the requests it writes, and the exchanges of the trip-monitoring form's three operations
// against the fake service.
#include <gtest/gtest.h>

#include <set>

#include "platform/net/NetErrors.h"
#include "platform/net/SoapEnvelope.h"
#include "src/integrations/ApisulLog.h"
#include "src/integrations/ApisulLogProd.h"
#include "src/integrations/IntegrationContracts.h"
#include "tests/support/fakes/ApisulSmpFake.h"

using namespace vs::soap;
using namespace vs::integrations;

namespace {

const std::string kDc = "http://schemas.datacontract.org/2004/07/";
const std::string kModel = kDc + "ApisulLog.Integracao.Modelo";
const std::string kCall = kDc + "ApisulLog.Integracao.Modelo.Chamada";
const std::string kReply = kDc + "ApisulLog.Integracao.Modelo.Retorno";
const std::string kCommon = kDc + "ApisulLog.Modelo.Retorno";
const std::string kPreSmp = kDc + "ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP";
const std::string kBusiness = kDc + "ApisulLog.Negocio.Integracao.Modelo.Retorno";

const std::string kEnvelopeHead =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:ns1=\"http://tempuri.org/\"";

class ApisulSmp : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterIntegrationContracts(); }
};

std::string Attr(const std::string& ns, const std::string& item = {}) {
  std::string s = "[Namespace=\"" + ns + "\"";
  if (!item.empty()) s += ", ArrayItemName=\"" + item + "\"";
  return s + "]";
}

}  // namespace

TEST_F(ApisulSmp, BothDeclarationsRegisterTheSameInterfaceOnce) {
  for (const TInterfaceDecl* decl : {&ISMPProd(), &ISMP2()}) {
    const auto* e = InvRegistry().FindInterface(*decl);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Namespace, "http://tempuri.org/");
    EXPECT_EQ(e->WSDLEncoding, "utf-8");
    EXPECT_EQ(e->InvokeOptions, static_cast<uint32_t>(ioDocument));
    EXPECT_EQ(InvRegistry().GetActionURIOfMethod(*decl, "InsereSMP"), "http://tempuri.org/ISMP/InsereSMP");
    ASSERT_EQ(e->Methods.size(), 12u);
    size_t params = 0;
    for (const auto& m : e->Methods) {
      EXPECT_EQ(m.ReturnAttrText, "[ReturnName=\"" + m.InternalName + "Result\"]");
      EXPECT_EQ(m.Options, 5u) << m.InternalName;  // optional and nillable
      params += m.Params.size();
    }
    EXPECT_EQ(params, 23u);  // 11 data-contract parameters and 12 replies; token and idSMP none
  }
  EXPECT_EQ(InvRegistry().FindInterface(ISMPProd())->Module, "ApisulLogProd");
  EXPECT_EQ(InvRegistry().FindInterface(ISMP2())->Module, "ApisulLog");

  // A second load's registration adds nothing.
  RegisterIntegrationContracts();
  EXPECT_EQ(RemClassRegistry().Entries("ApisulLogProd").size(), 107u);
  UnregisterIntegrationContracts();
}

TEST_F(ApisulSmp, ParameterAndReplyEntriesNameTheirNamespaces) {
  struct TCase {
    const char* op;
    std::vector<std::pair<std::string, std::string>> entries;  // name, attribute text
  };
  const TCase cases[] = {
      {"InsereSMP", {{"smp", Attr(kModel)}, {"InsereSMPResult", Attr(kReply)}}},
      {"BuscaListaSMP", {{"BuscaListaSMPResult", Attr(kReply)}}},
      {"CancelaSMP", {{"cancelaSMPModeloIntegracao", Attr(kCall)}, {"CancelaSMPResult", Attr(kReply)}}},
      {"InserePontoSMP",
       {{"listPontoSMP", Attr(kModel, "SMPPontoModeloIntegracao")}, {"InserePontoSMPResult", Attr(kReply)}}},
      {"ReprogramaSMP", {{"reprogramacaoModeloIntegracao", Attr(kModel)}, {"ReprogramaSMPResult", Attr(kReply)}}},
      {"InserePreSMP", {{"preSMP", Attr(kPreSmp)}, {"InserePreSMPResult", Attr(kBusiness)}}},
  };
  for (const auto& c : cases) {
    const auto* m = InvRegistry().FindMethodEntry(ISMPProd(), c.op);
    ASSERT_NE(m, nullptr) << c.op;
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& p : m->Params) {
      got.emplace_back(p.InternalName, p.AttrText);
      EXPECT_EQ(p.Options, 4u) << c.op << " " << p.InternalName;
    }
    EXPECT_EQ(got, c.entries) << c.op;
  }
}

TEST_F(ApisulSmp, TypesLiveInTheirNamespacesUnderTheirContractNames) {
  const auto entries = RemClassRegistry().Entries("ApisulLogProd");
  int classes = 0, lists = 0;
  std::set<std::pair<std::string, std::string>> pairs;
  for (const auto* e : entries) {
    (e->IsClass ? classes : lists)++;
    pairs.emplace(e->URI, e->XMLName());
  }
  EXPECT_EQ(classes, 88);
  EXPECT_EQ(lists, 19);
  EXPECT_EQ(pairs.size(), 63u);  // 44 contracts, each carried by two classes, and 19 arrays
  EXPECT_EQ(RemClassRegistry().Entries("ApisulLog").size(), 107u);

  struct TCase {
    const char* cls;
    const std::string& ns;
    const char* xml;
  };
  const TCase cases[] = {
      {"SMPModeloIntegracao2", kModel, "SMPModeloIntegracao"},
      {"SMPModeloIntegracao", kModel, "SMPModeloIntegracao"},
      {"ArrayOfCoordenada", kModel, "ArrayOfCoordenada"},
      {"CancelaSMPModeloIntegracao2", kCall, "CancelaSMPModeloIntegracao"},
      {"RetornoInsereSMP2", kReply, "RetornoInsereSMP"},
      {"ArrayOfRetornoMensagem", kCommon, "ArrayOfRetornoMensagem"},
      {"FiltroBuscaSMPPlanoViagem2", kDc + "ApisulLog.Modelo.Filtro.SMPPlanoViagem", "FiltroBuscaSMPPlanoViagem"},
      {"ArrayOfPreSMPPontoModeloIntegracao", kPreSmp, "ArrayOfPreSMPPontoModeloIntegracao"},
      {"RetornoInserePreSMP", kBusiness, "RetornoInserePreSMP"},
  };
  for (const auto& c : cases) {
    const TTypeInfo* t = ApisulLogProd().FindType(c.cls);
    ASSERT_NE(t, nullptr) << c.cls;
    std::string uri, xml;
    ASSERT_TRUE(RemClassRegistry().InfoToURI(*t, uri, xml)) << c.cls;
    EXPECT_EQ(uri, c.ns) << c.cls;
    EXPECT_EQ(xml, c.xml) << c.cls;
  }
}

TEST_F(ApisulSmp, ArrayMembersNameTheirItems) {
  struct TCase {
    const char* cls;
    const char* member;
    const char* item;
  };
  const TCase cases[] = {
      {"RetornoModelo2", "MensagensErro", "RetornoMensagem"},
      {"RetornoMensagemModelo2", "MensagensAviso", "RetornoMensagem"},
      {"RetornoInsereSMP2", "MensagensSucesso", "RetornoMensagem"},
      {"PreSMPPontoModeloIntegracao2", "Coordenadas", "Coordenada"},
      {"SMPPontoDocumentoSMPModeloIntegracao2", "ListDocumentoSMP", "SMPPontoDocumentoSMPModeloIntegracao"},
      {"PreSMPCarregamentoModeloIntegracao2", "Pontos", "SMPPontoModeloIntegracao"},
      {"BuscaSMPPlanoViagemModeloIntegracao2", "BuscaSMPPlanoViagem", "FiltroBuscaSMPPlanoViagem"},
      {"ReprogramaSMPModeloIntegracao2", "Pontos", "SMPPontoReprogramacaoModeloIntegracao"},
  };
  for (const auto& c : cases) {
    const auto& r = ApisulLogProd().Record(c.cls);
    const auto& m = r.Members()[NewRecord(r)->MemberIndex(c.member)];
    EXPECT_EQ(RemClassRegistry().ArrayItemName(r, m), c.item) << c.cls << "." << c.member;
  }
  // The contract's own members: 246 over 44 contracts, 170 of them nillable, all optional.
  int own = 0, nillable = 0;
  for (const auto* e : RemClassRegistry().Entries("ApisulLogProd")) {
    if (!e->IsClass || static_cast<const TRecordType*>(e->Info)->Base) continue;
    for (const auto& m : static_cast<const TRecordType*>(e->Info)->Members()) {
      EXPECT_TRUE(m.Flags & 1u) << e->Name << "." << m.Name;
      ++own;
      nillable += (m.Flags & 4u) != 0;
    }
  }
  // With the base contracts' members repeated in each derived record.
  EXPECT_EQ(own, 305);
  EXPECT_EQ(nillable, 214);
}

TEST_F(ApisulSmp, RequestsCarryOnlyWhatWasSet) {
  auto smp = ApisulLogProd().New("SMPModeloIntegracao2");
  smp->SetInt("AnoSMP", 2026);
  smp->SetString("CNPJTransportadora", "12345678000199");
  smp->SetString("Observacao", "Carga <refrigerada> & lacrada");
  std::vector<TSoapValue> pontos;
  auto ponto = ApisulLogProd().New("SMPPontoModeloIntegracao2");
  ponto->SetString("Cidade", "Goiânia");
  pontos.push_back(TSoapValue::Record(std::move(ponto)));
  smp->SetArray("Pontos", std::move(pontos));
  std::vector<TSoapValue> args;
  args.push_back(TSoapValue::Int32(77));
  args.push_back(TSoapValue::Record(std::move(smp)));
  // Unset members stay out; the token is in the service namespace, the record in the model's.
  EXPECT_EQ(BuildSoapRequest(ISMPProd(), "InsereSMP", args),
            kEnvelopeHead + " xmlns:ns2=\"" + kModel +
                "\"><soap:Body><ns1:InsereSMP><ns1:token>77</ns1:token><ns1:smp><ns2:AnoSMP>2026</ns2:AnoSMP>"
                "<ns2:CNPJTransportadora>12345678000199</ns2:CNPJTransportadora><ns2:Observacao>Carga &lt;refrigerada&gt; "
                "&amp; lacrada</ns2:Observacao><ns2:Pontos><ns2:SMPPontoModeloIntegracao><ns2:Cidade>Goiânia</ns2:Cidade>"
                "</ns2:SMPPontoModeloIntegracao></ns2:Pontos></ns1:smp></ns1:InsereSMP></soap:Body></soap:Envelope>");

  // BuscaListaSMP sends the token alone.
  std::vector<TSoapValue> tokenOnly;
  tokenOnly.push_back(TSoapValue::Int32(5));
  const std::string lista = BuildSoapRequest(ISMPProd(), "BuscaListaSMP", tokenOnly);
  EXPECT_EQ(lista, kEnvelopeHead +
                       "><soap:Body><ns1:BuscaListaSMP><ns1:token>5</ns1:token></ns1:BuscaListaSMP></soap:Body></soap:Envelope>");
}

TEST_F(ApisulSmp, InsertSearchAndCancelAgainstTheService) {
  vs::fakes::ApisulSmpFake fake;
  fake.Start();
  auto proxy = GetISMP(false, fake.Url());

  auto smp = ApisulLogProd().New("SMPModeloIntegracao2");
  smp->SetString("CNPJTransportadora", "12345678000199");
  auto inserida = proxy->InsereSMP(4711, std::move(smp));
  ASSERT_NE(inserida, nullptr);
  EXPECT_TRUE(inserida->GetBool("TransacaoOk"));
  const int numero = inserida->GetInt("NumeroSMP");
  EXPECT_EQ(numero, 1001);
  EXPECT_EQ(inserida->GetInt("AnoSMP"), 2026);
  EXPECT_EQ(inserida->GetInt64("IdSMP"), 901001);
  ASSERT_EQ(inserida->GetArray("MensagensSucesso").size(), 1u);
  EXPECT_EQ(inserida->GetArray("MensagensSucesso")[0].AsRecord()->GetString("Mensagem"), "SMP inserida.");
  EXPECT_TRUE(inserida->GetArray("MensagensErro").empty());

  auto busca = ApisulLogProd().New("BuscaSMPModeloIntegracao2");
  busca->SetInt("AnoSMP", 2026);
  busca->SetInt("NumeroSMP", numero);
  auto achada = proxy->BuscaSMP(4711, std::move(busca));
  ASSERT_NE(achada, nullptr);
  ASSERT_NE(achada->GetRecord("SMP"), nullptr);
  EXPECT_EQ(achada->GetRecord("SMP")->GetString("Status"), "Aberta");

  for (bool primeira : {true, false}) {
    auto cancela = ApisulLogProd().New("CancelaSMPModeloIntegracao2");
    cancela->SetInt("AnoSMP", 2026);
    cancela->SetInt("NumeroSMP", numero);
    auto r = proxy->CancelaSMP(4711, std::move(cancela));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetBool("SMPCancelada"), primeira);
    EXPECT_EQ(r->GetBool("TransacaoOk"), primeira);
  }
  EXPECT_EQ(fake.Status(numero), "Cancelada");

  const auto chamadas = fake.Chamadas();
  ASSERT_EQ(chamadas.size(), 4u);
  EXPECT_EQ(chamadas[0].soapAction, "\"http://tempuri.org/ISMP/InsereSMP\"");
  EXPECT_EQ(chamadas[1].operacao, "BuscaSMP");
  EXPECT_EQ(chamadas[3].soapAction, "\"http://tempuri.org/ISMP/CancelaSMP\"");
  fake.Stop();
}

TEST_F(ApisulSmp, RefusalsFaultsAndAddresses) {
  vs::fakes::ApisulSmpFake fake;
  fake.Start();
  // A refused call is a reply, not a success.
  auto proxy = GetISMP(true, fake.Url() + "?singleWsdl");
  EXPECT_EQ(proxy->RIO().URL, fake.Url());
  auto r = proxy->InsereSMP(1, ApisulLogProd().New("SMPModeloIntegracao2"));
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(r->GetBool("TransacaoOk"));
  ASSERT_EQ(r->GetArray("MensagensErro").size(), 1u);
  EXPECT_EQ(r->GetArray("MensagensErro")[0].AsRecord()->GetString("Mensagem"), "Token inválido.");

  fake.Falha("Serviço indisponível");
  auto cancela = ApisulLogProd().New("CancelaSMPModeloIntegracao2");
  try {
    proxy->CancelaSMP(4711, std::move(cancela));
    ADD_FAILURE() << "a fault must raise";
  } catch (const ESOAPFault& e) {
    EXPECT_NE(std::string(e.what()).find("Serviço indisponível"), std::string::npos);
  }
  fake.Stop();

  // There is no built-in address: the endpoint is a setting.
  EXPECT_THROW(GetISMP(false, ""), ESOAPError);
  EXPECT_THROW(GetISMP(true, "?singleWsdl"), ESOAPError);
}
