// `bstk_bouwstoffen` and `bstk_foutrapport`: the groups of item texts and deficode
// positions of part "23" that state a building material, or that a writer must still
// mend, listed whole under the bestek's columns.

#include "platform/text/strings.h"
#include "print/engine/print_job.h"
#include "print/layouts/calculatie_totals.h"
#include "print/layouts/plan_lines.h"
#include "reports/bestek/bestek_builder_p.h"

#include <array>

namespace tarnok {

namespace {

// The position codes of lines that are not text.
bool not_text_position(const std::string& pos)
{
    static const std::array<std::string, 9> codes = {"CC", "VG", "KP", "QQ", "ZZ",
                                                      "OA", "OB", "OC", "FF"};
    return std::find(codes.begin(), codes.end(), pos) != codes.end();
}

// Only a row with `regelnr` 1 can open a group, so the head rows with `regelnr` 0 and the
// continuation rows never do. The sixth character of the code must be filled, and the position
// must not be one of the codes above.
bool group_start(const print_row& p)
{
    const std::string c = sixth(p);
    return p.bestekdeel == "23" && !c.empty() && c != " " && p.regelnr == 1 &&
           !not_text_position(position(p));
}

// The rows of the group that starts at `first`: it and the following rows of exactly the
// same `indicatief`.
std::size_t group_end(const std::vector<bestek_copy_row>& rows, std::size_t first)
{
    // Starting one past `first` means a group has at least one row. Only adjacent rows are joined,
    // so the rows must arrive in document order. The result is one past the last row, as an
    // iterator range needs it.
    std::size_t end = first + 1;
    while (end < rows.size() && rows[end].p.bestekdeel == rows[first].p.bestekdeel &&
           rows[end].p.indicatief == rows[first].p.indicatief)
        ++end;
    return end;
}

void set_up_list(print_job& job, const document_copy& doc)
{
    rawprint& r = job.raw;
    r.fold_mode = "BSTK";
    r.fold_all = 1;
    r.rawlogopagina = -1;
    r.besteksoort = doc.besteksoort;
    const int year = job.document_values().s_versie;
    // Years between the editions fall to a fixed one: 1999 gives "1995", 2000 gives "2000" and
    // 2001 gives "2005".
    r.jaarversie = year < 2000 ? "1995" : year == 2000 ? "2000" : "2005";
}

// The page set-up, the header and the rules, then every row of the print copy through
// `line`, an empty line before each row that `starts` a new block.
void print_list(print_job& job, page_totals& totals, const std::function<void()>& line,
                const std::function<bool(const print_row&)>& starts)
{
    settings& o = job.options;
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    print_rows& t = job.rawtemp;
    s.orientation(o.landscape == 1 ? 1 : 0);
    s.startdoc();
    r.settabs();
    s.fontname(o.fontname);
    double size = o.fontgrootte23;
    // The size is worked out only after the tabs and the font name are set, and it replaces the
    // fixed size when the fit option is 1.
    if (o.isfontgrootte23passen == 1) size = r.bepaalfontgrootte();
    s.fontsize(size);
    t.current = 0;
    r.kopregels("23");
    r.lijnen("23");
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        // `line` takes no row argument; it finds its row through `current`, which must therefore
        // be set before the page test and the call.
        t.current = i;
        if (s.currenty() >= r.paginalengte) r.newpage("23");
        // Set again for each row, after a possible page change, so that the row does not depend on
        // the size the page heads were printed in.
        s.fontsize(size);
        line();
        // The test looks at the next row, so the empty line follows the present one; the first row
        // of the list gets none before it.
        if (i + 1 < t.rows.size() && starts(t.rows[i + 1]))
            s.currenty(s.currenty() + s.textheight());
    }
    totals.lntotaal1 = s.pagecount();
}

bool money_unit(const std::string& eenheid)
{
    // Case and trailing blanks do not count, so "eur " is a money unit; a leading blank does
    // count.
    const std::string u = text::upper(text::rtrim(eenheid));
    for (const char* m : {"EUR", "GLD", "UR", "R", "LD", "D"})
        if (u == m) return true;
    return false;
}

bool one_of(const std::string& code, std::initializer_list<std::string_view> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool error_finding(const print_row& p)
{
    if (empty_fill_in(p)) return true;
    const bool unit = !text::alltrim(p.eenheid).empty();
    if (p.hoeveelhd == 0 && unit) {
        if (!(money_unit(p.eenheid) && p.regelnr == 1)) return true;
        return item_number(p).rfind("95", 0) == 0 || !one_of(p.code_hvh, {"N", "A", "O"});
    }
    return p.hoeveelhd != 0 && (!unit || text::alltrim(p.code_hvh).empty());
}

} // namespace

void bstk_bouwstoffen(print_job& job, page_totals& totals)
{
    const document_copy doc = read_document(job);
    set_up_list(job, doc);
    const int kind = job.options.b_bouwstoffen;
    auto listed = [&](const std::string& code) {
        switch (kind) {
        case 2: return code == "L";
        case 3: return code == "T";
        case 4: return code == "I";
        // Any other option value lists the three codes together.
        default: return code == "L" || code == "T" || code == "I";
        }
    };
    const auto& rows = doc.rows;
    std::vector<bestek_copy_row> copy;
    std::string last_item;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!group_start(rows[i].p)) continue;
        const std::size_t end = group_end(rows, i);
        // One matching row brings in the whole group. The first line of position "00" does not
        // count, even when it has a quantity and a listed code.
        const bool material = std::any_of(rows.begin() + long(i), rows.begin() + long(end),
                                          [&](const bestek_copy_row& r) {
                                              const print_row& p = r.p;
                                              return p.hoeveelhd != 0 &&
                                                     (p.regelnr > 1 || position(p) != "00") &&
                                                     listed(p.code_hvh);
                                          });
        if (!material) continue;
        const std::string item = item_number(rows[i].p);
        // The head is copied once for successive groups of one item. It is looked up among all
        // rows as the item number followed by "00" with `regelnr` 0; if there is none, the groups
        // follow without a head.
        if (item != last_item) {
            const auto head = std::find_if(rows.begin(), rows.end(), [&](const bestek_copy_row& r) {
                return r.p.bestekdeel == "23" && r.p.indicatief == item + "00" &&
                       r.p.regelnr == 0;
            });
            if (head != rows.end()) copy.push_back(*head);
            last_item = item;
        }
        copy.insert(copy.end(), rows.begin() + long(i), rows.begin() + long(end));
    }
    // Deficode alternatives that were not chosen never print.
    std::erase_if(copy, [](const bestek_copy_row& r) {
        return r.p.bestekdeel == "23" && r.defisel == 2;
    });
    load_print_rows(job.rawtemp, copy, doc);
    // The empty line comes before rows with `regelnr` 0, the item heads, so the groups of one item
    // stay together.
    print_list(job, totals, [&] { bouwstofregel(job); },
               [](const print_row& p) { return p.regelnr == 0; });
}

void bstk_foutrapport(print_job& job, page_totals& totals)
{
    const document_copy doc = read_document(job);
    set_up_list(job, doc);
    const auto& rows = doc.rows;
    std::vector<bestek_copy_row> copy;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!group_start(rows[i].p)) continue;
        const std::size_t end = group_end(rows, i);
        // A single finding copies the group in full, so the faulty line is printed with the lines
        // around it. Item heads are not added here.
        if (std::any_of(rows.begin() + long(i), rows.begin() + long(end),
                        [](const bestek_copy_row& r) { return error_finding(r.p); }))
            copy.insert(copy.end(), rows.begin() + long(i), rows.begin() + long(end));
    }
    load_print_rows(job.rawtemp, copy, doc);
    print_list(job, totals, [&] { foutrapportregel(job); },
               [](const print_row& p) { return p.regelnr == 1; });
}

} // namespace tarnok
