#pragma once
// `treeviewopties`: the style bits of a tree view. Of the bits only 2, the lines between
// the items, means something here.

class QWidget;

namespace tarnok {

inline constexpr long gwl_style = -16;
inline constexpr long tvs_haslines = 2;

// Reads the window's long value `which` (only the style, -16, is kept), clears
// `clear_bits`, sets `set_bits`, writes it back and repaints the window. A tree view
// (QTreeView) draws lines between its items only while bit 2 is set.
void treeviewopties(QWidget& window, long which, long set_bits, long clear_bits);
// The style bits as treeviewopties keeps them; lines, buttons and lines at the root
// before any change.
long tree_style(const QWidget& window);

} // namespace tarnok
