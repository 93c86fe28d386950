/*
 * Writes a KPD file by filling a scratch copy of a template and renaming it over the target once
 * everything has succeeded. `write_from_template` picks the route, and the caller's `fill` sees
 * the same `kpd_tables` interface whether the tables are in memory or behind a driver. Failures
 * arrive as a returned sentence or as an exception, and both end in one message and the removal of
 * the scratch file. The base class methods add name lookup, error naming and text conversion on
 * top of the virtual operations.
 */
#include "exchange/kpd_write.h"

#include "exchange/kpd_tables_p.h"
#include "platform/access/jet4_header.h"
#include "platform/access/jet4_tables.h"

#include "app/procedures/progress.h"
#include "app/procedures/questions.h"
#include "platform/rtf/reader.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

#include <filesystem>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace tarnok::kpd {

namespace fs = std::filesystem;

bool begins(std::string_view s, std::string_view head)
{
    // `substr` stops at the end of `s`, so a text shorter than `head` simply compares unequal.
    return s.substr(0, head.size()) == head;
}

std::string without_breaks(std::string_view s)
{
    std::string out;
    // Nothing takes the place of a break: "a\r\nb" becomes "ab".
    for (char ch : s)
        if (ch != '\r' && ch != '\n') out += ch;
    return out;
}

double field_number(const xbase::table& t, const char* name)
{
    return t.has_field(name) ? t.get(name).as_number() : 0;
}

std::string plain_text(const xbase::table& t)
{
    if (t.has_field("tekstrtf")) {
        const std::string rtf = t.get("tekstrtf").as_string();
        // A blank rich field falls through to `tekst`. One that does not start with the RTF mark
        // is already plain and is returned as it stands.
        if (!text::rtrim(rtf).empty()) return begins(rtf, "{\\rtf") ? rtf::rtf2tekst(rtf) : rtf;
    }
    return t.has_field("tekst") ? text::rtrim(t.get("tekst").as_string()) : std::string();
}

std::string kpd_tables::table_name(std::string_view name) const
{
    for (const std::string& t : names_)
        if (text::same_nocase_ascii(t, name)) return t;
    return {};
}

std::string kpd_tables::required(std::string_view name) const
{
    std::string t = table_name(name);
    if (t.empty()) throw table_failure{std::string(name), "de tabel ontbreekt"};
    return t;
}

void kpd_tables::run(const std::string& table, const std::function<void()>& f)
{
    // Only these two kinds are renamed. A `table_failure` thrown inside `f` passes through and
    // keeps the table it already names.
    try {
        f();
    } catch (const odbc::error& e) {
        throw table_failure{table, e.what()};
    } catch (const std::invalid_argument& e) {
        throw table_failure{table, e.what()};
    }
}

void kpd_tables::insert(const std::string& name, const std::vector<std::string>& columns,
                        const std::vector<std::vector<std::string>>& rows)
{
    std::vector<std::vector<odbc::value>> values;
    values.reserve(rows.size());
    for (const auto& row : rows)
        values.emplace_back(row.begin(), row.end());
    // The element type of `values` selects the virtual overload, so this does not call itself.
    insert(name, columns, values);
}

std::vector<std::string> kpd_tables::column_values(const std::string& name,
                                                   const std::string& column)
{
    std::vector<std::string> out;
    // `front` needs at least one value per row, so an implementation of `rows` has to return one
    // for each requested column, also when it is null.
    for (auto& row : rows(name, {column}))
        out.push_back(std::move(row.front()));
    return out;
}

namespace {

// A name beside the target that no other file has.
fs::path scratch_beside(const fs::path& target, const fs::path& templ)
{
    std::random_device rd;
    for (;;) {
        // The scratch file sits in the target's own folder because a rename cannot cross file
        // systems. Process number and random number keep parallel writers apart: "werk.mdb" may
        // give "~werk-4711-83012.mdb", with the extension taken from the template.
        const fs::path p = target.parent_path() /
                           ("~" + target.stem().string() + "-" + std::to_string(::getpid()) + "-" +
                            std::to_string(rd() % 1000000) + templ.extension().string());
        if (!fs::exists(p)) return p;
    }
}

} // namespace

namespace {

// `fill` on the template's tables in memory, written whole as a Jet 4 file at `scratch`
// with the template's header.
// What fails is the answer; empty when the file is written.
std::string fill_in_memory(const fs::path& templ, const fs::path& scratch,
                           const std::function<std::string(kpd_tables&)>& fill, std::string& notes)
{
    auto tables = accessdb::read_tables(templ);
    if (!tables) return "het sjabloon kan niet als database worden gelezen";
    memory_tables set(std::move(*tables));
    // When `fill` throws, the file has not been touched yet, since writing starts after it
    // returns.
    notes = fill(set);
    // As a copy of the template, the file keeps its password, with the creation date that
    // Jet 4 hides the password under.
    jet4::write(scratch, set.tables(), jet4::read_header(templ).value_or(jet4::header{}));
    return {};
}

// `fill` in one transaction on a copy of the template at `scratch`, through the driver.
std::string fill_through_driver(const kpd_context& c, const fs::path& templ,
                                const fs::path& scratch,
                                const std::function<std::string(kpd_tables&)>& fill,
                                std::string& notes)
{
    fs::copy_file(templ, scratch, fs::copy_options::overwrite_existing);
    fs::permissions(scratch, fs::perms::owner_write, fs::perm_options::add);
    // The connection is local to this function, so it is closed before the caller renames or
    // removes the scratch file. `tables` is declared later and therefore goes first, while the
    // connection it refers to still exists.
    auto db = accessdb::open_odbc(connection_string(c.driver, scratch, c.password));
    if (!db || !db->writer()) return "het sjabloon kan niet als database worden geopend";
    const auto tables = driver_tables(*db);
    // An exception from `fill` skips the commit and leaves the scratch file behind for the caller
    // to remove.
    db->writer()->begin();
    notes = fill(*tables);
    db->writer()->commit();
    return {};
}

} // namespace

bool write_from_template(const kpd_context& c, const std::string& template_name,
                         const std::string& target, const char* title,
                         const std::function<std::string(kpd_tables&)>& fill)
{
    const kpd_route route = writing_route(c);
    if (route == kpd_route::refused) {
        xakkoord(no_writing_driver, title, 48);
        return false;
    }
    const fs::path templ = c.data_folder / template_name;
    std::error_code ec;
    // With the `error_code` form, a path that cannot be examined counts as a missing template
    // instead of throwing.
    if (!fs::is_regular_file(templ, ec)) {
        xakkoord("Het sjabloon " + templ.string() + " ontbreekt: er is niets geschreven.", title,
                 48);
        return false;
    }
    const fs::path goal(target);
    const fs::path scratch = scratch_beside(goal, templ);
    std::string failure, notes;
    try {
        failure = route == kpd_route::driver ? fill_through_driver(c, templ, scratch, fill, notes)
                                             : fill_in_memory(templ, scratch, fill, notes);
    } catch (const table_failure& f) {
        // `table_failure` does not derive from `std::exception`, so it needs a handler of its own.
        failure = "de tabel " + f.table + " kan niet worden geschreven (" + f.reason + ")";
    } catch (const odbc::error& e) {
        failure = e.what();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (failure.empty()) {
        // Until this rename an earlier target is untouched. If the rename fails, its reason
        // becomes the failure and the clean-up below applies.
        fs::rename(scratch, goal, ec);
        if (ec) failure = "het bestand kan niet worden vervangen (" + ec.message() + ")";
    }
    zetmessage();
    progress(1, 1);
    if (!failure.empty()) {
        // The scratch file may not exist yet, for example when the template could not be read;
        // removing a missing file is no error.
        fs::remove(scratch, ec);
        // The writer's refusals are sentences of their own.
        if (failure.back() != '.') failure += '.';
        xakkoord(target + "\rHet KPD-bestand is niet geschreven: " + failure, title, 48);
        return false;
    }
    // Notes from `fill` are shown only once the target is in place, so they do not accompany a
    // failure.
    if (!notes.empty()) xakkoord(target + "\r" + notes, title, 64);
    return true;
}

} // namespace tarnok::kpd
