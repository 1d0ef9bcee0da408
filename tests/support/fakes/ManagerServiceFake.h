// The e-document vendor's manager service on 127.0.0.1, as the e-document manager screen speaks
// to it: every path under "/ManagerAPIWeb/" answers from a script kept per path (replies in
// order, the last one repeating; an unscripted path answers an empty text), and every request is
// recorded with its form fields, query values and cookie fields decoded.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/fakes/FakeServer.h"

namespace vs::fakes {

class ManagerServiceFake {
public:
    // The service's own database keeps its NFS-e documents in this table (the columns the
    // library relies on); a test builds it where it stands for that database.
    static constexpr const char* kTabelaNFSe =
        "CREATE TABLE TspdNFSe (nrps VARCHAR2(20), situacao VARCHAR2(20), nprotocolo VARCHAR2(100), "
        "dtautorizacao DATE, nnota VARCHAR2(20), codverificacao VARCHAR2(20))";

    struct Pedido {
        std::string metodo;
        std::string caminho;                          // "/ManagerAPIWeb/nfe/envia"
        std::string consulta;                         // the raw query
        std::map<std::string, std::string> campos;    // form fields, or the query's values, decoded
        std::map<std::string, std::string> cookie;    // cnpj, grupo, usuario, senha, decoded
        std::string cookieBruto;
        std::string corpo;                            // as sent
        std::string Campo(const std::string& nome) const;
    };

    ManagerServiceFake();
    void Start() { server_.Start(); }
    void Stop() { server_.Stop(); }
    int Port() const { return server_.Port(); }

    // The next replies to the path (e.g. "/ManagerAPIWeb/nfe/consulta"), in order; a key with the
    // first query name ("/ManagerAPIWeb/nfe/modo?GETVENCIMENTOCERTIFICADO") scripts only those.
    void Responde(const std::string& caminho, std::vector<std::string> textos);
    // The replies to the path when its "Filtro" query value (decoded: "handle=77",
    // "cnpj=1 and idintegracao=20") is exactly this one; they come before the path's own.
    void RespondeFiltro(const std::string& caminho, const std::string& filtro, std::vector<std::string> textos);
    // A file served at this path outside the API (the addresses the service hands out for
    // downloads); its full address is Url(caminho).
    void Arquivo(const std::string& caminho, const std::string& conteudo);
    std::string Url(const std::string& caminho) const { return "http://127.0.0.1:" + std::to_string(Port()) + caminho; }
    // Every reply of the path waits this long first.
    void Atraso(const std::string& caminho, int ms);
    // The path answers with an HTTP status other than 200.
    void Status(const std::string& caminho, int status);

    std::vector<Pedido> Pedidos() const;
    std::vector<Pedido> Pedidos(const std::string& caminho) const;
    void Limpa() { server_.ClearRequests(); }

    // "a=1&b=2" split first, then each name and value percent-decoded ('+' as a blank).
    static std::map<std::string, std::string> Campos(const std::string& texto);
    static std::string Decodifica(const std::string& texto);

private:
    struct Roteiro {
        std::vector<std::string> respostas;
        size_t proxima = 0;
        int atrasoMs = 0;
        int status = 200;
    };
    FakeServer server_;
    std::mutex mu_;
    std::map<std::string, Roteiro> roteiros_;
    std::map<std::string, std::string> arquivos_;
};

}  // namespace vs::fakes
