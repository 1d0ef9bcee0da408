#pragma once
// What the contract tests share: the fixture that registers every contract once, the
// namespaces of the services' data contracts, the envelopes the requests are compared with and
// the replies the services send.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/net/SoapRegistry.h"
#include "platform/net/SoapTypes.h"
#include "src/soap_contracts/ContractTable.h"
#include "src/soap_contracts/SoapContracts.h"

namespace contract_test {

inline const std::string kDc = "http://schemas.datacontract.org/2004/07/";
inline const std::string kArrays = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";
inline const std::string kTns = "http://tempuri.org/";

// The fixture of one contract's tests: every contract registered, in the library's order, before
// the first test; C() is the contract under test.
template <vs::soap::TContract& (*Contract)()>
class TContractTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { vs::soap::RegisterAllContracts(); }
  vs::soap::TContract& C() { return Contract(); }
};

// A request envelope as the SOAP run time writes it, with further namespace declarations.
inline std::string Envelope(const std::string& nsDecls, const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"" +
         nsDecls + "><soap:Body>" + body + "</soap:Body></soap:Envelope>";
}

// The declaration of the n-th generated namespace prefix.
inline std::string Ns(int n, const std::string& uri) {
  return " xmlns:ns" + std::to_string(n) + "=\"" + uri + "\"";
}

// A document/literal reply of the transport-management services to `op`.
inline std::string Reply(const std::string& op, const std::string& result) {
  return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><" + op +
         "Response xmlns=\"http://tempuri.org/\"><" + op + "Result xmlns:a=\"" + kDc +
         "VIZ.WebService\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">" + result + "</" +
         op + "Result></" + op + "Response></s:Body></s:Envelope>";
}

inline std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The kinds of a record's members, as "text", "decimal", "list of record" ...
inline std::map<std::string, int> Kinds(const vs::soap::TRecordType& r) {
  std::map<std::string, int> kinds;
  for (const auto& m : r.Members()) {
    std::string k = vs::soap::SoapKindName(m.Kind());
    if (m.Type->Kind == vs::soap::TTypeKind::List)
      k += std::string(" of ") +
           vs::soap::SoapKindName(static_cast<const vs::soap::TListType*>(m.Type)->Element->ValueKind);
    ++kinds[k];
  }
  return kinds;
}

struct TRecordMembers {
  int count = 0;
  std::set<std::string> nillableValues;  // "Record.Member" of value members that are nillable
};

// Every member of the base records a module registers: in the names' code-point order, optional,
// and nillable when it is a text, a record or a list. Gives the members and the nillable values.
inline TRecordMembers CheckRecordMembers(const std::string& module) {
  using namespace vs::soap;
  TRecordMembers out;
  for (const auto* e : RemClassRegistry().Entries(module)) {
    if (!e->IsClass || static_cast<const TRecordType*>(e->Info)->Base) continue;
    const auto& ms = static_cast<const TRecordType*>(e->Info)->Members();
    EXPECT_TRUE(std::is_sorted(ms.begin(), ms.end(), [](const auto& a, const auto& b) { return a.Name < b.Name; }))
        << e->Name << ": members in the names' code-point order";
    for (const auto& m : ms) {
      ++out.count;
      EXPECT_TRUE(m.IsOptional()) << e->Name << "." << m.Name;
      const bool byRef = m.Kind() == TSoapKind::String || m.Kind() == TSoapKind::Record ||
                         m.Kind() == TSoapKind::Array;
      if (byRef) EXPECT_TRUE(m.IsNillable()) << e->Name << "." << m.Name;
      else if (m.IsNillable()) out.nillableValues.insert(e->Name + "." + m.Name);
    }
  }
  return out;
}

}  // namespace contract_test
