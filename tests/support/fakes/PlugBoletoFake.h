// A fake of the vendor's boleto REST service on 127.0.0.1: inclusion of boletos in batches
// ("/api/v1/boletos/lote", replies with "_dados._sucesso" and "_dados._falha"), state query
// ("/api/v1/boletos?IdIntegracao="), print request ("/api/v1/boletos/impressao/lote", a
// protocol), the PDF of a protocol and the discard; every request must carry the software
// house's "cnpj-sh" and "token-sh" headers.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>

#include "tests/support/fakes/FakeServer.h"

namespace vs::fakes {

class PlugBoletoFake {
public:
    PlugBoletoFake();
    void Start() { server_.Start(); }
    void Stop() { server_.Stop(); }
    std::string BaseUrl() const { return server_.BaseUrl(); }
    FakeServer& Servidor() { return server_; }

    std::string CnpjSH = "11222333000181", TokenSH = "0123456789abcdef0123456789abcdef";
    // Boletos whose print request fails ("FALHA") or is still being processed.
    void Falha(const std::string& id);
    void Processando(const std::string& id);
    // The boletos the service knows.
    std::set<std::string> Registrados() const;
    void Esquece(const std::string& id);

private:
    FakeServer server_;
    mutable std::mutex m_;
    int proximo_ = 1;
    std::set<std::string> registrados_, falhas_, processando_;
};

}  // namespace vs::fakes
