#pragma once
// Numbers as xBase handles them: rounding, STR() and VAL(); and as Dutch users read them.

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

// A number as a user types it in a cell or box: a comma is the decimal point, as the
// screens show it ("12,50" is 12.5; "12.50" still reads).
double typed_number(std::string_view s);

// A number as the screens show it where a user reads and types figures: rounded half away
// from zero to `decimals`, a decimal comma, no thousands separator (1234,50; -12,00; 0,125).
// `typed_number` reads it back.
std::string shown_number(double value, int decimals);

// "1.234.567,89": rounded half away from zero to `decimals` (1 to 6; 0 gives
// grouped whole numbers), a leading "-" when negative. A number that rounds to zero
// gives an empty text unless print_zero; one past ten integer digits a row of asterisks.
std::string maakgetal(double number, bool print_zero = false, int decimals = 2);
// A text passed as the number is returned unchanged.
std::string maakgetal(std::string_view text, bool print_zero = false, int decimals = 2);

} // namespace text
