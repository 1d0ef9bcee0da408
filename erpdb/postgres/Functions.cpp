#include "erpdb/postgres/Functions.h"

namespace vs::erpdb::pg {

namespace {

// name, arguments ("any" takes whatever the SQL gives; the built-in converts as Oracle does),
// result
struct Function {
    const char* name;
    const char* args;
    const char* returns;
    const char* symbol = "vs_call";
    const char* volatility = "STABLE PARALLEL SAFE";  // formats and number texts follow the session's NLS
};

constexpr Function kFunctions[] = {
    {"vs_concat", "VARIADIC \"any\"", "text"},
    {"vs_substr", "\"any\", \"any\"", "text"},
    {"vs_substr", "\"any\", \"any\", \"any\"", "text"},
    {"vs_instr", "VARIADIC \"any\"", "numeric"},
    {"vs_length", "\"any\"", "numeric"},
    {"vs_lpad", "VARIADIC \"any\"", "text"},
    {"vs_rpad", "VARIADIC \"any\"", "text"},
    {"vs_translate", "\"any\", \"any\", \"any\"", "text"},
    {"vs_replace", "VARIADIC \"any\"", "text"},
    {"vs_upper", "\"any\"", "text"},
    {"vs_lower", "\"any\"", "text"},
    {"vs_initcap", "\"any\"", "text"},
    {"vs_ltrim", "VARIADIC \"any\"", "text"},
    {"vs_rtrim", "VARIADIC \"any\"", "text"},
    {"vs_chr", "\"any\"", "text"},
    {"vs_ascii", "\"any\"", "numeric"},
    {"vs_div", "\"any\", \"any\"", "numeric"},
    {"vs_mod", "\"any\", \"any\"", "numeric"},
    {"vs_round", "VARIADIC \"any\"", "numeric"},
    {"vs_trunc", "VARIADIC \"any\"", "numeric"},
    // of a DATE: a DATE (the server takes these over the ones above for a timestamp)
    {"vs_round", "timestamp", "timestamp"},
    {"vs_round", "timestamp, \"any\"", "timestamp"},
    {"vs_trunc", "timestamp", "timestamp"},
    {"vs_trunc", "timestamp, \"any\"", "timestamp"},
    {"vs_sign", "\"any\"", "numeric"},
    {"vs_to_char", "VARIADIC \"any\"", "text"},
    {"vs_to_date", "VARIADIC \"any\"", "timestamp"},
    {"vs_to_number", "VARIADIC \"any\"", "numeric"},
    {"vs_add_months", "\"any\", \"any\"", "timestamp"},
    {"vs_last_day", "\"any\"", "timestamp"},
    {"vs_months_between", "\"any\", \"any\"", "numeric"},
    {"vs_extract", "\"any\", \"any\"", "numeric"},
    {"vs_trim", "\"any\", \"any\", \"any\"", "text"},
    {"vs_power", "\"any\", \"any\"", "numeric"},
    {"vs_sqrt", "\"any\"", "numeric"},
    {"vs_ceil", "\"any\"", "numeric"},
    {"vs_floor", "\"any\"", "numeric"},
    // what the translated SQL writes around values: Oracle's comparison, number reading, storing
    {"vs_eq", "\"any\", \"any\"", "boolean"},
    {"vs_num", "\"any\"", "numeric"},
    {"vs_dec", "\"any\"", "numeric"},
    {"vs_date", "\"any\"", "timestamp"},
    {"vs_store_num", "\"any\", \"any\", \"any\"", "numeric"},
    {"vs_store_date", "\"any\"", "timestamp"},
    {"vs_store_text", "\"any\", \"any\", \"any\"", "text"},
    {"vs_store_char", "\"any\", \"any\", \"any\"", "text"},
    {"vs_sysdate", "", "timestamp"},
    {"vs_user", "", "text"},
    // a call by name from a client session, run by the server module
    {"vs_pkg_call", "text, text", "text", "vs_pkg_call", "VOLATILE"},
};

std::string Literal(const std::string& s) {
    std::string r = "'";
    for (char c : s) r += c == '\'' ? std::string("''") : std::string(1, c);
    return r + "'";
}

}  // namespace

std::string InstallScript(const std::string& modulePath, const std::string& schema) {
    std::string out = "CREATE SCHEMA IF NOT EXISTS \"" + schema + "\";\n";
    for (const Function& f : kFunctions) {
        out += "CREATE OR REPLACE FUNCTION \"" + schema + "\"." + f.name + "(" + f.args + ") RETURNS " + f.returns +
               " AS " + Literal(modulePath) + ", '" + f.symbol + "' LANGUAGE C " + f.volatility + ";\n";
    }
    // The database's packages in SQL, run by the server module (they read and write the database):
    // one function per result type, in SQL and in PL/SQL, with and without arguments.
    for (const char* base : {"vs_pkg", "vs_pkg_pl"})
        for (const auto& [suffix, returns] : {std::pair{"", "text"}, {"_n", "numeric"}, {"_d", "timestamp"}})
            for (const char* args : {"text, text", "text, text, VARIADIC \"any\""})
                out += "CREATE OR REPLACE FUNCTION \"" + schema + "\"." + base + suffix + "(" + args + ") RETURNS " + returns +
                       " AS " + Literal(modulePath) + ", 'vs_pkg_fn' LANGUAGE C VOLATILE;\n";
    // The database's row-returning functions, read with TABLE() in FROM: the SQL gives the columns.
    for (const char* args : {"text, text", "text, text, VARIADIC \"any\""})
        out += "CREATE OR REPLACE FUNCTION \"" + schema + "\".vs_pkg_rows(" + args + ") RETURNS SETOF record AS " +
               Literal(modulePath) + ", 'vs_pkg_rows' LANGUAGE C VOLATILE;\n";
    // Dates in days, as Oracle counts them (to the second): DATE + n, n + DATE, DATE - n, and
    // DATE - DATE in days. The server's own timestamp - timestamp gives an interval: the search
    // path puts these before pg_catalog (ServerSession).
    const std::string q = "\"" + schema + "\".";
    out += "CREATE OR REPLACE FUNCTION " + q + "vs_add_days(timestamp, numeric) RETURNS timestamp AS $$ SELECT $1 + "
           "round($2 * 86400) * interval '1 second' $$ LANGUAGE SQL IMMUTABLE PARALLEL SAFE;\n"
           "CREATE OR REPLACE FUNCTION " + q + "vs_add_days(numeric, timestamp) RETURNS timestamp AS $$ SELECT $2 + "
           "round($1 * 86400) * interval '1 second' $$ LANGUAGE SQL IMMUTABLE PARALLEL SAFE;\n"
           "CREATE OR REPLACE FUNCTION " + q + "vs_sub_days(timestamp, numeric) RETURNS timestamp AS $$ SELECT $1 - "
           "round($2 * 86400) * interval '1 second' $$ LANGUAGE SQL IMMUTABLE PARALLEL SAFE;\n"
           "CREATE OR REPLACE FUNCTION " + q + "vs_days_between(timestamp, timestamp) RETURNS numeric AS $$ SELECT "
           "extract(epoch FROM $1 OPERATOR(pg_catalog.-) $2) / 86400 $$ LANGUAGE SQL IMMUTABLE PARALLEL SAFE;\n";
    for (const char* op : {"+(timestamp, numeric) vs_add_days", "+(numeric, timestamp) vs_add_days",
                           "-(timestamp, numeric) vs_sub_days", "-(timestamp, timestamp) vs_days_between"}) {
        std::string o = op;
        std::size_t open = o.find('('), comma = o.find(','), close = o.find(')');
        std::string left = o.substr(open + 1, comma - open - 1), right = o.substr(comma + 2, close - comma - 2);
        std::string signature = q + o.substr(0, open) + " (" + left + ", " + right + ")";
        out += "DROP OPERATOR IF EXISTS " + signature + ";\nCREATE OPERATOR " + q + o.substr(0, open) + " (LEFTARG = " +
               left + ", RIGHTARG = " + right + ", FUNCTION = " + q + o.substr(close + 2) + ");\n";
    }
    // A new session clears what an ended one of the same process number left in the global
    // temporary tables (as their owner: the session reads them only through their views).
    out += "CREATE OR REPLACE FUNCTION " + q + "vs_session_clean() RETURNS void AS $$ DECLARE r record; BEGIN FOR r IN "
           "SELECT n.nspname, c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind = "
           "'r' AND c.relname LIKE 'vs\\_gtt\\_%' AND n.nspname LIKE 'KODRU%' LOOP EXECUTE format('DELETE FROM %I.%I "
           "WHERE vs_session = pg_backend_pid()', r.nspname, r.relname); END LOOP; END $$ LANGUAGE plpgsql VOLATILE "
           "SECURITY DEFINER SET search_path = pg_catalog;\n";
    // Sequences are the server's own; a missing one is Oracle's error.
    for (const char* f : {"nextval", "currval"})
        out += "CREATE OR REPLACE FUNCTION \"" + schema + "\".vs_" + f + "(text) RETURNS numeric AS $$ BEGIN RETURN " + f +
               "(format('%I.%I', split_part($1, '.', 1), split_part($1, '.', 2)))::numeric; EXCEPTION WHEN undefined_table "
               "THEN RAISE EXCEPTION USING ERRCODE = 'VS000', MESSAGE = 'ORA-02289: sequence does not exist (' || $1 || ')'; "
               "END $$ LANGUAGE plpgsql VOLATILE;\n";
    return out;
}

}  // namespace vs::erpdb::pg
