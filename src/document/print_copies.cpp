/*
 * Copies the rows of an open document table that a report prints into a temporary table, opens
 * that as `zp` and indexes it. In the administration the companion table is copied too, opened as
 * `admi` and given its tags. `printed_row` is the row test of the first copy; the second takes all
 * rows. `make_print_copies` and `remove_print_copies` derive the same file names from the working
 * stem, so both need the same stem.
 */
#include "document/print_copies.h"

#include "document/document_table.h"
#include "document/row_plain_text.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <filesystem>

namespace tarnok::document {

namespace fs = std::filesystem;

namespace {

// The companions share the base name: tmp.tmp goes with tmp.fpt and tmp.cdx. Errors end in `ec`
// and are dropped, so a file that does not exist is no failure.
void remove_table_files(const fs::path& table)
{
    std::error_code ec;
    fs::remove(table, ec);
    for (const char* ext : {".fpt", ".cdx"})
        fs::remove(fs::path(table).replace_extension(ext), ec);
}

// Settings record "03020007" of the copy carries the weeks per billing period at 27.
void write_weeks(xbase::table& zp, int weeks)
{
    const xbase::position_guard keep(zp);
    zp.set_order(tag_zp1);
    if (!seek_row(zp, "03020007")) {
        zp.append_blank();
        zp.set("bestekdeel", xbase::value(std::string("03")));
        zp.set("indicatief", xbase::value(std::string("020007")));
        zp.set("regelnr", xbase::value(1.0));
    }
    // Brought to 27 characters first, so that position 27 exists even in a record just appended.
    std::string tekst = text::padr(zp.get("tekst").as_string(), 27);
    tekst = text::stuff(tekst, 27, 1, std::to_string(weeks % 10));
    zp.set("tekst", xbase::value(tekst));
}

} // namespace

bool printed_row(const xbase::table& t, bool admi)
{
    const std::string part = text::alltrim(t.get("bestekdeel").as_string());
    if (part.empty()) return false;
    // Parts compare as text: "04" passes, "10" does not, "23" is let through by name.
    if (admi && part != "23" && part >= "05") return false;
    if (part == "23" && row_plain_text(t) == "{") return false;
    if (t.has_field("code_aanw") && t.get("code_aanw").as_string() == "A") return false;
    if (!admi && t.has_field("versie_rb") && t.get("versie_rb").as_string() == "*") return false;
    return true;
}

void make_print_copies(xbase::session& s, const print_copy_source& from,
                       const index_folders& folders)
{
    xbase::table& t = s.get(from.alias);
    for (const char* alias : {"zp", "admi"})
        if (s.used(alias)) s.close(alias);

    const std::string companion = from.alias + "admi";
    const bool admi = from.administration && s.used(companion);
    const fs::path copy = fs::u8path(from.temporary + "tmp.tmp");
    const fs::path admi_copy = fs::u8path(from.temporary + "admitmp.tmp");
    {
        const xbase::position_guard keep(t);
        // Rows hidden by the window's filter must reach the copy too; `printed_row` alone decides.
        t.set_filter(nullptr);
        t.set_order(tag_zp1);
        xbase::copy_options rows;
        const bool administration = from.administration;
        rows.condition = [&t, administration] { return printed_row(t, administration); };
        xbase::copy_to(t, copy, rows);
    }
    xbase::open_options ex;
    ex.mode = xbase::open_mode::exclusive;
    s.open(copy, "zp", ex);
    s.select("zp");
    indexbst(s, folders);
    if (admi) {
        xbase::table& a = s.select(companion);
        {
            const xbase::position_guard keep(a);
            a.set_filter(nullptr);
            xbase::copy_to(a, admi_copy);
        }
        xbase::table& ac = s.open(admi_copy, "admi", ex);
        ac.replace_tags(a.tags());
        // Comes after `indexbst`, because `write_weeks` seeks `zp` by the tag zp1.
        if (from.weeks_per_period > 0) write_weeks(s.select("zp"), from.weeks_per_period);
    }
    s.select("zp");
}

void remove_print_copies(xbase::session& s, const std::string& temporary)
{
    // Closed before the removal: an open table can keep its file from being deleted, and that
    // error would go unnoticed.
    for (const char* alias : {"zp", "admi"})
        if (s.used(alias)) s.close(alias);
    remove_table_files(fs::u8path(temporary + "tmp.tmp"));
    remove_table_files(fs::u8path(temporary + "admitmp.tmp"));
}

} // namespace tarnok::document
