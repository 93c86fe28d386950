/*
 * Writes two risk reports into the viewer: a list of each product's share in an item's amount, and
 * a settlement of price index changes per product. For the list, shares are collected from the
 * administration table and, for framework documents, from the calculation rows, then named,
 * sorted, grouped and printed. For the settlement, rows already waiting in the print line table
 * are read into memory and passed to a class that prints each calculation while adding up product
 * and grand totals. Table walks hold a position guard, so callers find the tables as they left
 * them.
 */
#include "app/procedures/amounts.h"
#include "document/row_plain_text.h"
#include "document/settings_rows.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/layouts/admi_report_lines.h"
#include "reports/admin/admi_builders.h"
#include "reports/admin/document_items_p.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <tuple>
#include <vector>

namespace tarnok {

namespace {

using detail::field_number;
using detail::field_text;

// Carriage returns and line feeds are removed, not replaced by spaces, so words on both sides of a
// break are joined.
std::string one_line(const std::string& s)
{
    return text::rtrim(text::chrtran(s, "\r\n", ""));
}

// A field as text whatever its kind; a date as dd-mm-yyyy.
std::string any_text(const xbase::table& t, std::string_view name)
{
    if (!t.has_field(name)) return {};
    const xbase::value v = t.get(name);
    if (v.kind() == xbase::value_kind::date) return v.as_date().empty() ? "" : v.as_date().dmy();
    if (v.kind() == xbase::value_kind::character) return text::alltrim(v.as_string());
    return {};
}

// Looks for hyphens at places 3 and 6, so "12-03-2020" counts as a date and "10  1250.00" does
// not. Padding to six characters lets shorter texts be tested as well.
bool is_date_text(const std::string& afspraken)
{
    const std::string a = text::padr(afspraken, 6);
    return text::substr(a, 3, 1) == "-" && text::substr(a, 6, 1) == "-";
}

// The index products of `stanpl50` (alias "stanpl" when open): long name by trimmed code.
std::map<std::string, std::string> index_products(const admi_report_run& run)
{
    std::map<std::string, std::string> out;
    detail::each_master_row(run, "stanpl", "stanpl50", [&](xbase::table& t) {
        const std::string code = text::alltrim(field_text(t, "indexcode"));
        // The first row for a code wins; later rows with the same code are ignored.
        if (!code.empty() && !out.count(code)) out[code] = text::rtrim(field_text(t, "lang"));
    });
    return out;
}

// An amount for one product within one item, with postbedrag as the base of the percentage. A
// postnr of "-" marks a share of the whole document instead of an item.
struct risk_share
{
    std::string product, postnr;
    double postbedrag = 0, prodbedrag = 0, percentage = 0;
    std::string datum, tekst, lang;
    bool named = false;
};

// An amount of 250 on a base of 10000 gives 2.5. A base of 0 gives 0 instead of a division by
// zero.
double percentage_of(double amount, double base)
{
    return base == 0 ? 0 : text::round(amount / (base / 100), 2);
}

// The document's items: head-row tender amount and text, and the second row's own date.
struct document_item
{
    double calcbedrag = 0;
    std::string text, rrdatum;
};

// Keyed by the first six characters of indicatief, taking rows whose trimmed indicatief ends in
// "00". The first row with regelnr 0 makes the entry and later ones do not replace it. A date is
// taken only once the entry exists, so the walk relies on the head row coming before row 1.
std::map<std::string, document_item> document_items(admi_report_run& run)
{
    std::map<std::string, document_item> out;
    if (!run.session || !run.session->used(run.lcalias)) return out;
    xbase::table& t = run.session->get(run.lcalias);
    const xbase::position_guard keep(t);
    t.clear_filter();
    if (t.has_tag("zp1")) t.set_order("zp1");
    for (t.go_top(); !t.eof(); t.skip()) {
        if (field_text(t, "bestekdeel") != "23") continue;
        const std::string ind = field_text(t, "indicatief");
        const std::string n = text::left(ind, 6);
        const double regelnr = field_number(t, "regelnr");
        if (text::right(text::rtrim(ind), 2) != "00") continue;
        if (regelnr == 0 && !out.count(n)) {
            out[n] = {field_number(t, "calcbedrag"), one_line(document::row_plain_text(t)), {}};
        } else if (regelnr == 1 && out.count(n) && out[n].rrdatum.empty()) {
            out[n].rrdatum = any_text(t, "rrdatum");
        }
    }
    return out;
}

// Reads undated rows that have an agreement text. A post starting with "ris_" gives a share of the
// whole document, and a post of six characters gives a share of that item; other rows are skipped.
std::vector<risk_share> collect_shares(admi_report_run& run,
                                       const std::map<std::string, document_item>& items)
{
    std::vector<risk_share> out;
    xbase::session* s = run.session;
    if (!s || !s->used(run.lcaliasadmi)) return out;
    xbase::table& a = s->get(run.lcaliasadmi);
    const xbase::position_guard keep(a);
    a.clear_filter();
    if (a.has_tag("pd")) a.set_order("pd");
    for (a.go_top(); !a.eof(); a.skip()) {
        const std::string afspraken = field_text(a, "afspraken");
        if (!a.get("datum").as_date().empty() || text::alltrim(afspraken).empty()) continue;
        const std::string post = text::rtrim(field_text(a, "post"));
        risk_share r;
        // The product follows the prefix: "ris_10" gives product "10". The base is the
        // administration total plus its subtotal, because no single item belongs to such a row.
        if (post.rfind("ris_", 0) == 0) {
            // The amount as the administration import writes it, the percentage derived.
            r.product = text::left(text::alltrim(text::substr(post, 5)), 2);
            r.postnr = "-";
            r.prodbedrag = text::val(text::left(field_text(a, "bouwstof"), 15));
            r.postbedrag = run.s_totaaladmi + run.s_subtotadmi;
        } else if (text::len(post) == 6 && !is_date_text(afspraken)) {
            // The text has fixed columns: places 1 to 4 hold the product, the next 15 the amount.
            // "10  1250.00" gives product "10" and amount 1250; with an item amount of 10000 the
            // percentage becomes 12.5.
            r.product = text::left(text::alltrim(text::substr(afspraken, 1, 4)), 2);
            r.postnr = post;
            r.prodbedrag = text::val(text::substr(afspraken, 5, 15));
            const auto item = items.find(post);
            if (item != items.end()) {
                r.postbedrag = item->second.calcbedrag;
                r.tekst = text::left(item->second.text, 50);
            }
        } else {
            continue;
        }
        // An item number not found among the document's items leaves postbedrag at 0, so its row
        // is dropped here as well.
        if (r.product.empty() || r.prodbedrag == 0 || r.postbedrag == 0) continue;
        r.percentage = percentage_of(r.prodbedrag, r.postbedrag);
        out.push_back(std::move(r));
    }
    return out;
}

// Framework documents: the calculation rows' own products and amounts.
void framework_shares(admi_report_run& run, std::vector<risk_share>& out)
{
    if (!run.session || !run.session->used(run.lcalias)) return;
    xbase::table& t = run.session->get(run.lcalias);
    if (!t.has_field("rrproduct")) return;
    const xbase::position_guard keep(t);
    t.clear_filter();
    if (t.has_tag("zp1")) t.set_order("zp1");
    // By variation mark: a contract variation's head row sorts between its item's head
    // and the item's calculation rows, and must not take their base.
    struct head
    {
        double base = 0;
        std::string text;
    };
    std::map<std::string, head> heads;
    for (t.go_top(); !t.eof(); t.skip()) {
        if (field_text(t, "bestekdeel") != "23") continue;
        const std::string ind = field_text(t, "indicatief");
        const std::string mark =
            t.has_field("versie_rb") ? text::alltrim(field_text(t, "versie_rb")) : std::string();
        if (field_number(t, "regelnr") == 0 && text::right(text::rtrim(ind), 2) == "00") {
            // A head without a mark starts a new item, so the bases of the previous item's
            // variations must go. With an item head of 10000 followed by a variation head of 2000
            // marked "A", an unmarked row still takes 10000 and a row marked "A" takes 2000.
            if (mark.empty()) heads.clear();
            heads[mark] = {field_number(t, "calcbedrag"),
                           text::left(one_line(document::row_plain_text(t)), 35)};
            continue;
        }
        if (text::right(text::rtrim(ind), 2) != "CC") continue;
        const std::string product = text::left(text::alltrim(field_text(t, "rrproduct")), 2);
        const double amount = field_number(t, "rrbedrag");
        const auto own = heads.find(mark);
        const double base = own == heads.end() ? 0 : own->second.base;
        // A row whose mark has no head has base 0 and is skipped, which is why own can be used
        // further down without another test.
        if (product.empty() || amount == 0 || base == 0) continue;
        risk_share r;
        r.product = product;
        r.postnr = text::left(ind, 6);
        r.postbedrag = base;
        r.prodbedrag = amount;
        r.percentage = percentage_of(amount, base);
        r.tekst = own->second.text;
        out.push_back(std::move(r));
    }
}

void down(vsview& s, double lines = 1)
{
    s.currenty(s.currenty() + lines * s.textheight());
}

} // namespace

void admi_basisgegevensrisicoregeling(admi_report_run& run)
{
    print_job& job = run.job;
    settings& o = job.options;
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    const print_document_values v = job.document_values();
    o.a_kop = "Basisgegevens risicoregeling";

    const std::map<std::string, std::string> products = index_products(run);
    const std::map<std::string, document_item> items = document_items(run);
    std::vector<risk_share> list;
    bool general_listed = false;
    // Shares from the administration table are listed only when their product is in the index
    // table. The moves are possible because the collected vector is a temporary that lasts as long
    // as the loop.
    for (risk_share& share : collect_shares(run, items)) {
        const auto p = products.find(share.product);
        if (p == products.end()) continue;
        if (share.postnr == "-") {
            // Of the shares for the whole document, only the first with a known product is listed;
            // one with an unknown product has been skipped before this point and does not take the
            // place.
            if (general_listed) continue;
            general_listed = true;
        }
        share.lang = p->second;
        share.named = true;
        list.push_back(std::move(share));
    }
    if (v.admi_isrisicoraam) {
        // Remembers where the framework shares begin, so that the loop names the added ones alone.
        // Unlike the shares above, they stay in the list with an empty name when the product is
        // unknown.
        const std::size_t from = list.size();
        framework_shares(run, list);
        for (std::size_t i = from; i < list.size(); ++i) {
            const auto p = products.find(list[i].product);
            if (p != products.end()) list[i].lang = p->second;
        }
    }
    const bool by_product = o.a_risicouitdraai == 1;
    // The printing loop compares a share with the group just before it, so equal keys must lie
    // together. The stable sort keeps shares with the same product and item in the order they were
    // collected. A "-" sorts before digits, which puts the document's general share ahead of
    // numbered items.
    std::stable_sort(
        list.begin(), list.end(), [by_product](const risk_share& a, const risk_share& b) {
            return by_product ? std::tie(a.product, a.postnr) < std::tie(b.product, b.postnr)
                              : std::tie(a.postnr, a.product) < std::tie(b.postnr, b.product);
        });
    if (v.admi_isrisicoraam)
        for (risk_share& share : list) {
            const auto item = items.find(share.postnr);
            if (item != items.end()) share.datum = item->second.rrdatum;
        }

    // The list replaces the dialog's print lines.
    print_rows& rows = job.rawtemp;
    rows.rows.clear();
    rows.current = 0;
    r.settabs();
    r.kopregels("23");
    r.lijnen("23");
    double top = s.currenty();
    std::string group;
    bool first = true;
    for (const risk_share& share : list) {
        // Checked once per share, before a possible group heading. A group that runs on to a new
        // page goes on without repeating its heading.
        if (s.currenty() >= r.paginalengte) {
            r.newpage("23");
            top = s.currenty();
        }
        const std::string key = by_product ? share.product : share.postnr;
        if (first || key != group) {
            // Leaves a blank line between groups, but not for a heading at the top of a page.
            if (s.currenty() > top + 1) down(s);
            if (by_product)
                risicobasisregel(job, share.product, share.lang, "", 0, 0, 0, 1);
            else
                risicobasisregel(job, share.postnr, share.tekst, share.datum, 0, 0, 0, 3);
            down(s);
            group = key;
            first = false;
        }
        // The last argument selects the layout: 1 and 3 are the headings for a product and an
        // item, 2 and 4 the amount rows beneath them.
        if (by_product)
            risicobasisregel(job, share.postnr, share.tekst, share.datum, share.postbedrag,
                             share.prodbedrag, share.percentage, 2);
        else
            risicobasisregel(job, share.product, share.lang, share.datum, share.postbedrag,
                             share.prodbedrag, share.percentage, 4);
        down(s);
    }
}

namespace {

// One row of the settlement the preparation left in the print line table.
struct settlement_row
{
    std::string product, postnr, postext, tekst;
    text::date dbegin, deind;
    double dagen_mnd = 0, dagen_term = 0, i_start = 0, i_nu = 0, percentage = 0, termbedrag = 0;
};

// Rows keep the order of the table and are not sorted here, though print relies on rows of one
// product lying together. When the table is not open the result is empty.
std::vector<settlement_row> settlement_rows(const admi_report_run& run)
{
    std::vector<settlement_row> out;
    if (!run.session || !run.session->used("_rawtemp")) return out;
    xbase::table& t = run.session->get("_rawtemp");
    const xbase::position_guard keep(t);
    t.clear_filter();
    // A field that is missing or not a date gives an empty date instead of an error.
    auto date = [&](std::string_view f) {
        return t.has_field(f) && t.get(f).kind() == xbase::value_kind::date ? t.get(f).as_date()
                                                                            : text::date();
    };
    for (t.go_top(); !t.eof(); t.skip())
        out.push_back({field_text(t, "product"), text::rtrim(field_text(t, "postnr")),
                       text::rtrim(field_text(t, "postext")), text::rtrim(field_text(t, "tekst")),
                       date("dbegin"), date("deind"), field_number(t, "dagen_mnd"),
                       field_number(t, "dagen_term"), field_number(t, "i_start"),
                       field_number(t, "i_nu"), field_number(t, "percentage"),
                       field_number(t, "termbedrag")});
    return out;
}

// Prints the settlement and keeps its running totals. product_ starts again after each product,
// but grand_ does not, so an object serves for one call of print.
class settlement
{
public:
    settlement(admi_report_run& run)
        : run_(run), job_(run.job), s_(run.job.printcontrol), v_(run.job.document_values())
    {
        // Column positions are summed widths of sample texts in the font set at this moment; the
        // object must be made after the report font is chosen. x6_ is the right edge of the line
        // amounts, and the totals stand in a further column of width wide_ beside it.
        const vsview& s = s_;
        auto w = [&](const char* t) { return s.gettextw(t); };
        x1_ = w("99-99-9999 - 99-99-9999 : ");
        x2_ = x1_ + w("999.9 - 999.9  ");
        x3_ = x2_ + w(" * 9.9999 * ");
        x4_ = x3_ + w(" 99 ");
        x5_ = x4_ + w(" * 9.999.999.999,99");
        x6_ = x5_ + w(" = 9.999.999.999,99");
        wide_ = w("9.999.999.999,99");
    }

    void print(const std::vector<settlement_row>& rows)
    {
        rawprint& r = job_.raw;
        r.kopregels("23");
        down(s_);
        products_ = index_products(run_);
        std::string product, item;
        bool any = false;
        for (const settlement_row& row : rows) {
            // The any flag makes the first row open a product even if its code is empty and so
            // equals the initial text.
            const bool new_product = !any || row.product != product;
            if (new_product) {
                if (any) close_product(product, false);
                page_when_full();
                s_.fontbold(true);
                at(0, text::rtrim(row.product) + " " + lang(row.product));
                s_.fontbold(false);
                down(s_, 1.5);
                product = row.product;
            }
            // A new product also prints the item heading again, even when the item number is the
            // same as in the last row.
            if (new_product || row.postnr != item) {
                page_when_full();
                s_.fontitalic(true);
                const std::string number = job_.options.a_postext == 1 ? row.postext : row.postnr;
                at(0, text::rtrim(number + " " + row.tekst));
                s_.fontitalic(false);
                down(s_, 2);
                item = row.postnr;
            }
            page_when_full();
            line(row);
            any = true;
        }
        // Without rows there is nothing to total, and the page keeps just its header lines.
        if (!any) return;
        close_product(product, true);
        const double th = s_.textheight();
        // On a full page the rule would stand apart from the amounts above it, so a new page is
        // started and the rule is left out.
        if (full())
            new_page();
        else
            s_.drawline2(x6_, s_.currenty() - th, x6_ + wide_, s_.currenty() - th);
        s_.fontbold(true);
        at(0, "Totaal te verrekenen");
        at(x6_, v_.valuta_sign);
        ending_at(x6_ + wide_, maakgetal(grand_, true, 2));
        s_.fontbold(false);
        down(s_, 2);
        // The currency decides only the wording of the closing sentence; the total is printed
        // whatever its size.
        const bool guilders = text::lower(text::alltrim(v_.valuta_short)) == "gld";
        at(0, std::string("De verrekening wordt uitbetaald wanneer het totaal meer dan ") +
                  (guilders ? "f. 1000,00" : "EUR 500,00") + " bedraagt.");
    }

private:
    std::string lang(const std::string& product) const
    {
        const auto p = products_.find(text::alltrim(product));
        return p == products_.end() ? std::string() : p->second;
    }
    bool full() const { return s_.currenty() >= job_.raw.paginalengte; }
    // The height goes back to 0 before the header lines are written, so that they start at the
    // top.
    void new_page()
    {
        s_.newpage();
        s_.currenty(0);
        job_.raw.kopregels("23");
        down(s_);
    }
    void page_when_full()
    {
        if (full()) new_page();
    }
    void at(double x, const std::string& t)
    {
        s_.currentx(x);
        s_.text(t);
    }
    void ending_at(double x, const std::string& t)
    {
        s_.currentx(x - s_.gettextw(t));
        s_.text(t);
    }
    static std::string one(double v) { return maakgetal(v, true, 1); }

    // Writes the calculation on one line with two fractions, numerators half a line above y and
    // denominators half a line below, each with a rule between. Every part sets its height from
    // the saved y, so the order of the parts does not shift them.
    void line(const settlement_row& row)
    {
        const double th = s_.textheight();
        const double y = s_.currenty();
        s_.currenty(y);
        at(0, row.dbegin.dmy() + " - " + row.deind.dmy() + " :");
        s_.currenty(y - th / 2);
        at(x1_, one(row.i_nu) + " - " + one(row.i_start));
        s_.currenty(y + th / 2);
        at(x1_, "      " + one(row.i_start));
        s_.drawline2(x1_, y + th / 2, x1_ + s_.gettextw("999.9 - 999.9"), y + th / 2);
        s_.currenty(y);
        at(x2_, " * " + maakgetal(row.percentage / 100, true, 4) + " * ");
        s_.currenty(y - th / 2);
        at(x3_, maakgetal(row.dagen_mnd, true, 0));
        s_.currenty(y + th / 2);
        at(x3_, maakgetal(row.dagen_term, true, 0));
        s_.drawline2(x3_, y + th / 2, x3_ + s_.gettextw("99"), y + th / 2);
        s_.currenty(y);
        at(x4_, " * ");
        ending_at(x5_, maakgetal(row.termbedrag, true, 2));
        at(x5_, " = ");
        // With index 100 at the start and 110 now, a percentage of 50, 10 of 20 days and a term
        // amount of 10000, the result is 0.1 * 0.5 * 0.5 * 10000 = 250. A fallen index gives a
        // negative amount, and a zero start index or term length gives 0.
        const double amount = row.i_start == 0 || row.dagen_term == 0
                                  ? 0
                                  : (row.i_nu - row.i_start) / row.i_start * row.percentage / 100 *
                                        (row.dagen_mnd / row.dagen_term) * row.termbedrag;
        ending_at(x6_, maakgetal(amount, true, 2));
        // Both totals take the amount as calculated, not the two-decimal text that was printed.
        product_ += amount;
        grand_ += amount;
        s_.currenty(y + 2.5 * th);
    }

    // Finishes a product: rule, optional surcharge, total, and a reset of product_ for the next
    // one. It must be called while product still holds the finished code, before the next row's
    // code is stored.
    void close_product(const std::string& product, bool last)
    {
        const double th = s_.textheight();
        auto rule = [&] {
            if (full())
                new_page();
            else
                s_.drawline2(x6_ - wide_, s_.currenty() - th / 2, x6_, s_.currenty() - th / 2);
        };
        rule();
        // Text is compared here, not numbers: "05" comes before "10" and gets the surcharge, "12"
        // does not. Framework documents get it for every product.
        if (v_.admi_isrisicoraam || text::alltrim(product) < "10") {
            at(0, "Totaal ");
            ending_at(x6_, maakgetal(product_, true, 2));
            down(s_);
            const double T = run_.s_totaaladmi;
            // With a total of 200000 and a subtotal of 15000 this is 7.5%; a product sum of 1000
            // then gets a surcharge of 75.00.
            const double p = T == 0 ? 0 : text::round(((run_.s_subtotadmi + T) / T - 1) * 100, 1);
            const double surcharge = text::round(product_ * p / 100, 2);
            at(0, "Toeslag staartkosten " + maakgetal(p, true, 1) + "%");
            ending_at(x6_, maakgetal(surcharge, true, 2));
            product_ += surcharge;
            // The line amounts were added to grand_ as they were printed, so only the surcharge is
            // added now.
            grand_ += surcharge;
            down(s_);
            rule();
        }
        s_.fontbold(true);
        at(0, "Totaal " + lang(product));
        at(x6_, v_.valuta_sign);
        ending_at(x6_ + wide_, maakgetal(product_, true, 2));
        s_.fontbold(false);
        down(s_, last ? 3 : 2);
        product_ = 0;
    }

    admi_report_run& run_;
    print_job& job_;
    vsview& s_;
    const print_document_values v_;
    std::map<std::string, std::string> products_;
    double x1_ = 0, x2_ = 0, x3_ = 0, x4_ = 0, x5_ = 0, x6_ = 0, wide_ = 0;
    double product_ = 0, grand_ = 0;
};

} // namespace

void admi_risicoregeling(admi_report_run& run)
{
    settlement(run).print(settlement_rows(run));
}

} // namespace tarnok
