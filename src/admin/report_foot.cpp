// The footer lines and the signature block of the administration reports.

#include "admin/report_foot.h"

#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <map>

namespace tarnok {

namespace {

// Keeps the three report footer lines and the signature text in table records, and converts the
// footer to and from clipboard text. Each footer line takes two rows of part "03", the first 100
// characters in one and the rest in the next, under keys from `footer_record_key`. The signature
// block sits in a record whose `post` is "OPM", with a standard text when there is none.
std::string one_line(std::string_view s)
{
    return text::rtrim(text::strtran(text::strtran(s, "\r", ""), "\n", ""));
}

// Tests the current record. Only the six footer keys match, so other rows of part "03" survive
// when the footer is rewritten. `key` is meaningful only when the result is true.
bool is_footer_row(const xbase::table& t, std::string& key)
{
    if (text::alltrim(t.get("bestekdeel").as_string()) != "03") return false;
    key = text::rtrim(t.get("indicatief").as_string());
    for (int n = 0; n < 6; ++n)
        if (key == footer_record_key(n)) return true;
    return false;
}

} // namespace

// Writes 1 + n as two digits over the third and fourth characters of `footer_key`: n = 0 gives
// "01" there, n = 5 gives "06".
std::string footer_record_key(int n)
{
    std::string key(footer_key);
    const int pair = 1 + n;
    key[2] = char('0' + pair / 10);
    key[3] = char('0' + pair % 10);
    return key;
}

footer_lines read_footer_lines(xbase::table& t)
{
    const xbase::position_guard keep(t);
    t.clear_filter();
    // The first row of each key, in file order.
    std::map<std::string, long> rows;
    std::string key;
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        // `emplace` ignores a key that is already present, so a later duplicate row does not
        // replace the first.
        if (!t.deleted() && is_footer_row(t, key)) rows.emplace(key, n);
    }
    footer_lines out;
    for (int line = 0; line < 3; ++line) {
        const auto first = rows.find(footer_record_key(2 * line));
        std::string text;
        if (first != rows.end()) {
            t.go(first->second);
            text = one_line(t.get("tekst").as_string());
            if (line == 0) {
                const std::string choice = text::alltrim(t.get("eenheid").as_string());
                // Any other value leaves the default option of `footer_lines` in place.
                if (choice == "1" || choice == "2") out.option = choice[0] - '0';
            }
        }
        const auto second = rows.find(footer_record_key(2 * line + 1));
        if (second != rows.end()) {
            t.go(second->second);
            // Padding puts the second part back at position 101. If character 100 was a space, the
            // stored first part was trimmed to 99 or fewer, and joining without padding would lose
            // that space.
            text = text::rtrim(text::padr(text, 100) + one_line(t.get("tekst").as_string()));
        }
        out.lines[line] = text;
    }
    return out;
}

// Removes the old footer rows, duplicates included, and appends six new ones, also for empty
// lines.
void write_footer_lines(xbase::table& t, const footer_lines& footer)
{
    const xbase::position_guard keep(t);
    t.clear_filter();
    std::string key;
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        if (!t.deleted() && is_footer_row(t, key)) t.remove();
    }
    for (int n = 0; n < 6; ++n) {
        const std::string& line = footer.lines[n / 2];
        // For n = 2 and n = 3 both parts come from `lines[1]`: positions 1 to 100, then 101
        // onwards.
        const std::string part = n % 2 == 0 ? text::left(line, 100) : text::substr(line, 101);
        t.append_blank();
        t.set("bestekdeel", std::string("03"));
        t.set("indicatief", footer_record_key(n));
        t.set("regelnr", 0.0);
        t.set("tekst", text::rtrim(part));
        if (n == 0) t.set("eenheid", std::to_string(footer.option));
    }
}

// Drops blank lines at the end only. An empty second line is kept when the third has text, so the
// third stays third when pasted.
std::string footer_clipboard_text(const footer_lines& footer)
{
    const std::string a = text::rtrim(footer.lines[0]), b = text::rtrim(footer.lines[1]),
                      c = text::rtrim(footer.lines[2]);
    if (!text::alltrim(c).empty()) return a + "\r" + b + "\r" + c;
    if (!text::alltrim(b).empty()) return a + "\r" + b;
    return a;
}

// Lines the clipboard does not reach keep their old text. The pairs are replaced before single
// line feeds, otherwise each pair would become two breaks.
void paste_footer_lines(footer_lines& footer, std::string_view clipboard)
{
    // Text from other programs has a line feed after each carriage return.
    const std::string s = text::strtran(text::strtran(clipboard, "\r\n", "\r"), "\n", "\r");
    const long first = text::at("\r", s);
    if (first == 0) {
        footer.lines[0] = text::left(s, 100);
        return;
    }
    // `at` counts from 1: for "ab", a return and "cd", `first` is 3, the line is the 2 characters
    // before it and the rest starts at 4.
    footer.lines[0] = text::left(text::left(s, first - 1), 100);
    const std::string rest = text::substr(s, first + 1);
    const long second = text::at("\r", rest);
    if (second == 0) {
        footer.lines[1] = text::left(rest, 100);
        return;
    }
    footer.lines[1] = text::left(text::left(rest, second - 1), 100);
    footer.lines[2] = text::substr(rest, second + 1);
}

std::string standard_signature_text()
{
    const std::string line30(30, '_');
    const char* const lines[] = {
        "V O O R   A K K O O R D   N A M E N S   D E   O P D R A C H T G E V E R:",
        "",
        "",
        "Datum\t\t\t\t: ___ / ___ / ____",
        "",
        "",
        nullptr, // name of the supervisor
        "",
        "",
        nullptr, // signature of the supervisor
        "",
        "",
        "",
        "V O O R   A K K O O R D   N A M E N S   D E   A A N N E M E R",
        "",
        "",
        "Datum\t\t\t\t: ___ / ___ / ____",
        "",
        "",
        nullptr, // name of the site manager
        "",
        "",
        nullptr, // signature of the site manager
    };
    std::string out;
    // The numbers 6, 9 and 19 are the positions of the null entries in `lines`, with 22 falling to
    // the last branch. Adding or removing an entry above one of them means changing these numbers
    // too.
    for (std::size_t n = 0; n < std::size(lines); ++n) {
        if (lines[n])
            out += lines[n];
        else if (n == 6)
            out += "Naam toezichthouder\t\t: " + line30;
        else if (n == 9)
            out += "Handtekening toezichthouder\t\t: " + line30;
        else if (n == 19)
            out += "Naam uitvoerder\t\t\t: " + line30;
        else
            out += "Handtekening uitvoerder\t\t: " + line30;
        out += "\r";
    }
    return out;
}

namespace {

// On success the table stays on the record found, and both callers rely on that. They clear the
// filter and guard the position themselves.
bool find_signature(xbase::table& a)
{
    for (long n = 1; n <= a.reccount(); ++n) {
        a.go(n);
        if (!a.deleted() && text::rtrim(a.get("post").as_string()) == "OPM") return true;
    }
    return false;
}

} // namespace

signature_block read_signature(xbase::table& a)
{
    const xbase::position_guard keep(a);
    a.clear_filter();
    signature_block out;
    out.text = standard_signature_text();
    // An existing record wins even when its text is empty; the standard text serves only when
    // there is no record.
    if (find_signature(a)) {
        out.text = text::rtrim(a.get("opmerking").as_string());
        out.option = int(a.get("verwacht").as_number());
    }
    return out;
}

void write_signature(xbase::table& a, const signature_block& block)
{
    const xbase::position_guard keep(a);
    a.clear_filter();
    // Either way the table now stands on the "OPM" record, found or just appended, so the two
    // writes below reach the right one.
    if (!find_signature(a)) {
        a.append_blank();
        a.set("post", std::string("OPM"));
    }
    a.set("opmerking", block.text);
    a.set("verwacht", double(block.option));
}

} // namespace tarnok
