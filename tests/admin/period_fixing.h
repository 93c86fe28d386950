#pragma once
// What the print of a progress statement hands to "Definitief": the period, its print date
// and days, and the nine amounts in the order of the period record (sub-total, tail, more
// work, changes, high, low and zero VAT base, extra claims, discounts).

#include "admin/admi_object.h"
#include "platform/text/date.h"

#include <array>
#include <string>

inline tarnok::termijn_vastleggen period_fixing(int n, text::date printed, text::date start,
                                                text::date end, const std::string& alias,
                                                const std::array<double, 9>& amounts = {})
{
    tarnok::termijn_vastleggen p;
    p.ntermijn = n;
    p.printdatum = printed;
    p.startdatum = start;
    p.enddatum = end;
    p.alias = alias;
    p.subtotaal = amounts[0];
    p.staart = amounts[1];
    p.meerwerk = amounts[2];
    p.wijziging = amounts[3];
    p.btwhoog = amounts[4];
    p.btwlaag = amounts[5];
    p.btwnul = amounts[6];
    p.extradeclaraties = amounts[7];
    p.kortingen = amounts[8];
    return p;
}
