/*
 * Shows the drawn pages of a print in a modal window and turns toolbar commands into calls on
 * `viewpro_run`, which draws the pages and sends them out. Control runs both ways: `run_command`
 * calls the run, and the run calls back through the hooks set in the constructor to close the
 * window, move the focus, lock the toolbar or show the pages. Both sides work on the print control
 * inside `run_->job()`, so zoom and page texts are read back from there after a command. `open`
 * constructs the window, calls `start`, runs `exec` if a preview is wanted, and finishes with
 * `end`.
 */
#include "print/dialog/forms/viewpro.h"

#include "menus/kelm.h"
#include "platform/printsurface/preview.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QEvent>
#include <QMainWindow>
#include <QScreen>

namespace tarnok {

namespace {

// In pixels. `resizeEvent` gives this strip to the toolbar and starts the preview right below it.
constexpr int bar_height = 30;

struct zoom_choice
{
    const char* name;
    const char* caption;
    const char* argument;
    bool group;
};

// In menu order. `argument` reaches the run as text behind "zoom:", so a new row needs a value
// that `viewpro_run::zoom` accepts. `group` on the 150% row sets the percentages apart from the
// page fits.
const zoom_choice zoom_choices[] = {
    {"mnuZoomHeel", "Hele pagina", "Heel", false},
    {"mnuZoomBreedte", "Paginabreedte", "Breedte", false},
    {"mnuZoomTwee", "Twee pagina's", "Twee", false},
    {"mnuZoomMiniatuur", "Miniatuurweergave", "Miniatuur", false},
    {"mnuZoom150", "150%", "150", true},
    {"mnuZoom120", "120%", "120", false},
    {"mnuZoom100", "100%", "100", false},
    {"mnuZoom90", "90%", "90", false},
    {"mnuZoom75", "75%", "75", false},
    {"mnuZoom50", "50%", "50", false},
};

} // namespace

// `status_` here and `pdf_button` in the body take their values from `env` before it is moved into
// the run; after that move its members can no longer be relied on.
viewpro::viewpro(kelm& menus, viewpro_env env, settings& options, report_cells& cells,
                 print_rows& rawtemp, printsurface::print_request printer, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      status_(env.zetmessage)
{
    setObjectName("FRMAFDRUKKEN");
    setWindowTitle("Afdrukvoorbeeld");
    setModal(true);
    const bool pdf_button = env.pdf_converter;
    // A statement is fixed only once its printer is chosen: the printer dialog comes first,
    // and the print that follows goes to the chosen printer without asking again.
    if (!env.ask_printer && printer.dialog && printer.output_file.empty())
        env.ask_printer = [this, printer] {
            // The lambda is made before `run_` exists and looks it up when called, so it must not
            // be called until `run_` is assigned below.
            printsurface::print_control& surface = run_->job().printcontrol.vsprint;
            QPrinter chosen(QPrinter::HighResolution);
            // Preselects the printer the surface already uses; without one the dialog opens on the
            // system's choice.
            if (!surface.device.empty()) chosen.setPrinterName(QString::fromStdString(surface.device));
            QPrintDialog dialog(&chosen, this);
            if (dialog.exec() != QDialog::Accepted) return false;
            surface.device = chosen.printerName().toStdString();
            surface.default_device = false;
            // The captured request is const inside the lambda, so the dialog is switched off in a
            // copy, which then binds the surface to the chosen printer.
            printsurface::print_request again = printer;
            again.dialog = false;
            printsurface::print_on(surface, again, this);
            return true;
        };
    run_ = std::make_unique<viewpro_run>(std::move(env), options, cells, rawtemp);
    printcontrol = new printsurface::preview(this);
    printcontrol->on_escape = [this] { run_->sluiten(); };
    printsurface::print_control& surface = run_->job().printcontrol.vsprint;
    printsurface::show_in(*printcontrol, surface);
    printsurface::print_on(surface, printer, this);
    // Paging inside the surface refreshes the page texts too.
    surface.on_user_page = [this] { zetpaginanummer(); };
    // Needs `run_`, because the Excel button asks it for `excel_output()`, and takes the PDF
    // switch as an argument because `env` has been moved by now.
    initcbm(menus, pdf_button);

    run_->on_close = [this] {
        // Set before `done`, so that `run_command`, still running when "Sluiten" was clicked,
        // skips its page texts and a late `reject` does not close a second time.
        closing_ = true;
        done(QDialog::Accepted);
    };
    run_->focus_surface = [this] { printcontrol->setFocus(); };
    run_->enable_toolbar = [this](bool on) {
        if (otoolbar) otoolbar->set_enabled(on);
    };
    run_->show_preview = [this] {
        const vsview& s = run_->job().printcontrol;
        // The pages exist only now that the builder has drawn them.
        printcontrol->set_document(&s.vsprint.pages());
        printcontrol->set_zoom(s.zoommode(), s.zoom());
        // Without a window manager the state alone would leave the size as placed.
        setGeometry(screen()->availableGeometry());
        setWindowState(windowState() | Qt::WindowMaximized);
    };
    // `resizeEvent` uses `printcontrol` and `bar_host_` without a null check, so the window gets
    // its size after both are made.
    place();
}

viewpro::~viewpro()
{
    // The surface outlives nothing of the window.
    printsurface::print_control& surface = run_->job().printcontrol.vsprint;
    // Emptied while the window is still whole: `on_user_page`, for one, captures `this` and would
    // call into a half-destroyed window.
    surface.show_page = nullptr;
    surface.redraw = nullptr;
    surface.print_pages = nullptr;
    surface.on_user_page = nullptr;
}

void viewpro::place()
{
    QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect frame =
        main ? main->geometry() : QApplication::primaryScreen()->availableGeometry();
    // A main window of 1280 by 800 at (100, 50) gives 1220 by 700 at (130, 50). The floor of 200
    // keeps a tiny main window from yielding a zero or negative size.
    setGeometry(frame.left() + 30, frame.top(), std::max(200, frame.width() - 60),
                std::max(200, frame.height() - 100));
}

void viewpro::initcbm(kelm& menus, bool pdf_button)
{
    bar_host_ = new QMainWindow(this, Qt::Widget);
    // As a member the manager is destroyed before `bar_host_`, which Qt deletes later as a child
    // widget, so its reference to the host stays valid.
    cbm_ = std::make_unique<commandbar::manager>(
        *bar_host_, [this](const std::string& command) { run_command(command); });
    commandbar::toolbar& bar = cbm_->add_toolbar("Toolbar", "Toolbar");
    bar.widget()->setMovable(false);
    // Most buttons show their caption beside the icon; the zoom button has none.
    bar.widget()->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    otoolbar = &bar;
    // Only "Sluiten", "Afdrukinstellingen" and "Afdrukken" show their caption; the others
    // show it as their tooltip.
    auto button = [&](const char* name, const char* caption, const char* picture,
                      const char* command, bool group, bool captioned) -> commandbar::item& {
        return menus.createmenubar(bar, {.name = name,
                                         .caption = caption,
                                         .picture = picture,
                                         .command = command,
                                         .begin_group = group,
                                         .picture_only = !captioned});
    };
    // The fourth argument must match a comparison in `run_command`; a command unknown there does
    // nothing but refresh the page texts.
    button("mnuSluiten", "Sluiten", "kelm_sluiten.bmp", "sluiten", false, true);
    button("mnuInstellingen", "Afdrukinstellingen", "kelm_eigenschappen.bmp", "instellingen",
           false, true);
    button("mnuEerste", "Eerste pagina", "kelm_navigatefirst.bmp", "eerste", true, false);
    button("mnuVorige", "Vorige pagina", "kelm_navigateprevious.bmp", "vorige", false, false);
    toolbarpagina = &menus.createbutton(bar, {.name = "mnuPagina", .visible = false});
    button("mnuVolgende", "Volgende pagina", "kelm_navigatenext.bmp", "volgende", false, false);
    button("mnuLaatste", "Laatste pagina", "kelm_navigatelast.bmp", "laatste", false, false);
    commandbar::item& zoom = menus.createmenubar(bar, {.name = "mnuZoom",
                                                       .caption = "In- en uitzoomen",
                                                       .picture = "kelm_zoom.bmp",
                                                       .begin_group = true,
                                                       .popup = true});
    // The row for 150% gets the command "zoom:150", from which `run_command` cuts "150" again.
    for (const zoom_choice& z : zoom_choices)
        menus.createmenubar(zoom, {.name = z.name,
                                   .caption = z.caption,
                                   .command = std::string("zoom:") + z.argument,
                                   .begin_group = z.group});
    button("mnuAfdrukken", "Afdrukken", "kelm_fileprint.bmp", "afdrukken", true, true);
    if (pdf_button) obuttonpdf = &button("mnuPDF", "PDF", "pdf.bmp", "pdf", true, false);
    // The separator belongs before the first of the two export buttons: PDF when it exists,
    // otherwise Excel. `obuttonpdf` must therefore be settled first.
    buttonexcel = &button("mnuExcel", "Excel", "kelm_excel.bmp", "excel", !obuttonpdf, false);
    buttonexcel->set_visible(run_->excel_output());
    // "Visi" shows once a statement's message is there.
    buttonvisi = &button("mnuVisi", "Visi", "kelm_visi.bmp", "visi", false, false);
    // `open` decides on showing it after `start`, when `visi_offered()` can be asked.
    buttonvisi->set_visible(false);
    bar_host_->show();
}

void viewpro::run_command(const std::string& command)
{
    viewpro_run& r = *run_;
    if (command == "sluiten") r.sluiten();
    if (command == "instellingen") r.sluiten(true);
    if (command == "eerste") r.eerste();
    if (command == "vorige") r.vorige();
    if (command == "volgende") r.volgende();
    if (command == "laatste") r.laatste();
    // `rfind` from position 0 is a prefix test, and 5 is the length of "zoom:". The run sets the
    // zoom on the print control, and the preview copies the result from there.
    if (command.rfind("zoom:", 0) == 0) {
        r.zoom(command.substr(5));
        const vsview& s = r.job().printcontrol;
        printcontrol->set_zoom(s.zoommode(), s.zoom());
        if (s.zoommode() == 1) printcontrol->set_current_page(1);
    }
    if (command == "afdrukken") r.afdrukken();
    if (command == "pdf") r.pdf();
    if (command == "excel") r.excel();
    if (command == "visi") r.visi();
    // A closing command has already ended the dialog through `on_close`, so its page texts are
    // left alone.
    if (closing_) return;
    zetpaginanummer();
}

void viewpro::zetpaginanummer()
{
    print_job& job = run_->job();
    // The job works out both texts first; the toolbar and the status bar then show the same page.
    job.zetpaginanummer();
    if (toolbarpagina) toolbarpagina->set_caption(job.toolbarpagina);
    if (status_) status_(job.statusbar);
}

void viewpro::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    bar_host_->setGeometry(0, 0, width(), bar_height);
    // At 1000 by 700 the preview gets 1000 by 670 from y = 30; a window lower than the bar gives
    // it height 0.
    printcontrol->setGeometry(0, bar_height, width(), std::max(0, height() - bar_height));
}

// Does not call `QDialog::reject`: the run has to do its own closing, and the dialog ends when the
// run calls `on_close`.
void viewpro::reject()
{
    // The close box and Esc close without asking for the settings again.
    if (!closing_) run_->sluiten();
}

void viewpro::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The event comes on gaining and on losing activation; the second test keeps the gain, when
    // another window may have changed the status text.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        zetpaginanummer();
        show_excel();
    }
}

void viewpro::show_excel()
{
    if (buttonexcel) buttonexcel->set_visible(run_->excel_output());
}

bool viewpro::open(kelm& menus, const viewpro_env& env, settings& options, int action,
                   const std::string& title, report_cells& cells, print_rows& rawtemp,
                   const printsurface::print_request& printer, const std::string& memo)
{
    viewpro_env copy = env;
    // The probe runs `available()` without building a window, and the answer is false as for a
    // print without preview.
    if (!copy.print_component) {
        viewpro_run probe(copy, options, cells, rawtemp);
        probe.available();
        return false;
    }
    QWidget* main = QApplication::activeWindow();
    viewpro window(menus, copy, options, cells, rawtemp, printer, main);
    // Draws and sends the output before the window is shown modally; the Excel and Visi buttons
    // are set afterwards from the state it leaves.
    const bool preview = window.run().start(action, title, memo);
    window.show_excel();
    if (window.buttonvisi) window.buttonvisi->set_visible(window.run().visi_offered());
    if (preview) {
        window.zetpaginanummer();
        window.exec();
    }
    // Runs with and without a preview, and after `exec` has returned, so the run is still intact
    // while the window is open.
    window.run().end();
    return preview;
}

void viewpro::maakrapportbasis(settings& options)
{
    settings& own = run_->job().options;
    own = options;
    // This window is reused, and a flag left from the previous close would make `reject` ignore
    // the close box and Esc.
    closing_ = false;
    const bool preview = run_->start(7, {});
    show_excel();
    // Copied back after drawing and before the window opens, so the caller gets the list's changes
    // also when no preview follows.
    options = own;
    if (!preview) return;
    zetpaginanummer();
    exec();
}

} // namespace tarnok
