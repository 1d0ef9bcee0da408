#pragma once
// A query of its own on the library's alias "Data_Base", freed with its holder: the short
// look-ups and writes the screens run beside their forms' datasets, and their field texts.

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "platform/data/DBTables.h"

namespace vs::dados {

using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;

inline QueryPtr Consulta(const std::string& sql) {
    QueryPtr q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    return q;
}

// The same with its parameters given by name.
inline QueryPtr Consulta(const std::string& sql, std::initializer_list<std::pair<const char*, Variant>> params) {
    QueryPtr q = Consulta(sql);
    for (const auto& [nome, valor] : params) q->ParamByName(nome)->SetValue(valor);
    return q;
}

// The same, named and owned by a form or report, which frees it.
inline TQuery* Consulta(TComponent* dono, const char* nome, const std::string& sql) {
    auto* q = new TQuery(dono);
    q->SetName(nome);
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    return q;
}

// A field's text, empty when the field is missing or Null.
inline std::string Txt(TDataSet* d, const char* campo) {
    TField* f = d->FindField(campo);
    return f && !f->IsNull() ? f->AsString() : std::string();
}

}  // namespace vs::dados
