// Data grids: what a person sees of the rows and columns, and what clicks, keys and typing do.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>

#include "platform/data/DBTables.h"
#include "platform/data/MemTable.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Printers.h"
#include "platform/ui/cxGrid.h"
#include "platform/ui/testing/GTestUI.h"
#include "tests/platform/data/FakeSession.h"
#include "tests/platform/ui/TestForms.h"

using namespace vs::ui;

namespace {

using Table = std::vector<std::vector<std::string>>;

class TF_Lista : public TF_Janela {
public:
    explicit TF_Lista(TComponent* AOwner) : TF_Janela(AOwner) {
        SetName("F_Lista");
        Q_Titulo = Make<TRxMemoryData>(this, nullptr, "Q_Titulo");
        Q_Titulo->FieldDefs.Add("NUMERO", ftString, 10);
        Q_Titulo->FieldDefs.Add("VALOR", ftFloat);
        Q_Titulo->FieldDefs.Add("SELECIONADO", ftInteger);
        Q_Titulo->Open();
        Q_Titulo->FieldByName("VALOR")->DisplayFormat = "0.00";
        Q_Titulo->AppendRecord({"B-2", 20.0, 0});
        Q_Titulo->AppendRecord({"A-1", 5.5, 1});
        Q_Titulo->AppendRecord({"C-3", 100.0, 0});
        Q_Titulo->First();
        DS_Titulo = Make<TDataSource>(this, nullptr, "DS_Titulo");
        DS_Titulo->SetDataSet(Q_Titulo);

        DBGrid1 = Make<TDBGrid>(this, this, "DBGrid1");
        DBGrid1->SetDataSource(DS_Titulo);
        edtFim = Make<TEdit>(this, this, "edtFim");

        cxGrid1 = Make<TcxGrid>(this, this, "cxGrid1");
        cxGrid1DBTableView1 = Make<TcxGridDBTableView>(this, nullptr, "cxGrid1DBTableView1");
        cxGrid1DBTableView1->DataController()->SetDataSource(DS_Titulo);
        cxGrid1Level1 = cxGrid1->Levels()->Add();
        cxGrid1Level1->SetName("cxGrid1Level1");
        cxGrid1Level1->SetGridView(cxGrid1DBTableView1);
        colSel = Column("cxGrid1DBTableView1SELECIONADO", "", "SELECIONADO");
        auto* chk = colSel->SetPropertiesClass<TcxCheckBoxProperties>();
        chk->ValueChecked = 1;
        chk->ValueUnchecked = 0;
        chk->ImmediatePost = true;
        colNumero = Column("cxGrid1DBTableView1NUMERO", "Título", "NUMERO");
        colValor = Column("cxGrid1DBTableView1VALOR", "Valor", "VALOR");
        colValor->SetPropertiesClass<TcxCurrencyEditProperties>()->DisplayFormat = ",0.00";
        colValor->Summary()->SetFooterKind(skSum);
        colValor->Summary()->SetFooterFormat(",0.00");
    }
    TcxGridDBColumn* Column(const std::string& name, const std::string& caption, const std::string& field) {
        TcxGridDBColumn* c = cxGrid1DBTableView1->CreateColumn();
        c->SetName(name);
        c->SetCaption(caption);
        c->DataBinding()->SetFieldName(field);
        return c;
    }
    TRxMemoryData* Q_Titulo;
    TDataSource* DS_Titulo;
    TDBGrid* DBGrid1;
    TEdit* edtFim;
    TcxGrid* cxGrid1;
    TcxGridDBTableView* cxGrid1DBTableView1;
    TcxGridLevel* cxGrid1Level1;
    TcxGridDBColumn *colSel, *colNumero, *colValor;
};

class Grids : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        f = Create<TF_Lista>(Application);
        f->Show();
    }
    TF_Lista* f = nullptr;
};

TEST_F(Grids, DBGridShowsOneColumnPerVisibleFieldUntilColumnsAreGiven) {
    EXPECT_EQ(f->DBGrid1->Titles(), (std::vector<std::string>{"NUMERO", "VALOR", "SELECIONADO"}));
    EXPECT_EQ(f->DBGrid1->Rows(), (Table{{"B-2", "20,00", "0"}, {"A-1", "5,50", "1"}, {"C-3", "100,00", "0"}}));
    EXPECT_EQ(f->DBGrid1->Row(), 0);

    TColumn* c = f->DBGrid1->Columns()->Add();
    c->SetFieldName("VALOR");
    c->Title()->SetCaption("Valor");
    TColumn* hidden = f->DBGrid1->Columns()->Add();
    hidden->SetFieldName("NUMERO");
    hidden->SetVisible(false);
    EXPECT_EQ(f->DBGrid1->FieldCount(), 2);
    EXPECT_EQ(f->DBGrid1->Titles(), (std::vector<std::string>{"Valor"}));
    EXPECT_EQ(f->DBGrid1->Rows(), (Table{{"20,00"}, {"5,50"}, {"100,00"}}));
    EXPECT_EQ(f->DBGrid1->ColumnDescriptions().size(), 1u);
    EXPECT_EQ(f->DBGrid1->ColumnDescriptions()[0].Alignment, taRightJustify);

    // Rows read while the dataset is in edit show the row as typed.
    f->Q_Titulo->Edit();
    f->Q_Titulo->FieldByName("VALOR")->SetAsFloat(21);
    EXPECT_EQ(f->DBGrid1->CellText(0, 0), "21,00");
    f->Q_Titulo->Cancel();
    EXPECT_EQ(f->DBGrid1->CellText(0, 0), "20,00");
}

// A long description column sized by its stored length alone pushed the tax grid's base, rate
// and value off a 1366-pixel screen.
TEST_F(Grids, DBGridColumnsWithoutAWidthLeaveRoomForTheColumnsAfterALongText) {
    auto* q = Make<TRxMemoryData>(f, nullptr, "Q_Tributacao");
    q->FieldDefs.Add("DESCRICAO", ftString, 200);
    q->FieldDefs.Add("CFOP", ftString, 4);
    q->FieldDefs.Add("OBSERVACOES", ftString, 2000);
    q->FieldDefs.Add("BASE_CALCULO", ftFloat);
    q->Open();
    q->AppendRecord({std::string(120, 'X'), "2101", "", 21358.8});
    auto* ds = Make<TDataSource>(f, nullptr, "DS_Tributacao");
    ds->SetDataSet(q);
    auto* g = Make<TDBGrid>(f, f, "grdTributacao");
    g->SetDataSource(ds);
    auto col = [&](const char* field, const char* title) {
        TColumn* c = g->Columns()->Add();
        c->SetFieldName(field);
        c->Title()->SetCaption(title);
        return c;
    };
    TColumn* descricao = col("DESCRICAO", "Descrição");
    TColumn* cfop = col("CFOP", "Natureza");
    TColumn* obs = col("OBSERVACOES", "Observações");
    TColumn* base = col("BASE_CALCULO", "Base");
    const int perChar = 7, pad = 4;
    EXPECT_EQ(descricao->Width(), TColumn::kMaxDefaultChars * perChar + pad);
    EXPECT_EQ(obs->Width(), TColumn::kMaxDefaultChars * perChar + pad);
    // Short columns keep their own size, and the row fits the laptop's screen.
    EXPECT_LT(cfop->Width(), descricao->Width());
    EXPECT_LT(descricao->Width() + cfop->Width() + obs->Width() + base->Width(), 1366);
    // What the code gives stands: a display width, a column's own width.
    q->FieldByName("DESCRICAO")->DisplayWidth = 60;
    EXPECT_EQ(descricao->Width(), 60 * perChar + pad);
    obs->SetWidth(500);
    EXPECT_EQ(obs->Width(), 500);
    // The cut text is still the cell's whole text.
    EXPECT_EQ(g->CellText(0, 0), std::string(120, 'X'));
}

TEST_F(Grids, DBGridClicksMoveTheRowSelectRowsAndReportTitles) {
    TColumn* clicked = nullptr;
    f->DBGrid1->OnTitleClick = [&](TColumn* c) { clicked = c; };
    user::ClickTitle(f->DBGrid1, 1);
    EXPECT_EQ(clicked, f->DBGrid1->Columns()->Items(1));

    user::ClickCell(f->DBGrid1, 2, 1);
    EXPECT_EQ(f->Q_Titulo->FieldByName("NUMERO")->AsString(), "C-3");
    EXPECT_EQ(f->DBGrid1->SelectedIndex(), 1);
    EXPECT_EQ(f->DBGrid1->SelectedField()->FieldName, "VALOR");
    EXPECT_TRUE(f->DBGrid1->Focused());

    f->DBGrid1->SetOptions(f->DBGrid1->Options() + TDBGridOptions{dgMultiSelect});
    user::ClickCell(f->DBGrid1, 0, 0);
    user::ClickCell(f->DBGrid1, 2, 0, {ssCtrl});
    EXPECT_EQ(f->DBGrid1->SelectedRows()->Count(), 1);
    EXPECT_TRUE(f->DBGrid1->RowSelected(2));
    user::ClickCell(f->DBGrid1, 0, 0, {ssShift});
    EXPECT_EQ(f->DBGrid1->SelectedRows()->Count(), 3);
    user::ClickCell(f->DBGrid1, 1, 0, {ssCtrl});
    EXPECT_FALSE(f->DBGrid1->RowSelected(1));
    EXPECT_EQ(f->DBGrid1->SelectedRows()->Count(), 2);

    // Arrows move the row and the column; the grid keeps them from the dialog handling.
    user::ClickCell(f->DBGrid1, 0, 0);
    user::Key(VK_DOWN);
    EXPECT_EQ(f->DBGrid1->Row(), 1);
    user::Key(VK_RIGHT);
    EXPECT_EQ(f->DBGrid1->SelectedIndex(), 1);
    EXPECT_TRUE(f->DBGrid1->Focused());
}

// A column's ellipsis button shows while the grid edits (a read-only grid too: the button picks
// or opens what the cell names) and runs the grid's handler with that row and column current; a
// grid that selects whole rows or does not edit shows none, and Ctrl+Enter follows the same rule.
TEST_F(Grids, DBGridEllipsisButtonRunsTheHandlerOnItsRowWhileTheGridEdits) {
    for (const char* campo : {"NUMERO", "VALOR"}) f->DBGrid1->Columns()->Add()->SetFieldName(campo);
    f->DBGrid1->Columns()->Items(0)->SetButtonStyle(cbsEllipsis);
    std::vector<std::string> picked;
    f->DBGrid1->OnEditButtonClick = [&](TObject*) {
        picked.push_back(f->DBGrid1->SelectedField()->FieldName + " " + f->Q_Titulo->FieldByName("NUMERO")->AsString());
    };
    const TDBGridOptions edits = f->DBGrid1->Options();
    const struct {
        const char* what;
        TDBGridOptions options;
        bool readOnly, shown;
    } cases[] = {{"editing", edits, false, true},
                 {"read-only", edits, true, true},
                 {"no editing", edits - TDBGridOptions{dgEditing}, false, false},
                 {"whole rows", edits + TDBGridOptions{dgRowSelect}, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        picked.clear();
        f->DBGrid1->SetOptions(c.options);
        f->DBGrid1->SetReadOnly(c.readOnly);
        EXPECT_EQ(f->DBGrid1->ColumnHasButton(0), c.shown);
        EXPECT_FALSE(f->DBGrid1->ColumnHasButton(1));
        EXPECT_THROW(user::ClickCellButton(f->DBGrid1, 1, 1), ETestFailure);
        if (c.shown) {
            user::ClickCellButton(f->DBGrid1, 2, 0);
            EXPECT_EQ(picked, (std::vector<std::string>{"NUMERO C-3"}));
        } else {
            EXPECT_THROW(user::ClickCellButton(f->DBGrid1, 2, 0), ETestFailure);
        }
        user::ClickCell(f->DBGrid1, 1, 0);
        user::Key(VK_RETURN, {ssCtrl});
        EXPECT_EQ(picked.size(), c.shown ? 2u : 0u);
        if (c.shown) {
            EXPECT_EQ(picked.back(), "NUMERO A-1");
        }
    }
}

// Ctrl+Delete in a grid that confirms deletions asks in the person's language first.
TEST_F(Grids, DBGridCtrlDeleteDeletesOnlyAfterTheQuestion) {
    f->DBGrid1->SetOptions(f->DBGrid1->Options() + TDBGridOptions{dgConfirmDelete});
    user::ClickCell(f->DBGrid1, 1, 0);
    ui.ExpectMessage("Excluir registro?").Type(mtConfirmation).Answer(mrCancel);
    user::Key(VK_DELETE, {ssCtrl});
    EXPECT_EQ(f->Q_Titulo->RecordCount(), 3);
    ui.ExpectMessage("Excluir registro?").Answer(mrOk);
    user::Key(VK_DELETE, {ssCtrl});
    EXPECT_EQ(f->DBGrid1->Rows(), (Table{{"B-2", "20,00", "0"}, {"C-3", "100,00", "0"}}));
}

TEST_F(Grids, DBGridDrawsEachRowWithWhatOnDrawColumnCellLeavesAndKeepsTheCurrentRow) {
    f->DBGrid1->OnDrawColumnCell = [&](TObject*, const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State) {
        if (f->Q_Titulo->FieldByName("VALOR")->AsFloat() >= 100) {
            f->DBGrid1->Canvas()->Brush()->SetColor(clRed);
            f->DBGrid1->Canvas()->Font()->SetStyle({fsBold});
        }
        if (State.Contains(gdFocused)) f->DBGrid1->Canvas()->Font()->SetColor(clWhite);
        f->DBGrid1->DefaultDrawColumnCell(Rect, DataCol, Column, State);
    };
    f->DBGrid1->Columns()->Add()->SetFieldName("NUMERO");
    f->DBGrid1->Columns()->Add()->SetFieldName("VALOR");
    f->DBGrid1->Columns()->Items(1)->SetColor(clYellow);

    TGridCellStyle expensive = f->DBGrid1->CellStyle(2, 0);
    EXPECT_EQ(expensive.Color, clRed);
    EXPECT_TRUE(expensive.FontStyle.Contains(fsBold));
    TGridCellStyle cheap = f->DBGrid1->CellStyle(1, 1);
    EXPECT_EQ(cheap.Color, clYellow);  // the column's own colour, the handler left it
    EXPECT_FALSE(cheap.FontStyle.Contains(fsBold));
    EXPECT_EQ(f->DBGrid1->CellStyle(0, 0).FontColor, clWhite);  // current row, selected column
    EXPECT_EQ(f->DBGrid1->CellStyle(0, 1).FontColor, clWindowText);
    EXPECT_EQ(f->Q_Titulo->FieldByName("NUMERO")->AsString(), "B-2");
    EXPECT_EQ(f->DBGrid1->CellStyle(9, 0).Color, clWindow);  // no such row
}

TEST_F(Grids, DBGridCellPicturesAndMouseReleases) {
    TPicture pending, done;
    f->DBGrid1->Columns()->Add()->SetFieldName("NUMERO");
    TColumn* flag = f->DBGrid1->Columns()->Add();
    flag->SetFieldName("SELECIONADO");
    flag->SetWidth(40);
    f->DBGrid1->OnDrawColumnCell = [&](TObject*, const TRect& Rect, int DataCol, TColumn*, TGridDrawState) {
        if (DataCol != 1) return;
        bool on = f->Q_Titulo->FieldByName("SELECIONADO")->AsInteger() != 0;
        f->DBGrid1->Canvas()->Draw(Rect.Left + 14, Rect.Top + 2, on ? &pending : &done);
    };
    TGridCellStyle a1 = f->DBGrid1->CellStyle(1, 1);
    ASSERT_EQ(a1.Pictures.size(), 1u);
    EXPECT_EQ(a1.Pictures[0].Picture, &pending);
    EXPECT_EQ(a1.Pictures[0].X, 14);  // from the cell's corner, wherever the cell lies
    EXPECT_EQ(a1.Pictures[0].Y, 2);
    EXPECT_EQ(f->DBGrid1->CellStyle(2, 1).Pictures[0].Picture, &done);
    EXPECT_TRUE(f->DBGrid1->CellStyle(1, 0).Pictures.empty());  // each cell has its own
    EXPECT_EQ(f->DBGrid1->CellRect(1, 1).Right - f->DBGrid1->CellRect(1, 1).Left, 40);
    EXPECT_LT(f->DBGrid1->CellRect(1, 0).Right, f->DBGrid1->CellRect(1, 1).Left);
    EXPECT_LT(f->DBGrid1->CellRect(0, 1).Bottom, f->DBGrid1->CellRect(1, 1).Top);

    // Every click and column drag ends in a mouse release where it happened.
    std::vector<std::string> ups;
    f->DBGrid1->OnMouseUp = [&](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
        EXPECT_EQ(Sender, f->DBGrid1);
        EXPECT_EQ(Button, mbLeft);
        ups.push_back(std::to_string(X) + "," + std::to_string(Y) + (Shift.Contains(ssCtrl) ? " ctrl" : "") +
                      " width " + std::to_string(flag->Width()));
        flag->SetWidth(40);
    };
    auto inside = [&](int row, int col, const std::string& rest) {
        TRect r = f->DBGrid1->CellRect(row, col);
        return std::to_string((r.Left + r.Right) / 2) + "," + std::to_string((r.Top + r.Bottom) / 2) + rest;
    };
    user::ClickCell(f->DBGrid1, 2, 1, {ssCtrl});
    user::ClickTitle(f->DBGrid1, 0);
    user::ResizeColumn(f->DBGrid1, 1, 90);
    TRect title = f->DBGrid1->CellRect(-1, 1);
    EXPECT_EQ(ups, (std::vector<std::string>{inside(2, 1, " ctrl width 40"), inside(-1, 0, " width 40"),
                                             std::to_string(title.Left + 90) + "," +
                                                 std::to_string((title.Top + title.Bottom) / 2) + " width 90"}));
    EXPECT_EQ(flag->Width(), 40);
    f->DBGrid1->SetOptions(f->DBGrid1->Options() - TDBGridOptions{dgColumnResize});
    EXPECT_THROW(user::ResizeColumn(f->DBGrid1, 1, 90), ETestFailure);
}

TEST(ProgressBar, KeepsItsPositionInsideTheRange) {
    TProgressBar bar(nullptr);
    bar.SetMax(4);
    bar.SetStep(1);
    bar.StepIt();
    EXPECT_EQ(bar.Position(), 1);
    EXPECT_EQ(bar.Percent(), 25);
    bar.StepBy(10);
    EXPECT_EQ(bar.Position(), 4);
    bar.SetMin(2);
    bar.SetPosition(0);
    EXPECT_EQ(bar.Position(), 2);
    EXPECT_EQ(bar.Percent(), 0);
    bar.SetMax(2);
    EXPECT_EQ(bar.Percent(), 0);
}

TEST(Printers, ListGivenByATestStandsUntilTakenBack) {
    SetPrinters(std::vector<std::string>{"Epson_LX300", "PDF"});
    EXPECT_EQ(Printers(), (std::vector<std::string>{"Epson_LX300", "PDF"}));
    SetPrinters(std::nullopt);
    EXPECT_NE(Printers(), (std::vector<std::string>{"Epson_LX300", "PDF"}));
}

TEST_F(Grids, DBGridTypingReachesTheFieldOnEnterAndEscDropsIt) {
    f->Sair1->SetShortCut(scNone);  // Esc reaches the grid
    user::TypeInCell(f->DBGrid1, 1, 0, "A-9");
    EXPECT_EQ(f->Q_Titulo->State(), dsEdit);
    EXPECT_EQ(f->Q_Titulo->FieldByName("NUMERO")->AsString(), "A-9");
    EXPECT_TRUE(f->edtFim->Focused());  // this form's Enter moves on
    user::ClickCell(f->DBGrid1, 2, 0);  // leaving the row posts it
    EXPECT_EQ(f->Q_Titulo->State(), dsBrowse);
    EXPECT_EQ(f->DBGrid1->CellText(1, 0), "A-9");

    user::ClickCell(f->DBGrid1, 0, 0);
    user::Type("ZZ");
    EXPECT_EQ(f->DBGrid1->CellText(0, 0), "ZZ");
    user::Key(VK_ESCAPE);
    EXPECT_FALSE(f->DBGrid1->EditorActive());
    EXPECT_EQ(f->Q_Titulo->FieldByName("NUMERO")->AsString(), "B-2");

    user::Key(VK_ESCAPE);  // a second Esc cancels the row
    EXPECT_EQ(f->Q_Titulo->State(), dsBrowse);
    f->DBGrid1->SetReadOnly(true);
    user::ClickCell(f->DBGrid1, 0, 0);
    user::Type("Q");
    EXPECT_EQ(f->Q_Titulo->State(), dsBrowse);

    // Ctrl+Enter presses an ellipsis cell's button.
    int botao = 0;
    f->DBGrid1->OnEditButtonClick = [&](TObject*) { ++botao; };
    user::Key(VK_RETURN, TShiftState{ssCtrl});
    EXPECT_EQ(botao, 0);
    f->DBGrid1->Columns()->Items(0)->SetButtonStyle(cbsEllipsis);
    user::ClickCell(f->DBGrid1, 0, 0);
    user::Key(VK_RETURN, TShiftState{ssCtrl});
    EXPECT_EQ(botao, 1);
}

// Text typed into a cell, then something happens before the person leaves it: a value that code
// writes into the cell's own field (a look-up's choice) replaces the text and Enter keeps it; a
// write to another field of the row leaves the text, which Enter writes; Esc gives up the text
// only. In the view's editor and in the DB grid's alike.
TEST_F(Grids, AValueCodeWritesIntoTheCellsFieldReplacesWhatWasTyped) {
    f->Sair1->SetShortCut(scNone);  // Esc reaches the grid
    TDataSet* q = f->Q_Titulo;
    TField* numero = q->FieldByName("NUMERO");
    TField* valor = q->FieldByName("VALOR");
    auto escreve = [q](TField* campo, const Variant& v) {
        q->Edit();
        campo->SetValue(v);
    };
    struct Caso {
        const char* what;
        std::function<void()> meanwhile;
        std::string shown;  // the cell, its editor still open
        Word key;
        std::string field;  // NUMERO once the key is pressed
        double value;
    };
    const Caso casos[] = {
        {"a look-up's choice", [&] { escreve(numero, "TORVALE"); }, "TORVALE", VK_RETURN, "TORVALE", 20},
        {"a look-up's choice, then Esc", [&] { escreve(numero, "TORVALE"); }, "TORVALE", VK_ESCAPE, "TORVALE", 20},
        {"a rule writing another field", [&] { escreve(valor, 7.0); }, "X-1", VK_RETURN, "X-1", 7},
        {"a rule writing another field, then Esc", [&] { escreve(valor, 7.0); }, "X-1", VK_ESCAPE, "B-2", 7},
        {"nothing, then Esc", [] {}, "X-1", VK_ESCAPE, "B-2", 20},
    };
    TcxGridDBTableView* v = f->cxGrid1DBTableView1;
    // The text typed over the cell's value (the view's editor opens on the click with the value,
    // which the browser's editor sends typed over).
    const std::pair<const char*, std::function<void(const std::string&)>> grades[] = {
        {"view", [&](const std::string& texto) {
             user::ClickCell(v, 0, 1);
             v->Controller()->SetEditingText(texto);
         }},
        {"DB grid", [&](const std::string& texto) {
             user::ClickCell(f->DBGrid1, 0, 0);
             user::Type(texto);
         }},
    };
    auto celula = [&](const char* grade) {
        return grade == std::string("view") ? v->CellText(0, 1) : f->DBGrid1->CellText(0, 0);
    };
    for (const auto& [grade, digita] : grades)
        for (const Caso& c : casos) {
            q->First();
            q->Edit();
            numero->SetAsString("B-2");
            valor->SetAsFloat(20);
            q->Post();
            digita("X-1");
            c.meanwhile();
            EXPECT_EQ(celula(grade), c.shown) << grade << ", " << c.what;
            user::Key(c.key);
            EXPECT_EQ(numero->AsString(), c.field) << grade << ", " << c.what;
            EXPECT_EQ(valor->AsFloat(), c.value) << grade << ", " << c.what;
            EXPECT_EQ(celula(grade), c.field) << grade << ", " << c.what << ": the cell shows its field";
            if (q->State() != dsBrowse) q->Post();
        }

    // The editor's own write is no write by code: a rule that writes the field before refusing
    // it leaves the editor with what was typed, for the person to mend.
    numero->OnChange = [](TField* campo) {
        if (campo->AsString() != "7") return;
        campo->SetAsString("007");
        throw Exception("Número não existe!");
    };
    for (const auto& [grade, digita] : grades) {
        digita("7");
        ui.ExpectMessage("Número não existe!").Type(mtError);
        user::Key(VK_RETURN);
        EXPECT_EQ(celula(grade), "7") << grade;
        user::Key(VK_ESCAPE);
        q->Cancel();
    }
}

// A cell whose text the person selected and deleted: Enter leaves its field empty (Null, for a
// number as for a text), and a key pressed there sees the empty text; a required field left so
// refuses the row with the message it gives when it was never filled. In the view and the DB grid.
TEST_F(Grids, ACellEmptiedAndLeftWithEnterLeavesItsFieldEmpty) {
    f->Sair1->SetShortCut(scNone);  // Esc reaches the grid
    TDataSet* q = f->Q_Titulo;
    TcxGridDBTableView* v = f->cxGrid1DBTableView1;
    struct Grade {
        const char* what;
        std::function<void(int row, const std::string& field, const std::string& text)> type;
        std::function<void(int row, const std::string& field, Word key)> emptyThenPress;
        std::function<std::string(int row, const std::string& field)> cell;
        std::function<void(int row)> click;
    };
    auto viewCol = [](const std::string& field) { return field == "NUMERO" ? 1 : 2; };
    auto gridCol = [](const std::string& field) { return field == "NUMERO" ? 0 : 1; };
    const Grade grades[] = {
        {"view", [&](int r, const std::string& c, const std::string& t) { user::TypeInCell(v, r, viewCol(c), t); },
         [&](int r, const std::string& c, Word k) { user::KeyInCell(v, r, viewCol(c), "", k); },
         [&](int r, const std::string& c) { return v->CellText(r, viewCol(c)); },
         [&](int r) { user::ClickCell(v, r, 1); }},
        {"DB grid", [&](int r, const std::string& c, const std::string& t) { user::TypeInCell(f->DBGrid1, r, gridCol(c), t); },
         [&](int r, const std::string& c, Word k) { user::KeyInCell(f->DBGrid1, r, gridCol(c), "", k); },
         [&](int r, const std::string& c) { return f->DBGrid1->CellText(r, gridCol(c)); },
         [&](int r) { user::ClickCell(f->DBGrid1, r, 0); }},
    };
    std::vector<std::string> seen;  // the text F3 found in the cell's editor
    v->OnEditKeyDown = [&](TcxGridTableView* view, TcxGridColumn*, Word& k, TShiftState) {
        if (k == VK_F3) seen.push_back(view->Controller()->EditingText());
    };
    f->DBGrid1->OnKeyDown = [&](TObject*, Word& k, TShiftState) {
        if (k == VK_F3) seen.push_back(f->DBGrid1->CellText(f->DBGrid1->Row(), f->DBGrid1->SelectedIndex()));
    };
    for (const Grade& g : grades)
        for (const char* field : {"NUMERO", "VALOR"}) {
            const std::string at = std::string(g.what) + ", " + field;
            q->First();  // B-2, 20,00
            g.type(0, field, "");
            EXPECT_TRUE(q->FieldByName(field)->IsNull()) << at;
            EXPECT_EQ(g.cell(0, field), "") << at;
            g.click(1);  // leaving the row posts it
            EXPECT_EQ(q->State(), dsBrowse) << at;
            EXPECT_EQ(g.cell(0, field), "") << at;
            q->First();
            EXPECT_TRUE(q->FieldByName(field)->IsNull()) << at << ": posted empty";
            // Typed again, then emptied and F3 pressed: the key sees nothing typed.
            g.type(0, field, "9");
            EXPECT_EQ(q->FieldByName(field)->AsString(), "9") << at;
            seen.clear();
            g.emptyThenPress(0, field, VK_F3);
            EXPECT_EQ(seen, std::vector<std::string>{""}) << at;
            user::Key(VK_ESCAPE);
            q->Cancel();
            q->First();
            q->Edit();
            q->FieldByName("NUMERO")->SetAsString("B-2");
            q->FieldByName("VALOR")->SetAsFloat(20);
            q->Post();
        }

    q->FieldByName("NUMERO")->Required = true;
    for (const Grade& g : grades) {
        q->First();
        g.type(0, "NUMERO", "");
        EXPECT_TRUE(q->FieldByName("NUMERO")->IsNull()) << g.what;
        ui.ExpectMessage("Campo 'NUMERO' deve ter um valor.").Type(mtError);
        g.click(1);
        EXPECT_EQ(q->State(), dsEdit) << g.what << ": the row is kept for the person to mend";
        q->Cancel();
        EXPECT_EQ(q->FieldByName("NUMERO")->AsString(), "B-2") << g.what;
    }
}

TEST_F(Grids, cxViewSortsByHeaderAndKeepsTheFocusedRowOnTheDataset) {
    TcxGridDBTableView* v = f->cxGrid1DBTableView1;
    EXPECT_EQ(v->Captions(), (std::vector<std::string>{"", "Título", "Valor"}));
    EXPECT_EQ(v->Rows(), (Table{{"False", "B-2", "20,00"}, {"True", "A-1", "5,50"}, {"False", "C-3", "100,00"}}));
    EXPECT_EQ(v->FooterTexts(), (std::vector<std::string>{"", "", "125,50"}));

    std::vector<std::string> clicks;
    v->OnColumnHeaderClick = [&](TcxGridTableView*, TcxGridColumn* c) { clicks.push_back(c->Caption()); };
    user::ClickHeader(v, 1);
    EXPECT_EQ(f->colNumero->SortOrder(), soAscending);
    EXPECT_EQ(v->CellText(0, 1), "A-1");
    user::ClickHeader(v, 1);
    EXPECT_EQ(f->colNumero->SortOrder(), soDescending);
    EXPECT_EQ(v->CellText(0, 1), "C-3");
    user::ClickHeader(v, 2);
    EXPECT_EQ(f->colNumero->SortOrder(), soNone);
    EXPECT_EQ(v->CellText(0, 2), "5,50");
    EXPECT_EQ(clicks, (std::vector<std::string>{"Título", "Título", "Valor"}));

    int changes = 0;
    v->OnFocusedRecordChanged = [&](TcxGridTableView*, TcxCustomGridRecord*, TcxCustomGridRecord*) { ++changes; };
    user::ClickCell(v, 2, 1);  // sorted by value: C-3 is last
    EXPECT_EQ(f->Q_Titulo->FieldByName("NUMERO")->AsString(), "C-3");
    EXPECT_EQ(v->Controller()->FocusedRowIndex(), 2);
    EXPECT_EQ(v->Controller()->FocusedColumn(), f->colNumero);
    EXPECT_EQ(changes, 1);
    user::Key(VK_UP);
    EXPECT_EQ(f->Q_Titulo->FieldByName("NUMERO")->AsString(), "B-2");
    EXPECT_EQ(v->DataController()->FocusedRecordIndex(), 0);
    EXPECT_EQ(changes, 2);
}

TEST_F(Grids, cxViewSelectionCheckBoxesAndEditors) {
    TcxGridDBTableView* v = f->cxGrid1DBTableView1;
    f->Sair1->SetShortCut(scNone);
    v->OptionsSelection.MultiSelect = true;
    user::ClickCell(v, 0, 1);
    user::ClickCell(v, 2, 1, {ssShift});
    ASSERT_EQ(v->Controller()->SelectedRowCount(), 3);
    user::ClickCell(v, 1, 1, {ssCtrl});
    ASSERT_EQ(v->Controller()->SelectedRowCount(), 2);
    EXPECT_EQ(v->Controller()->SelectedRows(1)->Values(1).AsString(), "C-3");
    EXPECT_EQ(v->DataController()->GetSelectedRowIndex(0), 0);

    // A check-box cell toggles and posts at once.
    user::ClickCell(v, 0, 0);
    EXPECT_EQ(f->Q_Titulo->State(), dsBrowse);
    EXPECT_EQ(f->Q_Titulo->FieldByName("SELECIONADO")->AsInteger(), 1);
    EXPECT_EQ(v->CellText(0, 0), "True");

    // The editor: OnEditKeyDown sees the keys; OnValidate may refuse the value.
    std::vector<Word> keys;
    v->OnEditKeyDown = [&](TcxGridTableView*, TcxGridColumn*, Word& k, TShiftState) { keys.push_back(k); };
    f->colNumero->Properties()->OnValidate = [](TObject*, Variant& value, std::string& text, bool& error) {
        if (value.AsString().empty()) {
            error = true;
            text = "Número obrigatório";
        }
    };
    user::TypeInCell(v, 1, 1, "A-7");
    EXPECT_EQ(f->Q_Titulo->FieldByName("NUMERO")->AsString(), "A-7");
    EXPECT_EQ(keys, std::vector<Word>{VK_RETURN});
    f->Q_Titulo->Post();
    ui.ExpectMessage("Número obrigatório.").Type(mtError);
    user::TypeInCell(v, 1, 1, "");
    EXPECT_TRUE(v->Controller()->IsEditing());
    user::Key(VK_ESCAPE);
    EXPECT_FALSE(v->Controller()->IsEditing());
    EXPECT_EQ(f->Q_Titulo->FieldByName("NUMERO")->AsString(), "A-7");

    f->colNumero->Options.Editing = false;
    user::ClickCell(v, 1, 1);
    user::Type("X");
    EXPECT_EQ(f->Q_Titulo->State(), dsBrowse);
}

// A row may hand one of its cells an editor of its own (an editor item the form keeps) and a
// hint: only those rows have its buttons, and a click reaches the item's handler on its row.
TEST_F(Grids, cxRowsMayGiveACellAnEditorAndAHintOfTheirOwn) {
    TcxGridDBTableView* v = f->cxGrid1DBTableView1;
    auto* item = Make<TcxEditRepositoryButtonItem>(f, nullptr, "cxEditRepository1ButtonItem1");
    item->Properties()->Buttons[0].Hint = "Detalhes";
    std::vector<std::string> clicados;
    item->Properties()->OnButtonClick = [&](TObject*, int) { clicados.push_back(f->Q_Titulo->FieldByName("NUMERO")->AsString()); };
    auto comDetalhes = [&](TcxCustomGridRecord* r) { return r->Values(f->colValor->Index()).AsFloat() > 10; };
    f->colNumero->OnGetProperties = [&](TcxGridColumn*, TcxCustomGridRecord* r, TcxCustomEditProperties*& p) {
        if (comDetalhes(r)) p = item->Properties();
    };
    f->colNumero->OnGetCellHint = [&](TcxGridColumn*, TcxCustomGridRecord* r, std::string& h) {
        if (comDetalhes(r)) h = "Ver os detalhes do título";
    };
    struct Caso {
        const char* numero;
        bool botao;
    } casos[] = {{"B-2", true}, {"A-1", false}, {"C-3", true}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(casos[i].numero);
        TcxCustomGridRecord* r = v->ViewData()->Rows(i);
        EXPECT_EQ(f->colNumero->CellText(r), casos[i].numero);
        EXPECT_EQ(f->colNumero->PropertiesFor(r) == item->Properties(), casos[i].botao);
        EXPECT_EQ(f->colNumero->CellHint(r), casos[i].botao ? "Ver os detalhes do título" : "");
        EXPECT_EQ(f->colValor->PropertiesFor(r), f->colValor->Properties());  // a column without the event
    }
    user::ClickCellButton(v, 2, f->colNumero->VisibleIndex(), 0);
    EXPECT_THROW(user::ClickCellButton(v, 1, f->colNumero->VisibleIndex(), 0), ETestFailure);
    EXPECT_EQ(clicados, std::vector<std::string>{"C-3"});
}

TEST_F(Grids, BandedViewOrdersColumnsByBandAndPosition) {
    auto* g = Make<TcxGrid>(f, f, "grd_Itens");
    auto* v = Make<TcxGridDBBandedTableView>(f, nullptr, "view_Itens");
    v->DataController()->SetDataSource(f->DS_Titulo);
    g->Levels()->Add()->SetGridView(v);
    v->Bands()->Add()->Caption = "ICMS";
    v->Bands()->Add()->Caption = "Produto";
    v->Bands()->Items(1)->FixedKind = fkLeft;
    auto add = [&](const char* field, int band, int col) {
        auto* c = v->CreateColumn();
        c->SetCaption(field);
        c->DataBinding()->SetFieldName(field);
        c->Position.BandIndex = band;
        c->Position.ColIndex = col;
        return c;
    };
    add("VALOR", 0, 0);
    add("SELECIONADO", 1, 1);
    add("NUMERO", 1, 0);
    EXPECT_EQ(v->Captions(), (std::vector<std::string>{"NUMERO", "SELECIONADO", "VALOR"}));
    v->Bands()->Items(0)->Visible = false;
    EXPECT_EQ(v->Captions(), (std::vector<std::string>{"NUMERO", "SELECIONADO"}));
    EXPECT_TRUE(IsGridSite(g));
    EXPECT_FALSE(IsGridSite(f->DBGrid1));
}

// The order is asked for over and over; every way of changing it shows in the very next answer.
TEST_F(Grids, BandedViewOrderFollowsEveryChangeOfBandsAndColumns) {
    auto* g = Make<TcxGrid>(f, f, "grd_Itens");
    auto* v = Make<TcxGridDBBandedTableView>(f, nullptr, "view_Itens");
    v->DataController()->SetDataSource(f->DS_Titulo);
    g->Levels()->Add()->SetGridView(v);
    v->Bands()->Add()->Caption = "A";
    v->Bands()->Add()->Caption = "B";
    std::map<std::string, TcxGridDBBandedColumn*> col;
    for (auto [nome, band, pos] : {std::tuple{"A1", 0, 0}, {"A2", 0, 1}, {"B1", 1, 0}, {"B2", 1, 1}}) {
        auto* c = v->CreateColumn();
        c->SetCaption(nome);
        c->Position.BandIndex = band;
        c->Position.ColIndex = pos;
        col[nome] = c;
    }
    struct Caso {
        const char* oque;
        std::function<void()> muda;
        std::vector<std::string> ordem;
    } casos[] = {
        {"as built", [] {}, {"A1", "A2", "B1", "B2"}},
        {"band B fixed left", [&] { v->Bands()->Items(1)->FixedKind = fkLeft; }, {"B1", "B2", "A1", "A2"}},
        {"column moved in its band", [&] { col["B1"]->Position.ColIndex = 5; }, {"B2", "B1", "A1", "A2"}},
        {"column moved to the other band", [&] { col["A1"]->Position.BandIndex = 1; }, {"A1", "B2", "B1", "A2"}},
        {"column on a second row", [&] { col["A1"]->Position.RowIndex = 1; }, {"B2", "B1", "A1", "A2"}},
        {"column hidden", [&] { col["B2"]->SetVisible(false); }, {"B1", "A1", "A2"}},
        {"band hidden", [&] { v->Bands()->Items(1)->Visible = false; }, {"A2"}},
        {"band shown, not fixed", [&] {
             v->Bands()->Items(1)->Visible = true;
             v->Bands()->Items(1)->FixedKind = fkNone;
         }, {"A2", "B1", "A1"}},
        {"column out of the view", [&] { col["B1"]->SetGridView(nullptr); }, {"A2", "A1"}},
        {"column on a band that does not exist", [&] { col["A2"]->Position.BandIndex = 7; }, {"A1", "A2"}},
        {"the band comes, fixed left", [&] {
             for (int i = 0; i < 6; ++i) v->Bands()->Add();
             v->Bands()->Items(7)->FixedKind = fkLeft;
         }, {"A2", "A1"}},
    };
    for (const Caso& c : casos) {
        c.muda();
        EXPECT_EQ(v->Captions(), c.ordem) << c.oque;
        ASSERT_EQ(v->VisibleColumnCount(), static_cast<int>(c.ordem.size())) << c.oque;
        for (int i = 0; i < v->VisibleColumnCount(); ++i) {
            EXPECT_EQ(v->VisibleColumns(i)->Caption(), c.ordem[static_cast<std::size_t>(i)]) << c.oque;
            EXPECT_EQ(v->VisibleColumns(i)->VisibleIndex(), i) << c.oque;
        }
    }
}

// A column that goes leaves its view at once, however it goes: alone, with an owner other than
// the view's, or out of the view first; what else leaves the form takes no column with it.
TEST_F(Grids, cxViewLetsGoOfEveryColumnThatGoes) {
    TcxGridDBTableView* v = f->cxGrid1DBTableView1;
    auto* outro = Create<TComponent>(nullptr);
    auto* deFora = Create<TcxGridDBColumn>(outro);
    deFora->SetGridView(v);
    deFora->SetCaption("De fora");
    TcxGridDBColumn* solta = v->CreateColumn();
    solta->SetCaption("Solta");
    TcxGridDBColumn* tirada = v->CreateColumn();
    tirada->SetCaption("Tirada");
    struct Caso {
        const char* oque;
        std::function<void()> faz;
        std::vector<std::string> colunas;
    } casos[] = {
        {"as built", [] {}, {"", "Título", "Valor", "De fora", "Solta", "Tirada"}},
        {"another control freed", [&] { f->edtFim->Free(); }, {"", "Título", "Valor", "De fora", "Solta", "Tirada"}},
        {"a column freed alone", [&] { solta->Free(); }, {"", "Título", "Valor", "De fora", "Tirada"}},
        {"a column out of the view, then freed", [&] {
             tirada->SetGridView(nullptr);
             tirada->Free();
         }, {"", "Título", "Valor", "De fora"}},
        {"a column freed with its own owner", [&] { outro->Free(); }, {"", "Título", "Valor"}},
        {"the focused column with a footer sum, freed", [&] {
             v->Controller()->SetFocusedColumn(f->colValor);
             f->colValor->Free();
         }, {"", "Título"}},
        {"the first column freed", [&] { f->colSel->Free(); }, {"Título"}},
    };
    for (const Caso& c : casos) {
        c.faz();
        EXPECT_EQ(v->Captions(), c.colunas) << c.oque;
        ASSERT_EQ(v->ColumnCount(), static_cast<int>(c.colunas.size())) << c.oque;
        for (int i = 0; i < v->ColumnCount(); ++i) EXPECT_EQ(v->Columns(i)->GridView(), v) << c.oque;
    }
    EXPECT_EQ(v->Controller()->FocusedColumn(), f->colNumero);  // the first one left, not the one freed
    EXPECT_EQ(v->DataController()->Summary()->FooterSummaryItems()->Count(), 0);
    EXPECT_EQ(f->colNumero->GridView(), v);
}

// The focused view and the active level may belong to another owner: when they go the grid falls
// back to its first level's view instead of keeping a pointer to them.
TEST_F(Grids, cxGridLetsGoOfAFocusedViewAndActiveLevelFromAnotherOwner) {
    auto* outro = Create<TComponent>(nullptr);
    auto* v = Make<TcxGridDBTableView>(outro, nullptr, "view_Outro");
    auto* l = Create<TcxGridLevel>(outro);
    l->SetGridView(v);
    f->cxGrid1->SetFocusedView(v);
    f->cxGrid1->SetActiveLevel(l);
    EXPECT_EQ(f->cxGrid1->FocusedView(), v);
    EXPECT_EQ(f->cxGrid1->ActiveLevel(), l);
    outro->Free();
    EXPECT_EQ(f->cxGrid1->ActiveLevel(), f->cxGrid1Level1);
    EXPECT_EQ(f->cxGrid1->FocusedView(), f->cxGrid1DBTableView1);
}

}  // namespace

// A view follows a dataset walk without reading its rows: the rows' texts are made when someone
// looks, once, and a change of the current row reads that row alone.
TEST_F(Grids, cxViewFollowsADatasetWalkWithoutReadingItsRows) {
    TcxGridDBTableView* v = f->cxGrid1DBTableView1;
    TRxMemoryData* q = f->Q_Titulo;
    for (int i = 4; i <= 40; ++i) q->AppendRecord({"D-" + std::to_string(i), 1.0 * i, 0});
    int textos = 0;
    q->FieldByName("NUMERO")->OnGetText = [&](TField* s, std::string& t, bool) {
        ++textos;
        t = s->AsString();
    };
    // The focused record's text, and the record left being the one focused before.
    std::vector<std::string> focos;
    TcxCustomGridRecord* anterior = nullptr;
    int trocasCoerentes = 0;
    v->OnFocusedRecordChanged = [&](TcxGridTableView*, TcxCustomGridRecord* de, TcxCustomGridRecord* para) {
        if (de == anterior) ++trocasCoerentes;
        anterior = para;
        focos.push_back(para ? para->DisplayTexts(f->colNumero->Index()) : "-");
    };
    // As the invoice editor does before every scroll of its items.
    q->BeforeScroll = [&](TDataSet*) { v->ViewData()->Collapse(true); };
    ASSERT_EQ(v->RowCount(), 40);
    q->Last();
    anterior = v->Controller()->FocusedRecord();
    focos.clear();
    textos = 0;

    // Each row put in edit, changed and posted, as the closing re-posts every item.
    for (q->First(); !q->Eof(); q->Next()) {
        q->Edit();
        q->FieldByName("VALOR")->SetAsFloat(q->FieldByName("VALOR")->AsFloat() + 1);
        q->Post();
    }
    // The focus handler's text of the focused record is all that was made.
    ASSERT_EQ(focos.size(), 40u);
    EXPECT_EQ(textos, 40);
    EXPECT_EQ(trocasCoerentes, 40);
    EXPECT_EQ(focos[0], "B-2");
    EXPECT_EQ(focos[1], "A-1");
    EXPECT_EQ(focos.back(), "D-40");

    // Looking reads the rows once, with what the walk wrote.
    v->OnFocusedRecordChanged = nullptr;
    textos = 0;
    EXPECT_EQ(v->CellText(0, 2), "21,00");
    EXPECT_EQ(v->CellText(39, 2), "41,00");
    EXPECT_EQ(v->FooterTexts()[2], "979,50");
    EXPECT_EQ(textos, 40);

    // A field typed into the current row reads that row again (its cell and its row), not the
    // others.
    textos = 0;
    q->Edit();
    q->FieldByName("NUMERO")->SetAsString("Z-40");
    EXPECT_EQ(v->CellText(39, 1), "Z-40");
    EXPECT_EQ(v->CellText(0, 1), "B-2");
    EXPECT_LE(textos, 2);
    q->Cancel();
    EXPECT_EQ(v->CellText(39, 1), "D-40");
}

// Controls disabled for a batch: the view keeps what it showed and refreshes once at the end.
TEST_F(Grids, cxViewRefreshesOnceWhenControlsComeBack) {
    TcxGridDBTableView* v = f->cxGrid1DBTableView1;
    TRxMemoryData* q = f->Q_Titulo;
    int focos = 0;
    v->OnFocusedRecordChanged = [&](TcxGridTableView*, TcxCustomGridRecord*, TcxCustomGridRecord*) { ++focos; };
    EXPECT_EQ(v->CellText(0, 2), "20,00");
    q->DisableControls();
    for (q->First(); !q->Eof(); q->Next()) {
        q->Edit();
        q->FieldByName("VALOR")->SetAsFloat(q->FieldByName("VALOR")->AsFloat() * 2);
        q->Post();
    }
    q->Append();
    q->FieldByName("NUMERO")->SetAsString("E-5");
    q->FieldByName("VALOR")->SetAsFloat(1);
    q->Post();
    EXPECT_EQ(v->RowCount(), 3);
    EXPECT_EQ(v->CellText(0, 2), "20,00");
    EXPECT_EQ(focos, 0);
    q->EnableControls();
    EXPECT_EQ(focos, 1);  // from B-2 to the new row, once
    EXPECT_EQ(v->Controller()->FocusedRowIndex(), 3);
    EXPECT_EQ(v->Rows(), (Table{{"False", "B-2", "40,00"}, {"True", "A-1", "11,00"}, {"False", "C-3", "200,00"}, {"False", "E-5", "1,00"}}));
    EXPECT_EQ(v->FooterTexts()[2], "252,00");
}

TEST_F(Grids, cxViewColumnTextsAreTheCellsOfEachVisibleColumnRowByRow) {
    using Columns = std::vector<std::pair<TcxGridColumn*, std::vector<std::string>>>;
    TcxGridDBTableView* v = f->cxGrid1DBTableView1;
    auto texts = [v] {
        Columns out;
        for (auto& [c, t] : v->ColumnTexts()) out.emplace_back(c, t);
        return out;
    };
    EXPECT_EQ(texts(), (Columns{{f->colSel, {"False", "True", "False"}}, {f->colNumero, {"B-2", "A-1", "C-3"}},
                                {f->colValor, {"20,00", "5,50", "100,00"}}}));

    user::ClickHeader(v, 2);  // sorted by value
    f->colSel->SetVisible(false);
    EXPECT_EQ(texts(), (Columns{{f->colNumero, {"A-1", "B-2", "C-3"}}, {f->colValor, {"5,50", "20,00", "100,00"}}}));

    // A cell being edited shows what is typed in it, not yet its field's value.
    user::ClickCell(v, 1, 0);
    v->Controller()->ShowEdit();
    ASSERT_TRUE(v->Controller()->IsEditing());
    v->Controller()->SetEditingText("Z-9");
    EXPECT_EQ(texts(), (Columns{{f->colNumero, {"A-1", "Z-9", "C-3"}}, {f->colValor, {"5,50", "20,00", "100,00"}}}));
    Columns cells;
    for (int c = 0; c < v->VisibleColumnCount(); ++c) {
        cells.emplace_back(v->VisibleColumns(c), std::vector<std::string>());
        for (int r = 0; r < v->RowCount(); ++r) cells.back().second.push_back(v->CellText(r, c));
    }
    EXPECT_EQ(texts(), cells);
}

namespace {

// A view over a query that reads its rows a window at a time: 40 titles whose keys come in
// descending order, five rows a window, through a scripted session that answers a window with
// every row (only the window's keys may be taken).
class GridsByWindows : public UiTest {};

TEST_F(GridsByWindows, TheViewReadsTheRowsItShowsAndSortsAndSumsOverEveryRow) {
    vs::test::FakeSession session;
    vs::test::FakeResult rows{{vs::test::Col("ID", vs::data::DbType::Float), vs::test::Col("NUMERO", vs::data::DbType::String, 10),
                               vs::test::Col("VALOR", vs::data::DbType::Float)},
                              {}};
    vs::test::FakeResult keys{{vs::test::Col("ID", vs::data::DbType::Float)}, {}};
    for (int id = 1; id <= 40; ++id) rows.rows.push_back({id, "T-" + std::to_string(100 - id), id * 1.0});
    for (int id = 40; id >= 1; --id) keys.rows.push_back({id});
    session.results.push_back({"SELECT * FROM (", rows});
    session.results.push_back({"SELECT ID FROM", keys});
    session.results.push_back({"SELECT ID, NUMERO", rows});
    vs::test::PageKeys(session, "SELECT ID FROM KODRU_FIN.TITULO", &session.results[1].second);
    TDatabase db;
    db.SetDatabaseName("Data_Base");
    db.SetHandle(&session);
    auto* form = Create<TF_Janela>(Application);
    auto* q = Make<TQuery>(form, nullptr, "Q_Titulo");
    q->DatabaseName = "Data_Base";
    q->SQL.Add("SELECT ID, NUMERO, VALOR FROM KODRU_FIN.TITULO");
    q->KeySQL.Add("SELECT ID FROM KODRU_FIN.TITULO ORDER BY ID DESC");
    q->KeyField = "ID";
    q->WindowSize = 5;
    auto* ds = Make<TDataSource>(form, nullptr, "DS_Titulo");
    ds->SetDataSet(q);
    auto* grid = Make<TcxGrid>(form, form, "cxGrid1");
    auto* v = Make<TcxGridDBTableView>(form, nullptr, "cxGrid1DBTableView1");
    v->DataController()->SetDataSource(ds);
    grid->Levels()->Add()->SetGridView(v);
    for (const char* campo : {"NUMERO", "VALOR"}) {
        TcxGridDBColumn* c = v->CreateColumn();
        c->SetName(std::string("col") + campo);
        c->SetCaption(campo);
        c->DataBinding()->SetFieldName(campo);
    }
    v->Columns(1)->Summary()->SetFooterKind(skSum);
    form->Show();
    q->Open();
    auto windows = [&] {
        int n = 0;
        for (const auto& c : session.calls)
            if (c.kind == "cursor" && c.sql.find("SELECT * FROM (") != std::string::npos) ++n;
        return n;
    };
    auto whole = [&] {
        int n = 0;
        for (const auto& c : session.calls)
            if (c.kind == "cursor" && c.sql == q->SQL.Text()) ++n;
        return n;
    };
    // The count and the first rows cost the keys and the first window.
    EXPECT_EQ(v->RowCount(), 40);
    EXPECT_EQ(v->CellText(0, 0), "T-60");
    EXPECT_EQ(v->CellText(4, 0), "T-64");
    EXPECT_EQ(windows(), 1);
    // A row far down reads its own window.
    EXPECT_EQ(v->CellText(30, 0), "T-90");
    EXPECT_EQ(v->CellText(34, 1), "6");
    EXPECT_EQ(windows(), 2);
    EXPECT_EQ(q->FieldByName("ID")->AsInteger(), 40) << "drawing does not move the dataset";
    EXPECT_EQ(whole(), 0);
    // The footer's sum is over every row; a header click sorts every row.
    EXPECT_EQ(v->FooterTexts()[1], "820");
    EXPECT_EQ(whole(), 1);
    user::ClickHeader(v, 0);
    EXPECT_EQ(v->CellText(0, 0), "T-60");
    EXPECT_EQ(v->CellText(39, 0), "T-99");
    user::ClickHeader(v, 0);
    EXPECT_EQ(v->CellText(0, 0), "T-99");
    user::ClickCell(v, 0, 0);
    EXPECT_EQ(q->FieldByName("ID")->AsInteger(), 1);
    EXPECT_EQ(whole(), 1) << "every row read once";
    form->Free();
}

}  // namespace

namespace {

// Rows that changed before the dataset's controls were disabled are drawn as they now stand (a
// list searched again, then a dialog shown over it while an outer routine keeps them off); rows
// that change while they are off wait for them to come back.
TEST_F(Grids, cxViewDrawsRowsChangedBeforeTheControlsWentOff) {
    TcxGridDBTableView* v = f->cxGrid1DBTableView1;
    TRxMemoryData* q = f->Q_Titulo;
    ASSERT_EQ(v->RowCount(), 3);
    q->AppendRecord({"D-4", 7.0, 0});
    q->DisableControls();
    EXPECT_EQ(v->RowCount(), 4);
    EXPECT_EQ(v->CellText(3, 1), "D-4");
    q->AppendRecord({"E-5", 8.0, 0});
    EXPECT_EQ(v->RowCount(), 4);
    EXPECT_EQ(v->CellText(1, 1), "A-1");
    q->EnableControls();
    EXPECT_EQ(v->RowCount(), 5);
    EXPECT_EQ(v->CellText(4, 1), "E-5");
    // a row inserted before rows drawn moves them down
    q->First();
    q->Next();
    q->Insert();
    q->FieldByName("NUMERO")->SetAsString("A-0");
    q->Post();
    std::vector<std::string> numeros;
    for (int r = 0; r < v->RowCount(); ++r) numeros.push_back(v->CellText(r, 1));
    EXPECT_EQ(numeros, (std::vector<std::string>{"B-2", "A-0", "A-1", "C-3", "D-4", "E-5"}));
    // Opened and filled with the controls off, as an import form fills its items: drawn midway
    // and after, the view shows every row.
    q->Close();
    EXPECT_EQ(v->RowCount(), 0);
    q->DisableControls();
    q->Open();
    q->AppendRecord({"F-6", 1.0, 0});
    EXPECT_EQ(v->CellText(0, 1), "F-6");
    q->First();
    q->Edit();
    q->FieldByName("NUMERO")->SetAsString("F-7");
    q->Post();
    q->AppendRecord({"G-8", 2.0, 0});
    q->EnableControls();
    EXPECT_EQ(v->RowCount(), 2);
    EXPECT_EQ(v->CellText(0, 1), "F-7");
    EXPECT_EQ(v->CellText(1, 1), "G-8");
}

}  // namespace

namespace {

// A cell's editor belongs to its row: code that moves the dataset off it (back to the first row
// after the person edited, posted and clicked another row) closes it, and every row shows its own
// text, in the view as in the DB grid.
TEST_F(Grids, CodeMovingTheDatasetOffTheEditorsRowShowsEachRowsOwnText) {
    TcxGridDBTableView* v = f->cxGrid1DBTableView1;
    const int numero = f->colNumero->VisibleIndex();
    const struct Grade {
        const char* what;
        std::function<void(int, const std::string*)> edita;  // clicks the row's number, typing the text if any
        std::function<std::string(int)> texto;
        std::function<bool()> editando;
    } grades[] = {
        {"view",
         [&](int r, const std::string* t) {
             if (t) user::TypeInCell(v, r, numero, *t);
             else user::ClickCell(v, r, numero);
         },
         [&](int r) { return v->CellText(r, numero); }, [&] { return v->Controller()->IsEditing(); }},
        {"DB grid",
         [&](int r, const std::string* t) {
             if (t) user::TypeInCell(f->DBGrid1, r, 0, *t);
             else user::ClickCell(f->DBGrid1, r, 0);
         },
         [&](int r) { return f->DBGrid1->CellText(r, 0); }, [&] { return f->DBGrid1->EditorActive(); }},
    };
    for (const Grade& g : grades) {
        for (const bool posta : {false, true}) {
            SCOPED_TRACE(std::string(g.what) + (posta ? ", a row edited and posted first" : ""));
            const std::string novo = posta ? "A-7" : "A-1";
            if (posta) {
                g.edita(1, &novo);
                f->Q_Titulo->Post();
            }
            g.edita(2, nullptr);
            f->Q_Titulo->First();
            EXPECT_FALSE(g.editando());
            EXPECT_EQ((std::vector<std::string>{g.texto(0), g.texto(1), g.texto(2)}), (std::vector<std::string>{"B-2", novo, "C-3"}));
            f->Q_Titulo->Next();
            EXPECT_EQ((std::vector<std::string>{g.texto(0), g.texto(1), g.texto(2)}), (std::vector<std::string>{"B-2", novo, "C-3"}));
            f->Q_Titulo->Edit();
            f->Q_Titulo->FieldByName("NUMERO")->SetAsString("A-1");
            f->Q_Titulo->Post();
        }
    }
}

// Rows a DB grid never read before its dataset went into insert or edit are read then, each where
// it stands, around the row being typed (the grid showed only that row).
TEST_F(Grids, ADBGridFirstReadWhileItsDatasetInsertsOrEditsShowsEveryRow) {
    for (const bool insere : {true, false}) {
        SCOPED_TRACE(insere ? "insert" : "edit");
        f->Q_Titulo->Cancel();
        f->DBGrid1->SetDataSource(nullptr);
        f->Q_Titulo->First();
        f->Q_Titulo->Next();
        if (insere) f->Q_Titulo->Insert();
        else f->Q_Titulo->Edit();
        f->Q_Titulo->FieldByName("NUMERO")->SetAsString("D-4");
        f->DBGrid1->SetDataSource(f->DS_Titulo);
        const Table esperado = insere ? Table{{"B-2", "20,00", "0"}, {"D-4", "", ""}, {"A-1", "5,50", "1"}, {"C-3", "100,00", "0"}}
                                      : Table{{"B-2", "20,00", "0"}, {"D-4", "5,50", "1"}, {"C-3", "100,00", "0"}};
        EXPECT_EQ(f->DBGrid1->Rows(), esperado);
        EXPECT_EQ(f->DBGrid1->Row(), 1);
        EXPECT_EQ(f->Q_Titulo->State(), insere ? dsInsert : dsEdit);
    }
}

}  // namespace
