/*
 * Holds the fixed table of import types and finds a row by its key. The dialog takes its title,
 * prompt and warning from the row, and uses the row's module name to look up the procedure to run.
 */
#include "imports/import_types.h"

#include <array>

namespace tarnok {

const char* const multi_user_warning =
    "In een multi-user omgeving kunnen er geen andere gebruikers met het programma werken "
    "tijdens het importeren van de kostenbestanden !";

namespace {

const char* const standard_warning =
    "Let op! Alle werkpakketten en tarieven in de calculatieset worden overschreven maak eerst "
    "een backup van de bestanden voordat u importeert !";
const char* const headings_warning =
    "Het importprogramma genereert zelf tussenkopjes voor de tarieven. U kunt deze aanpassen "
    "bij [Stamgegevens tarieven]";
// The XCalc tariffs show both texts, the work packages only this one, since the second is about
// the headings generated for tariffs.
const char* const xcalc_warning_1 = "Let op 1! Maak eerst een backup van uw XCalc bestanden voor "
                                    "u ze importeert in het RAW programma. ";
const char* const xcalc_warning_2 =
    "Let op 2! Het importprogramma genereert zelf tussenkopjes voor de tarieven. U kunt deze "
    "aanpassen bij [Stamgegevens tarieven]";

// Each row gives key, source label, warning and module name, in that order. A module name must
// equal its key in the module map to the letter, or OK starts nothing. The array size is fixed:
// with a row removed and the size kept, an empty entry stays at the end.
const std::array<import_type, 12>& types()
{
    static const std::array<import_type, 12> t = {{
        {"Archidat", "Archidat GWW-kosten", "", "imp_archidat"},
        {"Elsevier", "SDU Bouwkosten Online", standard_warning, "imp_elsevier"},
        {"ElsevierI", "SDU Bouwkosten Online", standard_warning, "imp_elsevierweb"},
        {"XCalc", "XCalc tarieven", std::string(xcalc_warning_1) + "\r\n" + xcalc_warning_2,
         "impxcalcstam"},
        {"XCalc wp", "XCalc werkpakketten", xcalc_warning_1, "impxcalcwpstam"},
        {"Hesper", "Hesper tarieven", headings_warning, "imp_hespertarieven"},
        {"NRE", "NRE tarieven", headings_warning, "imp_nre"},
        {"Wavin", "Wavin tarieven", headings_warning, "imp_wavin"},
        {"LorvikTarieven", "van Lorvik tarieven", headings_warning, "imp_lorviktarieven"},
        {"RVLDTarieven", "Waterbedrijf Hessendam tarieven", headings_warning, "imp_rvldtarieven"},
        {"RVLDWerkpakketten", "Waterbedrijf Hessendam werkpakketten", headings_warning,
         "imp_rvldwerkpakketten"},
        {"Ibis", "IBIS werkpakketten", standard_warning, "imp_ibis"},
    }};
    return t;
}

} // namespace

const import_type* find_import_type(std::string_view key)
{
    // The match is exact and case-sensitive, so "Elsevier" does not find "ElsevierI". The pointer
    // stays valid because the table is static; callers must test for null.
    for (const import_type& t : types())
        if (t.key == key) return &t;
    return nullptr;
}

} // namespace tarnok
