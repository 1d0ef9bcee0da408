// The manager service at a point of sale that drives its SAT device, on 127.0.0.1: the manager
// fake's scripted paths and recorded requests, with the SAT's reply lines and the CF-e text of
// a send (the whole body percent-encoded) decoded.
#pragma once

#include <string>

#include "tests/support/fakes/ManagerServiceFake.h"

namespace vs::fakes {

class SatServiceFake : public ManagerServiceFake {
public:
    // protocol|key|status|description
    static std::string Envio(const std::string& protocolo, const std::string& chave, const std::string& status,
                             const std::string& descricao, const std::string& d = "|");
    // key|-|status|-|yyyy-mm-dd|hh:nn:ss|number|-|-|description|-
    static std::string Consulta(const std::string& chave, const std::string& status, const std::string& data,
                                const std::string& hora, const std::string& numero, const std::string& descricao,
                                const std::string& d = "|");
    // protocol|status|description
    static std::string Cancelamento(const std::string& protocolo, const std::string& status,
                                    const std::string& descricao, const std::string& d = "|");
    // The decoded body of the last request to the path ("" without one).
    std::string UltimoTexto(const std::string& caminho) const;
};

}  // namespace vs::fakes
