#include "print/engine/heading_tables_p.h"
#include "print/engine/print_job.h"

namespace tarnok {

std::vector<dispatch_row> admi_headings()
{
    return {};
}

} // namespace tarnok
