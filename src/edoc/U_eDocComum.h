#pragma once
// U_eDocComum: the NF-e steps that the manager-service screen (TF_eDoc) and the in-process
// screen (TF_eDoc_Nativo) take alike. Each screen hands in its own lists and modes; the rules
// live here once.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "src/edoc/U_ControleTipoDocumento.h"
#include "src/edoc/U_eDocContingenciaEPEC.h"
#include "src/core/U_KODRU.h"

class TConferenciaNFe;
class TConferenciaNFSe;
class TConferenciaCTe;
class TClienteManagerEdoc;

namespace edoc_comum {

// A PL/SQL block of either screen on "Data_Base"; a failure is raised as lead + "\r" + its message.
void ExecutaBloco(const std::string& sql, const std::vector<std::pair<std::string, Variant>>& params,
                  const std::string& lead);

// The NF-e state writers of both screens, each a block with its own commit: processing (with the
// transmitting user), authorised (only a return in "A": its date and protocol), typing, denied.
void SetarSituacaoNFeProcessamento(int id_nota);
void SetarSituacaoNFeAutorizada(const TRetornoManager& retorno);
void SetarSituacaoNFeDigitacao(int id_nota);
void SetarSituacaoNFeDenegada(int id_nota);

// The XML export check of either screen for the documents of its context: every selected one
// authorised or cancelled, else the warning naming the others; an empty selection is told. The
// selection ends on its first row; false after a warning.
enum class TDocumentoExportado { NFe, CTe, MDFe };
bool VerificaSelecaoExportaXml(TQuery* selecao, TDocumentoExportado tipo);

// The XML export of either screen once its context's documents are selected: the check, the
// question, the folder; `exporta` writes each document into it; the success line, or the error in
// red. The action buttons are off meanwhile.
// The list of the active page when it has rows: with the list's NF-e shown beside its load,
// the load page's actions work on (and refresh) the load list, not on the NF-e page's note.
template <class Tela>
TQuery* ListaDaPaginaAtiva(Tela& t) {
    const std::pair<TTabSheet*, TQuery*> paginas[] = {{t.TabSheetNFe, t.Q_NFe},       {t.TabSheetRomaneio, t.Q_Romaneio},
                                                      {t.TabSheetCTe, t.Q_Cte},       {t.TabSheetViagem, t.Q_Viagem},
                                                      {t.TabSheetMDFe, t.Q_MDFe}};
    TTabSheet* ativa = t.PageControl1->ActivePage();
    for (const auto& [aba, lista] : paginas)
        if (aba == ativa && lista && lista->Active() && !lista->IsEmpty()) return lista;
    return nullptr;
}

template <class Tela>
void ExportaXml(Tela& t, TQuery* selecao, TDocumentoExportado tipo, const std::function<void(const std::string&)>& exporta) {
    if (!VerificaSelecaoExportaXml(selecao, tipo)) return;
    if (MessageDlg("Deseja realmente Exportar o XML?", mtConfirmation, {mbYes, mbNo}) != mrYes) return;
    t.habilitarBotoes(false, false);
    struct Religa {
        Tela& t;
        ~Religa() { t.habilitarBotoes(true, false); }
    } religa{t};
    try {
        std::string pasta;
        if (!SelectDirectory("Selecione a pasta", "", pasta)) return;
        t.limparLog();
        exporta(pasta);
        t.exibirLog("", clGreen);
        t.exibirLog("Xml gerado com Sucesso no caminho: " + pasta, clGreen);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        t.exibirLog(" ", clRed);
        t.exibirLog(e.what(), clRed);
    }
}

// The resolve runs in the normal emission form (code 1) only; otherwise the user is warned.
bool ResolveNoModoNormal(int formaEmissao);

// The selection check of the NF-e send ("E") and resolve ("R"): at least one note, at most 50
// for the send, every note in typing (send) or processing (resolve), and a contingency reason
// when the send runs in a contingency form. Shows each refusal; the selection ends on its first row.
bool ValidaSelecaoNFe(TQuery* selecionadas, const std::string& operacao, int formaEmissao,
                      const std::string& motivoContingencia);

// Refreshes the screen's current list and ticks the treated notes again (same id_nota_fiscal).
// A found note in "C" shows the cancellation box while the NF-e tab is visible (cancelamento
// non-null). An error goes to the log and ends the re-marking.
void RemarcaSelecaoNFe(TQuery* lista, TQuery* tratadas, TGroupBox* cancelamento,
                       const std::function<void(const std::string&)>& log);

// The purchase-order tab sends the entry notes before the return: a selection with both entry
// (tipo_documento 0) and exit (1) notes is refused with an error box. True when refused.
bool EntradaEDevolucaoJuntas(TQuery* selecionadas);

// Copies the note's number, series and access key from the database into the row of the same
// note in the screen's list and into the current selected row, posting both.
void AtualizaNumeracaoNFe(TQuery* lista, TQuery* selecionada);

// The pallet voucher of the sent note, shown when its order has pallets; a failure here never
// stops the send.
template <class Vale>
void MostraValePallet(Vale* vale, TQuery* selecionadas) {
    try {
        if (vale && selecionadas->Active() && !selecionadas->IsEmpty())
            vale->VisualizarSeHouver(selecionadas->FieldByName("ID_NOTA_FISCAL")->Value());
    } catch (const std::exception&) {
    }
}

// Runs `passos` for the selected notes; whatever fails, the treated rows are marked again, and
// a failure other than an abort ends in red in the log. True when the steps ran to the end.
template <class Tela, class Passos>
bool RemarcaSeFalhar(Tela& tela, TQuery* selecionadas, Passos passos) {
    try {
        passos();
        return true;
    } catch (const EAbort&) {
        tela.remarcarSelecaoNFe(selecionadas);
    } catch (const std::exception& e) {
        tela.remarcarSelecaoNFe(selecionadas);
        tela.exibirLog("", clRed);
        tela.exibirLog(e.what(), clRed);
    }
    return false;
}

// The NF-e send of either screen: the selection checked, the integrations around the screen's
// own batch send, a blank log line, the notes' boletos and pallet voucher, the treated rows
// re-marked and the trip monitoring. A failure re-marks the rows too and ends in red in the log.
template <class Tela, class Envio>
void EnviaNFe(Tela& tela, TQuery* selecionadas, Envio envia) {
    if (!tela.validarSelecaoNFe(selecionadas, "E")) return;
    tela.limparLog();
    RemarcaSeFalhar(tela, selecionadas, [&] {
        tela.integracoesAntesEnvioNFe();
        envia();
        tela.integracoesAposEnvioNFe();
        tela.exibirLog("", clBlack);
        tela.tratarBoletosNotas(selecionadas);
        MostraValePallet(tela.ValePalletNFe, selecionadas);
        tela.remarcarSelecaoNFe(selecionadas);
        tela.integracoesMonitoramentoNFe();
    });
}

// A tick on a CT-e grid of either screen, the ticked CT-es open in `selecao`: the action buttons
// follow the species of its last row ("CTe" all of them; "CT" printing and preview only, the
// commitment term hidden; anything else, none ticked included, none); a CT-e issued outside the
// system can always be cancelled. The selection ends on its first row.
template <class Tela>
void BotoesPelaEspecieCTe(Tela& t, TQuery* selecao) {
    selecao->Last();
    const std::string especie = selecao->IsEmpty() ? std::string() : selecao->FieldByName("ESPECIE")->AsString();
    if (especie == "CTe") {
        t.habilitarBotoes(true, true);
    } else if (especie == "CT") {
        t.btnImprime->SetEnabled(true);
        t.btnPreview->SetEnabled(true);
        for (TButton* b : {t.btnEnvia, t.btnResolve, t.btnCancela, t.btnEncerra, t.btnReenvia, t.btnExporta, t.btnInutiliza,
                           t.btnDocumentos, t.BtnCertificados})
            b->SetEnabled(false);
        t.btnTermoCompromisso->SetVisible(false);
    } else {
        t.habilitarBotoes(false, false);
    }
    if (!selecao->IsEmpty() && selecao->FieldByName("DOCUMENTO_EMITIDO_FORA_SISTEMA")->AsInteger() == 1)
        t.btnCancela->SetEnabled(true);
    selecao->First();
}

// The database side of one printed invoice's cancellation (companies without e-documents): an
// invoice not printed ("A") is refused with its warning; only a confirmed dialog cancels, in a
// transaction of its own when none is open; a failure is told (outside the 5860 country), rolled
// back and raised again for the caller's log.
void CancelaNotaImpressa(TDataSet* Nota, bool Confirmado, bool Pais5860, const std::function<void()>& CancelaNoBanco);

// The NFS-e tab's status step (only while the refresh button is enabled): the service is asked
// nothing; the labels read production and "-", the mode list keeps its first item, disabled, the
// reason box hides and the refresh timer stops. The button stays off until the screen enables its
// actions again. `certificado` clears the screen's certificate warning, when it has one.
template <class Tela>
void AtualizaStatusNFSe(Tela& t, const std::function<void()>& certificado) {
    if (!t.btnAtualizaStatus->Enabled()) return;
    t.btnAtualizaStatus->SetEnabled(false);
    certificado();
    t.lblAmbiente->SetCaption("Produção");
    t.comboModo->SetItemIndex(0);
    t.comboModo->SetEnabled(false);
    t.GroupBoxMotivoContingencia->SetVisible(false);
    t.lblSefaz->SetCaption("-");
    t.lblScan->SetCaption("-");
    t.TimerAtualizaStatus->SetEnabled(false);
}

// One line of the progress log: bold unless black; in the country mode 5860 every non-empty line,
// whatever its colour, also comes as a warning box the operation waits for.
void ExibeLog(TRichEdit* progresso, const std::string& texto, TColor cor, bool pais5860);

// The notes of key list 1 as every step of both screens reads them. `extras` are the columns the
// screen adds (each followed by ", "); `origem` whether it carries the note's origin. The reader
// columns of the cancellation dialog (reception, destination order, transfer) start at 0 and take
// what the user types in the dialog's grid.
std::string SqlNFeSelecionada(const std::string& extras, bool origem);

// The CT-es of key list 1 with their parties, issuer, e-mail entity, exit note, freight letter and
// category; `extras` as above.
std::string SqlCTeSelecionado(const std::string& extras);

// The MDF-e send of either screen is refused while a note of the first selected manifest's load is
// neither authorised, cancelled nor in contingency typing: told, and true.
bool CargaBloqueiaMDFe(TQuery* selecionados);

// What the cancellation dialog leaves for the database cancellation.
struct TEscolhasCancelamento {
    std::string justificativa, motivo;
    int reimprime = 0, recepcao = 0, pedidoDestino = 0;
    bool confirmado = false;
    // the dialog listed several reader-shipped notes: each selected row carries its own reception
    // and destination order
    bool variosDocumentosComLeitor = false;
};

// kodru_nfe.pkg_nota_fiscal.cancelar_nfe for one note (no commit of its own): a blank justification
// takes the note's stored one, else "Erro na Digitação da Nota Fiscal"; the reception and the
// destination order are those of the note's row in `selecionadas` when the dialog listed several
// reader-shipped notes, the dialog's own otherwise, none when neither is set. A failure is raised
// with the database's translated message.
void CancelaNFeNoBanco(int id_nota_fiscal, TDateTime data, const TEscolhasCancelamento& escolhas, TDataSet* selecionadas);

// The cancellation of one note, once its refusals passed and it is in processing: the database's
// writes tried first (rolled back), then the outside request; an outcome in "C" is stored by the
// screen, any other told by it. An error is boxed (with the message itself for a company that does
// not use NF-e), rolled back and raised again.
struct TCancelamentoNFe {
    std::function<void(const std::string&, TColor)> log;
    std::function<void()> escritas;
    std::function<TRetornoManager()> pedido;
    std::function<void(const TRetornoManager&)> cancelada, recusada;
    bool utilizaNFe = true;
};
void CancelaNFe(const TCancelamentoNFe& c);

// UTILIZA_NFE of the sales parameters, opened for the company when closed; a company without the
// row counts as using NF-e.
bool UtilizaNFe(TQuery* parametrosVendas, int codigo_empresa);

// The writes of a cancellation, which the database may refuse, are first tried in a transaction
// that is rolled back: a refusal comes before the outside call, and no write lock is held while
// the authority or the service is waited for. Once it answers, they are kept in one short
// transaction of their own.
void EnsaiaNoBanco(TDatabase* db, const std::function<void()>& escritas);
void GravaNoBanco(TDatabase* db, const std::function<void()>& escritas);

// The observation rows of a note (entry "ne", exit "ns"), a CT-e ("ct") or a manifest ("mdf"), by
// :ID_NOTA_FISCAL, :ID_CTE and :ID_MDFE, for the observation editor.
const char* SqlObservacoes();

// The documents and certificates of the selected notes: each authorised, or in typing or
// processing in a contingency form, and at least one; else the warning and false.
bool VerificaSelecaoAutorizada(TQuery* selecionadas);

// The observation checks: at least one selected document; notes all in typing unless one is
// cancelled (the editor is then read-only), CT-es all in typing. Each refusal warns and aborts.
void VerificaSelecaoObservacoes(TQuery* notas);
void VerificaSelecaoObservacoesCTe(TQuery* ctes);

// The observation editor for the first selected note (`cte` false) or CT-e, over the screen's
// observation rows reopened for it; the editor saves by asking the screen for its selection again.
void AbreObservacoes(TComponent* dono, IImplementsEdoc* tela, TQuery* selecao, bool cte, TQuery* observacoes,
                     TDataSource* fonte);

// "Desfazer Manifestação" of the trip tab: the user's right, the selection check, the question,
// then each ticked trip row's CT-e undone (a load's CT-es when the trip list follows a load); the
// rows done before a failure stay undone.
struct TDesfazerFaturamentoCTe {
    std::function<TQuery*()> selecionarCTe, selecionarNFe;
    TQuery* viagem = nullptr;
    std::function<bool()> porRomaneio;
    std::function<void(bool, bool)> habilitar;
    std::function<void(TQuery*)> remarcarCTe, remarcarNFe;
};
void DesfazerFaturamentoCTe(const TDesfazerFaturamentoCTe& c);
// The same over a screen's own trip list, selections and guards.
template <class Tela>
void DesfazerFaturamentoCTeDaTela(Tela& t) {
    TDesfazerFaturamentoCTe c;
    c.selecionarCTe = [&t] { return t.selecionarCTe(); };
    c.selecionarNFe = [&t] { return t.selecionarNFe(); };
    // the trip tab's own list, whatever other lists the screen shows
    c.viagem = t.Q_Viagem;
    c.porRomaneio = [&t] { return t.v_sequencial_romaneio_viagem > 0; };
    c.habilitar = [&t](bool a, bool b) { t.habilitarBotoes(a, b); };
    c.remarcarCTe = [&t](TQuery* q) { t.remarcarSelecaoCTe(q); };
    c.remarcarNFe = [&t](TQuery* q) { t.remarcarSelecaoNFe(q); };
    DesfazerFaturamentoCTe(c);
}

// The conference copies of the print and preview of both screens, over key lists 5 and 25.
// The last step of the NF-e print: when the last selected note is cancelled and the company prints
// cancelled notes, the copy of list 5 titled "Documento", " ", "Cancelado" goes to the default
// printer (the buttons stay off while it does).
void ImprimeNotaCancelada(TConferenciaNFe& conferencia, const std::string& ultimaSituacao, int ultimaTarja,
                          const std::function<void(bool, bool)>& habilitar);
// The NF-e preview's conference part: a cancelled last note is refused unless the company prints
// cancelled notes (then titled as cancelled), any other is titled for conference, and shown.
void VisualizaConferenciaNFe(TConferenciaNFe& conferencia, const std::string& ultimaSituacao, int ultimaTarja);
// The NF-e preview of either screen, the action buttons off meanwhile: each ticked note that is
// authorised or in a contingency form is rendered by the screen into a PDF, the others go to key
// list 5; the PDFs are merged into one "Danfe" file that is opened, and an error of that part is
// told in red in the log; then the conference part for list 5.
struct TVisualizacaoNFe {
    TConferenciaNFe* conferencia = nullptr;
    std::function<TQuery*()> selecionar;       // the ticked notes
    std::function<void()> preparar;            // the screen's step once they are open (none: nothing)
    bool nfse = false;                         // the notes are service notes (the NFS-e tab is shown)
    std::function<std::string(TQuery* nota)> renderiza;  // the current note's PDF; its path
    std::function<void(const std::string&, TColor)> log;
    std::function<void(bool, bool)> habilitar;
};
void VisualizaDanfeNFe(const TVisualizacaoNFe& v);
// The CT-e preview of either screen, the action buttons off meanwhile: each ticked CT-e that is
// authorised, cancelled or in FS-DA (form 5) is rendered by the screen into a PDF, the others go to
// key list 5, or 25 for a manual category; the PDFs are merged into one "Dactes" file that is
// opened (an error of that part ends it silently); then the conference copies.
struct TVisualizacaoCTe {
    TConferenciaCTe* conferencia = nullptr;
    std::function<TQuery*()> selecionar;
    std::function<std::string(TQuery* cte)> renderiza;  // the current CT-e's PDF; its path
    std::function<void(bool, bool)> habilitar;
};
void VisualizaCTe(const TVisualizacaoCTe& v);
// The MDF-e preview of either screen, the action buttons off meanwhile: none ticked is refused
// with an abort; each closed, authorised or cancelled manifest, or one not issued normally, is
// rendered by the screen; the others are named in the closing warning; the PDFs are merged into
// one "MDFe" file that is opened.
struct TVisualizacaoMDFe {
    std::function<TQuery*()> selecionar;
    std::function<std::string(TQuery* mdfe)> renderiza;  // the current manifest's PDF; its path
    std::function<void(bool, bool)> habilitar;
};
void VisualizaMDFe(const TVisualizacaoMDFe& v);
// The NFS-e preview's: a first conference row cancelled is refused unless the company prints
// cancelled notes.
void VisualizaConferenciaNFSe(TConferenciaNFSe& conferencia, int ultimaTarja);
// The CT-e preview's: the conference copy of list 5, then the receipt of the manual CT-es of list
// 25, each shown with the buttons off.
void VisualizaConferenciaCTe(TConferenciaCTe& conferencia, bool temConferencia, bool temManual,
                             const std::function<void(bool, bool)>& habilitar);
// The PDF the manager service rendered, into `arquivo`: only http(s) addresses, with time-outs; a
// failed download is an error (the merge would otherwise take a missing or partial file).
void BaixaDocumento(const std::string& url, const std::string& arquivo);
// The NFS-e preview of both screens over the selected service notes (the caller disables its
// buttons meanwhile): those not authorised go to list 5 and their conference copy, the others are
// fetched from the manager service by their RPS into `pasta`, merged and opened. A download error
// is logged in red and the conference part still runs.
void VisualizaNFSe(TQuery* selecao, const std::string& cidade, const std::string& pasta, TClienteManagerEdoc& manager,
                   const std::function<void(const std::string&, const std::string&)>& baixa,
                   const std::function<void(const std::string&, TColor)>& log, TConferenciaNFSe& conferencia);
// The manager service's print request of the current NFS-e of a selection, by its RPS.
std::string ImpressaoNFSe(const std::string& cidade, TDataSet* selecao);

// The EPEC follow-up of the company's NF-e parameters: with ativa_controle_epec 1 the stand-by
// timer runs every controle_epec_intervalo minutes (when habilitar), and an interval of 0 stops
// it, warns and aborts; otherwise the timer is stopped.
void ControleContingenciaEPEC(TQuery* parametros, TTimer* timer, bool habilitar);

// In the normal form (code 1) with the EPEC control on: the count of the company's NF-e still
// waiting in EPEC goes into the alert text, and the alert shows while there are any.
void IndicadoresContingencia(TQuery* parametros, int formaEmissao, TLabel* texto, TPanel* alerta);

// The EPEC dialog's view of a screen: its selected notes, its resolve and its progress log.
template <class Tela>
class GerenciadorDialogosEPEC : public IGerenciadorDialogosEdoc {
public:
    explicit GerenciadorDialogosEPEC(Tela& t) : t_(t) {}
    TQuery* Q_NFeSelecionada() override { return t_.Q_NFeSelecionada; }
    void resolverNFeFacade(TDataSet* notas) override {
        if (auto* q = dynamic_cast<TQuery*>(notas)) t_.resolverNFeFacade(q);
    }
    TRichEdit* RichProgresso() override { return t_.RichProgresso; }

private:
    Tela& t_;
};

// The alert's button: in the normal form the dialog of the notes waiting in EPEC, opened over
// the screen; otherwise the user is told to go back to the normal form.
void AbreDocumentosEPEC(const std::string& formaEmissao, TComponent* tela, IGerenciadorDialogosEdoc& gerenciador);

}  // namespace edoc_comum
