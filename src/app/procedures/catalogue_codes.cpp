/*
 * Answers which general bestek file is present and which code belongs to a document's catalogue
 * year. The file functions go through one look-up over a fixed table, and each call searches the
 * folders again, so separate calls can differ when files come or go. The functions that return
 * names or titles give placeholder texts when nothing is found.
 */
#include "app/procedures/catalogue_codes.h"

#include "app/procedures/search_path.h"

#include <QObject>
#include <QVariant>

#include <array>
#include <string_view>
#include <vector>

namespace tarnok {

namespace {

struct abb_file
{
    std::string_view stem;
    std::string_view title;
};

// Newest first.
constexpr std::array<abb_file, 6> abb_files{{
    {"abb-2010-12", "Algemeen Besteksbestand 2010-12"},
    {"abb-2008-05", "Algemeen Besteksbestand 2008-05"},
    {"abb-2007-10", "Algemeen Besteksbestand 2007-10"},
    {"abb-2005-10", "Algemeen Besteksbestand 2005-10"},
    {"abb-2002-12", "Algemeen Besteksbestand 2002-12"},
    {"abb-9811", "Algemeen Besteksbestand 1998-11"},
}};

const abb_file* newest_abb(const search_folders& folders)
{
    // The names keep the order of the table, so that the index of the first hit is also the index
    // of its table row.
    std::vector<std::string> names;
    for (const abb_file& f : abb_files)
        names.push_back(std::string(f.stem) + ".bst");
    const auto first = first_on_search_path(names, folders);
    return first ? &abb_files[*first] : nullptr;
}

bool has_locals(const QObject* w)
{
    return w && w->property("locals").toBool();
}

} // namespace

int s_versie_of(const QObject& document)
{
    return document.property("s_versie").toInt();
}

std::string last_paragraaf_10(const QObject* active, const QObject* found_by_name)
{
    const QObject* document = has_locals(active) ? active : found_by_name;
    // Covers both a null and a window without "locals". Below, the year 2005 itself already gives
    // "07".
    if (!has_locals(document)) return "  ";
    return s_versie_of(*document) >= 2005 ? "07" : "11";
}

std::string abb_bestek(const search_folders& folders)
{
    const abb_file* f = newest_abb(folders);
    return f ? std::string(f->stem) + ".bst" : "****";
}

std::string abb_bestek_d(const search_folders& folders)
{
    const abb_file* f = newest_abb(folders);
    return f ? std::string(f->stem) + ".zpd" : "***d";
}

std::filesystem::path general_bestek_file(const search_folders& folders)
{
    for (const std::string& name : {abb_bestek(folders), abb_bestek_d(folders)})
        if (auto found = find_on_search_path(name, folders)) return *found;
    return {};
}

std::string abb_titel(const search_folders& folders)
{
    const abb_file* f = newest_abb(folders);
    return f ? std::string(f->title) : "****";
}

abb_names newest_abb_names(const search_folders& folders)
{
    // One look-up for both, so that title and file name belong to the same file.
    const abb_file* f = newest_abb(folders);
    if (!f) return {"****", "****"};
    return {std::string(f->title), std::string(f->stem) + ".bst"};
}

} // namespace tarnok
