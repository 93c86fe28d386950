// The tariff summary through the real driver: its two sections, the shares of the tariff
// total and the program's clipboard table left alone.

#include "content/program_clipboard.h"
#include "document/document_table.h"
#include "tests/reports/bestek/calc_fixture.h"
#include "tests/temp_table_paths.h"
#include "window/selection/line_selection.h"

namespace tarnok {
namespace {

class calc_tariff_summary : public calc_fixture
{
public:
    void SetUp() override
    {
        calc_fixture::SetUp();
        options.samenvattingcijfers = 2;
        item("210010", "Grondwerk", 1, 100);
        buildup("210010", "A101", 2, 10);
        buildup("210010", "A102", 1, 30);
        buildup("210010", "B201", 1, 50);
        item("220010", "Zonder inschrijving", 1, 0);
        buildup("220010", "A101", 1, 100);
        item("990010", "Stelpost", 1, 40);
        buildup("990010", "C301", 1, 40);
    }
};

TEST_F(calc_tariff_summary, summary_and_detail_with_shares_of_the_total)
{
    run("tarievensamenvatting");
    ASSERT_EQ(pages(), 2);
    EXPECT_EQ(lines_with("A1", 1), std::vector<std::string>{"A1 Onbekend 150,00 62,5%"});
    EXPECT_TRUE(has("B2 Onbekend 50,00 20,8%", 1));
    // The budget items' lines count in the summary, not in the detail.
    EXPECT_TRUE(has("C3 Onbekend 40,00 16,7%", 1));
    EXPECT_TRUE(has("Totaal 240,00 100%", 1));
    EXPECT_TRUE(has("Tarievensamenvatting - Gedetailleerd", 2));
    EXPECT_TRUE(has("21 GRONDWERK", 2)) << text(2);
    EXPECT_TRUE(has("A1 Onbekend 50,00 20,8%", 2));
    EXPECT_TRUE(has("Totaal 21 100,00 41,7%", 2));
    EXPECT_TRUE(has("TOTAAL 100,00 100%", 2));
    // A post group of tender amount 0, and the budget items, are not listed.
    EXPECT_FALSE(has("22 ", 2)) << text(2);
    EXPECT_FALSE(has("C3", 2));
    EXPECT_FALSE(has("99", 2));
}

TEST_F(calc_tariff_summary, options_choose_the_sections)
{
    struct section_case
    {
        int summary, detail, pages;
        bool summary_shown, detail_shown;
    };
    for (const section_case& c : std::vector<section_case>{
             {1, 0, 1, true, false}, {0, 1, 1, false, true}, {0, 0, 1, false, false}}) {
        options.c_tarsamen1 = c.summary;
        options.c_tarsamen2 = c.detail;
        run("tarievensamenvatting");
        EXPECT_EQ(pages(), c.pages);
        EXPECT_EQ(has("Totaal 240,00"), c.summary_shown) << c.summary << c.detail;
        EXPECT_EQ(has("Gedetailleerd"), c.detail_shown) << c.summary << c.detail;
        if (!c.summary && !c.detail) {
            for (const std::string& l : lines())
                EXPECT_EQ(l.rfind("Bladnr.", 0), 0u) << "no page header: " << l;
        }
    }
}

TEST_F(calc_tariff_summary, zero_tariff_total_prints_no_shares)
{
    make_from_template("2015 bestek.zps");
    fixed_estimate();
    item("210010", "Grondwerk", 1, 100);
    buildup("210010", "A101", 1, 0);
    run("tarievensamenvatting");
    EXPECT_EQ(lines_with("A1", 1), std::vector<std::string>{"A1 Onbekend 0,00"});
    EXPECT_TRUE(has("Totaal 0,00 100%", 1));
    EXPECT_TRUE(has("Totaal 21 0,00 0,0%", 2));
    EXPECT_TRUE(has("TOTAAL 0,00 100%", 2));
    EXPECT_FALSE(has("nan")) << text();
    EXPECT_FALSE(has("inf")) << text();
}

TEST_F(calc_tariff_summary, the_program_clipboard_keeps_its_rows)
{
    // Item 210010 copied as the window's copy does it: selected from its head row, its rows
    // written into the buffer, the selection cleared.
    const scoped_temp_table_paths paths(data_.string());
    const fs::path file = data_ / "_rawcopytemp.dbf";
    xbase::table& t = s_.select(doc_host_.alias);
    t.set_order("zp1");
    ASSERT_TRUE(document::seek_row(t, "2321001000"));
    line_selection selection;
    selection.myselect(t, *locals_, {}, false, false, selecting_for::copy);
    xbase::table& clip = write_copy_buffer(s_, t, file);
    const long copied = clip.reccount();
    ASSERT_GE(copied, 4) << "the item's head, text and build-up rows";
    clip.flush();
    selection.myselect(t, *locals_, {}, true);
    s_.select(doc_host_.alias);
    std::ifstream before_in(file, std::ios::binary);
    const std::string before{std::istreambuf_iterator<char>(before_in), {}};
    run("tarievensamenvatting");
    clip.flush();
    std::ifstream after_in(file, std::ios::binary);
    const std::string after{std::istreambuf_iterator<char>(after_in), {}};
    EXPECT_EQ(after, before);
    EXPECT_EQ(clip.reccount(), copied);
}

} // namespace
} // namespace tarnok

namespace tarnok {
namespace {

TEST_F(calc_tariff_summary, a_group_named_by_its_master_element)
{
    element("A1", "Grondverzet", 0);
    run("tarievensamenvatting");
    EXPECT_TRUE(has("A1 Grondverzet 150,00 62,5%", 1)) << text(1);
    EXPECT_TRUE(has("B2 Onbekend 50,00 20,8%", 1));
    EXPECT_TRUE(has("A1 Grondverzet 50,00 20,8%", 2)) << text(2);
}

} // namespace
} // namespace tarnok

namespace tarnok {
namespace {

// Automatic tariffs priced by the engine, each group at its own line, though the window
// stands on C301: B201 at the tariff list's price raised by 20%, A101 at the list's price
// that the last price typed on one of its lines (100) made, the free tariff A199, which the
// list does not keep, at the price of each of its lines.
TEST_F(calc_tariff_summary, automatic_tariffs_priced_at_their_own_lines)
{
    fixed_estimate(false);
    raise("210010", "B201", 20);
    buildup("210010", "A199", 1, 10);
    buildup("220010", "A199", 1, 100);
    buildup("990010", "C301", 0, 40);
    run("tarievensamenvatting");
    // 3 x 100 + 30 + 10 + 100.
    EXPECT_TRUE(has("A1 Onbekend 440,00", 1)) << text(1);
    EXPECT_TRUE(has("B2 Onbekend 60,00", 1)) << text(1);
    EXPECT_TRUE(has("Totaal 540,00 100%", 1)) << text(1);
    EXPECT_TRUE(has("Totaal 21 300,00", 2)) << text(2);
    EXPECT_DOUBLE_EQ(sheet_price("210010", "B201"), 60);
    EXPECT_DOUBLE_EQ(sheet_price("220010", "A101"), 100);
}

} // namespace
} // namespace tarnok
