// The Agresso records written through the save-as: one 106-character record per
// build-up line with the project code, line type, product, hundredths of quantity and
// price, unit and text; too-wide numbers refused.

#include "writer_fixture.h"

#include "masterdata/forms/code_tables.h"

namespace {

using namespace writer_fixture;

class agresso : public writers
{
public:
    // Free tariffs of price index 2 go out as product "VRIJ-2": typed in the price-index
    // window of the RVLD mode.
    static void free_tariffs_of_index_2(const fs::path& data)
    {
        master_window_host host;
        tarnok::stam_env env = master_env(data);
        env.isrvld = true;
        tarnok::frmprijsindex w(host.menus, env);
        ASSERT_TRUE(w.Init("2"));
        QLineEdit* code = w.findChild<QLineEdit*>("txtAbwvrij");
        ASSERT_NE(code, nullptr);
        type_line(code, "VRIJ-2");
        w.cmdSave();
        host.expect_no_questions();
    }
    // Tariffs of price indexes 1, 2 and one past the Agresso kinds, which the sample lacks.
    void master_data(writer_window& w)
    {
        enter_master_data(w, [&] {
            free_tariffs_of_index_2(data);
            element_entry::enter_elements(
                data, 0, "00",
                {{"ABCDE12345",
                  {{"opmerking", "Grondwerker met een omschrijving van meer dan 30"},
                   {"eenheid_c", "uur"},
                   {"bedrag", "3.5"},
                   {"prijsindex", "1"}}},
                 {"VRIJ99",
                  {{"opmerking", "Vrij tarief"},
                   {"eenheid_c", "m3"},
                   {"bedrag", "10"},
                   {"prijsindex", "2"}}},
                 {"XYZXYQ7",
                  {{"opmerking", "Diversen"},
                   {"eenheid_c", "stuk"},
                   {"bedrag", "1"},
                   {"prijsindex", "7"}}}});
        });
    }
    void fill(writer_window& w)
    {
        master_data(w);
        typed_document d(w);
        d.heading("10", "Grondwerk");
        d.own_item("100010",
                   "Ontgraven van de sleuf\r\nover de hele lengte van het werk, met afvoer", "m3",
                   20);
        for (const auto& [number, q] : std::vector<std::pair<const char*, double>>{
                 {"ABCDE12345", 12.35}, {"VRIJ99", 2}, {"T300", 1}, {"XYZXYQ7", 0.5}})
            EXPECT_NE(d.line("100010", number, q), 0) << number;
        // The package's own line writes none; its lines (T100 and T200, 0.05 a cubic
        // metre) do.
        d.package("100010", 0, "01", "W100");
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
        if (c.code) typed_document(w).work("Weg", "P-17", c.code);
        save_as(w, "Weg.ATX");
        EXPECT_FALSE(fs::exists(docs / "Weg.ATX"));
        const std::string p = c.written;
        // In the table's order: by code within the item, the package's lines after. A
        // record of kind 2 carries the item's text, its first 50 characters with the line
        // break dropped; the others their own, cut at 30.
        const std::string item_text = "Ontgraven van de sleufover de hele lengte van he";
        const std::vector<std::string> want = {
            p + "000001" + l("12345", 15) + r("1235", 10) + "uur" + r("350", 10) +
                l("Grondwerker met een omschrijvi", 50),
            p + "000004" + blank(15) + r("100", 10) + "m3 " + r("1795", 10) +
                l("Zand 0/2 mm, geleverd", 50),
            p + "000002" + l("VRIJ-2", 15) + r("200", 10) + "m3 " + r("1000", 10) +
                l(item_text, 50),
            p + "000004" + blank(15) + r("50", 10) + "stu" + r("100", 10) + l("Diversen", 50),
            p + "000001" + blank(15) + r("100", 10) + "uur" + r("4500", 10) +
                l("Grondwerker", 50),
            p + "000002" + blank(15) + r("100", 10) + "uur" + r("9975", 10) + l(item_text, 50),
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
    typed_document d(w);
    d.own_item("100010", "Post");
    EXPECT_NE(d.line("100010", "T100", 1), 0);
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
    master_data(w);
    typed_document d(w);
    d.item("100010", "711010");
    EXPECT_NE(d.line("100010", "VRIJ99", 2), 0);
    type_price(w, "VRIJ99", 10);
    save_as(w, "Weg.ATX");
    const std::vector<std::string> got = lines_of(docs / "Weg.txt");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(text::substr(got[0], 13, 6), "000002");
    EXPECT_EQ(text::right(got[0], 50), l("Ontgraven van proefgrond", 50));
    w.s.close_all();
}

} // namespace
