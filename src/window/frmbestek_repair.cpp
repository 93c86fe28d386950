// The document repair as the window runs it: the options dialog over this window, the
// busy pointer, the scroll bar and repaint, the undo journal and the report window.
#include "app/procedures/catalogue_codes.h"
#include "app/procedures/search_path.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "document/bestek.h"
#include "document/forms/frmherbouwen.h"
#include "document/repair.h"
#include "menus/kelm.h"
#include "platform/files/folders.h"
#include "window/frmbestek.h"
#include "window/frmbestek_p.h"
#include "window/journal/undo.h"
#include "window/memo/frmmemo.h"

#include <QApplication>

namespace tarnok {

namespace {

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
    void busy(bool on) override
    {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
    void zetpositie_mypaint() override
    {
        w_.grid().zetpositie();
        w_.mypaint();
    }
    void undo_reset() override
    {
        if (tarnok::undo* u = w_.journal()) u->reset();
    }
    void frmmemo(const std::string& caption, const std::string& text) override
    {
        if (!goKelm) return;
        memo_env env;
        env.editor_stays_open = [this] { return w_.testforeditobject(); };
        env.start_folder = std::filesystem::current_path();
        tarnok::frmmemo::open_modal(*goKelm, env, text, caption, true);
    }

private:
    frmbestek& w_;
    bool kramel_;
};

} // namespace

bool frmbestek::herbouwen()
{
    if (!locals_ || !session().used(name_)) return false;
    const tarnok::locals& l = *locals_;
    repair_settings cfg;
    cfg.alias = name_;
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
    window_repair host(*this, app_.global && app_.global->issap);
    calc_interface& engine = calc_engine_ ? *calc_engine_ : calc_;
    return tarnok::herbouwen({session(), host, engine, grid_->getdata()}, cfg);
}

} // namespace tarnok
