#pragma once
// The machine's registry as the program uses it, kept in one INI-format file under the user's
// configuration folder: keys under a hive, holding named text and number values.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace registry {

enum class hive { classes_root, current_user, local_machine, users };

// "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", …, as the file's sections name them.
std::string_view hive_name(hive h);

// A text value (REG_SZ) or a number value (REG_DWORD).
using value = std::variant<std::string, std::uint32_t>;

// $XDG_CONFIG_HOME/tarnokv8/registry.ini, or ~/.config/tarnokv8/registry.ini.
std::filesystem::path default_file();

// Keys are backslash-separated paths below a hive ("Software\ODBC\ODBC.INI\oaccess"); key paths
// and value names are matched without regard to ASCII letter case, as on Windows, and keep the
// case they were first written with. The name "" is the key's default (unnamed) value. A key
// exists once it was created, holds values or has subkeys; the hive itself always exists.
//
// The file is read when the store is made and again before every change, so that changes of
// other store objects and programs are kept; every change is written at once and atomically.
class store
{
public:
    explicit store(std::filesystem::path file = default_file());

    const std::filesystem::path& file() const { return file_; }
    // Reads the file again; a missing file is an empty registry. False when it cannot be read.
    bool reload();

    bool key_exists(hive h, std::string_view key) const;
    std::optional<value> read(hive h, std::string_view key, std::string_view name) const;
    // Nothing when the value is missing or of the other type.
    std::optional<std::string> read_string(hive h, std::string_view key,
                                           std::string_view name) const;
    std::optional<std::uint32_t> read_number(hive h, std::string_view key,
                                             std::string_view name) const;
    // In the order written.
    std::vector<std::string> value_names(hive h, std::string_view key) const;
    // The names of the direct subkeys, sorted without regard to case.
    std::vector<std::string> subkeys(hive h, std::string_view key) const;

    // Changes answer false when the file cannot be read or written, or the key path holds a
    // control character; the store and the file then keep their previous content.
    // Writing a value creates its key and the keys above it.
    bool create_key(hive h, std::string_view key);
    bool write(hive h, std::string_view key, std::string_view name, const value& v);
    bool write_string(hive h, std::string_view key, std::string_view name, std::string_view text);
    bool write_number(hive h, std::string_view key, std::string_view name, std::uint32_t number);
    // True when the value was there and is gone.
    bool delete_value(hive h, std::string_view key, std::string_view name);
    // Removes the key with all its subkeys; true when it existed and is gone. The hive itself
    // cannot be deleted.
    bool delete_key(hive h, std::string_view key);

private:
    struct key_data
    {
        std::string path; // with the hive, in the case first written
        std::vector<std::pair<std::string, value>> values;
    };
    // By the folded full path.
    using key_map = std::map<std::string, key_data>;

    template <class Change> bool change(Change&& apply);

    std::filesystem::path file_;
    key_map keys_;
};

} // namespace registry
