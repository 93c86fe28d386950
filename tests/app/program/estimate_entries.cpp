#include "estimate_entries.h"

#include "app/datafolder/tabellenopenen.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "tests/calc/typed_item_figures.h"

namespace {

// The build-up line of `item` for `number` added last; the document on it, or false.
bool on_new_line(xbase::table& t, const std::string& item, const std::string& number)
{
    long found = 0;
    for (t.go_top(); !t.eof(); t.skip(1))
        if (text::rtrim(t.get("indicatief").as_string()) == item + "CC" &&
            text::rtrim(t.get("hoofdcode").as_string()) == number)
            found = t.recno();
    if (found) t.go(found);
    return found != 0;
}

} // namespace

bool enter_estimate(const std::filesystem::path& document, const std::filesystem::path& data,
                    const std::vector<typed_item_quantity>& quantities,
                    const std::vector<dropped_tariff>& tariffs)
{
    xbase::session s;
    tarnok::fixed_document_host host;
    host.alias = "doc";
    host.original = document.string();
    host.temporary = (document.parent_path() / document.stem()).string();
    xbase::table& doc = s.open(document, host.alias, {.mode = xbase::open_mode::exclusive});
    doc.set_order(tarnok::document::tag_zp1);
    // The master tables as the program opens them at its start, under their aliases.
    tarnok::tabellen_context tables;
    tables.data_folder = data;
    tables.temp_folder = document.parent_path();
    tarnok::tabellenopenen(s, tables);
    s.select(host.alias);
    tarnok::typed_item_figures typed(s, host, data);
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
            all = false;
            continue;
        }
        typed.engine().sethoeveelheid(t, t.get("hoeveelhd").as_number(), d.quantity, {});
        s.select(host.alias);
    }
    s.close_all();
    return all;
}
