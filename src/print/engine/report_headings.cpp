/*
 * Builds the column headings of the reports as data: a list of rows, each with a number, report
 * kinds, an optional test on the context and a table of heading texts by line and stop.
 * report_headings starts with its own rows, adds the budget table and then the rows of
 * registration_forms and tariff_reports. Tests and changing texts are stored functions that get
 * the context when called, so the tables hold no values of one job. Among rows with the same
 * number the narrower test stands before the wider one, and a search for the first match depends
 * on that order.
 */
#include "print/engine/heading_tables_p.h"
#include "print/engine/print_job.h"

namespace tarnok {

namespace {

using P = place;
using R = rawprint;

// The test keeps its own copy of the list, since it is called after this function has returned.
// Codes are compared whole: {"15", "20"} accepts "15" and "20" but not "1" or "150". An empty list
// accepts nothing.
heading_test part_is(std::vector<std::string> parts)
{
    return [parts](const heading_context& c) {
        return std::find(parts.begin(), parts.end(), c.part) != parts.end();
    };
}

// Accepts an empty part too. Numbers 18, 19 and 20 use it to keep part "68" away from their
// tables.
heading_test part_not(std::string part)
{
    return [part](const heading_context& c) { return c.part != part; };
}

// Searching backwards from position 0 compares only the beginning of the text and does not scan
// the rest. An empty text passes none of the prefixes used here.
bool starts(const std::string& s, const char* start)
{
    return s.rfind(start, 0) == 0;
}

// Keeps the pointer and not a copy, so the prefix has to stay valid as long as the test; the
// literals passed here live for the whole run. Variants can share a row this way: "werksoortmet"
// also accepts "werksoortmet2".
heading_test breakdown_starts(const char* start)
{
    return [start](const heading_context& c) { return starts(c.o.c_tariefuitdraai, start); };
}

// "TOTAAL", with a star when the estimate has levels.
std::string totaal(const heading_context& c)
{
    return c.v.level ? "TOTAAL (*)" : "TOTAAL";
}

// Whether the star is due is known only from the context, so the cell carries totaal as its text
// function beside the plain word.
heading_cell total_cell(int line, int stop)
{
    heading_cell cell{line, stop, "TOTAAL", P::R};
    cell.text_of = totaal;
    return cell;
}

heading_table framed(int lines, std::vector<heading_cell> cells)
{
    heading_table t;
    t.style = ruling::framed;
    t.lines = lines;
    t.cells = std::move(cells);
    return t;
}

heading_table styled(ruling style, int lines, std::vector<heading_cell> cells)
{
    heading_table t = framed(lines, std::move(cells));
    t.style = style;
    return t;
}

// The rows share one number and one kind, so only the part tells them apart. The last row has no
// test and takes the remaining parts with an empty table.
std::vector<dispatch_row> registration_forms()
{
    heading_table defects = styled(ruling::boxed, 3,
                                   {{1, 1, "OMSCHRIJVING"},
                                    {1, 2, "NOG UIT TE VOEREN"},
                                    {1, 3, "UIT TE VOEREN DOOR"},
                                    {2, 1, "GEBREK/ACTIVITEIT"},
                                    {2, 2, "DOOR SECTOR REALISATIE"},
                                    {2, 3, "DOOR SECTOR BEHEER"},
                                    {3, 2, "VOOR: (DATUM)"},
                                    {3, 3, "VOOR: (DATUM)"},
                                    {3, 4, "GFS-NUMMER"}});
    defects.rules = {{4, rule_start::two_lines}};
    const std::vector<std::string> kind{"registratieformulieren"};
    return {
        {11, kind, part_is({"10"}),
         styled(ruling::boxed, 3,
                {{1, 1, "DATUM"},
                 {1, 2, "BESTEKS"},
                 {1, 4, "EEN-"},
                 {1, 6, "HOEVEELHEID"},
                 {2, 2, "POST-"},
                 {2, 3, "OMSCHRIJVING", P::C},
                 {2, 4, "HEID"},
                 {2, 5, "     +/-"},
                 {3, 2, "NUMMER"}})},
        {11, kind, part_is({"15", "20"}),
         styled(ruling::boxed, 3,
                {{1, 1, "BESTEKS"},
                 {1, 3, "EEN-"},
                 {1, 4, "HOEVEELHEID"},
                 {1, 5, "VERREKEN-"},
                 {1, 6, "BEDRAG"},
                 {2, 1, "POST-"},
                 {2, 2, "OMSCHRIJVING", P::C},
                 {2, 3, "HEID"},
                 {2, 5, "PRIJS"},
                 {3, 1, "NUMMER"}})},
        {11, kind, part_is({"47"}), defects},
        {11, kind, part_is({"62"}),
         styled(ruling::boxed, 2,
                {{1, 1, "OMSCHRIJVING"},
                 {1, 2, "GRONDWATER"},
                 {1, 3, "GRONDWATER"},
                 {1, 4, "JAAR"},
                 {1, 5, "WEEK"},
                 {2, 2, "ONTTREKKING (M3)"},
                 {2, 3, "INFILTRATIE (M3)"}})},
        {11, kind, part_is({"70"}),
         styled(ruling::boxed, 2,
                {{1, 1, "TEKENING-"},
                 {1, 2, "INVOER-"},
                 {1, 3, "OMSCHRIJVING-"},
                 {1, 5, "WIJZIGING"},
                 {1, 6, "WIJZIGINGS-"},
                 {1, 7, "OMSCHRIJVING WIJZIGING"},
                 {2, 1, "NUMMER"},
                 {2, 2, "DATUM"},
                 {2, 5, "LETTER"},
                 {2, 6, "DATUM"}})},
        {11, kind, {}, styled(ruling::nothing, 0, {})},
    };
}

// The breakdown in c_tariefuitdraai chooses the table by its beginning. Variants that need other
// words over the same columns share a row, and the text functions of the cells pick the words.
std::vector<dispatch_row> tariff_reports()
{
    const std::vector<std::string> kinds{"tarieven", "controlecalc"};
    heading_table set_without = styled(ruling::banded, 1,
                                       {{1, 1, "NUMMER"},
                                        {1, 2, "OMSCHRIJVING"},
                                        {1, 3, "EENHEID"},
                                        {1, 4, "HOEVEELHEID", P::R}});
    // Given through the index member and not as a fixed stop number, so the end of the rule
    // depends on the column table in use.
    set_without.rule_to = stop_ref(&R::iclose, -2);
    // Compares the whole breakdown, unlike the prefix test of the row: "werksoortuitgebreid2"
    // gives the yes word and "werksoortuitgebreid" the no word, though both pass the same row's
    // test.
    auto exactly = [](const char* value, const char* yes, const char* no) {
        return [value, yes, no](const heading_context& c) {
            return std::string(c.o.c_tariefuitdraai == value ? yes : no);
        };
    };
    // Two halves of one heading at stop 2: "TARIEF-" over "SOORT", or "KOSTEN-" over "TYPE". Both
    // must compare with the same value, or the halves would not fit each other.
    heading_cell kind_cost{1, 2, "TARIEF-"}, kind_type{2, 2, "SOORT"};
    kind_cost.text_of = exactly("werksoortuitgebreid2", "KOSTEN-", "TARIEF-");
    kind_type.text_of = exactly("werksoortuitgebreid2", "TYPE", "SOORT");
    // The copies keep line and stop. They need a value of their own, because a breakdown that
    // passes the "werksoortmet" row can never equal "werksoortuitgebreid2".
    heading_cell with_cost = kind_cost, with_type = kind_type;
    with_cost.text_of = exactly("werksoortmet2", "KOSTEN-", "TARIEF-");
    with_type.text_of = exactly("werksoortmet2", "TYPE", "SOORT");
    heading_cell first_column{1, 1, "NUMMER"}, second_line{2, 1, ""};
    first_column.text_of = [](const heading_context& c) {
        const std::string& b = c.o.c_tariefuitdraai;
        return std::string(starts(b, "hoofdstuk")     ? "HOOFD-"
                           : starts(b, "tariefsoort") ? "TARIEF-"
                           : starts(b, "btw")         ? "BTW"
                                                      : "NUMMER");
    };
    // Has to follow the prefixes of first_column: "hoofdstuk" gives "HOOFD-" over "STUK",
    // "tariefsoort" gives "TARIEF-" over "SOORT". For "btw" and the rest the first line says it
    // all and this one stays empty. A new split word must be added in both functions.
    second_line.text_of = [](const heading_context& c) {
        const std::string& b = c.o.c_tariefuitdraai;
        return std::string(starts(b, "hoofdstuk")     ? "STUK"
                           : starts(b, "tariefsoort") ? "SOORT"
                                                      : "");
    };
    // "totalenuitgebreid" also begins with "totalen", so its row has to come before the wider one,
    // or a search from the top would pick the table with six stops. The last row has no test and
    // takes what is left, such as "hoofdstuk", "tariefsoort" and "btw".
    return {
        {34, kinds, breakdown_starts("totalenuitgebreid"),
         styled(ruling::banded, 2,
                {{1, 1, "CALC-"},
                 {1, 2, "NUMMER"},
                 {1, 3, "OMSCHRIJVING"},
                 {1, 4, "EENHEID"},
                 {1, 5, "BASISPRIJS", P::R},
                 {1, 6, "UIT", P::R},
                 {1, 7, "OPSLAG-", P::R},
                 {1, 8, "PRIJS PER", P::R},
                 {1, 9, "OPSLAG-", P::R},
                 {1, 10, "OPSLAG-", P::R},
                 {1, 11, "PRIJS PER", P::R},
                 {1, 12, "HOEVEELHEID", P::R},
                 {1, 14, "TOTAAL-", P::R},
                 {2, 1, "SET"},
                 {2, 5, "PER EENHEID", P::R},
                 {2, 6, "STAM", P::R},
                 {2, 7, "PERC.", P::R},
                 {2, 8, "EENHEID", P::R},
                 {2, 9, "PERC. 2", P::R},
                 {2, 10, "PERC. 3", P::R},
                 {2, 11, "EENHEID", P::R},
                 {2, 14, "BEDRAG", P::R}})},
        {34, kinds, breakdown_starts("calculatiesetzonder"), set_without},
        {34, kinds, breakdown_starts("werksoortuitgebreid"),
         styled(ruling::banded, 2,
                {{1, 1, "WERK-"},
                 kind_cost,
                 {1, 3, "TARIEVEN"},
                 {1, 4, "EENHEID"},
                 {1, 5, "HOEVEELHEID", P::R},
                 {1, 6, "PRIJS PER", P::R},
                 {1, 7, "TOESLAG", P::R},
                 {1, 8, "PRIJS PER", P::R},
                 total_cell(1, 9),
                 {2, 1, "SOORT"},
                 kind_type,
                 {2, 6, "EENH. EX.", P::R},
                 {2, 8, "EENHEID", P::R}})},
        {34, kinds, breakdown_starts("werksoortmet"),
         styled(ruling::banded, 2,
                {{1, 1, "WERK-"},
                 with_cost,
                 {1, 3, "TARIEVEN"},
                 {1, 4, "EENHEID"},
                 {1, 5, "HOEVEELHEID", P::R},
                 {1, 6, "PRIJS PER", P::R},
                 total_cell(1, 7),
                 {2, 1, "SOORT"},
                 with_type,
                 {2, 6, "EENHEID", P::R}})},
        {34, kinds,
         [](const heading_context& c) {
             // "totalenuitgebreid" would pass here as well; only its earlier row keeps it away.
             return starts(c.o.c_tariefuitdraai, "totalen") ||
                    starts(c.o.c_tariefuitdraai, "bestekspost");
         },
         styled(ruling::banded, 2,
                {{1, 1, "NUMMER"},
                 {1, 2, "OMSCHRIJVING"},
                 {1, 3, "EENHEID"},
                 {1, 4, "HOEVEELHEID", P::R},
                 {1, 5, "PRIJS PER", P::R},
                 total_cell(1, 6),
                 {2, 5, "EENHEID", P::R}})},
        {34, kinds, breakdown_starts("werksoortzonder"),
         styled(ruling::banded, 1, {first_column, {1, 2, "TARIEF"}, {1, 3, "OMSCHRIJVING"}})},
        {34,
         kinds,
         {},
         styled(ruling::banded, 2,
                {first_column,
                 {1, 2, "TARIEF"},
                 {1, 3, "OMSCHRIJVING"},
                 {1, 4, "EENHEID"},
                 {1, 5, "HOEVEELHEID", P::R},
                 {1, 6, "PRIJS PER", P::R},
                 total_cell(1, 7),
                 second_line,
                 {2, 6, "EENHEID", P::R}})},
    };
}

} // namespace

// Makes a new list at every call and returns it by value, so a caller can change its list without
// affecting another's.
std::vector<dispatch_row> report_headings()
{
    // For number 12, basis_onderbouwing 1 picks the first table and other values the second. For
    // number 20, keur_toetsingsplan does the same, but both rows also refuse part "68"; with 18
    // and 19 refusing it too, these three numbers have no table for that part in this list. Row 39
    // names neither kind nor test.
    std::vector<dispatch_row> rows = {
        {1,
         {"vorda"},
         {},
         styled(ruling::banded, 1,
                {{1, 1, "Bestekspost"},
                 {1, 2, "Omschrijving"},
                 {1, 3, "Eenheid"},
                 {1, 4, "Doelhoeveelheid", P::R},
                 {1, 5, "Prijs per eenheid", P::R},
                 {1, 6, "Kostprijs per eenheid", P::R},
                 {1, 7, "Verrekenmethode"}})},
        {2,
         {"vorda2"},
         {},
         styled(ruling::banded, 1,
                {{1, 1, "Postnummer"},
                 {1, 2, "Tariefsoort"},
                 {1, 3, "Tarief"},
                 {1, 4, "SAP-Artikel"},
                 {1, 5, "Omschrijving"},
                 {1, 6, "Eenheid"},
                 {1, 7, "Productie"},
                 {1, 8, "Hoeveelheid"},
                 {1, 9, "Prijs"},
                 {1, 10, "Kostprijs"},
                 {1, 11, "Crediteurnr"},
                 {1, 12, "Naam"},
                 {1, 13, "Werksoort"},
                 {1, 14, "Contractnr"},
                 {1, 15, "Van"},
                 {1, 16, "Tot"}})},
        {3, {"dekking"}, {}, framed(3, {{1, 1, "BESTEKS"},      {1, 3, "EEN-"},
                                        {1, 4, "HOEVEELHEID"},  {1, 5, "KOSTPRIJS"},
                                        {1, 6, "KOSTEN"},       {1, 7, "DEKKING"},
                                        {1, 8, "DEKKING"},      {1, 9, "DEKKING"},
                                        {1, 10, "DEKKING"},     {1, 11, "DEKKING"},
                                        {1, 12, "KOSTEN"},      {1, 13, "INSCHRIJF-"},
                                        {1, 14, "INSCHRIJF-"},  {1, 15, "TOTAAL"},
                                        {2, 1, "POST-"},        {2, 2, "OMSCHRIJVING", P::C},
                                        {2, 3, "HEID"},         {2, 4, "RESULTAATS"},
                                        {2, 5, "PER EENHEID"},  {2, 6, "EXCL."},
                                        {2, 7, "ARBEID"},       {2, 8, "MATERIEEL"},
                                        {2, 9, "MATERIAAL"},    {2, 10, "OA"},
                                        {2, 11, "KOSTEN"},      {2, 12, "INCL."},
                                        {2, 13, "PRIJS"},       {2, 14, "BEDRAG"},
                                        {2, 15, "DEKKING"},     {3, 1, "NUMMER"},
                                        {3, 4, "VERPLICHTING"}, {3, 5, "EXCL."}})},
        {4,
         {"tarievensamenvatting"},
         {},
         styled(ruling::banded, 1,
                {{1, 1, "NUMMER"},
                 {1, 2, "OMSCHRIJVING"},
                 {1, 3, "BEDRAG", P::R},
                 {1, 4, "PERCENTAGE", P::R}})},
        {5,
         {"kostenoverzichtvorad"},
         {},
         framed(1, {{1, 1, "OMSCHRIJVING"},
                    {1, 2, "EXCLUSIEF"},
                    {1, 3, "TOESLAG"},
                    {1, 4, "INCLUSIEF"}})},
        {12,
         {"basiselementen*"},
         [](const heading_context& c) { return c.o.basis_onderbouwing == 1; },
         styled(ruling::banded, 2,
                {{1, 1, "CALC"},
                 {1, 2, "NIVO"},
                 {1, 3, "ELEMENT"},
                 {1, 5, "DATUM"},
                 {1, 6, "LEVENSDUUR", P::R},
                 {1, 7, "HOEVEEL-", P::R},
                 {1, 8, "EEN-"},
                 {1, 9, "PRIJS", P::R},
                 {1, 10, "PRIJS", P::R},
                 {1, 11, "BEDRAG", P::R},
                 {2, 1, "SET"},
                 {2, 7, "HEID", P::R},
                 {2, 8, "HEID"},
                 {2, 9, "EXCL.", P::R}})},
        {12,
         {"basiselementen*"},
         {},
         styled(ruling::banded, 2,
                {{1, 1, "CS"},
                 {1, 2, "NV"},
                 {1, 3, "ELEMENT"},
                 {1, 5, "EEN-"},
                 {1, 6, "PRIJS", P::R},
                 {1, 7, "PRIJS", P::R},
                 {1, 8, "BTW"},
                 {1, 9, "DATUM"},
                 {1, 10, "SOORT"},
                 {2, 5, "HEID"},
                 {2, 6, "EXCL.", P::R}})},
        {18,
         {"keuringsplanbestek"},
         part_not("68"),
         framed(2, {{1, 1, "BESTEKS"},
                    {1, 2, "HOOFD-"},
                    {1, 4, "RAW ARTIKEL, MEET-"},
                    {1, 5, "ACTIE"},
                    {1, 6, "TIJDSTIP"},
                    {1, 7, "FREQUENTIE"},
                    {1, 8, "VERSLAGLEGGING"},
                    {2, 1, "POSTNR."},
                    {2, 2, "CODE"},
                    {2, 3, "OMSCHRIJVING", P::C, 1, true},
                    {2, 4, "EN VERREKENMETHODE"}})},
        {19,
         {"keuringsplandirectie"},
         part_not("68"),
         framed(2, {{1, 1, "VOLG-"},
                    {1, 3, "RAW ARTIKEL, MEET-"},
                    {1, 4, "ACTIE"},
                    {1, 5, "ACC."},
                    {1, 6, "DIRECTIE"},
                    {1, 7, "TIJDSTIP"},
                    {1, 8, "OPMERKING/VERWIJZING BIJLAGE OF"},
                    {2, 1, "NR."},
                    {2, 2, "OMSCHRIJVING", P::C, 1, true},
                    {2, 3, "EN VERREKENMETHODE"},
                    {2, 5, "PAR."},
                    {2, 6, "DATUM"},
                    {2, 8, "BESPREKINGSVERSLAG/WEEKRAPPORT"}})},
        {20,
         {"keuringsplanopzichter"},
         [](const heading_context& c) { return c.part != "68" && c.o.keur_toetsingsplan == 1; },
         framed(2, {{1, 1, "BESTEKS"},
                    {1, 3, "CONTROLEHANDELING"},
                    {1, 4, "RAW ARTIKEL, MEET- EN"},
                    {1, 5, "TOEGESTANE"},
                    {1, 6, "FREQUENTIE"},
                    {1, 7, "ACHTERAF"},
                    {1, 8, "CONTROLEHANDELING"},
                    {2, 1, "POSTNR."},
                    {2, 2, "OMSCHRIJVING", P::C, 1, true},
                    {2, 4, "VERREKENMETHODE"},
                    {2, 5, "AFWIJKING"},
                    {2, 7, "CONTROLEERBAAR"},
                    {2, 8, "(TOEZICHTPLAN)"}})},
        {20,
         {"keuringsplanopzichter"},
         part_not("68"),
         framed(2, {{1, 1, "BESTEKS"},
                    {1, 3, "AANDACHTS- EN CONTROLEPUNTEN"},
                    {1, 4, "RAW ARTIKEL, MEET- EN"},
                    {1, 5, "ACTIE"},
                    {1, 6, "ACC."},
                    {1, 7, "DIRECTIE"},
                    {1, 8, "TIJDSTIP"},
                    {1, 9, "FREQUEN-"},
                    {1, 10, "VERSLAG-"},
                    {2, 1, "POSTNR."},
                    {2, 2, "OMSCHRIJVING", P::C, 1, true},
                    {2, 4, "VERREKENMETHODE"},
                    {2, 6, "PAR."},
                    {2, 7, "DATUM"},
                    {2, 9, "TIE"},
                    {2, 10, "LEGGING"}})},
        {21,
         {"basiskeuringsplandirectie"},
         {},
         framed(1, {{1, 1, "VOLGNR"},
                    {1, 2, "OMSCHRIJVING KORT"},
                    {1, 3, "ACTIE"},
                    {1, 4, "TIJDSTIP"},
                    {1, 5, "HOOFDCODE"},
                    {1, 6, "OMSCHRIJVING LANG"},
                    {1, 7, "BRON"}})},
        {23, {"afrekenbedrag"}, {}, styled(ruling::nothing, 0, {})},
        {35, {"vgplan"}, {}, styled(ruling::empty_line, 0, {})},
        {39, {}, {}, styled(ruling::empty_line, 0, {})},
    };
    // Both amount headings of the budget table end in these thirty spaces, so their visible words
    // keep the same distance from the end of the text.
    const std::string blanks(30, ' ');
    // The stops are index members of the page-layout object instead of numbers, so the headings
    // follow the item number, text and amount columns wherever the column table puts them.
    heading_table budget = framed(3, {{1, &R::ipostnr, "BESTEKS"},
                                      {1, &R::ibedrag, "TOTAAL BEDRAG" + blanks, P::R},
                                      {2, &R::ipostnr, "POST-"},
                                      {2, &R::i23tekst, "OMSCHRIJVING", P::C},
                                      {2, &R::ibedrag, "IN EURO" + blanks, P::R},
                                      {3, &R::ipostnr, "NUMMER"}});
    // Cells count from 0, so 4 is "IN EURO". A cell inserted before it would move the currency
    // mark to another text.
    budget.cells[4].currency = true;
    budget.rule_from = stop_ref(&R::ipostnr);
    budget.next_after_lower = 0;
    // The row takes a copy of the table, so all changes to budget have to be made before this
    // point. Both kinds share it.
    rows.push_back({33, {"budget", "samenvatting"}, {}, budget});
    // Appending whole groups leaves the list out of number order (11 and 34 come after 39 and 33),
    // but keeps the order of the rows within each number, which is the one that counts.
    for (auto* group : {&registration_forms, &tariff_reports}) {
        // The result needs a name, because begin and end must come from the same vector; two calls
        // would give two different ones.
        std::vector<dispatch_row> more = (*group)();
        rows.insert(rows.end(), more.begin(), more.end());
    }
    return rows;
}

} // namespace tarnok
