// What the line loop and the appendices print around the items: the tender schedule, the
// contents on their own sheets, the tender-sum block and the estimate's comparisons.

#include "tests/reports/bestek/bestek_fixture.h"
#include "tests/reports/bestek/calc_fixture.h"
#include "tests/reports/bestek/received_bestek.h"

namespace tarnok {
namespace {

class appendices : public bestek_fixture
{
public:
    void SetUp() override
    {
        bestek_fixture::SetUp();
        options.dubbelzijdig = 0;
        options.weduwewezen = 0;
        options.nieuwepaginabijxcijfers = 0;
        options.b_bijdrageformulier = 0;
    }
    // A client's 2010 bestek read in, its deel 23 with `headings` headings, each of two
    // digits with one item.
    void headings(int count)
    {
        make_received_2010(*this);
        // The document has the tail's headings 9 and 91 already.
        for (int h = 1, made = 0; made < count; ++h) {
            const std::string n = (h < 10 ? "0" : "") + std::to_string(h);
            if (n[0] == '9') continue;
            ++made;
            heading(n, "HOOFDSTUK " + n);
            // An item's number leaves two digits for its heading.
            if (n.size() == 2) item(n + "0010", "post van hoofdstuk " + n, 1, 10);
        }
    }
    int count(const std::string& what) const
    {
        int n = 0;
        for (const std::string& l : lines())
            if (l.find(what) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(appendices, contents_double_sided_begin_odd_and_fill_whole_sheets)
{
    for (int body : {40, 75, 160}) {
        headings(body);
        options.dubbelzijdig = 1;
        options.b_inschrijfstaat = 0;
        print("bestek");
        ASSERT_GT(window.inhoudeerste, 0) << body;
        const int sheets = window.inhoudlaatste - window.inhoudeerste + 1;
        EXPECT_EQ(window.inhoudeerste % 2, 1) << body << ": contents begin on an odd page";
        EXPECT_EQ(sheets % 2, 0) << body << ": an even number of contents pages";
        EXPECT_EQ(window.inhoudlaatste, pages());
        // Moved to the front: the first page holds entries and no page number.
        EXPECT_TRUE(has("HOOFDSTUK 01", 1)) << body << text(1);
        EXPECT_FALSE(has("Bladnr.", 1));
        EXPECT_TRUE(has("Bladnr. 1 van", sheets + 1)) << body << ": " << text(sheets + 1);
    }
}

// Double-sided, nine pages (the free paragraphs of part 21, the headings of part 23 and the
// client's bestek's tender form) and three pages of their contents: an empty page 10, the
// contents on pages 11 to 13 and an empty 14, moved in front of the bestek.
TEST_F(appendices, contents_of_three_pages_after_nine_double_sided)
{
    make_received_2010(*this);
    // As many paragraphs as the free part numbers, each as the insert menu adds it.
    for (int k = 1; k <= 99; ++k) {
        const std::string n = (k < 10 ? "0" : "") + std::to_string(k);
        para("21", n, "Paragraaf " + std::to_string(k), "");
    }
    for (int h = 1; h <= 55; ++h) {
        const std::string n = (h < 10 ? "0" : "") + std::to_string(h);
        heading(n, "Hoofdstuk " + n);
    }
    options.dubbelzijdig = 1;
    options.b_inschrijfstaat = 0;
    print("bestek");
    EXPECT_EQ(window.inhoudeerste, 11);
    EXPECT_EQ(window.inhoudlaatste, 14);
    ASSERT_EQ(pages(), 14);
    // In the PDF: contents 1 to 4, the bestek's pages 1 to 10 behind them.
    const auto entries = [&](int p) { return has("PARAGRAAF", p) || has("HOOFDSTUK", p); };
    for (int p = 1; p <= 3; ++p) {
        EXPECT_TRUE(entries(p)) << p << ": " << text(p);
        EXPECT_FALSE(has("Bladnr.", p)) << "no number on the contents: " << text(p);
    }
    EXPECT_FALSE(entries(4)) << "the contents' empty back: " << text(4);
    EXPECT_TRUE(has("Bladnr. 1", 5)) << text(5);
    EXPECT_TRUE(has("PARAGRAAF 99", 10)) << text(10);
    EXPECT_TRUE(has("HOOFDSTUK 55", 12)) << text(12);
    EXPECT_FALSE(entries(14) || has("Bladnr.", 14)) << "page 10 is the empty back: " << text(14);
}

TEST_F(appendices, no_entries_no_contents)
{
    make_received_2010(*this);
    item("010010", "post zonder hoofdstuk", 1, 10);
    item("010020", "nog een post", 1, 10);
    options.b_inschrijfstaat = 0;
    print("bestek");
    EXPECT_EQ(window.inhoudeerste, 0);
    EXPECT_TRUE(has("Bladnr. 1", 1)) << text(1);
}

TEST_F(appendices, tender_schedule_with_its_subtotal_before_the_tail_numbered_apart)
{
    headings(2);
    item("920010", "Uitvoeringskosten", 0, 150);
    item("020011", "subpost");
    options.b_inschrijfstaat = 1;
    options.printinhoudsopgave = 0;
    print("bestek");
    const int schedule = page_of("SUBTOTAAL");
    ASSERT_GT(schedule, 1) << text();
    EXPECT_EQ(count("Uitvoeringskosten"), 1) << "the tail item only in the schedule";
    // Without part "39" the cover is a page of its own all the same, numbered with the
    // schedule.
    const int cover = schedule - 1;
    EXPECT_TRUE(has("Bladnr. 1 van " + std::to_string(pages() - cover + 1), cover)) << text(cover);
    EXPECT_FALSE(has("post van hoofdstuk", cover)) << text(cover);
    EXPECT_TRUE(has("post van hoofdstuk 01", schedule)) << text(schedule);
    EXPECT_EQ(count("post van hoofdstuk 01"), 2) << "once in the bestek, once after";
}

TEST_F(appendices, estimate_tender_sum_once_whether_or_not_part_38_follows)
{
    for (const bool more : {false, true}) {
        headings(2);
        if (more) {
            // A paragraph of the free part as the insert menu adds it, a second line added
            // by the line editor.
            line_after(para("38", "01", "Na de begroting", "Tekst na de begroting."),
                       "Nog meer tekst.");
        }
        options.c_btw = 0;
        options.b_inschrijfstaat = 0; // as the print dialog sets it for estimates
        print("calculatie");
        EXPECT_EQ(count("Aannemingssom"), 1) << more << ": " << text();
        if (more) {
            EXPECT_GT(page_of("begroting."), page_of("Aannemingssom,"));
        }
    }
}

TEST_F(appendices, an_estimate_prints_no_page_for_a_free_part_of_titles_only)
{
    headings(1);
    // A new document's free part before the tender documents holds its titles only.
    ASSERT_NE(record_of("38", "", 1), 0);
    ASSERT_EQ(record_of("38", "01", 0), 0);
    options.c_btw = 0;
    options.b_inschrijfstaat = 0;
    options.printinhoudsopgave = 0;
    print("calculatie");
    EXPECT_EQ(page_of("Aannemingssom,"), pages()) << text();
}

// A build-up's line as the drop of a tariff on the item inserts it, on the calculation's
// engine.
class estimate_appendices : public calc_fixture
{
};

TEST_F(estimate_appendices, cost_price_and_difference_after_each_build_up)
{
    item("010010", "met onderbouwing", 1, 100);
    buildup("010010", "T100", 2, 30);
    item("010020", "zonder", 1, 50);
    options.c_verschil = 1;
    options.c_btw = 0;
    print("calculatie");
    EXPECT_TRUE(has("Kostprijs 010010:")) << text();
    EXPECT_TRUE(has("Verschil:")) << text();
    EXPECT_FALSE(has("Kostprijs 010020:")) << text();
}

} // namespace
} // namespace tarnok
