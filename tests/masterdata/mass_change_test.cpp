/*
 * Runs mass_change and the recalculation over a small price list of set 3: two simple elements, a
 * heading, and a composite C built from P1. The scope of a change is the filter on tari, which the
 * fixture sets and the helpers swap out and put back. mass_change alters the simple elements in
 * that scope; composites move when herberekenen prices them again from their build-up, and it
 * returns a log of what moved. The other tests cover the question put to the user and the copies
 * of the tables.
 */
#include "details_entry.h"
#include "sample_tables.h"

#include "masterdata/element_rules.h"
#include "masterdata/element_selection.h"
#include "masterdata/mass_change.h"
#include "platform/text/strings.h"

namespace masterdata_test {
namespace {

using tarnok::mass_kind;

class mass_change : public sample_tables
{
protected:
    void SetUp() override
    {
        sample_tables::SetUp();
        priced(3, "00", "P1", 20, 10);
        priced(3, "00", "P2", 3, 0);
        enter({3, "00", "H", {{"kop", "1"}}});
        // C takes quantity 1 of P1, so its price of 20 already agrees with its build-up and a
        // recalculation before any change finds nothing to report.
        priced(3, "00", "C", 20, 0, 1, "element C");
        uses({3, "00", "C"}, "P1");
        priced(4, "00", "Q", 50, 0); // another set
        tarnok::element_criteria set3;
        set3.calcset = 3;
        tari().set_filter(tarnok::element_filter(tari(), set3));
    }
    // An element entered with its gross price and its net price typed, the surcharge
    // following from them; a composite's quantity typed first.
    long priced(double set, const char* level, const char* number, double net, double surcharge,
                double quantity = 0, const std::string& description = {})
    {
        using details_entry::typed;
        details_entry::element e{set, level, number};
        if (quantity != 0) e.typed.emplace_back("hoeveelhd", typed(quantity));
        if (!description.empty()) e.typed.emplace_back("opmerking", description);
        // Gross goes in before net, since the surcharge follows from the pair. The check below
        // reads tari directly and so relies on the entry leaving it on the new element.
        e.typed.emplace_back("bedragex", typed(tarnok::gross_from_net(net, surcharge)));
        e.typed.emplace_back("bedrag", typed(net));
        const long n = enter(e);
        EXPECT_DOUBLE_EQ(tari().get("opslag").as_number(), surcharge) << number;
        return n;
    }
    long enter(const details_entry::element& e) { return details_entry::enter_element(s_, e); }
    // A build-up row of quantity 1 typed on the composite's page, the component of set 3.
    void uses(const tarnok::element_key_parts& composite, const char* component)
    {
        EXPECT_NE(
            details_entry::enter_build_up(
                s_, composite, {{3, "00", component, {{tarnok::build_up_cell::quantity, "1"}}}}),
            0);
    }
    // "Tarieven aanpassen" by an amount on a selection of the one element `number` of set 3.
    void change_one(const char* number, double amount)
    {
        const std::function<bool()> f = tari().filter();
        tarnok::element_criteria one;
        one.calcset = 3;
        // Equal bounds narrow the range to this number, and the count of 1 below confirms it.
        one.van_nummer = one.tot_nummer = number;
        tari().set_filter(tarnok::element_filter(tari(), one));
        EXPECT_EQ(tarnok::mass_change(s_, mass_kind::amount, amount), 1) << number;
        tari().set_filter(f);
    }
    double of(double set, const char* level, const char* number, const char* field)
    {
        // The element asked for may lie outside the filter, as Q of set 4 does, so the filter is
        // lifted for the seek and put back after the value is read.
        const std::function<bool()> f = tari().filter();
        tari().clear_filter();
        EXPECT_TRUE(tarnok::seek_element(tari(), {set, level, number})) << number;
        const double v = tari().get(field).as_number();
        tari().set_filter(f);
        return v;
    }
};

// The last argument chooses between the wording for all tariffs and for a selection. The example
// in the text applies the change to 100: plus 10 percent is 110.00, minus 5 euro is 95.00.
TEST_F(mass_change, the_question_names_the_scope_the_change_and_its_effect_on_100_euro)
{
    EXPECT_EQ(tarnok::mass_change_question(mass_kind::percentage, 10, false),
              "Werkelijk alle tarieven aanpassen\rmet 10.00 procent?\r"
              "100 euro wordt dan: 110.00 euro\rU kunt deze wijzigingen niet ongedaan maken!");
    EXPECT_EQ(tarnok::mass_change_question(mass_kind::amount, -5, true),
              "Werkelijk selectie aanpassen\rmet -5.00 euro?\r"
              "100 euro wordt dan: 95.00 euro\rU kunt deze wijzigingen niet ongedaan maken!");
}

TEST_F(mass_change, simple_elements_change_and_composites_follow_only_the_recalculation)
{
    // Counted are P1 and P2: the heading H and the composite C are skipped, and Q is outside the
    // filter. The gross 20 expected for P1 fits its surcharge of 10, since 20 plus 10 percent is
    // the new net of 22.
    EXPECT_EQ(tarnok::mass_change(s_, mass_kind::percentage, 10), 2);
    EXPECT_DOUBLE_EQ(of(3, "00", "P1", "bedrag"), 22);
    EXPECT_DOUBLE_EQ(of(3, "00", "P1", "bedragex"), 20);
    EXPECT_NEAR(of(3, "00", "P2", "bedrag"), 3.3, 1e-9);
    EXPECT_EQ(of(3, "00", "H", "bedrag"), 0);         // a heading keeps 0
    EXPECT_DOUBLE_EQ(of(3, "00", "C", "bedrag"), 20); // until the recalculation
    EXPECT_DOUBLE_EQ(of(4, "00", "Q", "bedrag"), 50); // out of scope
    tarnok::herberekenen(s_, 3);
    EXPECT_DOUBLE_EQ(of(3, "00", "C", "bedrag"), 22);
}

TEST_F(mass_change, a_fixed_amount_can_take_a_price_below_zero)
{
    tarnok::mass_change(s_, mass_kind::amount, -5);
    // 3 minus 5 is stored as -2; the price is not held at zero.
    EXPECT_DOUBLE_EQ(of(3, "00", "P2", "bedrag"), -2);
    EXPECT_DOUBLE_EQ(of(3, "00", "P1", "bedrag"), 15);
}

TEST_F(mass_change, the_recalculation_logs_the_prices_that_moved)
{
    EXPECT_EQ(tarnok::herberekenen(s_, 3),
              "Klaar met herberekenen. Er zijn geen afwijkingen gevonden");
    // The composites priced from their build-up, then their components changed by amounts,
    // which the composites follow only through the recalculation.
    priced(3, "00", "S1", 10, 0);
    priced(3, "00", "S2", 10.4, 0);
    const long small = priced(3, "01", "C1", 10, 0, 1, "element C1");
    uses({3, "01", "C1"}, "S1");
    priced(3, "01", "C2", 10.4, 0, 1, "element C2");
    uses({3, "01", "C2"}, "S2");
    // The two sizes of change bring out both marks in the log: C1 goes from 10.000 to 10.004 and
    // gets *, C2 from 10.400 to 10.600 and gets #.
    change_one("S1", 0.004);
    change_one("S2", 0.2);
    const std::string log = tarnok::herberekenen(s_, 3);
    const std::string c1 = text::padr("C1", 22) + " " + text::padr("element C1", 30);
    EXPECT_NE(log.find("start " + c1 + "     10.000" + text::padl(std::to_string(small), 8) +
                       "  \r\n" + std::string(10, ' ') + text::padr("S1", 22) +
                       "   1.00000    10.004000\r\neind  " + c1 + "     10.004 *\r\n\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("eind  " + text::padr("C2", 22) + " " + text::padr("element C2", 30) +
                       "     10.600 #\r\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("element C \r"), std::string::npos); // C did not move
    EXPECT_DOUBLE_EQ(of(3, "01", "C1", "bedrag"), 10.004);
}

TEST_F(mass_change, the_copies_are_written_first_under_a_name_of_their_own)
{
    const std::string first = tarnok::write_recalculation_copies(s_, data_, "28122026101010");
    EXPECT_EQ(first, "_element28122026101010");
    for (const char* f : {"_element28122026101010.dbf", "_element28122026101010.fpt",
                          "_koppeling28122026101010.dbf", "_koppeling28122026101010.fpt"})
        EXPECT_TRUE(fs::exists(data_ / f)) << f;
    // The same stamp again must not overwrite the first copies, so the name gets a suffix.
    EXPECT_EQ(tarnok::write_recalculation_copies(s_, data_, "28122026101010"),
              "_element28122026101010_1");
    // A session of its own keeps the copies apart from the tables open in s_. The element copy
    // holds what the filter shows, while the build-up copy has as many records as pm.
    xbase::session copy;
    xbase::table& t = copy.open(data_ / "_element28122026101010.dbf");
    EXPECT_EQ(t.reccount(), 4); // the elements the filter shows: set 3, level 00
    EXPECT_EQ(copy.open(data_ / "_koppeling28122026101010.dbf", "k").reccount(), pm().reccount());
}

} // namespace
} // namespace masterdata_test
