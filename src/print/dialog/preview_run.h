#pragma once
// What the preview window `viewpro` does, without its widgets: it makes the print job of
// the options handed to it, lets the builder of the action code draw the pages, and sends
// the document to a PDF file, to a mailed PDF or to the printer, or keeps it as a preview
// with paging, zoom, printing and saving as PDF. A job that drew no page writes, prints
// and mails nothing; its preview shows the empty document. The window supplies the
// surface's preview and printer links and reacts to `on_close`.

#include "print/dialog/visi_upload.h"
#include "print/engine/print_job.h"
#include "print/engine/print_rows.h"
#include "print/engine/report_cells.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnok {

class report_builders;
class admi;

struct viewpro_env
{
    bool print_component = true; // `oapp.global.vsview`
    bool pdf_converter = true;   // `oapp.global.pdf`: the "PDF" button is made
    report_builders* builders = nullptr;
    // The document window printed (`oform`), none for master-data lists.
    const print_host* host = nullptr;
    std::string username; // the author of a saved PDF
    // `oapp.global.gereedmelden`: the administration's prints show the done column and marks.
    bool gereedmelden = false;
    std::filesystem::path temp_folder;
    // `xakkoord`, `zetmessage`, `oapp.statusbarzeticon`.
    std::function<std::string(const std::string& text, const std::string& title, int code)>
        message;
    std::function<void(const std::string&)> zetmessage;
    std::function<void(int)> statusbarzeticon;
    // `frmcommondialog` action 12: the PDF file to write; empty when cancelled.
    std::function<std::string()> ask_pdf_file;
    // The document window's `verzenden`; empty without one (nothing is mailed).
    std::function<void(const std::string& action, const std::string& file,
                       const std::string& title)>
        verzenden;
    // `locals.nc_bonnummer` of the active document window goes up by one.
    std::function<void()> raise_bonnummer;
    // The attached documents printed after the report; without it and without
    // `documentafdrukken` nothing is printed.
    std::function<void(const std::vector<std::string>&)> documenten;
    // `bestek.documentafdrukken` (file, registration form, printer); when given and
    // `documenten` is not, every non-empty entry goes to it in order.
    std::function<void(const std::string&, bool, const std::string&)> documentafdrukken;
    // The final print of a statement to be fixed (action 0 print, 1 PDF, 2 mail); empty:
    // the statement goes out as any other report.
    std::function<void(int action, const std::string& file)> afdrukkentermijn;
    // The printed texts of trans.dbf for the job.
    std::function<std::optional<std::string>(const std::string&, int)> vertaal;

    // A statement's print: the print-run values the dialog left, and its administration
    // object while the dialog that started the preview is open (none: the final print does
    // nothing). Before fixing, the printer is asked (false: cancelled); meanwhile the
    // document window makes no screen copy of its grid.
    report_context context;
    std::function<admi*()> statement_admi;
    std::function<bool()> ask_printer;
    std::function<void(bool)> ignorebitmap;
    // When the preview of a progress statement it fixed ends: the active document window
    // on its first row of part "05", repainted.
    std::function<void()> repaint_document;
    // The VISI upload's log-in, service and desktop; the PDF and the temp folder are the
    // job's.
    statement_upload_env visi;
    // The page-header printers of the job (the voucher's letterhead); none: the engine's
    // neutral ones.
    std::function<std::unique_ptr<line_printers>(print_job&)> make_line_printers;
    // `cusexcel.report2excelxml`: the job's recorded cells opened as a workbook; none: the
    // "Excel" button stays hidden.
    std::function<void(const report_cells&)> report2excelxml;
};

class viewpro_run
{
public:
    viewpro_run(viewpro_env env, settings& options, report_cells& cells, print_rows& rawtemp);
    viewpro_run(const viewpro_run&) = delete;
    viewpro_run& operator=(const viewpro_run&) = delete;
    ~viewpro_run();

    // False (after saying so) when the print component is missing: nothing is made.
    bool available();
    // The builder, then the output; answers `settings.preview` (true: the window stays as
    // a preview until closed).
    bool start(int action, const std::string& title, const std::string& memo = {});

    // `sluiten`: the job's `tooninstellingen`, then the window ends.
    void sluiten(bool tltooninstellingen = false);
    void eerste();
    void vorige();
    void volgende();
    void laatste();
    // "Heel", "Breedte", "Twee", "Miniatuur" or a percentage with or without "%".
    void zoom(const std::string& tczoom);
    void afdrukken();
    void pdf();
    // The "Excel" button: there when the environment opens workbooks and the builder left
    // `exceluitvoer` set.
    bool excel_output() const { return env_.report2excelxml && job_.exceluitvoer; }
    void excel();
    // `afdrukkentermijn`: the statement fixed, its pages marked as a copy or a concept or
    // the mark's place cleared, then printed (0), saved as PDF (1, to `file` or the file
    // asked for) or mailed (2).
    void afdrukkentermijn(int tnactie, const std::string& file, const std::string& tctitel);
    // "Visi": offered for a progress statement whose exchange message was built.
    bool visi_offered() const;
    void visi();
    // The end of the window: the print line table goes; after a progress statement was
    // fixed, the document window is repainted.
    void end();

    print_job& job() { return job_; }
    const std::string& title() const { return title_; }
    bool termijndefinitief = false;
    // The answer of the last fixing (1 fixed, 0 a copy, -1 a concept); none before.
    std::optional<int> fixed_answer;

    std::function<void()> on_close;
    std::function<void()> focus_surface;
    std::function<void(bool)> enable_toolbar;
    // The window is maximised and shows page 1 as a preview.
    std::function<void()> show_preview;

private:
    bool statement_to_fix() const;
    bool has_pages() const { return job_.printcontrol.totalpages() > 0; }
    // All pages on the printer; a print that did not reach it is said. True when printed.
    bool print_pages();
    std::string subject() const;
    void print_all();
    void paged();
    bool replaceable(const std::filesystem::path& file) const;
    void mark_pages(const std::string& heading, int answer);

    viewpro_env env_;
    std::unique_ptr<line_printers> printers_;
    print_job job_;
    std::string title_;
    bool ended_ = false;
};

// The name of a mailed PDF in the temp folder: "_", eight characters of a fresh unique
// name, ".pdf".
std::filesystem::path temporary_pdf(const std::filesystem::path& temp_folder);

} // namespace tarnok
