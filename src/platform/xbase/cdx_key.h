#pragma once
// Index keys as bytes, in the forms a compound index file stores them: they compare as
// unsigned bytes (memcmp) in the order of their values. The table's in-memory tags use
// the same forms, so keys pass between the two unchanged.

#include "platform/text/date.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace xbase {

enum class cdx_key_kind { character, number, date, logical };

// The cp1252 bytes of `utf8`, cut or blank-padded to `length` bytes.
std::string cdx_character_key(std::string_view utf8, int length);

// Eight bytes: the IEEE double big-endian, with the sign bit set for positive numbers and
// every bit inverted for negative ones; -0 is stored as +0.
std::string cdx_number_key(double d);
void append_cdx_number_key(std::string& out, double d);
// `key` must hold at least eight bytes.
double cdx_number_from_key(std::string_view key);

// The Julian day number in the number form; the empty date is day 0 (before every date).
std::string cdx_date_key(text::date d);
text::date cdx_date_from_key(std::string_view key);

std::string cdx_logical_key(bool b); // "T" or "F"

// The byte a key kind is padded with, which leaves compress as a trailing count:
// blank for character keys, zero for the others.
std::uint8_t cdx_pad_byte(cdx_key_kind kind) noexcept;

} // namespace xbase
