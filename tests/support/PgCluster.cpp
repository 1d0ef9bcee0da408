/*
 * Runs initdb and then postgres as child processes in a fresh folder, and hands out databases on
 * that server. RunAsServer starts both programs: the constructor waits for initdb, while
 * StartServer leaves postgres running and keeps its pid in serverPid_. Restart and the destructor
 * signal that pid and reap it. The SQL helpers open a connection per call and close it before
 * returning, so they leave no session behind on a database. Nothing here locks, so calls must not
 * overlap.
 */
#include "tests/support/PgCluster.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace vs::test {

namespace {

constexpr const char* kServerUser = "velmorra-pg";
constexpr const char* kSuperuser = "vs_dba";

std::string Bin(const char* program) { return std::string(VS_PG_BINDIR) + "/" + program; }

// Owns one libpq connection. When the login fails the constructor throws and the destructor never
// runs, so it calls PQfinish itself, after copying the message, which lives inside the connection.
struct Connection {
    explicit Connection(const std::string& info) : c(PQconnectdb(info.c_str())) {
        if (PQstatus(c) != CONNECTION_OK) {
            std::string m = PQerrorMessage(c);
            PQfinish(c);
            throw std::runtime_error("PostgreSQL: " + m);
        }
        PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    }
    ~Connection() { PQfinish(c); }
    // The caller owns the result and must PQclear it. Several statements in one string run as one
    // transaction and the last result comes back, so a statement barred from transaction blocks,
    // such as CREATE DATABASE, needs a call of its own.
    PGresult* Run(const std::string& sql) {
        PGresult* r = PQexec(c, sql.c_str());
        auto st = PQresultStatus(r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
            std::string m = PQresultErrorMessage(r);
            PQclear(r);
            throw std::runtime_error(m + "in: " + sql);
        }
        return r;
    }
    PGconn* c;
};

}  // namespace

PgCluster& PgCluster::Instance() {
    static PgCluster cluster;
    return cluster;
}

PgCluster::PgCluster() {
    char tmpl[] = "/tmp/vs-pg-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("PostgreSQL: no temporary folder");
    folder_ = tmpl;
    // mkdtemp gives a folder that its maker alone can enter, so under root it must change hands
    // before initdb runs as the other user.
    if (geteuid() == 0) {
        const passwd* pw = getpwnam(kServerUser);
        if (!pw) throw std::runtime_error(std::string("PostgreSQL: user ") + kServerUser + " missing (./run deps makes it)");
        uid_ = pw->pw_uid;
        gid_ = pw->pw_gid;
        asOther_ = true;
        if (chown(folder_.c_str(), uid_, gid_) != 0) throw std::runtime_error("PostgreSQL: chown " + folder_);
    }
    RunAsServer({Bin("initdb"), "-D", folder_ + "/data", "-U", kSuperuser, "-A", "trust", "-E", "UTF8",
                 "--locale=C.UTF-8", "--no-sync"},
                true);
    // The superuser in by the socket's own rights (the folder is the test's alone); every other
    // user with its password, as a company's server asks.
    std::ofstream(folder_ + "/data/pg_hba.conf", std::ios::trunc) << "local all " << kSuperuser
                                                                   << " trust\nlocal all all scram-sha-256\n";
    // The ofstream above was a temporary, so pg_hba.conf is already flushed and closed when
    // postgres reads it. The first matching line decides a login, so the superuser's line has to
    // stay ahead of the general one.
    StartServer();
}

void PgCluster::StartServer() {
    // A test server: nothing it holds must survive a crash of the machine.
    RunAsServer({Bin("postgres"), "-D", folder_ + "/data", "-k", folder_, "-c", "listen_addresses=", "-c", "fsync=off",
                 "-c", "synchronous_commit=off", "-c", "full_page_writes=off", "-c", "max_connections=60",
                 "-c", "max_prepared_transactions=4"},
                false);
    std::string info = ConnInfo("postgres");
    // Up to 600 tries 50 ms apart, about 30 seconds. PQping answers OK once logins are accepted,
    // so recovery after an immediate stop is waited for too.
    for (int i = 0; i < 600; ++i) {
        if (PQping(info.c_str()) == PQPING_OK) return;
        int status = 0;
        // A server that has already exited ends the wait early. This call reaps it, and the pid is
        // forgotten so that nobody signals a number the system may give to another process.
        if (waitpid(serverPid_, &status, WNOHANG) == serverPid_) {
            serverPid_ = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw std::runtime_error("PostgreSQL: the test server did not start (see " + folder_ + "/server.log)");
}

void PgCluster::Restart(bool immediate) {
    if (serverPid_ > 0) {
        // SIGQUIT is PostgreSQL's immediate shutdown, SIGINT its fast one. The old server must be
        // gone before the new one starts, since both use the same data folder and socket.
        kill(serverPid_, immediate ? SIGQUIT : SIGINT);
        int status = 0;
        waitpid(serverPid_, &status, 0);
        serverPid_ = -1;
    }
    StartServer();
}

// The server is reaped before the folder goes, or it could still be writing there. A failed
// removal lands in ec instead of being thrown out of a destructor.
PgCluster::~PgCluster() {
    if (serverPid_ > 0) {
        kill(serverPid_, SIGINT);  // fast shutdown
        int status = 0;
        waitpid(serverPid_, &status, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

// argv[0] must be a full path, as execv does not search PATH. With wait, anything but exit code 0
// raises, a death by signal included; without it the child becomes serverPid_.
void PgCluster::RunAsServer(const std::vector<std::string>& argv, bool wait) {
    // Made before the fork: the child only calls what is safe after it.
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const std::string logPath = folder_ + "/server.log";
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("PostgreSQL: fork");
    if (pid == 0) {
        // The group goes first: after setuid the process may no longer change it. The prctl below
        // must follow both, because Linux clears the parent-death signal when the credentials
        // change. That signal comes when the forking thread ends, so start the server from a
        // thread that lasts.
        if (asOther_ && (setgid(gid_) != 0 || setuid(uid_) != 0)) _exit(126);
        // The server goes with the test program, however that ends.
        prctl(PR_SET_PDEATHSIG, SIGINT);
        int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (log >= 0) {
            dup2(log, 1);
            dup2(log, 2);
        }
        execv(args[0], args.data());
        // _exit skips the static destructors copied from the parent; one of them would remove the
        // cluster's folder.
        _exit(127);
    }
    if (!wait) {
        serverPid_ = pid;
        return;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("PostgreSQL: " + argv[0] + " failed (see " + folder_ + "/server.log)");
}

std::string PgCluster::ConnInfo(const std::string& database) const {
    return "host=" + folder_ + " dbname=" + database + " user=" + kSuperuser;
}

std::string PgCluster::Uri(const std::string& database) const {
    // The folder contains slashes, so it cannot stand in the host position of the URI and goes in
    // as a parameter.
    return "postgresql:///" + database + "?host=" + folder_ + "&user=" + kSuperuser;
}

std::string PgCluster::CreateDatabase(const std::string& templateName) {
    std::string name = "vs_test_" + std::to_string(++nextDatabase_);
    // Sent through the postgres database because PostgreSQL refuses to copy a template that has
    // other sessions on it. The names go in unquoted, so a template name must be a plain
    // identifier.
    Exec("postgres", "CREATE DATABASE " + name + " TEMPLATE " + templateName);
    return name;
}

void PgCluster::Exec(const std::string& database, const std::string& sql) {
    Connection c(ConnInfo(database));
    PQclear(c.Run(sql));
}

std::vector<std::string> PgCluster::Column(const std::string& database, const std::string& sql) {
    Connection c(ConnInfo(database));
    PGresult* r = c.Run(sql);
    std::vector<std::string> out;
    for (int i = 0; i < PQntuples(r); ++i) out.emplace_back(PQgetvalue(r, i, 0));
    PQclear(r);
    return out;
}

std::string PgCluster::ServerReadable(const std::string& path) {
    if (!asOther_) return path;  // the server runs as this user
    // Copies are kept by file name alone: a/mod.so and b/mod.so would share one copy, the later
    // replacing the earlier.
    std::string copy = folder_ + "/" + std::filesystem::path(path).filename().string();
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
    if (asOther_ && chown(copy.c_str(), uid_, gid_) != 0) throw std::runtime_error("PostgreSQL: chown " + copy);
    return copy;
}

}  // namespace vs::test
