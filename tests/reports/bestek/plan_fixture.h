/*
 * Runs one report action at a time and reads its pages back from a saved PDF. Each run() starts
 * with new rows, cells and a new job, builds the report, saves it under a numbered name and fills
 * words_, so checks on the pages belong after it.
 */
#pragma once
// The document fixture with the builders of actions 5 to 8 run on it through their chain.

#include "reports/bestek/plan_builders.h"
#include "tests/reports/bestek/bestek_fixture.h"

namespace tarnok {

class plan_fixture : public bestek_fixture
{
public:
    void SetUp() override
    {
        bestek_fixture::SetUp();
        options.dubbelzijdig = 0;
        options.isdatumafdrukken = 0;
    }
    void run(int action, const std::string& kind, const std::string& memo = {},
             const std::string& title = {})
    {
        options.afdruk = kind;
        rows_ = print_rows{};
        cells_ = report_cells{};
        job_ = std::make_unique<print_job>(options, &host, cells_, rows_);
        // Lives to the end of run(), so questions asked while building or saving go to prompts.
        const ui::scoped_prompter answer(prompts);
        builders.build(action, *job_, memo, title);
        pdf_ = (fs::path(dir_.path().toStdString()) / ("plan" + std::to_string(++runs_) + ".pdf"))
                   .string();
        // Emptied first: a job without pages or a failed save reads nothing back, and the last
        // run's words would stand.
        words_.clear();
        if (job_->printcontrol.totalpages() > 0 &&
            job_->printcontrol.savepdf(pdf_, "Plan", "").empty())
            words_ = pdf_tools::words(pdf_);
    }
    int count(const std::string& what) const
    {
        int n = 0;
        for (const std::string& l : lines())
            if (l.find(what) != std::string::npos) ++n;
        return n;
    }
    // The lines of the pages, each page's joined.
    std::vector<std::string> page_texts() const
    {
        std::vector<std::string> out;
        for (int p = 1; p <= pages(); ++p)
            out.push_back(text(p));
        return out;
    }

    plan_report_builders builders;
};

} // namespace tarnok
