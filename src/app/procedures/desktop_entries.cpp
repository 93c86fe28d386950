/*
 * Registers the program with the desktop and prepares the ODBC source for database exchanges.
 * setshortcut picks an icon file, tries to turn it into a theme icon, and hands the program entry
 * and its file types to the registry layer, refreshing the desktop databases only when that
 * succeeds. odbcaccess works separately: it keeps a usable driver setting, or else writes the
 * source from the first driver file it finds.
 */
#include "app/procedures/desktop_entries.h"

#include "platform/files/lookup.h"
#include "platform/odbc/connection.h"
#include "platform/registry/file_types.h"
#include "platform/registry/registry.h"
#include "platform/text/strings.h"

#include <QImage>
#include <QString>

#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

// Serves as the entry's id, the icon's file name and the icon name the types refer to. The last
// two must stay equal, or the types name an icon that was never installed.
const char* const program_id = "tarnokv8";

// Desktops show theme icons by name; a Windows .ico becomes the PNG of that name.
bool install_theme_icon(const fs::path& icon, const fs::path& data_home)
{
    // A file that cannot be read as an image gives a null image. This also covers the case where
    // shortcut_icon fell back to the program file, and the types then get no icon name.
    const QImage image(QString::fromStdString(icon.string()));
    if (image.isNull()) return false;
    const fs::path folder = data_home / "icons" / "hicolor" / "48x48" / "mimetypes";
    std::error_code ec;
    // An error here is not examined, because the save below fails without the folder and its false
    // is the result.
    fs::create_directories(folder, ec);
    return image.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .save(QString::fromStdString((folder / (std::string(program_id) + ".png")).string()));
}

} // namespace

fs::path shortcut_icon(const fs::path& program_file)
{
    const fs::path folder = program_file.parent_path();
    if (auto v7 = files::find_nocase(folder / "Tarnokv7.ico")) return *v7;
    if (auto own = files::find_nocase(folder / (program_file.stem().string() + ".ico")))
        return *own;
    return program_file;
}

void setshortcut(const shortcut_context& c)
{
    if (find_on_search_path("test.txt", c.folders)) return;
    const fs::path icon = shortcut_icon(c.program_file);
    // The types carry the theme name, while the program entry further down carries the full path
    // of the icon file.
    const std::string type_icon = install_theme_icon(icon, c.data_home) ? program_id : "";
    const std::string doc = "application/x-tarnok-";
    const std::vector<registry::file_type> types = {
        {"bst", doc + "document", "Z&P Tarnok-document", type_icon},
        {"zpd", doc + "document", "Z&P Tarnok-document", type_icon},
        {"rsx", doc + "rsxdocument", "RSX Z&P Tarnok-document", type_icon},
        {"nsx", doc + "nsxdocument", "NSX Z&P Tarnok-document", type_icon},
        {"zsx", doc + "zsxdocument", "ZSX Z&P Tarnok-document", type_icon},
        {"dsx", doc + "dsxdocument", "DSX Z&P Tarnok-document", type_icon},
        {"znp", doc + "znpdocument", "Z&P Tarnok-document (Ravendul)", type_icon},
        {"gbb", "application/x-gwwbestek", "GwwBestek bestek", ""},
        {"gcb", "application/x-gwwcalc", "GwwCalc begroting", ""},
    };
    const registry::program_entry entry{program_id, "Z&P Tarnok", c.program_file, icon.string()};
    if (registry::associate(entry, types, c.data_home))
        registry::refresh_desktop_databases(c.data_home);
}

std::vector<fs::path> mdbtools_drivers(const fs::path& program_folder)
{
    // The order is the preference, since odbcaccess stops at the first of these that is a regular
    // file.
    return {"/usr/lib/x86_64-linux-gnu/odbc/libmdbodbc.so", "/usr/lib/odbc/libmdbodbc.so",
            "/usr/lib/x86_64-linux-gnu/libmdbodbc.so.1", program_folder / "libmdbodbc.so"};
}

namespace {

// The user's own driver stands, whatever it is: an existing file or a name unixODBC knows.
bool driver_stands(const std::string& driver)
{
    std::error_code ec;
    if (driver.empty()) return false;
    // Driver may hold a path or a driver name, so both readings are tried. The error_code overload
    // makes a path that cannot be examined count as no file instead of throwing.
    return fs::is_regular_file(driver, ec) || !odbc::driver_library(driver).empty();
}

} // namespace

bool odbcaccess(registry::store& reg, const std::vector<fs::path>& drivers)
{
    using registry::hive;
    const std::string key = "Software\\ODBC\\ODBC.INI\\oaccess";
    // A missing value is read as empty and so counts as no driver.
    if (driver_stands(reg.read_string(hive::current_user, key, "Driver").value_or("")))
        return true;
    std::error_code ec;
    fs::path found;
    for (const fs::path& d : drivers)
        if (fs::is_regular_file(d, ec)) {
            found = d;
            break;
        }
    // Leaving before the first write keeps a source without a usable driver from being half set
    // up, and an old Driver value stays as it was.
    if (found.empty()) return true;
    reg.write_string(hive::current_user, key, "DBQ", "");
    reg.write_string(hive::current_user, key, "Driver", found.string());
    reg.write_number(hive::current_user, key, "DriverId", 25);
    reg.write_string(hive::current_user, key, "FIL", "MS Access;");
    reg.write_number(hive::current_user, key, "SafeTransactions", 0);
    reg.write_string(hive::current_user, key, "UID", "");
    const std::string jet = key + "\\Engines\\Jet";
    reg.write_string(hive::current_user, jet, "ImplicitCommitSync", "");
    reg.write_number(hive::current_user, jet, "MaxBufferSize", 2048);
    reg.write_number(hive::current_user, jet, "PageTimeout", 5);
    reg.write_number(hive::current_user, jet, "Threads", 3);
    reg.write_string(hive::current_user, jet, "UserCommitSync", "Yes");
    return true;
}

} // namespace tarnok
