// TF_eDoc_Nativo: the service status of each component, the emission modes, the certificate
// expiry indicator, the EPEC follow-up timer and the printer preference.
#include <memory>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/os/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDocComum.h"
#include "src/edoc/U_eDoc_Nativo.h"
#include "src/edoc/U_eDoc_NativoComum.h"

using namespace edoc_nativo;

namespace {

// Tells whether a state code is an entry of a comma-separated list. Both sides are trimmed and the
// code is upper-cased, so " sp " matches "SP"; the lists themselves must stay in capitals. A blank
// code belongs to no list.
bool UfEm(const std::string& uf, const char* lista) {
    if (Trim(uf).empty()) return false;
    for (const std::string& u : DivideTexto(lista, ","))
        if (Trim(u) == AnsiUpperCase(Trim(uf))) return true;
    return false;
}

// The two NF-e lists share no state and together cover all 27, and so do the two CT-e lists below.
// Keep it that way when moving a state: the status queries stop at the first list that matches,
// while carregarModosCTe would offer both servers for a state found in both.
const char* kUfSvcAnNFe = "AC, AL, AP, CE, DF, ES, MG, PA, PB, PI, RJ, RN, RO, RR, RS, SC, SE, SP, TO";
const char* kUfSvcRsNFe = "AM, BA, GO, MA, MS, MT, PE, PR";
const char* kUfSvcSpCTe = "AP, PE, RR, SP, PR, MG";
const char* kUfSvcRsCTe = "AC, AL, AM, BA, CE, DF, ES, GO, MA, PA, PB, PI, RJ, RN, RO, SC, SE, TO, MT, MS, RS";

// "Serviço em operação" for 107, the reply's text otherwise, the failure text when the query
// fails; the component is left in the mode it was given.
std::string TextoStatus(TspdComponente& c, TspdModoOperacao modo, std::string* codigo = nullptr) {
    try {
        // The mode has to be set before the query, since it decides which service answers. Callers
        // hold a RestauraModo because nothing here sets it back.
        c.SetModoOperacao(modo);
        const TRetornoManager r = LeRetornoStatusServico(c.StatusDoServico());
        const std::unique_ptr<TStringList> linhas(r.XML);  // the reply's lines are not kept
        if (codigo) *codigo = r.situacao;
        return r.situacao == "107" ? std::string("Serviço em operação") : r.descricaoRetorno;
    } catch (const std::exception&) {
        // Cleared so that a failed query can never look like a 107 left in the caller's variable.
        if (codigo) codigo->clear();
        return "Não foi possível verificar o status do serviço";
    }
}

// Remembers the component's mode when built and puts it back when the scope ends, so that probing
// a contingency server does not change the mode documents are sent in. It must be a named local:
// an unnamed temporary would restore the mode before the queries run.
struct RestauraModo {
    TspdComponente& c;
    TspdModoOperacao modo;
    explicit RestauraModo(TspdComponente& comp) : c(comp), modo(comp.GetModoOperacao()) {}
    ~RestauraModo() {
        try {
            c.SetModoOperacao(modo);
        } catch (const std::exception&) {
        }
    }
};

// Gives an empty text when nothing is selected or the index is out of range, and the callers'
// comparisons then match no mode.
std::string TextoCombo(TComboBox* c) {
    return c->ItemIndex() >= 0 && c->ItemIndex() < c->Items()->Count() ? c->Items()->Strings(c->ItemIndex())
                                                                       : std::string();
}

}  // namespace

// ---------------------------------------------------------------- service status

void TF_eDoc_Nativo::consultarStatusServicoNFe() {
    RestauraModo volta(*spdNFe);
    std::string codigo;
    lblSefaz->SetCaption(TextoStatus(*spdNFe, moNormal, &codigo));
    // With the normal service answering 107 there is no reason to ask the contingency server, so
    // the second label only says it was not consulted.
    if (codigo == "107") {
        lblScan->SetCaption("Status do serviço não consultado - SEFAZ em Operação");
        return;
    }
    const std::string uf = spdNFe->GetUF();
    // SP is in the first list and gives moSVCAN, BA is in the second and gives moSVCRS. A state in
    // neither, or a blank one, has the normal service asked once more.
    const TspdModoOperacao svc = UfEm(uf, kUfSvcAnNFe) ? moSVCAN : UfEm(uf, kUfSvcRsNFe) ? moSVCRS : moNormal;
    lblScan->SetCaption(TextoStatus(*spdNFe, svc));
}

void TF_eDoc_Nativo::consultarStatusServicoCTe() {
    RestauraModo volta(*spdCTe);
    lblSefaz->SetCaption(TextoStatus(*spdCTe, moNormal));
    const std::string uf = spdCTe->GetUF();
    // Unlike the NF-e, the contingency server is asked even when the normal one is working. The
    // state decides which: MG goes to SVC-SP, BA to SVC-RS.
    if (UfEm(uf, kUfSvcSpCTe)) lblScan->SetCaption(TextoStatus(*spdCTe, moSVCSP));
    else if (UfEm(uf, kUfSvcRsCTe)) lblScan->SetCaption(TextoStatus(*spdCTe, moSVCRS));
    else lblScan->SetCaption("UF não possui servidor de SCAN");
}

void TF_eDoc_Nativo::consultarStatusServicoMDFe() {
    RestauraModo volta(*spdMDFe);
    lblSefaz->SetCaption(TextoStatus(*spdMDFe, moNormal));
    lblScan->SetCaption(TextoStatus(*spdMDFe, moContingencia));
}

void TF_eDoc_Nativo::consultarStatusServicoNFCe() {
    // The NFC-e component may be absent, and then the labels stay as they are. No mode is changed
    // here, so there is nothing to restore, and only the first label is used.
    if (!spdNFCe) return;
    try {
        const TRetornoManager r = LeRetornoStatusServico(spdNFCe->StatusDoServico());
        // Takes ownership of the reply's lines so they are freed when the block ends, even if
        // setting the caption throws.
        const std::unique_ptr<TStringList> linhas(r.XML);
        lblSefaz->SetCaption(r.situacao == "107" ? std::string("Serviço em operação") : r.descricaoRetorno);
    } catch (const std::exception&) {
        lblSefaz->SetCaption("Não foi possível verificar o status do serviço");
    }
}

namespace {
// Compares the expiry with DataHoraServidor and not with the workstation's clock. A certificate
// that cannot be read counts as not valid, so the callers do not start the status timer for it.
bool CertificadoValido(TspdComponente& c) {
    try {
        return c.ValidadeCertificado() >= DataHoraServidor();
    } catch (const std::exception&) {
        return false;
    }
}
}  // namespace

void TF_eDoc_Nativo::consultarStatusNFe() {
    // The button doubles as a guard: it is disabled below before the query, and while it stays
    // disabled further calls return here. This method does not enable it again.
    if (paisModo5860() || !btnAtualizaStatus->Enabled()) return;
    const std::string forma = formaEmissaoAtual().descricao;
    // With FS-DA or EPEC chosen no status is asked for, and the button stays enabled.
    if (forma == "FS-DA" || forma == "EPEC") return;
    btnAtualizaStatus->SetEnabled(false);
    exibirLog("Consultando Status do Serviço...", clBlack);
    consultarStatusServicoNFe();
    if (CertificadoValido(*spdNFe)) {
        // By now consultarStatusServicoNFe has restored the component's mode, so this reads the
        // mode in use and not the last one probed.
        TimerAtualizaStatus->SetEnabled(spdNFe->GetModoOperacao() != moEPEC);
        limparLog();
    }
}

void TF_eDoc_Nativo::consultarStatusCTe() {
    if (!btnAtualizaStatus->Enabled()) return;
    btnAtualizaStatus->SetEnabled(false);
    exibirLog("Consultando Status do Serviço...", clBlack);
    consultarStatusServicoCTe();
    // The timer starts only with a valid certificate. Unlike the NF-e version, the mode is not
    // looked at and the log is not cleared.
    if (CertificadoValido(*spdCTe)) TimerAtualizaStatus->SetEnabled(true);
}

void TF_eDoc_Nativo::atualizarStatusMDFe() {
    if (!btnAtualizaStatus->Enabled()) return;
    btnAtualizaStatus->SetEnabled(false);
    exibirLog("Consultando Status do Serviço...", clBlack);
    consultarStatusServicoMDFe();
    if (CertificadoValido(*spdMDFe)) TimerAtualizaStatus->SetEnabled(true);
}

void TF_eDoc_Nativo::btnAtualizaStatusClick(TObject*) {
    if (paisModo5860()) return;
    try {
        // The tabs are tested before FIs_NFCe, so that flag matters only when none of the three
        // tabs is active; the NF-e is what remains.
        if (abaMDFeAtiva()) atualizarStatusMDFe();
        else if (abaCTeAtiva()) consultarStatusCTe();
        // the NFS-e goes through the manager service, not a component
        else if (abaNFSeAtiva()) edoc_comum::AtualizaStatusNFSe(*this, [] {});
        else if (FIs_NFCe) consultarStatusServicoNFCe();
        else consultarStatusNFe();
    } catch (const std::exception& e) {
        exibirLog(e.what(), clRed);
    }
}

// The mode list, "Normal" chosen, the status, the reason box and the environment of the
// component of the family on the screen (the NFC-e one when the note is an NFC-e).
void TF_eDoc_Nativo::componenteSteps(TspdNFe* nfe, TspdCTe* cte, TspdMDFe* mdfe) {
    // The first non-null argument wins, in the order mdfe, cte, nfe. With all three null the NFC-e
    // is meant, and its component may itself be null.
    TspdComponente* c = nullptr;
    if (mdfe) {
        carregarModosMDFe();
        c = mdfe;
    } else if (cte) {
        carregarModosCTe();
        c = cte;
    } else if (nfe) {
        carregarModosNFe();
        c = nfe;
    } else {
        carregarModoNormal();
        c = spdNFCe;
    }
    // Index 0 is "Normal" in every list loaded above. It is chosen before the early returns, so
    // the combo is right even when there is no component to query.
    comboModo->SetItemIndex(0);
    if (!c) return;
    if (paisModo5860()) return;
    if (mdfe) consultarStatusServicoMDFe();
    else if (cte) consultarStatusServicoCTe();
    else if (nfe) consultarStatusServicoNFe();
    else consultarStatusServicoNFCe();
    // Comes after the status queries, which give the mode back, so the box follows the component's
    // real mode. The NFC-e never shows it.
    GroupBoxMotivoContingencia->SetVisible(c != spdNFCe && c->GetModoOperacao() != moNormal);
    lblAmbiente->SetCaption(c->Ambiente == akProducao ? "Produção" : "Homologação");
}

// ---------------------------------------------------------------- mode lists

void TF_eDoc_Nativo::carregarModosNFe() {
    // Offers only the contingency server of the issuer's state: SP gets Normal, SVC-AN, EPEC; BA
    // gets Normal, SVC-RS, EPEC. A state in neither list gets Normal and EPEC. The texts matter,
    // because formaEmissaoAtual and alterarModoNFe compare them literally.
    comboModo->Items()->Clear();
    comboModo->Items()->Add("Normal");
    const std::string uf = spdNFe->GetUF();
    if (UfEm(uf, kUfSvcAnNFe)) {
        comboModo->Items()->Add("SVC-AN");
        Label22->SetCaption("Situação SVC-AN");
    } else if (UfEm(uf, kUfSvcRsNFe)) {
        comboModo->Items()->Add("SVC-RS");
        Label22->SetCaption("Situação SVC-RS");
    }
    comboModo->Items()->Add("EPEC");
}

void TF_eDoc_Nativo::carregarModosCTe() {
    comboModo->Items()->Clear();
    comboModo->Items()->Add("Normal");
    // FS-DA has to remain the second entry, since the marking at the end of this method addresses
    // it by index 1.
    comboModo->Items()->Add("FS-DA");
    const std::string uf = spdCTe->GetUF();
    if (UfEm(uf, kUfSvcSpCTe)) {
        comboModo->Items()->Add("SVC-SP");
        Label22->SetCaption("Situação SVC-SP");
    }
    if (UfEm(uf, kUfSvcRsCTe)) {
        comboModo->Items()->Add("SVC-RS");
        Label22->SetCaption("Situação SVC-RS");
    }
    comboModo->Items()->Add("EPEC");
    comboModo->Items()->Add("NFF");
    // FS-DA not allowed for the company: the entry stays, marked and refused.
    if (!vPermiteContigenciaFSDA && comboModo->Items()->Strings(1).find(" (Desabilitado)") == std::string::npos) {
        // The entry becomes "FS-DA (Desabilitado)". comboModoChange searches for that suffix to
        // refuse it, and formaEmissaoAtualCTe no longer matches it as FS-DA.
        comboModo->Items()->SetStrings(1, comboModo->Items()->Strings(1) + " (Desabilitado)");
        if (comboModo->ItemIndex() == 1) comboModo->SetTag(-1);
    }
}

void TF_eDoc_Nativo::carregarModosMDFe() {
    comboModo->Items()->Clear();
    comboModo->Items()->Add("Normal");
    // Must stay at index 1: formaEmissaoMDFe recognises contingency by position, not by this
    // accented text.
    comboModo->Items()->Add("Contingência");
}

void TF_eDoc_Nativo::carregarModoNormal() {
    comboModo->Items()->Clear();
    comboModo->Items()->Add("Normal");
}

// Fills the reasons from a semicolon-separated text, dropping blank pieces: "Falha; ;Queda" gives
// two entries. Nothing is left selected, so motivoContingenciaAtual returns an empty reason until
// the user picks one.
void TF_eDoc_Nativo::carregarMotivosContingencia(const std::string& motivos) {
    ComboBoxMotivoContingencia->Items()->Clear();
    for (const std::string& m : DivideTexto(motivos, ";"))
        if (!Trim(m).empty()) ComboBoxMotivoContingencia->Items()->Add(Trim(m));
    ComboBoxMotivoContingencia->SetItemIndex(-1);
}

// Goes by the selected index and not by the text, so whatever the box shows without a selection
// does not count as a reason.
std::string TF_eDoc_Nativo::motivoContingenciaAtual() {
    return ComboBoxMotivoContingencia->ItemIndex() < 0 ? std::string() : ComboBoxMotivoContingencia->Text();
}

// Translates the mode on the screen into the emission type code and its name. "Normal", an empty
// combo and any unknown text keep the default values of TFormaEmissao.
TFormaEmissao TF_eDoc_Nativo::formaEmissaoAtual() {
    const std::string t = TextoCombo(comboModo);
    TFormaEmissao f;
    if (t == "FS-DA") f = {5, "FS-DA", ""};
    else if (t == "SVC-AN") f = {6, "SVC-AN", ""};
    else if (t == "SVC-RS") f = {7, "SVC-RS", ""};
    else if (t == "EPEC") f = {4, "EPEC", ""};
    // Has to come after the chain above, because each assignment there replaces the whole
    // structure and blanks the reason.
    f.MotivoContingencia = motivoContingenciaAtual();
    return f;
}

// The CT-e counterpart, with two modes the NF-e lacks: SVC-SP as 8 and NFF as 3. The comparisons
// are exact, so a marked "FS-DA (Desabilitado)" falls back to the default form.
TFormaEmissao TF_eDoc_Nativo::formaEmissaoAtualCTe() {
    const std::string t = TextoCombo(comboModo);
    TFormaEmissao f;
    // EPEC of the CT-e layout is emission type 4 (2 is FS-DA's predecessor in NF-e terms).
    if (t == "FS-DA") f = {5, "FS-DA", ""};
    else if (t == "SVC-RS") f = {7, "SVC-RS", ""};
    else if (t == "SVC-SP") f = {8, "SVC-SP", ""};
    else if (t == "EPEC") f = {4, "EPEC", ""};
    else if (t == "NFF") f = {3, "NFF", ""};
    f.MotivoContingencia = motivoContingenciaAtual();
    return f;
}

// Works by position: index 1 is contingency, and everything else, including no selection, is
// normal. Other code depends on these values: validarSituacaoMDFe tests code 2, and
// exibirRetornoMDFe and alterarModoMDFe compare the unaccented "CONTINGENCIA".
TFormaEmissao TF_eDoc_Nativo::formaEmissaoMDFe() {
    TFormaEmissao f{1, "NORMAL", ""};
    if (comboModo->ItemIndex() == 1) f = {2, "CONTINGENCIA", ""};
    f.MotivoContingencia = motivoContingenciaAtual();
    return f;
}

// ---------------------------------------------------------------- mode changes

namespace {
// In contingency the notice also asks for the reason, which the MDF-e send later insists on.
void AvisoModo(const std::string& d, bool normal) {
    Application->MessageBox(normal ? std::string("Modo de Emissão alterado com sucesso para Normal")
                                   : "Modo de Emissão alterado com sucesso para Contingência " + d + "\r" +
                                         "Informe o Motivo da Contingência.",
                            "Informação", MB_OK | MB_ICONINFORMATION);
}
void ErroModo(const std::exception& e) {
    Application->MessageBox("Problemas ao alterar Modo! Verifique a mensagem em vermelho no campo Progresso!\r" +
                                std::string(e.what()),
                            "Erro", MB_OK | MB_ICONERROR);
}
}  // namespace

// Puts the NF-e component in the chosen mode and adjusts the screen to it. An unrecognised
// description changes nothing and raises no error. Going back to Normal also clears the chosen
// reason, so it is not carried into later documents.
void TF_eDoc_Nativo::alterarModoNFe(const std::string& descricao) {
    const std::string d = AnsiUpperCase(Trim(descricao));
    try {
        if (d == "NORMAL") {
            spdNFe->SetModoOperacao(moNormal);
            ComboBoxMotivoContingencia->SetItemIndex(-1);
        } else if (d == "EPEC") spdNFe->SetModoOperacao(moEPEC);
        else if (d == "SVC-AN") spdNFe->SetModoOperacao(moSVCAN);
        else if (d == "SVC-RS") spdNFe->SetModoOperacao(moSVCRS);
        // Read back from the component, so the box and the notice reflect the mode really in
        // force, even when no branch matched.
        const bool normal = spdNFe->GetModoOperacao() == moNormal;
        GroupBoxMotivoContingencia->SetVisible(!normal);
        AvisoModo(d, normal);
    } catch (const std::exception& e) {
        exibirLog(e.what(), clRed);
        ErroModo(e);
    }
}

void TF_eDoc_Nativo::alterarModoCTe(const std::string& descricao) {
    const std::string d = AnsiUpperCase(Trim(descricao));
    try {
        if (d == "NORMAL") {
            spdCTe->SetModoOperacao(moNormal);
            ComboBoxMotivoContingencia->SetItemIndex(-1);
        } else if (d == "FS-DA" || d == "FSDA") spdCTe->SetModoOperacao(moFSDA);
        else if (d == "SVC-SP") spdCTe->SetModoOperacao(moSVCSP);
        else if (d == "SVC-RS") spdCTe->SetModoOperacao(moSVCRS);
        else if (d == "EPEC") spdCTe->SetModoOperacao(moEPEC);
        else if (d == "NFF") spdCTe->SetModoOperacao(moNFF);
        const TspdModoOperacao m = spdCTe->GetModoOperacao();
        // FS-DA hides the reason box just as Normal does; the other CT-e modes show it.
        GroupBoxMotivoContingencia->SetVisible(m != moNormal && m != moFSDA);
        AvisoModo(d, m == moNormal);
    } catch (const std::exception& e) {
        exibirLog(e.what(), clRed);
        ErroModo(e);
    }
}

// Expects the unaccented name produced by formaEmissaoMDFe. The combo's own text, "Contingência",
// would match no branch and leave the mode unchanged.
void TF_eDoc_Nativo::alterarModoMDFe(const std::string& descricao) {
    const std::string d = AnsiUpperCase(Trim(descricao));
    try {
        if (d == "NORMAL") {
            spdMDFe->SetModoOperacao(moNormal);
            ComboBoxMotivoContingencia->SetItemIndex(-1);
        } else if (d == "CONTINGENCIA") spdMDFe->SetModoOperacao(moContingencia);
        const bool normal = spdMDFe->GetModoOperacao() == moNormal;
        GroupBoxMotivoContingencia->SetVisible(!normal);
        AvisoModo(d, normal);
    } catch (const std::exception& e) {
        exibirLog(e.what(), clRed);
        ErroModo(e);
    }
}

void TF_eDoc_Nativo::comboModoChange(TObject*) {
    const std::string t = TextoCombo(comboModo);
    // Tested before the tabs so that a marked entry never reaches the component.
    if (t.find(" (Desabilitado)") != std::string::npos) {
        // the disabled entry is refused: back to Normal
        comboModo->SetItemIndex(0);
        return;
    }
    // The MDF-e passes the name from formaEmissaoMDFe and not the combo text; the other two pass
    // the text itself. An NFC-e changes no mode here.
    if (abaMDFeAtiva()) alterarModoMDFe(formaEmissaoMDFe().descricao);
    else if (abaCTeAtiva()) alterarModoCTe(t);
    else if (!FIs_NFCe) alterarModoNFe(t);
}

// ---------------------------------------------------------------- FS-DA, EPEC, certificate

bool TF_eDoc_Nativo::PermiteContingenciaFSDA(double codigo_empresa) {
    // Allowed unless the company's parameter says otherwise: a null column becomes 1 through NVL,
    // a missing row gives an empty value, and both return true. A stored 0 returns false.
    Variant v = BuscaValor("KODRU_VEN.PARAMETROS", "NVL(PERMITE_CONTIGENCIA_FSDA, 1)", "CODIGO_EMPRESA", "", Variant(codigo_empresa));
    return v.IsNullOrEmpty() || v.AsInteger() == 1;
}

void TF_eDoc_Nativo::HabilitarControleContingenciaEPEC(bool habilitar) {
    // The EPEC control works on Q_Parametros, so the company's parameters are opened first if they
    // are not yet.
    if (!Q_Parametros->Active()) abrirParametros(empresaAtual());
    edoc_comum::ControleContingenciaEPEC(Q_Parametros, TimerStandBy, habilitar);
}

void TF_eDoc_Nativo::TrataIndicadoresContingencia(const TFormaEmissao& forma) {
    edoc_comum::IndicadoresContingencia(Q_Parametros, forma.codigo, lblTextoDocumentosPendentes, pnlAlerta);
}

void TF_eDoc_Nativo::btnContingenciaClick(TObject*) {
    edoc_comum::GerenciadorDialogosEPEC<TF_eDoc_Nativo> g(*this);
    edoc_comum::AbreDocumentosEPEC(formaEmissaoAtual().descricao, this, g);
}

void TF_eDoc_Nativo::VerificaVencimentoCertificado(const std::string& tipo) {
    // Cleared first so that a warning from a previously checked component does not remain when
    // this one needs none.
    lblInfoCertificado->SetCaption("");
    try {
        // The casts give the branches one common pointer type. An unknown tipo yields null and is
        // reported below like a missing certificate path.
        TspdComponente* c = tipo == "nfe" ? static_cast<TspdComponente*>(spdNFe)
                            : tipo == "cte" ? static_cast<TspdComponente*>(spdCTe)
                            : tipo == "mdfe" ? static_cast<TspdComponente*>(spdMDFe)
                                             : nullptr;
        if (!c || c->CaminhoCertificado.empty()) {
            lblInfoCertificado->SetCaption("Data de Validade do Certificado não encontrada!");
            return;
        }
        const TDateTime validade = c->ValidadeCertificado();
        lblInfoDataCertificado->SetCaption(FormatDateTime("dd/mm/yyyy", validade));
        // The database counts the days, and both dates are truncated, so a certificate that
        // expires later today gives 0 and not a fraction. The Delphi mask's nn stands for minutes,
        // matching MI in the Oracle mask.
        QueryPtr q = Consulta("select (trunc (to_date (:data,'DD/MM/YYYY HH24:MI:SS')) - trunc(sysdate)) Dias from dual");
        q->ParamByName("data")->SetAsString(FormatDateTime("dd/mm/yyyy hh:nn:ss", validade));
        q->Open();
        const int dias = q->IsEmpty() ? 0 : q->FieldByName("DIAS")->AsInteger();
        // The notice period comes from the company's parameters, or is 50 days when they are not
        // open or have no row.
        const int limite = Q_Parametros->Active() && !Q_Parametros->IsEmpty()
                               ? Q_Parametros->FieldByName("QTD_DIAS_NOTIFICACAO")->AsInteger()
                               : 50;
        std::string aviso;
        // The limit itself is excluded. With 50, a certificate with 50 days left gives no notice,
        // 49 gives "Faltam 49 Dia(s)", 0 says it expires today and -1 says it has expired.
        if (dias > 0 && dias < limite) aviso = "Faltam " + std::to_string(dias) + " Dia(s) para vencer o Certificado Digital!";
        else if (dias == 0) aviso = "O Certificado Digital Vence Hoje!";
        else if (dias < 0) aviso = "O Certificado Digital expirou!";
        if (!aviso.empty()) {
            lblInfoCertificado->SetCaption(aviso);
            lblInfoDataCertificado->Font()->SetColor(clRed);
        }
    } catch (const std::exception& e) {
        Application->MessageBox("Não foi possível localizar o certificado digital. Favor verifique o parâmetro \"caminho do "
                                "certificado\"!\r" + std::string(e.what()),
                                "Erro", MB_OK | MB_ICONERROR);
    }
}

// ---------------------------------------------------------------- printer preference

void TF_eDoc_Nativo::selecionarImpressoraNFe() {
    // IndexOf gives -1 for a printer missing from the list, which leaves the combo with nothing
    // selected.
    cmbImpressoras->SetItemIndex(cmbImpressoras->Items()->IndexOf(FNomeImpressora));
}

// Keeps the choice both in memory, where selecionarImpressoraNFe reads it, and in eDOC.ini in the
// temporary directory, under section NFe and key Printer.
void TF_eDoc_Nativo::gravarImpressoraNFe() {
    FNomeImpressora = cmbImpressoras->Text();
    TIniFile ini(GetNomeDiretorioTemp() + "eDOC.ini");
    ini.WriteString("NFe", "Printer", FNomeImpressora);
}

void TF_eDoc_Nativo::cmbImpressorasCloseUp(TObject*) { gravarImpressoraNFe(); }
