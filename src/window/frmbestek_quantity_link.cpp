// The window's link of quantities to a workbook: the exchange's `cusexcel` over this
// document window's engine, repaint and memo window.
#include "app/shell/application.h"
#include "exchange/forms/workbook_link.h"
#include "menus/kelm.h"
#include "window/frmbestek.h"
#include "window/memo/frmmemo.h"

namespace tarnok {

spreadsheet_link& frmbestek::quantity_link()
{
    if (quantity_link_) return *quantity_link_;
    workbook_link_env env;
    env.calc = [this]() -> calc_interface& { return calc_engine(); };
    env.mypaint = [this] { mypaint(); };
    env.memo = [this](const std::string& log) {
        if (!goKelm) return;
        memo_env m;
        m.editor_stays_open = [this] { return testforeditobject(); };
        m.start_folder = std::filesystem::current_path();
        m.preview = app_.memo_preview;
        frmmemo::open_modal(*goKelm, m, log, "Excel-koppeling", true);
    };
    env.parent = this;
    quantity_link_ = std::make_shared<cusexcel>(std::move(env));
    return *quantity_link_;
}

} // namespace tarnok
