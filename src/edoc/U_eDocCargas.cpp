// TF_eDoc on the load tab: undoing the invoicing of the marked notes, the carriers' notice
// e-mails after a send or resend, the spreadsheet export of the load list, and the integration
// steps the NF-e send of a load runs (U_eDocIntegracoes).

#include <memory>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/core/U_KODRU_Fiscal.h"
#include "src/edoc/U_eDocCTeComum.h"
#include "src/edoc/U_eDoc.h"
#include "src/edoc/U_eDocIntegracoes.h"
#include "src/edoc/U_eDocRomaneio.h"
#include "src/core/U_Consulta.h"

namespace {

using vs::dados::QueryPtr;

using vs::dados::Consulta;

using vs::dados::Txt;

}  // namespace

// Hands the integration object the form's log, current company and NF-e status update as
// callbacks. They capture this, so the returned object must not outlive the form; the methods here
// build a new one on each call.
TIntegracoesEdoc TF_eDoc::integracoes() {
    TContextoIntegracaoEdoc c;
    c.log = [this](const std::string& t, TColor cor) { exibirLog(t, cor); };
    c.empresa = [this]() { return static_cast<double>(empresaAtual()); };
    c.processamento = [this](int id) { setarSituacaoNFeProcessamento(id); };
    return TIntegracoesEdoc(c);
}

// Sets the two flags that integracoesMonitoramentoNFe passes on later. MONITORA is 1 only when
// utiliza_monitoramento_viagem is 1 and layout_integracao is 'R'.
void TF_eDoc::lerFlagsIntegracao(int empresa) {
    QueryPtr q = Consulta(
        "SELECT CASE WHEN NVL(utiliza_monitoramento_viagem, 0) = 1 AND layout_integracao = 'R' THEN 1 ELSE 0 END monitora, "
        "NVL(integra_safe_trace, 0) safe_trace FROM kodru_ven.parametros WHERE codigo_empresa = :codigo_empresa");
    q->ParamByName("codigo_empresa")->SetAsInteger(empresa);
    q->Open();
    // A company with no parameter row counts as using neither integration, so the flags never keep
    // the values of the company read before.
    utilizaSistemaMonitoramento = !q->IsEmpty() && q->FieldByName("MONITORA")->AsInteger() == 1;
    utilizaIntegracaoSafeTrace = !q->IsEmpty() && q->FieldByName("SAFE_TRACE")->AsInteger() == 1;
    BtnMonitoramento->SetVisible(utilizaSistemaMonitoramento);
}

void TF_eDoc::integracoesAntesEnvioNFe() {
    // These steps apply to loads only; with the load tab hidden, nothing is validated or looked
    // up.
    if (!TabSheetRomaneio->TabVisible()) return;
    TIntegracoesEdoc i = integracoes();
    i.validarPreAutorizacaoSupplierPay();
    i.consultarPagamentoCartao();
}

void TF_eDoc::integracoesAposEnvioNFe() {
    TIntegracoesEdoc i = integracoes();
    if (TabSheetRomaneio->TabVisible()) {
        // The steps run in sequence, so an exception leaving one of them keeps the later ones from
        // running.
        i.enviarFaturamentoSupplierPay();
        i.solicitarBoletosSupplierPay();
        i.capturarTransacaoCartao();
    }
}

void TF_eDoc::integracoesMonitoramentoNFe() {
    integracoes().monitoramentoAposEnvioNFe(utilizaSistemaMonitoramento, utilizaIntegracaoSafeTrace);
}

void TF_eDoc::BtnMonitoramentoClick(TObject*) {
    // Covers calls that reach the handler by some way other than a click while the button is
    // disabled.
    if (!BtnMonitoramento->Enabled()) return;
    if (MessageDlg("Confirma o envio do XML Viagem para Monitoramento?", mtConfirmation, {mbYes, mbNo}) != mrYes) return;
    selecionarNFe();
    integracoes().enviarXMLMonitoramento();
}

// ---------------------------------------------------------------- undoing invoicing

void TF_eDoc::verificaSelecaoFaturamento(TQuery* sel) {
    // The MDF-e tab takes precedence: the CT-e flag is passed as true only when that tab is not
    // active, so the two flags are never true together.
    const bool mdfe = abaMDFeAtiva();
    edoc_romaneio::VerificaSelecaoFaturamento(sel, mdfe, !mdfe && contextoCTeAtivo());
}

void TF_eDoc::btnDesfazerClick(TObject*) {
    // The undo works on the screen through these callbacks, so the current list and the count of
    // selected redeliveries are read when it asks for them, not when the button is clicked.
    edoc_romaneio::TContextoDesfazerRomaneio c;
    c.selecionar = [this] { return selecionarNFe(); };
    c.listaAtual = [this] { return datasetDocumentoAtual(); };
    c.romaneio = Q_Romaneio;
    c.reentregasSelecionadas = [this] { return V_QtdeReentradaSelecionado; };
    c.habilitar = [this](bool a, bool b) { habilitarBotoes(a, b); };
    c.remarcar = [this](TQuery* q) { remarcarSelecaoNFe(q); };
    edoc_romaneio::DesfazerFaturamento(c);
}

// The marked CT-es of the trip tab back to before their invoicing; the ones done before a failure
// stay undone (each call commits).
void TF_eDoc::btnDesfazerFaturamentoCTeClick(TObject*) { edoc_comum::DesfazerFaturamentoCTeDaTela(*this); }

void TF_eDoc::btnExportaRomaneioExcelClick(TObject*) {
    // Active is tested first, so that a load list not yet opened is skipped just like an empty
    // one.
    if (Q_Romaneio->Active() && !Q_Romaneio->IsEmpty()) ExportaGrid(cxGridRomaneio);
}

// ---------------------------------------------------------------- carriers' notices

void TF_eDoc::EnviarEmailTransportadora(TQuery* sel) {
    edoc_romaneio::EnviarEmailTransportadora(sel, [this](const std::string& t, TColor c) { exibirLog(t, c); });
}

void TF_eDoc::avisosRomaneio(TQuery* sel) {
    // Both notices receive the same selection; the expedition file follows the e-mails.
    EnviarEmailTransportadora(sel);
    enviarArquivoExpedicao(sel);
}
