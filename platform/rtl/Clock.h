#pragma once
// The clock behind Now()/Date()/Time(). Normally the local system time; a test can
// freeze it at a moment and move it forward. Listeners (timers) hear every change.

#include <functional>

#include "platform/rtl/DateTime.h"

namespace vs::clock {

TDateTime Current();            // what Now() returns
void Set(TDateTime moment);     // freeze at this moment
void Advance(double days);      // move the frozen clock (freezes at system time first if needed)
void Reset();                   // back to the system time
bool IsFrozen();
TDateTime SystemNow();          // local system time, ignoring any frozen value

// Called after every Set/Advance/Reset with the new current time.
int AddListener(std::function<void(TDateTime)> listener);
void RemoveListener(int id);

}  // namespace vs::clock
