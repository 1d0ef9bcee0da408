#pragma once
// Delphi's rounding and a few Math routines.
//
// Round is banker's rounding of the binary value (Round(2.5) = 2, Round(3.5) = 4), as Delphi's
// FPU rounding. RoundTo and SimpleRoundTo round halves away from zero and work on the value
// as it reads in 15 significant digits (what FloatToStr shows), so amounts typed as decimals
// round as a person expects: SimpleRoundTo(1.005, -2) = 1.01, SimpleRoundTo(-2.675, -2) = -2.68.
// A negative digit means decimals: RoundTo(x, -2) is to the cent, RoundTo(x, 2) to hundreds.

#include <cstdint>

std::int64_t Round(double value);   // halves to even; EInvalidOp outside the 64-bit range
std::int64_t Trunc(double value);   // toward zero
double Int(double value);           // whole part, as double
double Frac(double value);          // value - Int(value)
std::int64_t Ceil(double value);
std::int64_t Floor(double value);

double RoundTo(double value, int digit);
double SimpleRoundTo(double value, int digit = -2);

double Power(double base, double exponent);
double IntPower(double base, int exponent);
bool IsZero(double value, double epsilon = 0);          // epsilon 0: 1E-12 scaled, as Delphi
bool SameValue(double a, double b, double epsilon = 0);
int CompareValue(double a, double b, double epsilon = 0);  // -1, 0, 1
int Sign(double value);
double Max(double a, double b);
double Min(double a, double b);
std::int64_t Max(std::int64_t a, std::int64_t b);
std::int64_t Min(std::int64_t a, std::int64_t b);
inline int Max(int a, int b) { return a > b ? a : b; }
inline int Min(int a, int b) { return a < b ? a : b; }
