#pragma once
// The View menu (pad 3, "Beeld"): modules, views, deficodes, explorer and structure pane.
// Its refresh for a document window is the hub of the window's menus: after its own items
// it refreshes the Insert and Format menus, the print popups, the Window and File menus
// and the go-to-part button, in that order. Every item hands its enabled state and check
// mark to the standard toolbar's button of its name.

#include "menus/kelm.h"
#include "menus/menu_window.h"

#include <functional>

namespace tarnok {

struct view_menu_env
{
    bool v_isbestek = true;
    bool iskeet = false;
    std::function<bool()> explorer_open{}; // the explorer window `_catalogus` exists
};

void add_view_menu(kelm& k, view_menu_env env);
// The refresh; without a window only the explorer item stays on.
void menu_beeld(kelm& k, const menu_window* window = nullptr);

} // namespace tarnok
