#pragma once
// TF_EntryGrid5: the list base form of the "5" generation. It owns its main query MainTable
// (alias "Data_Base", cached updates, update object UPD_MainTable that the derived form fills)
// and keeps the user's criteria rows (Q_Criterio_Filtro2) from show to close; the filter runs
// through TF_FiltroGlobal2. Change, Delete and Print follow whether the list has a row.

#include <string>

#include "platform/data/DBTables.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/cxGrid.h"
#include "platform/ui/siLang.h"
#include "src/core/C_EntryGrid2.h"
#include "src/core/C_Global_Form.h"

class TF_FiltroGlobal2;

class TF_EntryGrid5 : public TForm, public TMenuLista, public TCamposLista {
public:
    explicit TF_EntryGrid5(TComponent* AOwner);

    TPanel* Template_Panel1;
    TPanel* Panel_ToolBar;
    TPanel* Panel_TopToolBar;
    TToolBar* ToolBar1;
    TBevel* Bevel_Panel;
    TToolButton* Template_Separator1;
    TSpeedButton* B_Novo;
    TSpeedButton* B_Altera;
    TSpeedButton* B_Exclui;
    TToolButton* Template_Separator2;
    TSpeedButton* B_Localiza;
    TSpeedButton* B_Pesquisa_Principal;
    TSpeedButton* B_Filtro;
    TSpeedButton* B_Print;
    TToolButton* Template_Separator3;
    TSpeedButton* B_Sair;
    TQuery* MainTable;
    TDataSource* DS_MainTable;
    TUpdateSQL* UPD_MainTable;
    TQuery* Q_Criterio_Filtro2;
    TUpdateSQL* Upd_Criterio;
    TsiLang* siLang_F_EntryGrid5;

    TF_FiltroGlobal2* F_FiltroGlobal2 = nullptr;

    virtual void FormCreate(TObject* Sender);
    virtual void FormShow(TObject* Sender);
    virtual void FormClose(TObject* Sender, TCloseAction& Action);
    virtual void FormDestroy(TObject* Sender);
    virtual void FormKeyPress(TObject* Sender, char32_t& Key);
    virtual void MainTableAfterOpen(TDataSet* DataSet);
    virtual void MainTableAfterPost(TDataSet* DataSet);
    virtual void MainTableAfterDelete(TDataSet* DataSet);
    void Ativa_Desativa_Botoes();
    virtual void B_SairClick(TObject* Sender);
    virtual void B_AlteraClick(TObject* Sender);
    virtual void B_ExcluiClick(TObject* Sender);
    virtual void B_FiltroClick(TObject* Sender);
    virtual void B_LocalizaClick(TObject* Sender);
    virtual void B_PrintClick(TObject* Sender);
    void CliqueTitulo(TColumn* Column);
    void CliqueTituloCxGrid(TcxGridDBTableView* pGrid, TcxGridColumn* Column);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
};

// Empties Destino's cache (closing and reopening it) and appends a copy of every row of Origem,
// field by field in order.
void CopiaRegistrosCriterio(TQuery* Destino, TQuery* Origem);
// Title click of a data grid, as the "5" generation orders: the query's ordering part is
// replaced by ORDER BY the column's field. The "/* Clausula WHERE */" line goes in before it when
// the statement has none, or, for the record editors (WhereSemOrdem), when it had no ordering
// part.
void OrdenaQueryPorColuna(TColumn* Coluna, bool WhereSemOrdem = false);
// The criteria-rows query both the list and its criteria dialog keep: no row, text columns
// conector, campo, operador, valor1 and valor2, cached in memory only.
void PreparaQueryCriterio(TQuery* Query, TUpdateSQL* Update);
