/*
 * Stores and reads one item's bookings in the administration table. Dated records hold a day's
 * quantity; the undated summary record holds the total, the changed price in `hoeveelhd` and the
 * risk data in `afspraken`. Order `pd` is used to reach an item's records together, order `dp` to
 * reach one day. Booking a day builds on the result of progress_until for that same day, as the
 * new total is derived from it. The price and risk functions restore the table's position, the day
 * booking moves it on purpose.
 */
#include "document/admi_item_records.h"

#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <algorithm>

namespace tarnok::document {

namespace {

// A value that is no date counts as undated too, the same as an empty date.
bool dateless(const xbase::table& admi)
{
    const xbase::value d = admi.get("datum");
    return d.kind() != xbase::value_kind::date || d.as_date().empty();
}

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

std::string text_of(const xbase::table& admi, const char* field)
{
    const xbase::value v = admi.get(field);
    return v.kind() == xbase::value_kind::character ? v.as_string() : std::string();
}

std::string flag_of(const admi_item& item)
{
    return item.variation() ? "1" : "0";
}

// The stored `post` may be padded, hence the trimming. Any `wijziging` other than "*" falls under
// "0", so this does not tell apart other values of `versie_rb`.
bool same_item(const xbase::table& admi, const admi_item& item)
{
    return text::rtrim(text_of(admi, "post")) == text::rtrim(item.number) &&
           (text::alltrim(text_of(admi, "wijziging")) == "*" ? "1" : "0") == flag_of(item);
}

} // namespace

admi_progress progress_until(xbase::table& admi, const admi_item& item, text::date day)
{
    admi_progress p;
    admi.set_order("pd");
    if (!admi.seek(xbase::value(item.number + flag_of(item)))) return p;
    // The finished state is taken from the item's first record in `pd`, whatever `day` is; the
    // caller weighs `completed_on` against the day.
    const xbase::value gereed = admi.get("gereed");
    p.completed = gereed.kind() == xbase::value_kind::logical && gereed.as_logical();
    p.completed_on = date_of(admi, "dategereed");
    // Undated records are left out because their `hoeveelhd` is a price. With 5, 3 and 4 booked on
    // the 1st, 8th and 15th, asking for the 8th gives 8.
    for (; !admi.eof() && same_item(admi, item); admi.skip())
        if (!dateless(admi) && date_of(admi, "datum") <= day)
            p.total += number_of(admi, "hoeveelhd");
    return p;
}

admi_item admi_item_of(const xbase::table& doc)
{
    const std::string versie =
        doc.has_field("versie_rb") ? text::alltrim(doc.get("versie_rb").as_string()) : "";
    return {text::left(text::rtrim(doc.get("indicatief").as_string()), 6), versie};
}

void store_day_quantity(xbase::table& admi, const admi_item& item, text::date day, double quantity,
                        const admi_progress& progress)
{
    const std::string flag = flag_of(item);
    // A completion dated after `day` is undone by booking on that day; one on the day itself
    // stays.
    const bool keep = progress.completed && !(progress.completed_on > day);
    admi.set_order("dp");
    const bool has_day = admi.seek(xbase::value(day.dtos() + item.number + flag));
    const double stored = has_day ? number_of(admi, "hoeveelhd") : 0;
    // A missing day counts as 0, so entering 0 there adds no record unless the completion changes.
    if (quantity == stored && keep == progress.completed) return;
    if (!has_day) {
        admi.append_blank();
        admi.set("datum", xbase::value(day));
        admi.set("post", xbase::value(item.number));
        admi.set("wijziging", xbase::value(item.versie_rb));
    }
    // Remembered because finding the summary record moves the table away from the day.
    const long day_record = admi.recno();
    const xbase::value done_on = keep ? xbase::value(day) : xbase::value(text::date{});
    admi.set("hoeveelhd", xbase::value(quantity));
    admi.set("gereed", xbase::value(keep));
    admi.set("dategereed", done_on);
    admi.set_order("pd");
    if (admi.seek(xbase::value(item.number + flag)) && dateless(admi)) {
        // `progress.total` already contains this day's old quantity, so that is taken out first:
        // total 8 with 3 stored and 5 entered gives 10. A progress of another day would make this
        // wrong.
        admi.set("totaal", xbase::value(progress.total - stored + quantity));
    } else {
        admi.append_blank();
        admi.set("post", xbase::value(item.number));
        admi.set("wijziging", xbase::value(item.versie_rb));
        admi.set("totaal", xbase::value(quantity));
    }
    admi.set("gereed", xbase::value(keep));
    admi.set("dategereed", done_on);
    admi.set_order("dp");
    admi.go(day_record);
}

void store_day_quantity(xbase::table& admi, const admi_item& item, text::date day, double quantity)
{
    store_day_quantity(admi, item, day, quantity, progress_until(admi, item, day));
}

void store_changed_price(xbase::table& admi, const admi_item& item, text::date day, double price)
{
    const xbase::position_guard keep(admi);
    admi.set_order("pd");
    if (!admi.seek(xbase::value(item.number + flag_of(item))) || !dateless(admi)) {
        admi.append_blank();
        admi.set("post", xbase::value(item.number));
        admi.set("wijziging", xbase::value(item.versie_rb));
    }
    // The seek knows only "*" or not, so it may land on a record with another `versie_rb`. Such a
    // record is left untouched.
    const bool own = dateless(admi) &&
                     text::rtrim(text_of(admi, "post")) == text::rtrim(item.number) &&
                     text::alltrim(text_of(admi, "wijziging")) == text::alltrim(item.versie_rb);
    if (!own || price == number_of(admi, "hoeveelhd")) return;
    admi.set("hoeveelhd", xbase::value(price));
    // Filled `afspraken` means a start date is no longer to be noted, so only the price changes.
    if (!text::alltrim(text_of(admi, "afspraken")).empty()) return;
    const std::string from = day.dmy();
    admi.set("afspraken", xbase::value(from));
    admi.set("opmerking", xbase::value("gewijzigde prijs ingevoerd d.d." + from + "\r\n" +
                                       admi.get("opmerking").as_string()));
}

bool go_item_record(xbase::table& admi, const admi_item& item, bool add)
{
    if (!admi.has_field("post")) return false;
    if (admi.has_tag("pd")) {
        // Every drawn cell asks: the order finds the item's records without a walk.
        admi.set_order("pd");
        if (admi.seek(xbase::value(item.number + flag_of(item))))
            for (; !admi.eof() && same_item(admi, item); admi.skip())
                if (dateless(admi)) return true;
    } else {
        for (admi.go_top(); !admi.eof(); admi.skip())
            if (same_item(admi, item) && dateless(admi)) return true;
    }
    if (!add) return false;
    // No date is set, and that is what makes the new record the item's summary record.
    admi.append_blank();
    admi.set("post", xbase::value(item.number));
    admi.set("wijziging", xbase::value(item.versie_rb));
    return true;
}

void store_risk_product(xbase::table& admi, const admi_item& item, const std::string& code)
{
    const xbase::position_guard keep(admi);
    if (!go_item_record(admi, item, true) || !admi.has_field("afspraken")) return;
    const std::string agreed = text_of(admi, "afspraken");
    // Padding to at least four characters gives the product its full place, while anything from
    // the fifth on, the amount, keeps its position.
    const std::string padded = text::padr(agreed, std::max<long>(4, text::len(agreed)));
    admi.set("afspraken", xbase::value(text::stuff(padded, 1, 4, text::padr(code, 4))));
}

void store_risk_amount(xbase::table& admi, const admi_item& item, double amount)
{
    const xbase::position_guard keep(admi);
    if (!go_item_record(admi, item, true) || !admi.has_field("afspraken")) return;
    // Padding first makes sure the amount starts at character 5 even when no product is stored:
    // 1250.5 becomes "1250.50" behind eight blanks.
    const std::string agreed = text::padr(text_of(admi, "afspraken"), 19);
    admi.set("afspraken", xbase::value(text::stuff(agreed, 5, 15, text::str(amount, 15, 2))));
}

} // namespace tarnok::document
