// The card checkout service (REST, JSON, OAuth 2 client credentials) on 127.0.0.1, as far as
// the card checkout asks it: the token, payment links (create, update, read, delete), the
// payments of a link, the payment of a checkout order, and capture and void of its card
// transaction. Every call but the token's needs the bearer token last issued; amounts are whole
// cents. Captures and voids are counted per order.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "tests/support/fakes/FakeServer.h"

namespace vs::fakes {

class CieloCheckoutFake {
public:
    CieloCheckoutFake(std::string clientId = "loja-velmorra", std::string clientSecret = "segredo-checkout");
    void Start() { server_.Start(); }
    void Stop() { server_.Stop(); }
    std::string Url() const { return server_.BaseUrl(); }
    FakeServer& Server() { return server_; }

    // Paths of the resources, as the integration rows name them.
    static constexpr const char* kToken = "api/public/v2/token";
    static constexpr const char* kProdutos = "api/public/v1/products";
    static constexpr const char* kPedidos = "api/public/v2/orders";

    // The payment the service reports for a checkout order (status text as the service writes it);
    // a new payment has no capture yet. It was made now by the process's clock (which a test may
    // have set) and finished five minutes later; a link made now expires in 15 days.
    void Pagamento(const std::string& orderNumber, const std::string& status, long long centavos);
    // Status number of the next capture or void replies (2 and 5 unless set).
    void StatusCaptura(int status) { statusCaptura_ = status; }
    void StatusCancelamento(int status) { statusCancelamento_ = status; }

    int Capturas(const std::string& orderNumber) const;
    int Tokens() const;
    std::string UltimoToken() const;

private:
    Reply Responde(const Request& r);

    FakeServer server_;
    std::string clientId_, clientSecret_;
    mutable std::mutex mu_;
    std::string token_;
    int tokens_ = 0, proximoLink_ = 1;
    std::map<std::string, long long> links_;                        // id -> price
    std::map<std::string, std::pair<std::string, long long>> pagamentos_;  // order -> status, cents
    std::map<std::string, double> criados_;                                 // order -> when it was made
    std::map<std::string, int> capturas_;
    int statusCaptura_ = 2, statusCancelamento_ = 5;
};

}  // namespace vs::fakes
