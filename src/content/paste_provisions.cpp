// Pasted provisions of part "30" numbered at the cursor or kept, the provisions they
// replace, and the chapter, paragraph and article titles completed above them.

#include "app/procedures/questions.h"
#include "content/paste_p.h"
#include "document/document_table.h"
#include "platform/rtf/reader.h"
#include "platform/xbase/guard.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

namespace tarnok {

namespace paste {

namespace {

// An absent field reads as an empty string, so the callers can test a column without first
// checking that the table has it.
std::string doc_field(const xbase::table& d, const char* name)
{
    return d.has_field(name) ? document::field_text(d, name) : std::string();
}

void set_key(row_set& g, std::size_t r, const std::string& k)
{
    g.set(r, "indicatief", xbase::value(k));
}

// Tells whether a number is already taken. The filter is lifted so that hidden rows count too, and
// the guard puts the cursor back.
bool doc_has_prefix(context& c, const std::string& prefix)
{
    const xbase::position_guard keep(c.doc);
    c.doc.clear_filter();
    return document::seek_row(c.doc, prefix);
}

// With type "U" nothing is asked. Otherwise a refusal throws, which ends the paste. The question
// quotes the first row's key, so a renumbering caller must set the new keys before calling this.
void ask_provisions(context& c, const row_set& g)
{
    if (c.args.type == "U") return;
    if (!overwrite_agreed("Bij het kopiëren wordt bepaling ", "bepalingen",
                          text::alltrim(text::left(key(g, 0), 6)), existing_heads(c, g, true)))
        throw refused{};
}

// Replaces the leading characters of each key and keeps the rest, so the order inside the chapter
// or paragraph survives. With number "05", key "01020300" becomes "05020300"; with "0502" it
// becomes "05020300" as well, since four characters are then replaced.
void number_chapter(context& c, row_set& g)
{
    const std::string k = key(g, 0);
    std::string number = text::alltrim(c.args.new_key);
    if (number.empty()) number = c.w.getnewtussenbepalingnr(k);
    if (number.empty()) throw refused{};
    // A first key with "0000" after its two chapter digits is a whole chapter and counts two
    // characters; otherwise four are taken as the number's length.
    const int length = text::substr(k, 3, 4) == "0000" ? 2 : 4;
    const int n = int(text::len(number));
    for (std::size_t r = 0; r < g.rows.size(); ++r) {
        if (part(g, r) != "30") continue;
        const std::string rk = key(g, r);
        // A key that holds nothing beyond the number itself takes the shorter new number padded
        // with blanks. At length 4, "0102" with number "05" becomes "05" and two blanks, not
        // "0502".
        if (n < length && int(text::len(text::rtrim(rk))) == length)
            set_key(g, r, text::padr(number, length) + text::substr(rk, length + 1));
        else
            set_key(g, r, number + text::substr(rk, n + 1));
    }
    // Asked only now, because the rows that may be overwritten are those at the new keys.
    ask_provisions(c, g);
}

// The heads `is_head` picks take new numbers of `width` characters from `number` on, one
// apart; `make_room` shifts the document's provisions at a number already taken.
void number_heads(context& c, row_set& g, std::string number, int width,
                  const std::function<bool(std::size_t)>& is_head,
                  const std::function<void(const std::string&)>& make_room)
{
    // The old numbers are gathered once each and in row order, so several rows of one head use up
    // a single new number.
    std::vector<std::string> heads;
    for (std::size_t r = 0; r < g.rows.size(); ++r)
        if (is_head(r)) {
            const std::string old = text::left(key(g, r), width);
            if (std::find(heads.begin(), heads.end(), old) == heads.end()) heads.push_back(old);
        }
    std::map<std::string, std::string> renumber;
    // Gaps in the old numbering close. Old articles 010203 and 010207 pasted from 020101 on become
    // 020101 and 020102. Room is made for each number just before it is handed out.
    for (const std::string& old : heads) {
        if (doc_has_prefix(c, "30" + number)) make_room(number);
        renumber[old] = number;
        number = plus(number, 1, width);
    }
    // Rows that are not heads follow their head through the shared prefix. Each key is looked up
    // once by its old value, so a new number that equals another head's old number is not
    // renumbered a second time.
    for (std::size_t r = 0; r < g.rows.size(); ++r) {
        const auto it = renumber.find(text::left(key(g, r), width));
        if (part(g, r) == "30" && it != renumber.end())
            set_key(g, r, it->second + text::substr(key(g, r), width + 1));
    }
}

// Clauses are numbered from the key in the arguments, or else from the one after the cursor's. On
// "01020304" the first pasted clause becomes "01020305".
void number_clauses(context& c, row_set& g)
{
    xbase::table& d = c.doc;
    std::string number = text::left(text::alltrim(c.args.new_key), 8);
    if (number.empty()) {
        // The paste's starting record is taken up again, as the cursor may have moved since; a
        // record number past the end of the table leaves the cursor where it is.
        if (c.target <= d.reccount()) d.go(c.target);
        if (doc_field(d, "bestekdeel") != "30") throw refused{};
        number = plus(text::left(doc_field(d, "indicatief"), 8), 1, 8);
    }
    // Characters five and six hold the article. "00" there means a chapter or paragraph title,
    // which has no article for a clause to belong to: from "01020000" the next number is
    // "01020001", and that is refused.
    if (number.empty() || text::substr(number, 5, 2) == "00") throw refused{};
    number_heads(
        c, g, number, 8, [&](std::size_t r) { return line(g, r) == 0 && position(g, r) != "00"; },
        [&](const std::string& n) { c.w.insertlid(n, 1); });
}

// Works like the clauses at a width of six, but without a given number the window proposes one.
// That call takes no position, so the cursor is put on the starting record first.
void number_articles(context& c, row_set& g)
{
    xbase::table& d = c.doc;
    std::string number = text::left(text::alltrim(c.args.new_key), 6);
    if (number.empty()) {
        if (c.target <= d.reccount()) d.go(c.target);
        number = c.w.getnewbepalingnr();
    }
    if (number.empty()) throw refused{};
    number_heads(
        c, g, number, 6,
        [&](std::size_t r) { return head(g, r) && g.str(r, "opmaakcode") != "L"; },
        [&](const std::string& n) { c.w.insertbepaling(n, 1); });
}

} // namespace

// The first row decides the kind for the whole group, so the rows must arrive sorted with their
// top title or clause in front. Position "00" is a title, and "00" at characters five and six
// makes it a chapter or paragraph.
void number_provisions(context& c, row_set& g)
{
    const std::string k = key(g, 0);
    const bool clause = position(g, 0) != "00";
    const bool chapter = !clause && text::substr(k, 5, 2) == "00";
    // Numbers are kept only if the window asks for fixed numbers and the copy comes from
    // elsewhere. Within one document the copied keys exist already, so such a copy is renumbered.
    if (!c.w.iscopyvastbepalingnr() || c.w.copybinnenbestek()) {
        if (chapter)
            number_chapter(c, g);
        else if (clause)
            number_clauses(c, g);
        else
            number_articles(c, g);
        return;
    }
    // A kept clause is checked at its full key, because the general question below names only the
    // six-digit article.
    if (clause) {
        if (c.args.type != "U" && doc_has(c, "30" + k) &&
            xakkoord("Bij het kopiëren wordt lid " + position(g, 0) +
                         " overschreven.\rWilt u doorgaan?",
                     "Kopiëren", 36) != "J")
            throw refused{};
        return;
    }
    ask_provisions(c, g);
}

// Provisions read from RAW text take the place of every row at their article's or
// clause's key.
void remove_replaced_provisions(context& c, row_set& g)
{
    // A set, so that a key shared by several pasted rows is recorded for undo and cleared once.
    std::set<std::string> keys;
    for (std::size_t r = 0; r < g.rows.size(); ++r)
        if (part(g, r) == "30") keys.insert(key(g, r));
    xbase::table& d = c.doc;
    d.clear_filter();
    for (const std::string& k : keys) {
        if (!doc_has(c, "30" + k)) continue;
        // Recorded before the first removal, while the old rows can still be read.
        c.w.getundo().nieuweactie("DIVERSE", "30", k);
        // After each removal the key is sought afresh instead of skipping on from the removed
        // record. The full comparison ends the loop as soon as the search lands on another key.
        for (document::seek_row(d, "30" + k); !d.eof();) {
            if (doc_field(d, "bestekdeel") + doc_field(d, "indicatief") != "30" + k) break;
            d.remove();
            document::seek_row(d, "30" + k);
        }
    }
}

} // namespace paste

namespace {

// The row of part "30" with one of `keys`, line 0 and not the layout row, in `source`.
bool title_in(xbase::table& source, const std::vector<std::string>& keys, std::string& text,
              std::string& month)
{
    const xbase::position_guard keep(source);
    source.clear_filter();
    source.set_order("");
    for (source.go_top(); !source.eof(); source.skip()) {
        if (paste::doc_field(source, "bestekdeel") != "30" ||
            source.get("regelnr").as_number() != 0 ||
            paste::doc_field(source, "opmaakcode") == "L")
            continue;
        const std::string k = paste::doc_field(source, "indicatief");
        if (std::find(keys.begin(), keys.end(), k) == keys.end()) continue;
        // The formatted text is preferred; the plain one serves where the column is absent or
        // empty.
        text = source.has_field("tekstrtf") ? source.get("tekstrtf").as_string()
                                            : paste::doc_field(source, "tekst");
        if (text.empty()) text = paste::doc_field(source, "tekst");
        if (source.has_field("jaarmaand")) month = paste::doc_field(source, "jaarmaand");
        return true;
    }
    return false;
}

} // namespace

void checktitles(clipboard_window& w, const std::string& key, const std::string& source)
{
    // The values are given by position, so their order must stay that of `title_target`.
    checktitles({w.session(), w.alias(), w.getundo(), w.abb_bestek(), w.abb_bestek_d()}, key,
                source);
}

// Makes sure that the chapter, paragraph and article titles above `key` exist. For "01020304"
// these are "01  0000", "01020000" and "01020300". A title already there is left alone.
void checktitles(const title_target& w, const std::string& key, const std::string& source)
{
    if (text::alltrim(key).empty()) return;
    xbase::session& s = w.session;
    xbase::table& d = s.select(w.alias);
    // A notice has keys of nine characters, so an extra "0" goes in before the position: the
    // article title of 010203 is then "010203000".
    const bool notice = d.field(d.require_field("indicatief")).width == 9;
    const std::string f = notice ? "0" : "";
    // The title source: the drag's document, else the general bestek file or its companion.
    xbase::table* from = source.empty() ? nullptr : s.find(source);
    const std::string alias = "_titelbron";
    // Remembers that the table was opened here, so that a source belonging to the caller is not
    // closed at the end.
    bool opened = false;
    if (!from)
        for (const std::string& path : {w.abb_bestek, w.abb_bestek_d}) {
            if (path == "****" || path.empty() || !std::filesystem::exists(path)) continue;
            try {
                xbase::open_options o;
                o.read_only = true;
                from = &s.open(path, alias, o);
                opened = true;
            } catch (const std::exception&) {
                // A file that cannot be opened is no error: the next path is tried, and with none
                // left the placeholders are used.
                from = nullptr;
                continue;
            }
            break;
        }
    s.select(w.alias);
    const std::string chapter = text::left(key, 2);
    struct title
    {
        std::vector<std::string> keys;
        std::string inserted;
        const char* placeholder;
    };
    // A chapter title may be stored with zeros or with blanks in the middle. Both forms count as
    // present, but a new one is written with blanks.
    const title titles[] = {
        {{chapter + "0000" + f + "00", chapter + "  00" + f + "00"},
         chapter + "  00" + f + "00",
         "NIEUW HOOFDSTUK"},
        {{text::left(key, 4) + "00" + f + "00"},
         text::left(key, 4) + "00" + f + "00",
         "NIEUWE PARAGRAAF"},
        {{text::left(key, 6) + f + "00"}, text::left(key, 6) + f + "00", "NIEUW ARTIKEL"},
    };
    for (const title& t : titles) {
        bool present = false;
        {
            const xbase::position_guard keep(d);
            d.clear_filter();
            for (const std::string& k : t.keys)
                present = present || document::seek_row(d, "30" + k);
            // A prefix hit must be the title row itself.
            if (present) {
                present = false;
                for (const std::string& k : t.keys)
                    for (document::seek_row(d, "30" + k); !d.eof(); d.skip()) {
                        const std::string dk = paste::doc_field(d, "indicatief");
                        if (paste::doc_field(d, "bestekdeel") != "30" || !dk.starts_with(k)) break;
                        if (dk == k) present = true;
                    }
            }
        }
        if (present) continue;
        std::string text = t.placeholder, month;
        if (from) title_in(*from, t.keys, text, month);
        for (const char* layout : {"L", ""}) {
            document::take_free_row(d);
            d.blank();
            d.set("bestekdeel", xbase::value(std::string("30")));
            d.set("indicatief", xbase::value(t.inserted));
            d.set("regelnr", xbase::value(0.0));
            d.set("opmaakcode", xbase::value(std::string(layout)));
            // The plain column must not show RTF codes, so formatted text is converted for it,
            // while `tekstrtf` takes the text as found.
            d.set("tekst", xbase::value(text.starts_with("{\\rtf") ? rtf::rtf2tekst(text) : text));
            if (d.has_field("tekstrtf")) d.set("tekstrtf", xbase::value(text));
            if (!month.empty() && d.has_field("jaarmaand"))
                d.set("jaarmaand", xbase::value(month));
        }
        w.undo.nieuweactie("NIEUWPOST", "30", text::left(t.inserted, 6));
    }
    if (opened) s.close(alias);
    s.select(w.alias);
}

} // namespace tarnok
