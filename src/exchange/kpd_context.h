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
    // Any driver of "oaccess" taken as one that writes Access files (INI `[kpd]
    // elkstuurprogramma=1`): for a stand-in database behind another driver.
    bool any_driver = false;
    // `frmmemo` (caption, text): what a read had to leave out.
    std::function<void(const std::string& caption, const std::string& text)> frmmemo{};
};

// A driver that writes Access files: an existing library, or the name of a driver unixODBC
// knows, whose name or library names Access or MDB and that is not MDB Tools' own (which
// only parses SELECT and DESCRIBE); with `any_driver` every driver but MDB Tools'.
bool writing_driver(std::string_view driver, bool any_driver = false);

// How a KPD file is written: by the program's own Jet 4 writer when "oaccess" names no
// driver or MDB Tools' (which only reads), through the driver when it writes Access files,
// else not at all (a driver of another database would make a file of its own format).
enum class kpd_route { own_writer, driver, refused };
kpd_route writing_route(const kpd_context& c);

// The connection string for `file` through `driver`, user admin, values braced ("}"
// doubled). The file also goes unbraced under `Database`, the key that the SQLite driver
// reads, when it holds no ";".
std::string connection_string(std::string_view driver, const std::filesystem::path& file,
                              std::string_view password);

// A KPD database for reading: through the source's driver when the writer goes through it
// (so both see one file alike), else through libmdb. Nothing when the
// file cannot be opened as a database.
std::unique_ptr<accessdb::database> open_for_reading(const kpd_context& c,
                                                     const std::filesystem::path& file);

} // namespace tarnok::kpd
