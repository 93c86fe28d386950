/*
 * Handles spec print jobs in a chain of report builders: action 1 with an accepted code runs
 * maakrapport on a freshly reset window, anything else goes to next_, or else neutral_.
 */
#include "reports/spec/spec_builders.h"

#include "print/engine/print_job.h"

namespace tarnok {

bool spec_report_code(const std::string& afdruk)
{
    return afdruk == "bestek" || afdruk == "calculatie" || afdruk.rfind("calculatievorad", 0) == 0;
}

void spec_report_builders::build(int action, print_job& job, const std::string& memo,
                                 const std::string& title)
{
    if (action == 1 && spec_report_code(job.options.afdruk)) {
        window = spec_window_state{};
        maakrapport(job, window);
        return;
    }
    (next_ ? *next_ : neutral_).build(action, job, memo, title);
}

} // namespace tarnok
