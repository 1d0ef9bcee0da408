#include "erpdb/demo/DemoData.h"

#include <cctype>
#include <cstring>

#include "erpdb/engine/Engine.h"
#include "platform/sql/Sql.h"

namespace vs::erpdb::demo {

namespace {

// The table an INSERT or UPDATE statement writes, in upper case.
std::string Tabela(const std::string& stmt) {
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

}  // namespace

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
        for (const auto& script : Scripts()) {
            for (const auto& stmt : vs::sql::SplitScript(script.texto)) {
                try {
                    r.linhas += static_cast<int>(consulta.Execute(stmt));
                } catch (const vs::data::EOraError& e) {
                    if (e.Code() != 942 && e.Code() != 2289) throw vs::data::EOraError(e.Code(), e.Message + " [" + script.nome + "]");
                    r.tabelasAusentes.insert(Tabela(stmt));
                }
            }
        }
        dono->Commit();
    } catch (...) {
        dono->Rollback();
        throw;
    }
    r.carregada = true;
    return r;
}

}  // namespace vs::erpdb::demo
