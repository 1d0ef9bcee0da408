/*
 * Loads the demo company into a database once, by running the embedded scripts in a single
 * transaction. The access keys of the company's own documents depend on the day of loading, so
 * they are computed first and handed as binds to the statements that name them. The presence of
 * company 1 marks a loaded database; it is tested before and again under a table lock, so hosts
 * starting together write it once. Statements for tables or sequences the database lacks are
 * skipped and reported in the result.
 */
#include "erpdb/demo/DemoData.h"

#include <cctype>
#include <cstring>

#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"
#include "platform/rtl/SysUtils.h"
#include "platform/sql/Sql.h"

namespace vs::erpdb::demo {

namespace {

// The table an INSERT or UPDATE statement writes, in upper case.
std::string Tabela(const std::string& stmt) {
    // The search runs on an upper-case copy, so "insert into kodru.x (a)" gives "KODRU.X". The
    // name ends at the first character that is not a letter, digit, underscore or dot; other
    // statements give an empty name.
    std::string up;
    for (char c : stmt) up += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    size_t p = up.find("INSERT INTO ");
    size_t n = 12;
    if (p == std::string::npos) {
        p = up.find("UPDATE ");
        n = 7;
    }
    if (p == std::string::npos) return "";
    p += n;
    size_t e = p;
    while (e < up.size() && (std::isalnum(static_cast<unsigned char>(up[e])) || up[e] == '_' || up[e] == '.')) ++e;
    return up.substr(p, e - p);
}

// Each own document's key, issued so many days before `hoje`, for the statements that name it.
vs::data::Params Chaves(TDateTime hoje) {
    vs::data::Params p;
    for (const DocumentoProprio* d : kDocumentosProprios) p.push_back({d->bind, Variant(ChaveAcesso(*d, hoje - d->dias))});
    return p;
}

vs::data::Params DoTexto(const vs::data::Params& chaves, const std::string& stmt) {
    // Only binds whose names occur in the text are passed. The test is a plain substring search,
    // so no bind name may be the beginning of another.
    vs::data::Params p;
    for (const auto& c : chaves)
        if (stmt.find(":" + c.name) != std::string::npos) p.push_back(c);
    return p;
}

}  // namespace

const DocumentoProprio kCTeViagem{"CHAVE_CTE_512", "41552780000160", "57", 512, "30518274", 5};
const DocumentoProprio kMDFeViagem{"CHAVE_MDFE_88", "41552780000160", "58", 88, "00000001", 5};
const DocumentoProprio kNFeCarga{"CHAVE_NFE_10419", "41552780000160", "55", 10419, "40877215", 5};
const DocumentoProprio kNFeAutorizadas[3] = {{"CHAVE_NFE_1201", "41552780000160", "55", 1201, "73018264", 3},
                                             {"CHAVE_NFE_1202", "41552780000160", "55", 1202, "52840917", 2},
                                             {"CHAVE_NFE_307", "41552780000240", "55", 307, "52917348", 1}};
// Chaves walks this list, so a document missing here gets no key and its bind stays unfilled in
// the scripts.
const std::vector<const DocumentoProprio*> kDocumentosProprios = {&kCTeViagem, &kMDFeViagem, &kNFeCarga, &kNFeAutorizadas[0],
                                                                  &kNFeAutorizadas[1], &kNFeAutorizadas[2]};

namespace {

std::string Chave(const DocumentoProprio& d, const std::string& aamm) {
    // These are the first 43 digits: 2 state, 4 year and month, 14 issuer, 2 model, 3 series, 9
    // number, 1 emission form, 8 code. Number 1201 is padded to 000001201.
    return "41" + aamm + d.cnpj + d.modelo + "001" + Format("%.9d", {Variant(d.numero)}) + "1" + d.codigo;
}

}  // namespace

std::string ChaveAcesso(const DocumentoProprio& d, TDateTime emissao) {
    const std::string chave = Chave(d, FormatDateTime("yymm", emissao));
    return chave + vs::erpdb::DigitoChaveAcesso(chave);
}

// In LIKE an underscore stands for exactly one character. Four replace the year and month, and one
// the check digit, which changes with them.
std::string PadraoChave(const DocumentoProprio& d) { return Chave(d, "____") + "_"; }

const Arquivo* Documento(const std::string& nome) {
    for (const auto& d : Documentos())
        if (nome == d.nome) return &d;
    return nullptr;
}

Carga Carrega(Database& db) {
    if (!db.HasUser("KODRU")) db.CreateUser("KODRU", "");
    return Carrega(*db.OpenSession("KODRU"));
}

Carga Carrega(vs::data::ISession& sessao) {
    Carga r;
    // The reference cast throws std::bad_cast when the session is not a PackageSession, before
    // anything is written.
    auto& consulta = dynamic_cast<vs::erpdb::PackageSession&>(sessao);
    auto* dono = &sessao;
    const char* const tem = "SELECT COUNT(*) FROM KODRU_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1";
    if (consulta.QueryValue(tem).AsInteger() > 0) return r;
    dono->StartTransaction();
    try {
        // Hosts starting at once on a new database: one writes the company, the others wait for
        // it and find it written.
        consulta.Execute("LOCK TABLE KODRU_FIS.EMPRESA IN EXCLUSIVE MODE");
        if (consulta.QueryValue(tem).AsInteger() > 0) {
            dono->Rollback();
            return r;
        }
        // the day as the database has it, as the scripts' SYSDATE
        const vs::data::Params chaves = Chaves(consulta.QueryValue("SELECT TRUNC(SYSDATE) FROM DUAL").AsDateTime());
        for (const auto& script : Scripts()) {
            for (const auto& stmt : vs::sql::SplitScript(script.texto)) {
                try {
                    vs::data::Params p = DoTexto(chaves, stmt);
                    r.linhas += static_cast<int>(consulta.Execute(stmt, p));
                } catch (const vs::data::EOraError& e) {
                    // 942 is Oracle's missing table or view and 2289 its missing sequence. Any
                    // other error is raised again with the script's name and undoes the whole
                    // load.
                    if (e.Code() != 942 && e.Code() != 2289) throw vs::data::EOraError(e.Code(), e.Message + " [" + script.nome + "]");
                    r.tabelasAusentes.insert(Tabela(stmt));
                }
            }
        }
        dono->Commit();
    } catch (...) {
        // Company 1 must never stay without the rest, or the next call would take the database for
        // loaded.
        dono->Rollback();
        throw;
    }
    r.carregada = true;
    return r;
}

}  // namespace vs::erpdb::demo
