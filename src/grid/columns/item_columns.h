#pragma once
// The number and main-code columns of the item and tariff-list layouts.
//
// `kolompostnr` shows an item's or heading's number; storing a new number adds the item
// (or heading), storing another number renumbers it with all its rows through the
// window's `omnummer`. In the tariff list it shows the tariff number; storing another
// number there replaces the tariff in the calculation lines that use it. A refused entry
// says why in Dutch, drops its undo step and changes nothing.
//
// `kolomposthoofdcode` is the catalogue main code of an item (and the sequence number of
// an inspection-plan row). Changing it builds the item anew from the catalogue; the old
// rows go only once the new item has been built.

#include "grid/kolom.h"

namespace tarnok {

class kolompostnr : public kolom
{
public:
    kolompostnr();
    std::optional<bool> wijzigbaar() override;
    // "nieuwbestekspost" opens a new item's entry; a tariff-list row takes the element
    // number of 20 characters.
    void startedit(std::string_view word) override;
    void opslaan() override;
    // Cancels a new item's entry.
    void escape() override;
    void afdrukken(int y) override;

    // The result of the last store: stored or handled (true), refused or cancelled.
    bool result = false;

private:
    bool store_item();
    bool store_tariff();
};

class kolomposthoofdcode : public kolom
{
public:
    kolomposthoofdcode();
    std::optional<bool> wijzigbaar() override;
    void startedit(std::string_view word) override;
    void opslaan() override;
    void escape() override;
    void afdrukken(int y) override;

    // The item whose main code is chosen for the first time; empty otherwise.
    std::string nieuwepostnr;

private:
    void store_sequence_number();
    void store_main_code();
};

void register_item_columns();

} // namespace tarnok
