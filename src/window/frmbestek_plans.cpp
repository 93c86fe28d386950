// The document window under its plans: the `bestek` object made with the plan
// operations, the face they call, and the commands of the plan menus.

#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "app/windows/properties.h"
#include "document/document_table.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "plans/plans.h"
#include "platform/text/strings.h"
#include "rawexchange/rawxml_reader.h"
#include "rawexchange/reader.h"
#include "window/exchange_formats.h"
#include "window/frmbestek.h"
#include "window/frmbestek_p.h"
#include "window/frmbestek_plans_p.h"
#include "window/memo/frmmemo.h"

#include <QPrintDialog>
#include <QPrinter>

namespace tarnok {

// Makes a new `plans` object on every call and drops the one before it, so a pointer got from
// `bestek_` earlier is dead afterwards. The face is made once and kept, since `plans` is handed a
// reference to it. `locals_` and `content_face_` must exist before the call: both are dereferenced
// here.
void frmbestek::make_bestek()
{
    if (!plan_face_) plan_face_ = std::make_unique<plan_face>(*this);
    // A copy, so that the fallback folder below reaches `plans` without being written back into
    // `settings_`.
    document_settings s = settings_;
    if (s.data_folder.empty()) s.data_folder = files_.datadirectory;
    s.isdirectaccess = files_.isdirectaccess;
    bestek_ = std::make_unique<plans>(session(), *this, *locals_, *content_face_, *plan_face_, s);
}

// Ties the command names of the plan menus to handlers. The handlers capture the window and look
// `bestek_` up when they run, so they follow a `make_bestek` that comes later. The `dynamic_cast`
// gives null both when there is no object and when it is not a `plans`, and the command is then
// skipped.
void frmbestek::bind_plan_methods()
{
    using commandbar::argument;
    bestek_methods_.bind("invoegenkeuringsplan", [this](const std::vector<argument>& a) {
        auto* p = dynamic_cast<plans*>(bestek_.get());
        if (!p || !locals_ || locals_->isreadonly) return argument(false);
        const double action = commandbar::number_argument(a, 0);
        // Action 0 becomes 1, and a fraction is cut off: 2 stays 2 and 2.7 becomes 2.
        const bool done = p->invoegenkeuringsplan(action == 0 ? 1 : static_cast<int>(action));
        // A table opened again has lost the view's filter: the view puts it back.
        scope(0);
        scm_verversen();
        return argument(done);
    });
    bestek_methods_.bind("invoegenvgplan", [this](const std::vector<argument>& a) {
        auto* p = dynamic_cast<plans*>(bestek_.get());
        if (!p || !locals_ || locals_->isreadonly) return argument(false);
        const double action = commandbar::number_argument(a, 0);
        const bool done = p->invoegenvgplan(action == 0 ? 1 : static_cast<int>(action));
        // A table opened again has lost the view's filter: the view puts it back.
        scope(0);
        scm_verversen();
        return argument(done);
    });
    // Makes a handler out of a `plans` method without arguments. With `changes` set, a read-only
    // document skips the method. The answer is true either way, so the caller cannot tell a
    // skipped command from one that ran. `op` and `changes` are captured by value because the
    // handler lives on after this function returns.
    auto plain = [this](void (plans::*op)(), bool changes) {
        return [this, op, changes](const std::vector<argument>&) {
            auto* p = dynamic_cast<plans*>(bestek_.get());
            if (p && locals_ && !(changes && locals_->isreadonly)) (p->*op)();
            return argument(true);
        };
    };
    bestek_methods_.bind("addbepaling", plain(&plans::addbepaling, true));
    bestek_methods_.bind("ledenopeenvolgendnummeren",
                         plain(&plans::ledenopeenvolgendnummeren, true));
    bestek_methods_.bind("aantekeninginvoegen", plain(&plans::aantekeninginvoegen, true));
    bestek_methods_.bind("aantekeningwissen", plain(&plans::aantekeningwissen, true));
    // The counterpart of `plain` for methods that report success: a refusal gives false, otherwise
    // the method's own answer is passed on. The view is restored even when the method answers
    // false.
    auto merge = [this](bool (plans::*op)()) {
        return [this, op](const std::vector<argument>&) {
            auto* p = dynamic_cast<plans*>(bestek_.get());
            if (!p || !locals_ || locals_->isreadonly) return argument(false);
            const bool done = (p->*op)();
            // The filter comes back before the screen rows are refreshed, so that the refresh
            // works on the filtered table.
            scope(0);
            scm_verversen();
            return argument(done);
        };
    };
    // The registration forms and the linked documents.
    bestek_methods_.bind("invoegenregistratieformulieren", [this](const std::vector<argument>&) {
        auto* p = dynamic_cast<plans*>(bestek_.get());
        if (!p || !locals_ || locals_->isreadonly) return argument(false);
        const bool done = p->invoegenregistratieformulieren();
        // A table opened again has lost the view's filter: the view puts it back.
        scope(0);
        scm_verversen();
        return argument(done);
    });
    bestek_methods_.bind("insertdocument", [this](const std::vector<argument>& a) {
        auto* p = dynamic_cast<plans*>(bestek_.get());
        // The write goes ahead only on a document that is not read-only; the answer is true in
        // both cases.
        if (p && locals_ && !locals_->isreadonly)
            p->insertdocument(commandbar::logical_argument(a, 0));
        return argument(true);
    });
    bestek_methods_.bind("deldocument", [this](const std::vector<argument>& a) {
        auto* p = dynamic_cast<plans*>(bestek_.get());
        if (p && locals_ && !locals_->isreadonly)
            p->deldocument(commandbar::text_argument(a, 0), commandbar::text_argument(a, 1));
        return argument(true);
    });
    // Opening changes nothing in the document's own rows from here, so there is no read-only test
    // as in the handlers that insert or delete.
    bestek_methods_.bind("documentopenen", [this](const std::vector<argument>& a) {
        auto* p = dynamic_cast<plans*>(bestek_.get());
        if (!p) return argument(true);
        // The second argument picks the kind: true opens the name as a registration document,
        // false as an ordinary linked one.
        if (commandbar::logical_argument(a, 1))
            p->registratiedocumentopenen(commandbar::text_argument(a, 0));
        else
            p->documentopenen(commandbar::text_argument(a, 0));
        return argument(true);
    });
    // Printing is called on `bestek_` itself, without a cast to `plans`, so it needs no more than
    // that some document object exists.
    bestek_methods_.bind("documentafdrukken", [this](const std::vector<argument>& a) {
        if (bestek_)
            bestek_->documentafdrukken(commandbar::text_argument(a, 0),
                                       commandbar::logical_argument(a, 1),
                                       commandbar::text_argument(a, 2));
        return argument(true);
    });
    // The spreadsheet link's form of the document, by its name: it is not there until the
    // spreadsheet link registers it.
    bestek_methods_.bind("excel", [this](const std::vector<argument>&) {
        app_.doform("eigenschappen");
        return argument(true);
    });
    bestek_methods_.bind("insertregistratiedocument", [this](const std::vector<argument>&) {
        auto* p = dynamic_cast<plans*>(bestek_.get());
        if (p && locals_ && !locals_->isreadonly) p->insertregistratiedocument();
        return argument(true);
    });
    bestek_methods_.bind(
        "nieuweversieregistratiedocument", [this](const std::vector<argument>& a) {
            auto* p = dynamic_cast<plans*>(bestek_.get());
            if (p && locals_ && !locals_->isreadonly)
                p->nieuweversieregistratiedocument(commandbar::text_argument(a, 0),
                                                   commandbar::logical_argument(a, 1));
            return argument(true);
        });
    // Captures nothing: the properties are shown from the path alone and need no `bestek_` or
    // `locals_`.
    bestek_methods_.bind("documenteigenschappen", [](const std::vector<argument>& a) {
        documenteigenschappen(commandbar::text_argument(a, 0));
        return argument(true);
    });
    bestek_methods_.bind("invoegennota", merge(&plans::invoegennota));
    bestek_methods_.bind("invoegenravendul", merge(&plans::invoegenravendul));
    bestek_methods_.bind("invoegenrawautocad", merge(&plans::invoegenrawautocad));
}

namespace {

// The notice read by `imp_rsx` names its table by its own alias; the window's settings
// object is not touched.
class notice_exchange : public raw::exchange_window
{
public:
    notice_exchange(frmbestek& w, std::string alias)
        : w_(w), alias_(std::move(alias)), locals_(w.window_locals())
    {
    }
    std::string alias() const override { return alias_; }
    tarnok::locals& locals() override { return locals_; }
    std::string name() const override { return alias_; }
    raw::registration registration_values() const override { return reg_; }
    void set_registration_values(const raw::registration& r) override { reg_ = r; }

private:
    frmbestek& w_;
    std::string alias_;
    // Held by value: what the reader changes through `locals()` goes away with this object.
    tarnok::locals locals_;
    raw::registration reg_;
};

} // namespace

bool frmbestek::plan_face::imp_rsu(const std::string& file, const std::string& table)
{
    raw::exchange_context c = exchange_context_of(w_.app_);
    raw::rsu_read_args args;
    args.tcrsufile = file;
    args.tctmppathfile = table;
    const bool read = raw::imp_rsu(c, args).result;
    return read;
}

bool frmbestek::plan_face::imp_rsx(const std::string& file, const std::string& table)
{
    raw::exchange_context c = exchange_context_of(w_.app_);
    // The alias is the last part of the table's path: "work/n1" gives "n1".
    notice_exchange target(w_, std::filesystem::path(table).filename().string());
    raw::rsx_read_args a;
    a.file = file;
    a.working = table;
    a.program_folder = w_.app_.program_folder();
    a.v_isbestek = w_.files().v_isbestek;
    const raw::rsx_read_result r = raw::imp_rsx(c, target, a);
    // Both flags must be set; a read that returns with only one of them counts as failed.
    return r.result && r.llsucces;
}

void frmbestek::plan_face::frmmemo(const std::string& text, const std::string& caption,
                                   bool saving)
{
    // Without the main object there is no owner for the modal window, and the text is not shown.
    if (!goKelm) return;
    memo_env env;
    env.editor_stays_open = [this] { return w_.testforeditobject(); };
    env.start_folder = std::filesystem::current_path();
    env.preview = w_.app_.memo_preview;
    tarnok::frmmemo::open_modal(*goKelm, env, text, caption, saving);
}

// Below the current plan line, or the item's text line, room is made for a new line and
// the number column is opened on it.
void frmbestek::nieuwe_kpregel()
{
    if (!sheet_ || !scm_ || !session().used(name_)) return;
    sheet& sh = *sheet_;
    xbase::table& t = doc();
    // A sheet that has no row height yet counts as 15 pixels a row.
    const int h = sh.ypixeltorow > 0 ? sh.ypixeltorow : 15;
    std::vector<schermregel>& lines = scm_->regels;
    int line = scm_->regelnummer();
    int top = grid_->cursor.top;
    if (t.get("regelnr").as_number() == 0 && line > 1) {
        --line;
        top -= h;
    }
    // A screen line with a record number of 0 or less has no record behind it, and there is
    // nothing to put a new line under.
    if (line < 1 || line >= static_cast<int>(lines.size()) || lines[line].recno <= 0) return;
    t.go(lines[line].recno);
    const long start = t.recno();
    const std::string package = t.get("wpakket").as_string();
    const std::string item = text::left(t.get("indicatief").as_string(), 6);
    // Walks down the screen lines that belong to the same item: text or KP lines with the same
    // first six characters and a package not above the starting one. The starting line is counted
    // too, so from 45 with three matching lines of 15 pixels `top` ends at 90, just under the
    // last.
    for (int n = line; n <= scm_->regelaantal() && n < static_cast<int>(lines.size()); ++n) {
        if (lines[n].recno <= 0) break;
        t.go(lines[n].recno);
        const std::string ind = t.get("indicatief").as_string();
        const bool text_or_plan =
            t.get("regelnr").as_number() != 0 || document::position_code(text::rtrim(ind)) == "KP";
        if (!text_or_plan || text::left(ind, 6) != item || t.get("wpakket").as_string() > package)
            break;
        top += h;
    }
    // The walk moved the table's record pointer; painting and editing must find it on the starting
    // line again.
    t.go(start);
    // No room is left under the item, so the new line goes five rows above the bottom edge: a
    // bottom of 600 with rows of 15 gives 525.
    if (top >= grid_->bestekbottom) {
        top = grid_->bestekbottom - 5 * h;
        mypaint();
    }
    // Set after the repaint above, so that the position worked out here is the one that stands.
    grid_->cursor.top = top;
    sh.scrollen(top, grid_->height, -1);
    // Prints an empty text over the strip from `top` to `top + h`, one row high, before the lines
    // are drawn over it.
    sh.printex(3, std::string(), sh.kantlijn, top, grid_->width, top + h);
    sh.afdrukkenlijnen(0, 0, 2);
    sh.kolomnr = 3;
    // The column list can be shorter than this or hold an empty slot. The column's text is emptied
    // before the edit starts, so that the new line does not begin with that of another.
    if (sh.kolomnr < static_cast<int>(sh.kolom.size()) && sh.kolom[sh.kolomnr]) {
        sh.kolom[sh.kolomnr]->afdruk.clear();
        sh.kolom[sh.kolomnr]->afdrukx = 1;
    }
    sh.startedit("nieuwkpregel");
}

// Gives the chosen path. A folder choice that is cancelled gives an empty string.
std::string frmbestek::plan_face::kies_document(bool folder)
{
    if (!folder) return w_.frmcommondialog(13, {});
    ui::file_request r;
    r.mode = ui::file_request::kind::folder;
    r.title = "Map toevoegen";
    r.text = "Selecteer een map";
    const std::optional<ui::file_choice> choice = ui::current().choose_file(r);
    return choice ? choice->path : std::string();
}

// Gives no value when the dialog is cancelled. Only the printer's name is handed on; other choices
// made in the dialog end with the local `QPrinter`.
std::optional<std::string> frmbestek::plan_face::kies_printer()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, &w_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return printer.printerName().toStdString();
}

} // namespace tarnok
