#pragma once
// The frame of every administration report (`maakrapportadmi`, the preview's action 3):
// it prepares the job's surface and page layout, runs the builder the report code names,
// closes the document, numbers and decorates its pages in an overlay pass and puts the
// document window's table back as it found it, also when the builder throws. What a
// builder finds and may change is `admi_report_run`; nothing of a run is global.

#include "app/datafolder/index_rebuild.h"
#include "print/dialog/report_builders.h"
#include "print/engine/print_job.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace xbase {
class session;
}

namespace tarnok {

class admi;
class locals;

// One run of an administration report: the job, the document window's session (its
// document table under `lcalias`, its live administration table under `lcaliasadmi`, and
// the print copies `zp` and `admi`) and its administration object.
struct admi_report_run
{
    explicit admi_report_run(print_job& j);

    print_job& job;
    // None: the report has no document table and the frame restores nothing.
    xbase::session* session = nullptr;
    tarnok::admi* window_admi = nullptr;
    std::string lcalias, lcaliasadmi;
    // -1 until a builder asks that only pages 1 to n be numbered, "van" counting to n.
    int lntotalpages = -1;
    // The document's settings (`locals`) the reports read: the withholding and the
    // administration's two contract totals.
    bool admi_inhouding = false;
    double admi_inhoudingbedrag = 0, s_totaaladmi = 0, s_subtotadmi = 0;
    // The settings the tender prices and the item book read: a fixed raise of the
    // settlement prices, the weeks per period, the administration made definitive.
    int admi_ophoog = 0, admi_wekenpertermijn = 0;
    double admi_ophoogperc = 0;
    bool s_admin = false;
    // The work administration (the site hut's work-report table) is on.
    bool admi_nacalc3 = false;
    // The program-wide switch of the spreadsheet grid (the tender prices' `excel`).
    bool flexcell = false;
    // Where the index rebuild after the report finds index.dbf.
    index_folders folders;
};

// What the run takes of the printed window's settings.
void take_window_settings(admi_report_run& run, const locals& l);

using admi_builder = std::function<void(admi_report_run&)>;

struct admi_dispatch_row
{
    std::string_view code; // a report code matches when it begins with this
    admi_builder builder;  // empty: the document stays empty
};

// The report codes in the order they are tried, with their builders.
std::span<const admi_dispatch_row> admi_dispatch();

// The builder of a report code by the table; empty when none matches.
admi_builder admi_builder_for(std::string_view afdruk,
                              std::span<const admi_dispatch_row> table = admi_dispatch());

// The frame. The document's table state (selection, record, filter, order) is restored
// on every path; a builder's exception is passed on after that.
void maakrapportadmi(admi_report_run& run,
                     std::span<const admi_dispatch_row> table = admi_dispatch());

// Action 3 through the frame; every other action goes to `others`. `prepare` completes a
// run for the program (the window's administration, the data folder) before the frame.
class admi_report_builders : public report_builders
{
public:
    explicit admi_report_builders(report_builders& others,
                                  std::function<void(admi_report_run&)> prepare = {});
    void build(int action, print_job& job, const std::string& memo,
               const std::string& title) override;

private:
    report_builders& others_;
    std::function<void(admi_report_run&)> prepare_;
};

} // namespace tarnok
