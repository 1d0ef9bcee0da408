// The Ravex trip-monitoring REST API on 127.0.0.1, as the trip-monitoring form's Ravex path asks
// it: the OAuth 2.0 password grant (multipart form) answering a bearer token, and the billed
// trip with its deliveries, invoices and invoice items, each creation answered
// {"success":true,"data":<new id>}; look-ups answer success false when unknown; a billed trip is
// cancelled with a reason. The routing side lists the routes planned in a date window and
// each route's orders, and cancels a route and its orders. Calls without the token get 401. Requests are recorded; the next
// reply of a path can be scripted.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>

#include "tests/support/fakes/FakeServer.h"

namespace vs::fakes {

class RavexRestFake {
public:
    RavexRestFake(std::string usuario = "velmorra", std::string senha = "segredo-ravex");
    void Start() { server_.Start(); }
    void Stop() { server_.Stop(); }
    std::string Url() const { return server_.BaseUrl(); }
    std::vector<Request> Requests() const { return server_.Requests(); }
    std::string Token() const { return "rx-token-1"; }
    void Proxima(const std::string& path, int status, std::string body);
    // A billed trip the service already knows by its identifier.
    void ConheceViagem(const std::string& identificador, int id);
    bool Cancelada(int viagem) const;
    // The routing side: the planned routes (a JSON array) and each route's items.
    void Rotas(std::string rotas);
    void Itens(const std::string& rota, std::string itens);
    std::vector<std::string> RotasCanceladas() const;
    // Registrations: customer types, customers, products, orders and their items, fleet types
    // and vehicles are created (POST, a new id in "data"); states answer their id by initials,
    // cities by state id and name (success false for an unknown state); carriers are found by
    // document only when known. Customers and vehicles are updated by PUT to their Ravex id.
    void ConheceTransportadora(const std::string& documento, int id);

private:
    Reply Responde(const Request& r);

    FakeServer server_;
    std::string usuario_, senha_;
    mutable std::mutex mu_;
    std::map<std::string, Reply> proximas_;
    std::map<std::string, int> viagens_;  // identifier -> id
    std::set<int> canceladas_;
    int proximo_ = 7001;
    std::string rotas_ = "[]";
    std::map<std::string, std::string> itens_;
    std::vector<std::string> rotasCanceladas_;
    std::map<std::string, int> transportadoras_;
};

}  // namespace vs::fakes
