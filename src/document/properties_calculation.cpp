/*
 * Moves the calculation settings between `locals` and the plain structs the dialog edits, and
 * starts the recalculation that a change calls for. The two read functions change nothing.
 * `write_calculation` works in a fixed order, because the price rounding, the caption, the layer
 * conversion and the rounding question each start from settings stored just before them.
 * `write_surcharges` compares the values as formatted text and stops early when none differs.
 */
#include "document/properties_calculation.h"

#include "document/document_table.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <algorithm>
#include <filesystem>

namespace tarnok {

namespace {

// The unit prices of the item head rows rounded to 2 decimals and their amounts made
// quantity times price; the amounts summed into `s_totaal`.
void round_prices_to_2(xbase::table& t, locals& l, calc_interface& calc)
{
    xbase::position_guard keep(t);
    t.set_filter([&t] {
        return t.get("regelnr").as_number() == 0 &&
               document::position_code(t.get("indicatief").as_string()) == "00";
    });
    l.s_totaal = 0;
    const bool has_price = t.has_field("prijs");
    if (document::seek_row(t, "23")) {
        for (; !t.eof(); t.skip()) {
            if (text::alltrim(t.get("bestekdeel").as_string()) != "23" ||
                t.get("indicatief").as_string().starts_with("9"))
                break;
            double amount = t.get("calcbedrag").as_number();
            const double quantity = t.get("hoeveelhd").as_number();
            // Without an amount there is nothing to derive a price from, so the stored price is
            // only rounded. Otherwise the price comes from the amount: 100.00 for a quantity of 3
            // gives 33.33 and the amount becomes 99.99. An amount with quantity 0 stays as it is,
            // but still counts in the total.
            if (amount == 0) {
                if (has_price) t.set("prijs", text::round(t.get("prijs").as_number(), 2));
            } else if (quantity != 0) {
                const double price = text::round(amount / quantity, 2);
                amount = text::round(quantity * price, 2);
                if (has_price) t.set("prijs", price);
            }
            l.s_totaal += amount;
            t.set("calcbedrag", amount);
        }
    }
    calc.recalcall();
}

// Only the file name is lowered, not the set's name: "Werk.BST" with set "3 Basis" gives
// "werk.bst(3 Basis)". Set 0 or an unknown set leaves the bare file name.
std::string caption_of(const std::string& originalfilename, double calcset, calculation_window& w)
{
    std::string caption = text::lower(std::filesystem::path(originalfilename).filename().string());
    if (calcset > 0)
        if (const std::string name = w.getcalcdirname(calcset); !name.empty())
            caption += "(" + name + ")";
    return caption;
}

} // namespace

calculation_properties read_calculation_properties(const locals& l,
                                                   const std::vector<double>& calcsets)
{
    calculation_properties p;
    // A stored 0 reads as 1, the lowest of the two choices.
    p.iscalcauto = std::max(1, l.iscalcauto);
    p.project = l.tarieveninbestek == 3;
    p.s_projekt = text::padr(l.s_projekt, 10);
    p.niet929394 = l.calc_nietdoorrekenen929394 != 0;
    p.subpostafprijzen = l.subpostafprijzen;
    p.decimals = l.prijs_decimals;
    // Five decimals are offered only to a document that already has them.
    if (l.prijs_decimals == 5) p.decimal_choices = {2, 3, 5};
    if (std::find(calcsets.begin(), calcsets.end(), l.calcset) != calcsets.end())
        p.calcset = l.calcset;
    p.meer_lagen = l.level;
    p.lagen_enabled = !l.level;
    // Both sides are rounded to 3 decimals, so that a tiny binary difference in a stored 0.1 does
    // not hide the match. Without a match `afronding` stays empty and `write_calculation` leaves
    // the step alone.
    for (const auto& [caption, step] : afronding_steps)
        if (text::round(step, 3) == text::round(l.calc_afronding, 3)) p.afronding = step;
    p.afrondingboven = l.calc_afrondingboven;
    return p;
}

bool write_calculation(xbase::table& t, locals& l, const calculation_properties& p,
                       calc_interface& calc, calculation_window& w,
                       const std::string& originalfilename)
{
    l.iscalcauto = p.iscalcauto;
    l.tarieveninbestek = p.project ? 3 : 2;
    l.s_projekt = text::padr(p.s_projekt, 10);
    l.calc_nietdoorrekenen929394 = p.niet929394 ? 1 : 0;
    l.calc_tarievenkoppelen = false;
    l.subpostafprijzen = p.subpostafprijzen;
    // Of all changes only the one from 3 to 2 rewrites prices. The new number is stored first, so
    // that the recalculation at the end of the rounding already sees 2.
    if (p.decimals == 2 && l.prijs_decimals == 3) {
        l.prijs_decimals = 2;
        round_prices_to_2(t, l, calc);
    }
    l.prijs_decimals = p.decimals;
    // A set the list does not hold stays the document's.
    if (p.calcset) l.calcset = *p.calcset;
    w.set_caption(caption_of(originalfilename, l.calcset, w));
    // This goes one way: a document that has the layers is not converted back here, and
    // `lagen_enabled` is false for it.
    if (p.meer_lagen && !l.level) {
        l.level = true;
        calc.converteernaarlagen(false);
        calc.inschrijfprijzenrefresh("000000", "999999", true, "", false);
        w.scope(0);
    }
    // The old values are kept because the question is asked only after a real change, and then
    // with the new step already in `locals`.
    const double old_step = l.calc_afronding;
    const bool old_up = l.calc_afrondingboven;
    if (p.afronding) l.calc_afronding = *p.afronding;
    l.calc_afrondingboven = p.afrondingboven;
    if (l.calc_afronding != old_step || l.calc_afrondingboven != old_up)
        return calc.frmafronding();
    return false;
}

std::vector<surcharge_row> read_surcharges(const locals& l)
{
    // The fixed surcharge sits in column 11, behind the three percentages of columns 2 to 4, but
    // comes first in the struct.
    std::vector<surcharge_row> out;
    for (const auto& r : l.opslagen)
        out.push_back({text::rtrim(r[0]), text::rtrim(r[1]), text::val(r[11]), text::val(r[2]),
                       text::val(r[3]), text::val(r[4])});
    return out;
}

bool write_surcharges(xbase::table& t, locals& l, const std::vector<surcharge_row>& rows,
                      const std::function<void()>& normalise, calc_interface& calc)
{
    bool changed = false;
    // Rows are matched by position, not by `nummer`, so they must come in the order
    // `read_surcharges` gave. Surplus rows on either side are left out.
    for (std::size_t i = 0; i < rows.size() && i < l.opslagen.size(); ++i) {
        auto& stored = l.opslagen[i];
        const std::pair<std::size_t, std::string> columns[] = {
            {2, text::str(rows[i].opslag1, 5, 2)},
            {3, text::str(rows[i].opslag2, 5, 2)},
            {4, text::str(rows[i].opslag3, 5, 2)},
            {11, text::str(rows[i].vast1, 6, 2)}};
        // The comparison is on the padded text: 2.5 becomes " 2.50", so a stored "2.5" counts as
        // changed and is rewritten in the fixed width.
        for (const auto& [column, value] : columns) {
            if (stored[column] != value) changed = true;
            stored[column] = value;
        }
    }
    if (!changed) return false;
    {
        // The guard's scope closes before `recalcall`, which thus starts with the table's position
        // restored.
        xbase::position_guard keep(t);
        normalise();
    }
    calc.recalcall();
    return true;
}

} // namespace tarnok
