// A memo text through the builders of action 8: its lines, pages and title.

#include "tests/reports/bestek/plan_fixture.h"

#include "reports/bestek/memo_print.h"

namespace tarnok {
namespace {

class memo_print : public plan_fixture
{
};

TEST(memo_lines, lines_break_at_line_ends_and_wrap_within_130_characters)
{
    // Exactly at the limit and one past it: 130 letters stay one line, and the 131st, with no
    // blank to break at, starts a line of its own.
    const std::string a130(130, 'a'), a131(131, 'a');
    std::string umlauts;
    for (int i = 0; i < 65; ++i)
        umlauts += "\xC3\xAB" "e"; // 130 characters, 195 bytes
    // The two woord rows differ by one letter: 6 + 124 = 130 characters still fit, while 6 + 125 =
    // 131 break at the blank, which is dropped. An empty text gives no lines at all, but empty
    // lines before text are kept.
    const struct
    {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {a130, {a130}},
        {a131, {a130, "a"}},
        {umlauts, {umlauts}},
        {"een\r\ntwee\nDrie", {"een", "twee", "Drie"}},
        {"woord " + std::string(124, 'b') + " staart", {"woord " + std::string(124, 'b'), "staart"}},
        {"woord " + std::string(125, 'b') + " staart", {"woord", std::string(125, 'b'), "staart"}},
        {"\r\n\r\nna", {"", "", "na"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(memo_lines(c.text), c.lines) << c.text;
}

TEST_F(memo_print, the_title_once_then_the_lines_over_landscape_pages)
{
    std::string text;
    for (int i = 1; i <= 120; ++i)
        text += "Logregel" + std::to_string(i) + "\r\n";
    // Off beforehand, so the check after the run shows that action 8 itself turns the preview on.
    options.preview = false;
    run(8, "", text, "Bestek repareren");
    EXPECT_TRUE(options.preview);
    ASSERT_GT(pages(), 2);
    EXPECT_EQ(count("Bestek repareren"), 1);
    EXPECT_EQ(page_of("Bestek"), 1);
    // The line end after Logregel120 adds no page behind it.
    EXPECT_EQ(page_of("Logregel120"), pages());
    EXPECT_FALSE(has("Bladnr."));
    const std::string size = pdf_tools::info(pdf_)["Page size"];
    double width = 0, height = 0;
    ASSERT_EQ(std::sscanf(size.c_str(), "%lf x %lf", &width, &height), 2) << size;
    EXPECT_GT(width, height) << size;
    // Every line once, in order.
    int previous = 0;
    for (int i = 1; i <= 120; ++i) {
        const auto* w = word("Logregel" + std::to_string(i));
        ASSERT_TRUE(w) << i;
        EXPECT_GE(w->page, previous);
        previous = w->page;
    }
}

TEST_F(memo_print, an_empty_text_prints_its_title_alone)
{
    run(8, "", "", "Leeg logboek");
    ASSERT_EQ(pages(), 1);
    // An exact match, so a second line on the page would fail.
    EXPECT_EQ(text(), "Leeg logboek | ");
}

} // namespace
} // namespace tarnok
