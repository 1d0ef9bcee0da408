/*
 * Runs a list screen that owns its main query and update object and keeps the buttons in step with
 * the data: opening, posting and deleting each evaluate them again. Filter criteria are held as
 * rows of a second query, copied into the dialog before it runs and back once it is confirmed, so
 * they outlast the dialog until the next show empties them. Title clicks change the ordering by
 * editing the SQL line by line around marker comments and then reopening the query. The routines
 * for criteria and for ordering by a column are free functions, so they also work on queries that
 * belong to no list.
 */
#include "src/core/C_EntryGrid5.h"

#include <memory>

#include "src/core/C_EntryGridComum.h"
#include "src/core/C_FiltroGlobal.h"
#include "src/core/C_FiltroGlobal2.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/core/U_Listagem5.h"

namespace {

// Shows the hourglass for the length of a scope; the destructor puts the earlier cursor back even
// when reopening a query throws.
struct Ampulheta {
    TCursor antes = Screen->Cursor();
    Ampulheta() { Screen->SetCursor(crHourGlass); }
    ~Ampulheta() { Screen->SetCursor(antes); }
};

// The ordering part of the statement becomes "ORDER BY <ordem>".
void Reordena(TQuery* q, const std::string& ordem, bool WhereSemOrdem = false) {
    std::vector<std::string> linhas = q->SQL.ToVector();
    const std::string marcaOrdem = "/* Clausula ORDER BY */";
    bool tinhaOrdem = false;
    // Searches from the end and drops the marker line with everything below it. The first line is
    // not examined, so at least one line of the statement remains.
    for (int i = static_cast<int>(linhas.size()) - 1; i > 0; --i)
        if (linhas[static_cast<std::size_t>(i)].find(marcaOrdem) != std::string::npos) {
            linhas.resize(static_cast<std::size_t>(i));
            tinhaOrdem = true;
            break;
        }
    bool temWhere = false;
    for (const auto& l : linhas)
        if (l.find("/* Clausula WHERE */") != std::string::npos) temWhere = true;
    // By default the WHERE marker is added when no line has it; with WhereSemOrdem it is added
    // when no ordering marker was found. For example, with ordem = B, the lines "select * from T",
    // WHERE marker, ORDER BY marker, "ORDER BY A" are cut to the first two, gain no new WHERE
    // marker, and end with the ORDER BY marker and "ORDER BY B".
    if (WhereSemOrdem ? !tinhaOrdem : !temWhere) linhas.push_back("/* Clausula WHERE */");
    linhas.push_back(marcaOrdem);
    linhas.push_back("ORDER BY " + ordem);
    q->Close();
    // Groups the clearing and the added lines into one change of the SQL instead of one per line.
    q->SQL.BeginUpdate();
    q->SQL.Clear();
    for (const auto& l : linhas) q->SQL.Add(l);
    q->SQL.EndUpdate();
    q->Open();
}

}  // namespace

// Sets up a query as a scratch table: the condition 1 = 0 returns no rows, so the SELECT only
// gives the shape, and rows added later live in the update cache. The field sizes repeat the
// widths in the SELECT (30 for CAMPO, 40 for each value) and must change together with them.
void PreparaQueryCriterio(TQuery* Query, TUpdateSQL* Update) {
    Query->DatabaseName = "Data_Base";
    Query->SQL.SetText(
        "select '  ' conector, rpad(' ', 30) campo, rpad(' ', 15) operador, rpad(' ', 40) valor1, rpad(' ', 40) valor2\r\n"
        "from dual\r\nwhere 1 = 0");
    Query->CachedUpdates = true;
    new TStringField(Query, "CONECTOR", 2);
    new TStringField(Query, "CAMPO", 30);
    new TStringField(Query, "OPERADOR", 15);
    new TStringField(Query, "VALOR1", 40);
    new TStringField(Query, "VALOR2", 40);
    // The three statements are bare comments: they give the update object a text for each
    // operation without naming any table to write to.
    Update->ModifySQL.SetText("/* inserido para permitir alterar */");
    Update->InsertSQL.SetText("/* inserido para permitir inserir */");
    Update->DeleteSQL.SetText("/* inserido para permitir excluir */");
    Query->SetUpdateObject(Update);
}

// Replaces the rows of Destino with those of Origem, matching fields by position up to the shorter
// count. Origem is left at its end, so a caller that cares about its current row must save it.
void CopiaRegistrosCriterio(TQuery* Destino, TQuery* Origem) {
    // Reopening discards the earlier rows, since a query prepared by PreparaQueryCriterio reads
    // none from the database. This comes before the test on Origem, so a closed source gives an
    // empty result.
    Destino->Close();
    Destino->Open();
    if (!Origem->Active()) return;
    for (Origem->First(); !Origem->Eof(); Origem->Next()) {
        Destino->Append();
        int n = std::min(Destino->FieldCount(), Origem->FieldCount());
        for (int i = 0; i < n; ++i) Destino->Fields[i]->SetValue(Origem->Fields[i]->Value());
        Destino->Post();
    }
}

void OrdenaQueryPorColuna(TColumn* Coluna, bool WhereSemOrdem) {
    Ampulheta a;
    TField* f = Coluna ? Coluna->Field() : nullptr;
    auto* q = f ? dynamic_cast<TQuery*>(f->DataSet()) : nullptr;
    if (!q) return;
    // No direction is passed, so repeated clicks on a title keep the order ascending;
    // CliqueTituloCxGrid is the one that alternates.
    Reordena(q, NomeCampoSQL(f->FieldName), WhereSemOrdem);
}

TF_EntryGrid5::TF_EntryGrid5(TComponent* AOwner) : TForm(AOwner) {
    SetCaption("EntryGrid5");
    SetPosition(poScreenCenter);
    // Lets FormKeyPress see Enter before the focused control does.
    SetKeyPreview(true);
    Template_Panel1 = NovoComponente<TPanel>(this, this, "Template_Panel1");
    Template_Panel1->SetAlign(alTop);
    Template_Panel1->SetHeight(37);
    Template_Panel1->SetBevelOuter(bvNone);
    // Supplies ToolBar1, which every button and separator below is placed on.
    MontaFaixaBarra(this, 70, 26, Template_Panel1);
    Template_Separator1 = NovoDivisorBarra(this, ToolBar1, "Template_Separator1");
    B_Novo = NovoBotaoBarra(this, ToolBar1, "B_Novo", "&Novo", "Cria um novo registro", 70, 26);
    B_Altera = NovoBotaoBarra(this, ToolBar1, "B_Altera", "&Altera", "Altera o registro corrente", 70, 26);
    B_Altera->OnClick = [this](TObject* s) { B_AlteraClick(s); };
    B_Exclui = NovoBotaoBarra(this, ToolBar1, "B_Exclui", "&Exclui", "Exclui o registro corrente", 70, 26);
    B_Exclui->OnClick = [this](TObject* s) { B_ExcluiClick(s); };
    Template_Separator2 = NovoDivisorBarra(this, ToolBar1, "Template_Separator2");
    B_Localiza = NovoBotaoBarra(this, ToolBar1, "B_Localiza", "&Localiza", "Localiza um registro", 70, 26);
    B_Localiza->OnClick = [this](TObject* s) { B_LocalizaClick(s); };
    B_Pesquisa_Principal = NovoBotaoBarra(this, ToolBar1, "B_Pesquisa_Principal", "&Pesquisa", "", 70, 26);
    B_Pesquisa_Principal->SetVisible(false);
    B_Filtro = NovoBotaoBarra(this, ToolBar1, "B_Filtro", "&Filtro", "Filtra os dados", 70, 26);
    B_Filtro->OnClick = [this](TObject* s) { B_FiltroClick(s); };
    B_Print = NovoBotaoBarra(this, ToolBar1, "B_Print", "&Imprime", "Imprime relatório de conferência", 70, 26);
    B_Print->OnClick = [this](TObject* s) { B_PrintClick(s); };
    Template_Separator3 = NovoDivisorBarra(this, ToolBar1, "Template_Separator3");
    B_Sair = NovoBotaoBarra(this, ToolBar1, "B_Sair", "&Sair", "Fechar a janela", 70, 26);
    B_Sair->OnClick = [this](TObject* s) { B_SairClick(s); };

    vs::core::lista::MontaMenuLista(this);
    SetPopupMenu(PopupMenu1);

    MainTable = NovoComponente<TQuery>(this, nullptr, "MainTable");
    MainTable->DatabaseName = "Data_Base";
    MainTable->CachedUpdates = true;
    UPD_MainTable = NovoComponente<TUpdateSQL>(this, nullptr, "UPD_MainTable");
    MainTable->SetUpdateObject(UPD_MainTable);
    // These events call Ativa_Desativa_Botoes, so code that opens, posts or deletes through
    // MainTable need not update the buttons itself.
    MainTable->AfterOpen = [this](TDataSet* d) { MainTableAfterOpen(d); };
    MainTable->AfterPost = [this](TDataSet* d) { MainTableAfterPost(d); };
    MainTable->AfterDelete = [this](TDataSet* d) { MainTableAfterDelete(d); };
    DS_MainTable = NovoComponente<TDataSource>(this, nullptr, "DS_MainTable");
    DS_MainTable->SetDataSet(MainTable);
    Q_Criterio_Filtro2 = NovoComponente<TQuery>(this, nullptr, "Q_Criterio_Filtro2");
    Upd_Criterio = NovoComponente<TUpdateSQL>(this, nullptr, "Upd_Criterio");
    PreparaQueryCriterio(Q_Criterio_Filtro2, Upd_Criterio);
    siLang_F_EntryGrid5 = NovoComponente<TsiLang>(this, nullptr, "siLang_F_EntryGrid5");
    siLang_F_EntryGrid5->AddString("IDS_0", {"Listagem ", "Listado", "Report"});

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    OnKeyPress = [this](TObject* s, char32_t& k) { FormKeyPress(s, k); };
}

// The main query is not cleared here, and other methods use it without a null test, so it must
// live as long as the form.
void TF_EntryGrid5::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == Grid) Grid = nullptr;
    if (AComponent == cxGridTV) cxGridTV = nullptr;
    if (AComponent == cxGridBandTV) cxGridBandTV = nullptr;
    if (AComponent == static_cast<TComponent*>(F_FiltroGlobal2)) F_FiltroGlobal2 = nullptr;
}

void TF_EntryGrid5::FormCreate(TObject*) { AuditoriaLiberada = true; }

void TF_EntryGrid5::FormShow(TObject*) {
    try {
        // Each show starts with no remembered criteria.
        Q_Criterio_Filtro2->Close();
        Q_Criterio_Filtro2->Open();
        Application->ProcessMessages();
        // The rights must be known before the table opens, because its AfterOpen handler already
        // uses them to set the buttons.
        LeDireitosTela(NO_Insert, NO_Update, NO_Delete);
        MainTable->Open();
        // Covers a table that was already open, for which Open raises no AfterOpen event.
        Ativa_Desativa_Botoes();
    } catch (...) {
        // The form shows without data; the error dialog tells why.
        Application->HandleException(this);
    }
}

void TF_EntryGrid5::FormClose(TObject*, TCloseAction&) { Q_Criterio_Filtro2->Close(); }

// The main query stays open when the form closes and is released only here, while the criteria
// query closes with the form.
void TF_EntryGrid5::FormDestroy(TObject*) { MainTable->Close(); }

void TF_EntryGrid5::FormKeyPress(TObject*, char32_t& Key) {
    if (Key != 13) return;
    // Inside a data grid Enter goes to the next column, and only elsewhere to the next control.
    if (ProximaColunaGrid(ActiveControl())) return;
    ProximoControle(this, Key);
}

void TF_EntryGrid5::MainTableAfterOpen(TDataSet*) { Ativa_Desativa_Botoes(); }

void TF_EntryGrid5::MainTableAfterPost(TDataSet*) { Ativa_Desativa_Botoes(); }

void TF_EntryGrid5::MainTableAfterDelete(TDataSet*) { Ativa_Desativa_Botoes(); }

// Works out the buttons from the rights and from whether there is a row, then copies each state to
// its menu item. With three rows and NO_Delete set, change and print are on and delete is off;
// with an empty or closed table only new can be on.
void TF_EntryGrid5::Ativa_Desativa_Botoes() {
    auto liga = [](TSpeedButton* b, bool v) {
        // A hidden button keeps its enabled state, and its menu item follows that state below.
        if (b->Visible()) b->SetEnabled(v);
    };
    liga(B_Novo, !NO_Insert);
    bool temLinha = MainTable->Active() && !MainTable->IsEmpty();
    liga(B_Altera, temLinha);
    liga(B_Print, temLinha);
    liga(B_Exclui, temLinha && !NO_Delete);
    Novo1->SetEnabled(B_Novo->Enabled());
    Altera1->SetEnabled(B_Altera->Enabled());
    Exclui1->SetEnabled(B_Exclui->Enabled());
    Imprime1->SetEnabled(B_Print->Enabled());
}

void TF_EntryGrid5::B_SairClick(TObject*) { Close(); }

void TF_EntryGrid5::B_AlteraClick(TObject*) {}

void TF_EntryGrid5::B_ExcluiClick(TObject*) {}

void TF_EntryGrid5::B_FiltroClick(TObject*) {
    std::unique_ptr<TF_FiltroGlobal2, TComponentFree> dlg(Create<TF_FiltroGlobal2>(this));
    F_FiltroGlobal2 = dlg.get();
    // Declared after dlg, so it is destroyed first: F_FiltroGlobal2 is null before the dialog is
    // freed, also when the filter throws.
    struct Solta {
        TF_FiltroGlobal2*& p;
        ~Solta() { p = nullptr; }
    } solta{F_FiltroGlobal2};
    CopiaRegistrosCriterio(dlg->Q_Criterio, Q_Criterio_Filtro2);
    dlg->Filtro(MainTable);
    // Criteria from a dialog that was not confirmed are dropped, and the next one opens with the
    // previous set.
    if (dlg->OK) CopiaRegistrosCriterio(Q_Criterio_Filtro2, dlg->Q_Criterio);
}

void TF_EntryGrid5::B_LocalizaClick(TObject*) { SetActiveControl(nullptr); }

void TF_EntryGrid5::B_PrintClick(TObject*) {
    vs::core::lista::ImprimeListagemLista(this, siLang_F_EntryGrid5->GetText("IDS_0") + Caption(), true);
}

void TF_EntryGrid5::CliqueTitulo(TColumn* Column) { OrdenaQueryPorColuna(Column); }

// Orders by the grid's focused column, not by the column passed in. An ascending column turns to
// DESC; a descending or unsorted one gets ASC.
void TF_EntryGrid5::CliqueTituloCxGrid(TcxGridDBTableView* pGrid, TcxGridColumn*) {
    Ampulheta a;
    TcxGridColumn* foco = pGrid ? pGrid->Controller()->FocusedColumn() : nullptr;
    auto* q = pGrid ? dynamic_cast<TQuery*>(pGrid->DataController()->DataSet()) : nullptr;
    if (!foco || !q) return;
    std::string d = foco->SortOrder() == soAscending ? "DESC" : "ASC";
    Reordena(q, NomeCampoSQL(foco->DataBinding()->FieldName()) + " " + d);
}
