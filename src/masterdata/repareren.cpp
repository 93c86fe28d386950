/*
 * Repairs the master data in one walk over `tari` and returns a log of what it met. For each
 * element it may clear `kop`, first by comparing the row with the one after it, then because the
 * element has build-up rows in `pm`; for those rows it also fills in a missing `productie`. The
 * helpers rely on the orders that repareren sets, and must leave `tari` on the row they were
 * given, since the walk goes on from there.
 */
#include "masterdata/data.h"

#include "masterdata/element_key.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <optional>
#include <string_view>

namespace tarnok {

using xbase::table;
using xbase::value;

namespace {

const char* const line_break = "\r\n";

// A heading that the next element does not belong under heads nothing.
void clear_empty_heading(table& tari)
{
    const long here = tari.recno();
    const std::string number = trimmed(tari, "nummer");
    tari.skip(1);
    const bool empty_heading =
        !tari.eof() && number_of(tari, "kop") == 1 &&
        !std::string_view(tari.get("nummer").as_string()).starts_with(number);
    // The look ahead moved the record pointer, so it goes back before anything is written.
    tari.go(here);
    if (empty_heading) tari.set("kop", 0);
}

bool same_composite(const table& pm, double set, const std::string& level,
                    const std::string& number)
{
    return !pm.eof() && number_of(pm, "calcset") == set &&
           level_key(trimmed(pm, "nivo")) == level && trimmed(pm, "wpakket") == number;
}

void repair_build_up(table& tari, table& pm, std::string& log)
{
    const double set = number_of(tari, "calcset");
    const std::string level = level_key(trimmed(tari, "nivo"));
    const std::string number = trimmed(tari, "nummer");
    // The number is compared again after the seek, so that landing on a row of another number does
    // not count as a build-up.
    if (!pm.seek(value(element_key(set, level, number))) || trimmed(pm, "wpakket") != number)
        return;
    tari.set("kop", 0);
    const double quantity = number_of(tari, "hoeveelhd");
    const std::string full_number = tari.get("nummer").as_string();
    // A zero quantity would make each ratio below 0, so the element is logged and its rows stay as
    // they are.
    if (quantity == 0) {
        log += "tarief: " + full_number + " hoeveelheid = 0" + line_break;
        return;
    }
    for (; same_composite(pm, set, level, number); pm.skip(1)) {
        const double row_quantity = number_of(pm, "hoeveelhd");
        // A `productie` already filled in is kept, and a row quantity of 0 cannot be divided by.
        if (number_of(pm, "productie") != 0 || row_quantity == 0) continue;
        log +=
            "werkpakket: " + full_number + "tarief: " + pm.get("tarief").as_string() + line_break;
        // An element quantity of 10 with a row quantity of 4 gives 2.5.
        pm.set("productie", quantity / row_quantity);
    }
}

} // namespace

std::string data::repareren()
{
    table& tari = s_.get("tari");
    table& pm = s_.get("pm");
    xbase::position_guard keep(s_, {"tari", "pm"});
    tari.set_order("tari_n");
    pm.set_order("pmn");
    std::string log;
    std::optional<double> last_set;
    for (tari.go_top(); !tari.eof(); tari.skip(1)) {
        clear_empty_heading(tari);
        const double set = number_of(tari, "calcset");
        // An empty last_set differs from any number, so the first row also writes a set line, even
        // for set 0.
        if (last_set != set) {
            log += std::string(line_break) + "CALCULATIESET: " + text::alltrim(text::str(set)) +
                   line_break;
            last_set = set;
        }
        repair_build_up(tari, pm, log);
    }
    return log;
}

} // namespace tarnok
