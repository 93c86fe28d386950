// Pricing a progress statement: the executed quantities of the print line table earned
// at their unit prices, overruns, surcharges, extra claims and discounts, into the
// statement totals.

#include "admin/admi_object.h"

#include "admin/statement_p.h"
#include "document/document_table.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"
#include "platform/xbase/guard.h"

#include <algorithm>
#include <map>

namespace tarnok {

using namespace detail;
using text::round;

namespace {

// The VAT accumulators of one call: the caller's where given, else the call's own.
struct vat_bases
{
    // Each slot refers to an optional in `t`, so `t` must outlive this object. An empty optional
    // starts its slot at 0 and stays empty; a given one is continued from its value.
    explicit vat_bases(statement_totals& t)
        : laag(t.tmbtwlaag), nul(t.tmbtwnul), wijzlaag(t.tmwijzbtwlaag), wijznul(t.tmwijzbtwnul)
    {
    }
    // The sums reach the caller's totals only here, at the end of the pricing call. Until then the
    // optionals hold their old values and code must read the slots' `v`.
    ~vat_bases()
    {
        laag.put();
        nul.put();
        wijzlaag.put();
        wijznul.put();
    }
    // A copy would write its own sums back to the same optionals, and the last one destroyed would
    // win.
    vat_bases(const vat_bases&) = delete;
    vat_bases& operator=(const vat_bases&) = delete;

    struct slot
    {
        explicit slot(std::optional<double>& o) : out(o), v(o.value_or(0)) {}
        void put()
        {
            if (out) *out = v;
        }
        std::optional<double>& out;
        double v;
    };
    slot laag, nul, wijzlaag, wijznul;

    void add(int btw, double amount, bool variation)
    {
        // Only the low (2) and zero (3) bases are kept; an amount with another `btw` is not
        // recorded here.
        if (btw == 2) (variation ? wijzlaag : laag).v += amount;
        if (btw == 3) (variation ? wijznul : nul).v += amount;
    }
};

// Leaves the table on the new line, so a caller that still needs its own row must go back to it.
// Names the table lacks are passed over, since its columns depend on the document and the layout.
void add_line(xbase::table& raw, const std::map<std::string, xbase::value>& fields)
{
    raw.append_blank();
    for (const auto& [name, v] : fields)
        if (raw.has_field(name)) raw.set(name, v);
}

bool has_item(xbase::table& raw, const char* item)
{
    const xbase::position_guard keep(raw);
    for (raw.go_top(); !raw.eof(); raw.skip())
        if (trimmed(raw, "bestekdeel") == "23" && item_of(raw) == item) return true;
    return false;
}

// The values of a head line the overrun lines copy.
std::map<std::string, xbase::value> copied(const xbase::table& raw,
                                           std::initializer_list<const char*> names)
{
    std::map<std::string, xbase::value> out;
    for (const char* n : names)
        if (raw.has_field(n)) out[n] = raw.get(n);
    return out;
}

} // namespace

// Prices the lines already gathered in `_rawtemp`. The tm totals run up to the span's end and the
// tot totals up to its start, so their difference is the span itself. Amounts are added to what
// `totals` already holds. `tlsplitsen` lists overruns in part 25 instead of under their item.
void admi_object::initreporttermijn2(const std::string& tcperiod, statement_totals& totals,
                                     bool tlsplitsen, bool tlcontrole)
{
    const ui::busy_pointer busy;
    xbase::table& raw = s_.select("_rawtemp");
    const bool sub = l_.s_deelopdracht;
    if (!sub) {
        // Step j hangs the percentage amount on the head line of 949990 or 918870, so a missing
        // one is added first, as a head line and a text line. Without a head line the amount would
        // never enter the totals.
        if (l_.admi_ukakwr == 0 && !has_item(raw, item_winst))
            for (double line : {0.0, 1.0})
                add_line(raw,
                         {{"bestekdeel", xbase::value("23")},
                          {"indicatief", xbase::value("94999000")},
                          {"regelnr", xbase::value(line)},
                          {"tekstrtf",
                           xbase::value("Uitvoeringskosten,algemene kosten,winst en risico")}});
        if (l_.admi_korting == 1 && !has_item(raw, item_korting))
            for (double line : {0.0, 1.0})
                add_line(raw, {{"bestekdeel", xbase::value("23")},
                               {"indicatief", xbase::value("91887000")},
                               {"regelnr", xbase::value(line)},
                               {"tekstrtf", xbase::value("Korting")}});
    }
    // With `regelnr` 99 this line is no head line, so the pricing below passes it by.
    add_line(raw, {{"bestekdeel", xbase::value("23")},
                   {"indicatief", xbase::value("99999999")},
                   {"regelnr", xbase::value(99.0)}});
    percentagesuaw();
    totals.percuitvoering = percuitvoering;

    // Rounds to what the price and amount columns hold: 12.3456 becomes 12.35 with 2 price
    // decimals and stays 12.3456 with 4.
    const int column_decimals = l_.prijs_decimals > 2 ? 5 : 2;
    const auto stored = [&](double x) { return round(x, column_decimals); };
    const int price_decimals = l_.prijs_decimals;
    const bool afwijking = settings_.afwijkingnietverrekenbaar == 1;
    xbase::table* admi = s_.find("admi");
    const std::map<std::string, item_record> records =
        admi ? item_records(*admi) : std::map<std::string, item_record>{};

    // Record numbers are collected first because the pricing appends lines and moves the row. They
    // keep the table's order, and ordinary items must come before the tail: tail amounts are built
    // from the ordinary items already priced.
    std::vector<long> heads;
    std::map<std::string, long> surcharge_lines;
    for (raw.go_top(); !raw.eof(); raw.skip()) {
        if (trimmed(raw, "bestekdeel") != "23" || raw.get("regelnr").as_number() != 0) continue;
        heads.push_back(raw.recno());
        const std::string item = item_of(raw);
        // Sub-orders pass their surcharges to these lines. Should an item have several head lines,
        // the first one receives them.
        if (!is_variation(raw) && (item == item_korting || item == item_uitvoering ||
                                   item == item_algemeen || item == item_winst))
            surcharge_lines.try_emplace(item, raw.recno());
    }

    vat_bases vat(totals);
    for (long n : heads) {
        raw.go(n);
        const std::string item = item_of(raw);
        const bool variation = is_variation(raw);
        // First digits 0 to 8 make an ordinary item and 9 a tail item. A line that is neither, and
        // no variation, is priced but enters no total.
        const bool ordinary = !item.empty() && item[0] >= '0' && item[0] < '9';
        const bool tail = text::left(item, 1) == "9";
        const std::string code = trimmed(raw, "code_hvh");
        const bool open = code == "O";
        const bool money = is_money_unit(raw.get("eenheid").as_string());
        const int btw = int(raw.get("btw").as_number());
        const double q0 = raw.get("hoeveelhd").as_number();
        const int inraam = int(raw.get("inraam").as_number());
        double e = raw.get("admitot").as_number();
        const double p_in_span = raw.get("admihvh").as_number();

        // a. The amount and the raise of settlement prices.
        double a = raw.get("admibedrag").as_number();
        raw.set("bedrag", xbase::value(stored(a)));
        // `inraam` chooses the raise for settlement prices: `percverreken2` for 2, none for 3,
        // `percverreken` otherwise. At 5 % a price of 10.00 becomes 10.50.
        const double r = inraam == 2 ? percverreken2 : inraam == 3 ? 0.0 : percverreken;
        const auto raised = [&](double x) { return round(x + x * r / 100, price_decimals); };

        // b. A variation's changed price, before and within the span.
        std::optional<double> w;
        if (variation && admi) {
            // For a money unit the amount serves as the quantity, which makes the price 1; items
            // starting with 95 keep their own quantity here.
            const bool money_q = money && text::left(item, 2) != "95";
            const double q = q0 == 0 || money_q ? a : q0;
            if (q != 0) raw.set("prijs", xbase::value(a / q));
            // `w` is the price of what was executed before the span, while `p` in step c prices
            // everything up to its end.
            w = raw.get("prijs").as_number();
            const auto rec = records.find(item + "*");
            if (rec != records.end() && rec->second.prijs != 0) {
                const double c = rec->second.prijs;
                // The date from which the changed price holds is the first ten characters of the
                // text. Take 100 units for 1000 and a new price of 12. Dated before the span, `w`
                // and `p` are both 12. Dated within it, `w` stays 10 while the amount becomes 1200
                // and so `p` 12. Dated after it, both stay 10.
                const text::date d = text::date::from_dmy(text::left(rec->second.afspraken, 10));
                if (d < startdatum)
                    w = c;
                else
                    w = !open && q != 0 ? a / q : raw.get("prijs").as_number();
                if (d <= enddatum) {
                    a = q * c;
                    raw.set("bedrag", xbase::value(stored(a)));
                }
            }
        }

        // c. Contract quantity and unit price.
        double c = 0, p = 0;
        // An open item has no contract quantity: `c` stays 0, and its price comes straight from
        // `prijs`.
        if (open) {
            p = raw.get("prijs").as_number();
            raw.set("hoeveelhd", xbase::value(0.0));
            raw.set("bedrag", xbase::value(0.0));
        } else {
            c = q0;
            // Without a quantity, or with a money unit, the amount becomes the quantity: 2500
            // gives quantity 2500 at price 1. If the amount is zero too, the price falls back on
            // `prijs`.
            if (q0 == 0 || money) {
                c = a;
                raw.set("hoeveelhd", xbase::value(a));
            }
            p = c != 0 ? a / c : raw.get("prijs").as_number();
        }
        // Written and read back so that everything below reckons with the price the line shows. An
        // amount of 100 for 3 units gives 33.33 at two decimals, and 3 units then earn 99.99.
        raw.set("eh_prijs", xbase::value(stored(p)));
        p = raw.get("eh_prijs").as_number();
        if (!w) w = p;
        const double p_raised = raised(p);

        // d. Quantity before the span; complete at contract.
        double b = e - p_in_span;
        const bool complete =
            raw.get("gereed").as_logical() &&
            (code == "N" || (code.empty() && tail && text::left(item, 2) != "95"));
        // A completed line counts at its full contract quantity, whatever was measured: contract
        // 80 with 60 executed gives 80. Only a completion date before the span lifts the earlier
        // quantity as well; otherwise the rest falls within the span.
        if (complete) {
            const text::date done = raw.get("dategereed").as_date();
            if (!done.empty() && done < startdatum) b = c;
            e = c;
            raw.set("admitot", xbase::value(e));
        }

        // `k` is the quantity the line itself is paid for. A sub-order skips steps f and g and is
        // paid for all that was executed.
        double k = e;
        if (!sub) {
            // f. Overruns up to the span's end.
            if (!open && e != 0 && passes(e, c)) {
                bool add = false;
                double x = 0, in_span = 0, price = 0, amount = 0;
                // For code N only what exceeds the contract by more than 10 % is paid: contract
                // 100 and executed 125 give 125 - 110 = 15. At 105 the result is 0, but the line
                // is still added.
                if (code == "N" && !variation && l_.admi_overschrijdingennv) {
                    x = std::max(e - (c + round(c / 10, 2)), 0.0);
                    price = stored(ordinary && !afwijking ? p_raised : p);
                    amount = round(price * x, 2);
                    in_span = std::min(e - b, x);
                    add = c != 0;
                } else {
                    // Here the whole excess counts. It is priced for code V and for variations;
                    // other lines list the quantity with price and amount 0. The span's share is
                    // never more than the excess: with contract 100, 120 before and 125 now, it is
                    // 5 of 25.
                    x = e - c;
                    in_span = std::min(e - b, x);
                    const double star = ordinary && !variation ? p_raised : p;
                    add = !(variation && c == 0);
                    if (code == "V" || variation) {
                        price = stored(star);
                        amount = round(price * x, 2);
                    }
                }
                if (add) {
                    // Taken while the table is still on the head line, since the code below moves
                    // the row.
                    auto line = copied(raw, {"indicatief", "versie_rb", "eenheid", "code_hvh",
                                             "btw", "wpakket", "post", "wijziging", "inraam",
                                             "postext", "hoeveelhd"});
                    line["eh_prijs"] = xbase::value(price);
                    line["bedrag"] = xbase::value(amount);
                    line["admitot"] = xbase::value(x);
                    const long here = raw.recno();
                    if (tlsplitsen && !variation) {
                        raw.skip();
                        const bool text_line = !raw.eof() && raw.get("regelnr").as_number() == 1 &&
                                               item_of(raw) == item &&
                                               is_variation(raw) == variation;
                        auto texts = copied(raw, {"tekst", "tekstrtf"});
                        raw.go(here);
                        auto head = copied(raw, {"tekst", "tekstrtf"});
                        line["bestekdeel"] = xbase::value("25");
                        line["admihvh"] = xbase::value(in_span);
                        for (double rn : {0.0, 1.0}) {
                            auto l = line;
                            l["regelnr"] = xbase::value(rn);
                            for (const auto& [f, v] : rn == 0 || !text_line ? head : texts)
                                l[f] = v;
                            add_line(raw, l);
                        }
                    } else {
                        // `regelnr` 2 keeps this line from being taken for a head line of part 23.
                        line["bestekdeel"] = xbase::value("23");
                        line["regelnr"] = xbase::value(2.0);
                        line["admihvh"] = xbase::value(0.0);
                        line["tekst"] = xbase::value("*** Overschrijding ***");
                        line["tekstrtf"] = xbase::value("*** Overschrijding ***");
                        add_line(raw, line);
                    }
                    // Adding lines moved the row; the steps below must write to the head line
                    // again.
                    raw.go(here);
                    // The excess is booked apart from the line's own capped amount: contract 100,
                    // executed 130 at 10.00 gives 1000 on the line and, without a raise, 300 here.
                    if (variation) {
                        totals.tmwijziging += amount;
                        vat.add(btw, amount, true);
                    } else if (code == "V" || code == "N") {
                        totals.tmmeerwerk += amount;
                        vat.add(btw, amount, false);
                    }
                }
            }
            // g. Overruns before the span, and the capped quantity.
            if (!open && b != 0 && passes(b, c)) {
                // The same rules for the quantity before the span, but only into the totals,
                // without a line. Variations use `w`, and code N again leaves the first 10 %
                // unpaid: contract 100 and 120 before give 10.
                if (code == "V" || variation) {
                    const double o = b - c;
                    if (!variation)
                        totals.totmeerwerk += round(stored(ordinary ? p_raised : p) * o, 2);
                    else
                        totals.totwijziging += round(*w * o, 2);
                } else if (code == "N" && l_.admi_overschrijdingennv) {
                    const double o = std::max(b - c - round(c / 10, 2), 0.0);
                    const double star = ordinary && !variation && !afwijking ? p_raised : p;
                    totals.totmeerwerk += round(stored(star) * o, 2);
                }
            }
            // Caps the quantity at the contract, towards zero: 130 against 100 gives 100, and -70
            // against -50 gives -50. Open items have no cap.
            k = open ? e : c >= 0 ? std::min(e, c) : std::max(e, c);
        }

        // h. The line's amount.
        double amount = complete && code == "N" ? round(c * p, 2) : round(k * p, 2);
        raw.set("bedrag", xbase::value(amount));

        // i. Surcharges of a sub-order pass to its tail lines.
        if (sub && ordinary && inraam != 3) {
            // Each share is added to the tail line's quantities, which that line reads when its
            // own turn comes. An amount of 1000, of which 600 before the span, at 5 % adds 50 to
            // `admitot` and 30 to `admivorig`, leaving 20 for the span. The discount is taken only
            // over items with `inraam` 1.
            const double t0 = round(round(b, 3) * p, 2);
            const long here = raw.recno();
            const std::pair<const char*, double> shares[] = {{item_korting, perckorting},
                                                             {item_uitvoering, percuitvoering},
                                                             {item_algemeen, percalgemenekosten},
                                                             {item_winst, percwinst}};
            for (const auto& [tail_item, s] : shares) {
                const auto at = surcharge_lines.find(tail_item);
                if (at == surcharge_lines.end()) continue;
                if (tail_item == std::string(item_korting) && inraam != 1) continue;
                raw.go(at->second);
                const double tot = raw.get("admitot").as_number() + round(amount * s / 100, 2);
                const double vorig = raw.get("admivorig").as_number() + round(t0 * s / 100, 2);
                raw.set("admitot", xbase::value(tot));
                raw.set("admivorig", xbase::value(vorig));
                raw.set("admihvh", xbase::value(tot - vorig));
                if (tail_item != std::string(item_korting)) raw.set("bedrag", xbase::value(tot));
            }
            raw.go(here);
        }

        // j. Totals.
        const double before_c = c >= 0 ? std::min(b, c) : std::max(b, c);
        if (variation) {
            if (money || raw.get("hoeveelhd").as_number() == 0) {
                amount = round(k * p, 2);
                raw.set("bedrag", xbase::value(amount));
            }
            // Up to the span's end the variation counts at `p`, before it at `w`, so a price
            // change within the span also revalues the earlier quantity.
            totals.tmwijziging += amount;
            vat.add(btw, amount, true);
            if (money && raw.get("hoeveelhd").as_number() == 0)
                totals.totwijziging += round(b * *w, 2);
            else if (open)
                totals.totwijziging += round(round(b, 3) * *w, 2);
            else
                totals.totwijziging += round(round(before_c, 3) * *w, 2);
        } else if (ordinary) {
            totals.tmsub += amount;
            vat.add(btw, amount, false);
            totals.totsub +=
                sub || open ? round(round(b, 3) * p, 2) : round(round(before_c, 3) * p, 2);
        } else if (tail) {
            // A percentage of the subtotals summed so far: at 6 %, 20000 up to the end and 15000
            // before the span give 1200 and 900. With a zero subtotal, or when the percentage does
            // not apply, the line keeps its own amount, and its earlier quantity is taken as
            // money, without a price.
            if (item == item_winst && totals.tmsub != 0 && l_.admi_ukakwr == 0 && !sub) {
                amount = round(totals.tmsub * percuawtermijn / 100, 2);
                totals.totstaart += round(totals.totsub * percuawtermijn / 100, 2);
            } else if (item == item_korting && totals.tmsub != 0 && l_.admi_korting == 1 && !sub) {
                amount = round(totals.tmsub * perckorting / 100, 2);
                totals.totstaart += round(totals.totsub * perckorting / 100, 2);
            } else {
                totals.totstaart +=
                    open || sub ? round(round(b, 3), 2) : round(round(before_c, 3), 2);
            }
            raw.set("bedrag", xbase::value(amount));
            totals.tmstaart += amount;
            vat.add(btw, amount, false);
        }
    }

    if (sub) {
        const std::pair<const char*, double> shares[] = {{item_korting, perckorting},
                                                         {item_uitvoering, percuitvoering},
                                                         {item_algemeen, percalgemenekosten},
                                                         {item_winst, percwinst}};
        // Done after the pricing, which reads the unit to recognise money and overwrites
        // `eh_prijs`; set earlier, the percentage would be lost.
        for (raw.go_top(); !raw.eof(); raw.skip())
            for (const auto& [tail_item, s] : shares)
                if (trimmed(raw, "bestekdeel") == "23" && item_of(raw) == tail_item) {
                    raw.set("eenheid", xbase::value("%"));
                    raw.set("eh_prijs", xbase::value(s));
                }
    }

    // Claims and discounts must be in the totals before the check below, which compares both with
    // what was paid.
    claim_sums claims;
    initreportdeclaraties(false, claims, &raw);
    initreportkortingen(false, claims, &raw);
    totals.totextradeclaraties += claims.totextradeclaraties;
    totals.tmextradeclaraties += claims.tmextradeclaraties;
    totals.totkortingen += claims.totkortingen;
    totals.tmkortingen += claims.tmkortingen;
    double decl_laag = tmdeclbtwlaag, decl_nul = tmdeclbtwnul;
    if (totals.tmdeclbtwlaag) *totals.tmdeclbtwlaag += decl_laag;
    if (totals.tmdeclbtwnul) *totals.tmdeclbtwnul += decl_nul;

    if (tcperiod == "termijn" && tlcontrole) {
        // The VAT bases up to the span's end cover variations and claims as well.
        vat.laag.v += vat.wijzlaag.v + decl_laag;
        vat.nul.v += vat.wijznul.v + decl_nul;
        // Comes after all additions to the tot totals, because it compares them and then replaces
        // them with the paid amounts.
        check_fixed_periods(totals);
    }
    s_.select("_rawtemp");
    raw.go_top();
}

} // namespace tarnok
