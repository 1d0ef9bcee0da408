/*
 * Implements page controls, tool bars, the rich edit, the date-time picker and the progress bar. A
 * page control and its sheets point at each other, and InsertPage and RemovePage change both ends
 * together; a user's tab change goes through ClickTab, which puts the change events around
 * SetActivePage. The rich edit holds one attribute entry per line, realigned with the text by
 * SyncAttributes, and its two TTextAttributes objects are views on that state. The picker and the
 * progress bar clamp a value as it is set.
 */
#include "platform/ui/ComCtrls.h"

#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

// ---------------------------------------------------------------- TTabSheet

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) { TControl::SetVisible(false); }

TTabSheet::~TTabSheet() {
    // A dismantled sheet has already left its page control in Dismantle.
    if (!Dismantled() && pageControl_) pageControl_->RemovePage(this);
}

void TTabSheet::Dismantle() {
    // The sheet leaves while it is still whole, since RemovePage can switch pages and fire this
    // sheet's OnHide.
    if (pageControl_) pageControl_->RemovePage(this);
    TWinControl::Dismantle();
}

void TTabSheet::SetPageControl(TPageControl* Value) {
    if (pageControl_ == Value) return;
    // Leaving the old control first keeps a sheet in one page list at a time, as InsertPage only
    // appends.
    if (pageControl_) pageControl_->RemovePage(this);
    if (Value) Value->InsertPage(this);
}

int TTabSheet::PageIndex() const {
    if (!pageControl_) return -1;
    auto& v = pageControl_->pages_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

void TTabSheet::SetPageIndex(int Value) {
    if (!pageControl_) return;
    auto& v = pageControl_->pages_;
    v.erase(std::find(v.begin(), v.end(), this));
    // Clamped after the erase, so the range counts the other pages. With A, B, C, moving A to 5
    // leaves two pages, clamps to 2 and gives B, C, A. The active page is held by pointer, so it
    // does not change.
    Value = std::clamp(Value, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + Value, this);
}

// ---------------------------------------------------------------- TPageControl

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    SetBounds(0, 0, 289, 193);
}

TPageControl::~TPageControl() = default;

void TPageControl::Dismantle() {
    // With no active page, sheets that leave during the teardown cause no page switch and no
    // OnHide.
    activePage_ = nullptr;
    TWinControl::Dismantle();
}

void TPageControl::InsertPage(TTabSheet* Page) {
    pages_.push_back(Page);
    // The back pointer must be set before SetActivePage, which ignores a page that does not belong
    // to this control.
    Page->pageControl_ = this;
    Page->SetParent(this);
    if (!activePage_) SetActivePage(Page);
}

void TPageControl::RemovePage(TTabSheet* Page) {
    if (Page == activePage_) {
        // The neighbour is looked up while the page is still in the list, and pages with hidden
        // tabs qualify too. For a lone page the search wraps to the page itself, which the next
        // line turns into no active page.
        TTabSheet* next = IsDestroying() ? nullptr : FindNextPage(Page, true, false);
        SetActivePage(next == Page ? nullptr : next);
        // SetActivePage gives up when an exit handler holds the focus, so the pointer is cleared
        // here rather than left on a page that is going away.
        if (activePage_ == Page) activePage_ = nullptr;
    }
    pages_.erase(std::remove(pages_.begin(), pages_.end(), Page), pages_.end());
    Page->pageControl_ = nullptr;
    if (!Page->IsDestroying()) Page->SetParent(nullptr);
}

TTabSheet* TPageControl::Pages(int Index) const {
    if (Index < 0 || Index >= PageCount()) throw EListError("List index out of bounds");
    return pages_[static_cast<std::size_t>(Index)];
}

int TPageControl::ActivePageIndex() const { return activePage_ ? activePage_->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int Value) {
    // An index out of range, such as -1, leaves no page active; Pages throws for the same index.
    SetActivePage(Value >= 0 && Value < PageCount() ? pages_[static_cast<std::size_t>(Value)] : nullptr);
}

void TPageControl::SetActivePage(TTabSheet* Page) {
    // A page of another control is ignored without an error.
    if (Page && Page->pageControl_ != this) return;
    if (Page == activePage_) return;
    TCustomForm* form = GetParentForm(this);
    if (form && activePage_ && form->ActiveControl() && activePage_->ContainsControl(form->ActiveControl())) {
        // The focus leaves the page first; an exit handler may keep it there.
        if (form->Visible() && CanFocus()) {
            form->SetActiveControl(this);
            // Nothing has changed yet at this point, so a refused focus move leaves the old page
            // active and fires no page event. Callers learn of it by looking at the active page.
            if (form->ActiveControl() != this) return;
        } else {
            form->DefocusControl(activePage_, false);
        }
    }
    // The pointer moves before any event, so handlers already read the new page. The new page is
    // shown, with OnShow, before the old one is hidden, with OnHide.
    TTabSheet* old = activePage_;
    activePage_ = Page;
    if (Page) {
        Page->SetVisible(true);
        if (Page->OnShow) Page->OnShow(Page);
    }
    if (old) {
        old->SetVisible(false);
        if (old->OnHide) old->OnHide(old);
    }
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const {
    int n = PageCount();
    if (n == 0) return nullptr;
    auto it = std::find(pages_.begin(), pages_.end(), CurPage);
    // An unknown or null current page starts where the first step lands on an end: with 3 pages,
    // forward goes from 2 to 0 and backward from 0 to 2.
    int start = it == pages_.end() ? (GoForward ? n - 1 : 0) : static_cast<int>(it - pages_.begin());
    int i = start;
    // Taking n steps brings the search back to the starting page last, so that page is returned
    // when no other qualifies.
    for (int k = 0; k < n; ++k) {
        i = GoForward ? (i + 1) % n : (i - 1 + n) % n;
        TTabSheet* p = pages_[static_cast<std::size_t>(i)];
        if (!CheckTabVisible || p->TabVisible()) return p;
    }
    return nullptr;
}

bool TPageControl::CanChange() {
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    return allow;
}

void TPageControl::Change() {
    if (OnChange) OnChange(this);
}

bool TPageControl::ClickTab(TTabSheet* Page) {
    if (!Page || Page->pageControl_ != this) return false;
    // Clicking the tab already in front succeeds without firing OnChanging or OnChange.
    if (Page == activePage_) return true;
    if (!CanChange()) return false;
    SetActivePage(Page);
    // The switch can still fail after OnChanging agreed, when the focus would not leave the old
    // page; OnChange must not fire then.
    if (activePage_ != Page) return false;
    Change();
    return true;
}

void TPageControl::SelectNextPage(bool GoForward, bool CheckTabVisible) {
    TTabSheet* next = FindNextPage(activePage_, GoForward, CheckTabVisible);
    // The search can come back to the current page or find none, and neither counts as a change.
    if (next && next != activePage_) ClickTab(next);
}

bool TPageControl::WantsKey(Word Key, TShiftState) const { return Key == VK_LEFT || Key == VK_RIGHT; }

void TPageControl::DefaultKeyDown(Word& Key, TShiftState) {
    if (Key == VK_LEFT || Key == VK_RIGHT) SelectNextPage(Key == VK_RIGHT);
}

bool TPageControl::DialogKey(Word Key, TShiftState Shift) {
    if (Key == VK_TAB && Shift.Contains(ssCtrl)) {
        TCustomForm* form = GetParentForm(this);
        TWinControl* focused = form ? form->ActiveControl() : nullptr;
        // Ctrl+Tab is taken only while the focus is on this control or inside it; otherwise the
        // inherited handling decides.
        if (focused && ContainsControl(focused)) {
            SelectNextPage(!Shift.Contains(ssShift));
            return true;
        }
    }
    return TWinControl::DialogKey(Key, Shift);
}

// ---------------------------------------------------------------- tool bars

TToolBar::TToolBar(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 150, 29); }

int TToolBar::ButtonCount() const {
    int n = 0;
    for (int i = 0; i < ControlCount(); ++i)
        if (dynamic_cast<TToolButton*>(Controls(i))) ++n;
    return n;
}

// Index counts tool buttons alone: with a button, an edit and a button on the bar, Buttons(1) is
// the third control. A negative index matches nothing and ends in the throw.
TToolButton* TToolBar::Buttons(int Index) const {
    int n = 0;
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* b = dynamic_cast<TToolButton*>(Controls(i)))
            if (n++ == Index) return b;
    throw EListError("List index out of bounds");
}

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 23, 22); }

TToolButton::~TToolButton() = default;

void TToolButton::SetMenuItem(TMenuItem* Value) {
    if (menuItem_ == Value) return;
    // The free notification moves along with the link, so that Notification can clear menuItem_
    // when the item is destroyed before the button.
    if (menuItem_) menuItem_->RemoveFreeNotification(this);
    menuItem_ = Value;
    if (menuItem_) {
        menuItem_->FreeNotification(this);
        SetCaption(menuItem_->Caption());
    }
}

void TToolButton::Click() {
    // The state flips before any handler runs, so OnClick or the menu item sees the new value.
    if (style_ == tbsCheck) down_ = !down_;
    if (!OnClick && !Action() && menuItem_) {
        menuItem_->Click();
        return;
    }
    TGraphicControl::Click();
}

void TToolButton::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == menuItem_) menuItem_ = nullptr;
}

// ---------------------------------------------------------------- rich edit

TColor TTextAttributes::Color() const {
    if (!selection_) return owner_->default_.Color;
    // A selection across several lines reports the colour of its first line.
    auto [first, last] = owner_->SelectedLines();
    if (first <= last) return owner_->LineAttributes(first).Color;
    return owner_->insert_.Color;
}

void TTextAttributes::SetColor(TColor Value) {
    if (!selection_) {
        owner_->default_.Color = Value;
        // A new default also becomes the colour of text added next; lines already present keep
        // theirs.
        owner_->insert_.Color = Value;
        return;
    }
    // Without a selection the range is 1 to 0, so the loop touches no line and only the insertion
    // colour changes.
    auto [first, last] = owner_->SelectedLines();
    for (int i = first; i <= last; ++i) owner_->attrs_[static_cast<std::size_t>(i)].Color = Value;
    owner_->insert_.Color = Value;
}

TFontStyles TTextAttributes::Style() const {
    if (!selection_) return owner_->default_.Style;
    auto [first, last] = owner_->SelectedLines();
    if (first <= last) return owner_->LineAttributes(first).Style;
    return owner_->insert_.Style;
}

void TTextAttributes::SetStyle(TFontStyles Value) {
    if (!selection_) {
        owner_->default_.Style = Value;
        owner_->insert_.Style = Value;
        return;
    }
    // Styles follow the same path as colours: each touched line has its whole style set replaced
    // and keeps its colour.
    auto [first, last] = owner_->SelectedLines();
    for (int i = first; i <= last; ++i) owner_->attrs_[static_cast<std::size_t>(i)].Style = Value;
    owner_->insert_.Style = Value;
}

TCustomRichEdit::TCustomRichEdit(TComponent* AOwner)
    : TCustomMemo(AOwner), selAttributes_(this, true), defAttributes_(this, false) {}

TCustomRichEdit::~TCustomRichEdit() = default;

void TCustomRichEdit::LinesChanged() {
    // Runs before the inherited handling, so whatever that triggers finds one attribute entry per
    // line.
    SyncAttributes();
    TCustomMemo::LinesChanged();
}

// Compares the text with the copy from the last call and keeps the attributes of the lines
// unchanged at the top and bottom. From A, B, C to A, X, B, C the prefix is 1 and the suffix 2, so
// the one line between, X, takes insert_. A line edited in place counts as new as well.
void TCustomRichEdit::SyncAttributes() {
    std::vector<std::string> now = Lines()->ToVector();
    std::size_t oldN = shadow_.size(), newN = now.size();
    std::size_t prefix = 0;
    while (prefix < oldN && prefix < newN && shadow_[prefix] == now[prefix]) ++prefix;
    std::size_t suffix = 0;
    // The suffix may use only lines the prefix left over, or repeated lines would be counted
    // twice: from A, A to A the prefix takes the one line and the suffix stays 0.
    while (suffix < oldN - prefix && suffix < newN - prefix &&
           shadow_[oldN - 1 - suffix] == now[newN - 1 - suffix])
        ++suffix;
    std::vector<TRichLineAttributes> attrs(attrs_.begin(), attrs_.begin() + static_cast<std::ptrdiff_t>(prefix));
    attrs.insert(attrs.end(), newN - prefix - suffix, insert_);
    attrs.insert(attrs.end(), attrs_.end() - static_cast<std::ptrdiff_t>(suffix), attrs_.end());
    attrs_.swap(attrs);
    shadow_.swap(now);
    // Emptying the text drops the insertion attributes back to the defaults.
    if (shadow_.empty()) insert_ = default_;
}

TRichLineAttributes TCustomRichEdit::LineAttributes(int Index) const {
    if (Index < 0 || Index >= static_cast<int>(attrs_.size())) throw EListError("List index out of bounds");
    return attrs_[static_cast<std::size_t>(Index)];
}

std::pair<int, int> TCustomRichEdit::SelectedLines() const {
    int start = SelStart(), len = SelLength();
    if (len <= 0) return {1, 0};
    int end = start + len;  // exclusive, in characters of the text (line breaks count 2)
    int pos = 0, first = -1, last = -1;
    for (int i = 0; i < Lines()->Count(); ++i) {
        int lineEnd = pos + Length(Lines()->Strings(i));
        if (first < 0 && start <= lineEnd) first = i;
        if (first >= 0 && pos < end) last = i;
        pos = lineEnd + 2;
    }
    // A selection inside a line break can touch no line: start 3, length 1 in that text passes the
    // first line and ends where the second begins.
    if (first < 0 || last < first) return {1, 0};
    return {first, last};
}

// ---------------------------------------------------------------- date-time picker

TDateTimePicker::TDateTimePicker(TComponent* AOwner) : TWinControl(AOwner), dateTime_(Now()) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 186, 21);
}

TDateTime TDateTimePicker::Clamp(TDateTime v) const {
    // A limit of 0 means there is none on that side.
    if (minDate_ != 0 && v < minDate_) v = minDate_;
    if (maxDate_ != 0 && v > maxDate_) v = maxDate_;
    return v;
}

void TDateTimePicker::SetDateTime(TDateTime Value) { dateTime_ = Clamp(Value); }

TDateTime TDateTimePicker::Date() const { return DateOf(dateTime_); }

void TDateTimePicker::SetDate(TDateTime Value) {
    // The whole part of the value is the day and the fraction the time, so 45000.25 moved to day
    // 45010 becomes 45010.25. The sum is clamped as a whole: a MaxDate of 45010 would cut it to
    // 45010, losing the time.
    dateTime_ = Clamp(TDateTime(DateOf(Value).Value + TimeOf(dateTime_).Value));
}

TDateTime TDateTimePicker::Time() const { return TimeOf(dateTime_); }

void TDateTimePicker::SetTime(TDateTime Value) {
    dateTime_ = Clamp(TDateTime(DateOf(dateTime_).Value + TimeOf(Value).Value));
}

void TDateTimePicker::ChangeByUser(TDateTime Value) {
    dateTime_ = Clamp(Value);
    // Fires even when the value ends up the same; the setters used from code do not fire it.
    if (OnChange) OnChange(this);
}

bool TDateTimePicker::WantsKey(Word Key, TShiftState) const {
    return Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN;
}

std::string TDateTimePicker::GetTextValue() const {
    std::string fmt = format_;
    // The regional formats are read on each call, so a change to FormatSettings shows the next
    // time the text is read.
    if (fmt.empty())
        fmt = kind_ == dtkTime ? FormatSettings.LongTimeFormat
                               : (dateFormat_ == dfLong ? FormatSettings.LongDateFormat : FormatSettings.ShortDateFormat);
    return FormatDateTime(fmt, dateTime_);
}

// ---------------------------------------------------------------- progress bar

void TProgressBar::SetMin(int v) {
    min_ = v;
    // Max is pulled up so the bounds stay ordered, as std::clamp requires; a Min of 150 over a Max
    // of 100 makes both 150, and the position follows.
    if (max_ < min_) max_ = min_;
    SetPosition(position_);
}

void TProgressBar::SetMax(int v) {
    max_ = v;
    // The mirror case: a Max below Min pulls Min down.
    if (min_ > max_) min_ = max_;
    SetPosition(position_);
}

void TProgressBar::SetPosition(int v) { position_ = std::clamp(v, min_, max_); }

int TProgressBar::Percent() const {
    // An empty range reads as 0 and avoids a division by zero.
    if (max_ == min_) return 0;
    // The product is widened first so that a large range cannot overflow int. The division
    // truncates: position 1 in 0 to 3 gives 33.
    return static_cast<int>((static_cast<long long>(position_ - min_) * 100) / (max_ - min_));
}
