#pragma once
// Numbers as xBase handles them: rounding, STR() and VAL().

#include <string>
#include <string_view>

namespace text {

// Half away from zero, guarded against binary representation:
// round(2.675, 2) == 2.68, round(-0.005, 2) == -0.01.
double round(double x, int decimals);

// Right-aligned in `width` characters with `decimals` decimals and a decimal point;
// a value that does not fit gives `width` asterisks (xBase STR()). As in FoxPro,
// decimals that do not fit are dropped (rounded) before giving up:
// str(123.456, 5, 2) == "123.5". A value that rounds to zero has no sign.
std::string str(double n, int width = 10, int decimals = 0);

// Leading number of a text (leading blanks skipped, sign, digits, one decimal point);
// 0 when there is none (xBase VAL()).
double val(std::string_view s);

} // namespace text
