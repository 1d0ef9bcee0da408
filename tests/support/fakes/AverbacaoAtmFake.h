// The insurer's endorsement service (rpc/encoded SOAP in ISO-8859-1, namespace
// "urn:ATMWebSvr") on 127.0.0.1: every call is recorded with its operation, its SOAP action,
// its content type and its arguments read back as UTF-8; the answer text is scripted.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/support/fakes/FakeServer.h"

namespace vs::fakes {

class AverbacaoAtmFake {
public:
    struct Chamada {
        std::string operacao, soapAction, contentType;
        bool declaraLatin1 = false;  // the envelope's XML declaration says ISO-8859-1
        std::string bruto;           // the body as received
        std::map<std::string, std::string> argumentos;
    };

    AverbacaoAtmFake();
    void Start() { server_.Start(); }
    void Stop() { server_.Stop(); }
    std::string Url() const { return server_.BaseUrl() + "/index.soap"; }
    std::string Servidor() const { return server_.BaseUrl() + "/"; }

    // The text every call answers with (the service's XML, sent escaped in the result).
    void Responde(std::string texto) { resposta_ = std::move(texto); }

    std::vector<Chamada> Chamadas() const;

private:
    FakeServer server_;
    std::string resposta_;
};

}  // namespace vs::fakes
