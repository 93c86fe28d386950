// The document repair as the window runs it: the options dialog over this window, the
// busy pointer, the scroll bar and repaint, the undo journal and the report window.
#include "app/procedures/catalogue_codes.h"
#include "app/procedures/search_path.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "document/bestek.h"
#include "document/catalogue_2000.h"
#include "document/forms/frmherbouwen.h"
#include "document/repair.h"
#include "grid/schermmanager.h"
#include "menus/kelm.h"
#include "platform/files/folders.h"
#include "window/frmbestek.h"
#include "window/frmbestek_p.h"
#include "window/journal/undo.h"
#include "window/memo/frmmemo.h"

#include <QApplication>

namespace tarnok {

namespace {

// The report in the memo window, saving to a file allowed.
void show_report(frmbestek& w, const std::string& caption, const std::string& text)
{
    // The report is dropped when there is no main object to open the window on.
    if (!goKelm) return;
    memo_env env;
    env.editor_stays_open = [&w] { return w.testforeditobject(); };
    env.start_folder = std::filesystem::current_path();
    // Without the application object the memo opens with the preview setting that `memo_env`
    // starts with.
    if (oapp) env.preview = oapp->memo_preview;
    tarnok::frmmemo::open_modal(*goKelm, env, text, caption, true);
}

// The repair's way to the window. It is made on the stack for a single `herbouwen` call, so the
// repair must not keep a reference to it.
class window_repair : public repair_host
{
public:
    window_repair(frmbestek& w, bool kramel) : w_(w), kramel_(kramel) {}

    bool testforeditobject() override { return w_.testforeditobject(); }
    std::string frmherbouwen(bool multi_layer) override
    {
        return frmherbouwen::ask(kramel_, multi_layer, &w_);
    }
    void removedeficodes() override
    {
        if (bestek* b = w_.content()) b->removedeficodes();
    }
    // Each call with true needs its own call with false, on failure as well, or the wait pointer
    // stays.
    void busy(bool on) override
    {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
    void zetpositie_mypaint() override
    {
        // Position first, then paint, so that the repaint shows the row the grid has moved to.
        w_.grid().zetpositie();
        w_.mypaint();
    }
    void undo_reset() override
    {
        if (tarnok::undo* u = w_.journal()) u->reset();
    }
    void frmmemo(const std::string& caption, const std::string& text) override
    {
        show_report(w_, caption, text);
    }

private:
    frmbestek& w_;
    bool kramel_;
};

// The same kind of go-between for the 2000 conversion, with a redraw through the screen manager
// instead of `mypaint`.
class window_conv2000 : public conv2000_host
{
public:
    explicit window_conv2000(frmbestek& w) : w_(w) {}

    void checktitles(const std::string& indicatief) override { w_.checktitles(indicatief); }
    void zetpositie_afdrukken() override
    {
        w_.grid().zetpositie();
        // With no screen manager the position is still set and only the redraw is left out.
        if (schermmanager* scm = w_.grid_scm()) scm->afdrukken();
    }
    void frmmemo(const std::string& caption, const std::string& text) override
    {
        show_report(w_, caption, text);
    }

private:
    frmbestek& w_;
};

} // namespace

// Does nothing unless the window has its locals and its table is open.
void frmbestek::conv2000()
{
    if (!locals_ || !session().used(name_)) return;
    conv2000_settings cfg;
    cfg.alias = name_;
    cfg.view_filter = locals_->fold_scope;
    cfg.data_folder = files::data_folder();
    if (const rawglobals* g = app_.global.get()) cfg.regelsoort = g->regelsoort;
    const search_folders folders = app_.search_path_folders();
    // The path is filled in only when the file is found on the search path; otherwise the setting
    // keeps its starting value.
    if (auto f = find_on_search_path(abb_bestek(folders), folders)) cfg.abb_bestek = *f;
    window_conv2000 host(*this);
    tarnok::conv2000(session(), host, cfg, locals_->s_versie);
}

// Collects the document's and the program's settings, then runs the repair on the open table.
// False means either that no document was open or that the repair itself answered false.
bool frmbestek::herbouwen()
{
    if (!locals_ || !session().used(name_)) return false;
    const tarnok::locals& l = *locals_;
    repair_settings cfg;
    cfg.alias = name_;
    cfg.view_filter = l.fold_scope;
    cfg.multi_layer = l.level;
    cfg.iscalcauto = l.iscalcauto;
    cfg.prijs_decimals = l.prijs_decimals;
    cfg.s_versie = l.s_versie;
    cfg.calcset = l.calcset;
    if (const rawglobals* g = app_.global.get()) {
        cfg.regelsoort = g->regelsoort;
        cfg.hoeveelheden3cijfers = g->ishoeveelhedenonderbouwing3cijfers;
    }
    cfg.data_folder = files::data_folder();
    const search_folders folders = app_.search_path_folders();
    if (auto f = find_on_search_path(abb_bestek(folders), folders)) cfg.abb_bestek = *f;
    if (auto f = find_on_search_path(abb_bestek_d(folders), folders)) cfg.abb_bestek_d = *f;
    // The working folder's error log; the program makes none of its own.
    cfg.error_log = std::filesystem::current_path() / "errorlog.dbf";
    // The first form option is on only when the program settings are loaded and have `issap` set.
    window_repair host(*this, app_.global && app_.global->issap);
    // The window's separate engine goes first when there is one; otherwise its own `calc_` does
    // the work.
    calc_interface& engine = calc_engine_ ? *calc_engine_ : calc_;
    // The `tarnok::` is needed: inside this method the bare name would find the method itself, not
    // the free function.
    return tarnok::herbouwen({session(), host, engine, grid_->getdata()}, cfg);
}

} // namespace tarnok
