// Inside the server module: values between the server's own (a Datum of a pg_type) and the
// Variants the built-ins and the packages take. A number or a date crosses as itself; anything
// else as the text the client session reads and writes (Wire.h), so that a value reads alike
// whichever side of the connection it is met on.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/rtl/Variant.h"

struct sqlite3_stmt;

namespace vs::erpdb {
struct SessionState;
}

namespace vs::erpdb::pg {

// The value of a Datum of `type` (an empty text is Oracle's NULL).
Variant FromDatum(unsigned type, std::uintptr_t datum);
// The Datum of `type` for a value that is not null: a date is kept to the millisecond, as the
// day numbers the built-ins compute are read back.
std::uintptr_t ToDatum(const Variant& value, unsigned type);

// The same for a built-in's call, without a Variant between (it runs for every row a query reads):
// a Datum bound to parameter `index`, and the statement's value as a Datum of `type` (not null).
void BindDatum(sqlite3_stmt* st, int index, unsigned type, std::uintptr_t datum);
std::uintptr_t ResultDatum(sqlite3_stmt* st, unsigned type);

// A day number (a TDateTime) as the server's timestamp, to the millisecond, and back.
std::uintptr_t TimestampOfDay(double day);
double DayOfTimestamp(std::uintptr_t timestamp);

// `from` into `to` of `size` bytes, cut to fit and ended. The module's error buffers are
// plain arrays on frames a server error may leave by longjmp; a call that does not fail sets
// only their first byte (zeroing them whole cost more than some built-ins' own work).
inline void CopyText(char* to, std::size_t size, const char* from) {
    std::size_t n = std::strlen(from);
    if (n >= size) n = size - 1;
    std::memcpy(to, from, n);
    to[n] = 0;
}

// The packages' session of this backend (ModulePackages.cpp), whose state the built-ins read too:
// the NLS settings, the user.
vs::erpdb::SessionState& BackendState();

}  // namespace vs::erpdb::pg
