#include "host/front/Front.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include <set>
#include <sstream>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <zlib.h>

#include "erpdb/engine/Engine.h"
#include "host/client/Host.h"
#include "host/front/Connections.h"
#include "host/client/Settings.h"
#include "platform/os/IniFiles.h"
#include "platform/os/Zip.h"
#include "platform/ui/web/WebEvents.h"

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

// A login's body: its JSON's few fields.
constexpr std::int64_t kLoginLimit = 16 << 10;
// Requests of one session on their way at once (the page sends one at a time, its files a few).
constexpr int kInFlight = 8;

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

// A value the client sent, as the log shows it: control characters as '?', cut at 200.
std::string Shown(std::string v) {
    if (v.size() > 200) v.resize(200);
    for (char& c : v)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return v;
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
    // the person's last action: the tab's own polling is none
    Clock::time_point lastAction = Clock::now();
    int inFlight = 0;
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

// Replies are compressed here, not by the HTTP library (which compresses every reply, however
// small, and with brotli's slowest setting for a browser): a reply that fits in a packet goes as
// it is, a larger one as gzip at zlib's fastest level, which keeps most of the saving.
constexpr std::size_t kCompressFrom = 1400;
// Whether the request being served on this thread takes gzip (its Accept-Encoding, taken from
// the library on its head).
thread_local bool tTakesGzip = false;

// The department server's bench asks (VS_SERVER_LOCK_TIMES=1, as it asks the workers) what the
// front itself spent on each request, to tell it from the worker's part: its wait for a thread
// of the pool, and its handling from the head to the reply without the worker's round trip.
const bool kFrontTimes = Env("VS_SERVER_LOCK_TIMES") == "1";
thread_local Clock::time_point tHandled{};
thread_local std::int64_t tWorkerUs = 0;

// Whether an Accept-Encoding takes gzip: a "gzip" (or "*") whose q-value is not 0.
bool TakesGzip(std::string a) {
    for (char& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::erase_if(a, [](char c) { return c == ' ' || c == '\t'; });
    std::size_t from = 0;
    while (from <= a.size()) {
        std::size_t end = a.find(',', from);
        if (end == std::string::npos) end = a.size();
        const std::string item = a.substr(from, end - from);
        const std::size_t semi = item.find(';');
        const std::string coding = item.substr(0, semi);
        if (coding == "gzip" || coding == "*") {
            const std::size_t q = semi == std::string::npos ? std::string::npos : item.find("q=", semi);
            return q == std::string::npos || std::strtod(item.c_str() + q + 2, nullptr) > 0;
        }
        from = end + 1;
    }
    return false;
}

void TakeAcceptEncoding(const httplib::Request& req) {
    tTakesGzip = TakesGzip(req.get_header_value("Accept-Encoding"));
    // The request is the library's own object, handed to the handlers as const: without the
    // header it leaves the reply as the handlers made it.
    const_cast<httplib::Request&>(req).headers.erase("Accept-Encoding");
}

bool Compressible(const std::string& type) {
    return type.rfind("application/json", 0) == 0 || type.rfind("text/", 0) == 0 || type.rfind("image/svg+xml", 0) == 0;
}

// The reply compressed where that pays and the client takes it.
void Compress(httplib::Response& res) {
    if (res.body.size() < kCompressFrom || res.has_header("Content-Encoding") || !Compressible(res.get_header_value("Content-Type")))
        return;
    res.set_header("Vary", "Accept-Encoding");
    if (!tTakesGzip) return;
    std::string z = vs::os::Gzip(res.body, Z_BEST_SPEED);
    if (z.empty() || z.size() >= res.body.size()) return;
    res.body = std::move(z);
    res.set_header("Content-Encoding", "gzip");
}

std::atomic<bool> gStop{false};
void OnSignal(int) { gStop = true; }

class Front {
public:
    explicit Front(const FrontRun& run) : run_(run), s_(run.settings) {}

    void Routes(httplib::Server& srv, bool https) {
        https_ = https;
        srv.set_tcp_nodelay(true);
        srv.set_payload_max_length(static_cast<size_t>(std::max(s_.uploadLimit, s_.requestLimit)) + 64 * 1024);
        srv.set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            if (kFrontTimes && req.path.rfind("/api/", 0) == 0) {
                const auto own =
                    std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - tHandled).count() - tWorkerUs;
                res.set_header("X-VS-Front", "queue=" + std::to_string(Connections::WaitedForThreadUs()) +
                                                 " own=" + std::to_string(own));
            }
            if (!res.has_header("Content-Security-Policy")) res.set_header("Content-Security-Policy", kCsp);
            res.set_header("X-Content-Type-Options", "nosniff");
            res.set_header("Referrer-Policy", "no-referrer");
            res.set_header("Cache-Control", "no-store");
            res.set_header("X-Frame-Options", req.path.rfind("/files/", 0) == 0 ? "SAMEORIGIN" : "DENY");
            if (https_) res.set_header("Strict-Transport-Security", "max-age=31536000");
        });
        // Every request is admitted on its head, before a byte of its body is read.
        srv.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            if (kFrontTimes) {
                tHandled = Clock::now();
                tWorkerUs = 0;
            }
            TakeAcceptEncoding(req);
            return Admit(req, res, true);
        });
        // A client that waits before sending its body hears the refusal instead.
        srv.set_expect_100_continue_handler([this](const httplib::Request& req, httplib::Response& res) {
            return Admit(req, res, false) == httplib::Server::HandlerResponse::Handled ? res.status : 100;
        });
        srv.Get("/", [this](const httplib::Request& req, httplib::Response& res) {
            Index(req, res);
            Compress(res);
        });
        srv.Get(R"(/(login\.js|login\.css|front\.js|front\.css))", [this](const httplib::Request& req, httplib::Response& res) {
            Static(req.matches[1], res);
            Compress(res);
        });
        srv.Get("/favicon.ico", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
        srv.Post("/login", [this](const httplib::Request& req, httplib::Response& res) { Login(req, res); });
        srv.Post("/logout", [this](const httplib::Request& req, httplib::Response& res) { Logout(req, res); });
        // The screens' own requests, each handed to its session's worker.
        srv.Get(R"(/(app\.js|app\.css|files/[0-9]{1,9}(\.[a-z0-9]{1,6})?))",
                [this](const httplib::Request& req, httplib::Response& res) {
                    Pass(req, res, false);
                    Compress(res);
                });
        srv.Post(R"(/api/(events|upload))", [this](const httplib::Request& req, httplib::Response& res) {
            Pass(req, res, true);
            Compress(res);
        });
        srv.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
            if (Connections::BodyOverLimit() || res.status == 413) {
                // a body that came without its size declared, past the limit
                Log("refused " + req.method + " " + req.path + " from " + req.remote_addr + ": its body passed the limit");
                res.status = 413;
                res.body.clear();
                res.set_header("Connection", "close");
                Connections::CloseAfterReply();
                res.set_content(json{{"error", TooLarge(req.path)}}.dump(), "application/json");
                return;
            }
            if (res.body.empty())
                res.set_content(json{{"error", res.status == 400 ? "Requisição malformada." : "Não encontrado."}}.dump(),
                                "application/json");
        });
    }

    // The names a request may give as its Host: the configured address and names with the port
    // (alone where it is the scheme's own), localhost where the server listens on loopback, and
    // every address of the machine where it listens on all of them.
    void Bound(int port) {
        port_ = port;
        auto add = [&](std::string name) {
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (name.empty()) return;
            if (name.find(':') != std::string::npos && name.front() != '[') name = "[" + name + "]";
            hosts_.insert(name + ":" + std::to_string(port));
            if (port == (https_ ? 443 : 80)) hosts_.insert(name);
        };
        const std::string& a = s_.address;
        bool everywhere = a.empty() || a == "0.0.0.0" || a == "::" || a == "[::]";
        if (everywhere) {
            ifaddrs* list = nullptr;
            if (getifaddrs(&list) == 0) {
                for (ifaddrs* i = list; i; i = i->ifa_next) {
                    if (!i->ifa_addr || (i->ifa_addr->sa_family != AF_INET && i->ifa_addr->sa_family != AF_INET6)) continue;
                    char host[NI_MAXHOST];
                    socklen_t len = i->ifa_addr->sa_family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
                    if (getnameinfo(i->ifa_addr, len, host, sizeof host, nullptr, 0, NI_NUMERICHOST) == 0) {
                        std::string h = host;
                        add(h.substr(0, h.find('%')));  // a link-local address's zone is no part of a Host
                    }
                }
                freeifaddrs(list);
            }
        } else {
            add(a);
        }
        if (everywhere || a.rfind("127.", 0) == 0 || a == "::1" || a == "localhost") add("localhost");
        for (const std::string& n : s_.names) add(n);
    }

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
                    if (!s->ended && now - s->lastAction > std::chrono::seconds(s_.idleSeconds)) idle.push_back(s);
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
        // the sessions' uploads and prints go with them, whatever way their workers ended
        for (auto& [id, s] : sessions_) {
            std::error_code ec;
            fs::remove_all(s->folder, ec);
        }
    }

    // A session whose worker is already listening (the probe's).
    void Adopt(const std::string& user, const std::string& cookie, const std::string& token, int port,
               const std::string& secret) {
        auto s = std::make_shared<Session>();
        s->id = cookie;
        s->csrf = token;
        s->user = user;
        s->folder = run_.dataFolder + "/sessoes/" + cookie;
        auto w = std::make_shared<Worker>();
        w->secret = secret;
        w->port = port;
        w->client = std::make_unique<httplib::Client>("127.0.0.1", port);
        w->client->set_read_timeout(5, 0);
        s->worker = w;
        std::lock_guard<std::mutex> l(m_);
        sessions_[s->id] = s;
    }

private:
    static httplib::Server::HandlerResponse Refuse(httplib::Response& res, int status, const std::string& why) {
        res.status = status;
        res.set_content(json{{"error", why}}.dump(), "application/json");
        return httplib::Server::HandlerResponse::Handled;
    }

    // A refusal on the head alone: the body the client may still send is never read, and the
    // connection ends with the answer.
    static httplib::Server::HandlerResponse RefuseUnread(httplib::Response& res, int status, const std::string& why) {
        res.set_header("Connection", "close");
        Connections::CloseAfterReply();
        return Refuse(res, status, why);
    }

    static std::string TooLarge(const std::string& path) {
        return path == "/api/upload" ? "O arquivo passa do tamanho permitido." : "Requisição grande demais.";
    }

    bool KnownHost(std::string host) const {
        for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return hosts_.count(host) > 0;
    }

    // The bytes a session's folder holds (its uploads, and what its screens wrote there).
    static std::int64_t Used(const Session& s) {
        std::int64_t total = 0;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(s.folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code e2;
            if (it->is_regular_file(e2)) total += static_cast<std::int64_t>(it->file_size(e2));
        }
        return total;
    }

    static bool ForwardsToWorker(const httplib::Request& req) {
        static const std::regex screens(R"(/(app\.js|app\.css|files/[0-9]{1,9}(\.[a-z0-9]{1,6})?))");
        return req.path == "/" || std::regex_match(req.path, screens);
    }

    std::string QuotaMessage() const {
        const std::int64_t q = s_.sessionQuota;
        std::string size = q >= (1 << 20) ? std::to_string((q + (1 << 19)) >> 20) + " MB" : std::to_string((q + 512) >> 10) + " KB";
        return "O espaço desta sessão para arquivos (" + size + ") está cheio. Saia e entre de novo para começar com o "
               "espaço livre.";
    }

    // What a request must be before its body is read: for this server's names, from this
    // server's pages, of a size its route takes, and, for the screens, of a live session with
    // its token, room in its folder and few requests of its own on their way.
    httplib::Server::HandlerResponse Admit(const httplib::Request& req, httplib::Response& res, bool counting) {
        const bool body = req.method != "GET" && req.method != "HEAD";
        // A page of another name that resolves to this machine (DNS rebinding) is no page of the server.
        if (!KnownHost(req.get_header_value("Host"))) {
            Log("refused " + Shown(req.method) + " " + Shown(req.path) + " from " + req.remote_addr + ": unknown Host '" +
                Shown(req.get_header_value("Host")) + "'");
            const char* why = "Este servidor não atende por esse endereço; use o endereço que o administrador informou.";
            if (body) return RefuseUnread(res, 421, why);
            // a page the person opened: said as text
            res.status = 421;
            res.set_content(std::string(why) + "\n", "text/plain; charset=utf-8");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (!body) {
            if (counting && ForwardsToWorker(req)) {
                auto s = Find(req);
                if (s && !s->ended && !Enter(s)) return RefuseUnread(res, 429, "Requisições demais desta sessão ao mesmo tempo; aguarde um instante.");
            }
            return httplib::Server::HandlerResponse::Unhandled;
        }
        // Another site's page may not act here: the request must come from this origin.
        std::string origin = req.get_header_value("Origin");
        std::string host = req.get_header_value("Host");
        if (origin != std::string(https_ ? "https://" : "http://") + host) {
            Log("refused " + Shown(req.method) + " " + Shown(req.path) + " from " + req.remote_addr + ": origin '" +
                Shown(origin) + "'");
            return RefuseUnread(res, 403, "Origem da requisição recusada.");
        }
        // The body as the browser sends it: its size declared, not compressed.
        std::string encoding = req.get_header_value("Content-Encoding");
        if (!encoding.empty() && encoding != "identity")
            return RefuseUnread(res, 415, "Requisição compactada não é aceita.");
        const bool chunked = req.has_header("Transfer-Encoding");
        if (!chunked && !req.has_header("Content-Length"))
            return RefuseUnread(res, 411, "Requisição sem o tamanho do conteúdo.");
        const std::int64_t size = chunked ? -1 : std::strtoll(req.get_header_value("Content-Length").c_str(), nullptr, 10);
        std::int64_t limit = 0;
        if (req.path == "/login" || req.path == "/logout") {
            // read before anyone is known: whole and small, or not at all
            if (chunked) return RefuseUnread(res, 411, "Requisição sem o tamanho do conteúdo.");
            limit = kLoginLimit;
        } else if (req.path == "/api/events" || req.path == "/api/upload") {
            auto s = Find(req);
            if (!s) return RefuseUnread(res, 401, "Sessão não iniciada: entre com seu usuário.");
            if (s->ended) {
                res.set_header("Connection", "close");
                Connections::CloseAfterReply();
                Ended(req, res);
                return httplib::Server::HandlerResponse::Handled;
            }
            if (!SameSecret(req.get_header_value("X-CSRF-Token"), s->csrf)) {
                Log("refused " + req.path + " of " + s->user + " from " + req.remote_addr + ": no valid request token");
                return RefuseUnread(res, 403, "Requisição sem o token da sessão.");
            }
            const bool upload = req.path == "/api/upload";
            limit = upload ? s_.uploadLimit : s_.requestLimit;
            if (size > limit) return RefuseUnread(res, 413, TooLarge(req.path));
            if (upload && size > 0 && Used(*s) + size > s_.sessionQuota) {
                Log("refused an upload of " + s->user + ": the session's folder is full");
                return RefuseUnread(res, 507, QuotaMessage());
            }
            if (counting && !Enter(s)) return RefuseUnread(res, 429, "Requisições demais desta sessão ao mesmo tempo; aguarde um instante.");
        } else {
            return RefuseUnread(res, 404, "Não encontrado.");
        }
        if (size > limit) return RefuseUnread(res, 413, TooLarge(req.path));
        Connections::LimitBody(limit);
        return httplib::Server::HandlerResponse::Unhandled;
    }

    // One more request of the session on its way, let go when it was answered; false when it
    // has its share already.
    bool Enter(const std::shared_ptr<Session>& s) {
        {
            std::lock_guard<std::mutex> l(m_);
            if (s->inFlight >= kInFlight) return false;
            ++s->inFlight;
        }
        Connections::AtEnd([this, s] {
            std::lock_guard<std::mutex> l(m_);
            --s->inFlight;
        });
        return true;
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
        Acted(*s);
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
        // Slowed down per address and per user at that address: another's failures never make
        // the user wait at their own.
        std::string addrKey = "addr:" + req.remote_addr, userKey = "user:" + user + "@" + req.remote_addr;
        {
            // One password check at a time from an address, its outcome counted before the next
            // looks: tries sent at once wait as tries sent one after the other.
            std::unique_lock<std::mutex> l(fm_);
            if (!checkedFrom_.wait_for(l, std::chrono::seconds(30), [&] { return !checking_.count(req.remote_addr); })) {
                res.set_header("Retry-After", "1");
                Refuse(res, 429, "Muitas tentativas ao mesmo tempo. Tente de novo em instantes.");
                return;
            }
            int wait = 0;
            if (SlowedDown(addrKey, wait) || SlowedDown(userKey, wait)) {
                Log("login of '" + Shown(user) + "' from " + req.remote_addr + " refused: too many failures, wait " +
                    std::to_string(wait) + " s");
                res.set_header("Retry-After", std::to_string(wait));
                Refuse(res, 429, "Muitas tentativas sem sucesso. Tente de novo em " + std::to_string(wait) + " s.");
                return;
            }
            checking_.insert(req.remote_addr);
        }
        bool good = PlainName(user) && !password.empty() && company.find_first_not_of("0123456789") == std::string::npos;
        try {
            // the engine's salted hash (computed for a user who does not exist too), or the server's own check
            run_.proveLogin(user, password);
        } catch (...) {
            good = false;  // whatever it was, the address's next check may go on
        }
        {
            std::lock_guard<std::mutex> l(fm_);
            checking_.erase(req.remote_addr);
            if (good) {
                failures_.erase(userKey);
                failures_.erase(addrKey);
            } else {
                Failed(addrKey);
                Failed(userKey);
            }
        }
        checkedFrom_.notify_all();
        if (!good) {
            Log("login failed for '" + Shown(user) + "' from " + req.remote_addr);
            Refuse(res, 401, "Usuário ou senha inválidos.");
            return;
        }
        // A session that came with a cookie is ended: the login always gets a new id.
        auto old = Find(req);
        {
            std::lock_guard<std::mutex> l(m_);
            size_t open = 0, mine = 0;
            for (auto& [id, s] : sessions_) {
                if (s->ended || s == old) continue;
                ++open;
                if (s->user == user) ++mine;
            }
            if (static_cast<int>(open + starting_) >= s_.maxSessions) {
                Log("login of " + user + " refused: " + std::to_string(open) + " sessions open, the limit");
                Refuse(res, 503, "O servidor já tem o número máximo de sessões abertas. Tente mais tarde.");
                return;
            }
            if (static_cast<int>(mine) + startingOf_[user] >= s_.sessionsPerUser) {
                if (startingOf_[user] == 0) startingOf_.erase(user);
                Log("login of " + user + " refused: " + std::to_string(mine) + " sessions of the user open, the limit");
                Refuse(res, 429, "O usuário " + user + " já tem " + std::to_string(mine) +
                                     " sessões abertas, o máximo por usuário. Saia de uma delas (botão Sair) ou "
                                     "espere que termine por inatividade.");
                return;
            }
            ++starting_;
            ++startingOf_[user];
        }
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
        if (--startingOf_[user] <= 0) startingOf_.erase(user);
        if (!w) {
            std::error_code ec;
            fs::remove_all(s->folder, ec);  // of a worker that never started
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
        // The worker's environment is the front's without the passwords: its own user's comes
        // through the pipe, the other users' and the database's never reach it.
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string_view v(*e);
            bool secret = false;
            for (std::string_view name : {"VS_SERVER_DEMO_USERS=", "VS_ERP_PASSWORD=", "VS_ROLE_PASSWORD="})
                secret = secret || v.rfind(name, 0) == 0;
            if (!secret) env.emplace_back(v);
        }
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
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
            execve(exe.c_str(), argv.data(), envp.data());
            _exit(127);
        }
        close(in[0]);
        close(portPipe[1]);
        close(logFd);
        auto w = std::make_shared<Worker>();
        w->pid = pid;
        w->secret = RandomId() + RandomId();
        std::string hand = s.user + "\n" + password + "\n" + w->secret + "\n" + s.folder + "\n" + run_.rolePassword + "\n";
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
            // A worker that ends removes its folder; one that was killed leaves it to the front.
            std::error_code ec;
            fs::remove_all(s->folder, ec);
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

    // What the person did keeps the session from ending idle.
    void Acted(Session& s) {
        std::lock_guard<std::mutex> l(m_);
        s.lastAction = Clock::now();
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
        if (acts && !Acts(s, req, res)) return;
        if (req.path == "/api/upload") {
            std::int64_t size = 0;
            for (const auto& [name, f] : req.files) size += static_cast<std::int64_t>(f.content.size());
            if (Used(*s) + size > s_.sessionQuota) {
                Log("refused an upload of " + s->user + ": the session's folder is full");
                Refuse(res, 507, QuotaMessage());
                return;
            }
            Acted(*s);
            if (run_.uploaded)
                for (const auto& [name, f] : req.files) {
                    try {
                        run_.uploaded(f.content);
                    } catch (const std::exception& e) {
                        Log("an upload of " + s->user + " was not made known to the demo's services: " + e.what());
                    }
                }
        }
        if (req.path == "/api/events") {
            vs::ui::web::EventsCheck check = vs::ui::web::CheckEvents(req.body);
            if (!check.refusal.empty()) {
                Log("refused events of " + s->user + ": " + check.refusal);
                Refuse(res, 400, "Requisição malformada.");
                return;
            }
            if (check.person) Acted(*s);
            int n = static_cast<int>(check.events);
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
        std::shared_ptr<Worker> w = s->worker;
        httplib::Headers h{{"X-VS-Worker", w->secret}};
        std::string path = req.path;
        if (req.has_param("download")) path += "?download=1";
        const auto asked = Clock::now();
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
        if (kFrontTimes) tWorkerUs = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - asked).count();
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
                s->lastSeen = Clock::now();
                if (w->pid > 0) kill(w->pid, SIGKILL);
            }
            res.status = 410;
            res.set_content(json{{"error", "A sessão terminou. Entre de novo."}, {"ended", true}}.dump(), "application/json");
            return false;
        }
        res.status = r->status;
        res.body = r->body;
        for (const char* k : {"Content-Type", "Content-Disposition", "Content-Security-Policy", "X-VS-Lock"}) {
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
    std::map<std::string, int> startingOf_;  // logins of each user on their way
    std::set<std::string> hosts_;
    std::mutex fm_;
    std::map<std::string, Failures> failures_;
    std::set<std::string> checking_;  // addresses whose password check is on its way
    std::condition_variable checkedFrom_;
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
    std::stringstream names(take("nomes", "VS_SERVER_NAMES"));
    for (std::string n; std::getline(names, n, ',');)
        if (!Trim(n).empty()) f.names.push_back(Trim(n));
    number("ocioso", "VS_SERVER_IDLE", f.idleSeconds);
    number("sessoes", "VS_SERVER_SESSIONS", f.maxSessions);
    number("sessoes_usuario", "VS_SERVER_USER_SESSIONS", f.sessionsPerUser);
    number("limite_pedido", "VS_SERVER_REQUEST_LIMIT", f.requestLimit);
    number("limite_upload", "VS_SERVER_UPLOAD_LIMIT", f.uploadLimit);
    number("cota_sessao", "VS_SERVER_SESSION_QUOTA", f.sessionQuota);
    number("tempo_pedido", "VS_SERVER_REQUEST_TIME", f.requestSeconds);
    number("eventos", "VS_SERVER_EVENTS", f.eventsPerSecond);
    number("atraso_falha", "VS_SERVER_FAIL_DELAY", f.failDelaySeconds);
    std::stringstream users(take("usuarios_demo", "VS_SERVER_DEMO_USERS"));
    for (std::string u; std::getline(users, u, ',');) {
        auto c = u.find(':');
        if (c != std::string::npos) f.demoUsers.push_back({UserKey(Trim(u.substr(0, c))), u.substr(c + 1)});
    }
    if (f.idleSeconds <= 0) f.idleSeconds = 1800;
    if (f.maxSessions <= 0) f.maxSessions = 100;
    if (f.sessionsPerUser <= 0) f.sessionsPerUser = 3;
    if (f.sessionQuota <= 0) f.sessionQuota = 100 << 20;
    if (f.requestSeconds <= 0) f.requestSeconds = 60;
    if (f.eventsPerSecond <= 0) f.eventsPerSecond = 50;
    return f;
}

namespace {

ConnectionLimits LimitsOf(const FrontSettings& f) {
    ConnectionLimits l;
    l.requestSeconds = f.requestSeconds;
    l.headSeconds = std::min(10, f.requestSeconds);
    // as many connections as the process may open, beside its own files and its workers' pipes
    rlimit r{};
    if (getrlimit(RLIMIT_NOFILE, &r) == 0) {
        if (r.rlim_cur < r.rlim_max && r.rlim_cur < 4096) {
            r.rlim_cur = std::min<rlim_t>(r.rlim_max, 4096);
            setrlimit(RLIMIT_NOFILE, &r);
        }
        l.maxConnections = static_cast<int>(std::clamp<rlim_t>(r.rlim_cur > 256 ? r.rlim_cur - 256 : 64, 64, 2000));
    }
    return l;
}

// The session folders of an earlier run of the front that did not end its workers (killed):
// removed, unless another front serves from the same data folder (it holds the lock).
int TakeSessionsFolder(const std::string& dataFolder) {
    MakePrivateFolder(dataFolder + "/sessoes");
    int lock = open((dataFolder + "/sessoes.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0 || flock(lock, LOCK_EX | LOCK_NB) != 0) {
        Log("another front serves from " + dataFolder + ": its session folders are left as they are");
        return lock;
    }
    int removed = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dataFolder + "/sessoes", ec)) {
        std::error_code rm;
        fs::remove_all(e.path(), rm);
        ++removed;
    }
    if (removed) Log("removed " + std::to_string(removed) + " session folder(s) an earlier run left");
    return lock;
}

}  // namespace

int RunFront(const FrontRun& run) {
    int sessionsLock = -1;
    try {
        sessionsLock = TakeSessionsFolder(run.dataFolder);
    } catch (const std::exception& e) {
        Log(std::string("the sessions' folder cannot be made: ") + e.what());
    }
    Front front(run);
    Connections server(LimitsOf(run.settings));
    bool https = !run.settings.certificate.empty() && !run.settings.key.empty();
    if (https) {
        std::string why;
        if (!server.UseTls(run.settings.certificate, run.settings.key, why)) {
            Log("the certificate " + run.settings.certificate + " or its key " + run.settings.key + " cannot be read: " + why);
            return 1;
        }
    }
    front.Routes(server, https);
    int port = server.Bind(run.settings.address, run.settings.port);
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
    std::thread listener([&] { server.Run(); });
    std::thread watcher([&] { front.Watch(); });
    std::printf("velmorra-host: the department's server listens at %s://%s:%d/ (logs of the sessions in %s/logs)\n",
                https ? "https" : "http", run.settings.address.c_str(), port, run.dataFolder.c_str());
    std::fflush(stdout);
    while (!gStop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    watcher.join();
    server.Stop();
    listener.join();
    front.StopAll();
    if (sessionsLock >= 0) close(sessionsLock);
    std::printf("velmorra-host: server stopped, every session ended\n");
    return 0;
}

struct FrontProbe::Impl {
    FrontRun run;
    Front front;
    Connections server;
    explicit Impl(const FrontRun& r) : run(r), front(run), server(ConnectionLimits{}) {
        front.Routes(server, false);
        front.Bound(8080);
    }
};

FrontProbe::FrontProbe(const FrontRun& run) : impl_(std::make_unique<Impl>(run)) {}
FrontProbe::~FrontProbe() = default;

std::string FrontProbe::Feed(const std::string& bytes, const std::string& remote) {
    return impl_->server.Feed(bytes, remote);
}

void FrontProbe::OpenSession(const std::string& user, const std::string& cookie, const std::string& token, int port,
                             const std::string& secret) {
    impl_->front.Adopt(user, cookie, token, port, secret);
}

bool ReadHandOff(WorkerHandOff& h) {
    std::string all;
    char b[512];
    for (ssize_t n; (n = read(0, b, sizeof b)) > 0;) all.append(b, static_cast<size_t>(n));
    std::stringstream in(all);
    if (!(std::getline(in, h.user) && std::getline(in, h.password) && std::getline(in, h.secret) &&
          std::getline(in, h.folder)))
        return false;
    std::getline(in, h.rolePassword);
    return true;
}

void TellPort(int port) {
    std::string line = std::to_string(port) + "\n";
    if (write(3, line.data(), line.size()) < 0) std::perror("velmorra-host: the front's pipe");
    close(3);
}

}  // namespace vs::host
