#pragma once
// The columns that exist only in the tariff list (part "80"): the tariff's quantity and
// total in the calculation with its share of the document total, its end date, and the
// master-price switch. The figures are the sheet's, worked out before a tariff line is
// drawn; nothing of them is stored.
//
// The switch (`kolomtariefstam`) is stored by a click: a tariff with its own price goes
// back to the master price when the master data has the tariff and the calculation may
// follow it (`s_tari_aut`), otherwise nothing changes; a tariff that follows the master
// data gets its price as its own. Each switch is one "Intypen" step.

#include "grid/kolom.h"

namespace tarnok {

class kolomtariefstam : public kolom
{
public:
    kolomtariefstam() { uitlijnen = 2; }
    std::optional<bool> wijzigbaar() override;
    void opslaan() override;
    void afdrukken(int y) override;
};

class kolomtariefhoeveelheid : public kolom
{
public:
    kolomtariefhoeveelheid() { uitlijnen = 3; }
    std::optional<bool> wijzigbaar() override { return false; }
    void afdrukken(int y) override;
};

class kolomtarieftotaal : public kolom
{
public:
    kolomtarieftotaal() { uitlijnen = 3; }
    std::optional<bool> wijzigbaar() override { return false; }
    void afdrukken(int y) override;
};

class kolomtariefdatum : public kolom
{
public:
    kolomtariefdatum() { uitlijnen = 1; }
    std::optional<bool> wijzigbaar() override { return false; }
    void afdrukken(int y) override;
};

void register_tariff_list_columns();

} // namespace tarnok
