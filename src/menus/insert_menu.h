#pragma once
// The Insert menu (pad 4, "Invoegen"), absent while the site-hut switch is on: every
// insertion into the open document, the chapters of part 3 from the catalogue open at the
// build. The refresh blocks insertions of a read-only or fixed document and of a
// definitive administration, and speaks of an estimate where the document is one.

#include "menus/kelm.h"
#include "menus/menu_window.h"

#include <functional>
#include <string>
#include <vector>

namespace tarnok {

// A chapter of the catalogue: its two-character code and its title.
struct catalogue_chapter
{
    std::string code, title;
};

struct insert_menu_env
{
    bool iskeet = false;        // the site-hut switch: no Insert menu at all
    bool v_isbestek = true;     // the bestek module
    bool isrvld = false;        // the customer's material list
    bool isregistratie = false; // the data folder holds the standard registration forms
    bool vgplanu = false;       // the data folder holds the execution-phase plan library
    // The chapters of the catalogue open as `cat` in its title order; none: no popup.
    std::function<std::optional<std::vector<catalogue_chapter>>()> chapters{};
};

void add_insert_menu(kelm& k, insert_menu_env env);
// The refresh; without a window every direct item goes off.
void menu_invoegen(kelm& k, const menu_window* window = nullptr);

} // namespace tarnok
