// The administration member of the document window and the commands it serves.

#include "window/frmbestek_admi_p.h"

#include "admin/forms/frmInfoAdmi.h"
#include "admin/forms/frmInvoegenKeet.h"
#include "admin/forms/frmMemoAdmi.h"
#include "admin/forms/frminvoerweekrapport.h"
#include "admin/forms/frmtermijnvastleggen.h"
#include "admin/forms/report_foot_forms.h"
#include "admin/properties.h"
#include "admin/week_remarks.h"
#include "app/datafolder/index_rebuild.h"
#include "app/settings/ini_file.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "app/shell/window_state.h"
#include "calc/calc.h"
#include "calc/dialogs/euro.h"
#include "content/bestek_content.h"
#include "document/save_document.h"
#include "grid/lineaal.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "menus/kelm.h"
#include "menus/popup_menus.h"
#include "platform/files/folders.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"
#include "platform/xbase/table.h"
#include "window/frmbestek_p.h"
#include "window/memo/frmmemo.h"

#include <QColor>
#include <QLabel>
#include <QMainWindow>

namespace tarnok {

namespace {

// A Windows colour number (0x00BBGGRR) as a style-sheet colour.
QString css_colour(long bgr)
{
    // The lowest byte is red and the third is blue, so 0x0080ff gives red 255, green 128, blue 0
    // and the name "#ff8000". Anything above the third byte is masked away.
    return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff)).name();
}

} // namespace

// Keeps the user's place on the screen while the rows of the document are rewritten. Without
// locals or an open document there is no place to keep, and the rewrite simply runs. On either
// path it runs once.
void frmbestek::admi_face::across_rewrite(const std::function<void()>& rewrite)
{
    if (!w_.locals_ || !w_.session().used(w_.name_)) return rewrite();
    // The place must be taken before the rewrite, since afterwards the screen and the rows no
    // longer belong together.
    screen_place place = w_.screen_before_rewrite();
    rewrite();
    w_.screen_after_rewrite(place);
}

void frmbestek::admi_face::end_edit()
{
    w_.sheet_startedit("xx");
}

void frmbestek::admi_face::redraw_line()
{
    // Prints the one screen line the manager holds as current, so the caller must have the caret
    // on the changed row.
    if (w_.scm_ && w_.session().used(w_.name_)) w_.scm_->afdrukken(w_.scm_->regelnummer());
}

void frmbestek::admi_face::redraw_all()
{
    if (w_.scm_ && w_.session().used(w_.name_)) w_.scm_->afdrukken();
}

void frmbestek::admi_face::set_caption(const std::string& caption)
{
    w_.setWindowTitle(QString::fromStdString(caption));
}

void frmbestek::admi_face::set_status(const std::string& text)
{
    QLabel* label = w_.lineaal_ ? w_.lineaal_->lblAdmi : nullptr;
    if (!label) return;
    // A new report may bring the window into the administration from another module.
    if (w_.locals_ && w_.locals_->fold_mode == "ADMI") label->show();
    // Text and colours are set in any fold mode; only showing the label depends on "ADMI". This
    // method does not hide the label in the other modes.
    label->setText(QString::fromStdString(text));
    // The colours of the command bars' theme: their header background and text.
    const long back = goKelm ? goKelm->scheme_colour(1) : 0xffffff;
    // Without command bars the label falls back to black text on white.
    const long fore = goKelm ? goKelm->scheme_colour(4) : 0;
    label->setStyleSheet("background: " + css_colour(back) + "; color: " + css_colour(fore));
}

text::date frmbestek::admi_face::today() const
{
    const int day = w_.today_yyyymmdd();
    // The last two digits of the number are the day, the two before them the month, and the rest
    // is the year.
    return text::date::from_ymd(day / 10000, day / 100 % 100, day % 100);
}

int frmbestek::admi_face::frmtermijnvastleggen(int period)
{
    // This method has the same name as the dialog class, so the class needs its namespace in
    // front; the bare name would find the method.
    tarnok::frmtermijnvastleggen d(period, &w_);
    return d.vraag();
}

// Runs the memo dialog for the current row's item and returns its answer. When the document has no
// administration table or no locals, the text comes back unchanged.
std::string frmbestek::admi_face::frmMemoAdmi(const std::string& text, const std::string& caption)
{
    // The administration table is found under the document's alias with "admi" added.
    xbase::table* admi = w_.session().find(w_.name_ + "admi");
    if (!admi || !w_.locals_) return text;
    xbase::table& t = w_.session().get(w_.name_);
    // The field is tested first because a table without versie_rb would have nothing to read; such
    // a document counts as no variation.
    const bool variation =
        t.has_field("versie_rb") && text::alltrim(t.get("versie_rb").as_string()) == "*";
    // The first six characters of indicatief are the item number, so "210010CC" is looked up as
    // "210010".
    week_remarks weeks(*admi, text::left(t.get("indicatief").as_string(), 6), variation,
                       w_.locals_->admi_startdatum, w_.locals_->fold_datum, today());
    tarnok::frmMemoAdmi d(weeks, text, caption,
                          QFont(QString::fromStdString(w_.fontname()), int(w_.fontsize())), &w_);
    return d.vraag();
}

void frmbestek::admi_face::frmInfoAdmi()
{
    if (!w_.locals_ || !w_.session().used(w_.name_)) return;
    // The dialog's own administration object leaves the window's alone.
    admi_object own(w_.session(), w_, *w_.locals_, *this, w_.settings_);
    properties_env env;
    env.calc = &w_.calc_engine();
    env.ini = [](std::string_view section, std::string_view key) {
        return leesrawini(section, key);
    };
    // The place is captured when this lambda is made, before the dialog can change anything, and
    // is kept inside it for later calls. The lambda is mutable so that the captured place can be
    // handed on as non-const.
    env.refresh_window = [this, place = w_.screen_before_rewrite()]() mutable {
        w_.screen_after_rewrite(place);
        redraw_all();
        // The caption comes from the window's own administration, not from the dialog's separate
        // object, and may be missing.
        if (w_.admi_) w_.admi_->setwindowcaption();
        w_.menubewerk();
    };
    admin_properties model(w_.session(), w_, *w_.locals_, w_.settings_, own, env);
    // If the model cannot open, no dialog is shown and the menus need no update.
    if (!model.open(*this)) return;
    frmInfoAdmi_env pages;
    pages.isadmi3 = w_.settings_.isadmi3;
    // The dialog asks for this panel when it needs it, and the parent widget it is made under owns
    // it. The text that the panel reports is dropped, as the dialog only wants to know that a
    // conversion took place.
    pages.euro_panel = [this](QWidget* parent, std::function<void()> converted) -> QWidget* {
        return new euro(
            dynamic_cast<tarnok::calc*>(&w_.calc_engine()), w_.locals_.get(),
            [] { return std::string(); }, [converted](const std::string&) { converted(); },
            parent);
    };
    pages.ondertekening = [this] { w_.frmondertekeningadmi(); };
    tarnok::frmInfoAdmi d(model, pages, &w_);
    d.exec();
    // The print items ask whether the active form administers, which no form is while
    // the dialog is open.
    w_.menubeeld();
}

// Returns the chosen path. The ordinary choice goes through the window's common dialog; a merge
// asks directly, with its own filter and starting folder.
std::string frmbestek::admi_face::choose_administration(bool merge)
{
    if (!merge) return w_.frmcommondialog(7, {});
    ui::file_request r;
    r.filters = {{"Administratie", "*.BST"}};
    r.default_extension = ".BST";
    // With an error code, is_directory answers false for a missing or unreachable folder instead
    // of throwing, and the request then keeps its default folder.
    std::error_code ec;
    if (w_.app_.global && std::filesystem::is_directory(w_.app_.global->bestekdirectory, ec))
        r.folder = w_.app_.global->bestekdirectory;
    const std::optional<ui::file_choice> c = ui::current().choose_file(r);
    // A cancelled choice becomes an empty string.
    return c ? c->path : std::string();
}

int frmbestek::admi_face::frmInvoegenKeet(int first, int last)
{
    tarnok::frmInvoegenKeet d(first, last, &w_);
    return d.vraag();
}

// Fills the week report form's environment from the window and opens the form. It returns false at
// once when locals, administration or document are missing, as the pointers below need all three.
bool frmbestek::admi_face::frminvoerweekrapport(const std::string& keuze)
{
    if (!w_.locals_ || !w_.admi_ || !w_.session().used(w_.name_)) return false;
    weekrapport_env env;
    // The pointers and lambdas refer to the window's live session, locals, administration and this
    // object, so these must exist for as long as the form uses the environment.
    env.session = &w_.session();
    env.alias = w_.name_;
    env.l = w_.locals_.get();
    env.admi = w_.admi_.get();
    env.data_folder = data_folder_of(w_.settings_);
    env.today = [this] { return today(); };
    if (w_.app_.global) {
        env.extra_tabs = w_.app_.global->extratabsweekrapport;
        env.laatste_week_plus_een = w_.app_.global->openlaatsteweekpluseen;
        env.melding_termijn = w_.app_.global->ismeldingtermijnmaken;
    }
    env.ini = [](std::string_view key) { return leesrawini("weekrapport", key); };
    env.testforeditobject = [this] { return w_.testforeditobject(); };
    env.ischanged = [this] { w_.set_ischanged(true); };
    env.username = username();
    env.temp_folder = files::temp_folder();
    env.calc = &w_.calc_engine();
    env.stamgegevens = [this](const std::string& form, const std::string& value) {
        w_.app_.doform(form, {value});
    };
    env.popuptextbox = [](bool has_selection) {
        if (!goKelm) return;
        // The menu is filled before its pad is looked up, so that it fits the present selection;
        // without a pad nothing pops up.
        menu_popuptextbox(*goKelm, has_selection);
        if (commandbar::pad* pad = goKelm->omenupad(popup_textbox_pad)) pad->popup_at_pointer();
    };
    if (w_.app_.settings)
        env.placement = [this](QWidget& form) -> std::shared_ptr<void> {
            // The form can hold this object without knowing its type, and the shared pointer still
            // destroys it as a formextensions. Without a settings store, env.placement stays
            // empty.
            return std::make_shared<formextensions>(form, *w_.app_.settings, w_.app_.mainwindow());
        };
    return FRMINVOERWEEKRAPPORT::open(std::move(env), keuze, &w_);
}

void frmbestek::admi_face::frmmemo(const std::string& text, const std::string& caption)
{
    if (!goKelm) return;
    memo_env env;
    env.start_folder = std::filesystem::current_path();
    env.preview = w_.app_.memo_preview;
    frmmemo::open_modal(*goKelm, env, text, caption, true);
}

void frmbestek::frmondertekeningadmi()
{
    if (!locals_ || !session().used(name_)) return;
    tarnok::frmondertekeningadmi d(session().find(name_ + "admi"), this);
    d.exec();
    // The document counts as changed only after a save in the dialog; closing it otherwise leaves
    // the flag as it was.
    if (d.saved) set_ischanged(true);
    // Whatever table the dialog left selected, the document's own is current again for the code
    // that follows.
    session().select(name_);
}

void frmbestek::frmvoetregelsadmi()
{
    if (!locals_ || !session().used(name_)) return;
    // This dialog works on the document's table itself, where frmondertekeningadmi works on the
    // "admi" table.
    tarnok::frmvoetregelsadmi d(&session().get(name_), this);
    d.exec();
    if (d.saved) set_ischanged(true);
    session().select(name_);
}

bool frmbestek::admi_face::savebestek(const std::string& action, bool automatic)
{
    return tarnok::savebestek(w_, action, automatic);
}

bool frmbestek::admi_face::savebestekas(const std::string& action)
{
    return tarnok::savebestekas(w_, action);
}

void frmbestek::admi_face::recalcall()
{
    w_.calc_engine().recalcall();
}

void frmbestek::admi_face::scope()
{
    w_.scope(0);
}

void frmbestek::admi_face::mychangeview(const std::string& view, bool repaint)
{
    w_.mychangeview(view, repaint);
}

void frmbestek::admi_face::reindex()
{
    // indexbst receives only the session, not an alias, so the document's table has to be the
    // selected one first.
    w_.session().select(w_.name_);
    indexbst(w_.session());
}

void frmbestek::admi_face::keypress(int code, int shift)
{
    w_.KeyPress(code, shift);
}

void frmbestek::admi_face::addbestekspost()
{
    if (w_.bestek_) w_.bestek_->addbestekspost();
}

void frmbestek::admi_face::zetpositie()
{
    w_.grid().zetpositie();
}

void frmbestek::admi_face::postafdrukken()
{
    if (w_.sheet_ && w_.session().used(w_.name_)) w_.sheet_->postafdrukken();
}

// Moves from a heading to the first full item row, switches to the week report view and puts the
// caret there. The caret is placed before the view change, because that change keeps the caret's
// line.
void frmbestek::admi_face::caret_below_headings()
{
    if (!w_.sheet_ || !w_.grid_ || !w_.scm_ || !w_.session().used(w_.name_)) return;
    xbase::table& t = w_.session().get(w_.name_);
    // The caret on the current row's screen line, which the view change keeps; a report
    // started outside part "23" took the row off the screen, which then starts at it.
    const auto caret_here = [this, &t] {
        if (t.eof()) return;
        // The record number is noted because the screen calls below can move the table; the row is
        // restored at the end.
        const long rec = t.recno();
        int line = 0;
        // The first screen line of the record wins, as the loop stops once line is set. Zero means
        // that the row is not on the screen.
        for (int n = 1; n <= w_.scm_->regelaantal() && !line; ++n)
            if (w_.scm_->regels[std::size_t(n)].recno == rec) line = n;
        // A line that starts at or below bestekbottom does not count as visible, and the page is
        // then begun anew at the row.
        if (line > 0 && w_.scm_->regels[std::size_t(line)].y < w_.grid_->bestekbottom)
            w_.scm_->set_regelnummer(line);
        else
            w_.scm_->startpagina();
        t.go(rec);
    };
    // Headings have a shorter number: "21" padded to six is trimmed back to length 2 and skipped,
    // while "210010" has length 6 and ends the loop. So does another part or the end of the table.
    while (!t.eof() && text::alltrim(t.get("bestekdeel").as_string()) == "23" &&
           text::len(text::rtrim(text::left(t.get("indicatief").as_string(), 6))) < 6)
        t.skip();
    caret_here();
    w_.mychangeview("weekrapport", true);
    // In the new view a row with regelnr 0 is stepped over once, and the caret is placed again on
    // the row after it.
    if (!t.eof() && t.get("regelnr").as_number() == 0) {
        t.skip();
        caret_here();
    }
    w_.sheet_->bestekdeel = "xx";
    w_.sheet_->zethuidigeindeling();
}

void frmbestek::admi_face::edit_first_column()
{
    if (!w_.sheet_) return;
    // The user types the new entry at once, wherever the keyboard was before.
    w_.bestekfocus();
    w_.scm_verversen();
    w_.sheet_->kolomnr = 1;
    w_.sheet_->startedit();
}

void frmbestek::admi_face::knopaanpassen(const std::string& command)
{
    if (w_.grid_) w_.grid_->knopaanpassen(command);
}

undo_interface* frmbestek::admi_face::undo()
{
    return w_.journal();
}

std::string frmbestek::admi_face::username() const
{
    return w_.app_.username;
}

// Makes the face before the administration, which refers to it. The caller must have set locals_,
// because it is dereferenced without a test.
void frmbestek::make_admi()
{
    admi_face_ = std::make_unique<admi_face>(*this);
    admi_ = std::make_unique<admi_object>(session(), *this, *locals_, *admi_face_, settings_);
}

// Gives the caller an administration of its own beside the window's, on the same session, locals
// and face. It returns null while there are no locals.
std::unique_ptr<tarnok::admi> frmbestek::new_admi()
{
    if (!locals_) return nullptr;
    // An existing face is kept, since the window's own administration still refers to it.
    if (!admi_face_) admi_face_ = std::make_unique<admi_face>(*this);
    return std::make_unique<admi_object>(session(), *this, *locals_, *admi_face_, settings_);
}

tarnok::admi* frmbestek::window_admi()
{
    return admi_.get();
}

// A nonzero today_ takes the place of the real day. Both the administration and the calculation
// ask here, so they agree on the date.
int frmbestek::today_yyyymmdd() const
{
    return today_ ? today_ : calc_window().today_yyyymmdd();
}

// Because it falls back on the base class's administration, callers get a reference at any time,
// also before a document has one.
tarnok::admi& frmbestek::grid_face::getadmi()
{
    if (w_.admi_) return *w_.admi_;
    return document_window::getadmi();
}

void frmbestek::bind_event_methods()
{
    using commandbar::argument;
    methods_.bind("copydeficode", [this](const std::vector<argument>&) {
        copydeficode();
        return argument(true);
    });
    // Each runs on the opened document's administration; without one nothing happens.
    const auto bind = [this](const char* name, void (admi_object::*op)(),
                             bool print_items = false) {
        // The tests run at each call and not when binding, since the administration can be made or
        // replaced later. The pointer to the method is captured by value and applied to the object
        // of that moment.
        admi_methods_.bind(name, [this, op, print_items](const std::vector<argument>&) {
            if (admi_ && locals_ && session().used(name_)) {
                ((*admi_).*op)();
                // Only setnextday is bound with print_items set, so the menus are brought up to
                // date after that command alone.
                if (print_items) menubeeld();
            }
            // The result tells whether an administration exists, not whether the command ran.
            return argument(admi_ != nullptr);
        });
    };
    bind("setgereed", &admi_object::setgereed);
    bind("setnextday", &admi_object::setnextday, true);
    bind("setprevday", &admi_object::setprevday);
    bind("setwindowcaption", &admi_object::setwindowcaption);
    bind("addextradeclaratie", &admi_object::addextradeclaratie);
    bind("addkorting", &admi_object::addkorting);
    bind("setafgerond", &admi_object::setafgerond);
    bind("opmerking", &admi_object::opmerking);
    bind("addbestekswijziging", &admi_object::addbestekswijziging);
    bind("invullendagweekrapport", &admi_object::invullendagweekrapport);
    bind("invoegenkeetadministratie", &admi_object::invoegenkeetadministratie);
    bind("samenvoegenadministratie", &admi_object::samenvoegenadministratie);
}

} // namespace tarnok
