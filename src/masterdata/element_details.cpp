/*
 * Stores typed texts in the current row of `tari` and settles what showing that row needs.
 * `store_detail` picks the rule by field name: the number, the prices and the heading switch have
 * their own paths, and the other fields go to `store_by_kind`. Whether a price may be typed and
 * what a composite costs both rest on `build_up_price`, where 0 means that no build-up gives a
 * price.
 */
#include "masterdata/element_details.h"

#include "masterdata/element_key.h"
#include "masterdata/element_rules.h"
#include "platform/text/date.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

namespace tarnok {

using xbase::field_type;
using xbase::table;
using xbase::value;

namespace {

// A two-digit year is taken in this century.
text::date typed_date(std::string_view typed)
{
    std::string s = text::alltrim(typed);
    // Only the exact form with two-digit day and month is widened: `05-03-24` becomes
    // `05-03-2024`, while `5-3-24` goes to `from_dmy` as typed.
    if (text::len(s) == 8 && text::substr(s, 3, 1) == "-" && text::substr(s, 6, 1) == "-")
        s = text::left(s, 6) + "20" + text::right(s, 2);
    return text::date::from_dmy(s);
}

bool price_field(const std::string& f)
{
    return f == "bedragex" || f == "opslag" || f == "bedrag";
}

double build_up_price(xbase::session& s, table& tari)
{
    // The filter is lifted only while the price is worked out and is back before the caller writes
    // to the row.
    filter_lift lift(tari);
    return calctariefbedrag(s, key_of(tari), number_of(tari, "hoeveelhd"),
                            number_of(tari, "jaarlasten"), number_of(tari, "levensduur"));
}

} // namespace

void store_by_kind(table& t, const std::string& field, const std::string& typed,
                   text::date (*date_of)(std::string_view))
{
    switch (t.field(t.require_field(field)).type) {
    case field_type::numeric:
    case field_type::floating:
    case field_type::integer:
    case field_type::double_:
    case field_type::currency:
        t.set(field, value(text::typed_number(typed)));
        break;
    case field_type::logical:
        // `ja` and ` J` store true; other texts, an empty one included, store false.
        t.set(field, value(text::upper(text::alltrim(typed)).starts_with("J")));
        break;
    case field_type::date:
        t.set(field, value(date_of(typed)));
        break;
    default:
        t.set(field, value(typed));
    }
}

filter_lift::filter_lift(table& t) : t_(t), filter_(t.filter())
{
    t_.clear_filter();
}

filter_lift::~filter_lift()
{
    // Without an earlier filter there is nothing to put back, so a lift inside another lift leaves
    // the table unfiltered until the outer one ends.
    if (filter_) t_.set_filter(filter_);
}

bool price_editable(xbase::session& s, table& tari)
{
    if (tari.eof() || number_of(tari, "kop") != 0) return false;
    return build_up_price(s, tari) == 0;
}

void store_computed_price(xbase::session& s, table& tari)
{
    if (tari.eof() || number_of(tari, "kop") != 0) return;
    const double price = build_up_price(s, tari);
    // Without a price from the build-up, the typed prices stay as they are.
    if (price == 0) return;
    // The row is written only when one of the three fields differs, so showing an element again
    // does not change it each time.
    if (number_of(tari, "bedrag") == price && number_of(tari, "bedragex") == price &&
        number_of(tari, "opslag") == 0)
        return;
    tari.set("bedrag", value(price));
    tari.set("bedragex", value(price));
    tari.set("opslag", value(0));
    bedragvalid(tari);
}

void settle_shown_element(xbase::session& s, table& tari)
{
    // A heading gets no VAT code; `store_computed_price` makes the same tests for end of table and
    // heading itself.
    if (!tari.eof() && number_of(tari, "kop") == 0 && number_of(tari, "btw_code") == 0)
        tari.set("btw_code", value(3));
    store_computed_price(s, tari);
}

typed_detail store_detail(xbase::session& s, table& tari, const std::string& field,
                          const std::string& typed)
{
    // A result with `stored` false and an empty `refusal` means that nothing was stored and there
    // is no message to show, as at the end of the table or for an unknown field.
    typed_detail r;
    if (tari.eof() || !tari.has_field(field)) return r;
    const bool heading = number_of(tari, "kop") != 0;
    if (field == "nummer") {
        {
            // The number has to be checked against elements the filter hides; the block ends the
            // lift before the new number is written.
            filter_lift lift(tari);
            r.refusal = nummervalid(s, key_of(tari), typed);
        }
        if (!r.refusal.empty()) return r;
        tari.set("nummer", value(text::rtrim(typed)));
    } else if (price_field(field)) {
        if (!price_editable(s, tari)) return r;
        if (field == "bedragex") {
            set_gross_price(tari, text::typed_number(typed));
        } else if (field == "opslag") {
            // Of the three price rules only the net price can refuse with a message; it then
            // returns before `price` and `stored` are set.
            set_surcharge(tari, text::typed_number(typed));
        } else if (r.refusal = set_net_price(tari, text::typed_number(typed)); !r.refusal.empty()) {
            return r;
        }
        r.price = true;
    } else if (field == "kop") {
        // The switch is kept as 1 or 0, so a typed `5` stores 1 and an empty text stores 0.
        tari.set("kop", value(text::val(typed) != 0 ? 1 : 0));
    } else if ((field == "eenheid_c" || field == "leverancr" || field == "btw_code") && heading) {
        return r;
    } else {
        store_by_kind(tari, field, typed, typed_date);
    }
    r.stored = true;
    return r;
}

} // namespace tarnok
