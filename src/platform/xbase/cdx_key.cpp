/*
 * Converts values to index key bytes and back; dates pass through the number form in both
 * directions, so its byte order carries over to them.
 */
#include "platform/xbase/cdx_key.h"

#include "platform/text/cp1252.h"

#include <bit>
#include <cmath>

namespace xbase {

std::string cdx_character_key(std::string_view utf8, int length)
{
    std::string bytes = text::to_cp1252(utf8);
    // Sized after the conversion, so the length counts cp1252 bytes; a negative length gives an
    // empty key.
    bytes.resize(static_cast<std::size_t>(length < 0 ? 0 : length), ' ');
    return bytes;
}

void append_cdx_number_key(std::string& out, double d)
{
    if (d == 0.0) d = 0.0; // one key for -0 and +0
    auto u = std::bit_cast<std::uint64_t>(d);
    // 1.0 (3FF0 then zeros) becomes BFF0 then zeros, -1.0 (BFF0 then zeros) becomes 400F then all
    // ones, so -1.0 sorts first.
    u = (u & 0x8000000000000000ull) ? ~u : (u | 0x8000000000000000ull);
    for (int i = 7; i >= 0; --i)
        out.push_back(static_cast<char>((u >> (i * 8)) & 0xFF));
}

std::string cdx_number_key(double d)
{
    std::string out;
    append_cdx_number_key(out, d);
    return out;
}

double cdx_number_from_key(std::string_view key)
{
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i)
        u = (u << 8) | static_cast<std::uint8_t>(key[i]);
    u = (u & 0x8000000000000000ull) ? (u & ~0x8000000000000000ull) : ~u;
    return std::bit_cast<double>(u);
}

std::string cdx_date_key(text::date d)
{
    return cdx_number_key(static_cast<double>(d.julian()));
}

text::date cdx_date_from_key(std::string_view key)
{
    double jd = cdx_number_from_key(key);
    // Negated so that NaN fails too; day 0 gives the empty date again.
    if (!(jd >= 1.0 && jd < 1e9)) return {};
    return text::date::from_julian(static_cast<std::int64_t>(std::floor(jd)));
}

std::string cdx_logical_key(bool b)
{
    return b ? "T" : "F";
}

std::uint8_t cdx_pad_byte(cdx_key_kind kind) noexcept
{
    return kind == cdx_key_kind::character ? ' ' : 0;
}

} // namespace xbase
