#pragma once
// The Edit menu (pad 2, "Bewerken"): made once, refreshed for the active document window
// by its module and state. The captions of undo and redo name the step they act on, those
// of cut, copy and paste what they would take. Every refresh hands its items to the
// standard and administration toolbars and then refreshes the calculation, font and
// format toolbars.

#include "menus/kelm.h"
#include "menus/menu_window.h"

#include <functional>
#include <optional>
#include <string>

namespace tarnok {

struct edit_menu_env
{
    bool stamgegevenswijzigen = false; // "Werkpakket bewaren..." is offered
    bool reed = false, bol = false;    // log-ins of the two online services are stored
    bool isvgplan = false;             // the safety-and-health module
    std::string reed_name{};           // the online cost-data library's name
    std::function<bool()> gereedmelden{};
    // The current row of the selected table, for the skip-for conditions at idle.
    std::function<std::optional<menu_line>()> selected_line{};
};

void add_edit_menu(kelm& k, edit_menu_env env);

// The refresh; without a window every item goes off.
void menu_bewerken(kelm& k, const menu_window* window = nullptr);
// Only the undo and redo items.
void menu_bewerken_undo(kelm& k, const menu_window& window);
// Only the captions of cut, copy and paste.
void knoppen_kopierenplakken(kelm& k, const menu_window& window);
std::string watkopieren(const menu_window* window, const std::string& caption);
std::string watplakken(const menu_window* window, const std::string& caption);

// The skip-for conditions of "Prijs overnemen" and "Werkpakket bewaren" on a row: true
// disables the item.
bool skip_prijsovernemen(const std::optional<menu_line>& line);
bool skip_bewaren(const std::optional<menu_line>& line);

} // namespace tarnok
