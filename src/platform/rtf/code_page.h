#pragma once
// The code pages of \'hh escapes: the document's (\ansicpg) and a font's (\fcharset).
// 1252 comes from the text layer; the others from the system's iconv, the double-byte
// ones (932, 936, 949, 950, 1361) with a lead byte before each second byte.

#include <cstdint>

namespace rtf::detail {

// The code page of an RTF character set, 0 for the document's own (ANSI, default and
// those the system has no table for).
int code_page_of_charset(int charset);
// Whether \'hh bytes of `code_page` can be read and written here.
bool has_code_page(int code_page);
// The code page a character in a font of `charset` is written in.
int code_page_for(int charset, int document_code_page);

// Whether `b` is the first of two bytes in `code_page`.
bool is_lead_byte(int code_page, unsigned char b);
char32_t decode_byte(int code_page, unsigned char b);
char32_t decode_pair(int code_page, unsigned char lead, unsigned char trail);
// The bytes of `c`: one (0-255), two as lead * 256 + trail, or -1 when it has none.
int encode(int code_page, char32_t c);

} // namespace rtf::detail
