/*
 * Serves one person's screens over HTTP: Serve builds the web worker, binds the port and runs the
 * modal list on its own thread while httplib's threads answer requests. Each request passes the
 * pre-routing checks of secret, Host and Origin, and the routes that give out page, events or
 * files also ask Authorised before they act. Event batches are checked and handed to the worker's
 * Exchange, whose text goes back as the reply; uploads and offered files pass through subfolders
 * of the session folder. A signal or the end of the list sets gStop, and the shutdown then runs in
 * a fixed order: worker and server stopped, threads joined, worker freed, folder removed.
 */
#include "host/serve/Serve.h"

#include <signal.h>
#include <time.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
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

#include "erpdb/demo/DemoData.h"
#include "host/client/Host.h"
#include "host/client/Settings.h"
#include "platform/data/WriteTransactions.h"
#include "platform/ui/Automacao.h"
#include "platform/rtl/Encoding.h"
#include "platform/ui/web/WebEvents.h"
#include "platform/ui/web/WebWorker.h"

namespace vs::host {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Gives "" for a text that is blank throughout. Otherwise it cuts from the first to the last
// non-blank character: "  x " has both at index 2, so substr(2, 1) gives "x".
std::string Trim(std::string s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// Parts come out trimmed and blank ones are dropped, so "A, ,B" gives "A" and "B". CookieOf relies
// on the trimming, as browsers put a space after each ';'.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, sep);)
        if (!Trim(part).empty()) out.push_back(Trim(part));
    return out;
}

// An unset variable and an empty one both read as "", so setting a variable to nothing does not
// override the settings file.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The page may load scripts and styles only from this server, so an inline script or style in it
// would not run. Frames and objects are allowed from the same origin, which lets the page show
// documents served under /files/.
const char* const kCsp =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data:; connect-src 'self'; "
    "frame-src 'self'; object-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'self'";

// The extension is lowered first, so "12.PDF" is served as application/pdf. An unknown extension
// becomes octet-stream, and the nosniff header set in Routes keeps the browser from guessing
// another type.
std::string MimeOf(const std::string& name) {
    std::string ext = fs::path(name).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".html" || ext == ".htm") return "text/html; charset=utf-8";
    if (ext == ".js") return "text/javascript; charset=utf-8";
    if (ext == ".css") return "text/css; charset=utf-8";
    if (ext == ".pdf") return "application/pdf";
    if (ext == ".xml") return "application/xml; charset=utf-8";
    if (ext == ".txt") return "text/plain; charset=utf-8";
    if (ext == ".png") return "image/png";
    if (ext == ".svg") return "image/svg+xml";
    if (ext == ".json") return "application/json";
    return "application/octet-stream";
}

// Reads the whole file into memory, byte for byte. A file that cannot be opened gives "", the same
// as an empty one, so callers test for the file's existence first.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A stored upload's name: a serial, then the person's file name without folders or oddities.
std::string StoredName(int serial, const std::string& given) {
    // Both separators count whatever the server's platform, since the name comes from the person's
    // machine: with serial 7, "C:\docs\nota fiscal.xml" is cut to "nota fiscal.xml" and ends as
    // "7-nota_fiscal.xml".
    std::string base = given.substr(given.find_last_of("/\\") == std::string::npos ? 0 : given.find_last_of("/\\") + 1);
    std::string clean;
    for (char c : base) {
        unsigned char u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up are kept so that accented UTF-8 letters survive; Upload has already
        // refused names that are not valid UTF-8. The cast to unsigned char matters because
        // isalnum is undefined for negative values.
        if (std::isalnum(u) || c == '.' || c == '-' || c == '_' || u >= 0x80) clean += c;
        else clean += '_';
    }
    while (!clean.empty() && clean[0] == '.') clean.erase(0, 1);
    // Reached by names such as "..." or one ending in a slash, of which nothing is left.
    if (clean.empty()) clean = "arquivo";
    // The serial keeps two uploads of the same name apart. The limit of 120 is in bytes and does
    // not count the serial and its dash.
    return std::to_string(serial) + "-" + clean.substr(0, 120);
}

// Shared by the whole process: written by the signal handler and by Serve's own ending, read by
// the watcher thread and the list loop. Nothing sets it back to false, so Serve is good for one
// run per process.
std::atomic<bool> gStop{false};
void OnSignal(int) { gStop = true; }

// One person's session: the cookie it was given and its worker.
struct Session {
    // Empty until a browser trades the token, and empty for the whole run behind the department's
    // front, where the secret takes its place.
    std::string cookie;
    // Not owned: Serve holds the worker and frees it only after the server's threads have ended.
    vs::ui::web::IWebWorker* worker = nullptr;
    fs::path folder;
    std::mutex uploads;
    int serial = 0;
};

// Answers the HTTP requests of a single session. Its handlers run on several httplib threads at
// once: m_ guards the token and the cookie, and Session::uploads guards the serial and the writing
// of files. It keeps a reference to the ServeRun, which must outlive it.
class Front {
public:
    Front(const ServeRun& run, vs::ui::web::IWebWorker* worker) : run_(run) {
        token_ = RandomText(32);
        session_.worker = worker;
        session_.folder = run.sessionFolder;
    }

    const std::string& Token() const { return token_; }

    void Routes(httplib::Server& s) {
        // httplib answers a larger body with 413 by itself, before any route's handler runs. The
        // limit covers the whole request body, so several files sent together share it.
        s.set_payload_max_length(static_cast<size_t>(run_.web.uploadLimit));
        // Runs as a response is about to be written, so refusals and errors carry these headers as
        // well as pages.
        s.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Security-Policy", kCsp);
            res.set_header("X-Content-Type-Options", "nosniff");
            res.set_header("Referrer-Policy", "no-referrer");
            res.set_header("Cache-Control", "no-store");
            res.set_header("X-Frame-Options", "SAMEORIGIN");
        });
        // Runs before routing and before the body is read, so a refused request costs little.
        // Handled ends the request here; Unhandled lets it go on to its route.
        s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            // A worker's requests come from the front with its secret: anything else is refused
            // before its body is read.
            if (!run_.workerSecret.empty() && !SameSecret(req.get_header_value("X-VS-Worker"), run_.workerSecret)) {
                // The body was left unread, so the other side is told not to send a further
                // request on this connection.
                res.status = 403;
                res.set_header("Connection", "close");
                return httplib::Server::HandlerResponse::Handled;
            }
            // Another site's page in the same browser may not name this server.
            std::string host = req.get_header_value("Host");
            if (host != hostPort_ && host != "localhost:" + std::to_string(port_)) {
                Log(req, "refused: unknown Host " + host);
                res.status = 403;
                return httplib::Server::HandlerResponse::Handled;
            }
            if (req.method == "POST") {
                std::string origin = req.get_header_value("Origin");
                if (!origin.empty() && origin != "http://" + host) {
                    Log(req, "refused: cross-origin " + origin);
                    res.status = 403;
                    return httplib::Server::HandlerResponse::Handled;
                }
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
        s.Get("/", [this](const httplib::Request& req, httplib::Response& res) { Index(req, res); });
        s.Get(R"(/(app\.js|app\.css))", [this](const httplib::Request& req, httplib::Response& res) {
            if (!Authorised(req, res)) return;
            Static(req.matches[1], res);
        });
        s.Get("/favicon.ico", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
        s.Post("/api/events", [this](const httplib::Request& req, httplib::Response& res) { Events(req, res); });
        s.Post("/api/upload", [this](const httplib::Request& req, httplib::Response& res) { Upload(req, res); });
        // The pattern admits names such as "42.pdf" and nothing with a slash or a leading dot, so
        // the path File builds stays inside the out folder and the name can be quoted in a header
        // as it is.
        s.Get(R"(/files/([0-9]{1,9}(\.[a-z0-9]{1,6})?))",
              [this](const httplib::Request& req, httplib::Response& res) { File(req, res); });
        // Gives a body only to errors that have none; the JSON or text a handler already wrote is
        // kept.
        s.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
            if (res.status == 413) std::fprintf(stderr, "velmorra-host: refused an upload over the size limit\n");
            if (res.body.empty()) res.set_content(std::to_string(res.status), "text/plain");
        });
    }

    // Must be called before the server starts to listen: the handlers read both fields without a
    // lock. The port comes from the bind, since the configured one may be 0.
    void Bound(const std::string& address, int port) {
        port_ = port;
        hostPort_ = address + ":" + std::to_string(port);
    }

private:
    static void Log(const httplib::Request& req, const std::string& what) {
        std::fprintf(stderr, "velmorra-host: %s %s: %s\n", req.method.c_str(), req.path.c_str(), what.c_str());
    }

    void Bad(const httplib::Request& req, httplib::Response& res, const std::string& why) {
        Log(req, "malformed request: " + why);
        res.status = 400;
        res.set_content(json{{"error", why}}.dump(), "application/json");
    }

    std::string CookieOf(const httplib::Request& req) const {
        std::string all = req.get_header_value("Cookie");
        // A header "a=1; vs_session=xyz" splits into two trimmed parts; the second starts with the
        // 11 characters of "vs_session=", and the rest, "xyz", is returned. No such cookie gives
        // "".
        for (const std::string& part : Split(all, ';')) {
            if (part.rfind("vs_session=", 0) == 0) return part.substr(11);
        }
        return "";
    }

    // On refusal it has already filled in the 403, so callers just return. It locks m_, which is
    // not recursive, so it must not be called with m_ held.
    bool Authorised(const httplib::Request& req, httplib::Response& res) {
        // Behind the department's front the secret alone decides, and no cookie is looked at.
        if (!run_.workerSecret.empty()) {
            if (SameSecret(req.get_header_value("X-VS-Worker"), run_.workerSecret)) return true;
            res.status = 403;
            return false;
        }
        std::lock_guard<std::mutex> l(m_);
        std::string c = CookieOf(req);
        // The test for an empty session cookie is needed: before the token is traded both sides
        // would be "", and a request without a cookie would pass.
        if (!session_.cookie.empty() && c == session_.cookie) return true;
        res.status = 403;
        res.set_content("Sessão não autorizada: abra o endereço que o velmorra-host serve mostrou.\n",
                        "text/plain; charset=utf-8");
        return false;
    }

    void Index(const httplib::Request& req, httplib::Response& res) {
        // The lock lives only inside this block, and every path through the block returns, so the
        // call to Authorised further down can take m_ again.
        if (req.has_param("token") && run_.workerSecret.empty()) {
            std::lock_guard<std::mutex> l(m_);
            // The token is good once: the browser that trades it first is the session's.
            if (!token_.empty() && req.get_param_value("token") == token_ && session_.cookie.empty()) {
                // The check, the new cookie and the clearing of the token happen under one lock,
                // so of two browsers arriving together only one gets the session.
                session_.cookie = RandomText(40);
                token_.clear();
                res.set_header("Set-Cookie", "vs_session=" + session_.cookie + "; HttpOnly; SameSite=Strict; Path=/");
                // The redirect takes the spent token out of the address bar; a reload then asks
                // for "/" with the cookie instead of being refused for a used token.
                res.set_redirect("/", 303);
                return;
            }
            Log(req, "refused: the token is wrong or was used");
            res.status = 403;
            res.set_content("Token inválido ou já usado.\n", "text/plain; charset=utf-8");
            return;
        }
        if (!Authorised(req, res)) return;
        Static("index.html", res);
    }

    // `name` is joined to the folder unchecked. The callers pass a fixed name or one of the two
    // matched by the route's pattern; a new caller must not pass free text from a request.
    void Static(const std::string& name, httplib::Response& res) {
        fs::path p = fs::path(run_.web.staticFolder) / name;
        if (!fs::is_regular_file(p)) {
            res.status = 404;
            return;
        }
        res.set_content(ReadFile(p), MimeOf(name).c_str());
    }

    void Events(const httplib::Request& req, httplib::Response& res) {
        if (!Authorised(req, res)) return;
        // Only the start is compared, so "application/json; charset=utf-8" is accepted too.
        if (req.get_header_value("Content-Type").rfind("application/json", 0) != 0)
            return Bad(req, res, "not JSON");
        // The batch is checked as a whole before the worker sees it: one refusal turns the entire
        // request into a 400 with the reason.
        vs::ui::web::EventsCheck check = vs::ui::web::CheckEvents(req.body);
        if (!check.refusal.empty()) return Bad(req, res, check.refusal);
        res.set_content(session_.worker->Exchange(req.body), "application/json");
        if (kLockTimes) res.set_header("X-VS-Lock", LockTimes(run_));
    }

    // The department server's bench asks (VS_SERVER_LOCK_TIMES=1) what the worker spent so far,
    // in µs, to tell each step's waits from its work: waiting for the database's write lock and
    // holding it (and the write transactions ended), its CPU, its threads' wait for a CPU (the
    // scheduler's run queue), and its outside calls.
    static inline const bool kLockTimes = Env("VS_SERVER_LOCK_TIMES") == "1";
    static std::string LockTimes(const ServeRun& run) {
        const vs::data::WriteLockTimes t = vs::data::WriteLockTimesSoFar();
        timespec cpu{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        // Seconds and nanoseconds are brought to microseconds: 2 s and 500000 ns give 2000000 +
        // 500 = 2000500.
        const long long cpuUs = static_cast<long long>(cpu.tv_sec) * 1000000 + cpu.tv_nsec / 1000;
        long long runQueueNs = 0;
        std::error_code ec;
        // One entry per living thread; threads that have ended no longer count, so the sum can
        // fall between two replies. Where the folder cannot be opened, the loop has nothing to
        // walk and runq stays 0.
        for (const auto& task : fs::directory_iterator("/proc/self/task", ec)) {
            std::ifstream in(task.path() / "schedstat");
            long long ran = 0, waited = 0;
            // schedstat starts with the time on a CPU and the time waiting for one, both in
            // nanoseconds. A thread that ended in between fails the read and adds nothing.
            if (in >> ran >> waited) runQueueNs += waited;
        }
        return "wait=" + std::to_string(t.waitNs / 1000) + " hold=" + std::to_string(t.holdNs / 1000) +
               " held=" + std::to_string(t.held) + " cpu=" + std::to_string(cpuUs) +
               " runq=" + std::to_string(runQueueNs / 1000) +
               " net=" + std::to_string((run.outsideCallNs ? run.outsideCallNs() : 0) / 1000);
    }

    void Upload(const httplib::Request& req, httplib::Response& res) {
        if (!Authorised(req, res)) return;
        if (!req.is_multipart_form_data() || !req.has_file("file")) return Bad(req, res, "no file");
        json names = json::array();
        // Held until the reply is ready, so the session's uploads are stored one after another and
        // each file gets its own serial.
        std::lock_guard<std::mutex> l(session_.uploads);
        // A form may carry several files under the same field name "file"; the range covers them
        // all, and other fields are ignored.
        auto range = req.files.equal_range("file");
        // Every name is looked at before anything is stored: the upload is taken whole or not at all.
        for (auto it = range.first; it != range.second; ++it) {
            if (!IsValidUtf8(it->second.filename)) {
                Log(req, "refused: a file name that is not UTF-8");
                res.status = 400;
                res.set_content(json{{"error", "O nome do arquivo enviado não é um texto válido; renomeie o arquivo e "
                                               "envie de novo."}}.dump(),
                                "application/json");
                return;
            }
        }
        for (auto it = range.first; it != range.second; ++it) {
            const auto& f = it->second;
            // The serial moves on even when the write below fails, so a name is not given out
            // twice.
            std::string name = StoredName(++session_.serial, f.filename);
            fs::path p = session_.folder / "uploads" / name;
            std::ofstream out(p, std::ios::binary);
            out << f.content;
            // Closed before the test because buffered data may reach the disk only now: a full
            // disk can show up at the close and not at the write.
            out.close();
            if (!out) {
                Log(req, "cannot write " + p.string());
                std::error_code ec;
                fs::remove(p, ec);
                res.status = 507;
                res.set_content(json{{"error", "O arquivo não pôde ser gravado: disco cheio ou pasta sem permissão de "
                                               "escrita. Avise o administrador."}}.dump(),
                                "application/json");
                return;
            }
            fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
            // The browser is told the stored name, serial included, not the name the person's file
            // had.
            names.push_back(name);
        }
        res.set_content(json{{"files", names}}.dump(), "application/json");
    }

    void File(const httplib::Request& req, httplib::Response& res) {
        if (!Authorised(req, res)) return;
        std::string name = req.matches[1];
        fs::path p = session_.folder / "out" / name;
        if (!fs::is_regular_file(p)) {
            res.status = 404;
            return;
        }
        std::string mime = MimeOf(name);
        res.set_content(ReadFile(p), mime.c_str());
        // A document's own page runs nothing and reaches nothing of the session.
        if (mime.rfind("text/html", 0) == 0) res.set_header("Content-Security-Policy", "sandbox; default-src 'none'; style-src 'unsafe-inline'; img-src data:");
        // With the parameter the browser saves the file; without it, it may show the document in
        // place.
        if (req.has_param("download"))
            res.set_header("Content-Disposition", "attachment; filename=\"" + name + "\"");
    }

    const ServeRun& run_;
    std::mutex m_;
    std::string token_;
    Session session_;
    std::string hostPort_;
    int port_ = 0;
};

}  // namespace

// Later sources win: the built-in defaults, then the file, then the environment. A file that
// cannot be opened yields no lines and leaves the defaults standing.
WebSettings LoadWebSettings(const std::string& file) {
    WebSettings w;
    std::ifstream in(file);
    std::string section;
    for (std::string line; std::getline(in, line);) {
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        // Cut at the first '=', so a value may itself contain one. Keys outside [web] are skipped,
        // which lets the file hold other sections, and of a repeated key the last one counts.
        auto eq = line.find('=');
        if (section != "web" || eq == std::string::npos) continue;
        std::string k = Trim(line.substr(0, eq)), v = Trim(line.substr(eq + 1));
        if (k == "endereco") w.address = v;
        else if (k == "porta") w.port = std::atoi(v.c_str());
        else if (k == "limite_upload") w.uploadLimit = std::atoll(v.c_str());
        else if (k == "impressoras") w.printers = Split(v, ',');
        else if (k == "pastas") w.folders = Split(v, ';');
        else if (k == "arquivos") w.staticFolder = v;
    }
    if (!Env("VS_WEB_ADDRESS").empty()) w.address = Env("VS_WEB_ADDRESS");
    if (!Env("VS_WEB_PORT").empty()) w.port = std::atoi(Env("VS_WEB_PORT").c_str());
    if (!Env("VS_WEB_UPLOAD_LIMIT").empty()) w.uploadLimit = std::atoll(Env("VS_WEB_UPLOAD_LIMIT").c_str());
    if (!Env("VS_WEB_PRINTERS").empty()) w.printers = Split(Env("VS_WEB_PRINTERS"), ',');
    if (!Env("VS_WEB_FOLDERS").empty()) w.folders = Split(Env("VS_WEB_FOLDERS"), ';');
    if (!Env("VS_WEB_STATIC").empty()) w.staticFolder = Env("VS_WEB_STATIC");
    if (w.staticFolder.empty()) w.staticFolder = HostFolder() + "/web";
    // Zero, a negative number or text that is no number ends as 20 MiB (20 << 20 = 20971520).
    // Routes casts the limit to size_t, where a negative value would become a huge one.
    if (w.uploadLimit <= 0) w.uploadLimit = 20 << 20;
    return w;
}

std::string DocumentKey(const std::string& xml) {
    bool cte = xml.find("<cteProc") != std::string::npos;
    std::string mark = cte ? "Id=\"CTe" : "Id=\"NFe";
    size_t p = xml.find(mark);
    // An access key has 44 digits. The mark is 7 characters long, so with the mark at 100 the text
    // must be at least 151 characters for the cut below to be complete.
    if (p == std::string::npos || p + mark.size() + 44 > xml.size()) return "";
    std::string key = xml.substr(p + mark.size(), 44);
    // Anything but digits among the 44 characters makes the whole key "", not a shortened one.
    return key.find_first_not_of("0123456789") == std::string::npos ? key : "";
}

std::vector<std::string> WriteDemoDocuments(const std::string& folder,
                                            const std::function<void(const std::string&, const std::string&)>& publish) {
    fs::create_directories(folder);
    std::vector<std::string> out;
    for (const char* nome : {vs::erpdb::demo::kNFeRegular, vs::erpdb::demo::kNFeSimples, vs::erpdb::demo::kCTeFrete}) {
        const auto* doc = vs::erpdb::demo::Documento(nome);
        // A name without a demo document is passed over, so the list returned can be shorter than
        // the list of names.
        if (!doc) continue;
        std::string xml = doc->texto;
        // A document without a readable key is still written to the folder; it is just not
        // published.
        if (std::string key = DocumentKey(xml); !key.empty() && publish) publish(key, xml);
        out.push_back(folder + "/" + doc->nome);
        std::ofstream(out.back(), std::ios::binary) << xml;
    }
    return out;
}

int Serve(const ServeRun& run) {
    if (!run.hands && !run.makeWorker) {
        std::fprintf(stderr, "velmorra-host: the plug-in offers no automation: its screens cannot be served\n");
        return 3;
    }
    MakePrivateFolder(run.sessionFolder);
    vs::ui::web::TWebOptions options;
    options.Folder = run.sessionFolder;
    options.Printers = run.web.printers;
    options.Folders = run.web.folders;
    options.Language = run.language;
    // makeWorker wins when both are set. The pointer either one returns is owned here from now on.
    std::unique_ptr<vs::ui::web::IWebWorker> worker(run.makeWorker ? run.makeWorker(options) : run.hands->TelaWeb(options));
    worker->Install();

    Front front(run, worker.get());
    httplib::Server server;
    front.Routes(server);
    server.set_tcp_nodelay(true);  // a reply's header and body go out at once
    // After the bind, `port` holds the real port or a value not above 0 for failure, whichever way
    // it was bound; the message below still prints the configured one.
    int port = run.web.port;
    if (port == 0) {
        port = server.bind_to_any_port(run.web.address.c_str());
    } else if (!server.bind_to_port(run.web.address.c_str(), port)) {
        port = -1;
    }
    if (port <= 0) {
        std::fprintf(stderr, "velmorra-host: cannot listen on %s:%d\n", run.web.address.c_str(), run.web.port);
        return 1;
    }
    front.Bound(run.web.address, port);
    // listen_after_bind blocks until server.stop(), so it needs a thread of its own; this one is
    // kept for the screens.
    std::thread listener([&] { server.listen_after_bind(); });

    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    // A signal handler may do very little, so OnSignal just sets the flag. This thread looks at it
    // every 100 ms and does the real stopping from ordinary code.
    std::thread watcher([&] {
        while (!gStop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        worker->Stop();
        server.stop();
    });

    // With `listening` set the caller learns the port and no address is printed; otherwise the
    // printed token is the way into the session.
    if (run.listening) run.listening(port);
    else
        std::printf("velmorra-host: the screens are served at http://%s:%d/?token=%s\n", run.web.address.c_str(), port,
                    front.Token().c_str());
    // Output to a pipe or a file is buffered, so without the flush the address could stay unseen
    // while the list runs.
    std::fflush(stdout);
    // The list opens at least once. Each time it closes, a true answer from Idle opens it again,
    // unless a stop was asked for meanwhile.
    do {
        run.openList();
    } while (!gStop && worker->Idle());

    // Also set when the list ended without a signal, or the watcher would never leave its loop.
    // The watcher is joined first because it is what stops the server the listener is blocked in;
    // once both are done, no request can reach the worker and it may be freed.
    gStop = true;
    watcher.join();
    listener.join();
    worker.reset();
    // The session's uploads and offered files go with it.
    std::error_code ec;
    fs::remove_all(run.sessionFolder, ec);
    std::printf("velmorra-host: serving stopped\n");
    return 0;
}

}  // namespace vs::host
