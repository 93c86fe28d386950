/*
 * Moves hours and prices between the shared table `ukrb` and the work table `ukraw`, finding rows
 * by walking the record numbers instead of seeking in an index. For a day, load_projuren fills the
 * work table and store_projuren sends changed rows back through ukrb_update, ukrb_append and
 * ukrb_delete. For a week, store_week_cell edits one work row and store_uren later adds the
 * difference to `ukrb`. The current row of each table is shared state: a `fill` callback writes to
 * whatever row its caller has just gone to. Walks by number also meet deleted rows, hence the
 * deleted() tests.
 */
#include "admin/hours_store.h"

#include "admin/table_lock_p.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <chrono>
#include <set>
#include <thread>
#include <vector>

namespace tarnok {

namespace {

using xbase::value;

std::string trimmed(const xbase::table& t, std::string_view f)
{
    return text::alltrim(t.get(f).as_string());
}

bool empty_row(const xbase::table& t)
{
    return trimmed(t, "tarief").empty() && trimmed(t, "medewerker").empty() &&
           trimmed(t, "machine").empty();
}

long id_of(const xbase::table& t)
{
    return long(t.get("id").as_number());
}

// Ends with the table on its last record, so a caller must go to its own row again. Deleted rows
// do not count: live ids 3 and 7 beside a deleted 9 give 7. An empty table gives 0, which makes
// the first id 1. The result holds only as long as nobody else can append, so ukrb_append asks for
// it under the table lock.
long highest_id(xbase::table& ukrb)
{
    long top = 0;
    for (long n = 1, count = ukrb.reccount(); n <= count; ++n) {
        ukrb.go(n);
        if (!ukrb.deleted()) top = std::max(top, id_of(ukrb));
    }
    return top;
}

// The live row with the id; 0 when none.
long row_of(xbase::table& ukrb, long id)
{
    for (long n = 1, count = ukrb.reccount(); n <= count; ++n) {
        ukrb.go(n);
        if (!ukrb.deleted() && id_of(ukrb) == id) return n;
    }
    return 0;
}

// Waits for a row that another user holds: 400 tries with 10 ms between them, so about four
// seconds before it gives up with false. A table that is not open shared needs no lock and
// succeeds at once. After true the caller has to call unlock_row.
bool lock_row(xbase::table& t, long n)
{
    if (t.mode() != xbase::open_mode::shared) return true;
    for (int tries = 0; tries < 400; ++tries) {
        if (t.lock_record(n)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void unlock_row(xbase::table& t, long n)
{
    if (t.mode() != xbase::open_mode::shared) return;
    // Written out before the lock goes, so that the next user to get the lock does not read the
    // old values.
    t.flush();
    t.unlock(n);
}

// The first row of the tariff line of a project: week (and year and id when a week row),
// a user name beginning with "ukraw", set, tariff and a remark empty or beginning with R.
long find_line(xbase::table& ukrb, const std::string& project, double calcset,
               const std::string& tariff, const std::string& remark, int week, int year, long id)
{
    for (long n = 1, count = ukrb.reccount(); n <= count; ++n) {
        ukrb.go(n);
        if (ukrb.deleted() || int(ukrb.get("week").as_number()) != week) continue;
        // Week 0 is the price record, which stands for the whole project: year and id are not
        // compared there, and store_uren passes 0 for both.
        if (week != 0 && (int(ukrb.get("jaar").as_number()) != year || id_of(ukrb) != id))
            continue;
        // Both writers match this prefix: store_uren writes plain "ukraw", store_projuren puts the
        // user's name behind it.
        if (!ukrb.get("username").as_string().starts_with("ukraw") ||
            trimmed(ukrb, "project") != project || ukrb.get("calcset").as_number() != calcset ||
            trimmed(ukrb, "tarief") != tariff)
            continue;
        const std::string r = ukrb.get("opmerking").as_string();
        // A prefix is enough because the price record's remark is the line's remark with price and
        // quantity added behind it. The record is thus still found after its price has changed.
        if (text::alltrim(r).empty() || r.starts_with(remark)) return n;
    }
    return 0;
}

text::datetime on_day(text::date d)
{
    return text::datetime(d, 0);
}

} // namespace

bool ukrb_remove_empty(xbase::table& ukrb)
{
    bool all = true;
    for (long n = 1, count = ukrb.reccount(); n <= count; ++n) {
        ukrb.go(n);
        if (ukrb.deleted() || !empty_row(ukrb)) continue;
        // One try without the waiting of lock_row: a row in use is left for a later clean-up and
        // only makes the result false.
        if (ukrb.mode() == xbase::open_mode::shared && !ukrb.lock_record(n)) {
            all = false;
            continue;
        }
        // Another user may have filled it between the look and the lock.
        ukrb.go(n);
        if (!ukrb.deleted() && empty_row(ukrb)) ukrb.remove();
        unlock_row(ukrb, n);
    }
    return all;
}

// The order matters: the refresh under the lock shows rows that others have just appended, and the
// flush comes before the lock is released at the end of the scope. `fill` runs after `id` is set
// and may therefore replace it, as store_uren does to give a row an id already in use; the
// returned number is still the fresh one.
long ukrb_append(xbase::table& ukrb, const std::function<void(xbase::table&)>& fill)
{
    const detail::table_lock lock(ukrb);
    if (!lock.held()) return 0;
    ukrb.refresh();
    const long id = highest_id(ukrb) + 1;
    ukrb.append_blank();
    ukrb.set("id", value(double(id)));
    fill(ukrb);
    ukrb.flush();
    return id;
}

bool ukrb_update(xbase::table& ukrb, long id, const std::function<void(xbase::table&)>& fill)
{
    // Rows appended by other users since the last read must be visible before the id is looked up.
    if (ukrb.mode() == xbase::open_mode::shared) ukrb.refresh();
    const long n = row_of(ukrb, id);
    if (n == 0 || !lock_row(ukrb, n)) return false;
    ukrb.go(n);
    fill(ukrb);
    unlock_row(ukrb, n);
    return true;
}

// Only marks the row as deleted, under its lock; the record number stays taken, so walks by number
// in progress are not shifted. False when no live row has the id or the lock was not had in time.
bool ukrb_delete(xbase::table& ukrb, long id)
{
    if (ukrb.mode() == xbase::open_mode::shared) ukrb.refresh();
    const long n = row_of(ukrb, id);
    if (n == 0 || !lock_row(ukrb, n)) return false;
    ukrb.go(n);
    ukrb.remove();
    unlock_row(ukrb, n);
    return true;
}

void store_week_cell(xbase::table& ukraw, std::string_view field, const std::string& typed,
                     const std::function<void(xbase::table&, const std::string&)>& tariff_rule)
{
    xbase::table& t = ukraw;
    // The kind of the value now in the field decides how the text is stored, so a number field
    // never receives a string.
    if (t.get(field).kind() == xbase::value_kind::number)
        t.set(field, xbase::value(text::typed_number(typed)));
    else
        t.set(field, xbase::value(typed));
    const std::string number = text::alltrim(t.get("nummer").as_string());
    // Runs before the price is read below, so that prices the rule puts on the row count in the
    // cost at once. An emptied tariff number does not call it.
    if (field == "nummer" && !number.empty() && tariff_rule) tariff_rule(t, number);
    // With `nc_aantal` 2.5, `nc_ehpr` 0 and `bedrag` 40 the cost is 2.5 * 40 = 100.00; with
    // `nc_ehpr` 36 it is 90.00.
    const double price = t.get("nc_ehpr").as_number() != 0 ? t.get("nc_ehpr").as_number()
                                                           : t.get("bedrag").as_number();
    t.set("nc_bedrag", xbase::value(text::round(t.get("nc_aantal").as_number() * price, 2)));
    t.set("ischanged", xbase::value(true));
}

// One work row can give two rows in `ukrb`, a price record and a week row, which share one id: the
// first append supplies it when the work row has none, and it is then written back. Quantities go
// in as differences and not as totals, so what is already in the week row stays.
void store_uren(xbase::table& ukrb, xbase::table& ukraw, const std::string& project,
                std::string_view week, text::datetime now)
{
    const xbase::position_guard keep_work(ukraw);
    const xbase::position_guard keep(ukrb);
    const std::string w = text::alltrim(std::string(week));
    // The year is the first four characters and the week the last two, whatever stands between
    // them: "2015-07" gives 2015 and 7.
    const int year = int(text::val(text::left(w, 4)));
    const int weeknr = int(text::val(text::right(w, 2)));
    for (long n = 1, count = ukraw.reccount(); n <= count; ++n) {
        ukraw.go(n);
        if (ukraw.deleted()) continue;
        const double registered = ukraw.get("nc_aantal").as_number();
        const double loaded = ukraw.get("nc_aantal2").as_number();
        const double price = ukraw.get("nc_ehpr").as_number();
        const double calculated = ukraw.get("vc_aantal").as_number();
        const std::string tariff = trimmed(ukraw, "nummer");
        // A tariff ending in 99 gets its price record on the calculated quantity alone, even while
        // its actual unit price is 0.
        const bool free_99 = tariff.ends_with("99") && calculated != 0;
        const bool week_row = registered != loaded;
        const bool price_record = price != 0 || free_99;
        if (!week_row && !price_record) continue;
        const double calcset = ukraw.get("calcset").as_number();
        // The remark doubles as part of the key in find_line: description, unit and calculated
        // price, joined by "~". The unit is cut or padded to four characters so that equal lines
        // give equal text; "m2" becomes "m2" and two spaces.
        const std::string r = trimmed(ukraw, "omschrijf") + "~" +
                              text::padr(text::left(ukraw.get("eenheid").as_string(), 4), 4) +
                              "~" + text::str(ukraw.get("bedrag").as_number(), 10, 2);
        // Zero means the line has not been stored before. Both append callbacks below hold this
        // variable by reference, so an id made for the price record is also used for the week row.
        long id = id_of(ukraw);
        const auto base = [&](xbase::table& t) {
            t.set("mdatum", value(now));
            t.set("username", value(std::string("ukraw")));
            t.set("project", value(project));
            t.set("calcset", value(calcset));
            t.set("tarief", value(tariff));
        };
        if (price_record) {
            const std::string r2 =
                r + "~" + text::str(price, 10, 2) + "~" + text::str(calculated, 10, 2);
            if (const long at = find_line(ukrb, project, calcset, tariff, r, 0, 0, 0);
                at > 0 && lock_row(ukrb, at)) {
                ukrb.go(at);
                ukrb.set("opmerking", value(r2));
                unlock_row(ukrb, at);
            } else {
                const long made = ukrb_append(ukrb, [&](xbase::table& t) {
                    base(t);
                    t.set("week", value(0.0));
                    t.set("opmerking", value(r2));
                    if (id > 0) t.set("id", value(double(id)));
                });
                if (id == 0) id = made;
            }
        }
        if (week_row) {
            // Loaded 8 and registered 10 adds 2 to the week row; registered 5 adds -3. The
            // difference is therefore negative when hours are taken back.
            const double delta = registered - loaded;
            const long at =
                id > 0 ? find_line(ukrb, project, calcset, tariff, r, weeknr, year, id) : 0;
            if (at > 0 && lock_row(ukrb, at)) {
                ukrb.go(at);
                ukrb.set("aantal", value(ukrb.get("aantal").as_number() + delta));
                unlock_row(ukrb, at);
            } else {
                const long made = ukrb_append(ukrb, [&](xbase::table& t) {
                    base(t);
                    t.set("jaar", value(double(year)));
                    t.set("week", value(double(weeknr)));
                    t.set("aantal", value(delta));
                    t.set("opmerking", value(r));
                    if (id > 0) t.set("id", value(double(id)));
                });
                if (id == 0) id = made;
            }
        }
        ukraw.go(n);
        ukraw.set("id", value(double(id)));
        // Stored now: a second store before the next compute adds nothing again.
        ukraw.set("nc_aantal2", value(registered));
    }
}

// Throws away everything in the work table first, so unsaved changes must have gone through
// store_projuren before. The rows start with `ischanged` false, and only a later edit makes them
// count as changed.
void load_projuren(xbase::table& ukrb, xbase::table& ukraw, const projuren_day& day)
{
    ukraw.set_order("");
    ukraw.drop_all_tags();
    ukraw.zap();
    ukraw.add_tag({"nummer", "id"});
    ukraw.set_order("");
    if (ukrb.mode() == xbase::open_mode::shared) ukrb.refresh();
    const xbase::position_guard keep(ukrb);
    std::set<long> ids;
    for (long n = 1, count = ukrb.reccount(); n <= count; ++n) {
        ukrb.go(n);
        if (ukrb.deleted() || trimmed(ukrb, "project") != day.project ||
            ukrb.get("adatum").as_datetime().day() != day.datum)
            continue;
        const long id = id_of(ukrb);
        // Of several rows with the same id only the first by record number is loaded, because
        // storing finds its row by id alone.
        if (!ids.insert(id).second) continue;
        ukraw.append_blank();
        ukraw.set("id", value(double(id)));
        for (const char* f : {"medewerker", "machine", "reken", "postnr", "werksoort", "calcset",
                              "eenheid", "nc_ehpr"})
            ukraw.set(f, ukrb.get(f));
        ukraw.set("nummer", ukrb.get("tarief"));
        ukraw.set("nc_aantal", ukrb.get("aantal"));
        ukraw.set("omschrijf", value(text::left(ukrb.get("opmerking").as_string(), 50)));
    }
    for (long n = 1, count = ukraw.reccount(); n <= count; ++n) {
        ukraw.go(n);
        // Tested after loading, on the work row: a row without tariff, employee and machine is not
        // shown, though it stays in `ukrb`.
        if (trimmed(ukraw, "nummer").empty() && trimmed(ukraw, "medewerker").empty() &&
            trimmed(ukraw, "machine").empty())
            ukraw.remove();
        else
            ukraw.set("ischanged", value(false));
    }
    ukraw.go_top();
    // The page needs a row to type on. Its id is not set here, so it is appended when stored, and
    // skipped as long as it stays empty.
    if (ukraw.eof()) ukraw.append_blank();
    ukraw.flush();
    ukraw.go_top();
}

// Walks the work table by number so that rows deleted there are seen too, since their ids tell
// which rows to delete in `ukrb`. The year and weekday come from the shown day, but the week
// number from the window's text.
void store_projuren(xbase::table& ukrb, xbase::table& ukraw, const projuren_day& day)
{
    const xbase::position_guard keep_work(ukraw);
    const xbase::position_guard keep(ukrb);
    const std::string w = text::alltrim(day.week);
    const double weeknr = text::val(text::right(w, 2));
    // Reads the current row of `ukraw` while writing to `ukrb`, so the work table has to stay on
    // row n until the update or append is done. Used for both, so that a new row and a changed one
    // get the same fields.
    const auto fields = [&](xbase::table& t) {
        t.set("jaar", value(double(day.datum.year())));
        t.set("week", value(weeknr));
        t.set("dag", value(double(day.datum.dow())));
        t.set("mdatum", value(on_day(day.today)));
        t.set("username", value("ukraw" + day.username));
        for (const char* f : {"medewerker", "machine", "reken", "postnr", "werksoort", "calcset",
                              "nc_ehpr", "eenheid"})
            t.set(f, ukraw.get(f));
        t.set("tarief", ukraw.get("nummer"));
        t.set("aantal", ukraw.get("nc_aantal"));
        t.set("opmerking", value(text::rtrim(ukraw.get("omschrijf").as_string())));
    };
    for (long n = 1, count = ukraw.reccount(); n <= count; ++n) {
        ukraw.go(n);
        const long id = id_of(ukraw);
        if (ukraw.deleted()) {
            if (id > 0) ukrb_delete(ukrb, id);
            continue;
        }
        if (!ukraw.get("ischanged").as_logical()) continue;
        if (trimmed(ukraw, "nummer").empty() && trimmed(ukraw, "medewerker").empty() &&
            trimmed(ukraw, "machine").empty())
            continue;
        if (id > 0 && ukrb_update(ukrb, id, fields)) continue;
        // Code, day and project are set only on a new row; an update leaves them as they were.
        const long made = ukrb_append(ukrb, [&](xbase::table& t) {
            t.set("code", value(1.0));
            t.set("adatum", value(on_day(day.datum)));
            t.set("project", value(day.project));
            fields(t);
        });
        ukraw.go(n);
        ukraw.set("id", value(double(made)));
    }
}

// Holds the table lock from the search for the highest id until the last copy is flushed, since
// the new ids are counted up here without ukrb_append. The first walk finds the highest id of all
// projects and the last row of this one; the second collects the rows of that row's day.
bool copy_last_day(xbase::table& ukrb, const projuren_day& day)
{
    const xbase::position_guard keep(ukrb);
    const detail::table_lock lock(ukrb);
    if (!lock.held()) return false;
    ukrb.refresh();
    long top = 0, last_row = 0, last_id = 0;
    std::vector<long> rows;
    for (long n = 1, count = ukrb.reccount(); n <= count; ++n) {
        ukrb.go(n);
        if (ukrb.deleted()) continue;
        top = std::max(top, id_of(ukrb));
        if (trimmed(ukrb, "project") != day.project) continue;
        // The test on `last_row` lets a first row with id 0 count as well; of equal ids the later
        // record wins.
        if (last_row == 0 || id_of(ukrb) >= last_id) {
            last_row = n;
            last_id = id_of(ukrb);
        }
    }
    if (last_row == 0) return false;
    ukrb.go(last_row);
    const text::date d = ukrb.get("adatum").as_datetime().day();
    for (long n = 1, count = ukrb.reccount(); n <= count; ++n) {
        ukrb.go(n);
        if (!ukrb.deleted() && trimmed(ukrb, "project") == day.project &&
            ukrb.get("adatum").as_datetime().day() == d)
            rows.push_back(n);
    }
    const int fields = ukrb.field_count();
    for (long n : rows) {
        ukrb.go(n);
        // Read completely before the append, which moves the table to the new blank row.
        std::vector<value> copy;
        for (int f = 0; f < fields; ++f)
            copy.push_back(ukrb.get(f));
        ukrb.append_blank();
        for (int f = 0; f < fields; ++f)
            ukrb.set(f, copy[std::size_t(f)]);
        ukrb.set("adatum", value(on_day(day.datum)));
        // With a highest id of 41, three copied rows get 42, 43 and 44.
        ukrb.set("id", value(double(++top)));
    }
    ukrb.flush();
    return true;
}

// Leaves the master table on the row found, so the caller can read its other fields directly. An
// empty value is answered before the table moves.
bool find_number(xbase::table& master, std::string_view value)
{
    const std::string wanted = text::alltrim(std::string(value));
    if (wanted.empty()) return false;
    const int f = master.require_field("nummer");
    for (long n = 1, count = master.reccount(); n <= count; ++n) {
        master.go(n);
        if (!master.deleted() && text::alltrim(master.get(f).as_string()) == wanted) return true;
    }
    master.go_bottom();
    if (!master.eof()) master.skip();
    return false;
}

// The date alone decides: when the latest row has price 0 the result is 0, even if an older row
// has a price. The table's position is put back on return.
double latest_price(xbase::table& ukrb, const std::string& project, const std::string& tariff)
{
    const xbase::position_guard keep(ukrb);
    long best = 0;
    text::datetime when;
    for (long n = 1, count = ukrb.reccount(); n <= count; ++n) {
        ukrb.go(n);
        if (ukrb.deleted() || trimmed(ukrb, "project") != project ||
            trimmed(ukrb, "tarief") != tariff)
            continue;
        const text::datetime d = ukrb.get("adatum").as_datetime();
        if (best == 0 || d > when) {
            best = n;
            when = d;
        }
    }
    if (best == 0) return 0;
    ukrb.go(best);
    return ukrb.get("nc_ehpr").as_number();
}

} // namespace tarnok
