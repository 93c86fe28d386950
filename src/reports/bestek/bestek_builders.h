#pragma once
// The report builders of action 1 for the bestek ("bestek") and the estimates
// ("calculatie", "calculatievorad"); every other action and code goes to the builders it
// was made over (by default the neutral ones, which draw nothing).

#include "print/dialog/report_builders.h"
#include "reports/bestek/bestek_print.h"

namespace tarnok {

class bestek_report_builders : public report_builders
{
public:
    explicit bestek_report_builders(report_builders* next = nullptr) : next_(next) {}
    void build(int action, print_job& job, const std::string& memo,
               const std::string& title) override;
    // What the last report left for its preview window.
    bestek_window_state window;

private:
    report_builders* next_;
    no_report_builders neutral_;
};

// Whether action 1 of that report code is drawn here.
bool bestek_report_code(const std::string& afdruk);

} // namespace tarnok
