#include "tests/support/fakes/TrafegusFake.h"

#include <nlohmann/json.hpp>
#include <regex>

namespace vs::fakes {

namespace {
std::string Base64(const std::string& in) {
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    int val = 0, bits = -6;
    for (unsigned char c : in) {
        val = (val << 8) + c;
        bits += 8;
        while (bits >= 0) {
            out.push_back(t[(val >> bits) & 0x3F]);
            bits -= 6;
        }
    }
    if (bits > -6) out.push_back(t[((val << 8) >> (bits + 8)) & 0x3F]);
    while (out.size() % 4) out.push_back('=');
    return out;
}

Reply Json(int status, const std::string& body) {
    Reply r;
    r.status = status;
    r.body = body;
    r.contentType = "application/json";
    return r;
}
}  // namespace

TrafegusFake::TrafegusFake(std::string usuario, std::string senha, std::string aplicacao)
    : usuario_(std::move(usuario)), senha_(std::move(senha)), aplicacao_(std::move(aplicacao)) {
    for (const char* m : {"GET", "POST", "PUT"}) server_.On(m, "/.*", [this](const Request& r) { return Responde(r); });
}

void TrafegusFake::Proxima(int status, std::string body) {
    std::lock_guard<std::mutex> lock(mu_);
    proxima_ = Json(status, std::move(body));
}

int TrafegusFake::Status(int viagem) const {
    std::lock_guard<std::mutex> lock(mu_);
    auto it = viagens_.find(viagem);
    return it == viagens_.end() ? 0 : it->second;
}

Reply TrafegusFake::Responde(const Request& r) {
    std::lock_guard<std::mutex> lock(mu_);
    if (r.Header("Authorization") != "Basic " + Base64(usuario_ + ":" + senha_))
        return Json(401, R"({"error":"Não autorizado"})");
    if (r.Header("X-App-Trafegus") != aplicacao_) return Json(403, R"({"error":"Aplicação não autorizada"})");
    if (proxima_) {
        Reply rep = *proxima_;
        proxima_.reset();
        return rep;
    }
    static const std::regex viagem(R"(/ws_rest/public/api/viagem/(\d+))");
    std::smatch m;
    if (r.method == "PUT" && std::regex_match(r.path, m, viagem)) {
        const auto j = nlohmann::json::parse(r.body, nullptr, false);
        if (!j.is_object() || !j.contains("status_viagem")) return Json(400, R"({"error":"status_viagem ausente"})");
        const int id = std::stoi(m[1]);
        viagens_[id] = j["status_viagem"].value("id_novo_status", 0);
        return Json(201, R"({"viagem":{"cod_viagem":")" + m[1].str() + R"(","status":"ok"}})");
    }
    return Json(404, R"({"error":"Recurso não encontrado"})");
}

}  // namespace vs::fakes
