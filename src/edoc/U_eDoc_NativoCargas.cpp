// TF_eDoc_Nativo: the integration hooks around the NF-e send, cancellation and the undoing of a
// load's invoicing — trip monitoring, traceability, Supplier Pay, card payments, the retained
// ICMS-ST control and the reclassification webhook — run by the steps both managers share
// (U_eDocIntegracoes), on this screen's progress log and state setter.

#include <memory>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDocIntegracoes.h"
#include "src/edoc/U_eDoc_Nativo.h"

TIntegracoesEdoc TF_eDoc_Nativo::integracoes() {
    TContextoIntegracaoEdoc c;
    c.log = [this](const std::string& t, TColor cor) { exibirLog(t, cor); };
    c.empresa = [this]() { return static_cast<double>(empresaAtual()); };
    c.processamento = [this](int id) { setarSituacaoNFeProcessamento(id); };
    return TIntegracoesEdoc(c);
}

void TF_eDoc_Nativo::lerFlagsIntegracao(int empresa) {
    std::unique_ptr<TQuery, TComponentFree> q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(
        "SELECT CASE WHEN NVL(utiliza_monitoramento_viagem, 0) = 1 AND layout_integracao = 'R' THEN 1 ELSE 0 END monitora, "
        "NVL(integra_safe_trace, 0) safe_trace FROM kodru_ven.parametros WHERE codigo_empresa = :codigo_empresa");
    q->ParamByName("codigo_empresa")->SetAsInteger(empresa);
    q->Open();
    utilizaSistemaMonitoramento = !q->IsEmpty() && q->FieldByName("MONITORA")->AsInteger() == 1;
    utilizaIntegracaoSafeTrace = !q->IsEmpty() && q->FieldByName("SAFE_TRACE")->AsInteger() == 1;
    BtnMonitoramento->SetVisible(utilizaSistemaMonitoramento);
}

void TF_eDoc_Nativo::EnviaMonitoramentoRomaneios() { integracoes().enviarXMLMonitoramento(); }
void TF_eDoc_Nativo::CancelaMonitoramentoRomaneios() { integracoes().cancelarMonitoramento(); }
void TF_eDoc_Nativo::EnviaRomaneiosSafeTrace() { integracoes().enviarXMLSafeTrace(); }

void TF_eDoc_Nativo::BtnMonitoramentoClick(TObject*) {
    if (!BtnMonitoramento->Enabled()) return;
    if (MessageDlg("Confirma o envio do XML Viagem para Monitoramento?", mtConfirmation, {mbYes, mbNo}) != mrYes) return;
    selecionarNFe();
    EnviaMonitoramentoRomaneios();
}

void TF_eDoc_Nativo::SupplierPayRevalidaPreAutorizacoes() { integracoes().validarPreAutorizacaoSupplierPay(); }
void TF_eDoc_Nativo::SupplierPayEnviaFaturamento() { integracoes().enviarFaturamentoSupplierPay(); }
void TF_eDoc_Nativo::SupplierPaySolicitaBoletos() { integracoes().solicitarBoletosSupplierPay(); }
void TF_eDoc_Nativo::SupplierPayCancelaFaturamento(double id_nota_fiscal) {
    integracoes().cancelarSupplierPay(static_cast<int>(id_nota_fiscal));
}
void TF_eDoc_Nativo::consultarPagamentoCartao() { integracoes().consultarPagamentoCartao(); }
void TF_eDoc_Nativo::capturarTransacaoCartao() { integracoes().capturarTransacaoCartao(); }

void TF_eDoc_Nativo::RecalculaICMSSTRetido(const std::string& sequencial_nota_saida) {
    double nota = 0;
    if (TryStrToFloat(sequencial_nota_saida, nota)) TIntegracoesEdoc::recalcularUnidadesIcmsStRetido(nota);
}

void TF_eDoc_Nativo::ExcluiControleICMSSTRetido(double sequencial_nota_saida) {
    TIntegracoesEdoc::excluirControleICMSSTRetido(sequencial_nota_saida);
}

void TF_eDoc_Nativo::EnviaReclassificacaoWebhook(const std::string& AId_Reclassificacao, const std::string& AOperacao) {
    TIntegracoesEdoc::enviarReclassificacaoWebhook(AId_Reclassificacao, AOperacao);
}

void TF_eDoc_Nativo::integracoesAntesEnvioNFe() {
    if (!TabSheetRomaneio->TabVisible()) return;
    SupplierPayRevalidaPreAutorizacoes();
    consultarPagamentoCartao();
}

void TF_eDoc_Nativo::integracoesAposEnvioNFe() {
    if (TabSheetRomaneio->TabVisible()) {
        SupplierPayEnviaFaturamento();
        SupplierPaySolicitaBoletos();
        capturarTransacaoCartao();
    }
}

void TF_eDoc_Nativo::integracoesMonitoramentoNFe() {
    lerFlagsIntegracao(empresaAtual());
    if (utilizaSistemaMonitoramento) EnviaMonitoramentoRomaneios();
    if (utilizaIntegracaoSafeTrace) EnviaRomaneiosSafeTrace();
}
