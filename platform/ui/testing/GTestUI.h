#pragma once
// GoogleTest glue for the UI: a scripted driver whose failures are test failures, and a fixture
// that starts and ends every test with a clean application (no forms, no pending releases, the
// default cursor) and a frozen clock.

#include <gtest/gtest.h>

#include "platform/rtl/Clock.h"
#include "platform/ui/ScriptedDriver.h"
#include "platform/ui/User.h"

namespace vs::ui {

class TGTestDriver : public TScriptedDriver {
public:
    TGTestDriver() : TScriptedDriver([](const std::string& m) { ADD_FAILURE() << m; }) {}
};

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetState();
        vs::clock::Set(EncodeDateTime(2024, 3, 15, 10, 0, 0, 0));
    }
    void TearDown() override {
        ui.Verify();
        ResetState();
        vs::clock::Reset();
    }
    TGTestDriver ui;
};

}  // namespace vs::ui
