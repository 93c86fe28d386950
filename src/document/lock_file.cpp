/*
 * Creates, reads and removes the lock table beside a document, and compares owners and working
 * copies. Writing goes in two steps: an empty file made exclusively claims the name, then a
 * finished table is renamed over it. All state lives on disk, and lock_path gives writer, reader
 * and remover the same name.
 */
#include "document/lock_file.h"

#include "platform/text/strings.h"
#include "platform/xbase/dbf_format.h"
#include "platform/xbase/error.h"
#include "platform/xbase/table.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

// Strips spaces only, such as the padding of fixed-width fields; a text of nothing but spaces
// becomes empty.
std::string trimmed(std::string s)
{
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

} // namespace

lock_owner identity_owner(const std::string& identity, const std::string& tempfile)
{
    const auto hash = identity.find('#');
    lock_owner o;
    // Without a "#" the whole text becomes the machine and username stays empty.
    o.machine = trimmed(identity.substr(0, hash));
    if (hash != std::string::npos) o.username = trimmed(identity.substr(hash + 1));
    o.tempfile = tempfile;
    return o;
}

fs::path lock_path(const fs::path& document)
{
    // "plan.dbf" gives "~plan.tmp", so documents in one folder that differ only in extension share
    // a lock.
    return document.parent_path() / ("~" + document.stem().string() + ".tmp");
}

std::optional<lock_owner> read_lock(const fs::path& document)
{
    const fs::path p = lock_path(document);
    std::error_code ec;
    if (!fs::exists(p, ec)) return std::nullopt;
    try {
        xbase::open_options ro;
        ro.read_only = true;
        auto t = xbase::table::open(p, ro);
        lock_owner o;
        // A table without records still yields an owner, with empty fields, and not nullopt.
        if (t->reccount() > 0) {
            t->go(1);
            o.machine = trimmed(t->get("machine").as_string());
            o.username = trimmed(t->get("username").as_string());
            o.tempfile = trimmed(t->get("tempfile").as_string());
            // Locks of older runs lack this field, so its presence is tested before reading.
            if (t->field_index("werkkopie") >= 0)
                o.working = trimmed(t->get("werkkopie").as_string());
        }
        return o;
    } catch (const std::exception&) {
        // A lock we cannot read still says someone holds the document.
        return lock_owner{};
    }
}

bool bare_stem(const std::string& stem)
{
    return !stem.empty() && stem.find_first_of("/\\") == std::string::npos &&
           stem.find("..") == std::string::npos;
}

bool in_folder(const std::filesystem::path& stem, const std::filesystem::path& folder)
{
    std::error_code ec;
    // Both paths are resolved before comparing, so ".." and symbolic links do not affect the
    // result. A stem in a subfolder does not count.
    const auto parent = std::filesystem::weakly_canonical(stem.parent_path(), ec);
    if (ec) return false;
    const auto home = std::filesystem::weakly_canonical(folder, ec);
    return !ec && !stem.filename().empty() && parent == home;
}

bool same_user(const lock_owner& a, const lock_owner& b)
{
    return a.machine == b.machine && a.username == b.username;
}

bool working_copy_in_use(const fs::path& table)
{
    try {
        xbase::open_options probe;
        probe.read_only = true; // a shared hold: refused while a window holds it exclusively
        probe.ignore_index = true;
        // The opened table is dropped at once, so the probe keeps no hold of its own.
        xbase::table::open(table, probe);
        return false;
    } catch (const xbase::error& e) {
        // Only these two errors mean that someone holds the table; other table errors, such as
        // damage, count as not in use.
        return e.number() == xbase::err_access_denied || e.number() == xbase::err_file_in_use;
    }
}

lock_outcome write_lock(const fs::path& document, const lock_owner& owner)
{
    const fs::path p = lock_path(document);
    // The claim: only one creator wins, whoever tests first.
    std::FILE* claim = std::fopen(p.c_str(), "wx");
    if (!claim) return errno == EEXIST ? lock_outcome::taken : lock_outcome::failed;
    std::fclose(claim);
    // Built in the same folder, so the rename stays within one file system.
    const fs::path building = p.parent_path() / ("~" + document.stem().string() + ".new");
    try {
        xbase::table::create(
            building, xbase::parse_field_list(
                          "machine C(40); username C(40); tempfile C(40); werkkopie C(254)"));
        {
            // The inner block closes the table before the rename, so the record is complete when
            // it takes the lock's name.
            xbase::open_options ex;
            ex.mode = xbase::open_mode::exclusive;
            auto t = xbase::table::open(building, ex);
            t->append_blank();
            t->set("machine", xbase::value(owner.machine));
            t->set("username", xbase::value(owner.username));
            t->set("tempfile", xbase::value(owner.tempfile));
            // A path longer than the field is left out, as an older run's lock has none.
            const bool fits = text::len(owner.working) <= 254;
            t->set("werkkopie", xbase::value(fits ? owner.working : std::string()));
        }
        fs::rename(building, p);
        return lock_outcome::written;
    } catch (const std::exception&) {
        // The claim goes too; left behind, it would make later attempts report the document as
        // taken.
        std::error_code ec;
        fs::remove(building, ec);
        fs::remove(p, ec);
        return lock_outcome::failed;
    }
}

// The owner is not checked here, so a caller must already know that the lock is its own.
void remove_lock(const fs::path& document)
{
    std::error_code ec;
    fs::remove(lock_path(document), ec);
}

} // namespace tarnok
