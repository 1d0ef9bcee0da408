#pragma once
// TDBGrid: the rows of a data source's dataset, one column per field or per persistent column.
//
// As in Delphi: without persistent columns (Columns()->Add()) the grid shows one column per
// visible field, rebuilt whenever the dataset opens; the current row is the dataset's current
// row and the selected column is SelectedIndex (0-based among the grid's columns). A click on a
// title runs OnTitleClick with its column; a click on a cell makes its row current and its
// column selected (with dgMultiSelect, Ctrl+click toggles the row's selection and Shift+click
// extends it). The arrows move the row and the column; Tab moves the column when dgTabs is
// set. Typing into a cell of an editable grid (dgEditing, not read-only, the column and field
// modifiable) puts the dataset in edit and writes the typed text into the field when the cell
// is left, Enter is pressed or the dataset posts; Esc drops it.
//
// Scripting in tests: vs::ui::user::ClickTitle, ClickCell, DblClickCell, TypeInCell,
// ResizeColumn (below) act as a person does, each mouse release running OnMouseUp; Rows(),
// CellText(), CellStyle(), Row(), SelectedIndex() and SelectedRows() show what the person sees.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Grids.h"

class TDBGrid;
class TDBGridColumns;

enum TDBGridOption {
    dgEditing, dgAlwaysShowEditor, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
    dgRowSelect, dgAlwaysShowSelection, dgConfirmDelete, dgCancelOnExit, dgMultiSelect, dgTitleClick,
    dgTitleHotTrack
};
using TDBGridOptions = TSet<TDBGridOption>;

enum TColumnButtonStyle { cbsAuto, cbsEllipsis, cbsNone };

class TColumnTitle {
public:
    explicit TColumnTitle(class TColumn* Column) : column_(Column) {}
    // The field's display name until a caption is given.
    std::string Caption() const;
    void SetCaption(const std::string& Value) { caption_ = Value; captionSet_ = true; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v) { alignment_ = v; }
    TColor Color() const { return color_; }
    void SetColor(TColor v) { color_ = v; }
    TFont* Font() { return &font_; }

private:
    class TColumn* column_;
    std::string caption_;
    bool captionSet_ = false;
    TAlignment alignment_ = taLeftJustify;
    TColor color_ = clBtnFace;
    TFont font_;
};

class TColumn : public TObject {
public:
    explicit TColumn(TDBGridColumns* Collection);
    ~TColumn() override;
    // A grid's columns go with its form and the next form built makes as many: their memory is
    // kept as a component's is.
    static void* operator new(std::size_t Size) { return TComponent::operator new(Size); }
    static void operator delete(void* P, std::size_t Size) noexcept { TComponent::operator delete(P, Size); }
    TColumn(const TColumn&) = delete;
    TColumn& operator=(const TColumn&) = delete;

    TDBGrid* Grid() const;
    TDBGridColumns* Collection() const { return collection_; }
    int Index() const;
    void SetIndex(int Value);

    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& Value);
    // The dataset's field of that name, nullptr when the dataset is closed or has none.
    TField* Field() const;
    TColumnTitle* Title() { return &title_; }
    const TColumnTitle* Title() const { return &title_; }
    std::string DisplayName() const;
    // The width given, else the field's display width, else its stored length up to
    // kMaxDefaultChars characters (its caption's length at least).
    static constexpr int kMaxDefaultChars = 40;
    int Width() const;
    void SetWidth(int v) { width_ = v; }
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    TAlignment Alignment() const;
    void SetAlignment(TAlignment v) { alignment_ = v; alignmentSet_ = true; }
    TColor Color() const { return color_; }
    void SetColor(TColor v) { color_ = v; }
    TFont* Font() { return &font_; }
    TColumnButtonStyle ButtonStyle() const { return buttonStyle_; }
    void SetButtonStyle(TColumnButtonStyle v) { buttonStyle_ = v; }
    TStrings* PickList() { return &pickList_; }
    // A column whose field the user may change now.
    bool CanModify() const;

private:
    friend class TDBGridColumns;
    TDBGridColumns* collection_;
    std::string fieldName_;
    TColumnTitle title_;
    int width_ = -1;
    bool visible_ = true;
    bool readOnly_ = false;
    TAlignment alignment_ = taLeftJustify;
    bool alignmentSet_ = false;
    TColor color_ = clWindow;
    TFont font_;
    TColumnButtonStyle buttonStyle_ = cbsAuto;
    TStringList pickList_;
};

enum TDBGridColumnsState { csDefault, csCustomized };

class TDBGridColumns {
public:
    explicit TDBGridColumns(TDBGrid* Grid) : grid_(Grid) {}
    TDBGridColumns(const TDBGridColumns&) = delete;
    TDBGridColumns& operator=(const TDBGridColumns&) = delete;

    TDBGrid* Grid() const { return grid_; }
    // Adding a column makes the columns persistent (csCustomized).
    TColumn* Add();
    int Count() const { return static_cast<int>(items_.size()); }
    TColumn* Items(int Index) const;
    TColumn* operator[](int Index) const { return Items(Index); }
    void Clear();
    void Delete(int Index);
    TDBGridColumnsState State() const { return state_; }
    // csDefault: the columns follow the dataset's fields again.
    void SetState(TDBGridColumnsState Value);
    // Default columns: one per visible field of the open dataset.
    void RebuildColumns();
    int IndexOf(const TColumn* Column) const;

private:
    friend class TColumn;
    TDBGrid* grid_;
    std::vector<std::unique_ptr<TColumn>> items_;
    TDBGridColumnsState state_ = csDefault;
};

// The selected rows of a multi-select grid, as bookmarks in the order they were selected.
class TBookmarkList {
public:
    explicit TBookmarkList(TDBGrid* Grid) : grid_(Grid) {}
    int Count() const { return static_cast<int>(items_.size()); }
    TBookmark Items(int Index) const;
    TBookmark operator[](int Index) const { return Items(Index); }
    bool CurrentRowSelected() const;
    void SetCurrentRowSelected(bool Value);
    bool Find(TBookmark Item, int& Index) const;
    int IndexOf(TBookmark Item) const;
    void Clear();
    void SelectAll();
    // Drops the bookmarks whose rows are gone; true when one was dropped.
    bool Refresh();
    // Deletes the selected rows from the dataset.
    void Delete();

private:
    friend class TDBGrid;
    TDBGrid* grid_;
    std::vector<TBookmark> items_;
};

using TDBGridClickEvent = std::function<void(TColumn* Column)>;

enum TGridDrawStateFlag { gdSelected, gdFocused, gdFixed };
using TGridDrawState = TSet<TGridDrawStateFlag>;
// Runs as each cell is drawn, with the dataset on the cell's row: what the handler leaves in the
// grid's Canvas() (brush and font) is what the cell is shown with.
using TDrawColumnCellEvent =
    std::function<void(TObject* Sender, const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State)>;

// How a cell is shown: its background, its text's colour and style, and the pictures the
// drawing handler put on it (X, Y from the cell's top left corner).
struct TGridCellStyle {
    TColor Color = clWindow;
    TColor FontColor = clWindowText;
    TFontStyles FontStyle;
    std::vector<TCanvasPicture> Pictures;
};

class TDBGrid : public TCustomGrid {
public:
    explicit TDBGrid(TComponent* AOwner);
    ~TDBGrid() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* Value);
    TDataLink* DataLink() const;
    TDataSet* DataSet() const;

    TDBGridColumns* Columns() { return &columns_; }
    const TDBGridColumns* Columns() const { return &columns_; }
    TDBGridOptions Options() const { return options_; }
    void SetOptions(TDBGridOptions Value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value) { readOnly_ = Value; }
    TFont* TitleFont() { return &titleFont_; }

    // The selected column, 0-based among the grid's columns (hidden ones included).
    int SelectedIndex() const;
    void SetSelectedIndex(int Value);
    TField* SelectedField() const;
    void SetSelectedField(TField* Value);
    // The number of the grid's columns and the field of each.
    int FieldCount() const { return columns_.Count(); }
    TField* Fields(int Index) const;
    TBookmarkList* SelectedRows() { return &selectedRows_; }

    // ---- what a person sees
    int RowCount() const;
    // The text shown in a cell (row 0-based among the rows, column 0-based among the columns).
    std::string CellText(int Row, int Col) const;
    // Every row's texts in the visible columns.
    std::vector<std::vector<std::string>> Rows() const;
    // The visible column captions.
    std::vector<std::string> Titles() const;
    // Index of the current row, -1 when there is none.
    int Row() const;
    bool RowSelected(int Row) const;
    // Whether the column (Col among the columns) takes text in its cells as the grid and the
    // column are set; its dataset may still refuse it.
    bool ColumnEditable(int Col) const;
    // Whether the column's cells show an ellipsis button beside their editor (a grid that edits,
    // read-only or not: the button picks or opens what the cell names).
    bool ColumnHasButton(int Col) const;
    // Whether the selected cell's editor is open with a text for its field (typed, or what code
    // wrote into the field since).
    bool EditorActive() const { return editorActive_; }
    const std::string& EditorText() const { return editorText_; }
    // The visible columns, as a listing or an export lays them out.
    std::vector<vs::ui::TGridColumnDescription> ColumnDescriptions() const;
    // How a cell is drawn: the column's colour and font, then OnDrawColumnCell run with the
    // dataset on that row (the current row is given back afterwards, its events held).
    TGridCellStyle CellStyle(int Row, int Col);
    // Where a cell lies on the grid, in pixels (Row -1: the column's title); empty for a hidden
    // or missing column.
    TRect CellRect(int Row, int Col) const;

    // ---- what the user does (vs::ui::user below wraps these in a user action)
    void TitleClick(TColumn* Column);
    void CellClick(int Row, int Col, TShiftState Shift = {});
    // The mouse button released at X, Y.
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    // Writes the editor's text into the field (nothing when no text is waiting).
    void UpdateEditor();
    void CancelEditor();
    // The selected cell's editor left with this text, opened for it as typing opens it: what a
    // person's text selected and deleted leaves (""), which no key typed gives. Nothing when the
    // cell takes no text.
    void SetEditorText(const std::string& Text);

    TDBGridClickEvent OnTitleClick;
    TDBGridClickEvent OnCellClick;
    TNotifyEvent OnColEnter;
    TNotifyEvent OnColExit;
    TNotifyEvent OnEditButtonClick;
    TDrawColumnCellEvent OnDrawColumnCell;
    TMouseEvent OnMouseUp;

    // The canvas drawing handlers paint with.
    TCanvas* Canvas() { return &canvas_; }
    // The grid's own drawing of a cell; nothing to do headless.
    void DefaultDrawColumnCell(const TRect&, int, TColumn*, TGridDrawState) {}

    bool WantsKey(Word Key, TShiftState Shift) const override;
    void DefaultKeyDown(Word& Key, TShiftState Shift) override;
    void DefaultKeyPress(char32_t& Key) override;
    void DoExit() override;

protected:
    void Loaded() override;

private:
    class TGridDataLink;
    friend class TGridDataLink;
    friend class TDBGridColumns;
    friend class TBookmarkList;
    friend class TColumn;
    void LinkActive(bool Active);
    void DataChanged();
    void FieldChanged(TField* Field);
    void ColumnsChanged();
    bool CanEditCell() const;
    void MoveColumn(int Delta, bool Wrap);
    void GoToRow(int Row);
    const std::vector<vs::ui::TGridRows::Row>& CurrentRows() const;
    std::string ShownText(const vs::ui::TGridRows::Row& Row, int Col) const;

    std::unique_ptr<TGridDataLink> link_;
    TDBGridColumns columns_;
    TBookmarkList selectedRows_;
    TDBGridOptions options_{dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
                            dgConfirmDelete, dgCancelOnExit, dgTitleClick, dgTitleHotTrack};
    bool readOnly_ = false;
    TFont titleFont_;
    TCanvas canvas_;
    int selectedIndex_ = 0;
    mutable vs::ui::TGridRows rows_;
    bool editorActive_ = false;
    bool updating_ = false;  // the editor's text on its way into the field
    std::string editorText_;
    TBookmark anchor_ = 0;
};

// TDBCtrlGrid: a panel repeated for each row of its data source (RowCount rows visible at a
// time). Headless, the controls placed on it show the current row; a click on another row makes
// that row current.
class TDBCtrlGrid : public TCustomPanel {
public:
    explicit TDBCtrlGrid(TComponent* AOwner);
    ~TDBCtrlGrid() override;
    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* Value);
    int RowCount() const { return rowCount_; }
    void SetRowCount(int v) { rowCount_ = v; }
    int ColCount() const { return colCount_; }
    void SetColCount(int v) { colCount_ = v; }
    // The rows the grid shows (the dataset's rows), and the current one (-1: none).
    int RecordCount() const;
    int Row() const;
    // What a click on a row does: the dataset moves to it.
    void SelectRow(int Row);

private:
    std::unique_ptr<TDataLink> link_;
    mutable vs::ui::TGridRows rows_;
    int rowCount_ = 3;
    int colCount_ = 1;
};

namespace vs::ui::user {

// A click on a row of a control grid.
void ClickRow(TDBCtrlGrid* Grid, int Row);

// A click on the title of the grid's column.
void ClickTitle(TDBGrid* Grid, int Col);
// A click on a cell (Row among the rows, Col among the columns); Ctrl or Shift for selection.
void ClickCell(TDBGrid* Grid, int Row, int Col, TShiftState Shift = {});
void DblClickCell(TDBGrid* Grid, int Row, int Col);
// Clicks the cell, then the ellipsis button its editor shows (OnEditButtonClick).
void ClickCellButton(TDBGrid* Grid, int Row, int Col);
// Drags the right border of the column's title to make it Width pixels wide (dgColumnResize)
// and releases the mouse there.
void ResizeColumn(TDBGrid* Grid, int Col, int Width);
// Clicks the cell, types the text over its value and presses Enter; an empty text empties the
// cell (its text selected and deleted).
void TypeInCell(TDBGrid* Grid, int Row, int Col, const std::string& Text);
// Clicks the cell, types the text over its value (without it: the value as it is; an empty one
// empties the cell) and presses the key there (F3 for a column's look-up); the cell's editor
// stays as the key leaves it.
void KeyInCell(TDBGrid* Grid, int Row, int Col, Word Pressed, TShiftState Shift = {});
void KeyInCell(TDBGrid* Grid, int Row, int Col, const std::string& Text, Word Pressed, TShiftState Shift = {});

}  // namespace vs::ui::user
