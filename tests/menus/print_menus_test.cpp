/*
 * Fills the print popups of the menus and toolbar buttons from a fake window's state and compares
 * the slots shown with the reports expected for each module. The file menus and toolbars provide
 * the places where the popups hang, so they are added before the print menus, and initmenu then
 * makes them all. Filling reuses a fixed set of twenty slots: it sets caption, command, group line
 * and enabled state, and hides what is not needed.
 */
#include "menus/print_menus.h"

#include "menus/file_menus.h"
#include "menus/toolbars.h"

#include "fake_menu_window.h"
#include "gui_app.h"

#include <QMainWindow>

#include <gtest/gtest.h>

namespace {

using tarnok::kelm;

class print_menus_test : public testing::Test, with_gui
{
protected:
    // Builds a kelm with its popups made but not yet filled. The pdf switch goes to the file
    // menus, and the print environment is taken by value so that its administering function can be
    // replaced.
    std::unique_ptr<kelm> build(tarnok::print_menu_env env = {}, bool pdf = false)
    {
        tarnok::kelm_env e;
        e.run = [this](const std::string& c) { ran.push_back(c); };
        auto k = std::make_unique<kelm>(window, e);
        tarnok::add_file_and_window_menus(*k, {.pdf = pdf});
        tarnok::add_toolbars(*k, {});
        // Replaces whatever the caller passed. The field is read when the function is called, so a
        // test may set administering after build.
        env.administering = [this] { return administering; };
        tarnok::add_print_menus(*k, env);
        k->initmenu();
        return k;
    }

    // The shown slots: caption, and "-" when disabled, "|" before a group.
    static std::vector<std::string> shown(const commandbar::item& popup)
    {
        // Both marks can meet on one slot: a disabled report that opens a group comes out as
        // "|Dagrapport...-".
        std::vector<std::string> out;
        for (const auto& s : popup.items())
            if (s->visible())
                out.push_back(std::string(s->begin_group() ? "|" : "") + s->caption() +
                              (s->enabled() ? "" : "-"));
        return out;
    }

    QMainWindow window;
    bool administering = false;
    std::vector<std::string> ran;
};

TEST_F(print_menus_test, every_popup_has_twenty_hidden_slots_and_view_4_needs_the_converter)
{
    auto k = build();
    for (int view : {1, 2})
        ASSERT_NE(k->omenuafdrukken[std::size_t(view)], nullptr) << view;
    // View 3 has a toolbar button but no menu popup. View 4 has no button, and its menu popup
    // exists only with the PDF converter, so both arrays hold nulls that callers must expect.
    EXPECT_EQ(k->omenuafdrukken[3], nullptr);
    EXPECT_EQ(k->omenuafdrukken[4], nullptr) << "no PDF converter, no send popup";
    for (int view : {1, 2, 3})
        ASSERT_NE(k->obuttonafdrukken[std::size_t(view)], nullptr) << view;
    EXPECT_EQ(k->obuttonafdrukken[4], nullptr);
    const commandbar::item& popup = *k->omenuafdrukken[1];
    ASSERT_EQ(popup.items().size(), 20u);
    EXPECT_EQ(popup.items()[19]->name(), "mnuAfdr20");
    EXPECT_TRUE(shown(popup).empty());
    // The second kelm is a temporary that is gone at the end of this statement, so its popup is
    // only compared with null and not kept.
    EXPECT_NE(build({}, true)->omenuafdrukken[4], nullptr);
}

TEST_F(print_menus_test, each_module_lists_its_reports)
{
    struct row
    {
        const char* why;
        const char* module;
        bool nota, vgplan, forms, forms2, risico, raam;
        // The expected lists depend on this number: in CALC 3 is a stand-alone estimate and 2 one
        // within a bestek; in ADMI 3 leaves most reports disabled.
        int defi;
        const char* ukrs;
        std::vector<std::string> items;
    };
    // The notice row also sets vgplan and forms, which shows that a notice overrules them. With
    // forms2 set the forms entry disappears although forms is set too.
    const row rows[] = {
        {"a notice holds one item",
         "BSTK",
         true,
         true,
         true,
         false,
         false,
         false,
         2,
         "",
         {"Nota van inlichtingen..."}},
        {"a bestek with a plan and old-style forms",
         "BSTK",
         false,
         true,
         true,
         false,
         false,
         false,
         2,
         "",
         {"Bestek...", "Inschrijvingsstaat...", "|Veiligheids- en gezondheidsplan...",
          "|Bouwstoffen...", "Foutrapport...", "|Registratieformulieren..."}},
        {"versioned forms are not printed here",
         "BSTK",
         false,
         false,
         true,
         true,
         false,
         false,
         2,
         "",
         {"Bestek...", "Inschrijvingsstaat...", "|Bouwstoffen...", "Foutrapport..."}},
        {"a stand-alone estimate has no bestek nor building materials",
         "CALC",
         false,
         false,
         false,
         false,
         false,
         false,
         3,
         "",
         {"Inschrijvingsstaat...", "Afdruk zelf samenstellen...", "|Tarieven in bestek...",
          "Samenvatting...", "Tarievensamenvatting...", "Dekkingsoverzicht...", "Budgetten...",
          "|Controle op correctheid calculatie..."}},
        {"an estimate within a bestek",
         "CALC",
         false,
         false,
         false,
         false,
         false,
         false,
         2,
         "",
         {"Inschrijvingsstaat...", "Afdruk zelf samenstellen...", "Bestek...",
          "|Tarieven in bestek...", "Samenvatting...", "Tarievensamenvatting...",
          "Dekkingsoverzicht...", "Bouwstoffen...", "Budgetten...",
          "|Controle op correctheid calculatie..."}},
        {"an administration not definitive, a framework risk settlement",
         "ADMI",
         false,
         false,
         false,
         false,
         true,
         true,
         3,
         "",
         {"Inschrijfprijzen...", "Verschilanalyse inschrijfprijzen...", "Invullijst...",
          "|Dagrapport...-", "Weekrapport...-", "Termijnstaat...-", "Staat van afrekening...-",
          "Eindafrekening...-", "Extra declaraties...-", "|Overzicht termijnen...-",
          "Postenboek...-", "Tarievensamenvatting...-", "|Basisgegevens risicoregeling...-",
          "Verrekening risicoregeling raambestek...-", "Kostenverdeling...", "Budgetten..."}},
        {"the safety plan",
         "VGPL",
         false,
         false,
         false,
         false,
         false,
         false,
         2,
         "",
         {"Veiligheids- en gezondheidsplan..."}},
        {"the inspection plan",
         "KEUR",
         false,
         false,
         false,
         false,
         false,
         false,
         2,
         "",
         {"Kwaliteits- en keuringsplan...", "Kwaliteits- en keuringsplan binnen het bestek..."}},
        {"post-calculation has nothing",
         "PROJ",
         false,
         false,
         false,
         false,
         false,
         false,
         2,
         "",
         {}},
    };
    // One kelm and one window serve all rows, so a long list is followed by a shorter one and
    // leftover slots would show. The last row expects nothing at all right after other modules
    // have filled the popups.
    auto k = build();
    fake_menu_window w;
    for (const auto& r : rows) {
        // Each row writes all of these fields, so no value of the row before it can leak in.
        w.locals.fold_mode = r.module;
        w.locals.s_nota = r.nota;
        w.locals.isvgplan = r.vgplan;
        w.locals.isregistratie = r.forms;
        w.locals.isregistratie2 = r.forms2;
        w.locals.admi_isrisico = r.risico;
        w.locals.admi_isrisicoraam = r.raam;
        w.locals.ukrs_project = r.ukrs;
        w.line.defi_inh_width = r.defi;
        tarnok::menu_afdrukken_all(*k, w);
        // The same list must reach the menu popups of views 1 and 2 and the button popups of views
        // 1 and 3, since menu_afdrukken_all fills them in one call.
        for (commandbar::item* popup : {k->omenuafdrukken[1], k->omenuafdrukken[2],
                                        k->obuttonafdrukken[1], k->obuttonafdrukken[3]})
            EXPECT_EQ(shown(*popup), r.items) << r.why;
    }
}

TEST_F(print_menus_test, an_administration_with_every_condition_fills_all_twenty_slots)
{
    // Needed for the full list, together with the forms, the risk settlement, the project and the
    // administering state set below.
    auto k = build({.issap = true});
    fake_menu_window w;
    w.locals.fold_mode = "ADMI";
    w.locals.isregistratie = true;
    w.locals.admi_isrisico = true;
    w.locals.ukrs_project = "P1";
    w.line.defi_inh_width = 2;
    administering = true;
    // The last argument chooses the place: false fills the menu popup of the view, true the popup
    // under its toolbar button.
    tarnok::menu_afdrukken(*k, w, 2, false);
    const commandbar::item& popup = *k->omenuafdrukken[2];
    const std::vector<std::string> all = shown(popup);
    // Twenty is also the number of slots a popup has, so this combination leaves none free. A
    // further report for this module would need more slots.
    ASSERT_EQ(all.size(), 20u);
    EXPECT_EQ(all.front(), "Inschrijfprijzen...");
    EXPECT_EQ(all[14], "Kostenverdeling...");
    EXPECT_EQ(all.back(), "|Registratieformulieren...");
    // A disabled slot ends in "-" in the list, so a final full stop proves that the slot is
    // enabled.
    for (const std::string& s : all)
        EXPECT_EQ(s.back(), '.') << s << " is enabled while administering";

    // The kinds reach the window's print operation or the dialog with this popup's view.
    EXPECT_EQ(popup.items()[5]->caption(), "Termijnstaat...");
    // The print call has single quotes inside, so it is wrapped in double quotes for the
    // dispatcher. View 2 appears in it as 'preview'.
    EXPECT_EQ(popup.items()[5]->command(),
              "gcStatehandler.execute2(\"printbestek('termijnstaat2', 'preview')\")");
    EXPECT_EQ(popup.items()[0]->command(), "frmafdrukraw('preview', 'Inschrijfprijzen')");
    // This entry opens the dialog with the view alone and names no report.
    EXPECT_EQ(popup.items()[18]->command(), "frmafdrukraw('preview')");

    // The site-hut administration leaves out the billing reports.
    auto keet = build({.iskeet = true});
    tarnok::menu_afdrukken(*keet, w, 1, true);
    EXPECT_EQ(shown(*keet->obuttonafdrukken[1]),
              (std::vector<std::string>{
                  "Inschrijfprijzen...", "Verschilanalyse inschrijfprijzen...", "Invullijst...",
                  "|Dagrapport...", "Weekrapport...", "Postenboek...", "Kostenverdeling...",
                  "Budgetten...", "|Nacalculatie...", "Nacalculatie 2...", "|Bestek...",
                  "|Registratieformulieren..."}));
}

} // namespace
