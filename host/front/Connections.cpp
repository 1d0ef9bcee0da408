/*
 * Accepts TCP or TLS connections and serves HTTP requests on them, with one epoll thread (the
 * collector) waiting and a pool of httplib threads answering. The collector gathers a request's
 * head and small body, then Dispatch takes the connection out of its map and gives it to a pool
 * thread, where Serve runs httplib over a ConnStream. The served connection returns through a
 * locked queue and an eventfd, to wait for its next request or to linger and close. Bind comes
 * before Run, which blocks until Stop; Feed drives the same parsing and serving over bytes in
 * memory.
 */
#include "host/front/Connections.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vs::host {

namespace {

using Clock = std::chrono::steady_clock;

// How long a closing connection's further bytes are read and dropped, and how many at most.
constexpr auto kLinger = std::chrono::seconds(2);
// 64 << 20 is 67,108,864 bytes. The count is of raw socket bytes, so under TLS it is ciphertext.
constexpr std::size_t kLingerBytes = 64u << 20;
// An answer that does not go out in this long ends its connection.
constexpr int kWriteMs = 30000;

// Compares without regard to ASCII case, as header names need. The casts to unsigned char matter
// because tolower is undefined for negative values, which bytes above 127 would be where char is
// signed.
bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

std::string_view TrimView(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// What the connection layer needs of a request's head, read from the bytes that came.
struct Head {
    bool complete = false;
    bool bad = false;        // a framing no request of the screens has: answered 400
    std::size_t end = 0;     // the head's bytes, its blank line included
    // `length` means something only when this is set: a request without the header and one with
    // "Content-Length: 0" both leave `length` at 0.
    bool hasLength = false;
    std::uint64_t length = 0;
    bool chunked = false;
    std::size_t expect = std::string::npos;  // where "Expect: 100-continue" starts
};

// Rescans from the start of the buffer on each call, so `buf` must begin at a request line. Until
// the blank line has come it returns a Head with `complete` false and nothing else filled in.
Head ScanHead(std::string_view buf) {
    Head h;
    size_t end = buf.find("\r\n\r\n");
    if (end == std::string_view::npos) return h;
    h.complete = true;
    h.end = end + 4;
    size_t line = buf.find("\r\n");  // past the request line
    // `end` is where the blank line's first CRLF starts, which is also the CRLF closing the last
    // header. When `line` reaches it the headers are done, and a request line with no headers
    // skips the loop altogether.
    while (line < end) {
        size_t start = line + 2;
        size_t next = buf.find("\r\n", start);
        std::string_view l = buf.substr(start, next - start);
        line = next;
        size_t colon = l.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view name = l.substr(0, colon), value = TrimView(l.substr(colon + 1));
        if (SameWord(name, "Content-Length")) {
            std::uint64_t n = 0;
            // At most 18 digits: the largest value, 999,999,999,999,999,999, fits in 64 bits with
            // room to spare, so neither the sum below nor a later `end + length` can overflow.
            // Signs, inner spaces and lists such as "5, 5" fail the digit check.
            if (value.empty() || value.size() > 18 || value.find_first_not_of("0123456789") != std::string_view::npos) {
                h.bad = true;
                continue;
            }
            for (char c : value) n = n * 10 + static_cast<std::uint64_t>(c - '0');
            // two lengths that differ leave the body's end to a guess
            if (h.hasLength && n != h.length) h.bad = true;
            h.hasLength = true;
            h.length = n;
        } else if (SameWord(name, "Transfer-Encoding")) {
            h.chunked = true;
            if (!SameWord(value, "chunked")) h.bad = true;
        } else if (SameWord(name, "Expect") && SameWord(value, "100-continue")) {
            h.expect = start;
        }
    }
    // With both headers there are two answers to where the body ends, and a wrong pick would read
    // body bytes as the next request.
    if (h.chunked && h.hasLength) h.bad = true;
    return h;
}

// One connection: its socket (or, in memory, its bytes) and what came of its current request.
struct Conn {
    // Owned by this object and closed in its destructor. It stays -1 for a connection in memory,
    // so nothing is closed then.
    int fd = -1;
    SSL* ssl = nullptr;
    const std::string* input = nullptr;  // in memory: the bytes the client sends
    std::size_t inputPos = 0;
    std::string* output = nullptr;       // in memory: what is answered
    std::string remoteIp, localIp;
    int remotePort = 0, localPort = 0;

    // Handshake is entered only with TLS. Lingering follows the last answer: what still arrives is
    // dropped and no request is read any more.
    enum State { Handshake, Reading, Lingering } state = Reading;
    std::string buf;            // bytes read and not yet handed to the request's handling
    // Advanced by ConnStream::read. Serve cuts the consumed part off and resets this to 0 before
    // the collector sees the connection again, because ScanHead reads from the buffer's first
    // byte.
    std::size_t pos = 0;        // of them, handed over
    bool idle = false;          // kept alive, no byte of its next request yet
    bool sentContinue = false;
    // The request's total time is counted from here, and Evict uses it to find the oldest
    // connection. It is also reset when the connection returns from the pool and when it starts to
    // linger.
    Clock::time_point since;    // accepted, or its current request's first byte
    Clock::time_point deadline;
    int requests = 0;
    std::size_t lingered = 0;
    // The mask now registered with epoll, 0 when the socket is not registered. Watch relies on it
    // to choose between adding and modifying.
    uint32_t events = 0;        // what the collector waits for

    // The TLS object goes first, while its socket is still open; SSL_set_fd leaves closing the
    // socket to this class.
    ~Conn() {
        if (ssl) SSL_free(ssl);
        if (fd >= 0) ::close(fd);
    }
};

// >0 bytes read onto `out`, 0 the peer closed, -1 failed, -2 nothing now (`want` says for what).
ssize_t ReadNow(Conn& c, std::string& out, std::size_t max, short& want) {
    want = POLLIN;
    // In memory the end of the input counts as the peer closing, so -2 is never returned here and
    // no caller goes on to poll a socket that does not exist.
    if (c.input) {
        std::size_t n = std::min(max, c.input->size() - c.inputPos);
        if (n == 0) return 0;
        out.append(*c.input, c.inputPos, n);
        c.inputPos += n;
        return static_cast<ssize_t>(n);
    }
    char tmp[16384];
    std::size_t room = std::min(max, sizeof tmp);
    // Asking recv for zero bytes would return 0 and look like a closed peer.
    if (room == 0) return -2;
    if (c.ssl) {
        // SSL_get_error also looks at the thread's error queue. One thread handles many
        // connections, so an error left by another would make this one look failed.
        ERR_clear_error();
        int n = SSL_read(c.ssl, tmp, static_cast<int>(room));
        if (n > 0) {
            out.append(tmp, static_cast<size_t>(n));
            return n;
        }
        int e = SSL_get_error(c.ssl, n);
        if (e == SSL_ERROR_WANT_READ) return -2;
        // TLS may have to send before it can read on, so the caller must wait for the socket to be
        // writable even though it is reading.
        if (e == SSL_ERROR_WANT_WRITE) {
            want = POLLOUT;
            return -2;
        }
        if (e == SSL_ERROR_ZERO_RETURN) return 0;
        return -1;
    }
    ssize_t n = ::recv(c.fd, tmp, room, MSG_DONTWAIT);
    if (n > 0) {
        out.append(tmp, static_cast<size_t>(n));
        return n;
    }
    if (n == 0) return 0;
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return -2;
    return -1;
}

// Waits for the socket until `deadline`; false when it passed.
bool WaitFor(const Conn& c, short what, Clock::time_point deadline) {
    for (;;) {
        // Rounded down to whole milliseconds, so less than one millisecond left counts as passed.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{c.fd, what, 0};
        // Waits in slices of at most a second and then looks at the clock again; the cap also
        // keeps a far deadline within poll's int.
        int r = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
        // An error or hang-up on the socket also ends up here as true. The caller's next read or
        // write then reports what happened.
        if (r > 0) return true;
        if (r < 0 && errno != EINTR) return false;
    }
}

// Sends all `n` bytes or returns false, in which case part of them may already have gone out and
// the connection cannot carry another answer.
bool SendAll(Conn& c, const char* p, std::size_t n) {
    if (c.output) {
        c.output->append(p, n);
        return true;
    }
    // One deadline for the whole call: partial progress does not extend it, but the next call
    // starts afresh. It is looked at only when the socket would block.
    auto deadline = Clock::now() + std::chrono::milliseconds(kWriteMs);
    while (n > 0) {
        if (c.ssl) {
            ERR_clear_error();
            // SSL_write takes an int, so a larger buffer goes out in pieces of at most 1 GiB.
            int w = SSL_write(c.ssl, p, static_cast<int>(std::min<std::size_t>(n, 1 << 30)));
            if (w > 0) {
                p += w;
                n -= static_cast<std::size_t>(w);
                continue;
            }
            int e = SSL_get_error(c.ssl, w);
            // A write may have to wait for incoming TLS data, so the direction polled follows the
            // error. An error other than these two ends the send at once.
            if (e == SSL_ERROR_WANT_WRITE ? !WaitFor(c, POLLOUT, deadline)
                : e == SSL_ERROR_WANT_READ ? !WaitFor(c, POLLIN, deadline)
                                           : true)
                return false;
            continue;
        }
        ssize_t w = ::send(c.fd, p, n, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (w > 0) {
            p += w;
            n -= static_cast<std::size_t>(w);
        } else if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            if (!WaitFor(c, POLLOUT, deadline)) return false;
        } else {
            return false;
        }
    }
    return true;
}

// An answer the connection layer gives by itself, before any route saw the request.
void Answer(Conn& c, int status, const char* reason, const char* message) {
    std::string body = std::string("{\"error\":\"") + message + "\"}";
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reason +
                       "\r\nContent-Type: application/json; charset=utf-8\r\nX-Content-Type-Options: nosniff\r\n"
                       "Cache-Control: no-store\r\nConnection: close\r\nContent-Length: " +
                       std::to_string(body.size()) + "\r\n\r\n";
    std::string all = head + body;
    if (c.output) {
        c.output->append(all);
        return;
    }
    // a client that does not read gets nothing: the collector never waits for a write
    if (c.ssl) {
        ERR_clear_error();
        (void)SSL_write(c.ssl, all.data(), static_cast<int>(all.size()));
    } else {
        (void)::send(c.fd, all.data(), all.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
}

// The request being served on this thread.
struct Request {
    Conn* conn = nullptr;
    Head head;
    std::size_t delivered = 0;       // bytes handed to httplib, head included
    // Stays 0 until the route calls LimitBody, so until then nothing past the head can be read.
    std::int64_t budget = 0;         // body bytes its route allowed
    // `overLimit` is set together with `failed`, and lets the route tell a body that was too big
    // from a broken connection. Each of the three keeps Serve from reusing the connection.
    bool overLimit = false, failed = false, closeAfter = false;
    Clock::time_point deadline;
    std::int64_t waitedUs = 0;  // from the collector's hand-over to a thread of the pool taking it
    std::vector<std::function<void()>> atEnd;
};

// Set only while Serve is inside Process, which is how LimitBody, AtEnd and the others find their
// request without being passed it. On other threads, and outside that time, it is null.
thread_local Request* tCurrent = nullptr;

// The connection as httplib reads and writes it: the bytes the collector gathered first, then the
// socket, never past the request's deadline nor its body's budget.
class ConnStream final : public httplib::Stream {
public:
    explicit ConnStream(Request& r) : r_(r), c_(*r.conn) {}

    bool is_readable() const override {
        if (r_.failed) return false;
        if (c_.pos < c_.buf.size() || c_.input) return true;
        // Bytes OpenSSL has already decrypted no longer show on the socket, so polling alone could
        // wait for data that is in hand.
        if (c_.ssl && SSL_pending(c_.ssl) > 0) return true;
        return WaitFor(c_, POLLIN, std::min(r_.deadline, Clock::now() + std::chrono::seconds(5)));
    }
    bool is_writable() const override { return !r_.failed; }

    ssize_t read(char* ptr, size_t size) override {
        if (r_.failed || size == 0) return r_.failed ? -1 : 0;
        // Counts from the request's first byte. With a head of 200 bytes and a budget of 1000,
        // 1200 bytes may be delivered and the next read fails. For a chunked body the chunk sizes
        // and line ends count too.
        const std::size_t allowed = r_.head.end + static_cast<std::size_t>(std::max<std::int64_t>(r_.budget, 0));
        if (r_.delivered >= allowed) {
            r_.overLimit = r_.failed = true;
            return -1;
        }
        // The socket is read only once the gathered bytes are used up. One read may take in bytes
        // past this request's end; they stay in the buffer for the next request.
        if (c_.pos == c_.buf.size()) {
            c_.buf.clear();
            c_.pos = 0;
            for (;;) {
                short want = POLLIN;
                ssize_t n = ReadNow(c_, c_.buf, 16384, want);
                if (n > 0) break;
                // A peer that closes is reported as end of data, not as a failure. If the declared
                // body was cut short, Serve notices by comparing the bytes delivered with the
                // length.
                if (n == 0) return 0;
                if (n == -1 || !WaitFor(c_, want, r_.deadline)) {
                    r_.failed = true;
                    return -1;
                }
            }
        }
        std::size_t k = std::min({size, c_.buf.size() - c_.pos, allowed - r_.delivered});
        std::memcpy(ptr, c_.buf.data() + c_.pos, k);
        c_.pos += k;
        r_.delivered += k;
        return static_cast<ssize_t>(k);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!SendAll(c_, ptr, size)) {
            r_.failed = true;
            return -1;
        }
        return static_cast<ssize_t>(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = c_.remoteIp;
        port = c_.remotePort;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = c_.localIp;
        port = c_.localPort;
    }
    socket_t socket() const override { return c_.fd; }

private:
    Request& r_;
    Conn& c_;
};

// Returns an empty string for other address families and leaves `port` untouched.
std::string AddressOf(const sockaddr_storage& a, int& port) {
    char host[INET6_ADDRSTRLEN] = "";
    if (a.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(a);
        inet_ntop(AF_INET, &v4.sin_addr, host, sizeof host);
        port = ntohs(v4.sin_port);
    } else if (a.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(a);
        inet_ntop(AF_INET6, &v6.sin6_addr, host, sizeof host);
        port = ntohs(v6.sin6_port);
        // an IPv4 client of a dual-stack socket is told as IPv4
        std::string s = host;
        if (s.rfind("::ffff:", 0) == 0 && s.find('.') != std::string::npos) return s.substr(7);
    }
    return host;
}

}  // namespace

struct Connections::Impl {
    Connections& owner;
    ConnectionLimits limits;
    SSL_CTX* tls = nullptr;
    // `spareFd` holds a descriptor in reserve, so that Accept can still take and drop a connection
    // when the process has run out of them.
    int listenFd = -1, epollFd = -1, wakeFd = -1, spareFd = -1;
    // Keyed by socket and used without a lock, since only the collector's thread touches it. A
    // connection is either here, with a pool thread, or in `back`, so two threads never work on it
    // at once.
    std::unordered_map<int, std::unique_ptr<Conn>> conns;  // those the collector holds
    std::unique_ptr<httplib::ThreadPool> pool;
    std::atomic<bool> stopping{false};
    // Guards `back` alone.
    std::mutex m;
    std::deque<std::pair<Conn*, bool>> back;  // served: kept alive (true) or to be closed
    // Raised in Dispatch and lowered in TakeBack, both on the collector's thread, so it needs no
    // atomic.
    int out = 0;                              // being served on the pool

    Impl(Connections& o, const ConnectionLimits& l) : owner(o), limits(l) {}
    ~Impl() {
        conns.clear();
        for (int fd : {listenFd, epollFd, wakeFd, spareFd})
            if (fd >= 0) ::close(fd);
        if (tls) SSL_CTX_free(tls);
    }

    // ---- the collector (one thread)

    void Watch(Conn& c, uint32_t events) {
        if (c.events == events) return;
        epoll_event e{};
        e.events = events;
        e.data.fd = c.fd;
        epoll_ctl(epollFd, c.events ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, c.fd, &e);
        c.events = events;
    }

    // Destroys the Conn, and with it the socket. A reference to it is dangling afterwards, so
    // callers keep the descriptor in a variable and return at once.
    void Close(int fd) {
        auto it = conns.find(fd);
        if (it == conns.end()) return;
        epoll_ctl(epollFd, EPOLL_CTL_DEL, fd, nullptr);
        conns.erase(it);
    }

    // Makes room for a new connection: the one kept alive longest without a request, else the
    // one closing, else the one whose request has taken longest to come.
    bool Evict() {
        Conn* pick = nullptr;
        auto rank = [](const Conn& c) { return c.state == Conn::Reading && c.idle ? 0 : c.state == Conn::Lingering ? 1 : 2; };
        for (auto& [fd, c] : conns) {
            if (!pick || rank(*c) < rank(*pick) || (rank(*c) == rank(*pick) && c->since < pick->since)) pick = c.get();
        }
        // False when the collector holds nothing, because connections being served on the pool
        // cannot be evicted.
        if (!pick) return false;
        Close(pick->fd);
        return true;
    }

    void Accept() {
        for (;;) {
            sockaddr_storage a{};
            socklen_t len = sizeof a;
            int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&a), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EINTR || errno == ECONNABORTED) continue;
                if ((errno == EMFILE || errno == ENFILE) && spareFd >= 0) {
                    // out of descriptors: the oldest waiting one goes, or this one is refused
                    if (!Evict()) {
                        ::close(spareFd);
                        int drop = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
                        if (drop >= 0) ::close(drop);
                        spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
                    }
                    continue;
                }
                return;
            }
            // Connections out on the pool are no longer in `conns` but still count towards the
            // limit.
            if (static_cast<int>(conns.size()) + out >= limits.maxConnections && !Evict()) {
                ::close(fd);
                continue;
            }
            int one = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            auto c = std::make_unique<Conn>();
            c->fd = fd;
            c->remoteIp = AddressOf(a, c->remotePort);
            sockaddr_storage l{};
            len = sizeof l;
            if (getsockname(fd, reinterpret_cast<sockaddr*>(&l), &len) == 0) c->localIp = AddressOf(l, c->localPort);
            c->since = Clock::now();
            c->deadline = c->since + std::chrono::seconds(limits.headSeconds);
            if (tls) {
                c->ssl = SSL_new(tls);
                if (!c->ssl) continue;  // closed with c
                SSL_set_fd(c->ssl, fd);
                SSL_set_accept_state(c->ssl);
                // Partial writes let SSL_write return after part of the data, so SendAll can
                // advance its pointer; the second mode allows a retry from another buffer address.
                SSL_set_mode(c->ssl, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
                c->state = Conn::Handshake;
            }
            Conn& ref = *c;
            conns[fd] = std::move(c);
            Watch(ref, EPOLLIN);
            // May close the connection or hand it to the pool, so `ref` must not be used after
            // this.
            Progress(ref);
        }
    }

    // What the collector does with a connection's bytes: wait for more, answer it by itself, or
    // hand the request to the pool.
    enum class Next { Wait, Dispatch, TooLarge, Malformed };

    // Only decides: apart from asking for the body and moving the deadline, it leaves acting on
    // the result to Progress or Feed.
    Next Examine(Conn& c, Head& h) {
        h = ScanHead(c.buf);
        if (!h.complete) return c.buf.size() >= limits.headBytes ? Next::TooLarge : Next::Wait;
        if (h.bad) return Next::Malformed;
        // A small body is awaited here so that a slow client does not hold a pool thread: with a
        // head of 300 bytes and a length of 500, the request goes out once 800 bytes are there.
        // Chunked bodies and those above `gatheredBody` go out with the head alone, and the pool
        // thread reads the rest.
        if (!h.chunked && h.hasLength && h.length > 0 && h.length <= limits.gatheredBody &&
            c.buf.size() < h.end + h.length) {
            if (h.expect != std::string::npos && !c.sentContinue) {
                // the collector asks for the body itself, so the request's handling never does
                c.buf[h.expect] = 'X';
                c.sentContinue = true;
                const char* go = "HTTP/1.1 100 Continue\r\n\r\n";
                if (c.output) c.output->append(go);
                else if (c.ssl) (void)SSL_write(c.ssl, go, static_cast<int>(std::strlen(go)));
                else (void)::send(c.fd, go, std::strlen(go), MSG_NOSIGNAL | MSG_DONTWAIT);
            }
            // The head is complete, so the short limit for heads gives way to the one for the
            // whole request, still counted from its first byte.
            c.deadline = c.since + std::chrono::seconds(limits.requestSeconds);
            return Next::Wait;
        }
        return Next::Dispatch;
    }

    // Closing a socket with unread input makes TCP send a reset, which can destroy an answer the
    // client has not read yet. So only the sending side is shut here, and Progress drops what
    // still comes until the peer closes or a limit is reached.
    void Linger(Conn& c) {
        if (c.ssl) {
            ERR_clear_error();
            (void)SSL_shutdown(c.ssl);
        }
        ::shutdown(c.fd, SHUT_WR);
        c.state = Conn::Lingering;
        c.buf.clear();
        c.pos = 0;
        c.lingered = 0;
        c.since = Clock::now();
        c.deadline = c.since + kLinger;
        Watch(c, EPOLLIN);
    }

    // Moves a connection as far as its available bytes allow. It may close it or give it away, so
    // callers must not touch `c` afterwards.
    void Progress(Conn& c) {
        const int fd = c.fd;
        if (c.state == Conn::Handshake) {
            ERR_clear_error();
            int r = SSL_accept(c.ssl);
            if (r != 1) {
                int e = SSL_get_error(c.ssl, r);
                if (e == SSL_ERROR_WANT_READ) return Watch(c, EPOLLIN);
                if (e == SSL_ERROR_WANT_WRITE) return Watch(c, EPOLLOUT);
                return Close(fd);
            }
            c.state = Conn::Reading;
            Watch(c, EPOLLIN);
        }
        if (c.state == Conn::Lingering) {
            char drop[16384];
            for (;;) {
                // Reads the socket directly even under TLS, since the bytes are dropped and need
                // no decrypting.
                ssize_t n = ::recv(fd, drop, sizeof drop, MSG_DONTWAIT);
                if (n > 0) {
                    c.lingered += static_cast<size_t>(n);
                    if (c.lingered > kLingerBytes) return Close(fd);
                    continue;
                }
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
                return Close(fd);
            }
        }
        const std::size_t cap = limits.headBytes + limits.gatheredBody;
        // Reads until nothing more is available. Under TLS this is needed: bytes already inside
        // OpenSSL would not make epoll report the socket again.
        for (;;) {
            Head h;
            Next next = Examine(c, h);
            if (next == Next::Dispatch) return Dispatch(fd, h);
            if (next == Next::TooLarge) {
                Answer(c, 431, "Request Header Fields Too Large", "O cabeçalho da requisição é grande demais.");
                return Linger(c);
            }
            if (next == Next::Malformed) {
                Answer(c, 400, "Bad Request", "Requisição malformada.");
                return Linger(c);
            }
            // A full buffer whose head is still incomplete has been answered as too large above,
            // so `h` is complete here. This is reached when the head itself exceeds `headBytes`,
            // leaving too little room for the body, which the pool thread then reads from the
            // socket.
            if (c.buf.size() >= cap) return Dispatch(fd, h);
            short want = POLLIN;
            ssize_t n = ReadNow(c, c.buf, cap - c.buf.size(), want);
            if (n == -2) return Watch(c, want == POLLOUT ? EPOLLOUT : EPOLLIN);
            if (n <= 0) return Close(fd);
            // The first byte after a keep-alive pause starts the new request's clock; the pause
            // itself does not count against it.
            if (c.idle) {
                c.idle = false;
                c.since = Clock::now();
                c.deadline = c.since + std::chrono::seconds(limits.headSeconds);
            }
        }
    }

    void Expire() {
        auto now = Clock::now();
        // Collected first, because Close erases from the map and would break the loop over it.
        std::vector<int> late;
        for (auto& [fd, c] : conns)
            if (c->deadline <= now) late.push_back(fd);
        for (int fd : late) {
            Conn& c = *conns[fd];
            // Only a request that has partly arrived gets an answer. Idle, silent, lingering and
            // handshaking connections are closed without one.
            if (c.state == Conn::Reading && !c.idle && !c.buf.empty()) {
                Answer(c, 408, "Request Timeout", "A requisição demorou demais para chegar.");
                Linger(c);
                // Replaces the longer time Linger has just set: this client has already used up
                // its time.
                c.deadline = now + std::chrono::milliseconds(200);
            } else {
                Close(fd);
            }
        }
    }

    // `fd` must be in `conns`. The socket leaves epoll too, or bytes read by the pool thread would
    // also wake the collector.
    void Dispatch(int fd, const Head& h) {
        auto it = conns.find(fd);
        // Ownership travels as a raw pointer, because the pool's std::function must be copyable
        // and a unique_ptr is not. TakeBack puts it under a unique_ptr again.
        Conn* c = it->second.release();
        conns.erase(it);
        epoll_ctl(epollFd, EPOLL_CTL_DEL, fd, nullptr);
        c->events = 0;
        ++out;
        pool->enqueue([this, c, h, dispatched = Clock::now()] {
            bool keep = Serve(*c, h, dispatched);
            {
                std::lock_guard<std::mutex> l(m);
                back.emplace_back(c, keep);
            }
            // Written after the connection is queued, so a collector woken by it finds the entry.
            // Several writes may merge into one wake-up, which is fine since TakeBack empties the
            // whole queue.
            std::uint64_t one = 1;
            (void)!::write(wakeFd, &one, sizeof one);
        });
    }

    // Connections the pool served, back to wait for their next request or to close.
    void TakeBack() {
        std::deque<std::pair<Conn*, bool>> mine;
        {
            std::lock_guard<std::mutex> l(m);
            // Swapped out so that the lock is not held while connections are closed or their next
            // requests examined.
            mine.swap(back);
        }
        for (auto [raw, keep] : mine) {
            --out;
            std::unique_ptr<Conn> c(raw);
            int fd = c->fd;
            Conn& ref = *c;
            conns[fd] = std::move(c);
            if (stopping) {
                Close(fd);
                continue;
            }
            if (!keep) {
                Linger(ref);
                continue;
            }
            ref.state = Conn::Reading;
            ref.sentContinue = false;
            ref.idle = ref.buf.empty();
            ref.since = Clock::now();
            ref.deadline = ref.since + std::chrono::seconds(ref.idle ? limits.keepAliveSeconds : limits.headSeconds);
            Watch(ref, EPOLLIN);
            // The next request may already be in the buffer or inside OpenSSL, where epoll would
            // not report it.
            Progress(ref);
        }
    }

    void Loop() {
        epoll_event events[256];
        auto lastExpire = Clock::now();
        bool listening = true;
        for (;;) {
            // On stopping, new clients are shut out and waiting connections closed at once, while
            // requests on the pool are allowed to finish: the loop ends when `out` is 0.
            if (stopping && listening) {
                epoll_ctl(epollFd, EPOLL_CTL_DEL, listenFd, nullptr);
                ::close(listenFd);
                listenFd = -1;
                listening = false;
                std::vector<int> all;
                for (auto& [fd, c] : conns) all.push_back(fd);
                for (int fd : all) Close(fd);
            }
            if (stopping && out == 0) return;
            int n = epoll_wait(epollFd, events, 256, 200);
            for (int i = 0; i < n; ++i) {
                int fd = events[i].data.fd;
                if (fd == listenFd) {
                    if (!stopping) Accept();
                } else if (fd == wakeFd) {
                    std::uint64_t v;
                    (void)!::read(wakeFd, &v, sizeof v);
                    TakeBack();
                } else if (auto it = conns.find(fd); it != conns.end()) {
                    Progress(*it->second);
                }
            }
            auto now = Clock::now();
            if (now - lastExpire >= std::chrono::milliseconds(100)) {
                lastExpire = now;
                Expire();
            }
        }
    }

    // ---- a request on a thread of the pool (or the caller's, in memory)

    // Serves one request; whether the connection may carry the next.
    bool Serve(Conn& c, const Head& h, Clock::time_point dispatched = {}) {
        Request r;
        r.conn = &c;
        r.head = h;
        // Feed passes no time, and the wait then stays 0.
        if (dispatched != Clock::time_point{})
            r.waitedUs = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - dispatched).count();
        r.deadline = c.since + std::chrono::seconds(limits.requestSeconds);
        ConnStream stream(r);
        // With a limit of 100, the request that finds 99 already served is the last, and httplib
        // is told so before it writes its answer.
        bool last = c.requests + 1 >= limits.requestsPerConnection || stopping;
        bool closed = false;
        tCurrent = &r;
        bool ok = false;
        try {
            ok = owner.Process(stream, last, closed);
        } catch (...) {
            ok = false;
        }
        tCurrent = nullptr;
        // Runs after `tCurrent` is cleared, so a callback that calls AtEnd has its function run at
        // once instead of growing this list during the loop.
        for (auto& f : r.atEnd) f();
        ++c.requests;
        // what was left of the buffer is the next request's
        c.buf.erase(0, c.pos);
        c.pos = 0;
        // If the handler left part of the declared body unread, those bytes would be taken for the
        // next request, so the connection is not reused.
        bool whole = !h.hasLength || r.delivered >= h.end + h.length;
        return ok && !closed && !last && !r.closeAfter && !r.failed && whole && !r.overLimit;
    }
};

Connections::Connections(const ConnectionLimits& limits) : impl_(std::make_unique<Impl>(*this, limits)) {
    // what the answers' Keep-Alive header tells the client
    set_keep_alive_max_count(static_cast<size_t>(limits.requestsPerConnection));
    set_keep_alive_timeout(limits.keepAliveSeconds);
}

Connections::~Connections() = default;

// Runs httplib's parsing, routing and answering for a single request; a false result makes Serve
// give up the connection.
bool Connections::Process(httplib::Stream& stream, bool closeConnection, bool& connectionClosed) {
    return process_request(stream, closeConnection, connectionClosed, nullptr);
}

// The new context replaces the old one only once certificate and key are loaded and match, so a
// failure leaves the earlier setup in force and `why` filled in.
bool Connections::UseTls(const std::string& certificate, const std::string& key, std::string& why) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx) {
        why = "no TLS context";
        return false;
    }
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    SSL_CTX_set_options(ctx, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION);
    if (SSL_CTX_use_certificate_chain_file(ctx, certificate.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, key.c_str(), SSL_FILETYPE_PEM) != 1 || SSL_CTX_check_private_key(ctx) != 1) {
        unsigned long e = ERR_get_error();
        char text[256] = "";
        ERR_error_string_n(e, text, sizeof text);
        why = text;
        SSL_CTX_free(ctx);
        return false;
    }
    if (impl_->tls) SSL_CTX_free(impl_->tls);
    impl_->tls = ctx;
    return true;
}

// Returns the port really bound, or -1. With port 0 the system picks a free one, which is why it
// is read back from the socket.
int Connections::Bind(const std::string& address, int port) {
    addrinfo hints{}, *found = nullptr;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    if (getaddrinfo(address.empty() ? nullptr : address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return -1;
    int fd = -1;
    // The first address that can be both bound and listened on wins; later ones are not tried.
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        int one = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, 512) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    if (fd < 0) return -1;
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    int bound = 0;
    AddressOf(a, bound);
    impl_->listenFd = fd;
    return bound;
}

void Connections::Run() {
    Impl& i = *impl_;
    i.epollFd = epoll_create1(EPOLL_CLOEXEC);
    i.wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    i.spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    i.pool = std::make_unique<httplib::ThreadPool>(static_cast<size_t>(std::max(1, i.limits.threads)));
    for (int fd : {i.listenFd, i.wakeFd}) {
        epoll_event e{};
        e.events = EPOLLIN;
        e.data.fd = fd;
        epoll_ctl(i.epollFd, EPOLL_CTL_ADD, fd, &e);
    }
    i.Loop();
    // Joins the workers. One that has queued its last connection may still be about to write to
    // `wakeFd`, which must stay open until then.
    i.pool->shutdown();
    i.TakeBack();
}

void Connections::Stop() {
    // Set before the wake-up, so the woken loop sees it. If Run has not started yet, the flag
    // alone makes the loop end on its first pass.
    impl_->stopping = true;
    if (impl_->wakeFd >= 0) {
        std::uint64_t one = 1;
        (void)!::write(impl_->wakeFd, &one, sizeof one);
    }
}

void Connections::LimitBody(std::int64_t bytes) {
    if (tCurrent) tCurrent->budget = bytes;
}

bool Connections::BodyOverLimit() { return tCurrent && tCurrent->overLimit; }

std::int64_t Connections::WaitedForThreadUs() { return tCurrent ? tCurrent->waitedUs : 0; }

void Connections::CloseAfterReply() {
    if (tCurrent) tCurrent->closeAfter = true;
}

// Callbacks run in the order they were added, after the answer has been handled and even if the
// handler threw. With no current request, `done` runs right away.
void Connections::AtEnd(std::function<void()> done) {
    if (tCurrent) tCurrent->atEnd.push_back(std::move(done));
    else done();
}

// Serves the requests in `bytes` one after another on the calling thread and returns all the
// answers joined together. It stops at the first one that ends the connection.
std::string Connections::Feed(const std::string& bytes, const std::string& remote) {
    std::string answers;
    Conn c;
    c.input = &bytes;
    c.output = &answers;
    c.remoteIp = remote;
    c.remotePort = 40000;
    c.localIp = "127.0.0.1";
    c.localPort = 8080;
    for (;;) {
        c.since = Clock::now();
        // everything the client sent is there at once
        short want;
        while (ReadNow(c, c.buf, impl_->limits.headBytes + impl_->limits.gatheredBody - c.buf.size(), want) > 0) {
        }
        Head h;
        Impl::Next next = impl_->Examine(c, h);
        if (next == Impl::Next::TooLarge) {
            Answer(c, 431, "Request Header Fields Too Large", "O cabeçalho da requisição é grande demais.");
            break;
        }
        if (next == Impl::Next::Malformed) {
            Answer(c, 400, "Bad Request", "Requisição malformada.");
            break;
        }
        // Tests the head rather than `next`: a complete head whose body falls short of its length
        // is still served, because no more bytes can come. The stream then reports the end of data
        // and Serve ends the loop.
        if (!h.complete) {
            if (!c.buf.empty()) Answer(c, 408, "Request Timeout", "A requisição demorou demais para chegar.");
            break;
        }
        if (!impl_->Serve(c, h)) break;
    }
    return answers;
}

}  // namespace vs::host
