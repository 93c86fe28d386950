// The SSK fill's items taken from a document: which rows of part 23 count, in the
// document's order, texts made plain, the number or file name for C5.

#include "estimate_fixture.h"

#include "exchange/ssk_items.h"

namespace {

using namespace estimate_fixture;

class ssk_items : public estimate_window
{
};

std::string shown(const tarnok::ssk_item& i)
{
    return i.number + "|" + i.text + "|" + i.unit + "|" + tarnok::estimates::decimal(i.quantity, 2) +
           "|" + tarnok::estimates::decimal(i.price, 2) + "|" +
           tarnok::estimates::decimal(i.amount, 2);
}

TEST_F(ssk_items, the_item_head_rows_of_part_23_in_the_document_s_order)
{
    auto w = window();
    // The standard template's part 22 has a row of an item's number and line 0, its
    // "VERKLARING": another part, no item.
    opened_new(w, "2015 bestek.zps");
    typed_document d(w);
    d.own_item("020010", "Bestraten", "m2", 40);
    d.price("020010", 12.5);
    d.heading("01", "Grondwerk");
    // From the catalogue, with its deficode rows; its title typed over in the folded view,
    // where the grid keeps the rich text on the head row.
    d.item("010010", "711010");
    d.quantity("010010", 12.5);
    d.price("010010", 4);
    d.folded_title("010010", "Ontgraven zand\r\nen klei");
    d.own_item("929990", "Uitvoeringskosten  ", "EUR");
    d.amount("929990", 100);
    auto& t = w.s.get(w.alias);
    // The window's own view of the table: another order, a filter, a row of its own.
    t.set_order("");
    t.set_filter([&t] { return text::rtrim(t.get("indicatief").as_string()) == "02001000"; });
    t.go_top();
    ASSERT_FALSE(t.eof());
    const auto at = t.recno();

    const tarnok::ssk_estimate e = tarnok::ssk_estimate_from(t, " 2026-17 ", "/bestekken/Weg.bst");

    std::vector<std::string> items;
    for (const auto& i : e.items)
        items.push_back(shown(i));
    EXPECT_EQ(items, (std::vector<std::string>{
                         // a heading's number without its blanks: the fill passes it over
                         "01|GRONDWERK||0.00|0.00|0.00",
                         "010010|Ontgraven zand\r\nen klei|m3|12.50|4.00|50.00",
                         "020010|Bestraten|m2|40.00|12.50|500.00",
                         // The start's tail headings, passed over like any heading.
                         "9|STAARTPOSTEN||0.00|0.00|0.00",
                         "91|EENMALIGE KOSTEN||0.00|0.00|0.00",
                         // The engine keeps a tail item's amount as its quantity.
                         "929990|Uitvoeringskosten|EUR|100.00|1.00|100.00",
                     }));
    EXPECT_EQ(e.besteknummer, "2026-17");
    EXPECT_EQ(e.original_filename, "/bestekken/Weg.bst");
    EXPECT_EQ(t.recno(), at) << "the window's row is put back";
    EXPECT_TRUE(t.has_filter()) << "and its filter";
}

} // namespace
