// The 4PS lines written through the save-as: "P" lines of items and headings with the
// price rules of the calculation and the administration module, "T" lines of build-up
// lines at the engine's price before surcharges, separators in texts, and the refusal of
// a quantity that does not fit.

#include "writer_fixture.h"

#include "tests/document/calculation_properties_ok.h"

#include "document/locals.h"
#include "window/views/view_switch.h"

#include <algorithm>

namespace {

using namespace writer_fixture;

class fourps : public writers
{
};

TEST_F(fourps, items_headings_and_build_up_lines_in_item_order)
{
    auto w = window();
    open(w);
    // A tariff whose description holds a separator and a tab.
    enter_master_data(w, [&] {
        element_entry::enter_elements(
            data, 0, "00",
            {{"T400", {{"opmerking", "Grondwerker;\textra"}, {"eenheid_c", "uur"}, {"bedrag", "45"}}}});
    });
    typed_document d(w);
    d.heading("10", "Grondwerk; sloop");
    d.own_item("100010", "Ontgraven\r\ngrond, \xc3\xab", "m3", 12.5);
    d.price("100010", 4.2);
    // The package's own line writes none; its lines do.
    d.package("100010", 0, "01", "W100");
    EXPECT_NE(d.line("100010", "T400", 10), 0);
    EXPECT_NE(d.line("100010", "T300", 1.25), 0);
    d.own_item("920010", "Winst", "%");
    d.price("920010", 5);
    // T400's price in the list under its 45; T300's with a third decimal.
    type_price(w, "T400", 40);
    type_price(w, "T300", 17.955);
    tarnok::views::switch_module(w.window_locals(), "CALC");
    save_as(w, "Weg.4ps");
    EXPECT_EQ(bytes_of(docs / "Weg.4ps"),
              text::to_cp1252("Calculatie " + (docs / "Weg.bst").string() +
                              "\r\n"
                              "\r\n"
                              "P;10    ;GRONDWERK  SLOOP;;;;\r\n"
                              "P;100010;Ontgraven grond, \xc3\xab;m3;12.50;4.20;V\r\n"
                              "T;100010;T300;Zand 0/2 mm, geleverd;m3;17.96;1.25\r\n"
                              "T;100010;T400;Grondwerker \textra;uur;40.00;10.00\r\n"
                              "T;100010;T100;Grondwerker;uur;45.00;0.63\r\n"
                              "T;100010;T200;Hydraulische kraan 20 ton;uur;99.75;0.63\r\n"
                              // The start's tail headings.
                              "P;9     ;STAARTPOSTEN;;;;\r\n"
                              "P;91    ;EENMALIGE KOSTEN;;;;\r\n"
                              // The engine keeps a tail item's amount as its quantity.
                              "P;920010;Winst;EUR;2.63;1.00;N\r\n"
                              "end\r\n"));
}

TEST_F(fourps, the_price_of_an_item_line_follows_the_module)
{
    struct price_case
    {
        const char* reason;
        const char* module;
        const char* item;
        const char* unit;
        double quantity, amount, percentage;
        const char* code_hvh;
        const char* price;
    };
    const price_case cases[] = {
        {"amount over quantity", "CALC", "100010", "m3", 3, 10, 0, "V", "3.33"},
        {"nothing to price", "CALC", "100010", "m3", 0, 10, 0, "V", "0.00"},
        {"a percentage item from 92 on", "CALC", "920010", "%", 0, 0, 5, "V", "5.00"},
        {"91 is no percentage item", "CALC", "910010", "%", 0, 0, 5, "V", "0.00"},
        {"administration: quantity 0 gives 1", "ADMI", "100010", "m3", 0, 10, 2, "V", "1.00"},
        {"administration: settlement code O gives the amount", "ADMI", "100010", "m3", 0, 10, 2,
         "O", "10.00"},
        {"EUR without percentage gives 0", "ADMI", "100010", "EUR", 0, 10, 0, "V", "0.00"},
        {"GLD with a percentage keeps its price", "ADMI", "100010", "GLD", 0, 10, 2, "V", "1.00"},
        {"administration rounds to its decimals, the file to 2", "ADMI", "100010", "m3", 3, 10, 0,
         "V", "3.33"},
    };
    for (const price_case& c : cases) {
        SCOPED_TRACE(c.reason);
        auto w = window();
        open(w);
        // Three price decimals chosen on the calculation page.
        calculation_properties_ok(w.s.select(w.alias), w.window_locals(), w.pricing(), w.master(),
                                  w.original,
                                  [](tarnok::calculation_properties& p) { p.decimals = 3; });
        typed_document d(w);
        d.own_item(c.item, "Post", c.unit);
        d.settlement(c.item, c.code_hvh);
        if (c.quantity != 0) d.quantity(c.item, c.quantity);
        if (c.amount != 0) d.amount(c.item, c.amount);
        if (c.percentage != 0) d.percentage(c.item, c.percentage);
        tarnok::views::switch_module(w.window_locals(), c.module);
        save_as(w, "Weg.4PS");
        // The item's line among those of the start's tail headings.
        const std::vector<std::string> got = lines_of(docs / "Weg.4PS");
        ASSERT_EQ(got.size(), 6u);
        const auto line = std::find_if(got.begin(), got.end(), [&c](const std::string& l) {
            return l.starts_with(std::string("P;") + c.item);
        });
        ASSERT_NE(line, got.end());
        const std::vector<std::string> fields = split(*line, ';');
        ASSERT_EQ(fields.size(), 7u) << *line;
        EXPECT_EQ(fields[5], c.price) << *line;
        w.s.close_all();
    }
}

TEST_F(fourps, a_quantity_wider_than_8_characters_is_refused_and_nothing_is_written)
{
    struct wide
    {
        const char* reason;
        bool on_the_line;
    };
    for (const wide c : {wide{"on the item", false}, wide{"on a build-up line", true}}) {
        SCOPED_TRACE(c.reason);
        auto w = window();
        open(w);
        typed_document d(w);
        d.own_item("100010", "Post", "m3", c.on_the_line ? 1 : 123456.5);
        const long line = d.line("100010", "T300", c.on_the_line ? 100000.0 : 1.0);
        ASSERT_NE(line, 0);
        prompts.answer(ui::button::ok);
        save_as(w, "Weg.4ps");
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_EQ(prompts.questions[0].text,
                  "Post 100010: de hoeveelheid past niet in het 4PS-bestand.");
        EXPECT_FALSE(fs::exists(docs / "Weg.4ps"));
        // 99999.99 is the widest that fits.
        d.quantity("100010", 99999.99);
        d.line_quantity(line, 99999.99);
        save_as(w, "Weg.4ps");
        EXPECT_EQ(prompts.questions.size(), 1u);
        EXPECT_TRUE(fs::exists(docs / "Weg.4ps"));
        fs::remove(docs / "Weg.4ps");
        w.s.close_all();
        prompts.questions.clear();
    }
}

} // namespace
