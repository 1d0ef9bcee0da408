// Row-returning package functions as SQLite eponymous virtual tables: the front end writes
// TABLE(S.PKG.FN(args)) as the table-valued function S__PKG__FN(args); each session's connection
// gets one module per registered function, whose hidden columns carry the arguments.

#include "erpdb/engine/Errors.h"
#include "erpdb/engine/Frontend.h"
#include "erpdb/engine/Internal.h"
#include "erpdb/engine/SessionImpl.h"
#include "erpdb/engine/Values.h"

namespace vs::erpdb {

using vs::data::DbType;

namespace {

// SQLite holds this as the module's client data and frees it through the callback given at
// registration. The session pointer is borrowed, so the session must outlive the module.
struct Module {
    Session* session;
    std::string oracleName;  // looked up again at each call: a later registration replaces the body
};

// base must stay the first member: SQLite knows only the sqlite3_vtab part, and the callbacks cast
// its pointer back to the whole struct. Both counts are fixed in Connect.
struct VTab {
    sqlite3_vtab base{};
    Module* module = nullptr;
    size_t columns = 0;
    size_t params = 0;
};

// Filter stores the whole result here, so next is just an index into rows. args keeps the
// arguments by parameter position for Column to read back.
struct Cursor {
    sqlite3_vtab_cursor base{};
    Rows rows;
    std::vector<Variant> args;
    size_t next = 0;
};

// ParseDeclaredType maps each of these names back to the same DbType; an empty text leaves the
// column without a declared type.
const char* DeclaredType(DbType t) {
    switch (t) {
        case DbType::Float: return "NUMBER";
        case DbType::String: return "VARCHAR2(4000)";
        case DbType::DateTime: return "DATE";
        case DbType::Memo: return "CLOB";
        case DbType::Blob: return "BLOB";
        default: return "";
    }
}

std::string Quoted(const std::string& name) {
    std::string r = "\"";
    for (char c : name) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

int Error(sqlite3_vtab* tab, const std::string& message) {
    // SQLite releases zErrMsg with sqlite3_free, hence the sqlite3_mprintf copy; an earlier
    // message is freed first or it would leak.
    sqlite3_free(tab->zErrMsg);
    tab->zErrMsg = sqlite3_mprintf("%s", message.c_str());
    return SQLITE_ERROR;
}

int Connect(sqlite3* db, void* aux, int, const char* const*, sqlite3_vtab** out, char** err) {
    auto* m = static_cast<Module*>(aux);
    const ProcDef* def = m->session->Db().Packages().Find(m->oracleName);
    if (!def || !def->ReturnsRows()) {
        *err = sqlite3_mprintf("ORA-00904: \"%s\": invalid identifier", m->oracleName.c_str());
        return SQLITE_ERROR;
    }
    std::string sql = "CREATE TABLE x(";
    for (size_t i = 0; i < def->columns.size(); ++i) {
        if (i) sql += ", ";
        sql += Quoted(def->columns[i].name) + " " + DeclaredType(def->columns[i].type);
    }
    // Hidden columns follow the result columns. With two result columns and two parameters,
    // columns 0 and 1 are results, and column 2 is vs_arg1, the first argument.
    for (size_t i = 0; i < def->params.size(); ++i)
        sql += (def->columns.empty() && i == 0 ? "" : ", ") + std::string("vs_arg") + std::to_string(i + 1) + " HIDDEN";
    sql += ")";
    int rc = sqlite3_declare_vtab(db, sql.c_str());
    if (rc != SQLITE_OK) return rc;
    auto* t = new VTab;
    t->module = m;
    t->columns = def->columns.size();
    t->params = def->params.size();
    *out = &t->base;
    return SQLITE_OK;
}

int Disconnect(sqlite3_vtab* tab) {
    delete reinterpret_cast<VTab*>(tab);
    return SQLITE_OK;
}

// Every argument given is an equality on its hidden column; idxNum tells which were given.
int BestIndex(sqlite3_vtab* tab, sqlite3_index_info* info) {
    auto* t = reinterpret_cast<VTab*>(tab);
    std::vector<int> byParam(t->params, -1);
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        if (c.iColumn < static_cast<int>(t->columns)) continue;
        size_t p = static_cast<size_t>(c.iColumn) - t->columns;
        if (p >= t->params || c.op != SQLITE_INDEX_CONSTRAINT_EQ) continue;
        // The argument depends on a table not yet read in this join order. Refusing the plan makes
        // SQLite try another order instead of calling the function without the argument.
        if (!c.usable) return SQLITE_CONSTRAINT;
        byParam[p] = i;
    }
    int mask = 0, argv = 0;
    // Arguments are numbered in parameter order, the order in which Filter takes them back. With
    // parameters 1 and 3 given, mask is 5 and their argvIndex values are 1 and 2.
    for (size_t p = 0; p < t->params && p < 30; ++p) {
        if (byParam[p] < 0) continue;
        mask |= 1 << p;
        info->aConstraintUsage[byParam[p]].argvIndex = ++argv;
        // Without omit SQLite would test the equality again, and a NULL argument would then drop
        // every row, as NULL = NULL is not true.
        info->aConstraintUsage[byParam[p]].omit = 1;
    }
    info->idxNum = mask;
    info->estimatedCost = 100;
    info->estimatedRows = 100;
    return SQLITE_OK;
}

int Open(sqlite3_vtab*, sqlite3_vtab_cursor** out) {
    auto* c = new Cursor;
    *out = &c->base;
    return SQLITE_OK;
}

int Close(sqlite3_vtab_cursor* cur) {
    delete reinterpret_cast<Cursor*>(cur);
    return SQLITE_OK;
}

int Filter(sqlite3_vtab_cursor* cur, int idxNum, const char*, int argc, sqlite3_value** argv) {
    auto* c = reinterpret_cast<Cursor*>(cur);
    auto* t = reinterpret_cast<VTab*>(cur->pVtab);
    // SQLite may run Filter again on the same cursor, as for each outer row of a join, so the
    // previous result goes first.
    c->rows.clear();
    c->next = 0;
    c->args.assign(t->params, Variant::Null());
    std::vector<frontend::Arg> args;
    std::vector<bool> given(t->params, false);
    int k = 0;
    for (size_t p = 0; p < t->params && k < argc; ++p)
        if (idxNum & (1 << p)) {
            c->args[p] = vs::sql::FromSqlite(argv[k++]);
            given[p] = true;
        }
    // Positional arguments: the given ones up to the last, the rest left to their defaults.
    size_t count = 0;
    // With parameters 1 and 3 of 4 given, count is 3: the second is passed as NULL and only the
    // fourth is left out of the call.
    for (size_t p = 0; p < t->params; ++p)
        if (given[p]) count = p + 1;
    std::vector<Variant> values(c->args.begin(), c->args.begin() + static_cast<long>(count));
    // Each Arg points into values, which therefore must not grow or go away before InvokeRows
    // returns.
    for (auto& v : values) args.push_back({"", &v, DbType::Unknown, false});
    // No C++ exception may pass through SQLite's C frames, so a failed call becomes the table's
    // error message.
    try {
        Session& s = *t->module->session;
        const ProcDef* def = s.Db().Packages().Find(t->module->oracleName);
        if (!def || !def->ReturnsRows()) ora::IdentifierMissing(t->module->oracleName);
        c->rows = frontend::InvokeRows(s, *def, args);
        // Column indexes a row without checking its width, so each row is brought to the width
        // declared in Connect: short rows are filled, long ones cut.
        for (auto& row : c->rows) row.resize(t->columns);
    } catch (const vs::data::EOraError& e) {
        return Error(cur->pVtab, e.Message);
    } catch (const std::exception& e) {
        return Error(cur->pVtab, std::string("ORA-06502: PL/SQL: numeric or value error: ") + e.what());
    } catch (...) {
        return Error(cur->pVtab, "ORA-00600: internal error code, arguments: [table function]");
    }
    return SQLITE_OK;
}

int Next(sqlite3_vtab_cursor* cur) {
    ++reinterpret_cast<Cursor*>(cur)->next;
    return SQLITE_OK;
}

int Eof(sqlite3_vtab_cursor* cur) {
    auto* c = reinterpret_cast<Cursor*>(cur);
    return c->next >= c->rows.size();
}

int Column(sqlite3_vtab_cursor* cur, sqlite3_context* ctx, int i) {
    auto* c = reinterpret_cast<Cursor*>(cur);
    auto* t = reinterpret_cast<VTab*>(cur->pVtab);
    size_t col = static_cast<size_t>(i);
    if (col < t->columns) {
        const Variant& v = c->rows[c->next][col];
        if (v.Type() == varDate) sqlite3_result_double(ctx, v.AsFloat());
        else vs::sql::ResultVariant(ctx, v);
    } else if (col - t->columns < c->args.size()) {
        vs::sql::ResultVariant(ctx, c->args[col - t->columns]);
    } else {
        sqlite3_result_null(ctx);
    }
    return SQLITE_OK;
}

int RowId(sqlite3_vtab_cursor* cur, sqlite3_int64* id) {
    *id = static_cast<sqlite3_int64>(reinterpret_cast<Cursor*>(cur)->next + 1);
    return SQLITE_OK;
}

sqlite3_module MakeModule() {
    sqlite3_module m{};
    m.iVersion = 0;
    m.xCreate = nullptr;  // eponymous only: read as a table-valued function, never created
    m.xConnect = Connect;
    m.xBestIndex = BestIndex;
    m.xDisconnect = Disconnect;
    m.xDestroy = Disconnect;
    m.xOpen = Open;
    m.xClose = Close;
    m.xFilter = Filter;
    m.xNext = Next;
    m.xEof = Eof;
    m.xColumn = Column;
    m.xRowid = RowId;
    return m;
}

// SQLite keeps a pointer to this struct, so it must outlive the connections that use it.
const sqlite3_module kModule = MakeModule();

}  // namespace

void Session::Impl::InstallNewTableFunctions() {
    auto& reg = *registry;
    for (const ProcDef* def : reg.TableFunctions()) {
        std::string name = PackageRegistry::TableFunctionName(def->name);
        // A name already installed on this connection is skipped; its module looks the definition
        // up by name when it runs.
        if (!tableFunctions.insert(name).second) continue;
        auto* m = new Module{&self, def->name};
        sqlite3_create_module_v2(conn.get(), name.c_str(), &kModule, m,
                                 [](void* p) { delete static_cast<Module*>(p); });
    }
    tableFunctionsGeneration = reg.Generation();
    tableFunctionsInstalled = true;
}

}  // namespace vs::erpdb
