// The demo company: a meat packer (company 1, FRIGORIFICO CAMPO ALTO LTDA, Umuarama PR) with
// its settings, two suppliers, a carrier, materials and the codes learned from earlier imports,
// the entry categories with their mappings, entry-tax rules and a bank (dados/*.sql); and the
// supplier documents written for it (documents/*.xml): an NF-e 4.00 of the packaging maker
// (regular regime), an NF-e 4.00 of the cleaning-products distributor (Simples Nacional) and
// the carrier's CT-e 4.00 of the packaging's freight.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace vs::data {
class ISession;
}
namespace vs::erpdb {
class Database;
}

namespace vs::erpdb::demo {

struct Arquivo {
    const char* nome;
    const char* texto;
};

const std::vector<Arquivo>& Scripts();
const std::vector<Arquivo>& Documentos();
// The document of that file name; nullptr when there is none.
const Arquivo* Documento(const std::string& nome);
// The certificate (PEM) of the demo's CA, which issued the suppliers' signing certificates of the
// documents; whoever imports them trusts it.
const char* CertificadoAC();

constexpr int kEmpresa = 1;
// The NF-e the demo imports, and the other two documents.
constexpr const char* kNFeRegular = "nfe-torvale-31457.xml";
constexpr const char* kNFeSimples = "nfe-higiquimica-2208.xml";
constexpr const char* kCTeFrete = "cte-rodavia-88214.xml";
// The access keys of the plant's own authorised CT-e 512 and MDF-e 88 of the trip
// (dados/13_documentos_viagem.sql).
constexpr const char* kChaveCTeViagem = "41261241552780000160570010000005121305182740";
constexpr const char* kChaveMDFeViagem = "41261241552780000160580010000000881000000014";
// The access keys of the company's own authorised NF-e: the plant's 1201 and 1202 and the branch's
// 307 (the customers' returns, dados/09_notas_proprias.sql and dados/21_registro_boletos.sql).
constexpr const char* kChavesNFeAutorizadas[] = {"41261241552780000160550010000012011730182647",
                                                 "41261241552780000160550010000012021528409170",
                                                 "41261241552780000240550010000003071529173488"};

struct Carga {
    bool carregada = false;  // false: the company was there already and nothing was written
    int linhas = 0;          // rows written
    // Tables (or their sequences) the demo has rows for that this database does not have; their
    // rows are left out.
    std::set<std::string> tabelasAusentes;
};

// Writes the demo company into a database that has the schema, in one transaction, as the
// schema owner. A database that has company 1 already is left alone.
Carga Carrega(Database& db);
// The same through the schema owner's session, on either engine.
Carga Carrega(vs::data::ISession& dono);

}  // namespace vs::erpdb::demo
