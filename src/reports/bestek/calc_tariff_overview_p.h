#pragma once
// The tariff overview's rows: one per calculation line as collected and priced, then
// grouped into the print lines of a breakdown.

#include <string>
#include <variant>
#include <vector>

namespace tarnok {

struct tariff_line
{
    std::string indicatief, nummer, omschrijf, aard_regel, eenheid, nivo, levnr;
    std::string sapbo, sapdisp, sapactiv, sapqual, postnr, tekst, chapter;
    double hoeveelhd = 0, hoevlevel0 = 0, werksoort = 0, calcset = 0, perc1 = 0, perc2 = 0;
    double prijs = 0, bedragex = 0, totaal = 0, totaalex = 0, prijsindex = 0, kostentype = 0;
    double level = 0, type = 0;
    int btw_code = 4;
};

using tariff_key = std::vector<std::variant<double, std::string>>;

// Rows grouped on `key` and sorted by it: quantities summed, every other field from the
// group's last row in `rows`' order.
std::vector<tariff_line> group_tariff_lines(const std::vector<tariff_line>& rows,
                                            tariff_key (*key)(const tariff_line&, bool),
                                            bool by_number);

} // namespace tarnok
