#pragma once
// What every master-data import works on: the program's session with the shared element
// and build-up tables under `tari` and `pm`, the element lookup `oapp.data`, and the
// folders. Passed in, so that tests drive the imports on a copy of a data folder.

#include "app/datafolder/index_rebuild.h"

#include <filesystem>
#include <functional>
#include <string_view>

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
    // The tag rebuild that ends a hold (empty: `indexrebuild`); tests make it fail.
    std::function<index_report(xbase::session&, std::string_view stem, const index_folders&)>
        rebuild{};
};

} // namespace tarnok
