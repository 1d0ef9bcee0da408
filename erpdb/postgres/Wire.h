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

// A translated statement as it goes to the server with its binds' values (by index, null for
// none), for a client session and the server module alike: the form the values choose (the
// statement folded by tests on binds alone, read with a number bind met by a text as a number,
// with the binds written straight into columns kept here as the columns keep them, by the same
// code the embedded engine binds with), its text, each value's text, and the ways the server is
// told the values' types, tried in turn while it cannot type them so (TypingFailure).
class BoundStatement {
public:
    BoundStatement(const vs::sql::Translation& t, const std::vector<const Variant*>& binds);
    BoundStatement(const BoundStatement&) = delete;
    BoundStatement& operator=(const BoundStatement&) = delete;
    const vs::sql::Translation& Form() const { return *form_; }
    const std::string& Sql() const { return form_->sql; }
    // Per bind: its text, null for NULL.
    const std::vector<const char*>& Values() const { return values_; }
    // The text and each bind's kind (null, typed, text): one way of telling the types holds for all
    // of a key.
    const std::string& Key() const { return key_; }
    // The binds' types (pg_type.oid, 0 for the server to tell) the `mode`th way, 0 ... LastMode().
    std::vector<unsigned> Types(int mode) const;
    int LastMode() const { return values_.empty() ? 0 : 5; }
    // Whether the statement may change what a later failure would have to undo.
    bool Changes() const;

private:
    const vs::sql::Translation* form_;
    std::vector<Variant> kept_;
    std::vector<std::string> texts_;
    std::vector<const char*> values_;
    std::vector<unsigned> told_;
    std::string key_;
};

// Whether a failure of this SQLSTATE is the server refusing the binds' types as told.
bool TypingFailure(const std::string& sqlState);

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
