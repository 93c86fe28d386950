// The page numbers the real driver prints on a bestek of 12 pages, a tender form of 2 and a
// tender schedule of 3 behind its cover page, read back from the saved PDF: each section numbered
// by its own rule under every numbering setting, the same words in the same places on a second
// run.

#include "tests/reports/bestek/bestek_fixture.h"
#include "tests/reports/bestek/page_number_lines.h"
#include "tests/reports/bestek/received_bestek.h"

namespace tarnok {
namespace {

class print_numbering : public bestek_fixture
{
public:
    // Deel 2.1 with 99 paragraphs of two or three text lines and deel 2.2 with 130 items make 12
    // pages, the tender form lengthened to 90 lines 2 and the schedule of the 130 items 3,
    // behind its cover page.
    void twelve_two_three()
    {
        // A client's 2010 bestek read in; the paragraphs as the insert menu numbers
        // them, further lines added by the line editor.
        make_received_2010(*this);
        for (int k = 0; k < 99; ++k) {
            char number[8];
            std::snprintf(number, sizeof number, "%02d", 1 + k);
            const long second =
                line_after(para("21", number, "Paragraaf " + std::to_string(k),
                                "Tekst van paragraaf " + std::to_string(k)),
                           "Vervolg van paragraaf " + std::to_string(k));
            if (k < 50) line_after(second, "Slot van paragraaf " + std::to_string(k));
        }
        for (int k = 0; k < 130; ++k) {
            char n[16];
            std::snprintf(n, sizeof n, "01%04d", 10 + 10 * k);
            item(n, std::string("Post ") + n, 1, 10);
        }
        // The calculation module's form, lines added after its last by the line editor.
        tender_form();
        long last = record_of("40", "35", 1);
        for (int k = 0; last && k < 55; ++k)
            last = line_after(last, "Biljetregel " + std::to_string(k));
    }
    void plain_options()
    {
        options.dubbelzijdig = 0;
        options.printinhoudsopgave = 0;
        options.b_bijdrageformulier = 0;
        options.b_inschrijfstaat = 1;
        options.weduwewezen = 0;
        options.nieuwepaginabijxcijfers = 0;
    }
    // The "Bladnr." of each page to the end of its line (the client's page header stands
    // before it), empty where there is none.
    std::vector<std::string> numbers() const
    {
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
};

// The "Bladnr." lines of pages from..to, "van <of>" after each unless `of` is empty.
std::vector<std::string> run(int from, int to, const std::string& of)
{
    return page_number_lines::run("Bladnr.", from, to, of.empty() ? "" : "van " + of);
}
using page_number_lines::join;

TEST_F(print_numbering, twelve_two_and_three_pages_each_numbered_by_their_own_rule)
{
    twelve_two_three();
    struct numbering_case
    {
        std::string why;
        int eerste, van, laatste, bestek, inschr;
        std::vector<std::string> expected;
    };
    const std::vector<numbering_case> cases = {
        {"from page 3, with the count", 3, 1, 1, 1, 1,
         join({run(3, 14, "14"), run(1, 2, "2"), run(1, 4, "4")})},
        {"the number alone", 3, 0, 1, 1, 1, join({run(3, 14, ""), run(1, 2, ""), run(1, 4, "")})},
        {"typed last pages; the schedule keeps its own count", 1, 1, 2, 40, 6,
         join({run(1, 12, "40"), run(1, 2, "6"), run(1, 4, "4")})},
    };
    for (const numbering_case& c : cases) {
        plain_options();
        options.eerstepaginanr = c.eerste;
        options.ispaginanr1van = c.van;
        options.islaatstepagnr = c.laatste;
        options.laatstepagnrbestek = c.bestek;
        options.laatstepagnrinschr = c.inschr;
        print("bestek");
        ASSERT_EQ(pages(), 18) << c.why;
        EXPECT_EQ(pdf_pages(), 18);
        EXPECT_EQ(numbers(), c.expected) << c.why;
        // The sections begin where their numbering starts again.
        EXPECT_TRUE(has("Post 011300", 12)) << c.why << ": " << text(12);
        EXPECT_TRUE(has("Inschrijvingsbiljet (2015)", 13)) << text(13);
        EXPECT_FALSE(has("Inschrijvingsbiljet", 12));
        EXPECT_TRUE(has("Biljetregel 54", 14)) << text(14);
        EXPECT_FALSE(has("PRIJS", 15)) << "the cover: " << text(15);
        EXPECT_TRUE(has("PRIJS", 16)) << text(16);
        EXPECT_TRUE(has("Post 011300", 17)) << text(17);
        EXPECT_TRUE(has("Aannemingssom", 18)) << text(18);
    }
}

TEST_F(print_numbering, two_runs_of_the_driver_give_the_same_words_in_the_same_places)
{
    twelve_two_three();
    plain_options();
    options.eerstepaginanr = 3;
    options.ispaginanr1van = 1;
    auto boxes = [&] {
        print("bestek");
        std::string out;
        for (const auto& w : words_)
            out += std::to_string(w.page) + ":" + w.text + "@" + std::to_string(w.x_min) + "," +
                   std::to_string(w.y_min) + "," + std::to_string(w.x_max) + "," +
                   std::to_string(w.y_max) + ";";
        return out;
    };
    const std::string first = boxes();
    EXPECT_GT(first.size(), 10000u);
    EXPECT_EQ(boxes(), first);
}

} // namespace
} // namespace tarnok
