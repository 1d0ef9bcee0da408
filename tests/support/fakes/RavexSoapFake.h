// The Ravex trip-monitoring service (ASMX, SOAP 1.1 document/literal, port
// SiviraFullWebServiceSoap) on 127.0.0.1, as far as the trip send and cancel ask it:
// ImportarViagem registers a trip and answers its id, CancelarViagem cancels one by id or by
// identifier. A wrong login is refused in the reply (Id 0 with a message), as the service does.
// Every call is recorded with its SOAPAction and body.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/fakes/FakeServer.h"

namespace vs::fakes {

class RavexSoapFake {
public:
    struct Chamada {
        std::string soapAction, operacao, corpo;
    };

    RavexSoapFake(std::string login = "velmorra", std::string senha = "segredo-ravex");
    void Start() { server_.Start(); }
    void Stop() { server_.Stop(); }
    std::string Url() const { return server_.BaseUrl() + "/sivirafull/Service.asmx"; }

    // Every call from now on answers with a SOAP fault (HTTP 500).
    void Falha(std::string texto) { falha_ = std::move(texto); }
    // The next cancellation is answered with this Id and message, whatever the trip.
    void RespostaCancelamento(int id, std::string mensagem) {
        cancelaId_ = id;
        cancelaMsg_ = std::move(mensagem);
        cancelaFixa_ = true;
    }

    std::vector<Chamada> Chamadas() const;
    // Status of a trip by id ("" when unknown): "Importada" or "Cancelada".
    std::string Status(int id) const;

private:
    Reply Responde(const Request& r);

    FakeServer server_;
    std::string login_, senha_, falha_;
    mutable std::mutex mu_;
    std::vector<Chamada> chamadas_;
    std::map<int, std::string> viagens_;        // id -> status
    std::map<std::string, int> porIdentificador_;
    int proximo_ = 5001;
    bool cancelaFixa_ = false;
    int cancelaId_ = 0;
    std::string cancelaMsg_;
};

}  // namespace vs::fakes
