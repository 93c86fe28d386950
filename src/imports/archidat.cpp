/*
 * Imports an Archidat database chosen by the user into one calculation set of the program's
 * element and link tables. The chosen file is copied to the temp folder, its tables Element,
 * Eenheid and Koppeling are read into memory, and their rows are turned into element and link
 * records before anything is written. If the data folder has no element table yet, both tables are
 * built as scratch files, copied into place, brought to the current layout, indexed and opened in
 * the shared session. Otherwise the records are merged into the open master tables: elements are
 * updated or appended by key, and the links of imported elements are replaced. A refusal is shown
 * to the user and comes back as false.
 */
#include "imports/archidat.h"

#include "app/datafolder/index_rebuild.h"
#include "app/datafolder/master_layouts.h"
#include "app/procedures/delimited.h"
#include "app/procedures/questions.h"
#include "imports/master_hold.h"
#include "imports/set_writer.h"
#include "imports/text_import.h"
#include "platform/files/lookup.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"
#include "platform/xbase/dbf_format.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <algorithm>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;
using accessdb::table_data;

namespace {

const char* const busy_text = "Bezig met het importeren van de Archidat-bestanden";

// A date as the database reader writes it: "2024-03-01 ..." or "03/01/24 ...".
text::date date_of(const std::string& s)
{
    // The two dashes at fixed places pick the year-first form. Text after the tenth character,
    // such as a time, plays no part.
    const std::string d = text::alltrim(s);
    if (d.size() >= 10 && d[4] == '-' && d[7] == '-')
        return text::date::from_ymd(static_cast<int>(text::val(d.substr(0, 4))),
                                    static_cast<int>(text::val(d.substr(5, 2))),
                                    static_cast<int>(text::val(d.substr(8, 2))));
    // In the slashed form the month comes first: "03/01/24 00:00:00" gives month 03 and day 01.
    // The third part still carries the time, so it is cut at the first space; without a space,
    // find returns npos and the whole part stays.
    const std::string day = extract("/", d, 2), month = extract("/", d, 1);
    std::string year = text::alltrim(extract("/", d, 3));
    year = year.substr(0, year.find(' '));
    if (day.empty() || month.empty() || year.empty()) return {};
    int y = static_cast<int>(text::val(year));
    // Two-digit years pivot at 50: 24 becomes 2024, 49 becomes 2049, 50 becomes 1950. A longer
    // year is taken as it stands.
    if (year.size() <= 2) y += y < 50 ? 2000 : 1900;
    return text::date::from_ymd(y, static_cast<int>(text::val(month)),
                                static_cast<int>(text::val(day)));
}

std::string cell(const std::vector<std::string>& row, int column)
{
    return text::alltrim(table_data::value(row, column));
}

// The test compares text, not numbers: "00", "01" and "02" pass, and so does an empty level, while
// "03" and an unpadded "1" are left out. Elements and links share it, so both sides keep the same
// levels.
bool level_taken(const std::string& level)
{
    return level <= "02";
}

// The element and link tables of the first import, in the layout of the selection.
const char* const element_layout =
    "nivo C(2); nummer C(22); opmerking M; eenheid_c C(4); bedrag N(16,6); datum D; "
    "onderbouwd L; calcset N(6); btw_code N(2); kop N(1); prijsindex N(3); hoeveelhd N(12,2); "
    "tag C(12)";
const char* const link_layout =
    "elementsoo C(2); nivo C(2); wpakket C(22); tarief C(22); tnivo C(2); hoeveelhd N(10,5); "
    "productie N(15,7); prodtype C(1); calcset N(6); tcalcset N(6); hvrtarief N(12,2); "
    "prod_kader N(5,2); opmerking M";

// Shared by both import paths: the first import appends the full set of values, the merge picks
// from it by field name. The names must therefore stay equal to those tested in merge.
row_values element_values(double set, const archidat_element& e)
{
    return {{"calcset", set},      {"nivo", e.level},
            {"nummer", e.number},  {"opmerking", e.description},
            {"eenheid_c", e.unit}, {"bedrag", e.bedrag},
            {"kop", e.kop},        {"hoeveelhd", e.hoeveelhd}};
}

// One level fills both elementsoo and nivo, and one set number fills both calcset and tcalcset, so
// a link and its component lie in the same set.
row_values link_values(double set, const archidat_link& l)
{
    return {{"calcset", set},
            {"tcalcset", set},
            {"elementsoo", l.level},
            {"nivo", l.level},
            {"wpakket", l.composite},
            {"tarief", l.component},
            {"tnivo", l.component_level},
            {"hoeveelhd", l.hoeveelhd},
            {"productie", l.productie},
            {"prodtype", l.prodtype}};
}

// The date and the flag, which the table may not have or hold as another kind.
void put_extra(xbase::table& t, const archidat_element& e)
{
    // An empty source date is written as an empty date, so on a merge it clears the date that was
    // there.
    if (t.has_field("datum"))
        t.set("datum", e.datum.empty() ? xbase::value(text::date()) : e.datum);
    // An empty flag, by contrast, leaves the field as it is. The comparison is on lower case, so
    // "True" and "JA" count as yes; whatever is not in the list counts as no.
    if (const int f = t.field_index("onderbouwd"); f >= 0 && !e.onderbouwd.empty()) {
        const std::string v = text::lower(e.onderbouwd);
        const bool yes = v == "1" || v == "-1" || v == "true" || v == "ja" || v == "yes";
        switch (t.field(f).type) {
        case xbase::field_type::logical:
            t.set(f, yes);
            break;
        // A character field gets the source text itself, not the yes or no worked out from it.
        case xbase::field_type::character:
            t.set(f, e.onderbouwd);
            break;
        case xbase::field_type::numeric:
        case xbase::field_type::floating:
            t.set(f, yes ? 1.0 : 0.0);
            break;
        default:
            break;
        }
    }
}

// Scratch tables that go on every way out.
struct scratch_files
{
    std::vector<fs::path> files;
    ~scratch_files()
    {
        // The error code overload keeps remove from throwing inside a destructor; a file that is
        // missing or cannot be removed is passed over.
        std::error_code ec;
        for (const fs::path& f : files)
            fs::remove(f, ec);
    }
    fs::path table(const fs::path& temp, const std::string& name)
    {
        const fs::path dbf = scratch_path(temp, name + ".dbf");
        // Both names are listed before the table is created, so a create that fails halfway is
        // cleaned up too. The listed memo file need not exist.
        files.push_back(dbf);
        files.push_back(fs::path(dbf).replace_extension(".fpt"));
        return dbf;
    }
};

// Builds both tables outside the data folder first, so a failure while filling them leaves nothing
// behind there. From the first copy on, failures are undone by removing what was copied.
bool first_tables(const import_env& env, double set, const std::vector<archidat_element>& elements,
                  const std::vector<archidat_link>& links)
{
    // Any of the four files present, under any case, is never overwritten: a stray memo
    // would join the new table.
    const std::vector<std::string> made = {"_element.dbf", "_element.fpt", "_koppeling.dbf",
                                           "_koppeling.fpt"};
    for (const std::string& name : made)
        if (files::find_nocase(env.data_folder / name)) {
            // The user sees a table by its bare name, "_element", but a stray memo file with its
            // extension, "_element.fpt".
            const std::string shown =
                name.ends_with(".dbf") ? fs::path(name).stem().string() : name;
            xakkoord(
                "Het bestand " + shown +
                    " bestaat al en wordt niet overschreven. Het importeren is niet uitgevoerd.",
                "", 48);
            return false;
        }
    scratch_files scratch;
    const fs::path element = scratch.table(env.temp_folder, "imp_element");
    const fs::path link = scratch.table(env.temp_folder, "imp_koppeling");
    xbase::table::create(element, xbase::parse_field_list(element_layout),
                         xbase::table_variant::visual_foxpro);
    xbase::table::create(link, xbase::parse_field_list(link_layout),
                         xbase::table_variant::visual_foxpro);
    {
        // The tables are open just within this block. They must be closed before the copying
        // below, which works on the files themselves.
        auto t = xbase::table::open(element, {.mode = xbase::open_mode::exclusive});
        for (const archidat_element& e : elements) {
            // put_extra writes to the current record, so it has to follow the append of its own
            // element directly.
            append_row(*t, element_values(set, e));
            put_extra(*t, e);
        }
        auto k = xbase::table::open(link, {.mode = xbase::open_mode::exclusive});
        for (const archidat_link& l : links)
            append_row(*k, link_values(set, l));
    }
    std::vector<fs::path> copied;
    for (const auto& [from, stem] :
         {std::pair{element, "_element"}, std::pair{link, "_koppeling"}})
        for (const char* ext : {".dbf", ".fpt"}) {
            const fs::path source = fs::path(from).replace_extension(ext);
            const fs::path target = env.data_folder / (stem + std::string(ext));
            std::error_code ec;
            // A table without memo fields has no memo file to copy.
            if (!fs::exists(source, ec)) continue;
            // With copy_options::none an existing target makes the copy fail instead of being
            // replaced. The files already copied are then removed, so no half pair of tables stays
            // in the data folder.
            if (!fs::copy_file(source, target, fs::copy_options::none, ec)) {
                for (const fs::path& f : copied)
                    fs::remove(f, ec);
                xakkoord("Het bestand " + target.filename().string() +
                             " kan niet worden geschreven. Het importeren is niet uitgevoerd.",
                         "", 48);
                return false;
            }
            copied.push_back(target);
        }
    bool checked = true;
    try {
        // The start's schema rules bring them to the current layout, then their tags.
        xbase::session check;
        // The private session and its ~ aliases keep this work apart from the tables open in
        // env.s. It lives inside the try block, so it is gone before the clean-up below deletes
        // the files.
        xbase::table& e = check.open(env.data_folder / "_element.dbf", "~element",
                                     {.mode = xbase::open_mode::exclusive});
        rules_element(e, false, false);
        xbase::table& k = check.open(env.data_folder / "_koppeling.dbf", "~koppeling",
                                     {.mode = xbase::open_mode::exclusive});
        rules_koppeling(k);
        // The rules hold both tables exclusively, so they are closed before the rebuild is given
        // their stems.
        check.close_all();
        const index_folders folders{env.data_folder, env.temp_folder};
        for (const char* stem : {"_element", "_koppeling"}) {
            const index_report r = env.rebuild ? env.rebuild(check, stem, folders)
                                               : indexrebuild(check, stem, false, folders);
            // One table passed over or a rebuild that ended early is enough to fail the whole
            // import; an exception leads to the same clean-up.
            checked = checked && r.passed_over.empty() && !r.ended;
        }
    } catch (const std::exception&) {
        checked = false;
    }
    if (!checked) {
        // Tables left behind would refuse the next first import as files already there.
        std::error_code ec;
        for (const fs::path& f : copied)
            fs::remove(f, ec);
        // The index files were made by the rebuild and are not in the copied list, so they are
        // looked up separately, under whatever case they were written.
        for (const char* stem : {"_element", "_koppeling"})
            if (auto cdx = files::find_nocase(env.data_folder / (stem + std::string(".cdx"))))
                fs::remove(*cdx, ec);
        xakkoord(not_updated_message, "", 48);
        return false;
    }
    // An alias still in use is closed first, so that it comes to stand for the new file. Each
    // table is opened with its own order set.
    for (const master_hold::shared_table& t :
         {master_hold::element_table(), master_hold::link_table()}) {
        if (env.s.used(t.alias)) env.s.close(t.alias);
        env.s.open(env.data_folder / (t.stem + ".dbf"), t.alias).set_order(t.order);
    }
    return true;
}

bool merge(const import_env& env, double set, const std::vector<archidat_element>& elements,
           const std::vector<archidat_link>& links)
{
    // Nothing has been written yet at this point, so a merge that does not get the tables ends
    // without a trace.
    master_hold hold(env, {master_hold::element_table(), master_hold::link_table()});
    if (!hold.held()) return false;
    zetmessage("Bezig met het controleren van de Archidat-bestanden");
    xbase::table& tari = env.s.get("tari");
    xbase::table& pm = env.s.get("pm");
    // The search keys are padded to the widths of the actual fields, not to fixed numbers. With a
    // nummer of 22 characters the element key is 6 + 2 + 22 = 30 characters; longer numbers are
    // cut to fit.
    const int number_width = tari.field(tari.require_field("nummer")).width;
    const int package_width = pm.field(pm.require_field("wpakket")).width;
    const std::string prefix = text::str(set, 6);
    for (const archidat_element& e : elements) {
        zetmessage(e.number);
        const std::string key = prefix + text::padr(e.level, 2) +
                                text::padr(text::left(e.number, number_width), number_width);
        tari.set_order("tari_n");
        if (tari.seek(xbase::value(key))) {
            // The set, level and number are the key just found, so they are left alone, and fields
            // outside this list keep what the record held.
            for (const auto& [name, v] : element_values(set, e))
                if (name == "opmerking" || name == "eenheid_c" || name == "bedrag" ||
                    name == "kop" || name == "hoeveelhd")
                    tari.set(name, v);
        } else {
            append_row(tari, element_values(set, e));
        }
        put_extra(tari, e);
        // The old links of this element are removed here. The key covers set, level and package
        // number, so a set's links are untouched by an import into another set.
        const std::string composite =
            prefix + text::padr(e.level, 2) +
            text::padr(text::left(e.number, package_width), package_width);
        if (pm.seek(xbase::value(composite)))
            while (!pm.eof() && pm.key_bytes("pmn").starts_with(composite)) {
                pm.remove();
                pm.skip(1);
            }
    }
    // Links are appended after the element loop has ended. Inside it, a second element with the
    // same level and number would remove the links just added for the first.
    for (const archidat_link& l : links)
        append_row(pm, link_values(set, l));
    zetmessage();
    hold.finish();
    return true;
}

} // namespace

std::vector<archidat_element> archidat_elements(const table_data& element,
                                                const table_data& eenheid)
{
    const int soort = element.column_of("ElementSoort"), code = element.column_of("Code"),
              description = element.column_of("Omschrijving"), unit = element.column_of("Eenheid"),
              price = element.column_of("PrijsPerEenheid"),
              date = element.column_of("MutatieDatum"), built = element.column_of("Onderbouwd");
    const int unit_key = eenheid.column_of("Eenheid"), unit_code = eenheid.column_of("Code"),
              status = eenheid.column_of("Status");
    std::vector<archidat_element> out;
    for (const auto& row : element.rows) {
        const std::string level = cell(row, soort);
        if (!level_taken(level)) continue;
        for (const auto& u : eenheid.rows) {
            if (cell(u, unit_key) != cell(row, unit) && text::val(cell(u, status)) != 1) continue;
            archidat_element e;
            e.level = level;
            e.number = cell(row, code);
            e.description = table_data::value(row, description);
            // An empty price marks a heading: kop becomes 1 and amount, unit and quantity stay
            // empty or zero. A price of "0" is not empty and gives an ordinary element with amount
            // 0. The decimal comma is turned into a point first, so "12,50" is read as 12.5.
            const std::string p = cell(row, price);
            e.kop = p.empty() ? 1 : 0;
            e.bedrag = p.empty() ? 0 : text::val(text::strtran(p, ",", "."));
            e.unit = e.kop ? std::string() : cell(u, unit_code);
            e.hoeveelhd = e.kop ? 0 : 1;
            e.datum = date_of(table_data::value(row, date));
            e.onderbouwd = cell(row, built);
            out.push_back(std::move(e));
        }
    }
    // Being stable, the sort keeps elements with equal numbers in the order they were read. In a
    // merge, the later of two with the same level and number therefore has the last word.
    std::stable_sort(
        out.begin(), out.end(),
        [](const archidat_element& a, const archidat_element& b) { return a.number < b.number; });
    return out;
}

std::vector<archidat_link> archidat_links(const table_data& koppeling)
{
    const int soort = koppeling.column_of("ElementSoort"), code = koppeling.column_of("Code"),
              lower = koppeling.column_of("LagerCode"),
              lower_level = koppeling.column_of("Lagernivo"),
              count = koppeling.column_of("Aantal"),
              production = koppeling.column_of("ProductieAantal"),
              kind = koppeling.column_of("ProductieType");
    std::vector<archidat_link> out;
    for (const auto& row : koppeling.rows) {
        archidat_link l;
        l.level = cell(row, soort);
        if (!level_taken(l.level)) continue;
        l.composite = cell(row, code);
        l.component = cell(row, lower);
        l.component_level = cell(row, lower_level);
        l.prodtype = text::upper(cell(row, kind));
        const double a = text::val(text::strtran(cell(row, count), ",", "."));
        const double p = text::val(text::strtran(cell(row, production), ",", "."));
        l.hoeveelhd = a;
        l.productie = p;
        // Types V and N with a production take it as the quantity and its inverse as the
        // productie: a production of 4 gives 4 and 0.25, and the count is dropped. V without a
        // production uses the count: 8 gives quantity 8 and productie 0.125. R with a production
        // of 4 gets quantity 0.25 and keeps productie 4. The tests on zero guard the divisions;
        // what matches no case keeps both source numbers.
        if ((l.prodtype == "V" || l.prodtype == "N") && p != 0) {
            l.hoeveelhd = p;
            l.productie = 1 / p;
        } else if (l.prodtype == "V" && a != 0) {
            l.productie = 1 / a;
        } else if (l.prodtype == "R" && p != 0) {
            l.hoeveelhd = 1 / p;
        }
        out.push_back(std::move(l));
    }
    return out;
}

bool archidat_into(const import_env& env, double set,
                   const std::vector<archidat_element>& elements,
                   const std::vector<archidat_link>& links)
{
    // The element table alone decides the path. If it is missing but a link table is there,
    // first_tables refuses.
    if (!files::find_nocase(env.data_folder / "_element.dbf"))
        return first_tables(env, set, elements, links);
    return merge(env, set, elements, links);
}

bool imp_archidat(const import_env& env, double set)
{
    std::error_code ec;
    const auto file = choose_source("Archidat importeren", "Archidat (*.gcs)", "*.gcs",
                                    env.data_folder, "Importeren", "Archidat bestand");
    if (!file) {
        ui::current().notice("geen database gekozen...", true);
        return false;
    }
    ui::current().notice(busy_text);
    scratch_files scratch;
    // The reader works on a copy, so the user's own file is not opened by it. This copy step has
    // no error code and throws when it fails.
    const fs::path copy = scratch_path(env.temp_folder, file->filename());
    scratch.files.push_back(copy);
    fs::copy_file(*file, copy, fs::copy_options::overwrite_existing);
    // A copy can take over the read-only state of its source, so write permission is added; a
    // failure here is ignored.
    fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                    ec);
    // Declared after scratch, the database is destroyed before it, so it is closed by the time the
    // copy is removed.
    const std::unique_ptr<accessdb::database> db = accessdb::open_mdb(copy);
    std::optional<table_data> element, eenheid, koppeling;
    if (db) {
        element = db->read("Element");
        eenheid = db->read("Eenheid");
        koppeling = db->read("Koppeling");
    }
    // A file that does not open and one that lacks any of the three tables get the same message,
    // and the busy notice is cleared before it.
    if (!element || !eenheid || !koppeling) {
        ui::current().notice("");
        xakkoord("Het bestand " + file->filename().string() +
                     " is geen Archidat-database. Het importeren is niet uitgevoerd.",
                 "", 48);
        return false;
    }
    const bool done =
        archidat_into(env, set, archidat_elements(*element, *eenheid), archidat_links(*koppeling));
    ui::current().notice("");
    zetmessage();
    return done;
}

} // namespace tarnok
