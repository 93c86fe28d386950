/*
 * Replaces a table's files by a rebuilt copy, through a scratch table and a series of renames that
 * can be undone. The live rows go into the scratch while the old table is still open; then the
 * table is closed, its files are set aside, the scratch files take their names and the table is
 * opened again under its old name. Until the close a failure costs just the scratch files; after
 * it, the list of finished steps is walked backwards to restore the old ones.
 */
#include "document/table_rewrite.h"

#include "platform/files/replace.h"
#include "platform/xbase/error.h"
#include "platform/xbase/guard.h"

#include <filesystem>
#include <system_error>

namespace tarnok::document {

namespace fs = std::filesystem;

namespace {

fs::path with_extension(fs::path p, const char* ext)
{
    return p.replace_extension(ext);
}

// The scratch stem beside the table: "~" + stem + "~".
fs::path scratch_for(const fs::path& file)
{
    // orders.dbf gives "~orders~.dbf" in the same folder, so the later move is a plain rename
    // within one directory.
    return file.parent_path() / ("~" + file.stem().string() + "~.dbf");
}

void remove_quietly(const fs::path& p)
{
    std::error_code ec;
    fs::remove(p, ec);
}

void remove_scratch(const fs::path& scratch)
{
    remove_quietly(scratch);
    remove_quietly(with_extension(scratch, ".fpt"));
}

void write_scratch(xbase::table& old, const fs::path& scratch,
                   const std::vector<xbase::field_def>& fields,
                   const std::function<void(xbase::table&)>& fill)
{
    xbase::table::create(scratch, fields, xbase::table_variant::older);
    xbase::open_options o;
    o.mode = xbase::open_mode::exclusive;
    auto fresh = xbase::table::open(scratch, o);
    xbase::append_from(*fresh, old);
    if (fill) {
        // The position is set anew for each record, so `fill` may move the table without upsetting
        // the loop.
        for (long n = 1; n <= fresh->reccount(); ++n) {
            fresh->go(n);
            fill(*fresh);
        }
    }
    fresh->flush();
}

// Moves `from` to `to` after keeping `to` aside as `aside`; the list remembers what to
// undo.
struct swap_step
{
    fs::path target, aside;
    bool had_target = false;
};

} // namespace

long recno_after_rewrite(xbase::table& t, long n)
{
    const xbase::position_guard keep(t);
    // With rows 2 and 4 deleted, row 5 becomes 3. Row 4 also answers 3, because the loop stops
    // before `n` itself.
    long gone = 0;
    for (long k = 1; k < n && k <= t.reccount(); ++k) {
        t.go(k);
        if (t.deleted()) ++gone;
    }
    return n - gone;
}

void rewrite_beside(xbase::session& s, std::string_view alias,
                    const std::vector<xbase::field_def>& fields,
                    const std::function<void(xbase::table& fresh)>& fill, xbase::open_mode mode)
{
    xbase::table& old = s.get(alias);
    // Name and path are copied now: `old` must not be used once the table is closed.
    const std::string name = old.alias().empty() ? std::string(alias) : old.alias();
    const fs::path file = old.path();
    const fs::path scratch = scratch_for(file);
    remove_scratch(scratch);

    // Every live row in file order, whatever filter or order the table had.
    const auto filter = old.filter();
    const std::string order = old.order();
    old.clear_filter();
    old.set_order("");
    try {
        write_scratch(old, scratch, fields, fill);
    } catch (...) {
        remove_scratch(scratch);
        if (filter) old.set_filter(filter);
        // A failure to restore the order is swallowed, so that the error that stopped the copy is
        // the one thrown on.
        try {
            old.set_order(order);
        } catch (...) {
        }
        throw;
    }

    const bool has_memo = fs::exists(with_extension(scratch, ".fpt"));
    s.close(name);

    // The old files go aside first, so that a failed move puts them back.
    std::vector<swap_step> done;
    std::error_code ec;
    // What could not come back, and where it is.
    auto put_back = [&] {
        std::string lost;
        for (auto it = done.rbegin(); it != done.rend(); ++it) {
            std::error_code back;
            // The rename replaces a new file that already took the target's place. A step that had
            // no earlier file has nothing to bring back.
            if (it->had_target) fs::rename(it->aside, it->target, back);
            if (back) lost += "\r" + files::put_back_failed(it->target, it->aside);
        }
        return lost;
    };
    const std::pair<fs::path, fs::path> moves[] = {
        {scratch, file},
        {with_extension(scratch, ".fpt"), with_extension(file, ".fpt")},
    };
    for (const auto& [from, to] : moves) {
        if (from.extension() == ".fpt" && !has_memo) continue;
        // ".old" is appended, not put in place of the extension: orders.dbf.old and orders.fpt.old
        // would otherwise share one name.
        swap_step step{to, fs::path(to).concat(".old"), fs::exists(to)};
        if (step.had_target) fs::rename(to, step.aside, ec);
        if (!ec) {
            // Recorded before the second rename, so that put_back also restores a file that was
            // set aside but got no successor.
            done.push_back(step);
            fs::rename(from, to, ec);
        }
        if (ec) {
            const std::string failed =
                "Error writing to file " + to.string() + ": " + ec.message();
            const std::string lost = put_back();
            remove_scratch(scratch);
            // Half put back, the table is not opened again: the message names what is where.
            if (!lost.empty()) throw xbase::error(1105, failed + lost);
            xbase::open_options o;
            o.mode = mode;
            s.open(file, name, o);
            throw xbase::error(1105, failed);
        }
    }
    for (const auto& step : done)
        if (step.had_target) remove_quietly(step.aside);
    // The old index points at record numbers from before the deleted rows were dropped.
    remove_quietly(with_extension(file, ".cdx"));

    xbase::open_options o;
    o.mode = mode;
    s.open(file, name, o);
}

} // namespace tarnok::document
