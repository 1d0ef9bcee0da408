/*
 * Gives panels and images their starting size, keeps a radio group's choice in step with its
 * items, and runs timers on the program clock. Each TTimer registers with the single TimerService,
 * which listens for clock changes. Time reaches the timers in two ways: Advance steps the clock
 * from one due moment to the next, while FireDue, used after a direct clock move or by
 * FireDueTimers, fires each due timer once. The stepping flag keeps the second way quiet while the
 * first is running.
 */
#include "platform/ui/ExtCtrls.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/rtl/Clock.h"
#include "platform/ui/Forms.h"

// ---------------------------------------------------------------- panels, images

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) { SetBounds(0, 0, 185, 41); }

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 105, 105); }

// ---------------------------------------------------------------- TCustomRadioGroup

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner)
    : TCustomGroupBox(AOwner), items_(std::make_unique<TStringList>()) {
    // Runs when the list reports a change: if the chosen position is gone, the choice falls back
    // to the last remaining item, or to -1 on an empty list, without a click. Disabled flags past
    // the end are dropped.
    items_->OnChange = [this](TStringList*) {
        if (itemIndex_ >= items_->Count()) itemIndex_ = items_->Count() - 1;
        if (static_cast<int>(disabled_.size()) > items_->Count()) disabled_.resize(static_cast<std::size_t>(items_->Count()));
    };
    SetTabStop(true);
    SetBounds(0, 0, 185, 105);
}

// The handler captures this, so it is taken off before the members are destroyed.
TCustomRadioGroup::~TCustomRadioGroup() { items_->OnChange = nullptr; }

void TCustomRadioGroup::SetItemIndex(int Value) {
    if (Value < -1) Value = -1;
    // Too large an index picks the last item: 7 with three items gives 2, and with no items -1.
    // Click fires below only on a real change, so setting the current index again is silent.
    if (Value >= items_->Count()) Value = items_->Count() - 1;
    if (Value == itemIndex_) return;
    itemIndex_ = Value;
    Click();
}

bool TCustomRadioGroup::WantsKey(Word Key, TShiftState) const {
    return Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN;
}

bool TCustomRadioGroup::ItemEnabled(int Index) const {
    if (Index < 0 || Index >= items_->Count()) return false;
    return Index >= static_cast<int>(disabled_.size()) || !disabled_[static_cast<std::size_t>(Index)];
}

void TCustomRadioGroup::SetItemEnabled(int Index, bool Value) {
    if (Index < 0 || Index >= items_->Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    if (Index >= static_cast<int>(disabled_.size())) {
        if (Value) return;
        disabled_.resize(static_cast<std::size_t>(Index) + 1);
    }
    disabled_[static_cast<std::size_t>(Index)] = !Value;
}

void TCustomRadioGroup::DefaultKeyDown(Word& Key, TShiftState) {
    if (!CanModify() || items_->Count() == 0) return;
    int i = ItemIndex();
    int step = 0;
    if (Key == VK_DOWN || Key == VK_RIGHT) step = 1;
    else if (Key == VK_UP || Key == VK_LEFT) step = -1;
    else return;
    // From no choice either arrow lands on the first enabled one.
    if (i < 0) step = 1;
    for (int j = i + step; j >= 0 && j < items_->Count(); j += step)
        if (ItemEnabled(j)) {
            SetItemIndex(j);
            return;
        }
}

bool TCustomRadioGroup::SetPropertyText(std::string_view Property, const std::string& Value) {
    if (SameText(Property, "Items")) {
        // The old index is kept aside because replacing the text can fire OnChange, which may
        // lower itemIndex_ while the list is short.
        int i = itemIndex_;
        items_->SetText(Value);
        itemIndex_ = i < items_->Count() ? i : -1;
        return true;
    }
    return TCustomGroupBox::SetPropertyText(Property, Value);
}

bool TCustomRadioGroup::GetPropertyText(std::string_view Property, std::string& Value) const {
    if (SameText(Property, "Items")) {
        Value = items_->Text();
        return true;
    }
    return TCustomGroupBox::GetPropertyText(Property, Value);
}

// ---------------------------------------------------------------- timers

struct TimerService {
    std::vector<TTimer*> timers;  // in creation order
    int listener = 0;
    bool stepping = false;
    bool wasFrozen = false;
    std::int64_t lastSeen = 0;

    static TimerService& Get() {
        static TimerService s;
        return s;
    }

    bool Has(const TTimer* t) const { return std::find(timers.begin(), timers.end(), t) != timers.end(); }

    void Listen() {
        if (listener) return;
        wasFrozen = vs::clock::IsFrozen();
        lastSeen = vs::ui::ClockMilliseconds();
        listener = vs::clock::AddListener([](TDateTime) { Get().ClockMoved(); });
    }

    void RescheduleAll(std::int64_t now) {
        for (TTimer* t : timers) t->dueAt_ = now + t->interval_;
    }

    void ClockMoved() {
        // Advance moves the clock itself and fires the timers in order; reacting here too would
        // fire them a second time.
        if (stepping) return;
        bool frozen = vs::clock::IsFrozen();
        std::int64_t now = vs::ui::ClockMilliseconds();
        // Going back to the system time, freezing it for the first time or moving it back is no
        // time passing: the timers count again from now.
        if (!frozen || !wasFrozen || now < lastSeen)
            RescheduleAll(now);
        else
            FireDue(now);
        wasFrozen = frozen;
        lastSeen = now;
    }

    void FireDue(std::int64_t now) {
        std::vector<TTimer*> due;
        for (TTimer* t : timers)
            if (t->Active() && t->dueAt_ <= now) due.push_back(t);
        std::stable_sort(due.begin(), due.end(), [](TTimer* a, TTimer* b) { return a->dueAt_ < b->dueAt_; });
        for (TTimer* t : due) {
            // An earlier handler may have destroyed, stopped or restarted a timer still in this
            // copied list. Has compares only the pointer, so it must come before anything that
            // reads t.
            if (!Has(t) || !t->Active() || t->dueAt_ > now) continue;
            // Counted from now, not from the missed moment: with an interval of 1000, due at 5000
            // and the clock at 8500, it fires once and is next due at 9500. Set before the handler
            // so that a restart made there stands.
            t->dueAt_ = now + t->interval_;
            t->Timer();
        }
    }

    void Advance(std::int64_t milliseconds) {
        std::int64_t now = vs::ui::ClockMilliseconds();
        std::int64_t target = now + std::max<std::int64_t>(0, milliseconds);
        {
            bool outer = stepping;
            stepping = true;
            struct Restore {
                TimerService& s;
                bool outer;
                // Runs on a thrown ETestFailure as well, and puts back the outer value so that a
                // nested Advance leaves the flag set.
                ~Restore() { s.stepping = outer; }
            } restore{*this, outer};
            if (!vs::clock::IsFrozen()) vs::clock::Set(TDateTime(static_cast<double>(now) / MSecsPerDay));
            for (;;) {
                // For a 400 ms timer started at 0 and an advance of 1000, the handler runs at 400
                // and 800, the clock ends at 1000 and the next due time is 1200.
                std::int64_t next = target + 1;
                for (TTimer* t : timers)
                    if (t->Active() && t->dueAt_ < next) next = t->dueAt_;
                if (next > target) break;
                if (next > vs::ui::ClockMilliseconds()) vs::clock::Set(TDateTime(static_cast<double>(next) / MSecsPerDay));
                std::vector<TTimer*> due;
                for (TTimer* t : timers)
                    if (t->Active() && t->dueAt_ <= next) due.push_back(t);
                for (TTimer* t : due) {
                    if (!Has(t) || !t->Active() || t->dueAt_ > next) continue;
                    t->dueAt_ = next + t->interval_;
                    t->Timer();
                }
            }
            vs::clock::Set(TDateTime(static_cast<double>(target) / MSecsPerDay));
        }
        // The listener ignored these moves, so the clock's present state is recorded here; the
        // next direct move forward then counts as time passing.
        wasFrozen = true;
        lastSeen = vs::ui::ClockMilliseconds();
    }
};

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
    auto& s = TimerService::Get();
    s.Listen();
    s.timers.push_back(this);
    Restart();
}

TTimer::~TTimer() {
    auto& v = TimerService::Get().timers;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void TTimer::Restart() { dueAt_ = vs::ui::ClockMilliseconds() + interval_; }

void TTimer::SetEnabled(bool Value) {
    if (enabled_ == Value) return;
    enabled_ = Value;
    Restart();
}

void TTimer::SetInterval(unsigned Value) {
    if (interval_ == Value) return;
    interval_ = Value;
    Restart();
}

void TTimer::Timer() {
    if (!OnTimer) return;
    try {
        OnTimer(this);
    } catch (...) {
        Application->HandleException(this);
    }
}

namespace vs::ui {

std::int64_t ClockMilliseconds() {
    return static_cast<std::int64_t>(std::llround(static_cast<double>(vs::clock::Current()) * MSecsPerDay));
}

void AdvanceTime(std::int64_t milliseconds) {
    TimerService::Get().Advance(milliseconds);
    ProcessReleases();
}

void FireDueTimers() {
    auto& s = TimerService::Get();
    // A handler that calls ProcessMessages during an advance fires no timers through it; the
    // advance reaches them in their turn.
    if (s.stepping) return;
    s.FireDue(ClockMilliseconds());
}

void ResetTimers() {
    auto& s = TimerService::Get();
    s.RescheduleAll(ClockMilliseconds());
    s.wasFrozen = vs::clock::IsFrozen();
    s.lastSeen = ClockMilliseconds();
}

}  // namespace vs::ui
