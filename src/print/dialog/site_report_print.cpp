/*
 * Fills the dialog page for three kinds of site report and turns the user's choices into print
 * rows. open() picks the kind, loads stored options into the shared settings object and fills the
 * page; the choose methods keep that page consistent, and prepare() reads it back. Where the
 * administration object computes the rows, its period fields are set first, because they are its
 * input. Each preparation then puts its rows into the print table, adds the cover, sorts by part,
 * stores the options used and sets `afdruk` for the print job.
 */
#include "print/dialog/site_report_print.h"

#include "admin/statement.h"
#include "app/procedures/weeks.h"
#include "document/head_row_amount.h"
#include "document/locals.h"
#include "platform/text/number.h"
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
#include <map>
#include <set>

namespace tarnok {

namespace {

// thinned() recognises an overrun row by finding this text inside `tekstrtf`, so the wording has
// to stay equal to what those rows carry.
constexpr const char* overrun_text = "*** Overschrijding ***";

// The distinct non-empty dates of the print copy `admi`, ascending.
std::vector<text::date> entry_dates(xbase::session& s)
{
    // The set drops repeated dates and sorts them in one go. shown_day() takes the last element as
    // the latest day and day_position() counts along the list, so both need this order.
    std::set<text::date> found;
    if (xbase::table* t = s.find("admi")) {
        const xbase::position_guard keep(*t);
        t->set_filter(nullptr);
        for (t->go_top(); !t->eof(); t->skip()) {
            if (t->deleted()) continue;
            const text::date d = t->get("datum").as_date();
            if (!d.empty()) found.insert(d);
        }
    }
    return {found.begin(), found.end()};
}

// Falls back to the latest day with entries when `current` has none, and to the empty date when
// there are no entries. With entries on the 3rd, 5th and 9th, the 5th stays the 5th, while the 6th
// becomes the 9th.
text::date shown_day(const std::vector<text::date>& days, text::date current)
{
    if (days.empty()) return {};
    if (std::find(days.begin(), days.end(), current) != days.end()) return current;
    return days.back();
}

// Part, item, variation flag and line number in two characters: the key `zp1` of the
// tables made here.
std::string zp_key(const print_row& r)
{
    return text::padr(r.bestekdeel, 2) + text::padr(item_of(r), 6) + (variation(r) ? "1" : "0") +
           text::padl(std::to_string(int(r.regelnr)), 2);
}

// Rows with equal keys keep the order in which they were read, because the sort is stable.
void sort_by_zp_key(std::vector<print_row>& rows)
{
    std::stable_sort(rows.begin(), rows.end(),
                     [](const print_row& a, const print_row& b) { return zp_key(a) < zp_key(b); });
}

// An item line of part "23" at position "00" with line number 0 or 1.
bool item_line(const print_row& r)
{
    return r.bestekdeel == "23" && text::substr(r.indicatief, 7, 2) == "00" &&
           (r.regelnr == 0 || r.regelnr == 1);
}

// Copies the item lines of `zp` into memory, so later changes to the rows leave the table as it
// is. The result is empty when `zp` is not open. Processed quantities are not filled here; the day
// report adds them from `admi`.
std::vector<print_row> zp_rows(xbase::session& s)
{
    std::vector<print_row> out;
    xbase::table* zp = s.find("zp");
    if (!zp) return out;
    const xbase::position_guard keep(*zp);
    zp->set_filter(nullptr);
    for (zp->go_top(); !zp->eof(); zp->skip()) {
        if (zp->deleted()) continue;
        print_row r;
        r.bestekdeel = text::alltrim(row_field(*zp, "bestekdeel"));
        // Unlike the part, this field is taken untrimmed, because later tests look at fixed
        // character positions in it (6, and 7 to 8) and a lost leading blank would shift them.
        r.indicatief = row_field(*zp, "indicatief");
        r.postext = row_field(*zp, "postext");
        r.regelnr = row_number(*zp, "regelnr");
        r.tekst = row_field(*zp, "tekst");
        r.tekstrtf = row_field(*zp, "tekstrtf");
        r.admibedrag = row_number(*zp, "admibedrag");
        r.hoeveelhd = row_number(*zp, "hoeveelhd");
        r.eenheid = row_field(*zp, "eenheid");
        r.code_hvh = row_field(*zp, "code_hvh");
        r.opmaakcode = row_field(*zp, "opmaakcode");
        r.versie_rb = row_field(*zp, "versie_rb");
        if (item_line(r)) out.push_back(std::move(r));
    }
    return out;
}

// A head row takes the alternative item number of its own text line after it.
void pass_postext(std::vector<print_row>& rows)
{
    // Only neighbours are compared, so a head row finds its text line just when the two stand
    // together; rows from zp_rows() are therefore sorted by key first. The bound `i + 1 < size()`
    // also holds for an empty list, where `size() - 1` would wrap around.
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        if (rows[i].regelnr == 0 && rows[i + 1].regelnr == 1 &&
            item_of(rows[i]) == item_of(rows[i + 1]))
            rows[i].postext = rows[i + 1].postext;
}

void drop_budgets(std::vector<print_row>& rows)
{
    std::erase_if(rows, [](const print_row& x) { return text::left(x.indicatief, 2) == "99"; });
}

} // namespace

// `postext` is not filled here and keeps its default 0. A caller that needs another value sets it
// before handing the document to site_report_print, which keeps its own copy.
site_report_document site_report_document_of(const locals& l, const std::string& alias)
{
    site_report_document d;
    d.alias = alias;
    d.s_deelopdracht = l.s_deelopdracht;
    d.admi_korting = l.admi_korting;
    d.admi_nacalc3 = l.admi_nacalc3;
    d.fold_datum = l.fold_datum;
    return d;
}

// open() and prepare() branch on the same three names, so a new kind has to be added in all three
// places.
bool site_report_kind(const std::string& kind)
{
    return kind == "weekrapport" || kind == "dagrapport" || kind == "invullijst";
}

// The session, administration object, option store and settings are held by reference and must
// outlive this object; the document and environment are its own copies.
site_report_print::site_report_print(xbase::session& s, admi& a, option_store& store,
                                     settings& options, site_report_document doc,
                                     statement_env env)
    : s_(s), a_(a), store_(store), o_(options), doc_(std::move(doc)), env_(std::move(env))
{
}

// The window's own administration table, as opposed to the print copy `admi`: alias "abc" gives
// "abcadmi". It is looked up anew at each use, so no table pointer is kept between dialog actions.
xbase::table* site_report_print::window_admi() const
{
    return s_.find(doc_.alias + "admi");
}

bool site_report_print::open(const std::string& kind)
{
    // Both print copies must be open before any option or page field is touched, so a refusal here
    // leaves the settings unchanged.
    if (!s_.used("zp") || !s_.used("admi")) return false;
    o_.a_postext = doc_.postext;
    // Set before the kind's own opening, since choose_day() later reads it to tell the day report
    // from the weekly one.
    kind_ = kind;
    if (kind == "weekrapport") return open_weekrapport();
    if (kind == "dagrapport") return open_dagrapport();
    if (kind == "invullijst") return open_invullijst();
    return false;
}

bool site_report_print::open_weekrapport()
{
    {
        // The guard and the selection of `zp` serve only the three administration calls in this
        // block. The first call that fails ends the opening, before the page is filled.
        const xbase::position_guard keep(s_);
        s_.select("zp");
        if (!a_.setdatumaanvangwerk()) return false;
        if (!a_.setwekenpertermijn()) return false;
        if (!periods_for_print(a_, env_.xakkoord, "Weekrapport")) return false;
    }
    const text::date today = env_.today ? env_.today() : text::date::today();
    // The list holds at least week 1, even when the count comes out as zero or negative. A count
    // of 5 gives the weeks 1 to 5.
    const int n = std::max(1, woyadmi(today, tdstart(a_.daanvangwerk)));
    page.aweek.clear();
    for (int w = 1; w <= n; ++w)
        page.aweek.push_back(w);
    choose_week(a_.getweeknr(doc_.fold_datum));
    page.adag = entry_dates(s_);
    page.dag = shown_day(page.adag, doc_.fold_datum);

    // A stored value outside the four choices is pulled to the nearest one: 0 becomes 1 and 7
    // becomes 4.
    page.lntonen = std::clamp(stored_int(store_, "a_lntonen", 1), 1, 4);
    o_.a_weekapartover = stored_flag(store_, "a_weekapartover", 0);
    o_.a_legeregel = stored_flag(store_, "a_legeregel", 0);
    o_.a_weekvoorblad = stored_flag(store_, "a_weekvoorblad", 1);
    o_.a_weekapartstaart = stored_flag(store_, "a_weekapartstaart", 0);
    o_.a_weekapartwijziging = stored_flag(store_, "a_weekapartwijziging", 0);
    o_.a_opmerkingen = stored_flag(store_, "a_opmerkingen", 0);
    o_.a_keetkosten = stored_flag(store_, "a_keetkosten", 1);
    o_.a_overdik = stored_flag(store_, "a_overdik", 0);
    // Not read from the store, so this option starts switched off at each opening.
    o_.a_weekvoorbladalleen = 0;
    // These settings come after the stored options are loaded, so that they override them. The
    // page flags also disable the matching controls, which keeps the user from choosing the values
    // again.
    if (doc_.s_deelopdracht) {
        page.lntonen = 1;
        page.lntonen_choices = false;
        page.splitsen_enabled = false;
        o_.a_weekapartover = 0;
        page.overdik_enabled = false;
        o_.a_overdik = 0;
    }
    a_.lntonen = page.lntonen;
    return true;
}

// Choosing a week also switches the report back to the week variant and loads the cover text kept
// under that week's number, so week 12 uses the key "12". Numbers below 1 become 1.
void site_report_print::choose_week(int week)
{
    page.week = std::max(1, week);
    page.rapport = 1;
    refresh_lntonen();
    page.voorblad = leesvoorblad(window_admi(), "VBWEE", std::to_string(page.week));
}

void site_report_print::choose_day(text::date day)
{
    page.dag = day;
    // In the day report each day has its own cover text, which is reloaded here. In the weekly
    // report, choosing a day selects the day variant instead and changes the caption.
    if (kind_ == "dagrapport") {
        load_dag();
        return;
    }
    page.rapport = 2;
    refresh_lntonen();
}

void site_report_print::choose_rapport(int rapport)
{
    // A value other than 2 counts as the week variant, so `rapport` stays 1 or 2.
    page.rapport = rapport == 2 ? 2 : 1;
    refresh_lntonen();
}

// The caption depends on `page.rapport`, so callers set that first.
void site_report_print::refresh_lntonen()
{
    page.lntonen3 = page.rapport == 2 ? "Alleen posten met verwerkte hoeveelheden op dag"
                                      : "Alleen posten met verwerkte hoeveelheden in week";
}

void site_report_print::load_dag()
{
    page.voorblad = leesvoorblad(window_admi(), "VBDAG", page.dag.dmy());
}

bool site_report_print::open_dagrapport()
{
    page.adag = entry_dates(s_);
    page.dag = shown_day(page.adag, doc_.fold_datum);
    load_dag();
    o_.a_legeregel = stored_flag(store_, "a_legeregel", 0);
    // A work-report administration gets no day cover here, whatever the store holds.
    o_.a_dagvoorblad = doc_.admi_nacalc3 ? 0 : stored_flag(store_, "a_dagvoorblad", 1);
    o_.a_opmerkingen = stored_flag(store_, "a_opmerkingen", 0);
    return true;
}

bool site_report_print::open_invullijst()
{
    {
        const xbase::position_guard keep(s_);
        s_.select("zp");
        if (!a_.setdatumaanvangwerk()) return false;
        if (!a_.setwekenpertermijn()) return false;
    }
    const std::vector<text::date> days = entry_dates(s_);
    page.invul_tonen = 1;
    // The days are ascending, so the proposed week is that of the latest entry.
    page.invul_week = a_.getweeknr(days.empty() ? text::date() : days.back());
    o_.a_invulvoorblad = stored_flag(store_, "a_invulvoorblad", 1);
    o_.a_opmerkingen = stored_flag(store_, "a_opmerkingen", 0);
    o_.a_invulapartstaart = stored_flag(store_, "a_invulapartstaart", 1);
    // The fill-in list has a single cover text under the fixed key "0", not one for each week or
    // day.
    page.voorblad = leesvoorblad(window_admi(), "VBINV", "0");
    return true;
}

// An unknown kind returns true and leaves the rows alone, so it does not stop the caller; open()
// refuses such a kind.
bool site_report_print::prepare(const std::string& kind, report_context& run, print_rows& rows)
{
    if (kind == "weekrapport") return prepare_weekrapport(run, rows);
    if (kind == "dagrapport") return prepare_dagrapport(run, rows);
    if (kind == "invullijst") return prepare_invullijst(run, rows);
    return true;
}

// Counts from 1 and gives 0 for a day that is not in the list. With entries on the 3rd, 5th and
// 9th, the 5th is 2.
int site_report_print::day_position() const
{
    const auto at = std::find(page.adag.begin(), page.adag.end(), page.dag);
    return at == page.adag.end() ? 0 : int(at - page.adag.begin()) + 1;
}

// Prices the chosen span and, when only worked items are wanted, first prices the time before it,
// so that the earlier amounts can be taken into account. The second pass is the one that fills
// `run`.
bool site_report_print::prepare_weekrapport(report_context& run, print_rows& rows)
{
    const text::date monday = tdstart(a_.daanvangwerk);
    const bool day = page.rapport == 2;
    int n = 0;
    if (day) {
        a_.startdatum = a_.enddatum = page.dag;
        n = day_position();
    } else {
        n = page.week;
        // Weeks count from the Monday of the week in which the work starts: week 1 begins on that
        // Monday, week 3 begins 14 days later and ends 20 days after it.
        a_.startdatum = monday + 7 * std::max(0, n - 1);
        a_.enddatum = a_.startdatum + 6;
    }
    o_.a_weekrapportdag = day;
    run.startweek.clear();
    run.endweek.clear();
    a_.ntermijn = n;
    a_.lntonen = page.lntonen;
    const bool split = o_.a_weekapartover == 1;

    // The amounts earned before the week or the day, kept by key.
    std::map<std::string, print_row> before;
    // The first week, or the first day with entries, has nothing before it, so the extra pass is
    // left out.
    const bool previous_pass = a_.lntonen == 3 && n > 1;
    if (previous_pass) {
        const text::date start = a_.startdatum, end = a_.enddatum;
        a_.ntermijn = n - 1;
        // For a day as well as a week, this span starts 7 days before the real one and ends on the
        // day before it.
        a_.startdatum = day ? page.dag - 7 : start - 7;
        a_.enddatum = a_.startdatum + 6;
        zero_statement(run);
        // When two rows share a key, emplace keeps the first.
        for (print_row& r : priced_pass(a_, s_, "week", split, false, nullptr))
            before.emplace(row_key(r), std::move(r));
        // The real period must be back before the second pass, which reads it from the
        // administration object, and before it is copied into `run` below.
        a_.ntermijn = n;
        a_.startdatum = start;
        a_.enddatum = end;
    }

    // Clears what the earlier pass may have left, so that the totals in `run` come from the second
    // pass alone.
    zero_statement(run);
    std::vector<print_row> r = priced_pass(a_, s_, "week", split, true, &run);

    if (previous_pass) leave_span_only(r, before, {"27", "29"});

    print_rows sections;
    if (xbase::table* copy = s_.find("admi")) {
        week_cover_inputs in;
        in.start = a_.startdatum;
        in.end = a_.enddatum;
        in.work_administration = doc_.admi_nacalc3;
        in.ini = env_.weekrapport_ini;
        weekrapportvoorblad(*copy, in, sections);
    }
    for (print_row& each : sections.rows)
        r.push_back(std::move(each));

    run.ntermijn = a_.ntermijn;
    run.startdatum = a_.startdatum;
    run.enddatum = a_.enddatum;

    if (a_.lntonen == 4) {
        // Parts are compared as strings, so everything up to "23" goes except "21". The blank row
        // added next means the list holds at least one row.
        std::erase_if(
            r, [](const print_row& x) { return x.bestekdeel <= "23" && x.bestekdeel != "21"; });
        r.emplace_back();
    } else {
        for (print_row& each : r) {
            // The order of these two tests matters: a variation that is also a tail item moves to
            // part 26 first, so it no longer matches "23" and does not end up in 24.
            if (o_.a_weekapartwijziging == 1 && variation(each)) each.bestekdeel = "26";
            if (o_.a_weekapartstaart == 1 && each.bestekdeel == "23" && tail_item(each))
                each.bestekdeel = "24";
        }
        sort_by_part(r);
        // Thinning follows the moves and the sort, because it looks up tail items in their new
        // part and compares an overrun row with the row kept before it.
        if (a_.lntonen == 3) r = thinned(std::move(r));
    }
    if (env_.isbudget) drop_budgets(r);

    run.pnsignopdrachtgever = signature_choice(s_);
    run.pntotaal = text::round(six_upto(run) - six_before(run), 2);

    put_rows(rows, std::move(r), s_);
    schrijfvoorblad(window_admi(), "VBWEE", std::to_string(a_.ntermijn), page.voorblad, o_, rows);
    // The cover is added after the report rows, so the whole table is sorted once more.
    sort_by_part(rows.rows);

    // The options are stored here, on printing, and not while the user is still choosing. The keys
    // must match those read in open_weekrapport().
    for (const auto& [key, value] :
         {std::pair<const char*, int>{"a_weekapartstaart", o_.a_weekapartstaart},
          {"a_weekapartwijziging", o_.a_weekapartwijziging},
          {"a_weekapartover", o_.a_weekapartover},
          {"a_weekvoorblad", o_.a_weekvoorblad},
          {"a_keetkosten", o_.a_keetkosten},
          {"a_legeregel", o_.a_legeregel},
          {"a_opmerkingen", o_.a_opmerkingen},
          {"a_overdik", o_.a_overdik},
          {"a_lntonen", a_.lntonen}})
        store_number(store_, key, value);
    o_.a_btw = 0;
    o_.a_tonen = a_.lntonen;
    o_.afdruk = "week";
    return true;
}

// Only what was processed in the week or on the day; the claims and discounts all stay.
std::vector<print_row> site_report_print::thinned(std::vector<print_row> r) const
{
    // Whether an item's row (part 24 for a tail item moved there, else 23) was worked.
    std::map<std::string, bool> worked;
    // The first walk has to finish before rows are moved out in the second. The key is the item
    // plus a variation digit, so item "101010" is "1010100", apart from its variation "1010101".
    const std::string tail_part = o_.a_weekapartstaart == 1 ? "24" : "23";
    for (const print_row& x : r) {
        const std::string part = tail_item(x) ? tail_part : "23";
        if (x.bestekdeel == part && x.regelnr == 0)
            worked[item_of(x) + (variation(x) ? "1" : "0")] = x.admihvh != 0;
    }
    std::vector<print_row> kept;
    for (print_row& x : r) {
        bool keep = false;
        const std::string item = item_of(x);
        if (x.bestekdeel < "23" || x.bestekdeel == "27" || x.bestekdeel == "29") {
            keep = true;
        } else if (x.tekstrtf.find(overrun_text) != std::string::npos) {
            // An overrun row stays only when the last kept row belongs to the same item. It
            // compares with `kept`, as a row moved out of `r` can no longer be relied on.
            keep = !kept.empty() && item_of(kept.back()) == item;
        } else if (x.admihvh != 0 || item == "949990" ||
                   (x.gereed && in_span(x.dategereed, a_.startdatum, a_.enddatum))) {
            keep = true;
        } else if (item == "918870") {
            // Reached only when the row has no quantity and was not completed in the span;
            // otherwise the test above has already kept it.
            keep = doc_.admi_korting == 1;
        } else if (x.bestekdeel == "25") {
            // A part 25 row without a quantity of its own follows its item row; without such a row
            // it is dropped.
            const auto at = worked.find(item + (variation(x) ? "1" : "0"));
            keep = at != worked.end() && at->second;
        }
        if (keep) kept.push_back(std::move(x));
    }
    return kept;
}

bool site_report_print::prepare_dagrapport(report_context& run, print_rows& rows)
{
    const text::date day = page.dag;
    a_.startdatum = a_.enddatum = day;
    run.startdatum = run.enddatum = day;

    // What was entered per item on the day and up to it.
    struct entries
    {
        // `on_day` tells items worked on the day from those with earlier entries only. Earlier
        // entries of 10 and 5 and entries of 4 and 3 on the day give `admihvh` 7 and `admitot` 22.
        bool on_day = false;
        double admihvh = 0, admitot = 0;
        bool gereed = false;
        text::date datum;
    };
    std::map<std::string, entries> by_item;
    xbase::table* copy = s_.find("admi");
    if (copy) {
        const xbase::position_guard keep(*copy);
        copy->set_filter(nullptr);
        for (copy->go_top(); !copy->eof(); copy->skip()) {
            if (copy->deleted()) continue;
            const text::date d = copy->get("datum").as_date();
            if (d.empty() || d > day) continue;
            // Trailing blanks are removed here and again at the lookup below, so that padding in
            // either table does not break the match.
            entries& e = by_item[text::rtrim(row_field(*copy, "post"))];
            const double q = row_number(*copy, "hoeveelhd");
            e.admitot += q;
            if (d == day) {
                // The completion mark comes from the first entry read for that day, so this test
                // must run before `on_day` is set.
                if (!e.on_day)
                    e.gereed = copy->has_field("gereed") && copy->get("gereed").as_logical();
                e.on_day = true;
                e.admihvh += q;
                e.datum = d;
            }
        }
    }
    std::vector<print_row> r;
    for (print_row& x : zp_rows(s_)) {
        if (text::substr(x.indicatief, 6, 1) != "0") continue;
        const auto at = by_item.find(text::rtrim(item_of(x)));
        // Items entered only before this day are left out, although their quantities were summed.
        if (at == by_item.end() || !at->second.on_day) continue;
        x.admihvh = at->second.admihvh;
        x.admitot = at->second.admitot;
        x.gereed = at->second.gereed;
        r.push_back(std::move(x));
    }
    sort_by_zp_key(r);
    for (print_row& x : r) {
        const std::string unit = text::upper(text::alltrim(x.eenheid));
        // Items counted in money show an amount in the quantity column, worked out from the row's
        // text and its administration amount.
        if (unit == "EUR" || unit == "GLD")
            x.hoeveelhd = document::head_row_amount(x.tekst, x.admibedrag);
    }
    pass_postext(r);

    print_rows sections;
    if (copy) {
        week_cover_inputs in;
        in.start = in.end = day;
        in.day_report = true;
        in.work_administration = doc_.admi_nacalc3;
        in.ini = env_.weekrapport_ini;
        weekrapportvoorblad(*copy, in, sections);
    }
    for (print_row& each : sections.rows)
        r.push_back(std::move(each));
    if (env_.isbudget) drop_budgets(r);

    put_rows(rows, std::move(r), s_);
    schrijfvoorblad(window_admi(), "VBDAG", day.dmy(), page.voorblad, o_, rows);
    sort_by_part(rows.rows);
    store_number(store_, "a_dagvoorblad", o_.a_dagvoorblad);
    store_number(store_, "a_legeregel", o_.a_legeregel);
    store_number(store_, "a_opmerkingen", o_.a_opmerkingen);
    o_.afdruk = "dagrapport";
    return true;
}

bool site_report_print::prepare_invullijst(report_context& run, print_rows& rows)
{
    const int w = page.invul_week;
    std::vector<print_row> r;
    // Without a week above 0 or an open `admi`, the second choice falls through to the empty list.
    if (page.invul_tonen == 2 && w > 0 && s_.used("admi")) {
        a_.startdatum = tdstart(a_.daanvangwerk) + 7 * (w - 1);
        a_.enddatum = a_.startdatum + 6;
        a_.ntermijn = w;
        a_.lntonen = 1;
        run.startdatum = a_.startdatum;
        run.enddatum = a_.enddatum;
        run.ntermijn = w;
        // The period and `lntonen` must be set before this call, and the rows are read only after
        // it.
        a_.initreporttermijn();
        r = read_rawtemp(s_);
    } else {
        for (print_row& x : zp_rows(s_)) {
            const std::string sixth = text::substr(x.indicatief, 6, 1);
            const std::string two = text::left(x.indicatief, 2);
            if (sixth != "0" && sixth != " ") continue;
            // These chapters and this item do not appear in the empty list.
            if (two == "92" || two == "93" || two == "94" || item_of(x) == "919990") continue;
            x.admitot = 0;
            r.push_back(std::move(x));
        }
        sort_by_zp_key(r);
    }
    print_row closing;
    closing.bestekdeel = "23";
    closing.indicatief = "99";
    r.push_back(std::move(closing));
    if (env_.isbudget) drop_budgets(r);
    for (print_row& x : r) {
        const std::string unit = text::upper(x.eenheid);
        // The unit is searched for the currency code, so blanks around it do not matter. Only head
        // rows of part 23 take the amount, and items starting with "95" keep their quantity.
        const bool amount_item =
            unit.find("GLD") != std::string::npos || unit.find("EUR") != std::string::npos;
        if (x.bestekdeel == "23" && x.regelnr == 0 && amount_item &&
            text::left(x.indicatief, 2) != "95")
            x.hoeveelhd = x.admibedrag;
    }
    pass_postext(r);

    put_rows(rows, std::move(r), s_);
    invullijstvoorblad(rows);
    schrijfvoorblad(window_admi(), "VBINV", "0", page.voorblad, o_, rows);
    sort_by_part(rows.rows);
    store_number(store_, "a_invulvoorblad", o_.a_invulvoorblad);
    store_number(store_, "a_invulapartstaart", o_.a_invulapartstaart);
    store_number(store_, "a_opmerkingen", o_.a_opmerkingen);
    o_.dubbelzijdig = 0;
    o_.afdruk = "invullijst";
    return true;
}

} // namespace tarnok
