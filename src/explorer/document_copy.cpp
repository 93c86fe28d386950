/*
 * Makes the explorer's working copy of a document in the temp folder and clears such copies away.
 * The file name is the link between the functions: it holds the process number and the source
 * code, so a program recognises its own copies by prefix and can tell from the number whether
 * another copy's maker still runs. make_document_copy drops the previous copy, checks and copies
 * the table, then opens and indexes the result.
 */
#include "explorer/document_copy.h"

#include "document/container.h"
#include "platform/files/folders.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QCoreApplication>

#include <cerrno>
#include <charconv>
#include <string_view>
#include <system_error>
#include <vector>

#include <signal.h>
#include <sys/types.h>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

void drop_copy(xbase::session& s, const std::string& alias, const fs::path& file)
{
    // The table is closed before its files are removed; a file that does not exist is no error
    // here.
    if (s.used(alias)) s.close(alias);
    std::error_code ec;
    for (const char* ext : {".dbf", ".fpt", ".cdx"})
        fs::remove(fs::path(file).replace_extension(ext), ec);
}

bool is_document_table(const xbase::table& t)
{
    // The sort key of the copy is built on these columns.
    for (const char* f : {"bestekdeel", "indicatief", "regelnr", "versie_rb"})
        if (!t.has_field(f)) return false;
    return true;
}

// The temporary unpacked copy of a container with its companions and whatever other
// members it held, removed on every way out.
struct unpacked
{
    fs::path table;
    fs::path document;
    ~unpacked()
    {
        // For a document that is itself a plain table both paths are the same, and deleting here
        // would delete the document. An empty path means nothing was unpacked.
        if (table.empty() || table == document) return;
        std::error_code ec;
        for (const fs::path& f : working_set_files(fs::path(table).replace_extension().string()))
            fs::remove(f, ec);
    }
};

constexpr std::string_view copy_program = "tarnokv8_";
constexpr std::string_view copy_mark = "_verkenner_";

std::string copy_prefix()
{
    return std::string(copy_program) + std::to_string(QCoreApplication::applicationPid()) +
           std::string(copy_mark);
}

// The process number in a copy's name; 0 for a name that is no copy.
pid_t copy_owner(std::string_view name)
{
    if (!name.starts_with(copy_program)) return 0;
    name.remove_prefix(copy_program.size());
    // At least one digit must be followed by the mark: "tarnokv8_4321_verkenner_x.dbf" gives 4321.
    // A number too large for pid_t gives 0.
    const std::size_t digits = name.find_first_not_of("0123456789");
    if (digits == 0 || digits == std::string_view::npos ||
        !name.substr(digits).starts_with(copy_mark))
        return 0;
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + digits, pid);
    return ec == std::errc() && end == name.data() + digits ? pid : 0;
}

bool running(pid_t pid)
{
    // Signal 0 sends nothing and only tests for the process; EPERM means it exists under another
    // user. The pid must be above 0, since kill takes 0 as the caller's own process group.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

fs::path document_copy_path(const std::string& code)
{
    // The process number keeps two running programs off each other's copy.
    return files::temp_folder() / (copy_prefix() + text::lower(code) + ".dbf");
}

void remove_document_copies(xbase::session& s)
{
    const std::string prefix = copy_prefix();
    // Paths are gathered first and deleted after the walk, so the folder does not change under the
    // iterator.
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(files::temp_folder(), ec)) {
        const std::string name = e.path().filename().string();
        if (!name.starts_with(prefix)) continue;
        found.push_back(e.path());
        const std::string alias = e.path().stem().string().substr(prefix.size());
        // The alias alone is not enough: a table open under the same name from another path stays
        // open.
        if (const xbase::table* t = s.find(alias); t && t->path() == e.path()) s.close(alias);
    }
    for (const fs::path& f : found)
        fs::remove(f, ec);
}

void remove_orphaned_document_copies()
{
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(files::temp_folder(), ec))
        if (const pid_t owner = copy_owner(e.path().filename().string());
            owner > 0 && !running(owner))
            found.push_back(e.path());
    for (const fs::path& f : found)
        fs::remove(f, ec);
}

xbase::table* make_document_copy(xbase::session& s, const std::string& code,
                                 const fs::path& document)
{
    const std::string alias = text::lower(code);
    const fs::path copy = document_copy_path(code);
    // Dropped before the document is checked, so a failed call leaves no stale copy behind.
    drop_copy(s, alias, copy);
    std::error_code ec;
    if (document.empty() || !fs::is_regular_file(document, ec)) return nullptr;
    unpacked source{{}, document};
    if (const auto table = openbestand(document))
        source.table = *table;
    else
        return nullptr;
    try {
        // t ends with the try block, before `source` removes the unpacked files it reads.
        auto t = xbase::table::open(source.table, {.read_only = true, .again = true});
        if (!is_document_table(*t)) return nullptr;
        xbase::copy_to(*t, copy);
    } catch (const xbase::error&) {
        // An error halfway through copying may leave part of the files.
        drop_copy(s, alias, copy);
        return nullptr;
    }
    xbase::table& out = s.open(copy, alias);
    const std::string middle = out.has_field("level") ? "STR(volgnr,10)" : "wpakket+hoofdcode";
    out.add_tag({"verkenner", "bestekdeel+indicatief+IIF(versie_rb=\"*\",\"1\",\"0\")+" + middle +
                                  "+STR(regelnr,6,2)"});
    out.set_order("verkenner");
    return &out;
}

} // namespace tarnok
