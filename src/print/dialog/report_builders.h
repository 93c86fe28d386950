#pragma once
// The report builders of the preview's action codes (1 bestek and estimate, 2
// bestek with quantities, 3 administration reports, 4 calculation reports, 5
// safety-and-health plan, 6 registration forms, 7 master-data lists, 8 a memo): each
// draws and numbers every page of its report on the job's surface. The report libraries
// implement this and the program installs them; without them `no_report_builders` answers
// and draws nothing, so a job has no page. The memo and the master-data lists always end
// in the preview.

#include "print/engine/print_job.h"

#include <string>

namespace tarnok {

class report_builders
{
public:
    virtual ~report_builders() = default;
    // Draws the report of `action` on `job`; `memo` and `title` are for action 8 only. A
    // builder that shows its report at once (memo, master-data lists) sets the job's
    // `preview`.
    virtual void build(int action, print_job& job, const std::string& memo,
                       const std::string& title) = 0;
};

class no_report_builders : public report_builders
{
public:
    void build(int action, print_job& job, const std::string&, const std::string&) override
    {
        if (action == 7 || action == 8) job.options.preview = true;
    }
};

} // namespace tarnok
