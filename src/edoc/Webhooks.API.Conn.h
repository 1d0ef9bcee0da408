#pragma once
// Webhooks.API.Conn: the integration connector. Outside REST APIs are rows of
// KODRU_MAT.INTEGRACAO_API (address and basic-authentication credentials), their resources rows
// of INTEGRACAO_RECURSO, and every call leaves a row in INTEGRACAO_LOG. A call made inside the
// caller's transaction (a save that the peer may refuse) goes out at once, bounded by a time-out
// shorter than the database's lock wait; its log is written through the caller's session, inside
// that transaction, and written again should the caller roll its work back, so it stays.
//
// Reply contract: a JSON object with "status" and "message" ("mensagem" is read as "message");
// only "status" = "OK" is success.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

class TDatabase;

// Texts of the outcome of a call, by HTTP status (or 10061, a refused connection).
struct TResultadoIntegracao {
    std::string situacao;
    std::string ultimaMensagem;
    int resolveIntegracao;
};
TResultadoIntegracao ClassificaStatusIntegracao(int status);

class TConexao {
public:
    // Opens the connector's own connection with the main connection's "SERVER NAME",
    // "USER NAME", "PASSWORD" and "DEFAULT COMPANY", then enables the application role; it only
    // reads the API's row (writing there would wait for the caller's own write lock).
    TConexao();
    ~TConexao();
    TConexao(const TConexao&) = delete;
    TConexao& operator=(const TConexao&) = delete;

    bool RecursoHabilitado(const std::string& ANomeApi, const std::string& ANomeRecurso);
    std::string RetornaNomeServico(const std::string& ANomeApi, const std::string& ANomeRecurso);
    std::string RetornaNomeRecurso(const std::string& ANomeApi, const std::string& AServico);
    static std::string RetornaOperacao(const std::string& AOperacao);
    // {"documento", "operacao", "id_integracao" (a number)}.
    static nlohmann::json RetornaHeadJson(const std::string& ADocumento, const std::string& AOperacao,
                                          double Aid_integracao);
    // {"errorCode": "404", "status": "Erro", "message": AMensagem} as text.
    static std::string JsonErro(const std::string& AMensagem);

    // Sends AJson to the API's resource AServico with the method of AOperacao ("I" POST, "U" PUT,
    // "D" DELETE, "G" GET, other PATCH). With AJsonRetorno "N" the result is "OK" or an
    // exception carrying the reply's "message"; otherwise the reply text. HTTP error statuses
    // come back in the result and AStatusCode without an exception; other failures are logged
    // and raised again.
    void RequestJson(const std::string& ANomeApi, const std::string& AOperacao, std::string& Resultado,
                     const std::string& AJsonRetorno, const std::string& AMetodoLog, int& AStatusCode,
                     const nlohmann::json& AJson, const std::string& Aid_integracao, const std::string& AServico);

    void GravaLogIntegracao(const std::string& AServico, int AOperacao, const std::string& AMensagem,
                            const std::string& ANomeApi, const std::string& AIdentificador,
                            const std::string& AJsonRetorno, const std::string& AJsonEnvio, const std::string& AChave,
                            int AStatus);

    // The time-out of a call made inside the caller's transaction, which holds the write lock:
    // half the lock wait (the engine's 30 s when the session does not tell), at least a second,
    // at most the usual time-out.
    static int TempoLimiteNaTransacao(int lockWaitMs);

    // "SELECT <name>.NEXTVAL ..." on the main connection; "Sequence <name> não existe!" on failure.
    static double ProximoValorSequencia(const std::string& ASequencia);

private:
    std::unique_ptr<TDatabase> conexao_;
    std::string alias_;
};

// The connector of the current call (set while a post runs).
extern TConexao* Conexao;
