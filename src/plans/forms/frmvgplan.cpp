/*
 * Edits risks and the main codes linked to them, held in the tables `vgplan` and `vgplan32`, on
 * four tabs. `current_` is the record number of the current risk, 0 for none, and is shared by the
 * tabs; `risk_rows_`, `link_rows_` and `tree_rows_` turn a grid row into a record number and are
 * rebuilt with their grid. page_shown() runs after a tab change: it stores typed texts first and
 * then loads the tab. `filling_` keeps handlers quiet while widgets are filled. With `isaboma`
 * set, the editing methods return before they change anything.
 */
#include "plans/forms/frmvgplan.h"

#include "app/procedures/questions.h"
#include "app/settings/rawglobals.h"
#include "app/shell/window_state.h"
#include "document/risk_library.h"
#include "explorer/oletree2.h"
#include "explorer/treeimageskelm.h"
#include "masterdata/data.h"
#include "masterdata/explorer_drag_source.h"
#include "masterdata/forms/explorer_drop.h"
#include "plans/plan_master.h"
#include "platform/files/lookup.h"
#include "platform/text/strings.h"
#include "platform/widgets/memo_text.h"
#include "platform/xbase/guard.h"

#include <QComboBox>
#include <QDropEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarnok {

using xbase::table;

namespace {

constexpr const char* title = "Veiligheids- en gezondheidsplan";
constexpr const char* already_linked = "Deze hoofdcode is al geselecteerd.";

// Names and letters go by the same index: choosing entry 1, "Uitvoeringsfase", stores "U".
const char* const phase_names[] = {"Ontwerpfase", "Uitvoeringsfase", "Beheersfase"};
const char* const phase_letters[] = {"O", "U", "B"};
// Index i means the same thing throughout: field `text_fields[i]`, tab caption `text_captions[i]`
// and box `edtTeksten[i]`. A change of order has to be made in both arrays.
const char* const text_fields[] = {"knelpunt", "maatregel", "verantw", "overleggen", "opmerking"};
const char* const text_captions[] = {"Risico", "Maatregel", "Verantwoordelijke", "Overleggen met",
                                     "Opmerking"};

// Gives an empty text when the table stands on no record or lacks the field, so callers can read
// without checking first. The trailing blanks are cut, which lets the results be compared directly
// with codes and numbers that were trimmed elsewhere.
std::string field_of(const table& t, const char* name)
{
    if (t.eof() || t.bof() || !t.has_field(name)) return {};
    return text::rtrim(t.get(name).as_string());
}

QTableWidgetItem* read_only_item(const std::string& text)
{
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QTableWidget* list(QWidget* parent, const char* name, const QStringList& captions)
{
    auto* grid = new QTableWidget(0, static_cast<int>(captions.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(captions);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// The first `width` characters of a text, trimmed.
std::string heading_text(const std::string& text, long width)
{
    return text::alltrim(text::left(text, width));
}

} // namespace

frmVGPlan::frmVGPlan(kelm& menus, stam_env env, vgplan_env extra, bool aboma, QWidget* parent)
    : frmstamgegevens(menus, std::move(env), parent), extra_(std::move(extra))
{
    setObjectName("frmvgplan3");
    // An outside library gives the same locked screen as the `aboma` argument; the window title
    // further down looks at the argument alone.
    isaboma = aboma || extra_.outside;
    xbase::session& s = workspace();
    // The names are tried in this order and the first file found is opened, read-only, under the
    // alias `cat`. When none is found the alias stays unused, and Init() then leaves the tree
    // unloaded.
    for (const char* stem : {"cat2015", "cat2010", "cat2005"})
        if (const auto file = files::find_nocase(data_folder() / (std::string(stem) + ".dbf"))) {
            xbase::open_options ro;
            ro.read_only = true;
            s.open(*file, "cat", ro).set_order("cat_h");
            break;
        }
    xbase::open_options risk_options, link_options;
    risk_options.tags = {{"vg_nummer", "nummer"}};
    // The links are read in the order of their main code but belong to a risk by its number, hence
    // a tag on each.
    link_options.tags = {{"vg_code", "hoofdcode"}, {"vg_nummer", "nummer"}};
    // The outside library is only ever read.
    risk_options.read_only = link_options.read_only = extra_.outside;
    if (table* t = document::open_risk_links(s, data_folder(), extra_.outside, link_options)) {
        t->set_order("vg_code");
        // Edits stay in the buffer until a commit writes them. An outside library is not written
        // to and needs no buffer.
        t->set_buffering(!extra_.outside);
    }
    if (table* t = document::open_risk_library(s, data_folder(), extra_.outside, risk_options)) {
        t->set_order("vg_nummer");
        t->set_buffering(!extra_.outside);
        s.select("vgplan");
        t->go_top();
    }

    // This screen has neither the base's detail nor its list page.
    PageFrame1->blockSignals(true);
    // The tab signals are blocked from here until the four new pages exist, so nothing reacts to a
    // half-built set of tabs.
    PageFrame1->removeTab(PageFrame1->indexOf(pgEdit));
    PageFrame1->removeTab(PageFrame1->indexOf(PgLijst));
    build_risks_page();
    build_details_page();
    build_links_page();
    build_tree_page();
    PageFrame1->setCurrentIndex(0);
    PageFrame1->blockSignals(false);
    setWindowTitle(QString::fromStdString(
        std::string("Stamgegevens veiligheids- en gezondheidsplan") + (aboma ? " Aboma" : "")));
    if (btnzoeken) btnzoeken->set_visible(false);
    if (btnafdrukken) btnafdrukken->set_visible(false);
    if (btnkopie) btnkopie->set_visible(false);
    // Both the settings and the main window are needed; when either is absent `placement_` stays
    // empty.
    if (this->env().settings && this->env().main_window)
        placement_ = std::make_unique<formextensions>(*this, *this->env().settings,
                                                      *this->env().main_window);
}

// The tree is deleted by hand because Qt would delete it as a child widget only in the base
// destructor, after members such as `lookup_` and `oleimagelist_`, which were handed to the tree,
// are already destroyed.
frmVGPlan::~frmVGPlan()
{
    // The tree reads the session's catalogue while it goes.
    delete oletree;
    oletree = nullptr;
}

table& frmVGPlan::risks()
{
    return workspace().get("vgplan");
}

table& frmVGPlan::links()
{
    return workspace().get("vgplan32");
}

void frmVGPlan::build_risks_page()
{
    pgRisicos = new QWidget;
    pgRisicos->setObjectName("pgRisicos");
    grdRisicos = list(pgRisicos, "grdRisicos",
                      {"Kop", "Nummer", "Fase", "Risico", "Maatregel", "Verantwoordelijke",
                       "Overleggen met", "Opmerking"});
    // Only the number column answers to these triggers: fill_risks() makes the other text cells
    // read-only and puts a combo box in the phase column.
    grdRisicos->setEditTriggers(QAbstractItemView::DoubleClicked |
                                QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
    (new QVBoxLayout(pgRisicos))->addWidget(grdRisicos);
    PageFrame1->addTab(pgRisicos, "Risico's");
    connect(grdRisicos, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int before, int) {
                // A move between columns of the same row leaves the current risk as it is.
                if (!filling_ && row != before) enter_risk(row);
            });
    connect(grdRisicos, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling_ || item->column() != 1) return;
        // A refused edit is undone by rebuilding the grid from the table. An accepted one leaves
        // the row where it is until the next fill, which reads in number order.
        if (!change_number(item->row(), item->text().toStdString())) fill_risks();
    });
}

void frmVGPlan::build_details_page()
{
    pgDetails = new QWidget;
    pgDetails->setObjectName("pgDetails");
    auto* layout = new QVBoxLayout(pgDetails);
    lblKnelpunt = new QLabel(pgDetails);
    lblKnelpunt->setObjectName("lblKnelpunt");
    layout->addWidget(lblKnelpunt);
    pgfDetails = new QTabWidget(pgDetails);
    pgfDetails->setObjectName("pgfDetails");
    layout->addWidget(pgfDetails, 1);
    for (int i = 0; i < 5; ++i) {
        auto* tab = new QWidget;
        auto* tab_layout = new QVBoxLayout(tab);
        auto* box = new QPlainTextEdit(tab);
        box->setObjectName(QString("edt") + text_fields[i]);
        // eventFilter() stores the texts when one of these boxes loses the focus.
        box->installEventFilter(this);
        tab_layout->addWidget(box, 1);
        edtTeksten.push_back(box);
        if (i == 0) {
            auto* phases = new QHBoxLayout;
            optOntwerp = new QRadioButton(phase_names[0], tab);
            optUitvoering = new QRadioButton(phase_names[1], tab);
            optBeheer = new QRadioButton(phase_names[2], tab);
            int n = 0;
            for (QRadioButton* option : {optOntwerp, optUitvoering, optBeheer}) {
                const std::string letter = phase_letters[n++];
                option->setObjectName(QString("opt") + QString::fromStdString(letter));
                phases->addWidget(option);
                // clicked is raised by the user only and not by setChecked(), so loading a risk in
                // show_details() does not write its phase back. The letter is captured by value,
                // as `n` moves on with the loop.
                connect(option, &QRadioButton::clicked, this,
                        [this, letter] { choose_phase(letter); });
            }
            phases->addStretch();
            tab_layout->addLayout(phases);
        }
        pgfDetails->addTab(tab, text_captions[i]);
    }
    // Tab and box share their index, so the text can be typed at once after a change of tab.
    connect(pgfDetails, &QTabWidget::currentChanged, this,
            [this](int i) { edtTeksten[static_cast<std::size_t>(i)]->setFocus(); });
    PageFrame1->addTab(pgDetails, "Details");
}

void frmVGPlan::build_links_page()
{
    pgKoppelingen = new QWidget;
    pgKoppelingen->setObjectName("pgKoppelingen");
    auto* layout = new QVBoxLayout(pgKoppelingen);
    auto* labels = new QFormLayout;
    lblKoppelingKnelpunt = new QLabel(pgKoppelingen);
    lblKoppelingMaatregel = new QLabel(pgKoppelingen);
    labels->addRow("Knelpunt:", lblKoppelingKnelpunt);
    labels->addRow("Maatregel:", lblKoppelingMaatregel);
    layout->addLayout(labels);
    grdKoppelingen = list(pgKoppelingen, "grdKoppelingen", {"Hoofdcode", "Omschrijving"});
    grdKoppelingen->setAcceptDrops(true);
    grdKoppelingen->viewport()->setAcceptDrops(true);
    // Drag and drop events of an item view arrive at its viewport, so the filter has to be
    // installed there and not on the grid itself.
    grdKoppelingen->viewport()->installEventFilter(this);
    layout->addWidget(grdKoppelingen, 1);
    PageFrame1->addTab(pgKoppelingen, "Gekoppelde hoofdcodes");
    connect(grdKoppelingen, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { link_edited(item); });
    // Keeps the link table on the selected line; fill_links() later reads that position to select
    // the same line again.
    connect(grdKoppelingen, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!filling_ && row >= 0 && row < static_cast<int>(link_rows_.size()))
            links().go(link_rows_[static_cast<std::size_t>(row)]);
    });
}

void frmVGPlan::build_tree_page()
{
    pgHoofdcodes = new QWidget;
    pgHoofdcodes->setObjectName("pgHoofdcodes");
    auto* split = new QSplitter(pgHoofdcodes);
    (new QHBoxLayout(pgHoofdcodes))->addWidget(split);
    oleimagelist_ = std::make_unique<treeimageskelm>(extra_.icons_folder);
    lookup_ = std::make_unique<tarnok::data>(workspace(), data_folder());
    // Without globals from the caller the form makes its own. They are held in a member and not in
    // a local variable, so that they outlive this method, as the tree does.
    if (!extra_.globals) own_globals_ = std::make_unique<rawglobals>("", rawglobals_env{});
    rawglobals& globals = extra_.globals ? *extra_.globals : *own_globals_;
    oletree = new oletree2(tree_context{workspace(), globals, *lookup_, data_folder()}, *this,
                           *oleimagelist_, split);
    oletree->setObjectName("oletree");
    grdBoom = list(split, "grdBoom",
                   {"Nummer", "Fase", "Risico", "Maatregel", "Verantwoordelijke", "Overleggen met",
                    "Opmerking"});
    grdBoom->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdBoom->setAcceptDrops(true);
    grdBoom->viewport()->setAcceptDrops(true);
    grdBoom->viewport()->installEventFilter(this);
    split->setStretchFactor(1, 2);
    PageFrame1->addTab(pgHoofdcodes, "Hoofdcodes");
    // Without a current node the key is empty, which makes select_node() clear the code and the
    // list.
    connect(oletree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* n) {
        if (!filling_) select_node(n ? oletree2::key(n) : std::string());
    });
    connect(grdBoom, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int before, int) {
                if (!filling_ && row != before) enter_tree_risk(row);
            });
}

bool frmVGPlan::Init(const std::string& start_code)
{
    if (workspace().used("cat") && oletree) oletree->Init("CAT");
    current_ = 0;
    // Connected here and not during construction, when the pages were still being added. The page
    // already in front raises no signal, so page_shown() is called once by hand below, after the
    // base has done its part.
    connect(PageFrame1, &QTabWidget::currentChanged, this, [this] { page_shown(); });
    if (workspace().used("vgplan")) workspace().select("vgplan");
    const bool done = frmstamgegevens::Init(start_code);
    page_shown();
    return done;
}

// Anything that is not one of the three other pages counts as the risks page.
frmVGPlan::page frmVGPlan::shown() const
{
    QWidget* w = PageFrame1->currentWidget();
    if (w == pgDetails) return details_page;
    if (w == pgKoppelingen) return links_page;
    if (w == pgHoofdcodes) return tree_page;
    return risks_page;
}

void frmVGPlan::enable_pages()
{
    // Details and links belong to one risk, so their tabs need a current one. They are also shut
    // while the tree is in front, even after a risk was picked there.
    const bool risk = current_ > 0 && shown() != tree_page;
    PageFrame1->setTabEnabled(PageFrame1->indexOf(pgDetails), risk);
    PageFrame1->setTabEnabled(PageFrame1->indexOf(pgKoppelingen), risk);
}

// A locked screen leaves only the two step buttons usable. Otherwise a new row can be made on the
// risks and links pages, and deleting works on these and on the tree page; cmdNew() and
// cmdDelete() make the same distinction.
void frmVGPlan::set_toolbar()
{
    const page p = shown();
    const bool own = !isaboma;
    auto set = [](commandbar::item* i, bool on) {
        if (i) i->set_enabled(on);
    };
    set(btnnieuw, own && (p == risks_page || p == links_page));
    set(btnwissen, own && p != details_page);
    set(btnvorige, p != tree_page);
    set(btnvolgende, p != tree_page);
}

void frmVGPlan::page_shown()
{
    if (!workspace().used("vgplan") || !workspace().used("vgplan32")) return;
    // Texts typed on the details page have to reach the table before the new page reads the
    // record, as the grids and labels would otherwise show the old text.
    store_details();
    switch (shown()) {
    case risks_page:
        write_all();
        workspace().select("vgplan");
        fill_risks();
        break;
    case details_page:
        workspace().select("vgplan");
        show_details();
        break;
    case links_page:
        show_links();
        break;
    case tree_page:
        workspace().select("vgplan");
        enable_pages();
        if (oletree) {
            // The node left current on an earlier visit raises no new signal, so its code and list
            // are worked out again here.
            select_node(oletree->currentItem() ? oletree2::key(oletree->currentItem())
                                               : std::string());
            oletree->setFocus();
        }
        break;
    }
    enable_pages();
    set_toolbar();
}

// Reloads the page in front from the tables without storing typed text first. A caller that may
// have open edits has to run beforerowchange() before it, as step() does; show_details() would
// otherwise overwrite the boxes.
void frmVGPlan::refresh()
{
    if (!workspace().used("vgplan") || !workspace().used("vgplan32")) return;
    switch (shown()) {
    case risks_page:
        fill_risks();
        break;
    case details_page:
        show_details();
        break;
    case links_page:
        show_links();
        break;
    case tree_page:
        fill_tree_list();
        break;
    }
    enable_pages();
}

void frmVGPlan::fill_risks()
{
    table& t = risks();
    t.clear_filter();
    t.set_order("vg_nummer");
    const QSignalBlocker quiet(grdRisicos);
    // Set for the handlers that test it, next to the blocked signals of the grid itself.
    filling_ = true;
    risk_rows_.clear();
    grdRisicos->setRowCount(0);
    int current = -1;
    for (t.go_top(); !t.eof(); t.skip(1)) {
        const int r = static_cast<int>(risk_rows_.size());
        if (t.recno() == current_) current = r;
        risk_rows_.push_back(t.recno());
        grdRisicos->insertRow(r);
        auto* kop = read_only_item("");
        // The flags leave out the user-checkable one, so the box shows the value of `kop` but
        // cannot be ticked.
        kop->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        kop->setCheckState(t.get("kop").as_number() == 1 ? Qt::Checked : Qt::Unchecked);
        kop->setTextAlignment(Qt::AlignCenter);
        grdRisicos->setItem(r, 0, kop);
        auto* number = new QTableWidgetItem(QString::fromStdString(field_of(t, "nummer")));
        if (isaboma) number->setFlags(number->flags() & ~Qt::ItemIsEditable);
        grdRisicos->setItem(r, 1, number);
        auto* phase = new QComboBox(grdRisicos);
        for (const char* name : phase_names)
            phase->addItem(name);
        phase->setCurrentIndex(document::risk_phase_index(field_of(t, "fase")));
        phase->setEnabled(!isaboma);
        // The handler keeps the record number and not the row, and looks up the row when a phase
        // is chosen. A record that is no longer listed is then ignored.
        const long rec = t.recno();
        connect(phase, &QComboBox::activated, this, [this, rec](int i) {
            const auto at = std::find(risk_rows_.begin(), risk_rows_.end(), rec);
            if (at != risk_rows_.end() && i >= 0 && i < 3)
                change_phase(static_cast<int>(at - risk_rows_.begin()), phase_letters[i]);
        });
        grdRisicos->setCellWidget(r, 2, phase);
        for (int i = 0; i < 5; ++i)
            grdRisicos->setItem(r, 3 + i, read_only_item(field_of(t, text_fields[i])));
    }
    // The current risk was not met in the loop, so it no longer exists in the table and none is
    // current.
    if (current_ > 0 && current < 0) current_ = 0;
    // The loop ended behind the last record, so the position is set again. With no current risk
    // the table stands on its first record, yet `current_` stays 0 and the details and links tabs
    // stay shut.
    if (current_ > 0)
        t.go(current_);
    else
        t.go_top();
    if (current >= 0) grdRisicos->selectRow(current);
    filling_ = false;
}

// Takes a grid row as the current risk and moves the table to it. Rows outside the list, such as
// the -1 of an emptied grid, leave the current risk as it is.
void frmVGPlan::enter_risk(int row)
{
    if (row < 0 || row >= static_cast<int>(risk_rows_.size())) return;
    current_ = risk_rows_[static_cast<std::size_t>(row)];
    risks().go(current_);
    enable_pages();
}

bool frmVGPlan::phase_taken(const std::string& number, const std::string& letter, long except)
{
    return document::risk_phase_taken(risks(), number, letter, except);
}

// The common gate for edits made in the risks grid: it refuses a locked screen and a row outside
// the list with 0, which is free for this because record numbers start at 1. Otherwise the table
// is left standing on the record.
long frmVGPlan::own_risk_at(int row)
{
    if (isaboma || row < 0 || row >= static_cast<int>(risk_rows_.size())) return 0;
    const long rec = risk_rows_[static_cast<std::size_t>(row)];
    risks().go(rec);
    return rec;
}

bool frmVGPlan::change_phase(int row, const std::string& letter)
{
    const long rec = own_risk_at(row);
    if (rec == 0) return false;
    table& t = risks();
    if (document::store_risk_phase(t, rec, letter)) return true;
    xakkoord("Dit nummer met deze fase bestaat al.", title, 48);
    // The combo box already shows the refused phase, so it is set back to the one read from the
    // table.
    if (auto* box = qobject_cast<QComboBox*>(grdRisicos->cellWidget(row, 2))) {
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(document::risk_phase_index(field_of(t, "fase")));
        box->setFocus();
    }
    return false;
}

bool frmVGPlan::change_number(int row, const std::string& number)
{
    const long rec = own_risk_at(row);
    if (rec == 0) return false;
    // The link table goes along because a link refers to its risk by number and not by record.
    document::store_risk_number(risks(), links(), rec, number);
    return true;
}

// Also leaves the risk table on the current record; show_links() relies on that when it reads the
// other fields right after the call.
std::string frmVGPlan::current_number()
{
    if (current_ <= 0) return {};
    table& t = risks();
    t.go(current_);
    return field_of(t, "nummer");
}

void frmVGPlan::show_details()
{
    if (current_ <= 0) return;
    table& t = risks();
    t.go(current_);
    filling_ = true;
    lblKnelpunt->setText(QString::fromStdString("Knelpunt:     " + field_of(t, "nummer") + "  " +
                                                heading_text(field_of(t, "knelpunt"), 50)));
    for (int i = 0; i < 5; ++i) {
        QPlainTextEdit* box = edtTeksten[static_cast<std::size_t>(i)];
        ui::set_memo_text(*box, field_of(t, text_fields[i]));
        // Loaded text is no edit: store_details() writes only the boxes whose flag was set again
        // by typing.
        box->document()->setModified(false);
        box->setEnabled(!isaboma);
    }
    const std::string number = field_of(t, "nummer");
    const int chosen = document::risk_phase_index(field_of(t, "fase"));
    int n = 0;
    for (QRadioButton* option : {optOntwerp, optUitvoering, optBeheer}) {
        const QSignalBlocker quiet(option);
        // In an exclusive group Qt does not let the checked button be unchecked, so exclusivity is
        // lifted while the three states are set. Otherwise the button of the risk shown before
        // could stay on.
        option->setAutoExclusive(false);
        option->setChecked(n == chosen);
        option->setAutoExclusive(true);
        // A phase that another risk with this number already has cannot be chosen. The current
        // record is passed as the exception, so its own phase stays available.
        option->setEnabled(!isaboma && !phase_taken(number, phase_letters[n], current_));
        ++n;
    }
    filling_ = false;
    edtTeksten[static_cast<std::size_t>(pgfDetails->currentIndex())]->setFocus();
}

// Writes the changed boxes to the record in `current_`, so it has to run before `current_` moves
// to another risk. It is called on loss of focus, on a change of page and before a step; the
// modified flag makes the later calls find nothing to do.
void frmVGPlan::store_details()
{
    if (isaboma || current_ <= 0 || !workspace().used("vgplan")) return;
    for (int i = 0; i < 5; ++i) {
        QPlainTextEdit* box = edtTeksten[static_cast<std::size_t>(i)];
        if (!box->document()->isModified()) continue;
        box->document()->setModified(false);
        document::store_risk_text(risks(), current_, text_fields[i], ui::memo_text(*box));
    }
}

void frmVGPlan::choose_phase(const std::string& letter)
{
    if (isaboma || current_ <= 0 || filling_) return;
    // The answer is not looked at, because show_details() has already disabled the phases taken by
    // other risks with this number.
    document::store_risk_phase(risks(), current_, letter);
}

void frmVGPlan::show_links()
{
    if (current_ <= 0) return;
    const std::string number = current_number();
    table& t = risks();
    lblKoppelingKnelpunt->setText(
        QString::fromStdString(number + "  " + heading_text(field_of(t, "knelpunt"), 50)));
    lblKoppelingMaatregel->setText(
        QString::fromStdString(heading_text(field_of(t, "maatregel"), 50)));
    table& k = links();
    k.set_order("vg_code");
    // The filter stays on the table after this method returns, so it holds its own copy of the
    // number. Links carry no phase: when number 12 exists with "O" and with "U", both risks show
    // the same links.
    k.set_filter([&k, number] { return field_of(k, "nummer") == number; });
    k.go_top();
    write_all();
    workspace().select("vgplan32");
    fill_links();
}

// Lists whatever the table's filter lets through, so show_links() must have set the filter for the
// current risk. `link_codes_` keeps each code as stored, for the duplicate test in drop_code() and
// for undoing a refused edit.
void frmVGPlan::fill_links()
{
    table& k = links();
    // The record the table stands on is selected again after the fill, so a caller chooses the
    // line by leaving the table there. At the end of the file there is no such record and 0 is
    // kept.
    const long here = k.eof() ? 0 : k.recno();
    const QSignalBlocker quiet(grdKoppelingen);
    filling_ = true;
    link_rows_.clear();
    link_codes_.clear();
    grdKoppelingen->setRowCount(0);
    int current = -1;
    for (k.go_top(); !k.eof(); k.skip(1)) {
        const int r = static_cast<int>(link_rows_.size());
        if (k.recno() == here) current = r;
        link_rows_.push_back(k.recno());
        link_codes_.push_back(field_of(k, "hoofdcode"));
        grdKoppelingen->insertRow(r);
        for (int c = 0; c < 2; ++c) {
            auto* item = new QTableWidgetItem(
                QString::fromStdString(field_of(k, c == 0 ? "hoofdcode" : "tekst")));
            if (isaboma) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grdKoppelingen->setItem(r, c, item);
        }
    }
    if (here > 0)
        k.go(here);
    else
        k.go_top();
    // When the remembered record is not among the lines, the first line is selected.
    if (current < 0 && !link_rows_.empty()) current = 0;
    if (current >= 0) grdKoppelingen->selectRow(current);
    filling_ = false;
}

bool frmVGPlan::change_link_code(int row, const std::string& code)
{
    if (isaboma || row < 0 || row >= static_cast<int>(link_rows_.size())) return false;
    const auto at = static_cast<std::size_t>(row);
    if (document::store_link_code(links(), link_rows_[at], code)) {
        // Read back from the table and not taken from the typed text, so the kept code is the one
        // that was stored.
        link_codes_[at] = field_of(links(), "hoofdcode");
        return true;
    }
    xakkoord(already_linked, title, 48);
    if (QTableWidgetItem* item = grdKoppelingen->item(row, 0)) {
        // Putting the old code back changes the cell again; without the blocker that would lead
        // through link_edited() into this method once more.
        const QSignalBlocker quiet(grdKoppelingen);
        item->setText(QString::fromStdString(link_codes_[at]));
    }
    grdKoppelingen->setCurrentCell(row, 0);
    grdKoppelingen->setFocus();
    return false;
}

// Sends an edited code through change_link_code(), which refuses duplicates, while the description
// is stored as typed.
void frmVGPlan::link_edited(QTableWidgetItem* item)
{
    if (filling_ || !item || item->row() >= static_cast<int>(link_rows_.size())) return;
    if (item->column() == 0) {
        change_link_code(item->row(), item->text().toStdString());
        return;
    }
    if (isaboma) return;
    document::store_link_text(links(), link_rows_[static_cast<std::size_t>(item->row())],
                              item->text().toStdString());
}

void frmVGPlan::select_node(const std::string& key)
{
    PageFrame1->setTabEnabled(PageFrame1->indexOf(pgKoppelingen), false);
    code_.clear();
    code_text_.clear();
    if (!key.empty() && oletree) {
        // The code is the key without its underscores, cut to six characters: "12_34" gives "1234"
        // and "12_3456_7" gives "123456".
        std::string bare = key;
        std::erase(bare, '_');
        code_ = text::rtrim(text::left(bare, 6));
        if (treeview::node* n = oletree->find(key)) {
            std::string shown = oletree2::text(n);
            // The node's text may begin with its own code, which is left out of the description:
            // "1234 Beton" with code "1234" gives "Beton". drop_risk() stores this text with a new
            // link.
            if (shown.starts_with(code_)) shown = text::substr(shown, text::len(code_) + 1);
            code_text_ = text::alltrim(shown);
        }
    }
    fill_tree_list();
}

// Works in two passes: the first collects the numbers linked to the selected code, the second
// walks the risks in number order and lists those whose number was collected. A number that exists
// in two phases therefore gives two lines. Without a selected code the list stays empty.
void frmVGPlan::fill_tree_list()
{
    const QSignalBlocker quiet(grdBoom);
    filling_ = true;
    tree_rows_.clear();
    grdBoom->setRowCount(0);
    if (!code_.empty()) {
        std::vector<std::string> numbers;
        table& k = links();
        {
            const xbase::position_guard keep(k);
            // A filter left by show_links() lets through the links of one risk only, while here
            // the links of all risks are searched.
            k.clear_filter();
            for (k.go_top(); !k.eof(); k.skip(1))
                if (field_of(k, "hoofdcode") == code_) numbers.push_back(field_of(k, "nummer"));
        }
        table& t = risks();
        const xbase::position_guard keep(t);
        t.set_order("vg_nummer");
        for (t.go_top(); !t.eof(); t.skip(1)) {
            if (std::find(numbers.begin(), numbers.end(), field_of(t, "nummer")) == numbers.end())
                continue;
            const int r = static_cast<int>(tree_rows_.size());
            tree_rows_.push_back(t.recno());
            grdBoom->insertRow(r);
            grdBoom->setItem(r, 0, read_only_item(field_of(t, "nummer")));
            grdBoom->setItem(r, 1, read_only_item(field_of(t, "fase")));
            for (int i = 0; i < 5; ++i)
                grdBoom->setItem(r, 2 + i, read_only_item(field_of(t, text_fields[i])));
        }
    }
    filling_ = false;
}

// The line picked here becomes the current risk for the other pages as well, so the risks page
// selects it when it is opened next.
void frmVGPlan::enter_tree_risk(int row)
{
    if (row < 0 || row >= static_cast<int>(tree_rows_.size())) return;
    current_ = tree_rows_[static_cast<std::size_t>(row)];
    risks().go(current_);
}

// Links a catalogue code to the current risk. The drag has to be a node from a list with alias
// "CAT" and "CATALOGUS" in its text, in capitals or small letters; any other drag is turned down
// without a message.
bool frmVGPlan::drop_code(const explorer_drag_source* source)
{
    if (isaboma || current_ <= 0 || !source || !source->dragging_node() ||
        text::upper(source->source_alias()) != "CAT" ||
        text::upper(source->source_list_text()).find("CATALOGUS") == std::string::npos)
        return false;
    const std::string node = source->dragged_text();
    // The code runs to the first space; a text without a space is taken whole.
    const std::string code = node.substr(0, node.find(' '));
    if (code.empty()) return false;
    // Skips the code and the separator behind it, and takes out the code where the rest repeats
    // it: "1234 - Beton" gives "Beton".
    const std::string heading =
        text::alltrim(text::strtran(text::substr(node, text::len(code) + 3), code, ""));
    // The comparison is by beginning: with "123456" linked, "1234" is refused, while "123456" can
    // still be added when only "1234" is linked.
    for (const std::string& linked : link_codes_)
        if (linked.starts_with(code)) {
            xakkoord(already_linked, title, 48);
            return false;
        }
    document::append_risk_link(links(), current_number(), code, heading);
    // Rebuilds `link_codes_` too, so the next drop is compared with the code just added.
    fill_links();
    grdKoppelingen->setFocus();
    return true;
}

// The counterpart of drop_code() for the tree page: here the code is the selected node's and the
// dragged node supplies the risk number. The current risk plays no part, and nothing is added
// while no code is selected.
bool frmVGPlan::drop_risk(const explorer_drag_source* source)
{
    if (code_.empty() || isaboma || !source || !source->dragging_node() ||
        text::upper(source->source_alias()) != "VGPLAN")
        return false;
    const std::string node = source->dragged_text();
    const std::string number = text::rtrim(node.substr(0, node.find(' ')));
    if (number.empty()) return false;
    table& k = links();
    bool linked = false;
    {
        const xbase::position_guard keep(k);
        // The links of every risk have to be searched, whatever the links page last filtered on.
        k.clear_filter();
        for (k.go_top(); !k.eof() && !linked; k.skip(1))
            linked = field_of(k, "nummer") == number && field_of(k, "hoofdcode") == code_;
    }
    if (linked) {
        xakkoord(already_linked, title, 48);
        return false;
    }
    // The filter of the links page fits one risk, and the new link may belong to another, so it is
    // taken off while the link is added and then put back.
    const auto filter = k.filter();
    k.clear_filter();
    document::append_risk_link(k, number, code_, code_text_);
    if (filter) k.set_filter(filter);
    fill_tree_list();
    return true;
}

bool frmVGPlan::eventFilter(QObject* watched, QEvent* event)
{
    // The focus event is not swallowed: it goes on to the base below, so the box still handles its
    // own loss of focus.
    if (event->type() == QEvent::FocusOut &&
        std::find(edtTeksten.begin(), edtTeksten.end(), watched) != edtTeksten.end())
        store_details();
    // A drop event that was handled ends here, also when drop_code() refused the code. The grids
    // are made after the text boxes that already use this filter, hence the test for null.
    if (grdKoppelingen && watched == grdKoppelingen->viewport() &&
        explorer_drop_event(event,
                            [this](const explorer_drag_source* source) { drop_code(source); }))
        return true;
    if (grdBoom && watched == grdBoom->viewport() &&
        explorer_drop_event(event,
                            [this](const explorer_drag_source* source) { drop_risk(source); }))
        return true;
    return frmstamgegevens::eventFilter(watched, event);
}

void frmVGPlan::write_all()
{
    if (isaboma) return;
    commit_in_place({&risks(), &links()});
}

bool frmVGPlan::cmdPrint()
{
    if (!frmstamgegevens::cmdPrint()) return false;
    // Runs only after the base has agreed to print, and does nothing while no callback is set.
    if (maakrapportbasis) maakrapportbasis("basisvgplan");
    return true;
}

bool frmVGPlan::beforerowchange()
{
    if (!workspace().used("vgplan") || !workspace().used("vgplan32")) return true;
    // Typed text has to be in the table's buffer before the commit below, or it would be left out
    // of the write.
    store_details();
    if (isaboma) return true;
    return commit_in_place({&risks(), &links()});
}

void frmVGPlan::step(bool forward)
{
    if (shown() == tree_page || !workspace().used("vgplan")) return;
    // Stores and writes the edits of the current risk while `current_` still points to it.
    beforerowchange();
    table& t = risks();
    // Without a filter and in number order, one skip leads to the next or previous number.
    t.clear_filter();
    t.set_order("vg_nummer");
    if (current_ > 0) {
        t.go(current_);
        t.skip(forward ? 1 : -1);
        // Stepping past either end stays on the outermost risk: from the last of three, forward
        // gives the third again.
        if (t.eof()) t.go_bottom();
        if (t.bof()) t.go_top();
    } else {
        t.go_top();
    }
    // The table is empty, so there is no risk to move to.
    if (t.eof()) return;
    current_ = t.recno();
    refresh();
    if (shown() == risks_page) {
        const auto at = std::find(risk_rows_.begin(), risk_rows_.end(), current_);
        if (at != risk_rows_.end())
            grdRisicos->selectRow(static_cast<int>(at - risk_rows_.begin()));
    }
}

void frmVGPlan::run(const std::string& command)
{
    const std::string c = text::lower_ascii(command);
    // Stepping is handled here because this form tracks its own current risk in `current_`; the
    // other commands go to the base.
    if (c == "cmdnext" || c == "cmdprev") {
        step(c == "cmdnext");
        return;
    }
    frmstamgegevens::run(command);
}

void frmVGPlan::cmdNew()
{
    if (isaboma || !workspace().used("vgplan") || !workspace().used("vgplan32")) return;
    const page p = shown();
    if (p != risks_page && p != links_page) return;
    // Open edits are written first, while `current_` still names the risk they belong to.
    beforerowchange();
    if (p == links_page) {
        if (current_ <= 0) return;
        // The new link starts with the code "nieuw", to be overtyped in the grid.
        document::append_risk_link(links(), current_number(), "nieuw");
        fill_links();
        grdKoppelingen->setFocus();
        return;
    }
    current_ = document::append_new_risk(risks());
    // Rebuilt and not just extended, as the new risk takes its place by number and need not be the
    // last line. The cursor is then put on its number cell, ready for typing.
    fill_risks();
    enable_pages();
    const auto at = std::find(risk_rows_.begin(), risk_rows_.end(), current_);
    if (at != risk_rows_.end()) {
        grdRisicos->setFocus();
        grdRisicos->setCurrentCell(static_cast<int>(at - risk_rows_.begin()), 1);
    }
}

void frmVGPlan::cmdDelete()
{
    if (isaboma || !workspace().used("vgplan") || !workspace().used("vgplan32")) return;
    switch (shown()) {
    case risks_page:
        delete_risk();
        break;
    case links_page:
        delete_link();
        break;
    case tree_page:
        delete_tree_link();
        break;
    // Nothing can be deleted from the details page, and set_toolbar() disables the button there.
    case details_page:
        break;
    }
}

void frmVGPlan::delete_risk()
{
    const int row = grdRisicos->currentRow();
    if (row < 0 || row >= static_cast<int>(risk_rows_.size())) return;
    table& t = risks();
    const long rec = risk_rows_[static_cast<std::size_t>(row)];
    t.go(rec);
    // Read into local variables before anything is removed: the tests below compare with them
    // after the table has moved away from this record.
    const std::string number = field_of(t, "nummer"), phase = field_of(t, "fase");
    if (xakkoord("Knelpunt " + number + " verwijderen?", "Verwijderen", 36) != "J") return;
    remove_where(t, [&](const table& r) {
        return field_of(r, "nummer") == number && field_of(r, "fase") == phase;
    });
    remove_where(links(), [&](const table& k) { return field_of(k, "nummer") == number; });
    // The row before becomes current, the first when the deleted one was.
    current_ = 0;
    const int before = std::max(0, row - 1);
    // The first fill brings `risk_rows_` up to date so that a row can be turned into a record; the
    // second selects the line of the risk entered. Deleting row 4 leads to row 3, and deleting row
    // 0 to the new row 0.
    fill_risks();
    if (!risk_rows_.empty()) {
        enter_risk(std::min(before, static_cast<int>(risk_rows_.size()) - 1));
        fill_risks();
    }
    enable_pages();
}

// Removes the records that pass the test, whatever filter is set, and writes the removal at once.
// The filter is put back but the position is not, so callers refill their grid afterwards. The
// test is given the table itself and reads the record it stands on.
void frmVGPlan::remove_where(table& k, const std::function<bool(const table&)>& which)
{
    const auto filter = k.filter();
    k.clear_filter();
    std::vector<long> gone;
    for (k.go_top(); !k.eof(); k.skip(1))
        if (which(k)) gone.push_back(k.recno());
    // Removed in a second loop, so that the walk above does not skip through a table that is
    // changing under it.
    for (long n : gone) {
        k.go(n);
        k.remove();
    }
    k.commit(true);
    if (filter) k.set_filter(filter);
}

void frmVGPlan::delete_link()
{
    const int row = grdKoppelingen->currentRow();
    if (current_ <= 0 || row < 0 || row >= static_cast<int>(link_rows_.size())) return;
    if (xakkoord("Hoofdcode " + link_codes_[static_cast<std::size_t>(row)] +
                     " verwijderen uit knelpunt " + current_number() + "?",
                 "Verwijderen", 36) != "J")
        return;
    table& k = links();
    k.go(link_rows_[static_cast<std::size_t>(row)]);
    k.remove();
    k.commit(true);
    // The table still stood on the removed record; from the top, fill_links() finds a remaining
    // link to select, or an empty list.
    k.go_top();
    fill_links();
    grdKoppelingen->setFocus();
}

// Takes away the link between the selected code and the risk's number; the risk itself stays.
// Because a link holds only the number, the lines of the same number in other phases leave the
// list too.
void frmVGPlan::delete_tree_link()
{
    const int row = grdBoom->currentRow();
    if (code_.empty() || row < 0 || row >= static_cast<int>(tree_rows_.size())) return;
    table& t = risks();
    t.go(tree_rows_[static_cast<std::size_t>(row)]);
    const std::string number = field_of(t, "nummer");
    if (xakkoord("Hoofdcode " + code_ + " verwijderen uit knelpunt " + number + "?", "Verwijderen",
                 36) != "J")
        return;
    remove_where(links(), [&](const table& k) {
        return field_of(k, "nummer") == number && field_of(k, "hoofdcode") == code_;
    });
    fill_tree_list();
}

} // namespace tarnok
