/*
 * Builds a new library table from the priced items of the listed documents. For each document that
 * is found and can be opened, `update_library` works on a copy in the temp folder, adds an index
 * where there is none, lets `read_document` append its items and then deletes the copy.
 * `read_document` writes an item from its head row and then walks the item's rows to collect what
 * `library_deficode` turns into a code. The old table is replaced only after the new one is sorted
 * and closed; an error before that deletes the half-built files.
 */
#include "document/library_update.h"

#include "app/datafolder/index_rebuild.h"
#include "app/datafolder/master_layouts.h"
#include "document/container.h"
#include "document/document_table.h"
#include "document/row_plain_text.h"
#include "platform/files/lookup.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

#include <algorithm>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;
using xbase::value;

namespace {

// A private copy of the document's table, and its memo file, in the temp folder.
fs::path private_copy(const fs::path& document, const fs::path& temp)
{
    const fs::path stem = new_working_stem(temp);
    const fs::path table = fs::path(stem.string() + ".bst");
    fs::copy_file(document, table);
    fs::path memo = document;
    memo.replace_extension(".fpt");
    // The memo is looked for regardless of case and may be absent. Its copy gets the same stem as
    // the table's, which is how the two are matched.
    if (auto found = files::find_nocase(memo)) fs::copy_file(*found, stem.string() + ".fpt");
    return table;
}

// Every file of the copy's working set: an unpacked container's companions as well.
void remove_copy(const fs::path& table)
{
    // Deletion errors are ignored: this also runs while another error is being handled, and a
    // throw here would take that error's place.
    std::error_code ec;
    for (const fs::path& f : working_set_files(fs::path(table).replace_extension().string()))
        fs::remove(f, ec);
}

std::string plain_text(const xbase::table& t)
{
    // Trimming comes before the cut, so leading blanks do not use up the 50 characters. The text
    // "{a}", a line break and "b" give "a b": the braces become blanks and the break disappears.
    const std::string s = document::row_plain_text(t);
    std::string out;
    for (char c : s) {
        if (c == '\r' || c == '\n') continue;
        out += (c == '{' || c == '}') ? ' ' : c;
    }
    return text::left(text::alltrim(out), 50);
}

// The items of part "23" of one document, up to its tail items.
void read_document(xbase::table& t, long id, xbase::table& out)
{
    const int defi = t.field_index("defi_inh");
    // Only a content field of two characters feeds the deficode; with another width `positions`
    // stays empty and the code is 000000.
    const bool two_wide = defi >= 0 && t.field(defi).width == 2;
    if (!document::seek_row(t, "23")) return;
    while (!t.eof()) {
        const std::string part = document::field_text(t, "bestekdeel");
        const std::string code = document::field_text(t, "indicatief");
        // The comparison is by text, and stopping here relies on the codes coming in ascending
        // order.
        if (part != "23" || code >= "9") break;
        const bool item = t.get("regelnr").as_number() == 0 && !code.empty() &&
                          code.find(' ') == std::string::npos &&
                          t.get("calcbedrag").as_number() != 0;
        if (!item) {
            t.skip();
            continue;
        }
        // The walk below runs past the item's last row, so the head row's record is kept and the
        // scan resumes one row after it.
        const long record = t.recno();
        out.append_blank();
        out.set("id", value(static_cast<double>(id)));
        out.set("post", value(text::left(code, 6)));
        out.set("tekst", value(plain_text(t)));
        out.set("hoofdcode", value(text::left(document::field_text(t, "hoofdcode"), 6)));
        out.set("eenheid", value(document::field_text(t, "eenheid")));
        out.set("hoeveelhd", t.get("hoeveelhd"));
        out.set("bedrag", t.get("calcbedrag"));
        const std::string number = document::item_number(code);
        bool calculated = false;
        std::vector<std::pair<std::string, std::string>> positions;
        // The new library row stays current in `out` while `t` moves on, so the two derived fields
        // can still be filled in after the walk.
        for (; !t.eof(); t.skip()) {
            const std::string c = document::field_text(t, "indicatief");
            if (document::field_text(t, "bestekdeel") != part ||
                document::item_number(c) != number)
                break;
            const std::string pos = document::position_code(c);
            if (pos == "CC") calculated = true;
            if (two_wide) positions.emplace_back(pos, t.get("defi_inh").as_string());
        }
        out.set("deficode", value(library_deficode(positions)));
        out.set("onderbouw", value(calculated));
        t.go(record);
        t.skip();
    }
}

} // namespace

// The first digit of a position is the place, 1 to 6, at which its content goes into the six
// characters. Content up to 09 writes one character, higher content two. Position 30 with 05 gives
// 005000 and position 20 with 12 gives 012000. Rows are applied in turn, so a later one overwrites
// an earlier one at the same place.
std::string library_deficode(const std::vector<std::pair<std::string, std::string>>& rows)
{
    std::string code = "000000";
    for (const auto& [pos, content] : rows) {
        // This drops position 00 and lettered codes such as CC, which have no place in the code.
        if (pos.size() != 2 || !std::isdigit(static_cast<unsigned char>(pos[0])) ||
            !std::isdigit(static_cast<unsigned char>(pos[1])) || pos == "00")
            continue;
        const long at = pos[0] - '0';
        if (at < 1 || at > 6) continue;
        const std::string c = text::padr(content, 2);
        // At place 6 there is room for one character only: 12 is cut to 1 and the result stays six
        // long, 000001.
        code = text::stuff(code, at, c > "09" ? std::min(2L, 7 - at) : 1,
                           c > "09" ? text::left(c, 7 - at) : text::right(c, 1));
    }
    return code;
}

std::vector<std::string> update_library(const library_context& c)
{
    auto status = [&](const std::string& s) {
        if (c.status) c.status(s);
    };
    const fs::path building = c.data_folder / "bibdata_nieuw.dbf";
    std::error_code ec;
    // Files left under the temporary name by an interrupted run are cleared first; with `ec` it is
    // no error if there are none.
    fs::remove(building, ec);
    fs::remove(fs::path(c.data_folder / "bibdata_nieuw.cdx"), ec);
    std::vector<std::string> removed;
    try {
        xbase::table::create(building, master_layout("bibdata"),
                             xbase::table_variant::visual_foxpro);
        auto out = xbase::table::open(building);
        for (const auto& entry : library_entries(c.data_folder)) {
            const fs::path document = fs::u8path(entry.locatie);
            if (entry.locatie.empty() || !fs::is_regular_file(document, ec)) {
                remove_library_entry(c.data_folder, entry.id);
                removed.push_back("Bestek " + entry.locatie +
                                  " niet gevonden. Verwijzing naar bibliotheek verwijderd");
                continue;
            }
            status("Bijwerken " + entry.locatie);
            zipfll zip;
            std::string unpacked = zip.openbestand(document.string());
            if (unpacked.empty()) continue; // a damaged container gives no items
            // An unchanged path means that the document is a plain table and still needs a copy;
            // an unpacked container already is one. The exclusive open below therefore never takes
            // the document itself.
            const bool plain = fs::path(unpacked) == document;
            const fs::path table =
                plain ? private_copy(document, c.temp_folder) : fs::path(unpacked);
            try {
                xbase::session s;
                xbase::open_options o;
                o.mode = xbase::open_mode::exclusive;
                s.open(table, "bibbestek", o);
                // `private_copy` brings no index along, so the copy of a plain document gets one
                // here, before `read_document` seeks in it.
                if (!files::exists_nocase(fs::path(table).replace_extension(".cdx")))
                    indexbst(s, {c.data_folder, c.temp_folder});
                read_document(s.select("bibbestek"), entry.id, *out);
            } catch (...) {
                // The session belongs to the try block and is gone before the copy's files are
                // deleted, after an error as well as after success.
                remove_copy(table);
                throw;
            }
            remove_copy(table);
        }
        status("Ogenblikje, bezig met sorteren bibliotheek...");
        out->add_tag({"hoofdcode", "hoofdcode+deficode"});
        // The table object is released before the renames below, which need the finished file
        // closed.
        out.reset();
    } catch (...) {
        fs::remove(building, ec);
        fs::remove(fs::path(c.data_folder / "bibdata_nieuw.cdx"), ec);
        status("");
        throw;
    }
    const fs::path old = files::resolve_nocase(c.data_folder / "bibdata.dbf");
    fs::rename(building, old);
    fs::path old_index = old;
    fs::rename(c.data_folder / "bibdata_nieuw.cdx", old_index.replace_extension(".cdx"));
    status("");
    return removed;
}

} // namespace tarnok
