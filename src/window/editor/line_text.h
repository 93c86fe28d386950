#pragma once
// What the line editor knows of a line's text: its width by part, its fill-in fields (the
// text between "{" and the next "}", at most three), where typing may go, how it shows,
// and its end mark (CR ends a paragraph, LF a row continued in the next).

#include <string>
#include <string_view>

namespace tarnok::line_text {

// The row fields the width and the fields depend on.
struct line
{
    std::string bestekdeel;
    std::string indicatief;
    double regelnr = 0;
    std::string aard_regel;
    std::string tekst;
};

// Characters of the line's text shown for its part.
int width(const line& l);

// The fill-in fields as two-character column numbers, four per field (first column
// inside, last column inside). A "{" without its "}" runs to column 50 in part 23, 99 in
// part 60, 65 elsewhere. A number keeps its last two digits, 7 reads " 7". Without any
// "{" the text is " 1": a first start at column 1 and no field.
std::string bepaalinvultekst(const line& l);

// The caret column typing is allowed at: columns before the first field go to its start,
// columns in a gap between fields to the next field's start, columns past the last
// field's closing brace to that brace. In part 60 of a basic document any column.
int controlexpos(const line& l, int caret_column, bool isbasis);

// The text as the screen shows it: cut to the part's width, braces as blanks (not in part
// 60 of a basic document), CR and LF as blanks unless `keep_breaks`, a head row in upper
// case except in parts 23, 42, 44, 46, 48 and 68.
std::string tekst2afdruk(const line& l, bool isbasis, bool keep_breaks = false);

// The text with exactly one end mark: cut after its first CR, else after its first LF,
// else with an LF added.
std::string checklf(std::string_view text);

// The line's kind: the last two characters of its trimmed `indicatief`.
std::string suffix(std::string_view indicatief);

} // namespace tarnok::line_text
