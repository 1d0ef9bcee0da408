// A statement checked against the schema without running it (the suite's whole-plug-in check of
// every SQL text): translated, each SQL statement in it (a block's too) prepared, each routine and
// sequence it names looked up. Raises the Oracle error of the first thing the database lacks or
// refuses; NamesMissingObject tells which kind it was.
#pragma once

#include <string>
#include <vector>

#include "erpdb/engine/Engine.h"

namespace vs::erpdb {

// Returns the names of a query's result columns, as a cursor of it would report them (empty for
// anything else).
std::vector<std::string> PrepareStatement(Session& session, const std::string& sql);

// Whether the error says a statement names something the database lacks (a table or view, a
// column, a sequence, a routine), rather than refusing it for another reason.
bool NamesMissingObject(const vs::data::EOraError& e);

}  // namespace vs::erpdb
