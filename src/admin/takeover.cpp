/*
 * Opens another administration as a private working copy and takes its records and item texts over
 * into the current one. private_copy::open finds or unpacks the document table, copies it with its
 * companions under a new temp stem, then opens and indexes both tables; close undoes that, also
 * after a failure halfway. next_administration repeats the choice until such a copy opens. The
 * record functions work on a table's current record, and those that seek or append leave the table
 * on another record and in another order, so a caller that needs its place must keep it itself.
 */
#include "admin/takeover_p.h"

#include "app/datafolder/index_rebuild.h"
#include "app/procedures/questions.h"
#include "document/container.h"
#include "document/document_table.h"
#include "document/row_plain_text.h"
#include "platform/files/folders.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <system_error>

namespace tarnok::takeover {

namespace fs = std::filesystem;

namespace {

// The companions beside a table file: the table itself, its memo and index files, and
// the administration table with its own.
std::vector<std::string> companion_suffixes()
{
    return {".bst", ".fpt", ".cdx", "admi.bwk", "admi.fpt", "admi.cdx"};
}

// The suffix follows the stem directly: "werk.bst" with "admi.bwk" gives "werkadmi.bwk" in the
// same folder.
fs::path beside(const fs::path& table, const std::string& suffix)
{
    return table.parent_path() / (table.stem().string() + suffix);
}

// The file of the folder whose name equals `p`'s without regard to case.
fs::path found(const fs::path& p)
{
    std::error_code ec;
    if (fs::exists(p, ec)) return p;
    // Reached only when the name as spelled does not exist. A folder that cannot be opened gives
    // an end iterator, so the answer is then the empty path.
    for (const auto& e : fs::directory_iterator(p.parent_path(), ec))
        if (text::same_nocase(e.path().filename().string(), p.filename().string(),
                              text::trimming::none))
            return e.path();
    return {};
}

} // namespace

private_copy::private_copy(xbase::session& s, const fs::path& data_folder)
    : s_(s), data_folder_(data_folder)
{
}

private_copy::~private_copy()
{
    close();
}

void private_copy::close()
{
    // The tables are closed before their files are removed, as an open file may refuse deletion.
    // Removal errors are ignored, because the destructor comes through here too.
    for (const char* a : {document_alias, admi_alias})
        if (s_.used(a)) s_.close(a);
    // Every file of the working sets, also the index files made while they were open.
    std::error_code ec;
    for (const fs::path& stem : stems_)
        for (const fs::path& f : working_set_files(stem.string()))
            fs::remove(f, ec);
    stems_.clear();
}

bool private_copy::open(const fs::path& chosen)
{
    // Frees both aliases and empties the stem list, so one object can open several choices in
    // turn.
    close();
    const std::optional<fs::path> table = tarnok::openbestand(chosen);
    if (!table) return false;
    std::error_code ec;
    const fs::path stem = new_working_stem(files::temp_folder());
    // Listed before the first copy is made, so that a set copied only in part is deleted as well.
    // close deletes the files of each listed stem, which is why the stem of a table used in place
    // must stay out of the list.
    stems_.push_back(stem);
    // An unpacked working set is a copy of its own already.
    if (*table != chosen) stems_.push_back(fs::path(*table).replace_extension());
    fs::path copy;
    for (const auto& suffix : companion_suffixes()) {
        // A missing companion is skipped here; after the loop only the document table and the
        // administration table are required.
        const fs::path from = found(beside(*table, suffix));
        if (from.empty()) continue;
        const fs::path to = fs::path(stem.string() + suffix);
        // A failed copy of the document table leaves `copy` empty, which the check below turns
        // into a refusal.
        if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec)) continue;
        if (suffix == ".bst") copy = to;
    }
    const fs::path admi_file = fs::path(stem.string() + "admi.bwk");
    if (copy.empty() || !fs::exists(admi_file, ec)) {
        close();
        return false;
    }
    try {
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        // The index is ignored on opening and built anew in the copy; this must come before
        // set_order, which needs the tags. The rebuild calls are not given the alias, hence the
        // select ahead of each.
        o.ignore_index = true;
        s_.open(copy, document_alias, o);
        s_.select(document_alias);
        indexbst(s_, index_folders{data_folder_, {}});
        xbase::table& d = s_.get(document_alias);
        d.set_order(document::tag_zp1);
        // The item code is six characters of item and two of position, and the key building here
        // relies on that width, so a table with another width is refused.
        if (d.field(d.require_field("indicatief")).width != 8) {
            close();
            return false;
        }
        s_.open(admi_file, admi_alias, o);
        s_.select(admi_alias);
        indexrebuild(s_, "admi", false, index_folders{data_folder_, {}});
        s_.get(admi_alias).set_order("dp");
    } catch (const std::exception&) {
        // A missing field or an unreadable table ends here, and what was opened or copied so far
        // is cleaned up.
        close();
        return false;
    }
    return true;
}

std::string next_administration(admi_view& view, bool merge, const std::string& own,
                                private_copy& copy,
                                const std::function<void(const std::string&)>& chosen)
{
    for (;;) {
        const std::string file = view.choose_administration(merge);
        if (file.empty()) return {};
        // The own document is turned away before `chosen` is called, so that path is not passed
        // on; a path that then fails to open has been.
        if (same_file(file, own)) {
            xakkoord("U kunt het basisbestek niet opnieuw inlezen. Kies een ander bestek.", "",
                     64);
            continue;
        }
        chosen(file);
        if (copy.open(fs::u8path(file))) return file;
        xakkoord("Dit is geen geldige administratie", "", 64);
    }
}

// Row and filter are read before the filter is cleared. At end of file 0 is stored, which restore
// takes as no row to return to.
kept_place::kept_place(xbase::table& t) : row_(t.eof() ? 0 : t.recno()), filter_(t.filter())
{
    t.clear_filter();
}

void kept_place::restore(xbase::table& t) const
{
    t.set_order(document::tag_zp1);
    if (filter_) t.set_filter(filter_);
    // The row number is tested against the present record count, since the table may have become
    // shorter in the meantime; otherwise the pointer stays where the order and filter left it.
    if (row_ > 0 && row_ <= t.reccount()) t.go(row_);
}

bool same_file(const fs::path& a, const fs::path& b)
{
    // The weak canonical form resolves parts such as ".." and links without asking that the whole
    // path exists, so "a/../b.bst" and "b.bst" compare equal.
    std::error_code ec;
    const fs::path ca = fs::weakly_canonical(a, ec), cb = fs::weakly_canonical(b, ec);
    return text::same_nocase(ca.string(), cb.string(), text::trimming::none);
}

// Items of catalogue 2010 on keep their text as rich text alone: compared by what it says.
std::string item_text(const xbase::table& t)
{
    // The text is cut to 50 characters before the trim, and a CR LF pair becomes two blanks, so
    // both sides of a comparison must go through this function.
    return text::rtrim(text::chrtran(text::left(document::row_plain_text(t), 50), "\r\n", "  "));
}

std::string version_flag(std::string_view mark)
{
    // The result is the character that follows the six of the post in the keys of orders "dp" and
    // "pd".
    return text::alltrim(mark) == "*" ? "1" : "0";
}

bool is_main_head_row(const xbase::table& t)
{
    const std::string code = t.get("indicatief").as_string();
    return text::alltrim(t.get("bestekdeel").as_string()) == "23" &&
           document::position_code(text::rtrim(code)) == "00" && text::substr(code, 6, 1) == "0" &&
           t.get("regelnr").as_number() == 0;
}

std::string amount_text(const xbase::table& t)
{
    // The number comes back trimmed, as "1234.50"; the fallback returns its ten characters with
    // their blanks.
    if (t.has_field("admibedrag"))
        return text::alltrim(text::str(t.get("admibedrag").as_number(), 20, 2));
    return text::substr(t.get("tekst").as_string(), 51, 10);
}

void copy_record(const xbase::table& from, xbase::table& to)
{
    // The target's field list leads, so a field that `from` lacks keeps the value it has in `to`.
    for (const auto& f : to.fields())
        if (from.has_field(f.name)) to.set(f.name, from.get(f.name));
}

text::date latest_date(xbase::table& a)
{
    const xbase::position_guard keep(a);
    // Keys in "dp" begin with the date as yyyymmdd, so the bottom record is the latest. Undated
    // item records sort ahead of it, blanks coming before digits.
    a.set_order("dp");
    a.go_bottom();
    return a.eof() ? text::date() : a.get("datum").as_date();
}

void add_to_item_record(xbase::table& a, const std::string& post, const std::string& wijziging,
                        double q)
{
    a.set_order("pd");
    // Post, flag and eight blanks for the empty date: a variation "123450" gives "1234501" and
    // eight blanks. The exact seek keeps dated records of the same item from matching.
    const std::string key = text::padr(post, 6) + version_flag(wijziging) + std::string(8, ' ');
    if (a.seek(xbase::value(key), {.exact = true})) {
        a.set("totaal", a.get("totaal").as_number() + q);
        return;
    }
    // `datum` stays blank in the new record, and that is what lets the next call find it.
    a.append_blank();
    a.set("post", post);
    a.set("wijziging", wijziging);
    a.set("totaal", q);
}

void add_variation_item(xbase::table& doc, const std::string& item, const std::string& text,
                        const std::string& amount, double q, const std::string& unit)
{
    // Head row 0 and text row 1 differ in the line number alone. A six-character item makes the
    // full code with "00".
    for (double n : {0.0, 1.0}) {
        doc.append_blank();
        doc.set("bestekdeel", std::string("23"));
        doc.set("indicatief", item + "00");
        doc.set("versie_rb", std::string("*"));
        doc.set("regelnr", n);
        doc.set("tekst", text::padr(text, 50) + amount); // the amount at 51 to 60
        doc.set("hoeveelhd", q);
        doc.set("eenheid", unit);
    }
}

void merge_record(xbase::table& a, const xbase::table& theirs)
{
    const std::string post = theirs.get("post").as_string();
    const std::string mark = theirs.get("wijziging").as_string();
    const bool claim = text::left(post, 1) == "D";
    const double q = theirs.get("hoeveelhd").as_number();
    // For 4 March 2024, post "123450" and mark "*" the key is "202403041234501". If ours holds
    // quantity 3 and theirs 5, ours becomes 8, and `totaal` grows by 5 unless it is a claim, a
    // post that starts with "D".
    a.set_order("dp");
    if (a.seek(xbase::value(theirs.get("datum").as_date().dtos() + text::padr(post, 6) +
                            version_flag(mark)),
               {.exact = true})) {
        a.set("hoeveelhd", a.get("hoeveelhd").as_number() + q);
        // A claim's `totaal` is its unit price.
        if (!claim) a.set("totaal", a.get("totaal").as_number() + q);
    } else {
        a.append_blank();
        copy_record(theirs, a);
    }
    // The item's executed total grows with every quantity taken over.
    if (!claim) add_to_item_record(a, post, mark, q);
    // add_to_item_record has left the table in "pd"; the order is put back for the caller.
    a.set_order("dp");
}

} // namespace tarnok::takeover
