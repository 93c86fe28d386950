// The numbers of part "23": proposing a new item's number, making room by shifting the
// items after it, and renumbering a heading or an item.

#include "app/procedures/questions.h"
#include "document/document_table.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "window/numbering/numbering_p.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace tarnok {

using namespace numbering;

namespace {

// The length of the result tells the kinds apart: "12    " gives "12", a heading, while an item
// keeps its six characters.
std::string significant(std::string_view key)
{
    return text::rtrim(text::left(key, 6));
}

} // namespace

// The row above the new item decides the proposal. Making room for a sub-item can already renumber
// other items here, before the number dialog is asked, so the caller's undo step must be open by
// then.
std::string getnewpostnr(numbering_context& c, bool follow_on)
{
    xbase::table& t = c.doc;
    std::string proposal;
    bool notice = false;
    {
        xbase::position_guard keep(t);
        notice = is_notice(t);
        const bool found = reference_row(t);
        const std::string key = found ? key_of(t) : std::string();
        const std::string number = significant(key);
        const bool text_row = found && line_of(t) > 0;
        // In a notice the seventh character is the version. While version "0" stands above and
        // version "1" of the same number has no row, the number itself is kept: "100010" becomes
        // "1000101" once the version is added below.
        if (notice && found && part_of(t) == "23" && text::substr(key, 7, 1) == "0" &&
            !in_use(t, "23", text::left(key, 6) + "1")) {
            proposal = text::left(key, 6);
        } else if (!found || part_of(t) != "23" || number.empty()) {
            // Without a row above, or with one of another part or an empty key, there is no number
            // to count from.
            proposal = "100010";
        } else if (number.size() < 6 || number[5] == '0') {
            // A heading or a main item stands above. A sub-item takes the next number, so "100010"
            // gives "100011"; a heading has no sub-items and falls through to the main item
            // proposal.
            if (follow_on && number.size() == 6) {
                proposal = digits(count_of(number) + 1);
            } else {
                // The heading "12" gives "120000" and the item "100010" gives itself. Below a text
                // row the number above is complete, so the next main item follows: "120010" or
                // "100020". Below a bare head row the new item takes that row's own number.
                proposal = text::padr(text::left(number, 5), 6, U'0');
                if (text_row && !follow_on) {
                    proposal = digits(count_of(proposal) + 10);
                    // Item numbers are not proposed with a leading zero: "000010" becomes
                    // "100010".
                    if (proposal[0] == '0') proposal[0] = '1';
                }
            }
        } else {
            // A sub-item stands above: after a text row of "100013" the proposal is "100014",
            // after its bare head row "100013" itself.
            long n = count_of(number) + (text_row ? 1 : 0);
            // Counting on from a last digit 9 reaches a main number. From "100019" n is 100020; if
            // that item exists it moves up by ten first, and the proposal becomes "100021", since
            // a last digit 0 is kept for main items.
            if (n % 10 == 0) {
                if (in_use(t, "23", digits(n))) insertpost(c, digits(n), 10);
                ++n;
            }
            proposal = digits(n);
        }
    }
    if (notice) proposal += "1";
    // The guard's block has ended, so the dialog runs with the table back on the window's row,
    // order and filter.
    if (c.ispostnummervragen && c.frmpostnummer) return c.frmpostnummer(proposal, 6);
    return proposal;
}

// Works in three stages: collect the run of numbers, check that their new places are free, then
// move the rows. The order matters, because a refusal must come before the first journal action.
// The result is true after a refusal too; false tells the caller about the open editor and nothing
// else.
bool insertpost(numbering_context& c, const std::string& start, int step)
{
    if (c.editor_open()) return false;
    xbase::table& t = c.doc;
    xbase::position_guard keep(t);
    // The run is read from rows with line number 0, so text rows neither lengthen nor break it. If
    // `start` has no such row, nothing has to move.
    t.set_filter([&t] { return line_of(t) == 0; });
    if (!document::seek_row(t, "23" + start)) return true;
    // The numbers of the run, in key order: items move up, headings stay.
    std::vector<std::string> run;
    long previous = count_of(key_of(t));
    run.push_back(text::left(key_of(t), 6));
    for (t.skip(); !t.eof() && part_of(t) == "23"; t.skip()) {
        const std::string key = key_of(t);
        const long n = count_of(key);
        // A gap wider than the step already absorbs the shift. With step 10, the items 100010,
        // 100020 and 100040 give a run of the first two, which become 100020 and 100030.
        if (n - previous > step) break;
        // Sub-items move within their own main item: a shift by one starting at "100011" stops
        // before "100020".
        if (step == 1 && is_item(key) && key[5] == '0') break;
        previous = n;
        // Rows that share a number, such as the versions in a notice, give one entry in the run.
        if (run.back() != text::left(key, 6)) run.push_back(text::left(key, 6));
    }
    t.clear_filter();
    std::map<std::string, std::string> moves;
    for (const std::string& number : run) {
        if (!is_item(number)) continue;
        // "100019" plus one would be the main number "100020", so a last digit 9 goes on to
        // "100021".
        const int by = step == 1 && number[5] == '9' ? 2 : step;
        moves[number] = digits(count_of(number) + by);
    }
    // Record numbers are gathered for all moves before the first key changes, text rows included,
    // so a row that has been moved cannot be picked up again under its new number.
    std::map<std::string, std::vector<long>> rows;
    for (long r : rows_where(t, "23", [&moves](const std::string& key) {
             return moves.contains(text::left(key, 6));
         })) {
        t.go(r);
        rows[text::left(key_of(t), 6)].push_back(r);
    }
    // A new number that an item outside the run bears would put two items on it.
    for (const auto& [from, to] : moves)
        if (!moves.contains(to) && in_use(t, "23", to)) {
            xmess(no_free_numbers);
            return true;
        }
    // From the highest number down, each move lands on a free number and the journal
    // undoes them in the reverse order.
    for (auto m = moves.rbegin(); m != moves.rend(); ++m) {
        c.journal.nieuweactie("OMNUMMERPOST", "23", m->first + m->second);
        give_number(t, rows[m->first], m->second);
        follow_references(c, m->first, m->second);
    }
    return true;
}

namespace {

// The numbers of part "23" as `insertpost` reads them, in key order: each number with a
// live row, whether one of its rows is a head row (line number 0), and the number it had
// before the shifts played on the model. Moved numbers are kept as counts, so a shift
// of a long run formats no text.
class number_model
{
public:
    // Takes all live rows of the part, whatever the window's filter; the inner block puts order
    // and filter back before the sorting starts.
    explicit number_model(xbase::table& t)
    {
        // One pass in physical order, the numbers sorted once.
        std::vector<std::pair<std::string, bool>> rows;
        {
            xbase::position_guard keep(t);
            t.clear_filter();
            t.set_order("");
            const int part_field = t.require_field("bestekdeel");
            const int key_field = t.require_field("indicatief");
            const int line_field = t.require_field("regelnr");
            std::string p, k;
            for (t.go_top(); !t.eof(); t.skip()) {
                t.get_text(part_field, p);
                if (text::alltrim(p) != "23") continue;
                t.get_text(key_field, k);
                rows.emplace_back(text::left(k, 6), t.get(line_field).as_number() == 0);
            }
        }
        // Equal numbers end up side by side, so the loop below folds their rows into one entry;
        // one row with line number 0 is enough to set `head`.
        std::sort(rows.begin(), rows.end());
        for (std::size_t i = 0; i < rows.size();) {
            bool head = false;
            std::size_t j = i;
            for (; j < rows.size() && rows[j].first == rows[i].first; ++j)
                head = head || rows[j].second;
            entries_.push_back(
                {count_of(rows[i].first), !is_item(rows[i].first), head, rows[i].first});
            i = j;
        }
        // The text sort is not enough for `find`, whose binary search needs the entries ordered by
        // count.
        std::sort(entries_.begin(), entries_.end(), before);
    }
    bool used(const std::string& item) const { return find(count_of(item)) != entries_.end(); }

    // One `insertpost` of an item number played on the numbers; false when it would
    // refuse.
    bool shift(const std::string& start, int step)
    {
        const auto first = find(count_of(start));
        // Matches `insertpost`, where the filter on line number 0 hides a number without such a
        // row: nothing moves, and that is no refusal.
        if (first == entries_.end() || !first->head) return true;
        auto end = std::next(first);
        long previous = first->count;
        for (; end != entries_.end(); ++end) {
            // Entries without a head row are passed over without updating `previous`, as the
            // filtered walk of `insertpost` does not see them either.
            if (!end->head) continue;
            if (end->count - previous > step) break;
            if (step == 1 && !end->heading && end->count % 10 == 0) break;
            previous = end->count;
        }
        auto moved = [](const entry& e) { return e.head && !e.heading; };
        auto by = [step](const entry& e) { return step == 1 && e.count % 10 == 9 ? 2 : step; };
        for (auto e = first; e != end; ++e) {
            if (!moved(*e)) continue;
            const auto at = find(e->count + by(*e));
            // A target is acceptable when its present holder moves away in the same shift. A
            // holder outside the run, or one that stays because it has no head row, makes the
            // shift fail.
            const bool in_run = at != entries_.end() && at >= first && at < end && moved(*at);
            if (at != entries_.end() && !in_run) return false;
        }
        // Counts change after all targets have passed, so a shift that returns false leaves the
        // model as it was.
        for (auto e = first; e != end; ++e)
            if (moved(*e)) e->count += by(*e);
        // Nearly in order: headings and numbers without a head row may have been passed.
        for (auto e = std::next(first); e != entries_.end(); ++e)
            for (auto f = e; f != first && before(*f, *std::prev(f)); --f)
                std::iter_swap(f, std::prev(f));
        return true;
    }
    // Every item whose number changed: its first number and its last.
    std::map<std::string, std::string> moves() const
    {
        std::map<std::string, std::string> out;
        for (const entry& e : entries_)
            if (!e.heading && e.count != count_of(e.origin)) out[e.origin] = digits(e.count);
        return out;
    }

private:
    struct entry
    {
        long count;
        bool heading;
        bool head;
        std::string origin;
    };
    // Key order: by count, a heading before the item of its count.
    static bool before(const entry& a, const entry& b)
    {
        if (a.count != b.count) return a.count < b.count;
        if (a.heading != b.heading) return a.heading;
        return a.origin < b.origin;
    }
    // Finds items, not headings: the heading "12" and the item "120000" both count 120000, and the
    // heading sorts first, so it is stepped over.
    std::vector<entry>::iterator find(long item)
    {
        auto it = std::lower_bound(entries_.begin(), entries_.end(), item,
                                   [](const entry& e, long n) { return e.count < n; });
        while (it != entries_.end() && it->count == item && it->heading)
            ++it;
        return it != entries_.end() && it->count == item ? it : entries_.end();
    }
    std::vector<entry>::const_iterator find(long item) const
    {
        return const_cast<number_model*>(this)->find(item);
    }
    std::vector<entry> entries_;
};

} // namespace

// Plays the shifts on a `number_model` first and touches the table when all of them succeed. The
// model is built once, so the table must not change between its construction and the reading of
// `moves`.
bool insertposts(numbering_context& c, const std::vector<std::pair<std::string, int>>& places)
{
    if (c.editor_open()) return false;
    xbase::table& t = c.doc;
    xbase::position_guard keep(t);
    number_model model(t);
    bool played = true;
    for (const auto& [number, step] : places) {
        // The model looks up whole item numbers; a shorter start, which `in_use` would match as a
        // prefix, goes the slow way below.
        played = is_item(number);
        // Whether the number is in use is asked after the earlier shifts, since one of those may
        // have filled or freed it.
        if (played && model.used(number)) played = model.shift(number, step);
        if (!played) break;
    }
    // Nothing has been written yet, so the real shifts can start from the first place again. Those
    // before the refusing one take effect, and the later ones are still tried.
    if (!played) {
        // A shift that refuses says so where it happens: the shifts are made one by one.
        for (const auto& [number, step] : places)
            if (in_use(t, "23", number)) insertpost(c, number, step);
        return true;
    }
    const std::map<std::string, std::string> moves = model.moves();
    if (moves.empty()) return true;
    t.clear_filter();
    std::map<std::string, std::vector<long>> rows;
    for (long r : rows_where(t, "23", [&moves](const std::string& key) {
             return moves.contains(text::left(key, 6));
         })) {
        t.go(r);
        rows[text::left(key_of(t), 6)].push_back(r);
    }
    // One reading before the moves is enough. References rewritten on the way get a number above
    // the one just moved, and the loop goes down, so no later move looks for it.
    const std::set<std::string> named = numbers_in_texts(t);
    // From the highest number down, as `insertpost` moves: each lands on a free number.
    // The table is written out once at the end, not after every item.
    for (auto m = moves.rbegin(); m != moves.rend(); ++m) {
        c.journal.nieuweactie("OMNUMMERPOST", "23", m->first + m->second);
        for (long r : rows.at(m->first)) {
            t.go(r);
            // The first six characters are replaced; position and, in a notice, version stay with
            // the row.
            t.set("indicatief", xbase::value(m->second + text::substr(key_of(t), 7)));
        }
        if (named.contains(m->first))
            follow_references(c, m->first, m->second);
        else
            c.calc.opslagelementencheck(m->first);
    }
    t.flush();
    return true;
}

namespace {

// A heading renumbered, with its items when asked; 0 when the first question was declined.
int renumber_heading(numbering_context& c, const std::string& old_number,
                     const std::string& new_number)
{
    xbase::table& t = c.doc;
    const std::string old_h = significant(old_number);
    const std::string new_h = significant(new_number);
    if (old_h.starts_with('9') || new_h.starts_with('9')) {
        xakkoord("U kunt geen tussenposten die met 9 beginnen omnummeren", "Omnummeren", 16);
        return 2;
    }
    if (xakkoord("Tussenpost omnummeren?", "Omnummeren", 36) != "J") return 0;
    const bool with_items =
        xakkoord("Bijbehorende besteksposten omnummeren?", "Omnummeren", 36) == "J";
    xmess(with_items ? "Besteksposten worden omgenummerd..." : "Tussenpost wordt omgenummerd...");
    const long length = long(text::len(old_h));
    std::string replacement = new_h;
    // A shorter new heading is filled with zeros to the old length so that the items keep their
    // remaining digits: from "123" to "4", item "123010" becomes "400010". A longer one covers
    // more digits: from "1" to "45", it becomes "453010".
    if (text::len(replacement) < std::size_t(length))
        replacement = text::padr(replacement, length, U'0');
    const std::string old6 = text::padr(old_h, 6);
    // Every number of the scope with its new number, in key order.
    std::map<std::string, std::string> scope;
    // With items, the prefix also takes in the headings below this one; without them, the
    // blank-padded comparison limits the scope to the heading itself.
    for (long r : rows_where(t, "23", [&](const std::string& key) {
             return with_items ? key.starts_with(old_h) : text::left(key, 6) == old6;
         })) {
        t.go(r);
        const std::string number = text::left(key_of(t), 6);
        if (scope.contains(number)) continue;
        // The heading keeps its blanks instead of the zeros, "4     " and not "400   ", or it
        // would turn into a different heading.
        scope[number] =
            number == old6
                ? text::padr(new_h, 6)
                : text::left(replacement + text::substr(number, long(text::len(replacement)) + 1),
                             6);
    }
    auto taken = [&](const std::string& from, const std::string& to) {
        return to != from && in_use(t, "23", to);
    };
    for (const auto& [from, to] : scope)
        if (is_item(from) && taken(from, to))
            xakkoord("Post: " + from + " is niet veranderd naar " + to + "\rpost: " + to +
                         " bestaat al.",
                     "Omnummeren", 64);
    // A number whose target is taken at its turn stays where it is, and the others go on. Items
    // also take their references with them; headings just get the new key.
    for (const auto& [from, to] : scope) {
        if (from == to || taken(from, to)) continue;
        const auto rows = rows_where(
            t, "23", [&old = from](const std::string& key) { return text::left(key, 6) == old; });
        c.journal.nieuweactie("OMNUMMERPOST", "23", from + to);
        give_number(t, rows, to);
        if (is_item(from)) {
            xmess("Bestekspostnr. " + from + " wordt veranderd naar " + to);
            follow_references(c, from, to);
        }
    }
    return 1;
}

// Room made at a main item's number in use by shifting the groups after it.
int make_room(numbering_context& c, const std::string& number, const std::string& nota_key,
              bool new_item)
{
    xbase::table& t = c.doc;
    if (!in_use(t, "23", number + nota_key)) return 1;
    if (number[5] != '0') {
        xmess(no_free_numbers);
        return 2;
    }
    const std::string first3 = text::left(number, 3);
    const int group = int(count_of(text::substr(number, 4, 2), 2));
    int free = 0;
    // The search stays within the first three digits: for "100020" the groups "10003" to "10099"
    // are tried, and the first without rows limits how much has to shift.
    for (int g = group + 1; g <= 99 && !free; ++g)
        if (!in_use(t, "23", first3 + digits(g, 2))) free = g;
    if (!free) {
        xmess(no_free_numbers);
        return 2;
    }
    if (!new_item && xakkoord("Opvolgende besteksposten omnummeren?", "Omnummeren", 36) != "J")
        return 2;
    // Works back from the free group so that the target is empty at each step. With "10004" free
    // and "10002" wanted, "10003" moves to "10004", then "10002" to "10003".
    for (int g = free; g > group; --g) {
        const std::string from = first3 + digits(g - 1, 2);
        const std::string to = first3 + digits(g, 2);
        auto rows =
            rows_where(t, "23", [&from](const std::string& key) { return key.starts_with(from); });
        std::string first = "999999";
        // The heads are noted before the keys change, because the references are looked up by the
        // old numbers.
        std::vector<std::string> heads;
        for (long r : rows) {
            t.go(r);
            first = std::min(first, text::left(key_of(t), 6));
            if (is_head_row(t)) heads.push_back(text::left(key_of(t), 6));
        }
        // The blanks fill the five-digit groups to six characters, so the action has the same
        // layout as one for two full numbers.
        c.journal.nieuweactie("OMNUMMERPOST", "23", from + " " + to + " ");
        xmess("Bestekspostnr. " + first + " wordt veranderd naar " + to + text::right(first, 1));
        // Five characters are replaced, so the sixth digit stays and sub-items move along with
        // their main item.
        give_number(t, rows, to);
        for (const std::string& head : heads)
            follow_references(c, head, to + text::right(head, 1));
    }
    return 1;
}

} // namespace

int omnummer(numbering_context& c, bool no_paint, const std::string& old_number,
             const std::string& new_number_arg, const std::string& nota_key, bool new_item)
{
    xbase::table& t = c.doc;
    const std::string new_number = new_number_arg.empty() ? old_number : new_number_arg;
    xbase::position_guard keep(t);
    const long here = t.recno();
    int result = 1;
    bool painted = true;
    item_images images(c);
    if (!is_item(new_number)) {
        result = renumber_heading(c, old_number, new_number);
        // Declining counts as nothing to do: the caller gets 1, but the window is not repainted.
        painted = result != 0;
        if (result == 0) result = 1;
    } else {
        const std::string old6 = text::left(text::padr(old_number, 6), 6);
        const std::string new6 = text::left(new_number, 6);
        // The main item above a sub-item, for the price refresh afterwards.
        std::string noted_main;
        // Looked up before anything moves, with the filter lifted: walking back from "100013"
        // passes headings and other sub-items until "100010".
        if (is_item(old6) && old6[5] != '0') {
            xbase::position_guard at(t);
            t.clear_filter();
            if (document::seek_row(t, "23" + old6)) {
                for (; !t.bof() && part_of(t) == "23"; t.skip(-1))
                    if (is_item(key_of(t)) && key_of(t)[5] == '0') {
                        noted_main = text::left(key_of(t), 6);
                        break;
                    }
            }
        }
        result = make_room(c, new6, nota_key, new_item);
        // An entry not stored yet has no row to move; room is made and the prices are refreshed,
        // nothing more.
        if (result == 1 && !c.adding) {
            // Making room may have left the table on another row and changed the key of this one,
            // but the record number still finds it.
            t.go(here);
            result = move_current_item(c, new6, nota_key, images);
        }
        if (result == 1) prices_and_quantities(c, old6, new6, noted_main, images);
    }
    if (result == 2) return 2;
    // The repaint must see the window's own row, order and filter, so they are put back before it
    // and not when the guard goes out of scope.
    keep.restore();
    if (painted && !c.last_key_escape && !no_paint && c.mypaint) c.mypaint();
    return 1;
}

} // namespace tarnok
