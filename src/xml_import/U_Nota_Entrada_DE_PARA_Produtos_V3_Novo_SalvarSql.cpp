/*
 * Runs SQL with bound values against the program's database and reads fields as plain numbers,
 * text and flags. Queries and commands share one preparation step, and the query object is freed
 * on failure as well as on success. The reading helpers turn a missing dataset, a missing field or
 * a null into zero, empty or false, so callers need no tests of their own.
 */
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo_SalvarSql.h"

#include "src/core/Rotinas.h"

#include "platform/rtl/SysUtils.h"

namespace importacao_xml::sql {

namespace {
// The caller owns the returned query; it is freed here only when binding a value fails.
TQuery* Prepara(const std::string& Sql, const TValores& Valores) {
    auto* q = Create<TQuery>(nullptr);
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(Sql);
    try {
        for (const auto& [nome, valor] : Valores) q->ParamByName(nome)->SetValue(valor);
    } catch (...) {
        q->Free();
        throw;
    }
    return q;
}
}  // namespace

TConsulta::TConsulta(const std::string& Sql, const TValores& Valores) : q(Prepara(Sql, Valores)) {
    try {
        // A constructor that throws never gets its destructor run, so a failed opening must free
        // the query here.
        q->Open();
    } catch (...) {
        q->Free();
        throw;
    }
}
TConsulta::~TConsulta() { q->Free(); }

int Executa(const std::string& Sql, const TValores& Valores) {
    TQuery* q = Prepara(Sql, Valores);
    try {
        q->ExecSQL();
    } catch (...) {
        q->Free();
        throw;
    }
    // The count is read before Free, as the query is gone afterwards.
    int n = q->RowsAffected();
    q->Free();
    return n;
}

double Num(TDataSet* d, const std::string& Campo) {
    TField* f = d ? d->FindField(Campo) : nullptr;
    if (!f || f->IsNull()) return 0;
    // Blank text would not convert to a number, so it counts as 0.
    if (Trim(f->AsString()).empty()) return 0;
    return f->AsFloat();
}

std::string Txt(TDataSet* d, const std::string& Campo) {
    TField* f = d ? d->FindField(Campo) : nullptr;
    return !f || f->IsNull() ? std::string() : Trim(f->AsString());
}

bool Nulo(TDataSet* d, const std::string& Campo) { return Txt(d, Campo).empty(); }

// Zero becomes a database null: 0 binds null, 12.5 binds 12.5.
Variant NuloSeZero(double Valor) { return Valor == 0 ? Variant::Null() : Variant(Valor); }
Variant NuloSeVazio(const std::string& Texto) { return Texto.empty() ? Variant::Null() : Variant(Texto); }

bool Marcado(TField* f) {
    if (!f || f->IsNull()) return false;
    std::string t = UpperCase(Trim(f->AsString()));
    return t == "1" || t == "TRUE" || t == "S" || t == "T";
}

double R2(double Valor) { return ArredondaCasas(Valor, 2); }

}  // namespace importacao_xml::sql
