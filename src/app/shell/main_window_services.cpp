/*
 * Stores the main window's placement, fills the status bar, and activates, closes or opens
 * document and explorer windows through the application object that the caller passes in.
 * Placement goes to the user's settings in group "algemeen"; the status bar is reached through the
 * global `goKelm`, which may still be null. Document windows are looked up in `app.forms` and may
 * sit inside an MDI frame, so activation works on the frame and not on the form itself.
 */
#include "app/shell/main_window_services.h"

#include "app/shell/application.h"
#include "menus/kelm.h"
#include "platform/files/folders.h"
#include "platform/text/strings.h"

#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace tarnok {

void readscreenposition(application& app)
{
    app.mainwindow().showMaximized();
}

void setscreenposition(application& app)
{
    const QMainWindow& w = app.mainwindow();
    // A minimised window returns before the first write, so the placement stored earlier stays as
    // it was.
    if (!app.default_ || w.isMinimized()) return;
    const bool maximised = w.isMaximized();
    auto store = [&](const char* key, double n) {
        app.default_->setkey(app.username, "algemeen", key, xbase::value(n));
    };
    store("screenwindowstate", maximised ? 2 : 0);
    // A maximised window has no normal size to record here: the four stored numbers keep the last
    // normal placement.
    if (maximised) return;
    const QRect g = w.geometry();
    store("screentop", g.top());
    store("screenleft", g.left());
    store("screenheight", g.height());
    store("screenwidth", g.width());
}

void statusbarzetplaatstekst(std::string_view text)
{
    statusbar* bar = goKelm ? goKelm->status() : nullptr;
    if (!bar) return;
    // The length is passed along because a string_view need not end in a zero byte.
    bar->set_panel_text(bar->panelplaats, QString::fromUtf8(text.data(), text.size()));
    if (QLabel* icon = bar->panel(bar->panelafdrukken)) icon->setFrameShape(QFrame::NoFrame);
}

void statusbarzeticon(int icon)
{
    if (statusbar* bar = goKelm ? goKelm->status() : nullptr) bar->zeticon(icon);
}

void activatewindow(application& app, std::string_view name)
{
    for (const auto& row : app.forms) {
        QWidget* w = row.form;
        if (!application::is_document(w) ||
            !text::same_nocase(row.window_name, name, text::trimming::none))
            continue;
        // A document window in the document area is activated through its frame.
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        QWidget* frame = sub ? sub : w;
        if (frame->isMinimized()) frame->showNormal();
        if (sub && sub->mdiArea()) {
            sub->mdiArea()->setActiveSubWindow(sub);
        } else {
            frame->raise();
            frame->activateWindow();
        }
        return;
    }
}

void releasebestek(application& app)
{
    if (QWidget* w = app.getactivebestek()) w->close();
}

namespace {

// The explorer's arguments for the active document: its name and the start item, only in
// the calculation module.
std::vector<form_argument> explorer_arguments(QWidget& document, std::string_view start_item)
{
    if (start_item.empty() || document.property("module").toString() != "CALC") return {};
    return {document.property("originalfilename").toString().toStdString(),
            std::string(start_item)};
}

} // namespace

void tooncatalogus(application& app, std::string_view start_item)
{
    QWidget* document = app.getactivebestek();
    // An open main-code cell of an item takes the catalogue picker instead.
    if (document && app.window_calls().picker_key && app.window_calls().picker_key(*document))
        return;
    if (QWidget* explorer = app.isformactive("_catalogus")) {
        explorer->activateWindow();
        explorer->close();
        if (!document) return;
        app.doform("catalogus", explorer_arguments(*document, start_item));
        return;
    }
    app.doform("catalogus", document ? explorer_arguments(*document, start_item)
                                     : std::vector<form_argument>{});
    // Reached when the explorer was not open. The start item is remembered even when the document
    // is outside the calculation module; a name such as "Tarievenlijst A" matches after
    // upper-casing and is not.
    if (!start_item.empty() &&
        text::upper(start_item).find("TARIEVENLIJST") == std::string::npos && app.global)
        app.global->cataloguscombovalue = std::string(start_item);
}

void startstamvgplan(application& app, bool outside_library)
{
    const std::filesystem::path marker = files::temp_folder() / "Aboma.raw";
    std::error_code ec;
    // The marker is an empty file: its presence carries the information. Opening truncates an
    // existing one, and removing a missing one is no error.
    if (outside_library)
        std::ofstream(marker).close();
    else
        std::filesystem::remove(marker, ec);
    app.doform("frmvgplan3", {outside_library});
}

int getscrollbarsize(int which)
{
    // The bar is never shown; its size hint gives the thickness, across the direction it scrolls.
    QScrollBar bar(which == 1 ? Qt::Vertical : Qt::Horizontal);
    const QSize hint = bar.sizeHint();
    return which == 1 ? hint.width() : hint.height();
}

} // namespace tarnok
