// The connection the data layer (TDatabase, TQuery, TStoredProc) talks to. The embedded ERP
// database implements it; the plug-in reaches the database only through these classes, so the
// host's "database handle" given to DBSync is an ISession*.
//
// Conventions every implementation keeps:
// - SQL texts are Oracle SQL, passed as the system writes them; binds are ":name" and are matched
//   by name, case-insensitively; a name used twice in one text is one value; ":1" is named "1".
// - Outside StartTransaction/Commit/Rollback every statement commits on its own (autocommit).
//   A COMMIT or ROLLBACK in SQL (a block's or a statement) ends the session's transaction;
//   inside StartTransaction the next write opens a new one, which the caller's Commit or
//   Rollback ends (InTransaction() is false until that write).
// - Failures are EOraError with the database's message, "ORA-nnnnn: text"; the session stays
//   usable, and a failed statement leaves nothing of itself behind.
// - Values are Variants: Null for SQL NULL, int64 or double for NUMBER, TDateTime for DATE,
//   string for VARCHAR2/CHAR/CLOB, bytes for BLOB. An empty string bound IN is NULL.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variant.h"

namespace vs::data {

// The database's error: Code() is the Oracle number (1017, 942, 20001 ...); the message is the
// full Oracle text, "ORA-01017: invalid username/password; logon denied" (application errors
// may carry further "ORA-06512: ..." lines after the first).
class EOraError : public Exception {
public:
    EOraError(int code, const std::string& message) : Exception(message), code_(code) {}
    int Code() const { return code_; }

    // "ORA-" + five digits + ": " + text.
    static std::string Text(int code, const std::string& text) {
        std::string digits = std::to_string(code < 0 ? -code : code);
        while (digits.size() < 5) digits.insert(digits.begin(), '0');
        return "ORA-" + digits + ": " + text;
    }
    static EOraError Make(int code, const std::string& text) { return EOraError(code, Text(code, text)); }

private:
    int code_;
};

// Declared type of a result column or a parameter, as BDE's Oracle driver reports them with
// "ENABLE INTEGERS=FALSE" and "ENABLE BCD=FALSE": every NUMBER is a Float.
enum class DbType {
    Unknown,
    String,    // VARCHAR2, CHAR, NVARCHAR2
    Float,     // NUMBER, INTEGER, FLOAT
    DateTime,  // DATE, TIMESTAMP
    Memo,      // CLOB, LONG
    Blob,      // BLOB, RAW, LONG RAW
};

struct ColumnInfo {
    std::string name;  // as the database reports it: unquoted aliases in upper case
    DbType type = DbType::Unknown;
    int size = 0;       // characters for String, 0 when not known
    int precision = 0;  // NUMBER(p,s): p; 0 when not declared
    int scale = 0;      // NUMBER(p,s): s
};

enum class ParamDir { In, Out, InOut, Result };

struct Param {
    std::string name;  // without the colon
    Variant value;     // IN value; OUT/IN OUT/Result values are written back here
    ParamDir dir = ParamDir::In;
    DbType type = DbType::Unknown;  // for OUT values: the type the caller wants back
};
using Params = std::vector<Param>;

// The rows of one SELECT, read forward once.
class ICursor {
public:
    virtual ~ICursor() = default;
    virtual const std::vector<ColumnInfo>& Columns() const = 0;
    // Columns() as a list that is never changed and may be shared by the runs of one prepared
    // statement (the same list: the same columns); empty when the cursor has none such.
    virtual const std::shared_ptr<const std::vector<ColumnInfo>>& SharedColumns() const {
        static const std::shared_ptr<const std::vector<ColumnInfo>> none;
        return none;
    }
    // Fills `row` with the next row (one Variant per column); false after the last row.
    virtual bool Fetch(std::vector<Variant>& row) = 0;
};

// What a session keeps of one caller's statement from one run to the next (a screen reopens the
// same query with new parameters all day). Opaque to the caller, which only holds it.
class IKeptStatement {
public:
    virtual ~IKeptStatement() = default;
    // Which kind of session made it (an address of that implementation's own).
    const void* maker = nullptr;
    // Set by the caller before each run: the text and the parameters' names, in their order, are
    // byte for byte those of its last run with this statement (the caller has compared them as it
    // made its list), so the session need not compare them again. False: the session compares.
    bool asLastRun = false;
};

// Where a query's rows go as they are read.
class IRowSink {
public:
    virtual ~IRowSink() = default;
    // Before the first row, also when there is none: the result's columns, `shared` as
    // ICursor::SharedColumns tells it.
    virtual void Columns(const std::vector<ColumnInfo>& columns,
                         const std::shared_ptr<const std::vector<ColumnInfo>>& shared) = 0;
    // The room for the next row, empty: the session appends one value per column, never an
    // Empty one (Null for SQL NULL).
    virtual std::vector<Variant>& Row() = 0;
    // Row()'s room, or one that still holds a row read before (a query reopened by key reads its
    // one row where the last one was): holding as many values as the columns, the session writes
    // each value over the one in its place, else it empties the room and appends as into Row()'s.
    virtual std::vector<Variant>& RowToWrite() { return Row(); }
};

class ISession;

// Opens further sessions on a server of the same engine (second connections of the system:
// supervisor confirmation, attachment database ...).
class IDriver {
public:
    virtual ~IDriver() = default;
    // Logs in; a wrong user or password raises ORA-01017, an unknown server ORA-12154.
    virtual std::unique_ptr<ISession> Connect(const std::string& serverName, const std::string& userName,
                                              const std::string& password) = 0;
};

// One logged-in database session. Its state (current user, current company, NLS settings,
// enabled roles, replication mode ...) lives in the engine and is set through SQL.
class ISession {
public:
    virtual ~ISession() = default;

    virtual IDriver& Driver() = 0;
    virtual std::string ServerName() const = 0;
    virtual std::string UserName() const = 0;  // upper case, as USER returns it
    // Whether rows come over a connection from a server process (each row read costs its share of
    // the trip), not from inside this process: a long result is then counted and read a page at a
    // time rather than all its keys at once.
    virtual bool RowsFromServer() const { return false; }

    // A SELECT (anything else raises ORA-24374); the cursor stays valid after later statements
    // and transaction ends.
    virtual std::unique_ptr<ICursor> OpenCursor(const std::string& sql, const Params& params) = 0;
    // OpenCursor's rows handed to `sink` as they are read. `kept` is what the session left of the
    // caller's last run (empty at first): the caller holds it for its next run and empties it
    // when its text changes. A session may keep nothing: then this reads a cursor.
    virtual void OpenInto(const std::string& sql, const Params& params, std::unique_ptr<IKeptStatement>& kept,
                          IRowSink& sink) {
        (void)kept;
        std::unique_ptr<ICursor> cursor = OpenCursor(sql, params);
        sink.Columns(cursor->Columns(), cursor->SharedColumns());
        std::vector<Variant> row;
        while (cursor->Fetch(row)) {
            for (Variant& v : row)
                if (v.IsEmpty()) v = Variant::Null();
            sink.Row().swap(row);
            row.clear();
        }
    }
    // DML, DDL, LOCK TABLE, SET ROLE, COMMIT/ROLLBACK or an anonymous PL/SQL block; the binds a
    // block assigns (":x := ...", OUT arguments) are written back into `params`, converted to the
    // Param's type when it has one. Returns the rows affected (SQL%ROWCOUNT of the last DML for a
    // block, 0 for anything else). DDL commits what is pending first, as in Oracle.
    virtual int64_t Execute(const std::string& sql, Params& params) = 0;
    // Execute run again with what the session left of the caller's last run in `kept`, as OpenInto
    // keeps a query's. A session may keep nothing: then this is Execute.
    virtual int64_t ExecuteKept(const std::string& sql, Params& params, std::unique_ptr<IKeptStatement>& kept) {
        (void)kept;
        return Execute(sql, params);
    }
    // Makes ready what a later run of `sql` would make first (its translation, the engine's
    // prepared statement, the catalog it reads), running nothing: no row read or written, no
    // sequence drawn, no lock taken. A session may keep nothing: then this does nothing. A text
    // that cannot be made ready raises what its run would (one that does not parse; what the
    // schema lacks, where the engine prepares before a run).
    virtual void Prepare(const std::string& sql) { (void)sql; }
    // Calls a stored procedure or function by its Oracle name ("KODRU.PKG_KODRU.SET_EMPRESA").
    // Params are matched by name, or by position when the names are empty; a function's value
    // goes to the Param whose dir is Result.
    virtual void CallProcedure(const std::string& name, Params& params) = 0;
    // The declared parameters of a stored procedure or function (what TStoredProc prepares);
    // ORA-06550 when the name is unknown.
    virtual Params DescribeProcedure(const std::string& name) = 0;

    // An explicit transaction until Commit or Rollback; raises ORA-01453 when one is open already.
    virtual void StartTransaction() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual bool InTransaction() const = 0;
    // How long a statement waits for another session's write lock, in milliseconds (-1: not told).
    virtual int LockWait() const { return -1; }
};

}  // namespace vs::data
