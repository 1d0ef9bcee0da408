/*
 * Answers every GET, POST and PUT through one handler, Responde, which tries a scripted reply
 * first, then the login, then the bearer token, and only then the route calls. A route's state
 * lives in liberacoes_: absent, confirmed (empty text), PENDING, DONE, REVERTED. Loading
 * confirmation creates the entry, the release request and Libera move it on, and the reversal ends
 * it. Tests script replies and read counters while the server answers, so mu_ guards all of that
 * state.
 */
#include "tests/support/fakes/PathfindFake.h"

#include <nlohmann/json.hpp>
#include <regex>

namespace vs::fakes {

namespace {
Reply Json(int status, const std::string& body) {
    Reply r;
    r.status = status;
    r.body = body;
    r.contentType = "application/json";
    return r;
}
}  // namespace

PathfindFake::PathfindFake(std::string operador, std::string usuario, std::string uuid)
    : operador_(std::move(operador)), usuario_(std::move(usuario)), uuid_(std::move(uuid)) {
    for (const char* m : {"GET", "POST", "PUT"}) server_.On(m, "/.*", [this](const Request& r) { return Responde(r); });
}

size_t PathfindFake::Logins() const {
    std::lock_guard<std::mutex> lock(mu_);
    return logins_;
}

void PathfindFake::Proxima(const std::string& path, int status, std::string body) {
    std::lock_guard<std::mutex> lock(mu_);
    // Keyed by path alone, whatever the method; scripting the same path again replaces a reply not
    // yet used.
    proximas_[path] = Json(status, std::move(body));
}

void PathfindFake::Libera(const std::string& rota) {
    std::lock_guard<std::mutex> lock(mu_);
    // Creates the entry when absent, so a route never confirmed also becomes DONE.
    liberacoes_[rota] = "DONE";
}

Reply PathfindFake::Responde(const Request& r) {
    std::lock_guard<std::mutex> lock(mu_);
    // Comes before login and token checks: a scripted login is not counted in logins_, and a
    // scripted reply needs no token.
    if (auto it = proximas_.find(r.path); it != proximas_.end()) {
        Reply rep = it->second;
        proximas_.erase(it);
        return rep;
    }
    if (r.method == "POST" && r.path == "/api/auth/login") {
        // Counts attempts, refused ones included.
        ++logins_;
        const auto j = nlohmann::json::parse(r.body, nullptr, false);
        if (!j.is_object() || j.value("operationCode", "") != operador_ || j.value("userCode", "") != usuario_ ||
            j.value("uuid", "") != uuid_)
            return Json(401, R"({"message":"Invalid credentials"})");
        return Json(200, R"({"token":")" + Token() + R"(","expiresIn":7200})");
    }
    if (r.Header("Authorization") != "Bearer " + Token()) return Json(401, R"({"message":"Unauthorized"})");
    std::smatch m;
    if (r.method == "POST" && r.path == "/api/loading/confirm") {
        const auto j = nlohmann::json::parse(r.body, nullptr, false);
        if (!j.is_array() || j.empty()) return Json(400, R"({"message":"Invalid body"})");
        // emplace keeps an existing entry, so confirming a DONE route again leaves it DONE.
        for (const auto& rota : j) liberacoes_.emplace(rota.value("idRoute", ""), "");
        return Json(200, R"({"message":"Loading confirmed"})");
    }
    static const std::regex liberacao(R"(/api/routes/([^/]+)/release)"), reversao(R"(/api/routes/([^/]+)/revert)");
    if (std::regex_match(r.path, m, liberacao)) {
        const std::string rota = m[1];
        if (r.method == "POST") {
            if (!liberacoes_.count(rota)) return Json(404, R"({"message":"Route not found"})");
            // Only a confirmed route becomes PENDING; a repeated request still gets 202 but
            // changes nothing.
            if (liberacoes_[rota].empty()) liberacoes_[rota] = "PENDING";
            return Json(202, R"({"message":"Release requested"})");
        }
        if (!liberacoes_.count(rota) || liberacoes_[rota].empty()) return Json(404, R"({"message":"Release not found"})");
        return Json(200, R"({"idRoute":")" + rota + R"(","status":")" + liberacoes_[rota] + R"("})");
    }
    if (r.method == "POST" && std::regex_match(r.path, m, reversao)) {
        const std::string rota = m[1];
        // Only DONE can be reverted, so a second reversal gets 409.
        if (!liberacoes_.count(rota) || liberacoes_[rota] != "DONE")
            return Json(409, R"({"message":"Route not released"})");
        liberacoes_[rota] = "REVERTED";
        return Json(200, R"({"idRoute":")" + rota + R"(","status":"REVERTED"})");
    }
    return Json(404, R"({"message":"Not found"})");
}

}  // namespace vs::fakes
