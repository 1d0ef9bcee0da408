#pragma once
// TF_EntryGrid2: the list base form of the older generation (the inbound-invoice list derives
// from it). The derived form supplies its main query (MainTable, cached updates with an update
// object) and its grid, creates its record editor and wires New/Change/Delete to the editor's
// NovoRegistro/AlteraRegistro/ExcluiRegistro; the base reads the screen rights at every show,
// filters through TF_FiltroGlobal (always keeping the extra condition of AplicaFiltro), orders
// by a clicked column title, re-reads one row, and prints the grid's listing.
//
//     class TF_Bancos : public TF_EntryGrid2 {
//         void FormCreate(TObject* s) override { TF_EntryGrid2::FormCreate(s); MainTable = Q_Banco; ... }
//     };

#include <string>

#include "platform/data/DBTables.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/cxGrid.h"
#include "src/core/C_Global_Form.h"

// The pop-up menu of both list-form generations up to Sair1; each item clicks its button.
struct TMenuLista {
    TPopupMenu* PopupMenu1;
    TMenuItem* Novo1;
    TMenuItem* Altera1;
    TMenuItem* Exclui1;
    TMenuItem* N1;
    TMenuItem* Filtro1;
    TMenuItem* Imprime1;
    TMenuItem* N2;
    TMenuItem* Sair1;
};

// What both generations keep: the screen rights (true = denied), the grid whose columns the
// listing prints (the derived form sets one of the three) and the audit-log note.
struct TCamposLista {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    TDBGrid* Grid = nullptr;
    TcxGridDBTableView* cxGridTV = nullptr;
    TcxGridDBBandedTableView* cxGridBandTV = nullptr;
    std::string Log_Kodru;
};

class TF_EntryGrid2 : public TForm, public TMenuLista, public TCamposLista {
public:
    explicit TF_EntryGrid2(TComponent* AOwner);

    TPanel* Panel_ToolBar;
    TPanel* Panel_TopToolBar;
    TToolBar* ToolBar1;
    TBevel* Bevel_Panel;
    TSpeedButton* B_Novo;
    TSpeedButton* B_Altera;
    TSpeedButton* B_Exclui;
    TToolButton* ToolButton1;
    TSpeedButton* B_Filtro;
    TSpeedButton* B_Print;
    TToolButton* ToolButton2;
    TSpeedButton* B_Sair;
    TMenuItem* N3;
    TMenuItem* Permisses1;

    std::string SQL_INICIAL_Filtro;
    std::string ULTIMO_CRITERIO_Filtro;
    std::string ULTIMO_ORDER_BY_Filtro;
    std::string ULTIMA_CONDICAO_EXTRA;
    TComponentRef<TQuery> MainTableFiltro{this};
    TComponentRef<TQuery> MainTable{this};

    // Sets AuditoriaLiberada.
    virtual void FormCreate(TObject* Sender);
    // Takes the base SQL, reads the rights, sets the buttons and opens MainTable.
    virtual void FormShow(TObject* Sender);
    virtual void FormDestroy(TObject* Sender);
    virtual void FormKeyPress(TObject* Sender, char32_t& Key);
    virtual void B_SairClick(TObject* Sender);
    virtual void B_AlteraClick(TObject* Sender);
    virtual void B_ExcluiClick(TObject* Sender);
    virtual void B_FiltroClick(TObject* Sender);
    virtual void B_PrintClick(TObject* Sender);
    // The criteria filter without the dialog, with Condicao as the fixed extra condition.
    void AplicaFiltro(const std::string& Condicao);
    // Title click of a data grid: orders its query by the column, ascending then descending.
    void OnCliqueTitulo(TColumn* Column);
    // Re-reads MainTable's current row by its key column.
    void AtualizaValueFields(const std::string& pChaveUnica);
    void SetMaintableFiltro(TQuery* Query) { MainTableFiltro = Query; }
    std::string GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro; }
    std::string GetSQLPrincipal() const { return SQL_INICIAL_Filtro; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void Filtra(bool Oculto, const std::string* Condicao);
};

// Title click of any data grid: orders its query by the column, always ascending.
void OrdenaGridPorTitulo(TColumn* Coluna);
