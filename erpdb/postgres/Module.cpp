// The server module: every vs_* function of a PostgreSQL database (Functions.h) is the symbol
// vs_call, which runs the built-in of the function's own name - the very code the embedded engine
// installs on SQLite (platform/sql/Builtins.cpp) - on a private in-memory SQLite connection of the
// server process, with one prepared "SELECT vs_x(?1, ...)" per name and number of arguments.
// Values are converted at the boundary (text, numeric, timestamp as a TDateTime day number); a
// built-in's Oracle error becomes the server's error with the same text, SQLSTATE VS000.

// Ours first: the server's headers redefine printf and friends.
#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/sql/Builtins.h"

extern "C" {
#include "postgres.h"
#include "fmgr.h"
#include "catalog/pg_type_d.h"
#include "utils/builtins.h"
#include "utils/date.h"
#include "utils/fmgrprotos.h"
#include "miscadmin.h"
#include "utils/lsyscache.h"
#include "utils/timestamp.h"

PG_MODULE_MAGIC;
PG_FUNCTION_INFO_V1(vs_call);
Datum vs_call(PG_FUNCTION_ARGS);
}

namespace {

// 2000-01-01, the server's epoch, as a TDateTime day number.
constexpr double kServerEpochDay = 36526;

// What the built-ins ask of the session: the server's user; pt-BR NLS, as a new session of the
// embedded engine.
class ServerSession : public vs::sql::SessionContext {
public:
    std::string User() override;
};

struct Builtins {
    sqlite3* db = nullptr;
    ServerSession session;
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

void BindText(sqlite3_stmt* st, int i, const char* p, std::size_t n) {
    if (n == 0) sqlite3_bind_null(st, i);  // Oracle has no empty texts
    else sqlite3_bind_text64(st, i, p, n, SQLITE_TRANSIENT, SQLITE_UTF8);
}

// The argument as the built-ins take it; false for a type they do not know.
bool Bind(sqlite3_stmt* st, int i, Oid type, Datum d) {
    switch (type) {
        case TEXTOID:
        case VARCHAROID:
        case BPCHAROID: {
            struct varlena* v = PG_DETOAST_DATUM_PACKED(d);
            BindText(st, i, VARDATA_ANY(v), VARSIZE_ANY_EXHDR(v));
            return true;
        }
        case UNKNOWNOID:
        case CSTRINGOID: {
            const char* s = DatumGetCString(d);
            BindText(st, i, s, std::strlen(s));
            return true;
        }
        case INT2OID: sqlite3_bind_int64(st, i, DatumGetInt16(d)); return true;
        case INT4OID: sqlite3_bind_int64(st, i, DatumGetInt32(d)); return true;
        case INT8OID: sqlite3_bind_int64(st, i, DatumGetInt64(d)); return true;
        case BOOLOID: sqlite3_bind_int64(st, i, DatumGetBool(d) ? 1 : 0); return true;
        case FLOAT4OID: sqlite3_bind_double(st, i, DatumGetFloat4(d)); return true;
        case FLOAT8OID: sqlite3_bind_double(st, i, DatumGetFloat8(d)); return true;
        case NUMERICOID: {
            const char* s = DatumGetCString(DirectFunctionCall1(numeric_out, d));
            char* end = nullptr;
            if (!std::strpbrk(s, ".eEN")) {
                errno = 0;
                long long v = std::strtoll(s, &end, 10);
                if (errno == 0 && *end == 0) {
                    sqlite3_bind_int64(st, i, v);
                    return true;
                }
            }
            sqlite3_bind_double(st, i, std::strtod(s, nullptr));
            return true;
        }
        case TIMESTAMPOID:
        case TIMESTAMPTZOID:
            sqlite3_bind_double(st, i, kServerEpochDay + static_cast<double>(DatumGetTimestamp(d)) / USECS_PER_DAY);
            return true;
        case DATEOID: sqlite3_bind_double(st, i, kServerEpochDay + DatumGetDateADT(d)); return true;
        default: return false;
    }
}

// The built-in's value as the function's declared result.
Datum Result(sqlite3_stmt* st, Oid type) {
    int kind = sqlite3_column_type(st, 0);
    switch (type) {
        case NUMERICOID:
            if (kind == SQLITE_INTEGER) return DirectFunctionCall1(int8_numeric, Int64GetDatum(sqlite3_column_int64(st, 0)));
            if (kind == SQLITE_FLOAT) return DirectFunctionCall1(float8_numeric, Float8GetDatum(sqlite3_column_double(st, 0)));
            return DirectFunctionCall3(numeric_in, CStringGetDatum(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                                       ObjectIdGetDatum(InvalidOid), Int32GetDatum(-1));
        case BOOLOID: return BoolGetDatum(sqlite3_column_int64(st, 0) != 0);
        case FLOAT8OID: return Float8GetDatum(sqlite3_column_double(st, 0));
        case INT8OID: return Int64GetDatum(sqlite3_column_int64(st, 0));
        case TIMESTAMPOID: {
            double us = (sqlite3_column_double(st, 0) - kServerEpochDay) * static_cast<double>(USECS_PER_DAY);
            return TimestampGetDatum(static_cast<Timestamp>(std::llround(us)));
        }
        default: {
            const char* s = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            return PointerGetDatum(cstring_to_text_with_len(s, sqlite3_column_bytes(st, 0)));
        }
    }
}

}  // namespace

std::string ServerSession::User() {
    std::string user = GetUserNameFromId(GetUserId(), false);
    for (char& c : user) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return user;
}

extern "C" Datum vs_call(PG_FUNCTION_ARGS) {
    // Only plain data lives in this frame: a server error leaves it by longjmp.
    char error[512] = {0};
    Datum result = 0;
    bool isNull = true;
    Site* site = static_cast<Site*>(fcinfo->flinfo->fn_extra);
    if (!site) {
        sqlite3_stmt* st = nullptr;
        {
            std::string failed;
            st = Statement(get_func_name(fcinfo->flinfo->fn_oid), PG_NARGS(), failed);
            std::strncpy(error, failed.c_str(), sizeof error - 1);
        }
        if (!st) ereport(ERROR, (errcode(MAKE_SQLSTATE('V', 'S', '0', '0', '0')), errmsg("%s", error)));
        site = static_cast<Site*>(MemoryContextAlloc(fcinfo->flinfo->fn_mcxt, sizeof(Site)));
        site->statement = st;
        site->result = get_func_rettype(fcinfo->flinfo->fn_oid);
        fcinfo->flinfo->fn_extra = site;
    }
    sqlite3_stmt* st = site->statement;
    for (int i = 0; i < PG_NARGS(); ++i) {
        if (PG_ARGISNULL(i)) {
            sqlite3_bind_null(st, i + 1);
            continue;
        }
        Oid type = get_fn_expr_argtype(fcinfo->flinfo, i);
        if (!Bind(st, i + 1, type, PG_GETARG_DATUM(i))) {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            ereport(ERROR, (errcode(MAKE_SQLSTATE('V', 'S', '0', '0', '0')),
                            errmsg("ORA-00932: inconsistent datatypes: %s", format_type_be(type))));
        }
    }
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_type(st, 0) != SQLITE_NULL) {
            result = Result(st, site->result);
            isNull = false;
        }
    } else {
        std::strncpy(error, sqlite3_errmsg(Shared().db), sizeof error - 1);
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (error[0]) ereport(ERROR, (errcode(MAKE_SQLSTATE('V', 'S', '0', '0', '0')), errmsg("%s", error)));
    if (isNull) PG_RETURN_NULL();
    return result;
}
