// The Apisul SMP risk-management service (WCF, basic binding, document/literal, port ISMP) on
// 127.0.0.1, as far as the trip-monitoring form asks it: InsereSMP numbers a new SMP,
// BuscaSMP answers its status, CancelaSMP cancels it. A call with another token than the
// configured one is refused in the reply (TransacaoOk false, one error message), as the
// service does. Every call is recorded with its SOAPAction and body.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/fakes/FakeServer.h"

namespace vs::fakes {

class ApisulSmpFake {
public:
    struct Chamada {
        std::string soapAction, operacao, corpo;
    };

    explicit ApisulSmpFake(int token = 4711);
    void Start() { server_.Start(); }
    void Stop() { server_.Stop(); }
    std::string Url() const { return server_.BaseUrl() + "/ApisulLog.Integracao.SMP.svc"; }

    int Ano() const { return 2026; }
    // Every call from now on answers with a SOAP fault (HTTP 500).
    void Falha(std::string texto) { falha_ = std::move(texto); }
    // Replies come that much later (to provoke a time-out).
    void Atraso(int ms) { atrasoMs_ = ms; }

    std::vector<Chamada> Chamadas() const;
    // Status of an SMP by number ("" when unknown): "Aberta" or "Cancelada".
    std::string Status(int numero) const;

private:
    Reply Responde(const Request& r);

    FakeServer server_;
    int token_;
    std::string falha_;
    int atrasoMs_ = 0;
    mutable std::mutex mu_;
    std::vector<Chamada> chamadas_;
    std::map<int, std::string> smps_;  // number -> status
    int proximo_ = 1001;
};

}  // namespace vs::fakes
