// The REST integration connector of the card checkout: one JSON request to a resource of an
// outside API of the integration tables (KODRU_MAT.INTEGRACAO_API / INTEGRACAO_RECURSO), each
// call logged in KODRU_MAT.INTEGRACAO_LOG on the connector's own database connection. It never
// raises to its caller: RequestJson answers "OK" or an error JSON text.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

class TDatabase;

enum class TAutenticacao { BASIC, OAUTH2 };

class TVelmorraCheckoutConn {
public:
    // The connection opens on first use, with the login of the library's Database1.
    TVelmorraCheckoutConn();
    ~TVelmorraCheckoutConn();
    TVelmorraCheckoutConn(const TVelmorraCheckoutConn&) = delete;
    TVelmorraCheckoutConn& operator=(const TVelmorraCheckoutConn&) = delete;

    std::string RequestJson(const std::string& AIdAPI, const std::string& AOperacao, const std::string& AServico,
                            const std::string& ARecurso, const std::string& Aid_integracao,
                            const nlohmann::ordered_json& AJson, const std::string& AParametro, int& AStatusCode,
                            std::string& AJsonRetorno, const std::string& AMetodoLog, TAutenticacao AAutenticacao,
                            bool AVerificaVigencia, bool ADataVigente);

    bool RecursoHabilitado(const std::string& AIdAPI, const std::string& ANomeRecurso);
    // EConvertError when AIdAPI is not a whole number.
    std::string RetornaNomeServico(const std::string& AIdAPI, const std::string& ANomeRecurso);
    static nlohmann::ordered_json RetornaHeadJson(const std::string& ADocumento, const std::string& AOperacao,
                                                  const std::string& Aid_integracao);
    static std::string RetornaOperacao(const std::string& AOperacao);

    // {"errorCode", "status": "Erro", "message"}; errorCode is the HTTP status of the failure
    // ("0" when no reply arrived).
    static std::string RetornaJsonErro(const std::string& AMensagem, int AStatus);
    static std::string RetornaJsonPagamentoExpirado();

    // The request time-out (the services' 30 seconds unless a caller says otherwise).
    int TimeoutMs;

    TDatabase& Conexao();

private:
    void GravaLogIntegracao(const std::string& AIdAPI, const std::string& ARecurso, const std::string& AOperacaoLog,
                            int AStatus, const std::string& AChave, const std::string& AJsonEnvio,
                            const std::string& AJsonRetorno);
    double RetornaSequencia(const std::string& ANome);

    std::unique_ptr<TDatabase> conexao_;
    std::string alias_;
};
