/*
 * Compares the estimate of a document with the quantities administered and the costs registered in
 * a period, and writes the result to the work table `ukraw`. `berekeningnacalculatiexcalc` makes
 * sure that table exists and starts one `postcalculation` run. The run gathers its rows in a map
 * by row key in three passes: the estimate's build-up lines, the administered quantities and the
 * registrations of the project. The passes share that map and find each other's rows only when
 * set, number, description, unit and price agree, so their order and the way each builds the key
 * matter. The table is emptied and filled after the last pass.
 */
#include "admin/admi_object.h"
#include "app/datafolder/temp_tables.h"
#include "app/procedures/delimited.h"
#include "app/procedures/weeks.h"
#include "document/calc_interface.h"
#include "document/document_table.h"
#include "document/row_plain_text.h"
#include "platform/files/folders.h"
#include "platform/files/lookup.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace tarnok {

namespace fs = std::filesystem;
using xbase::table;
using xbase::value;

namespace {

// A field the table lacks and a null value both count as 0, so tables with fewer columns can be
// read the same way.
double number(const table& t, std::string_view field)
{
    if (!t.has_field(field)) return 0;
    const value v = t.get(field);
    return v.is_null() ? 0.0 : v.as_number();
}

std::string trimmed(const table& t, std::string_view field)
{
    return t.has_field(field) ? text::alltrim(t.get(field).as_string()) : std::string();
}

// The line's text as a description: plain, without line breaks, at most 50 characters.
std::string description_of(const table& t)
{
    const std::string plain = document::row_plain_text(t);
    std::string out;
    for (char c : plain)
        if (c != '\r' && c != '\n') out += c;
    return text::left(out, 50);
}

// A work-table row as the computation builds it.
struct work_row
{
    // The members with a default are what a later pass relies on: a row that only one pass knows
    // keeps 0 in the quantities of the others.
    double calcset = 0;
    std::string nummer, omschrijf, eenheid;
    double bedrag = 0, hoeveelhd = 0;
    int type = 0;
    long id = 0;
    double vc_aantal = 0, nc_aantal = 0, nc_ehpr = 0;
};

// The row key of tag `nummer`: set 6 wide, number, description, unit and price.
std::string row_key(double set, const std::string& number, const std::string& description,
                    const std::string& unit, double price)
{
    // The fixed widths must match the tag expression in `run`, so that the map's text order is
    // also the table's order. The price counts to two decimals: 12.501 and 12.50 give the same
    // key.
    return text::str(set, 6, 0) + text::padr(number, 22) + text::padr(description, 50) +
           text::padr(unit, 4) + text::str(price, 12, 2);
}

std::string key_of(const work_row& r)
{
    return row_key(r.calcset, r.nummer, r.omschrijf, r.eenheid, r.bedrag);
}

// One post-calculation run over the document window's tables.
class postcalculation
{
public:
    postcalculation(xbase::session& s, const std::string& doc_alias, const std::string& admi_alias,
                    const locals& l, calc_interface* calc, const fs::path& data_folder)
        : s_(s), doc_alias_(doc_alias), admi_alias_(admi_alias), l_(l), calc_(calc),
          data_(data_folder)
    {
    }

    // The estimate goes first, because `administered` adds only to rows that exist already.
    // `registered` comes after it and makes the rows that are still missing.
    void run(text::date start, text::date end, table& work)
    {
        estimate_lines();
        administered(start, end);
        registered(start, end);
        work.zap();
        work.add_tag({"nummer", "STR(calcset,6)+nummer+omschrijf+eenheid+STR(bedrag,12,2)"});
        for (const auto& [key, r] : rows_) {
            (void)key;
            work.append_blank();
            work.set("nummer", value(r.nummer));
            work.set("omschrijf", value(r.omschrijf));
            work.set("hoeveelhd", value(r.hoeveelhd));
            work.set("eenheid", value(r.eenheid));
            work.set("bedrag", value(r.bedrag));
            work.set("totaal", value(text::round(r.hoeveelhd * r.bedrag, 2)));
            work.set("type", value(double(r.type)));
            work.set("calcset", value(r.calcset));
            work.set("id", value(double(r.id)));
            work.set("vc_aantal", value(r.vc_aantal));
            work.set("nc_aantal", value(r.nc_aantal));
            work.set("nc_aantal2", value(r.nc_aantal));
            work.set("vc_bedrag", value(text::round(r.vc_aantal * r.bedrag, 2)));
            work.set("nc_ehpr", value(r.nc_ehpr));
            // The actual price goes before the estimated one when there is one. With 10
            // registered, a `bedrag` of 5 and an `nc_ehpr` of 6, `nc_bedrag` is 60; with an
            // `nc_ehpr` of 0 it is 50.
            const double p = r.nc_ehpr != 0 ? r.nc_ehpr : r.bedrag;
            work.set("nc_bedrag", value(text::round(r.nc_aantal * p, 2)));
        }
        work.set_order("nummer");
        work.go_top();
    }

private:
    // U(set, number): the engine's price of the tariff; the given price when it has none.
    double unit_price(double set, const std::string& number, double price) const
    {
        // Without an engine the caller's price stands. A price of 0 from the engine is read as no
        // price, so it too yields the caller's price.
        if (!calc_) return price;
        tariff_query q;
        q.calcset = set;
        q.number = text::alltrim(number);
        q.fallback = price;
        const double p = calc_->gettariefbedrag2(&q, nullptr);
        return p != 0 ? p : price;
    }

    // Both `estimate_lines` and `administered` choose their lines with this test; if they
    // differed, quantities would be sought on rows that were never made.
    static bool build_up_line(const table& t)
    {
        return document::field_text(t, "indicatief").find("CC") != std::string::npos &&
               trimmed(t, "aard_regel") != "W";
    }

    // The estimate's build-up lines grouped by tariff, description and price.
    void estimate_lines()
    {
        table& t = s_.get(doc_alias_);
        t.set_order(document::tag_zp1);
        using group_key = std::tuple<std::string, std::string, double>;
        std::map<group_key, work_row> groups;
        for (t.go_top(); !t.eof(); t.skip()) {
            // Only lines of part 23 take part, and of those the ones whose `regelnr` is 0 or 1;
            // higher line numbers are passed over.
            if (trimmed(t, "bestekdeel") != "23" || !build_up_line(t) || number(t, "regelnr") > 1)
                continue;
            work_row r;
            r.calcset = number(t, "calcset");
            r.nummer = trimmed(t, "hoofdcode");
            r.omschrijf = description_of(t);
            r.eenheid = trimmed(t, "eenheid");
            r.bedrag = unit_price(r.calcset, r.nummer, number(t, "prijs"));
            r.type = 7;
            const group_key k{r.nummer, r.omschrijf, r.bedrag};
            // The quantity so far is carried into the new row, which then replaces the group. Two
            // lines of 3 and 4 with the same tariff, description and price give one row of 7, with
            // the set and unit of the second line, since those are not in the group key.
            const double before = groups.count(k) ? groups[k].hoeveelhd : 0.0;
            r.hoeveelhd = before + number(t, "hoeveelhd");
            groups[k] = r;
        }
        for (auto& [k, r] : groups) {
            (void)k;
            rows_[key_of(r)] = r;
        }
    }

    // The administered quantities of the period spread over the items' build-up lines.
    void administered(text::date start, text::date end)
    {
        // Summed per item and version first, so that each item's build-up lines are walked once
        // for the whole period instead of once for every administered row.
        std::map<std::pair<std::string, std::string>, double> sums;
        if (s_.used(admi_alias_)) {
            table& a = s_.get(admi_alias_);
            xbase::position_guard keep(a);
            a.clear_filter();
            a.set_order("");
            for (a.go_top(); !a.eof(); a.skip()) {
                const text::date d = a.get("datum").as_date();
                // Rows without a date, such as the header and the period records, hold no
                // quantities of a day and drop out here. Both `start` and `end` belong to the
                // period.
                if (d.empty() || d < start || d > end) continue;
                sums[{trimmed(a, "post"), trimmed(a, "wijziging")}] += number(a, "hoeveelhd");
            }
        }
        table& t = s_.get(doc_alias_);
        for (const auto& [item_version, quantity] : sums) {
            const auto& [item, version] = item_version;
            if (item.empty()) continue;
            const std::string flag = version == "*" ? "1" : "0";
            t.set_order(document::tag_zp1);
            // The seek does more than test that the item exists: it leaves the table on the item's
            // own row, whose unit and quantity are read next and from which the walk below starts.
            if (!t.seek(value("23" + text::padr(item, 6) + "00" + flag))) continue;
            const std::string unit = trimmed(t, "eenheid");
            // What the administered quantity is a part of: the item's calculated amount when the
            // unit is the currency, when the number starts with 9 but not with 95, or when the
            // item has no quantity; in other cases its quantity.
            const double base = text::same_nocase(unit, l_.valuta_short, text::trimming::both) ||
                                        (item.starts_with("9") && !item.starts_with("95")) ||
                                        number(t, "hoeveelhd") == 0
                                    ? text::round(number(t, "calcbedrag"), 2)
                                    : number(t, "hoeveelhd");
            // An item whose base rounds to 0 has nothing to spread.
            if (base == 0) continue;
            // With 25 administered on a base of 100 the fraction is 0.25, and a build-up line of 8
            // adds 2 to `vc_aantal`. More than the base gives a fraction above 1, and a negative
            // sum takes off.
            const double fraction = quantity / base;
            const std::string five = text::left(text::padr(item, 6), 5);
            // The rows of an item lie together only in the order set before the seek. The walk
            // ends at the first row whose first five characters differ, so it needs no row count.
            for (; !t.eof() && text::left(document::field_text(t, "indicatief"), 5) == five;
                 t.skip()) {
                if (!build_up_line(t)) continue;
                const double set = number(t, "calcset");
                const std::string tariff = trimmed(t, "hoofdcode");
                const double price = unit_price(set, tariff, number(t, "prijs"));
                // The key is put together from the same parts as in `estimate_lines`, the engine's
                // price included. A line that finds no row there is passed over and adds nothing.
                const auto row = rows_.find(
                    row_key(set, tariff, description_of(t), trimmed(t, "eenheid"), price));
                if (row != rows_.end())
                    row->second.vc_aantal += text::round(number(t, "hoeveelhd") * fraction, 2);
            }
        }
    }

    // The master tariff of a set, from `tari` when the program has it open, else from
    // the data folder.
    std::optional<work_row> master_tariff(double set, const std::string& tariff)
    {
        // The table is looked up once and then kept for the later tariffs. When it had to be
        // opened here, `own_tari_` owns it until the run ends and `tari_` only points to it.
        if (!tari_) {
            if (s_.used("tari")) {
                tari_ = &s_.get("tari");
            } else if (auto f = files::find_nocase(data_ / "_element.dbf")) {
                xbase::open_options o;
                o.read_only = true;
                own_tari_ = table::open(*f, o);
                tari_ = own_tari_.get();
            }
        }
        if (!tari_ || !tari_->has_tag("tari_c")) return std::nullopt;
        xbase::position_guard keep(*tari_);
        tari_->clear_filter();
        tari_->set_order("tari_c");
        if (!tari_->seek(value(text::str(set, 6, 0) + tariff))) return std::nullopt;
        // A seek can stop at a longer number that begins with the one asked for, such as 123 for
        // 12. The full comparison rejects that hit.
        if (trimmed(*tari_, "nummer") != tariff) return std::nullopt;
        work_row r;
        r.omschrijf = text::left(trimmed(*tari_, "opmerking"), 50);
        r.type = static_cast<int>(number(*tari_, "type"));
        r.bedrag = number(*tari_, "bedrag");
        r.eenheid = text::left(trimmed(*tari_, "eenheid_c"), 4);
        return r;
    }

    // The hours and costs registered for the project, and its actual prices.
    void registered(text::date start, text::date end)
    {
        const std::string project = text::alltrim(l_.ukrs_project);
        if (project.empty()) return;
        // Owns the table only when it is opened here; a table the program already has open stays
        // the session's. `ukrb` points to either one.
        std::unique_ptr<table> own;
        table* ukrb = nullptr;
        if (s_.used("ukrb")) {
            ukrb = &s_.get("ukrb");
        } else if (auto f = files::find_nocase(data_ / "ukrb.dbf")) {
            xbase::open_options o;
            o.read_only = true;
            own = table::open(*f, o);
            ukrb = own.get();
        }
        if (!ukrb) return;
        // Declared after `own`, so it is destroyed first and still has an open table when it puts
        // the position back.
        xbase::position_guard keep(*ukrb);
        ukrb->clear_filter();
        ukrb->set_order("");

        struct group
        {
            double quantity = 0, calcset = 0;
            long id = 0;
            std::string remark;
        };
        // Year and week in one number, so that periods across a year end compare correctly: week
        // 50 of 2023 is 202350 and week 3 of 2024 is 202403.
        const int from = start.year() * 100 + woy(start), to = end.year() * 100 + woy(end);
        std::map<std::pair<std::string, std::string>, group> groups;
        struct price_record
        {
            double calcset;
            std::string tariff, remark;
        };
        std::vector<price_record> prices;
        std::vector<price_record> every_row;
        for (ukrb->go_top(); !ukrb->eof(); ukrb->skip()) {
            if (trimmed(*ukrb, "project") != project) continue;
            const std::string tariff = trimmed(*ukrb, "tarief");
            const std::string remark = ukrb->get("opmerking").as_string();
            const double set = number(*ukrb, "calcset");
            // Kept before the test on the period, because the list at the end needs the project's
            // tariffs from all weeks.
            every_row.push_back({set, tariff, remark});
            const int week = static_cast<int>(number(*ukrb, "week"));
            if (week == 0) prices.push_back({set, tariff, remark});
            const int at = static_cast<int>(number(*ukrb, "jaar")) * 100 + week;
            if (at < from || at > to) continue;
            // Quantities add up per tariff and first 50 characters of the remark. Set, number and
            // remark text are those of the last row read in the group.
            group& g = groups[{tariff, text::left(remark, 50)}];
            g.quantity += number(*ukrb, "aantal");
            g.calcset = set;
            g.id = static_cast<long>(number(*ukrb, "id"));
            g.remark = remark;
        }

        for (const auto& [key, g] : groups) {
            const std::string& tariff = key.first;
            work_row r;
            r.calcset = g.calcset;
            r.nummer = tariff;
            // The remark holds parts divided by `~`: description, unit, price and actual price. In
            // "Zand~m3~12.50~13.10" the row takes the first three, and the fourth is used for
            // `nc_ehpr` below. Only a remark without a description sends the search to the master
            // tariff; when that fails too, the description and unit stay empty.
            if (!text::alltrim(extract("~", g.remark, 1)).empty()) {
                r.omschrijf = text::left(text::alltrim(extract("~", g.remark, 1)), 50);
                r.eenheid = text::left(text::alltrim(extract("~", g.remark, 2)), 4);
                r.bedrag = text::val(extract("~", g.remark, 3));
            } else if (const auto m = master_tariff(g.calcset, tariff)) {
                r.omschrijf = m->omschrijf;
                r.eenheid = m->eenheid;
                r.bedrag = m->bedrag;
                r.type = m->type;
            }
            // The price is part of the key, so the engine's price must be in place before the row
            // is sought.
            r.bedrag = unit_price(g.calcset, tariff, r.bedrag);
            auto row = rows_.find(key_of(r));
            if (row == rows_.end()) {
                r.id = g.id;
                r.nc_aantal = g.quantity;
                rows_[key_of(r)] = r;
            } else {
                // The estimate's row keeps its own type and quantities. The quantity is added, not
                // set, because groups with different remarks can end up at the same key.
                row->second.id = g.id;
                row->second.nc_aantal += g.quantity;
            }
        }

        // Every tariff of the project gets a row, once, whatever its weeks.
        std::set<std::pair<double, std::string>> listed;
        // Starts with the rows made so far. After that `insert` does two things at once: it tells
        // whether the pair of set and number is new, and notes it so that a later row of the same
        // tariff is passed over.
        for (const auto& [key, r] : rows_) {
            (void)key;
            listed.insert({r.calcset, r.nummer});
        }
        for (const price_record& p : every_row) {
            if (!listed.insert({p.calcset, p.tariff}).second) continue;
            work_row r;
            r.nummer = p.tariff;
            r.omschrijf = text::left(text::alltrim(extract("~", p.remark, 1)), 50);
            r.eenheid = text::left(text::alltrim(extract("~", p.remark, 2)), 4);
            r.bedrag = text::val(extract("~", p.remark, 3));
            rows_.emplace(key_of(r), r);
        }

        // The actual price goes to the row whose key matches the record's own description, unit
        // and price. When several records match one row the last one read wins; a record without a
        // row is dropped.
        for (const price_record& p : prices) {
            const auto row = rows_.find(row_key(
                p.calcset, p.tariff, text::left(text::alltrim(extract("~", p.remark, 1)), 50),
                text::left(text::alltrim(extract("~", p.remark, 2)), 4),
                text::val(extract("~", p.remark, 3))));
            if (row != rows_.end()) row->second.nc_ehpr = text::val(extract("~", p.remark, 4));
        }
    }

    xbase::session& s_;
    std::string doc_alias_, admi_alias_;
    const locals& l_;
    calc_interface* calc_;
    fs::path data_;
    std::map<std::string, work_row> rows_; // by row key, the order of tag `nummer`
    table* tari_ = nullptr;
    std::unique_ptr<table> own_tari_;
};

} // namespace

void admi_object::berekeningnacalculatiexcalc(text::date start, text::date end)
{
    xbase::position_guard keep(s_, {host_.name()});
    table& d = s_.get(host_.name());
    // The passes walk and seek the document table itself, so rows hidden by the window's view
    // would be missing from the calculation.
    d.clear_filter();
    // Made once and then used again: each run empties the table before filling it, so an open
    // `ukraw` needs no cleaning here.
    if (!s_.used("ukraw")) {
        delrawtemp(&s_);
        create_ukraw(s_, files::temp_folder(), view_.username());
    }
    postcalculation run(s_, host_.name(), admi_alias(), l_, view_.calc(),
                        data_folder_of(settings_));
    run.run(start, end, s_.get("ukraw"));
}

} // namespace tarnok
