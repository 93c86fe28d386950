#pragma once
// The builders of the bestek family chained as the program draws with them, each passing
// what it does not draw to the next: the bestek and estimates (action 1), the calculation
// reports (action 4), the plan, registration forms, memo and master-data lists (actions 5
// to 8), and the neutral ones, which draw nothing. The chain points into itself, so it is
// neither copied nor moved.

#include "reports/bestek/bestek_builders.h"
#include "reports/bestek/calc_report.h"
#include "reports/bestek/plan_builders.h"

namespace tarnok {

struct bestek_report_chain
{
    bestek_report_chain() = default;
    bestek_report_chain(const bestek_report_chain&) = delete;
    bestek_report_chain& operator=(const bestek_report_chain&) = delete;

    no_report_builders neutral;
    plan_report_builders plan{&neutral};
    calc_report_builders calc{&plan};
    // The head of the chain.
    bestek_report_builders bestek{&calc};
};

} // namespace tarnok
