// The master-data lists through the builders of action 7: the standard inspection points
// of both parties on their numbered landscape pages.

#include "tests/reports/bestek/plan_fixture.h"

#include "plans/plan_master.h"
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
    struct point
    {
        std::string number, text, action;
        std::vector<std::string> codes = {}; // as the explorer's catalogue nodes read
    };
    // The points entered as a user enters them in the party's master window: the shipped
    // lines deleted, then each point added with "Nieuw", its number and texts typed and its
    // catalogue codes dropped.
    void enter(bool opzichter, const std::vector<point>& points)
    {
        xbase::session s;
        plan_master master(s, data_, opzichter);
        for (master.lines().go_top(); !master.lines().eof(); master.lines().go_top())
            master.delete_line();
        for (const point& p : points) {
            master.new_line();
            ASSERT_TRUE(master.accept_number(p.number)) << p.number;
            ASSERT_TRUE(master.set_field("omschr", p.text));
            if (!p.action.empty()) {
                ASSERT_TRUE(master.set_field("actie", p.action)) << p.number;
            }
            for (const std::string& node : p.codes)
                ASSERT_TRUE(master.drop_code(node)) << node;
        }
        ASSERT_TRUE(master.write());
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
    std::vector<point> points{{"1", "Grondwerk", ""}};
    for (int i = 1; i <= 130; ++i)
        points.push_back(
            {"1" + ::text::padl(std::to_string(i), 3, U'0'), "Punt" + std::to_string(i), "D"});
    enter(false, points);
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
    // Within the 60 characters the main-code table keeps of a catalogue text.
    const std::string long_text = "Een lange beschrijving van de hoofdcode die verder gaat";
    for (bool opzichter : {false, true}) {
        enter(opzichter, {{"1", "Eerste", ""},
                          {"101",
                           "Puntvaneen",
                           "A",
                           {"220101  Riool  (m)", "210101  " + long_text, "230101  Bestrating"}},
                          {"2", "Tweede", ""},
                          {"201", "Puntvantwee", ""}});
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
        // The start of the text's lines after its first.
        for (const auto& w : words_)
            if (w.y_min > g + 1 && long_text.find(" " + w.text) != std::string::npos &&
                (wrap_x == 0 || w.x_min < wrap_x))
                wrap_x = w.x_min;
        const double text_x = [&] {
            for (const auto& w : words_)
                if (w.text == "Een") return w.x_min;
            return 0.0;
        }();
        ASSERT_GT(code_x, 0);
        ASSERT_GT(wrap_x, 0) << who << " the text is not wrapped: " << text();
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
