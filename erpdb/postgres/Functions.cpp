#include "erpdb/postgres/Functions.h"

#include <tuple>
#include <vector>

#include "platform/sql/Builtins.h"

namespace vs::erpdb::pg {

namespace {

std::string Literal(const std::string& s) {
    std::string r = "'";
    for (char c : s) r += c == '\'' ? std::string("''") : std::string(1, c);
    return r + "'";
}

// The arguments of a built-in of `argc` arguments (-1: any number) after `first` fixed ones.
std::string Arguments(int argc, const std::vector<const char*>& first) {
    std::string out;
    for (const char* f : first) out += (out.empty() ? "" : ", ") + std::string(f);
    const int rest = argc < 0 ? -1 : argc - static_cast<int>(first.size());
    if (rest < 0) return out + (out.empty() ? "" : ", ") + "VARIADIC \"any\"";
    for (int i = 0; i < rest; ++i) out += (out.empty() ? "" : ", ") + std::string("\"any\"");
    return out;
}

}  // namespace

std::string InstallScript(const std::string& modulePath, const std::string& schema) {
    using vs::sql::ServerResult;
    const std::string q = "\"" + schema + "\".";
    std::string out = "CREATE SCHEMA IF NOT EXISTS \"" + schema + "\";\n";
    auto function = [&](const std::string& name, const std::string& args, const char* returns, bool fixed = true) {
        // Formats and number texts follow the session's NLS, kept by this backend: not in a
        // parallel worker, which has a state of its own. One that follows nothing may be indexed.
        out += "CREATE OR REPLACE FUNCTION " + q + name + "(" + args + ") RETURNS " + returns + " AS " +
               Literal(modulePath) + ", 'vs_call' LANGUAGE C " + (fixed ? "IMMUTABLE" : "STABLE") +
               " PARALLEL RESTRICTED;\n";
    };
    // Every built-in of the embedded engine's registration, run by the server module with its code.
    for (const vs::sql::BuiltinInfo& b : vs::sql::Builtins()) {
        const std::string any = Arguments(b.argc, {});
        const bool fixed = b.fixed;
        switch (b.server) {
            case ServerResult::None: break;
            case ServerResult::Text: function(b.name, any, "text", fixed); break;
            case ServerResult::Number: function(b.name, any, "numeric", fixed); break;
            case ServerResult::Integer: function(b.name, any, "bigint", fixed); break;
            case ServerResult::Date: function(b.name, any, "timestamp", fixed); break;
            case ServerResult::Boolean: function(b.name, any, "boolean", fixed); break;
            case ServerResult::NumberOrDate:
            case ServerResult::AsFirst:
                // of a DATE a DATE (the server takes these over the others for a timestamp), of a
                // text a text
                function(b.name, any, "numeric", fixed);
                for (const char* type : {"timestamp", "text"}) {
                    if (b.server == ServerResult::NumberOrDate && std::string(type) == "text") continue;
                    if (b.argc < 0) function(b.name, type, type, fixed);
                    if (b.argc != 0) function(b.name, Arguments(b.argc, {type}), type, fixed);
                }
                break;
        }
    }
    // Oracle's date arithmetic in days as the server's operators on its timestamps: DATE + n,
    // n + DATE, DATE - n, DATE - DATE, by the built-ins' rule (the search path puts them before
    // pg_catalog's, ServerSession).
    for (const auto& [name, args, returns, symbol] :
         {std::tuple{"vs_add_days", "timestamp, numeric", "timestamp", "vs_date_plus"},
          {"vs_add_days", "numeric, timestamp", "timestamp", "vs_date_plus_left"},
          {"vs_sub_days", "timestamp, numeric", "timestamp", "vs_date_minus"},
          {"vs_days_between", "timestamp, timestamp", "numeric", "vs_dates_apart"}})
        out += "CREATE OR REPLACE FUNCTION " + q + name + "(" + args + ") RETURNS " + returns + " AS " + Literal(modulePath) +
               ", '" + symbol + "' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;\n";
    for (const char* op : {"+(timestamp, numeric) vs_add_days", "+(numeric, timestamp) vs_add_days",
                           "-(timestamp, numeric) vs_sub_days", "-(timestamp, timestamp) vs_days_between"}) {
        std::string o = op;
        std::size_t open = o.find('('), comma = o.find(','), close = o.find(')');
        std::string left = o.substr(open + 1, comma - open - 1), right = o.substr(comma + 2, close - comma - 2);
        std::string signature = q + o.substr(0, open) + " (" + left + ", " + right + ")";
        out += "DROP OPERATOR IF EXISTS " + signature + ";\nCREATE OPERATOR " + q + o.substr(0, open) + " (LEFTARG = " +
               left + ", RIGHTARG = " + right + ", FUNCTION = " + q + o.substr(close + 2) + ");\n";
    }
    // a call by name from a client session, run by the server module
    out += "CREATE OR REPLACE FUNCTION " + q + "vs_pkg_call(text, text) RETURNS text AS " + Literal(modulePath) +
           ", 'vs_pkg_call' LANGUAGE C VOLATILE;\n";
    // The database's packages in SQL, run by the server module: one function per result type, in
    // SQL and in PL/SQL, with and without arguments. A function a SQL statement calls writes nothing
    // there (Oracle refuses its DML, ORA-14551) and how often it runs is the plan's: STABLE, so that
    // a join on its value reads the other table by key once per row instead of calling it for every
    // pair of rows. PL/SQL's calls may write: VOLATILE. Either runs its own SQL on a snapshot of its
    // own (the module's SPI is never read-only).
    for (const char* base : {"vs_pkg", "vs_pkg_pl"})
        for (const auto& [suffix, returns] : {std::pair{"", "text"}, {"_n", "numeric"}, {"_d", "timestamp"}})
            for (const char* args : {"text, text", "text, text, VARIADIC \"any\""})
                out += "CREATE OR REPLACE FUNCTION \"" + schema + "\"." + base + suffix + "(" + args + ") RETURNS " + returns +
                       " AS " + Literal(modulePath) + ", 'vs_pkg_fn' LANGUAGE C " +
                       (std::string(base) == "vs_pkg" ? "STABLE" : "VOLATILE") + ";\n";
    // The database's row-returning functions, read with TABLE() in FROM: the SQL gives the columns.
    for (const char* args : {"text, text", "text, text, VARIADIC \"any\""})
        out += "CREATE OR REPLACE FUNCTION \"" + schema + "\".vs_pkg_rows(" + args + ") RETURNS SETOF record AS " +
               Literal(modulePath) + ", 'vs_pkg_rows' LANGUAGE C VOLATILE;\n";
    // A new session clears what an ended one of the same process number left in the global
    // temporary tables (as their owner: the session reads them only through their views).
    out += "CREATE OR REPLACE FUNCTION " + q + "vs_session_clean() RETURNS void AS $$ DECLARE r record; BEGIN FOR r IN "
           "SELECT n.nspname, c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind = "
           "'r' AND c.relname LIKE 'vs\\_gtt\\_%' AND n.nspname LIKE 'KODRU%' LOOP EXECUTE format('DELETE FROM %I.%I "
           "WHERE vs_session = pg_backend_pid()', r.nspname, r.relname); END LOOP; END $$ LANGUAGE plpgsql VOLATILE "
           "SECURITY DEFINER SET search_path = pg_catalog;\n";
    // DDL made by any session (a host, a DBA, the ERP's other modules), told to the sessions
    // when it commits, so that each reads the tables' columns again.
    out += "CREATE OR REPLACE FUNCTION " + q + "vs_schema_changed() RETURNS event_trigger AS $$ BEGIN PERFORM "
           "pg_notify('vs_schema_changed', ''); END $$ LANGUAGE plpgsql;\n"
           "DROP EVENT TRIGGER IF EXISTS vs_schema_changed;\n"
           "CREATE EVENT TRIGGER vs_schema_changed ON ddl_command_end EXECUTE FUNCTION " + q + "vs_schema_changed();\n";
    // Sequences are the server's own, and a session's CURRVAL its backend's; a missing one, or
    // CURRVAL before NEXTVAL, is Oracle's error.
    for (const auto& [f, symbol] : {std::pair{"nextval", "vs_sequence_next"}, {"currval", "vs_sequence_current"}})
        out += "CREATE OR REPLACE FUNCTION " + q + "vs_" + f + "(text) RETURNS numeric AS " + Literal(modulePath) + ", '" +
               symbol + "' LANGUAGE C VOLATILE;\n";
    return out;
}

}  // namespace vs::erpdb::pg
