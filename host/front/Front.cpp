#include "host/front/Front.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "erpdb/engine/Engine.h"
#include "host/client/Host.h"
#include "host/client/Settings.h"
#include "platform/os/IniFiles.h"

namespace vs::host {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

std::string Trim(std::string s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// 128 bits from OpenSSL's generator, as hex.
std::string RandomId() {
    unsigned char b[16];
    if (RAND_bytes(b, sizeof b) != 1) throw std::runtime_error("no random bits");
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (unsigned char c : b) {
        s += hex[c >> 4];
        s += hex[c & 15];
    }
    return s;
}

bool SameSecret(const std::string& a, const std::string& b) {
    return a.size() == b.size() && !a.empty() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

const char* const kCsp =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data:; connect-src 'self'; "
    "frame-src 'self'; object-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Stamp() {
    std::time_t t = std::time(nullptr);
    char b[32];
    std::strftime(b, sizeof b, "%Y-%m-%d %H:%M:%S", std::localtime(&t));
    return b;
}

void Log(const std::string& line) {
    std::fprintf(stderr, "%s velmorra-host server: %s\n", Stamp().c_str(), line.c_str());
}

std::string UserKey(std::string u) {
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

bool PlainName(const std::string& u) {
    if (u.empty() || u.size() > 30) return false;
    for (char c : u)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$' && c != '#') return false;
    return true;
}

// One login's worker process.
struct Worker {
    pid_t pid = -1;
    int port = 0;
    std::string secret;
    std::mutex m;  // one request at a time, in order
    std::unique_ptr<httplib::Client> client;
};

struct Session {
    std::string id, csrf, user, folder;
    int language = 1;
    std::shared_ptr<Worker> worker;
    Clock::time_point lastSeen = Clock::now();
    bool ended = false;
    std::string endReason;
    // events of the current second
    Clock::time_point windowStart = Clock::now();
    int windowEvents = 0;
};

// Failed logins of one address or one user: each makes the next try wait longer.
struct Failures {
    int count = 0;
    Clock::time_point until{};
};

std::atomic<bool> gStop{false};
void OnSignal(int) { gStop = true; }

class Front {
public:
    explicit Front(const FrontRun& run) : run_(run), s_(run.settings) {}

    void Routes(httplib::Server& srv, bool https) {
        https_ = https;
        srv.new_task_queue = [] { return new httplib::ThreadPool(64); };
        srv.set_tcp_nodelay(true);
        srv.set_payload_max_length(static_cast<size_t>(std::max(s_.uploadLimit, s_.requestLimit)) + 64 * 1024);
        srv.set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            if (!res.has_header("Content-Security-Policy")) res.set_header("Content-Security-Policy", kCsp);
            res.set_header("X-Content-Type-Options", "nosniff");
            res.set_header("Referrer-Policy", "no-referrer");
            res.set_header("Cache-Control", "no-store");
            res.set_header("X-Frame-Options", req.path.rfind("/files/", 0) == 0 ? "SAMEORIGIN" : "DENY");
            if (https_) res.set_header("Strict-Transport-Security", "max-age=31536000");
        });
        srv.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            if (req.method != "GET" && req.method != "HEAD") {
                // Another site's page may not act here: the request must come from this origin.
                std::string origin = req.get_header_value("Origin");
                std::string host = req.get_header_value("Host");
                if (origin != std::string(https_ ? "https://" : "http://") + host) {
                    Log("refused " + req.method + " " + req.path + " from " + req.remote_addr + ": origin '" + origin + "'");
                    res.set_header("Connection", "close");
                    return Refuse(res, 403, "Origem da requisição recusada.");
                }
                // refused on what the request declares, before its body is read; the server's own
                // payload limit stops one that declares nothing
                bool upload = req.path == "/api/upload";
                std::int64_t size = std::strtoll(req.get_header_value("Content-Length").c_str(), nullptr, 10);
                if (size > (upload ? s_.uploadLimit : s_.requestLimit)) {
                    res.set_header("Connection", "close");  // the body is left unread
                    return Refuse(res, 413, upload ? "O arquivo passa do tamanho permitido." : "Requisição grande demais.");
                }
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
        srv.Get("/", [this](const httplib::Request& req, httplib::Response& res) { Index(req, res); });
        srv.Get(R"(/(login\.js|login\.css|front\.js|front\.css))",
                [this](const httplib::Request& req, httplib::Response& res) { Static(req.matches[1], res); });
        srv.Get("/favicon.ico", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
        srv.Post("/login", [this](const httplib::Request& req, httplib::Response& res) { Login(req, res); });
        srv.Post("/logout", [this](const httplib::Request& req, httplib::Response& res) { Logout(req, res); });
        // The screens' own requests, each handed to its session's worker.
        srv.Get(R"(/(app\.js|app\.css|files/[0-9]{1,9}(\.[a-z0-9]{1,6})?))",
                [this](const httplib::Request& req, httplib::Response& res) { Pass(req, res, false); });
        srv.Post(R"(/api/(events|upload))",
                 [this](const httplib::Request& req, httplib::Response& res) { Pass(req, res, true); });
        srv.set_error_handler([](const httplib::Request&, httplib::Response& res) {
            if (res.status == 413) Log("refused a request over the size limit");
            if (res.body.empty())
                res.set_content(json{{"error", res.status == 413 ? "Requisição grande demais." : "Não encontrado."}}.dump(),
                                "application/json");
        });
    }

    void Bound(int port) { port_ = port; }

    // Ends idle sessions and notices workers that died.
    void Watch() {
        while (!gStop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            Reap();
            std::vector<std::shared_ptr<Session>> idle;
            {
                std::lock_guard<std::mutex> l(m_);
                auto now = Clock::now();
                for (auto& [id, s] : sessions_) {
                    if (!s->ended && now - s->lastSeen > std::chrono::seconds(s_.idleSeconds)) idle.push_back(s);
                }
                // An ended session is remembered for a while, to tell its user.
                for (auto it = sessions_.begin(); it != sessions_.end();) {
                    if (it->second->ended && now - it->second->lastSeen > std::chrono::minutes(30)) it = sessions_.erase(it);
                    else ++it;
                }
            }
            for (auto& s : idle) End(s, "idle for " + std::to_string(s_.idleSeconds) + " s");
        }
    }

    // The server's stop: every worker asked to end (LibExit), then waited for.
    void StopAll() {
        std::vector<std::shared_ptr<Session>> all;
        {
            std::lock_guard<std::mutex> l(m_);
            for (auto& [id, s] : sessions_)
                if (!s->ended) all.push_back(s);
        }
        for (auto& s : all) End(s, "the server stopped", false);
        auto deadline = Clock::now() + std::chrono::seconds(20);
        while (Live() > 0 && Clock::now() < deadline) {
            Reap();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::lock_guard<std::mutex> l(m_);
        for (auto& [pid, s] : byPid_) {
            Log("worker " + std::to_string(pid) + " of " + s->user + " did not end in time: killed");
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        byPid_.clear();
    }

private:
    static httplib::Server::HandlerResponse Refuse(httplib::Response& res, int status, const std::string& why) {
        res.status = status;
        res.set_content(json{{"error", why}}.dump(), "application/json");
        return httplib::Server::HandlerResponse::Handled;
    }

    std::string CookieOf(const httplib::Request& req) const {
        std::stringstream in(req.get_header_value("Cookie"));
        for (std::string part; std::getline(in, part, ';');) {
            part = Trim(part);
            if (part.rfind("vs_sessao=", 0) == 0) return part.substr(10);
        }
        return "";
    }

    std::string CookieAttrs() const { return std::string("; HttpOnly; SameSite=Strict; Path=/") + (https_ ? "; Secure" : ""); }

    std::shared_ptr<Session> Find(const httplib::Request& req) {
        std::string c = CookieOf(req);
        if (c.size() != 32) return nullptr;
        std::lock_guard<std::mutex> l(m_);
        auto it = sessions_.find(c);
        return it == sessions_.end() ? nullptr : it->second;
    }

    size_t Live() {
        std::lock_guard<std::mutex> l(m_);
        return byPid_.size();
    }

    void Static(const std::string& name, httplib::Response& res) {
        fs::path p = fs::path(run_.staticFolder) / name;  // name is one of the fixed few
        if (!fs::is_regular_file(p)) {
            res.status = 404;
            return;
        }
        std::string ext = p.extension().string();
        res.set_content(ReadFile(p), ext == ".js" ? "text/javascript; charset=utf-8"
                                     : ext == ".css" ? "text/css; charset=utf-8"
                                                     : "text/html; charset=utf-8");
    }

    // What is left of a session that ended: the page goes back to the login, saying so.
    void Ended(const httplib::Request& req, httplib::Response& res) {
        if (req.method == "GET" && req.path == "/") {
            res.set_header("Set-Cookie", "vs_sessao=; Max-Age=0" + CookieAttrs());
            res.set_redirect("/?encerrada=1", 303);
            return;
        }
        res.status = 410;
        res.set_content(json{{"error", "A sessão terminou. Entre de novo."}, {"ended", true}}.dump(), "application/json");
    }

    void Index(const httplib::Request& req, httplib::Response& res) {
        auto s = Find(req);
        if (!s) return Static("login.html", res);
        if (s->ended) return Ended(req, res);
        if (!Forward(s, req, res, false)) return;
        // The page learns its request token from the front's own script, which sends it with
        // every request that acts.
        std::string body = res.body;
        size_t head = body.find("<head>");
        if (head != std::string::npos) {
            body.insert(head + 6, "\n<meta name=\"vs-csrf\" content=\"" + s->csrf +
                                      "\">\n<script src=\"/front.js\"></script>");
        }
        res.set_content(body, "text/html; charset=utf-8");
        res.set_header("Content-Security-Policy", kCsp);
    }

    bool SlowedDown(const std::string& key, int& wait) {
        auto it = failures_.find(key);
        if (it == failures_.end()) return false;
        auto left = std::chrono::duration_cast<std::chrono::seconds>(it->second.until - Clock::now()).count();
        if (left <= 0) return false;
        wait = static_cast<int>(left) + 1;
        return true;
    }

    void Failed(const std::string& key) {
        // addresses and names tried long ago are let go, so that made-up ones cannot fill memory
        if (failures_.size() > 10000) {
            auto now = Clock::now();
            for (auto it = failures_.begin(); it != failures_.end();)
                it = it->second.until < now ? failures_.erase(it) : std::next(it);
        }
        Failures& f = failures_[key];
        ++f.count;
        double d = s_.failDelaySeconds;
        for (int i = 1; i < f.count && d < 60; ++i) d *= 2;
        d = std::min(d, 60.0);
        f.until = Clock::now() + std::chrono::milliseconds(static_cast<long long>(d * 1000));
    }

    void Login(const httplib::Request& req, httplib::Response& res) {
        if (req.get_header_value("Content-Type").rfind("application/json", 0) != 0) {
            Refuse(res, 400, "Requisição malformada.");
            return;
        }
        json body = json::parse(req.body, nullptr, false);
        if (!body.is_object()) {
            Refuse(res, 400, "Requisição malformada.");
            return;
        }
        auto text = [&](const char* k) { return body.contains(k) && body[k].is_string() ? body[k].get<std::string>() : ""; };
        std::string user = UserKey(Trim(text("Usuario"))), password = text("Senha"), company = Trim(text("Empresa"));
        int language = std::atoi(text("Idioma").c_str());
        if (language < 1 || language > 3) language = 1;
        if (company.empty()) company = run_.company;
        std::string addrKey = "addr:" + req.remote_addr, userKey = "user:" + user;
        {
            std::lock_guard<std::mutex> l(fm_);
            int wait = 0;
            if (SlowedDown(addrKey, wait) || SlowedDown(userKey, wait)) {
                Log("login of '" + user + "' from " + req.remote_addr + " refused: too many failures, wait " +
                    std::to_string(wait) + " s");
                res.set_header("Retry-After", std::to_string(wait));
                Refuse(res, 429, "Muitas tentativas sem sucesso. Tente de novo em " + std::to_string(wait) + " s.");
                return;
            }
        }
        bool good = PlainName(user) && !password.empty() && company.find_first_not_of("0123456789") == std::string::npos;
        if (good) {
            try {
                run_.proveLogin(user, password);  // the engine's salted hash, or the server's own check
            } catch (const std::exception&) {
                good = false;
            }
        }
        if (!good) {
            {
                std::lock_guard<std::mutex> l(fm_);
                Failed(addrKey);
                Failed(userKey);
            }
            Log("login failed for '" + user + "' from " + req.remote_addr);
            Refuse(res, 401, "Usuário ou senha inválidos.");
            return;
        }
        {
            std::lock_guard<std::mutex> l(fm_);
            failures_.erase(userKey);
            failures_.erase(addrKey);
        }
        {
            std::lock_guard<std::mutex> l(m_);
            size_t open = 0;
            for (auto& [id, s] : sessions_) open += s->ended ? 0 : 1;
            if (static_cast<int>(open + starting_) >= s_.maxSessions) {
                Log("login of " + user + " refused: " + std::to_string(open) + " sessions open, the limit");
                Refuse(res, 503, "O servidor já tem o número máximo de sessões abertas. Tente mais tarde.");
                return;
            }
            ++starting_;
        }
        // A session that came with a cookie is ended: the login always gets a new id.
        auto old = Find(req);
        if (old && !old->ended) End(old, "a new login in the same browser");

        auto s = std::make_shared<Session>();
        s->id = RandomId();
        s->csrf = RandomId();
        s->user = user;
        s->language = language;
        s->folder = run_.dataFolder + "/sessoes/" + RandomId();
        std::string why;
        auto w = Start(*s, password, company, why);
        std::lock_guard<std::mutex> l(m_);
        --starting_;
        if (!w) {
            Refuse(res, 503, why);
            return;
        }
        s->worker = w;
        sessions_[s->id] = s;
        byPid_[w->pid] = s;
        Log("login of " + user + " from " + req.remote_addr + ": worker " + std::to_string(w->pid));
        res.set_header("Set-Cookie", "vs_sessao=" + s->id + CookieAttrs());
        res.set_content(json{{"ok", true}}.dump(), "application/json");
    }

    std::shared_ptr<Worker> Start(const Session& s, const std::string& password, const std::string& company,
                                  std::string& why) {
        try {
            MakePrivateFolder(fs::path(s.folder).parent_path().string());
            MakePrivateFolder(run_.dataFolder + "/logs");
        } catch (const std::exception& e) {
            Log(std::string("the sessions' folders cannot be made: ") + e.what());
        }
        if (mkdir(s.folder.c_str(), 0700) != 0) {
            Log("the session folder " + s.folder + " cannot be made: " + std::strerror(errno));
            why = "Não foi possível criar a pasta da sessão (disco cheio ou sem permissão de escrita). Avise o administrador.";
            return nullptr;
        }
        std::string logFile = run_.dataFolder + "/logs/sessao-" + s.user + "-" + s.id.substr(0, 8) + ".log";
        int logFd = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        int in[2], portPipe[2];
        if (logFd < 0 || pipe2(in, O_CLOEXEC) != 0 || pipe2(portPipe, O_CLOEXEC) != 0) {
            Log(std::string("cannot start a worker: ") + std::strerror(errno));
            why = "Não foi possível abrir a sessão (disco cheio ou sem permissão de escrita). Avise o administrador.";
            if (logFd >= 0) close(logFd);
            return nullptr;
        }
        std::string exe = fs::read_symlink("/proc/self/exe").string();
        std::vector<std::string> args = {exe,          "--db",       run_.dbPath, "--company", company, "--language",
                                         std::to_string(s.language), "serve-worker"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t parent = getpid();
        pid_t pid = fork();
        if (pid == 0) {
            // the worker ends with the front, whatever way the front goes
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent) _exit(1);
            setpgid(0, 0);
            dup2(in[0], 0);
            dup2(logFd, 1);
            dup2(logFd, 2);
            dup2(portPipe[1], 3);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            execv(exe.c_str(), argv.data());
            _exit(127);
        }
        close(in[0]);
        close(portPipe[1]);
        close(logFd);
        auto w = std::make_shared<Worker>();
        w->pid = pid;
        w->secret = RandomId() + RandomId();
        std::string hand = s.user + "\n" + password + "\n" + w->secret + "\n" + s.folder + "\n";
        bool wrote = write(in[1], hand.data(), hand.size()) == static_cast<ssize_t>(hand.size());
        close(in[1]);
        std::string line;
        auto deadline = Clock::now() + std::chrono::seconds(120);
        while (wrote && line.find('\n') == std::string::npos && Clock::now() < deadline) {
            pollfd p{portPipe[0], POLLIN, 0};
            if (poll(&p, 1, 500) <= 0) continue;
            char b[64];
            ssize_t n = read(portPipe[0], b, sizeof b);
            if (n <= 0) break;
            line.append(b, static_cast<size_t>(n));
        }
        close(portPipe[0]);
        w->port = std::atoi(line.c_str());
        if (w->port <= 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            Log("the worker of " + s.user + " did not start; see " + logFile);
            why = "Não foi possível abrir a sessão. Avise o administrador.";
            return nullptr;
        }
        w->client = std::make_unique<httplib::Client>("127.0.0.1", w->port);
        w->client->set_read_timeout(120, 0);
        w->client->set_keep_alive(true);
        w->client->set_tcp_nodelay(true);  // a request's header and body go out at once
        return w;
    }

    // Asks the session's worker to end (SIGTERM: it answers its waits, calls LibExit and goes).
    void End(const std::shared_ptr<Session>& s, const std::string& reason, bool tell = true) {
        std::shared_ptr<Worker> w;
        {
            std::lock_guard<std::mutex> l(m_);
            if (s->ended) return;
            s->ended = true;
            s->endReason = reason;
            s->lastSeen = Clock::now();
            w = s->worker;
        }
        if (tell) Log("session of " + s->user + " ended: " + reason);
        if (w && w->pid > 0) kill(w->pid, SIGTERM);
    }

    void Reap() {
        for (;;) {
            int status = 0;
            pid_t pid = waitpid(-1, &status, WNOHANG);
            if (pid <= 0) return;
            std::lock_guard<std::mutex> l(m_);
            auto it = byPid_.find(pid);
            if (it == byPid_.end()) continue;
            auto s = it->second;
            byPid_.erase(it);
            std::string how = WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                                  : "exit code " + std::to_string(WEXITSTATUS(status));
            if (!s->ended) {
                s->ended = true;
                s->endReason = "the worker died (" + how + ")";
                s->lastSeen = Clock::now();
                Log("the worker " + std::to_string(pid) + " of " + s->user + " died: " + how);
            } else {
                Log("the worker " + std::to_string(pid) + " of " + s->user + " ended (" + how + ")");
            }
        }
    }

    bool Acts(const std::shared_ptr<Session>& s, const httplib::Request& req, httplib::Response& res) {
        if (!SameSecret(req.get_header_value("X-CSRF-Token"), s->csrf)) {
            Log("refused " + req.path + " of " + s->user + " from " + req.remote_addr + ": no valid request token");
            Refuse(res, 403, "Requisição sem o token da sessão.");
            return false;
        }
        return true;
    }

    void Logout(const httplib::Request& req, httplib::Response& res) {
        auto s = Find(req);
        res.set_header("Set-Cookie", "vs_sessao=; Max-Age=0" + CookieAttrs());
        if (!s) {
            res.set_content(json{{"ok", true}}.dump(), "application/json");
            return;
        }
        if (!s->ended && !Acts(s, req, res)) return;
        End(s, "logout");
        {
            std::lock_guard<std::mutex> l(m_);
            sessions_.erase(s->id);
        }
        res.set_content(json{{"ok", true}}.dump(), "application/json");
    }

    void Pass(const httplib::Request& req, httplib::Response& res, bool acts) {
        auto s = Find(req);
        if (!s) {
            Refuse(res, 401, "Sessão não iniciada: entre com seu usuário.");
            return;
        }
        if (s->ended) return Ended(req, res);
        {
            std::lock_guard<std::mutex> l(m_);
            s->lastSeen = Clock::now();
        }
        if (acts && !Acts(s, req, res)) return;
        if (req.path == "/api/events") {
            json body = json::parse(req.body, nullptr, false);
            int n = body.is_object() && body.contains("events") && body["events"].is_array()
                        ? static_cast<int>(body["events"].size())
                        : 1;
            std::lock_guard<std::mutex> l(m_);
            auto now = Clock::now();
            if (now - s->windowStart >= std::chrono::seconds(1)) {
                s->windowStart = now;
                s->windowEvents = 0;
            }
            if (s->windowEvents + n > s_.eventsPerSecond) {
                res.set_header("Retry-After", "1");
                Refuse(res, 429, "Eventos demais por segundo; aguarde um instante.");
                return;
            }
            s->windowEvents += n;
        }
        Forward(s, req, res, acts);
    }

    // The request as the worker gets it: its path and body, the worker's secret, nothing of the
    // browser's cookies or origin.
    bool Forward(const std::shared_ptr<Session>& s, const httplib::Request& req, httplib::Response& res, bool post) {
        {
            std::lock_guard<std::mutex> l(m_);
            s->lastSeen = Clock::now();
        }
        std::shared_ptr<Worker> w = s->worker;
        httplib::Headers h{{"X-VS-Worker", w->secret}};
        std::string path = req.path;
        if (req.has_param("download")) path += "?download=1";
        httplib::Result r = [&] {
            std::lock_guard<std::mutex> l(w->m);
            if (!post) return w->client->Get(path.c_str(), h);
            if (req.is_multipart_form_data()) {
                httplib::MultipartFormDataItems items;
                for (auto& [name, f] : req.files) items.push_back({name, f.content, f.filename, f.content_type});
                return w->client->Post(path.c_str(), h, items);
            }
            return w->client->Post(path.c_str(), h, req.body, req.get_header_value("Content-Type").c_str());
        }();
        if (!r) {
            // a worker that died is told as such, with how it went
            for (int i = 0; i < 20; ++i) {
                Reap();
                {
                    std::lock_guard<std::mutex> l(m_);
                    if (s->ended) break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            Log("the worker of " + s->user + " did not answer " + req.path + ": " + httplib::to_string(r.error()));
            std::lock_guard<std::mutex> l(m_);
            if (!s->ended) {
                s->ended = true;
                s->endReason = "the worker did not answer";
                kill(w->pid, SIGKILL);
            }
            res.status = 410;
            res.set_content(json{{"error", "A sessão terminou. Entre de novo."}, {"ended", true}}.dump(), "application/json");
            return false;
        }
        res.status = r->status;
        res.body = r->body;
        for (const char* k : {"Content-Type", "Content-Disposition", "Content-Security-Policy"}) {
            if (r->has_header(k)) res.set_header(k, r->get_header_value(k));
        }
        if (res.has_header("Content-Security-Policy") && req.path.rfind("/files/", 0) != 0)
            res.set_header("Content-Security-Policy", kCsp);
        return true;
    }

    const FrontRun& run_;
    const FrontSettings& s_;
    bool https_ = false;
    int port_ = 0;
    std::mutex m_;
    std::map<std::string, std::shared_ptr<Session>> sessions_;
    std::map<pid_t, std::shared_ptr<Session>> byPid_;
    int starting_ = 0;
    std::mutex fm_;
    std::map<std::string, Failures> failures_;
};

}  // namespace

FrontSettings LoadFrontSettings(const std::string& file) {
    FrontSettings f;
    TIniFile ini(file);
    auto take = [&](const char* key, const char* env) {
        std::string e = Env(env);
        return e.empty() ? Trim(ini.ReadString("servidor", key, "")) : e;
    };
    auto number = [&](const char* key, const char* env, auto& out) {
        std::string t = take(key, env);
        if (!t.empty()) out = static_cast<std::decay_t<decltype(out)>>(std::strtod(t.c_str(), nullptr));
    };
    if (auto a = take("endereco", "VS_SERVER_ADDRESS"); !a.empty()) f.address = a;
    number("porta", "VS_SERVER_PORT", f.port);
    f.certificate = take("certificado", "VS_SERVER_CERT");
    f.key = take("chave", "VS_SERVER_KEY");
    number("ocioso", "VS_SERVER_IDLE", f.idleSeconds);
    number("sessoes", "VS_SERVER_SESSIONS", f.maxSessions);
    number("limite_pedido", "VS_SERVER_REQUEST_LIMIT", f.requestLimit);
    number("limite_upload", "VS_SERVER_UPLOAD_LIMIT", f.uploadLimit);
    number("eventos", "VS_SERVER_EVENTS", f.eventsPerSecond);
    number("atraso_falha", "VS_SERVER_FAIL_DELAY", f.failDelaySeconds);
    std::stringstream users(take("usuarios_demo", "VS_SERVER_DEMO_USERS"));
    for (std::string u; std::getline(users, u, ',');) {
        auto c = u.find(':');
        if (c != std::string::npos) f.demoUsers.push_back({UserKey(Trim(u.substr(0, c))), u.substr(c + 1)});
    }
    if (f.idleSeconds <= 0) f.idleSeconds = 1800;
    if (f.maxSessions <= 0) f.maxSessions = 100;
    if (f.eventsPerSecond <= 0) f.eventsPerSecond = 50;
    return f;
}

int RunFront(const FrontRun& run) {
    Front front(run);
    std::unique_ptr<httplib::Server> server;
    bool https = !run.settings.certificate.empty() && !run.settings.key.empty();
    if (https) {
        auto ssl = std::make_unique<httplib::SSLServer>(run.settings.certificate.c_str(), run.settings.key.c_str());
        if (!ssl->is_valid()) {
            Log("the certificate " + run.settings.certificate + " or its key " + run.settings.key + " cannot be read");
            return 1;
        }
        server = std::move(ssl);
    } else {
        server = std::make_unique<httplib::Server>();
    }
    front.Routes(*server, https);
    int port = run.settings.port;
    if (port == 0) port = server->bind_to_any_port(run.settings.address.c_str());
    else if (!server->bind_to_port(run.settings.address.c_str(), port)) port = -1;
    if (port <= 0) {
        Log("cannot listen on " + run.settings.address + ":" + std::to_string(run.settings.port));
        return 1;
    }
    front.Bound(port);
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);
    std::thread listener([&] { server->listen_after_bind(); });
    std::thread watcher([&] { front.Watch(); });
    std::printf("velmorra-host: the department's server listens at %s://%s:%d/ (logs of the sessions in %s/logs)\n",
                https ? "https" : "http", run.settings.address.c_str(), port, run.dataFolder.c_str());
    std::fflush(stdout);
    while (!gStop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    watcher.join();
    server->stop();
    listener.join();
    front.StopAll();
    std::printf("velmorra-host: server stopped, every session ended\n");
    return 0;
}

bool ReadHandOff(WorkerHandOff& h) {
    std::string all;
    char b[512];
    for (ssize_t n; (n = read(0, b, sizeof b)) > 0;) all.append(b, static_cast<size_t>(n));
    std::stringstream in(all);
    return static_cast<bool>(std::getline(in, h.user) && std::getline(in, h.password) && std::getline(in, h.secret) &&
                             std::getline(in, h.folder));
}

void TellPort(int port) {
    std::string line = std::to_string(port) + "\n";
    if (write(3, line.data(), line.size()) < 0) std::perror("velmorra-host: the front's pipe");
    close(3);
}

}  // namespace vs::host
