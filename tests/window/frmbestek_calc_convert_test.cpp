// The estimate's whole-document tools through the real window: the currency conversion
// panel on the properties dialog, and matching items with a library of reference
// documents.

#include "program_menus_fixture.h"

#include "../calc/typed_item_figures.h"
#include "../calc/written_document.h"
#include "properties_choice.h"
#include "temp_paths_fixture.h"

#include "app/datafolder/library_list.h"
#include "app/datafolder/master_layouts.h"
#include "app/datafolder/temp_tables.h"
#include "app/settings/rawglobals.h"
#include "calc/calc.h"
#include "calc/dialogs/euro.h"
#include "calc/dialogs/frmmatch.h"
#include "document/document_table.h"
#include "document/forms/frminfobestek.h"
#include "document/library_update.h"
#include "document/locals.h"
#include "menus/kelm.h"
#include "platform/files/folders.h"
#include "platform/ui/clipboard/clipboard.h"
#include "platform/ui/scripted_prompter.h"
#include "window/journal/undo.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace window_test;

class frmbestek_calc_convert : public program_menus_test
{
protected:
    // Item 020010 from the catalogue, 3 m3 at 300,00 guilders typed in a window whose
    // document is in guilders, as in the guilder years.
    tarnok::frmbestek& open_guilders()
    {
        tarnok::frmbestek& w = open_written([](tarnok::bestek_content& c, xbase::table&) {
            c.insertbestekspost("020010", "711010", {});
        });
        tarnok::locals& l = w.window_locals();
        l.valuta_short = "gld";
        l.valuta_long = "gulden";
        l.valuta_sign = "f";
        w.mychangefoldmode("CALC");
        tarnok::typed_item_figures typed(app_->session(), w.name(), l,
                                         dynamic_cast<tarnok::calc&>(w.calc_engine()));
        typed.type_quantity("020010", 3);
        typed.type_unit_price("020010", 300);
        return w;
    }
    double head_field(tarnok::frmbestek& w, const std::string& key, const char* field)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.go(recno_of(w, "23", key, 0));
        return t.get(field).as_number();
    }
};

// The page "Euro-conversie" holds the panel; its button converts the open document after
// the question, the dialog follows with the currency "Euro", and the panel offers the way
// back. OK keeps the document in euros.
TEST_F(frmbestek_calc_convert, the_properties_page_converts_the_document_to_euros)
{
    tarnok::frmbestek& w = open_guilders();
    // A step made before, whose row images hold guilders.
    w.journal()->nieuw("Eerder");
    w.journal()->nieuweactie("DIVERSE", "23", "020010");
    w.journal()->nieuwafsluiten();
    ASSERT_EQ(w.journal()->caption(w.journal()->undonummer), "Eerder");
    prompts_.answer(ui::button::yes); // "Werkelijk alle bedragen omrekenen naar euro's?"
    prompts_.answer(ui::button::ok);  // "Alle bedragen zijn geconverteerd ..."
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<tarnok::frminfobestek*>(QApplication::activeModalWidget());
        if (!d) return;
        int page = -1;
        for (int i = 0; i < d->tabs()->count(); ++i)
            if (d->tabs()->tabText(i) == "Euro-conversie") page = i;
        ASSERT_GE(page, 0);
        d->tabs()->setCurrentIndex(page);
        auto* panel =
            dynamic_cast<tarnok::euro*>(d->tabs()->widget(page)->findChild<QWidget*>("euro"));
        ASSERT_NE(panel, nullptr);
        shown = true;
        EXPECT_TRUE(panel->Optiongroup1[0]->isChecked());
        EXPECT_EQ(panel->Command1->text().toStdString(),
                  "Alle bedragen omrekenen van guldens naar euro's");
        EXPECT_TRUE(panel->Edit1->toPlainText().startsWith("Wat wordt er aangepast:"));
        panel->Command1->click();
        EXPECT_EQ(d->tabs()->currentIndex(), 0) << "the first page shows again";
        EXPECT_EQ(d->findChild<QComboBox*>("cboMunteenheid")->currentText().toStdString(), "Euro");
        EXPECT_TRUE(panel->Optiongroup1[1]->isChecked()) << "the way back is offered";
        EXPECT_EQ(panel->Command1->text().toStdString(),
                  "Alle bedragen omrekenen van euro's naar guldens");
        d->ok_button()->click();
    });
    ASSERT_TRUE(app_->commands().run("gcStatehandler.execute2('eigenschappen')"));
    ASSERT_TRUE(shown);
    ASSERT_EQ(prompts_.questions.size(), 2u);
    EXPECT_EQ(prompts_.questions[0].title, "Omrekenen bestek naar euro's");
    EXPECT_EQ(prompts_.questions[1].text,
              "Alle bedragen zijn geconverteerd naar Euro's.\r\nHet is aan te raden dit "
              "bestek onder een andere naam op te slaan");
    // The window has its administration table open: unit prices in five decimals.
    ASSERT_TRUE(app_->session().used(w.name() + "admi"));
    EXPECT_DOUBLE_EQ(head_field(w, "02001000", "calcbedrag"), 408.402);
    EXPECT_DOUBLE_EQ(head_field(w, "02001000", "prijs"), 136.13406);
    ASSERT_TRUE(table(w).has_field("insbedrag"));
    EXPECT_DOUBLE_EQ(head_field(w, "02001000", "insbedrag"), 408.40218);
    EXPECT_EQ(w.window_locals().prijs_decimals, 5);
    EXPECT_EQ(w.window_locals().valuta_short, "EUR");
    EXPECT_DOUBLE_EQ(w.window_locals().s_totaal, 408.40);
    EXPECT_EQ(menus_->otoolbarcalculatie->find("mnuOverzicht")->caption(), "408,40");
    EXPECT_TRUE(w.ischanged());
    EXPECT_EQ(w.journal()->undonummer, 0) << "no step can bring guilders back";
}

// With direct access the conversion opens the shared table again: the window's fold is
// made anew on the table it works on now.
TEST_F(frmbestek_calc_convert, with_direct_access_the_fold_stays_after_the_conversion)
{
    start_with_settings({.ini = "[module]\ndirectaccess=1\n"});
    tarnok::frmbestek& w = open_guilders();
    ASSERT_EQ(table(w).mode(), xbase::open_mode::shared);
    w.mychangeview("inschrijfstaat"); // View > Inschrijvingsstaat: items by their head rows
    prompts_.answer(ui::button::yes);
    prompts_.answer(ui::button::ok);
    auto* engine = dynamic_cast<tarnok::calc*>(&w.calc_engine());
    ASSERT_NE(engine, nullptr);
    ASSERT_TRUE(engine->euroconversie(true));
    xbase::table& t = table(w);
    ASSERT_TRUE(t.has_filter());
    EXPECT_EQ(shown_items(w), (std::vector<std::string>{"01000100/0", "01000100/1", "01000200/0",
                                                        "01000200/1", "02001000/0", "02001000/1"}))
        << "the text row of item 010001 stays folded away";
}

// A library of one reference document (id 150) whose item 001010 of 10 m3 has a line of 2
// hours; the window's items 010010 (4 m3) and 020010 share its main code. Taking the
// reference over pastes the line into the shown item, scaled to its quantity, as one undo
// step, and the dialog moves on; the user's clipboard stays and the scratch copy goes with
// the dialog.
TEST_F(frmbestek_calc_convert, matching_takes_a_reference_build_up_over_through_the_paste)
{
    // The program's temporary tables, which the rows pass through, in this test's folder.
    const temp_table_paths keep_paths;
    // A data folder of the test's own, for the library tables.
    const fs::path data = root_ / "data";
    fs::copy(SAMPLE_DATA_DIR, data, fs::copy_options::recursive);
    for (const auto& e : fs::directory_iterator(data))
        if (text::lower(e.path().stem().string()) == "bibdata" ||
            text::lower(e.path().stem().string()) == "bibnamen")
            fs::remove(e.path());
    app_->global->datadirectory = data.string();
    // The reference document as the program writes it: item 001010 of 10 m3, priced; in
    // its window T100 dropped on it and 2 typed as the line's tariff quantity, saved; then
    // put in the library by its update.
    const fs::path reference = docs_ / "Referentie.bst";
    write_document(reference, {{{"001010", "711010"}, {}}}, {{"001010", 10, 25}});
    price_in_window(reference, {{"001010", "T100", 2}});
    tarnok::add_library_entry(data, reference.string());
    tarnok::update_library({data, files::temp_folder(), {}});
    // The window's items 010010 and 020010 from the catalogue, their quantities typed.
    tarnok::frmbestek& w = open_written([](tarnok::bestek_content& c, xbase::table&) {
        c.insertbestekspost("010010", "711010", {});
        c.insertbestekspost("020010", "711010", {});
    });
    w.mychangefoldmode("CALC");
    {
        tarnok::typed_item_figures typed(app_->session(), w.name(), w.window_locals(),
                                         dynamic_cast<tarnok::calc&>(w.calc_engine()));
        typed.type_quantity("010010", 4);
        typed.type_quantity("020010", 1);
    }
    ui::clipboard::set_text("mijn eigen tekst");
    go_row(w, "23", "01001000", 0);
    ASSERT_TRUE(app_->commands().run("gcStatehandler.execute2('calc.matchen')"));
    auto* d = dynamic_cast<tarnok::frmmatch*>(w.findChild<QDialog*>("frmmatch"));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->isModal());
    EXPECT_EQ(d->txtPostnr->text().toStdString(), "010010");
    ASSERT_EQ(d->lvPosten->topLevelItemCount(), 1);
    // Named as the library lists it, not by the scratch copy a saved container is read from.
    EXPECT_EQ(d->lvPosten->topLevelItem(0)->text(0).toStdString(), "referentie");
    EXPECT_EQ(d->lvPosten->topLevelItem(0)->text(7).toStdString(), "Ja");
    ASSERT_TRUE(d->oovernemen->isEnabled());
    d->oovernemen->trigger();

    EXPECT_EQ(build_up_lines(w, "010010"), (std::vector<std::string>{"T100"}));
    const long line = record_at(w, "23010010CC", 1);
    ASSERT_GT(line, 0);
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.go(line);
        EXPECT_DOUBLE_EQ(t.get("hvrtarief").as_number(), 0.8) << "2 for 10 m3 is 0,8 for 4";
    }
    EXPECT_EQ(w.journal()->caption(w.journal()->undonummer), "Plakken");
    EXPECT_EQ(d->txtPostnr->text().toStdString(), "020010") << "on to the next item";
    EXPECT_EQ(ui::clipboard::plain_text(), "mijn eigen tekst");
    EXPECT_TRUE(app_->session().used("__tmp__"));

    // Asked again, the same dialog comes forward.
    ASSERT_TRUE(app_->commands().run("gcStatehandler.execute2('calc.matchen')"));
    EXPECT_EQ(w.findChildren<QDialog*>("frmmatch").size(), 1);
    d->resize(700, 300);
    d->cmdSluiten->trigger();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.findChildren<QDialog*>("frmmatch").isEmpty());
    EXPECT_TRUE(app_->settings->text("frmmatch", "scherm").ends_with(",300,700"))
        << "the user's place and size kept: " << app_->settings->text("frmmatch", "scherm");
    EXPECT_FALSE(app_->session().used("__tmp__"));
    EXPECT_FALSE(fs::exists(files::temp_folder() / "__tmp__.dbf"));
    tarnok::delrawcopytemp(&app_->session());
    ui::clipboard::empty();
}

} // namespace

namespace {

// "Meer dan twee lagen" writes the table anew with the layer columns and leaves a deleted
// row out: the dialog's OK goes on with the new table, and the window keeps its row, its
// view and its screen.
TEST_F(frmbestek_calc_convert, more_layers_keep_the_row_and_the_screen_after_a_deleted_row)
{
    tarnok::frmbestek& w = open_guilders();
    xbase::table& t = table(w);
    ASSERT_FALSE(t.has_field("level"));
    t.go(recno_of(w, "21", "01000000", 1));
    t.remove();
    w.scope(0);
    go_row(w, "23", "01000200", 1);
    const std::string current = text::alltrim(t.get("indicatief").as_string());
    const std::vector<std::string> screen = screen_rows(w);
    bool chosen = false;
    window_test::choose_in_properties("Meer dan twee lagen", chosen);
    EXPECT_NO_THROW(app_->commands().run("gcStatehandler.execute2('eigenschappen')"));
    ASSERT_TRUE(chosen);
    xbase::table& after = table(w);
    EXPECT_TRUE(after.has_field("level"));
    EXPECT_TRUE(w.window_locals().level);
    EXPECT_EQ(text::alltrim(after.get("indicatief").as_string()), current);
    EXPECT_EQ(screen_rows(w), screen);
}

} // namespace
