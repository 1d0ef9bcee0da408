#include <algorithm>
#include <cmath>
#include <atomic>
#include <cctype>
#include <exception>
#include <utility>

#include "erpdb/engine/Errors.h"
#include "erpdb/engine/Frontend.h"
#include "erpdb/engine/Grants.h"
#include "erpdb/engine/Internal.h"
#include "erpdb/engine/SessionImpl.h"
#include "erpdb/engine/Values.h"
#include "platform/data/WriteTransactions.h"
#include "platform/rtl/ThreadOwned.h"

namespace vs::erpdb {

using vs::data::ColumnInfo;
using vs::data::DbType;
using vs::data::ParamDir;
using vs::data::Params;

namespace {

// A thread's last cursor and the room of its rows, kept for its next query: a screen reads a
// row by key many times over. A cursor freed after the thread's end frees its memory as any other.
struct CursorRoom {
    void* cursor = nullptr;
    std::vector<std::vector<Variant>> rows;  // emptied rows, keeping their room
    bool hasRows = false;
    ~CursorRoom() { ::operator delete(cursor); }
};

CursorRoom* Room() { return vs::ThreadOwned<CursorRoom>::Get(); }

// At most this many rows of a result are kept for the next query.
constexpr size_t kRoomRows = 16;

// The rows kept from the last cursor, emptied, swapped into the empty `rows`.
void TakeRoomRows(std::vector<std::vector<Variant>>& rows) {
    CursorRoom* room = Room();
    if (!room || !room->hasRows) return;
    room->hasRows = false;
    rows.swap(room->rows);
}

class MaterialCursor final : public vs::data::ICursor {
public:
    explicit MaterialCursor(ResultSet rs) : rs_(std::move(rs)) {}
    ~MaterialCursor() override {
        CursorRoom* room = vs::ThreadOwned<CursorRoom>::IfMade();
        if (!room || room->hasRows || rs_.rows.size() > kRoomRows) return;
        for (auto& row : rs_.rows) row.clear();
        room->rows = std::move(rs_.rows);
        room->hasRows = true;
    }
    static void* operator new(size_t size) {
        CursorRoom* room = Room();
        if (room && room->cursor && size == sizeof(MaterialCursor)) return std::exchange(room->cursor, nullptr);
        return ::operator new(size);
    }
    static void operator delete(void* p, size_t size) {
        CursorRoom* room = vs::ThreadOwned<CursorRoom>::IfMade();
        if (room && !room->cursor && size == sizeof(MaterialCursor)) {
            room->cursor = p;
            return;
        }
        ::operator delete(p);
    }
    const std::vector<ColumnInfo>& Columns() const override {
        static const std::vector<ColumnInfo> none;
        return rs_.columns ? *rs_.columns : none;
    }
    const std::shared_ptr<const std::vector<ColumnInfo>>& SharedColumns() const override { return rs_.columns; }
    // The caller's row goes into the cursor in exchange: its room serves the next query.
    bool Fetch(std::vector<Variant>& row) override {
        if (next_ >= rs_.rows.size()) return false;
        row.swap(rs_.rows[next_++]);
        return true;
    }

private:
    ResultSet rs_;
    size_t next_ = 0;
};

// The current row's columns written over the values of `row`, one per column already (the last
// row read into the same room), each as AppendRowValues makes it: a number over a number is a
// store, a short text over a text is copied into its room.
[[gnu::hot, gnu::flatten]] void WriteRowValues(sqlite3_stmt* s, const vs::sql::SqlType* types, int columns,
                                                std::vector<Variant>& row) {
    static const Variant null = Variant::Null();
    Variant* out = row.data();
    for (int c = 0; c < columns; ++c) {
        sqlite3_value* v = sqlite3_column_value(s, c);
        Variant& o = out[c];
        switch (sqlite3_value_type(v)) {
            case SQLITE_NULL:
                if (!o.IsNull()) o = null;
                break;
            // (a number copied from a const value: a plain store over one of its kind)
            case SQLITE_INTEGER: {
                const std::int64_t i = sqlite3_value_int64(v);
                if (types[c] == vs::sql::SqlType::Date) o = Variant(TDateTime(static_cast<double>(i)));
                else o = static_cast<const Variant&>(Variant(i));
                break;
            }
            case SQLITE_FLOAT: {
                const double d = sqlite3_value_double(v);
                if (types[c] == vs::sql::SqlType::Date) {
                    o = Variant(TDateTime(d));
                    break;
                }
                vs::sql::CheckNumberRange(d);
                o = static_cast<const Variant&>(Variant(d));
                break;
            }
            case SQLITE_TEXT: {
                const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
                o = Variant(std::string_view(t, static_cast<std::size_t>(sqlite3_value_bytes(v))));
                break;
            }
            default: {
                const auto* b = static_cast<const std::uint8_t*>(sqlite3_value_blob(v));
                const int n = sqlite3_value_bytes(v);
                o = Variant(TBytes(b, b + n));
            }
        }
    }
}

// ForStoredBinds of a run's binds: t's storedBinds when every stored bind's value is of a kind its
// rule takes (StoreAtBind), else t. A rule's kinds are a mask by TVarType, looked up per bind
// instead of switched on (an insert's every row asks).
[[gnu::hot]] const vs::sql::Translation& StoredBindsOf(const vs::sql::Translation& t, const BindList& binds,
                                                       const vs::sql::Nls* nls) {
    using vs::sql::BindStore;
    constexpr unsigned kNone = (1u << varEmpty) | (1u << varNull);
    constexpr unsigned kNumber = kNone | (1u << varInt64) | (1u << varDouble);  // a double: when finite
    const unsigned dateAsText = nls ? 1u << varDate : 0u;
    const unsigned taken[] = {~0u, kNumber, kNumber | (1u << varDate), kNone | (1u << varString) | dateAsText,
                              kNone | (1u << varString) | dateAsText};
    static_assert(BindStore::None == 0 && BindStore::Number == 1 && BindStore::Date == 2 && BindStore::Text == 3 &&
                  BindStore::Char == 4);
    const std::vector<BindStore>& rules = t.storedBinds->storeRules;
    const std::size_t n = rules.size();
    for (std::size_t i = 0; i < n; ++i) {
        const BindStore::Kind kind = rules[i].kind;
        if (kind == BindStore::None) continue;
        if (i >= binds.size()) return t;
        const Variant& v = binds[i];
        const TVarType vt = v.Type();
        if (!((taken[kind] >> vt) & 1u)) return t;
        if (vt == varDouble && !std::isfinite(v.AsFloat())) return t;
    }
    return *t.storedBinds;
}

// A few column types compared in place, as the bytes they are, a word at a time (a call of
// memcmp costs more than they do, a loop by type more again).
bool SameTypes(const std::vector<vs::sql::SqlType>& a, const std::vector<vs::sql::SqlType>& b) {
    auto bytes = [](const std::vector<vs::sql::SqlType>& v) {
        return std::string_view(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(vs::sql::SqlType));
    };
    return vs::SameBytes(bytes(a), bytes(b));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Session::Impl

Session::Impl::Impl(Session& s) : self(s), serial([] {
    static std::atomic<std::uint64_t> sessions{0};
    return ++sessions;
}()) {}

void Session::Impl::Open() {
    auto& dbi = self.db_->impl();
    registry = &self.db_->Packages();
    try {
        conn.Open(dbi.uri);
        dbi.Configure(conn);
        lockWaitMs = self.db_->LockWait();
        // Temporary storage stays SQLite's default: kept in memory, its sorter allocates every
        // row of an ORDER BY apart instead of in page-sized runs.
        conn.Exec("PRAGMA foreign_keys=ON");
        InstallGrants(self, conn.get());
        frontend::Install(self);
        AttachLinks();
        InstallTableFunctions();
        for (auto& t : self.db_->TempTables()) CreateTempTable(t);
    } catch (const sqlite::Failure& f) {
        Fail(f);
    }
}

void Session::Impl::CreateTempTable(const Database::TempTable& t) {
    try {
        conn.Exec(t.createSql);
    } catch (const sqlite::Failure& f) {
        Fail(f);
    }
}

void Session::Impl::Fail(const sqlite::Failure& f) { RaiseFromSqlite(f); }

// The prepared statement of t's text, prepared now when there is none free (a package running
// the same text from inside it has it stepping already: then one of its own for this time).
Session::Impl::Prepared* Session::Impl::PreparedFor(const vs::sql::Translation& t, std::unique_ptr<Prepared>& once) {
    try {
        auto it = prepared.find(t.sql);
        if (it != prepared.end() && !it->second->busy) return it->second.get();
        auto fresh = std::make_unique<Prepared>();
        preparedGuarded = false;
        int rc = vs::sql::PrepareTranslated(conn.get(), t, SQLITE_PREPARE_PERSISTENT, &fresh->st);
        if (rc != SQLITE_OK) conn.Fail(rc);
        fresh->bindCount = sqlite3_bind_parameter_count(fresh->st);
        fresh->guarded = preparedGuarded;
        if (it != prepared.end()) {
            once = std::move(fresh);
            return once.get();
        }
        if (prepared.size() >= 500) {
            for (auto e = prepared.begin(); e != prepared.end();)
                e = e->second->busy ? std::next(e) : prepared.erase(e);
            ++preparedEpoch;
        }
        return prepared.emplace(t.sql, std::move(fresh)).first->second.get();
    } catch (const sqlite::Failure& f) {
        Fail(f);
    }
}

// ([[gnu::hot]]: a step of a statement run again and again, row after row: the linker places
// such steps together, apart from the code run once, in fewer instruction-cache lines)
[[gnu::hot]] ResultSet Session::Impl::Run(const vs::sql::Translation& chosen, const BindList& binds, bool wantRows,
                                          size_t maxRows, Statement* st, vs::data::IRowSink* sink) {
    const vs::sql::Nls* nls = &context->NlsSettings();  // (binding runs no SQL: it stays the same)
    // (most statements have no tests on their binds, nor a form for numbers or for dates)
    const vs::sql::Translation& forBinds =
        chosen.bindTests.empty() && !chosen.numberBinds && !chosen.dated ? chosen : vs::sql::ForBinds(chosen, binds);
    const vs::sql::Translation& t = forBinds.storedBinds ? StoredBindsOf(forBinds, binds, nls) : forBinds;
    ResultSet rs;
    InstallTableFunctions();
    for (const auto& l : t.links) Linked(l);
    std::unique_ptr<Prepared> once;
    Prepared* p = nullptr;
    auto& dbi = self.db_->impl();
    // (the statement remembers the text it was prepared for last)
    if (st && st->prepared && st->preparedFor == &t && st->epoch == preparedEpoch && !st->prepared->busy) p = st->prepared;
    else p = PreparedFor(t, once);
    // A statement prepared while the rights held (inside a routine, before SET ROLE NONE) is
    // judged again for who runs it now.
    if (p->guarded && !GrantsAllow(self)) ora::TableMissing();
    if (st && !once) {
        st->prepared = p;
        st->preparedFor = &t;
        st->epoch = preparedEpoch;
    }
    if ((explicitTx || !savepoints.empty()) && !conn.InTransaction()) {
        if (wantRows && p->drawsSequence < 0) p->drawsSequence = t.sql.find("vs_nextval(") != std::string::npos;
        if (!wantRows || p->drawsSequence) BeginWrite();
    }
    sqlite3_stmt* s = p->st;
    struct Release {
        Prepared* p;
        int& running;
        ~Release() {
            sqlite3_reset(p->st);
            p->busy = false;
            --running;
        }
    } release{p, running};
    p->busy = true;
    ++running;
    bool unknownTypes = false;
    try {
        // In the binds' order, those of a rule first; a bind without a value fails where it comes.
        const auto n = static_cast<std::size_t>(p->bindCount);
        const std::size_t given = std::min(n, binds.size());
        const std::size_t stored = std::min(given, t.storeRules.size());
        const vs::sql::BindStore* rules = t.storeRules.data();
        for (std::size_t i = 0; i < stored; ++i) vs::sql::BindStored(s, static_cast<int>(i + 1), binds[i], rules[i], nls);
        for (std::size_t i = stored; i < given; ++i) vs::sql::BindValue(s, static_cast<int>(i + 1), binds[i]);
        if (n > given) Raise(1008, "not all variables bound");
        // The result columns are read after the first step: a statement prepared before another
        // session's DDL is prepared again by SQLite there, and only then tells its new columns
        // (a "*" over a table made anew).
        int rc = wantRows && maxRows == 0 ? SQLITE_DONE : sqlite3_step(s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) conn.Fail(rc);
        int cols = sqlite3_column_count(s);
        if (wantRows) {
            unsigned gen = dbi.schemaGeneration;
            if (!p->columns || p->generation != gen || p->columns->size() != static_cast<size_t>(cols) ||
                !SameTypes(p->declared, t.columnTypes))
                ReadColumns(*p, t, cols, gen);
            unknownTypes = p->unknownTypes;
            // (columns typed by their values are told once every row is read; streamed rows
            // leave the result without them)
            if (unknownTypes || !sink) {
                rs.columns = p->columns;
                TakeRoomRows(rs.rows);
                rs.rows.reserve(std::min(std::min(p->lastRows, maxRows), size_t{4096}));
            } else {
                sink->Columns(*p->columns, p->columns);
            }
        }
        const bool streamed = sink && wantRows && !unknownTypes;
        size_t read = 0;
        while (rc == SQLITE_ROW) {
            if (wantRows) {
                std::vector<Variant>* room;
                if (streamed) {
                    room = &sink->RowToWrite();
                    ++read;
                    if (room->size() == static_cast<size_t>(cols)) [[likely]] {
                        WriteRowValues(s, p->types.data(), cols, *room);
                        if (read >= maxRows) break;
                        rc = sqlite3_step(s);
                        continue;
                    }
                    room->clear();
                } else {
                    if (read == rs.rows.size()) rs.rows.emplace_back();
                    room = &rs.rows[read++];
                    room->clear();
                }
                vs::sql::AppendRowValues(s, p->types.data(), cols, *room);
                if (read >= maxRows) break;
            }
            rc = sqlite3_step(s);
        }
        if (wantRows) {
            if (!streamed) rs.rows.resize(read);
            p->lastRows = read;
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) conn.Fail(rc);
        rs.changes = cols == 0 ? conn.Changes() : 0;
        if (cols == 0 && rs.changes > 0 && !tempRowsToDrop) {
            // whether the statement writes a table emptied at commit, asked once per schema
            if (p->tempTarget < 0 || p->tempGeneration != dbi.schemaGeneration) FindTempTarget(*p, t);
            if (p->tempTarget) tempRowsToDrop = true;
        }
    } catch (const sqlite::Failure& f) {
        Fail(f);
    }
    if (unknownTypes) TypeByValues(*p, rs, wantRows ? sink : nullptr);
    return rs;
}

void Session::Impl::FindTempTarget(Prepared& p, const vs::sql::Translation& t) {
    auto& dbi = self.db_->impl();
    std::lock_guard lock(dbi.mutex);
    p.tempTarget = 0;
    for (auto& tt : dbi.tempTables)
        if (tt.deleteOnCommit && t.sqliteName == tt.sqliteName) p.tempTarget = 1;
    p.tempGeneration = dbi.schemaGeneration;
}

void Session::Impl::TypeByValues(Prepared& p, ResultSet& rs, vs::data::IRowSink* sink) {
    // Columns of unknown type (NULL expressions) take the type of their first value, in this
    // result only: the next run's rows may tell otherwise.
    auto typeOf = [&](size_t c) {
        for (auto& row : rs.rows)
            if (!row[c].IsNull()) return TypeOfValue(row[c]);
        return DbType::String;
    };
    const std::vector<ColumnInfo>& base = *rs.columns;
    bool asLast = p.typedColumns && p.typedFrom == rs.columns;
    for (size_t c = 0; asLast && c < base.size(); ++c)
        if (base[c].type == DbType::Unknown && (*p.typedColumns)[c].type != typeOf(c)) asLast = false;
    if (!asLast) {
        auto columns = std::make_shared<std::vector<ColumnInfo>>(base);
        for (size_t c = 0; c < columns->size(); ++c)
            if ((*columns)[c].type == DbType::Unknown) (*columns)[c].type = typeOf(c);
        p.typedFrom = rs.columns;
        p.typedColumns = std::move(columns);
    }
    rs.columns = p.typedColumns;
    if (sink) {
        sink->Columns(*rs.columns, rs.columns);
        for (auto& row : rs.rows) sink->Row().swap(row);
        rs.rows.clear();
    }
}

void Session::Impl::ReadColumns(Prepared& p, const vs::sql::Translation& t, int cols, unsigned gen) {
    sqlite3_stmt* s = p.st;
    auto columns = std::make_shared<std::vector<ColumnInfo>>();
    p.types.clear();
    columns->reserve(cols);
    for (int c = 0; c < cols; ++c) {
        const char* cn = sqlite3_column_name(s, c);
        ColumnInfo info = ParseDeclaredType(cn ? cn : "", sqlite3_column_decltype(s, c));
        vs::sql::SqlType known = vs::sql::ResultColumnType(s, c, &t);
        DbType k = DbTypeOf(known);
        if (k != DbType::Unknown && !(k == DbType::String && info.type == DbType::Memo)) {
            if (k != info.type) info.size = info.precision = info.scale = 0;
            info.type = k;
        }
        p.types.push_back(known);
        columns->push_back(info);
    }
    p.unknownTypes =
        std::any_of(columns->begin(), columns->end(), [](const ColumnInfo& c) { return c.type == DbType::Unknown; });
    p.columns = std::move(columns);
    p.declared = t.columnTypes;
    p.generation = gen;
}

void Session::Impl::BeforeCommit() {
    if (drawnUndone) {
        for (auto& [schema, seqs] : drawn)
            for (auto& [name, next] : seqs) KeepSequenceAt(conn, schema, name, next);
        drawnUndone = false;
    }
    if (!tempRowsToDrop) return;
    tempRowsToDrop = false;
    for (auto& t : self.db_->TempTables())
        if (t.deleteOnCommit) conn.Exec("DELETE FROM temp.\"" + t.sqliteName + "\"");
}

void Session::Impl::KeepDrawn() {
    if (drawn.empty() || !conn.InTransaction()) return;
    drawnUndone = true;  // (and again at the commit, should this fail)
    try {
        for (auto& [schema, seqs] : drawn)
            for (auto& [name, next] : seqs) KeepSequenceAt(conn, schema, name, next);
    } catch (const sqlite::Failure&) {
    }
}

void Session::Impl::BeginWrite(bool nowait) {
    if (nowait) conn.WaitWhenBusy(0);
    try {
        conn.ExecKept("BEGIN IMMEDIATE");
        endedBySql = false;
        conn.ExecKept("SAVEPOINT vs_tx");
        for (auto& sp : savepoints) conn.ExecKept("SAVEPOINT " + sp);
    } catch (const sqlite::Failure& f) {
        if (nowait) conn.WaitWhenBusy(lockWaitMs);
        if (conn.InTransaction()) {
            try {
                conn.ExecKept("ROLLBACK");
            } catch (const sqlite::Failure&) {
            }
        }
        Fail(f);
    }
    if (nowait) conn.WaitWhenBusy(lockWaitMs);
    NoteWriteState();
}

void Session::Impl::EndTransaction(bool commit) {
    if (conn.InTransaction()) {
        if (commit) {
            BeforeCommit();
            conn.ExecKept("COMMIT");
        } else if (drawn.empty()) {
            conn.ExecKept("ROLLBACK");
        } else {
            // Back to the transaction's start with the write lock still held, the drawn positions
            // written again, then committed: no other session can draw them meanwhile.
            conn.ExecKept("ROLLBACK TO vs_tx");
            for (auto& [schema, seqs] : drawn)
                for (auto& [name, next] : seqs) KeepSequenceAt(conn, schema, name, next);
            conn.ExecKept("COMMIT");
        }
    }
    drawn.clear();
    drawnUndone = false;
    NoteWriteState();
}

void Session::Impl::CommitWork() {
    try {
        EndTransaction(true);
    } catch (const sqlite::Failure& f) {
        Fail(f);
    }
}

void Session::Impl::RollbackWork() {
    try {
        EndTransaction(false);
    } catch (const sqlite::Failure& f) {
        try {
            if (conn.InTransaction()) conn.ExecKept("ROLLBACK");
        } catch (const sqlite::Failure&) {
        }
        NoteWriteState();
        Fail(f);
    }
}

void Session::Impl::LockForWrite(bool nowait) {
    if (conn.InTransaction()) return;  // the transaction holds the write lock already
    if (!explicitTx && savepoints.empty()) return;
    BeginWrite(nowait);
}

void Session::Impl::ImplicitCommit() {
    if (conn.InTransaction()) CommitWork();
}

void Session::Impl::Atomic(const std::function<void()>& work) {
    bool top = savepoints.empty();
    bool own = top && !explicitTx && !conn.InTransaction();
    // Named by its depth: the names repeat from one statement to the next, so their few texts
    // stay prepared (an inner one is always released or rolled back before its outer one).
    std::string sp = "vs_stmt_" + std::to_string(savepoints.size() + 1);
    if (conn.InTransaction()) {
        try {
            conn.ExecKept("SAVEPOINT " + sp);
        } catch (const sqlite::Failure& f) {
            Fail(f);
        }
    }
    savepoints.push_back(sp);
    try {
        work();
    } catch (...) {
        savepoints.pop_back();
        try {
            if (conn.InTransaction()) {
                conn.ExecKept("ROLLBACK TO " + sp);
                conn.ExecKept("RELEASE " + sp);
                KeepDrawn();
                if (own && !explicitTx) EndTransaction(false);
            }
        } catch (const sqlite::Failure&) {
        }
        NoteWriteState();
        throw;
    }
    savepoints.pop_back();
    try {
        if (conn.InTransaction()) {
            conn.ExecKept("RELEASE " + sp);
            if (top && !explicitTx) EndTransaction(true);
        }
    } catch (const sqlite::Failure& f) {
        if (top && !explicitTx && conn.InTransaction()) {
            try {
                EndTransaction(false);
            } catch (const sqlite::Failure&) {
            }
        }
        NoteWriteState();
        Fail(f);
    }
}

int64_t Session::Impl::NextVal(const std::string& schema, const std::string& name) {
    // Drawn inside the statement's or the transaction's write: the position moves with the lock
    // held, so no other session of any process reads it meanwhile. A plain statement outside
    // both is a write of SQLite's own (an INSERT), which holds the lock already.
    EnsureWrite();
    try {
        int64_t next = 0;
        int64_t v = DrawSequence(conn, sequenceStatements[schema], schema, name, &next);
        if (conn.InTransaction()) drawn[schema][name] = next;
        return v;
    } catch (const sqlite::Failure& f) {
        Fail(f);
    }
}

bool Session::Impl::HasSequence(const std::string& schema, const std::string& name) {
    try {
        sqlite::Stmt q(conn, "SELECT 1 FROM " + SequenceTable(schema) + " WHERE name = ?1");
        q.Bind(1, name);
        return q.Step();
    } catch (const sqlite::Failure& f) {
        Fail(f);
    }
}

void Session::Impl::NoteWriteState() {
    bool now = conn.InTransaction();
    if (now == writeNoted) return;
    writeNoted = now;
    vs::data::NoteWriteTransaction(now);
    const auto t = std::chrono::steady_clock::now();
    if (now) writeSince = t;
    else vs::data::NoteWriteLockHeld(std::chrono::duration_cast<std::chrono::nanoseconds>(t - writeSince).count());
}

// ---------------------------------------------------------------------------------------------
// Session

Session::Session(std::shared_ptr<Database> db, std::string user, int64_t uid)
    : db_(std::move(db)), impl_(std::make_unique<Impl>(*this)) {
    state_.user = std::move(user);
    state_.uid = uid;
    impl_->Open();
    std::lock_guard lock(db_->impl().mutex);
    db_->impl().sessions.insert(this);
}

Session::~Session() {
    {
        std::lock_guard lock(db_->impl().mutex);
        db_->impl().sessions.erase(this);
    }
    try {
        // A session that ends without COMMIT loses its pending work, as a dropped Oracle session.
        impl_->EndTransaction(false);
    } catch (...) {
    }
    if (impl_->writeNoted) vs::data::NoteWriteTransaction(false);
}

vs::data::IDriver& Session::Driver() { return Engine::Instance(); }
std::string Session::ServerName() const { return db_->ServerName(); }
std::string Session::UserName() const { return state_.user; }

std::unique_ptr<vs::data::ICursor> Session::OpenCursor(const std::string& sql, const Params& params) {
    return Guarded([&]() -> std::unique_ptr<vs::data::ICursor> {
        return std::make_unique<MaterialCursor>(frontend::Query(*this, sql, params));
    });
}

namespace {

// The caller's sink, whose own failures reach the caller as they are: inside the engine they
// only stop the statement.
class CallerSink final : public vs::data::IRowSink {
    // The sink's call, its failure noted on the way out.
    template <class F>
    [[gnu::always_inline]] decltype(auto) Noted(F&& call) {
        try {
            return call();
        } catch (...) {
            failure = std::current_exception();
            throw;
        }
    }

public:
    explicit CallerSink(vs::data::IRowSink& to) : to_(to) {}
    [[gnu::hot]] void Columns(const std::vector<ColumnInfo>& columns,
                 const std::shared_ptr<const std::vector<ColumnInfo>>& shared) override {
        Noted([&] { to_.Columns(columns, shared); });
    }
    [[gnu::hot]] std::vector<Variant>& Row() override { return Noted([&]() -> auto& { return to_.Row(); }); }
    [[gnu::hot]] std::vector<Variant>& RowToWrite() override {
        return Noted([&]() -> auto& { return to_.RowToWrite(); });
    }
    std::exception_ptr failure;

private:
    vs::data::IRowSink& to_;
};

}  // namespace

[[gnu::hot]] void Session::OpenInto(const std::string& sql, const Params& params, std::unique_ptr<vs::data::IKeptStatement>& kept,
                       vs::data::IRowSink& sink) {
    CallerSink guarded(sink);
    try {
        Guarded([&] { frontend::QueryInto(*this, sql, params, kept, guarded); });
    } catch (...) {
        if (guarded.failure) std::rethrow_exception(guarded.failure);
        throw;
    }
}

int64_t Session::Execute(const std::string& sql, Params& params) {
    return Guarded([&] { return frontend::Execute(*this, sql, params); });
}

[[gnu::hot]] int64_t Session::ExecuteKept(const std::string& sql, Params& params, std::unique_ptr<vs::data::IKeptStatement>& kept) {
    return Guarded([&] { return frontend::ExecuteKept(*this, sql, params, kept); });
}

void Session::Prepare(const std::string& sql) {
    Guarded([&] { frontend::Prepare(*this, sql); });
}

int64_t Session::Execute(const std::string& sql) {
    Params none;
    return Execute(sql, none);
}

std::vector<std::vector<Variant>> Session::Query(const std::string& sql, const Params& params) {
    return Guarded([&] { return frontend::Query(*this, sql, params).rows; });
}

Variant Session::QueryValue(const std::string& sql, const Params& params) {
    auto rows = Query(sql, params);
    if (rows.empty() || rows[0].empty()) return Variant::Null();
    return rows[0][0];
}

void Session::CallProcedure(const std::string& name, Params& params) {
    Guarded([&] { CallChecked(name, params); });
}

void Session::CallChecked(const std::string& fullName, Params& params) {
    auto [name, link] = frontend::SplitLink(fullName);
    const ProcDef* def = db_->Packages().Find(name);
    if (!def) ora::IdentifierMissing(UpperAscii(fullName));
    // Names when the caller gave any, else positions.
    bool named = false;
    for (auto& p : params)
        if (p.dir != ParamDir::Result && !p.name.empty()) named = true;
    std::vector<frontend::Arg> args;
    for (auto& p : params)
        if (p.dir != ParamDir::Result) args.push_back({named ? p.name : std::string(), &p.value, p.type, true});
    Variant result;
    impl_->Atomic([&, &over = link] { impl_->OverLink(over, [&] { result = frontend::Invoke(*this, *def, args); }); });
    if (def->isFunction)
        for (auto& p : params)
            if (p.dir == ParamDir::Result) p.value = CoerceTo(result, p.type);
}

Params Session::DescribeProcedure(const std::string& name) {
    const ProcDef* def = db_->Packages().Find(name);
    if (!def) ora::IdentifierMissing(UpperAscii(name));
    Params out;
    if (def->isFunction) out.push_back({"Result", Variant::Null(), ParamDir::Result, def->returnType});
    for (auto& p : def->params) out.push_back({p.name, Variant::Null(), p.dir, p.type});
    return out;
}

void Session::StartTransaction() {
    Guarded([&] { StartChecked(); });
}

void Session::StartChecked() {
    if (InTransaction()) Raise(1453, "a transaction is already in progress on this session");
    // The write lock is taken at the first write.
    impl_->explicitTx = true;
    impl_->endedBySql = false;
}

void Session::Commit() {
    impl_->explicitTx = impl_->endedBySql = false;
    Guarded([&] { impl_->CommitWork(); });
}

void Session::Rollback() {
    impl_->explicitTx = impl_->endedBySql = false;
    Guarded([&] { impl_->RollbackWork(); });
}

// After a COMMIT in SQL nothing is pending until the next write.
bool Session::InTransaction() const { return impl_->explicitTx && !impl_->endedBySql; }

int Session::LockWait() const { return impl_->lockWaitMs; }

}  // namespace vs::erpdb
