#pragma once
// The importers of other packages' and suppliers' text files into one calculation set,
// each the procedure the import dialog starts with the set's number: IBIS work packages,
// the NRE and Wavin price lists and the Lorvik tariffs. Each asks for its file, replaces
// the set's elements (IBIS: and build-up rows) and ends with its done message; true when
// it ran to that message. A file without one usable row, or master tables in use at
// another workstation, leave the set as it was.

#include "imports/import_env.h"

#include <string>
#include <vector>

namespace tarnok {

bool imp_ibis(const import_env& env, double set);
bool imp_nre(const import_env& env, double set);
bool imp_wavin(const import_env& env, double set);
bool imp_lorviktarieven(const import_env& env, double set);

// The customer's sheets: the set's tariffs (level "00"), and its work packages (level
// "01") with the whole build-up, linked to the set's tariffs. A sheet without its header
// row, or that cannot be read, leaves the set as it was.
bool imp_rvldtarieven(const import_env& env, double set);
bool imp_rvldwerkpakketten(const import_env& env, double set);

// XCalc and Hesper tables only add to the set, through the shared tables; their files
// are read from copies in the temp folder and never written or held. A table without its
// fields is said and read no further; the done message shows all the same.
bool impxcalcstam(const import_env& env, double set);
bool impxcalcwpstam(const import_env& env, double set);
bool imp_hespertarieven(const import_env& env, double set);

// The fields of a Lorvik record line: blanks separate them, a field that begins with a
// double quote runs to the next one, and what follows a closing quote without a blank
// belongs to the same field.
std::vector<std::string> lorvik_fields(const std::string& line);

} // namespace tarnok
