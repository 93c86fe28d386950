/*
 * Prepares the tables a document window needs from the data folder and opens them in the session
 * under fixed aliases. File names are looked up without regard to case, and a table whose file is
 * absent is passed over instead of raising an error. The price-index path copies first and opens
 * afterwards, so that the working tables exist by the time they are asked for. The check on the
 * general bestek file stands apart from this: it compares names and sets a flag in the locals.
 */
#include "document/start_tables.h"

#include "app/procedures/catalogue_codes.h"
#include "document/locals.h"
#include "platform/files/lookup.h"
#include "platform/text/strings.h"

#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

// The .dbf alone decides: a memo or index lying there without it does not count as a table.
bool has_table(const fs::path& data_folder, const std::string& stem)
{
    return files::find_nocase(data_folder / (stem + ".dbf")).has_value();
}

// Copies each file of `from` (table, memo, index) to `to` with the same extension.
void copy_table_files(const fs::path& data_folder, const std::string& from, const std::string& to)
{
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop. Files added during
    // the walk are passed over, since their stem is `to`.
    for (const auto& entry : fs::directory_iterator(data_folder, ec)) {
        const fs::path& p = entry.path();
        if (!entry.is_regular_file(ec) ||
            !text::same_nocase(p.stem().string(), from, text::trimming::none))
            continue;
        // The extension is lowered: STANPL40.CDX becomes stanpl50.cdx. Overwriting matters for a
        // stray memo or index of `to`, as the caller tests just its .dbf.
        fs::copy_file(p, data_folder / (to + text::lower(p.extension().string())),
                      fs::copy_options::overwrite_existing, ec);
    }
}

void open_unless_open(xbase::session& s, const fs::path& data_folder, const std::string& stem,
                      const std::string& alias, const xbase::open_options& options = {})
{
    // The alias decides, not the file: an alias in use is kept whatever table it holds.
    if (s.used(alias)) return;
    if (auto file = files::find_nocase(data_folder / (stem + ".dbf")))
        s.open(*file, alias, options);
}

} // namespace

xbase::open_options price_index_options(const std::string& stem)
{
    xbase::open_options o;
    // The month is padded to two characters so that the text key sorts by number: " 3" comes
    // before "12".
    o.index_tags = {text::same_nocase(stem, "stanpl51", text::trimming::none)
                        ? xbase::tag_def("indexcode", "jaar+STR(maandnr,2)+indexcode")
                        : xbase::tag_def("indexcode", "indexcode")};
    return o;
}

void open_price_index_tables(xbase::session& s, const fs::path& data_folder)
{
    // stanpl40 is the condition for both working tables; without it an existing stanpl50 or
    // stanpl51 stays closed too.
    if (!has_table(data_folder, "stanpl40")) return;
    for (auto [from, to] : {std::pair{"stanpl40", "stanpl50"}, {"stanpl41", "stanpl51"}})
        make_price_index_table(data_folder, from, to);
    open_unless_open(s, data_folder, "stanpl50", "stanpl", price_index_options("stanpl50"));
    open_unless_open(s, data_folder, "stanpl51", "stanpl51", price_index_options("stanpl51"));
}

void make_price_index_table(const fs::path& data_folder, const std::string& from,
                            const std::string& to)
{
    // An existing `to` is left as it is, so changes made in the working table survive the next
    // start.
    if (has_table(data_folder, from) && !has_table(data_folder, to))
        copy_table_files(data_folder, from, to);
}

void open_work_kinds(xbase::session& s, const fs::path& data_folder, bool& iswerksrt)
{
    if (!iswerksrt || !has_table(data_folder, "werksrt")) {
        iswerksrt = false;
        return;
    }
    open_unless_open(s, data_folder, "werksrt", "werksrt");
}

// Only the two-digit 90 gives "cat"; 1990 falls to the default and gives "cat95".
std::string catalogue_of_year(int year)
{
    switch (year) {
    case 2015:
    case 2010:
    case 2005:
    case 2000:
        return "cat" + std::to_string(year);
    case 90:
        return "cat";
    default:
        return "cat95";
    }
}

void open_year_catalogue(xbase::session& s, const fs::path& data_folder, int year)
{
    if (year != 2015 && year != 2010 && year != 2005 && year != 2000) return;
    const fs::path file = files::resolve_nocase(data_folder / (catalogue_of_year(year) + ".dbf"));
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return;
    if (s.used("cat")) {
        // Compared by file name without the folder; a match leaves the open table and its position
        // alone.
        if (text::upper(s.find("cat")->path().filename().string()) ==
            text::upper(file.filename().string()))
            return;
        s.close("cat");
    }
    s.open(file, "cat");
}

bool is_general_bestek_file(const std::string& originalfilename,
                              const document_settings& settings)
{
    const search_folders folders = search_of(settings);
    const std::string name = text::upper(originalfilename);
    // "****" and "***d" stand for no file.
    for (const std::string& file : {abb_bestek(folders), abb_bestek_d(folders)})
        if (file.find('*') == std::string::npos &&
            name.find(text::upper(file)) != std::string::npos)
            return true;
    return false;
}

bool protect_general_bestek_file(locals& l, const std::string& originalfilename,
                                 const document_settings& settings)
{
    if (!is_general_bestek_file(originalfilename, settings)) return false;
    l.isreadonly = true;
    return true;
}

} // namespace tarnok
