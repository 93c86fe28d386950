/*
 * Drives the settings dialog with several pages open at once and then looks in two places: the
 * running values in app_->global and the keys of the default store. Answers for prompts and file
 * choosers are queued on prompter_ before the click that asks for them. Closing with ok() writes
 * to the store; reject() leaves it alone, although a running value may have changed already.
 */
#include "dialog_fixture.h"

#include "app/dialogs/setting_controls.h"
#include "app/settingsdialog/pages.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using settingsdialog_test::dialog_test;
using xbase::value;

class bestek_pages_test : public dialog_test
{
protected:
    void open_pages()
    {
        std::vector<std::unique_ptr<tarnok::settings_page>> v;
        v.push_back(tarnok::make_verkenner_page());
        v.push_back(tarnok::make_bestek_page());
        v.push_back(tarnok::make_calculatie_page());
        open(std::move(v));
    }
    template <class W> W& on(const char* page, const char* name)
    {
        // The search stays within one page because two pages hold a child named
        // chkIs00GelijkAan01. A search over the whole dialog could not tell them apart.
        W* w = dialog_->page(page)->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return *w;
    }
    void click(const char* name) { on<QPushButton>("Verkenner", name).click(); }
};

TEST_F(bestek_pages_test, the_reference_list_stores_the_files_that_exist_in_list_order)
{
    const std::string a = (root_ / "a.bst").string(), b = (root_ / "b.bst").string();
    std::ofstream(a) << "x";
    std::ofstream(b) << "x";
    store().setkey("ABCjan", "algemeen", "refs1", value(a));
    // init reads refs1 into the running list, so the key has to be stored before this call.
    app_->global->init("ABCjan");
    ASSERT_EQ(app_->global->refs, std::vector<std::string>{a});
    open_pages();
    auto& list = on<QListWidget>("Verkenner", "GrdReferentie");
    ASSERT_EQ(list.count(), 1);

    prompter_.answer_file(ui::file_choice{b});
    click("cmdNieuw");
    prompter_.answer_file(std::nullopt); // a row left as "Nieuw" names no file
    click("cmdNieuw");
    EXPECT_EQ(list.item(2)->text(), "Nieuw");
    list.setCurrentRow(0);
    // Answering no keeps the row: a, b and the "Nieuw" row are still there, which makes three.
    prompter_.answer(ui::button::no);
    click("cmdWissen");
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(prompter_.questions.back().text,
              "Verwijzing naar dit referentiebestek verwijderen?");

    // Three rows go in and two keys come out, because the "Nieuw" row gets no refs3.
    dialog_->ok();
    EXPECT_EQ(app_->global->refs, (std::vector<std::string>{a, b}));
    EXPECT_EQ(stored("ABCjan", "refs1", "C"), value(a));
    EXPECT_EQ(stored("ABCjan", "refs2", "C"), value(b));
    EXPECT_FALSE(store().keyexist("ABCjan", "algemeen", "refs3"));

    // Every row gone: no keys stored, one empty entry kept in memory.
    open_pages();
    auto& again = on<QListWidget>("Verkenner", "GrdReferentie");
    // The reopened list has the two stored rows. The rows below move up after a removal, so row 0
    // is the right one both times.
    for (int n = 0; n < 2; ++n) {
        again.setCurrentRow(0);
        prompter_.answer(ui::button::yes);
        click("cmdWissen");
    }
    EXPECT_EQ(again.count(), 0);
    dialog_->ok();
    EXPECT_FALSE(store().keyexist("ABCjan", "algemeen", "refs1"));
    EXPECT_EQ(app_->global->refs, std::vector<std::string>{""});
}

TEST_F(bestek_pages_test, cancelled_reference_edits_are_dropped)
{
    const std::string a = (root_ / "a.bst").string();
    std::ofstream(a) << "x";
    open_pages();
    prompter_.answer_file(ui::file_choice{a});
    click("cmdNieuw");
    dialog_->reject();
    EXPECT_FALSE(store().keyexist("ABCjan", "algemeen", "refs1"));
}

TEST_F(bestek_pages_test, the_first_line_switch_shows_on_both_pages_and_stores_once)
{
    open_pages();
    auto& bestek_page = on<tarnok::chkdefault>("pgBestek", "chkIs00GelijkAan01");
    auto& calc = on<tarnok::chkdefault>("calculatie", "chkIs00GelijkAan01");
    ASSERT_NE(&bestek_page, &calc);
    // The pages have separate boxes for one setting. Each direction is tried before OK, so the
    // boxes must follow each other while the dialog is still open.
    calc.setChecked(true);
    EXPECT_TRUE(bestek_page.isChecked());
    bestek_page.setChecked(false);
    EXPECT_FALSE(calc.isChecked());
    bestek_page.setChecked(true);
    dialog_->ok();
    EXPECT_TRUE(app_->global->is00gelijkaan01);
    EXPECT_EQ(stored("ABCjan", "Is00GelijkAan01", "L"), value(true));
}

TEST_F(bestek_pages_test, the_control_amount_and_the_explorer_font)
{
    open_pages();
    auto& amount = on<QDoubleSpinBox>("calculatie", "txtcalccontrolebedrag");
    EXPECT_EQ(amount.value(), 500);
    amount.setValue(1234.5);
    // setValue does not emit editingFinished, which Qt sends when a user leaves the field, so the
    // test sends it.
    emit amount.editingFinished();
    dialog_->reject();
    EXPECT_EQ(app_->global->calccontrolebedrag, 1234.5) << "kept for the run";
    EXPECT_FALSE(store().keyexist("ABCjan", "algemeen", "CalcControleBedrag"));

    open_pages();
    on<QComboBox>("Verkenner", "CboVerkennerFontSize").setCurrentText("12");
    double explorer_saw = 0;
    app_->explorer_settings_changed = [this, &explorer_saw] {
        // The value is read inside the callback, which shows that the running font size is already
        // new when the explorer is told.
        explorer_saw = app_->global->verkennerfontsize;
    };
    dialog_->ok();
    EXPECT_EQ(explorer_saw, 12) << "the open explorer follows the stored font";
    // The amount was typed in the cancelled round. It stayed in the running values, so this OK
    // stores it although the field was not touched again.
    EXPECT_EQ(stored("ABCjan", "CalcControleBedrag", "N"), value(1234.5));
    EXPECT_EQ(stored("ABCjan", "VerkennerFontSize", "N"), value(12.0));
    EXPECT_EQ(app_->global->verkennerfontsize, 12);
    EXPECT_EQ(stored("ABCjan", "VerkennerFontName", "C"), value(app_->global->verkennerfontname));
}

} // namespace
