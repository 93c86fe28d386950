/*
 * Records drawn texts as report cells, so that each gets a sheet and a column for the spreadsheet
 * output. report2xmlfilltable first drops texts that do not belong there, then settles the cell's
 * type, takes sheet and column table from reportdeel or else from the part of the current print
 * row, and turns x into a column number. The types and reportdeel are shared state of the
 * page-layout object and have to be set before a text is recorded.
 */
#include "print/engine/print_job.h"
#include "print/engine/rawprint.h"

#include <algorithm>
#include <cmath>

namespace tarnok {

namespace {

struct sheet_choice
{
    const stops* table;
    const char* sheet;
};

// The column table and sheet of a print row's part.
sheet_choice sheet_of_part(const rawprint& r, const std::string& part)
{
    static const std::pair<const char*, const char*> text_parts[] = {
        {"05", "vrije gedeelte voor bestek"},
        {"10", "deel 0"},
        {"11", "deel 1"},
        {"21", "deel 2.1"},
        {"22", "deel 2.2"},
        {"32", "vrije gedeelte na bestek"},
        {"38", "vrije gedeelte voor inschr."},
        {"40", "inschrijvingsbiljet"},
        {"39", "voorblad"},
        {"50", "bijdrageformulier"},
    };
    if (part == "23") return {&r.tabs23, "posten"};
    if (part == "30") return {&r.tabs30, "bepalingen"};
    for (const auto& [code, sheet] : text_parts)
        if (part == code) return {&r.tabs10, sheet};
    // An unknown part counts as items, and so does the empty part of a table without a current
    // row.
    return {&r.tabs23, "posten"};
}

} // namespace

rawprint::rawprint(print_job& job) : job_(job) {}

void rawprint::report2xmlfilltable(std::string_view text, double x, double width,
                                   std::string_view sheet, int page, double y,
                                   std::string_view fontname, double fontsize, bool bold,
                                   bool underline, bool italic)
{
    if (!job_.rawreport.open) return;
    if (reportdeel == "Ondertekening" || reportdeel == "Inhoud") return;
    if (report2xmlpersistenttype == "heading") return;
    if (text == "CONCEPT" || text.rfind("Bladnr. ", 0) == 0) return;
    (void)sheet;

    report_cell cell;
    cell.value = std::string(text);
    std::replace(cell.value.begin(), cell.value.end(), '{', ' ');
    std::replace(cell.value.begin(), cell.value.end(), '}', ' ');
    // The one-time type wins over the lasting one. It is cleared right after, so it marks a single
    // text, even one that gets no cell further down.
    cell.type = !report2xmltype.empty()             ? report2xmltype
                : !report2xmlpersistenttype.empty() ? report2xmlpersistenttype
                                                    : std::string("row");
    report2xmltype.clear();
    // The small shift keeps a text drawn a fraction left of its stop in that stop's column.
    x += report2xmlpersistenttype.empty() ? 1 : 5;

    sheet_choice choice{&tabs23, nullptr};
    std::string sheet_name;
    if (!reportdeel.empty()) {
        sheet_name = reportdeel;
    } else if (job_.rawtemp.open) {
        const print_row* row = job_.rawtemp.row();
        choice = sheet_of_part(*this, row ? row->bestekdeel : std::string());
        sheet_name = choice.sheet;
    } else {
        return;
    }
    const stops& table = *choice.table;
    if (table.empty()) return;
    // Stops count in whole twips; a text left of the first stop belongs to column 1, one
    // right of the last to the last.
    auto whole = [&](int k) { return std::floor(calcx(table(k))); };
    // With stops at 0, 2 and 5 cm (0, 1133 and 2834 whole twips) a text at 2 cm has x 1134.86
    // after the shift; stop 3 is the first beyond it, so the column is 2.
    int column = table.size();
    for (int k = 1; k <= table.size(); ++k) {
        if (whole(k) > x) {
            column = std::max(1, k - 1);
            break;
        }
    }
    cell.xkolom = column;
    cell.xpos = whole(column);
    cell.tab_name = sheet_name;
    cell.page = page;
    cell.ypos = y;
    cell.width = width;
    cell.fontname = std::string(fontname);
    cell.fontsize = fontsize;
    cell.fontbold = bold;
    cell.fontunderline = underline;
    cell.fontitalic = italic;
    job_.rawreport.rows.push_back(std::move(cell));
}

} // namespace tarnok
