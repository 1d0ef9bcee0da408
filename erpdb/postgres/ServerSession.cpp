#include "erpdb/postgres/ServerSession.h"

#include "erpdb/postgres/Wire.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <utility>
#include <vector>

#include "erpdb/engine/Frontend.h"
#include "erpdb/engine/Internal.h"
#include "platform/rtl/DateTime.h"
#include "platform/sql/PlSql.h"
#include "platform/rtl/SysUtils.h"

namespace vs::erpdb::pg {

using vs::data::ColumnInfo;
using vs::data::DbType;
using vs::data::EOraError;
using vs::data::Params;
using vs::erpdb::ProcDef;

namespace {

// Server type numbers (pg_type.oid) of the values the translated SQL returns.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kFloat4 = 700, kFloat8 = 701,
              kBpchar = 1042, kVarchar = 1043, kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700;

std::string Quoted(const std::string& name) {
    std::string r = "\"";
    for (char c : name) r += c == '"' ? std::string("\"\"") : std::string(1, c);
    return r + "\"";
}

// "SCHEMA.NAME" as the server's "SCHEMA"."NAME".
std::string OracleObject(const std::string& name) {
    std::size_t dot = name.find('.');
    if (dot == std::string::npos) return Quoted(name);
    return Quoted(name.substr(0, dot)) + "." + Quoted(name.substr(dot + 1));
}


std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// A result column's type as the data layer reads it (its name aside).
void ColumnType(const PGresult* r, int c, ColumnInfo& info) {
    Oid type = PQftype(r, c);
    int mod = PQfmod(r, c);
    switch (type) {
        case kNumeric:
            info.type = DbType::Float;
            if (mod >= 4) {
                info.precision = ((mod - 4) >> 16) & 0xFFFF;
                info.scale = (mod - 4) & 0xFFFF;
            }
            break;
        case kInt2:
        case kInt4:
        case kInt8:
        case kFloat4:
        case kFloat8:
        case kBool: info.type = DbType::Float; break;
        case kDate:
        case kTimestamp:
        case kTimestampTz: info.type = DbType::DateTime; break;
        case kBytea: info.type = DbType::Blob; break;
        case kVarchar:
        case kBpchar:
            info.type = DbType::String;
            if (mod >= 4) info.size = mod - 4;
            break;
        case kText:
        default: info.type = DbType::String; break;
    }
}

ColumnInfo Column(const PGresult* r, int c) {
    ColumnInfo info;
    info.name = PQfname(r, c);
    ColumnType(r, c, info);
    return info;
}

// Whether a reply's columns are `columns`: their names and types.
bool SameColumns(const std::vector<ColumnInfo>& columns, const PGresult* r) {
    if (static_cast<int>(columns.size()) != PQnfields(r)) return false;
    for (int c = 0; c < PQnfields(r); ++c) {
        const ColumnInfo& known = columns[static_cast<std::size_t>(c)];
        ColumnInfo now;
        ColumnType(r, c, now);
        if (known.name != PQfname(r, c) || known.type != now.type || known.size != now.size ||
            known.precision != now.precision || known.scale != now.scale)
            return false;
    }
    return true;
}

// A value of a reply as the caller reads it.
Variant Value(const PGresult* r, int row, int c) {
    return PQgetisnull(r, row, c) ? Variant::Null() : FromText(PQgetvalue(r, row, c), PQftype(r, c));
}

// What a session keeps of a caller's query: the columns of its last reply, one list for every run
// that gives the same columns.
struct KeptQuery final : vs::data::IKeptStatement {
    std::shared_ptr<const std::vector<ColumnInfo>> columns;
};
const char kKeptQuery = 0;

// The rows of one query, read completely when it ran.
class Cursor final : public vs::data::ICursor {
public:
    explicit Cursor(const PGresult* r) {
        for (int c = 0; c < PQnfields(r); ++c) columns_.push_back(Column(r, c));
        rows_.resize(static_cast<std::size_t>(PQntuples(r)));
        for (int i = 0; i < PQntuples(r); ++i)
            for (int c = 0; c < PQnfields(r); ++c) rows_[static_cast<std::size_t>(i)].push_back(Value(r, i, c));
    }
    const std::vector<ColumnInfo>& Columns() const override { return columns_; }
    bool Fetch(std::vector<Variant>& row) override {
        if (next_ >= rows_.size()) return false;
        row = std::move(rows_[next_++]);
        return true;
    }

private:
    std::vector<ColumnInfo> columns_;
    std::vector<std::vector<Variant>> rows_;
    std::size_t next_ = 0;
};

}  // namespace

std::string ConnValue(const std::string& v) {
    std::string r = "'";
    for (char c : v) {
        if (c == '\'' || c == '\\') r += '\\';
        r += c;
    }
    return r + "'";
}

struct ServerSession::Result {
    PGresult* r = nullptr;
    Result() = default;
    explicit Result(PGresult* p) : r(p) {}
    Result(Result&& o) noexcept : r(std::exchange(o.r, nullptr)) {}
    Result& operator=(Result&& o) noexcept {
        std::swap(r, o.r);
        return *this;
    }
    ~Result() {
        if (r) PQclear(r);
    }
};

std::unique_ptr<ServerSession> ServerSession::Connect(const std::string& serverName, const std::string& connInfo) {
    return Login(serverName, connInfo, "", "");
}

namespace {

// The text between the first pair of double quotes after `after` in a server message ("" none).
std::string QuotedAfter(const std::string& message, const char* after) {
    std::size_t at = message.find(after);
    if (at == std::string::npos) return "";
    std::size_t a = message.find('"', at), b = a == std::string::npos ? a : message.find('"', a + 1);
    return b == std::string::npos ? "" : message.substr(a + 1, b - a - 1);
}

// The server's message without libpq's "connection to server ... failed: " and its line ends.
std::string ServerSaid(std::string m) {
    if (std::size_t f = m.find("failed: "); f != std::string::npos && m.rfind("connection to server", 0) == 0)
        m = m.substr(f + 8);
    if (m.rfind("FATAL:  ", 0) == 0) m = m.substr(8);
    while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
    for (char& c : m)
        if (c == '\n' || c == '\t') c = ' ';
    return m;
}

// A login's name as a login made in SQL without quotes has it: lower case.
std::string LowerAscii(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The server as the person named it: its host (or socket folder) and port.
std::string Named(const PGconn* c) {
    const char* host = c ? PQhost(c) : nullptr;
    const char* port = c ? PQport(c) : nullptr;
    std::string h = host && *host ? host : "localhost";
    return port && *port ? h + ":" + port : h;
}

// One try at `where` as `user` with `password` (none when empty: the server's own or libpq's
// sources, PGPASSWORD and the password file, may hold one).
PGconn* Attempt(const std::string& where, const std::string& user, const std::string& password) {
    std::vector<const char*> keys{"dbname"}, values{where.c_str()};
    if (!user.empty()) {
        keys.push_back("user");
        values.push_back(user.c_str());
    }
    if (!password.empty()) {
        keys.push_back("password");
        values.push_back(password.c_str());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    return PQconnectdbParams(keys.data(), values.data(), 1);
}

}  // namespace

std::unique_ptr<ServerSession> ServerSession::Login(const std::string& serverName, const std::string& where,
                                                    const std::string& user, const std::string& password) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(where.c_str(), &error);
    if (!options) {
        if (error) PQfreemem(error);
        throw EOraError::Make(12154, "TNS:could not resolve the connect identifier specified");
    }
    PQconninfoFree(options);
    // The user and password that `where` names come first; the ones given apart only fill in
    // what it leaves out.
    std::string login = user, secret = password, named, namedPassword;
    NamedLogin(where, named, namedPassword);
    if (!named.empty()) login = named;
    if (!namedPassword.empty()) secret.clear();  // it goes with `where`
    PGconn* conn = Attempt(where, login, secret);
    // A login made in SQL without quotes is lower case; the system names its users in upper case.
    const std::string lower = LowerAscii(login);
    bool refused = PQstatus(conn) != CONNECTION_OK;
    const std::string first = refused ? ServerSaid(PQerrorMessage(conn)) : "";
    if (refused && lower != login &&
        (!QuotedAfter(first, "role ").empty() || !QuotedAfter(first, "authentication failed for user").empty())) {
        PGconn* again = Attempt(where, lower, secret);
        if (PQstatus(again) == CONNECTION_OK) {
            PQfinish(conn);
            conn = again;
            refused = false;
        } else {
            PQfinish(again);
        }
    }
    if (refused) {
        const std::string server = "the PostgreSQL server " + Named(conn);
        PQfinish(conn);
        const std::string also = lower != login ? " (" + lower + " was tried too: a login created in SQL without quotes, "
                                                      "as CREATE ROLE " + login + ", is lower-case)"
                                                : "";
        if (first.find("does not exist") != std::string::npos && !QuotedAfter(first, "database ").empty())
            throw EOraError::Make(12154, "TNS:could not resolve the connect identifier specified: " + server +
                                             " has no database " + QuotedAfter(first, "database "));
        if (!QuotedAfter(first, "role ").empty())
            throw EOraError::Make(1017, "invalid username/password; logon denied: " + server + " has no login " + login +
                                            also);
        if (!QuotedAfter(first, "authentication failed for user").empty())
            throw EOraError::Make(1017, "invalid username/password; logon denied: " + server + " refused the login " +
                                            login + " with the password given, or has no such login" + also);
        if (first.find("no password supplied") != std::string::npos)
            throw EOraError::Make(1017, "invalid username/password; logon denied: " + server + " asks a password of the login " +
                                            login + " and none was given");
        if (first.find("pg_hba.conf") != std::string::npos || first.find("permission denied") != std::string::npos)
            throw EOraError::Make(1017, "invalid username/password; logon denied: " + server + " does not let the login " +
                                            login + " in: " + first);
        throw EOraError::Make(12154, "TNS:could not resolve the connect identifier specified: " + server +
                                         " cannot be reached: " + first);
    }
    // Further sessions of this one reach the same database: its keyword form, without the password.
    std::string connInfo;
    PQconninfoOption* used = PQconninfo(conn);
    for (PQconninfoOption* o = used; o && o->keyword; ++o) {
        std::string k = o->keyword;
        if (!o->val || !*o->val) continue;
        if (k != "host" && k != "hostaddr" && k != "port" && k != "dbname" && k != "sslmode" && k != "connect_timeout")
            continue;
        connInfo += (connInfo.empty() ? "" : " ") + k + "=" + ConnValue(o->val);
    }
    if (used) PQconninfoFree(used);
    return Opened(serverName, connInfo, conn);
}

std::unique_ptr<ServerSession> ServerSession::Opened(const std::string& serverName, const std::string& connInfo,
                                                     PGconn* conn) {
    std::unique_ptr<ServerSession> s(new ServerSession(serverName, connInfo, conn));
    s->Start();
    return s;
}

void ServerSession::Start() {
    // The server's notices are not the user's; a FATAL one between statements says the server
    // ends this session (a restart, an administrator).
    serverEnded_ = false;
    PQsetNoticeReceiver(
        conn_,
        [](void* self, const PGresult* r) {
            const char* severity = PQresultErrorField(r, PG_DIAG_SEVERITY_NONLOCALIZED);
            const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
            if ((severity && (std::strcmp(severity, "FATAL") == 0 || std::strcmp(severity, "PANIC") == 0)) ||
                (state && std::strncmp(state, "57P0", 4) == 0))
                static_cast<ServerSession*>(self)->serverEnded_ = true;
        },
        this);
    // Each statement is planned once, when first run, and its plan kept for the session with any
    // values, as Oracle shares a cursor; planning the system's large statements anew for each
    // run cost more than running them. The documents kept whole (the NF-e's XML) are compressed
    // with lz4 where the server has it: pglz cost more than the rest of their insert.
    Result r = Exec("SET client_encoding = 'UTF8'; SET datestyle = 'ISO'; SET search_path TO \"KODRU\", pg_catalog; "
                    "LISTEN " + std::string(kSchemaChangedChannel) + "; SET lock_timeout = " + std::to_string(lockWait_) + "; SET plan_cache_mode = force_generic_plan; " +
                    "SELECT set_config(name, 'lz4', false) FROM pg_catalog.pg_settings WHERE name = "
                    "'default_toast_compression' AND 'lz4' = ANY(enumvals); " +
                    CleanSessionSql() + "; SELECT upper(current_user)");
    user_ = PQgetvalue(r.r, 0, 0);
    state_.user = user_;
}

std::string ServerSession::Where() const { return Named(conn_); }

std::string ServerSession::Uri() const {
    auto encoded = [](const std::string& v) {
        std::string r;
        for (unsigned char c : v) {
            if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
                r += static_cast<char>(c);
            } else {
                char b[4];
                std::snprintf(b, sizeof b, "%%%02X", c);
                r += b;
            }
        }
        return r;
    };
    std::string dbname, query;
    PQconninfoOption* used = PQconninfo(conn_);
    for (PQconninfoOption* o = used; o && o->keyword; ++o) {
        const std::string k = o->keyword;
        if (!o->val || !*o->val) continue;
        if (k == "dbname") dbname = o->val;
        else if (k == "host" || k == "hostaddr" || k == "port" || k == "sslmode" || k == "connect_timeout")
            query += (query.empty() ? "?" : "&") + k + "=" + encoded(o->val);
    }
    if (used) PQconninfoFree(used);
    return "postgresql:///" + encoded(dbname) + query;
}

void NamedLogin(const std::string& where, std::string& user, std::string& password) {
    user.clear();
    password.clear();
    PQconninfoOption* options = PQconninfoParse(where.c_str(), nullptr);
    for (PQconninfoOption* o = options; o && o->keyword; ++o) {
        if (!o->val || !*o->val) continue;
        if (std::string(o->keyword) == "user") user = o->val;
        if (std::string(o->keyword) == "password") password = o->val;
    }
    if (options) PQconninfoFree(options);
}

ServerSession::ServerSession(std::string serverName, std::string connInfo, pg_conn* conn)
    : serverName_(std::move(serverName)), connInfo_(std::move(connInfo)), conn_(conn) {}

bool ServerSession::ReadColumns(const std::string& schema, const std::string& table, std::vector<vs::sql::ColumnDef>& out) {
    static const std::string sql = kCatalogColumnsSql;
    Result r = RunPrepared(sql, sql, {schema.c_str(), table.c_str()}, [](int) { return std::vector<unsigned>{kText, kText}; },
                           0, false);
    out.clear();
    for (int i = 0; i < PQntuples(r.r); ++i)
        out.push_back(CatalogColumn(PQgetvalue(r.r, i, 0), PQgetvalue(r.r, i, 1), std::atoi(PQgetvalue(r.r, i, 2)),
                                    PQgetvalue(r.r, i, 3)[0] == 't'));
    return !out.empty();
}

void ServerSession::FollowSchemaChanges() {
    // What the server sent while this session was idle was read by Alive(); the ones sent with a
    // statement's results were read with them. Inside a transaction the server holds them back
    // until it ends, so no read of the socket is needed here.
    bool changed = false;
    while (PGnotify* n = PQnotifies(conn_)) {
        changed = true;
        PQfreemem(n);
    }
    if (changed) translator_.SchemaChanged();
}

ServerSession::~ServerSession() {
    // what the session kept in the global temporary tables goes with it
    if (!lost_) {
        if (PQtransactionStatus(conn_) != PQTRANS_IDLE) PQclear(PQexec(conn_, "ROLLBACK"));
        PQclear(PQexec(conn_, CleanSessionSql().c_str()));
    }
    PQfinish(conn_);
}

namespace {

// What a lost connection tells the person, whatever the action was.
EOraError Lost(const char* more = "") {
    return EOraError::Make(3113, std::string("a conexão com o servidor de banco de dados caiu") + more);
}

// The calls that set what a session keeps for its life, as the ERP client's login makes them
// (the NLS settings, the company): run again, in their order, on a new connection.
bool SetsTheSession(const std::string& name) {
    return name == "KODRU.SET_NLS_PARAMETERS" || name == "KODRU.PKG_KODRU.SET_EMPRESA";
}

}  // namespace

void ServerSession::Alive() {
    if (!lost_) {
        // Outside a server transaction a connection that went away meanwhile (the server says
        // so as it ends it) is opened again before the action, which then runs as if nothing
        // had happened; inside one, the next statement tells.
        if (begun_) return;
        for (pollfd p{PQsocket(conn_), POLLIN, 0}; !serverEnded_ && PQstatus(conn_) == CONNECTION_OK && poll(&p, 1, 0) > 0;) {
            if (PQconsumeInput(conn_) != 1) break;
            (void)PQisBusy(conn_);  // reads what came: the server's word that it ends the session
        }
        if (!serverEnded_ && PQstatus(conn_) == CONNECTION_OK) return;
        lost_ = true;
    }
    // The caller's transaction went with the connection: its statements are refused until it
    // ends, so that none of them lands in a new transaction as if the rest were there.
    if (txLost_) throw Lost("; o que a transação fez foi desfeito");
    PQreset(conn_);
    if (PQstatus(conn_) != CONNECTION_OK) throw Lost("; o servidor ainda não responde");
    lost_ = false;
    prepared_.clear();  // the old server process's
    translator_.SchemaChanged();  // DDL told while the connection was away went unheard
    begun_ = ownBlock_ = blockSavepoint_ = endedBySql_ = false;
    restore_ = Restore::Start;
    try {
        Start();
        for (const auto& [name, args] : started_) {
            static const std::string call = "SELECT \"KODRU\".vs_pkg_call($1, $2)";
            RunPrepared(call, call, {name.c_str(), args.c_str()}, [](int) { return std::vector<unsigned>{kText, kText}; },
                        0, true);
        }
    } catch (const EOraError&) {
        lost_ = true;
        throw;
    }
}

std::string ServerSession::CleanSessionSql() {
    return "DO $$ BEGIN IF to_regprocedure('\"KODRU\".vs_session_clean()') IS NOT NULL THEN "
           "PERFORM \"KODRU\".vs_session_clean(); END IF; END $$";
}

std::unique_ptr<vs::data::ISession> ServerSession::Connect(const std::string& serverName, const std::string& userName,
                                                           const std::string& password) {
    return Login(serverName, connInfo_, userName, password);
}

std::string ServerSession::ExecuteServer(const std::string& sql) {
    Alive();
    Result r = Exec(sql);
    return PQntuples(r.r) > 0 && PQnfields(r.r) > 0 ? PQgetvalue(r.r, 0, 0) : "";
}

void ServerSession::CreateUser(const std::string& name, const std::string& password) {
    Alive();
    const std::string user = UpperAscii(name);
    char* verifier = PQencryptPasswordConn(conn_, password.c_str(), user.c_str(), "scram-sha-256");
    if (!verifier) throw EOraError::Make(1017, "invalid username/password; logon denied");
    std::string literal = "'" + std::string(verifier) + "'";  // base64 and '$', ':', '=' only
    PQfreemem(verifier);
    Exec("CREATE ROLE " + Quoted(user) + " LOGIN PASSWORD " + literal);
    Exec("GRANT USAGE ON SCHEMA \"KODRU\" TO " + Quoted(user));
}

void ServerSession::SetLockWait(int milliseconds) {
    lockWait_ = milliseconds;
    if (!lost_) Exec("SET lock_timeout = " + std::to_string(milliseconds));
}

EOraError ServerSession::Failure(const PGresult* r) {
    auto field = [&](int code) {
        const char* v = r ? PQresultErrorField(r, code) : nullptr;
        return std::string(v ? v : "");
    };
    ServerFailure f{field(PG_DIAG_SQLSTATE), field(PG_DIAG_MESSAGE_PRIMARY), field(PG_DIAG_MESSAGE_DETAIL),
                    field(PG_DIAG_SCHEMA_NAME), field(PG_DIAG_TABLE_NAME), field(PG_DIAG_COLUMN_NAME),
                    field(PG_DIAG_CONSTRAINT_NAME)};
    if (f.state.empty()) f.state = "08000";
    if (f.message.empty()) f.message = PQerrorMessage(conn_);
    lastState_ = f.state;
    // The connection is gone (the server restarted or ended this session's process, or the
    // network went away): whatever the server began for it is undone there.
    if (PQstatus(conn_) == CONNECTION_BAD || lastState_.rfind("08", 0) == 0 || lastState_.rfind("57P0", 0) == 0) {
        lost_ = true;
        if (begun_ && explicitTx_) txLost_ = true;
        begun_ = false;
        restore_ = Restore::Start;
        prepared_.clear();
        return Lost();
    }
    return ErrorFromServer(f);
}

ServerSession::Result ServerSession::Exec(const std::string& sql) {
    Result r(PQexec(conn_, sql.c_str()));
    ExecStatusType st = PQresultStatus(r.r);
    if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) return r;
    throw Failure(r.r);
}

ServerSession::Result ServerSession::Pipelined(const std::string& name, const std::string* parse, const unsigned* types,
                                               const std::vector<const char*>& values, bool* parsed, bool changes) {
    // Inside a transaction a failure must undo the statement alone, back to a point where
    // nothing has changed since: the transaction's start (BEGIN goes with its first statement),
    // or a savepoint made before the statement, or kept since reads changed nothing. A change
    // releases the savepoint after it. All of it goes in one round trip with the statement.
    const bool tx = InServerTx();
    const bool begin = tx && !begun_;
    const bool savepoint = tx && restore_ == Restore::None;
    const bool release = tx && changes && restore_ != Restore::Start;
    const int n = static_cast<int>(values.size());
    int commands = 0, parseAt = -1, statementAt = -1;
    auto send = [&](const char* sql) {
        ++commands;
        return PQsendQueryParams(conn_, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    };
    bool sent = PQenterPipelineMode(conn_) == 1;
    if (sent && begin) sent = send("BEGIN");
    if (sent && savepoint) sent = send("SAVEPOINT vs_stmt");
    if (sent && parse && !name.empty()) {
        parseAt = commands++;
        sent = PQsendPrepare(conn_, name.c_str(), parse->c_str(), n, types) == 1;
    }
    if (sent) {
        statementAt = commands++;
        sent = name.empty() ? PQsendQueryParams(conn_, parse->c_str(), n, types, values.data(), nullptr, nullptr, 0) == 1
                            : PQsendQueryPrepared(conn_, name.c_str(), n, values.data(), nullptr, nullptr, 0) == 1;
    }
    if (sent && release) sent = send("RELEASE SAVEPOINT vs_stmt");
    if (sent) sent = PQpipelineSync(conn_) == 1;
    if (!sent) {
        EOraError lost = Failure(nullptr);
        PQexitPipelineMode(conn_);
        throw lost;
    }
    // Each command's results end with a null; the sync point ends the pipeline. A failed command
    // leaves the following ones aborted up to the sync.
    Result statement, error;
    for (int at = 0, nulls = 0; nulls <= commands;) {
        PGresult* got = PQgetResult(conn_);
        if (!got) {
            if (PQstatus(conn_) == CONNECTION_BAD) break;
            ++nulls;
            at = nulls;
            continue;
        }
        Result r(got);
        ExecStatusType st = PQresultStatus(got);
        if (st == PGRES_PIPELINE_SYNC) break;
        if (st == PGRES_FATAL_ERROR) {
            if (!error.r) error = std::move(r);
        } else if (at == statementAt && (st == PGRES_TUPLES_OK || st == PGRES_COMMAND_OK)) {
            statement = std::move(r);
        } else if (at == parseAt && st == PGRES_COMMAND_OK && parsed) {
            *parsed = true;
        }
    }
    // Results left over: the connection no longer follows the protocol (ORA-03113 from here on).
    if (PQexitPipelineMode(conn_) != 1) throw Failure(nullptr);
    if (begin) begun_ = true;
    if (!error.r && statement.r) {
        if (tx && restore_ != Restore::Start) restore_ = changes ? Restore::None : Restore::Mark;
        else if (tx && changes) restore_ = Restore::None;
        return statement;
    }
    EOraError failed = Failure(error.r);
    const std::string state = lastState_;
    if (tx && PQstatus(conn_) == CONNECTION_OK) {
        try {
            if (restore_ == Restore::Start) {
                // nothing else in the transaction yet: it begins again with the next statement
                begun_ = false;
                Exec("ROLLBACK");
            } else {
                restore_ = Restore::Mark;
                Exec("ROLLBACK TO SAVEPOINT vs_stmt");
            }
        } catch (const EOraError&) {
        }
    }
    lastState_ = state;
    throw failed;
}

std::size_t ServerSession::TextHash::operator()(const std::string& text) const noexcept {
    constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = text.size() * kMix;
    const char* p = text.data();
    std::size_t n = text.size();
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        h = (std::rotl(h, 5) ^ word) * kMix;
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, p, n);
    h = (std::rotl(h, 5) ^ tail) * kMix;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

ServerSession::Result ServerSession::RunPrepared(const std::string& key, const std::string& sql,
                                                 const std::vector<const char*>& values,
                                                 const std::function<std::vector<unsigned>(int)>& typed, int lastMode,
                                                 bool changes) {
    auto known = prepared_.find(key);
    int first = 0;
    if (known != prepared_.end()) {
        const Prepared p = known->second;
        try {
            return Pipelined(p.name, nullptr, nullptr, values, nullptr, changes);
        } catch (const EOraError&) {
            // A plan that no longer fits its tables (another session's DDL) or a statement the
            // server no longer has: prepared again, the failed run undone.
            const bool stale = lastState_ == "0A000" || lastState_ == "26000";
            if (!stale && !TypingFailure(lastState_)) throw;
            prepared_.erase(key);
            first = stale ? p.mode : 0;
        }
    }
    if (prepared_.size() >= kMostPrepared) ForgetPrepared();
    for (int mode = first;; ++mode) {
        const std::string name = "vs_" + std::to_string(++prepareCount_);
        const std::vector<unsigned> types = typed(mode);
        bool parsed = false;
        try {
            Result r = Pipelined(name, &sql, types.data(), values, &parsed, changes);
            prepared_[key] = {name, mode};
            return r;
        } catch (const EOraError&) {
            const bool typing = TypingFailure(lastState_);
            if (typing && mode < lastMode) continue;
            if (parsed && !typing) prepared_[key] = {name, mode};
            throw;
        }
    }
}

void ServerSession::Statement(const std::string& sql) { Pipelined(std::string(), &sql, nullptr, {}, nullptr, true); }

void ServerSession::ForgetPrepared() {
    if (prepared_.empty()) return;
    Exec("DEALLOCATE ALL");
    prepared_.clear();
}

ServerSession::Result ServerSession::RunBound(const vs::sql::Translation& t, const std::vector<const Variant*>& binds) {
    const BoundStatement b(t, binds, state_.nls);
    return RunPrepared(b.Key(), b.Sql(), b.Values(), [&](int mode) { return b.Types(mode); }, b.LastMode(), b.Changes());
}

ServerSession::Result ServerSession::Run(const vs::sql::Translation& t, const Params& params, bool wantRows) {
    // Each bind's value is the first parameter of its name. The data layer gives the parameters in
    // the binds' order, which is tried first: while every bind found its own place, no earlier
    // parameter has the name of the next (the binds' names differ, case aside).
    std::vector<const Variant*> binds(t.binds.size(), nullptr);
    bool inOrder = true;
    for (std::size_t i = 0; i < t.binds.size(); ++i) {
        if (inOrder && i < params.size() && strcasecmp(params[i].name.c_str(), t.binds[i].c_str()) == 0) {
            binds[i] = &params[i].value;
            continue;
        }
        inOrder = false;
        for (const auto& p : params)
            if (strcasecmp(p.name.c_str(), t.binds[i].c_str()) == 0) {
                binds[i] = &p.value;
                break;
            }
    }
    // a bind the caller left out is an error, as on the embedded engine, not a null
    for (const Variant* b : binds)
        if (!b) throw EOraError::Make(1008, "not all variables bound");
    Result r = RunBound(t, binds);
    if (!wantRows && explicitTx_) endedBySql_ = false;  // a write opens the caller's next transaction
    return r;
}

std::unique_ptr<vs::data::ICursor> ServerSession::OpenCursor(const std::string& sql, const Params& params) {
    Alive();
    FollowSchemaChanges();
    vs::sql::TranslationPtr t = translator_.Translate(sql);
    if (t->kind != vs::sql::StatementKind::Select) throw EOraError::Make(24374, "define not done before fetch or execute and fetch");
    Result r = Run(*t, params, true);
    return std::make_unique<Cursor>(r.r);
}

void ServerSession::OpenInto(const std::string& sql, const Params& params, std::unique_ptr<vs::data::IKeptStatement>& kept,
                             vs::data::IRowSink& sink) {
    Alive();
    FollowSchemaChanges();
    vs::sql::TranslationPtr t = translator_.Translate(sql);
    if (t->kind != vs::sql::StatementKind::Select) throw EOraError::Make(24374, "define not done before fetch or execute and fetch");
    Result r = Run(*t, params, true);
    if (!kept || kept->maker != &kKeptQuery) {
        kept = std::make_unique<KeptQuery>();
        kept->maker = &kKeptQuery;
    }
    auto& columns = static_cast<KeptQuery&>(*kept).columns;
    if (!columns || !SameColumns(*columns, r.r)) {
        auto made = std::make_shared<std::vector<ColumnInfo>>();
        for (int c = 0; c < PQnfields(r.r); ++c) made->push_back(Column(r.r, c));
        columns = std::move(made);
    }
    sink.Columns(*columns, columns);
    const int n = PQnfields(r.r);
    for (int i = 0; i < PQntuples(r.r); ++i) {
        std::vector<Variant>& row = sink.Row();
        row.reserve(static_cast<std::size_t>(n));
        for (int c = 0; c < n; ++c) row.push_back(Value(r.r, i, c));
    }
}

void ServerSession::Prepare(const std::string& sql) {
    Alive();
    FollowSchemaChanges();
    (void)translator_.Translate(sql);
}

int64_t ServerSession::Execute(const std::string& sql, Params& params) {
    using K = vs::sql::StatementKind;
    Alive();
    FollowSchemaChanges();
    vs::sql::TranslationPtr t = translator_.Translate(sql);
    switch (t->kind) {
        case K::Select: Run(*t, params, true); return 0;
        case K::Insert:
        case K::Update:
        case K::Delete: {
            Result r = Run(*t, params, false);
            return t->truncate ? 0 : std::atoll(PQcmdTuples(r.r));
        }
        case K::Commit: EndBySql(true); return 0;
        case K::Rollback: EndBySql(false); return 0;
        case K::Noop: return t->noopRowCount;
        case K::Comment: return 0;
        case K::LockTable:
            // Outside a transaction the lock would end at once, as the statement does.
            if (!explicitTx_) return 0;
            Statement(t->sql);
            endedBySql_ = false;
            return 0;
        case K::Block: return RunBlock(*t, params);
        case K::SetRole: vs::sql::Unsupported("SET ROLE on this engine");
        default: break;
    }
    // DDL commits what is pending first and then itself, as Oracle does.
    if (begun_) EndServerTx("COMMIT");
    if (t->kind == K::CreateSequence) {
        Exec("CREATE SEQUENCE " + OracleObject(t->objectName) + " START WITH " + Number(t->seqStart) + " INCREMENT BY " +
             Number(t->seqIncrement));
    } else if (t->kind == K::DropSequence) {
        Exec("DROP SEQUENCE " + OracleObject(t->objectName));
    } else {
        Exec(t->sql);
    }
    translator_.SchemaChanged();
    ForgetPrepared();
    if (explicitTx_) endedBySql_ = true;
    return 0;
}

// A block's statements run on the server, inside the block's statement: a failure undoes what
// the block did since it began or since its last COMMIT.
class ServerSession::Block final : public vs::sql::Executor {
public:
    explicit Block(ServerSession& s) : s_(s) {}
    vs::sql::ExecResult Execute(const vs::sql::Translation& stmt, const std::vector<Variant>& binds,
                                std::size_t maxRows) override {
        using K = vs::sql::StatementKind;
        vs::sql::ExecResult out;
        if (stmt.kind == K::LockTable) {
            s_.Statement(stmt.sql);
            return out;
        }
        std::vector<const Variant*> values;
        for (const Variant& v : binds) values.push_back(&v);
        Result r = s_.RunBound(stmt, values);
        if (stmt.kind != K::Select) {
            out.rowsAffected = std::atoll(PQcmdTuples(r.r));
            if (s_.explicitTx_) s_.endedBySql_ = false;
            return out;
        }
        for (int i = 0; i < PQntuples(r.r) && static_cast<std::size_t>(i) < maxRows; ++i) {
            out.rows.emplace_back();
            for (int c = 0; c < PQnfields(r.r); ++c) out.rows.back().push_back(Value(r.r, i, c));
        }
        return out;
    }
    void Call(const std::string& name, std::vector<vs::sql::CallArg>& args) override { s_.CallPackage(name, &args, nullptr); }
    void Commit() override { End("COMMIT"); }
    void Rollback() override { End("ROLLBACK"); }

private:
    // The session's transaction ends, the block's savepoint with it; the rest of the block runs
    // in the next one.
    void End(const char* how) {
        s_.EndServerTx(how);
        s_.blockSavepoint_ = false;
        if (s_.explicitTx_) s_.endedBySql_ = true;
    }
    ServerSession& s_;
};

void ServerSession::AsOneStatement(const std::function<void()>& work) {
    // Outside the caller's transaction the block is a transaction of its own; inside it, it
    // runs under a savepoint (the statements' standing one released first, so that they nest
    // one deep), which a COMMIT in the block ends with the transaction (Block::End).
    const bool own = !InServerTx();
    if (own) {
        ownBlock_ = true;
    } else {
        std::string open = begun_ ? "" : "BEGIN; ";
        if (restore_ == Restore::Mark) open += "RELEASE SAVEPOINT vs_stmt; ";
        Exec(open + "SAVEPOINT vs_block");
        begun_ = true;
        blockSavepoint_ = true;
        restore_ = Restore::None;
    }
    try {
        work();
        if (blockSavepoint_) {
            blockSavepoint_ = false;
            restore_ = Restore::None;  // the statements' savepoint went with the block's
            Exec("RELEASE SAVEPOINT vs_block");
        } else if (own && begun_) {
            EndServerTx("COMMIT");
        }
        ownBlock_ = false;
    } catch (...) {
        ownBlock_ = false;
        try {
            if (blockSavepoint_) {
                blockSavepoint_ = false;
                restore_ = Restore::None;
                Exec("ROLLBACK TO SAVEPOINT vs_block; RELEASE SAVEPOINT vs_block");
            } else if (begun_) {
                // the block's own transaction, or what it did since its COMMIT
                EndServerTx("ROLLBACK");
            }
        } catch (...) {
        }
        throw;
    }
}

void ServerSession::EndServerTx(const char* how) {
    const bool was = begun_ && !lost_;
    begun_ = false;
    restore_ = Restore::Start;
    if (was) Exec(how);
}

// The call runs in the server module (vs_pkg_call), where the SQL's own calls of packages run
// too: one session state, the server backend's.
Variant ServerSession::CallPackage(const std::string& name, std::vector<vs::sql::CallArg>* blockArgs, Params* params) {
    const std::string upper = UpperAscii(name);
    const ProcDef* def = vs::erpdb::Engine::Instance().Packages().Find(upper);
    if (!def) throw EOraError::Make(6550, "PLS-00201: identifier '" + upper + "' must be declared");
    std::vector<Variant*> targets;
    std::vector<Variant> packed;
    auto add = [&](const std::string& argName, Variant* value, bool writable) {
        packed.push_back(argName.empty() ? Variant::Null() : Variant(argName));
        packed.push_back(*value);
        packed.push_back(Variant(static_cast<int64_t>(writable ? 1 : 0)));
        targets.push_back(writable ? value : nullptr);
    };
    if (blockArgs) {
        for (auto& a : *blockArgs) add(a.name, &a.value, a.assignable);
    } else {
        // names when the caller gave any, else positions
        bool named = false;
        for (auto& p : *params)
            if (p.dir != vs::data::ParamDir::Result && !p.name.empty()) named = true;
        for (auto& p : *params)
            if (p.dir != vs::data::ParamDir::Result) add(named ? p.name : std::string(), &p.value, true);
    }
    const std::string args = Pack(packed);
    static const std::string call = "SELECT \"KODRU\".vs_pkg_call($1, $2)";
    Result r = RunPrepared(call, call, {upper.c_str(), args.c_str()},
                           [](int) { return std::vector<unsigned>{kText, kText}; }, 0, true);
    if (SetsTheSession(upper)) {
        auto same = std::find_if(started_.begin(), started_.end(), [&](const auto& c) { return c.first == upper; });
        if (same != started_.end()) same->second = args;
        else started_.emplace_back(upper, args);
    }
    std::vector<Variant> back = Unpack(PQgetisnull(r.r, 0, 0) ? std::string() : std::string(PQgetvalue(r.r, 0, 0)));
    if (back.size() != targets.size() + 1) throw EOraError::Make(3113, "end-of-file on communication channel");
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (targets[i]) *targets[i] = std::move(back[i + 1]);
    Variant result = std::move(back[0]);
    if (params && def->isFunction)
        for (auto& p : *params)
            if (p.dir == vs::data::ParamDir::Result) p.value = result;
    return result;
}

std::vector<std::vector<Variant>> ServerSession::Query(const std::string& sql, const Params& params) {
    auto c = OpenCursor(sql, params);
    std::vector<std::vector<Variant>> rows;
    std::vector<Variant> row;
    while (c->Fetch(row)) rows.push_back(std::move(row));
    return rows;
}

Variant ServerSession::QueryValue(const std::string& sql, const Params& params) {
    auto c = OpenCursor(sql, params);
    std::vector<Variant> row;
    return c->Fetch(row) && !row.empty() ? row[0] : Variant::Null();
}

int64_t ServerSession::RunBlock(const vs::sql::Translation& t, Params& params) {
    std::vector<Variant> binds(t.binds.size(), Variant::Null());
    for (std::size_t i = 0; i < t.binds.size(); ++i)
        for (const auto& p : params)
            if (strcasecmp(p.name.c_str(), t.binds[i].c_str()) == 0) binds[i] = p.value;
    Block block(*this);
    int64_t n = 0;
    // A block that is one statement is all or nothing as that statement is on the server: it
    // needs no transaction or savepoint of its own, nor the round trips that end them. Outside a
    // transaction, one whose statement is followed by COMMIT is that statement committed alone.
    if (vs::sql::IsOneStatement(t) || (!InServerTx() && vs::sql::IsOneStatementThenCommit(t)))
        n = vs::sql::RunBlock(t, block, binds);
    else AsOneStatement([&] { n = vs::sql::RunBlock(t, block, binds); });
    auto assigned = vs::sql::AssignedBinds(t);
    for (std::size_t i = 0; i < t.binds.size() && i < assigned.size(); ++i) {
        if (!assigned[i]) continue;
        for (auto& p : params)
            if (strcasecmp(p.name.c_str(), t.binds[i].c_str()) == 0) p.value = binds[i];
    }
    return n;
}

void ServerSession::CallProcedure(const std::string& name, Params& params) {
    Alive();
    CallPackage(name, nullptr, &params);  // one statement: all of it or nothing
}

Params ServerSession::DescribeProcedure(const std::string& name) {
    const std::string upper = UpperAscii(name);
    const ProcDef* def = vs::erpdb::Engine::Instance().Packages().Find(upper);
    if (!def) throw EOraError::Make(6550, "PLS-00201: identifier '" + upper + "' must be declared");
    Params out;
    if (def->isFunction) out.push_back({"Result", Variant::Null(), vs::data::ParamDir::Result, def->returnType});
    for (auto& p : def->params) out.push_back({p.name, Variant::Null(), p.dir, p.type});
    return out;
}

void ServerSession::EndBySql(bool commit) {
    EndServerTx(commit ? "COMMIT" : "ROLLBACK");
    // the caller's StartTransaction still holds: its next write belongs to a new transaction
    if (explicitTx_) endedBySql_ = true;
}

void ServerSession::StartTransaction() {
    Alive();
    if (InTransaction()) throw EOraError::Make(1453, "a transaction is already in progress on this session");
    // BEGIN goes to the server with the first statement
    if (!explicitTx_) restore_ = Restore::Start;
    explicitTx_ = true;
    endedBySql_ = false;
}

void ServerSession::Commit() {
    // What the lost connection's transaction did is gone: its commit is no success.
    const bool gone = txLost_;
    explicitTx_ = endedBySql_ = txLost_ = false;
    if (gone) throw Lost("; o que a transação fez foi desfeito");
    EndServerTx("COMMIT");
}

void ServerSession::Rollback() {
    explicitTx_ = endedBySql_ = txLost_ = false;
    EndServerTx("ROLLBACK");
}

}  // namespace vs::erpdb::pg
