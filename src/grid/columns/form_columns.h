#pragma once
// The columns of the registration forms (part 60): an entry's number or a drawing's
// number, its dates (and the groundwater form's year and week in `jaarmaand`), a change
// letter or GFS number, a drawing's change and the groundwater quantities. A change to
// one of the forms 10, 15 and 20 is copied to the other two.

#include "grid/kolom.h"

namespace tarnok {

// Serves `postnr` and `regtekeningnr`. An entry is never renumbered onto a number its
// form already holds.
class kolomregpostnr : public kolom
{
public:
    kolomregpostnr();
    std::optional<bool> wijzigbaar() override;
    void startedit(std::string_view word) override;
    void opslaan() override;
    void afdrukken(int y) override;
};

// Serves `regdatum`, `regdatum2`, `regjaar` and `regweek`.
class kolomregdatum : public kolom
{
public:
    kolomregdatum();
    std::optional<bool> wijzigbaar() override;
    void startedit(std::string_view word) override;
    void opslaan() override;
    void afdrukken(int y) override;
};

// Serves `regletter` and `reggfsnummer`.
class kolomregletter : public kolom
{
public:
    kolomregletter() { editlengte = 6; }
    std::optional<bool> wijzigbaar() override;
    void opslaan() override;
    void afdrukken(int y) override;
};

class kolomregwijzig : public kolom
{
public:
    kolomregwijzig() { editlengte = 50; }
    std::optional<bool> wijzigbaar() override { return true; }
    void opslaan() override;
    void afdrukken(int y) override;
};

// Serves `regonttrekking` and `reginfiltratie`.
class kolomregwater : public kolom
{
public:
    kolomregwater();
    std::optional<bool> wijzigbaar() override { return true; }
    void opslaan() override;
    void afdrukken(int y) override;
};

void register_form_columns();

} // namespace tarnok
