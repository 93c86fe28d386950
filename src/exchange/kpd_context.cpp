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

bool writing_driver(std::string_view driver)
{
    if (driver.empty()) return false;
    std::error_code ec;
    std::string library(driver);
    if (!fs::is_regular_file(fs::path(driver), ec)) library = odbc::driver_library(driver);
    if (library.empty()) return false;
    const std::string name = text::lower_ascii(fs::path(library).filename().string());
    return !name.starts_with("libmdbodbc");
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
    if (writing_driver(c.driver))
        return accessdb::open_odbc(connection_string(c.driver, file, c.password));
    return accessdb::open_mdb(file);
}

} // namespace tarnok::kpd
