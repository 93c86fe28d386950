/*
 * Keeps the daily report in the `admi` table and moves between its days and weeks. One record per
 * date without an item holds the texts and flags of that day; an undated record without an item
 * holds the names of the extra text columns `tab1`, `tab2` and so on. Adding or dropping such a
 * column rewrites the table and rebuilds its indexes, so table references must be fetched again
 * afterwards. Weeks travel as text such as "2025 14" and are turned back into dates by
 * `weektodate`. Several functions leave the table in order `dp` and on the record they found;
 * those with a position guard put it back.
 */
#include "admin/day_report.h"

#include "app/datafolder/index_rebuild.h"
#include "app/procedures/weeks.h"
#include "document/locals.h"
#include "document/table_rewrite.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"
#include "platform/xbase/guard.h"

#include <algorithm>

namespace tarnok {

namespace {

// Weeks a year has: 53 when its 28 December lies in week 53.
int weeks_in_year(int year)
{
    return woy(text::date::from_ymd(year, 12, 28));
}

// The year of the week the date belongs to.
int week_year(text::date d)
{
    // The fourth day of a week decides its year. For a week beginning on Monday 30 December 2024
    // that day is 2 January 2025, so the year is 2025.
    return (beginweek(d) + 3).year();
}

std::string week_of(int year, int week)
{
    return std::to_string(year) + " " + std::to_string(week);
}

std::string trimmed(const xbase::table& t, std::string_view field)
{
    return text::alltrim(t.get(field).as_string());
}

std::string tab_field(int n)
{
    return "tab" + std::to_string(n);
}

// Same order as the members in `text_of`: loading and storing pair the two by index, so a change
// in one list must be made in the other.
const char* const text_fields[] = {"afspraken", "materieel", "bouwstof",
                                   "tekening",  "toezicht",  "weer"};

std::string* text_of(dagrapport& r, int i)
{
    std::string* f[] = {&r.afspraken, &r.materieel, &r.bouwstof,
                        &r.tekening,  &r.toezicht,  &r.weer};
    return f[i];
}

// Bookings of an item can carry the same date; the empty `post` is what tells the day's own record
// from them.
bool is_day_record(const xbase::table& a, text::date d)
{
    return a.get("datum").as_date() == d && trimmed(a, "post").empty();
}

// The header record: the first record in order `dp` when it is undated and has no
// item; with `make` one is appended when missing.
bool go_header(xbase::table& a, bool make = false)
{
    a.set_order("dp");
    a.go_top();
    if (!a.eof() && a.get("datum").as_date().empty() && trimmed(a, "post").empty()) return true;
    if (!make) return false;
    // A new record is left without date or item, which is just what the test above looks for next
    // time.
    a.append_blank();
    a.flush();
    return true;
}

void rewrite_columns(xbase::session& s, const std::string& alias,
                     const std::vector<xbase::field_def>& fields,
                     const std::filesystem::path& data_folder)
{
    // The open mode is read before the rewrite so that the table comes back in the same mode.
    // After the rewrite the table is fetched by alias each time, not through an older reference.
    const xbase::open_mode mode = s.get(alias).mode();
    document::rewrite_beside(s, alias, fields, {}, mode);
    s.select(alias);
    // The rewritten table needs its indexes again before order `dp` can be set.
    indexrebuild(s, "admi", false, index_folders{data_folder, {}});
    s.get(alias).set_order("dp");
}

} // namespace

std::string weektekst(text::date d)
{
    if (d.empty()) return {};
    const int w = woy(d);
    // The last days of December can lie in week 1 of the next year. Seven days on is then surely
    // in that year: 30 December 2024 gives 6 January 2025 and so "2025 1".
    const int year = w == 1 ? (d + 7).year() : d.year();
    return week_of(year, w);
}

int weektekst_week(std::string_view week)
{
    // The week number starts at the sixth character, after four digits and a blank: "2025 14"
    // gives 14.
    return int(text::val(text::substr(std::string(week), 6)));
}

text::date weektodate(std::string_view week)
{
    const std::string t = text::alltrim(std::string(week));
    // Four digits, a blank and one or two digits make six or seven characters; other text gives an
    // empty date.
    if (text::len(t) < 6 || text::len(t) > 7 || text::substr(t, 5, 1) != " ") return {};
    const std::string year_part = text::left(t, 4);
    if (!std::all_of(year_part.begin(), year_part.end(),
                     [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    const int year = int(text::val(year_part));
    const int w = weektekst_week(t);
    // Starting in the middle of the year keeps the steps of seven days inside it, away from the
    // week numbers that start over around New Year. For "2025 14" the start, 1 July, lies in week
    // 27; thirteen steps back reach 1 April, whose week begins on 31 March.
    text::date d = text::date::from_ymd(year, 7, 1);
    // Week 53 of a year without one would run on into later years.
    if (d.empty() || w < 1 || w > weeks_in_year(year)) return {};
    while (woy(d) < w)
        d = d + 7;
    while (woy(d) > w)
        d = d - 7;
    return beginweek(d);
}

date_move day_back(text::date datum, text::date startdatum)
{
    // On or before the start date the day comes back unchanged, with both flags false.
    if (!(datum > startdatum)) return {datum, false, false};
    return {datum - 1};
}

date_move day_forward(text::date datum, text::date today)
{
    return {datum + 1, datum > today};
}

date_move entered_date(text::date entered, text::date startdatum, text::date today)
{
    // The warning is about the date as entered, and a later date is still accepted. Only a date
    // before the start is moved, to the start.
    date_move m{entered, entered > today};
    if (m.datum < startdatum) m.datum = startdatum;
    return m;
}

date_move entered_week(std::string_view week, text::date startdatum, text::date today)
{
    const text::date target = weektodate(week);
    // Text that is no week must stop here; an empty date passed on would be treated as an entered
    // one.
    if (target.empty()) return {{}, false, false};
    return entered_date(target, startdatum, today);
}

date_move week_back(text::date datum, text::date startdatum, text::date today)
{
    // The week's own year, so that the first days of January go back to the week before.
    const int year = week_year(datum);
    const int w = woy(datum) - 1;
    const text::date d = datum - 7;
    // From 1 January 2025, in week 1, `w` becomes 0. The date seven days earlier, 25 December,
    // then names the week: "2024 52", beginning 23 December.
    const std::string t = w < 1 ? week_of(week_year(d), woy(d)) : week_of(year, w);
    date_move m{weektodate(t)};
    // The start date is applied last, so it wins when it lies after today.
    if (m.datum > today) m.datum = today;
    if (m.datum < startdatum) m.datum = startdatum;
    return m;
}

date_move week_forward(text::date datum, text::date startdatum, text::date today)
{
    const int year = week_year(datum);
    const int w = woy(datum) + 1;
    // From 24 December 2024 `w` becomes 53, more than the 52 weeks of that year. The text then
    // comes from 31 December and reads "2025 1", the week beginning 30 December.
    const std::string t = w > weeks_in_year(year) ? weektekst(datum + 7) : week_of(year, w);
    date_move m{weektodate(t)};
    // Unlike going back, going forward does not stop at today: the future week is returned with a
    // warning.
    m.warn = m.datum > today;
    if (m.datum < startdatum) m.datum = startdatum;
    return m;
}

// Lets `store_dagrapport` avoid making a record for a day on which nothing was entered. A set flag
// counts as an entry, even without text.
bool dagrapport::blank() const
{
    for (const std::string* t : {&afspraken, &materieel, &bouwstof, &tekening, &toezicht, &weer})
        if (!text::alltrim(*t).empty()) return false;
    if (gereed1 || gereed2) return false;
    return std::all_of(tabs.begin(), tabs.end(), [](const std::string& t) { return t.empty(); });
}

int tab_count(const xbase::table& admi)
{
    // Counts up to the first gap: with `tab1`, `tab2` and `tab4` the result is 2. The loading and
    // storing of a day reach no further than this count.
    int n = 0;
    while (admi.has_field(tab_field(n + 1)))
        ++n;
    return n;
}

int lowest_free_tab(const xbase::table& admi)
{
    return tab_count(admi) + 1;
}

bool seek_day_record(xbase::table& admi, text::date d)
{
    admi.set_order("dp");
    if (d.empty() || !admi.seek(xbase::value(d.dtos()))) return false;
    // Records with the same date are consecutive in order `dp`, so the walk can stop at the first
    // other date.
    for (; !admi.eof() && admi.get("datum").as_date() == d; admi.skip())
        if (is_day_record(admi, d)) return true;
    // Without a day record the table is left past its end, so a caller does not read or write a
    // neighbouring day by mistake.
    admi.go_bottom();
    if (!admi.eof()) admi.skip();
    return false;
}

dagrapport load_dagrapport(xbase::table& admi, text::date d)
{
    dagrapport r;
    const int tabs = tab_count(admi);
    r.tabs.assign(std::size_t(tabs), {});
    // A day without a record gives empty texts, but `tabs` already has an element for each counted
    // column.
    if (!seek_day_record(admi, d)) return r;
    for (int i = 0; i < 6; ++i)
        *text_of(r, i) = admi.get(text_fields[i]).as_string();
    r.gereed1 = admi.get("gereed").as_logical();
    r.gereed2 = admi.get("chverr").as_logical();
    for (int n = 1; n <= tabs; ++n)
        r.tabs[std::size_t(n - 1)] = admi.get(tab_field(n)).as_string();
    return r;
}

bool store_dagrapport(xbase::table& admi, text::date d, const dagrapport& r, bool force,
                      const std::function<bool(text::date)>& locked)
{
    // An empty date is refused because an undated record without an item would pass for the
    // header. A missing `locked` function means that no date is locked.
    if (d.empty() || (locked && locked(d))) return false;
    if (!seek_day_record(admi, d)) {
        // Holds only for a day without a record. An existing record is overwritten with blanks
        // too, so that text can be removed.
        if (!force && r.blank()) return false;
        admi.append_blank();
    }
    admi.set("datum", xbase::value(d));
    // `text_of` hands out pointers that can be written through, so it needs a copy of the constant
    // report.
    dagrapport copy = r;
    for (int i = 0; i < 6; ++i)
        admi.set(text_fields[i], xbase::value(*text_of(copy, i)));
    admi.set("gereed", xbase::value(r.gereed1));
    admi.set("chverr", xbase::value(r.gereed2));
    const int tabs = tab_count(admi);
    // Bounded by both sides: columns for which the report has no element keep their contents.
    for (int n = 1; n <= tabs && std::size_t(n) <= r.tabs.size(); ++n)
        admi.set(tab_field(n), xbase::value(r.tabs[std::size_t(n - 1)]));
    admi.flush();
    return true;
}

bool tab_has_locked_text(xbase::table& admi, int n, const std::function<bool(text::date)>& locked)
{
    if (!admi.has_field(tab_field(n)) || !locked) return false;
    const xbase::position_guard keep(admi);
    for (admi.go_top(); !admi.eof(); admi.skip()) {
        const text::date d = admi.get("datum").as_date();
        // The header holds column names and not day texts, so it does not count here; item
        // bookings are passed over as well.
        if (d.empty() || !trimmed(admi, "post").empty()) continue;
        if (!text::alltrim(admi.get(tab_field(n)).as_string()).empty() && locked(d)) return true;
    }
    return false;
}

std::string tab_name(xbase::table& admi, int n)
{
    // The name of a column is stored in that same column of the header record. Without a header
    // the name is empty.
    if (!admi.has_field(tab_field(n))) return {};
    const xbase::position_guard keep(admi);
    return go_header(admi) ? admi.get(tab_field(n)).as_string() : std::string();
}

void set_tab_name(xbase::table& admi, int n, const std::string& name)
{
    if (!admi.has_field(tab_field(n))) return;
    const xbase::position_guard keep(admi);
    if (go_header(admi, true)) admi.set(tab_field(n), xbase::value(name));
}

// A name can hold two captions with a carriage return between them: "Kort\rLang" gives "Kort" here
// and "Lang" from `tab_long`. A blank short caption shows as "?".
std::string tab_short(const std::string& name)
{
    const std::size_t cr = name.find('\r');
    const std::string s = cr == std::string::npos ? name : name.substr(0, cr);
    return text::alltrim(s).empty() ? "?" : s;
}

std::string tab_long(const std::string& name)
{
    const std::size_t cr = name.find('\r');
    return cr == std::string::npos ? std::string() : name.substr(cr + 1);
}

int add_tab(xbase::session& s, const std::string& alias, const std::string& name,
            const std::filesystem::path& data_folder)
{
    xbase::table& a = s.get(alias);
    int n = 1;
    // Takes the first free number, so a gap left by `drop_tab` is filled before a higher number is
    // used.
    while (a.has_field(tab_field(n)))
        ++n;
    // Returns 0 for no room; `tab99` is the highest column made here.
    if (n >= 100) return 0;
    std::vector<xbase::field_def> fields = a.fields();
    fields.push_back(xbase::parse_field_list(tab_field(n) + " M").front());
    rewrite_columns(s, alias, fields, data_folder);
    // Fetched again by alias, because the rewrite above may have replaced the table behind `a`.
    set_tab_name(s.get(alias), n, name);
    return n;
}

void drop_tab(xbase::session& s, const std::string& alias, int n,
              const std::filesystem::path& data_folder)
{
    xbase::table& a = s.get(alias);
    std::vector<xbase::field_def> fields = a.fields();
    // Dropping the column also drops its name, which lives in the header record of the same
    // column. If the field does not exist, the costly rewrite is skipped.
    const auto gone = std::remove_if(fields.begin(), fields.end(), [&](const xbase::field_def& f) {
        return text::lower(f.name) == tab_field(n);
    });
    if (gone == fields.end()) return;
    fields.erase(gone, fields.end());
    rewrite_columns(s, alias, fields, data_folder);
}

bool ensure_vg_plan(xbase::session& s, const std::string& alias,
                    const std::filesystem::path& data_folder)
{
    xbase::table& a = s.get(alias);
    {
        // The guard sits in its own block so that it has let go of the table before the columns
        // are rewritten.
        const xbase::position_guard keep(a);
        const bool header = go_header(a);
        // Looks through all numbers up to 100 and does not stop at a gap, so a plan behind a
        // dropped column is still found and not added twice.
        for (int n = 1; header && n <= 100; ++n)
            if (a.has_field(tab_field(n)) &&
                a.get(tab_field(n)).as_string().starts_with("V&G-plan\rV&G-plan"))
                return false;
    }
    // Only the numbers in a row count for the pages, so the lowest free one is taken.
    int n = 1;
    while (a.has_field(tab_field(n)))
        ++n;
    if (n > 100) return false;
    std::vector<xbase::field_def> fields = a.fields();
    fields.push_back(xbase::parse_field_list(tab_field(n) + " M").front());
    rewrite_columns(s, alias, fields, data_folder);
    set_tab_name(s.get(alias), n, "V&G-plan\rV&G-plan");
    return true;
}

namespace {
// Reads the whole table, so the current order does not matter. The date itself is excluded: with
// bookings on the 3rd, 7th and 12th, the 10th gives the 7th before and the 12th after. Item
// bookings count as well.
std::optional<text::date> nearest_booking(xbase::table& admi, text::date d, bool after)
{
    const xbase::position_guard keep(admi);
    std::optional<text::date> out;
    for (admi.go_top(); !admi.eof(); admi.skip()) {
        const text::date x = admi.get("datum").as_date();
        if (x.empty() || (after ? !(x > d) : !(x < d))) continue;
        if (!out || (after ? x < *out : x > *out)) out = x;
    }
    return out;
}
} // namespace

std::optional<text::date> previous_booking(xbase::table& admi, text::date d)
{
    return nearest_booking(admi, d, false);
}

std::optional<text::date> next_booking(xbase::table& admi, text::date d)
{
    return nearest_booking(admi, d, true);
}

text::date latest_booking(xbase::table& admi)
{
    const xbase::position_guard keep(admi);
    // Starts empty and stays so when no record has a date; `open_report` takes that as no weeks
    // booked.
    text::date out;
    for (admi.go_top(); !admi.eof(); admi.skip())
        out = std::max(out, admi.get("datum").as_date());
    return out;
}

std::optional<report_opening> open_report(locals& l, xbase::table& admi, std::string_view keuze,
                                          text::date today, bool after_last_week)
{
    // Without a start date weeks cannot be counted, so no report is opened.
    if (l.admi_startdatum.empty()) return std::nullopt;
    report_opening o;
    o.startdatum = tdstart(l.admi_startdatum);
    o.weeks = woyadmi(today, o.startdatum);
    // Fills the remembered date only when there is none yet. `confirm_report` moves it later, and
    // a choice other than "A" opens on it.
    if (l.fold_datum.empty()) l.fold_datum = o.startdatum;
    if (keuze.empty() || text::upper(keuze) == "A") {
        o.datum = today;
        o.weeknr = o.weeks;
        if (after_last_week) {
            const text::date last = latest_booking(admi);
            const int w = last.empty() ? 0 : woyadmi(last, o.startdatum);
            // Opens the week after the last booking. A last booking in week 5 gives week 6 and a
            // date 35 days after the start; without bookings it is week 1 on the start date
            // itself.
            o.weeknr = w + 1;
            o.datum = o.startdatum + 7 * w;
        }
    } else {
        o.datum = l.fold_datum;
        o.weeknr = woyadmi(o.datum, o.startdatum);
    }
    return o;
}

void confirm_report(locals& l, xbase::table& admi, text::date datum, const dagrapport& r,
                    const std::function<bool(text::date)>& locked)
{
    // Forced, so confirming a day makes its record even when the report is blank. The date is
    // remembered also when a lock keeps the report from being stored.
    store_dagrapport(admi, datum, r, true, locked);
    l.fold_datum = datum;
}

std::optional<copied_text> last_entered(xbase::table& admi, const std::string& field)
{
    if (!admi.has_field(field)) return std::nullopt;
    const xbase::position_guard keep(admi);
    admi.set_order("dp");
    // Goes backwards through order `dp`, so the first text found is the one with the latest date.
    // The flags returned come from that same record.
    for (admi.go_bottom(); !admi.bof() && !admi.eof(); admi.skip(-1)) {
        if (admi.get("datum").as_date().empty() || !trimmed(admi, "post").empty()) continue;
        const std::string t = trimmed(admi, field);
        if (t.empty()) continue;
        return copied_text{t, admi.get("gereed").as_logical(), admi.get("chverr").as_logical()};
    }
    return std::nullopt;
}

std::string copy_field_of_caption(const std::string& caption)
{
    const std::string c = text::lower(caption);
    const std::pair<const char*, const char*> words[] = {
        {"afspraken", "afspraken"}, {"materieel", "materieel"},  {"bouwstoffen", "bouwstof"},
        {"stukken", "tekening"},    {"wijzigingen", "toezicht"}, {"weer", "weer"}};
    // Only the beginning of the caption is compared, in lower case, so "Weer vandaag" gives
    // `weer`. An unknown caption gives an empty name.
    for (const auto& [word, field] : words)
        if (c.starts_with(word)) return field;
    return {};
}

bool hold_exclusively(xbase::session& s, const std::string& alias, bool& reopened)
{
    reopened = false;
    xbase::table* a = s.find(alias);
    if (!a) return false;
    if (a->mode() == xbase::open_mode::exclusive) return true;
    // Path, order, record and selection are copied before the close, because `a` may not be used
    // after it.
    const std::filesystem::path file = a->path();
    const std::string order = a->order();
    // 0 stands for past the end; there is then no record to return to.
    const long rec = a->eof() ? 0 : a->recno();
    const std::string selected = s.selected_alias();
    const auto reopen = [&](xbase::open_mode mode) {
        xbase::open_options o;
        o.mode = mode;
        xbase::table& t = s.open(file, alias, o);
        if (!order.empty()) t.set_order(order);
        if (rec > 0) t.go(rec);
    };
    // Written out before the close, so that the reopened table shows the latest changes.
    a->flush();
    s.close(alias);
    bool held = true;
    try {
        reopen(xbase::open_mode::exclusive);
    } catch (const xbase::error&) {
        held = false;
        // If exclusive use fails, the table is opened shared again so the session does not lose
        // it. An error in this second attempt goes to the caller.
        reopen(xbase::open_mode::shared);
    }
    if (!selected.empty() && s.used(selected)) s.select(selected);
    // True only when this call changed the mode, so the caller can tell whether there is something
    // to release. A table that was already exclusive returns earlier with `reopened` false.
    reopened = held;
    return held;
}

// Closes the table and opens it again with the default options, then restores order, record and
// selection. References to the table taken before this call must be fetched anew.
void release_exclusive(xbase::session& s, const std::string& alias)
{
    xbase::table* a = s.find(alias);
    if (!a) return;
    const std::filesystem::path file = a->path();
    const std::string order = a->order();
    const long rec = a->eof() ? 0 : a->recno();
    const std::string selected = s.selected_alias();
    a->flush();
    s.close(alias);
    xbase::open_options o;
    xbase::table& t = s.open(file, alias, o);
    if (!order.empty()) t.set_order(order);
    if (rec > 0) t.go(rec);
    if (!selected.empty() && s.used(selected)) s.select(selected);
}

} // namespace tarnok
