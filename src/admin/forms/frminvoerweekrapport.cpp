/*
 * Runs the modal day and week report window, in which the whole state turns on one date, `datum`.
 * `prepare` takes the table for itself, builds the tab pages and picks the opening date; `getvars`
 * then loads that date's record into the widgets and `store` reads the widgets back into a record.
 * After opening, a change of date goes through `move_to`, which stores the old date before it
 * loads the new one. Adding or removing an extra page follows the same order: store, change the
 * table, reload. The flags `wijzig`, `loading_`, `own_message_` and `prepared_` tell the user's
 * edits and window activations apart from those the window causes itself.
 */
#include "admin/forms/frminvoerweekrapport.h"

#include "admin/forms/form_icons.h"
#include "admin/forms/frmtabname.h"
#include "admin/forms/hours_pages.h"
#include "admin/forms/wrap_page.h"
#include "app/datafolder/temp_tables.h"
#include "app/dialogs/dialog_setup.h"
#include "app/procedures/questions.h"
#include "app/procedures/weeks.h"
#include "platform/files/lookup.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"
#include "platform/widgets/memo_text.h"
#include "platform/xbase/guard.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarnok {

namespace {

constexpr const char* caption_of_window = "Dag- en weekrapport";

// One row per fixed text page: `field` is the name that `field_of` resolves to a record member,
// and `key` is the INI entry that may replace `caption` and `heading`.
struct fixed_page_def
{
    const char* name;
    const char* caption;
    const char* heading;
    const char* field;
    const char* key;
};

// The order here is the tab order. A `field` must be one that `field_of` knows, and it can differ
// from the caption: the Wijzigingen page edits `toezicht`.
const fixed_page_def fixed_defs[] = {
    {"pgAfspraken", "Afspraken", "Afspraken, opneming, goedkeuring en oplevering:", "afspraken",
     "Afspraken"},
    {"PgMaterieel", "Materieel", "Aan- en afvoer van materieel en hulpmiddelen:", "materieel",
     "Materieel"},
    {"PgBouwstof", "Bouwstoffen", "Aan- en afvoer en goedkeuring van bouwstoffen:", "bouwstof",
     "Bouwstoffen"},
    {"PgStukken", "Stukken", "Ingekomen stukken en verstrekte tekeningen:", "tekening", "Stukken"},
    {"pgWijzigingen", "Wijzigingen", "Bestekswijzigingen, meer- en minderwerk, stelposten",
     "toezicht", "Wijzigingen"},
    {"PgWeer", "Weer", "Weersgesteldheid:", "weer", "Weer"},
};

// Returns a pointer into `r`, so the record must outlive its use. A name that matches none of the
// tests ends at `weer`, so a new field needs its own line here or its text would land in the
// weather text.
std::string* field_of(dagrapport& r, const std::string& f)
{
    if (f == "afspraken") return &r.afspraken;
    if (f == "materieel") return &r.materieel;
    if (f == "bouwstof") return &r.bouwstof;
    if (f == "tekening") return &r.tekening;
    if (f == "toezicht") return &r.toezicht;
    return &r.weer;
}

// A tab caption shows an ampersand as itself, not as a shortcut mark.
QString shown_caption(const std::string& caption)
{
    return QString::fromStdString(caption).replace("&", "&&");
}

} // namespace

// Only builds and connects the widgets. The tab pages, and with them `pgUren`, `pgProjUren`,
// `pgWrap` and the weather checkboxes, come in `prepare` and may stay null, so handlers have to
// test them.
FRMINVOERWEEKRAPPORT::FRMINVOERWEEKRAPPORT(weekrapport_env env, QWidget* parent)
    : QDialog(parent), env_(std::move(env))
{
    setModal(true);
    setObjectName("FRMINVOERWEEKRAPPORT");
    setWindowTitle(caption_of_window);
    setMinimumSize(615, 305);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    const auto tool = [this](const char* text, const char* tip = nullptr) {
        auto* b = new QToolButton(this);
        b->setText(text);
        if (tip) b->setToolTip(tip);
        return b;
    };
    top->addWidget(new QLabel("Datum:", this));
    cmdDagTerug = tool("<");
    top->addWidget(cmdDagTerug);
    txtDatum = new QLineEdit(this);
    txtDatum->setInputMask("99-99-9999");
    txtDatum->setFixedWidth(90);
    top->addWidget(txtDatum);
    cmdDagVerder = tool(">");
    top->addWidget(cmdDagVerder);
    top->addSpacing(12);
    top->addWidget(new QLabel("Weeknr.:", this));
    cboWeeknr = new QComboBox(this);
    cboWeeknr->setMaxVisibleItems(15);
    top->addWidget(cboWeeknr);
    top->addSpacing(12);
    top->addWidget(new QLabel("Week:", this));
    cmdWeekTerug = tool("<");
    top->addWidget(cmdWeekTerug);
    txtWeek = new QLineEdit(this);
    // The mask holds four digits, a space and two digits; `show_date` pads a one-digit week to fit
    // it.
    txtWeek->setInputMask("9999 99");
    txtWeek->setFixedWidth(70);
    top->addWidget(txtWeek);
    cmdWeekVerder = tool(">");
    top->addWidget(cmdWeekVerder);
    top->addStretch();
    top->addWidget(new QLabel("Project:", this));
    txtUkrsProject = new QLineEdit(this);
    txtUkrsProject->setObjectName("txtUkrsProject");
    txtUkrsProject->setReadOnly(true);
    txtUkrsProject->setFixedWidth(90);
    txtUkrsProject->hide();
    top->addWidget(txtUkrsProject);
    cmdPrev = tool("|<", "Vorige weekrapport");
    cmdNext = tool(">|", "Volgende weekrapport");
    cmdKopie = tool("K", "Kopieer gegevens van laatste invoer");
    cmdKopie->setIcon(admin_form_icon("kelm_editcopy.bmp"));
    top->addWidget(cmdPrev);
    top->addWidget(cmdNext);
    top->addWidget(cmdKopie);
    // The day registration's row deletion, shown only while that page is active.
    cmdDelete = tool("X", "Verwijder regel");
    cmdDelete->setIcon(admin_form_icon("kelm_wissen.bmp"));
    cmdDelete->hide();
    top->addWidget(cmdDelete);
    layout->addLayout(top);
    pgfRapport = new QTabWidget(this);
    layout->addWidget(pgfRapport, 1);
    cmdNieuwTab = new QPushButton("Nieuw tabblad...", this);
    cmdVerwijderTab = new QPushButton("Tabblad verwijderen...", this);
    cmdOK = new QPushButton("OK", this);
    cmdAnnuleren = new QPushButton("Annuleren", this);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    for (QPushButton* b : {cmdNieuwTab, cmdVerwijderTab, cmdOK, cmdAnnuleren})
        bottom->addWidget(b);
    layout->addLayout(bottom);

    connect(cmdDagTerug, &QToolButton::clicked, this, [this] { dag_terug(); });
    connect(cmdDagVerder, &QToolButton::clicked, this, [this] { dag_verder(); });
    connect(cmdWeekTerug, &QToolButton::clicked, this, [this] { week_terug(); });
    connect(cmdWeekVerder, &QToolButton::clicked, this, [this] { week_verder(); });
    connect(txtDatum, &QLineEdit::editingFinished, this, [this] { datum_ingevoerd(); });
    connect(txtWeek, &QLineEdit::editingFinished, this, [this] { week_ingevoerd(); });
    connect(cboWeeknr, &QComboBox::activated, this, [this](int i) { weeknr_gekozen(i); });
    connect(cmdPrev, &QToolButton::clicked, this, [this] { vorige_rapport(); });
    connect(cmdNext, &QToolButton::clicked, this, [this] { volgende_rapport(); });
    connect(cmdKopie, &QToolButton::clicked, this, [this] { kopieer(); });
    connect(cmdDelete, &QToolButton::clicked, this, [this] {
        // The connection is made before the page exists, so the pointer is tested at the click.
        if (pgProjUren) pgProjUren->cmdDelete(shown_day());
    });
    connect(cmdNieuwTab, &QPushButton::clicked, this, [this] { nieuw_tabblad(); });
    connect(cmdVerwijderTab, &QPushButton::clicked, this, [this] { verwijder_tabblad(); });
    // The index is ignored because `hernoem_tabblad` works on the current tab, which the first
    // click of the double click has already selected.
    connect(pgfRapport, &QTabWidget::tabBarDoubleClicked, this,
            [this](int) { hernoem_tabblad(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { ok(); });
    connect(cmdAnnuleren, &QPushButton::clicked, this, [this] { finish(false); });
}

// Undoes `shown_caption`: a tab text "A && B" is returned as "A & B". Code that compares captions
// or shows them in a message must use this and not the raw tab text.
std::string FRMINVOERWEEKRAPPORT::caption_of(int index) const
{
    return pgfRapport->tabText(index).replace("&&", "&").toStdString();
}

// Fills the environment that both hours pages refer to and adds those pages. `prepare` calls it
// only with a session, locals and a project code that is not blank.
void FRMINVOERWEEKRAPPORT::prepare_hours()
{
    xbase::session& s = *env_.session;
    hours_ = std::make_unique<hours_env>();
    hours_->session = &s;
    hours_->admi = env_.admi;
    hours_->project = text::alltrim(env_.l->ukrs_project);
    hours_->username = env_.username;
    hours_->today = env_.today;
    // Reuses a table that is already open under `name`, otherwise opens its file. The result is
    // null when the file is missing or the opening throws, so the hours pages can meet null
    // tables.
    const auto shared = [&](const char* name, const char* stem = nullptr) -> xbase::table* {
        if (s.used(name)) return &s.get(name);
        const auto file =
            files::find_nocase(env_.data_folder / (std::string(stem ? stem : name) + ".dbf"));
        if (!file) return nullptr;
        try {
            // Remembered before opening and selected again afterwards, so that fetching a table
            // leaves the session's current selection as it was.
            const std::string selected = s.selected_alias();
            xbase::table& t = s.open(*file, name, xbase::open_options{});
            if (!selected.empty()) s.select(selected);
            return &t;
        } catch (const std::exception&) {
            return nullptr;
        }
    };
    hours_->ukrb = shared("ukrb");
    hours_->medew = shared("medew");
    hours_->machine = shared("machine");
    hours_->reken = shared("reken");
    hours_->werksrt = shared("werksrt");
    // The alias and the file name differ here: `_element.dbf` is opened as "tari".
    hours_->tari = shared("tari", "_element");
    hours_->calc = env_.calc;
    hours_->stamgegevens = env_.stamgegevens;
    if (s.used(env_.alias)) hours_->document = &s.get(env_.alias);
    if (hours_->ukrb) ukrb_remove_empty(*hours_->ukrb);
    const std::string selected = s.selected_alias();
    // The work table goes to the data folder when no temp folder is given.
    hours_->ukraw = &create_ukraw(
        s, env_.temp_folder.empty() ? env_.data_folder : env_.temp_folder, env_.username);
    if (!selected.empty()) s.select(selected);
    pgUren = new pgUren_page(*hours_, pgfRapport);
    pgProjUren = new pgProjUren_page(*hours_, pgfRapport);
    pgfRapport->addTab(pgUren, "Nacalculatie");
    pgfRapport->addTab(pgProjUren, "Nacalculatie");
    pgUren->changed = [this] { wijzig = true; };
    pgProjUren->changed = [this] { wijzig = true; };
    // The save comes before the recalculation, so that the recalculation does not run ahead of
    // what was just entered.
    pgUren->option_changed = [this] {
        pgUren->cmdSave(week);
        // The first argument is the first day of the shown week, counted from `startdatum`: week 3
        // gives `startdatum` + 14. The `max` keeps a week number of 0 from giving a date before
        // the start.
        pgUren->cmdBereken(startdatum + 7 * std::max(0, weeknr - 1), startdatum);
    };
    // The window sees the down arrow before the day grid: below a last row with a
    // quantity it adds a row.
    pgProjUren->grdUkraw2->installEventFilter(this);
    txtUkrsProject->setText(QString::fromStdString(hours_->project));
    txtUkrsProject->show();
    // Connected after the hours pages are added, so inserting them does not run `page_changed`.
    // `activepage_` therefore stays null until a later change of tab.
    connect(pgfRapport, &QTabWidget::currentChanged, this, [this](int i) { page_changed(i); });
}

// Built afresh from the members at each call, so it always describes the date shown now. During
// `move_to` that is the old date while storing and the new one while loading.
projuren_day FRMINVOERWEEKRAPPORT::shown_day() const
{
    return {hours_ ? hours_->project : std::string(), datum, week, today(), env_.username};
}

// Saves the day registration when it is left and recalculates the hours page that is entered.
// `activepage_` is needed because the tab widget reports only the new index, not the page that was
// left.
void FRMINVOERWEEKRAPPORT::page_changed(int index)
{
    QWidget* now = pgfRapport->widget(index);
    QWidget* before = activepage_;
    activepage_ = now;
    if (before == now) return;
    if (before == pgProjUren && pgProjUren) pgProjUren->cmdSave(shown_day());
    if (now == pgProjUren) pgProjUren->cmdBereken(shown_day());
    if (now == pgUren) pgUren->cmdBereken(startdatum + 7 * std::max(0, weeknr - 1), startdatum);
    // Copying is offered neither on `pgUren` nor in a window that has a wrap page.
    cmdKopie->setVisible(now != pgUren && !pgWrap);
    cmdDelete->setVisible(pgProjUren && now == pgProjUren);
}

// Gives up the exclusive hold only when `hold_exclusively` set `reopened_`; a table that was not
// reopened for this window is left as it is. This also covers a `prepare` that fails after taking
// the hold.
FRMINVOERWEEKRAPPORT::~FRMINVOERWEEKRAPPORT()
{
    if (reopened_ && env_.session) release_exclusive(*env_.session, env_.alias + "admi");
}

// Looks the table up and sets order "dp" at each call, so callers do not depend on an order that
// other code left behind. Call it again instead of keeping the reference across `add_tab` or
// `drop_tab`, which work on the table by its alias.
xbase::table& FRMINVOERWEEKRAPPORT::admi()
{
    xbase::table& a = env_.session->get(env_.alias + "admi");
    a.set_order("dp");
    return a;
}

text::date FRMINVOERWEEKRAPPORT::today() const
{
    return env_.today ? env_.today() : text::date::today();
}

// Without an `admi_object` no date counts as locked.
bool FRMINVOERWEEKRAPPORT::locked(text::date d) const
{
    return env_.admi && env_.admi->istermijnlocked(d.dtos(), "notalk");
}

// The returned function holds `this`, so it must not be kept longer than the window lives.
std::function<bool(text::date)> FRMINVOERWEEKRAPPORT::lock_test() const
{
    return [this](text::date d) { return locked(d); };
}

// The tab widget takes over the page, and the returned struct only points at it. With `tabs` true
// the Tab key types a tab character in the text; with false it moves the focus on.
FRMINVOERWEEKRAPPORT::text_page FRMINVOERWEEKRAPPORT::make_page(const QString& caption,
                                                                const QString& heading, bool tabs)
{
    text_page p;
    p.page = new QWidget(pgfRapport);
    auto* v = new QVBoxLayout(p.page);
    v->setContentsMargins(4, 4, 4, 4);
    p.label = new QLabel(heading, p.page);
    p.edit = new QPlainTextEdit(p.page);
    p.edit->setTabChangesFocus(!tabs);
    v->addWidget(p.label);
    v->addWidget(p.edit, 1);
    pgfRapport->addTab(p.page, caption);
    return p;
}

void FRMINVOERWEEKRAPPORT::make_fixed_pages()
{
    for (const fixed_page_def& d : fixed_defs) {
        QString caption = d.caption, heading = d.heading;
        const std::string value = env_.ini ? env_.ini(d.key) : std::string();
        if (!value.empty()) {
            const std::size_t bar = value.find('|');
            // An INI value has the form caption|heading. "Weer|Het weer vandaag:" replaces both;
            // "Weer" alone has no bar, so `substr` takes the whole value as caption and the
            // built-in heading stays.
            caption = QString::fromStdString(value.substr(0, bar));
            if (bar != std::string::npos) heading = QString::fromStdString(value.substr(bar + 1));
        }
        text_page p = make_page(shown_caption(caption.toStdString()), heading, false);
        p.page->setObjectName(d.name);
        p.field = d.field;
        // The two checkboxes exist only together with this page. Other code tests `chkMorgen`
        // alone and then uses both.
        if (p.field == "weer") {
            chkMorgen = new QCheckBox("onwerkbare morgen", p.page);
            chkMiddag = new QCheckBox("onwerkbare middag", p.page);
            auto* row = new QHBoxLayout;
            row->addWidget(chkMorgen);
            row->addWidget(chkMiddag);
            row->addStretch();
            static_cast<QVBoxLayout*>(p.page->layout())->addLayout(row);
        }
        // The six texts have the program's text-box menu; the extra pages none.
        p.edit->setContextMenuPolicy(Qt::CustomContextMenu);
        // The lambda must capture the widget pointer, since `p` is a local that ends with this
        // pass of the loop.
        QPlainTextEdit* edit = p.edit;
        connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint&) {
            // The menu works on the text that has the focus, and a right click alone need not have
            // put it there.
            edit->setFocus();
            if (env_.popuptextbox) env_.popuptextbox(edit->textCursor().hasSelection());
        });
        // Typing in the six texts counts as a change; the extra pages and the flags do not.
        connect(p.edit, &QPlainTextEdit::textChanged, this, [this] {
            // `getvars` fills the texts in code, which also emits `textChanged`; without this
            // test, merely showing a date would count as an edit.
            if (!loading_) wijzig = true;
            refresh();
        });
        fixed_pages.push_back(p);
    }
}

// `n` is the column number, counted from 1; the text belonging to it is `r.tabs[n - 1]`. The tab
// shows the short part of the stored name and the label above the text shows the long part.
void FRMINVOERWEEKRAPPORT::add_extra_page(int n)
{
    const std::string name = tab_name(admi(), n);
    text_page p = make_page(shown_caption(tab_short(name)),
                            QString::fromStdString(text::alltrim(tab_long(name))), true);
    p.page->setObjectName(QString("tab%1").arg(n));
    p.tab = n;
    p.edit->setContextMenuPolicy(Qt::NoContextMenu);
    connect(p.edit, &QPlainTextEdit::textChanged, this, [this] { refresh(); });
    extra_pages.push_back(p);
}

// The steps depend on each other: the hold on the table precedes the work on its columns, the
// pages exist before `getvars` fills them, and the week list is filled before `show_date` looks a
// week up in it. On false the window must not be shown; the destructor then releases what was
// held.
bool FRMINVOERWEEKRAPPORT::prepare(const std::string& keuze)
{
    if (!env_.session || !env_.l || !env_.session->used(env_.alias + "admi")) return false;
    if (env_.testforeditobject && env_.testforeditobject()) return false;
    const std::string admi_alias = env_.alias + "admi";
    if (!hold_exclusively(*env_.session, admi_alias, reopened_)) {
        xakkoord("Het dag- en weekrapport kan nu niet worden geopend: het bestek is ook door "
                 "een ander geopend.",
                 caption_of_window, 48);
        return false;
    }
    locals& l = *env_.l;
    const bool work = l.admi_nacalc3;
    // The fixed text pages are left out with the work administration on, or when the fold mode is
    // not "ADMI". `fixed_pages` is then empty and `chkMorgen` null, and loading and storing skip
    // them.
    if (!work && l.fold_mode == "ADMI") make_fixed_pages();
    if (!text::alltrim(l.ukrs_project).empty()) prepare_hours();
    if (work && env_.admi) {
        pgWrap = new wrap_page(pgfRapport);
        pgfRapport->addTab(pgWrap, "Weekrapport");
        pgWrap->changed = [this] { wijzig = true; };
    }
    cmdNieuwTab->setVisible(env_.extra_tabs);
    cmdVerwijderTab->setVisible(env_.extra_tabs);
    setformfont(*this);
    if (!work) ensure_vg_plan(*env_.session, admi_alias, env_.data_folder);
    for (int n = 1, count = tab_count(admi()); n <= count; ++n)
        add_extra_page(n);
    // No result means that there is no start date. Week numbers and week starts are counted from
    // that date, so the window cannot open without it.
    const std::optional<report_opening> o =
        open_report(l, admi(), keuze, today(), env_.laatste_week_plus_een);
    if (!o) {
        xakkoord("Er is nog geen begindatum ingevoerd. Vul de begindatum in met menukeuze "
                 "Bestand - Eigenschappen.",
                 caption_of_window, 64);
        return false;
    }
    startdatum = o->startdatum;
    datum = o->datum;
    weeknr = o->weeknr;
    // The week number is also stored as item data, which `show_date` searches and `weeknr_gekozen`
    // reads, so neither relies on the position in the list.
    for (int w = 1; w <= o->weeks; ++w)
        cboWeeknr->addItem(QString::number(w), w);
    getvars();
    if (work) cmdKopie->hide();
    if (env_.placement) placement_ = env_.placement(*this);
    // Set last, so that `event` ignores activations until there is a loaded date to check.
    prepared_ = true;
    return true;
}

// The window is a local object: `exec` blocks until it closes, `retval` is copied out, and the
// destructor then releases the table.
bool FRMINVOERWEEKRAPPORT::open(weekrapport_env env, const std::string& keuze, QWidget* parent)
{
    FRMINVOERWEEKRAPPORT w(std::move(env), parent);
    if (!w.prepare(keuze)) return false;
    w.exec();
    return w.retval;
}

// Loads `datum` into every page and derives `weeknr`, `week` and `readonly` from it. It replaces
// what is in the widgets without asking, so edits that must survive have to be stored first. The
// result is always true.
bool FRMINVOERWEEKRAPPORT::getvars()
{
    ui::current().set_busy(true);
    weeknr = woyadmi(datum, startdatum);
    const int before = weeknrbewaar;
    weeknrbewaar = weeknr;
    week = weektekst(datum);
    const dagrapport r = load_dagrapport(admi(), datum);
    readonly = locked(datum);
    loading_ = true;
    for (text_page& p : fixed_pages) {
        // `field_of` needs a record it may point into, while `r` is const; hence the copy.
        dagrapport copy = r;
        ui::set_memo_text(*p.edit, *field_of(copy, p.field));
        p.edit->setReadOnly(readonly);
    }
    for (text_page& p : extra_pages) {
        const std::size_t i = std::size_t(p.tab - 1);
        // A page whose number lies beyond the texts in the record shows empty, instead of reading
        // past the end.
        ui::set_memo_text(*p.edit, i < r.tabs.size() ? r.tabs[i] : std::string());
        p.edit->setReadOnly(readonly);
    }
    if (chkMorgen) {
        chkMorgen->setChecked(r.gereed1);
        chkMiddag->setChecked(r.gereed2);
        chkMorgen->setEnabled(!readonly);
        chkMiddag->setEnabled(!readonly);
    }
    loading_ = false;
    // The wrap page holds a whole week, so it is rebuilt only when the week number changes.
    // `weeknrbewaar` starts at 0, which makes the first load of week 1 or later count as a change.
    if (pgWrap && weeknr != before) {
        env_.admi->createwraptable();
        pgWrap->getwrap(env_.session->get(env_.alias + "wrap"), startdatum + 7 * (weeknr - 1));
    }
    show_date();
    refresh();
    // Only the hours page in view is recalculated; the other one follows in `page_changed` when
    // the user goes to it.
    if (pgUren && pgfRapport->currentWidget() == pgUren)
        pgUren->cmdBereken(startdatum + 7 * std::max(0, weeknr - 1), startdatum);
    if (pgProjUren && pgfRapport->currentWidget() == pgProjUren)
        pgProjUren->cmdBereken(shown_day());
    ui::current().set_busy(false);
    // Cleared at the end because the hours and wrap pages report changes through their own
    // callbacks, which `loading_` does not hold back.
    wijzig = false;
    return true;
}

// Storing while the user moves about or changes tabs; the lock test goes along so that dates in a
// fixed period can be refused.
void FRMINVOERWEEKRAPPORT::setvars(bool force)
{
    store([&](const dagrapport& r) { store_dagrapport(admi(), datum, r, force, lock_test()); });
}

// The final store at OK or at Yes on closing. It differs from `setvars` in writing through
// `confirm_report` and in telling the document window that something changed.
void FRMINVOERWEEKRAPPORT::confirm()
{
    store([&](const dagrapport& r) { confirm_report(*env_.l, admi(), datum, r, lock_test()); });
    if (env_.ischanged) env_.ischanged();
}

void FRMINVOERWEEKRAPPORT::store(const std::function<void(const dagrapport&)>& texts)
{
    ui::current().set_busy(true);
    // Starts from the stored record and not from an empty one, so that fields without a page in
    // this window keep their contents.
    dagrapport r = load_dagrapport(admi(), datum);
    for (text_page& p : fixed_pages)
        *field_of(r, p.field) = ui::memo_text(*p.edit);
    for (text_page& p : extra_pages) {
        const std::size_t i = std::size_t(p.tab - 1);
        if (i < r.tabs.size()) r.tabs[i] = ui::memo_text(*p.edit);
    }
    if (chkMorgen) {
        r.gereed1 = chkMorgen->isChecked();
        r.gereed2 = chkMiddag->isChecked();
    }
    texts(r);
    // Only the hours page in view is saved here. A `pgProjUren` that is out of view was already
    // saved by `page_changed` when the user left it.
    if (pgUren && pgfRapport->currentWidget() == pgUren) pgUren->cmdSave(week);
    if (pgProjUren && pgfRapport->currentWidget() == pgProjUren && !readonly)
        pgProjUren->cmdSave(shown_day());
    if (pgWrap) pgWrap->setwrap(lock_test());
    ui::current().set_busy(false);
    wijzig = false;
}

void FRMINVOERWEEKRAPPORT::show_date()
{
    // Keeps these fields from signalling while they are set, so that showing a date cannot start
    // another move. The blockers work until the method returns.
    const QSignalBlocker a(txtDatum), b(txtWeek), c(cboWeeknr);
    txtDatum->setText(QString::fromStdString(datum.dmy()));
    QString w = QString::fromStdString(week);
    // "2024 5" has six characters; a zero at position 5 makes it "2024 05". A two-digit week has
    // seven characters and is left alone.
    if (w.size() == 6) w.insert(5, '0'); // the mask's two digits
    txtWeek->setText(w);
    // When the week is not in the list, `findData` gives -1 and the box shows no selection.
    cboWeeknr->setCurrentIndex(cboWeeknr->findData(weeknr));
}

// Colours a tab blue when its page has text and black when it is empty. The text is not trimmed,
// so a single space already counts as filled.
void FRMINVOERWEEKRAPPORT::refresh()
{
    const auto colour = [this](const text_page& p) {
        const int i = pgfRapport->indexOf(p.page);
        if (i < 0) return;
        const bool filled = !p.edit->toPlainText().isEmpty();
        pgfRapport->tabBar()->setTabTextColor(i, filled ? QColor(0, 0, 255) : QColor(0, 0, 0));
    };
    for (const text_page& p : fixed_pages)
        colour(p);
    for (const text_page& p : extra_pages)
        colour(p);
}

// The order is essential: `setvars` writes the widgets to the record of `datum`. With `datum`
// changed first, the texts of the 3rd would be stored under the 4th.
void FRMINVOERWEEKRAPPORT::move_to(text::date d)
{
    setvars(false);
    datum = d;
    getvars();
}

// The flag is set before the message appears, because closing the message activates this window
// again and `event` would otherwise start the period check.
void FRMINVOERWEEKRAPPORT::warn_past_today()
{
    own_message_ = true;
    xakkoord("Let op!\r\nU gaat met de datum verder dan vandaag.", windowTitle().toStdString(),
             48);
}

// At the lower limit `day_back` reports no move, and nothing is then stored or reloaded.
void FRMINVOERWEEKRAPPORT::dag_terug()
{
    const date_move m = day_back(datum, startdatum);
    if (m.moved) move_to(m.datum);
}

// Going past today only warns; the move takes place all the same.
void FRMINVOERWEEKRAPPORT::dag_verder()
{
    const date_move m = day_forward(datum, today());
    if (m.warn) warn_past_today();
    move_to(m.datum);
}

void FRMINVOERWEEKRAPPORT::week_terug()
{
    move_to(week_back(datum, startdatum, today()).datum);
}

void FRMINVOERWEEKRAPPORT::week_verder()
{
    const date_move m = week_forward(datum, startdatum, today());
    if (m.warn) warn_past_today();
    move_to(m.datum);
}

// `editingFinished` also comes when the field merely loses the focus, so this can run with the
// date unchanged. Text that gives no date is replaced by the date still shown.
void FRMINVOERWEEKRAPPORT::datum_ingevoerd()
{
    const text::date entered = text::date::from_dmy(txtDatum->text().toStdString());
    if (entered.empty()) {
        show_date();
        return;
    }
    const date_move m = entered_date(entered, startdatum, today());
    if (m.warn) warn_past_today();
    move_to(m.datum);
}

void FRMINVOERWEEKRAPPORT::week_ingevoerd()
{
    const date_move m = entered_week(txtWeek->text().toStdString(), startdatum, today());
    if (!m.moved) {
        getvars();
        return;
    }
    if (m.warn) warn_past_today();
    move_to(m.datum);
}

// Goes to the first day of the chosen week: week 3 gives `startdatum` + 14 days.
void FRMINVOERWEEKRAPPORT::weeknr_gekozen(int index)
{
    if (index < 0) return;
    move_to(startdatum + 7 * (cboWeeknr->itemData(index).toInt() - 1));
}

void FRMINVOERWEEKRAPPORT::vorige_rapport()
{
    step_booking(false);
}

void FRMINVOERWEEKRAPPORT::volgende_rapport()
{
    step_booking(true);
}

// Does nothing on the hours pages, which it recognises by their caption. When there is no booking
// in the asked direction only a message follows, and the shown date stays without being stored.
void FRMINVOERWEEKRAPPORT::step_booking(bool next)
{
    if (caption_of(pgfRapport->currentIndex()).starts_with("Nacalculatie")) return;
    const std::optional<text::date> d =
        next ? next_booking(admi(), datum) : previous_booking(admi(), datum);
    if (!d) {
        own_message_ = true;
        xakkoord(next ? "Geen verdere boekingen aanwezig." : "Geen eerdere boekingen aanwezig.",
                 windowTitle().toStdString(), 48);
        return;
    }
    move_to(*d);
}

// Gives null on an hours or wrap page. The pointer refers to an element of a vector, so it is no
// longer valid once a page is added or erased.
const FRMINVOERWEEKRAPPORT::text_page* FRMINVOERWEEKRAPPORT::active_text_page() const
{
    QWidget* current = pgfRapport->currentWidget();
    for (const auto* list : {&fixed_pages, &extra_pages})
        for (const text_page& p : *list)
            if (p.page == current) return &p;
    return nullptr;
}

void FRMINVOERWEEKRAPPORT::kopieer()
{
    own_message_ = true;
    const std::string answer =
        xakkoord("Wilt u de laatst ingevoerde informatie kopiëren naar deze dag?",
                 windowTitle().toStdString(), 33);
    if (answer != "J") return;
    // A fixed date is not changed, by the copy neither.
    if (readonly) return;
    if (pgProjUren && pgfRapport->currentWidget() == pgProjUren) {
        pgProjUren->kopieer(shown_day());
        wijzig = true;
        return;
    }
    // The current tab's caption decides which field is copied; an empty result means that this
    // page has nothing to copy.
    const std::string field = copy_field_of_caption(caption_of(pgfRapport->currentIndex()));
    if (!field.empty()) {
        if (const std::optional<copied_text> c = last_entered(admi(), field)) {
            for (text_page& p : fixed_pages) {
                if (p.field != field) continue;
                // The copied text is added after what is already there and does not replace it.
                // Inserting emits `textChanged`, which also updates the tab colour.
                p.edit->moveCursor(QTextCursor::End);
                p.edit->insertPlainText(QString::fromStdString(c->text));
                if (field == "weer" && chkMorgen) {
                    // For the weather the flags come along as well: `gereed` goes to the morning
                    // and `chverr` to the afternoon.
                    chkMorgen->setChecked(c->gereed);
                    chkMiddag->setChecked(c->chverr);
                }
            }
        }
    }
    // Set explicitly because the checkboxes have no change handler of their own.
    wijzig = true;
}

void FRMINVOERWEEKRAPPORT::nieuw_tabblad()
{
    const std::string name = env_.tabname ? env_.tabname({}) : frmtabname::open({}, {}, this);
    const std::size_t cr = name.find('\r');
    // The name holds the short and the long part with a carriage return between them.
    // "Foto\rFoto's van het werk" gives the short part "Foto"; "\rFoto's" gives an empty one and
    // is refused below.
    const std::string kort = cr == std::string::npos ? name : name.substr(0, cr);
    std::string rest = name;
    std::erase_if(rest, [](char c) { return c == '\r' || c == '\n' || c == ' '; });
    if (rest.empty() || text::alltrim(kort).empty()) return;
    // The typed texts are stored before the table is altered, since the `getvars` at the end
    // reloads the pages from it.
    setvars(false);
    const int n = add_tab(*env_.session, env_.alias + "admi", name, env_.data_folder);
    if (n == 0) return;
    // The page is shown only when it continues the run of shown pages.
    if (n == int(extra_pages.size()) + 1) add_extra_page(n);
    getvars();
}

void FRMINVOERWEEKRAPPORT::hernoem_tabblad()
{
    QWidget* current = pgfRapport->currentWidget();
    for (text_page& p : extra_pages) {
        if (p.page != current) continue;
        const std::string old = tab_name(admi(), p.tab);
        const std::string name =
            env_.tabname ? env_.tabname(old) : frmtabname::open(old, {}, this);
        // A blank name, or one that is only the separator, leaves the old name in place.
        if (text::alltrim(name).empty() || name == "\r") return;
        set_tab_name(admi(), p.tab, name);
        pgfRapport->setTabText(pgfRapport->indexOf(p.page),
                               QString::fromStdString(tab_short(name)));
        p.label->setText(QString::fromStdString(tab_long(name)));
        return;
    }
}

// Only extra pages can be removed. The order is: ask, store, test for locked texts, drop the
// column, and then bring the pages in line with the table.
void FRMINVOERWEEKRAPPORT::verwijder_tabblad()
{
    QWidget* current = pgfRapport->currentWidget();
    const auto at = std::find_if(extra_pages.begin(), extra_pages.end(),
                                 [&](const text_page& p) { return p.page == current; });
    own_message_ = true;
    if (at == extra_pages.end()) {
        ui::current().ask("Dit tabblad kan niet verwijderd worden.", "Wissen", 64);
        return;
    }
    const std::string caption = text::alltrim(caption_of(pgfRapport->indexOf(at->page)));
    if (ui::current().ask("Moet tabblad " + caption + " verwijderd worden?", "Wissen", 36) !=
        ui::button::yes) {
        return;
    }
    // Stored before the test below, so that the test and the removal work on up-to-date records.
    setvars(false);
    if (tab_has_locked_text(admi(), at->tab, lock_test())) {
        xakkoord("Dit tabblad bevat teksten van afgesloten termijnen en kan niet verwijderd "
                 "worden.",
                 "Wissen", 64);
        return;
    }
    // Copied out because the loop below erases elements and `at` is then no longer valid.
    const int n = at->tab;
    drop_tab(*env_.session, env_.alias + "admi", n, env_.data_folder);
    // The pages after the gap go out of sight until a new page fills it.
    for (auto p = extra_pages.begin(); p != extra_pages.end();) {
        // With pages 1 to 4 and page 2 removed, pages 2, 3 and 4 leave the window and only page 1
        // remains.
        if (p->tab >= n) {
            pgfRapport->removeTab(pgfRapport->indexOf(p->page));
            // `removeTab` only takes the page out of the tab widget, so the page has to be deleted
            // separately.
            p->page->deleteLater();
            p = extra_pages.erase(p);
        } else {
            ++p;
        }
    }
    getvars();
}

void FRMINVOERWEEKRAPPORT::ok()
{
    confirm();
    finish(true);
}

// `retval` is set before `done`, which ends the `exec` loop in `open`, where it is read. `wijzig`
// is not looked at here, so cancelling this way asks nothing.
void FRMINVOERWEEKRAPPORT::finish(bool result)
{
    retval = result;
    done(result ? QDialog::Accepted : QDialog::Rejected);
}

// Escape arrives here and cancels just as the Annuleren button does.
void FRMINVOERWEEKRAPPORT::reject()
{
    finish(false);
}

// Closing the window itself asks about unsaved changes. No drops only the edits to the shown date,
// because dates left earlier already went through `setvars` in `move_to`.
void FRMINVOERWEEKRAPPORT::closeEvent(QCloseEvent* e)
{
    if (!wijzig) {
        retval = false;
        e->accept();
        return;
    }
    own_message_ = true;
    const ui::button b =
        ui::current().ask("Wilt u de wijzigingen opslaan?", caption_of_window, 35);
    if (b == ui::button::cancel) {
        e->ignore();
        return;
    }
    if (b == ui::button::yes) {
        confirm();
        retval = true;
    } else {
        retval = false;
    }
    e->accept();
}

bool FRMINVOERWEEKRAPPORT::eventFilter(QObject* watched, QEvent* e)
{
    if (pgProjUren && watched == pgProjUren->grdUkraw2 && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Down &&
            !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            // The row count before and after shows whether a row was added. If so, the key is
            // consumed; otherwise it goes on to the grid as an ordinary move down.
            const int rows = pgProjUren->grdUkraw2->rows();
            pgProjUren->cmdAppend(1);
            if (pgProjUren->grdUkraw2->rows() > rows) return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

bool FRMINVOERWEEKRAPPORT::event(QEvent* e)
{
    const bool handled = QDialog::event(e);
    if (e->type() != QEvent::WindowActivate || !prepared_) return handled;
    // The window's own message boxes give the activation back when they close.
    if (own_message_) {
        // One message excuses one activation; the flag is cleared so that a later return from
        // another window is checked again.
        own_message_ = false;
        return handled;
    }
    if (env_.melding_termijn) ismeldingtermijnmaken();
    return handled;
}

// Reports that a next billing period can be made once the shown date lies past the end of that
// period. It is silent when the periods cannot be worked out.
void FRMINVOERWEEKRAPPORT::ismeldingtermijnmaken()
{
    admi_object* a = env_.admi;
    if (!a) return;
    xbase::session& s = *env_.session;
    // Puts the document table back in its place on leaving, since the calculation below selects it
    // and changes its order.
    const xbase::position_guard keep(s, {env_.alias});
    s.select(env_.alias).set_order("zp1");
    bool go = a->setdatumaanvangwerk(false) && a->setwekenpertermijn();
    if (go) {
        s.select(env_.alias + "admi");
        go = a->settermijnarray();
    }
    if (!go) return;
    int k = a->getlaatstetermijn();
    // `k` counts from 1. With 5 periods and 3 as the last one made, it becomes 4; with 3 periods
    // and 3 as the last, it stays 3.
    if (int(a->atermijn.size()) > k) ++k;
    // The range tests must come before the lookups, because `k - 1` is used as an index. A period
    // without a start or end date falls back to the first.
    if (k < 1 || k > int(a->atermijn.size()) || a->atermijn[std::size_t(k - 1)].start.empty() ||
        a->atermijn[std::size_t(k - 1)].eind.empty())
        k = 1;
    // Needed after the fallback: with no periods at all `k` is 1, and the next line would read
    // element 0 of an empty list.
    if (a->atermijn.empty()) return;
    if (datum > a->atermijn[std::size_t(k - 1)].eind) {
        own_message_ = true;
        xakkoord("Het is mogelijk termijn " + std::to_string(k) + " te maken.",
                 windowTitle().toStdString(), 64);
    }
}

} // namespace tarnok
