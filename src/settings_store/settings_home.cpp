#include "settings_store/settings_home.h"

#include "platform/base/runtime_error.h"
#include "platform/files/lookup.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

constexpr std::array<const char*, 4> table_files = {"settings.dbf", "settings.fpt", "settings.cdx",
                                                    "settings.lck"};

// Asked for the ids the process works under, as its opens are checked.
bool may_write(const fs::path& file)
{
    return ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0;
}

bool may_write_in(const fs::path& folder)
{
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// The copies are the user's to write, whatever the delivered files' modes were.
void make_writable(const fs::path& folder, std::error_code& ec)
{
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        const bool dir = it->is_directory(ec);
        fs::permissions(it->path(),
                        dir ? fs::perms::owner_all
                            : fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::add, ec);
        if (ec) return;
    }
}

// The program folder's rawdata and init.dbf copied into `made`.
bool copy_delivered(const fs::path& program_folder, const fs::path& made)
{
    std::error_code ec;
    if (auto rawdata = files::find_nocase(program_folder / "rawdata");
        rawdata && fs::is_directory(*rawdata, ec)) {
        fs::copy(*rawdata, made / rawdata->filename(), fs::copy_options::recursive, ec);
        if (ec) return false;
    }
    for (const char* name : {"init.dbf", "settings.dbf", "settings.fpt", "settings.cdx"})
        if (auto file = files::find_nocase(program_folder / name)) {
            fs::copy_file(*file, made / file->filename(), ec);
            if (ec) return false;
        }
    make_writable(made, ec);
    return !ec;
}

std::string side_prefix(const fs::path& user_folder)
{
    return user_folder.filename().string() + ".new-";
}

bool running(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// The side folders of starts that no longer run: a start killed while it copied.
void remove_orphaned_side_folders(const fs::path& user_folder)
{
    const std::string prefix = side_prefix(user_folder);
    std::vector<fs::path> orphans;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(user_folder.parent_path(), ec)) {
        const std::string name = e.path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const char* digits = name.data() + prefix.size();
        const char* end = name.data() + name.size();
        pid_t pid = 0;
        const auto [at, err] = std::from_chars(digits, end, pid);
        if (err == std::errc() && at == end && pid > 0 && !running(pid))
            orphans.push_back(e.path());
    }
    for (const fs::path& orphan : orphans)
        fs::remove_all(orphan, ec);
}

// Made beside and put in place whole: a start that stops halfway leaves no folder that a
// later start would take as made.
void make_user_folder(const fs::path& program_folder, const fs::path& user_folder)
{
    std::error_code ec;
    fs::create_directories(user_folder.parent_path(), ec);
    const fs::path made =
        user_folder.parent_path() / (side_prefix(user_folder) + std::to_string(::getpid()));
    fs::remove_all(made, ec);
    if (fs::create_directory(made, ec) && copy_delivered(program_folder, made))
        fs::rename(made, user_folder, ec);
    fs::remove_all(made, ec);
}

} // namespace

bool program_folder_writable(const fs::path& program_folder)
{
    std::error_code ec;
    const fs::path rawdata = files::resolve_nocase(program_folder / "rawdata");
    if (!may_write_in(fs::is_directory(rawdata, ec) ? rawdata : program_folder)) return false;
    for (const fs::path& folder : {rawdata, program_folder})
        for (const char* name : table_files)
            if (auto file = files::find_nocase(folder / name); file && !may_write(*file))
                return false;
    if (auto init = files::find_nocase(program_folder / "init.dbf")) return may_write(*init);
    return may_write_in(program_folder);
}

fs::path settings_home(const fs::path& program_folder, const fs::path& user_folder)
{
    if (user_folder.empty() || program_folder_writable(program_folder)) return program_folder;
    remove_orphaned_side_folders(user_folder);
    std::error_code ec;
    // A start beside this one may put its own copy in place first.
    if (!fs::is_directory(user_folder, ec)) make_user_folder(program_folder, user_folder);
    // The program folder's tables in its place would fail unseen, or name files the user
    // cannot mend: the folder that cannot be had is named.
    if (!fs::is_directory(user_folder, ec) || !program_folder_writable(user_folder))
        throw runtime_error(1705,
                            "De map " + user_folder.string() +
                                " kan niet worden gemaakt "
                                "of beschreven.",
                            "settings_home")
            .with_parameter((user_folder / "").string());
    return user_folder;
}

} // namespace tarnok
