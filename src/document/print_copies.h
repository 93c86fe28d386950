#pragma once
// The print copies a report is printed from, made afresh from the rows of a document
// window's table: `zp`, the rows a report prints in order zp1 and indexed, and in the
// administration also `admi`, the whole administration table with its tags, the weeks
// of a billing period written into the copy's settings. The copies are the files
// `temporary` + "tmp.tmp" and + "admitmp.tmp"; copies open before are closed first. The
// document's current row and order are kept.

#include "app/datafolder/index_rebuild.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <string>

namespace tarnok::document {

// The rows a report prints: no free rows, no bare fill-in marks of items, no instruction
// rows; in the administration (`admi`) only parts before 05 and 23, outside it no changed
// versions.
bool printed_row(const xbase::table& t, bool admi);

struct print_copy_source
{
    std::string alias;           // the window's table; its administration table is alias + "admi"
    std::string temporary;       // the window's working stem
    bool administration = false; // the administration module's copies
    int weeks_per_period = 0;    // `admi_wekenpertermijn`
};

// `admi` is made only in the administration and when the administration table is open.
void make_print_copies(xbase::session& s, const print_copy_source& from,
                       const index_folders& folders = {});
// The copies closed and their files removed.
void remove_print_copies(xbase::session& s, const std::string& temporary);

} // namespace tarnok::document
