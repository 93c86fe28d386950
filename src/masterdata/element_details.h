#pragma once
// What the details of an element store, without the element window: a text typed in one of
// its fields (the number through its check, the prices through the price rules while no
// build-up gives the price, the heading switch, the other fields by their kind), and what
// showing the details stores: the default VAT code and a composite's price from its
// build-up. The element is the current row of `tari`; the rules look across its filter.

#include <functional>
#include <string>
#include <string_view>

namespace text {
class date;
}
namespace xbase {
class session;
class table;
} // namespace xbase

namespace tarnok {

// The rules look elements up across sets and levels: a table's filter is lifted for them.
class filter_lift
{
public:
    explicit filter_lift(xbase::table& t);
    ~filter_lift();
    filter_lift(const filter_lift&) = delete;
    filter_lift& operator=(const filter_lift&) = delete;

private:
    xbase::table& t_;
    std::function<bool()> filter_;
};

// `typed` stored in `field` by the field's kind, as the master-data windows store a typed
// text: a figure as read, a logical from "J", a date as `date_of` reads it, else the text.
void store_by_kind(xbase::table& t, const std::string& field, const std::string& typed,
                   text::date (*date_of)(std::string_view));

// Whether the element takes a typed price: no heading, and no price from a build-up.
bool price_editable(xbase::session& s, xbase::table& tari);

// A composite's price from its build-up stored as its gross and net price, surcharge 0,
// where the build-up gives one that differs.
void store_computed_price(xbase::session& s, xbase::table& tari);

// What showing an element stores: VAT code 3 on an element without one, and the price from
// its build-up.
void settle_shown_element(xbase::session& s, xbase::table& tari);

struct typed_detail
{
    bool stored = false;
    bool price = false;  // a price was stored, which the composites using it still have to follow
    std::string refusal; // what the user is told, when the refusal has a message
};

// `typed` stored in `field` of the element. A number already in use, a price where the
// build-up gives it, a surcharge out of range, and a unit, supplier or VAT code on a
// heading are refused.
typed_detail store_detail(xbase::session& s, xbase::table& tari, const std::string& field,
                          const std::string& typed);

} // namespace tarnok
