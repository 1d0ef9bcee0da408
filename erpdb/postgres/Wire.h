// What the server session and the server module both speak: values as the server's text, a
// statement's binds as the server is told them, the server's errors as Oracle's, a table's columns
// as the live catalog has them, and a package call's values packed into one text (a type letter,
// a length and the bytes of each), so that a call and its OUT values cross in one statement.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/data/Driver.h"
#include "platform/rtl/Variant.h"
#include "platform/sql/Builtins.h"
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
    // `nls`: the session's, by which a date bind written into a text column is written.
    BoundStatement(const vs::sql::Translation& t, const std::vector<const Variant*>& binds, const vs::sql::Nls& nls);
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

// What the server tells of a failure.
struct ServerFailure {
    std::string state;    // SQLSTATE
    std::string message;  // primary
    std::string detail, schema, table, column, constraint;
};
// The Oracle error for a server error, in the words the embedded engine uses.
vs::data::EOraError ErrorFromServer(const ServerFailure& f);
vs::data::EOraError ErrorFromServer(const std::string& sqlState, const std::string& message);

// What the front end asks of a server database: the result type of a registered function, so
// that SQL reads its value as that type, and the columns of its tables and views as the live
// catalog has them, whoever made them (the schema owner, another host, a DBA), so that a value
// is stored, compared and written as Oracle converts it. A session reads the columns through
// `read` and keeps them until the schema changes (Invalidate: its own DDL, another session's).
class PackageCatalog final : public vs::sql::Catalog {
public:
    // The columns of table `table` of schema `schema`, in order; false when there is none.
    using Reader = std::function<bool(const std::string& schema, const std::string& table,
                                      std::vector<vs::sql::ColumnDef>& out)>;
    explicit PackageCatalog(Reader read = {}) : read_(std::move(read)) {}
    bool Columns(const std::string& sqliteName, std::vector<vs::sql::ColumnDef>& out) override;
    vs::sql::SqlType FunctionType(const std::string& oracleName) override;
    void Invalidate() override;
    void Declare(const std::string& sqliteName, const std::vector<vs::sql::ColumnDef>& columns, bool append) override;
    // Whether the columns of `sqliteName` were read and are kept (empty: it had none), and which.
    bool Kept(const std::string& sqliteName, std::vector<vs::sql::ColumnDef>& out);

private:
    Reader read_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::vector<vs::sql::ColumnDef>> known_;  // empty: no such table
};

// The live catalog's columns of a table: the statement (binds: the schema, the table) and each
// row (name, type name, type modifier, NOT NULL) as the column Oracle's type declared.
extern const char* const kCatalogColumnsSql;
vs::sql::ColumnDef CatalogColumn(const std::string& name, const std::string& typeName, int typmod, bool notNull);

// The server's notice of DDL (made by any session), which sessions listen to.
extern const char* const kSchemaChangedChannel;

// Values packed into one text and back, each keeping its type.
std::string Pack(const std::vector<Variant>& values);
std::vector<Variant> Unpack(const std::string& packed);

}  // namespace vs::erpdb::pg
