#pragma once
// The cover material of the administration reports: the free cover text kept per report
// kind (and per period, week or day) in the document's administration table and written
// as the cover page lines of part "10" of the print line table; the section lines of part
// "21" of the weekly report, the day report and the fill-in list.

#include "platform/text/date.h"

#include <functional>
#include <string>
#include <vector>

namespace xbase {
class table;
}

namespace tarnok {

struct settings;
struct print_rows;

// `leesvoorblad`: the text stored under the cover key for the number ("VBTER", "VBWEE"),
// the day text ("VBDAG") or nothing (the other keys); empty without an administration
// table. The table's position is left as it was.
std::string leesvoorblad(xbase::table* admi, const std::string& key, const std::string& number);

// `schrijfvoorblad`: the text stored under the key, and, when it is not blank, the cover
// page lines added to `rows` with `a_voorblad` set. For "VBINS", "VBPOS", "VBOVT" and
// "VBVER", and without an administration table, the rows are emptied first; without an
// administration table nothing is stored or added.
void schrijfvoorblad(xbase::table* admi, const std::string& key, const std::string& number,
                     const std::string& text, settings& options, print_rows& rows);

// The text broken into lines of at most 100 characters: at its own line breaks and,
// inside a longer line, after the last whole word that fits.
std::vector<std::string> cover_lines(const std::string& text);

// `weekrapportvoorblad`: the sections of the day records of the print copy from `start`
// to `end`: the six fixed ones (not for a work administration) with their headings from
// `ini` (key of section weekrapport to its value), then one per extra column tab1, tab2 ...
struct week_cover_inputs
{
    text::date start, end;
    bool day_report = false;
    bool work_administration = false; // `locals.admi_nacalc3`
    std::function<std::string(const std::string&)> ini;
};
void weekrapportvoorblad(xbase::table& admi_copy, const week_cover_inputs& in, print_rows& rows);

// The section key of extra column n (1 up): the number plus 6 in two digits, the number,
// zeros, 8 characters; from column 94 on "9999", the number in three digits and "0".
std::string extra_section_key(int column);

// `invullijstvoorblad`: the six fixed headings of the fill-in list.
void invullijstvoorblad(print_rows& rows);

} // namespace tarnok
