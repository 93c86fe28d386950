#pragma once
// The per-user settings store `default` on the shared table settings.dbf: typed values by
// user, group and key, found, created or converted from the older default.dbf at start.
// The class is `default_store` because `default` is a C++ keyword.

#include "platform/xbase/session.h"
#include "platform/xbase/value.h"
#include "settings_store/file_question.h"
#include "settings_store/table_lock_file.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok {

struct default_store_options
{
    std::filesystem::path start_folder; // the program folder
    // Where the tables go when the user may not write them in the program folder (the
    // user's own data folder); empty: the program folder always.
    std::filesystem::path user_folder;
    std::filesystem::path zoekpaden_default; // INI [zoekpaden] default
    bool geenindex = false;                  // INI [settings] geenindex is "1"
    // Asked when no settings.dbf or default.dbf is found; it closes the splash first.
    ask_file_function ask_file;
};

class default_store
{
public:
    static constexpr int maxlenwaardekort = 20;
    static constexpr int user_width = 24;
    static constexpr int group_width = 20;
    static constexpr int key_width = 40;

    // Finds, creates or converts the table and opens it under the alias `settings` of
    // `session` (setdefaulttable). File-system errors on the way are ignored.
    default_store(xbase::session& session, default_store_options options);
    ~default_store();
    default_store(const default_store&) = delete;
    default_store& operator=(const default_store&) = delete;

    // Writes one value (text, number, date, logical); `type_letter` replaces the value's
    // own letter. False, with errmessage, for a value that cannot be stored or a key
    // longer than its field. Passwords (visipassword, proxypassword, reedpassword,
    // bolpassword of group "algemeen") are written protected.
    bool setkey(std::string_view user, std::string_view group, std::string_view key,
                const xbase::value& value, std::optional<std::string_view> type_letter = {});
    // The stored value converted by its type letter (or `type_letter` when the row has
    // none), else `default_value`; then made of the asked type. An empty type letter
    // answers null.
    xbase::value getkey(std::string_view user, std::string_view group, std::string_view key,
                        const xbase::value& default_value, std::string_view type_letter);
    // setkey for every user name present in the table.
    bool setkeyall(std::string_view group, std::string_view key, const xbase::value& value);
    bool deletekey(std::string_view user, std::string_view group, std::string_view key);
    bool keyexist(std::string_view user, std::string_view group, std::string_view key);
    // The distinct user names, ascending (the settings dialog fills its list with them).
    std::vector<std::string> getusers();
    // Rows of exactly this user name (letter case counts, trailing blanks do not).
    void deleteuser(std::string_view user);

    // `export`: every row of exactly this user (letter case counts, trailing blanks do
    // not), all fields as stored, into a new table at `file` with its memo file beside it
    // (same stem, ".fpt"). Both replace the old ones only when complete. False, with
    // errmessage, when the file could not be written; nothing half-written is left.
    bool export_settings(std::string_view user, const std::filesystem::path& file);
    // `import`: every row of `file`, whatever user it names, becomes a row of this user in
    // place of the user's rows (fields taken by name; missing ones stay empty). The file
    // is read whole first; false, with errmessage and the table unchanged, when it cannot
    // be read as a table or the rows cannot be written.
    bool import_settings(std::string_view user, const std::filesystem::path& file);

    // The 84-character search key: each part padded or cut to its field, in upper case.
    std::string getusergroupkey(std::string_view user, std::string_view group,
                                std::string_view key);
    // Short value, long value and type letter of a value; false for a kind not stored.
    bool preparesetvalues(const xbase::value& value, std::string& waardekort,
                          std::string& waardelang, std::string& type);
    // Converts an older default.dbf into the settings table.
    void converteerdefault(const std::filesystem::path& old_table);

    // The user's own folder that keeps init.dbf and rawdata in place of the program
    // folder, which the user may not write; empty where the program folder keeps them.
    const std::filesystem::path& user_folder() const noexcept { return user_folder_; }
    // Full path of settings.dbf in use.
    const std::filesystem::path& cdefaulttable() const noexcept { return cdefaulttable_; }
    bool geenindex() const noexcept { return geenindex_; }
    const std::string& errmessage() const noexcept { return errmessage_; }

    static bool is_password(std::string_view group, std::string_view key);

private:
    void setdefaulttable(const default_store_options& options);
    // The table as the file is now (reopened after a write of another process).
    xbase::table& table(bool foreign_writes);
    void open_table();
    bool find_row(xbase::table& t, const std::string& search);
    void write_row(xbase::table& t, const std::string& search, std::string_view user,
                   std::string_view group, std::string_view key, const std::string& kort,
                   const std::string& lang, const std::string& type);
    bool encode(std::string_view group, std::string_view key, const xbase::value& value,
                std::string& kort, std::string& lang, std::string& type);
    xbase::value decode(const xbase::table& t, std::string_view type_letter, bool& untyped) const;

    xbase::session& session_;
    std::filesystem::path user_folder_;
    std::filesystem::path cdefaulttable_;
    bool geenindex_ = false;
    std::string errmessage_;
    std::unique_ptr<table_lock_file> lock_;
};

} // namespace tarnok
