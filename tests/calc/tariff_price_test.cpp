// Unit prices of tariffs and build-up lines from the master data, the document's tariff
// list, supplier and project prices, and the cost price of an item.

#include "../document/calculation_properties_ok.h"
#include "calc_fixture.h"
#include "definitive_estimate.h"
#include "guilder_administration.h"
#include "recording_window.h"

#include "document/typed_cells.h"
#include "platform/text/strings.h"

#include <functional>
#include <optional>
#include <vector>

namespace calc_test {
namespace {

class tariff_price : public calc_fixture
{
public:
    // A line of `number` dropped on item 101010, inserted first.
    long dropped(const std::string& number, double quantity, fields extra = {})
    {
        if (!item) item = add_item("101010", 1);
        return add_line("101010", number, quantity, std::move(extra));
    }
    // An element of `master` dropped, `typed` typed as its line's price, then the master
    // price changed to `changed`.
    long repriced(const std::string& number, double master, double typed, double changed)
    {
        add_element(number, master, master);
        const long line = dropped(number, 1, {{"prijs", typed}});
        set_element_price(number, changed);
        return line;
    }
    // "Fixeren" on the calculation's menu, answered yes.
    bool fix()
    {
        make_engine(&window);
        window.answers = {true};
        return calc().fixeren();
    }
    // The calculation page of the document's properties: project tariffs of `project`, or
    // none, and OK.
    void project_tariffs(const std::string& project)
    {
        calculation_properties_ok(doc(), locals(), calc(), master(), host_.original,
                                  [&](tarnok::calculation_properties& p) {
                                      p.project = !project.empty();
                                      p.s_projekt = project;
                                  });
    }
    long item = 0;
    recording_window window;
    opened_administration administration;
};

struct price_case
{
    const char* name;
    std::function<long(tariff_price&)> setup; // answers the line to price
    double tariff_price;                      // gettariefbedrag2
    double line_price;                        // gettariefbedrag
    double bedragex;
    double opslag;
    const char* tekst; // beginning of the text; nullptr: not set
    const char* eenheid;
};

// The drop stores each tariff in the document's list as its own price; a free tariff (its
// number ends in 99) keeps no copy there, so its line weighs its own price against the
// master's.
const price_case cases[] = {
    {"list surcharges compound on the master price, the line's two on top",
     [](tariff_price& t) {
         t.add_element("T500", 100, 100);
         t.add_tariff("T500", 50, {{"perc1", 10.0}, {"perc2", 10.0}});
         t.follow_master_price("T500");
         return t.dropped("T500", 2, {{"perc1", 5.0}});
     },
     121.00, 127.05, 100, 0, "element T500", "uur"},
    {"five price decimals keep five",
     [](tariff_price& t) {
         // Only a guilder document with an administration, converted to euros, counts
         // with five price decimals.
         choose_currency(t.doc(), t.locals(), "Gulden");
         t.administration.open(t.s_, t.host_, t.locals(), t.calc(), t.data_);
         t.make_engine(&t.window);
         t.window.answers = {true};
         EXPECT_TRUE(t.calc().euroconversie(true));
         EXPECT_EQ(t.locals().prijs_decimals, 5);
         t.add_element("T501", 1.234567, 1.234567);
         return t.dropped("T501", 1);
     },
     1.23457, 1.23457, 1.23457, 0, "element T501", "uur"},
    {"a fixed budget ignores a changed master price",
     [](tariff_price& t) {
         EXPECT_TRUE(t.fix());
         return t.repriced("T50299", 200, 90, 300);
     },
     90, 90, 90, 0, nullptr, nullptr},
    {"the administration ignores a changed master price",
     [](tariff_price& t) {
         const long line = t.repriced("T50399", 200, 90, 300);
         EXPECT_TRUE(made_definitive(t.s_, t.host_, t.locals(), t.calc(), t.data_));
         return line;
     },
     90, 90, 90, 0, nullptr, nullptr},
    {"a free tariff of the master follows its changed net price, over its gross",
     [](tariff_price& t) {
         return t.repriced("T50999", 200, 90, 300);
     },
     300, 300, 200, 50, "element T50999", "uur"},
    {"the document's own price overrides the master price, with its surcharges",
     [](tariff_price& t) {
         t.add_element("T504", 100, 100);
         t.add_tariff("T504", 80, {{"perc1", 10.0}});
         return t.dropped("T504", 1);
     },
     88, 88, 80, 10, "tarief T504", "st"},
    {"the price typed on the line is the list's own with its surcharge",
     [](tariff_price& t) {
         return t.repriced("T509", 100, 80, 300);
     },
     80, 80, 100, -20, "element T509", "uur"},
    {"a unit with a letter beyond ASCII comes back whole, without its blanks",
     [](tariff_price& t) {
         t.add_element("T508", 10, 10, 0, "m²");
         return t.dropped("T508", 1);
     },
     10, 10, 10, 0, "element T508", "m²"},
    {"a list row without prijs supplies hoeveelhd",
     [](tariff_price& t) {
         // Its price typed in the list while the document took project tariffs, which keeps
         // it in hoeveelhd alone; the document's own tariffs again after.
         const long row = t.add_tariff("T505", 0);
         t.project_tariffs("P2026001");
         tarnok::document::store_list_price(t.at(row), t.calc(), 1, 70, 0,
                                            t.locals().tarieveninbestek == 3, false);
         t.project_tariffs("");
         return t.dropped("T505", 1);
     },
     70, 70, 70, 0, "tarief T505", "st"},
    {"a supplier price of the level and number, the explorer's supplier chosen",
     [](tariff_price& t) {
         t.settings_.levprijzen = true;
         t.make_engine(&t.window);
         tarnok::explorer_selection chosen;
         chosen.verkennerselect = "LEV001";
         t.window.set_selection(chosen);
         return t.dropped("T300", 1);
     },
     18.50, 18.50, 18.50, 0, "Zand 0/2", "m3"},
    {"project tariffs give the project's price",
     [](tariff_price& t) {
         t.project_tariffs("P2026001");
         return t.dropped("T100", 1);
     },
     42.5, 42.5, 42.5, 0, "Grondwerker", "uur"},
    {"a tariff without a project tariff takes the line's own price",
     [](tariff_price& t) {
         t.project_tariffs("P2026001");
         return t.dropped("T299", 1, {{"prijs", 3.0}});
     },
     3, 3, 3, 0, nullptr, nullptr},
    {"a tariff without a project tariff takes the list's price",
     [](tariff_price& t) {
         // In the list before the document took project tariffs.
         t.add_tariff("T200", 66);
         t.project_tariffs("P2026001");
         return t.dropped("T200", 1);
     },
     66, 66, 66, 0, "tarief T200", "st"},
    {"a twelve-character number is found under eight characters and four more",
     [](tariff_price& t) {
         t.add_tariff("T6001234", 11);
         t.add_tariff("T60012345678", 33);
         return t.dropped("T60012345678", 1);
     },
     33, 33, 33, 0, "tarief T60012345678", "st"},
    {"an element of an inactive set falls back to the line's price",
     [](tariff_price& t) {
         t.add_element("T506", 100, 100, 1);
         return t.dropped("T506", 1, {{"prijs", 7.0}, {"calcset", 1}});
     },
     7, 7, 7, 0, nullptr, nullptr},
    {"a surcharge element is priced 1 whatever its number",
     [](tariff_price& t) {
         t.add_element("999900199", 100, 100);
         t.make_engine(&t.window);
         t.dropped("T100", 250);
         return t.add_surcharge_element(t.window, t.item, "2", "T100", "T100", 10);
     },
     1, 1, 0, 0, nullptr, nullptr},
    {"the list copy of the line's set is preferred",
     [](tariff_price& t) {
         t.add_tariff("T507", 10, {{"calcset", 1}});
         t.add_tariff("T507", 20, {{"calcset", 0}});
         return t.dropped("T507", 1);
     },
     20, 20, 20, 0, "tarief T507", "st"},
};

TEST_F(tariff_price, prices_and_the_four_further_results)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        fs::remove_all(data_);
        item = 0;
        SetUp();
        const long line = c.setup(*this);
        xbase::table& t = at(line);
        tarnok::tariff_results r;
        EXPECT_DOUBLE_EQ(calc().gettariefbedrag2(nullptr, &r), c.tariff_price);
        EXPECT_EQ(t.recno(), line);
        EXPECT_DOUBLE_EQ(r.bedragex, c.bedragex);
        EXPECT_DOUBLE_EQ(r.opslag, c.opslag);
        if (c.tekst) {
            EXPECT_TRUE(r.tekst.starts_with(c.tekst)) << r.tekst;
            EXPECT_EQ(r.eenheid, c.eenheid);
        } else {
            EXPECT_EQ(r.tekst, "");
            EXPECT_EQ(r.eenheid, "");
        }
        EXPECT_DOUBLE_EQ(calc().gettariefbedrag(), c.line_price);
    }
}

// The first 50 characters of the description, line breaks and all, padded to 50: free
// tariffs, whose lines have no list copy to take the text from.
TEST_F(tariff_price, master_text_is_the_first_fifty_characters_of_the_description)
{
    add_element("T51099", 1, 1);
    add_element("T51199", 1, 1);
    ASSERT_TRUE(details_entry::type_detail(s_, "opmerking", "ëën " + std::string(60, 'x')));
    const struct
    {
        const char* number;
        std::string text;
    } cases[] = {
        {"T51099", "element T51099\r\nmeer tekst"},
        {"T51199", "ëën " + std::string(46, 'x')},
    };
    for (const auto& c : cases) {
        at(dropped(c.number, 1));
        tarnok::tariff_results r;
        calc().gettariefbedrag2(nullptr, &r);
        EXPECT_EQ(text::len(r.tekst), 50u) << c.number;
        EXPECT_EQ(text::rtrim(r.tekst), c.text) << c.number;
    }
}

TEST_F(tariff_price, a_query_prices_another_tariff_with_its_fallback)
{
    add_element("T520", 40, 40);
    at(add_item("101010", 1));
    tarnok::tariff_query q;
    q.number = "T520";
    q.level = "00";
    EXPECT_DOUBLE_EQ(calc().gettariefbedrag2(&q, nullptr), 40);
    q.number = "T521";
    q.fallback = 12.5;
    EXPECT_DOUBLE_EQ(calc().gettariefbedrag2(&q, nullptr), 12.5);
    q.alias = "_TESTDOC1";
    EXPECT_DOUBLE_EQ(calc().gettariefbedrag2(&q, nullptr), 0);
}

// With the master data not consulted (a fixed budget, the administration) a line's own
// price stands in for its own tariff only; another tariff asked on that line has none.
TEST_F(tariff_price, a_line_lends_its_price_to_its_own_tariff_only)
{
    struct query_case
    {
        const char* why;
        const char* number;
        double set;
        const char* level;
        std::optional<double> fallback;
        double expected;
    };
    const query_case cases[] = {
        {"the line's own tariff", "T50299", 0, "00", std::nullopt, 90},
        {"the line's own tariff, its level left out", "T50299", 0, "", std::nullopt, 90},
        {"another tariff", "T51299", 0, "00", std::nullopt, 0},
        {"another tariff with a fallback", "T51299", 0, "00", 12.5, 12.5},
        {"the same number of another set", "T50299", 1, "00", std::nullopt, 0},
        {"the same number of another level", "T50299", 0, "01", std::nullopt, 0},
    };
    for (const bool admin : {false, true}) {
        TearDown();
        fs::remove_all(data_);
        item = 0;
        SetUp();
        // A budget is fixed before its lines are typed; an administration is made of them.
        if (!admin) {
            ASSERT_TRUE(fix());
        }
        const long line = repriced("T50299", 200, 90, 300);
        if (admin) {
            ASSERT_TRUE(made_definitive(s_, host_, locals(), calc(), data_));
        }
        for (const query_case& c : cases) {
            SCOPED_TRACE(std::string(c.why) + (admin ? ", administration" : ", fixed budget"));
            at(line);
            tarnok::tariff_query q;
            q.number = c.number;
            q.calcset = c.set;
            q.level = c.level;
            q.fallback = c.fallback;
            EXPECT_DOUBLE_EQ(calc().gettariefbedrag2(&q, nullptr), c.expected);
            EXPECT_EQ(doc().recno(), line);
        }
    }
}

// A tariff dropped in a fixed budget is priced alike whether the caret stood on the item
// or on a line of another tariff with a price of its own.
TEST_F(tariff_price, a_drop_on_another_tariff_s_line_takes_not_its_price)
{
    std::vector<double> prices;
    for (const bool on_line : {false, true}) {
        SCOPED_TRACE(on_line ? "dropped on the line" : "dropped on the item");
        TearDown();
        fs::remove_all(data_);
        item = 0;
        SetUp();
        ASSERT_TRUE(fix());
        const long line = repriced("T50299", 200, 90, 300);
        at(on_line ? line : item);
        const long added = drop_tariff(calc(), s_, host_.alias, "T100", "101010", 1);
        ASSERT_NE(added, 0);
        EXPECT_DOUBLE_EQ(number(line, "prijs"), 90);
        prices.push_back(number(added, "prijs"));
    }
    EXPECT_DOUBLE_EQ(prices[1], prices[0]);
    EXPECT_NE(prices[1], 90);
}

// The purchase and then the sale price typed on a line become its two surcharges over the
// tariff's price as the sheet figures it; the line is priced with them.
TEST_F(tariff_price, purchase_and_sale_prices_typed_become_the_line_s_surcharges)
{
    const struct
    {
        bool sale;
        double typed;
        const char* field;
        double percentage, line_price;
    } cases[] = {
        {false, 30, "perc1", 50, 30},
        {true, 45, "perc2", 50, 45},
        {false, 25, "perc1", 25, 37.5},
        {true, 20, "perc2", -20, 20},
    };
    const long line = dropped("T79999", 1, {{"prijs", 20.0}});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sale ? "sale " : "purchase ") + std::to_string(c.typed));
        xbase::table& t = at(line);
        const double tariff = calc().gettariefbedrag2();
        ASSERT_DOUBLE_EQ(tariff, 20);
        ASSERT_TRUE(tarnok::document::store_line_price(t, c.sale, c.typed, tariff));
        EXPECT_DOUBLE_EQ(number(line, c.field), c.percentage);
        EXPECT_DOUBLE_EQ(calc().gettariefbedrag(), c.line_price);
    }
    // A line without a price has no base to put a typed price over.
    const long free = dropped("T79899", 1);
    xbase::table& t = at(free);
    ASSERT_DOUBLE_EQ(calc().gettariefbedrag2(), 0);
    for (const bool sale : {false, true})
        EXPECT_FALSE(tarnok::document::store_line_price(t, sale, 10, 0));
    EXPECT_DOUBLE_EQ(number(free, "perc1"), 0);
    EXPECT_DOUBLE_EQ(number(free, "perc2"), 0);
}

TEST_F(tariff_price, without_surcharges_the_list_and_line_surcharges_stay_out)
{
    add_element("T530", 100, 90);
    add_item("101010", 1);
    const long line = add_line("101010", "T530", 1, {{"perc1", 5.0}});
    type_list_surcharges(tariff_row("T530"), {{"perc1", 10.0}, {"perc2", 10.0}});
    at(line);
    calc().geentoeslagen = true;
    EXPECT_DOUBLE_EQ(calc().gettariefbedrag(), 100);
}

TEST_F(tariff_price, cost_price_of_a_main_item_takes_its_sub_items_without_surcharges)
{
    add_element("T540", 100, 90);
    add_item("101010", 1);
    add_line("101010", "T540", 2, {{"perc1", 5.0}});
    type_list_surcharges(tariff_row("T540"), {{"perc1", 10.0}, {"perc2", 10.0}});
    add_line("101010", "W", 3, {{"aard_regel", "W"}, {"wpakket", "W1"}});
    add_item("101011", 1);
    add_line("101011", "T540", 0.5);
    add_item("101020", 1);
    add_line("101020", "T540", 7);
    const long head = add_item("101030", 1);
    at(head);
    EXPECT_DOUBLE_EQ(calc().getkostprijs("101010"), 250);
    EXPECT_DOUBLE_EQ(calc().getkostprijs("101011"), 50);
    EXPECT_EQ(doc().recno(), head);
    EXPECT_FALSE(calc().geentoeslagen);
}

TEST_F(tariff_price, tariff_kind_is_the_type_when_known)
{
    s_.open(data_ / "tsoort.dbf", "tsoort");
    s_.select(host_.alias);
    EXPECT_EQ(calc().bepaaltariefsoort(3), 3);
    EXPECT_EQ(calc().bepaaltariefsoort(9), -1);
    EXPECT_EQ(s_.selected_alias(), host_.alias);
}

TEST_F(tariff_price, tariff_kind_without_its_table_is_minus_one)
{
    std::filesystem::remove(data_ / "tsoort.dbf");
    EXPECT_EQ(calc().bepaaltariefsoort(3), -1);
}

} // namespace
} // namespace calc_test
