/*
 * Loads the options, cover text and period choice of a print kind when its dialog opens, and later
 * turns the user's choices into print rows, run values and stored options. The two halves meet in
 * the public page member and the shared settings: open fills them, choose_period and choose_week
 * adjust them, and prepare reads them, so prepare relies on an earlier open for the same kind. The
 * branches of prepare set dates on the administration before starting its report methods and only
 * then fetch the rows, so the order of calls within a branch matters.
 */
#include "print/dialog/admin_kinds_print.h"

#include "admin/statement.h"
#include "admin/tender_date.h"
#include "app/procedures/weeks.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/dialog/cover_pages.h"
#include "print/dialog/page_options.h"
#include "print/dialog/rawtemp_rows.h"
#include "print/engine/print_job.h"
#include "print/engine/print_rows.h"
#include "print/engine/settings.h"

#include <algorithm>
#include <cstdio>

namespace tarnok {

namespace {

// An empty result makes open skip reading a cover. prepare_kostenverdeling writes its cover with
// the literal VBABU, so that literal and the one here must stay equal, or the text read would be
// written under another key.
std::string cover_key(const std::string& kind)
{
    if (kind == "inschrijfprijzen") return "VBINS";
    if (kind == "verschilanalyse") return "VBVER";
    if (kind == "postenboek") return "VBPOS";
    if (kind == "kostenverdeling") return "VBABU";
    return {};
}

} // namespace

bool admin_kinds_kind(const std::string& kind)
{
    return kind == "inschrijfprijzen" || kind == "verschilanalyse" || kind == "postenboek" ||
           kind == "extradeclaraties" || kind == "risicobasis" || kind == "risicoregeling" ||
           kind == "risicoregelingraam" || kind == "admibudget" || kind == "kostenverdeling";
}

// Group k covers periods 3k-2 to 3k, and the last group is cut off at n. With n = 7 the groups are
// 1 - 3, 4 - 6 and 7 - 7; with n = 0 the loop does not run and the list is empty.
std::vector<std::string> risk_groups(int n)
{
    std::vector<std::string> out;
    for (int k = 1; 3 * k - 2 <= n; ++k) {
        char line[64];
        std::snprintf(line, sizeof line, "%3d     termijn: %3d - %3d", k, 3 * k - 2,
                      std::min(3 * k, n));
        out.emplace_back(line);
    }
    return out;
}

admin_kinds_print::admin_kinds_print(xbase::session& s, admi& a, option_store& store,
                                     settings& options, admin_kinds_document doc,
                                     statement_env env)
    : s_(s), a_(a), store_(store), o_(options), doc_(std::move(doc)), env_(std::move(env))
{
}

text::date admin_kinds_print::today() const
{
    return env_.today ? env_.today() : text::date::today();
}

xbase::table* admin_kinds_print::window_admi() const
{
    return s_.find(doc_.alias + "admi");
}

// Returns false when the period selection or open_risk turns the kind down; a kind without a
// branch here returns true and leaves the options untouched.
bool admin_kinds_print::open(const std::string& kind)
{
    if (const std::string key = cover_key(kind); !key.empty())
        page.voorblad = leesvoorblad(window_admi(), key, "0");
    if (kind == "inschrijfprijzen") {
        o_.a_postext = doc_.postext;
        o_.a_legeregel = stored_flag(store_, "a_legeregel", 0);
        o_.a_btw = stored_flag(store_, "a_btw", 1);
        o_.a_inschralleenvoorblad = stored_flag(store_, "a_inschralleenvoorblad", 0);
        o_.a_kop = store_.get("a_kop", "algemeen");
        // prepare stores an empty heading as it is, so a user who clears it finds this default
        // again at the next opening.
        if (o_.a_kop.empty()) o_.a_kop = "Inschrijfprijzen (termijnbegroting)";
        o_.c_postext = 0;
    } else if (kind == "verschilanalyse") {
        o_.a_postext = doc_.postext;
        o_.a_legeregel = stored_flag(store_, "a_legeregel", 0);
        o_.a_kop = "Verschilanalyse inschrijfprijzen";
        o_.c_postext = 0;
    } else if (kind == "postenboek") {
        o_.a_postext = doc_.postext;
        o_.c_postext = 0;
        o_.a_opmerkingen = stored_flag(store_, "a_opmerkingen", 0);
    } else if (kind == "risicobasis") {
        o_.a_risicouitdraai = 1;
    } else if (kind == "admibudget" || kind == "extradeclaraties") {
        if (!open_period_selection(s_, a_, page.period, today(), env_.xakkoord,
                                   "Afdrukinstellingen"))
            return false;
        // 1 stands for a choice by period, 2 for one by week (see choose_week), and 3 is what
        // prepare tests for the whole run.
        o_.nc_termijn = 1;
    } else if (kind == "kostenverdeling") {
        page.budget_choices = doc_.s_admin;
        if (!open_period_selection(s_, a_, page.period, today(), env_.xakkoord,
                                   "Afdrukinstellingen"))
            return false;
        o_.a_budgetuitdraai = 1;
        o_.a_budgetbesteksposten = 0;
        o_.a_budgetapart = 1;
    } else if (kind == "risicoregeling" || kind == "risicoregelingraam") {
        return open_risk();
    }
    return true;
}

// Needs both tables open and fails without a message if one is not. A missing tender date or the
// absence of periods is reported through xakkoord, if the environment supplies it.
bool admin_kinds_print::open_risk()
{
    if (!s_.used("zp") || !s_.used("admi")) return false;
    auto refuse = [this](const char* message) {
        if (env_.xakkoord) env_.xakkoord(message, "Afdrukinstellingen", 64);
        return false;
    };
    bool no_tender = false;
    {
        xbase::table& zp = s_.get("zp");
        const xbase::position_guard keep(zp);
        // With a filter in force the row holding the tender date could be hidden, and the date
        // would seem to be missing.
        zp.set_filter(nullptr);
        no_tender = tender_date(zp).empty();
    }
    if (no_tender)
        return refuse("De aanbestedingsdatum is niet ingevoerd in de eigenschappen van de "
                      "administratie.");
    const int n = a_.getlaatstetermijn("admi");
    if (n == 0) return refuse("Er zijn nog geen termijnen.");
    page.groups = risk_groups(n);
    // Preselects the last group. Groups count from 1, so the size is itself the number: seven
    // periods give three groups and group 3.
    page.group = int(page.groups.size());
    o_.a_postext = doc_.postext;
    return true;
}

void admin_kinds_print::choose_period(int number)
{
    // The qualified name is needed: inside the class the plain name finds this member, not the
    // free function.
    tarnok::choose_period(a_, page.period, number);
    o_.nc_termijn = 1;
}

void admin_kinds_print::choose_week(int week)
{
    tarnok::choose_week(a_, page.period, week);
    o_.nc_termijn = 2;
}

void admin_kinds_print::set_range(bool whole_to_today)
{
    set_period_range(a_, page.period, o_.nc_termijn,
                     whole_to_today ? tdstart(a_.daanvangwerk) : text::date(),
                     whole_to_today ? today() : text::date());
}

// Clears the heading so that one left in the shared settings by another kind does not reach this
// print. The method can be const because o_ refers to settings held elsewhere.
void admin_kinds_print::run_values(report_context& run) const
{
    period_run_values(a_, run);
    o_.a_kop.clear();
}

bool admin_kinds_print::prepare(const std::string& kind, report_context& run, print_rows& rows)
{
    if (kind == "inschrijfprijzen" || kind == "verschilanalyse" || kind == "postenboek") {
        rows.rows.clear();
        rows.open = true;
        schrijfvoorblad(window_admi(), cover_key(kind), "0", page.voorblad, o_, rows);
        o_.c_postext = o_.a_postext;
        store_number(store_, "a_legeregel", o_.a_legeregel);
        if (kind == "inschrijfprijzen") {
            store_number(store_, "a_btw", o_.a_btw);
            store_number(store_, "a_inschralleenvoorblad", o_.a_inschralleenvoorblad);
            store_.set("a_kop", "algemeen", o_.a_kop);
        } else if (kind == "verschilanalyse") {
            // Always landscape; the stored orientation stays the user's.
            o_.landscape = 1;
        } else {
            store_number(store_, "a_opmerkingen", o_.a_opmerkingen);
            o_.a_kop = "Postenboek";
        }
    } else if (kind == "admibudget") {
        set_range(true);
        a_.initreporttermijn(true);
        put_rows(rows, read_rawtemp(s_), s_);
        run_values(run);
    } else if (kind == "extradeclaraties") {
        set_range(false);
        run_values(run);
        a_.initreporttermijn();
        zero_statement(run);
        const bool whole = o_.nc_termijn == 3;
        // Set only after set_range and run_values have worked with the chosen range, so the far
        // end date is there for initreportdeclaraties but not for the calls before it.
        if (whole) a_.enddatum = text::date::from_ymd(2099, 12, 31);
        a_.initreportdeclaraties(whole);
        put_rows(rows, read_rawtemp(s_), s_);
    } else if (kind == "risicoregeling" || kind == "risicoregelingraam") {
        const int k = std::max(1, page.group);
        a_.initreportrisicoregeling(kind == "risicoregelingraam", false, k);
        put_rows(rows, read_rawtemp(s_), s_);
        run.ntermijn = k;
    } else if (kind == "kostenverdeling") {
        prepare_kostenverdeling(run, rows);
    }
    return true;
}

// Choice 1 reads no rows and yields only the cover, choice 2 prices one period, and choices 3 and
// 4 both take the settlement rows and differ here only in their heading.
void admin_kinds_print::prepare_kostenverdeling(report_context& run, print_rows& rows)
{
    // Without the budget choices the option is ignored and choice 1 holds. The clamp also keeps
    // the index into titles within its four entries.
    const int print = page.budget_choices ? std::clamp(o_.a_budgetuitdraai, 1, 4) : 1;
    std::vector<print_row> r;
    const int n = page.period.termijn;
    if (print == 2) {
        // The days of a period as the period list holds them: the period still open has no
        // fixed dates yet.
        const auto days_of = [this](int k) {
            return k >= 1 && k <= int(a_.atermijn.size()) ? a_.atermijn[std::size_t(k - 1)]
                                                          : termijn{};
        };
        std::map<std::string, print_row> before;
        // The previous period is priced first, and only its rows of part 23 are kept for
        // leave_span_only. Doing this before period n leaves the administration's number and dates
        // on n afterwards. Period 1 has nothing before it.
        if (n > 1) {
            a_.ntermijn = n - 1;
            a_.startdatum = days_of(n - 1).start;
            a_.enddatum = days_of(n - 1).eind;
            zero_statement(run);
            for (print_row& x : priced_pass(a_, s_, "termijn", false, false, nullptr))
                if (x.bestekdeel == "23") before.emplace(row_key(x), std::move(x));
        }
        a_.ntermijn = n;
        a_.startdatum = days_of(n).start;
        a_.enddatum = days_of(n).eind;
        zero_statement(run);
        r = priced_pass(a_, s_, "termijn", false, false, &run);
        for (print_row& x : r)
            x.opmaakcode.clear();
        if (n > 1) leave_span_only(r, before);
    } else if (print >= 3) {
        // The settlement's span, as its own dialog takes it: from the start of work to
        // today (to the end of time when the expected quantities count); without it no
        // claim has a day within it.
        a_.startdatum = a_.daanvangwerk;
        a_.enddatum = o_.a_verwachting == 1 ? text::date::from_ymd(2999, 12, 31) : today();
        zero_statement(run);
        final_account_figures f;
        final_account_inputs in;
        in.afdruk = "kostenverdeling";
        a_.initreportafrekenstaat(o_.a_verwachting, f, in);
        r = read_rawtemp(s_);
    }
    put_rows(rows, std::move(r), s_);
    schrijfvoorblad(window_admi(), "VBABU", "0", page.voorblad, o_, rows);
    static const char* const titles[] = {
        "Kostenverdeling - Inschrijvingsstaat", "Kostenverdeling - Termijnstaat ",
        "Kostenverdeling - Afrekenstaat", "Kostenverdeling - Vergelijking budget en kosten"};
    o_.a_kop = titles[print - 1];
    // The title ends in a blank to take this number: period 5 gives "Kostenverdeling -
    // Termijnstaat 5".
    if (print == 2) o_.a_kop += std::to_string(n);
}

} // namespace tarnok
