#pragma once
// The XCalc estimate folder: the tables begrpst (items), bron (sources, the tariffs) and
// begritm (build-up rows) beside the estimate's SMT file, which itself is never read or
// written. `impxcalc` reads the folder into the new estimate of the window that opens the
// SMT file; `expxcalc` adds the open estimate's rows to the folder's tables.

#include "exchange/imported_estimate.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tarnok::estimates {

// The folder's table of that name, found without regard to case; empty when missing.
std::filesystem::path xcalc_table(const std::filesystem::path& folder, const std::string& name);

// Nothing, after "Het X-Calc-bestand mist de tabel begrpst.dbf." or "Dit bestand is geen
// leesbare begroting.", when the items cannot be read. Without bron or begritm the items
// come without build-up and the log names the missing table.
std::optional<estimate_engine_steps> impxcalc(const estimate_context& c, document_host& window,
                                              tarnok::locals& l, const std::string& file);

// The rows go to copies of the three tables in `temp`, which replace the folder's tables
// only when all three were written; the folder is otherwise left as it was. False, after
// its message, when the SMT file or a table is missing or writing failed.
bool expxcalc(const estimate_context& c, document_host& window, calc_interface& calc,
              const std::string& target, const std::filesystem::path& temp);

} // namespace tarnok::estimates
