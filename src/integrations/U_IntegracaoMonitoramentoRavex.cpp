// The trip-monitoring form's Ravex REST path: the billed trip, its deliveries (one per order),
// the authorised invoices and their items, each created at Ravex once and its id kept with the
// ERP row; and the billed trip's cancellation, which forgets those ids.

#include <nlohmann/json.hpp>

#include "platform/rtl/SysUtils.h"
#include "src/core/C_Global_Form.h"
#include "src/core/U_KODRU.h"
#include "src/integrations/IntegracaoRest.h"
#include "src/integrations/U_IntegracaoMonitoramentoViagens.h"

namespace {

using json = nlohmann::ordered_json;
using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;

constexpr TColor kPreto = 0;
constexpr TColor kVermelho = 255;
constexpr TColor kVerde = 32768;

// Company filter spliced into the queries below, which must name the romaneio R and already have a
// WHERE condition before it. With company 3 it keeps the rows of company 3; with 0, DECODE
// compares the column with itself, so every row with a company passes.
const char* const kEmpresa = "   AND R.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, R.CODIGO_EMPRESA, :CODIGO_EMPRESA)\r\n";

// The query is returned closed, with its parameters unset; Reabre fills them in and opens it.
TQuery* NovaQuery(TComponent* owner, const std::string& nome, const std::string& sql) {
    auto* q = NovoComponente<TQuery>(owner, nullptr, nome);
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    return q;
}

// Closing first makes the open run the SELECT again with the new values, which is how ids just
// written become visible. The cursor returns to the first row, so a loop over the same dataset
// loses its place.
void Reabre(TQuery* q, std::initializer_list<std::pair<const char*, Variant>> params) {
    q->Close();
    for (const auto& [nome, valor] : params) q->ParamByName(nome)->SetValue(valor);
    q->Open();
}

// Reads the current row. A closed or empty dataset gives empty text instead of raising, so members
// of the request bodies built from it become "".
std::string Texto(TQuery* q, const char* campo) {
    return q->Active() && !q->IsEmpty() ? q->FieldByName(campo)->AsString() : std::string();
}

// The value's text with its first decimal comma as a dot.
std::string Ponto(TQuery* q, const char* campo) { return StringReplace(Texto(q, campo), ",", "."); }

// Runs on a query of its own, freed on every way out, exceptions included. The form's datasets
// keep their cursors, which lets callers update rows while walking one of them.
void Executa(const std::string& sql, std::initializer_list<std::pair<const char*, Variant>> params) {
    QueryPtr q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    for (const auto& [nome, valor] : params) q->ParamByName(nome)->SetValue(valor);
    q->ExecSQL();
}

}  // namespace

// Builds the four datasets of the Ravex path and leaves them closed. The column aliases are a
// contract: the request builders below read fields by these names, so renaming an alias breaks a
// builder without any compile error.
void TF_IntegracaoMonitoramentoViagens::CriaQuerysRavex() {
    // Gives no row for a transhipment, for a cancelled romaneio, or when an order of the load has
    // a returned invoice. Totals come from subqueries, so the joins cannot multiply them. A
    // missing Ravex trip id is read as 0, the value EnviaRavex tests to decide whether the trip
    // must be created.
    Q_ViagemFaturada = NovaQuery(this, "Q_ViagemFaturada", std::string(
        "SELECT R.SEQUENCIAL_ROMANEIO IDENTIFICADOR, R.DATA_SAIDA ESTIMATIVAINICIO, R.DATA_SAIDA + 1 ESTIMATIVAFIM,\r\n"
        "       0 TEMPERATURAMINIMA, 0 TEMPERATURAMAXIMA, 'DIS' TIPO,\r\n"
        "       (SELECT SUM(NS.PESO_BRUTO) FROM KODRU_MAT.NOTA_SAIDA NS WHERE NS.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) PESOBRUTOTOTAL,\r\n"
        "       (SELECT SUM(NS.PESO_LIQUIDO) FROM KODRU_MAT.NOTA_SAIDA NS WHERE NS.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) PESOLIQUIDOTOTAL,\r\n"
        "       (SELECT SUM(NS.VALOR_TOTAL) FROM KODRU_MAT.NOTA_SAIDA NS WHERE NS.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) VALOR,\r\n"
        "       (SELECT SUM(NS.QUANTIDADE_VOLUMES) FROM KODRU_MAT.NOTA_SAIDA NS WHERE NS.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO)\r\n"
        "         QUANTIDADECAIXAS,\r\n"
        "       R.KM_FINAL KMESTIMADO, 0 POSSUEMORDEMESPECIAL, 0 DIVISAOEMPRESARIAL, 0 ORIGEMID, 0 DESTINOID, 0 TABELAFRETEID,\r\n"
        "       0 MOTORISTAID, PA.ID_EMBARCADOR_RAVEX, PA.ID_EMPRESA_RAVEX UNIDADEID, PR.ID_INTEGRACAO_RAVEX COOPERATIVAID,\r\n"
        "       PR.ID_INTEGRACAO_RAVEX TRANSPORTADORAID, EQ.ID_INTEGRACAO_RAVEX VEICULOID, 0 VIAGEMPLANEJADAID, 0 PROJETOID,\r\n"
        "       NVL(R.ID_VIAGEM_MONITORAMENTO, 0) ID_MONITORAMENTO\r\n"
        "  FROM KODRU_VEN.ROMANEIO R\r\n"
        "  LEFT JOIN KODRU_FRO.EQUIPAMENTO EQ ON EQ.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO\r\n"
        "  LEFT JOIN KODRU_FRO.PROPRIETARIO PR ON PR.CODIGO_PROPRIETARIO = EQ.CODIGO_PROPRIETARIO\r\n"
        "  LEFT JOIN KODRU_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = R.CODIGO_EMPRESA\r\n"
        " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\r\n") + kEmpresa +
        "   AND NVL(R.TRANSBORDO_CARGA, 0) = 0 AND NVL(R.SITUACAO, 'A') <> 'C'\r\n"
        "   AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_DEVOLUCAO ND\r\n"
        "                     JOIN KODRU_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = ND.SEQUENCIAL_NOTA_SAIDA\r\n"
        "                     JOIN KODRU_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO\r\n"
        "                    WHERE P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO)");
    // Orders in descending loading order, numbered from 1 in that order.
    Q_Entregas = NovaQuery(this, "Q_Entregas", std::string(
        "SELECT (SELECT COUNT(*) FROM KODRU_VEN.PEDIDO P2\r\n"
        "         WHERE P2.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO\r\n"
        "           AND (NVL(P2.ORDEM_CARREGAMENTO, 0) > NVL(P.ORDEM_CARREGAMENTO, 0)\r\n"
        "                OR (NVL(P2.ORDEM_CARREGAMENTO, 0) = NVL(P.ORDEM_CARREGAMENTO, 0)\r\n"
        "                    AND P2.SEQUENCIAL_PEDIDO < P.SEQUENCIAL_PEDIDO))) + 1 SEQUENCIA,\r\n"
        "       1 QUANTIDADEESTIMADANOTASFISCAIS,\r\n"
        "       NVL(LE.LATITUDE, C.LATITUDE) LATITUDE, NVL(LE.LONGITUDE, C.LONGITUDE) LONGITUDE,\r\n"
        "       (SELECT SUM(NS.PESO_BRUTO) FROM KODRU_MAT.NOTA_SAIDA NS WHERE NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) PESO_BRUTO,\r\n"
        "       (SELECT SUM(NS.PESO_LIQUIDO) FROM KODRU_MAT.NOTA_SAIDA NS WHERE NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) PESO_LIQUIDO,\r\n"
        "       0 CUBAGEM, TC.DESCRICAO TIPOCLIENTE,\r\n"
        "       CASE WHEN P.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.CIDADE || '/' || C.UF ELSE LE.CIDADE || '/' || LE.UF END CIDADE,\r\n"
        "       CASE WHEN P.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.BAIRRO ELSE LE.BAIRRO END BAIRRO,\r\n"
        "       C.ID_INTEGRACAO_RAVEX PONTOREFERENCIAID, P.SEQUENCIAL_PEDIDO, P.ID_ENTREGA_MONITORAMENTO\r\n"
        "  FROM KODRU_VEN.ROMANEIO R\r\n"
        "  JOIN KODRU_VEN.PEDIDO P ON P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO\r\n"
        "  LEFT JOIN KODRU_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE\r\n"
        "  LEFT JOIN KODRU_FIN.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA\r\n"
        "  LEFT JOIN KODRU_FIN.TIPO_CLIENTE TC ON TC.SEQUENCIAL_TIPO_CLIENTE = C.SEQUENCIAL_TIPO_CLIENTE\r\n"
        " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\r\n") + kEmpresa +
        "   AND NVL(R.SITUACAO, 'A') <> 'C'\r\n"
        " ORDER BY 1");
    // One row per authorised invoice, its outgoing notes summed. NUMEROPEDIDO is not an order
    // number: it carries the Ravex delivery id stored on the order, and the invoice's address is
    // built from it. The CT-e is joined optionally, so NUMEROCTE is null for an invoice without an
    // authorised one.
    Q_NotasFiscais = NovaQuery(this, "Q_NotasFiscais", std::string(
        "SELECT 1 SEQUENCIA, 'E' TIPOOCORRENCIA, NF.NUMERO_DOCUMENTO NUMERO, NF.SERIE,\r\n"
        "       SUM(NS.PESO_BRUTO) PESOBRUTO, SUM(NS.PESO_LIQUIDO) PESOLIQUIDO, SUM(NS.VALOR_TOTAL) VALOR,\r\n"
        "       SUM(NS.QUANTIDADE_VOLUMES) QUANTIDADECAIXAS, MAX(CT.NUMERO_DOCUMENTO) NUMEROCTE,\r\n"
        "       MAX(CT.DATA_EMISSAO) DATAEMISSAOCTE, NVL(MAX(CT.VALOR_TOTAL_CARGA), 0) VALORCTE,\r\n"
        "       MAX(PA.ID_EMBARCADOR_RAVEX) REMETENDEID, SUM(NS.QUANTIDADE_VOLUMES) QUANTIDADEESTIMADAITENS,\r\n"
        "       MAX(R.ID_VIAGEM_MONITORAMENTO) ID_VIAGEM_MONITORAMENTO, MAX(NS.SEQUENCIAL_NOTA_SAIDA) SEQUENCIAL_NOTA_SAIDA,\r\n"
        "       MAX(P.ID_ENTREGA_MONITORAMENTO) NUMEROPEDIDO, MAX(NF.ID_INTEGRACAO_MONITORAMENTO) ID_MONITORAMENTO_NOTA,\r\n"
        "       NF.ID_NOTA_FISCAL\r\n"
        "  FROM KODRU_VEN.ROMANEIO R\r\n"
        "  JOIN KODRU_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO\r\n"
        "  JOIN KODRU_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO AND P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO\r\n"
        "  JOIN KODRU_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL AND NF.SITUACAO = 'A'\r\n"
        "  LEFT JOIN KODRU_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = R.CODIGO_EMPRESA\r\n"
        "  LEFT JOIN KODRU_FIS.CTE_VIAGEM_PEDIDO VP ON VP.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA\r\n"
        "  LEFT JOIN KODRU_FIS.CTE CT ON CT.ID_CTE_VIAGEM_PEDIDO = VP.ID_CTE_VIAGEM_PEDIDO AND CT.SITUACAO = 'A'\r\n"
        " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\r\n") + kEmpresa +
        "   AND NVL(R.SITUACAO, 'A') <> 'C'\r\n"
        " GROUP BY NF.ID_NOTA_FISCAL, NF.NUMERO_DOCUMENTO, NF.SERIE\r\n"
        " ORDER BY NF.ID_NOTA_FISCAL");
    // Items are numbered by counting those of the same invoice with an id up to their own: ids 40,
    // 45 and 51 become 1, 2 and 3. An item sold by KG uses its quantity as its weight; otherwise
    // the quantity is multiplied by the product's unit weight, so 10 units of 2.5 weigh 25. An
    // item whose product row is absent drops out through the inner join.
    Q_ItensNotasFiscais = NovaQuery(this, "Q_ItensNotasFiscais", std::string(
        "SELECT (SELECT COUNT(*) FROM KODRU_NFE.ITEM_NOTA I2 WHERE I2.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL\r\n"
        "           AND I2.ID_ITEM_NOTA <= I.ID_ITEM_NOTA) SEQUENCIA,\r\n"
        "       (SELECT COUNT(*) FROM KODRU_NFE.ITEM_NOTA I2 WHERE I2.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL\r\n"
        "           AND I2.ID_ITEM_NOTA <= I.ID_ITEM_NOTA) PRIORIDADE,\r\n"
        "       I.CODIGO_PRODUTO REFERENCIAITEM, I.DESCRICAO DESCRICAOITEM, I.UNIDADE_MEDIDA UNIDADE, I.VALOR_UNITARIO VALORUNITARIO,\r\n"
        "       I.QUANTIDADE_VOLUMES QUANTIDADE,\r\n"
        "       CASE WHEN I.UNIDADE_MEDIDA = 'KG' THEN I.QUANTIDADE_VOLUMES ELSE I.QUANTIDADE_VOLUMES * PR.PESO_BRUTO END PESOBRUTO,\r\n"
        "       CASE WHEN I.UNIDADE_MEDIDA = 'KG' THEN I.QUANTIDADE_VOLUMES ELSE I.QUANTIDADE_VOLUMES * PR.PESO_BRUTO END PESOLIQUIDO,\r\n"
        "       I.ID_ITEM_NOTA, I.ID_INTEGRACAO_MONITORAMENTO, I.ID_NOTA_FISCAL, PR.ID_INTEGRACAO_RAVEX PRODUTOID\r\n"
        "  FROM KODRU_NFE.ITEM_NOTA I\r\n"
        "  JOIN KODRU_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO\r\n"
        "  JOIN KODRU_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL\r\n"
        "  JOIN KODRU_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO\r\n"
        " WHERE I.ID_NOTA_FISCAL = :ID_NOTA_FISCAL AND R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\r\n") + kEmpresa +
        "   AND NVL(R.SITUACAO, 'A') <> 'C'\r\n"
        " ORDER BY NS.SEQUENCIAL_NOTA_SAIDA, I.ID_ITEM_NOTA");
}

void TF_IntegracaoMonitoramentoViagens::openQuerys(const std::string& vProcesso) {
    // For a layout other than "X" nothing is opened or changed.
    if (Layout() != "X") return;
    if (vProcesso == "EnviaPedidoRavex") {
        // The order has to be opened before the customer check, which takes its customer code from
        // it. Without an order an empty Variant is passed, and without a customer row both codes
        // below fall back to 0.
        Reabre(Q_Pedido, {{"CODIGO_EMPRESA", vCodigoEmpresa}, {"SEQUENCIAL_PEDIDO", vSequencialPedido}});
        Reabre(Q_ValidaClienteRavex, {{"CODIGO_CLIENTE", Q_Pedido->IsEmpty() ? Variant() : Q_Pedido->FieldByName("CODIGO_CLIENTE")->AsVariant()}});
        vCodigoCliente = Q_ValidaClienteRavex->IsEmpty() ? 0 : Q_ValidaClienteRavex->FieldByName("CODIGO_CLIENTE")->AsFloat();
        vSequencialTipoCliente =
            Q_ValidaClienteRavex->IsEmpty() ? 0 : Q_ValidaClienteRavex->FieldByName("SEQUENCIAL_TIPO_CLIENTE")->AsFloat();
    }
    if (vProcesso == "MonitoramentoRavex") {
        // The three datasets are reopened together so that they show the same stored ids. All
        // return to their first row, so a caller in the middle of one must find its place again.
        for (TQuery* q : {Q_ViagemFaturada, Q_Entregas, Q_NotasFiscais})
            Reabre(q, {{"CODIGO_EMPRESA", vCodigoEmpresa}, {"SEQUENCIAL_ROMANEIO", vSequencialRomaneio}});
    }
}

namespace {

// What OperacaoRavex does with a reply that arrived but is not a success: show the operation's own
// notice, show the reply in red, or treat it as a failure and throw into the catch block.
enum class TQuandoRecusa { Aviso, Vermelho, Falha };

// Describes one Ravex operation so that OperacaoRavex can run them all through the same steps. The
// instances below are initialised by position, and most members are plain text pointers: swapping
// two of them, or adding one in the middle, still compiles but shows the wrong message.
struct TOperacaoRavex {
    const char* tag;
    const char* inicio;      // start text, or nullptr
    const char* verde;       // success text
    const char* rotulo;      // log label on success
    const char* pendente;    // failure label
    const char* falha;       // failure text before the reply
    const char* fimFalha;    // after the reply
    // Decides which of the later members count: aviso is read only for Aviso, so the other
    // descriptions leave it null, and erroNaRecusa is read only for Vermelho.
    TQuandoRecusa recusa;
    const char* aviso;       // highlight text when not found
    bool erroNaRecusa;       // a refusal sets vErro (red refusals)
    bool erroNaFalha;        // a failure sets vErro
    bool abortaNaChecagem;   // a failed configuration check ends the run
};

const char* const kVerifique = ", verifique no console de integração";
const char* const kVerique = ", verique no console de integração";

}  // namespace

// Runs one request from configuration check to log entry. The result needs care: a refusal shown
// as a notice or in red returns the check's result, just as success does, so true does not prove
// that anything was created. Callers that depend on creation must also look at vErro. Exceptions,
// and refusals of kind Falha, return false.
bool TF_IntegracaoMonitoramentoViagens::OperacaoRavex(const void* descricao, double AIdAPI, const std::string& ARecurso,
                                                      const std::string& metodo,
                                                      const std::function<std::string(std::string)>& endereco,
                                                      const std::string& corpo, const std::string& chave,
                                                      const std::function<void(const std::string&)>& gravaId) {
    // The description arrives as an untyped pointer because its type is local to this file. The
    // cast checks nothing, so a caller must pass the address of a TOperacaoRavex.
    const auto& op = *static_cast<const TOperacaoRavex*>(descricao);
    if (op.inicio) exibirLog(op.inicio, kPreto);
    // Without abortaNaChecagem a failed check does not prevent the request; it is remembered and
    // becomes the return value.
    bool resultado = ConfereRecurso(AIdAPI, ARecurso, op.tag);
    if (!resultado && op.abortaNaChecagem) Abort();
    // The caller's function turns the configured address into the final one. With no configuration
    // row it is not called and the address stays empty.
    const std::string url =
        Q_ParametrosIntegracao->IsEmpty() ? std::string() : endereco(Q_ParametrosIntegracao->FieldByName("RECURSO")->AsString());
    // The text kept in the log: the lookups send no data of their own, so they are recorded as an
    // empty object.
    const std::string registro = metodo == "GET" ? "{}" : corpo;
    TRespostaRest r;
    try {
        // Thrown inside the try so that a missing address is recorded, shown and flagged like any
        // other failed operation.
        if (url.empty()) throw Exception("Endereço do recurso " + ARecurso + " não configurado");
        r = ExecutaRest(metodo, url, corpo, false);
        // Both conditions are needed: a 200 whose "success" is not true is a refusal and goes on
        // to the handling below.
        if (r.status == 200 && getCamposJsonString(r.texto, "success") == "true") {
            vStatusCode = 200;
            // The lookups pass no function, so for them the id is not kept. For the others "data"
            // holds the new Ravex id. Saving it is inside the try, so a database error here is
            // also reported as a failure.
            if (gravaId) gravaId(getCamposJsonString(r.texto, "data"));
            exibirLog(op.verde, kVerde);
            RegistraLogIntegracao(ARecurso, 0, AIdAPI, vStatusCode, chave, registro, r.texto, op.rotulo);
            return resultado;
        }
        // The reply text is thrown to the catch block below, which records the failure and returns
        // false.
        if (op.recusa == TQuandoRecusa::Falha) throw Exception(r.texto);
        if (op.recusa == TQuandoRecusa::Aviso) {
            exibirLog(op.aviso, clHighlight);
        } else {
            exibirLog(r.texto, kVermelho);
            if (op.erroNaRecusa) vErro = true;
        }
        // A refusal does not change the return value; vErro is what tells the caller about it, and
        // only where the description asks for it.
        return resultado;
    } catch (const std::exception& e) {
        Falha(UltimoStatusRest(), op.tag, registro, op.pendente);
        // The reply is preferred to the exception's message; the latter is used when no reply text
        // arrived.
        exibirLog(std::string(op.falha) + (r.texto.empty() ? std::string(e.what()) : r.texto) + op.fimFalha, kVermelho);
        if (op.erroNaFalha) vErro = true;
        return false;
    }
}

namespace {

// Not finding the trip is an ordinary answer: it shows a notice, leaves vErro alone and does not
// stop EnviaRavex, which may then create the trip.
const TOperacaoRavex kLocalizaViagem{"localizarViagemFaturadaIdentificador", "Localizando Viagem Faturada",
                                     "Viagem Faturada encontrada", "Localiza Viagem Faturada",
                                     "Localiza Viagem Faturada Pendente", "Atenção! Falha no Localiza Viagem Faturada - ",
                                     kVerifique, TQuandoRecusa::Aviso, "Viagem Faturada não encontrada", false, true, false};
// A refusal is shown in red and sets vErro. That flag is what stops EnviaRavex, as the operation
// itself may still return true.
const TOperacaoRavex kEnviaViagem{"enviarViagemFaturada", "Enviando Viagem Faturada", "Viagem Faturada enviada com sucesso",
                                  "Confirmação de Envio de Viagem Faturada Concluído", "Envio de Viagem Faturada Pendente",
                                  "Atenção! Falha no Envio de Viagem Faturada - ", kVerique, TQuandoRecusa::Vermelho, nullptr,
                                  true, true, false};
// There is no start text because EnviaRavex announces each order itself. As with the trip, an
// absent delivery is only a notice.
const TOperacaoRavex kLocalizaEntrega{"localizarEntrega", nullptr, "Entrega encontrada", "Localiza Entrega",
                                      "Localiza Entrega Pendente", "Atenção! Falha no Localiza Entrega - ", kVerifique,
                                      TQuandoRecusa::Aviso, "Entrega não encontrada", false, true, false};
// Same policy as sending the trip: a refusal sets vErro, so no further delivery is sent and the
// invoices are not reached.
const TOperacaoRavex kEnviaEntrega{"enviarEntrega", nullptr, "Entrega enviada com sucesso",
                                   "Confirmação de Envio de Entrega Concluído", "Envio de Entrega Pendente",
                                   "Atenção! Falha no Envio de Entrega - ", kVerique, TQuandoRecusa::Vermelho, nullptr, true,
                                   true, false};
// A refusal counts as a failure and a failed check aborts, so true from this operation means that
// the invoice was accepted and its id received. enviarNotasFiscais relies on this before sending
// the items.
const TOperacaoRavex kEnviaNota{"enviarNotasFiscais", nullptr, "Nota Fiscal enviada com sucesso",
                                "Confirmação de Envio de Nota Fiscal Concluído", "Envio de Notas Fiscais Pendente",
                                "Atenção! Falha no Envio de Notas Fiscais - ", kVerique, TQuandoRecusa::Falha, nullptr, false,
                                false, true};
// A refused item is only shown and the operation still returns true, so the loop moves on to the
// next item. An exception returns false and ends the loop.
const TOperacaoRavex kEnviaItem{"enviarItensNotasFiscais", nullptr, "Itens da Nota Fiscal enviado com sucesso...",
                                "Envio Itens da Nota Fiscal Concluído", "Envio de Itens da Nota Fiscal Pendente",
                                "Atenção! Falha no Envio de Itens da Nota Fiscal - ", kVerique, TQuandoRecusa::Vermelho,
                                nullptr, false, false, true};


}  // namespace

// The identifier is the romaneio number, appended to the configured address. The id found is not
// saved, because no saving function is passed.
bool TF_IntegracaoMonitoramentoViagens::localizarViagemFaturadaIdentificador(double AIdAPI, const std::string& ARecurso) {
    const std::string ident = Texto(Q_ViagemFaturada, "IDENTIFICADOR");
    return OperacaoRavex(&kLocalizaViagem, AIdAPI, ARecurso, "GET", [&](std::string u) { return u + ident; }, "{}", ident, {});
}

// Builds the trip from the current row of Q_ViagemFaturada, which must already be open. Values
// missing from the row are sent as empty text.
bool TF_IntegracaoMonitoramentoViagens::enviarViagemFaturada(double AIdAPI, const std::string& ARecurso) {
    TQuery* v = Q_ViagemFaturada;
    // The server's clock is read once so that both estimates share one base. TDateTime counts
    // days, so adding 1 gives a window of exactly 24 hours: 08:00 today to 08:00 tomorrow.
    const TDateTime agora = DataHoraServidor();
    json c;
    c["identificador"] = Texto(v, "IDENTIFICADOR");
    c["estimativaInicio"] = vs::integrations::DataHoraISO8601Utc(agora);
    c["estimativaFim"] = vs::integrations::DataHoraISO8601Utc(agora + 1);
    c["temperaturaMinima"] = Texto(v, "TEMPERATURAMINIMA");
    c["temperaturaMaxima"] = Texto(v, "TEMPERATURAMAXIMA");
    c["produto"] = "";
    c["observacoes"] = "";
    c["tipo"] = Texto(v, "TIPO");
    // Amounts travel as text and need a decimal point: "1234,5" is sent as "1234.5".
    c["pesoBrutoTotal"] = Ponto(v, "PESOBRUTOTOTAL");
    c["pesoLiquidoTotal"] = Ponto(v, "PESOLIQUIDOTOTAL");
    c["valor"] = Ponto(v, "VALOR");
    c["numeroOrdemCarregamento"] = "";
    c["kmEstimado"] = Texto(v, "KMESTIMADO");
    c["quantidadeCaixas"] = Texto(v, "QUANTIDADECAIXAS");
    c["possuiOrdemEspecial"] = false;
    c["divisaoEmpresarial"] = Texto(v, "DIVISAOEMPRESARIAL");
    c["computarIndicador"] = true;
    // Pairs of body member and query column, all copied as text. ordered_json writes the members
    // in the order listed here.
    for (const auto& [membro, campo] : std::initializer_list<std::pair<const char*, const char*>>{
             {"origemId", "ORIGEMID"}, {"destinoId", "DESTINOID"}, {"tabelaFreteId", "TABELAFRETEID"},
             {"motoristaId", "MOTORISTAID"}, {"embarcadorId", "ID_EMBARCADOR_RAVEX"}, {"unidadeId", "UNIDADEID"},
             {"cooperativaId", "COOPERATIVAID"}, {"transportadoraId", "TRANSPORTADORAID"}, {"veiculoId", "VEICULOID"},
             {"viagemPlanejadaId", "VIAGEMPLANEJADAID"}, {"projetoId", "PROJETOID"}})
        c[membro] = Texto(v, campo);
    return OperacaoRavex(&kEnviaViagem, AIdAPI, ARecurso, "POST", [](std::string u) { return u; }, c.dump(), "",
                         [this](const std::string& id) {
                             // The stored id marks the trip as created, so a later run skips this
                             // step. Q_ViagemFaturada still shows the old value until it is
                             // reopened.
                             Executa("UPDATE KODRU_VEN.ROMANEIO SET ID_VIAGEM_MONITORAMENTO = :ID\r\n"
                                     " WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                                     {{"ID", id}, {"SEQUENCIAL_ROMANEIO", vSequencialRomaneio}});
                         });
}

// Looks for the delivery by trip and by the Ravex id of the order's customer, although the
// placeholder's name speaks of the order. The log entry is keyed by the romaneio.
bool TF_IntegracaoMonitoramentoViagens::localizarEntrega(double AIdAPI, const std::string& ARecurso) {
    const std::string viagem = Texto(Q_ViagemFaturada, "ID_MONITORAMENTO");
    const std::string ponto = Texto(Q_Entregas, "PONTOREFERENCIAID");
    return OperacaoRavex(&kLocalizaEntrega, AIdAPI, ARecurso, "GET",
                         [&](std::string u) {
                             return ReplaceStr(ReplaceStr(u, ":id_viagem_monitoramento", viagem), ":id_integracao_ravex_pedido",
                                               ponto);
                         },
                         "{}", Texto(Q_ViagemFaturada, "IDENTIFICADOR"), {});
}

// Works on two things the caller must keep in step: the current row of Q_Entregas supplies the
// body, and vSequencialPedido says which order receives the new id.
bool TF_IntegracaoMonitoramentoViagens::enviarEntrega(double AIdAPI, const std::string& ARecurso) {
    TQuery* e = Q_Entregas;
    json c;
    // The highest loading order comes first, and ties go to the lower order number: loading orders
    // 1, 3 and 2 are sent as sequences 3, 1 and 2.
    c["sequencia"] = Texto(e, "SEQUENCIA");
    c["quantidadeEstimadaNotasFiscais"] = Texto(e, "QUANTIDADEESTIMADANOTASFISCAIS");
    // The coordinates come from the order's delivery place, and each falls back to the customer's
    // when the place has none.
    c["latitude"] = Texto(e, "LATITUDE");
    c["longitude"] = Texto(e, "LONGITUDE");
    // Assigning nullptr keeps the member in the body with a JSON null instead of leaving it out.
    c["dataEstimadaInicioEntrega"] = nullptr;
    c["dataEstimadaFimEntrega"] = nullptr;
    c["pesoBruto"] = Ponto(e, "PESO_BRUTO");
    c["pesoLiquido"] = Ponto(e, "PESO_LIQUIDO");
    c["cubagem"] = 0;
    c["tipoCliente"] = Texto(e, "TIPOCLIENTE");
    c["cidade"] = Texto(e, "CIDADE");
    c["bairro"] = Texto(e, "BAIRRO");
    c["pontoReferenciaId"] = Texto(e, "PONTOREFERENCIAID");
    c["agendamentoDataHora"] = nullptr;
    // Q_ViagemFaturada must have been reopened since the trip was created; before that its id
    // column still reads 0 and the address would point to trip 0.
    const std::string viagem = Texto(Q_ViagemFaturada, "ID_MONITORAMENTO");
    return OperacaoRavex(&kEnviaEntrega, AIdAPI, ARecurso, "POST",
                         [&](std::string u) { return ReplaceStr(u, ":id_viagem_monitoramento", viagem); }, c.dump(),
                         FloatToStr(vSequencialPedido), [this](const std::string& id) {
                             // A non-null id on the order is what makes EnviaRavex skip its
                             // delivery in a later run.
                             Executa("UPDATE KODRU_VEN.PEDIDO SET ID_ENTREGA_MONITORAMENTO = :ID WHERE SEQUENCIAL_PEDIDO = :P",
                                     {{"ID", id}, {"P", vSequencialPedido}});
                         });
}

// Sends the invoice on the current row of Q_NotasFiscais, then its items. The caller must have
// located that row and put the same invoice in vSequencialNota, which keys the update and the item
// query.
bool TF_IntegracaoMonitoramentoViagens::enviarNotasFiscais(double AIdAPI, const std::string& ARecurso) {
    TQuery* n = Q_NotasFiscais;
    json c;
    c["sequencia"] = Texto(n, "SEQUENCIA");
    c["numero"] = Texto(n, "NUMERO");
    c["serie"] = Texto(n, "SERIE");
    c["tipoOperacao"] = Texto(n, "TIPOOCORRENCIA");
    c["estimativaInicio"] = nullptr;
    c["estimativaFim"] = nullptr;
    c["pesoBruto"] = Ponto(n, "PESOBRUTO");
    c["pesoLiquido"] = Ponto(n, "PESOLIQUIDO");
    c["cubagem"] = 0;
    c["valor"] = Ponto(n, "VALOR");
    c["quantidadeCaixas"] = Ponto(n, "QUANTIDADECAIXAS");
    c["observacoes"] = nullptr;
    c["numeroOrdem"] = nullptr;
    c["ordemEspecial"] = false;
    // The three CT-e members are left out entirely when the invoice has none. The number decides,
    // because the query turns a missing value into 0, and the test also keeps a null date from
    // being converted.
    if (!n->FieldByName("NUMEROCTE")->IsNull()) {
        c["numeroCte"] = Texto(n, "NUMEROCTE");
        c["dataEmissaoCte"] = vs::integrations::DataHoraISO8601Utc(n->FieldByName("DATAEMISSAOCTE")->AsDateTime());
        c["valorCte"] = Ponto(n, "VALORCTE");
    }
    c["remetenteId"] = Texto(n, "REMETENDEID");
    c["quantidadeEstimadaItens"] = Ponto(n, "QUANTIDADEESTIMADAITENS");
    c["gerenteId"] = 0;
    c["supervisorId"] = 0;
    c["vendedorId"] = 0;
    // The invoice goes under its own order's delivery, whatever row the deliveries stand on.
    const std::string entrega = Texto(n, "NUMEROPEDIDO");
    // Despite its name, this member carries the Ravex delivery id, the same value that goes into
    // the address.
    c["numeroPedido"] = entrega;
    // Trip and delivery ids are copied out of the row here, since the reopening further down moves
    // the dataset off this invoice while the items still need them.
    const std::string viagem = Texto(n, "ID_VIAGEM_MONITORAMENTO");
    // Filled by the saving function below, which captures it by reference; the items need the new
    // id for their address.
    std::string idNota;
    const bool ok = OperacaoRavex(&kEnviaNota, AIdAPI, ARecurso, "POST",
                                  [&](std::string u) {
                                      return ReplaceStr(ReplaceStr(u, ":id_viagem_monitoramento", viagem),
                                                        ":id_entrega_monitoramento", entrega);
                                  },
                                  c.dump(), FloatToStr(vSequencialNota), [&](const std::string& id) {
                                      idNota = id;
                                      Executa("UPDATE KODRU_NFE.NOTA_FISCAL SET ID_INTEGRACAO_MONITORAMENTO = :ID\r\n"
                                              " WHERE ID_NOTA_FISCAL = :N",
                                              {{"ID", id}, {"N", vSequencialNota}});
                                  });
    // This covers refusals as well as exceptions, so beyond this line idNota has been set by an
    // accepted invoice.
    if (!ok) return false;
    // Moves Q_NotasFiscais back to its first row, which is why EnviaRavex walks a list of invoice
    // ids and locates each one instead of stepping through the dataset.
    openQuerys("MonitoramentoRavex");
    // The outcome of the items does not affect the result. Those not sent keep a null id, and a
    // later EnviaRavex finds the invoice already sent and picks up its pending items.
    EnviaItensNota(AIdAPI, viagem, entrega, idNota);
    return true;
}

// Sends the pending items of the invoice in vSequencialNota. The three ids are passed in because
// the item query does not supply them.
void TF_IntegracaoMonitoramentoViagens::EnviaItensNota(double AIdAPI, const std::string& viagem, const std::string& entrega,
                                                       const std::string& idNota) {
    Reabre(Q_ItensNotasFiscais, {{"ID_NOTA_FISCAL", vSequencialNota}, {"SEQUENCIAL_ROMANEIO", vSequencialRomaneio},
                                 {"CODIGO_EMPRESA", vCodigoEmpresa}});
    exibirLog("Enviando Itens da Nota Fiscal", kPreto);
    for (; !Q_ItensNotasFiscais->Eof(); Q_ItensNotasFiscais->Next()) {
        const std::string item = FloatToStr(Q_ItensNotasFiscais->FieldByName("ID_ITEM_NOTA")->AsFloat());
        // A stored id means that the item was accepted before, so a resumed run does not create it
        // twice.
        if (!Q_ItensNotasFiscais->FieldByName("ID_INTEGRACAO_MONITORAMENTO")->IsNull()) {
            exibirLog("Item Nota Fiscal: " + item + " já está integrado com Ravex", clHighlight);
            continue;
        }
        // Must be set before the call: enviarItensNotasFiscais uses it as the log key and as the
        // key of the row that receives the id.
        vSequencialItemNota = Q_ItensNotasFiscais->FieldByName("ID_ITEM_NOTA")->AsFloat();
        exibirLog("Item Nota Fiscal: " + item, kPreto);
        // Stops at a failed request, while a mere refusal returns true and lets the remaining
        // items be tried.
        if (!enviarItensNotasFiscais(AIdAPI, "enviarItensNotasFiscais", viagem, entrega, idNota)) break;
    }
}

// Builds the item from the current row of Q_ItensNotasFiscais. Both callers, EnviaItensNota for a
// new invoice and EnviaRavex for one already sent, position that row and vSequencialItemNota
// first.
bool TF_IntegracaoMonitoramentoViagens::enviarItensNotasFiscais(double AIdAPI, const std::string& ARecurso,
                                                                const std::string& viagem, const std::string& entrega,
                                                                const std::string& idNota) {
    TQuery* i = Q_ItensNotasFiscais;
    json c;
    c["sequencia"] = Texto(i, "SEQUENCIA");
    c["referenciaItem"] = Texto(i, "REFERENCIAITEM");
    c["descricaoItem"] = Texto(i, "DESCRICAOITEM");
    c["unidade"] = Texto(i, "UNIDADE");
    c["valorUnitario"] = Ponto(i, "VALORUNITARIO");
    c["quantidade"] = Ponto(i, "QUANTIDADE");
    c["pesoBruto"] = Ponto(i, "PESOBRUTO");
    c["pesoLiquido"] = Ponto(i, "PESOLIQUIDO");
    c["prioridade"] = Texto(i, "PRIORIDADE");
    c["validoAte"] = nullptr;
    c["dataFabricacao"] = nullptr;
    c["produtoId"] = Texto(i, "PRODUTOID");
    return OperacaoRavex(&kEnviaItem, AIdAPI, ARecurso, "POST",
                         [&](std::string u) {
                             // The address names the whole chain above the item: trip, delivery
                             // and invoice. All three ids must exist before an item can be sent.
                             u = ReplaceStr(u, ":id_viagem_monitoramento", viagem);
                             u = ReplaceStr(u, ":id_entrega_monitoramento", entrega);
                             return ReplaceStr(u, ":id_integracao_monitoramento_nota", idNota);
                         },
                         c.dump(), FloatToStr(vSequencialItemNota), [this](const std::string& id) {
                             Executa("UPDATE KODRU_NFE.ITEM_NOTA SET ID_INTEGRACAO_MONITORAMENTO = :ID WHERE ID_ITEM_NOTA = :I",
                                     {{"ID", id}, {"I", vSequencialItemNota}});
                         });
}

// Works from the top down, trip, deliveries, invoices, items, because each level's address
// contains ids received for the level above. What already has a stored id is skipped, so a run
// that stopped halfway can be started again and continues where it left off.
void TF_IntegracaoMonitoramentoViagens::EnviaRavex(double AIdAPI) {
    Reabre(Q_ViagemFaturada, {{"CODIGO_EMPRESA", vCodigoEmpresa}, {"SEQUENCIAL_ROMANEIO", vSequencialRomaneio}});
    // False means that the request or its check failed. A trip that was not found normally returns
    // true and goes on.
    if (!localizarViagemFaturadaIdentificador(AIdAPI, "localizarViagemFaturadaIdentificador")) return;
    // The id stored in the ERP decides whether to create the trip, not the lookup's answer. Empty
    // text also counts as 0.
    if (StrToFloatDef(Texto(Q_ViagemFaturada, "ID_MONITORAMENTO"), 0) == 0) {
        if (!enviarViagemFaturada(AIdAPI, "enviarViagemFaturada")) return;
    } else {
        exibirLog("Viagem já está integrado com Ravex", clHighlight);
    }
    // Needed in addition to the return values: a refused trip can return true and only set vErro,
    // and its deliveries would have no trip to belong to.
    if (vErro) return;
    // Rereads the trip id that was just stored, since localizarEntrega and enviarEntrega take it
    // from Q_ViagemFaturada.
    openQuerys("MonitoramentoRavex");
    for (; !Q_Entregas->Eof(); Q_Entregas->Next()) {
        // enviarEntrega saves the received id under this order, so it has to follow the cursor on
        // every pass.
        vSequencialPedido = Q_Entregas->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat();
        const std::string pedido = FloatToStr(vSequencialPedido);
        exibirLog("Localizando Entrega: " + pedido, kPreto);
        if (!localizarEntrega(AIdAPI, "localizarEntrega")) return;
        exibirLog("Enviando Entrega", kPreto);
        // Once a delivery has been refused vErro stays set, so later orders are still looked up
        // but no longer sent.
        if (!Q_Entregas->FieldByName("ID_ENTREGA_MONITORAMENTO")->IsNull() || vErro) {
            exibirLog(vSequencialPedido == 0 ? std::string("Entrega já está integrado com Ravex")
                                             : "Entrega do pedido: " + pedido + " já está integrado com Ravex",
                      clHighlight);
        } else {
            exibirLog("Entrega do pedido: " + pedido, kPreto);
            if (!enviarEntrega(AIdAPI, "enviarEntregas")) return;
        }
    }
    // Invoices need their order's delivery id, so none is sent after a refused delivery.
    if (vErro) return;
    // Without this second reading NUMEROPEDIDO would lack the delivery ids that were just stored
    // on the orders.
    openQuerys("MonitoramentoRavex");
    exibirLog("Enviando Notas Fiscais", kPreto);
    // The invoices as read now: each is visited once, though sending one reopens the dataset.
    std::vector<double> notas;
    for (; !Q_NotasFiscais->Eof(); Q_NotasFiscais->Next()) notas.push_back(Q_NotasFiscais->FieldByName("ID_NOTA_FISCAL")->AsFloat());
    for (double nota : notas) {
        // The dataset may have been reopened by the previous invoice, so the row is found by id.
        // An invoice that is no longer in the result, for example because it is not authorised any
        // more, is skipped.
        if (!Q_NotasFiscais->Locate("ID_NOTA_FISCAL", nota)) continue;
        vSequencialNota = nota;
        const std::string texto = "Nota Fiscal Documento: " + Texto(Q_NotasFiscais, "NUMERO") + " Série: " + Texto(Q_NotasFiscais, "SERIE");
        // A null id means that the invoice was never accepted: it is sent together with its items.
        // Otherwise only the items still missing are completed below.
        if (Q_NotasFiscais->FieldByName("ID_MONITORAMENTO_NOTA")->IsNull()) {
            exibirLog(texto, kPreto);
            if (!enviarNotasFiscais(AIdAPI, "enviarNotasFiscais")) return;
        } else {
            exibirLog(texto + " já está integrado com Ravex", clHighlight);
            // For an invoice already at Ravex all three ids come from what earlier runs stored, so
            // no request is needed to obtain them.
            const std::string viagem = Texto(Q_NotasFiscais, "ID_VIAGEM_MONITORAMENTO");
            const std::string entrega = Texto(Q_NotasFiscais, "NUMEROPEDIDO");
            const std::string idNota = Texto(Q_NotasFiscais, "ID_MONITORAMENTO_NOTA");
            Reabre(Q_ItensNotasFiscais, {{"ID_NOTA_FISCAL", vSequencialNota}, {"SEQUENCIAL_ROMANEIO", vSequencialRomaneio},
                                         {"CODIGO_EMPRESA", vCodigoEmpresa}});
            exibirLog("Verificando Itens Pendentes de Nota Fiscal Integrada", kPreto);
            for (; !Q_ItensNotasFiscais->Eof(); Q_ItensNotasFiscais->Next()) {
                const std::string item = FloatToStr(Q_ItensNotasFiscais->FieldByName("ID_ITEM_NOTA")->AsFloat());
                if (!Q_ItensNotasFiscais->FieldByName("ID_INTEGRACAO_MONITORAMENTO")->IsNull()) {
                    exibirLog("Item Nota Fiscal: " + item + " já está integrado com Ravex", clHighlight);
                    continue;
                }
                vSequencialItemNota = Q_ItensNotasFiscais->FieldByName("ID_ITEM_NOTA")->AsFloat();
                exibirLog("Item Nota Fiscal: " + item, kPreto);
                // A failed item ends the whole run here, whereas the items of a newly sent invoice
                // only end their own loop and the next invoice follows.
                if (!enviarItensNotasFiscais(AIdAPI, "enviarItensNotasFiscais", viagem, entrega, idNota)) return;
            }
        }
    }
    exibirLog("Notas Fiscal Concluída", kVerde);
}

// Cancels at Ravex first and clears the ERP's ids afterwards. Clearing them is what allows
// EnviaRavex to send the whole load again, since it skips whatever still has an id.
bool TF_IntegracaoMonitoramentoViagens::cancelarViagemFaturada(double AIdAPI, const std::string& ARecurso) {
    exibirLog("Cancelando Viagem Faturada", kPreto);
    if (!ConfereRecurso(AIdAPI, ARecurso, "cancelarViagemFaturada")) Abort();
    // Reopened so that the address carries the trip id stored for this romaneio at this moment.
    Reabre(Q_ViagemFaturada, {{"CODIGO_EMPRESA", vCodigoEmpresa}, {"SEQUENCIAL_ROMANEIO", vSequencialRomaneio}});
    const std::string url = ReplaceStr(Q_ParametrosIntegracao->FieldByName("RECURSO")->AsString(), ":id_viagem_monitoramento",
                                       Texto(Q_ViagemFaturada, "ID_MONITORAMENTO"));
    const std::string corpo = R"({"motivoId":20020})";
    TRespostaRest r;
    try {
        r = ExecutaRest("PUT", url, corpo, false);
    } catch (const std::exception& e) {
        Falha(UltimoStatusRest(), "enviarViagemFaturada", corpo, "Envio de Viagem Faturada Pendente");
        exibirLog("Atenção! Falha no Cancelamento da Viagem Faturada - " + (r.texto.empty() ? std::string(e.what()) : r.texto) +
                      kVerique,
                  kVermelho);
        return false;
    }
    // The same double test as in OperacaoRavex: a 200 alone is not enough, the body must also
    // report success.
    if (r.status != 200 || getCamposJsonString(r.texto, "success") != "true") {
        // Not cancelled at Ravex: the ids stay and the run stops.
        exibirLog(r.texto, kVermelho);
        return false;
    }
    vStatusCode = 200;
    Executa("UPDATE KODRU_VEN.ROMANEIO SET ID_VIAGEM_MONITORAMENTO = NULL WHERE SEQUENCIAL_ROMANEIO = :R",
            {{"R", vSequencialRomaneio}});
    // Opened after the trip id has been cleared. This loses nothing, because the rows are selected
    // by romaneio and not by Ravex ids.
    openQuerys("MonitoramentoRavex");
    for (; !Q_Entregas->Eof(); Q_Entregas->Next()) {
        vSequencialPedido = Q_Entregas->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat();
        // Runs on a separate query, so Q_Entregas keeps its place in the loop.
        Executa("UPDATE KODRU_VEN.PEDIDO SET ID_ENTREGA_MONITORAMENTO = NULL WHERE SEQUENCIAL_PEDIDO = :P",
                {{"P", vSequencialPedido}});
    }
    for (; !Q_NotasFiscais->Eof(); Q_NotasFiscais->Next()) {
        // Also selects the items: the item query just below is reopened with this invoice.
        vSequencialNota = Q_NotasFiscais->FieldByName("ID_NOTA_FISCAL")->AsFloat();
        Executa("UPDATE KODRU_NFE.NOTA_FISCAL SET ID_INTEGRACAO_MONITORAMENTO = NULL WHERE ID_NOTA_FISCAL = :N",
                {{"N", vSequencialNota}});
        // Reopened for each invoice, as the dataset holds the items of one invoice at a time.
        Reabre(Q_ItensNotasFiscais, {{"ID_NOTA_FISCAL", vSequencialNota}, {"SEQUENCIAL_ROMANEIO", vSequencialRomaneio},
                                     {"CODIGO_EMPRESA", vCodigoEmpresa}});
        for (; !Q_ItensNotasFiscais->Eof(); Q_ItensNotasFiscais->Next()) {
            vSequencialItemNota = Q_ItensNotasFiscais->FieldByName("ID_ITEM_NOTA")->AsFloat();
            // Items are cleared along with their invoice; an item that kept its id would be taken
            // as already sent when the invoice is created again.
            Executa("UPDATE KODRU_NFE.ITEM_NOTA SET ID_INTEGRACAO_MONITORAMENTO = NULL WHERE ID_ITEM_NOTA = :I",
                    {{"I", vSequencialItemNota}});
        }
    }
    exibirLog("Viagem Faturada cancelada com sucesso", kVerde);
    // Reached only after the ids have been cleared, so the completed entry is not written if one
    // of the updates raises an exception.
    RegistraLogIntegracao(ARecurso, 0, AIdAPI, 200, "", corpo, r.texto, "Cancelamento Viagem Faturada Concluído");
    return true;
}
