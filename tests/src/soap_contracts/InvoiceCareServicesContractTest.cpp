// The invoice-data contract InvoiceCareServicesSoap: a document-style port type whose SOAP
// actions have no port-type segment and whose two results are named text types.
#include <gtest/gtest.h>

#include "platform/net/SoapEnvelope.h"
#include "src/soap_contracts/InvoiceCareServices1.h"
#include "src/soap_contracts/SoapContracts.h"
#include "tests/src/soap_contracts/ContractTestSupport.h"

using namespace vs::soap;

namespace {

using contract_test::kTns;

using InvoiceCareContract = contract_test::TContractTest<InvoiceCareServices1>;

}  // namespace

// The registry entry carries no method entries, while the contract's own description holds both
// operations, so the parameters are checked on InvoiceCareServicesSoap() and not on the entry.
TEST_F(InvoiceCareContract, RegistersTheBindingAndTwoTextTypes) {
  const auto* e = InvRegistry().FindInterface("InvoiceCareServicesSoap");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Guid, "{FD8528D2-28B5-6B58-DB7B-2B480F856475}");
  EXPECT_EQ(e->Module, "InvoiceCareServices1");
  EXPECT_EQ(e->Namespace, kTns);
  EXPECT_EQ(e->InvokeOptions, static_cast<uint32_t>(ioDocument));
  EXPECT_TRUE(e->Methods.empty());
  // The action is the namespace followed directly by the operation name, and it resolves although
  // the entry lists no methods.
  EXPECT_EQ(InvRegistry().GetActionURIOfMethod(InvoiceCareServicesSoap(), "ObterListagemNFe"),
            "http://tempuri.org/ObterListagemNFe");
  // Asserted because the next lines index the second operation. Its four parameters, with the
  // integer in third place, match the arguments the request test passes.
  ASSERT_EQ(InvoiceCareServicesSoap().Methods.size(), 2u);
  EXPECT_EQ(InvoiceCareServicesSoap().Methods[1].Params.size(), 4u);
  EXPECT_EQ(InvoiceCareServicesSoap().Methods[1].Params[2].Type->ValueKind, TSoapKind::Int32);

  const auto entries = RemClassRegistry().Entries("InvoiceCareServices1");
  // The count must hold before entries[0] and entries[1] are read after the loop.
  ASSERT_EQ(entries.size(), 2u);
  for (const auto* t : entries) {
    EXPECT_FALSE(t->IsClass);
    EXPECT_EQ(t->URI, kTns);
    // With no external name, a type goes by its registered name in XML; the look-up at the end
    // relies on that.
    EXPECT_EQ(t->ExtName, "");
    EXPECT_EQ(t->Info->Kind, TTypeKind::Simple);
    EXPECT_EQ(t->Info->ValueKind, TSoapKind::String);
  }
  EXPECT_EQ(entries[0]->Name, "ObterDadosNFeResult");
  EXPECT_EQ(entries[1]->Name, "ObterListagemNFeResult");
  // Compares pointers: the look-up must give the very type object that was registered, not an
  // equal one.
  EXPECT_EQ(RemClassRegistry().URIToInfo(kTns, "ObterDadosNFeResult"), entries[0]->Info);
}

TEST_F(InvoiceCareContract, WritesTheRequestAndReadsTheText) {
  // Arguments match the parameters by position. The period is text, so 032024 keeps its leading
  // zero, and the ampersand in the password has to come out escaped.
  std::vector<TSoapValue> a;
  a.push_back(TSoapValue::String("usr"));
  a.push_back(TSoapValue::String("s&nha"));
  a.push_back(TSoapValue::Int32(2));
  a.push_back(TSoapValue::String("032024"));
  EXPECT_EQ(BuildSoapRequest(InvoiceCareServicesSoap(), "ObterListagemNFe", a),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
            "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:ns1=\"http://tempuri.org/\"><soap:Body>"
            "<ns1:ObterListagemNFe><ns1:userName>usr</ns1:userName><ns1:Password>s&amp;nha</ns1:Password>"
            "<ns1:tipoNfe>2</ns1:tipoNfe><ns1:PeriodoMesAno>032024</ns1:PeriodoMesAno></ns1:ObterListagemNFe>"
            "</soap:Body></soap:Envelope>");
  // This reply is for the other operation and uses a default namespace instead of a prefix. Its
  // payload is escaped markup inside a text result, so reading undoes the escapes and yields a
  // plain string, not a parsed element.
  const std::string reply =
      "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
      "<ObterDadosNFeResponse xmlns=\"http://tempuri.org/\"><ObterDadosNFeResult>&lt;nfeProc/&gt;"
      "</ObterDadosNFeResult></ObterDadosNFeResponse></s:Body></s:Envelope>";
  EXPECT_EQ(ParseSoapResponse(InvoiceCareServicesSoap(), "ObterDadosNFe", reply).Result.AsString(), "<nfeProc/>");
}
