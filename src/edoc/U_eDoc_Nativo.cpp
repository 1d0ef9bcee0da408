/*
 * Manages electronic fiscal documents (NF-e, CT-e, NFS-e and MDF-e) from one tabbed form: sending,
 * resolving, cancelling, previewing and printing. The constructor builds the controls and queries
 * in code and reads settings from ini files. An entry method such as gerenciarNFe or gerenciarMDFe
 * shows its tab, opens its list, loads the company's parameters and runs the form modally. A
 * button then calls a selecionar method, which for NF-e, CT-e and MDF-e writes the chosen ids into
 * key list 1 and reopens a query over it, and hands that query to the code for the active tab.
 * These kinds share list 1, so a new selection replaces the former one.
 */
#include "src/edoc/U_eDoc_Nativo.h"
#include "src/edoc/U_eDocComum.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/os/Files.h"
#include "platform/os/Folders.h"
#include "platform/os/IniFiles.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDocCanhotosPendentes.h"
#include "src/edoc/U_eDocCartaFrete.h"
#include "src/edoc/U_eDocImportado.h"
#include "src/edoc/U_eDocIntegracoes.h"
#include "src/edoc/U_eDocValePallet.h"
#include "src/edoc/U_eDocVoucher.h"
#include "src/edoc/U_eDocRomaneio.h"
#include "src/edoc/U_eDocViagem.h"
#include "src/edoc/U_eDoc_NativoComum.h"

extern char** environ;

// Set by the factory in RegistraEDocNativo to the latest screen it created.
TF_eDoc_Nativo* F_eDoc_Nativo = nullptr;

using namespace edoc_nativo;

namespace {

// The join with vw_nfe2 is an inner one, so a note without a row in that view is reported as not
// found. protocolo stays null until the note has a protocol number; then it reads like "123 -
// 03/05/2024 14:20:00".
const char* kSqlNFe =
    "SELECT 1 SEL, n.id_nota_fiscal, n.codigo_empresa, n.situacao, n.forma_emissao, n.chave_acesso, n.serie, "
    "n.numero_documento, n.data_emissao, n.origem, n.sequencial_nota, n.numero_recibo, "
    "CASE WHEN n.tipo_documento = '1' THEN 'Saída' ELSE 'Entrada' END tipo, v.id_entidade_dest, v.nome_dest, "
    "v.valor_total_nota valor_total, "
    "CASE WHEN NVL(n.codigo_modelo_documento, v.modelo_documento) = '65' THEN 1 ELSE 0 END is_nfce, "
    "SUBSTR(kodru_nfe.descricao_situacao(n.situacao), 1, 100) situacao_nota, "
    "SUBSTR(kodru_nfe.descricao_forma_emissao(n.forma_emissao), 1, 100) modo, "
    "CASE WHEN n.numero_protocolo IS NOT NULL THEN n.numero_protocolo || ' - ' || "
    "  TO_CHAR(n.data_autorizacao, 'dd/mm/yyyy HH24:MI:SS') END protocolo "
    "FROM kodru_nfe.nota_fiscal n, kodru_nfe.vw_nfe2 v "
    "WHERE n.id_nota_fiscal = :id_nota_fiscal AND v.id_nota_fiscal = n.id_nota_fiscal";

// Reads the CT-e ids from key list 15, which must be filled before gerenciarCTe opens the query.
// Every row starts ticked.
const char* kSqlCTe =
    "SELECT 1 SEL, c.id_cte, c.codigo_empresa, c.numero_documento, c.serie, c.situacao, c.chave_acesso, "
    "c.forma_emissao, c.numero_protocolo, c.data_emissao, c.valor_prestacao_servico_total, "
    "SUBSTR(kodru_nfe.descricao_situacao(c.situacao), 1, 100) descricao_situacao "
    "FROM kodru_fis.cte c WHERE c.id_cte IN (SELECT numero FROM kodru.clausula_in WHERE chave = 15) "
    "ORDER BY c.numero_documento";

// The manifest columns plus the emission form text that the grid shows as MODO. It ends in a space
// and without a comma, so FROM can follow directly; SEL and its comma go in front.
#define COLUNAS_MDFE \
    EDOC_COLUNAS_MDFE ", SUBSTR(kodru_nfe.descricao_forma_emissao(m.forma_emissao), 1, 100) modo "

// Reads the ids from key list 16 and keeps the closed manifests only, so an id in the list may
// yield no row.
const char* kSqlMDFe =
    "SELECT 1 SEL, " COLUNAS_MDFE
    "FROM kodru_fis.mdfe m" EDOC_TABELAS_MDFE " WHERE m.id_mdfe IN (SELECT numero FROM kodru.clausula_in WHERE chave = 16) "
    "AND m.situacao_fechamento = 'F' " EDOC_JUNCOES_MDFE "ORDER BY m.numero_mdfe";

// Works on key list 1, the ticked rows written by selecionarMDFe, not on list 16 behind the grid.
// data_hora_evento is the authorisation time in the form 2024-05-03T14:20:00, without a time zone.
const char* kSqlMDFeSelecionado =
    "SELECT 1 SEL, m.id_mdfe, m.codigo_empresa, m.serie, m.numero_mdfe, m.chave_acesso, m.situacao_mdfe, "
    "m.forma_emissao, m.sequencial_romaneio, m.numero_protocolo, m.arquivo_mdfe, "
    "TO_CHAR(m.data_autorizacao, 'YYYY-MM-DD') || 'T' || TO_CHAR(m.data_autorizacao, 'HH24:MI:SS') data_hora_evento "
    "FROM kodru_fis.mdfe m WHERE m.id_mdfe IN (SELECT numero FROM kodru.clausula_in WHERE chave = 1) "
    "ORDER BY m.numero_mdfe";

// The row depends on kodru_nfe.parametros; the company table is outer-joined and may leave cnpj,
// uf and cidade null. The NVL defaults apply to null columns, not to a company without a parameter
// row, which gives an empty result.
const char* kSqlParametros =
    "SELECT p.codigo_empresa, p.edoc_motivos_contingencia, kodru.so_numero(e.cgc) cnpj, e.uf, e.cidade, "
    "NVL(p.qtd_dias_notificacao, 50) qtd_dias_notificacao, NVL(p.ativa_controle_epec, 0) ativa_controle_epec, "
    "NVL(p.controle_epec_intervalo, 0) controle_epec_intervalo, p.arquivo_logo, p.arquivo_rtm, "
    "NVL(p.identificacao_ambiente_nfe, 2) identificacao_ambiente_nfe, p.id_csrt_resp_tecnico, "
    "NVL(p.envia_hash_resp_tecnico, 0) envia_hash_resp_tecnico "
    "FROM kodru_nfe.parametros p, kodru_fis.empresa e "
    "WHERE p.codigo_empresa = :codigo_empresa AND e.codigo_empresa(+) = p.codigo_empresa";

// A null utiliza_nfe becomes 0, which makes aplicarModoEmissaoNFe choose the plain printing layout
// instead of the electronic one.
const char* kSqlParametrosVendas =
    "SELECT NVL(v.utiliza_nfe, 0) utiliza_nfe, NVL(v.permite_contigencia_fsda, 1) permite_contigencia_fsda, "
    "e.tipo_pessoa FROM kodru_ven.parametros v, kodru_fis.empresa e "
    "WHERE v.codigo_empresa = :CODIGO_EMPRESA AND e.codigo_empresa(+) = v.codigo_empresa";

// The state's time zone joined with the note so that the cancellation event carries it.
const char* kSqlCancelamento =
    "SELECT n.id_nota_fiscal, n.situacao, n.chave_acesso, n.numero_documento, n.serie, n.numero_protocolo, n.especie, "
    "n.data_cancelamento data_cancelamento_nfe, n.codigo_empresa, es.fuso_horario, c.id_cupom "
    "FROM kodru_nfe.nota_fiscal n, kodru_fis.empresa e, kodru_mat.estado es, kodru_mat.nota_saida s, "
    "kodru_pdv.cupom c "
    "WHERE n.id_nota_fiscal = :id_nota_fiscal AND e.codigo_empresa(+) = n.codigo_empresa AND es.uf(+) = e.uf "
    "AND s.id_nota_fiscal(+) = n.id_nota_fiscal AND c.id_cupom(+) = s.id_cupom";

// A CT-e that has no cancellation date yet takes the database's current time, so
// data_cancelamento_cte has a value in either case.
const char* kSqlCancelamentoCTe =
    "SELECT c.id_cte, c.situacao, c.chave_acesso, c.numero_documento, c.numero_protocolo protocolo, "
    "c.codigo_empresa, es.fuso_horario fuso, "
    "TO_CHAR(NVL(c.data_cancelamento, SYSDATE), 'DD/MM/YYYY HH24:MI:SS') data_cancelamento_cte "
    "FROM kodru_fis.cte c, kodru_fis.empresa e, kodru_mat.estado es "
    "WHERE c.id_cte = :id_cte AND e.codigo_empresa(+) = c.codigo_empresa AND es.uf(+) = e.uf";

// Two times are delivered: data_hora_evento is the database's current time, while
// data_cancelamento_mdfe keeps a cancellation date already stored and falls back to the current
// time without one.
const char* kSqlCancelamentoMDFe =
    "SELECT m.id_mdfe, m.justificativa_cancelamento, m.data_cancelamento, m.situacao_mdfe, m.chave_acesso, "
    "m.numero_mdfe, kodru.so_numero(e.cgc) cnpj, NVL(m.data_cancelamento, SYSDATE) data_cancelamento_mdfe, "
    "TO_CHAR(SYSDATE, 'YYYY-MM-DD') || 'T' || TO_CHAR(SYSDATE, 'HH24:MI:SS') data_hora_evento, "
    "es.fuso_horario fuso, m.numero_protocolo protocolo "
    "FROM kodru_fis.mdfe m, kodru_fis.empresa e, kodru_mat.estado es "
    "WHERE m.id_mdfe = :id_mdfe AND e.codigo_empresa(+) = m.codigo_empresa AND es.uf(+) = e.uf";

// The closing date is sent as a date alone, such as 2024-05-03, and keeps a stored
// data_encerramento; the event time is the current one of the database.
const char* kSqlEncerramentoMDFe =
    "SELECT m.id_mdfe, m.data_encerramento, m.situacao_mdfe, m.chave_acesso, m.numero_mdfe, "
    "kodru.so_numero(e.cgc) cnpj, "
    "TO_CHAR(SYSDATE, 'YYYY-MM-DD') || 'T' || TO_CHAR(SYSDATE, 'HH24:MI:SS') data_hora_evento, "
    "TO_CHAR(NVL(m.data_encerramento, SYSDATE), 'YYYY-MM-DD') data_encerramento_mdfe, m.numero_protocolo, "
    "v.emitente_uf_codigo_ibge, v.emitente_municipio_codigo, es.fuso_horario "
    "FROM kodru_fis.mdfe m, kodru_fis.v_mdfe v, kodru_fis.empresa e, kodru_mat.estado es "
    "WHERE m.id_mdfe = :id_mdfe AND v.id_mdfe(+) = m.id_mdfe AND e.codigo_empresa(+) = m.codigo_empresa "
    "AND es.uf(+) = e.uf";

// The two tables are not joined to each other: each 'FA' address of the entity is paired with the
// company's mail settings. Two addresses give two rows; an entity without such an address gives
// none.
const char* kSqlEmail =
    "SELECT ee.email, p.servidor_smtp, p.email_remetente, p.porta_smtp, p.usuario_aut_smtp, p.senha_email "
    "FROM kodru_ven.entidade_email ee, kodru_nfe.parametros p "
    "WHERE ee.id_entidade = :id_entidade AND ee.tipo_mail = 'FA' AND p.codigo_empresa = :codigo_empresa";

// Collects the recipients from three places: the manifest's document line itself, the NF-e it
// names and the CT-e it names. UNION drops repeated entities, and DISTINCT drops an address that
// two entities share. The parameter id_mdfe occurs three times under one name.
const char* kSqlMDFeEmail =
    "SELECT DISTINCT ee.email, p.servidor_smtp, p.email_remetente, p.porta_smtp, p.usuario_aut_smtp, p.senha_email "
    "FROM kodru_ven.entidade_email ee, kodru_nfe.parametros p "
    "WHERE ee.tipo_mail = 'FA' AND p.codigo_empresa = :codigo_empresa AND ee.id_entidade IN ("
    "  SELECT d.destinatario_id_entidade FROM kodru_fis.mdfe_documento d WHERE d.id_mdfe = :id_mdfe "
    "  UNION SELECT n.id_entidade_dest FROM kodru_fis.mdfe_documento d, kodru_nfe.nota_fiscal n "
    "    WHERE d.id_mdfe = :id_mdfe AND n.id_nota_fiscal = d.id_nota_fiscal "
    "  UNION SELECT c.id_entidade_destinatario FROM kodru_fis.mdfe_documento d, kodru_fis.cte c "
    "    WHERE d.id_mdfe = :id_mdfe AND c.id_cte = d.id_cte)";

// CUPS destinations, in the order lpstat lists them; none when CUPS is not there.
std::vector<std::string> ImpressorasCups() {
    std::vector<std::string> nomes;
    int fd[2];
    // Without a pipe there is no way to read the list, so the result is empty, the same answer as
    // with no printers.
    if (pipe(fd) != 0) return nomes;
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    // In the child, standard output goes into the pipe, error messages are discarded, and the read
    // end, of no use there, is closed.
    posix_spawn_file_actions_adddup2(&acoes, fd[1], 1);
    posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", 0, 0);
    posix_spawn_file_actions_addclose(&acoes, fd[0]);
    const char* argv[] = {"lpstat", "-e", nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "lpstat", &acoes, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&acoes);
    // The parent has to give up its own write end, or read would never see the end of the output
    // and the loop below would hang.
    close(fd[1]);
    std::string saida;
    if (rc == 0) {
        char buf[512];
        // The output is drained before waitpid: a child blocked on a full pipe would never exit,
        // and waiting for it first would block both. waitpid then reaps the child so that no
        // zombie process remains.
        ssize_t n;
        while ((n = read(fd[0], buf, sizeof buf)) > 0) saida.append(buf, static_cast<size_t>(n));
        int st = 0;
        waitpid(pid, &st, 0);
    }
    close(fd[0]);
    TStringList l;
    l.SetText(saida);
    // Names are trimmed and blank lines skipped, so the result holds no empty entry.
    for (int i = 0; i < l.Count(); ++i)
        if (!Trim(l.Strings(i)).empty()) nomes.push_back(Trim(l.Strings(i)));
    return nomes;
}

}  // namespace

// A replaceable source of printer names. The constructor accepts an empty function too and then
// lists no printers.
std::function<std::vector<std::string>()> TF_eDoc_Nativo::ListaImpressoras = ImpressorasCups;

// ---------------------------------------------------------------- creation

TF_eDoc_Nativo::TF_eDoc_Nativo(TComponent* AOwner) : TF_Single_Form5(AOwner) {
    std::string nome = "F_eDoc_Nativo";
    // Component names must be unique under one owner: if F_eDoc_Nativo is taken the next tries are
    // F_eDoc_Nativo_1, F_eDoc_Nativo_2 and so on. Without an owner the first name is kept.
    for (int i = 1; AOwner && AOwner->FindComponent(nome); ++i) nome = "F_eDoc_Nativo_" + std::to_string(i);
    SetName(nome);
    SetCaption("Gerenciador e-Doc");

    spdNFe = new TspdNFe(this);
    spdNFe->SetName("spdNFe");
    spdCTe = new TspdCTe(this);
    spdCTe->SetName("spdCTe");
    spdMDFe = new TspdMDFe(this);
    spdMDFe->SetName("spdMDFe");

    PageControl1 = Cria<TPageControl>(this, this, "PageControl1");
    // Creates a tab sheet with its caption and attaches it to the page control. The entry methods
    // decide later which tabs are visible.
    auto aba = [&](const char* n, const char* titulo) {
        TTabSheet* t = Cria<TTabSheet>(this, PageControl1, n, titulo);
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

    Panel1 = Cria<TPanel>(this, this, "Panel1");
    Label15 = Cria<TLabel>(this, Panel1, "Label15", "Operações", 14);
    btnEnvia = Cria<TButton>(this, Panel1, "btnEnvia", "Envia", 11);
    btnResolve = Cria<TButton>(this, Panel1, "btnResolve", "Resolve", 92);
    btnCancela = Cria<TButton>(this, Panel1, "btnCancela", "Cancela", 169);
    btnEncerra = Cria<TButton>(this, Panel1, "btnEncerra", "Encerra", 246);
    // Closing applies to manifests, so the button stays hidden until gerenciarMDFe shows it.
    btnEncerra->SetVisible(false);
    LblDanfeDacte = Cria<TLabel>(this, Panel1, "LblDanfeDacte", "DANFE", 273);
    btnPreview = Cria<TButton>(this, Panel1, "btnPreview", "Preview", 273);
    btnImprime = Cria<TButton>(this, Panel1, "btnImprime", "Imprime", 351);
    btnComprovante = Cria<TButton>(this, Panel1, "btnComprovante", "Comprovantes", 432);
    Label17 = Cria<TLabel>(this, Panel1, "Label17", "Extras", 541);
    btnReenvia = Cria<TButton>(this, Panel1, "btnReenvia", "Reenvia Email", 540);
    btnExporta = Cria<TButton>(this, Panel1, "btnExporta", "Exporta XML", 621);
    btnInutiliza = Cria<TButton>(this, Panel1, "btnInutiliza", "Inutiliza", 691);
    btnDocumentos = Cria<TButton>(this, Panel1, "btnDocumentos", "Documentos", 738);
    BtnCertificados = Cria<TButton>(this, Panel1, "BtnCertificados", "Certificados", 810);
    btnTermoCompromisso = Cria<TButton>(this, Panel1, "btnTermoCompromisso", "Termo Compromisso", 810);
    BtnMonitoramento = Cria<TButton>(this, Panel1, "BtnMonitoramento", "Monitoramento", 914);
    btnGerarBoleto = Cria<TButton>(this, Panel1, "btnGerarBoleto", "Gerar Boleto", 990);
    btnGerarBoleto->SetHint("Gerar Boletos Pendentes");
    btnInserirCondutor = Cria<TButton>(this, TabSheetMDFe, "btnInserirCondutor", "Inserir Condutor");
    btnInserirCondutor->SetVisible(false);
    btnInserirCondutor->OnClick = [this](TObject* s) { btnInserirCondutorClick(s); };
    btnObservacaoMDFe = Cria<TButton>(this, TabSheetMDFe, "btnObservacaoMDFe", "Observações");
    btnObservacaoMDFe->OnClick = [this](TObject* s) { btnObservacaoMDFeClick(s); };

    GroupBoxProgresso = Cria<TGroupBox>(this, Panel1, "GroupBoxProgresso", "Progresso");
    RichProgresso = Cria<TRichEdit>(this, GroupBoxProgresso, "RichProgresso");
    RichProgresso->SetReadOnly(true);
    GroupBoxEdoc = Cria<TGroupBox>(this, Panel1, "GroupBoxEdoc", "Gerenciador e-Doc");
    lblAmbiente = Cria<TLabel>(this, GroupBoxEdoc, "lblAmbiente");
    comboModo = Cria<TComboBox>(this, GroupBoxEdoc, "comboModo");
    Cria<TLabel>(this, GroupBoxEdoc, "LabelModo", "Modo")->SetFocusControl(comboModo);
    Label22 = Cria<TLabel>(this, GroupBoxEdoc, "Label22", "Situação SCAN");
    lblSefaz = Cria<TLabel>(this, GroupBoxEdoc, "lblSefaz");
    lblScan = Cria<TLabel>(this, GroupBoxEdoc, "lblScan");
    lblImpressoras = Cria<TLabel>(this, GroupBoxEdoc, "lblImpressoras", "Impressoras");
    cmbImpressoras = Cria<TComboBox>(this, GroupBoxEdoc, "cmbImpressoras");
    btnAtualizaStatus = Cria<TButton>(this, GroupBoxEdoc, "btnAtualizaStatus", "Atualiza");
    GroupBoxMotivoContingencia = Cria<TGroupBox>(this, GroupBoxEdoc, "GroupBoxMotivoContingencia", "Motivo Contingência");
    GroupBoxMotivoContingencia->SetVisible(false);
    ComboBoxMotivoContingencia = Cria<TComboBox>(this, GroupBoxMotivoContingencia, "ComboBoxMotivoContingencia");

    Panel4 = Cria<TPanel>(this, this, "Panel4");
    b_SelecionarTodos = Cria<TSpeedButton>(this, Panel4, "b_SelecionarTodos");
    b_SelecionarTodos->SetHint("Selecionar Todos");
    b_DesmarcarTodos = Cria<TSpeedButton>(this, Panel4, "b_DesmarcarTodos");
    b_DesmarcarTodos->SetHint("Desmarcar Todos");
    b_InverterSelecao = Cria<TSpeedButton>(this, Panel4, "b_InverterSelecao");
    b_InverterSelecao->SetHint("Inverter Seleção");
    Pnl_Impressao = Cria<TPanel>(this, this, "Pnl_Impressao");
    Pnl_Impressao->SetVisible(false);
    criarPainelImpressao();
    pnlVerificaCertificado = Cria<TPanel>(this, this, "pnlVerificaCertificado");
    lblInfoCertificado = Cria<TLabel>(this, pnlVerificaCertificado, "lblInfoCertificado");
    lblInfoDataCertificado = Cria<TLabel>(this, pnlVerificaCertificado, "lblInfoDataCertificado");
    pnlAlerta = Cria<TPanel>(this, this, "pnlAlerta");
    pnlAlerta->SetVisible(false);
    lblTextoDocumentosPendentes = Cria<TLabel>(this, pnlAlerta, "lblTextoDocumentosPendentes");
    GroupCancelamento = Cria<TGroupBox>(this, TabSheetNFe, "GroupCancelamento", "Cancelamento");
    GroupCancelamento->SetVisible(false);

    TimerAtualizaStatus = new TTimer(this);
    TimerAtualizaStatus->SetName("TimerAtualizaStatus");
    TimerAtualizaStatus->SetInterval(180000);
    // Works once per start: after 180000 ms, three minutes, it enables the status button again and
    // stops itself.
    TimerAtualizaStatus->OnTimer = [this](TObject*) {
        btnAtualizaStatus->SetEnabled(true);
        TimerAtualizaStatus->SetEnabled(false);
    };
    TimerAtualizaStatus->SetEnabled(true);
    TimerStandBy = new TTimer(this);
    TimerStandBy->SetName("TimerStandBy");
    TimerStandBy->SetInterval(60000);
    TimerStandBy->SetEnabled(false);
    // Once enabled, recomputes the contingency indicators every 60 seconds for the emission form
    // in use at that moment. It is created switched off.
    TimerStandBy->OnTimer = [this](TObject*) { TrataIndicadoresContingencia(formaEmissaoAtual()); };
    btnContingencia = Cria<TButton>(this, pnlAlerta, "btnContingencia");
    btnContingencia->SetHint("Visualizar e Transmitir Documentos EPEC não Autorizados");
    btnContingencia->OnClick = [this](TObject* s) { btnContingenciaClick(s); };

    // Each query is owned by the form and is only prepared here; the entry and selection methods
    // open it when they need it.
    auto query = [&](const char* n, const char* sql) {
        TQuery* q = new TQuery(this);
        q->SetName(n);
        q->DatabaseName = "Data_Base";
        q->SQL.SetText(sql);
        return q;
    };
    Q_Parametros = query("Q_Parametros", kSqlParametros);
    // Attached to the query so that the logo and template paths follow the company each time
    // abrirParametros reopens it.
    Q_Parametros->AfterOpen = [this](TDataSet* d) { Q_ParametrosAfterOpen(d); };
    Q_ParametrosVendas = query("Q_ParametrosVendas", kSqlParametrosVendas);
    Q_NFe = query("Q_NFe", kSqlNFe);
    Q_NotasDestinadas = query("Q_NotasDestinadas", edoc_importado::kSqlNotasDestinadas);
    Q_NFe->CachedUpdates = true;
    // the note's XML (an NFC-e's from its coupon), its TX2, receipt and pending boletos
    Q_NFeSelecionada = query("Q_NFeSelecionada",
                             edoc_comum::SqlNFeSelecionada("NVL(n.arquivo_nfe, cp.xml_sefaz) arquivo_nfe, n.arquivo_tx2, "
                                                           "n.numero_recibo, " +
                                                               edoc_romaneio::SqlBoletosPendentes("n", "s.sequencial_nota_saida") +
                                                               ", ",
                                                           false)
                                 .c_str());
    // the batch writes the database's numbering into the list and the selected rows
    Q_NFeSelecionada->CachedUpdates = true;
    Q_Cte = query("Q_Cte", kSqlCTe);
    // SEL is a constant in the SELECT and not a table column. With cached updates the ticks are
    // edited and posted in memory, without an UPDATE being sent to the database.
    Q_Cte->CachedUpdates = true;
    Q_CTeSelecionado = query("Q_CTeSelecionado", edoc_comum::SqlCTeSelecionado("c.arquivo_cte, ").c_str());
    Q_MDFe = query("Q_MDFe", kSqlMDFe);
    Q_MDFe->CachedUpdates = true;
    edoc_viagem::FormatosMDFe(Q_MDFe);
    Q_MDFeSelecionado = query("Q_MDFeSelecionado", kSqlMDFeSelecionado);
    Q_cancelamento = query("Q_cancelamento", kSqlCancelamento);
    Q_CancelamentoCTe = query("Q_CancelamentoCTe", kSqlCancelamentoCTe);
    Q_CancelamentoMDFe = query("Q_CancelamentoMDFe", kSqlCancelamentoMDFe);
    Q_EncerramentoMDFe = query("Q_EncerramentoMDFe", kSqlEncerramentoMDFe);
    Q_email = query("Q_email", kSqlEmail);
    Q_MDFeEmail = query("Q_MDFeEmail", kSqlMDFeEmail);
    Q_Observacoes = query("Q_Observacoes", edoc_comum::SqlObservacoes());
    Q_DadosCondutorMDFe = query("Q_DadosCondutorMDFe",
                                "SELECT e.id_entidade, e.cpf_cnpj, e.nome FROM kodru_rh.funcionario f, kodru_ven.entidade e "
                                "WHERE f.codigo_funcionario = :CODIGO AND e.id_entidade = f.id_entidade");
    CartaFrete = new TCartaFreteEdoc(this);
    VoucherDevolucao = new TVoucherDevolucao(this);
    CanhotosPendentes = new TCanhotosPendentes(this);
    ValePalletNFe = new TValePalletNFe(this);
    // These two are shortcuts to queries that CartaFrete created; they add no ownership.
    Q_CartaFrete = CartaFrete->Q_CartaFrete;
    Q_CartaFreteImpressa = CartaFrete->Q_CartaFreteImpressa;

    auto fonte = [&](const char* n, TQuery* q) {
        TDataSource* d = new TDataSource(this);
        d->SetName(n);
        d->SetDataSet(q);
        return d;
    };
    DS_NFe = fonte("DS_NFe", Q_NFe);
    DS_Cte = fonte("DS_Cte", Q_Cte);
    DS_MDFe = fonte("DS_MDFe", Q_MDFe);
    DS_Observacoes = fonte("DS_Observacoes", Q_Observacoes);
    auto texto = [&](const char* n, const char* campo) {
        TDBText* t = Cria<TDBText>(this, TabSheetNFe, n);
        t->SetDataSource(DS_NFe);
        t->SetDataField(campo);
        return t;
    };
    DBTextNumeroDocumento = texto("DBTextNumeroDocumento", "NUMERO_DOCUMENTO");
    DBTextNomeDest = texto("DBTextNomeDest", "NOME_DEST");
    DBTextChaveAcesso = texto("DBTextChaveAcesso", "CHAVE_ACESSO");
    DBTextSituacao = texto("DBTextSituacao", "SITUACAO_NOTA");
    DBTextModo = texto("DBTextModo", "MODO");
    DBTextProtocolo = texto("DBTextProtocolo", "PROTOCOLO");
    PnlProtocolo = Cria<TPanel>(this, TabSheetNFe, "PnlProtocolo");
    // The helper above creates the text on the NF-e tab; this one is moved into its panel, which
    // therefore has to exist first.
    DBTextProtocolo->SetParent(PnlProtocolo);

    cxGridCTe = edoc_romaneio::CriaVisao(this, TabSheetCTe, DS_Cte, "cxGridCTe", "cxGridDBTCTeAvulso",
                                         {{"NUMERO_DOCUMENTO", "Número"}, {"SERIE", "Série"}, {"CHAVE_ACESSO", "Chave"},
                                          {"DESCRICAO_SITUACAO", "Situação"}, {"ID_CTE", "", false}},
                                         cxGridDBTCTeAvulso);
    auto* checkCTe = cxGridDBTCTeAvulso->GetColumnByFieldName("SEL")->PropertiesAs<TcxCheckBoxProperties>();
    // Posts a tick as soon as it is clicked, not when the user leaves the row, so the handler on
    // the next line can adapt the buttons at once.
    checkCTe->ImmediatePost = true;
    checkCTe->OnEditValueChanged = [this](TObject* s) { cxGridDBTCTeAvulsoSelPropertiesEditValueChanged(s); };
    criarAbaNFSe();
    criarAbaRomaneio();
    criarAbaOrdemCompra();
    criarComponentesCTe();
    criarAbaViagem();
    cxGridMDFe = edoc_viagem::CriaGradeMDFe(this, TabSheetMDFe, DS_MDFe, cxGridDBTVMDFe);

    btnEnvia->OnClick = [this](TObject* s) { btnEnviaClick(s); };
    btnResolve->OnClick = [this](TObject* s) { btnResolveClick(s); };
    btnCancela->OnClick = [this](TObject* s) { btnCancelaClick(s); };
    btnImprime->OnClick = [this](TObject* s) { btnImprimeClick(s); };
    btnPreview->OnClick = [this](TObject* s) { btnPreviewClick(s); };
    btnEncerra->OnClick = [this](TObject* s) { btnEncerraClick(s); };
    btnInutiliza->OnClick = [this](TObject* s) { btnInutilizaClick(s); };
    btnReenvia->OnClick = [this](TObject* s) { btnReenviaClick(s); };
    btnExporta->OnClick = [this](TObject* s) { btnExportaClick(s); };
    btnAtualizaStatus->OnClick = [this](TObject* s) { btnAtualizaStatusClick(s); };
    BtnMonitoramento->OnClick = [this](TObject* s) { BtnMonitoramentoClick(s); };
    comboModo->OnChange = [this](TObject* s) { comboModoChange(s); };
    cmbImpressoras->OnCloseUp = [this](TObject* s) { cmbImpressorasCloseUp(s); };
    b_SelecionarTodos->OnClick = [this](TObject*) { marcarSelecao(1); };
    b_DesmarcarTodos->OnClick = [this](TObject*) { marcarSelecao(0); };
    b_InverterSelecao->OnClick = [this](TObject*) { marcarSelecao(-1); };
    PageControl1->OnChange = [this](TObject* s) { PageControl1Change(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject*, TCloseAction& acao) {
        RichProgresso->Lines()->Clear();
        acao = caFree;
    };

    // FormCreate's own steps.
    FSemControle = false;
    vParametroDataFaturamento = 0;
    vDataFaturamento.clear();
    V_ValidaSigSifApuracaoFechamentoAbate = false;
    V_ExistGuiaRecolhimento = false;
    TabSheetDFe->SetTabVisible(false);
    // Both an empty function and a system without printers give an empty list here.
    const std::vector<std::string> impressoras = ListaImpressoras ? ListaImpressoras() : std::vector<std::string>{};
    for (const std::string& i : impressoras) cmbImpressoras->Items()->Add(i);
    // The blank last entry lets the user go back to no printer; it is pointless, and not added,
    // when the list is empty.
    if (!impressoras.empty()) cmbImpressoras->Items()->Add("");
    lerConfiguracaoConsulta();
    // The printer remembered for NF-e is read after the combo box is filled, so the selection that
    // follows has both the name and the entries to work with.
    TIniFile ini(GetNomeDiretorioTemp() + "eDOC.ini");
    FNomeImpressora = ini.ReadString("NFe", "Printer", "");
    selecionarImpressoraNFe();
}

TF_eDoc_Nativo::~TF_eDoc_Nativo() {
    // The global instance is left as it is: the factory clears it before the next screen.
    delete spdNFCe;
}

void RegistraEDocNativo() {
    // Registers a factory that builds a new screen for each request and returns it together with
    // its three document components.
    RegistraGerenciadorEdocNativo([]() {
        // Cleared first so that, if the constructor throws, the global does not keep pointing to
        // an earlier screen that may be gone.
        F_eDoc_Nativo = nullptr;
        F_eDoc_Nativo = new TF_eDoc_Nativo(Application);
        TGerenciadorEdocNativo g;
        g.gerenciador = F_eDoc_Nativo;
        g.spdNFe = F_eDoc_Nativo->spdNFe;
        g.spdCTe = F_eDoc_Nativo->spdCTe;
        g.spdMDFe = F_eDoc_Nativo->spdMDFe;
        return g;
    });
}

std::string TF_eDoc_Nativo::ArquivoConfiguracaoUsuario() { return vs::os::UserConfigFolder() + "nfeConfig.ini"; }
std::string TF_eDoc_Nativo::ArquivoConfiguracaoPrograma() { return vs::os::ExecutableFolder() + "nfeConfig.ini"; }

void TF_eDoc_Nativo::lerConfiguracaoConsulta() {
    // The program's folder is only read: an installation without write rights there still
    // starts. The defaults go to the user's own copy of the file, which the components read
    // from then on (it starts as a copy of the program's, so nothing of it is lost).
    std::vector<std::pair<std::string, std::string>> padroes;
    {
        TIniFile ini(ArquivoConfiguracaoLeitura("nfeConfig.ini"));
        // Reads one setting; an absent or blank key takes the default and is noted for writing.
        // With IntervaloConsulta=8000 and no NumeroTentativas, the fields become 8000 and 2, and
        // only NumeroTentativas is written later.
        auto le = [&](const char* chave, const char* padrao, int& destino) {
            std::string v = Trim(ini.ReadString("NFe", chave, ""));
            if (v.empty()) {
                v = padrao;
                padroes.emplace_back(chave, padrao);
            }
            destino = StrToInt(v);
        };
        le("IntervaloConsulta", "5000", FIntervaloConsultaSefaz);
        le("NumeroTentativas", "2", FNumeroTentativas);
    }
    // With both keys present nothing is written. The reading ini object has already gone out of
    // scope here, so it is not open beside the writing one.
    if (padroes.empty()) return;
    TIniFile gravacao(ArquivoConfiguracaoGravacao("nfeConfig.ini"));
    for (const auto& [chave, valor] : padroes) gravacao.WriteString("NFe", chave, valor);
}

// Has to run before anything that reads Q_Parametros or Q_ParametrosVendas, such as
// aplicarModoEmissaoNFe. Both queries are closed first so that they run again for the new company,
// and opening the first one also sets the logo and template paths.
void TF_eDoc_Nativo::abrirParametros(int codigo_empresa) {
    Q_Parametros->Close();
    Q_Parametros->ParamByName("codigo_empresa")->SetAsInteger(codigo_empresa);
    Q_Parametros->Open();
    Q_ParametrosVendas->Close();
    Q_ParametrosVendas->ParamByName("CODIGO_EMPRESA")->SetAsInteger(codigo_empresa);
    Q_ParametrosVendas->Open();
    vPermiteContigenciaFSDA = PermiteContingenciaFSDA(codigo_empresa);
}

void TF_eDoc_Nativo::Q_ParametrosAfterOpen(TDataSet* d) {
    Caminho_Logo = Txt(d, "ARQUIVO_LOGO");
    Caminho_RTM = Txt(d, "ARQUIVO_RTM");
    // A company without its own template uses the portrait DANFE from the component's template
    // folder.
    if (Caminho_RTM.empty()) Caminho_RTM = spdNFe->DiretorioTemplates + "Danfe\\retrato.rtm";
}

// ---------------------------------------------------------------- log and helpers

bool TF_eDoc_Nativo::paisModo5860() {
    Variant v = ValorConfiguracao("CODIGO_PAIS_EMPRESA");
    return !v.IsNullOrEmpty() && v.AsInteger() == 5860;
}

void TF_eDoc_Nativo::exibirLog(const std::string& texto, TColor cor) {
    // The configuration is looked up only for a non-empty text, thanks to the short circuit, so
    // blank lines cost no lookup.
    edoc_comum::ExibeLog(RichProgresso, texto, cor, !texto.empty() && paisModo5860());
}

void TF_eDoc_Nativo::limparLog() { RichProgresso->Lines()->Clear(); }

void TF_eDoc_Nativo::Registra_Log_Retorno(const std::string& form, const std::string& action, const std::string& obs) {
    try {
        QueryPtr q = Consulta("INSERT INTO kodru.log_kodru (usuario, data, form, action, observacao) "
                              "VALUES (USER, SYSDATE, :form, :action, :obs)");
        q->ParamByName("form")->SetAsString(form);
        q->ParamByName("action")->SetAsString(action);
        q->ParamByName("obs")->SetAsString(obs);
        q->ExecSQL();
    } catch (const std::exception&) {
        // the audit row never stops the operation it records
    }
}

// Switches two groups of buttons. With (false, false) both go off while an operation runs; with
// (false, true) the main actions are off but documents, receipts and the other extras stay usable;
// with habilitar true both are on. The second group tolerates buttons that are still null.
void TF_eDoc_Nativo::habilitarBotoes(bool habilitar, bool extras) {
    for (TButton* b : {btnEnvia, btnResolve, btnCancela, btnImprime, btnPreview, btnReenvia, btnExporta, btnInutiliza,
                       btnEncerra, btnAtualizaStatus})
        b->SetEnabled(habilitar);
    for (TButton* b : {btnObservacoesRomaneio, btnDocumentos, btnTermoCompromisso, btnObservacoesCompraGado, btnComprovante,
                       btnGerarBoleto})
        if (b) b->SetEnabled(habilitar || extras);
}

TQuery* TF_eDoc_Nativo::datasetDocumentoAtual() {
    // The active tab's list has priority. If it offers none, the first open list with rows is
    // taken, in the fixed order below, so callers must accept null when nothing is open.
    if (TQuery* q = edoc_comum::ListaDaPaginaAtiva(*this)) return q;
    for (TQuery* q : {Q_NFe, Q_Romaneio, Q_OrdemCompra, Q_Cte, Q_Viagem, Q_NFSe, Q_MDFe})
        if (q && q->Active() && !q->IsEmpty()) return q;
    return nullptr;
}

// The company comes from the current row of the current list, so a list must be open before this
// is called; 0 means there is none.
int TF_eDoc_Nativo::empresaAtual() {
    TQuery* d = datasetDocumentoAtual();
    return d ? d->FieldByName("CODIGO_EMPRESA")->AsInteger() : 0;
}

bool TF_eDoc_Nativo::abaMDFeAtiva() { return TabSheetMDFe->TabVisible() && PageControl1->ActivePage() == TabSheetMDFe; }
bool TF_eDoc_Nativo::abaCTeAtiva() {
    // The trip tab lists CT-e as well, so the buttons treat it like the CT-e tab.
    return (TabSheetCTe->TabVisible() && PageControl1->ActivePage() == TabSheetCTe) ||
           (TabSheetViagem->TabVisible() && PageControl1->ActivePage() == TabSheetViagem);
}
bool TF_eDoc_Nativo::abaNFSeAtiva() { return TabSheetNFSe->TabVisible() && PageControl1->ActivePage() == TabSheetNFSe; }

std::string TF_eDoc_Nativo::GetNomeDiretorioTemp() {
    try {
        return vs::os::TempFolder();
    } catch (const std::exception&) {
        // An empty folder turns the callers' path into a bare file name, so failing to find the
        // temporary folder does not stop the screen.
        return std::string();
    }
}

void TF_eDoc_Nativo::Espera(int ms) {
    if (ms <= 0) return;
    if (vs::clock::IsFrozen()) {
        // With a frozen clock the wait is simulated: the clock is moved on by the same span, in
        // days, and nothing sleeps. A day has 86400000 ms, so 43200000 ms would advance it by 0.5.
        vs::clock::Advance(ms / 86400000.0);
        Application->ProcessMessages();
        return;
    }
    // Slices keep the screen painting its log while the authority is given time.
    for (int feito = 0; feito < ms; feito += 100) {
        Application->ProcessMessages();
        // The last slice covers only what is left: a wait of 250 ms sleeps 100, 100 and 50.
        usleep(static_cast<useconds_t>(std::min(100, ms - feito)) * 1000);
    }
}

// Turns an error that a component returned as text into a real exception. The word may stand
// anywhere and in any case, so "Exception: timeout" is thrown, trimmed, while other replies pass
// without effect.
void TF_eDoc_Nativo::validaException(const std::string& retorno) {
    if (AnsiUpperCase(retorno).find("EXCEPTION") == std::string::npos) return;
    throw Exception(Trim(retorno));
}

std::string TF_eDoc_Nativo::buscarDescricaoSituacao(const std::string& situacao) {
    QueryPtr q = Consulta("SELECT substr(kodru_nfe.descricao_situacao(:situacao),1,100) descricao_situacao FROM dual");
    q->ParamByName("situacao")->SetAsString(situacao);
    q->Open();
    // A select from dual returns exactly one row, so the field can be read without an empty test.
    return q->Fields.Fields(0)->AsString();
}

// Takes the environment from what the label shows: a caption "Homologação" gives "H". The label is
// created without a caption, so the result is empty until a status has filled it.
std::string TF_eDoc_Nativo::ambienteLetra() {
    std::string a = Trim(lblAmbiente->Caption());
    return a.empty() ? std::string() : AnsiUpperCase(a.substr(0, 1));
}

void TF_eDoc_Nativo::executarBloco(const std::string& sql, const std::vector<std::pair<std::string, Variant>>& params,
                                   const std::string& lead) {
    edoc_comum::ExecutaBloco(sql, params, lead);
}

// ---------------------------------------------------------------- entry contract

void TF_eDoc_Nativo::parametroControleDataFaturamento(int p, const std::string& d, int e) {
    vParametroDataFaturamento = p;
    vDataFaturamento = d;
    vCodigoEmpresa = e;
}

void TF_eDoc_Nativo::mostrarSomente(TTabSheet* aba) {
    // Hiding everything first makes the result independent of the tabs an earlier step had shown.
    // Other tabs can be added afterwards, as habilitaEdocViagem does for the manifests.
    for (int i = 0; i < PageControl1->PageCount(); ++i) PageControl1->Pages(i)->SetTabVisible(false);
    aba->SetTabVisible(true);
    PageControl1->SetActivePage(aba);
}

// Needs abrirParametros first. The electronic panels and the plain printing panel exclude each
// other; a company without a sales parameter row gets the plain one, and neither certificate nor
// contingency reasons are loaded for it.
bool TF_eDoc_Nativo::aplicarModoEmissaoNFe() {
    const bool eletronica = !Q_ParametrosVendas->IsEmpty() && Q_ParametrosVendas->FieldByName("UTILIZA_NFE")->AsInteger() == 1;
    Panel1->SetVisible(eletronica);
    pnlVerificaCertificado->SetVisible(eletronica);
    Pnl_Impressao->SetVisible(!eletronica);
    if (eletronica) {
        VerificaVencimentoCertificado("nfe");
        carregarMotivosContingencia(Txt(Q_Parametros, "EDOC_MOTIVOS_CONTINGENCIA"));
    }
    return eletronica;
}

void TF_eDoc_Nativo::posicionarImpressao(int esquerda) {
    LblDanfeDacte->SetLeft(esquerda);
    btnPreview->SetLeft(esquerda);
    // The print button sits 5 to the right of the preview button: at 273 with a width of 75 it
    // starts at 353. With the preview hidden it takes the preview's place, so that button's
    // visibility must be settled before this call.
    btnImprime->SetLeft(btnPreview->Visible() ? btnPreview->Left() + btnPreview->Width() + 5 : btnPreview->Left());
}

// The CT-e entries' settings: the list's company, the CT-e certificate, modes and status.
void TF_eDoc_Nativo::prepararCTe() {
    // The company is taken from the open list, so the caller must have opened it and found rows.
    // The parameters come next because the contingency reasons are read from them.
    abrirParametros(empresaAtual());
    VerificaVencimentoCertificado("cte");
    carregarMotivosContingencia(Txt(Q_Parametros, "EDOC_MOTIVOS_CONTINGENCIA"));
    posicionarImpressao(273);
    componenteSteps(nullptr, spdCTe, nullptr);
}

void TF_eDoc_Nativo::gerenciarViagem() {
    // the trips of list 14 are the screen's only for this entry
    const edoc_romaneio::TListaCargasDaTela final_;
    mostrarSomente(TabSheetViagem);
    for (TButton* b : {btnExportaRomaneioExcel, BtnCertificados, btnTermoCompromisso, btnComprovante, btnEncerra})
        b->SetVisible(false);
    Panel4->SetVisible(true);
    btnDocumentos->SetVisible(true);
    LblDanfeDacte->SetCaption("DACTE");
    Q_Viagem->Close();
    Q_Viagem->Open();
    // An empty list ends the entry before any parameter is loaded, as there is no row to take the
    // company from.
    if (Q_Viagem->IsEmpty()) {
        MessageDlg("Nenhum documento eletrônico a ser gerenciado", mtWarning, {mbOK});
        return;
    }
    prepararCTe();
    Q_Viagem->First();
    // The first row's trip becomes the selected one and decides which manifests are looked for;
    // the 0 stands in the load's position, since this entry has no load.
    v_sequencial_viagem_selecionada = Q_Viagem->FieldByName("ID_CTE_VIAGEM")->AsInteger();
    verificaViagemMDFe(0, v_sequencial_viagem_selecionada);
    ShowModal();
}

// Returns the note's id and situation as they stand after the dialog. Each path that leaves before
// ShowModal returns the default-constructed result, so callers have to expect one without a note.
TNFe TF_eDoc_Nativo::gerenciarNFe(int id_nota_fiscal) {
    TNFe r;
    mostrarSomente(TabSheetNFe);
    Panel4->SetVisible(false);
    btnComprovante->SetVisible(true);
    btnEncerra->SetVisible(false);
    Q_NFe->Close();
    Q_NFe->ParamByName("id_nota_fiscal")->SetAsInteger(id_nota_fiscal);
    Q_NFe->Open();
    Q_NotasDestinadas->Close();
    // The query for imported notes is opened only when the screen was called for an inbound
    // invoice; otherwise it stays closed.
    if (vIdentificador == edoc_importado::kIdentificadorNotaEntrada) {
        Q_NotasDestinadas->ParamByName("id_nota_fiscal")->SetAsInteger(id_nota_fiscal);
        Q_NotasDestinadas->Open();
    }
    // an imported inbound document takes the DFe tab even beside an own row
    if (documentoImportado()) {
        mostrarDocumentoImportado();
        return r;
    }
    if (Q_NFe->IsEmpty()) {
        // An inbound invoice typed by hand (not imported) has no e-document of its own either.
        Variant importada = BuscaValor("KODRU_MAT.NOTA_ENTRADA", "IMPORTADA", "ID_NOTA_FISCAL", "", Variant(id_nota_fiscal));
        if (importada.IsNullOrEmpty() || importada.AsInteger() == 0)
            MessageDlg("Não foi encontrado nenhum documento eletrônico a ser gerenciado", mtWarning, {mbOK});
        MessageDlg("Nenhum documento eletrônico (Próprio) a ser gerenciado", mtWarning, {mbOK});
        return r;
    }
    FIs_NFCe = Q_NFe->FieldByName("IS_NFCE")->AsInteger() == 1;
    const int empresa = Q_NFe->FieldByName("CODIGO_EMPRESA")->AsInteger();
    // The NFC-e component is created for the first such note and then reused by this form; the
    // destructor frees it.
    if (FIs_NFCe && !spdNFCe) spdNFCe = CriaComponenteNFCe(empresa);
    abrirParametros(empresa);
    GroupCancelamento->SetVisible(Txt(Q_NFe, "SITUACAO") == "C");
    // The form is 605 high with the button panel. Without it, the height is 607 less that of the
    // hidden panel, so no gap remains.
    SetHeight(aplicarModoEmissaoNFe() ? 605 : 607 - Panel1->Height());
    posicionarImpressao(273);
    // For an NFC-e no component is passed, because sending and resolving such notes is refused by
    // the buttons of this screen.
    componenteSteps(FIs_NFCe ? nullptr : spdNFe, nullptr, nullptr);
    V_ExistGuiaRecolhimento = false;
    // an inbound invoice of a cattle settlement: its order's payment guides lock the cancellation
    if (Txt(Q_NFe, "ORIGEM") == "FE") {
        // A result of 0 or less means no purchase order is tied to the note, and then no guide is
        // looked up.
        const int ordem = TIntegracoesEdoc::ordemCompraAcerto(Q_NFe->FieldByName("SEQUENCIAL_NOTA")->AsInteger());
        if (ordem > 0) V_ExistGuiaRecolhimento = TIntegracoesEdoc::existeGuiaRecolhimento(ordem, empresa);
    }
    const edoc_romaneio::TListaCargasDaTela final_{vIdentificador == edoc_importado::kIdentificadorNotaEntrada};
    // The same flag that marks the inbound entry decides whether the loads of the note are shown
    // too.
    if (final_.limpa) mostrarCargasDaNota(id_nota_fiscal);
    ShowModal();
    if (Q_NFe->Active() && !Q_NFe->IsEmpty()) {
        // The user may have sent or cancelled the note in the dialog, so the row is read again
        // before its situation is returned. If it is gone by then, the result keeps its defaults.
        Q_NFe->Close();
        Q_NFe->Open();
        if (!Q_NFe->IsEmpty()) {
            r.id_nota = Q_NFe->FieldByName("ID_NOTA_FISCAL")->AsInteger();
            r.situacao = Txt(Q_NFe, "SITUACAO");
            r.descricao_situacao = Txt(Q_NFe, "SITUACAO_NOTA");
        }
    }
    V_ExistGuiaRecolhimento = false;
    return r;
}

void TF_eDoc_Nativo::gerenciarCTe() {
    mostrarSomente(TabSheetCTe);
    Panel4->SetVisible(true);
    btnEncerra->SetVisible(false);
    btnComprovante->SetVisible(false);
    btnDocumentos->SetVisible(false);
    LblDanfeDacte->SetCaption("DACTE");
    Q_Cte->Close();
    Q_Cte->Open();
    if (Q_Cte->IsEmpty()) {
        MessageDlg("Nenhum documento eletrônico (Próprio) a ser gerenciado", mtWarning, {mbOK});
        return;
    }
    prepararCTe();
    ShowModal();
    // Emptied only after the dialog: Q_Cte reads list 15 at each opening, so clearing it earlier
    // would leave the grid without rows on a refresh.
    LimpaClausulaIn(15);
}

void TF_eDoc_Nativo::gerenciarMDFe() {
    mostrarSomente(TabSheetMDFe);
    Panel4->SetVisible(true);
    btnEncerra->SetVisible(true);
    btnPreview->SetVisible(true);
    btnExporta->SetVisible(true);
    for (TButton* b : {btnInserirCondutor, btnComprovante, btnInutiliza, btnDocumentos, btnTermoCompromisso, BtnCertificados})
        b->SetVisible(false);
    LblDanfeDacte->SetCaption("DAMDFE");
    // Moves the preview and print buttons to 350, clear of the close button, which starts at 246
    // and is visible in this entry.
    posicionarImpressao(350);
    Q_MDFe->Close();
    Q_MDFe->Open();
    if (Q_MDFe->IsEmpty()) {
        MessageDlg("Nenhum documento eletrônico (Próprio) a ser gerenciado", mtWarning, {mbOK});
        return;
    }
    abrirParametros(empresaAtual());
    VerificaVencimentoCertificado("mdfe");
    carregarMotivosContingencia(Txt(Q_Parametros, "EDOC_MOTIVOS_CONTINGENCIA"));
    componenteSteps(nullptr, nullptr, spdMDFe);
    ShowModal();
    // List 16 must last as long as the dialog, because marcarTodosMDFe and atualizarGradeMDFe
    // reopen Q_MDFe while it is shown.
    LimpaClausulaIn(16);
}

void TF_eDoc_Nativo::FormShow(TObject* Sender) {
    TF_Single_Form5::FormShow(Sender);
    // The alert starts hidden and disabled at each showing; the contingency steps below then work
    // from that known state.
    pnlAlerta->SetVisible(false);
    pnlAlerta->SetEnabled(false);
    try {
        HabilitarControleContingenciaEPEC(true);
    } catch (const EAbort&) {
        // the interval is missing: the warning was shown and the alert is not computed
        return;
    }
    TrataIndicadoresContingencia(formaEmissaoAtual());
}

// ---------------------------------------------------------------- selection

TQuery* TF_eDoc_Nativo::selecionarNFe() {
    // The NFS-e tab has its own selection and leaves through it before lists 1 and 10 are touched.
    if (abaNFSeAtiva()) return selecionarNFSe();
    LimpaClausulaIn(1);
    LimpaClausulaIn(10);
    // On the load tab SelecionaNotas makes the selection and its count is kept. The purchase order
    // tab adds its ticked rows to list 1, and the single NF-e view adds its current note. If
    // nothing applies, list 1 stays empty and the query opens without rows.
    if (abaRomaneioAtiva()) V_QtdeReentradaSelecionado = edoc_romaneio::SelecionaNotas(DBTVRomaneio);
    else if (abaOrdemCompraAtiva())
        for (const Variant& id : edoc_romaneio::Marcados(DBTVOrdemCompra, "ID_NOTA_FISCAL")) InsereClausulaIn(1, id);
    else if (Q_NFe->Active() && !Q_NFe->IsEmpty()) InsereClausulaIn(1, Q_NFe->FieldByName("ID_NOTA_FISCAL")->Value());
    // Reopening is what makes the query see the new key list. The result is the form's own query,
    // so callers must not free it, and the next call changes its rows.
    Q_NFeSelecionada->Close();
    Q_NFeSelecionada->Open();
    return Q_NFeSelecionada;
}

namespace {
void SelecaoMarcada(TQuery* lista, const char* chave) {
    // The list is emptied even when the source query is closed, so an earlier selection cannot be
    // taken for the present one.
    LimpaClausulaIn(1);
    if (!lista->Active()) return;
    // Returns the cursor to the user's row once the loop is over.
    TBookmarkGuard volta(lista);
    for (lista->First(); !lista->Eof(); lista->Next())
        if (Txt(lista, "SEL") == "1") InsereClausulaIn(1, lista->FieldByName(chave)->Value());
}
}  // namespace

TQuery* TF_eDoc_Nativo::selecionarCTe() {
    // listaCTe supplies the query to scan, so the same code serves the CT-e and trip tabs.
    SelecaoMarcada(listaCTe(), "ID_CTE");
    Q_CTeSelecionado->Close();
    Q_CTeSelecionado->Open();
    return Q_CTeSelecionado;
}

TQuery* TF_eDoc_Nativo::selecionarMDFe() {
    SelecaoMarcada(Q_MDFe, "ID_MDFE");
    Q_MDFeSelecionado->Close();
    Q_MDFeSelecionado->Open();
    return Q_MDFeSelecionado;
}

void TF_eDoc_Nativo::marcarTodosMDFe(int valor) {
    // Reopening brings the current situations from the database and drops the ticks held in
    // memory; the loop then gives each row the same value.
    Q_MDFe->Close();
    Q_MDFe->Open();
    for (Q_MDFe->First(); !Q_MDFe->Eof(); Q_MDFe->Next()) {
        Q_MDFe->Edit();
        Q_MDFe->FieldByName("SEL")->SetAsInteger(valor);
        Q_MDFe->Post();
    }
    Q_MDFe->First();
}

// The selection bar works on the current tab's list; its rows are found by their own key, as
// two documents may share a number in different series.
void TF_eDoc_Nativo::marcarSelecao(int valor) {
    // A negative valor inverts the ticks, 0 clears them and 1 sets them. Manifests have their own
    // routines; the other lists go through the table below.
    if (abaMDFeAtiva()) {
        if (valor < 0) inverterSelecaoMDFe();
        else marcarTodosMDFe(valor);
        return;
    }
    struct Pagina {
        TTabSheet* aba;
        TQuery* lista;
        TcxGridTableView* grade;
        const char* chave;
        bool romaneio;
    };
    const Pagina paginas[] = {{TabSheetRomaneio, Q_Romaneio, DBTVRomaneio, "ID_NOTA_FISCAL", true},
                              {TabSheetOrdemCompra, Q_OrdemCompra, DBTVOrdemCompra, "ID_NOTA_FISCAL", false},
                              {TabSheetCTe, Q_Cte, cxGridDBTCTeAvulso, "ID_CTE", false},
                              {TabSheetViagem, Q_Viagem, cxGridDBTViagem, "ID_CTE", false}};
    for (const Pagina& p : paginas) {
        // Only the visible, active tab is treated. On a tab that is not in the table, such as the
        // single NF-e view, the buttons do nothing.
        if (!p.aba->TabVisible() || PageControl1->ActivePage() != p.aba) continue;
        if (valor < 0) edoc_romaneio::Inverte(p.lista, p.grade, p.chave);
        else edoc_romaneio::MarcaTodos(p.lista, p.grade, p.chave, p.romaneio, valor);
        return;
    }
}

void TF_eDoc_Nativo::inverterSelecaoMDFe() {
    // The query is not reopened here, unlike in marcarTodosMDFe: the inversion starts from the
    // user's present ticks, which a reopening would replace by those of the SQL.
    for (Q_MDFe->First(); !Q_MDFe->Eof(); Q_MDFe->Next()) {
        Q_MDFe->Edit();
        Q_MDFe->FieldByName("SEL")->SetAsInteger(Txt(Q_MDFe, "SEL") == "1" ? 0 : 1);
        Q_MDFe->Post();
    }
    Q_MDFe->First();
}

void TF_eDoc_Nativo::atualizarGradeMDFe(TQuery* tratados) {
    try {
        // The ids are collected before anything is closed or rolled back, since the rows they come
        // from may not survive that.
        std::vector<Variant> ids;
        if (tratados && tratados->Active())
            for (tratados->First(); !tratados->Eof(); tratados->Next()) ids.push_back(tratados->FieldByName("ID_MDFE")->Value());
        TDatabase* db = BancoPrincipal();
        // Ends a transaction still open, so work that must last has to be committed before this
        // call.
        if (db && db->InTransaction()) db->Rollback();
        Q_MDFe->Close();
        Q_MDFe->Open();
        // The SQL may deliver rows already ticked, so all are cleared first and only the handled
        // ones are ticked again. With manifests 1, 2 and 3 in the list and 2 handled, just 2 ends
        // up ticked; an id no longer in the list is skipped.
        for (Q_MDFe->First(); !Q_MDFe->Eof(); Q_MDFe->Next()) {
            Q_MDFe->Edit();
            Q_MDFe->FieldByName("SEL")->SetAsInteger(0);
            Q_MDFe->Post();
        }
        for (const Variant& id : ids)
            if (Q_MDFe->Locate("ID_MDFE", id)) {
                Q_MDFe->Edit();
                Q_MDFe->FieldByName("SEL")->SetAsInteger(1);
                Q_MDFe->Post();
            }
        Q_MDFe->First();
    } catch (const std::exception& e) {
        // A failed refresh is logged and not passed on, so it does not hide the outcome of the
        // operation before it.
        exibirLog(e.what(), clBlack);
    }
}

void TF_eDoc_Nativo::habilitaEdocViagem(int sequencial_romaneio, int id_cte_viagem) {
    // load rows come ticked, the trip's are not
    static const std::string sql = edoc_viagem::SqlMDFeRomaneioViagem(
        "CASE WHEN m.sequencial_romaneio = " + edoc_viagem::SqlRomaneioMestre() + " THEN 1 ELSE 0 END SEL, " COLUNAS_MDFE);
    // Replaces the SQL of Q_MDFe, so later refreshes of the grid read the manifests of this load
    // or trip and no longer key list 16.
    edoc_viagem::AbreMDFe(Q_MDFe, TabSheetMDFe, sql, sequencial_romaneio, id_cte_viagem);
}

// A ticked CT-e decides the buttons by the kind of the last selected one.
void TF_eDoc_Nativo::cxGridDBTCTeAvulsoSelPropertiesEditValueChanged(TObject*) {
    // selecionarCTe reads the ticks from the dataset, so a row still being edited is posted first;
    // otherwise the newest tick would not count.
    if (Q_Cte->State() == dsEdit) Q_Cte->Post();
    edoc_comum::BotoesPelaEspecieCTe(*this, selecionarCTe());
}

void TF_eDoc_Nativo::CopiarChaveAcesso1Click(TObject*) {
    TQuery* d = datasetDocumentoAtual();
    // With no list open the clipboard keeps its content.
    if (d) Clipboard()->SetAsText(Txt(d, "CHAVE_ACESSO"));
}

// ---------------------------------------------------------------- buttons

namespace {
// Enables the buttons again when it goes out of scope, so they come back after a normal end and
// after an exception alike.
struct Religa {
    TF_eDoc_Nativo* f;
    ~Religa() { f->habilitarBotoes(true, false); }
};
}  // namespace

void TF_eDoc_Nativo::btnEnviaClick(TObject*) {
    // Refused before the billing date is checked or a button is switched, so nothing has to be
    // undone.
    if (FIs_NFCe) {
        MessageDlg("Atenção! Operação não permitida. O envio de documento NFC-e deve ser feito pelo PDV!", mtWarning, {mbOK});
        return;
    }
    // Runs while the buttons are still enabled: if it throws, the screen remains usable without
    // the guard below.
    edoc_romaneio::ControlaDataFaturamento(Q_Romaneio, vParametroDataFaturamento, vDataFaturamento, vCodigoEmpresa);
    habilitarBotoes(false, false);
    Religa religa{this};
    // The active tab picks the kind of document. NF-e is the fallback and covers the load,
    // purchase order and single note tabs alike.
    if (abaMDFeAtiva()) enviarMDFeFacade(selecionarMDFe());
    else if (abaCTeAtiva()) gerenciarEnvioCTe(selecionarCTe());
    else if (abaNFSeAtiva()) enviarNFSe(selecionarNFSe());
    else enviarNFeFacade(selecionarNFe());
    // the load screen tells the carriers of the authorised notes and sends the expedition files
    if (TabSheetRomaneio->TabVisible()) avisosRomaneio(selecionarNFe());
}

void TF_eDoc_Nativo::btnResolveClick(TObject*) {
    if (FIs_NFCe) {
        MessageDlg("Atenção! Operação não permitida. Resolver documento NFC-e deve ser feito pelo PDV!", mtWarning, {mbOK});
        return;
    }
    edoc_romaneio::ControlaDataFaturamento(Q_Romaneio, vParametroDataFaturamento, vDataFaturamento, vCodigoEmpresa);
    habilitarBotoes(false, false);
    // Declared right after the buttons are switched off, so that each way out of the resolution,
    // including an error, switches them on again.
    Religa religa{this};
    if (abaMDFeAtiva()) resolverMDFeFacade(selecionarMDFe());
    else if (abaCTeAtiva()) gerenciarResolucaoCTe(selecionarCTe());
    else if (abaNFSeAtiva()) resolverNFSe(selecionarNFSe());
    else resolverNFeFacade(selecionarNFe());
}

// Has no NFC-e refusal, unlike sending and resolving, and leaves the state of the buttons to
// cancelarFacade.
void TF_eDoc_Nativo::btnCancelaClick(TObject*) {
    edoc_romaneio::ControlaDataFaturamento(Q_Romaneio, vParametroDataFaturamento, vDataFaturamento, vCodigoEmpresa);
    cancelarFacade();
}

void TF_eDoc_Nativo::btnInutilizaClick(TObject*) {
    // The log is cleared first so that it shows the messages of this operation alone.
    limparLog();
    inutilizarFacade();
}

void TF_eDoc_Nativo::btnPreviewClick(TObject*) {
    // True means the document is an imported one whose viewing was dealt with there, so the
    // preview of own documents is skipped.
    if (acaoDocumentoImportado("Visualizar")) return;
    // an error of a preview goes to the progress log, not further
    try {
        if (abaMDFeAtiva()) previewMDFe();
        else if (abaCTeAtiva()) previewCTe();
        else visualizarDanfeNFe();
    } catch (const EAbort&) {
        // Handlers are tried in order, so this one stands before the general one: a deliberate
        // abort passes on to the caller and is not shown as an error in the log.
        throw;
    } catch (const std::exception& e) {
        exibirLog(e.what(), clRed);
    }
}
