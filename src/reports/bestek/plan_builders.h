#pragma once
// The report builders of the preview's actions 5 (safety-and-health plan), 6
// (registration forms), 7 (master-data lists) and 8 (a memo text); every other action
// goes to the builders it was made over (by default the neutral ones).

#include "print/dialog/report_builders.h"
#include "reports/bestek/bestek_print.h"
#include "reports/bestek/registration_print.h"

#include <functional>

namespace xbase {
class session;
}

namespace tarnok {

class plan_report_builders : public report_builders
{
public:
    explicit plan_report_builders(report_builders* next = nullptr) : next_(next) {}
    void build(int action, print_job& job, const std::string& memo,
               const std::string& title) override;
    // What the last report left for its preview window.
    bestek_window_state window;
    // The document window's store step and working copy for the registration forms.
    registration_window forms;
    // The session holding the cost master data `tari` and `pm` for the element list.
    std::function<xbase::session*()> master_session;

private:
    report_builders* next_;
    no_report_builders neutral_;
};

} // namespace tarnok
