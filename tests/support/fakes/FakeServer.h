// A scripted HTTP(S) peer on 127.0.0.1 for tests and the demo: it listens on a free port,
// records every request and answers from handlers the test installs. Each fake of an outside
// service (tax authority, manager service, boleto service ...) is built on one of these.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vs::fakes {

struct Request {
    std::string method;
    std::string path;    // without the query
    std::string query;   // raw, without '?'
    std::string body;
    std::multimap<std::string, std::string> headers;  // names as sent
    std::string clientCertSubject;                    // TLS with client certificates only

    // First header of that name, case-insensitive; "" when absent.
    std::string Header(const std::string& name) const;
    // A query parameter, decoded; "" when absent.
    std::string Param(const std::string& name) const;
};

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "text/xml; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> headers;
    int delayMs = 0;  // to provoke the caller's time-out
};

struct TlsOptions {
    std::string certFile;      // PEM server certificate
    std::string keyFile;       // PEM private key
    std::string clientCaFile;  // when set, a client certificate signed by it is required
};

class FakeServer {
public:
    using Handler = std::function<Reply(const Request&)>;

    FakeServer();
    explicit FakeServer(const TlsOptions& tls);
    ~FakeServer();  // stops
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    // `pathRegex` matches the whole path; the last handler installed for a match wins.
    // Unmatched requests get 404 and are recorded too.
    void On(const std::string& method, const std::string& pathRegex, Handler handler);

    void Start();  // binds 127.0.0.1 on a free port and serves in a thread
    void Stop();
    // How long a kept connection may lie idle before the server drops it (1 s unless told; set
    // before Start). A real peer keeps it for minutes; tests want their servers to stop at once.
    void KeepAliveTimeout(int Segundos);
    // How many connections it serves at once (set before Start): a kept-alive connection holds
    // one for as long as it stays, so a peer of many clients that keep theirs needs one each.
    // 0 leaves cpp-httplib's default (the machine's cores less one, at least 8).
    void Connections(int Quantas);

    int Port() const;
    std::string BaseUrl() const;  // "http://127.0.0.1:<port>" (or https)

    std::vector<Request> Requests() const;
    size_t RequestCount() const;
    void ClearRequests();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vs::fakes
