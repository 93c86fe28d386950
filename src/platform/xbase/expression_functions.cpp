/*
 * Implements the built-in functions of the expression language and turns a parsed call into a tree
 * node. make_call finds the name in one table, checks the argument count and the kinds already
 * known, and wraps the matching plain function and its argument nodes in a call_node; IIF goes to
 * a node of its own. At evaluation the node passes the context and its arguments to that function.
 * Most functions evaluate them through the arguments class, which checks kinds again and notes
 * nulls. Those that must see a null, leave an argument unevaluated or take a long list evaluate
 * the nodes themselves.
 */
#include "platform/xbase/error.h"
#include "platform/xbase/expression_node.h"

#include "platform/text/cp1252.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace xbase::detail {

namespace {

using vk = value_kind;

constexpr int err_bad_argument = 11;
constexpr int err_too_few_arguments = 1229;
constexpr int err_too_many_arguments = 1230;
constexpr int err_string_too_long = 1903;
constexpr long max_string = 16'777'184; // the longest string xBase builds

// Being [[noreturn]], it can end a function that must yield a value, as arguments::day does,
// without a dummy return.
[[noreturn]] void bad_argument()
{
    throw error(err_bad_argument, "Function argument value, type, or count is invalid.");
}

[[noreturn]] void too_long()
{
    throw error(err_string_too_long, "String is too long to fit.");
}

// Tests the upper bound alone: a negative length passes through, so callers raise it to 0 first.
long checked_length(long n)
{
    if (n > max_string) too_long();
    return n;
}

// The evaluated arguments of a function with a few of them.
class arguments
{
public:
    // Evaluates the whole list at once, even after a null turned up, so an error in a later
    // argument still surfaces. The list may hold at most max_fixed nodes, because v_ is filled
    // without a bounds check; functions with longer lists loop over the nodes instead.
    arguments(const eval_context& c, const node_list& a) : n_(a.size())
    {
        for (std::size_t i = 0; i < n_; ++i) {
            v_[i] = a[i]->eval(c);
            any_null_ = any_null_ || v_[i].is_null();
        }
    }
    bool any_null() const noexcept { return any_null_; }
    bool has(std::size_t i) const noexcept { return i < n_; }
    const value& operator[](std::size_t i) const noexcept { return v_[i]; }

    // The kind is tested here as well as in make_call, which lets through an argument whose kind
    // only the data tells. The reference points into v_, so it lasts no longer than this object.
    const std::string& str(std::size_t i) const
    {
        if (v_[i].kind() != vk::character) bad_argument();
        return v_[i].as_string();
    }
    double num(std::size_t i) const
    {
        if (v_[i].kind() != vk::number) bad_argument();
        return v_[i].as_number();
    }
    // xBase takes the whole part of a numeric position or count.
    long whole(std::size_t i) const
    {
        double n = num(i);
        // NaN would pass through the clamp unchanged, so it is caught first and counts as 0.
        if (std::isnan(n)) return 0;
        // The cast drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2. An infinite
        // value becomes 1e15 with its sign.
        return static_cast<long>(std::clamp(n, -1e15, 1e15));
    }
    text::date day(std::size_t i) const
    {
        if (v_[i].kind() == vk::date) return v_[i].as_date();
        // A date-time is accepted wherever a date is and loses its time here, which is why 'D' in
        // the function table covers both kinds.
        if (v_[i].kind() == vk::datetime) return v_[i].as_datetime().day();
        bad_argument();
    }
    // The first character of a fill argument, blank when absent.
    char32_t fill(std::size_t i) const
    {
        if (!has(i)) return U' ';
        const std::string& s = str(i);
        std::size_t pos = 0;
        // An empty fill string has no character to decode and gives a blank too. Decoding takes a
        // whole UTF-8 character, so a fill of several bytes is not cut after the first.
        return s.empty() ? U' ' : text::decode_utf8(s, pos);
    }

private:
    // Must be no less than the largest max_args among the table rows whose function uses this
    // class; STUFF needs the most, with four.
    static constexpr std::size_t max_fixed = 5;
    std::array<value, max_fixed> v_;
    std::size_t n_;
    bool any_null_ = false;
};

value number(long n)
{
    return static_cast<double>(n);
}

value f_upper(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    return text::upper(v.str(0));
}

value f_lower(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    return text::lower(v.str(0));
}

value f_substr(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    // -1 marks an omitted count. A count that was given is raised to at least 0, so a negative one
    // cannot be mistaken for that mark.
    long count = v.has(2) ? std::max(0L, v.whole(2)) : -1;
    return text::substr(v.str(0), v.whole(1), count);
}

value f_left(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    return text::left(v.str(0), std::max(0L, v.whole(1)));
}

value f_right(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    return text::right(v.str(0), std::max(0L, v.whole(1)));
}

value f_alltrim(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    return text::alltrim(v.str(0));
}

value f_ltrim(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    return text::ltrim(v.str(0));
}

value f_rtrim(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    return text::rtrim(v.str(0));
}

// One body serves PADR, PADL and PADC, with the helper chosen at compile time. The length is
// checked before the helper runs, so an excessive one raises the error without the text being
// built.
template <std::string (*pad)(std::string_view, long, char32_t)>
value f_pad(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    return pad(v.str(0), checked_length(std::max(0L, v.whole(1))), v.fill(2));
}

value f_space(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    return text::space(checked_length(std::max(0L, v.whole(0))));
}

value f_replicate(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    long times = std::max(0L, v.whole(1));
    const std::string& s = v.str(0);
    // Dividing the limit avoids forming a product that could overflow. For three bytes the
    // quotient is 5592394, which makes 16777182 bytes; one repeat more would pass the limit. The
    // test for an empty string comes first because its size would be the divisor.
    if (!s.empty() && times > max_string / static_cast<long>(s.size())) too_long();
    return text::replicate(s, times);
}

// text::str for the usual key part, a number that is a whole count of its last
// decimal (a line number, an amount): the same text, without the general rounding,
// which costs most of a key's evaluation. False when the general path is needed.
bool quick_str(double n, int width, int decimals, std::string& out)
{
    static constexpr double scale[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    // The scale table ends at six decimals. The caller has already refused negative ones, which
    // would index before its start.
    if (decimals > 6) return false;
    double scaled = n * scale[decimals];
    // Written as a negated "less than" so that NaN, for which each comparison is false, also goes
    // to the general path.
    if (!(std::fabs(scaled) < 1e9)) return false;
    double units = std::nearbyint(scaled);
    // Away from a half, rounding on fifteen digits (below 1e9 they move the value by
    // less than 1e-5) gives the same whole count as rounding to the nearest.
    if (std::fabs(scaled - units) > 0.499) return false;
    char digits[24];
    auto magnitude = static_cast<long long>(std::fabs(units));
    char* end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    auto count = static_cast<int>(end - digits);
    // Ensures at least one digit before the point. For 0.05 with two decimals units is 5, count is
    // 1 and zeros is 2, so the digits written are 0, 0 and 5, with the point after the first.
    int zeros = std::max(decimals + 1 - count, 0); // as in 0.05
    int total = zeros + count;
    // Taken from the rounded count and not from n: -0.001 with two decimals rounds to a negative
    // zero, which is not below 0, and prints as 0.00 without a sign.
    bool minus = units < 0;
    // The sign and the point take up width too. -12.5 with two decimals has the digits 1250, so
    // its size is 1 + 4 + 1 = 6 and it just fits a width of 6.
    int size = minus + total + (decimals > 0 ? 1 : 0);
    // A number too wide for its field is left to text::str, which decides what to show. Nothing
    // has been written to out yet.
    if (size > width) return false;
    out.assign(static_cast<std::size_t>(width - size), ' ');
    if (minus) out += '-';
    for (int i = 0; i < total; ++i) {
        if (decimals > 0 && i == total - decimals) out += '.';
        out += i < zeros ? '0' : digits[i - zeros];
    }
    return true;
}

value f_str(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    long width = v.has(1) ? v.whole(1) : 10;
    long decimals = v.has(2) ? v.whole(2) : 0;
    // Has to come before quick_str, which relies on decimals not being negative. call_node::total
    // repeats these ranges for literals, so the two must change together.
    if (width < 1 || width > 255 || decimals < 0 || decimals > 18) bad_argument();
    std::string s;
    if (quick_str(v.num(0), static_cast<int>(width), static_cast<int>(decimals), s)) return s;
    return text::str(v.num(0), static_cast<int>(width), static_cast<int>(decimals));
}

value f_val(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    return text::val(v.str(0));
}

value f_len(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    return number(static_cast<long>(text::len(v.str(0))));
}

value f_at(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    return number(text::at(v.str(0), v.str(1), v.has(2) ? v.whole(2) : 1));
}

value f_rat(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    return number(text::rat(v.str(0), v.str(1), v.has(2) ? v.whole(2) : 1));
}

value f_occurs(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    return number(text::occurs(v.str(0), v.str(1)));
}

value f_strtran(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    // The explicit view gives both branches one type without copying the third argument. The text
    // it refers to belongs to v, which outlives the call.
    return text::strtran(v.str(0), v.str(1), v.has(2) ? std::string_view(v.str(2)) : "");
}

value f_chrtran(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    return text::chrtran(v.str(0), v.str(1), v.str(2));
}

value f_stuff(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    return text::stuff(v.str(0), v.whole(1), std::max(0L, v.whole(2)), v.str(3));
}

bool blank_text(std::string_view s)
{
    // An empty string counts as blank too, since the search finds nothing in it either.
    return s.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Evaluates its argument directly because a null has to give false here, not null. It has an
// answer for each kind and throws nothing of its own, and call_node::total depends on that.
value f_empty(const eval_context& c, const node_list& a)
{
    value v = a[0]->eval(c);
    switch (v.kind()) {
    case vk::null:
        return false; // as FoxPro: a null is not empty, ISNULL() tells it
    case vk::character:
        return blank_text(v.as_string());
    case vk::number:
        return v.as_number() == 0;
    case vk::logical:
        return !v.as_logical();
    case vk::date:
        return v.as_date().empty();
    case vk::datetime:
        return v.as_datetime().empty();
    }
    return false;
}

value f_isnull(const eval_context& c, const node_list& a)
{
    return a[0]->eval(c).is_null();
}

value f_nvl(const eval_context& c, const node_list& a)
{
    // The second argument is evaluated only when the first is null, so an error in it stays unseen
    // otherwise. The result is still null when both are.
    value v = a[0]->eval(c);
    return v.is_null() ? a[1]->eval(c) : v;
}

// An omitted alias goes on as empty text; what that selects is up to the scope.
std::string alias_argument(const arguments& v)
{
    return v.has(0) ? v.str(0) : std::string();
}

value f_deleted(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    return c.scope.deleted(text::alltrim(alias_argument(v)));
}

value f_recno(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    return number(c.scope.recno(text::alltrim(alias_argument(v))));
}

value f_dtos(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    return v.day(0).dtos();
}

value f_dtoc(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    // The whole part decides, so 1.7 also selects the dtos form. Any other number falls through to
    // the day-month-year form.
    if (v.has(1) && v.whole(1) == 1) return v.day(0).dtos();
    return v.day(0).dmy();
}

value f_ctod(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    // The result goes back as from_dmy gives it, whereas the parser raises an error when a date
    // literal comes out empty.
    return text::date::from_dmy(text::alltrim(v.str(0)));
}

// The member function is a template argument, so YEAR, MONTH, DAY and DOW share this body. Each
// accepts a date-time as well, through arguments::day.
template <int (text::date::*part)() const>
value f_date_part(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    return number(static_cast<long>((v.day(0).*part)()));
}

value f_date(const eval_context&, const node_list&)
{
    // Read at each evaluation, so one compiled expression can give different results on different
    // days.
    return text::date::today();
}

template <double (*op)(double)> value f_math(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    return op(v.num(0));
}

// These wrappers give f_math functions with one fixed signature; the standard functions are
// overloaded, and taking their address is not something the standard lets code rely on. trunc goes
// toward zero and floor downward: -2.5 gives -2 and -3.
double trunc_of(double n)
{
    return std::trunc(n);
}
double abs_of(double n)
{
    return std::fabs(n);
}
double ceil_of(double n)
{
    return std::ceil(n);
}
double floor_of(double n)
{
    return std::floor(n);
}

value f_round(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    // Bounded before the narrowing to int, because whole can return values as large as 1e15.
    long decimals = std::clamp(v.whole(1), -15L, 15L);
    return text::round(v.num(0), static_cast<int>(decimals));
}

value f_mod(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    // The remainder follows the sign of the divisor: -7 and 3 give 2. A zero divisor raises an
    // error in floored_mod and does not give null.
    return floored_mod(v.num(0), v.num(1));
}

// Loops over the nodes because the list may be longer than the arguments class can hold. The first
// null ends the loop and is the result, and the arguments after it are not evaluated.
template <bool is_max> value f_extreme(const eval_context& c, const node_list& a)
{
    value best = a[0]->eval(c);
    if (best.is_null()) return best;
    for (std::size_t i = 1; i < a.size(); ++i) {
        value v = a[i]->eval(c);
        if (v.is_null()) return v;
        // Strings are compared exactly whatever the context says, unlike in BETWEEN, so the winner
        // does not depend on that setting. An equal value does not replace the earlier one.
        int order = compare_values(v, best, true);
        if (is_max ? order > 0 : order < 0) best = std::move(v);
    }
    return best;
}

value f_between(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    // Both bounds belong to the range. The tested value is the left operand both times, which
    // matters for strings under the partial rule.
    return compare_values(v[0], v[1], c.exact) >= 0 && compare_values(v[0], v[2], c.exact) <= 0;
}

// A match wins over a null among the candidates; a null and no match give null.
value f_inlist(const eval_context& c, const node_list& a)
{
    value x = a[0]->eval(c);
    if (x.is_null()) return x;
    bool saw_null = false;
    for (std::size_t i = 1; i < a.size(); ++i) {
        value v = a[i]->eval(c);
        if (v.is_null())
            saw_null = true;
        else if (equal_values(x, v, c.exact))
            return true;
    }
    // With a null in the list, INLIST(2, NULL, 2) is true and INLIST(3, NULL, 2) is null;
    // INLIST(3, 1, 2) is false. A match returns at once, without evaluating the candidates after
    // it.
    if (saw_null) return {};
    return false;
}

value f_chr(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    long code = v.whole(0);
    if (code < 0 || code > 255) bad_argument();
    // The code is a Windows-1252 byte, while strings here are UTF-8: 128 gives the euro sign,
    // which takes three bytes.
    return text::from_cp1252(std::string(1, static_cast<char>(code)));
}

value f_asc(const eval_context& c, const node_list& a)
{
    arguments v(c, a);
    if (v.any_null()) return {};
    const std::string& s = v.str(0);
    if (s.empty()) return number(0L);
    std::string first = text::to_cp1252(text::left(s, 1));
    // The cast through unsigned char keeps codes above 127 positive where char is signed: the euro
    // sign gives 128, not -128.
    return number(static_cast<long>(static_cast<unsigned char>(first[0])));
}

using function_impl = value (*)(const eval_context&, const node_list&);

// A real limit, despite its name, as make_call compares against it: a call with 256 arguments is
// refused.
constexpr int unlimited = 255;

struct function_def
{
    // In upper case, because the lookup compares it with the upper-cased name from the source.
    std::string_view name;
    // make_call enforces both counts before a node exists. The functions rely on this and read
    // their required arguments without asking has().
    int min_args;
    int max_args;
    // Kinds the arguments must have: C, N, L, D (date or date-time), * any; past the
    // end of the string any kind goes.
    std::string_view arg_kinds;
    // vk::null: the kind its arguments share (MAX, MIN, NVL, IIF).
    vk result;
    function_impl impl; // null for IIF, which has its own node
};

// An abbreviation takes the first row that begins with it, so a new name sharing four letters with
// another makes the order of the rows matter.
constexpr function_def functions[] = {
    {"UPPER", 1, 1, "C", vk::character, f_upper},
    {"LOWER", 1, 1, "C", vk::character, f_lower},
    {"SUBSTR", 2, 3, "CNN", vk::character, f_substr},
    {"LEFT", 2, 2, "CN", vk::character, f_left},
    {"RIGHT", 2, 2, "CN", vk::character, f_right},
    {"ALLTRIM", 1, 1, "C", vk::character, f_alltrim},
    {"LTRIM", 1, 1, "C", vk::character, f_ltrim},
    {"RTRIM", 1, 1, "C", vk::character, f_rtrim},
    {"TRIM", 1, 1, "C", vk::character, f_rtrim},
    {"PADR", 2, 3, "CNC", vk::character, f_pad<text::padr>},
    {"PADL", 2, 3, "CNC", vk::character, f_pad<text::padl>},
    {"PADC", 2, 3, "CNC", vk::character, f_pad<text::padc>},
    {"SPACE", 1, 1, "N", vk::character, f_space},
    {"REPLICATE", 2, 2, "CN", vk::character, f_replicate},
    {"STR", 1, 3, "NNN", vk::character, f_str},
    {"VAL", 1, 1, "C", vk::number, f_val},
    {"LEN", 1, 1, "C", vk::number, f_len},
    {"AT", 2, 3, "CCN", vk::number, f_at},
    {"RAT", 2, 3, "CCN", vk::number, f_rat},
    {"OCCURS", 2, 2, "CC", vk::number, f_occurs},
    {"STRTRAN", 2, 3, "CCC", vk::character, f_strtran},
    {"CHRTRAN", 3, 3, "CCC", vk::character, f_chrtran},
    {"STUFF", 4, 4, "CNNC", vk::character, f_stuff},
    {"IIF", 3, 3, "L", vk::null, nullptr},
    {"EMPTY", 1, 1, "", vk::logical, f_empty},
    {"ISNULL", 1, 1, "", vk::logical, f_isnull},
    {"NVL", 2, 2, "", vk::null, f_nvl},
    {"DELETED", 0, 1, "C", vk::logical, f_deleted},
    {"RECNO", 0, 1, "C", vk::number, f_recno},
    {"DTOS", 1, 1, "D", vk::character, f_dtos},
    {"DTOC", 1, 2, "DN", vk::character, f_dtoc},
    {"CTOD", 1, 1, "C", vk::date, f_ctod},
    {"YEAR", 1, 1, "D", vk::number, f_date_part<&text::date::year>},
    {"MONTH", 1, 1, "D", vk::number, f_date_part<&text::date::month>},
    {"DAY", 1, 1, "D", vk::number, f_date_part<&text::date::day>},
    {"DOW", 1, 1, "D", vk::number, f_date_part<&text::date::dow>},
    {"DATE", 0, 0, "", vk::date, f_date},
    {"INT", 1, 1, "N", vk::number, f_math<trunc_of>},
    {"ABS", 1, 1, "N", vk::number, f_math<abs_of>},
    {"CEILING", 1, 1, "N", vk::number, f_math<ceil_of>},
    {"FLOOR", 1, 1, "N", vk::number, f_math<floor_of>},
    {"ROUND", 2, 2, "NN", vk::number, f_round},
    {"MOD", 2, 2, "NN", vk::number, f_mod},
    {"MAX", 2, unlimited, "", vk::null, f_extreme<true>},
    {"MIN", 2, unlimited, "", vk::null, f_extreme<false>},
    {"BETWEEN", 3, 3, "", vk::logical, f_between},
    {"INLIST", 2, unlimited, "", vk::logical, f_inlist},
    {"CHR", 1, 1, "N", vk::character, f_chr},
    {"ASC", 1, 1, "C", vk::number, f_asc},
};

// Exact name, or an abbreviation of at least four letters.
const function_def* find_function(std::string_view upper_name)
{
    // A full pass for exact names comes first, so a name is not taken for the beginning of a
    // longer one standing above it.
    for (const auto& f : functions)
        if (f.name == upper_name) return &f;
    // Short text has to match exactly: SUBS finds SUBSTR but SUB finds nothing. Without this test
    // a lone D would find DELETED, and an empty name the first row.
    if (upper_name.size() < 4) return nullptr;
    for (const auto& f : functions)
        if (f.name.starts_with(upper_name)) return &f;
    return nullptr;
}

bool kind_fits(char wanted, vk k)
{
    switch (wanted) {
    case 'C':
        return k == vk::character;
    case 'N':
        return k == vk::number;
    case 'L':
        return k == vk::logical;
    case 'D':
        return k == vk::date || k == vk::datetime;
    default:
        return true;
    }
}

class call_node final : public node
{
public:
    call_node(vk kind, function_impl impl, node_list args)
        : node(kind), impl_(impl), args_(std::move(args))
    {
    }
    value eval(const eval_context& c) const override { return impl_(c, args_); }
    // Requires operands that cannot fail and have known kinds. EMPTY then qualifies outright, and
    // STR only with a number and with width and decimals known to pass its range check; any other
    // function answers false.
    bool total() const noexcept override
    {
        if (!std::all_of(args_.begin(), args_.end(),
                         [](const node_ptr& a) { return a->total() && a->kind() != vk::null; }))
            return false;
        if (impl_ == f_empty) return true;
        if (impl_ != f_str || args_[0]->kind() != vk::number) return false;
        // Width and decimals as literals within their range.
        auto literal_within = [&](std::size_t i, double low, double high) {
            // An omitted argument takes the default of f_str, 10 or 0, which lies within range.
            if (i >= args_.size()) return true;
            const value* v = args_[i]->constant();
            // The bound is high + 1 because f_str uses the whole part: 255.9 is a width of 255 and
            // passes, 256 does not.
            return v && v->kind() == vk::number && v->as_number() >= low &&
                   v->as_number() < high + 1;
        };
        return literal_within(1, 1, 255) && literal_within(2, 0, 18);
    }

private:
    function_impl impl_;
    node_list args_;
};

} // namespace

node_ptr make_call(std::string_view name, node_list args)
{
    const std::string upper_name = text::upper_ascii(name);
    const function_def* f = find_function(upper_name);
    if (!f) throw error(err_function_unknown, "Function name is missing " + upper_name + ".");

    int n = static_cast<int>(args.size());
    if (n < f->min_args) throw error(err_too_few_arguments, "Too few arguments.");
    if (n > f->max_args) throw error(err_too_many_arguments, "Too many arguments.");
    for (std::size_t i = 0; i < args.size() && i < f->arg_kinds.size(); ++i) {
        vk k = args[i]->kind();
        // An argument of unknown kind passes and is checked at each evaluation instead. One of
        // known wrong kind fails here, before a record is read.
        if (k != vk::null && !kind_fits(f->arg_kinds[i], k)) bad_argument();
    }

    // The count check above has made sure that these three arguments exist.
    if (!f->impl) return make_iif(std::move(args[0]), std::move(args[1]), std::move(args[2]));

    vk kind = f->result;
    // If all the arguments have one kind, the result has it too: MAX(1, 2) is a number. A single
    // argument of another or unknown kind leaves the result unknown. This must be settled before
    // args is moved into the node.
    if (f->result == vk::null) {
        kind = args[0]->kind();
        for (const auto& a : args)
            if (a->kind() != kind) kind = vk::null;
    }
    return std::make_unique<call_node>(kind, f->impl, std::move(args));
}

} // namespace xbase::detail
