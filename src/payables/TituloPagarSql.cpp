#include "src/payables/TituloPagarSql.h"

#include <memory>

#include "platform/rtl/Component.h"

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

}  // namespace vs::payables
