// The department server's connections. One thread accepts them and reads each request's head
// (and a small body) as it arrives, so that a connection that is slow, idle or never finishes
// holds no thread; a request whose head is there runs on a thread of the pool, through this
// httplib server's routes, pre-routing and error handlers, and reads the rest of its body
// against the request's deadline and the budget its route allowed (none unless a route did).
// A connection that ends with a body left unread is closed after its answer, the client's
// further bytes read and dropped for a moment so that it hears the answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <httplib.h>

namespace vs::host {

struct ConnectionLimits {
    int headSeconds = 10;                 // the request line and headers, from the request's first byte
    int requestSeconds = 60;              // the whole request, body included
    int keepAliveSeconds = 5;             // an open connection waiting for its next request
    int requestsPerConnection = 100;
    std::size_t headBytes = 32 << 10;     // the request line and headers at most
    std::size_t gatheredBody = 64 << 10;  // a declared body up to this size arrives before a thread takes it
    int maxConnections = 1000;            // past it the connection that waited longest goes
    int threads = 64;
};

class Connections : public httplib::Server {
public:
    explicit Connections(const ConnectionLimits& limits);
    ~Connections() override;

    // Serves HTTPS with the PEM certificate chain and key; false with the reason.
    bool UseTls(const std::string& certificate, const std::string& key, std::string& why);
    // Listens at address:port (0 picks a free port); the port, or -1 with errno set.
    int Bind(const std::string& address, int port);
    // Serves until Stop; the requests on their way are answered first.
    void Run();
    void Stop();

    // For the handlers, on the thread that serves the request:
    // the body may bring at most `bytes` as sent (a chunked body with its framing); past them
    // its reading fails.
    static void LimitBody(std::int64_t bytes);
    // The request's body went past its limit.
    static bool BodyOverLimit();
    // The connection ends after this answer.
    static void CloseAfterReply();
    // Runs once the request was answered or failed.
    static void AtEnd(std::function<void()> done);
    // How long the request waited for a thread of the pool once its head was there (µs; 0 when
    // served in memory).
    static std::int64_t WaitedForThreadUs();

    // The requests in `bytes`, as one connection from `remote` brings them, served in memory on
    // this thread; the answers' bytes (the fuzz harness).
    std::string Feed(const std::string& bytes, const std::string& remote = "127.0.0.1");

private:
    bool Process(httplib::Stream& stream, bool closeConnection, bool& connectionClosed);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vs::host
