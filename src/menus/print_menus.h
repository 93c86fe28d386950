#pragma once
// The print menus: twenty slots in each print popup of the File menu (print, preview, PDF
// by mail) and of the standard toolbar (print, preview, PDF file), filled at every View
// refresh with the reports of the window's module. An item opens the print dialog
// directly, or through the window's print operation, which first makes a print copy.

#include "menus/kelm.h"
#include "menus/menu_window.h"

#include <functional>
#include <string>

namespace tarnok {

struct print_menu_env
{
    bool iskeet = false, issap = false, isvorda = false;
    // `gcStatehandler.isactiveformadministratie`; empty: the window's definitive
    // administration module.
    std::function<bool()> administering{};
};

inline constexpr int print_slots = 20;

// The view code of a print view 1-4: "print", "preview", "pdf", "pdfsend".
std::string print_view_code(int view);

void add_print_menus(kelm& k, print_menu_env env);
// Fills the popup of one view (the toolbar's with `button`) for the window.
void menu_afdrukken(kelm& k, const menu_window& window, int view, bool button);
// Both sets of popups, views 1 to 4 of the menus and then of the toolbar.
void menu_afdrukken_all(kelm& k, const menu_window& window);

} // namespace tarnok
