#pragma once
// What the print dialog `frmafdrukraw` does, without its widgets: the refusals at
// opening, the kind's pages, the page options loaded, and "Afdrukken": the options stored,
// the report cells made empty, the kind's preparation, the PDF file asked for, the preview
// started with the action, the options and the title, and then the dialog shown again or
// closed. The window shows the pages and calls these steps.

#include "print/dialog/attached_documents.h"
#include "print/dialog/page_options.h"
#include "print/dialog/print_kinds.h"
#include "print/engine/print_rows.h"
#include "print/engine/report_cells.h"
#include "print/engine/settings.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarnok {

// What the dialog uses of the active document window (`oform`).
class print_dialog_document
{
public:
    virtual ~print_dialog_document() = default;
    // True while an in-place cell editor stays open after being asked to close.
    virtual bool testforeditobject() = 0;
    // True (and said) when an item number occurs twice.
    virtual bool checkdubbeleposten() = 0;
    virtual document_fonts fonts() const = 0;
    virtual std::vector<document_link_row> document_links() const = 0;
    // The document's file; empty for a new document not yet saved.
    virtual std::string document_file() const = 0;
    // Remembers the document table's record and filter, and puts them back (a settings
    // record gives the first line of part "05"); errors are passed over.
    virtual void remember_record() {}
    virtual void restore_record() {}
    virtual void set_ignorezetcursor(bool) {}
    // The status-bar text of module and view again.
    virtual void zetstatusonderdeel() {}
};

struct print_dialog_env
{
    print_dialog_document* document = nullptr; // none when no document is open
    option_store* store = nullptr;
    bool print_component = true; // `oapp.global.vsview`
    std::string document_folder; // `oapp.global.bestekdirectory`
    // The status bar: the first panel, the position panel, the print icon.
    std::function<void(const std::string&)> zetmessage;
    std::function<void(const std::string&)> statusbarzetplaatstekst;
    std::function<void(int)> statusbarzeticon;
    // `frmcommondialog` action 12 ("Afdruk opslaan als pdf-bestand"); empty: cancelled.
    std::function<std::string()> ask_pdf_file;
    // `viewpro` with (action, options, title), modal; returns when it has ended. The
    // report cells and the print line table of the job go with it.
    std::function<bool(int action, settings& options, const std::string& title,
                       report_cells& cells, print_rows& rawtemp)>
        viewpro;
    // Every document window repaints its grid from its screen copy.
    std::function<void()> forms2bitmap;
    // The current time as hhmm (tests fix it).
    std::function<std::string()> now;
};

class print_dialog
{
public:
    // View, kind (any letter case; empty the specification) and start position.
    print_dialog(print_dialog_env env, std::string view, std::string kind, std::string start = {});

    // The set-up; false when the dialog does not open (its reason was said).
    bool setup();
    // The dialog became active: the current time.
    void activate();
    // "Afdrukken". True when the dialog is to be shown again afterwards, false when it
    // closes or stays open as it was (see `stays_open`).
    enum class outcome { closes, shown_again, stays_open };
    outcome afdrukken();
    // The dialog closes (also "Annuleren").
    void unload();

    settings SETTINGS1;
    const print_kind& kind() const { return kind_; }
    print_view view() const { return view_; }
    const std::vector<std::string>& pages() const { return pages_; }
    const layout_controls& controls() const { return controls_; }
    attached_documents& documents() { return documents_; }
    const std::string& afdruknaam() const { return kind_.report_name; }
    std::string cstart, cend;
    // The job's report cells and print line table; made empty before each job.
    report_cells rawreport;
    print_rows rawtemp;
    // What the last job was given.
    int last_action = 0;
    std::string last_title;

private:
    // The kind's preparation: its options stored, its action and title chosen.
    bool prepare(int& action, std::string& title);
    bool margins_leave_a_page();
    std::string now() const;

    print_dialog_env env_;
    print_view view_;
    std::string opened_kind_;
    print_kind kind_;
    bool known_ = false;
    std::vector<std::string> pages_;
    layout_controls controls_;
    attached_documents documents_;
    bool documents_offered_ = false;
};

} // namespace tarnok
