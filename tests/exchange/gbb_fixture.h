/*
 * Holds test databases as plain maps of text tables and writes them to a file through ODBC.
 * bestek_2005 and estimate build such a map and return it by value, so a test can change or add
 * rows before it hands the map to write_gbb. The Jet fixture turns the same maps into Jet 4 files,
 * which lets one set of data be read by both routes. Values are matched to columns by position
 * alone, so the order of a column list and of the rows under it must change together.
 */
#pragma once
// KPD bestek databases made for a test: SQLite files with the tables and columns
// of the format, every column text, every value bound, reached through the SQLite ODBC
// driver as a stand-in for an Access driver.

#include "platform/odbc/connection.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace gbb_fixture {

namespace fs = std::filesystem;

// ODBC_DRIVER_DIR has to be a string literal, as it is joined to the file name at compile time.
// The reader test passes this same path to the reader as its driver, and an empty one for the
// route through libmdb.
inline const std::string sqlite_driver = ODBC_DRIVER_DIR "/libsqlite3odbc.so";

// A row needs as many values as there are columns: the insert has one parameter per column, and
// the Jet fixture looks up a value's type by its position in the row.
struct gbb_table
{
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
};
using gbb_tables = std::map<std::string, gbb_table>;

// Makes a GBB stand-in: every column text, every value bound.
inline void write_gbb(const fs::path& file, const gbb_tables& tables)
{
    // The SQLite driver makes the file when it is absent. In a file that already has one of the
    // tables CREATE TABLE fails, which is why the reader test removes the old file first.
    odbc::connection c("Driver={" + sqlite_driver + "};Database=" + file.string());
    for (const auto& [name, t] : tables) {
        // The names are quoted because some, such as 0Titel, begin with a digit. Both statements
        // grow together and get their closing bracket when executed: for keyword and setting they
        // end as ("keyword" TEXT, "setting" TEXT) and (?, ?).
        std::string create = "CREATE TABLE \"" + name + "\" (",
                    insert = "INSERT INTO \"" + name + "\" VALUES (";
        for (std::size_t i = 0; i < t.columns.size(); ++i) {
            create += (i ? ", \"" : "\"") + t.columns[i] + "\" TEXT";
            insert += i ? ", ?" : "?";
        }
        c.execute(create + ")");
        // A table without rows is still created, so a reader finds it empty and not absent.
        for (const auto& row : t.rows) {
            std::vector<odbc::value> values;
            for (const std::string& v : row)
                values.emplace_back(v);
            c.execute(insert + ")", values);
        }
    }
}

// For the settings table of a bestek; the estimate below names its two columns otherwise and
// writes them out. A keyword may occur more than once, as RAWnummer does.
inline gbb_table ini(std::vector<std::vector<std::string>> rows)
{
    return {{"keyword", "setting"}, std::move(rows)};
}

inline const std::vector<std::string> inschr_columns = {
    "post", "postdeel", "hoofdcode", "romptekst", "eenheid",        "hoeveelheid",
    "aard", "release",  "status",    "tab",       "paginaovergang", "info"};
inline const std::vector<std::string> result_columns = {
    "post", "postdeel",   "deficode", "regelnr", "tekst",   "selekt",
    "type", "aanwijzing", "release",  "vrij",    "bouwstof"};
inline const std::vector<std::string> titel_columns = {"post", "titel", "tab", "paginaovergang",
                                                       "info"};
inline const std::vector<std::string> par_columns = {"post", "regelnr", "type", "tekst"};

// A 2005 bestek with a little of everything the reader handles.
inline gbb_tables bestek_2005()
{
    gbb_tables t;
    // The first three rows are addressed by position in the reader test, which changes the year
    // and the form and erases the third row for its case in guilders. New settings therefore
    // belong at the end.
    t["Ini"] = ini({{"Jaarversie", "200510"},
                    {"Besteksvorm", "Bestek"},
                    {"Eurobestek", "1"},
                    {"Besteknummer", "B-7"},
                    {"Releaseversie", "200601"},
                    {"RAWnummer", "111"},
                    {"RAWnummer", "RAW222"},
                    {"FontSizeOverig", "        10"},
                    {"FontSizeBesteksposten", "         8"}});
    t["Info"] = {{"besteksvorm", "jaarversie"}, {{"", ""}}};
    t["0Titel"] = {titel_columns, {{"01", "ALGEMEEN", "", "", ""}}};
    t["0Paragraaf"] = {par_columns, {{"01", "010", "S", "Deel nul tekst"}}};
    t["1Titel"] = {titel_columns, {{"01", "OMSCHRIJVING", "25", "*", "Een notitie"}}};
    // The row of kind C is a comment and is read with "@" before its text. The CR splits the first
    // text into two lines, the second of which loses its dots.
    t["1Paragraaf"] = {par_columns,
                       {{"01", "010", "S", "Het werk\r....."}, {"01", "020", "C", "Opmerking"}}};
    t["Vrij1Titel"] = {titel_columns, {}};
    // Longer than the 50 characters of a document line, so it is read as one line of 50 and a
    // continuation of 10.
    const std::string long_text(60, 'x');
    // Post 220011 has neither unit nor quantity here; they come from the bouwstof of its row in
    // 22Result, m2 and 12.50. The 500.00 and 300.00 lines have no aard: the reader test expects V
    // for 950010, and N with quantity 0 for 910010.
    t["22Inschr"] = {
        inschr_columns,
        {{"22", "1", "", "GRONDWERK", "", "", "", "", "", "", "", ""},
         {"220010", "1", "220101", "Ontgraven", "m3", "40.00", "V", "200510", "D", "", "", ""},
         {"220011", "1", "220101", "Deel", "", "", "", "200510", "D", "", "", ""},
         {"950010", "1", "950101", "Stelpost", "EUR", "500.00", "", "", "D", "", "", ""},
         {"910010", "1", "910101", "Eenmalig", "GLD", "300.00", "", "", "D", "", "", ""}}};
    t["22Result"] = {
        result_columns,
        {{"220010", "1", "0000", "010", long_text, "", "S", "98", "200510", "0000", ""},
         {"220010", "1", "0101", "030", "Keuze drie", "T", "S", "1", "200510", "0000",
          "[|r=1|e=m2|h=*******.**|a=V|]"},
         {"220010", "1", "0101", "020", "Keuze vier", "T", "S", "1", "200510", "0000", ""},
         {"220010", "1", "0102", "010", "Niet gekozen", "", "S", "1", "200510", "0000", ""},
         {"220010", "1", "0201", "010", "Met formule", "T", "S", "1", "200510", "0000",
          "[|r=1|e=m3|h=10.00|a=V|]|f=<hr>*2|fa=1"},
         {"220010", "1", "0201", "015", "commentaar", "", "C", "", "", "", ""},
         {"220011", "1", "0000", "010", "Onderdeel", "", "S", "98", "200510", "0000",
          "[|r=1|e=m2|h=12.50|a=V|]"}}};
    t["Inschrijvingsbiljet"] = {{"regelnr", "tekst", "vrij", "aanwijzing"},
                                {{"010", "Behoort bij bestek", "1465", "1"},
                                 {"020", "met het reglement UAR 2001", "0000", ""}}};
    t["Kopregels"] = {{"deel", "regel1", "regel2", "regel3"}, {{"03", "Kop a", "Kop b", ""}}};
    return t;
}

// A KPD estimate (GCB): items, a chain of links with a package inside itself, tariffs,
// items outside the contract sum, one-off costs, a contribution and tail costs.
inline gbb_tables estimate()
{
    gbb_tables t;
    const std::vector<std::string> post = {
        "nivo",          "code",      "altvolgnr", "volgnr",       "status",
        "omschr",        "eenheid",   "aantal",    "verrekenbaar", "inschrijfprijspenp",
        "kostprijspeob", "hoofdcode", "btwsoort"};
    // Fills a level 01 row in the order of the list above. The rows for T1, T2 and P1 are written
    // out because their level, numbers and prices differ.
    auto item = [](std::string code, std::string text, std::string unit, std::string qty,
                   std::string price) {
        return std::vector<std::string>{"01", code, "00000", "00000", "1",      text, unit,
                                        qty,  "V",  price,   "",      "220101", "2"};
    };
    t["Ini"] = {{"entry", "value"}, {{"Basisvaluta", "2"}}};
    t["Info"] = {{"naam"}, {{"Begroting 12  "}}};
    t["Eenheid"] = {{"eenheid", "code"}, {{"1", " M3 "}, {"2", "st"}}};
    t["Bestekpost"] = {
        post,
        {item("220010", "Ontgraven\rtweede regel", "1", "100", "12.5"),
         item("97", "", "", "", ""),
         item("9701", "Buiten", "", "", ""),
         item("970100", "Post buiten", "2", "1", "5"),
         item("970101", "Sub buiten", "2", "1", "5"),
         item("98", "", "", "", ""),
         item("9801", "Ook buiten", "", "", ""),
         item("980100", "Post ook buiten", "2", "1", "5"),
         item("910010", "Eenmalig", "2", "1", "300"),
         item("960010", "Bijdrage x", "2", "1", "7"),
         {"02", "T1", "00000", "1", "0", "Graafmachine", "2", "", "", "", "", "", ""},
         {"02", "T2", "00000", "1", "0", "Vast", "2", "4", "", "", "", "", ""},
         {"01", "P1", "00000", "00001", "0", "Pakket", "2", "", "", "", "30", "", ""}}};
    t["Tarief"] = {{"nivo", "code", "altvolgnr", "volgnr", "prijspereenheid"},
                   {{"02", "T1", "00000", "1", "12.5"}, {"02", "T2", "00000", "1", "3"}}};
    const std::vector<std::string> kop = {
        "nivo",           "code",        "altvolgnr", "volgnr",          "lagernivo", "lagercode",
        "lageraltvolgnr", "lagervolgnr", "aantal",    "produktieaantal", "type"};
    // Columns one to four name the upper post and the next four the lower one, and these must
    // match Bestekpost and Tarief as text: "1" for T1, "00001" for P1. The last row links P1 to
    // itself, so following the links without a stop would not end.
    t["Koppeling"] = {
        kop,
        {{"01", "220010", "00000", "00000", "02", "T1", "00000", "1", "1", "4", "N"},
         {"01", "220010", "00000", "00000", "02", "T2", "00000", "1", "1", "", "V"},
         {"01", "220010", "00000", "00000", "01", "P1", "00000", "00001", "2", "", ""},
         {"01", "P1", "00000", "00001", "02", "T1", "00000", "1", "1", "2", "R"},
         {"01", "P1", "00000", "00001", "01", "P1", "00000", "00001", "1", "", ""}}};
    // The second row has only dots for a name and another invoertype, beside an ordinary first
    // one.
    t["Staartkosten"] = {{"nummer", "parameter", "waarde", "invoertype"},
                         {{"950020", "Onvoorzien", "10", "1"}, {"950030", ".....", "5", "0"}}};
    return t;
}

} // namespace gbb_fixture
