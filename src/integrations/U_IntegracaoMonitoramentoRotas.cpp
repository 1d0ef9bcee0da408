// The trip-monitoring form's routing side: the import of the routes planned since the last
// import (each a new load list with its vehicle and its orders in loading order) and the route
// cancellation at the routing service.

#include <nlohmann/json.hpp>

#include "platform/rtl/SysUtils.h"
#include "src/core/U_Consulta.h"
#include "src/core/U_KODRU.h"
#include "src/integrations/IntegracaoRest.h"
#include "src/integrations/U_IntegracaoMonitoramentoViagens.h"

namespace {

using json = nlohmann::ordered_json;
using vs::dados::QueryPtr;

// TColor keeps red in the lowest byte and blue in the third, so 255 is pure red, 0xFF0000 is pure
// blue, and 32768 (0x8000) is green at half strength.
constexpr TColor kPreto = 0;
constexpr TColor kVermelho = 255;
constexpr TColor kVerde = 32768;
constexpr TColor kAzul = 0xFF0000;

using vs::dados::Consulta;

// Commits nothing itself: the statement joins whatever transaction is open on the connection, and
// ending that transaction is up to the caller.
void Executa(const std::string& sql, std::initializer_list<std::pair<const char*, Variant>> params) {
    Consulta(sql, params)->ExecSQL();
}

// A JSON member as text ("" when absent); numbers as written.
std::string Membro(const json& j, const char* nome) {
    // The contains test has to come before the index, because operator[] on a const json requires
    // the key to exist. A reply that failed to parse is not an object either, so it also gives "".
    if (!j.is_object() || !j.contains(nome) || j[nome].is_null()) return "";
    // A JSON string loses its quotes through get, while any other value is dumped: 12500 gives
    // "12500" and true gives "true". Callers can therefore read ids that arrive as numbers or as
    // strings.
    return j[nome].is_string() ? j[nome].get<std::string>() : j[nome].dump();
}

// A local date-time written as the service reads it: ISO 8601 with milliseconds, as UTC.
std::string DataParaServico(const std::string& texto) {
    TDateTime d = 0;
    // Text that is not a date in the local format gives an empty string instead of an exception,
    // so the request parameter is then sent without a value.
    if (!TryStrToDateTime(texto, d)) return "";
    return vs::integrations::DataHoraISO8601Utc(d);
}

// Looked up by name on each call. The result can be null, which is why each use tests the pointer
// before asking for InTransaction.
TDatabase* Banco() { return TDatabase::FindDatabase("Data_Base"); }

}  // namespace

// Settings are validated and the session authenticated before any route is requested, and either
// check failing ends the run quietly. The result is "" on every path, and the bool from obterRotas
// is dropped, so a caller learns of trouble only through the log or an exception.
std::string TF_IntegracaoMonitoramentoViagens::OperacaoRoteirizadorRetorno(double AIdAPI, const std::string& AIntegracao) {
    if (!ValidaParametrizacao(AIdAPI, AIntegracao)) return "";
    if (!Autenticacao(AIdAPI, "Authenticate")) return "";
    obterRotas(AIdAPI, "obterRotas");
    return "";
}

// Follows the same sequence as OperacaoRoteirizadorRetorno. The route to cancel is not a
// parameter: it comes from vSequencialRomaneio, which must already hold the load list's number.
std::string TF_IntegracaoMonitoramentoViagens::OperacaoRoteirizadorCancelaRotas(double AIdAPI, const std::string& AIntegracao) {
    if (!ValidaParametrizacao(AIdAPI, AIntegracao)) return "";
    if (!Autenticacao(AIdAPI, "Authenticate")) return "";
    cancelarRota(AIdAPI, "cancelarRota");
    return "";
}

void TF_IntegracaoMonitoramentoViagens::btnProcessaRetornoClick(TObject*) {
    actionButton = "Processa Retorno";
    // These members outlive a click, so they are emptied to keep the previous operation's request
    // and reply out of this one.
    vRecurso.clear(), vJsonEnvio.clear(), vJsonRetorno.clear(), vIdentificador.clear();
    try {
        OperacaoRoteirizadorRetorno(vIdApi, Layout());
    } catch (const std::exception& e) {
        TrataFalhaOutros(e);
    }
}

void TF_IntegracaoMonitoramentoViagens::btnCancelaRotaClick(TObject*) {
    actionButton = "Cancela Rota";
    vRecurso.clear(), vJsonEnvio.clear(), vJsonRetorno.clear(), vIdentificador.clear();
    try {
        OperacaoRoteirizadorCancelaRotas(vIdApi, Layout());
    } catch (const std::exception& e) {
        TrataFalhaOutros(e);
    }
}

// Returns the equipment code for a plate, or does not return at all: an unknown plate is recorded
// as an inconsistency and ends in Abort. obterRotas calls it before its first insert for the
// route, so the rollback here discards no load list.
double TF_IntegracaoMonitoramentoViagens::BuscaVeiculoPlaca(const std::string& placa, double empresa, double romaneio) {
    // Hyphens and spaces are removed on both sides, so "ABC-1234" matches "ABC 1234"; letter case
    // is compared as it stands. Only active equipment counts, and if several rows match, the first
    // one returned is used.
    QueryPtr q = Consulta(
        "SELECT E.CODIGO_EQUIPAMENTO FROM KODRU_FRO.EQUIPAMENTO E\r\n"
        "  LEFT JOIN KODRU_FIS.BEM B ON B.ID_BEM = E.ID_BEM\r\n"
        " WHERE E.ATIVO_INATIVO = 'A'\r\n"
        "   AND REPLACE(REPLACE(E.NUMERO_PLACA, '-', ''), ' ', '') = REPLACE(REPLACE(:PLACA, '-', ''), ' ', '')",
        {{"PLACA", placa}});
    q->Open();
    if (!q->IsEmpty()) return q->FieldByName("CODIGO_EQUIPAMENTO")->AsFloat();
    // The route's own rows go; the inconsistency stays.
    if (TDatabase* db = Banco(); db && db->InTransaction()) db->Rollback();
    // Runs after the rollback so that the row is not undone with it. ROMANEIO receives a number
    // already drawn from the sequence, although no load list with that number was inserted.
    Executa(
        "INSERT INTO KODRU_VEN.RETORNO_ROTEIRIZADOR_INCONSIS (ID_INCONSISTENCIA, SEQUENCIAL_ROMANEIO,\r\n"
        "       DESCRICAO_INCONSISTENCIA, CODIGO_EMPRESA, DATA_IMPORTACAO, SEQUENCIAL_PEDIDO, PLACA)\r\n"
        "VALUES (:ID, :ROMANEIO, 'Veículo não cadastrado.', :EMPRESA, SYSDATE, 0, :PLACA)",
        {{"ID", Sequence("KODRU_VEN.SQ_RETORNO_ROTEIRIZADOR_INCON")}, {"ROMANEIO", romaneio}, {"EMPRESA", empresa},
         {"PLACA", placa}});
    exibirLog("Atenção! Veículo não cadastrado, verifique no console de integração", kVermelho);
    // The exception raised here reaches the catch block of obterRotas, so one unknown plate stops
    // the whole import, not just its route.
    Abort();
}

// Returns true when the list was worked through and false when a refused order stopped it; other
// failures leave by exception. Routes committed before a stop stay in the database, and the count
// on ID_INTEGRACAO_RAVEX makes the next run pass over them.
bool TF_IntegracaoMonitoramentoViagens::obterRotas(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Localizando Rotas", kPreto);
    if (!ConfereRecurso(AIdAPI, ARecurso, "obterRotas")) Abort();
    // The parameter name is appended directly, so the configured RECURSO must already end with the
    // separator that precedes a query parameter.
    const std::string url = Q_ParametrosIntegracao->FieldByName("RECURSO")->AsString() + "pDataInicial=" +
                            DataParaServico(Q_ParametrosIntegracao->FieldByName("DATAINICIAL")->AsString()) +
                            "&pDataFinal=" + DataParaServico(Q_ParametrosIntegracao->FieldByName("DATAFINAL")->AsString());
    // Read now because BuscaItensRota later calls ConfereRecurso for another resource and takes
    // its own address from this same query. The pointer update at the end needs the id of the
    // routes resource.
    const double idRecurso = Q_ParametrosIntegracao->FieldByName("ID_INTEGRACAO_RECURSO")->AsFloat();
    TDatabase* db = Banco();
    TRespostaRest r;
    std::string rota;  // the route under way
    auto desfaz = [&] {
        if (db && db->InTransaction()) db->Rollback();
    };
    try {
        r = ExecutaRest("GET", url, "{}", false);
        // With exceptions turned off, a malformed body yields a discarded value instead of
        // throwing. Membro and contains both cope with that, so the raw text can still be logged.
        json resposta = json::parse(r.texto, nullptr, false);
        if (r.status != 200 || getCamposJsonString(r.texto, "success") != "true") {
            RegistraLogIntegracao(ARecurso, 0, AIdAPI, r.status, Membro(resposta, "id"), "{}", r.texto, "Rotas Pendente");
            throw Exception(r.texto);
        }
        vStatusCode = 200;
        const json rotas = resposta.contains("data") && resposta["data"].is_array() ? resposta["data"] : json::array();
        if (rotas.empty()) {
            exibirLog("Nenhuma Roteirização Disponível...", clHighlight);
        } else {
            exibirLog("Rotas Localizadas", kPreto);
        }
        bool continua = true;
        for (const json& item : rotas) {
            // Kept in a member because BuscaItensRota builds its address from it; it must be set
            // before that call.
            vIdRota = Membro(item, "id");
            // A route already imported is never imported twice.
            QueryPtr ja = Consulta("SELECT COUNT(*) QTDE FROM KODRU_VEN.ROMANEIO WHERE ID_INTEGRACAO_RAVEX = :ROTA", {{"ROTA", vIdRota}});
            ja->Open();
            if (ja->FieldByName("QTDE")->AsFloat() > 0) {
                exibirLog("Rota " + vIdRota + " já importada", clHighlight);
                continue;
            }
            exibirLog("Iniciando Roteirização", kPreto);
            rota = vIdRota;
            // The orders are fetched before the transaction opens, so no transaction is held
            // during the web request and a failed request leaves no rows of this route to undo.
            const TRespostaRest itens = BuscaItensRota(AIdAPI, "obterItensRota");
            // One transaction per route: its load list and its orders.
            if (db && !db->InTransaction()) db->StartTransaction();
            rota = vIdRota;
            // Set before obterItensRota runs, which links each order to this number and names it
            // in the log.
            vSequencialRomaneio = Sequence("KODRU_VEN.SQ_ROMANEIO");
            const std::string placa = item.contains("veiculo") ? Membro(item["veiculo"], "Placa") : std::string();
            // Metres become kilometres: 12500 gives 12.5. The invariant format is needed because
            // JSON writes a decimal point whatever the local settings are. A missing distance
            // counts as 0.
            const double km = StrToFloatDef(Membro(item, "distanciaAjustadaemMetros"), 0, TFormatSettings::Invariant()) / 1000;
            const double equipamento = BuscaVeiculoPlaca(placa, vCodigoEmpresa, vSequencialRomaneio);
            exibirLog("Rota " + vIdRota, kAzul);
            const double retorno = Sequence("KODRU_VEN.SQ_RETORNO_ROTEIRIZADOR");
            Executa(
                "INSERT INTO KODRU_VEN.RETORNO_ROTEIRIZADOR (ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, DATA_IMPORTACAO,\r\n"
                "       NOME_ARQUIVO, SITUACAO) VALUES (:ID, :EMPRESA, SYSDATE, 'Retorno Integração RAVEX', 'F')",
                {{"ID", retorno}, {"EMPRESA", vCodigoEmpresa}});
            QueryPtr frete = Consulta("SELECT FRETE_PADRAO FROM KODRU_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :E", {{"E", vCodigoEmpresa}});
            frete->Open();
            // Falls back to "0" both when the company has no parameter row and when its default
            // freight is null.
            const std::string modalidade = frete->IsEmpty() || frete->FieldByName("FRETE_PADRAO")->IsNull()
                                               ? std::string("0")
                                               : frete->FieldByName("FRETE_PADRAO")->AsString();
            // The odometer starts at 0 and ends at the route's distance, so KM_FINAL and
            // KM_TOTAL_VIAGEM_ROTEIRIZACAO get the same value. ID_INTEGRACAO_RAVEX is the key that
            // the duplicate check and the later cancellation both look up.
            Executa(
                "INSERT INTO KODRU_VEN.ROMANEIO (ID_INTEGRACAO_RAVEX, ID_RETORNO_ROTEIRIZADOR, SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA,\r\n"
                "       EXPORTACAO, TIPO_TRANSPORTE, EXPEDIDO, LIBERADO, VALOR_FRETE, LOCAL_EXPEDICAO, POSSUI_ROMANEIO_TRANSBORDO,\r\n"
                "       CODIGO_MODALIDADE_FRETE, FRETE, DATA, DATA_SAIDA, KM_FINAL, KM_INICIAL, VALE, SOBRA, EM_EXPEDICAO,\r\n"
                "       IMPRESSO_FATURAMENTO, IMPRESSO_ESTOQUE, NAO_POSSUI_BO, NAO_POSSUI_CHEQUE, PAGAR_DESCARGA, PAGAR_ENTREGA,\r\n"
                "       DESPESA_ADICIONAL_FRETE, EXPEDICAO_PALM, USUARIO_VISTO, CODIGO_VEICULO, VALOR_PEDAGIO,\r\n"
                "       KM_TOTAL_VIAGEM_ROTEIRIZACAO)\r\n"
                "VALUES (:ROTA, :RETORNO, :ROMANEIO, :EMPRESA, 0, 'PR', 0, 1, 0, 'L', 0, :MODALIDADE, 'E', SYSDATE, SYSDATE,\r\n"
                "        :KM, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, USER, :VEICULO, 0, :KM)",
                {{"ROTA", vIdRota}, {"RETORNO", retorno}, {"ROMANEIO", vSequencialRomaneio}, {"EMPRESA", vCodigoEmpresa},
                 {"MODALIDADE", modalidade}, {"KM", km}, {"VEICULO", equipamento}});
            continua = obterItensRota(AIdAPI, "obterItensRota", placa, retorno, itens);
            // A refused order has rolled back what its route had not committed: a route none of
            // whose orders was linked leaves no load list, so the next run imports it again.
            if (db && db->InTransaction()) db->Commit();
            rota.clear();
            if (!continua) break;
            exibirLog("Roteirização id: " + vIdRota + " concluída...", kVerde);
        }
        // A run stopped at a refused order leaves the pointer where it was, so the routes after
        // it are read again by the next run (the routes imported already are skipped then).
        if (!continua) return false;
        // An empty answer leaves the pointer unmoved. If routes came back but all had been
        // imported before, the pointer still advances.
        if (!rotas.empty())
            Executa("UPDATE KODRU_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = :P WHERE ID_INTEGRACAO_RECURSO = :R",
                    {{"P", FormatDateTime("dd/mm/yyyy hh:nn:ss", Now())}, {"R", idRecurso}});
        RegistraLogIntegracao(ARecurso, 0, AIdAPI, 200, Membro(resposta, "id"), "{}", r.texto,
                              "Roteirização id: " + vIdRota + " concluída...");
        return true;
    } catch (const std::exception&) {
        // The rollback comes before Falha, so that nothing recorded by Falha is undone together
        // with the route's rows.
        desfaz();
        Falha(UltimoStatusRest(), "obterRotas", "{}", "Atualização de Rotas Pendente");
        exibirLog("Atenção! Falha na Atualização de Rotas", kVermelho);
        Abort();
    }
}

// Returns the raw reply, already checked for status 200 and success, so obterItensRota can parse
// it without repeating those tests. The route is taken from vIdRota.
TF_IntegracaoMonitoramentoViagens::TRespostaRest TF_IntegracaoMonitoramentoViagens::BuscaItensRota(double AIdAPI,
                                                                                                    const std::string& ARecurso) {
    exibirLog("Localizando Ítens Rotas...", kPreto);
    if (!ConfereRecurso(AIdAPI, ARecurso, "obterItensRotas")) Abort();
    // The configured address carries the placeholder :id_rota; with vIdRota "57", that part
    // becomes 57.
    const std::string url = ReplaceStr(Q_ParametrosIntegracao->FieldByName("RECURSO")->AsString(), ":id_rota", vIdRota);
    TRespostaRest r;
    try {
        r = ExecutaRest("GET", url, "{}", false);
        if (r.status != 200 || getCamposJsonString(r.texto, "success") != "true") throw Exception(r.texto);
    } catch (const std::exception& e) {
        Falha(UltimoStatusRest(), "obterRotas", "{}", "Atualização de Ítens Rotas Pendente");
        // If the request itself threw, r was never assigned and its text is empty, so the
        // exception's message is shown instead of the service's reply.
        exibirLog("Atenção! Falha na Atualização de Ítens Rotas - " + (r.texto.empty() ? std::string(e.what()) : r.texto) +
                      ", verifique no console de integração",
                  kVermelho);
        // Passed on so that obterRotas ends the import too.
        throw;
    }
    return r;
}

// Links the orders of one route to the load list in vSequencialRomaneio, which obterRotas must
// have inserted first. A refused order does not end the loop. With three orders and the second
// refused, the first and third are linked, one pending row is logged and the result is false,
// which makes obterRotas stop after this route.
bool TF_IntegracaoMonitoramentoViagens::obterItensRota(double AIdAPI, const std::string& ARecurso, const std::string& APlaca,
                                                       double idRetornoRoterizador, const TRespostaRest& r) {
    vStatusCode = 200;
    const json resposta = json::parse(r.texto, nullptr, false);
    const std::string chave = Membro(resposta, "id");
    bool resultado = true;
    int recusados = 0;
    TDatabase* db = Banco();
    const json itens = resposta.contains("data") && resposta["data"].is_array() ? resposta["data"] : json::array();
    for (const json& item : itens) {
        // A missing or non-numeric order number becomes 0 and goes through the same checks as any
        // other number.
        const double pedido = StrToFloatDef(item.contains("pedido") ? Membro(item["pedido"], "numero") : "", 0,
                                            TFormatSettings::Invariant());
        const double ordem = StrToFloatDef(Membro(item, "sequencia"), 0, TFormatSettings::Invariant());
        // The company test runs first, and the link test only for an order that passes it. An
        // order that is both linked and cancelled therefore counts as refused, not as cancelled.
        if (PedidoOutraEmpresa(vCodigoEmpresa, pedido) || PedidoJaVinculado(vCodigoEmpresa, pedido)) {
            resultado = false;
            ++recusados;
            continue;
        }
        // A cancelled order is skipped and logged but is no refusal: the result stays true and the
        // import moves on to the next route.
        if (PedidoCancelado(vCodigoEmpresa, pedido, vSequencialRomaneio)) {
            RegistraLogIntegracao(ARecurso, 0, AIdAPI, r.status, chave, "{}", r.texto,
                                  "O Pedido " + FloatToStr(pedido) + " está cancelado e não será vinculado ao Romaneio " +
                                      FloatToStr(vSequencialRomaneio));
            continue;
        }
        Executa(
            "INSERT INTO KODRU_VEN.RETORNO_ROTEIRIZADOR_PEDIDO (ID_RETORNO_ROTEIRIZADOR_PEDIDO, ID_RETORNO_ROTEIRIZADOR,\r\n"
            "       CODIGO_EMPRESA, PLACA, ORDEM_CARREGAMENTO, SEQUENCIAL_PEDIDO)\r\n"
            "VALUES (:ID, :RETORNO, :EMPRESA, :PLACA, :ORDEM, :PEDIDO)",
            {{"ID", Sequence("KODRU_VEN.SQ_RETORNO_ROTEIRIZADOR_PEDIDO")}, {"RETORNO", idRetornoRoterizador},
             {"EMPRESA", vCodigoEmpresa}, {"PLACA", APlaca}, {"ORDEM", ordem}, {"PEDIDO", pedido}});
        // Filtering by order number alone is enough, since PedidoOutraEmpresa has already
        // confirmed the company. The link written here is also what PedidoJaVinculado finds, so an
        // order listed twice in one reply is refused the second time.
        Executa(
            "UPDATE KODRU_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = :ROMANEIO, ORDEM_CARREGAMENTO = :ORDEM,\r\n"
            "       USUARIO_INCLUSAO_ROMANEIO = USER, DATA_INCLUSAO_ROMANEIO = SYSDATE WHERE SEQUENCIAL_PEDIDO = :PEDIDO",
            {{"ROMANEIO", vSequencialRomaneio}, {"ORDEM", ordem}, {"PEDIDO", pedido}});
        RegistraLogIntegracao(ARecurso, 0, AIdAPI, r.status, chave, "{}", r.texto, "Atualização de Ítens Rotas Concluído");
        // The first linked order also makes the route's load list and return header permanent, as
        // they were inserted in the same transaction.
        if (db && db->InTransaction()) db->Commit();
    }
    if (!resultado) {
        // What the refused orders left uncommitted goes; the refusal's log row stays.
        if (db && db->InTransaction()) db->Rollback();
        // Written after the rollback so that it cannot remove them: one row per refused order,
        // each carrying the full reply.
        for (int i = 0; i < recusados; ++i)
            RegistraLogIntegracao(ARecurso, 0, AIdAPI, r.status, chave, "{}", r.texto, "Atualização de Ítens Rotas Pendente");
    }
    return resultado;
}

// Also true when the order does not exist at all, because the query looks for number and company
// together.
bool TF_IntegracaoMonitoramentoViagens::PedidoOutraEmpresa(double empresa, double pedido) {
    QueryPtr q = Consulta("SELECT 1 FROM KODRU_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P AND CODIGO_EMPRESA = :E",
                          {{"P", pedido}, {"E", empresa}});
    q->Open();
    if (!q->IsEmpty()) return false;
    exibirLog("Pedido não é da empresa corrente", kVermelho);
    return true;
}

bool TF_IntegracaoMonitoramentoViagens::PedidoJaVinculado(double empresa, double pedido) {
    // The inner join demands that the load list still exists, so an order pointing to a deleted
    // one is free to be linked again.
    QueryPtr q = Consulta(
        "SELECT 1 FROM KODRU_VEN.PEDIDO P JOIN KODRU_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO\r\n"
        " WHERE P.SEQUENCIAL_PEDIDO = :P AND P.CODIGO_EMPRESA = :E",
        {{"P", pedido}, {"E", empresa}});
    q->Open();
    if (q->IsEmpty()) return false;
    exibirLog("Pedido já está vinculado a um romaneio", kVermelho);
    return true;
}

bool TF_IntegracaoMonitoramentoViagens::PedidoCancelado(double empresa, double pedido, double romaneio) {
    // Situations C and R are both treated as cancelled.
    QueryPtr q = Consulta(
        "SELECT 1 FROM KODRU_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P AND CODIGO_EMPRESA = :E AND SITUACAO IN ('C', 'R')",
        {{"P", pedido}, {"E", empresa}});
    q->Open();
    if (q->IsEmpty()) return false;
    exibirLog("O Pedido " + FloatToStr(pedido) + " está cancelado e não será vinculado ao Romaneio " + FloatToStr(romaneio),
              kVermelho);
    return true;
}

// Serves both cancellations. With pedido false it cancels the route and then calls itself once
// with pedido true for the orders; that inner call does not recurse further. A failed request ends
// in Abort, so the caller gets an exception and not false. No statement here changes the load list
// or its orders.
bool TF_IntegracaoMonitoramentoViagens::CancelaRotaOuPedido(double AIdAPI, const std::string& ARecurso, bool pedido) {
    exibirLog(pedido ? "Cancelando Pedidos..." : "Cancelando Rota...", kPreto);
    const std::string operacao = pedido ? "cancelarPedido" : "cancelarRota";
    // Must precede the use of RECURSO below, since each of the two operations has its own
    // configured address.
    if (!ConfereRecurso(AIdAPI, ARecurso, operacao)) Abort();
    // The route of the form's load list, as it was imported.
    QueryPtr rota = Consulta("SELECT ID_INTEGRACAO_RAVEX FROM KODRU_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R",
                             {{"R", vSequencialRomaneio}});
    rota->Open();
    const std::string idRota = rota->IsEmpty() ? std::string() : rota->FieldByName("ID_INTEGRACAO_RAVEX")->AsString();
    const std::string url =
        ReplaceStr(Q_ParametrosIntegracao->FieldByName("RECURSO")->AsString(), ":roteiro_integracao_ravex", idRota);
    TRespostaRest r;
    try {
        r = ExecutaRest("PUT", url, "{}", false);
        if (r.status != 200 || getCamposJsonString(r.texto, "success") != "true") throw Exception(r.texto);
    } catch (const std::exception& e) {
        Falha(UltimoStatusRest(), operacao, "{}", "Cancelamento da Roteirização Pendente");
        exibirLog(std::string(pedido ? "Atenção! Falha na Atualização do Veículo - " : "Atenção! Falha no Cancelamento da Roteirização - ") +
                      (r.texto.empty() ? std::string(e.what()) : r.texto) + ", verifique no console de integração",
                  kVermelho);
        Abort();
    }
    vStatusCode = 200;
    if (pedido) {
        exibirLog("Roteirização Cancelada com sucesso...", kVerde);
    } else if (!CancelaRotaOuPedido(AIdAPI, "cancelarPedido", true)) {
        return false;
    }
    // The key is the load list's number, unlike the import, which logs the id from the reply. The
    // description is the reply's own "data" field.
    RegistraLogIntegracao(ARecurso, 0, AIdAPI, r.status, FloatToStr(vSequencialRomaneio), "{}", r.texto,
                          getCamposJsonString(r.texto, "data"));
    return true;
}

bool TF_IntegracaoMonitoramentoViagens::cancelarRota(double AIdAPI, const std::string& ARecurso) {
    return CancelaRotaOuPedido(AIdAPI, ARecurso, false);
}

bool TF_IntegracaoMonitoramentoViagens::cancelarPedido(double AIdAPI, const std::string& ARecurso) {
    return CancelaRotaOuPedido(AIdAPI, ARecurso, true);
}
