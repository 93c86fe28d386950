#pragma once
// The value forms of the KPD bestek database as the document's older line layout
// meets them: paragraphs cut into lines, fill-in codes, tab stops, quantity options.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok::kpd {

// A UTF-8 text as characters, and back.
std::u32string wide(std::string_view s);
std::string narrow(std::u32string_view s);

// The document kinds ("Besteksvorm", in lower case) by the codes of the type record; any
// other combination is "Bestek" (opmaakcode "B").
struct document_kind
{
    const char *name, *opmaakcode, *code_aanw, *aard_regel;
};
std::span<const document_kind> document_kinds();

// `FormatMemo`: a text cut into lines of at most `width` characters (a closing carriage
// return not counted): after each carriage return, else after the last blank at or before
// the width, else at the width; blanks at a cut stay on the line. An empty text is one
// empty line. Every line is kept, however many.
std::vector<std::string> format_memo(std::string_view text, long width);

// `Invultekst`: the line with the fields of a fill-in code ("0000", "0150", "0110" ...)
// marked by "{" before and "}" after, "#" where one field's end meets the next's start.
std::string invultekst(std::string_view line, std::string_view code);

// A line's end as the document keeps it: a closing carriage return stays, otherwise the
// trailing blanks go and a line feed ends it.
std::string line_end(std::string_view line);

// Millimetres separated by commas to hundredths separated by semicolons (25 -> 2520).
std::string tab_text(std::string_view mm);

// One entry of `bouwstof`: "[|r=1|e=m2|h=12.50|a=V|]", maybe "|f=<hr>*2|fa=1".
struct quantity_option
{
    int line = 0;
    std::string unit, quantity, code, formula, decimals;
};
std::vector<quantity_option> parse_options(std::string_view bouwstof);
// The first entry for a line (counted from 1).
std::optional<quantity_option> option_for(const std::vector<quantity_option>& options, int line);

// A unit flagged by the writer (first character above code 127): its characters lowered
// by 128. Returns whether it was flagged.
bool unflag_unit(std::string& unit);
std::string flag_unit(std::string_view unit);

} // namespace tarnok::kpd
