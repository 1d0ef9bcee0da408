// The card checkout's operations: the order, the token, one request through the connector and
// the result step that writes the outcome in one committed block.

#include "src/integrations/Cielo.API.Checkout.h"

#include <functional>
#include <nlohmann/json.hpp>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "src/integrations/IntegracaoRest.h"
#include "src/integrations/VelmorraCheckout.API.Conn.h"

namespace {

using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;
using json = nlohmann::json;

// The query comes back closed, with its SQL set and tied to the database by name; callers fill the
// parameters and then call Open or ExecSQL. QueryPtr owns it, so it is released when an exception
// passes too.
QueryPtr Consulta(TDatabase& db, const std::string& sql) {
    QueryPtr q(new TQuery(nullptr));
    q->DatabaseName = db.DatabaseName();
    q->SQL.SetText(sql);
    return q;
}

// An error of a result step or a check: its text is the operation's result.
struct EFalha : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Amounts come back as digit-only texts. TO_CHAR writes two decimals and the two REPLACE calls
// strip '.' and ',', so the result is the same whichever of them the session uses as decimal sign:
// 1234.5 becomes 1,234.50 and then 123450. The newest history row is the one with the highest id.
// VALOR_TOTAL_NOTA sums the order's receivable titles and, when there are none, falls back to that
// row's VALOR, which makes it equal to VALOR_ENVIADO.
const char* const kPedido =
    "SELECT P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.ID_LINK, P.ORDER_NUMBER_LINK, P.CARTAO_SITUACAO,\r\n"
    "       E.TIPO_INTEGRACAO_API, E.ID_INTEGRACAO_API,\r\n"
    "       REPLACE(REPLACE(TO_CHAR(NVL(KODRU_VEN.PKG_PEDIDO.BUSCA_VALOR_PRE_AUTORIZACAO(P.SEQUENCIAL_PEDIDO), 0),\r\n"
    "         'fm999G999G999D00'), '.', ''), ',', '') VALOR_TOTAL,\r\n"
    "       REPLACE(REPLACE(TO_CHAR(NVL((SELECT H.VALOR FROM KODRU_VEN.HISTORICO_TRANSACAO_CARTAO H\r\n"
    "         WHERE H.ID_HISTORICO_TRANSACAO_CARTAO = (SELECT MAX(H2.ID_HISTORICO_TRANSACAO_CARTAO)\r\n"
    "           FROM KODRU_VEN.HISTORICO_TRANSACAO_CARTAO H2 WHERE H2.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)), 0),\r\n"
    "         'fm999G999G999D00'), '.', ''), ',', '') VALOR_ENVIADO,\r\n"
    "       REPLACE(REPLACE(TO_CHAR(NVL((SELECT SUM(T.VALOR) FROM KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER R,\r\n"
    "           KODRU_FIN.TITULO_RECEBER T WHERE R.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO\r\n"
    "           AND T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER),\r\n"
    "         NVL((SELECT H.VALOR FROM KODRU_VEN.HISTORICO_TRANSACAO_CARTAO H\r\n"
    "         WHERE H.ID_HISTORICO_TRANSACAO_CARTAO = (SELECT MAX(H2.ID_HISTORICO_TRANSACAO_CARTAO)\r\n"
    "           FROM KODRU_VEN.HISTORICO_TRANSACAO_CARTAO H2 WHERE H2.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)), 0)),\r\n"
    "         'fm999G999G999D00'), '.', ''), ',', '') VALOR_TOTAL_NOTA,\r\n"
    "       (SELECT H.OPERACAO FROM KODRU_VEN.HISTORICO_TRANSACAO_CARTAO H\r\n"
    "         WHERE H.ID_HISTORICO_TRANSACAO_CARTAO = (SELECT MAX(H2.ID_HISTORICO_TRANSACAO_CARTAO)\r\n"
    "           FROM KODRU_VEN.HISTORICO_TRANSACAO_CARTAO H2 WHERE H2.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)) ULTIMA_OPERACAO\r\n"
    "  FROM KODRU_VEN.PEDIDO P, KODRU_FIN.ESPECIE_COBRANCA E\r\n"
    " WHERE E.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA\r\n"
    "   AND P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO";

// The outer join (+) keeps an item whose product row is missing; its product columns are then
// null. PESO_MEDIO takes the item's own average, then the product's net weight, then 0.
const char* const kItens =
    "SELECT I.QUANTIDADE, I.QUANTIDADE_PESO, I.QUANTIDADE_EXPEDIDO, I.VALOR_UNITARIO, I.EXPEDIDO,\r\n"
    "       I.TIPO_UNIDADE_MEDIDA, I.EMBALAGEM, PR.DESCRICAO,\r\n"
    "       NVL(NVL(I.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO), 0) PESO_MEDIO,\r\n"
    "       NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) UNIDADE_PESO\r\n"
    "  FROM KODRU_VEN.ITEM_PEDIDO I, KODRU_VEN.PRODUTO PR\r\n"
    " WHERE PR.CODIGO_PRODUTO(+) = I.CODIGO_PRODUTO\r\n"
    "   AND I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO\r\n"
    " ORDER BY I.SEQUENCIAL_ITEM_PEDIDO";

// Filled once per operation by LePedido and read by the checks, the request body and the result
// steps. It is not refreshed after the request, so the result steps work with the amounts from
// before it.
struct TDadosPedido {
    double sequencial = 0;
    std::string numero, idLink, orderNumber, cartaoSituacao, idApi, ultimaOperacao;
    int tipoIntegracao = 0;
    // Amounts as the service takes them: whole cents and thousandths, as texts.
    std::string valorTotal, valorEnviado, valorTotalNota, peso, descricao;
};

// Reads the digits as one whole number and skips other characters: "9550" gives 9550, an empty
// text gives 0, and a minus sign anywhere makes the result negative. As texts, "9550" would sort
// after "10000".
long long Centavos(const std::string& texto) {
    long long v = 0;
    bool neg = false;
    for (char c : texto) {
        if (c == '-') neg = true;
        else if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
    }
    return neg ? -v : v;
}

// A null column counts as 0, so the tests for 0 in Itens also catch a column that holds no value.
double Zero(const Variant& v) { return v.IsNullOrEmpty() ? 0.0 : v.AsFloat(); }

// Works out the order's total weight and its one-text description. Each item yields three figures
// that may differ: the weight added to the total, the quantity printed with (KG) and the quantity
// multiplied by the unit price.
void Itens(TDatabase& db, TDadosPedido& d) {
    QueryPtr q = Consulta(db, kItens);
    q->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(d.sequencial);
    q->Open();
    // The database formats each fragment, so separators and currency sign follow the session's
    // settings. A fragment is 20 characters of description, padded with blanks, then quantity and
    // value, closed by '|'.
    QueryPtr f = Consulta(db,
                          "SELECT RPAD(SUBSTR(:D, 1, 20), 20) || ' - ' || TO_CHAR(:Q, '9G999D000') || '(KG) - ' ||\r\n"
                          "       TO_CHAR(ROUND(:V, 2), 'L999G999D00') || '|' TEXTO FROM DUAL");
    double peso = 0;
    std::string descricao;
    for (; !q->Eof(); q->Next()) {
        const double qtd = Zero(q->FieldByName("QUANTIDADE")->Value());
        const double qtdPeso = Zero(q->FieldByName("QUANTIDADE_PESO")->Value());
        const double qtdExp = Zero(q->FieldByName("QUANTIDADE_EXPEDIDO")->Value());
        const double unit = Zero(q->FieldByName("VALOR_UNITARIO")->Value());
        const double medio = Zero(q->FieldByName("PESO_MEDIO")->Value());
        const bool expedido = Zero(q->FieldByName("EXPEDIDO")->Value()) == 1;
        const bool unidades = q->FieldByName("TIPO_UNIDADE_MEDIDA")->AsString() == "U";
        const bool kg = q->FieldByName("UNIDADE_PESO")->AsString() == "KG";
        const bool embalagemL = q->FieldByName("EMBALAGEM")->AsString() == "L";
        // QUANTIDADE_PESO counts when it is filled; 0 or null falls back to QUANTIDADE.
        const double pesoOuQtd = qtdPeso == 0 ? qtd : qtdPeso;
        // An item measured in units ("U") is estimated through its average weight: 10 units at 2.5
        // give 25. Other measures keep QUANTIDADE as it is.
        const double naoExpedido = unidades ? qtd * medio : qtd;
        peso += expedido ? pesoOuQtd : naoExpedido;
        const double qtdKg = expedido && embalagemL ? pesoOuQtd : naoExpedido;
        // Chooses the quantity the unit price applies to. Take 10 units with an average weight of
        // 2.5. With weight unit KG the result is 25 before dispatch, and 26.3 after it if
        // QUANTIDADE_PESO is 26.3. With another weight unit it is 10 before dispatch, and 9 after
        // it if QUANTIDADE_EXPEDIDO is 9.
        double qtdValor;
        if (expedido)
            qtdValor = unidades ? (kg ? (qtdPeso == 0 ? qtd * medio : qtdPeso) : (qtdExp == 0 ? qtd : qtdExp)) : pesoOuQtd;
        else
            qtdValor = unidades && kg ? qtd * medio : qtd;
        // The same query serves all items, so the previous result is closed before new parameters
        // are set and it is opened again.
        f->Close();
        f->ParamByName("D")->SetAsString(q->FieldByName("DESCRICAO")->AsString());
        f->ParamByName("Q")->SetAsFloat(qtdKg);
        f->ParamByName("V")->SetAsFloat(qtdValor * unit);
        f->Open();
        descricao += f->FieldByName("TEXTO")->AsString();
    }
    // Cuts the joined text to 512 characters and turns the weight into thousandths: 25.3 is
    // formatted as 25.300 and leaves as 25300. An order without items gets the weight text 000.
    QueryPtr r = Consulta(db,
                          "SELECT SUBSTR(:D, 1, 512) DESCRICAO,\r\n"
                          "       REPLACE(REPLACE(TO_CHAR(:P, 'fm999G999G999D000'), '.', ''), ',', '') PESO FROM DUAL");
    r->ParamByName("D")->SetAsString(descricao);
    r->ParamByName("P")->SetAsFloat(peso);
    r->Open();
    d.descricao = r->FieldByName("DESCRICAO")->AsString();
    d.peso = r->FieldByName("PESO")->AsString();
}

// False means that no row came back. As kPedido joins ESPECIE_COBRANCA without (+), that covers an
// order with no matching row there as well as an unknown id. An AIdPedido that is not a number is
// looked up as 0.
bool LePedido(TDatabase& db, const std::string& AIdPedido, TDadosPedido& d) {
    QueryPtr q = Consulta(db, kPedido);
    q->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(StrToFloatDef(AIdPedido, 0));
    q->Open();
    if (q->IsEmpty()) return false;
    d.sequencial = q->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat();
    d.numero = q->FieldByName("NUMERO_PEDIDO")->AsString();
    // Trimmed so that a column of blanks counts as no link in Executa's check.
    d.idLink = Trim(q->FieldByName("ID_LINK")->AsString());
    d.orderNumber = q->FieldByName("ORDER_NUMBER_LINK")->AsString();
    d.cartaoSituacao = q->FieldByName("CARTAO_SITUACAO")->AsString();
    d.tipoIntegracao = static_cast<int>(Zero(q->FieldByName("TIPO_INTEGRACAO_API")->Value()));
    d.idApi = q->FieldByName("ID_INTEGRACAO_API")->AsString();
    d.valorTotal = q->FieldByName("VALOR_TOTAL")->AsString();
    d.valorEnviado = q->FieldByName("VALOR_ENVIADO")->AsString();
    d.valorTotalNota = q->FieldByName("VALOR_TOTAL_NOTA")->AsString();
    d.ultimaOperacao = q->FieldByName("ULTIMA_OPERACAO")->AsString();
    // Comes last because Itens selects by d.sequencial, which is filled above.
    Itens(db, d);
    return true;
}

// ---------------------------------------------------------------- reply reading

json Objeto(const std::string& texto) {
    // With false as third argument the parser does not throw: malformed text gives a discarded
    // value, which is no object either, so both cases end in the same EFalha. The reply is quoted
    // only up to 200 bytes.
    json j = json::parse(texto, nullptr, false);
    if (!j.is_object()) throw EFalha("Retorno da API fora do formato esperado: " + texto.substr(0, 200));
    return j;
}

const json& Membro(const json& j, const char* nome) {
    // find on a value that is no object gives end(), so looking inside a "payment" that came as
    // null is reported as a missing field too. The result refers into j, which must outlive it.
    auto it = j.find(nome);
    if (it == j.end()) throw EFalha(std::string("Campo \"") + nome + "\" ausente no retorno da API.");
    return *it;
}

std::string Texto(const json& v) {
    // A number or boolean is written out as JSON, so 7 and "7" read the same; null becomes an
    // empty text.
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    return v.dump();
}

// padrao stands in only for an absent field; one that is present as null gives an empty text.
std::string TextoOpcional(const json& j, const char* nome, const std::string& padrao = "") {
    auto it = j.find(nome);
    return it == j.end() ? padrao : Texto(*it);
}

double Numero(const json& v) {
    // Accepts a number or its text form. StrToFloat takes no default, unlike StrToFloatDef, so
    // text that is not a number ends the result step with an error.
    if (v.is_number()) return v.get<double>();
    return StrToFloat(Texto(v));
}

// ---------------------------------------------------------------- writes

struct THistorico {
    // Read back later: LinkVigente looks for 'A', and Executa looks for 'V' in the newest row. 'C'
    // marks a link or payment that was ended or denied; 'P' and 'F' mark a paid or authorized one,
    // depending on which query found it.
    std::string operacao;
    // data is the moment of recording. dataEvento is the payment's creation date where the result
    // step reads one, otherwise the same moment.
    TDateTime data, dataEvento;
    // While this flag is false the column is written as NULL, not as an empty date; temValor does
    // the same for the amount.
    bool temVigencia = false;
    TDateTime vigencia;
    bool temValor = false;
    double valor = 0;  // currency units
    int status = 0;
    std::string link, bandeira, codigoAutorizacao;
};

// The id comes from the sequence, and kPedido takes the highest id as the newest row. The callers
// run this inside Bloco, so the row and the order's update are committed or dropped together.
void InsereHistorico(TDatabase& db, double pedido, const THistorico& h) {
    QueryPtr q = Consulta(db,
                          "INSERT INTO KODRU_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO,\r\n"
                          "  OPERACAO, DATA, DATA_EVENTO, VIGENCIA_AUTORIZACAO, VALOR, STATUS, LINK_PREAUTORIZACAO, BANDEIRA,\r\n"
                          "  CODIGO_AUTORIZACAO)\r\n"
                          "VALUES (KODRU_VEN.SQ_HISTORICO_TRANSACAO_CARTAO.NEXTVAL, :PEDIDO, :OPERACAO, :DATA, :EVENTO,\r\n"
                          "  :VIGENCIA, :VALOR, :STATUS, :LINK, :BANDEIRA, :CODIGO)");
    q->ParamByName("PEDIDO")->SetAsFloat(pedido);
    q->ParamByName("OPERACAO")->SetAsString(h.operacao);
    q->ParamByName("DATA")->SetAsDateTime(h.data);
    q->ParamByName("EVENTO")->SetAsDateTime(h.dataEvento);
    if (h.temVigencia) q->ParamByName("VIGENCIA")->SetAsDateTime(h.vigencia);
    else q->ParamByName("VIGENCIA")->SetValue(Variant::Null());
    if (h.temValor) q->ParamByName("VALOR")->SetAsFloat(h.valor);
    else q->ParamByName("VALOR")->SetValue(Variant::Null());
    q->ParamByName("STATUS")->SetAsInteger(h.status);
    q->ParamByName("LINK")->SetAsString(h.link);
    q->ParamByName("BANDEIRA")->SetAsString(h.bandeira);
    q->ParamByName("CODIGO")->SetAsString(h.codigoAutorizacao);
    q->ExecSQL();
}

// Opens no transaction itself: statements that belong together need a surrounding Bloco.
void ExecutaSql(TDatabase& db, const std::string& sql, const std::vector<std::pair<std::string, Variant>>& params) {
    QueryPtr q = Consulta(db, sql);
    for (const auto& [n, v] : params) q->ParamByName(n)->SetValue(v);
    q->ExecSQL();
}

// One block: the replication mode around the writes, committed at its end, nothing left on failure.
template <class F>
void Bloco(TDatabase& db, F escrita) {
    // Stands outside the try, since a failed start leaves nothing to roll back.
    db.StartTransaction();
    try {
        ExecutaSql(db, "BEGIN KODRU.PKG_RPL.ENABLE_REPLICATION_MODE; END;", {});
        escrita();
        ExecutaSql(db, "BEGIN KODRU.PKG_RPL.DISABLE_REPLICATION_MODE; END;", {});
        db.Commit();
    } catch (...) {
        // The error may have skipped the normal disable call, so the mode is switched off here,
        // after the rollback. An error in this clean-up is swallowed, so that the throw below
        // passes on the first one, whose text Executa returns.
        try {
            db.Rollback();
            ExecutaSql(db, "BEGIN KODRU.PKG_RPL.DISABLE_REPLICATION_MODE; END;", {});
        } catch (...) {
        }
        throw;
    }
}

// This is also where a disabled resource ends for the steps that need a reply: Executa clears the
// text and runs the step all the same.
void ExigeRetorno(const std::string& r) {
    if (r.empty()) throw EFalha("Retorno da API vazio. Por favor verifique.");
}

// ---------------------------------------------------------------- result steps

void GravaRetornoLink(TDatabase& db, const TDadosPedido& d, char letra, const std::string& retorno) {
    // Stores the link after create, update or query ('I', 'U', 'G') and clears it after removal
    // ('D'). The reply is read completely before Bloco starts, so an incomplete one changes
    // nothing. With 'D' it is not looked at: id and url stay empty and overwrite the order's link,
    // after which Executa refuses the operations that need a link id.
    const TDateTime agora = Now();
    std::string id, url;
    THistorico h;
    h.data = h.dataEvento = agora;
    if (letra != 'D') {
        ExigeRetorno(retorno);
        const json j = Objeto(retorno);
        id = Texto(Membro(j, "id"));
        url = Texto(Membro(j, "shortUrl"));
        // The reply counts in cents, the history in currency units: 123450 is stored as 1234.5.
        h.valor = Numero(Membro(j, "price")) / 100;
        h.temValor = true;
        h.temVigencia = true;
        auto exp = j.find("expirationDate");
        // Without an expiry date the link counts as valid for 360 hours (15 days) from now.
        // LinkVigente later compares this date with SYSDATE.
        h.vigencia = exp != j.end() && !Texto(*exp).empty() ? vs::integrations::ISO8601ParaLocal(Texto(*exp))
                                                            : IncHour(agora, 360);
        h.operacao = "A";
        h.status = 1;
        h.link = url;
    } else {
        h.operacao = "C";
        h.status = 5;
    }
    Bloco(db, [&] {
        // NVL keeps the order's present SITUACAO when the parameter is null, and Oracle reads an
        // empty text as null. CARTAO_SITUACAO becomes P for a stored link and C for a removed one.
        ExecutaSql(db,
                "UPDATE KODRU_VEN.PEDIDO SET ID_LINK = :ID, URL_LINK = :URL, SITUACAO = NVL(:SITUACAO, SITUACAO),\r\n"
                "       CARTAO_SITUACAO = :CARTAO WHERE SEQUENCIAL_PEDIDO = :PEDIDO",
                {{"ID", Variant(id)}, {"URL", Variant(url)}, {"SITUACAO", Variant(std::string(letra != 'D' ? "E" : ""))},
                 {"CARTAO", Variant(std::string(letra != 'D' ? "P" : "C"))}, {"PEDIDO", Variant(d.sequencial)}});
        InsereHistorico(db, d.sequencial, h);
        if (letra != 'D')
            ExecutaSql(db, "BEGIN KODRU_VEN.PKG_PEDIDO.INSERIR_NOTIFICACAO_LINK_PGTO(:PEDIDO); END;",
                    {{"PEDIDO", Variant(d.sequencial)}});
    });
}

void GravaRetornoPagamentosLink(TDatabase& db, const TDadosPedido& d, const std::string& retorno) {
    ExigeRetorno(retorno);
    const json j = Objeto(retorno);
    const json& pedidos = Membro(j, "orders");
    if (!pedidos.is_array()) throw EFalha("Campo \"orders\" do retorno da API não é uma lista.");
    // No payment yet is not an error: nothing is written and Executa still answers OK.
    if (pedidos.empty()) return;
    // Only the first order of the list is evaluated.
    const json& primeiro = pedidos[0];
    if (!primeiro.is_object()) throw EFalha("Campo \"orders\" do retorno da API fora do formato esperado.");
    const std::string orderNumber = Texto(Membro(primeiro, "orderNumber"));
    const json& pagamento = Membro(primeiro, "payment");
    const std::string criado = Texto(Membro(pagamento, "createdDate"));
    const int status = TCieloCheckout::RetornaStatusPagamento(Texto(Membro(pagamento, "status")));
    const double preco = Numero(Membro(pagamento, "price"));
    std::string situacao, cartao, operacao;
    // Status 3 is a denial; 4, 5 and 8 end the payment; 2 and 7 mean paid and authorized. The rest
    // (0 unknown, 1 pending, 6 not finished) leave the order untouched, so the query can be
    // repeated until the payment is decided.
    if (status == 3) situacao = "C", cartao = "R", operacao = "C";
    else if (status == 4 || status == 5 || status == 8) situacao = "C", cartao = "C", operacao = "C";
    else if (status == 2 || status == 7) situacao = "A", cartao = "A", operacao = "P";
    else return;
    const TDateTime agora = Now();
    THistorico h;
    h.operacao = operacao;
    h.data = agora;
    h.dataEvento = vs::integrations::ISO8601ParaLocal(criado);
    h.temVigencia = true;
    // Counted from the moment of this query, whereas GravaRetornoPagamentoPedido counts from the
    // payment's finishing date.
    h.vigencia = IncHour(agora, 360);
    h.temValor = true;
    h.valor = preco / 100;
    h.status = status;
    Bloco(db, [&] {
        // NVL keeps a number already stored when the reply brings an empty one. The query by order
        // number, the capture and the cancellation build their path from this column.
        ExecutaSql(db,
                "UPDATE KODRU_VEN.PEDIDO SET ORDER_NUMBER_LINK = NVL(:ORDEM, ORDER_NUMBER_LINK), SITUACAO = :SITUACAO,\r\n"
                "       CARTAO_SITUACAO = :CARTAO, DATA_ALTERACAO = :AGORA WHERE SEQUENCIAL_PEDIDO = :PEDIDO",
                {{"ORDEM", Variant(orderNumber)}, {"SITUACAO", Variant(situacao)}, {"CARTAO", Variant(cartao)},
                 {"AGORA", Variant(agora)}, {"PEDIDO", Variant(d.sequencial)}});
        InsereHistorico(db, d.sequencial, h);
    });
}

void GravaRetornoPagamentoPedido(TDatabase& db, const TDadosPedido& d, const std::string& retorno) {
    ExigeRetorno(retorno);
    const json j = Objeto(retorno);
    const json& carrinho = Membro(j, "cart");
    const json& itens = Membro(carrinho, "items");
    bool temPreco = false;
    double preco = 0;
    // The amount is the unitPrice of the first cart item, with 0 for one that is absent or
    // unreadable. A cart without items is only noted here and refused once the status is known, so
    // an undecided payment ends quietly instead of in an error.
    if (itens.is_array() && !itens.empty() && itens[0].is_object()) {
        preco = StrToFloatDef(TextoOpcional(itens[0], "unitPrice", "0"), 0);
        temPreco = true;
    }
    const json& pagamento = Membro(j, "payment");
    const std::string criado = Texto(Membro(pagamento, "createdDate"));
    // Kept as text and converted only further down, so an undecided payment may carry null here.
    const std::string finalizado = Texto(Membro(pagamento, "finishedDate"));
    const int status = TCieloCheckout::RetornaStatusPagamento(Texto(Membro(pagamento, "status")));
    const std::string codigo = TextoOpcional(pagamento, "authorizationCode");
    const std::string bandeira = TextoOpcional(pagamento, "brand");
    std::string cartao, operacao;
    if (status == 3) cartao = "R", operacao = "C";
    else if (status == 4 || status == 5 || status == 8) cartao = "C", operacao = "C";
    else if (status == 2 || status == 7) cartao = "A", operacao = "F";
    else return;
    if (!temPreco) throw EFalha("O retorno da API não traz itens do carrinho para o valor do pagamento.");
    THistorico h;
    h.operacao = operacao;
    h.data = Now();
    h.dataEvento = vs::integrations::ISO8601ParaLocal(criado);
    h.temVigencia = true;
    h.vigencia = IncHour(vs::integrations::ISO8601ParaLocal(finalizado), 360);
    h.temValor = true;
    h.valor = preco / 100;
    h.status = status;
    h.bandeira = bandeira;
    h.codigoAutorizacao = codigo;
    Bloco(db, [&] {
        // The condition on CARTAO_SITUACAO spares an update that would change nothing. The history
        // row is inserted either way, so repeating the query adds another row.
        ExecutaSql(db,
                "UPDATE KODRU_VEN.PEDIDO SET CARTAO_SITUACAO = :CARTAO\r\n"
                " WHERE SEQUENCIAL_PEDIDO = :PEDIDO AND CARTAO_SITUACAO <> :CARTAO",
                {{"CARTAO", Variant(cartao)}, {"PEDIDO", Variant(d.sequencial)}});
        InsereHistorico(db, d.sequencial, h);
    });
}

// Checks the answer to a capture or cancellation before recording it. For a capture only 2 (paid)
// and 7 (authorized) pass both the switch and the range check; other values raise EFalha before
// anything is written.
void GravaRetornoTransacao(TDatabase& db, const TDadosPedido& d, bool captura, const std::string& retorno) {
    ExigeRetorno(retorno);
    const json j = Objeto(retorno);
    const json& st = Membro(j, "status");
    const int status = static_cast<int>(Numero(st));
    if (captura) {
        const char* texto = nullptr;
        switch (status) {
            case 1: case 6: texto = "Transação em processamento"; break;
            case 3: texto = "Transação não autorizada"; break;
            case 4: texto = "Transação expirada"; break;
            case 5: texto = "Transação cancelada pelo logista"; break;
            case 8: texto = "Transação cancelada pelo cliente"; break;
            default: break;
        }
        if (texto) throw EFalha(std::string("Erro ao capturar a transação: ") + texto);
    }
    // A status the service does not define confirms nothing: never taken as done.
    if (status < 1 || status > 8)
        throw EFalha(std::string(captura ? "Erro ao capturar a transação: " : "Erro ao cancelar a transação: ") +
                     "status " + std::to_string(status) + " desconhecido");
    const TDateTime agora = Now();
    THistorico h;
    // 'V' together with CARTAO_SITUACAO 'A' is how Executa recognizes a capture already recorded.
    // 'A' alone would not do, since the payment queries set it too.
    h.operacao = captura ? "V" : "C";
    h.data = h.dataEvento = agora;
    h.temValor = true;
    // This amount becomes the newest history value and so the next VALOR_ENVIADO. Example: 100.00
    // was sent, 95.50 invoiced and captured; a later cancellation finds 9550 on both sides and
    // names no partial amount.
    h.valor = static_cast<double>(Centavos(d.valorTotalNota)) / 100;
    h.status = status;
    Bloco(db, [&] {
        ExecutaSql(db, "UPDATE KODRU_VEN.PEDIDO SET CARTAO_SITUACAO = :CARTAO WHERE SEQUENCIAL_PEDIDO = :PEDIDO",
                {{"CARTAO", Variant(std::string(captura ? "A" : "C"))}, {"PEDIDO", Variant(d.sequencial)}});
        InsereHistorico(db, d.sequencial, h);
    });
}

// ---------------------------------------------------------------- token and link validity

bool LinkVigente(TDatabase& db, const TDadosPedido& d) {
    // COUNT and MAX without GROUP BY return one row even when nothing matches, so no IsEmpty test
    // is needed; N is 0 when the order has no 'A' row. The latest expiry among those rows decides,
    // with DATA_ENTREGA as fallback.
    QueryPtr q = Consulta(db,
                          "SELECT COUNT(H.ID_HISTORICO_TRANSACAO_CARTAO) N,\r\n"
                          "       CASE WHEN NVL(MAX(H.VIGENCIA_AUTORIZACAO), MAX(P.DATA_ENTREGA)) >= SYSDATE THEN 1 ELSE 0 END VIGENTE\r\n"
                          "  FROM KODRU_VEN.PEDIDO P, KODRU_VEN.HISTORICO_TRANSACAO_CARTAO H\r\n"
                          " WHERE H.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND H.OPERACAO = 'A'\r\n"
                          "   AND P.SEQUENCIAL_PEDIDO = :PEDIDO");
    q->ParamByName("PEDIDO")->SetAsFloat(d.sequencial);
    q->Open();
    return q->FieldByName("N")->AsFloat() > 0 && q->FieldByName("VIGENTE")->AsFloat() == 1;
}

// "" when the API's token holds (or was renewed), else the failure text.
std::string ObtemToken(TDatabase& db, const std::string& idApi, const std::string& AIdPedido, int timeoutMs) {
    // The stored token serves while its expiry lies ahead. A missing row or a null date leads to a
    // renewal.
    QueryPtr api = Consulta(db, "SELECT VALIDADE_TOKEN FROM KODRU_MAT.INTEGRACAO_API WHERE ID_INTEGRACAO_API = :ID");
    api->ParamByName("ID")->SetAsString(idApi);
    api->Open();
    if (!api->IsEmpty() && !api->FieldByName("VALIDADE_TOKEN")->IsNull() &&
        Now().Value < api->FieldByName("VALIDADE_TOKEN")->AsDateTime().Value)
        return "";
    const std::string falha = "Falha ao gerar novo token.";
    try {
        // The renewal has a connector object of its own and authenticates with BASIC, as no valid
        // OAUTH2 token is at hand. An exception in this block, such as a missing reply field or a
        // failed update, ends in the same fixed text as a refused request.
        TVelmorraCheckoutConn gera;
        gera.TimeoutMs = timeoutMs;
        if (!gera.RecursoHabilitado(idApi, "Token")) return falha;
        const std::string servico = gera.RetornaNomeServico(idApi, "Token");
        int status = 0;
        std::string retorno;
        const std::string r = gera.RequestJson(idApi, "I", servico, "", AIdPedido, nlohmann::ordered_json::object(), "",
                                               status, retorno, "I", TAutenticacao::BASIC, false, true);
        // The connector's "OK" is not enough by itself; the HTTP status must also lie in 200 to
        // 299.
        if (r != "OK" || status < 200 || status > 299) return falha;
        const json j = Objeto(retorno);
        const std::string token = Texto(Membro(j, "access_token"));
        const double expira = Numero(Membro(j, "expires_in"));
        // The service gives a lifetime in seconds, stored as a point in time: with 1200 received
        // at 10:00, the token is renewed from 10:20 on.
        ExecutaSql(db,
                "UPDATE KODRU_MAT.INTEGRACAO_API SET TOKEN = :TOKEN, VALIDADE_TOKEN = :VALIDADE\r\n"
                " WHERE ID_INTEGRACAO_API = :ID",
                {{"TOKEN", Variant(token)},
                 {"VALIDADE", Variant(IncSecond(Now(), static_cast<std::int64_t>(expira)))},
                 {"ID", Variant(idApi)}});
    } catch (const std::exception&) {
        return falha;
    }
    return "";
}

}  // namespace

// ---------------------------------------------------------------- helpers

int TCieloCheckout::RetornaStatusPagamento(const std::string& texto) {
    // Maps the Portuguese and English status names to the numbers the result steps test. Only a to
    // z are turned into capitals, so an accented letter is compared as it comes. An unlisted name
    // gives 0, which the payment steps treat as undecided.
    std::string t = texto;
    for (char& c : t)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    static const std::pair<const char*, int> mapa[] = {
        {"PENDENTE", 1},       {"PENDING", 1},  {"PAGO", 2},        {"PAID", 2},     {"NEGADO", 3},
        {"DENIED", 3},         {"EXPIRADO", 4}, {"EXPIRED", 4},     {"CANCELADO", 5}, {"CANCELED", 5},
        {"ANULADO", 5},        {"VOIDED", 5},   {"NÃO FINALIZADO", 6}, {"NOT FINISHED", 6}, {"AUTORIZADO", 7},
        {"AUTHORIZED", 7},     {"CHARGEBACK", 8}};
    for (const auto& [nome, n] : mapa)
        if (t == nome) return n;
    return 0;
}

// Finds the first field with the given name, ignoring case and outer blanks, and searches each
// nested object before going on to the next key. nlohmann::json keeps keys sorted, so the order is
// not that of the text: in {"id":2,"b":{"id":1}} a search for id gives 1, because b comes first.
// Text that is not a JSON object gives an empty result.
std::string TCieloCheckout::getCamposJsonString(const std::string& texto, const std::string& value) {
    const json j = json::parse(texto, nullptr, false);
    if (!j.is_object()) return "";
    const std::string alvo = AnsiUpperCase(Trim(value));
    bool parou = false;
    // A std::function can be called from inside its own lambda, which the recursion needs. achou
    // is kept apart from the text because a field that was found may itself be empty.
    std::function<std::string(const json&, bool&)> busca = [&](const json& o, bool& achou) -> std::string {
        for (auto it = o.begin(); it != o.end() && !parou; ++it) {
            if (AnsiUpperCase(Trim(it.key())) == alvo) {
                achou = true;
                return Texto(it.value());
            }
            const json* filho = nullptr;
            if (it->is_object()) {
                filho = &*it;
            } else if (it->is_array()) {
                // Only the first element of an array is searched. An empty array, or one that
                // starts with a plain value, ends the whole search: in {"a":[],"id":7} a search
                // for id gives an empty text, since a is visited first.
                if (it->empty() || !(*it)[0].is_object()) {
                    parou = true;
                    return "";
                }
                filho = &(*it)[0];
            }
            if (filho) {
                std::string r = busca(*filho, achou);
                if (achou || parou) return r;
            }
        }
        return "";
    };
    bool achou = false;
    return busca(j, achou);
}

// ---------------------------------------------------------------- operations

std::string TCieloCheckout::Executa(TOperacao op, const std::string& AIdPedido, std::string& AJsonRetorno) {
    // Runs one operation: load the order, check its preconditions, make sure of a token, send the
    // request and record the reply. The checks come first, so a refused operation sends no
    // request. The result is "OK" or the reason as text; exceptions are turned into such a text at
    // the end. The table below is indexed by the value of TOperacao, so its rows must keep the
    // order of the enumerators.
    struct TDef {
        const char* recurso;
        char letra;
    };
    static const TDef defs[] = {{"CriarLinkPagamento", 'I'},       {"AtualizarLinkPagamento", 'U'},
                                {"ConsultarLinkPagamento", 'G'},   {"ExcluirLinkPagamento", 'D'},
                                {"ConsultarPagamentoIDLink", 'G'}, {"ConsultarPagamentoCheckoutOrderNumber", 'G'},
                                {"CapturarTransacao", 'U'},        {"CancelarTransacao", 'U'}};
    const TDef& def = defs[static_cast<int>(op)];
    try {
        TVelmorraCheckoutConn conn;
        conn.TimeoutMs = TimeoutMs;
        TDatabase& db = conn.Conexao();
        if (op == TOperacao::Criar && !AIdPedido.empty() && AIdPedido != "0") {
            // Runs before LePedido, so the order is read as the procedure leaves it.
            ExecutaSql(db, "BEGIN kodru_ven.pkg_pedido.atualiza_perc_pre_autorizacao(:PEDIDO); END;",
                    {{"PEDIDO", Variant(StrToFloatDef(AIdPedido, 0))}});
        }
        TDadosPedido d;
        if (!LePedido(db, AIdPedido, d)) return "Pedido não foi encontrado, Verifique.";
        if (d.tipoIntegracao != 1) return "Espécie de Cobrança não configurada para Checkout Cielo, Verifique.";
        const bool captura = op == TOperacao::Capturar, estorno = op == TOperacao::Cancelar;
        // These operations name the link in their path, so they cannot be sent without ID_LINK.
        const bool usaLink = op == TOperacao::Atualizar || op == TOperacao::ConsultarLink || op == TOperacao::Excluir ||
                             op == TOperacao::PagamentosLink;
        if (usaLink && d.idLink.empty()) return "ID Link Checkout Cielo não localizado, Verifique.";
        if (op == TOperacao::PagamentoPedido && d.orderNumber.empty())
            return "Order Number Link não gerado para o pedido, Verifique.";
        if (estorno && d.cartaoSituacao == "C") return "A Transação já está cancelado no sistema Cielo, Verifique.";
        // Amounts in cents compared as numbers, not as texts.
        if ((captura || estorno) && Centavos(d.valorEnviado) < Centavos(d.valorTotalNota))
            return "O Valor Total da Nota Fiscal é maior que o Valor enviado para Pagamento Cartão de Crédito, Verifique.";
        // A capture already recorded is not sent again: the card is never charged twice.
        if (captura && d.cartaoSituacao == "A" && d.ultimaOperacao == "V") return "OK";

        // The operation's result step, on the reply in AJsonRetorno.
        auto grava = [&] {
            // The lambda captures by reference and so sees AJsonRetorno as it stands when called:
            // cleared for a disabled resource, otherwise as the request left it.
            switch (op) {
                case TOperacao::Criar: GravaRetornoLink(db, d, 'I', AJsonRetorno); break;
                case TOperacao::Atualizar: GravaRetornoLink(db, d, 'U', AJsonRetorno); break;
                case TOperacao::ConsultarLink: GravaRetornoLink(db, d, 'G', AJsonRetorno); break;
                case TOperacao::Excluir: GravaRetornoLink(db, d, 'D', AJsonRetorno); break;
                case TOperacao::PagamentosLink: GravaRetornoPagamentosLink(db, d, AJsonRetorno); break;
                case TOperacao::PagamentoPedido: GravaRetornoPagamentoPedido(db, d, AJsonRetorno); break;
                case TOperacao::Capturar:
                case TOperacao::Cancelar: GravaRetornoTransacao(db, d, captura, AJsonRetorno); break;
            }
        };
        // A disabled resource sends nothing; the result step still runs, on an empty reply, so
        // nothing is reported as done that the service never answered (a reply the caller kept
        // from an earlier call is not taken for this one). Only the link removal needs no reply.
        if (!conn.RecursoHabilitado(d.idApi, def.recurso)) {
            AJsonRetorno.clear();
            grava();
            return "OK";
        }
        // Only the payments query by link looks up the link's validity; the other operations pass
        // true for vigente.
        const bool verifica = op == TOperacao::PagamentosLink;
        const bool vigente = verifica ? LinkVigente(db, d) : true;
        // Has to precede the request below, which uses OAUTH2. On failure the text is returned and
        // the operation's own request is not made.
        if (std::string falha = ObtemToken(db, d.idApi, AIdPedido, TimeoutMs); !falha.empty()) return falha;
        const std::string servico = conn.RetornaNomeServico(d.idApi, def.recurso);

        // ordered_json keeps the fields in the order they are added. Operations other than create
        // and update pass the object on empty; what they need travels in cauda.
        nlohmann::ordered_json corpo = nlohmann::ordered_json::object();
        std::string cauda;
        switch (op) {
            case TOperacao::Criar:
            case TOperacao::Atualizar:
                corpo["Type"] = "Asset";
                corpo["name"] = "Pedido (" + d.numero + ")";
                corpo["description"] = d.descricao;
                if (op == TOperacao::Criar) corpo["showDescription"] = "true";
                // Price and weight go out as the digit-only texts of LePedido: 1234.50 is sent as
                // 123450 and 25.3 as 25300.
                corpo["price"] = d.valorTotal;
                corpo["weight"] = d.peso;
                corpo["shipping"] = nlohmann::ordered_json{{"type", "Free"}};
                corpo["SoftDescriptor"] = "Pedido" + d.numero;
                if (op == TOperacao::Atualizar) cauda = d.idLink;
                break;
            case TOperacao::ConsultarLink:
            case TOperacao::Excluir: cauda = d.idLink; break;
            case TOperacao::PagamentosLink: cauda = d.idLink + "/payments"; break;
            case TOperacao::PagamentoPedido: cauda = d.orderNumber; break;
            case TOperacao::Capturar:
            case TOperacao::Cancelar:
                cauda = d.orderNumber + (captura ? "/capture" : "/void");
                // The amount is named only when the two values differ, which after the check above
                // means that the invoice is lower: 100.00 sent and 95.50 invoiced give
                // "/capture?amount=9550".
                if (Centavos(d.valorEnviado) != Centavos(d.valorTotalNota)) cauda += "?amount=" + d.valorTotalNota;
                break;
        }
        const std::string letra(1, def.letra);
        int status = 0;
        const std::string r = conn.RequestJson(d.idApi, letra, servico, def.recurso, AIdPedido, corpo, cauda, status,
                                               AJsonRetorno, letra, TAutenticacao::OAUTH2, verifica, vigente);
        if (r != "OK") return r;
        // By now the request has been answered, so an error in this step is returned as the result
        // although the service may already have acted. The database changes of the step are rolled
        // back by Bloco, the request is not.
        grava();
        return "OK";
    } catch (const std::exception& e) {
        return e.what();
    }
}

// The public operations differ only in the TOperacao they pass on: p is the order's
// SEQUENCIAL_PEDIDO as text, r is the caller's reply text, which Executa hands to the connector to
// fill.
std::string TCieloCheckout::CriarLinkPagamento(const std::string& p, std::string& r) { return Executa(TOperacao::Criar, p, r); }
std::string TCieloCheckout::AtualizarLinkPagamento(const std::string& p, std::string& r) {
    return Executa(TOperacao::Atualizar, p, r);
}
std::string TCieloCheckout::ConsultarLinkPagamento(const std::string& p, std::string& r) {
    return Executa(TOperacao::ConsultarLink, p, r);
}
std::string TCieloCheckout::ExcluirLinkPagamento(const std::string& p, std::string& r) {
    return Executa(TOperacao::Excluir, p, r);
}
std::string TCieloCheckout::ConsultarPagamentoIDLink(const std::string& p, std::string& r) {
    return Executa(TOperacao::PagamentosLink, p, r);
}
std::string TCieloCheckout::ConsultarPagamentoCheckoutOrderNumber(const std::string& p, std::string& r) {
    return Executa(TOperacao::PagamentoPedido, p, r);
}
std::string TCieloCheckout::CapturarTransacao(const std::string& p, std::string& r) {
    return Executa(TOperacao::Capturar, p, r);
}
std::string TCieloCheckout::CancelarTransacao(const std::string& p, std::string& r) {
    return Executa(TOperacao::Cancelar, p, r);
}
