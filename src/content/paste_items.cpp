// Pasted items and headings of part "23": kept or renumbered at the cursor, the items
// they overwrite, and the adaptation to the receiving document (notice keys, quantity
// codes, the calculation-only boundary, tail items, line identifiers, document kind).

#include "app/procedures/questions.h"
#include "content/paste_p.h"
#include "content/rows_p.h"
#include "document/document_table.h"
#include "platform/xbase/guard.h"

#include <algorithm>
#include <map>

namespace tarnok {

namespace paste {

namespace {

// Position codes that mark a row as neither an item head nor a numbered calculation row;
// number_run and free_items skip rows that carry one.
const std::set<std::string> regelsoort = {"CC", "VG", "KP", "QQ", "ZZ", "OA", "OB", "OC", "FF"};

// Counts the digits in use within the first six characters, trailing blanks excluded: "21    00"
// gives 2, a heading, and "21101000" gives 6, an item. Text after the sixth character never
// counts.
int significant(const std::string& number)
{
    return int(text::len(text::rtrim(text::left(number, 6))));
}

// A full six-digit number ending in 0, such as "211010". The sixth digit alone separates it from a
// follow-up item such as "211013", which belongs to the zero item sharing its first five digits.
bool zero_item(const std::string& number)
{
    return significant(number) == 6 && text::substr(number, 6, 1) == "0";
}

bool follow_up(const std::string& number)
{
    return significant(number) == 6 && text::substr(number, 6, 1) != "0";
}

// Reads a field that not every document table has; a missing field reads as empty text, so callers
// need no test of their own.
std::string doc_field(const xbase::table& d, const char* name)
{
    return d.has_field(name) ? document::field_text(d, name) : std::string();
}

void set_key(row_set& g, std::size_t r, const std::string& k)
{
    g.set(r, "indicatief", xbase::value(k));
}

// Part-"23" rows whose number has `length` significant digits take `number` in front:
// shorter new numbers pad the heading's own rows and replace the start of longer ones.
void renumber_prefix(row_set& g, const std::string& number, int length)
{
    // With length 3 and new number "31", the heading row "211   00" becomes "31    00",
    // blank-padded so the position stays in its columns, while the item "21101000" below it
    // becomes "31101000".
    const int n = int(text::len(number));
    for (std::size_t r = 0; r < g.rows.size(); ++r) {
        if (part(g, r) != "23") continue;
        const std::string k = key(g, r);
        if (n < length && significant(k) == length)
            set_key(g, r, text::padr(number, length) + text::substr(k, length + 1));
        else
            set_key(g, r, number + text::substr(k, n + 1));
    }
}

// Ends the paste by throwing, after a message if a text is given. Code after a call to it never
// runs, so callers need no return.
[[noreturn]] void refuse(const std::string& text = {}, const std::string& title = {})
{
    if (!text.empty()) xakkoord(text, title, 64);
    throw refused{};
}

// Asks before existing items are overwritten and throws refused when the user declines. Type "U"
// skips the question. The group must already carry its final keys, because it is compared with the
// document as it stands.
void ask_overwrite(context& c, const row_set& g, const std::string& number)
{
    if (c.args.type == "U") return;
    if (!overwrite_agreed("Bij het kopiëren wordt bestekspost ", "besteksposten", number,
                          existing_heads(c, g, false)))
        throw refused{};
}

// Gives a pasted heading its new number: the one in new_key, else "95" for a heading that starts
// with 95, else a proposal of the same length. The checks come before renumber_prefix, so a
// refusal leaves the group's keys as they were.
void number_heading(context& c, row_set& g)
{
    const std::string k = key(g, 0);
    const int length = significant(k);
    std::string number = text::alltrim(text::left(c.args.new_key, 6));
    if (number.empty()) number = k.starts_with("95") ? "95" : getnewtussenpostnr(c.w, length);
    if (number.starts_with("9") && !number.starts_with("95"))
        refuse("Tussenposten kunnen niet naar de staart worden gekopieerd.\r(Gekopieerd "
               "tussenpost begin met '9')",
               "Kopiëren");
    if (k.starts_with("95") && !number.starts_with("95"))
        refuse("Het bestekspostnummer van een stelpost moet met \"95\" beginnen.", "Toevoegen");
    // An empty number means that no proposal was made or accepted; the paste stops without a
    // further message.
    if (number.empty()) throw refused{};
    renumber_prefix(g, number, length);
    c.renumbered_heading = true;
    // Asked only after renumbering, since the rows to be overwritten are those under the new
    // number, not the old one.
    ask_overwrite(c, g, number);
}

// The target of an item run: the cursor row, or the zero item of the follow-up item it
// stands on when a zero item is pasted.
void go_target(context& c, const std::string& first)
{
    // A target beyond the last record is ignored and the table stays where it is.
    xbase::table& d = c.doc;
    if (c.target <= d.reccount()) d.go(c.target);
    const std::string here = text::left(doc_field(d, "indicatief"), 6);
    // With the cursor on "211013" and a zero item pasted, this moves to "211010", so the new
    // number is worked out from the zero item and not from the middle of its follow-up items.
    if (zero_item(first) && follow_up(here) && doc_field(d, "bestekdeel") == "23")
        document::seek_row(d, "23" + text::left(here, 5) + "0");
}

// Renumbers a run of items in three steps: list the distinct old numbers in group order, assign
// each a new one counting up from the first, then rewrite the keys. The cursor must be placed by
// go_target first, because getnewpostnr is called without a position of its own.
void number_run(context& c, row_set& g)
{
    const std::string first = text::left(key(g, 0), 6);
    go_target(c, first);
    std::string number = text::left(text::alltrim(c.args.new_key), 6);
    if (number.empty()) number = c.w.getnewpostnr(follow_up(first));
    if (number.empty()) throw refused{};
    if (g.str(0, "hoofdcode") == "610501" && !number.starts_with("95"))
        refuse("Het bestekspostnummer van een stelpost moet met \"95\" beginnen.", "Toevoegen");
    // The old numbers are mapped all at once, so a row that took its new number is never
    // matched again.
    std::vector<std::string> heads;
    std::set<std::string> listed;
    for (std::size_t r = 0; r < g.rows.size(); ++r)
        if (part(g, r) == "23" && line(g, r) == 0 && !regelsoort.count(position(g, r))) {
            const std::string old = text::left(key(g, r), 6);
            if (listed.insert(old).second) heads.push_back(old);
        }
    std::map<std::string, std::string> renumber;
    std::vector<std::pair<std::string, int>> places;
    for (std::size_t i = 0; i < heads.size(); ++i) {
        // The second value is the step for making room: 10 for a zero item, 1 for a follow-up
        // item.
        places.emplace_back(number, zero_item(number) ? 10 : 1);
        renumber[heads[i]] = number;
        // Old heads 211010, 211011, 211020 starting at 310120 become 310120, 310121 and 310130:
        // the follow-up adds 1, and the next zero item adds 10 to 310121, giving 310131, whose
        // last digit is then set to 0.
        if (i + 1 < heads.size()) {
            if (zero_item(heads[i + 1]))
                number = text::left(plus(number, 10), 5) + "0";
            else
                number = plus(number, 1);
        }
    }
    // Room at every new number in use, made in one go.
    c.w.insertposts(places);
    for (std::size_t r = 0; r < g.rows.size(); ++r) {
        if (part(g, r) != "23") continue;
        const std::string k = key(g, r);
        const auto it = renumber.find(text::left(k, 6));
        // Only the first six characters change; the rest of the key, with the position code, is
        // kept. Rows whose number was not listed as a head keep their key.
        if (it != renumber.end()) set_key(g, r, it->second + text::substr(k, 7));
    }
}

// Decides between keeping and renumbering. copybinnenbestek() is tested first and overrides the
// other conditions, so such a copy is renumbered even in a notice or for a number starting with
// 99.
bool keeps_numbers(context& c, const row_set& g)
{
    if (c.w.copybinnenbestek()) return false;
    return c.notice() || c.w.iscopyvastpostnr() || key(g, 0).starts_with("99");
}

// The free item of a calculation-only boundary: deficodes become its text lines.
void free_items(context& c, row_set& g)
{
    // A differing width of defi_inh between group and document is the sign that the boundary is
    // crossed; with equal widths, or without the field in the group, nothing is changed. A
    // document lacking the field counts as width 2.
    const int width =
        c.doc.has_field("defi_inh") ? c.doc.field(c.doc.require_field("defi_inh")).width : 2;
    if (!g.has("defi_inh") || g.width("defi_inh") == width) return;
    std::map<std::string, double> next_line;
    for (std::size_t r = 0; r < g.rows.size(); ++r) {
        const std::string k = key(g, r), pos = position(g, r);
        if (part(g, r) != "23" || significant(k) != 6 || regelsoort.count(pos)) continue;
        // Text comparison: it lets the two-digit positions through and stops an empty position or
        // a letter code.
        if (!(pos >= "00" && pos <= "99")) continue;
        const std::string main = g.str(r, "hoofdcode");
        g.set(r, "hoofdcode", xbase::value(text::left(main, 4) + "99"));
        g.set(r, "defi_inh", xbase::value(text::left("000", width)));
        // The head row keeps its key and starts the line count of its item at 1. It has to come
        // before the item's other rows, which take their numbers from this count.
        if (line(g, r) == 0 && pos == "00") {
            next_line[text::left(k, 6)] = 1;
            continue;
        }
        const std::string item = text::left(k, 6);
        set_key(g, r, text::left(k, int(text::len(k)) - 2) + "00");
        g.set(r, "regelnr", xbase::value(next_line[item]++));
        g.set(r, "aard_regel", xbase::value(std::string("9")));
        g.set(r, "code_aanw", xbase::value(std::string()));
    }
}

// New line identifiers, formulas following them; a follow-up item's formula that names
// a line outside the group points at its zero item in the target.
void fresh_identifiers(context& c, row_set& g)
{
    // Works in two passes, because a formula may name a line further down the group: the first
    // pass fills the map from old to new identifiers, the second rewrites the formulas with it.
    if (!g.has("hiddenid")) return;
    std::map<std::string, std::string> renamed;
    for (std::size_t r = 0; r < g.rows.size(); ++r) {
        const std::string old = g.str(r, "hiddenid");
        if (old.empty()) continue;
        const std::string id = text::left(c.w.createguid(), 32);
        renamed[old] = id;
        g.set(r, "hiddenid", xbase::value(id));
    }
    if (!g.has("formule")) return;
    for (std::size_t r = 0; r < g.rows.size(); ++r) {
        std::string f = g.str(r, "formule");
        if (f.empty()) continue;
        bool outside = false;
        // References stand between braces. The search resumes just after the current opening
        // brace, so replacing an identifier by one of another length does not upset the scan. A
        // reference not found in the map is left as it is for now and only noted.
        for (std::size_t at = f.find('{'); at != std::string::npos; at = f.find('{', at + 1)) {
            const std::size_t end = f.find('}', at);
            if (end == std::string::npos) break;
            const std::string id = f.substr(at + 1, end - at - 1);
            const auto it = renamed.find(id);
            if (it != renamed.end())
                f.replace(at + 1, id.size(), it->second);
            else
                outside = true;
        }
        const std::string item = text::left(key(g, r), 6);
        // Only follow-up items are redirected; a zero item's formula keeps its outside references
        // unchanged.
        if (outside && follow_up(item)) {
            xbase::table& d = c.doc;
            const xbase::position_guard keep(d);
            // The zero item may be hidden by the filter, so the search runs without one.
            d.clear_filter();
            const std::string zero = text::left(item, 5) + "0";
            if (!document::seek_row(d, "23" + zero) || d.get("regelnr").as_number() != 0 ||
                !d.has_field("hiddenid")) {
                f.clear();
            } else {
                std::string id = doc_field(d, "hiddenid");
                // A zero item without an identifier is given one here, which changes the receiving
                // document as well as the group.
                if (id.empty()) {
                    id = text::left(c.w.createguid(), 32);
                    d.set("hiddenid", xbase::value(id));
                }
                // The formula already holds new identifiers, so the test compares with the map's
                // values, not its keys. If "{A}*{B}" became "{A1}*{B}" and the zero item has Z,
                // the result is "{A1}*{Z}".
                std::string redirected;
                for (std::size_t i = 0; i < f.size(); ++i) {
                    redirected += f[i];
                    if (f[i] != '{') continue;
                    const std::size_t end = f.find('}', i);
                    if (end == std::string::npos) break;
                    const std::string named = f.substr(i + 1, end - i - 1);
                    bool inside = false;
                    for (const auto& [o, n] : renamed)
                        inside = inside || n == named;
                    redirected += inside ? named : id;
                    // The loop's own increment then lands on the closing brace, which is copied as
                    // an ordinary character.
                    i = end - 1;
                }
                f = redirected;
            }
        }
        g.set(r, "formule", xbase::value(f));
    }
}

bool head_01(const row_set& g, std::size_t r)
{
    return part(g, r) == "23" && position(g, r) == "00" && line(g, r) <= 1;
}

// Adjusts quantity codes, units and the inraam flag to the kind of document. The branches exclude
// each other and the first that fits wins, so their order matters; the closing loop runs after
// whichever was taken.
void document_kind(context& c, row_set& g)
{
    const locals& l = c.l;
    auto code = [&](std::size_t r) { return g.str(r, "code_hvh"); };
    auto set_code = [&](std::size_t r, const char* v) {
        g.set(r, "code_hvh", xbase::value(std::string(v)));
    };
    if (l.s_versie >= 2015 && l.s_overeenkomst) {
        // The whole group is checked before the next loop changes a row, so a refusal does not
        // leave it half adapted.
        for (std::size_t r = 0; r < g.rows.size(); ++r) {
            if (part(g, r) != "23") continue;
            if (key(g, r).starts_with("95"))
                refuse("95-posten mogen niet in een raamovereenkomst opgenomen worden.",
                       "Plakken");
            if (key(g, r).starts_with("91"))
                refuse("91-posten mogen niet in een raamovereenkomst opgenomen worden.",
                       "Plakken");
        }
        for (std::size_t r = 0; r < g.rows.size(); ++r) {
            g.set(r, "inraam", xbase::value(0.0));
            if (head_01(g, r) && zero_item(key(g, r))) set_code(r, "F");
        }
    } else if (l.s_deelopdracht) {
        // Of the numbers starting with 91, only the heading "91" itself and 918870 stay. Numbers
        // are padded to six characters so that short headings compare correctly.
        drop_rows(g, [&](std::size_t r) {
            const std::string n = text::padr(text::left(key(g, r), 6), 6);
            return part(g, r) == "23" && n.starts_with("91") && n != "918870" && n != "9     " &&
                   n != "91    ";
        });
        for (std::size_t r = 0; r < g.rows.size(); ++r) {
            if (part(g, r) != "23") continue;
            const std::string k = key(g, r);
            // This comes before the tail handling below, which may replace the code again: the
            // head of 918870 with code F first becomes V and then empty, with unit "%".
            if (code(r) == "F") set_code(r, "V");
            if (head_01(g, r) && zero_item(k) && k.starts_with("9")) {
                const bool sum = k.starts_with("95");
                g.set(r, "eenheid", xbase::value(std::string(sum ? "EUR" : "%")));
                set_code(r, sum ? "V" : "");
            }
            if (!content::is_item(text::padr(k, 6)))
                g.set(r, "eenheid", xbase::value(std::string()));
            if (text::padr(text::left(k, 6), 6) == "91    ")
                g.set(r, "tekst", xbase::value(std::string("KORTING")));
            for (const char* tail : {"91", "92", "93", "94"})
                if (k.starts_with(tail)) g.set(r, "inraam", xbase::value(1.0));
        }
    } else if (l.s_versie >= 2015 && l.s_open && c.notice()) {
        for (std::size_t r = 0; r < g.rows.size(); ++r)
            if (head_01(g, r) && zero_item(key(g, r))) set_code(r, "F");
    } else {
        for (std::size_t r = 0; r < g.rows.size(); ++r)
            if (part(g, r) == "23" && code(r) == "F") set_code(r, "V");
    }
    // Has to follow the branches, since these may turn F into V: in an ordinary document a 91 row
    // with code F becomes V above and N here.
    for (std::size_t r = 0; r < g.rows.size(); ++r)
        if (part(g, r) == "23" && key(g, r).starts_with("91") && code(r) == "V") set_code(r, "N");
}

} // namespace

// Sets the codes of the tail items first and then fits codes to the document type. The second loop
// may overwrite the first: with s_open set, outside a notice and without s_inschr, a 92 head just
// given N ends as O, while a 95 head keeps V.
void quantity_codes(context& c, row_set& rows)
{
    for (std::size_t r = 0; r < rows.rows.size(); ++r) {
        if (!head_01(rows, r)) continue;
        const std::string k = key(rows, r);
        if (!k.starts_with("9")) continue;
        if (k.starts_with("95")) {
            // Three cases by number: 95 is given V; 91 up to 918, such as 918870, loses code and
            // unit; the others except 99, such as 919990 or 929990, get N, quantity 0 and the
            // currency as unit.
            rows.set(r, "code_hvh", xbase::value(std::string("V")));
        } else if (k.starts_with("91") && text::left(k, 3) < "919") {
            rows.set(r, "code_hvh", xbase::value(std::string()));
            rows.set(r, "eenheid", xbase::value(std::string()));
        } else if (!k.starts_with("99")) {
            rows.set(r, "code_hvh", xbase::value(std::string("N")));
            rows.set(r, "hoeveelhd", xbase::value(0.0));
            rows.set(r, "eenheid", xbase::value(c.l.valuta_short));
        }
    }
    for (std::size_t r = 0; r < rows.rows.size(); ++r) {
        if (!c.l.s_open) {
            if (rows.str(r, "code_hvh") == "O")
                rows.set(r, "code_hvh", xbase::value(std::string("V")));
        } else if (!c.notice() && !c.l.s_inschr && head_01(rows, r) &&
                   !key(rows, r).starts_with("95")) {
            rows.set(r, "code_hvh", xbase::value(std::string("O")));
        }
    }
}

// A notice key has one extra character after the six-digit number. It is inserted when pasting
// into a notice and removed when pasting out of one; between documents of the same sort the keys
// stay as they are.
void notice_keys(context& c, row_set& rows)
{
    if (c.args.type == "U" || rows.rows.empty()) return;
    const int at = rows.index.at("indicatief");
    const bool to_notice = c.notice() && !c.from_notice;
    const bool from_notice = !c.notice() && c.from_notice;
    if (!to_notice && !from_notice) return;
    // Read before rows are dropped, because the first row may be among them.
    const bool items = part(rows, 0) == "23";
    // Must precede the key change, as the seventh character tested here is the one that is then
    // taken out.
    if (from_notice && items)
        drop_rows(rows, [&](std::size_t r) {
            return part(rows, r) == "23" && text::substr(key(rows, r), 7, 1) == "0";
        });
    for (std::size_t r = 0; r < rows.rows.size(); ++r) {
        // Padding puts the extra character in column seven for short numbers too: heading "21"
        // becomes "21    1" in a notice. Item key "21101010" becomes "211010110", and the way back
        // restores "21101010".
        const std::string k = text::padr(key(rows, r), rows.width("indicatief"));
        const std::string changed =
            to_notice ? text::left(k, 6) + (items ? "1" : "0") + text::substr(k, 7)
                      : text::left(k, 6) + text::substr(k, 8);
        set_key(rows, r, text::rtrim(changed));
    }
    // The declared width follows the keys, so later steps that read it see the longer or shorter
    // form.
    rows.fields[std::size_t(at)].width = to_notice ? 9 : 8;
}

// Chooses between keeping, renumbering a heading and renumbering a run, by the first row's number.
// It records the choice in kept_numbers, which remove_replaced_items reads, so it has to run
// before that.
void number_items(context& c, row_set& g)
{
    const bool heading = significant(key(g, 0)) < 6;
    c.kept_numbers = keeps_numbers(c, g);
    if (!c.kept_numbers) {
        heading ? number_heading(c, g) : number_run(c, g);
        return;
    }
    // Kept numbers may coincide with existing ones, so the question is asked here; number_heading
    // asks for itself and number_run makes room instead.
    ask_overwrite(c, g, text::rtrim(text::left(key(g, 0), 6)));
}

// Clears the document's rows under numbers that the group brings along unchanged. Renumbered
// groups are left alone.
void remove_replaced_items(context& c, row_set& g)
{
    if (!(c.notice() || c.w.iscopyvastpostnr() || c.from_notice) || !c.kept_numbers) return;
    xbase::table& d = c.doc;
    // In a notice the seventh character is part of the match, so "2110101" removes only rows with
    // that character and leaves "2110100" in place.
    const int width = c.notice() ? 7 : 6;
    std::set<std::string> done;
    for (std::size_t r = 0; r < g.rows.size(); ++r) {
        if (!head(g, r)) continue;
        const std::string number = text::left(text::padr(key(g, r), 8), width);
        // Several head rows can share a number; the set makes each be handled once, with one undo
        // action, which is opened before the first removal.
        if (!done.insert(number).second) continue;
        if (!doc_has(c, "23" + number + "00") && !document::seek_row(d, "23" + number)) continue;
        c.w.getundo().nieuweactie("WISPOST", "23", number);
        d.clear_filter();
        for (d.go_top(); !d.eof(); d.skip()) {
            const std::string k = doc_field(d, "indicatief");
            if (doc_field(d, "bestekdeel") != "23" || !k.starts_with(number)) continue;
            // Outside a notice, tail rows from 90 to 98 survive even when the number matches; only
            // those starting with 99 are removed.
            if (!c.notice() && k.starts_with("9") && !k.starts_with("99")) continue;
            d.remove();
        }
    }
}

void adapt_items(context& c, row_set& g)
{
    free_items(c, g);
    // An ordinary paste does not bring these tail headings and items along; a group that starts at
    // a CC row or has a type set keeps them.
    if (c.args.type.empty() && position(g, 0) != "CC") {
        static const std::set<std::string> fixed = {"9     ", "91    ", "918880", "919990",
                                                    "929990", "939990", "949990"};
        drop_rows(g, [&](std::size_t r) {
            return part(g, r) == "23" && fixed.count(text::padr(text::left(key(g, r), 6), 6));
        });
    }
    for (std::size_t r = 0; r < g.rows.size(); ++r) {
        if (!head_01(g, r)) continue;
        const std::string k = key(g, r);
        if (follow_up(k))
            g.set(r, "code_hvh", xbase::value(std::string("I")));
        else if (zero_item(k) && (g.str(r, "code_hvh").empty() || g.str(r, "code_hvh") == "I"))
            g.set(r, "code_hvh", xbase::value(std::string("V")));
    }
    if (!g.rows.empty() && part(g, 0) == "23" && position(g, 0) == "00") fresh_identifiers(c, g);
    document_kind(c, g);
    c.pasted_items.clear();
    for (std::size_t r = 0; r < g.rows.size(); ++r)
        if (part(g, r) == "23" && significant(key(g, r)) == 6 && position(g, r) == "00" &&
            line(g, r) == 1)
            c.pasted_items.push_back(text::left(key(g, r), 6));
}

// Recalculates quantities in the document itself, so the pasted rows must already be there and
// pasted_items filled by adapt_items. A group that starts with a heading is skipped.
void item_quantities(context& c, const row_set& g)
{
    if (g.rows.empty() || significant(key(g, 0)) != 6) return;
    xbase::table& d = c.doc;
    calc_interface& calc = c.w.getcalc();
    const xbase::position_guard keep(d);
    d.clear_filter();
    for (const std::string& item : c.pasted_items) {
        double main = 0;
        // The main quantity comes from the item's own first row or, failing that, from its zero
        // item: for 211013 first "2321101300", then "2321101000". The quantity is read one row
        // further on, and stays 0 if neither is found.
        for (const std::string& n : {item, text::left(item, 5) + "0"})
            if (document::seek_row(d, "23" + n + "00")) {
                d.skip();
                main = d.eof() ? 0 : d.get("hoeveelhd").as_number();
                break;
            }
        if (!document::seek_row(d, "23" + item)) continue;
        for (; !d.eof() && doc_field(d, "indicatief").starts_with(item); d.skip()) {
            const std::string pos = document::position_code(doc_field(d, "indicatief"));
            const double n = d.get("regelnr").as_number();
            if (pos == "CC") {
                if (doc_field(d, "aard_regel") != "W" && n == 1 && main != 0)
                    d.set("hoeveelhd", xbase::value(calc.berekenhvhtarief(d)));
            } else if (pos <= "99" && !(pos == "00" && n <= 1)) {
                d.set("hoeveelhd", xbase::value(calc.berekenformule(
                                       doc_field(d, "excelname"), doc_field(d, "formule"), main,
                                       main, d.get("hoeveelhd").as_number())));
            }
        }
    }
}

} // namespace paste

// Proposes a free heading number of the given length, counting up from the number near the cursor.
// An empty result means none was found, or comes from the number form; number_heading then stops
// the paste.
std::string getnewtussenpostnr(clipboard_window& w, int length)
{
    xbase::session& s = w.session();
    xbase::table& d = s.select(w.alias());
    std::string proposal;
    {
        const xbase::position_guard keep(d);
        const auto filter = d.filter();
        // Without the filter, hidden headings count as taken as well.
        d.clear_filter();
        if (document::field_text(d, "bestekdeel") != "23" || length == 1) {
            document::seek_row(d, "23");
            d.skip(2);
        } else if (d.get("regelnr").as_number() == 0) {
            d.skip(-1);
        }
        const std::string start =
            d.eof() || d.bof() ? std::string() : document::field_text(d, "indicatief");
        std::string candidate;
        // Near the tail or without a number, counting starts at the front: length 2 gives "10".
        // Otherwise the number is filled with zeros, cut and raised by 1: "211010" with length 3
        // gives "212", and "21" with length 4 gives "2101".
        if (start.starts_with("9") || text::alltrim(start).empty())
            candidate = text::left("1000", length);
        else
            candidate = paste::plus(
                text::left(text::padr(text::rtrim(text::left(start, 6)), 6, U'0'), length), 1,
                length);
        std::set<std::string> taken;
        for (d.go_top(); !d.eof(); d.skip())
            if (document::field_text(d, "bestekdeel") == "23") {
                const std::string n =
                    text::rtrim(text::left(document::field_text(d, "indicatief"), 6));
                // Only numbers of exactly this length compete; item "211010" does not block
                // heading "211".
                if (int(text::len(n)) == length) taken.insert(n);
            }
        // At most 100 candidates are tried; if each is taken, the proposal stays empty. A
        // candidate that outgrows the length means the numbers of that length have run out.
        for (int i = 0; i < 100; ++i) {
            if (int(text::len(candidate)) > length) {
                xakkoord("Er is geen vrije tussenpost meer met " + std::to_string(length) +
                             " cijfer(s).",
                         "Kopiëren", 64);
                return {};
            }
            if (!taken.count(candidate)) {
                proposal = candidate;
                break;
            }
            candidate = paste::plus(candidate, 1, length);
        }
        d.set_filter(filter);
    }
    // The form is opened only after the block above has ended, and its answer replaces the
    // proposal.
    if (!proposal.empty() && w.ispostnummervragen()) return w.frmpostnummer(proposal, length);
    return proposal;
}

} // namespace tarnok
