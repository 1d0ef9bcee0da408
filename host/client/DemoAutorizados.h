// The demo's own authorised e-documents carry what an authorised document has: the XML the
// system builds of their rows, signed with the company's certificate, with the authority's
// protocol of the number and date the row keeps.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vs::erpdb {
class PackageSession;
}

namespace vs::host {

// Writes the stored XML of the demo's authorised CT-e 512, MDF-e 88 and NF-e 1201, 1202 and 307 when they have none, through
// the schema owner's session, signed with the PKCS#12 file and password given; a database where
// the XML is there already is left alone. The number of documents written.
int GravaXmlAutorizadosDemo(vs::erpdb::PackageSession& dono, const std::string& pfx, const std::string& senha);

// The stored XML of the demo's authorised NF-e whose company issues through the manager service
// (the branch's 307), by access key: what that service keeps of them and prints.
std::vector<std::pair<std::string, std::string>> XmlAutorizadosGerenciadorDemo(vs::erpdb::PackageSession& dono);

}  // namespace vs::host
