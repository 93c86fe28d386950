/*
 * Checks the operations on whole calculation sets: numbering a new one, renumbering, emptying and
 * copying. Each has to keep four tables in step, namely the sets, their elements, the build-up
 * rows and the supplier prices. The fixture therefore adds build-up rows that cross from one set
 * to another, next to rows that stay within their own. Most tests count rows per set number with
 * count_by, run the operation and compare the counts.
 */
#include "masterdata/calcsets.h"

#include "platform/text/strings.h"
#include "sample_tables.h"

#include <map>

namespace masterdata_test {
namespace {

using namespace tarnok;

class sets : public sample_tables
{
protected:
    void SetUp() override
    {
        sample_tables::SetUp();
        // The supplier prices are opened here in addition, since renumbering and emptying must
        // reach them as well.
        s_.open(data_ / "levprijs.dbf", "levprijs");
        add_set(3, true);
        add_element(3, "00", "E1");
        add_element(3, "01", "W3", 0, 1);
        add_component(3, "01", "W3", "E1", 2, 1);   // within set 3
        add_component(0, "01", "W100", "E1", 1, 1); // set 0 uses set 3's E1
        // Changes the row pm stands on, so it has to follow directly on the add_component it
        // corrects; the same goes for the 0 set below.
        pm().set("tcalcset", 3);
        add_component(1, "01", "W900", "T100", 1, 1); // set 1 uses set 0's T100
        pm().set("tcalcset", 0);
        add_element(1, "00", "T900");
        add_element(1, "01", "W900", 0, 1);
        add_component(1, "01", "W900", "T900", 1, 1); // set 1 uses its own T900
        xbase::table& lev = s_.get("levprijs");
        lev.append_blank();
        lev.set("calcset", 3);
        lev.set("nivo", "00");
        lev.set("nummer", "E1");
        lev.set("lev", "LEV009");
    }
    // How many visible rows of a table have each value of a numeric field.
    std::map<double, int> count_by(xbase::table& t, const char* field)
    {
        // A value without rows gets no key, so count(3) being 0 means that no visible row has it.
        // The loop leaves the table at its end, and a caller that needs a row must go to it again.
        std::map<double, int> out;
        t.set_order("");
        for (t.go_top(); !t.eof(); t.skip(1))
            ++out[number_of(t, field)];
        return out;
    }
    static double number_of(const xbase::table& t, const char* field)
    {
        const xbase::value v = t.get(field);
        // A null number counts as set 0.
        return v.is_null() ? 0 : v.as_number();
    }
    xbase::table& calcsets() { return s_.get("calcsets"); }
};

TEST_F(sets, a_new_set_follows_the_highest)
{
    // The highest number is 3, so 4 is offered; gaps are not filled, as 5 leads to 6 below, and an
    // inactive set counts too.
    EXPECT_EQ(new_set_number(calcsets()), 4);
    add_set(5, false);
    EXPECT_EQ(new_set_number(calcsets()), 6);
    calcsets().set_order("");
    for (calcsets().go_top(); !calcsets().eof(); calcsets().skip(1))
        calcsets().remove();
    // Without any set left, numbering starts at 0 instead of 1.
    EXPECT_EQ(new_set_number(calcsets()), 0);
}

TEST_F(sets, renumbering_moves_elements_both_build_up_sides_and_supplier_prices)
{
    const auto elements = count_by(tari(), "calcset");
    ASSERT_TRUE(renumber_set(s_, 3, 7).done);
    auto moved = count_by(tari(), "calcset");
    EXPECT_EQ(moved.count(3), 0u);
    EXPECT_EQ(moved[7], elements.at(3));
    // Both sides of a build-up row carry a set number: calcset for the element built up, tcalcset
    // for the component used.
    EXPECT_EQ(count_by(pm(), "calcset").count(3), 0u);
    EXPECT_EQ(count_by(pm(), "tcalcset").count(3), 0u);
    EXPECT_EQ(count_by(pm(), "tcalcset")[7], 2); // W3's own row and set 0's W100 row
    EXPECT_EQ(count_by(s_.get("levprijs"), "calcset")[7], 1);
    EXPECT_EQ(count_by(calcsets(), "nummer")[7], 1);

    // Renumbering a set to its own number succeeds, although that number is taken, whereas the
    // number of another set is refused and moves nothing.
    EXPECT_TRUE(renumber_set(s_, 7, 7).done);
    const set_change taken = renumber_set(s_, 7, 1);
    EXPECT_FALSE(taken.done);
    EXPECT_EQ(taken.message, "Deze calculatieset bestaat al.");
    EXPECT_EQ(count_by(tari(), "calcset")[7], elements.at(3));
}

TEST_F(sets, a_renumbering_stopped_halfway_says_how_far_and_completes_when_done_again)
{
    s_.close("pm");
    xbase::open_options ro;
    // With the build-up table read only, the run fails after the two elements E1 and W3 have moved
    // and before any build-up row has.
    ro.read_only = true;
    s_.open(data_ / "_koppeling.dbf", "pm", ro);
    const set_change stopped = renumber_set(s_, 3, 7);
    EXPECT_FALSE(stopped.done);
    // rfind from position 0 answers 0 only when the message starts with this text, so its
    // remainder is left open.
    EXPECT_EQ(
        stopped.message.rfind("De wijziging is gestopt na 2 elementen, 0 onderbouwingsregels", 0),
        0u)
        << stopped.message;
    EXPECT_EQ(count_by(calcsets(), "nummer").count(3), 1u); // the set's row is written last

    s_.close("pm");
    s_.open(data_ / "_koppeling.dbf", "pm");
    // The same call can be repeated because set 3 still has its row; the second run finishes what
    // remains although the elements already carry 7.
    ASSERT_TRUE(renumber_set(s_, 3, 7).done);
    EXPECT_EQ(count_by(pm(), "tcalcset").count(3), 0u);
    EXPECT_EQ(count_by(calcsets(), "nummer").count(3), 0u);
}

TEST_F(sets, emptying_a_set_deletes_its_rows_and_keeps_the_rows_of_others)
{
    const auto before = count_by(pm(), "calcset");
    ASSERT_TRUE(empty_set(s_, 3).done);
    EXPECT_EQ(count_by(tari(), "calcset").count(3), 0u);
    EXPECT_EQ(count_by(pm(), "calcset").count(3), 0u);
    // That row belongs to set 0 and stays, even though the E1 of set 3 it refers to is gone.
    EXPECT_EQ(count_by(pm(), "calcset")[0], before.at(0)); // W100 keeps its row using E1
    EXPECT_EQ(count_by(s_.get("levprijs"), "calcset").count(3), 0u);
    // Emptying removes the contents only; the set itself remains.
    EXPECT_EQ(count_by(calcsets(), "nummer")[3], 1);
}

TEST_F(sets, copying_repoints_the_sets_own_components_and_keeps_the_others)
{
    const auto before = count_by(tari(), "calcset");
    ASSERT_TRUE(copy_set(s_, 1, 4).done);
    EXPECT_EQ(count_by(tari(), "calcset")[4], before.at(1));
    EXPECT_EQ(count_by(tari(), "calcset")[1], before.at(1));
    std::map<std::string, double> components; // component of a set-4 row -> its set
    pm().set_order("");
    for (pm().go_top(); !pm().eof(); pm().skip(1))
        if (number_of(pm(), "calcset") == 4)
            components[text::rtrim(pm().get("tarief").as_string())] = number_of(pm(), "tcalcset");
    // T900 belonged to the copied set 1, so the copy refers to the T900 of set 4; T100 came from
    // set 0 and keeps referring there.
    EXPECT_EQ(components, (std::map<std::string, double>{{"T100", 0}, {"T900", 4}}));
    calcsets().set_order("");
    for (calcsets().go_top(); !calcsets().eof(); calcsets().skip(1))
        if (number_of(calcsets(), "nummer") == 4) {
            // The copy's description is the one of set 1 with "Kopie van " before it, and the copy
            // starts inactive.
            EXPECT_EQ(text::rtrim(calcsets().get("omschrijf").as_string()),
                      "Kopie van onderaanneming");
            EXPECT_FALSE(calcsets().get("actief").as_logical());
        }
    // Any existing set is refused as target, including the source itself, unlike renumbering a set
    // to its own number.
    for (double to : {0.0, 1.0}) {
        const set_change refused = copy_set(s_, 1, to);
        EXPECT_FALSE(refused.done);
        EXPECT_EQ(refused.message, "Deze calculatieset bestaat al.");
    }
    EXPECT_EQ(count_by(tari(), "calcset")[0], before.at(0));
}

} // namespace
} // namespace masterdata_test
