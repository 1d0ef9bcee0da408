#pragma once
// The DevExpress-style grid: a grid control (TcxGrid) shows the view of its active level; a
// view (TcxGridDBTableView, TcxGridDBBandedTableView) has columns bound to the fields of its
// data controller's data source, and keeps what a person sees: the rows in the view's order
// (sorted by the columns' SortOrder, else in the dataset's order), the focused row (always the
// dataset's current row) and column, the selected rows, expanded detail rows, footer summaries.
// Grouping is not offered (the system's grids turn the group-by box off).
//
// Views, columns and levels are components owned by the form and named as the system names them
// (cxGrid1DBTableView1, cxGrid1DBTableView1NOME, cxGrid1Level1). Options are plain fields:
// view->OptionsData.Editing = false. The grid control itself takes the focus (it stands for its
// grid site: IsGridSite tells a control that Delphi saw as TcxGridSite).
//
// Keys, with the grid focused: Up/Down move the focused row, Left/Right the focused column, Tab
// too with OptionsBehavior.FocusCellOnTab, Enter with GoToNextCellOnEnter; Space toggles a
// check-box cell; typing into an editable cell (ImmediateEditor) or F2 opens its editor, whose
// keys go first to the view's OnEditKeyDown; Enter accepts the editor (the cell's OnValidate,
// then the text reaches the field and OnEditValueChanged runs; ImmediatePost posts), Esc drops
// it. Without an editor the keys go to the view's OnKeyDown.
//
// Scripting in tests: vs::ui::user::ClickHeader, ClickCell, DblClickCell, TypeInCell,
// ClickCellButton, ToggleExpanded (below); Rows(), CellText(), the Controller and the ViewData
// show the state.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/Grids.h"

class TcxGrid;
class TcxGridLevel;
class TcxGridTableView;
class TcxGridColumn;
class TcxCustomGridRecord;

class TcxControl : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
};

enum TcxDataSortOrder { soNone, soAscending, soDescending };
enum TcxSummaryKind { skNone, skSum, skMin, skMax, skCount, skAverage };
enum TcxGridBandFixedKind { fkNone, fkLeft, fkRight };

// ---------------------------------------------------------------- styles

class TcxStyle : public TComponent {
public:
    using TComponent::TComponent;
    TColor Color = clWindow;
    TColor TextColor = clWindowText;
    TFont Font;
};

class TcxStyleRepository : public TComponent {
public:
    using TComponent::TComponent;
    // A style owned by the repository's owner, as the designer makes them.
    TcxStyle* CreateStyle(const std::string& Name);
};

struct TcxGridTableViewStyles {
    TcxStyle* Background = nullptr;
    TcxStyle* Content = nullptr;
    TcxStyle* ContentEven = nullptr;
    TcxStyle* ContentOdd = nullptr;
    TcxStyle* Footer = nullptr;
    TcxStyle* Header = nullptr;
    TcxStyle* Inactive = nullptr;
    TcxStyle* Indicator = nullptr;
    TcxStyle* Selection = nullptr;
    TcxStyle* BandHeader = nullptr;
};

class TcxGridTableViewStyleSheet : public TComponent {
public:
    using TComponent::TComponent;
    std::string Caption;
    TcxGridTableViewStyles Styles;
};

class TcxGridBandedTableViewStyleSheet : public TcxGridTableViewStyleSheet {
public:
    using TcxGridTableViewStyleSheet::TcxGridTableViewStyleSheet;
};

// ---------------------------------------------------------------- editor properties of a column

using TcxValidateEvent =
    std::function<void(TObject* Sender, Variant& DisplayValue, std::string& ErrorText, bool& Error)>;
using TcxButtonClickEvent = std::function<void(TObject* Sender, int AButtonIndex)>;

class TcxCustomEditProperties : public TObject {
public:
    ~TcxCustomEditProperties() override;
    virtual const char* PropertiesClassName() const { return "TcxTextEditProperties"; }
    bool ReadOnly = false;
    bool ImmediatePost = false;
    TAlignment AlignmentHorz = taLeftJustify;
    TcxValidateEvent OnValidate;
    TNotifyEvent OnEditValueChanged;
    TNotifyEvent OnChange;
    // The text a cell shows for a value ("" for Null); FieldText is the field's display text.
    virtual std::string DisplayText(const Variant& Value, const std::string& FieldText) const;
};

class TcxTextEditProperties : public TcxCustomEditProperties {};

class TcxMaskEditProperties : public TcxCustomEditProperties {
public:
    const char* PropertiesClassName() const override { return "TcxMaskEditProperties"; }
    std::string EditMask;
};

class TcxCheckBoxProperties : public TcxCustomEditProperties {
public:
    const char* PropertiesClassName() const override { return "TcxCheckBoxProperties"; }
    Variant ValueChecked = true;
    Variant ValueUnchecked = false;
    std::string DisplayChecked = "True";
    std::string DisplayUnchecked = "False";
    bool Checked(const Variant& Value) const;
    std::string DisplayText(const Variant& Value, const std::string& FieldText) const override;
};

enum TcxEditButtonKind { bkEllipsis, bkGlyph, bkText };

struct TcxEditButton {
    std::string Caption;
    bool Visible = true;
    bool Default = false;
    TcxEditButtonKind Kind = bkEllipsis;
    std::string Hint;  // what a person reads over the button
};

class TcxButtonEditProperties : public TcxCustomEditProperties {
public:
    TcxButtonEditProperties() { Buttons.push_back({"", true, true}); }
    const char* PropertiesClassName() const override { return "TcxButtonEditProperties"; }
    std::vector<TcxEditButton> Buttons;
    TcxButtonClickEvent OnButtonClick;
};

// An editor kept apart from the columns (an edit repository's button item): a column hands it to
// some of its cells through OnGetProperties; the item that owns it frees it.
class TcxEditRepositoryButtonItem : public TComponent {
public:
    using TComponent::TComponent;
    TcxButtonEditProperties* Properties() { return &properties_; }

private:
    TcxButtonEditProperties properties_;
};

class TcxNumericProperties : public TcxCustomEditProperties {
public:
    std::string DisplayFormat;
    std::string EditFormat;
    int DecimalPlaces = -1;
    std::string DisplayText(const Variant& Value, const std::string& FieldText) const override;
};

class TcxCurrencyEditProperties : public TcxNumericProperties {
public:
    const char* PropertiesClassName() const override { return "TcxCurrencyEditProperties"; }
};
class TcxCalcEditProperties : public TcxNumericProperties {
public:
    const char* PropertiesClassName() const override { return "TcxCalcEditProperties"; }
};
class TcxSpinEditProperties : public TcxNumericProperties {
public:
    const char* PropertiesClassName() const override { return "TcxSpinEditProperties"; }
};

class TcxDateEditProperties : public TcxCustomEditProperties {
public:
    const char* PropertiesClassName() const override { return "TcxDateEditProperties"; }
    std::string DisplayFormat;
    std::string DisplayText(const Variant& Value, const std::string& FieldText) const override;
};

class TcxMemoProperties : public TcxCustomEditProperties {
public:
    const char* PropertiesClassName() const override { return "TcxMemoProperties"; }
};

class TcxHyperLinkEditProperties : public TcxCustomEditProperties {
public:
    const char* PropertiesClassName() const override { return "TcxHyperLinkEditProperties"; }
    bool SingleClick = true;
    TNotifyEvent OnStartClick;
};

struct TcxImageComboBoxItem {
    Variant Value;
    std::string Description;
    int ImageIndex = -1;
};

class TcxImageComboBoxProperties : public TcxCustomEditProperties {
public:
    const char* PropertiesClassName() const override { return "TcxImageComboBoxProperties"; }
    std::vector<TcxImageComboBoxItem> Items;
    std::string DisplayText(const Variant& Value, const std::string& FieldText) const override;
};

class TcxComboBoxProperties : public TcxCustomEditProperties {
public:
    const char* PropertiesClassName() const override { return "TcxComboBoxProperties"; }
    TStringList Items;
};

class TcxLookupComboBoxProperties : public TcxCustomEditProperties {
public:
    const char* PropertiesClassName() const override { return "TcxLookupComboBoxProperties"; }
    TDataSource* ListSource = nullptr;
    std::string KeyFieldNames;
    std::string ListFieldNames;
};

// ---------------------------------------------------------------- columns

struct TcxGridColumnOptions {
    bool Editing = true;
    bool Focusing = true;
    bool Sorting = true;
    bool Filtering = true;
    bool Grouping = true;
    bool Moving = true;
};

struct TcxGridColumnStyles {
    TcxStyle* Content = nullptr;
    TcxStyle* Header = nullptr;
    TcxStyle* Footer = nullptr;
};

class TcxGridDataBinding {
public:
    explicit TcxGridDataBinding(TcxGridColumn* Column) : column_(Column) {}
    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& Value);
    // The field of the view's dataset, nullptr when closed or absent.
    TField* Field() const;

private:
    TcxGridColumn* column_;
    std::string fieldName_;
};

class TcxGridColumnSummary {
public:
    explicit TcxGridColumnSummary(TcxGridColumn* Column) : column_(Column) {}
    TcxSummaryKind FooterKind() const;
    void SetFooterKind(TcxSummaryKind Value);
    std::string FooterFormat() const;
    void SetFooterFormat(const std::string& Value);

private:
    TcxGridColumn* column_;
};

using TcxGetDisplayTextEvent =
    std::function<void(TcxGridColumn* Sender, TcxCustomGridRecord* ARecord, std::string& AText)>;
// A row's own editor properties for a cell (left as they come: the column's).
using TcxGetPropertiesEvent =
    std::function<void(TcxGridColumn* Sender, TcxCustomGridRecord* ARecord, TcxCustomEditProperties*& AProperties)>;
using TcxGetCellHintEvent =
    std::function<void(TcxGridColumn* Sender, TcxCustomGridRecord* ARecord, std::string& AHintText)>;

struct TcxGridBandedColumnPosition {
    int BandIndex = 0;
    int ColIndex = 0;
    int RowIndex = 0;
};

class TcxGridColumn : public TComponent {
public:
    explicit TcxGridColumn(TComponent* AOwner);
    ~TcxGridColumn() override;

    TcxGridTableView* GridView() const { return view_; }
    // Adds the column to the end of the view's columns (nullptr: takes it out).
    void SetGridView(TcxGridTableView* View);
    // Position among the view's columns.
    int Index() const;
    void SetIndex(int Value);
    // Position among the visible columns in display order, -1 when hidden.
    int VisibleIndex() const;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value) { caption_ = Value; }
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    int Width() const { return width_; }
    void SetWidth(int Value) { width_ = Value; }
    TAlignment HeaderAlignmentHorz = taLeftJustify;
    TcxDataSortOrder SortOrder() const { return sortOrder_; }
    void SetSortOrder(TcxDataSortOrder Value);
    // Place among the sorted columns, -1 when not sorted.
    int SortIndex() const;
    void SetSortIndex(int Value);
    bool Focused() const;
    void SetFocused(bool Value);

    // Where a banded column sits in its band (nullptr for a plain column).
    virtual const TcxGridBandedColumnPosition* BandedPosition() const { return nullptr; }

    TcxGridDataBinding* DataBinding() { return &dataBinding_; }
    const TcxGridDataBinding* DataBinding() const { return &dataBinding_; }
    TcxGridColumnOptions Options;
    TcxGridColumnStyles Styles;
    TcxGridColumnSummary* Summary() { return &summary_; }

    // The cell editor's properties (text edit until a class is chosen).
    TcxCustomEditProperties* Properties() const { return properties_; }
    template <class P>
    P* SetPropertiesClass() {
        auto p = std::make_unique<P>();
        P* raw = p.get();
        chosenProperties_ = std::move(p);
        properties_ = raw;
        if (view_) ColumnChanged();
        return raw;
    }
    template <class P>
    P* PropertiesAs() const {
        return dynamic_cast<P*>(properties_);
    }
    std::string PropertiesClassName() const { return properties_->PropertiesClassName(); }

    TcxGetDisplayTextEvent OnGetDisplayText;
    TcxGetPropertiesEvent OnGetProperties;
    TcxGetCellHintEvent OnGetCellHint;

    // What the cell shows for a record.
    std::string CellText(TcxCustomGridRecord* Record) const;
    // The editor properties of a record's cell: the column's unless OnGetProperties gives others.
    TcxCustomEditProperties* PropertiesFor(TcxCustomGridRecord* Record) const;
    // The hint over a record's cell ("" none).
    std::string CellHint(TcxCustomGridRecord* Record) const;
    // Whether the user may change this column's cells now.
    bool CanEdit() const;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TcxGridTableView;
    friend class TcxGridDataBinding;
    void ColumnChanged();
    TcxGridTableView* view_ = nullptr;
    std::string caption_;
    bool visible_ = true;
    int width_ = 64;
    TcxDataSortOrder sortOrder_ = soNone;
    int sortSerial_ = 0;
    TcxGridDataBinding dataBinding_;
    TcxGridColumnSummary summary_;
    // (most columns keep the text edit's: kept in the column, not in a block of its own)
    TcxTextEditProperties textProperties_;
    std::unique_ptr<TcxCustomEditProperties> chosenProperties_;
    TcxCustomEditProperties* properties_ = &textProperties_;
};

class TcxGridDBColumn : public TcxGridColumn {
public:
    using TcxGridColumn::TcxGridColumn;
};

class TcxGridBandedColumn : public TcxGridColumn {
public:
    using TcxGridColumn::TcxGridColumn;
    TcxGridBandedColumnPosition Position;
    const TcxGridBandedColumnPosition* BandedPosition() const override { return &Position; }
};

class TcxGridDBBandedColumn : public TcxGridBandedColumn {
public:
    using TcxGridBandedColumn::TcxGridBandedColumn;
};

// ---------------------------------------------------------------- records, summaries

class TcxCustomGridRecord : public TObject {
public:
    TcxGridTableView* GridView() const { return view_; }
    // Position among the rows in the view's order.
    int Index() const;
    // Position in the data controller (the dataset's order).
    int RecordIndex() const;
    TBookmark Bookmark() const { return bookmark_; }
    // By column index.
    Variant Values(int ItemIndex) const;
    std::string DisplayTexts(int ItemIndex) const;
    bool Selected() const;
    void SetSelected(bool Value);
    bool Focused() const;
    void Focus();
    bool IsData() const { return true; }
    // A row with detail levels below it.
    bool Expandable() const;
    bool Expanded() const;
    void SetExpanded(bool Value);
    void Expand(bool Recursive) { SetExpanded(true); (void)Recursive; }
    void Collapse(bool Recursive) { SetExpanded(false); (void)Recursive; }

private:
    friend class TcxGridTableView;
    TcxGridTableView* view_ = nullptr;
    TBookmark bookmark_ = 0;
};
using TcxCustomGridRow = TcxCustomGridRecord;
using TcxGridDataRow = TcxCustomGridRecord;

using TcxSummaryGetTextEvent =
    std::function<void(class TcxGridTableSummaryItem* Sender, const Variant& AValue, bool AIsFooter, std::string& AText)>;

class TcxGridTableSummaryItem : public TObject {
public:
    TcxGridColumn* Column = nullptr;
    TcxSummaryKind Kind = skNone;
    std::string Format;
    TcxSummaryGetTextEvent OnGetText;
};

class TcxDataSummaryItems {
public:
    TcxGridTableSummaryItem* Add();
    TcxGridTableSummaryItem* Add(TcxGridColumn* Column, TcxSummaryKind Kind, const std::string& Format = "");
    int Count() const { return static_cast<int>(items_.size()); }
    TcxGridTableSummaryItem* Items(int Index) const;
    TcxGridTableSummaryItem* ItemOfItemLink(const TcxGridColumn* Column) const;
    void Delete(int Index);
    void Clear() { items_.clear(); }

private:
    friend class TcxGridTableView;
    friend class TcxGridColumn;
    std::vector<std::unique_ptr<TcxGridTableSummaryItem>> items_;
};

class TcxDataSummary {
public:
    explicit TcxDataSummary(TcxGridTableView* View) : view_(View) {}
    TcxDataSummaryItems* FooterSummaryItems() { return &footer_; }
    // The value over all rows (Null when no row counts), and its text as the footer shows it.
    Variant FooterSummaryValues(int Index) const;
    std::string FooterSummaryTexts(int Index) const;

private:
    friend class TcxGridTableView;
    TcxGridTableView* view_;
    TcxDataSummaryItems footer_;
};

// ---------------------------------------------------------------- data controller, controller

class TcxGridDataController {
public:
    explicit TcxGridDataController(TcxGridTableView* View) : view_(View) {}
    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* Value);
    TDataSet* DataSet() const;
    std::string KeyFieldNames;
    std::string MasterKeyFieldNames;
    std::string DetailKeyFieldNames;
    bool GridMode = false;

    int RecordCount() const;
    int RowCount() const { return RecordCount(); }
    // RecordIndex in the dataset's order, ItemIndex a column index.
    Variant Values(int RecordIndex, int ItemIndex) const;
    std::string DisplayTexts(int RecordIndex, int ItemIndex) const;
    int FocusedRecordIndex() const;
    void SetFocusedRecordIndex(int Value);
    int FocusedRowIndex() const;
    void SetFocusedRowIndex(int Value);
    int GetRowIndexByRecordIndex(int RecordIndex, bool MakeVisible = false) const;
    int GetRecordIndexByRowIndex(int RowIndex) const;
    // Selected rows, by row index in the view's order.
    int GetSelectedCount() const;
    int GetSelectedRowIndex(int Index) const;
    bool IsRowSelected(int RowIndex) const;
    void ChangeRowSelection(int RowIndex, bool Selection);
    void SelectAll();
    void ClearSelection();
    TcxGridColumn* GetItemByFieldName(const std::string& FieldName) const;
    TcxDataSummary* Summary() { return &summary_; }
    // While updates are suspended the view does not read the dataset.
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return updating_ > 0; }
    // Reads the rows again.
    void Refresh();

private:
    friend class TcxGridTableView;
    TcxGridTableView* view_;
    TcxDataSummary summary_{view_};
    int updating_ = 0;
};

class TcxGridTableController {
public:
    explicit TcxGridTableController(TcxGridTableView* View) : view_(View) {}
    TcxGridColumn* FocusedColumn() const;
    void SetFocusedColumn(TcxGridColumn* Value);
    TcxGridColumn* FocusedItem() const { return FocusedColumn(); }
    void SetFocusedItem(TcxGridColumn* Value) { SetFocusedColumn(Value); }
    // Among the visible columns in display order.
    int FocusedColumnIndex() const;
    void SetFocusedColumnIndex(int Value);
    TcxCustomGridRecord* FocusedRecord() const;
    void SetFocusedRecord(TcxCustomGridRecord* Value);
    TcxCustomGridRecord* FocusedRow() const { return FocusedRecord(); }
    int FocusedRowIndex() const;
    void SetFocusedRowIndex(int Value);
    int FocusedRecordIndex() const;
    void SetFocusedRecordIndex(int Value);
    // Selected rows in the view's order.
    int SelectedRowCount() const;
    TcxCustomGridRecord* SelectedRows(int Index) const;
    int SelectedRecordCount() const { return SelectedRowCount(); }
    TcxCustomGridRecord* SelectedRecords(int Index) const { return SelectedRows(Index); }
    void SelectAll();
    void ClearSelection();
    bool GoToFirst();
    bool GoToLast();
    bool GoToNext(bool GoOnCycle = false);
    bool GoToPrev(bool GoOnCycle = false);
    // Moves the focused column; false at the end without cycling.
    bool FocusNextCell(bool GoForward, bool GoOnCycle);
    // The cell editor.
    bool IsEditing() const;
    void ShowEdit();
    // Accept: the editor's value goes through OnValidate into the field.
    void HideEdit(bool Accept);
    std::string EditingText() const;
    void SetEditingText(const std::string& Value);

private:
    TcxGridTableView* view_;
};

class TcxGridViewData {
public:
    explicit TcxGridViewData(TcxGridTableView* View) : view_(View) {}
    int RecordCount() const;
    TcxCustomGridRecord* Records(int Index) const;
    int RowCount() const { return RecordCount(); }
    TcxCustomGridRecord* Rows(int Index) const { return Records(Index); }
    void Expand(bool Recursive);
    void Collapse(bool Recursive);

private:
    TcxGridTableView* view_;
};

// ---------------------------------------------------------------- options

struct TcxGridTableOptionsData {
    bool Editing = true;
    bool Inserting = true;
    bool Deleting = true;
    bool Appending = false;
    bool CancelOnExit = true;
    bool DeletingConfirmation = true;
};

struct TcxGridTableOptionsSelection {
    bool MultiSelect = false;
    bool CellSelect = true;
    bool HideSelection = false;
    bool InvertSelect = true;
    bool HideFocusRectOnExit = true;
};

struct TcxGridTableOptionsView {
    bool GroupByBox = true;
    bool Footer = false;
    bool Header = true;
    bool Indicator = false;
    bool ColumnAutoWidth = false;
    bool CellAutoHeight = false;
    bool BandHeaders = true;
};

struct TcxGridTableOptionsBehavior {
    bool ImmediateEditor = true;
    bool FocusCellOnTab = false;
    bool GoToNextCellOnEnter = false;
    bool FocusFirstCellOnNewRecord = false;
    bool AlwaysShowEditor = false;
    bool IncSearch = false;
    bool PullFocusing = false;
};

struct TcxGridTableOptionsCustomize {
    bool ColumnSorting = true;
    bool ColumnFiltering = true;
    bool ColumnGrouping = true;
    bool ColumnMoving = true;
    bool ColumnHiding = false;
};

using TcxGridCellClickEvent = std::function<void(TcxGridTableView* Sender, TcxCustomGridRecord* ARecord,
                                                 TcxGridColumn* AColumn, bool& AHandled)>;
using TcxGridFocusedRecordChangedEvent = std::function<void(TcxGridTableView* Sender, TcxCustomGridRecord* APrevFocusedRecord,
                                                            TcxCustomGridRecord* AFocusedRecord)>;
using TcxGridFocusedItemChangedEvent =
    std::function<void(TcxGridTableView* Sender, TcxGridColumn* APrevFocusedItem, TcxGridColumn* AFocusedItem)>;
using TcxGridColumnEvent = std::function<void(TcxGridTableView* Sender, TcxGridColumn* AColumn)>;
using TcxGridEditKeyEvent =
    std::function<void(TcxGridTableView* Sender, TcxGridColumn* AItem, Word& Key, TShiftState Shift)>;
using TcxGridRecordEvent = std::function<void(TcxGridTableView* Sender, TcxCustomGridRecord* ARecord)>;
using TcxGridGetContentStyleEvent =
    std::function<void(TcxGridTableView* Sender, TcxCustomGridRecord* ARecord, TcxGridColumn* AItem, TcxStyle*& AStyle)>;

struct TcxGridViewStyles : TcxGridTableViewStyles {
    TcxGridTableViewStyleSheet* StyleSheet = nullptr;
    TcxGridGetContentStyleEvent OnGetContentStyle;
};

// ---------------------------------------------------------------- views

class TcxCustomGridView : public TComponent {
public:
    explicit TcxCustomGridView(TComponent* AOwner) : TComponent(AOwner) {}
    TcxGrid* Control() const { return grid_; }
    TcxGridLevel* Level() const { return level_; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TcxGridLevel;
    TcxGrid* grid_ = nullptr;
    TcxGridLevel* level_ = nullptr;
};

class TcxGridTableView : public TcxCustomGridView {
public:
    explicit TcxGridTableView(TComponent* AOwner);
    ~TcxGridTableView() override;

    TcxGridDataController* DataController() { return &dataController_; }
    const TcxGridDataController* DataController() const { return &dataController_; }
    TcxGridTableController* Controller() { return &controller_; }
    const TcxGridTableController* Controller() const { return &controller_; }
    TcxGridViewData* ViewData() { return &viewData_; }
    const TcxGridViewData* ViewData() const { return &viewData_; }

    // A new column of the view's kind, owned by the view's owner (named by the caller).
    virtual TcxGridColumn* CreateColumn();
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    TcxGridColumn* Columns(int Index) const;
    int VisibleColumnCount() const;
    // Visible columns in display order.
    TcxGridColumn* VisibleColumns(int Index) const;
    TcxGridColumn* GetColumnByFieldName(const std::string& FieldName) const;
    int ItemCount() const { return ColumnCount(); }
    TcxGridColumn* Items(int Index) const { return Columns(Index); }

    TcxGridTableOptionsData OptionsData;
    TcxGridTableOptionsSelection OptionsSelection;
    TcxGridTableOptionsView OptionsView;
    TcxGridTableOptionsBehavior OptionsBehavior;
    TcxGridTableOptionsCustomize OptionsCustomize;
    TcxGridViewStyles Styles;

    // ---- what a person sees
    int RowCount() const { return viewData_.RowCount(); }
    // The texts of every row in the visible columns, display order.
    std::vector<std::vector<std::string>> Rows() const;
    // The same for the rows From to To - 1 (those in view).
    std::vector<std::vector<std::string>> Rows(int From, int To) const;
    std::string CellText(int Row, int VisibleColumn) const;
    // Each visible column (display order) with the CellText of every row: the columns and
    // rows are worked out once for all the cells.
    struct TColumnTexts {
        TcxGridColumn* Column;
        std::vector<std::string> Texts;
    };
    std::vector<TColumnTexts> ColumnTexts() const;
    std::vector<std::string> Captions() const;
    // The footer's texts per visible column ("" under a column without summary).
    std::vector<std::string> FooterTexts() const;
    // The visible columns, as a listing or an export lays them out.
    std::vector<vs::ui::TGridColumnDescription> ColumnDescriptions() const;
    // The style a cell is drawn with: OnGetContentStyle, the column's content style, the view's.
    TcxStyle* ContentStyle(TcxCustomGridRecord* Record, TcxGridColumn* Column);

    // ---- what the user does (vs::ui::user below wraps these)
    void HeaderClick(TcxGridColumn* Column, TShiftState Shift = {});
    void CellClick(int Row, TcxGridColumn* Column, TShiftState Shift = {});
    void CellDblClick(int Row, TcxGridColumn* Column);
    // A key with the grid focused.
    void KeyDown(Word& Key, TShiftState Shift);
    void KeyPress(char32_t& Key);

    TcxGridCellClickEvent OnCellClick;
    TcxGridCellClickEvent OnCellDblClick;
    TNotifyEvent OnDblClick;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TcxGridEditKeyEvent OnEditKeyDown;
    TcxGridFocusedRecordChangedEvent OnFocusedRecordChanged;
    TcxGridFocusedItemChangedEvent OnFocusedItemChanged;
    TNotifyEvent OnSelectionChanged;
    TcxGridColumnEvent OnColumnHeaderClick;
    TcxGridRecordEvent OnDetailExpanded;
    TcxGridRecordEvent OnDetailCollapsed;

protected:
    virtual TcxGridColumn* NewColumn(TComponent* Owner);
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Visible columns in display order (banded views order by band).
    virtual std::vector<TcxGridColumn*> DisplayOrder() const;
    // Appends the state of whatever else the display order depends on (a banded view's bands).
    virtual void OrderInputs(std::vector<int>&) const {}
    // DisplayOrder, worked out again only when a column's visibility or place, or OrderInputs,
    // differ from the last time: the order is asked for every cell a caller reads.
    const std::vector<TcxGridColumn*>& ShownColumns() const;

private:
    class TViewDataLink;
    friend class TViewDataLink;
    friend class TcxGridColumn;
    friend class TcxGridDataBinding;
    friend class TcxCustomGridRecord;
    friend class TcxGridDataController;
    friend class TcxGridTableController;
    friend class TcxGridViewData;
    friend class TcxDataSummary;
    friend class TcxGridColumnSummary;

    // The dataset's rows as the view reads them, one at a time (TGridRows' places): how many,
    // the row at a place and its bookmark.
    int DataCount() const;
    const vs::ui::TGridRows::Row& DataRow(int Index) const;
    TBookmark DataBookmark(int Index) const;
    // Whether a column sorts the rows: the view's order is then Order() (places in the view's
    // order, every row read), else the dataset's.
    bool Sorted() const;
    const std::vector<int>& Order() const;
    TcxCustomGridRecord* RecordOf(TBookmark Bookmark) const;
    TcxCustomGridRecord* RecordAtRow(int Row) const;
    int RowOfBookmark(TBookmark Bookmark) const;
    int DataIndexOfBookmark(TBookmark Bookmark) const;
    Variant ValueOf(const vs::ui::TGridRows::Row& Row, const TcxGridColumn* Column) const;
    std::string FieldTextOf(const vs::ui::TGridRows::Row& Row, const TcxGridColumn* Column) const;
    TBookmark CurrentBookmark() const;
    void GoToRow(int Row);
    void DataChanged();
    // Only the dataset's current row changed (a field, its edit state).
    void CurrentRowChanged();
    void FieldChanged(TField* Field);
    void ScrollChanged();
    void Invalidate();
    void ColumnRemoved(TcxGridColumn* Column);
    bool SelectedBookmark(TBookmark b) const;
    void SetSelection(std::vector<TBookmark> Bookmarks);
    void ToggleCheck(TcxGridColumn* Column);
    bool CellEditable(TcxGridColumn* Column) const;
    void AcceptEditor();

    std::unique_ptr<TViewDataLink> link_;
    TcxGridDataController dataController_;
    TcxGridTableController controller_;
    TcxGridViewData viewData_;
    std::vector<TcxGridColumn*> columns_;
    TcxGridColumn* focusedColumn_ = nullptr;
    mutable vs::ui::TGridRows rows_;
    mutable std::vector<int> order_;
    mutable bool orderStale_ = true;
    // While above 0, a batch of cells is read (Rows, ColumnTexts): the fields the columns show
    // were told to rows_ once for them all.
    mutable int textFieldsHeld_ = 0;
    struct HoldTextFields;
    // The dataset was asked to order its rows by the columns (to be told when they sort no more).
    mutable bool orderAsked_ = false;
    struct ShownKey {
        const TcxGridColumn* column;
        bool visible;
        int band, row, col;
        bool operator==(const ShownKey&) const = default;
    };
    mutable std::vector<ShownKey> shownKeys_;
    mutable std::vector<int> shownInputs_, inputsNow_;
    mutable std::vector<TcxGridColumn*> shown_;
    mutable bool shownKnown_ = false;
    mutable unsigned orderGeneration_ = 0;
    mutable std::unordered_map<TBookmark, int> rowOf_;  // bookmark -> row, with order_
    mutable std::unordered_map<TBookmark, std::unique_ptr<TcxCustomGridRecord>> records_;
    std::vector<TBookmark> selected_;
    std::vector<TBookmark> expanded_;
    TBookmark anchor_ = 0;
    TBookmark lastFocused_ = 0;
    bool editing_ = false;
    TBookmark editRow_ = 0;  // the row the open editor belongs to
    bool accepting_ = false;
    std::string editText_;
    // The person typed into the open editor since it opened or since code wrote its field.
    bool editTyped_ = false;
    int sortSerial_ = 0;
};

class TcxGridDBTableView : public TcxGridTableView {
public:
    using TcxGridTableView::TcxGridTableView;
    TcxGridDBColumn* CreateColumn() override;

protected:
    TcxGridColumn* NewColumn(TComponent* Owner) override;
};

class TcxGridBand : public TObject {
public:
    std::string Caption;
    bool Visible = true;
    TcxGridBandFixedKind FixedKind = fkNone;
    int Width = 0;
    int Index() const { return index_; }

private:
    friend class TcxGridBands;
    int index_ = 0;
};

class TcxGridBands {
public:
    TcxGridBand* Add();
    int Count() const { return static_cast<int>(items_.size()); }
    TcxGridBand* Items(int Index) const;
    TcxGridBand* operator[](int Index) const { return Items(Index); }

private:
    std::vector<std::unique_ptr<TcxGridBand>> items_;
};

class TcxGridBandedTableView : public TcxGridTableView {
public:
    using TcxGridTableView::TcxGridTableView;
    TcxGridBands* Bands() { return &bands_; }
    const TcxGridBands* Bands() const { return &bands_; }

protected:
    std::vector<TcxGridColumn*> DisplayOrder() const override;
    void OrderInputs(std::vector<int>& Out) const override;

private:
    TcxGridBands bands_;
};

class TcxGridDBBandedTableView : public TcxGridBandedTableView {
public:
    using TcxGridBandedTableView::TcxGridBandedTableView;
    TcxGridDBBandedColumn* CreateColumn() override;

protected:
    TcxGridColumn* NewColumn(TComponent* Owner) override;
};

// ---------------------------------------------------------------- levels and the grid

class TcxGridLevel : public TComponent {
public:
    explicit TcxGridLevel(TComponent* AOwner);
    ~TcxGridLevel() override;
    TcxCustomGridView* GridView() const { return view_; }
    void SetGridView(TcxCustomGridView* View);
    std::string Caption;
    bool Visible = true;
    // Detail levels below this one.
    int Count() const { return static_cast<int>(levels_.size()); }
    TcxGridLevel* Items(int Index) const;
    // A detail level owned by this level's owner.
    TcxGridLevel* Add();
    TcxGridLevel* Parent() const { return parent_; }
    TcxGrid* Control() const { return grid_; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TcxGrid;
    void Attach(TcxGrid* Grid, TcxGridLevel* Parent);
    TcxCustomGridView* view_ = nullptr;
    TcxGrid* grid_ = nullptr;
    TcxGridLevel* parent_ = nullptr;
    std::vector<TcxGridLevel*> levels_;
};

class TcxGrid : public TcxControl {
public:
    explicit TcxGrid(TComponent* AOwner);
    ~TcxGrid() override;

    // The top levels, as the designer lists them; Levels()->Add() adds one owned by the grid's
    // owner.
    TcxGridLevel* Levels() const { return root_; }
    TcxGridLevel* ActiveLevel() const;
    void SetActiveLevel(TcxGridLevel* Level);
    TcxCustomGridView* ActiveView() const;
    // The view that gets the keys: the active level's unless another one was focused.
    TcxGridTableView* FocusedView() const;
    void SetFocusedView(TcxCustomGridView* View);

    bool WantsKey(Word Key, TShiftState Shift) const override;
    void DefaultKeyDown(Word& Key, TShiftState Shift) override;
    void DefaultKeyPress(char32_t& Key) override;
    void DoExit() override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TcxGridLevel* root_;
    TcxGridLevel* activeLevel_ = nullptr;
    TcxCustomGridView* focusedView_ = nullptr;
};

// Whether the control is what Delphi saw as a TcxGridSite (a focused grid).
bool IsGridSite(const TControl* Control);

namespace vs::ui::user {

// VisibleColumn counts the visible columns in display order; Row the rows in the view's order.
void ClickHeader(TcxGridTableView* View, int VisibleColumn, TShiftState Shift = {});
void ClickCell(TcxGridTableView* View, int Row, int VisibleColumn, TShiftState Shift = {});
void DblClickCell(TcxGridTableView* View, int Row, int VisibleColumn);
// Clicks the cell, types the text over its value and presses Enter.
void TypeInCell(TcxGridTableView* View, int Row, int VisibleColumn, const std::string& Text);
// Clicks the cell, opens its editor (with the text typed over its value) and presses the key there
// (F3 for a column's look-up); the editor stays as the key leaves it.
void KeyInCell(TcxGridTableView* View, int Row, int VisibleColumn, Word Pressed, TShiftState Shift = {});
void KeyInCell(TcxGridTableView* View, int Row, int VisibleColumn, const std::string& Text, Word Pressed, TShiftState Shift = {});
// Presses a button of a button-edit cell (the first one by default).
void ClickCellButton(TcxGridTableView* View, int Row, int VisibleColumn, int ButtonIndex = 0);
void ToggleExpanded(TcxGridTableView* View, int Row);

}  // namespace vs::ui::user
