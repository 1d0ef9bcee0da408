// velmorra-host server: one server for a whole department. The front shows a login page, checks
// the user and password against the ERP database's own users (on a PostgreSQL server, its
// roles), and starts for each login the
// user's own worker: a velmorra-host process (the hidden command serve-worker) that opens the
// database as that user, loads the plug-in and serves that session's screens on loopback, proven
// to the front by a secret of its own. The front hands each request of a session cookie only to
// that session's worker, ends the worker on logout, idle time and the server's stop, and tells
// the user when a worker died.
//
// Settings (section [servidor] of the settings file, the environment overriding):
//   endereco (VS_SERVER_ADDRESS, 127.0.0.1), porta (VS_SERVER_PORT, 8080; 0 picks a free one),
//   certificado and chave (VS_SERVER_CERT, VS_SERVER_KEY: PEM files; both set serves HTTPS),
//   nomes (VS_SERVER_NAMES, the names the server is reached by, separated by commas: a request
//   naming any other host is refused),
//   ocioso (VS_SERVER_IDLE, seconds without an action of the person before a session ends, 1800),
//   sessoes (VS_SERVER_SESSIONS, open sessions at most, 100),
//   sessoes_usuario (VS_SERVER_USER_SESSIONS, open sessions of one user at most, 3),
//   limite_pedido (VS_SERVER_REQUEST_LIMIT, bytes of a request other than an upload, 1 MiB),
//   limite_upload (VS_SERVER_UPLOAD_LIMIT, bytes of an upload, 20 MiB),
//   cota_sessao (VS_SERVER_SESSION_QUOTA, bytes a session's folder may hold, 100 MiB),
//   tempo_pedido (VS_SERVER_REQUEST_TIME, seconds a whole request may take to arrive, 60; its
//   head 10 at most),
//   eventos (VS_SERVER_EVENTS, events per second one session may send, 50),
//   atraso_falha (VS_SERVER_FAIL_DELAY, seconds a failed login makes the next try from that
//   address, and for that user from that address, wait, doubled with each further failure up to 60),
//   usuarios_demo (VS_SERVER_DEMO_USERS, "USER:password,..." the demo company's users made at start).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vs::host {

struct FrontSettings {
    std::string address = "127.0.0.1";
    int port = 8080;
    std::string certificate;
    std::string key;
    std::vector<std::string> names;
    int idleSeconds = 1800;
    int maxSessions = 100;
    int sessionsPerUser = 3;
    std::int64_t requestLimit = 1 << 20;
    std::int64_t uploadLimit = 20 << 20;
    std::int64_t sessionQuota = 100 << 20;
    int requestSeconds = 60;
    int eventsPerSecond = 50;
    double failDelaySeconds = 1;
    std::vector<std::pair<std::string, std::string>> demoUsers;
};

FrontSettings LoadFrontSettings(const std::string& file);

struct FrontRun {
    // Proves a login: raises when the database refuses the user with the password.
    std::function<void(const std::string& user, const std::string& password)> proveLogin;
    std::string dbPath;                 // handed to the workers: the file, or the server's URI without a login
    std::string company = "1";          // the login page's default
    std::string staticFolder;           // the login page's files (web-front/ beside the executable)
    std::string dataFolder;             // sessions/ and logs/ live here
    std::string rolePassword;           // handed to each worker, which enables the role with it
    FrontSettings settings;
    // Set: sees each file a person uploads before the worker gets it (the demo's fake services
    // are told of it); called on the front's threads at once.
    std::function<void(const std::string& content)> uploaded;
};

// Serves until SIGINT or SIGTERM, then ends every worker; returns the exit code.
int RunFront(const FrontRun& run);

// The front's request handling in memory, without sockets or workers' processes (the fuzz
// harness): the requests one connection brings in, the answers out.
class FrontProbe {
public:
    explicit FrontProbe(const FrontRun& run);
    ~FrontProbe();
    std::string Feed(const std::string& bytes, const std::string& remote = "127.0.0.1");
    // A session of `user` reached with `cookie` and `token`, whose worker is the HTTP server at
    // `port` on loopback that expects `secret`.
    void OpenSession(const std::string& user, const std::string& cookie, const std::string& token, int port,
                     const std::string& secret);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The worker's side of the hand-off: what the front writes on the worker's standard input (the
// worker's environment holds no password).
struct WorkerHandOff {
    std::string user, password, secret, folder, rolePassword;
};
bool ReadHandOff(WorkerHandOff& h);
// Tells the front the worker's port (on descriptor 3).
void TellPort(int port);

}  // namespace vs::host
