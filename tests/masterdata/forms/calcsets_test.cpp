/*
 * Checks the operations on whole calculation sets (numbering, renumbering, emptying and copying)
 * and the list of parts that a set can be composed of. The set operations have to keep four tables
 * in step: elements, build-up rows, supplier prices and the sets themselves. The tests therefore
 * count rows per set number before and after an operation. Two tests make the build-up table
 * read-only to stop an operation halfway, then reopen it and repeat the same call. The tests of
 * parts read the stored rows back in a compact text form.
 */
#include "masterdata/calcsets.h"
#include "masterdata/supplier_prices.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include "../calcset_entry.h"
#include "../element_entry.h"
#include "../sample_tables.h"

#include <map>

namespace masterdata_test {
namespace {

using namespace tarnok;

class sets : public sample_tables
{
protected:
    // Set 3 with an element and a composite of it, a composite of set 0 using set 3's E1, and
    // set 1's W900 built up from set 0's T100 and its own T900, all entered through the windows;
    // a supplier price of E1 as its page adds one.
    void SetUp() override
    {
        sample_tables::SetUp();
        // The entry helpers get the data folder and not this session, so the session lets go of
        // its tables first and opens them again once everything has been entered.
        s_.close_all();
        using element_entry::enter_elements;
        calcset_entry::enter_active_set(data_, 3);
        enter_elements(data_, 3, "00", {{"E1", {}}});
        enter_elements(data_, 3, "01", {{"W3", {}, {{3, "00", "E1"}}}}); // within set 3
        enter_elements(data_, 0, "01", {{"W901", {}, {{3, "00", "E1"}}}});
        enter_elements(data_, 1, "00", {{"T900", {}}});
        // One component from outside set 1 and one from inside it, which lets the copy test tell
        // references that must change from those that must not.
        enter_elements(data_, 1, "01", {{"W900", {}, {{0, "00", "T100"}, {1, "00", "T900"}}}});
        open_tables();
        add_supplier_price(s_.open(data_ / "levprijs.dbf", "levprijs"), {3, "00", "E1"});
    }
    // How many visible rows of a table have each value of a numeric field.
    std::map<double, int> count_by(xbase::table& t, const char* field)
    {
        // Values without rows are absent from the map. Tests use count(n) to show that nothing is
        // left, while reading [n] gives 0 for an absent value.
        std::map<double, int> out;
        t.set_order("");
        for (t.go_top(); !t.eof(); t.skip(1))
            ++out[number_of(t, field)];
        return out;
    }
    static double number_of(const xbase::table& t, const char* field)
    {
        const xbase::value v = t.get(field);
        // An empty numeric field counts as set 0.
        return v.is_null() ? 0 : v.as_number();
    }
    xbase::table& calcsets() { return s_.get("calcsets"); }
};

TEST_F(sets, a_new_set_follows_the_highest)
{
    // The highest number in use is 3.
    EXPECT_EQ(new_set_number(calcsets()), 4);
    s_.close_all();
    calcset_entry::enter_set(data_, 5, "vijf", false);
    open_tables();
    // Number 4 is still free, but the new number comes after the highest, 5, and doesn't fill
    // gaps. With no sets left, numbering starts at 0.
    EXPECT_EQ(new_set_number(calcsets()), 6);
    // Without an active order the walk follows the record order, which deleting rows doesn't
    // disturb.
    calcsets().set_order("");
    for (calcsets().go_top(); !calcsets().eof(); calcsets().skip(1))
        calcsets().remove();
    EXPECT_EQ(new_set_number(calcsets()), 0);
}

TEST_F(sets, renumbering_moves_elements_both_build_up_sides_and_supplier_prices)
{
    const auto elements = count_by(tari(), "calcset");
    ASSERT_TRUE(renumber_set(s_, 3, 7).done);
    auto moved = count_by(tari(), "calcset");
    EXPECT_EQ(moved.count(3), 0u);
    EXPECT_EQ(moved[7], elements.at(3));
    EXPECT_EQ(count_by(pm(), "calcset").count(3), 0u);
    // A build-up row names a set twice: calcset for the composite and tcalcset for the component.
    // Both have to be renumbered, also in rows that belong to other sets.
    EXPECT_EQ(count_by(pm(), "tcalcset").count(3), 0u);
    EXPECT_EQ(count_by(pm(), "tcalcset")[7], 2); // W3's own row and set 0's W901 row
    EXPECT_EQ(count_by(s_.get("levprijs"), "calcset")[7], 1);
    EXPECT_EQ(count_by(calcsets(), "nummer")[7], 1);

    // Renumbering a set to its own number succeeds and isn't taken for a clash with itself. Number
    // 1 belongs to another set, so that request is refused before any row moves.
    EXPECT_TRUE(renumber_set(s_, 7, 7).done);
    const set_change taken = renumber_set(s_, 7, 1);
    EXPECT_FALSE(taken.done);
    EXPECT_EQ(taken.message, "Deze calculatieset bestaat al.");
    EXPECT_EQ(count_by(tari(), "calcset")[7], elements.at(3));
}

TEST_F(sets, a_renumbering_stopped_halfway_says_how_far_and_completes_when_done_again)
{
    // A read-only build-up table lets the element rows be written and then makes the first
    // build-up write fail, which stops the operation at a known point.
    s_.close("pm");
    xbase::open_options ro;
    ro.read_only = true;
    s_.open(data_ / "_koppeling.dbf", "pm", ro);
    const set_change stopped = renumber_set(s_, 3, 7);
    EXPECT_FALSE(stopped.done);
    // Just the beginning of the message is compared. The 2 elements are E1 and W3.
    EXPECT_EQ(
        stopped.message.rfind("De wijziging is gestopt na 2 elementen, 0 onderbouwingsregels", 0),
        0u)
        << stopped.message;
    EXPECT_EQ(count_by(calcsets(), "nummer").count(3), 1u); // the set's row is written last

    s_.close("pm");
    s_.open(data_ / "_koppeling.dbf", "pm");
    // Set 3 still has its own row and 7 has none, so the repeated call is accepted although the
    // elements already carry number 7. Writing the set's row earlier would make this call fail as
    // a number in use.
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
    // The row belongs to the composite in set 0, so it stays even though the component it names
    // has been deleted.
    EXPECT_EQ(count_by(pm(), "calcset")[0], before.at(0)); // W901 keeps its row using E1
    EXPECT_EQ(count_by(s_.get("levprijs"), "calcset").count(3), 0u);
    // Emptying removes the contents. The set itself remains and can be filled again.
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
    // In the copy of W900, T900 now comes from set 4, because it was part of the copied set. T100
    // belongs to set 0 and is still taken from there.
    EXPECT_EQ(components, (std::map<std::string, double>{{"T100", 0}, {"T900", 4}}));
    calcsets().set_order("");
    for (calcsets().go_top(); !calcsets().eof(); calcsets().skip(1))
        if (number_of(calcsets(), "nummer") == 4) {
            EXPECT_EQ(text::rtrim(calcsets().get("omschrijf").as_string()),
                      "Kopie van onderaanneming");
            // A copy starts as inactive, whatever the state of the set it was made from.
            EXPECT_FALSE(calcsets().get("actief").as_logical());
        }
    // Both another existing set and the source itself are refused as a target. This differs from
    // renumbering, where the set's own number is accepted.
    for (double to : {0.0, 1.0}) {
        const set_change refused = copy_set(s_, 1, to);
        EXPECT_FALSE(refused.done);
        EXPECT_EQ(refused.message, "Deze calculatieset bestaat al.");
    }
    EXPECT_EQ(count_by(tari(), "calcset")[0], before.at(0));
}

TEST_F(sets, a_copy_stopped_halfway_done_again_copies_each_row_once)
{
    // Counted before anything is copied, since the interrupted attempt leaves element rows behind
    // for set 4.
    const auto before = count_by(tari(), "calcset");
    const auto build_up = count_by(pm(), "calcset");
    s_.close("pm");
    xbase::open_options ro;
    ro.read_only = true;
    s_.open(data_ / "_koppeling.dbf", "pm", ro);
    std::vector<std::string> steps;
    const set_change stopped =
        copy_set(s_, 1, 4, [&steps](const std::string& step) { steps.push_back(step); });
    EXPECT_FALSE(stopped.done);
    EXPECT_EQ(stopped.message.rfind("De wijziging is gestopt na " + std::to_string(before.at(1)) +
                                        " elementen en 0 onderbouwingsregels",
                                    0),
              0u)
        << stopped.message;
    // Each step is announced before its work begins, so the build-up step is listed although none
    // of its rows could be written.
    EXPECT_EQ(steps, (std::vector<std::string>{"Bezig met het kopiëren van de elementen",
                                               "Bezig met het kopiëren van de onderbouwingen"}));
    // The row of the new set is written last. As long as it is missing, a repeated copy to number
    // 4 is not refused as an existing set.
    EXPECT_EQ(count_by(calcsets(), "nummer").count(4), 0u);

    s_.close("pm");
    s_.open(data_ / "_koppeling.dbf", "pm");
    ASSERT_TRUE(copy_set(s_, 1, 4).done);
    // Rows are counted per level and number because a total alone could hide one element copied
    // twice and another left out. The size of the map shows that none is missing, the counts that
    // none is doubled.
    std::map<std::string, int> elements; // level|number of a set-4 element -> rows
    tari().set_order("");
    for (tari().go_top(); !tari().eof(); tari().skip(1))
        if (number_of(tari(), "calcset") == 4)
            ++elements[text::rtrim(tari().get("nivo").as_string()) + "|" +
                       text::rtrim(tari().get("nummer").as_string())];
    EXPECT_EQ(int(elements.size()), before.at(1));
    for (const auto& [key, n] : elements)
        EXPECT_EQ(n, 1) << key;
    EXPECT_EQ(count_by(pm(), "calcset")[4], build_up.at(1)) << "the build-up rows once";
    EXPECT_EQ(count_by(calcsets(), "nummer")[4], 1);

    // Set 4 now has its own row, so a further call is refused like any other number in use.
    EXPECT_FALSE(copy_set(s_, 1, 4).done) << "a finished copy is not done twice";
    EXPECT_EQ(count_by(tari(), "calcset")[4], before.at(1));
}

class set_parts : public sample_tables
{
protected:
    std::vector<std::string> stored(double set)
    {
        // Gives each row as sequence number, kind and value, for example "2 C 0". The table must
        // already be open in the session, which open_subsets takes care of.
        std::vector<std::string> out;
        xbase::table& t = s_.get("subsets");
        for (t.go_top(); !t.eof(); t.skip(1))
            if (t.get("nummer").as_number() == set)
                out.push_back(text::alltrim(text::str(t.get("volgnummer").as_number())) + " " +
                              text::rtrim(t.get("soort").as_string()) + " " +
                              text::rtrim(t.get("subset").as_string()));
        return out;
    }
    static std::vector<std::string> texts(const std::vector<subset_entry>& list)
    {
        std::vector<std::string> out;
        for (const auto& e : list)
            out.push_back(e.text);
        return out;
    }
};

TEST_F(set_parts, a_missing_table_is_made_and_the_parts_come_back_in_list_order)
{
    // The table and its index file go together, so that opening has to make both anew.
    fs::remove(data_ / "subsets.dbf");
    fs::remove(data_ / "subsets.cdx");
    xbase::table& subsets = open_subsets(s_, data_);
    // The flag is true for a calculation set and false for a document path. They are stored as
    // kind C and kind B.
    const std::vector<subset_entry> parts = {
        {"/projecten/Brug.bst", false}, {"0  standaard", true}, {"7", true}};
    ASSERT_TRUE(schrijfsubsets(subsets, 1, parts).done);
    // Of a set only the number is stored, so "0  standaard" becomes "0". The description is looked
    // up among the sets again on reading, and a set that can't be found there shows its bare
    // number.
    EXPECT_EQ(stored(1), (std::vector<std::string>{"1 B /projecten/Brug.bst", "2 C 0", "3 C 7"}));
    // Set 7 no longer exists: its number alone.
    EXPECT_EQ(texts(read_subsets(subsets, &s_.get("calcsets"), 1)),
              (std::vector<std::string>{"/projecten/Brug.bst", "0  standaard", "7"}));
    // Written again, the set's rows are replaced and other sets keep theirs.
    ASSERT_TRUE(schrijfsubsets(subsets, 2, {{"1  onderaanneming", true}}).done);
    ASSERT_TRUE(schrijfsubsets(subsets, 1, {{"0  standaard", true}}).done);
    // The sequence starts at 1 again, as the new list takes the place of the old one and isn't
    // appended to it.
    EXPECT_EQ(stored(1), (std::vector<std::string>{"1 C 0"}));
    EXPECT_EQ(stored(2), (std::vector<std::string>{"1 C 1"}));
}

TEST_F(set_parts, a_part_is_listed_once_by_its_set_number_or_its_path)
{
    const std::vector<subset_entry> list = {{"10  tien", true}, {"/a/Brug.bst", false}};
    struct listed_case
    {
        subset_entry candidate;
        bool listed;
        const char* why;
    };
    // Sets are compared by their whole number without the description, so 1 doesn't match 10.
    // Paths are compared in full without regard to capitals. A path and a set never match, even
    // when both texts read 10.
    const listed_case cases[] = {
        {{"10  tien", true}, true, "the same set"},
        {{"10", true}, true, "the same number, another description"},
        {{"1  een", true}, false, "set 1 beside set 10"},
        {{"/A/BRUG.BST", false}, true, "the same path in other capitals"},
        {{"/a/Brug.bst.oud", false}, false, "a longer path"},
        {{"10", false}, false, "a document is no set"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(subset_listed(list, c.candidate), c.listed) << c.why;
}

TEST_F(set_parts, a_path_longer_than_the_field_changes_nothing)
{
    xbase::table& subsets = open_subsets(s_, data_);
    const auto width = subsets.field(subsets.field_index("subset")).width;
    // A slash and as many p's as the field is wide make the path exactly one character too long.
    const std::string too_long = "/" + std::string(static_cast<std::size_t>(width), 'p');
    // The part that fits comes first in the list, yet the whole list is refused: a list is stored
    // completely or not at all.
    const set_change c = schrijfsubsets(subsets, 1, {{"0  standaard", true}, {too_long, false}});
    EXPECT_FALSE(c.done);
    EXPECT_NE(c.message.find("langer dan de"), std::string::npos) << c.message;
    EXPECT_EQ(stored(1), (std::vector<std::string>{"1 C 0"})); // the sample's part stays
}

} // namespace
} // namespace masterdata_test
