/*
 * Orders strings by their Windows-1252 bytes and other values by their own ordering, giving the
 * sign that the relational operators test. Both string comparisons skip the bytes the texts share,
 * then decode one character at a time from each side. compare_values picks the comparison from the
 * two kinds and raises a type mismatch for pairs without an order, and equal_values is its zero
 * case.
 */
#include "platform/xbase/error.h"
#include "platform/xbase/expression_node.h"

#include "platform/text/cp1252.h"
#include "platform/text/strings.h"

#include <algorithm>

namespace xbase {

namespace {

// Bytes 0x80 to 0xBF follow the lead byte of a UTF-8 character, so a position holding one lies
// inside a character.
bool continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The cp1252 byte of the character at `pos`, moving past it.
unsigned char next_byte(std::string_view s, std::size_t& pos)
{
    auto c = static_cast<unsigned char>(s[pos]);
    // ASCII has the same byte in both encodings, so it skips the decoding and the temporary
    // string.
    if (c < 0x80) {
        ++pos;
        return c;
    }
    std::size_t start = pos;
    text::decode_utf8(s, pos);
    if (pos <= start) pos = start + 1; // never stall on a malformed byte
    pos = std::min(pos, s.size());
    std::string b = text::to_cp1252(s.substr(start, pos - start));
    return b.empty() ? '?' : static_cast<unsigned char>(b[0]);
}

// Where two texts may first differ: the end of their common bytes, moved back to a
// character start so that a multi-byte character is judged whole.
std::size_t common_prefix(std::string_view a, std::string_view b)
{
    std::size_t n = std::min(a.size(), b.size());
    std::size_t i = std::mismatch(a.begin(), a.begin() + n, b.begin()).first - a.begin();
    // "é" (C3 A9) and "è" (C3 A8) part at index 1, a continuation byte; stepping back to 0 lets
    // both be decoded whole.
    while (i > 0 && ((i < a.size() && continuation(a[i])) || (i < b.size() && continuation(b[i]))))
        --i;
    return i;
}

int sign(unsigned a, unsigned b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

int compare_machine(std::string_view a, std::string_view b) noexcept
{
    std::size_t i = common_prefix(a, b);
    std::size_t j = i;
    while (i < a.size() && j < b.size()) {
        unsigned ca = next_byte(a, i);
        unsigned cb = next_byte(b, j);
        if (ca != cb) return sign(ca, cb);
    }
    return static_cast<int>(i < a.size()) - static_cast<int>(j < b.size());
}

int compare_text(std::string_view left, std::string_view right, bool exact) noexcept
{
    std::size_t i = common_prefix(left, right);
    std::size_t j = i;
    while (j < right.size()) {
        if (i >= left.size()) {
            if (!exact) return -1;
            // The missing left characters count as blanks, so "ab" equals "ab  " but is above "ab"
            // followed by a tab (32 against 9).
            unsigned cb = next_byte(right, j);
            if (cb != ' ') return sign(' ', cb);
            continue;
        }
        unsigned ca = next_byte(left, i);
        unsigned cb = next_byte(right, j);
        if (ca != cb) return sign(ca, cb);
    }
    if (!exact) return 0;
    while (i < left.size()) {
        unsigned ca = next_byte(left, i);
        if (ca != ' ') return sign(ca, ' ');
    }
    return 0;
}

namespace detail {

namespace {

template <class T> int order(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

text::datetime as_moment(const value& v)
{
    // A date stands for its midnight, so it equals a datetime of the same day only at second 0.
    if (v.kind() == value_kind::date) return text::datetime(v.as_date(), 0);
    return v.as_datetime();
}

bool is_day(value_kind k)
{
    return k == value_kind::date || k == value_kind::datetime;
}

} // namespace

void throw_type_mismatch()
{
    throw error(err_type_mismatch, "Operator/operand type mismatch.");
}

int compare_values(const value& a, const value& b, bool exact)
{
    value_kind ka = a.kind();
    value_kind kb = b.kind();
    if (ka == kb) {
        switch (ka) {
        case value_kind::character:
            return compare_text(a.as_string(), b.as_string(), exact);
        case value_kind::number:
            return order(a.as_number(), b.as_number());
        case value_kind::logical:
            return order(a.as_logical(), b.as_logical());
        case value_kind::date:
            return order(a.as_date(), b.as_date());
        case value_kind::datetime:
            return order(a.as_datetime(), b.as_datetime());
        case value_kind::null:
            break;
        }
    } else if (is_day(ka) && is_day(kb)) {
        return order(as_moment(a), as_moment(b));
    }
    // Two nulls end up here as well, so a caller that wants null to propagate must test for it
    // first.
    throw_type_mismatch();
}

bool equal_values(const value& a, const value& b, bool exact)
{
    return compare_values(a, b, exact) == 0;
}

} // namespace detail

} // namespace xbase
