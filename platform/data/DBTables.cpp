// TDatabase, TDBDataSet (cached updates), TQuery, TUpdateSQL and TStoredProc.

#include "platform/data/DBTables.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/data/DataSetInternal.h"
#include "platform/data/StatementWatch.h"

using vs::data::DbType;
using vs::data::ParamDir;

namespace {

std::map<std::string, TDatabase*>& Registry() {
    static std::map<std::string, TDatabase*> registry;
    return registry;
}

// Bumped whenever a name joins or leaves the registry; look-ups remembered before are stale.
std::atomic<std::uint64_t> registryGeneration{1};

// Every dataset alive, linked through the datasets themselves: a form makes and frees hundreds.
TDBDataSet* liveDataSets = nullptr;

TDatabase::TConnectFactory& Factory() {
    static TDatabase::TConnectFactory factory;
    return factory;
}

std::string Key(const std::string& name) { return UpperCase(Trim(name)); }

TFieldType FieldTypeOf(DbType t) {
    switch (t) {
        case DbType::String: return ftString;
        case DbType::Float: return ftFloat;
        case DbType::DateTime: return ftDateTime;
        case DbType::Memo: return ftMemo;
        case DbType::Blob: return ftBlob;
        default: return ftUnknown;
    }
}

constexpr DbType DbTypeOf(TFieldType t) {
    switch (t) {
        case ftString: case ftFixedChar: case ftWideString: return DbType::String;
        case ftSmallint: case ftInteger: case ftWord: case ftFloat: case ftCurrency: case ftBCD:
        case ftAutoInc: case ftLargeint: case ftFMTBcd: case ftBoolean:
            return DbType::Float;
        case ftDate: case ftTime: case ftDateTime: case ftTimeStamp: return DbType::DateTime;
        case ftMemo: case ftFmtMemo: case ftOraClob: case ftWideMemo: return DbType::Memo;
        case ftBlob: case ftGraphic: case ftBytes: case ftVarBytes: case ftOraBlob: return DbType::Blob;
        default: return DbType::Unknown;
    }
}

TFieldType TypeOfValue(const Variant& v) {
    switch (v.Type()) {
        case varInt64: case varDouble: case varBoolean: return ftFloat;
        case varDate: return ftDateTime;
        case varBytes: return ftBlob;
        default: return ftString;
    }
}

// A parameter's value converted to the type the driver takes for its data type, written over
// `out` (ToDriver's rarer cases: a value of another type than its parameter's).
[[gnu::noinline]] void ConvertForDriver(const TParam& p, DbType as, Variant& out) {
    const Variant& v = p.Value();
    TVarType type = v.Type();
    switch (as) {
        case DbType::String:
        case DbType::Memo:
            out = Variant(VarToStr(v));
            return;
        case DbType::Float:
            if (type == varBoolean) out = Variant(std::int64_t{v.AsBoolean() ? 1 : 0});
            else if (p.DataType == ftInteger || p.DataType == ftSmallint || p.DataType == ftLargeint ||
                     p.DataType == ftWord || p.DataType == ftAutoInc)
                out = Variant(v.AsInteger());
            else out = Variant(v.AsFloat());
            return;
        case DbType::DateTime:
            out = Variant(v.AsDateTime());
            return;
        case DbType::Blob: {
            std::string s = v.AsString();
            out = Variant(TBytes(s.begin(), s.end()));
            return;
        }
        default:
            out = Variant(std::int64_t{v.AsBoolean() ? 1 : 0});  // (only a Boolean comes here)
            return;
    }
}

ParamDir DirOf(TParamType t, ParamDir unknown) {
    switch (t) {
        case ptInput: return ParamDir::In;
        case ptOutput: return ParamDir::Out;
        case ptInputOutput: return ParamDir::InOut;
        case ptResult: return ParamDir::Result;
        default: return unknown;
    }
}

TParamType ParamTypeOf(ParamDir d) {
    switch (d) {
        case ParamDir::In: return ptInput;
        case ParamDir::Out: return ptOutput;
        case ParamDir::InOut: return ptInputOutput;
        case ParamDir::Result: return ptResult;
    }
    return ptUnknown;
}

// The driver's type of each data type, as DbTypeOf tells it, looked up by the binds of every run
// instead of a switch's jumps.
constexpr std::array<DbType, ftWideMemo + 1> kDbTypes = [] {
    std::array<DbType, ftWideMemo + 1> a{};
    for (int t = 0; t <= ftWideMemo; ++t) a[static_cast<std::size_t>(t)] = DbTypeOf(static_cast<TFieldType>(t));
    return a;
}();
// The value types the driver takes as they are for each of its types (bits by TVarType): a
// Boolean and the rest are converted (a Null or Empty is Null).
constexpr std::array<unsigned, 6> kTakenAsItIs = [] {
    std::array<unsigned, 6> a{};
    a[static_cast<std::size_t>(DbType::Unknown)] = ~((1u << varBoolean) | (1u << varNull) | (1u << varEmpty));
    a[static_cast<std::size_t>(DbType::String)] = 1u << varString;
    a[static_cast<std::size_t>(DbType::Memo)] = 1u << varString;
    a[static_cast<std::size_t>(DbType::Float)] = (1u << varInt64) | (1u << varDouble);
    a[static_cast<std::size_t>(DbType::DateTime)] = 1u << varDate;
    a[static_cast<std::size_t>(DbType::Blob)] = 1u << varBytes;
    return a;
}();

// The parameters as the driver takes them, written over `out` (whose room and names a query
// reuses from one run to the next). Tells whether any of them is not IN only, and whether their
// count or a name is not the last run's (`renamed`: set, never cleared).
[[gnu::noinline]] void SizeTo(vs::data::Params& out, std::size_t n) { out.resize(n); }

// ([[gnu::hot]]: a step of a statement run again and again, row after row: the linker places
// such steps together, apart from the code run once, in fewer instruction-cache lines;
// [[gnu::flatten]]: the small helpers it calls, a name's bytes compared, a value copied, are
// written into it, where the compiler would keep them a call)
[[gnu::hot, gnu::flatten]] bool ToDriver(const TParams& params, ParamDir unknown, vs::data::Params& out, bool& renamed) {
    const std::size_t n = static_cast<std::size_t>(params.Count());
    if (out.size() != n) [[unlikely]] {  // (the same count as the last run's, mostly)
        SizeTo(out, n);
        renamed = true;
    }
    vs::data::Param* d = out.data();
    bool writable = false;
    for (const auto& item : params) {
        const TParam& p = *item;
        if (!vs::data::SameBytes(d->name, p.Name)) [[unlikely]] {
            d->name = p.Name;
            renamed = true;
        }
        const ParamDir dir = p.ParamType == ptInput ? ParamDir::In : DirOf(p.ParamType, unknown);
        const TFieldType ft = p.DataType;
        const DbType type = static_cast<unsigned>(ft) <= ftWideMemo ? kDbTypes[static_cast<std::size_t>(ft)] : DbType::Unknown;
        d->dir = dir;
        d->type = type;
        if (dir == ParamDir::In || dir == ParamDir::InOut) {
            const Variant& v = p.Value();
            const TVarType vt = v.Type();
            if ((kTakenAsItIs[static_cast<std::size_t>(type)] >> vt) & 1u) d->value = v;
            else if (vt == varNull || vt == varEmpty) {
                if (!d->value.IsNull()) d->value = Variant::Null();
            } else {
                ConvertForDriver(p, type, d->value);
            }
        } else if (!d->value.IsNull()) {
            d->value = Variant::Null();
        }
        writable |= dir != ParamDir::In;
        ++d;
    }
    return writable;
}

vs::data::Params ToDriver(const TParams& params, ParamDir unknown) {
    vs::data::Params out;
    bool renamed = false;
    ToDriver(params, unknown, out, renamed);
    return out;
}

void FromDriver(TParams& params, const vs::data::Params& values) {
    for (std::size_t i = 0; i < values.size() && static_cast<int>(i) < params.Count(); ++i) {
        if (values[i].dir == ParamDir::In) continue;
        TParam& p = params[static_cast<int>(i)];
        TFieldType keep = p.DataType;
        p.SetValue(values[i].value);
        if (keep != ftUnknown) p.DataType = keep;
    }
}

bool IsNameChar(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || c == '#' || u >= 0x80;
}

// Skips blanks and comments from `i`; returns the index of the first other character.
std::size_t SkipBlanksAndComments(const std::string& s, std::size_t i) {
    for (;;) {
        while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
        if (i >= s.size() || (s[i] != '/' && s[i] != '-')) return i;
        if (s.compare(i, 2, "/*") == 0) {
            std::size_t e = s.find("*/", i + 2);
            i = e == std::string::npos ? s.size() : e + 2;
            continue;
        }
        if (s.compare(i, 2, "--") == 0) {
            std::size_t e = s.find('\n', i);
            i = e == std::string::npos ? s.size() : e + 1;
            continue;
        }
        return i;
    }
}

}  // namespace

namespace vs::data {

std::vector<std::string> ParseParamNames(const std::string& sql) {
    std::vector<std::string> names;
    // The names met, by their capitals (UpperCase keeps SameText's rule, ASCII letters): an IN
    // list names hundreds of parameters, and a text is read once per thread.
    std::unordered_set<std::string> seen;
    auto add = [&](const std::string& n) {
        if (seen.insert(UpperCase(n)).second) names.push_back(n);
    };
    std::size_t i = 0;
    while (i < sql.size()) {
        char c = sql[i];
        if (c == '\'' || c == '"') {
            std::size_t e = sql.find(c, i + 1);
            i = e == std::string::npos ? sql.size() : e + 1;
            continue;
        }
        if (c != ':') {
            ++i;
            continue;
        }
        if (i + 1 < sql.size() && sql[i + 1] == ':') {
            i += 2;
            continue;
        }
        if (i + 1 < sql.size() && sql[i + 1] == '"') {
            std::size_t e = sql.find('"', i + 2);
            if (e == std::string::npos) break;
            add(sql.substr(i + 2, e - i - 2));
            i = e + 1;
            continue;
        }
        std::size_t j = i + 1;
        while (j < sql.size() && IsNameChar(sql[j])) ++j;
        if (j > i + 1) add(sql.substr(i + 1, j - i - 1));
        i = j;
    }
    return names;
}

bool IsPlSqlBlock(const std::string& sql) {
    std::size_t i = SkipBlanksAndComments(sql, 0);
    auto word = [&](const char* w) {
        std::size_t n = std::char_traits<char>::length(w);
        return sql.size() >= i + n && SameText(sql.substr(i, n), w) && (sql.size() == i + n || !IsNameChar(sql[i + n]));
    };
    return word("BEGIN") || word("DECLARE");
}

bool IsEmptyStatement(const std::string& sql) { return SkipBlanksAndComments(sql, 0) >= sql.size(); }

}  // namespace vs::data

namespace {
vs::data::IStatementWatch* statementWatch = nullptr;
void WatchRun(const TComponent& by, bool blank, const std::string& text) {
    if (blank) statementWatch->Blank(by);
    else statementWatch->Runs(by, text);
}
}  // namespace

void vs::data::SetStatementWatch(IStatementWatch* watch) { statementWatch = watch; }

namespace {
thread_local vs::data::ExecHook execHook = nullptr;
}  // namespace

vs::data::ExecHook vs::data::SetExecHook(ExecHook hook) {
    ExecHook before = execHook;
    execHook = hook;
    return before;
}

namespace {

// What a query reads of its text: screens set the same few texts over and over, so each is
// read once per thread.
struct ParsedText {
    std::vector<std::string> names;
    bool blank = false;
    bool plsql = false;
};

const ParsedText& ParsedOf(const vs::data::HashedText& text) {
    thread_local std::unordered_map<std::string, ParsedText, vs::data::TextHash, vs::data::TextEqual> parsed;
    auto it = parsed.find(text);
    if (it != parsed.end()) return it->second;
    if (parsed.size() >= 2048) parsed.clear();
    std::string t(text.text);
    ParsedText p{vs::data::ParseParamNames(t), vs::data::IsEmptyStatement(t), vs::data::IsPlSqlBlock(t)};
    return parsed.emplace(std::move(t), std::move(p)).first->second;
}

// Whether the parameters are those of `names`, in their order and spelled alike.
bool ParamsNamed(const TParams& params, const std::vector<std::string>& names) {
    if (static_cast<std::size_t>(params.Count()) != names.size()) return false;
    std::size_t i = 0;
    for (const auto& p : params)
        if (!vs::data::SameBytes(p->Name, names[i++])) return false;
    return true;
}

}  // namespace

// ---------------------------------------------------------------- TDatabase

void TDatabase::SetConnectFactory(TConnectFactory factory) { Factory() = std::move(factory); }

TDatabase* TDatabase::FindDatabase(const std::string& databaseName) {
    // Every dataset open looks its database up by name: remember the last answer per thread.
    struct Last {
        std::string name;
        std::uint64_t generation = 0;
        TDatabase* db = nullptr;
    };
    thread_local Last last;
    std::uint64_t generation = registryGeneration.load(std::memory_order_acquire);
    if (last.generation == generation && vs::data::SameBytes(last.name, databaseName)) return last.db;
    auto it = Registry().find(Key(databaseName));
    last.name = databaseName;
    last.generation = generation;
    last.db = it == Registry().end() ? nullptr : it->second;
    return last.db;
}

TDatabase::~TDatabase() {
    try {
        Close();
    } catch (...) {
    }
    if (!databaseName_.empty()) {
        auto it = Registry().find(Key(databaseName_));
        if (it != Registry().end() && it->second == this) {
            Registry().erase(it);
            ++registryGeneration;
        }
    }
}

void TDatabase::SetDatabaseName(const std::string& name) {
    if (Key(name) == Key(databaseName_)) {
        databaseName_ = name;
        return;
    }
    if (Connected()) throw EDatabaseError("Cannot perform this operation on an open database");
    if (!name.empty() && FindDatabase(name)) throw EDatabaseError("Duplicate database name '" + name + "'");
    if (!databaseName_.empty()) Registry().erase(Key(databaseName_));
    databaseName_ = name;
    if (!name.empty()) Registry()[Key(name)] = this;
    ++registryGeneration;
}

namespace {
unsigned long long NextSessionSerial() {
    static std::atomic<unsigned long long> serial{0};
    return ++serial;
}
}  // namespace

[[gnu::hot]] void TDatabase::Open() {
    if (Connected()) return;
    if (BeforeConnect) BeforeConnect(this);
    std::string server = Params.Values("SERVER NAME");
    std::string user = Params.Values("USER NAME");
    std::string password = Params.Values("PASSWORD");
    std::unique_ptr<vs::data::ISession> session;
    if (Factory()) {
        session = Factory()(server, user, password);
    } else {
        vs::data::IDriver* driver = nullptr;
        for (auto& [key, db] : Registry())
            if (db != this && db->handle_) {
                driver = &db->handle_->Driver();
                break;
            }
        if (!driver) throw EDatabaseError("No database driver to connect '" + databaseName_ + "' with");
        session = driver->Connect(server, user, password);
    }
    if (!session) throw EDatabaseError("Could not connect to database '" + databaseName_ + "'");
    owned_ = std::move(session);
    handle_ = owned_.get();
    serial_ = NextSessionSerial();
    if (AfterConnect) {
        try {
            AfterConnect(this);
        } catch (...) {
            handle_ = nullptr;
            owned_.reset();
            throw;
        }
    }
}

void TDatabase::Close() {
    if (!Connected()) return;
    if (BeforeDisconnect) BeforeDisconnect(this);
    CloseDataSets();
    handle_ = nullptr;
    owned_.reset();
    if (AfterDisconnect) AfterDisconnect(this);
}

void TDatabase::SetHandle(vs::data::ISession* session) {
    if (session == handle_) return;
    if (Connected()) Close();
    handle_ = session;
    if (session) serial_ = NextSessionSerial();
}

vs::data::ISession& TDatabase::Session() {
    if (!Connected()) [[unlikely]] Open();  // (asked on every run: connected, mostly)
    return *handle_;
}

void TDatabase::CheckConnected() const {
    if (!Connected()) throw EDatabaseError("Cannot perform this operation on a closed database");
}

void TDatabase::StartTransaction() {
    CheckConnected();
    handle_->StartTransaction();
    afterRollback_.clear();
}

void TDatabase::Commit() {
    CheckConnected();
    handle_->Commit();
    afterRollback_.clear();
}

void TDatabase::Rollback() {
    CheckConnected();
    handle_->Rollback();
    std::vector<std::function<void()>> work;
    work.swap(afterRollback_);
    for (auto& w : work) {
        try {
            w();
        } catch (const std::exception&) {
        }
    }
}

void TDatabase::AfterRollback(std::function<void()> Action) {
    if (InTransaction()) afterRollback_.push_back(std::move(Action));
}

bool TDatabase::InTransaction() const { return handle_ && handle_->InTransaction(); }

std::vector<TDBDataSet*> TDBDataSet::OpenOn(const TDatabase* db) {
    std::vector<TDBDataSet*> out;
    for (TDBDataSet* ds = liveDataSets; ds; ds = ds->liveNext_)
        if (ds->Active() && ds->Database() == db) out.push_back(ds);
    std::reverse(out.begin(), out.end());  // (the list holds the newest first) in creation order
    return out;
}

bool TDBDataSet::Alive(const TDBDataSet* dataSet) {
    for (const TDBDataSet* ds = liveDataSets; ds; ds = ds->liveNext_)
        if (ds == dataSet) return true;
    return false;
}

int TDatabase::DataSetCount() const { return static_cast<int>(TDBDataSet::OpenOn(this).size()); }

TDBDataSet* TDatabase::DataSets(int index) const {
    auto list = TDBDataSet::OpenOn(this);
    if (index < 0 || index >= static_cast<int>(list.size()))
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    return list[static_cast<std::size_t>(index)];
}

void TDatabase::CloseDataSets() {
    for (TDBDataSet* ds : TDBDataSet::OpenOn(this))
        if (TDBDataSet::Alive(ds)) ds->Close();
}

// ---------------------------------------------------------------- TDBDataSet

TDBDataSet::TDBDataSet(TComponent* AOwner) : TDataSet(AOwner) {
    liveNext_ = liveDataSets;
    if (liveNext_) liveNext_->livePrev_ = this;
    liveDataSets = this;
}

TDBDataSet::~TDBDataSet() {
    if (livePrev_) livePrev_->liveNext_ = liveNext_;
    else liveDataSets = liveNext_;
    if (liveNext_) liveNext_->livePrev_ = livePrev_;
    if (updateObject_) updateObject_->dataSet_ = nullptr;
}

void TDBDataSet::SetUpdateObject(TUpdateSQL* updateObject) {
    if (updateObject == updateObject_) return;
    if (updateObject_ && updateObject_->dataSet_ == this) updateObject_->dataSet_ = nullptr;
    updateObject_ = updateObject;
    if (updateObject_) {
        if (updateObject_->dataSet_ && updateObject_->dataSet_ != this)
            updateObject_->dataSet_->updateObject_ = nullptr;
        updateObject_->dataSet_ = this;
    }
}

// (every open and run asks: the name's comparison written in, the look-up itself apart)
[[gnu::hot, gnu::flatten]] TDatabase* TDBDataSet::Database() const {
    std::uint64_t generation = registryGeneration.load(std::memory_order_acquire);
    if (lookedUpAt_ == generation && vs::data::SameBytes(lookedUpName_, DatabaseName)) return lookedUp_;
    return LookUpDatabase(generation);
}

[[gnu::noinline]] TDatabase* TDBDataSet::LookUpDatabase(std::uint64_t generation) const {
    lookedUp_ = TDatabase::FindDatabase(DatabaseName);
    lookedUpName_ = DatabaseName;
    lookedUpAt_ = generation;
    return lookedUp_;
}

bool TDBDataSet::CanModify() const { return CachedUpdates || updateObject_ != nullptr || bool(OnUpdateRecord); }

namespace {

// The errors of the steps every run takes, made apart from them: the steps keep few registers and
// no room for the message's texts.
[[noreturn, gnu::noinline, gnu::cold]] void ParamMissing(const TDataSet& ds, std::string_view name) {
    ds.DatabaseError("Parameter '" + std::string(name) + "' not found");
}
[[noreturn, gnu::noinline, gnu::cold]] void NoStatement(const TDataSet& ds) { ds.DatabaseError("No SQL statement available"); }
[[noreturn, gnu::noinline, gnu::cold]] void UnknownDatabase(const TDataSet& ds, const std::string& alias) {
    ds.DatabaseError("Unknown database. Alias: " + alias);
}

}  // namespace

[[gnu::hot]] TDatabase& TDBDataSet::ConnectedDatabase() const {
    TDatabase* db = Database();
    if (!db) [[unlikely]] UnknownDatabase(*this, DatabaseName);
    if (!db->Connected()) [[unlikely]] db->Open();
    return *db;
}

void TDBDataSet::ApplyRecord(TUpdateKind kind) {
    if (OnUpdateRecord) {
        TUpdateAction action = uaFail;
        OnUpdateRecord(this, kind, action);
        switch (action) {
            case uaApplied:
            case uaSkip:
                return;
            case uaAbort:
                Abort();
            default:
                DatabaseError("Update failed");
        }
    }
    if (!updateObject_) DatabaseError("No update object to write the changes with");
    updateObject_->Apply(kind);
}

void TDBDataSet::WriteRecord(TUpdateKind kind) { ApplyRecord(kind); }

void TDBDataSet::ApplyUpdates() {
    CheckActive();
    CheckBrowseMode();
    if (!CachedUpdates) DatabaseError("Not in cached update mode");
    std::vector<PendingUpdate> pending = PendingUpdates();
    if (pending.empty()) return;
    TDatabase& db = ConnectedDatabase();
    bool own = !db.InTransaction();
    if (own) db.StartTransaction();
    try {
        for (const PendingUpdate& u : pending) WithActiveRecord(u.record, [&] { ApplyRecord(u.kind); });
    } catch (...) {
        if (own && db.InTransaction()) {
            try {
                db.Rollback();
            } catch (...) {
            }
        }
        throw;
    }
    if (own && db.InTransaction()) db.Commit();
}

void TDBDataSet::CommitUpdates() {
    CheckActive();
    MarkAllCommitted();
}

void TDBDataSet::CancelUpdates() {
    if (!Active()) return;
    Cancel();
    RevertAll();
}

void TDBDataSet::RevertRecord() {
    CheckActive();
    Cancel();
    RevertCurrent();
}

bool TDBDataSet::UpdatesPending() const { return Active() && HasPendingUpdates(); }

// ---------------------------------------------------------------- TQuery

TQuery::TQuery(TComponent* AOwner) : TDBDataSet(AOwner) {
    SQL.OnChange = [this](TStringList*) { QueryChanged(); };
}

namespace {

bool SameColumns(const std::vector<vs::data::ColumnInfo>& a, const std::vector<vs::data::ColumnInfo>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].type != b[i].type || a[i].size != b[i].size || a[i].precision != b[i].precision || a[i].name != b[i].name)
            return false;
    return true;
}

// The field definitions of result columns; an expression has no declared type, and the first
// of `rows` that is not Null there decides it.
std::vector<TFieldDef> FieldDefsOf(const std::vector<vs::data::ColumnInfo>& cols,
                                   const std::vector<std::vector<Variant>>& rows) {
    std::vector<TFieldDef> defs(cols.size());
    for (std::size_t c = 0; c < cols.size(); ++c) {
        TFieldDef& d = defs[c];
        d.Name = cols[c].name;
        d.DataType = FieldTypeOf(cols[c].type);
        d.Size = cols[c].type == DbType::String ? cols[c].size : 0;
        d.Precision = cols[c].precision;
        if (d.DataType == ftUnknown) {
            d.DataType = ftString;
            for (const auto& r : rows) {
                if (c < r.size() && !r[c].IsNullOrEmpty()) {
                    d.DataType = TypeOfValue(r[c]);
                    break;
                }
            }
        }
    }
    return defs;
}

}  // namespace

TQuery::~TQuery() {
    SQL.OnChange = nullptr;
    if (parsed_) LeaveFieldsOnFree({parsedText_, parsedHash_});
}

void TQuery::QueryChanged() {
    if (Active()) Close();
    // The kept statement stays: the session runs it again only for the very text it was made
    // for, so a text set again as it was keeps its prepared statement.
    prepared_ = false;
    parsed_ = false;
    // Read at the parameters' first use: most of a form's queries are given their text and never
    // run, and a text added line by line would be read again at each line.
    Params.SetPending([](void* q) { static_cast<TQuery*>(q)->SyncParams(); }, this);
}

void TQuery::SyncText() {
    Params.SetPending(nullptr, nullptr);
    if (!SQL.OnChange) SQL.OnChange = [this](TStringList*) { QueryChanged(); };
    vs::data::DataSetCache& cache = Cache();
    // Unchanged lines under the same line break: the text parsed last.
    const std::string& br = SQL.LineBreak;
    if (parsed_ && SQL.ChangeCount() == sqlChanges_ && vs::data::SameBytes(br, sqlBreak_)) return;
    std::string text = SQL.Text();
    sqlChanges_ = SQL.ChangeCount();
    sqlBreak_ = SQL.LineBreak;
    // Its lines set again as they were (a form sets a query's text before each open): the text
    // and its hash stand, and the kept statement with them.
    if (!textRead_ || text != parsedText_) {
        parsedText_ = std::move(text);
        keptStale_ = true;
        parsedHash_ = vs::data::HashOfText(parsedText_);
    }
    parsed_ = textRead_ = true;
    const ParsedText& parsed = ParsedOf({parsedText_, parsedHash_});
    cache.blankText = parsed.blank;
    cache.plsqlBlock = parsed.plsql;
    // (the same names again: each would take its own value back)
    if (!ParamCheck || ParamsNamed(Params, parsed.names)) return;
    keptStale_ = true;
    TParams fresh;
    for (const std::string& name : parsed.names) {
        TParam* p = fresh.CreateParam(ftUnknown, name, ptUnknown);
        if (TParam* old = Params.FindParam(name)) {
            p->Assign(*old);
            p->Name = name;
        }
    }
    Params.Swap(fresh);  // the new list itself: a copy of it would be made only to drop it
}

[[gnu::hot]] TParam* TQuery::ParamByName(std::string_view name) {
    SyncParams();
    TParam* p = Params.FindParam(name);
    if (!p) [[unlikely]] ParamMissing(*this, name);
    return p;
}

int TQuery::ParamCount() {
    SyncParams();
    return Params.Count();
}

void TQuery::Prepare() {
    SyncParams();
    prepared_ = true;
}

// ---------------------------------------------------------------- reading by windows

struct TQuery::Windows {
    // The statements as last run, and what the session kept of each.
    std::string keysText;  // KeySQL as it stood at the open
    // KeySQL's and CountSQL's change counts and line breaks when they were last read.
    std::uint64_t keysAt = ~std::uint64_t{0}, countAt = 0;
    std::string keysBreak, countBreak;
    std::unique_ptr<vs::data::IKeptStatement> keysKept;
    std::string countSource;  // CountSQL as it stood at the open
    std::string countText;
    std::unique_ptr<vs::data::IKeptStatement> countKept;
    // The keys in the rows' order now (KeySQL, or the rows' keys in an order asked for), whole and
    // a page at a time.
    std::string orderedText;
    std::vector<TRowOrder> ordered;  // the order it reads (none: KeySQL's own)
    std::unique_ptr<vs::data::IKeptStatement> orderedKept;
    std::string pageText;
    std::unique_ptr<vs::data::IKeptStatement> pageKept;
    // OrderSQL as last looked at, and the names of its columns.
    std::string orderSource;
    std::vector<std::string> orderColumns;
    std::int64_t count = 0;  // the keys the count gave at the open
    bool paged = false;      // the keys read a page at a time (rows from a server)
    bool ownOrder = false;   // KeySQL orders its keys itself (else they are ordered by the key)
    std::string windowOf;  // the SQL text the window statements were made for
    // [0] a window's (an IN list of WindowSize keys), [1] the rest read at once (SQL itself)
    std::string windowText[2];
    int windowSize[2] = {0, 0};
    std::unique_ptr<vs::data::IKeptStatement> windowKept[2];
    // The open's parameters, as the driver took them, and its windows' own after them.
    vs::data::Params binds;
    // The columns the fields were made for, and the key's place among them.
    std::vector<vs::data::ColumnInfo> columns;
    std::shared_ptr<const std::vector<vs::data::ColumnInfo>> sharedColumns;
    std::size_t keyColumn = 0;
    const TField* keyField = nullptr;
    bool bindNext = false;  // the next window makes the fields (an open's first)
    bool open = false;
};

namespace {

constexpr const char* kWindowBind = "VS_JANELA_";

// One text for a key of any kind that compares as CompareVariants finds two keys equal.
std::string KeyText(const Variant& v) {
    switch (v.Type()) {
        case varInt64: case varDouble: case varBoolean: {
            char buf[40];
            std::snprintf(buf, sizeof buf, "n%.17g", v.AsFloat());
            return buf;
        }
        case varDate: {
            char buf[40];
            std::snprintf(buf, sizeof buf, "d%.17g", v.AsDateTime().Value);
            return buf;
        }
        default: return "s" + VarToStr(v);
    }
}

// The rows of `sql` for a window's keys: `sql` read through a query of its own.
std::string WindowStatement(const std::string& sql, const std::string& keyField, int size) {
    std::string w = "SELECT * FROM (\n" + sql + "\n) WHERE " + keyField + " IN (";
    for (int i = 1; i <= size; ++i) w += (i > 1 ? ", :" : ":") + std::string(kWindowBind) + std::to_string(i);
    return w + ")";
}

}  // namespace

[[gnu::hot]] void TQuery::InternalClose() {
    if (windows_) windows_->open = false;
}

int TQuery::WaitingWindow(bool all) const {
    // (every row at once: the statement itself, read once, whatever the count)
    const int w = std::max(1, WindowSize);
    return all ? std::numeric_limits<int>::max() : w;
}

const TField* TQuery::WaitingKeyField() const { return windows_ && windows_->open ? windows_->keyField : nullptr; }

namespace {

// The first column of each row, in order: a statement's keys, or its count.
struct FirstColumn final : vs::data::IRowSink {
    std::vector<Variant> values;
    std::vector<Variant> row;
    bool pending = false;
    void Columns(const std::vector<vs::data::ColumnInfo>&, const std::shared_ptr<const std::vector<vs::data::ColumnInfo>>&) override {}
    std::vector<Variant>& Row() override {
        Take();
        pending = true;
        return row;
    }
    void Take() {
        if (pending && !row.empty()) values.push_back(std::move(row[0]));
        row.clear();
        pending = false;
    }
};

// Whether the statement ends with an ORDER BY of its own, outside any parentheses.
bool EndsInOrderBy(const std::string& sql) {
    bool order = false;
    int depth = 0;
    for (std::size_t i = 0; i < sql.size();) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            const std::size_t e = sql.find(c, i + 1);
            i = e == std::string::npos ? sql.size() : e + 1;
            continue;
        }
        // (a byte's own tests first: the list's statements run to kilobytes)
        if ((c == '-' || c == '/') && i + 1 < sql.size() && sql[i + 1] == (c == '-' ? '-' : '*')) {
            const bool line = c == '-';
            const std::size_t e = line ? sql.find('\n', i) : sql.find("*/", i + 2);
            i = e == std::string::npos ? sql.size() : e + (line ? 1 : 2);
            continue;
        }
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (depth == 0 && (c == 'O' || c == 'o') && (i == 0 || !IsNameChar(sql[i - 1])) && sql.size() >= i + 5 &&
                   SameText(std::string_view(sql).substr(i, 5), "ORDER") &&
                   (sql.size() == i + 5 || !IsNameChar(sql[i + 5]))) {
            const std::size_t by = SkipBlanksAndComments(sql, i + 5);
            order = sql.size() >= by + 2 && SameText(sql.substr(by, 2), "BY") && (sql.size() == by + 2 || !IsNameChar(sql[by + 2]));
        }
        ++i;
    }
    return order;
}

// The keys of a statement that gives them in no order of its own, ordered by the key.
std::string KeysByKey(const std::string& keys, const std::string& keyField) {
    return "SELECT VS_O." + keyField + " FROM (\n" + keys + "\n) VS_O ORDER BY VS_O." + keyField;
}

constexpr const char* kPageFrom = "VS_CHAVES_DE";
constexpr const char* kPageTo = "VS_CHAVES_ATE";

// The keys of `keys` whose places are from :VS_CHAVES_DE to :VS_CHAVES_ATE (places count from 0):
// its rows numbered by ROWNUM over it, as Oracle pages an ordered statement.
std::string PageStatement(const std::string& keys) {
    return std::string("SELECT VS_P.* FROM (SELECT VS_K.*, ROWNUM VS_LUGAR FROM (\n") + keys + "\n) VS_K WHERE ROWNUM <= :" +
           kPageTo + ") VS_P WHERE VS_P.VS_LUGAR > :" + kPageFrom;
}

// A text's sort key as the platform collates texts (SysUtils' Collate): in upper case, each
// letter by its base letter, ASCII signs before digits before letters, any other character after
// them all by its bytes. What that ties (accents, then case aside) is ordered next by the text in
// upper case.
struct Collation {
    std::string from, to;
};

const Collation& CollationMap() {
    static const Collation map = [] {
        std::string plain;
        for (int c = 0x20; c < 0x7F; ++c)
            if (!std::isalnum(c)) plain += static_cast<char>(c);
        plain += "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        Collation m;
        // each of them to its rank, from the space on
        for (std::size_t i = 0; i < plain.size(); ++i) {
            m.from += plain[i];
            m.to += static_cast<char>(0x20 + i);
        }
        auto rankOf = [&](char letter) { return static_cast<char>(0x20 + plain.find(letter)); };
        // letters with accents, in either case, as their base letters
        static const std::pair<const char*, char> accented[] = {
            {"ÀÁÂÃÄÅÆàáâãäåæ", 'A'}, {"Çç", 'C'}, {"ÈÉÊËèéêë", 'E'}, {"ÌÍÎÏìíîï", 'I'}, {"Ðð", 'D'},
            {"Ññ", 'N'}, {"ÒÓÔÕÖØòóôõöøŒœ", 'O'}, {"ÙÚÛÜùúûü", 'U'}, {"ÝýÿŸ", 'Y'}, {"Þþ", 'T'},
            {"ßŠš", 'S'}, {"Žž", 'Z'},
        };
        for (const auto& [chars, base] : accented) {
            const std::string list = chars;
            for (std::size_t i = 0; i < list.size(); i += 2) {  // (each two bytes in UTF-8)
                m.from += list.substr(i, 2);
                m.to += rankOf(base);
            }
        }
        return m;
    }();
    return map;
}

std::string Quoted(const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("''") : std::string(1, c);
    return q + "'";
}

// The statement of `sql`'s keys in an order of its columns, the key breaking ties (Null first as
// a grid sorts, last when descending).
std::string OrderedKeysStatement(const std::string& sql, const std::string& keyField,
                                 const std::vector<std::pair<std::string, std::pair<bool, bool>>>& order) {
    std::string o = "SELECT VS_O." + keyField + " FROM (\n" + sql + "\n) VS_O ORDER BY ";
    const Collation& c = CollationMap();
    for (const auto& [column, how] : order) {
        const auto [descending, text] = how;
        const std::string dir = descending ? " DESC NULLS LAST, " : " ASC NULLS FIRST, ";
        const std::string col = "VS_O." + column;
        if (text) {
            o += "TRANSLATE(UPPER(" + col + "), " + Quoted(c.from) + ", " + Quoted(c.to) + ")" + dir;
            o += "UPPER(" + col + ")" + dir;
        } else {
            o += col + dir;
        }
    }
    return o + "VS_O." + keyField;
}

}  // namespace

bool TQuery::OpenByWindows(TDatabase& db, const std::string& text) {
    if (KeyField.empty() || WindowSize <= 0 || Cache().plsqlBlock) return false;
    // KeySQL and CountSQL read again only when a line or the line break of either changed since.
    const bool keysRead = windows_ && windows_->keysAt == KeySQL.ChangeCount() && windows_->countAt == CountSQL.ChangeCount() &&
                          windows_->keysBreak == KeySQL.LineBreak && windows_->countBreak == CountSQL.LineBreak;
    const std::string keysText = keysRead ? std::string() : KeySQL.Text();
    if (!keysRead && vs::data::IsEmptyStatement(keysText)) {
        if (windows_) windows_->keysAt = ~std::uint64_t{0};  // (read again at the next open)
        return false;
    }
    if (!windows_) windows_ = std::make_unique<Windows>();
    Windows& w = *windows_;
    const std::string countSource = keysRead ? std::string() : CountSQL.Text();
    if (!keysRead) {
        w.keysAt = KeySQL.ChangeCount();
        w.countAt = CountSQL.ChangeCount();
        w.keysBreak = KeySQL.LineBreak;
        w.countBreak = CountSQL.LineBreak;
    }
    if (!keysRead && (w.keysText != keysText || w.countSource != countSource)) {
        if (w.keysText != keysText) {
            w.keysKept.reset();
            w.keysText = keysText;
            w.orderedText.clear();
            w.ownOrder = EndsInOrderBy(keysText);
        }
        w.countKept.reset();
        w.countSource = countSource;
        // (over the keys in their order: a server plans the ordered statement better, as it pages it)
        w.countText = !vs::data::IsEmptyStatement(countSource) ? countSource
                                                               : "SELECT COUNT(*) FROM (\n" +
                                                                     (w.ownOrder ? keysText : KeysByKey(keysText, KeyField)) + "\n)";
    }
    if (w.windowOf != text) {
        w.windowOf = text;
        w.orderedText.clear();
        keyOrder_.clear();  // (another statement may not have the columns)
        for (int i = 0; i < 2; ++i) {
            w.windowSize[i] = 0;
            w.windowKept[i].reset();
        }
    }
    vs::data::DataSetCache& last = Cache();
    w.binds = last.binds;
    // Rows from a server: the keys counted, a page of them read as their rows are first needed
    // (reading them all costs the trip of every one). Rows from this process: all of them at once,
    // one statement fewer.
    w.paged = db.Session().RowsFromServer();
    OrderKeys();
    const std::size_t window = static_cast<std::size_t>(WaitingWindow(false));
    FirstColumn read;
    const std::string& first = w.paged ? w.countText : w.orderedText;
    if (statementWatch) WatchRun(*this, false, first);
    db.Session().OpenInto(first, last.binds, w.paged ? w.countKept : w.orderedKept, read);
    read.Take();
    if (w.paged) {
        w.count = read.values.empty() || read.values[0].IsNullOrEmpty() ? 0 : read.values[0].AsInteger();
    } else {
        w.count = static_cast<std::int64_t>(read.values.size());
        OrderByKey(read.values);
    }
    if (w.count <= static_cast<std::int64_t>(window)) return false;
    for (const Variant& k : read.values)
        if (!w.paged && k.IsNullOrEmpty()) return false;  // a row without a key cannot be read by it
    w.open = true;
    w.keyField = nullptr;
    w.bindNext = true;
    if (w.paged) AddRecordsByPlace(static_cast<std::size_t>(w.count));
    else
        for (Variant& k : read.values) AddWaitingRecord(k);
    ReadFirstWaiting(window);
    return true;
}

void TQuery::OrderByKey(std::vector<Variant>& keys) const {
    // (a page at a time the server orders them)
    const Windows& w = *windows_;
    if (!keyOrder_.empty() || w.ownOrder || w.paged) return;
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Variant& a, const Variant& b) { return vs::data::CompareVariants(a, b, false) < 0; });
}

void TQuery::OrderKeys() {
    Windows& w = *windows_;
    std::string ordered;
    if (keyOrder_.empty()) {
        // KeySQL's own order, else the key's: the server's when read a page at a time
        ordered = w.ownOrder || !w.paged ? w.keysText : KeysByKey(w.keysText, KeyField);
    } else {
        std::vector<std::pair<std::string, std::pair<bool, bool>>> order;
        for (const KeyOrder& k : keyOrder_) order.push_back({k.column, {k.descending, k.text}});
        // The cheaper statement when it has every column sorted; its columns are asked once.
        const std::string source = OrderSQL.Text();
        bool cheaper = !vs::data::IsEmptyStatement(source);
        if (cheaper && source != w.orderSource) {
            w.orderSource = source;
            w.orderColumns.clear();
            struct Names final : vs::data::IRowSink {
                std::vector<std::string>& names;
                std::vector<Variant> row;
                explicit Names(std::vector<std::string>& n) : names(n) {}
                void Columns(const std::vector<vs::data::ColumnInfo>& columns,
                             const std::shared_ptr<const std::vector<vs::data::ColumnInfo>>&) override {
                    names.clear();
                    for (const auto& c : columns) names.push_back(UpperCase(c.name));
                }
                std::vector<Variant>& Row() override { return row; }
            } names(w.orderColumns);
            std::unique_ptr<vs::data::IKeptStatement> none;
            ConnectedDatabase().Session().OpenInto("SELECT * FROM (\n" + source + "\n) WHERE ROWNUM <= 1", w.binds, none, names);
        }
        for (const KeyOrder& k : keyOrder_)
            cheaper = cheaper && std::find(w.orderColumns.begin(), w.orderColumns.end(), UpperCase(k.column)) != w.orderColumns.end();
        ordered = OrderedKeysStatement(cheaper ? source : w.windowOf, KeyField, order);
    }
    if (ordered == w.orderedText) return;
    w.orderedText = std::move(ordered);
    w.orderedKept.reset();
    w.pageText = PageStatement(w.orderedText);
    w.pageKept.reset();
}

void TQuery::ReadKeys(std::int64_t from, std::int64_t to) {
    Windows& w = *windows_;
    TDatabase& db = ConnectedDatabase();
    FirstColumn keys;
    if (from <= 0 && to >= w.count) {
        if (statementWatch) WatchRun(*this, false, w.orderedText);
        db.Session().OpenInto(w.orderedText, w.binds, w.orderedKept, keys);
        from = 0;
        keys.Take();
        OrderByKey(keys.values);
    } else {
        if (statementWatch) WatchRun(*this, false, w.pageText);
        vs::data::Params binds = w.binds;
        binds.push_back({kPageTo, Variant(to), ParamDir::In, DbType::Float});
        binds.push_back({kPageFrom, Variant(from), ParamDir::In, DbType::Float});
        db.Session().OpenInto(w.pageText, binds, w.pageKept, keys);
    }
    keys.Take();
    TakeKeysByPlace(from, keys.values);
}

void TQuery::ReadAllKeys() {
    if (!windows_ || !windows_->open || !KeysWaiting()) return;
    ReadKeys(0, windows_->count);
}

bool TQuery::OrderRows(const std::vector<TRowOrder>& order) {
    std::vector<KeyOrder> wanted;
    for (const TRowOrder& o : order) {
        // only the statement's own columns are the database's to order by
        if (!o.Field || o.Field->DataSet() != this || o.Field->FieldKind != fkData || o.Field->IsBlob()) return false;
        wanted.push_back({o.Field->FieldName, o.Descending, o.Field->IsText()});
    }
    if (!Active() || !windows_ || !windows_->open) {
        if (wanted.empty()) keyOrder_.clear();
        return wanted.empty();
    }
    Windows& w = *windows_;
    if (wanted == keyOrder_) return true;
    // every row read in another order than the database's: the caller sorts what it has
    if (keyOrder_.empty() && WaitingRecords() == 0) return false;
    if (State() != dsBrowse || HasPendingUpdates()) return false;
    keyOrder_ = std::move(wanted);
    OrderKeys();
    ReplaceRecordsByPlace(static_cast<std::size_t>(w.count));
    return true;
}

void TQuery::ReadWaiting(const std::vector<vs::data::RecordBuffer*>& records) {
    if (!windows_ || !windows_->open || records.empty()) return;
    Windows& w = *windows_;
    const int size = WaitingWindow(false);
    // The keys not read yet first: the pages of ten windows they fall in, read together (every
    // key at once for more rows than a window).
    if (KeysWaiting()) {
        std::int64_t low = -1, high = -1;
        for (const vs::data::RecordBuffer* r : records)
            if (r->key.IsEmpty() && r->place >= 0) {
                low = low < 0 ? r->place : std::min(low, r->place);
                high = std::max(high, r->place);
            }
        if (low >= 0) {
            const std::int64_t page = 10 * static_cast<std::int64_t>(size);
            if (!w.paged || static_cast<int>(records.size()) > size) ReadKeys(0, w.count);
            else ReadKeys(low / page * page, (high / page + 1) * page);
        }
    }
    std::vector<vs::data::RecordBuffer*> keyed;
    keyed.reserve(records.size());
    for (vs::data::RecordBuffer* r : records)
        if (!r->key.IsNullOrEmpty()) keyed.push_back(r);
    if (keyed.empty()) return;
    ReadKeyed(keyed);
}

void TQuery::ReadKeyed(const std::vector<vs::data::RecordBuffer*>& records) {
    Windows& w = *windows_;
    TDatabase& db = ConnectedDatabase();
    // More rows than a window (a sort, a filter, a search by another field): the statement itself,
    // every row of it, taken by the records still waiting for their keys. A long IN list costs the
    // server and the binding more than the rows already read.
    const int size = WaitingWindow(false);
    const int which = static_cast<int>(records.size()) <= size ? 0 : 1;
    if (which == 0 && w.windowSize[0] != size) {
        w.windowText[0] = WindowStatement(w.windowOf, KeyField, size);
        w.windowSize[0] = size;
        w.windowKept[0].reset();
    } else if (which == 1 && w.windowText[1] != w.windowOf) {
        w.windowText[1] = w.windowOf;
        w.windowKept[1].reset();
    }
    // The open's parameters, then the window's keys (Null where the window is not full).
    vs::data::Params binds = w.binds;
    if (which == 0) {
        binds.reserve(binds.size() + static_cast<std::size_t>(size));
        for (int i = 0; i < size; ++i)
            binds.push_back({std::string(kWindowBind) + std::to_string(i + 1),
                             static_cast<std::size_t>(i) < records.size() ? records[static_cast<std::size_t>(i)]->key : Variant::Null(),
                             ParamDir::In, DbType::Unknown});
    }
    // The records of each key (a key the keys gave twice has two).
    std::unordered_map<std::string, std::vector<vs::data::RecordBuffer*>> byKey;
    byKey.reserve(records.size());
    for (vs::data::RecordBuffer* r : records) byKey[KeyText(r->key)].push_back(r);
    struct Rows final : vs::data::IRowSink {
        std::vector<vs::data::ColumnInfo> cols;
        std::shared_ptr<const std::vector<vs::data::ColumnInfo>> shared;
        std::vector<std::vector<Variant>> rows;
        void Columns(const std::vector<vs::data::ColumnInfo>& columns,
                     const std::shared_ptr<const std::vector<vs::data::ColumnInfo>>& s) override {
            cols = columns;
            shared = s;
        }
        std::vector<Variant>& Row() override { return rows.emplace_back(); }
    } rows;
    db.Session().OpenInto(w.windowText[which], binds, w.windowKept[which], rows);
    vs::data::DataSetCache& last = Cache();
    const std::vector<TField*>* fields = &last.columnFields;
    if (w.bindNext) {
        // The open's first window makes the fields, typed by its rows where a column has no type.
        w.bindNext = false;
        w.columns = rows.cols;
        w.sharedColumns = rows.shared;
        last.defs = FieldDefsOf(rows.cols, rows.rows);
        ++last.defsVersion;
        last.columns = rows.cols;
        last.sharedColumns.reset();
        fields = &BindFields(last.defs);
        w.keyColumn = rows.cols.size();
        for (std::size_t c = 0; c < rows.cols.size(); ++c)
            if (SameText(rows.cols[c].name, KeyField)) {
                w.keyColumn = c;
                break;
            }
        if (w.keyColumn == rows.cols.size()) DatabaseError("Field '" + KeyField + "' not found");
        w.keyField = FindField(KeyField);
    } else if (!(rows.shared && rows.shared == w.sharedColumns) && !SameColumns(rows.cols, w.columns)) {
        DatabaseError("The rows read later have other columns than those read at the open");
    }
    // Each row to the next record of its key still waiting; a key given twice by the keys and
    // once here takes the row twice.
    std::unordered_map<std::string, std::vector<Variant>> lastOfKey;
    for (auto& row : rows.rows) {
        if (w.keyColumn >= row.size()) continue;
        const std::string k = KeyText(row[w.keyColumn]);
        auto it = byKey.find(k);
        if (it == byKey.end()) continue;
        vs::data::RecordBuffer* target = nullptr;
        for (vs::data::RecordBuffer* r : it->second)
            if (r->waiting) {
                target = r;
                break;
            }
        if (!target) continue;
        if (it->second.size() > 1) lastOfKey[k] = row;
        FillWaitingRecord(target, row, *fields);
    }
    for (auto& [k, row] : lastOfKey)
        for (vs::data::RecordBuffer* r : byKey[k])
            if (r->waiting) {
                std::vector<Variant> copy = row;
                FillWaitingRecord(r, copy, *fields);
            }
}

[[gnu::hot]] void TQuery::InternalOpen() {
    SyncParams();
    const std::string& text = parsedText_;  // SyncParams leaves the statement's current text here
    vs::data::DataSetCache& last = Cache();
    if (statementWatch) WatchRun(*this, last.blankText, text);
    if (last.blankText) [[unlikely]] NoStatement(*this);
    TDatabase& db = ConnectedDatabase();
    if (last.defs.empty()) TakeFieldsLeftFor({text, parsedHash_});  // (a query's first open)
    ToDriver(Params, ParamDir::In, last.binds, keptStale_);
    if (windows_) windows_->open = false;
    if (!KeyField.empty() && OpenByWindows(db, text)) {
        rowsAffected_ = -1;
        return;
    }
    // The rows as the session reads them: typed columns make the fields first, and each row
    // then goes straight into its record; columns typed by their values wait for every row.
    struct Rows final : vs::data::IRowSink {
        TQuery& q;
        vs::data::DataSetCache& last;
        const std::vector<TField*>* columnFields = nullptr;
        bool inPlace = false, pending = false;
        // Columns typed by their values, and the rows held until every one is read (made only
        // then: a reopen of typed columns makes and frees none of it).
        struct Held {
            std::vector<vs::data::ColumnInfo> cols;
            std::vector<std::vector<Variant>> rows;
        };
        std::unique_ptr<Held> buffered;
        Rows(TQuery& q, vs::data::DataSetCache& last) : q(q), last(last) {}
        [[gnu::hot]] void Columns(const std::vector<vs::data::ColumnInfo>& columns,
                     const std::shared_ptr<const std::vector<vs::data::ColumnInfo>>& shared) override {
            // the list of the last run again: its columns, typed as they were
            bool same = shared && shared == last.sharedColumns;
            if (!same && std::any_of(columns.begin(), columns.end(), [](const vs::data::ColumnInfo& c) {
                    return FieldTypeOf(c.type) == ftUnknown;
                })) {
                buffered = std::make_unique<Held>();
                buffered->cols = columns;
                return;
            }
            if (!same) {
                const bool sameAsLast = SameColumns(last.sharedColumns ? *last.sharedColumns : last.columns, columns);
                if (!sameAsLast) {
                    last.defs = FieldDefsOf(columns, {});
                    ++last.defsVersion;
                }
                // The last columns: the session's own list while it gives one (it never changes
                // once given), else a copy.
                if (shared) last.columns.clear();
                else if (!sameAsLast || last.sharedColumns) last.columns = columns;
                last.sharedColumns = shared;
            }
            columnFields = &q.BindFields(last.defs);
            inPlace = last.columnsInPlace;
        }
        [[gnu::hot]] std::vector<Variant>& Row() override {
            if (inPlace) return q.AddRecordInPlace();
            if (buffered) return buffered->rows.emplace_back();
            if (pending) q.AddFetchedRecord(last.row, *columnFields);
            pending = true;
            return last.row;
        }
        // (the columns the record's slots: the last close's record, its values written over)
        [[gnu::hot]] std::vector<Variant>& RowToWrite() override { return inPlace ? q.AddRecordInPlace(true) : Row(); }
        void Finish() {
            if (pending) q.AddFetchedRecord(last.row, *columnFields);
            if (!buffered) return;
            const std::vector<TField*>& fields = q.BindFields(FieldDefsOf(buffered->cols, buffered->rows));
            for (auto& r : buffered->rows) q.AddFetchedRecord(r, fields);
        }
    } rows(*this, last);
    TellKept(last.kept);
    db.Session().OpenInto(text, last.binds, last.kept, rows);
    rows.Finish();
    rowsAffected_ = -1;
}

[[gnu::hot]] void TQuery::ExecSQL() {
    if (Active()) Close();
    SyncParams();
    const std::string& text = parsedText_;  // SyncParams leaves the statement's current text here
    if (statementWatch) WatchRun(*this, Cache().blankText, text);
    if (Cache().blankText) [[unlikely]] NoStatement(*this);
    TDatabase& db = ConnectedDatabase();
    vs::data::DataSetCache& cache = Cache();
    vs::data::Params& params = cache.binds;
    // (a statement of IN parameters only has nothing to take back)
    const bool writable = ToDriver(Params, cache.plsqlBlock ? ParamDir::InOut : ParamDir::In, params, keptStale_);
    TellKept(cache.kept);
    if (execHook) execHook(text, parsedHash_);
    rowsAffected_ = db.Session().ExecuteKept(text, params, cache.kept);
    if (writable) FromDriver(Params, params);
}

// ---------------------------------------------------------------- TUpdateSQL

TUpdateSQL::TUpdateSQL(TComponent* AOwner) : TComponent(AOwner) {}

TUpdateSQL::~TUpdateSQL() {
    if (dataSet_ && dataSet_->updateObject_ == this) dataSet_->updateObject_ = nullptr;
}

TStringList& TUpdateSQL::SQL(TUpdateKind kind) {
    switch (kind) {
        case ukModify: return ModifySQL;
        case ukInsert: return InsertSQL;
        default: return DeleteSQL;
    }
}

void TUpdateSQL::SetDataSet(TDBDataSet* dataSet) {
    if (dataSet) dataSet->SetUpdateObject(this);
    else if (dataSet_) dataSet_->SetUpdateObject(nullptr);
}

TQuery* TUpdateSQL::Query(TUpdateKind kind) {
    auto& q = queries_[static_cast<int>(kind)];
    if (!q) q.reset(new TQuery(nullptr));
    if (dataSet_) q->DatabaseName = dataSet_->DatabaseName;
    const TStringList& text = SQL(kind);
    const int k = static_cast<int>(kind);
    if (text.ChangeCount() == textAt_[k] && q->SQL.ChangeCount() == queryAt_[k]) return q.get();
    if (q->SQL.Text() != text.Text()) q->SQL.Assign(text);
    textAt_[k] = text.ChangeCount();
    queryAt_[k] = q->SQL.ChangeCount();
    return q.get();
}

void TUpdateSQL::SetParams(TUpdateKind kind) {
    if (!dataSet_) throw EDatabaseError((Name().empty() ? "" : Name() + ": ") + "No dataset to take the values from");
    TQuery* q = Query(kind);
    q->Prepare();
    std::string bare;  // an OLD_ name without its prefix, its room kept from name to name
    // "OLD_" case aside: an ASCII name's first four letters told in place (the rows of a batch
    // bind every column again), any other name as StartsText tells.
    auto antigo = [](const std::string& n) {
        if (n.size() >= 4 && static_cast<unsigned char>(n[0] | n[1] | n[2] | n[3]) < 0x80)
            return (n[0] | 0x20) == 'o' && (n[1] | 0x20) == 'l' && (n[2] | 0x20) == 'd' && n[3] == '_';
        return StartsText("OLD_", n);
    };
    for (int i = 0; i < q->Params.Count(); ++i) {
        TParam& p = q->Params[i];
        const bool old = antigo(p.Name);
        if (old) bare.assign(p.Name, 4);
        TField* f = dataSet_->FindField(old ? bare : p.Name);
        if (!f) continue;
        p.AssignFieldValue(f, old ? f->OldValueRef() : f->ValueRef());  // (copied into the parameter)
    }
}

void TUpdateSQL::ExecSQL(TUpdateKind kind) {
    TQuery* q = Query(kind);
    q->SyncParams();
    if (q->Cache().blankText) return;
    q->ExecSQL();
    if (!q->Cache().plsqlBlock && q->RowsAffected() != 1)
        throw EDatabaseError((Name().empty() ? "" : Name() + ": ") + "Update failed");
}

// ---------------------------------------------------------------- TStoredProc

TDatabase& TStoredProc::ConnectedDatabase() const {
    TDatabase* db = Database();
    if (!db) throw EDatabaseError((Name().empty() ? "" : Name() + ": ") + "Unknown database. Alias: " + DatabaseName);
    db->Open();
    return *db;
}

void TStoredProc::Prepare() {
    bool described = !describedFor_.empty();
    if (Params.Count() == 0 || (described && !SameText(describedFor_, StoredProcName))) {
        vs::data::Params declared = ConnectedDatabase().Session().DescribeProcedure(StoredProcName);
        Params.Clear();
        for (const auto& d : declared) Params.CreateParam(FieldTypeOf(d.type), d.name, ParamTypeOf(d.dir));
        describedFor_ = StoredProcName;
    }
    prepared_ = true;
}

TParam* TStoredProc::ParamByName(std::string_view name) {
    if (Params.Count() == 0 || (!describedFor_.empty() && !SameText(describedFor_, StoredProcName))) Prepare();
    return Params.ParamByName(name);
}

void TStoredProc::ExecProc() {
    if (statementWatch) statementWatch->Calls(*this, StoredProcName);
    if (StoredProcName.empty())
        throw EDatabaseError((Name().empty() ? "" : Name() + ": ") + "Stored procedure name missing");
    if (!prepared_ || (!describedFor_.empty() && !SameText(describedFor_, StoredProcName))) Prepare();
    vs::data::Params params = ToDriver(Params, ParamDir::In);
    ConnectedDatabase().Session().CallProcedure(StoredProcName, params);
    FromDriver(Params, params);
}
