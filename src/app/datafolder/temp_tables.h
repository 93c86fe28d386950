#pragma once
// The program's four fixed temporary tables in the temp folder: their paths, set once at
// start, and their deletion. Each table is opened under an alias equal to its fixed
// name and has its memo and index files beside it.

#include "platform/xbase/session.h"

#include <string>
#include <string_view>

namespace tarnok {

// Full paths without extension; empty until set_temp_table_paths ran.
inline std::string _rawtemp;      // the print line table
inline std::string _rawcopytemp;  // the clipboard table of copied document rows
inline std::string _rawcopytemp2; // its second
inline std::string _rawreport;    // the report cells of the last print job

// Sets the four paths to `folder` followed by the fixed names.
void set_temp_table_paths(std::string_view folder);

// Each closes its table in `session` (the program's; null: none) when it is open there
// and deletes its .dbf, .cdx and .fpt files. Missing files and a closed table are no
// error; before the paths are set only the table is closed.
void delrawtemp(xbase::session* session);
void delrawcopytemp(xbase::session* session);
void delrawcopytemp2(xbase::session* session);
void delrawreport(xbase::session* session);

} // namespace tarnok
