// The database's packages (erpdb/packages) inside the server, where SQL calls them, also in a
// WHERE for every row: the same C++ the embedded engine runs, its SQL translated by the same front
// end and run over SPI in the caller's transaction, a subtransaction per statement (a failed one
// undoes only itself, and a package's handler may go on). The session state the packages keep
// (KODRU.PKG_KODRU's company, the NLS procedure ...) is this backend's, so a client's call by name
// and its SQL's calls see one state.
//
//   vs_pkg(name, types, args...)         a function in SQL: text, vs_pkg_n numeric, vs_pkg_d timestamp
//   vs_pkg_rows(name, types, args...)    a row-returning function read with TABLE() in FROM
//   vs_pkg_call(name, packed arguments)  a call by name from a client session: the result and every
//                                        argument's value after the call, packed (Wire.h)
//
// C++ and the server's errors never cross each other's frames: SPI runs inside PG_TRY and its
// error comes out as the Oracle error; a C++ error leaves as the server's error with the ORA text.

// Ours first: the server's headers redefine printf and friends.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "erpdb/engine/Engine.h"
#include "erpdb/engine/Frontend.h"
#include "erpdb/postgres/ModuleValues.h"
#include "erpdb/postgres/Wire.h"
#include "platform/rtl/SysUtils.h"
#include "platform/sql/PlSql.h"
#include "platform/sql/Sql.h"

extern "C" {
#include "postgres.h"
#include "fmgr.h"
#include "access/transam.h"
#include "access/xact.h"
#include "catalog/namespace.h"
#include "catalog/pg_type_d.h"
#include "executor/spi.h"
#include "funcapi.h"
#include "miscadmin.h"
#include "parser/parse_param.h"
#include "nodes/params.h"
#include "utils/builtins.h"
#include "utils/inval.h"
#include "utils/lsyscache.h"
#include "utils/memutils.h"
#include "utils/resowner.h"
#include "utils/timestamp.h"
#include "utils/tuplestore.h"

PG_FUNCTION_INFO_V1(vs_pkg_fn);
PG_FUNCTION_INFO_V1(vs_pkg_call);
PG_FUNCTION_INFO_V1(vs_pkg_rows);
Datum vs_pkg_fn(PG_FUNCTION_ARGS);
Datum vs_pkg_rows(PG_FUNCTION_ARGS);
Datum vs_pkg_call(PG_FUNCTION_ARGS);
}

namespace {

using vs::data::DbType;
using vs::data::EOraError;
using vs::data::Params;

// What one statement left: its rows as text (already Oracle's values) and its row count.
struct Ran {
    std::vector<std::vector<Variant>> rows;
    int64_t processed = 0;
};

// Each field ended at its first byte only until a failure fills it (CopyText).
struct ServerError {
    ServerError() { state[0] = message[0] = detail[0] = schema[0] = table[0] = column[0] = constraint[0] = 0; }
    char state[6];
    char message[1024];
    char detail[512];
    char schema[128];
    char table[128];
    char column[128];
    char constraint[128];
    vs::erpdb::pg::ServerFailure Failure() const { return {state, message, detail, schema, table, column, constraint}; }
};

struct ParseArgs {
    Oid* types;
    int n;
};

void VariableParams(ParseState* p, void* arg) {
    auto* a = static_cast<ParseArgs*>(arg);
    setup_parse_variable_parameters(p, &a->types, &a->n);
}

// Plans kept for the backend's life, by statement text and the types told for its binds, with
// the types the server gave its binds.
struct KeptPlan {
    SPIPlanPtr plan;
    Oid* types;
    int n;
};

std::unordered_map<std::string, KeptPlan>& Plans() {
    static std::unordered_map<std::string, KeptPlan> plans;
    return plans;
}

// One statement in a subtransaction of its own: plain data only in this frame, as a server error
// leaves PG_TRY by longjmp. False with `err` filled when it failed.
bool RunSpi(const char* sql, const char* key, int n, Oid* types, const char* const* texts, Ran* ran, bool wantRows,
            ServerError* err) {
    MemoryContext caller = CurrentMemoryContext;
    ResourceOwner owner = CurrentResourceOwner;
    volatile bool ok = true;
    BeginInternalSubTransaction(nullptr);
    MemoryContextSwitchTo(caller);
    PG_TRY();
    {
        KeptPlan kept{nullptr, nullptr, 0};
        auto it = Plans().find(key);
        if (it != Plans().end()) {
            kept = it->second;
        } else {
            // The server tells the types of the binds left open, in a plan of this call only:
            // a kept plan is planned again whenever its tables change (ANALYZE, an index, a
            // cache reset), and a parse hook or types in this call's memory would be gone then.
            // The kept plan is prepared again with every type fixed, which the server copies.
            ParseArgs pa{static_cast<Oid*>(palloc(sizeof(Oid) * (n ? n : 1))), n};
            for (int i = 0; i < n; ++i) pa.types[i] = types[i];
            SPIPlanPtr told = SPI_prepare_params(sql, VariableParams, &pa, 0);
            if (!told) elog(ERROR, "SPI_prepare_params failed: %s", SPI_result_code_string(SPI_result));
            SPI_freeplan(told);
            kept.n = pa.n;
            kept.types = static_cast<Oid*>(MemoryContextAlloc(TopMemoryContext, sizeof(Oid) * (pa.n ? pa.n : 1)));
            Oid* fixed = static_cast<Oid*>(palloc(sizeof(Oid) * (pa.n ? pa.n : 1)));
            for (int i = 0; i < pa.n; ++i) {
                kept.types[i] = pa.types[i];
                fixed[i] = pa.types[i] == InvalidOid ? TEXTOID : pa.types[i];  // a bind the text never reads
            }
            SPIPlanPtr plan = SPI_prepare(sql, pa.n, fixed);
            if (!plan) elog(ERROR, "SPI_prepare failed: %s", SPI_result_code_string(SPI_result));
            SPI_keepplan(plan);
            kept.plan = plan;
            Plans().emplace(key, kept);
        }
        ParamListInfo list = makeParamList(kept.n);
        for (int i = 0; i < kept.n; ++i) {
            const char* t = i < n ? texts[i] : nullptr;
            Oid type = kept.types[i];
            ParamExternData& p = list->params[i];
            p.ptype = type == InvalidOid ? UNKNOWNOID : type;
            p.pflags = PARAM_FLAG_CONST;
            p.isnull = !t || type == InvalidOid;
            p.value = 0;
            if (p.isnull) continue;
            Oid input, ioparam;
            getTypeInputInfo(type, &input, &ioparam);
            p.value = OidInputFunctionCall(input, const_cast<char*>(t), ioparam, -1);
        }
        int rc = SPI_execute_plan_with_paramlist(kept.plan, list, false, 0);
        if (rc < 0) elog(ERROR, "SPI_execute_plan failed: %s", SPI_result_code_string(rc));
        ran->processed = static_cast<int64_t>(SPI_processed);
        if (wantRows && SPI_tuptable) {
            TupleDesc desc = SPI_tuptable->tupdesc;
            for (uint64 r = 0; r < SPI_processed; ++r) {
                ran->rows.emplace_back();
                for (int c = 1; c <= desc->natts; ++c) {
                    char* v = SPI_getvalue(SPI_tuptable->vals[r], desc, c);
                    ran->rows.back().push_back(v ? vs::erpdb::pg::FromText(v, SPI_gettypeid(desc, c)) : Variant::Null());
                }
            }
        }
        if (SPI_tuptable) SPI_freetuptable(SPI_tuptable);
        ReleaseCurrentSubTransaction();
        MemoryContextSwitchTo(caller);
        CurrentResourceOwner = owner;
    }
    PG_CATCH();
    {
        MemoryContextSwitchTo(caller);
        ErrorData* e = CopyErrorData();
        FlushErrorState();
        RollbackAndReleaseCurrentSubTransaction();
        MemoryContextSwitchTo(caller);
        CurrentResourceOwner = owner;
        vs::erpdb::pg::CopyText(err->state, sizeof err->state, unpack_sql_state(e->sqlerrcode));
        auto keep = [](char* to, std::size_t size, const char* from) {
            if (from) vs::erpdb::pg::CopyText(to, size, from);
        };
        keep(err->message, sizeof err->message, e->message);
        keep(err->detail, sizeof err->detail, e->detail);
        keep(err->schema, sizeof err->schema, e->schema_name);
        keep(err->table, sizeof err->table, e->table_name);
        keep(err->column, sizeof err->column, e->column_name);
        keep(err->constraint, sizeof err->constraint, e->constraint_name);
        FreeErrorData(e);
        ok = false;
    }
    PG_END_TRY();
    return ok;
}

// The packages' session inside this backend.
class SpiSession final : public vs::erpdb::PackageSession, public vs::sql::Executor {
public:
    int64_t Execute(const std::string& sql, Params& params) override {
        using K = vs::sql::StatementKind;
        vs::sql::TranslationPtr t = Translate(sql);
        switch (t->kind) {
            case K::Select:
            case K::Insert:
            case K::Update:
            case K::Delete:
            case K::LockTable: return Run(*t, Binds(*t, params), false).processed;
            case K::Noop: return t->noopRowCount;
            case K::Comment: return 0;
            case K::Block: {
                std::vector<Variant> binds = Binds(*t, params);
                int64_t n = vs::sql::RunBlock(*t, *this, binds);
                auto assigned = vs::sql::AssignedBinds(*t);
                for (std::size_t i = 0; i < t->binds.size() && i < assigned.size(); ++i)
                    if (assigned[i])
                        for (auto& p : params)
                            if (strcasecmp(p.name.c_str(), t->binds[i].c_str()) == 0) p.value = binds[i];
                return n;
            }
            default: vs::sql::Unsupported("this statement inside a database routine on this engine");
        }
    }
    std::vector<std::vector<Variant>> Query(const std::string& sql, const Params& params) override {
        vs::sql::TranslationPtr t = Translate(sql);
        return Run(*t, Binds(*t, params), true).rows;
    }
    Variant QueryValue(const std::string& sql, const Params& params) override {
        auto rows = Query(sql, params);
        return !rows.empty() && !rows[0].empty() ? rows[0][0] : Variant::Null();
    }
    // the server's user, and its role's number as UID
    vs::erpdb::SessionState& State() override {
        if (state_.user.empty()) {
            state_.user = vs::erpdb::UpperAscii(GetUserNameFromId(GetUserId(), false));
            state_.uid = static_cast<int64_t>(GetUserId());
        }
        return state_;
    }
    // Always inside the caller's transaction (its statement's, when it has none of its own).
    bool InTransaction() const override { return true; }
    std::string UserName() const override { return const_cast<SpiSession*>(this)->State().user; }

    // Executor: a block's statements and calls, from a package that runs one.
    vs::sql::ExecResult Execute(const vs::sql::Translation& stmt, const std::vector<Variant>& binds,
                                std::size_t maxRows) override {
        vs::sql::ExecResult out;
        Ran r = Run(stmt, binds, stmt.kind == vs::sql::StatementKind::Select);
        out.rowsAffected = r.processed;
        if (r.rows.size() > maxRows) r.rows.resize(maxRows);
        out.rows = std::move(r.rows);
        return out;
    }
    void Call(const std::string& name, std::vector<vs::sql::CallArg>& args) override {
        std::vector<vs::erpdb::frontend::Arg> a;
        for (auto& x : args) a.push_back({x.name, &x.value, DbType::Unknown, x.assignable});
        vs::erpdb::frontend::Call(*this, Def(name), a);
    }
    void Commit() override { vs::sql::Unsupported("COMMIT inside a database routine on this engine"); }
    void Rollback() override { vs::sql::Unsupported("ROLLBACK inside a database routine on this engine"); }

    static const vs::erpdb::ProcDef& Def(const std::string& name) {
        const std::string upper = vs::erpdb::UpperAscii(name);
        const vs::erpdb::ProcDef* def = vs::erpdb::Engine::Instance().Packages().Find(upper);
        if (!def) throw EOraError::Make(6550, "PLS-00201: identifier '" + upper + "' must be declared");
        return *def;
    }

    // The server's cached entry of a relation changed (its columns, an index, its statistics), or
    // every entry was reset: the translations are looked at again before the next statement. The
    // system catalogs' own entries (their statistics, as autovacuum keeps them) change no relation
    // the translations read.
    static void RelationChanged(Datum, Oid relid) {
        if (OidIsValid(relid) && relid < FirstNormalObjectId) return;
        if (!OidIsValid(relid) || changedCount_ == kMostChanged) resetAll_ = true;
        else changed_[changedCount_++] = relid;
    }

private:
    vs::sql::TranslationPtr Translate(const std::string& sql) {
        if (resetAll_ || changedCount_ > 0) FollowChanges();
        return translator_.Translate(sql);
    }
    // The translations are made again when a relation they read has other columns now (or is
    // gone, or one they found missing is there), or when every entry was reset. A change that
    // leaves the columns as they were (an index, ANALYZE) keeps them: a server's autovacuum would
    // otherwise have every session translate its statements and read their tables anew.
    void FollowChanges() {
        bool again = resetAll_;
        const int n = changedCount_;
        Oid changed[kMostChanged];
        std::copy(changed_, changed_ + n, changed);
        resetAll_ = false;
        changedCount_ = 0;
        for (int i = 0; i < n && !again; ++i) again = OtherColumns(changed[i]);
        if (again) translator_.SchemaChanged();
    }
    bool OtherColumns(Oid relid) {
        std::string name;
        auto read = Relations().find(relid);
        if (read != Relations().end()) name = read->second;
        else if (!RelationName(relid, name)) return false;  // gone, and never read here
        std::vector<vs::sql::ColumnDef> kept, now;
        if (!catalog_.Kept(name, kept)) return false;  // no translation asked for it
        const std::size_t cut = name.find("__");
        if (cut == std::string::npos) return false;
        ReadColumns(name.substr(0, cut), name.substr(cut + 2), now);
        return kept != now;
    }
    // The catalog's name of a relation ("SCHEMA__TABLE"); false when there is none.
    static bool RelationName(Oid relid, std::string& out) {
        char* table = get_rel_name(relid);
        char* schema = table ? get_namespace_name(get_rel_namespace(relid)) : nullptr;
        if (schema) out = std::string(schema) + "__" + table;
        if (table) pfree(table);
        if (schema) pfree(schema);
        return schema != nullptr;
    }
    // The relations whose columns were read, by number: a dropped or renamed one is known by its
    // old name.
    static std::unordered_map<Oid, std::string>& Relations() {
        static std::unordered_map<Oid, std::string> read;
        return read;
    }
    // The columns of a table as the server's catalog has them now.
    static bool ReadColumns(const std::string& schema, const std::string& table, std::vector<vs::sql::ColumnDef>& out) {
        const char* values[] = {schema.c_str(), table.c_str()};
        Oid types[] = {TEXTOID, TEXTOID};
        Ran ran;
        ServerError err;
        if (!RunSpi(vs::erpdb::pg::kCatalogColumnsSql, vs::erpdb::pg::kCatalogColumnsSql, 2, types, values, &ran, true, &err))
            throw vs::erpdb::pg::ErrorFromServer(err.Failure());
        out.clear();
        for (const auto& row : ran.rows)
            out.push_back(vs::erpdb::pg::CatalogColumn(VarToStr(row.at(0)), VarToStr(row.at(1)),
                                                       static_cast<int>(row.at(2).AsInteger()), row.at(3).AsInteger() != 0));
        const Oid schemaOid = get_namespace_oid(schema.c_str(), true);
        const Oid relid = OidIsValid(schemaOid) ? get_relname_relid(table.c_str(), schemaOid) : InvalidOid;
        if (OidIsValid(relid)) Relations()[relid] = schema + "__" + table;
        return !out.empty();
    }
    static std::vector<Variant> Binds(const vs::sql::Translation& t, const Params& params) {
        std::vector<Variant> binds(t.binds.size(), Variant::Null());
        for (std::size_t i = 0; i < t.binds.size(); ++i)
            for (const auto& p : params)
                if (strcasecmp(p.name.c_str(), t.binds[i].c_str()) == 0) binds[i] = p.value;
        return binds;
    }
    Ran Run(const vs::sql::Translation& t, const std::vector<Variant>& binds, bool wantRows) {
        std::vector<const Variant*> at;
        for (const Variant& v : binds) at.push_back(&v);
        const vs::erpdb::pg::BoundStatement b(t, at, State().nls);
        // the first way of telling the binds' types that the server takes, kept per key
        auto known = modes_.find(b.Key());
        for (int mode = known == modes_.end() ? 0 : known->second;; ++mode) {
            std::vector<unsigned> told = b.Types(mode);
            std::vector<Oid> types(told.begin(), told.end());
            std::string key = b.Key() + std::to_string(mode);
            Ran ran;
            ServerError err;
            if (RunSpi(b.Sql().c_str(), key.c_str(), static_cast<int>(types.size()), types.data(), b.Values().data(), &ran,
                       wantRows, &err)) {
                modes_[b.Key()] = mode;
                return ran;
            }
            if (known != modes_.end() || mode >= b.LastMode() || !vs::erpdb::pg::TypingFailure(err.state))
                throw vs::erpdb::pg::ErrorFromServer(err.Failure());
        }
    }

    static constexpr int kMostChanged = 64;  // more before a statement: every translation again
    static inline Oid changed_[kMostChanged];
    static inline int changedCount_ = 0;
    static inline bool resetAll_ = false;
    std::unordered_map<std::string, int> modes_;
    vs::erpdb::pg::PackageCatalog catalog_{ReadColumns};
    vs::sql::Translator translator_{&catalog_, vs::sql::Dialect::PostgreSQL};
    vs::erpdb::SessionState state_;
};

SpiSession& Session() {
    static SpiSession* s = [] {
        CacheRegisterRelcacheCallback(SpiSession::RelationChanged, Datum(0));
        return new SpiSession;  // for the backend's life
    }();
    return *s;
}

using vs::erpdb::pg::FromDatum;
using vs::erpdb::pg::ToDatum;

// Runs `work` with SPI open; false with the Oracle text in `error` when it failed.
template <class F>
bool Guarded(char* error, std::size_t size, F&& work) {
    if (SPI_connect() != SPI_OK_CONNECT) {
        vs::erpdb::pg::CopyText(error, size, "ORA-00604: error occurred at recursive SQL level 1: SPI_connect");
        return false;
    }
    bool ok = true;
    try {
        work();
    } catch (const std::exception& e) {
        vs::erpdb::pg::CopyText(error, size, e.what());
        ok = false;
    }
    SPI_finish();
    return ok;
}

void Fail(const char* error) {
    ereport(ERROR, (errcode(MAKE_SQLSTATE('V', 'S', '0', '0', '0')), errmsg("%s", error)));
}

}  // namespace

namespace {

// What vs_pkg and vs_pkg_rows are given: the routine's name, its arguments' types as the SQL
// has them, and the arguments (a number where the SQL has a date is that day).
struct RoutineCall {
    std::string name;
    std::vector<Variant> values;

    explicit RoutineCall(FunctionCallInfo fcinfo) {
        std::string sig;
        if (!PG_ARGISNULL(0)) name = FromDatum(get_fn_expr_argtype(fcinfo->flinfo, 0), PG_GETARG_DATUM(0)).AsString();
        if (PG_NARGS() > 1 && !PG_ARGISNULL(1))
            sig = VarToStr(FromDatum(get_fn_expr_argtype(fcinfo->flinfo, 1), PG_GETARG_DATUM(1)));
        for (int i = 2; i < PG_NARGS(); ++i) {
            if (PG_ARGISNULL(i)) {
                values.push_back(Variant::Null());
                continue;
            }
            Variant v = FromDatum(get_fn_expr_argtype(fcinfo->flinfo, i), PG_GETARG_DATUM(i));
            if (static_cast<std::size_t>(i - 2) < sig.size() && sig[static_cast<std::size_t>(i - 2)] == 'D' && v.IsNumeric())
                v = Variant(TDateTime(v.AsFloat()));
            values.push_back(std::move(v));
        }
    }
    std::vector<vs::erpdb::frontend::Arg> Args() {
        std::vector<vs::erpdb::frontend::Arg> args;
        for (auto& v : values) args.push_back({std::string(), &v, DbType::Unknown, false});
        return args;
    }
};

bool Present(const Variant& v) { return !v.IsNullOrEmpty() && !(v.Type() == varString && v.AsString().empty()); }

}  // namespace

namespace {

// What one call site of vs_pkg keeps between rows, plain data in the call's memory: the function's
// declared result, whether it is PL/SQL's, and the routine of the name it was last called with
// (the registry's routines live as long as the backend).
struct PkgSite {
    Oid result;
    bool plsql;
    const vs::erpdb::ProcDef* def;
    char* name;
};

PkgSite* SiteOf(FunctionCallInfo fcinfo) {
    auto* site = static_cast<PkgSite*>(fcinfo->flinfo->fn_extra);
    if (!site) {
        const Oid fn = fcinfo->flinfo->fn_oid;
        site = static_cast<PkgSite*>(MemoryContextAllocZero(fcinfo->flinfo->fn_mcxt, sizeof(PkgSite)));
        site->result = get_func_rettype(fn);
        site->plsql = std::strstr(get_func_name(fn), "_pl") != nullptr;
        fcinfo->flinfo->fn_extra = site;
    }
    return site;
}

// The routine `name` names, from the site when it was the last one called there.
const vs::erpdb::ProcDef* Routine(PkgSite* site, MemoryContext where, const std::string& name) {
    if (site->name && name == site->name) return site->def;
    const vs::erpdb::ProcDef* def = vs::erpdb::Engine::Instance().Packages().Find(name);
    if (!def) return nullptr;
    // no room is only no shortcut (and no server error among C++ frames)
    auto* kept = static_cast<char*>(MemoryContextAllocExtended(where, name.size() + 1, MCXT_ALLOC_NO_OOM));
    if (!kept) return def;
    std::memcpy(kept, name.c_str(), name.size() + 1);
    if (site->name) pfree(site->name);
    site->name = kept;
    site->def = def;
    return def;
}

}  // namespace

// vs_pkg(name, types, args...): the registered function's value, as the declared result.
extern "C" Datum vs_pkg_fn(PG_FUNCTION_ARGS) {
    char error[1024];
    error[0] = 0;
    PkgSite* site = SiteOf(fcinfo);
    const Oid resultType = site->result;
    const bool plsql = site->plsql;
    Datum result = 0;
    bool isNull = true;
    {
        RoutineCall call(fcinfo);
        const std::string& name = call.name;
        Variant value;
        bool ok = Guarded(error, sizeof error, [&] {
            // in PL/SQL a routine that does not exist is PLS-00201, as Oracle compiles the block
            const vs::erpdb::ProcDef* def = Routine(site, fcinfo->flinfo->fn_mcxt, name);
            if (!def && plsql) SpiSession::Def(name);
            if (!def || !def->isFunction) throw EOraError::Make(904, "\"" + name + "\": invalid identifier");
            std::vector<vs::erpdb::frontend::Arg> args = call.Args();
            value = vs::erpdb::frontend::Call(Session(), *def, args);
        });
        if (ok && Present(value)) {
            result = ToDatum(value, resultType);
            isNull = false;
        }
    }
    if (error[0]) Fail(error);
    if (isNull) PG_RETURN_NULL();
    return result;
}

// vs_pkg_rows(name, types, args...): the rows of a registered row-returning function, each
// column as the column list the SQL reads it with gives its type.
extern "C" Datum vs_pkg_rows(PG_FUNCTION_ARGS) {
    char error[1024];
    error[0] = 0;
    auto* rsinfo = reinterpret_cast<ReturnSetInfo*>(fcinfo->resultinfo);
    if (!rsinfo || !IsA(rsinfo, ReturnSetInfo) || !(rsinfo->allowedModes & SFRM_Materialize) || !rsinfo->expectedDesc)
        Fail("ORA-00902: invalid datatype (a function that returns rows is read with TABLE() in FROM)");
    {
        RoutineCall call(fcinfo);
        vs::erpdb::Rows rows;
        bool ok = Guarded(error, sizeof error, [&] {
            const vs::erpdb::ProcDef* def = vs::erpdb::Engine::Instance().Packages().Find(vs::erpdb::UpperAscii(call.name));
            if (!def || !def->ReturnsRows())
                throw EOraError::Make(904, "\"" + call.name + "\": invalid identifier");
            std::vector<vs::erpdb::frontend::Arg> args = call.Args();
            rows = vs::erpdb::frontend::CallRows(Session(), *def, args);
        });
        if (ok) {
            MemoryContext caller = MemoryContextSwitchTo(rsinfo->econtext->ecxt_per_query_memory);
            TupleDesc desc = CreateTupleDescCopy(rsinfo->expectedDesc);
            Tuplestorestate* store = tuplestore_begin_heap(true, false, work_mem);
            MemoryContextSwitchTo(caller);
            const int n = desc->natts;
            std::vector<Datum> datums(static_cast<std::size_t>(n ? n : 1));
            std::unique_ptr<bool[]> nulls(new bool[static_cast<std::size_t>(n ? n : 1)]);
            for (const auto& row : rows) {
                for (int c = 0; c < n; ++c) {
                    const auto k = static_cast<std::size_t>(c);
                    nulls[k] = k >= row.size() || !Present(row[k]);
                    datums[k] = nulls[k] ? Datum(0) : ToDatum(row[k], TupleDescAttr(desc, c)->atttypid);
                }
                tuplestore_putvalues(store, desc, datums.data(), nulls.get());
            }
            rsinfo->returnMode = SFRM_Materialize;
            rsinfo->setResult = store;
            rsinfo->setDesc = desc;
        }
    }
    if (error[0]) Fail(error);
    return Datum(0);
}

// vs_pkg_call(name, packed): packed holds name, value and whether it may be written, for each
// argument; the answer holds the result and then each argument's value after the call.
extern "C" Datum vs_pkg_call(PG_FUNCTION_ARGS) {
    char error[1024];
    error[0] = 0;
    Datum result = 0;
    {
        std::string name = text_to_cstring(PG_GETARG_TEXT_PP(0));
        std::string packed = PG_ARGISNULL(1) ? std::string() : text_to_cstring(PG_GETARG_TEXT_PP(1));
        std::string answer;
        Guarded(error, sizeof error, [&] {
            std::vector<Variant> in = vs::erpdb::pg::Unpack(packed);
            std::vector<Variant> values;
            for (std::size_t i = 0; i + 2 < in.size(); i += 3) values.push_back(in[i + 1]);
            std::vector<vs::erpdb::frontend::Arg> args;
            for (std::size_t i = 0, k = 0; i + 2 < in.size(); i += 3, ++k)
                args.push_back({in[i].IsNullOrEmpty() ? std::string() : in[i].AsString(), &values[k], DbType::Unknown,
                                in[i + 2].IsNumeric() && in[i + 2].AsInteger() != 0});
            std::vector<Variant> out{vs::erpdb::frontend::Call(Session(), SpiSession::Def(name), args)};
            for (auto& v : values) out.push_back(v);
            answer = vs::erpdb::pg::Pack(out);
        });
        if (!error[0]) result = PointerGetDatum(cstring_to_text_with_len(answer.data(), static_cast<int>(answer.size())));
    }
    if (error[0]) Fail(error);
    return result;
}

namespace vs::erpdb::pg {
SessionState& BackendState() { return ::Session().State(); }
}  // namespace vs::erpdb::pg
