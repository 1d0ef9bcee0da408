// What the server session and the server module both speak: values as the server's text, the
// server's errors as Oracle's, and a package call's values packed into one text (a type letter,
// a length and the bytes of each), so that a call and its OUT values cross in one statement.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/data/Driver.h"
#include "platform/rtl/Variant.h"
#include "platform/sql/Sql.h"

namespace vs::erpdb::pg {

// A value as text for the server; false for NULL (and an empty text, which Oracle has not).
bool BindText(const Variant& v, std::string& out);
// The server's text of a value of type `type` (pg_type.oid) as the value callers expect.
Variant FromText(const char* s, unsigned type);

// The statement to run for these binds (by index, null for none): t.storedBinds when every bind
// it stores straight into a column can be kept here as the column keeps it (the same code the
// embedded engine binds with), their kept values then in `kept` and the pointers in `binds` moved
// to them; else t as it is, which stores them on the server.
const vs::sql::Translation& WithStoredBinds(const vs::sql::Translation& t, std::vector<const Variant*>& binds,
                                            std::vector<Variant>& kept);

// The Oracle error for a server error: its SQLSTATE, primary message and constraint (or null).
vs::data::EOraError ErrorFromServer(const std::string& sqlState, const std::string& message);
vs::data::EOraError ErrorFromServer(const char* sqlState, const char* message, const char* constraint);

// What the front end asks of a server database: the result type of a registered function, so
// that SQL reads its value as that type, and the columns of the schema's tables and views (read
// from the same scripts that made them) and of those the session's own DDL made, so that a text
// compared with or united to a number is converted as Oracle converts it.
class PackageCatalog final : public vs::sql::Catalog {
public:
    bool Columns(const std::string& sqliteName, std::vector<vs::sql::ColumnDef>& out) override;
    vs::sql::SqlType FunctionType(const std::string& oracleName) override;
    void Declare(const std::string& sqliteName, const std::vector<vs::sql::ColumnDef>& columns, bool append) override;

private:
    std::mutex mutex_;
    std::unordered_map<std::string, std::vector<vs::sql::ColumnDef>> declared_;
};

// Values packed into one text and back, each keeping its type.
std::string Pack(const std::vector<Variant>& values);
std::vector<Variant> Unpack(const std::string& packed);

}  // namespace vs::erpdb::pg
