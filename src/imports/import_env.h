#pragma once
// What every master-data import works on: the program's session with the shared element
// and build-up tables under `tari` and `pm`, the element lookup `oapp.data`, and the
// folders. Passed in, so that tests drive the imports on a copy of a data folder.

#include <filesystem>

namespace xbase {
class session;
}

namespace tarnok {

class master_data;

struct import_env
{
    xbase::session& s;
    master_data& lookup;
    std::filesystem::path data_folder; // index.dbf and the master tables
    std::filesystem::path temp_folder; // backups while the tables are held
};

} // namespace tarnok
