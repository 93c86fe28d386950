#include "exchange/kpd_context.h"

#include "platform/text/strings.h"

namespace tarnok::kpd {

namespace fs = std::filesystem;

namespace {

// A value between braces may hold anything but "}".
std::string braced(std::string_view v)
{
    std::string out = "{";
    for (char c : v)
        if (c != '}') out += c;
    return out + "}";
}

} // namespace

bool writing_driver(std::string_view driver)
{
    if (driver.empty()) return false;
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(driver), ec)) return false;
    const std::string name = text::lower_ascii(fs::path(driver).filename().string());
    return !name.starts_with("libmdbodbc");
}

std::string connection_string(std::string_view driver, const fs::path& file,
                              std::string_view password)
{
    const std::string path = file.string();
    std::string s = "Driver=" + braced(driver) + ";DBQ=" + braced(path) + ";";
    if (path.find_first_of(";{}=") == std::string::npos) s += "Database=" + path + ";";
    return s + "UID=admin;PWD=" + braced(password) + ";";
}

std::unique_ptr<accessdb::database> open_for_reading(const kpd_context& c, const fs::path& file)
{
    if (writing_driver(c.driver))
        return accessdb::open_odbc(connection_string(c.driver, file, c.password));
    return accessdb::open_mdb(file);
}

} // namespace tarnok::kpd
