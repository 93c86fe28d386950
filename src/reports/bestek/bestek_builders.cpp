/*
 * Claims action 1 for the report codes that bestek_report_code accepts and hands everything else
 * to the next builders or, without any, to the neutral ones.
 */
#include "reports/bestek/bestek_builders.h"

#include "print/engine/print_job.h"

namespace tarnok {

bool bestek_report_code(const std::string& afdruk)
{
    if (afdruk == "bestek" || afdruk == "calculatie" || afdruk.rfind("calculatievorad", 0) == 0)
        return true;
    // The tender documents, the materials list, the error report and the inspection plans.
    for (const char* code : {"inschrijfstaat", "bouwstoffen", "foutrapport", "keuringsplan"})
        if (afdruk.rfind(code, 0) == 0) return true;
    return false;
}

void bestek_report_builders::build(int action, print_job& job, const std::string& memo,
                                 const std::string& title)
{
    if (action == 1 && bestek_report_code(job.options.afdruk)) {
        // Cleared first, so the contents pages of an earlier report cannot remain when this one
        // has none.
        window = bestek_window_state{};
        maakrapport(job, window);
        return;
    }
    (next_ ? *next_ : neutral_).build(action, job, memo, title);
}

} // namespace tarnok
