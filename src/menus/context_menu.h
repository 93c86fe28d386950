#pragma once
// The document context menu (pad 9, "mnuPopup"): the popup of a right-click in the body of
// a document window. Its 45 items are made once; before each showing every item is hidden
// and shown again only where its rule holds for the clicked line, the window's module and
// view and the state of the document.

#include "menus/kelm.h"
#include "menus/menu_window.h"

#include <functional>
#include <string>

namespace tarnok {

struct context_menu_env
{
    // Presence at the build: the items exist only when these hold.
    bool reed = false, bol = false; // log-ins of the two online services are stored
    std::string reed_name{};        // the online cost-data library's name
    bool v_isbestek = true;         // the bestek module is available
    bool stamgegevenswijzigen = false;
    bool meetstaat = false; // the quantity take-off sheet is on
    // Read at each showing.
    std::function<bool()> tariefsort{};   // tariffs are sorted: no move items
    std::function<bool()> gereedmelden{}; // completion reports are on
    // No modal window is open and the active window is a document window.
    std::function<bool()> active{};
};

void add_context_menu(kelm& k, context_menu_env env);

// Refreshes every item for the window's current line and column.
void refresh_context_menu(kelm& k, const menu_window& window);

// The refresh, then the popup at the pointer; the chosen item's command runs.
void menu_popup(kelm& k, const menu_window& window);

} // namespace tarnok
