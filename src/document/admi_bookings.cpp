/*
 * Books an item's quantities per day in the administration table and keeps one dateless row per
 * item beside them, with the running total, the completion and a changed price. An item is known
 * by its number plus a flag for a contract variation. Order "pd" finds its rows by item and flag,
 * order "dp" finds one day's row by date, item and flag. Storing a day's quantity first takes the
 * progress up to that day, then updates the day's row and the dateless row together.
 */
#include "document/admi_bookings.h"

#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

namespace tarnok {

namespace {

// A value of another kind counts as an empty date; the two readers below likewise fall back to 0
// and false.
text::date date_of(const xbase::table& admi, const char* field)
{
    const xbase::value d = admi.get(field);
    return d.kind() == xbase::value_kind::date ? d.as_date() : text::date{};
}

double number_of(const xbase::table& admi, const char* field)
{
    const xbase::value v = admi.get(field);
    return v.kind() == xbase::value_kind::number ? v.as_number() : 0;
}

bool logical_of(const xbase::table& admi, const char* field)
{
    const xbase::value v = admi.get(field);
    return v.kind() == xbase::value_kind::logical && v.as_logical();
}

bool dateless(const xbase::table& admi)
{
    return date_of(admi, "datum").empty();
}

std::string flag_of(const std::string& versie_rb)
{
    return text::alltrim(versie_rb) == "*" ? "1" : "0";
}

bool same_item(const xbase::table& admi, const std::string& item, const std::string& flag)
{
    return text::rtrim(admi.get("post").as_string()) == text::rtrim(item) &&
           flag_of(admi.get("wijziging").as_string()) == flag;
}

} // namespace

// Completion comes from the first row the seek finds, the total from the dated rows up to and
// including the day. With 3 booked on the 1st and 5 on the 4th, the total until the 2nd is 3. An
// unknown item gives the default result.
item_progress progress_until(xbase::table& admi, const std::string& item, const std::string& flag,
                             text::date day)
{
    item_progress p;
    admi.set_order("pd");
    if (!admi.seek(xbase::value(item + flag))) return p;
    p.completed = logical_of(admi, "gereed");
    p.completed_on = date_of(admi, "dategereed");
    // The dateless row is left out of the sum because its "hoeveelhd" holds a changed price, not a
    // quantity.
    for (; !admi.eof() && same_item(admi, item, flag); admi.skip())
        if (!dateless(admi) && date_of(admi, "datum") <= day)
            p.total += number_of(admi, "hoeveelhd");
    return p;
}

void store_day_quantity(xbase::table& admi, text::date day, const std::string& item,
                        const std::string& versie_rb, double now)
{
    const std::string flag = flag_of(versie_rb);
    const item_progress p = progress_until(admi, item, flag, day);
    // Completion survives a booking on or after its date and is withdrawn by an earlier one: an
    // item completed on the 10th is open again after a booking on the 8th. If kept, its date moves
    // to the booked day.
    const bool keep = p.completed && !(p.completed_on > day);

    admi.set_order("dp");
    const bool has_day = admi.seek(xbase::value(day.dtos() + item + flag));
    const double stored = has_day ? number_of(admi, "hoeveelhd") : 0;
    if (now == stored && keep == p.completed) return;
    if (!has_day) {
        admi.append_blank();
        admi.set("datum", xbase::value(day));
        admi.set("post", xbase::value(item));
        admi.set("wijziging", xbase::value(versie_rb));
    }
    // Remembered because the work on the dateless row moves the record pointer; the method ends on
    // the day's row.
    const long day_record = admi.recno();
    const xbase::value done_on = keep ? xbase::value(day) : xbase::value(text::date{});
    admi.set("hoeveelhd", xbase::value(now));
    admi.set("gereed", xbase::value(keep));
    admi.set("dategereed", done_on);
    admi.set_order("pd");
    if (admi.seek(xbase::value(item + flag)) && dateless(admi)) {
        // p.total already counts this day's old quantity, so that is exchanged for the new one:
        // total 10 with 4 stored and 6 now gives 12.
        admi.set("totaal", xbase::value(p.total - stored + now));
    } else {
        admi.append_blank();
        admi.set("post", xbase::value(item));
        admi.set("wijziging", xbase::value(versie_rb));
        admi.set("totaal", xbase::value(now));
    }
    // In both branches the dateless row is current here and gets the same completion as the day's
    // row.
    admi.set("gereed", xbase::value(keep));
    admi.set("dategereed", done_on);
    admi.set_order("dp");
    admi.go(day_record);
}

// Keeps the changed price in "hoeveelhd" of the item's dateless row, appending that row when the
// item has none.
void store_changed_price(xbase::table& admi, text::date day, const std::string& item,
                         const std::string& versie_rb, double price)
{
    const std::string flag = flag_of(versie_rb);
    const xbase::position_guard keep(admi);
    admi.set_order("pd");
    if (!admi.seek(xbase::value(item + flag)) || !dateless(admi)) {
        admi.append_blank();
        admi.set("post", xbase::value(item));
        admi.set("wijziging", xbase::value(versie_rb));
    }
    // The flag is "0" for every text but "*", so the row found may carry another "wijziging"; the
    // texts themselves must match before a price is written.
    const bool own = dateless(admi) &&
                     text::rtrim(admi.get("post").as_string()) == text::rtrim(item) &&
                     text::alltrim(admi.get("wijziging").as_string()) == text::alltrim(versie_rb);
    if (!own || price == number_of(admi, "hoeveelhd")) return;
    admi.set("hoeveelhd", xbase::value(price));
    // The date and the note are written at the first change only; later prices replace the amount
    // and leave both alone. The note goes in front of an existing remark.
    if (text::alltrim(admi.get("afspraken").as_string()).empty()) {
        admi.set("afspraken", xbase::value(day.dmy()));
        admi.set("opmerking", xbase::value("gewijzigde prijs ingevoerd d.d." + day.dmy() + "\r\n" +
                                           admi.get("opmerking").as_string()));
    }
}

} // namespace tarnok
