#pragma once
// The flag rules of switching a document window's module and view. The window runs the
// steps around them (finishing the cell, filtering, menus, redraw); these only decide
// what the view flags of `locals` become.

#include "document/locals.h"

#include <string_view>

namespace tarnok::views {

// The view flags a module starts with when the window switches to it from another
// module; switching to the module already active keeps them. Unknown modules ("BUDG")
// change nothing.
void set_module_flags(tarnok::locals& l, std::string_view old_module, std::string_view new_module);

// The window's module set to `module` and its view flags with it (`set_module_flags`); the
// settings' save keeps it for the next opening.
void switch_module(tarnok::locals& l, std::string_view module);

// Applies a view code of the View menu to the flags. False for a code that changes
// nothing: "XX" (only the menus are refreshed) and codes it does not know.
// "Aanwijzingen CROW" is the instruction toggle below, not handled here.
bool set_view_flags(tarnok::locals& l, std::string_view code);

// The instruction toggle's next state: both flags on from both off; from both on the
// first goes off and the second stays on exactly when a visible item text holds "[";
// from any other state both go off. Returns whether the instructions are shown now.
bool toggle_instructions(tarnok::locals& l, bool bracket_in_item_text);

} // namespace tarnok::views
