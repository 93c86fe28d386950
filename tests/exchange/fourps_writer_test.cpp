// The 4PS lines written through the save-as: "P" lines of items and headings with the
// price rules of the calculation and the administration module, "T" lines of build-up
// lines at the engine's price before surcharges, separators in texts, and the refusal of
// a quantity that does not fit.

#include "writer_fixture.h"

#include "document/locals.h"

namespace {

using namespace writer_fixture;

class fourps : public writers
{
};

TEST_F(fourps, items_headings_and_build_up_lines_in_item_order)
{
    auto w = window();
    open(w);
    auto& t = w.s.get(w.alias);
    add(t, {.indicatief = "10    00", .tekstrtf = "Grondwerk; sloop"});
    add(t, {.indicatief = "10001000",
            .tekstrtf = "Ontgraven\r\ngrond, \xc3\xab",
            .eenheid = "m3",
            .code_hvh = "V",
            .hoeveelhd = 12.5,
            .calcbedrag = 52.5});
    add(t, {.indicatief = "10001000", .regelnr = 1, .tekstrtf = "tekst", .hoeveelhd = 12.5});
    add(t, {.indicatief = "100010CC", .regelnr = 1, .tekstrtf = "Pakket", .aard_regel = "W"});
    add(t, {.indicatief = "100010CC",
            .regelnr = 1,
            .tekstrtf = "Grondwerker;\textra",
            .eenheid = "uur ",
            .hoofdcode = "T100",
            .hoeveelhd = 10});
    add(t, {.indicatief = "100010CC",
            .regelnr = 2,
            .tekstrtf = "Zand",
            .eenheid = "m3",
            .hoofdcode = "Z1",
            .hoeveelhd = 1.25});
    add(t, {.indicatief = "92001000", .tekstrtf = "Winst", .eenheid = "%", .code_hvh = "N"});
    t.set("calcperc", xbase::value(5.0));
    // T100's price in the list under the sample's 45; Z1, which the master data lacks.
    type_price(w, "T100", 40);
    type_price(w, "Z1", 17.955);
    w.window_locals().fold_mode = "CALC";
    save_as(w, "Weg.4ps");
    EXPECT_EQ(bytes_of(docs / "Weg.4ps"),
              text::to_cp1252("Calculatie " + (docs / "Weg.bst").string() +
                              "\r\n"
                              "\r\n"
                              "P;10    ;Grondwerk  sloop;;;;\r\n"
                              "P;100010;Ontgraven grond, \xc3\xab;m3;12.50;4.20;V\r\n"
                              "T;100010;T100;Grondwerker \textra;uur;40.00;10.00\r\n"
                              "T;100010;Z1;Zand;m3;17.96;1.25\r\n"
                              "P;920010;Winst;%;0.00;5.00;N\r\n"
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
        {"EUR without percentage gives 0", "ADMI", "100010", "eur ", 0, 10, 0, "V", "0.00"},
        {"GLD with a percentage keeps its price", "ADMI", "100010", "GLD", 0, 10, 2, "V", "1.00"},
        {"administration rounds to its decimals, the file to 2", "ADMI", "100010", "m3", 3, 10, 0,
         "V", "3.33"},
    };
    for (const price_case& c : cases) {
        SCOPED_TRACE(c.reason);
        auto w = window();
        open(w);
        auto& t = w.s.get(w.alias);
        add(t, {.indicatief = std::string(c.item) + "00",
                .tekstrtf = "Post",
                .eenheid = c.unit,
                .code_hvh = c.code_hvh,
                .hoeveelhd = c.quantity,
                .calcbedrag = c.amount});
        t.set("calcperc", xbase::value(c.percentage));
        w.window_locals().fold_mode = c.module;
        w.window_locals().prijs_decimals = 4;
        save_as(w, "Weg.4PS");
        const std::vector<std::string> got = lines_of(docs / "Weg.4PS");
        ASSERT_EQ(got.size(), 4u);
        const std::vector<std::string> fields = split(got[2], ';');
        ASSERT_EQ(fields.size(), 7u) << got[2];
        EXPECT_EQ(fields[5], c.price) << got[2];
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
        auto& t = w.s.get(w.alias);
        add(t, {.indicatief = "10001000",
                .tekstrtf = "Post",
                .eenheid = "m3",
                .hoeveelhd = c.on_the_line ? 1 : 123456.5});
        add(t, {.indicatief = "100010CC",
                .regelnr = 1,
                .tekstrtf = "Zand",
                .hoofdcode = "Z1",
                .hoeveelhd = c.on_the_line ? 100000.0 : 1.0});
        prompts.answer(ui::button::ok);
        save_as(w, "Weg.4ps");
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_EQ(prompts.questions[0].text,
                  "Post 100010: de hoeveelheid past niet in het 4PS-bestand.");
        EXPECT_FALSE(fs::exists(docs / "Weg.4ps"));
        // 99999.99 is the widest that fits.
        t.go_bottom();
        t.set("hoeveelhd", xbase::value(99999.99));
        t.skip(-1);
        t.set("hoeveelhd", xbase::value(99999.99));
        save_as(w, "Weg.4ps");
        EXPECT_EQ(prompts.questions.size(), 1u);
        EXPECT_TRUE(fs::exists(docs / "Weg.4ps"));
        fs::remove(docs / "Weg.4ps");
        w.s.close_all();
        prompts.questions.clear();
    }
}

} // namespace
