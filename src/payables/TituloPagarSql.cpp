/*
 * Each call gets its own query on "Data_Base", with values bound by parameter name, and the smart
 * pointer releases it when the call ends. NovaConsulta instead hands the query to an owner
 * component, and Pesquisa borrows the one inside the global search form.
 */
#include "src/payables/TituloPagarSql.h"

#include <memory>

#include "platform/rtl/Component.h"
#include "src/core/C_PesquisaGlobal.h"

namespace vs::payables {

namespace {
std::unique_ptr<TQuery, TComponentFree> Prepara(const std::string& Sql, const vs::data::Params& Valores) {
    std::unique_ptr<TQuery, TComponentFree> q(Create<TQuery>(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(Sql);
    for (const auto& x : Valores) q->ParamByName(x.name)->SetValue(x.value);
    return q;
}
}  // namespace

Variant ValorSql(const std::string& Sql, const vs::data::Params& Valores) {
    auto q = Prepara(Sql, Valores);
    q->Open();
    // The value is taken while the query is still open, since q is destroyed on return.
    return q->IsEmpty() ? Variant::Null() : q->Fields[0]->Value();
}

void ExecutaSql(const std::string& Sql, const vs::data::Params& Valores) { Prepara(Sql, Valores)->ExecSQL(); }

TQuery* NovaConsulta(TComponent* Owner, const std::string& Nome, const std::string& Sql, bool Cache) {
    auto* q = Create<TQuery>(Owner);
    if (!Nome.empty()) q->SetName(Nome);
    q->DatabaseName = "Data_Base";
    q->CachedUpdates = Cache;
    q->SQL.SetText(Sql);
    return q;
}

void Foca(TWinControl* Controle) {
    try {
        if (Controle && Controle->CanFocus()) Controle->SetFocus();
    } catch (Exception&) {
    }
}

Variant Pesquisa(const std::string& Sql, int Resultado, bool PorPalavra, const vs::data::Params& Valores) {
    if (!F_PesquisaGlobal) return Variant::Null();
    TQuery* q = F_PesquisaGlobal->Query;
    // This query is shared by all searches, so the previous result is closed before its SQL is
    // replaced and the new names are bound.
    q->Close();
    q->SQL.SetText(Sql);
    for (const auto& v : Valores) q->ParamByName(v.name)->SetValue(v.value);
    F_PesquisaGlobal->ResultField = Resultado;
    F_PesquisaGlobal->WordSearch = PorPalavra;
    return F_PesquisaGlobal->Open();
}

}  // namespace vs::payables
