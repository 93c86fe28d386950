// The page-number pass of the bestek driver over finished documents of known
// sections, read back from the saved PDF as a reader sees it.

#include "reports/bestek/bestek_print.h"
#include "tests/print/layouts/layout_fixture.h"
#include "tests/reports/bestek/page_number_lines.h"

#include <gtest/gtest.h>

#include <map>

namespace tarnok {
namespace {

// Made as a local object in each test or case, so each has its own document. The options must be
// set before numbered(), which prints and numbers in one go; numbers() reads afterwards.
struct numbering : layout_fixture
{
    // A document of `pages` pages, each holding a word of its own, numbered.
    void numbered(int pages, const page_totals& t, const bestek_window_state& w = {})
    {
        options.afdruk = "bestek";
        r.settabs();
        s.startdoc();
        for (int p = 1; p <= pages; ++p) {
            // Page 1 is there after startdoc(); a break before it would shift every section by
            // one.
            if (p > 1) s.newpage();
            s.currenty(4000);
            s.currentx(0);
            s.text("inhoud" + std::to_string(p));
        }
        // Runs once every page is there: the totals name pages by their place in the whole
        // document.
        number_pages(job, t, w);
    }
    // The "Bladnr." line of each page, empty where there is none.
    std::vector<std::string> numbers(int pages)
    {
        std::vector<std::string> out;
        for (int p = 1; p <= pages; ++p) {
            std::string found;
            for (const std::string& l : line_texts(p))
                if (l.rfind(bladnr_, 0) == 0) found = l;
            out.push_back(found);
        }
        return out;
    }
    // A test in another language sets this to its own word, or numbers() finds nothing.
    std::string bladnr_ = "Bladnr.";
};

using page_number_lines::join;
using page_number_lines::run;

struct numbering_case
{
    std::string why;
    int pages;
    page_totals totals;
    // van 1 adds the last number and 0 leaves the number alone; laatste 2 takes the typed last
    // pages bestek and inschr, where 1 counts them. eerste is the first number of the first
    // section that has pages.
    int eerste, van, laatste, bestek, inschr;
    std::vector<std::string> expected;
};

TEST(numbering_pass, numbers_each_section_by_its_own_rule)
{
    // The totals are running ends: {0, 12, 14, 17} makes pages 1 to 12 the bestek, 13 and 14 the
    // tender form, 15 to 17 the schedule. Starting at 3, the bestek runs to 3 + 12 - 1 = 14 and
    // the others restart at 1. With {0, 0, 2, 5} the bestek is empty, so the form takes the start:
    // 3 and 4.
    const std::vector<numbering_case> cases = {
        {"bestek, tender form, schedule from page 3",
         17,
         {0, 12, 14, 17},
         3,
         1,
         1,
         1,
         1,
         join({run("Bladnr.", 3, 14, "van 14"), run("Bladnr.", 1, 2, "van 2"),
               run("Bladnr.", 1, 3, "van 3")})},
        {"the page number alone",
         17,
         {0, 12, 14, 17},
         3,
         0,
         1,
         1,
         1,
         join({run("Bladnr.", 3, 14, ""), run("Bladnr.", 1, 2, ""), run("Bladnr.", 1, 3, "")})},
        {"typed last pages, the schedule keeps its count",
         17,
         {0, 12, 14, 17},
         1,
         1,
         2,
         40,
         6,
         join({run("Bladnr.", 1, 12, "van 40"), run("Bladnr.", 1, 2, "van 6"),
               run("Bladnr.", 1, 3, "van 3")})},
        {"tender documents alone start at the first number",
         5,
         {0, 0, 2, 5},
         3,
         1,
         1,
         1,
         1,
         join({run("Bladnr.", 3, 4, "van 4"), run("Bladnr.", 1, 3, "van 3")})},
        {"a schedule alone starts at the first number",
         3,
         {0, 0, 0, 3},
         5,
         1,
         1,
         1,
         1,
         run("Bladnr.", 5, 7, "van 7")},
    };
    for (const numbering_case& c : cases) {
        numbering f;
        f.options.dubbelzijdig = 0;
        f.options.eerstepaginanr = c.eerste;
        f.options.ispaginanr1van = c.van;
        f.options.islaatstepagnr = c.laatste;
        f.options.laatstepagnrbestek = c.bestek;
        f.options.laatstepagnrinschr = c.inschr;
        f.numbered(c.pages, c.totals);
        EXPECT_EQ(f.numbers(c.pages), c.expected) << c.why;
        EXPECT_EQ(f.s.duplex(), 1) << c.why;
    }
}

TEST(numbering_pass, double_sided_pages_mirror_number_and_margins)
{
    numbering f;
    f.options.dubbelzijdig = 1;
    f.options.margelinks = 2;
    f.options.margerechts = 1;
    f.numbered(3, {0, 3, 3, 3});
    ASSERT_EQ(f.numbers(3), run("Bladnr.", 1, 3, "van 3"));
    const auto* even = f.word("Bladnr.", 2);
    const auto* odd = f.word("Bladnr.", 3);
    ASSERT_TRUE(even && odd);
    // Page 2 has the right margin of 1 cm on the left: the number at the first column.
    const double cm = 566.9291338583 / 20;
    EXPECT_NEAR(even->x_min, 1 * cm, 1.5) << "even page: at the left, margins exchanged";
    const auto* of = f.word("3", 3);
    ASSERT_NE(of, nullptr);
    EXPECT_GT(odd->x_min, 300) << "odd page: right-aligned";
    EXPECT_EQ(f.s.duplex(), 3);
}

TEST(numbering_pass, contents_move_to_the_front_without_numbers)
{
    numbering f;
    f.options.dubbelzijdig = 0;
    bestek_window_state w;
    // The contents are printed last, as pages 21 and 22 behind the 20 counted ones. Moved to the
    // front they become 1 and 2, so the old page 1 is page 3, n[2], and still numbered 1.
    w.inhoudeerste = 21;
    w.inhoudlaatste = 22;
    f.numbered(22, {0, 20, 20, 20}, w);
    const auto n = f.numbers(22);
    EXPECT_EQ(n[0], "");
    EXPECT_EQ(n[1], "");
    EXPECT_EQ(f.page_text(1).find("inhoud21"), 0u) << f.page_text(1);
    EXPECT_EQ(n[2], "Bladnr. 1 van 20");
    EXPECT_EQ(n[21], "Bladnr. 20 van 20");
}

TEST(numbering_pass, language_49_prints_its_own_words)
{
    numbering f;
    f.options.dubbelzijdig = 0;
    f.options.taal = 49;
    const std::map<std::string, std::string> german = {{"tekstBladnr", "Blatt"},
                                                       {"tekstBladnrVan", "von"}};
    // Has to be set before numbered(), which fetches the words; nullopt stands for a key or
    // language without a translation.
    f.job.vertaal = [&](const std::string& key, int taal) -> std::optional<std::string> {
        if (taal != 49 || !german.count(key)) return std::nullopt;
        return german.at(key);
    };
    f.bladnr_ = "Blatt";
    f.numbered(2, {0, 2, 2, 2});
    EXPECT_EQ(f.numbers(2), run("Blatt", 1, 2, "von 2"));
}

TEST(numbering_pass, two_runs_give_the_same_words_in_the_same_places)
{
    auto boxes = [] {
        numbering f;
        // Sections of 2, 1 and 1 pages, so all three are numbered in each run.
        f.numbered(4, {0, 2, 3, 4});
        std::string out;
        for (const auto& w : f.words())
            out += w.text + "@" + std::to_string(int(w.x_min * 10)) + "," +
                   std::to_string(int(w.y_min * 10)) + ";";
        return out;
    };
    EXPECT_EQ(boxes(), boxes());
}

} // namespace
} // namespace tarnok
