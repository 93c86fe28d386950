#pragma once
// The figure columns of the grid: quantity, amount, percentage, framework status and
// unit price. Each decides from the current row whether its cell may be edited, reads
// its buffer on leaving the cell, stores it (through the window's calculation engine
// where a figure carries through the item) and draws it. Stores that are refused say so
// through the question box and leave the record as it was.

#include "grid/kolom.h"

namespace tarnok {

class kolomposthoeveelheid : public kolom
{
public:
    kolomposthoeveelheid();
    std::optional<bool> wijzigbaar() override;
    // Decimals and length for the row; the column records its own undo step.
    void startedit(std::string_view word) override;
    void opslaan() override;
    void afdrukken(int y) override;
};

class kolompostbedrag : public kolom
{
public:
    kolompostbedrag();
    std::optional<bool> wijzigbaar() override;
    void opslaan() override;
    void afdrukken(int y) override;
};

class kolompostpercentage : public kolom
{
public:
    kolompostpercentage();
    std::optional<bool> wijzigbaar() override;
    void opslaan() override;
    void afdrukken(int y) override;
    // The field the id shows: perc1, perc2 or perc3.
    std::string field() const;
};

// Display only. An item without a framework status shows the document's default and
// keeps it unstored: drawing never writes.
class kolompostuitraam : public kolom
{
public:
    kolompostuitraam() { uitlijnen = 1; }
    std::optional<bool> wijzigbaar() override { return false; }
    void afdrukken(int y) override;
};

class kolompostprijs : public kolom
{
public:
    kolompostprijs();
    std::optional<bool> wijzigbaar() override;
    // Price decimals; an amount-less tail or currency item starts as changed, and a
    // 96 item proposes "0,15" without storing it before the cell is left.
    void startedit(std::string_view word) override;
    void opslaan() override;
    void afdrukken(int y) override;

private:
    bool proposal_ = false; // the cell was opened changed, without a typing step
};

void register_figure_columns();

} // namespace tarnok
