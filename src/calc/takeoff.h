#pragma once
// The quantity take-off sheet's rules without its window: measuring lines that an outside
// measuring tool puts on the clipboard, the numbers of the sheet's cells, its totals and
// its formula, the total a new sheet chooses by the line's unit and the caption. The sheet
// itself is stored by `calc::bewaarmeetstaat`.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tarnok::takeoff {

// The total that becomes the quantity (`meetkolom`); 0 is "never stored".
enum column : int { count = 1, length = 2, area = 3, volume = 4, formula = 5 };

// A formula result above this counts as 0.
inline constexpr double largest = 9999999999999.0;

struct measuring_line
{
    std::string label; // empty: no label
    double count = 0, length = 0, area = 0, volume = 0;
};

// The measuring line a clipboard text holds; nothing when it does not begin with
// "TARNOK". A value behind the last letter is taken as well.
std::optional<measuring_line> read_measuring_line(std::string_view text);

// The number at the start of a cell's or value's text, "," read as "."; 0 when none.
double number_of(std::string_view text);

// The unrounded sums of the count, length, area and volume cells.
using sums = std::array<double, 4>;

// The sheet's formula over the sums ("<a>", "<l>", "<o>", "<i>" in either case); 0 when
// invalid or above `largest`.
double formula_total(std::string_view formula, const sums& s);

// The total of a choice as the sheet shows it (count whole, the others two decimals),
// and as text with a decimal comma and no thousands separator.
double shown_total(int choice, const sums& s, std::string_view formula);
std::string shown_text(int choice, double value);

// The choice of a sheet never stored, by the line's unit.
int choice_by_unit(std::string_view unit);

// "Meetstaat " with the item number and the first 50 characters of the line's text.
std::string caption(std::string_view indicatief, std::string_view tekst);

} // namespace tarnok::takeoff
