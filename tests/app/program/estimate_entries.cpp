/*
 * Enters an estimate into a document through the calculation engine, without the window. Item
 * quantities go in first; then each tariff is dropped on its item and its quantity set on the new
 * line. These steps share the document table's current row, so their order matters.
 */
#include "estimate_entries.h"

#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "tests/calc/opened_for_typing.h"
#include "tests/calc/typed_item_figures.h"

namespace {

// The build-up line of `item` for `number` added last; the document on it, or false.
bool on_new_line(xbase::table& t, const std::string& item, const std::string& number)
{
    // The last match in the table's current order wins, so an article already under the item
    // yields its later line; 0 means none.
    long found = 0;
    for (t.go_top(); !t.eof(); t.skip(1))
        if (text::rtrim(t.get("indicatief").as_string()) == item + "CC" &&
            text::rtrim(t.get("hoofdcode").as_string()) == number)
            found = t.recno();
    // The scan ends past the last row, so the found one must be made current again for the caller.
    if (found) t.go(found);
    return found != 0;
}

} // namespace

bool enter_estimate(const std::filesystem::path& document, const std::filesystem::path& data,
                    const std::vector<typed_item_quantity>& quantities,
                    const std::vector<dropped_tariff>& tariffs)
{
    opened_for_typing opened(document, data);
    xbase::session& s = opened.s;
    const tarnok::fixed_document_host& host = opened.host;
    tarnok::typed_item_figures typed(s, opened.host, data);
    for (const typed_item_quantity& q : quantities)
        typed.type_quantity(q.item, q.quantity);
    bool all = true;
    for (const dropped_tariff& d : tariffs) {
        xbase::table& t = s.select(host.alias);
        // Dropped on the item's head row, as the explorer's drop onto the item places it.
        if (!tarnok::document::seek_row(t, "23" + d.item + "00")) return false;
        tarnok::calc::tariff_insertion dropped;
        dropped.calcset = d.calcset;
        dropped.number = d.number;
        dropped.item = d.item;
        typed.engine().addfromtarieven(dropped);
        s.select(host.alias);
        t.set_order(tarnok::document::tag_zp1);
        if (!on_new_line(t, d.item, d.number)) {
            // The remaining tariffs are still entered, but the result stays false.
            all = false;
            continue;
        }
        typed.engine().sethoeveelheid(t, t.get("hoeveelhd").as_number(), d.quantity, {});
        s.select(host.alias);
    }
    s.close_all();
    return all;
}
