// The master-data lists through the builders of action 7: the standard inspection points
// of both parties on their numbered landscape pages.

#include "tests/reports/bestek/plan_fixture.h"

#include "platform/text/strings.h"

namespace tarnok {
namespace {

class basis_lists : public plan_fixture
{
public:
    void SetUp() override
    {
        plan_fixture::SetUp();
        // The class defaults the plan screens print with.
        options = settings{};
    }
    // A master table in the data folder with its rows.
    void table(const std::string& name, const std::string& fields,
               const std::vector<std::map<std::string, std::string>>& rows)
    {
        const fs::path file = data_ / (name + ".dbf");
        xbase::table::create(file, xbase::parse_field_list(fields));
        auto t = xbase::table::open(file);
        for (const auto& r : rows) {
            t->append_blank();
            for (const auto& [k, v] : r)
                t->set(k, xbase::value(v));
        }
    }
    void points(const std::string& name, const std::vector<std::map<std::string, std::string>>& rows)
    {
        table(name,
              "volgnummer C(6); omschr C(100); actie C(1); tijdstip C(50); opmerking M; bron C(100); "
              "frequentie C(25); verslag C(25)",
              rows);
    }
    void codes(const std::string& name, const std::vector<std::map<std::string, std::string>>& rows)
    {
        table(name, "volgnummer C(6); hoofdcode C(6); tekst C(100)", rows);
    }
    double top_of(const std::string& w, int page = 0) const
    {
        for (const auto& b : words_)
            if (b.text == w && (page == 0 || b.page == page)) return b.y_min;
        return -1;
    }
};

TEST_F(basis_lists, the_empty_list_of_the_plan_screen_is_numbered_and_previewed)
{
    options.preview = false;
    run(7, "basisvgplan");
    EXPECT_TRUE(options.preview);
    EXPECT_FALSE(job_->exceluitvoer) << "no \"Excel\"";
    ASSERT_EQ(pages(), 1);
    EXPECT_EQ(text(), "Bladnr. 1 van 1 | ");
}

TEST_F(basis_lists, pages_numbered_straight_through_at_the_top_right_in_dutch)
{
    std::vector<std::map<std::string, std::string>> rows{{{"volgnummer", "1"}, {"omschr", "Grondwerk"}}};
    for (int i = 1; i <= 130; ++i)
        rows.push_back({{"volgnummer", "1" + ::text::padl(std::to_string(i), 3, U'0')},
                        {"omschr", "Punt" + std::to_string(i)},
                        {"actie", "D"}});
    points("plandir", rows);
    for (int taal : {0, 49}) {
        options.taal = taal;
        options.dubbelzijdig = 1;
        run(7, "basiskeuringsplandirectie");
        ASSERT_EQ(pages(), 3) << text();
        double right[4] = {};
        for (int p = 1; p <= 3; ++p) {
            EXPECT_TRUE(has("Bladnr. " + std::to_string(p) + " van 3", p)) << taal << text(p);
            for (const auto& w : words_)
                if (w.page == p && w.text == "3" && std::abs(w.y_min - top_of("Bladnr.", p)) < 1)
                    right[p] = w.x_max;
        }
        // Right-aligned at the top margin on every page, even ones of a double-sided job
        // with their margins exchanged.
        EXPECT_GT(right[1], 700);
        EXPECT_GT(right[2], 700);
        EXPECT_NEAR(top_of("Bladnr.", 1), top_of("Bladnr.", 2), 1);
        // The page header and headings again on each page.
        EXPECT_TRUE(has("Stamgegevens keuringsplan directievoerder", 2)) << text(2);
        EXPECT_TRUE(has("VOLGNR", 3)) << text(3);
        EXPECT_TRUE(has("Verklaring onderstaande staat:", 1));
        EXPECT_FALSE(has("Verklaring onderstaande staat:", 2));
    }
}

TEST_F(basis_lists, headings_main_codes_and_wrapped_texts)
{
    const std::string long_text =
        "Een lange beschrijving van de hoofdcode die niet in de kolom past en verder gaat";
    for (bool opzichter : {false, true}) {
        points(opzichter ? "planopz" : "plandir",
               {{{"volgnummer", "1"}, {"omschr", "Eerste"}},
                {{"volgnummer", "101"}, {"omschr", "Puntvaneen"}, {"actie", "A"}},
                {{"volgnummer", "2"}, {"omschr", "Tweede"}},
                {{"volgnummer", "201"}, {"omschr", "Puntvantwee"}}});
        codes(opzichter ? "planopzh" : "plandirh",
              {{{"volgnummer", "101"}, {"hoofdcode", "220101"}, {"tekst", "Riool"}},
               {{"volgnummer", "101"}, {"hoofdcode", "210101"}, {"tekst", long_text}},
               {{"volgnummer", "101"}, {"hoofdcode", "230101"}, {"tekst", "Bestrating"}}});
        run(7, opzichter ? "basiskeuringsplanopzichter" : "basiskeuringsplandirectie");
        const std::string who = opzichter ? "opzichter" : "directie";
        const double h = top_of("Puntvaneen") - top_of("Eerste");
        ASSERT_GT(h, 0) << who << text();
        // One empty line before heading 2, none before heading 1.
        const double lines_before_two = top_of("Tweede") - top_of("Bestrating");
        EXPECT_NEAR(lines_before_two, 2 * h, 1) << who << text();
        // One code per line, in the order of the list's own main-code table.
        const double r = top_of("Riool"), g = top_of("Een"), b = top_of("Bestrating");
        if (opzichter) {
            EXPECT_LT(g, r) << text();
            EXPECT_LT(r, b);
        } else {
            EXPECT_LT(r, g) << text();
            EXPECT_LT(g, b);
        }
        // The code's wrapped text: under the text for the site inspector, at the column
        // start for the supervising authority.
        double code_x = 0, wrap_x = 0;
        for (const auto& w : words_)
            if (w.text == "210101") code_x = w.x_min;
        for (const auto& w : words_)
            if (w.text == "verder" || w.text == "gaat") wrap_x = w.x_min;
        const double text_x = [&] {
            for (const auto& w : words_)
                if (w.text == "Een") return w.x_min;
            return 0.0;
        }();
        ASSERT_GT(code_x, 0);
        if (opzichter) {
            EXPECT_GT(wrap_x, text_x - 5) << text();
        }
        else
            EXPECT_LT(wrap_x, code_x + 5) << text();
        // A heading of the site inspector at 9 points, its points at 8.
        if (opzichter) {
            double big = 0, small = 0;
            for (const auto& w : words_) {
                if (w.text == "Eerste") big = w.y_max - w.y_min;
                if (w.text == "Puntvaneen") small = w.y_max - w.y_min;
            }
            EXPECT_GT(big, small) << text();
        }
    }
}

} // namespace
} // namespace tarnok
