/*
 * Prints the overview of billing periods: one line per period with its dates and six amounts,
 * their totals, and on request a settlement against the contract sum. `read_calendar` supplies the
 * start of work and the period length, from which `period_rows` builds the list out of
 * administration records, older settings records and the period handed in by the caller. The main
 * function then lays out those rows and repeats the heading on each new page. Table positions are
 * kept by guards while reading.
 */
#include "admin/admi_object.h"
#include "admin/period_records.h"
#include "app/procedures/questions.h"
#include "document/settings_rows.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/layouts/line_helpers.h"
#include "reports/admin/admi_builders.h"

#include <vector>

namespace tarnok {

namespace {

struct period_row
{
    int nummer = 0;
    text::date start, eind;
    overzicht_bedragen bedragen;
};

// What the print copy `zp` says of the calendar: the start of work and the weeks per
// period (2 for the digit 1, otherwise 4).
struct calendar
{
    text::date aanvang;
    int weken = 4;
};

// Without the table or its settings rows the defaults remain: an empty start and four weeks. The
// empty start is what makes the report stop with a message.
calendar read_calendar(xbase::session& s)
{
    calendar c;
    if (!s.used("zp")) return c;
    xbase::table& zp = s.get("zp");
    const xbase::position_guard keep(zp);
    zp.clear_filter();
    if (document::find_settings_row(zp, "03020005")) {
        const std::string day = text::alltrim(document::settings_text(zp, 23, 10));
        if (!day.empty()) c.aanvang = text::date::from_dmy(day);
    }
    if (document::find_settings_row(zp, "03020007")) {
        const std::string digit = document::settings_text(zp, 27, 1);
        if (digit == "1") c.weken = 2;
    }
    return c;
}

// `at` is the first character of a 15-character field, counted from 1, so the second amount begins
// at 16.
double amount_at(const std::string& memo, long at)
{
    return text::val(text::substr(memo, at, 15));
}

// The amounts of a billing-period record, in the layout it was written in.
overzicht_bedragen record_amounts(const xbase::table& a)
{
    overzicht_bedragen b;
    const std::string memo = a.get("opmerking").as_string();
    const double totaal = a.get("totaal").as_number(), hoeveelhd = a.get("hoeveelhd").as_number();
    // Zero in both number fields marks the layout that keeps all amounts in the memo; the
    // characters from 61 to 105 are not read. In the other layout two amounts stand in the fields
    // and the memo is itself one number, so the last three keep their defaults.
    if (totaal == 0 && hoeveelhd == 0) {
        b.subtotaal = amount_at(memo, 1);
        b.staart = amount_at(memo, 16);
        b.meerwerk = amount_at(memo, 31);
        b.wijzigingen = amount_at(memo, 46);
        b.declaraties = amount_at(memo, 106);
        b.kortingen = amount_at(memo, 121);
    } else {
        b.subtotaal = totaal;
        b.staart = hoeveelhd;
        b.meerwerk = text::val(memo);
    }
    return b;
}

// A period saved before billing-period records existed: four amounts of 10 characters in
// the settings record "030201" and the period number.
bool settings_amounts(xbase::session& s, int nummer, overzicht_bedragen& b)
{
    if (!s.used("zp")) return false;
    xbase::table& zp = s.get("zp");
    const xbase::position_guard keep(zp);
    zp.clear_filter();
    // Period 7 is looked up as "0302010007". When the record is missing, `b` is left untouched and
    // the caller leaves the period out.
    if (!document::find_settings_row(zp, "030201" + text::padl(std::to_string(nummer), 4, U'0')))
        return false;
    const std::string t = zp.get("tekst").as_string();
    b.subtotaal = text::val(text::substr(t, 1, 10));
    b.staart = text::val(text::substr(t, 11, 10));
    b.meerwerk = text::val(text::substr(t, 21, 10));
    b.wijzigingen = text::val(text::substr(t, 31, 10));
    return true;
}

// Lists periods 1 up to the caller's own, or up to the last fixed one when `termijn` is null. A
// saved record goes before a settings record, and a period with neither is skipped. `running`
// carries the expected start from one listed period to the next.
std::vector<period_row> period_rows(xbase::session& s, const calendar& c,
                                    const overzicht_termijn* termijn)
{
    std::vector<period_row> rows;
    xbase::table* a = s.used("admi") ? &s.get("admi") : nullptr;
    std::optional<xbase::position_guard> keep;
    period_cache cache;
    period_records none;
    const period_records& records = a ? cache.of(*a) : none;
    if (a) keep.emplace(*a);
    const int last = termijn ? termijn->nummer : records.last_fixed();
    text::date running = admi_object::eerstemaandagvanaanvangwerk(c.aanvang);
    for (int p = 1; p <= last; ++p) {
        // The caller's period takes its figures from memory, even if a record with the same number
        // exists.
        if (termijn && p == termijn->nummer) {
            rows.push_back({p, termijn->start, termijn->eind, termijn->bedragen});
            continue;
        }
        period_row row{p, running, {}, {}};
        const period_record* record = records.find(p);
        if (record) {
            a->go(record->recno);
            const std::string dates = a->get("afspraken").as_string();
            // The memo holds the start in characters 9 to 16 and the end in 17 to 24, each as
            // year, month and day: "20240315". An empty start leaves the calculated one in place.
            const text::date start = text::date::from_dtos(text::substr(dates, 9, 8));
            const text::date eind = text::date::from_dtos(text::substr(dates, 17, 8));
            if (!start.empty()) row.start = start;
            row.bedragen = record_amounts(*a);
            row.eind = eind;
        } else if (!settings_amounts(s, p, row.bedragen)) {
            continue;
        }
        if (row.eind.empty()) row.eind = row.start + 7 * c.weken;
        // The next period starts the day after this one ends, whether the end came from a record
        // or was calculated.
        running = row.eind + 1;
        rows.push_back(row);
    }
    return rows;
}

double sum_of(const overzicht_bedragen& b)
{
    return b.subtotaal + b.staart + b.meerwerk + b.wijzigingen + b.declaraties + b.kortingen;
}

} // namespace

void admi_overzichttermijnen(admi_report_run& run, const overzicht_termijn* termijn)
{
    print_job& job = run.job;
    settings& o = job.options;
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    auto down = [&](double lines) { s.currenty(s.currenty() + lines * s.textheight()); };

    const calendar c = run.session ? read_calendar(*run.session) : calendar{};
    if (c.aanvang.empty()) {
        xakkoord("Er is geen aanvangsdatum ingevoerd.", "", 16);
        return;
    }
    // The session can be dereferenced here: without one the calendar is empty and the function has
    // already returned.
    const std::vector<period_row> rows = period_rows(*run.session, c, termijn);
    job.rawtemp.rows.clear();
    job.rawtemp.current = 0;

    r.reportdeel = "Overzicht betalingen";
    s.tabname = "Overzicht betalingen";
    s.settabname();
    // The page heading belongs to the report that was started and the table to
    // "overzichttermijnen", so `heading` switches `afdruk` between the two on every new page. A
    // caller with another report code has printed its first heading itself, and only the table
    // lines are drawn then.
    const std::string started = o.afdruk;
    const bool own_report = started == "overzichttermijnen";
    auto heading = [&] {
        o.afdruk = started;
        r.settabs();
        r.kopregels("00");
        if (own_report) down(3);
        o.afdruk = "overzichttermijnen";
        r.settabs();
        r.lijnen("00");
    };
    if (own_report) {
        heading();
    } else {
        o.afdruk = "overzichttermijnen";
        r.lijnen("00");
    }
    down(0.5);

    overzicht_bedragen totals;
    int year = 0;
    for (const period_row& row : rows) {
        if (s.currenty() >= r.paginalengte) {
            s.newpage();
            s.currenty(0);
            heading();
            down(1);
        }
        std::string year_text;
        // The year is printed where it changes: periods starting in 2023, 2023 and 2024 show 2023,
        // nothing and 2024. Year 0 stands for no row yet, which keeps the half line away from the
        // top.
        if (row.start.year() != year) {
            if (year != 0) down(0.5);
            year = row.start.year();
            year_text = std::to_string(year);
        }
        overzichttermijnregel(job, 1, year_text, row.nummer,
                              row.start.dmy() + " " + row.eind.dmy(), row.bedragen);
        // These are the same six amounts that `sum_of` adds; a new kind of amount has to be added
        // in both places.
        totals.subtotaal += row.bedragen.subtotaal;
        totals.staart += row.bedragen.staart;
        totals.meerwerk += row.bedragen.meerwerk;
        totals.wijzigingen += row.bedragen.wijzigingen;
        totals.declaraties += row.bedragen.declaraties;
        totals.kortingen += row.bedragen.kortingen;
        down(1);
    }
    down(1);
    rule(job, r.calcx(r.tabs23(1)) - 30, r.calcx(r.tabs23(r.iclose)), s.currenty());
    down(1);
    overzichttermijnregel(job, 2, "Totaal termijnen", 0, "", totals, true);
    down(1);

    const double all = sum_of(totals);
    // Both the switch and a nonzero amount are needed. With 5000 over all periods and 300
    // withheld, the paid line shows 4700.
    const bool inhouding = run.admi_inhouding && run.admi_inhoudingbedrag != 0;
    if (inhouding) {
        overzichttermijnregel(job, 3, "Bedrag van de inhouding", -run.admi_inhoudingbedrag, "",
                              {});
        down(2);
        overzichttermijnregel(job, 3, "Totaal betaald in termijnen",
                              all - run.admi_inhoudingbedrag, "", {}, true);
        down(1);
    }
    // The settlement is optional; the progress statement sets this option to 0 before it calls, so
    // its overview ends here.
    if (o.a_overzichtafreken != 1) return;
    double mm = job.context.nmmtotaal;
    // Less work counts for 90 percent unless the option turns that off: -1000 becomes -1000 + 100
    // = -900. More work is left as it is.
    if (mm < 0 && o.a_afrekengeen10procent == 0) mm += text::round(-mm * 0.1, 2);
    const double som = run.s_totaaladmi + run.s_subtotadmi, overige = job.context.noverige;
    const double paid = all - (inhouding ? run.admi_inhoudingbedrag : 0);
    auto settlement_rule = [&] {
        rule_over_column(job, 8, 0.3, 0.15);
        down(1);
    };
    overzichttermijnregel(job, 3, "Afrekenstaat", som + mm + overige - paid, "", {}, true);
    down(2);
    settlement_rule();
    overzichttermijnregel(job, 3, "Totaal betaald", som + mm + overige, "", {}, true);
    down(1);
    overzichttermijnregel(job, 3, "Aannemingssom", som, "", {}, true);
    down(2);
    settlement_rule();
    overzichttermijnregel(job, 3, mm < 0 ? "Minderwerk" : "Meerwerk", mm + overige, "", {}, true);
    down(1);
}

} // namespace tarnok
