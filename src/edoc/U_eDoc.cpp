/*
 * Builds the e-document manager form in code and runs the NF-e cycle against the Manager service:
 * send, resolve, cancel, e-mail, export, and the service's mode and status. gerenciarNFe opens the
 * note, loads the company's parameters into manager_, shows the form modally and returns the
 * note's final state. Service replies are read into a TRetornoManager, and atualizarSituacaoNFe
 * turns its state letter into database writes. The emission mode comes from the combo boxes, and
 * the cancellation answers pass through canc_. Facade methods route the CT-e, MDF-e and NFS-e
 * cases to their own methods.
 */
#include "src/edoc/U_eDoc.h"
#include "src/edoc/U_eDocIntegracoes.h"

#include <fstream>
#include <memory>

#include "platform/os/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDocComum.h"
#include "src/edoc/U_eDocImportado.h"
#include "src/edoc/U_Inutilizacao_eDoc.h"
#include "src/edoc/U_eDocNFSe.h"
#include "src/edoc/U_eDocRomaneio.h"
#include "src/edoc/U_eDocSelecaoCancelamento.h"
#include "src/edoc/U_eDocTX2.h"
#include "src/edoc/U_eDocTX2NFe.h"
#include "src/edoc/U_eDocValePallet.h"
#include "src/core/U_Consulta.h"

// Points to the instance created last by the factory in RegistraEDoc; the destructor clears it
// when that same instance dies. It does not own the form.
TF_eDoc* F_eDoc = nullptr;

namespace {

using vs::dados::QueryPtr;

// Holds the cancellation dialog as a callable registered from elsewhere, so this form does not
// depend on the dialog's unit. It is empty until registration, which is why cancellation tests it
// before going on.
TDialogoCancelamentoEdoc g_dialogoCancelamento;

using vs::dados::Consulta;

// The owner frees the component; the parent merely hosts it and may be null. An empty title or a
// left of 0 leaves the component's own default, so 0 cannot be used to force a position.
template <class T>
T* Cria(TComponent* dono, TWinControl* pai, const char* nome, const std::string& titulo = "", int esquerda = 0) {
    T* c = new T(dono);
    c->SetName(nome);
    if (pai) c->SetParent(pai);
    if (!titulo.empty()) c->SetCaption(titulo);
    if (esquerda) c->SetLeft(esquerda);
    return c;
}

void Aviso(const std::string& texto) { MessageDlg(texto, mtWarning, {mbOK}); }

using vs::dados::Txt;

// An empty result is how gerenciarNFe learns that the note is not the company's own document: the
// row must also appear in vw_nfe2 with visualizar = 1, unless the configured country is 5860. The
// protocol columns are guarded by CASE because joining a null number would still give " - ".
const char* kSqlNFe =
    "SELECT 1 SEL, n.id_nota_fiscal, n.codigo_empresa, n.situacao, n.forma_emissao, n.chave_acesso, n.serie, "
    "n.numero_documento, n.data_emissao, n.origem, n.sequencial_nota, n.usuario_criacao, n.usuario_cancelamento, "
    "CASE WHEN n.tipo_documento = '1' THEN 'Saída' ELSE 'Entrada' END tipo, v.id_entidade_dest, v.nome_dest, "
    "v.cnpj_emit, v.valor_total_nota valor_total, "
    "SUBSTR(kodru_nfe.descricao_situacao(n.situacao), 1, 100) situacao_nota, "
    "SUBSTR(kodru_nfe.descricao_forma_emissao(n.forma_emissao), 1, 100) modo, "
    "CASE WHEN n.numero_protocolo IS NOT NULL THEN n.numero_protocolo || ' - ' || "
    "  TO_CHAR(n.data_autorizacao, 'dd/mm/yyyy HH24:MI:SS') END protocolo, "
    "CASE WHEN n.numero_protocolo_cancelamento IS NOT NULL THEN n.numero_protocolo_cancelamento || ' - ' || "
    "  TO_CHAR(n.data_cancelamento, 'dd/mm/yyyy HH24:MI:SS') END protocolo_cancelamento "
    "FROM kodru_nfe.nota_fiscal n, kodru_nfe.vw_nfe2 v "
    "WHERE n.id_nota_fiscal = :id_nota_fiscal AND v.id_nota_fiscal = n.id_nota_fiscal "
    "AND (v.visualizar = 1 OR (SELECT MAX(codigo_pais_empresa) FROM kodru.config_kodru) = 5860)";

// The svc column supplies the contingency name that carregarModosNFe puts in the mode list: a
// company in SP gets SVC-AN, one in PR gets SVC-RS. Null settings get defaults here, such as 50
// notification days and environment 2. The company must exist in both tables or no row comes back.
const char* kSqlParametros =
    "SELECT p.edoc_host, p.edoc_porta, p.edoc_grupo, p.edoc_usuario, p.edoc_senha, p.edoc_delimitador, "
    "p.edoc_tempo_conexao, p.edoc_tempo_resposta, p.edoc_serie_scan, p.edoc_motivos_contingencia, "
    "kodru.so_numero(e.cgc) cnpj, p.impressoras_edoc, p.versao_cte_modal, "
    "CASE WHEN e.uf IN ('AC', 'AL', 'AP', 'DF', 'ES', 'MG', 'PB', 'RJ', 'RN', 'RO', 'RR', 'RS', 'SC', 'SE', 'SP', 'TO') "
    "  THEN 'SVC-AN' ELSE 'SVC-RS' END svc, NVL(p.qtd_dias_notificacao, 50) qtd_dias_notificacao, e.cidade, "
    "p.codigo_empresa, NVL(p.identificacao_ambiente_nfe, 2) identificacao_ambiente_nfe, p.id_csrt_resp_tecnico, "
    "NVL(p.envia_hash_resp_tecnico, 0) envia_hash_resp_tecnico, NVL(p.ativa_controle_epec, 0) ativa_controle_epec, "
    "NVL(p.controle_epec_intervalo, 0) controle_epec_intervalo, "
    "NVL((SELECT f.enviar_email_boleto FROM kodru_fin.parametros f WHERE f.codigo_empresa = p.codigo_empresa), 0) "
    "enviar_email_boleto "
    "FROM kodru_nfe.parametros p, kodru_fis.empresa e "
    "WHERE p.codigo_empresa = :codigo_empresa AND e.codigo_empresa = p.codigo_empresa";

// UTILIZA_NFE splits the form into its two ways of working: 1 shows the electronic panel, while
// another value or a missing row shows the printed-invoice panel.
const char* kSqlParametrosVendas =
    "SELECT NVL(v.utiliza_nfe, 0) utiliza_nfe, NVL(v.nao_enviar_transp_op_intermun, 0) nao_enviar_transp_op_intermun, "
    "e.tipo_pessoa FROM kodru_ven.parametros v, kodru_fis.empresa e "
    "WHERE v.codigo_empresa = :CODIGO_EMPRESA AND e.codigo_empresa(+) = v.codigo_empresa";

// The selection's row count and the numbers, comma-separated, of the rows whose situation the
// action does not accept; the selection is left on its first row.
struct TSelecaoRecusada {
    // Counts the refused rows too, so callers can tell an empty selection (0) from one whose rows
    // were not accepted.
    int linhas = 0;
    std::string numeros;
};
template <class Aceita>
TSelecaoRecusada ConfereSelecao(TQuery* sel, Aceita aceita, const char* situacao = "SITUACAO",
                                const char* numero = "NUMERO_DOCUMENTO") {
    // For notes 10 in state A, 11 in P and 12 in D, with A accepted, the result is 3 rows and
    // "11,12". Going back to the first row lets the caller loop over the same selection next.
    TSelecaoRecusada r;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        ++r.linhas;
        if (!aceita(Txt(sel, situacao))) r.numeros += (r.numeros.empty() ? "" : ",") + Txt(sel, numero);
    }
    sel->First();
    return r;
}

// The MDF-e selection for an e-mail or an export: only authorised or cancelled manifests; the
// refused numbers go into the box between Antes and Depois.
bool ConfereMDFesAutorizados(TQuery* sel, const std::string& antes, const std::string& depois) {
    const TSelecaoRecusada r = ConfereSelecao(
        sel, [](const std::string& s) { return s == "A" || s == "C"; }, "SITUACAO_MDFE", "NUMERO_MDFE");
    if (!r.numeros.empty()) {
        Aviso(antes + r.numeros + depois);
        return false;
    }
    if (r.linhas == 0) {
        Aviso("Atenção! Selecione uma MDFe para prosseguir! ");
        return false;
    }
    return true;
}

// The motive box is shown for a contingency mode; the box names the mode (the MDF-e one does not).
void MostraModoAlterado(TGroupBox* motivo, bool contingencia, const std::string& modo) {
    motivo->SetVisible(contingencia);
    if (contingencia)
        MessageDlg("Modo de Emissão alterado com sucesso para Contingência " + modo + "\rInforme o Motivo da Contingência.",
                   mtInformation, {mbOK});
    else
        MessageDlg("Modo de Emissão alterado com sucesso para " + modo, mtInformation, {mbOK});
}

// The typed justification, else the note's own, else the usual typing error.
std::string JustificativaCancelamento(const std::string& digitada, TDataSet* nota) {
    const std::string j = Trim(digitada);
    if (!j.empty()) return j;
    return nota->FieldByName("JUSTIFICATIVA_CANCELAMENTO")->IsNull() ? "Erro na Digitação da Nota Fiscal"
                                                                     : Txt(nota, "JUSTIFICATIVA_CANCELAMENTO");
}

}  // namespace

// A later registration replaces the earlier one. The dialog must be registered before a
// cancellation is asked for, otherwise the user gets a notice and nothing is cancelled.
void RegistraDialogoCancelamentoEdoc(TDialogoCancelamentoEdoc dialogo) { g_dialogoCancelamento = std::move(dialogo); }
const TDialogoCancelamentoEdoc& DialogoCancelamentoEdoc() { return g_dialogoCancelamento; }

// ---------------------------------------------------------------- creation

TF_eDoc::TF_eDoc(TComponent* AOwner) : TF_Single_Form5(AOwner) {
    // A hidden earlier instance keeps its name; the new one takes the next free one, as a form
    // read from its resource does.
    std::string nome = "F_eDoc";
    for (int i = 1; AOwner && AOwner->FindComponent(nome); ++i) nome = "F_eDoc_" + std::to_string(i);
    SetName(nome);
    SetCaption("Gerenciador e-Doc");
    PageControl1 = Cria<TPageControl>(this, this, "PageControl1");
    auto aba = [&](const char* nome, const char* titulo) {
        TTabSheet* t = Cria<TTabSheet>(this, PageControl1, nome, titulo);
        t->SetPageControl(PageControl1);
        return t;
    };
    TabSheetNFe = aba("TabSheetNFe", "NFe");
    TabSheetCTe = aba("TabSheetCTe", "CTe");
    TabSheetNFSe = aba("TabSheetNFSe", "NFSe");
    TabSheetRomaneio = aba("TabSheetRomaneio", "Romaneio");
    TabSheetOrdemCompra = aba("TabSheetOrdemCompra", "Ordem de Compra");
    TabSheetViagem = aba("TabSheetViagem", "Viagem");
    TabSheetMDFe = aba("TabSheetMDFe", "MDFe");
    TabSheetDFe = aba("TabSheetDFe", " DFe ");
    TabSheetDFe->SetTabVisible(false);

    Panel1 = Cria<TPanel>(this, this, "Panel1");
    Label15 = Cria<TLabel>(this, Panel1, "Label15", "Operações", 14);
    btnEnvia = Cria<TButton>(this, Panel1, "btnEnvia", "Envia", 11);
    btnResolve = Cria<TButton>(this, Panel1, "btnResolve", "Resolve", 92);
    btnCancela = Cria<TButton>(this, Panel1, "btnCancela", "Cancela", 169);
    btnEncerra = Cria<TButton>(this, Panel1, "btnEncerra", "Encerra", 246);
    btnEncerra->SetVisible(false);
    LblDanfeDacte = Cria<TLabel>(this, Panel1, "LblDanfeDacte", "DANFE", 273);
    btnImprime = Cria<TButton>(this, Panel1, "btnImprime", "Imprime", 274);
    btnPreview = Cria<TButton>(this, Panel1, "btnPreview", "Preview", 351);
    btnComprovante = Cria<TButton>(this, Panel1, "btnComprovante", "Comprovantes", 432);
    Label17 = Cria<TLabel>(this, Panel1, "Label17", "Extras", 541);
    btnReenvia = Cria<TButton>(this, Panel1, "btnReenvia", "Reenvia Email", 540);
    btnExporta = Cria<TButton>(this, Panel1, "btnExporta", "Exporta XML", 621);
    btnInutiliza = Cria<TButton>(this, Panel1, "btnInutiliza", "Inutiliza", 691);
    btnDocumentos = Cria<TButton>(this, Panel1, "btnDocumentos", "Documentos", 738);
    BtnCertificados = Cria<TButton>(this, Panel1, "BtnCertificados", "Certificados", 810);
    btnTermoCompromisso = Cria<TButton>(this, Panel1, "btnTermoCompromisso", "Termo Compromisso", 810);
    BtnMonitoramento = Cria<TButton>(this, Panel1, "BtnMonitoramento", "Monitoramento", 914);
    btnObservacoesRomaneio = Cria<TButton>(this, TabSheetRomaneio, "btnObservacoesRomaneio", "Observações");
    btnObservacoesCompraGado = Cria<TButton>(this, TabSheetOrdemCompra, "btnObservacoesCompraGado", "Observações");

    GroupBoxProgresso = Cria<TGroupBox>(this, Panel1, "GroupBoxProgresso", "Progresso");
    RichProgresso = Cria<TRichEdit>(this, GroupBoxProgresso, "RichProgresso");
    RichProgresso->SetReadOnly(true);
    GroupBoxEdoc = Cria<TGroupBox>(this, Panel1, "GroupBoxEdoc", "Gerenciador e-Doc");
    lblAmbiente = Cria<TLabel>(this, GroupBoxEdoc, "lblAmbiente");
    comboModo = Cria<TComboBox>(this, GroupBoxEdoc, "comboModo");
    // Positions matter: carregarModoManager and validarStatus select by index, with 0 normal, 1
    // FS-DA, 2 the authority's contingency and 3 EPEC. carregarModosNFe later rebuilds the list
    // with the company's SVC name in position 2, keeping the same order.
    for (const char* m : {"Normal", "FS-DA", "SCAN", "EPEC"}) comboModo->Items()->Add(m);
    comboModo->SetItemIndex(0);
    lblSefaz = Cria<TLabel>(this, GroupBoxEdoc, "lblSefaz");
    lblScan = Cria<TLabel>(this, GroupBoxEdoc, "lblScan");
    CheckUtilizaImpressaoEdoc = Cria<TCheckBox>(this, GroupBoxEdoc, "CheckUtilizaImpressaoEdoc", "Utilizar Gerenciador eDoc");
    ComboBoxImpressoras = Cria<TComboBox>(this, GroupBoxEdoc, "ComboBoxImpressoras");
    // Position 0 means the service's own default printer; gerarTX2NFe passes a printer name just
    // for positions above 0.
    ComboBoxImpressoras->Items()->Add("Impressora Padrão eDoc");
    ComboBoxImpressoras->SetItemIndex(0);
    btnAtualizaStatus = Cria<TButton>(this, GroupBoxEdoc, "btnAtualizaStatus", "Atualiza");
    btnAtualizaStatus->SetHint("Consulta e Atualiza Status Serviço");
    btnAtualizaStatus->SetShowHint(true);
    Cria<TLabel>(this, GroupBoxEdoc, "LabelAmbiente", "Ambiente");
    Cria<TLabel>(this, GroupBoxEdoc, "LabelModo", "Modo");
    Cria<TLabel>(this, GroupBoxEdoc, "LabelSefaz", "Situação SEFAZ");
    Cria<TLabel>(this, GroupBoxEdoc, "LabelScan", "Situação SCAN");
    Cria<TLabel>(this, GroupBoxEdoc, "LabelImpressao", "Impressão");
    GroupBoxMotivoContingencia = Cria<TGroupBox>(this, GroupBoxEdoc, "GroupBoxMotivoContingencia", "Motivo Contingência");
    GroupBoxMotivoContingencia->SetVisible(false);
    ComboBoxMotivoContingencia = Cria<TComboBox>(this, GroupBoxMotivoContingencia, "ComboBoxMotivoContingencia");
    pnlStatusComunicacaoManager = Cria<TPanel>(this, Panel1, "pnlStatusComunicacaoManager");
    pnlStatusComunicacaoManager->SetVisible(false);
    MemoMensagemFalhaComunicacao = Cria<TMemo>(this, pnlStatusComunicacaoManager, "MemoMensagemFalhaComunicacao");

    Panel4 = Cria<TPanel>(this, this, "Panel4");
    b_SelecionarTodos = Cria<TSpeedButton>(this, Panel4, "b_SelecionarTodos");
    b_SelecionarTodos->SetHint("Selecionar Todos");
    b_DesmarcarTodos = Cria<TSpeedButton>(this, Panel4, "b_DesmarcarTodos");
    b_DesmarcarTodos->SetHint("Desmarcar Todos");
    b_InverterSelecao = Cria<TSpeedButton>(this, Panel4, "b_InverterSelecao");
    b_InverterSelecao->SetHint("Inverter Seleção");
    Pnl_Impressao = Cria<TPanel>(this, this, "Pnl_Impressao");
    Pnl_Impressao->SetVisible(false);
    pnlVerificaCertificado = Cria<TPanel>(this, this, "pnlVerificaCertificado");
    lblInfoCertificado = Cria<TLabel>(this, pnlVerificaCertificado, "lblInfoCertificado");
    lblInfoDataCertificado = Cria<TLabel>(this, pnlVerificaCertificado, "lblInfoDataCertificado");
    Cria<TLabel>(this, Pnl_Impressao, "LabelDataCertificado", "Data Certificado");
    pnlAlerta = Cria<TPanel>(this, this, "pnlAlerta");
    pnlAlerta->SetVisible(false);
    lblTextoDocumentosPendentes = Cria<TLabel>(this, pnlAlerta, "lblTextoDocumentosPendentes");

    GroupCancelamento = Cria<TGroupBox>(this, TabSheetNFe, "GroupCancelamento", "Cancelamento");
    GroupCancelamento->SetVisible(false);

    TimerAtualizaStatus = new TTimer(this);
    TimerAtualizaStatus->SetName("TimerAtualizaStatus");
    TimerAtualizaStatus->SetInterval(180000);
    // Works as a single shot: after 180000 ms, three minutes, it gives back the refresh button and
    // stops itself. consultarStatusNFe turns the button off and starts the timer again, which
    // spaces out the status requests.
    TimerAtualizaStatus->OnTimer = [this](TObject*) {
        btnAtualizaStatus->SetEnabled(true);
        TimerAtualizaStatus->SetEnabled(false);
    };
    TimerAtualizaStatus->SetEnabled(true);

    // Creates a closed query owned by the form and bound to the main database. Parameters are set
    // and the query opened later, when a document is chosen.
    auto query = [&](const char* nome, const char* sql) {
        TQuery* q = new TQuery(this);
        q->SetName(nome);
        q->DatabaseName = "Data_Base";
        q->SQL.SetText(sql);
        return q;
    };
    Q_Parametros = query("Q_Parametros", kSqlParametros);
    Q_ParametrosVendas = query("Q_ParametrosVendas", kSqlParametrosVendas);
    Q_NFe = query("Q_NFe", kSqlNFe);
    Q_NFe->CachedUpdates = true;
    Q_NFeSelecionada = query("Q_NFeSelecionada", edoc_comum::SqlNFeSelecionada("", true).c_str());
    // the batch writes the database's numbering into the selected rows
    Q_NFeSelecionada->CachedUpdates = true;
    criarComponentesCTe();
    DS_NFe = new TDataSource(this);
    DS_NFe->SetName("DS_NFe");
    DS_NFe->SetDataSet(Q_NFe);
    auto texto = [&](const char* nome, const char* campo) {
        TDBText* t = Cria<TDBText>(this, TabSheetNFe, nome);
        t->SetDataSource(DS_NFe);
        t->SetDataField(campo);
        return t;
    };
    DBTextIdNotaFiscal = texto("DBTextIdNotaFiscal", "ID_NOTA_FISCAL");
    DBTextTipo = texto("DBTextTipo", "TIPO");
    DBTextNumeroDocumento = texto("DBTextNumeroDocumento", "NUMERO_DOCUMENTO");
    DBTextNomeDest = texto("DBTextNomeDest", "NOME_DEST");
    DBTextChaveAcesso = texto("DBTextChaveAcesso", "CHAVE_ACESSO");
    ppChaveAcesso = new TPopupMenu(this);
    ppChaveAcesso->SetName("ppChaveAcesso");
    CopiarChaveAcesso1 = new TMenuItem(this);
    CopiarChaveAcesso1->SetName("CopiarChaveAcesso1");
    CopiarChaveAcesso1->SetCaption("Copiar Chave Acesso");
    CopiarChaveAcesso1->OnClick = [this](TObject* s) { CopiarChaveAcesso1Click(s); };
    ppChaveAcesso->Items()->Add(CopiarChaveAcesso1);
    DBTextChaveAcesso->OnClick = [this](TObject* s) { DBText4Click(s); };
    DBTextSituacao = texto("DBTextSituacao", "SITUACAO_NOTA");
    DBTextModo = texto("DBTextModo", "MODO");
    DBTextProtocolo = texto("DBTextProtocolo", "PROTOCOLO");
    // the authorisation protocol's panel, which the printed-invoice cancellation hides
    PnlProtocolo = Cria<TPanel>(this, TabSheetNFe, "PnlProtocolo");
    DBTextProtocolo->SetParent(PnlProtocolo);
    DBTextProtocoloCancelamento = Cria<TDBText>(this, GroupCancelamento, "DBTextProtocoloCancelamento");
    DBTextProtocoloCancelamento->SetDataSource(DS_NFe);
    DBTextProtocoloCancelamento->SetDataField("PROTOCOLO_CANCELAMENTO");
    Q_NotasDestinadas = query("Q_NotasDestinadas", edoc_importado::kSqlNotasDestinadas);
    DS_NotasDestinadas = new TDataSource(this);
    DS_NotasDestinadas->SetName("DS_NotasDestinadas");
    DS_NotasDestinadas->SetDataSet(Q_NotasDestinadas);
    // The column name is part of each control's name, so the names stay distinct within the form,
    // where component names must not repeat.
    for (const char* campo : {"ID_NOTA_FISCAL", "ESPECIE", "NOTA_ENTRADA", "CHAVE_ACESSO_NFE", "CODIGO_CLIENTE_FORNECEDOR",
                              "NOME_CLIENTE_FORNECEDOR", "DATA_EMISSAO", "VALOR_TOTAL", "SITUACAO", "MODO", "PROTOCOLO",
                              "USUARIO"}) {
        TDBText* t = Cria<TDBText>(this, TabSheetDFe, (std::string("DBTextDFe_") + campo).c_str());
        t->SetDataSource(DS_NotasDestinadas);
        t->SetDataField(campo);
    }
    criarAbaNFSe();
    criarComponentesModos();

    criarListas();
    criarMDFe();
    btnEnvia->OnClick = [this](TObject* s) { btnEnviaClick(s); };
    btnResolve->OnClick = [this](TObject* s) { btnResolveClick(s); };
    btnCancela->OnClick = [this](TObject* s) { btnCancelaClick(s); };
    btnImprime->OnClick = [this](TObject* s) { btnImprimeClick(s); };
    btnInutiliza->OnClick = [this](TObject* s) { btnInutilizaClick(s); };
    btnReenvia->OnClick = [this](TObject* s) { btnReenviaClick(s); };
    btnAtualizaStatus->OnClick = [this](TObject* s) { btnAtualizaStatusClick(s); };
    btnExporta->OnClick = [this](TObject* s) { btnExportaClick(s); };
    criarComponentesImpressao();
    OnShow = [this](TObject* s) { FormShow(s); };
    // Closing hides the form and keeps the instance, so its fields and open datasets outlive the
    // modal session. Printer preferences are saved at this point and the log is emptied for the
    // next showing.
    OnClose = [this](TObject*, TCloseAction& acao) {
        gravarPreferenciasImpressao();
        RichProgresso->Lines()->Clear();
        acao = caHide;
    };
}

TF_eDoc::~TF_eDoc() {
    // Compares first because the factory may already have put a newer instance in F_eDoc; clearing
    // it blindly would lose that one.
    if (F_eDoc == this) F_eDoc = nullptr;
}

void RegistraEDoc() {
    // A new form is made on each request and owned by Application, so callers receive a pointer
    // they do not free.
    RegistraGerenciadorEdoc([]() -> IImplementsEdoc* {
        F_eDoc = new TF_eDoc(Application);
        return F_eDoc;
    });
}

// ---------------------------------------------------------------- log and helpers

bool TF_eDoc::paisModo5860() {
    // A missing or empty setting counts as not being this mode, and the null test keeps AsInteger
    // from running on an empty value. The setting is asked for on each call rather than kept in a
    // field.
    Variant v = ValorConfiguracao("CODIGO_PAIS_EMPRESA");
    return !v.IsNullOrEmpty() && v.AsInteger() == 5860;
}

void TF_eDoc::exibirLog(const std::string& texto, TColor cor) {
    // The && order spares the configuration lookup for the blank lines used as separators in the
    // log.
    edoc_comum::ExibeLog(RichProgresso, texto, cor, !texto.empty() && paisModo5860());
}

void TF_eDoc::Registra_Log_Retorno(const std::string& form, const std::string& action, const std::string& obs) {
    try {
        // The user and time are the database's, not the workstation's. A failure is thrown, so a
        // caller for which logging is optional has to catch it.
        QueryPtr q = Consulta("INSERT INTO kodru.log_kodru (usuario, data, form, action, observacao) "
                              "VALUES (USER, SYSDATE, :form, :action, :obs)");
        q->ParamByName("form")->SetAsString(form);
        q->ParamByName("action")->SetAsString(action);
        q->ParamByName("obs")->SetAsString(obs);
        q->ExecSQL();
    } catch (const std::exception& e) {
        throw Exception("Problemas ao registrar o log do e-Doc!\r" + std::string(e.what()));
    }
}

void TF_eDoc::limparLog() { RichProgresso->Lines()->Clear(); }

void TF_eDoc::habilitarBotoes(bool habilitar, bool extras) {
    // The first group follows habilitar alone. The second also stays on when extras is true:
    // (false, true) blocks sending and cancelling but leaves documents and remarks usable, while
    // (false, false) blocks both groups.
    for (TButton* b : {btnEnvia, btnResolve, btnCancela, btnImprime, btnPreview, btnReenvia, btnExporta, btnInutiliza,
                       btnEncerra, btnAtualizaStatus})
        b->SetEnabled(habilitar);
    for (TButton* b : {btnObservacoesRomaneio, btnDocumentos, btnTermoCompromisso, btnObservacoesCompraGado, btnComprovante})
        b->SetEnabled(habilitar || extras);
}

int TF_eDoc::empresaAtual() {
    // Without a current document the company is 0, and that 0 goes on as the query parameter in
    // setarParametrosEDoc.
    TQuery* d = datasetDocumentoAtual();
    return d ? d->FieldByName("CODIGO_EMPRESA")->AsInteger() : 0;
}

std::string TF_eDoc::ambienteLetra() {
    // Takes the first letter of what validarStatus last wrote in the label, so "Homologacao" gives
    // "H". Until a status has been read the label is blank and the result is empty.
    std::string a = Trim(lblAmbiente->Caption());
    return a.empty() ? std::string() : AnsiUpperCase(a.substr(0, 1));
}

void TF_eDoc::executarBloco(const std::string& sql, const std::vector<std::pair<std::string, Variant>>& params,
                            const std::string& lead) {
    edoc_comum::ExecutaBloco(sql, params, lead);
}

TContextoRetorno TF_eDoc::ContextoRetorno() {
    // The delimiter is copied, so the context must be built after manager_ is configured. The
    // description callback captures nothing and runs its own query on each call.
    TContextoRetorno c;
    c.delimitador = manager_.delimitador;
    c.descricaoSituacao = [](const std::string& s) {
        QueryPtr q = Consulta("SELECT substr(kodru_nfe.descricao_situacao(:situacao),1,100) descricao_situacao FROM dual");
        q->ParamByName("situacao")->SetAsString(s);
        q->Open();
        return q->Fields.Fields(0)->AsString();
    };
    return c;
}

// ---------------------------------------------------------------- configuration and modes

void TF_eDoc::setarParametrosEDoc(const Variant& CNPJ) {
    // The query is closed first so that it reopens for the current document's company. An error is
    // shown in a box and not thrown, so callers have to test manager_.Configurado() or the dataset
    // before relying on the settings.
    try {
        Q_Parametros->Close();
        Q_Parametros->ParamByName("codigo_empresa")->SetAsInteger(empresaAtual());
        Q_Parametros->Open();
        manager_.Configura(*Q_Parametros, CNPJ);
    } catch (const std::exception& e) {
        Application->MessageBox("Ocorreu um erro ao configurar os Parâmetros do eDoc. Segue abaixo o erro retornado.\r" +
                                    std::string(e.what()),
                                Caption(), MB_OK | MB_ICONERROR);
    }
}

void TF_eDoc::carregarModosNFe() {
    // Rebuilding the list would lose the selection, so the position is saved and restored; this
    // works because the four positions keep their meaning. An index of -1 or above 3 falls back to
    // 0. With the parameters closed, SVC-AN fills position 2.
    const std::string svc = Q_Parametros->Active() ? Txt(Q_Parametros, "SVC") : std::string();
    const int i = comboModo->ItemIndex();
    comboModo->Items()->Clear();
    for (const std::string& m : {std::string("Normal"), std::string("FS-DA"), svc.empty() ? std::string("SVC-AN") : svc,
                                 std::string("EPEC")})
        comboModo->Items()->Add(m);
    comboModo->SetItemIndex(i >= 0 && i < 4 ? i : 0);
    desabilitarItemModo(comboModo, 1, true);
}

void TF_eDoc::carregarMotivosContingencia(const std::string& motivos) {
    // "Sem internet; Falha SEFAZ;;" gives two entries, since blank pieces are dropped. The
    // selection is left at -1, so motivoContingenciaAtual returns empty until the user picks a
    // reason.
    ComboBoxMotivoContingencia->Items()->Clear();
    for (const std::string& m : DivideTexto(motivos, ";"))
        if (!Trim(m).empty()) ComboBoxMotivoContingencia->Items()->Add(Trim(m));
    ComboBoxMotivoContingencia->SetItemIndex(-1);
}

TFormaEmissao TF_eDoc::formaEmissaoAtual() {
    // Decides by the item's text, not its position, because position 2 can be SVC-AN or SVC-RS and
    // they carry different codes, 6 and 7. Texts outside this chain, such as Normal, keep the
    // initial values of TFormaEmissao.
    TFormaEmissao f;
    const std::string t = comboModo->ItemIndex() >= 0 ? comboModo->Items()->Strings(comboModo->ItemIndex()) : "Normal";
    if (t == "FS-DA") f = {5, "FS-DA", ""};
    else if (t == "SVC-AN") f = {6, "SVC-AN", ""};
    else if (t == "SVC-RS") f = {7, "SVC-RS", ""};
    else if (t == "EPEC") f = {4, "EPEC", ""};
    f.MotivoContingencia = motivoContingenciaAtual();
    return f;
}

std::string TF_eDoc::motivoContingenciaAtual() {
    // Text shown in the combo without a selected item does not count as a reason.
    return ComboBoxMotivoContingencia->ItemIndex() < 0 ? std::string() : ComboBoxMotivoContingencia->Text();
}

void TF_eDoc::carregarModoManager() {
    // Reads the service's configured mode back onto the screen. A failure is not thrown: it sets
    // FSemControle, which makes the send, resolve and cancel buttons refuse to work, and explains
    // the problem in the panel, so the form can still open to show the document.
    try {
        if (contextoCTeAtivo()) {
            retornaModoCTe();
            pnlStatusComunicacaoManager->SetVisible(false);
            return;
        }
        TStringList linhas;
        linhas.SetText(manager_.Get(abaMDFeAtiva() ? "/ManagerAPIWeb/mdfe/modo?getconfig" : "/ManagerAPIWeb/nfe/modo?getconfig"));
        const std::string modo = AnsiUpperCase(Trim(linhas.Values("ModoOperacao")));
        // An unknown mode name matches no branch and leaves the combo where it was. The service
        // writes the names without hyphens, and both SVC names share position 2.
        if (modo == "NORMAL") comboModo->SetItemIndex(0);
        else if (modo == "FSDA" || modo == "FS") comboModo->SetItemIndex(1);
        else if (modo == "SVCAN" || modo == "SVCRS") comboModo->SetItemIndex(2);
        else if (modo == "EPEC") comboModo->SetItemIndex(3);
        GroupBoxMotivoContingencia->SetVisible(comboModo->ItemIndex() != 0);
        pnlStatusComunicacaoManager->SetVisible(false);
    } catch (const std::exception& e) {
        FSemControle = true;
        MemoMensagemFalhaComunicacao->Lines()->SetText(
            "Atenção! Falha de comunicação com o Manager eDoc! Verifique se ele está ativo. [" + std::string(e.what()) + "]");
        pnlStatusComunicacaoManager->SetVisible(true);
    }
}

std::string TF_eDoc::consultarNumeroAutomatico(const std::string& tipo) {
    TStringList linhas;
    // "NFE" becomes the path /ManagerAPIWeb/nfe/modo. A result of "1" means the service numbers
    // the documents itself, in which case enviarLoteNFe refuses to send.
    linhas.SetText(manager_.Get("/ManagerAPIWeb/" + AnsiLowerCase(tipo) + "/modo?GetConfig=1"));
    return Trim(linhas.Values("NumeroAutomatico"));
}

void TF_eDoc::setarFormaEmissaoNFe(int id_nota, int forma_emissao) {
    try {
        QueryPtr q = Consulta(
            "BEGIN kodru_nfe.pkg_nota_fiscal.setarformaemissao(p_id_nota => :p_id_nota, p_forma_emissao => :p_forma_emissao, "
            "p_justificativa => :p_justificativa); COMMIT; END;");
        q->ParamByName("p_id_nota")->SetAsInteger(id_nota);
        q->ParamByName("p_forma_emissao")->SetAsInteger(forma_emissao);
        // Going back to form 1 clears the justification; a contingency form stores the reason
        // selected on the screen. The block commits, so the change stays even if the send that
        // follows fails.
        q->ParamByName("p_justificativa")->SetAsString(forma_emissao == 1 ? std::string() : motivoContingenciaAtual());
        q->ExecSQL();
    } catch (const std::exception& e) {
        throw Exception("Problemas ao setar a forma de Emissão para Contingência! " + std::string(e.what()));
    }
}

// ---------------------------------------------------------------- entry contract

void TF_eDoc::parametroControleDataFaturamento(int p, const std::string& d, int e) {
    // These values are kept for the send, resolve and cancel buttons, which pass them to
    // ControlaDataFaturamento before anything else, so this must be called before the form is
    // shown.
    vParametroDataFaturamento = p;
    vDataFaturamento = d;
    vCodigoEmpresa = e;
}

void TF_eDoc::mostrarDocumentoImportado() {
    edoc_importado::MostraSomenteDFe(*this);
    // Relies on Q_ParametrosVendas having been opened for this company, which gerenciarNFe does
    // before coming here. Without electronic invoicing the service is left unconfigured.
    if (!Q_ParametrosVendas->IsEmpty() && Q_ParametrosVendas->FieldByName("UTILIZA_NFE")->AsInteger() == 1) {
        setarParametrosEDoc(Variant());
        Pnl_Impressao->SetVisible(false);
        SetHeight(531);
    }
    ShowModal();
}

TNFe TF_eDoc::gerenciarNFe(int id_nota_fiscal) {
    TNFe r;
    // Hides the tabs first and then shows the NF-e one, because the form serves several kinds of
    // document and an earlier call may have left others visible.
    for (int i = 0; i < PageControl1->PageCount(); ++i) PageControl1->Pages(i)->SetTabVisible(false);
    TabSheetNFe->SetTabVisible(true);
    PageControl1->SetActivePage(TabSheetNFe);
    Panel4->SetVisible(false);
    btnComprovante->SetVisible(true);
    Q_NFe->Close();
    Q_NFe->ParamByName("id_nota_fiscal")->SetAsInteger(id_nota_fiscal);
    Q_NFe->Open();
    Q_NotasDestinadas->Close();
    // The supplier's-note query opens just for the inbound-note identifier; otherwise it stays
    // closed, so a note from an earlier call cannot be taken for the current one.
    if (vIdentificador == edoc_importado::kIdentificadorNotaEntrada) {
        Q_NotasDestinadas->ParamByName("id_nota_fiscal")->SetAsInteger(id_nota_fiscal);
        Q_NotasDestinadas->Open();
    }
    // With no row in either query the function returns a default TNFe without showing the form, so
    // the caller gets no state to act on.
    if (Q_NFe->IsEmpty() && (!Q_NotasDestinadas->Active() || Q_NotasDestinadas->IsEmpty())) {
        MessageDlg("Nenhum documento eletrônico (Próprio) a ser gerenciado", mtWarning, {mbOK});
        return r;
    }
    Q_ParametrosVendas->Close();
    Q_ParametrosVendas->ParamByName("CODIGO_EMPRESA")->SetAsInteger(empresaAtual());
    Q_ParametrosVendas->Open();
    // Tested before the own-note check further down because an imported document may have no row
    // in Q_NFe, which would end the call with a warning.
    if (documentoImportado()) {
        mostrarDocumentoImportado();
        return r;
    }
    if (Q_NFe->IsEmpty()) {
        MessageDlg("Nenhum documento eletrônico (Próprio) a ser gerenciado", mtWarning, {mbOK});
        return r;
    }
    GroupCancelamento->SetVisible(Txt(Q_NFe, "SITUACAO") == "C");
    const bool eletronica = !Q_ParametrosVendas->IsEmpty() && Q_ParametrosVendas->FieldByName("UTILIZA_NFE")->AsInteger() == 1;
    Panel1->SetVisible(eletronica);
    pnlVerificaCertificado->SetVisible(eletronica);
    Pnl_Impressao->SetVisible(!eletronica);
    if (eletronica) {
        // The parameters come first: the certificate check and the contingency reasons both read
        // what this call loads. The certificate is asked for just when the configuration
        // succeeded.
        setarParametrosEDoc(Variant());
        if (manager_.Configurado()) VerificaVencimentoCertificado("nfe");
        if (Q_Parametros->Active() && !Q_Parametros->IsEmpty())
            carregarMotivosContingencia(Txt(Q_Parametros, "EDOC_MOTIVOS_CONTINGENCIA"));
        SetHeight(605);
    } else {
        // The electronic panel is hidden in this case, so its height is taken off the form.
        SetHeight(607 - Panel1->Height());
    }
    // Reset before and after the modal session because the flag lives in the form: it tells the
    // cancellation check that the settlement's order has payment guides, and must not carry over
    // to another note. Just origin FE with an order number above 0 can set it.
    V_ExistGuiaRecolhimento = false;
    // an inbound invoice of a cattle settlement: its order's payment guides lock the cancellation
    if (Txt(Q_NFe, "ORIGEM") == "FE") {
        const int ordem = TIntegracoesEdoc::ordemCompraAcerto(Q_NFe->FieldByName("SEQUENCIAL_NOTA")->AsInteger());
        if (ordem > 0) V_ExistGuiaRecolhimento = TIntegracoesEdoc::existeGuiaRecolhimento(ordem, empresaAtual());
    }
    const edoc_romaneio::TListaCargasDaTela final_{vIdentificador == edoc_importado::kIdentificadorNotaEntrada};
    if (final_.limpa) mostrarCargasDaNota(id_nota_fiscal);
    ShowModal();
    // Read after the form closes, so the caller receives the state as the dataset then holds it,
    // not the one at opening.
    if (Q_NFe->Active() && !Q_NFe->IsEmpty()) {
        r.id_nota = Q_NFe->FieldByName("ID_NOTA_FISCAL")->AsInteger();
        r.situacao = Txt(Q_NFe, "SITUACAO");
        r.descricao_situacao = Txt(Q_NFe, "SITUACAO_NOTA");
    }
    V_ExistGuiaRecolhimento = false;
    return r;
}

void TF_eDoc::FormShow(TObject* Sender) {
    // The mode is requested just when the manager has been configured, so a company without
    // electronic documents opens the form with no service call.
    TF_Single_Form5::FormShow(Sender);
    pnlAlerta->SetVisible(false);
    pnlAlerta->SetEnabled(false);
    if (manager_.Configurado()) carregarModoManager();
    carregarPreferenciasImpressao();
    prepararModosExibicao();
}



// ---------------------------------------------------------------- buttons

void TF_eDoc::guardaSemControle(const std::string& operacao) {
    // Abort raises a silent exception that leaves the button handler at once. It has to run before
    // the buttons are disabled, since the guard that enables them again does not exist yet at that
    // point.
    if (!FSemControle) return;
    Aviso("Atenção! \"" + operacao + "\"! Processo sem Controle.");
    Abort();
}

void TF_eDoc::btnEnviaClick(TObject*) {
    // Runs before the service check, so the billing date rule is applied even when the service
    // cannot be reached.
    edoc_romaneio::ControlaDataFaturamento(Q_Romaneio, vParametroDataFaturamento, vDataFaturamento, vCodigoEmpresa);
    guardaSemControle("Não poder ser efetuado o Envio do Documento Fiscal");
    habilitarBotoes(false, false);
    // The destructor enables the buttons again on each way out, including Abort and other
    // exceptions thrown while sending; a plain call at the end would be skipped by those.
    struct Religa {
        TF_eDoc* f;
        ~Religa() { f->habilitarBotoes(true, false); }
    } religa{this};
    enviarDocumentos();
}

void TF_eDoc::btnResolveClick(TObject*) {
    edoc_romaneio::ControlaDataFaturamento(Q_Romaneio, vParametroDataFaturamento, vDataFaturamento, vCodigoEmpresa);
    guardaSemControle("Não poder ser efetuado o Evento de Resolver");
    habilitarBotoes(false, false);
    struct Religa {
        TF_eDoc* f;
        ~Religa() { f->habilitarBotoes(true, false); }
    } religa{this};
    resolverDocumentos();
}

void TF_eDoc::btnCancelaClick(TObject*) {
    edoc_romaneio::ControlaDataFaturamento(Q_Romaneio, vParametroDataFaturamento, vDataFaturamento, vCodigoEmpresa);
    guardaSemControle("Não poder ser efetuado o Cancelamento do Documento Fiscal");
    // The buttons are not disabled here: for NF-e that happens inside executarCancelamento, after
    // the user has confirmed.
    if (contextoCTeAtivo()) cancelarCTeFacade();
    else cancelarFacade();
}

void TF_eDoc::btnImprimeClick(TObject*) { imprimeFacade(); }

void TF_eDoc::btnInutilizaClick(TObject*) {
    limparLog();
    inutilizarFacade();
}

// ---------------------------------------------------------------- the NF-e cycle

bool TF_eDoc::validarSelecaoNFe(TQuery* sel, const std::string& operacao) {
    return edoc_comum::ValidaSelecaoNFe(sel, operacao, formaEmissaoAtual().codigo, motivoContingenciaAtual());
}

void TF_eDoc::enviarNFeFacade(TQuery* sel) {
    // The result is local because enviarLoteNFe has already written each note's state and logged
    // it; nothing is left for this caller to handle.
    edoc_comum::EnviaNFe(*this, sel, [&] {
        TRetornoManager r;
        enviarLoteNFe(sel, r);
    });
}

bool TF_eDoc::gerarTX2NFe(TNFe& nota) {
    // Gathers what the generator needs from the screen, so the generator itself does not know the
    // form. The callbacks capture this form and are used within the one call.
    TContextoTX2NFe c;
    c.ambiente = ambienteLetra();
    // Both conditions are needed: the check box on and a position other than 0, which stands for
    // the service's default printer. Otherwise the name stays empty.
    c.impressoraEdoc = CheckUtilizaImpressaoEdoc->Checked() && ComboBoxImpressoras->ItemIndex() > 0
                           ? ComboBoxImpressoras->Text()
                           : std::string();
    c.log = [this](const std::string& t, TColor cor) { exibirLog(t, cor); };
    c.voltarDigitacao = [this](int id) { setarSituacaoNFeDigitacao(id); };
    // Cuts the environment out of the status text: "AMBIENTE=Producao|MODOATUAL=NORMAL" gives
    // "Producao", 9 being the length of "AMBIENTE=". Without MODOATUAL the rest of the text is
    // returned; without AMBIENTE= the result is empty.
    c.ambienteManager = [this]() {
        std::string s = manager_.Get("/ManagerAPIWeb/nfce/status");
        size_t p = s.find("AMBIENTE=");
        if (p == std::string::npos) return std::string();
        s = s.substr(p + 9);
        size_t q = s.find("MODOATUAL");
        return Trim(SubstituiTexto(SubstituiTexto(s.substr(0, q), "|", " "), ";", " "));
    };
    return TGeradorTX2NFe(c).gerarTX2NFe(nota);
}

void TF_eDoc::enviarLoteNFe(TQuery* sel, TRetornoManager& retorno) {
    // Checked before a note changes state, since notes numbered by both sides would no longer
    // agree.
    if (consultarNumeroAutomatico("NFE") == "1")
        throw Exception("Atenção! Operação não permitida!\r    O ducumento NF-e está com numeração\r      automática ativa no ManagerEdoc.");
    if (TabSheetOrdemCompra->TabVisible() && edoc_comum::EntradaEDevolucaoJuntas(sel)) return;
    exibirLog("Montando lote de envio NFe...", clBlack);
    // The batch number is written into the document and is also the filter of the consultation
    // after the post, so both must use this same value.
    const double lote = proximoLoteTX2();
    const TFormaEmissao forma = formaEmissaoAtual();
    std::vector<std::unique_ptr<TNFe>> notas;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        const int id = sel->FieldByName("ID_NOTA_FISCAL")->AsInteger();
        // Notes in form 1 or with no form take the mode chosen on the screen. A note already put
        // in another form keeps its own, so resending does not rewrite its contingency.
        if (sel->FieldByName("FORMA_EMISSAO")->AsInteger() == 1 || sel->FieldByName("FORMA_EMISSAO")->IsNull())
            setarFormaEmissaoNFe(id, forma.codigo);
        setarSituacaoNFeProcessamento(id);
        TGeradorTX2NFe::validarRegraTransportadora(id);
        // Numbering is brought into the selected rows before the text is generated, and the log
        // line below reads the number from there.
        edoc_comum::AtualizaNumeracaoNFe(datasetDocumentoAtual(), sel);
        auto nota = std::make_unique<TNFe>();
        nota->id_nota = id;
        nota->descricaoFormaEmissao = forma.descricao;
        // Abort here ends the whole batch before the post, so the service receives all the notes
        // or none. Notes already passed keep the processing state written above.
        if (!gerarTX2NFe(*nota)) Abort();
        exibirLog("NFe " + Txt(sel, "NUMERO_DOCUMENTO") + " adicionado ao lote.", clBlack);
        notas.push_back(std::move(nota));
    }
    std::vector<const TStringList*> textos;
    // These are pointers into the notes, so notas must stay alive until loteTX2 has built the
    // text. Each note sits behind its own unique_ptr, so growing the vector does not move it.
    for (auto& n : notas) textos.push_back(&n->NFe);
    exibirLog("Enviando Lote...aguardando retorno da SEFAZ", clBlack);
    // The reply to the post is checked just for an exception; the results for the notes come from
    // the consultation that follows.
    const std::string resposta =
        manager_.Post("/ManagerAPIWeb/nfe/envia", {{"arquivo", textoTX2(loteTX2(lote, textos))}});
    manager_.validaException(resposta);
    exibirLog("Processando retorno...", clBlack);
    const std::string consulta = manager_.Get(
        "/ManagerAPIWeb/nfe/consulta?Campos=nprotenvio,chave,cstat,xmotivo,situacao,envemail,email,dtCancelamento,"
        "dtAutorizacao,nnf,serie,nprotcanc,xmldestinatario&Visao=TspdNFe&Filtro=lote=" + FormatFloat("0", lote));
    TStringList linhas;
    linhas.SetText(consulta);
    const std::string& d = manager_.delimitador;
    for (int i = 0; i < linhas.Count(); ++i) {
        const std::string& linha = linhas[i];
        // The key is the line's second field, by the company's delimiter.
        size_t a = d.empty() ? std::string::npos : linha.find(d);
        if (a == std::string::npos) continue;
        size_t b = linha.find(d, a + d.size());
        // For "135;KEY;100" with ";" the first separator is at 3 and the second at 7, so three
        // characters from position 4 give KEY. If the second separator is missing, the rest of the
        // line is taken.
        const std::string chave = linha.substr(a + d.size(), b == std::string::npos ? std::string::npos : b - a - d.size());
        for (auto& n : notas) {
            // Lines are paired with notes by access key, so their order in the reply does not
            // matter and a line with another key is ignored. This function does not set
            // chave_acesso, so the generation step has to fill it.
            if (n->chave_acesso != chave) continue;
            tratarRetornoContingencia(n->id_nota, retorno, forma.descricao, linha, ContextoRetorno());
            // Passing true lets a note that comes back as EPEC and still processing be discarded
            // and sent once more.
            atualizarSituacaoNFe(retorno, true);
            TLinhaLog l = exibirResultadoDocumento(retorno, "NFe");
            exibirLog(l.texto, l.cor);
        }
    }
}

// Sends one note again under a batch number of its own, without touching its emission form. Called
// from atualizarSituacaoNFe for an EPEC note.
void TF_eDoc::reenviarNFe(const std::string& id_nota, const std::string& chave, TRetornoManager& retorno) {
    exibirLog("Envio NFe...", clBlack);
    const double lote = proximoLoteTX2();
    const int id = StrToInt(id_nota);
    setarSituacaoNFeProcessamento(id);
    TNFe nota;
    nota.id_nota = id;
    if (!gerarTX2NFe(nota)) Abort();
    exibirLog("Enviando NFe...aguardando retorno da SEFAZ", clBlack);
    const std::string resposta = manager_.Post("/ManagerAPIWeb/nfe/envia", {{"arquivo", textoTX2(envioUnicoTX2(lote, nota.NFe))}});
    manager_.validaException(resposta);
    exibirLog("Processando retorno...", clBlack);
    TStringList linhas;
    linhas.SetText(manager_.Get(
        "/ManagerAPIWeb/nfe/consulta?Campos=nprotenvio,chave,cstat,xmotivo,situacao,envemail,email,dtCancelamento,"
        "dtAutorizacao,nnf,serie,nprotcanc,xmldestinatario&Visao=TspdNFe&Filtro=lote=" + FormatFloat("0", lote)));
    tratarRetornoContingencia(id, retorno, formaEmissaoAtual().descricao, linhas.Count() ? linhas[0] : std::string(),
                              ContextoRetorno());
    (void)chave;
    // The false matters: atualizarSituacaoNFe called this method, and true here could make the two
    // call each other without end while the service keeps answering EPEC and processing.
    atualizarSituacaoNFe(retorno, false);
    TLinhaLog l = exibirResultadoDocumento(retorno, "NFe");
    exibirLog(l.texto, l.cor);
}

void TF_eDoc::atualizarSituacaoNFe(TRetornoManager& r, bool reenviar) {
    // Maps the service's state letter to database writes; a letter outside the chain changes
    // nothing. The id must have been put in r by the reply reader, as the chained calls use it as
    // the note's key.
    const int id = static_cast<int>(r.id_documento);
    if (r.situacao == "A") {
        // The state is stored before the XML, so a failure to fetch the XML leaves the note
        // authorised.
        setarSituacaoNFeAutorizada(r);
        gravarXMLNFe(r);
    } else if (r.situacao == "G") {
        setarSituacaoNFeDenegada(id);
    } else if (r.situacao == "C") {
        setarSituacaoNFeCancelada(r.chaveAcesso, r.protocoloCancelamento, r.dataCancelamento, id);
    } else if (r.situacao == "P") {
        setarSituacaoNFeProcessamento(id);
        TGeradorTX2NFe::validarRegraTransportadora(id);
        if (r.EPEC && reenviar) {
            // The service must drop its copy before the same note is sent again. r is passed on
            // and receives the second attempt's result, which is what the caller then logs.
            descartarNFe(r.chaveAcesso);
            reenviarNFe(std::to_string(id), r.chaveAcesso, r);
        }
    } else if (r.situacao == "D") {
        // Takes the note back to the start: removed from the service, open for typing, and in form
        // 1, so the next send takes the mode then on the screen. A failed discard throws before
        // the database is changed.
        descartarNFe(r.chaveAcesso);
        setarSituacaoNFeDigitacao(id);
        setarFormaEmissaoNFe(id, 1);
    }
}

void TF_eDoc::setarSituacaoNFeProcessamento(int id) { edoc_comum::SetarSituacaoNFeProcessamento(id); }

void TF_eDoc::setarSituacaoNFeAutorizada(const TRetornoManager& r) { edoc_comum::SetarSituacaoNFeAutorizada(r); }

void TF_eDoc::setarSituacaoNFeDigitacao(int id) { edoc_comum::SetarSituacaoNFeDigitacao(id); }

void TF_eDoc::setarSituacaoNFeDenegada(int id) { edoc_comum::SetarSituacaoNFeDenegada(id); }

void TF_eDoc::descartarNFe(const std::string& chave) {
    try {
        // The reply is checked inside the try, so a refusal by the service and a connection error
        // reach the caller with the same leading text.
        manager_.validaException(manager_.Post("/ManagerAPIWeb/nfe/descarta", {{"chaveNota", chave}}));
    } catch (const std::exception& e) {
        throw Exception("Problemas ao descartar NFe do Manager e-Doc!" + std::string(e.what()));
    }
}

void TF_eDoc::gravarXMLNFe(const TRetornoManager& r) {
    std::string xml = r.xmlDestinatario;
    try {
        // The consultation may already have brought the recipient's XML; the service is asked
        // again just when that field is empty.
        if (xml.empty()) xml = manager_.Get("/ManagerAPIWeb/nfe/xml?ChaveNota=" + TClienteManagerEdoc::Codifica(r.chaveAcesso));
    } catch (const std::exception& e) {
        throw Exception(" Falha ao obter o XML da NFe!\r" + std::string(e.what()));
    }
    // Only the service's exception reply is refused; an authorised XML whose free text happens to
    // hold the word is kept as received.
    const std::string inicio = Trim(xml);
    if (manager_.validaExceptionSemRetornarExcecao(xml) && (inicio.empty() || inicio[0] != '<')) xml = "  ";
    try {
        QueryPtr q = Consulta("UPDATE kodru_nfe.nota_fiscal SET arquivo_nfe = :xml WHERE id_nota_fiscal = :id_nota");
        q->ParamByName("xml")->SetAsMemo(xml);
        q->ParamByName("id_nota")->SetAsFloat(r.id_documento);
        q->ExecSQL();
    } catch (const std::exception& e) {
        throw Exception("Problemas ao setar o XML na NFe!\r" + std::string(e.what()));
    }
}

void TF_eDoc::consultarNFePorChave(const std::string& chave, TRetornoManager& r, double id) {
    const std::string resposta = manager_.Get(
        "/ManagerAPIWeb/nfe/consulta?limite=1&Campos=nprotenvio,chave,cstat,motivo,situacao,envemail,email,dtCancelamento,"
        "dtAutorizacao,numero,serie,nprotcanc&Filtro=chave=" + TClienteManagerEdoc::Codifica(chave));
    TStringList linhas;
    linhas.SetText(resposta);
    // An empty reply is passed on as an empty line, leaving the reader to settle what that means
    // for r.
    lerRetornoManager(linhas.Count() ? linhas[0] : std::string(), r, id, ContextoRetorno());
}

void TF_eDoc::consultarResolverNFe(int id, const std::string& chave, TRetornoManager& r) {
    exibirLog("Consultando NFe ...", clBlack);
    // Consults before resolving, because the service may already hold a final state; the resolve
    // request is made just for the pending states listed below or an empty one.
    consultarNFePorChave(chave, r, id);
    const std::string s = AnsiUpperCase(r.situacao);
    if (s == "P" || s.empty() || s == "REGISTRADA" || s == "ENVIADA" || s == "RECEBIDA") {
        exibirLog("Setando parâmetros ...", clBlack);
        exibirLog("Resolvendo NFe...", clBlack);
        try {
            const std::string resposta = manager_.Post("/ManagerAPIWeb/nfe/resolve", {{"chaveNota", chave}});
            manager_.validaException(resposta);
            // The callback consults by key again, so the result can be taken from the service's
            // record and not merely from the text of the resolve reply.
            tratarRetornoContingencia(id, r, "", resposta, ContextoRetorno(),
                                      [&](TRetornoManager& lido) { consultarNFePorChave(chave, lido, id); });
        } catch (const std::exception& e) {
            const std::string m = e.what();
            // Whatever the error, the note goes back to typing and the message is thrown on. If
            // the service does not know the note there is nothing to discard, and with an expired
            // certificate the service's copy and the emission form are left alone; in other cases
            // both are reset.
            if (m.find("EspdManNFeHandleNotFoundException") == std::string::npos &&
                AnsiUpperCase(m).find("CERTIFICADO VENCIDO") == std::string::npos) {
                descartarNFe(chave);
                setarFormaEmissaoNFe(id, 1);
            }
            setarSituacaoNFeDigitacao(id);
            throw Exception(m);
        }
    }
    exibirLog("Processando retorno...", clBlack);
    atualizarSituacaoNFe(r, true);
    TLinhaLog l = exibirResultadoDocumento(r, "NFe");
    exibirLog(l.texto, l.cor);
}

void TF_eDoc::resolverNFeFacade(TQuery* notas) {
    limparLog();
    if (!edoc_comum::ResolveNoModoNormal(formaEmissaoAtual().codigo)) return;
    if (!validarSelecaoNFe(notas, "R")) return;
    try {
        for (notas->First(); !notas->Eof(); notas->Next()) {
            const int id = notas->FieldByName("ID_NOTA_FISCAL")->AsInteger();
            const std::string chave = Txt(notas, "CHAVE_ACESSO");
            // The inner try confines a failure to its note: it is logged in red and the next one
            // is still resolved.
            try {
                if (!chave.empty()) {
                    TRetornoManager r;
                    consultarResolverNFe(id, chave, r);
                } else {
                    // A note without an access key cannot be looked up at the service, so it just
                    // goes back to typing in the database.
                    exibirLog("Resolvendo NFe...", clBlack);
                    setarSituacaoNFeDigitacao(id);
                    exibirLog("NFe Resolvida!!", clBlack);
                }
            } catch (const std::exception& e) {
                exibirLog(e.what(), clRed);
            }
            exibirLog("", clBlack);
        }
        // The rows are marked again before the integrations run, so a payment integration that
        // fails leaves the screen showing the resolved notes; the failure is logged and not
        // thrown.
        remarcarSelecaoNFe(notas);
        TIntegracoesEdoc i = integracoes();
        i.enviarFaturamentoSupplierPay();
        i.solicitarBoletosSupplierPay();
        i.capturarTransacaoCartao();
        for (notas->First(); !notas->Eof(); notas->Next()) i.cancelarSupplierPay(notas->FieldByName("ID_NOTA_FISCAL")->AsInteger());
    } catch (const std::exception& e) {
        remarcarSelecaoNFe(notas);
        exibirLog(e.what(), clRed);
    }
}

void TF_eDoc::remarcarSelecaoNFe(TQuery* tratadas) {
    if (abaNFSeAtiva()) {
        remarcarSelecaoNFSe(tratadas);
        return;
    }
    // The cancellation box is handed over just when the NF-e tab is visible; elsewhere null is
    // passed, as that box belongs to that tab.
    edoc_comum::RemarcaSelecaoNFe(datasetDocumentoAtual(), tratadas, TabSheetNFe->TabVisible() ? GroupCancelamento : nullptr,
                                  [this](const std::string& t) { exibirLog(t, clBlack); });
}

// ---------------------------------------------------------------- cancellation

void TF_eDoc::dadosCancelamento(const std::string& justificativa, const std::string& motivo, bool cancelamento_nota,
                                int sequencial_pedido_destino, int id_recepcao_produto, int reimprime) {
    // Carries the dialog's answers back to the form. It has to run between the reset in
    // cancelamentoConfirmado and the test in gerenciaCancelamento, otherwise confirmado stays
    // false and no note is cancelled.
    canc_.justificativa = justificativa;
    canc_.motivo = motivo;
    canc_.confirmado = cancelamento_nota;
    canc_.pedidoDestino = sequencial_pedido_destino;
    canc_.recepcao = id_recepcao_produto;
    canc_.reimprime = reimprime;
}

bool TF_eDoc::verificaSelecaoCancelamento(TQuery* sel) {
    return VerificaSelecaoCancelamentoNFe(sel, formaEmissaoAtual().codigo, V_ValidaSigSifApuracaoFechamentoAbate,
                                          V_ExistGuiaRecolhimento);
}

bool TF_eDoc::abrirDialogoCancelamento(const std::string& reimprime) {
    // The true returned below means that the dialog was opened, not that the user confirmed; the
    // confirmation is in canc_.
    if (!g_dialogoCancelamento) {
        Aviso("O diálogo de cancelamento do e-Doc não está disponível nesta instalação.");
        return false;
    }
    g_dialogoCancelamento(*this, reimprime);
    return true;
}

void TF_eDoc::cancelarFacade() {
    if (abaMDFeAtiva()) return cancelarMDFeFacade();
    TQuery* sel = selecionarNFe();
    if (!cancelamentoConfirmado(sel, "Deseja realmente Cancelar esta(s) NFe(s)?")) return;
    limparLog();
    // The order of the conditions counts: executarCancelamento runs first and fills
    // canc_.confirmado, which is then read. The box appears just after a cancellation that did not
    // fail and that the user confirmed.
    if (executarCancelamento(sel, &TF_eDoc::habilitarBotoes) && canc_.confirmado && TabSheetNFe->TabVisible())
        GroupCancelamento->SetVisible(true);
}

// Selection check, confirmation and the dialog's presence: true when the cancellation may go on.
bool TF_eDoc::cancelamentoConfirmado(TQuery* sel, const std::string& pergunta) {
    if (!verificaSelecaoCancelamento(sel)) return false;
    if (MessageDlg(pergunta, mtConfirmation, {mbYes, mbNo}) != mrYes) return false;
    if (!g_dialogoCancelamento) {
        Aviso("O diálogo de cancelamento do e-Doc não está disponível nesta instalação.");
        return false;
    }
    // canc_ lives as long as the form, so the answers of an earlier cancellation are cleared here.
    // The dialog has to confirm again before gerenciaCancelamento goes on.
    canc_.justificativa.clear();
    canc_.confirmado = false;
    canc_.variosDocumentosComLeitor = false;
    return true;
}

// The cancellation with the screen's controls off; a failure marks the selection again and is logged.
bool TF_eDoc::executarCancelamento(TQuery* sel, void (TF_eDoc::*habilita)(bool, bool)) {
    (this->*habilita)(false, false);
    // The toggle arrives as a member pointer so that the electronic and the printed screens share
    // this method. The destructor calls the same one, which brings the controls back even when a
    // step throws.
    struct Religa {
        TF_eDoc* f;
        void (TF_eDoc::*h)(bool, bool);
        ~Religa() { (f->*h)(true, false); }
    } religa{this, habilita};
    // Both steps are in one block, so a failure while cancelling the monitoring is treated like a
    // failure of the notes: the selection is marked again and logged.
    return edoc_comum::RemarcaSeFalhar(*this, sel, [&] {
        gerenciaCancelamento(sel);
        if (utilizaSistemaMonitoramento) integracoes().cancelarMonitoramento();
    });
}

void TF_eDoc::gerenciaCancelamento(TQuery* sel) {
    // One note of type 1 in the selection is enough to make this "1" for the whole dialog.
    std::string reimprime = "0";
    for (sel->First(); !sel->Eof(); sel->Next())
        if (Txt(sel, "TIPO_DOCUMENTO") == "1") reimprime = "1";
    // The dialog opens once and its answers in canc_ apply to each selected note. When it is not
    // confirmed the method returns with nothing changed.
    g_dialogoCancelamento(*this, reimprime);
    if (!canc_.confirmado) return;
    // a company without e-documents cancels its printed invoices in the database only
    const bool impressa = Pnl_Impressao->Visible();
    // For printed invoices the reprint choice comes from the button that was clicked, so it
    // replaces what the dialog stored.
    if (impressa) canc_.reimprime = cancImprimeFormulario_;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        // a note with a return occurrence was told in the selection check and stays as it is
        if (VerificaBO(sel->FieldByName("ID_NOTA_FISCAL")->AsInteger())) continue;
        if (impressa) cancelarNotaImpressa(sel->FieldByName("ID_NOTA_FISCAL")->AsInteger());
        else cancelarNFe(Txt(sel, "CHAVE_ACESSO"), sel->FieldByName("ID_NOTA_FISCAL")->AsInteger());
    }
    remarcarSelecaoNFe(sel);
}

void TF_eDoc::cancelarNFeBanco(int id, TDateTime data) { edoc_comum::CancelaNFeNoBanco(id, data, canc_, Q_NFeSelecionada); }

void TF_eDoc::cancelarImpressao(int pImprime) {
    TQuery* sel = selecionarNFe();
    if (!cancelamentoConfirmado(sel, "Deseja realmente Cancelar esta(s) Nota(s)?")) return;
    // Kept in a field because the path through executarCancelamento has no parameter for it;
    // gerenciaCancelamento copies it into canc_ after the dialog. The two buttons pass 0 and 1.
    cancImprimeFormulario_ = pImprime;
    executarCancelamento(sel, &TF_eDoc::habilitaControlesImpressao);
    if (canc_.confirmado && PageControl1->ActivePage() == TabSheetNFe) {
        GroupCancelamento->SetVisible(true);
        GroupCancelamento->SetHeight(50);
        PnlProtocolo->SetVisible(false);
    }
}

void TF_eDoc::BtnCancelaIntegralClick(TObject*) { cancelarImpressao(0); }

void TF_eDoc::BtnCancelaFormularioClick(TObject*) { cancelarImpressao(1); }

void TF_eDoc::cancelarNotaImpressa(int id) {
    QueryPtr c = Consulta(
        "SELECT t.situacao, t.justificativa_cancelamento, nvl(t.data_cancelamento,SYSDATE) data_cancelamento_nfe "
        "FROM kodru_nfe.nota_fiscal t WHERE t.id_nota_fiscal = :id_nota_fiscal");
    c->ParamByName("id_nota_fiscal")->SetAsInteger(id);
    c->Open();
    // The database write is handed over as a callback, so CancelaNotaImpressa decides from the
    // note's state and the confirmation whether it runs. The date is the note's own cancellation
    // date, or the database's current time when it has none.
    edoc_comum::CancelaNotaImpressa(c.get(), canc_.confirmado, paisModo5860(), [&] {
        cancelarNFeBanco(id, c->FieldByName("DATA_CANCELAMENTO_NFE")->AsDateTime());
    });
}

void TF_eDoc::cancelarNFe(const std::string& chave, int id) {
    QueryPtr c = Consulta(
        "SELECT t.chave_acesso, t.id_nota_fiscal, t.numero_documento, t.serie, t.situacao, t.justificativa_cancelamento, "
        "t.data_emissao, nvl(t.data_cancelamento,SYSDATE) data_cancelamento_nfe FROM kodru_nfe.nota_fiscal t "
        "WHERE t.id_nota_fiscal = :id_nota_fiscal");
    c->ParamByName("id_nota_fiscal")->SetAsInteger(id);
    c->Open();
    // Must precede the change to processing: a note that cannot be cancelled keeps its state.
    if (!NotaCancelavel(c.get(), id)) return;
    setarSituacaoNFeProcessamento(id);
    mensagemCancelamento_.clear();
    edoc_comum::TCancelamentoNFe passos;
    // The steps are handed to CancelaNFe, which decides their order. The lambdas capture local
    // variables by reference, so the structure must not be kept after this method returns.
    passos.log = [this](const std::string& t, TColor cor) { exibirLog(t, cor); };
    const TDateTime data = c->FieldByName("DATA_CANCELAMENTO_NFE")->AsDateTime();
    passos.escritas = [&] { cancelarNFeBanco(id, data); };
    passos.pedido = [&] {
        TRetornoManager r;
        // An NFS-e goes through its own service call and composes its message here. The NF-e path
        // below takes the message from the reply and the state from a new consultation.
        if (abaNFSeAtiva()) {
            r = cancelarNFSeServico(id, c.get());
            mensagemCancelamento_ = r.situacao == "C" ? "Cancelamento de NFSe feito com sucesso!"
                                                      : "NFSe " + Txt(c.get(), "NUMERO_DOCUMENTO") +
                                                            " não cancelada pelo Manager eDoc: " + r.descricaoRetorno;
            return r;
        }
        exibirLog("Carregando dados Cancelamento...", clBlack);
        exibirLog("Recebendo Retorno...", clBlack);
        const std::string resposta = manager_.Post("/ManagerAPIWeb/nfe/cancela",
                                                   {{"ChaveNota", chave},
                                                    {"Justificativa", JustificativaCancelamento(canc_.justificativa, c.get())},
                                                    {"CNPJ", manager_.CNPJ()},
                                                    {"Grupo", manager_.Grupo()}});
        manager_.validaException(resposta);
        validaRetornoCancelamento(resposta, chave, r, id);
        return r;
    };
    // Logs the final message for accepted and refused requests alike, then clears it so that the
    // next note of the selection does not show it.
    const auto fim = [this] {
        exibirLog("", clGreen);
        exibirLog(mensagemCancelamento_, clGreen);
        mensagemCancelamento_.clear();
    };
    passos.cancelada = [&](const TRetornoManager& r) {
        // An NFS-e has no access key nor NF-e cancellation record to fetch: the database
        // cancellation tried before the request is kept, and it is all it takes.
        if (abaNFSeAtiva()) {
            edoc_comum::GravaNoBanco(TDatabase::FindDatabase("Data_Base"), [&] { cancelarNFeBanco(id, data); });
        } else {
            setarSituacaoNFeCancelada(chave, r.protocoloCancelamento, r.dataCancelamento, id);
            // The payment integration is cancelled after the note is recorded as cancelled; a
            // refused request does not reach this line.
            integracoes().cancelarSupplierPay(id);
        }
        fim();
    };
    passos.recusada = [&](const TRetornoManager&) { fim(); };
    passos.utilizaNFe = edoc_comum::UtilizaNFe(Q_ParametrosVendas, empresaAtual());
    edoc_comum::CancelaNFe(passos);
}

void TF_eDoc::validaRetornoCancelamento(const std::string& resposta, const std::string& chave, TRetornoManager& retorno,
                                        int id_nota) {
    // The reply's message is what follows its first two fields; the state is the consultation's.
    std::string resto = resposta;
    const std::string& d = manager_.delimitador;
    // "135;101;Evento registrado" with ";" leaves "Evento registrado". Fewer than two separators
    // leave an empty message, and an empty delimiter keeps the whole reply.
    for (int i = 0; i < 2 && !d.empty(); ++i) {
        size_t p = resto.find(d);
        resto = p == std::string::npos ? std::string() : resto.substr(p + d.size());
    }
    mensagemCancelamento_ = resto;
    consultarNFePorChave(chave, retorno, id_nota);
}

void TF_eDoc::buscarXMLCancelamentoNFe(const std::string& chave, std::string& xml) {
    // Failures end in an empty xml, not in an exception, so a cancellation the service has
    // accepted is still written to the database without its document.
    xml.clear();
    try {
        std::string r = manager_.Get("/ManagerAPIWeb/nfe/consulta?limite=1&Campos=xmlcancdestinatario&Visao=TspdNFe&Filtro=chave=" +
                                     TClienteManagerEdoc::Codifica(chave));
        manager_.validaException(r);
        // Nine leading characters are dropped; a reply of nine or fewer gives an empty text.
        r = r.size() > 9 ? r.substr(9) : std::string();
        const std::string fecho = "</procCancNFe>";
        size_t p = r.find(fecho);
        // A reply without the closing tag (the newer event record) is kept whole rather than cut.
        xml = p == std::string::npos ? r : r.substr(0, p + fecho.size());
        // Applies when the closing tag was not found: the end of the text is then marked by the
        // last "]]>", and what follows it is cut.
        size_t fim = xml.rfind("]]>");
        if (p == std::string::npos && fim != std::string::npos) xml = xml.substr(0, fim);
    } catch (const std::exception&) {
        xml.clear();
    }
}

void TF_eDoc::setarSituacaoNFeCancelada(const std::string& chave, const std::string& protocolo, const std::string& data,
                                        int id) {
    // Fetches the XML, cancels the note through the usual database routine, then stores XML,
    // protocol and the service's date in a second step. That step comes last, so its state and
    // date are the ones that remain.
    std::string xml;
    buscarXMLCancelamentoNFe(chave, xml);
    {
        QueryPtr c = Consulta("SELECT NVL(data_cancelamento, SYSDATE) data_cancelamento_nfe "
                              "FROM kodru_nfe.nota_fiscal WHERE id_nota_fiscal = :id_nota");
        c->ParamByName("id_nota")->SetAsInteger(id);
        c->Open();
        cancelarNFeBanco(id, c->IsEmpty() ? DataHoraServidor() : c->FieldByName("DATA_CANCELAMENTO_NFE")->AsDateTime());
    }
    try {
        // The update runs in replication mode, and the same block switches the mode off and
        // commits. The protocol and date come from the service; the date must be in day/month/year
        // form for the TO_DATE.
        QueryPtr b = Consulta(
            "BEGIN KODRU.PKG_RPL.ENABLE_REPLICATION_MODE; "
            "UPDATE kodru_nfe.nota_fiscal SET xml_cancelamento = :xml, numero_protocolo_cancelamento = :protocolo, "
            "situacao = 'C', data_cancelamento = TO_DATE(:data_cancelamento,'dd/MM/YYYY HH24:MI:ss') "
            "WHERE id_nota_fiscal = :id_nota; KODRU.PKG_RPL.DISABLE_REPLICATION_MODE; COMMIT; END;");
        b->ParamByName("xml")->SetAsMemo(xml);
        b->ParamByName("protocolo")->SetAsString(protocolo);
        b->ParamByName("data_cancelamento")->SetAsString(data);
        b->ParamByName("id_nota")->SetAsInteger(id);
        b->ExecSQL();
    } catch (const std::exception& e) {
        try {
            // When the update fails, the block stops before its own DISABLE call, so the mode is
            // switched off here. An error in this attempt is swallowed so that the caller sees the
            // original one.
            QueryPtr d = Consulta("BEGIN KODRU.PKG_RPL.DISABLE_REPLICATION_MODE; END;");
            d->ExecSQL();
        } catch (const std::exception&) {
        }
        throw Exception(e.what());
    }
}

// ---------------------------------------------------------------- e-mail and export

bool TF_eDoc::verificaSelecaoReenviarEmail(TQuery* sel) {
    // States are accepted by their first letter, A or C. Refused numbers are reported before the
    // empty selection, which has none to report and so reaches the second message.
    const TSelecaoRecusada r =
        ConfereSelecao(sel, [](const std::string& s) { return s.rfind("A", 0) == 0 || s.rfind("C", 0) == 0; });
    if (!r.numeros.empty()) {
        Aviso("Para a(s) nota(s) " + r.numeros + " selecionada(s) não é permitido envio de email! Somente é permitido enviar "
              "e-mail de notas fiscais Autorizadas ou Canceladas! ");
        return false;
    }
    if (r.linhas == 0) {
        Aviso("Atenção! Selecione uma nota para prosseguir! ");
        return false;
    }
    return true;
}

bool TF_eDoc::reenviarEmailFacade() {
    // Created before the buttons are disabled, so they are enabled again on each return below, the
    // ones after a refused selection or a "no" included.
    struct Religa {
        TF_eDoc* f;
        ~Religa() { f->habilitarBotoes(true, false); }
    } religa{this};
    if (abaMDFeAtiva()) {
        TQuery* sel = selecionarMDFe();
        if (!verificaSelecaoReenviarEmailMDFe(sel)) return false;
        // Answering no still returns true: false means that the selection was refused, and
        // btnReenviaClick uses the result to decide on the Romaneio notices.
        if (MessageDlg("Deseja reenviar o email da MDFe?", mtConfirmation, {mbYes, mbNo}) != mrYes) return true;
        limparLog();
        habilitarBotoes(false, false);
        gerenciaReenvioEmailsMDFe(sel);
        return true;
    }
    if (contextoCTeAtivo()) return reenviarEmailCTeFacade();
    if (abaNFSeAtiva()) {
        gerenciaReenvioemailsNFSe(selecionarNFSe());
        return true;
    }
    TQuery* sel = selecionarNFe();
    if (!verificaSelecaoReenviarEmail(sel)) return false;
    if (MessageDlg("Deseja reenviar o email da nota Fiscal eletrônica?", mtConfirmation, {mbYes, mbNo}) == mrYes) {
        limparLog();
        habilitarBotoes(false, false);
        gerenciaReenvioemails(sel);
    }
    // the boletos' e-mails, asked whatever the answer above
    if (Q_Parametros->Active() && !Q_Parametros->IsEmpty() && Q_Parametros->FieldByName("ENVIAR_EMAIL_BOLETO")->AsInteger() == 1 &&
        MessageDlg("Deseja reenviar o email dos boletos das nota Fiscal eletrônica?", mtConfirmation, {mbYes, mbNo}) == mrYes) {
        limparLog();
        habilitarBotoes(false, false);
        gerarBoletosNotas(sel, 1);
    }
    return true;
}

void TF_eDoc::btnReenviaClick(TObject*) {
    if (reenviarEmailFacade() && TabSheetRomaneio->TabVisible()) avisosRomaneio(selecionarNFe());
}

bool TF_eDoc::verificaSelecaoReenviarEmailMDFe(TQuery* sel) {
    return ConfereMDFesAutorizados(sel, "Para a(s) mdfe(s) ",
                                   " selecionada(s) não é permitido envio de email! Somente é permitido enviar e-mail de "
                                   "MDFes Autorizadas ou Canceladas! ");
}

void TF_eDoc::gerenciaReenvioEmailsMDFe(TQuery* sel) {
    for (sel->First(); !sel->Eof(); sel->Next())
        enviarEmailMDFe(Txt(sel, "CHAVE_ACESSO"), sel->FieldByName("ID_MDFE")->AsInteger(), Txt(sel, "NUMERO_MDFE"));
}

void TF_eDoc::enviarEmailMDFe(const std::string& chave, int id_mdfe, const std::string& numero) {
    try {
        exibirLog("Configurando envio de email...", clBlack);
        exibirLog("Carregando parâmetros...", clBlack);
        // Collects the addresses of type FA for the recipients of the manifest's CT-es and
        // invoices, for recipients entered directly on documents with neither, and for the
        // manifest's issuer. DISTINCT keeps an address shared by several of them from receiving
        // the message twice.
        QueryPtr q = Consulta(
            "SELECT DISTINCT ee.email FROM kodru_ven.entidade_email ee WHERE ee.tipo_mail = 'FA' AND ee.id_entidade IN ("
            "  SELECT c.id_entidade_destinatario FROM kodru_fis.mdfe_documento d, kodru_fis.cte c "
            "   WHERE d.id_mdfe = :ID_MDFE AND c.id_cte = d.id_cte "
            "  UNION SELECT n.id_entidade_dest FROM kodru_fis.mdfe_documento d, kodru_nfe.nota_fiscal n "
            "   WHERE d.id_mdfe = :ID_MDFE AND n.id_nota_fiscal = d.id_nota_fiscal "
            "  UNION SELECT d.destinatario_id_entidade FROM kodru_fis.mdfe_documento d "
            "   WHERE d.id_mdfe = :ID_MDFE AND NVL(d.id_cte, 0) = 0 AND NVL(d.id_nota_fiscal, 0) = 0 "
            "  UNION SELECT m.emitente_id_entidade FROM kodru_fis.mdfe m WHERE m.id_mdfe = :ID_MDFE)");
        q->ParamByName("ID_MDFE")->SetAsInteger(id_mdfe);
        q->Open();
        for (q->First(); !q->Eof(); q->Next()) {
            const std::string email = Txt(q.get(), "EMAIL");
            exibirLog("Enviando email...", clBlack);
            const std::string resposta = manager_.PostEmail(
                "/ManagerAPIWeb/mdfe/email",
                {{"EmailDestinatario", email}, {"ChaveNota", chave}, {"EmailCCo", ""}, {"EmailCC", ""},
                 {"Assunto", "Envio de Manifesto Eletrônico de Documentos Fiscais"},
                 {"Texto", "Segue em anexo o XML e o PDF do Manifesto Eletrônico de Documentos Fiscais"}, {"AnexaPDF", "1"}});
            exibirLog("Recuperando retorno...", clBlack);
            manager_.validaException(resposta);
            // "OK,Email enviado" is logged as "Email enviado" followed by the manifest's number
            // and the address; a reply without that prefix is logged whole.
            exibirLog((resposta.rfind("OK,", 0) == 0 ? resposta.substr(3) : resposta) + "! MDFe: " + numero +
                          " ! Destinatário :" + email,
                      clGreen);
        }
    } catch (const EAbort&) {
        // Abort must pass through: caught below, it would be logged as a service error and the
        // loop over the manifests would go on.
        throw;
    } catch (const std::exception& e) {
        // The error is logged and not thrown, so the remaining addresses of this manifest are
        // skipped but the next manifest is still tried.
        habilitarBotoes(true, false);
        exibirLog(e.what(), clRed);
    }
}

void TF_eDoc::gerenciaReenvioemails(TQuery* sel) {
    for (sel->First(); !sel->Eof(); sel->Next())
        enviarEmailNFe(Txt(sel, "CHAVE_ACESSO"), Txt(sel, "NOME_DEST"), Txt(sel, "NUMERO_DOCUMENTO"),
                       sel->FieldByName("ID_ENTIDADE_DEST")->AsFloat());
}

void TF_eDoc::enviarEmailNFe(const std::string& chave, const std::string& nome, const std::string& numero, double entidade) {
    // The values fill TEmailDocumento by position, so their order must follow its fields; the last
    // ones are fragments that enviarEmailDocumento joins to the number and name.
    enviarEmailDocumento({"/ManagerAPIWeb/nfe/email", "NOTA FISCAL ELETRÔNICA : ",
                          "Segue em anexo o XML e o PDF da Nota Fiscal Eletrônica",
                          "Não  existe email cadastrado para destinatário: ", ", nota :", "do email da nota ", "! Nota: "},
                         chave, nome, numero, entidade);
}

void TF_eDoc::enviarEmailDocumento(const TEmailDocumento& d, const std::string& chave, const std::string& nome,
                                   const std::string& numero, double entidade) {
    try {
        exibirLog("Configurando envio de email...", clBlack);
        exibirLog("Carregando parâmetros...", clBlack);
        QueryPtr q = Consulta("SELECT id_entidade, email, tipo_mail FROM kodru_ven.entidade_email "
                              "WHERE id_entidade = :id_entidade AND tipo_mail = 'FA' GROUP BY id_entidade, email, tipo_mail");
        q->ParamByName("id_entidade")->SetAsFloat(entidade);
        q->Open();
        // A recipient without an address is reported in red and the method returns normally, so
        // the rest of the selection is still sent.
        if (q->IsEmpty()) {
            exibirLog(d.semEmail + nome + d.documento + numero, clRed);
            return;
        }
        for (q->First(); !q->Eof(); q->Next()) {
            exibirLog("Enviando email...", clBlack);
            const std::string resposta = manager_.PostEmail(d.caminho, {{"EmailDestinatario", Txt(q.get(), "EMAIL")},
                                                                        {"ChaveNota", chave},
                                                                        {"EmailCCo", ""},
                                                                        {"EmailCC", ""},
                                                                        {"Assunto", d.assunto + numero},
                                                                        {"Texto", d.texto},
                                                                        {"AnexaPDF", "1"}});
            exibirLog("Recuperando retorno...", clBlack);
            manager_.validaException(resposta);
            // Only the service's "OK," means the message left; anything else is its complaint.
            if (resposta.rfind("OK,", 0) != 0)
                throw Exception("O Manager eDoc não confirmou o envio " + d.confirmacao + numero + ": " + resposta);
            // The prefix was confirmed just above, so removing three characters leaves the
            // service's own message.
            exibirLog(resposta.substr(3) + d.enviado + numero + " ! Destinatário :" + nome, clGreen);
        }
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        habilitarBotoes(true, true);
        exibirLog(e.what(), clRed);
    }
}

bool TF_eDoc::verificaSelecaoExportaXml(TQuery* sel) {
    return edoc_comum::VerificaSelecaoExportaXml(sel, edoc_comum::TDocumentoExportado::NFe);
}

void TF_eDoc::exportarXmlFacade() {
    // Imported documents are handled first, since they have their own export and the routes below
    // read the company's own selections.
    if (acaoDocumentoImportado("Exportar")) return;
    if (contextoCTeAtivo()) return exportarXmlCTeFacade();
    const bool mdfe = abaMDFeAtiva();
    TQuery* sel = mdfe ? selecionarMDFe() : selecionarNFe();
    // The checks and the choice of folder are left to ExportaXml, which calls the lambda with that
    // folder. The lambda uses sel and mdfe by reference and so must run before this method
    // returns.
    edoc_comum::ExportaXml(*this, sel, mdfe ? edoc_comum::TDocumentoExportado::MDFe : edoc_comum::TDocumentoExportado::NFe,
                           [&](const std::string& pasta) {
                               for (sel->First(); !sel->Eof(); sel->Next()) {
                                   if (mdfe) exportarXMLMDFe(Txt(sel, "CHAVE_ACESSO"), pasta);
                                   else exportarXMLNFe(Txt(sel, "CHAVE_ACESSO"), pasta, sel->FieldByName("ID_NOTA_FISCAL")->AsInteger());
                               }
                           });
}

bool TF_eDoc::verificaSelecaoExportaXMLMDFe(TQuery* sel) {
    return edoc_comum::VerificaSelecaoExportaXml(sel, edoc_comum::TDocumentoExportado::MDFe);
}

void TF_eDoc::exportarXMLMDFe(const std::string& chave, const std::string& pasta) {
    try {
        exibirLog("Recuperando XML", clBlack);
        const std::string xml = manager_.Get("/ManagerAPIWeb/mdfe/xml?ChaveNota=" + TClienteManagerEdoc::Codifica(chave));
        // Checked before the file is opened, so an exception reply does not end up saved as a
        // document.
        manager_.validaException(xml);
        std::ofstream out(IncludeTrailingPathDelimiter(pasta) + chave + ".xml", std::ios::binary);
        out.write(xml.data(), static_cast<std::streamsize>(xml.size()));
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        const std::string m = std::string("Problemas ao exportar XML!\r") + e.what();
        MessageDlg(m, mtError, {mbOK});
        habilitarBotoes(true, false);
        // Thrown again after the message box, which ends the loop over the selection at the first
        // document that fails.
        throw Exception(m);
    }
}

void TF_eDoc::exportarXMLNFe(const std::string& chave, const std::string& pasta, int id_nota) {
    try {
        exibirLog("Recuperando XML", clBlack);
        if (abaNFSeAtiva()) {
            // NFS-e documents are exported by note id, since they have no access key to ask the
            // service for.
            NFSe().exportarXMLNFSe(id_nota, pasta);
            return;
        }
        const std::string xml = manager_.Get("/ManagerAPIWeb/nfe/xml?ChaveNota=" + TClienteManagerEdoc::Codifica(chave));
        manager_.validaException(xml);
        std::string arquivo = pasta;
        if (!arquivo.empty() && arquivo.back() != '/') arquivo += '/';
        // The authorised XML is written byte for byte as the service gave it.
        std::ofstream f(arquivo + chave + ".xml", std::ios::binary | std::ios::trunc);
        f << xml;
        // Tests the stream after the write, so a folder that cannot be opened and a write error
        // are both reported with the file's name.
        if (!f) throw Exception("Não foi possível gravar " + arquivo + chave + ".xml");
    } catch (const std::exception& e) {
        const std::string m = "Problemas ao exportar XML!\r" + std::string(e.what());
        MessageDlg(m, mtError, {mbOK});
        habilitarBotoes(true, true);
        throw Exception(m);
    }
}

// ---------------------------------------------------------------- service status and certificate

bool TF_eDoc::ufValida(const std::string& uf) {
    const std::string u = AnsiUpperCase(Trim(uf));
    // An empty state counts as valid; callers that require one must test for it separately.
    if (u.empty()) return true;
    if (u.size() != 2) return false;
    static const std::string lista = "SPMGRJRSSCPRESDFMTMSGOTOBASEALPBPEMARNCEPIPAAMAPFNACRRRO";
    // Steps two characters at a time so that just whole pairs match: "PM" occurs inside "SPMG" but
    // starts at position 1 and is not accepted. Input is trimmed and uppercased first, so " sp "
    // passes.
    for (size_t i = 0; i + 1 < lista.size(); i += 2)
        if (lista.compare(i, 2, u) == 0) return true;
    return false;
}

namespace {

std::string Limpa(const std::string& t) { return Trim(SubstituiTexto(SubstituiTexto(t, "|", " "), ";", " ")); }

// The text after the first Marca (and Pula more characters), up to Fim.
std::string Trecho(std::string& t, const std::string& marca, size_t pula, const std::string& fim) {
    // t is shortened as it is read: after the call it starts right behind the mark, so successive
    // calls must ask for marks in the order they appear. A missing mark empties t, and later calls
    // then return empty as well. std::min keeps the start within the text when pula would go past
    // its end.
    size_t p = t.find(marca);
    t = p == std::string::npos ? std::string() : t.substr(std::min(t.size(), p + marca.size() + pula));
    size_t q = t.find(fim);
    return Limpa(q == std::string::npos ? t : t.substr(0, q));
}

}  // namespace

std::string TF_eDoc::validarStatus(const std::string& status) {
    std::string t = Trim(SubstituiTexto(status, "\r\n", " "));
    // The labels are read in the order AMBIENTE, MODOATUAL, SCAN, NORMAL, because each Trecho call
    // discards the text before its mark. Changing this order would lose values.
    lblAmbiente->SetCaption(Trecho(t, "AMBIENTE=", 0, "MODOATUAL"));
    const std::string modo = Trecho(t, "MODOATUAL=", 0, "SCAN=");
    const std::string m = AnsiUpperCase(modo);
    if (m == "NORMAL") comboModo->SetItemIndex(0);
    else if (m == "FSDA" || m == "FS") comboModo->SetItemIndex(1);
    else if (m == "SVCAN" || m == "SVCRS") comboModo->SetItemIndex(2);
    else if (m == "EPEC") comboModo->SetItemIndex(3);
    GroupBoxMotivoContingencia->SetVisible(comboModo->ItemIndex() != 0);
    lblScan->SetCaption(Trecho(t, "SCAN=", 4, "NORMAL="));
    lblSefaz->SetCaption(Trecho(t, "NORMAL=", 4, "[Estatística]"));
    // Returned in the letter case the service used; consultarStatusNFe uppercases it before
    // comparing.
    return modo;
}

bool TF_eDoc::verificarCertificadoVencido(const std::string& status) {
    const std::string frase = "CERTIFICADO VENCIDO EM";
    // The position found in the uppercased text is used on the original, so the message keeps its
    // letter case. The phrase has 22 characters, so a cut of 43 leaves up to 21 after it.
    size_t p = AnsiUpperCase(status).find(frase);
    if (p == std::string::npos) {
        pnlStatusComunicacaoManager->SetVisible(false);
        return false;
    }
    MemoMensagemFalhaComunicacao->Lines()->SetText("Atenção! " + status.substr(p, 43));
    pnlStatusComunicacaoManager->SetVisible(true);
    return true;
}

void TF_eDoc::consultarStatusNFe() {
    const std::string f = formaEmissaoAtual().descricao;
    // The button's enabled state also serves as the brake on requests: while it is off, the query
    // is skipped until the timer or habilitarBotoes turns it on. FS-DA and EPEC are not queried.
    if (paisModo5860() || !btnAtualizaStatus->Enabled() || f == "FS-DA" || f == "EPEC") return;
    btnAtualizaStatus->SetEnabled(false);
    exibirLog("Consultando Status do Serviço...", clBlack);
    const std::string status = manager_.Get("/ManagerAPIWeb/nfe/status");
    if (!verificarCertificadoVencido(status)) {
        // The list is rebuilt before validarStatus selects the service's mode in it, so that the
        // SVC entry already has the company's name.
        carregarModosNFe();
        const std::string modo = validarStatus(status);
        if (AnsiUpperCase(modo) != "EPEC") {
            // Called after the labels are filled, so a reply that holds an exception still updates
            // what could be read. It throws before limparLog, which leaves the log in place for
            // the error.
            manager_.validaException(status);
            TimerAtualizaStatus->SetEnabled(true);
        } else {
            TimerAtualizaStatus->SetEnabled(false);
        }
        limparLog();
    }
}

void TF_eDoc::btnAtualizaStatusClick(TObject*) { atualizarStatusServico(); }

void TF_eDoc::atualizarStatusServico() {
    if (paisModo5860()) return;
    try {
        // The tabs are tested in this order with NF-e as the remaining case. Errors from the four
        // routes end in the log, so a failed status request does not interrupt the caller.
        if (abaMDFeAtiva()) consultarStatusMDFe();
        else if (contextoCTeAtivo()) consultarStatusCTe();
        else if (abaNFSeAtiva()) atualizarStatusNFSe();
        else consultarStatusNFe();
    } catch (const std::exception& e) {
        exibirLog(e.what(), clRed);
    }
}

void TF_eDoc::VerificaVencimentoCertificado(const std::string& tipo) {
    lblInfoCertificado->SetCaption("");
    try {
        std::string caminho = "/ManagerAPIWeb/" + tipo + "/modo?GETVENCIMENTOCERTIFICADO";
        // The NFS-e request also names the city; the other types need just the group and the CNPJ.
        if (tipo == "nfse") caminho += "&nomecidade=" + TClienteManagerEdoc::Codifica(Txt(Q_Parametros, "CIDADE"));
        caminho += "&Grupo=" + TClienteManagerEdoc::Codifica(manager_.Grupo()) + "&CNPJ=" +
                   TClienteManagerEdoc::Codifica(Txt(Q_Parametros, "CNPJ"));
        const std::string data = Trim(manager_.Get(caminho));
        manager_.validaException(data);
        if (data.empty()) {
            lblInfoCertificado->SetCaption("Data de Validade do Certificado não encontrada!");
            return;
        }
        lblInfoDataCertificado->SetCaption(data);
        // Both dates are cut to the day by the database, so the hour does not count: a certificate
        // ending on the 10th at 23:00 and read on the 8th gives 2 days.
        QueryPtr q = Consulta("select (trunc (to_date (:data,'DD/MM/YYYY HH24:MI:SS')) - trunc(sysdate)) Dias from dual");
        q->ParamByName("data")->SetAsString(data);
        q->Open();
        const int dias = q->IsEmpty() ? 0 : q->Fields.Fields(0)->AsInteger();
        const int aviso = Q_Parametros->Active() && !Q_Parametros->IsEmpty()
                              ? Q_Parametros->FieldByName("QTD_DIAS_NOTIFICACAO")->AsInteger()
                              : 50;
        std::string texto;
        // With a notice period of 50, a notice appears from 49 days down to 1; at 50 days or more
        // the text stays empty and just the date is shown. Zero and negative values have their own
        // texts.
        if (dias >= 1 && dias <= aviso - 1) texto = "Faltam " + std::to_string(dias) + " Dia(s) para vencer o Certificado Digital!";
        else if (dias == 0) texto = "O Certificado Digital Vence Hoje!";
        else if (dias < 0) texto = "O Certificado Digital expirou!";
        if (!texto.empty()) {
            lblInfoCertificado->SetCaption(texto);
            lblInfoDataCertificado->Font()->SetColor(clRed);
        }
    } catch (const std::exception& e) {
        // Shown and not thrown, so gerenciarNFe still opens the document when the certificate
        // cannot be read.
        MessageDlg("Não foi possível localizar o certificado digital. Favor verifique o cadastro no Manager eDoc!\r" +
                       std::string(e.what()),
                   mtError, {mbOK});
    }
}

bool TF_eDoc::pedirModoManager(const std::string& tipo, const std::string& modo) {
    limparLog();
    exibirLog("Solicitando alteração de modo ...", clBlack);
    try {
        // Returns true just when the reply holds no exception. On failure the reason is already in
        // the log and in a box, so callers need only put the screen back in line with the service.
        const std::string r = manager_.Get("/ManagerAPIWeb/" + tipo + "/modo?Modo=" + TClienteManagerEdoc::Codifica(modo));
        exibirLog("recuperando retorno ...", clBlack);
        manager_.validaException(r);
        exibirLog(manager_.TextoRetorno(r), clBlack);
        return true;
    } catch (const std::exception& e) {
        exibirLog(e.what(), clRed);
        MessageDlg("Problemas ao alterar Modo! Verifique a mensagem em vermelho no campo Progresso!\r" + std::string(e.what()),
                   mtError, {mbOK});
        return false;
    }
}

void TF_eDoc::alterarModoNFe(const std::string& D) {
    std::string nome = D;
    // The service expects these names without the hyphen: "SVC-AN" is sent as "SVCAN". Other
    // names, such as "EPEC", are sent as they are.
    for (const char* de : {"FS-DA", "SVC-AN", "SVC-RS", "SVC-SP"})
        if (D == de) nome = SubstituiTexto(D, "-", "");
    if (!pedirModoManager("nfe", nome)) {
        // the service's actual mode back on the screen
        try {
            consultarStatusNFe();
        } catch (const std::exception& s) {
            exibirLog(s.what(), clRed);
        }
        return;
    }
    // Uses D, the name shown on the screen, for the message; the name without the hyphen is just
    // for the service.
    MostraModoAlterado(GroupBoxMotivoContingencia, AnsiUpperCase(D) != "NORMAL", D);
}

void TF_eDoc::alterarModoCTe(const std::string& D) {
    if (!pedirModoManager("cte", Trim(SubstituiTexto(D, "-", "")))) return;
    // In FS-DA mode the status is not queried after the change. In other modes a failed query is
    // logged, and the confirmation still appears because the mode itself was changed.
    if (formaEmissaoAtualCTe().descricao != "FS-DA") {
        try {
            consultarStatusCTe();
        } catch (const std::exception& s) {
            exibirLog(s.what(), clRed);
        }
    }
    // For CT-e the reason box is asked for in FS-DA alone, unlike NF-e and MDF-e, where a mode
    // other than Normal asks for it.
    MostraModoAlterado(GroupBoxMotivoContingencia, AnsiUpperCase(D) == "FS-DA", D);
}

void TF_eDoc::alterarModoMDFe(const std::string& D) {
    if (!pedirModoManager("mdfe", D)) {
        try {
            // After a refused change the combo may still show the requested mode, so the status is
            // read again; an error in that reading is logged.
            consultarStatusMDFe();
        } catch (const std::exception& s) {
            exibirLog(s.what(), clRed);
        }
        return;
    }
    const bool contingencia = AnsiUpperCase(D) != "NORMAL";
    MostraModoAlterado(GroupBoxMotivoContingencia, contingencia, contingencia ? "" : "Normal");
}
