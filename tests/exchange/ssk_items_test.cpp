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
    opened(w);
    auto& t = w.s.get(w.alias);
    add(t, {.indicatief = "02001000", .tekstrtf = "Bestraten", .eenheid = "m2",
            .hoeveelhd = 40, .prijs = 12.5, .calcbedrag = 500});
    add(t, {.indicatief = "01    00", .tekstrtf = "Grondwerk"});
    add(t, {.indicatief = "01001000",
            .tekstrtf = R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 Ontgraven {\b zand}\par en klei\par})",
            .eenheid = "m3 ", .hoeveelhd = 12.5, .prijs = 4, .calcbedrag = 50});
    add(t, {.indicatief = "01001000", .regelnr = 1, .tekstrtf = "Eerste regel"});
    add(t, {.indicatief = "01001001", .tekstrtf = "Werkbeschrijving"});
    add(t, {.part = "22", .indicatief = "01002000", .tekstrtf = "Ander deel"});
    add(t, {.indicatief = "92999000", .tekstrtf = "Uitvoeringskosten  ", .eenheid = "EUR",
            .hoeveelhd = 1, .prijs = 100, .calcbedrag = 100});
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
                         "01|Grondwerk||0.00|0.00|0.00",
                         "010010|Ontgraven zand\r\nen klei|m3|12.50|4.00|50.00",
                         "020010|Bestraten|m2|40.00|12.50|500.00",
                         "929990|Uitvoeringskosten|EUR|1.00|100.00|100.00",
                     }));
    EXPECT_EQ(e.besteknummer, "2026-17");
    EXPECT_EQ(e.original_filename, "/bestekken/Weg.bst");
    EXPECT_EQ(t.recno(), at) << "the window's row is put back";
    EXPECT_TRUE(t.has_filter()) << "and its filter";
}

} // namespace
