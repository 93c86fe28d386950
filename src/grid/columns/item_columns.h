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

// `kolompostwerkpakket` shows a build-up line's element number (a work package's head line
// its package number) and takes the number of a tariff or work package typed on an entry
// line that the calculation opened ("nieuwtarief", "nieuwwerkpakket"): a new tariff line
// as one undo step "Tarief <number> toevoegen", a work package or any entry of a layered
// build-up through `calc.addfromelement`. On an existing tariff line another number is
// one step "Tariefnummer aanpassen"; retyping its own number stores nothing. An empty
// entry or Escape goes back to the row the entry started on (`oldrecno` of the sheet) and
// changes nothing.
class kolompostwerkpakket : public kolom
{
public:
    kolompostwerkpakket();
    std::optional<bool> wijzigbaar() override;
    void startedit(std::string_view word) override;
    void opslaan() override;
    void escape() override;
    void afdrukken(int y) override;

    // What the entry was opened with: the kind ("Tarief" or "Werkpakket"), the item, the
    // work-package argument, `postext` and the row the entry started on; the set is in
    // `extrainfo4`, the level in `extrainfo5`.
    std::string extrainfo, extrainfo2, extrainfo3, extrainfo6;
    long currrecno = 0;

private:
    void back();
    void store_new_tariff();
    // False when the number is the line's own (nothing stored).
    bool store_other_number();
};

void register_item_columns();

} // namespace tarnok
