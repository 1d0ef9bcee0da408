#pragma once
// U_KODRU, control-state helpers: whole panels switched between editable (white) and read-only
// (the menu colour), a control brought into view, tool-bar buttons laid out by their Tag, the
// check whether a record really changed, closing a form's queries, the screen rights, and the
// export of a grid to a spreadsheet.

#include <functional>
#include <string>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/cxGrid.h"

// The first switch of a whole container, for older screens: edits become read-only (or not),
// other edits, buttons, choices, look-ups, date editors and grids become disabled (or not).
// Colours and tab stops are not touched.
void LiberaEdicaoControles(TWinControl* Container, bool Libera);
// The second switch, for screens with the toolkit's editors (Libera 1 = editable). A container
// with a single child is not entered.
void LiberaEdicaoControlesCx(TWinControl* Container, int Libera);
// One editor (Libera 0 = read-only, any other = editable): read-only, colour and tab stop as
// the editor's class says. Acts only on the exact classes it knows; descendants stay as they
// are. The read-only side never touches "enabled".
void LiberaEdicaoControle(TControl* Controle, int Libera);
void LiberaEdicaoCampo(TControl* Controle, bool Libera);

// Whether the current record holds real changes: in edit, a data field whose text differs from
// the text of its old value (a blob whose content changed); in insert, a data field that is not
// Null. False for nothing, a closed dataset or one without a current record.
bool DadosAlterados(TDataSet* Consulta);

// Brings the control into view (every tab sheet on the way becomes its page control's active
// page) and gives it the focus.
void FocaControle(TWinControl* Controle);

// Lays the bar's controls out by Tag 0, 1, ...: each visible one at the running left position.
void OrganizaBotoesBarra(TWinControl* Barra);

// Closes every open query the form owns.
void FechaQueries(TComponent* Form);

// The rights check of an action on a screen: always true.
bool PermiteAcesso(const std::string& Acao, const std::string& NomeTela);

// The user's insert, update and delete rights for the screen, as KODRU.PKG_KODRU reports them
// on the connection "Data_Base" (true = denied). A failure reaches the caller.
void LeDireitosTela(bool& NO_Insert, bool& NO_Update, bool& NO_Delete);

// Exports the grid's active view to a spreadsheet file the user names: every row, captions
// first; text columns stay texts (a CNPJ or an access key keeps its leading zeros), numbers and
// dates keep their type.
void ExportaGrid(TcxGrid* Grid);
// The same for a plain data grid: its visible columns over every record of its data set.
void ExportaGrid(TDBGrid* Grid);

// The listing of a list form's grid, as the list base forms hand it to the report forms: the
// title, the grid's dataset and its visible columns. Exactly one of Grid and View is set.
struct TListagemGrid {
    std::string Titulo;
    TDataSet* DataSet = nullptr;
    std::vector<vs::ui::TGridColumnDescription> Colunas;
    TDBGrid* Grid = nullptr;
    TcxGridTableView* View = nullptr;
    // TF_Listagem5 (the "5" generation and DevExpress views), else TF_Listagem.
    bool Listagem5 = false;
};
// Builds, previews and frees the listing report. The report forms install ImprimeListagem
// (U_Listagem5.h) here as the library loads; a list form calls that one itself while nothing is
// installed. A plain pointer, so it holds its value whatever order the modules start in.
using TImprimeListagemGrid = void (*)(const TListagemGrid& Listagem);
extern TImprimeListagemGrid ImprimeListagemGrid;
// The listing of a grid or of a view (nullptr gives an empty listing).
TListagemGrid ListagemDe(const std::string& Titulo, TDBGrid* Grid, bool Listagem5);
TListagemGrid ListagemDe(const std::string& Titulo, TcxGridTableView* View);
