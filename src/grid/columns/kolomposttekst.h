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

class kolomposteenheid : public kolom
{
public:
    kolomposteenheid();
    void startedit(std::string_view word) override;
};

void register_grid_columns();

} // namespace tarnok
