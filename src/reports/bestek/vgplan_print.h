#pragma once
// The safety-and-health plan of the preview's action 5 ("vgplan"): the notification form,
// the plan, the file and the other documents of one project phase, each part and each
// chapter of the other documents a section with its own numbering and contents, and the
// risk table where a paragraph holds its placeholder. The document is read, never changed.

#include "reports/bestek/bestek_print.h"
#include "reports/bestek/plan_copy.h"

#include <string>
#include <vector>

namespace tarnok {

class print_job;

void maakrapportvgplan(print_job& job, bestek_window_state& window);

// The risk table for the plan part `part`, printed at y from the part-"23" rows of the
// job's print line table; `rows` holds their plan fields in the same order. The table's
// current row and the font size are as before afterwards.
void vg_risicotabel(print_job& job, const std::vector<plan_copy_row>& rows,
                    const std::string& part);

// Whether an item planned from `vgdatum` for `vgduur` days falls in the window of the
// options: its start or its end within it. An unreadable date counts as none.
bool in_date_window(const std::string& vgdatum, double vgduur, const std::string& van,
                    const std::string& tm);

} // namespace tarnok
