/*
 * Registers, in Rotas, one handler per group of paths on the server and keeps tokens, locations
 * and charge statuses in maps guarded by m_. A client first gets a token; the location and charge
 * handlers then pass through Autorizado, which looks that token up. Charges of both kinds share
 * statusCob_, written by PUT, PATCH and StatusCobranca and read by GET. Autorizado locks m_
 * itself, so a handler must call it before taking the lock.
 */
#include "tests/support/fakes/PixItauFake.h"

#include <nlohmann/json.hpp>

namespace vs::fakes {

using json = nlohmann::json;

namespace {
Reply Json(int status, const json& j) {
    Reply r;
    r.status = status;
    r.body = j.dump();
    r.contentType = "application/json";
    return r;
}
// The txid a location reports: 32 letters and digits.
std::string LocTxId(int64_t id) {
    // "TXLOC" takes 5 of the 32 characters and leaves 27 for the number: id 7001 gets 23 zeros
    // before its 4 digits. An int64_t has at most 19 digits, so the subtraction cannot wrap for
    // positive ids.
    std::string n = std::to_string(id);
    return "TXLOC" + std::string(27 - n.size(), '0') + n;
}
Reply Problema(int status, const std::string& title, const std::string& detail) {
    Reply r = Json(status, {{"type", "https://pix.bcb.gov.br/api/v2/error/" + title}, {"title", title}, {"status", status},
                            {"detail", detail}});
    // Replaces the plain JSON type set by Json, so a client can tell a problem record by its
    // content type.
    r.contentType = "application/problem+json";
    return r;
}
// Returns the decoded value of the first field with that name. A missing field and an empty one
// both give an empty string; names are compared undecoded.
std::string Param(const std::string& body, const std::string& nome) {
    size_t i = 0;
    while (i < body.size()) {
        size_t j = body.find('&', i);
        std::string par = body.substr(i, j == std::string::npos ? std::string::npos : j - i);
        size_t e = par.find('=');
        // Without '=' e is npos, so the whole piece is the name and its value is empty.
        if (par.substr(0, e) == nome) {
            std::string v = e == std::string::npos ? "" : par.substr(e + 1), d;
            for (size_t k = 0; k < v.size(); ++k) {
                // Decodes only when two characters follow the '%': "%2B" gives '+', while a '%'
                // too near the end stays as it is. The k += 2 together with the loop's own step
                // skips all three characters.
                if (v[k] == '%' && k + 2 < v.size()) {
                    d += static_cast<char>(std::stoi(v.substr(k + 1, 2), nullptr, 16));
                    k += 2;
                } else d += v[k] == '+' ? ' ' : v[k];
            }
            return d;
        }
        if (j == std::string::npos) break;
        i = j + 1;
    }
    return "";
}
}  // namespace

PixItauFake::PixItauFake() { Rotas(); }
PixItauFake::PixItauFake(const TlsOptions& tls) : server_(tls) { Rotas(); }
void PixItauFake::Start() { server_.Start(); }
void PixItauFake::Stop() { server_.Stop(); }

std::string PixItauFake::TxIdDaLocation(int64_t id) { return LocTxId(id); }

int PixItauFake::TokensEmitidos() const {
    std::lock_guard<std::mutex> l(m_);
    return tokens_;
}

void PixItauFake::StatusCobranca(const std::string& txid, const std::string& status) {
    std::lock_guard<std::mutex> l(m_);
    // Needs no earlier PUT: a txid set here is found by the charge query as if it had been
    // created.
    statusCob_[txid] = status;
}

bool PixItauFake::Autorizado(const Request& r) const {
    std::string a = r.Header("Authorization");
    // rfind from position 0 is a starts-with test; the 7 below is the length of "Bearer ".
    if (a.rfind("Bearer ", 0) != 0) return false;
    // std::mutex is not recursive, so a caller already holding m_ would deadlock here.
    std::lock_guard<std::mutex> l(m_);
    return tokensValidos_.count(a.substr(7)) > 0;
}

void PixItauFake::Rotas() {
    auto token = [this](const Request& r) {
        // Searches inside the header rather than comparing it whole, so a charset suffix is
        // accepted.
        if (r.Header("Content-Type").find("application/x-www-form-urlencoded") == std::string::npos ||
            Param(r.body, "grant_type") != "client_credentials")
            return Json(400, {{"error", "invalid_request"}});
        // The credentials are read at each request, so a test may change the public fields after
        // construction.
        if (Param(r.body, "client_id") != ClientId || Param(r.body, "client_secret") != ClientSecret)
            return Json(401, {{"error", "invalid_client"}});
        std::lock_guard<std::mutex> l(m_);
        // Counts granted tokens only; the first is "tk-1" with refresh token "rf-1". Tokens are
        // never removed from the map, so expires_in is announced but not enforced.
        std::string tk = "tk-" + std::to_string(++tokens_);
        tokensValidos_[tk] = r.Param("x");
        json j = {{"access_token", tk}, {"token_type", "Bearer"}, {"refresh_token", "rf-" + std::to_string(tokens_)}};
        if (ExpiresIn > 0) j["expires_in"] = ExpiresIn;
        return Json(200, j);
    };
    server_.On("POST", "/as/token\\.oauth2", token);
    server_.On("POST", "/api/jwt", token);

    // The parentheses keep the '|' from splitting the whole pattern once a suffix is appended.
    const std::string bases = "(/pix_recebimentos/v2|/sandboxapi/pix_recebimentos_ext_v2/v2)";
    server_.On("POST", bases + "/loc", [this](const Request& r) {
        if (!Autorizado(r)) return Problema(401, "AcessoNegado", "Token inválido");
        json pedido;
        try {
            pedido = json::parse(r.body);
        } catch (const std::exception&) {
            return Problema(400, "RequisicaoInvalida", "Corpo não é JSON");
        }
        if (pedido.value("tipoCob", "") != "cob" && pedido.value("tipoCob", "") != "cobv")
            return Problema(400, "PayloadLocationOperacaoInvalida", "tipoCob ausente ou inválido");
        std::lock_guard<std::mutex> l(m_);
        // Ids start at 7001, so the first location is "pix.itau.com.br/qr/v2/7001-9d36b84f".
        int64_t id = proximaLoc_++;
        std::string loc = "pix.itau.com.br/qr/v2/" + std::to_string(id) + "-9d36b84f";
        locs_[id] = loc;
        return Json(201, {{"id", id}, {"location", loc}, {"tipoCob", pedido["tipoCob"]}, {"criacao", "2025-03-11T14:30:05Z"}});
    });
    server_.On("GET", bases + "/loc/([0-9]+)", [this](const Request& r) {
        if (!Autorizado(r)) return Problema(401, "AcessoNegado", "Token inválido");
        int64_t id = std::stoll(r.path.substr(r.path.rfind('/') + 1));
        std::lock_guard<std::mutex> l(m_);
        auto it = locs_.find(id);
        if (it == locs_.end()) return Problema(404, "PayloadLocationNaoEncontrado", "Location não encontrada");
        // The txid is computed from the id and not stored, so it equals what TxIdDaLocation gives
        // a test.
        return Json(200, {{"id", id}, {"location", it->second}, {"tipoCob", "cob"}, {"txid", LocTxId(id)}});
    });
    // Serves both kinds of charge and picks the action by method; vencimento only matters for PUT,
    // where it adds the due date check and changes the location's prefix.
    auto cobranca = [this](const Request& r, bool vencimento) {
        if (!Autorizado(r)) return Problema(401, "AcessoNegado", "Token inválido");
        std::string txid = r.path.substr(r.path.rfind('/') + 1);
        if (r.method == "GET") {
            std::lock_guard<std::mutex> l(m_);
            auto it = statusCob_.find(txid);
            if (it == statusCob_.end()) return Problema(404, "CobNaoEncontrado", "Cobrança não encontrada");
            json j = {{"txid", txid}, {"status", it->second}, {"loc", {{"id", 1}, {"location", "pix.itau.com.br/qr/v2/cob-" + txid}}}};
            // The payment list appears only in this status, which a test reaches through
            // StatusCobranca or a PATCH.
            if (it->second == "CONCLUIDA")
                j["pix"] = json::array({{{"endToEndId", "E60701190202503111430ABCDEF12345"}, {"txid", txid}, {"valor", "123.45"},
                                         {"horario", "2025-03-11T14:31:00.00Z"}}});
            return Json(200, j);
        }
        json pedido;
        try {
            pedido = json::parse(r.body);
        } catch (const std::exception&) {
            return Problema(400, "CobOperacaoInvalida", "Corpo não é JSON");
        }
        if (r.method == "PATCH") {
            std::lock_guard<std::mutex> l(m_);
            // Does not ask that the charge exist: an unknown txid is created, and a body without
            // "status" sets ATIVA.
            statusCob_[txid] = pedido.value("status", "ATIVA");
            return Json(200, {{"txid", txid}, {"status", statusCob_[txid]}});
        }
        if (!pedido.contains("chave") || !pedido.contains("valor") || !pedido["valor"].contains("original"))
            return Problema(400, "CobOperacaoInvalida", "chave e valor.original são obrigatórios");
        if (vencimento && (!pedido.contains("calendario") || !pedido["calendario"].contains("dataDeVencimento")))
            return Problema(400, "CobVOperacaoInvalida", "calendario.dataDeVencimento é obrigatório");
        std::lock_guard<std::mutex> l(m_);
        // A repeated PUT on the same txid puts it back to ATIVA, even after CONCLUIDA.
        statusCob_[txid] = "ATIVA";
        std::string loc = "pix.itau.com.br/qr/v2/" + std::string(vencimento ? "cobv-" : "cob-") + txid;
        return Json(201, {{"txid", txid}, {"status", "ATIVA"}, {"chave", pedido["chave"]}, {"valor", pedido["valor"]},
                          {"loc", {{"id", 9001}, {"location", loc}, {"tipoCob", vencimento ? "cobv" : "cob"}}},
                          {"location", loc}});
    };
    // The handlers take cobranca by copy because it is local to Rotas and they run after Rotas has
    // returned.
    server_.On("PUT", bases + "/cob/[A-Za-z0-9]+", [cobranca](const Request& r) { return cobranca(r, false); });
    server_.On("GET", bases + "/cob/[A-Za-z0-9]+", [cobranca](const Request& r) { return cobranca(r, false); });
    server_.On("PUT", bases + "/cobv/[A-Za-z0-9]+", [cobranca](const Request& r) { return cobranca(r, true); });
    server_.On("PATCH", bases + "/cobv/[A-Za-z0-9]+", [cobranca](const Request& r) { return cobranca(r, true); });
    // Asks for no token; the PEM header in the body is enough. The status is left at Reply's
    // default.
    auto certificado = [](const Request& r) {
        if (r.body.find("-----BEGIN CERTIFICATE REQUEST-----") == std::string::npos)
            return Problema(400, "RequisicaoInvalida", "CSR ausente");
        Reply rep;
        rep.body = "-----BEGIN CERTIFICATE-----\nMIIFAKE\n-----END CERTIFICATE-----\n";
        rep.contentType = "text/plain";
        return rep;
    };
    // The optional prefix and the two endings make four accepted paths.
    server_.On("POST", "(/sandboxapi)?/seguranca/v1/certificado/(solicitacao|renovacao)", certificado);
}

}  // namespace vs::fakes
