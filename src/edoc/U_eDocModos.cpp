// TF_eDoc: the emission modes beyond the NF-e's own status and mode change (U_eDoc.cpp): the
// FS-DA permission of the mode list, the CT-e mode list and status text, the mode change of the
// list's choice, and the follow-up of the NF-e waiting in EPEC (stand-by timer, alert, dialog).
#include <memory>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDoc.h"
#include "src/edoc/U_Inutilizacao_CTe.h"
#include "src/edoc/U_Inutilizacao_eDoc.h"
#include "src/edoc/U_eDocComum.h"
#include "src/edoc/U_eDocContingenciaEPEC.h"
#include "src/core/U_Consulta.h"

namespace {

using vs::dados::QueryPtr;

using vs::dados::Consulta;

// Both the text the user sees and the flag the code tests: a mode counts as disabled when its
// entry ends with this.
const char* kDesabilitado = " (Desabilitado)";

// Compares only the end of the entry. The size test comes first because the unsigned subtraction
// would wrap on an entry shorter than the suffix.
bool Marcado(TComboBox* combo, int i) {
    const std::string t = combo->Items()->Strings(i);
    const std::string m = kDesabilitado;
    return t.size() >= m.size() && t.compare(t.size() - m.size(), m.size(), m) == 0;
}

}  // namespace

// Needs pnlAlerta and comboModo to exist already. The new components are owned by the form, so the
// handlers that capture it do not outlive it.
void TF_eDoc::criarComponentesModos() {
    TimerStandBy = new TTimer(this);
    TimerStandBy->SetName("TimerStandBy");
    // In milliseconds, so once enabled the alert is recomputed every minute. The timer starts
    // switched off and is handed to the EPEC control, together with the parameters, by
    // HabilitarControleContingenciaEPEC.
    TimerStandBy->SetInterval(60000);
    TimerStandBy->SetEnabled(false);
    TimerStandBy->OnTimer = [this](TObject*) { TrataIndicadoresContingencia(formaEmissaoAtual()); };
    btnContingencia = new TButton(this);
    btnContingencia->SetName("btnContingencia");
    btnContingencia->SetParent(pnlAlerta);
    btnContingencia->SetHint("Visualizar e Transmitir Documentos EPEC não Autorizados");
    btnContingencia->OnClick = [this](TObject* s) { btnContingenciaClick(s); };
    comboModo->OnChange = [this](TObject* s) { comboModoChange(s); };
    comboModo->OnCloseUp = [this](TObject* s) { comboModoCloseUp(s); };
}

// ---------------------------------------------------------------- FS-DA permission

bool TF_eDoc::permiteContingenciaFSDA(double codigo_empresa) {
    QueryPtr q = Consulta("SELECT nvl(permite_contigencia_FSDA,1) permite_contigencia_FSDA FROM kodru_ven.parametros "
                          "WHERE codigo_empresa = :codigo_empresa");
    q->ParamByName("codigo_empresa")->SetAsFloat(codigo_empresa);
    q->Open();
    // Permission is the default: a company with no parameter row passes, and nvl turns a null into
    // 1. Only a stored value other than 1 denies.
    return q->IsEmpty() || q->Fields.Fields(0)->AsInteger() == 1;
}

void TF_eDoc::desabilitarItemModo(TComboBox* combo, int indice, bool desabilitar) {
    if (vPermiteContigenciaFSDA || !desabilitar || indice < 0 || indice >= combo->Items()->Count()) return;
    // Makes a second call harmless: carregarModosCTe may have marked the entry before
    // prepararModosExibicao tries again, and the suffix must not be doubled.
    if (Marcado(combo, indice)) return;
    combo->Items()->SetStrings(indice, combo->Items()->Strings(indice) + kDesabilitado);
    // If the entry being disabled is the selected one, the remembered index is dropped to "nothing
    // selected", so comboModoChange cannot fall back to it.
    if (combo->ItemIndex() == indice) indiceModoLembrado_ = -1;
}

// Undoes the choice of a disabled entry by returning to the last accepted one. Starting from 0,
// choosing a marked 1 goes back to 0; choosing 2 is accepted and becomes the new fallback.
void TF_eDoc::comboModoChange(TObject*) {
    if (vPermiteContigenciaFSDA) return;
    const int i = comboModo->ItemIndex();
    if (i >= 0 && Marcado(comboModo, i)) comboModo->SetItemIndex(indiceModoLembrado_);
    else indiceModoLembrado_ = i;
}

void TF_eDoc::comboModoCloseUp(TObject*) {
    // Tests the position, not the suffix, so the refusal works whether or not comboModoChange has
    // already run. It comes before the question, so a refused mode is never put to the user for
    // confirmation.
    if (!vPermiteContigenciaFSDA && comboModo->ItemIndex() == 1) {
        comboModo->SetItemIndex(0);
        indiceModoLembrado_ = 0;
        MessageDlg("O Modo \"FS-DA\" está desabilitado nos Parâmetros Comerciais.", mtWarning, {mbOK});
        return;
    }
    if (MessageDlg("Deseja realmente mudar o Modo de Transmissão?", mtConfirmation, {mbYes, mbNo}) == mrYes)
        alterarModoTransmissao();
}

// The active tab decides which document's mode changes, with NF-e as the fallback when neither
// MDF-e nor CT-e applies. Only the NF-e branch goes on to refresh the EPEC control, after its mode
// has changed.
void TF_eDoc::alterarModoTransmissao() {
    if (abaMDFeAtiva()) {
        alterarModoMDFe(formaEmissaoAtualMDFe().descricao);
    } else if (contextoCTeAtivo()) {
        alterarModoCTe(formaEmissaoAtualCTe().descricao);
    } else {
        alterarModoNFe(formaEmissaoAtual().descricao);
        HabilitarControleContingenciaEPEC(true);
    }
}

// ---------------------------------------------------------------- CT-e modes

void TF_eDoc::carregarModosCTe() {
    // The order of the entries is relied on elsewhere: validarStatusCTe and retornaModoCTe select
    // by position, and FS-DA must stay at index 1 for the permission checks.
    comboModo->Items()->Clear();
    for (const char* m : {"Normal", "FS-DA", "SVC-RS", "SVC-SP"}) comboModo->Items()->Add(m);
    comboModo->SetItemIndex(0);
    desabilitarItemModo(comboModo, 1, true);
}

std::string TF_eDoc::retornaModoCTe() {
    const std::string r = manager_.Get("/ManagerAPIWeb/cte/modo?getconfig");
    manager_.validaException(r);
    const std::string R = AnsiUpperCase(r);
    // The search runs on an upper-case copy, so the reply's casing does not matter. Without FSDA
    // the method returns before touching any control.
    if (R.find("MODOOPERACAO=FSDA") == std::string::npos) return "NORMAL";
    const size_t p = R.find("AMBIENTE=");
    // The 9 is the length of "AMBIENTE=", so the character tested is the one right after it:
    // "AMBIENTE=2" shows Homologação. Any other character, or a missing marker, shows Produção.
    lblAmbiente->SetCaption(p != std::string::npos && p + 9 < R.size() && R[p + 9] == '2' ? "Homologação" : "Produção");
    comboModo->SetItemIndex(1);
    GroupBoxMotivoContingencia->SetVisible(true);
    return "CONTINGENCIA";
}

namespace {

// Pipes and semicolons become spaces before trimming, so separators at either end of a piece
// vanish too.
std::string Limpa(const std::string& t) { return Trim(SubstituiTexto(SubstituiTexto(t, "|", " "), ";", " ")); }

// The text after the first Marca (and Pula more characters), up to Fim.
std::string Trecho(std::string& t, const std::string& marca, size_t pula, const std::string& fim) {
    // The caller's text is cut in place to what follows the marker, so successive calls only move
    // forward and must ask for markers in the order they occur. A missing marker empties the text,
    // and later calls then return nothing. The min keeps substr from throwing when the skip runs
    // past the end.
    size_t p = t.find(marca);
    t = p == std::string::npos ? std::string() : t.substr(std::min(t.size(), p + marca.size() + pula));
    size_t q = t.find(fim);
    return Limpa(q == std::string::npos ? t : t.substr(0, q));
}

}  // namespace

// Reads the service's status text from left to right into the labels and the mode list. Line
// breaks become spaces first, so a marker's value may be followed by a new line without affecting
// the cuts.
void TF_eDoc::validarStatusCTe(const std::string& status) {
    std::string t = Trim(SubstituiTexto(status, "\r\n", " "));
    lblAmbiente->SetCaption(Trecho(t, "AMBIENTE=", 0, "MODOATUAL"));
    // The mode is looked up in a copy, leaving t uncut for the SCAN= and NORMAL= pieces below.
    std::string resto = t;
    size_t p = resto.find("MODOATUAL=");
    resto = p == std::string::npos ? std::string() : resto.substr(p + 10);
    // The mode is the word at the start of the ten characters after the marker.
    const std::string dez = AnsiUpperCase(resto.substr(0, std::min<size_t>(10, resto.size())));
    std::string modo;
    // The upper-case copy only detects the word; the word itself is cut from the original by its
    // length. "MODOATUAL=SVCRS" leaves "SVCRS", five characters, which selects index 2.
    if (dez.find("NORMAL") != std::string::npos) modo = resto.substr(0, 6);
    else if (dez.find("FSDA") != std::string::npos) modo = resto.substr(0, 4);
    else if (dez.find("SVCRS") != std::string::npos || dez.find("SVCSP") != std::string::npos) modo = resto.substr(0, 5);
    modo = Trim(modo);
    if (modo == "Normal") comboModo->SetItemIndex(0);
    else if (modo == "FSDA") comboModo->SetItemIndex(1);
    else if (modo == "SVCRS") comboModo->SetItemIndex(2);
    else if (modo == "SVCSP") comboModo->SetItemIndex(3);
    // Follows the list's final position: a mode that matched no entry leaves the earlier
    // selection, and the reason box goes by that.
    GroupBoxMotivoContingencia->SetVisible(comboModo->ItemIndex() == 1);
    // Four characters after the marker are dropped: "SCAN=abcdAtivo;NORMAL=" shows "Ativo". The
    // end marker stays in t, which is why the next call can start from NORMAL=.
    lblScan->SetCaption(Trecho(t, "SCAN=", 4, "NORMAL="));
    lblSefaz->SetCaption(Trecho(t, "NORMAL=", 4, "[Estatística]"));
}

// ---------------------------------------------------------------- EPEC follow-up

void TF_eDoc::HabilitarControleContingenciaEPEC(bool habilitar) {
    edoc_comum::ControleContingenciaEPEC(Q_Parametros, TimerStandBy, habilitar);
}

void TF_eDoc::TrataIndicadoresContingencia(const TFormaEmissao& forma) {
    edoc_comum::IndicadoresContingencia(Q_Parametros, forma.codigo, lblTextoDocumentosPendentes, pnlAlerta);
}

void TF_eDoc::btnContingenciaClick(TObject*) {
    // Lives on this stack frame, so it is valid only while AbreDocumentosEPEC runs.
    edoc_comum::GerenciadorDialogosEPEC<TF_eDoc> g(*this);
    edoc_comum::AbreDocumentosEPEC(formaEmissaoAtual().descricao, this, g);
}

// The permission has to be known first, since desabilitarItemModo does nothing while FS-DA is
// allowed. The alert comes last, once the EPEC control has accepted its parameters.
void TF_eDoc::prepararModosExibicao() {
    const TQuery* d = datasetDocumentoAtual();
    // With no current document there is no company to ask about, so FS-DA counts as permitted and
    // empresaAtual is not called.
    vPermiteContigenciaFSDA = !d || permiteContingenciaFSDA(empresaAtual());
    // a list filled before the permission was known (the CT-e entries) gets its FS-DA mark now
    if (comboModo->Items()->Count() > 1 && comboModo->Items()->Strings(1).rfind("FS-DA", 0) == 0)
        desabilitarItemModo(comboModo, 1, true);
    try {
        // Only a silent abort is absorbed here; other errors reach the caller.
        HabilitarControleContingenciaEPEC(true);
    } catch (const EAbort&) {
        // the interval is missing: the warning was shown and the alert is not computed
        return;
    }
    TrataIndicadoresContingencia(formaEmissaoAtual());
}

// ---------------------------------------------------------------- number voiding

void TF_eDoc::inutilizarFacade() {
    // A tab counts only when it is both visible and the active page. The CT-e tab below is tested
    // for being active alone.
    const auto mostra = [this](TTabSheet* aba) { return aba->TabVisible() && PageControl1->ActivePage() == aba; };
    if (mostra(TabSheetMDFe)) {
        MessageDlg("Falta Desenvolver!", mtWarning, {mbOK});
        return;
    }
    if (PageControl1->ActivePage() == TabSheetCTe || mostra(TabSheetViagem)) {
        // Created without an owner, so the unique_ptr is what frees the dialog, also when
        // ShowModal throws.
        std::unique_ptr<TF_Inutilizacao_CTe, TComponentFree> f(new TF_Inutilizacao_CTe(nullptr));
        f->ShowModal();
        return;
    }
    std::unique_ptr<TF_Inutilizacao_eDoc, TComponentFree> f(new TF_Inutilizacao_eDoc(nullptr));
    // NFS-e and NF-e share this dialog, 1 for the NFS-e tab and 0 for the remaining ones. It must
    // be set before the dialog is shown.
    f->setarTipoInutilizacao(abaNFSeAtiva() ? 1 : 0);
    f->ShowModal();
}
