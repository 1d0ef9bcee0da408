// Test fixture: the private cluster (PgCluster.h) reached over TCP, as a company's server is:
// a port on 127.0.0.1 whose connections are relayed to the cluster's Unix socket. Cut() drops
// every relayed connection at once, as a network that goes away does.
//
//   vs::test::PgRelay relay(pg.Folder());
//   std::string uri = "postgresql://localhost:" + std::to_string(relay.Port()) + "/" + db;
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vs::test {

class PgRelay {
public:
    explicit PgRelay(const std::string& socketFolder, int serverPort = 5432);
    ~PgRelay();
    PgRelay(const PgRelay&) = delete;
    PgRelay& operator=(const PgRelay&) = delete;

    int Port() const { return port_; }
    // Every connection relayed so far closed on both sides; new ones are relayed again.
    void Cut();
    // While down, as a server that is down: what was relayed is cut, and each new connection
    // closed as it comes.
    void Down(bool down);
    // Connections relayed now.
    int Open();

private:
    void Loop();
    std::string socket_;
    int listen_ = -1, port_ = 0;
    int wake_[2] = {-1, -1};
    std::atomic<bool> stop_{false}, down_{false};
    std::atomic<int> cuts_{0};
    std::mutex m_;
    int open_ = 0;
    std::thread thread_;
};

}  // namespace vs::test
