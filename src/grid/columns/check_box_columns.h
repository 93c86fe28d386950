#pragma once
// The check-box columns: a checked or unchecked icon centred in the cell, and whether a
// click may flip it. The flip itself is the document window's (a left click) or, for
// `postvast`, also the sheet's key input; the columns store nothing of their own.
//
// `kolomvgselect` serves three ids: a safety-plan risk's selection ("vgselect", on the
// risk row only), an inspection point's done mark ("kpklaar", which may be undone only on
// the day it was set) and its checkable-afterwards mark ("kpcontroleerbaar").
// `kolompostvast` is an item's fixed-price mark on its first text row.

#include "grid/kolom.h"

namespace tarnok {

class kolomvgselect : public kolom
{
public:
    kolomvgselect() { uitlijnen = 2; }
    std::optional<bool> wijzigbaar() override;
    void afdrukken(int y) override;
};

class kolompostvast : public kolom
{
public:
    kolompostvast() { uitlijnen = 2; }
    std::optional<bool> wijzigbaar() override;
    void afdrukken(int y) override;
};

void register_check_box_columns();

} // namespace tarnok
