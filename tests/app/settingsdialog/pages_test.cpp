/*
 * Opens one settings page at a time, works its controls as a user would and checks the running
 * state, the default store and what a reopened page shows. Loops over small tables of rows put the
 * same page through several choices, and a row may start from what the previous one left behind.
 * Some values take effect as soon as the control reports the change, while the store is written by
 * ok().
 */
#include "dialog_fixture.h"

#include "app/settingsdialog/pages.h"
#include "menus/kelm.h"
#include "platform/text/strings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using settingsdialog_test::dialog_test;
using settingsdialog_test::only;
using xbase::value;

class pages_test : public dialog_test
{
protected:
    template <class W> W& child(const char* name)
    {
        // Searching the whole dialog is enough here, since the tests open a single page and need
        // no page name.
        W* w = dialog_->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return *w;
    }
};

TEST_F(pages_test, the_data_folder_chooser_takes_a_folder_with_the_master_tables_or_below_it)
{
    const fs::path direct = root_ / "Proj" / "Data", parent = root_ / "Install",
                   empty = root_ / "Leeg";
    fs::create_directories(direct);
    fs::create_directories(parent / "rawdata" / "data");
    fs::create_directories(empty);
    // The two marker files differ in letter case, Dbstk.dbf and dbstk.dbf. Both folders must be
    // accepted, so the search for the table cannot depend on case, even on a file system that
    // does.
    std::ofstream(direct / "Dbstk.dbf") << "";
    std::ofstream(parent / "rawdata" / "data" / "dbstk.dbf") << "";
    app_->global->datadirectory = "/in/use";
    open(only(tarnok::make_locaties_page()));
    auto& field = child<QLineEdit>("txtDataDir");
    auto& button = child<QPushButton>("txtDataDirKiezen");
    struct row
    {
        fs::path chosen;
        fs::path expected; // empty: refused with the message
    } rows[] = {
        {direct, direct},                      // its letter case kept
        {parent, parent / "rawdata" / "data"}, // the subfolder that holds them
        {empty, {}},
    };
    for (const auto& r : rows) {
        // A known text is put back first, so that a refused folder shows as a field still reading
        // "/before".
        field.setText("/before");
        prompter_.answer_file(ui::file_choice{r.chosen.string()});
        // A message is expected for the refused folder alone, so no answer is queued for the other
        // rows. The count of one question after the loop confirms it.
        if (r.expected.empty()) prompter_.answer(ui::button::ok);
        button.click();
        EXPECT_EQ(field.text().toStdString(), r.expected.empty() ? "/before" : r.expected.string())
            << r.chosen;
        EXPECT_EQ(prompter_.file_requests.back().title, "Stambestanden");
    }
    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_EQ(prompter_.questions[0].text, "Bestanden niet aanwezig in deze directory");

    prompter_.answer_file(std::nullopt);
    button.click();
    EXPECT_EQ(field.text(), "/before") << "a cancelled chooser changes nothing";
}

TEST_F(pages_test, the_appearance_list_sets_the_bars_theme_and_ok_stores_its_position)
{
    tarnok::kelm k(*window_, {});
    // The page reaches the menus through this global pointer, which refers to a local object here
    // and must be cleared before that object goes.
    tarnok::goKelm = &k;
    struct row
    {
        const char* entry;
        bool scheme;
        int custom;
        double stored;
    } rows[] = {{"Office 2010 Zilver", true, 5, 12},
                {"Office 2003", false, 0, 3},
                {"Office 2007 Blauw", true, 0, 7},
                {"Office XP", false, 0, 1}};
    // The order of the rows matters: the first sets customtheme to 5, and "Office 2003" must bring
    // it back to 0 as well as switch the colour scheme off.
    for (const auto& r : rows) {
        open(only(tarnok::make_weergave_page()));
        auto& list = child<QComboBox>("cboThema");
        const int index = list.findText(r.entry);
        list.setCurrentIndex(index);
        // Qt emits activated for a choice by the user and not for setCurrentIndex, so it is sent
        // by hand. The theme is checked before ok(), as it has to change at once.
        emit list.activated(index);
        EXPECT_EQ(k.theme.colour_scheme, r.scheme) << r.entry;
        EXPECT_EQ(k.customtheme, r.custom) << r.entry;
        dialog_->ok();
        EXPECT_EQ(stored("ABCjan", "VisualTheme", "N"), value(r.stored)) << r.entry;
        // Shown again as the bars are now.
        open(only(tarnok::make_weergave_page()));
        EXPECT_EQ(child<QComboBox>("cboThema").currentText(), r.entry);
        dialog_->reject();
    }
    // The dialog goes first, while the menu object still exists, and then the global pointer is
    // cleared before k leaves scope.
    dialog_.reset();
    tarnok::goKelm = nullptr;
}

TEST_F(pages_test, the_general_page_edits_the_running_values_and_stores_update_and_consent)
{
    // Logging starts switched on, so that clearing the consent box in the loop has something to
    // stop.
    app_->global->tarnoklog = true;
    open(only(tarnok::make_algemeen_page()));
    auto& minutes = child<QSpinBox>("txtAutoOpslaanTijd");
    EXPECT_EQ(minutes.value(), 15);
    EXPECT_EQ(minutes.maximum(), 120);
    minutes.setValue(30);
    // The running value changes on this signal and not on OK, which is why 30 survives the reject
    // below while no key is stored.
    emit minutes.editingFinished();
    dialog_->reject();
    EXPECT_EQ(app_->global->autoopslaantijd, 30) << "kept for the run, also after Annuleren";
    EXPECT_FALSE(store().keyexist("ABCjan", "algemeen", "AutoOpslaanTijd"));

    // "nooit" switches the check off but still stores a period of 7. The other entries store the
    // number of days they name, 28 and 14.
    struct row
    {
        const char* entry;
        bool check;
        double period;
    } rows[] = {{"nooit", false, 7}, {"om de 28 dagen", true, 28}, {"om de 14 dagen", true, 14}};
    for (const auto& r : rows) {
        open(only(tarnok::make_algemeen_page()));
        auto& updates = child<QComboBox>("cboUpdate");
        updates.setCurrentIndex(updates.findText(r.entry));
        child<QCheckBox>("Check1").setChecked(false);
        dialog_->ok();
        EXPECT_EQ(stored("ABCjan", "checkupdates", "L"), value(r.check)) << r.entry;
        EXPECT_EQ(stored("ABCjan", "checkupdateperiode", "N"), value(r.period)) << r.entry;
        EXPECT_EQ(app_->global->checkupdateperiode, r.period) << r.entry;
        // No row touches the minutes. The 30 comes from the cancelled round and is stored with the
        // rest of the page.
        EXPECT_EQ(stored("ABCjan", "AutoOpslaanTijd", "N"), value(30.0));
        EXPECT_FALSE(app_->global->tarnoklog) << "the consent stops at once";
        // Reopening shows that the entry can be found again from the stored pair; for "nooit" the
        // switch has to count, not just the period.
        open(only(tarnok::make_algemeen_page()));
        EXPECT_EQ(child<QComboBox>("cboUpdate").currentText(), r.entry);
        dialog_->reject();
    }
}

TEST_F(pages_test, the_settlement_options_store_zero_or_one)
{
    open(only(tarnok::make_administratie_page()));
    EXPECT_TRUE(child<QRadioButton>("optVerrekenprijs").isChecked());
    // Checking this option stores 1, a number and not a logical, under a single key. Untouched,
    // the page starts on the other option.
    child<QRadioButton>("optGewijzigdeInschrijfprijs").setChecked(true);
    dialog_->ok();
    EXPECT_EQ(stored("ABCjan", "afwijkingnietverrekenbaar", "N"), value(1.0));
    EXPECT_EQ(app_->global->afwijkingnietverrekenbaar, 1);
}

} // namespace
