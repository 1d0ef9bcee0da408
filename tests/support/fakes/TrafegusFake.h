// The Trafegus risk-management REST service on 127.0.0.1, as the trip-monitoring form asks it:
// look-ups of vehicle, driver, assistant and carrier by plate or document ({"codigo":...} when
// known), their registrations (a code per registered item), the trip insertion (answered with
// "cod_viagem"), and PUT /ws_rest/public/api/viagem/<id> with a new trip status (1 put into
// effect, 2 cancelled) answering 201; PUT /ws_rest/public/api/<tipo>/<key> updates a known
// driver, assistant or vehicle (200 with its code, 404 when unknown). HTTP Basic and the application header
// X-App-Trafegus are checked (401 / 403 otherwise). Requests are recorded; the next reply can
// be scripted.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "tests/support/fakes/FakeServer.h"

namespace vs::fakes {

class TrafegusFake {
public:
    TrafegusFake(std::string usuario = "velmorra", std::string senha = "segredo-trafegus", std::string aplicacao = "412");
    void Start() { server_.Start(); }
    void Stop() { server_.Stop(); }
    std::string Url() const { return server_.BaseUrl(); }
    std::vector<Request> Requests() const { return server_.Requests(); }
    void Proxima(int status, std::string body);
    // The trip's status as last set (0 when never touched).
    int Status(int viagem) const;
    // Something Trafegus already knows ("veiculo", "motorista", "ajudante", "transportador").
    void Conhece(const std::string& tipo, const std::string& documento, std::string codigo);
    std::string UltimaViagem() const;  // body of the last trip insertion
    // "tipo/key" of each accepted update (PUT /ws_rest/public/api/<tipo>/<document or code>).
    std::vector<std::string> Atualizados() const;

private:
    Reply Responde(const Request& r);

    FakeServer server_;
    std::string usuario_, senha_, aplicacao_;
    mutable std::mutex mu_;
    std::optional<Reply> proxima_;
    std::map<int, int> viagens_;
    std::map<std::string, std::string> conhecidos_;  // "tipo/documento" -> code
    std::string ultimaViagem_;
    std::vector<std::string> atualizados_;
    int proximo_ = 9100;
};

}  // namespace vs::fakes
