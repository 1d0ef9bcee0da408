#pragma once
// Small helpers the payable forms share: one statement on "Data_Base" with bound values, a
// query component of a form, a focus that a hidden form may refuse, and the global search.
#include <string>

#include "platform/data/DBTables.h"
#include "platform/ui/Controls.h"

namespace vs::payables {
// The first column of the first row (Null without rows).
Variant ValorSql(const std::string& Sql, const vs::data::Params& Valores = {});
void ExecutaSql(const std::string& Sql, const vs::data::Params& Valores = {});
// A query of the form on "Data_Base".
TQuery* NovaConsulta(TComponent* Owner, const std::string& Nome, const std::string& Sql, bool Cache = false);
// Focus is a courtesy: a form that is not on screen cannot take it.
void Foca(TWinControl* Controle);
// The global search over Sql; the chosen row's column, Null when closed without a choice.
Variant Pesquisa(const std::string& Sql, int Resultado, bool PorPalavra, const vs::data::Params& Valores = {});
}  // namespace vs::payables
