// The vendor's XML-store web service (SOAP port type ISDM, rpc/encoded, namespace
// "urn:U_SDM-ISDM") on 127.0.0.1, as far as the inbound invoices ask it: ConsultaNotasDestinadas
// answers with the scripted documents (NFeStruct of "urn:U_SDM") whose key the call's
// condition names; every call is recorded with its arguments.
#pragma once

#include <string>
#include <vector>

#include "tests/support/fakes/FakeServer.h"

namespace vs::fakes {

class XmlStoreFake {
public:
    struct Documento {
        std::string chave;
        std::string situacao;  // "AUTORIZADA", "CANCELADA" ...
        std::string serie = "1";
        int nnf = 1;
    };
    struct Consulta {
        std::string soapAction;
        std::string grupo, cnpj, datainicial, datafinal, customwhere;
        int limit = 0;
    };

    XmlStoreFake();
    void Start() { server_.Start(); }
    void Stop() { server_.Stop(); }
    std::string Url() const { return server_.BaseUrl() + "/XmlDbWS.dll/soap/ISDM"; }

    // Documents the service knows; a call returns those whose key appears in its condition.
    void Documentos(std::vector<Documento> docs) { docs_ = std::move(docs); }
    // Every call from now on answers with a SOAP fault.
    void Falha(std::string texto) { falha_ = std::move(texto); }

    std::vector<Consulta> Consultas() const;

private:
    FakeServer server_;
    std::vector<Documento> docs_;
    std::string falha_;
};

}  // namespace vs::fakes
