// The server module: every vs_* function of a PostgreSQL database (Functions.h) is the symbol
// vs_call, which runs the built-in of the function's own name - the very code the embedded engine
// installs on SQLite (platform/sql/Builtins.cpp) - on a private in-memory SQLite connection of the
// server process, with one prepared "SELECT vs_x(?1, ...)" per name and number of arguments.
// Values cross as ModuleValues.h converts them; the built-ins read the session's NLS and user from
// the packages' session of the backend; a built-in's Oracle error becomes the server's error with
// the same text, SQLSTATE VS000.

// Ours first: the server's headers redefine printf and friends.
#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include "erpdb/engine/Engine.h"
#include "erpdb/postgres/ModuleValues.h"
#include "platform/sql/Builtins.h"
#include "platform/sql/DateMath.h"

extern "C" {
#include "postgres.h"
#include "fmgr.h"
#include "catalog/namespace.h"
#include "catalog/pg_type_d.h"
#include "commands/sequence.h"
#include "nodes/makefuncs.h"
#include "utils/builtins.h"
#include "utils/date.h"
#include "utils/fmgrprotos.h"
#include "miscadmin.h"
#include "utils/inval.h"
#include "utils/lsyscache.h"
#include "utils/syscache.h"
#include "utils/timestamp.h"

PG_MODULE_MAGIC;
PG_FUNCTION_INFO_V1(vs_call);
Datum vs_call(PG_FUNCTION_ARGS);
PG_FUNCTION_INFO_V1(vs_date_plus);
PG_FUNCTION_INFO_V1(vs_date_plus_left);
PG_FUNCTION_INFO_V1(vs_date_minus);
PG_FUNCTION_INFO_V1(vs_dates_apart);
Datum vs_date_plus(PG_FUNCTION_ARGS);
Datum vs_date_plus_left(PG_FUNCTION_ARGS);
Datum vs_date_minus(PG_FUNCTION_ARGS);
Datum vs_dates_apart(PG_FUNCTION_ARGS);
PG_FUNCTION_INFO_V1(vs_sequence_next);
PG_FUNCTION_INFO_V1(vs_sequence_current);
Datum vs_sequence_next(PG_FUNCTION_ARGS);
Datum vs_sequence_current(PG_FUNCTION_ARGS);
}

namespace {

// What the built-ins ask of the session: the backend's packages' session state.
class BackendContext final : public vs::sql::SessionContext {
public:
    const vs::sql::Nls& NlsSettings() override { return vs::erpdb::pg::BackendState().nls; }
    std::string User() override { return vs::erpdb::pg::BackendState().user; }
    std::int64_t Uid() override { return vs::erpdb::pg::BackendState().uid; }
};

struct Builtins {
    sqlite3* db = nullptr;
    BackendContext session;
    std::unordered_map<std::string, sqlite3_stmt*> statements;
};

Builtins& Shared() {
    static Builtins b;
    if (!b.db) {
        sqlite3_open_v2(":memory:", &b.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        vs::sql::RegisterBuiltins(b.db, &b.session);
    }
    return b;
}

// What one call site keeps between rows (plain data: it lives in the server's memory context).
struct Site {
    sqlite3_stmt* statement;
    Oid result;
};

// Each function's site as its first call site made it, by the function's number and its number of
// arguments, for the backend's life: every run of a kept plan sets up its expressions anew, and
// each of its call sites would look up the function's name, its result type and its statement
// again. A function renamed, replaced or dropped forgets them all (FunctionsChanged).
std::unordered_map<std::uint64_t, Site>& KnownSites() {
    static std::unordered_map<std::uint64_t, Site> known;
    return known;
}

void FunctionsChanged(Datum, int, uint32) { KnownSites().clear(); }

std::uint64_t SiteKey(Oid fn, int argc) { return (static_cast<std::uint64_t>(fn) << 16) | static_cast<std::uint16_t>(argc); }

bool KnownSiteOf(Oid fn, int argc, Site* out) {
    static const bool listening = [] {
        CacheRegisterSyscacheCallback(PROCOID, FunctionsChanged, Datum(0));
        return true;
    }();
    (void)listening;
    auto it = KnownSites().find(SiteKey(fn, argc));
    if (it == KnownSites().end()) return false;
    *out = it->second;
    return true;
}

void KeepSite(Oid fn, int argc, const Site& site) { KnownSites()[SiteKey(fn, argc)] = site; }

sqlite3_stmt* Statement(const char* name, int argc, std::string& error) {
    Builtins& b = Shared();
    std::string key = std::string(name) + "/" + std::to_string(argc);
    auto it = b.statements.find(key);
    if (it != b.statements.end()) return it->second;
    std::string sql = std::string("SELECT ") + name + "(";
    for (int i = 0; i < argc; ++i) sql += (i ? ", ?" : "?") + std::to_string(i + 1);
    sql += ")";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(b.db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
        error = std::string("ORA-00904: ") + name + ": invalid identifier";
        return nullptr;
    }
    b.statements.emplace(key, st);
    return st;
}

// Binds the call's arguments and steps it once: false with the Oracle text in `error` when it
// failed; the value in `result` (null when there is none). No C++ object lives here: a server
// error in a conversion leaves by longjmp.
bool Run(sqlite3_stmt* st, FunctionCallInfo fcinfo, Oid resultType, Datum* result, bool* isNull, char* error,
         std::size_t size) {
    for (int i = 0; i < PG_NARGS(); ++i) {
        if (PG_ARGISNULL(i)) sqlite3_bind_null(st, i + 1);
        else vs::erpdb::pg::BindDatum(st, i + 1, get_fn_expr_argtype(fcinfo->flinfo, i), PG_GETARG_DATUM(i));
    }
    bool ok = true;
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_type(st, 0) != SQLITE_NULL) {
            *result = vs::erpdb::pg::ResultDatum(st, resultType);
            *isNull = false;
        }
    } else {
        vs::erpdb::pg::CopyText(error, size, sqlite3_errmsg(Shared().db));
        ok = false;
    }
    // (every argument is bound again by the next call: the statement has one parameter per argument)
    sqlite3_reset(st);
    return ok;
}

}  // namespace

extern "C" Datum vs_call(PG_FUNCTION_ARGS) {
    // Only plain data lives in this frame: a server error leaves it by longjmp.
    char error[512];
    error[0] = 0;
    Datum result = 0;
    bool isNull = true;
    Site* site = static_cast<Site*>(fcinfo->flinfo->fn_extra);
    if (!site) {
        const Oid fn = fcinfo->flinfo->fn_oid;
        Site known;
        if (!KnownSiteOf(fn, PG_NARGS(), &known)) {
            sqlite3_stmt* st = nullptr;
            {
                std::string failed;
                st = Statement(get_func_name(fn), PG_NARGS(), failed);
                vs::erpdb::pg::CopyText(error, sizeof error, failed.c_str());
            }
            if (!st) ereport(ERROR, (errcode(MAKE_SQLSTATE('V', 'S', '0', '0', '0')), errmsg("%s", error)));
            known = {st, get_func_rettype(fn)};
            KeepSite(fn, PG_NARGS(), known);
        }
        site = static_cast<Site*>(MemoryContextAlloc(fcinfo->flinfo->fn_mcxt, sizeof(Site)));
        *site = known;
        fcinfo->flinfo->fn_extra = site;
    }
    Run(site->statement, fcinfo, site->result, &result, &isNull, error, sizeof error);
    if (error[0]) ereport(ERROR, (errcode(MAKE_SQLSTATE('V', 'S', '0', '0', '0')), errmsg("%s", error)));
    if (isNull) PG_RETURN_NULL();
    return result;
}

// Oracle's date arithmetic as the server's operators on its timestamps (Functions.h): the same
// rule as the built-ins' (DateMath.h), without a call of theirs for every row.
namespace {

double Days(Datum numeric) { return DatumGetFloat8(DirectFunctionCall1(numeric_float8, numeric)); }

Datum DateOf(double day) {
    if (!vs::sql::datemath::InCalendar(day))
        ereport(ERROR, (errcode(MAKE_SQLSTATE('V', 'S', '0', '0', '0')), errmsg("ORA-01841: %s", vs::sql::datemath::kYearOutOfRange)));
    return vs::erpdb::pg::TimestampOfDay(day);
}

}  // namespace

extern "C" Datum vs_date_plus(PG_FUNCTION_ARGS) {
    return DateOf(vs::erpdb::pg::DayOfTimestamp(PG_GETARG_DATUM(0)) + Days(PG_GETARG_DATUM(1)));
}
extern "C" Datum vs_date_plus_left(PG_FUNCTION_ARGS) {
    return DateOf(Days(PG_GETARG_DATUM(0)) + vs::erpdb::pg::DayOfTimestamp(PG_GETARG_DATUM(1)));
}
extern "C" Datum vs_date_minus(PG_FUNCTION_ARGS) {
    return DateOf(vs::erpdb::pg::DayOfTimestamp(PG_GETARG_DATUM(0)) - Days(PG_GETARG_DATUM(1)));
}
extern "C" Datum vs_dates_apart(PG_FUNCTION_ARGS) {
    const double days = vs::erpdb::pg::DayOfTimestamp(PG_GETARG_DATUM(0)) - vs::erpdb::pg::DayOfTimestamp(PG_GETARG_DATUM(1));
    return DirectFunctionCall1(float8_numeric, Float8GetDatum(days));
}

// Oracle's SEQ.NEXTVAL and SEQ.CURRVAL, the sequence named 'SCHEMA.NAME' as it was created (exact
// case): the server's own sequence, found by name on each call (two catalog cache reads), without
// a procedural function and the subtransaction its error handler would cost on every call.
namespace {

constexpr std::size_t kSequenceName = 200;

// The sequence's number, or ORA-02289 with the name when there is none.
Oid SequenceNamed(FunctionCallInfo fcinfo, char* name) {
    if (PG_ARGISNULL(0)) ereport(ERROR, (errcode(MAKE_SQLSTATE('V', 'S', '0', '0', '0')), errmsg("ORA-02289: sequence does not exist ()")));
    text* arg = PG_GETARG_TEXT_PP(0);
    const int n = static_cast<int>(VARSIZE_ANY_EXHDR(arg));
    const int kept = n < static_cast<int>(kSequenceName) - 1 ? n : static_cast<int>(kSequenceName) - 1;
    std::memcpy(name, VARDATA_ANY(arg), static_cast<std::size_t>(kept));
    name[kept] = 0;
    Oid relid = InvalidOid;
    if (char* dot = std::strchr(name, '.'); dot && kept == n) {
        char schema[kSequenceName];
        std::memcpy(schema, name, static_cast<std::size_t>(dot - name));
        schema[dot - name] = 0;
        // the part after the first dot up to the next, as split_part reads it
        char object[kSequenceName];
        const char* end = std::strchr(dot + 1, '.');
        const std::size_t len = end ? static_cast<std::size_t>(end - dot - 1) : std::strlen(dot + 1);
        std::memcpy(object, dot + 1, len);
        object[len] = 0;
        if (schema[0] && object[0]) relid = RangeVarGetRelid(makeRangeVar(schema, object, -1), NoLock, true);
    }
    if (!OidIsValid(relid))
        ereport(ERROR, (errcode(MAKE_SQLSTATE('V', 'S', '0', '0', '0')), errmsg("ORA-02289: sequence does not exist (%s)", name)));
    return relid;
}

}  // namespace

extern "C" Datum vs_sequence_next(PG_FUNCTION_ARGS) {
    char name[kSequenceName];
    const Oid relid = SequenceNamed(fcinfo, name);
    return DirectFunctionCall1(int8_numeric, Int64GetDatum(nextval_internal(relid, true)));
}

extern "C" Datum vs_sequence_current(PG_FUNCTION_ARGS) {
    char name[kSequenceName];
    const Oid relid = SequenceNamed(fcinfo, name);
    MemoryContext caller = CurrentMemoryContext;
    volatile Datum value = 0;
    volatile bool undefined = false;
    PG_TRY();
    {
        value = DirectFunctionCall1(currval_oid, ObjectIdGetDatum(relid));
    }
    PG_CATCH();
    {
        // CURRVAL before this session's first NEXTVAL is Oracle's error; any other goes on as it is
        MemoryContextSwitchTo(caller);
        ErrorData* e = CopyErrorData();
        if (e->sqlerrcode != ERRCODE_OBJECT_NOT_IN_PREREQUISITE_STATE) {
            FreeErrorData(e);
            PG_RE_THROW();
        }
        FreeErrorData(e);
        FlushErrorState();
        undefined = true;
    }
    PG_END_TRY();
    if (undefined)
        ereport(ERROR, (errcode(MAKE_SQLSTATE('V', 'S', '0', '0', '0')),
                        errmsg("ORA-08002: sequence %s.CURRVAL is not yet defined in this session", name)));
    return DirectFunctionCall1(int8_numeric, Int64GetDatum(DatumGetInt64(value)));
}
