#pragma once
// The side effects both e-document managers run around sending, cancelling and un-invoicing
// outbound notes: the Supplier Pay credit steps (database package), card payments of orders
// (card checkout), trip monitoring, meat traceability, the reclassification webhook, the
// retained ICMS-ST control and the slaughter-settlement lock. The selected notes are those of
// KODRU.CLAUSULA_IN list 1.
//
// The logistics services are reached through the hooks below (by default the integrations'
// Ravex trip send and cancellation, the traceability export and the REST monitoring form); a
// step whose hook was taken away says so in the progress log instead of failing.

#include <functional>
#include <string>

#include "platform/ui/Types.h"

struct TServicosIntegracaoEdoc {
    // Sends the trip XML of the load (Ravex): a code (0 or less: refused) and a message.
    std::function<void(int romaneio, double empresa, int& codigo, std::string& mensagem)> EnviaViagemRavex;
    // Cancels a trip sent before: by default the Ravex cancellation of the integrations.
    std::function<void(int protocolo, int romaneio, double empresa, int& codigo, std::string& mensagem)> CancelaViagemRavex;
    // Exports the load to the traceability service; raises on failure.
    std::function<void(int romaneio, double empresa)> EnviaRomaneioSafeTrace;
    // Drives the REST monitoring form for the load: true when the trip was released; the
    // form's reply text in retorno.
    std::function<bool(int romaneio, double empresa, std::string& retorno)> EnviaIntegracaoMonitoramento;
};
TServicosIntegracaoEdoc& ServicosIntegracaoEdoc();

struct TContextoIntegracaoEdoc {
    std::function<void(const std::string&, TColor)> log;
    // The company of the screen's current list.
    std::function<double()> empresa;
    // The note back to processing ("P" with the transmitting user).
    std::function<void(int id_nota)> processamento;
};

class TIntegracoesEdoc {
public:
    explicit TIntegracoesEdoc(TContextoIntegracaoEdoc c) : ctx_(std::move(c)) {}

    // Supplier Pay: the pre-authorization raises (it stops the send); billing and boletos log
    // per note and go on; the cancellation raises after putting the note back to processing.
    void validarPreAutorizacaoSupplierPay();
    void enviarFaturamentoSupplierPay();
    void solicitarBoletosSupplierPay();
    void cancelarSupplierPay(int id_nota_fiscal);
    // Card payments of the selected authorised notes: the check before the batch and the
    // capture after it; a finding puts the note in processing.
    void consultarPagamentoCartao();
    void capturarTransacaoCartao();
    void enviarXMLMonitoramento();
    void cancelarMonitoramento();
    void enviarXMLSafeTrace();
    void enviarIntegracaoMonitoramento();
    // The steps after an NF-e send: the trip monitoring and the traceability when the company
    // uses them, then the REST trip monitoring when its sales parameters have
    // utiliza_monitoramento_viagem 1 and layout_integracao "T" or "A".
    void monitoramentoAposEnvioNFe(bool monitoramento, bool safeTrace);
    // An order of the load has an item whose entry stock account holds a product of a material
    // with an EFD item type, and the item has batch rows of existing products.
    static bool romaneioPossuiPedidoComLote(double sequencial_romaneio);
    // The invoice's company code; 0 for none.
    static double empresaNotaFiscal(double id_nota_fiscal);
    // Only for a load with batch-controlled orders (romaneioPossuiPedidoComLote) and the
    // resource enabled. Raises "Erro ao comunicar com o WebHooks " + CR + message when the post fails.
    static void enviarReclassificacaoWebhook(const std::string& romaneio, const std::string& operacao);
    // A batch of the order's settlements is in a closed SIGSIF slaughter tally.
    static bool acertoAbateFechado(int id_ordem_compra_gado);
    // The company asks for ICMS payment guides and the order has one.
    static bool existeGuiaRecolhimento(int id_ordem_compra_gado, int codigo_empresa);
    // The cattle purchase order of the settlement whose inbound invoice is this one; 0 for none.
    static int ordemCompraAcerto(int sequencial_nota_entrada);
    // The units the exit note drew from each inbound item go back to the other exit notes'
    // control, then its own control rows go. Both run in the caller's transaction.
    static void recalcularUnidadesIcmsStRetido(double sequencial_nota_saida);
    static void excluirControleICMSSTRetido(double sequencial_nota_saida);

private:
    void passoSupplierPay(int filtrarAutorizada, const std::string& abertura, const std::string& procedimento,
                          const std::string& sucesso, bool processamento, bool levanta);
    TContextoIntegracaoEdoc ctx_;
};
