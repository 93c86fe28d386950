/*
 * Builds three pages of the element window: where an element is used, its texts and picture, and
 * its supplier prices. Each page holds a reference to the window and fills itself in `refresh`
 * from the current row of the window's selected table. Edits go back through the window's
 * `edit_field` and `store_page_price`, or straight into the table for the picture path and
 * supplier rows. The two grids keep the record number of each row in `rows_`, which must be filled
 * in step with the grid. While `filling_` is set, change signals caused by filling are ignored.
 */
#include "masterdata/forms/element_pages.h"

#include "masterdata/element_key.h"
#include "masterdata/element_rules.h"
#include "masterdata/forms/frmelementen2.h"
#include "masterdata/forms/record_rows.h"
#include "masterdata/supplier_prices.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace tarnok {

using xbase::table;
using xbase::value;

namespace {

// Gives an empty text at end of file, for a field the table lacks and for null, so pages can show
// a value without testing first.
std::string memo_text(const table& t, const char* field)
{
    if (t.eof() || !t.has_field(field)) return {};
    const value v = t.get(field);
    return v.is_null() ? std::string() : text::rtrim(v.as_string());
}

// The number and description at the top of a page; a changed number renames.
element_heading add_heading(QWidget* page, QFormLayout* f, frmstamElementen& w)
{
    element_heading h;
    h.Txt1 = new QLineEdit(page);
    h.Txt1->setObjectName("Txt1");
    f->addRow("Nummer:", h.Txt1);
    h.omschrijving = new QLineEdit(page);
    h.omschrijving->setObjectName("txtOmschrijving");
    h.omschrijving->setReadOnly(true);
    f->addRow("Omschrijving:", h.omschrijving);
    QLineEdit* box = h.Txt1;
    QObject::connect(box, &QLineEdit::editingFinished, page, [box, &w] {
        // `editingFinished` also comes when the box merely loses focus, so an untouched number is
        // not sent. The mark is cleared before the edit, so that a second signal during it, for
        // instance when a message takes the focus, does not rename again.
        if (!box->isModified()) return;
        box->setModified(false);
        w.edit_field("nummer", box->text().toStdString());
    });
    return h;
}

void show_heading(const element_heading& h, const table& t)
{
    h.Txt1->setText(QString::fromStdString(t.eof() ? "" : trimmed(t, "nummer")));
    h.Txt1->setModified(false);
    // With no current element there is nothing to rename, so the number box is locked.
    h.Txt1->setReadOnly(t.eof());
    h.omschrijving->setText(QString::fromStdString(memo_text(t, "opmerking")));
}

QTableWidgetItem* cell(const std::string& s, bool editable)
{
    auto* item = new QTableWidgetItem(QString::fromStdString(s));
    // A new table item is editable by default; the flags are therefore replaced as a whole, and
    // editing is added only on request.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable) flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    return item;
}

QTableWidget* add_grid(QWidget* page, const char* name, const QStringList& headers)
{
    auto* g = new QTableWidget(page);
    g->setObjectName(name);
    g->setMinimumSize(100, 100);
    g->setColumnCount(headers.size());
    g->setHorizontalHeaderLabels(headers);
    g->verticalHeader()->hide();
    return g;
}

} // namespace

gebruik_page::gebruik_page(frmstamElementen& window) : w_(window)
{
    setObjectName("pgGebruik");
    auto* v = new QVBoxLayout(this);
    auto* form = new QWidget(this);
    auto* f = new QFormLayout(form);
    v->addWidget(form);
    heading = add_heading(form, f, w_);
    grdGebruik = add_grid(this, "grdGebruik", {"Niveau", "Element", "Omschrijving", "Productie"});
    grdGebruik->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdGebruik->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->addWidget(grdGebruik);
    connect(grdGebruik, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { open_row(row); });
}

void gebruik_page::refresh()
{
    table& t = w_.selected();
    show_heading(heading, t);
    // The old record numbers are dropped before the end-of-file test, so an empty table leaves no
    // rows that a double click could open.
    rows_.clear();
    grdGebruik->setRowCount(0);
    if (t.eof()) return;
    table& pm = w_.workspace().get("pm");
    table& tari2 = w_.workspace().get("tari2");
    // These are the build-up rows in which the current element is the component; the grid shows
    // the composite on the other side of each.
    rows_ = component_rows(pm, key_of(t));
    grdGebruik->setRowCount(static_cast<int>(rows_.size()));
    xbase::position_guard keep(pm);
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        pm.go(rows_[r]);
        const element_key_parts composite = key_of(pm, "calcset", "nivo", "wpakket");
        // The look-up runs on `tari2`, so the window's own row stays current. A composite that is
        // not found keeps its row, with an empty description.
        const std::string description =
            seek_element(tari2, composite) ? memo_text(tari2, "opmerking") : std::string();
        grdGebruik->setItem(r, 0, cell(composite.nivo, false));
        grdGebruik->setItem(r, 1, cell(composite.nummer, false));
        grdGebruik->setItem(r, 2, cell(description, false));
        grdGebruik->setItem(r, 3, cell(text::shown_number(number_of(pm, "productie"), 7), false));
    }
}

bool gebruik_page::open_row(int row)
{
    if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
    table& pm = w_.workspace().get("pm");
    // The key is copied out inside the block, so `pm` is back in its place before the window moves
    // to another element.
    element_key_parts composite;
    {
        xbase::position_guard keep(pm);
        pm.go(rows_[row]);
        composite = key_of(pm, "calcset", "nivo", "wpakket");
    }
    table& t = w_.selected();
    // A failed seek leaves the table at end of file, so the record number is kept to return to the
    // element that was shown.
    const long here = t.recno();
    // Only among the elements the window shows: its set, level and selection.
    if (!seek_element(t, composite)) {
        t.go(here);
        return false;
    }
    // The page is switched first and the window refreshed after it, now that the composite is the
    // current row.
    w_.PageFrame1->setCurrentWidget(w_.pgEdit);
    w_.refresh();
    w_.set_tab_marks();
    return true;
}

info_page::info_page(frmstamElementen& window) : w_(window)
{
    setObjectName("pgInfo");
    auto* v = new QVBoxLayout(this);
    auto* form = new QWidget(this);
    auto* f = new QFormLayout(form);
    v->addWidget(form);
    Txt1 = new QLineEdit(form);
    Txt1->setObjectName("Txt1");
    f->addRow("Nummer:", Txt1);
    connect(Txt1, &QLineEdit::editingFinished, this, [this] {
        if (!Txt1->isModified()) return;
        Txt1->setModified(false);
        w_.edit_field("nummer", Txt1->text().toStdString());
    });
    edtOpmerking = new QPlainTextEdit(form);
    edtOpmerking->setObjectName("edtOpmerking");
    edtOpmerking->setMaximumHeight(50);
    f->addRow("Omschrijving:", edtOpmerking);
    edtUitleg = new QPlainTextEdit(form);
    edtUitleg->setObjectName("edtUitleg");
    f->addRow("Uitleg:", edtUitleg);
    // `textChanged` fires on each change, also when `refresh` sets the text. Without the
    // `filling_` test, showing an element would write its texts back; with it, only typed changes
    // are stored, at every keystroke.
    connect(edtOpmerking, &QPlainTextEdit::textChanged, this, [this] {
        if (!filling_) w_.edit_field("opmerking", edtOpmerking->toPlainText().toStdString());
    });
    connect(edtUitleg, &QPlainTextEdit::textChanged, this, [this] {
        if (!filling_) w_.edit_field("uitleg", edtUitleg->toPlainText().toStdString());
    });
    auto* buttons = new QHBoxLayout;
    cmdAfbeelding = new QPushButton("Afbeelding...", this);
    cmdAfbeelding->setObjectName("cmdAfbeelding");
    cmdWissen = new QPushButton("Wissen", this);
    cmdWissen->setObjectName("cmdWissenFoto");
    buttons->addWidget(cmdAfbeelding);
    buttons->addWidget(cmdWissen);
    buttons->addStretch();
    v->addLayout(buttons);
    imgFoto = new QLabel(this);
    imgFoto->setObjectName("imgFoto");
    imgFoto->setMinimumSize(100, 100);
    imgFoto->setAlignment(Qt::AlignCenter);
    v->addWidget(imgFoto, 1);
    connect(cmdAfbeelding, &QPushButton::clicked, this, [this] { choose_picture(); });
    connect(cmdWissen, &QPushButton::clicked, this, [this] { clear_picture(); });
}

void info_page::refresh()
{
    const table& t = w_.selected();
    // The flag spans both `setPlainText` calls, as each of them sends `textChanged`.
    filling_ = true;
    Txt1->setText(QString::fromStdString(t.eof() ? "" : trimmed(t, "nummer")));
    Txt1->setModified(false);
    edtOpmerking->setPlainText(QString::fromStdString(memo_text(t, "opmerking")));
    edtUitleg->setPlainText(QString::fromStdString(memo_text(t, "uitleg")));
    filling_ = false;
    show_picture();
}

void info_page::show_picture()
{
    // Reads the file again on every call, so a picture changed on disk appears at the next
    // refresh. The image is fitted inside the label with its proportions kept: one of 400 by 400
    // in a label of 200 by 100 becomes 100 by 100.
    const std::string path = text::alltrim(memo_text(w_.selected(), "fotopad"));
    QImageReader reader(QString::fromStdString(path));
    const QImage image = path.empty() ? QImage() : reader.read();
    // An unreadable or missing file shows nothing; the path stays stored.
    if (image.isNull()) {
        imgFoto->clear();
        return;
    }
    imgFoto->setPixmap(QPixmap::fromImage(image).scaled(imgFoto->size(), Qt::KeepAspectRatio,
                                                        Qt::SmoothTransformation));
}

void info_page::resizeEvent(QResizeEvent* event)
{
    // The pixmap was scaled to the label's earlier size and does not grow with it, so it is made
    // anew after the base class has handled the event.
    QWidget::resizeEvent(event);
    show_picture();
}

void info_page::choose_picture()
{
    table& t = w_.selected();
    if (t.eof()) return;
    ui::file_request request;
    request.title = "Afbeelding";
    request.filters = {{"Afbeelding", "*.bmp;*.gif;*.jpg"}};
    const std::optional<ui::file_choice> chosen = ui::current().choose_file(request);
    // Cancelling leaves the stored path as it was.
    if (!chosen || chosen->path.empty()) return;
    // The path is stored in absolute form, so that finding the picture later does not depend on
    // the working directory.
    const std::string full = std::filesystem::absolute(chosen->path).string();
    t.set("fotopad", value(full));
    refresh();
    w_.set_tab_marks();
}

void info_page::clear_picture()
{
    table& t = w_.selected();
    if (t.eof()) return;
    // Only the reference is emptied; the picture file itself is not touched.
    t.set("fotopad", value(""));
    imgFoto->clear();
    w_.set_tab_marks();
}

leveranciers_page::leveranciers_page(frmstamElementen& window) : w_(window)
{
    setObjectName("pgLeveranciers");
    auto* v = new QVBoxLayout(this);
    auto* form = new QWidget(this);
    auto* f = new QFormLayout(form);
    v->addWidget(form);
    heading = add_heading(form, f, w_);
    txtBedrag = new QLineEdit(form);
    txtBedrag->setObjectName("txtBedrag");
    f->addRow("Bedrag:", txtBedrag);
    connect(txtBedrag, &QLineEdit::editingFinished, this, [this] {
        if (filling_ || !txtBedrag->isModified()) return;
        txtBedrag->setModified(false);
        // The page is refreshed after storing, so the box shows what the table now holds and not
        // the text as typed.
        w_.store_page_price(txtBedrag->text().toStdString());
        refresh();
    });
    grdLevprijs = add_grid(this, "grdLevprijs", {"Nr", "Leverancier", "Extern nummer", "Bedrag"});
    grdLevprijs->setEditTriggers(QAbstractItemView::DoubleClicked |
                                 QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    v->addWidget(grdLevprijs);
    connect(grdLevprijs, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling_) return;
        const int row = item->row(), column = item->column();
        const std::string typed = item->text().toStdString();
        // `edit_cell` refreshes the grid, which deletes its items, so it may not run while the
        // grid is still handling this one. The call is queued, and row, column and text go along
        // as copies because the item may be gone by then.
        QMetaObject::invokeMethod(
            this, [this, row, column, typed] { edit_cell(row, column, typed); },
            Qt::QueuedConnection);
    });
}

void leveranciers_page::refresh()
{
    table& t = w_.selected();
    filling_ = true;
    show_heading(heading, t);
    // A row whose `kop` is not 0 can be viewed, but its price and supplier cells are not editable.
    const bool element = !t.eof() && number_of(t, "kop") == 0;
    txtBedrag->setText(
        QString::fromStdString(t.eof() ? "" : text::shown_number(number_of(t, "bedrag"), 6)));
    txtBedrag->setModified(false);
    txtBedrag->setReadOnly(!element || !w_.price_editable());
    // The current record and column are read before `rows_` and the grid are emptied; afterwards
    // the selection could no longer be traced to a record.
    const long current = row_record(grdLevprijs->currentRow());
    const int column = std::max(grdLevprijs->currentColumn(), 0);
    rows_.clear();
    grdLevprijs->setRowCount(0);
    table* lev = w_.workspace().find("levprijs");
    if (lev && !t.eof()) {
        // The table with supplier names may be absent; the name column then stays empty while the
        // prices are still shown.
        table* reken = w_.workspace().find("reken");
        rows_ = supplier_rows(*lev, key_of(t));
        grdLevprijs->setRowCount(static_cast<int>(rows_.size()));
        xbase::position_guard keep(*lev);
        for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
            lev->go(rows_[r]);
            std::string name;
            if (reken) {
                xbase::position_guard keep_reken(*reken);
                // The number is compared again after the seek, so a hit on a longer number, such
                // as 120 for 12, gives no wrong name.
                if (reken->seek(value(trimmed(*lev, "lev"))) &&
                    trimmed(*reken, "nummer") == trimmed(*lev, "lev"))
                    name = trimmed(*reken, "omschrijf");
            }
            grdLevprijs->setItem(r, col_nr, cell(trimmed(*lev, "lev"), element));
            grdLevprijs->setItem(r, col_leverancier, cell(name, false));
            grdLevprijs->setItem(r, col_extern, cell(trimmed(*lev, "extlevnr"), element));
            grdLevprijs->setItem(r, col_bedrag,
                                 cell(text::shown_number(number_of(*lev, "bedrag"), 2), element));
        }
    }
    filling_ = false;
    select_record(current, column);
}

long leveranciers_page::row_record(int row) const
{
    return record_of_row(rows_, row);
}

void leveranciers_page::select_record(long recno, int column)
{
    // Selection goes by record number, since a row's place in the grid can change with each
    // refresh.
    select_row_of_record(*grdLevprijs, rows_, recno, column);
}

bool leveranciers_page::edit_cell(int row, int column, const std::string& typed)
{
    const long recno = row_record(row);
    table* lev = w_.workspace().find("levprijs");
    const table& t = w_.selected();
    // The call arrives through the queue, so row, table and element are all checked again; a
    // record number of 0 means the row has no record.
    if (!recno || !lev || t.eof() || number_of(t, "kop") != 0) return false;
    {
        xbase::position_guard keep(*lev);
        lev->go(recno);
        if (column == col_nr)
            lev->set("lev", value(text::alltrim(typed)));
        else if (column == col_extern)
            lev->set("extlevnr", value(text::left(typed, 20)));
        else if (column == col_bedrag)
            lev->set("bedrag", value(text::typed_number(typed)));
        else
            return false;
    }
    // By now the guard has put `levprijs` back. The refresh rebuilds the grid, after which the
    // edited record is found again, wherever it has landed.
    refresh();
    select_record(recno, column);
    return true;
}

void leveranciers_page::add_row()
{
    table& t = w_.selected();
    table* lev = w_.workspace().find("levprijs");
    if (!lev || t.eof() || number_of(t, "kop") != 0 || !isEnabled()) return;
    // The new price takes set and level from the window's choice and the number from the current
    // element. Its number cell is then selected, ready for the supplier to be typed.
    const long recno =
        add_supplier_price(*lev, {w_.chosen_set(), w_.chosen_level(), trimmed(t, "nummer")});
    refresh();
    select_record(recno, col_nr);
}

void leveranciers_page::delete_row()
{
    table& t = w_.selected();
    table* lev = w_.workspace().find("levprijs");
    const long recno = row_record(grdLevprijs->currentRow());
    if (!lev || t.eof() || !recno) return;
    const int row = grdLevprijs->currentRow(), column = std::max(grdLevprijs->currentColumn(), 0);
    // No guard here: the row to delete must be current for `delete_supplier_price`, and the
    // position it leaves behind is used below.
    lev->go(recno);
    if (!delete_supplier_price(*lev, key_of(t))) return;
    const long now = lev->eof() ? 0 : lev->recno();
    refresh();
    grdLevprijs->setFocus();
    // The row above the deleted one is selected: deleting grid row 3 goes to row 2. For the first
    // row there is none above, so the record on which `levprijs` now stands is taken, or 0 at end
    // of file.
    if (row > 0)
        grdLevprijs->setCurrentCell(row - 1, column);
    else
        select_record(now, column);
}

} // namespace tarnok
