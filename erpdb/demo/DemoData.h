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

#include "platform/rtl/DateTime.h"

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
// The company's own e-documents the scripts write, authorised: their access keys are made of their
// parts and the year and month of their issue, `dias` days before the day the demo is loaded (the
// scripts' TRUNC(SYSDATE) - dias), so the scripts name each key by a bind (":CHAVE_NFE_1201") that
// the loader gives them. Each has state 41, series 1 and the normal emission form.
struct DocumentoProprio {
    const char* bind;    // the key's bind in the scripts, without the colon
    const char* cnpj;    // the issuer: the plant or its branch
    const char* modelo;  // 55 NF-e, 57 CT-e, 58 MDF-e
    int numero;
    const char* codigo;  // the key's numeric code (cNF, cCT, cMDF)
    int dias;
};
// The plant's CT-e 512 and MDF-e 88 of the trip, its sale NF-e 10419 of the card's load
// (dados/13_documentos_viagem.sql, dados/12_carga_cartao.sql) and the customers' returns on the
// company's own NF-e: the plant's 1201 and 1202 and the branch's 307 (dados/09_notas_proprias.sql
// and dados/21_registro_boletos.sql).
extern const DocumentoProprio kCTeViagem, kMDFeViagem, kNFeCarga;
extern const DocumentoProprio kNFeAutorizadas[3];
extern const std::vector<const DocumentoProprio*> kDocumentosProprios;
// The document's access key when issued on `emissao`: its parts, the year and month
// (YYMM) and the modulo-11 check digit.
std::string ChaveAcesso(const DocumentoProprio& d, TDateTime emissao);
// A LIKE pattern of the document's key whatever month it was issued in (a database loaded on
// another day).
std::string PadraoChave(const DocumentoProprio& d);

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
