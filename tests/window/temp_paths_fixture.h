#pragma once
// The program's temporary tables moved into the test's temp folder, and their paths given
// back when the test ends.

#include "app/datafolder/temp_tables.h"
#include "platform/files/folders.h"

#include <string>

namespace window_test {

struct temp_table_paths
{
    temp_table_paths() { tarnok::set_temp_table_paths(files::temp_folder().string()); }
    ~temp_table_paths()
    {
        tarnok::_rawtemp = rawtemp;
        tarnok::_rawcopytemp = copy;
        tarnok::_rawcopytemp2 = copy2;
        tarnok::_rawreport = report;
    }
    temp_table_paths(const temp_table_paths&) = delete;
    temp_table_paths& operator=(const temp_table_paths&) = delete;

    std::string rawtemp = tarnok::_rawtemp, copy = tarnok::_rawcopytemp,
                copy2 = tarnok::_rawcopytemp2, report = tarnok::_rawreport;
};

} // namespace window_test
