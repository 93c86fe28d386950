#pragma once
// What the readers and writers of the KPD databases need of the program around them: the
// session with the document table, the temp folder, the data source "oaccess" (its
// driver and the installation's password) and the text window for a closing report.

#include "platform/access/database.h"
#include "platform/xbase/session.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tarnok::kpd {

struct kpd_context
{
    xbase::session& session;
    std::filesystem::path temp_folder{};
    std::filesystem::path data_folder{};
    // `Driver` of the user's data source "oaccess"; empty when there is none.
    std::string driver{};
    // The KPD databases' password (INI `[kpd] wachtwoord`); the user is always "admin".
    std::string password{};
    // `frmmemo` (caption, text): what a read had to leave out.
    std::function<void(const std::string& caption, const std::string& text)> frmmemo{};
};

// A driver that can write Access files: an existing library, or the name of a driver
// unixODBC knows, that is not MDB Tools' own (which only parses SELECT and DESCRIBE).
bool writing_driver(std::string_view driver);

// The connection string for `file` through `driver`, user admin, values braced ("}"
// doubled). The file also goes unbraced under `Database`, the key that the SQLite driver
// reads, when it holds no ";".
std::string connection_string(std::string_view driver, const std::filesystem::path& file,
                              std::string_view password);

// A KPD database for reading: through the source's driver when it is one that writes (the
// way the writer goes, so both see one file alike), else through libmdb. Nothing when the
// file cannot be opened as a database.
std::unique_ptr<accessdb::database> open_for_reading(const kpd_context& c,
                                                     const std::filesystem::path& file);

} // namespace tarnok::kpd
