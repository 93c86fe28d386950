#pragma once
// The standard, calculation, administration and font toolbars: their buttons, made once
// at the build, and the refreshes that make them follow the active document window. A
// standard or administration button mirrors the menu item of its name: enabled state and
// check mark, never visibility.

#include "menus/kelm.h"
#include "menus/menu_window.h"

#include <functional>
#include <string>
#include <string_view>

namespace tarnok {

// The switches the toolbars are built with, and the ready setting they follow.
struct toolbar_env
{
    bool tarnokproject = false; // the VISI project store is offered
    bool v_isbestek = true;     // the bestek module is available
    bool meetstaat = false;     // the quantity take-off sheet is switched on
    bool tariefsort = true;     // tariffs are sorted: no move buttons
    std::function<bool()> gereedmelden{};
};

inline constexpr int part_slots = 30;

// Registers the four toolbars with the builder's build and keeps the env.
void add_toolbars(kelm& k, toolbar_env env);

// The mirror of a menu item onto the standard toolbar's button of its name.
void toolbar_standard(kelm& k, const commandbar::item& item);
void toolbar_standard(kelm& k, std::string_view name, bool enabled);
// The same onto the administration toolbar; either way the ready button shows exactly
// while `gereedmelden` is on.
void toolbar_administratie(kelm& k, const commandbar::item& item);
void toolbar_administratie(kelm& k, std::string_view name, bool enabled);

// The calculation toolbar: every button takes `enabled`; the total, the take-off sheet
// and the move buttons follow the window's current line.
void toolbar_calculatie(kelm& k, bool enabled, const menu_window* window = nullptr);
// The font toolbar's view switches.
void toolbar_font(kelm& k, bool enabled, const menu_window* window = nullptr);
// The go-to-part list from the window's part titles; it writes nothing into the document.
void toolbar_bestekdelen(kelm& k, const menu_window& window);
// The completed ("mnuAfgerond") or ready ("mnuGereed") button and Edit item.
void knopaanpassen(kelm& k, std::string_view name, const menu_window& window);

// A part title as the go-to-part list shows it.
std::string part_caption(const part_title& title);

} // namespace tarnok
