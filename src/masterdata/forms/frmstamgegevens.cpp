/*
 * Shows one table as a page of bound boxes and as an editable list, with a toolbar for moving,
 * adding, deleting and searching. Values typed on either page pass through store_typed() into the
 * selected table, where buffered changes stay held until commit_rows() writes them. Rows that
 * cannot be written are kept in unwritten_, which commit_for_close() uses to ask whether they may
 * be dropped. Tables and fields are added with open_table() and add_field(), after which Init()
 * places the window, finds the starting row and fills the page.
 */
#include "masterdata/forms/frmstamgegevens.h"

#include "app/dialogs/dialog_setup.h"
#include "app/procedures/questions.h"
#include "masterdata/element_details.h"
#include "masterdata/element_key.h"
#include "masterdata/forms/frmzoekstam.h"
#include "masterdata/new_record.h"
#include "masterdata/search.h"
#include "masterdata/typed_text.h"
#include "menus/kelm.h"
#include "platform/gdi/colours.h"
#include "platform/text/date.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"
#include "platform/xbase/guard.h"

#include <QCloseEvent>

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace tarnok {

using xbase::field_type;
using xbase::table;
using xbase::value;

namespace {

const int toolbar_band = 30;
const char* const message_title = "Stamgegevens";

// The boxes, the list and the messages share this text form. Numbers take the decimals of their
// field, so they look the same everywhere. refresh_list() compares with "Ja" and list_edited()
// sends "Ja" or "Nee", so these words must stay equal in all three places.
std::string shown_value(const table& t, const std::string& field)
{
    const value v = t.get(field);
    switch (v.kind()) {
    case xbase::value_kind::character:
        return text::rtrim(v.as_string());
    case xbase::value_kind::number:
        return text::shown_number(v.as_number(), t.field(t.field_index(field)).decimals);
    case xbase::value_kind::logical:
        return v.as_logical() ? "Ja" : "Nee";
    case xbase::value_kind::date:
        return v.as_date().empty() ? std::string() : v.as_date().dmy();
    default:
        return {};
    }
}

// The code a row is known by in a message.
std::string code_of(const table& t)
{
    if (!t.has_field("nummer")) return std::to_string(t.recno());
    return text::alltrim(shown_value(t, "nummer"));
}

} // namespace

frmstamgegevens::frmstamgegevens(kelm& menus, stam_env env, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowTitleHint),
      env_(std::move(env))
{
    setWindowTitle("Stamgegevens ");
    setMinimumSize(100, 100);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    if (!env_.icon.isNull()) setWindowIcon(env_.icon);
    // cmdZoek() asks through this member and hands it the previous search text; an empty answer
    // ends the search.
    ask_search = [this](const std::string& previous) {
        return frmzoekstam::ask(previous, this, env_.settings, env_.main_window);
    };

    PageFrame1 = new QTabWidget(this);
    PageFrame1->setObjectName("PageFrame1");
    pgEdit = new QWidget;
    pgEdit->setObjectName("pgEdit");
    edit_fields_ = new QWidget(pgEdit);
    // The layout attaches itself to edit_fields_; add_field() gets it back through layout() and
    // casts it, so it has to stay a QFormLayout.
    new QFormLayout(edit_fields_);
    auto* edit_layout = new QVBoxLayout(pgEdit);
    edit_layout->addWidget(edit_fields_);
    edit_layout->addStretch();
    PgLijst = new QWidget;
    PgLijst->setObjectName("PgLijst");
    grid1 = new QTableWidget(PgLijst);
    grid1->setObjectName("grid1");
    grid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    (new QVBoxLayout(PgLijst))->addWidget(grid1);
    pgSelect = new QWidget;
    pgSelect->setObjectName("pgSelect");
    PageFrame1->addTab(pgEdit, "Details");
    PageFrame1->addTab(PgLijst, "Lijst");
    // Connected after the tabs are added, since adding the first one already emits currentChanged.
    // Changing tabs is what fills the list, because refresh() skips it while the details are in
    // front.
    connect(PageFrame1, &QTabWidget::currentChanged, this, [this] { refresh(); });
    // Moving between cells of one row is ignored; only another row moves the table.
    connect(grid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int before, int) {
        if (row != before) list_row_chosen(row);
    });
    connect(grid1, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { list_edited(item); });

    struct button_def
    {
        // A reference to the member pointer, so that the loop below sets cmdNext_ and the others
        // through this table.
        QPushButton*& button;
        const char* name;
        const char* caption;
        const char* tooltip;
        std::function<void()> action;
    };
    const button_def buttons[] = {
        {cmdNext_, "cmdNext", "Volgende", "", [this] { cmdNext(); }},
        {cmdPrev_, "cmdPrev", "Vorige", "", [this] { cmdPrev(); }},
        {cmdNew_, "cmdNew", "Nieuw", "", [this] { cmdNew(); }},
        {cmdDelete_, "cmdDelete", "Wissen", "", [this] { cmdDelete(); }},
        {cmdClose_, "cmdClose", "Sluiten", "", [this] { cmdClose(); }},
        {cmdPrint_, "cmdPrint", "Print", "Afdrukken", [this] { cmdPrint(); }},
        {cmdSave_, "cmdSave", "Bewaar", "Bewaar wijzigingen", [this] { cmdSave(); }},
        {CmdRevert_, "CmdRevert", "Undo", "Maak wijzigingen ongedaan", [this] { CmdRevert(); }},
        {cmdZoek_, "cmdZoek", "Zoek", "Zoeken", [this] { cmdZoek(); }},
    };
    for (const auto& b : buttons) {
        b.button = new QPushButton(b.caption, this);
        b.button->setObjectName(b.name);
        if (*b.tooltip) b.button->setToolTip(b.tooltip);
        connect(b.button, &QPushButton::clicked, this, b.action);
    }
    initcbm(menus);
    // Without a translator the captions pass through unchanged, so setformfont() can count on a
    // callable one.
    caption_translator translate = env_.vertaal;
    if (!translate) translate = [](const std::string& s) { return s; };
    setformfont(*this, translate);
    resize(600, 450);
    // The window is centred over the main window or, without one, over the free part of the
    // screen. With neither, the rectangle is invalid and the window stays where it is.
    const QRect over = env_.main_window ? env_.main_window->geometry()
                       : screen()       ? screen()->availableGeometry()
                                        : QRect();
    if (over.isValid()) move(over.center() - rect().center());
}

frmstamgegevens::~frmstamgegevens() = default;

void frmstamgegevens::initcbm(kelm& menus)
{
    // The command bars want a main window; a borderless one holds the window's bar.
    bar_host_ = new QMainWindow(this);
    // A main window is always made a window of its own; this one is part of the window.
    bar_host_->setWindowFlags(Qt::Widget);
    cbm_ = std::make_unique<commandbar::manager>(
        *bar_host_, [this](const std::string& command) { run(command); });
    // The window has no menu bar: an empty one would push the toolbar out of its band.
    if (QWidget* menu = bar_host_->menuWidget()) menu->hide();
    // Made a child after it was made, it is hidden until it is shown itself.
    bar_host_->show();
    commandbar::toolbar& bar = cbm_->add_toolbar("Toolbar", "Toolbar");
    bar.widget()->setMovable(false);
    // The band above the pages is 30 pixels: the bar keeps to it.
    bar.widget()->setIconSize(QSize(16, 16));
    bar.widget()->setMaximumHeight(toolbar_band);
    struct item_def
    {
        // Where to keep the made item, as the address of a member; null when the window needs no
        // hold on it later.
        commandbar::item** kept;
        const char* name;
        const char* caption;
        const char* icon;
        const char* command;
        bool group;
        bool shown;
    };
    const item_def items[] = {
        {nullptr, "mnuSluiten", "Sluiten", "icons\\kelm_sluiten.bmp", "cmdclose", false, true},
        {&btnnieuw, "mnuNieuw", "Nieuw", "icons\\kelm_toevoegen.bmp", "cmdnew", true, true},
        {&btnwissen, "mnuWissen", "Wissen", "icons\\kelm_wissen.bmp", "cmddelete", false, true},
        {&btnvorige, "mnuVorige", "Vorige", "icons\\kelm_navigateprevious.bmp", "cmdprev", true,
         true},
        {&btnvolgende, "mnuVolgende", "Volgende", "icons\\kelm_navigatenext.bmp", "cmdnext", false,
         true},
        {&btnzoeken, "mnuZoeken", "Zoeken", "icons\\kelm_editfind.bmp", "cmdzoek", true, true},
        {&btnafdrukken, "mnuPrint", "Afdrukken", "icons\\kelm_fileprint.bmp", "cmdprint", false,
         false},
        {&btnkopie, "mnuKopieren", "Kopiëren", "icons\\kelm_editcopy.bmp", "cmdkopie", true,
         false},
    };
    for (const auto& d : items) {
        commandbar::item& made = menus.createmenubar(bar, {.name = d.name,
                                                           .caption = d.caption,
                                                           .picture = d.icon,
                                                           .command = d.command,
                                                           .begin_group = d.group,
                                                           .visible = d.shown});
        if (d.kept) *d.kept = &made;
    }
    if (menus.customtheme != 2) {
        QPalette p = palette();
        p.setColor(QPalette::Window, gdi::colour(menus.scheme_colour(1)));
        setPalette(p);
        setAutoFillBackground(true);
    }
}

// Receives the command text of a toolbar item. Case makes no difference, and a command that
// matches none of these names does nothing.
void frmstamgegevens::run(const std::string& command)
{
    const std::string c = text::lower_ascii(command);
    if (c == "cmdclose") cmdClose();
    if (c == "cmdnew") cmdNew();
    if (c == "cmddelete") cmdDelete();
    if (c == "cmdprev") cmdPrev();
    if (c == "cmdnext") cmdNext();
    if (c == "cmdzoek") cmdZoek();
    if (c == "cmdprint") cmdPrint();
}

// An empty order leaves the table's order as it was opened. With buffering on, changes wait for
// commit_rows(); with it off, cmdNew() does not record the new row in added_.
table& frmstamgegevens::open_table(const std::string& stem, const std::string& alias,
                                   const std::string& order, bool buffered)
{
    table& t = data_.open(env_.data_folder / (stem + ".dbf"), alias);
    if (!order.empty()) t.set_order(order);
    t.set_buffering(buffered);
    return t;
}

// Call this once the tables are open and the boxes are bound: it ends with refresh(), which fills
// them from the chosen row. Without a table only the layout is done, and a blank start code or a
// table without an order starts at the top.
bool frmstamgegevens::Init(const std::string& start_code)
{
    layout_window();
    if (!data_.has_current()) return true;
    table& t = selected();
    if (!text::alltrim(start_code).empty() && !t.order().empty()) {
        // The key of the current row serves as a sample of what the order expects. A number key
        // gets the start code as a number. A text key over a numeric nummer gets it padded on the
        // left to the sample's length: "12" with a sample of 10 characters becomes eight blanks
        // and "12". In other cases the code is sought as given.
        const value sample = t.key_value(t.order());
        if (sample.kind() == xbase::value_kind::number) {
            t.seek(value(text::val(start_code)));
        } else if (t.has_field("nummer") &&
                   t.field(t.field_index("nummer")).type != field_type::character) {
            // A numeric code under a text key (STR()): the code written as the key writes it.
            t.seek(value(text::padl(text::alltrim(start_code),
                                    static_cast<long>(text::len(sample.as_string())))));
        } else {
            t.seek(value(start_code));
        }
    } else {
        t.go_top();
    }
    refresh();
    return true;
}

// Writes all held rows, or only the current one when all is false, and returns false if one of
// them failed. Changed numbers are reported through renamed(), and each failed row gets its own
// message. The table ends on the row where it started.
bool frmstamgegevens::commit_rows(bool all)
{
    if (!data_.has_current()) return true;
    table& t = selected();
    std::vector<std::pair<long, value>> before;
    // stored_view is read for the number as it stands in the stored table, which has to be noted
    // before the commit replaces it. Without this view no renaming is reported.
    if (stored_view) {
        std::vector<long> rows = all ? t.held_rows() : std::vector<long>{};
        if (!all && t.held()) rows.push_back(t.recno());
        for (long n : rows) {
            stored_view->go(n);
            // A new row that was never written has no earlier number, so its first write must not
            // count as a renaming.
            if (!added_unwritten(n)) before.emplace_back(n, stored_view->get("nummer"));
        }
    }
    const std::vector<long> failed = t.commit(all);
    unwritten_ = failed;
    // Rows that are no longer held leave added_; those still held stay, so that a later attempt
    // also treats them as new.
    for (auto it = added_.begin(); it != added_.end();)
        if (!t.held(*it))
            it = added_.erase(it);
        else
            ++it;
    // A failed row still has its old stored number and is passed over. For a written row the two
    // values are compared: A10 before and A12 after gives renamed(A10, A12), while equal numbers
    // give no call.
    for (const auto& [n, from] : before) {
        if (std::find(failed.begin(), failed.end(), n) != failed.end()) continue;
        stored_view->go(n);
        const value to = stored_view->get("nummer");
        if (!(to == from)) renamed(from, to);
    }
    if (failed.empty()) return true;
    const long here = t.recno();
    const bool was_eof = t.eof();
    // The table has to stand on the failed row, because code_of() reads the number of the current
    // one.
    for (long n : failed) {
        t.go(n);
        xakkoord("Wijziging van " + code_of(t) + " kon niet worden opgeslagen.", message_title,
                 48);
    }
    // The end of the table is not a row to return to by number, so it is reached again by stepping
    // past the last row. In an empty table go_bottom() may already be at the end, and the step is
    // left out.
    if (was_eof) {
        t.go_bottom();
        if (!t.eof()) t.skip(1);
    } else {
        t.go(here);
    }
    return false;
}

bool frmstamgegevens::beforerowchange()
{
    return commit_rows(true);
}

void frmstamgegevens::cmdNext()
{
    if (!valid() || !data_.has_current()) return;
    // Only the row being left is written. A failure is reported by commit_rows() but does not stop
    // the move.
    commit_rows(false);
    table& t = selected();
    if (!t.eof()) t.skip(1);
    afterrowchange();
    refresh();
}

void frmstamgegevens::cmdPrev()
{
    if (!valid() || !data_.has_current()) return;
    commit_rows(false);
    table& t = selected();
    if (!t.bof()) t.skip(-1);
    // Stepping back from the first row sets bof(); going to the top brings the table back to a
    // real row.
    if (t.bof()) t.go_top();
    afterrowchange();
    refresh();
}

void frmstamgegevens::cmdNew()
{
    if (!valid() || !data_.has_current()) return;
    beforerowchange();
    new_record_values values;
    values.calcset = cboCalcset();
    values.elementsoort = elementsoort;
    values.nivo = nivo;
    const new_record_result r = add_new_record(selected(), values);
    if (!r.added) xakkoord(r.refusal, message_title, 48);
    // In a buffered table the new row is not stored yet. Its record number is remembered so that
    // commit_rows() does not look for an earlier nummer.
    if (r.added && selected().buffering()) added_.insert(selected().recno());
    refresh();
    // The number "Nieuw" still has to be replaced by the user, so the cursor then goes to the
    // number box; with another number it starts at the description.
    if (r.added) focus_after_new(r.number == "Nieuw");
}

void frmstamgegevens::focus_after_new(bool nieuw)
{
    if (PageFrame1->currentWidget() == PgLijst) {
        grid1->setFocus();
        return;
    }
    // Tried in this order by object name, and the first box that the window has gets the focus.
    // Without "Nieuw" the search starts at txtOmschrijf, and a window with none of these boxes
    // keeps its focus.
    const std::vector<const char*> boxes = {"txtNummer", "txtOmschrijf", "edtOpmerking"};
    for (auto it = boxes.begin() + (nieuw ? 0 : 1); it != boxes.end(); ++it)
        if (auto* w = findChild<QWidget*>(*it)) {
            w->setFocus();
            return;
        }
}

void frmstamgegevens::cmdDelete()
{
    if (!data_.has_current()) return;
    table& t = selected();
    if (!t.eof()) t.remove();
    // cmdPrev() does the rest: it commits the row, steps back and refreshes, ending at the top
    // when the first row was removed.
    cmdPrev();
}

// Closing takes two attempts when rows cannot be written. The first failure only sets
// close_refused_ and keeps the window open, so the user can correct the rows. If the next attempt
// fails too, the user is asked whether to lose the changes, and only "J" lets the window close. A
// successful write in between clears the flag, and the two steps start again.
bool frmstamgegevens::commit_for_close()
{
    if (beforerowchange()) {
        close_refused_ = false;
        return true;
    }
    if (!close_refused_) {
        close_refused_ = true;
        return false;
    }
    table& t = selected();
    std::string codes;
    {
        // Naming the rows moves the table, and the user may still answer no, so the position is
        // kept for that case.
        xbase::position_guard keep(t);
        for (long n : unwritten_) {
            t.go(n);
            codes += (codes.empty() ? "" : ", ") + code_of(t);
        }
    }
    if (xakkoord("De wijzigingen van " + codes + " kunnen niet worden opgeslagen.\r" +
                     "Wilt u het venster toch sluiten? Deze wijzigingen gaan dan verloren.",
                 message_title, 36) != "J")
        return false;
    // revert() works on the current row, so each refused row is visited in turn. Changes in other
    // rows were already written by beforerowchange().
    for (long n : unwritten_) {
        t.go(n);
        t.revert();
        added_.erase(n);
    }
    unwritten_.clear();
    close_refused_ = false;
    return true;
}

bool frmstamgegevens::cmdClose()
{
    if (!valid() || !commit_for_close()) return false;
    // close() leads to closeEvent(), which would otherwise write and ask a second time.
    closing_checked_ = true;
    close();
    return true;
}

bool frmstamgegevens::cmdPrint()
{
    return valid() && beforerowchange();
}

bool frmstamgegevens::cmdSave()
{
    return beforerowchange();
}

void frmstamgegevens::CmdRevert()
{
    if (!data_.has_current()) return;
    table& t = selected();
    t.revert();
    refresh();
}

void frmstamgegevens::cmdZoek()
{
    if (!data_.has_current()) return;
    beforerowchange();
    const std::string answer = ask_search(laatstezoek);
    if (answer.empty()) return;
    // Compared before laatstezoek is overwritten, or each search would look like a repetition.
    // Blanks around the text do not count: "hout " after "hout" is a repetition, and zoekstam() is
    // told so.
    const bool repetition = text::alltrim(answer) == text::alltrim(laatstezoek);
    laatstezoek = answer;
    if (!zoekstam(selected(), answer, repetition))
        zetmessage(text::alltrim(answer) + "niet gevonden...");
    refresh();
}

// Binds a box to a field: a box that is passed in moves to the details page, which then owns it,
// and a null one is made here. The object name matters to focus_after_new(), which finds boxes by
// it.
QLineEdit* frmstamgegevens::add_field(const std::string& label, const std::string& field,
                                      const std::string& name, QLineEdit* box)
{
    if (box)
        box->setParent(edit_fields_);
    else
        box = new QLineEdit(edit_fields_);
    if (!name.empty()) box->setObjectName(QString::fromStdString(name));
    static_cast<QFormLayout*>(edit_fields_->layout())->addRow(QString::fromStdString(label), box);
    boxes_.push_back({box, field});
    // The handler gets its own copy, because a reference into boxes_ would break when a later
    // push_back() moves the elements.
    const bound_box b = boxes_.back();
    connect(box, &QLineEdit::editingFinished, this, [this, b] { store_box(b); });
    return box;
}

void frmstamgegevens::store_box(const bound_box& b)
{
    // editingFinished also comes when the user leaves a box without typing. The modified flag
    // keeps such a visit from storing the shown text again.
    if (!data_.has_current() || !b.box->isModified()) return;
    table& t = selected();
    // Cleared before storing: a refusal message takes the focus from the box, which can emit
    // editingFinished again, and that second call then returns at once.
    b.box->setModified(false);
    if (t.eof() || !t.has_field(b.field)) return;
    if (!store_typed(b.field, b.box->text().toStdString())) {
        // A refused value gives way to the stored one, and the focus goes back to the box for
        // another try.
        b.box->setText(QString::fromStdString(shown_value(t, b.field)));
        b.box->setModified(false);
        b.box->setFocus();
    }
}

// The common way in for the boxes and the list. accept_value() can turn a value down first,
// without a message from here; a refusal by store_typed_text() is shown. The result tells the
// caller whether the table now holds the value.
bool frmstamgegevens::store_typed(const std::string& field, const std::string& typed)
{
    table& t = selected();
    if (t.eof() || !t.has_field(field) || !accept_value(field, typed)) return false;
    const typed_text_result r = store_typed_text(t, field, typed, unique_numbers);
    if (!r.refusal.empty()) xakkoord(r.refusal, message_title, 48);
    return r.stored;
}

// Fills the boxes from the current row, replacing text that was not stored yet. The list is
// rebuilt only when it is in front and not in the middle of an edit, because rebuilding deletes
// the item being edited.
void frmstamgegevens::refresh()
{
    if (!data_.has_current()) return;
    table& t = selected();
    for (const auto& b : boxes_) {
        // A window with two tables binds its boxes to the one its Details page shows.
        if (!t.has_field(b.field)) continue;
        b.box->setText(QString::fromStdString(shown_value(t, b.field)));
        b.box->setModified(false);
    }
    if (PageFrame1->currentWidget() == PgLijst && !in_list_edit_) refresh_list();
}

void frmstamgegevens::refresh_list()
{
    table& t = selected();
    std::vector<std::string> fields = list_fields;
    // Without a chosen set of columns the list shows each field of the table.
    if (fields.empty())
        for (const auto& f : t.fields())
            fields.push_back(f.name);
    const long here = t.recno();
    const bool was_eof = t.eof();
    // Filling the grid would emit itemChanged and currentCellChanged. Their handlers would store
    // the cells again and move the table while it is being read.
    const QSignalBlocker quiet(grid1);
    // list_rows_ gives the record number for a grid row and list_shown_ the field for a column.
    // list_row_chosen() and list_edited() depend on them, so both must be rebuilt together with
    // the grid.
    list_rows_.clear();
    list_shown_ = fields;
    grid1->clear();
    grid1->setColumnCount(static_cast<int>(fields.size()));
    QStringList headers;
    // Captions count only when there is one for each column; with 5 fields and 4 captions the
    // field names are used for all columns.
    const bool captions = list_captions.size() == fields.size();
    for (std::size_t i = 0; i < fields.size(); ++i)
        headers << QString::fromStdString(captions ? list_captions[i] : fields[i]);
    grid1->setHorizontalHeaderLabels(headers);
    // Stays -1 when the table was at its end or its row is not among those listed; then no row is
    // selected.
    int current = -1;
    std::vector<std::vector<std::string>> rows;
    for (t.go_top(); !t.eof(); t.skip(1)) {
        if (t.recno() == here && !was_eof) current = static_cast<int>(rows.size());
        list_rows_.push_back(t.recno());
        std::vector<std::string> row;
        for (const auto& f : fields)
            row.push_back(shown_value(t, f));
        rows.push_back(std::move(row));
    }
    grid1->setRowCount(static_cast<int>(rows.size()));
    std::vector<bool> logical;
    for (const auto& f : fields)
        logical.push_back(t.has_field(f) && t.field(t.field_index(f)).type == field_type::logical);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(fields.size()); ++c) {
            auto* item = new QTableWidgetItem;
            if (logical[c]) {
                // A logical field becomes a check box that cannot be edited as text, so its cell
                // can only yield "Ja" or "Nee".
                item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
                item->setCheckState(rows[r][c] == "Ja" ? Qt::Checked : Qt::Unchecked);
            } else {
                item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
                item->setText(QString::fromStdString(rows[r][c]));
            }
            grid1->setItem(r, c, item);
        }
    if (was_eof) {
        t.go_bottom();
        if (!t.eof()) t.skip(1);
    } else {
        t.go(here);
    }
    // The signals are still blocked here, so selecting the row does not come back through
    // list_row_chosen().
    if (current >= 0) grid1->selectRow(current);
}

void frmstamgegevens::list_row_chosen(int row)
{
    // The grid reports -1 when it has no current cell, and such a row has no record to go to.
    if (row < 0 || row >= static_cast<int>(list_rows_.size())) return;
    // Only the table moves here. The boxes of the details page are filled when its tab is chosen,
    // through currentChanged.
    selected().go(list_rows_[row]);
    afterrowchange();
}

void frmstamgegevens::list_edited(QTableWidgetItem* item)
{
    const int row = item->row(), column = item->column();
    if (!data_.has_current() || row < 0 || row >= static_cast<int>(list_rows_.size()) ||
        column < 0 || column >= static_cast<int>(list_shown_.size()))
        return;
    table& t = selected();
    // The value has to land in the record of the edited cell, whichever row the table stood on.
    t.go(list_rows_[row]);
    const std::string& field = list_shown_[column];
    // A check box has no text to read, so its state is turned into the word that store_typed()
    // gets for a logical field.
    const bool check =
        t.has_field(field) && t.field(t.field_index(field)).type == field_type::logical;
    const std::string typed =
        check ? (item->checkState() == Qt::Checked ? "Ja" : "Nee") : item->text().toStdString();
    // The list is rebuilt only once the grid has left its edit.
    in_list_edit_ = true;
    store_typed(field, typed);
    in_list_edit_ = false;
    // Queued: the grid is still inside its own edit; a refused value shows the stored one.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Tested when the queued call runs, as the user may have left the list by then. With
            // this window as its context, the call is dropped if the window is destroyed first.
            if (PageFrame1->currentWidget() == PgLijst) refresh_list();
        },
        Qt::QueuedConnection);
}

void frmstamgegevens::layout_window()
{
    setUpdatesEnabled(false);
    bar_host_->setGeometry(0, 0, width(), toolbar_band);
    // One pixel too large at the left, right and bottom, which puts the edges of the tab widget
    // just outside the window. At 600 by 450 it starts at -1 and 30 and measures 602 by 421.
    PageFrame1->setGeometry(-1, toolbar_band, width() + 2, height() - toolbar_band + 1);
    // The buttons lie out of sight: the toolbar is what the user works with.
    int right = width();
    // Placed from the right edge towards the left, so the first name in this list ends up furthest
    // right.
    for (QPushButton* b : {cmdClose_, cmdPrint_, cmdZoek_, CmdRevert_, cmdSave_}) {
        right -= b->sizeHint().width();
        b->setGeometry(right, height() + 10, b->sizeHint().width(), b->sizeHint().height());
        right -= 4;
    }
    int left = 0;
    for (QPushButton* b : {cmdNext_, cmdPrev_, cmdNew_, cmdDelete_}) {
        b->setGeometry(left, height() + 10, b->sizeHint().width(), b->sizeHint().height());
        left += b->sizeHint().width() + 4;
    }
    setUpdatesEnabled(true);
}

void frmstamgegevens::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The bar, pages and buttons are placed by hand and not by a layout, so each new size needs
    // this call. It uses the widgets that the constructor made.
    layout_window();
}

bool frmstamgegevens::event(QEvent* event)
{
    // The callback is optional, and the event goes on to QWidget in either case.
    if (event->type() == QEvent::WindowActivate && env_.forms2bitmap) env_.forms2bitmap();
    return QWidget::event(event);
}

void frmstamgegevens::closeEvent(QCloseEvent* event)
{
    // The close box writes as Sluiten does; a row that could not be written keeps it open.
    if (!closing_checked_ && !commit_for_close()) {
        event->ignore();
        return;
    }
    // Cleared so that a window that is shown again has its rows checked at the next closing as
    // well.
    closing_checked_ = false;
    QWidget::closeEvent(event);
}

} // namespace tarnok
