#pragma once
// A tariff dropped on an item as the user drops it from the tariff list: line number 1,
// the quantity given, through the engine's own insertion; the document selected after.

#include "calc/calc.h"
#include "platform/xbase/session.h"

#include "appended_line.h"

#include <string>

// What the drop of tariff `number` on `item` hands the engine.
inline tarnok::calc::tariff_insertion tariff_drop(const std::string& number,
                                                  const std::string& item, double quantity)
{
    tarnok::calc::tariff_insertion d;
    d.number = number;
    d.item = item;
    d.quantity = quantity;
    d.regelnr = 1;
    d.no_paint = true;
    return d;
}

// The line the drop `d` inserted, current; 0 when none was.
inline long drop_tariff(tarnok::calc& engine, xbase::session& s, const std::string& alias,
                        const tarnok::calc::tariff_insertion& d)
{
    xbase::table& t = s.select(alias);
    const long before = t.reccount();
    engine.addfromtarieven(d);
    s.select(alias);
    const long line = appended_line(t, before);
    if (line) t.go(line);
    return line;
}
inline long drop_tariff(tarnok::calc& engine, xbase::session& s, const std::string& alias,
                        const std::string& number, const std::string& item, double quantity)
{
    return drop_tariff(engine, s, alias, tariff_drop(number, item, quantity));
}
