// The Agresso records written through the save-as: one 106-character record per
// build-up line with the project code, line type, product, hundredths of quantity and
// price, unit and text; too-wide numbers refused.

#include "writer_fixture.h"

#include "../quiet_content_window.h"
#include "content/bestek_content.h"

namespace {

using namespace writer_fixture;

class agresso : public writers
{
public:
    // Free tariffs of price index 2 go out as product "VRIJ-2".
    static void free_tariffs_of_index_2(writer_window& w)
    {
        xbase::table& index = w.s.get("prijsidx");
        for (index.go_top(); !index.eof(); index.skip())
            if (index.get("nummer").as_number() == 2)
                index.set("abwvrij", xbase::value(std::string("VRIJ-2")));
    }
    void fill(writer_window& w)
    {
        free_tariffs_of_index_2(w);
        w.s.select(w.alias);
        auto& t = w.s.get(w.alias);
        add(t, {.indicatief = "10    00", .tekst = "Grondwerk"});
        add(t, {.indicatief = "10001000",
                .tekst = "Ontgraven van de sleuf over de hele lengte van het werk, met afvoer"});
        const auto line = [&](const std::string& code, double index_kind, const char* unit,
                              double q, const std::string& text, double regelnr = 1,
                              const char* kind = "") {
            add(t, {.indicatief = "100010CC",
                    .regelnr = regelnr,
                    .eenheid = unit,
                    .hoofdcode = code,
                    .aard_regel = kind,
                    .tekst = text,
                    .hoeveelhd = q});
            t.set("prijsindex", xbase::value(index_kind));
        };
        line("ABCDE12345", 1, "uur", 12.35, "Grondwerker met een omschrijving van meer dan 30");
        line("VRIJ99", 2, "m3", 2, "Vrij tarief");
        line("T300", 0, "m3", 1, "Zand\r\ngeleverd");
        line("XYZXYQ7", 7, "stuks", 0.5, "Diversen");
        line("W100", 1, "m3", 1, "Pakket", 1, "W");
        line("ABCDE999", 1, "m3", 1, "Tweede regel", 2);
        // T300 at the sample's price; the others, which it lacks, typed.
        type_price(w, "ABCDE12345", 3.5);
        type_price(w, "VRIJ99", 10);
        type_price(w, "XYZXYQ7", 1);
    }
};

TEST_F(agresso, one_record_of_106_characters_per_build_up_line)
{
    struct project_case
    {
        const char* reason;
        const char* code; // nullptr: no record 03000026
        std::string written;
    };
    const project_case cases[] = {
        {"the project code of record 03000026", " P-2026 ", l("P-2026", 12)},
        {"no record: 12 blanks", nullptr, blank(12)},
    };
    for (const project_case& c : cases) {
        SCOPED_TRACE(c.reason);
        auto w = window();
        open(w);
        fill(w);
        if (c.code) add(w.s.get(w.alias), {.part = "03", .indicatief = "000026", .tekst = c.code});
        save_as(w, "Weg.ATX");
        EXPECT_FALSE(fs::exists(docs / "Weg.ATX"));
        const std::string p = c.written;
        // In the table's order: by code within the item.
        const std::vector<std::string> want = {
            p + "000001" + l("12345", 15) + r("1235", 10) + "uur" + r("350", 10) +
                l("Grondwerker met een omschrijvi", 50),
            p + "000004" + blank(15) + r("100", 10) + "m3 " + r("1795", 10) +
                l("Zandgeleverd", 50),
            p + "000002" + l("VRIJ-2", 15) + r("200", 10) + "m3 " + r("1000", 10) +
                l("Ontgraven van de sleuf over de hele lengte van het", 50),
            p + "000004" + blank(15) + r("50", 10) + "stu" + r("100", 10) + l("Diversen", 50),
        };
        const std::vector<std::string> got = lines_of(docs / "Weg.txt");
        EXPECT_EQ(got, want);
        for (const std::string& g : got)
            EXPECT_EQ(text::len(g), 106);
        w.s.close_all();
    }
}

TEST_F(agresso, a_price_wider_than_10_characters_is_refused)
{
    auto w = window();
    open(w);
    auto& t = w.s.get(w.alias);
    add(t, {.indicatief = "10001000", .tekst = "Post"});
    add(t, {.indicatief = "100010CC",
            .regelnr = 1,
            .hoofdcode = "T100",
            .tekst = "Veel",
            .hoeveelhd = 1});
    type_price(w, "T100", 1e9);
    prompts.answer(ui::button::ok);
    save_as(w, "Weg.ATX");
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text,
              "Post 100010: de prijs past niet in het Agresso-bestand.");
    EXPECT_FALSE(fs::exists(docs / "Weg.txt"));
}

// An item the catalogue insertion writes holds its text in its rich text only; the record
// of type 2 still carries the item's text.
TEST_F(agresso, a_record_of_type_2_carries_the_text_of_an_item_inserted_from_the_catalogue)
{
    auto w = window();
    open(w);
    free_tariffs_of_index_2(w);
    w.s.open(fs::path(SAMPLE_DATA_DIR) / "cat2010.dbf", "cat");
    w.s.select(w.alias);
    quiet_content_window quiet;
    tarnok::bestek_content content(w.s, w, w.window_locals(), quiet);
    ASSERT_TRUE(content.insertbestekspost("100010", "711010", {}));
    auto& t = w.s.select(w.alias);
    add(t, {.indicatief = "100010CC",
            .regelnr = 1,
            .eenheid = "m3",
            .hoofdcode = "VRIJ99",
            .tekst = "Vrij tarief",
            .hoeveelhd = 2});
    t.set("prijsindex", xbase::value(2.0));
    type_price(w, "VRIJ99", 10);
    save_as(w, "Weg.ATX");
    const std::vector<std::string> got = lines_of(docs / "Weg.txt");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(text::substr(got[0], 13, 6), "000002");
    EXPECT_EQ(text::right(got[0], 50), l("Ontgraven van proefgrond", 50));
    w.s.close_all();
}

} // namespace
