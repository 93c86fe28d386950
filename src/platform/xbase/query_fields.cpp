/*
 * Compares values and rows for sorting and grouping, and works out the field that can hold a
 * column's values. A field_probe is fed the values one by one through add(), which keeps the
 * widest measures seen, and result() then turns these into a definition. variant_for picks the
 * table format from the finished fields, and write_rows fills the new table.
 */
#include "platform/xbase/query_fields.h"

#include "platform/xbase/error.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/table.h"

#include "platform/text/strings.h"

#include <algorithm>
#include <cmath>

namespace xbase::detail {

namespace {

constexpr int max_numeric_width = 20;
constexpr int max_decimals = 8;
constexpr int min_numeric_width = 10;
constexpr std::size_t max_character_width = 254;

template <class T> int three_way(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The fewest decimals that show `x` exactly, within what binary arithmetic leaves over.
int decimals_of(double x)
{
    double scaled = x;
    for (int d = 0; d < max_decimals; ++d, scaled *= 10) {
        // The tolerance grows with the scaled number, as its rounding error does. 2.5 fails at d =
        // 0 and passes as 25 at d = 1; a third never passes and gets max_decimals.
        double tolerance = std::max(1e-8, std::fabs(scaled) * 1e-12);
        if (std::fabs(scaled - std::round(scaled)) <= tolerance) return d;
    }
    return max_decimals;
}

int integer_digits(double x, int decimals)
{
    // Half a unit of the last decimal is added because rounding can bring a digit more:
    // 9.999999999 counts as having no decimals, is shown as 10 and needs two digits.
    double whole = std::floor(std::fabs(x) + 0.5 * std::pow(10.0, -decimals));
    return whole < 1 ? 1 : static_cast<int>(std::floor(std::log10(whole))) + 1;
}

} // namespace

int compare_values(const value& a, const value& b) noexcept
{
    // Different kinds sort in the order of the value_kind enumerators, so reordering these could
    // change where nulls come.
    if (a.kind() != b.kind()) return three_way(a.kind(), b.kind());
    switch (a.kind()) {
    case value_kind::null:
        return 0;
    case value_kind::character:
        return compare_text(a.as_string(), b.as_string(), true);
    case value_kind::number:
        return three_way(a.as_number(), b.as_number());
    case value_kind::logical:
        return three_way(a.as_logical(), b.as_logical());
    case value_kind::date:
        return three_way(a.as_date(), b.as_date());
    case value_kind::datetime:
        return three_way(a.as_datetime(), b.as_datetime());
    }
    return 0;
}

bool row_less::operator()(const std::vector<value>& a, const std::vector<value>& b) const noexcept
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (int c = compare_values(a[i], b[i])) return c < 0;
    // When one row is the beginning of the other, the shorter comes first.
    return a.size() < b.size();
}

// A null gives no kind, so it can precede or follow values of any kind. A sample sets the kind and
// character width only: its null does not make the field nullable, and its number adds no digits.
void field_probe::add(const value& v, bool sample)
{
    if (v.is_null()) {
        nulls_ = nulls_ || !sample;
        return;
    }
    if (kind_ != value_kind::null && v.kind() != kind_)
        throw error(err_type_mismatch, "Column " + name_ + " holds values of different kinds.");
    kind_ = v.kind();
    if (kind_ == value_kind::character) {
        chars_ = std::max(chars_, text::len(v.as_string()));
    } else if (kind_ == value_kind::number && !sample) {
        double x = v.as_number();
        int d = decimals_of(x);
        decimals_ = std::max(decimals_, d);
        int_digits_ = std::max(int_digits_, integer_digits(x, d));
        negative_ = negative_ || x < 0;
    }
}

field_def field_probe::result(value_kind fallback, int min_decimals) const
{
    field_def f;
    f.name = name_;
    f.nullable = nulls_;
    switch (kind_ != value_kind::null ? kind_ : fallback) {
    case value_kind::number: {
        int decimals = std::max(decimals_, min_decimals);
        // The sign takes a place of its own: -12.5 and 3.25 need two digits, a sign and two
        // decimals, six places with the point, which the minimum raises to 10.
        int whole = int_digits_ + (negative_ ? 1 : 0);
        if (whole > max_numeric_width)
            throw error(err_numeric_overflow, "Column " + name_ + " is too wide for a number.");
        // Decimals give way before whole digits do: 15 places and 8 decimals would take 24, so 4
        // decimals remain and the width is 20.
        if (whole + decimals + 1 > max_numeric_width) decimals = max_numeric_width - whole - 1;
        if (decimals < 0) decimals = 0;
        f.type = field_type::numeric;
        f.decimals = decimals;
        f.width = std::max(min_numeric_width, whole + (decimals > 0 ? decimals + 1 : 0));
        break;
    }
    case value_kind::logical:
        f.type = field_type::logical;
        break;
    case value_kind::date:
        f.type = field_type::date;
        break;
    case value_kind::datetime:
        f.type = field_type::datetime;
        break;
    case value_kind::character:
    case value_kind::null:
        if (chars_ > max_character_width) {
            f.type = field_type::memo;
        } else {
            f.type = field_type::character;
            f.width = static_cast<int>(std::max<std::size_t>(chars_, 1));
        }
        break;
    }
    return f;
}

table_variant variant_for(const std::vector<field_def>& fields)
{
    auto newer = [](const field_def& f) {
        switch (f.type) {
        case field_type::integer:
        case field_type::currency:
        case field_type::datetime:
        case field_type::double_:
        case field_type::general:
            return true;
        default:
            return f.nullable;
        }
    };
    return std::ranges::any_of(fields, newer) ? table_variant::visual_foxpro
                                              : table_variant::older;
}

void write_rows(table& t, const std::vector<std::vector<value>>& rows)
{
    const std::vector<field_def>& fields = t.fields();
    for (const std::vector<value>& row : rows) {
        t.append_blank();
        // A null for a field without nulls is not written, so the field stays as append_blank left
        // it. This happens to value columns when a total is taken over no rows.
        for (std::size_t i = 0; i < row.size(); ++i)
            if (!row[i].is_null() || fields[i].nullable) t.set(static_cast<int>(i), row[i]);
    }
    t.flush();
    t.go_top();
}

} // namespace xbase::detail
