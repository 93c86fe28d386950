#pragma once
// `viewpro` (window `FRMAFDRUKKEN`, "Afdrukvoorbeeld"): the preview window of every print.
// It is made with the options of the job, lets the builder of the action draw, sends the
// result out (see `viewpro_run`) and, for a preview, shows the pages maximised and modal
// with its toolbar until "Sluiten", "Afdrukinstellingen", Esc or the close box ends it.

#include "platform/commandbar/command_bars.h"
#include "platform/printsurface/printing.h"
#include "print/dialog/preview_run.h"

#include <QDialog>

#include <memory>
#include <string>

class QMainWindow;

namespace printsurface {
class preview;
}

namespace tarnok {

class kelm;

class viewpro : public QDialog
{
    Q_OBJECT
public:
    // `printer` is where "Afdrukken" sends the pages (its dialog first, unless told not).
    viewpro(kelm& menus, viewpro_env env, settings& options, report_cells& cells,
            print_rows& rawtemp, printsurface::print_request printer = {},
            QWidget* parent = nullptr);
    ~viewpro() override;

    // The whole start: nothing made without the print component, else the builder, the
    // output and, for a preview, the window shown modally until it ends. Answers
    // `settings.preview`.
    static bool open(kelm& menus, const viewpro_env& env, settings& options, int action,
                     const std::string& title, report_cells& cells, print_rows& rawtemp,
                     const printsurface::print_request& printer = {},
                     const std::string& memo = {});

    // The master-data list driver called on a window made without an action (the hidden
    // `frmafdrukken`): `options` drawn as action 7 and, as that list always is, shown as a
    // preview until it closes; what the list changed in the options is given back.
    void maakrapportbasis(settings& options);

    // The toolbar's operations.
    void run_command(const std::string& command);
    void zetpaginanummer();

    viewpro_run& run() { return *run_; }
    printsurface::preview* printcontrol = nullptr;
    commandbar::toolbar* otoolbar = nullptr;
    commandbar::item* toolbarpagina = nullptr;
    commandbar::item* obuttonpdf = nullptr;
    commandbar::item* buttonexcel = nullptr;
    commandbar::item* buttonvisi = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;
    void changeEvent(QEvent* event) override;

private:
    void initcbm(kelm& menus, bool pdf_button);
    void place();
    // "Excel" shown as `exceluitvoer` and the environment say.
    void show_excel();

    std::unique_ptr<viewpro_run> run_;
    std::function<void(const std::string&)> status_;
    QMainWindow* bar_host_ = nullptr;
    std::unique_ptr<commandbar::manager> cbm_;
    bool closing_ = false;
};

} // namespace tarnok
