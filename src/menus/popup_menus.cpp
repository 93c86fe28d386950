/*
 * Builds and fills two context menus. While the menus are built, the tree's pad gets ten blank
 * items and the text boxes' pad gets cut, copy and paste. For a tree node, the key's prefix and
 * the window's module then choose the captions, icons and command strings that go into the blank
 * items from the first on; the rest stay hidden. The text box menu keeps its items and has just
 * their visibility and enabling refreshed. Both refreshes look their pad up by number and do
 * nothing when it was never made.
 */
#include "menus/popup_menus.h"

#include "platform/text/strings.h"

#include <QClipboard>
#include <QGuiApplication>

#include <filesystem>
#include <system_error>

namespace tarnok {

namespace {

constexpr int tree_pad = popup_tree_pad;
constexpr int textbox_pad = popup_textbox_pad;
// The build and the hiding loop both count to this, so they cover the same slots. The longest
// menu, a linked printable DC node, takes six.
constexpr int slot_count = 10;

// The whole call travels as one quoted argument. A call that already holds single quotes gets
// double ones around it: bestek.documenteigenschappen('a.pdf') becomes
// gcStatehandler.execute2("bestek.documenteigenschappen('a.pdf')").
std::string through_window(const std::string& call)
{
    return "gcStatehandler.execute2(" + command_literal(call) + ")";
}

// Quotes like through_window but goes through `execute`; the two insert commands of DC nodes take
// this route.
std::string on_active_window(const std::string& call)
{
    return "gcStatehandler.execute(" + command_literal(call) + ")";
}

std::string bestek(const std::string& method, const std::string& arguments = {})
{
    return "bestek." + method + "(" + arguments + ")";
}

// True for an existing regular file with one of five extensions, in any case: "Plan.PDF" passes,
// "plan.docx" does not. The error code keeps a failing file look-up from throwing, so it counts as
// not printable.
bool printable(const std::string& tag)
{
    const std::string ext = text::lower(std::filesystem::u8path(tag).extension().string());
    std::error_code ec;
    return (ext == ".doc" || ext == ".xls" || ext == ".rtf" || ext == ".pdf" || ext == ".ppt") &&
           std::filesystem::is_regular_file(std::filesystem::u8path(tag), ec);
}

bool starts_with_any(const std::string& key, std::initializer_list<const char*> parts)
{
    for (const char* p : parts)
        if (key.starts_with(p)) return true;
    return false;
}

} // namespace

void add_popup_menus(kelm& k)
{
    k.add_menu_part(tree_pad, [](kelm& k) {
        for (int n = 1; n <= slot_count; ++n)
            k.createmenubar(tree_pad, {.name = "mnuPopupTree" + std::to_string(n)});
    });
    k.add_menu_part(textbox_pad, [](kelm& k) {
        k.createmenubar(textbox_pad, {.name = "mnuKnippen",
                                      .caption = "Knippen",
                                      .picture = "icons\\kelm_editcut.bmp",
                                      .command = "keyboard('{CTRL+X}')"});
        k.createmenubar(textbox_pad, {.name = "mnuKopieren",
                                      .caption = "Kopiëren",
                                      .picture = "icons\\kelm_editcopy.bmp",
                                      .command = "keyboard('{CTRL+C}')"});
        k.createmenubar(textbox_pad, {.name = "mnuPlakken",
                                      .caption = "Plakken",
                                      .picture = "icons\\kelm_editpaste.bmp",
                                      .command = "keyboard('{CTRL+V}')"});
    });
}

// A false return leaves the slots as the previous node filled them, so the caller must not show
// the pad then.
bool menu_popuptree(kelm& k, const tree_node& node, const std::string& module)
{
    commandbar::pad* pad = k.omenupad(tree_pad);
    if (!pad) return false;
    const std::string& key = node.key;
    const bool document_parts =
        starts_with_any(key, {"05", "10", "11", "21", "22", "23", "30", "32", "38", "40", "80"});
    // RF and DC nodes get a popup in every module, the numbered parts just in BSTK and CALC: key
    // "2103" passes in CALC and is refused in ADMI.
    if (!key.starts_with("RF") && !key.starts_with("DC") &&
        !(document_parts && (module == "BSTK" || module == "CALC")))
        return false;

    // Slots keep their state between showings. Without this reset, a node with two items would
    // still show the third and later items of the node before it, and old group lines would
    // remain.
    for (int n = 1; n <= slot_count; ++n)
        if (commandbar::item* slot = pad->find("mnuPopupTree" + std::to_string(n))) {
            slot->set_visible(false);
            slot->set_begin_group(false);
        }
    int used = 0;
    // Takes the next slot at each call, so the order of the calls is the order in the menu.
    auto fill = [&](const std::string& caption, const char* icon, const std::string& command,
                    bool group = false) {
        commandbar::item* slot = pad->find("mnuPopupTree" + std::to_string(++used));
        if (!slot) return;
        slot->set_caption(caption);
        slot->set_icon(std::string("icons\\") + icon);
        slot->set_command(command);
        slot->set_begin_group(group);
        slot->set_visible(true);
    };
    const std::string tag = command_literal(node.tag);
    if (key.starts_with("RF")) {
        if (!node.tag.empty()) {
            fill("Openen...", "kelm_fileopen.bmp",
                 through_window(bestek("documentopenen", tag + ", .t.")));
            fill("Afdrukken...", "kelm_fileprint.bmp",
                 through_window(bestek("documentafdrukken", tag + ", .t.")));
            fill("Eigenschappen...", "kelm_eigenschappen.bmp",
                 through_window(bestek("documenteigenschappen", tag)));
            // A node with a tag passes its parent's text here, while the untagged branch below
            // passes the node's own text.
            fill("Nieuwe versie maken...", "kelm_nieuweversie.bmp",
                 through_window(
                     bestek("nieuweversieregistratiedocument", command_literal(node.parent_text))),
                 true);
        } else if (text::len(key) > 3) {
            fill("Nieuwe versie maken...", "kelm_nieuweversie.bmp",
                 through_window(
                     bestek("nieuweversieregistratiedocument", command_literal(node.text))),
                 true);
        }
        fill("Registratieformulier invoegen...", "kelm_toevoegen.bmp",
             through_window(bestek("insertregistratiedocument")), true);
    } else if (key.starts_with("DC")) {
        const bool linked = !node.tag.empty();
        if (linked) {
            fill("Openen...", "kelm_fileopen.bmp", through_window(bestek("documentopenen", tag)));
            fill("Eigenschappen...", "kelm_eigenschappen.bmp",
                 through_window(bestek("documenteigenschappen", tag)));
            if (printable(node.tag))
                fill("Afdrukken...", "kelm_fileprint.bmp",
                     through_window(bestek("documentafdrukken", tag + ", .f.")));
        }
        // The group line is drawn only when document items stand above it; an unlinked node starts
        // its menu with this item.
        fill("Document invoegen...", "kelm_toevoegen.bmp",
             on_active_window(bestek("insertdocument")), linked);
        fill("Map invoegen...", "kelm_nieuwemap.bmp",
             on_active_window(bestek("insertdocument", ".t.")));
        if (linked) {
            // The delete call gets the bare file name and the key without its prefix and
            // underscores: key "DC_012" with tag "docs/a.pdf " gives 'a.pdf' and '012'.
            std::string number = key.substr(2);
            std::erase(number, '_');
            const std::string name =
                std::filesystem::u8path(text::rtrim(node.tag)).filename().string();
            fill("Document verwijderen...", "kelm_wissen.bmp",
                 through_window(bestek("deldocument",
                                       command_literal(name) + ", " + command_literal(number))));
        }
    } else {
        // The print form gets the key without underscores and outer blanks as its starting point.
        // In CALC, key "21_03" gives oapp.doform('frmafdrukraw', 'preview', 'Calculatie', '2103').
        // Keys from "40" and "80" replace both kind and caption, whichever module is active.
        std::string start = key;
        std::erase(start, '_');
        start = text::alltrim(start);
        std::string kind = module == "CALC" ? "Calculatie" : "Bestek";
        std::string caption = node.text + " afdrukken...";
        if (key.starts_with("40")) {
            kind = "Inschrijfstaat";
            caption = "Inschrijvingsstaat afdrukken...";
        } else if (key.starts_with("80")) {
            kind = "Tarieven";
            caption = "Tarieven afdrukken...";
        }
        fill(caption, "kelm_filepreview.bmp",
             "oapp.doform('frmafdrukraw', 'preview', " + command_literal(kind) + ", " +
                 command_literal(start) + ")");
    }
    return true;
}

void menu_popuptextbox(kelm& k, bool has_selection)
{
    commandbar::pad* pad = k.omenupad(textbox_pad);
    if (!pad) return;
    for (const char* name : {"mnuKnippen", "mnuKopieren", "mnuPlakken"})
        if (commandbar::item* i = pad->find(name)) i->set_visible(false);
    for (const char* name : {"mnuKopieren", "mnuKnippen"})
        if (commandbar::item* i = pad->find(name)) {
            i->set_visible(true);
            i->set_enabled(has_selection);
        }
    if (commandbar::item* paste = pad->find("mnuPlakken")) {
        paste->set_visible(true);
        // Only text counts: with just a picture on the clipboard, paste is shown but disabled.
        const QClipboard* clipboard = QGuiApplication::clipboard();
        paste->set_enabled(clipboard && !clipboard->text().isEmpty());
    }
}

} // namespace tarnok
