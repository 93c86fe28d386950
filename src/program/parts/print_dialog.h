#pragma once
// The print dialog and the preview in the program: `oapp.frmafdrukraw` and the form
// "frmafdrukraw" of the form manager (view, kind, start) open the dialog on the active
// document window; the factory "viewpro" makes the hidden preview instance; the memo
// window's print opens the preview with action 8.

#include <memory>
#include <string>

namespace tarnok {

class application;
class frmbestek;
class print_dialog_document;
class report_builders;
struct admi_report_run;
struct startup_hooks;

void register_print_dialog(application& app);
// What the print dialog uses of a document window.
std::unique_ptr<print_dialog_document> window_print_document(frmbestek& w);
// An administration report's run completed from the printed window (the job's host, not
// the window activated last): its administration member and the settings the builders read.
void fill_admi_run(application& app, admi_report_run& run);
// Chains register_print_dialog after the forms the hooks register already.
void add_print_dialog(startup_hooks& hooks);
// The print of a master-data screen: the report code in options of the class defaults,
// drawn by `maakrapportbasis` of the hidden `frmafdrukken` (made by `loadfrmafdrukken`
// when there is none); the window is released once its preview closes.
void print_master_list(application& app, const std::string& report);
// The report builders every preview draws with; the neutral ones until the report
// libraries install theirs (nullptr puts them back).
void set_report_builders(report_builders* builders);

} // namespace tarnok
