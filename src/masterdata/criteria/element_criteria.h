#pragma once
// The criteria of the element window's selection as plain data, for whoever carries a
// selection on (the print dialog hands it to the element list); the filter they make is in
// element_selection.h.

#include <optional>
#include <string>

namespace tarnok {

struct element_criteria
{
    double calcset = 0;
    std::string nivo = "00";
    // A bound pair counts only when both are filled; dates are typed day-month-year.
    std::string van_nummer, tot_nummer;
    std::string van_datum, tot_datum;
    std::string trefwoord;
    int btw = 0; // 0 no selection, else the `btw_code` 1 to 3
    std::optional<double> prijsindex;

    // Whether a criterion beyond set and level is filled.
    // (Defined with the filter, in element_selection.cpp.)
    bool any() const;
};

} // namespace tarnok
