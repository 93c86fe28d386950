/*
 * Writes quantities, amounts and percentages straight into document rows. Values that belong to a
 * whole item are kept on its head record, which the methods reach through go_head_record under a
 * position guard, so the caller's row stays current.
 */
#include "document/fields_calc.h"

#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

namespace tarnok {

namespace {

bool is_item_text_line(const xbase::table& t)
{
    return text::rtrim(t.get("bestekdeel").as_string()) == "23" &&
           text::right(text::rtrim(t.get("indicatief").as_string()), 2) == "00" &&
           t.get("regelnr").as_number() == 1;
}

} // namespace

bool go_head_record(xbase::table& t)
{
    if (t.get("regelnr").as_number() == 0) return true;
    const std::string part = t.get("bestekdeel").as_string();
    const std::string ind = t.get("indicatief").as_string();
    const long here = t.recno();
    // Walks back in the active order, which must keep an item's rows together: the first row of
    // another part or line code ends the search.
    for (t.skip(-1); !t.bof(); t.skip(-1)) {
        if (t.get("bestekdeel").as_string() != part || t.get("indicatief").as_string() != ind)
            break;
        if (t.get("regelnr").as_number() == 0) return true;
    }
    // Without a head record the starting row is current again, so storepercentage and
    // retrievebedrag then work on that row itself.
    t.go(here);
    return false;
}

void fields_calc::sethoeveelheid(xbase::table& t, double, double q, const std::string&)
{
    t.set("hoeveelhd", q);
    if (!is_item_text_line(t)) return;
    xbase::position_guard keep(t);
    if (go_head_record(t)) t.set("hoeveelhd", q);
}

void fields_calc::setinschrijfbedrag(xbase::table& t, double amount, std::optional<double> price)
{
    t.set("calcbedrag", amount);
    const double q = t.get("hoeveelhd").as_number();
    // An amount of 120 over quantity 4 stores 30. A given price is taken as it is, even 0.
    t.set("prijs", price ? *price : q != 0 ? amount / q : 1.0);
}

void fields_calc::setinschrijfbedragadmi(xbase::table& t, double amount)
{
    t.set("admibedrag", amount);
}

void fields_calc::storepercentage(xbase::table& t, double percentage)
{
    xbase::position_guard keep(t);
    go_head_record(t);
    t.set("calcperc", percentage);
}

void fields_calc::settariefbedrag(xbase::table& t, double price, bool)
{
    t.set("prijs", price);
}

double fields_calc::retrievebedrag(xbase::table& t)
{
    xbase::position_guard keep(t);
    go_head_record(t);
    return t.get("calcbedrag").as_number();
}

double calc_interface::getpakkhvh(xbase::table& document)
{
    return document.has_field("hoeveelhd") ? document.get("hoeveelhd").as_number() : 0;
}

} // namespace tarnok
