/*
 * Selects, opens and rewrites tables by name for the shared procedures. A name is turned into a
 * file by trying the current folder and then the data folder, and an alias that is already open is
 * selected rather than opened again. Selecting and the guarded open turn engine errors into a
 * result, while the rewrite lets them out. The rewrite changes files in a fixed order, so that one
 * complete file with the records exists at each step.
 */
#include "app/datafolder/table_chores.h"

#include "platform/files/folders.h"
#include "platform/files/lookup.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"

#include <cstdio>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;
using xbase::session;
using xbase::table;

namespace {

// Both numbers can be cured by building the tags anew, so errnoindex reopens the table for these
// and reports other errors as failed.
bool is_index_missing(int number)
{
    return number == xbase::err_index_missing || number == xbase::err_tag_not_found;
}

// The previous file of a table rewritten by copytooud: alias + ".!01", ".!02", ...
fs::path free_backup_name(const fs::path& folder, const std::string& alias)
{
    // Counts up to the first free name, so an earlier backup is not overwritten: with tari.!01 and
    // tari.!02 present the result is tari.!03.
    for (int n = 1;; ++n) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".!%02d", n);
        fs::path candidate = folder / (alias + suffix);
        if (!files::exists_nocase(candidate)) return candidate;
    }
}

table& open_or_select(session& s, const std::string& name)
{
    if (s.used(name)) return s.select(name);
    return s.open(table_file(name), fs::path(name).stem().string());
}

} // namespace

fs::path table_file(std::string_view name)
{
    fs::path p{text::alltrim(name)};
    if (p.extension().empty()) p += ".dbf";
    if (p.has_parent_path()) return files::find_nocase(p).value_or(p);
    const fs::path here = fs::current_path() / p;
    if (auto found = files::find_nocase(here)) return *found;
    if (const fs::path data = files::data_folder(); !data.empty())
        if (auto found = files::find_nocase(data / p)) return *found;
    return here;
}

bool tbselect(session& s, std::string_view table_name, std::string_view order)
{
    const std::string name = text::alltrim(table_name);
    try {
        table& t = open_or_select(s, name);
        const std::string tag = text::alltrim(order);
        t.set_order(!tag.empty() && t.has_tag(tag) ? tag : std::string());
        t.clear_filter();
    } catch (const xbase::error&) {
        // Reported by the result: the caller tests it.
    }
    // Judged by the alias now selected, not by whether an error came: when the open fails, the
    // table's alias is not the selected one and the result is false.
    return s.has_current() && text::same_nocase(s.selected_alias(), name, text::trimming::both);
}

errnoindex_result errnoindex(session& s, const fs::path& file, std::string_view alias,
                             const std::function<void()>& open_step)
{
    try {
        open_step();
        return {};
    } catch (const tarnok::runtime_error& e) {
        if (!is_index_missing(e.number())) return {errnoindex_result::failed, e.number()};
        const std::string name = alias.empty() ? file.stem().string() : std::string(alias);
        // The open step may have got as far as opening the table before its order failed.
        s.close(name);
        try {
            xbase::open_options o;
            o.mode = xbase::open_mode::exclusive;
            o.ignore_index = true;
            s.open(files::find_nocase(file).value_or(file), name, o);
            return {errnoindex_result::reopened, e.number()};
        } catch (const tarnok::runtime_error& again) {
            return {errnoindex_result::failed, again.number()};
        }
    }
}

void copytooud(session& s, std::string_view alias_name)
{
    table& t = open_or_select(s, text::alltrim(alias_name));
    // What is needed after the close is copied out here, since closing the alias ends the life of
    // t.
    const std::string alias = s.selected_alias();
    const fs::path file = t.path();
    const fs::path folder = file.parent_path();
    const xbase::open_mode mode = t.mode();
    const fs::path between = folder / ("_" + alias + ".dbf");

    // The rewrite must keep every live record in file order, whatever filter or order
    // the table had.
    t.clear_filter();
    t.set_order("");
    xbase::copy_options older;
    older.variant = xbase::table_variant::older;
    xbase::copy_to(t, between, older);
    s.close(alias);

    // The rename has to follow the close and precede the copy back, which writes to the same name.
    // If it fails, the alias is closed but the table file is still in place. For alias tari the
    // files are _tari.dbf, tari.!01 and the new tari.dbf.
    std::error_code ec;
    fs::rename(file, free_backup_name(folder, alias), ec);
    if (ec) throw xbase::error(xbase::err_access_denied, ec.message(), "copytooud").naming(file);
    {
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        auto copy = table::open(between, o);
        xbase::copy_to(*copy, file, older);
    }
    xbase::open_options o;
    o.mode = mode;
    s.open(file, alias, o);
}

} // namespace tarnok
