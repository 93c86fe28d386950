#pragma once
// `frmbestek`, the window of one open document: its start (`Init`) opens or makes the
// document, composes the grid on the view control and brings the document into a
// consistent state off-screen; its close request (`QueryUnload`) asks to save, then
// removes the working files, the lock and the autosave backup. It is the host the
// document roads, the grid, the dispatcher and the exchange call.
//
// What callers rely on: a start that answers false leaves nothing of its open behind (no
// working copy, no lock of its own, no table open under its name); after a true start
// `ischanged` is false and the row pointer stands in part "05" or later. The dynamic
// properties "locals" (true), "s_versie", "module" and "originalfilename" are what the
// shell reads of it.

#include "app/commands/dispatch_document.h"
#include "document/backup.h"
#include "document/calc_interface.h"
#include "document/open_document.h"
#include "grid/document_window.h"
#include "platform/commandbar/bound_commands.h"
#include "rawexchange/exchange_context.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QScrollBar;

namespace tarnok {

class application;
class bestek_content;
class rtfedit;
class sheet;
class zipfll;
class zptooltip;
class zpwindow;

// `visilocals`: the document's VISI data.
struct bestekinstellingen
{
    std::string transnr;
    bool oudeversie = false;
};

class frmbestek : public QWidget,
                  public backup_host,
                  public dispatch_document,
                  public raw::exchange_window
{
    Q_OBJECT
public:
    explicit frmbestek(application& app, QWidget* parent = nullptr);
    ~frmbestek() override;

    // The start: `parbestek` "open", "open database", "new", a path or a template path;
    // `tluitverkenner` the request came from the file manager. False: refused or cancelled.
    bool Init(const std::string& parbestek = {}, bool tluitverkenner = false);
    // Refused (false) while a cell editor stays open; otherwise the window goes.
    bool Release();
    // The close query: false keeps the window open.
    bool QueryUnload();
    // The grid's mouse-move handler (pixels).
    void MouseMove(short button, short shift, float x, float y);

    // document_host
    std::string name() const override { return name_; }
    std::string originalfilename() const override { return dispatch_document::originalfilename; }
    std::string temporyfilename() const override { return temporyfilename_; }
    bool ischanged() const override { return dispatch_document::ischanged; }
    void set_ischanged(bool changed) override { dispatch_document::ischanged = changed; }
    std::string fontname() const override;
    void set_fontname(const std::string& name) override;
    double fontsize() const override;
    void set_fontsize(double points) override;
    bool font_installed(std::string_view name) const override;
    void set_uitversie7(bool on) override { uitversie7_ = on; }
    void sheet_startedit(std::string_view column) override;
    void scm_verversen() override;

    // backup_host
    xbase::session& session() override;
    tarnok::locals& window_locals() override;
    zipfll* zip() override { return zip_.get(); }
    bool foutopgetreden() const override;
    void statusbarzetplaatstekst(const std::string& text) override;
    void zetmessage(const std::string& text) override;
    void set_name(const std::string& name) override { name_ = name; }
    void set_originalfilename(const std::string& path) override;
    void set_temporyfilename(const std::string& path) override { temporyfilename_ = path; }
    const file_settings& files() const override { return files_; }
    std::vector<std::string> window_captions() const override;
    std::vector<std::string> open_documents() const override;
    void addtorecentfilelist(const std::string& path) override;
    std::string frmcommondialog(int action, const std::string& initial) override;
    int frmreservekopie(const std::string& path, bool working_copy, bool backup) override;
    std::string frmnewbestek() override;
    std::string getnewbestek() override;
    void setwindowcaption() override;
    bool uitversie7() const override { return uitversie7_; }
    bool opslaanalsviaopslaan() const override { return opslaanalsviaopslaan_; }
    void set_opslaanalsviaopslaan(bool on) override { opslaanalsviaopslaan_ = on; }
    void set_sjabloongebruikt(bool on) override { sjabloongebruikt_ = on; }
    bool readonlygeopend() const override;
    void set_readonlygeopend(bool on) override;
    bestek* content() override;
    long bestekcode() const override { return bestekcode_; }
    void set_bestekcode(long code) override { bestekcode_ = code; }
    std::string frmkiesbestek() override;

    // The dispatcher's document window.
    const command_table& methods() const override { return methods_; }
    const command_table* member(std::string_view name) const override;
    const document_locals& locals() const override;
    void reservekopie() override;
    void failure_notice(const runtime_error& error) override;

    // The exchange's document window.
    std::string alias() const override { return name_; }
    tarnok::locals& locals() override { return window_locals(); }
    raw::registration registration_values() const override { return registration_; }
    void set_registration_values(const raw::registration& r) override { registration_ = r; }

    // The members, as far as their subsystems exist; nullptr before they are made.
    tarnok::sheet* grid_sheet() const noexcept { return sheet_.get(); }
    tarnok::rtfedit* grid_rtfedit() const noexcept { return rtfedit_.get(); }
    document_window& grid() noexcept;
    QScrollBar* vscrollbar() const noexcept { return vscroll_; }
    QScrollBar* hscrollbar() const noexcept { return hscroll_; }
    bestekinstellingen visilocals;

    // Properties of the start.
    long bestekcode_ = 0; // a document of the database store; 0 for a file
    bool isinitializing = true;
    bool herberekenen = false;
    bool noresize = false;
    int bestektop = 0;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class grid_face;
    friend class grid_face;

    bool start(const std::string& parbestek, bool tluitverkenner);
    bool open_document(const std::string& parbestek, bool tluitverkenner, bool& nieuw);
    void discard_start();
    bool start_table(bool nieuw);
    void make_members();
    bool old_catalogue_agreed();
    void open_year_catalogue();
    void first_row_in_content(bool nieuw_or_foreign);
    bool head_document_chosen();
    void lay_out();
    void publish_properties();
    void bind_methods();
    void Destroy();

    application& app_;
    file_settings files_;
    document_settings settings_;
    std::string name_, temporyfilename_;
    bool uitversie7_ = false, opslaanalsviaopslaan_ = false, sjabloongebruikt_ = false;
    bool started_ = false, closed_ = false;
    open_trace trace_;
    raw::registration registration_;
    no_calc calc_;
    mutable document_locals dispatch_locals_;
    command_table methods_;

    std::unique_ptr<zipfll> zip_;
    std::unique_ptr<tarnok::locals> locals_;
    std::unique_ptr<bestek_content> bestek_;
    std::unique_ptr<grid_face> grid_;
    std::unique_ptr<zptooltip> zptooltip_;
    std::unique_ptr<zpwindow> zpwindow_;
    std::unique_ptr<tarnok::sheet> sheet_;
    std::unique_ptr<tarnok::rtfedit> rtfedit_;
    QScrollBar* vscroll_ = nullptr;
    QScrollBar* hscroll_ = nullptr;
    QWidget* control_ = nullptr; // the view control's widget
};

} // namespace tarnok
