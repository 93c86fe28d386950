/*
 * Drives the window for calculation sets through its widgets and button methods, then reads the
 * dBASE files back to see what reached the disk. Each test gets its own fixture object: the tables
 * are filled in SetUp, the test calls Init to show a set, queues the answers to the questions it
 * expects, and only then acts. Renumbering and deleting are checked in the tables that refer to a
 * set as well as in the set table itself. A derived fixture adds a second window in ERP mode for
 * the page with parts of a set, and the last test covers the picker alone.
 */
#include "master_window_fixture.h"

#include "../calcset_entry.h"
#include "../element_entry.h"

#include "masterdata/forms/frmcalcset.h"
#include "masterdata/supplier_prices.h"
#include "platform/xbase/session.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>

#include <map>

namespace masterdata_test {
namespace {

using tarnok::frmcalcset;

// The member w is constructed before SetUp fills the tables, so a test has to call Init itself
// before it relies on the set shown.
class calcset_window : public master_window
{
protected:
    // Set 3 with two elements, a composite of set 0 built up from D1, and a supplier price of
    // D1 as its page adds one: each follows a renumbering of the set.
    void SetUp() override
    {
        // The set goes in before its elements. W900 lives in set 0 but points at D1 in set 3, so a
        // renumbering of set 3 has to reach rows owned by another set.
        calcset_entry::enter_set(data_, 3, "drie", false);
        element_entry::enter_elements(data_, 3, "00", {{"D1", {}}, {"D2", {}}});
        element_entry::enter_elements(data_, 0, "01", {{"W900", {}, {{3, "00", "D1"}}}});
        xbase::session s;
        tarnok::add_supplier_price(s.open(data_ / "levprijs.dbf", "levprijs"), {3, "00", "D1"});
    }
    // How many rows of the file have each value of a numeric field.
    std::map<double, int> count_by(const std::string& stem, const char* field) const
    {
        // Opens the file through a handle of its own, so the counts show what was written and not
        // what the window still holds in memory.
        xbase::open_options ro;
        ro.read_only = true;
        auto t = xbase::table::open(data_ / (stem + ".dbf"), ro);
        std::map<double, int> out;
        for (t->go_top(); !t->eof(); t->skip(1)) {
            const xbase::value v = t->get(field);
            // A null counts as 0, so the figure for key 0 covers empty fields too.
            ++out[v.is_null() ? 0 : v.as_number()];
        }
        // The map is returned by value: indexing it with a number that has no rows gives 0, while
        // count() tells whether the number occurs at all.
        return out;
    }

    frmcalcset w{menus, env()};
};

TEST_F(calcset_window, new_takes_the_number_after_the_highest_set)
{
    ASSERT_TRUE(w.Init());
    // The sets are 0, 1 and 3, so the new one becomes 4; the gap at 2 is not filled.
    w.cmdNew();
    EXPECT_EQ(shown(w.txtNummer), "4");
    EXPECT_EQ(count_by("calcsets", "nummer")[4], 1); // written at once
    EXPECT_FALSE(w.chkActief->isChecked());
}

TEST_F(calcset_window, a_typed_number_renumbers_the_set_with_its_elements)
{
    ASSERT_TRUE(w.Init("3"));
    // D1 and D2 account for the two element rows, W900 for the one build-up row and the supplier
    // price of D1 for the last.
    type_into(w.txtNummer, "7");
    EXPECT_EQ(w.number_in_effect, 7);
    EXPECT_EQ(count_by("_element", "calcset")[7], 2);
    EXPECT_EQ(count_by("_element", "calcset").count(3), 0u);
    EXPECT_EQ(count_by("_koppeling", "tcalcset")[7], 1);
    EXPECT_EQ(count_by("levprijs", "calcset")[7], 1);
    EXPECT_EQ(count_by("calcsets", "nummer")[7], 1);

    // The answer is queued first because the question comes up while type_into is still running.
    prompts.answer(ui::button::ok);
    type_into(w.txtNummer, "1");
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Deze calculatieset bestaat al.");
    EXPECT_EQ(prompts.questions[0].code, 16);
    // The refused number 1 leaves the elements where the first renumbering put them, under 7.
    EXPECT_EQ(count_by("_element", "calcset")[7], 2);
}

TEST_F(calcset_window, set_0_is_only_emptied_after_two_questions)
{
    ASSERT_TRUE(w.Init("0"));
    // Counted instead of written as a constant, since set 0 holds the sample's elements plus W900.
    const int sample_elements = count_by("_element", "calcset")[0];
    ASSERT_GT(sample_elements, 0);
    prompts.answer(ui::button::yes);
    // The second answer is the one that stops it: yes to emptying, no to the confirmation, and the
    // count must be unchanged.
    prompts.answer(ui::button::no);
    w.cmdDelete();
    EXPECT_EQ(count_by("_element", "calcset")[0], sample_elements);
    prompts.answer(ui::button::yes);
    prompts.answer(ui::button::yes);
    w.cmdDelete();
    // Two rounds of two questions each; the texts checked below are those of the first round.
    ASSERT_EQ(prompts.questions.size(), 4u);
    EXPECT_EQ(prompts.questions[0].text,
              "Calculatieset 0 mag niet verwijderd worden.\rMoet deze set leeggemaakt worden?");
    EXPECT_EQ(prompts.questions[1].text,
              "Weet u zeker dat de elementen verwijderd moeten worden?");
    EXPECT_EQ(count_by("_element", "calcset").count(0), 0u);
    // Emptying takes the elements only, the row of set 0 itself stays.
    EXPECT_EQ(count_by("calcsets", "nummer")[0], 1);
}

TEST_F(calcset_window, deleting_a_set_and_keeping_its_elements)
{
    ASSERT_TRUE(w.Init("3"));
    prompts.answer(ui::button::yes);
    prompts.answer(ui::button::no);
    w.cmdDelete();
    EXPECT_EQ(prompts.questions[0].text, "Calculatieset drie verwijderen?");
    EXPECT_EQ(prompts.questions[1].text, "Calculatieset drie is verwijderd.\rMoeten ook de "
                                         "bijbehorende elementen verwijderd worden?");
    EXPECT_EQ(count_by("calcsets", "nummer").count(3), 0u);
    // Both elements keep number 3 although no set has that number any more, and the window falls
    // back to set 1.
    EXPECT_EQ(count_by("_element", "calcset")[3], 2);
    EXPECT_EQ(shown(w.txtNummer), "1");
}

TEST_F(calcset_window, the_list_renumbers_and_switches_a_set_as_the_details_do)
{
    ASSERT_TRUE(w.Init());
    w.PageFrame1->setCurrentWidget(w.PgLijst);
    // Rows follow the set numbers 0, 1 and 3, so row 2 is set 3. Column 0 holds the active mark
    // and column 1 the number.
    ASSERT_EQ(w.grid1->rowCount(), 3);
    EXPECT_EQ(w.grid1->horizontalHeaderItem(0)->text(), "Actief");
    const auto type_in = [&](int row, int column, const QString& text) {
        w.grid1->setCurrentCell(row, column);
        w.grid1->item(row, column)->setText(text);
        // Lets work that the edit posted to the event loop run before the test looks at the
        // result.
        QCoreApplication::processEvents();
    };
    prompts.answer(ui::button::ok);
    type_in(2, 1, "1"); // set 3 to a number in use
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Deze calculatieset bestaat al.");
    EXPECT_EQ(w.grid1->item(2, 1)->text(), "3");
    type_in(2, 1, "7");
    EXPECT_EQ(count_by("_element", "calcset")[7], 2);
    EXPECT_EQ(count_by("_koppeling", "tcalcset")[7], 1);
    EXPECT_EQ(w.grid1->item(2, 1)->text(), "7");
    w.grid1->item(1, 0)->setCheckState(Qt::Checked); // set 1 made active
    QCoreApplication::processEvents();
    xbase::open_options ro;
    ro.read_only = true;
    auto sets = xbase::table::open(data_ / "calcsets.dbf", ro);
    // Record 2 of the file is set 1, the one ticked in row 1 of the list.
    sets->go(2);
    EXPECT_TRUE(sets->get("actief").as_logical());
}

class erp_parts : public calcset_window
{
protected:
    // The two choosers read their queues when they are called, so a test can fill the lists long
    // after the window was built.
    tarnok::calcset_window_env erp()
    {
        tarnok::calcset_window_env e;
        e.issap = true;
        e.choose_set = [this] { return next(sets_chosen); };
        e.choose_document = [this] { return next(documents_chosen); };
        return e;
    }
    static std::string next(std::vector<std::string>& answers)
    {
        // An exhausted queue gives an empty string, which stands for a chooser closed without a
        // choice.
        if (answers.empty()) return {};
        std::string a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    std::vector<std::string> listed() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < erp_window.lstSubsets->count(); ++i)
            out.push_back(erp_window.lstSubsets->item(i)->text().toStdString());
        return out;
    }
    // Declared before erp_window, so the queues outlive the window whose choosers read them.
    std::vector<std::string> sets_chosen, documents_chosen;
    frmcalcset erp_window{menus, env(), erp()};
};

TEST_F(erp_parts, the_subsets_page_adds_sets_and_documents_once_and_follows_the_set_shown)
{
    ASSERT_TRUE(erp_window.Init("1"));
    ASSERT_NE(erp_window.pgSubsets, nullptr);
    EXPECT_EQ(erp_window.lblSubsets->text(), "Calculatie-set: 1  onderaanneming");
    EXPECT_EQ(listed(), (std::vector<std::string>{"0  standaard"})); // the sample's part
    sets_chosen = {"3  drie", "0  standaard", "   "};
    documents_chosen = {"/projecten/Brug.bst", "/PROJECTEN/brug.bst"};
    for (int i = 0; i < 3; ++i)
        erp_window.add_set_part(); // 3 added; 0 listed already; a blank answer is no choice
    erp_window.add_document_part();
    erp_window.add_document_part(); // the same path in other capitals
    // The document is listed first although it was added last.
    EXPECT_EQ(listed(),
              (std::vector<std::string>{"/projecten/Brug.bst", "0  standaard", "3  drie"}));
    erp_window.lstSubsets->setCurrentRow(1);
    erp_window.delete_part();
    EXPECT_EQ(listed(), (std::vector<std::string>{"/projecten/Brug.bst", "3  drie"}));
    erp_window.lstSubsets->setCurrentRow(-1);
    erp_window.delete_part(); // nothing selected: nothing happens
    EXPECT_EQ(listed().size(), 2u);

    xbase::open_options ro;
    ro.read_only = true;
    auto t = xbase::table::open(data_ / "subsets.dbf", ro);
    std::vector<std::string> rows;
    for (t->go_top(); !t->eof(); t->skip(1))
        rows.push_back(text::rtrim(t->get("soort").as_string()) + " " +
                       text::rtrim(t->get("subset").as_string()));
    // A document is stored under B with its path, a set under C with its number only: "3  drie"
    // became 3.
    EXPECT_EQ(rows, (std::vector<std::string>{"B /projecten/Brug.bst", "C 3"}));

    erp_window.cmdNext(); // set 3 has no parts
    EXPECT_EQ(erp_window.lblSubsets->text(), "Calculatie-set: 3  drie");
    EXPECT_TRUE(listed().empty());
}

TEST_F(calcset_window, without_the_erp_mode_there_is_no_subsets_page)
{
    // The third constructor argument is left out here; the page is missing from the start, even
    // without Init.
    EXPECT_EQ(w.pgSubsets, nullptr);
    EXPECT_EQ(w.PageFrame1->count(), 2);
}

TEST_F(master_window, the_picker_lists_every_set_and_leaves_the_row_where_it_was)
{
    // Runs on the plain fixture, so only the sample's sets 0 and 1 exist. The table stands on
    // record 2 while the picker starts on its first entry, which shows that the two positions are
    // independent.
    xbase::session s;
    xbase::table& sets = s.open(data_ / "calcsets.dbf", "calcsets");
    sets.go(2);
    tarnok::frmcalcsets picker(sets);
    ASSERT_EQ(picker.lstSets->count(), 2);
    EXPECT_EQ(text::rtrim(picker.chosen()), "0  standaard");
    picker.lstSets->setCurrentRow(1);
    EXPECT_EQ(text::rtrim(picker.chosen()), "1  onderaanneming");
    EXPECT_EQ(sets.recno(), 2);
}

} // namespace
} // namespace masterdata_test
