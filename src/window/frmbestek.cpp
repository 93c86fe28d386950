/*
 * Runs a document window from opening to close. `Init` lets `start` choose and open a document, as
 * a working copy or in place, and `start_table` then opens its table, builds the grid, content and
 * calculation around it and brings the data up to date. Commands reach the window by name through
 * the command tables bound in the constructor. `name_` is the table's alias in the session and
 * `locals_` the document's own state; many methods lean on both. Closing goes through `closeEvent`
 * and `QueryUnload`, which offer to save, release the members before the tables and remove the
 * working files.
 */
#include "window/frmbestek.h"

#include "admin/admi_object.h"
#include "app/dialogs/frmcommondialog.h"
#include "app/procedures/delimited.h"
#include "app/procedures/progress.h"
#include "app/procedures/questions.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "app/shell/main_window_services.h"
#include "app/startup/startup.h"
#include "app/startup/view_components.h"
#include "content/bestek_content.h"
#include "content/clipboard_window.h"
#include "content/references.h"
#include "document/container.h"
#include "document/database_store.h"
#include "document/dialog_document.h"
#include "document/document_settings.h"
#include "document/file_formats.h"
#include "document/forms/frmkiesbestek.h"
#include "document/forms/frmnewbestek.h"
#include "document/forms/frmreservekopie.h"
#include "document/locals.h"
#include "document/lock_file.h"
#include "document/normalise.h"
#include "document/save_document.h"
#include "document/schema_upgrade.h"
#include "document/start_tables.h"
#include "exchange/forms/frmexportxls.h"
#include "exchange/kpd_context.h"
#include "explorer/bestek_panes.h"
#include "explorer/bestektree_host.h"
#include "explorer/treeimageskelm.h"
#include "grid/lineaal.h"
#include "grid/rtfedit.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "grid/zpwindow.h"
#include "menus/kelm.h"
#include "platform/files/folders.h"
#include "platform/files/lookup.h"
#include "platform/files/properties.h"
#include "platform/navpane/navigation_pane.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "window/exchange_formats.h"
#include "window/frmbestek_admi_p.h"
#include "window/frmbestek_input_p.h"
#include "window/frmbestek_menus_p.h"
#include "window/frmbestek_p.h"
#include "window/frmbestek_plans_p.h"
#include "window/journal/undo.h"
#include "window/menu_protocol.h"
#include "window/selection/line_selection.h"
#include "window/steady_scroll_bar.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QSysInfo>

#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

constexpr const char* open_title = "Bestek openen";

// A text shorter than `head` compares unequal, so "OPEN" does not start with "OPEN DATABASE" and
// no length check is needed.
bool starts_with(const std::string& s, std::string_view head)
{
    return s.compare(0, head.size(), head) == 0;
}

bool file_there(const fs::path& p)
{
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

void step(int done)
{
    progress(done, 100, open_title);
}

file_settings settings_of(const application& app)
{
    file_settings f;
    f.tempfolder = files::temp_folder();
    if (const rawglobals* g = app.global.get()) {
        f.bestekdirectory = g->bestekdirectory;
        f.datadirectory = g->datadirectory;
        f.isdirectaccess = g->isdirectaccess;
        f.isnietgeziptopslaan = g->isnietgeziptopslaan;
        f.v_isbestek = g->v_isbestek;
        f.tarievencvsdirectory = g->tarievencvsdirectory;
        f.comdlg32 = g->comdlg32;
        f.isxlsinbestek = g->isxlsinbestek;
    }
    // Host and user joined by "#", as in "PC7#user1". `QueryUnload` takes the owner from it to
    // recognise its own lock.
    f.identity = QSysInfo::machineHostName().toStdString() + "#" + app.username;
    f.force_folder = fs::current_path();
    return f;
}

// The field's width in the table's layout; 0 when it has none.
int field_width(const xbase::table& t, const char* name)
{
    if (!t.has_field(name)) return 0;
    return t.field(t.field_index(name)).width;
}

} // namespace

frmbestek::frmbestek(application& app, QWidget* parent)
    : QWidget(parent), app_(app), files_(settings_of(app)), protocol_(&kelm_protocol())
{
    // Qt deletes the window after an accepted close, so a caller must not use its pointer once
    // `close` has returned true.
    setAttribute(Qt::WA_DeleteOnClose);
    if (app.global) settings_ = document_settings_of(*app.global);
    grid_ = std::make_unique<grid_face>(*this);
    menus_ = std::make_unique<menu_face>(*this);
    bind_methods();
    bind_event_methods();
}

// Takes changed program settings over into an open document. New copies are built in full, the
// values tied to this document are put back into them, and the result is handed to the members
// that work with settings; at the end the sheet is redrawn.
void frmbestek::follow_program_settings()
{
    const rawglobals* g = app_.global.get();
    if (!g) return;
    // The document's tables came from the data folder it was opened with, and its working
    // files follow the way it was opened.
    file_settings files = settings_of(app_);
    files.datadirectory = files_.datadirectory;
    files.isdirectaccess = files_.isdirectaccess;
    files_ = std::move(files);
    document_settings settings = document_settings_of(*g);
    settings.data_folder = settings_.data_folder;
    settings.search.data = settings_.search.data;
    settings.isdirectaccess = settings_.isdirectaccess;
    settings_ = std::move(settings);
    if (locals_) locals_->take_settings(settings_);
    if (admi_) admi_->take_settings(settings_);
    calc_takes_settings();
    take_program_settings(grid_->global, *g, app_.acl);
    if (!sheet_) return;
    sheet_->initkleur();
    if (session().used(name_)) {
        sheet_->kopafdrukken();
        mypaint();
    }
    sheet_->updatewindow();
}

frmbestek::~frmbestek()
{
    // Released without its close request (the program ended hard): the files stay for
    // the recovery at the next open.
    // The panes and their trees go before the window they call.
    delete olbzoeken_;
    olbzoeken_ = olbpane_ = nullptr;
    release_members();
    zpwindow_.reset();
    Destroy();
}

document_window& frmbestek::grid() noexcept
{
    return *grid_;
}

// Binds each command name to a handler that unpacks its arguments and wraps the answer. This runs
// in the constructor, before `make_members`, so a handler may not count on members such as `undo_`
// and has to test them at the call.
void frmbestek::bind_methods()
{
    using commandbar::argument;
    methods_.bind("savebestek", [this](const std::vector<argument>& a) {
        return argument(savebestek(*this, commandbar::text_argument(a, 0, "x"),
                                   commandbar::logical_argument(a, 1)));
    });
    methods_.bind("savebestekas", [this](const std::vector<argument>& a) {
        const bool saved = savebestekas(*this, commandbar::text_argument(a, 0, "x"));
        // Saving under another name can change what others show of this document, so caption,
        // properties, menus and toolbar are refreshed; when nothing was saved they stay as they
        // were.
        if (saved) {
            setwindowcaption();
            publish_properties();
            const tarnok::locals& l = window_locals();
            protocol_->menu_bestand(file_menu_window{l.s_overeenkomst, l.s_versie});
            protocol_->menu_venster();
            protocol_->toolbar_bestanden(0);
        }
        return argument(saved);
    });
    methods_.bind("reservekopie", [this](const std::vector<argument>&) {
        reservekopie();
        return argument(true);
    });
    methods_.bind("ganaar", [this](const std::vector<argument>& a) {
        ganaar(commandbar::text_argument(a, 0));
        return argument(true);
    });
    methods_.bind("savebestekselect",
                  [this](const std::vector<argument>&) { return argument(savebestekselect()); });
    undo_methods_.bind("maakongedaan", [this](const std::vector<argument>&) {
        if (undo_) undo_->maakongedaan();
        return argument(true);
    });
    undo_methods_.bind("opnieuw", [this](const std::vector<argument>&) {
        if (undo_) undo_->opnieuw();
        return argument(true);
    });
    methods_.bind("eigenschappen", [this](const std::vector<argument>&) {
        eigenschappen();
        return argument(true);
    });
    bestek_methods_.bind("herbouwen",
                         [this](const std::vector<argument>&) { return argument(herbouwen()); });
    bestek_methods_.bind("conv2000", [this](const std::vector<argument>&) {
        conv2000();
        return argument(true);
    });
    bestek_methods_.bind("copy", [this](const std::vector<argument>& a) {
        copy(commandbar::text_argument(a, 0, "C"));
        return argument(true);
    });
    // Duplicating an inspection-plan row: selected, copied and pasted.
    bestek_methods_.bind("kopiekpregel", [this](const std::vector<argument>&) {
        copy("C");
        return argument(paste());
    });
    bind_menu_methods();
    bind_content_methods();
    bind_plan_methods();
    bind_calc_methods();
}

// Without content these commands do nothing and still answer true; `insertbepaling` is the
// exception and answers false.
void frmbestek::bind_content_methods()
{
    using commandbar::argument;
    // With any argument the deficode commands work on the current item only.
    bestek_methods_.bind("adddeficodes", [this](const std::vector<argument>& a) {
        if (bestek_) bestek_->adddeficodes(!a.empty());
        return argument(true);
    });
    bestek_methods_.bind("removedeficodes", [this](const std::vector<argument>& a) {
        if (bestek_) bestek_->removedeficodes(!a.empty());
        return argument(true);
    });
    bestek_methods_.bind("postklappen", [this](const std::vector<argument>&) {
        if (bestek_) bestek_->postklappen();
        return argument(true);
    });
    // A chapter code and title as text, or the level of a paragraph, article or clause.
    bestek_methods_.bind("insertbepaling", [this](const std::vector<argument>& a) {
        if (!bestek_) return argument(false);
        // The first argument decides the overload: a text goes to the chapter form with its title,
        // an argument without text is read as a number and goes to the level form.
        const std::string chapter = commandbar::text_argument(a, 0);
        if (!chapter.empty())
            return argument(bestek_->insertbepaling(chapter, commandbar::text_argument(a, 1)));
        return argument(
            bestek_->insertbepaling(static_cast<int>(commandbar::number_argument(a, 0))));
    });
    bestek_methods_.bind("insertparagraaf", [this](const std::vector<argument>& a) {
        if (bestek_) bestek_->insertparagraaf(commandbar::text_argument(a, 0));
        return argument(true);
    });
    bestek_methods_.bind("raamovereenkomststatus", [this](const std::vector<argument>&) {
        if (bestek_) bestek_->raamovereenkomststatus();
        return argument(true);
    });
    bestek_methods_.bind("legeregelsinvoegen", [this](const std::vector<argument>&) {
        if (bestek_) bestek_->legeregelsinvoegen();
        return argument(true);
    });
    bind_item_methods();
}

void frmbestek::bind_item_methods()
{
    using commandbar::argument;
    using commandbar::text_argument;
    // Makes a handler for a content method without arguments or result. The inner lambda holds
    // copies of `this` and `op`, so it stays valid after `plain` is gone; `get()` is needed
    // because a smart pointer has no `->*`.
    auto plain = [this](void (bestek_content::*op)()) {
        return [this, op](const std::vector<argument>&) {
            if (bestek_) (bestek_.get()->*op)();
            return argument(true);
        };
    };
    // As Enter on a filler row does: the step left open by the last command is closed.
    bestek_methods_.bind("addbestekspost", [this](const std::vector<argument>&) {
        if (!bestek_) return argument(false);
        undo_close();
        bestek_->addbestekspost();
        return argument(true);
    });
    bestek_methods_.bind("selecteerdeficode", plain(&bestek_content::selecteerdeficode));
    bestek_methods_.bind("showdeficodes", plain(&bestek_content::showdeficodes));
    bestek_methods_.bind("vervanghoofdcode", plain(&bestek_content::vervanghoofdcode));
    bestek_methods_.bind("overschrijfmetcatalogustekst",
                         plain(&bestek_content::overschrijfmetcatalogustekst));
    bestek_methods_.bind("gelijk60", plain(&bestek_content::gelijk60));
    bestek_methods_.bind("zetraamovereenkomststatus",
                         plain(&bestek_content::zetraamovereenkomststatus));
    bestek_methods_.bind("setwindowcaption", [this](const std::vector<argument>&) {
        setwindowcaption();
        return argument(true);
    });
    bestek_methods_.bind("checkdubbeleposten", [this](const std::vector<argument>&) {
        // The `&&` stops at a null `bestek_`, so without content the answer is false and nothing
        // is called; the commands below that return a result do the same.
        return argument(bestek_ && bestek_->checkdubbeleposten());
    });
    bestek_methods_.bind("splitsvrijepost", [this](const std::vector<argument>&) {
        return argument(bestek_ && bestek_->splitsvrijepost());
    });
    bestek_methods_.bind("zetfont", [this](const std::vector<argument>& a) {
        const std::string alias = text_argument(a, 0);
        if (!bestek_ || alias.empty()) return argument(false);
        bestek_->zetfont(alias);
        return argument(true);
    });
    // True when the head document is refused.
    bestek_methods_.bind("controlehoofdbestek", [this](const std::vector<argument>& a) {
        return argument(bestek_ && bestek_->controlehoofdbestek(text_argument(a, 0)));
    });
    bestek_methods_.bind("postnaarrtf", [this](const std::vector<argument>& a) {
        if (bestek_) bestek_->postnaarrtf(text_argument(a, 0, "23"), text_argument(a, 1));
        return argument(true);
    });
    bestek_methods_.bind("addtussenhoofd", [this](const std::vector<argument>& a) {
        return argument(bestek_ && bestek_->addtussenhoofd(text_argument(a, 0)));
    });
    bestek_methods_.bind("setcodehvh", [this](const std::vector<argument>& a) {
        return argument(bestek_ && bestek_->setcodehvh(text_argument(a, 0), text_argument(a, 1)));
    });
    bestek_methods_.bind("insertbestekspost", [this](const std::vector<argument>& a) {
        return argument(bestek_ &&
                        bestek_->insertbestekspost(text_argument(a, 0), text_argument(a, 1),
                                                   text_argument(a, 2)));
    });
    bestek_methods_.bind("verwijzingenomnummeren", [this](const std::vector<argument>& a) {
        if (locals_)
            tarnok::verwijzingenomnummeren(doc(), grid_->getundo(), text_argument(a, 0),
                                           text_argument(a, 1));
        return argument(true);
    });
}

const command_table* frmbestek::member(std::string_view name) const
{
    // The other members' commands come with their subsystems.
    const std::string member = text::upper(std::string(name));
    if (member == "BESTEK") return &bestek_methods_;
    if (member == "SCM") return &scm_methods_;
    if (member == "UNDO") return &undo_methods_;
    if (member == "CALC") return &calc_methods_;
    if (member == "ADMI") return &admi_methods_;
    return nullptr;
}

const document_locals& frmbestek::locals() const
{
    // Callers get a small copy that is brought up to date at each call, so a reference kept from
    // earlier shows old values until the next one. Once `locals_` is gone the last values remain.
    if (locals_) {
        dispatch_locals_.fold_mode = locals_->fold_mode;
        dispatch_locals_.s_admin = locals_->s_admin;
        dispatch_locals_.s_tari_aut = locals_->s_tari_aut;
        dispatch_locals_.isreadonly = locals_->isreadonly;
        dispatch_locals_.iskeuringsplan = locals_->iskeuringsplan;
        dispatch_locals_.isbasis = locals_->isbasis;
    }
    return dispatch_locals_;
}

void frmbestek::reservekopie()
{
    if (locals_ && session().used(name_)) tarnok::reservekopie(*this);
}

void frmbestek::failure_notice(const runtime_error&)
{
    // The undo journal rolls back its open step here once it exists.
}

// --- start ---------------------------------------------------------------------------

bool frmbestek::Init(const std::string& parbestek, bool tluitverkenner)
{
    try {
        return start(parbestek, tluitverkenner);
    } catch (...) {
        // A start that fails halfway leaves nothing of its open behind either.
        discard_start();
        throw;
    }
}

// Goes from the argument to a usable window: open the document, choose the alias, check the file,
// run `start_table`. False means that the user or a check stopped it; an exception is left to
// `Init`. The window stands off screen until the table is ready.
bool frmbestek::start(const std::string& parbestek, bool tluitverkenner)
{
    move(-10000, y());
    if (app_.oEnvironment) app_.oEnvironment->set();
    // An active window's open cell editor would refuse here; cell editors come later.
    if (app_.global && app_.global->zip) zip_ = std::make_unique<zipfll>();
    // This flag lives in the program settings, outside the window. It is cleared first, so that
    // what `start_table` copies into the locals stems from this opening.
    set_readonlygeopend(false);

    bool nieuw = false;
    if (!open_document(parbestek, tluitverkenner, nieuw)) return false;
    // A new document, or one kept in its container, is worked on through a working copy
    // even with direct access: only a document table can be opened in place.
    if (files_.isdirectaccess && temporyfilename_ != originalfilename())
        files_.isdirectaccess = settings_.isdirectaccess = false;
    step(5);
    const std::string table = temporyfilename_ + ".bst";
    // The alias under which the session knows the table. Opened in place, "Brug 12-a.bst" gives
    // "_BRUG12A"; a working copy gives its own file name in capitals. Aliases such as `name_ +
    // "admi"` build on it.
    if (files_.isdirectaccess) {
        std::string stem = text::upper(fs::path(originalfilename()).stem().string());
        std::erase(stem, ' ');
        std::erase(stem, '-');
        name_ = "_" + stem;
    } else {
        name_ = text::upper(fs::path(temporyfilename_).filename().string());
    }
    setObjectName(QString::fromStdString(name_));
    // Opened in place, `temporyfilename_` is the document's full name already; a working copy's
    // name has no extension and needs ".bst" added.
    if (!file_there(files_.isdirectaccess ? temporyfilename_ : table)) {
        protocol_->menusvisible(false);
        discard_start();
        return false;
    }
    app_.activebestek = name_;
    // Set before `start_table`, because from here on `QueryUnload` and `Destroy` have something to
    // close; `discard_start` takes it back.
    started_ = true;
    if (!start_table(nieuw)) {
        discard_start();
        return false;
    }
    step(99);
    step(100);
    // Bringing the working copy up to date is not the user's change. With the flag still set,
    // closing at once would ask to save.
    set_ischanged(false);
    move(0, 0);
    initbestektree();
    formresize();
    if (zpwindow_) zpwindow_->control().InitIcons();
    progress(1, 1, "");
    tarnok::zetmessage();
    publish_properties();
    return true;
}

int frmbestek::frmexportxls()
{
    return ::tarnok::frmexportxls::ask(app_.global && app_.global->issap, this);
}

std::string frmbestek::frmkiesbestek()
{
    // The window asking is not active yet; the cell editors do not exist, so none of the
    // active window can be open.
    return ::tarnok::frmkiesbestek::ask(false, this);
}

// The argument is trimmed and compared in capitals. Blank or "open" calls `openbestek` without a
// path, "open database" does so with its last switch on, and "new" goes to `newbestek`. "plan.zpd"
// with `tluitverkenner` makes a new document from that file; without it the file goes to
// `openbestek`. `trace_` notes what the opening did, for `discard_open`.
bool frmbestek::open_document(const std::string& parbestek, bool tluitverkenner, bool& nieuw)
{
    const std::string arg = text::alltrim(parbestek);
    const std::string up = text::upper(arg);
    const std::string ext = text::upper(fs::path(arg).extension().string());
    if (arg.empty() || up == "OPEN") return openbestek(*this, {}, &trace_);
    if (starts_with(up, "OPEN DATABASE")) return openbestek(*this, {}, &trace_, true);
    if (starts_with(up, "NEW") || (tluitverkenner && (ext == ".ZPD" || ext == ".ZPS"))) {
        nieuw = true;
        if (!newbestek(*this, starts_with(up, "NEW") ? std::string() : arg)) return false;
        trace_.fresh_copy = true;
        return true;
    }
    return openbestek(*this, arg, &trace_);
}

// Undoes a start that stopped halfway. `trace_` tells `discard_open` what was opened, the members
// go before `locals_`, and a waiting `after_calc_` is dropped so that it cannot run on a later
// document.
void frmbestek::discard_start()
{
    app_.activebestek.clear();
    started_ = false;
    if (!name_.empty()) {
        discard_open(*this, trace_);
        session().close(name_ + "admi");
    }
    release_members();
    locals_.reset();
    after_calc_ = nullptr;
    progress(1, 1, "");
}

// The order of these steps matters: the table is opened before the members that work on it, the
// calculation exists before the waiting step and the normalising that take it, and the caption is
// set before its text is tested further on. Each false leaves the clean-up to `start`.
bool frmbestek::start_table(bool nieuw)
{
    xbase::session& s = session();
    open_working_table(*this, settings_, nieuw);
    step(15);
    xbase::table* tp = &s.select(name_);
    isinitializing = true;
    setUpdatesEnabled(false);
    make_members();
    step(20);
    protocol_->toolbar_bestanden(2);
    // Taken after `make_members`, which throws the old locals away and makes new ones; a reference
    // from before it would dangle.
    tarnok::locals& l = window_locals();
    make_calc(l);
    if (after_calc_) {
        // Moved out and cleared before the call, so the step runs once even if it throws or starts
        // something that looks at `after_calc_`.
        const auto pending = std::move(after_calc_);
        after_calc_ = nullptr;
        if (!pending(calc_engine())) {
            progress(1, 1, "");
            // A refusal removes the lock at once; `lock_of` is emptied with it, so that `trace_`
            // no longer names a lock when `discard_open` gets it.
            remove_lock(lock_document(*this));
            trace_.lock_of.clear();
            return false;
        }
        // The step may have rewritten and reopened the table (layer columns).
        tp = &s.select(name_);
    }
    xbase::table& t = *tp;
    // From here the document has its own flag, which `QueryUnload` reads, and the shared one is
    // free for the next opening.
    l.readonlygeopend = readonlygeopend();
    set_readonlygeopend(false);
    if (t.has_tag("zp1")) t.set_order("zp1");
    if (nieuw && sheet_) take_new_document_columns(l, t, sheet_->pixelspercm);
    if (!old_catalogue_agreed()) {
        progress(1, 1, "");
        remove_lock(lock_document(*this));
        trace_.lock_of.clear();
        return false;
    }
    normalise_context c = normalise_context_of(app_.global.get(), settings_);
    c.sjabloongebruikt = sjabloongebruikt_;
    const normalise_result removed =
        normalise_working_copy(*this, l, settings_, calc_engine(), c, nieuw);
    if (!removed.removed.empty()) xakkoord(removed_content_text(removed), open_title, 64);
    setwindowcaption();
    reopen_working_table(*this);
    // The order belongs to the opened table, so it is set again after the reopening. `select` is
    // repeated further on because opening other tables can move the current one.
    if (s.select(name_).has_tag("zp1")) s.select(name_).set_order("zp1");
    step(95);
    open_price_index_tables(s, files_.datadirectory);
    if (app_.global) open_work_kinds(s, files_.datadirectory, app_.global->iswerksrt);
    if (s.select(name_).has_tag("zp1")) s.select(name_).set_order("zp1");
    if (files_.v_isbestek) open_year_catalogue(s, files_.datadirectory, l.s_versie);
    if (protect_general_bestek_file(l, originalfilename(), settings_))
        setProperty("isReadOnly", 1);
    s.select(name_);
    if (QWidget* area = parentWidget()) resize(area->size());
    calc_engine().recalcall();
    s.select(name_);
    // A document can still bear the name of a new one without having come through `newbestek`; its
    // saved row is then passed over as for a new one.
    const bool foreign = is_new_document(originalfilename());
    first_row_in_content(nieuw || foreign);
    check_calculation_when_new(l, nieuw, originalfilename());
    if (nieuw && (l.s_nota || l.s_deelopdracht) && !head_document_chosen()) return false;
    if (sheet_) sheet_->bestekdeel = "xx";
    // Reads the caption that `setwindowcaption` set above, so that call may not move below this.
    if (starts_with(text::upper(windowTitle().toStdString()), "NIEUW: ") && app_.global &&
        app_.global->isautocalc)
        l.iscalcauto = 2;
    if (sheet_) {
        sheet_->printex(21, fontname());
        sheet_->printex(22, fontsize());
        // Row height in pixels comes from the font. `QFont` takes whole points here, so a size of
        // 9.5 is measured as 9. Sheet and window must hold the same height.
        const int row =
            QFontMetrics(QFont(QString::fromStdString(fontname()), static_cast<int>(fontsize())))
                .height();
        sheet_->ypixeltorow = row;
        ypixel_to_row = row;
    }
    if (vscroll_) vscroll_->setVisible(true);
    mychangefoldmode(l.fold_mode); // no repaint while the start runs
    if (l.showaanwijzing) bestek_->addaanwijzingen();
    // Folding and adding rows can move the current record, so the starting row is looked up a
    // second time.
    first_row_in_content(nieuw || foreign);
    if (sheet_) sheet_->bestekdeel = "xx";
    if (rtfedit_) rtfedit_->opmaak("{\\rtf1 }", -1, false);
    // The index file written meanwhile is in place, or its failure thrown, before the start ends.
    s.select(name_).wait_for_index();
    // Remembers protection that was there at the opening. Protection set later in the session
    // leaves this false, and `QueryUnload` then still offers to save.
    read_only_since_opening_ = l.isreadonly;
    return true;
}

// Builds the parts in order of need: control, locals, content, administration, sheet, editor and
// screen. Without a view library there is no control, so `hdc` is not filled and neither `sheet_`
// nor `rtfedit_` is made; that is why other methods test `sheet_` first.
void frmbestek::make_members()
{
    view_library* lib = app_.viewlib();
    if (lib) {
        if (QWidget* tip = lib->create_container(this)) {
            zptooltip_ = std::make_unique<zptooltip>(tip);
            tip->setGeometry(-1000, tip->y(), tip->width(), 30);
        }
        grid_->control = lib->create_window(this);
    }
    if (grid_->control) {
        control_ = grid_->control->widget();
        control_->setVisible(true);
        // Cell editors are placed in the control's coordinates.
        if (QWidget* host = cell_editor_host()) host->setParent(control_);
        zpwindow_ = std::make_unique<zpwindow>(*grid_, *grid_->control);
        grid_->hdc = grid_->control->hdc();
    }
    locals_.reset();
    window_locals().Init();
    content_face_ = std::make_unique<content_face>(*this);
    make_bestek();
    make_admi();
    if (grid_->hdc) sheet_ = std::make_unique<tarnok::sheet>(*grid_);
    vscroll_ = new steady_scroll_bar(Qt::Vertical, this);
    hscroll_ = new steady_scroll_bar(Qt::Horizontal, this);
    vscroll_->setVisible(true);
    hscroll_->setVisible(true);
    if (sheet_) {
        rtfedit_ = std::make_unique<tarnok::rtfedit>(*sheet_);
        // The grid borrows this pointer, so `release_members` clears it before the editor is
        // deleted.
        grid_->rtf = rtfedit_.get();
    }
    make_screen();
}

// Can run twice for one window, at the close or a failed start and again in the destructor. Each
// pointer is left null, so the second run finds nothing left to delete.
void frmbestek::release_members()
{
    // Each goes before what it holds on to: the editor and journal before the table,
    // the screen before the grid.
    edit_.reset();
    edit_host_.reset();
    undo_.reset();
    // The sheet holds a bare pointer to the bar, which must be cleared before the bar goes.
    if (sheet_) sheet_->hbar = nullptr;
    hbar_.reset();
    vbar_.reset();
    delete lineaal_;
    lineaal_ = nullptr;
    scm_.reset();
    grid_->rtf = nullptr;
    rtfedit_.reset();
    // The caret outlives the grid (focus events still reach it).
    grid_->cursor = tekstcursor();
    sheet_.reset();
}

bool frmbestek::old_catalogue_agreed()
{
    tarnok::locals& l = window_locals();
    const xbase::table& t = session().select(name_);
    // The question comes up when four things hold together: a version before 2010, `v_isbestek`, a
    // `defi_inh` of 2 wide and `uitversie7_`. With 2008 and width 2 it is asked; with width 3,
    // which `setwindowcaption` takes for calculation only, or with the field absent, which gives
    // 0, the document opens at once.
    if (l.s_versie >= 2010 || !files_.v_isbestek || field_width(t, "defi_inh") != 2 ||
        !uitversie7_)
        return true;
    splashweg();
    const std::string q =
        "Dit bestek is gemaakt met RAW-catalogus 2008 of eerder.\r"
        "Z&P Tarnok versie 8 is alleen bedoeld voor bestekken gemaakt met catalogus 2010 of "
        "catalogus 2015. Het bewerken van dit bestek moet in Z&P Tarnok versie 7 gedaan "
        "worden.\r\rAls dit bestek wordt geopend in versie 8:\r- De module Bestek is "
        "geblokkeerd.\r- Het is alleen mogelijk dit bestek te begroten en te administreren.\r"
        "- Het bestek kan alleen geëxporteerd worden naar het ZSX-formaat.\r- Exporteren naar "
        "het RSU-, ZSU- en RSX-formaat is niet mogelijk.\r- Nadat dit bestek is opgeslagen met "
        "versie 8, kan het bestek niet meer met versie 7 geopend worden.\r\rWeet u zeker dat u "
        "dit bestek wilt openen?";
    return xakkoord(q, open_title, 36) == "J";
}

// Puts the table on the row where the user starts. The saved record is tried first; it holds when
// it exists, is not deleted and lies in part "05" or later, and the document is not new. Otherwise
// the first such row in order `zp1` is taken, or the last row when there is none.
void frmbestek::first_row_in_content(bool nieuw_or_foreign)
{
    xbase::table& t = session().select(name_);
    // A saved number of 0 becomes 1. One beyond the table's end is not used, and the row where the
    // table stood is judged instead.
    const long recno = std::max(1L, window_locals().s_recnr);
    if (recno <= t.reccount()) t.go(recno);
    // Parts are compared as text, which works for two digits: "23" passes and "01" does not.
    if (!nieuw_or_foreign && !t.eof() && !t.deleted() &&
        text::alltrim(t.get("bestekdeel").as_string()) >= "05")
        return;
    if (t.has_tag("zp1")) t.set_order("zp1");
    for (t.go_top(); !t.eof(); t.skip())
        if (text::alltrim(t.get("bestekdeel").as_string()) >= "05") return;
    t.go_bottom();
}

bool frmbestek::head_document_chosen()
{
    const tarnok::locals& l = window_locals();
    const std::string q = l.s_nota
                              ? "Een nota bevat wijzigingen op een bestek.\rKlik op OK om het "
                                "bijbehorende bestek te selecteren."
                              : "Een deelopdracht hoort bij een raamovereenkomst.\rKlik op OK "
                                "om de bijbehorende raamovereenkomst te selecteren.";
    if (xakkoord(q, open_title, 33) != "J" || frmcommondialog(20, {}).empty()) {
        progress(1, 1, "");
        return false;
    }
    // The head's own checks and the copy of its description come with the content
    // operations.
    return true;
}

// Puts facts on the window as Qt properties, so that code knowing it just as a widget can read
// them. `open_documents` reads "originalfilename" this way, and "locals" marks a live document
// until `closeEvent` turns it off.
void frmbestek::publish_properties()
{
    setProperty("locals", true);
    setProperty("originalfilename", QString::fromStdString(originalfilename()));
    if (locals_) {
        setProperty("s_versie", locals_->s_versie);
        setProperty("module", QString::fromStdString(locals_->fold_mode));
        setProperty("calcset", locals_->calcset);
    }
}

// --- release and close ---------------------------------------------------------------

bool frmbestek::Release()
{
    // An in-place cell editor that stays open refuses.
    if (testforeditobject()) return false;
    return close();
}

void frmbestek::closeEvent(QCloseEvent* event)
{
    // Closing the frame below can bring a second close event here. `closed_` lets it pass without
    // asking to save again or cleaning up twice.
    if (closed_ || QueryUnload()) {
        closed_ = true;
        // No longer a document of the program's lists, though not yet deleted.
        setProperty("locals", false);
        if (app_.activebestek == name_) app_.activebestek.clear();
        protocol_->menu_venster();
        protocol_->toolbar_bestanden(0);
        event->accept();
        // The frame in the document area goes with its window.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
        return;
    }
    event->ignore();
}

// Decides whether the window may close and, if so, clears up: question and save, members, tables,
// working files, lock. Up to the question nothing is torn down, so a refusal leaves a working
// window; after it there is no way back. A document that never started has nothing to ask.
bool frmbestek::QueryUnload()
{
    if (!started_) return true;
    if (testforeditobject()) return false;
    grid_->ignoreonpaint = true;
    if (isMinimized()) showNormal();
    xbase::session& s = session();
    // Protected in this session (the administration closed) is not protected from opening:
    // the closure and the changes before it are in the working copy only.
    const bool read_only =
        locals_ && ((locals_->isreadonly && read_only_since_opening_) || locals_->readonlygeopend);
    // A document of the project store is kept there; its file here is only the fetched or
    // stored copy, which "always save" has no reason to write again unchanged.
    const bool always = app_.global && app_.global->isaltijdbewaren && visilocals.transnr.empty();
    if (!read_only && s.used(name_) && (ischanged() || always)) {
        const std::string stem = fs::path(originalfilename()).stem().string();
        const std::string a = xakkoord(
            "Wilt u de wijzigingen in " +
                (is_new_document(originalfilename()) ? originalfilename() : stem) + " opslaan?",
            "Opslaan", 35);
        // " " cancels the close. After "J" a failed save keeps the window open, so that the
        // changes are not lost; another answer closes without saving.
        if (a == " " || (a == "J" && !savebestek(*this))) {
            grid_->ignoreonpaint = false;
            return false;
        }
    }
    release_members();
    admi_.reset();
    // The settings are not written back: after "Nee" a document opened in place keeps
    // what it had.
    locals_.reset();
    // The empty word stands for the table itself; with `name_` "X1" this closes X1, X1admi,
    // X1versie and X1wrap.
    for (const char* companion : {"", "admi", "versie", "wrap"})
        s.close(name_ + companion);
    // Only a working copy in the temp folder is ours to delete.
    if (!files_.isdirectaccess && in_folder(temporyfilename_, files_.tempfolder)) {
        const bool trash = app_.global && app_.global->isprullenbak;
        // Every file of the working set, also what a container's other members made.
        for (const fs::path& f : working_set_files(temporyfilename_)) {
            std::error_code ec;
            // With the recycle bin off, or when moving a file there fails, the file is deleted;
            // the error code lets the loop go on past a file that is still held.
            if (!trash || !files::move_to_trash(f)) fs::remove(f, ec);
        }
        fs::remove_all(snapshot_folder(temporyfilename_));
    }
    if (!is_new_document(originalfilename())) {
        const fs::path held = lock_document(*this);
        const auto lock = read_lock(held);
        // The lock found may be another user's; just one with our own identity is removed.
        if (lock && same_user(*lock, identity_owner(files_.identity))) remove_lock(held);
    }
    reservekopieverwijderen(*this);
    started_ = false;
    return true;
}

void frmbestek::Destroy()
{
    // Deleted with the main window after the application object is gone: nothing to tell.
    if (oapp != &app_) return;
    if (app_.activebestek == name_) app_.activebestek.clear();
    tarnok::zetmessage();
    tarnok::statusbarzetplaatstekst("");
    if (started_) {
        // Gone without its close request: the table is let go, the files stay behind for
        // the recovery at the next open.
        session().close(name_);
        session().close(name_ + "admi");
    }
    bool other = false;
    // This window can still be in the list while it is being deleted, so it is left out; without
    // another document the menus are hidden.
    for (const auto& row : app_.forms)
        if (row.form && row.form != this && application::is_document(row.form)) other = true;
    if (!other) {
        protocol_->menusvisible(false);
        protocol_->plaatstoolbars();
    }
    protocol_->toolbar_bestanden(0);
}

// --- the host's answers --------------------------------------------------------------

std::string frmbestek::fontname() const
{
    return grid_->fontname;
}

void frmbestek::set_fontname(const std::string& name)
{
    grid_->fontname = name;
}

double frmbestek::fontsize() const
{
    return grid_->fontsize;
}

void frmbestek::set_fontsize(double points)
{
    grid_->fontsize = points;
}

bool frmbestek::font_installed(std::string_view name) const
{
    return QFontDatabase::families().contains(
        QString::fromUtf8(name.data(), static_cast<int>(name.size())), Qt::CaseInsensitive);
}

void frmbestek::sheet_startedit(std::string_view column)
{
    // "xx" ends the edit and leaves no cell open; an empty word would open the current
    // cell anew, and a list cell's editor at its line's place before the screen moves.
    if (sheet_) sheet_->startedit(column);
}

xbase::session& frmbestek::session()
{
    return app_.session();
}

tarnok::locals& frmbestek::window_locals()
{
    // Made at the first call and kept until `locals_` is reset, for instance in `make_members` or
    // at the close; references taken before a reset do not survive it.
    if (!locals_) locals_ = std::make_unique<tarnok::locals>(session(), *this, settings_);
    return *locals_;
}

bool frmbestek::foutopgetreden() const
{
    return app_.foutopgetreden;
}

void frmbestek::statusbarzetplaatstekst(const std::string& text)
{
    // The namespace leads to the free function; the bare name would call this method again without
    // end.
    tarnok::statusbarzetplaatstekst(text);
}

void frmbestek::zetmessage(const std::string& text)
{
    tarnok::zetmessage(text);
}

void frmbestek::statusbarzeticon(int icon)
{
    tarnok::statusbarzeticon(icon);
}

void frmbestek::zoeken_bijwerken(int kind, const std::string& text)
{
    grid_->zoeken_bijwerken(kind, text);
}

void frmbestek::set_originalfilename(const std::string& path)
{
    // The base keeps the path under the same name as the accessor, hence the class name here. The
    // property must follow at once, since `open_documents` of other windows reads that.
    dispatch_document::originalfilename = path;
    setProperty("originalfilename", QString::fromStdString(path));
}

std::vector<std::string> frmbestek::window_captions() const
{
    std::vector<std::string> out;
    for (const auto& row : app_.forms)
        if (row.form && row.form != this) out.push_back(row.form->windowTitle().toStdString());
    return out;
}

std::vector<std::string> frmbestek::open_documents() const
{
    std::vector<std::string> out;
    for (const auto& row : app_.forms)
        if (row.form && row.form != this && application::is_document(row.form))
            out.push_back(row.form->property("originalfilename").toString().toStdString());
    return out;
}

void frmbestek::addtorecentfilelist(const std::string& path)
{
    if (app_.arecent) app_.arecent->addtorecentfilelist(path);
}

std::string frmbestek::frmcommondialog(int action, const std::string& initial)
{
    commondialog_document d = commondialog_document_of(
        locals_.get(), session().used(name_) ? session().find(name_) : nullptr, uitversie7_);
    if (action == 2) {
        const kpd::kpd_context kpd = kpd_context_of(app_);
        std::error_code ec;
        // An export kind is offered when its route is not refused and its template file is in the
        // data folder; both are tested for action 2 alone and stay at their defaults otherwise.
        const auto can_write = [&](const char* templ) {
            return kpd::writing_route(kpd) != kpd::kpd_route::refused &&
                   std::filesystem::is_regular_file(kpd.data_folder / templ, ec);
        };
        d.kpd_gcb = can_write("export.gcb");
        d.kpd_bab = can_write("export.bab");
    }
    const std::string chosen = tarnok::frmcommondialog(app_, action, initial, d);
    return chosen;
}

int frmbestek::frmreservekopie(const std::string& path, bool working_copy, bool backup)
{
    return tarnok::frmreservekopie::ask(path, working_copy, backup);
}

std::string frmbestek::frmnewbestek()
{
    return tarnok::frmnewbestek::ask(false);
}

std::string frmbestek::getnewbestek()
{
    return app_.getnewbestek();
}

void frmbestek::setwindowcaption()
{
    // In the administration module the administration sets it, with its status line.
    if (admi_ && locals_ && locals_->fold_mode == "ADMI") return admi_->setwindowcaption();
    caption_facts facts;
    if (session().used(name_)) {
        const xbase::table& t = session().get(name_);
        // The width of `defi_inh` carries the fact: 3 means calculation only. With the table
        // closed the default stands.
        facts.calculation_only = t.field(t.require_field("defi_inh")).width == 3;
    }
    // The rule of "Bestek opslaan als": also a file this user may not write, such as
    // another user's.
    const auto attributes = files::attributes_of(originalfilename());
    facts.read_only_file = attributes && attributes->read_only;
    setWindowTitle(
        QString::fromStdString(bestek_caption(originalfilename(), window_locals(), facts)));
}

bool frmbestek::readonlygeopend() const
{
    return app_.global && app_.global->readonlygeopend;
}

void frmbestek::set_readonlygeopend(bool on)
{
    if (app_.global) app_.global->readonlygeopend = on;
}

bestek* frmbestek::content()
{
    return bestek_.get();
}

std::string& frmbestek::grid_face::deficodesgeselecteerd()
{
    // Before `make_members` there is no content face yet, and the base's own string is handed out.
    return w_.content_face_ ? w_.content_face_->deficodesgeselecteerd()
                            : document_window::deficodesgeselecteerd();
}

void frmbestek::grid_face::bitmapterugzetten()
{
    // The grid lives from the constructor to the destructor but `scm_` is gone after the release,
    // so a call outside its life must do nothing; `afdrukken` and `kopafdrukken` follow the same
    // rule.
    if (w_.scm_) w_.scm_->bitmapterugzetten();
}

void frmbestek::grid_face::afdrukken()
{
    if (w_.scm_) w_.scm_->afdrukken();
}

void frmbestek::grid_face::kopafdrukken()
{
    if (w_.sheet_) w_.sheet_->kopafdrukken();
}

} // namespace tarnok
