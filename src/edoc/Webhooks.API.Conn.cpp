// The integration connector: posts JSON to the resources of the integration tables and logs
// every call through the caller's session.

#include "src/edoc/Webhooks.API.Conn.h"

#include <algorithm>
#include <atomic>
#include <nlohmann/json.hpp>

#include "platform/data/DBTables.h"
#include "platform/net/Http.h"
#include "platform/data/WriteTransactions.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/U_DataModule_Library.h"

// Sends a JSON document to an outside API whose address is a table row, and keeps a log row of the
// outcome. RequestJson reads the address over the connector's own connection, sends, judges the
// reply and passes it to GravaLogIntegracao, which writes through Data_Base by way of GravaLinha.
// The lookups turn resource names into service names and back; the log needs the way back to find
// its resource. Inside a caller's transaction the send gets a bounded time-out and the log row is
// registered to be rewritten after a rollback. Data_Base must be registered before a TConexao is
// built.
TConexao* Conexao = nullptr;

namespace {

using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;

// Returns the query unopened: the caller binds the parameters, then calls Open or ExecSQL. It has
// no owner component, so the returned pointer alone frees it.
QueryPtr Consulta(const std::string& alias, const std::string& sql) {
    QueryPtr q(new TQuery(nullptr));
    q->DatabaseName = alias;
    q->SQL.SetText(sql);
    return q;
}

// codigo doubles as the index into the words of PalavraDe, so the two lists must keep the same
// order. Code 2, the GET, is also what RequestJson tests to leave out the body.
struct Operacao {
    int codigo;
    const char* metodo;
    const char* palavra;
};

// Only the first letter counts; anything but I, U, G and D is a patch.
Operacao OperacaoDe(const std::string& letra) {
    // An empty text takes the default branch through 'P'. The match is case-sensitive: "D" and
    // "DELETE" give DELETE, while "d" gives PATCH.
    switch (letra.empty() ? 'P' : letra[0]) {
        case 'I': return {0, "POST", "INCLUSÃO"};
        case 'U': return {1, "PUT", "ALTERAÇÃO"};
        case 'G': return {2, "GET", "CONSULTA"};
        case 'D': return {3, "DELETE", "EXCLUSÃO"};
        default: return {4, "PATCH", "PATCH"};
    }
}

const char* PalavraDe(int codigo) {
    static const char* const palavras[] = {"INCLUSÃO", "ALTERAÇÃO", "CONSULTA", "EXCLUSÃO", "PATCH"};
    // The range test keeps a code from outside 0 to 4 from reading past the array.
    return codigo >= 0 && codigo <= 4 ? palavras[codigo] : "PATCH";
}

const char* const kForaDoPadrao =
    "Atenção Json fora do padrão esperado pelo Velmorra ERP! Campos esperados: status e message, por favor verifique!";

// The platform's socket error text of a refused connection, as the outcome rule reads it.
bool ConexaoRecusada(const vs::net::ENetError& e) {
    // Refusal is recognised by wording, case-sensitively. A text that matches none of the three is
    // raised unchanged by RequestJson, and is then normally logged as 404 instead of 10061.
    const std::string& m = e.Message;
    return m.find("Couldn't connect") != std::string::npos || m.find("Connection refused") != std::string::npos ||
           m.find("Failed to connect") != std::string::npos;
}

// Numbers the connections so that two connectors alive at once in the process get different
// database names; the first is Conexao_Webhooks_1.
std::atomic<int> g_conexoes{0};

}  // namespace

// The last value becomes RESOLVE_INTEGRACAO of the log row: 1 leaves it pending, 0 closes it. For
// example 204 gives 0, and the 404 that RequestJson sets for its own failures gives the
// client-side pending text with 1. Codes in none of the ranges, such as 415, reach the last line
// and stay pending too.
TResultadoIntegracao ClassificaStatusIntegracao(int status) {
    if (status >= 200 && status <= 299) return {"Integração Concluida", "Integração OK", 0};
    if (status >= 300 && status <= 414) return {"Integração Pendente (Cliente)", "Integração com pendências", 1};
    if (status >= 500 && status <= 511) return {"Integração Pendente (Servidor)", "Integração com pendências", 1};
    if (status == 10061) return {"Conexão Recusada (Servidor não está online)", "Não Houve Integração", 1};
    return {"ERRO DESCONHECIDO", "Integração com pendências", 1};
}

// ---------------------------------------------------------------- connection

TConexao::TConexao() : conexao_(std::make_unique<TDatabase>()) {
    TDatabase* principal = TDatabase::FindDatabase("Data_Base");
    if (!principal) throw EDatabaseError("Data_Base");
    alias_ = "Conexao_Webhooks_" + std::to_string(++g_conexoes);
    conexao_->SetDatabaseName(alias_);
    conexao_->LoginPrompt = false;
    std::string servidor = principal->Params.Values("SERVER NAME");
    // The parameter may be blank on an open connection, so the name is then taken from the live
    // handle, which is tested because a closed connection may have none.
    if (servidor.empty() && principal->Handle()) servidor = principal->Handle()->ServerName();
    conexao_->Params.SetValues("SERVER NAME", servidor);
    conexao_->Params.SetValues("USER NAME", principal->Params.Values("USER NAME"));
    conexao_->Params.SetValues("PASSWORD", principal->Params.Values("PASSWORD"));
    conexao_->Params.SetValues("DEFAULT COMPANY", principal->Params.Values("DEFAULT COMPANY"));
    // Set before Open so that it already runs for this first connect. It captures this, which
    // stays valid because the class cannot be copied and owns the connection.
    conexao_->AfterConnect = [this](TObject*) { HabilitaPapelAplicacao(alias_); };
    conexao_->Open();
}

TConexao::~TConexao() {
    try {
        // An exception leaving a destructor would end the program, so a failed close is swallowed.
        conexao_->Close();
    } catch (...) {
    }
}

// ---------------------------------------------------------------- resources

namespace {

// How an API is found by its name, by the resource checks and by the call alike: its name in
// upper case contains the one asked for.
const std::string kApiPeloNome = "INSTR(UPPER(A.NOME), UPPER(:NOME_API)) > 0";

// Ends after a complete condition and a line break, so that callers can append further "AND"
// conditions. It is built from kApiPeloNome at start-up, in order of definition, so that constant
// must stay above it.
const std::string kRecurso =
    "SELECT R.STORED_PROCEDURE, R.NOME_RECURSO, A.URL\r\n"
    "  FROM KODRU_MAT.INTEGRACAO_RECURSO R, KODRU_MAT.INTEGRACAO_API A\r\n"
    " WHERE R.ID_INTEGRACAO_API = A.ID_INTEGRACAO_API\r\n"
    "   AND " + kApiPeloNome + "\r\n";

// The API a call goes to: one with an address first, the exact name before a longer one.
const std::string kApi =
    "SELECT A.ID_INTEGRACAO_API, A.NOME, A.URL, A.USUARIO, A.SENHA FROM KODRU_MAT.INTEGRACAO_API A\r\n"
    " WHERE " + kApiPeloNome + "\r\n"
    " ORDER BY CASE WHEN A.URL IS NULL THEN 1 ELSE 0 END, CASE WHEN UPPER(A.NOME) = UPPER(:NOME_API) THEN 0 ELSE 1 END,"
    " A.ID_INTEGRACAO_API";

}  // namespace

// True when at least one matching resource belongs to an API that has an address. This is a table
// lookup; the API itself is not contacted.
bool TConexao::RecursoHabilitado(const std::string& ANomeApi, const std::string& ANomeRecurso) {
    QueryPtr q = Consulta("Data_Base", kRecurso +
                                           "   AND UPPER(R.NOME_RECURSO) = UPPER(:NOME_RECURSO)\r\n"
                                           "   AND A.URL IS NOT NULL");
    q->ParamByName("NOME_API")->SetAsString(ANomeApi);
    q->ParamByName("NOME_RECURSO")->SetAsString(ANomeRecurso);
    q->Open();
    return !q->IsEmpty();
}

std::string TConexao::RetornaNomeServico(const std::string& ANomeApi, const std::string& ANomeRecurso) {
    QueryPtr q = Consulta("Data_Base", kRecurso + "   AND UPPER(R.NOME_RECURSO) = UPPER(:NOME_RECURSO)");
    q->ParamByName("NOME_API")->SetAsString(ANomeApi);
    q->ParamByName("NOME_RECURSO")->SetAsString(ANomeRecurso);
    q->Open();
    std::string s = q->IsEmpty() ? "" : q->FieldByName("STORED_PROCEDURE")->AsString();
    // With no row, or a row without a procedure name, the resource's own name serves as the
    // service name, which RequestJson puts at the end of the address.
    return s.empty() ? ANomeRecurso : s;
}

namespace {
// The reverse of RetornaNomeServico, with the same fallback to the name it was given. It is a free
// function so that RecursoDoLog can use it without a connector object.
std::string NomeRecurso(const std::string& ANomeApi, const std::string& AServico) {
    QueryPtr q = Consulta("Data_Base", kRecurso + "   AND UPPER(R.STORED_PROCEDURE) = UPPER(:SERVICO)");
    q->ParamByName("NOME_API")->SetAsString(ANomeApi);
    q->ParamByName("SERVICO")->SetAsString(AServico);
    q->Open();
    std::string s = q->IsEmpty() ? "" : q->FieldByName("NOME_RECURSO")->AsString();
    return s.empty() ? AServico : s;
}
}  // namespace

std::string TConexao::RetornaNomeRecurso(const std::string& ANomeApi, const std::string& AServico) {
    return NomeRecurso(ANomeApi, AServico);
}

// Compares the whole text, unlike OperacaoDe: "D" gives delete, but "DELETE" gives update, as does
// "G".
std::string TConexao::RetornaOperacao(const std::string& AOperacao) {
    if (AOperacao == "D") return "delete";
    if (AOperacao == "I") return "insert";
    return "update";
}

nlohmann::json TConexao::RetornaHeadJson(const std::string& ADocumento, const std::string& AOperacao,
                                         double Aid_integracao) {
    // A list made up of pairs becomes a JSON object. The id is a double, so 15 is written as 15.0.
    return nlohmann::json{{"documento", ADocumento}, {"operacao", AOperacao}, {"id_integracao", Aid_integracao}};
}

std::string TConexao::JsonErro(const std::string& AMensagem) {
    return nlohmann::json{{"errorCode", "404"}, {"status", "Erro"}, {"message", AMensagem}}.dump();
}

double TConexao::ProximoValorSequencia(const std::string& ASequencia) {
    const std::string nome = Trim(ASequencia);
    try {
        // A sequence name cannot be a bound parameter and is joined into the SQL, so characters
        // outside letters, digits, "_", "." and "$" are refused first. The cast matters because
        // isalnum is undefined for negative char values, which accented bytes can be.
        for (char c : nome)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$'))
                throw EDatabaseError(nome);
        QueryPtr q = Consulta("Data_Base", "SELECT " + nome + ".NEXTVAL SEQUENCIAL FROM DUAL");
        q->Open();
        return q->FieldByName("SEQUENCIAL")->AsFloat();
    } catch (const std::exception&) {
        // A refused name and a failed query end in this same message, with the name as the caller
        // gave it.
        throw Exception("Sequence " + ASequencia + " não existe!");
    }
}

// ---------------------------------------------------------------- the call

void TConexao::RequestJson(const std::string& ANomeApi, const std::string& AOperacao, std::string& Resultado,
                           const std::string& AJsonRetorno, const std::string& AMetodoLog, int& AStatusCode,
                           const nlohmann::json& AJson, const std::string& Aid_integracao, const std::string& AServico) {
    // Serialised once, so the text in the log is exactly the text that was sent.
    const std::string enviado = AJson.dump();
    const Operacao op = OperacaoDe(AOperacao);
    // The HTTP method and the logged word come from separate arguments and may differ: AOperacao
    // "I" with AMetodoLog "D" sends a POST and logs EXCLUSÃO.
    const int metodoLog = OperacaoDe(AMetodoLog).codigo;

    QueryPtr api = Consulta(alias_, kApi);
    api->ParamByName("NOME_API")->SetAsString(ANomeApi);
    api->Open();
    std::string url = api->IsEmpty() ? "" : Trim(api->FieldByName("URL")->AsString());
    if (url.empty()) {
        // Nothing was sent, so no log row is written, no exception is raised and AStatusCode keeps
        // the caller's value.
        Resultado = JsonErro("URL API não informado.");
        return;
    }
    while (!url.empty() && url.back() == '/') url.pop_back();

    vs::net::THttpRequest rq;
    rq.Method = op.metodo;
    // Trailing slashes were cut above so that a single one joins the parts: an address ending in
    // "api//" gives "api/" and then the service name.
    rq.Url = url + "/" + AServico;
    // A GET goes out without a body, though the log still records the JSON that was passed in.
    if (op.codigo != 2) rq.Body = enviado;
    rq.SetHeader("Content-Type", "application/json; charset=UTF-8");
    rq.SetHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    rq.SetHeader("User-Agent", "Mozilla/3.0 (compatible; Indy Library)");
    rq.UserName = Trim(api->FieldByName("USUARIO")->AsString());
    rq.Password = Trim(api->FieldByName("SENHA")->AsString());
    // Inside the caller's save the answer decides its commit: the call is waited for with the
    // write lock held, so it ends before another user's save would give up waiting for the lock.
    TDatabase* principal = TDatabase::FindDatabase("Data_Base");
    // Connected is tested before InTransaction, and the handle is used further down just when both
    // hold.
    const bool naTransacao = principal && principal->Connected() && principal->InTransaction();
    std::unique_ptr<vs::data::TOutsideCallInTransaction> permitida;
    if (naTransacao) {
        rq.TimeoutMs = TempoLimiteNaTransacao(principal->Handle()->LockWait());
        // The connect limit may not exceed the limit of the whole call, or connecting alone could
        // outlast it.
        rq.ConnectTimeoutMs = std::min(rq.ConnectTimeoutMs, rq.TimeoutMs);
        // Held by a pointer declared outside the if, so it lives until RequestJson ends and covers
        // the send and the logging.
        permitida = std::make_unique<vs::data::TOutsideCallInTransaction>();
    }

    std::string guardado;  // a reply outside the contract, kept for the result and the log
    // A flag apart from the text, because a reply outside the contract may itself be empty.
    bool temGuardado = false;
    try {
        vs::net::THttpResponse rs;
        try {
            rs = vs::net::THttpClient().Send(rq);
        } catch (const vs::net::ENetTimeout&) {
            // Caught ahead of ENetError so that a time-out is never tested for the wording of a
            // refusal. It goes on to the outer handler, which logs it.
            throw;
        } catch (const vs::net::ENetError& e) {
            // The wording is fixed because the outer handler reads the number by position: "10061"
            // starts at index 15 of this text.
            if (ConexaoRecusada(e)) throw Exception("Socket Error # 10061\r\nConnection refused.");
            throw;
        }
        AStatusCode = rs.StatusCode;
        if (rs.StatusCode >= 400) {
            // A 403 without a body would leave the caller with nothing to show, so an error
            // document is made for it. Other error bodies are handed over as they came.
            Resultado = (rs.StatusCode == 403 && rs.Body.empty()) ? JsonErro("403 : Permissão negada") : rs.Body;
            GravaLogIntegracao(AServico, metodoLog, "", ANomeApi, "", "", enviado, Aid_integracao, rs.StatusCode);
            return;
        }
        std::string resposta = rs.Body;
        const std::string de = "\"mensagem\"";
        // Replaces just the first occurrence, quotes included, so the word inside a longer text
        // value is left alone.
        if (size_t p = resposta.find(de); p != std::string::npos) resposta.replace(p, de.size(), "\"message\"");

        // A plain text search, not a parse: it decides whether the reply is kept as a contract
        // reply. The JSON is parsed further down, and just for "N".
        if (resposta.find("status") != std::string::npos && resposta.find("message") != std::string::npos) {
            GravaLogIntegracao(AServico, metodoLog, "", ANomeApi, "", resposta, enviado, Aid_integracao, rs.StatusCode);
            if (AJsonRetorno != "N") {
                Resultado = resposta;
                return;
            }
            // Parsing without exceptions gives a discarded value for malformed text. That is not
            // an object, so the raw reply becomes the result below.
            nlohmann::json j = nlohmann::json::parse(resposta, nullptr, false);
            if (j.is_object() && j.contains("status")) {
                const nlohmann::json& st = j["status"];
                // Anything but the exact string "OK" is a refusal, including "ok" and true. The
                // throw lands in the handler below, so a 200 reply with status "Erro" and message
                // "x" has its 200 row already and gains a second row with 404, and the caller gets
                // the exception "x".
                if (!(st.is_string() && st.get<std::string>() == "OK")) {
                    const nlohmann::json m = j.value("message", nlohmann::json());
                    // A string message is raised without its JSON quotes; another type is raised
                    // as its JSON text, so a missing message reads "null".
                    throw Exception(m.is_string() ? m.get<std::string>() : m.dump());
                }
                Resultado = "OK";
            } else {
                Resultado = resposta;
            }
            return;
        }
        guardado = resposta;
        temGuardado = true;
        // Thrown to reach the shared handler, which finds the stored reply and logs it next to
        // this text.
        throw Exception(kForaDoPadrao);
    } catch (const std::exception& e) {
        const std::string mensagem = e.what();
        const std::string t = Trim(mensagem);
        // "Socket Error # 10061" is 20 characters long, so the size test guarantees that the five
        // characters from index 15 exist. Other failures count as 404, which replaces an HTTP
        // status already stored, even 200.
        const int status = (t.size() >= 20 && t.substr(15, 5) == "10061") ? 10061 : 404;
        AStatusCode = status;
        Resultado = temGuardado ? guardado : JsonErro(mensagem);
        if (temGuardado)
            GravaLogIntegracao(AServico, metodoLog, mensagem, ANomeApi, "", guardado, enviado, Aid_integracao, status);
        else
            GravaLogIntegracao(AServico, metodoLog, "", ANomeApi, "", Resultado, enviado, Aid_integracao, status);
        // Raised after the log is written, as a plain Exception with the same text, so callers
        // cannot tell a time-out by its type.
        throw Exception(mensagem);
    }
}

namespace {

// Holds its own copies of the texts, because the rollback handler may use them after the arguments
// of the call are gone.
struct TLinhaLog {
    std::string servico, nomeApi, identificador, chave, json_envio, json_retorno, mensagem;
    int status = 0;
};

double RecursoDoLog(const std::string& ANomeApi, const std::string& AServico) {
    QueryPtr recurso = Consulta("Data_Base",
                                "SELECT ID_INTEGRACAO_RECURSO FROM KODRU_MAT.INTEGRACAO_RECURSO\r\n"
                                " WHERE NOME_RECURSO = :NOME_RECURSO\r\n"
                                "   AND INSTR(UPPER(STORED_PROCEDURE), UPPER(:SERVICO)) > 0\r\n"
                                " ORDER BY ID_INTEGRACAO_RECURSO");
    // When no resource has this procedure, NomeRecurso hands back the service name in upper case,
    // which then has to equal NOME_RECURSO exactly. Among several matches the lowest id wins.
    recurso->ParamByName("NOME_RECURSO")->SetAsString(NomeRecurso(ANomeApi, AnsiUpperCase(AServico)));
    recurso->ParamByName("SERVICO")->SetAsString(AServico);
    recurso->Open();
    return recurso->IsEmpty() ? 0 : recurso->FieldByName("ID_INTEGRACAO_RECURSO")->AsFloat();
}

// The log row, the earlier pending rows it resolves and the resource's last outcome; the id of
// the row written, 0 when the call's resource is not found (nothing is logged then).
double GravaLinha(const TLinhaLog& l) {
    const TResultadoIntegracao r = ClassificaStatusIntegracao(l.status);
    const double idRecurso = RecursoDoLog(l.nomeApi, l.servico);
    if (idRecurso == 0) return 0;
    // The id is taken before the UPDATE because the older rows are made to point at it.
    const double id = TConexao::ProximoValorSequencia("kodru_mat.sq_integracao_log");

    // Closes pending rows with the same resource, identifier and key, even if the new call failed
    // too, so the pending state moves to the newest row. With row 41 pending and 57 as the new id,
    // 41 gets ID_RESOLVE_INTEGRACAO 57 and RESOLVE_INTEGRACAO 0.
    QueryPtr resolve = Consulta("Data_Base",
                                "UPDATE KODRU_MAT.INTEGRACAO_LOG\r\n"
                                "   SET ID_RESOLVE_INTEGRACAO = :NOVO, RESOLVE_INTEGRACAO = 0\r\n"
                                " WHERE ID_INTEGRACAO_RECURSO = :RECURSO AND ID_INTEGRACAO_LOG < :NOVO\r\n"
                                "   AND IDENTIFICADOR = :IDENTIFICADOR AND CHAVE = :CHAVE AND RESOLVE_INTEGRACAO = 1");
    resolve->ParamByName("NOVO")->SetAsFloat(id);
    resolve->ParamByName("RECURSO")->SetAsFloat(idRecurso);
    resolve->ParamByName("IDENTIFICADOR")->SetAsString(l.identificador);
    resolve->ParamByName("CHAVE")->SetAsString(l.chave);
    resolve->ExecSQL();
    const bool resolveuAnterior = resolve->RowsAffected() > 0;

    QueryPtr log = Consulta("Data_Base",
                            "INSERT INTO KODRU_MAT.INTEGRACAO_LOG (ID_INTEGRACAO_LOG, ID_INTEGRACAO_RECURSO, TIMESTAMP_LOG,\r\n"
                            "  IDENTIFICADOR, CHAVE, SITUACAO, JSON_ENVIO, JSON_RETORNO, MENSAGEM_RETORNO, RESOLVE_INTEGRACAO)\r\n"
                            "VALUES (:ID, :RECURSO, :AGORA, :IDENTIFICADOR, :CHAVE, :SITUACAO, :ENVIO, :RETORNO, :MENSAGEM,\r\n"
                            "  :RESOLVE)");
    log->ParamByName("ID")->SetAsFloat(id);
    log->ParamByName("RECURSO")->SetAsFloat(idRecurso);
    log->ParamByName("AGORA")->SetAsDateTime(Now());
    log->ParamByName("IDENTIFICADOR")->SetAsString(l.identificador);
    log->ParamByName("CHAVE")->SetAsString(l.chave);
    log->ParamByName("SITUACAO")->SetAsString(r.situacao);
    log->ParamByName("ENVIO")->SetAsString(l.json_envio);
    log->ParamByName("RETORNO")->SetAsString(l.json_retorno);
    log->ParamByName("MENSAGEM")->SetAsString(l.mensagem);
    log->ParamByName("RESOLVE")->SetAsFloat(r.resolveIntegracao);
    log->ExecSQL();

    // When an earlier pending row was closed above, the resource keeps the time and message it
    // had.
    if (!resolveuAnterior) {
        QueryPtr up = Consulta("Data_Base",
                               "UPDATE KODRU_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = :PONTEIRO,\r\n"
                               "       ULTIMA_MENSAGEM = :MENSAGEM WHERE ID_INTEGRACAO_RECURSO = :RECURSO");
        up->ParamByName("PONTEIRO")->SetAsString(FormatDateTime("dd/mm/yyyy hh:nn:ss", Now()));
        up->ParamByName("MENSAGEM")->SetAsString(r.ultimaMensagem);
        up->ParamByName("RECURSO")->SetAsFloat(idRecurso);
        up->ExecSQL();
    }
    return id;
}

// Tells the rollback handler whether the row outlived the rollback.
bool LinhaGravada(double id) {
    QueryPtr q = Consulta("Data_Base", "SELECT 1 FROM KODRU_MAT.INTEGRACAO_LOG WHERE ID_INTEGRACAO_LOG = :ID");
    q->ParamByName("ID")->SetAsFloat(id);
    q->Open();
    return !q->IsEmpty();
}

}  // namespace

void TConexao::GravaLogIntegracao(const std::string& AServico, int AOperacao, const std::string& AMensagem,
                                  const std::string& ANomeApi, const std::string& AIdentificador,
                                  const std::string& AJsonRetorno, const std::string& AJsonEnvio,
                                  const std::string& AChave, int AStatus) {
    const std::string palavra = PalavraDe(AOperacao);
    TLinhaLog l;
    l.servico = AServico;
    l.nomeApi = ANomeApi;
    // The word is part of what GravaLinha matches on, so a later ALTERAÇÃO does not close a
    // pending INCLUSÃO with the same key.
    l.identificador = AIdentificador.empty() ? palavra : AIdentificador + " " + palavra;
    l.chave = AChave;
    l.json_envio = AJsonEnvio;
    l.json_retorno = AJsonRetorno;
    l.mensagem = AMensagem.empty() ? AJsonRetorno : AMensagem;
    l.status = AStatus;
    const double id = GravaLinha(l);
    // Written inside the caller's transaction: a caller that rolls its work back (the peer
    // refused its save) keeps the call's log all the same.
    TDatabase* principal = TDatabase::FindDatabase("Data_Base");
    // An id of 0 means no resource was found, so there is no row to restore. The lambda copies the
    // line and the id because it runs after this method has returned.
    if (id != 0 && principal && principal->InTransaction())
        principal->AfterRollback([l, id] {
            // The check avoids a duplicate if the row survived. A rewrite repeats all of
            // GravaLinha, with a new id and the current time, since the rollback undid its updates
            // as well.
            if (!LinhaGravada(id)) GravaLinha(l);
        });
}

int TConexao::TempoLimiteNaTransacao(int lockWaitMs) {
    // A negative wait means unknown and counts as 30000, so half is 15000 before the limits apply.
    // A wait of 1500 gives 750, raised to 1000.
    const int espera = lockWaitMs < 0 ? 30000 : lockWaitMs;
    return std::clamp(espera / 2, 1000, vs::net::kDefaultTimeoutMs);
}
