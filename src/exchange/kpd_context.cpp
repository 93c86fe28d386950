#include "exchange/kpd_context.h"

#include "platform/odbc/connection.h"
#include "platform/text/strings.h"

namespace tarnok::kpd {

namespace fs = std::filesystem;

namespace {

// Between braces the driver manager reads "}}" as one "}".
std::string braced(std::string_view v)
{
    std::string out = "{";
    for (char c : v) {
        out += c;
        if (c == '}') out += c;
    }
    return out + "}";
}

} // namespace

namespace {

// The library behind `driver` (a path, or a name unixODBC knows); empty when there is none.
std::string driver_library(std::string_view driver)
{
    std::error_code ec;
    if (fs::is_regular_file(fs::path(driver), ec)) return std::string(driver);
    return odbc::driver_library(driver);
}

bool mdbtools_library(const std::string& library)
{
    return text::lower_ascii(fs::path(library).filename().string()).starts_with("libmdbodbc");
}

} // namespace

bool writing_driver(std::string_view driver, bool any_driver)
{
    if (driver.empty()) return false;
    const std::string library = driver_library(driver);
    if (library.empty() || mdbtools_library(library)) return false;
    if (any_driver) return true;
    const std::string names = text::lower_ascii(std::string(driver) + " " + library);
    return names.find("access") != std::string::npos || names.find("mdb") != std::string::npos;
}

kpd_route writing_route(const kpd_context& c)
{
    if (c.driver.empty()) return kpd_route::own_writer;
    if (writing_driver(c.driver, c.any_driver)) return kpd_route::driver;
    const std::string library = driver_library(c.driver);
    // A driver that is not there any more writes nothing either.
    if (library.empty() || mdbtools_library(library)) return kpd_route::own_writer;
    return kpd_route::refused;
}

std::string connection_string(std::string_view driver, const fs::path& file,
                              std::string_view password)
{
    const std::string path = file.string();
    std::string s = "Driver=" + braced(driver) + ";DBQ=" + braced(path) + ";";
    // The SQLite driver reads no braced value but takes braces in a plain one.
    if (path.find(';') == std::string::npos) s += "Database=" + path + ";";
    return s + "UID=admin;PWD=" + braced(password) + ";";
}

std::unique_ptr<accessdb::database> open_for_reading(const kpd_context& c, const fs::path& file)
{
    if (writing_route(c) == kpd_route::driver)
        return accessdb::open_odbc(connection_string(c.driver, file, c.password));
    return accessdb::open_mdb(file);
}

} // namespace tarnok::kpd
