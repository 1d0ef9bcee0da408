// The trip-monitoring form's release and cancellation operations: Pathfind's loading
// confirmation, trip release, its query and its reversal; Trafegus's trip put into effect and
// cancelled.

#include <nlohmann/json.hpp>

#include "platform/rtl/SysUtils.h"
#include "src/integrations/U_IntegracaoMonitoramentoViagens.h"

namespace {

using json = nlohmann::ordered_json;

// TColor keeps red in its low byte and green in the next one, so 255 is full red and 32768
// (0x8000) is green at half strength.
constexpr TColor kPreto = 0;
constexpr TColor kVermelho = 255;
constexpr TColor kVerde = 32768;

// A reply's direct member as text; throws when the reply is no JSON object or lacks it.
std::string Membro(const std::string& resposta, const char* nome) {
    // parse throws on text that is not JSON, an empty reply included. The callers therefore call
    // this inside their try, where a malformed reply ends in the same failure branch as a failed
    // request.
    const json j = json::parse(resposta);
    if (!j.is_object() || !j.contains(nome)) throw Exception(std::string("Resposta sem \"") + nome + "\"");
    // A string member comes back without its quotes, so {"status":"DONE"} gives DONE and compares
    // equal to a plain literal; dump would keep the quotes. Another kind of value comes back as
    // its JSON text, so 5 gives "5".
    return j[nome].is_string() ? j[nome].get<std::string>() : j[nome].dump();
}

// The reply is empty when the request threw before it was assigned, and then the exception's
// message is the text left to show. A reply that did arrive takes precedence, even when the
// exception came from parsing it.
std::string TextoDe(const std::string& resposta, const std::exception& e) {
    return resposta.empty() ? std::string(e.what()) : resposta;
}

// Failure raised inside an operation once its reply is known not to be a success.
struct ERespostaRecusada : Exception {
    using Exception::Exception;
};

}  // namespace

// ---------------------------------------------------------------- Pathfind

bool TF_IntegracaoMonitoramentoViagens::ConfirmarCarregamento(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Enviando Carregamento dos Pedidos", kPreto);
    // Abort leaves by exception, so the address is read from Q_ParametrosIntegracao only once the
    // check has passed. The other operations here open with the same check.
    if (!ConfereRecurso(AIdAPI, ARecurso, "confirmarCarregamento")) Abort();
    const std::string url = Q_ParametrosIntegracao->FieldByName("RECURSO")->AsString();
    // One object per route, each with its own points of interest, in the dataset's order.
    json corpo = json::array();
    // Grouping compares a row with the last object only, so the rows of one route must be
    // adjacent. Rows (7,A), (7,B), (9,C) give two objects: route 7 with A and B, route 9 with C.
    // The walk starts at the dataset's current row and leaves it at the end.
    for (; !Q_ValidaRotaMonitoramentoPOI->Eof(); Q_ValidaRotaMonitoramentoPOI->Next()) {
        const std::string rota = Q_ValidaRotaMonitoramentoPOI->FieldByName("ROTA_MONITORAMENTO_ID")->AsString();
        const std::string poi = Q_ValidaRotaMonitoramentoPOI->FieldByName("ROTA_MONITORAMENTO_POI")->AsString();
        // The emptiness test has to come first, because back() on an empty array is undefined.
        if (corpo.empty() || corpo.back()["idRoute"] != rota) corpo.push_back({{"idRoute", rota}, {"pois", json::array()}});
        corpo.back()["pois"].push_back(poi);
    }
    const std::string texto = corpo.dump();
    // Declared outside the try so that the catch block can still show the reply's text.
    TRespostaRest r;
    try {
        r = ExecutaRest("POST", url, texto, false);
        // A refusal is thrown so that it shares the catch block with transport errors: both are
        // recorded, shown in red and end in Abort.
        if (r.status != 200) throw ERespostaRecusada(r.texto);
    } catch (const std::exception& e) {
        // The status comes from UltimoStatusRest because r still holds its initial values when
        // ExecutaRest itself threw.
        Falha(UltimoStatusRest(), "confirmarCarregamento", texto, "Confirmação de Careregamento Pendente");
        exibirLog("Atenção! Falha na Confirmação do Carregamento de Pedidos - " + TextoDe(r.texto, e) +
                      ", verique no console de integração",
                  kVermelho);
        Abort();
    }
    vStatusCode = 200;
    // Status written to the load list, reached only after success. On the Pathfind side 1 follows
    // the loading confirmation, 2 a release that was sent, 3 a release reported as done and 0 a
    // reversal. The Trafegus operations below write 2 for a trip in effect and 3 for a cancelled
    // one, so a number has to be read together with its system.
    GravaStatus(1);
    RegistraLogIntegracao(ARecurso, 0, AIdAPI, 200, FloatToStr(vSequencialRomaneio), texto, r.texto,
                          "Confirmação de Careregamento Concluído");
    exibirLog("Carregamento de Pedidos confirmado", kVerde);
    return true;
}

namespace {
// Fills the address with the route of the romaneio's current row. A closed or empty query gives an
// empty route, so "x/:idRoute/y" becomes "x//y". The callers use Q_Romaneio as it stands and do
// not reload it.
std::string ComRota(TQuery* romaneio, std::string url) {
    const std::string rota = romaneio->Active() && !romaneio->IsEmpty()
                                 ? romaneio->FieldByName("ROTA_MONITORAMENTO_ID")->AsString()
                                 : std::string();
    return ReplaceStr(url, ":idRoute", rota);
}
}  // namespace

// Release takes two steps: this call only hands in the request and writes status 2, and
// ConsultarLiberacaoViagem later moves the load list to 3 once Pathfind reports the work done.
bool TF_IntegracaoMonitoramentoViagens::LiberarViagem(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Enviando Liberação de Viagem", kPreto);
    if (!ConfereRecurso(AIdAPI, ARecurso, "liberarViagem")) Abort();
    const std::string url = ComRota(Q_Romaneio, Q_ParametrosIntegracao->FieldByName("RECURSO")->AsString());
    TRespostaRest r;
    try {
        r = ExecutaRest("POST", url, "{}", false);
        // 202 means accepted but not yet carried out, and it is the one code taken as success;
        // even a 200 goes to the failure branch.
        if (r.status != 202) throw ERespostaRecusada(r.texto);
    } catch (const std::exception& e) {
        Falha(UltimoStatusRest(), "liberarViagem", "Apenas url: " + url, "Liberação de Viagem Pendente");
        exibirLog("Atenção! Falha na Liberação da Viagem - " + TextoDe(r.texto, e), kVermelho);
        Abort();
    }
    vStatusCode = 202;
    GravaStatus(2);
    exibirLog("Liberação de Viagem enviada, utilize o botão Resolve para verificar se a Viagem foi Liberada pelo sistema "
              "de monitoramento",
              clHighlight);
    RegistraLogIntegracao(ARecurso, 0, AIdAPI, 202, FloatToStr(vSequencialRomaneio), url, r.texto,
                          "Liberação de Viagem Concluído");
    return true;
}

// The outcome is read from the reply's "status" member, not from the HTTP code. A reply without
// that member counts as a failure and aborts the run.
bool TF_IntegracaoMonitoramentoViagens::ConsultarLiberacaoViagem(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Consultando Liberação de Viagem", kPreto);
    if (!ConfereRecurso(AIdAPI, ARecurso, "ConsultarLiberacaoViagem")) Abort();
    const std::string url = ComRota(Q_Romaneio, Q_ParametrosIntegracao->FieldByName("RECURSO")->AsString());
    TRespostaRest r;
    std::string situacao;
    try {
        r = ExecutaRest("GET", url, "{}", false);
        situacao = Membro(r.texto, "status");
    } catch (const std::exception& e) {
        Falha(UltimoStatusRest(), "ConsultarLiberacaoViagem", "Apenas url: " + url,
              "Processo de Liberação de Viagem Pendente");
        exibirLog("Atenção! Falha na Liberação da Viagem - " + TextoDe(r.texto, e), kVermelho);
        Abort();
    }
    // Still pending is a normal answer: it returns true but writes neither status nor log entry,
    // so the query can be repeated until it yields DONE.
    if (situacao != "DONE") {
        exibirLog("Processo de Liberação Viagem pendente no Pathfind", clHighlight);
        return true;
    }
    vStatusCode = r.status;
    GravaStatus(3);
    exibirLog("Processo de Liberação de Viagem Concluído", kVerde);
    RegistraLogIntegracao(ARecurso, 0, AIdAPI, r.status, FloatToStr(vSequencialRomaneio), url, r.texto,
                          "Processo de Liberação de Viagem Concluído");
    return true;
}

// Unlike the release, a failed request here returns false instead of aborting; only a failed
// configuration check raises Abort.
bool TF_IntegracaoMonitoramentoViagens::ReverterLiberacaoViagem(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Cancelando Liberação de Viagem", kPreto);
    if (!ConfereRecurso(AIdAPI, ARecurso, "ReverterLiberacaoViagem")) Abort();
    const std::string url = ComRota(Q_Romaneio, Q_ParametrosIntegracao->FieldByName("RECURSO")->AsString());
    TRespostaRest r;
    std::string situacao;
    try {
        r = ExecutaRest("POST", url, "{}", false);
        situacao = Membro(r.texto, "status");
    } catch (const std::exception& e) {
        Falha(UltimoStatusRest(), "confirmarCarregamento", "Apenas url: " + url,
              "Processo de Cancelamento da Liberação de Viagem Pendente");
        exibirLog("Atenção! Falha no Cancelamento da Liberação da Viagem - " + TextoDe(r.texto, e), kVermelho);
        return false;
    }
    // The match is exact and case-sensitive, and any other status leaves the load list untouched.
    if (situacao != "REVERTED") {
        // Not reverted: the load list keeps its status and the run does not count it as done.
        exibirLog("statuscode: " + std::to_string(r.status) + " error: " + r.texto, kVermelho);
        return false;
    }
    vStatusCode = r.status;
    GravaStatus(0);
    exibirLog("Liberação de Viagem Cancelada", kVerde);
    RegistraLogIntegracao(ARecurso, 0, AIdAPI, r.status, FloatToStr(vSequencialRomaneio), url, r.texto,
                          "Processo de Cancelamento da Liberação de Viagem Concluído");
    return true;
}

// ---------------------------------------------------------------- Trafegus

namespace {
// The trip's new state is the only variable part: AtualizarViagem passes 1 to put the trip into
// effect and CancelarViagem passes 2 to cancel it.
std::string CorpoStatusViagem(int novo) {
    return " {\"status_viagem\": {\"id_novo_status\": " + std::to_string(novo) + "}}";
}
}  // namespace

// Has two ways to fail: an exception from the request aborts the run, while a reply other than 201
// is logged and returns false. Both set vMsgRetorno to "Falha".
bool TF_IntegracaoMonitoramentoViagens::AtualizarViagem(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Efetivando Viagem", kPreto);
    if (!ConfereRecurso(AIdAPI, ARecurso, "AtualizarViagem")) Abort();
    CarregaDadosRomaneio(vCodigoEmpresa, vSequencialRomaneio);
    // Without a romaneio row the address is built with trip id 0.
    const std::string viagem = Q_Romaneio->IsEmpty() ? "0" : Q_Romaneio->FieldByName("ID_VIAGEM_TRAFEGUS")->AsString();
    const std::string url = ReplaceStr(Q_ParametrosIntegracao->FieldByName("RECURSO")->AsString(), ":id_viagem", viagem);
    const std::string corpo = CorpoStatusViagem(1);
    // Cleared before the request so that an earlier trip's result cannot remain; each exit below
    // sets it again.
    vMsgRetorno.clear();
    TRespostaRest r;
    try {
        r = ExecutaRest("PUT", url, corpo, true);
    } catch (const std::exception& e) {
        Falha(UltimoStatusRest(), "efetivarviagem", corpo, "Efetivando viagem Pendente");
        vMsgRetorno = "Falha";
        exibirLog("Atenção! Falha na efetivação da viagem - " + TextoDe(r.texto, e), kVermelho);
        Abort();
    }
    const std::string numero = FloatToStr(vSequencialRomaneio);
    if (r.status != 201) {
        // Not put into effect: shown and logged, and the run does not count it as done.
        exibirLog(r.texto, kVermelho);
        vMsgRetorno = "Falha";
        RegistraLogIntegracao(ARecurso, 0, AIdAPI, r.status, numero, corpo, r.texto, "Efetivando viagem");
        return false;
    }
    vStatusCode = 201;
    GravaStatus(2);
    exibirLog("Viagem Efetivada com sucesso!", kVerde);
    vMsgRetorno = "Sucesso";
    RegistraLogIntegracao(ARecurso, 0, AIdAPI, 201, numero, corpo, r.texto, "Efetivando viagem");
    return true;
}

// Neither a failed request nor a refusal aborts here: both return false before GravaStatus is
// reached.
bool TF_IntegracaoMonitoramentoViagens::CancelarViagem(double AIdAPI, const std::string& ARecurso) {
    exibirLog("CancelarViagem", kPreto);
    if (!ConfereRecurso(AIdAPI, ARecurso, "CancelarViagem")) Abort();
    CarregaDadosRomaneio(vCodigoEmpresa, vSequencialRomaneio);
    const std::string viagem = Q_Romaneio->IsEmpty() ? "0" : Q_Romaneio->FieldByName("ID_VIAGEM_TRAFEGUS")->AsString();
    const std::string url = ReplaceStr(Q_ParametrosIntegracao->FieldByName("RECURSO")->AsString(), ":id_viagem", viagem);
    TRespostaRest r;
    try {
        r = ExecutaRest("PUT", url, CorpoStatusViagem(2), true);
    } catch (const std::exception& e) {
        Falha(UltimoStatusRest(), "CancelarViagem", "{}", "Cancelamento viagem Pendente");
        exibirLog("Atenção! Falha no cancelamento da viagem - " + TextoDe(r.texto, e) + ", verique no console de integração",
                  kVermelho);
        return false;
    }
    if (r.status != 201) {
        // Not cancelled: the run stops and the load list keeps its status.
        exibirLog(r.texto, kVermelho);
        return false;
    }
    vStatusCode = 201;
    GravaStatus(3);
    exibirLog("Viagem Cancelada com sucesso!", kVerde);
    RegistraLogIntegracao(ARecurso, 0, AIdAPI, 201, FloatToStr(vSequencialRomaneio), "{}", r.texto, "Cancelamento viagem");
    return true;
}
