/*
 * Connects the calculation engine to one document window. The engine class is both the calculation
 * itself and the object it calls back for repainting, dialogs, entries, settings and pasting, so
 * control runs from a menu command to the engine and from there back into the window. The window
 * owns the engine, makes it anew for given locals and binds the menu commands by name. A second
 * pointer tells which engine is in use; commands run only while that is the window's own.
 */
#include "window/frmbestek.h"

#include "app/datafolder/temp_tables.h"
#include "app/dialogs/dialog_setup.h"
#include "app/procedures/error_resume.h"
#include "app/procedures/login_question.h"
#include "app/procedures/progress.h"
#include "app/procedures/questions.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "app/shell/window_state.h"
#include "calc/calc.h"
#include "calc/dialogs/frmafronding.h"
#include "calc/dialogs/frmeindprijs.h"
#include "calc/dialogs/frmformule.h"
#include "calc/dialogs/frmformuletarief2.h"
#include "calc/dialogs/frmindexeren.h"
#include "calc/dialogs/frmindexerentarieven.h"
#include "calc/dialogs/frmmatch.h"
#include "calc/dialogs/frmmeetstaat.h"
#include "calc/dialogs/frmopslagelement.h"
#include "content/bestek_content.h"
#include "document/master_data.h"
#include "exchange/material_list.h"
#include "grid/columns/item_columns.h"
#include "grid/kolomkeuze.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "menus/kelm.h"
#include "menus/toolbars.h"
#include "platform/files/folders.h"
#include "platform/gdi/colours.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "rawexchange/tender_schedule_read.h"
#include "window/exchange_formats.h"
#include "window/journal/undo.h"
#include "window/memo/frmmemo.h"
#include "window/selection/line_selection.h"
#include "window/views/folding.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>

namespace tarnok {

namespace {

struct neutral_data
{
    neutral_master_data neutral;
};

// What the matching dialog asks of the window: the window's own copy-buffer completion and
// paste (the user's clipboard kept), its scroll bar and repaint.
class window_match_host : public match_host
{
public:
    explicit window_match_host(frmbestek& w) : w_(w) {}
    void checkkopiebuffer(const std::string& source, int year) override
    {
        w_.checkkopiebuffer(source, year);
    }
    // Null stands where paste_cost_lines hands over the kopierenmetopslag switch, so this paste
    // leaves that switch out.
    bool paste() override { return w_.paste_own_rows({}, nullptr, false); }
    void show_current() override
    {
        // The position is set before the repaint, so that the repaint already shows the row now
        // current.
        w_.grid().zetpositie();
        w_.scm_verversen();
    }

private:
    frmbestek& w_;
};

// The engine of one window, with what it asks of the window.
class window_calc : private neutral_data, public calc_window, public calc
{
public:
    // The calc base receives this object as its calc_window, a base that is listed earlier and
    // already built. The references w_ and app_ are set only after calc's constructor has ended,
    // so that constructor must not call the overrides below.
    window_calc(frmbestek& w, xbase::session& s, locals& l, master_data* data,
                calc_settings settings, application& app)
        : calc(s, w.name(), l, data ? *data : neutral, std::move(settings), this), w_(w), app_(app)
    {
    }
    void repaint() override { w_.scm_verversen(); }
    void redraw_item() override { w_.scm_verversen(); }
    int today_yyyymmdd() const override { return w_.today_yyyymmdd(); }
    void status(const std::string& message) override { zetmessage(message); }
    // A failure in a message box, as `xmess` shows an error.
    void message(const std::string& text) override { xmess("fout," + text); }
    void prepare_entry(bool to_calculation) override
    {
        // The same call that the administration uses to end an edit; it comes before the fold mode
        // changes what is on the screen.
        w_.sheet_startedit("xx");
        if (to_calculation && w_.window_locals().fold_mode != "CALC") w_.mychangefoldmode("CALC");
    }
    void open_entry(const sheet_entry_values& v) override { open_number_entry(v); }
    void unfold_line() override
    {
        views::fold_line(w_.session().get(w_.name()));
        w_.scope(0);
    }
    // The caret on the current record's first screen line, typing in its text column.
    void start_text_edit() override
    {
        schermmanager* scm = w_.grid_scm();
        sheet* g = w_.grid_sheet();
        if (!scm || !g) return;
        xbase::table& t = w_.session().get(w_.name());
        // startpagina can leave the table on another row, so the record number is noted and the
        // table put back before the page is begun again from it.
        const long rec = t.recno();
        scm->startpagina();
        t.go(rec);
        scm->startpagina();
        scm->set_regelnummer(1);
        w_.grid().cursor.top = scm->regels[1].y;
        g->kolomnr = g->tekstkolom;
        g->startedit("tekst");
    }
    // The calculation toolbar shows the active document's total.
    void refresh_toolbar() override
    {
        if (goKelm && app_.activebestek == w_.name())
            toolbar_calculatie(*goKelm, true, &w_.menu_view());
    }
    bool ask_yes_no(const std::string& question, const std::string& title) override
    {
        // Only "J" counts as yes; any other answer gives false.
        return xakkoord(question, title, 4 + 32) == "J";
    }
    undo_interface* undo() override { return w_.journal(); }
    admi* administration() override { return &w_.grid().getadmi(); }
    // Qt keeps override cursors on a stack, so each call with true needs exactly one call with
    // false. A missing one leaves the wait cursor on for the whole program.
    void set_busy(bool busy) override
    {
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    }
    void inform(const std::string& text, const std::string& title, int icon) override
    {
        xakkoord(text, title, icon);
    }
    std::string log_in(const std::string& name, const std::string& password,
                       const std::string& caption) override
    {
        return frmdrawinloggen(name, password, caption,
                               (app_.program_folder() / "icons").string());
    }
    std::pair<std::string, std::string> bol_account() const override
    {
        const rawglobals* g = global();
        // Without globals both name and password are empty strings.
        if (!g) return {};
        return {g->bolname, g->bolpassword};
    }
    // The globals are changed first, so bol_account returns the new values at once, and the
    // settings store gets the same pair if there is one. Without globals nothing is stored at all.
    void store_bol_account(const std::string& name, const std::string& password) override
    {
        rawglobals* g = app_.global.get();
        if (!g) return;
        g->bolname = name;
        g->bolpassword = password;
        if (app_.settings) {
            app_.settings->setdefaultvalue("bolname", xbase::value(name));
            app_.settings->setdefaultvalue("bolpassword", xbase::value(password));
        }
    }
    void open_form(const std::string& form) override
    {
        // A named local, so that it lives until the form call below has returned.
        errorresume quiet;
        run_handled([&] { app_.doform(form); });
    }
    // Gives a copy of the explorer's choice in the globals. Changes to it count only after
    // set_selection writes them back; without globals the copy holds its defaults and writing back
    // does nothing.
    explorer_selection selection() const override
    {
        explorer_selection s;
        if (const rawglobals* g = global()) {
            s.tarievenselectie = g->tarievenselectie;
            s.tarievengeselecteerd = g->tarievengeselecteerd;
            s.verkennerselect = g->verkennerselect;
        }
        return s;
    }
    void set_selection(const explorer_selection& s) override
    {
        if (rawglobals* g = global()) {
            g->tarievenselectie = s.tarievenselectie;
            g->tarievengeselecteerd = s.tarievengeselecteerd;
            g->verkennerselect = s.verkennerselect;
        }
    }
    void scope() override { w_.scope(0); }
    void set_changed() override { w_.set_ischanged(true); }
    void progress(long done, long count, const std::string& text) override
    {
        // The namespace is needed because this method hides the free function of the same name.
        tarnok::progress(static_cast<double>(done), static_cast<double>(count), text);
    }
    // One of one: the progress is reported as complete.
    void progress_done() override { tarnok::progress(1, 1); }
    void postnaarrtf(const std::string& item) override
    {
        // The content may be of another kind than a bestek; the cast then gives null and nothing
        // is written.
        if (auto* content = dynamic_cast<bestek_content*>(w_.content()))
            content->postnaarrtf("23", item);
    }
    void open_element(double set, const std::string& number, const std::string& level) override
    {
        app_.doform("frmelementen2", {set, number, level});
    }
    std::optional<surcharge_element_values>
    frmopslagelement(const std::string& item, bool nieuw,
                     const surcharge_element_values& values) override
    {
        return tarnok::frmopslagelement::ask(w_.session(), w_.name(), item, nieuw, values, &w_);
    }
    void show_structure_pane() override { w_.initbestektree(true); }
    void zoektarief(const std::string& number) override { w_.grid().zoektarief(number); }
    void zoekopslagelementen() override { w_.grid().zoekopslagelementen(); }
    void zetpositie() override { w_.grid().zetpositie(); }
    // Chooses between the two formula dialogs. The flag for three decimals in quantities counts as
    // false when there are no globals.
    void formula_dialog(bool with_variables) override
    {
        if (with_variables)
            frmformuletarief2::run(w_.session(), w_.name(), *this, w_.window_locals(),
                                   global() && global()->ishoeveelhedenonderbouwing3cijfers, &w_);
        else
            tarnok::frmformule::run(w_.session(), w_.name(), *this, &w_);
        // The repaint follows either dialog, whatever the user did in it.
        w_.scm_verversen();
    }
    // testforeditobject answers true while an editor remains open, so the result is turned round:
    // true here means that the way is free.
    bool close_cell_editor() override { return !w_.testforeditobject(); }
    std::string selection_start() const override { return w_.selection().selstart; }
    void raise_dialog() override
    {
        frmindexerentarieven::run(w_.session(), *this, w_.window_locals().calcset, &w_);
    }
    int rounding_dialog() override { return tarnok::frmafronding::ask(&w_); }
    void index_dialog() override { frmindexeren::run(*this, w_.window_locals(), &w_); }
    void final_total_dialog() override { frmeindprijs::run(*this, w_.window_locals(), &w_); }
    std::string choose_file(int action) override { return w_.frmcommondialog(action, {}); }
    std::string document_file() const override { return w_.originalfilename(); }
    bool paste_cost_lines(const std::string& item, const std::vector<cost_line>& lines) override;
    outside_readers* readers() override { return &readers_; }
    void match_dialog() override;
    void forget_undo() override
    {
        if (auto* journal = w_.journal()) journal->reset();
    }
    // False means that no heading was added, also when the window's content is not a bestek.
    bool add_heading(const std::string& number) override
    {
        auto* content = dynamic_cast<bestek_content*>(w_.content());
        return content && content->addtussenhoofd(number);
    }
    void takeoff_sheet() override
    {
        meetstaat_env env;
        env.icons_folder = (app_.program_folder() / "icons").string();
        // The lambda keeps a pointer to this engine, which therefore must exist while the dialog
        // is up.
        env.moved = [this] { app_.forms2bitmap(2); };
        frmmeetstaat::run(w_.session(), w_.name(), *this, std::move(env), &w_);
        w_.grid().zetcursor();
    }
    // Tender prices, reference budgets and fixing.
    void fixing_changed() override
    {
        w_.menubewerk();
        if (sheet* g = w_.grid_sheet()) g->initkleur();
    }
    bool read_tender_schedule(const std::string& file,
                              const std::filesystem::path& working) override
    {
        raw::exchange_context c = exchange_context_of(app_);
        // The result is kept so that the document's table can be selected again after success and
        // failure alike; the reader may have left another table current.
        const bool read = raw::read_tender_schedule(c, file, working, app_.program_folder());
        w_.session().select(w_.name());
        return read;
    }
    void show_calculation() override
    {
        // The test avoids switching, and so rebuilding the view, when the calculation is already
        // shown.
        if (w_.window_locals().fold_mode != "CALC") w_.mychangefoldmode("CALC");
    }
    bool paste_reference() override { return w_.paste_own_rows("R", nullptr, false); }
    void show_log(const std::string& text, const std::string& caption) override
    {
        if (!goKelm) return;
        memo_env env;
        // Unlike the memo that the administration opens, this one is given the window's own test
        // for an open cell editor.
        env.editor_stays_open = [this] { return w_.testforeditobject(); };
        env.start_folder = std::filesystem::current_path();
        env.preview = app_.memo_preview;
        frmmemo::open_modal(*goKelm, env, text, caption, true);
    }
    void show_build_up() override { w_.mychangeview("tarieven"); }

private:
    rawglobals* global() const { return app_.global.get(); }
    void open_number_entry(const sheet_entry_values& v);
    frmbestek& w_;
    application& app_;
    // Declared after w_, as members are initialised in order of declaration and this one is made
    // from it.
    window_match_host match_host_{w_};
    // Becomes null by itself when the dialog is deleted on closing, which is how match_dialog
    // knows that it has to make a new one.
    QPointer<frmmatch> match_;
    estimates::exchange_outside_readers readers_;
};

// One matching dialog per window: opened again, it comes to the front.
void window_calc::match_dialog()
{
    if (match_) {
        match_->raise();
        match_->activateWindow();
        return;
    }
    match_settings m;
    m.data_folder = settings_.data_folder;
    m.temp_folder = files::temp_folder();
    const rawglobals* g = global();
    // Without globals the zip setting counts as false.
    m.zip = g && g->zip;
    m.extelementnr = settings_.extelementnr;
    auto candidates =
        std::make_unique<match_candidates>(w_.session(), w_.name(), *this, data_, match_host_, m);
    // The candidates pass into the form's ownership. They work with this engine and its
    // match_host_, through which the dialog pastes and repaints.
    auto* form = new frmmatch(std::move(candidates), w_.window_locals().level,
                              gdi::colour(g ? g->fcwerkpakket : 33023),
                              gdi::colour(g ? g->fctarievenedit : 16744448), &w_);
    // Closing destroys the form, so no one needs to delete it; without this a closed dialog would
    // stay in match_ and only be raised.
    form->setAttribute(Qt::WA_DeleteOnClose);
    setformfont(*form);
    // Its place and size are the user's, kept until the dialog goes.
    if (app_.settings)
        form->placement =
            std::make_shared<formextensions>(*form, *app_.settings, app_.mainwindow());
    match_ = form;
    form->show();
    form->activateWindow();
}

// The number column switched on when the module's choice lacks it, the caret on a line
// opened below the row the engine chose, and the column's entry started there.
void window_calc::open_number_entry(const sheet_entry_values& v)
{
    schermmanager* scm = w_.grid_scm();
    sheet* g = w_.grid_sheet();
    if (!scm || !g) return;
    xbase::table& t = w_.session().get(w_.name());
    // The row and cursor height from before are noted first, since the steps below move both.
    g->oldrecno = v.return_recno;
    g->oldcursortop = w_.grid().cursor.top;
    // Columns count from 1, so 0 can stand for a column that is not shown.
    const auto column_of = [g] {
        for (int i = 1; i <= g->kolomaantal; ++i)
            if (g->kolom[std::size_t(i)]->id == "postwerkpakket") return i;
        return 0;
    };
    if (column_of() == 0) {
        // The new choice is made of the columns already shown plus the missing one, so the user's
        // other columns stay.
        std::vector<std::string> shown;
        for (const kolomkeuze_item& i : kolommen_lijst(*g, *scm))
            if (i.shown || i.id == "postwerkpakket") shown.push_back(i.id);
        kolommen_ok(*g, *scm, shown);
    }
    // Looked up again, because kolommen_ok can change the columns and their numbers. If the column
    // is still missing or of another type, the entry is given up.
    const int n = column_of();
    auto* k = n ? dynamic_cast<kolompostwerkpakket*>(g->kolom[std::size_t(n)]) : nullptr;
    if (!k) return;
    // The row below which the line opens heads the screen; the entry takes the line after
    // its last display line.
    t.go(v.below_recno);
    scm->startpagina();
    int last = 1;
    while (last < scm->regelaantal() && scm->regels[std::size_t(last + 1)].recno == v.below_recno)
        ++last;
    scm->set_regelnummer(last);
    // The cursor is wiped while cursor.top still holds the old height; after the next line its old
    // place would be lost.
    w_.grid().wiscursor();
    // One row below the record's last line: with y at 40 and a row height of 16 the entry opens at
    // 56.
    w_.grid().cursor.top = scm->regels[std::size_t(last)].y + g->ypixeltorow;
    // The table goes back to the row the engine wants current, while the entry stays below the
    // other row on the screen.
    t.go(v.return_recno);
    // The column carries the engine's values through the edit, so they must all be in place before
    // startedit.
    k->extrainfo = v.kind;
    k->extrainfo2 = v.item;
    k->extrainfo3 = v.wpakket;
    k->extrainfo4 = v.calcset;
    k->extrainfo6 = v.postext;
    k->currrecno = v.return_recno;
    k->editwerkpakket = false;
    g->kolomnr = g->invoerkolomnr = n;
    // Any kind other than "Tarief" starts the entry of a werkpakket.
    g->startedit(v.kind == "Tarief" ? "nieuwtarief" : "nieuwwerkpakket");
}

// A cost build-up from outside, through the copy buffer into the current item: made anew
// with the document's columns but the layer ones, pasted with surcharges not copied along.
bool window_calc::paste_cost_lines(const std::string& item, const std::vector<cost_line>& lines)
{
    xbase::session& s = w_.session();
    // Without a name for the buffer file or an open document there is nothing to paste through,
    // and false is returned.
    if (_rawcopytemp.empty() || !s.used(w_.name())) return false;
    // The previous buffer goes first, because a table with the same file name and alias is created
    // below.
    delrawcopytemp(&s);
    const xbase::table& doc = s.get(w_.name());
    std::vector<std::string> fields;
    for (int i = 0; i < doc.field_count(); ++i) {
        const std::string name = doc.field(i).name;
        // These four are left out of the buffer; all other fields follow the document, so the rows
        // fit when they are pasted.
        if (name != "level" && name != "status" && name != "verborgen" && name != "volgnr")
            fields.push_back(name);
    }
    xbase::copy_structure(doc, _rawcopytemp + ".dbf", fields);
    xbase::open_options exclusive;
    exclusive.mode = xbase::open_mode::exclusive;
    xbase::table& b = s.open(_rawcopytemp + ".dbf", "_rawcopytemp", exclusive);
    // The buffer has the document's fields, which can differ between documents, so a text is
    // written only where its field exists.
    const auto text = [&b](const char* name, const std::string& v) {
        if (b.has_field(name)) b.set(name, xbase::value(v));
    };
    for (const cost_line& l : lines) {
        b.append_blank();
        text("bestekdeel", "23");
        // An item "210010" gives rows marked "210010CC".
        text("indicatief", item + "CC");
        b.set("regelnr", xbase::value(1.0));
        text("aard_regel", l.aard_regel);
        text("wpakket", l.wpakket);
        text("hoofdcode", l.hoofdcode);
        text("tekst", l.tekst);
        // The rich text field receives the same plain text as tekst.
        text("tekstrtf", l.tekst);
        text("eenheid", l.eenheid);
        text("prod_norm", l.prod_norm);
        // A value that the source does not give leaves the field blank, which differs from writing
        // a zero.
        if (l.prijs && b.has_field("prijs")) b.set("prijs", xbase::value(*l.prijs));
        if (l.hoeveelhd) b.set("hoeveelhd", xbase::value(*l.hoeveelhd));
        if (l.prijsindex && b.has_field("prijsindex"))
            b.set("prijsindex", xbase::value(*l.prijsindex));
        if (b.has_field("calcset")) b.set("calcset", xbase::value(l.calcset));
    }
    // The rows are written out before the paste reads the buffer, and the document is selected
    // again as the target.
    b.flush();
    s.select(w_.name());
    rawglobals* g = global();
    // The paste gets the address of the switch itself, so that it can act on the setting; without
    // globals it gets null.
    return w_.paste_own_rows({}, g ? &g->kopierenmetopslag : nullptr, false);
}

} // namespace

// Passes the text to the window's engine and returns its answer. A window without an engine
// answers with a message for the user, since the cast of a null pointer also gives null.
std::string frmbestek::reedovernemen(const std::string& xml)
{
    if (auto* engine = dynamic_cast<tarnok::calc*>(engine_.get()))
        return engine->reedovernemen(xml);
    return "Het is niet mogelijk om elementen aan tussenposten toe te voegen.";
}

// Builds an engine for these locals and puts it in the place of the window's previous one.
void frmbestek::make_calc(tarnok::locals& l)
{
    auto engine = std::make_unique<window_calc>(
        *this, session(), l, app_.data.get(),
        calc_settings_of(app_.global.get(), files_.datadirectory), app_);
    // The pointer in use follows only if it was empty or pointed to the window's previous engine;
    // an engine put there by others stays. The comparison must come before the next line, which
    // destroys the previous engine.
    if (!calc_engine_ || calc_engine_ == engine_.get()) calc_engine_ = engine.get();
    engine_ = std::move(engine);
}

// The running engine takes the new settings over, so it need not be made again and keeps its
// state.
void frmbestek::calc_takes_settings()
{
    if (auto* engine = dynamic_cast<tarnok::calc*>(engine_.get()))
        engine->take_settings(calc_settings_of(app_.global.get(), files_.datadirectory));
}

void frmbestek::bind_calc_methods()
{
    using commandbar::argument;
    // Each runs on the window's own engine; without one (no document) nothing happens.
    const auto bind = [this](const char* name,
                             std::function<void(tarnok::calc&, const std::vector<argument>&)> f) {
        calc_methods_.bind(name, [this, f](const std::vector<argument>& a) {
            auto* engine = dynamic_cast<tarnok::calc*>(engine_.get());
            // The engine is looked up at each call, so a new one from make_calc is used without
            // binding again. If another engine is in use, the command is refused with false.
            if (!engine || calc_engine_ != engine_.get()) return argument(false);
            f(*engine, a);
            return argument(true);
        });
    };
    bind("addopslagelement", [](tarnok::calc& c, const std::vector<argument>& a) {
        // Called from a menu without an argument, the flag is true.
        c.addopslagelement(commandbar::logical_argument(a, 0, true));
    });
    bind("tarievenlijstopschonen",
         [](tarnok::calc& c, const std::vector<argument>&) { c.tarievenlijstopschonen(); });
    bind("tariefuitstam",
         [](tarnok::calc& c, const std::vector<argument>&) { c.tariefuitstam(); });
    bind("postenbijtarief",
         [](tarnok::calc& c, const std::vector<argument>&) { c.postenbijtarief(); });
    bind("zoekopslagelementen",
         [](tarnok::calc& c, const std::vector<argument>&) { c.zoekopslagelementen(); });
    bind("bewaarwerkpakket",
         [](tarnok::calc& c, const std::vector<argument>&) { c.bewaarwerkpakket(); });
    bind("openformule", [](tarnok::calc& c, const std::vector<argument>&) { c.openformule(); });
    bind("meetstaat", [](tarnok::calc& c, const std::vector<argument>&) { c.meetstaat(); });
    bind("openelement", [](tarnok::calc& c, const std::vector<argument>&) { c.openelement(); });
    bind("setimagtijdnorm", [](tarnok::calc& c, const std::vector<argument>& a) {
        c.setimagtijdnorm(commandbar::text_argument(a, 0));
    });
    // Without arguments (the menu's "Inschrijfprijzen volgens tarieven..."): after the
    // question, every item; with them, the items from the first to the last.
    bind("inschrijfprijzenrefresh", [](tarnok::calc& c, const std::vector<argument>& a) {
        // An empty list is told apart here because the two forms differ: one asks the user, the
        // other works on a range. A single argument "210010" runs from that item up to "999999".
        if (a.empty()) {
            c.inschrijfprijzenrefresh();
            return;
        }
        c.inschrijfprijzenrefresh(
            commandbar::text_argument(a, 0), commandbar::text_argument(a, 1, "999999"),
            commandbar::logical_argument(a, 2), commandbar::text_argument(a, 3),
            commandbar::logical_argument(a, 4));
    });
    bind("indexerentarieven",
         [](tarnok::calc& c, const std::vector<argument>&) { c.indexerentarieven(); });
    bind("indexereninschrijfprijzen",
         [](tarnok::calc& c, const std::vector<argument>&) { c.indexereninschrijfprijzen(); });
    bind("bol", [](tarnok::calc& c, const std::vector<argument>&) { c.bol(); });
    bind("reed", [](tarnok::calc& c, const std::vector<argument>&) { c.reed(); });
    bind("invoegenmateriaallijst",
         [](tarnok::calc& c, const std::vector<argument>&) { c.invoegenmateriaallijst(); });
    bind("bewerkeindprijs",
         [](tarnok::calc& c, const std::vector<argument>&) { c.bewerkeindprijs(); });
    bind("matchen", [](tarnok::calc& c, const std::vector<argument>&) { c.matchen(); });
    bind("verplaatselement", [](tarnok::calc& c, const std::vector<argument>& a) {
        // The conversion to int drops any fraction of the argument.
        c.verplaatselement(int(commandbar::number_argument(a, 0)));
    });
    bind("fixeren", [](tarnok::calc& c, const std::vector<argument>&) { c.fixeren(); });
    bind("invoegeninschrijfstaat",
         [](tarnok::calc& c, const std::vector<argument>&) { c.invoegeninschrijfstaat(); });
    bind("invoegenreferentiebegroting",
         [](tarnok::calc& c, const std::vector<argument>&) { c.invoegenreferentiebegroting(); });
    bind("invoegeninschrijvingsbiljet",
         [](tarnok::calc& c, const std::vector<argument>&) { c.invoegeninschrijvingsbiljet(); });
    bind("plaatsinschrijvers",
         [](tarnok::calc& c, const std::vector<argument>&) { c.plaatsinschrijvers(); });
}

// Gives the engine in use, or the window's own calc_ as long as none is set, so callers need no
// test for null. That fallback need not be a tarnok::calc, which is why code that needs one casts
// first.
calc_interface& frmbestek::calc_engine()
{
    return calc_engine_ ? *calc_engine_ : calc_;
}

} // namespace tarnok
