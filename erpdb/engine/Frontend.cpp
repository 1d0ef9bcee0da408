#include "erpdb/engine/Frontend.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "erpdb/engine/Errors.h"
#include "erpdb/engine/Internal.h"
#include "erpdb/engine/Values.h"
#include "platform/rtl/SameBytes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/sql/PlSql.h"

namespace vs::erpdb::frontend {

using vs::data::DbType;
using vs::data::ParamDir;
using vs::data::Params;
using vs::sql::StatementKind;
using vs::sql::Translation;

Variant InvokeChecked(PackageSession& s, const ProcDef& def, std::vector<Arg>& args, Rows* rows);

namespace {

constexpr const char* kDefaultSchema = "KODRU";

vs::sql::Translator& TranslatorOf(Session& s) { return *s.Db().impl().translator; }

// What the built-ins ask of the session.
class Context final : public vs::sql::SessionContext {
public:
    explicit Context(Session& s) : s_(s) {}
    // ([[gnu::hot]]: a step of a statement run again and again, row after row: the linker places
    // such steps together, apart from the code run once, in fewer instruction-cache lines)
    [[gnu::hot]] const vs::sql::Nls& NlsSettings() override { return s_.State().nls; }
    std::string User() override { return s_.State().user; }
    std::int64_t Uid() override { return s_.State().uid; }
    Variant NextVal(const std::string& seq) override {
        auto [name, link] = SplitLink(UpperAscii(seq));
        if (!link.empty()) s_.impl().Linked(link);
        int64_t v = s_.impl().NextVal(link.empty() ? std::string() : vs::sql::LinkSchema(link), name);
        s_.State().currval[UpperAscii(seq)] = v;
        return Variant(v);
    }
    Variant CurrVal(const std::string& seq) override {
        std::string name = UpperAscii(seq);
        auto [bare, link] = SplitLink(name);
        if (!link.empty()) s_.impl().Linked(link);
        if (!s_.impl().HasSequence(link.empty() ? std::string() : vs::sql::LinkSchema(link), bare))
            ora::SequenceMissing(name);
        auto it = s_.State().currval.find(name);
        if (it == s_.State().currval.end())
            Raise(8002, "sequence " + name + ".CURRVAL is not yet defined in this session");
        return Variant(it->second);
    }
    Variant CallFunction(const std::string& fullName, const std::vector<Variant>& args) override {
        // A function of this database (the call a query makes per row) is looked up by the name
        // as given: only one over a link is split.
        std::pair<std::string, std::string> split;
        const bool linked = fullName.find('@') != std::string::npos;
        if (linked) split = SplitLink(fullName);
        const std::string& name = linked ? split.first : fullName;
        const std::string& link = split.second;
        const ProcDef* def = s_.Db().Packages().Find(name);
        if (!def) Raise(904, "\"" + UpperAscii(fullName) + "\": invalid identifier");
        if (!def->isFunction) Raise(6576, "not a valid function or procedure name");
        if (def->ReturnsRows()) Raise(902, "invalid datatype (" + def->name + " returns rows: read it with TABLE())");
        std::vector<Variant> values(args);
        std::vector<Arg> refs;
        refs.reserve(values.size());
        for (auto& v : values) refs.push_back({"", &v, DbType::Unknown, false});
        Variant result;
        auto& impl = s_.impl();
        if (link == impl.link) result = Invoke(s_, *def, refs);  // what OverLink does on the same side
        else impl.OverLink(link, [&] { result = Invoke(s_, *def, refs); });
        return result;
    }

private:
    Session& s_;
};

// The block's statements run on the session, inside the block's statement.
class BlockExecutor final : public vs::sql::Executor {
public:
    explicit BlockExecutor(Session& s) : s_(s) {}
    vs::sql::ExecResult Execute(const Translation& stmt, const std::vector<Variant>& binds, size_t maxRows) override {
        vs::sql::ExecResult r;
        switch (stmt.kind) {
            case StatementKind::Select: {
                if (stmt.forUpdate) s_.impl().LockForWrite(stmt.nowait);
                auto rs = s_.impl().Run(stmt, binds, true, maxRows);
                r.rows = std::move(rs.rows);
                break;
            }
            case StatementKind::Insert:
            case StatementKind::Update:
            case StatementKind::Delete:
                r.rowsAffected = s_.impl().Run(stmt, binds, false).changes;
                break;
            case StatementKind::Noop:
                r.rowsAffected = stmt.noopRowCount;
                break;
            case StatementKind::LockTable:
                s_.impl().LockForWrite(stmt.nowait);
                break;
            default:
                vs::sql::Unsupported("statement inside a PL/SQL block");
        }
        return r;
    }
    void Call(const std::string& fullName, std::vector<vs::sql::CallArg>& args) override {
        auto [name, link] = SplitLink(fullName);
        const ProcDef* def = s_.Db().Packages().Find(name);
        if (!def) ora::IdentifierMissing(UpperAscii(fullName));
        std::vector<Arg> refs;
        for (auto& a : args) refs.push_back({a.name, &a.value, DbType::Unknown, a.assignable});
        s_.impl().OverLink(link, [&] { Invoke(s_, *def, refs); });
    }
    void Commit() override { s_.impl().EndBySql(true); }
    void Rollback() override { s_.impl().EndBySql(false); }

private:
    Session& s_;
};

const vs::data::Param* FindParam(const Params& params, const std::string& name) {
    for (auto& p : params)
        if (SameText(p.name, name)) return &p;
    return nullptr;
}

// The parameter of t's i-th bind; nullptr when there is none.
const vs::data::Param* ParamOf(const Translation& t, std::size_t i, const Params& params) {
    // a query's parameters come in the order of the text's binds: the same place first
    return i < params.size() && SameText(params[i].name, t.binds[i]) ? &params[i] : FindParam(params, t.binds[i]);
}

// The values of t.binds in their order, written over `binds`.
void BindsOf(const Translation& t, const Params& params, std::vector<Variant>& binds) {
    // Written over the last run's values: a value of the same kind keeps its room.
    binds.resize(t.binds.size());
    for (std::size_t i = 0; i < t.binds.size(); ++i) {
        const vs::data::Param* p = ParamOf(t, i, params);
        if (!p) Raise(1008, "not all variables bound");
        binds[i] = p->value;
    }
}

std::vector<Variant> BindsOf(const Translation& t, const Params& params) {
    std::vector<Variant> binds;
    BindsOf(t, params, binds);
    return binds;
}

// Where a statement that runs nothing inside before it binds puts its binds: the session's
// room, unless a statement is running already (one inside it may come here again).
std::vector<Variant>& BindRoom(Session::Impl& impl, std::vector<Variant>& own) {
    return impl.running == 0 ? impl.bindRoom : own;
}

// The session's entry for `sql`, translated anew when DDL ran since it was last.
Session::Impl::Statement& Translate(Session& s, const std::string& sql) {
    auto& impl = s.impl();
    const std::string* key = &sql;
    std::string linked;
    if (!impl.link.empty()) {
        linked = impl.link + '\n' + sql;
        key = &linked;
    }
    unsigned gen = s.Db().impl().schemaGeneration;
    // The text run last, again (a screen's query reopened): no hash of the text.
    if (impl.lastStatement && impl.lastStatement->second.generation == gen && impl.lastStatement->first == *key)
        return impl.lastStatement->second;
    auto it = impl.statements.find(*key);
    if (it != impl.statements.end() && it->second.generation == gen) {
        impl.lastStatement = &*it;
        return it->second;
    }
    auto t = TranslatorOf(s).Translate(sql, kDefaultSchema, impl.link);
    if (it == impl.statements.end()) {
        if (impl.statements.size() >= 2000) {
            impl.statements.clear();
            impl.lastStatement = nullptr;
        }
        it = impl.statements.emplace(*key, Session::Impl::Statement{}).first;
    }
    it->second = Session::Impl::Statement{std::move(t), gen};
    it->second.drawsSequence = it->second.translation->sql.find("vs_nextval(") != std::string::npos;
    impl.lastStatement = &*it;
    return it->second;
}

// An INSERT, UPDATE or DELETE of `st` (not a TRUNCATE) with its binds.
[[gnu::hot]] int64_t RunDml(Session& s, Session::Impl::Statement& st, const Translation& t, const BindList& binds) {
    auto& impl = s.impl();
    int64_t n = 0;
    // One statement calling nothing that runs SQL, outside any statement of ours.
    const bool plain = !t.callsRoutines && impl.savepoints.empty() && impl.running == 0;
    if (plain && !st.drawsSequence && !impl.conn.InTransaction() && !impl.explicitTx) {
        // One statement on its own, calling nothing that runs SQL: SQLite's own autocommit
        // makes it all or nothing and commits it.
        n = impl.Run(t, binds, false, SIZE_MAX, &st).changes;
        if (impl.tempRowsToDrop) {
            try {
                impl.conn.ExecKept("BEGIN");
                impl.BeforeCommit();
                impl.conn.ExecKept("COMMIT");
            } catch (const sqlite::Failure& f) {
                if (impl.conn.InTransaction()) impl.conn.ExecKept("ROLLBACK");
                RaiseFromSqlite(f);
            }
        }
        return n;
    }
    if (plain && impl.explicitTx) {
        // One statement inside the user's transaction (its first write begins it): SQLite backs
        // out a failed statement's own changes and keeps the transaction, so no savepoint is
        // needed.
        // A NEXTVAL inside it draws in the transaction's write: a failed statement's rollback
        // takes the drawn positions back with its rows, and they are written again.
        try {
            n = impl.Run(t, binds, false, SIZE_MAX, &st).changes;
        } catch (...) {
            if (st.drawsSequence) impl.KeepDrawn();
            impl.NoteWriteState();
            throw;
        }
        return n;
    }
    impl.Atomic([&] { n = impl.Run(t, binds, false, SIZE_MAX, &st).changes; });
    return n;
}

void RunDdl(Session& s, const Translation& t) {
    auto& impl = s.impl();
    auto& db = s.Db();
    impl.ImplicitCommit();
    ++db.impl().schemaGeneration;
    switch (t.kind) {
        case StatementKind::CreateSequence: {
            SequenceDef def;
            def.start = static_cast<int64_t>(t.seqStart);
            def.increment = static_cast<int64_t>(t.seqIncrement);
            if (def.increment == 0) def.increment = 1;
            if (def.increment < 0) {
                def.maxValue = def.start;
                def.minValue = INT64_MIN;
            } else {
                def.minValue = std::min<int64_t>(1, def.start);
            }
            db.CreateSequence(t.objectName, def);
            return;
        }
        case StatementKind::DropSequence:
            db.DropSequence(t.objectName);
            return;
        case StatementKind::Comment:
            return;
        case StatementKind::CreateTable:
            if (t.temporary) {
                db.AddTempTable({t.objectName, t.sql, t.sqliteName, t.onCommitDelete});
                break;
            }
            [[fallthrough]];
        default:
            try {
                impl.conn.Exec(t.sql);
            } catch (const sqlite::Failure& f) {
                RaiseFromSqlite(f);
            }
    }
    TranslatorOf(s).SchemaChanged();
    // Again once the translator forgot: what sessions translated meanwhile is stale too.
    ++db.impl().schemaGeneration;
}

void SetRole(Session& s, const Translation& t) {
    std::string role = UpperAscii(t.role);
    auto& st = s.State();
    if (role == "NONE") {
        st.enabledRoles.clear();
        return;
    }
    CheckRole(s.Db(), st.user, role, t.rolePassword.empty() ? nullptr : &t.rolePassword);
    st.enabledRoles = {role};
}

}  // namespace

std::pair<std::string, std::string> SplitLink(const std::string& name) {
    auto at = name.find('@');
    if (at == std::string::npos) return {name, std::string()};
    return {name.substr(0, at), UpperAscii(name.substr(at + 1))};
}

void Install(Session& s) {
    auto& impl = s.impl();
    impl.context = std::make_unique<Context>(s);
    vs::sql::RegisterBuiltins(impl.conn.get(), impl.context.get());
}

ResultSet Query(Session& s, const std::string& sql, const Params& params, vs::data::IRowSink* sink,
                Session::Impl::Statement* ran) {
    s.impl().AttachLinks();
    auto& st = Translate(s, sql);
    if (ran) *ran = st;
    vs::sql::TranslationPtr t = st.translation;  // held: a package run by the statement may translate more
    if (t->kind != StatementKind::Select) Raise(24374, "define not done before fetch or execute and fetch");
    auto& impl = s.impl();
    std::vector<Variant> own;
    std::vector<Variant>& binds = BindRoom(impl, own);
    BindsOf(*t, params, binds);
    if (!impl.conn.InTransaction() && (t->forUpdate || st.drawsSequence)) {
        if (t->forUpdate || impl.explicitTx || !impl.savepoints.empty()) {
            // FOR UPDATE: the rows stay locked until the session's transaction ends (the
            // database's write lock): another session's FOR UPDATE or write waits, then gets
            // ORA-00054.
            impl.BeginWrite(t->forUpdate && t->nowait);
        } else {
            // A NEXTVAL read on its own: drawn in a transaction of the statement's, committed
            // before the value is handed out.
            ResultSet rs;
            impl.Atomic([&] {
                impl.BeginWrite();
                rs = impl.Run(*t, binds, true, SIZE_MAX, &st, sink);
            });
            return rs;
        }
    }
    return impl.Run(*t, binds, true, SIZE_MAX, &st, sink);
}

// A statement of one session kept for its caller: its translation, the prepared statement it
// ran with and where each bind's parameter stood.
struct KeptBody {
    const char* kind = nullptr;
    std::uint64_t session = 0;
    unsigned generation = 0;  // of the schema when translated
    std::string sql;
    Session::Impl::Statement statement;
    std::vector<std::size_t> paramAt;
    std::vector<std::string> names;  // the parameters' names as the caller spelled them
    std::vector<std::string> callerNames;  // every parameter's name, in the caller's order
};

// The kept statements of a session's callers that went, by their text. A caller that comes
// with the same text and the same parameters' names in the same order runs as the one that left
// it would have run again; a statement of an older schema is dropped when met.
struct KeptPool {
    static constexpr std::size_t kMost = 512;  // texts come and go: past this many, all go
    // A text's length and three of its words: the pool's texts are few and seldom share all
    // four, and a statement of kilobytes is not read through for it (only compared on a match).
    struct Ends {
        std::size_t operator()(std::string_view s) const {
            std::uint64_t h = s.size() * 0x9E3779B97F4A7C15ull;
            if (s.size() >= 8) {
                std::uint64_t a, b, c;
                std::memcpy(&a, s.data(), 8);
                std::memcpy(&b, s.data() + (s.size() >= 16 ? s.size() / 2 - 4 : 0), 8);
                std::memcpy(&c, s.data() + s.size() - 8, 8);
                h ^= (a * 0xC2B2AE3D27D4EB4Full) ^ (b * 0xFF51AFD7ED558CCDull) ^ (c + (c >> 29));
            } else {
                for (char ch : s) h = (h ^ static_cast<unsigned char>(ch)) * 0x100000001B3ull;
            }
            h ^= h >> 32;
            return static_cast<std::size_t>(h);
        }
    };
    std::mutex mutex;
    std::unordered_multimap<std::string_view, std::unique_ptr<KeptBody>, Ends> bodies;  // keyed by their own sql

    void Give(std::unique_ptr<KeptBody> b) {
        std::lock_guard lock(mutex);
        if (bodies.size() >= kMost) bodies.clear();
        const std::string_view key = b->sql;
        bodies.emplace(key, std::move(b));
    }
    std::unique_ptr<KeptBody> Take(const char* kind, const std::string& sql, const Params& params, std::uint64_t session,
                                   unsigned generation) {
        std::lock_guard lock(mutex);
        auto [it, end] = bodies.equal_range(std::string_view(sql));
        while (it != end) {
            KeptBody& b = *it->second;
            if (b.session != session || b.generation != generation) {
                it = bodies.erase(it);
                continue;
            }
            if (b.kind == kind && SameNames(b, params)) {
                std::unique_ptr<KeptBody> r = std::move(it->second);
                bodies.erase(it);
                return r;
            }
            ++it;
        }
        return nullptr;
    }
    static bool SameNames(const KeptBody& b, const Params& params) {
        if (b.callerNames.size() != params.size()) return false;
        for (std::size_t i = 0; i < params.size(); ++i)
            if (!vs::SameBytes(params[i].name, b.callerNames[i])) return false;
        return true;
    }
};

namespace {

// The makers of the engine's kept statements: plain queries, and INSERT, UPDATE and DELETE.
const char kKeptQuery = 0, kKeptDml = 0;

// What the caller holds: its statement goes to the session's pool when the caller lets it go.
struct Kept final : vs::data::IKeptStatement {
    Kept(std::unique_ptr<KeptBody> body, std::weak_ptr<KeptPool> to) : b(std::move(body)), pool(std::move(to)) {
        maker = b->kind;
    }
    ~Kept() override {
        if (b)
            if (std::shared_ptr<KeptPool> p = pool.lock()) p->Give(std::move(b));
    }
    std::unique_ptr<KeptBody> b;
    std::weak_ptr<KeptPool> pool;
};

std::weak_ptr<KeptPool> PoolOf(Session::Impl& impl) {
    if (!impl.keptPool) impl.keptPool = std::make_shared<KeptPool>();
    return impl.keptPool;
}

// A freed caller's statement for this text and these parameters, when the pool holds one; only
// at the top (as statements are kept).
std::unique_ptr<vs::data::IKeptStatement> Pooled(Session& s, const char* kind, const std::string& sql,
                                                 const Params& params) {
    auto& impl = s.impl();
    if (!impl.keptPool || !impl.link.empty() || impl.running != 0) return nullptr;
    std::unique_ptr<KeptBody> b = impl.keptPool->Take(kind, sql, params, impl.serial, s.Db().impl().schemaGeneration);
    if (!b) return nullptr;
    return std::make_unique<Kept>(std::move(b), impl.keptPool);
}

// Whether the text and the parameters are those the kept statement was made for: the same
// text, and its parameters where they were, spelled as they were.
// (parameter names are short: compared in place rather than by a call)
[[gnu::noinline]] bool SameTextAndNames(const KeptBody& k, const std::string& sql, const Params& params) {
    if (k.sql != sql) return false;
    for (std::size_t i = 0; i < k.paramAt.size(); ++i)
        if (k.paramAt[i] >= params.size() || !vs::SameBytes(params[k.paramAt[i]].name, k.names[i])) return false;
    return true;
}

// The caller's kept statement of `kind` when it runs again as it is: on its session at the top,
// under the same schema, for the same text and parameters (its binds are then the parameters at
// k->paramAt). A caller that tells its text and names are its last run's is taken at its word.
[[gnu::hot]] KeptBody* RunnableAgain(Session& s, std::unique_ptr<vs::data::IKeptStatement>& kept, const char* kind,
                                      const std::string& sql, const Params& params) {
    auto& impl = s.impl();
    auto* k = kept && kept->maker == kind ? static_cast<Kept*>(kept.get())->b.get() : nullptr;
    if (!k || k->session != impl.serial || !impl.link.empty() || impl.running != 0 ||
        k->generation != s.Db().impl().schemaGeneration)
        return nullptr;
    if (!kept->asLastRun && !SameTextAndNames(*k, sql, params)) return nullptr;
    impl.AttachLinks();
    return k;
}

// Notes where each of t's binds found its parameter; false when one has none.
bool PlaceParams(KeptBody& k, const Translation& t, const Params& params) {
    for (std::size_t i = 0; i < t.binds.size(); ++i) {
        const vs::data::Param* p = ParamOf(t, i, params);
        if (!p) return false;
        k.paramAt.push_back(static_cast<std::size_t>(p - params.data()));
        k.names.push_back(p->name);
    }
    k.callerNames.reserve(params.size());
    for (const vs::data::Param& p : params) k.callerNames.push_back(p.name);
    return true;
}

}  // namespace

namespace {

// QueryInto's run of a text anew: kept for the next run when it can run again so. (Apart from
// the run again, whose steps stay few and close together.)
[[gnu::noinline]] void QueryIntoAnew(Session& s, const std::string& sql, const Params& params,
                                     std::unique_ptr<vs::data::IKeptStatement>& kept, vs::data::IRowSink& sink) {
    auto& impl = s.impl();
    kept.reset();
    const bool top = impl.link.empty() && impl.running == 0;
    if (top) {
        if (std::unique_ptr<vs::data::IKeptStatement> k = Pooled(s, &kKeptQuery, sql, params)) {
            // (run as its own caller would have run it again)
            impl.AttachLinks();
            KeptBody& b = *static_cast<Kept&>(*k).b;
            kept = std::move(k);
            impl.Run(*b.statement.translation, BindList(params, b.paramAt), true, SIZE_MAX, &b.statement, &sink);
            return;
        }
    }
    auto fresh = std::make_unique<KeptBody>();
    fresh->kind = &kKeptQuery;
    Query(s, sql, params, &sink, &fresh->statement);
    // Kept: a query that reads this database only, locks nothing and draws no sequence.
    const Session::Impl::Statement& ran = fresh->statement;
    if (!top || !ran.translation || ran.drawsSequence) return;
    const Translation& t = *ran.translation;
    if (t.forUpdate || !t.links.empty() || ran.generation != s.Db().impl().schemaGeneration) return;
    if (!PlaceParams(*fresh, t, params)) return;
    fresh->session = impl.serial;
    fresh->generation = ran.generation;
    fresh->sql = sql;
    kept = std::make_unique<Kept>(std::move(fresh), PoolOf(impl));
}

}  // namespace

[[gnu::hot]] void QueryInto(Session& s, const std::string& sql, const Params& params,
                            std::unique_ptr<vs::data::IKeptStatement>& kept, vs::data::IRowSink& sink) {
    if (KeptBody* k = RunnableAgain(s, kept, &kKeptQuery, sql, params)) {
        // (the kept statement holds its translation while it runs)
        s.impl().Run(*k->statement.translation, BindList(params, k->paramAt), true, SIZE_MAX, &k->statement, &sink);
        return;
    }
    QueryIntoAnew(s, sql, params, kept, sink);
}

int64_t Execute(Session& s, const std::string& sql, Params& params) {
    s.impl().AttachLinks();
    auto& st = Translate(s, sql);
    vs::sql::TranslationPtr t = st.translation;  // held: a package run by the statement may translate more
    auto& impl = s.impl();
    switch (t->kind) {
        case StatementKind::Select:
            Query(s, sql, params);  // a query commits nothing
            return 0;
        case StatementKind::Insert:
        case StatementKind::Update:
        case StatementKind::Delete: {
            std::vector<Variant> own;
            std::vector<Variant>& binds = BindRoom(impl, own);
            BindsOf(*t, params, binds);
            if (t->truncate) {
                // DDL: commits first, reports no rows
                impl.ImplicitCommit();
                impl.Atomic([&] { impl.Run(*t, binds, false); });
                return 0;
            }
            return RunDml(s, st, *t, binds);
        }
        case StatementKind::Block: {
            auto binds = BindsOf(*t, params);
            int64_t n = 0;
            BlockExecutor exec(s);
            impl.Atomic([&] { n = vs::sql::RunBlock(*t, exec, binds); });
            auto assigned = vs::sql::AssignedBinds(*t);
            for (size_t i = 0; i < t->binds.size() && i < assigned.size(); ++i) {
                if (!assigned[i]) continue;
                std::string want = UpperAscii(t->binds[i]);
                for (auto& p : params)
                    if (UpperAscii(p.name) == want) p.value = CoerceTo(binds[i], p.type);
            }
            return n;
        }
        case StatementKind::SetRole:
            SetRole(s, *t);
            return 0;
        case StatementKind::Commit:
            impl.EndBySql(true);
            return 0;
        case StatementKind::Rollback:
            impl.EndBySql(false);
            return 0;
        case StatementKind::LockTable:
            impl.LockForWrite(t->nowait);
            return 0;
        case StatementKind::Noop:
            return t->noopRowCount;
        default:
            RunDdl(s, *t);
            return 0;
    }
}

void Prepare(Session& s, const std::string& sql) {
    auto& impl = s.impl();
    // (a statement stepping on the connection may hold the caches' entries)
    if (impl.running != 0 || !impl.link.empty()) return;
    impl.AttachLinks();
    vs::sql::TranslationPtr t = Translate(s, sql).translation;
    auto ready = [&](const Translation& one) {
        if (!one.links.empty() || one.truncate) return;  // a link is attached only when a run needs it
        impl.InstallTableFunctions();
        // as most runs bind it: the engine storing each value as its column keeps it
        std::unique_ptr<Session::Impl::Prepared> once;
        impl.PreparedFor(one.storedBinds ? *one.storedBinds : one, once);
    };
    switch (t->kind) {
        case StatementKind::Select:
        case StatementKind::Insert:
        case StatementKind::Update:
        case StatementKind::Delete:
            ready(*t);
            break;
        case StatementKind::Block:
            vs::sql::ForEachInBlock(*t, ready, [](const std::string&) {});
            break;
        default:
            break;  // DDL, LOCK TABLE, COMMIT ...: nothing is prepared for them
    }
}

namespace {

// ExecuteKept's run of a text anew, as QueryIntoAnew's.
[[gnu::noinline]] int64_t ExecuteAnew(Session& s, const std::string& sql, Params& params,
                                      std::unique_ptr<vs::data::IKeptStatement>& kept) {
    auto& impl = s.impl();
    kept.reset();
    const bool top = impl.link.empty() && impl.running == 0;
    impl.AttachLinks();
    if (top) {
        if (std::unique_ptr<vs::data::IKeptStatement> k = Pooled(s, &kKeptDml, sql, params)) {
            KeptBody& b = *static_cast<Kept&>(*k).b;
            kept = std::move(k);
            vs::sql::TranslationPtr held = b.statement.translation;  // held: a routine it calls may translate more
            return RunDml(s, b.statement, *held, BindList(params, b.paramAt));
        }
    }
    auto& entry = Translate(s, sql);
    vs::sql::TranslationPtr t = entry.translation;
    const bool dml = t->kind == StatementKind::Insert || t->kind == StatementKind::Update ||
                     t->kind == StatementKind::Delete;
    auto fresh = std::make_unique<KeptBody>();
    fresh->kind = &kKeptDml;
    if (!top || !dml || t->truncate || !t->links.empty() || entry.generation != s.Db().impl().schemaGeneration ||
        !PlaceParams(*fresh, *t, params))
        return Execute(s, sql, params);  // (its own errors too)
    fresh->statement = entry;
    fresh->session = impl.serial;
    fresh->generation = entry.generation;
    fresh->sql = sql;
    KeptBody& mine = *fresh;
    kept = std::make_unique<Kept>(std::move(fresh), PoolOf(impl));
    return RunDml(s, mine.statement, *t, BindList(params, mine.paramAt));
}

}  // namespace

[[gnu::hot]] int64_t ExecuteKept(Session& s, const std::string& sql, Params& params,
                                 std::unique_ptr<vs::data::IKeptStatement>& kept) {
    if (KeptBody* k = RunnableAgain(s, kept, &kKeptDml, sql, params)) {
        vs::sql::TranslationPtr t = k->statement.translation;  // held: a routine it calls may translate more
        return RunDml(s, k->statement, *t, BindList(params, k->paramAt));
    }
    return ExecuteAnew(s, sql, params, kept);
}

namespace {

// A value that does not convert, in a package's arguments or inside its body, is Oracle's
// ORA-06502 to the caller rather than a runtime exception of ours.
template <class F>
auto AsOracle(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const vs::data::EOraError&) {
        throw;
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        Raise(6502, std::string("PL/SQL: numeric or value error: ") + e.what());
    }
}

}  // namespace

namespace {
// A routine runs with its owner's rights (definer rights, as the database's packages are made).
struct ComoDono {
    explicit ComoDono(Session& s) : s(s) { ++s.impl().definer; }
    ~ComoDono() { --s.impl().definer; }
    Session& s;
};
}  // namespace

Variant Invoke(Session& s, const ProcDef& def, std::vector<Arg>& args) {
    if (def.ReturnsRows()) Raise(902, "invalid datatype (" + def.name + " returns rows: read it with TABLE())");
    ComoDono dono(s);
    return AsOracle([&] { return InvokeChecked(s, def, args, nullptr); });
}

Variant Call(PackageSession& s, const ProcDef& def, std::vector<Arg>& args) {
    if (def.ReturnsRows()) Raise(902, "invalid datatype (" + def.name + " returns rows: read it with TABLE())");
    return AsOracle([&] { return InvokeChecked(s, def, args, nullptr); });
}

Rows InvokeRows(Session& s, const ProcDef& def, std::vector<Arg>& args) {
    ComoDono dono(s);
    return CallRows(s, def, args);
}

Rows CallRows(PackageSession& s, const ProcDef& def, std::vector<Arg>& args) {
    Rows rows;
    AsOracle([&] { return InvokeChecked(s, def, args, &rows); });
    for (auto& row : rows)
        for (size_t c = 0; c < row.size() && c < def.columns.size(); ++c) row[c] = CoerceTo(row[c], def.columns[c].type);
    return rows;
}

Variant InvokeChecked(PackageSession& s, const ProcDef& def, std::vector<Arg>& args, Rows* rows) {
    auto wrong = [&] { Raise(6550, "PLS-00306: wrong number or types of arguments in call to '" + def.name + "'"); };
    std::vector<Variant> values(def.params.size());
    std::vector<int> source(def.params.size(), -1);
    size_t positional = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        size_t target = def.params.size();
        if (args[i].name.empty()) {
            target = positional++;
        } else {
            std::string want = UpperAscii(args[i].name);
            for (size_t k = 0; k < def.params.size(); ++k)
                if (def.params[k].name == want) target = k;
        }
        if (target >= def.params.size() || source[target] >= 0) wrong();
        source[target] = static_cast<int>(i);
        values[target] = def.params[target].dir == ParamDir::Out ? Variant::Null()
                                                                   : CoerceTo(*args[i].value, def.params[target].type);
    }
    for (size_t k = 0; k < def.params.size(); ++k) {
        if (source[k] >= 0) continue;
        if (def.params[k].hasDefault)
            values[k] = def.params[k].defaultValue;
        else if (def.params[k].dir == ParamDir::Out)
            values[k] = Variant::Null();
        else
            wrong();
    }
    CallContext ctx{s};
    Variant result;
    if (rows) *rows = def.rows(ctx, values);
    else result = def.body(ctx, values);
    for (size_t k = 0; k < def.params.size(); ++k) {
        if (source[k] < 0 || def.params[k].dir == ParamDir::In) continue;
        Arg& a = args[source[k]];
        if (!a.writable) Raise(6550, "PLS-00363: expression cannot be used as an assignment target");
        *a.value = CoerceTo(values[k], a.type != DbType::Unknown ? a.type : def.params[k].type);
    }
    if (def.isFunction && !rows) return CoerceTo(result, def.returnType);
    return Variant();
}

}  // namespace vs::erpdb::frontend
