// What a print job reads of the document window it prints.

#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "content/bestek_content.h"
#include "document/locals.h"
#include "grid/sheet.h"
#include "menus/kelm.h"
#include "print/engine/document_values.h"
#include "window/frmbestek.h"
#include "window/memo/frmmemo.h"

#include <filesystem>

namespace tarnok {

// Without a document object the answer is false, the same as for a document without double items.
bool frmbestek::checkdubbeleposten() const
{
    return bestek_ && bestek_->checkdubbeleposten();
}

// The window keeps ownership. The pointer is null until `make_bestek` has run and stops being
// valid when that runs again.
bestek* frmbestek::print_bestek() const
{
    return bestek_.get();
}

master_data* frmbestek::print_master_data() const
{
    return app_.data.get();
}

// Fills the values in layers: the defaults, the program's settings if they are loaded, the sheet's
// scale, and last the document's locals, which get the earlier layers passed in.
print_document_values frmbestek::values() const
{
    print_document_values v;
    if (app_.global) {
        v.isvaluta = app_.global->isvaluta;
        v.issap = app_.global->issap;
        v.extelementnr = app_.global->extelementnr;
        v.levprijzen = app_.global->levprijzen;
        v.ishoeveelhedenonderbouwing3cijfers = app_.global->ishoeveelhedenonderbouwing3cijfers;
        v.iscalcvrijdeel = app_.global->iscalcvrijdeel;
        v.calccontrolebedrag = app_.global->calccontrolebedrag;
    }
    // A scale of zero or less is not taken over, so the default stays.
    if (sheet_ && sheet_->pixelspercm > 0) v.pixelspercm = sheet_->pixelspercm;
    // A window that never made its locals has the start values of a fresh document.
    if (!locals_) return v;
    return document_values_of(*locals_, v);
}

xbase::session* frmbestek::document_session() const
{
    return &app_.session();
}

// Unlike the memo of the plan face, this one sets no `editor_stays_open` check.
void frmbestek::memo_window(const std::string& text, const std::string& caption,
                            bool may_save) const
{
    if (!goKelm) return;
    memo_env env;
    env.start_folder = std::filesystem::current_path();
    env.preview = app_.memo_preview;
    tarnok::frmmemo::open_modal(*goKelm, env, text, caption, may_save);
}

// Gives an empty string when there is no document object.
std::string frmbestek::versiehoofdcode(const std::string& hoofdcode) const
{
    return bestek_ ? bestek_->versiehoofdcode(app_.session(), hoofdcode) : std::string();
}

} // namespace tarnok
