// The estimate printed by the real driver: its amounts spread before printing, its totals,
// the cost check and the framework totals it leaves in `locals`.

#include "tests/grid/exchange_document.h"
#include "tests/masterdata/details_entry.h"
#include "tests/received_d83.h"
#include "tests/reports/bestek/calc_fixture.h"
#include "tests/reports/bestek/received_bestek.h"

#include <regex>

namespace tarnok {
namespace {

settings estimate_options()
{
    settings o;
    o.dubbelzijdig = 0;
    o.printinhoudsopgave = 0;
    o.b_inschrijfstaat = 0;
    // Without the VAT column the amount ends the item's line.
    o.c_btw = 0;
    return o;
}

class estimate_print : public bestek_fixture
{
public:
    void SetUp() override
    {
        bestek_fixture::SetUp();
        make_received_2010(*this);
        base_options();
    }
    void base_options() { options = estimate_options(); }
    // The items typed, each VAT code chosen in its cell on the text row (0: none chosen).
    void items(std::initializer_list<std::tuple<std::string, double, double, int>> list)
    {
        for (const auto& [number, quantity, amount, btw] : list) {
            item(number, "post " + number, quantity, amount);
            if (btw == 0) continue;
            xbase::table& t = ordered();
            t.go(record_of("23", number + "00", 1));
            document::store_vat_code(t, btw);
        }
        s_.select(doc_host_.alias);
    }
    // The amount column of the line that begins with the item number.
    std::string amount_of(const std::string& number) const
    {
        for (const std::string& l : lines())
            if (l.rfind(number + " ", 0) == 0) {
                const auto last = l.rfind(' ');
                return l.substr(last + 1);
            }
        return "-";
    }
    // The amount on the line of a label of the total block.
    std::string total_after(const std::string& label) const
    {
        for (const std::string& l : lines())
            if (l.find(label) != std::string::npos) return l.substr(l.rfind(' ') + 1);
        return "-";
    }
};

TEST_F(estimate_print, vat_spread_over_the_items)
{
    items({{"010010", 1, 100, 1}, {"010020", 1, 100, 1}, {"010030", 1, 100, 1}});
    options.c_btwverdelen = 1;
    print("calculatie");
    for (const std::string n : {"010010", "010020", "010030"})
        EXPECT_EQ(amount_of(n), "121,00") << n << ": " << text();
    EXPECT_EQ(total_after("Aannemingssom"), "363,00") << text();
    EXPECT_TRUE(prompts.asked.empty());
    // Each item at the rate of its own code.
    make_received_2010(*this);
    items({{"010010", 1, 100, 2}, {"010020", 1, 100, 1}, {"010030", 1, 100, 3}});
    print("calculatie");
    for (const auto& [number, amount] :
         {std::pair{"010010", "106,00"}, {"010020", "121,00"}, {"010030", "100,00"}})
        EXPECT_EQ(amount_of(number), amount) << number << ": " << text();
    EXPECT_EQ(total_after("Aannemingssom"), "327,00") << text();
}

TEST_F(estimate_print, vat_codes_rates_and_the_clock)
{
    struct vat_case
    {
        std::string why;
        int today;
        bool d83;
        int btw;
        std::string expected;
    };
    const std::vector<vat_case> cases = {
        {"high rate from October 2012", 20121001, false, 1, "121,00"},
        {"high rate before", 20120930, false, 1, "119,00"},
        {"any other code counts as high", 20240101, false, 0, "121,00"},
        {"low rate", 20240101, false, 2, "106,00"},
        {"zero rate", 20240101, false, 3, "100,00"},
        {"the D83 import", 20240101, true, 1, "116,00"},
    };
    for (const vat_case& c : cases) {
        if (c.d83)
            make_from_read_copy(
                d83_test::received_d83(dir_.path().toStdString(), data_, "rekening", ".bst"));
        else
            make_received_2010(*this);
        items({{"010010", 1, 100, c.btw}});
        host.today = c.today;
        base_options();
        options.c_btwverdelen = 1;
        print("calculatie");
        EXPECT_EQ(amount_of("010010"), c.expected) << c.why << ": " << text();
    }
}

TEST_F(estimate_print, tail_items_spread_and_left_out)
{
    items({{"010010", 1, 1000, 1}, {"010020", 1, 500, 1}});
    item("920010", "Uitvoeringskosten", 0, 150);
    options.c_staartverdelen = 1;
    print("calculatie");
    EXPECT_EQ(amount_of("010010"), "1.100,00") << text();
    EXPECT_EQ(amount_of("010020"), "550,00");
    EXPECT_FALSE(has("920010")) << "the tail item is spread, not printed";
    EXPECT_EQ(total_after("Aannemingssom"), "1.650,00") << text();
    EXPECT_EQ(options.c_geenprijspereenheid, 0);
}

TEST_F(estimate_print, a_rounding_difference_is_told_once_and_cents_decide)
{
    // 10,05 over 3 units (3,35 each) with VAT: 12,16 does not divide into cents per unit.
    items({{"010010", 3, 10.05, 1}});
    options.c_btwverdelen = 1;
    print("calculatie");
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_NE(prompts.asked[0].find("afrondingsverschillen"), std::string::npos);
    // 3 x 4,05.
    EXPECT_EQ(amount_of("010010"), "12,15") << text();
    // These amounts leave a binary remainder of 2e-16, which is no cent.
    make_received_2010(*this);
    items({{"010010", 1, 0.1, 1}, {"010020", 1, 0.2, 1}, {"010030", 1, 1.1, 1}});
    prompts.asked.clear();
    print("calculatie");
    EXPECT_TRUE(prompts.asked.empty()) << prompts.asked.size();
}

TEST_F(estimate_print, tail_spreading_keeps_the_difference_in_one_item_above_50)
{
    // A tail of 1,00 over 40, 100 and 100 gives 0,17, 0,42 and 0,42: a cent too much.
    // The item of 40 may not take it back (40,17 - 0,01 is at most 50); the next does.
    items({{"010010", 1, 40, 1}, {"010020", 1, 100, 1}, {"010030", 1, 100, 1}});
    item("920010", "Uitvoeringskosten", 0, 1);
    options.c_staartverdelen = 1;
    print("calculatie");
    EXPECT_EQ(amount_of("010010"), "40,17") << text();
    EXPECT_EQ(amount_of("010020"), "100,41");
    EXPECT_EQ(amount_of("010030"), "100,42");
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(estimate_print, a_remainder_goes_to_the_largest_item_even_a_95_one)
{
    // 100 typed over 3 units is 99,99 (3 x 33,33); the tail of 1,00 makes it 100,99, at
    // 3 x 33,66 a cent too little. The item cannot take it at its unit price (the "95"
    // item's quantity is its amount), so the cent goes to the largest changed item, the
    // "95" one, at the end.
    items({{"010010", 3, 100, 1}, {"950010", 1000.01, 1000.01, 1}});
    item("920010", "Uitvoeringskosten", 0, 1);
    options.c_staartverdelen = 1;
    print("calculatie");
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_NE(prompts.asked[0].find("afrondingsverschil"), std::string::npos);
    EXPECT_EQ(amount_of("010010"), "100,98") << text();
    EXPECT_EQ(amount_of("950010"), "1.000,02") << text();
    EXPECT_EQ(total_after("Aannemingssom"), "1.101,00") << text();
}

TEST_F(estimate_print, the_printed_sum_is_the_sum_of_the_printed_amounts)
{
    // 67,89 typed over 2 units is 67,90 (2 x 33,95).
    items({{"010010", 1, 123.45, 1}, {"010020", 2, 67.89, 2}, {"010030", 1, 10, 3}});
    print("calculatie");
    EXPECT_EQ(amount_of("010010"), "123,45");
    EXPECT_EQ(amount_of("010020"), "67,90");
    EXPECT_EQ(total_after("Aannemingssom"), "201,35") << text();
}

TEST_F(estimate_print, items_without_amount_leave_with_their_sub_items)
{
    make_received_2010(*this);
    item("010010", "hoofdpost nul", 1, 0);
    item("010011", "subpost een", 1, 10);
    item("010020", "hoofdpost twee", 1, 20);
    options.c_bedrag0nietafdrukken = 1;
    options.c_subpostennietafdrukken = 0;
    print("calculatie");
    EXPECT_FALSE(has("hoofdpost nul"));
    EXPECT_FALSE(has("subpost een"));
    EXPECT_TRUE(has("hoofdpost twee")) << text();
}

TEST_F(estimate_print, the_own_free_part_takes_the_place_of_part_05)
{
    // The document opened again with the program's setting for an own free part of the
    // estimate on: the open adds part 06 with its title.
    {
        document_settings settings;
        settings.data_folder = data_;
        normalise_context context = normalise_context_of(nullptr, settings);
        context.iscalcvrijdeel = true;
        // The window's engine over the data folder's master tables, as the open has it.
        data master(s_, data_);
        calc_settings engine_settings;
        engine_settings.data_folder = data_;
        calc engine(s_, doc_host_.alias, *locals_, master, engine_settings);
        testbestek(s_, doc_host_, *locals_, settings, engine, context, false, true);
        ASSERT_NE(record_of("06", "", 1), 0) << "part 06's title";
    }
    // A paragraph of each free part as the window adds it (part 05's from the insert menu,
    // part 06's on a double click there, its number given in the number dialog), its title
    // and text typed and a line added by the line editor; a clause of the provisions.
    line_after(para("05", "01", "Vrij voor", "Tekst van het bestek vooraf."),
               "Nog meer tekst vooraf.");
    line_after(para("06", "01", "Eigen deel", "Tekst van de begroting vooraf."),
               "Nog meer eigen tekst.");
    provisions("BEPALING");
    items({{"010010", 1, 100, 1}});
    print("calculatie");
    EXPECT_TRUE(has("Tekst van het bestek vooraf.")) << text();
    EXPECT_FALSE(has("BEPALING")) << "without a range: parts 05, 06, 23 and 38";
    host.v.iscalcvrijdeel = true;
    print("calculatie");
    EXPECT_TRUE(has("Tekst van de begroting vooraf.")) << text();
    EXPECT_FALSE(has("Tekst van het bestek vooraf."));
}

// The framework marks are the ones the save gives the items there: within while the
// agreement is provisional, outside once it was made definitive; a sub-order's own items
// count in neither.
TEST_F(estimate_print, framework_totals_of_a_2015_agreement)
{
    struct framework_case
    {
        std::string why;
        bool sub_order;
        const char *root, *body;
        double within, outside;
    };
    for (const framework_case& c : std::vector<framework_case>{
             {"agreement", false, "raw.raamovereenkomst", "<dl2.compleet.ro/>", 100, 40},
             {"sub-order", true, "raw.deelopdracht.raamovereenkomst", "<dl2.compleet.do/>", 0, 0},
         }) {
        // The program makes agreements and their call-off orders only of the client's
        // exchange file, which gives the document its kind; it opens the file read in.
        QTemporaryDir read;
        make_from_read_copy(read_exchange_document(
            read, exchange_file(c.root, "raw.contractinfo", c.body), "rsx"));
        ASSERT_EQ(locals_->s_versie, 2015) << c.why;
        ASSERT_EQ(locals_->s_overeenkomst, !c.sub_order) << c.why;
        ASSERT_EQ(locals_->s_deelopdracht, c.sub_order) << c.why;
        items({{"010010", 1, 100, 1}});
        content().zetraamovereenkomststatus();
        if (!c.sub_order) {
            const ui::scoped_prompter answer(prompts);
            ASSERT_TRUE(content().raamovereenkomststatus()) << "made definitive";
        }
        items({{"010020", 1, 40, 1}});
        content().zetraamovereenkomststatus();
        host.l->s_totaalbinnen = 777;
        host.l->s_totaalbuiten = 888;
        const std::string before = table_bytes();
        print("calculatie");
        EXPECT_EQ(host.l->s_totaalbinnen, c.within) << c.why << ": " << text();
        EXPECT_EQ(host.l->s_totaalbuiten, c.outside) << c.why;
        EXPECT_EQ(table_bytes(), before) << c.why;
    }
}

TEST_F(estimate_print, heading_totals_under_their_headings)
{
    make_received_2010(*this);
    heading("01", "GRONDWERK");
    item("010010", "ontgraven", 1, 100);
    item("010020", "aanvullen", 1, 50.5);
    heading("02", "BESTRATING");
    item("020010", "klinkers", 1, 10);
    // The sign follows the currency chosen in the document's properties.
    for (const auto& [munteenheid, sign] : {std::pair{"Gulden", "f"}, std::pair{"Euro", "EUR"}}) {
        currency(munteenheid);
        options.c_tussenposttotaal = 1;
        print("calculatie");
        const auto all = lines();
        auto at = [&](const std::string& what) {
            for (std::size_t i = 0; i < all.size(); ++i)
                if (all[i].find(what) != std::string::npos) return int(i);
            return -1;
        };
        const std::string s = sign;
        const int total01 = at("Totaal van post 01: " + s + " 150,50");
        ASSERT_GE(total01, 0) << munteenheid << ": " << text();
        EXPECT_LT(at("GRONDWERK"), total01);
        EXPECT_LT(total01, at("ontgraven")) << "directly under the heading, before its items";
        EXPECT_GE(at("Totaal van post 02: " + s + " 10,00"), 0) << munteenheid;
    }
}

// In an estimate with levels the build-up lines print down to level `c_lagen` - 1; without
// levels `c_lagen` does not count.
// The estimate of a calculation converted to layers, on which an element built up of
// elements is dropped.
class layered_estimate_print : public calc_fixture
{
public:
    void base_options() { options = estimate_options(); }
    // A new calculation, converted to layers in its properties when `levels`, with the
    // items typed and L0 dropped.
    void document(bool levels)
    {
        make_from_template("2015 bestek.zps");
        fixed_estimate();
        if (levels) {
            calculation_ok([](calculation_properties& p) { p.meer_lagen = true; });
            ASSERT_TRUE(locals_->level);
        }
        item("010010", "met lagen", 1, 100);
        if (levels) {
            drop_element("010010", "L0", 1);
        } else {
            // Without layers the drop lays L0's build-up on the item.
            xbase::table& t = ordered();
            ASSERT_TRUE(document::seek_row(t, "23010010"));
            engine().addfromelement(0, "00", "L0", "010010", 1, {});
        }
        item("010020", "zonder", 1, 50);
    }
};

TEST_F(layered_estimate_print, build_up_lines_down_to_the_chosen_level)
{
    // "laag nul" built up of "laag een", that of "laag twee": three levels on the item.
    element("L2", "laag twee", 40);
    element("L1", "laag een", 0, {{"hoeveelhd", "1"}});
    element("L0", "laag nul", 0, {{"hoeveelhd", "1"}});
    using cell = build_up_cell;
    ASSERT_NE(details_entry::enter_build_up(s_, {0, "00", "L1"},
                                            {{0, "00", "L2", {{cell::quantity, "1"}}}}),
              0);
    ASSERT_NE(details_entry::enter_build_up(s_, {0, "00", "L0"},
                                            {{0, "00", "L1", {{cell::quantity, "2"}}}}),
              0);
    struct level_case
    {
        bool levels;
        int lagen;
        std::vector<std::string> present, absent;
    };
    for (const level_case& c : std::vector<level_case>{
             {true, 1, {"laag nul"}, {"laag een", "laag twee"}},
             {true, 2, {"laag nul", "laag een"}, {"laag twee"}},
             {true, 3, {"laag nul", "laag een", "laag twee"}, {}},
             // Without layers L0 lies on the item with L1's line under it.
             {false, 1, {"laag nul", "laag een"}, {}},
         }) {
        ASSERT_NO_FATAL_FAILURE(document(c.levels));
        base_options();
        options.c_lagen = c.lagen;
        print("calculatie");
        EXPECT_TRUE(has("met lagen")) << text();
        for (const std::string& p : c.present)
            EXPECT_TRUE(has(p)) << c.levels << "/" << c.lagen << ": " << p << " in " << text();
        for (const std::string& a : c.absent)
            EXPECT_FALSE(has(a)) << c.levels << "/" << c.lagen << ": " << a;
    }
}

// The cost check over items whose build-up was dropped from the tariffs, their amounts
// typed after it.
class checked_estimate_print : public calc_fixture
{
public:
    void base_options() { options = estimate_options(); }
};

TEST_F(checked_estimate_print, cost_check_reports_items_over_the_threshold)
{
    struct check_case
    {
        std::string why;
        double cost1, cost2;
        std::string message;
    };
    const std::vector<check_case> cases = {
        {"a difference equal to the threshold is not reported", 500, 600, ""},
        {"one over", 499.99, 600, "van bestekspost 010010."},
        {"two over name the last", 0, 0, "Er zijn 2 posten"},
    };
    for (const check_case& c : cases) {
        make_from_template("2015 bestek.zps");
        fixed_estimate();
        // A tariff of the master data per item, its price typed: the document's tariff list
        // holds one price a code.
        for (const auto& [number, text, tariff, amount, cost] :
             {std::tuple{"010010", "een", "T100", 1000.0, c.cost1},
              {"020010", "twee", "T200", 600.0, c.cost2}}) {
            item(number, text, 1, 0);
            buildup(number, tariff, 1, cost);
            type_item_amount(number, amount);
        }
        prompts.asked.clear();
        base_options();
        options.c_tarieven = 0;
        print("calculatie");
        if (c.message.empty()) {
            EXPECT_TRUE(prompts.asked.empty()) << c.why;
        } else {
            ASSERT_EQ(prompts.asked.size(), 1u) << c.why;
            EXPECT_NE(prompts.asked[0].find(c.message), std::string::npos)
                << c.why << ": " << prompts.asked[0];
        }
        // The lines by their tariffs' texts in the master data.
        for (const char* line : {"Grondwerker", "Hydraulische"})
            EXPECT_FALSE(has(line)) << c.why << ": the lent lines are gone again";
    }
}

} // namespace
} // namespace tarnok
