#pragma once
// The administration's columns of the weekly-report and cost-split views: progress per
// item and day (kept in the window's administration table, one record per item and day
// and one summary record per item), the processed totals and percentages the sheet sums
// for each drawn item, the expected figure spread over the computed tail items, and the
// cost kind and overrun share of cost-split rows. Drawing writes nothing; the stores
// write only the records and fields named here. The administration records no undo steps.

#include "grid/kolom.h"

namespace tarnok {

// The day quantity; `kolompostpercdagverwerkt` types the same as a percentage of the
// item's quantity basis. An overrun of more than a tenth on a non-settled item is asked
// first when the user's setting says so.
class kolompostverwerkt : public kolom
{
public:
    kolompostverwerkt();
    std::optional<bool> wijzigbaar() override;
    void startedit(std::string_view word) override;
    void opslaan() override;
    void afdrukken(int y) override;

protected:
    // The day quantities before and after typing, from `bewaar` and the buffer.
    virtual std::pair<double, double> quantities(double basis) const;
    bool percentage_ = false;
};

class kolompostpercdagverwerkt : public kolompostverwerkt
{
public:
    kolompostpercdagverwerkt();
    std::optional<bool> wijzigbaar() override;
    void startedit(std::string_view word) override;
    void afdrukken(int y) override;

protected:
    std::pair<double, double> quantities(double basis) const override;
};

class kolompostpercverwerkt : public kolom
{
public:
    kolompostpercverwerkt() { uitlijnen = 3; }
    std::optional<bool> wijzigbaar() override { return false; }
    void afdrukken(int y) override;
};

// Serves `posttotaalverwerkt`, `posttotaalteverwerken` and `posttotaalverwerkttot`.
class kolomposttotaalverwerkt : public kolom
{
public:
    kolomposttotaalverwerkt() { uitlijnen = 3; }
    std::optional<bool> wijzigbaar() override { return false; }
    void afdrukken(int y) override;
};

class kolompostverwachting : public kolom
{
public:
    kolompostverwachting();
    std::optional<bool> wijzigbaar() override;
    void startedit(std::string_view word) override;
    void opslaan() override;
    void afdrukken(int y) override;
};

// Serves `postadmikostensoort` and `decladmikostensoort`; the list editor stores.
class kolompostadmikostensoort : public kolom
{
public:
    kolompostadmikostensoort() { uitlijnen = 1; }
    std::optional<bool> wijzigbaar() override;
    void startedit(std::string_view word) override;
    void afdrukken(int y) override;
};

class kolompostadmikostenperc : public kolom
{
public:
    kolompostadmikostenperc();
    std::optional<bool> wijzigbaar() override;
    void opslaan() override;
    void afdrukken(int y) override;
};

void register_admin_columns();

} // namespace tarnok
