/*
 * Shows the tree popup for different nodes and modules and the text box popup for different
 * selections and clipboards, then reads the slots back from the kelm's pads. Both popups reuse
 * pads that initmenu made once, so each showing has to set the slots anew. The commands in the
 * slots are parsed again with the command bar's own parser, to prove that file names and captions
 * arrive unchanged at the method they are meant for.
 */
#include "menus/popup_menus.h"

#include "gui_app.h"
#include "platform/commandbar/bound_commands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using tarnok::kelm;
using tarnok::tree_node;

class popup_menus_test : public testing::Test, with_gui
{
protected:
    // The popup parts are added before initmenu, which leaves the pads ready to be filled by the
    // tests.
    void SetUp() override
    {
        k = std::make_unique<kelm>(window, tarnok::kelm_env{});
        tarnok::add_popup_menus(*k);
        k->initmenu();
    }
    // The visible slots, "|" before one that begins a group.
    std::string shown() const
    {
        std::string out;
        for (const auto& i : k->omenupad(19)->items())
            if (i->visible())
                out += (out.empty() ? "" : " / ") + std::string(i->begin_group() ? "|" : "") +
                       i->caption();
        return out;
    }
    // The method and first argument a slot's command reaches through the dispatcher.
    std::pair<std::string, std::string> reached(int slot) const
    {
        // Slots are counted from 1 over the whole pad, hidden ones included. A number beyond the
        // pad makes at() throw, which fails the test.
        const auto& item = k->omenupad(19)->items().at(static_cast<std::size_t>(slot - 1));
        const auto outer = commandbar::parse_call(item->command());
        // A command that does not parse is returned as text, so the failed comparison prints it.
        if (!outer) return {"unparsed", item->command()};
        const auto inner = commandbar::parse_call(commandbar::text_argument(outer->arguments, 0));
        if (!inner) return {"unparsed inner", commandbar::text_argument(outer->arguments, 0)};
        return {inner->name, commandbar::text_argument(inner->arguments, 0)};
    }

    QMainWindow window;
    // Declared after window and therefore destroyed before it, since the kelm works on that
    // window.
    std::unique_ptr<kelm> k;
};

TEST_F(popup_menus_test, each_kind_of_node_gets_its_entries_in_order)
{
    QTemporaryDir dir;
    const std::string pdf = dir.filePath("tekening.pdf").toStdString();
    // The linked files really exist on disk while the test runs; the temporary directory removes
    // them at the end.
    std::ofstream(pdf) << "%PDF";
    const std::string dwg = dir.filePath("tekening.dwg").toStdString();
    std::ofstream(dwg) << "x";
    const struct
    {
        const char* why;
        tree_node node;
        const char* module;
        const char* entries; // empty: no popup
    } cases[] = {
        {"the forms folder",
         {"RF_", "Registratieformulieren", "", ""},
         "BSTK",
         "|Registratieformulier invoegen..."},
        {"a form folder",
         {"RF3_", "Keuring", "", "Registratieformulieren"},
         "ADMI",
         "|Nieuwe versie maken... / |Registratieformulier invoegen..."},
        {"a workbook version",
         {"RFkeuring001.xls", "versie 001", "/f/keuring001.xls", "Keuring"},
         "BSTK",
         "Openen... / Afdrukken... / Eigenschappen... / |Nieuwe versie maken... / "
         "|Registratieformulier invoegen..."},
        {"the documents folder",
         {"DC_", "Documenten", "", ""},
         "BSTK",
         "Document invoegen... / Map invoegen..."},
        {"a printable linked file",
         {"DC4_", "tekening", pdf, ""},
         "BSTK",
         "Openen... / Eigenschappen... / Afdrukken... / |Document invoegen... / Map invoegen... / "
         "Document verwijderen..."},
        {"a drawing is not printed",
         {"DC5_", "tekening", dwg, ""},
         "BSTK",
         "Openen... / Eigenschappen... / |Document invoegen... / Map invoegen... / "
         "Document verwijderen..."},
        {"part 3 in the calculation", {"30_", "Deel 3", "", ""}, "CALC", "Deel 3 afdrukken..."},
        {"part 3 in the administration", {"30_", "Deel 3", "", ""}, "ADMI", ""},
        {"the tender form",
         {"40", "Inschrijving", "", ""},
         "BSTK",
         "Inschrijvingsstaat afdrukken..."},
        {"the tariffs", {"80", "Tarieven", "", ""}, "CALC", "Tarieven afdrukken..."},
        {"another part", {"01", "Deel 1", "", ""}, "BSTK", ""},
    };
    for (const auto& c : cases) {
        // A previous showing leaves nothing behind.
        tarnok::menu_popuptree(*k, {"RFx001.xls", "versie 001", "/f/x001.xls", "X"}, "BSTK");
        // The result tells whether there is anything to pop up. An empty entries string starts
        // with the terminating zero, so it expects false.
        EXPECT_EQ(tarnok::menu_popuptree(*k, c.node, c.module), *c.entries != 0) << c.why;
        if (*c.entries) {
            EXPECT_EQ(shown(), c.entries) << c.why;
        }
    }
    tarnok::menu_popuptree(*k, {"30_", "Deel 3", "", ""}, "CALC");
    // The part number comes from the node's key: "30_" gives '30'.
    EXPECT_EQ(k->omenupad(19)->items()[0]->command(),
              "oapp.doform('frmafdrukraw', 'preview', 'Calculatie', '30')");
    tarnok::menu_popuptree(*k, {"DC12_", "x", "/d/plan.dwg", ""}, "BSTK");
    // Both arguments are derived: "/d/plan.dwg" is cut to its file name and the key "DC12_" gives
    // '12'. A drawing has no print entry, so deleting is the fifth slot, index 4.
    EXPECT_EQ(k->omenupad(19)->items()[4]->command(),
              "gcStatehandler.execute2(\"bestek.deldocument('plan.dwg', '12')\")");
    EXPECT_EQ(k->omenupad(19)->items()[2]->command(),
              "gcStatehandler.execute('bestek.insertdocument()')");
}

TEST_F(popup_menus_test, a_tag_reaches_its_method_whole_whatever_quotes_it_holds)
{
    // A tag with both kinds of quote cannot simply be put between either kind, and a tag with one
    // kind can clash with the quotes of the outer command.
    for (const std::string tag : {"/p/plain.xls", "/p/o'neil.xls", "/p/\"quoted\".xls",
                                  "/p/it's \"both\".xls", "'\"'\"", "\"'"}) {
        ASSERT_TRUE(tarnok::menu_popuptree(*k, {"DC1_", "doc", tag, ""}, "BSTK"));
        EXPECT_EQ(reached(1), (std::pair<std::string, std::string>{"bestek.documentopenen", tag}))
            << tag;
        EXPECT_EQ(reached(2),
                  (std::pair<std::string, std::string>{"bestek.documenteigenschappen", tag}))
            << tag;
    }
    // For a form folder it is the caption, not the tag, that becomes the argument, so the caption
    // needs the same care with quotes.
    ASSERT_TRUE(tarnok::menu_popuptree(*k, {"RF1_", "it's \"x\"", "", ""}, "BSTK"));
    EXPECT_EQ(reached(1), (std::pair<std::string, std::string>{
                              "bestek.nieuweversieregistratiedocument", "it's \"x\""}));
}

TEST_F(popup_menus_test, the_text_box_entries_follow_the_selection_and_the_clipboard)
{
    // The pad stays the same object through all showings, so one pointer serves the whole loop.
    const commandbar::pad* pad = k->omenupad(29);
    // The four combinations show that cut and copy depend on the selection alone and paste on the
    // clipboard alone.
    const struct
    {
        bool selection;
        const char* clipboard;
    } cases[] = {{false, ""}, {true, ""}, {false, "tekst"}, {true, "tekst"}};
    for (const auto& c : cases) {
        // Set before the popup is shown, because the showing decides then whether paste is
        // enabled.
        QGuiApplication::clipboard()->setText(c.clipboard);
        tarnok::menu_popuptextbox(*k, c.selection);
        // Entries that cannot be used are greyed, not hidden, so the popup keeps its shape.
        for (const char* name : {"mnuKnippen", "mnuKopieren", "mnuPlakken"})
            EXPECT_TRUE(pad->find(name)->visible()) << name;
        EXPECT_EQ(pad->find("mnuKnippen")->enabled(), c.selection);
        EXPECT_EQ(pad->find("mnuKopieren")->enabled(), c.selection);
        EXPECT_EQ(pad->find("mnuPlakken")->enabled(), *c.clipboard != 0);
    }
    // The entries send the key combination instead of calling an editing method.
    EXPECT_EQ(pad->find("mnuKnippen")->command(), "keyboard('{CTRL+X}')");
    EXPECT_EQ(pad->find("mnuPlakken")->command(), "keyboard('{CTRL+V}')");
}

} // namespace
