#pragma once
// What the administration reports put at the foot of their pages and on their signature
// page, as the user sets it: the footer lines (six settings records of part "03", two
// per line of 200 characters, or the signers' initials) and the signature block (the
// record "OPM" of the administration table, the standard blocks or the user's own
// rich text).

#include "platform/xbase/table.h"

#include <array>
#include <string>
#include <string_view>

namespace tarnok {

// 1: the signers' initials; 2: the three lines.
struct footer_lines
{
    int option = 2;
    std::array<std::string, 3> lines;
};

// The key of the first footer record; the others count up in characters 3 and 4.
inline constexpr std::string_view footer_key = "21010000";
// The key of record `n` (0 to 5).
std::string footer_record_key(int n);

// `zetdeel`: the lines from the document table (its position is kept); a document
// without the records gives option 2 and three empty lines.
footer_lines read_footer_lines(xbase::table& document);
// `schrijven`: the six records written again, each once, with `regelnr` 0.
void write_footer_lines(xbase::table& document, const footer_lines& footer);
// `kopieren` and `plakken`.
std::string footer_clipboard_text(const footer_lines& footer);
void paste_footer_lines(footer_lines& footer, std::string_view clipboard);

// 1: the standard blocks; 2: the user's own lines.
struct signature_block
{
    int option = 1;
    std::string text; // RTF, or the plain standard text
};

// The standard text offered as a start for own lines.
std::string standard_signature_text();
// The signature record of the administration table, or option 1 with the standard text;
// the table's position is kept.
signature_block read_signature(xbase::table& admi);
// The one signature record written (appended when missing).
void write_signature(xbase::table& admi, const signature_block& block);

} // namespace tarnok
