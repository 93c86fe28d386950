// The tree of a document source, read from its private copy.
//   part             key "<part>_"
//   part 23 entry    key "23<first six key characters, trimmed>_"
//   parts 42/44/46   key the first n + 2 characters of part and key, and "_"
//   part 80          key "80<set in six><key and work package, trimmed>_"
//   other parts      key part and key cut to n + 2 characters, trimmed, and "_"
// where n is the length of the expanded node's code.

#include "app/settings/rawglobals.h"
#include "explorer/document_copy.h"
#include "explorer/oletree2.h"
#include "explorer/tree_fields.h"
#include "explorer/tree_host.h"
#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <map>

namespace tarnok {

using treeview::node;
using namespace tree_fields;

namespace {

// Line ends vanish without a blank in their place, so "a\r\nb" becomes "ab".
std::string without_line_ends(std::string_view s)
{
    return text::alltrim(text::strtran(text::strtran(s, "\r", ""), "\n", ""));
}

// The plain text of a row: its rich text when the document has one, else its text (also
// when the rich text is empty: rows written without one keep their text there).
std::string plain_text(const xbase::table& t, bool part23 = false)
{
    const std::string rich = field(t, "tekstrtf");
    if (!text::alltrim(rich).empty()) return without_line_ends(rtf::rtf2tekst(rich));
    const std::string s = without_line_ends(field(t, "tekst"));
    // The cut to 50 characters applies to the plain field only; converted rich text is returned
    // whole.
    return part23 ? text::left(s, 50) : s;
}

std::string part_of(const xbase::table& t)
{
    return field(t, "bestekdeel");
}

std::string key_of(const xbase::table& t)
{
    return field(t, "indicatief");
}

// Line number 0 marks the head row of a key; the text lines start at 1.
bool head_row(const xbase::table& t)
{
    return t.get("regelnr").as_number() == 0;
}

// Positions count from 1, so `chars(k, 1, 2)` is the first two characters.
std::string chars(std::string_view key, long from, long count)
{
    return text::substr(key, from, count);
}

bool blank(std::string_view s)
{
    return text::alltrim(s).empty();
}

// Part 10 changes its title when the document also has a part 11. A part without a fixed title
// gives an empty string, and the caller then uses the title from the document.
std::string fixed_part_title(const std::string& part, bool has_part_11)
{
    static const std::map<std::string, std::string> titles{
        {"05", "Vrije gedeelte voor bestek"},
        {"11", "Deel 1. Algemeen"},
        {"21", "Deel 2.1. Algemene gegevens"},
        {"22", "Verklaring Deel 2.2"},
        {"23", "Deel 2.2. Werkbeschrijvingen"},
        {"30", "Deel 3. Bepalingen"},
        {"32", "Vrije gedeelte na bestek"},
        {"38", "Vrije gedeelte voor inschrijvingsdocumenten"}};
    if (part == "10")
        return has_part_11 ? "Deel 0. Totstandkoming overeenkomst" : "Deel 1. Algemeen";
    const auto it = titles.find(part);
    return it == titles.end() ? std::string() : it->second;
}

// One part and key of the document; `title` is filled only where the key is blank, which is the
// row that stands for the part itself.
struct entry
{
    std::string part, key, title;
};

} // namespace

// Works in two passes: the title of part 10 and the placeholders depend on entries that come later
// in the document, so the list must be complete before nodes are added.
bool oletree2::build_document()
{
    const auto file = host_.source_file(index);
    // A missing file or a failed copy ends the build with false, which `Init` passes on.
    xbase::table* copy = file ? make_document_copy(ctx_.session, currentalias, *file) : nullptr;
    if (!copy) return false;
    std::vector<entry> list;
    bool has_part_11 = false;
    for (copy->go_top(); !copy->eof(); copy->skip()) {
        if (copy->get("regelnr").as_number() != 1) continue;
        entry e{part_of(*copy), key_of(*copy), {}};
        if (!list.empty() && list.back().part == e.part && list.back().key == e.key) continue;
        if (blank(e.key)) e.title = plain_text(*copy);
        has_part_11 = has_part_11 || e.part == "11";
        list.push_back(std::move(e));
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const entry& e = list[i];
        // Entries with a key belong under a part and are not shown at this level; parts 27 and 29
        // are left out altogether.
        if (!blank(e.key) || e.part == "27" || e.part == "29") continue;
        std::string title = fixed_part_title(e.part, has_part_11);
        // A title from the document loses a leading "- ".
        if (title.empty()) title = begins_with(e.title, "- ") ? e.title.substr(2) : e.title;
        node* n = add(nullptr, e.part + "_", title, "ClsdFold");
        if (!n) continue;
        const bool health = e.part == "42" || e.part == "44" || e.part == "46";
        // Parts 42, 44 and 46 can be opened when one entry follows within the part, other parts
        // only when two do. With part 23 at position 4, position 6 must still be part 23.
        const std::size_t probe = i + (health ? 1 : 2);
        if (probe < list.size() && list[probe].part == e.part)
            add(n, e.part + text::alltrim(text::left(list[probe].key, 6)) + "_", "");
    }
    // `Destroy` keeps the open nodes of this one document source.
    if (currentalias == "BESTEK1") restore_open_nodes(ctx_.globals.verkenner_treeabb);
    return true;
}

void oletree2::expand_document(node* n, const std::string& code)
{
    xbase::table* copy = ctx_.session.find(text::lower(currentalias));
    // Removed before the filling, because a real child may need the placeholder's key.
    remove(first_child(n));
    if (!copy) return;
    // The methods called below work on the session's current table, so the copy must be selected
    // first.
    ctx_.session.select(copy->alias());
    const std::string part = text::left(code, 2);
    if (part == "23")
        expand_part23(n, code);
    else if (part == "42" || part == "44" || part == "46")
        expand_health_part(n, code);
    else if (part == "80")
        expand_tariff_part(n, code);
    else
        expand_provisions(n, code);
}

// Reads all of part 23 whatever the code, then picks the level from the collected rows. Keys that
// start with an earlier listed key are folded into that node and appear when it is expanded.
void oletree2::expand_part23(node* n, const std::string& code)
{
    xbase::table& t = ctx_.session.current();
    const int width = t.field(t.field_index("indicatief")).width;
    // One head row per key, in key order.
    std::vector<std::pair<std::string, std::string>> rows;
    for (t.seek(xbase::value(std::string("23"))); !t.eof() && part_of(t) == "23"; t.skip()) {
        const std::string k = key_of(t);
        if (!head_row(t) || blank(k) || (!rows.empty() && rows.back().first == k)) continue;
        // Applies to the top level and to keys nine wide: rows with "0" at position 7 are not
        // listed there.
        if (code == "23" && width == 9 && chars(k, 7, 1) == "0") continue;
        rows.emplace_back(k, plain_text(t, true));
    }
    auto six = [](const std::string& k) { return text::alltrim(text::left(k, 6)); };
    if (code == "23") {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::string own = six(rows[i].first);
            node* c = add(n, "23" + own + "_", own + "  " + rows[i].second, "ClsdFold");
            // With keys "12", "1201" and "13", node "12" gets a placeholder and swallows "1201",
            // while "13" has nothing below it and becomes a "Doc".
            if (i + 1 < rows.size() && begins_with(rows[i + 1].first, own)) {
                if (c) add(c, "23" + six(rows[i + 1].first) + "_", "");
                while (i + 1 < rows.size() && begins_with(rows[i + 1].first, own))
                    ++i;
            } else if (c) {
                set_image(c, "Doc");
            }
        }
        return;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string own = six(rows[i].first);
        const std::string full = "23" + own;
        // Keeps what lies below the expanded node: for code "2312" the entry "231201" qualifies,
        // "2312" itself does not.
        if (text::len(full) <= text::len(code) || !begins_with(full, code)) continue;
        const std::string& k = rows[i].first;
        // A filled sixth position marks an item, which cannot be opened. Headings with a blank
        // fourth position are shown in capitals.
        const bool item = !blank(chars(k, 6, 1));
        std::string caption = own + "  " + rows[i].second;
        if (!item && blank(chars(k, 4, 1))) caption = text::upper(caption);
        node* c = add(n, full + "_", caption, item ? "Doc" : "ClsdFold");
        // Added without checking for rows below; the "D" keeps this key apart from the node's own.
        if (c && !item) add(c, full + "D_", "");
        while (i + 1 < rows.size() && begins_with(rows[i + 1].first, own))
            ++i;
    }
}

// `length` includes the two characters of the part, so it is also the number of key characters
// that tells the children apart: code "4203" has length 4, and its children differ in the first
// four characters of the key.
void oletree2::expand_health_part(node* n, const std::string& code)
{
    xbase::table& t = ctx_.session.current();
    const std::string part = text::left(code, 2);
    const long length = static_cast<long>(text::len(code));
    const std::string code_key = text::substr(code, 3);
    // Starts as the expanded node's own key padded with zeros: "4203" gives "0300", so the row
    // "03000000" is not listed under itself.
    std::string previous = text::padr(code_key, length, U'0');
    struct row
    {
        std::string key, text;
    };
    std::vector<row> rows;
    for (t.seek(xbase::value(code)); !t.eof() && begins_with(part_of(t) + key_of(t), code);
         t.skip())
        if (head_row(t) && text::len(text::alltrim(key_of(t))) == 8)
            rows.push_back({key_of(t), plain_text(t)});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string& k = rows[i].key;
        if (text::left(k, length) == previous) continue;
        previous = text::left(k, length);
        // Pairs lose their leading zero and a "00" ends the number: "03020000" becomes "3.2".
        std::string number = std::to_string(static_cast<int>(text::val(chars(k, 1, 2))));
        if (chars(k, 3, 2) != "00") {
            number += "." + std::to_string(static_cast<int>(text::val(chars(k, 3, 2))));
            if (chars(k, 5, 2) != "00")
                number += "." + std::to_string(static_cast<int>(text::val(chars(k, 5, 2))));
        }
        node* c =
            add(n, text::left(part + k, length + 2) + "_", number + "  " + rows[i].text, "Doc");
        // The next row sharing this prefix means there is a deeper level, so the node becomes a
        // folder with a placeholder.
        if (c && i + 1 < rows.size() && text::left(rows[i + 1].key, length) == previous) {
            set_image(c, "ClsdFold");
            add(c, text::left(part + rows[i + 1].key, length + 4) + "_", "");
        }
    }
}

// Lists the keyed rows as leaves. The set number in the node key keeps equal numbers from
// different calculation sets apart.
void oletree2::expand_tariff_part(node* n, const std::string& code)
{
    xbase::table& t = ctx_.session.current();
    for (t.seek(xbase::value(code)); !t.eof() && part_of(t) == "80"; t.skip()) {
        if (blank(key_of(t))) continue;
        const std::string number = text::rtrim(key_of(t) + field(t, "wpakket"));
        add(n, "80" + calcset_text(t.get("calcset").as_number()) + number + "_",
            number + "  " + plain_text(t), "Doc");
    }
}

// The length of the code is the depth. Part 30 steps through lengths 2, 4, sometimes 5, 6 and 8,
// each with its own rule for which rows count and how they are numbered; the other parts share one
// simple rule.
void oletree2::expand_provisions(node* n, const std::string& code)
{
    xbase::table& t = ctx_.session.current();
    const std::string part = text::left(code, 2);
    const long length = static_cast<long>(text::len(code));
    const bool provisions = part == "30";
    const bool leaves_only = part == "05" || part == "10" || part == "11" || part == "21" ||
                             part == "22" || part == "32" || part == "38" || part == "40";
    // Part 30 has folders until its clauses at length 8; the remaining parts have them at the top
    // level only, and the parts named above have none.
    const bool folders = !leaves_only && (length == 2 || (provisions && length < 8));
    const bool clauses = provisions && length != 2 && length != 4 && length != 5 && length != 6;
    auto listed = [&](const std::string& k) {
        const bool layout_row = field(t, "opmaakcode") == "L";
        if (!provisions) return head_row(t) && text::len(text::alltrim(k)) > 2;
        if (clauses) return t.get("regelnr").as_number() == 1 && chars(k, 7, 2) != "00";
        if (!head_row(t) || layout_row) return false;
        // Accepts "22000000", and also a key with positions 3 and 4 blank and zeros after them.
        if (length == 2)
            return chars(k, 3, 6) == "000000" ||
                   (blank(chars(k, 3, 2)) && chars(k, 5, 4) == "0000");
        // Accepts "22010300": the third pair is filled and the last is "00".
        if (length == 6) return chars(k, 7, 2) == "00" && chars(k, 5, 2) != "00";
        const bool paragraph =
            chars(k, 5, 4) == "0000" && chars(k, 3, 2) != "00" && !blank(chars(k, 3, 2));
        // At length 4 a one-character group such as "221 0000" is listed too; at length 5, inside
        // that group, position 4 must be filled, which also keeps the group from listing itself.
        return paragraph && (length == 4 || !blank(chars(k, 4, 1)));
    };
    auto number_text = [&](const std::string& k) {
        if (!provisions) return text::left(k, length);
        if (clauses) return chars(k, 7, 2);
        if (length == 2) return chars(k, 1, 2);
        // "22010300" is shown as "22 01 03".
        if (length == 6) return chars(k, 1, 2) + " " + chars(k, 3, 2) + " " + chars(k, 5, 2);
        return chars(k, 1, 2) + " " + chars(k, 3, 2);
    };
    std::string skip_prefix;
    for (t.seek(xbase::value(code)); !t.eof(); t.skip()) {
        const std::string k = key_of(t);
        const std::string whole = part_of(t) + k;
        if (!begins_with(whole, code)) break;
        // Rows under a one-character group are passed over until the prefix changes. After "221
        // 0000" the key "22110000" is skipped here and listed when node "30221_" is expanded.
        if (!skip_prefix.empty() && begins_with(k, skip_prefix)) continue;
        skip_prefix.clear();
        if (!listed(k)) continue;
        const std::string description = clauses ? plain_text(t) : text::upper(plain_text(t));
        std::string caption = number_text(k) + "  " + description;
        // The limit counts the number and the two blanks as well as the description.
        if (text::len(caption) > 80) caption = text::left(caption, 80) + "...";
        // From length 5 the step is one character instead of two, so both routes arrive at codes
        // of length 6. The trim is what makes a one-character group's code five long.
        const std::string own =
            length == 5 ? text::left(whole, 6) : text::alltrim(text::left(whole, length + 2));
        node* c = add(n, own + "_", caption, folders ? "ClsdFold" : "Doc");
        // The second underscore keeps the placeholder's key different from that of its parent.
        if (c && folders) add(c, own + "__", "");
        if (provisions && length == 4 && !blank(chars(k, 3, 1)) && blank(chars(k, 4, 1)))
            skip_prefix = text::left(k, 3);
    }
}

} // namespace tarnok
