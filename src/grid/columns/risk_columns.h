#pragma once
// The risk settlement's product, product amount and date (on calculation lines with the
// framework arrangement, else in the item record of the administration table), the date
// of an extra claim or discount, which is also the key of all the claim's rows, and the
// customer columns of the ERP link and of article and contract numbers.

#include "grid/kolom.h"

namespace tarnok {

class kolomrrproduct : public kolom
{
public:
    kolomrrproduct() { uitlijnen = 1; }
    std::optional<bool> wijzigbaar() override;
    void startedit(std::string_view word) override;
    void afdrukken(int y) override;
};

class kolomrrproductbedrag : public kolom
{
public:
    kolomrrproductbedrag();
    std::optional<bool> wijzigbaar() override;
    void opslaan() override;
    void afdrukken(int y) override;
};

class kolomrrdatum : public kolom
{
public:
    kolomrrdatum();
    std::optional<bool> wijzigbaar() override;
    void opslaan() override;
    void afdrukken(int y) override;
};

// Serves `decldatum` (extra claims) and `kortdatum` (discounts).
class kolomdecldatum : public kolom
{
public:
    kolomdecldatum();
    std::optional<bool> wijzigbaar() override;
    void opslaan() override;
    void afdrukken(int y) override;
};

class kolompostsapbo : public kolom
{
public:
    kolompostsapbo() { uitlijnen = 1; }
    std::optional<bool> wijzigbaar() override;
    void startedit(std::string_view word) override;
    void afdrukken(int y) override;
};

class kolompostsapactiv : public kolom
{
public:
    kolompostsapactiv();
    std::optional<bool> wijzigbaar() override;
    void opslaan() override;
    void afdrukken(int y) override;
};

class kolompostsaptekst : public kolom
{
public:
    kolompostsaptekst() { editlengte = 40; }
    std::optional<bool> wijzigbaar() override;
    void opslaan() override;
    void afdrukken(int y) override;
};

class kolompostsapdisp : public kolom
{
public:
    kolompostsapdisp() { editlengte = 20; }
    std::optional<bool> wijzigbaar() override;
    void opslaan() override;
    void afdrukken(int y) override;
};

// Serves `postartikelnr` and `postcontractnr`; never editable.
class kolompostartikelnr : public kolom
{
public:
    explicit kolompostartikelnr(std::string field) : field_(std::move(field)) {}
    std::optional<bool> wijzigbaar() override { return false; }
    void afdrukken(int y) override;

private:
    std::string field_;
};

void register_risk_columns();

} // namespace tarnok
