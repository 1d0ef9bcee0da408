// TF_eDoc: the NFS-e tab (its list, selection, entry, send, resolve, status step, e-mail) over
// the NFS-e operations shared with the in-process screen.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/cxGrid.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDoc.h"
#include "src/edoc/U_eDocNFSe.h"
#include "src/edoc/U_eDocTX2NFSe.h"
#include "src/core/U_Consulta.h"

namespace {

using vs::dados::Txt;

}  // namespace

void TF_eDoc::criarAbaNFSe() { Q_NFSe = criarListaNFSe(this, TabSheetNFSe, DS_NFSe, cxGridNFSe, cxGridNFSeDBTb); }

bool TF_eDoc::abaNFSeAtiva() { return TabSheetNFSe->TabVisible() && PageControl1->ActivePage() == TabSheetNFSe; }

// Writes the ticks to the key list first, then reopens Q_NFeSelecionada so that it is read afresh
// after them. The result is the form's own shared query: a second call reopens it under whoever
// still holds the first result.
TQuery* TF_eDoc::selecionarNFSe() {
    selecaoMarcadaNFSe(Q_NFSe);
    Q_NFeSelecionada->Close();
    Q_NFeSelecionada->Open();
    return Q_NFeSelecionada;
}

// Runs after the batch has already gone to the service, so a failure here is only logged, in
// black. If it escaped, AcaoLoteNFSe would log it in red as if the batch itself had failed.
void TF_eDoc::remarcarSelecaoNFSe(TQuery* tratadas) {
    try {
        remarcarListaNFSe(Q_NFSe, tratadas);
    } catch (const std::exception& e) {
        exibirLog(e.what(), clBlack);
    }
}

std::string TF_eDoc::impressoraNFSe() {
    int utiliza = 0;
    std::string impressora;
    // An empty name means no printer: when no preference is found, when utiliza is 0, or when
    // utiliza is 1 and the combo has nothing selected (-1) or its first entry (0).
    if (!TGeradorTX2NFSe::preferenciaImpressao(utiliza, impressora) || utiliza == 0) return std::string();
    if (utiliza == 1 && ComboBoxImpressoras->ItemIndex() <= 0) return std::string();
    return impressora;
}

// Built anew on each call, so the printer and company data are those current at that moment. The
// callbacks hold this form by pointer or reference, so the result must not outlive it.
TNFSeManagerEdoc TF_eDoc::NFSe() {
    TTelaNFSe t = TelaNFSeDe(*this, manager_);
    t.impressora = impressoraNFSe();
    t.cancelada = [this](const std::string& k, const std::string& p, const std::string& d, int id) {
        setarSituacaoNFeCancelada(k, p, d, id);
    };
    t.baixar = BaixaArquivo;
    return TNFSeManagerEdoc(std::move(t));
}

// ---------------------------------------------------------------- entry

void TF_eDoc::gerenciarNFSe(int lista) {
    for (int i = 0; i < PageControl1->PageCount(); ++i) PageControl1->Pages(i)->SetTabVisible(false);
    TabSheetNFSe->SetTabVisible(true);
    PageControl1->SetActivePage(TabSheetNFSe);
    btnComprovante->SetVisible(false);
    Q_NFe->Close();
    // The argument is the number of the key list that holds the notes, not a note.
    Q_NFSe->Close();
    Q_NFSe->ParamByName("id_nota_fiscal")->SetAsInteger(lista);
    Q_NFSe->Open();
    Panel4->SetVisible(true);
    if (Q_NFSe->IsEmpty()) {
        MessageDlg("Nenhum documento eletrônico (Próprio) a ser gerenciado", mtWarning, {mbOK});
        return;
    }
    setarParametrosEDoc(Variant());
    if (manager_.Configurado()) VerificaVencimentoCertificado("nfse");
    if (Q_Parametros->Active() && !Q_Parametros->IsEmpty())
        carregarMotivosContingencia(Txt(Q_Parametros, "EDOC_MOTIVOS_CONTINGENCIA"));
    Q_ParametrosVendas->Close();
    // The company comes from the row the list stands on after opening, which is why the empty list
    // had to return earlier. That one company's setting decides the layout for the whole list.
    Q_ParametrosVendas->ParamByName("CODIGO_EMPRESA")->SetAsInteger(Q_NFSe->FieldByName("CODIGO_EMPRESA")->AsInteger());
    Q_ParametrosVendas->Open();
    // A company without a sales-parameter row counts as not electronic and gets the print panel;
    // with Panel1 200 high, the form is then 407 high.
    const bool eletronica = !Q_ParametrosVendas->IsEmpty() && Q_ParametrosVendas->FieldByName("UTILIZA_NFE")->AsInteger() == 1;
    if (eletronica) {
        Panel1->SetVisible(true);
        Pnl_Impressao->SetVisible(false);
        SetHeight(600);
    } else {
        Panel1->SetVisible(false);
        Pnl_Impressao->SetVisible(true);
        SetHeight(607 - Panel1->Height());
    }
    // Only the normal mode issues an NFS-e: the list shows just that while the tab is worked on,
    // and keeps it for the next entry operation on this instance.
    configurarModoNFSe();
    ShowModal();
    configurarModoNFSe();
}

void TF_eDoc::configurarModoNFSe() {
    comboModo->Items()->Clear();
    comboModo->Items()->Add("Normal");
    comboModo->SetItemIndex(0);
}

// ---------------------------------------------------------------- actions

void TF_eDoc::atualizarStatusNFSe() {
    try {
        edoc_comum::AtualizaStatusNFSe(*this, [this] { verificarCertificadoVencido(""); });
    } catch (const std::exception& e) {
        throw Exception(e.what());
    }
}

void TF_eDoc::enviarNFSe(TQuery* sel) { AcaoLoteNFSe(*this, sel, "E", [this] { atualizarStatusNFSe(); }); }

void TF_eDoc::resolverNFSe(TQuery* sel) { AcaoLoteNFSe(*this, sel, "R", [this] { atualizarStatusNFSe(); }); }

void TF_eDoc::gerenciaReenvioemailsNFSe(TQuery* sel) { NFSe().gerenciaReenvioemailsNFSe(sel); }

// Number and series come from the query's current row, so the caller must have it positioned on
// the note id_nota identifies.
TRetornoManager TF_eDoc::cancelarNFSeServico(int id_nota, TQuery* nota) {
    return NFSe().cancelarNFSe(id_nota, Txt(nota, "NUMERO_DOCUMENTO"), Txt(nota, "SERIE"));
}
