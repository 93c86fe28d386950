// The sheet's display figures of calculation lines and tariff-list rows, worked out by the
// window's real calculation engine on the standard document: T100 dropped on 010010 (10 m3)
// with a quantity of 5 and its price typed as 10, and the sample's elements dropped with
// the master tables open beside the document.
#include "../chosen_settings.h"
#include "figure_columns_fixture.h"
#include "window/views/view_switch.h"

#include <gtest/gtest.h>

namespace {

struct line_figures : columns_fixture
{
    line_figures() { tarnok::views::switch_module(l(), "CALC"); }
    tarnok::sheet& sheet() { return *sh; }
    void open_master_tables() { ::open_master_tables(w); }
    // The sample's element `number` dropped on `item` with `quantity`; on its line.
    void drop(const std::string& number, const std::string& item, double quantity)
    {
        ASSERT_NE(drop_tariff(w.engine, w.session(), w.host.alias, number, item, quantity), 0)
            << number << " not dropped on " << item;
    }
    // The surcharges typed into the percentage columns of `item`'s line of `tariff`.
    void type_surcharges(const std::string& item, const std::string& tariff,
                         const std::string& first, const std::string& second)
    {
        const std::string line = "23" + item + "CC";
        ASSERT_TRUE(store("deel22", "postperc1", line, 1, first, tariff));
        ASSERT_TRUE(store("deel22", "postperc2", line, 1, second, tariff));
    }
};

// The sample's T200, a crane at 95 an hour and 99,75 after its own 5 %.
TEST(line_figures_of, a_calculation_line_with_two_surcharges)
{
    line_figures f;
    f.open_master_tables();
    f.drop("T200", "010011", 3);
    f.type_surcharges("010011", "T200", "10", "5");
    f.at("23010011CC", 1, "T200");
    const long line = f.t().recno();
    tarnok::sheet& s = f.sheet();
    s.berekentarief();
    EXPECT_EQ(f.t().recno(), line);
    EXPECT_DOUBLE_EQ(s.tariefprijs, 99.75);
    // 3 x 99,75 x 1,10 x 1,05 (115,21 each); per m2 of the item's 2.
    EXPECT_NEAR(s.tariefbedrag, 345.63, 1e-9);
    EXPECT_DOUBLE_EQ(s.tariefdeelprijs, 172.82);
    EXPECT_EQ(s.tarieftekst, "Hydraulische kraan 20 ton");
    EXPECT_EQ(s.tariefeenheid, "uur");
    // The program's defaults lock a master element's text and amount.
    EXPECT_FALSE(s.tariefedittekst);
    EXPECT_FALSE(s.tariefeditbedrag);
}

TEST(line_figures_of, a_line_under_an_item_without_quantity_has_no_part_price)
{
    line_figures f;
    f.open_master_tables();
    // 010020's price was typed before its quantity, which was taken back to nothing.
    f.drop("T200", "010020", 2);
    f.sheet().berekentarief();
    EXPECT_NEAR(f.sheet().tariefbedrag, 2 * 99.75, 1e-9);
    EXPECT_EQ(f.sheet().tariefdeelprijs, 0);
}

TEST(line_figures_of, an_element_of_the_master_data_locks_what_the_settings_say)
{
    struct lock_case
    {
        const char* why;
        bool elements_open, lock_amount, lock_text;
        bool amount_editable, text_editable;
    };
    const lock_case cases[] = {
        {"the master elements closed: nothing locked", false, true, true, true, true},
        {"the amount locked", true, true, false, false, true},
        {"the text locked", true, false, true, true, false},
        {"neither setting", true, false, false, true, true},
    };
    for (const lock_case& c : cases) {
        line_figures f;
        f.open_master_tables();
        f.drop("T200", "010011", 3);
        if (!c.elements_open) f.w.session().close("tari");
        f.w.session().select(f.w.host.alias);
        take_chosen_settings(f.w, {{{"IsTariefBedragNietAanpassen", c.lock_amount},
                                    {"IsTariefTekstNietAanpassen", c.lock_text}}});
        f.at("23010011CC", 1, "T200");
        f.sheet().berekentarief();
        EXPECT_EQ(f.sheet().tariefeditbedrag, c.amount_editable) << c.why;
        EXPECT_EQ(f.sheet().tariefedittekst, c.text_editable) << c.why;
    }
}

// The engine's delete of a line, answered yes.
struct yes_window : tarnok::calc_window
{
    bool ask_yes_no(const std::string&, const std::string&) override { return true; }
};

TEST(line_figures_of, a_tariff_list_row_adds_up_its_build_up_lines)
{
    line_figures f;
    f.open_master_tables();
    f.type_surcharges("010010", "T100", "10", "0");
    // T100 once more, on 010011, where the list's price of 10 stands for the sample's 45;
    // T200 on it too, and T100 of calculation set 1, which the row of T100 of set 0 does
    // not count.
    f.drop("T100", "010011", 3);
    f.drop("T200", "010011", 7);
    tarnok::calc::tariff_insertion other_set = tariff_drop("T100", "010011", 9);
    other_set.calcset = 1;
    ASSERT_NE(drop_tariff(f.w.engine, f.w.session(), f.w.host.alias, other_set), 0);
    xbase::table& t = f.t();
    f.at("80T100", 1);
    const long tariff = t.recno();
    t.set_filter([&t] { return t.get("bestekdeel").as_string() == "80"; });
    t.go(tariff);
    tarnok::sheet& s = f.sheet();
    s.tariefafprijzen = false;
    s.berekentarief();
    EXPECT_DOUBLE_EQ(s.tariefprijs, 5 + 3);
    // 010010's line with its own 10 %.
    EXPECT_DOUBLE_EQ(s.tariefbedrag, 5 * 11.0 + 3 * 10.0);
    EXPECT_TRUE(s.tariefafprijzen);
    EXPECT_EQ(t.recno(), tariff);
    EXPECT_TRUE(t.has_filter());

    // T200's only line deleted: its list row adds up nothing.
    t.clear_filter();
    f.at("23010011CC", 1, "T200");
    yes_window yes;
    tarnok::calc with_answers(f.w.session(), f.w.host.alias, f.l(), f.w.master,
                              tarnok::calc_settings{}, &yes);
    with_answers.deltarief();
    f.w.session().select(f.w.host.alias);
    f.at("80T200", 1);
    s.berekentarief();
    EXPECT_EQ(s.tariefprijs, 0);
    EXPECT_EQ(s.tariefbedrag, 0);
}

} // namespace
