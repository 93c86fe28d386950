#pragma once
// The print line table `_rawtemp` as the printers read it: rows of a print job in order
// with a current row. The print dialog holds one per job, which its administration kinds
// fill before the preview; the report builders fill it as they draw.

#include <string>
#include <vector>

namespace tarnok {

struct print_row
{
    std::string bestekdeel{}, indicatief{}, tekstrtf{}, code_aanw{}, aard_regel{}, eenheid{},
        hoofdcode{};
    std::string opmaakcode{};
    double regelnr = 0;
    std::string versie_rb{};
    // The figures of an item row.
    double hoeveelhd = 0, calcbedrag = 0, calcperc = 0, prijs = 0, admibedrag = 0, insbedrag = 0;
    std::string code_hvh{}, defi_inh{}, postext{};
    // Characters 1 to 50 the line's text, 51 to 100 fixed-width values of the row.
    std::string tekst{};
    int inraam = 0, btw = 0;
    // The build-up columns of an estimate line.
    std::string wpakket{}, eenheidtar{}, prod_norm{};
    double hvrtarief = 0, aant_norm = 0, prod_kader = 0, perc2 = 0, level = 0;
    // A tariff kept in the document (part "80"): its surcharges and calculation set.
    double perc1 = 0, perc3 = 0, calcset = 0;
    // The record of the document table the row was made from (0: none), on which the
    // calculation engine answers for it.
    long recno = 0;
    // The administration's figures of a statement or report row (see the report methods
    // of the administration): processed in the range and up to its end, done, the
    // settlement price and amount, a claim's text, work kind, expected quantity, the mark
    // of a deviation over 10 %.
    double admihvh = 0, admitot = 0;
    bool gereed = false;
    double eh_prijs = 0, bedrag = 0;
    std::string decltekst{};
    double werksoort = 0, verwacht = 0;
    std::string c10perc{};
    // The summary layout's grouped number (part code and cut item number) or claim key.
    std::string postnr{};
    // A statement row's administration key (item, "*" for a variation), the amount before
    // the period and the day its item was reported done (yyyymmdd; blank when not).
    std::string post{}, wijziging{};
    double admivorig = 0;
    std::string dategereed{};
};

struct print_rows
{
    bool open = false;
    // 9 in a notice of information.
    int indicatief_width = 8;
    // 3 in a calculation-only document.
    int defi_inh_width = 2;
    // Fields that not every print table has.
    bool has_insbedrag = false, has_postext = false;
    // The summary layout of a progress statement has no claim text.
    bool has_decltekst = true;
    std::vector<print_row> rows;
    std::size_t current = 0;

    const print_row* row() const { return current < rows.size() ? &rows[current] : nullptr; }
    const print_row* previous() const { return current > 0 ? &rows[current - 1] : nullptr; }
};

// The row's text as the user sees it: its rich text's plain text, else its plain text
// (rows of older documents hold only that).
std::string plain_of(const print_row& p);

} // namespace tarnok
