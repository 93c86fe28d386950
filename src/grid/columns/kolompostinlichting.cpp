/*
 * Covers two columns for the lines of an item: a two-character code printed at places taken from
 * the row's position, and a quantity. A quantity stored on a sub-item is carried over to the
 * item's following lines in proportion, may cause prices to be taken over and repaints the window;
 * on another line it is stored and that line alone is redrawn. The last function registers the
 * column classes under the names by which they can be created.
 */
#include "document/calc_interface.h"
#include "document/head_record.h"
#include "document/locals.h"
#include "grid/columns/column_rows.h"
#include "grid/columns/descriptive_columns.h"
#include "grid/document_window.h"
#include "grid/sheet.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <vector>

namespace tarnok {

using columns::row;

namespace {

// Stored when a star is typed, and drawn as stars when s_open is set. kolomposthoeveelheid tests
// for the same number, so the two must change together.
constexpr double unknown_quantity = 9999999.99;

// Compared as text, so 00 and letter codes fall outside. afdrukken relies on this when it reads
// the position's characters as digits.
bool deficode_row(const row& r)
{
    return r.position >= "01" && r.position <= "99";
}

// The lines after a sub-item's text row follow its quantity from old to new.
void carry_quantity(document_window& w, const row& sub_item, double old, double now)
{
    xbase::table& t = w.document_table();
    calc_interface& calc = w.getcalc();
    xbase::position_guard keep(t);
    t.clear_filter();
    const long start = t.recno();
    std::vector<long> following;
    // Record numbers are gathered first and the rows changed afterwards. The edited row, rows with
    // regelnr 0 and the first line of position 00 are left out.
    for (t.go_top(); !t.eof(); t.skip()) {
        const record_view r(t);
        if (t.recno() != start && r.part() == sub_item.part && r.item() == sub_item.item &&
            r.regelnr() > 0 && !(r.position() == "00" && r.regelnr() <= 1))
            following.push_back(t.recno());
    }
    for (long n : following) {
        t.go(n);
        const row r(w);
        const record_view rv(t);
        const double q = rv.number("hoeveelhd");
        // True means the quantity follows from its old value, by ratio or through berekenformule.
        // False, for a calculation line that is no work package while getproductie is not zero,
        // leaves the quantity to berekenhvhtarief.
        const bool recomputed =
            !r.calculation_line() || r.work_package() || calc.getproductie() == 0;
        if (recomputed) {
            // An old quantity of zero gives no ratio to work with, and a line at zero stays at
            // zero.
            if (q == 0 || old == 0) continue;
            // Beyond position 99 the quantity keeps its ratio: 50 at an old 100 becomes 75 at a
            // new 150.
            t.set("hoeveelhd", r.position <= "99"
                                   ? calc.berekenformule(rv.text("excelname"),
                                                         field_memo(t, "formule"), old, now, q)
                                   : text::round(q / old * now, 2));
        } else {
            t.set("hoeveelhd", calc.berekenhvhtarief(t));
        }
        // The hvrtarief value scales too, 8 becoming 12 when 100 goes to 150, and the quantity is
        // then computed again from the updated record.
        if (r.calculation_line() && rv.number("hvrtarief") != 0 && old != 0) {
            t.set("hvrtarief", text::round(rv.number("hvrtarief") / old * now, 2));
            t.set("hoeveelhd", calc.berekenhvhtarief(t));
        }
    }
}

} // namespace

std::optional<bool> kolompostdeficode::wijzigbaar()
{
    if (!parent) return false;
    document_window& w = parent->window();
    const locals& l = w.getlocals();
    if (l.s_admin || !w.global.v_isbestek || columns::administration_module(l)) return false;
    const row r(w);
    const record_view rv(w.document_table());
    if (text::alltrim(rv.text("hoofdcode")).ends_with("99") || r.special_tail()) return false;
    if (text::len(text::rtrim(r.item)) < 5 || r.position > "99") return false;
    const bool text_line = r.position == "00" && r.regelnr > 1;
    const bool other_line = r.position != "00" && r.regelnr > 0;
    return (text_line || other_line) && rv.number("defisel") == 0;
}

void kolompostdeficode::afdrukken(int y)
{
    if (!parent) return;
    document_window& w = parent->window();
    const row r(w);
    const record_view rv(w.document_table());
    // Emptied before the early return, so that a row without a code does not keep the text of the
    // row drawn before it.
    afdruk.clear();
    if (r.regelnr != 1 || !deficode_row(r) || !parent->scherm_eerste) return;
    kolom::afdrukken(y);
    // The last matching call sets the colour, so a selected row prints in 0 even when defisel
    // would make it grey.
    if (!w.global.v_isbestek) parent->printex(26, static_cast<long long>(parent->kleurlocked));
    if (rv.number("defisel") == 2) parent->printex(26, static_cast<long long>(columns::grey));
    if (rv.logical("selected")) parent->printex(26, 0LL);
    const std::string content = text::padr(rv.raw("defi_inh"), 2);
    std::string shown(6, ' ');
    // A position digit of 0 or above 6 names no place, and its character is dropped.
    auto put = [&](int place, char c) {
        if (place < 1 || place > 6) return;
        shown[std::size_t(place - 1)] = c;
        const double left = parent->kantlijn + x + (place - 1) * width / 6 - parent->margelinks;
        if (!parent->noprint) parent->printex(1, std::string(1, c), left, y);
    };
    const int first = r.position[0] - '0', second = r.position[1] - '0';
    // Position 25 with content AB puts A in place 2 and B in place 5; content 0B puts just B, in
    // place 2.
    if (content[0] == '0') {
        put(first, content[1]);
    } else {
        put(first, content[0]);
        put(second, content[1]);
    }
    afdruk = shown;
}

kolompostinlichting::kolompostinlichting()
{
    columns::make_numeric(*this, 10, 2);
}

std::optional<bool> kolompostinlichting::wijzigbaar()
{
    if (!parent) return false;
    document_window& w = parent->window();
    const row r(w);
    const record_view rv(w.document_table());
    if (w.getlocals().s_admin || rv.number("defisel") == 2 || r.regelnr == 0) return false;
    return r.part == "23" && r.six_characters() && (!r.item_row() || r.sub_item()) &&
           !text::alltrim(r.unit).empty() && parent->scherm_eerste;
}

// With s_open set the star is accepted as an extra character, which opslaan reads as an unknown
// quantity.
void kolompostinlichting::startedit(std::string_view word)
{
    kolom::startedit(word);
    // Not a literal assigned: GCC 12 warns of an overlap there when it optimises.
    if (parent) editextra.assign(parent->window().getlocals().s_open ? 1 : 0, '*');
}

void kolompostinlichting::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    const locals& l = w.getlocals();
    xbase::table& t = w.document_table();
    const row r(w);
    const double old = columns::buffer_value(bewaar);
    const bool unknown = text::at("*", afdruk) > 0;
    const double now = unknown ? unknown_quantity : columns::buffer_value(afdruk);
    const std::string link = record_view(t).text("excelname");
    // A different quantity typed by hand removes the link in excelname, except for links starting
    // with N.
    if (old != now && !link.empty() && !link.starts_with("N")) t.set("excelname", std::string());
    t.set("hoeveelhd", now);
    if (r.item_row() && r.sub_item()) {
        if (now != 0) {
            t.set("code_hvh", std::string("I"));
            xbase::position_guard keep(t);
            // The head row holds the item's code as its text row does: the renumbering
            // reads it there.
            if (go_head_record(t)) {
                // The head record takes 0 for an unknown quantity, while the text row keeps the
                // marker value.
                t.set("hoeveelhd", unknown ? 0.0 : now);
                t.set("code_hvh", std::string("I"));
            }
        } else {
            t.set("code_hvh", std::string());
        }
        // An unknown quantity has no proportion to carry.
        if (!unknown) carry_quantity(w, r, old, now);
        // Runs after the lines have been scaled, so that prices are taken over with the new
        // quantities in place.
        if (!l.s_nota && l.iscalcauto > 1)
            w.getcalc().prijsovernemen(w.cursor.top, false, false, false);
        columns::repaint_window(w);
        return;
    }
    if (now != 0 && text::alltrim(r.code_hvh).empty()) t.set("code_hvh", std::string("L"));
    w.afdrukken_regel();
}

void kolompostinlichting::afdrukken(int y)
{
    if (!parent) return;
    document_window& w = parent->window();
    const row r(w);
    const record_view rv(w.document_table());
    const bool forced = parent->forceerafdrukken;
    if (!(parent->scherm_eerste || forced) || text::alltrim(r.unit).empty()) return;
    const bool text_line = r.position == "00" && r.regelnr > 1;
    const bool sub_item_row = r.regelnr == 1 && r.ind.size() >= 6 && r.ind[5] != '0';
    if (!(deficode_row(r) || text_line || sub_item_row)) return;
    const double q = rv.number("hoeveelhd");
    if (q != 0) {
        kolom::afdrukken(y);
        const bool unknown = q == unknown_quantity && w.getlocals().s_open;
        columns::draw(*this, y, unknown ? "******,**" : text::shown_number(q, 2),
                      rv.number("defisel") == 2 ? columns::grey : -1);
    } else if (forced) {
        // A zero quantity normally draws nothing; a forced redraw draws the empty cell, so that an
        // earlier number disappears.
        kolom::afdrukken(y);
        columns::draw(*this, y, "");
    }
    const std::string link = rv.text("excelname");
    if (!field_memo(w.document_table(), "formule").empty())
        parent->afdrukkenico("formule.bmp", y + 3, *this, 1);
    else if (link.starts_with("N"))
        parent->afdrukkenico("geenformule.bmp", y + 3, *this, 1);
    else if (!link.empty() && link != "|1" && link != "|2")
        parent->afdrukkenico("formule.bmp", y + 3, *this, 1);
}

void register_descriptive_columns()
{
    register_kolom_class("kolompostcode", [] { return std::make_unique<kolompostcode>(); });
    register_kolom_class("kolompostdeficode",
                         [] { return std::make_unique<kolompostdeficode>(); });
    register_kolom_class("kolompostinlichting",
                         [] { return std::make_unique<kolompostinlichting>(); });
}

} // namespace tarnok
