/*
 * Finds an item's first administration record for a caller's function and prints a remark piece by
 * piece in the text column.
 */
#include "reports/admin/item_remarks_p.h"

#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/engine/print_rows.h"
#include "print/layouts/line_helpers.h"

namespace tarnok::detail {

void with_item_record(admi_report_run& run, const print_row& row,
                      const std::function<void(xbase::table&)>& found)
{
    xbase::session* s = run.session;
    if (!s || !s->used(run.lcaliasadmi)) return;
    xbase::table& a = s->get(run.lcaliasadmi);
    // Taken before the filter and order change, and alive until `found` returns, so the callback
    // may move the table freely. Item "010203" with version "*" is sought as "0102031".
    const xbase::position_guard keep(a);
    a.clear_filter();
    if (!a.has_tag("pd")) return;
    a.set_order("pd");
    const std::string key =
        text::padr(text::left(row.indicatief, 6), 6) + (row.versie_rb == "*" ? "1" : "0");
    if (a.seek(xbase::value(key))) found(a);
}

void print_remark(print_job& job, const std::string& remark,
                  const std::function<void()>& page_when_full)
{
    vsview& v = job.printcontrol;
    std::string rest = remark;
    while (!rest.empty()) {
        std::string piece = rest;
        // `splitsregel` shortens `piece` to what fits and leaves the remainder in `rest`; the loop
        // ends when that is empty.
        splitsregel(job, piece, rest, 2);
        page_when_full();
        v.fontitalic(true);
        algemeneregel(job, piece, 2);
        v.fontitalic(false);
        v.currenty(v.currenty() + v.textheight());
    }
}

} // namespace tarnok::detail
