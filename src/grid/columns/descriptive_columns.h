#pragma once
// The code, deficode and information-quantity columns of the item layout.
//
// `kolompostcode` serves four ids: the settlement code of an item
// ("postcodehoeveelheid"), the code of a material line ("postcodebouwstof"), the
// completed mark of the administration ("postcodegereed", never edited) and the phase of
// a safety-plan risk ("vgfase"). It edits through an in-place list, which stores.
//
// `kolompostdeficode` shows a row's deficode in six sub-columns; it has no buffer: the
// sheet opens the deficode choice of the item instead.
//
// `kolompostinlichting` is the quantity for information of material lines and sub-items;
// a sub-item's quantity carries proportionally to its lines.

#include "grid/kolom.h"

namespace tarnok {

class kolompostcode : public kolom
{
public:
    kolompostcode() { uitlijnen = 1; }
    std::optional<bool> wijzigbaar() override;
    // Names the in-place list: `cbovgplan` for the phase, `cbocodehvh` otherwise.
    void startedit(std::string_view word) override;
    void afdrukken(int y) override;
};

class kolompostdeficode : public kolom
{
public:
    kolompostdeficode() { uitlijnen = 3; }
    std::optional<bool> wijzigbaar() override;
    // Draws the digits in their sub-columns; the buffer holds the six sub-columns as
    // they are shown (a blank where nothing is drawn).
    void afdrukken(int y) override;
};

class kolompostinlichting : public kolom
{
public:
    kolompostinlichting();
    std::optional<bool> wijzigbaar() override;
    void startedit(std::string_view word) override;
    void opslaan() override;
    void afdrukken(int y) override;
};

void register_descriptive_columns();

} // namespace tarnok
