#pragma once
// A query of the item routines on the main connection ("Data_Base"), freed on every path.
#include <memory>
#include <string>

#include "platform/data/DBTables.h"

namespace vs::itens {

using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;

inline QueryPtr Consulta(const std::string& sql) {
    QueryPtr q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    return q;
}

}  // namespace vs::itens
