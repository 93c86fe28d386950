/*
 * Opens the shared master tables in a session and fills in missing levels of elements and their
 * links. `tabellenopenen` opens the side tables first, then takes `tari` and `pm` from a local
 * copy in the temp folder when the settings allow it, and otherwise from the data folder after
 * checking their tags. All of this goes through one `opener`, which repairs damaged indexes along
 * the way. The overload with `rawglobals` translates the program's globals into a context and
 * writes the results back.
 */
#include "app/datafolder/tabellenopenen.h"

#include "app/datafolder/index_rebuild.h"
#include "app/datafolder/master_layouts.h"
#include "app/settings/ini_file.h"
#include "app/settings/rawglobals.h"
#include "platform/files/folders.h"
#include "platform/files/lookup.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iterator>
#include <set>

namespace tarnok {

namespace fs = std::filesystem;
using xbase::session;
using xbase::table;
using xbase::value;

namespace {

// The stamp of a missing file. Stamps are compared as text, and any later date sorts above this
// one.
const char* const no_stamp = "20000101";

// The local copy's files, in the order they are copied.
const char* const local_files[] = {"_element.dbf",   "_element.cdx",   "_element.fpt",
                                   "_koppeling.dbf", "_koppeling.cdx", "_koppeling.fpt",
                                   "calcsets.dbf",   "calcsets.cdx",   "calcsets.fpt",
                                   "subsets.dbf",    "subsets.cdx"};

// Opens tables for one run of `tabellenopenen`. It remembers which indexes it has rebuilt, so a
// table that stays damaged cannot cause rebuild after rebuild.
class opener
{
public:
    opener(session& s, fs::path data, fs::path temp)
        : s_(s), data_(std::move(data)), temp_(std::move(temp))
    {
    }

    std::optional<fs::path> find(std::string_view file, const fs::path& folder) const
    {
        return files::find_nocase(folder / std::string(file));
    }
    std::optional<fs::path> find(std::string_view file) const { return find(file, data_); }

    // Opens shared under `alias` with `order`; a missing file is the engine's error. A
    // damaged index file of the data folder is rebuilt first; one that stays damaged, or
    // one of the local copy, is left unread and the tags come from the definitions.
    table& open(const fs::path& file, std::string_view alias, std::string_view order = {})
    {
        s_.close(alias);
        table* t = open_unless_index_damaged(file, alias);
        // A rebuild that was already done in this run returns false, and the second try is then
        // skipped.
        if (!t && in_data_folder(file) && rebuild(file.stem().string()))
            t = open_unless_index_damaged(file, alias);
        if (!t) {
            xbase::open_options o;
            o.ignore_index = true;
            t = &s_.open(file, alias, o);
        }
        if (!order.empty()) {
            // With the index left unread the tag can be missing, so it is made from the
            // definitions before the order is set.
            if (!t->has_tag(order)) ensure_tags(s_, alias, file.stem().string(), data_);
            t->set_order(order);
        }
        return *t;
    }
    // The table `stem` of the data folder; a missing one is the run-time error
    // `err_file_not_found` (1), told in Dutch.
    fs::path require(std::string_view stem) const
    {
        const std::string file = std::string(stem) + ".dbf";
        const auto found = find(file);
        if (!found)
            throw xbase::error(xbase::err_file_not_found,
                               "Het bestand " + (data_ / file).string() + " bestaat niet.");
        return *found;
    }
    table& open_required(std::string_view stem, std::string_view alias, std::string_view order)
    {
        return open(require(stem), alias, order);
    }
    bool open_if_present(std::string_view stem, std::string_view alias, std::string_view order)
    {
        auto f = find(std::string(stem) + ".dbf");
        if (!f) return false;
        open(*f, alias, order);
        return true;
    }
    // The index rebuild of a data-folder table, once a run; false when it was done.
    bool rebuild(const std::string& stem)
    {
        // The name is stored in lower case before the work starts, so different spellings count as
        // one table and a failed rebuild is not repeated either.
        if (!rebuilt_.insert(text::lower(stem)).second) return false;
        indexrebuild(s_, stem, false, {data_, temp_});
        return true;
    }

    session& s_;
    fs::path data_, temp_;

private:
    table* open_unless_index_damaged(const fs::path& file, std::string_view alias)
    {
        try {
            return &s_.open(file, alias);
        } catch (const xbase::error& e) {
            // Only index damage is turned into a null result; other errors, such as a missing
            // table, go on to the caller.
            if (e.number() != xbase::err_index_missing) throw;
            return nullptr;
        }
    }
    bool in_data_folder(const fs::path& file) const
    {
        std::error_code ec;
        // Compares the folders themselves rather than their spelling. An error gives false, and
        // the file is then treated as outside the data folder.
        return fs::equivalent(file.parent_path(), data_, ec);
    }
    std::set<std::string> rebuilt_;
};

} // namespace

// Gives the local time of the last write in a form that sorts by date and time as text, such as
// "2024030509:07:00". A file whose time cannot be read gets `no_stamp`.
std::string file_stamp(const fs::path& file)
{
    std::error_code ec;
    auto time = fs::last_write_time(file, ec);
    if (ec) return no_stamp;
    auto sys = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        std::chrono::file_clock::to_sys(time));
    std::time_t tt = std::chrono::system_clock::to_time_t(sys);
    std::tm tm{};
    localtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d%H:%M:%S", &tm);
    return buf;
}

namespace {

// Null and all-blank text count as blank; a number never does, not even zero.
bool blank(const table& t, std::string_view field)
{
    value v = t.get(field);
    return v.is_null() ||
           (v.kind() == xbase::value_kind::character && text::alltrim(v.as_string()).empty());
}

// Six characters wide, as the set stands at the front of the keys sought in `tari`. A null set
// counts as 0.
std::string set_key(const table& pm)
{
    value c = pm.get("calcset");
    return text::str(c.is_null() ? 0.0 : c.as_number(), 6, 0);
}

// The level of element `number` of the set: `preferred` when the element is there at
// that level, else its level at any, else "00"; nothing when tari holds neither.
std::string level_of(table& tari, const std::string& set, const std::string& number,
                     const std::string& preferred)
{
    // The seek finds the first number that begins with the trimmed one; the element
    // itself, when there, sorts first.
    auto whole = [&] { return text::alltrim(tari.get("nummer").as_string()) == number; };
    tari.set_order("tari_n");
    if (tari.seek(value(set + preferred + number)) && whole()) return preferred;
    tari.set_order("tari_c");
    // This second search leaves the level out of the key, so the element is found at whichever
    // level it has. It leaves `tari` in order `tari_c`, which `repair_levels` sets back at the
    // end.
    if (tari.seek(value(set + number)) && whole()) return tari.get("nivo").as_string();
    return "00";
}

void repair_levels(session& s)
{
    table& tari = s.get("tari");
    for (long n = 1; n <= tari.reccount(); ++n) {
        tari.go(n);
        if (tari.deleted()) continue;
        if (blank(tari, "elementsoo")) tari.set("elementsoo", "00");
        // Depends on the line before, which makes sure that `elementsoo` holds a level to copy.
        if (blank(tari, "nivo")) tari.set("nivo", tari.get("elementsoo"));
    }
    tari.flush();

    // The links come after the elements, because `level_of` reads the `nivo` that the first loop
    // has just filled in.
    table& pm = s.get("pm");
    pm.set_order("");
    for (long n = 1; n <= pm.reccount(); ++n) {
        pm.go(n);
        if (pm.deleted() || !blank(pm, "nivo")) continue;
        // The work package is looked for at level "01" first and the tariff below at "00", the
        // numbers that `create_master_table` gives to "Werkpakketten" and "Tarieven".
        std::string level =
            level_of(tari, set_key(pm), text::alltrim(pm.get("wpakket").as_string()), "01");
        pm.set("elementsoo", level);
        pm.set("nivo", level);
        if (blank(pm, "nivo")) pm.set("nivo", pm.get("elementsoo"));
    }
    for (long n = 1; n <= pm.reccount(); ++n) {
        pm.go(n);
        if (pm.deleted() || !blank(pm, "tnivo")) continue;
        pm.set("tnivo",
               level_of(tari, set_key(pm), text::alltrim(pm.get("tarief").as_string()), "00"));
    }
    pm.flush();
    pm.set_order("pmn");
    tari.set_order("tari_n");
}

// Opens both tables read-only, just to look at their tags; they are closed again on return, before
// the caller starts a rebuild. A missing index file is reported without opening anything.
bool element_tags_missing(const opener& o, bool issap)
{
    auto element = o.find("_element.dbf");
    auto koppeling = o.find("_koppeling.dbf");
    if (!o.find("_element.cdx") || !o.find("_koppeling.cdx") || !element || !koppeling)
        return true;
    xbase::open_options ro;
    ro.read_only = true;
    try {
        auto e = table::open(*element, ro);
        if (!among_first_tags(*e, "tari_n") || (issap && !among_first_tags(*e, "tari_sap")))
            return true;
        auto k = table::open(*koppeling, ro);
        return !among_first_tags(*k, "pmn");
    } catch (const xbase::error& e) {
        // A damaged index file counts as missing.
        if (e.number() == xbase::err_index_missing) return true;
        throw;
    }
}

// The catalogue years in the order they are tried.
const char* const catalogues[] = {"cat2010", "cat2005", "cat2000"};

} // namespace

// One catalogue year is enough, and the case of the file name does not matter.
bool holds_catalogue(const fs::path& data_folder)
{
    return std::any_of(std::begin(catalogues), std::end(catalogues), [&](const char* stem) {
        return files::find_nocase(data_folder / (std::string(stem) + ".dbf")).has_value();
    });
}

tabellen_result tabellenopenen(session& s, const tabellen_context& c)
{
    tabellen_result r;
    const fs::path temp = c.temp_folder.empty() ? files::temp_folder() : c.temp_folder;
    opener o(s, c.data_folder.empty() ? files::data_folder() : c.data_folder, temp);

    r.v_isbestek = false;
    // The first year found is opened as `cat` and ends the loop, so "cat2010" goes before the
    // older ones. With none, the flag ends as false.
    for (const char* stem : catalogues)
        if ((r.v_isbestek = o.open_if_present(stem, "cat", {}))) break;
    if (c.levprijzen) o.open_required("levprijs", "levprijs", "nummer");
    if (c.iscalc || c.isadmin) {
        o.open_required("prijsidx", "prijsidx", "nummer");
        o.open_required("ptari", "ptari", "ptari");
    }
    r.isregistratie = o.find("registratieformulieren.dbf").has_value();
    o.open_if_present("Conv2015", "conv2015", {});
    o.open_if_present("Conv1015", "conv1015", {});
    if (c.isnacalculatie || c.isnacalculatie2)
        for (const char* stem : {"project", "medew", "machine", "werksrt", "reken"})
            o.open_if_present(stem, stem, "nummer");
    // Opened only when its index file is there too; otherwise `calcsets` is passed over without an
    // error.
    if (o.find("calcsets.dbf") && o.find("calcsets.cdx"))
        o.open_required("calcsets", "calcsets", "nummer");
    // Clears what an earlier call left open, so that `used("tari")` further down tells whether
    // this call opened the local copy.
    s.close("tari");
    s.close("pm");

    if (!c.isbeheerder && c.progparameter.size() < 3 && c.localdata_elementen == "1") {
        std::string local_table = file_stamp(temp / "_element.dbf");
        std::string local_index = file_stamp(temp / "_element.cdx");
        std::string server_table = no_stamp, server_index = no_stamp;
        if (auto e = o.find("_element.dbf")) {
            server_table = file_stamp(*e);
            server_index = file_stamp(o.find("_element.cdx").value_or(o.data_ / "_element.cdx"));
        }
        // One newer file is enough to copy the whole set, which keeps tables and indexes together.
        // A missing local file has the lowest stamp and so is copied as well.
        if (server_table > local_table || server_index > local_index) {
            // It may have been opened from the data folder above; after the copy it is opened
            // again from the temp folder.
            s.close("calcsets");
            for (const char* name : local_files) {
                auto from = o.find(name);
                if (!from) continue;
                std::error_code ec;
                fs::copy_file(*from, temp / name, fs::copy_options::overwrite_existing, ec);
                if (ec)
                    throw xbase::error(xbase::err_access_denied, ec.message(), name)
                        .naming(temp / name);
                // Gives the copy the time of its source, so the next run finds equal stamps and
                // does not copy again.
                fs::last_write_time(temp / name, fs::last_write_time(*from), ec);
            }
            local_table = server_table;
            local_index = server_index;
            r.copied = true;
        }
        // At least one file has a real stamp, so there is a local copy to open, whether fresh or
        // from an earlier run.
        if (local_table > no_stamp || local_index > no_stamp) {
            o.open(temp / "_element.dbf", "tari", "tari_n");
            o.open(temp / "_koppeling.dbf", "pm", "pmn");
            if (fs::exists(temp / "calcsets.dbf"))
                o.open(temp / "calcsets.dbf", "calcsets", "nummer");
            if (fs::exists(temp / "subsets.dbf"))
                o.open(temp / "subsets.dbf", "subsets", "subsets");
            r.local_copy = true;
        }
    }
    if (!s.used("tari")) {
        // Both tables must exist before the tag check, which would otherwise take a missing table
        // for missing tags and start a rebuild.
        o.require("_element");
        o.require("_koppeling");
        if (element_tags_missing(o, c.issap)) {
            o.rebuild("_element");
            o.rebuild("_koppeling");
            r.rebuilt = true;
        }
        o.open_required("_element", "tari", "tari_n");
        o.open_required("_koppeling", "pm", "pmn");
    }
    // Works on whichever tables were opened, so with a local copy the levels are filled in there.
    repair_levels(s);
    return r;
}

tabellen_result tabellenopenen(session& s, rawglobals& g)
{
    tabellen_context c;
    if (!g.datadirectory.empty()) c.data_folder = g.datadirectory;
    c.levprijzen = g.levprijzen;
    c.iscalc = g.iscalc;
    c.isadmin = g.isadmin;
    c.isnacalculatie = g.isnacalculatie;
    c.isnacalculatie2 = g.isnacalculatie2;
    c.issap = g.issap;
    c.isbeheerder = g.isbeheerder;
    c.progparameter = g.progparameter;
    c.localdata_elementen = leesrawini("localdata", "elementen");
    tabellen_result r = tabellenopenen(s, c);
    // The globals are written only after the tables are open, so an error leaves them as they
    // were. A missing catalogue clears `v_isbestek`, but a found one does not set it.
    if (!r.v_isbestek) g.v_isbestek = false;
    g.isarchidat = true;
    if (r.isregistratie) g.isregistratie = g.isregistratie2 = true;
    g.localdata = r.local_copy;
    return r;
}

} // namespace tarnok
