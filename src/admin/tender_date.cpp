/*
 * Reads the tender date, ten characters at 13 of the settings row, provided that the start of work
 * at 23 gives a date.
 */
#include "admin/tender_date.h"

#include "document/settings_rows.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

namespace tarnok {

text::date tender_date(xbase::table& zp)
{
    const xbase::position_guard keep(zp);
    if (!document::find_settings_row(zp, "03020005")) return {};
    const auto day = [&](long at) {
        return text::date::from_dmy(text::alltrim(document::settings_text(zp, at, 10)));
    };
    if (day(23).empty()) return {};
    return day(13);
}

} // namespace tarnok
