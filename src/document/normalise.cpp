/*
 * Brings an opened document's table to the program's conventions in one ordered series of steps.
 * testbestek builds a normaliser on the host's table and runs the steps before the items, the item
 * pass, the 2015 contracts and the steps after the items, then collects the result. The steps
 * share the table's current row, its order zp1 and the locals: reads and writes by field concern
 * the row the table stands on, and the walks count on the rows of a part lying together. Rows with
 * content that go through remove_row are remembered, and result() leaves out those that a later
 * step put back.
 */
#include "document/normalise.h"

#include "app/procedures/progress.h"
#include "document/admi_check.h"
#include "document/document_table.h"
#include "document/normalise_p.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;

namespace document::detail {

namespace {

// The general parts a sub-order does not hold.
constexpr std::array<std::string_view, 7> sub_order_drops = {"10", "11", "21", "30",
                                                             "38", "39", "40"};

// Fields that this table's layout lacks are skipped, so the test works on each kind of document. A
// text of blanks alone counts as no content, and so does an amount of 0: a row with blank texts
// and hoeveelhd 0 can go unreported, one with prijs 12.5 cannot.
bool has_content(const xbase::table& t)
{
    for (auto f : {"tekst", "tekstrtf"})
        if (t.has_field(f) && !text::alltrim(t.get(f).as_string()).empty()) return true;
    for (auto f : {"hoeveelhd", "calcbedrag", "admibedrag", "prijs"})
        if (t.has_field(f) && t.get(f).as_number() != 0) return true;
    return false;
}

} // namespace

// The plain text stands in when tekstrtf is missing or blank; that fallback alone is trimmed.
// remove_row and result() both compare by this function, so a change here must keep giving the
// same text for the same row.
std::string row_text(const xbase::table& t)
{
    std::string s = t.has_field("tekstrtf") ? t.get("tekstrtf").as_string() : std::string();
    if (text::alltrim(s).empty()) s = text::rtrim(t.get("tekst").as_string());
    return s;
}

// The field positions are looked up through t, so t has to be initialised before them.
normaliser::normaliser(xbase::session& s, document_host& host, locals& l,
                       const document_settings& settings, calc_interface& calc,
                       const normalise_context& context, bool nieuw)
    : s(s), host(host), l(l), settings(settings), calc(calc), context(context), nieuw(nieuw),
      t(s.select(host.name())), f_part(t.require_field("bestekdeel")),
      f_code(t.require_field("indicatief")), f_regelnr(t.require_field("regelnr"))
{
    // A filter left on the table would hide rows from the walks and seeks, and a row not found
    // would be added a second time.
    t.clear_filter();
    t.set_order(tag_zp1);
}

// Gives a field's position from a small cache, else from the map, which asks the table once per
// name. The shift leaves 8 bits, so at runs from 0 to 255 and recent_ needs at least 256 slots: at
// itself is used without a remainder.
int normaliser::index(std::string_view field) const
{
    // Names are mostly literals, so the address finds the slot (one of two beside each
    // other); the name decides.
    const std::size_t at = static_cast<std::size_t>(
        (reinterpret_cast<std::uintptr_t>(field.data()) * 0x9E3779B97F4A7C15ULL) >> 56);
    // Comparing the address alone would not do, because a buffer can be reused for another name;
    // comparing the characters too keeps a stale entry from giving the wrong field.
    for (std::size_t i : {at, (at + 1) % recent_.size()}) {
        const recent_name& r = recent_[i];
        if (r.data == field.data() && r.name == field) return r.index;
    }
    auto found = indexes_.find(field);
    if (found == indexes_.end())
        found = indexes_.emplace(std::string(field), t.require_field(field)).first;
    // A free first slot is taken, otherwise the neighbour is overwritten, so the name that came
    // first at an address keeps its place. The name stored comes from the map's key, not from the
    // argument, whose characters may be gone by the next call.
    recent_name& slot = recent_[recent_[at].data ? (at + 1) % recent_.size() : at];
    slot = {field.data(), found->first, found->second};
    return found->second;
}

namespace {

// An ASCII byte has its high bit clear, so one mask tests eight bytes. With 11 bytes the first
// loop takes 8 and the second the last 3; an empty field gives true.
bool plain_ascii(std::string_view bytes)
{
    std::size_t i = 0;
    // Eight bytes at a time: every row of every pass reads its codes this way.
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        // Copying into the word avoids reading eight bytes through a pointer that may not be
        // aligned for them.
        std::memcpy(&word, bytes.data() + i, 8);
        if (word & 0x8080808080808080ULL) return false;
    }
    for (; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) return false;
    return true;
}

// A character field's text; its stored bytes when they are plain ASCII, which the
// conversion would leave as they are.
std::string character_field(const xbase::table& t, int field)
{
    const std::string_view bytes = t.raw(field);
    if (!plain_ascii(bytes)) return t.get(field).as_string();
    return std::string(bytes);
}

} // namespace

// Keeps the field's own type, with the short cut for character fields; str() does the same but
// turns the other types into text.
xbase::value normaliser::get(int n) const
{
    if (t.field(n).type == xbase::field_type::character) return character_field(t, n);
    return t.get(n);
}

std::string normaliser::str(int n) const
{
    if (t.field(n).type == xbase::field_type::character) return character_field(t, n);
    return t.get(n).as_string();
}

std::string normaliser::part() const
{
    return character_field(t, f_part);
}
// Trailing blanks are kept, because position() counts from the right end of the full width. Use
// code_trim() where the blanks would disturb a comparison.
std::string normaliser::code() const
{
    return character_field(t, f_code);
}
std::string normaliser::code_trim() const
{
    return text::rtrim(code());
}
std::string normaliser::text_of(int field) const
{
    return text::rtrim(str(field));
}
double normaliser::num(int field) const
{
    return get(field).as_number();
}
// The last two characters of the full width: "91    00" gives "00", and a code that ends in blanks
// gives two blanks, which sort below "00".
std::string normaliser::position() const
{
    return text::right(code(), 2);
}
// Substrings count from 1, so this looks at the sixth character: "91999000" is an item, while "91
// 00" is a heading with blanks there.
bool normaliser::real_item() const
{
    return stored_part() == "23" && stored::substr(stored_code(), 6, 1) != " ";
}
bool normaliser::tail_item() const
{
    return stored::left(stored_code(), 1) == "9";
}
// Under such a contract "919990" is dropped and "918870" stays. The chapter "91    " stays as
// well, since its sixth character is blank, and "929990" is outside chapter 91.
bool normaliser::dropped_by_2015_contract(const std::string& item) const
{
    return contract_2015() && text::left(item, 2) == "91" && text::substr(item, 6, 1) != " " &&
           item != "918870";
}
// Step 40 deletes these parts whole in a sub-order, so earlier steps need not write rows into
// them. Both use the same list and must go on doing so.
bool normaliser::dropped_later(const std::string& p) const
{
    return l.s_deelopdracht &&
           std::find(sub_order_drops.begin(), sub_order_drops.end(), p) != sub_order_drops.end();
}
bool normaliser::replaced_later() const
{
    const std::string_view c = stored_code();
    return stored::blank(stored::left(c, 6)) ||
           (settings.issap && calculation_only() && stored::left(c, 3) == "900");
}
std::string normaliser::group() const
{
    return text::left(code(), 2);
}

// Undoes a walk of `moved` rows by skipping back, then checks where that ended. Rows deleted or
// moved in the order meanwhile, or a walk that ran off an end, make the skip land elsewhere or not
// happen; then the record number decides.
void normaliser::return_to(long rec, long moved)
{
    if (!t.bof() && !t.eof()) t.skip(-moved);
    if (t.recno() != rec) t.go(rec);
}

namespace {

// Trailing blanks are ignored between two texts, because a character field comes back padded to
// its width: "EUR" equals "EUR   ". Other kinds have to match exactly.
bool same(const xbase::value& now, const xbase::value& v)
{
    return now.kind() == xbase::value_kind::character && v.kind() == xbase::value_kind::character
               ? text::rtrim(now.as_string()) == text::rtrim(v.as_string())
               : now == v;
}

} // namespace

// A field that already holds the value is not written, so that a second run over a normalised
// document makes no writes here.
void normaliser::put(int field, const xbase::value& v)
{
    if (same(get(field), v)) return;
    t.set(field, v);
}

void normaliser::remove_row()
{
    // The row is recorded before it is deleted, while its fields can still be read. The full text
    // is kept for the comparison in result(); the line for the user gets its first 60 characters,
    // so two different rows can show the same line.
    if (has_content(t)) {
        const std::string txt = row_text(t);
        removed_.push_back({part(), code(), regelnr(), txt,
                            part() + " " + code_trim() + " " + text::str(regelnr(), 3) + ": " +
                                text::left(txt, 60)});
    }
    t.remove();
}

// Builds one row more than there are lines: row 0 carries the head and row n carries lines[n - 1].
// One line gives rows 0 and 1, and no lines give the head row alone, as the paragraph titles of
// step 13 use it.
std::vector<row_fields> normaliser::group_rows(const std::string& p, const std::string& c,
                                               const std::string& head,
                                               const std::vector<std::string>& lines,
                                               const std::string& hoofdcode,
                                               const std::string& defi_inh)
{
    std::vector<row_fields> rows;
    for (std::size_t n = 0; n <= lines.size(); ++n) {
        row_fields row = {{"bestekdeel", p},
                          {"indicatief", c},
                          {"regelnr", static_cast<double>(n)},
                          {"tekstrtf", n == 0 ? head : lines[n - 1]}};
        // An empty main code or deficode is left out of the row instead of being passed on as an
        // empty value.
        if (!hoofdcode.empty()) row.emplace_back("hoofdcode", hoofdcode);
        if (!defi_inh.empty()) row.emplace_back("defi_inh", defi_inh);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Adds without looking for rows that already exist under this code, so the caller has to test for
// them first.
void normaliser::add_rows(const std::string& p, const std::string& c, const std::string& head,
                          const std::vector<std::string>& lines, const std::string& hoofdcode,
                          const std::string& defi_inh)
{
    for (const auto& row : group_rows(p, c, head, lines, hoofdcode, defi_inh))
        append_row(t, row);
}

// Replaces the rows of a part that have no item number by its title. Normally that is row 0 with
// an empty text and row 1 with the title; deel 05, or a call without head_too, gets row 1 alone.
// Running it again gives the same rows.
void normaliser::renew_title(const std::string& p, const std::string& title, bool head_too)
{
    // zp1 sorts the blank item numbers of a part before all others (byte order), so
    // the walk ends at the first item number with a character above the blank.
    const auto past = [&] {
        // The first character that is not a blank decides. One below the blank, such as a tab,
        // sorts before it, so rows with a blank number may still follow and the walk has to go on.
        const std::string c = code();
        for (std::size_t i = 0; i < 6 && i < c.size(); ++i)
            if (c[i] != ' ') return static_cast<unsigned char>(c[i]) > ' ';
        return false;
    };
    const auto drop = [&] { return text::alltrim(text::left(code(), 6)).empty(); };
    // The title rows give way to the part's title: not content lost, so not reported (a
    // file read by an exchange reader brings titles of its own). Deel 05 loses its head
    // row at the end of the run, a sub-order some parts whole.
    if (dropped_later(p)) {
        renew_rows(p, drop, past, {}, false);
        return;
    }
    renew_rows(
        p, drop, past,
        head_too && p != "05"
            ? group_rows(p, "", "", {title})
            : std::vector<row_fields>{{{"bestekdeel", p}, {"regelnr", 1.0}, {"tekstrtf", title}}},
        false);
}

// Goes through remove_row, so rows with content are reported, unlike the title rows that
// renew_title replaces.
void normaliser::delete_part(const std::string& p)
{
    each([&] { remove_row(); }, p);
}

// The key is the part followed by the start of the code: "03000003" is code 000003 of part 03, and
// "42" finds the first row of that part. A hit leaves the table on the row found, and several
// steps write to that row straight after.
bool normaliser::exists(const std::string& key)
{
    return seek_row(t, key);
}

bool normaliser::exists_item(const std::string& item)
{
    return seek_row(t, "23" + item);
}

// The kind of document is read from its field widths: a code of 8 characters or, for a notice, 9,
// and a defi_inh of 2 or, for a calculation only, 3. Neither pair can hold together.
bool normaliser::eight_character_codes() const
{
    return t.field(f_code).width == 8;
}
bool normaliser::two_character_defi() const
{
    return t.field(index("defi_inh")).width == 2;
}
bool normaliser::calculation_only() const
{
    return t.field(index("defi_inh")).width == 3;
}
bool normaliser::notice() const
{
    return t.field(f_code).width == 9;
}
bool normaliser::contract_2015() const
{
    return (l.s_overeenkomst || l.s_inschr_raamovereenkomst || l.s_deelopdracht) &&
           l.s_versie >= 2015;
}

// A removed row counts as put back when a row now has the same part, code, line number and full
// text. This has to run after the last step, since a row may be added again long after it was
// deleted.
normalise_result normaliser::result()
{
    normalise_result r;
    if (removed_.empty()) return r;
    std::vector<bool> again(removed_.size(), false);
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string p = part(), c = code();
        const double nr = regelnr();
        // One row clears each equal entry still open, so a row that was deleted twice and added
        // once is not reported.
        for (std::size_t i = 0; i < removed_.size(); ++i)
            if (!again[i] && removed_[i].part == p && removed_[i].code == c &&
                removed_[i].regelnr == nr && row_text(t) == removed_[i].text)
                again[i] = true;
    }
    for (std::size_t i = 0; i < removed_.size(); ++i)
        if (!again[i]) r.removed.push_back(removed_[i].line);
    return r;
}

// The error code keeps a folder that cannot be read from throwing. An empty path then stands for
// "no file", which the callers test with empty().
fs::path existing(const fs::path& p)
{
    std::error_code ec;
    return !p.empty() && fs::exists(p, ec) ? p : fs::path();
}

std::unique_ptr<xbase::table> open_source(const fs::path& file)
{
    xbase::open_options o;
    o.read_only = true;
    o.again = true;
    auto src = xbase::table::open(file, o);
    return src;
}

void normaliser::run_document_steps_before_items()
{
    const fs::path general = existing(context.general_file);
    // 1. Type record from the general bestek file.
    if (!exists("0010") && !general.empty()) {
        auto src = open_source(general);
        for (src->go_top(); !src->eof(); src->skip()) {
            if (src->get("bestekdeel").as_string() != "00" ||
                text::left(src->get("indicatief").as_string(), 2) != "10" ||
                src->get("regelnr").as_number() != 0)
                continue;
            t.append_blank();
            set("bestekdeel", "00");
            set("regelnr", 0.0);
            // The unit, code_aanw, aard_regel and opmaakcode copied here are overwritten below
            // from the locals; the line code, main code and any field not set again keep the
            // values of the general file.
            for (auto f :
                 {"indicatief", "hoofdcode", "eenheid", "code_aanw", "aard_regel", "opmaakcode"})
                t.set(f, src->get(f));
            set("eenheid", std::to_string(l.s_versie));
            set("code_aanw", l.s_open ? "J" : "N");
            set("opmaakcode", l.s_inschr         ? "Z"
                              : l.s_overeenkomst ? "O"
                              : l.s_deelopdracht ? "D"
                                                 : "B");
            set("aard_regel", l.s_stmeer         ? "2"
                              : l.s_stminder     ? "3"
                              : l.s_stmeerminder ? "5"
                                                 : "0");
            break;
        }
    }
    // 2. Free rows: a blank part sorts them together in zp1.
    each(
        [&] {
            if (is_free_row(t)) remove_row();
        },
        "  ");
    // 3. Type record repair.
    if (exists("0010")) {
        // The search for the agreement's text moves the table, so the type record's number is kept
        // to come back to it before anything is written.
        const long type = t.recno();
        std::string kind = text_of("opmaakcode");
        if (kind != "B" && kind != "O" && kind != "N" && kind != "Z" && kind != "D") {
            bool agreement = false;
            if (exists("03000001"))
                agreement = text::lower(str("tekst")).find("overeenkomst") != std::string::npos;
            t.go(type);
            // An unknown kind with aard_regel "0" becomes "O" when the text names an agreement and
            // "B" otherwise. With any other aard_regel, say "2", it becomes "O" whatever the text
            // says.
            kind = text_of("aard_regel") == "0" ? (agreement ? "O" : "B") : "O";
            set("opmaakcode", kind);
        }
        // For these two kinds both settings are forced, so a "J" does not survive in them; the
        // other kinds keep a valid "J" or "N".
        if (kind == "B" || kind == "D") {
            set("aard_regel", "0");
            set("code_aanw", "N");
        } else if (text_of("code_aanw") != "J" && text_of("code_aanw") != "N")
            set("code_aanw", "N");
        if (text_of("eenheid") == "20") set("eenheid", "2000");
        if (nieuw) {
            set("hoofdcode", settings.crowlicentienr);
            l.crownrvanbestek = settings.crowlicentienr;
        }
        set("regelnr", 0.0);
    }
    // 4. Standard tail items from the general bestek file, else dbstk.dbf.
    const fs::path tail_source =
        !general.empty() ? general : existing(data_folder_of(settings) / "dbstk.dbf");
    if (eight_character_codes() && two_character_defi() && !tail_source.empty()) {
        if (!exists("2391    "))
            add_rows("23", "91    00", "EENMALIGE KOSTEN", {"EENMALIGE KOSTEN"}, "000000", "00");
        auto src = open_source(tail_source);
        // The record numbers are gathered first and the rows appended afterwards, so the test for
        // presence sees the document as it was before the copying.
        std::vector<long> copy;
        for (src->go_top(); !src->eof(); src->skip()) {
            const std::string c = src->get("indicatief").as_string();
            if (src->get("bestekdeel").as_string() != "23") continue;
            const std::string head = text::left(c, 6);
            if (head != "9     " && head != "91    " && head != "918880" && head != "919990" &&
                head != "929990" && head != "939990" && head != "949990")
                continue;
            if (dropped_by_2015_contract(head)) continue;
            bool present = false;
            // Part, code and line number decide, not the text: a tail item whose text the user
            // changed is left as it is.
            for (t.go_top(); !present && !t.eof(); t.skip())
                present =
                    part() == "23" && code() == c && regelnr() == src->get("regelnr").as_number();
            if (!present) copy.push_back(src->recno());
        }
        for (long n : copy) {
            src->go(n);
            t.append_blank();
            // Fields are matched by name, because the source may have another layout; a field it
            // lacks stays as in a blank row.
            for (int f = 0; f < t.field_count(); ++f)
                if (src->has_field(t.field(f).name)) t.set(f, src->get(t.field(f).name));
            // Heading rows keep what the source holds. Real items get their unit, main code and
            // title here, whatever the source had.
            if (!real_item()) continue;
            set("eenheid", "EUR");
            set("hoofdcode", "000000");
            const std::string item = text::left(code(), 6);
            const char* title = item == "918880"   ? "Overige eenmalige kosten"
                                : item == "919990" ? "Totaal eenmalige kosten"
                                : item == "929990" ? "Uitvoeringskosten"
                                : item == "939990" ? "Algemene kosten"
                                : item == "949990" ? "Winst en risico"
                                                   : nullptr;
            if (title) set("tekstrtf", std::string(title));
        }
    }
    // 5. Contribution form: without the file only the documents that may not carry it
    // lose it.
    if (!((l.s_isbstk || l.s_overeenkomst) && two_character_defi())) delete_part("50");
    contribution_form();
    progress(30, 100, "Bestek openen");
    // 6. Provision titles: the first head row of each line code of part 30.
    std::string previous_code;
    if (seek_row(t, "30"))
        for (; !t.eof() && part() == "30"; t.skip()) {
            if (regelnr() != 0 || text::alltrim(code()).empty() || code() == previous_code)
                continue;
            previous_code = code();
            const long head = t.recno();
            const bool title = position() == "00";
            set("opmaakcode", "L");
            t.skip();
            const bool next_in_part = !t.eof() && part() == "30";
            if (title) {
                // A title: its next row starts the text; the walk goes on after it.
                if (next_in_part && text_of("opmaakcode") != "0" && text_of("opmaakcode") != "1")
                    set("opmaakcode", "0");
                if (!next_in_part) t.go(head);
                continue;
            }
            const bool next_is_head = next_in_part && regelnr() == 0;
            t.go(head);
            if (next_is_head) remove_row(); // a clause without text lines
        }
    each(
        [&] {
            // A title is its head row alone, so its text lines go. The part's own title has a
            // blank position and is not touched.
            if (position() == "00" && regelnr() > 0) remove_row();
        },
        "30");
    progress(35, 100, "Bestek openen");
    // 7. The program-version row.
    if (!exists("0130")) {
        // This gives the row its key; step 37 finds it by "0130" and writes the version into its
        // text.
        t.append_blank();
        set("bestekdeel", "01");
        set("indicatief", "30");
    }
    // 8. Total one-time costs.
    if (!exists_item("919990") && !t.has_field("d831") && eight_character_codes() &&
        !dropped_by_2015_contract("919990")) {
        // The total is added when chapter 91 holds at least one real item. Headings such as "91
        // 00" do not count, so an empty chapter gets no total.
        bool any = false;
        if (seek_row(t, "2391"))
            for (; !any && !t.eof() && part() == "23" && group() == "91"; t.skip())
                any = real_item() && text::left(code(), 6) != "919990";
        if (any) add_rows("23", "91999000", "", {"Totaal eenmalige kosten"}, "000000", "00");
    }
    // 9. Deel 48 titles beside part 42.
    if (exists("42") && !exists("48")) add_rows("48", "", "", {"Overige documenten"});
    // 10. Inspection-plan titles.
    if (l.iskeuringsplan) renew_title("68", "Keuringsplandocumenten");
    progress(40, 100, "Bestek openen");
}

void normaliser::run_document_steps_after_items()
{
    // 13. Paragraph titles of the general parts: a head row whose paragraph differs from
    // the row before it gets a title row of its paragraph with its text.
    const std::vector<std::string> general_parts = {"05", "06", "10", "11", "21", "32", "38"};
    // zp1 holds a part's rows together and the parts in this order, so walking only
    // these parts finds the same rows in the same order as a walk over all.
    std::vector<std::array<std::string, 3>> titles;
    // The titles are collected during the walks and added after them, so that new rows cannot turn
    // up in a walk still under way.
    for (const auto& p : general_parts) {
        bool first = true;
        std::string previous_paragraph;
        each(
            [&] {
                const std::string c = code_trim(), paragraph = text::left(code(), 2);
                const bool head = regelnr() == 0 && text::len(c) > 2 && text::right(c, 2) == "00";
                if (head && (first || previous_paragraph != paragraph))
                    titles.push_back({p, paragraph, row_text(t)});
                first = false;
                previous_paragraph = paragraph;
            },
            p);
    }
    for (auto& [p, paragraph, txt] : titles)
        add_rows(p, paragraph, txt, {});
    refresh_fixed_paragraphs();
    new_tender_parts();
    renumber_part1_paragraph04();
    progress(50, 100, "Bestek openen");
    // 16. New documents: settings rows.
    if (nieuw) {
        // A document made from an own template keeps the texts it brought along; otherwise they
        // are emptied and the number is cleared.
        if (!context.sjabloongebruikt) {
            for (auto key : {"03000001", "03000002", "0020010000", "0020020000", "0020030000"})
                if (exists(key)) set("tekst", "");
            if (exists("03000003") && text::alltrim(str("tekst")).empty())
                set("tekst", "ARW 2005");
            l.besteknummer.clear();
        }
        l.valuta_short = "EUR";
        l.valuta_long = "euro";
        l.valuta_sign = "EUR";
        l.valuta_decimals = 2;
        l.valuta_koers = 1.0;
        l.calcineuro = 0;
        // Whether the row was found or has just been appended, it is the current row after this
        // block, so the date below goes to it. Step 17 works the same way with its quantity.
        if (!exists("03020005")) {
            t.append_blank();
            set("bestekdeel", "03");
            set("indicatief", "020005");
            set("regelnr", 1.0);
        }
        set("tekst", context.now.dmy());
    }
    // 17. Tender rules.
    if (!exists("03000003")) {
        t.append_blank();
        set("bestekdeel", "03");
        set("indicatief", "000003");
        set("regelnr", 1.0);
    }
    set("hoeveelhd", 2000.0);
    tail_units();
    progress(55, 100, "Bestek openen");
    // 19. A new document takes the tables' code page; its data are not converted.
    if (nieuw && t.code_page() != xbase::code_page_1252) t.mark_code_page(xbase::code_page_1252);
    progress(60, 100, "Bestek openen");
    progress(70, 100, "Bestek openen");
    // 20. Tail-items heading.
    if (!exists("239     00") && eight_character_codes() && !t.has_field("d831")) {
        // A calculation only gets the heading when it really has a code starting with "9"; the
        // other documents get it regardless.
        bool tail = !calculation_only();
        if (!tail && seek_row(t, "239")) tail = part() == "23" && text::left(code(), 1) == "9";
        if (tail) add_rows("23", "9     00", "STAARTPOSTEN", {"STAARTPOSTEN"}, "000000", "00");
    }
    // 21. Free part before the estimate.
    if (two_character_defi() && context.iscalcvrijdeel) {
        // A code that starts with a blank marks a title already present. An existing document that
        // is not a calculation only keeps its part 06 even when iscalcvrijdeel is off.
        bool titled = false;
        each([&] { titled = titled || text::left(code(), 1) == " "; }, "06");
        if (!titled)
            add_rows("06", "", "Vrije gedeelte voor begroting", {"Vrije gedeelte voor begroting"});
    } else if ((nieuw && !context.iscalcvrijdeel) || calculation_only())
        delete_part("06");
    // 22. Deel 23 title.
    renew_title("23", calculation_only() ? "Begroting" : "Deel 2.2. Nadere beschrijving");
    // 23. Standard part titles.
    auto catalogue_titles = [&] {
        // From 2015 on there is a part 11 and no part 10, from 2005 to 2014 there are both, and
        // before that part 10 alone, under the title that part 11 has later. Version 2010
        // therefore renews two titles and deletes nothing.
        if (l.s_versie >= 2015) {
            delete_part("10");
            renew_title("11", "Deel 1. Algemeen");
        } else if (l.s_versie >= 2005) {
            renew_title("10", "Deel 0. Totstandkoming overeenkomst");
            renew_title("11", "Deel 1. Algemeen");
        } else {
            delete_part("11");
            renew_title("10", "Deel 1. Algemeen");
        }
    };
    // The field widths keep this branch and the notice's apart. A document that fits none of the
    // three, such as a calculation only without s_inschr, gets no standard titles here.
    if (two_character_defi() && eight_character_codes() && !l.s_inschr) {
        renew_title("05", "Vrije gedeelte voor bestek", false);
        catalogue_titles();
        renew_title("21", "Deel 2.1. Algemene gegevens");
        renew_title("22", "Verklaring Deel 2.2");
        renew_title("30", "Deel 3. Bepalingen");
        renew_title("32", "Vrije gedeelte na bestek");
        renew_title("38", "Vrije gedeelte voor inschrijvingsdocumenten");
        if (l.s_isbstk || l.s_overeenkomst || l.s_stmeerminder)
            renew_title("40", "Inschrijvingsbiljet");
        else
            delete_part("40");
    } else if (notice() && two_character_defi()) {
        catalogue_titles();
    } else if (l.s_inschr) {
        renew_title("05", "Vrije gedeelte voor bestek");
        renew_title("32", "Vrije gedeelte na bestek");
        renew_title("38", "Vrije gedeelte voor inschrijvingsdocumenten");
    }
    progress(75, 100, "Bestek openen");
    // 24. A notice loses its tender parts.
    if (notice())
        for (auto p : {"39", "22", "40"})
            delete_part(p);
    registration_forms();
    // 26. The administration companion.
    testbestekadmi(s, host, l, settings);
    // The call above received the whole session, so the selection, filter and order that the
    // following steps depend on are set again.
    s.select(host.name());
    t.clear_filter();
    t.set_order(tag_zp1);
    tariff_list();
    surcharge_items();
    layered_calculation();
    cost_splits_work_packages_and_empty_fill_ins();
    progress(80, 100, "Bestek openen");
    // 33. Prices follow the conversion setting; surcharge elements of all tariffs.
    l.prijsconversie = true;
    calc.recalcopslagelemententarief("");
    new_document_calculation();
    // 34, 36 and 38 in one walk: each changes only the row it stands on, and a row one
    // of them deletes is one the later ones would not have seen.
    // 34. Main code 5173 became 5143 from catalogue 2005.
    // 36. Stray settings rows, head rows of deficode positions, amounts of headings.
    // 38. Deel 05 head row, tabs in main codes, layout codes of item lines.
    const bool renamed_5173 = l.s_versie >= 2005;
    // The walk also finds the rows of step 44, unless a main code it mends moved rows in
    // the order (then step 44 walks the part itself).
    std::vector<long> line_ends;
    bool order_changed = false;
    std::string txt;
    for (t.go_top(); !t.eof(); t.skip()) {
        // Tests on the stored bytes; a main code to mend is read as text.
        const stored::text p = stored_part();
        // The flags are worked out before anything is written, because a write changes the stored
        // bytes they come from. The line code is copied for the same reason: pos and later tests
        // still read it.
        const bool items = p == "23", settings_part = p == "00", part05 = p == "05";
        const std::string c(stored_code());
        const stored::text pos = stored::right(c, 2);
        const bool blank_code = stored::blank(c);
        const bool real = items && stored::substr(c, 6, 1) != " ";
        const stored::text main_code = bytes(f_hoofdcode);
        const bool renamed =
            renamed_5173 && items && pos <= "99" && stored::left(main_code, 4) == "5173";
        const bool tab = std::find(main_code.begin(), main_code.end(), '\t') != main_code.end();
        std::string h;
        order_changed = order_changed || renamed || tab;
        // The text is taken once and carries both mendings: "5173" with a tab and "12" behind it
        // first becomes "5143" with the tab and then "514312". Reading the field anew for each
        // would not be wrong, but starting the second from the old text would undo the first.
        if (renamed || tab) h = str(f_hoofdcode);
        if (renamed) {
            h = "5143" + text::substr(h, 5);
            t.set(f_hoofdcode, h);
        }
        // The type record starts with "1" and the settings rows of step 16 with "2", so they stay.
        if (settings_part && (blank_code || stored::left(c, 1) == "0")) {
            remove_row();
            continue;
        }
        const double nr = regelnr();
        if (items && nr == 0 && pos >= "01" && pos <= "99" && real) {
            remove_row();
            continue;
        }
        // Headings carry no amounts of their own. The test for 0 avoids a write on the many rows
        // that are already right.
        if (items && !real && !blank_code)
            for (auto f : {"calcbedrag", "prijs", "admibedrag", "hoeveelhd"})
                if (num(f) != 0) t.set(f, 0.0);
        if (part05 && blank_code && nr == 0) {
            remove_row();
            continue;
        }
        if (tab) t.set(f_hoofdcode, text::strtran(h, "\t", ""));
        if (items && (nr > 1 || pos > "00") && !stored::blank(bytes(index("opmaakcode"))))
            set("opmaakcode", "");
        if (items && calculation_line_end_to_drop(txt)) line_ends.push_back(t.recno());
    }
    progress(90, 100, "Bestek openen");
    // 37. Program version at positions 40 to 47.
    if (exists("0130")) {
        // The first 39 characters are kept, padded when the text is shorter, and the rest resumes
        // at character 48. The version must therefore be 8 characters long, as "8.0.0000" is;
        // another length would shift the text behind it.
        const std::string old = str("tekst");
        set("tekst",
            text::padr(text::left(old, 39), 39) + context.program_version + text::substr(old, 48));
    }
    catalogue_year_in_tender_texts();
    // 40. A sub-order holds no general parts.
    if (l.s_deelopdracht)
        for (auto p : sub_order_drops)
            delete_part(std::string(p));
    new_document_texts();
    tenderer_fields();
    // 43. Chapter rows of part 30.
    each(
        [&] {
            // "10000000" becomes "10  0000". The result no longer has zeros in places 3 and 4, so
            // a second run leaves it alone.
            const std::string c = code();
            if (text::substr(c, 3, 6) == "000000" && text::substr(c, 3, 2) != "  ")
                set("indicatief", text::left(c, 2) + "  " + text::substr(c, 5));
        },
        "30");
    calculation_line_ends(order_changed ? nullptr : &line_ends);
}

} // namespace document::detail

normalise_result testbestek(xbase::session& s, document_host& host, locals& l,
                            const document_settings& settings, calc_interface& calc,
                            const normalise_context& context, bool llnieuwbestek,
                            bool llgeenprogress)
{
    // The caller can ask for silence but not lift one already in force; the earlier setting is put
    // back at the end.
    const bool was_silent = geenprogress();
    set_geenprogress(llgeenprogress || was_silent);
    document::detail::normaliser n(s, host, l, settings, calc, context, llnieuwbestek);
    n.run_document_steps_before_items();
    n.run_item_pass();
    n.run_2015_contracts();
    progress(45, 100, "Bestek openen");
    n.run_document_steps_after_items();
    normalise_result r = n.result();
    progress(100, 100, "Bestek openen");
    set_geenprogress(was_silent);
    // Steps and companions work with other tables of the session, and the caller is promised this
    // one selected and in zp1.
    s.select(host.name());
    n.t.set_order(document::tag_zp1);
    return r;
}

std::string removed_content_text(const normalise_result& result)
{
    // With nothing removed this still returns the heading line, so the caller should look at
    // `removed` before showing it.
    std::string s = "Bij het openen zijn deze regels met inhoud verwijderd:\r\n";
    for (auto& line : result.removed)
        s += line + "\r\n";
    return s;
}

} // namespace tarnok
