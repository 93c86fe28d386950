#pragma once
// The attribute columns of build-up lines and items: supplier and its name, calculation
// set, price index, tariff kind, cost type, work kind, VAT code, alternative item number
// and, in the administration, the changed unit price. The set, the three index columns
// and the VAT code only name their in-place list editor, which stores the choice; the
// others store themselves. None checks a typed number against its master table.

#include "grid/kolom.h"
#include "platform/text/date.h"

namespace tarnok {

class kolompostleverancier : public kolom
{
public:
    kolompostleverancier();
    std::optional<bool> wijzigbaar() override;
    void startedit(std::string_view word) override;
    void opslaan() override;
    void afdrukken(int y) override;
};

// The supplier's name from the supplier table `reken`; empty when it is not open or knows
// no such supplier.
class kolompostleveranciernaam : public kolom
{
public:
    kolompostleveranciernaam() { uitlijnen = 1; }
    std::optional<bool> wijzigbaar() override { return false; }
    void afdrukken(int y) override;
};

class kolompostcalcset : public kolom
{
public:
    kolompostcalcset() { uitlijnen = 1; }
    std::optional<bool> wijzigbaar() override;
    void startedit(std::string_view word) override;
    void afdrukken(int y) override;
};

// Serves `postprijsindex`, `posttariefsoort` and `postkostentype`.
class kolompostprijsindex : public kolom
{
public:
    kolompostprijsindex() { uitlijnen = 1; }
    std::optional<bool> wijzigbaar() override;
    void startedit(std::string_view word) override;
    void afdrukken(int y) override;
};

// A work kind set on an item or heading reaches every item under its first five
// characters and their build-up lines; on a work package's head line, the package's lines.
class kolompostwerksoort : public kolom
{
public:
    kolompostwerksoort();
    std::optional<bool> wijzigbaar() override;
    void startedit(std::string_view word) override;
    void opslaan() override;
    void afdrukken(int y) override;
};

// Serves `postbtw` (items) and `declbtw` (extra claims).
class kolompostbtw : public kolom
{
public:
    kolompostbtw() { uitlijnen = 3; }
    std::optional<bool> wijzigbaar() override;
    void startedit(std::string_view word) override;
    void afdrukken(int y) override;
    // The day the rate list is judged by (tests set it).
    text::date vandaag = text::date::today();
};

class kolompostext : public kolom
{
public:
    kolompostext();
    std::optional<bool> wijzigbaar() override;
    void opslaan() override;
    void afdrukken(int y) override;
};

// Writes the item record of the administration table; the remark and its date are
// written the first time only.
class kolompostgewijzigdeprijs : public kolom
{
public:
    kolompostgewijzigdeprijs();
    std::optional<bool> wijzigbaar() override;
    void opslaan() override;
    void afdrukken(int y) override;
};

void register_attribute_columns();

} // namespace tarnok
