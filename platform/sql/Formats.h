#pragma once
// Number rounding and date rounding for the built-ins (internal to platform/sql).

#include <string_view>

#include "platform/sql/Builtins.h"

namespace vs::sql {

// Rounds (half away from zero) or truncates x to `places` decimals, on its decimal digits
// (2.675 rounds to 2.68 as Oracle's NUMBER does).
double RoundDecimal(double x, int places, bool truncate);
// The same on the written digits always, without the shortcut for values far from a boundary.
double RoundDecimalByDigits(double x, int places, bool truncate);
// ROUND/TRUNC of a date with a format ("MM", "YYYY", "DD", "HH24" ...).
double RoundDate(double d, std::string_view format, bool truncate);
// Text to number for implicit conversions: the NLS decimal character or '.', spaces around.
bool LenientNumber(std::string_view text, const Nls& nls, double& out);
// A number format model (has 9 or 0, or is TM/X/EEEE)?
bool IsNumberFormat(std::string_view format);

}  // namespace vs::sql
