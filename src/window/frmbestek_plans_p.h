#pragma once
// The face the plan operations call of their document window.

#include "grid/sheet.h"
#include "plans/forms/frmvgplaninvoegen.h"
#include "plans/plan_window.h"
#include "window/frmbestek.h"
#include "window/frmbestek_p.h"
#include "window/journal/undo.h"

#include <QGuiApplication>

namespace tarnok {

class frmbestek::plan_face : public plan_window
{
public:
    explicit plan_face(frmbestek& w) : w_(w) {}

    std::string kies_keuringsplanbestek() override { return w_.frmcommondialog(9, {}); }
    std::string kies_vgplanbestek() override { return w_.frmcommondialog(8, {}); }
    std::string frmvgplaninvoegen() override { return tarnok::frmvgplaninvoegen::ask(&w_); }
    void celbewerking_sluiten() override
    {
        if (w_.sheet_) w_.sheet_->startedit("xx");
    }
    void set_busy(bool on) override
    {
        if (on)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else if (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    void undo_reset() override
    {
        if (w_.undo_) w_.undo_->reset();
    }
    void toon_keuringsplan() override
    {
        w_.Activate();
        // Set apart first, so that the module's view settings are applied again.
        if (w_.locals_) w_.locals_->fold_mode = "XXXX";
        w_.mychangefoldmode("KEUR");
        if (w_.locals_ && w_.locals_->bestektree) w_.cntzoeken_bijwerken(2);
    }
    void toon_vgplan() override
    {
        w_.Activate();
        if (w_.locals_ && w_.locals_->bestektree) w_.cntzoeken_bijwerken(2);
        // Set apart first, so that the module's view settings are applied again.
        if (w_.locals_) w_.locals_->fold_mode = "XXXX";
        w_.mychangefoldmode("VGPL");
    }
    void nieuwe_kpregel() override { w_.nieuwe_kpregel(); }
    void verversen() override
    {
        w_.scm_verversen();
        w_.grid_->zetpositie();
    }

private:
    frmbestek& w_;
};

} // namespace tarnok
