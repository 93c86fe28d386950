#pragma once
// xBase-style string functions over UTF-8 text. Positions and lengths count
// characters (code points), not bytes, and positions are 1-based.

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// Number of characters.
std::size_t len(std::string_view s);

// Characters from 1-based `start` (below 1 counts as 1); `count` < 0 means to the end.
// Out-of-range parts yield what is there (possibly an empty string).
std::string substr(std::string_view s, long start, long count = -1);
std::string left(std::string_view s, long count);
std::string right(std::string_view s, long count);

// Pad or cut to exactly `width` characters.
std::string padr(std::string_view s, long width, char32_t fill = U' ');
std::string padl(std::string_view s, long width, char32_t fill = U' ');
std::string padc(std::string_view s, long width, char32_t fill = U' ');

// Blanks only (xBase trims spaces; tabs and line ends are kept).
std::string alltrim(std::string_view s);
std::string ltrim(std::string_view s);
std::string rtrim(std::string_view s);

// 1-based character position of the `occurrence`th `needle` in `haystack`, 0 when absent
// (occurrences counted without overlap; rat counts from the end).
long at(std::string_view needle, std::string_view haystack, long occurrence = 1);
long rat(std::string_view needle, std::string_view haystack, long occurrence = 1);
// Non-overlapping occurrences of `needle`.
long occurs(std::string_view needle, std::string_view haystack);

// Replace `count` characters from `start` by `insert`; past the end it appends.
std::string stuff(std::string_view s, long start, long count, std::string_view insert);
// Replace every occurrence of `find` by `replacement`.
std::string strtran(std::string_view s, std::string_view find, std::string_view replacement);
// Map characters of `from` to the character at the same place in `to`; those past
// the end of `to` are removed.
std::string chrtran(std::string_view s, std::string_view from, std::string_view to);
std::string replicate(std::string_view s, long times);
std::string space(long count);

// Case mapping (ß has no single capital and stays) for ASCII and the Western European letters
// (Latin-1 Supplement, Latin Extended-A letters of code page 1252: Š š Œ œ Ž ž Ÿ ÿ).
std::string upper(std::string_view s);
std::string lower(std::string_view s);

// ASCII case mapping: only a-z and A-Z change, every other byte (UTF-8 included) stays.
// For names that the file formats keep in ASCII: fields, tags, aliases, keys, switches.
char upper_ascii(char c);
char lower_ascii(char c);
std::string upper_ascii(std::string_view s);
std::string lower_ascii(std::string_view s);

// Which blanks a case-blind comparison passes over: none, trailing spaces (as xBase
// compares padded fields), spaces at both ends (alltrim), or spaces and tabs at both
// ends (the lines of an INI file).
enum class trimming { none, right, both, both_and_tabs };
// Equal when the two texts are equal after `upper` and the trimming asked for.
bool same_nocase(std::string_view a, std::string_view b, trimming ignore);
// Equal but for ASCII case, nothing trimmed: for the names kept in ASCII (above).
bool same_nocase_ascii(std::string_view a, std::string_view b);

// UTF-8 helpers used by the functions above.
char32_t decode_utf8(std::string_view s, std::size_t& byte_pos); // advances byte_pos
void append_utf8(std::string& out, char32_t c);
// Byte offset of the character at 0-based index `chars` (s.size() when past the end).
std::size_t byte_offset(std::string_view s, std::size_t chars);

} // namespace text
