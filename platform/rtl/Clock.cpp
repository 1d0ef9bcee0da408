/*
 * Serves the current time from one mutex-guarded state: the frozen moment if there is one,
 * otherwise the local system time. Set, Advance and Reset change that state under the lock,
 * release it, then call Notify, which passes listeners the resulting time. The mutex is not
 * recursive, so Notify must run after the release.
 */
#include "platform/rtl/Clock.h"

#include <chrono>
#include <ctime>
#include <map>
#include <mutex>

namespace vs::clock {
namespace {

struct State {
    std::mutex mutex;
    bool frozen = false;
    TDateTime moment;
    int nextId = 1;
    std::map<int, std::function<void(TDateTime)>> listeners;
};

State& S() {
    static State s;
    return s;
}

void Notify() {
    std::map<int, std::function<void(TDateTime)>> copy;
    {
        std::lock_guard<std::mutex> lock(S().mutex);
        // Calling from a copy, unlocked, lets a listener read the clock or add and remove
        // listeners without deadlock; one removed meanwhile may still get this call.
        copy = S().listeners;
    }
    TDateTime now = Current();
    for (auto& [id, fn] : copy)
        if (fn) fn(now);
}

}  // namespace

TDateTime SystemNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0; a leap second (60) is held at 59.
    return EncodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                          tm.tm_sec > 59 ? 59 : tm.tm_sec, static_cast<int>(ms));
}

TDateTime Current() {
    {
        std::lock_guard<std::mutex> lock(S().mutex);
        if (S().frozen) return S().moment;
    }
    return SystemNow();
}

void Set(TDateTime moment) {
    {
        std::lock_guard<std::mutex> lock(S().mutex);
        S().frozen = true;
        S().moment = moment;
    }
    Notify();
}

void Advance(double days) {
    TDateTime base = Current();
    {
        std::lock_guard<std::mutex> lock(S().mutex);
        S().frozen = true;
        // If the clock was running, base is the system time, so Advance(1) freezes it one day
        // ahead.
        S().moment = IncDay(base, days);
    }
    Notify();
}

void Reset() {
    {
        std::lock_guard<std::mutex> lock(S().mutex);
        S().frozen = false;
    }
    Notify();
}

bool IsFrozen() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().frozen;
}

int AddListener(std::function<void(TDateTime)> listener) {
    std::lock_guard<std::mutex> lock(S().mutex);
    int id = S().nextId++;
    S().listeners[id] = std::move(listener);
    return id;
}

void RemoveListener(int id) {
    std::lock_guard<std::mutex> lock(S().mutex);
    // An unknown or already removed id is ignored.
    S().listeners.erase(id);
}

}  // namespace vs::clock
