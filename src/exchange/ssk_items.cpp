/*
 * Walks a document table once from top to end and turns its item head rows into the plain records
 * that the SSK fill writes to a sheet. Rows are judged on part, line and position before any text
 * is converted, and a column the table lacks reads as empty or 0 instead of being asked for.
 */
#include "exchange/ssk_items.h"

#include "platform/rtf/reader.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

namespace tarnok {

namespace {

std::string field_text(const xbase::table& t, const char* name)
{
    return t.has_field(name) ? t.get(name).as_string() : std::string();
}

double field_number(const xbase::table& t, const char* name)
{
    return t.has_field(name) ? t.get(name).as_number() : 0;
}

// Trailing blanks and line ends go: the cell would show them as empty lines.
std::string plain(std::string t)
{
    while (!t.empty() && (t.back() == ' ' || t.back() == '\r' || t.back() == '\n' ||
                          t.back() == '\t'))
        t.pop_back();
    return t;
}

} // namespace

ssk_estimate ssk_estimate_from(xbase::table& document, const std::string& besteknummer,
                               const std::string& originalfilename)
{
    ssk_estimate e;
    e.besteknummer = text::alltrim(besteknummer);
    e.original_filename = originalfilename;
    // Built before the filter, order and row change, so that it keeps where the table stood on
    // entry.
    xbase::position_guard keep(document);
    document.clear_filter();
    document.set_order(document.has_tag("zp1") ? "zp1" : "");
    for (document.go_top(); !document.eof(); document.skip()) {
        const std::string ind = text::rtrim(field_text(document, "indicatief"));
        // The length test comes before `substr`, which needs eight characters: "10101000" gives
        // item 101010, while "101010CC" is a build-up line and is skipped.
        if (text::alltrim(field_text(document, "bestekdeel")) != "23" ||
            field_number(document, "regelnr") != 0 || ind.size() < 8 || ind.substr(6, 2) != "00")
            continue;
        ssk_item item;
        item.number = text::rtrim(ind.substr(0, 6));
        item.text = plain(rtf::rtf2tekst(field_text(document, "tekstrtf")));
        item.unit = text::alltrim(field_text(document, "eenheid"));
        item.quantity = field_number(document, "hoeveelhd");
        item.price = field_number(document, "prijs");
        item.amount = field_number(document, "calcbedrag");
        e.items.push_back(std::move(item));
    }
    return e;
}

} // namespace tarnok
