/*
 * Exercises the two look-ups of tarnok::data: zoekelement finds an element by calculation set,
 * level and number, zoekkoppeling the first build-up row of a composite. The fixture adds a few
 * rows to the copied sample tables, and the look-ups run on the same session the tests inspect. A
 * look-up answers with a bool and leaves its find as the current record of tari or pm, so the
 * tests check both. Later tests cover what a look-up must leave alone and what happens when the
 * calculation sets are closed or gone.
 */
#include "masterdata/data.h"

#include "platform/text/strings.h"

#include "details_entry.h"
#include "sample_tables.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace masterdata_test {
namespace {

using tarnok::calcset_argument;

class lookup : public sample_tables
{
protected:
    void SetUp() override
    {
        sample_tables::SetUp();
        details_entry::enter_set(s_, 5, "set 5", true);
        // AB1 is what a search for AB must not accept, BBBBB123 and 12345 serve the external
        // numbering, and set 1 gets T900 and W900 to show how the two look-ups differ on an
        // inactive set.
        for (const details_entry::element& e : std::vector<details_entry::element>{
                 {0, "00", "AB1"},
                 {0, "00", "BBBBB123"},
                 {0, "00", "12345"},
                 {1, "00", "T900"},
                 {5, "02", "C1"},
                 {1, "01", "W900", {{"hoeveelhd", "1"}}},
             })
            details_entry::enter_element(s_, e);
        details_entry::enter_build_up(
            s_, {1, "01", "W900"}, {{1, "00", "T900", {{tarnok::build_up_cell::quantity, "1"}}}});
        tari().go_top();
    }

    // The switch is passed as a callable, so a test can flip extelementnr later and the next
    // look-up follows it. extelementnr is declared after this member, so the callable must not run
    // while lookup_data is being constructed.
    tarnok::data lookup_data{s_, data_, [this] { return extelementnr; }};
    bool extelementnr = false;
};

// The loop below compares this by address, not by content, so a case that expects the end of the
// table must name this constant instead of repeating its text.
const char* const past_last = "past the last record";

struct element_case
{
    const char* reason;
    calcset_argument set;
    const char* level;
    const char* number;
    std::optional<bool> external;
    bool found;
    const char* stands_on; // nullptr: tari has not moved; "": not looked at
};

TEST_F(lookup, finds_an_element_by_set_level_and_number_as_callers_pass_them)
{
    // External numbering leaves the first five characters out of the comparison: AAAAA123 finds
    // BBBBB123 because both end in 123, AAAAA12 does not because 12 is not 123, and 12345 has
    // nothing left to compare.
    const element_case cases[] = {
        {"trailing blanks of an import", 0, "00", "T100                  ", {}, true, "T100"},
        {"a leading blank counts", 0, "00", " T100", {}, false, past_last},
        {"AB is not AB1", 0, "00", "AB", {}, false, "AB1"},
        {"another level", 0, "01", "T100", {}, false, past_last},
        {"an empty level is 00", 0, "", "T100", {}, true, "T100"},
        {"a blank level is 00", 0, "  ", "T200", {}, true, "T200"},
        {"a set as text", "0", "00", "T300", {}, true, "T300"},
        {"another active set", " 5", "02", "C1", {}, true, "C1"},
        {"an inactive set", 1, "00", "T900", {}, false, nullptr},
        {"a set that does not exist", 7, "00", "T100", {}, false, nullptr},
        {"a set left out", calcset_argument{}, "00", "T100", {}, false, nullptr},
        {"external: the prefix differs", 0, "00", "AAAAA123", true, true, "BBBBB123"},
        {"external: the own number is compared", 0, "00", "AAAAA12", true, false, "BBBBB123"},
        {"external: five characters are never found", 0, "00", "12345", true, false, ""},
        {"internal: five characters", 0, "00", "12345", false, true, "12345"},
        {"internal: the prefix counts", 0, "00", "AAAAA123", false, false, past_last},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // Starting from a known record makes "not moved" checkable: the inactive, missing and
        // left-out sets must be refused with tari still on record 3.
        tari().go(3);
        EXPECT_EQ(lookup_data.zoekelement(c.set, c.level, c.number, c.external), c.found);
        if (!c.stands_on) {
            EXPECT_EQ(tari().recno(), 3);
        } else if (c.stands_on == past_last) {
            EXPECT_TRUE(tari().eof());
        } else if (*c.stands_on) {
            EXPECT_EQ(text::rtrim(tari().get("nummer").as_string()), c.stands_on);
        }
    }
}

TEST_F(lookup, left_out_external_numbering_follows_the_switch)
{
    EXPECT_FALSE(lookup_data.zoekelement(0, "00", "AAAAA123"));
    extelementnr = true;
    EXPECT_TRUE(lookup_data.zoekelement(0, "00", "AAAAA123"));
    EXPECT_EQ(text::rtrim(tari().get("nummer").as_string()), "BBBBB123");
    // An explicit false wins over the switch, which is still on here.
    EXPECT_FALSE(lookup_data.zoekelement(0, "00", "AAAAA123", false));
}

// Unlike zoekelement, zoekkoppeling does not ask whether the set is active: W900 of set 1 is found
// here.
TEST_F(lookup, finds_the_first_build_up_row_of_a_composite)
{
    struct
    {
        const char* reason;
        calcset_argument set;
        const char* level;
        const char* number;
        bool found;
        const char* component;
    } cases[] = {
        {"the sample work package", 0, "01", "W100   ", true, "T100"},
        {"a set as text", "0", "01", "W100", true, "T100"},
        {"an inactive set still has its build-up", 1, "01", "W900", true, "T900"},
        {"W1 is not W100", 0, "01", "W1", false, nullptr},
        {"a level of its own", 0, "", "W100", false, nullptr},
        {"an element without build-up", 0, "00", "T100", false, nullptr},
        {"a set left out", calcset_argument{}, "01", "W100", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(lookup_data.zoekkoppeling(c.set, c.level, c.number), c.found);
        if (c.component) {
            EXPECT_EQ(text::rtrim(pm().get("tarief").as_string()), c.component);
        }
    }
}

TEST_F(lookup, a_look_up_inside_a_scan_leaves_the_scan_and_the_orders_as_they_were)
{
    // The sample document's rows scanned as the calculation scans an estimate's codes.
    xbase::table& doc = s_.open(data_ / "voorbeeld.bst", "doc");
    // Orders other than the fixture's tari_n and pmn, with pm reversed as well, so a look-up that
    // forgets to put an order or its direction back shows up.
    tari().set_order("tari_c");
    pm().set_order("pmn2", true);
    s_.select("doc");
    // Per row: its code as element, as level-01 element and by its build-up, and the
    // sample work package W100 by its build-up.
    std::vector<std::array<bool, 4>> inside;
    std::vector<std::string> codes;
    for (doc.go_top(); !doc.eof(); doc.skip(1)) {
        const long here = doc.recno();
        const std::string code = doc.get("hoofdcode").as_string();
        codes.push_back(code);
        inside.push_back({lookup_data.zoekelement(0, "00", code),
                          lookup_data.zoekelement(0, "01", code, true),
                          lookup_data.zoekkoppeling(0, "01", code),
                          lookup_data.zoekkoppeling(0, "01", "W100")});
        EXPECT_EQ(s_.selected_alias(), "doc");
        EXPECT_EQ(doc.recno(), here);
        EXPECT_EQ(tari().order(), "TARI_C");
        EXPECT_EQ(pm().order(), "PMN2");
        EXPECT_TRUE(pm().order_reversed());
    }
    ASSERT_EQ(long(codes.size()), doc.reccount()) << "the scan went over every row";
    // With doc closed the same questions are asked again outside a scan, from the codes copied
    // during it.
    s_.close("doc");
    int elements = 0;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        SCOPED_TRACE(codes[i]);
        const std::array<bool, 4> outside = {lookup_data.zoekelement(0, "00", codes[i]),
                                             lookup_data.zoekelement(0, "01", codes[i], true),
                                             lookup_data.zoekkoppeling(0, "01", codes[i]),
                                             lookup_data.zoekkoppeling(0, "01", "W100")};
        EXPECT_EQ(inside[i], outside) << "the same answers as without a scan";
        // W100 is known to have a build-up, so this rules out two rounds that agree merely because
        // neither finds anything.
        EXPECT_TRUE(inside[i][3]);
        if (text::rtrim(codes[i]) == "T100") {
            EXPECT_TRUE(inside[i][0]) << "the sample's build-up line on T100";
            ++elements;
        }
    }
    EXPECT_GE(elements, 1);
}

TEST_F(lookup, opens_the_calculation_sets_when_they_are_closed_and_keeps_the_selection)
{
    // The look-up has to open calcsets itself, yet pm must stay selected. Set 1 is still refused
    // afterwards, so the reopened table is consulted.
    s_.close("calcsets");
    s_.select("pm");
    EXPECT_TRUE(lookup_data.zoekelement(0, "00", "T100"));
    EXPECT_TRUE(s_.used("calcsets"));
    EXPECT_EQ(s_.selected_alias(), "pm");
    EXPECT_FALSE(lookup_data.zoekelement(1, "00", "T900"));
}

TEST_F(lookup, without_a_calculation_set_table_nothing_is_found)
{
    s_.close("calcsets");
    fs::remove(data_ / "calcsets.dbf");
    EXPECT_FALSE(lookup_data.zoekelement(0, "00", "T100"));
    // The build-up search needs no calculation-set table, so it still succeeds.
    EXPECT_TRUE(lookup_data.zoekkoppeling(0, "01", "W100"));
}

} // namespace
} // namespace masterdata_test
