#include "window/frmbestek.h"

#include "app/procedures/questions.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "calc/calc.h"
#include "document/master_data.h"
#include "window/journal/undo.h"

namespace tarnok {

namespace {

struct neutral_data
{
    neutral_master_data neutral;
};

// The engine of one window, with what it asks of the window.
class window_calc : private neutral_data, public calc_window, public calc
{
public:
    window_calc(frmbestek& w, xbase::session& s, locals& l, master_data* data,
                calc_settings settings)
        : calc(s, w.name(), l, data ? *data : neutral, std::move(settings), this), w_(w)
    {
    }
    void repaint() override { w_.scm_verversen(); }
    void redraw_item() override { w_.scm_verversen(); }
    void status(const std::string& message) override { zetmessage(message); }
    bool ask_yes_no(const std::string& question, const std::string& title) override
    {
        return xakkoord(question, title, 4 + 32) == "J";
    }
    undo_interface* undo() override { return w_.journal(); }

private:
    frmbestek& w_;
};

calc_settings settings_of(const rawglobals* g, const std::filesystem::path& data_folder)
{
    calc_settings c;
    c.data_folder = data_folder;
    if (!g) return c;
    c.levprijzen = g->levprijzen;
    c.extelementnr = g->extelementnr;
    c.issap = g->issap;
    c.ishoeveelhedenonderbouwing3cijfers = g->ishoeveelhedenonderbouwing3cijfers;
    c.isvolgpostaanpassen = g->isvolgpostaanpassen;
    c.decimalenproductie = g->decimalenproductie;
    return c;
}

} // namespace

void frmbestek::make_calc(tarnok::locals& l)
{
    auto engine =
        std::make_unique<window_calc>(*this, session(), l, app_.data.get(),
                                      settings_of(app_.global.get(), files_.datadirectory));
    if (!calc_engine_ || calc_engine_ == engine_.get()) calc_engine_ = engine.get();
    engine_ = std::move(engine);
}

calc_interface& frmbestek::calc_engine()
{
    return calc_engine_ ? *calc_engine_ : calc_;
}

} // namespace tarnok
