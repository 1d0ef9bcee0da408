#include <gtest/gtest.h>

#include "platform/rtl/Clock.h"
#include "platform/ui/testing/GTestUI.h"
#include "tests/platform/ui/TestForms.h"

using namespace vs::ui;

namespace {

class UiTimer : public UiTest {
protected:
    std::int64_t Ms() { return ClockMilliseconds() - start_; }
    void SetUp() override {
        UiTest::SetUp();
        start_ = ClockMilliseconds();
    }
    std::int64_t start_ = 0;
};

}  // namespace

TEST_F(UiTimer, TimersFireAtTheirMomentsWhenTheTestClockAdvances) {
    auto* f = Create<TF_Janela>(Application);
    auto* status = Make<TLabel>(f, f, "lblStatus");
    status->SetCaption("Autorizada");
    // One-shot: the label is cleared 6000 ms after it was shown.
    auto* limpa = Make<TTimer>(f, nullptr, "TimerLimpa");
    limpa->SetInterval(6000);
    std::vector<std::int64_t> limpaAt;
    limpa->OnTimer = [&](TObject*) {
        limpaAt.push_back(Ms());
        status->SetCaption("");
        limpa->SetEnabled(false);
    };
    // Repeating, and one that stays disabled.
    auto* refresh = Make<TTimer>(f, nullptr, "TimerRefresh");
    refresh->SetInterval(60000);
    std::vector<std::int64_t> refreshAt;
    refresh->OnTimer = [&](TObject*) { refreshAt.push_back(Ms()); };
    auto* parado = Make<TTimer>(f, nullptr, "TimerParado");
    parado->SetEnabled(false);
    int paradoFired = 0;
    parado->OnTimer = [&](TObject*) { ++paradoFired; };

    AdvanceTime(5999);
    EXPECT_EQ(status->Caption(), "Autorizada");
    AdvanceTime(1);
    EXPECT_EQ(status->Caption(), "");
    AdvanceTime(180000 - 6000);
    EXPECT_EQ(limpaAt, (std::vector<std::int64_t>{6000}));
    EXPECT_EQ(refreshAt, (std::vector<std::int64_t>{60000, 120000, 180000}));
    EXPECT_EQ(paradoFired, 0);

    // Re-enabling counts from now; moving the clock straight on fires a due timer once.
    limpa->SetEnabled(true);
    vs::clock::Advance(1.0);  // a whole day at once
    EXPECT_EQ(limpaAt.size(), 2u);
    EXPECT_EQ(refreshAt.size(), 4u);

    // A timer that goes with its form fires no more.
    f->Free();
    AdvanceTime(600000);
    EXPECT_EQ(refreshAt.size(), 4u);
}

TEST_F(UiTimer, AnExceptionInATimerGoesToTheErrorHandler) {
    auto* t = Create<TTimer>(Application);
    t->SetInterval(100);
    t->OnTimer = [&](TObject*) {
        t->SetEnabled(false);
        throw Exception("Falha ao consultar contingência");
    };
    ui.ExpectMessage("Falha ao consultar contingência.").Type(mtError);
    AdvanceTime(250);
}
