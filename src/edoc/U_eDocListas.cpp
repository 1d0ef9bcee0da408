// TF_eDoc: the document lists of the load, purchase-order, trip, CT-e and MDF-e tabs,
// the selection bar, the selected sets every action works on, the neighbour tabs of the load and
// trip screens, the tab change and the entry operations of those sets.
//
// The selection bar finds a grid row's list row by the document's own id (note, CT-e or MDF-e
// id), never by its number: two documents of one number (another series or direction) stay apart.

#include <memory>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/edoc/U_eDoc.h"
#include "src/edoc/U_eDocComum.h"
#include "src/edoc/U_eDocIntegracoes.h"
#include "src/edoc/U_eDocObservacao.h"
#include "src/edoc/U_eDocRomaneio.h"
#include "src/edoc/U_eDocViagem.h"
#include "src/core/U_Consulta.h"

namespace {

using vs::dados::Txt;

void Aviso(const std::string& texto) { MessageDlg(texto, mtWarning, {mbOK}); }

// Key 15 of clausula_in must hold the CT-e ids before Q_Cte is opened. gerenciarCTe just closes
// and reopens the query, so an empty key 15 gives an empty list and its warning.
const char* kSqlCte =
    "SELECT " EDOC_COLUNAS_CTE "FROM " EDOC_TABELAS_CTE
    "WHERE c.id_cte IN (SELECT numero FROM kodru.clausula_in WHERE chave = 15) " EDOC_JUNCOES_CTE
    "ORDER BY c.numero_documento";

// A macro rather than a constant, so the text joins the neighbouring string literals at compile
// time. Each user puts its own SEL column in front. The DECODE gives "Contingência" for
// forma_emissao 2 and "Normal" for any other value, null included.
#define COLUNAS_MDFE EDOC_COLUNAS_MDFE ", SUBSTR(DECODE(m.forma_emissao, 2, 'Contingência', 'Normal'), 1, 100) modo "

// SEL is the constant 1, so these rows start ticked. The load and trip variant below passes 0 SEL,
// and its rows start unticked. Key 16 must be filled before the query opens, and an MDF-e whose
// situacao_fechamento is not 'F' stays out even when its id is in the key.
const char* kSqlMDFe =
    "SELECT 1 SEL, " COLUNAS_MDFE "FROM kodru_fis.mdfe m" EDOC_TABELAS_MDFE " "
    "WHERE m.id_mdfe IN (SELECT numero FROM kodru.clausula_in WHERE chave = 16) AND m.situacao_fechamento = 'F' "
    EDOC_JUNCOES_MDFE "ORDER BY m.numero_mdfe";

// The load and trip screens' MDF-e tab: closed MDF-e of the load (its master load when it has
// one) or of the trip.
std::string SqlMDFeRomaneioViagem() {
    return edoc_viagem::SqlMDFeRomaneioViagem("0 SEL, " COLUNAS_MDFE);
}

// Reads the ids that selecionarMDFe puts in key 1. The outer join keeps an MDF-e that has no row
// in v_mdfe. data_hora_evento swaps the blank between date and time for a T: 2024-03-05 14:07:09
// becomes 2024-03-05T14:07:09.
const char* kSqlMDFeSelecionado =
    "SELECT 1 SEL, " COLUNAS_MDFE ", m.arquivo_mdfe, m.arquivo_tx2, m.data_autorizacao, "
    "REPLACE(TO_CHAR(m.data_autorizacao, 'YYYY-MM-DD HH24:MI:SS'), ' ', 'T') data_hora_evento "
    "FROM kodru_fis.mdfe m, kodru_fis.v_mdfe v "
    "WHERE m.id_mdfe IN (SELECT numero FROM kodru.clausula_in WHERE chave = 1) AND v.id_mdfe(+) = m.id_mdfe "
    "ORDER BY m.numero_mdfe";

using edoc_romaneio::Marcados;

}  // namespace

// ---------------------------------------------------------------- creation

void TF_eDoc::criarListas() {
    // The form owns each query, so they are freed with it. The lists ask for cached updates
    // because SEL is a computed column: a tick is an edit held in the dataset, not a value of a
    // table. The selected sets and the observations are opened without the cache.
    auto query = [&](const char* nome, const char* sql, bool cache) {
        TQuery* q = new TQuery(this);
        q->SetName(nome);
        q->DatabaseName = "Data_Base";
        q->SQL.SetText(sql);
        q->CachedUpdates = cache;
        return q;
    };
    Q_Romaneio = query("Q_Romaneio", edoc_romaneio::SqlLista(false).c_str(), true);
    Q_OrdemCompra = query("Q_OrdemCompra", edoc_romaneio::SqlOrdemCompra(false).c_str(), true);
    Q_Cte = query("Q_Cte", kSqlCte, true);
    Q_Viagem = query("Q_Viagem", edoc_viagem::SqlLista().c_str(), true);
    Q_MDFe = query("Q_MDFe", kSqlMDFe, true);
    Q_CTeSelecionado = query("Q_CTeSelecionado", edoc_comum::SqlCTeSelecionado("").c_str(), false);
    Q_MDFeSelecionado = query("Q_MDFeSelecionado", kSqlMDFeSelecionado, false);
    Q_Observacoes = query("Q_Observacoes", edoc_comum::SqlObservacoes(), false);

    auto fonte = [&](const char* nome, TDataSet* d) {
        TDataSource* s = new TDataSource(this);
        s->SetName(nome);
        s->SetDataSet(d);
        return s;
    };
    DS_Romaneio = fonte("DS_Romaneio", Q_Romaneio);
    DS_OrdemCompra = fonte("DS_OrdemCompra", Q_OrdemCompra);
    DS_Cte = fonte("DS_Cte", Q_Cte);
    DS_Viagem = fonte("DS_Viagem", Q_Viagem);
    DS_MDFe = fonte("DS_MDFe", Q_MDFe);
    DS_Observacoes = fonte("DS_Observacoes", Q_Observacoes);

    // Formats set when a list opens.
    auto formatos = [](TQuery* q, std::vector<std::pair<const char*, const char*>> f) {
        // The formats are applied again at each open, since the field objects may be rebuilt with
        // the result set. FindField lets a column missing from the current SQL pass without an
        // error. The vector is captured by value because it is gone when the event fires. Another
        // AfterOpen assigned to one of these queries would replace its formats.
        q->AfterOpen = [f](TDataSet* d) {
            for (const auto& [campo, formato] : f)
                if (TField* n = d->FindField(campo)) n->DisplayFormat = formato;
        };
    };
    formatos(Q_Romaneio, {{"VALOR_TOTAL", "#,0.00"}, {"PESO_BRUTO", "#,0.000"}});
    formatos(Q_OrdemCompra, {{"VALOR_TOTAL", "#,0.00"}});
    formatos(Q_Cte, {{"VALOR_PRESTACAO_SERVICO_TOTAL", "#,0.00"}, {"VALOR_TOTAL_CARGA", "#,0.00"}});
    formatos(Q_Viagem, {{"VALOR_PRESTACAO_SERVICO_TOTAL", "#,0.00"}, {"VALOR_TOTAL_CARGA", "#,0.00"}});

    using Coluna = edoc_romaneio::TColunaGrade;
    auto grade = [&](TTabSheet* aba, const char* nomeGrade, const char* nomeVisao, TDataSource* ds,
                     std::vector<Coluna> colunas, TcxGridDBTableView*& visao) {
        return edoc_romaneio::CriaVisao(this, aba, ds, nomeGrade, nomeVisao, colunas, visao);
    };
    // ID_CTE has to stay among the columns although it has no title: marcarSelecao,
    // inverterSelecao and selecionarCTe all use that field name on this view to identify a row.
    cxGridCTe = grade(TabSheetCTe, "cxGridCTe", "cxGridDBTCTeAvulso", DS_Cte,
                      {{"MODELO_DOCUMENTO_FISCAL", "Mod"}, {"ESPECIE", "Esp"}, {"SERIE", "Série"},
                       {"NUMERO_DOCUMENTO", "Documento"}, {"SITUACAO_NOTA", "Situação"}, {"MODO", "Modo"},
                       {"DESCRICAO_TIPO_CTE", "Tipo Cte"}, {"NUMERO_AVERBACAO", "Averbação"},
                       {"SITUACAO_AVERBACAO", "Sit"}, {"DESTINATARIO_ID_ENTIDADE", "Destinatário"},
                       {"DESTINATARIO_RAZAO_SOCIAL", "Razão Social"}, {"DATA_EMISSAO", "Emissão"},
                       {"VALOR_PRESTACAO_SERVICO_TOTAL", "Valor Total"}, {"USUARIO_CRIACAO", "Usuário Criação"},
                       {"ID_NOTA_FISCAL", "ID", false}, {"ID_CTE", "", false}, {"CHAVE_ACESSO", "Chave Acesso"}},
                      cxGridDBTCTeAvulso);
    cxGridDBTCTeAvulso->OptionsCustomize.ColumnSorting = false;
    cxGridRomaneio = edoc_romaneio::CriaGrade(this, TabSheetRomaneio, DS_Romaneio, false, DBTVRomaneio);
    cxGridOrdemCompra = edoc_romaneio::CriaGradeOrdemCompra(this, TabSheetOrdemCompra, DS_OrdemCompra, DBTVOrdemCompra);
    cxGridViagem = edoc_viagem::CriaGrade(this, TabSheetViagem, DS_Viagem, cxGridDBTViagem);
    cxGridMDFe = edoc_viagem::CriaGradeMDFe(this, TabSheetMDFe, DS_MDFe, cxGridDBTVMDFe);

    // Only the CT-e and trip grids post a tick at once and follow it.
    for (TcxGridDBTableView* v : {cxGridDBTCTeAvulso, cxGridDBTViagem}) {
        // Both views must exist by now and carry a SEL column. The handler captures v by value, so
        // each grid passes its own view to cxGridSelCTeEditValueChanged.
        auto* check = v->GetColumnByFieldName("SEL")->PropertiesAs<TcxCheckBoxProperties>();
        check->ImmediatePost = true;
        check->OnEditValueChanged = [this, v](TObject*) { cxGridSelCTeEditValueChanged(v); };
    }

    auto botao = [&](TWinControl* pai, const char* nome, const char* titulo) {
        TButton* b = new TButton(this);
        b->SetName(nome);
        b->SetParent(pai);
        b->SetCaption(titulo);
        return b;
    };
    btnObservacoesViagem = botao(TabSheetViagem, "btnObservacoesViagem", "Observações");
    btnObservacaoMDFe = botao(TabSheetMDFe, "btnObservacaoMDFe", "Observações");
    btnInserirCondutor = botao(TabSheetMDFe, "btnInserirCondutor", "Inserir Condutor");
    btnInserirCondutor->SetVisible(false);
    btnDesfazer = botao(TabSheetRomaneio, "btnDesfazer", "Desfazer Faturamento");
    btnDesfazerFaturamentoCTe = botao(TabSheetViagem, "btnDesfazerFaturamentoCTe", "Desfazer Manifestação");
    btnDesfazerFaturamentoCTe->OnClick = [this](TObject* s) { btnDesfazerFaturamentoCTeClick(s); };
    // the trip tab's twin of the CT-e tab's endorsement button
    btnAverbarSeguro = botao(TabSheetViagem, "btnAverbarSeguro", "Averbar Seguro");
    btnAverbarSeguro->OnClick = [this](TObject* s) { btnAverbarSeguroClick(s); };
    btnExportaRomaneioExcel = botao(Panel4, "btnExportaRomaneioExcel", "");
    btnExportaRomaneioExcel->SetHint("Exportar para Excel");
    btnExportaRomaneioExcel->SetVisible(false);

    btnDesfazer->OnClick = [this](TObject* s) { btnDesfazerClick(s); };
    btnExportaRomaneioExcel->OnClick = [this](TObject* s) { btnExportaRomaneioExcelClick(s); };
    // This button, the observation buttons, the selection bar buttons, the page control and its
    // tabs are not created in this method, so they must exist before criarListas runs.
    BtnMonitoramento->OnClick = [this](TObject* s) { BtnMonitoramentoClick(s); };
    btnObservacoesRomaneio->OnClick = [this](TObject*) { observacoes(); };
    btnObservacoesCompraGado->OnClick = [this](TObject*) { observacoes(); };
    btnObservacoesViagem->OnClick = [this](TObject*) { observacoesCTe(); };
    b_SelecionarTodos->OnClick = [this](TObject*) { marcarSelecao(1); };
    b_DesmarcarTodos->OnClick = [this](TObject*) { marcarSelecao(0); };
    b_InverterSelecao->OnClick = [this](TObject*) { inverterSelecao(); };
    PageControl1->OnChange = [this](TObject*) { ajustarTelaPorAba(); };

    // Moving to a row of another load (or, on the trip screen, of another trip) loads its
    // neighbour tabs.
    Q_Romaneio->AfterScroll = [this](TDataSet* d) {
        // Loops that disable the controls move through the rows without setting off the database
        // checks below for each one.
        if (d->IsEmpty() || d->ControlsDisabled()) return;
        const int romaneio = d->FieldByName("SEQUENCIAL_ROMANEIO")->AsInteger();
        // A load usually spans several rows. With notes of loads 501, 501 and 502, moving from the
        // first row to the second stops here, and moving to the third looks up the CT-e and MDF-e
        // of 502.
        if (romaneio == v_sequencial_romaneio_selecionado) return;
        v_sequencial_romaneio_selecionado = romaneio;
        verificarCTeRomaneio(romaneio);
        // Load and trip are alternatives in this call: the load is given here with trip 0, and the
        // trip list below passes load 0 with its trip.
        verificarMDFeRomaneioViagem(romaneio, 0);
    };
    Q_Viagem->AfterScroll = [this](TDataSet* d) {
        // While the load tab is visible the MDF-e tab follows the load, so scrolling the trip list
        // must not switch it to the MDF-e of a single trip.
        if (d->IsEmpty() || d->ControlsDisabled() || TabSheetRomaneio->TabVisible()) return;
        const int viagem = d->FieldByName("ID_CTE_VIAGEM")->AsInteger();
        if (viagem == v_sequencial_viagem_selecionada) return;
        v_sequencial_viagem_selecionada = viagem;
        verificarMDFeRomaneioViagem(0, viagem);
    };
}

// ---------------------------------------------------------------- contexts and current list

bool TF_eDoc::abaMDFeAtiva() { return TabSheetMDFe->TabVisible() && PageControl1->ActivePage() == TabSheetMDFe; }
// The CT-e and trip tabs both work on CT-e ids, so sending and resolving treat them alike.
// selecionarCTe then picks the grid by the active page.
bool TF_eDoc::contextoCTeAtivo() {
    return PageControl1->ActivePage() == TabSheetCTe ||
           (TabSheetViagem->TabVisible() && PageControl1->ActivePage() == TabSheetViagem);
}

// Finds the list that stands for the current document. The active page's list wins; without one,
// the first open list with rows is taken in the fixed order of the loop. The result is null when
// nothing is open with rows, so callers must test it.
TQuery* TF_eDoc::datasetDocumentoAtual() {
    if (TQuery* q = edoc_comum::ListaDaPaginaAtiva(*this)) return q;
    for (TQuery* q : {Q_NFe, Q_Romaneio, Q_OrdemCompra, Q_Cte, Q_Viagem, Q_NFSe, Q_MDFe})
        if (q && q->Active() && !q->IsEmpty()) return q;
    // The inbound notes count as the current document just when vIdentificador names this entry
    // screen, and after every other list was found closed or empty.
    if (vIdentificador == "Ex_F_Nota_Entrada_Novo" && Q_NotasDestinadas && Q_NotasDestinadas->Active() &&
        !Q_NotasDestinadas->IsEmpty())
        return Q_NotasDestinadas;
    return nullptr;
}

// ---------------------------------------------------------------- selection bar

namespace {
// What the selection bar needs to know of a page: its dataset, its view and the id column that
// ties a grid row to its list row. The romaneio flag is handed to MarcaTodos and is set for the
// load list alone; Inverte does not take it.
struct PaginaSelecao {
    TQuery* lista = nullptr;
    TcxGridTableView* grade = nullptr;
    const char* chave = nullptr;
    bool romaneio = false;
};
}  // namespace

void TF_eDoc::marcarSelecao(int valor) {
    // This vector and abas below are matched by position and must keep the same order and length.
    // Index 2, for example, pairs TabSheetViagem with Q_Viagem and ID_CTE. A page out of step
    // would tick the rows of another list.
    const std::vector<PaginaSelecao> paginas = {{Q_OrdemCompra, DBTVOrdemCompra, "ID_NOTA_FISCAL"},
                                                {Q_Romaneio, DBTVRomaneio, "ID_NOTA_FISCAL", true},
                                                {Q_Viagem, cxGridDBTViagem, "ID_CTE"},
                                                {Q_Cte, cxGridDBTCTeAvulso, "ID_CTE"},
                                                {Q_MDFe, cxGridDBTVMDFe, "ID_MDFE"}};
    const std::vector<TTabSheet*> abas = {TabSheetOrdemCompra, TabSheetRomaneio, TabSheetViagem, TabSheetCTe, TabSheetMDFe};
    for (size_t i = 0; i < abas.size(); ++i) {
        // A page that is not in abas, such as the NF-e one, runs through the loop without a match
        // and nothing is ticked.
        if (PageControl1->ActivePage() != abas[i]) continue;
        const PaginaSelecao& p = paginas[i];
        edoc_romaneio::MarcaTodos(p.lista, p.grade, p.chave, p.romaneio, valor);
        return;
    }
}

void TF_eDoc::inverterSelecao() {
    // Here each tab travels with its own list, so the order of the entries does not matter. The
    // pages and id columns are those of marcarSelecao, and a page added to one has to be added to
    // the other.
    const std::vector<std::pair<TTabSheet*, PaginaSelecao>> paginas = {
        {TabSheetOrdemCompra, {Q_OrdemCompra, DBTVOrdemCompra, "ID_NOTA_FISCAL"}},
        {TabSheetRomaneio, {Q_Romaneio, DBTVRomaneio, "ID_NOTA_FISCAL", true}},
        {TabSheetViagem, {Q_Viagem, cxGridDBTViagem, "ID_CTE"}},
        {TabSheetCTe, {Q_Cte, cxGridDBTCTeAvulso, "ID_CTE"}},
        {TabSheetMDFe, {Q_MDFe, cxGridDBTVMDFe, "ID_MDFE"}}};
    for (const auto& [aba, p] : paginas) {
        if (PageControl1->ActivePage() != aba) continue;
        edoc_romaneio::Inverte(p.lista, p.grade, p.chave);
        return;
    }
}

// ---------------------------------------------------------------- selected sets

TQuery* TF_eDoc::selecionarNFe() {
    // Key 1 is shared by the NF-e, NFS-e, CT-e and MDF-e selections, so it is emptied first or ids
    // of another document type would mix in. For the same reason a returned set holds good until
    // the next selection. Key 10 goes with it, so that no receivable title of an earlier NFS-e
    // remains.
    LimpaClausulaIn(1);
    LimpaClausulaIn(10);
    TTabSheet* aba = PageControl1->ActivePage();
    // The NF-e and NFS-e pages contribute their current row, with no tick needed; the
    // purchase-order and load pages contribute their ticked rows. On a page without a branch key 1
    // stays empty.
    if (aba == TabSheetNFe) {
        if (Q_NFe->Active() && !Q_NFe->IsEmpty()) InsereClausulaIn(1, Q_NFe->FieldByName("ID_NOTA_FISCAL")->Value());
    } else if (aba == TabSheetNFSe) {
        if (Q_NFSe->Active() && !Q_NFSe->IsEmpty()) {
            InsereClausulaIn(1, Q_NFSe->FieldByName("ID_NOTA_FISCAL")->Value());
            // The receivable title travels in key 10 beside the note in key 1. A note without a
            // title leaves key 10 empty instead of inserting a null.
            const Variant titulo = Q_NFSe->FieldByName("SEQUENCIAL_TITULO_RECEBER")->Value();
            if (!titulo.IsNullOrEmpty()) InsereClausulaIn(10, titulo);
        }
    } else if (aba == TabSheetOrdemCompra) {
        for (const Variant& id : Marcados(DBTVOrdemCompra, "ID_NOTA_FISCAL")) InsereClausulaIn(1, id);
    } else if (aba == TabSheetRomaneio) {
        // The load grid goes through its own selection routine, whose return value is kept in
        // V_QtdeReentradaSelecionado. The other branches do not touch that field.
        V_QtdeReentradaSelecionado = edoc_romaneio::SelecionaNotas(DBTVRomaneio);
    }
    // Opening a dataset that is already open does not run its SQL again, so without the Close the
    // caller would get the previous selection.
    Q_NFeSelecionada->Close();
    Q_NFeSelecionada->Open();
    return Q_NFeSelecionada;
}

TQuery* TF_eDoc::selecionarCTe() {
    LimpaClausulaIn(1);
    // Any page other than the CT-e one reads the trip grid. Callers therefore check
    // contextoCTeAtivo first, or are tied to the trip tab as observacoesCTe is.
    TcxGridTableView* grade = PageControl1->ActivePage() == TabSheetCTe ? cxGridDBTCTeAvulso : cxGridDBTViagem;
    for (const Variant& id : Marcados(grade, "ID_CTE")) InsereClausulaIn(1, id);
    Q_CTeSelecionado->Close();
    Q_CTeSelecionado->Open();
    return Q_CTeSelecionado;
}

TQuery* TF_eDoc::selecionarMDFe() {
    // The page is not checked here: the ticks come from the MDF-e grid whichever tab is active,
    // and enviarDocumentos and resolverDocumentos call this after abaMDFeAtiva.
    LimpaClausulaIn(1);
    for (const Variant& id : Marcados(cxGridDBTVMDFe, "ID_MDFE")) InsereClausulaIn(1, id);
    Q_MDFeSelecionado->Close();
    Q_MDFeSelecionado->Open();
    return Q_MDFeSelecionado;
}

// A tick on the CT-e or trip grid: the buttons follow the species of the last selected CT-e.
void TF_eDoc::cxGridSelCTeEditValueChanged(TcxGridDBTableView* grade) {
    TDataSet* lista = grade->DataController()->DataSet();
    // The tick has reached the dataset, but its row may still be in edit state. Posting it first
    // makes the rows read below include the tick that was just changed.
    if (lista && lista->State() == dsEdit) lista->Post();
    // Rebuilds the same selection as selecionarCTe, but from the grid that raised the event
    // instead of from the active page. It overwrites key 1, so a set selected before the tick no
    // longer matches its key.
    LimpaClausulaIn(1);
    for (const Variant& id : Marcados(grade, "ID_CTE")) InsereClausulaIn(1, id);
    Q_CTeSelecionado->Close();
    Q_CTeSelecionado->Open();
    edoc_comum::BotoesPelaEspecieCTe(*this, Q_CTeSelecionado);
}

// ---------------------------------------------------------------- neighbour tabs

void TF_eDoc::verificarCTeRomaneio(int sequencial_romaneio) {
    // v_sequencial_romaneio_viagem is stored for a load that has a CT-e. ajustarTelaPorAba later
    // uses it as the parameter when it reopens the trip list.
    if (!edoc_viagem::RomaneioTemCTe(sequencial_romaneio)) return;
    v_sequencial_romaneio_viagem = sequencial_romaneio;
    habilitaEdoc_Nfe_Cte(sequencial_romaneio);
}

void TF_eDoc::habilitaEdoc_Nfe_Cte(int sequencial_romaneio) {
    edoc_viagem::AbreListaRomaneio(Q_Viagem, TabSheetViagem, sequencial_romaneio);
}

void TF_eDoc::verificarMDFeRomaneioViagem(int sequencial_romaneio, int id_cte_viagem) {
    if (edoc_viagem::ExisteMDFe(sequencial_romaneio, id_cte_viagem)) habilitaEdocViagem(sequencial_romaneio, id_cte_viagem);
}

void TF_eDoc::habilitaEdocViagem(int sequencial_romaneio, int id_cte_viagem) {
    // Q_MDFe is created with the SQL that reads key 16. The load and trip screens hand over their
    // own text here, together with the load or the trip that filters it.
    edoc_viagem::AbreMDFe(Q_MDFe, TabSheetMDFe, SqlMDFeRomaneioViagem(), sequencial_romaneio, id_cte_viagem);
}

void TF_eDoc::mostrarCargasDaNota(int id_nota_fiscal) {
    // A note in no load leaves the screen as it was. The check also comes before the reopening
    // because Q_Romaneio gets no parameter here.
    if (edoc_romaneio::CargasDaNota(id_nota_fiscal) == 0) return;
    Q_Romaneio->Close();
    Q_Romaneio->Open();
    if (Q_Romaneio->IsEmpty()) return;
    // Adds the load tab beside the tabs already shown, unlike MostraSomente, which hides the
    // others first.
    TabSheetRomaneio->SetTabVisible(true);
    lerFlagsIntegracao(Q_Romaneio->FieldByName("CODIGO_EMPRESA")->AsInteger());
    Q_Romaneio->First();
    // Remembering the load makes a later scroll to another of its notes a no-op in AfterScroll.
    // The neighbour tabs are loaded by the two explicit calls below, whether or not opening the
    // list raised the event.
    v_sequencial_romaneio_selecionado = Q_Romaneio->FieldByName("SEQUENCIAL_ROMANEIO")->AsInteger();
    verificarCTeRomaneio(v_sequencial_romaneio_selecionado);
    verificarMDFeRomaneioViagem(v_sequencial_romaneio_selecionado, 0);
}

void TF_eDoc::ajustarTelaPorAba() {
    TTabSheet* aba = PageControl1->ActivePage();
    // the selection bar serves the lists; the NF-e page shows one note in labels
    Panel4->SetVisible(aba != TabSheetNFe && aba != TabSheetDFe);
    auto botoes = [](std::initializer_list<TButton*> mostra, std::initializer_list<TButton*> esconde) {
        for (TButton* b : mostra) b->SetVisible(true);
        for (TButton* b : esconde) b->SetVisible(false);
    };
    // Keeps the print button one pixel to the right of its label: 273 puts it at 274, 350 puts it
    // at 351.
    auto impressao = [&](const char* rotulo, int esquerda) {
        LblDanfeDacte->SetCaption(rotulo);
        LblDanfeDacte->SetLeft(esquerda);
        btnImprime->SetLeft(esquerda + 1);
    };
    if (aba == TabSheetViagem) {
        // A value other than 0 means the trip list was opened for a load, so it is read again for
        // that load. With 0 the list gerenciarViagem opened stays as it is, ticks included.
        if (v_sequencial_romaneio_viagem != 0) {
            Q_Viagem->Close();
            Q_Viagem->ParamByName("sequencial_romaneio")->SetAsInteger(v_sequencial_romaneio_viagem);
            Q_Viagem->Open();
        }
        // The CNPJ below comes from the current row, so an empty list has to leave before the
        // buttons and parameters are touched.
        if (!Q_Viagem->Active() || Q_Viagem->IsEmpty()) return;
        botoes({btnDocumentos, btnPreview, btnExporta, btnInutiliza},
               {btnComprovante, btnTermoCompromisso, btnEncerra, BtnCertificados});
        impressao("DACTE", 273);
        // The issuer's parameters come first, since the modes and the status query that follow are
        // meant for that issuer.
        setarParametrosEDoc(Q_Viagem->FieldByName("CNPJ")->Value());
        carregarModosCTe();
        // A failed status query is written to the log in red and goes no further, so the user can
        // still work on the tab.
        try {
            consultarStatusCTe();
        } catch (const std::exception& e) {
            exibirLog(e.what(), clRed);
        }
    } else if (aba == TabSheetRomaneio) {
        botoes({btnComprovante, btnDocumentos, btnTermoCompromisso, btnPreview, btnExporta, btnInutiliza},
               {btnEncerra, BtnCertificados});
        impressao("DANFE", 273);
        // The load's notes pass an empty Variant where the CT-e and MDF-e tabs pass the issuer's
        // CNPJ from the row.
        setarParametrosEDoc(Variant());
        carregarModosNFe();
    } else if (aba == TabSheetMDFe) {
        // Reopening runs the SQL Q_MDFe holds at that moment and drops the edits in its cache, so
        // each visit to the tab sets the ticks back to the SEL value of that SQL.
        Q_MDFe->Close();
        Q_MDFe->Open();
        botoes({btnEncerra, btnExporta}, {btnInserirCondutor, btnComprovante, btnDocumentos, btnTermoCompromisso,
                                          btnPreview, btnInutiliza, BtnCertificados});
        impressao("DAMDFE", 350);
        if (!Q_MDFe->IsEmpty()) {
            setarParametrosEDoc(Q_MDFe->FieldByName("EMITENTE_CNPJ")->Value());
            if (Q_Parametros->Active() && !Q_Parametros->IsEmpty())
                carregarMotivosContingencia(Txt(Q_Parametros, "EDOC_MOTIVOS_CONTINGENCIA"));
            carregarModosMDFe();
            try {
                consultarStatusMDFe();
            } catch (const std::exception& e) {
                exibirLog(e.what(), clRed);
            }
        }
    }
}

// ---------------------------------------------------------------- observations and key

void TF_eDoc::verificaSelecaoObservacoes(TQuery* query) { edoc_comum::VerificaSelecaoObservacoes(query); }

void TF_eDoc::observacoes() {
    TQuery* sel = selecionarNFe();
    // The check returns nothing, so an exception from it is what keeps the observations from
    // opening. It has to run between the selection and AbreObservacoes.
    verificaSelecaoObservacoes(sel);
    edoc_comum::AbreObservacoes(this, this, sel, false, Q_Observacoes, DS_Observacoes);
}

void TF_eDoc::observacoesCTe() {
    TQuery* sel = selecionarCTe();
    edoc_comum::VerificaSelecaoObservacoesCTe(sel);
    // The true tells AbreObservacoes that the set holds CT-e; observacoes passes false for notes.
    // Both share Q_Observacoes and DS_Observacoes.
    edoc_comum::AbreObservacoes(this, this, sel, true, Q_Observacoes, DS_Observacoes);
}

void TF_eDoc::CopiarChaveAcesso1Click(TObject*) {
    // On the inbound notes page the key comes from the current row of that list; on any other page
    // it comes from Q_NFe. With no row to read, the clipboard keeps its content.
    if (PageControl1->ActivePage() == TabSheetDFe) {
        if (Q_NotasDestinadas->Active() && !Q_NotasDestinadas->IsEmpty())
            Clipboard()->SetAsText(Txt(Q_NotasDestinadas, "CHAVE_ACESSO_NFE"));
    } else if (Q_NFe->Active() && !Q_NFe->IsEmpty()) {
        Clipboard()->SetAsText(Txt(Q_NFe, "CHAVE_ACESSO"));
    }
}

void TF_eDoc::DBText4Click(TObject* Sender) {
    // at the label (nothing here tracks the pointer)
    auto* c = dynamic_cast<TControl*>(Sender);
    ppChaveAcesso->SetPopupComponent(c);
    ppChaveAcesso->Popup(c ? c->Left() : 0, c ? c->Top() : 0);
}

// ---------------------------------------------------------------- entry operations

namespace {
void MostraSomente(TF_eDoc& t, TTabSheet* aba) {
    // Hiding every page first also removes neighbour tabs left from an earlier use of the form.
    // The wanted tab is made visible before it becomes the active page. Neighbour tabs come back
    // later through the verificar methods, so those must be called after this one.
    for (int i = 0; i < t.PageControl1->PageCount(); ++i) t.PageControl1->Pages(i)->SetTabVisible(false);
    aba->SetTabVisible(true);
    t.PageControl1->SetActivePage(aba);
}
}  // namespace

void TF_eDoc::gerenciarOrdemCompra(int id_ordem_compra) {
    MostraSomente(*this, TabSheetOrdemCompra);
    btnExportaRomaneioExcel->SetVisible(false);
    btnComprovante->SetVisible(false);
    DBTVOrdemCompra->GetColumnByFieldName("ID_NOTA_FISCAL")->SetVisible(false);
    Q_OrdemCompra->Close();
    Q_OrdemCompra->ParamByName("id_ordem_compra_gado")->SetAsInteger(id_ordem_compra);
    Q_OrdemCompra->Open();
    // Both flags are cleared before the empty-list test, so an order without documents does not
    // inherit the answers of the previous one.
    V_ValidaSigSifApuracaoFechamentoAbate = false;
    V_ExistGuiaRecolhimento = false;
    Panel4->SetVisible(true);
    if (Q_OrdemCompra->IsEmpty()) {
        Aviso("Nenhum documento eletrônico (Próprio) a ser gerenciado");
    } else {
        setarParametrosEDoc(Variant());
        // The certificate is checked once setarParametrosEDoc has run and the manager reports that
        // it is configured. The text names the document family; the trip and CT-e screens pass
        // "cte" and the MDF-e screen "mdfe".
        if (Manager().Configurado()) VerificaVencimentoCertificado("nfe");
        if (Q_Parametros->Active() && !Q_Parametros->IsEmpty())
            carregarMotivosContingencia(Txt(Q_Parametros, "EDOC_MOTIVOS_CONTINGENCIA"));
        V_ValidaSigSifApuracaoFechamentoAbate = TIntegracoesEdoc::acertoAbateFechado(id_ordem_compra);
        Q_OrdemCompra->First();
        // Needs the company of the first row, which is why it is worked out in the branch where
        // the list has rows. Both flags must be set before ShowModal, which returns when the user
        // closes the screen.
        V_ExistGuiaRecolhimento =
            TIntegracoesEdoc::existeGuiaRecolhimento(id_ordem_compra, Q_OrdemCompra->FieldByName("CODIGO_EMPRESA")->AsInteger());
        ShowModal();
        carregarModosNFe();
    }
    // The flags belong to this order and are dropped once the screen closes. If an exception skips
    // these lines, the reset at the start of the next call does the same.
    V_ValidaSigSifApuracaoFechamentoAbate = false;
    V_ExistGuiaRecolhimento = false;
}

void TF_eDoc::gerenciarRomaneio() {
    // The destructor runs on each way out: the early return for an empty list, an exception and
    // the normal end. Key 14 is emptied and the queries closed in all three. It swallows
    // exceptions because one leaving a destructor would end the program.
    struct Final {
        TF_eDoc* t;
        ~Final() {
            try {
                LimpaClausulaIn(14);
                FechaQueries(t);
            } catch (...) {
            }
        }
    } final_{this};
    MostraSomente(*this, TabSheetRomaneio);
    btnExportaRomaneioExcel->SetVisible(true);
    btnComprovante->SetVisible(true);
    Q_Romaneio->Close();
    Q_Romaneio->Open();
    Panel4->SetVisible(true);
    // An empty load list returns without a message and without showing the screen, where the other
    // entry operations warn the user. final_ still cleans up.
    if (Q_Romaneio->IsEmpty()) return;
    lerFlagsIntegracao(Q_Romaneio->FieldByName("CODIGO_EMPRESA")->AsInteger());
    Q_ParametrosVendas->Close();
    Q_ParametrosVendas->ParamByName("CODIGO_EMPRESA")->SetAsInteger(Q_Romaneio->FieldByName("CODIGO_EMPRESA")->AsInteger());
    Q_ParametrosVendas->Open();
    // A company without a sales parameters row counts as not using NF-e, the same as UTILIZA_NFE
    // other than 1. The transmission panels and the print panel exclude each other.
    const bool eletronica = !Q_ParametrosVendas->IsEmpty() && Q_ParametrosVendas->FieldByName("UTILIZA_NFE")->AsInteger() == 1;
    Panel1->SetVisible(eletronica);
    pnlVerificaCertificado->SetVisible(eletronica);
    Pnl_Impressao->SetVisible(!eletronica);
    if (eletronica) {
        setarParametrosEDoc(Variant());
        if (Manager().Configurado()) VerificaVencimentoCertificado("nfe");
        if (Q_Parametros->Active() && !Q_Parametros->IsEmpty())
            carregarMotivosContingencia(Txt(Q_Parametros, "EDOC_MOTIVOS_CONTINGENCIA"));
        SetHeight(600);
    } else {
        // Takes the height of the hidden Panel1 off the window so that no gap remains: a panel 180
        // high would give 427.
        SetHeight(607 - Panel1->Height());
    }
    Q_Romaneio->First();
    v_sequencial_romaneio_selecionado = Q_Romaneio->FieldByName("SEQUENCIAL_ROMANEIO")->AsInteger();
    // The neighbour tabs have to be ready before ShowModal, because the code after it waits until
    // the screen is closed.
    verificarCTeRomaneio(v_sequencial_romaneio_selecionado);
    verificarMDFeRomaneioViagem(v_sequencial_romaneio_selecionado, 0);
    ShowModal();
    carregarModosNFe();
}

void TF_eDoc::gerenciarViagem() {
    MostraSomente(*this, TabSheetViagem);
    for (TButton* b : {btnExportaRomaneioExcel, BtnCertificados, btnTermoCompromisso, btnComprovante}) b->SetVisible(false);
    Panel4->SetVisible(true);
    btnDocumentos->SetVisible(true);
    LblDanfeDacte->SetCaption("DACTE");
    // No parameter is set here, unlike the reopening for a load in ajustarTelaPorAba.
    Q_Viagem->Close();
    Q_Viagem->Open();
    if (Q_Viagem->IsEmpty()) {
        Aviso("Nenhum documento eletrônico a ser gerenciado");
        return;
    }
    setarParametrosEDoc(Q_Viagem->FieldByName("CNPJ")->Value());
    if (Manager().Configurado()) VerificaVencimentoCertificado("cte");
    if (Q_Parametros->Active() && !Q_Parametros->IsEmpty())
        carregarMotivosContingencia(Txt(Q_Parametros, "EDOC_MOTIVOS_CONTINGENCIA"));
    carregarModosCTe();
    // The trip is stored before the screen opens, so that AfterScroll does not look up the same
    // MDF-e again while the user stays on rows of this trip. Load 0 makes the trip the filter.
    v_sequencial_viagem_selecionada = Q_Viagem->FieldByName("ID_CTE_VIAGEM")->AsInteger();
    verificarMDFeRomaneioViagem(0, v_sequencial_viagem_selecionada);
    ShowModal();
}

void TF_eDoc::gerenciarCTe() {
    MostraSomente(*this, TabSheetCTe);
    for (TButton* b : {btnExportaRomaneioExcel, BtnCertificados, btnTermoCompromisso, btnComprovante}) b->SetVisible(false);
    Panel4->SetVisible(true);
    btnDocumentos->SetVisible(true);
    LblDanfeDacte->SetCaption("DACTE");
    // Lists the CT-e of key 15 on their own: no load or trip is remembered and no neighbour tab is
    // looked up.
    Q_Cte->Close();
    Q_Cte->Open();
    if (Q_Cte->IsEmpty()) {
        Aviso("Nenhum documento eletrônico (Próprio) a ser gerenciado");
        return;
    }
    setarParametrosEDoc(Q_Cte->FieldByName("CNPJ")->Value());
    if (Manager().Configurado()) VerificaVencimentoCertificado("cte");
    if (Q_Parametros->Active() && !Q_Parametros->IsEmpty())
        carregarMotivosContingencia(Txt(Q_Parametros, "EDOC_MOTIVOS_CONTINGENCIA"));
    carregarModosCTe();
    ShowModal();
}

void TF_eDoc::gerenciarMDFe() {
    MostraSomente(*this, TabSheetMDFe);
    for (TButton* b : {btnEncerra, btnPreview, btnExporta}) b->SetVisible(true);
    Panel4->SetVisible(true);
    for (TButton* b : {btnInserirCondutor, btnComprovante, btnInutiliza, btnDocumentos, btnTermoCompromisso, BtnCertificados})
        b->SetVisible(false);
    LblDanfeDacte->SetCaption("DAMDFE");
    LblDanfeDacte->SetLeft(350);
    // The preview button takes position 351, where ajustarTelaPorAba puts the print button, so
    // printing moves to 429. There the preview button is hidden on the MDF-e tab and the place is
    // free.
    btnPreview->SetLeft(351);
    btnImprime->SetLeft(429);
    Q_MDFe->Close();
    Q_MDFe->Open();
    if (Q_MDFe->IsEmpty()) {
        Aviso("Nenhum documento eletrônico (Próprio) a ser gerenciado");
        return;
    }
    setarParametrosEDoc(Q_MDFe->FieldByName("EMITENTE_CNPJ")->Value());
    if (Manager().Configurado()) VerificaVencimentoCertificado("mdfe");
    if (Q_Parametros->Active() && !Q_Parametros->IsEmpty())
        carregarMotivosContingencia(Txt(Q_Parametros, "EDOC_MOTIVOS_CONTINGENCIA"));
    carregarModosMDFe();
    ShowModal();
}

// ---------------------------------------------------------------- dispatch

void TF_eDoc::enviarDocumentos() {
    // The active page decides the document type, and a page that matches none of the tests falls
    // through to NF-e. The selection is made as the argument, so key 1 is filled just before each
    // send. After the send the notes are selected again for avisosRomaneio, which makes it read
    // their new state.
    if (abaMDFeAtiva()) enviarMDFe(selecionarMDFe());
    else if (contextoCTeAtivo()) gerenciarEnvioCTe(selecionarCTe());
    else if (abaNFSeAtiva()) enviarNFSe(selecionarNFSe());
    else enviarNFeFacade(selecionarNFe());
    // The load screen tells the carriers of the authorised notes and sends the expedition files.
    if (TabSheetRomaneio->TabVisible()) avisosRomaneio(selecionarNFe());
}

void TF_eDoc::resolverDocumentos() {
    // The page tests must stay the same as in enviarDocumentos, so that a document is resolved by
    // the same family of routines that sent it. Each branch makes a fresh selection, so ticks
    // changed since the send count.
    if (abaMDFeAtiva()) resolverMDFe(selecionarMDFe());
    else if (contextoCTeAtivo()) gerenciarResolucaoCTe(selecionarCTe());
    else if (abaNFSeAtiva()) resolverNFSe(selecionarNFSe());
    else resolverNFeFacade(selecionarNFe());
}
