/*
 * Runs a list screen over a query that the derived form supplies: showing the form keeps the
 * query's SQL as the base text, reads the rights and opens the data. Filtering hands that base
 * text to a dialog object, then puts the returned SQL and parameter values into the query and
 * reopens it. Title clicks rewrite the ordering at the end of the same SQL, and the column chosen
 * there seeds the next filter. A single row is refreshed by wrapping the base text in a key
 * lookup, so this and filtering both rely on a show having come first.
 */
#include "src/core/C_EntryGrid2.h"

#include <memory>

#include "src/core/C_EntryGridComum.h"
#include "src/core/C_FiltroGlobal.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/core/U_Listagem5.h"

namespace {

// Hourglass while the block runs; the cursor comes back also on failure.
struct Ampulheta {
    // Read by the initializer before the constructor body changes the cursor, so nested uses each
    // put back what they found.
    TCursor antes = Screen->Cursor();
    Ampulheta() { Screen->SetCursor(crHourGlass); }
    ~Ampulheta() { Screen->SetCursor(antes); }
};

void OrdenaPorColuna(TColumn* Coluna, bool alterna) {
    Ampulheta a;
    TField* f = Coluna ? Coluna->Field() : nullptr;
    auto* q = f ? dynamic_cast<TQuery*>(f->DataSet()) : nullptr;
    // A null column, a column without a field or a data set that is not a TQuery leaves everything
    // untouched.
    if (!q) return;
    std::string qf = NomeCampoSQL(f->FieldName);
    std::string s = q->SQL.Text();
    std::string direcao;
    if (alterna)
        direcao = s.find("ORDER BY " + qf + " ASC /* ORDER ASC */") != std::string::npos ? " DESC /* ORDER DESC */"
                                                                                      : " ASC /* ORDER ASC */";
    const std::string marca = "/* Clausula ORDER BY */";
    auto p = s.find(marca);
    // The first ordering wraps the whole statement as a subquery, which keeps any ORDER BY of its
    // own inside. Later ones find the marker and only replace what follows it, so the wrapping
    // does not grow with each click.
    std::string base = p != std::string::npos ? s.substr(0, p) : "SELECT * FROM (" + s + ") X";
    while (!base.empty() && (base.back() == '\n' || base.back() == '\r')) base.pop_back();
    q->Close();
    q->SQL.SetText(base + "\r\n" + marca + "\r\nORDER BY " + qf + direcao);
    q->Open();
    // Only the query a list filters on feeds that list's remembered order; other grids' queries
    // leave it alone. The direction is not kept, just the column.
    if (auto* lista = dynamic_cast<TF_EntryGrid2*>(q->Owner()); lista && lista->MainTableFiltro == q)
        lista->ULTIMO_ORDER_BY_Filtro = qf;
}

}  // namespace

TF_EntryGrid2::TF_EntryGrid2(TComponent* AOwner) : TForm(AOwner) {
    SetCaption("F_EntryGrid2");
    SetPosition(poScreenCenter);
    SetKeyPreview(true);
    // ToolBar1 gets its value here, so the strip must be built before the first button.
    MontaFaixaBarra(this, 67, 26);
    B_Novo = NovoBotaoBarra(this, ToolBar1, "B_Novo", "&Novo", "Cria um novo registro", 67, 26);
    B_Altera = NovoBotaoBarra(this, ToolBar1, "B_Altera", "&Altera", "Altera o registro corrente", 67, 26);
    // The lambda calls a virtual method, so an override in a derived form runs without wiring the
    // button again.
    B_Altera->OnClick = [this](TObject* s) { B_AlteraClick(s); };
    B_Exclui = NovoBotaoBarra(this, ToolBar1, "B_Exclui", "&Exclui", "Exclui o registro corrente", 67, 26);
    B_Exclui->OnClick = [this](TObject* s) { B_ExcluiClick(s); };
    ToolButton1 = NovoDivisorBarra(this, ToolBar1, "ToolButton1");
    B_Filtro = NovoBotaoBarra(this, ToolBar1, "B_Filtro", "&Filtro", "Filtra os dados", 67, 26);
    B_Filtro->OnClick = [this](TObject* s) { B_FiltroClick(s); };
    B_Print = NovoBotaoBarra(this, ToolBar1, "B_Print", "&Imprime", "Imprime relatório de conferência", 67, 26);
    // The methods of this class do not enable it again; a list that prints has to do so itself.
    B_Print->SetEnabled(false);
    B_Print->OnClick = [this](TObject* s) { B_PrintClick(s); };
    ToolButton2 = NovoDivisorBarra(this, ToolBar1, "ToolButton2");
    B_Sair = NovoBotaoBarra(this, ToolBar1, "B_Sair", "&Sair", "Fechar a tela", 67, 26);
    B_Sair->OnClick = [this](TObject* s) { B_SairClick(s); };

    vs::core::lista::MontaMenuLista(this);
    N3 = NovoItemMenu(this, PopupMenu1, "N3", "-", "");
    Permisses1 = NovoItemMenu(this, PopupMenu1, "Permisses1", "Permissões", "");
    SetPopupMenu(PopupMenu1);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    OnKeyPress = [this](TObject* s, char32_t& k) { FormKeyPress(s, k); };
}

// Keeps the null tests in FormShow, FormDestroy, Filtra and AtualizaValueFields meaningful once a
// query or grid is gone.
void TF_EntryGrid2::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == MainTable) MainTable = nullptr;
    if (AComponent == MainTableFiltro) MainTableFiltro = nullptr;
    if (AComponent == Grid) Grid = nullptr;
    if (AComponent == cxGridTV) cxGridTV = nullptr;
    if (AComponent == cxGridBandTV) cxGridBandTV = nullptr;
}

void TF_EntryGrid2::FormCreate(TObject*) { AuditoriaLiberada = true; }

void TF_EntryGrid2::FormShow(TObject*) {
    try {
        // A filter query chosen earlier through SetMaintableFiltro wins; otherwise the main query
        // is the one filtered.
        if (!MainTableFiltro) SetMaintableFiltro(MainTable);
        if (MainTableFiltro) SQL_INICIAL_Filtro = MainTableFiltro->SQL.Text();
        Application->ProcessMessages();
        LeDireitosTela(NO_Insert, NO_Update, NO_Delete);
        B_Novo->SetEnabled(!NO_Insert);
        B_Exclui->SetEnabled(!NO_Delete);
        // Denied update rights do not disable the button: it stays usable and its caption offers
        // viewing instead.
        B_Altera->SetCaption(NO_Update ? "&Visualiza" : "&Altera");
        Novo1->SetEnabled(B_Novo->Enabled());
        Altera1->SetEnabled(B_Altera->Enabled());
        Exclui1->SetEnabled(B_Exclui->Enabled());
        if (MainTable) MainTable->Open();
    } catch (...) {
        // The form shows without data; the error dialog tells why.
        Application->HandleException(this);
    }
}

void TF_EntryGrid2::FormDestroy(TObject*) {
    if (MainTable) MainTable->Close();
}

void TF_EntryGrid2::FormKeyPress(TObject*, char32_t& Key) {
    if (Key == 13) ProximoControle(this, Key);
}

void TF_EntryGrid2::B_SairClick(TObject*) { Close(); }

void TF_EntryGrid2::B_AlteraClick(TObject*) {}

void TF_EntryGrid2::B_ExcluiClick(TObject*) {}

void TF_EntryGrid2::B_FiltroClick(TObject*) { Filtra(false, nullptr); }

void TF_EntryGrid2::AplicaFiltro(const std::string& Condicao) { Filtra(true, &Condicao); }

// Condicao is null when the user asks for the filter; the extra condition last applied is then
// used again. After AplicaFiltro("ATIVO = 1"), a click on the filter button still carries ATIVO =
// 1 into the dialog.
void TF_EntryGrid2::Filtra(bool Oculto, const std::string* Condicao) {
    if (!MainTableFiltro) return;
    std::string antes = MainTableFiltro->SQL.Text();
    std::unique_ptr<TF_FiltroGlobal, TComponentFree> dlg(Create<TF_FiltroGlobal>(Application));
    dlg->SQL_MAINTABLE = SQL_INICIAL_Filtro;
    dlg->MemoWhere->SetText(ULTIMO_CRITERIO_Filtro);
    dlg->CONDICAO_EXTRA = Condicao ? *Condicao : ULTIMA_CONDICAO_EXTRA;
    dlg->ListFieldOrderSelect->Items()->SetCommaText(ULTIMO_ORDER_BY_Filtro);
    TQuery* filtrada = MainTableFiltro;
    std::string sql = dlg->Filtro(filtrada, Oculto);
    // Everything needed later is copied out, because the dialog is freed before the query reopens.
    std::vector<TParametroFiltro> parametros = dlg->ParametersValues;
    std::string criterio = dlg->MemoWhere->Text();
    std::string ordem = dlg->ListFieldOrderSelect->Items()->CommaText();
    std::string extra = dlg->CONDICAO_EXTRA;
    dlg.reset();

    // An unchanged statement means no reopening, and the remembered criteria, order and extra
    // condition stay as they were.
    if (SameText(sql, antes)) return;
    ULTIMO_CRITERIO_Filtro = criterio;
    ULTIMO_ORDER_BY_Filtro = ordem;
    if (Condicao) ULTIMA_CONDICAO_EXTRA = extra;
    Ampulheta a;
    MainTableFiltro->Close();
    MainTableFiltro->SQL.SetText(sql);
    // Values are set after the new SQL is in place and before it opens; a name the statement does
    // not have is skipped.
    for (const TParametroFiltro& p : parametros)
        if (TParam* q = MainTableFiltro->Params.FindParam(p.Nome)) {
            q->DataType = p.Tipo;
            q->SetValue(p.Valor);
        }
    MainTableFiltro->Open();
}

void TF_EntryGrid2::B_PrintClick(TObject*) {
    vs::core::lista::ImprimeListagemLista(this, "Listagem " + Caption(), false);
}

void TF_EntryGrid2::OnCliqueTitulo(TColumn* Column) { OrdenaPorColuna(Column, true); }

void OrdenaGridPorTitulo(TColumn* Coluna) { OrdenaPorColuna(Coluna, false); }

// Fetches the row through a temporary query and copies it into MainTable's current record, so the
// rest of the list is not read again. A closed table, a row no longer found or a missing update
// object leaves the record as it is.
void TF_EntryGrid2::AtualizaValueFields(const std::string& pChaveUnica) {
    if (!MainTable || !MainTable->Active()) return;
    std::unique_ptr<TQuery, TComponentFree> q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.Add("SELECT * FROM ( " + SQL_INICIAL_Filtro + " )");
    q->SQL.Add(" WHERE " + pChaveUnica + " = :pChaveUnica");
    // The key parameter stands last in the text, so the others share their positions with
    // MainTable's. With two parameters in the base SQL, 0 and 1 are copied by index and 2 takes
    // the current row's key.
    for (int i = 0; i < q->ParamCount(); ++i) {
        TParam& p = q->Params[i];
        if (SameText(p.Name, "pChaveUnica")) {
            TField* chave = MainTable->FieldByName(pChaveUnica);
            p.DataType = chave->DataType();
            p.SetValue(chave->Value());
        } else if (i < MainTable->ParamCount()) {
            p.DataType = MainTable->Params[i].DataType;
            p.SetValue(MainTable->Params[i].Value());
        }
    }
    TUpdateSQL* upd = MainTable->UpdateObject();
    std::string modifica = upd ? upd->ModifySQL.Text() : std::string();
    // Restores the real ModifySQL on every way out, exceptions included; otherwise later edits
    // would run the placeholder statement. It refers to modifica, which must therefore be declared
    // first.
    struct Devolve {
        TUpdateSQL* upd;
        const std::string& sql;
        ~Devolve() {
            if (upd) upd->ModifySQL.SetText(sql);
        }
    } devolve{upd, modifica};
    q->Open();
    if (q->IsEmpty() || !upd) return;
    // The values came from the database, so applying the edit must write nothing back: this
    // statement changes no data, yet lets the cached update complete.
    upd->ModifySQL.SetText("UPDATE DUAL SET DUMMY = DUMMY");
    MainTable->Edit();
    int n = std::min(MainTable->FieldCount(), q->FieldCount());
    for (int i = 0; i < n; ++i) {
        TField* destino = MainTable->Fields[i];
        // Calculated and lookup fields are skipped, as they hold no data of their own. Fields pair
        // up by position, so both queries need the same column order.
        if (destino->FieldKind != fkData) continue;
        bool ro = destino->ReadOnly;
        destino->ReadOnly = false;
        destino->SetValue(q->Fields[i]->Value());
        destino->ReadOnly = ro;
    }
    MainTable->ApplyUpdates();
    MainTable->CommitUpdates();
}
