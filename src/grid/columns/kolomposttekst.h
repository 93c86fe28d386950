#pragma once
// `kolomposttekst`, the text column of the item, claim, discount, tariff and
// registration-form layouts, and the start of editing of the unit column
// `kolomposteenheid`. `register_grid_columns` puts both in the column factory.

#include "grid/kolom.h"

namespace tarnok {

class kolomposttekst : public kolom
{
public:
    void afdrukken(int y) override;
    std::optional<bool> wijzigbaar() override { return true; }
    // Keeps the three variation forms equal after their text changed.
    void opslaan() override;
};

// The unit of items, their lines, calculation lines, claims, tariffs and form lines.
// A euro unit is written "EUR"; storing the unit of an item row carries unit, code and
// quantity to its head record.
class kolomposteenheid : public kolom
{
public:
    kolomposteenheid();
    std::optional<bool> wijzigbaar() override;
    void startedit(std::string_view word) override;
    void opslaan() override;
    void afdrukken(int y) override;
};

void register_grid_columns();

} // namespace tarnok
