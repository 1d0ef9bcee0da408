// The postal-code contract ISDMCep: an rpc/encoded port type in URN namespaces with an address
// record whose members are always written.
#include <gtest/gtest.h>

#include "platform/net/SoapEnvelope.h"
#include "src/soap_contracts/SoapContracts.h"
#include "src/soap_contracts/WS_CEP.h"
#include "tests/src/soap_contracts/ContractTestSupport.h"

using namespace vs::soap;

namespace {

using CepContract = contract_test::TContractTest<WS_CEP>;

}  // namespace

// The declared port type and its registry entry are checked apart: ISDMCep() lists nine
// operations, while the registered entry has an empty Methods list.
TEST_F(CepContract, RegistersTheBindingWithoutOptionsOrEntries) {
  const auto* e = InvRegistry().FindInterface("ISDMCep");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Guid, "{FBC15975-7967-BAC4-3087-4AD43087F34B}");
  EXPECT_EQ(e->Module, "WS_CEP");
  EXPECT_EQ(e->Namespace, "urn:U_SDM-ISDMCep");
  EXPECT_EQ(e->WSDLEncoding, "utf-8");
  EXPECT_EQ(e->InvokeOptions, static_cast<uint32_t>(ioDefault));
  EXPECT_TRUE(e->Methods.empty());
  // The action is found by operation name even though the entry lists no methods; the namespace,
  // "#" and the name make up the result.
  EXPECT_EQ(InvRegistry().GetActionURIOfMethod(ISDMCep(), "ConsultaCep"), "urn:U_SDM-ISDMCep#ConsultaCep");

  struct TCase {
    const char* op;
    size_t params;
    const char* result;  // "" for a procedure
    const char* outs;    // directions of the parameters: i(n), b(oth) or o(ut)
  };
  // Rows stand in declaration order, because the loop pairs row i with Methods[i]. The letters in
  // outs follow parameter order: "iiibo" for AS_ApplyUpdates means three in, then one in-out, then
  // one out.
  const TCase cases[] = {
      {"AS_ApplyUpdates", 5, "anyType", "iiibo"}, {"AS_GetRecords", 7, "anyType", "iiiibbo"},
      {"AS_DataRequest", 2, "anyType", "ii"},     {"AS_GetProviderNames", 0, "anyType", ""},
      {"AS_GetParams", 2, "anyType", "ib"},       {"AS_RowRequest", 4, "anyType", "iiib"},
      {"AS_Execute", 4, "", "iibb"},              {"ConsultaCep", 3, "CepStructArray", "iii"},
      {"ConsultaEndereco", 7, "CepStructArray", "iiiiiii"},
  };
  // This has to be an ASSERT, since the loop below indexes nine methods without looking at the
  // size again.
  ASSERT_EQ(ISDMCep().Methods.size(), 9u);
  for (size_t i = 0; i < 9; ++i) {
    const auto& m = ISDMCep().Methods[i];
    const auto& c = cases[i];
    EXPECT_EQ(m.Name, c.op);
    ASSERT_EQ(m.Params.size(), c.params) << c.op;
    // A procedure such as AS_Execute has a null Result, so the pointer is tested before its name
    // is read.
    EXPECT_EQ(m.Result ? m.Result->Name : "", c.result) << c.op;
    std::string dirs;
    for (const auto& p : m.Params)
      dirs += p.Direction == TParamDirection::In ? 'i' : p.Direction == TParamDirection::InOut ? 'b' : 'o';
    EXPECT_EQ(dirs, c.outs) << c.op;
  }
  // Index 8 is ConsultaEndereco, the last row above, and index 5 its sixth parameter, the only one
  // the request test below passes as an integer.
  EXPECT_EQ(ISDMCep().Methods[8].Params[5].Name, "limit");
  EXPECT_EQ(ISDMCep().Methods[8].Params[5].Type->ValueKind, TSoapKind::Int32);

  const auto entries = RemClassRegistry().Entries("WS_CEP");
  // Stops the test if the count differs, as entries[0] and entries[1] are read next. The record
  // comes before the list that uses it.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_TRUE(entries[0]->IsClass);
  EXPECT_EQ(entries[0]->Name, "CepStruct");
  EXPECT_EQ(entries[0]->ExtName, "");
  EXPECT_EQ(entries[0]->URI, "urn:ActionWebService");
  EXPECT_TRUE(entries[0]->PropNames.empty());
  EXPECT_EQ(entries[1]->Name, "CepStructArray");
  EXPECT_EQ(entries[1]->URI, "urn:ActionWebService");
  // Compares addresses, not names: the list must point at the very record object that the contract
  // returns.
  EXPECT_EQ(C().List("CepStructArray").Element, &C().Record("CepStruct"));
  EXPECT_EQ(C().Counts().ElementClasses, 0);
}

TEST_F(CepContract, AddressMembersArePlainAndAlwaysWritten) {
  const auto& r = C().Record("CepStruct");
  std::string order;
  for (const auto& m : r.Members()) {
    order += m.Name + " ";
    EXPECT_EQ(m.Flags, 0u) << m.Name;
    EXPECT_EQ(m.Kind(), TSoapKind::String) << m.Name;
  }
  // The loop adds a space after each name, so the expected text ends in one too. A reordered,
  // missing or extra member changes this string.
  EXPECT_EQ(order, "cod_munic cep endereco uf nome_munic bairro ");
  auto fresh = C().New("CepStruct");
  // No setter has been called on this record, yet its members already count as specified.
  for (size_t i = 0; i < fresh->Members().size(); ++i) EXPECT_TRUE(fresh->IsSpecified(i));
}

TEST_F(CepContract, WritesAnEncodedRequestAndReadsTheAddresses) {
  std::vector<TSoapValue> a;
  // Arguments match parameters by position: these five strings fill pHashAut, endereco, bairro,
  // nome_munic and uf, then 5 goes to limit and the empty string to pInfo.
  for (const char* t : {"h4sh", "Rua A", "Centro", "Curitiba", "PR"}) a.push_back(TSoapValue::String(t));
  a.push_back(TSoapValue::Int32(5));
  a.push_back(TSoapValue::String(""));
  // The whole text is compared, so prefixes, attribute order and spacing matter. Only the
  // operation element carries the ns1 prefix; the parameters have none but state their xsi:type.
  // The empty pInfo is still sent, as a self-closing element.
  EXPECT_EQ(BuildSoapRequest(ISDMCep(), "ConsultaEndereco", a),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
            "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
            "xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\" xmlns:ns1=\"urn:U_SDM-ISDMCep\">"
            "<soap:Body><ns1:ConsultaEndereco soap:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
            "<pHashAut xsi:type=\"xsd:string\">h4sh</pHashAut><endereco xsi:type=\"xsd:string\">Rua A</endereco>"
            "<bairro xsi:type=\"xsd:string\">Centro</bairro><nome_munic xsi:type=\"xsd:string\">Curitiba</nome_munic>"
            "<uf xsi:type=\"xsd:string\">PR</uf><limit xsi:type=\"xsd:int\">5</limit>"
            "<pInfo xsi:type=\"xsd:string\"/></ns1:ConsultaEndereco></soap:Body></soap:Envelope>");

  // This reply answers ConsultaCep rather than the operation sent above. Its prefixes differ from
  // those of the request, so the reader must go by namespace URI and not by prefix.
  const std::string reply =
      "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\"><SOAP-ENV:Body>"
      "<NS1:ConsultaCepResponse xmlns:NS1=\"urn:U_SDM-ISDMCep\" xmlns:NS2=\"urn:ActionWebService\">"
      "<return xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"NS2:CepStruct[1]\">"
      "<item xsi:type=\"NS2:CepStruct\"><cod_munic xsi:type=\"xsd:string\">4106902</cod_munic>"
      "<cep xsi:type=\"xsd:string\">80010000</cep><endereco xsi:type=\"xsd:string\">Praça Tiradentes</endereco>"
      "<uf xsi:type=\"xsd:string\">PR</uf><nome_munic xsi:type=\"xsd:string\">Curitiba</nome_munic>"
      "<bairro xsi:type=\"xsd:string\">Centro</bairro></item></return>"
      "</NS1:ConsultaCepResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
  TSoapReply r = ParseSoapResponse(ISDMCep(), "ConsultaCep", reply);
  ASSERT_EQ(r.Result.Items().size(), 1u);
  TRemotable* cep = r.Result.Items()[0].AsRecord();
  // Checked by address: the item was read as the contract's own CepStruct type, not as a
  // look-alike with the same name.
  EXPECT_EQ(&cep->Type(), &C().Record("CepStruct"));
  EXPECT_EQ(cep->GetString("endereco"), "Praça Tiradentes");
  EXPECT_EQ(cep->GetString("bairro"), "Centro");
}
