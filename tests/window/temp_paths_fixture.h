#pragma once
// The program's temporary tables moved into the test's temp folder, and their paths given
// back when the test ends.

#include "../temp_table_paths.h"
#include "platform/files/folders.h"

namespace window_test {

struct temp_table_paths : scoped_temp_table_paths
{
    temp_table_paths() : scoped_temp_table_paths(files::temp_folder().string()) {}
};

} // namespace window_test
