#pragma once
// The master-data lists of the preview's action 7, which belong to no document: the
// standard inspection points of the supervising authority ("basiskeuringsplandirectie")
// and of the site inspector ("basiskeuringsplanopzichter") and the elements of a level
// ("basiselementen..."); other codes, "basisvgplan" among them, give an empty list. The pages are numbered straight through and always end
// in the preview.

#include "reports/bestek/bestek_print.h"

namespace xbase {
class session;
}

namespace tarnok {

class print_job;

// Sets the job's `preview` and clears its `exceluitvoer` (no spreadsheet output). The
// element list reads `tari` and `pm` of `master`.
void maakrapportbasis(print_job& job, xbase::session* master = nullptr);

// The lists on the started landscape document; their tables are read from the data folder.
void basis_keuringsplandirectie(print_job& job);
void basis_keuringsplanopzichter(print_job& job);

} // namespace tarnok
