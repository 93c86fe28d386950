/*
 * Edits the lines of an inspection plan and the main codes linked to each line, in two variants
 * chosen by the `opzichter` flag. User input goes through store_field, store_typed, accept_number
 * and the code handlers to the tables, mostly by way of master_; show_line, fill_codes and
 * mark_list carry the tables back to the widgets. While the form fills widgets itself, filling_ is
 * set so that handlers do not take this for user input. The workspace has one selected table, so
 * methods select lines or links before they go on, and the codes tab leaves links selected.
 */
#include "plans/forms/frmkeuringsplan.h"

#include "app/procedures/questions.h"
#include "masterdata/explorer_drag_source.h"
#include "masterdata/forms/explorer_drop.h"
#include "plans/forms/frmkeuringsplanverklaring.h"
#include "platform/text/strings.h"
#include "platform/widgets/memo_text.h"
#include "platform/xbase/guard.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarnok {

using xbase::table;
using xbase::value;

namespace {

// A drop-down whose list shows code and explanation in two columns and whose box shows
// the code.
QComboBox* two_column_box(QWidget* parent, bool editable)
{
    auto* box = new QComboBox(parent);
    box->setModel(new QStandardItemModel(0, 2, box));
    auto* view = new QTableView(box);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->horizontalHeader()->setStretchLastSection(true);
    // The box takes ownership of the view and gives it its own model, so the model is set first
    // and the view needs no model call of its own.
    box->setView(view);
    box->setModelColumn(0);
    box->setEditable(editable);
    // A box that is not editable has no line edit, so lineEdit() would return null. The 25 is the
    // same limit that build_details applies when it stores the text.
    if (editable) box->lineEdit()->setMaxLength(25);
    return box;
}

void add_entry(QComboBox* box, const std::string& code, const std::string& word)
{
    // The cast holds only for boxes made by two_column_box, which installs this model type. The
    // model takes ownership of the new items.
    auto* model = static_cast<QStandardItemModel*>(box->model());
    model->appendRow({new QStandardItem(QString::fromStdString(code)),
                      new QStandardItem(QString::fromStdString(word))});
}

// The code a two-column box shows (its typed text when editable).
std::string shown_code(const QComboBox* box)
{
    return text::rtrim(box->currentText().toStdString());
}

} // namespace

// Members are initialised in the order of their declaration, so master_ has to be declared before
// the two aliases that are read from it. The base comes first, as it supplies workspace() and
// data_folder().
frmkeuringsplan::frmkeuringsplan(kelm& menus, stam_env env, bool opzichter, QWidget* parent)
    : frmstamgegevens(menus, std::move(env), parent),
      master_(workspace(), data_folder(), opzichter), opzichter_(opzichter),
      lines_alias_(master_.lines_alias()), links_alias_(master_.links_alias())
{
    setObjectName(opzichter ? "frmkeuringsplanopzichter" : "frmkeuringsplandirectie");
    setWindowTitle(opzichter ? "Stamgegevens keuringsplan opzichter"
                             : "Stamgegevens keuringsplan directievoerder");
    zetmessage();

    build_details();
    // The two lists run in parallel: a field added to one needs its caption at the same position
    // in the other. mark_list counts on the number and the short description being columns 0 and
    // 1. The opzichter variant ends up with eight columns, the other with six.
    list_fields = {"volgnummer", "omschr", "actie", "tijdstip"};
    list_captions = {"Volgnr.", "Omschrijving kort", "Actie", "Tijdstip"};
    if (opzichter) {
        list_fields.insert(list_fields.end(), {"frequentie", "verslag"});
        list_captions.insert(list_captions.end(), {"Frequentie", "Verslaglegging"});
    }
    list_fields.insert(list_fields.end(), {"opmerking", "bron"});
    list_captions.insert(list_captions.end(), {"Omschrijving lang", "Bron"});
    build_codes_page();
    // Must follow build_details, which creates the two boxes; the other variant has none to fill.
    if (opzichter) vulcombos();
    if (btnafdrukken) btnafdrukken->set_visible(true);
    // Arriving on the codes tab sets the link filter again, because the current line or its number
    // may have changed on another tab.
    connect(PageFrame1, &QTabWidget::currentChanged, this, [this] {
        if (on_codes()) activate_codes();
    });
    // After the list's own rebuild that follows an edit.
    connect(grid1, &QTableWidget::itemChanged, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { mark_list(); }, Qt::QueuedConnection);
    });
}

table& frmkeuringsplan::lines()
{
    return master_.lines();
}

table& frmkeuringsplan::links()
{
    return master_.links();
}

bool frmkeuringsplan::on_codes() const
{
    return PageFrame1->currentWidget() == pgHoofdcodes;
}

bool frmkeuringsplan::heading() const
{
    return master_.heading();
}

void frmkeuringsplan::build_details()
{
    auto* fields = new QWidget(pgEdit);
    auto* form = new QFormLayout(fields);
    // The unchecked cast requires pgEdit to have a QVBoxLayout. Position 0 puts the fields above
    // what the page already holds.
    static_cast<QVBoxLayout*>(pgEdit->layout())->insertWidget(0, fields);
    auto line_box = [&](const char* caption, const char* name, const char* field, int width) {
        auto* box = new QLineEdit(fields);
        box->setObjectName(name);
        box->setMaxLength(width);
        form->addRow(caption, box);
        const std::string f = field;
        connect(box, &QLineEdit::editingFinished, this, [this, box, f] {
            // editingFinished also fires when the user merely leaves the box, so an untouched box
            // must not write. The flag is cleared before storing, so that a second signal for the
            // same edit finds nothing to do.
            if (!box->isModified()) return;
            box->setModified(false);
            store_field(f, box->text().toStdString());
        });
        return box;
    };
    // Not made with line_box, because a number can be refused and the box then has to keep the
    // focus and the typed text.
    txtNummer = new QLineEdit(fields);
    txtNummer->setObjectName("txtNummer");
    txtNummer->setMaxLength(6);
    form->addRow("Volgnummer:", txtNummer);
    connect(txtNummer, &QLineEdit::editingFinished, this, [this] {
        if (!txtNummer->isModified() || filling_) return;
        // Keeps the handler from running inside itself if the focus moves during the check, which
        // would fire editingFinished again. After a refusal the box stays marked as modified, so
        // leaving it again repeats the check.
        filling_ = true;
        if (accept_number(txtNummer->text().toStdString())) {
            txtNummer->setModified(false);
            show_line();
        } else {
            txtNummer->setFocus();
        }
        filling_ = false;
    });
    txtOmschr = line_box("Omschrijving kort:", "txtOmschr", "omschr", 100);
    cboActie = two_column_box(fields, false);
    cboActie->setObjectName("cboActie");
    add_entry(cboActie, "", "");
    add_entry(cboActie, "A", "Aannemer");
    add_entry(cboActie, "D", "Directie");
    if (opzichter_) add_entry(cboActie, "D/A", "Directie en Aannemer");
    form->addRow("Actie:", cboActie);
    // `activated` fires for a choice by the user and not for setCurrentIndex, so show_line can set
    // the box without causing a store.
    connect(cboActie, &QComboBox::activated, this,
            [this] { store_field("actie", shown_code(cboActie)); });
    txtTijdstip = line_box("Tijdstip:", "txtTijdstip", "tijdstip", 50);
    if (opzichter_) {
        // Makes an editable list box with an explain button beside it. The button goes back
        // through the reference parameter, into the member the caller passes.
        auto list_box = [&](const char* caption, const char* name, const char* button,
                            const char* field, const char* list, QPushButton*& explain) {
            QComboBox* box = two_column_box(fields, true);
            box->setObjectName(name);
            explain = new QPushButton(button, fields);
            // Without focus, a click on the button does not pull the focus out of the list box and
            // so does not end an edit in progress there.
            explain->setFocusPolicy(Qt::NoFocus);
            auto* row = new QHBoxLayout;
            row->addWidget(box, 1);
            row->addWidget(explain);
            form->addRow(caption, row);
            // Copied into strings because the handlers outlive this call. `field` names the
            // table's field, `list` the code list that the button explains.
            const std::string f = field, l = list;
            // Typing and picking from the list share this one handler, which stays silent while
            // show_line fills the box.
            auto store = [this, box, f] {
                if (!filling_) store_field(f, text::left(shown_code(box), 25));
            };
            connect(box->lineEdit(), &QLineEdit::editingFinished, this, store);
            connect(box, &QComboBox::activated, this, store);
            connect(explain, &QPushButton::clicked, this, [this, l] { verklaring(l); });
            return box;
        };
        cboFrequentie = list_box("Frequentie:", "cboFrequentie", "verklaring frequentie",
                                 "frequentie", "Frequentie", cmdVerklaringFrequentie);
        cboVerslag = list_box("Verslaglegging:", "cboVerslag", "verklaring verslaglegging",
                              "verslag", "Verslaglegging", cmdVerklaringVerslag);
    }
    edtOpmerking = new QPlainTextEdit(fields);
    edtOpmerking->setObjectName("edtOpmerking");
    // A QPlainTextEdit has no editingFinished signal, so eventFilter stores the memo when it loses
    // the focus.
    edtOpmerking->installEventFilter(this);
    form->addRow("Omschrijving lang:", edtOpmerking);
    txtBron = line_box("Bron:", "txtBron", "bron", 100);
}

void frmkeuringsplan::build_codes_page()
{
    pgHoofdcodes = new QWidget;
    pgHoofdcodes->setObjectName("pgHoofdcodes");
    auto* layout = new QVBoxLayout(pgHoofdcodes);
    auto* labels = new QFormLayout;
    lblVolgnummer = new QLabel(pgHoofdcodes);
    lblOmschrijving = new QLabel(pgHoofdcodes);
    labels->addRow("Volgnummer:", lblVolgnummer);
    labels->addRow("Omschrijving:", lblOmschrijving);
    layout->addLayout(labels);
    grdHoofdcodes = new QTableWidget(0, 2, pgHoofdcodes);
    grdHoofdcodes->setObjectName("grdHoofdcodes");
    grdHoofdcodes->setHorizontalHeaderLabels({"Hoofdcode", "Omschrijving"});
    grdHoofdcodes->horizontalHeader()->setStretchLastSection(true);
    grdHoofdcodes->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdHoofdcodes->setSelectionMode(QAbstractItemView::SingleSelection);
    grdHoofdcodes->setAcceptDrops(true);
    grdHoofdcodes->viewport()->setAcceptDrops(true);
    // An item view receives its drag and drop events on the viewport, so the filter has to sit
    // there and not on the table widget.
    grdHoofdcodes->viewport()->installEventFilter(this);
    layout->addWidget(grdHoofdcodes, 1);
    PageFrame1->addTab(pgHoofdcodes, "Hoofdcodes");
    connect(grdHoofdcodes, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { code_edited(item); });
    // Keeps the links table on the record of the selected row, so that the table's position
    // follows the selection. The range test covers row -1, which the grid reports when no cell is
    // current.
    connect(grdHoofdcodes, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!filling_ && row >= 0 && row < static_cast<int>(code_rows_.size()))
            links().go(code_rows_[row]);
    });
}

bool frmkeuringsplan::Init(const std::string& start_code)
{
    // Puts the selection on the first line before the base starts up with the start code.
    workspace().select(lines_alias_);
    lines().go_top();
    return frmstamgegevens::Init(start_code);
}

bool frmkeuringsplan::eventFilter(QObject* watched, QEvent* event)
{
    // Stores the memo only if the user changed it, then lets the event carry on, since the editor
    // still needs its own focus handling. A handled drop, by contrast, returns true and goes no
    // further.
    if (watched == edtOpmerking && event->type() == QEvent::FocusOut &&
        edtOpmerking->document()->isModified()) {
        edtOpmerking->document()->setModified(false);
        store_field("opmerking", ui::memo_text(*edtOpmerking));
    }
    if (watched == grdHoofdcodes->viewport() &&
        explorer_drop_event(event,
                            [this](const explorer_drag_source* source) { drop_code(source); }))
        return true;
    return frmstamgegevens::eventFilter(watched, event);
}

void frmkeuringsplan::store_field(const std::string& field, const std::string& text)
{
    master_.set_field(field, text);
}

// Vets a typed value by field; false means it was refused. Numbers go to accept_number, plan
// fields are refused on a heading line, and a typed action must first be turned into a code. What
// remains is stored by the base.
bool frmkeuringsplan::store_typed(const std::string& field, const std::string& typed)
{
    if (field == "volgnummer") return accept_number(typed);
    if (plan_master::plan_field(field) && heading()) return false;
    if (field == "actie") {
        const std::optional<std::string> code = master_.action_code(typed);
        return code && frmstamgegevens::store_typed(field, *code);
    }
    return frmstamgegevens::store_typed(field, typed);
}

bool frmkeuringsplan::accept_number(const std::string& typed)
{
    return master_.accept_number(typed);
}

// Brings the current line into the edit page and the two labels of the codes page. It ends by
// clearing filling_ and does not restore an earlier value, so a caller that still needs the flag
// must set it again.
void frmkeuringsplan::show_line()
{
    const table& t = lines();
    // Action, time, frequency and report belong to a point; on a heading, or past the end of the
    // table, their boxes are disabled.
    const bool point = !t.eof() && !heading();
    const QSignalBlocker quiet(cboActie);
    filling_ = true;
    auto put = [&](QLineEdit* box, const char* field) {
        box->setText(QString::fromStdString(plan_text(t, field)));
        box->setModified(false);
    };
    put(txtNummer, "volgnummer");
    put(txtOmschr, "omschr");
    put(txtTijdstip, "tijdstip");
    put(txtBron, "bron");
    ui::set_memo_text(*edtOpmerking, plan_text(t, "opmerking"));
    edtOpmerking->document()->setModified(false);
    // findText gives -1 for a code that is not in the list, and max turns this into 0, the blank
    // entry. A line with "D/A" therefore shows blank in the variant without that entry, while the
    // stored value stays untouched.
    cboActie->setCurrentIndex(
        std::max(0, cboActie->findText(QString::fromStdString(plan_text(t, "actie")))));
    cboActie->setEnabled(point);
    txtTijdstip->setEnabled(point);
    // Both pointers are null in the variant without these boxes.
    for (QComboBox* box : {cboFrequentie, cboVerslag}) {
        if (!box) continue;
        box->setEditText(
            QString::fromStdString(plan_text(t, box == cboFrequentie ? "frequentie" : "verslag")));
        box->setEnabled(point);
    }
    filling_ = false;
    lblVolgnummer->setText(QString::fromStdString(plan_text(t, "volgnummer")));
    lblOmschrijving->setText(QString::fromStdString(plan_text(t, "omschr")));
}

void frmkeuringsplan::refresh()
{
    // On the codes tab the base refresh is skipped and links stays the selected table.
    if (on_codes()) {
        workspace().select(links_alias_);
        show_line();
        fill_codes();
        return;
    }
    workspace().select(lines_alias_);
    frmstamgegevens::refresh();
    show_line();
    // Has to come after the base refresh, so that the marks are put on the cells as they then
    // stand.
    mark_list();
}

// Gives heading rows a bold number and description and locks their plan fields, the same fields
// store_typed refuses on a heading.
void frmkeuringsplan::mark_list()
{
    if (PageFrame1->currentWidget() != PgLijst) return;
    // Changing a font or flag emits itemChanged, which queues another mark_list; without the
    // blocker the form would keep marking itself without end.
    const QSignalBlocker quiet(grid1);
    for (int r = 0; r < grid1->rowCount(); ++r) {
        QTableWidgetItem* number = grid1->item(r, 0);
        if (!number) continue;
        // The length of the number decides: "03" is a heading, "0301" is a point.
        const bool head = text::len(text::rtrim(number->text().toStdString())) <= 2;
        for (int c = 0; c < grid1->columnCount() && c < static_cast<int>(list_fields.size());
             ++c) {
            QTableWidgetItem* cell = grid1->item(r, c);
            if (!cell) continue;
            if (c < 2) {
                QFont f = cell->font();
                f.setBold(head);
                cell->setFont(f);
            }
            // The flag is also switched back on, because a row that was a heading may since have
            // become a point.
            if (plan_master::plan_field(list_fields[c]))
                cell->setFlags(head ? cell->flags() & ~Qt::ItemIsEditable
                                    : cell->flags() | Qt::ItemIsEditable);
        }
    }
}

// Narrows links to the current line's number and shows the result. The filter holds a copy of the
// number, so after a move to another line this must run again, as step does.
void frmkeuringsplan::activate_codes()
{
    const std::string number = plan_text(lines(), "volgnummer");
    table& k = links();
    k.set_filter([&k, number] { return plan_text(k, "volgnummer") == number; });
    k.commit(true);
    // Starts on the first link that passes the filter, which fill_codes then selects.
    k.go_top();
    workspace().select(links_alias_);
    show_line();
    fill_codes();
    grdHoofdcodes->setFocus();
}

// Rebuilds the grid from the links that pass the filter and records each row's record number in
// code_rows_, the only tie between a row and its record. With records 4, 9 and 12 and the pointer
// on 9, code_rows_ becomes 4, 9, 12, row 1 is selected and the pointer returns to 9.
void frmkeuringsplan::fill_codes()
{
    table& k = links();
    // 0 stands for "no current record", since record numbers start at 1.
    const long here = k.eof() ? 0 : k.recno();
    const QSignalBlocker quiet(grdHoofdcodes);
    filling_ = true;
    code_rows_.clear();
    grdHoofdcodes->setRowCount(0);
    int current = -1;
    for (k.go_top(); !k.eof(); k.skip(1)) {
        const int r = static_cast<int>(code_rows_.size());
        if (k.recno() == here) current = r;
        code_rows_.push_back(k.recno());
        grdHoofdcodes->insertRow(r);
        grdHoofdcodes->setItem(
            r, 0, new QTableWidgetItem(QString::fromStdString(plan_text(k, "hoofdcode"))));
        grdHoofdcodes->setItem(
            r, 1, new QTableWidgetItem(QString::fromStdString(plan_text(k, "tekst"))));
    }
    if (here > 0)
        k.go(here);
    else
        k.go_top();
    // Falls back to the first row if the remembered record did not turn up in the walk; an empty
    // grid gets no selection.
    if (current < 0 && !code_rows_.empty()) current = 0;
    if (current >= 0) grdHoofdcodes->selectRow(current);
    filling_ = false;
}

void frmkeuringsplan::code_edited(QTableWidgetItem* item)
{
    if (filling_ || !item || item->row() >= static_cast<int>(code_rows_.size())) return;
    table& k = links();
    // Moves to the edited row's own record first, so the value cannot land on whichever link
    // happened to be current.
    k.go(code_rows_[item->row()]);
    k.set(item->column() == 0 ? "hoofdcode" : "tekst", value(item->text().toStdString()));
}

bool frmkeuringsplan::drop_code(const explorer_drag_source* source)
{
    // Accepts only a node dragged from a source with alias CAT, in upper or lower case; anything
    // else returns false before master_ is asked.
    if (!source || !source->dragging_node() || text::upper(source->source_alias()) != "CAT")
        return false;
    if (!master_.drop_code(source->dragged_text())) return false;
    fill_codes();
    grdHoofdcodes->setFocus();
    return true;
}

void frmkeuringsplan::step(bool forward)
{
    // The codes tab leaves links selected, so lines must be selected before the move.
    // activate_codes then filters on the new line's number and selects links again.
    workspace().select(lines_alias_);
    if (forward)
        cmdNext();
    else
        cmdPrev();
    if (on_codes()) {
        activate_codes();
    } else if (PageFrame1->currentWidget() == PgLijst) {
        grid1->setFocus();
    } else {
        txtNummer->setFocus();
    }
}

void frmkeuringsplan::run(const std::string& command)
{
    // Lowercased so that the spelling of the command does not matter. Next and previous are
    // diverted to step, which also looks after the codes tab and the focus; other commands go to
    // the base.
    const std::string c = text::lower_ascii(command);
    if (c == "cmdnext" || c == "cmdprev") {
        step(c == "cmdnext");
        return;
    }
    frmstamgegevens::run(command);
}

// Adds a code or a line, depending on the tab that is open.
void frmkeuringsplan::cmdNew()
{
    if (on_codes()) {
        master_.new_code();
        fill_codes();
        grdHoofdcodes->setFocus();
        return;
    }
    workspace().select(lines_alias_);
    master_.new_line();
    refresh();
    if (PageFrame1->currentWidget() == PgLijst) {
        grid1->setFocus();
        // Puts the cursor in column 0, the number, which is the first thing to fill in on a new
        // line.
        if (grid1->currentRow() >= 0) grid1->setCurrentCell(grid1->currentRow(), 0);
    } else {
        txtNummer->setFocus();
    }
}

void frmkeuringsplan::cmdDelete()
{
    if (on_codes()) {
        // With no current link there is nothing to delete.
        if (links().eof()) return;
        master_.delete_code();
        fill_codes();
        grdHoofdcodes->setFocus();
        return;
    }
    workspace().select(lines_alias_);
    master_.delete_line();
    // Leaves the deleted line for the one before it, so that the refresh shows a line that still
    // exists.
    cmdPrev();
    refresh();
}

bool frmkeuringsplan::beforerowchange()
{
    // The result of the write is passed on; cmdPrint stops when it is false.
    return master_.write();
}

bool frmkeuringsplan::cmdPrint()
{
    // Checked first and written second, so a line that fails valid() is not written. The write has
    // to come before the report, so that it can include the latest edits.
    if (!valid() || !beforerowchange()) return false;
    if (maakrapportbasis)
        maakrapportbasis(opzichter_ ? "basiskeuringsplanopzichter" : "basiskeuringsplandirectie");
    return true;
}

// Refills both drop-downs from their code tables while keeping the text each box shows. If a code
// table is neither open nor on disk, the list stays empty but the box still takes typed text.
void frmkeuringsplan::vulcombos()
{
    for (QComboBox* box : {cboFrequentie, cboVerslag}) {
        if (!box) continue;
        const std::string stem = box == cboFrequentie ? "planfreq" : "planvers";
        // Saved before the rows go, since emptying the model can change the text in the box; it is
        // put back at the end.
        const QString shown = box->currentText();
        const QSignalBlocker quiet(box);
        static_cast<QStandardItemModel*>(box->model())->removeRows(0, box->count());
        table* codes = workspace().find(stem);
        if (!codes && std::filesystem::exists(data_folder() / (stem + ".dbf"))) {
            // Opening a table can change the selected alias, which other methods rely on, so the
            // earlier selection is put back.
            const std::string selected = workspace().selected_alias();
            codes = &workspace().open(data_folder() / (stem + ".dbf"), stem);
            if (!selected.empty()) workspace().select(selected);
        }
        if (codes) {
            // The table may already have been open for other use, so the walk must not leave its
            // position changed.
            xbase::position_guard keep(*codes);
            for (codes->go_top(); !codes->eof(); codes->skip(1))
                add_entry(box, plan_text(*codes, "code"), plan_text(*codes, "omschr"));
        }
        box->setEditText(shown);
    }
}

void frmkeuringsplan::verklaring(const std::string& list)
{
    // A show_verklaring callback, when set, takes the place of the dialog. exec() returns only
    // after the dialog closes, so the refill below picks up codes changed in it.
    if (show_verklaring) {
        show_verklaring(list);
    } else {
        frmkeuringsplanverklaring form(workspace(), data_folder(), list, this);
        form.exec();
    }
    vulcombos();
}

} // namespace tarnok
