/*
 * Builds the delimited reply lines a test scripts for the SAT and decodes the last request body
 * sent to a path.
 */
#include "tests/support/fakes/SatServiceFake.h"

namespace vs::fakes {

std::string SatServiceFake::Envio(const std::string& protocolo, const std::string& chave, const std::string& status,
                                  const std::string& descricao, const std::string& d) {
    return protocolo + d + chave + d + status + d + descricao;
}

std::string SatServiceFake::Consulta(const std::string& chave, const std::string& status, const std::string& data,
                                     const std::string& hora, const std::string& numero, const std::string& descricao,
                                     const std::string& d) {
    // Eleven fields, with "0" filling the unnamed ones so the rest keep their position: status is
    // third, description tenth.
    return chave + d + "0" + d + status + d + "0" + d + data + d + hora + d + numero + d + "0" + d + "0" + d + descricao +
           d + "0";
}

std::string SatServiceFake::Cancelamento(const std::string& protocolo, const std::string& status,
                                         const std::string& descricao, const std::string& d) {
    return protocolo + d + status + d + descricao;
}

std::string SatServiceFake::UltimoTexto(const std::string& caminho) const {
    auto p = Pedidos(caminho);
    // back() on an empty list is undefined, hence the test before it.
    return p.empty() ? std::string() : Decodifica(p.back().corpo);
}

}  // namespace vs::fakes
