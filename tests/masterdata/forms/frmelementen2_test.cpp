/*
 * Tests the window for elements with its pages: details, list, build-up, where-used, suppliers,
 * selection, extra info and extra. A test builds the window with make(), opens it on a set, number
 * and level, works through widgets or page methods, and checks both the window's current row and
 * the file. Work that would leave the window, such as printing, opening a file or showing a memo,
 * is caught in vectors of the fixture. Two derived fixtures add the data and helpers for the
 * build-up page and for the pages that depend on the current element.
 */
#include "master_window_fixture.h"

#include "../calcset_entry.h"
#include "../element_entry.h"

#include "masterdata/element_rules.h"
#include "masterdata/explorer_drag.h"
#include "masterdata/forms/element_pages.h"
#include "masterdata/forms/extra_page.h"
#include "masterdata/forms/frmelementen2.h"
#include "masterdata/forms/onderbouwing_page.h"
#include "platform/office/workbook_reader.h"
#include "platform/office/xls_writer.h"
#include "platform/xbase/session.h"
#include "tests/imports/price_list.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include <fstream>
#include <memory>

namespace masterdata_test {
namespace {

using tarnok::frmstamElementen;

// The explorer as a drag source: a tree node or a result row of the table it shows.
class stand_in_explorer : public tarnok::explorer_drag_source
{
public:
    // The flag node decides which half counts: tag and level describe a tree node, number, set and
    // row_level a result row. The alias names the table shown; the window accepts elements from
    // "tari" and refuses the same row under "bestek".
    std::string alias = "tari", tag, level, number, row_level;
    bool node = true;
    double set = 0;

    std::string source_alias() const override { return alias; }
    bool dragging_node() const override { return node; }
    std::string node_tag() const override { return tag; }
    std::string node_level() const override { return level; }
    std::string result_number() const override { return number; }
    double result_set() const override { return set; }
    std::string result_level() const override { return row_level; }
};

// A row of the explorer's search result.
stand_in_explorer result_row(const std::string& number, double set, const std::string& level)
{
    stand_in_explorer row;
    row.node = false;
    row.number = number;
    row.set = set;
    row.row_level = level;
    return row;
}

// The window is not built in SetUp: w stays empty until make() is called, so a test can change the
// tables first and choose the options it needs.
class element_window : public master_window
{
protected:
    void SetUp() override
    {
        // Set 5 is entered as inactive, so opening without arguments still lands on set 0.
        calcset_entry::enter_set(data_, 5, "vijf", false);
        const auto described = [](const char* number, const char* description) {
            return element_entry::element{number, {{"opmerking", description}}};
        };
        element_entry::enter_elements(
            data_, 5, "01", {described("100", "honderd"), described("123", "Betonwerk")});
        element_entry::enter_elements(data_, 5, "00", {described("A", "a")});
        // Both descriptions contain "beton", in different capitals and positions. The keyword
        // tests count on these two being the only matches on level 00 of set 0.
        element_entry::enter_elements(
            data_, 0, "00", {described("U1", "Betonmortel"), described("U2", "gewapend BETON")});
    }
    // The new window is constructed before the assignment destroys the old one. Tests that reopen
    // therefore call w.reset() first, so that two windows never have the tables open together.
    frmstamElementen& make(bool levprijzen = false, bool isbudget = false)
    {
        tarnok::element_window_env extra;
        extra.levprijzen = levprijzen;
        extra.isbudget = isbudget;
        extra.isostervlied = true;
        // The callbacks only record what they are given. They capture the fixture, so the window
        // must not outlive it.
        extra.open_file = [this](const fs::path& file) { opened.push_back(file); };
        extra.print = [this](const tarnok::element_print_request& r) { printed.push_back(r); };
        extra.memo = [this](const std::string& text, const std::string& caption) {
            memos.emplace_back(text, caption);
        };
        w = std::make_unique<frmstamElementen>(menus, env(), std::move(extra));
        return *w;
    }
    // Character fields come back padded to their width, hence the trim before comparing.
    std::string current() const { return text::rtrim(w->selected().get("nummer").as_string()); }
    double field(const std::string& f) const { return w->selected().get(f).as_number(); }
    // A field of an element as the file holds it.
    double stored_number(double set, const char* level, const char* number, const char* f) const
    {
        // A separate session reads the file, so a change made in the window shows up here only
        // once it has been written. A failed seek is reported with the element's number, but the
        // read after it still takes place.
        xbase::session s;
        xbase::table& t = s.open(data_ / "_element.dbf", "tari");
        t.set_order("tari_n");
        EXPECT_TRUE(tarnok::seek_element(t, {set, level, number})) << number;
        return t.get(f).as_number();
    }
    QColor tab_colour(QWidget* page) const
    {
        // The index is looked up through the page, because positions shift when the suppliers page
        // is left out.
        return w->PageFrame1->tabBar()->tabTextColor(w->page_index(page));
    }
    std::vector<std::string> listed()
    {
        std::vector<std::string> out;
        xbase::table& t = w->selected();
        // Walks the window's own table, so the result follows the set, level and selection in
        // effect. The record is restored afterwards, since the window's current element is the
        // position in this very table.
        const long here = t.recno();
        for (t.go_top(); !t.eof(); t.skip(1))
            out.push_back(text::rtrim(t.get("nummer").as_string()));
        t.go(here);
        return out;
    }
    void select_by_keyword(const std::string& word)
    {
        w->txtTrefwoord->setText(QString::fromStdString(word));
        // Typing the word alone selects nothing; the selection is made by this call.
        w->activeer_selectie();
    }

    std::vector<tarnok::element_print_request> printed;
    std::vector<std::pair<std::string, std::string>> memos;
    std::vector<fs::path> opened;
    // Declared last and so destroyed first, while the vectors its callbacks write to still exist.
    std::unique_ptr<frmstamElementen> w;
};

TEST_F(element_window, opens_without_arguments_on_the_first_active_set_at_level_00)
{
    make().open();
    EXPECT_EQ(w->chosen_set(), 0);
    EXPECT_EQ(w->chosen_level(), "00");
    EXPECT_TRUE(w->cboCalcset->isEnabled());
    // T is the heading that sorts before its tariffs, so it is the first row of the level.
    EXPECT_EQ(current(), "T");
    EXPECT_EQ(listed(), (std::vector<std::string>{"T", "T100", "T200", "T300", "U1", "U2"}));
    EXPECT_EQ(w->windowTitle(), "Stamgegevens elementen");
    EXPECT_EQ(w->objectName(), "frmstamElementen");
}

TEST_F(element_window, without_an_active_set_the_first_set_is_chosen_and_without_sets_set_0)
{
    // Only the last set active.
    calcset_entry::set_active(data_, 0, false);
    // Set 0 was switched off just above, so the choice has to pass over it and set 1 to reach 5.
    calcset_entry::activate_set(data_, 5);
    make().open();
    EXPECT_EQ(w->chosen_set(), 5);
    // The window has to let go of the tables before one of them can be opened exclusively.
    w.reset();
    {
        xbase::session s;
        xbase::open_options only_here;
        // Zap removes all records for good and needs the table in exclusive use.
        only_here.mode = xbase::open_mode::exclusive;
        s.open(data_ / "calcsets.dbf", "calcsets", only_here).zap();
    }
    make().open();
    // With the set table empty there is no row to choose from and the number 0 is used as it is.
    EXPECT_EQ(w->chosen_set(), 0);
}

TEST_F(element_window, opened_for_an_element_locks_the_set_and_shows_it_on_its_level)
{
    make().open(5, "123", "01");
    EXPECT_EQ(w->chosen_set(), 5);
    EXPECT_FALSE(w->cboCalcset->isEnabled());
    EXPECT_EQ(w->chosen_level(), "01");
    EXPECT_EQ(w->elementsoort, "01");
    EXPECT_EQ(current(), "123");
    EXPECT_EQ(w->txtNummer->text(), "123");
    EXPECT_EQ(listed(), (std::vector<std::string>{"100", "123"}));
    w.reset();
    // Number 999 does not exist on level 01 of set 5, so the window settles on the first element
    // there.
    make().open(5, "999", "01");
    EXPECT_EQ(current(), "100");
}

TEST_F(element_window, tab_marks_follow_build_up_uses_and_extra_info)
{
    element_entry::change_element(data_, 0, "00", "T200", {{"uitleg", "Een uitleg"}});
    // Pictures chosen on "Info"; a missing file marks nothing.
    for (const auto& [number, file] : {std::pair{"T300", "geen.jpg"}, {"U1", "foto.jpg"}}) {
        // Neither file exists at this point. Only foto.jpg is made afterwards, so the mark must
        // depend on whether the file is there when the element is shown, not when it was chosen.
        make().open(0, number, "00");
        prompts.answer_file(ui::file_choice{(data_ / file).string()});
        w->info->choose_picture();
        w.reset();
    }
    std::ofstream(data_ / "foto.jpg") << "x";
    // W100 is built up from other elements and used by none, hence one blue and one black tab. An
    // element with a build-up gets no supplier prices, and neither does the heading W.
    make(true).open(0, "W100", "01");
    EXPECT_EQ(tab_colour(w->pgOnderbouwing), QColor(Qt::blue));
    EXPECT_EQ(tab_colour(w->pgGebruik), QColor(Qt::black));
    EXPECT_FALSE(w->PageFrame1->isTabEnabled(w->page_index(w->pgLeveranciers)));
    w->cmdPrev(); // the heading W
    EXPECT_EQ(current(), "W");
    EXPECT_FALSE(w->PageFrame1->isTabEnabled(w->page_index(w->pgLeveranciers)));
    w.reset();
    // T100 and T200 are components of W100. T200 has an explanation and U1 a picture that exists;
    // T300 names a picture that does not, so its tab stays black.
    struct row
    {
        const char* number;
        bool used, info;
    };
    for (const row& r : {row{"T100", true, false}, row{"T200", true, true},
                         row{"T300", false, false}, row{"U1", false, true}}) {
        make(true).open(0, r.number, "00");
        EXPECT_EQ(tab_colour(w->pgOnderbouwing), QColor(Qt::black)) << r.number;
        EXPECT_EQ(tab_colour(w->pgGebruik), QColor(r.used ? Qt::blue : Qt::black)) << r.number;
        EXPECT_EQ(tab_colour(w->pgInfo), QColor(r.info ? Qt::blue : Qt::black)) << r.number;
        EXPECT_TRUE(w->PageFrame1->isTabEnabled(w->page_index(w->pgLeveranciers))) << r.number;
        w.reset();
    }
}

TEST_F(element_window, pages_in_their_order_with_suppliers_only_when_switched_on)
{
    make(true).open();
    QStringList captions;
    for (int i = 0; i < w->PageFrame1->count(); ++i)
        captions << w->PageFrame1->tabText(i);
    EXPECT_EQ(captions, (QStringList{"Details", "Lijst", "Onderbouwing", "Gebruikt in",
                                     "Leveranciers", "Selectie", "Extra info", "Extra"}));
    w.reset();
    make(false).open();
    // Without the option the page is not created at all, so the pointer is null and code that uses
    // it has to check.
    EXPECT_EQ(w->pgLeveranciers, nullptr);
    EXPECT_EQ(w->PageFrame1->count(), 7);
}

TEST_F(element_window, detail_price_edits_keep_the_relation_and_reach_the_composite_at_once)
{
    make().open(0, "T100", "00");
    // The surcharge is still 0, so net equals gross. With 10 percent, 50 becomes 55.
    type_into(w->txtBruto, "50");
    EXPECT_EQ(field("bedrag"), 50);
    type_into(w->txtOpslag, "10");
    EXPECT_EQ(field("bedrag"), 55);
    EXPECT_EQ(shown(w->txtNetto), "55,000000");
    // A typed net price leaves the gross price alone and moves the surcharge: 60 / 50 = 1.2, so 20
    // percent.
    type_into(w->txtNetto, "60");
    EXPECT_EQ(field("opslag"), 20);
    EXPECT_EQ(field("bedragex"), 50);
    ASSERT_TRUE(w->cmdSave());
    // W100: 0.05 x 60 + 0.05 x 99.75
    EXPECT_DOUBLE_EQ(stored_number(0, "01", "W100", "bedrag"), 7.9875);
    EXPECT_DOUBLE_EQ(stored_number(0, "00", "T100", "bedrag"), 60);
}

TEST_F(element_window, headings_and_composites_keep_their_prices_out_of_reach)
{
    make().open(0, "W100", "01");
    EXPECT_TRUE(w->txtBruto->isReadOnly());
    EXPECT_TRUE(w->txtNetto->isReadOnly());
    // The sum of the components: 0.05 x 45 + 0.05 x 99.75 = 2.25 + 4.9875.
    EXPECT_EQ(shown(w->txtBruto), "7,237500");
    // The rule holds below the widgets too: setting the field directly returns false and changes
    // nothing, so a read-only box is not the only barrier.
    EXPECT_FALSE(w->edit_field("bedrag", "99"));
    EXPECT_DOUBLE_EQ(field("bedrag"), 7.2375);
    w->cmdPrev();
    EXPECT_EQ(current(), "W");
    for (QLineEdit* box : {w->txtBruto, w->txtOpslag, w->txtNetto, w->txtEenheid})
        EXPECT_TRUE(box->isReadOnly()) << box->objectName().toStdString();
    // A heading has no price or unit to edit, but its number can still be changed.
    EXPECT_FALSE(w->txtNummer->isReadOnly());
    EXPECT_TRUE(w->chkKop->isChecked());
}

TEST_F(element_window, an_empty_vat_code_shows_high_and_is_stored_as_3)
{
    // A supplier's price list leaves its elements without a code.
    ASSERT_TRUE(imports_test::import_price_list(data_, 1, {"1|Beton|N1|Betonmortel|80,00|m3"}));
    // Makes sure that the element starts without a code; otherwise the 3 found after saving would
    // prove nothing.
    ASSERT_EQ(stored_number(1, "00", "N1", "btw_code"), 0);
    make().open(1, "N1", "00");
    EXPECT_EQ(w->cboBtw->currentText(), "Hoog");
    ASSERT_TRUE(w->cmdSave());
    EXPECT_EQ(stored_number(1, "00", "N1", "btw_code"), 3);
}

TEST_F(element_window, a_number_edit_renames_the_build_up_and_refuses_a_taken_number)
{
    make().open(0, "T100", "00");
    prompts.answer(ui::button::ok);
    type_into(w->txtNummer, "T200");
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Dit nummer komt al een keer voor.");
    // A refused number is put back, so the next edit starts from T100 again.
    EXPECT_EQ(current(), "T100");
    type_into(w->txtNummer, "T101");
    ASSERT_TRUE(w->cmdSave());
    // The first build-up row is the use of T100 in W100. It refers to its component by number and
    // would lose it if the renaming stopped at the element.
    EXPECT_EQ(stored("_koppeling", 1, "tarief"), "T101");
}

TEST_F(element_window, list_edits_follow_the_price_relation_and_headings_stay_read_only)
{
    make().open(0, "T200", "00");
    w->PageFrame1->setCurrentWidget(w->PgLijst);
    QTableWidget* g = w->grid1;
    ASSERT_EQ(g->rowCount(), 6);
    // The row is searched by number, in column 1, so the test does not depend on where T200 sorts.
    int t200 = -1;
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, 1)->text() == "T200") t200 = r;
    ASSERT_GE(t200, 0);
    EXPECT_EQ(g->item(t200, 7)->text(), "hoog");
    // Row 0 is the heading: its price cell is locked and blank and its number is bold.
    EXPECT_FALSE(g->item(0, 4)->flags() & Qt::ItemIsEditable); // the heading T
    EXPECT_TRUE(g->item(0, 4)->text().isEmpty());
    EXPECT_TRUE(g->item(0, 1)->font().bold());
    g->item(t200, 4)->setText("100"); // gross, surcharge 5
    // 100 x 1.05 = 105; the list applies the same relation as the details page.
    EXPECT_EQ(field("bedrag"), 105);
    ASSERT_TRUE(w->cmdSave());
    // W100: 0.05 x 45 + 0.05 x 105
    EXPECT_DOUBLE_EQ(stored_number(0, "01", "W100", "bedrag"), 7.5);
}

TEST_F(element_window, a_selection_narrows_the_list_and_a_level_change_cancels_it)
{
    make().open();
    select_by_keyword("Beton");
    EXPECT_TRUE(w->selectie);
    // Capitals do not matter: "Beton" finds "Betonmortel" and "gewapend BETON". Set 5 has
    // "Betonwerk", which stays out because the selection keeps to the chosen set and level.
    EXPECT_EQ(listed(), (std::vector<std::string>{"U1", "U2"}));
    // The label compares with the record count of the whole file, not with the six elements of
    // this level.
    const long in_file = w->selected().reccount();
    EXPECT_EQ(w->LabSelectie->text().toStdString(),
              "2 regels geselecteerd van " + std::to_string(in_file) + " regels");
    EXPECT_EQ(w->PageFrame1->tabText(0), "Details (Selectie)");
    EXPECT_EQ(w->PageFrame1->tabText(1), "Lijst (Selectie)");
    EXPECT_EQ(w->PageFrame1->tabText(w->page_index(w->pgSelect)), "Selectie actief!");
    // New and copied elements might not meet the criterion, so both buttons rest while a selection
    // is active.
    EXPECT_FALSE(w->cmdNew_->isEnabled());
    EXPECT_FALSE(w->cmdKopieren->isEnabled());

    prompts.answer(ui::button::ok);
    // An empty result is refused with a message, and the selection on U1 and U2 remains in force.
    select_by_keyword("asfalt");
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "De gemaakte selectie is leeg.");
    EXPECT_EQ(listed(), (std::vector<std::string>{"U1", "U2"})); // the previous one stays

    w->cboNivo->setCurrentIndex(w->cboNivo->findData("01"));
    // The index was set from code, so the handler for a changed choice is called explicitly.
    w->choice_changed();
    EXPECT_FALSE(w->selectie);
    EXPECT_EQ(w->PageFrame1->tabText(0), "Details");
    EXPECT_EQ(w->PageFrame1->tabText(w->page_index(w->pgSelect)), "Selectie");
    EXPECT_EQ(listed(), (std::vector<std::string>{"W", "W100"}));
    EXPECT_TRUE(w->cmdNew_->isEnabled());
}

TEST_F(element_window, an_empty_criterion_acts_as_cancelling)
{
    make().open();
    select_by_keyword("beton");
    w->txtTrefwoord->clear();
    // A lower bound without an upper one does not count as a criterion, so together with the
    // cleared keyword nothing is left to select on.
    w->txtVanNummer->setText("B"); // one bound alone
    w->activeer_selectie();
    EXPECT_FALSE(w->selectie);
    EXPECT_EQ(w->LabSelectie->text(), "Geen selectie actief");
    // The full level is back: T, T100, T200, T300, U1 and U2.
    EXPECT_EQ(listed().size(), 6u);
}

TEST_F(element_window, the_doubles_report_opens_in_the_memo_window)
{
    make().open(0, "W100", "01");
    w->toon_dubbele();
    ASSERT_EQ(memos.size(), 1u);
    EXPECT_EQ(memos[0].first, "Geen dubbele onderbouwingen gevonden.");
    EXPECT_EQ(memos[0].second, "Dubbele onderbouwingen");
    w.reset();
    // The page takes a component the build-up already holds.
    element_entry::extend_element(data_, 0, "01", "W100", {{0, "00", "T200"}});
    // T200 now occurs twice in the build-up of W100, once from the sample and once from the row
    // just added, which gives the 2 in the report.
    make().open(0, "W100", "01");
    w->toon_dubbele();
    ASSERT_EQ(memos.size(), 2u);
    EXPECT_EQ(memos[1].first, "tarief/werkpakket onderbouwing  aantal\r\n" +
                                  text::padr("W100", 22) + " " + text::padr("T200", 22) +
                                  "         2\r\n");
}

TEST_F(element_window, a_dropped_element_moves_both_choices_and_cancels_the_selection)
{
    make().open(0, "T100", "00");
    select_by_keyword("beton");
    ASSERT_TRUE(w->selectie);
    stand_in_explorer node;
    // The tag of a tree node is the set number right-aligned in six positions followed by the
    // element number: five spaces, then "5123". The level travels separately.
    node.tag = text::padl("5", 6) + "123";
    node.level = "01";
    ASSERT_TRUE(w->drop_element(&node));
    EXPECT_EQ(w->chosen_set(), 5);
    EXPECT_EQ(w->chosen_level(), "01");
    EXPECT_EQ(current(), "123");
    // The selection was made for set 0, level 00 and has no meaning where the drop leads, so it is
    // cancelled and the two buttons come back.
    EXPECT_FALSE(w->selectie);
    EXPECT_TRUE(w->cmdNew_->isEnabled());
    EXPECT_TRUE(w->cmdKopieren->isEnabled());

    stand_in_explorer row = result_row("T300", 0, "00");
    ASSERT_TRUE(w->drop_element(&row));
    EXPECT_EQ(w->chosen_set(), 0);
    EXPECT_EQ(current(), "T300");

    // Three drops that must be refused: an existing number from another table, a number that does
    // not exist, and no source at all.
    stand_in_explorer other = row;
    other.alias = "bestek";
    other.number = "T100";
    stand_in_explorer missing = row;
    missing.number = "ZZZ";
    // The cast gives the null the same type as the other two pointers; a bare nullptr would leave
    // the type of the braced list undeducible.
    for (const stand_in_explorer* s : {&other, &missing, static_cast<stand_in_explorer*>(nullptr)})
        EXPECT_FALSE(w->drop_element(s));
    // A refused drop must leave element and level untouched, without a half-made move.
    EXPECT_EQ(current(), "T300");
    EXPECT_EQ(w->chosen_level(), "00");
}

TEST_F(element_window, a_drop_works_while_the_set_choice_is_locked)
{
    make().open(5, "123", "01");
    const stand_in_explorer row = result_row("W100", 0, "01");
    ASSERT_TRUE(w->drop_element(&row));
    EXPECT_EQ(w->chosen_set(), 0);
    EXPECT_EQ(current(), "W100");
    // The lock concerns the choice box only. The drop moves the window from set 5 to set 0, and
    // the box stays disabled afterwards.
    EXPECT_FALSE(w->cboCalcset->isEnabled());
}

TEST_F(element_window, printing_hands_over_the_criterion_and_returns_to_the_element)
{
    make().open(0, "U2", "00");
    select_by_keyword("beton");
    // Making the selection puts the window on its first row, U1, so one step is needed to get back
    // to U2.
    w->cmdNext(); // B2
    ASSERT_EQ(current(), "U2");
    ASSERT_TRUE(w->cmdPrint());
    ASSERT_EQ(printed.size(), 1u);
    const auto& r = printed[0];
    EXPECT_EQ(r.kind, "basiselementen");
    EXPECT_EQ(r.level_description, "Tarieven");
    // The number is handed over as the table holds it, padded to the 22 positions of the field.
    EXPECT_EQ(r.nummer, text::padr("U2", 22));
    EXPECT_EQ(r.level_code, "00");
    EXPECT_EQ(r.criterion.trefwoord, "beton");
    EXPECT_EQ(r.criterion.calcset, 0);
    EXPECT_EQ(current(), "U2");
    // The second request must not carry the old keyword along, or the print would still be
    // narrowed.
    w->annuleer_selectie();
    ASSERT_TRUE(w->cmdPrint());
    EXPECT_TRUE(printed[1].criterion.trefwoord.empty());
}

TEST_F(element_window, new_delete_and_copy_follow_the_element_rules)
{
    make().open(5, "123", "01");
    // The new element takes set and level from the two choices in effect, here 5 and 01.
    w->cmdNew();
    EXPECT_EQ(field("calcset"), 5);
    EXPECT_EQ(text::rtrim(w->selected().get("nivo").as_string()), "01");
    EXPECT_EQ(field("prijsindex"), -2);
    EXPECT_EQ(text::rtrim(w->selected().get("elementsoo").as_string()), "01");
    w.reset();

    make().open(0, "T100", "00");
    prompts.answer(ui::button::ok);
    // Deleting is refused with a single message that names the composite W100, and T100 stays
    // current.
    w->cmdDelete();
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Dit element is nog in gebruik in onderbouwing W100");
    EXPECT_EQ(current(), "T100");

    const stand_in_explorer w100 = result_row("W100", 0, "01");
    ASSERT_TRUE(w->drop_element(&w100));
    // The toolbar reaches the window by command name. The copy gets the old number with K behind
    // it and becomes the current element.
    w->run("cmdkopie");
    EXPECT_EQ(current(), "W100K");
    EXPECT_EQ(listed(), (std::vector<std::string>{"W", "W100", "W100K"}));
    EXPECT_EQ(w->page_index(w->pgOnderbouwing), 2);
    EXPECT_EQ(tab_colour(w->pgOnderbouwing), QColor(Qt::blue)); // its build-up came along
}

TEST_F(element_window, a_description_of_two_lines_is_stored_with_carriage_returns)
{
    make().open(5, "123", "01");
    w->edtOpmerking->setPlainText("Betonwerk\nin het werk gestort");
    // The edit box separates lines with a bare newline, while the table holds carriage return plus
    // newline.
    EXPECT_EQ(text::rtrim(w->selected().get("opmerking").as_string()),
              "Betonwerk\r\nin het werk gestort");
    // Shows the field again from the table: the carriage returns must be dropped on the way back,
    // so that the text in the box equals what was typed.
    w->refresh();
    EXPECT_EQ(w->edtOpmerking->toPlainText().toStdString(), "Betonwerk\nin het werk gestort");
}

TEST_F(element_window, on_gebruikt_in_the_action_buttons_rest_but_the_toolbar_still_acts)
{
    make().open(0, "U2", "00");
    w->PageFrame1->setCurrentWidget(w->pgGebruik);
    EXPECT_FALSE(w->cmdNew_->isEnabled());
    EXPECT_FALSE(w->cmdDelete_->isEnabled());
    // The disabled buttons do not block the command itself: it deletes the current element, not
    // something on this page. U2 is in no build-up, so the rule about elements in use does not
    // hold it back.
    w->run("cmddelete");
    EXPECT_EQ(listed(), (std::vector<std::string>{"T", "T100", "T200", "T300", "U1"}));
    w->PageFrame1->setCurrentWidget(w->pgEdit);
    EXPECT_TRUE(w->cmdNew_->isEnabled());
    EXPECT_TRUE(w->cmdDelete_->isEnabled());
}

using page = tarnok::onderbouwing_page;

class build_up_page : public element_window
{
protected:
    // The page is brought to the front because New and Delete act on whatever page is showing. The
    // reference returned belongs to w and is no longer valid after w.reset().
    page& open_on(const char* number, const char* level, bool isbudget = false)
    {
        make(false, isbudget).open(0, number, level);
        w->PageFrame1->setCurrentWidget(w->pgOnderbouwing);
        return *w->onderbouwing;
    }
    std::vector<std::string> components() const
    {
        std::vector<std::string> out;
        // Reads the grid and not the table, so the tests see the rows as the user does, in display
        // order.
        QTableWidget* g = w->onderbouwing->Grid1;
        for (int r = 0; r < g->rowCount(); ++r)
            out.push_back(g->item(r, page::col_element)->text().toStdString());
        return out;
    }
    int row_of(const char* component) const
    {
        const auto all = components();
        // A component that is not there gives the number of rows, one past the last, and no
        // negative value.
        return static_cast<int>(std::find(all.begin(), all.end(), component) - all.begin());
    }
};

TEST_F(build_up_page, shows_the_components_with_their_prices_and_amounts)
{
    page& p = open_on("W100", "01");
    ASSERT_EQ(components(), (std::vector<std::string>{"T100", "T200"}));
    QTableWidget* g = p.Grid1;
    EXPECT_EQ(g->item(1, page::col_omschrijving)->text(), "Hydraulische kraan 20 ton");
    EXPECT_EQ(g->item(1, page::col_nettoprijs)->text(), "99,75");
    EXPECT_EQ(g->item(1, page::col_bedrag)->text(), "4,988"); // 0.05 x 99.75, 3 decimals
    // The price follows from the components, so it cannot be typed here.
    EXPECT_TRUE(p.txtBedrag->isReadOnly());
    EXPECT_EQ(p.txtBedrag->text(), "7,237500");
    EXPECT_EQ(tab_colour(w->pgOnderbouwing), QColor(Qt::blue));
}

TEST_F(build_up_page, a_production_typed_reprices_the_element_at_once)
{
    page& p = open_on("W100", "01");
    ASSERT_TRUE(p.edit_cell(row_of("T100"), page::col_productie, "2"));
    // quantity 1 / (2 / 1) = 0.5 of T100 at 45, plus 0.05 of T200 at 99.75
    EXPECT_EQ(p.Grid1->item(row_of("T100"), page::col_hoeveelheid)->text(), "0,50000");
    // 0.5 x 45 + 0.05 x 99.75 = 22.5 + 4.9875. The element's row already has the new price,
    // without a save in between.
    EXPECT_DOUBLE_EQ(field("bedrag"), 27.4875);
    EXPECT_EQ(p.txtBedrag->text(), "27,487500");
}

TEST_F(build_up_page, new_and_wissen_act_on_build_up_rows)
{
    page& p = open_on("W100", "01");
    // With this page in front, New adds a build-up row with the placeholder "nieuw" as its
    // component.
    w->cmdNew();
    ASSERT_EQ(components(), (std::vector<std::string>{"T100", "T200", "nieuw"}));
    EXPECT_EQ(current(), "W100"); // no element was added
    xbase::table& pm = w->workspace().get("pm");
    // The grid row is translated to its record before the table is read, since display order need
    // not equal record order.
    pm.go(p.row_record(2));
    // Two levels in one row: the component starts on 00, while the other field holds the level of
    // the element being built up, 01.
    EXPECT_EQ(text::rtrim(pm.get("tnivo").as_string()), "00");
    EXPECT_EQ(text::rtrim(pm.get("elementsoo").as_string()), "01");
    p.Grid1->setCurrentCell(0, page::col_element);
    w->cmdDelete(); // the first row: the grid goes to the next
    EXPECT_EQ(components(), (std::vector<std::string>{"T200", "nieuw"}));
    EXPECT_EQ(p.Grid1->currentRow(), 0);
    EXPECT_EQ(current(), "W100");
    // Only T200 still counts: 0.05 x 99.75. The placeholder row adds nothing to the price.
    EXPECT_DOUBLE_EQ(field("bedrag"), 4.9875);
}

TEST_F(build_up_page, drops_add_components_and_refuse_free_tariffs_the_element_and_cycles)
{
    page& p = open_on("W100", "01");
    const stand_in_explorer t300 = result_row("T300", 0, "00");
    ASSERT_TRUE(p.drop_component(&t300));
    EXPECT_EQ(components(), (std::vector<std::string>{"T100", "T200", "T300"}));
    // The added component becomes the current row, so the user can go on with its figures.
    EXPECT_EQ(p.Grid1->currentRow(), 2);
    for (const auto& [number, level, message] :
         {std::tuple{"T199", "00", "U mag hier geen vrije tarieven gebruiken"},
          std::tuple{"W100", "01", "U kunt niet een element onderbouwen met hetzelfde element"}}) {
        prompts.answer(ui::button::ok);
        const stand_in_explorer refused = result_row(number, 0, level);
        EXPECT_FALSE(p.drop_component(&refused));
        ASSERT_FALSE(prompts.questions.empty());
        EXPECT_EQ(prompts.questions.back().text, message);
        EXPECT_EQ(prompts.questions.back().code, 16);
    }
    // None of the refused drops left a row behind.
    EXPECT_EQ(components().size(), 3u);
    w.reset();

    // A new reference is needed, because p went with the window that was reset.
    page& t = open_on("T100", "00");
    prompts.answer(ui::button::ok);
    const stand_in_explorer w100 = result_row("W100", 0, "01");
    // W100 contains T100. Accepting it here would make each of the two depend on the other, and a
    // price calculation would have no end to start from.
    EXPECT_FALSE(t.drop_component(&w100));
    EXPECT_EQ(prompts.questions.back().text,
              "Dit element gebruikt het element zelf al in zijn onderbouwing");
    EXPECT_TRUE(components().empty());
}

TEST_F(build_up_page, the_own_number_typed_as_component_is_refused)
{
    page& p = open_on("W100", "01");
    prompts.answer(ui::button::ok);
    // Refused in the typed cell just as in a drop, and the old component T100 remains in the row.
    EXPECT_FALSE(p.edit_cell(0, page::col_element, "W100"));
    EXPECT_EQ(components(), (std::vector<std::string>{"T100", "T200"}));
    EXPECT_TRUE(p.edit_cell(0, page::col_element, "T300"));
    // T300 replaces T100 and the rows are sorted again, so the edited component moves from row 0
    // to row 1. A row number kept from before the edit now points at T200.
    EXPECT_EQ(components(), (std::vector<std::string>{"T200", "T300"}));
}

TEST_F(build_up_page, an_annual_charge_divides_by_the_lifetime)
{
    page& p = open_on("W100", "01", true);
    // Asked relative to the page, because the window itself is not shown in this test and a plain
    // visibility check would be false. The box depends on the budget option passed above.
    ASSERT_TRUE(p.Check1->isVisibleTo(&p));
    p.Check1->click();
    EXPECT_EQ(p.Grid1->horizontalHeaderItem(page::col_kader)->text(), "Aantal");
    type_into(p.txtLevensduur, "20");
    EXPECT_DOUBLE_EQ(field("bedrag"), 0.361875); // 7.2375 / 20
    // A lifetime of 0 means no division, so the full 7.2375 returns.
    type_into(p.txtLevensduur, "0");
    EXPECT_DOUBLE_EQ(field("bedrag"), 7.2375);
}

TEST_F(build_up_page, without_a_quantity_the_figures_rest_and_the_price_is_typed)
{
    page& p = open_on("W100", "01");
    // A quantity of 0 switches the element from a calculated to a typed price: five columns of the
    // grid are locked, while the component column and the price box are open.
    type_into(p.txtHoeveelhd, "0");
    QTableWidget* g = p.Grid1;
    for (int c : {page::col_hvr, page::col_kader, page::col_productie, page::col_hoeveelheid,
                  page::col_opmerking})
        EXPECT_FALSE(g->item(0, c)->flags() & Qt::ItemIsEditable) << c;
    EXPECT_TRUE(g->item(0, page::col_element)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(p.txtBedrag->isReadOnly());
    type_into(p.txtBedrag, "12");
    EXPECT_EQ(field("bedrag"), 12);
    // Gross and net both take the typed 12.
    EXPECT_EQ(field("bedragex"), 12);
    w->cmdPrev(); // the heading W
    // A heading has no build-up at all, so on W the grid is disabled and both boxes are locked,
    // including the price box that was open a moment ago.
    EXPECT_FALSE(p.Grid1->isEnabled());
    EXPECT_TRUE(p.txtHoeveelhd->isReadOnly());
    EXPECT_TRUE(p.txtBedrag->isReadOnly());
}

// Three composites, W200 and W201 on level 01 and K1 on level 02, each use C1 once with a
// production of 4. C1 comes first in the list because the others refer to it.
class hanging_pages : public element_window
{
protected:
    void SetUp() override
    {
        // The base class must run first; it enters set 5 and the elements that its tests and these
        // share.
        element_window::SetUp();
        using col = tarnok::onderbouwing_page::column;
        const auto composite = [](const char* number) {
            return element_entry::element{number,
                                          {{"opmerking", std::string("samengesteld ") + number}},
                                          {{0, "01", "C1", {{col::col_productie, "4"}}}}};
        };
        element_entry::enter_elements(
            data_, 0, "01",
            {{"C1", {{"opmerking", "samengesteld C1"}}}, composite("W200"), composite("W201")});
        element_entry::enter_elements(data_, 0, "02", {composite("K1")});
    }
    std::vector<std::string> column_of(QTableWidget* g, int column) const
    {
        std::vector<std::string> out;
        for (int r = 0; r < g->rowCount(); ++r)
            out.push_back(g->item(r, column)->text().toStdString());
        return out;
    }
};

TEST_F(hanging_pages, where_used_lists_every_composite_and_opens_those_the_window_shows)
{
    make().open(0, "C1", "01");
    w->PageFrame1->setCurrentWidget(w->pgGebruik);
    QTableWidget* g = w->gebruik->grdGebruik;
    // Sorted by level and then by number, so K1 on level 02 comes last.
    ASSERT_EQ(column_of(g, 1), (std::vector<std::string>{"W200", "W201", "K1"}));
    EXPECT_EQ(column_of(g, 0), (std::vector<std::string>{"01", "01", "02"}));
    EXPECT_EQ(g->item(2, 2)->text(), "samengesteld K1");
    EXPECT_EQ(g->item(0, 3)->text(), "4,0000000");
    EXPECT_EQ(tab_colour(w->pgGebruik), QColor(Qt::blue));
    // The window shows level 01 and K1 belongs to 02. The call returns false, and element and page
    // stay as they were.
    EXPECT_FALSE(w->gebruik->open_row(2)); // another level
    EXPECT_EQ(current(), "C1");
    EXPECT_EQ(w->PageFrame1->currentWidget(), w->pgGebruik);
    // Opening a row makes that composite the current element and turns to the details page.
    ASSERT_TRUE(w->gebruik->open_row(1));
    EXPECT_EQ(current(), "W201");
    EXPECT_EQ(w->PageFrame1->currentWidget(), w->pgEdit);
    w->PageFrame1->setCurrentWidget(w->pgGebruik);
    // Coming back, the page has to be filled for W201 and not keep the rows of C1.
    EXPECT_EQ(g->rowCount(), 0); // used nowhere
    EXPECT_EQ(tab_colour(w->pgGebruik), QColor(Qt::black));
}

TEST_F(hanging_pages, supplier_prices_are_added_and_deleted_on_their_page)
{
    make(true).open(0, "T300", "00");
    w->PageFrame1->setCurrentWidget(w->pgLeveranciers);
    tarnok::leveranciers_page& p = *w->leveranciers;
    QTableWidget* g = p.grdLevprijs;
    ASSERT_EQ(column_of(g, 0), (std::vector<std::string>{"LEV001", "LEV002"}));
    EXPECT_EQ(g->item(0, 1)->text(), "Zandhandel De Voorbeeldput");
    EXPECT_EQ(g->item(1, 3)->text(), "17,95");
    // New works on the page in front: it adds a supplier price for T300 and leaves the elements
    // alone.
    w->cmdNew();
    ASSERT_EQ(column_of(g, 0), (std::vector<std::string>{"LEV001", "LEV002", "nieuw"}));
    EXPECT_EQ(g->item(2, 1)->text(), ""); // no such supplier
    EXPECT_EQ(current(), "T300");
    // The value is passed with a decimal point and shown with a comma and two decimals, "19,50".
    ASSERT_TRUE(p.edit_cell(2, tarnok::leveranciers_page::col_bedrag, "19.5"));
    EXPECT_EQ(g->item(2, 3)->text(), "19,50");
    g->setCurrentCell(0, 0);
    w->cmdDelete(); // the first of three: the grid goes to the next
    EXPECT_EQ(column_of(g, 0), (std::vector<std::string>{"LEV002", "nieuw"}));
    EXPECT_EQ(g->currentRow(), 0);
    g->setCurrentCell(1, 0);
    w->cmdDelete();
    // No cell is selected in between: after the last row was deleted, the one left has become
    // current and this call removes it.
    w->cmdDelete();
    EXPECT_EQ(g->rowCount(), 0);
    EXPECT_EQ(current(), "T300"); // no element was deleted
    w.reset();

    make(true).open(0, "W100", "01"); // composite: the page is disabled and adds nothing
    w->PageFrame1->setCurrentWidget(w->pgLeveranciers);
    w->cmdNew();
    EXPECT_EQ(w->leveranciers->grdLevprijs->rowCount(), 0);
    EXPECT_EQ(current(), "W100");
}

TEST_F(hanging_pages, the_picture_keeps_its_proportions_and_an_unreadable_file_shows_nothing)
{
    // Twice as wide as high, so any distortion shows in the proportion measured below.
    QImage red(200, 100, QImage::Format_RGB32);
    red.fill(Qt::red);
    const std::string jpg = (data_ / "foto.jpg").string();
    ASSERT_TRUE(red.save(QString::fromStdString(jpg), "JPG"));
    // A text with the extension of a picture: the file exists but cannot be read as an image.
    std::ofstream(data_ / "kapot.jpg") << "geen afbeelding";
    make().open(0, "T100", "00");
    w->resize(800, 700);
    // The label gets its real size only once the window is shown and the layout has run, and the
    // picture is scaled to that size.
    w->show();
    w->PageFrame1->setCurrentWidget(w->pgInfo);
    QApplication::processEvents();
    tarnok::info_page& p = *w->info;
    prompts.answer_file(ui::file_choice{jpg});
    p.choose_picture();
    ASSERT_EQ(prompts.file_requests.size(), 1u);
    EXPECT_EQ(prompts.file_requests[0].filters.front().first, "Afbeelding");
    EXPECT_EQ(text::rtrim(w->selected().get("fotopad").as_string()), jpg);
    EXPECT_EQ(tab_colour(w->pgInfo), QColor(Qt::blue));
    const QPixmap shown_pixmap = p.imgFoto->pixmap();
    ASSERT_FALSE(shown_pixmap.isNull());
    // Whole pixels make an exact 2.0 unlikely after scaling, hence the margin.
    EXPECT_NEAR(double(shown_pixmap.width()) / shown_pixmap.height(), 2.0, 0.03);
    const QImage grabbed = p.imgFoto->grab().toImage();
    const QSize label = p.imgFoto->size();
    const QColor middle = grabbed.pixelColor(label.width() / 2, label.height() / 2);
    // The limits are wide because JPEG does not preserve colours exactly.
    EXPECT_GT(middle.red(), 200);
    EXPECT_LT(middle.green(), 60);
    // The picture fills one side of the box and leaves room on the other.
    const bool room_beside = shown_pixmap.width() < label.width() - 10;
    ASSERT_TRUE(room_beside || shown_pixmap.height() < label.height() - 10);
    EXPECT_TRUE(shown_pixmap.width() >= label.width() - 1 ||
                shown_pixmap.height() >= label.height() - 1);
    const QPoint outside =
        room_beside ? QPoint(2, label.height() / 2) : QPoint(label.width() / 2, 2);
    // The strip must show the background and not the red of a stretched or tiled picture.
    EXPECT_NE(grabbed.pixelColor(outside), middle);
    p.clear_picture();
    EXPECT_TRUE(p.imgFoto->pixmap().isNull());
    EXPECT_TRUE(text::rtrim(w->selected().get("fotopad").as_string()).empty());
    // Clearing empties the field with the path and the label; the picture file is left on disk.
    EXPECT_TRUE(fs::exists(jpg));
    prompts.answer_file(ui::file_choice{(data_ / "kapot.jpg").string()});
    p.choose_picture();
    EXPECT_TRUE(p.imgFoto->pixmap().isNull());
    EXPECT_EQ(tab_colour(w->pgInfo), QColor(Qt::blue)); // the file exists, unreadable or not
}

TEST_F(hanging_pages, the_explanation_marks_extra_info)
{
    make().open(0, "T100", "00");
    w->PageFrame1->setCurrentWidget(w->pgInfo);
    EXPECT_EQ(tab_colour(w->pgInfo), QColor(Qt::black));
    w->info->edtUitleg->setPlainText("Met de hand");
    // Going to the next element and back shows that the text was kept with T100 and that the mark
    // is worked out anew on arrival.
    w->cmdNext();
    w->cmdPrev();
    EXPECT_EQ(w->info->edtUitleg->toPlainText(), "Met de hand");
    EXPECT_EQ(tab_colour(w->pgInfo), QColor(Qt::blue));
}

TEST_F(element_window, the_mass_change_asks_then_reprices_and_recalculates_the_set)
{
    make().open(0, "T100", "00");
    w->PageFrame1->setCurrentWidget(w->Page5);
    tarnok::extra_page& p = *w->extra;
    p.txtPercentage->setText("10.00");
    // The first round answers no and must leave the price at 45; the example in the question is
    // worked out from the percentage typed, 100 x 1.10.
    prompts.answer(ui::button::no);
    p.aanpassen();
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text,
              "Werkelijk alle tarieven aanpassen\rmet 10.00 procent?\r"
              "100 euro wordt dan: 110.00 euro\rU kunt deze wijzigingen niet ongedaan maken!");
    EXPECT_EQ(prompts.questions[0].title, "Tarieven aanpassen");
    EXPECT_EQ(stored_number(0, "00", "T100", "bedrag"), 45);
    prompts.answer(ui::button::yes);
    p.aanpassen();
    // 45 x 1.1 = 49.5. The heading T keeps its 0.
    EXPECT_DOUBLE_EQ(stored_number(0, "00", "T100", "bedrag"), 49.5);
    EXPECT_DOUBLE_EQ(stored_number(0, "00", "T200", "bedrag"), 99.75 * 1.1);
    EXPECT_EQ(stored_number(0, "00", "T", "bedrag"), 0);
    // W100 on level 01 is out of scope but follows: 0.05 x 49.5 + 0.05 x 109.725
    EXPECT_DOUBLE_EQ(stored_number(0, "01", "W100", "bedrag"), 7.96125);
    ASSERT_EQ(memos.size(), 1u);
    EXPECT_EQ(memos[0].second, "Resultaat herberekenen");
    // The report of the recalculation must have a closing line for W100, the number padded to 22
    // positions.
    EXPECT_NE(memos[0].first.find("eind  " + text::padr("W100", 22)), std::string::npos);
    int copies = 0;
    for (const auto& f : fs::directory_iterator(data_)) {
        // A copy keeps the name of the build-up table with something added, so the table itself is
        // excluded by comparing the full stem.
        const std::string name = f.path().stem().string();
        if (name.starts_with("_koppeling") && name != "_koppeling") ++copies;
    }
    EXPECT_EQ(copies, 2); // the table and its memo file
    EXPECT_EQ(current(), "T100");
    p.annuleren();
    EXPECT_EQ(p.txtPercentage->text(), "0.00");
}

TEST_F(element_window, exports_and_the_import_report_what_they_did)
{
    make().open(0, "T100", "00");
    tarnok::extra_page& p = *w->extra;
    // The second number is the file type chosen in the dialog. Type 2 gives the XML export, and
    // the name without an extension gets .xml added.
    prompts.answer_file(ui::file_choice{(data_ / "stam").string(), 2});
    prompts.answer(ui::button::ok);
    p.exporteren();
    EXPECT_TRUE(fs::exists(data_ / "stam.xml"));
    EXPECT_EQ(prompts.questions.back().text,
              "Klaar met exporteren van de elementen naar TARNOK-Stamgegevens.");
    prompts.answer_file(ui::file_choice{(data_ / "tarieven.xls").string(), 1});
    prompts.answer(ui::button::ok);
    p.exporteren();
    EXPECT_EQ(prompts.questions.back().text, "Klaar met exporteren.");
    // Spoils the price on purpose: the 45 found after the import can then only have come from the
    // workbook.
    ASSERT_TRUE(w->edit_field("bedragex", "1"));
    prompts.answer_file(ui::file_choice{(data_ / "tarieven.xls").string(), 1});
    prompts.answer(ui::button::ok);
    p.importeren();
    EXPECT_EQ(prompts.questions.back().text,
              "Klaar met importeren\r6 regels ingelezen, 0 regels overgeslagen.");
    // The six rows read are the elements on level 00 of set 0, headings included. Afterwards the
    // window stands on the first of them.
    EXPECT_EQ(stored_number(0, "00", "T100", "bedrag"), 45);
    EXPECT_EQ(current(), "T");
    prompts.answer_file(std::nullopt); // cancelled: nothing happens
    // The number of questions is noted first, so a message after the cancelled dialog would show
    // as a difference.
    const std::size_t asked = prompts.questions.size();
    p.importeren();
    EXPECT_EQ(prompts.questions.size(), asked);
}

TEST_F(element_window, profile_prices_open_a_filled_copy_and_name_a_missing_workbook)
{
    make().open(0, "T100", "00");
    tarnok::extra_page& p = *w->extra;
    ASSERT_NE(p.cmdProfielen, nullptr);
    office::xls_writer source;
    // Column 10 of the first row holds an element number inside a small formula; the number is to
    // be replaced by the price of that element.
    source.text(0, 10, "T200/4");
    const fs::path workbook = data_ / "profielen z&p.xls";
    ASSERT_TRUE(source.save(workbook));
    prompts.answer_file(ui::file_choice{workbook.string()});
    p.profielprijzen();
    ASSERT_FALSE(prompts.file_requests.empty());
    EXPECT_EQ(prompts.file_requests.back().default_extension, ".xls")
        << "what the dialog adds is lower case";
    ASSERT_EQ(opened.size(), 1u);
    std::string error;
    const auto sheet = office::read_first_sheet(opened[0], &error);
    ASSERT_TRUE(sheet) << error;
    // T200 became its net price with five decimals and the rest of the text, "/4", was kept, so
    // the cell now calculates.
    EXPECT_EQ(sheet->rows[0][10].formula, "99.75000/4");
    fs::remove(opened[0]);
    prompts.answer_file(ui::file_choice{(data_ / "weg.xls").string()});
    prompts.answer(ui::button::ok);
    p.profielprijzen();
    EXPECT_EQ(prompts.questions.back().text,
              "Het werkboek " + (data_ / "weg.xls").string() + " bestaat niet.");
    // Still 1 from the first call: for the missing workbook nothing was opened.
    EXPECT_EQ(opened.size(), 1u);
}

} // namespace
} // namespace masterdata_test
