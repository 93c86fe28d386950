// The tariff overview through the real driver: which lines it collects, how it prices
// and groups them, and the breakdowns' headings, subtotals and totals as printed.

#include "document/calc_interface.h"

#include "platform/text/strings.h"
#include "tests/reports/bestek/calc_fixture.h"
#include "tests/reports/bestek/typed_item_price.h"
#include "tests/masterdata/company_unit_entry.h"
#include "tests/masterdata/details_entry.h"
#include <stdexcept>

#include <cctype>
#include <tuple>

namespace tarnok {
namespace {

// The real engine whose lookup of one number fails, as a damaged tariff list would.
struct failing_engine : calc
{
    using calc::calc;
    std::string fails;
    double gettariefbedrag2(const tariff_query* q, tariff_results* r) override
    {
        if (q && q->number == fails) throw std::runtime_error("tarief onleesbaar");
        return calc::gettariefbedrag2(q, r);
    }
};

class calc_tariff_overview : public calc_fixture
{
public:
    void overview(const std::string& breakdown)
    {
        options.c_tariefuitdraai = breakdown;
        run("tarieven");
    }
    // Four lines of two tariffs of the master data under two items: A101 (labour) three
    // times, once from the other calculation set at another price, B201 (equipment) once,
    // its unit typed on the line, the tariff list keeping the element's.
    void two_items()
    {
        activate_set(1);
        element("A101", "tarief A101", 10, {{"type", "1"}, {"kostentype", "1"}});
        element("A101", "tarief A101", 12, {{"type", "1"}, {"kostentype", "1"}}, 1);
        element("B201", "tarief B201", 30,
                {{"type", "2"}, {"kostentype", "3"}, {"eenheid_c", "m3"}});
        item("210010", "Ontgraven", 1, 100);
        buildup("210010", "A101", 2, 10);
        buildup("210010", "B201", 1, 30);
        type_unit("210010", "B201", "uur");
        item("220010", "Aanvullen", 1, 100);
        buildup("220010", "A101", 3, 10);
        buildup("220010", "A101", 1, 12, {{"calcset", 1.0}});
    }
    // The sum of the amounts that end the lines beginning with `prefix`.
    double summed(const std::string& prefix)
    {
        double sum = 0;
        for (const std::string& l : lines_with(prefix))
            if (const auto a = amount(l)) sum += *a;
        return sum;
    }
    std::optional<double> amount(const std::string& l) const
    {
        std::string last = l.substr(l.rfind(' ') + 1);
        std::erase(last, '.');
        std::replace(last.begin(), last.end(), ',', '.');
        return std::atof(last.c_str());
    }
    // An empty document in place of the fixture's.
    void fresh_document()
    {
        make_from_template("2015 bestek.zps");
        fixed_estimate();
    }
    // The calculation converted to layers and S100 entered in the element window, built
    // up of A101 (10,00) twice and A102 (5,00) once.
    void layered_s100()
    {
        calculation_ok([](calculation_properties& p) { p.meer_lagen = true; });
        ASSERT_TRUE(locals_->level);
        element("A101", "tarief A101", 10);
        element("A102", "tarief A102", 5);
        ASSERT_NO_FATAL_FAILURE(composite("S100", {{"A101", "2"}, {"A102", "1"}}));
    }
    // A composite element of set 0 and level 00 entered in the element window with its
    // components of that set and level, each at its quantity as typed.
    void composite(const std::string& number,
                   const std::vector<std::pair<std::string, std::string>>& components)
    {
        element(number, "tarief " + number, 0, {{"hoeveelhd", "1"}});
        std::vector<details_entry::component> build_up;
        for (const auto& [part, quantity] : components)
            build_up.push_back({0, "00", part, {{build_up_cell::quantity, quantity}}});
        ASSERT_NE(details_entry::enter_build_up(s_, {0, "00", number}, build_up), 0) << number;
    }
    // The lines of page 1 that `wanted` names, top to bottom.
    std::vector<std::string> seen_of(const std::vector<std::string>& wanted) const
    {
        std::vector<std::string> seen;
        for (const std::string& l : lines_down(1))
            if (std::find(wanted.begin(), wanted.end(), l) != wanted.end()) seen.push_back(l);
        return seen;
    }
};

TEST_F(calc_tariff_overview, totals_group_on_tariff_and_price)
{
    two_items();
    overview("totalen");
    EXPECT_TRUE(has("Overzicht totalen per tarief")) << text();
    // One tariff at two prices gives two rows; equal prices sum their quantities.
    EXPECT_EQ(lines_with("A101"),
              (std::vector<std::string>{"A101 tarief A101 uur 5,00 10,00 50,00",
                                        "A101 tarief A101 uur 1,00 12,00 12,00"}))
        << text();
    EXPECT_TRUE(has("B201 tarief B201 uur 1,00 30,00 30,00"));
    EXPECT_TRUE(has("Totaal (46,00% van het subtotaal) 92,00")) << text();
    EXPECT_DOUBLE_EQ(summed("A101") + summed("B201"), 92);
}

TEST_F(calc_tariff_overview, grouping_on_number_only_takes_the_last_description)
{
    item("210010", "Ontgraven", 1, 100);
    buildup("210010", "A101", 2, 10);
    // The second line's text typed over in its text cell.
    buildup("210010", "A101", 1, 10, {{"tekstrtf", "grond afvoeren"}});
    overview("totalen");
    EXPECT_EQ(lines_with("A101").size(), 2u) << text();
    options.c_groeperenopnummer = 1;
    overview("totalen");
    EXPECT_EQ(lines_with("A101"),
              std::vector<std::string>{"A101 grond afvoeren uur 3,00 10,00 30,00"})
        << text();
}

TEST_F(calc_tariff_overview, master_prices_units_and_the_surcharge_flag)
{
    two_items();
    // The list's surcharge counts only with surcharges on.
    raise("210010", "B201", 25);
    options.c_tariefeenheden = 2;
    options.c_tariefgeenopslagen = 1;
    overview("totalen");
    // The tariff list's price and unit, where the line has another unit.
    EXPECT_TRUE(has("B201 tarief B201 m3 1,00 30,00 30,00")) << text();
    // The list's row of A101 in set 1 took the price of set 0 when it was made, the 12
    // typed on its line went into its surcharge: without surcharges one price.
    EXPECT_TRUE(has("A101 tarief A101 uur 6,00 10,00 60,00")) << text();
    EXPECT_FALSE(engine().geentoeslagen) << "switched off again at the end";
    failing_engine& failing = install_engine<failing_engine>();
    failing.fails = "B201";
    EXPECT_THROW(overview("totalen"), std::runtime_error);
    EXPECT_FALSE(failing.geentoeslagen) << "switched off again after an exception";
    // Without the option the list's and the line's own surcharges come on top of the list
    // price: 30 x 1,25 x 1,1 x 1,5. The line's purchase and sale surcharges as its cells
    // store them.
    options.c_tariefgeenopslagen = 0;
    fresh_document();
    item("210010", "Ontgraven", 1, 100);
    buildup("210010", "B201", 1, 30, {{"perc1", 10.0}, {"perc2", 50.0}});
    raise("210010", "B201", 25);
    overview("totalen");
    EXPECT_TRUE(has("B201 tarief B201 m3 1,00 61,88 61,88")) << text();
}

TEST_F(calc_tariff_overview, layered_documents_count_the_lowest_lines)
{
    // S100 dropped on the item puts its lines a level below it, B201 dropped after it
    // stays on the top level.
    ASSERT_NO_FATAL_FAILURE(layered_s100());
    item("210010", "Ontgraven", 1, 100);
    drop_element("210010", "S100", 1);
    buildup("210010", "B201", 1, 30);
    overview("totalen");
    EXPECT_FALSE(has("S100")) << "a composite line is left out: " << text();
    EXPECT_TRUE(has("A101 tarief A101 uur 2,00 10,00 20,00")) << text();
    EXPECT_TRUE(has("B201 tarief B201 uur 1,00 30,00 30,00"));
    EXPECT_TRUE(has("TOTAAL (*)"));
    // Per item the quantities count every level and the amounts the top lines only.
    overview("bestekspost");
    EXPECT_TRUE(has("S100 tarief S100")) << text();
    EXPECT_TRUE(has("210010 Ontgraven uur 2,00 10,00")) << text();
    EXPECT_FALSE(has("210010 Ontgraven uur 2,00 10,00 20,00"));
    // The top lines: S100 at what its build-up costs (2 x 10,00 + 5,00) and B201.
    EXPECT_TRUE(has("Totaal (55,00% van het subtotaal) 55,00")) << text();
}

// Per item a build-up of two levels: the quantities count the lines of every level, the
// amounts its top lines only, so each item's lines add up to what its lowest lines cost.
TEST_F(calc_tariff_overview, per_item_a_two_level_build_up_counts_its_top_lines_once)
{
    // S200, built up of S100 and A103, dropped twice on 210010 beside a line of A101;
    // S100 dropped three times on 220010.
    ASSERT_NO_FATAL_FAILURE(layered_s100());
    element("A103", "tarief A103", 2);
    ASSERT_NO_FATAL_FAILURE(composite("S200", {{"S100", "1"}, {"A103", "3"}}));
    item("210010", "Ontgraven", 2, 0);
    drop_element("210010", "S200", 2);
    buildup("210010", "A101", 1, 10);
    item("220010", "Aanvullen", 3, 0);
    drop_element("220010", "S100", 3);
    overview("totalen");
    const std::vector<std::string> lowest = lines_with("Totaal (");
    ASSERT_EQ(lowest.size(), 1u) << text();

    overview("bestekspost");
    const std::vector<std::string> per_item = {
        // A101: 1 on top and 2 x 2 two levels down in 210010, 3 x 2 a level down in 220010.
        "A101 tarief A101",
        "210010 Ontgraven uur 5,00 10,00 10,00",
        "220010 Aanvullen uur 6,00 10,00",
        // S100 a level down in 210010, on top in 220010 at 2 x 10,00 + 5,00.
        "S100 tarief S100",
        "210010 Ontgraven uur 2,00 25,00",
        "220010 Aanvullen uur 3,00 25,00 75,00",
        // S200 at 25,00 + 3 x 2,00.
        "S200 tarief S200",
        "210010 Ontgraven uur 2,00 31,00 62,00",
    };
    EXPECT_EQ(seen_of(per_item), per_item) << text();
    EXPECT_EQ(lines_with("Totaal ("), lowest) << text();
}

TEST_F(calc_tariff_overview, breakdowns_group_label_and_close)
{
    two_items();
    struct breakdown_case
    {
        std::string code, title;
        std::vector<std::string> shown;
        std::string closing;
    };
    const std::vector<breakdown_case> cases{
        {"bestekspost",
         "Overzicht tarieven uitgesplitst naar bestekspost",
         {"A101 tarief A101", "210010 Ontgraven uur 2,00 10,00 20,00",
          "220010 Aanvullen uur 3,00 10,00 30,00", "220010 Aanvullen uur 1,00 12,00 12,00",
          "31,00% van het subtotaal 62,00"},
         "Totaal (46,00% van het subtotaal) 92,00"},
        {"tariefsoort",
         "Overzicht tarieven uitgesplitst naar tariefsoort",
         {"arbeid", "A101 tarief A101 uur 5,00 10,00 50,00", "31,00% van het subtotaal 62,00",
          "materieel", "15,00% van het subtotaal 30,00"},
         "Totaal (46,00% van het subtotaal) 92,00"},
        {"kostentype",
         "Overzicht tarieven uitgesplitst naar kostentype",
         {"arbeid", "materiaal", "B201 tarief B201 uur 1,00 30,00 30,00"},
         "Totaal (46,00% van het subtotaal) 92,00"},
        {"hoofdstuk",
         "Overzicht tarieven uitgesplitst naar hoofdstuk",
         {"groep A1 onbekend", "groep B2 onbekend"},
         "Totaal (46,00% van het subtotaal) 92,00"},
        {"werksoortzonder",
         "Overzicht tarieven uitgesplitst naar werksoort",
         {"&lt;niet ingevoerd&gt;", "arbeid 62,00"},
         "Totaal (46,00% van het subtotaal) 92,00"},
        {"werksoortzonder2",
         "Overzicht tarieven uitgesplitst naar werksoort",
         {"arbeid 62,00", "materiaal 30,00"},
         "Totaal (46,00% van het subtotaal) 92,00"},
        {"leverancier",
         "Overzicht tarieven uitgesplitst naar leverancier",
         {"&lt;leeg&gt;"},
         "Totaal (46,00% van het subtotaal) 92,00"},
        {"calculatiesetmet",
         "Overzicht tarieven uitgesplitst naar calculatieset",
         {"0", "40,00% van het subtotaal 80,00", "1", "6,00% van het subtotaal 12,00"},
         "Totaal (46,00% van het subtotaal) 92,00"},
        {"prijsindex",
         "Overzicht tarieven uitgesplitst naar prijsindex",
         {"0"},
         "Totaal (46,00% van het subtotaal) 92,00"},
    };
    for (const breakdown_case& c : cases) {
        options.c_tariefhoofdstuk = 2;
        overview(c.code);
        EXPECT_TRUE(has(c.title)) << c.code << "\n" << text();
        for (const std::string& s : c.shown)
            EXPECT_TRUE(has(s)) << c.code << ": " << s << "\n" << text();
        EXPECT_TRUE(has(c.closing)) << c.code << "\n" << text();
    }
}

TEST_F(calc_tariff_overview, kinds_by_first_letter_and_chapters_by_leading_characters)
{
    item("210010", "Ontgraven", 1, 100);
    struct letter_case
    {
        std::string number;
        std::string kind;
    };
    // The kinds under their names in the master table `tsoort`.
    const std::vector<letter_case> cases{{"  m1", "materieel"}, {"K2", "materiaal"},
                                         {"l3", "materiaal"},   {"X4", "overige"},
                                         {"a5", "arbeid"},      {"D6", "diensten derden"}};
    for (const letter_case& c : cases)
        buildup("210010", c.number, 1, 1);
    overview("tariefsoortxcalc");
    // Each kind heading directly above its lines.
    std::string kind;
    std::size_t found = 0;
    for (const std::string& l : lines_down(1)) {
        if (std::any_of(cases.begin(), cases.end(),
                        [&](const letter_case& c) { return c.kind == l; }))
            kind = l;
        for (const letter_case& c : cases)
            if (l.rfind(text::alltrim(c.number) + " tarief", 0) == 0) {
                ++found;
                EXPECT_EQ(kind, c.kind) << c.number << "\n" << text();
            }
    }
    EXPECT_EQ(found, cases.size()) << text();
    options.c_tariefhoofdstuk = 1;
    fresh_document();
    item("210010", "Ontgraven", 1, 100);
    buildup("210010", "A101", 1, 10);
    buildup("210010", "AB20", 1, 10);
    buildup("210010", "B201", 1, 10);
    overview("hoofdstuk");
    EXPECT_EQ(lines_with("groep "),
              (std::vector<std::string>{"groep A onbekend", "groep B onbekend"}))
        << text();
    EXPECT_TRUE(has("20,00% van het subtotaal 20,00")) << text();
}

TEST_F(calc_tariff_overview, without_prices_prints_no_amounts_and_no_totals)
{
    two_items();
    overview("calculatiesetzonder");
    EXPECT_TRUE(has("A101 tarief A101 uur 5,00")) << text();
    // Number, description, unit and quantity start where their headings do.
    const auto left_of = [&](const std::string& word, int nth) {
        int seen = 0;
        for (const auto& w : words_)
            if (w.text == word && seen++ == nth) return w.x_min;
        return -1.0;
    };
    EXPECT_NEAR(left_of("A101", 0), left_of("NUMMER", 0), 2) << text();
    EXPECT_NEAR(left_of("uur", 0), left_of("EENHEID", 0), 2) << text();
    EXPECT_FALSE(has("50,00")) << text();
    EXPECT_FALSE(has("Totaal"));
    EXPECT_FALSE(has("subtotaal"));
}

TEST_F(calc_tariff_overview, vat_code_zero_and_three_are_both_high_in_two_groups)
{
    item("210010", "Ontgraven", 1, 100);
    // Code 0 comes from a supplier's price list, whose import leaves the code blank (the
    // element window makes the 0 of an element it shows a 3): A0 of set 1, made active.
    import_price_list(1, {"1|Grondwerk|A0|element A0|10,00|uur"});
    activate_set(1);
    buildup("210010", "A0", 1, 10, {{"calcset", 1.0}});
    // Elements of VAT codes 1 to 3 entered in the element window; A9 is none.
    for (int code = 1; code <= 3; ++code) {
        const std::string number = "A" + std::to_string(code);
        element(number, "element " + number, 10, {{"btw_code", std::to_string(code)}});
        buildup("210010", number, 1, 10);
    }
    buildup("210010", "A9", 1, 10);
    overview("btw");
    const std::vector<std::string> order{"btw hoog tarief",
                                         "A0",
                                         "geen btw",
                                         "A1",
                                         "btw laag tarief",
                                         "A2",
                                         "btw hoog tarief",
                                         "A3",
                                         "niet gevonden in stamgegevens tarieven",
                                         "A9"};
    std::vector<std::string> seen;
    for (const std::string& l : lines_down(1))
        for (const std::string& o : order)
            if (l.rfind(o, 0) == 0 && (seen.empty() || seen.back() != o)) seen.push_back(o);
    EXPECT_EQ(seen, order) << text();
}

TEST_F(calc_tariff_overview, work_kind_sums_rounded_line_amounts)
{
    item("210010", "Ontgraven", 1, 100);
    // Two lines of 0,5 x 1,01: 0,51 each, where the summed quantity gives 1,01.
    buildup("210010", "A101", 0.5, 1.01, {{"werksoort", 7.0}});
    buildup("210010", "A101", 0.5, 1.01, {{"werksoort", 7.0}});
    // The item's typed amount is the document's subtotal.
    overview("werksoortzonder");
    EXPECT_TRUE(has("Totaal (1,02% van het subtotaal) 1,02")) << text();
    overview("totalen");
    EXPECT_TRUE(has("Totaal (1,01% van het subtotaal) 1,01")) << text();
}

TEST_F(calc_tariff_overview, empty_overviews_close_by_kind)
{
    struct empty_case
    {
        std::string code;
        std::vector<std::string> closing;
    };
    for (const empty_case& c : std::vector<empty_case>{
             {"totalen", {"Totaal (0,00% van het subtotaal)"}},
             {"bestekspost", {"0,00% van het subtotaal", "Totaal (0,00% van het subtotaal)"}},
             {"tariefsoort", {"0,00% van het subtotaal 0,00", "Totaal (0,00% van het subtotaal)"}},
             {"calculatiesetzonder", {}},
             // The wide set's description column wraps the line.
             {"totalenuitgebreid", {"subtotaal)"}}}) {
        overview(c.code);
        std::vector<std::string> closing;
        for (const std::string& l : lines())
            if (l.find("subtotaal") != std::string::npos) closing.push_back(l);
        EXPECT_EQ(closing, c.closing) << c.code << "\n" << text();
    }
}

TEST_F(calc_tariff_overview, a_share_that_does_not_fit_prints_whole)
{
    item("210010", "Ontgraven", 1, 100);
    buildup("210010", "A101", 1, 123456);
    // The document's subtotal is the item's amount as typed.
    struct share_case
    {
        double subtotal;
        std::string closing;
    };
    for (const share_case& c : std::vector<share_case>{
             {10, "Totaal (1234560% van het subtotaal) 123.456,00"},
             {100, "Totaal (123456% van het subtotaal) 123.456,00"},
             {10000, "Totaal (1234,6% van het subtotaal) 123.456,00"},
             {0, "Totaal (0,00% van het subtotaal) 123.456,00"},
         }) {
        typed_item_figures(s_, doc_host_.alias, *locals_, engine()).type_amount("210010",
                                                                              c.subtotal);
        EXPECT_DOUBLE_EQ(locals_->s_totaal, c.subtotal);
        overview("totalen");
        EXPECT_TRUE(has(c.closing)) << c.subtotal << ": " << text();
    }
}

TEST_F(calc_tariff_overview, extended_totals_price_the_tariff_list)
{
    element("A101", "tarief A101", 20);
    element("Z100", "ongebruikt", 5);
    item("210010", "Ontgraven", 1, 100);
    // The line's purchase surcharge as its cell stores it, the list's by the command.
    buildup("210010", "A101", 2, 20, {{"perc1", 10.0}});
    raise("210010", "A101", 50);
    buildup("210010", "X99", 1, 7);
    // Z100 stays in the tariff list without a line.
    buildup("210010", "Z100", 1, 5);
    delete_line("210010", "Z100");
    options.landscape = 1;
    overview("totalenuitgebreid");
    // 20 x 1,5 = 30 base, x 1,1 the line's surcharge: 33 a unit, 66 for 2.
    EXPECT_TRUE(has("A101")) << text();
    EXPECT_TRUE(has("2,00 66,00 100%")) << text();
    EXPECT_TRUE(has("0%")) << "an unused tariff: 0%";
    EXPECT_TRUE(has("X99")) << text();
    EXPECT_TRUE(has("1,00 7,00 11%")) << text();
    // The raise re-priced the item at its build-up then, 2 x 33: the document's total.
    EXPECT_TRUE(has("Totaal (110,61% van het subtotaal) 73,00")) << text();
}

TEST_F(calc_tariff_overview, work_kinds_with_tariff_kinds_and_hours)
{
    // The tariff kinds of the elements, which the drop gives their lines; C301 is not in
    // the master data.
    element("A101", "tarief A101", 10, {{"type", "1"}});
    element("A102", "tarief A102", 10, {{"type", "1"}});
    element("B201", "tarief B201", 30, {{"type", "2"}});
    item("210010", "Ontgraven", 1, 100);
    buildup("210010", "A101", 2, 10, {{"werksoort", 1.0}, {"eenheid", "UUR"}});
    buildup("210010", "A102", 3, 10, {{"werksoort", 1.0}, {"eenheid", "u ur"}});
    buildup("210010", "B201", 1, 30, {{"werksoort", 1.0}, {"eenheid", "UREN"}});
    buildup("210010", "C301", 1, 5, {{"eenheid", "uur"}});
    overview("werksoortmet");
    const std::vector<std::string> order{
        "&lt;niet ingevoerd&gt;", "C301 tarief C301 uur 1,00 5,00 5,00",
        "5,00% van het subtotaal 5,00",
        "Totaal werksoort (5,00% van het subtotaal; aantal uren: 1.00) 5,00", "1 Grondwerk",
        "A101 tarief A101 UUR 2,00 10,00 20,00", "50,00% van het subtotaal 50,00",
        "B201 tarief B201 UREN 1,00 30,00 30,00",
        // The tariff kind's line shows the work kind's share so far.
        "80,00% van het subtotaal 30,00",
        "Totaal werksoort (80,00% van het subtotaal; aantal uren: 5.00) 80,00",
        "Totaal (85,00% van het subtotaal; aantal uren: 6.00) 85,00"};
    const std::vector<std::string> seen = seen_of(order);
    EXPECT_EQ(seen, order) << text();
}

TEST_F(calc_tariff_overview, work_kinds_without_rows_still_close)
{
    overview("werksoortmet2");
    EXPECT_TRUE(has("Totaal werksoort (0,00% van het subtotaal; aantal uren: 0.00)")) << text();
    EXPECT_TRUE(has("Totaal (0,00% van het subtotaal; aantal uren: 0.00)")) << text();
}

TEST_F(calc_tariff_overview, extended_work_kinds_show_the_surcharge)
{
    // The cost type of the elements, which the drop gives their lines.
    element("A101", "tarief A101", 10, {{"kostentype", "1"}});
    element("A102", "tarief A102", 8, {{"kostentype", "1"}});
    item("210010", "Ontgraven", 1, 100);
    buildup("210010", "A101", 2, 10, {{"werksoort", 7.0}, {"perc1", 50.0}});
    buildup("210010", "A102", 1, 8, {{"werksoort", 7.0}});
    options.landscape = 1;
    overview("werksoortuitgebreid2");
    // 15 a unit of which 5 surcharge; equal prices leave the surcharge blank.
    EXPECT_TRUE(has("A101 tarief A101 uur 2,00 10,00 5,00 15,00 30,00")) << text();
    EXPECT_TRUE(has("A102 tarief A102 uur 1,00 8,00 8,00 8,00")) << text();
    EXPECT_TRUE(has("arbeid")) << text();
    EXPECT_TRUE(has("Bedrag excl. toeslag 28,00")) << text();
    EXPECT_TRUE(has("Toeslag 10,00")) << text();
    EXPECT_TRUE(has("Totaal werksoort (38,00% van het subtotaal; aantal uren: 3.00) 38,00"))
        << text();
    EXPECT_TRUE(has("Totaal (38,00% van het subtotaal; aantal uren: 3.00) 38,00")) << text();
    EXPECT_FALSE(engine().geentoeslagen);
}

} // namespace
} // namespace tarnok

namespace tarnok {
namespace {

// A document of ERP mode over the units of the units' window: U1 with its surcharges on
// hours, materials and services and its fixed surcharge per hour, one whose number was
// cleared, U3 and U4; items whose unit is chosen in their unit cell.
class calc_tariff_units : public calc_tariff_overview
{
public:
    void SetUp() override
    {
        calc_tariff_overview::SetUp();
        company_unit_entry::delete_units(data_);
        company_unit_entry::enter_units(
            data_,
            {{"U1",
              "Noord",
              {{"opslag1", "10"}, {"opslag2", "5"}, {"opslag3", "10"}, {"vast1", "2.50"}}},
             {"", "geen"},
             {"U3", "Midden"},
             {"U4", "Zuid"}});
        make_opened_from_template("2015 bestek.zps", true);
        fixed_estimate();
        host.v.issap = true;
        item("210010", "Ontgraven", 1, 100);
        choose_unit("210010", "U1");
        // The line's own unit does not count: its item's head row does. By hand: the unit
        // column edits item rows only, and no drop or other store gives a line a unit of
        // its own. The purchase surcharge as the line's cell stores it.
        buildup("210010", "A101", 2, 10, {{"perc1", 10.0}, {"sapbo", "U3"}});
        item("220010", "Aanvullen", 1, 100);
        choose_unit("220010", "U4");
        buildup("220010", "B201", 1, 30);
    }
    // A tail item with `percentage` typed in its price cell.
    void tail_item(const std::string& number, const std::string& text, double percentage)
    {
        item(number, text);
        type_item_price(ordered(), *locals_, engine(), number, percentage);
        s_.select(doc_host_.alias);
    }
    // The unit's row as the open read it and the engine last wrote it.
    std::array<std::string, 14>& unit(const std::string& code)
    {
        for (auto& u : locals_->opslagen)
            if (u[0] == code) return u;
        ADD_FAILURE() << "no unit " << code;
        return locals_->opslagen.at(0);
    }
};

TEST_F(calc_tariff_units, each_unit_after_the_page_of_a_unit_that_printed)
{
    options.c_tariefgeenopslagen = 1;
    raise("220010", "B201", 10);
    item("250010", "Zonder eenheid", 1, 100);
    buildup("250010", "E501", 1, 5);
    overview("activiteit");
    EXPECT_TRUE(has("Rapportage uitgesplitst naar activiteit Noord")) << text();
    EXPECT_FALSE(has("Midden")) << "a unit without lines prints nothing";
    EXPECT_FALSE(has("E501")) << "an item of no unit is in no unit's overview";
    // The page started after unit 1 stays empty for unit 3; unit 4 takes it, as unit 3
    // printed nothing.
    EXPECT_EQ(pages(), 2);
    EXPECT_TRUE(has("Rapportage uitgesplitst naar activiteit Noord", 1)) << text(1);
    EXPECT_TRUE(has("Rapportage uitgesplitst naar activiteit Zuid", 2)) << text(2);
    EXPECT_FALSE(engine().geentoeslagen) << "off again after the early return";
    // A build-up price read through the engine afterwards carries the list's surcharge.
    EXPECT_DOUBLE_EQ(sheet_price("220010", "B201"), 33);
    // With lines for unit 3 every unit after the first starts a page.
    item("230010", "Afvoeren", 1, 100);
    choose_unit("230010", "U3");
    buildup("230010", "C301", 1, 5);
    overview("materialen");
    EXPECT_EQ(pages(), 3) << text();
    EXPECT_TRUE(has("Rapportage uitgeslitst in materialen, diensten en uren Midden", 2))
        << text(2);
}

TEST_F(calc_tariff_units, activity_closes_on_the_unit_surcharges)
{
    // 3 hours at 30 with 2,50 fixed a hour, materials 200: the unit's base amounts as the
    // engine works them out from these lines, 97,50 hours (7,50 fixed) and 200 materials.
    buildup("210010", "H1", 3, 30, {{"sapdisp", "uren"}});
    buildup("210010", "M1", 1, 200, {{"sapdisp", "materiaal"}});
    // A services line printed once and deleted: the print's figures on the unit stay as
    // that print left them.
    buildup("210010", "D1", 1, 55, {{"sapdisp", "diensten"}});
    overview("activiteit");
    auto& u = unit("U1");
    delete_line("210010", "D1");
    ASSERT_DOUBLE_EQ(std::atof(u[10].c_str()), 55) << u[10];
    overview("activiteit");
    EXPECT_TRUE(has("&lt;leeg&gt;", 1)) << text(1);
    EXPECT_TRUE(has("A101 tarief A101 uur 2,00 11,00 22,00", 1)) << text(1);
    EXPECT_TRUE(has("H1 tarief H1 uur 3,00 30,00 90,00", 1)) << text(1);
    EXPECT_TRUE(has("Totaal (156,00% van het subtotaal) excl. toeslagen 312,00", 1)) << text(1);
    EXPECT_TRUE(has("Toeslag uren vast EUR 2,50 7,50", 1)) << text(1);
    EXPECT_TRUE(has("Toeslag uren 10,00% 9,75", 1));
    EXPECT_TRUE(has("Toeslag materialen 5,00% 10,00", 1));
    // The services' closing takes the engine's figure of this run, not the stale 55.
    EXPECT_TRUE(has("Toeslag diensten 10,00%", 1)) << text(1);
    EXPECT_FALSE(has("Toeslag diensten 10,00% 5,50", 1)) << text(1);
    EXPECT_TRUE(has("Totaal incl. toeslagen 339,25", 1)) << text(1);
    // The engine's own figures for the unit.
    EXPECT_DOUBLE_EQ(std::atof(u[10].c_str()), 0) << u[10];
    EXPECT_DOUBLE_EQ(std::atof(u[8].c_str()), 97.5) << u[8];
    EXPECT_DOUBLE_EQ(std::atof(u[9].c_str()), 200) << u[9];
    EXPECT_DOUBLE_EQ(std::atof(u[13].c_str()), 7.5) << u[13];
}

TEST_F(calc_tariff_units, materials_services_and_hours_per_discipline)
{
    // The unit's base amounts as the engine works them out from the lines below: hours
    // 4 x 25 + 4 x 2,50 fixed, materials 100 with the line's surcharge of 20%.
    auto& u = unit("U1");
    buildup("210010", "M1", 1, 100, {{"sapdisp", "materiaal"}, {"perc2", 20.0}});
    // An hour article of quality mark A, which only the ERP article import gives an
    // element; the line takes it from the element dropped from set 10.
    import_articles({"A;H1;tarief H1;R1;Regio een;CS1;0001;Grondwerk;uren;;;;25;uur;;"});
    const std::string hours = imported("H1");
    buildup("210010", hours, 4, 25, {{"calcset", 10.0}});
    tail_item("920010", "Uitvoeringskosten", 10);
    tail_item("930010", "Algemene kosten", 5);
    tail_item("940010", "Winst en risico", 0);
    overview("materialen");
    const std::vector<std::string> order{
        "&lt;leeg&gt;", "A101 tarief A101 uur 2,00 11,00 22,00", "Uitvoeringskosten 10,0% 2,20",
        "Algemene kosten 5,0% 1,21", "Totaal excl. toeslag 25,41", "materiaal",
        // Priced without the surcharge of the line: 100, where it counts 120.
        "M1 tarief M1 uur 1,00 100,00 100,00", "Toeslag 20% 20,00",
        "Uitvoeringskosten 10,0% 12,00", "Algemene kosten 5,0% 6,60",
        "Totaal excl. toeslag 138,60", "Toeslag 5,00% 6,93", "Totaal incl. toeslag 145,53", "uren",
        "H1 tarief H1 uur 4,00 25,00 100,00", "Toeslag 0%", "Uitvoeringskosten 10,0% 10,00",
        "Algemene kosten 5,0% 5,50", "Totaal 115,50", "Toeslag uren vast EUR 2,50 10,00",
        // At the end the unit's base amount of hours, not the discipline total.
        "Toeslag 10,00% 11,00", "Totaal incl. toeslag 136,50"};
    const std::vector<std::string> seen = seen_of(order);
    EXPECT_EQ(seen, order) << text(1);
    EXPECT_DOUBLE_EQ(std::atof(u[8].c_str()), 110) << u[8];
    EXPECT_DOUBLE_EQ(std::atof(u[9].c_str()), 120) << u[9];
    EXPECT_DOUBLE_EQ(std::atof(u[13].c_str()), 10) << u[13];
    EXPECT_FALSE(has("Winst")) << "a tail item of 0% prints no line";
}

TEST_F(calc_tariff_units, an_empty_discipline_is_refused_and_the_line_keeps_its_own)
{
    buildup("210010", "M1", 1, 200, {{"sapdisp", "materiaal"}});
    ASSERT_TRUE(go_line("210010", "M1"));
    EXPECT_EQ(document::store_line_discipline(s_.get(doc_host_.alias), "  "),
              "Discipline moet ingevuld zijn");
    overview("materialen");
    EXPECT_DOUBLE_EQ(std::atof(unit("U1")[9].c_str()), 200) << "still counted as materials";
}

TEST_F(calc_tariff_units, stored_prices_carry_the_line_surcharges)
{
    // Prices as stored, with the line's surcharges, the option or not: the tariff list's
    // price, raised to 99, is never looked up.
    raise("210010", "A101", 890);
    for (int without : {0, 1}) {
        options.c_tariefgeenopslagen = without;
        overview("totalen");
        EXPECT_TRUE(has("A101 tarief A101 uur 2,00 11,00 22,00")) << without << text();
    }
}

TEST_F(calc_tariff_units, composite_lines_count_in_erp_mode)
{
    // The calculation converted to layers; S100, built up of A102, dropped on the item.
    calculation_ok([](calculation_properties& p) { p.meer_lagen = true; });
    ASSERT_TRUE(locals_->level);
    element("A102", "tarief A102", 5);
    element("S100", "tarief S100", 0, {{"hoeveelhd", "1"}});
    ASSERT_NE(details_entry::enter_build_up(s_, {0, "00", "S100"},
                                            {{0, "00", "A102", {{build_up_cell::quantity, "1"}}}}),
              0);
    item("240010", "Opbouw", 1, 100);
    choose_unit("240010", "U1");
    drop_element("240010", "S100", 1);
    overview("discipline");
    // S100 at what its build-up costs.
    EXPECT_TRUE(has("S100 tarief S100 uur 1,00 5,00 5,00")) << text();
    EXPECT_TRUE(has("A102 tarief A102 uur 1,00 5,00 5,00")) << text();
}

// Supplier prices: a tariff-list row counts only the lines of its own supplier; without
// the setting every line of the tariff counts.
TEST_F(calc_tariff_overview, extended_totals_count_the_lines_of_the_rows_supplier)
{
    // Dropped with supplier prices on, each line from its supplier chosen in the explorer;
    // the price typed on L1's line gives the tariff list a row of L1.
    engine_settings.levprijzen = true;
    install_engine<calc>();
    host.v.levprijzen = true;
    item("210010", "Ontgraven", 1, 100);
    choose_supplier("L1");
    buildup("210010", "A101", 2, 20);
    choose_supplier("L2");
    buildup("210010", "A101", 3, std::nullopt);
    options.landscape = 1;
    for (const auto& [by_supplier, line, total] :
         {std::tuple{true, "2,00 40,00 40%", "Totaal (40,00% van het subtotaal) 40,00"},
          std::tuple{false, "5,00 100,00 100%", "Totaal (100,00% van het subtotaal) 100,00"}}) {
        host.v.levprijzen = by_supplier;
        overview("totalenuitgebreid");
        EXPECT_TRUE(has(line)) << by_supplier << "\n" << text();
        EXPECT_TRUE(has(total)) << by_supplier << "\n" << text();
    }
}

} // namespace
} // namespace tarnok
