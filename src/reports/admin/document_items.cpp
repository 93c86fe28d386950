/*
 * Gives the administrative reports their item rows and some shared helpers for tables and text.
 * The item rows are copied from the open document table into the print rows in memory, after which
 * other helpers here change them in place. Master tables are read through a callback, from the
 * session when they are open there and otherwise from disk. Missing fields and missing tables give
 * empty results, not errors, so a report still runs without them.
 */
#include "reports/admin/document_items_p.h"

#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <tuple>

namespace tarnok::detail {

std::string field_text(const xbase::table& t, std::string_view name)
{
    return t.has_field(name) ? t.get(name).as_string() : std::string();
}

double field_number(const xbase::table& t, std::string_view name)
{
    return t.has_field(name) ? t.get(name).as_number() : 0;
}

// Replaces the print rows with the item rows of the document. The list is emptied and marked open
// before the session is checked, so a caller gets a valid empty list when the table is not open.
void fill_item_rows(admi_report_run& run, bool variations)
{
    print_rows& rows = run.job.rawtemp;
    rows.rows.clear();
    rows.current = 0;
    rows.open = true;
    rows.has_postext = true;
    if (!run.session || !run.session->used(run.lcalias)) return;
    xbase::table& t = run.session->get(run.lcalias);
    const xbase::position_guard keep(t);
    t.clear_filter();
    if (t.has_tag("zp1")) t.set_order("zp1");
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string ind = field_text(t, "indicatief");
        const double regelnr = field_number(t, "regelnr");
        // Positions count from 1. A row passes when this character is blank, absent or "0" and the
        // number ends in "00": "12345 00" and "12345000" are kept, "12345100" is not.
        const std::string sixth = text::substr(ind, 6, 1);
        if (field_text(t, "bestekdeel") != "23" || (regelnr != 0 && regelnr != 1) ||
            text::right(text::rtrim(ind), 2) != "00" ||
            (!variations && field_text(t, "versie_rb").find('*') != std::string::npos) ||
            !(sixth == " " || sixth.empty() || sixth == "0"))
            continue;
        print_row r;
        r.bestekdeel = "23";
        r.indicatief = ind;
        r.regelnr = regelnr;
        r.tekstrtf = field_text(t, "tekstrtf");
        r.code_aanw = field_text(t, "code_aanw");
        r.aard_regel = field_text(t, "aard_regel");
        r.hoofdcode = field_text(t, "hoofdcode");
        r.versie_rb = field_text(t, "versie_rb");
        r.postext = field_text(t, "postext");
        r.opmaakcode = field_text(t, "opmaakcode");
        r.admibedrag = field_number(t, "admibedrag");
        r.calcbedrag = field_number(t, "calcbedrag");
        r.calcperc = field_number(t, "calcperc");
        r.prijs = field_number(t, "prijs");
        r.hoeveelhd = field_number(t, "hoeveelhd");
        r.eenheid = field_text(t, "eenheid");
        r.code_hvh = field_text(t, "code_hvh");
        r.defi_inh = field_text(t, "defi_inh");
        r.wpakket = field_text(t, "wpakket");
        r.inraam = int(field_number(t, "inraam"));
        r.btw = int(field_number(t, "btw"));
        r.recno = t.recno();
        rows.rows.push_back(std::move(r));
    }
    // The document orders a variation's lines among those of its contract item; here it
    // follows them.
    if (variations)
        std::stable_sort(rows.rows.begin(), rows.rows.end(),
                         [](const print_row& a, const print_row& b) {
                             // False sorts before true, so rows marked with an asterisk come after
                             // the others with the same indicatief. The stable sort keeps the
                             // table's order within both groups, and with it the order of the line
                             // numbers.
                             const bool va = a.versie_rb.find('*') != std::string::npos;
                             const bool vb = b.versie_rb.find('*') != std::string::npos;
                             return std::tie(a.indicatief, va) < std::tie(b.indicatief, vb);
                         });
}

void currency_units(print_rows& rows, const std::string& valuta_short)
{
    for (print_row& row : rows.rows) {
        // Compared in upper case and without trailing blanks, so "eur " is replaced as well. Other
        // units stay as they are.
        const std::string unit = text::upper(text::rtrim(row.eenheid));
        if (unit == "GLD" || unit == "EUR") row.eenheid = valuta_short;
    }
}

// Calls `row` for each record, with the table standing on it. If the file does not exist or cannot
// be opened, the callback is simply never called. An exception from the callback itself does reach
// the caller.
void each_master_row(const admi_report_run& run, const std::string& alias,
                     const std::string& file, const std::function<void(xbase::table&)>& row)
{
    xbase::table* t = nullptr;
    // Declared before the position guard, so it is destroyed after it: the guard still has a live
    // table when it lets go.
    std::unique_ptr<xbase::table> own;
    if (run.session && run.session->used(alias)) {
        t = &run.session->get(alias);
    } else {
        const std::filesystem::path path = run.folders.data / (file + ".dbf");
        std::error_code e;
        if (!std::filesystem::exists(path, e)) return;
        xbase::open_options o;
        o.read_only = true;
        try {
            own = xbase::table::open(path, o);
        } catch (const std::exception&) {
            return;
        }
        t = own.get();
    }
    const xbase::position_guard keep(*t);
    t->clear_filter();
    for (t->go_top(); !t->eof(); t->skip())
        row(*t);
}

bool is_heading(const print_row& r)
{
    const std::string sixth = text::substr(r.indicatief, 6, 1);
    return sixth.empty() || sixth == " ";
}

// Expects a row with line number 1 to stand directly after its head, as it does in document order;
// the indicatief is not compared. The head takes over the row's postext, and a heading hands its
// text down to the row.
void take_heads(print_rows& rows)
{
    // Starts at 1 because each step looks back one row; an empty list or a single row is left
    // alone.
    for (std::size_t i = 1; i < rows.rows.size(); ++i) {
        print_row& row = rows.rows[i];
        print_row& head = rows.rows[i - 1];
        if (row.regelnr != 1) continue;
        head.postext = row.postext;
        if (is_heading(head)) row.tekstrtf = head.tekstrtf;
    }
}

// Breaks a memo into lines of at most `width` characters, at blanks where possible. Empty lines
// are kept, so an empty memo gives one empty line and a line break at the end gives an extra one.
// A width of 0 is raised to 1, since a cut of zero characters would never finish.
std::vector<std::string> memo_lines(std::string_view memo, std::size_t width)
{
    if (width == 0) width = 1;
    std::vector<std::string> out;
    std::string text(memo);
    // Pairs have to go first. If single carriage returns were replaced before them, each pair
    // would count as two line breaks.
    text = text::strtran(text, "\r\n", "\n");
    text = text::strtran(text, "\r", "\n");
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        std::string rest = text.substr(start, end == std::string::npos ? end : end - start);
        if (rest.empty()) out.emplace_back();
        while (!rest.empty()) {
            if (text::len(rest) <= width) {
                out.push_back(text::rtrim(rest));
                break;
            }
            // The last blank within the width, else a hard cut: each line takes at least
            // one character.
            const std::string head = text::left(rest, long(width) + 1);
            const std::size_t blank = head.rfind(' ');
            std::string line;
            // A blank in first position would give an empty line, so it falls to the hard cut:
            // "abcdefgh" at width 3 becomes "abc", "def" and "gh".
            if (blank != std::string::npos && blank > 0) {
                line = head.substr(0, blank);
                // head is the beginning of rest, so the same offset is valid in both. Trimming
                // drops further blanks, and if nothing is left the loop ends without an empty
                // line.
                rest = text::ltrim(rest.substr(blank + 1));
            } else {
                line = text::left(rest, long(width));
                rest = text::substr(rest, long(width) + 1);
            }
            out.push_back(text::rtrim(line));
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

} // namespace tarnok::detail
