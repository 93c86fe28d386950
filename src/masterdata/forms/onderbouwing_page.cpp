/*
 * Shows the selected element in a form, with the rows of `pm` that make up its price in a grid
 * below, and writes edits of both back. Everything shown is rebuilt from the tables, and
 * `filling_` is up meanwhile so that the widgets' signals are not taken for edits. `rows_` ties
 * each grid row to its record in `pm`, and an edit finds its record through it. After a changed
 * row the element's price is worked out first, then the window and this page are refreshed, and
 * the cursor returns by record number. A heading, an element with a nonzero `kop`, takes no
 * build-up and no figures.
 */
#include "masterdata/forms/onderbouwing_page.h"

#include "app/procedures/questions.h"
#include "masterdata/element_key.h"
#include "masterdata/explorer_drag.h"
#include "masterdata/forms/explorer_drop.h"
#include "masterdata/forms/frmelementen2.h"
#include "masterdata/forms/record_rows.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarnok {

using xbase::table;
using xbase::value;

namespace {

// Shows nothing for a zero, so that an unused figure leaves its cell empty.
std::string blank_zero(double v, int decimals)
{
    return v == 0 ? std::string() : text::shown_number(v, decimals);
}

} // namespace

onderbouwing_page::onderbouwing_page(frmstamElementen& window, bool budget, bool has_prodtype)
    : w_(window)
{
    setObjectName("pgOnderbouwing");
    setAcceptDrops(false); // outside the grid the window's own drop applies
    // The layout must exist before the two build steps, which add to it through layout(); their
    // order puts the form above the grid.
    new QVBoxLayout(this);
    build_fields(budget);
    build_grid(has_prodtype);
}

void onderbouwing_page::build_fields(bool budget)
{
    auto* form = new QWidget(this);
    auto* f = new QFormLayout(form);
    layout()->addWidget(form);
    // Makes one bound box. Its text is stored only when the user changed it, and the mark is
    // cleared before storing: Enter and the later loss of focus both send editingFinished, and the
    // second must not store again.
    const auto line = [&](QLineEdit*& box, const char* name, const char* label,
                          std::function<void(const std::string&)> store) {
        box = new QLineEdit(form);
        box->setObjectName(name);
        f->addRow(label, box);
        QLineEdit* b = box;
        connect(box, &QLineEdit::editingFinished, this, [this, b, store] {
            if (filling_ || !b->isModified()) return;
            b->setModified(false);
            store(b->text().toStdString());
        });
    };
    // The page is shown again only when the window accepts the number.
    line(Txt1, "Txt1", "Nummer:", [this](const std::string& t) {
        w_.edit_field("nummer", t) && (refresh(), true);
    });
    Edit1 = new QPlainTextEdit(form);
    Edit1->setObjectName("Edit1");
    Edit1->setMaximumHeight(50);
    f->addRow("Omschrijving:", Edit1);
    // Each change is written at once. There is no refresh here, since replacing the text would
    // move the cursor while the user types.
    connect(Edit1, &QPlainTextEdit::textChanged, this, [this] {
        if (!filling_) w_.edit_field("opmerking", Edit1->toPlainText().toStdString());
    });
    line(txtEenheid_c, "txtEenheid_c", "",
         [this](const std::string& t) { element_figure("eenheid_c", t); });
    line(txtHoeveelhd, "txtHoeveelhd",
         "Hoeveelheid:", [this](const std::string& t) { element_figure("hoeveelhd", t); });
    line(txtBedrag, "txtBedrag", "Nettoprijs:", [this](const std::string& t) { store_price(t); });
    Check1 = new QCheckBox("Jaarlastenberekening", form);
    Check1->setObjectName("Check1");
    f->addRow(Check1);
    // clicked is sent by the user's click and not by setChecked, so showing a record does not
    // store the box.
    connect(Check1, &QCheckBox::clicked, this,
            [this](bool on) { element_figure("jaarlasten", on ? "1" : "0"); });
    auto* life = new QWidget(form);
    auto* h = new QHBoxLayout(life);
    h->setContentsMargins(0, 0, 0, 0);
    txtLevensduur = new QLineEdit(life);
    txtLevensduur->setObjectName("txtLevensduur");
    txtLevensduur->setMaxLength(6);
    h->addWidget(txtLevensduur);
    h->addWidget(new QLabel("jaar", life));
    f->addRow("Levensduur:", life);
    connect(txtLevensduur, &QLineEdit::editingFinished, this, [this] {
        if (filling_ || !txtLevensduur->isModified()) return;
        txtLevensduur->setModified(false);
        element_figure("levensduur", txtLevensduur->text().toStdString());
    });
    // Outside a budget these fields are hidden and not left out, so refresh_fields() can fill them
    // without testing. The row's label is a widget of its own and needs hiding separately.
    Check1->setVisible(budget);
    life->setVisible(budget);
    if (!budget) f->labelForField(life)->setVisible(false);
}

void onderbouwing_page::build_grid(bool has_prodtype)
{
    Grid1 = new QTableWidget(this);
    Grid1->setObjectName("Grid1");
    Grid1->setMinimumSize(100, 100);
    Grid1->setColumnCount(column_count);
    Grid1->setHorizontalHeaderLabels({"Calcset", "Niveau", "Element", "Omschrijving", "Eenheid",
                                      "Hvr. tarief", "Prod.kader", "Type", "Productie",
                                      "Hoeveelheid", "Nettoprijs", "Bedrag", "Opmerking"});
    // Hidden and not removed, so the column numbers stay the same with and without the product
    // type.
    Grid1->setColumnHidden(col_type, !has_prodtype);
    Grid1->verticalHeader()->hide();
    Grid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    layout()->addWidget(Grid1);
    Grid1->setAcceptDrops(true);
    // Drag and drop events of an item view arrive at its viewport, so the filter is installed
    // there and not on the grid.
    Grid1->viewport()->setAcceptDrops(true);
    Grid1->viewport()->installEventFilter(this);
    connect(Grid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling_) return;
        const int row = item->row(), column = item->column();
        const std::string typed = item->text().toStdString();
        // Storing rebuilds the grid and deletes the item that is still sending this signal. Row,
        // column and text are therefore copied, and the edit runs once the event loop is back in
        // control.
        QMetaObject::invokeMethod(
            this, [this, row, column, typed] { edit_cell(row, column, typed); },
            Qt::QueuedConnection);
    });
}

void onderbouwing_page::refresh()
{
    refresh_fields();
    refresh_grid();
}

// Without a current element the boxes are emptied and made read-only. A heading keeps its number
// and description editable, while its figures, its price and the grid are locked.
void onderbouwing_page::refresh_fields()
{
    table& t = w_.selected();
    filling_ = true;
    const bool there = !t.eof();
    const bool heading = there && number_of(t, "kop") != 0;
    // Clears the modified mark as well, so that leaving a box just filled stores nothing.
    const auto show = [&](QLineEdit* box, const std::string& s, bool editable) {
        box->setText(QString::fromStdString(there ? s : std::string()));
        box->setModified(false);
        box->setReadOnly(!there || !editable);
    };
    show(Txt1, there ? trimmed(t, "nummer") : "", true);
    show(txtEenheid_c, there ? trimmed(t, "eenheid_c") : "", !heading);
    show(txtHoeveelhd, there ? text::shown_number(number_of(t, "hoeveelhd"), 2) : "", !heading);
    show(txtLevensduur, there ? text::shown_number(number_of(t, "levensduur"), 1) : "", !heading);
    txtEenheid_c->setEnabled(!heading);
    txtHoeveelhd->setEnabled(!heading);
    txtLevensduur->setEnabled(!heading);
    Check1->setEnabled(there && !heading);
    Check1->setChecked(there && number_of(t, "jaarlasten") == 1);
    const value memo = there ? t.get("opmerking") : value();
    Edit1->setPlainText(
        QString::fromStdString(memo.is_null() ? std::string() : text::rtrim(memo.as_string())));
    // The price field shows the build-up's price whenever there is one.
    const bool typed_price = there && !heading && w_.price_editable();
    show(txtBedrag, there ? text::shown_number(number_of(t, "bedrag"), 6) : "", typed_price);
    Grid1->setEnabled(there && !heading);
    // The same column carries another caption for an element with `jaarlasten` set to 1.
    Grid1->horizontalHeaderItem(col_kader)->setText(
        there && number_of(t, "jaarlasten") == 1 ? "Aantal" : "Prod.kader");
    filling_ = false;
}

void onderbouwing_page::refresh_grid()
{
    table& t = w_.selected();
    table& pm = w_.workspace().get("pm");
    table& tari1 = w_.workspace().get("tari1");
    filling_ = true;
    // Has to be read while `rows_` still matches the grid, because both are emptied next. The
    // record number brings the cursor back even when its row has moved.
    const long current_record = row_record(Grid1->currentRow());
    const int current_column = std::max(Grid1->currentColumn(), 0);
    rows_.clear();
    Grid1->clearContents();
    Grid1->setRowCount(0);
    // The early return must lower `filling_` too, or later edits would be ignored.
    if (t.eof()) {
        filling_ = false;
        return;
    }
    const element_key_parts key = key_of(t);
    const double quantity = number_of(t, "hoeveelhd");
    rows_ = composite_rows(pm, key);
    Grid1->setRowCount(static_cast<int>(rows_.size()));
    xbase::position_guard keep(pm);
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        pm.go(rows_[r]);
        const element_key_parts component = key_of(pm, "tcalcset", "tnivo", "tarief");
        std::string description, unit;
        double price = 0;
        // A component that is not found keeps an empty description and unit and a price of 0; its
        // row still appears and can be corrected.
        if (seek_element(tari1, component)) {
            const value memo = tari1.get("opmerking");
            description = text::left(memo.is_null() ? "" : text::rtrim(memo.as_string()), 50);
            unit = trimmed(tari1, "eenheid_c");
            price = number_of(tari1, "bedrag");
        }
        const std::string type = pm.has_field("prodtype") ? trimmed(pm, "prodtype") : "";
        // Rows of type "L" or "T" have their rate, frame and production figures locked, and "T"
        // also its quantity. When the element's own quantity is 0, all of these and the remark are
        // locked for every type.
        const bool figures = quantity != 0 && type != "L" && type != "T";
        const double row_quantity = number_of(pm, "hoeveelhd");
        const value remark = pm.get("opmerking");
        // Text and editability of each cell, in the order of the column numbers. The amount uses
        // the full price and not the rounded one shown: 10 times 1.236 appears as price 1.24 and
        // amount 12.360.
        const std::pair<std::string, bool> cells[column_count] = {
            {text::shown_number(number_of(pm, "tcalcset"), 0), true},
            {trimmed(pm, "tnivo"), true},
            {trimmed(pm, "tarief"), true},
            {description, false},
            {unit, false},
            {blank_zero(number_of(pm, "hvrtarief"), 2), figures},
            {blank_zero(number_of(pm, "prod_kader"), 2), figures},
            {type, true},
            {text::shown_number(number_of(pm, "productie"), 7), figures},
            {text::shown_number(row_quantity, 5), quantity != 0 && type != "T"},
            {text::shown_number(price, 2), false},
            {text::shown_number(text::round(row_quantity * price, 3), 3), false},
            {remark.is_null() ? "" : text::rtrim(remark.as_string()), quantity != 0},
        };
        for (int c = 0; c < column_count; ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(cells[c].first));
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (cells[c].second) flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            Grid1->setItem(r, c, item);
        }
    }
    // Lowered only after the last setItem, since each of those sends itemChanged.
    filling_ = false;
    select_record(current_record, current_column);
}

long onderbouwing_page::row_record(int row) const
{
    return record_of_row(rows_, row);
}

void onderbouwing_page::select_record(long recno, int column)
{
    select_row_of_record(*Grid1, rows_, recno, column);
}

// The fields are shown again whatever the outcome, so the box ends on the price the record holds
// and not on the typed text.
void onderbouwing_page::store_price(const std::string& typed)
{
    w_.store_page_price(typed);
    refresh_fields();
}

// Stores one figure of the element; the unit is kept as text and the others are converted to
// numbers. The check box comes through here as "1" or "0".
void onderbouwing_page::element_figure(const char* field, const std::string& typed)
{
    table& t = w_.selected();
    if (t.eof() || number_of(t, "kop") != 0) return;
    if (std::string(field) == "eenheid_c")
        t.set(field, value(typed));
    else
        t.set(field, value(text::typed_number(typed)));
    w_.refresh();
    refresh();
}

// The price has to be worked out before the refreshes, or they would show the one from before the
// change.
void onderbouwing_page::row_changed()
{
    bedragvalid(w_.selected());
    w_.refresh();
    refresh();
}

// Stores a value typed in the grid. The row is turned into a record number first, because the
// rebuild at the end renews `rows_`; a row without a record, or no current element, gives false.
bool onderbouwing_page::edit_cell(int row, int column, const std::string& typed)
{
    const long recno = row_record(row);
    table& t = w_.selected();
    if (!recno || t.eof()) return false;
    table& pm = w_.workspace().get("pm");
    xbase::position_guard keep(pm);
    pm.go(recno);
    typed_build_up r;
    const auto figure = [&](build_up_cell cell) {
        return store_build_up(w_.workspace(), t, build_up_field::figure, typed, cell);
    };
    switch (column) {
    case col_calcset:
        r = store_build_up(w_.workspace(), t, build_up_field::set, typed);
        break;
    case col_niveau:
        r = store_build_up(w_.workspace(), t, build_up_field::level, typed);
        break;
    case col_element:
        r = store_build_up(w_.workspace(), t, build_up_field::number, typed);
        break;
    case col_opmerking:
        r = store_build_up(w_.workspace(), t, build_up_field::remark, typed);
        break;
    case col_hvr:
        r = figure(build_up_cell::basis);
        break;
    case col_kader:
        r = figure(build_up_cell::frame);
        break;
    case col_productie:
        r = figure(build_up_cell::production);
        break;
    case col_hoeveelheid:
        r = figure(build_up_cell::quantity);
        break;
    case col_type:
        r = figure(build_up_cell::type);
        break;
    // Description, unit, price and amount follow from other data, so nothing is stored for them.
    default:
        break;
    }
    if (!r.refusal.empty()) xakkoord(r.refusal, "", 16);
    // A real change alters the price and needs the full refresh. Otherwise redrawing the grid is
    // enough, and it replaces a refused text by the stored value.
    if (r.changed)
        row_changed();
    else
        refresh_grid();
    // The edit was queued, so the cursor may be in another cell by now; it goes back to the edited
    // one.
    select_record(recno, column);
    return r.stored;
}

// Adds a row with the placeholder component "nieuw" and puts the cursor on its number, ready to be
// typed over. The new row is filed under the chosen set and level with the element's own number.
void onderbouwing_page::add_row()
{
    table& t = w_.selected();
    if (t.eof() || number_of(t, "kop") != 0) return;
    table& pm = w_.workspace().get("pm");
    const element_key_parts key = key_of(t);
    const long recno = add_build_up_row(pm, {w_.chosen_set(), w_.chosen_level(), key.nummer},
                                        {w_.chosen_set(), "00", "nieuw"}, w_.elementsoort);
    pm.flush();
    refresh_grid();
    select_record(recno, col_element);
}

void onderbouwing_page::delete_row()
{
    table& t = w_.selected();
    const long recno = row_record(Grid1->currentRow());
    if (t.eof() || !recno) return;
    table& pm = w_.workspace().get("pm");
    const int row = Grid1->currentRow(), column = std::max(Grid1->currentColumn(), 0);
    // No position guard here: where the deletion leaves `pm` is read below to choose the next row.
    pm.go(recno);
    if (!delete_build_up_row(pm, key_of(t))) return;
    // Read before the later calls can move the pointer; 0 stands for no row left there.
    const long now = pm.eof() ? 0 : pm.recno();
    bedragvalid(t);
    w_.refresh();
    refresh();
    // The cursor goes one row up, so deleting the fourth row selects the third. For the first row
    // it goes to the record the deletion ended on.
    if (row > 0)
        Grid1->setCurrentCell(row - 1, column);
    else
        select_record(now, column);
}

bool onderbouwing_page::eventFilter(QObject* watched, QEvent* event)
{
    // True ends the handling of a drag event taken as a component drop, so the grid does not act
    // on it as well. Other events go on as usual.
    if (watched == Grid1->viewport() &&
        explorer_drop_event(
            event, [this](const explorer_drag_source* source) { drop_component(source); }))
        return true;
    return QWidget::eventFilter(watched, event);
}

// Adds the dragged element as a component of the current one. Unlike add_row() it uses the
// element's own key and not the chosen set and level.
bool onderbouwing_page::drop_component(const explorer_drag_source* source)
{
    if (!source) return false;
    const std::optional<element_key_parts> dropped = dragged_element(*source);
    table& t = w_.selected();
    if (!dropped || t.eof() || number_of(t, "kop") != 0) return false;
    const element_key_parts key = key_of(t);
    // Tested before anything is appended, so a refused component leaves `pm` untouched. An empty
    // text means that it is allowed.
    if (const std::string refusal = component_refusal(w_.workspace(), key, *dropped, true);
        !refusal.empty()) {
        xakkoord(refusal, "", 16);
        return false;
    }
    table& pm = w_.workspace().get("pm");
    const long recno = add_build_up_row(pm, key, *dropped, "");
    pm.flush();
    refresh_grid();
    Grid1->setFocus();
    select_record(recno, 0);
    return true;
}

} // namespace tarnok
