#pragma once
// The XML-store service as the invoice editor's key check asks it: the documents addressed to
// the company's CNPJ and group between two dates ("dd/mm/yyyy"), at most Limite, filtered by
// the service's condition text.

#include <string>
#include <vector>

struct TNotaDestinada {
    std::string chave;
    std::string situacao;
};

using TConsultaNotasDestinadas = std::vector<TNotaDestinada> (*)(const std::string& Grupo, const std::string& CNPJ,
                                                                 const std::string& DataInicial, const std::string& DataFinal,
                                                                 int Limite, const std::string& CustomWhere);
// Over the SOAP proxy of the service by default; tests may put another in its place.
extern TConsultaNotasDestinadas ConsultaNotasDestinadas;

// A value of the manager service's cookie, percent-encoded.
std::string CodificaValorCookie(const std::string& Valor);
