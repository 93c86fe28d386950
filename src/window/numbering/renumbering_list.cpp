// The renumbering list: its entries, the new numbers typed, consecutive numbering and the
// list applied to the document.

#include "window/numbering/renumbering_list.h"

#include "app/procedures/questions.h"
#include "content/references.h"
#include "document/document_table.h"
#include "platform/rtf/reader.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "window/numbering/numbering_p.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <unordered_map>

namespace tarnok {

using namespace numbering;

namespace {

constexpr const char* box_title = "Hernummeren";

bool refuse(const std::string& message = "Ongeldig nummer.")
{
    xakkoord(message, box_title, 64);
    return false;
}

// Line breaks are dropped, not turned into blanks, before the cut at 100 characters, so the last
// word of one line joins the first of the next.
std::string description(const std::string& rtf)
{
    std::string plain = rtf::rtf2tekst(rtf);
    plain.erase(std::remove_if(plain.begin(), plain.end(),
                               [](char ch) { return ch == '\r' || ch == '\n'; }),
                plain.end());
    return text::left(plain, 100);
}

// Deel 11 is part 1 of a catalogue from 2005 on, where part 10 holds part 0 (and from 2015
// nothing): its paragraphs are renumbered as those of parts 10 and 21.
bool free_text_part(const std::string& part)
{
    return part == "10" || part == "11" || part == "21";
}

// The key prefix an entry's number stands for in the document.
std::string key_prefix(const std::string& part, const std::string& number)
{
    // These must equal the stored keys character for character, as `apply` looks them up by exact
    // match. In part "30" chapter "05" gives "05  00", "051" gives "051 00" and "0512" gives
    // "051200"; in part "23" heading "1234" is filled with two blanks.
    const std::string n = text::rtrim(number);
    if (free_text_part(part)) return text::left(n, 2);
    if (part == "30") {
        if (n.size() == 2) return n + "  00";
        if (n.size() == 3) return n + " 00";
        return text::padr(n, 6, U'0');
    }
    return text::padr(n, 6);
}

} // namespace

std::string renumbering_list::refusal(const tarnok::locals& l)
{
    return l.s_admin ? "Administratie is actief. U kunt dit bestek niet wijzigen." : "";
}

renumbering_list::renumbering_list(xbase::table& doc, const tarnok::locals&)
{
    xbase::position_guard keep(doc);
    // The part is read before the walk below moves the current row. Without a current row, or in a
    // part the list does not know, the items of part "23" are listed.
    part_ = doc.eof() || doc.bof() ? "23" : part_of(doc);
    if (!free_text_part(part_) && part_ != "30") part_ = "23";
    doc.clear_filter();
    doc.set_order(std::string(document::tag_zp1));
    std::set<std::string> seen;
    for (doc.go_top(); !doc.eof(); doc.skip()) {
        if (part_of(doc) != part_ || line_of(doc) != 0) continue;
        const std::string key = key_of(doc);
        std::string number;
        if (free_text_part(part_)) {
            // A longer key gives its first two characters, so "0512" is listed as "05"; a key of
            // two or fewer gives no entry.
            if (text::len(text::alltrim(key)) <= 2) continue;
            number = text::left(key, 2);
        } else if (part_ == "30") {
            if (text::substr(key, 7, 2) != "00" ||
                text::rtrim(doc.get("opmaakcode").as_string()) == "L")
                continue;
            // Blanks count as zeros here, so "05  00" and "050000" both become chapter "05";
            // "051200" becomes paragraph "0512" and "051203" stays an article.
            const std::string six = text::chrtran(text::left(key, 6), " ", "0");
            number = six.ends_with("0000") ? text::left(six, 2)
                     : six.ends_with("00") ? text::left(six, 4)
                                           : six;
            number = text::padr(number, 6);
        } else {
            if (!is_head_row(doc) || key.starts_with('9')) continue;
            number = text::left(key, 6);
        }
        // Several rows can give one number; the first one met supplies the text.
        if (!seen.insert(number).second) continue;
        const std::string rtf = doc.get("tekstrtf").as_string();
        entries.push_back({number, number, rtf, description(rtf)});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.origineel < b.origineel; });
}

std::string renumbering_list::title() const
{
    if (free_text_part(part_)) return "Paragrafen omnummeren";
    if (part_ == "30") return "Bepalingen omnummeren";
    return "Besteksposten hernummeren";
}

// The original number decides, so an earlier change in the list does not alter the limit: four
// digits for a heading of any length, six for an item or article.
int renumbering_list::width(const renumber_entry& e) const
{
    if (free_text_part(part_)) return 2;
    return text::len(text::rtrim(e.origineel)) < 6 ? 4 : 6;
}

bool renumbering_list::set_new(std::size_t i, const std::string& typed)
{
    renumber_entry& e = entries.at(i);
    const std::string p = text::rtrim(e.nieuw);
    const std::string n = text::rtrim(typed);
    // An unchanged number is accepted before the checks, so even a paragraph that may not move can
    // be confirmed as it stands.
    if (n == p) return true;
    if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos ||
        long(n.size()) > width(e))
        return refuse();
    const std::size_t old_length = text::len(text::rtrim(e.origineel));
    if (free_text_part(part_)) {
        // The standard's own paragraphs, which stay where they are.
        const std::string lowest = part_ == "10" ? "11" : part_ == "11" ? "06" : "02";
        // Numbers of two digits compare as text in their numeric order. In part "10" paragraph
        // "12" may become "15" but not "11", and "11" itself may not move.
        if (n.size() != 2 || n == "00" || n <= lowest || p <= lowest) return refuse();
    } else {
        if (part_ == "30" && (n.size() == 1 || n.size() == 5 || n.ends_with("00")))
            return refuse();
        if (part_ != "30" && n.starts_with('9'))
            return refuse("Een bestekspost kan niet naar een staartpost omgenummerd worden.");
        // An item keeps six digits and a heading stays below six: "1234" may become "1240" or
        // "12", but not "123410".
        if ((old_length == 6) != (n.size() == 6) || n.size() == 5) return refuse();
        // Asked just when the heading keeps its length, so that the digits after it stay in place:
        // with "12" going to "15", "123410" becomes "153410". The loop covers entry `i` too, and
        // `p` is a copy that holds while the entries change. An answer other than "J" changes this
        // entry alone.
        if (n.size() < 6 && n.size() == p.size() &&
            xakkoord("Alle posten die beginnen met " + p + " ook hernummeren", box_title, 33) ==
                "J") {
            for (renumber_entry& other : entries)
                if (other.nieuw.starts_with(p))
                    other.nieuw = text::padr(n + text::substr(other.nieuw, long(p.size()) + 1),
                                             long(other.nieuw.size()));
            return true;
        }
    }
    e.nieuw = text::padr(n, long(e.nieuw.size()));
    return true;
}

bool renumbering_list::opeenvolgend(const std::string& prefix)
{
    const std::string p = prefix == "-1" ? std::string() : text::left(text::alltrim(prefix), 4);
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return entries[a].nieuw < entries[b].nieuw;
    });
    // `h` holds the heading digits last given, `previous` the old number of the last heading met,
    // `m` the ending for the next item whose number ends in 0 and `s` the one for the next item
    // between those.
    std::string h = text::padr(p, 4, U'0');
    std::string previous = text::padr(p, 6, U'0');
    int m = 10, s = 11;
    // New numbers are gathered apart, so a refusal halfway leaves the entries as they were; those
    // outside the prefix keep their number.
    std::vector<std::string> numbers;
    for (const auto& e : entries)
        numbers.push_back(e.nieuw);
    for (std::size_t i : order) {
        const std::string number = text::rtrim(entries[i].nieuw);
        if (!entries[i].nieuw.starts_with(p)) continue;
        std::string fresh;
        if (number.size() == 6) {
            if (h[0] == '0') h[0] = '1';
            // Under heading "1234" a first item ending in 0 gets 123410, the two in between after
            // it 123411 and 123412, and the next one ending in 0 gets 123420.
            if (number[5] == '0') {
                fresh = digits(count_of(h + "00") + m);
                s = m + 1;
                m += 10;
            } else {
                fresh = h + digits(s, 2);
                ++s;
                if (fresh.ends_with('0')) {
                    m += 10;
                    s = m + 1;
                    fresh = h + digits(s, 2);
                    ++s;
                }
            }
            if (fresh.size() != 6) return refuse();
            for (std::size_t k = 0; k < p.size(); ++k)
                h[k] = fresh[k];
        } else {
            const std::string padded = text::padr(previous, 6);
            // Seen from the right, the first digit that differs from the previous heading tells
            // the level that moves on; the levels below it restart at 0. With prefix "-1" the
            // headings 2, 25, 2534 and 2538 become 1, 11, 1101 and 1102. A heading equal to the
            // prefix differs nowhere and keeps its number.
            for (std::size_t k = number.size(); k-- > 0;) {
                if (number[k] == padded[k]) continue;
                if (h[k] == '9') return refuse();
                ++h[k];
                for (std::size_t later = k + 1; later < 4; ++later)
                    h[later] = '0';
                m = 10;
                s = 11;
                break;
            }
            fresh = text::left(h, long(number.size()));
            previous = number;
        }
        numbers[i] = text::padr(fresh, long(entries[i].nieuw.size()));
    }
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].nieuw = numbers[i];
    return true;
}

bool renumbering_list::apply(numbering_context& c)
{
    // Counted before anything is written, on the padded numbers, so "12" and "1200" are different.
    // The map is sorted, so `twice.back()` is the highest of the numbers used more than once.
    std::map<std::string, int> uses;
    for (const auto& e : entries)
        ++uses[e.nieuw];
    std::vector<std::string> twice;
    for (const auto& [number, count] : uses)
        if (count > 1) twice.push_back(text::rtrim(number));
    if (twice.size() == 1) {
        xakkoord("Nummer " + twice.front() + " is twee of meer keer gebruikt.", box_title, 64);
        return false;
    }
    if (!twice.empty()) {
        xakkoord("Meerdere nummers worden twee of meer keer gebruikt, waaronder nummer " +
                     twice.back() + ".",
                 box_title, 64);
        return false;
    }
    xbase::table& t = c.doc;
    c.journal.nieuw(free_text_part(part_) ? "Paragrafen hernummeren"
                    : part_ == "30"       ? "Bepalingen hernummeren"
                                          : "Besteksposten hernummeren");
    c.journal.nieuweactie("HERNUMMER23", part_, "");
    {
        // The inner block ends this guard before the table is put on its closing row; otherwise
        // the guard would move it away again.
        xbase::position_guard keep(t);
        // Every row of an entry gets its new prefix; the others stay. Hashed: every row
        // looks up each of its key's prefixes.
        std::unordered_map<std::string, std::string> prefixes;
        // In parts "23" and "30" a prefix is six characters long, so heading "1234" does not carry
        // item "123410" along: the item moves by its own entry.
        for (const auto& e : entries)
            if (e.nieuw != e.origineel)
                prefixes[key_prefix(part_, e.origineel)] = key_prefix(part_, e.nieuw);
        const bool chapters = part_ == "30";
        std::vector<std::pair<long, std::string>> keys;
        // The entry of a key is the one of its shortest prefix, so the key's own prefixes
        // are looked up from the shortest (a chapter's row of zeros first).
        auto entry_of = [&](const std::string& key) -> const std::string* {
            if (chapters && text::substr(key, 3, 4) == "0000") {
                const auto it = prefixes.find(text::left(key, 2) + "  00");
                if (it != prefixes.end()) return &it->first;
            }
            for (std::size_t n = 1; n <= key.size(); ++n) {
                const auto it = prefixes.find(key.substr(0, n));
                if (it != prefixes.end()) return &it->first;
            }
            return nullptr;
        };
        // The new keys are worked out from the stored ones before the first write and then written
        // by record number, so two entries can swap numbers. With 123410 going to 123420, key
        // "12341005" becomes "12342005": what follows the prefix is kept.
        for (long r : rows_where(t, part_, [](const std::string&) { return true; })) {
            t.go(r);
            const std::string key = key_of(t);
            if (const std::string* from = entry_of(key))
                keys.emplace_back(r, prefixes[*from] + text::substr(key, long(from->size()) + 1));
        }
        for (const auto& [r, key] : keys) {
            t.go(r);
            t.set("indicatief", xbase::value(key));
        }
        t.flush();
        item_images images(c);
        if (part_ == "23")
            for (const auto& [r, key] : keys) {
                t.go(r);
                if (t.has_field("formule") && !text::rtrim(t.get("formule").as_string()).empty())
                    repoint(c, images);
            }
        // References through a stand-in first, so that an entry's new number that is
        // another's old one does not carry its references on.
        std::vector<std::pair<std::string, std::string>> moved;
        for (const auto& e : entries)
            if (e.nieuw != e.origineel && is_item(e.origineel))
                moved.emplace_back(text::left(e.origineel, 6), text::left(e.nieuw, 6));
        // Only numbers that some text names need the rewrite's walk over the document.
        const std::set<std::string> named = numbers_in_texts(t);
        for (std::size_t i = 0; i < moved.size(); ++i) {
            if (named.count(moved[i].first))
                follow_references(c, moved[i].first, "~" + digits(long(i), 5));
            else
                c.calc.opslagelementencheck(moved[i].first);
        }
        // This needs a loop of its own: the first final number may be written only when the old
        // numbers have all been replaced. `named` still holds the old numbers, so both loops pick
        // the same entries.
        for (std::size_t i = 0; i < moved.size(); ++i) {
            if (!named.count(moved[i].first)) continue;
            int mode = verwijzing_vragen;
            xbase::position_guard at(t);
            t.clear_filter();
            verwijzingenomnummeren(t, c.journal, "~" + digits(long(i), 5), moved[i].second, mode);
        }
        if (part_ == "23") {
            if (c.l.iscalcauto == 2)
                c.calc.inschrijfprijzenrefresh("0", "999999", true, "", false);
            c.calc.recalcall();
        }
    }
    c.journal.nieuwafsluiten();
    t.set_order(std::string(document::tag_zp1));
    // The table ends on the row after the part's first one, or on the first when nothing follows
    // it.
    if (document::seek_row(t, part_)) {
        t.skip();
        if (t.eof()) document::seek_row(t, part_);
    }
    if (c.mypaint) c.mypaint();
    return true;
}

} // namespace tarnok
