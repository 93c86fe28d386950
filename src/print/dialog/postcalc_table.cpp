/*
 * Works out the rows of the post-calculation's work table in memory and writes them to a temporary
 * table for the report. Hours registrations come first, then the administered quantities spread
 * over the estimate in the print copy, then the rest of the estimate, so that tariffs and items
 * without registrations can appear too. These sources meet in one map, whose key decides what is
 * added together and in what order rows are written. The layout is fixed at construction and picks
 * rows by tariff, by work kind or by item. An error while creating, building or writing closes the
 * temporary table before it goes on to the caller.
 */
#include "print/dialog/postcalc_table.h"

#include "app/datafolder/temp_tables.h"
#include "app/procedures/delimited.h"
#include "document/admi.h"
#include "document/calc_interface.h"
#include "document/document_table.h"
#include "document/head_row_amount.h"
#include "document/master_data.h"
#include "document/row_plain_text.h"
#include "platform/files/folders.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/engine/print_job.h"
#include "print/engine/settings.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <tuple>
#include <vector>

namespace tarnok {

namespace fs = std::filesystem;
using xbase::table;
using xbase::value;

namespace {

// A field the table does not have counts as 0, just like a null, so sources with differing
// structures can be read by the same code.
double number_of(const table& t, std::string_view field)
{
    if (!t.has_field(field)) return 0;
    const value v = t.get(field);
    return v.is_null() ? 0.0 : v.as_number();
}

std::string text_of(const table& t, std::string_view field)
{
    if (!t.has_field(field)) return {};
    const value v = t.get(field);
    return v.is_null() ? std::string() : v.as_string();
}

std::string without_breaks(std::string_view s)
{
    std::string out;
    for (char c : s)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

// One hours registration of the document's project.
struct registration
{
    std::string medewerker, tarief, opmerking, eenheid, reken, postnr;
    double calcset = 0, werksoort = 0, aantal = 0, nc_ehpr = 0, id = 0;
};

// A work-table row as it is built.
struct work_row
{
    // The vc_ quantities come from the administration and the estimate, the nc_ quantities from
    // the registrations. In the tariff layouts vc_bedrag and nc_bedrag stay 0 until build() has
    // gathered all quantities.
    std::string nummer, omschrijf, eenheid, medewerker;
    double hoeveelhd = 0, bedrag = 0, totaal = 0, type = 0, calcset = 0, id = 0, werksoort = 0;
    double vc_aantal = 0, nc_aantal = 0, vc_bedrag = 0, nc_ehpr = 0, nc_bedrag = 0;
};

// Serves one print: build() gathers the rows, write() copies them out. It keeps references to the
// session, sources, options, range and earned figures, so these must outlive it.
class work_table
{
public:
    work_table(xbase::session& s, const postcalc_sources& src, const settings& o,
               const admi& range, const postcalc_earned& earned)
        : s_(s), src_(src), o_(o), range_(range), earned_(earned),
          layout_(o.nc_afdruk == 2   ? ukraw_layout_kind::items
                  : o.nc_afdruk == 3 ? ukraw_layout_kind::work_kinds
                                     : ukraw_layout_kind::tariffs)
    {
    }

    ukraw_layout_kind layout() const { return layout_; }

    void build()
    {
        const bool items = layout_ == ukraw_layout_kind::items;
        // Registrations go first because, in the tariff layouts, a row that exists already keeps
        // its description, employee and registration price when the estimate reaches the same key.
        for (const registration& r : registrations())
            items ? item_registration(r) : tariff_registration(r);
        // A supplier's voucher lists its registrations alone.
        table* copy = s_.find(src_.zp_alias);
        // Without the print copy or its tag only the registrations are listed. The tag order is
        // what lets the code below walk from a head row through the lines of its item.
        if (copy && copy->has_tag(document::tag_zp1) && (items || !supplier_chosen())) {
            table& zp = *copy;
            const xbase::position_guard keep(zp);
            zp.clear_filter();
            zp.set_order(document::tag_zp1);
            if (items) {
                administered_items(zp);
                all_items(zp);
            } else {
                administered_tariffs(zp);
                all_tariffs(zp);
            }
        }
        if (items) return;
        for (auto& [key, row] : rows_) {
            (void)key;
            // Priced only now that the quantities are complete, so each amount is rounded once per
            // row. A registration price of 0 falls back on the tariff: 8 hours at 45.50 give
            // 364.00.
            row.vc_bedrag = text::round(row.vc_aantal * row.bedrag, 2);
            row.nc_bedrag =
                text::round(row.nc_aantal * (row.nc_ehpr != 0 ? row.nc_ehpr : row.bedrag), 2);
        }
    }

    void write(table& t) const
    {
        const bool items = layout_ == ukraw_layout_kind::items;
        for (const auto& [key, r] : rows_) {
            (void)key;
            t.append_blank();
            t.set("nummer", value(r.nummer));
            t.set("omschrijf", value(r.omschrijf));
            t.set("eenheid", value(r.eenheid));
            t.set("hoeveelhd", value(r.hoeveelhd));
            t.set("bedrag", value(r.bedrag));
            t.set("totaal", value(r.totaal));
            t.set("vc_aantal", value(r.vc_aantal));
            t.set("vc_bedrag", value(r.vc_bedrag));
            t.set("nc_bedrag", value(r.nc_bedrag));
            if (items) continue;
            t.set("type", value(r.type));
            t.set("calcset", value(r.calcset));
            t.set("id", value(r.id));
            t.set("medewerker", value(r.medewerker));
            t.set("werksoort", value(r.werksoort));
            t.set("nc_aantal", value(r.nc_aantal));
            t.set("nc_aantal2", value(r.nc_aantal));
            t.set("nc_ehpr", value(r.nc_ehpr));
            t.set("nc_ehpr2", value(r.nc_ehpr));
        }
    }

private:
    bool supplier_chosen() const
    {
        return o_.nc_leverancierselectie == 1 && !o_.nc_leverancier.empty();
    }

    // The project's registrations, of a range only those dated in it, in order of employee,
    // calc set and tariff; with a supplier chosen in the tariff layouts only its own.
    std::vector<registration> registrations() const
    {
        std::vector<registration> out;
        if (src_.ukrb.empty()) return out;
        xbase::open_options oo;
        oo.read_only = true;
        std::unique_ptr<table> t = table::open(src_.ukrb, oo);
        const std::string project = text::alltrim(src_.ukrs_project);
        // An empty start date stands for the whole project, and then undated registrations count
        // too.
        const bool ranged = !range_.startdatum.empty();
        const bool supplier = supplier_chosen() && layout_ != ukraw_layout_kind::items;
        const std::string chosen = text::rtrim(o_.nc_leverancier);
        for (long n = 1, count = t->reccount(); n <= count; ++n) {
            t->go(n);
            if (t->deleted() || text::alltrim(text_of(*t, "project")) != project) continue;
            if (ranged) {
                const value d = t->get("adatum");
                // The time of day is dropped, so a registration at 16:00 on the end date still
                // falls within the range; both end dates count. With a range set, an undated one
                // is left out.
                const text::date day = d.is_null() ? text::date() : d.as_datetime().day();
                if (day.empty() || day < range_.startdatum || day > range_.enddatum) continue;
            }
            registration r;
            r.reken = text_of(*t, "reken");
            if (supplier && text::rtrim(r.reken) != chosen) continue;
            r.medewerker = text_of(*t, "medewerker");
            r.tarief = text_of(*t, "tarief");
            r.opmerking = text_of(*t, "opmerking");
            r.eenheid = text_of(*t, "eenheid");
            r.postnr = text_of(*t, "postnr");
            r.calcset = number_of(*t, "calcset");
            r.werksoort = number_of(*t, "werksoort");
            r.aantal = number_of(*t, "aantal");
            r.nc_ehpr = number_of(*t, "nc_ehpr");
            r.id = number_of(*t, "id");
            out.push_back(std::move(r));
        }
        // This order decides which registration opens a row, giving it its employee and
        // registration price, and which comes last and leaves its id. Equal ones stay in record
        // order.
        std::stable_sort(out.begin(), out.end(), [](const registration& a, const registration& b) {
            return std::tie(a.medewerker, a.calcset, a.tarief) <
                   std::tie(b.medewerker, b.calcset, b.tarief);
        });
        return out;
    }

    // The tariff of a registration: description, unit, price and type from the master data,
    // else from its remark "description~unit~price"; the estimate's own lookup when the
    // document takes its tariffs from the master data; a remark of its own named last.
    work_row described(const registration& r) const
    {
        return described(r.calcset, r.tarief, &r, nullptr);
    }

    // Of a registration or of the current build-up line of the print copy.
    work_row described(double set, const std::string& number, const registration* r,
                       const table* line) const
    {
        // Exactly one of r and line is given: a registration passes no line, a build-up line no
        // registration. The last fallback reads the line without a test, so a call with neither
        // must not occur.
        work_row w;
        w.calcset = set;
        w.nummer = number;
        if (r) w.eenheid = r->eenheid;
        std::string description;
        table* tari = nullptr;
        xbase::session& master = src_.tari_session ? *src_.tari_session : s_;
        if (src_.data && src_.data->zoekelement(set, "00", number) && master.used("tari"))
            tari = &master.get("tari");
        if (tari) {
            description = text_of(*tari, "opmerking");
            w.type = number_of(*tari, "type");
            w.bedrag = number_of(*tari, "bedrag");
            w.eenheid = text_of(*tari, "eenheid_c");
        } else if (r) {
            description = extract("~", r->opmerking, 1);
            w.bedrag = text::val(extract("~", r->opmerking, 3));
        } else {
            description = text::left(text_of(*line, "tekst"), 35);
            w.eenheid = text_of(*line, "eenheid");
            w.bedrag = number_of(*line, "prijs");
        }
        if (src_.tarieveninbestek <= 2 && src_.calc) {
            tariff_query q;
            q.calcset = set;
            q.number = text::rtrim(number);
            // Only a line sets the fallback. For a registration the comparison below is with 0, so
            // an answer without text and with price 0 leaves what the master data or the remark
            // gave; for a line at 30.00 the same goes for an answer of 30.00 without text.
            if (line) q.fallback = number_of(*line, "prijs");
            tariff_results res;
            const double price = src_.calc->gettariefbedrag(&q, &res);
            // A tariff the engine knows nowhere comes back at the line's own price, without
            // a text: the line keeps its description then.
            if (!res.tekst.empty() || price != q.fallback.value_or(0)) {
                description = text::left(res.tekst, 35);
                w.bedrag = price;
            }
        }
        if (r) {
            const std::string own = text::left(r->opmerking, 50);
            if (!text::alltrim(own).empty()) description = own;
        }
        // Padding to fixed widths keeps the joined key unambiguous, since its parts have no
        // separator between them; rounding the price makes equal amounts give equal key text.
        w.omschrijf = text::padr(text::left(without_breaks(description), 35), 35);
        w.eenheid = text::padr(text::left(w.eenheid, 4), 4);
        w.nummer = text::padr(text::left(w.nummer, 22), 22);
        w.bedrag = text::round(w.bedrag, 2);
        return w;
    }

    std::string key_of(const work_row& w) const
    {
        // The widths are 6 for the calc set, 22 for the number, 35 for the description, 4 for the
        // unit and 12 for the price: 79 characters, or 85 with the work kind in front. Grouping on
        // number leaves out the description, giving 44, so tariffs with differing texts share a
        // row; the work-kind layout takes no account of that choice.
        const std::string tail = w.eenheid + text::str(w.bedrag, 12, 2);
        const std::string set = text::str(w.calcset, 6, 0);
        if (layout_ == ukraw_layout_kind::work_kinds)
            return text::str(w.werksoort, 6, 0) + set + w.nummer + w.omschrijf + tail;
        if (o_.nc_groeperenopnummer == 1) return set + w.nummer + tail;
        return set + w.nummer + w.omschrijf + tail;
    }

    void tariff_registration(const registration& r)
    {
        work_row w = described(r);
        w.werksoort = r.werksoort;
        const std::string key = key_of(w);
        auto found = rows_.find(key);
        // A repeated key adds its hours and passes on its id; the rest of the row stays as the
        // first registration made it.
        if (found != rows_.end()) {
            found->second.nc_aantal += r.aantal;
            found->second.id = r.id;
            return;
        }
        w.id = r.id;
        w.medewerker = r.medewerker;
        w.nc_aantal = r.aantal;
        w.nc_ehpr = r.nc_ehpr;
        rows_.emplace(key, std::move(w));
    }

    // The estimated amount of the item at the current head row.
    static double estimated(const table& head)
    {
        return document::head_row_amount(head, "calcbedrag");
    }

    // The reference quantity of the item at the current head row: its quantity, but its
    // estimated amount for an item in the currency, a tail item or an item without quantity.
    double reference(const table& head) const
    {
        // Item 929990 gives its estimated amount whatever its quantity; an item starting with 95
        // and a quantity of 4 gives 4, unless its unit is the currency. The result can still be 0
        // when the estimated amount is 0, so callers test for that before dividing by it.
        const std::string item = document::item_number(text_of(head, "indicatief"));
        const double quantity = number_of(head, "hoeveelhd");
        if (text::same_nocase(text_of(head, "eenheid"), src_.valuta_short, text::trimming::both) ||
            (item.starts_with("9") && !item.starts_with("95")) || quantity == 0)
            return estimated(head);
        return quantity;
    }

    static bool build_up_line(const table& t)
    {
        return document::position_code(document::field_text(t, "indicatief")) == "CC" &&
               text::alltrim(text_of(t, "aard_regel")) != "W";
    }

    bool site_costs_by_percentage() const { return src_.admi_ukakwr == 0; }

    // The row of the print copy's current build-up line, added with nothing planned.
    work_row& line_row(const table& line)
    {
        // An existing row, perhaps one made by a registration, is returned untouched; a new one
        // starts with quantities of 0. The reference stays good while further rows are added,
        // because a map does not move its elements.
        work_row w =
            described(number_of(line, "calcset"), text_of(line, "hoofdcode"), nullptr, &line);
        if (layout_ == ukraw_layout_kind::work_kinds) w.werksoort = number_of(line, "werksoort");
        return rows_.try_emplace(key_of(w), w).first->second;
    }

    // The administered quantities of the range, spread over the items' build-up lines in
    // the share of each item's reference quantity.
    // The administration records' quantities by item number and variation mark: of the
    // range, or of the whole project every dated one.
    std::map<std::pair<std::string, std::string>, double> administered() const
    {
        std::map<std::pair<std::string, std::string>, double> sums;
        if (!s_.used(src_.admi_alias)) return sums;
        {
            table& a = s_.get(src_.admi_alias);
            const xbase::position_guard keep(a);
            a.clear_filter();
            const bool ranged = !range_.startdatum.empty();
            for (long n = 1, count = a.reccount(); n <= count; ++n) {
                a.go(n);
                if (a.deleted()) continue;
                const value v = a.get("datum");
                const text::date d = v.is_null() ? text::date() : v.as_date();
                if (d.empty() || (ranged && (d < range_.startdatum || d > range_.enddatum)))
                    continue;
                // Trimming brings differently padded item numbers together; the mark stays part of
                // the key, so an item's plain and varied quantities are separate sums.
                sums[{text::alltrim(text_of(a, "post")),
                      text::alltrim(text_of(a, "wijziging"))}] += number_of(a, "hoeveelhd");
            }
        }
        return sums;
    }

    // Each administered group whose item has a head row in the print copy, which then
    // stands on it: its item number, whether a variation, and its summed quantity.
    template <typename F> void administered_heads(table& zp, bool site_costs_apart, F each)
    {
        for (const auto& [group, quantity] : administered()) {
            const auto& [item, mark] = group;
            // In the tariff layouts, site costs carried as a percentage are not spread from the
            // administration; all_tariffs() gives that item its part instead.
            if (site_costs_apart && item == "929990" && site_costs_by_percentage()) continue;
            const std::string flag = mark == "*" ? "1" : "0";
            // Item 120010 as a variation is sought as 23120010001: part 23, the item, position 00
            // and flag 1. A group that finds no head row is passed over.
            if (!document::seek_row(zp, "23" + text::padr(item, 6) + "00" + flag)) continue;
            each(item, flag == "1", quantity);
        }
    }

    void administered_tariffs(table& zp)
    {
        administered_heads(
            zp, true, [&](const std::string& item, bool variation, double quantity) {
                const double r = reference(zp);
                // With a reference of 200 and 50 administered the share is 0.25, so a line of 10
                // hours gains 2.50. A reference of 0 gives a share of 0, though the lines still
                // get their rows.
                const double share = r == 0 ? 0 : quantity / r;
                for (; !zp.eof() && document::field_text(zp, "bestekdeel") == "23" &&
                       document::item_number(document::field_text(zp, "indicatief")) ==
                           text::padr(item, 6);
                     zp.skip()) {
                    // Lines of the other kind under the same item number are skipped, so a
                    // variation's quantity lands on variation lines alone.
                    if (!build_up_line(zp) || (text_of(zp, "versie_rb") == "*") != variation)
                        continue;
                    line_row(zp).vc_aantal += text::round(number_of(zp, "hoeveelhd") * share, 2);
                }
            });
    }

    // Every tariff of the estimate gets its row; the site-cost item's lines their part of
    // the site costs.
    void all_tariffs(table& zp)
    {
        // Earned items of 50000 at 8 percent make a site-cost part of 4000.00.
        const double part = text::round(earned_.items / 100 * earned_.percuitvoering, 2);
        double r = 0;
        for (zp.go_top(); !zp.eof(); zp.skip()) {
            if (document::field_text(zp, "bestekdeel") != "23") continue;
            const std::string code = document::field_text(zp, "indicatief");
            const std::string position = document::position_code(code);
            const double line = number_of(zp, "regelnr");
            if (position == "00" && line == 0) {
                // Carried over to the lines that follow, which relies on a head row coming ahead
                // of its lines in the tag order.
                r = reference(zp);
                continue;
            }
            if (!build_up_line(zp) || line != 1) continue;
            work_row& w = line_row(zp);
            if (document::item_number(code) != "929990" || !site_costs_by_percentage()) continue;
            const double quantity = number_of(zp, "hoeveelhd");
            // Over the whole project the line counts in full. In a range it follows the money, as
            // this item's reference is its estimated amount: 100 hours, a part of 4000 and a
            // reference of 20000 give 20 hours.
            if (range_.startdatum.empty())
                w.vc_aantal += quantity;
            else if (r != 0)
                w.vc_aantal += text::round(quantity * part / r, 2);
        }
    }

    // An item at its head row: description, unit, estimated amount A, reference quantity
    // and unit price.
    struct item_head
    {
        std::string number, omschrijf, eenheid;
        double amount = 0, reference = 0, price = 0;
    };

    item_head head_of(const table& head) const
    {
        item_head h;
        h.number = document::item_number(document::field_text(head, "indicatief"));
        // From 2010 on the text is kept as rich text alone.
        h.omschrijf = text::left(without_breaks(document::row_plain_text(head)), 50);
        h.eenheid = text_of(head, "eenheid");
        h.amount = estimated(head);
        h.reference = reference(head);
        // An amount of 1250 over a quantity of 100 gives 12.50; an item whose reference is its own
        // amount gets price 1.
        h.price = h.reference == 0 ? 0 : text::round(h.amount / h.reference, 2);
        return h;
    }

    work_row& item_row(const item_head& h)
    {
        // The same twelve-character key as in item_registration(), so that registrations and
        // estimate share one row; a missing row is made with zeros.
        const std::string key = text::padr(h.number, 12);
        work_row& w = rows_[key];
        w.nummer = key;
        return w;
    }

    void set_item(work_row& w, const item_head& h, double reference, double price) const
    {
        w.omschrijf = h.omschrijf;
        w.eenheid = h.eenheid;
        w.hoeveelhd = reference;
        w.bedrag = price;
        w.totaal = h.amount;
    }

    // The administered quantities priced at each item's planned unit price; an amount item
    // in money units of 1.
    void administered_items(table& zp)
    {
        administered_heads(zp, false, [&](const std::string&, bool, double quantity) {
            item_head h = head_of(zp);
            const std::string unit = text::upper(text::alltrim(h.eenheid));
            const double own_quantity = number_of(zp, "hoeveelhd");
            double reference = own_quantity, price = 0;
            if (unit == "GLD" || unit == "EUR" ||
                (h.number.starts_with("9") && !h.number.starts_with("95")) || own_quantity == 0) {
                // The unit becomes EUR, also for GLD or an item without quantity, and the
                // administered quantity counts as money: 300 gives 300.00. In the other branch an
                // amount of 1000 over 200 gives a price of 5.00, so 40 administered makes 200.00.
                h.eenheid = "EUR";
                reference = h.amount;
                price = 1;
            } else {
                price = text::round(h.amount / own_quantity, 2);
            }
            work_row& w = item_row(h);
            w.vc_bedrag += text::round(quantity * price, 2);
            w.vc_aantal += quantity;
            set_item(w, h, reference, price);
        });
    }

    // Every item with build-up lines gets its row; the site-cost item carried as a
    // percentage plans the site-cost part of the range, or its estimated amount over the
    // whole project.
    void all_items(table& zp)
    {
        const double part = text::round(earned_.items / 100 * earned_.percuitvoering, 2);
        std::optional<item_head> head;
        bool first = false;
        for (zp.go_top(); !zp.eof(); zp.skip()) {
            if (document::field_text(zp, "bestekdeel") != "23") continue;
            const std::string position =
                document::position_code(document::field_text(zp, "indicatief"));
            const double line = number_of(zp, "regelnr");
            if (position == "00" && line == 0) {
                head = head_of(zp);
                first = true;
                continue;
            }
            if (!head || !first || !build_up_line(zp) || line != 1) continue;
            // One row per head: its first fitting line makes it, and the lines after that are
            // passed over until the next head.
            first = false;
            // Asked before item_row(), which makes a missing row and would turn the answer into
            // yes every time.
            const bool known = rows_.count(text::padr(head->number, 12)) != 0;
            work_row& w = item_row(*head);
            // A row that only registrations made gets its item's text as well.
            if (!known || w.omschrijf.empty()) set_item(w, *head, head->reference, head->price);
            if (head->number == "929990" && site_costs_by_percentage()) {
                const double planned = range_.startdatum.empty() ? head->amount : part;
                // Assigned, not added: it replaces what administered_items() gathered for this
                // item, which is not kept out there.
                w.vc_aantal = w.vc_bedrag = planned;
            }
        }
    }

    void item_registration(const registration& r)
    {
        // Registrations without an item number gather in one row under twelve blanks. The amount
        // is worked out here at once, because build() returns ahead of its pricing step for this
        // layout: 3 at 41.25 add 123.75.
        const std::string number = text::padr(text::alltrim(r.postnr), 12);
        work_row& w = rows_[number];
        w.nummer = number;
        w.nc_bedrag += text::round(r.aantal * r.nc_ehpr, 2);
    }

    xbase::session& s_;
    const postcalc_sources& src_;
    const settings& o_;
    const admi& range_;
    const postcalc_earned& earned_;
    ukraw_layout_kind layout_;
    std::map<std::string, work_row> rows_; // by the key of tag `nummer`
};

} // namespace

void fill_postcalc_table(xbase::session& s, const postcalc_sources& src, const settings& options,
                         const admi& range, report_context& run, const postcalc_earned& earned)
{
    work_table w(s, src, options, range, earned);
    const fs::path folder = src.temp_folder.empty() ? files::temp_folder() : src.temp_folder;
    const fs::path file = ukraw_file(folder, src.username);
    try {
        table& t =
            create_ukraw(s, folder, src.username, w.layout(), options.nc_groeperenopnummer == 1);
        w.build();
        w.write(t);
        t.go_top();
    } catch (...) {
        // Closed before the files are removed, since an open file may refuse deletion. Removal
        // errors go into ec and are dropped, so the caller gets the original exception.
        s.close("ukraw");
        std::error_code ec;
        for (const char* ext : {".dbf", ".cdx", ".fpt"})
            fs::remove(fs::path(file).replace_extension(ext), ec);
        throw;
    }
    run.ukraw = file.string();
}

} // namespace tarnok
