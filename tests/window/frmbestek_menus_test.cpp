// The toolbars and the Format menu on a real document window: what they show follows the
// window's document, module and caret, and their commands reach the window.

#include "open_window_fixture.h"

#include "app/commands/state.h"
#include "app/shell/qt_form_host.h"
#include "grid/rtfedit.h"
#include "menus/context_menu.h"
#include "menus/toolbars.h"
#include "window/journal/undo.h"

#include <QCursor>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

using namespace window_test;

class frmbestek_menus_test : public open_window_test
{
protected:
    void SetUp() override
    {
        open_window_test::SetUp();
        gcStatehandler_ =
            std::make_unique<tarnok::_state>(host_, [](const tarnok::runtime_error&) {});
        tarnok::gcStatehandler = gcStatehandler_.get();
        gcStatehandler_->bind(app_->commands());
        // The program's own menus and toolbars in place of the fixture's bare builder,
        // without the site-hut switch.
        app_->global->iskeet = false;
        tarnok::kelm_env env;
        env.run = [this](const std::string& c) { app_->commands().run(c); };
        env.active_module = [this]() -> std::optional<std::string> {
            if (tarnok::frmbestek* w = active()) return w->window_locals().fold_mode;
            return std::nullopt;
        };
        env.switches = [] {
            tarnok::kelm_switches on;
            on.iscalc = on.isadmin = true;
            return on;
        };
        menus_ = std::make_unique<tarnok::kelm>(*window_, env);
        tarnok::goKelm = menus_.get();
        tarnok::add_document_menus(*app_, *menus_);
        menus_->initmenu();
    }
    void TearDown() override
    {
        open_window_test::TearDown();
        tarnok::gcStatehandler = nullptr;
    }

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

    tarnok::qt_form_host host_;
    std::unique_ptr<tarnok::_state> gcStatehandler_;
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
    // The template's titles in their normal form; one without a rule as it stands.
    EXPECT_EQ(
        captions,
        (std::vector<std::string>{
            "Vrije gedeelte voor bestek", "Deel 0. Totstandkoming overeenkomst",
            "Deel 1. Algemeen", "Deel 2.1. Algemene gegevens", "Verklaring Deel 2.2",
            "Deel 2.2. Nadere beschrijving", "Deel 3. Bepalingen", "Vrije gedeelte na bestek",
            "Vrije gedeelte voor inschrijvingsdocumenten", "Inschrijvingsbiljet"}));
    ASSERT_NE(part30, nullptr);

    // The entry takes the window to its part.
    go_row(w, "05", "01", 1);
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

    // In the weekly report the completed button shows its item's flag.
    t.go(item);
    const commandbar::item& done = *menus_->otoolbaradministratie->find("mnuAfgerond");
    for (double afgerond : {1.0, 0.0}) {
        t.set("afgerond", xbase::value(afgerond));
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
    tarnok::frmbestek& w = open([](xbase::table& t) {
        t.append_blank();
        t.set("bestekdeel", xbase::value(std::string("05")));
        t.set("indicatief", xbase::value(std::string("02")));
        t.set("regelnr", xbase::value(1.0));
        t.set("tekst", xbase::value(std::string("vet gewoon")));
        t.set("tekstrtf", xbase::value(std::string("{\\rtf1 {\\b vet} gewoon}")));
        t.set("aard_regel", xbase::value(std::string("9")));
    });
    go_row(w, "05", "02", 1);
    tarnok::rtfedit& r = *w.grid_rtfedit();
    r.zetrtf(table(w).recno());
    r.control().select(3, 0);
    const commandbar::toolbar& bar = *menus_->otoolbaropmaak;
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
    go_row(w, "05", "01", 1);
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
    w.mychangefoldmode("ADMI");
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
    tarnok::frmbestek& w = open([](xbase::table& t) {
        // The administration's start date, which the print procedure asks for.
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) == "03" &&
                text::alltrim(t.get("indicatief").as_string()) == "020005")
                break;
        if (t.eof()) {
            t.append_blank();
            t.set("bestekdeel", xbase::value(std::string("03")));
            t.set("indicatief", xbase::value(std::string("020005")));
        }
        t.set("tekst", xbase::value(std::string(22, ' ') + "01-03-2026"));
    });
    std::vector<std::string> dialogs;
    app_->frmafdrukraw = [&](const std::string& view, const std::string& kind) {
        // The print copy is open while the dialog is.
        dialogs.push_back(view + " " + kind + " " + (app_->session().used("zp") ? "zp" : "-"));
    };
    w.mychangefoldmode("ADMI");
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
    go_row(w, "05", "01", 1);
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

    // The same line in the administration module: no editing items.
    w.window_locals().fold_mode = "ADMI";
    QCursor::setPos(w.view_widget()->mapToGlobal(QPoint(x, y_of(w, item))));
    w.grid().rightclick();
    popup->menu()->close();
    EXPECT_FALSE(shown("mnuToevoegen"));
    EXPECT_FALSE(shown("mnuKopieren"));
    EXPECT_TRUE(shown("mnuWeekrapport"));
}

// The Edit menu and the document menu on the real window: what its settings values and
// its current line make of them, each case with its reason.
TEST_F(frmbestek_menus_test, the_edit_and_document_menus_follow_module_state_and_line)
{
    tarnok::frmbestek& w = open();
    struct menu_case
    {
        const char* why;
        const char* module;
        const char* part;
        const char* code;
        std::function<void(tarnok::locals&)> state;
        const char* edit;  // pad 2: add, delete, copy, renumber, fix, weekly report
        const char* popup; // pad 9: add, tariff, delete, renumber, fix, weekly report, note
    };
    const auto none = [](tarnok::locals&) {};
    const menu_case cases[] = {
        {"an item in the bestek", "BSTK", "23", "01000100", none,
         "mnuToevoegen mnuVerwijderen mnuKopieren mnuHernummeren (mnuFixeren) (mnuWeekrapport)",
         "mnuToevoegen (mnuToevoegenTarief) mnuVerwijderen mnuHernummeren (mnuFixeren) "
         "(mnuWeekrapport) mnuNotitie"},
        {"a paragraph: no renumbering", "BSTK", "05", "01", none,
         "mnuToevoegen mnuVerwijderen mnuKopieren (mnuHernummeren) (mnuFixeren) "
         "(mnuWeekrapport)",
         "mnuToevoegen (mnuToevoegenTarief) mnuVerwijderen (mnuHernummeren) (mnuFixeren) "
         "(mnuWeekrapport) mnuNotitie"},
        {"read-only: shown as before, changes disabled", "BSTK", "23", "01000100",
         [](tarnok::locals& l) { l.isreadonly = true; },
         "mnuToevoegen- mnuVerwijderen- mnuKopieren mnuHernummeren- (mnuFixeren) "
         "(mnuWeekrapport)",
         "mnuToevoegen- (mnuToevoegenTarief) mnuVerwijderen- mnuHernummeren- (mnuFixeren) "
         "(mnuWeekrapport) mnuNotitie-"},
        {"an item in the calculation", "CALC", "23", "01000100", none,
         "mnuToevoegen mnuVerwijderen mnuKopieren mnuHernummeren mnuFixeren (mnuWeekrapport)",
         "mnuToevoegen mnuToevoegenTarief mnuVerwijderen mnuHernummeren mnuFixeren "
         "(mnuWeekrapport) mnuNotitie"},
        {"a fixed estimate: only fixing and the note stay", "CALC", "23", "01000100",
         [](tarnok::locals& l) { l.s_tari_aut = false; },
         "mnuToevoegen- mnuVerwijderen- mnuKopieren mnuHernummeren- mnuFixeren "
         "(mnuWeekrapport)",
         "mnuToevoegen- mnuToevoegenTarief- mnuVerwijderen- mnuHernummeren- mnuFixeren "
         "(mnuWeekrapport) mnuNotitie"},
        {"a definitive administration's weekly report", "ADMI", "23", "01000100",
         [](tarnok::locals& l) {
             l.s_admin = true;
             l.fold_romp = 3;
         },
         "(mnuToevoegen) (mnuVerwijderen) (mnuKopieren) (mnuHernummeren) (mnuFixeren) "
         "mnuWeekrapport",
         "(mnuToevoegen) (mnuToevoegenTarief) (mnuVerwijderen) (mnuHernummeren) (mnuFixeren) "
         "mnuWeekrapport mnuNotitie"},
        {"an administration not yet definitive", "ADMI", "23", "01000100",
         [](tarnok::locals& l) { l.fold_romp = 3; },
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
    tarnok::locals& l = w.window_locals();
    for (const menu_case& c : cases) {
        l.isreadonly = false;
        l.s_tari_aut = true;
        l.s_admin = false;
        l.fold_romp = 1;
        l.fold_mode = c.module;
        c.state(l);
        go_row(w, c.part, c.code, 1);
        w.menubewerk();
        tarnok::refresh_context_menu(*menus_, w.menu_view());
        EXPECT_EQ(states(*menus_->omenupad(2), {"mnuToevoegen", "mnuVerwijderen", "mnuKopieren",
                                                "mnuHernummeren", "mnuFixeren", "mnuWeekrapport"}),
                  c.edit)
            << c.why;
        EXPECT_EQ(states(*menus_->omenupad(9),
                         {"mnuToevoegen", "mnuToevoegenTarief", "mnuVerwijderen", "mnuHernummeren",
                          "mnuFixeren", "mnuWeekrapport", "mnuNotitie"}),
                  c.popup)
            << c.why;
    }
}

} // namespace
