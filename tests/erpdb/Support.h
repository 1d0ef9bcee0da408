// Small helpers of the engine tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/data/Driver.h"

// The Oracle error number a piece of code raises; 0 when it raises nothing.
inline int OraCode(const std::function<void()>& f, std::string* message = nullptr) {
    try {
        f();
    } catch (const vs::data::EOraError& e) {
        if (message) *message = e.Message;
        return e.Code();
    }
    return 0;
}
