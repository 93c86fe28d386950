/*
 * Chooses the report for a preview action: 5 and 6 only if `afdruk` also names that print, 7 and 8
 * by number alone, and the rest through `next_`, or `neutral_` when that is null.
 */
#include "reports/bestek/plan_builders.h"

#include "print/engine/print_job.h"
#include "reports/bestek/basis_lists.h"
#include "reports/bestek/memo_print.h"
#include "reports/bestek/vgplan_print.h"

namespace tarnok {

void plan_report_builders::build(int action, print_job& job, const std::string& memo,
                                 const std::string& title)
{
    if (action == 5 && job.options.afdruk == "vgplan") {
        // Cleared before printing, so that nothing of an earlier report stays behind for the
        // preview.
        window = bestek_window_state{};
        maakrapportvgplan(job, window);
        return;
    }
    if (action == 6 && job.options.afdruk == "registratieformulieren") {
        window = bestek_window_state{};
        maakrapportregistratieformulieren(job, forms);
        return;
    }
    if (action == 7) {
        window = bestek_window_state{};
        maakrapportbasis(job, master_session ? master_session() : nullptr);
        return;
    }
    if (action == 8) {
        maakrapportmemo(job, memo, title);
        return;
    }
    (next_ ? *next_ : neutral_).build(action, job, memo, title);
}

} // namespace tarnok
