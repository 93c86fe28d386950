// The calculation summary through the real driver: grouping widths and headings, the tail
// and the VAT spread over the items, the VAT lines and the amount-only items.

#include "platform/text/strings.h"
#include "tests/reports/bestek/calc_fixture.h"

#include <functional>

namespace tarnok {
namespace {

// Prints the summary with run("samenvatting") and compares the lines read back from the PDF. The
// options choose how many digits of the item number form a group and whether the tail and the VAT
// are spread over the items. SetUp() turns spreading and VAT lines off; a case turns on what it
// needs before it runs.
class calc_summary : public calc_fixture
{
public:
    void SetUp() override
    {
        // The base makes the document and sets options of its own, so the summary's options follow
        // it.
        calc_fixture::SetUp();
        options.budgettitel = "Samenvatting";
        options.c_btw = 0;
        options.c_btwverdelen = 0;
        options.c_staartverdelen = 0;
    }
    // An item whose VAT code is chosen in the VAT cell of its text row.
    void vat_item(const std::string& number, const std::string& text, double amount, int code)
    {
        item(number, text, 1, amount);
        // A result of 0 means no such row; the assertion then leaves this helper before go() is
        // reached.
        const long text_row = record_of("23", number + "00", 1);
        ASSERT_NE(text_row, 0) << number;
        xbase::table& t = ordered();
        t.go(text_row);
        document::store_vat_code(t, code);
    }
    // The report's lines from its column heads down, as one text.
    std::string body()
    {
        std::string t;
        for (const std::string& l : lines_down(1))
            t += l + " | ";
        return t;
    }
};

TEST_F(calc_summary, groups_headings_and_spreading)
{
    struct summary_case
    {
        std::string why;
        std::function<void(calc_summary&)> setup;
        // Lines in the order printed, each the start of a line of its own.
        std::vector<std::string> in_order;
        std::vector<std::string> absent;
    };
    const std::vector<summary_case> cases = {
        {"width 4 with headings in capitals",
         [](calc_summary& t) {
             // At width 4 items 210010 and 210020 share group 2100: 100 + 50 = 150. The shorter
             // headings stand above it.
             t.options.samenvattingcijfers = 4;
             t.heading("2", "Hoofdstuk twee");
             t.heading("21", "Paragraaf een");
             t.heading("210", "Onderdeel nul");
             t.item("210010", "Grondwerk ontgraven", 1, 100);
             t.item("210020", "Grondwerk aanvullen", 1, 50);
             t.item("220010", "Straatwerk", 1, 30);
         },
         {"2 HOOFDSTUK TWEE", "21 PARAGRAAF EEN", "210 ONDERDEEL NUL",
          "2100 Grondwerk ontgraven 150,00", "2200 Straatwerk 30,00", "TOTAAL 180,00"},
         {}},
        {"width 1: the tail and the budgets one group 9",
         [](calc_summary& t) {
             // Group 9 holds 30 + 200 = 230; the 30 of the total item 919990 is not added again.
             t.heading("2", "Hoofdstuk twee");
             t.item("210010", "Grondwerk", 1, 100);
             t.item("910010", "Eenmalig", 1, 30);
             t.item("919990", "Totaal eenmalig", 1, 30);
             t.item("990010", "Stelpost", 1, 200);
         },
         // Named by the tail heading a new document has.
         {"2 HOOFDSTUK TWEE 100,00", "9 STAARTPOSTEN 230,00", "TOTAAL 330,00"},
         {}},
        {"the tail spread, the remainder on the first item",
         [](calc_summary& t) {
             // 100 over three equal items is 33,33 each, 99,99 together; the cent left goes to the
             // first, which makes 133,34.
             t.options.samenvattingcijfers = 2;
             t.options.c_staartverdelen = 1;
             t.item("210010", "Een", 1, 100);
             t.item("220010", "Twee", 1, 100);
             t.item("230010", "Drie", 1, 100);
             t.item("930010", "Algemene kosten", 1, 100);
         },
         {"21 EEN 133,34", "22 TWEE 133,33", "23 DRIE 133,33", "TOTAAL 400,00"},
         {"93 "}},
        {"the VAT spread at each item's rate",
         [](calc_summary& t) {
             // The expected amounts follow from 21 % for code 1, 6 % for code 2 and 0 % for code
             // 3: 121 + 53 + 20 = 194.
             t.options.samenvattingcijfers = 2;
             t.options.c_btwverdelen = 1;
             t.vat_item("210010", "Hoog", 100, 1);
             t.vat_item("220010", "Laag", 50, 2);
             t.vat_item("230010", "Nul", 20, 3);
         },
         {"21 HOOG 121,00", "22 LAAG 53,00", "23 NUL 20,00", "TOTAAL 194,00"},
         {"BTW"}},
        {"an amount-only item counts its quantity",
         [](calc_summary& t) {
             // The price is 0 and the unit EUR, so the quantity 1500 is itself the amount.
             t.item("210010", "Stelpost", 1500, 0, {{"eenheid", "EUR"}});
         },
         {"2 STELPOST 1.500,00", "TOTAAL 1.500,00"},
         {}},
    };
    for (const summary_case& c : cases) {
        // A new document for each case, or earlier items would count in the totals. The options
        // are reset before setup, which may change them.
        make_from_template("2015 bestek.zps");
        options.samenvattingcijfers = 1;
        options.c_staartverdelen = 0;
        options.c_btwverdelen = 0;
        c.setup(*this);
        run("samenvatting");
        ASSERT_EQ(pages(), 1) << c.why;
        const std::vector<std::string> l = lines_down(1);
        std::size_t at = 0;
        for (const std::string& want : c.in_order) {
            // The index never moves back, so a line printed above the previous match is not found
            // and the index ends at l.size().
            while (at < l.size() && l[at].rfind(want, 0) != 0)
                ++at;
            EXPECT_LT(at, l.size()) << c.why << ": " << want << "\n" << body();
        }
        for (const std::string& a : c.absent)
            for (const std::string& line : l)
                EXPECT_NE(line.rfind(a, 0), 0u) << c.why << ": " << line;
    }
}

TEST_F(calc_summary, vat_lines_after_the_total)
{
    options.c_btw = 1;
    // The tail's 10 joins item 210010, which gives 110. Both items have code 1, so a single VAT
    // line is expected: 21 % of 110 is 23,10.
    options.c_staartverdelen = 1;
    vat_item("210010", "Werk", 100, 1);
    vat_item("930010", "Algemene kosten", 10, 1);
    run("samenvatting");
    EXPECT_TRUE(has("TOTAAL 110,00")) << body();
    EXPECT_EQ(lines_with("BTW = ").size(), 1u) << body();
    EXPECT_TRUE(has("23,10")) << body();
    EXPECT_FALSE(has("BTW code")) << body();
}

TEST_F(calc_summary, large_difference_warned_once)
{
    // The build-up's 500 is 1500 short of the item's 2000. One prompt is expected, and the total
    // still shows the item's amount.
    item("210010", "Werk", 1, 2000);
    buildup("210010", "A1", 1, 500);
    run("samenvatting");
    EXPECT_EQ(prompts.asked.size(), 1u);
    EXPECT_TRUE(has("TOTAAL 2.000,00")) << body();
}

} // namespace
} // namespace tarnok
