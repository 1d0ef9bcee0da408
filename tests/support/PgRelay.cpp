/*
 * Accepts TCP connections on the loopback address and passes their bytes to and from a Unix
 * socket. One thread, running Loop, owns the connected pairs and is alone in closing them. The
 * other methods talk to it through atomics and a byte in the wake_ pipe, which ends its poll at
 * once. Loop publishes the number of pairs in open_ under m_, and Cut watches that number to learn
 * that its request was carried out.
 */
#include "tests/support/PgRelay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace vs::test {

PgRelay::PgRelay(const std::string& socketFolder, int serverPort)
    : socket_(socketFolder + "/.s.PGSQL." + std::to_string(serverPort)) {
    listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    // The port in the address is 0, so the system picks a free one and getsockname reads it back.
    if (listen_ < 0 || bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_, 64) != 0 ||
        getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &n) != 0 || pipe2(wake_, O_CLOEXEC) != 0)
        throw std::runtime_error("PgRelay: no port on 127.0.0.1");
    port_ = ntohs(a.sin_port);
    // Started last, since Loop uses listen_ and wake_ from its first turn.
    thread_ = std::thread([this] { Loop(); });
}

PgRelay::~PgRelay() {
    // The flag is set before the byte, so the woken loop sees it. The descriptors are closed after
    // the join because the thread polls them until then.
    stop_ = true;
    char c = 0;
    (void)!write(wake_[1], &c, 1);
    thread_.join();
    for (int fd : {listen_, wake_[0], wake_[1]}) close(fd);
}

void PgRelay::Cut() {
    // A counter, so Loop can compare it with the value it last saw; cuts made before it looks are
    // served together. The wait below lasts at most 200 times 10 ms, about 2 seconds, and then
    // returns without an error.
    ++cuts_;
    char c = 0;
    (void)!write(wake_[1], &c, 1);
    // Cut once the relay's thread has closed what it held.
    for (int i = 0; i < 200 && Open() > 0; ++i) usleep(10000);
}

void PgRelay::Down(bool down) {
    // Set before the cut, so that a client reconnecting right after it is already turned away.
    down_ = down;
    if (down) Cut();
}

int PgRelay::Open() {
    std::lock_guard<std::mutex> l(m_);
    return open_;
}

void PgRelay::Loop() {
    struct Pair {
        int client, server;
    };
    std::vector<Pair> pairs;
    int seen = 0;
    auto closeAll = [&] {
        for (const Pair& p : pairs) {
            close(p.client);
            close(p.server);
        }
        pairs.clear();
    };
    while (!stop_) {
        std::vector<pollfd> fds{{listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // Pair i gets entries 2 + 2i for the client and 3 + 2i for the server: pair 1 has 4 and 5.
        for (const Pair& p : pairs) {
            fds.push_back({p.client, POLLIN, 0});
            fds.push_back({p.server, POLLIN, 0});
        }
        {
            std::lock_guard<std::mutex> l(m_);
            open_ = static_cast<int>(pairs.size());
        }
        if (poll(fds.data(), fds.size(), 1000) < 0) continue;
        if (fds[1].revents & POLLIN) {
            char b[16];
            (void)!read(wake_[0], b, sizeof b);
        }
        if (cuts_ != seen) {
            seen = cuts_;
            closeAll();
            // The entries in fds name descriptors just closed, so the list is rebuilt first. That
            // next turn also publishes the zero Cut waits for.
            continue;
        }
        if (fds[0].revents & POLLIN) {
            int c = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un u{};
            u.sun_family = AF_UNIX;
            std::strncpy(u.sun_path, socket_.c_str(), sizeof u.sun_path - 1);
            // While down, a connection is still accepted and then closed, so the client sees it
            // end instead of waiting in the queue.
            if (!down_ && c >= 0 && s >= 0 && connect(s, reinterpret_cast<sockaddr*>(&u), sizeof u) == 0) {
                pairs.push_back({c, s});
            } else {
                if (c >= 0) close(c);
                if (s >= 0) close(s);
            }
        }
        // Bytes each way; a side that ends ends its pair.
        std::vector<Pair> kept;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            bool alive = true;
            for (int side = 0; side < 2 && alive; ++side) {
                const pollfd& f = fds[2 + 2 * i + static_cast<std::size_t>(side)];
                if (!(f.revents & (POLLIN | POLLHUP | POLLERR))) continue;
                int from = side ? pairs[i].server : pairs[i].client, to = side ? pairs[i].client : pairs[i].server;
                char buf[65536];
                ssize_t n = read(from, buf, sizeof buf);
                for (ssize_t done = 0; alive && n > 0 && done < n;) {
                    // send may take part of the bytes, hence the loop. MSG_NOSIGNAL turns a
                    // vanished receiver into an error here; without it SIGPIPE would end the test
                    // program.
                    ssize_t w = send(to, buf + done, static_cast<std::size_t>(n - done), MSG_NOSIGNAL);
                    if (w <= 0) alive = false;
                    else done += w;
                }
                if (n <= 0) alive = false;
            }
            if (alive) {
                kept.push_back(pairs[i]);
            } else {
                close(pairs[i].client);
                close(pairs[i].server);
            }
        }
        pairs = std::move(kept);
    }
    closeAll();
}

}  // namespace vs::test
