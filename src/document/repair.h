#pragma once
// `bestek.herbouwen`: the check and repair of a document window's table. The steps the
// options dialog selects run in one fixed order; the table is packed midway and the
// window's undo journal is emptied at the end, so a repair cannot be undone. What the
// repair needs of the window, the engine and the master data comes in through the
// interfaces below; the report is returned as well as shown.

#include "document/calc_interface.h"
#include "document/master_data.h"
#include "platform/xbase/session.h"

#include <filesystem>
#include <string>

namespace tarnok {

// What the repair asks of its document window.
class repair_host
{
public:
    virtual ~repair_host() = default;
    // An in-place cell editor that stays open: true (the repair then does nothing).
    virtual bool testforeditobject() = 0;
    // The options dialog; its option text, empty when cancelled.
    virtual std::string frmherbouwen(bool multi_layer) = 0;
    // `bestek.removedeficodes`: the hidden deficode choices removed.
    virtual void removedeficodes() = 0;
    virtual void busy(bool on) = 0;
    // The vertical scroll bar set on the current row and the grid repainted.
    virtual void zetpositie_mypaint() = 0;
    virtual void undo_reset() = 0;
    // The report in the memo window, saving to a file allowed.
    virtual void frmmemo(const std::string& caption, const std::string& text) = 0;
};

// The settings of the document and the program the steps read.
struct repair_settings
{
    std::string alias;        // the window's name: its document table
    std::string view_filter;  // locals.fold_scope: made again on the table when it ends
    bool multi_layer = false; // locals.level
    int iscalcauto = 1;       // locals.iscalcauto
    int prijs_decimals = 2;   // locals.prijs_decimals
    int s_versie = 2010;      // locals.s_versie, the catalogue year
    double calcset = 0;       // locals.calcset
    std::string regelsoort = "CC,VG,KP,QQ,ZZ,OA,OB,OC,FF";
    bool hoeveelheden3cijfers = false; // ishoeveelhedenonderbouwing3cijfers
    std::filesystem::path data_folder; // index.dbf, subsets.dbf, dbstk*.dbf
    // The newest general bestek file and its template variant; empty: none.
    std::filesystem::path abb_bestek, abb_bestek_d;
    std::filesystem::path error_log; // errorlog.dbf, written only when it exists
};

struct repair_services
{
    xbase::session& s;
    repair_host& host;
    calc_interface& calc;
    master_data& data;
};

// False when an open cell editor cannot be closed or the options are cancelled (nothing
// changed); true after a run, with the report in `report` when given.
bool herbouwen(const repair_services& services, const repair_settings& settings,
               std::string* report = nullptr);

} // namespace tarnok
