// The info pane's views of a document source, read from the tree's private copy in its
// order. K is the code of the selected entry: part code and as much of the row code as
// the entry's depth needs.

#include "app/settings/rawglobals.h"
#include "document/master_data.h"
#include "explorer/deficode_list.h"
#include "explorer/info_views.h"
#include "explorer/olelist.h"
#include "explorer/tree_fields.h"
#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

namespace tarnok {

using tree_fields::field;
using treeview::report_view;
using treeview::row;

namespace {

// Reads the current record of the table through short names. Nothing but `rich` is kept: each call
// reads the field again, so any move of the table, also through another reference to it, changes
// what the methods answer. `rich` is worked out from `t` at construction, so `t` must stay
// declared before it.
struct doc
{
    xbase::table& t;
    const info_env& env;
    bool rich = t.has_field("tekstrtf");

    std::string part() const { return field(t, "bestekdeel"); }
    std::string code() const { return field(t, "indicatief"); }
    // Positions count from 1: for a code 01020300, c(3, 2) gives "02".
    std::string c(long from, long n) const { return text::substr(code(), from, n); }
    double line() const { return field_number(t, "regelnr"); }
    bool head() const { return line() == 0; }
    bool has_code() const { return !text::alltrim(code()).empty(); }
    // The row text; `fifty` cuts the plain field first.
    std::string row_text(bool fifty = false) const
    {
        // Rich text goes first; the plain field serves when there is no such field or it is blank.
        // `fifty` has no effect on rich text. In plain text line breaks count towards the fifty
        // characters, as they are taken out after the cut.
        const std::string r = rich ? field(t, "tekstrtf") : std::string();
        if (!text::alltrim(r).empty()) return text::strtran(rtf::rtf2tekst(r), "\t", "  ");
        std::string plain = text::rtrim(field(t, "tekst"));
        if (fifty) plain = text::left(plain, 50);
        return text::strtran(text::strtran(plain, "\r", ""), "\n", "");
    }
    bool at_sign() const { return text::left(text::alltrim(field(t, "tekst")), 1) == "@"; }
};

std::string with_euro(const std::string& s)
{
    return text::strtran(s, "f ....", "EUR ....");
}

// A text wrapped at 80 into the given column; the first piece in its colour, the
// others in the control's default colour. The colour goes with the text, also when the
// text stands in a sub-item.
void wrapped(olelist& pane, int column, const std::string& s, const QColor& first = QColor(),
             const std::string& first_cells = {})
{
    // A piece for column 0 is the row's own text, so `first_cells` plays no part there. For
    // another column it fills column 0 of the first row, and continuation rows leave that cell
    // blank.
    const std::vector<std::string> pieces = wrap_text(s, 80);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const QColor colour = i == 0 ? first : QColor();
        row* r = pane.add_row(column == 0 ? pieces[i] : (i == 0 ? first_cells : std::string()));
        if (column != 0)
            report_view::set_sub_item(r, column, pieces[i], colour);
        else if (colour.isValid())
            report_view::set_fore_colour(r, colour);
    }
}

// Lists the part 80 rows with their tariff. The rows are gathered first and priced afterwards, so
// the walk through the document is over before the lookups in `tari` start; the guard then covers
// the positions those lookups change.
void tariff_list(olelist& pane, doc& d)
{
    add_columns(pane, {{"C", 20},
                       {"Element", 70},
                       {"Omschrijving", 145},
                       {"Eh", 30},
                       {"Basis", 60, right_aligned},
                       {"Opslag", 60, right_aligned},
                       {"Prijs", 60, right_aligned}});
    struct line_t
    {
        std::string set, element, text, unit;
        double own, perc, calcset;
        std::string level;
        bool kept;
    };
    std::vector<line_t> lines;
    for (d.t.go_top(); !d.t.eof(); d.t.skip()) {
        if (d.part() != "80" || !d.has_code()) continue;
        const double set = field_number(d.t, "calcset");
        lines.push_back(
            {text::alltrim(text::str(set, 10)), text::rtrim(d.code() + field(d.t, "wpakket")),
             text::rtrim(text::strtran(text::strtran(d.row_text(), "\r", ""), "\n", "")),
             text::rtrim(field(d.t, "eenheid")), field_number(d.t, "hoeveelhd"),
             field_number(d.t, "perc1"), set, field(d.t, "nivo"), field(d.t, "code_aanw") == "1"});
    }
    xbase::position_guard keep(d.env.session, {"tari"});
    for (const line_t& l : lines) {
        double base = l.own;
        // A row marked "1" in `code_aanw` keeps its own amount. For the others a successful
        // `zoekelement` leaves `tari` on the element found, whose `bedrag` is read straight away;
        // if nothing is found, the row's own amount stands.
        if (!l.kept && d.env.data.zoekelement(l.calcset, l.level, text::alltrim(l.element)))
            base = field_number(d.env.session.get("tari"), "bedrag");
        row* r = pane.add_row(l.set);
        report_view::set_sub_item(r, 1, l.element, {}, l.element);
        report_view::set_sub_item(r, 2, l.text, {}, l.text);
        report_view::set_sub_item(r, 3, l.unit);
        report_view::set_sub_item(r, 4, nformat(base, 15, 2));
        report_view::set_sub_item(r, 5, l.perc == 0 ? " " : nformat(l.perc, 15, 3));
        // The surcharge is a percentage on the base: 200 with 5 percent gives 210. A surcharge of
        // zero is shown blank above, yet the price is still filled in.
        report_view::set_sub_item(r, 6, nformat(base * (1 + l.perc / 100), 15, 2));
    }
    pane.drag_tag = "80";
    pane.slepen = true;
}

// Shows how one item is built up: its heading, then the rows whose code has "CC" after the six
// characters of the item. A table with a `level` field shows its level 0 rows only, the deeper
// ones staying out of this list.
void buildup(olelist& pane, doc& d, const std::string& item)
{
    add_columns(pane, {{"", 17},
                       {"Omschrijving", 240},
                       {"Eh", 35},
                       {"Prod.", 50, right_aligned},
                       {"Hoev.", 60, right_aligned},
                       {"Prijs", 55, right_aligned},
                       {"Bedrag", 60, right_aligned}});
    const bool layered = d.t.has_field("level");
    const bool has_price = d.t.has_field("prijs");
    const QColor package = windows_colour(d.env.globals.fcwerkpakket);
    const QColor tariff = windows_colour(d.env.globals.fctarievenedit);
    for (d.t.go_top(); !d.t.eof(); d.t.skip()) {
        if (d.part() != "23") continue;
        const std::string code = d.code();
        const bool head = code == item + "00" && d.head();
        const bool line =
            text::left(code, 8) == item + "CC" && (!layered || field_number(d.t, "level") == 0);
        if (!head && !line) continue;
        const bool work = field(d.t, "aard_regel") == "W";
        std::string s = with_euro(fill_in_marks(d.row_text(true)));
        QColor colour(Qt::black);
        if (line) {
            colour = work || layered ? package : tariff;
            // In tables without levels the text field of a tariff row also holds the price from
            // position 36, so the description is cut before it.
            if (!work && !layered) s = text::rtrim(text::left(s, 35));
        }
        const bool first = d.line() == 1;
        row* r =
            first ? pane.add_row("", (work ? "W" : "T") + std::to_string(d.t.recno()), "checked")
                  : pane.add_row("");
        report_view::set_sub_item(r, 1, s, colour);
        if (!first) continue;
        const double quantity = field_number(d.t, "hoeveelhd");
        report_view::set_sub_item(r, 2, text::rtrim(field(d.t, "eenheid")), colour);
        if (!work)
            report_view::set_sub_item(
                r, 3, text::alltrim(text::strtran(field(d.t, "prod_norm"), ".", ",")), colour);
        if (quantity != 0) report_view::set_sub_item(r, 4, nformat(quantity, 12, 2), colour);
        if (line && !work) {
            // Without the field the price stands in hundredths in the text; text that is
            // no number counts 0.
            const double price = has_price
                                     ? field_number(d.t, "prijs")
                                     : text::val(text::substr(field(d.t, "tekst"), 36, 10)) / 100;
            // With the price in the text, 12550 read from position 36 becomes 125.50, and a
            // quantity of 4 makes the amount 502.00. A quantity of zero leaves its own cell blank
            // but still gives an amount of zero.
            report_view::set_sub_item(r, 5, nformat(price, 10, 2), colour);
            report_view::set_sub_item(r, 6, nformat(price * quantity, 12, 2), colour);
        }
    }
    pane.drag_tag = "23" + item;
    pane.slepen = true;
}

// Lists the deficodes of one item: six digit columns, the description, and a quantity that lands
// in one of two column pairs depending on the position.
void deficodes(olelist& pane, doc& d, const std::string& item)
{
    add_columns(pane, {{"1", 14, centred},
                       {"2", 14, centred},
                       {"3", 14, centred},
                       {"4", 14, centred},
                       {"5", 14, centred},
                       {"6", 14, centred},
                       {"Omschrijving", 270},
                       {"Eh", 40},
                       {"Hoev.", 60, right_aligned},
                       {"V", 20, centred},
                       {"Inlicht.", 60, right_aligned},
                       {"L", 20, centred}});
    // In a code field nine wide the seventh character stands before the two-character position;
    // rows with "0" there are left out further down.
    const bool notice = d.t.field(d.t.field_index("indicatief")).width == 9;
    const QColor instruction = windows_colour(d.env.globals.fcaanwijzing);
    for (d.t.go_top(); !d.t.eof(); d.t.skip()) {
        const std::string code = d.code();
        if (d.part() != "23" || text::left(code, 6) != item) continue;
        // The position is compared as text, so letters such as "CC" sort above "99" and fall out.
        // Position "00" loses only its heading; the lines below it stay in.
        const std::string pos = text::right(code, 2);
        // Build-up, plan, filler and other rows of their own kind carry letters where a
        // deficode has its position.
        if (pos < "00" || pos > "99" || (pos == "00" && d.head())) continue;
        if (d.t.has_field("defisel") && field_number(d.t, "defisel") == 2) continue;
        if (notice && text::substr(code, 7, 1) == "0") continue;
        const std::string s = with_euro(fill_in_marks(d.row_text(true)));
        const QColor colour = field(d.t, "code_aanw") == "A" ? instruction : QColor(Qt::black);
        const std::string inh = field(d.t, "defi_inh");
        // The first digit is the row's own text and is coloured through the row, the other five
        // are sub-items, so digit k goes to column k - 1.
        row* r = pane.add_row(text::alltrim(deficode_digit(pos, inh, 1, d.line() == 1)));
        report_view::set_fore_colour(r, colour);
        for (int k = 2; k <= 6; ++k)
            report_view::set_sub_item(
                r, k - 1, text::alltrim(deficode_digit(pos, inh, k, d.line() == 1)), colour);
        report_view::set_sub_item(r, 6, s, colour, s);
        report_view::set_sub_item(r, 7, text::rtrim(field(d.t, "eenheid")), colour);
        const double quantity = field_number(d.t, "hoeveelhd");
        // The first line of position "00" puts its quantity and `code_hvh` in columns 8 and 9. Any
        // other row uses 10 and 11, and only with a quantity and a unit: 25 with "m2" at position
        // "12" shows under "Inlicht.", 25 without a unit not at all.
        if (pos == "00" && d.line() == 1) {
            if (quantity != 0) report_view::set_sub_item(r, 8, nformat(quantity, 12, 2), colour);
            report_view::set_sub_item(r, 9, field(d.t, "code_hvh"), colour);
        } else if (quantity != 0 && !text::alltrim(text::rtrim(field(d.t, "eenheid"))).empty()) {
            report_view::set_sub_item(r, 10, nformat(quantity, 12, 2), colour);
            report_view::set_sub_item(r, 11, field(d.t, "code_hvh"), colour);
        }
    }
}

} // namespace

// Picks the view from the part code and the length of K, which grows by depth. The tests run from
// special to general: parts 80, 39, 40, 50, 05, 32 and 38 are handled whatever the length, so they
// must come before the tests on length alone. `calc_module` matters only for an item of part 23. A
// K that fits no branch leaves the pane without columns.
void document_view(olelist& pane, const info_env& env, const std::string& alias,
                   const std::string& k, bool calc_module)
{
    xbase::table* t = env.session.find(alias);
    if (!t) return;
    // The views walk the very table the tree reads, so its position has to come back on every
    // return below.
    xbase::position_guard keep(*t);
    doc d{*t, env};
    const std::string p = text::left(k, 2);
    const long n = static_cast<long>(text::len(k));
    auto k_from = [&](long from, long count) { return text::substr(k, from, count); };
    auto begins = [](const std::string& s, const std::string& prefix) {
        return s.compare(0, prefix.size(), prefix) == 0;
    };
    if (begins(k, "80")) return tariff_list(pane, d);
    if (p == "39" || p == "40" || p == "50") {
        pane.add_column("Omschrijving", 300);
        for (t->go_top(); !t->eof(); t->skip())
            if (d.part() == p && d.line() > 0 && d.has_code())
                wrapped(pane, 0, text::chrtran(d.row_text(), "{}", "  "));
        return;
    }
    if (p == "05" || p == "32" || p == "38") {
        pane.add_column("Par", 40);
        pane.add_column("Omschrijving", 400);
        for (t->go_top(); !t->eof(); t->skip()) {
            if (d.part() != p || !d.has_code()) continue;
            // The heading's text stands in the record after it. The skip moves `d` along too, so
            // number and text both come from that next record, and the loop's own skip then passes
            // it, so that it is not shown twice. A heading at the very end gives no row.
            if (d.head()) {
                t->skip();
                if (t->eof()) break;
                const std::string s = d.rich ? d.row_text() : text::upper(d.row_text());
                report_view::set_sub_item(pane.add_row(d.c(1, 2)), 1, s);
                continue;
            }
            wrapped(pane, 1, d.row_text());
        }
        return;
    }
    if (p == "23" && n <= 6) {
        pane.add_column("Postnr.", 60);
        pane.add_column("Omschrijving", 300);
        const std::string own = text::substr(k, 3);
        for (t->go_top(); !t->eof(); t->skip()) {
            if (d.part() != "23" || !d.head() || d.c(7, 2) != "00") continue;
            const std::string code = d.code();
            std::string s = d.row_text(true);
            if (n == 2) {
                if (d.c(6, 1) != " ") continue;
                if (!d.rich) s = text::upper(s);
            } else {
                // Below the top, all deeper entries are listed, not just the next level, and the
                // entry itself is left out. With K "2312" the code "1201  00" is shown and "12
                // 00" is not. Numbers of three characters or fewer come in capitals.
                if (!begins(code, own) || text::alltrim(text::left(code, 6)) == own) continue;
                if (d.c(4, 1) == " ") s = text::upper(s);
            }
            report_view::set_sub_item(pane.add_row(text::left(code, 6)), 1, with_euro(s));
        }
        return;
    }
    // Serves the heading lists of part 30, which differ only in filter and number. Both callbacks
    // read the current record through `d`, so they give a meaningful answer only inside this walk.
    auto heads_of_30 = [&](const char* a, int aw, const char* b, int bw,
                           const std::function<bool()>& wanted,
                           const std::function<std::string()>& shown) {
        pane.add_column(a, aw);
        pane.add_column(b, bw);
        for (t->go_top(); !t->eof(); t->skip())
            if (d.part() == "30" && d.head() && d.has_code() && wanted())
                report_view::set_sub_item(pane.add_row(shown()), 1, text::upper(d.row_text()));
    };
    auto listed = [&] { return field(*t, "opmaakcode") != "L"; };
    // Each level of part 30 takes two characters of the code, and "00" means not filled in. So
    // 01000000 is listed here as 01, 01020000 under K "3001" as 01.02, and 01020300 under K
    // "300102" as 01.02.03.
    if (k == "30")
        return heads_of_30(
            "Hfd", 40, "Omschrijving", 400, [&] { return d.c(3, 2) == "00" && listed(); },
            [&] { return d.c(1, 2); });
    if (n == 2) {
        pane.add_column("Par", 40);
        pane.add_column("Omschrijving", 400);
        long previous = 0;
        for (t->go_top(); !t->eof(); t->skip()) {
            if (d.part() == p && d.line() == 1 && d.has_code() && previous > 0) {
                const long here = t->recno();
                t->go(previous);
                report_view::set_sub_item(pane.add_row(d.c(1, 2)), 1, text::upper(d.row_text()));
                t->go(here);
            }
            previous = t->recno();
        }
        return;
    }
    if (n == 4 && p == "30")
        return heads_of_30(
            "Par", 40, "Omschrijving", 300,
            [&] {
                return d.c(1, 2) == k_from(3, 2) && d.c(3, 2) != "00" && d.c(5, 2) == "00" &&
                       listed();
            },
            [&] { return d.c(1, 2) + "." + d.c(3, 2); });
    const QColor instruction = windows_colour(env.globals.fcaanwijzing);
    if (n == 4) {
        pane.add_column("Omschrijving", 400);
        for (t->go_top(); !t->eof(); t->skip())
            if (d.part() == p && d.c(1, 2) == k_from(3, 2) && d.line() > 0)
                wrapped(pane, 0, d.row_text(), d.at_sign() ? instruction : QColor(Qt::black));
        return;
    }
    if (n == 6 && p == "30")
        return heads_of_30(
            "Bepaling", 70, "Omschrijving", 400,
            [&] {
                return d.c(1, 4) == k_from(3, 4) && d.c(5, 2) != "00" && d.c(7, 2) == "00" &&
                       listed();
            },
            [&] { return d.c(1, 2) + "." + d.c(3, 2) + "." + d.c(5, 2); });
    if (n == 8 && p == "30") {
        pane.add_column("Lid", 40);
        pane.add_column("Omschrijving", 400);
        for (t->go_top(); !t->eof(); t->skip())
            if (d.part() == "30" && d.c(1, 6) == k_from(3, 6) && d.c(7, 2) != "00" && d.line() > 0)
                wrapped(pane, 1, d.row_text(), d.at_sign() ? instruction : QColor(Qt::black),
                        d.line() == 1 ? d.c(7, 2) : std::string());
        return;
    }
    // The six characters after the part code name the item. The same entry shows its build-up in
    // the calculation module and its deficodes elsewhere.
    if (n == 8 && p == "23") {
        const std::string item = k_from(3, 6);
        return calc_module ? buildup(pane, d, item) : deficodes(pane, d, item);
    }
    if (n == 10 && p == "30") {
        pane.add_column("Omschrijving", 400);
        // At this depth the colour follows `code_aanw`, not the "@" at the start of the text that
        // the two views above go by.
        for (t->go_top(); !t->eof(); t->skip())
            if (d.part() == "30" && d.c(1, 8) == k_from(3, 8) && d.line() > 0)
                wrapped(pane, 0, d.row_text(),
                        field(*t, "code_aanw") == "A" ? instruction : QColor(Qt::black));
    }
}

} // namespace tarnok
