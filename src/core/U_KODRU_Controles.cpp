/*
 * Locks and unlocks form controls for editing, detects unsaved changes, moves focus, lays out
 * toolbar buttons, reads screen rights, and turns grids into workbooks or listing descriptions.
 * Two tree walks apply a lock to a container: one acts by class family through a per-thread cache,
 * the other hands edits to a single-control routine that also sets tab stop and colour. Export
 * runs in a fixed order: check the grid, ask for a file name, write the sheet, report completion.
 * The listing builders only gather title, grid, dataset and columns into a record, for a print
 * hook that starts out null.
 */
#include "src/core/U_KODRU_Controles.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <typeinfo>
#include <unordered_map>

#include "platform/os/Xlsx.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/cxGridEditors.h"

namespace {

// True when the control is one of the listed classes or a descendant of one, since dynamic_cast
// accepts derived types.
template <class... T>
bool Eh(const TControl* c) {
    return (... || (dynamic_cast<const T*>(c) != nullptr));
}

// Matches the class's own name only, so a descendant of a listed class does not match, unlike with
// Eh. A new derived control has to be added by name wherever this is used.
bool ClasseExata(const TControl* c, std::initializer_list<const char*> nomes) {
    for (const char* n : nomes)
        if (c->ClassNameIs(n)) return true;
    return false;
}

// A control of none of these three kinds is left untouched, without an error.
void SetReadOnly(TControl* c, bool v) {
    if (auto* e = dynamic_cast<TCustomEdit*>(c)) e->SetReadOnly(v);
    else if (auto* l = dynamic_cast<TDBLookupComboBox*>(c)) l->SetReadOnly(v);
    else if (auto* cb = dynamic_cast<TDBComboBox*>(c)) cb->SetReadOnly(v);
}

// SoLeitura keeps the control enabled and toggles read-only, Habilita enables or disables the
// whole control, and Nada leaves it as it is.
enum class Liberacao { Nada, SoLeitura, Habilita };
struct Classe {
    Liberacao liberacao;
    bool janela;  // a TWinControl, which may hold controls
};

// What freeing the editing does to a control depends on its class alone: worked out once per
// class, as a screen holds hundreds of controls and a dozen classes. Kept by the address of the
// class's type_info (hashing a type_index hashes its name): a class seen under a second address
// is only worked out once more.
Classe ClasseDe(const TControl* c) {
    thread_local std::unordered_map<const std::type_info*, Classe> porClasse;
    // typeid on the dereferenced pointer gives the object's real class, not TControl, so the
    // pointer must not be null.
    const std::type_info* classe = &typeid(*c);
    if (auto it = porClasse.find(classe); it != porClasse.end()) return it->second;
    Liberacao l = Liberacao::Nada;
    // This test has to come before the TCustomEdit one: plain edits are also custom edits and
    // would otherwise be disabled instead of made read-only. Other custom edits, memos among them,
    // do fall through to Habilita.
    if (Eh<TEdit, TDBEdit>(c))
        l = Liberacao::SoLeitura;
    else if (Eh<TCustomEdit, TButton, TSpeedButton, TCustomRadioGroup, TCheckBox, TDBCheckBox, TcxRadioGroup,
                TcxDBRadioGroup, TcxDateEdit, TcxDBDateEdit, TDBLookupComboBox, TcxDBCurrencyEdit, TcxGrid, TcxDBCheckBox,
                TcxDBSpinEdit>(c))
        l = Liberacao::Habilita;
    const Classe r{l, dynamic_cast<const TWinControl*>(c) != nullptr};
    porClasse.emplace(classe, r);
    return r;
}

}  // namespace

// Walks the whole tree below Container, children before the control that holds them. Container
// itself is not changed. A control can be both descended into and switched, as a grid is.
void LiberaEdicaoControles(TWinControl* Container, bool Libera) {
    for (int i = 0; i < Container->ControlCount(); ++i) {
        TControl* c = Container->Controls(i);
        const Classe k = ClasseDe(c);
        if (k.janela) {
            // The static cast is valid because janela was worked out with a dynamic_cast on an
            // object of this same class.
            auto* w = static_cast<TWinControl*>(c);
            if (w->ControlCount() > 0) LiberaEdicaoControles(w, Libera);
        }
        switch (k.liberacao) {
            case Liberacao::SoLeitura: SetReadOnly(c, !Libera); break;
            case Liberacao::Habilita: c->SetEnabled(Libera); break;
            case Liberacao::Nada: break;
        }
    }
}

// Libera is not a plain flag here: buttons, check boxes and plain radio groups need exactly 1,
// while edits and data-bound radio groups open for anything but 0. With 2, the edits become
// editable and the buttons are disabled.
void LiberaEdicaoControlesCx(TWinControl* Container, int Libera) {
    for (int i = 0; i < Container->ControlCount(); ++i) {
        TControl* c = Container->Controls(i);
        // A window with two or more children is treated purely as a container: its children are
        // visited and the window itself is not switched. With fewer children it is handled as a
        // control by the tests below.
        if (auto* w = dynamic_cast<TWinControl*>(c); w && w->ControlCount() > 1) {
            LiberaEdicaoControlesCx(w, Libera);
        } else if (Eh<TCustomEdit>(c)) {
            LiberaEdicaoControle(c, Libera);
        } else if (Eh<TButton, TSpeedButton, TCustomRadioGroup, TCheckBox, TDBCheckBox, TcxRadioGroup>(c)) {
            c->SetEnabled(Libera == 1);
        } else if (auto* rg = dynamic_cast<TcxDBRadioGroup*>(c)) {
            rg->Properties()->ReadOnly = Libera == 0;
        } else if (Eh<TcxDateEdit, TcxDBDateEdit, TDBLookupComboBox, TcxDBCalcEdit, TDBComboBox>(c)) {
            LiberaEdicaoControle(c, Libera);
        }
    }
}

// Locking here never disables a control; it sets read-only and the menu colour. Unlocking also
// enables the first three groups, so a control disabled elsewhere becomes usable again. A null
// control, or a class not named below, is ignored.
void LiberaEdicaoControle(TControl* Controle, int Libera) {
    if (!Controle) return;
    bool editavel = Libera != 0;
    auto* w = dynamic_cast<TWinControl*>(Controle);
    if (ClasseExata(Controle, {"TEdit", "TDBEdit", "TDBLookupComboBox", "TDBDateEdit", "TDBComboBox"})) {
        if (editavel) Controle->SetEnabled(true);
        SetReadOnly(Controle, !editavel);
        w->SetTabStop(editavel);
        Controle->SetColor(editavel ? clWindow : clMenu);
    } else if (ClasseExata(Controle, {"TMemo", "TDBMemo"})) {
        // For memos the tab stop is only ever switched on, so a locked memo keeps the one it had.
        if (editavel) {
            Controle->SetEnabled(true);
            w->SetTabStop(true);
        }
        SetReadOnly(Controle, !editavel);
        Controle->SetColor(editavel ? clWindow : clMenu);
    } else if (ClasseExata(Controle, {"TcxDateEdit", "TcxDBDateEdit", "TcxDBCalcEdit"})) {
        // The cast relies on the names tested above all belonging to TcxCustomEdit descendants;
        // keep that true when adding a name. Read-only sits in Properties for these editors, which
        // is why SetReadOnly is not used.
        auto* e = static_cast<TcxCustomEdit*>(Controle);
        if (editavel) Controle->SetEnabled(true);
        e->Properties()->ReadOnly = !editavel;
        e->SetTabStop(editavel);
        e->Style()->Color = editavel ? clWindow : clMenu;
    } else if (ClasseExata(Controle, {"TcxDBMemo"})) {
        auto* e = static_cast<TcxCustomEdit*>(Controle);
        e->Properties()->ReadOnly = !editavel;
        e->Style()->Color = editavel ? clWindow : clMenu;
    }
}

void LiberaEdicaoCampo(TControl* Controle, bool Libera) { LiberaEdicaoControle(Controle, Libera ? 1 : 0); }

namespace {
// The same kind holding the same value reads as the same text: the text is not needed.
bool MesmoConteudo(const Variant& a, const Variant& b) {
    // False only means "not proven equal": different kinds, or a kind not handled here, send the
    // caller on to compare the texts.
    if (a.Type() != b.Type()) return false;
    switch (a.Type()) {
        case varEmpty:
        case varNull: return true;
        case varBoolean: return a.AsBoolean() == b.AsBoolean();
        case varInt64: return a.AsInteger() == b.AsInteger();
        case varString: return *a.IfString() == *b.IfString();
        case varDouble:
        case varDate: {
            const double x = a.AsFloat(), y = b.AsFloat();
            return std::memcmp(&x, &y, sizeof x) == 0;  // -0 and 0 may read differently
        }
        default: return false;
    }
}
}  // namespace

// Answers true only while editing or inserting; in any other state the loop finds nothing. In an
// insert any data field that is not null counts, including one filled by code and not by the user.
bool DadosAlterados(TDataSet* Consulta) {
    if (!Consulta || !Consulta->Active()) return false;
    TDataSetState st = Consulta->State();
    // A new record in an empty dataset must still be examined, hence the exception for dsInsert.
    if (Consulta->IsEmpty() && st != dsInsert) return false;
    for (TField* f : Consulta->Fields) {
        if (f->FieldKind != fkData) continue;  // calculated and look-up fields hold no change
        if (st == dsEdit) {
            // (read in place: a copy of each would copy the stored XML and other long texts)
            const Variant &atual = f->ValueRef(), &antigo = f->OldValueRef();
            // The cheap test goes first and the texts decide the rest. An integer 5 against a
            // floating 5 fails the first test, yet both read "5", so the field counts as
            // unchanged.
            if (!MesmoConteudo(atual, antigo) && VarToStr(atual) != VarToStr(antigo)) return true;
        } else if (st == dsInsert) {
            if (!f->IsNull()) return true;
        }
    }
    return false;
}

void FocaControle(TWinControl* Controle) {
    if (!Controle) return;
    TCustomForm* form = GetParentForm(Controle);
    std::vector<TWinControl*> cadeia;
    // Collects the control and its ancestors, innermost first, stopping before the form.
    for (TWinControl* c = Controle; c && c != form; c = c->Parent()) cadeia.push_back(c);
    // Walked from the outermost ancestor inwards, so each tab page is made active before anything
    // inside it is asked for focus. The target comes last and so ends up with the focus if it can
    // take it.
    for (auto it = cadeia.rbegin(); it != cadeia.rend(); ++it) {
        TWinControl* c = *it;
        if (auto* page = dynamic_cast<TTabSheet*>(c))
            if (TPageControl* pc = page->PageControl(); pc && page->Parent() == pc) pc->SetActivePage(page);
        if (c->CanFocus() && form && form->Visible()) c->SetFocus();
    }
}

// Places the buttons from left to right in the order of their tags, which must be distinct and run
// from 0 to below the control count. A hidden button takes no room: with widths 80, 60 (hidden)
// and 75, the visible ones land at 0 and 80.
void OrganizaBotoesBarra(TWinControl* Barra) {
    int esquerda = 0;
    int n = Barra->ControlCount();
    for (int tag = 0; tag < n; ++tag) {
        for (int i = 0; i < n; ++i) {
            TControl* c = Barra->Controls(i);
            if (c->Tag() != tag) continue;
            if (c->Visible()) {
                c->SetLeft(esquerda);
                esquerda += c->Width();
            }
            break;
        }
    }
}

// Looks only at components the form owns directly; queries belonging to a nested owner stay open.
void FechaQueries(TComponent* Form) {
    for (int i = 0; i < Form->ComponentCount(); ++i)
        if (auto* q = dynamic_cast<TQuery*>(Form->Components(i)); q && q->Active()) q->Close();
}

bool PermiteAcesso(const std::string&, const std::string&) { return true; }

// A null answer from the package is turned into 0 by NVL, so the flag comes out false; only 1
// gives true.
void LeDireitosTela(bool& NO_Insert, bool& NO_Update, bool& NO_Delete) {
    std::unique_ptr<TQuery, TComponentFree> q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(
        "SELECT NVL(kodru.pkg_kodru.get_NO_INSERT,0) NO_INSERT, NVL(kodru.pkg_kodru.get_NO_UPDATE,0) NO_UPDATE, "
        "NVL(kodru.pkg_kodru.get_NO_DELETE,0) NO_DELETE from DUAL");
    q->Open();
    NO_Insert = q->FieldByName("NO_INSERT")->AsFloat() == 1;
    NO_Update = q->FieldByName("NO_UPDATE")->AsFloat() == 1;
    NO_Delete = q->FieldByName("NO_DELETE")->AsFloat() == 1;
    q->Close();
}

// ---------------------------------------------------------------- grid export

namespace {

void EscreveCelula(vs::os::XlsxWorksheet& sheet, int linha, int coluna, TcxGridColumn* c, TcxCustomGridRecord* r) {
    // Record values are addressed by the column's own index, which may differ from its visible
    // position in the sheet.
    int item = c->Index();
    Variant v = r->Values(item);
    if (v.IsNullOrEmpty()) {
        sheet.WriteBlank(linha, coluna);
        return;
    }
    TField* f = c->DataBinding()->Field();
    bool escolha = c->PropertiesAs<TcxCheckBoxProperties>() || c->PropertiesAs<TcxImageComboBoxProperties>();
    // Choice columns are written as the text the grid displays, not the stored code. Text fields
    // are settled before the numeric test, so a code such as "00123" keeps its leading zeros.
    if (escolha || (f && f->IsText())) {
        sheet.WriteText(linha, coluna, escolha ? r->DisplayTexts(item) : VarToStr(v));
    } else if (v.Type() == varDate || (f && f->IsDateTime())) {
        sheet.WriteDateTime(linha, coluna, v.AsDateTime());
    } else if (v.Type() == varBoolean) {
        sheet.WriteBoolean(linha, coluna, v.AsBoolean());
    } else if (v.IsNumeric()) {
        sheet.WriteNumber(linha, coluna, v.AsFloat());
    } else {
        sheet.WriteText(linha, coluna, VarToStr(v));
    }
}

void ExportaVisao(TcxGridTableView* view, const std::string& arquivo) {
    vs::os::XlsxWorkbook book(arquivo);
    auto& sheet = book.AddSheet("Plan1");
    int nc = view->VisibleColumnCount();
    for (int c = 0; c < nc; ++c) {
        TcxGridColumn* col = view->VisibleColumns(c);
        sheet.WriteText(0, c, col->Caption());
        // The grid width divided by 7, but at least 8: 140 gives 20, while 35 gives 5 and is
        // raised to 8.
        sheet.SetColumnWidth(c, std::max(8, col->Width() / 7));
    }
    for (int r = 0; r < view->ViewData()->RowCount(); ++r) {
        TcxCustomGridRecord* rec = view->ViewData()->Rows(r);
        // Row 0 holds the captions, so record r goes to sheet row r + 1.
        for (int c = 0; c < nc; ++c) EscreveCelula(sheet, r + 1, c, view->VisibleColumns(c), rec);
    }
    book.Save();
}

}  // namespace

namespace {

// The spreadsheet file the user names; "" when he gives up.
std::string ArquivoExportacao() {
    std::unique_ptr<TSaveDialog, TComponentFree> dlg(new TSaveDialog(nullptr));
    dlg->SetTitle("Exportar dados do grid");
    dlg->SetFilter("Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS");
    dlg->SetDefaultExt("Null");
    if (!dlg->Execute()) return "";
    std::string arquivo = dlg->FileName();
    // Refusing to overwrite counts as giving up and returns the same empty name as a cancelled
    // dialog.
    if (std::filesystem::exists(arquivo) &&
        MessageDlg("Arquivo já existe. Deseja substituí-lo?", mtConfirmation, mbYesNo) == mrNo)
        return "";
    // Upper-cased so that "dados.xlsx" and "DADOS.XLSX" are both accepted; a name without an
    // extension raises.
    std::string ext = UpperCase(std::filesystem::path(arquivo).extension().string());
    if (ext != ".XLS" && ext != ".XLSX") throw Exception("Extensão de arquivo não suportada!");
    // Both names get the workbook format the spreadsheet programs read (the binary .xls format
    // has no writer here).
    return arquivo;
}

void ExportaColunas(TDBGrid* grid, const std::string& arquivo) {
    vs::os::XlsxWorkbook book(arquivo);
    auto& sheet = book.AddSheet("Plan1");
    // Hidden columns are dropped first, so sheet columns are numbered without gaps.
    std::vector<TColumn*> colunas;
    for (int c = 0; c < grid->Columns()->Count(); ++c)
        if (grid->Columns()->Items(c)->Visible()) colunas.push_back(grid->Columns()->Items(c));
    for (std::size_t c = 0; c < colunas.size(); ++c) {
        sheet.WriteText(0, static_cast<int>(c), colunas[c]->Title()->Caption());
        sheet.SetColumnWidth(static_cast<int>(c), std::max(8, colunas[c]->Width() / 7));
    }
    TDataSet* ds = grid->DataSet();
    // The loop moves the dataset's own cursor; with controls enabled the grid would scroll along
    // with every record.
    ds->DisableControls();
    // Taken before First moves the cursor, so the user's row can be restored after the loop.
    TBookmark marca = ds->GetBookmark();
    int linha = 0;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        ++linha;
        for (std::size_t c = 0; c < colunas.size(); ++c) {
            TField* f = colunas[c]->Field();
            const int col = static_cast<int>(c);
            // A column bound to no field still fills its place with blanks, keeping the later
            // columns under their captions.
            if (!f || f->IsNull()) sheet.WriteBlank(linha, col);
            else if (f->IsText()) sheet.WriteText(linha, col, f->AsString());
            else if (f->IsDateTime()) sheet.WriteDateTime(linha, col, f->AsDateTime());
            else sheet.WriteNumber(linha, col, f->AsFloat());
        }
    }
    if (marca && ds->BookmarkValid(marca)) ds->GotoBookmark(marca);
    ds->EnableControls();
    book.Save();
}

}  // namespace

// Does nothing, without a message, when the grid is null or its active view is not a table view;
// the user is then not asked for a file.
void ExportaGrid(TcxGrid* Grid) {
    auto* view = Grid ? dynamic_cast<TcxGridTableView*>(Grid->ActiveView()) : nullptr;
    if (!view) return;
    const std::string arquivo = ArquivoExportacao();
    if (arquivo.empty()) return;
    ExportaVisao(view, arquivo);
    MessageDlg("Exportação do grid concluída.", mtInformation, TMsgDlgButtons{mbOK});
}

// Needs an open dataset, because the rows are read from it and not from the grid.
void ExportaGrid(TDBGrid* Grid) {
    if (!Grid || !Grid->DataSet() || !Grid->DataSet()->Active()) return;
    const std::string arquivo = ArquivoExportacao();
    if (arquivo.empty()) return;
    ExportaColunas(Grid, arquivo);
    MessageDlg("Exportação do grid concluída.", mtInformation, TMsgDlgButtons{mbOK});
}

// ---------------------------------------------------------------- listings

TImprimeListagemGrid ImprimeListagemGrid = nullptr;

// With a null Grid only the title and the flag are filled; dataset and columns keep their
// defaults.
TListagemGrid ListagemDe(const std::string& Titulo, TDBGrid* Grid, bool Listagem5) {
    TListagemGrid l;
    l.Titulo = Titulo;
    l.Grid = Grid;
    l.Listagem5 = Listagem5;
    if (Grid) {
        l.DataSet = Grid->DataSet();
        l.Colunas = Grid->ColumnDescriptions();
    }
    return l;
}

TListagemGrid ListagemDe(const std::string& Titulo, TcxGridTableView* View) {
    TListagemGrid l;
    l.Titulo = Titulo;
    l.View = View;
    // This kind of view takes no choice from the caller: the flag is always set.
    l.Listagem5 = true;
    if (View) {
        l.DataSet = View->DataController()->DataSet();
        l.Colunas = View->ColumnDescriptions();
    }
    return l;
}
