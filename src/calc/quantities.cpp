/*
 * Works out the quantities of build-up lines and carries a typed quantity through to the rows,
 * amounts and prices that depend on it. The core is count times reference quantity divided by
 * production: `getproductie` supplies the production, `getpakkhvh` the reference and
 * `berekenhvhtarief` the result. `sethoeveelheid` takes a typed value and hands it to a handler
 * for the kind of row, which writes the quantity first and then lets prices and formulas follow.
 * Many methods work on the session's selected table and its current row instead of a parameter, so
 * a caller must select and position first. Position guards bring the row back after a walk.
 */
#include "calc/calc.h"

#include "calc/rows_p.h"
#include "document/locals.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <cmath>

namespace tarnok {

using namespace calc_rows;
using xbase::table;
using xbase::value;

namespace {

bool same_item(const table& t, const std::string& item)
{
    return part(t) == "23" && item_of(t) == item;
}

bool has_formula(const table& t)
{
    return t.has_field("formule") && !text::alltrim(t.get("formule").as_string()).empty();
}

// `carry_quantity` splits rows on this list: a listed position can be recalculated from its
// production, while the others are scaled or follow their formula.
bool is_build_up_code(const std::string& position)
{
    static const char* codes[] = {"CC", "VG", "KP", "QQ", "ZZ", "OA", "OB", "OC", "FF"};
    for (const char* c : codes)
        if (position == c) return true;
    return false;
}

// A production as text: its decimals, trailing zeros dropped, a whole number keeps its point.
std::string production_text(double production, int decimals)
{
    std::string s = text::alltrim(text::str(production, 20, decimals));
    // Without a point, the zeros belong to the number itself: "10" would shrink to "1" in the loop
    // below. With a point the loop ends there at the latest, so 2.500 becomes "2.5" and 4.000
    // becomes "4.".
    if (s.find('.') == std::string::npos) return s + ".";
    while (s.back() == '0')
        s.pop_back();
    return s;
}

} // namespace

int calc::quantity_decimals() const
{
    return settings_.ishoeveelhedenonderbouwing3cijfers ? 3 : 2;
}

void calc::hide_tabs(table& t)
{
    // A narrowing the table knows keeps its visible counts: a redraw meanwhile costs no walk.
    static const xbase::filter_narrowing tabs{is_tabs, {"tekst"}};
    t.narrow_filter(tabs);
}

// Turns the norm text of the current row into a production. A letter selects a rule and other text
// is read as a number. With a count of 4, "t" gives 4, "n" gives 0.25 and "l" gives 1, while "p"
// takes the production over from the package or the level above. Zero means there is no production
// to calculate with.
double calc::getproductie()
{
    table& t = s_.current();
    if (!t.has_field("prod_norm") || t.eof()) return 0;
    xbase::position_guard keep(t);
    // This writes to the row although the method only seems to read. It keeps the division for "n"
    // away from zero, and `berekenhvhtarief` relies on the count being filled in afterwards.
    if (numeric(t, "aant_norm") == 0) t.set("aant_norm", 1.0);
    const double n = numeric(t, "aant_norm");
    const std::string norm = text::lower(text::alltrim(t.get("prod_norm").as_string()));
    if (norm == "p") return package_production(t);
    if (norm == "l") return 1;
    if (norm == "t") return n;
    if (norm == "n") return 1 / n;
    return text::val(norm);
}

// Finds the production that a "p" line inherits, walking back within the item. Without levels it
// is the norm of the nearest package row ("W"). With levels it is that of the nearest row exactly
// one level higher, so a line on level 3 looks for level 2 and passes over its neighbours. The
// table is left where the walk ended; the guard in `getproductie` puts it back.
double calc::package_production(table& t)
{
    const std::string item = item_of(t);
    if (!l_.level) {
        for (t.skip(-1); !t.bof() && same_item(t, item); t.skip(-1))
            if (regelnr(t) == 1 && trimmed_text(t, "aard_regel") == "W")
                return text::val(t.get("prod_norm").as_string());
        return 0;
    }
    const double level = numeric(t, "level");
    if (level == 0) return 0;
    for (t.skip(-1); !t.bof() && same_item(t, item); t.skip(-1)) {
        if (regelnr(t) != 1 || numeric(t, "level") != level - 1) continue;
        const std::string norm = text::lower(text::alltrim(t.get("prod_norm").as_string()));
        // The row above may itself refer upwards or use its count. `getproductie` then evaluates
        // that row, because the table now stands on it, and each round goes one level higher.
        if (norm == "p" || norm == "t" || norm == "n") return getproductie();
        return text::val(norm);
    }
    return 0;
}

void calc::setproductie(const std::string& norm)
{
    xbase::position_guard keep(s_);
    table& t = document();
    t.set("prod_norm", norm);
    if (text::val(norm) != 0 && numeric(t, "aant_norm") == 0) t.set("aant_norm", 1.0);
}

// The quantity of the current line: count times reference divided by production, rounded. With
// count 2, reference 100 and production 8 it is 25; a `prod_kader` of 4 lowers the production to 2
// and gives 100. A formula line and an "L" line keep the quantity they have, and "T" returns the
// count. Production or reference can be passed in; otherwise they are looked up.
double calc::berekenhvhtarief(std::optional<double> production, const std::string& alias,
                              std::optional<double> reference)
{
    table& t = s_.current();
    if (has_formula(t)) return numeric(t, "hoeveelhd");
    const double h = reference ? *reference : getpakkhvh(alias.empty() ? alias_ : alias);
    double p = production ? *production : getproductie();
    const double frame = numeric(t, "prod_kader");
    if (frame != 0) p /= frame;
    if (p == 0) return 0;
    // Read after `getproductie`, which may just have replaced a zero count by 1.
    const double n = numeric(t, "aant_norm");
    const std::string norm = text::upper(text::alltrim(t.get("prod_norm").as_string()));
    if (norm == "L") return numeric(t, "hoeveelhd");
    if (norm == "T") return n;
    if (norm == "N") return n * gethoeveelhd("hoeveelhd", true);
    return text::round(n * h / p, quantity_decimals());
}

double calc::berekenhvhtarief(table& document)
{
    return berekenhvhtarief(std::nullopt, document.alias(), std::nullopt);
}

double calc::getpakkhvh(table& document)
{
    return getpakkhvh(document.alias());
}

// The reference quantity for the current line. A nonzero `hvrtarief` on the line itself wins. With
// levels, the nearest line of a lower level or the head row follows; without them the order is the
// package, the item's own row, then the main item above.
double calc::getpakkhvh(const std::string& alias)
{
    // Taken before `alias` is selected, since the current table may be a different one from the
    // document.
    const double own = numeric(s_.current(), "hvrtarief");
    xbase::position_guard keep(s_, {alias});
    table& t = s_.select(alias);
    if (t.eof()) return own;
    const std::string item = item_of(t);
    if (l_.level) {
        if (own != 0) return own;
        const double level = numeric(t, "level");
        for (t.skip(-1); !t.bof() && same_item(t, item); t.skip(-1)) {
            if (is_head_row(t)) return numeric(t, "hoeveelhd");
            if (regelnr(t) == 1 && position(t) == "CC" && numeric(t, "level") < level)
                return numeric(t, "hoeveelhd");
        }
        return 0;
    }
    if (own != 0) return own;
    if (const double package = package_quantity(t); package != 0) return package;
    if (t.has_tag("zp1")) {
        xbase::position_guard keep_row(t);
        t.set_order("zp1");
        if (t.seek(value("23" + item)) && same_item(t, item)) {
            const double q = numeric(t, "hoeveelhd");
            // A zero on a main item is an answer, for there is nothing above it to ask. A zero on
            // any other item lets the search go on to the main item.
            if (q != 0 || is_main_item(item)) return q;
        }
    }
    // The inner guard has put the row back, so this walk starts from the line and not from the row
    // found by the seek.
    for (t.skip(-1); !t.bof(); t.skip(-1))
        if (is_head_row(t) && is_main_item(item_of(t))) return numeric(t, "hoeveelhd");
    return 0;
}

// The quantity of the package the row belongs to. It walks back to the first row with the same
// part, `indicatief` and package code and accepts that row only if it is a package row. Zero tells
// `getpakkhvh` to look further.
double calc::package_quantity(table& t)
{
    const std::string code = trimmed_text(t, "wpakket");
    if (code.empty()) return 0;
    xbase::position_guard keep(t);
    const std::string p = part(t), ind = indicatief(t);
    const auto same = [&] {
        return part(t) == p && indicatief(t) == ind && trimmed_text(t, "wpakket") == code;
    };
    long first = t.recno();
    for (t.skip(-1); !t.bof() && same() && regelnr(t) >= 1; t.skip(-1))
        first = t.recno();
    // The loop stops one row too far, on a row outside the package or before the first record,
    // hence the return to the last row that still matched.
    t.go(first);
    if (same() && regelnr(t) == 1 && trimmed_text(t, "aard_regel") == "W")
        return numeric(t, "hoeveelhd");
    return 0;
}

// The quantity of an item, by default that of the document's current row. A zero on a row that is
// not the item's head (`regelnr` 0) sends the search back to an earlier row.
double calc::gethvhsubpost(const std::string& sub_item)
{
    table& t = document();
    xbase::position_guard keep(s_, {alias_});
    s_.select(alias_);
    const std::string item = sub_item.empty() ? item_of(t) : sub_item;
    hide_tabs(t);
    if (!t.has_tag("zp1")) return 0;
    t.set_order("zp1");
    if (!t.seek(value("23" + item)) || item_of(t) != item) return 0;
    const double q = numeric(t, "hoeveelhd");
    if (q != 0 || regelnr(t) == 0) return q;
    for (t.skip(-1); !t.bof(); t.skip(-1))
        if (regelnr(t) == 0 || is_main_item(item_of(t)) || part(t) != "23")
            return numeric(t, "hoeveelhd");
    return 0;
}

// Looks up the quantity that applies to the current row: its own if it has a reference of its own
// and the caller asks for that, then the item's "00" row, then the nearest head above, and last
// the main item. Without a "zp1" tag the row answers for itself.
double calc::gethoeveelhd(std::string_view field, bool own_reference)
{
    table& t = s_.current();
    const bool want_quantity = field == "hoeveelhd";
    const auto answer = [&](const table& row) {
        return want_quantity ? numeric(row, "hoeveelhd") : 0.0;
    };
    if (t.eof()) return 0;
    if (own_reference && numeric(t, "hvrtarief") != 0) return answer(t);
    xbase::position_guard keep(t);
    const std::string item = item_of(t);
    if (t.has_tag("zp1")) {
        t.set_order("zp1");
        if (t.seek(value("23" + item + "00")) && item_of(t) == item) {
            if (numeric(t, "hoeveelhd") != 0 || is_main_item(item)) return answer(t);
        }
    } else {
        return answer(t);
    }
    // The seek has moved the table, and the search upwards has to start from the row that was
    // asked about.
    keep.restore();
    for (t.skip(-1); !t.bof(); t.skip(-1))
        if (is_head_row(t)) break;
    if (!t.bof() && numeric(t, "hoeveelhd") != 0) return answer(t);
    // Starts on the head just rejected for its zero quantity. If that is a main item's head, the
    // zero is the answer after all.
    for (; !t.bof(); t.skip(-1))
        if (is_head_row(t) && is_main_item(item_of(t))) return answer(t);
    return 0;
}

std::string calc::production_norm(double production) const
{
    return production_text(text::round(production, settings_.decimalenproductie),
                           settings_.decimalenproductie);
}

// Recalculates after a change on a line. For a package row it goes through the whole package, but
// only norms "P", "N" and "T" are redone, as these take their value from elsewhere or from the
// count.
void calc::carry_on_line(table& t)
{
    const long row = t.recno();
    if (trimmed_text(t, "aard_regel") != "W") {
        sethvhtarief();
        return;
    }
    const std::string item = item_of(t), package = trimmed_text(t, "wpakket");
    const int automatic = l_.iscalcauto;
    // Lowering 2 to 1 keeps `sethvhtarief` from taking over prices line by line when there are no
    // levels. The old value comes back after the loop, and one call from the package row then does
    // it for the whole.
    l_.iscalcauto = automatic == 2 ? 1 : automatic;
    for (; !t.eof() && item_of(t) == item && trimmed_text(t, "wpakket") == package; t.skip()) {
        const std::string norm = text::upper(text::alltrim(trimmed_text(t, "prod_norm")));
        if (norm == "P" || norm == "N" || norm == "T") sethvhtarief();
    }
    l_.iscalcauto = automatic;
    t.go(row);
    if (automatic == 2) prijsovernemen(0, false, false, false);
}

void calc::sethvhtarief()
{
    table& t = s_.current();
    const double q = berekenhvhtarief(std::nullopt, {}, std::nullopt);
    // An unchanged quantity ends here, which spares the price and formula steps below.
    if (q == numeric(t, "hoeveelhd")) return;
    t.set("hoeveelhd", q);
    if (l_.level) {
        // The guard ends with this block, so the steps after it work on the changed line again and
        // not on the last one of the walk.
        xbase::position_guard keep(t);
        hide_tabs(t);
        for (t.skip(1); !t.eof() && is_build_up_line(t); t.skip(1))
            t.set("hoeveelhd", berekenhvhtarief(std::nullopt, {}, std::nullopt));
    }
    if (l_.iscalcauto == 2 || l_.level) prijsovernemen(0, false, true, true);
    berekenkramelopslagen();
    recalcopslagelemententarief("");
    berekenformule2(trimmed_text(t, "hiddenid"), true);
}

void calc::sethoeveelheid(table& t, double old, double new_quantity, const std::string& typed)
{
    sethoeveelheid(t, old, new_quantity, typed, false);
}

// Sends a typed quantity to the handler for its kind of row, after selecting the table, because
// the calculations below read the current one. Rows that fit no handler but have a six-character
// item just store the value.
void calc::sethoeveelheid(table& t, double old, double q, const std::string& typed, bool no_paint)
{
    xbase::position_guard keep(s_, {t.alias()});
    s_.select(t.alias());
    hide_tabs(t);
    const std::string p = part(t);
    const std::string pos = position(t);
    if ((p == "27" && !indicatief(t).empty()) || (p == "60" && regelnr(t) == 1)) {
        t.set("hoeveelhd", q);
        return;
    }
    if (p == "23" && pos == "CC" && trimmed_text(t, "aard_regel") != "W") {
        if (old != q) line_quantity_typed(t, q, no_paint);
        return;
    }
    if (p == "23" && pos == "CC") {
        if (old != q) package_quantity_typed(t, q, no_paint);
        return;
    }
    if (p == "23" && pos == "00" && regelnr(t) == 1) {
        // No test for a changed value here: a typed "*" has to set `code_hvh` even when the
        // quantity stays the same.
        if (!l_.s_admin)
            item_quantity_typed(t, old, q, typed, no_paint);
        else if (old != q)
            administration_quantity_typed(t, old, q, no_paint);
        return;
    }
    if (text::len(item_of(t)) == 6) t.set("hoeveelhd", q);
}

// The reverse of `berekenhvhtarief`: the typed quantity stands and the production is solved from
// it. With reference 100, count 2 and quantity 25, the quantity per unit is 12.5 and the
// production 8, stored as "8."; calculating forward gives 25 again.
void calc::line_quantity_typed(table& t, double q, bool no_paint)
{
    t.set("hoeveelhd", q);
    const double h = getpakkhvh(alias_);
    const std::string norm = text::upper(text::alltrim(t.get("prod_norm").as_string()));
    // A zero quantity or reference leaves no production to solve for, and an "L" line does not use
    // one. The norm then stays as it is.
    if (h != 0 && q != 0 && !norm.starts_with("L")) {
        const double n = numeric(t, "aant_norm");
        // A zero count is taken as 1, the same value `setproductie` then stores.
        const double per_norm = n != 0 ? q / n : q;
        const double frame = numeric(t, "prod_kader");
        const int decimals = settings_.decimalenproductie;
        // The frame multiplies here because `berekenhvhtarief` divides the production by it: with
        // frame 4 the example gives 32, and 32 / 4 is 8 again.
        const double production =
            text::round(frame != 0 ? h * frame / per_norm : h / per_norm, decimals);
        setproductie(production_text(production, decimals));
    }
    if (l_.level) {
        xbase::position_guard keep(t);
        for (t.skip(1); !t.eof() && is_build_up_line(t); t.skip(1)) {
            const double v =
                text::round(berekenhvhtarief(std::nullopt, {}, std::nullopt), quantity_decimals());
            if (v != 0) t.set("hoeveelhd", v);
        }
    }
    if (l_.iscalcauto == 2 || l_.level) prijsovernemen(0, false, true, true);
    berekenkramelopslagen();
    berekenformule2(trimmed_text(t, "hiddenid"), true);
    if (trimmed_text(t, "aard_regel") != "O")
        recalcopslagelemententarief(trimmed_text(t, "hoofdcode"));
    if (!no_paint) window_->redraw_item();
}

void calc::package_quantity_typed(table& t, double q, bool no_paint)
{
    // Must precede the loop: without levels, lines that have no reference of their own find this
    // quantity through `package_quantity`.
    t.set("hoeveelhd", q);
    {
        xbase::position_guard keep(t);
        const std::string p = part(t), ind = indicatief(t), code = trimmed_text(t, "wpakket");
        for (t.skip(1); !t.eof() && part(t) == p && indicatief(t) == ind &&
                        trimmed_text(t, "wpakket") == code;
             t.skip(1)) {
            if (!is_build_up_line(t) || is_package_head(t)) continue;
            t.set("hoeveelhd", text::round(berekenhvhtarief(std::nullopt, {}, std::nullopt),
                                           quantity_decimals()));
        }
    }
    if (l_.iscalcauto == 2) prijsovernemen(0, false, true, true);
    berekenkramelopslagen();
    berekenformule2(trimmed_text(t, "hiddenid"), true);
    if (!no_paint) window_->redraw_item();
}

// Spreads a new item quantity. The head row and its amount come first, then the text row, then the
// rows below, and prices only when all quantities are in place. For a main item the walk covers
// every following item with the same first five characters, otherwise just the item itself.
void calc::item_quantity_typed(table& t, double old, double q, const std::string& typed,
                               bool no_paint)
{
    const std::string item = item_of(t);
    const bool main = is_main_item(item);
    const std::string group = main ? text::left(item, 5) : item;
    const long text_row = t.recno();
    const bool star = typed.find('*') != std::string::npos;
    if (!t.has_tag("zp1")) return;
    t.set_order("zp1");
    if (!t.seek(value("23" + item)) || item_of(t) != item) return;

    // The head has to hold the new quantity before the walk, since build-up lines look up their
    // reference there.
    t.set("hoeveelhd", q);
    // The head row holds the code of its first text row.
    if (is_sub_item(item)) set_if(t, "code_hvh", q != 0 ? "I" : "");
    // Written after the "I" or blank above, so a typed "*" prevails.
    if (star) set_if(t, "code_hvh", "O");
    scale_item_amount(t, old, q, item.starts_with("9"));

    t.go(text_row);
    t.set("hoeveelhd", q);
    if (is_sub_item(item)) set_if(t, "code_hvh", q != 0 ? "I" : "");
    if (star) set_if(t, "code_hvh", "O");

    std::vector<long> sub_items;
    for (t.skip(1);
         !t.eof() && part(t) == "23" && text::left(indicatief(t), text::len(group)) == group;
         t.skip(1))
        carry_quantity(t, old, q, main, sub_items);

    if (!l_.s_nota && (l_.iscalcauto == 2 || l_.level) && main) {
        // Sub-items were noted by record number during the walk and are priced here, before the
        // main item that follows them.
        for (long row : sub_items) {
            t.go(row);
            prijsovernemen(0, false, true, false);
        }
        t.go(text_row);
        prijsovernemenrvp(no_paint ? 0 : 1, false, true, false);
    }
    t.go(text_row);
    berekenkramelopslagen();
    berekenformule2(trimmed_text(t, "hiddenid"), true);
    if (!no_paint) window_->redraw_item();
    recalcbudget();
}

// The head row's amount follows the quantity; the totals follow without back-calculation.
void calc::scale_item_amount(table& head, double old, double q, bool tail)
{
    const int p = price_decimals();
    // An item beginning with "9" has its quantity as its amount. Others scale in proportion, and
    // from an old quantity of zero the amount is built from the price instead.
    const auto scaled = [&](double old_amount) {
        if (tail) return q;
        return old != 0 ? old_amount * q / old : numeric(head, "prijs") * q;
    };
    // Rounds the unit price first and the amount after it, so that price times quantity matches
    // the amount. With two decimals, 100 over a quantity of 3 gives 33.33 and so 99.99. Zero is
    // handled first to avoid the division.
    const auto rounded = [&](double amount) {
        if (q == 0) return 0.0;
        const double price = text::round(amount / q, p);
        return text::round(q * price, p);
    };
    const double old_amount = numeric(head, "calcbedrag");
    if (double amount = scaled(old_amount); amount != old_amount) {
        amount = rounded(amount);
        head.set("calcbedrag", amount);
        // Both switches are off during `recalc` and get their saved values back directly after it.
        const int back = l_.iscalcback, automatic = l_.iscalcauto;
        l_.iscalcback = 0;
        l_.iscalcauto = 0;
        recalc(old_amount, amount);
        l_.iscalcback = back;
        l_.iscalcauto = automatic;
    }
    if (head.has_field("admibedrag")) {
        const double old_admi = numeric(head, "admibedrag");
        if (double amount = scaled(old_admi); amount != old_admi) {
            amount = rounded(amount);
            head.set("admibedrag", amount);
            recalcadmi(old_admi, amount);
        }
    }
}

// Adapts one row below an item whose quantity went from `old` to `q`. Text rows follow their
// formula or scale in proportion: from 10 to 15, a quantity of 4 becomes 6. Build-up lines with a
// production are recalculated; package rows and lines without one are scaled. An old quantity of
// zero gives no ratio, so nothing is scaled then.
void calc::carry_quantity(table& t, double old, double q, bool main, std::vector<long>& sub_items)
{
    const std::string pos = position(t);
    double v = numeric(t, "hoeveelhd");
    if (!is_build_up_code(pos)) {
        if (has_formula(t) || !trimmed_text(t, "excelname").empty())
            v = berekenformule(trimmed_text(t, "excelname"), t.get("formule").as_string(), old, q,
                               v);
        else if (old != 0)
            v = text::round(v * q / old, 2);
        t.set("hoeveelhd", v);
        const std::string item = item_of(t);
        if (pos == "00" && regelnr(t) == 1 && is_sub_item(item)) {
            set_if(t, "code_hvh", v != 0 ? "I" : "");
            xbase::position_guard keep(t);
            t.skip(-1);
            // The head row just before the text row has to carry the same quantity, but only if it
            // really belongs to this item.
            if (!t.bof() && item_of(t) == item && regelnr(t) == 0) t.set("hoeveelhd", v);
            // Back to the text row first, as its record number is the one to be noted.
            keep.restore();
            if (main) sub_items.push_back(t.recno());
        }
    } else if (is_package_head(t) || getproductie() == 0) {
        if (old != 0 && v != 0 && !(main && has_formula(t)))
            t.set("hoeveelhd", text::round(v / old * q, 2));
    } else {
        t.set("hoeveelhd",
              text::round(berekenhvhtarief(std::nullopt, {}, std::nullopt), quantity_decimals()));
    }
    if (pos == "CC" && numeric(t, "hvrtarief") != 0) {
        // A line's own reference scales along, from 20 to 30 when the item goes from 10 to 15. The
        // quantity is calculated again afterwards because the one above still used the old
        // reference.
        if (old != 0) t.set("hvrtarief", text::round(numeric(t, "hvrtarief") / old * q, 2));
        t.set("hoeveelhd", berekenhvhtarief(std::nullopt, {}, std::nullopt));
    }
    if (const std::string id = trimmed_text(t, "hiddenid"); !id.empty()) berekenformule2(id, true);
}

// The variant for administration: text row, preceding head row and the head's amount change, and
// the build-up lines are not walked here.
void calc::administration_quantity_typed(table& t, double old, double q, bool no_paint)
{
    t.set("hoeveelhd", q);
    xbase::position_guard keep(t);
    t.skip(-1);
    if (t.bof() || !is_head_row(t)) return;
    t.set("hoeveelhd", q);
    const std::string unit = text::upper(trimmed_text(t, "eenheid"));
    // With a currency as unit the quantity is itself the amount, so it is passed on as such
    // instead of being used to scale the old one.
    if (unit == "EUR" || unit == "GLD") {
        setinschrijfbedrag(t, q, std::nullopt);
    } else if (const double old_amount = numeric(t, "calcbedrag"); old_amount != 0) {
        const int p = price_decimals();
        double amount = old != 0 ? old_amount * q / old : 0;
        if (q != 0)
            amount = text::round(q * text::round(amount / q, p), p);
        else
            amount = 0;
        if (amount != old_amount) t.set("calcbedrag", amount);
    }
    if (!no_paint) window_->repaint();
}

} // namespace tarnok
