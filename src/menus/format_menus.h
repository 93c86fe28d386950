#pragma once
// The format toolbar (font name, character styles, list styles, page break) and the
// Format menu (pad 11, "Opmaak"): made once at the build, refreshed for the active
// document window. The toolbar shows the format at the caret, a pending toggle for the
// next typed text inverting its button; its font list takes up to twenty fonts chosen
// during the run.

#include "menus/kelm.h"
#include "menus/menu_window.h"

#include <string>

namespace tarnok {

struct format_env
{
    bool flexcell = false; // the spreadsheet-grid control was found: the symbol chooser
};

inline constexpr int spare_fonts = 20;

// Registers the toolbar and the menu with the builder's build and with `menusvisible`.
void add_format_menus(kelm& k, format_env env);

// The refresh of the toolbar: off without a document, else the format at the caret.
void toolbar_opmaak(kelm& k, bool enabled, const menu_window* window = nullptr);
// A font set as pending format goes into the font list, once.
void toolbar_opmaak_font(kelm& k, const std::string& fontname);
// The refresh of the Format menu; without a window every item goes off.
void menu_opmaak(kelm& k, const menu_window* window = nullptr);

} // namespace tarnok
