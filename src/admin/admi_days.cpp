// The day commands: finishing an item on the report date, the next and previous report
// date, the caption and the status line.

#include "admin/admi_object.h"

#include "app/procedures/file_queries.h"
#include "app/procedures/questions.h"
#include "app/procedures/weeks.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

#include <filesystem>
#include <vector>

namespace tarnok {

namespace {

constexpr const char* gereed_title = "Gereed verklaren";

// The first six characters of the item code, the form in which setgereed stores and seeks the item
// in the administration table.
std::string item_of(const xbase::table& doc)
{
    return text::left(doc.get("indicatief").as_string(), 6);
}

// The field is tested first because a document table may lack it; the items of such a table count
// as contract items.
bool is_variation(const xbase::table& doc)
{
    return doc.has_field("versie_rb") && text::alltrim(doc.get("versie_rb").as_string()) == "*";
}

// The dated rows' dates in order `dp`, each once.
std::vector<text::date> report_dates(xbase::table& a)
{
    std::vector<text::date> out;
    a.set_order("dp");
    for (a.go_top(); !a.eof(); a.skip()) {
        const text::date d = a.get("datum").as_date();
        if (d.empty()) continue;
        // Comparing with the last date kept is enough because order dp puts equal dates next to
        // each other: 3, 3, 5 gives 3, 5. The walk leaves the table at its end.
        if (out.empty() || out.back() != d) out.push_back(d);
    }
    return out;
}

// The ISO 8601 week-numbering year: the year of the Thursday of the date's week.
int iso_year(text::date d)
{
    // Friday 1 January 2021 lies in the week of Monday 28 December 2020; three days on is 31
    // December, so the answer is 2020.
    return (beginweek(d) + 3).year();
}

} // namespace

// Toggles the ready mark of the current item on its undated row in the administration table.
// Without a mark it is set with the report date, on the same date it is taken back, and on another
// date the user is told which date to go to. A contract item and its variation have separate rows.
void admi_object::setgereed()
{
    if (view_.testforeditobject()) return;
    xbase::table& doc = s_.select(host_.name());
    xbase::table* admi = s_.find(admi_alias());
    const std::string item = item_of(doc);
    // The item must lie in part 23 and have all six characters: "1234  " is trimmed to four and
    // ignored without a message.
    if (!admi || text::alltrim(doc.get("bestekdeel").as_string()) != "23" ||
        text::len(text::rtrim(item)) < 6)
        return;
    if (item == "919990" || item == "929990" || item == "939990" || item == "949990") {
        xakkoord("Deze bestekspost mag niet gereed verklaard worden.", gereed_title, 64);
        return;
    }
    const text::date day = l_.fold_datum;
    if (day.empty()) {
        xmess("Geen datum bekend...");
        return;
    }
    // The lock check stays silent because the message below is shown instead.
    if (istermijnlocked(day.dtos(), "notalk")) {
        xakkoord("Deze termijn mag niet worden gewijzigd.", gereed_title, 64);
        return;
    }
    xbase::table& a = *admi;
    // At the end of the table there is no row to return to, so the first one is taken; an empty
    // table gives 0 and nothing is restored later.
    if (a.eof()) a.go_top();
    const long remembered = a.eof() ? 0 : a.recno();
    const bool variation = is_variation(doc);
    a.set_order("pd");
    // The key is the item followed by 1 for a variation or 0, such as "1010101". A hit on a dated
    // row is a day record and counts as not found, which relies on the undated row coming first
    // within its item.
    const bool found =
        a.seek(xbase::value(item + (variation ? "1" : "0"))) && a.get("datum").as_date().empty();
    if (found && a.get("gereed").as_logical()) {
        const text::date on = a.get("dategereed").as_date();
        if (on == day) {
            a.set("gereed", xbase::value(false));
            a.set("dategereed", xbase::value(text::date()));
            host_.set_ischanged(true);
        } else {
            xakkoord("Deze bestekspost is gereed verklaard op " + on.dmy() +
                         "\n\rU moet het opheffen op deze datum uitvoeren.",
                     gereed_title, 64);
        }
    } else {
        // A row whose mark was taken back earlier is used again. A new row keeps its date empty,
        // which is how the next call recognises it.
        if (!found) {
            a.append_blank();
            a.set("post", xbase::value(item));
            a.set("wijziging", xbase::value(std::string(variation ? "*" : " ")));
        }
        a.set("gereed", xbase::value(true));
        a.set("dategereed", xbase::value(day));
        host_.set_ischanged(true);
    }
    // The seek changed both order and row; day commands expect order dp.
    a.set_order("dp");
    if (remembered > 0) a.go(remembered);
    s_.select(host_.name());
    view_.redraw_line();
}

void admi_object::setnextday()
{
    step_day(true);
}

void admi_object::setprevday()
{
    step_day(false);
}

// With dates 3, 5 and 9, next goes from 5 to 9 and previous to 3, while next on 9 stays there.
// From 4, which has no rows, next jumps to the last date, 9, and previous to the first, 3.
void admi_object::step_day(bool next)
{
    if (view_.testforeditobject()) return;
    view_.end_edit();
    xbase::table* admi = s_.find(admi_alias());
    if (!admi) return;
    const std::vector<text::date> dates = report_dates(*admi);
    const text::date day = l_.fold_datum;
    // Stays empty when there are no dated rows; a report date still set is then cleared below.
    text::date taken;
    if (!dates.empty()) {
        const auto at = std::find(dates.begin(), dates.end(), day);
        if (at == dates.end())
            taken = next ? dates.back() : dates.front();
        else if (next)
            taken = at + 1 == dates.end() ? dates.back() : *(at + 1);
        else
            taken = at == dates.begin() ? dates.front() : *(at - 1);
    }
    if (taken != day) {
        // The date is stored before the caption call because the status line is built from it.
        l_.fold_datum = taken;
        setwindowcaption();
        view_.redraw_all();
    }
    s_.select(host_.name());
}

int admi_object::getweeknr(text::date d) const
{
    if (d.empty()) d = l_.fold_datum;
    return woyadmi(d, tdstart(l_.admi_startdatum));
}

std::string admi_object::status_line() const
{
    if (!l_.s_admin) return "Administratie is nog niet definitief";
    const text::date day = l_.fold_datum;
    if (day.empty()) return "Administratie is definitief  |  Nog geen week geopend";
    // The first number counts administration weeks, the last the calendar week. That one goes with
    // the week's own year, since early January can belong to a week of the year before.
    return "Weeknummer: " + std::to_string(getweeknr(day)) + "  |  Datum: " + day.dmy() +
           "  |  Week: " + std::to_string(iso_year(day)) + " " + std::to_string(woy(day));
}

std::string admi_object::caption() const
{
    const std::string file = host_.originalfilename();
    std::string caption = text::lower(std::filesystem::path(file).filename().string());
    if (getfileattrib(std::filesystem::path(file)).find('R') != std::string::npos ||
        l_.readonlygeopend)
        caption += " (alleen-lezen)";
    return caption;
}

// Both texts are computed at the moment of the call, so it must follow a change of report date or
// definitive state.
void admi_object::setwindowcaption()
{
    view_.set_caption(caption());
    view_.set_status(status_line());
}

} // namespace tarnok
