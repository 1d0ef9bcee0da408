// The SOAP run time: XML values, attribute texts, the registries' rules and the remote
// interface's errors, with hand-made types (the contract tables have tests of their own).
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "platform/net/SoapClient.h"

using namespace vs::soap;

// Exercises the SOAP run time at three levels: conversions between text and XML Schema values, the
// registries filled by hand, and calls sent through THTTPRIO to an HTTP server inside the test
// process. The value and registry tests work on local objects. The EchoService tests register one
// interface in the shared InvRegistry() for the whole suite and start a new server for each test.
// The text passed to Call() picks the server's answer: a result, a fault, a plain HTTP error, an
// unreadable body or a late reply.
TEST(SoapValues, DateTimesTravelAsXmlSchemaText) {
  struct TCase {
    const char* in;
    const char* out;
  };
  // A date alone gains midnight, and a fraction is written with three digits (.5 becomes .500).
  // The zone is kept as given: Z stays Z, and a text without a zone gets none.
  const TCase ok[] = {
      {"2024-02-29T23:59:58.5-03:00", "2024-02-29T23:59:58.500-03:00"},
      {"2024-01-01", "2024-01-01T00:00:00"},
      {"2024-01-01T10:00:00Z", "2024-01-01T10:00:00Z"},
      {"1999-12-31T08:07:06.123+05:30", "1999-12-31T08:07:06.123+05:30"},
  };
  for (const auto& c : ok) EXPECT_EQ(TXSDateTime::FromXSString(c.in).NativeToXS(), c.out) << c.in;
  // The whole text has to fit: 2023 has no 29 February, seconds are required once a time is given,
  // and even one trailing space is refused.
  for (const char* bad : {"2023-02-29T00:00:00", "2024-13-01", "abc", "2024-01-01T10:00",
                          "2024-01-01T10:00:00+25:00", "2024-01-01T10:00:00 ", ""})
    EXPECT_THROW(TXSDateTime::FromXSString(bad), ESOAPError) << bad;

  // Day 0 is 30 December 1899, and the fraction is the part of the day: 12 h gives .5, and .75
  // gives 18 h.
  EXPECT_DOUBLE_EQ(TXSDateTime(1899, 12, 30).AsDateTime(), 0.0);
  EXPECT_DOUBLE_EQ(TXSDateTime(2024, 1, 1, 12).AsDateTime(), 45292.5);
  EXPECT_EQ(TXSDateTime::FromDateTime(45292.75), TXSDateTime(2024, 1, 1, 18));
  // Before day 0 the day number is negative, and 6 h is a quarter of a day. Both conversions must
  // agree on which way that fraction counts, or 6:00 would come back as 18:00.
  EXPECT_EQ(TXSDateTime::FromDateTime(TXSDateTime(1850, 6, 1, 6).AsDateTime()),
            TXSDateTime(1850, 6, 1, 6));
}

TEST(SoapValues, DecimalsStayExact) {
  struct TCase {
    const char* in;
    const char* out;
  };
  // The text is brought to one form: no plus sign, no needless zeros, no minus on zero, and a 0
  // before a bare point. The last row has far more digits than a double can hold, so the value
  // cannot pass through one.
  const TCase ok[] = {{"001.500", "1.5"},   {"-0.0", "0"}, {"+12", "12"},
                      {".5", "0.5"},        {"-7.", "-7"},
                      {"12345678901234567890.000000000000000001", "12345678901234567890.000000000000000001"}};
  for (const auto& c : ok) EXPECT_EQ(TXSDecimal(c.in).DecimalString(), c.out) << c.in;
  for (const char* bad : {"1e3", "", "1.2.3", "abc", "-", "1,5"})
    EXPECT_THROW(TXSDecimal{bad}, ESOAPError) << bad;
  // Two decimals would give 2.50; the trailing zero goes here too.
  EXPECT_EQ(TXSDecimal::FromDouble(2.5, 2).DecimalString(), "2.5");
}

TEST(SoapRegistry, AttributeTexts) {
  const auto a = ParseAttributeText(R"([Namespace="urn:x", ArrayItemName="int"])");
  // An assertion that ends the test, since a[0] would be out of range on an empty list.
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0], (std::pair<std::string, std::string>("Namespace", "urn:x")));
  EXPECT_EQ(FindAttribute(R"([ReturnName="OpResult"])", "ReturnName"), "OpResult");
  // The pairs keep the order they were written in, so the text survives the round trip.
  EXPECT_EQ(MakeAttributeText(a), R"([Namespace="urn:x", ArrayItemName="int"])");
  // Malformed text gives an empty list and no exception, so a caller cannot tell it from a text
  // without attributes.
  for (const char* bad : {"", "Namespace=\"x\"", "[Namespace=x]", "[Namespace=\"x\"", "[=\"x\"]"})
    EXPECT_TRUE(ParseAttributeText(bad).empty()) << bad;
}

TEST(SoapRegistry, KeepsTheFirstEntryAndIgnoresWhatComesTooEarly) {
  TRemotableTypeRegistry reg;
  TRecordType a, b, later;
  a.Kind = b.Kind = later.Kind = TTypeKind::Record;
  a.ValueKind = b.ValueKind = later.ValueKind = TSoapKind::Record;
  a.Name = "Item2";
  b.Name = "Item3";
  a.Module = b.Module = later.Module = "M";
  reg.RegisterExternalPropName(later, "Lista", "[ArrayItemName=\"x\"]");  // not registered: ignored
  reg.RegisterXSClass(a, "urn:a", "Item2", "Item");
  reg.RegisterXSClass(a, "urn:a", "Item2", "Item");  // the same again: nothing changes
  reg.RegisterXSClass(b, "urn:a", "Item3", "Item");  // the same pair, another class
  reg.RegisterXSClass(a, "urn:b", "Item2b", "Outro");  // a second name for a
  // Four class registrations leave three entries: a and b under the same urn:a|Item, and a again
  // under urn:b|Outro. The name looked up is the last argument, Item, not Item2.
  EXPECT_EQ(reg.Entries("M").size(), 3u);
  // Two classes share this pair and the first one registered wins. The result is the address of
  // the registered descriptor itself, not of a copy.
  EXPECT_EQ(reg.URIToInfo("urn:a", "Item"), &a);
  std::string uri, name;
  ASSERT_TRUE(reg.InfoToURI(b, uri, name));
  EXPECT_EQ(uri + "|" + name, "urn:a|Item");
  ASSERT_TRUE(reg.InfoToURI(a, uri, name));
  EXPECT_EQ(uri + "|" + name, "urn:a|Item");  // a's first entry
  EXPECT_FALSE(reg.InfoToURI(later, uri, name));
  // Built-in types are found without having been registered here.
  EXPECT_EQ(reg.URIToInfo(kXsdNamespace, "int"), &BuiltinType(TSoapKind::Int32));
  EXPECT_EQ(reg.URIToInfo("urn:a", "Nada"), nullptr);

  TInvokableClassRegistry inv;
  TInterfaceDecl intf{"IServico", "{00000000-0000-0000-0000-000000000001}", "M", {}};
  inv.RegisterMethodInfo(intf, "Op", "", "[ReturnName=\"OpResult\"]", 5);  // not registered yet
  EXPECT_EQ(inv.FindInterface(intf), nullptr);
  inv.RegisterInterface(intf, "urn:servico", "utf-8");
  inv.RegisterInterface(intf, "urn:outro", "iso-8859-1");  // left as it was
  inv.RegisterDefaultSOAPAction(intf, "urn:servico#%operationName%");
  // The first call creates the method and its parameter, the second finds both again because names
  // are compared without case. Their options are joined, 4 and 1 giving 5, and the attribute text
  // comes from the second call.
  inv.RegisterParamInfo(intf, "op", "Valor", "", "", 4);
  inv.RegisterParamInfo(intf, "OP", "valor", "", "[Namespace=\"urn:t\"]", 1);
  const auto* e = inv.FindInterface("iservico");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Namespace, "urn:servico");
  EXPECT_EQ(e->WSDLEncoding, "utf-8");
  ASSERT_EQ(e->Methods.size(), 1u);
  ASSERT_EQ(e->Methods[0].Params.size(), 1u);
  EXPECT_EQ(e->Methods[0].Params[0].Options, 5u);
  EXPECT_EQ(e->Methods[0].Params[0].AttrText, "[Namespace=\"urn:t\"]");
  // The placeholder takes the spelling asked for, Op, although the method was registered as op.
  EXPECT_EQ(inv.GetActionURIOfMethod(intf, "Op"), "urn:servico#Op");
  // An unknown parameter is answered with empty information, not with an exception.
  EXPECT_EQ(inv.GetParamInfo(intf, "Op", "Outro").Options, 0u);
}

// ---------------------------------------------------------------- the remote interface

namespace {

class EchoService : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    intf_ = new TInterfaceDecl{"IEco", "{00000000-0000-0000-0000-0000000000EC}", "Eco", {}};
    TMethodDecl m;
    m.Name = "Ecoar";
    m.Params.push_back({"texto", &BuiltinType(TSoapKind::String), TParamDirection::In});
    m.Result = &BuiltinType(TSoapKind::String);
    intf_->Methods.push_back(m);
    InvRegistry().RegisterInterface(*intf_, "urn:eco", "utf-8");
    InvRegistry().RegisterDefaultSOAPAction(*intf_, "urn:eco/%operationName%");
    InvRegistry().RegisterInvokeOptions(*intf_, ioDocument);
  }

  void SetUp() override {
    server_.Post("/eco", [](const httplib::Request& rq, httplib::Response& rs) {
      const std::string body = rq.body;
      // The markers include the angle brackets around the text, so >falha< does not match a
      // request that carries falha200.
      const auto has = [&](const char* s) { return body.find(s) != std::string::npos; };
      const std::string env = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>";
      const std::string end = "</soap:Body></soap:Envelope>";
      if (has(">falha<")) {
        rs.status = 500;
        rs.set_content(env + "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Serviço "
                             "indisponível: tente mais tarde</faultstring><detail><codigo>17</codigo>"
                             "</detail></soap:Fault>" + end, "text/xml");
      } else if (has(">falha200<")) {
        rs.set_content(env + "<soap:Fault><faultcode>soap:Client</faultcode><faultstring>Recusado"
                             "</faultstring></soap:Fault>" + end, "text/xml");
      } else if (has(">http<")) {
        rs.status = 503;
        rs.set_content("Service Unavailable", "text/plain");
      } else if (has(">lixo<")) {
        rs.set_content("<html>nada</html>", "text/html");
      } else if (has(">lento<")) {
        // Longer than the 300 ms the time-out test allows, yet shorter than the default 5000 ms of
        // Call().
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        rs.set_content(env + end, "text/xml");
      } else {
        // Sends back the SOAPAction header instead of the text received, so the caller can check
        // which action went out.
        rs.set_content(env + "<EcoarResponse xmlns=\"urn:eco\"><EcoarResult>" + rq.get_header_value("SOAPAction") +
                           "</EcoarResult></EcoarResponse>" + end, "text/xml");
      }
    });
    // Binding before the thread starts means port_ is known and the socket exists when listening
    // begins. SetUp then waits until the server runs, so no test calls too early.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }

  void TearDown() override {
    // Stopping first lets listen_after_bind() return; joining first would wait for ever.
    server_.stop();
    thread_.join();
  }

  TSoapReply Call(const std::string& text, int timeoutMs = 5000) {
    THTTPRIO rio(*intf_, "http://127.0.0.1:" + std::to_string(port_) + "/eco");
    rio.TimeoutMs = timeoutMs;
    std::vector<TSoapValue> args;
    args.push_back(TSoapValue::String(text));
    return rio.Invoke("Ecoar", args);
  }

  static TInterfaceDecl* intf_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

TInterfaceDecl* EchoService::intf_ = nullptr;

}  // namespace

TEST_F(EchoService, ReturnsTheResult) {
  // The quotes belong to the header value, as SOAP 1.1 sends it; %operationName% has become Ecoar.
  EXPECT_EQ(Call("olá").Result.AsString(), "\"urn:eco/Ecoar\"");
}

TEST_F(EchoService, RaisesFaultsWithTheirText) {
  // One fault comes with status 500, the other with 200: the Fault element decides the exception,
  // not the status.
  for (const char* text : {"falha", "falha200"}) {
    try {
      Call(text);
      ADD_FAILURE() << "no fault for " << text;
    } catch (const ESOAPFault& f) {
      if (std::string(text) == "falha") {
        EXPECT_EQ(f.Message, "Serviço indisponível: tente mais tarde");
        EXPECT_EQ(f.FaultCode(), "soap:Server");
        // The detail is the XML inside the element, without the detail tags themselves.
        EXPECT_EQ(f.Detail(), "<codigo>17</codigo>");
        EXPECT_EQ(f.HttpStatus(), 500);
      } else {
        EXPECT_EQ(f.FaultString(), "Recusado");
        EXPECT_EQ(f.HttpStatus(), 200);
      }
    }
  }
}

TEST_F(EchoService, RaisesHttpErrorsUnreadableRepliesAndTimeOuts) {
  try {
    Call("http");
    ADD_FAILURE() << "no error";
  } catch (const ESOAPHTTPException& e) {
    EXPECT_EQ(e.StatusCode(), 503);
    EXPECT_EQ(e.Body(), "Service Unavailable");
  }
  // This reply has status 200 and is well-formed, but it is no SOAP envelope.
  EXPECT_THROW(Call("lixo"), ESOAPError);
  EXPECT_THROW(Call("lento", 300), vs::net::ENetTimeout);
  THTTPRIO noUrl(*intf_);
  EXPECT_THROW(noUrl.Invoke("Ecoar", {}), ESOAPError);
}
