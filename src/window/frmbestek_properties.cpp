// The document properties dialog as the window opens it: its pages over this window's
// table and settings, the window's caption, view filter, scroll bar and repaint.
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "calc/calc.h"
#include "calc/dialogs/euro.h"
#include "document/admi.h"
#include "document/forms/frminfobestek.h"
#include "document/normalise.h"

#include "window/frmbestek.h"
#include "window/frmbestek_p.h"

namespace tarnok {

namespace {

class window_properties : public properties_window
{
public:
    window_properties(frmbestek& w, application& app, const std::function<void()>& normalise)
        : w_(w), app_(app), normalise_(normalise), place_(w.screen_before_rewrite())
    {
    }
    std::string name() const override { return w_.name(); }
    std::string originalfilename() const override { return w_.originalfilename(); }
    void normalise() override { normalise_(); }
    void zetpositie() override { w_.grid().zetpositie(); }
    void mypaint() override { w_.mypaint(); }
    void set_ischanged() override { w_.set_ischanged(true); }
    void set_caption(const std::string& caption) override
    {
        w_.setWindowTitle(QString::fromStdString(caption));
    }
    // More layers writes the table anew and asks for the view filter again: the screen
    // goes back on the same rows.
    void scope(int repaint) override
    {
        w_.scope(repaint);
        w_.screen_after_rewrite(place_);
    }
    std::string getcalcdirname(double calcset) override { return app_.getcalcdirname(calcset); }

private:
    frmbestek& w_;
    application& app_;
    std::function<void()> normalise_;
    frmbestek::screen_place place_;
};

} // namespace

void frmbestek::eigenschappen()
{
    if (!locals_ || !session().used(name_) || testforeditobject()) return;
    if (locals_->fold_mode == "ADMI") {
        grid_->getadmi().infoadmi();
        return;
    }
    const rawglobals* g = app_.global.get();
    calc_interface& engine = calc_engine_ ? *calc_engine_ : calc_;
    window_properties host(*this, app_, [this, &engine] {
        normalise_open_document(session(), *this, *locals_, settings_, engine, app_.global.get());
    });
    frminfobestek_context ctx{session(), host, *locals_, engine};
    if (g) {
        ctx.modes = {g->isvaluta, g->issap, g->isrvld};
        ctx.isbeheerder = g->isbeheerder;
    }
    ctx.calcsets = calcsets_of(grid_->getdata());
    // The conversion panel works on this window, the active one while the dialog is open.
    ctx.euro_panel = properties_euro_panel(engine, locals_.get());
    frminfobestek::open(ctx, this);
}

} // namespace tarnok
