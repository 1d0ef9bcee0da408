#pragma once
// The manager screen's client of the vendor's manager service: one synchronous HTTP client per
// screen, configured from the company's e-document parameters.
//
// The service identifies company, group and user by the "ManagerAPIWeb" cookie on every request;
// its values (the password among them) are percent-encoded so that "&", ";" or "=" in them keep
// the cookie whole, and the cookie is never written to any log. The address is plain HTTP unless
// the configured host names "https://" itself; connect and reply time-outs come from the
// parameters (EDOC_TEMPO_CONEXAO, EDOC_TEMPO_RESPOSTA, seconds), so a hung service ends the wait
// with a clear message instead of freezing the screen.

#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/Variant.h"

class TDataSet;

using TCamposManager = std::vector<std::pair<std::string, std::string>>;

class TClienteManagerEdoc {
public:
    static constexpr int TempoConexaoPadrao = 15;  // seconds
    static constexpr int TempoRespostaPadrao = 60;

    std::string ServerURL;
    std::string delimitador;

    // Reads the connection settings of the open parameters row (EDOC_HOST ... EDOC_DELIMITADOR,
    // CNPJ, and the two time-outs when the row has them); the first missing setting raises its
    // "Atenção! ... não configurado(a)!" and leaves the client as it was. A Null CNPJ takes the
    // row's own.
    void Configura(TDataSet& Parametros, const Variant& CNPJ);
    // The same from values (the point-of-sale and in-process screens have their own rows).
    void Configura(const std::string& host, const std::string& porta, const std::string& grupo,
                   const std::string& usuario, const std::string& senha, const std::string& delim,
                   const std::string& cnpj, int tempoConexao = TempoConexaoPadrao,
                   int tempoResposta = TempoRespostaPadrao);
    bool Configurado() const { return !ServerURL.empty(); }
    const std::string& Grupo() const { return grupo_; }
    const std::string& CNPJ() const { return cnpj_; }

    // GET of ServerURL + path and query (query values already passed through Codifica).
    std::string Get(const std::string& caminho) const;
    // POST of the fields as an URL-encoded form; each value is encoded exactly once here.
    std::string Post(const std::string& caminho, const TCamposManager& campos) const;
    // The e-mail posts: "name=value" lines (an empty value drops its line) joined by CR LF and
    // encoded as one block, which is the whole body.
    std::string PostEmail(const std::string& caminho, const TCamposManager& campos) const;

    // Raises "<class> <message>" when the reply is an exception reply of the service.
    void validaException(const std::string& Retorno) const;
    bool validaExceptionSemRetornarExcecao(const std::string& Retorno) const;
    // The text after the first delimiter, trimmed (the message of a mode change or event).
    std::string TextoRetorno(const std::string& Retorno) const;

    // Percent-encoding of one query or form value (UTF-8 bytes; unreserved characters kept).
    static std::string Codifica(const std::string& valor);
    // The e-mail block encoding: blank as "+", letters, digits and !$'()*-.@_ kept.
    static std::string CodificaEmail(const std::string& texto);

private:
    std::string Envia(const std::string& metodo, const std::string& caminho, const std::string& corpo) const;
    std::string cookie_;
    std::string grupo_, cnpj_;
    int tempoConexao_ = TempoConexaoPadrao;
    int tempoResposta_ = TempoRespostaPadrao;
};
