/*
 * Checks the pricing and key rules of elements against real table files: prices computed from
 * build-up rows, edits that keep gross, surcharge and net in step, and renames, moves, copies and
 * deletions that must keep references intact. Each test enters its elements first and its build-up
 * rows after, because a build-up row hangs on an existing composite. The rules work largely on the
 * current record of the element table, so a test positions that table with go or seek_element
 * before it calls one. Results are then read back from the element, build-up and supplier price
 * tables in the shared session s_.
 */
#include "masterdata/build_up.h"
#include "masterdata/element_rules.h"
#include "masterdata/supplier_prices.h"

#include "platform/text/date.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include "details_entry.h"
#include "sample_tables.h"

namespace masterdata_test {
namespace {

using namespace tarnok;
using tarnok::build_up_cell;

class element_rules : public sample_tables
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since it provides s_ and data_. The supplier price
        // table is opened on top of it because renaming and deleting elements also touch its rows.
        sample_tables::SetUp();
        s_.open(data_ / "levprijs.dbf", "levprijs");
    }
    // Entered as the element window enters them: a simple element with its gross and net
    // price typed, a composite with its quantity and a net price typed before its build-up.
    long simple(double set, const std::string& level, const std::string& number, double net)
    {
        // Gross and net are typed equal, so the surcharge stays 0 and tests can start from a plain
        // price. The new element is left as the current record, which several tests use directly.
        return enter({set, level, number, {{"bedragex", typed(net)}, {"bedrag", typed(net)}}});
    }
    long composite(double set, const std::string& level, const std::string& number,
                   double quantity, double stored = 0, const std::string& date = {})
    {
        details_entry::element e{set, level, number, {{"hoeveelhd", typed(quantity)}}};
        // A stored price of 0 means that none is typed. The price goes in with the element itself,
        // before any call to uses, because a build-up prices the composite anew.
        if (stored != 0) e.typed.emplace_back("bedrag", typed(stored));
        if (!date.empty()) e.typed.emplace_back("datum", date);
        return enter(e);
    }
    long enter(const details_entry::element& e) { return details_entry::enter_element(s_, e); }
    static std::string typed(double v) { return details_entry::typed(v); }
    // A build-up row typed on the composite's page: the component in the composite's own
    // set unless another is given, at level 00 unless another is given, and its quantity.
    void uses(double set, const std::string& level, const std::string& number,
              const std::string& component, double quantity, double component_set = -1,
              const std::string& component_level = "00")
    {
        // The default component set is -1 rather than 0 because 0 is a real set: uses(5, "01",
        // "W5", "A", 1, 0) refers to A of set 0, while leaving the argument out refers to A of set
        // 5. A return value of 0 counts as a failed entry.
        EXPECT_NE(details_entry::enter_build_up(s_, {set, level, number},
                                                {{component_set >= 0 ? component_set : set,
                                                  component_level,
                                                  component,
                                                  {{build_up_cell::quantity, typed(quantity)}}}}),
                  0);
    }
    double net(long n)
    {
        // Takes a record number as returned by simple or composite, and leaves the table on that
        // record. Callers rely on this to read further fields of the same element straight
        // afterwards.
        tari().go(n);
        return tari().get("bedrag").as_number();
    }
    element_key_parts key(double set, const std::string& level, const std::string& number)
    {
        return {set, level, number};
    }
    int pm_rows_with(const char* field, const std::string& number)
    {
        int count = 0;
        // Clears the active order so that the count doesn't depend on an index. The order is not
        // restored and the table ends at end of file, so a caller must position it again before
        // reading a row.
        pm().set_order("");
        for (pm().go_top(); !pm().eof(); pm().skip(1))
            if (text::rtrim(pm().get(field).as_string()) == number) ++count;
        return count;
    }
};

TEST_F(element_rules, a_composite_is_priced_from_its_direct_components)
{
    // The rows add up to 2 x 10.5 + 0.5 x 3 = 22.5. Divided by reference quantity 4 that gives
    // 5.625, and spread over a life of 10 years 0.5625. A life of 0 leaves out the second
    // division, and a quantity of 0 gives price 0 instead of dividing by it.
    simple(0, "00", "A", 10.5);
    simple(0, "00", "B", 3);
    composite(0, "01", "P", 4);
    uses(0, "01", "P", "A", 2);
    uses(0, "01", "P", "B", 0.5);
    uses(0, "01", "P", "GEEN", 7); // a missing component adds nothing
    struct
    {
        const char* reason;
        double quantity, annual, life, price;
    } cases[] = {
        {"reference quantity 4", 4, 0, 0, 5.625},
        {"annual costs over 10 years", 4, 1, 10, 0.5625},
        {"annual costs without a life", 4, 1, 0, 5.625},
        {"quantity 0", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // Quantity, annual switch and life are passed as arguments, so one build-up serves all the
        // cases without changing P's own record.
        EXPECT_DOUBLE_EQ(calctariefbedrag(s_, key(0, "01", "P"), c.quantity, c.annual, c.life),
                         c.price);
    }
    EXPECT_EQ(calctariefbedrag(s_, key(0, "00", "A"), 4, 0, 0), 0); // no build-up
}

TEST_F(element_rules, price_edits_keep_gross_surcharge_and_net_together)
{
    // The surcharge is a percentage of the gross price: 200 with -10 gives 180, and a net price of
    // 230 over 200 gives 15. Net 3.1 over 3 gives 3.3333..., kept as 3.333, while the net price
    // stays 3.1 and is not recomputed from the rounded percentage. Over a gross price of 0 no
    // percentage exists, so only the net price changes.
    struct
    {
        const char* reason;
        double gross, surcharge;
        const char* edit;
        double value;
        double gross_after, surcharge_after, net_after;
    } cases[] = {
        {"net price over gross 0", 0, 0, "net", 12, 0, 0, 12},
        {"a discount", 200, 0, "surcharge", -10, 200, -10, 180},
        {"net price gives the surcharge", 200, -10, "net", 230, 200, 15, 230},
        {"rounded surcharge, net as typed", 3, 0, "net", 3.1, 3, 3.333, 3.1},
        {"a new gross price keeps the surcharge", 100, 5, "gross", 40, 40, 5, 42},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // Each case gets a number of its own, E1 onwards, and entering it makes it the current
        // record that the edit below works on.
        enter({0,
               "00",
               "E" + std::to_string(++n),
               {{"bedragex", typed(c.gross)}, {"opslag", typed(c.surcharge)}}});
        if (std::string(c.edit) == "net") {
            EXPECT_EQ(set_net_price(tari(), c.value), "");
        } else if (std::string(c.edit) == "gross") {
            set_gross_price(tari(), c.value);
        } else {
            set_surcharge(tari(), c.value);
        }
        EXPECT_DOUBLE_EQ(tari().get("bedragex").as_number(), c.gross_after);
        EXPECT_DOUBLE_EQ(tari().get("opslag").as_number(), c.surcharge_after);
        EXPECT_DOUBLE_EQ(tari().get("bedrag").as_number(), c.net_after);
        // An accepted edit marks the element for recalculation, which is how recalc2 later finds
        // the prices that composites have to follow.
        EXPECT_TRUE(tari().get("recalc").as_logical());
        tari().remove();
    }
    simple(0, "00", "E", 1);
    // From gross 1 to net 20 is a surcharge of 1900 per cent, which is refused with a message. A
    // refusal must leave the record as it was: price, surcharge and recalculation mark are all
    // checked.
    const std::string refused = set_net_price(tari(), 20); // 1900 per cent
    EXPECT_NE(refused, "");
    EXPECT_DOUBLE_EQ(tari().get("bedrag").as_number(), 1);
    EXPECT_DOUBLE_EQ(tari().get("opslag").as_number(), 0);
    EXPECT_FALSE(tari().get("recalc").as_logical());
}

TEST_F(element_rules, a_changed_price_climbs_the_chain_until_a_price_comes_out_unchanged)
{
    // The build-up first prices B at 2 x 10 / 1 = 20 and C at 2 x 20 / 2 = 20. With A at 12, B
    // becomes 24 and C 2 x 24 / 2 = 24, so the change has to climb two steps and cross into
    // another set and level.
    const long a = simple(0, "00", "A", 10);
    const long b = composite(0, "01", "B", 1, 20);
    const long c = composite(3, "02", "C", 2, 10); // another set and level
    uses(0, "01", "B", "A", 2);
    uses(3, "02", "C", "B", 2, 0, "01");
    // Its date typed after the build-up has priced it.
    ASSERT_TRUE(seek_element(tari(), key(0, "01", "B")));
    ASSERT_TRUE(details_entry::type_detail(s_, "datum", "01-01-2020"));
    tari().go(b);
    ASSERT_EQ(tari().get("datum").as_date(), text::date::from_ymd(2020, 1, 1));

    tari().go(a);
    set_gross_price(tari(), 12);
    EXPECT_TRUE(recalc2(s_).cycles.empty());
    EXPECT_DOUBLE_EQ(net(b), 24);
    // Still reads B, on which net(b) has just left the table.
    EXPECT_EQ(tari().get("datum").as_date(), text::date::today());
    EXPECT_DOUBLE_EQ(tari().get("opslag").as_number(), 0);
    EXPECT_DOUBLE_EQ(net(c), 24);
    tari().go(a);
    // The mark on A is cleared once its change has been carried through, so a later run doesn't
    // start from it again.
    EXPECT_FALSE(tari().get("recalc").as_logical());

    // B unchanged: C is not visited and keeps the price it was given meanwhile (by hand:
    // the window prices a composite with a build-up from it alone).
    tari().go(c);
    // 99 differs from the 24 that C's build-up would give, so any visit to C would show. A is then
    // offered again at the same price, B comes out at 24 as before, and the climb ends there.
    tari().set("bedrag", 99);
    tari().go(a);
    bedragvalid(tari());
    recalc2(s_);
    EXPECT_DOUBLE_EQ(net(b), 24);
    EXPECT_DOUBLE_EQ(net(c), 99);
}

TEST_F(element_rules, a_cycle_ends_its_walk_and_is_reported_once)
{
    simple(0, "00", "X", 5);
    // A is built up from X and B, and B in turn from A. Climbing from X reaches A, then B, then A
    // again, where the walk has to stop.
    composite(0, "01", "A", 1, 1);
    composite(0, "01", "B", 1, 1);
    uses(0, "01", "A", "X", 1, 0);
    uses(0, "01", "A", "B", 1, 0, "01");
    // Hand-made build-up: the build-up page refuses a component that leads back, so only rows
    // from elsewhere (an older version, an imported file) close a cycle.
    for (double quantity : {1, 2}) { // a second row meets the same cycle again
        // The added row becomes the current one, so the fields set below belong to it. Two rows
        // with the same pair of keys give the walk two ways into one cycle.
        add_build_up_row(pm(), key(0, "01", "B"), key(0, "01", "A"), "01");
        pm().set("hoeveelhd", quantity);
        pm().set("productie", 1);
    }
    // A new price of X, which A has not followed yet, starts the walk.
    ASSERT_TRUE(seek_element(tari(), key(0, "00", "X")));
    set_gross_price(tari(), 7);
    price_walk walk;
    recalc(s_, key(0, "00", "X"), walk);
    // One entry although two rows close the cycle: a cycle is recorded once per walk, as the path
    // of numbers back to where it began.
    ASSERT_EQ(walk.cycles.size(), 1u);
    EXPECT_EQ(walk.cycles[0], "A - B - A");
    EXPECT_NE(walk.report().find("A - B - A"), std::string::npos);
    price_walk deep;
    // The downward calculation meets the same cycle from the other direction. It gets a fresh
    // price_walk, so what the upward walk recorded can't hide or double its result. The log is
    // optional and null here.
    calctariefbubbledown(s_, key(0, "01", "A"), 1, 0, 0, nullptr, deep);
    EXPECT_EQ(deep.cycles, (std::vector<std::string>{"A - B - A"}));
}

TEST_F(element_rules, the_full_depth_price_traces_inner_rows_first)
{
    // Q costs 1 x 10 / 2 = 5, and P costs 3 x 5 / 1 = 15.
    simple(0, "00", "A", 10);
    composite(0, "01", "Q", 2, 1);
    uses(0, "01", "Q", "A", 1, 0);
    composite(0, "01", "P", 1, 1);
    uses(0, "01", "P", "Q", 3, 0, "01");
    std::string log;
    price_walk walk;
    EXPECT_DOUBLE_EQ(calctariefbubbledown(s_, key(0, "01", "P"), 1, 0, 0, &log, walk), 15);
    // The inner row of A comes before the row of Q that needs it. The last column is quantity
    // times price before the division by the composite's own quantity, so A shows 10, not 5. The
    // arrow marks a component that has a build-up itself.
    EXPECT_EQ(log, std::string(10, ' ') + text::padr("A", 22) + text::str(1, 10, 5) +
                       text::str(10, 13, 6) + "\r\n" + std::string(10, ' ') +
                       text::padr("->Q", 22) + text::str(3, 10, 5) + text::str(15, 13, 6) +
                       "\r\n");
}

TEST_F(element_rules, a_rename_carries_the_build_up_references_and_supplier_prices)
{
    const long a = simple(0, "00", "A", 1);
    simple(0, "00", "123", 1);
    composite(5, "01", "W5", 1);
    uses(5, "01", "W5", "A", 1, 0); // set 5 uses A of set 0
    uses(5, "01", "W5", "A", 1);    // and an A of its own set
    xbase::table& lev = s_.get("levprijs");
    add_supplier_price(lev, key(0, "00", "A")); // as the suppliers page adds one
    struct
    {
        const char* reason;
        const char* to;
        const char* message;
    } refusals[] = {
        {"empty", "  ", "U heeft geen nummer ingevuld"},
        {"in use", "123", "Dit nummer komt al een keer voor."},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.reason);
        EXPECT_EQ(nummervalid(s_, key(0, "00", "A"), r.to), r.message);
    }
    tari().go(a);
    // 12 is the beginning of the existing number 123, so the check for a number in use has to
    // compare whole numbers and not just the leading characters.
    EXPECT_EQ(nummervalid(s_, key(0, "00", "A"), "12"), ""); // 123 is another number
    EXPECT_EQ(pm_rows_with("tarief", "12"), 1);
    EXPECT_EQ(pm_rows_with("tarief", "A"), 1); // set 5's own A stays
    // The supplier price was added last, so it is the last record of the table.
    lev.go(lev.reccount());
    EXPECT_EQ(text::rtrim(lev.get("nummer").as_string()), "12");
}

TEST_F(element_rules, a_move_to_another_level_carries_its_references_unless_the_number_is_there)
{
    const long a = simple(0, "00", "A", 1);
    simple(0, "02", "A", 1);
    composite(0, "01", "W2", 1); // the sample's W is its heading
    uses(0, "01", "W2", "A", 1, 0);
    tari().go(a);
    // Level 02 of set 0 already has an A, so the move is refused and the current record keeps
    // level 00.
    EXPECT_EQ(move_element(s_, 0, "02"), "Dit nummer komt al een keer voor.");
    EXPECT_EQ(text::rtrim(tari().get("nivo").as_string()), "00");
    EXPECT_EQ(move_element(s_, 0, "03"), "");
    EXPECT_EQ(text::rtrim(tari().get("nivo").as_string()), "03");
    EXPECT_TRUE(seek_element(tari(), key(0, "03", "A")));
    // W2's row was added last, so the last record is the reference that has to follow the element,
    // first to level 03 and then to set 4.
    pm().go(pm().reccount());
    EXPECT_EQ(text::rtrim(pm().get("tnivo").as_string()), "03");
    tari().go(a);
    EXPECT_EQ(move_element(s_, 4, "03"), "");
    pm().go(pm().reccount());
    EXPECT_EQ(pm().get("tcalcset").as_number(), 4);
}

TEST_F(element_rules, copies_add_a_K_until_the_number_is_full)
{
    const long a = simple(0, "00", "A", 1);
    uses(0, "00", "A", "T100", 2, 0); // its own build-up goes along; rows using it do not
    tari().go(a);
    EXPECT_EQ(copy_element(s_), "");
    EXPECT_EQ(text::rtrim(tari().get("nummer").as_string()), "AK");
    EXPECT_EQ(pm_rows_with("wpakket", "AK"), 1);
    tari().go(a);
    // The copy would be AK again, which exists by now. Copying AK itself is fine and gives AKK.
    EXPECT_EQ(copy_element(s_), "Kopie bestaat al");
    ASSERT_TRUE(seek_element(tari(), key(0, "00", "AK")));
    EXPECT_EQ(copy_element(s_), "");
    EXPECT_EQ(text::rtrim(tari().get("nummer").as_string()), "AKK");
    // A number holds 22 characters. 22 L's leave no room for the K, while the 21 M's below become
    // exactly 22 with it.
    simple(0, "00", std::string(22, 'L'), 1);
    EXPECT_EQ(copy_element(s_), "Nummer van kopie wordt te lang");
    tari().go(a); // "Nieuw" on the full number would make one too wide
    simple(0, "00", std::string(21, 'M'), 1);
    EXPECT_EQ(copy_element(s_), "");
}

TEST_F(element_rules, a_used_or_built_up_element_is_not_deleted)
{
    ASSERT_TRUE(seek_element(tari(), key(0, "00", "T100")));
    EXPECT_EQ(delete_element(s_), "Dit element is nog in gebruik in onderbouwing W100");
    ASSERT_TRUE(seek_element(tari(), key(0, "01", "W100")));
    EXPECT_EQ(delete_element(s_), "Dit element is nog onderbouwd met element T100");
    composite(0, "01", "BOTH", 1);
    uses(0, "01", "BOTH", "T100", 1, 0);
    uses(0, "01", "W100", "BOTH", 1, 0, "01");
    ASSERT_TRUE(seek_element(tari(), key(0, "01", "BOTH")));
    // BOTH is a component of W100 and has a build-up of its own. The use elsewhere is reported
    // first.
    EXPECT_EQ(delete_element(s_), "Dit element is nog in gebruik in onderbouwing W100");
    ASSERT_TRUE(seek_element(tari(), key(0, "00", "T300")));
    EXPECT_EQ(delete_element(s_), "");
    // The table stays on the element after the deletion, so its deleted mark can be read without
    // seeking it again.
    EXPECT_TRUE(tari().deleted());
    xbase::table& lev = s_.get("levprijs");
    lev.go(1);
    EXPECT_TRUE(lev.deleted()); // the sample's supplier price of T300 went with it
}

} // namespace
} // namespace masterdata_test
