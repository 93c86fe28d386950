#pragma once
// The fixed-record RAW text exchange files (RSU, NSU, ZSU) and the clipboard text of
// document lines: the kinds, and the field encodings the writer and the reader share.
// Texts are UTF-8 here; the code page 1252 applies only at the file boundary.

#include <string>
#include <string_view>

namespace tarnok::raw {

enum class rsu_kind { rsu, nsu, zsu };

// "B", "N" or "Z".
char kind_letter(rsu_kind k);
// "RSU", "NSU" or "ZSU".
std::string kind_name(rsu_kind k);
// The kind an extension names (any case, with or without the dot); RSU otherwise.
rsu_kind kind_of_extension(std::string_view extension);

// The format version the writer writes.
inline constexpr std::string_view format_version = "0313";
// The reader takes the first this many characters of every line.
inline constexpr long max_line = 130;
// The quantity that stands for "not stated".
inline constexpr double quantity_not_stated = 9999999.99;

// Quantity times 100, right-aligned in 9 characters; nine asterisks for the quantity not
// stated and for one too large.
std::string quantity_field(double quantity);
// Blanks give 0, any asterisk the quantity not stated.
double read_quantity(std::string_view field);
// Amount times 100, right-aligned in `width` characters (15 for amounts, 8 for prices).
std::string amount_field(double amount, int width = 15);
// A whole number with leading zeros in `width` characters; asterisks when it does not fit.
std::string digits(long number, int width);

// The settlement digit of `code_hvh`: on an item's head rows from V N M O A, elsewhere
// from L T I; blank for no code, "0" for a code outside the list.
std::string settlement_digit(std::string_view code, bool head_row);
// Back from the digit; blank for a blank or unknown digit.
std::string settlement_code(std::string_view digit, bool head_row);

// Left-aligned, filled with blanks to `width` characters, longer text cut.
std::string text_field(std::string_view text, long width);
// A field that holds only the characters `allowed` (blanks are always allowed).
bool only_of(std::string_view field, std::string_view allowed);

} // namespace tarnok::raw
