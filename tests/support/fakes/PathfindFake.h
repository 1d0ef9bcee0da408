// The Pathfind routing and trip-release service on 127.0.0.1, as the trip-monitoring form asks
// it: a JSON login answering a bearer token, the loading confirmation (an array of routes with
// their points of interest), the trip release per route (202 Accepted), its query ("status"
// PENDING until released, then DONE) and its reversal ("status" REVERTED). Calls without the
// token get 401. Every request is recorded; the next reply of a path can be scripted.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "tests/support/fakes/FakeServer.h"

namespace vs::fakes {

class PathfindFake {
public:
    PathfindFake(std::string operador = "velmorra", std::string usuario = "logistica", std::string uuid = "uuid-segredo");
    void Start() { server_.Start(); }
    void Stop() { server_.Stop(); }
    std::string Url() const { return server_.BaseUrl(); }
    std::vector<Request> Requests() const { return server_.Requests(); }
    size_t Logins() const;

    // The next request whose path is `path` gets this reply instead of the service's own.
    void Proxima(const std::string& path, int status, std::string body);
    // Marks a route's release as done, so the query answers DONE.
    void Libera(const std::string& rota);
    std::string Token() const { return "pf-token-1"; }

private:
    Reply Responde(const Request& r);

    FakeServer server_;
    std::string operador_, usuario_, uuid_;
    mutable std::mutex mu_;
    std::map<std::string, Reply> proximas_;
    std::map<std::string, std::string> liberacoes_;  // route -> PENDING / DONE / REVERTED
    size_t logins_ = 0;
};

}  // namespace vs::fakes
