#pragma once
// The context menus of the document-structure tree (pad 19, ten slots filled anew at each
// showing) and of the report text boxes (pad 29: cut, copy, paste).

#include "menus/kelm.h"

#include <string>

namespace tarnok {

// The tree node right-clicked: key, text and tag as the tree gives them, and the text of
// its parent node.
struct tree_node
{
    std::string key, text, tag, parent_text;
};

// The pad of the tree's context menu.
inline constexpr int popup_tree_pad = 19;

// The builder makes pads 19 and 29 with their slots and items.
void add_popup_menus(kelm& k);

// Fills the slots for `node` in the window's module ("BSTK", "CALC", "ADMI", ...); false
// when the node gets no popup. Showing is the caller's (`popup_at_pointer` of pad 19).
bool menu_popuptree(kelm& k, const tree_node& node, const std::string& module);

// The pad of the text boxes' context menu.
inline constexpr int popup_textbox_pad = 29;

// The items for a text box whose selection is or is not empty; paste follows the
// clipboard's text.
void menu_popuptextbox(kelm& k, bool has_selection);

} // namespace tarnok
