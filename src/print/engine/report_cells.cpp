#include "print/engine/print_job.h"
#include "print/engine/rawprint.h"

#include <algorithm>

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

    report_cell cell;
    cell.value = std::string(text);
    std::replace(cell.value.begin(), cell.value.end(), '{', ' ');
    std::replace(cell.value.begin(), cell.value.end(), '}', ' ');
    cell.type = !report2xmltype.empty()             ? report2xmltype
                : !report2xmlpersistenttype.empty() ? report2xmlpersistenttype
                                                    : std::string("row");
    report2xmltype.clear();
    const bool shifted =
        report2xmlpersistenttype == "kopregels" || report2xmlpersistenttype == "subtotaal";
    x += shifted ? 5 : 1;

    sheet_choice choice{&tabs23, nullptr};
    std::string sheet_name(sheet);
    if (!reportdeel.empty()) {
        sheet_name = reportdeel;
    } else if (const print_row* row = job_.rawtemp.open ? job_.rawtemp.row() : nullptr) {
        choice = sheet_of_part(*this, row->bestekdeel);
        sheet_name = choice.sheet;
    }
    for (int k = 1; k <= choice.table->size(); ++k) {
        const double stop = calcx((*choice.table)(k));
        if (stop > x) break;
        cell.xkolom = k;
        cell.xpos = stop;
    }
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
