/*
 * Runs a real HTTP or HTTPS server on a free local port, for the fakes to hang their handlers on.
 * Start hands every GET, POST, PUT, DELETE and PATCH to Impl::Serve, which copies the request into
 * the record, picks a route and sends the handler's reply. Handlers run on the server's threads,
 * several at once if clients call in parallel, so they must guard what they share with the test.
 * KeepAliveTimeout and Connections count only when set before Start, and the port is known only
 * after it.
 */
#include "tests/support/fakes/FakeServer.h"

#include "platform/net/Http.h"
#include "platform/rtl/SysUtils.h"

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <regex>
#include <stdexcept>
#include <thread>

#include <openssl/x509.h>

namespace vs::fakes {

// Header names compare without regard to case, as HTTP has it; a missing header reads the same as
// an empty one.
std::string Request::Header(const std::string& name) const {
    for (auto& [k, v] : headers)
        if (::SameText(k, name)) return v;
    return "";
}

std::string Request::Param(const std::string& name) const {
    httplib::Params params;
    httplib::detail::parse_query_text(query, params);
    auto it = params.find(name);
    return it == params.end() ? "" : it->second;
}

struct FakeServer::Impl {
    std::unique_ptr<httplib::Server> server;
    bool tls = false;
    std::thread thread;
    int port = 0;
    // Seconds an idle connection is kept.
    int keepAlive = 1;
    // 0 leaves the library's own thread pool in place.
    int connections = 0;
    // Guards requests and routes, which the server's threads and the test both use.
    mutable std::mutex mu;
    std::vector<Request> requests;
    struct Route {
        std::string method;
        std::regex path;
        Handler handler;
    };
    std::vector<Route> routes;

    void Serve(const httplib::Request& rq, httplib::Response& rs) {
        Request r;
        r.method = rq.method;
        r.path = rq.path;
        // The path comes without its query, so the query is cut from the raw target, still
        // percent-encoded; Request::Param decodes it.
        auto q = rq.target.find('?');
        if (q != std::string::npos) r.query = rq.target.substr(q + 1);
        r.body = rq.body;
        for (auto& [k, v] : rq.headers) r.headers.emplace(k, v);
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
        if (rq.ssl) {
            if (X509* cert = SSL_get_peer_certificate(rq.ssl)) {
                char buf[512];
                X509_NAME_oneline(X509_get_subject_name(cert), buf, sizeof buf);
                r.clientCertSubject = buf;
                // SSL_get_peer_certificate hands over a reference of its own, which has to be
                // released here.
                X509_free(cert);
            }
        }
#endif
        // The handler is copied out and called after the lock is gone. A slow one then does not
        // hold up other requests, and one that calls Requests or On does not deadlock.
        Handler h;
        {
            std::lock_guard<std::mutex> lock(mu);
            // Recorded before the route is looked up, so a test also sees calls that end in a 404.
            requests.push_back(r);
            // The latest route wins, so a test can override a fake's route by adding its own. The
            // expression must match the whole path, not a part of it.
            for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
                if ((it->method == r.method || it->method == "*") && std::regex_match(r.path, it->path)) {
                    h = it->handler;
                    break;
                }
            }
        }
        if (!h) {
            rs.status = 404;
            rs.set_content("no route for " + r.method + " " + r.path, "text/plain");
            return;
        }
        Reply reply = h(r);
        // Only this connection's thread sleeps; others are answered meanwhile.
        if (reply.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
        rs.status = reply.status;
        for (auto& [k, v] : reply.headers) rs.set_header(k, v);
        rs.set_content(reply.body, reply.contentType);
    }
};

FakeServer::FakeServer() : impl_(std::make_unique<Impl>()) {
    impl_->server = std::make_unique<httplib::Server>();
}

FakeServer::FakeServer(const TlsOptions& tls) : impl_(std::make_unique<Impl>()) {
    impl_->server = std::make_unique<httplib::SSLServer>(
        tls.certFile.c_str(), tls.keyFile.c_str(),
        tls.clientCaFile.empty() ? nullptr : tls.clientCaFile.c_str());
    if (!impl_->server->is_valid()) throw std::runtime_error("fake server: bad TLS certificate or key");
    // A server that asks for the client's certificate names its sessions, as a real one does:
    // without it OpenSSL refuses a client that resumes a session on a new connection (after this
    // one dropped the idle kept connection), instead of going on with a full handshake.
    static const unsigned char kSessoes[] = "vs-fake-server";
    SSL_CTX_set_session_id_context(static_cast<httplib::SSLServer&>(*impl_->server).ssl_context(), kSessoes,
                                   sizeof kSessoes - 1);
    impl_->tls = true;
}

FakeServer::~FakeServer() { Stop(); }

void FakeServer::On(const std::string& method, const std::string& pathRegex, Handler handler) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->routes.push_back({method, std::regex(pathRegex), std::move(handler)});
}

void FakeServer::Start() {
    // A second Start while running does nothing, and the port stays.
    if (impl_->thread.joinable()) return;
    auto serve = [this](const httplib::Request& rq, httplib::Response& rs) { impl_->Serve(rq, rs); };
    impl_->server->Get(".*", serve);
    impl_->server->Post(".*", serve);
    impl_->server->Put(".*", serve);
    impl_->server->Delete(".*", serve);
    impl_->server->Patch(".*", serve);
    // A client that keeps its connection alive gets it for a whole road of requests; an idle one
    // is dropped soon, since stopping waits for the connections' threads.
    impl_->server->set_keep_alive_max_count(1000);
    impl_->server->set_keep_alive_timeout(impl_->keepAlive);
    if (impl_->connections > 0)
        impl_->server->new_task_queue = [n = impl_->connections] { return new httplib::ThreadPool(static_cast<size_t>(n)); };
    // Replies go out at once: with Nagle a kept-alive connection waits on the client's delayed
    // acknowledgement between a reply's writes.
    impl_->server->set_tcp_nodelay(true);
    // Binding happens here and not in the thread, so the port is set and a failure throws to the
    // caller. The loop at the end waits until the server runs, since a stop before that could be
    // missed.
    impl_->port = impl_->server->bind_to_any_port("127.0.0.1");
    if (impl_->port <= 0) throw std::runtime_error("fake server: no free port on 127.0.0.1");
    impl_->thread = std::thread([this] { impl_->server->listen_after_bind(); });
    while (!impl_->server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void FakeServer::Stop() {
    // Makes Stop harmless on a server never started or already stopped, as when the destructor
    // follows an explicit Stop.
    if (!impl_->thread.joinable()) return;
    vs::net::CloseIdleConnections();  // this process's clients: their threads end now, not at the time-out
    impl_->server->stop();
    impl_->thread.join();
}

void FakeServer::KeepAliveTimeout(int Segundos) { impl_->keepAlive = Segundos; }

void FakeServer::Connections(int Quantas) { impl_->connections = Quantas; }

int FakeServer::Port() const { return impl_->port; }

std::string FakeServer::BaseUrl() const {
    return std::string(impl_->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(impl_->port);
}

// Gives a copy, which stays valid while further requests come in.
std::vector<Request> FakeServer::Requests() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    return impl_->requests;
}

size_t FakeServer::RequestCount() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    return impl_->requests.size();
}

// Forgets the record only; routes stay, so a test can count afresh between two steps.
void FakeServer::ClearRequests() {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->requests.clear();
}

}  // namespace vs::fakes
