// Declared types of result columns and parameters as the driver reports them.
#pragma once

#include <string>

#include "platform/data/Driver.h"
#include "platform/sql/Sql.h"
#include "platform/rtl/Variant.h"

namespace vs::erpdb {

// "VARCHAR2(60)", "NUMBER(15,2)", "DATE" ... -> the declared type of a column.
vs::data::ColumnInfo ParseDeclaredType(const std::string& name, const char* decltype_);
vs::data::DbType DbTypeOf(vs::sql::SqlType t);
// A value's own type, for result columns without a declaration.
vs::data::DbType TypeOfValue(const Variant& v);
// Converts a value to the type a caller asked for (OUT binds, procedure arguments).
Variant CoerceTo(const Variant& v, vs::data::DbType type);

}  // namespace vs::erpdb
