// The calculation reports' driver: the page numbers of its overlay pass, the
// duplicate-item guard and the document table as it was found.

#include "content/bestek_content.h"
#include "content/content_window.h"
#include "document/admi.h"
#include "document/undo_interface.h"
#include "tests/reports/bestek/calc_fixture.h"

namespace tarnok {
namespace {

// Prints calculation reports with the fixture's run() and judges them by the words read back from
// the PDF, the prompts raised and the state left in the document table. Options and items have to
// be in place before run(), because numbers() and number_end() read the pages of the latest run.
class calc_driver : public calc_fixture
{
public:
    // A check report of three pages: differences, tariffs, totals.
    void three_pages()
    {
        // The item comes first, as buildup() looks up its row and fails without it. The line's 90
        // against the item's 100 leaves a difference of 10.
        item("210010", "post", 1, 100);
        buildup("210010", "A1", 1, 90);
    }
    std::vector<std::string> numbers() const
    {
        // One entry for each page, empty where no number was printed, so a missing number shows at
        // its own place.
        std::vector<std::string> out;
        for (int p = 1; p <= pages(); ++p) {
            std::string found;
            for (const std::string& l : lines(p))
                if (const auto at = l.find("Bladnr."); at != std::string::npos)
                    found = l.substr(at);
            out.push_back(found);
        }
        return out;
    }
    // The right edge of the page number of a page, in points.
    double number_end(int page) const
    {
        // Only words ending within 60 points of the page's top count, and the rightmost gives the
        // edge; 0 when there are none.
        double end = 0;
        for (const auto& w : words_)
            if (w.page == page && w.y_max < 60) end = std::max(end, w.x_max);
        return end;
    }
};

TEST_F(calc_driver, page_numbers)
{
    struct number_case
    {
        std::string why;
        int van, laatste, vaste, eerste;
        std::vector<std::string> expected;
    };
    const std::vector<number_case> cases = {
        {"from 5", 1, 1, 0, 5, {"Bladnr. 5 van 7", "Bladnr. 6 van 7", "Bladnr. 7 van 7"}},
        {"fixed last page",
         1,
         2,
         40,
         2,
         {"Bladnr. 2 van 40", "Bladnr. 3 van 40", "Bladnr. 4 van 40"}},
        {"without van", 0, 1, 0, 1, {"Bladnr. 1", "Bladnr. 2", "Bladnr. 3"}},
    };
    three_pages();
    for (const number_case& c : cases) {
        // Starting at 5, three pages end at 5 + 3 - 1 = 7, while a fixed last page of 40 is
        // printed as given.
        options.ispaginanr1van = c.van;
        options.islaatstepagnr = c.laatste;
        options.laatstepagnrbestek = c.vaste;
        options.eerstepaginanr = c.eerste;
        run("controlecalc");
        EXPECT_EQ(numbers(), c.expected) << c.why;
    }
}

TEST_F(calc_driver, double_sided_numbers_stay_at_the_right_margin)
{
    three_pages();
    options.dubbelzijdig = 1;
    options.margelinks = 3;
    options.margerechts = 1;
    options.ispaginanr1van = 0;
    run("controlecalc");
    ASSERT_EQ(pages(), 3);
    // An inch is 72 points or 2,54 cm, so the 2 cm between the margins come to about 56,7 points.
    const double cm = 72 / 2.54;
    // Page 2 mirrors the margins: its right margin is the left one of page 1.
    EXPECT_NEAR(number_end(1) - number_end(2), (3 - 1) * cm, 1.5);
    EXPECT_NEAR(number_end(3), number_end(1), 1);
    EXPECT_EQ(job_->printcontrol.vsprint.duplex, 3);
}

// The document window's face as the content object sees it.
struct content_face : content_window
{
    no_undo undo;
    neutral_admi administration;
    std::string selected;
    undo_interface& getundo() override { return undo; }
    admi& getadmi() override { return administration; }
    std::string& deficodesgeselecteerd() override { return selected; }
};

TEST_F(calc_driver, duplicate_items_stop_before_any_page)
{
    content_face face;
    bestek_content content(s_, doc_host_, *locals_, face);
    // run() copies the fixture's host over the bestek_host part alone, so this pointer and the
    // check counter last through both runs.
    calc_window.content = &content;
    three_pages();
    run("controlecalc");
    EXPECT_GT(pages(), 0);
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(prompts.busy_spans, 1) << "busy while the report is made";
    EXPECT_EQ(prompts.busy, 0);
    item("210010", "nog eens", 1, 5);
    run("controlecalc");
    EXPECT_EQ(calc_window.duplicate_checks, 2);
    EXPECT_EQ(pages(), 0);
    // The content object's own message is all the user sees.
    EXPECT_EQ(prompts.asked,
              std::vector<std::string>{
                  "Bestekspost 210010 komt twee keer voor.\rDit moet eerst gecorrigeerd worden."});
    EXPECT_EQ(prompts.busy_spans, 1) << "nothing started";
}

TEST_F(calc_driver, document_table_as_it_was_found)
{
    three_pages();
    item("220010", "tweede", 1, 10);
    xbase::table& t = doc();
    t.set_order("");
    t.go(3);
    const long hidden = 2;
    t.set_filter([&t] { return t.recno() != hidden; });
    // Taken after the order, record and filter are set, so only changes made by the run can show.
    const std::string before = table_bytes();
    run("controlecalc");
    EXPECT_TRUE(has("220010 tweede")) << "the user's filter does not hide rows from the report";
    EXPECT_EQ(t.order(), "");
    EXPECT_EQ(t.recno(), 3);
    ASSERT_TRUE(t.has_filter());
    // The filter judges the current record, so the hidden one is made current, after the check of
    // recno().
    t.go(hidden);
    EXPECT_FALSE(t.filter()());
    EXPECT_EQ(table_bytes(), before);
}

TEST_F(calc_driver, codes_without_a_builder_draw_nothing)
{
    three_pages();
    for (const char* code : {"onbekend"}) {
        run(code);
        // A search from position 0 matches only the start of a line, so each printed line must be
        // a page number.
        for (const std::string& l : lines())
            EXPECT_EQ(l.rfind("Bladnr.", 0), 0u) << code << ": " << text();
    }
}

} // namespace
} // namespace tarnok
