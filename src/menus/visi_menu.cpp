/*
 * Creates the VISI toolbar's buttons, switches them on and off, and gives pad 12 its command.
 * toolbar_visi has two modes: one adds the buttons, the other sets the states of buttons already
 * on the bar, so the building call must come first. Without a toolbar both modes do nothing, but
 * the pad's command is still registered.
 */
#include "menus/visi_menu.h"

namespace tarnok {

namespace {

constexpr int visi_pad = 12;

} // namespace

void add_visi_menu(kelm& k)
{
    // The building call does not read `enabled`; it is the second call that turns the new buttons
    // off.
    toolbar_visi(k, true, false);
    toolbar_visi(k, false, false);
    k.add_menu_part(visi_pad, [](kelm& k) {
        if (commandbar::pad* p = k.omenupad(visi_pad))
            p->set_command("oapp.visi.visischermopenen");
    });
}

void toolbar_visi(kelm& k, bool build, bool enabled, const std::string& transaction)
{
    commandbar::toolbar* bar = k.otoolbarvisi;
    if (!bar) return;
    if (build) {
        k.createmenubar(*bar, {.name = "mnuNieuweTransactie",
                               .caption = "Nieuw",
                               .picture = "icons\\new-transaction.bmp",
                               .command = "oapp.visi.visischerm.visitransactions.newtransaction"})
            .set_tooltip("Nieuwe transactie");
        commandbar::item& print =
            k.createmenubar(*bar, {.name = "mnuVisiAfdrukken",
                                   .caption = "Afdrukken",
                                   .picture = "icons\\kelm_fileprint.bmp",
                                   .begin_group = true,
                                   .kind = commandbar::button_kind::dropdown});
        const struct
        {
            const char* name;
            const char* caption;
            int number;
        } list[] = {{"mnuVisiAfdrukkenOverzicht", "Transactie-overzicht", 1},
                    {"mnuVisiAfdrukkenBericht", "Bericht", 2},
                    {"mnuVisiAfdrukkenDiagram", "Transactiediagram", 3}};
        // The number becomes the command's argument: "Bericht" runs
        // oapp.visi.visischerm.afdrukken(2).
        for (const auto& e : list)
            k.createmenubar(print, {.name = e.name,
                                    .caption = e.caption,
                                    .command = "oapp.visi.visischerm.afdrukken(" +
                                               std::to_string(e.number) + ")"});
        k.createmenubar(*bar, {.name = "mnuVisiVerversen",
                               .caption = "Verversen",
                               .picture = "icons\\visirefresh.bmp",
                               .command = "oapp.visi.visischerm.verversen"})
            .set_tooltip("Overzicht verversen");
        return;
    }
    // Goes over the bar's own items only; the entries below the print button are handled
    // separately further down.
    for (const auto& button : bar->items())
        if (button->name().starts_with("mnu")) button->set_enabled(enabled);
    // When disabling, the print entries keep their last state, since the button that opens them is
    // off.
    if (!enabled) return;
    // The overview entry is left out of this list, so it does not depend on a transaction. With an
    // empty number the other two are disabled while the print button itself stays on.
    if (commandbar::item* print = bar->find("mnuVisiAfdrukken"))
        for (const char* name : {"mnuVisiAfdrukkenBericht", "mnuVisiAfdrukkenDiagram"})
            if (commandbar::item* entry = print->find(name))
                entry->set_enabled(!transaction.empty());
}

} // namespace tarnok
