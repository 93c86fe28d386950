#pragma once
// The columns of the inspection plan ("KP" rows) and the safety-and-health plan ("VG"
// rows and the items' schedule): a point's texts and its three list attributes on its
// first row, the kind of a risk row, and an item's start date and duration, kept on its
// first text row and its head row. The list columns only name their in-place editor.

#include "grid/kolom.h"

namespace tarnok {

// Serves `kptijdstip`, `kpartikel`, `kpafwijking`, `kpcontrolehandeling`, `kpopmerking`.
class kolomkptekst : public kolom
{
public:
    kolomkptekst(std::string field, int length);
    std::optional<bool> wijzigbaar() override;
    void opslaan() override;
    void afdrukken(int y) override;

private:
    std::string field_;
};

// Serves `kpactie`, `kpfrequentie` and `kpverslaglegging`.
class kolomkplijst : public kolom
{
public:
    explicit kolomkplijst(std::string field);
    std::optional<bool> wijzigbaar() override;
    void startedit(std::string_view word) override;
    void afdrukken(int y) override;

private:
    std::string field_;
};

class kolomvgtype : public kolom
{
public:
    std::optional<bool> wijzigbaar() override { return false; }
    void afdrukken(int y) override;
};

// Only a whole date is taken; it is kept as dd-mm-yyyy.
class kolomvgdatum : public kolom
{
public:
    kolomvgdatum();
    std::optional<bool> wijzigbaar() override;
    void opslaan() override;
    void afdrukken(int y) override;
};

class kolomvgduur : public kolom
{
public:
    kolomvgduur();
    std::optional<bool> wijzigbaar() override;
    void opslaan() override;
    void afdrukken(int y) override;
};

void register_plan_columns();

} // namespace tarnok
