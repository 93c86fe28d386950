/*
 * Builds the explorer's list of sources and keeps its tail in step with the open documents.
 * `load_sources` lays down the fixed rows in display order: catalogue, element sets and plans as
 * the module asks, then the reference files. `refresh_sources` works on that same list afterwards,
 * cutting it back to the fixed count and appending the working copies. Document rows take their
 * code from their place in the list, so the order of adding decides the codes.
 */
#include "explorer/explorer_sources.h"

#include "app/settings/rawglobals.h"
#include "app/settings/recent_files.h"
#include "explorer/tree_fields.h"
#include "platform/files/lookup.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

namespace tarnok {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> present(const fs::path& p)
{
    return p.empty() ? std::nullopt : files::find_nocase(p);
}

std::string stem_of(const std::string& path)
{
    return fs::path(path).stem().string();
}

bool lists_document(const std::vector<source_row>& rows, const std::string& path)
{
    // The comparison is exact, case included, so a path must be passed in the same form in which
    // its row was stored.
    for (const source_row& r : rows)
        if (const auto* p = std::get_if<std::string>(&r.value); p && *p == path) return true;
    return false;
}

bool lists_set(const std::vector<source_row>& rows, double set)
{
    for (const source_row& r : rows)
        if (const auto* n = std::get_if<double>(&r.value); n && r.code == "ELEMENTEN" && *n == set)
            return true;
    return false;
}

void add_document(std::vector<source_row>& rows, const std::string& caption,
                  const std::string& path)
{
    // The number is the row's one-based place in the whole list, not a count of documents: with
    // eight rows present the new one becomes BESTEK9.
    rows.push_back({caption, "BESTEK" + std::to_string(rows.size() + 1), path});
}

// The catalogue rows: its caption with the date of its first row, the Deficodes row and
// the general bestek files; answers the errata mark.
void add_catalogue(std::vector<source_row>& rows, const source_context& c)
{
    const catalogue_choice choice = catalogue_of_year(c.catalogue_year, c.data_folder);
    std::string caption = choice.caption;
    std::string errata;
    if (!choice.table.empty())
        if (const auto file = present(c.data_folder / choice.table)) {
            // The guard puts the caller's selection back after the opening. The alias is freed
            // first, because it may still hold another year's catalogue.
            xbase::position_guard keep(c.session);
            if (c.session.used("cat")) c.session.close("cat");
            try {
                xbase::table& cat = c.session.open(*file, "cat", {.read_only = true});
                if (cat.has_tag("cat_t")) cat.set_order("cat_t");
                cat.go_top();
                // The first row decides the date. A text starting with 2016 marks the errata, and
                // the mark also goes into the caption of the 2015 general file below. Otherwise a
                // `jaarmaand` of 201503 gives " (2015-03)"; a value of another length gives no
                // date.
                if (text::left(tree_fields::trimmed(cat, "tekst"), 4) == "2016" &&
                    choice.caption == "RAW-Catalogus 2015") {
                    errata = " (errata 2016)";
                    caption += errata;
                } else if (!cat.eof()) {
                    const std::string ym = tree_fields::trimmed(cat, "jaarmaand");
                    if (text::len(ym) == 6)
                        caption += " (" + text::left(ym, 4) + "-" + text::right(ym, 2) + ")";
                }
            } catch (const xbase::error&) {
                // A damaged catalogue keeps its caption without date.
            }
        }
    rows.push_back({caption, "CAT", {}});
    rows.push_back({"Deficodes", "CAT", {}});
    if (const auto f = present(c.data_folder / "abb-2015-01.bst"))
        rows.push_back({"Algemeen Besteksbestand 2015" + errata, "BESTEK1", f->string()});
    if (const auto f = present(c.data_folder / "abb-2010-12.bst"))
        rows.push_back({"Algemeen Besteksbestand 2010-12", "BESTEK1", f->string()});
}

// The description of a calculation set of `calcsets`; none when the set is not there.
std::optional<std::string> set_description(xbase::table& sets, double set)
{
    // `add_element_sets` is walking this same table when it gets here through `add_parts`; without
    // the guard its loop would go on from where this search stopped.
    xbase::position_guard keep(sets);
    for (sets.go_top(); !sets.eof(); sets.skip())
        if (sets.get("nummer").as_number() == set) return tree_fields::trimmed(sets, "omschrijf");
    return std::nullopt;
}

// The ERP table of a set's parts, opened from the data folder when it is not open.
xbase::table* subsets_table(const source_context& c)
{
    // A table opened below stays open, so the next call finds it here. A missing file and a failed
    // opening both give null, which `add_parts` takes as no parts.
    if (xbase::table* t = c.session.find("subsets")) return t;
    const auto file = present(c.data_folder / "subsets.dbf");
    if (!file) return nullptr;
    try {
        xbase::table& t = c.session.open(*file, "subsets", {.read_only = true});
        if (t.has_tag("subsets")) t.set_order("subsets");
        return &t;
    } catch (const xbase::error&) {
        return nullptr;
    }
}

// The parts of a set in ERP mode: a part of kind "C" another element set, any other a
// document file that is present.
void add_parts(std::vector<source_row>& rows, const source_context& c, xbase::table& sets,
               double set)
{
    xbase::table* parts = subsets_table(c);
    if (!parts) return;
    xbase::position_guard keep(*parts);
    if (parts->has_tag("subsets")) parts->set_order("subsets");
    for (parts->go_top(); !parts->eof(); parts->skip()) {
        if (parts->get("nummer").as_number() != set) continue;
        const std::string part = tree_fields::trimmed(*parts, "subset");
        if (tree_fields::trimmed(*parts, "soort") == "C") {
            // Parts are followed one level deep: the other set gets a row, its own parts do not.
            // Its `actief` field is not looked at, and a number absent from `calcsets` gives no
            // row.
            const double other = text::val(part);
            if (lists_set(rows, other)) continue;
            if (const auto description = set_description(sets, other))
                rows.push_back({*description, "ELEMENTEN", other});
        } else if (const auto f = present(fs::path(part)); f && !part.empty()) {
            if (!lists_document(rows, f->string()))
                add_document(rows, stem_of(f->string()), f->string());
        }
    }
}

void add_element_sets(std::vector<source_row>& rows, const source_context& c)
{
    xbase::table* sets = c.session.find("calcsets");
    if (!sets) return;
    xbase::position_guard keep(c.session, {"calcsets", "subsets"});
    sets->set_order("");
    for (sets->go_top(); !sets->eof(); sets->skip()) {
        if (!sets->get("actief").as_logical()) continue;
        const double set = sets->get("nummer").as_number();
        // In ERP mode only the context's own set passes, and its parts follow directly behind it.
        if (c.globals.issap && set != c.calcset) continue;
        if (lists_set(rows, set)) continue;
        rows.push_back({tree_fields::trimmed(*sets, "omschrijf"), "ELEMENTEN", set});
        if (c.globals.issap) add_parts(rows, c, *sets, set);
    }
}

} // namespace

catalogue_choice catalogue_of_year(int year, const fs::path& data_folder)
{
    // The first match wins and the last line takes every remaining year: 2012 gives cat2010.dbf,
    // while 90 without a cat.dbf in the folder ends at 2015. An empty table name makes
    // `add_catalogue` leave out the date.
    if (year == 2000) return {"RAW-Catalogus 2000", "cat2000.dbf"};
    if (year == 1995 || year == 95) return {"RAW-Catalogus 1995", ""};
    if (year == 90 && present(data_folder / "cat.dbf")) return {"RAW-Catalogus 1990", ""};
    if (year >= 2005 && year < 2010) return {"RAW-Catalogus 2005", "cat2005.dbf"};
    if (year >= 2010 && year < 2015) return {"RAW-Catalogus 2010", "cat2010.dbf"};
    return {"RAW-Catalogus 2015", "cat2015.dbf"};
}

std::vector<source_row> load_sources(const source_context& c)
{
    std::vector<source_row> rows;
    const std::string module = c.module.value_or("BSTK");
    const bool plan = module == "KEUR" || module == "VGPL";
    if (!plan) {
        add_catalogue(rows, c);
        add_element_sets(rows, c);
        rows.push_back({"IMAG-tijdnormen", "IMAG", {}});
        rows.push_back({"Kostenplaatsen", "KOSTPLAATS", {}});
    }
    if (module == "KEUR") {
        rows.push_back({"Aandachts- en controlepunten directievoerder", "PLANDIR", {}});
        rows.push_back({"Aandachts- en controlepunten opzichter", "PLANOPZ", {}});
    }
    if (module == "VGPL" || module == "BSTK") {
        rows.push_back({"Veiligheid- en gezondheidsplan", "VGPLAN", {}});
        if (present(c.data_folder / "vgaboma31.dbf"))
            rows.push_back({"Veiligheid- en gezondheidsplan Aboma", "VGABOMA", {}});
    }
    std::vector<std::string> references = c.globals.refs;
    // The reader may be unset, and calling an empty `std::function` throws. Keys without a value
    // drop out in the loop below.
    if (c.ini)
        for (int i = 1; i <= 9; ++i)
            references.push_back(c.ini("referentie" + std::to_string(i)));
    for (const std::string& ref : references)
        if (const auto f = present(fs::path(ref)); f && !ref.empty())
            add_document(rows, stem_of(f->string()), f->string());
    return rows;
}

void refresh_sources(std::vector<source_row>& rows, std::size_t fixed,
                     const std::vector<open_document>& documents)
{
    // `resize` upward would add blank rows, hence the test. Since the whole tail goes, documents
    // closed since the last refresh disappear and the others are numbered afresh.
    if (rows.size() > fixed) rows.resize(fixed);
    for (const open_document& d : documents) {
        if (d.working_copy.empty()) continue;
        const std::string path = d.working_copy + ".bst";
        // A working copy that already stands among the fixed rows is not listed twice.
        if (lists_document(rows, path)) continue;
        add_document(rows, padnaaminkorten(d.originalfilename, 30), path);
    }
}

} // namespace tarnok
