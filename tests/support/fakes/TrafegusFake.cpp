#include "tests/support/fakes/TrafegusFake.h"

#include <nlohmann/json.hpp>
#include <map>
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

void TrafegusFake::Conhece(const std::string& tipo, const std::string& documento, std::string codigo) {
    std::lock_guard<std::mutex> lock(mu_);
    conhecidos_[tipo + "/" + documento] = std::move(codigo);
}

std::vector<std::string> TrafegusFake::Atualizados() const {
    std::lock_guard<std::mutex> lock(mu_);
    return atualizados_;
}

std::string TrafegusFake::UltimaViagem() const {
    std::lock_guard<std::mutex> lock(mu_);
    return ultimaViagem_;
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
    static const std::regex busca(R"(/ws_rest/public/api/(veiculo|motorista|ajudante|transportador)/(.*))");
    static const std::regex registro(R"(/ws_rest/public/api/(veiculo|motorista|ajudante|transportador))");
    std::smatch m;
    if (r.method == "GET" && std::regex_match(r.path, m, busca)) {
        auto it = conhecidos_.find(m[1].str() + "/" + m[2].str());
        if (it == conhecidos_.end()) return Json(200, R"({"mensagem":"Não encontrado"})");
        return Json(200, R"({")" + m[1].str() + R"(":{"codigo":")" + it->second + R"("}})");
    }
    if (r.method == "POST" && std::regex_match(r.path, m, registro)) {
        const std::string tipo = m[1];
        const auto j = nlohmann::json::parse(r.body, nullptr, false);
        if (!j.is_object() || !j.contains(tipo) || !j[tipo].is_array() || j[tipo].empty())
            return Json(400, R"({"error":"corpo inválido"})");
        const auto& item = j[tipo][0];
        static const std::map<std::string, std::pair<std::string, std::string>> chaves = {
            {"veiculo", {"placa", "codigo_veiculo"}}, {"motorista", {"cpf_motorista", "codigo_motorista"}},
            {"ajudante", {"cpf_ajudante", "codigo_embarcador"}}, {"transportador", {"documento_transportador", "codigo_transportador"}}};
        const auto& [campo, codigo] = chaves.at(tipo);
        const std::string doc = item.value(campo, "");
        if (doc.empty()) return Json(200, R"({"error":[{")" + campo + R"(":"obrigatório"}]})");
        const std::string novo = std::to_string(proximo_++);
        conhecidos_[tipo + "/" + doc] = novo;
        return Json(200, R"({")" + tipo + R"(":[{")" + codigo + R"(":")" + novo + R"("}]})");
    }
    if (r.method == "POST" && r.path == "/ws_rest/public/api/viagem") {
        ultimaViagem_ = r.body;
        const auto j = nlohmann::json::parse(r.body, nullptr, false);
        if (!j.is_object() || !j.contains("viagem")) return Json(400, R"({"error":["viagem ausente"]})");
        const std::string cod = std::to_string(proximo_++);
        viagens_[std::stoi(cod)] = 0;
        return Json(200, R"({"cod_viagem":")" + cod + R"(","mensagem":["Viagem inserida"]})");
    }
    if (r.method == "PUT" && std::regex_match(r.path, m, busca)) {
        // An update of something known by its document or its code: a plain object, answered
        // with the code as a direct member.
        const std::string tipo = m[1], chave = m[2];
        const auto j = nlohmann::json::parse(r.body, nullptr, false);
        if (!j.is_object() || j.contains(tipo)) return Json(400, R"({"error":"corpo inválido"})");
        for (const auto& [k, codigo] : conhecidos_)
            if (k.rfind(tipo + "/", 0) == 0 && (k == tipo + "/" + chave || codigo == chave)) {
                atualizados_.push_back(tipo + "/" + chave);
                return Json(200, R"({")" + std::string(tipo == "ajudante" ? "codigo_embarcador" : "codigo") + R"(":")" + codigo +
                                     R"(","mensagem":"Atualizado"})");
            }
        return Json(404, R"({"error":"Não encontrado"})");
    }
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
