/*
 * Plays the card checkout in memory: one handler, Responde, takes requests of five HTTP methods
 * and tells the resources apart by path. A client first gets a token with its id and secret, then
 * shows it on the other calls. Links come from the client's own posts, while payments are put in
 * by the test through Pagamento; captures and voids then change their status. The server's threads
 * and the test share this state, so mu_ is held for the whole of a reply and in the methods that
 * read or set payments, captures and tokens.
 */
#include "tests/support/fakes/CieloCheckoutFake.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <ctime>
#include <regex>

#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"

namespace vs::fakes {

namespace {

// Takes eight bits in and gives six out; `bits` is how many wait beyond a full group, less six.
// "Ma" gives T and W in the loop, leaves four bits that the line after it pads to E, and is filled
// up to "TWE=".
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

Reply Json(int status, const nlohmann::json& j) { return Reply{status, j.dump(), "application/json"}; }

// A local moment as the service writes it, in UTC.
std::string Utc(TDateTime local) {
    Word y, mo, d, h, mi, s, ms;
    DecodeDateTime(local, y, mo, d, h, mi, s, ms);
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // Minus one lets mktime work out whether daylight saving holds at that local moment; a fixed 0
    // or 1 could shift the UTC result by an hour.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    std::tm u{};
    gmtime_r(&t, &u);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &u);
    return buf;
}

// A TDateTime counts in days, so five minutes are 5/1440 of one.
constexpr double kCincoMinutos = 5.0 / (24 * 60);

}  // namespace

CieloCheckoutFake::CieloCheckoutFake(std::string clientId, std::string clientSecret)
    : clientId_(std::move(clientId)), clientSecret_(std::move(clientSecret)) {
    for (const char* m : {"GET", "POST", "PUT", "DELETE", "PATCH"})
        server_.On(m, "/.*", [this](const Request& r) { return Responde(r); });
}

// Setting an order again starts it afresh: status, amount and creation time are replaced and the
// capture count is dropped, so the next capture is accepted as a first one.
void CieloCheckoutFake::Pagamento(const std::string& orderNumber, const std::string& status, long long centavos) {
    std::lock_guard<std::mutex> lock(mu_);
    pagamentos_[orderNumber] = {status, centavos};
    criados_[orderNumber] = vs::clock::Current();
    capturas_.erase(orderNumber);
}

int CieloCheckoutFake::Capturas(const std::string& orderNumber) const {
    std::lock_guard<std::mutex> lock(mu_);
    auto it = capturas_.find(orderNumber);
    return it == capturas_.end() ? 0 : it->second;
}

int CieloCheckoutFake::Tokens() const {
    std::lock_guard<std::mutex> lock(mu_);
    return tokens_;
}

std::string CieloCheckoutFake::UltimoToken() const {
    std::lock_guard<std::mutex> lock(mu_);
    return token_;
}

Reply CieloCheckoutFake::Responde(const Request& r) {
    std::lock_guard<std::mutex> lock(mu_);
    // The resource constants have no leading slash. The route "/.*" lets only paths with one
    // through, so there is always a character to drop.
    const std::string path = r.path.substr(1);
    if (path == kToken && r.method == "POST") {
        if (r.Header("Authorization") != "Basic " + Base64(clientId_ + ":" + clientSecret_))
            return Json(401, {{"error", "invalid_client"}});
        // Only the newest token is kept: once tk-2 is issued, a call still bearing tk-1 gets a
        // 401.
        token_ = "tk-" + std::to_string(++tokens_);
        return Json(201, {{"access_token", token_}, {"token_type", "Bearer"}, {"expires_in", 1200}});
    }
    // Until a token is issued nothing passes, not even a bearer header with an empty token.
    if (token_.empty() || r.Header("Authorization") != "Bearer " + token_)
        return Json(401, {{"message", "Authorization has been denied for this request."}});

    std::smatch m;
    const std::string produtos = kProdutos, pedidos = kPedidos;
    if (path == produtos && r.method == "POST") {
        const auto corpo = nlohmann::json::parse(r.body, nullptr, false);
        // The large base keeps the last group of the id at twelve digits. The first link ends in
        // 100000000001, and its short URL in the last six, 000001.
        const std::string id = "b3f1c0de-0000-4000-8000-" + std::to_string(100000000000 + proximoLink_++);
        // The price arrives as a JSON string of whole cents and goes back as a number; without the
        // field it is 0.
        const long long preco = std::stoll(corpo.value("price", std::string("0")));
        links_[id] = preco;
        return Json(201, {{"id", id}, {"shortUrl", "https://ck.example/" + id.substr(id.size() - 6)}, {"price", preco},
                          {"expirationDate", Utc(vs::clock::Current() + 15)}});
    }
    if (std::regex_match(path, m, std::regex(produtos + "/([^/]+)/payments"))) {
        if (!links_.count(m[1].str())) return Reply{404, "", "application/json"};
        nlohmann::json orders = nlohmann::json::array();
        // Payments are not tied to a link: any link that exists lists every order set with
        // Pagamento.
        for (const auto& [ordem, p] : pagamentos_)
            orders.push_back({{"$id", "2"}, {"orderNumber", ordem}, {"createdDate", Utc(criados_[ordem])},
                              {"payment", {{"$id", "3"}, {"price", p.second}, {"numberOfPayments", 1},
                                           {"createdDate", Utc(criados_[ordem])}, {"status", p.first}}}});
        return Json(200, {{"$id", "1"}, {"productId", m[1].str()}, {"orders", orders}});
    }
    if (std::regex_match(path, m, std::regex(produtos + "/([^/]+)"))) {
        auto it = links_.find(m[1].str());
        if (it == links_.end()) return Reply{404, "", "application/json"};
        if (r.method == "DELETE") {
            links_.erase(it);
            return Reply{204, "", "application/json"};
        }
        // PUT changes the price alone and then answers like a read, which is also what the
        // remaining methods get.
        if (r.method == "PUT") {
            const auto corpo = nlohmann::json::parse(r.body, nullptr, false);
            it->second = std::stoll(corpo.value("price", std::string("0")));
        }
        return Json(200, {{"id", it->first}, {"shortUrl", "https://ck.example/" + it->first.substr(it->first.size() - 6)},
                          {"price", it->second}});
    }
    if (std::regex_match(path, m, std::regex(pedidos + "/([^/]+)/(capture|void)"))) {
        const std::string ordem = m[1].str();
        if (!pagamentos_.count(ordem)) return Json(404, {{"message", "Order not found"}});
        const bool captura = m[2].str() == "capture";
        // Without an amount in the query the whole payment is meant. The amount is only echoed in
        // the reply; the stored one stays as it was.
        const long long valor = r.Param("amount").empty() ? pagamentos_[ordem].second : std::stoll(r.Param("amount"));
        // The count goes up before the refusal, so Capturas tells attempts: after a capture and a
        // refused repeat it is 2. The status turns to Paid on the first alone.
        if (captura) {
            // The service refuses a second capture; the client must not depend on it.
            if (capturas_[ordem]++ > 0) return Json(400, {{"message", "Transaction already captured"}});
            pagamentos_[ordem].first = "Paid";
        } else {
            pagamentos_[ordem].first = "Voided";
        }
        return Json(200, {{"success", true}, {"status", captura ? statusCaptura_ : statusCancelamento_}, {"amount", valor}});
    }
    if (std::regex_match(path, m, std::regex(pedidos + "/([^/]+)"))) {
        auto it = pagamentos_.find(m[1].str());
        if (it == pagamentos_.end()) return Json(404, {{"message", "Order not found"}});
        return Json(200, {{"orderNumber", it->first},
                          {"cart", {{"items", {{{"name", "Pedido"}, {"unitPrice", it->second.second}, {"quantity", 1}}}}}},
                          {"payment", {{"status", it->second.first}, {"createdDate", Utc(criados_[it->first])},
                                       {"finishedDate", Utc(criados_[it->first] + kCincoMinutos)}, {"brand", "Visa"},
                                       {"authorizationCode", "A1B2C3"}}}});
    }
    return Json(404, {{"message", "no route for " + r.method + " " + r.path}});
}

}  // namespace vs::fakes
