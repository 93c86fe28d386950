// The toolbars and the Format menu on a real document window: what they show follows the
// window's document, module and caret, and their commands reach the window.

#include "../grid/exchange_document.h"
#include "../received_estimate.h"
#include "definitive_administration.h"
#include "program_menus_fixture.h"
#include "tests/saved_settings.h"

#include "grid/forms/frmkolommen.h"
#include "grid/rtfedit.h"
#include "menus/context_menu.h"
#include "menus/toolbars.h"
#include "plans/plans.h"
#include "window/journal/undo.h"

#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace window_test;

class frmbestek_menus_test : public program_menus_test
{
protected:
    // Every row of the table, every field as stored.
    std::vector<std::string> snapshot(tarnok::frmbestek& w)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.set_order("");
        std::vector<std::string> rows;
        for (long r = 1; r <= t.reccount(); ++r) {
            t.go(r);
            std::string row;
            for (int f = 0; f < t.field_count(); ++f)
                row += std::string(t.raw(f)) + "|";
            rows.push_back(row);
        }
        return rows;
    }
    // The newest general bestek file on the search path, opened: the program protects it.
    tarnok::frmbestek& open_general_bestek_file()
    {
        tarnok::frmbestek& w = open_as_general_bestek_file();
        EXPECT_TRUE(w.window_locals().isreadonly);
        return w;
    }
    // The window's estimate fixed by its command, the change it makes saved.
    void fix_unchanged(tarnok::frmbestek& w)
    {
        fix_estimate(w);
        w.set_ischanged(false);
    }
};

TEST_F(frmbestek_menus_test, the_part_list_shows_normal_titles_and_activation_changes_no_row)
{
    tarnok::frmbestek& w = open();
    const std::vector<std::string> before = snapshot(w);
    const bool changed = w.ischanged();
    ASSERT_TRUE(w.Activate());
    EXPECT_EQ(snapshot(w), before);
    EXPECT_EQ(w.ischanged(), changed);

    std::vector<std::string> captions;
    commandbar::item* part30 = nullptr;
    for (const auto& slot : menus_->obuttondeel->items())
        if (slot->visible()) {
            captions.push_back(slot->caption());
            if (slot->caption() == "Deel 3. Bepalingen") part30 = slot.get();
        }
    // The template's titles in their normal form; one without a rule as it stands. A bestek
    // of the 2015 catalogue has no part 0.
    EXPECT_EQ(captions,
              (std::vector<std::string>{
                  "Vrije gedeelte voor bestek", "Deel 1. Algemeen", "Deel 2.1. Algemene gegevens",
                  "Verklaring Deel 2.2", "Deel 2.2. Nadere beschrijving", "Deel 3. Bepalingen",
                  "Vrije gedeelte na bestek", "Vrije gedeelte voor inschrijvingsdocumenten",
                  "Inschrijvingsbiljet"}));
    ASSERT_NE(part30, nullptr);

    // The entry takes the window to its part.
    go_row(w, "05", "01000000", 1);
    ASSERT_TRUE(part30->run());
    EXPECT_EQ(text::alltrim(table(w).get("bestekdeel").as_string()), "30");
    EXPECT_TRUE(menus_->otoolbarstandard->find("mnuDeel")->enabled());
}

TEST_F(frmbestek_menus_test, the_total_follows_the_caret_and_the_module_button_switches_it)
{
    tarnok::frmbestek& w = open();
    tarnok::locals& l = w.window_locals();
    xbase::table& t = table(w);
    for (t.go_top(); !t.eof(); t.skip())
        if (text::alltrim(t.get("indicatief").as_string()) == "01000100") break;
    ASSERT_FALSE(t.eof());
    const long item = t.recno();
    l.s_totaal = 1234567.0;
    l.s_subtot = 0.891;
    l.s_totaaladmi = 0;
    l.s_subtotadmi = 0;
    go_row(w, "23", "01000100", 1);
    const commandbar::item& total = *menus_->otoolbarcalculatie->find("mnuOverzicht");
    EXPECT_EQ(total.caption(), "1.234.567,89");
    EXPECT_EQ(total.width(), 93);

    // The module button runs the window's switch, which shows the administration's total.
    // The View refresh enabled it and checks the module's button.
    commandbar::item& admi = *menus_->otoolbarstandard->find("mnuA");
    EXPECT_TRUE(menus_->otoolbarstandard->find("mnuB")->checked());
    EXPECT_FALSE(admi.checked());
    ASSERT_TRUE(admi.run());
    ASSERT_EQ(l.fold_mode, "ADMI");
    EXPECT_TRUE(admi.checked());
    EXPECT_FALSE(menus_->otoolbarstandard->find("mnuB")->checked());
    EXPECT_TRUE(menus_->omenupad(3)->find("mnuWeekrapport")->checked());
    EXPECT_EQ(total.caption(), "0,00");
    EXPECT_EQ(menus_->otoolbaradministratie->enabled(), true);
    EXPECT_FALSE(menus_->otoolbarfont->find("mnuWerkbeschrijvingen")->enabled());
    EXPECT_TRUE(menus_->otoolbarfont->find("mnuStructuur")->enabled());

    // In the weekly report the completed button shows its item's flag, which the button's
    // command turns on and off again.
    const commandbar::item& done = *menus_->otoolbaradministratie->find("mnuAfgerond");
    const tarnok::command_table* administration = w.member("admi");
    ASSERT_NE(administration, nullptr);
    for (double afgerond : {1.0, 0.0}) {
        t.go(item);
        ASSERT_TRUE(administration->run("setafgerond()"));
        ASSERT_EQ(t.get("afgerond").as_number(), afgerond);
        for (int romp : {3, 2}) {
            l.fold_romp = romp;
            w.grid().knopaanpassen("mnuAfgerond");
            EXPECT_EQ(done.visible(), romp == 3) << afgerond << " " << romp;
            EXPECT_EQ(done.checked(), afgerond == 1) << afgerond << " " << romp;
        }
    }
}

TEST_F(frmbestek_menus_test, bold_before_the_caret_checks_dik_and_a_pending_toggle_unchecks_it)
{
    tarnok::frmbestek& w = open();
    const commandbar::toolbar& bar = *menus_->otoolbaropmaak;
    // "vet gewoon" typed into the paragraph's line, "vet" selected by keys and made bold
    // with the toolbar's button.
    write_text(w, "05", "01000000", 1, "vet gewoon");
    press(w, Qt::Key_Home);
    for (int i = 0; i < 3; ++i)
        press(w, Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(w.grid().cursor.sellength, 3);
    ASSERT_TRUE(bar.find("mnuDik")->run());
    press(w, Qt::Key_End);
    ASSERT_EQ(w.grid().cursor.sellength, 0);
    w.grid_rtfedit()->flush();
    ASSERT_EQ(w.grid_scm()->forceopmaak, 0) << "the selection took the bold";
    go_row(w, "05", "01000000", 1);
    tarnok::rtfedit& r = *w.grid_rtfedit();
    r.zetrtf(table(w).recno());
    r.control().select(3, 0);
    w.grid().toolbar_opmaak(0, true);
    EXPECT_TRUE(bar.find("mnuDik")->checked());
    EXPECT_FALSE(bar.find("mnuCursief")->checked());
    EXPECT_TRUE(bar.find("mnuOpsomming")->enabled()) << "part 05 takes lists";

    // The toolbar's own button sets the toggle for the next typed text.
    ASSERT_TRUE(bar.find("mnuDik")->run());
    EXPECT_EQ(w.grid_scm()->forceopmaak & 1, 1);
    r.control().select(3, 0);
    w.grid().toolbar_opmaak(0, true);
    EXPECT_FALSE(bar.find("mnuDik")->checked());

    // A line of part 23 takes no list style.
    go_row(w, "23", "01000100", 1);
    w.grid().toolbar_opmaak(0, true);
    EXPECT_FALSE(bar.find("mnuOpsomming")->enabled());
}

} // namespace

namespace {

TEST_F(frmbestek_menus_test, the_edit_menu_follows_the_caret_the_journal_and_the_module)
{
    tarnok::frmbestek& w = open();
    const commandbar::pad& edit = *menus_->omenupad(2);
    const commandbar::toolbar& standard = *menus_->otoolbarstandard;

    // The caret on an item's text line names the item.
    go_row(w, "23", "01000100", 1);
    EXPECT_EQ(edit.find("mnuKopieren")->caption(), "Kopiëren van bestekspost 010001");
    go_row(w, "05", "01000000", 1);
    EXPECT_EQ(edit.find("mnuKopieren")->caption(), "Kopiëren van paragraaf 01");

    // Nothing recorded yet, then a typing step: its caption on the item and the button.
    w.menubewerk();
    EXPECT_EQ(edit.find("mnuUndo")->caption(), "Ongedaan maken");
    EXPECT_FALSE(edit.find("mnuUndo")->enabled());
    EXPECT_FALSE(standard.find("mnuUndo")->enabled());
    tarnok::undo& journal = *w.journal();
    journal.nieuw("Typen");
    journal.nieuweactie("INTYPEN", "05", "01");
    journal.nieuwafsluiten();
    EXPECT_EQ(edit.find("mnuUndo")->caption(), "Ongedaan maken Intypen");
    EXPECT_TRUE(edit.find("mnuUndo")->enabled());
    EXPECT_EQ(edit.find("mnuRedo")->caption(), "Opnieuw");
    EXPECT_FALSE(edit.find("mnuRedo")->enabled());
    w.menubewerk();
    EXPECT_EQ(standard.find("mnuUndo")->tooltip(), "Ongedaan maken Intypen");
    EXPECT_TRUE(standard.find("mnuUndo")->enabled());

    // In the administration add and delete are hidden, their buttons stay enabled.
    into_administration(w);
    ASSERT_EQ(w.window_locals().fold_mode, "ADMI");
    EXPECT_FALSE(edit.find("mnuToevoegen")->visible());
    EXPECT_TRUE(edit.find("mnuToevoegen")->enabled());
    EXPECT_TRUE(standard.find("mnuToevoegen")->enabled());
    EXPECT_TRUE(standard.find("mnuVerwijderen")->enabled());
    EXPECT_FALSE(edit.find("mnuKopieren")->visible());
    EXPECT_TRUE(edit.find("mnuOverzicht")->visible());
}

} // namespace

namespace {

TEST_F(frmbestek_menus_test, termijnstaat_in_the_preview_popup_prints_through_the_window_s_copy)
{
    tarnok::frmbestek& w = open();
    // The administration's start date, which the print procedure asks for.
    saved_settings::save_settings(w.window_locals(), w.session(), w.name(),
                                  saved_settings::work_from(text::date::from_ymd(2026, 3, 1)));
    std::vector<std::string> dialogs;
    app_->frmafdrukraw = [&](const std::string& view, const std::string& kind) {
        // The print copy is open while the dialog is.
        dialogs.push_back(view + " " + kind + " " + (app_->session().used("zp") ? "zp" : "-"));
    };
    into_administration(w);
    ASSERT_EQ(w.window_locals().fold_mode, "ADMI");
    const commandbar::item* termijnstaat = nullptr;
    for (const auto& slot : menus_->omenuafdrukken[2]->items())
        if (slot->visible() && slot->caption() == "Termijnstaat...") termijnstaat = slot.get();
    ASSERT_NE(termijnstaat, nullptr);
    EXPECT_EQ(termijnstaat->command(),
              "gcStatehandler.execute2(\"printbestek('termijnstaat2', 'preview')\")");

    xbase::table& t = table(w);
    // The rebuild of the tags packs the table: the row comes back by its key.
    const std::string key = t.key_bytes("zp1");
    const std::string order = t.order();
    app_->commands().run(termijnstaat->command());
    EXPECT_EQ(dialogs, std::vector<std::string>{"preview termijnstaat zp"});
    EXPECT_FALSE(app_->session().used("zp"));
    EXPECT_EQ(table(w).key_bytes("zp1"), key);
    EXPECT_EQ(text::upper(table(w).order()), text::upper(order));
    for (const auto& e : fs::directory_iterator(temp_))
        EXPECT_EQ(e.path().filename().string().find("tmp.tmp"), std::string::npos) << e.path();

    // A report the dialog opens directly passes its kind as the item gives it.
    const commandbar::item& prices = *menus_->omenuafdrukken[2]->items()[0];
    EXPECT_EQ(prices.caption(), "Inschrijfprijzen...");
    app_->commands().run(prices.command());
    EXPECT_EQ(dialogs.back(), "preview Inschrijfprijzen -");
}

// A right-click on a body line pops up the document menu for the clicked line: the
// window's own table, its module and the column under the pointer.
TEST_F(frmbestek_menus_test, a_right_click_on_a_line_pops_up_the_menu_of_that_line)
{
    tarnok::frmbestek& w = open();
    ASSERT_TRUE(w.Activate());
    go_row(w, "05", "01000000", 1);
    const long item = recno_of(w, "23", "01000100", 1);
    commandbar::pad* popup = menus_->omenupad(9);
    ASSERT_NE(popup, nullptr);
    auto shown = [&](const char* name) {
        const commandbar::item* i = popup->find(name);
        return i && i->visible();
    };
    const int x = left_of(w, w.grid_sheet()->tekstkolom) + 10;
    QCursor::setPos(w.view_widget()->mapToGlobal(QPoint(x, y_of(w, item))));
    w.grid().rightclick();
    EXPECT_EQ(table(w).recno(), item);
    ASSERT_TRUE(popup->menu()->isVisible());
    popup->menu()->close();
    EXPECT_TRUE(shown("mnuHernummeren"));
    EXPECT_EQ(popup->find("mnuHernummeren")->caption(), "Besteksposten hernummeren...");
    EXPECT_EQ(popup->find("mnuKopieren")->caption(), "Kopiëren van bestekspost 010001");
    EXPECT_FALSE(shown("mnuWeekrapport"));

    // The same line in the administration module, in its view "Werkbeschrijvingen" that
    // shows it: no editing items.
    into_administration(w);
    ASSERT_EQ(w.window_locals().fold_mode, "ADMI");
    w.mychangeview("admiwerkbeschrijvingen");
    show_row(w, item);
    QCursor::setPos(w.view_widget()->mapToGlobal(QPoint(x, y_of(w, item))));
    w.grid().rightclick();
    popup->menu()->close();
    EXPECT_FALSE(shown("mnuToevoegen"));
    EXPECT_FALSE(shown("mnuKopieren"));
    EXPECT_TRUE(shown("mnuWeekrapport"));
}

// A right button pressed on the view control at (x, y) of it, the pointer there.
void right_press(tarnok::frmbestek& w, int x, int y)
{
    const QPointF at(x, y);
    QCursor::setPos(w.view_widget()->mapToGlobal(at.toPoint()));
    QMouseEvent down(QEvent::MouseButtonPress, at, w.view_widget()->mapToGlobal(at),
                     Qt::RightButton, Qt::RightButton, {});
    QApplication::sendEvent(w.view_widget(), &down);
}

TEST_F(frmbestek_menus_test,
       a_right_click_offers_what_the_line_holds_and_the_header_chooses_columns)
{
    tarnok::frmbestek& w = open();
    // The bestek's note on item 010001 by its command, and an extra claim the
    // administration's command adds.
    go_row(w, "23", "01000100", 1);
    dynamic_cast<tarnok::plans&>(*w.content()).aantekeninginvoegen();
    press(w, Qt::Key_Escape);
    into_administration(w);
    const tarnok::command_table* admi = w.member("admi");
    ASSERT_NE(admi, nullptr);
    ASSERT_TRUE(admi->run("addextradeclaratie()"));
    const std::string claim = text::rtrim(table(w).get("indicatief").as_string());
    ASSERT_EQ(text::alltrim(table(w).get("bestekdeel").as_string()), "27");
    w.mychangefoldmode("BSTK");
    ASSERT_TRUE(w.Activate());
    commandbar::pad& popup = *menus_->omenupad(9);
    const int x = left_of(w, w.grid_sheet()->tekstkolom) + 10;
    struct line_case
    {
        const char* why;
        const char* module;
        const char* part;
        std::string code;
        const char* item;
        const char* caption;
    };
    const line_case cases[] = {
        {"the bestek's note on the item", "BSTK", "23", "01000100", "mnuNotitie",
         "Notitie verwijderen"},
        {"the estimate has no note of its own there", "CALC", "23", "01000100", "mnuNotitie",
         "Notitie toevoegen"},
        {"an extra claim in the administration", "ADMI", "27", claim, "mnuVerwijderenAdmi",
         "Extra declaratie verwijderen..."},
    };
    for (const line_case& c : cases) {
        SCOPED_TRACE(c.why);
        w.mychangefoldmode(c.module);
        ASSERT_EQ(w.window_locals().fold_mode, c.module);
        go_row(w, c.part, c.code, 1);
        const long row = recno_of(w, c.part, c.code, 1);
        right_press(w, x, y_of(w, row));
        EXPECT_EQ(table(w).recno(), row);
        ASSERT_TRUE(popup.menu()->isVisible());
        popup.menu()->close();
        const commandbar::item* i = popup.find(c.item);
        ASSERT_NE(i, nullptr);
        EXPECT_TRUE(i->visible());
        EXPECT_EQ(i->caption(), c.caption);
    }

    // On the column header of the estimate's items the column chooser opens.
    w.mychangefoldmode("CALC");
    go_row(w, "23", "01000100", 1);
    std::string opened;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* form = dynamic_cast<tarnok::frmkolommen*>(QApplication::activeModalWidget())) {
            opened = "frmkolommen";
            form->reject();
        }
    });
    closer.start();
    right_press(w, x, w.grid().bestektop / 2);
    EXPECT_EQ(opened, "frmkolommen");
    EXPECT_FALSE(popup.menu()->isVisible());
}

// The Edit menu and the document menu on the real window: what its document, its module
// and its current line make of them, each case with its reason.
TEST_F(frmbestek_menus_test, the_edit_and_document_menus_follow_module_state_and_line)
{
    // The weekly report shows the tender schedule, whose items are those numbered in tens.
    const auto with_item_in_tens = [](tarnok::bestek_content& c, xbase::table&) {
        ASSERT_TRUE(c.insertbestekspost("010010", "711010", {}));
    };
    tarnok::frmbestek& w = open_written(with_item_in_tens);
    // Which window a case reads, made as the user makes it.
    using opening = std::function<tarnok::frmbestek&()>;
    const opening shared = [&w]() -> tarnok::frmbestek& { return w; };
    const opening general = [this]() -> tarnok::frmbestek& { return open_general_bestek_file(); };
    const opening fixed = [this]() -> tarnok::frmbestek& {
        tarnok::frmbestek& f = open();
        fix_unchanged(f);
        return f;
    };
    const opening definitive = [this, &with_item_in_tens]() -> tarnok::frmbestek& {
        tarnok::frmbestek& d = open_written(with_item_in_tens);
        saved_settings::save_settings(d.window_locals(), d.session(), d.name(),
                                      saved_settings::work_from(text::date::from_ymd(2026, 3, 1)));
        // The start of work saved without the weeks of a period: the properties say so.
        prompts_.answer(ui::button::ok);
        EXPECT_TRUE(into_definitive_administration(d, answer_properties_));
        return d;
    };
    struct menu_case
    {
        const char* why;
        const char* module;
        const char* part;
        const char* code;
        opening opened;
        const char* edit;  // pad 2: add, delete, copy, renumber, fix, weekly report
        const char* popup; // pad 9: add, tariff, delete, renumber, fix, weekly report, note
    };
    // The shared window goes from the bestek to the calculation and last to the
    // administration, as the cases come.
    const menu_case cases[] = {
        {"an item in the bestek", "BSTK", "23", "01000100", shared,
         "mnuToevoegen mnuVerwijderen mnuKopieren mnuHernummeren (mnuFixeren) (mnuWeekrapport)",
         "mnuToevoegen (mnuToevoegenTarief) mnuVerwijderen mnuHernummeren (mnuFixeren) "
         "(mnuWeekrapport) mnuNotitie"},
        {"a paragraph: no renumbering", "BSTK", "05", "01000000", shared,
         "mnuToevoegen mnuVerwijderen mnuKopieren (mnuHernummeren) (mnuFixeren) "
         "(mnuWeekrapport)",
         "mnuToevoegen (mnuToevoegenTarief) mnuVerwijderen (mnuHernummeren) (mnuFixeren) "
         "(mnuWeekrapport) mnuNotitie"},
        {"the general bestek file, read-only: shown as before, changes disabled", "BSTK", "23",
         "01000100", general,
         "mnuToevoegen- mnuVerwijderen- mnuKopieren mnuHernummeren- (mnuFixeren) "
         "(mnuWeekrapport)",
         "mnuToevoegen- (mnuToevoegenTarief) mnuVerwijderen- mnuHernummeren- (mnuFixeren) "
         "(mnuWeekrapport) mnuNotitie-"},
        {"an item in the calculation", "CALC", "23", "01000100", shared,
         "mnuToevoegen mnuVerwijderen mnuKopieren mnuHernummeren mnuFixeren (mnuWeekrapport)",
         "mnuToevoegen mnuToevoegenTarief mnuVerwijderen mnuHernummeren mnuFixeren "
         "(mnuWeekrapport) mnuNotitie"},
        {"a fixed estimate: only fixing and the note stay", "CALC", "23", "01000100", fixed,
         "mnuToevoegen- mnuVerwijderen- mnuKopieren mnuHernummeren- mnuFixeren "
         "(mnuWeekrapport)",
         "mnuToevoegen- mnuToevoegenTarief- mnuVerwijderen- mnuHernummeren- mnuFixeren "
         "(mnuWeekrapport) mnuNotitie"},
        {"a definitive administration's weekly report", "ADMI", "23", "01001000", definitive,
         "(mnuToevoegen) (mnuVerwijderen) (mnuKopieren) (mnuHernummeren) (mnuFixeren) "
         "mnuWeekrapport",
         "(mnuToevoegen) (mnuToevoegenTarief) (mnuVerwijderen) (mnuHernummeren) (mnuFixeren) "
         "mnuWeekrapport mnuNotitie"},
        {"an administration not yet definitive", "ADMI", "23", "01001000", shared,
         "(mnuToevoegen) (mnuVerwijderen) (mnuKopieren) (mnuHernummeren) (mnuFixeren) "
         "mnuWeekrapport-",
         "(mnuToevoegen) (mnuToevoegenTarief) (mnuVerwijderen) (mnuHernummeren) (mnuFixeren) "
         "mnuWeekrapport- mnuNotitie"},
    };
    auto states = [](const commandbar::pad& pad, std::initializer_list<const char*> names) {
        std::string out;
        for (const char* name : names) {
            const commandbar::item* i = pad.find(name);
            std::string one = !i              ? std::string("none")
                              : !i->visible() ? "(" + std::string(name) + ")"
                                              : std::string(name) + (i->enabled() ? "" : "-");
            out += (out.empty() ? "" : " ") + one;
        }
        return out;
    };
    for (const menu_case& c : cases) {
        SCOPED_TRACE(c.why);
        tarnok::frmbestek& v = c.opened();
        ASSERT_TRUE(v.Activate());
        into_module(v, c.module);
        ASSERT_EQ(v.window_locals().fold_mode, c.module);
        // The administration opens on its weekly report.
        if (std::string(c.module) == "ADMI") {
            ASSERT_EQ(v.window_locals().fold_romp, 3);
        }
        go_row(v, c.part, c.code, 1);
        v.menubewerk();
        tarnok::refresh_context_menu(*menus_, v.menu_view());
        EXPECT_EQ(states(*menus_->omenupad(2), {"mnuToevoegen", "mnuVerwijderen", "mnuKopieren",
                                                "mnuHernummeren", "mnuFixeren", "mnuWeekrapport"}),
                  c.edit);
        EXPECT_EQ(states(*menus_->omenupad(9),
                         {"mnuToevoegen", "mnuToevoegenTarief", "mnuVerwijderen", "mnuHernummeren",
                          "mnuFixeren", "mnuWeekrapport", "mnuNotitie"}),
                  c.popup);
    }
}

} // namespace

namespace {

// "name" shown and enabled, "name-" shown and disabled, "(name)" hidden; "*" marks a check.
std::string states(const commandbar::pad& pad, std::initializer_list<const char*> names)
{
    std::string out;
    for (const char* name : names) {
        const commandbar::item* i = pad.find(name);
        std::string one = !i              ? std::string("none")
                          : !i->visible() ? "(" + std::string(name) + ")"
                                          : std::string(name) + (i->enabled() ? "" : "-") +
                                                (i->checked() ? "*" : "");
        out += (out.empty() ? "" : " ") + one;
    }
    return out;
}

std::string shown_entries(const commandbar::item& popup)
{
    std::string out;
    for (const auto& slot : popup.items())
        if (slot->visible())
            out += (out.empty() ? "" : " | ") + slot->caption() + (slot->enabled() ? "" : "-");
    return out;
}

// The View, Insert and Format menus and the print popup follow the document's kind, its
// module and its state: one row per document the test builds, each with its reason.
// "Overeenkomst definitief" shows in the file menu of the client's framework agreement read
// in, not in that of a bestek of the same year or of an older agreement.
TEST_F(frmbestek_menus_test, the_file_menu_offers_making_a_framework_agreement_definitive)
{
    const struct
    {
        const char* stem;
        std::string received; // the client's file
        bool shown;
    } cases[] = {
        {"bestek", exchange_file("raw.bestek", "raw.contractinfo", "<dl2.compleet/>"), false},
        {"raam", framework_agreement_file(), true},
        {"ovk2010", open_agreement_2010_file(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stem);
        const std::string xml = c.received;
        tarnok::frmbestek& w = open_received(
            c.stem, [&xml](const fs::path& bst) { read_exchange_document_as(bst, xml, "rsx"); });
        ASSERT_EQ(w.window_locals().s_versie, std::string(c.stem) == "ovk2010" ? 2010 : 2015);
        w.menubeeld();
        EXPECT_EQ(menus_->omenupad(1)->find("mnuOvereenkomstDefinitief")->visible(), c.shown);
    }
}

TEST_F(frmbestek_menus_test, the_view_insert_format_and_print_menus_follow_the_document_kind)
{
    // How the document reaches the window: a copy of the template, or a client's file read in.
    using opening = std::function<tarnok::frmbestek&(const char* templ)>;
    using state = std::function<void(tarnok::locals&)>;
    const opening plain = [this](const char* templ) -> tarnok::frmbestek& {
        return open({}, templ);
    };
    const opening general_file = [this](const char*) -> tarnok::frmbestek& {
        return open_general_bestek_file();
    };
    // An administration begun on 1 March 2026 with a risk settlement (of a framework
    // agreement), as its properties leave the settings before the window saves them.
    const auto administration = [](bool framework) -> state {
        return [framework](tarnok::locals& l) {
            saved_settings::work_from(text::date::from_ymd(2026, 3, 1))(l);
            l.admi_isrisico = true;
            l.admi_isrisicoraam = framework;
        };
    };
    // What most documents share: every insertion allowed, spelling without the
    // administration's footers, the calculation's print popup of a bestek.
    const char* every_insertion =
        "mnuVrij1 mnu10 mnu30 mnu22 mnuNota mnuIns mnuDoc (mnuWeekrap) mnuInsbiljet";
    const char* spelling = "mnuSpelling (mnuVoetregels)";
    const char* calc_print =
        "Inschrijvingsstaat... | Afdruk zelf samenstellen... | Bestek... | Tarieven in "
        "bestek... | Samenvatting... | Tarievensamenvatting... | Dekkingsoverzicht... | "
        "Bouwstoffen... | Budgetten... | Controle op correctheid calculatie...";
    // What the user did in the open window before the menus are read: the estimate fixed
    // by its command, the layers switched on, a plan generated.
    using made = std::function<void(tarnok::frmbestek&)>;
    const made as_opened = [](tarnok::frmbestek&) {};
    const made fixed = [this](tarnok::frmbestek& w) { fix_unchanged(w); };
    const made vg_plan = [](tarnok::frmbestek& w) {
        ASSERT_TRUE(dynamic_cast<tarnok::plans&>(*w.content()).invoegenvgplan(1));
        w.set_ischanged(false);
    };
    const made layered = [](tarnok::frmbestek& w) {
        w.calc_engine().converteernaarlagen(false);
        ASSERT_TRUE(w.window_locals().level);
        w.set_ischanged(false);
    };
    const made inspection_plan = [](tarnok::frmbestek& w) {
        ASSERT_TRUE(dynamic_cast<tarnok::plans&>(*w.content()).invoegenkeuringsplan(1));
        w.set_ischanged(false);
    };
    // A bestek of the 2010 catalogue: the new-document dialog offers none; the client's RSX
    // brings it, the fixture's rows written after.
    const opening of_2010 = [this](const char*) -> tarnok::frmbestek& {
        tarnok::frmbestek& w = open_received("werk2010", [](const fs::path& bst) {
            read_exchange_document_as(bst, bestek_2010_file(), "rsx");
            write_fixture_document(bst);
        });
        EXPECT_EQ(w.window_locals().s_versie, 2010);
        EXPECT_FALSE(w.window_locals().s_overeenkomst);
        return w;
    };
    // A bestek of the 2005 catalogue: no template of ours makes one any more; the client's
    // RSU brings it.
    const opening of_2005 = [this](const char*) -> tarnok::frmbestek& {
        return open_received("werk2005", [](const fs::path& bst) {
            read_raw_text_document_as(bst, bestek_2005_records());
        });
    };
    // A stand-alone estimate: another party's bill read in, the fixture's rows written after.
    const opening received_estimate_of = [this](const char*) -> tarnok::frmbestek& {
        return open_received("raming", [](const fs::path& bst) {
            received_estimate(bst);
            write_fixture_document(bst);
        });
    };
    // A client's notice of information read in, the fixture's rows written after.
    const opening received_notice_of = [this](const char*) -> tarnok::frmbestek& {
        return open_file(make_document("nota", {}, received_notice_table, [](const fs::path& bst) {
            read_exchange_document_as(bst, closed_notice_file(), "nsx");
            write_fixture_document(bst);
        }));
    };
    const char* const bestek = new_bestek_template.c_str();
    struct kind_case
    {
        const char* why;
        const char* templ; // what `plain` makes the document of (see `make_document`)
        opening opened;
        made before;
        const char* module;
        const char* view;        // pad 3: modules, main views, deficodes, tariffs, administration
        const char* insert;      // pad 4
        const char* format;      // pad 11: spelling, footer lines
        const char* print;       // the print popup of the first view, in order
        state saved{};           // settings the window's settings object saves once it is open
        bool definitive = false; // made so in the administration's properties
    };
    const kind_case cases[] = {
        {"a 2010 bestek in its own module", "", of_2010, as_opened, "BSTK",
         "mnuB* mnuC mnuA mnuV- mnuK- mnuWerkbeschrijvingen* mnuInschrijvingsstaat "
         "mnuAanwijzingen (mnuMaatregelen) mnuDeficodesPost (mnuWeekrapport) (mnuRR) "
         "(mnuRRRaam) (mnuTarievenlijst)",
         every_insertion, spelling,
         "Bestek... | Inschrijvingsstaat... | Bouwstoffen... | Foutrapport..."},
        {"a 2005 bestek opens in the calculation: its own module is disabled", "", of_2005,
         as_opened, "CALC",
         "mnuB- mnuC* mnuA mnuV- mnuK- mnuWerkbeschrijvingen* mnuInschrijvingsstaat "
         "(mnuAanwijzingen) (mnuMaatregelen) mnuDeficodesPost (mnuWeekrapport) (mnuRR) "
         "(mnuRRRaam) mnuTarievenlijst",
         every_insertion, spelling, calc_print},
        {"a stand-alone estimate: no deficodes, no bestek parts, no bestek print", "",
         received_estimate_of, as_opened, "CALC",
         "mnuB mnuC* mnuA mnuV- mnuK- mnuWerkbeschrijvingen* mnuInschrijvingsstaat "
         "(mnuAanwijzingen) (mnuMaatregelen) (mnuDeficodesPost) (mnuWeekrapport) (mnuRR) "
         "(mnuRRRaam) mnuTarievenlijst",
         "mnuVrij1 (mnu10) (mnu30) mnu22 mnuNota mnuIns mnuDoc (mnuWeekrap) mnuInsbiljet",
         spelling,
         "Inschrijvingsstaat... | Afdruk zelf samenstellen... | Tarieven in bestek... | "
         "Samenvatting... | Tarievensamenvatting... | Dekkingsoverzicht... | Budgetten... | "
         "Controle op correctheid calculatie..."},
        {"a notice prints only itself and has no tender form", received_notice_table.c_str(),
         received_notice_of, as_opened, "BSTK",

         "mnuB* mnuC mnuA mnuV- mnuK- mnuWerkbeschrijvingen* mnuInschrijvingsstaat "
         "mnuAanwijzingen (mnuMaatregelen) mnuDeficodesPost (mnuWeekrapport) (mnuRR) "
         "(mnuRRRaam) (mnuTarievenlijst)",
         "mnuVrij1 mnu10 mnu30 mnu22 mnuNota mnuIns mnuDoc (mnuWeekrap) (mnuInsbiljet)", spelling,
         "Nota van inlichtingen..."},
        {"an element estimate is a bestek in the calculation like any other", bestek, plain,
         layered, "CALC",
         "mnuB mnuC* mnuA mnuV- mnuK- mnuWerkbeschrijvingen* mnuInschrijvingsstaat "
         "(mnuAanwijzingen) (mnuMaatregelen) mnuDeficodesPost (mnuWeekrapport) (mnuRR) "
         "(mnuRRRaam) mnuTarievenlijst",
         every_insertion, spelling, calc_print},
        {"a fixed estimate: insertions and spelling disabled, documents and plans not", bestek,
         plain, fixed, "CALC",
         "mnuB mnuC* mnuA mnuV- mnuK- mnuWerkbeschrijvingen* mnuInschrijvingsstaat "
         "(mnuAanwijzingen) (mnuMaatregelen) mnuDeficodesPost (mnuWeekrapport) (mnuRR) "
         "(mnuRRRaam) mnuTarievenlijst",
         "mnuVrij1- mnu10- mnu30- mnu22- mnuNota- mnuIns- mnuDoc (mnuWeekrap) mnuInsbiljet-",
         "mnuSpelling- (mnuVoetregels)", calc_print},
        {"the fixed estimate's administration does not count as fixed", bestek, plain, fixed,
         "ADMI",
         "mnuB mnuC mnuA* mnuV- mnuK- (mnuWerkbeschrijvingen) (mnuInschrijvingsstaat) "
         "(mnuAanwijzingen) (mnuMaatregelen) (mnuDeficodesPost) mnuWeekrapport* (mnuRR) "
         "(mnuRRRaam) (mnuTarievenlijst)",
         every_insertion, "mnuSpelling mnuVoetregels",
         "Inschrijfprijzen... | Verschilanalyse inschrijfprijzen... | Invullijst... | "
         "Dagrapport...- | Weekrapport...- | Termijnstaat...- | Staat van afrekening...- | "
         "Eindafrekening...- | Extra declaraties...- | Overzicht termijnen...- | "
         "Postenboek...- | Tarievensamenvatting...- | Kostenverdeling... | Budgetten... | "
         "Bestek..."},
        {"a definitive administration with a risk settlement", bestek, plain, as_opened, "ADMI",
         "mnuB mnuC mnuA* mnuV- mnuK- (mnuWerkbeschrijvingen) (mnuInschrijvingsstaat) "
         "(mnuAanwijzingen) (mnuMaatregelen) (mnuDeficodesPost) mnuWeekrapport* mnuRR "
         "(mnuRRRaam) (mnuTarievenlijst)",
         "mnuVrij1- mnu10- mnu30- mnu22- mnuNota- mnuIns- mnuDoc mnuWeekrap mnuInsbiljet-",
         "mnuSpelling- mnuVoetregels",
         "Inschrijfprijzen... | Verschilanalyse inschrijfprijzen... | Invullijst... | "
         "Dagrapport... | Weekrapport... | Termijnstaat... | Staat van afrekening... | "
         "Eindafrekening... | Extra declaraties... | Overzicht termijnen... | Postenboek... | "
         "Tarievensamenvatting... | Basisgegevens risicoregeling... | Verrekening "
         "risicoregeling... | Kostenverdeling... | Budgetten... | Bestek...",
         administration(false), true},
        {"a risk settlement of a framework agreement, not yet definitive", bestek, plain,
         as_opened, "ADMI",
         "mnuB mnuC mnuA* mnuV- mnuK- (mnuWerkbeschrijvingen) (mnuInschrijvingsstaat) "
         "(mnuAanwijzingen) (mnuMaatregelen) (mnuDeficodesPost) mnuWeekrapport* (mnuRR) "
         "mnuRRRaam (mnuTarievenlijst)",
         every_insertion, "mnuSpelling mnuVoetregels",
         "Inschrijfprijzen... | Verschilanalyse inschrijfprijzen... | Invullijst... | "
         "Dagrapport...- | Weekrapport...- | Termijnstaat...- | Staat van afrekening...- | "
         "Eindafrekening...- | Extra declaraties...- | Overzicht termijnen...- | "
         "Postenboek...- | Tarievensamenvatting...- | Basisgegevens risicoregeling...- | "
         "Verrekening risicoregeling raambestek...- | Kostenverdeling... | Budgetten... | "
         "Bestek...",
         administration(true)},
        {"the general bestek file, read-only: the Insert and Format pads are disabled", "",
         general_file, as_opened, "BSTK",
         "mnuB* mnuC mnuA mnuV- mnuK- mnuWerkbeschrijvingen* mnuInschrijvingsstaat "
         "mnuAanwijzingen (mnuMaatregelen) mnuDeficodesPost (mnuWeekrapport) (mnuRR) "
         "(mnuRRRaam) (mnuTarievenlijst)",
         "pad- mnuVrij1- mnu10- mnu30- mnu22- mnuNota- mnuIns- mnuDoc- (mnuWeekrap) "
         "mnuInsbiljet-",
         "pad- mnuSpelling (mnuVoetregels)",
         "Bestek... | Inschrijvingsstaat... | Bouwstoffen... | Foutrapport..."},
        {"a safety-and-health plan in its own module, its measures shown", bestek, plain, vg_plan,
         "VGPL",
         "mnuB mnuC mnuA mnuV* mnuK- mnuWerkbeschrijvingen* mnuInschrijvingsstaat "
         "mnuAanwijzingen mnuMaatregelen* mnuDeficodesPost (mnuWeekrapport) (mnuRR) "
         "(mnuRRRaam) (mnuTarievenlijst)",
         every_insertion, spelling, "Veiligheids- en gezondheidsplan..."},
        {"the same plan prints beside the bestek, its risks still shown after the plan's module",
         bestek, plain, vg_plan, "BSTK",
         "mnuB* mnuC mnuA mnuV mnuK- mnuWerkbeschrijvingen* mnuInschrijvingsstaat "
         "mnuAanwijzingen mnuMaatregelen* mnuDeficodesPost (mnuWeekrapport) (mnuRR) "
         "(mnuRRRaam) (mnuTarievenlijst)",
         every_insertion, spelling,
         "Bestek... | Inschrijvingsstaat... | Veiligheids- en gezondheidsplan... | "
         "Bouwstoffen... | Foutrapport..."},
        {"an inspection plan in its own module", bestek, plain, inspection_plan, "KEUR",

         "mnuB mnuC mnuA mnuV- mnuK* mnuWerkbeschrijvingen* mnuInschrijvingsstaat "
         "(mnuAanwijzingen) (mnuMaatregelen) mnuDeficodesPost (mnuWeekrapport) (mnuRR) "
         "(mnuRRRaam) (mnuTarievenlijst)",
         every_insertion, spelling,
         "Kwaliteits- en keuringsplan... | Kwaliteits- en keuringsplan binnen het bestek..."},
    };
    for (const kind_case& c : cases) {
        SCOPED_TRACE(c.why);
        // A notice opened as a file reports the tender rows it may not hold.
        const bool notice = c.templ == received_notice_table;
        if (notice) prompts_.answer(ui::button::ok);
        tarnok::frmbestek& w = c.opened(c.templ);
        if (notice) {
            ASSERT_FALSE(prompts_.questions.empty());
            EXPECT_NE(prompts_.questions.back().text.find("verwijderd"), std::string::npos);
        }
        tarnok::locals& l = w.window_locals();
        if (c.saved) saved_settings::save_settings(l, w.session(), w.name(), c.saved);
        c.before(w);
        go_row(w, "23", notice ? "010001100" : "01000100", 1);
        into_module(w, c.module);
        ASSERT_EQ(l.fold_mode, c.module);
        if (c.definitive) {
            // The start of work saved without the weeks of a period: the properties say so.
            prompts_.answer(ui::button::ok);
            ASSERT_TRUE(into_definitive_administration(w, answer_properties_));
            w.set_ischanged(false);
        }
        // The administration opens on its weekly report; the others are read in the work
        // descriptions, which the user chooses in the View menu.
        if (l.fold_mode == "ADMI") {
            EXPECT_EQ(l.fold_romp, 3);
        } else {
            ASSERT_TRUE(menus_->omenupad(3)->find("mnuWerkbeschrijvingen")->run());
            ASSERT_EQ(l.fold_all, 1);
            ASSERT_EQ(l.fold_romp, 1);
        }
        w.menubeeld();
        const auto pad_state = [](const commandbar::pad& p) {
            return std::string(p.enabled() ? "" : "pad- ");
        };
        EXPECT_EQ(states(*menus_->omenupad(3),
                         {"mnuB", "mnuC", "mnuA", "mnuV", "mnuK", "mnuWerkbeschrijvingen",
                          "mnuInschrijvingsstaat", "mnuAanwijzingen", "mnuMaatregelen",
                          "mnuDeficodesPost", "mnuWeekrapport", "mnuRR", "mnuRRRaam",
                          "mnuTarievenlijst"}),
                  c.view);
        const commandbar::pad& insert = *menus_->omenupad(4);
        EXPECT_EQ(pad_state(insert) +
                      states(insert, {"mnuVrij1", "mnu10", "mnu30", "mnu22", "mnuNota", "mnuIns",
                                      "mnuDoc", "mnuWeekrap", "mnuInsbiljet"}),
                  c.insert);
        const commandbar::pad& format = *menus_->omenupad(11);
        EXPECT_EQ(pad_state(format) + states(format, {"mnuSpelling", "mnuVoetregels"}), c.format);
        EXPECT_EQ(shown_entries(*menus_->omenuafdrukken[1]), c.print);
        // The captions a stand-alone estimate renames.
        const bool estimate = std::string(c.why).starts_with("a stand-alone estimate");
        EXPECT_EQ(insert.find("mnu22")->caption(),
                  estimate ? "&Bestekspost in de werkbeschrijvingen"
                           : "Bestekspost in deel 2.2. &Nadere beschrijving");
        EXPECT_EQ(insert.find("mnuVrij1")->caption(),
                  estimate ? "Paragraaf in het vrije ge&deelte voor begroting"
                           : "Paragraaf in het vrije ge&deelte voor bestek");
        // Only the document menu names the element estimate's build-up lines.
        EXPECT_EQ(l.level, std::string(c.why).starts_with("an element estimate"));
        if (l.fold_mode == "CALC") {
            tarnok::refresh_context_menu(*menus_, w.menu_view());
            EXPECT_EQ(menus_->omenupad(9)->find("mnuToevoegenTarief")->caption(),
                      l.level ? "Element aanvullen..." : "Tarief aanvullen...");
        }
        w.close();
        QApplication::processEvents();
    }
}

} // namespace
