/*
 * Checks the windows that maintain levels, price indexes and tariff kinds, driven through their
 * text boxes and commands as a user would. Renaming a code must carry through to the rows that
 * refer to it, and a code still in use must not be deleted. The fixture therefore enters two
 * elements in different sets with the same level and price index, one built up from the other and
 * with a supplier price. Most results are read from the table files through a separate read-only
 * opening, which shows what has been written and not what a window still holds.
 */
#include "master_window_fixture.h"

#include "../calcset_entry.h"
#include "../element_entry.h"

#include "masterdata/forms/code_tables.h"
#include "masterdata/forms/element_pages.h"
#include "masterdata/forms/frmelementen2.h"

#include <QTabWidget>
#include <QTableWidget>

namespace masterdata_test {
namespace {

class code_tables : public master_window
{
protected:
    void SetUp() override
    {
        calcset_entry::enter_set(data_, 4, "vier", false);
        const element_entry::element k0{"K0", {{"prijsindex", "2"}}};
        element_entry::enter_elements(data_, 0, "02", {k0});
        element_entry::enter_elements(data_, 4, "02", {{"K4", {{"prijsindex", "2"}}}});
        // The supplier price first: the page takes none for an element with a build-up.
        add_supplier_price(4, "02", "K4", "LEV001");
        // K4 and its component K0 both have level 02, so this one row has the level on the
        // composite's side and on the component's side.
        element_entry::extend_element(data_, 4, "02", "K4", {{0, "02", "K0"}});
    }
    // A supplier price added on the element window's page "Leveranciers".
    void add_supplier_price(double set, const char* level, const char* number,
                            const char* supplier)
    {
        // An ASSERT that fails in this helper ends just the helper. The caller goes on, so later
        // failures can stem from an entry that broke off here.
        tarnok::element_window_env extra;
        extra.levprijzen = true;
        tarnok::frmstamElementen w(menus, env(), std::move(extra));
        ASSERT_TRUE(w.open(set, number, level));
        w.PageFrame1->setCurrentWidget(w.pgLeveranciers);
        w.cmdNew();
        ASSERT_TRUE(w.leveranciers->edit_cell(w.leveranciers->grdLevprijs->currentRow(),
                                              tarnok::leveranciers_page::col_nr, supplier));
        // Returns to the edit page before closing. The window has to close without asking
        // anything, as an unexpected question would mean that the entry was not accepted as
        // complete.
        w.PageFrame1->setCurrentWidget(w.pgEdit);
        ASSERT_TRUE(w.cmdClose());
        ASSERT_TRUE(prompts.questions.empty());
    }
    // The values of a field over the visible rows of a table file.
    std::vector<std::string> column(const std::string& stem, const char* field) const
    {
        xbase::open_options ro;
        ro.read_only = true;
        auto t = xbase::table::open(data_ / (stem + ".dbf"), ro);
        std::vector<std::string> out;
        for (t->go_top(); !t->eof(); t->skip(1)) {
            const xbase::value v = t->get(field);
            // Numbers are cut to whole numbers and texts lose their trailing blanks, so callers
            // can compare with short strings such as "05" or "12".
            out.push_back(v.kind() == xbase::value_kind::number
                              ? std::to_string(static_cast<int>(v.as_number()))
                              : text::rtrim(v.as_string()));
        }
        return out;
    }
    static long count(const std::vector<std::string>& values, const std::string& v)
    {
        return std::count(values.begin(), values.end(), v);
    }
    // Gives null when the window has no such box, which the test of the rvld mode uses to see that
    // a box is absent.
    QLineEdit* box(QWidget& w, const char* name) { return w.findChild<QLineEdit*>(name); }
};

TEST_F(code_tables, a_renamed_level_moves_the_elements_of_every_set_and_the_build_up_levels)
{
    tarnok::frmnivo w(menus, env());
    ASSERT_TRUE(w.Init("02"));
    ASSERT_NE(w.cbm()->find_toolbar("Toolbar")->find("mnuVolgende"), nullptr);
    type_into(box(w, "txtNummer"), "05");
    // K0 and K4 still have the old level on file. Typing alone changes nothing there, and moving
    // to the next record is what writes the rename.
    EXPECT_EQ(count(column("_element", "nivo"), "02"), 2); // held until written
    w.cmdNext();
    EXPECT_EQ(count(column("_element", "nivo"), "02"), 0);
    EXPECT_EQ(count(column("_element", "nivo"), "05"), 2);
    // nivo is the composite's level and tnivo the component's. Both are in the same row here and
    // have to change together.
    EXPECT_EQ(count(column("_koppeling", "nivo"), "05"), 1);
    EXPECT_EQ(count(column("_koppeling", "tnivo"), "05"), 1);
    EXPECT_EQ(count(column("levprijs", "nivo"), "05"), 1) << "supplier prices follow";
    EXPECT_EQ(count(column("levprijs", "nivo"), "02"), 0);
    EXPECT_EQ(count(column("nivo", "nummer"), "05"), 1);
}

TEST_F(code_tables, a_level_in_use_is_kept_and_a_new_unwritten_level_is_not_deleted)
{
    tarnok::frmnivo w(menus, env());
    ASSERT_TRUE(w.Init("01"));
    // The answer is set up before the command that raises the question.
    prompts.answer(ui::button::ok);
    w.cmdDelete();
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text,
              "Nummer is nog in gebruik in tarief " + text::padr("W", 22));
    EXPECT_EQ(prompts.questions[0].code, 16);
    // The refused deletion leaves the window on the same level.
    EXPECT_EQ(shown(box(w, "txtNummer")), "01");

    ASSERT_TRUE(w.Init("03"));
    w.cmdNew();
    // The proposed number follows the highest level, 03, and keeps the leading zero.
    EXPECT_EQ(shown(box(w, "txtNummer")), "04");
    w.cmdDelete();
    EXPECT_EQ(shown(box(w, "txtNummer")), "04");
    // Goes back to a level that has been written, so that this time the deletion has something to
    // remove. The file is read after the save.
    ASSERT_TRUE(w.Init("03"));
    w.cmdDelete(); // no element has level 03
    w.cmdSave();
    EXPECT_EQ(count(column("nivo", "nummer"), "03"), 0);
}

TEST_F(code_tables, a_renamed_price_index_follows_into_the_elements_and_one_in_use_is_kept)
{
    tarnok::frmprijsindex w(menus, env());
    ASSERT_TRUE(w.Init("2"));
    // Makes sure that the window is really on index 2, since the deletion and the renames below
    // act on the current record.
    ASSERT_EQ(shown(box(w, "txtNummer")), "2");
    prompts.answer(ui::button::ok);
    w.cmdDelete();
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text.rfind("Nummer is nog in gebruik in tarief ", 0), 0u);
    type_into(box(w, "txtNummer"), "-1"); // refused in the field
    EXPECT_EQ(shown(box(w, "txtNummer")), "2");
    type_into(box(w, "txtNummer"), "12");
    w.cmdSave();
    // The three are K0, K4 and the sample's T200, from two different sets: a price index is shared
    // by all sets, so a rename can't stop at one of them.
    EXPECT_EQ(count(column("_element", "prijsindex"), "12"), 3); // the sample's T200 too
    EXPECT_EQ(count(column("_element", "prijsindex"), "2"), 0);
    w.cmdNew();
    // The new index is the last record of the table, so the record count is also its record
    // number.
    const long rows = w.selected().reccount();
    w.cmdDelete(); // a new index that was never written goes at once
    w.cmdSave();
    xbase::open_options ro;
    ro.read_only = true;
    auto t = xbase::table::open(data_ / "prijsidx.dbf", ro);
    // Goes to the record by number because a walk over the visible rows, as in column, would pass
    // over a deleted one.
    t->go(rows);
    EXPECT_TRUE(t->deleted());
}

TEST_F(code_tables, the_free_tariff_code_of_a_price_index_is_shown_only_in_rvld_mode)
{
    for (bool rvld : {false, true}) {
        tarnok::stam_env e = env();
        e.isrvld = rvld;
        tarnok::frmprijsindex w(menus, e);
        ASSERT_TRUE(w.Init("3"));
        QLineEdit* abw = box(w, "txtAbwvrij");
        // The box is not made at all outside this mode, rather than made and hidden, and the
        // caption in the list follows the same switch.
        EXPECT_EQ(abw != nullptr, rvld);
        EXPECT_EQ(std::count(w.list_captions.begin(), w.list_captions.end(),
                             "ABW-code voor vrij tarief"),
                  rvld ? 1 : 0);
        // Without the box there is nothing to type, so the rest applies to the second round only.
        if (!abw) continue;
        type_into(abw, "ABW-77");
        w.cmdSave();
        EXPECT_EQ(text::rtrim(stored("prijsidx", 3, "abwvrij")), "ABW-77");
    }
}

TEST_F(code_tables, tariff_kinds_refuse_a_number_below_one_and_number_on_after_the_run)
{
    tarnok::frmtariefsoort w(menus, env());
    ASSERT_TRUE(w.Init());
    type_into(box(w, "txtNummer"), "0");
    // The box falls back to the number it had, as with the negative price index above.
    EXPECT_EQ(shown(box(w, "txtNummer")), "1");
    prompts.answer(ui::button::ok);
    type_into(box(w, "txtNummer"), "2"); // another kind's number: a rename never merges two
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Dit nummer komt al een keer voor.");
    // After the message the old number is back, so kinds 1 and 2 both still exist.
    EXPECT_EQ(shown(box(w, "txtNummer")), "1");
    // The number is given with leading blanks and still finds kind 6, which the box shows without
    // them.
    ASSERT_TRUE(w.Init("  6"));
    ASSERT_EQ(shown(box(w, "txtNummer")), "6");
    w.cmdNew();
    // The new kind gets 6 + 1 = 7 and a placeholder description.
    EXPECT_EQ(shown(box(w, "txtNummer")), "7");
    EXPECT_EQ(shown(box(w, "txtOmschrijf")), "Nieuw");
}

} // namespace
} // namespace masterdata_test
