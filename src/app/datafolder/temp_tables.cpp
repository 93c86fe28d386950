/*
 * Keeps the temp folder's work tables: it derives their paths, deletes them with their side files
 * and builds an empty ukraw table for a user. The four fixed paths are shared by the whole program
 * and have to be set before the deletions can find a file. Both ways of creating ukraw end in one
 * helper that takes a column layout and a key expression, and the key may name only columns of
 * that layout.
 */
#include "app/datafolder/temp_tables.h"

#include "platform/files/lookup.h"
#include "platform/xbase/dbf_format.h"
#include "platform/xbase/table.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

void delete_temp_table(xbase::session* session, std::string_view alias, const std::string& path)
{
    // The alias is closed before the files go, since an open table can keep its files from being
    // deleted. A file that still cannot be removed is passed over, as ec is not looked at.
    if (session) session->close(alias);
    if (path.empty()) return; // an empty path would name files in the current folder
    for (const char* ext : {".dbf", ".cdx", ".fpt"}) {
        std::error_code ec;
        if (auto file = files::find_nocase(path + ext)) fs::remove(*file, ec);
    }
}

// The key over these columns is 94 characters wide: 6 for the set, 22 for nummer, 50 for
// omschrijf, 4 for eenheid and 12 for bedrag. Changing a width here changes the key.
constexpr std::string_view ukraw_layout =
    "nummer C(22); omschrijf C(50); hoeveelhd N(12,2); eenheid C(4); bedrag N(12,2); "
    "totaal N(12,2); type N(1); calcset N(6); id I; ischanged L; medewerker C(8); "
    "machine C(8); reken C(8); postnr C(6); werksoort N(6); vc_aantal N(12,2); "
    "nc_aantal N(12,2); nc_aantal2 N(12,2); vc_bedrag N(12,2); nc_ehpr N(12,2); "
    "nc_ehpr2 N(12,2); nc_bedrag N(12,2)";

// Serves tariffs and work kinds. The description is 35 wide here, so the full tariff key takes
// 6+22+35+4+12 = 79 characters and the work-kind key 85.
constexpr std::string_view ukraw_tariff_layout =
    "nummer C(22); omschrijf C(35); hoeveelhd N(12,2); eenheid C(4); bedrag N(12,2); "
    "totaal N(12,2); type N(1); nivo C(2); calcset N(6); id I; medewerker C(8); "
    "werksoort N(6); vc_aantal N(12,2); nc_aantal N(12,2); nc_aantal2 N(12,2); "
    "vc_bedrag N(12,2); nc_ehpr N(12,2); nc_ehpr2 N(12,2); nc_bedrag N(12,2)";

constexpr std::string_view ukraw_item_layout =
    "nummer C(12); omschrijf C(50); hoeveelhd N(12,2); eenheid C(4); bedrag N(12,2); "
    "totaal N(12,2); type N(1); calcset N(6); id I; medewerker C(8); werksoort N(6); "
    "wsoort N(6); vc_aantal N(12,2); nc_aantal N(12,2); nc_aantal2 N(12,2); "
    "vc_bedrag N(12,2); nc_ehpr N(12,2); nc_ehpr2 N(12,2); nc_bedrag N(12,2)";

xbase::table& make_ukraw(xbase::session& s, const fs::path& folder, std::string_view username,
                         std::string_view layout, const std::string& key)
{
    const fs::path file = ukraw_file(folder, username);
    // Closing comes first to free the files. The .cdx and .fpt go too, so that the new table does
    // not meet an index or memo file of an earlier run.
    s.close("ukraw");
    std::error_code ec;
    for (const char* ext : {".dbf", ".cdx", ".fpt"})
        fs::remove(fs::path(file).replace_extension(ext), ec);
    xbase::table::create(file, xbase::parse_field_list(layout),
                         xbase::table_variant::visual_foxpro);
    xbase::open_options o;
    o.mode = xbase::open_mode::exclusive;
    xbase::table& t = s.open(file, "ukraw", o);
    t.add_tag({"nummer", key});
    t.set_order("nummer");
    return t;
}

} // namespace

void set_temp_table_paths(std::string_view folder)
{
    const fs::path base{std::string(folder)};
    _rawtemp = (base / "_rawtemp").string();
    _rawcopytemp = (base / "_rawcopytemp").string();
    _rawcopytemp2 = (base / "_rawcopytemp2").string();
    _rawreport = (base / "_rawreport").string();
}

void delrawtemp(xbase::session* session)
{
    delete_temp_table(session, "_rawtemp", _rawtemp);
}

void delrawcopytemp(xbase::session* session)
{
    delete_temp_table(session, "_rawcopytemp", _rawcopytemp);
}

void delrawcopytemp2(xbase::session* session)
{
    delete_temp_table(session, "_rawcopytemp2", _rawcopytemp2);
}

void delrawreport(xbase::session* session)
{
    delete_temp_table(session, "_rawreport", _rawreport);
}

fs::path ukraw_file(const fs::path& folder, std::string_view username)
{
    std::string name = "ukraw";
    // Leaving out other characters keeps dots and separators from the file name: a.b\c gives
    // ukrawabc.dbf, and an empty user name gives ukraw.dbf.
    for (char c : username)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') name += c;
    return folder / (name + ".dbf");
}

xbase::table& create_ukraw(xbase::session& s, const fs::path& folder, std::string_view username)
{
    return make_ukraw(s, folder, username, ukraw_layout,
                      "STR(calcset,6)+nummer+omschrijf+eenheid+STR(bedrag,12,2)");
}

std::string ukraw_key(ukraw_layout_kind layout, bool group_on_number)
{
    switch (layout) {
    case ukraw_layout_kind::items:
        return "nummer";
    case ukraw_layout_kind::work_kinds:
        // STR pads on the left, so numbers sort by value inside the text key: 9 becomes five
        // blanks and 9, which comes before four blanks and 10.
        return "STR(werksoort,6)+STR(calcset,6)+nummer+omschrijf+eenheid+STR(bedrag,12,2)";
    case ukraw_layout_kind::tariffs:
        break;
    }
    return group_on_number ? "STR(calcset,6)+nummer+eenheid+STR(bedrag,12,2)"
                           : "STR(calcset,6)+nummer+omschrijf+eenheid+STR(bedrag,12,2)";
}

xbase::table& create_ukraw(xbase::session& s, const fs::path& folder, std::string_view username,
                           ukraw_layout_kind layout, bool group_on_number)
{
    return make_ukraw(s, folder, username,
                      layout == ukraw_layout_kind::items ? ukraw_item_layout : ukraw_tariff_layout,
                      ukraw_key(layout, group_on_number));
}

} // namespace tarnok
