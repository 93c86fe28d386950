/*
 * Exports an administration window to a KPD database made from the template "export.bab". The work
 * runs in two stages: the window's document table and its "admi" table are first read into
 * vectors, maps and sets, and the template's tables are then emptied and filled from those. Items
 * are read before the administration, whose records look them up by type and number. Dates become
 * week numbers counted from one shared first day, and these numbers link the quantities, periods,
 * claims and revised prices. The settings and header lines come last and replace entries in tables
 * that keep their other rows.
 */
#include "exchange/bab_writer.h"

#include "app/procedures/progress.h"
#include "app/procedures/questions.h"
#include "app/procedures/weeks.h"
#include "document/document_host.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

namespace tarnok::kpd {

namespace {

const char* const title = "Exporteren KPD-bestand";
const char* const progress_title = "Exporteren KPD-GwwBesteksAdministratie";

using document::field_text;
using values = std::vector<odbc::value>;

// Code 3 gives "geen" and 2 gives "laag"; every other code, 0 from an empty field included, gives
// "hoog".
std::string vat_text(int code)
{
    return code == 3 ? "geen" : code == 2 ? "laag" : "hoog";
}

// Four digits with leading zeros, so week 7 becomes "0007". The period numbers go through here
// too, to get the same width.
std::string week_code(int w)
{
    return text::padl(std::to_string(w), 4, U'0');
}

// In the order of `day_row::days`: `write_quantities` pairs names and values by position only.
const char* const day_columns[] = {"maandag", "dinsdag",  "woensdag", "donderdag",
                                   "vrijdag", "zaterdag", "zondag"};

// One row of the items table. Quantity, price and percentage stay 0, and unit, aard and btw empty,
// for a post shorter than six characters; `weekgereed` is filled later, by `item_record`.
struct item_row
{
    std::string type, post, text, unit;
    double quantity = 0, price = 0, percentage = 0;
    std::string aard, btw, weekgereed;
};

// Filled from two sources, the document's part "27" and the dated "D" records of the
// administration, which `write_claims` merges by date.
struct claim
{
    text::date date;
    std::string text, unit;
    double quantity = 0, price = 0;
    int vat = 1;
};

// `first` and `last` are week numbers, and both weeks belong to the period.
struct period
{
    int number = 0;
    int first = 0, last = 0;
};

struct revised
{
    std::string type, post;
    double price = 0;
    int week = 0;
};

// The quantities of one item in one week; `days[0]` is the first day of that week.
struct day_row
{
    double total = 0;
    double days[7] = {};
};

class bab_writer
{
public:
    bab_writer(const kpd_context& c, document_host& w, const tarnok::locals& l, kpd_tables& t)
        : c_(c), w_(w), l_(l), t_(t), monday_(tdstart(l.admi_startdatum))
    {
    }

    // Meant for one call per object: the reading steps append to `items_`, `claims_`, `periods_`
    // and `revised_` and nothing clears them, so a second call would write those rows twice.
    void run()
    {
        zetmessage("Bezig met het exporteren naar KPD-GwwBesteksAdministratie");
        {
            // Both reading steps move through the window's own tables, so the guard's scope spans
            // the two of them and ends before the writing starts.
            xbase::position_guard keep(c_.session);
            read_document();
            read_administration();
        }
        weeks_without_records();
        const std::string posten = t_.required("Besteksposten"), week = t_.required("Week"),
                          hoev = t_.required("Hoeveelheden"), termijn = t_.required("Termijn"),
                          extra = t_.required("ExtraDeclaraties"),
                          herzien = t_.required("Herzien");
        // Rows that come with the template go before the first insert. The settings and header
        // tables are not in this list, because their other rows have to stay.
        for (const std::string& name : {posten, week, hoev, termijn, extra, herzien})
            t_.empty_table(name);
        write_items(posten);
        write_weeks(week);
        write_quantities(hoev);
        write_periods(termijn);
        write_claims(extra);
        write_revised(herzien);
        header_lines();
        settings();
    }

private:
    void count()
    {
        progress(++done_, std::max(total_, 1.0), progress_title);
    }

    int week_of(text::date d) const { return woyadmi(d, monday_); }
    // Week 1 starts on `monday_` itself and week 3 starts 14 days later. It has to count the same
    // way as `week_of`, since `day_record` subtracts the one from a date numbered by the other.
    text::date week_start(int w) const { return monday_ + 7 * (w - 1); }

    // The `tekst` of settings record `key` of part "03"; empty when it is missing.
    std::string record(const std::string& key) const
    {
        const auto r = records_.find(key);
        return r == records_.end() ? std::string() : r->second;
    }

    void read_document()
    {
        // With the filter cleared, rows hidden in the window are exported as well. The "zp1"
        // order, where the table has it, becomes the order of the item rows.
        xbase::table& t = c_.session.select(w_.name());
        t.clear_filter();
        if (t.has_tag("zp1")) t.set_order("zp1");
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string part = field_text(t, "bestekdeel"), key = field_text(t, "indicatief");
            const double line = field_number(t, "regelnr");
            // `emplace` keeps the first record when a key occurs twice.
            if (part == "03") records_.emplace(key, t.get("tekst").as_string());
            if (part == "27" && line == 1 && !key.empty()) claim_row(t, key);
            if (part != "23") continue;
            if (text::right(key, 2) == "CC" && line == 1) total_ += 1;
            // An item is the record with line number 0 whose key ends in "00"; other lines of part
            // "23" give no row.
            if (text::right(key, 2) != "00" || line != 0) continue;
            total_ += 1;
            item(t, key);
        }
    }

    void item(const xbase::table& t, const std::string& key)
    {
        item_row r;
        r.post = text::rtrim(text::left(key, 6));
        r.text = text::rtrim(without_breaks(plain_text(t)));
        r.type = field_text(t, "versie_rb") == "*" ? "B" : "A";
        // The length of the trimmed number decides the kind of row: six characters carry amounts,
        // fewer than four make a heading in capitals, and four or five keep their text as it is.
        if (text::len(r.post) == 6) {
            r.unit = field_text(t, "eenheid");
            const double amount = begins(r.post, "95") ? field_number(t, "hoeveelhd")
                                                       : text::round(field_number(t, "calcbedrag"), 2);
            const std::string u = text::upper(text::alltrim(r.unit));
            // These items are a sum of money, so the amount becomes the quantity at price 1 and
            // quantity times price still gives it: a `calcbedrag` of 1250.456 is written as
            // 1250.46 at 1.
            if (begins(r.post, "9") || u == "EUR" || u == "GLD") {
                r.quantity = amount;
                r.price = 1;
            } else {
                r.quantity = field_number(t, "hoeveelhd");
                r.price = field_number(t, "prijs");
            }
            r.aard = field_text(t, "code_hvh");
            r.percentage = field_number(t, "calcperc");
            r.btw = vat_text(static_cast<int>(field_number(t, "btw")));
        } else if (text::len(r.post) < 4) {
            r.text = text::upper(r.text);
        }
        // The index is taken before the row is added, when `size()` is still the position it will
        // get. Positions stay right while the vector grows, where pointers would not.
        item_index_.emplace(std::pair(r.type, r.post), items_.size());
        items_.push_back(std::move(r));
    }

    // An extra claim of part "27": its date from the key (year, month and day).
    void claim_row(const xbase::table& t, const std::string& key)
    {
        claim x;
        // A key starting with "240315" becomes "20240315", which is 15 March 2024.
        x.date = text::date::from_dtos("20" + text::left(key, 6));
        x.text = text::rtrim(plain_text(t));
        x.unit = field_text(t, "eenheid");
        x.quantity = field_number(t, "hoeveelhd");
        x.price = field_number(t, "prijs");
        x.vat = static_cast<int>(field_number(t, "btw"));
        claims_.push_back(std::move(x));
    }

    void read_administration()
    {
        xbase::table* a = c_.session.find(w_.name() + "admi");
        // Without this table the items and the document's own claims are still written, but there
        // are no weeks, quantities, periods or revised prices.
        if (!a) return;
        a->clear_filter();
        if (a->has_tag("dp")) a->set_order("dp");
        total_ += static_cast<double>(a->reccount());
        // The periods first: a revised price applies to the periods around its date.
        for (a->go_top(); !a->eof(); a->skip()) {
            const std::string post = field_text(*a, "post");
            // Padded to 24 because the two dates sit at fixed places: characters 9 to 16 hold the
            // first day of the period and 17 to 24 the last.
            const std::string afspraken = text::padr(a->get("afspraken").as_string(), 24);
            if (!a->get("datum").as_date().empty() || text::len(post) != 4 ||
                text::alltrim(afspraken).empty())
                continue;
            period p;
            p.number = static_cast<int>(text::val(post));
            p.first = week_of(text::date::from_dtos(text::substr(afspraken, 9, 8)));
            p.last = week_of(text::date::from_dtos(text::substr(afspraken, 17, 8)));
            periods_.push_back(p);
            // Weeks up to the end of the last period get a row too, even if nothing was recorded
            // in them.
            last_week_ = std::max(last_week_, p.last);
        }
        for (a->go_top(); !a->eof(); a->skip()) {
            count();
            const text::date d = a->get("datum").as_date();
            const std::string post = field_text(*a, "post");
            // This test has to come before the one for day records, which would also accept a
            // dated "D" record and take it for an item's quantity.
            if (begins(post, "D") && !d.empty()) {
                claim x;
                x.date = d;
                x.text = field_text(*a, "opmerking");
                x.unit = field_text(*a, "afspraken");
                x.quantity = field_number(*a, "hoeveelhd");
                x.price = field_number(*a, "totaal");
                x.vat = static_cast<int>(text::val(field_text(*a, "wijziging")));
                claims_.push_back(std::move(x));
            } else if (d.empty() && post.empty()) {
                principal_ = field_text(*a, "afspraken");
                contractor_ = field_text(*a, "bouwstof");
            } else if (d.empty() && text::len(post) == 6) {
                item_record(*a, post);
            } else if (!d.empty() && !post.empty()) {
                day_record(*a, d, post);
            }
        }
    }

    // The first item of that type and number; looked up once per record of the
    // administration, so by an index.
    item_row* find_item(const std::string& type, const std::string& post)
    {
        const auto at = item_index_.find({type, post});
        return at == item_index_.end() ? nullptr : &items_[at->second];
    }

    void item_record(const xbase::table& a, const std::string& post)
    {
        // The same rule as in `item`, where "*" also gives "B"; if the two differed, lookups would
        // miss their item.
        const std::string type = field_text(a, "wijziging") == "*" ? "B" : "A";
        if (a.get("gereed").as_logical())
            if (item_row* r = find_item(type, post)) {
                const text::date d = a.get("dategereed").as_date();
                if (!d.empty()) r->weekgereed = week_code(week_of(d));
            }
        // In an undated item record `hoeveelhd` holds the revised price and `afspraken` the date
        // it starts. A zero price or an empty date means there is no revision.
        const double price = field_number(a, "hoeveelhd");
        const text::date from = text::date::from_dmy(text::alltrim(field_text(a, "afspraken")));
        if (price != 0 && !from.empty()) revised_.push_back({type, post, price, week_of(from)});
    }

    void day_record(const xbase::table& a, text::date d, const std::string& post)
    {
        const int w = week_of(d);
        // The week is noted before the item is looked up, so it gets its row even when the item is
        // unknown and the quantity is left out.
        weeks_.insert(w);
        last_week_ = std::max(last_week_, w);
        const std::string type = field_text(a, "wijziging") == "*" ? "B" : "A";
        if (!find_item(type, post)) return;
        day_row& r = quantities_[{w, type, post}];
        const double q = field_number(a, "hoeveelhd");
        r.total += q;
        // The index is the number of days since the start of the week: in week 3 a date 16 days
        // after `monday_` gives 16 - 14 = 2, "woensdag". The clamp keeps it inside the array.
        r.days[std::clamp<long>(d - week_start(w), 0, 6)] = q;
    }

    void weeks_without_records()
    {
        for (int w = 1; w <= last_week_; ++w)
            weeks_.insert(w);
    }

    void write_items(const std::string& name)
    {
        std::vector<values> rows;
        for (const item_row& r : items_)
            rows.push_back({r.type, r.post, r.text, r.unit, r.quantity, r.aard, r.price,
                            r.percentage, std::string(), r.weekgereed, r.btw});
        t_.insert(name,
                  {"type", "post", "omschrijving", "eenheid", "hoeveelheid", "aard", "prijs",
                   "percentage", "info", "weekgereed", "btw"},
                  rows);
    }

    void write_weeks(const std::string& name)
    {
        std::vector<values> rows;
        for (int w : weeks_) {
            // `weekcode` counts from the start of the work, while `weeknummer` is what `woy` gives
            // for the week's first day, so the two usually differ.
            const text::date first = week_start(w);
            rows.push_back({week_code(w), std::to_string(woy(first)), first.dmy(), "D"});
        }
        t_.insert(name, {"weekcode", "weeknummer", "weekdatum", "status"}, rows);
    }

    void write_quantities(const std::string& name)
    {
        std::vector<values> rows;
        // The map is sorted by its key, so rows come out by week, then type, then item number.
        for (const auto& [key, r] : quantities_) {
            const auto& [w, type, post] = key;
            values v = {type, post, r.total, week_code(w), std::string()};
            for (double q : r.days)
                v.emplace_back(q);
            rows.push_back(std::move(v));
        }
        std::vector<std::string> columns = {"type", "post", "hoeveelheid", "weekcode",
                                            "correctieweek"};
        columns.insert(columns.end(), std::begin(day_columns), std::end(day_columns));
        t_.insert(name, columns, rows);
    }

    void write_periods(const std::string& name)
    {
        std::vector<values> rows;
        for (const period& p : periods_)
            rows.push_back({week_code(p.number), week_code(p.first), week_code(p.last),
                            std::string(" "), 0.0});
        t_.insert(name, {"termijnnummer", "vanweekcode", "tmweekcode", "handmatig", "termijnbedrag"},
                  rows);
    }

    void write_claims(const std::string& name)
    {
        // The claims of both sources end up in one date order; a stable sort keeps claims of the
        // same day in the order they were read, the document's first.
        std::stable_sort(claims_.begin(), claims_.end(),
                         [](const claim& x, const claim& y) { return x.date < y.date; });
        std::vector<values> rows;
        // Claims have no item number of their own, so they are numbered in date order: 100000,
        // 100010, 100020.
        long n = 100000;
        for (const claim& x : claims_) {
            rows.push_back({week_code(week_of(x.date)), std::to_string(n), x.text, x.unit,
                            x.quantity, vat_text(x.vat), std::string(), x.price});
            n += 10;
        }
        t_.insert(name,
                  {"weekcode", "post", "omschrijving", "eenheid", "hoeveelheid", "btw", "info",
                   "prijs"},
                  rows);
    }

    void write_revised(const std::string& name)
    {
        std::vector<values> rows;
        // A revised price is written only for a period that contains its starting week. With
        // periods over weeks 1 to 4 and 5 to 8, a price from week 5 gives one row, for the second;
        // a week outside every period gives none.
        for (const revised& r : revised_)
            for (const period& p : periods_)
                if (p.first <= r.week && r.week <= p.last)
                    rows.push_back({r.type, r.post, week_code(p.number), r.price});
        t_.insert(name, {"type", "post", "termijnnummer", "herzienevp"}, rows);
    }

    void header_lines()
    {
        const std::string name = t_.table_name("KopVoetTekst");
        // This table may be absent from the template; the header lines are then skipped.
        if (name.empty()) return;
        const std::string kop1 = text::rtrim(record("20010000")),
                          kop2 = text::rtrim(record("20020000"));
        t_.update(name, {"kop1", "kop2"}, {kop1, kop2});
    }

    // `SetIni`: every entry whose keyword begins with `k` (any case) replaced by one.
    void set_ini(const std::string& name, const std::vector<std::string>& keywords,
                 const std::string& k, const std::string& v)
    {
        // Collects each distinct spelling once, since the removal goes by the keyword as stored:
        // "Titel" and "TITEL" are removed separately.
        std::set<std::string> spelled;
        for (const std::string& each : keywords)
            if (begins(text::lower(each), text::lower(k))) spelled.insert(each);
        for (const std::string& each : spelled)
            t_.remove_where(name, "keyword", each);
        t_.insert(name, {"keyword", "setting"}, std::vector<values>{{k, v}});
    }

    void settings()
    {
        const std::string name = t_.required("Ini");
        // Read once, before any entry is replaced. None of the keywords below begins with another
        // one; a new keyword that did could make `set_ini` delete an entry just written.
        const std::vector<std::string> keywords = t_.column_values(name, "keyword");
        // Padding makes the fixed positions exist even when the record is short or missing: the
        // tender date is at 13 to 22, the completion date at 33 to 42. Missing dates come out
        // empty.
        const std::string dates = text::padr(record("020005"), 42);
        // Character 60 holds the status: "3" gives "A", "2" gives "U", and anything else, a blank
        // from a missing record included, gives "O".
        const std::string status = text::substr(text::padr(record("000002"), 60), 60, 1);
        // Zero means that no period length was set; four weeks are then used.
        const int weeks = l_.admi_wekenpertermijn == 0 ? 4 : l_.admi_wekenpertermijn;
        std::vector<std::pair<std::string, std::string>> entries = {
            {"Titel", text::rtrim(text::left(text::strtran(record("000001"), "\r", ""), 50))},
            {"Aanbesteding", text::rtrim(text::substr(dates, 13, 10))},
            {"Aanvang", l_.admi_startdatum.empty() ? std::string() : l_.admi_startdatum.dmy()},
            {"Oplevering", text::rtrim(text::substr(dates, 33, 10))},
            {"Opdrachtgever", principal_},
            {"Aannemer", contractor_},
            {"Termijnperiode", std::to_string(weeks % 10)},
            {"Productiedecimalen", std::to_string(static_cast<int>(l_.admi_hoevdecimalen) % 10)},
            {"Status", status == "3" ? "A" : status == "2" ? "U" : "O"},
        };
        // An amount of 1500 becomes "1500.00|Inhouding". With a zero amount nothing is replaced,
        // so an entry the template has stays.
        if (l_.admi_inhoudingbedrag != 0) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.2f", text::round(l_.admi_inhoudingbedrag, 2));
            entries.emplace_back("Inhouding1", std::string(buf) + "|Inhouding");
        }
        for (const auto& [k, v] : entries)
            set_ini(name, keywords, k, v);
    }

    const kpd_context& c_;
    document_host& w_;
    const tarnok::locals& l_;
    kpd_tables& t_;
    // The first day of week 1, from which every week number in the export is counted.
    text::date monday_;
    std::map<std::string, std::string> records_;
    std::vector<item_row> items_;
    std::map<std::pair<std::string, std::string>, std::size_t> item_index_;
    std::vector<claim> claims_;
    std::vector<period> periods_;
    std::vector<revised> revised_;
    std::set<int> weeks_;
    std::map<std::tuple<int, std::string, std::string>, day_row> quantities_;
    std::string principal_, contractor_;
    int last_week_ = 0;
    double total_ = 0, done_ = 0;
};

} // namespace

bool exp_gwwbesteksadministratie(const kpd_context& c, document_host& window,
                                 const tarnok::locals& l, const std::string& target)
{
    // The writer is created inside the callback because it needs the opened tables, and it holds
    // only references to them and to the window, so it must not outlive this call.
    return write_from_template(c, "export.bab", target, title, [&](kpd_tables& tables) {
        bab_writer w(c, window, l, tables);
        w.run();
        return std::string();
    });
}

} // namespace tarnok::kpd
