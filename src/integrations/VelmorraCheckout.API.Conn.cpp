// The card checkout's REST connector: request, authentication and the log of each call.

#include "src/integrations/VelmorraCheckout.API.Conn.h"

#include <atomic>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/U_DataModule_Library.h"
#include "src/integrations/ConexaoIntegracao.h"
#include "src/integrations/IntegracaoRest.h"

namespace {

using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;

// Ties an unopened query to a connection by its alias name. Callers get the alias from
// Conexao().DatabaseName(), which opens the connection first, then bind the parameters and call
// Open or ExecSQL.
QueryPtr Consulta(const std::string& alias, const std::string& sql) {
    QueryPtr q(new TQuery(nullptr));
    q->DatabaseName = alias;
    q->SQL.SetText(sql);
    return q;
}

// The HTTP verb to send and the word for the log row. RequestJson looks them up from two separate
// letters, AOperacao for the verb and AMetodoLog for the word, so a POST can be logged as
// CONSULTA.
struct TMetodo {
    const char* http;
    const char* log;
};

// Only the first letter counts; anything but I, U, G and D is a patch.
TMetodo RetornaMetodo(const std::string& letra) {
    // An empty text counts as 'P' and lands in the default. The match is case-sensitive, so "i" is
    // a PATCH too.
    switch (letra.empty() ? 'P' : letra[0]) {
        case 'I': return {"POST", "INCLUSÃO"};
        case 'U': return {"PUT", "ALTERAÇÃO"};
        case 'G': return {"GET", "CONSULTA"};
        case 'D': return {"DELETE", "EXCLUSÃO"};
        default: return {"PATCH", "PATCH"};
    }
}

// What a status code writes to the tables: situacao and resolve go to the log row, ultimaMensagem
// to the resource's own row.
struct TSituacao {
    const char* situacao;
    const char* ultimaMensagem;
    int resolve;
};

// For example 201 gives "Integração Concluida" with resolve 0, 404 the client pending text and 503
// the server one, both with resolve 1. A code outside the three ranges, such as 0, gets "ERRO
// DESCONHECIDO" and resolve 1.
TSituacao SituacaoDe(int status) {
    if (status >= 200 && status <= 299) return {"Integração Concluida", "Integração OK", 0};
    if (status >= 300 && status <= 414) return {"Integração Pendente (Cliente)", "Integração com pendências", 1};
    if (status >= 500 && status <= 511) return {"Integração Pendente (Servidor)", "Integração com pendências", 1};
    return {"ERRO DESCONHECIDO", "Integração com pendências", 1};
}

const char* const kDadosAPI =
    "SELECT ID_INTEGRACAO_API, NOME, URL, TRIM(USUARIO) USUARIO, TRIM(SENHA) SENHA, TRIM(TOKEN) TOKEN\r\n"
    "  FROM KODRU_MAT.INTEGRACAO_API\r\n"
    " WHERE ID_INTEGRACAO_API = :id_integracao_api";

// Left open at the end so that a caller can append a condition. RecursoHabilitado and
// RetornaNomeServico add the URL test; GravaLogIntegracao runs it as it stands, so a call refused
// for lack of a URL still finds its resource and is logged.
const char* const kRecurso =
    "SELECT R.ID_INTEGRACAO_RECURSO, R.STORED_PROCEDURE\r\n"
    "  FROM KODRU_MAT.INTEGRACAO_RECURSO R, KODRU_MAT.INTEGRACAO_API A\r\n"
    " WHERE R.ID_INTEGRACAO_API = A.ID_INTEGRACAO_API\r\n"
    "   AND A.ID_INTEGRACAO_API = :id_integracao_api\r\n"
    "   AND UPPER(R.NOME_RECURSO) = UPPER(:nome_recurso)\r\n";

// Shared by all connectors of the process, so that each connection gets an alias of its own
// ("VelmorraCheckout_1", then "_2"). Atomic because connectors may open on different threads.
std::atomic<int> g_conexoes{0};

}  // namespace

TVelmorraCheckoutConn::TVelmorraCheckoutConn() : TimeoutMs(vs::integrations::kRestTimeoutMs) {}

// An exception leaving a destructor would end the program, so a failing Close is swallowed. A
// connector that was never used has no connection to close.
TVelmorraCheckoutConn::~TVelmorraCheckoutConn() {
    if (!conexao_) return;
    try {
        conexao_->Close();
    } catch (...) {
    }
}

// Reuses the connection while it is up; otherwise replaces it with a new one under a new alias.
// The replacement destroys the old TDatabase, so a reference or alias from an earlier call must
// not be kept: ask again before each use.
TDatabase& TVelmorraCheckoutConn::Conexao() {
    if (conexao_ && conexao_->Connected()) return *conexao_;
    conexao_ = std::make_unique<TDatabase>();
    alias_ = "VelmorraCheckout_" + std::to_string(++g_conexoes);
    // The login of the application-server session the thread runs, else Database1's.
    vs::integrations::PreparaConexaoIntegracao(*conexao_, alias_, vs::integrations::TOrigemLogin::SessaoServidor);
    conexao_->Open();
    return *conexao_;
}

// ---------------------------------------------------------------- helpers

std::string TVelmorraCheckoutConn::RetornaJsonErro(const std::string& AMensagem, int AStatus) {
    // ordered_json keeps the keys in the order they are added, where the plain json type would
    // sort them. The status goes out as text: 500 becomes "errorCode":"500".
    nlohmann::ordered_json j;
    j["errorCode"] = std::to_string(AStatus);
    j["status"] = "Erro";
    j["message"] = AMensagem;
    return j.dump();
}

// The reply body RequestJson hands back for an empty 404 on a payment that is no longer in date.
// It is built from the inside out, payment into order into product, with one time read at the
// start so that all three createdDate values agree.
std::string TVelmorraCheckoutConn::RetornaJsonPagamentoExpirado() {
    const std::string agora = vs::integrations::DataHoraISO8601Utc(Now());
    nlohmann::ordered_json pagamento;
    pagamento["$id"] = "3";
    pagamento["price"] = "0";
    pagamento["numberOfPayments"] = "1";
    pagamento["createdDate"] = agora;
    pagamento["status"] = "EXPIRED";
    nlohmann::ordered_json pedido;
    pedido["$id"] = "2";
    pedido["orderNumber"] = "";
    pedido["createdDate"] = agora;
    pedido["payment"] = pagamento;
    nlohmann::ordered_json j;
    j["$id"] = "1";
    j["productId"] = "";
    j["createdDate"] = agora;
    j["orders"] = nlohmann::ordered_json::array({pedido});
    return j.dump();
}

nlohmann::ordered_json TVelmorraCheckoutConn::RetornaHeadJson(const std::string& ADocumento,
                                                              const std::string& AOperacao,
                                                              const std::string& Aid_integracao) {
    nlohmann::ordered_json j;
    j["documento"] = ADocumento;
    j["operacao"] = AOperacao;
    // Written as a JSON number rather than a quoted text, so Aid_integracao has to hold a number.
    j["id_integracao"] = StrToFloat(Aid_integracao);
    return j;
}

// Compares the whole text, unlike RetornaMetodo, which reads only the first letter: "Insert" gives
// "update" here but POST there. An empty text is also "update".
std::string TVelmorraCheckoutConn::RetornaOperacao(const std::string& AOperacao) {
    if (AOperacao == "D") return "delete";
    if (AOperacao == "I") return "insert";
    return "update";
}

// Enabled means that the resource is registered for the API, whatever the case of its name, and
// that the API has a URL. Database errors reach the caller, as this method has no catch.
bool TVelmorraCheckoutConn::RecursoHabilitado(const std::string& AIdAPI, const std::string& ANomeRecurso) {
    QueryPtr q = Consulta(Conexao().DatabaseName(), std::string(kRecurso) + "   AND A.URL IS NOT NULL");
    q->ParamByName("id_integracao_api")->SetAsString(AIdAPI);
    q->ParamByName("nome_recurso")->SetAsString(ANomeRecurso);
    q->Open();
    return !q->IsEmpty();
}

std::string TVelmorraCheckoutConn::RetornaNomeServico(const std::string& AIdAPI, const std::string& ANomeRecurso) {
    // Converted before Conexao() is called, so a malformed id fails without opening a connection.
    const int id = StrToInt(AIdAPI);
    QueryPtr q = Consulta(Conexao().DatabaseName(), std::string(kRecurso) + "   AND A.URL IS NOT NULL");
    q->ParamByName("id_integracao_api")->SetAsInteger(id);
    q->ParamByName("nome_recurso")->SetAsString(ANomeRecurso);
    q->Open();
    // With no registered resource, or no URL on its API, the resource name itself serves as the
    // service name.
    if (q->IsEmpty()) return ANomeRecurso;
    return q->FieldByName("STORED_PROCEDURE")->AsString();
}

double TVelmorraCheckoutConn::RetornaSequencia(const std::string& ANome) {
    const std::string nome = Trim(ANome);
    try {
        // The sequence name is joined into the SQL text, since an identifier cannot be a bind
        // parameter, so only letters, digits, "_", "." and "$" may pass. The dot is needed for
        // names with a schema, such as kodru_mat.sq_integracao_log.
        for (char c : nome)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$'))
                throw EDatabaseError(nome);
        QueryPtr q = Consulta(Conexao().DatabaseName(), "SELECT " + nome + ".NEXTVAL SEQUENCIAL FROM DUAL");
        q->Open();
        return q->FieldByName("SEQUENCIAL")->AsFloat();
    } catch (const std::exception&) {
        // A refused name and a failed query end in the same message, which replaces the database's
        // own text.
        throw Exception("Sequence " + nome + " não existe!");
    }
}

// ---------------------------------------------------------------- the call

std::string TVelmorraCheckoutConn::RequestJson(const std::string& AIdAPI, const std::string& AOperacao,
                                               const std::string& AServico, const std::string& ARecurso,
                                               const std::string& Aid_integracao, const nlohmann::ordered_json& AJson,
                                               const std::string& AParametro, int& AStatusCode,
                                               std::string& AJsonRetorno, const std::string& AMetodoLog,
                                               TAutenticacao AAutenticacao, bool AVerificaVigencia,
                                               bool ADataVigente) {
    // Cleared first so that a call that gets no reply does not leave the caller with the text of
    // an earlier one.
    AJsonRetorno.clear();
    const TMetodo metodo = RetornaMetodo(AOperacao);
    const std::string operacaoLog = RetornaMetodo(AMetodoLog).log;
    // A null JSON goes out as an empty object. The same text is used as the request body, whatever
    // the verb, and as the sent text in the log.
    const std::string enviado = AJson.is_null() ? "{}" : AJson.dump();
    std::string falha;
    int statusErro = 0;
    try {
        QueryPtr api = Consulta(Conexao().DatabaseName(), kDadosAPI);
        api->ParamByName("id_integracao_api")->SetAsString(AIdAPI);
        api->Open();
        std::string url = api->IsEmpty() ? "" : api->FieldByName("URL")->AsString();
        // Drops one closing slash because the join below adds its own: "host/api/" and "pedido"
        // give "host/api/pedido". A URL of just "/" becomes empty and is reported as missing.
        if (!url.empty() && url.back() == '/') url.pop_back();
        if (url.empty()) {
            // Nothing is sent in this branch; the 500 is the connector's own. It is the one
            // failure where AJsonRetorno also receives the error JSON.
            AStatusCode = 500;
            AJsonRetorno = RetornaJsonErro("URL API não informado.", 500);
            falha = "URL API não informado.";
            statusErro = 500;
        } else {
            vs::net::THttpRequest rq;
            rq.Method = metodo.http;
            const std::string recurso = AParametro.empty() ? AServico : AServico + "/" + AParametro;
            rq.Url = url + "/" + recurso;
            rq.Body = enviado;
            rq.SetHeader("Content-Type", "application/json");
            rq.TimeoutMs = TimeoutMs;
            // BASIC takes the user and password of the API row; any other value sends the row's
            // stored token as it is, with no token request made here.
            if (AAutenticacao == TAutenticacao::BASIC) {
                rq.UserName = api->FieldByName("USUARIO")->AsString();
                rq.Password = api->FieldByName("SENHA")->AsString();
            } else {
                rq.SetHeader("Authorization", "Bearer " + api->FieldByName("TOKEN")->AsString());
            }
            // The inner try keeps network failures apart from database ones: no reply gives the
            // fixed text and code "0", while the outer catch reports the exception's own message.
            // In both cases AStatusCode keeps the value the caller passed in, and that value is
            // logged.
            try {
                const vs::net::THttpResponse rs = vs::integrations::EnviaComRedirecionamento(rq);
                AJsonRetorno = rs.Body;
                AStatusCode = rs.StatusCode;
                if (rs.StatusCode > 299) {
                    // An empty 404 counts as an expired payment only if the caller asked for the
                    // check and says the date is no longer valid. falha then stays empty, so the
                    // result is "OK" with the EXPIRED document in AJsonRetorno, while AStatusCode
                    // remains 404.
                    if (AVerificaVigencia && rs.Body.empty() && rs.StatusCode == 404 && !ADataVigente) {
                        AJsonRetorno = RetornaJsonPagamentoExpirado();
                    } else {
                        falha = "Erro ao executar " + rs.Body;
                        statusErro = rs.StatusCode;
                    }
                }
            } catch (const vs::net::ENetError&) {
                falha = "Erro ao executar ";
                statusErro = 0;
            }
        }
    } catch (const std::exception& e) {
        // The API row could not be read: nothing was sent.
        falha = e.what();
        statusErro = 0;
    }
    // An empty falha is the only mark of success. A 422 with body "x" returns errorCode "422" and
    // the message "Erro ao executar x", while AJsonRetorno keeps the raw "x".
    const std::string resultado = falha.empty() ? "OK" : RetornaJsonErro(falha, statusErro);
    try {
        GravaLogIntegracao(AIdAPI, ARecurso, operacaoLog, AStatusCode, Aid_integracao, enviado,
                           falha.empty() ? AJsonRetorno : resultado);
    } catch (...) {
        // A log that cannot be written never changes the call's outcome.
    }
    return resultado;
}

// Inserts the log row, fills in its JSON texts, then updates the resource's row. An exception from
// any step skips the rest and is swallowed by RequestJson.
void TVelmorraCheckoutConn::GravaLogIntegracao(const std::string& AIdAPI, const std::string& ARecurso,
                                               const std::string& AOperacaoLog, int AStatus,
                                               const std::string& AChave, const std::string& AJsonEnvio,
                                               const std::string& AJsonRetorno) {
    const std::string alias = Conexao().DatabaseName();
    QueryPtr recurso = Consulta(alias, kRecurso);
    recurso->ParamByName("id_integracao_api")->SetAsString(AIdAPI);
    recurso->ParamByName("nome_recurso")->SetAsString(ARecurso);
    recurso->Open();
    // A resource that is not registered for the API has no id to log under, so the call leaves no
    // trace in the log.
    if (recurso->IsEmpty()) return;
    const double idRecurso = recurso->FieldByName("ID_INTEGRACAO_RECURSO")->AsFloat();
    // Drawn before the insert because the update of the texts needs the same id to find the new
    // row.
    const double id = RetornaSequencia("kodru_mat.sq_integracao_log");
    const TSituacao s = SituacaoDe(AStatus);
    const TDateTime agora = Now();

    QueryPtr log = Consulta(alias,
                            "INSERT INTO KODRU_MAT.INTEGRACAO_LOG (ID_INTEGRACAO_LOG, ID_INTEGRACAO_RECURSO, TIMESTAMP_LOG,\r\n"
                            "  IDENTIFICADOR, CHAVE, SITUACAO, RESOLVE_INTEGRACAO)\r\n"
                            "VALUES (:id, :recurso, :agora, :identificador, :chave, :situacao, :resolve)");
    log->ParamByName("id")->SetAsFloat(id);
    log->ParamByName("recurso")->SetAsFloat(idRecurso);
    log->ParamByName("agora")->SetAsDateTime(agora);
    log->ParamByName("identificador")->SetAsString(AOperacaoLog);
    log->ParamByName("chave")->SetAsString(AChave);
    log->ParamByName("situacao")->SetAsString(s.situacao);
    log->ParamByName("resolve")->SetAsInteger(s.resolve);
    log->ExecSQL();

    // The texts follow in a second statement, so the row must already exist. The reply fills two
    // columns from the single :retorno parameter.
    QueryPtr textos = Consulta(alias,
                               "UPDATE KODRU_MAT.INTEGRACAO_LOG SET JSON_ENVIO = :envio, JSON_RETORNO = :retorno,\r\n"
                               "       MENSAGEM_RETORNO = :retorno WHERE ID_INTEGRACAO_LOG = :id");
    textos->ParamByName("envio")->SetAsString(AJsonEnvio);
    textos->ParamByName("retorno")->SetAsString(AJsonRetorno);
    textos->ParamByName("id")->SetAsFloat(id);
    textos->ExecSQL();

    QueryPtr up = Consulta(alias,
                           "UPDATE KODRU_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = :ponteiro,\r\n"
                           "       ULTIMA_MENSAGEM = :mensagem WHERE ID_INTEGRACAO_RECURSO = :recurso");
    // Stored as text, from the same instant as the log row; "nn" is the minutes, as "mm" is the
    // month. Each logged call overwrites it, so the resource shows only its latest one.
    up->ParamByName("ponteiro")->SetAsString(FormatDateTime("dd/mm/yyyy hh:nn:ss", agora));
    up->ParamByName("mensagem")->SetAsString(s.ultimaMensagem);
    up->ParamByName("recurso")->SetAsFloat(idRecurso);
    up->ExecSQL();
}
