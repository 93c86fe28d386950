#pragma once
// What the GBB writer's tests write into: the template "export.gbb" with every table the
// writer fills, and a bestek read from a file that holds something of every part.

#include "gbb_fixture.h"

namespace gbb_writer_fixture {

using namespace gbb_fixture;

// Every table the writer fills, with the columns the reader also reads; `Ini` keeps a
// row of another keyword and one of a written keyword in another case.
inline gbb_tables template_tables()
{
    gbb_tables t;
    t["Ini"] = ini({{"Extra", "blijft"}, {"eurobestek", "0"}});
    t["Info"] = {{"besteksvorm", "jaarversie"}, {}};
    for (const char* part : {"1", "21", "Vrij1", "Vrij2", "Vrij3", "0"}) {
        t[std::string(part) + "Titel"] = {titel_columns, {}};
        t[std::string(part) + "Paragraaf"] = {par_columns, {}};
    }
    t["Verklaring"] = {{"par", "titel", "tekst"}, {}};
    std::vector<std::string> inschr = inschr_columns;
    inschr.push_back("type");
    inschr.push_back("prijs");
    t["22Inschr"] = {inschr, {}};
    t["22Result"] = {result_columns, {}};
    t["3Artikel"] = {{"post", "tekst", "tab", "paginaovergang", "info"}, {}};
    t["3Leden"] = {{"post", "lid", "regelnr", "type", "tekst"}, {}};
    t["Inschrijvingsbiljet"] = {{"regelnr", "tekst", "vrij", "aanwijzing"}, {}};
    t["Kopregels"] = {{"deel", "regel1", "regel2", "regel3"}, {}};
    return t;
}

// The 2005 bestek with the rest of what a file holds: declaration, part 3, a tender form
// with its fill-in lines, fill-in fields on an item line and header lines of two parts.
inline gbb_tables full_bestek()
{
    gbb_tables t = bestek_2005();
    t["Verklaring"] = {{"par", "titel", "tekst"},
                       {{"01", "VERKLARING", "De ondergetekende\rverklaart"}}};
    t["3Artikel"] = {{"post", "tekst", "tab", "paginaovergang", "info"},
                     {{"01", "BEPALINGEN", "30", "", ""}, {"010203", "ARTIKEL", "", "", ""}}};
    t["3Leden"] = {{"post", "lid", "regelnr", "type", "tekst"},
                   {{"010203", "01", "010", "S", "Eerste lid\rtweede alinea"},
                    {"010203", "02", "010", "S", "Tweede lid"}}};
    t["22Result"].rows.push_back({"220010", "1", "0301", "010", "Dikte 20 mm en 30 mm", "T", "S",
                                  "1", "200510", "07081617", ""});
    t["Inschrijvingsbiljet"] = {{"regelnr", "tekst", "vrij", "aanwijzing"},
                                {{"010", "Behoort bij bestek", "1465", "1"},
                                 {"020", "met het reglement UAR 2001", "0000", ""}}};
    t["Kopregels"] = {{"deel", "regel1", "regel2", "regel3"},
                      {{"03", "Kop a", "Kop b", ""}, {"99", "Werk", "Plaats", "Jaar"}}};
    return t;
}

} // namespace gbb_writer_fixture
