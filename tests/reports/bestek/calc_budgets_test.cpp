// The budgets report through the real driver: the summary of the items, the budget items
// with and without VAT, the VAT per rate and the final total as the printed additions.

#include "tests/received_d83.h"
#include "tests/reports/bestek/calc_fixture.h"
#include "tests/reports/bestek/typed_item_price.h"

#include <functional>

namespace tarnok {
namespace {

class calc_budgets : public calc_fixture
{
public:
    void SetUp() override
    {
        calc_fixture::SetUp();
        host.today = 20240115;
    }
    // `value` typed in the price cell of budget item `number`.
    void percentage(const std::string& number, double value)
    {
        type_item_price(ordered(), *locals_, engine(), number, value);
        s_.select(doc_host_.alias);
    }
    // "Totaal budget" equals "Totaal" plus every amount printed below it up to the end,
    // the intermediate totals left out.
    void expect_running_total(const std::string& why)
    {
        const std::vector<std::string> l = lines_down(1);
        auto value = [](const std::string& line) {
            std::string last = line.substr(line.rfind(' ') + 1);
            if (last.find(',') == std::string::npos) return 0.0;
            // A VAT line without an amount ends in its base.
            if (line.rfind("BTW ", 0) == 0 && std::count(line.begin(), line.end(), ' ') < 4)
                return 0.0;
            std::erase(last, '.');
            std::replace(last.begin(), last.end(), ',', '.');
            return std::atof(last.c_str());
        };
        double sum = 0;
        bool counting = false, ended = false;
        for (const std::string& line : l) {
            if (line.rfind("Totaal budget", 0) == 0) {
                EXPECT_NEAR(value(line), sum, 0.001) << why;
                ended = true;
                break;
            }
            if (line.rfind("Totaal ", 0) == 0 && !counting) {
                sum = value(line);
                counting = true;
            } else if (counting && line.rfind("Totaal ", 0) != 0) {
                sum += value(line);
            }
        }
        EXPECT_TRUE(ended) << why;
    }
};

TEST_F(calc_budgets, summary_budgets_and_vat)
{
    struct budget_case
    {
        std::string why;
        std::function<void(calc_budgets&)> setup;
        std::vector<std::string> present, absent;
    };
    auto standard = [](calc_budgets& t) {
        t.item("210010", "Grondwerk", 1, 100);
        t.item("220010", "Nul", 1, 0);
        // The one-offs' total item, which the engine keeps at their sum.
        t.item("919990", "Totaal eenmalig");
        t.item("910010", "Eenmalig", 1, 30);
        t.item("990010", "Stelpost asfalt", 1, 200, {{"btw", 1}});
        t.item("990020", "Onvoorzien", 1, 0, {{"eenheid", "%"}, {"btw", 2}});
        t.percentage("990020", 5);
        t.item("990030", "Leges", 1, 40, {{"btw", 3}});
        t.item("990040", "Opslag", 1, 0, {{"eenheid", "%"}, {"btw", 3}});
        t.percentage("990040", 5);
    };
    const std::vector<budget_case> cases = {
        {"summary on two digits",
         [&](calc_budgets& t) {
             t.options.samenvattingcijfers = 2;
             standard(t);
         },
         // Chapter 91 under the heading of the one-offs that a new document holds.
         // The percentages are of the calculation's total: 5 % of 130,00 each.
         {"21 grondwerk 100,00", "91 eenmalige kosten 30,00", "Totaal 130,00", "stelpost asfalt 200,00",
          "onvoorzien 5,00 % 6,50", "Totaal excl. BTW 336,50", "BTW 21,0% over 330,00 69,30",
          "BTW 6,0% over 6,50 0,39", "Totaal incl. BTW 406,19", "leges 40,00",
          "opslag 5.00 % 6,50", "Totaal budget 452,69"},
         {"22 nul", "99 ", "BTW 0,0%"}},
        {"summary off: the calculation's totals",
         [&](calc_budgets& t) {
             t.options.samenvatting = false;
             t.item("210010", "Grondwerk", 1, 500);
             t.item("919990", "Totaal eenmalig");
             t.item("910010", "Eenmalig", 1, 50);
             t.item("990010", "Stelpost", 1, 100, {{"btw", 2}});
         },
         // The engine's total with its one-offs, 500 + 50.
         {"Totaal 550,00", "Totaal excl. BTW 650,00", "BTW 21,0% over 550,00 115,50",
          "BTW 6,0% over 100,00 6,00", "Totaal budget 771,50"},
         {"21 grondwerk", "Totaal incl. BTW"}},
        {"no budgets with VAT, zero base, high base 0",
         [&](calc_budgets& t) {
             t.item("210010", "Vrijgesteld", 1, 80, {{"btw", 3}});
             t.item("990010", "Leges", 1, 40, {{"btw", 3}});
         },
         {"2 vrijgesteld 80,00", "Totaal 80,00", "Totaal excl. BTW 80,00", "BTW 21,0% over 0,00",
          "BTW 0,0% over 80,00", "Totaal incl. BTW 80,00", "Totaal budget 120,00"},
         {"BTW 6,0%"}},
    };
    for (const budget_case& c : cases) {
        make_from_template("2015 bestek.zps");
        options = settings{};
        options.dubbelzijdig = 0;
        options.budgettitel = "Budget";
        c.setup(*this);
        run("budget");
        ASSERT_EQ(pages(), 1) << c.why;
        const std::string all = [&] {
            std::string t;
            for (const std::string& l : lines_down(1))
                t += l + " | ";
            return t;
        }();
        for (const std::string& p : c.present)
            EXPECT_NE(all.find(p), std::string::npos) << c.why << ": " << p << "\n" << all;
        for (const std::string& a : c.absent)
            EXPECT_EQ(all.find(a), std::string::npos) << c.why << ": " << a << "\n" << all;
        EXPECT_NE(all.find("Budget"), std::string::npos) << c.why;
        expect_running_total(c.why);
    }
}

TEST_F(calc_budgets, d83_documents_at_sixteen_percent)
{
    make_from_read_copy(
        d83_test::received_d83(dir_.path().toStdString(), data_, "rekening", ".bst"));
    item("210010", "Grondwerk", 1, 100);
    run("budget");
    EXPECT_TRUE(has("BTW 16,0% over 100,00 16,00")) << text();
}

TEST_F(calc_budgets, vat_rate_before_october_2012)
{
    host.today = 20120930;
    item("210010", "Grondwerk", 1, 100);
    run("budget");
    EXPECT_TRUE(has("BTW 19,0% over 100,00 19,00")) << text();
}

} // namespace
} // namespace tarnok
