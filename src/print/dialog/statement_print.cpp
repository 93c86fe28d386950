/*
 * Prepares the money statements for printing in two steps. `open` loads the kind's stored options
 * and fills the page, and `prepare` works out the amounts from that page, fills the run values and
 * the rows, adds the cover page and writes the options back. Both steps share the administration
 * object `a_` and the options `o_`, so dates and choices set on opening are still in force when
 * preparing. For a period statement the start date comes from `choose_period`, which therefore has
 * to run first. With the print view, the period statement and the final account are also fixed
 * through `a_`.
 */
#include "print/dialog/statement_print.h"

#include "admin/statement.h"
#include "app/procedures/weeks.h"
#include "document/locals.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/dialog/cover_pages.h"
#include "print/dialog/page_options.h"
#include "print/dialog/rawtemp_rows.h"
#include "print/dialog/statement_message.h"
#include "print/engine/print_job.h"
#include "print/engine/print_rows.h"
#include "print/engine/settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace tarnok {

namespace {

// Marks a row that reports an overrun. The filter for a period's own work recognises such a row by
// this text and lets it follow the row above it.
constexpr const char* overrun_text = "*** Overschrijding ***";

// Both callers run `zero_statement` on the run first and adjust it afterwards. `nrisico` is not
// among these fields, so a value set before the copy survives it.
void take_figures(report_context& r, const final_account_figures& f)
{
    r.naanneemsom = f.naanneemsom;
    r.nvmeerwerk = f.nvmeerwerk;
    r.nvminderwerk = f.nvminderwerk;
    r.nnmeerwerk = f.nnmeerwerk;
    r.nnminderwerk = f.nnminderwerk;
    r.nopen = f.nopen;
    r.nwijzigingen = f.nwijzigingen;
    r.nextradeclaraties = f.nextradeclaraties;
    r.nkortingen = f.nkortingen;
    r.nmmtotaal = f.nmmtotaal;
    r.noverige = f.noverige;
    r.nafrtermijnen = f.nafrtermijnen;
    r.nbtwafrtermijnen = f.nbtwafrtermijnen;
    r.pninhoudingbedrag = f.pninhoudingbedrag;
    r.tmbtwhoog = f.tmbtwhoog;
    r.tmbtwlaag = f.tmbtwlaag;
    r.tmbtwnul = f.tmbtwnul;
    r.btwhoog = f.btwhoog;
    r.btwlaag = f.btwlaag;
    r.btwnul = f.btwnul;
    r.lclogtext = f.lclogtext;
}

// Looks for the start date in the text of row 020005 of part 03, ten characters from position 23.
// The first matching row decides, and an empty date comes back when the table or the row is
// missing; `open_afrekenstaat` then refuses to open.
text::date start_of_work(xbase::session& s)
{
    xbase::table* zp = s.find("zp");
    if (!zp) return {};
    // Taken before the filter is dropped and the record pointer moves, because other code goes on
    // using `zp` after this search.
    const xbase::position_guard keep(*zp);
    zp->set_filter(nullptr);
    for (zp->go_top(); !zp->eof(); zp->skip()) {
        if (text::alltrim(row_field(*zp, "bestekdeel")) == "03" &&
            text::alltrim(row_field(*zp, "indicatief")) == "020005")
            return text::date::from_dmy(
                text::alltrim(text::substr(row_field(*zp, "tekst"), 23, 10)));
    }
    return {};
}

// A period record's date fields written as a date of day, month and year, or as
// year, month and day.
text::date agreement_date(const std::string& afspraken)
{
    // Trimmed first, so that leading blanks do not shift the date out of the characters taken.
    // "05-03-2012" is read by the first form, "20120305" by the second.
    const std::string t = text::alltrim(afspraken);
    text::date d = text::date::from_dmy(text::left(t, 10));
    if (d.empty()) d = text::date::from_dtos(text::left(t, 8));
    return d;
}

// Turns the answer of `savetermijn` or `saveafrekenstaat` into the mark put in `a_kop`. An answer
// other than 0 and -1 gives no mark.
const char* mark_of(int answer)
{
    if (answer == 0) return "(KOPIE)";
    if (answer == -1) return "(CONCEPT)";
    return "";
}

} // namespace

bool periods_for_print(
    admi& a,
    const std::function<std::string(const std::string&, const std::string&, int)>& xakkoord,
    const std::string& title)
{
    if (a.settermijnarray()) return true;
    // A start of work whose first Monday lies before 1950 was reported by the administration.
    const text::date d = a.daanvangwerk;
    // With Sunday counted as day 1, (dow + 5) % 7 is the number of days since Monday: 0 for a
    // Monday (2), 6 for a Sunday (1). Sunday 1 January 1950 goes back to 26 December 1949 and so
    // fails the test. The check for an empty date comes first, so no arithmetic is done on one.
    const bool valid_start = !d.empty() && (d - std::int64_t((d.dow() + 5) % 7)).year() >= 1950;
    if (valid_start && xakkoord)
        xakkoord("Er is nog geen dag- of weekrapport ingevoerd.\nVul eerst een dag- of "
                 "weekrapport in (menukeuze Bewerken - Dag- en/of weekrapport invullen...).",
                 title, 64);
    // The caller has to stop in either case, whether or not a message was shown here.
    return false;
}

// `alias` is handed in because table names are built from it later. `postext` is not filled here
// and keeps its default of 0.
statement_document statement_document_of(const locals& l, const std::string& alias)
{
    statement_document d;
    d.alias = alias;
    d.isreadonly = l.isreadonly;
    d.s_deelopdracht = l.s_deelopdracht;
    d.admi_inhouding = l.admi_inhouding;
    d.admi_inhoudingbedrag = l.admi_inhoudingbedrag;
    d.admi_korting = l.admi_korting;
    d.admi_isrisico = l.admi_isrisico;
    d.a_afrekenstaat = l.a_afrekenstaat;
    d.besteknummer = l.besteknummer;
    return d;
}

// These are the same names that `open` and `prepare` branch on, compared exactly. A kind added
// here alone would be refused by `open`, while `prepare` would return true without doing anything.
bool statement_kind(const std::string& kind)
{
    return kind == "termijnstaat" || kind == "afrekenstaat" || kind == "eindafrekening" ||
           kind == "overzichttermijnen";
}

// The session, administration, option store and settings are held by reference and must outlive
// this object; the document values and the callbacks are its own.
statement_print::statement_print(xbase::session& s, admi& a, option_store& store,
                                 settings& options, statement_document doc, statement_env env)
    : s_(s), a_(a), store_(store), o_(options), doc_(std::move(doc)), env_(std::move(env))
{
}

// Without an `xakkoord` callback the message is dropped, but the caller still refuses.
void statement_print::say(const std::string& text, const std::string& title, int style)
{
    if (env_.xakkoord) env_.xakkoord(text, title, style);
}

// The window's own table, as opposed to the print copy named plain "admi". It is looked up afresh
// on each call, and the code here that walks its records tests for null first.
xbase::table* statement_print::window_admi() const
{
    return s_.find(doc_.alias + "admi");
}

bool statement_print::open(const std::string& kind)
{
    if (kind == "termijnstaat") return open_termijnstaat();
    if (kind == "afrekenstaat" || kind == "eindafrekening") return open_afrekenstaat(kind);
    if (kind == "overzichttermijnen") {
        page.voorblad = leesvoorblad(window_admi(), "VBOVT", "0");
        page.overig = "0.00";
        o_.a_kop = store_.get("a_kopoverzichttermijnen", "algemeen");
        // An emptied title is stored as empty by `prepare_overzicht`, so the default returns at
        // the next opening.
        if (o_.a_kop.empty()) o_.a_kop = "Overzicht betalingen";
        o_.a_overzichtafreken = stored_flag(store_, "a_overzichtafreken", 0);
        o_.a_afrekengeen10procent = stored_flag(store_, "a_afrekengeen10procent", 0);
        a_.enddatum = env_.today ? env_.today() : text::date::today();
        a_.startdatum = {};
        a_.lntonen = 1;
        // The inputs for the account are offered while no final account has been fixed. Once one
        // is, `prepare_overzicht` switches the account figures on by itself.
        page.kennis_shown = text::alltrim(doc_.a_afrekenstaat).empty();
        return true;
    }
    return false;
}

// The start of work, the weeks per period and the period table are set up in that order with `zp`
// selected, and the first failure keeps the dialog closed. The inner block ends the guard, which
// puts the selection back before the page is filled.
bool statement_print::open_termijnstaat()
{
    if (!s_.used("zp") || !s_.used("admi")) return false;
    {
        const xbase::position_guard keep(s_);
        s_.select("zp");
        if (!a_.setdatumaanvangwerk()) return false;
        if (!a_.setwekenpertermijn()) return false;
        if (!periods_for_print(a_, env_.xakkoord, "Termijn")) return false;
    }
    // Needs the period table built just above, since the number is looked up in it.
    choose_period(first_open_period(a_));

    o_.a_btw = stored_flag(store_, "a_btw", 1);
    o_.a_legeregel = stored_flag(store_, "a_legeregel", 0);
    o_.a_termijnapartover = stored_flag(store_, "a_termijnapartover", 1);
    o_.a_termijnapartstaart = stored_flag(store_, "a_termijnapartstaart", 1);
    o_.a_termijnapartwijziging = stored_flag(store_, "a_termijnapartwijziging", 1);
    o_.a_opmerkingen = stored_flag(store_, "a_opmerkingen", 0);
    o_.a_samenvatting = stored_flag(store_, "a_samenvatting", 0);
    o_.a_samenvattingcijfers = stored_int(store_, "a_samenvattingcijfers", 1);
    o_.a_overdik = stored_flag(store_, "a_overdik", 0);
    o_.a_overzichtbetalingen = stored_flag(store_, "a_overzichtbetalingen", 0);
    o_.a_kop2 = "Termijn";
    o_.a_postext = doc_.postext;
    // A stored value outside the choices is pulled to the nearest one: 0 becomes 1 and 7 becomes
    // 4.
    page.lntonen = std::clamp(stored_int(store_, "a_lntonen", 1), 1, 4);
    page.splitsen = o_.a_termijnapartover == 1;
    // Overrides what was just read from the store, so this block has to come after it. The period
    // option is 0 while the dialog is open; `prepare_termijnstaat` sets it to 1.
    if (doc_.s_deelopdracht) {
        page.lntonen = 1;
        page.lntonen_choices = false;
        page.splitsen = false;
        page.splitsen_enabled = false;
        o_.a_termijnapartover = 0;
        page.overdik_enabled = false;
        o_.a_overdik = 0;
    }
    a_.lntonen = page.lntonen;
    return true;
}

// Period numbers count from 1 and the array from 0, so period 3 is `atermijn[2]`. A number outside
// the table is ignored and the earlier choice stays. The dates go to both the page and the
// administration, because preparing takes the end from the page but the start from the
// administration.
void statement_print::choose_period(int number)
{
    if (number < 1 || number > int(a_.atermijn.size())) return;
    const termijn& row = a_.atermijn[std::size_t(number - 1)];
    page.termijn = number;
    a_.ntermijn = number;
    a_.startdatum = row.start;
    a_.enddatum = row.eind;
    page.startdatum = row.start;
    page.einddatum = row.eind;
    page.voorblad = leesvoorblad(window_admi(), "VBTER", std::to_string(number));
}

bool statement_print::open_afrekenstaat(const std::string& kind)
{
    const text::date start = start_of_work(s_);
    if (start.empty()) {
        if (env_.xmess)
            env_.xmess(
                "Fout: Er is nog geen aanvangsdatum ingevoerd bij [Bestand - Eigenschappen]");
        return false;
    }
    a_.startdatum = start;
    a_.enddatum = env_.today ? env_.today() : text::date::today();
    a_.lntonen = 3;
    fixed_period_sums sums;
    // The number passed is one past the last period: if `getlaatstetermijn` gives 4, the sums are
    // asked for with 5.
    a_.getbedragentottermijn(a_.getlaatstetermijn("admi") + 1, sums);
    const double paid = sums.tnsubtotaal + sums.tnstaart + sums.tnmeerwerk + sums.tnwijziging +
                        sums.tnextradeclaraties + sums.tnkortingen;
    char b[32];
    // The page shows the amount without its sign, so -1250.5 becomes "1250.50". The text goes back
    // into the calculation as `afgerekendintermijnen`.
    std::snprintf(b, sizeof b, "%.2f", std::fabs(text::round(paid, 2)));
    page.afgerekend = b;
    page.overig = "0.00";
    o_.a_btw = stored_flag(store_, "a_btw", 1);
    o_.a_legeregel = stored_flag(store_, "a_legeregel", 0);
    o_.a_opmerkingen = stored_flag(store_, "a_opmerkingen", 0);
    o_.a_afrekengeen10procent = stored_flag(store_, "a_afrekengeen10procent", 0);
    o_.a_afrekenverklaringbtw = stored_flag(store_, "a_afrekenverklaringbtw", 0);
    o_.a_vapart = stored_flag(store_, "a_vapart", 0);
    o_.a_overzichtbetalingen = stored_flag(store_, "a_overzichtbetalingen", 0);
    // Not read from the store, so a prognosis has to be chosen again at each opening.
    o_.a_verwachting = 0;
    o_.a_postext = doc_.postext;
    page.voorblad = leesvoorblad(window_admi(), kind == "eindafrekening" ? "VBEIN" : "VBAFR", "0");
    return true;
}

// False comes only from the period statement, which has checks that can refuse. `view` decides
// whether a statement is fixed; the closing account and the overview of payments are not fixed by
// either view.
bool statement_print::prepare(const std::string& kind, print_view view, report_context& run,
                              print_rows& rows)
{
    if (kind == "termijnstaat") return prepare_termijnstaat(view, run, rows);
    if (kind == "afrekenstaat" || kind == "eindafrekening")
        return prepare_afrekenstaat(kind, view, run, rows);
    if (kind == "overzichttermijnen") {
        prepare_overzicht(run, rows);
        return true;
    }
    return true;
}

// The two refusals come before the copies are remade, the rows priced or options stored, so a
// refused print leaves those alone.
bool statement_print::prepare_termijnstaat(print_view view, report_context& run, print_rows& rows)
{
    // A message of an earlier print never goes out with this one.
    o_.domdocument.clear();
    const int n = page.termijn;
    a_.tprintdatum = o_.printdatum;
    const int last = a_.getlaatstetermijn(doc_.alias + "admi");
    // A read-only document can still reprint a fixed period. With 4 as the last one, period 4 with
    // a print date passes, while period 5, or period 4 without a date, is refused.
    if ((n > last || a_.tprintdatum.empty()) && doc_.isreadonly) {
        say("Er kunnen geen nieuwe termijnen aangemaakt worden.", "Termijn", 48);
        return false;
    }
    // Periods are fixed without gaps. With 4 as the last one, period 5 passes, but period 6 is
    // refused with a message naming period 5. Without a print date this check does not apply.
    if (n > 1 && !a_.tprintdatum.empty() && n - 1 > last) {
        say("U heeft een termijn nog niet afgedrukt.\nPrint eerst termijn " +
                std::to_string(n - 1) + " en daarna deze termijn.",
            "Termijn", 48);
        return false;
    }
    if (env_.zetmessage) env_.zetmessage("Bezig met het voorbereiden van de afdruk");
    // Must precede the first `priced_pass`, so that pricing works on the document as it is now.
    if (env_.remake_copies) env_.remake_copies();

    a_.ntermijn = n;
    a_.lntonen = page.lntonen;
    a_.enddatum = page.einddatum;
    // Read from the page before the option is changed on the next line, so a document with
    // `s_deelopdracht` is still priced unsplit.
    const bool split = page.splitsen;
    if (doc_.s_deelopdracht) o_.a_termijnapartover = 1;

    // The amounts earned before the period, kept by key, when only the period's work shows.
    std::map<std::string, print_row> before;
    const bool previous_pass = a_.lntonen == 3 && n > 1;
    // Prices the previous period first, then puts number and dates back for the real pass. Null is
    // passed for the run, so this pass leaves no totals there. If two rows share a key, the first
    // is kept. `row_key` has finished before `emplace` moves the row, so the key is built from an
    // intact row.
    if (previous_pass) {
        const text::date start = a_.startdatum, end = a_.enddatum;
        a_.ntermijn = n - 1;
        a_.startdatum = a_.getstartdatumtermijn(n - 1);
        a_.enddatum = a_.geteinddatumtermijn(n - 1);
        for (print_row& r : priced_pass(a_, s_, "termijn", split, false, nullptr))
            if (r.bestekdeel == "23") before.emplace(row_key(r), std::move(r));
        a_.ntermijn = n;
        a_.startdatum = start;
        a_.enddatum = end;
    }

    // Cleared directly before the pass that is given the run, so that values of an earlier print
    // do not mix with the new totals.
    zero_statement(run);
    std::vector<print_row> r = priced_pass(a_, s_, "termijn", split, true, &run);

    // Has to happen while the rows still have the parts they were priced in; further down some
    // move from part 23 to 24 or 26.
    if (previous_pass) leave_span_only(r, before);

    for (print_row& each : r)
        each.opmaakcode.clear();

    run.ntermijn = a_.ntermijn;
    run.startdatum = a_.startdatum;
    run.enddatum = a_.enddatum;
    run.startweek = week_text(a_.startdatum, a_.daanvangwerk);
    run.endweek = week_text(a_.enddatum, a_.daanvangwerk);
    // The week remarks are numbered from the start of work.
    run.daanvangwerk = a_.daanvangwerk;

    // Choice 4 leaves out the item rows and keeps what comes after part 23. The blank row is added
    // after the removal, which would otherwise take it out, and it keeps the list from being
    // empty.
    if (a_.lntonen == 4) {
        std::erase_if(r, [](const print_row& x) { return x.bestekdeel <= "23"; });
        r.emplace_back();
    } else {
        std::erase_if(r, [](const print_row& x) { return x.bestekdeel < "23"; });
        for (print_row& each : r) {
            // The variation test goes first and applies to every part left here. A tail item that
            // is a variation therefore lands in 26, and reaches 24 only when variations are not
            // shown apart.
            if (o_.a_termijnapartwijziging == 1 && variation(each)) each.bestekdeel = "26";
            if (o_.a_termijnapartstaart == 1 && each.bestekdeel == "23" && tail_item(each))
                each.bestekdeel = "24";
        }
        // The new part numbers have broken the order, and the overrun test below depends on which
        // row stands directly above.
        sort_by_part(r);
        if (a_.lntonen == 3) {
            std::vector<bool> keep(r.size(), false);
            // The processed quantity in the period of an item's row in part 23 or 24.
            std::map<std::string, bool> worked;
            // The added "1" or "0" keeps an item's variation apart from its ordinary row. Only the
            // row with `regelnr` 0 counts, so further lines of an item cannot overwrite its
            // result.
            for (const print_row& each : r)
                if ((each.bestekdeel == "23" || each.bestekdeel == "24") && each.regelnr == 0)
                    worked[item_of(each) + (variation(each) ? "1" : "0")] = each.admihvh != 0;
            xbase::table* agreements = window_admi();
            // Finds the item's undated record and tests its agreement date, with both ends of the
            // period included. The first record that matches in item and variation decides: if its
            // date is empty or outside the period, no later record is tried.
            auto agreed_in_period = [&](const print_row& x) {
                if (!agreements) return false;
                const xbase::position_guard back(*agreements);
                agreements->set_filter(nullptr);
                for (agreements->go_top(); !agreements->eof(); agreements->skip()) {
                    if (!agreements->get("datum").as_date().empty()) continue;
                    if (text::rtrim(row_field(*agreements, "post")) != text::rtrim(item_of(x)))
                        continue;
                    if ((text::alltrim(row_field(*agreements, "wijziging")) == "*") !=
                        variation(x))
                        continue;
                    const text::date d = agreement_date(row_field(*agreements, "afspraken"));
                    return !d.empty() && d >= a_.startdatum && d <= a_.enddatum;
                }
                return false;
            };
            for (std::size_t i = 0; i < r.size(); ++i) {
                const print_row& x = r[i];
                if (x.tekst.find(overrun_text) != std::string::npos) {
                    // An overrun row stays only with the row it belongs to: same item, directly
                    // above, with a quantity in this period. As the first row it is dropped.
                    keep[i] = i > 0 && item_of(r[i - 1]) == item_of(x) && r[i - 1].admihvh != 0;
                    continue;
                }
                const std::string item = item_of(x);
                // A quantity, the item 949990 or completion within the period is enough, whatever
                // the part. The branches below thus see only rows without a quantity.
                if (x.admihvh != 0 || item == "949990" ||
                    (x.gereed && in_span(x.dategereed, a_.startdatum, a_.enddatum))) {
                    keep[i] = true;
                } else if (item == "918870") {
                    keep[i] = doc_.admi_korting == 1;
                } else if (x.bestekdeel == "25") {
                    // A row in part 25 follows its item: it stays if that item's row in 23 or 24
                    // had a quantity, and goes if there is no such row.
                    const auto at = worked.find(item + (variation(x) ? "1" : "0"));
                    keep[i] = at != worked.end() && at->second;
                } else if (x.bestekdeel == "26") {
                    // Without a quantity in the period, a variation shows only if it has an amount
                    // to date and was agreed in this period.
                    keep[i] = x.admitot != 0 && agreed_in_period(x);
                } else if (x.bestekdeel == "27") {
                    keep[i] = true;
                }
            }
            // Rows are moved in a second loop because the first still reads `r[i - 1]`, which must
            // not have been emptied yet.
            std::vector<print_row> kept;
            for (std::size_t i = 0; i < r.size(); ++i)
                if (keep[i]) kept.push_back(std::move(r[i]));
            r = std::move(kept);
        }
    }
    // Applies to whichever choice of `lntonen` was made. Rows without an `indicatief` stay.
    if (env_.isbudget)
        std::erase_if(r, [](const print_row& x) {
            return !x.indicatief.empty() && text::left(x.indicatief, 2) == "99";
        });

    run.pnsignopdrachtgever = signature_choice(s_);
    run.pninhoudingbedrag = 0;
    run.pntotaal = text::round(six_upto(run) - six_before(run), 2);
    // The high-rate base is what remains after the other two, so the three add up to the total:
    // 10000 in all with 2000 low and 500 zero gives 7500.
    run.tmbtwhoog = text::round(six_upto(run) - run.tmbtwlaag - run.tmbtwnul, 2);

    // Earlier periods have amounts but no division by rate, so their whole sum is put under the
    // high rate. It is also written into the last fixed record, which a later print can then read.
    if (run.totbtwhoog == 0 && run.totbtwlaag == 0 && run.totbtwnul == 0 && n > 1) {
        run.totbtwhoog = text::round(six_before(run), 2);
        // A read-only document keeps its fixed records as they are.
        xbase::table* own = window_admi();
        if (own && !doc_.isreadonly && last > 0) {
            const xbase::position_guard back(*own);
            char post[12];
            // The record is found by its number in four digits: period 4 is "0004".
            std::snprintf(post, sizeof post, "%04d", last);
            own->set_filter(nullptr);
            for (own->go_top(); !own->eof(); own->skip()) {
                if (text::rtrim(row_field(*own, "post")) != post ||
                    text::alltrim(row_field(*own, "afspraken")).empty())
                    continue;
                char amount[32];
                std::snprintf(amount, sizeof amount, "%15.2f", run.totbtwhoog);
                // Padding guarantees that the fifteen characters from offset 60 exist, since
                // `replace` throws when the offset lies past the end. The amount fills exactly
                // that field, 1234.5 as eight blanks and "1234.50", and the text around it stays
                // in place.
                std::string memo = text::padr(row_field(*own, "opmerking"), 135);
                memo.replace(60, 15, amount);
                own->set("opmerking", xbase::value(memo));
                break;
            }
        }
    }

    // The period's own amounts are the totals to date less those before it: 12000 less 9000 gives
    // 3000. `savetermijn` takes no arguments, so these fields must be set before it is called.
    a_.talias = doc_.alias;
    a_.tsubtotaal = text::round(run.tmsub - run.totsub, 2);
    a_.tstaart = text::round(run.tmstaart - run.totstaart, 2);
    a_.tmeerwerk = text::round(run.tmmeerwerk - run.totmeerwerk, 2);
    a_.twijzigingen = text::round(run.tmwijziging - run.totwijziging, 2);
    a_.tdeclaraties = text::round(run.tmextradeclaraties - run.totextradeclaraties, 2);
    a_.tkortingen = text::round(run.tmkortingen - run.totkortingen, 2);
    a_.tbtwhoog = text::round(run.tmbtwhoog - run.totbtwhoog, 2);
    a_.tbtwlaag = text::round(run.tmbtwlaag - run.totbtwlaag, 2);
    a_.tbtwnul = text::round(run.tmbtwnul - run.totbtwnul, 2);

    // Rebuilds the period table from the window's own table instead of the copies. A failure here
    // does not stop the print.
    if (s_.used(doc_.alias)) {
        const xbase::position_guard keep(s_);
        s_.select(doc_.alias);
        if (a_.setdatumaanvangwerk()) {
            if (a_.setwekenpertermijn()) a_.settermijnarray();
        }
    }
    // The amount is withheld once, in the first period. It counts as positive whichever sign it
    // was entered with, because the tax base below subtracts it.
    if (n == 1 && doc_.admi_inhouding && doc_.admi_inhoudingbedrag != 0)
        run.pninhoudingbedrag = std::fabs(doc_.admi_inhoudingbedrag);

    text::date end_of_period;
    if (n >= 1 && n <= int(a_.atermijn.size()))
        end_of_period = a_.atermijn[std::size_t(n - 1)].eind;
    // The Dutch high rate rose from 19 to 21 percent on 1 October 2012. The end of the period
    // decides for the whole period: one ending on 30 September takes 19, one ending a day later
    // 21.
    run.btwhoogperc = end_of_period < text::date::from_ymd(2012, 10, 1) ? 19.0 : 21.0;
    // Tax on this period's high-rate base after withholding: 10000 to date, nothing before and 500
    // withheld gives 9500, at 21 percent 1995.00. The tax of earlier periods is added as it stands
    // and not worked out again at the new rate.
    run.inbtwhoogecht = text::round(
        (run.tmbtwhoog - run.totbtwhoog - run.pninhoudingbedrag) * run.btwhoogperc / 100, 2);
    run.tmbtwhoogecht = text::round(run.totbtwhoogecht + run.inbtwhoogecht, 2);

    // Cleared first, so that a preview does not carry the mark of an earlier print.
    o_.a_kop.clear();
    if (view == print_view::print) o_.a_kop = mark_of(a_.savetermijn());

    put_rows(rows, std::move(r), s_);
    // Saved under the same key and number that `choose_period` reads, so each period has its own
    // cover text. The rows are sorted again because the cover page is added after the others.
    schrijfvoorblad(window_admi(), "VBTER", std::to_string(n), page.voorblad, o_, rows);
    sort_by_part(rows.rows);

    for (const auto& [key, value] : {std::pair<const char*, int>{"a_btw", o_.a_btw},
                                     {"a_legeregel", o_.a_legeregel},
                                     {"a_termijnapartover", o_.a_termijnapartover},
                                     {"a_termijnapartstaart", o_.a_termijnapartstaart},
                                     {"a_termijnapartwijziging", o_.a_termijnapartwijziging},
                                     {"a_opmerkingen", o_.a_opmerkingen},
                                     {"a_samenvatting", o_.a_samenvatting},
                                     {"a_samenvattingcijfers", o_.a_samenvattingcijfers},
                                     {"a_overdik", o_.a_overdik},
                                     {"a_overzichtbetalingen", o_.a_overzichtbetalingen}})
        store_number(store_, key, value);
    store_number(store_, "a_lntonen", a_.lntonen);

    // Built last, from the finished run values.
    if (env_.visi) {
        statement_message_inputs in;
        in.besteknummer = doc_.besteknummer;
        in.username = env_.username;
        in.user_prefix = env_.user_prefix;
        in.moment = env_.now ? env_.now() : text::datetime::now();
        o_.domdocument = termijnstaatinvisi(run, in);
        if (env_.clipboard) env_.clipboard(o_.domdocument);
    }
    o_.a_tonen = a_.lntonen;
    o_.afdruk = "termijn";
    return true;
}

bool statement_print::prepare_afrekenstaat(const std::string& kind, print_view view,
                                           report_context& run, print_rows& rows)
{
    const bool closing = kind == "eindafrekening";
    zero_statement(run);
    run.nrisico = 0;
    if (closing) {
        o_.a_verwachting = 0;
        if (doc_.admi_isrisico) {
            const double total = a_.initreportrisicoregeling(false, true, 0);
            // Amounts below 500 are dropped: 499.99 gives 0, while 500 counts in full.
            run.nrisico = total < 500 ? 0 : total;
        }
    }
    // Work expected after today must count in a prognosis, so the end date is put far ahead before
    // the account is worked out.
    if (!closing && o_.a_verwachting == 1) a_.enddatum = text::date::from_ymd(2999, 12, 31);
    final_account_figures f;
    final_account_inputs in;
    in.afdruk = kind;
    in.a_afrekengeen10procent = o_.a_afrekengeen10procent;
    in.afgerekendintermijnen = page.afgerekend;
    in.bedragoverige = page.overig;
    a_.initreportafrekenstaat(o_.a_verwachting, f, in);
    take_figures(run, f);
    run.pnsignopdrachtgever = signature_choice(s_);
    // Read after the account has been worked out, so that the rows belong to this calculation.
    std::vector<print_row> r = read_rawtemp(s_);

    if (closing) {
        // Must follow `take_figures`, which overwrites `tmbtwhoog`. A base of 20000 with 750 for
        // `nrisico` becomes 20750.
        run.tmbtwhoog = text::round(run.tmbtwhoog + run.nrisico, 2);
        put_rows(rows, std::move(r), s_);
        schrijfvoorblad(window_admi(), "VBEIN", "0", page.voorblad, o_, rows);
        sort_by_part(rows.rows);
        o_.a_kop = "Eindafrekening";
        store_number(store_, "a_btw", o_.a_btw);
        store_number(store_, "a_afrekengeen10procent", o_.a_afrekengeen10procent);
        o_.afdruk = "eindafrekening";
        return true;
    }

    o_.a_kop.clear();
    // A prognosis works on expected quantities: it is never fixed.
    if (view == print_view::print && o_.a_verwachting != 1) {
        // Saving runs with the window's table selected, if it is open; the guard then restores the
        // selection.
        const xbase::position_guard keep(s_);
        if (s_.used(doc_.alias)) s_.select(doc_.alias);
        o_.a_kop = mark_of(a_.saveafrekenstaat());
    }
    put_rows(rows, std::move(r), s_);
    schrijfvoorblad(window_admi(), "VBAFR", "0", page.voorblad, o_, rows);
    sort_by_part(rows.rows);
    // `a_verwachting` is left out, in line with `open_afrekenstaat`, which starts it at 0.
    for (const auto& [key, value] : {std::pair<const char*, int>{"a_btw", o_.a_btw},
                                     {"a_legeregel", o_.a_legeregel},
                                     {"a_opmerkingen", o_.a_opmerkingen},
                                     {"a_afrekengeen10procent", o_.a_afrekengeen10procent},
                                     {"a_afrekenverklaringbtw", o_.a_afrekenverklaringbtw},
                                     {"a_vapart", o_.a_vapart},
                                     {"a_overzichtbetalingen", o_.a_overzichtbetalingen}})
        store_number(store_, key, value);
    o_.afdruk = "afreken";
    return true;
}

void statement_print::prepare_overzicht(report_context& run, print_rows& rows)
{
    // A fixed final account has to appear in the overview, whatever the stored option says.
    if (!text::alltrim(doc_.a_afrekenstaat).empty()) o_.a_overzichtafreken = 1;
    zero_statement(run);
    if (o_.a_overzichtafreken == 1) {
        final_account_figures f;
        final_account_inputs in;
        in.afdruk = "overzichttermijnen";
        in.a_afrekengeen10procent = o_.a_afrekengeen10procent;
        in.bedragoverigebetalingen = page.overig;
        a_.initreportafrekenstaat(0, f, in);
        take_figures(run, f);
    }
    rows.rows.clear();
    schrijfvoorblad(window_admi(), "VBOVT", "0", page.voorblad, o_, rows);
    // This kind has no statement rows and does not go through `put_rows`, so the table is marked
    // open here.
    rows.open = true;
    store_.set("a_kopoverzichttermijnen", "algemeen", o_.a_kop);
    store_number(store_, "a_overzichtafreken", o_.a_overzichtafreken);
    store_number(store_, "a_afrekengeen10procent", o_.a_afrekengeen10procent);
    o_.afdruk = "overzichttermijnen";
}

} // namespace tarnok
