#pragma once
// `tabellenopenen`: opens the catalogue and master tables that every subsystem uses
// under fixed aliases for the whole run, with the element tables' tags and levels.

#include "platform/xbase/session.h"

#include <filesystem>
#include <string>

namespace tarnok {

class rawglobals;

struct tabellen_context
{
    std::filesystem::path data_folder; // empty: files::data_folder()
    std::filesystem::path temp_folder; // the local copy; empty: files::temp_folder()
    bool levprijzen = false, iscalc = true, isadmin = true;
    bool isnacalculatie = true, isnacalculatie2 = true, issap = false;
    bool isbeheerder = false;
    std::string progparameter;       // the command-line word or document
    std::string localdata_elementen; // INI [localdata] elementen
};

struct tabellen_result
{
    bool v_isbestek = true;     // false: no RAW catalogue
    bool isregistratie = false; // registratieformulieren.dbf is there
    bool local_copy = false;    // tari and pm come from the temp folder
    bool copied = false;        // the local copy was refreshed
    bool rebuilt = false;       // the element tags were rebuilt
};

// Expects the tables of its aliases closed, except tari and pm, which it closes itself.
// Tables are looked up in the data folder; the temp folder serves the local copy only.
// A missing levprijs, prijsidx, ptari, _element or _koppeling throws the engine's error.
tabellen_result tabellenopenen(xbase::session& s, const tabellen_context& context);

// With the switches of the run's global settings, which it updates (v_isbestek,
// isarchidat, isregistratie, isregistratie2, localdata).
tabellen_result tabellenopenen(xbase::session& s, rawglobals& global);

// The folder holds a RAW catalogue table (cat2010, cat2005 or cat2000), the one
// `tabellenopenen` opens as "cat"; without one the bestek functions are off.
bool holds_catalogue(const std::filesystem::path& data_folder);

// A file's modification stamp as the local copy compares them: eight digits of the
// date and the time as hh:mm:ss; "20000101" when the file is missing.
std::string file_stamp(const std::filesystem::path& file);

} // namespace tarnok
