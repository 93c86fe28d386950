// Moving the current item or its group to another number, its formulas re-pointed, and
// its prices and quantities afterwards.

#include "app/procedures/questions.h"
#include "document/document_table.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "window/numbering/numbering_p.h"

#include <cctype>
#include <map>

namespace tarnok {

using namespace numbering;

namespace {

// Fields that a table lacks are skipped silently, so callers need not know which columns this
// document has.
void set_number(xbase::table& t, const char* field, double n)
{
    if (t.has_field(field)) t.set(field, xbase::value(n));
}

void set_text(xbase::table& t, const char* field, const std::string& s)
{
    if (t.has_field(field)) t.set(field, xbase::value(s));
}

// A missing field and a blank one both read as empty here.
std::string text_of(const xbase::table& t, const char* field)
{
    return t.has_field(field) ? text::rtrim(t.get(field).as_string()) : std::string();
}

// The unit of the main code in the catalogue; `own` when the code is not there.
std::string catalogue_unit(numbering_context& c, const std::string& main_code,
                           const std::string& own)
{
    // The item's own unit also stands when there is no catalogue, when it lacks the "cat_h" index
    // or when the item has no main code.
    if (!c.cat || !c.cat->has_tag("cat_h") || main_code.empty()) return own;
    xbase::position_guard keep(*c.cat);
    c.cat->set_order("cat_h");
    if (!c.cat->seek(xbase::value(main_code))) return own;
    return text_of(*c.cat, "eenheid");
}

// An item that enters or leaves the provisional sums (95) gets the unit, quantity and
// code of its new place on its head row and first text row.
void provisional_sums(numbering_context& c, const std::vector<long>& rows, bool from95,
                      const std::string& new_number)
{
    xbase::table& t = c.doc;
    std::vector<long> heads;
    for (long r : rows) {
        t.go(r);
        if (position_of(t) == "00" && (line_of(t) == 0 || line_of(t) == 1)) heads.push_back(r);
    }
    if (heads.empty()) return;
    t.go(heads.front());
    std::string unit;
    // -1 stands for "leave the quantity alone", because 0 is a value that does get written.
    double quantity = -1;
    std::string code;
    // Going into 95: the unit becomes the currency and the code "V", while the quantity stays as
    // it was.
    if (!from95) {
        unit = c.l.valuta_short;
        code = "V";
    } else if (new_number.starts_with('9')) {
        // Leaving 95 for another number in the 9 range: `unit` is still empty at this point, so
        // the unit is blanked along with the zero quantity.
        quantity = 0;
        code = "N";
    } else {
        // Leaving 95 for an ordinary number: the unit comes from the catalogue through the first
        // head row's main code. Only if that is the currency again are quantity and code reset;
        // otherwise both keep their values.
        unit = catalogue_unit(c, text_of(t, "hoofdcode"), text_of(t, "eenheid"));
        if (text::same_nocase(unit, c.l.valuta_short, text::trimming::right)) {
            quantity = 0;
            code = "N";
        }
    }
    for (long r : heads) {
        t.go(r);
        set_text(t, "eenheid", unit);
        if (quantity >= 0) set_number(t, "hoeveelhd", quantity);
        if (!code.empty()) set_text(t, "code_hvh", code);
    }
    t.flush();
}

} // namespace

namespace numbering {

// Answers 2 when a wanted number is taken, after telling the user, and 1 otherwise, also when
// there was nothing to move. The table must stand on a row of the item, and `new_number` must be a
// full six characters, since its sixth decides between moving a group and moving one item.
int move_current_item(numbering_context& c, const std::string& new_number,
                      const std::string& nota_key, item_images& images)
{
    xbase::table& t = c.doc;
    // A notice is told apart by a seventh character in its key, so it is matched on seven and its
    // neighbours under the same number stay put.
    const long width = is_notice(t) ? 7 : 6;
    const std::string current = text::left(key_of(t), width);
    const std::string current6 = text::left(current, 6);
    const std::string target = new_number + nota_key;
    if (part_of(t) != "23" || !is_item(current6) || current6 == new_number) return 1;
    // A main item moving to a main number takes its group along; anything else moves alone.
    const bool group = current6[5] == '0' && new_number[5] == '0';
    auto rows = rows_where(t, "23", [&](const std::string& key) {
        return group ? text::left(key, 5) == text::left(current6, 5)
                     : text::left(key, width) == current;
    });
    std::map<std::string, std::string> moves;
    for (long r : rows) {
        t.go(r);
        const std::string number = text::left(key_of(t), 6);
        // In a group the last digit is kept: moving 211030 to 221050 takes 211031 to 221051.
        moves[number] = group ? text::left(new_number, 5) + text::right(number, 1) : new_number;
    }
    // All targets are checked before the first write, so a refusal leaves the numbers, the journal
    // and the other fields untouched.
    for (const auto& [from, to] : moves) {
        const std::string probe = group ? to : target;
        if (!moves.contains(to) && in_use(t, "23", probe)) {
            xmess(no_free_numbers);
            return 2;
        }
    }
    const bool from95 = current6.starts_with("95");
    // Only a move across the border of 95 changes unit, quantity and code; a move within 95 or
    // wholly outside it does not. The image is taken under the old number, which the rows still
    // carry here.
    if (from95 != new_number.starts_with("95")) {
        images.before_change(current6);
        provisional_sums(c, rows, from95, new_number);
    }
    // Both forms are twelve characters long: "21103 22105 " for a group, "211030221050" for a
    // single item.
    c.journal.nieuweactie("OMNUMMERPOST", "23",
                          group ? text::left(current6, 5) + " " + text::left(new_number, 5) + " "
                                : current6 + new_number);
    give_number(t, rows, group ? text::left(new_number, 5) : new_number);
    for (const auto& [from, to] : moves)
        follow_references(c, from, to);
    // `rows` holds record numbers, so it still finds the rows after renumbering. Formulas come
    // last because repoint derives the main item from the number a row carries now.
    for (long r : rows) {
        t.go(r);
        if (!text_of(t, "formule").empty() && key_of(t)[5] != '0') repoint(c, images);
    }
    return 1;
}

// Points each {id} in the current row's formula at the head row of the item's present main item,
// then recalculates. Main items and rows without a formula are left alone. The record is back on
// the starting row at the end.
void repoint(numbering_context& c, item_images& images)
{
    xbase::table& t = c.doc;
    if (!t.has_field("formule")) return;
    const std::string formula = t.get("formule").as_string();
    const std::string number = text::left(key_of(t), 6);
    if (text::rtrim(formula).empty() || !is_item(number) || number[5] == '0') return;
    const std::string main = text::left(number, 5) + "0";
    const long row = t.recno();
    std::string rewritten = formula;
    for (std::size_t at = 0;;) {
        const std::size_t open = rewritten.find('{', at);
        const std::size_t close = open == std::string::npos ? open : rewritten.find('}', open);
        if (close == std::string::npos) break;
        const std::string reference = rewritten.substr(open + 1, close - open - 1);
        const auto heads = rows_where(
            t, "23", [&main](const std::string& key) { return text::left(key, 6) == main; });
        long head = 0;
        for (long r : heads) {
            t.go(r);
            if (line_of(t) == 0) {
                head = r;
                break;
            }
        }
        // Without a head row to point at, the formula is emptied; it is then stored as empty below
        // and there is nothing to recalculate.
        if (!head || !t.has_field("hiddenid")) {
            rewritten.clear();
            break;
        }
        t.go(head);
        std::string id = text::rtrim(t.get("hiddenid").as_string());
        // The main item gets an id the first time something refers to it. That changes the main
        // item's row, hence an image under its own number, and the record is set again before the
        // write.
        if (id.empty()) {
            images.before_change(main);
            t.go(head);
            id = text::left(c.createguid ? c.createguid() : std::string(), 32);
            t.set("hiddenid", xbase::value(id));
        }
        if (reference != id) rewritten = text::strtran(rewritten, reference, id);
        // Continues just past the closing brace, counted with the new id because the text may have
        // changed length. In "2*{A}+{B}" with id "H" the first brace is at 2, so the search
        // resumes at 2 + 1 + 2 = 5, the plus sign.
        at = open + id.size() + 2;
    }
    t.go(row);
    if (rewritten == formula) return;
    images.before_change(number);
    t.go(row);
    t.set("formule", xbase::value(rewritten));
    t.flush();
    // Runs after the formula is stored and flushed, one call for each reference left in it.
    for (std::size_t at = 0;;) {
        const std::size_t open = rewritten.find('{', at);
        const std::size_t close = open == std::string::npos ? open : rewritten.find('}', open);
        if (close == std::string::npos) break;
        c.calc.berekenformule2(rewritten.substr(open + 1, close - open - 1), true);
        at = close + 1;
    }
    t.go(row);
}

// Brings prices and then quantities up to date after a number change. `noted_main` is the main
// item passed on with the old number for the price refresh, which is done only when the old number
// was a sub-item.
void prices_and_quantities(numbering_context& c, const std::string& old_number,
                           const std::string& new_number, const std::string& noted_main,
                           item_images& images)
{
    xbase::table& t = c.doc;
    if (c.l.iscalcauto == 2) {
        if (is_item(old_number) && old_number[5] != '0')
            c.calc.inschrijfprijzenrefresh(noted_main, old_number, true, "", false);
        // The filter could hide the row under its new number, so it is off for the search. The
        // guard ends with this block, which puts filter and record back before recalcall.
        xbase::position_guard keep(t);
        t.clear_filter();
        if (document::seek_row(t, "23" + new_number))
            c.calc.prijsovernemenrvp(c.cursor_top, false, true, false);
    }
    c.calc.recalcall();
    if (c.adding) return;
    xbase::position_guard keep(t);
    // The base: the quantity of the first text row of the nearest main item at or before.
    double base = 0;
    std::string main;
    for (long r : rows_where(t, "23", [&new_number](const std::string& key) {
             return is_item(key) && key[5] == '0' && text::left(key, 6) <= new_number;
         })) {
        t.go(r);
        const std::string number = text::left(key_of(t), 6);
        // Keeps the highest main number not above the new one: for 211032, with mains 211010,
        // 211030 and 211040, the base comes from 211030. It stays 0 when no main item qualifies.
        if (number < main || position_of(t) != "00" || line_of(t) != 1) continue;
        main = number;
        base = t.get("hoeveelhd").as_number();
    }
    const auto rows = rows_where(t, "23", [&new_number](const std::string& key) {
        return text::left(key, 6) == new_number;
    });
    // Changes are gathered first and written afterwards, so the image is taken before any write,
    // and not at all when every quantity already agrees.
    std::vector<std::pair<long, double>> changes;
    for (long r : rows) {
        t.go(r);
        const std::string pos = position_of(t);
        const double line = line_of(t);
        const double had = t.get("hoeveelhd").as_number();
        double quantity = had;
        if (pos == "CC") {
            if (line != 1 || text_of(t, "aard_regel") == "W") continue;
            // The digit tests are needed because the comparison is on text: "5A" also lies between
            // "00" and "99".
            quantity = c.calc.berekenhvhtarief(t);
        } else if (pos >= "00" && pos <= "99" && pos.size() == 2 && std::isdigit(pos[0]) &&
                   std::isdigit(pos[1])) {
            // The head row and first text row hold the item's own quantity, which no formula may
            // overwrite.
            if (pos == "00" && (line == 0 || line == 1)) continue;
            quantity = c.calc.berekenformule(text_of(t, "excelname"),
                                             t.has_field("formule") ? t.get("formule").as_string()
                                                                    : std::string(),
                                             base, base, had);
        }
        if (quantity != had) changes.emplace_back(r, quantity);
    }
    if (changes.empty()) return;
    images.before_change(new_number);
    for (const auto& [r, quantity] : changes) {
        t.go(r);
        t.set("hoeveelhd", xbase::value(quantity));
    }
    t.flush();
}

} // namespace numbering

// Entry for re-pointing one formula on its own, outside a move: it works on the current row and
// brings its own set of images.
void repoint_formula(numbering_context& c)
{
    numbering::item_images images(c);
    numbering::repoint(c, images);
}

} // namespace tarnok
