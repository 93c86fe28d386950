// The final account: the deviations of every executed quantity from the contract, set
// against the contract sum and what the fixed periods paid, with the VAT bases of every
// kind and the text that explains them.

#include "admin/admi_object.h"

#include "admin/statement_p.h"
#include "app/datafolder/temp_tables.h"
#include "document/document_table.h"
#include "document/head_row_amount.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"
#include "platform/xbase/guard.h"

#include <cmath>

namespace tarnok {

using namespace detail;
using text::round;

namespace {

// The first day on which 21 percent counts as the current high rate; 30 September 2012 still gives
// 19.
const text::date rate_change = text::date::from_ymd(2012, 10, 1);

// An amount right-aligned in 10 characters with 2 decimals; ten asterisks when wider.
std::string amount10(double x)
{
    // Formatting 40 wide first keeps every digit, so the length test sees the real width:
    // 1234567.50 is 10 characters and fits, while the same amount with a minus sign is 11 and
    // becomes asterisks.
    const std::string s = text::alltrim(text::str(x, 40, 2));
    return text::len(s) > 10 ? std::string(10, '*') : text::padl(s, 10);
}

std::string rate4(double rate)
{
    return text::str(rate, 4, 1);
}

// A block of the explanation: its heading and its lines, the high lines at the rate of
// the final account, which is known only at the end.
struct vat_block
{
    // The heading carries its own colon, and `high`, `low` and `zero` are the bases without tax;
    // the tax itself is worked out when the block is rendered.
    std::string heading;
    double high = 0, low = 0, zero = 0;
    bool low_zero = true; // the low and zero lines as well
};

// The tax is rounded once over the whole base, not per item: a base of 1000 at 21 gives 210.00.
std::string high_line(double base, double rate)
{
    return "BTW hoog: " + rate4(rate) + "% over " + amount10(base) + " = " +
           amount10(round(base * rate / 100, 2));
}

// The tax comes from the caller because the period lines at the end show it without its sign,
// while the blocks keep the sign.
std::string low_line(double base, double vat)
{
    return "BTW laag: " + rate4(6) + "% over " + amount10(base) + " = " + amount10(vat);
}

std::string render(const vat_block& b, double rate)
{
    std::string out = b.heading + "\r\n" + high_line(b.high, rate) + "\r\n";
    if (b.low_zero) {
        out += low_line(b.low, round(b.low * 6 / 100, 2)) + "\r\n";
        out += "BTW geen:  0,0% over " + amount10(b.zero) + "\r\n";
    }
    return out + "\r\n";
}

// Looks at the first three letters only, whatever their case, so a longer unit that starts with
// one of them counts as money too.
bool begins_money(const std::string& unit)
{
    const std::string u = text::upper(text::alltrim(unit));
    return text::left(u, 3) == "GLD" || text::left(u, 3) == "EUR";
}

double field_amount(const std::string& field)
{
    return text::val(text::alltrim(field));
}

} // namespace

// Works in two passes. The first collects claims, discounts and payments; the second gathers all
// executed quantities into `_rawtemp`, settles each head line there, removes the lines without a
// deviation and adds the claims and discounts. The figures end up in `f`, the explanation in
// `f.lclogtext`, and the lines stay in `_rawtemp` for the report.
void admi_object::initreportafrekenstaat(int tnverwachting, final_account_figures& f,
                                         const final_account_inputs& in)
{
    const ui::busy_pointer busy;
    const bool forecast = tnverwachting == 1;
    f.naanneemsom = f.nafrtermijnen = f.nwijzigingen = f.nvmeerwerk = f.nvminderwerk = 0;
    f.nnmeerwerk = f.nnminderwerk = f.noverige = f.nmmtotaal = f.nextradeclaraties = 0;
    f.nkortingen = 0;

    // The current high rate.
    const xbase::table* own = s_.find(host_.name());
    const bool d83 = own && own->has_field("d831");
    // A table with the column `d831` gets 16 percent whatever the date, because that test goes
    // first.
    const double h = d83 ? 16.0 : today() >= rate_change ? 21.0 : 19.0;

    // The claims and discounts of the span, through a progress statement of its own.
    initreporttermijn();
    // The low and zero parts of the claims are dereferenced just below, so the totals must be made
    // with their VAT parts.
    auto pass = statement_totals::with_vat();
    initreporttermijn2("afrekening", pass, false, false);
    // Only the low and zero parts are known separately; the high base is what remains. Claims of
    // 1000 with 200 low and 100 zero leave 700 high.
    const double decl_laag = *pass.tmdeclbtwlaag, decl_nul = *pass.tmdeclbtwnul;
    const vat_block claims_block{
        "BTW extra declaraties:", pass.tmextradeclaraties - decl_laag - decl_nul, decl_laag,
        decl_nul};

    // Paid in the periods.
    const int last = getlaatstetermijn();
    fixed_period_sums paid;
    getbedragentottermijn(last + 1, paid);
    // Kept positive for now, because it is compared with the amount the user confirmed; it turns
    // negative once that choice is made.
    f.nafrtermijnen = std::fabs(paid.tnsubtotaal + paid.tnstaart + paid.tnmeerwerk +
                                paid.tnwijziging + paid.tnextradeclaraties + paid.tnkortingen);
    f.pninhoudingbedrag = l_.admi_inhouding && l_.admi_inhoudingbedrag != 0
                              ? std::fabs(l_.admi_inhoudingbedrag)
                              : 0.0;
    const double h19 = paid.tnbtwhoog2000, h21 = paid.tnbtwhoog2001, l6 = paid.tnbtwlaag;
    // Each rate is rounded by itself before adding. With 1000 at 19 percent, 500 at 6 percent and
    // 100 withheld at a current rate of 21, this is -(190 + 30) + 21 = -199.
    f.nbtwafrtermijnen =
        -std::fabs(round(h19 * 19 / 100, 2) + round(h21 * 21 / 100, 2) + round(l6 * 6 / 100, 2)) +
        std::fabs(round(f.pninhoudingbedrag * h / 100, 2));

    // The amounts the user confirmed.
    const std::string& kind = in.afdruk;
    // The kind of print decides which payments count: some set off nothing, the period overview
    // takes only the other payments, and the rest use both confirmed amounts.
    if (in.visi) {
        f.nafrtermijnen = f.noverige = 0;
    } else if (text::left(kind, 12) == "nacalculatie" || kind == "admibudget" ||
               kind == "kostenverdeling" || kind == "tarievensamenvatting") {
        f.nafrtermijnen = f.noverige = 0;
    } else if (kind == "overzichttermijnen") {
        f.nafrtermijnen = 0;
        f.noverige = field_amount(in.bedragoverigebetalingen);
    } else {
        const double confirmed = field_amount(in.afgerekendintermijnen);
        // Compared in cents, so that a mere rounding difference keeps the VAT per rate worked out
        // above. A changed amount has no split over rates, so all of it is taxed at the current
        // high rate: 1000 at 21 gives -210.
        if (round(confirmed, 2) != round(f.nafrtermijnen, 2)) {
            f.nafrtermijnen = confirmed;
            f.nbtwafrtermijnen = -std::fabs(round(f.nafrtermijnen * h / 100, 2));
        }
        f.noverige = field_amount(in.bedragoverige);
    }
    f.nextradeclaraties = pass.tmextradeclaraties;
    f.nkortingen = pass.tmkortingen;

    // The claim and discount totals are already copied, so the working table can be cleared before
    // `gather` fills `_rawtemp` for the second pass.
    delrawtemp(&s_);
    percentagesuaw();
    // Payments are a deduction from here on, whichever sign the confirmed amount had.
    f.nafrtermijnen = -std::fabs(f.nafrtermijnen);
    f.naanneemsom = f.nvmeerwerk = f.nvminderwerk = f.nnmeerwerk = f.nnminderwerk = 0;
    f.nmmtotaal = 0;

    // Every executed quantity, whatever its date.
    gather_request g;
    g.whole = true;
    g.headings = false;
    g.tail_items = l_.admi_ukakwr == 1 || forecast;
    g.final_account = true;
    g.forecast = forecast;
    gather(s_, l_, g);
    xbase::table& raw = s_.get("_rawtemp");
    // The settling below writes prices and amounts to head lines of part 23 only; clearing them
    // here leaves the other gathered lines without money.
    for (raw.go_top(); !raw.eof(); raw.skip()) {
        raw.set("bedrag", xbase::value(0.0));
        raw.set("eh_prijs", xbase::value(0.0));
    }

    // The contract sum, without the open items.
    f.naanneemsom = l_.s_totaaladmi + l_.s_subtotadmi;
    if (l_.s_open) {
        xbase::table& zp = s_.get("zp");
        // The guard is made before the filter goes, so that it records the position from before
        // the walk over all rows.
        const xbase::position_guard keep(zp);
        zp.clear_filter();
        for (zp.go_top(); !zp.eof(); zp.skip())
            if (trimmed(zp, "bestekdeel") == "23" && zp.get("regelnr").as_number() == 0 &&
                document::position_code(text::rtrim(zp.get("indicatief").as_string())) == "00" &&
                trimmed(zp, "code_hvh") == "O" && item_of(zp) != item_som91)
                f.naanneemsom -= document::head_row_amount(zp, "admibedrag");
    }

    vat_block tender{"BTW inschrijvingsstaat:"};
    getbtwinschrijfstaat(tender.high, tender.low, tender.zero);

    // Settling the head lines.
    const int column_decimals = l_.prijs_decimals > 2 ? 5 : 2;
    const bool afwijking = settings_.afwijkingnietverrekenbaar == 1;
    xbase::table* admi = s_.find("admi");
    // Without an open `admi` table the map stays empty, so no line finds a changed price and each
    // falls back on its contract price.
    const std::map<std::string, item_record> records =
        admi ? item_records(*admi) : std::map<std::string, item_record>{};
    double tmwijziging = 0, wijz_laag = 0, wijz_nul = 0, mm_laag = 0, mm_nul = 0, subtotal = 0;
    // Record numbers are collected first because the settling loop moves through the table itself,
    // and removals wait until after it so that the line following a head can still be found.
    std::vector<long> heads, dropped;
    for (raw.go_top(); !raw.eof(); raw.skip())
        if (trimmed(raw, "bestekdeel") == "23" && raw.get("regelnr").as_number() == 0)
            heads.push_back(raw.recno());
    for (long n : heads) {
        raw.go(n);
        const std::string item = item_of(raw);
        const bool variation = is_variation(raw);
        // Items starting with 9 are left out: they get no raised price and do not count in the
        // subtotal for the percentage.
        const bool ordinary = !item.empty() && item[0] >= '0' && item[0] < '9';
        const std::string code = trimmed(raw, "code_hvh");
        const bool open = code == "O";
        const std::string unit = raw.get("eenheid").as_string();
        const bool money = begins_money(unit);
        const double q0 = raw.get("hoeveelhd").as_number();
        const double e = raw.get("admitot").as_number();

        const double a = raw.get("admibedrag").as_number();
        raw.set("bedrag", xbase::value(round(a, column_decimals)));
        double c = q0;
        // Without a quantity, or with a money unit, the contract amount serves as the quantity. An
        // amount of 5000 then gives a price of 5000 / 5000 = 1, and the deviation is directly an
        // amount.
        if (q0 == 0 || money) {
            c = a;
            raw.set("hoeveelhd", xbase::value(a));
        }
        double d = 0;
        bool drop = false, beyond = false;
        if (open) {
            // An open item has no contract quantity to compare with, so everything executed
            // counts, at the item's own price.
            raw.set("eh_prijs",
                    xbase::value(round(raw.get("prijs").as_number(), column_decimals)));
            raw.set("bedrag", xbase::value(0.0));
            d = e;
        } else {
            // Variations and contract items can share an item number; the last character, a star
            // or a blank, keeps their records apart.
            const auto rec = records.find(item + (variation ? "*" : " "));
            const double changed = rec == records.end() ? 0.0 : rec->second.prijs;
            double price = 0;
            // With this setting the record's price is used even when it is 0, so a deviation on
            // such an item is then listed without an amount.
            if (code == "N" && afwijking) {
                price = money ? 1.0 : changed;
            } else if (changed != 0) {
                price = changed;
            } else if (c != 0) {
                // An amount of 1000 for 40 units gives 25; with a `percverreken` of 10 an ordinary
                // item is settled at 27.50.
                price = a / c;
                if (ordinary && !variation)
                    price = round(price + price * percverreken / 100, l_.prijs_decimals);
            } else {
                // Reached only when quantity and contract amount are both 0, so there is nothing
                // to divide.
                price = raw.get("prijs").as_number();
            }
            if (variation && is_money_unit(unit) && raw.get("hoeveelhd").as_number() == 0)
                price = 1;
            raw.set("eh_prijs", xbase::value(round(price, column_decimals)));
            // Absolute, so that negative contract quantities get a band as well: both 200 and -200
            // give 20.
            const double band = std::fabs(c / 10);
            if (e == c) {
                // A variation stays in the list even without a deviation, because it is settled on
                // its whole quantity further down.
                drop = !variation;
            } else if (variation) {
                d = e;
            } else if (code == "V" || code == "M" || code == "A") {
                // These codes settle the deviation from the first unit; passing the 10 percent
                // only adds the mark.
                d = e - c;
                beyond = std::fabs(e - c) > band;
            } else if (text::left(item, 2) == "91") {
                drop = true;
            } else if (std::fabs(e - c) > band) {
                // Only the part outside the band is settled. With a contract of 100, an executed
                // 125 gives 125 - 110 = 15 and an executed 80 gives 80 - 90 = -10. The tenth has
                // the sign of the contract, so the band also widens outwards for negative
                // quantities.
                beyond = true;
                d = std::fabs(e) > std::fabs(c) ? e - (c + round(c / 10, 2))
                                                : e - (c - round(c / 10, 2));
            } else {
                // Up to and including 10 percent nothing is settled: 110 against 100 disappears
                // from the statement.
                drop = true;
            }
        }
        if (drop) {
            dropped.push_back(n);
            // The record directly after the head goes along when it is a line below that head. The
            // table has now moved, so nothing more may be read for this item.
            raw.skip();
            if (!raw.eof() && raw.get("regelnr").as_number() != 0) dropped.push_back(raw.recno());
            continue;
        }
        if (beyond) raw.set("c10perc", xbase::value("X"));
        // Read back from the column, so that the amount follows from the rounded price shown
        // beside it.
        const double price = raw.get("eh_prijs").as_number();
        double amount = round(d * price, 2);
        raw.set("admihvh", xbase::value(d));
        raw.set("bedrag", xbase::value(amount));

        if (open) {
            if (!variation) f.nopen += amount;
        } else if (variation) {
            // Based on the whole executed quantity instead of `d`, which is 0 when executed and
            // contract quantity are equal.
            amount = round(price * e, 2);
            raw.set("admihvh", xbase::value(e));
            raw.set("bedrag", xbase::value(amount));
            tmwijziging += amount;
        } else if (code == "V") {
            (amount > 0 ? f.nvmeerwerk : f.nvminderwerk) += amount;
        } else if (code == "A") {
            // Code A keeps its deviation visible but counts for no money, in the totals as well as
            // on the line.
            raw.set("eh_prijs", xbase::value(0.0));
            raw.set("bedrag", xbase::value(0.0));
            amount = 0;
        } else {
            (amount > 0 ? f.nnmeerwerk : f.nnminderwerk) += amount;
        }
        if (ordinary && !variation) subtotal += amount;
        const int btw = int(raw.get("btw").as_number());
        // VAT codes other than 2 and 3 are not added up here; they end in the high base, which is
        // total minus low minus zero.
        if (btw == 2) (variation ? wijz_laag : mm_laag) += amount;
        if (btw == 3) (variation ? wijz_nul : mm_nul) += amount;
    }
    // Added before `mm_total` is taken, and to neither the low nor the zero sum, so the percentage
    // is taxed at the high rate. A subtotal of 10000 at 5 percent adds 500.
    if (l_.s_open && l_.s_overeenkomst && l_.s_versie >= 2005)
        f.nopen += round(subtotal * percuawtermijn / 100, 2);

    const double mm_total =
        f.nvmeerwerk + f.nvminderwerk + f.nnmeerwerk + f.nnminderwerk + f.nopen;
    const vat_block mm{"BTW meer- en minderwerk:", mm_total - mm_laag - mm_nul, mm_laag, mm_nul};
    f.nwijzigingen = tmwijziging;
    const vat_block wijz{"BTW bestekswijzigingen:", tmwijziging - wijz_laag - wijz_nul, wijz_laag,
                         wijz_nul};
    f.nmmtotaal = f.nvmeerwerk + f.nvminderwerk + f.nnmeerwerk + f.nnminderwerk + f.nwijzigingen +
                  f.nextradeclaraties + f.nopen;

    std::vector<vat_block> blocks = {tender, mm, wijz, claims_block};
    double ten = 0;
    if (!in.visi) {
        if (in.a_afrekengeen10procent == 0) {
            // Applies only when the balance is negative: -5000 gives a base of 500, and a positive
            // balance gives 0.
            ten = f.nmmtotaal < 0 ? round(-f.nmmtotaal * 0.10, 2) : 0.0;
            blocks.push_back({"BTW 10% regeling:", ten, 0, 0, false});
        }
        blocks.push_back({"BTW overige:", f.noverige, 0, 0, false});
        blocks.push_back({"BTW kortingen:", f.nkortingen, 0, 0, false});
        blocks.push_back({"BTW inhoudingsbedrag:", f.pninhoudingbedrag, 0, 0, false});
    }
    f.tmbtwhoog =
        mm.high + ten + f.noverige + f.nkortingen + tender.high + wijz.high + claims_block.high;
    f.tmbtwlaag = mm.low + tender.low + wijz_laag + decl_laag;
    f.tmbtwnul = mm.zero + tender.zero + wijz_nul + decl_nul;

    // The lines: variations apart, deviations only, the claims and discounts after them.
    for (long n : dropped) {
        raw.go(n);
        raw.remove();
    }
    std::vector<long> variations, others;
    for (raw.go_top(); !raw.eof(); raw.skip()) {
        // Item 99 is tested before the variation mark, so a variation on such an item is removed
        // too. Parts after 23 are left as they are.
        const std::string part = trimmed(raw, "bestekdeel");
        if (part < "23" || (part == "23" && text::left(item_of(raw), 2) == "99"))
            others.push_back(raw.recno());
        else if (part == "23" && is_variation(raw))
            variations.push_back(raw.recno());
    }
    for (long n : others) {
        raw.go(n);
        raw.remove();
    }
    for (long n : variations) {
        raw.go(n);
        raw.set("bestekdeel", xbase::value("26"));
    }
    // Called after the removals, so that the added lines escape them. The sums in `all` are not
    // read, since the figures were taken from the first pass.
    claim_sums all;
    initreportdeclaraties(true, all, &raw);
    initreportkortingen(true, all, &raw);

    // Periods with only 19 percent keep the final account at 19, and periods with both rates give
    // 21. The blocks show this rate, so their text can be made only now.
    f.btwhoog = h19 != 0 && h21 == 0 ? 19.0 : h19 != 0 && h21 != 0 ? 21.0 : h;
    f.btwlaag = 6.0;
    f.btwnul = 0.0;

    std::string text = "\r\n";
    for (const vat_block& b : blocks)
        text += render(b, f.btwhoog);
    if (h19 != 0 || h21 != 0 || l6 != 0) {
        // The withheld amount is deducted once, from the 19 percent base if there is one and
        // otherwise from the 21 percent base: 1000 at 21 with 50 withheld shows 950 and 199.50.
        const double w = f.pninhoudingbedrag, w2 = h19 != 0 ? 0.0 : w;
        text += "BTW afgerekend in termijnen:";
        if (h19 != 0)
            text += "\r\nBTW hoog: 19.0% over " + amount10(h19 - w) + " = " +
                    amount10(std::fabs(round((h19 - w) * 19 / 100, 2)));
        if (h21 != 0)
            text += "\r\nBTW hoog: 21.0% over " + amount10(h21 - w2) + " = " +
                    amount10(std::fabs(round((h21 - w2) * 21 / 100, 2)));
        text += "\r\n" + low_line(l6, std::fabs(round(l6 * 6 / 100, 2)));
    } else {
        text += "Geen BTW afgerekend in de termijnen";
    }
    // Turns the decimal points into commas over the whole text, so a heading with a point in it
    // would change as well.
    for (char& ch : text)
        if (ch == '.') ch = ',';
    f.lclogtext = text;
    // The caller finds the result as the selected table, on its first line.
    raw.go_top();
    s_.select("_rawtemp");
}

} // namespace tarnok
