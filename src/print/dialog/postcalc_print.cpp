/*
 * Fills the print dialog's period choice and turns it into a date range and print-run values; for
 * the second post-calculation kind it also has the work table filled. Opening loads the page from
 * the administration object, the choose calls change page and options, and prepare() copies the
 * choice into the administration object's range. The revenue, the work table and the run values
 * read that range, so it has to be set before them. Figures found while working out the revenue
 * stay in a member, from which the work table takes the site costs.
 */
#include "print/dialog/postcalc_print.h"

#include "admin/statement.h"
#include "app/procedures/weeks.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "print/dialog/page_options.h"
#include "print/dialog/rawtemp_rows.h"
#include "print/dialog/statement_print.h"
#include "print/dialog/supplier_voucher.h"
#include "print/engine/print_job.h"
#include "print/engine/settings.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <system_error>

namespace tarnok {

namespace {

constexpr const char* footnote =
    "* aantal begroot is gerelateerd aan de opgevoerde hoeveelheden in het weekrapport";

} // namespace

bool open_period_selection(
    xbase::session& s, admi& a, period_page& page, text::date today,
    const std::function<std::string(const std::string&, const std::string&, int)>& xakkoord,
    const std::string& title)
{
    {
        const xbase::position_guard keep(s);
        if (s.used("zp")) s.select("zp");
        if (!a.setdatumaanvangwerk()) return false;
        if (!a.setwekenpertermijn()) return false;
        if (!periods_for_print(a, xakkoord, title)) return false;
    }
    choose_period(a, page, first_open_period(a));
    const double days = double(today - tdstart(a.daanvangwerk));
    // Rounding days / 7 + 0.5 counts the week under way as a whole one: 10 days after the start
    // give 1.93, so 2 weeks. A start that still lies ahead gives 0 or less, which the lower bound
    // turns into week 1.
    const int n = std::max(1, int(text::round(days / 7 + 0.5, 0)));
    page.aweek.clear();
    for (int w = 1; w <= n; ++w)
        page.aweek.push_back(w);
    choose_week(a, page, a.getweeknr());
    return true;
}

void choose_period(admi& a, period_page& page, int number)
{
    // The list counts from 1; a number outside it leaves the page's former period in place.
    if (number < 1 || number > int(a.atermijn.size())) return;
    const termijn& row = a.atermijn[std::size_t(number - 1)];
    page.termijn = number;
    page.startdatum = row.start;
    page.einddatum = row.eind;
}

void choose_week(admi& a, period_page& page, int week)
{
    page.week = std::max(1, week);
    // Week 3 begins 14 days after the start of the work and ends 6 days after that.
    page.weekstart = tdstart(a.daanvangwerk) + 7 * (page.week - 1);
    page.weekeind = page.weekstart + 6;
}

void set_period_range(admi& a, const period_page& page, int nc_termijn, text::date whole_start,
                      text::date whole_end)
{
    if (nc_termijn == 1) {
        a.ntermijn = page.termijn;
        a.startdatum = page.startdatum;
        a.enddatum = page.einddatum;
    } else if (nc_termijn == 2) {
        a.ntermijn = page.week;
        a.startdatum = tdstart(a.daanvangwerk) + 7 * std::max(0, page.week - 1);
        a.enddatum = a.startdatum + 6;
    } else {
        // A choice other than 1 or 2 is the whole project, under number 0. An empty start date
        // passed in here makes the work table drop its range check.
        a.ntermijn = 0;
        a.startdatum = whole_start;
        a.enddatum = whole_end;
    }
}

void period_run_values(const admi& a, report_context& run)
{
    run.ntermijn = a.ntermijn;
    run.startdatum = a.startdatum;
    run.enddatum = a.enddatum;
    run.startweek = week_text(a.startdatum, a.daanvangwerk);
    run.endweek = week_text(a.enddatum, a.daanvangwerk);
}

std::vector<std::pair<std::string, std::string>> supplier_rows(xbase::session& s,
                                                               const std::filesystem::path& file)
{
    std::vector<std::pair<std::string, std::string>> out;
    std::unique_ptr<xbase::table> own;
    xbase::table* t = s.find("reken");
    if (!t) {
        std::error_code ec;
        if (file.empty() || !std::filesystem::exists(file, ec)) return out;
        xbase::open_options oo;
        oo.read_only = true;
        own = xbase::table::open(file, oo);
        t = own.get();
    }
    // Declared after the owner so that it is destroyed first, while a table opened here still
    // exists.
    const xbase::position_guard keep(*t);
    for (long n = 1, count = t->reccount(); n <= count; ++n) {
        t->go(n);
        if (t->deleted()) continue;
        out.emplace_back(text::rtrim(t->get("nummer").as_string()),
                         text::rtrim(t->get("omschrijf").as_string()));
    }
    // The numbers compare as text, so "10" sorts before "9"; equal numbers stay in record order.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

bool postcalc_kind(const std::string& kind)
{
    return kind == "nacalculatie" || kind == "nacalculatie2";
}

postcalc_print::postcalc_print(xbase::session& s, admi& a, option_store& store, settings& options,
                               std::function<text::date()> today)
    : s_(s), a_(a), store_(store), o_(options), today_(std::move(today))
{
}

text::date postcalc_print::today() const
{
    return today_ ? today_() : text::date::today();
}

bool postcalc_print::open(const std::string& kind)
{
    if (!open_period_selection(s_, a_, page, today(), xakkoord, "Nacalculatie")) return false;
    o_.nc_termijn = 1;
    o_.nc_leverancierselectie = 0;
    o_.nc_leverancier.clear();
    if (kind == "nacalculatie2") {
        // A stored choice outside 1 to 3 is pulled to the nearest of them; the first kind starts
        // on the billing period whatever is stored.
        o_.nc_termijn = std::clamp(stored_int(store_, "nc_termijn", 1), 1, 3);
        o_.nc_resume = stored_flag(store_, "nc_resume", 1);
        o_.nc_groeperenopnummer = stored_flag(store_, "nc_groeperenopnummer", 0);
    }
    page.leverancier_shown = kind == "nacalculatie2" && pelgrun;
    page.leveranciers.clear();
    if (page.leverancier_shown) page.leveranciers = supplier_rows(s_, reken);
    return true;
}

void postcalc_print::choose_period(int number)
{
    tarnok::choose_period(a_, page, number);
    o_.nc_termijn = 1;
}

void postcalc_print::choose_supplier(const std::string& number)
{
    o_.nc_leverancier = number;
    o_.nc_leverancierselectie = 1;
}

void postcalc_print::choose_week(int week)
{
    tarnok::choose_week(a_, page, week);
    o_.nc_termijn = 2;
}

// What was earned in the range: of a period or a week the amounts up to its end less
// those before it; of the whole project the contract sum with the net more-and-less work,
// a net of less work lowered by its tenth.
double postcalc_print::revenue()
{
    if (o_.nc_termijn == 1 || o_.nc_termijn == 2) {
        report_context run;
        priced_pass(a_, s_, o_.nc_termijn == 1 ? "termijn" : "week", false, false, &run);
        // Kept for the work table, which works out the range's part of the site costs from these
        // two figures. The whole-project branch leaves them as prepare() reset them.
        earned_ = {run.tmsub - run.totsub, run.percuitvoering};
        return text::round(six_upto(run) - six_before(run), 2);
    }
    final_account_figures f;
    final_account_inputs in;
    in.afdruk = "nacalculatie2";
    a_.initreportafrekenstaat(0, f, in);
    double net = f.nmmtotaal;
    // A net of -1000.00 becomes -900.00.
    if (net < 0) net += text::round(-net * 0.10, 2);
    return text::round(f.naanneemsom + net, 2);
}

bool postcalc_print::prepare(const std::string& kind, report_context& run)
{
    // The second kind reads every source of the whole project without a date condition.
    const bool first = kind == "nacalculatie";
    set_period_range(a_, page, o_.nc_termijn, first ? tdstart(a_.daanvangwerk) : text::date(),
                     first ? today() : text::date());
    if (kind == "nacalculatie") {
        a_.berekeningnacalculatiexcalc(a_.startdatum, a_.enddatum);
    } else {
        // Both choices go to the store before a supplier voucher sets nc_resume to 0 below; the
        // other way round this call would store that 0 as the choice.
        store_number(store_, "nc_resume", o_.nc_resume);
        store_number(store_, "nc_groeperenopnummer", o_.nc_groeperenopnummer);
        zero_statement(run);
        run.afrekenstaat = 0;
        const bool supplier = o_.nc_leverancierselectie == 1 && !o_.nc_leverancier.empty();
        // A voucher of one supplier has no résumé.
        if (supplier) o_.nc_resume = 0;
        // Emptied first because only the résumé of a period or week fills it; figures of a former
        // call would otherwise reach this work table.
        earned_ = {};
        if (o_.nc_resume == 1) run.afrekenstaat = revenue();
        // Cleared whether or not a supplier is chosen, so that details of an earlier supplier do
        // not stay in the run.
        run.nc_levnaam = run.nc_levadres = run.nc_levpostcode = run.nc_levplaats = {};
        run.nc_levbtw = run.nc_levfax = run.nc_levpersoon = {};
        run.nc_projectnaam = run.nc_projectplaats = run.nc_contactpersoon = {};
        // Layout 2 lists items and reads the registrations of all suppliers, so it gets no
        // supplier details.
        if (supplier && o_.nc_afdruk != 2) voucher_values(relations, o_.nc_leverancier, s_, run);
        try {
            fill_postcalc_table(s_, sources, o_, a_, run, earned_);
        } catch (const std::exception&) {
            // An error while filling has already closed the work table; the print stops here with
            // a_kop and afdruk unchanged.
            if (inform)
                inform("De nacalculatie kan niet worden gemaakt: de urenregistratie of de "
                       "werktabel in de tijdelijke map kan niet worden gelezen of geschreven.");
            return false;
        }
        o_.voetregel = supplier ? std::string() : std::string(footnote);
    }
    period_run_values(a_, run);
    o_.a_kop.clear();
    o_.afdruk = kind;
    return true;
}

} // namespace tarnok
