// The price-index risk settlement: per risk share, billing period and calendar month the
// change of the share's index against its month of reference, as rows of the print line
// table, and their total.

#include "admin/admi_object.h"

#include "admin/statement_p.h"
#include "admin/tender_date.h"
#include "app/datafolder/print_entry.h"
#include "app/datafolder/temp_tables.h"
#include "document/document_table.h"
#include "document/settings_rows.h"
#include "document/start_tables.h"
#include "platform/files/folders.h"
#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"
#include "platform/xbase/guard.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <tuple>

namespace tarnok {

using namespace detail;

namespace {

// One risk share (a row of the work table `risico`).
struct share
{
    // An empty postnr marks a share over the whole work; otherwise it is the six-character item
    // number. The amount of the share (prodbedrag) is measured against postbedrag, and datum holds
    // the share's own reference date as text, empty when it has none.
    std::string product, postnr, postext;
    double postbedrag = 0, prodbedrag = 0, percentage = 0;
    std::string datum, tekst;
};

// Line breaks are dropped without a blank in their place, so "ab\r\ncd" becomes "abcd". The work
// table field for this text holds a single line.
std::string one_line(std::string s)
{
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n'; }),
            s.end());
    return text::rtrim(s);
}

// Looks at the hyphens on places 3 and 6, as in "01-02-2020"; the digits are not checked. Padding
// to six characters lets a short or empty text answer false.
bool is_date_text(const std::string& afspraken)
{
    const std::string a = text::padr(afspraken, 6);
    return text::substr(a, 3, 1) == "-" && text::substr(a, 6, 1) == "-";
}

// Monthly index values by year, month and code; a decimal comma reads as a point.
using index_values = std::map<std::tuple<int, int, std::string>, double>;

// Without a table the result is empty, and each lookup then falls back on the value its caller
// gives for a missing month. The guard puts the table back where the caller had it.
index_values read_index(xbase::table* t)
{
    index_values out;
    if (!t) return out;
    const xbase::position_guard keep(*t);
    t->clear_filter();
    // The month number may be stored as a number or as text, depending on the table; the field
    // type is asked once, before the loop.
    const bool numeric_month =
        t->field(t->require_field("maandnr")).type != xbase::field_type::character;
    for (t->go_top(); !t->eof(); t->skip()) {
        std::string w = t->get("waarde").as_string();
        std::replace(w.begin(), w.end(), ',', '.');
        const int month = numeric_month ? int(t->get("maandnr").as_number())
                                        : int(text::val(t->get("maandnr").as_string()));
        // try_emplace keeps the first row met for a year, month and code; a later duplicate
        // changes nothing.
        out.try_emplace(
            {int(text::val(t->get("jaar").as_string())), month, trimmed(*t, "indexcode")},
            text::val(w));
    }
    return out;
}

// The year goes along into days_in_month because of February: 10 February 2024 gives 29 February
// 2024.
text::date end_of_month(text::date d)
{
    return text::date::from_ymd(d.year(), d.month(),
                                text::date::days_in_month(d.year(), d.month()));
}

// The names here must match the raw.set calls below. The total is computed from the rows read
// back, so these widths and decimals also limit the figures it is made of.
const char* const rawtemp_layout =
    "termijn N(4); postnr C(6); postext C(15); dbegin D; deind D; dagen_tot N(4); "
    "dagen_mnd N(4); dagen_term N(4); product C(4); i_start N(7,2); i_nu N(7,2); "
    "percentage N(6,2); prodbedrag N(10,2); postbedrag N(10,2); termbedrag N(10,2); "
    "tekst C(50); valuta C(3)";

} // namespace

// Works in three passes: collect the shares from admi and zp, write one row per share, period and
// calendar month to the work table, then read those rows back to add up the total. The result is 0
// without an administration table, and also when a period has no usable end date. After a normal
// run the work table stays open at its first row for the print.
double admi_object::initreportrisicoregeling(bool llraam, bool llalles, int lnperiode)
{
    xbase::table& zp = s_.get("zp");
    xbase::table* admi = s_.find("admi");
    if (!admi) return 0;
    // With this kind of print a record with both texts empty is examined too. It gives no share
    // itself, since its product is empty, but the "CC" lines of its item still can.
    const bool all_records = afdruk() == "risicoverrekenraambestek";

    // The risk shares, in the order of the administration's tag pd.
    std::vector<share> shares;
    // Every share passes through here. One without a product or with a zero amount is dropped,
    // which also prevents a division by zero. Example: 1500 on an item of 20000 gives 1500 / 200 =
    // 7.5 percent.
    const auto keep_share = [&](share s) {
        if (text::alltrim(s.product).empty() || s.prodbedrag == 0 || s.postbedrag == 0) return;
        s.percentage = text::round(s.prodbedrag / (s.postbedrag / 100), 2);
        s.datum = text::alltrim(s.datum);
        shares.push_back(std::move(s));
    };
    {
        const xbase::position_guard keep_admi(*admi);
        const xbase::position_guard keep_zp(zp);
        admi->clear_filter();
        admi->set_order("pd");
        zp.clear_filter();
        zp.set_order("zp1");
        std::string previous = "######";
        for (admi->go_top(); !admi->eof(); admi->skip()) {
            // Dated records are executed quantities; the share arrangements stand in the undated
            // ones.
            if (!admi->get("datum").as_date().empty()) continue;
            const std::string post = text::alltrim(admi->get("post").as_string());
            // A record such as "ris_02" is a share over the whole work for product "02"; any other
            // record must carry a six-character item number.
            const bool overall = text::left(post, 4) == "ris_";
            if (!overall && text::len(post) != 6) continue;
            const std::string afspraken = admi->get("afspraken").as_string();
            const std::string bouwstof = admi->get("bouwstof").as_string();
            if (!all_records && text::alltrim(afspraken).empty() &&
                text::alltrim(bouwstof).empty())
                continue;
            // The same field can hold a date. Read as a share, "01-02-2020" would give the product
            // "01-0".
            if (is_date_text(afspraken)) continue;
            if (overall) {
                share s;
                s.product = text::substr(post, 5, 2);
                s.prodbedrag = text::val(text::left(bouwstof, 15));
                // A share over the whole work is measured against the administration totals
                // instead of the amount of one item.
                s.postbedrag = l_.s_totaaladmi + l_.s_subtotadmi;
                keep_share(s);
                continue;
            }
            // Of neighbouring records with the same item number the first one counts, so the
            // item's "CC" lines are not taken twice.
            if (post == previous) continue;
            previous = post;
            share s;
            // The text has fixed columns: four characters of product, then fifteen of amount. "02
            // 1500.00" gives product "02" and 1500.
            s.product = text::alltrim(text::substr(afspraken, 1, 4));
            s.prodbedrag = text::val(text::substr(afspraken, 5, 15));
            s.postnr = post;
            std::string rrdatum;
            if (document::seek_row(zp, "23" + post)) {
                s.postbedrag = zp.get("admibedrag").as_number();
                s.tekst = text::left(one_line(rtf::rtf2tekst(zp.get("tekstrtf").as_string())), 50);
                // The alternative number and the reference date are on the row after the item's
                // first one.
                zp.skip();
                if (!zp.eof()) {
                    s.postext = text::alltrim(zp.get("postext").as_string());
                    if (llraam && zp.has_field("rrdatum")) rrdatum = zp.get("rrdatum").as_string();
                }
            }
            s.datum = rrdatum;
            const double base = s.postbedrag;
            keep_share(s);
            if (!llraam || !zp.has_field("rrproduct")) continue;
            // The skip above left the first row of the item, so it is looked up again before the
            // walk over its lines.
            if (!document::seek_row(zp, "23" + post)) continue;
            std::string date;
            for (; !zp.eof() && trimmed(zp, "bestekdeel") == "23" && item_of(zp) == post;
                 zp.skip()) {
                const std::string position =
                    document::position_code(text::rtrim(zp.get("indicatief").as_string()));
                if (position == "00" && zp.get("regelnr").as_number() == 1)
                    date = zp.get("rrdatum").as_string();
                if (position != "CC" || trimmed(zp, "rrproduct").empty()) continue;
                share c;
                c.product = trimmed(zp, "rrproduct");
                c.prodbedrag = zp.get("rrbedrag").as_number();
                c.postnr = post;
                c.postext = trimmed(zp, "postext");
                c.tekst = one_line(text::left(zp.get("tekst").as_string(), 35));
                // Each "CC" share is a percentage of the same item amount, not of an amount of its
                // own line.
                c.postbedrag = base;
                c.datum = date;
                keep_share(c);
            }
        }
    }
    // The stable sort keeps the order of reading among shares of the same product.
    std::stable_sort(shares.begin(), shares.end(),
                     [](const share& a, const share& b) { return a.product < b.product; });

    // The periods and the index values.
    if (xbase::table* codes = s_.find("stanpl")) codes->set_order("indexcode");
    if (!s_.find("stanpl51"))
        open_price_index_tables(s_, data_folder_of(settings_));
    const index_values index = read_index(s_.find("stanpl51"));
    text::date tender;
    {
        const xbase::position_guard keep(zp);
        zp.clear_filter();
        tender = tarnok::tender_date(zp);
    }
    const text::date reference_start = admi_object::eerstemaandagvanaanvangwerk(tender);
    const int last = getlaatstetermijn("admi");
    // A settlement covers three billing periods: lnperiode 2 gives periods 4 to 6, or 4 to 5 when
    // period 5 is the last. Beyond the last period the loop below has nothing to do.
    const int first_period = llalles ? 1 : 3 * lnperiode - 2;
    const int last_period = llalles ? last : std::min(3 * lnperiode, last);

    delrawtemp(&s_);
    xbase::table& raw = create_rawtemp(s_, xbase::parse_field_list(rawtemp_layout));
    // With both months missing from the index, the value 100 on either side gives a change of
    // zero.
    const auto index_of = [&](text::date d, const std::string& product, double missing) {
        if (d.empty()) return missing;
        const auto at = index.find({d.year(), d.month(), product});
        return at == index.end() ? missing : at->second;
    };
    // Adds the dated quantities of one item, with both end dates included. It scans the whole
    // table without a filter or order, and the guard restores the position.
    const auto day_quantity = [&](const std::string& item, text::date from, text::date to) {
        double q = 0;
        const xbase::position_guard keep(*admi);
        admi->clear_filter();
        admi->set_order("");
        for (admi->go_top(); !admi->eof(); admi->skip()) {
            const text::date d = admi->get("datum").as_date();
            if (d.empty() || d < from || d > to) continue;
            if (text::rtrim(admi->get("post").as_string()) != item) continue;
            q += admi->get("hoeveelhd").as_number();
        }
        return q;
    };
    // The item amount divided by its quantity: 5000 for 250 units gives 20. Without a quantity, or
    // with "EUR" as unit, the amount divides itself and the price is 1, so the recorded quantities
    // count as money. An item not found gives 0.
    const auto unit_price = [&](const std::string& item) {
        const xbase::position_guard keep(zp);
        zp.clear_filter();
        if (!document::seek_row(zp, "23" + item)) return 0.0;
        const double amount = zp.get("admibedrag").as_number();
        const double q0 = zp.get("hoeveelhd").as_number();
        const double quantity =
            q0 == 0 || text::upper(trimmed(zp, "eenheid")) == "EUR" ? amount : q0;
        return amount != 0 && quantity != 0 ? amount / quantity : 0.0;
    };
    // Used as the return value of the whole method: a half-filled work table is removed first, so
    // no print can be made from it.
    const auto stop = [&](int n) {
        ui::current().notice("Einddatum termijn " + std::to_string(n) + " is leeg", true);
        delrawtemp(&s_);
        return 0.0;
    };

    int days_of_share = 0;
    for (const share& sh : shares) {
        days_of_share = 0;
        // A date field with nothing but blanks and hyphens counts as empty; the hyphens go before
        // the test for that reason.
        const text::date own = text::alltrim(text::strtran(sh.datum, "-", "")).empty()
                                   ? text::date()
                                   : text::date::from_dmy(sh.datum);
        const text::date reference = own.empty() ? tender : own;
        // Shares of these products skip the one-year wait below.
        const bool always = sh.product == "01" || sh.product == "02" || sh.product == "03" ||
                            sh.product == "04" || sh.product == "20" || sh.product == "21";
        for (int n = first_period; n <= last_period; ++n) {
            text::date start = getstartdatumtermijn(n, "admi");
            if (start.empty() && n == 1) start = reference_start;
            // The wait is judged by the first day of a period, which is left out whole or settled
            // whole. Counted from 1 March 2021, a period starting on 28 February 2022 is left out
            // and one starting on 1 March 2022 is settled.
            const text::date after = own.empty() ? reference_start : own;
            if (!always && !after.empty() && start < after + 365) continue;
            text::date end = geteinddatumtermijn(n, "admi");
            text::date row_end = end;
            // A period still without an end date borrows the start of the next one; when that is
            // missing too, the settlement stops.
            if (row_end.empty()) row_end = getstartdatumtermijn(n + 1, "admi");
            if (row_end.empty()) return stop(n);
            if (end.empty()) end = row_end;
            // Both end days count: 1 to 31 March is 31 days.
            const int term_days = int(end - start) + 1;

            double amount = 0;
            // A share over the whole work takes the period's subtotal, tail and extra work
            // together; an item share takes the quantity executed in the period times the unit
            // price.
            if (sh.postnr.empty()) {
                fixed_period_amounts m;
                getbedragenintermijn(n, m);
                amount = m.tnsubtotaal + m.tnstaart + m.tnmeerwerk;
            } else {
                amount = day_quantity(sh.postnr, start, end) * unit_price(sh.postnr);
            }
            const double i_start = index_of(reference, sh.product, 100.0);
            text::date begin = start;
            // Cuts the period at the month ends because the index changes by month. From 15
            // January to 10 March 2023 it writes rows of 17, 28 and 10 days, together the 55 days
            // of the period, so the day fractions add up to one.
            for (;;) {
                const text::date month_end = end_of_month(begin);
                const text::date stop_at = std::min(row_end, month_end);
                const int month_days = int(stop_at - begin) + 1;
                days_of_share += month_days;
                raw.append_blank();
                raw.set("termijn", xbase::value(n));
                raw.set("postnr", xbase::value(sh.postnr));
                raw.set("postext", xbase::value(sh.postext));
                raw.set("dbegin", xbase::value(begin));
                raw.set("deind", xbase::value(stop_at));
                raw.set("dagen_mnd", xbase::value(month_days));
                raw.set("dagen_term", xbase::value(term_days));
                raw.set("product", xbase::value(sh.product));
                raw.set("i_start", xbase::value(i_start));
                raw.set("i_nu", xbase::value(index_of(begin, sh.product, 100.0)));
                raw.set("percentage", xbase::value(sh.percentage));
                raw.set("prodbedrag", xbase::value(sh.prodbedrag));
                raw.set("postbedrag", xbase::value(sh.postbedrag));
                raw.set("termbedrag", xbase::value(amount));
                raw.set("tekst", xbase::value(sh.tekst));
                // stop_at never passes row_end, so the last row ends exactly there and the loop
                // ends.
                if (stop_at >= row_end) break;
                begin = stop_at + 1;
            }
        }
    }

    double total = 0;
    for (raw.go_top(); !raw.eof(); raw.skip()) {
        raw.set("dagen_tot", xbase::value(days_of_share));
        // A period without an amount for the share has nothing to settle; its rows are left out of
        // the print as well.
        if (text::round(raw.get("termbedrag").as_number(), 2) == 0) {
            raw.remove();
            continue;
        }
        const double i0 = raw.get("i_start").as_number();
        // A month of reference without index would divide by zero: it settles nothing.
        if (i0 == 0) continue;
        // Relative index change times share percentage, day fraction and period amount. Index 100
        // to 104, 7.5 percent, 31 of 31 days and 20000 give 0.04 * 0.075 * 1 * 20000 = 60; a
        // falling index gives a negative amount.
        total += (raw.get("i_nu").as_number() - i0) / i0 * raw.get("percentage").as_number() /
                 100 * raw.get("dagen_mnd").as_number() / raw.get("dagen_term").as_number() *
                 raw.get("termbedrag").as_number();
    }
    raw.go_top();
    return total;
}

} // namespace tarnok
