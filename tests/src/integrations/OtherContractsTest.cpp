// The registered-only contracts of the integration services: freight payment (WSTransacional),
// traceability (LeitorCarnesWS) and routing (VisiLog_Rotas_PRO_WSSoap).
#include <gtest/gtest.h>

#include "platform/net/SoapEnvelope.h"
#include "src/integrations/IntegracaoRest.h"
#include "src/integrations/IntegrationContracts.h"
#include "src/integrations/U_RoterizacaoVisilogWS.h"
#include "src/integrations/WSIntegracaoSafeTrace.h"
#include "src/integrations/WS_PamCard.h"
#include "tests/src/integrations/FusoHorario.h"

using namespace vs::soap;
using namespace vs::integrations;

namespace {

const std::string kPamCard = "http://webservice.pamcard.jee.pamcary.com.br";

// The registry accessors below read shared registration state, so the contracts are registered
// once, before the first test of the suite, and the tests themselves only look things up.
class OtherContracts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterIntegrationContracts(); }
};

// A null value leaves "value" unset, which is different from an empty string: the request then
// carries no <value> element. Field("viagem.obs", nullptr) therefore becomes
// <fields><key>viagem.obs</key></fields>.
std::unique_ptr<TRemotable> Field(const char* key, const char* value) {
  auto f = WS_PamCard().New("fieldTO");
  f->SetString("key", key);
  if (value) f->SetString("value", value);
  return f;
}

// Takes ownership of the request and passes it as the single argument of "execute", which the
// generated body shows as arg0.
std::string Execute(std::unique_ptr<TRemotable> request) {
  std::vector<TSoapValue> args;
  args.push_back(TSoapValue::Record(std::move(request)));
  return BuildSoapRequest(WSTransacional(), "execute", args);
}

// Keeps only what lies between the Body tags, 11 being the length of "<soap:Body>". When either
// tag is missing the whole text is returned, so a failed comparison prints the complete envelope
// instead of an empty string.
std::string Body(const std::string& xml) {
  const auto b = xml.find("<soap:Body>"), e = xml.find("</soap:Body>");
  return b == std::string::npos || e == std::string::npos ? xml : xml.substr(b + 11, e - b - 11);
}

}  // namespace

TEST_F(OtherContracts, InterfaceEntries) {
  struct TCase {
    const TInterfaceDecl* decl;
    const char* ns;
    const char* encoding;
    const char* action;  // of the first operation
    // Counts the registry's method entries, not the operations declared: the routing service
    // declares three operations and still has 0 entries here.
    size_t methods;      // method entries
  };
  const TCase cases[] = {
      {&WSTransacional(), "http://webservice.pamcard.jee.pamcary.com.br", "", "", 1},
      {&LeitorCarnesWS(), "http://www.safetrace.com.br/", "UTF-8", "", 0},
      {&VisiLog_Rotas_PRO_WSSoap(), "http://tempuri.org/", "utf-8", "http://tempuri.org/getRotas", 0},
  };
  for (const auto& c : cases) {
    const auto* e = InvRegistry().FindInterface(*c.decl);
    // Has to be an ASSERT, because the next lines dereference the entry.
    ASSERT_NE(e, nullptr) << c.decl->Name;
    EXPECT_EQ(e->Namespace, c.ns);
    EXPECT_EQ(e->WSDLEncoding, c.encoding);
    // Compares the complete option value, so an additional flag beside ioDocument fails as well.
    EXPECT_EQ(e->InvokeOptions, static_cast<uint32_t>(ioDocument)) << c.decl->Name;
    EXPECT_EQ(InvRegistry().GetActionURIOfMethod(*c.decl, c.decl->Methods[0].Name), c.action);
    EXPECT_EQ(e->Methods.size(), c.methods) << c.decl->Name;
  }
  EXPECT_TRUE(RemClassRegistry().Entries("WSIntegracaoSafeTrace").empty());
  EXPECT_TRUE(RemClassRegistry().Entries("U_RoterizacaoVisilogWS").empty());
  EXPECT_EQ(VisiLog_Rotas_PRO_WSSoap().Methods.size(), 3u);

  const auto types = RemClassRegistry().Entries("WS_PamCard");
  // The size is asserted before the indexing below, which also fixes the order of the entries:
  // responseTO, requestTO, fieldTO.
  ASSERT_EQ(types.size(), 3u);
  EXPECT_EQ(types[0]->Name, "responseTO");
  EXPECT_EQ(types[1]->Name, "requestTO");
  EXPECT_EQ(types[2]->Name, "fieldTO");
  for (const auto* t : types) EXPECT_EQ(t->URI, kPamCard);
  // This is the name of the element that wraps the answer, as in the <return> of the reply test
  // below.
  EXPECT_EQ(InvRegistry().GetReturnName(WSTransacional(), "execute"), "return");
}

TEST_F(OtherContracts, FreightPaymentRequestIsUnqualifiedWithInlineFields) {
  // Nothing set: the operation element alone, no "fields" at all.
  EXPECT_EQ(Body(Execute(WS_PamCard().New("requestTO"))),
            "<ns1:execute><arg0/></ns1:execute>");

  auto request = WS_PamCard().New("requestTO");
  request->SetString("context", "InsertContrato");
  std::vector<TSoapValue> fields;
  fields.push_back(TSoapValue::Record(Field("viagem.id", "123")));
  fields.push_back(TSoapValue::Record(Field("viagem.obs", nullptr)));
  // The array gets no wrapper element: each record is written as its own <fields>, in the order it
  // was pushed, directly after <context>.
  request->SetArray("fields", std::move(fields));
  EXPECT_EQ(Body(Execute(std::move(request))),
            "<ns1:execute><arg0><context>InsertContrato</context><fields><key>viagem.id</key><value>123</value></fields>"
            "<fields><key>viagem.obs</key></fields></arg0></ns1:execute>");
}

TEST_F(OtherContracts, FreightPaymentReplyReadsTheFieldsOfReturn) {
  // The prefixes S and ns2 differ from the soap and ns1 of the requests, so the reply can only be
  // read if the parser does not depend on fixed prefixes.
  const std::string xml =
      "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body><ns2:executeResponse xmlns:ns2=\"" + kPamCard +
      "\"><return><fields><key>mensagem.codigo</key><value>0</value></fields><fields><key>viagem.id</key><value>98</value>"
      "</fields></return></ns2:executeResponse></S:Body></S:Envelope>";
  const auto reply = ParseSoapResponse(WSTransacional(), "execute", xml);
  // The result is directly the list of fields inside <return>, with no record around it to step
  // through first.
  const auto& items = reply.Result.Items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].AsRecord()->GetString("key"), "viagem.id");
  EXPECT_EQ(items[1].AsRecord()->GetString("value"), "98");
}

TEST_F(OtherContracts, RoutingRequestIsTextInTheServiceNamespace) {
  std::vector<TSoapValue> args;
  // Arguments are matched to element names by position. The empty third one is still written, as
  // <ns1:status/>, unlike an unset record member, which is left out.
  for (const char* v : {"hash", "L1", "", "R9", "2026-12-17"}) args.push_back(TSoapValue::String(v));
  EXPECT_EQ(Body(BuildSoapRequest(VisiLog_Rotas_PRO_WSSoap(), "getRotas", args)),
            "<ns1:getRotas><ns1:SeacAut>hash</ns1:SeacAut><ns1:Lote>L1</ns1:Lote><ns1:status/>"
            "<ns1:codRota>R9</ns1:codRota><ns1:date>2026-12-17</ns1:date></ns1:getRotas>");
}

namespace {

// Local wall-clock times of a plant in America/Sao_Paulo and the UTC instants the services
// exchange: UTC-3, UTC-2 in the summer time of 2018/2019, across a day and a year.
TEST(DatasServicos, LocalTimeAndUtcConvertInTheZoneOfThePlant) {
    // Stays in scope for the whole body, as the expected values hold only in the plant's time
    // zone.
    vs::test::FusoHorario fuso;
    struct Caso {
        TDateTime local;
        const char* utc;
    } casos[] = {
        {EncodeDateTime(2026, 12, 17, 8, 30, 0, 250), "2026-12-17T11:30:00.250Z"},
        {EncodeDateTime(2026, 12, 31, 22, 15, 0, 0), "2027-01-01T01:15:00.000Z"},
        {EncodeDateTime(2018, 12, 1, 10, 0, 0, 0), "2018-12-01T12:00:00.000Z"},
        {EncodeDateTime(2024, 3, 1, 0, 0, 0, 0), "2024-03-01T03:00:00.000Z"},
    };
    // Each row is checked in both directions. 22:15 on 31 December plus three hours gives 01:15 on
    // 1 January, while 10:00 in December 2018 gains only two, so a fixed offset would fail. Dates
    // are compared as text down to the millisecond.
    for (const Caso& c : casos) {
        EXPECT_EQ(vs::integrations::DataHoraISO8601Utc(c.local), c.utc) << c.utc;
        EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn:ss.zzz", vs::integrations::ISO8601ParaLocal(c.utc)),
                  FormatDateTime("dd/mm/yyyy hh:nn:ss.zzz", c.local))
            << c.utc;
    }
    // an offset of its own is converted from it; a value without zone is local already
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", vs::integrations::ISO8601ParaLocal("2026-12-17T11:30:00-05:00")),
              "17/12/2026 13:30");
    // With no zone suffix the clock time comes back unchanged, whereas the -05:00 value above goes
    // through 16:30 UTC to reach 13:30.
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", vs::integrations::ISO8601ParaLocal("2026-12-17T11:30:00")), "17/12/2026 11:30");
}

}  // namespace
