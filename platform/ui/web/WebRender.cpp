/*
 * Draws the visible forms as a flat set of JSON nodes tied together by ids, and hands back the
 * nodes that differ from the last drawing, or the whole set for a full one. Draw starts at the
 * forms, Node walks down through the children, Grid and Menu add rows and menu items, and Emit
 * compares a finished node with sent_. Id hands out the ids and marks the component as live. After
 * the walk Draw uses those marks to forget ids, grid windows and kept values that are no longer in
 * use.
 */
#include "platform/ui/web/WebRender.h"

#include <algorithm>
#include <cctype>
#include <typeindex>
#include <typeinfo>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ShownPage.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/cxGrid.h"
#include "platform/ui/cxGridEditors.h"

using nlohmann::json;

namespace vs::ui::web {

namespace {

// Null for the remaining alignments, and Node then leaves the key out.
const char* AlignName(TAlign a) {
    switch (a) {
        case alTop: return "top";
        case alBottom: return "bottom";
        case alLeft: return "left";
        case alRight: return "right";
        case alClient: return "client";
        default: return nullptr;
    }
}

const char* AlignmentName(TAlignment a) {
    switch (a) {
        case taRightJustify: return "right";
        case taCenter: return "center";
        default: return "left";
    }
}

// A plain RGB colour as CSS ("#rrggbb"); system colours are left to the style sheet.
std::string Css(TColor c) {
    if (c < 0 || c > 0xFFFFFF) return "";
    static const char* hex = "0123456789abcdef";
    // TColor keeps red in the low byte, the reverse of CSS: 0xFF8000 has r = 0x00, g = 0x80, b =
    // 0xFF and becomes "#0080ff".
    int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    std::string s = "#";
    for (int v : {r, g, b}) {
        s += hex[v >> 4];
        s += hex[v & 15];
    }
    return s;
}

json Strings(const TStrings* items) {
    json a = json::array();
    for (int i = 0; i < items->Count(); ++i) a.push_back(items->Strings(i));
    return a;
}

// The family a control is drawn as, most derived first.
const char* FamilyOf(TControl* c) {
    // The first match wins, so a derived class has to be asked before its base: the check box and
    // radio group of the cx editors stand before TcxCustomEdit, which would take both. Node
    // branches on the returned text; a family without a branch there is drawn with its caption
    // alone.
    if (c->IsForm()) return "form";
    if (dynamic_cast<TcxGrid*>(c)) return "cxgrid";
    if (dynamic_cast<TDBGrid*>(c)) return "dbgrid";
    if (dynamic_cast<TTabSheet*>(c)) return "tab";
    if (dynamic_cast<TPageControl*>(c)) return "pages";
    if (dynamic_cast<TToolBar*>(c)) return "toolbar";
    if (dynamic_cast<TToolButton*>(c)) return "toolbutton";
    if (dynamic_cast<TDBNavigator*>(c)) return "navigator";
    if (dynamic_cast<TCustomRadioGroup*>(c)) return "radiogroup";
    if (dynamic_cast<TCustomGroupBox*>(c)) return "groupbox";
    if (dynamic_cast<TCustomPanel*>(c)) return "panel";
    if (dynamic_cast<TBevel*>(c)) return "bevel";
    if (dynamic_cast<TSplitter*>(c)) return "splitter";
    if (dynamic_cast<TImage*>(c)) return "image";
    if (dynamic_cast<TProgressBar*>(c)) return "progress";
    if (dynamic_cast<TDateTimePicker*>(c)) return "date";
    if (dynamic_cast<TDBLookupComboBox*>(c)) return "lookup";
    if (dynamic_cast<TCustomComboBox*>(c)) return "combo";
    if (dynamic_cast<TCustomListBox*>(c)) return "list";
    if (dynamic_cast<TCustomCheckBox*>(c)) return "check";
    if (dynamic_cast<TRadioButton*>(c)) return "radio";
    if (dynamic_cast<TButtonControl*>(c) || dynamic_cast<TSpeedButton*>(c) || dynamic_cast<TcxButton*>(c))
        return "button";
    if (dynamic_cast<TCustomMemo*>(c)) return "memo";
    if (dynamic_cast<TCustomEdit*>(c)) return "edit";
    if (dynamic_cast<TcxCustomCheckBox*>(c)) return "cxcheck";
    if (dynamic_cast<TcxCustomRadioGroup*>(c)) return "cxradio";
    if (dynamic_cast<TcxCustomEdit*>(c)) return "cxedit";
    if (dynamic_cast<IShowsPage*>(c)) return "page";
    if (dynamic_cast<TCustomLabel*>(c)) return "label";
    if (c->IsWinControl()) return "panel";
    return "label";
}


// A look-up column's choices as [key, shown text] (the cell holds the key), read as a look-up
// combo reads its list.
json LookupItems(const TcxLookupComboBoxProperties& p) {
    json items = json::array();
    TDataSet* d = p.ListSource ? p.ListSource->DataSet() : nullptr;
    // Without an open dataset, or without the key field, the column simply has no choices.
    if (!d || !d->Active()) return items;
    TField* key = d->FindField(p.KeyFieldNames);
    if (!key) return items;
    // The first name of a list is shown: "NAME;CITY" gives "NAME". Without a semicolon find
    // returns npos and substr takes the whole text. If that field is missing the key is shown
    // instead.
    TField* shown = d->FindField(p.ListFieldNames.substr(0, p.ListFieldNames.find(';')));
    // The walk moves the dataset's own cursor. The controls are held still meanwhile, and the
    // bookmark is restored before they are enabled again, so they do not follow the walk. At most
    // 500 records are read.
    TBookmark mark = d->GetBookmark();
    d->DisableControls();
    for (d->First(); !d->Eof() && items.size() < 500; d->Next())
        items.push_back({key->AsString(), (shown ? shown : key)->DisplayText()});
    if (mark) d->GotoBookmark(mark);
    d->EnableControls();
    return items;
}

// The picture a button drawn without a caption shows, read from what its hint (or else its name)
// says it does; the first kind whose word it contains wins. A button that says nothing is a
// look-up beside its field, the common case.
struct GlyphWords {
    const char* kind;
    std::initializer_list<const char*> words;
};
const GlyphWords kGlyphs[] = {
    {"checkall", {"selecionar todos", "selecionartodos", "marcar todos", "marcartodos"}},
    {"uncheckall", {"desmarcar"}},
    {"invert", {"inverter", "inverte"}},
    {"first", {"primeir"}},
    {"last", {"últim", "ultim"}},
    {"prior", {"anterior"}},
    {"next", {"próxim", "proxim", "seguinte"}},
    {"register", {"cadastr"}},
    {"add", {"adicion", "inclu", "inseri", "insere", "novo", "nova", "add"}},
    {"remove", {"exclu", "remov", "delet", "apag"}},
    {"edit", {"modific", "alter", "edit"}},
    {"clear", {"limpa"}},
    {"print", {"imprim", "imprime"}},
    {"save", {"salva", "salvar", "grava"}},
    {"refresh", {"atualiz"}},
    {"export", {"exporta", "excel"}},
    {"view", {"visualiz"}},
    {"send", {"transmit", "envia", "enviar"}},
    {"ok", {"confirm"}},
    {"close", {"fechar", "sair"}},
    {"search", {"pesquis", "localiz", "busca", "consult", "procura"}},
};

// Whether a word begins at i: the start, after a character that is no letter, or a capital
// ("btnExcluiBO", "BIncluir"), so that "btnCredito" says nothing of editing.
bool WordAt(const std::string& original, std::size_t i) {
    if (i == 0) return true;
    auto before = static_cast<unsigned char>(original[i - 1]);
    auto at = static_cast<unsigned char>(original[i]);
    // Bytes from 0x80 up belong to accented letters in UTF-8 and count as letters; without that, a
    // word could seem to begin right after an "ã".
    return !(std::isalpha(before) || before >= 0x80) || (at >= 'A' && at <= 'Z');
}

const char* GlyphKind(const TControl* c) {
    // The hint is held against the whole table before the name is looked at, so a late row
    // matching the hint beats an early row matching the name.
    for (const std::string& original : {c->Hint(), c->Name()}) {
        // Positions found in the lowered text are used on the original, whose capitals WordAt
        // needs. This relies on lower-casing keeping the byte positions.
        std::string said = AnsiLowerCase(original);
        for (const auto& g : kGlyphs)
            for (const char* w : g.words)
                for (auto i = said.find(w); i != std::string::npos; i = said.find(w, i + 1))
                    if (WordAt(original, i)) return g.kind;
    }
    return "search";
}

// What follows from a control's class alone, worked out once per class: its family, and
// whether it is of a class that can be read-only.
struct ClassFacts {
    const char* family = nullptr;
    bool mayBeReadOnly = false;
};
const ClassFacts& ClassOf(TControl* c) {
    // Keyed by the object's dynamic class, so the long chain of casts runs once per class and
    // thread, and no lock is needed. Put in ClassFacts only what is the same for all objects of a
    // class; the state of one control would be handed to the others. Elements of an unordered_map
    // stay where they are when it grows, so the returned reference holds.
    thread_local std::unordered_map<std::type_index, ClassFacts> known;
    auto [it, added] = known.try_emplace(std::type_index(typeid(*c)));
    if (added) {
        it->second.family = FamilyOf(c);
        it->second.mayBeReadOnly = dynamic_cast<TCustomEdit*>(c) || dynamic_cast<TDBLookupComboBox*>(c) ||
                                   dynamic_cast<TDBCheckBox*>(c) || dynamic_cast<TDBComboBox*>(c) ||
                                   dynamic_cast<TCustomRadioGroup*>(c) || dynamic_cast<TcxCustomEdit*>(c);
    }
    return it->second;
}

const char* Family(TControl* c) { return ClassOf(c).family; }

bool ReadOnlyOf(TControl* c) {
    // Spares most controls the casts below. The classes tested here and those in ClassOf have to
    // match: one added here alone would still be reported as not read-only.
    if (!ClassOf(c).mayBeReadOnly) return false;
    if (auto* e = dynamic_cast<TCustomEdit*>(c)) return e->ReadOnly();
    if (auto* l = dynamic_cast<TDBLookupComboBox*>(c)) return l->ReadOnly();
    if (auto* b = dynamic_cast<TDBCheckBox*>(c)) return b->ReadOnly();
    if (auto* b = dynamic_cast<TDBComboBox*>(c)) return b->ReadOnly();
    // A radio group is asked whether it can be changed at the moment, so its answer may vary from
    // one drawing to the next.
    if (auto* r = dynamic_cast<TCustomRadioGroup*>(c)) return !r->CanModify();
    if (auto* x = dynamic_cast<TcxCustomEdit*>(c)) return x->Properties() && x->Properties()->ReadOnly;
    return false;
}

// The children in the order a person meets them: creation order, the windowed ones in tab
// order among their places, a label just before the control it names.
std::vector<TControl*> Children(TWinControl* w) {
    std::vector<TControl*> all;
    all.reserve(w->ControlCount());
    for (int i = 0; i < w->ControlCount(); ++i) all.push_back(w->Controls(i));
    // The windowed controls are dealt out again in tab order over the places they hold together,
    // while the others stay put. Created as EditA, Bevel, EditB with the tab order EditB, EditA,
    // the result is EditB, Bevel, EditA.
    const auto& tabs = w->TabList();
    size_t t = 0;
    for (auto& c : all)
        if (c->IsWinControl() && t < tabs.size()) c = tabs[t++];
    std::vector<TControl*> out;
    out.reserve(all.size());
    // Labels placed before their control, also those created after it.
    std::vector<TControl*> named;
    for (TControl* c : all)
        if (auto* l = dynamic_cast<TCustomLabel*>(c); l && l->FocusControl() && l->FocusControl()->Parent() == w)
            named.push_back(c);
    for (TControl* c : all) {
        if (std::find(named.begin(), named.end(), c) != named.end()) continue;
        for (TControl* n : named)
            if (static_cast<TCustomLabel*>(n)->FocusControl() == c) out.push_back(n);
        out.push_back(c);
    }
    // A label whose control did not come up in the loop above is still drawn, at the end, rather
    // than lost.
    for (TControl* n : named)
        if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    return out;
}

}  // namespace

std::vector<TCustomForm*> VisibleForms() {
    std::vector<TCustomForm*> out;
    // The active form goes last in the list, whatever its place in Screen->Forms, and Draw sends
    // the forms in this order.
    TCustomForm* top = Screen->ActiveForm();
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (TCustomForm* f = Screen->Forms(i); f && f->Visible() && f != top) out.push_back(f);
    if (top) out.push_back(top);
    return out;
}

bool HasCloseBox(const TCustomForm* Form) {
    return Form->BorderIcons().Contains(biSystemMenu) && Form->BorderStyle() != bsNone;
}

// Numbers only go up, so an id the browser still holds from an older drawing cannot come to mean
// another component. Calling this also marks the component as live for the current drawing, which
// keeps its id, window and kept value from being dropped at the end of Draw.
int TRenderer::Id(const TComponent* c) {
    auto [it, added] = ids_.try_emplace(c, next_);
    if (added) ++next_;
    live_[it->second] = const_cast<TComponent*>(c);
    return it->second;
}

// Looks an id up without creating one or marking the component as live; 0 means it has none.
int TRenderer::IdOf(const TComponent* c) const {
    auto it = ids_.find(c);
    return it == ids_.end() ? 0 : it->second;
}

TComponent* TRenderer::Find(int id) const {
    // Asks the last finished drawing, not live_, which Draw empties at its start and fills as it
    // goes. An id that was not part of that drawing gives null.
    auto it = drawnLive_.find(id);
    return it == drawnLive_.end() ? nullptr : it->second;
}

void TRenderer::SetWindow(int gridId, int top, int size) {
    Window& w = windows_[gridId];
    // The upper limit of top depends on the number of rows and is applied when the grid is next
    // drawn.
    w.top = std::max(0, top);
    w.size = std::clamp(size, 1, kMaxWindow);
}

// The value goes back to the browser as "kv" in the control's node until it is replaced or the
// control is no longer live.
void TRenderer::Keep(int id, json typed) { kept_[id] = std::move(typed); }

const json* TRenderer::Kept(int id) const {
    auto it = kept_.find(id);
    return it == kept_.end() ? nullptr : &it->second;
}

void TRenderer::Emit(int id, json&& node) {
    node["id"] = id;
    // Added before the comparison, so a changed kept value is enough to have the node sent again.
    if (auto it = kept_.find(id); it != kept_.end()) node["kv"] = it->second;
    // Compared as values, not as text: most nodes are as they were, and writing each out costs
    // more than the comparison.
    auto it = sent_.find(id);
    // Copied here because the node itself is moved into now_ on the next line. now_ takes
    // unchanged nodes too: it is the full picture the next drawing is compared with.
    if (it == sent_.end() || it->second != node) changed_.push_back(node);
    now_[id] = std::move(node);
}

// Adds the item and its submenus as nodes, and its id to the parent's list. A hidden item returns
// before it gets an id, so its whole submenu is left out too.
void TRenderer::Menu(TMenuItem* item, int parent, std::vector<int>& into) {
    if (!item->Visible()) return;
    int id = Id(item);
    into.push_back(id);
    // A pop-up menu shared by several controls is drawn once, under the first of them: drawn
    // under each in turn it would differ at every drawing and be sent again each time.
    if (now_.count(id)) return;
    json n;
    n["p"] = parent;
    n["n"] = item->Name();
    n["c"] = item->ClassName();
    n["k"] = item->IsLine() ? "line" : "item";
    n["t"] = item->Caption();
    if (!item->Enabled()) n["e"] = 0;
    if (item->Checked()) n["x"] = 1;
    if (item->ShortCut() != scNone) n["sc"] = ShortCutToText(item->ShortCut());
    std::vector<int> kids;
    for (int i = 0; i < item->Count(); ++i) Menu(item->Items(i), id, kids);
    n["ch"] = kids;
    Emit(id, std::move(n));
}

namespace {
// The visible buttons of a cell editor, as they read ("..." for one without a caption), and their hints.
json CellButtons(const TcxButtonEditProperties* p) {
    json b = json::array();
    for (const auto& e : p->Buttons)
        if (e.Visible) b.push_back(e.Caption.empty() ? "..." : e.Caption);
    return b;
}
// Filters the buttons just as CellButtons does, so that a hint and its button share a position.
json CellButtonHints(const TcxButtonEditProperties* p) {
    json t = json::array();
    for (const auto& e : p->Buttons)
        if (e.Visible) t.push_back(e.Hint);
    return t;
}
}  // namespace

// Fills the node of a grid with its columns and the rows inside its window. Row numbers in "top",
// "focus" and "sel" count from the first row of the grid, while "rows" begins at "top".
void TRenderer::Grid(TControl* c, json& n, int id) {
    Window& win = windows_[id];
    // Settles the window and returns the row after its last. With 50 rows in the window at top 0
    // and the focus moving to row 120 of 130, top becomes 120 - 25 = 95 and is then held to 130 -
    // 50 = 80; the end is 130. A window scrolled away from an unmoved focus stays where it was
    // put.
    auto place = [&](int count, int focus) {
        // The focused row moved out of sight: the window follows it.
        if (focus != win.lastFocus && focus >= 0 && (focus < win.top || focus >= win.top + win.size))
            win.top = std::max(0, focus - win.size / 2);
        win.lastFocus = focus;
        win.top = std::clamp(win.top, 0, std::max(0, count - win.size));
        n["count"] = count;
        n["top"] = win.top;
        n["focus"] = focus;
        return std::min(count, win.top + win.size);
    };
    if (auto* g = dynamic_cast<TcxGrid*>(c)) {
        // With a detail view focused that one is drawn, otherwise the active view. If neither is a
        // table view the node goes out without columns or rows.
        TcxGridTableView* v = g->FocusedView();
        if (!v) v = dynamic_cast<TcxGridTableView*>(g->ActiveView());
        if (!v) return;
        // The view and its columns get ids though they have no nodes of their own; this makes them
        // known to Find.
        n["view"] = Id(v);
        n["vn"] = v->Name();
        json cols = json::array();
        // The columns in view, worked out once for the drawing rather than for every cell.
        int vc = v->VisibleColumnCount();
        std::vector<TcxGridColumn*> shown;
        shown.reserve(static_cast<std::size_t>(vc));
        for (int i = 0; i < vc; ++i) shown.push_back(v->VisibleColumns(i));
        for (int i = 0; i < vc; ++i) {
            TcxGridColumn* col = shown[static_cast<std::size_t>(i)];
            json k{{"id", Id(col)}, {"n", col->Name()}, {"t", col->Caption()}, {"w", col->Width()},
                   {"al", AlignmentName(col->Properties()->AlignmentHorz)}, {"ed", col->PropertiesClassName()}};
            // Has to come before the look-up line below, which reads a column's choices only if
            // "edit" is set and so saves walking the dataset for columns nobody can change.
            if (col->CanEdit()) k["edit"] = 1;
            if (col->SortOrder() != soNone) k["sort"] = col->SortOrder() == soAscending ? "asc" : "desc";
            if (auto* p = col->PropertiesAs<TcxComboBoxProperties>()) k["items"] = Strings(&p->Items);
            if (auto* p = col->PropertiesAs<TcxImageComboBoxProperties>()) {
                json items = json::array();
                for (const auto& it : p->Items) items.push_back(it.Description);
                k["items"] = items;
            }
            if (auto* p = col->PropertiesAs<TcxMaskEditProperties>(); p && !p->EditMask.empty()) k["mask"] = p->EditMask;
            if (auto* p = col->PropertiesAs<TcxLookupComboBoxProperties>(); p && k.contains("edit")) k["look"] = LookupItems(*p);
            if (auto* p = col->PropertiesAs<TcxButtonEditProperties>()) {
                k["buttons"] = CellButtons(p);
                k["tips"] = CellButtonHints(p);
            }
            if (auto* pos = col->BandedPosition()) k["band"] = pos->BandIndex;
            cols.push_back(std::move(k));
        }
        n["cols"] = std::move(cols);
        if (auto* bv = dynamic_cast<TcxGridBandedTableView*>(v); bv && bv->OptionsView.BandHeaders) {
            json bands = json::array();
            // Hidden bands are listed too, marked with v = 0, because a column's "band" is an
            // index into the full list.
            for (int i = 0; i < bv->Bands()->Count(); ++i) {
                TcxGridBand* b = bv->Bands()->Items(i);
                bands.push_back({{"t", b->Caption}, {"v", b->Visible ? 1 : 0}, {"w", b->Width}});
            }
            if (bv->Bands()->Count() > 0) n["bands"] = std::move(bands);
        }
        int count = v->RowCount();
        int focus = v->Controller()->FocusedRowIndex();
        // Must run before the rows are read, as it may move win.top.
        int end = place(count, focus);
        // rows, styles and cells get one entry per drawn row, even an empty one, so that their
        // positions agree. sel holds row numbers of the grid instead.
        json rows = json::array(), sel = json::array(), styles = json::array(), cells = json::array();
        bool styled = false, celled = false;
        // The row's colours are asked for with the first visible column and stand for the entire
        // row.
        TcxGridColumn* first = vc > 0 ? shown.front() : nullptr;
        // Fetched for the whole window in one call; row r is found at r - win.top.
        std::vector<std::vector<std::string>> texts = v->Rows(win.top, end);
        for (int r = win.top; r < end; ++r) {
            json row = json::array();
            for (std::string& t : texts[static_cast<std::size_t>(r - win.top)]) row.push_back(std::move(t));
            rows.push_back(std::move(row));
            if (v->DataController()->IsRowSelected(r)) sel.push_back(r);
            // The row's colours as the view's styles give them (a status drawn in its colour).
            json st = json::array();
            if (TcxCustomGridRecord* rec = v->ViewData()->Rows(r))
                if (TcxStyle* style = v->ContentStyle(rec, first)) {
                    // The default window colours are left out as empty texts, so the style sheet
                    // keeps its say over ordinary rows.
                    std::string bg = style->Color != clWindow ? Css(style->Color) : "";
                    std::string fg = style->TextColor != clWindowText ? Css(style->TextColor) : "";
                    if (!bg.empty() || !fg.empty()) {
                        st = {bg, fg};
                        styled = true;
                    }
                }
            styles.push_back(std::move(st));
            // A row's own cell editors and hints: its buttons (none where it has a plain cell) and
            // what a person reads over the cell.
            json rc = json::object();
            if (TcxCustomGridRecord* rec = v->ViewData()->Rows(r))
                for (int i = 0; i < vc; ++i) {
                    TcxGridColumn* col = shown[static_cast<std::size_t>(i)];
                    if (!col->OnGetProperties && !col->OnGetCellHint) continue;
                    json cell = json::object();
                    if (col->OnGetProperties) {
                        auto* p = dynamic_cast<TcxButtonEditProperties*>(col->PropertiesFor(rec));
                        // An empty list is sent on purpose: it tells that this row's cell has no
                        // buttons although its column may have some.
                        cell["b"] = p ? CellButtons(p) : json::array();
                        cell["bt"] = p ? CellButtonHints(p) : json::array();
                    }
                    if (std::string h = col->CellHint(rec); !h.empty()) cell["h"] = h;
                    // Keyed by the position among the visible columns, the same as in "cols".
                    rc[std::to_string(i)] = std::move(cell);
                    celled = true;
                }
            cells.push_back(std::move(rc));
        }
        n["rows"] = std::move(rows);
        n["sel"] = std::move(sel);
        // Sent only if some row in the window has a colour of its own, which keeps plain grids
        // small; "rc" below works the same way.
        if (styled) n["rs"] = std::move(styles);
        if (celled) n["rc"] = std::move(cells);
        n["fcol"] = v->Controller()->FocusedColumnIndex();
        if (v->OptionsSelection.MultiSelect) n["multi"] = 1;
        if (!v->OptionsView.Header) n["nohead"] = 1;
        if (v->OptionsView.Footer) n["footer"] = v->FooterTexts();
        if (v->Controller()->IsEditing()) n["editing"] = v->Controller()->EditingText();
        return;
    }
    // Node calls this for the families "cxgrid" and "dbgrid" alone, so what is not a TcxGrid is a
    // TDBGrid.
    auto* g = static_cast<TDBGrid*>(c);
    json cols = json::array();
    std::vector<int> shown;
    for (int i = 0; i < g->Columns()->Count(); ++i) {
        TColumn* col = g->Columns()->Items(i);
        if (!col->Visible()) continue;
        shown.push_back(i);
        // Here "id" is the column's index in Columns(), hidden ones counted, and not a number
        // given by Id as it is for a TcxGrid.
        json k{{"id", i}, {"n", col->FieldName()}, {"t", col->Title()->Caption()}, {"w", col->Width()},
               {"al", AlignmentName(col->Alignment())}};
        if (g->ColumnEditable(i)) k["edit"] = 1;
        if (g->ColumnHasButton(i)) k["buttons"] = json::array({"..."});
        cols.push_back(std::move(k));
    }
    n["cols"] = std::move(cols);
    int count = g->RowCount();
    int end = place(count, g->Row());
    json rows = json::array(), sel = json::array();
    for (int r = win.top; r < end; ++r) {
        json row = json::array();
        for (int i : shown) row.push_back(g->CellText(r, i));
        rows.push_back(std::move(row));
        if (g->RowSelected(r)) sel.push_back(r);
    }
    n["rows"] = std::move(rows);
    n["sel"] = std::move(sel);
    // Turns the column index into a position among the visible ones: with column 1 of 0 to 3
    // hidden, shown is {0, 2, 3} and the selected index 2 becomes 1. A hidden column gives -1.
    auto f = std::find(shown.begin(), shown.end(), g->SelectedIndex());
    n["fcol"] = f == shown.end() ? -1 : static_cast<int>(f - shown.begin());
    if (g->Options().Contains(dgMultiSelect)) n["multi"] = 1;
    if (!g->Options().Contains(dgTitles)) n["nohead"] = 1;
}

// Builds the node of a control and, below it, those of its children. The keys common to controls
// come first, then those of its family, then the pop-up menu and the children. Most flags are
// written only when they differ from the usual state, so a missing key means the default.
void TRenderer::Node(TControl* c, int parent) {
    if (!c->Visible()) return;
    // Taken before the children are drawn, because their nodes name this id as their parent.
    int id = Id(c);
    const char* k = Family(c);
    std::string family = k;
    json n;
    n["p"] = parent;
    n["n"] = c->Name();
    n["c"] = c->ClassName();
    n["k"] = k;
    if (const char* a = AlignName(c->Align())) n["a"] = a;
    if (c->Width() > 0) n["w"] = c->Width();
    if (c->Height() > 0) n["h"] = c->Height();
    // A place the form gave (the classes' own defaults all sit at 0,0) is kept.
    if (!c->IsForm() && c->Align() == alNone && (c->Left() != 0 || c->Top() != 0)) {
        n["l"] = c->Left();
        n["tp"] = c->Top();
    }
    if (!c->Enabled()) n["e"] = 0;
    if (ReadOnlyOf(c)) n["ro"] = 1;
    if (!c->Hint().empty()) n["hint"] = c->Hint();
    if (std::string col = Css(c->Font()->Color()); !col.empty() && c->Font()->Color() != clWindowText &&
                                                   c->Font()->Color() != clBlack)
        n["fc"] = col;
    if (c->Font()->Style().Contains(fsBold)) n["b"] = 1;

    if (family == "form") {
        auto* f = static_cast<TCustomForm*>(c);
        n["t"] = f->Caption();
        if (f->Modal()) n["modal"] = 1;
        if (f->WindowState() == wsMaximized) n["wmax"] = 1;
        if (!HasCloseBox(f)) n["noclose"] = 1;
        // Without border the window is as large as the form says, with no title bar; a border
        // that does not size it keeps it at the form's size where its controls sit in place.
        if (f->BorderStyle() == bsNone) n["nb"] = 1;
        if (f->BorderStyle() == bsSingle || f->BorderStyle() == bsDialog || f->BorderStyle() == bsToolWindow) n["fix"] = 1;
        if (f->Position() == poScreenCenter || f->Position() == poDesktopCenter || f->Position() == poMainFormCenter ||
            f->Position() == poOwnerFormCenter)
            n["mid"] = 1;
        if (std::string bg = Css(f->Color()); !bg.empty()) n["bg"] = bg;
        if (TMainMenu* m = f->Menu()) {
            std::vector<int> items;
            for (int i = 0; i < m->Items()->Count(); ++i) Menu(m->Items()->Items(i), id, items);
            n["menu"] = items;
        }
    } else if (family == "edit" || family == "memo" || family == "cxedit") {
        if (auto* m = dynamic_cast<TCustomMemo*>(c)) n["t"] = m->Lines()->Text();
        else n["t"] = c->Text();
        // Asked by class and not by family: a memo is a TCustomEdit as well, while a cx editor is
        // not and gets its keys further down.
        if (auto* e = dynamic_cast<TCustomEdit*>(c)) {
            if (e->PasswordChar()) n["pw"] = 1;
            if (e->BorderStyle() == bsNone) n["nb"] = 1;
            if (e->MaxLength() > 0) n["max"] = e->MaxLength();
            if (!e->TextHint().empty()) n["ph"] = e->TextHint();
        }
        if (auto* m = dynamic_cast<TCustomMaskEdit*>(c); m && !m->EditMask().empty()) n["mask"] = m->EditMask();
        if (auto* x = dynamic_cast<TcxCustomEdit*>(c)) {
            n["ed"] = x->Properties()->PropertiesClassName();
            if (auto* p = x->PropertiesAs<TcxMaskEditProperties>(); p && !p->EditMask.empty()) n["mask"] = p->EditMask;
            if (auto* p = x->PropertiesAs<TcxButtonEditProperties>()) {
                json b = json::array();
                for (const auto& e : p->Buttons)
                    if (e.Visible) b.push_back(e.Caption.empty() ? "..." : e.Caption);
                n["buttons"] = b;
            }
        }
    } else if (family == "combo") {
        auto* cb = static_cast<TCustomComboBox*>(c);
        n["items"] = Strings(cb->Items());
        n["i"] = cb->ItemIndex();
        n["t"] = cb->Text();
        if (cb->Style() != csDropDownList) n["free"] = 1;
    } else if (family == "list") {
        auto* l = static_cast<TCustomListBox*>(c);
        n["items"] = Strings(l->Items());
        n["i"] = l->ItemIndex();
        if (l->MultiSelect()) {
            json s = json::array();
            for (int i = 0; i < l->Count(); ++i)
                if (l->Selected(i)) s.push_back(i);
            n["sel"] = s;
        }
    } else if (family == "lookup") {
        auto* l = static_cast<TDBLookupComboBox*>(c);
        n["items"] = l->ListItems();
        n["t"] = l->Text();
    } else if (family == "radiogroup") {
        auto* r = static_cast<TCustomRadioGroup*>(c);
        n["t"] = r->Caption();
        n["items"] = Strings(r->Items());
        n["i"] = r->ItemIndex();
        n["cols"] = r->Columns();
    } else if (family == "check") {
        auto* b = static_cast<TCustomCheckBox*>(c);
        n["t"] = b->Caption();
        // 2 stands for the grayed state, neither checked nor unchecked.
        n["x"] = b->State() == cbChecked ? 1 : b->State() == cbGrayed ? 2 : 0;
    } else if (family == "cxcheck") {
        n["t"] = c->Caption();
        n["x"] = static_cast<TcxCustomCheckBox*>(c)->Checked() ? 1 : 0;
    } else if (family == "cxradio") {
        auto* r = static_cast<TcxCustomRadioGroup*>(c);
        json items = json::array();
        for (const auto& it : r->Properties()->Items) items.push_back(it.Caption);
        n["items"] = items;
        n["i"] = r->ItemIndex();
        n["t"] = c->Caption();
    } else if (family == "radio") {
        n["t"] = c->Caption();
        n["x"] = static_cast<TRadioButton*>(c)->Checked() ? 1 : 0;
    } else if (family == "button" || family == "toolbutton") {
        n["t"] = c->Caption();
        // Without a caption the browser would have nothing to show, so a picture is named instead.
        if (c->Caption().empty()) n["g"] = GlyphKind(c);
        if (auto* b = dynamic_cast<TButton*>(c)) {
            if (b->Default()) n["def"] = 1;
            if (b->Cancel()) n["cancel"] = 1;
        }
        if (auto* s = dynamic_cast<TSpeedButton*>(c)) {
            if (s->Down()) n["down"] = 1;
            if (s->Flat()) n["flat"] = 1;
        }
        if (auto* t = dynamic_cast<TToolButton*>(c)) {
            if (t->Down()) n["down"] = 1;
            // Replaces the family written above; separators and dividers are tool buttons by class
            // but are no buttons to press.
            if (t->Style() == tbsSeparator || t->Style() == tbsDivider) n["k"] = "separator";
        }
    } else if (family == "pages") {
        auto* pc = static_cast<TPageControl*>(c);
        json tabs = json::array();
        for (int i = 0; i < pc->PageCount(); ++i) {
            TTabSheet* t = pc->Pages(i);
            if (!t->TabVisible()) continue;
            // Gives the sheet its id ahead of its own node; when the children are drawn below, Id
            // returns the same number.
            json tab{{"id", Id(t)}, {"n", t->Name()}, {"t", t->Caption()}};
            if (!t->Enabled()) tab["e"] = 0;
            tabs.push_back(std::move(tab));
        }
        n["tabs"] = std::move(tabs);
        // 0 when no page is active.
        n["active"] = pc->ActivePage() ? Id(pc->ActivePage()) : 0;
    } else if (family == "tab") {
        auto* t = static_cast<TTabSheet*>(c);
        n["t"] = t->Caption();
        // Only the active page's controls are drawn.
        if (!t->PageControl() || t->PageControl()->ActivePage() != t) {
            // The sheet's node still goes out, with an empty list of children. Controls drawn
            // under it before are then missing from now_ and are reported as gone by Draw.
            n["ch"] = json::array();
            Emit(id, std::move(n));
            return;
        }
    } else if (family == "date") {
        auto* d = static_cast<TDateTimePicker*>(c);
        n["t"] = d->Text();
        // Without a check box the key is absent, which differs from an unchecked 0.
        if (d->ShowCheckbox()) n["x"] = d->Checked() ? 1 : 0;
    } else if (family == "progress") {
        auto* p = static_cast<TProgressBar*>(c);
        n["min"] = p->Min();
        n["max"] = p->Max();
        n["pos"] = p->Position();
    } else if (family == "navigator") {
        auto* nav = static_cast<TDBNavigator*>(c);
        json b = json::array();
        // Runs over the numeric values of TNavigateBtn, and the same number is sent as "b" to name
        // the button.
        for (int i = nbFirst; i <= nbRefresh; ++i) {
            auto btn = static_cast<TNavigateBtn>(i);
            if (!nav->VisibleButtons().Contains(btn)) continue;
            b.push_back({{"b", i}, {"e", nav->ButtonEnabled(btn) ? 1 : 0}});
        }
        n["buttons"] = b;
    } else if (family == "cxgrid" || family == "dbgrid") {
        Grid(c, n, id);
    } else if (family == "page") {
        // The page on view: [kind, left, top, width, height, text, alignment, points, bold, colour].
        TShownPage p;
        // The cast cannot give null, since the family "page" comes from the same cast. When
        // ShownPage returns false the node has no "page" key.
        if (dynamic_cast<IShowsPage*>(c)->ShownPage(p)) {
            json items = json::array();
            static const char* const kinds[] = {"t", "l", "r"};
            for (const TShownItem& i : p.Items)
                items.push_back({kinds[i.Kind], i.Left, i.Top, i.Width, i.Height, i.Text, AlignmentName(i.Alignment), i.FontSize,
                                 i.Bold ? 1 : 0, Css(i.Color)});
            n["page"] = {{"w", p.Width}, {"h", p.Height}, {"items", std::move(items)}};
        }
    } else if (family == "image") {
        // Pictures are not shipped to the browser: the image's place is kept, marked where it
        // holds one (an image without a picture draws nothing).
        if (!static_cast<TImage*>(c)->Picture()->Empty()) n["pic"] = 1;
    } else {
        n["t"] = c->Caption();
        if (auto* l = dynamic_cast<TCustomLabel*>(c)) {
            n["al"] = AlignmentName(l->Alignment());
            // The control may not have been drawn yet, or may be hidden; Id gives it a number now,
            // which its own node will carry if it is drawn.
            if (l->FocusControl()) n["for"] = Id(l->FocusControl());
        }
    }
    if (TPopupMenu* pm = c->PopupMenu()) {
        std::vector<int> items;
        for (int i = 0; i < pm->Items()->Count(); ++i) Menu(pm->Items()->Items(i), id, items);
        n["popup"] = items;
    }
    std::vector<int> kids;
    if (auto* w = AsWinControl(c)) {
        for (TControl* child : Children(w)) {
            // The same test as at the top of Node, made here so that kids holds no 0 for a control
            // that got no node. A form placed inside a control is passed over.
            if (!child->Visible() || child->IsForm()) continue;
            Node(child, id);
            kids.push_back(IdOf(child));
        }
    }
    n["ch"] = kids;
    // Comes after the children, so in the list of changed nodes a child stands before its parent.
    Emit(id, std::move(n));
}

json TRenderer::Draw(bool full) {
    changed_.clear();
    now_.clear();
    live_.clear();
    // With nothing remembered as sent, each node counts as changed and none as gone.
    if (full) sent_.clear();
    json forms = json::array();
    for (TCustomForm* f : VisibleForms()) {
        Node(f, 0);
        forms.push_back(IdOf(f));
    }
    // Has to be worked out while sent_ still holds the previous drawing, before the swap below.
    json gone = json::array();
    for (const auto& [id, s] : sent_)
        if (!now_.count(id)) gone.push_back(id);
    // Ids of components no longer drawn are forgotten: another component may come to live at
    // the same address.
    for (auto it = ids_.begin(); it != ids_.end();)
        it = live_.count(it->second) ? std::next(it) : ids_.erase(it);
    // A grid's scroll place goes with its id, and a grid drawn again later starts with a fresh
    // window.
    for (auto it = windows_.begin(); it != windows_.end();)
        it = live_.count(it->first) ? std::next(it) : windows_.erase(it);
    for (auto it = kept_.begin(); it != kept_.end();)
        it = live_.count(it->first) ? std::next(it) : kept_.erase(it);
    sent_.swap(now_);
    // Copied only now that the drawing is complete, so Find keeps answering from the previous one
    // until here.
    drawnLive_ = live_;
    json out;
    out["forms"] = std::move(forms);
    out["nodes"] = std::move(changed_);
    changed_ = {};
    if (!gone.empty()) out["gone"] = std::move(gone);
    if (full) out["full"] = 1;
    // Uses IdOf, not Id: the ids have just been cleared out, and a new one would name a control
    // the browser has no node for. An active control that was not drawn gives 0.
    if (TWinControl* a = Screen->ActiveControl()) out["focus"] = IdOf(a);
    return out;
}

json TRenderer::Full() { return Draw(true); }
// On a first call this also returns the whole set, since sent_ is empty, but without the "full"
// mark.
json TRenderer::Update() { return Draw(false); }

}  // namespace vs::ui::web
