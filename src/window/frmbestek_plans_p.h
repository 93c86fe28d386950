/*
 * Lets the plan operations work on a document window without knowing it: they call `plan_window`,
 * and the class here passes those calls on to the window, its grid and sheet, or a dialog. The
 * window owns the face and the face holds a reference back, so it cannot be used after the window
 * is gone. Many calls first test for the sheet, grid or locals and quietly do nothing without
 * them. Calls that start an edit put the grid in position first, because the edit opens where the
 * grid stands.
 */
#pragma once
// The face the plan operations call of their document window.

#include "app/procedures/file_queries.h"
#include "app/procedures/paths.h"
#include "app/settings/rawglobals.h"
#include "content/forms/frmnieuwebepaling.h"
#include "document/save_document.h"
#include "exchange/merge_imports.h"
#include "grid/sheet.h"
#include "plans/forms/frmregistratiedocumenten.h"
#include "plans/forms/frmvgplaninvoegen.h"
#include "plans/plan_window.h"
#include "platform/ui/prompter.h"
#include "window/exchange_formats.h"
#include "window/frmbestek.h"
#include "window/frmbestek_p.h"
#include "window/journal/undo.h"

#include <QGuiApplication>

#include <algorithm>

namespace tarnok {

// As a nested class it may use the window's private members, which is how it reaches `sheet_`,
// `grid_` and `locals_` directly.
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
        // Qt stacks these pointers: after two calls with true it takes two with false to get the
        // normal one back. A false with no override set does nothing.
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
        // Activating returns to the row of the screen's caret, drawn before the plan's
        // rows came; the document stays on the row the generation chose.
        xbase::table& t = w_.doc();
        // 0 stands for no row: at either end of the table there is no record to come back to, and
        // the `go` below is skipped.
        const long row = t.eof() || t.bof() ? 0 : t.recno();
        w_.Activate();
        // The record count is read after activating, so a remembered row beyond the table's
        // present end is not visited.
        if (row > 0 && row <= t.reccount()) t.go(row);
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
    std::string frmnieuwebepaling() override
    {
        if (!w_.session().used(w_.name_)) return {};
        xbase::table& t = w_.doc();
        // The kind of table is told by its column width: `indicatief` 9 wide means a notice,
        // another width does not.
        const bool notice = t.field(t.require_field("indicatief")).width == 9;
        tarnok::frmnieuwebepaling dialog(t, notice, &w_);
        return dialog.vraag();
    }
    void checktitles(const std::string& key) override { w_.checktitles(key); }
    void bepaling_tonen() override
    {
        if (!w_.sheet_ || !w_.grid_) return;
        // Puts the caret five rows under the top of the document area: a top of 100 with rows of
        // 15 gives 175. The row height counts as at least 1.
        w_.grid_->cursor.top = w_.grid_->bestektop + 5 * std::max(1, w_.ypixeltorow);
        w_.grid_->zetpositie();
        w_.mypaint();
        w_.sheet_->kolomnr = w_.sheet_->invoerkolomnr = 2;
    }
    void notitie_bewerken(int caret) override
    {
        if (!w_.sheet_ || !w_.grid_) return;
        sheet& s = *w_.sheet_;
        s.kolomnr = s.tekstkolom;
        w_.grid_->zetpositie();
        w_.mypaint();
        w_.grid_->cursor.xpos = caret;
        s.startedit();
        // Set a second time because `startedit` may place the caret itself; `zetcursor` then works
        // from the wanted position.
        w_.grid_->cursor.xpos = caret;
        w_.grid_->zetcursor();
    }

    std::string frmcommondialog(int action) override { return w_.frmcommondialog(action, {}); }
    bool imp_rsu(const std::string& file, const std::string& table) override;
    bool imp_rsx(const std::string& file, const std::string& table) override;
    bool savebestekas() override { return tarnok::savebestekas(w_); }
    void frmmemo(const std::string& text, const std::string& caption, bool saving) override;
    void sethoeveelheid(double old, double quantity) override
    {
        if (w_.grid_ && w_.session().used(w_.name_))
            w_.grid_->getcalc().sethoeveelheid(w_.doc(), old, quantity, {});
    }
    merge_readers& readers() override { return readers_; }

    // The registration forms and linked documents.
    void registratie_tonen() override
    {
        if (!w_.grid_) return;
        w_.grid_->zetpositie();
        w_.scm_verversen();
        if (w_.locals_ && w_.locals_->bestektree) w_.cntzoeken_bijwerken(2);
    }
    void registratieregel_bewerken(const std::string& number) override
    {
        if (!w_.sheet_ || !w_.grid_) return;
        w_.grid_->zetpositie();
        w_.scm_verversen();
        sheet& s = *w_.sheet_;
        s.kolomnr = 1;
        // Without a number the current row is edited as it stands; with one, the edit is opened as
        // a new item carrying that number.
        if (number.empty())
            s.startedit();
        else
            s.startedit("nieuwbestekspost", number);
    }
    void formulier_tonen() override
    {
        // Only the positioning depends on the grid; the repaint and the menu update run without it
        // too.
        if (w_.grid_) w_.grid_->zetpositie();
        w_.mypaint();
        w_.menubewerk();
    }
    std::string kies_document(bool folder) override;
    void bestektree_bijwerken() override
    {
        if (w_.locals_ && w_.locals_->bestektree) w_.cntzoeken_bijwerken(2);
    }
    void bestek_openen(const std::string& path) override { w_.app_.doform("bestek1", {path}); }
    void starthelp(const std::string& path) override { tarnok::starthelp(path); }
    std::string frmregistratiedocumenten(const std::vector<std::string>& names) override
    {
        return tarnok::frmregistratiedocumenten::ask(names, &w_);
    }
    std::string createguid() override { return tarnok::createguid(); }
    std::optional<std::string> kies_printer() override;
    std::string bestekdirectory() override
    {
        return w_.app_.global ? w_.app_.global->bestekdirectory : std::string();
    }

private:
    frmbestek& w_;
    // The contexts are built when a reader asks for them, not when the face is made, so they show
    // the window as it is then. Both functions capture `this`, so the face must stay at one
    // address.
    estimates::exchange_merge_readers readers_{[this] { return bill_context_of(w_.app_, w_); },
                                               [this] { return drawing_context_of(w_.app_, w_); }};
};

} // namespace tarnok
