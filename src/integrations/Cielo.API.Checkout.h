// Card payment of a sales order at the card checkout service, through the REST integration
// connector: the order's payment link (create, update, read, delete), the payments of the link
// and of the checkout order, capture and void. Each operation answers "OK", one of its own
// messages or the connector's error JSON, never raises, and writes the outcome to the order
// (KODRU_VEN.PEDIDO) and its card history (KODRU_VEN.HISTORICO_TRANSACAO_CARTAO).
#pragma once

#include <string>

class TVelmorraCheckoutConn;

class TCieloCheckout {
public:
    // AIdPedido is the order key SEQUENCIAL_PEDIDO as text; AJsonRetorno receives the reply.
    std::string CriarLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno);
    std::string AtualizarLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno);
    std::string ConsultarLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno);
    std::string ExcluirLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno);
    std::string ConsultarPagamentoIDLink(const std::string& AIdPedido, std::string& AJsonRetorno);
    std::string ConsultarPagamentoCheckoutOrderNumber(const std::string& AIdPedido, std::string& AJsonRetorno);
    std::string CapturarTransacao(const std::string& AIdPedido, std::string& AJsonRetorno);
    std::string CancelarTransacao(const std::string& AIdPedido, std::string& AJsonRetorno);

    // The value of the first member named `value` (trimmed, letter case ignored), depth first
    // through objects and the first element of arrays; "" when none.
    static std::string getCamposJsonString(const std::string& json, const std::string& value);
    // The service's status text as a payment status number (1 to 8; 0 when unknown).
    static int RetornaStatusPagamento(const std::string& texto);

    // Request time-out of the operations (the services' 30 seconds by default).
    int TimeoutMs = 30000;

private:
    enum class TOperacao { Criar, Atualizar, ConsultarLink, Excluir, PagamentosLink, PagamentoPedido, Capturar, Cancelar };
    std::string Executa(TOperacao op, const std::string& AIdPedido, std::string& AJsonRetorno);
};
