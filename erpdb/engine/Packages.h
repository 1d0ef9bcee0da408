// The database's own packages and functions, written in C++ and registered by their Oracle
// names ("KODRU.PKG_KODRU.SET_EMPRESA", "KODRU.SO_NUMERO"). The engine calls them from SQL
// expressions, PL/SQL blocks and ISession::CallProcedure.
//
// A function that returns rows (Oracle's pipelined function) is read in FROM as
// `SELECT ... FROM TABLE(KODRU_MAT.PKG_X.FN(:p)) T`; a package registers it with its columns:
//   r.TableFunction("KODRU_MAT.PKG_X.FN", {{"SEQ", DbType::Float}, {"TEXTO", DbType::String}},
//                   {In("P_SEQ", DbType::Float)},
//                   [](CallContext& c, std::vector<Variant>& a) { return Rows{{1, "x"}}; });
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/data/Driver.h"
#include "platform/rtl/Variant.h"

namespace vs::erpdb {

class Session;
struct SessionState;

// What a package sees of the session that calls it: its SQL and its state. The embedded
// engine's sessions and a server's (erpdb/postgres) are both one.
class PackageSession {
public:
    virtual ~PackageSession() = default;
    virtual int64_t Execute(const std::string& sql, vs::data::Params& params) = 0;
    virtual std::vector<std::vector<Variant>> Query(const std::string& sql, const vs::data::Params& params = {}) = 0;
    // first column of first row, Null when none
    virtual Variant QueryValue(const std::string& sql, const vs::data::Params& params = {}) = 0;
    virtual SessionState& State() = 0;
    virtual bool InTransaction() const = 0;
    virtual std::string UserName() const = 0;
    int64_t Execute(const std::string& sql) {
        vs::data::Params none;
        return Execute(sql, none);
    }
};

struct ProcParam {
    std::string name;  // upper case
    vs::data::ParamDir dir = vs::data::ParamDir::In;
    vs::data::DbType type = vs::data::DbType::Unknown;
    bool hasDefault = false;  // may be left out by the caller
    Variant defaultValue;
};

struct CallContext {
    PackageSession& session;
};

// args holds one value per declared parameter, in declaration order (defaults filled in);
// a procedure writes OUT and IN OUT values back into it. A function returns its value,
// a procedure returns Unassigned.
using ProcBody = std::function<Variant(CallContext&, std::vector<Variant>& args)>;

// The rows of a row-returning function: one Variant per declared column, in order.
using Rows = std::vector<std::vector<Variant>>;
using RowsBody = std::function<Rows(CallContext&, std::vector<Variant>& args)>;

struct ResultColumn {
    std::string name;  // upper case
    vs::data::DbType type = vs::data::DbType::Unknown;
};

struct ProcDef {
    std::string name;  // full Oracle name, upper case
    std::vector<ProcParam> params;
    bool isFunction = false;
    vs::data::DbType returnType = vs::data::DbType::Unknown;
    ProcBody body;
    // A row-returning function (read with TABLE(...) in FROM): its columns and body.
    std::vector<ResultColumn> columns;
    RowsBody rows;
    bool ReturnsRows() const { return static_cast<bool>(rows); }
};

class PackageRegistry {
public:
    // Names are matched case-insensitively; a later registration replaces an earlier one.
    void Add(ProcDef def);
    const ProcDef* Find(const std::string& name) const;
    // A row-returning function by the SQLite name the front end gives TABLE(...)
    // ("KODRU_MAT__PKG_X__FN"); nullptr when none.
    const ProcDef* FindTableFunction(const std::string& sqliteName) const;
    std::vector<std::string> Names() const;
    // The row-returning functions, and a number that changes whenever one is added.
    std::vector<const ProcDef*> TableFunctions() const;
    unsigned Generation() const { return generation_; }

    // Shorthands for the package files.
    void Procedure(const std::string& name, std::vector<ProcParam> params, ProcBody body);
    void Function(const std::string& name, vs::data::DbType returnType, std::vector<ProcParam> params,
                  ProcBody body);
    void TableFunction(const std::string& name, std::vector<ResultColumn> columns, std::vector<ProcParam> params,
                       RowsBody body);

    // The SQLite name of a row-returning function: "KODRU_MAT.PKG_X.FN" -> "KODRU_MAT__PKG_X__FN".
    static std::string TableFunctionName(const std::string& oracleName);

private:
    std::map<std::string, ProcDef> defs_;
    std::map<std::string, std::string> tableFunctions_;  // SQLite name -> Oracle name
    unsigned generation_ = 0;
};

// Parameter shorthands: In("P_EMPRESA", DbType::Float), Out(...), InOut(...).
ProcParam In(const std::string& name, vs::data::DbType type = vs::data::DbType::Unknown);
ProcParam InDefault(const std::string& name, vs::data::DbType type, Variant value);
ProcParam Out(const std::string& name, vs::data::DbType type = vs::data::DbType::Unknown);
ProcParam InOut(const std::string& name, vs::data::DbType type = vs::data::DbType::Unknown);

// raise_application_error: "ORA-<code>: <text>", code between 20000 and 20999.
[[noreturn]] void RaiseApplicationError(int code, const std::string& text);

}  // namespace vs::erpdb
