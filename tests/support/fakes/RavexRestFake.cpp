/*
 * Sends every GET, POST and PUT to Responde, which tries a scripted reply, the token request, the
 * bearer check and then a list of path patterns, ending in 404. Creations take their ids from one
 * counter, proximo_, whatever the kind of record. Tests prepare trips, carriers, routes and items
 * through the setters and read cancellations back, all under mu_. Lookups that find nothing mostly
 * answer 200 with "success" false, so a client must read the body and not just the status.
 */
#include "tests/support/fakes/RavexRestFake.h"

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

// A field of a multipart/form-data body.
std::string Campo(const std::string& corpo, const std::string& nome) {
    // The blank line must follow the name directly, so a part with further headers after it is not
    // found and gives an empty string. For name="username", a blank line and then "ana", the
    // result is "ana".
    const std::string marca = "name=\"" + nome + "\"\r\n\r\n";
    const size_t i = corpo.find(marca);
    if (i == std::string::npos) return {};
    const size_t ini = i + marca.size();
    // Without a closing line break the count is huge and substr stops at the end of the body.
    return corpo.substr(ini, corpo.find("\r\n", ini) - ini);
}

std::string Criado(int id) { return R"({"success":true,"data":)" + std::to_string(id) + R"(,"message":"Criado"})"; }
}  // namespace

RavexRestFake::RavexRestFake(std::string usuario, std::string senha) : usuario_(std::move(usuario)), senha_(std::move(senha)) {
    for (const char* m : {"GET", "POST", "PUT"}) server_.On(m, "/.*", [this](const Request& r) { return Responde(r); });
}

void RavexRestFake::Proxima(const std::string& path, int status, std::string body) {
    std::lock_guard<std::mutex> lock(mu_);
    // Used once and keyed by path alone; a second script for the same path replaces the first.
    proximas_[path] = Json(status, std::move(body));
}

void RavexRestFake::ConheceViagem(const std::string& identificador, int id) {
    std::lock_guard<std::mutex> lock(mu_);
    // Shares the map that trip creation fills, so the lookup by identifier cannot tell the two
    // apart.
    viagens_[identificador] = id;
}

bool RavexRestFake::Cancelada(int viagem) const {
    std::lock_guard<std::mutex> lock(mu_);
    return canceladas_.count(viagem) > 0;
}

void RavexRestFake::Rotas(std::string rotas) {
    std::lock_guard<std::mutex> lock(mu_);
    // Kept as text and parsed at each query; anything but a JSON array lists no routes.
    rotas_ = std::move(rotas);
}

void RavexRestFake::Itens(const std::string& rota, std::string itens) {
    std::lock_guard<std::mutex> lock(mu_);
    // Pasted unchanged into the reply's "data", so it must be valid JSON text.
    itens_[rota] = std::move(itens);
}

std::vector<std::string> RavexRestFake::RotasCanceladas() const {
    std::lock_guard<std::mutex> lock(mu_);
    // In order of arrival; a route cancelled twice appears twice.
    return rotasCanceladas_;
}

void RavexRestFake::ConheceTransportadora(const std::string& documento, int id) {
    std::lock_guard<std::mutex> lock(mu_);
    transportadoras_[documento] = id;
}

Reply RavexRestFake::Responde(const Request& r) {
    std::lock_guard<std::mutex> lock(mu_);
    // Ahead of the token check, so a scripted reply also reaches a client that has not logged in.
    // The copy is made before the erase, which destroys the stored one.
    if (auto it = proximas_.find(r.path); it != proximas_.end()) {
        Reply rep = it->second;
        proximas_.erase(it);
        return rep;
    }
    if (r.method == "POST" && r.path == "/oauth/token") {
        // The server frame keeps no multipart fields, so the grant is judged by its form and
        // by the user being the one configured, when the fields reach it.
        if (r.Header("Content-Type").rfind("multipart/form-data", 0) != 0) return Json(400, R"({"error":"invalid_request"})");
        if (!r.body.empty() && (Campo(r.body, "grant_type") != "password" || Campo(r.body, "username") != usuario_ ||
                                Campo(r.body, "password") != senha_))
            return Json(400, R"({"error":"invalid_grant"})");
        return Json(200, R"({"access_token":")" + Token() + R"(","token_type":"bearer","expires_in":7199})");
    }
    if (r.Header("Authorization") != "Bearer " + Token()) return Json(401, R"({"message":"Unauthorized"})");
    // Static, so the patterns are compiled once. regex_match demands the whole path, so the
    // delivery pattern does not also catch the longer invoice and item paths.
    static const std::regex localiza(R"(/api/viagem-faturada/identificador/(.+))");
    static const std::regex entrega(R"(/api/viagem-faturada/(\d+)/entrega)");
    static const std::regex localizaEntrega(R"(/api/viagem-faturada/(\d+)/ponto/(.*))");
    static const std::regex nota(R"(/api/viagem-faturada/(\d+)/entrega/(\d+)/nota-fiscal)");
    static const std::regex item(R"(/api/viagem-faturada/(\d+)/entrega/(\d+)/nota-fiscal/(\d+)/item)");
    static const std::regex cancela(R"(/api/viagem-faturada/(\d+)/cancelar)");
    static const std::regex itensRota(R"(/api/rotas/([^/]+)/itens)");
    static const std::regex cancelaRota(R"(/api/roteiro/([^/]+)/cancelar)");
    static const std::regex cancelaPedidos(R"(/api/roteiro/([^/]+)/pedidos/cancelar)");
    static const std::regex cadastro(R"(/api/(grupo-referencia|ponto-referencia|produto|pedido|pedido/\d+/item|tipo-veiculo|veiculo))");
    static const std::regex estado(R"(/api/estado/([A-Z]{2})/Brasil)");
    static const std::regex cidade(R"(/api/cidade/(\d*)/(.+))");
    static const std::regex transportadora(R"(/api/transportadora/(.*))");
    std::smatch m;
    // GO answers 52 and any other pair of capitals 35.
    if (r.method == "GET" && std::regex_match(r.path, m, estado))
        return Json(200, R"({"success":true,"data":{"id":)" + std::to_string(m[1] == "GO" ? 52 : 35) + "}}");
    // The digits may be missing, so a client without a state id gets the refusal below instead of
    // a 404. Otherwise the city id is the state id followed by "01": state 52 gives 5201, whatever
    // the city name.
    if (r.method == "GET" && std::regex_match(r.path, m, cidade)) {
        if (m[1].str().empty()) return Json(200, R"({"success":false,"message":"Estado não informado"})");
        return Json(200, R"({"success":true,"data":{"id":)" + m[1].str() + "01}}");
    }
    if (r.method == "GET" && std::regex_match(r.path, m, transportadora)) {
        auto it = transportadoras_.find(m[1]);
        if (it == transportadoras_.end()) return Json(200, R"({"success":false,"message":"Transportadora não encontrada"})");
        return Json(200, R"({"success":true,"data":{"id":)" + std::to_string(it->second) + "}}");
    }
    // Nothing of the record is stored; a JSON object as body is all it takes to get a new id.
    if (r.method == "POST" && std::regex_match(r.path, m, cadastro)) {
        const auto c = nlohmann::json::parse(r.body, nullptr, false);
        if (!c.is_object()) return Json(400, R"({"success":false})");
        return Json(200, Criado(proximo_++));
    }
    static const std::regex altera(R"(/api/(ponto-referencia|veiculo)/(\d+))");
    // The id is echoed back without checking that it was ever created.
    if (r.method == "PUT" && std::regex_match(r.path, m, altera)) {
        const auto c = nlohmann::json::parse(r.body, nullptr, false);
        if (!c.is_object()) return Json(400, R"({"success":false})");
        // A customer's update answers its id inside "data", a vehicle's the id itself.
        return Json(200, m[1] == "veiculo" ? Criado(std::stoi(m[2])) : R"({"success":true,"data":{"id":)" + m[2].str() + "}}");
    }
    if (r.method == "GET" && r.path == "/api/rotas") {
        const std::string de = r.Param("pDataInicial"), ate = r.Param("pDataFinal");
        if (de.empty() || ate.empty()) return Json(400, R"({"success":false})");
        // Only the routes planned inside the asked window, as the service answers; a route
        // without its planning time is always listed.
        auto rotas = nlohmann::json::parse(rotas_, nullptr, false);
        nlohmann::json janela = nlohmann::json::array();
        if (rotas.is_array())
            for (const auto& rota : rotas) {
                // The first 19 characters are date and time to the second, without fraction or
                // zone. In that layout text order is time order, so plain string comparison works
                // as long as route and window are written alike: "2025-03-11T14:30:05.000" falls
                // between "2025-03-11T00:00:00" and "2025-03-11T23:59:59".
                const std::string quando = rota.is_object() && rota.contains("dataRoteirizacao")
                                               ? rota["dataRoteirizacao"].get<std::string>().substr(0, 19)
                                               : std::string();
                // Both ends of the window are included.
                if (quando.empty() || (quando >= de.substr(0, 19) && quando <= ate.substr(0, 19))) janela.push_back(rota);
            }
        return Json(200, R"({"success":true,"id":"lote-1","data":)" + janela.dump() + "}");
    }
    if (r.method == "GET" && std::regex_match(r.path, m, itensRota)) {
        auto it = itens_.find(m[1]);
        // A route without prepared items answers an empty list, still as a success.
        return Json(200, R"({"success":true,"id":"lote-1","data":)" + (it == itens_.end() ? std::string("[]") : it->second) + "}");
    }
    // Leaves no trace: RotasCanceladas lists only whole routes. The patterns cannot clash, as
    // [^/]+ does not cross a slash.
    if (r.method == "PUT" && std::regex_match(r.path, m, cancelaPedidos))
        return Json(200, R"({"success":true,"data":"Pedidos cancelados"})");
    if (r.method == "PUT" && std::regex_match(r.path, m, cancelaRota)) {
        rotasCanceladas_.push_back(m[1]);
        return Json(200, R"({"success":true,"data":"Roteiro cancelado"})");
    }
    if (r.method == "GET" && std::regex_match(r.path, m, localiza)) {
        auto it = viagens_.find(m[1]);
        if (it == viagens_.end()) return Json(200, R"({"success":false,"data":null,"message":"Viagem não encontrada"})");
        return Json(200, R"({"success":true,"data":)" + std::to_string(it->second) + "}");
    }
    // Deliveries are not stored, so this lookup finds none even after one was posted.
    if (r.method == "GET" && std::regex_match(r.path, m, localizaEntrega))
        return Json(200, R"({"success":false,"data":null,"message":"Entrega não encontrada"})");
    // Parsed without exceptions: a bad or empty body is simply not an object, and each branch
    // below that uses it answers 400.
    const auto corpo = nlohmann::json::parse(r.body, nullptr, false);
    if (r.method == "POST" && r.path == "/api/viagem-faturada") {
        if (!corpo.is_object() || !corpo.contains("identificador")) return Json(400, R"({"success":false})");
        const int id = proximo_++;
        // Posting the same identifier again points it at the newer id.
        viagens_[corpo["identificador"].get<std::string>()] = id;
        return Json(200, Criado(id));
    }
    // Delivery, invoice and item answer alike; the ids in the path are not checked against known
    // trips.
    if (r.method == "POST" && (std::regex_match(r.path, m, entrega) || std::regex_match(r.path, m, nota) ||
                               std::regex_match(r.path, m, item))) {
        if (!corpo.is_object()) return Json(400, R"({"success":false})");
        return Json(200, Criado(proximo_++));
    }
    if (r.method == "PUT" && std::regex_match(r.path, m, cancela)) {
        const int id = std::stoi(m[1]);
        // A missing motivoId counts as 0 and is refused; 20020 is the only one accepted. The trip
        // itself need not be known.
        if (!corpo.is_object() || corpo.value("motivoId", 0) != 20020) return Json(400, R"({"success":false,"message":"Motivo"})");
        canceladas_.insert(id);
        return Json(200, R"({"success":true,"data":null})");
    }
    // Also reached by a known path asked with the wrong method.
    return Json(404, R"({"success":false,"message":"Not found"})");
}

}  // namespace vs::fakes
