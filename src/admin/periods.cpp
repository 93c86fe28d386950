// The calendar of the administration: start of work, weeks per billing period, the
// billing-period table, the fixed periods and the period lock.

#include "admin/admi_object.h"

#include "admin/period_records.h"
#include "app/procedures/questions.h"
#include "document/settings_rows.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

#include <algorithm>

namespace tarnok {

namespace {

// The document table the calendar settings are read from: the selected one when it is a
// document table, else the window's.
xbase::table& settings_table(xbase::session& s, const std::string& window)
{
    if (s.has_current() && s.current().has_field("bestekdeel")) return s.current();
    return s.get(window);
}

} // namespace

// The old date is cleared first, so a missing settings row or a blank text leaves `daanvangwerk`
// empty and the result false. Only then, and only when asked, the message is shown.
bool admi_object::setdatumaanvangwerk(bool tlshowmess)
{
    daanvangwerk = {};
    {
        xbase::table& t = settings_table(s_, host_.name());
        const xbase::position_guard keep(t);
        // The window may show only part of its rows; without clearing the filter the settings row
        // could be hidden and the date would seem not to be entered.
        t.clear_filter();
        if (document::find_settings_row(t, "03020005")) {
            const std::string day = document::settings_text(t, 23, 10);
            if (!text::alltrim(day).empty()) daanvangwerk = text::date::from_dmy(day);
        }
    }
    if (!daanvangwerk.empty()) return true;
    if (tlshowmess)
        xakkoord("Er is nog geen aanvangsdatum ingevoerd. (menukeuze Bestand - Eigenschappen)", "",
                 64);
    return false;
}

// One character is read, so the setting runs from 1 to 9. At 0, or without the settings row, the
// message appears and `nwekenpertermijn` keeps the value it had.
bool admi_object::setwekenpertermijn()
{
    int weeks = 0;
    {
        xbase::table& t = settings_table(s_, host_.name());
        const xbase::position_guard keep(t);
        t.clear_filter();
        if (document::find_settings_row(t, "03020007"))
            weeks = int(text::val(document::settings_text(t, 27, 1)));
    }
    if (weeks > 0) {
        nwekenpertermijn = weeks;
        return true;
    }
    xakkoord("U heeft nog geen 'Weken per termijn' ingevoerd bij menukeuze Bestand - "
             "Eigenschappen.",
             "", 64);
    return false;
}

// Monday of the week that `d` lies in. The first Monday after `d` is sought and a week is taken
// off: for a Wednesday that is n = 5, giving d - 2; for a Monday n = 7, giving `d` itself.
text::date admi_object::eerstemaandagvanaanvangwerk(text::date d)
{
    if (d.empty()) return {};
    for (int n = 1; n <= 7; ++n)
        if ((d + n).dow() == 2) return d + n - 7;
    return {};
}

// Builds `atermijn` anew, but replaces the old list only at the very end; each early return leaves
// it as it was. `daanvangwerk` and `nwekenpertermijn` must have been read before.
bool admi_object::settermijnarray()
{
    const text::date p1 = eerstemaandagvanaanvangwerk(daanvangwerk);
    if (p1.empty() || p1.year() < 1950) {
        xakkoord("Ongeldig jaar in datum aanvang werk", "ZID-Udozazevodeva", 48);
        return false;
    }
    const long days = long(today().julian() - p1.julian());
    const int w = std::max(1, nwekenpertermijn);
    // Enough periods to reach today and one more. With four weeks and 30 days gone, 30 / 28 + 0.5
    // is 1.57, rounded to 2, so three rows are made.
    const int rows = std::max(1, int(text::round(double(days) / (7.0 * w) + 0.5, 0))) + 1;

    xbase::table* a = s_.find(admi_alias());
    if (!a) a = s_.find("admi");
    if (!a) return false;
    const period_records& periods = records_.of(*a);
    if (!periods.beyond_header) return false;

    std::vector<termijn> out;
    text::date start = p1;
    // Each period starts the day after the previous one ended, unless its record gives a start of
    // its own. Without a record the end is computed: four weeks from `start` end at start + 27. A
    // recorded end therefore shifts the computed periods after it.
    for (int n = 1; n <= rows; ++n) {
        termijn row;
        row.nummer = n;
        if (const period_record* r = periods.find(n)) {
            if (!r->start.empty()) start = r->start;
            row.eind = r->end;
            row.printdatum = r->printed;
        } else {
            row.eind = start + 7 * w - 1;
        }
        row.start = start;
        out.push_back(row);
        start = row.eind + 1;
    }
    atermijn = std::move(out);
    return true;
}

// A given alias is used alone, without falling back on another table. With no alias, `admi` goes
// before the administration's own alias.
xbase::table* admi_object::admi_table(const std::string& alias)
{
    if (!alias.empty()) return s_.find(alias);
    if (xbase::table* copy = s_.find("admi")) return copy;
    return s_.find(admi_alias());
}

int admi_object::getlaatstetermijn(const std::string& tcalias)
{
    xbase::table* a = admi_table(tcalias);
    return a ? records_.of(*a).last_fixed() : 0;
}

text::date admi_object::geteinddatumtermijn(int tntermijn, const std::string& tcalias)
{
    xbase::table* a = s_.find(tcalias);
    if (!a) return {};
    const period_record* r = records_.of(*a).find(tntermijn);
    return r ? r->end : text::date();
}

// A record without a start date borrows it from its neighbour: the day after the end of the period
// before. Without that end the result is empty.
text::date admi_object::getstartdatumtermijn(int tntermijn, const std::string& tcalias)
{
    xbase::table* a = s_.find(tcalias);
    if (!a) return {};
    const period_records& periods = records_.of(*a);
    const period_record* r = periods.find(tntermijn);
    if (!r) return {};
    if (!r->start.empty()) return r->start;
    const period_record* before = periods.find(tntermijn - 1);
    return before && !before->end.empty() ? before->end + 1 : text::date();
}

// Locked means on or before the end of the last fixed period, that end day included: with an end
// on the 28th, the 28th is locked and the 29th is open. Without the table, or without an end date
// in that record, a real date is not locked.
bool admi_object::istermijnlocked(const std::string& date, std::string_view talk)
{
    // An empty date is locked; a text that is no date (the key of an entry row without a
    // date) locks nothing.
    const text::date day = text::date::from_dtos(date);
    bool locked = text::alltrim(date).empty();
    if (!locked && !day.empty()) {
        if (xbase::table* a = s_.find(admi_alias())) {
            const period_records& periods = records_.of(*a);
            const period_record* last = periods.find(periods.last_fixed());
            locked = last && !last->end.empty() && day <= last->end;
        }
    }
    if (locked && talk == "talk")
        xakkoord("Deze termijn is afgesloten. U kunt binnen deze termijn\r\n"
                 "geen gegevens meer wijzigen of toevoegen. \r\n"
                 "Met menukeuze Bestand - Eigenschappen kunt u termijnen verwijderen.",
                 "", 64);
    return locked;
}

bool admi_object::istermijnlocked(std::string_view talk)
{
    // An empty `fold_datum` is passed on as an empty text, which the other form treats as locked.
    return istermijnlocked(l_.fold_datum.empty() ? std::string() : l_.fold_datum.dtos(), talk);
}

} // namespace tarnok
