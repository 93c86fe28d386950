#pragma once
// The columns of build-up lines in the calculation module: the production and the norm
// figures from which the engine derives a line's quantity, the unit of the tariff
// quantity, and five cost figures worked out each time a row is drawn (never stored).
// The element number column is `kolompostwerkpakket` (item_columns.h).
//
// A store of a figure recomputes the line's quantity through `calc.sethvhtarief` while
// the window's scroll events are ignored; a work package's production recomputes only its
// lines with a letter norm and takes the item's price over once at the end.

#include "grid/kolom.h"

#include <string>

namespace tarnok {

class kolompostproductie : public kolom
{
public:
    kolompostproductie();
    std::optional<bool> wijzigbaar() override;
    void opslaan() override;
    void afdrukken(int y) override;
};

// The norm figures of a tariff or element line: the field, how it is written and whether
// 0 shows as an empty cell.
class norm_figure_column : public kolom
{
public:
    norm_figure_column(std::string field, int length, int decimals, bool empty_when_zero);
    std::optional<bool> wijzigbaar() override;
    void opslaan() override;
    void afdrukken(int y) override;

private:
    std::string field_;
    bool empty_when_zero_;
};

class kolompostprodkader : public norm_figure_column
{
public:
    kolompostprodkader() : norm_figure_column("prod_kader", 8, 2, true) {}
};

class kolompostaantaltarief : public norm_figure_column
{
public:
    kolompostaantaltarief() : norm_figure_column("aant_norm", 8, 3, false) {}
};

class kolomposthvrtarief : public norm_figure_column
{
public:
    kolomposthvrtarief() : norm_figure_column("hvrtarief", 10, 2, true) {}
};

// The unit of the tariff quantity: shown and stored only, also in a blocked document.
class kolomposteenheidtari : public kolom
{
public:
    kolomposteenheidtari();
    std::optional<bool> wijzigbaar() override;
    void opslaan() override;
    void afdrukken(int y) override;
};

// The read-only cost figures, drawn in the locked colour: which one is the class.
class cost_figure_column : public kolom
{
public:
    enum class figure { kostprijs, kalekostprijs, kaleprijs, deelprijs, deelprijs2 };
    explicit cost_figure_column(figure f) : figure_(f) { uitlijnen = 3; }
    std::optional<bool> wijzigbaar() override { return false; }
    void afdrukken(int y) override;

private:
    std::optional<std::string> shown();
    figure figure_;
};

class kolompostkostprijs : public cost_figure_column
{
public:
    kolompostkostprijs() : cost_figure_column(figure::kostprijs) {}
};
class kolompostkostprijs2 : public cost_figure_column
{
public:
    kolompostkostprijs2() : cost_figure_column(figure::kalekostprijs) {}
};
class kolompostprijs2 : public cost_figure_column
{
public:
    kolompostprijs2() : cost_figure_column(figure::kaleprijs) {}
};
class kolompostdeelprijs : public cost_figure_column
{
public:
    kolompostdeelprijs() : cost_figure_column(figure::deelprijs) {}
};
class kolompostdeelprijs2 : public cost_figure_column
{
public:
    kolompostdeelprijs2() : cost_figure_column(figure::deelprijs2) {}
};

void register_calculation_columns();

} // namespace tarnok
