/*
 * Turns shared tables into exclusively held ones for the length of an import, and back again. The
 * constructor notes the paths, reopens the files and copies them; finish(), finish_or_restore() or
 * the destructor ends the hold, and held_ tells whether there is still something to end. Both the
 * way forward, rebuild_tags(), and the way back, restore(), close the aliases first and reopen
 * them shared afterwards. delete_set_rows() works on a table by its alias and clears the rows that
 * an import is about to replace.
 */
#include "imports/master_hold.h"

#include "app/datafolder/index_rebuild.h"
#include "app/procedures/questions.h"
#include "platform/files/lookup.h"
#include "platform/files/replace.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"
#include "platform/xbase/session.h"

#include <unistd.h>

#include <atomic>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;

const char* const tables_in_use_message =
    "De stamgegevens zijn in gebruik op een andere werkplek. Het importeren is niet "
    "uitgevoerd.";

const char* const backup_failed_message =
    "De stamgegevens konden niet worden veiliggesteld. Het importeren is niet uitgevoerd.";

const char* const not_updated_message =
    "De stamgegevens konden niet worden bijgewerkt. Het importeren is niet uitgevoerd.";

std::string put_back_failed(const fs::path& file, const fs::path& copy)
{
    return files::put_back_failed(file, copy);
}

namespace {

// The table file and its memo and index files, as they are there.
std::vector<fs::path> table_files(const fs::path& dbf)
{
    std::vector<fs::path> out{dbf};
    // Memo and index files are optional; one that is absent is simply not listed, and so not
    // copied.
    for (const char* ext : {".fpt", ".cdx"})
        if (auto f = files::find_nocase(fs::path(dbf).replace_extension(ext))) out.push_back(*f);
    return out;
}

bool same_folder(const fs::path& a, const fs::path& b)
{
    // Compares the folders on disk, so two spellings of one folder are equal. A path that cannot
    // be examined gives false instead of an exception.
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

// The tags of a table outside the data folder (a workstation's local copy), from the
// definitions there, as the rebuild makes them for the data folder's own.
void rebuild_local(xbase::session& s, const fs::path& file, const std::string& stem,
                   const fs::path& data_folder)
{
    std::vector<xbase::tag_def> defs;
    for (const index_definition& d : read_index_definitions(data_folder))
        if (text::same_nocase(d.file, stem, text::trimming::both))
            defs.emplace_back(d.tag, d.key, d.filter, d.unique);
    const std::string alias = "~" + stem;
    xbase::table& t = s.open(file, alias, {.mode = xbase::open_mode::exclusive});
    t.pack();
    if (!defs.empty()) t.replace_tags(defs);
    s.close(alias);
}

} // namespace

fs::path scratch_path(const fs::path& temp, const fs::path& original)
{
    // The process id separates running programs, the counter separates calls within one: process
    // 4711 might get ~imp4711_1__element.dbf. The original name at the end keeps the extension.
    static std::atomic<int> counter{0};
    return temp / ("~imp" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + "_" +
                   original.filename().string());
}

master_hold::master_hold(const import_env& env, std::vector<shared_table> tables, refusal refused)
    : env_(env)
{
    // Noted before any table is closed, because closing and reopening can change the selection.
    selected_ = env.s.selected_alias();
    for (shared_table& sp : tables) {
        // The path can be asked only while the alias is open, and must be read before `sp` is
        // moved into the entry.
        const fs::path file = env.s.get(sp.alias).path();
        entries_.push_back({std::move(sp), file, {}});
    }
    for (const entry& e : entries_)
        env.s.close(e.s.alias);
    // Declared outside the try block so that the handler can tell which table was refused.
    std::size_t opening = 0;
    try {
        for (; opening < entries_.size(); ++opening) {
            const entry& e = entries_[opening];
            env.s.open(e.file, e.s.alias, {.mode = xbase::open_mode::exclusive})
                .set_order(e.s.order);
        }
    } catch (const xbase::error& err) {
        // Covers all entries, also those the opening loop did not reach, since every alias was
        // closed beforehand.
        for (const entry& e : entries_) {
            env.s.close(e.s.alias);
            reopen_shared(e);
        }
        if (refused)
            refused(err.number(), entries_[opening].s.stem);
        else
            xakkoord(tables_in_use_message, "", 48);
        return;
    }
    // The copies are made under the exclusive hold, so no other workstation can change a file
    // between its copy and the import.
    try {
        for (entry& e : entries_)
            for (const fs::path& f : table_files(e.file)) {
                const fs::path copy = scratch_path(env.temp_folder, f);
                // Listed before it is made, so that the handler also removes a copy that broke off
                // halfway.
                e.copies.emplace_back(f, copy);
                fs::copy_file(f, copy, fs::copy_options::overwrite_existing);
            }
    } catch (const std::exception&) {
        // Without its backups a failed import could not be undone: it does not start.
        for (entry& e : entries_) {
            env.s.close(e.s.alias);
            for (const auto& [file, copy] : e.copies) {
                std::error_code ec;
                fs::remove(copy, ec);
            }
            e.copies.clear();
            reopen_shared(e);
        }
        if (!selected_.empty() && env.s.used(selected_)) env.s.select(selected_);
        xakkoord(backup_failed_message, "", 48);
        return;
    }
    // Set only when every table is open and copied; after an earlier return the destructor has
    // nothing to put back.
    held_ = true;
}

master_hold::~master_hold()
{
    if (held_) restore();
}

void master_hold::finish()
{
    if (!held_) return;
    // When this throws, release() is not reached and held_ stays true, so the destructor puts the
    // copies back.
    rebuild_tags();
    release();
}

bool master_hold::finish_or_restore()
{
    if (!held_) return false;
    bool complete = false;
    try {
        complete = rebuild_tags();
    } catch (const std::exception&) {
        // Below, as a table passed over: the import is not kept half done.
    }
    if (!complete) {
        // The general message appears only after a complete restore. Otherwise restore() has
        // already named each file that could not be put back.
        if (restore()) xakkoord(not_updated_message, "", 48);
        return false;
    }
    release();
    return true;
}

bool master_hold::rebuild_tags()
{
    for (const entry& e : entries_)
        env_.s.close(e.s.alias);
    bool complete = true;
    for (const entry& e : entries_) {
        if (same_folder(e.file.parent_path(), env_.data_folder)) {
            const index_folders folders{env_.data_folder, env_.temp_folder};
            const index_report r = env_.rebuild ? env_.rebuild(env_.s, e.s.stem, folders)
                                                : indexrebuild(env_.s, e.s.stem, false, folders);
            // One table passed over makes the result false, but the loop goes on so that the
            // remaining tables are reopened too.
            complete = complete && r.passed_over.empty() && !r.ended;
        } else {
            rebuild_local(env_.s, e.file, e.s.stem, env_.data_folder);
        }
        reopen_shared(e);
    }
    return complete;
}

void master_hold::release() noexcept
{
    // Cleared first: from here on the destructor must not put the old copies over the finished
    // import.
    held_ = false;
    for (const entry& e : entries_)
        for (const auto& [file, copy] : e.copies) {
            std::error_code ec;
            fs::remove(copy, ec);
        }
    try {
        if (!selected_.empty() && env_.s.used(selected_)) env_.s.select(selected_);
    } catch (const std::exception&) {
    }
}

void master_hold::reopen_shared(const entry& e) noexcept
{
    try {
        env_.s.open(e.file, e.s.alias).set_order(e.s.order);
    } catch (const std::exception&) {
        // The program goes on without the alias; its next use reports the table.
    }
}

bool master_hold::restore() noexcept
{
    // The tables must be closed before their files are overwritten below.
    for (const entry& e : entries_)
        env_.s.close(e.s.alias);
    bool complete = true;
    for (const entry& e : entries_) {
        for (const auto& [file, copy] : e.copies) {
            std::error_code ec;
            fs::copy_file(copy, file, fs::copy_options::overwrite_existing, ec);
            if (!ec) {
                fs::remove(copy, ec);
                continue;
            }
            // The copy stays: it is the only one left of the table as it was.
            complete = false;
            try {
                xakkoord(put_back_failed(file, copy), "", 48);
            } catch (const std::exception&) {
            }
        }
        reopen_shared(e);
    }
    held_ = false;
    try {
        if (!selected_.empty() && env_.s.used(selected_)) env_.s.select(selected_);
    } catch (const std::exception&) {
    }
    return complete;
}

void delete_set_rows(xbase::session& s, const std::string& alias, double set,
                     const std::string& level)
{
    xbase::table& t = s.get(alias);
    const int calcset = t.require_field("calcset");
    // -1 stands for no level given, in which case rows of all levels are deleted.
    const int nivo = level.empty() ? -1 : t.require_field("nivo");
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        if (t.deleted() || t.get(calcset).as_number() != set) continue;
        // The stored level can carry trailing spaces from its fixed field width, so these are cut
        // before comparing.
        if (nivo >= 0 && text::rtrim(t.get(nivo).as_string()) != level) continue;
        t.remove();
    }
    // Packing renumbers the records, so it waits until the loop is through.
    t.pack();
}

} // namespace tarnok
