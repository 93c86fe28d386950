/*
 * Shows the catalogue's deficodes as choices among the rows of part "23", for the current item or
 * for all items, and takes them away again. The state sits in `defisel`: 2 marks a row offered
 * from the catalogue, 1 a row of the item itself while the choices show, 0 a row at rest. Adding
 * goes item head by item head and refills the offers from the catalogue table, selecting swaps 1
 * and 2 between rows with the same key, and removing deletes the 2s and resets the others. The
 * folding command reads the head's flag to pick between adding and removing.
 */
#include "app/procedures/progress.h"
#include "content/bestek_content.h"
#include "content/rows_p.h"
#include "platform/text/number.h"
#include "platform/xbase/guard.h"

#include <vector>

namespace tarnok {

using content::field;
using content::in_part;

namespace {

// Compared as text: "00" (the head) and letter codes such as "CC" fall outside the range, and the
// length test keeps out a longer string like "100".
bool deficode_position(const std::string& position)
{
    return position.size() == 2 && position >= "01" && position <= "99";
}

// The rows whose key begins with the prefix (an item number, in a notice with its flag),
// in main order.
std::vector<long> rows_of(xbase::table& t, const std::string& prefix)
{
    // Record numbers are gathered first, so a caller can append, change or delete rows without
    // upsetting the walk.
    std::vector<long> out;
    if (!document::seek_row(t, "23" + prefix)) return out;
    for (; !t.eof() && in_part(t, "23") && field(t, "indicatief").starts_with(prefix); t.skip(1))
        out.push_back(t.recno());
    return out;
}

// The item heads of part "23" (position "00", line 0, not a heading), in main order.
std::vector<long> item_heads(xbase::table& t)
{
    std::vector<long> out;
    if (!document::seek_row(t, "23")) return out;
    for (; !t.eof() && in_part(t, "23"); t.skip(1))
        if (content::head_row(t) && content::is_item(field(t, "indicatief")))
            out.push_back(t.recno());
    return out;
}

// Characters count from 1, so the second one decides: "09" and "99" are free contents, "90" is
// not.
bool free_content(const std::string& content)
{
    return text::substr(content, 2, 1) == "9";
}

} // namespace

// For a content that is not free the catalogue must stand on the row to copy, because unit, line
// number and the other values come from its current record.
void bestek_content::adddeficodes_inh(const std::string& item, const std::string& notice,
                                      const std::string& main, const std::string& present,
                                      const std::string& position, const std::string& content,
                                      const std::string& text)
{
    // The commas keep a match from starting inside an entry: position "10" with content "03" looks
    // for ",1003,".
    if (present.find("," + position + content + ",") != std::string::npos) return;
    xbase::table& t = doc();
    xbase::table& cat = s_.get(catalogue_);
    std::string line = text;
    // Before 2010 a text under 50 characters without its trailing blanks loses those blanks and
    // gets a carriage return; one of 50 or more keeps them.
    if (l_.s_versie < 2010 && text::len(text::rtrim(line)) < 50) line = text::rtrim(line) + "\r";
    const bool free = free_content(content);
    t.append_blank();
    t.set("bestekdeel", "23");
    t.set("indicatief", item + notice + position);
    t.set("hoofdcode", main);
    t.set("defi_inh", content);
    t.set("wpakket", main + position + content);
    t.set("defisel", 2.0);
    t.set("hoeveelhd", 0.0);
    if (free) {
        t.set("regelnr", 1.0);
        t.set("aard_regel", "9");
    } else {
        t.set("regelnr", cat.get("regelnr"));
        if (!cat.is_null(cat.require_field("eenheid"))) t.set("eenheid", cat.get("eenheid"));
        t.set("code_aanw", cat.get("code_aanw"));
        t.set("aard_regel", cat.get("muteer"));
    }
    if (l_.s_versie <= 2005) {
        t.set("tekst", line);
    } else {
        t.set("tekstrtf", line);
        if (!free && cat.has_field("bouwstof")) t.set("bouwstof", cat.get("bouwstof"));
    }
    if (t.has_field("jaarmaand") && cat.has_field("jaarmaand"))
        t.set("jaarmaand", cat.get("jaarmaand"));
}

void bestek_content::show_item_choices(xbase::table& t, long head)
{
    t.go(head);
    const std::string item = document::item_number(field(t, "indicatief"));
    const std::string notice = content::item_width(t) == 7 ? "1" : "";
    const std::string main = text::rtrim(field(t, "hoofdcode"));
    const std::string prefix = item + notice;

    // Takes first lines that are not offers; leaving out the 2s matters because the next loop
    // deletes them and the catalogue must be able to offer them again.
    std::string present;
    for (long n : rows_of(t, prefix)) {
        t.go(n);
        const std::string position = document::position_code(text::rtrim(field(t, "indicatief")));
        if (deficode_position(position) && t.get("regelnr").as_number() == 1 &&
            t.get("defisel").as_number() != 2)
            present += "," + position + field(t, "defi_inh") + ",";
    }
    for (long n : rows_of(t, prefix)) {
        t.go(n);
        const std::string position = document::position_code(text::rtrim(field(t, "indicatief")));
        if (t.get("defisel").as_number() == 2) {
            t.remove();
        } else if (deficode_position(position) && t.get("regelnr").as_number() >= 1) {
            // Follow-up lines (line number above 1) are marked too, though the list above holds
            // first lines only.
            t.set("wpakket", main + position + field(t, "defi_inh"));
            t.set("defisel", 1.0);
        } else if (position == "00") {
            t.set("defisel", 1.0);
        }
    }

    xbase::table& cat = s_.get(catalogue_);
    cat.set_order("cat_d");
    auto shown = [&] { return l_.showaanwijzing || field(cat, "code_aanw") != "A"; };
    for (char digit = '1'; digit <= '6'; ++digit) {
        const std::string start = main + std::string(1, digit);
        if (!cat.seek(xbase::value(start))) continue;
        auto in_block = [&] {
            return !cat.eof() && text::rtrim(field(cat, "hoofdcode")) == main &&
                   field(cat, "defi_pos").starts_with(digit);
        };
        // Skipping hidden rows first makes `block` the position of the first shown row; a digit
        // whose rows are all hidden gets no rows at all, not even the free one.
        while (in_block() && !shown())
            cat.skip(1);
        if (!in_block()) continue;
        const std::string block = field(cat, "defi_pos");
        for (; in_block(); cat.skip(1))
            if (shown())
                adddeficodes_inh(item, notice, main, present, block, field(cat, "defi_inh"),
                                 cat.get("tekst").as_string());
        // The free choice closes the block: at position "10" it gets content "09", at "11" content
        // "99".
        adddeficodes_inh(item, notice, main, present, block,
                         text::right(block, 1) == "0" ? "09" : "99", "{.....");
    }
    postnaarrtf("23", item);
    // The rows are gathered again so that the appended ones get a number too: position "10" with
    // content "03" gives 1003.
    if (t.has_field("volgnr"))
        for (long n : rows_of(t, prefix)) {
            t.go(n);
            const std::string position =
                document::position_code(text::rtrim(field(t, "indicatief")));
            if (deficode_position(position))
                t.set("volgnr", xbase::value(text::val(position + field(t, "defi_inh"))));
        }
}

void bestek_content::adddeficodes(bool current_item)
{
    xbase::table& t = doc();
    xbase::position_guard keep(s_, {host_.name(), catalogue_});
    s_.select(host_.name());
    t.set_order(document::tag_zp1);
    if (current_item) {
        const std::string own = text::left(field(t, "indicatief"), content::item_width(t));
        if (in_part(t, "23") && document::seek_row(t, "23" + own) && content::head_row(t))
            show_item_choices(t, t.recno());
    } else {
        // The heads are listed beforehand because handling one adds and deletes rows in the same
        // table.
        const std::vector<long> heads = item_heads(t);
        double done = 0;
        for (long head : heads) {
            show_item_choices(t, head);
            progress(++done, static_cast<double>(heads.size()), "Deficodes inlezen");
        }
    }
    t.flush();
    // Restored by hand rather than at the end of the scope, so the repaint finds both tables on
    // their earlier rows.
    keep.restore();
    w_.mypaint();
}

void bestek_content::removedeficodes(bool current_item)
{
    xbase::table& t = doc();
    const long here = t.recno();
    const std::string item = document::item_number(field(t, "indicatief"));
    {
        xbase::position_guard keep(t);
        t.clear_filter();
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (t.deleted() || (current_item && !field(t, "indicatief").starts_with(item)))
                continue;
            if (in_part(t, "23") && t.get("defisel").as_number() == 2)
                t.remove();
            else if (t.get("defisel").as_number() != 0)
                t.set("defisel", 0.0);
        }
    }
    to_row_after_head(t, item, here);
    w_.mypaint();
}

void bestek_content::to_row_after_head(xbase::table& t, const std::string& item, long fallback)
{
    const std::string order = t.order();
    if (document::seek_row(t, "23" + item))
        t.skip(1);
    else
        t.go(fallback);
    t.set_order(order);
}

void bestek_content::selecteerdeficode()
{
    if (l_.s_admin) return;
    xbase::table& t = doc();
    const long here = t.recno();
    const std::string ind = field(t, "indicatief");
    const std::string content = field(t, "defi_inh");
    undo_interface& undo = w_.getundo();
    undo.nieuw("Deficode selecteren");
    undo.nieuweactie("DIVERSE", "23", document::item_number(ind), true);
    {
        xbase::position_guard keep(t);
        for (long n : rows_of(t, ind)) {
            t.go(n);
            // The prefix search can also return longer keys, so the exact key is tested. With
            // contents "01", "02", "09" and the row on "02", the flags become 2, 1, 2.
            if (field(t, "indicatief") != ind) continue;
            t.set("defisel", field(t, "defi_inh") == content ? 1.0 : 2.0);
        }
    }
    t.go(here);
    w_.mypaint();
}

void bestek_content::showdeficodes()
{
    w_.getundo().nieuwafsluiten();
    xbase::table& t = doc();
    const std::string ind = field(t, "indicatief");
    const std::string main = text::alltrim(field(t, "hoofdcode"));
    const bool item = field(t, "bestekdeel") == "23" && text::substr(ind, 6, 1) != " " &&
                      !text::alltrim(text::left(ind, 6)).empty();
    const bool real_code = !main.empty() && main != "000000" && text::substr(main, 5, 2) != "99";
    if (item && real_code && l_.fold_all == 1 && !l_.s_admin) {
        // When the column cannot be edited the explorer is left as it is; the empty request below
        // is for rows or views that fail the test above.
        if (w_.invoerkolom_wijzigbaar())
            w_.toon_verkenner({"Deficodes", main, text::right(ind, 2), field(t, "defi_inh"),
                               document::item_number(ind)});
        return;
    }
    w_.toon_verkenner({});
}

void bestek_content::postklappen()
{
    xbase::table& t = doc();
    const long here = t.recno();
    const std::string item = document::item_number(field(t, "indicatief"));
    bool shown = false;
    {
        xbase::position_guard keep(t);
        // Relies on `show_item_choices` having set the head's flag to 1.
        shown = document::seek_row(t, "23" + item) && t.get("defisel").as_number() == 1;
    }
    t.go(here);
    if (shown)
        removedeficodes(true);
    else
        adddeficodes(true);
}

} // namespace tarnok
