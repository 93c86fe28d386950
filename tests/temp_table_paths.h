#pragma once
// The program's temporary tables moved into a test's own folder, and the paths they had
// given back when the test ends: a later test in the same process must not find its print
// lines or clipboard in a folder that is gone.

#include "app/datafolder/temp_tables.h"

#include <string>
#include <string_view>

struct scoped_temp_table_paths
{
    explicit scoped_temp_table_paths(std::string_view folder)
    {
        tarnok::set_temp_table_paths(folder);
    }
    ~scoped_temp_table_paths()
    {
        tarnok::_rawtemp = rawtemp_;
        tarnok::_rawcopytemp = copy_;
        tarnok::_rawcopytemp2 = copy2_;
        tarnok::_rawreport = report_;
    }
    scoped_temp_table_paths(const scoped_temp_table_paths&) = delete;
    scoped_temp_table_paths& operator=(const scoped_temp_table_paths&) = delete;

private:
    // Members are made before the body runs: these are the paths from before.
    std::string rawtemp_ = tarnok::_rawtemp, copy_ = tarnok::_rawcopytemp,
                copy2_ = tarnok::_rawcopytemp2, report_ = tarnok::_rawreport;
};
