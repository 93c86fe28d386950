/*
 * Shows the records of the selected table as rows of a grid and writes changes made in the grid
 * back to the table. A rebuild walks the table once and notes each record number in `rows_`, so a
 * grid row can be traced back to its record when the cursor moves or a cell changes. Both handlers
 * first go to that record, because the edits act on the table's current record. `filling_` is set
 * during a rebuild so that the grid's own signals are not taken for user actions. An edit ends in
 * a queued rebuild, which shows what the table then holds.
 */
#include "masterdata/forms/frmelementen2.h"

#include "masterdata/forms/frmelementen2_p.h"

#include <QHeaderView>
#include <QTabWidget>
#include <QTableWidget>

namespace tarnok {

using xbase::table;
using xbase::value;
using namespace element_window_detail;

void frmstamElementen::build_list()
{
    grid1->setColumnCount(static_cast<int>(std::size(list_columns)));
    QStringList headers;
    for (const auto& c : list_columns)
        headers << c.header;
    grid1->setHorizontalHeaderLabels(headers);
    grid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    grid1->verticalHeader()->hide();
    // The class's own list is not used: the columns show descriptions and computed prices.
    disconnect(grid1, nullptr, this, nullptr);
    // These connections must come after the disconnect, which would otherwise remove them as well.
    connect(grid1, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { list_cell_changed(row, column); });
    connect(grid1, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { list_edited(item->row(), item->column()); });
}

// Leaves the table where it found it, on the same record or at end of file, although the loop
// moves through all rows.
void frmstamElementen::refresh_list_page()
{
    table& t = selected();
    filling_ = true;
    const long here = t.recno();
    const bool was_eof = t.eof();
    rows_.clear();
    grid1->clearContents();
    grid1->setRowCount(0);
    int current = -1;
    std::vector<std::vector<std::pair<QString, bool>>> cells;
    std::vector<bool> headings;
    for (t.go_top(); !t.eof(); t.skip(1)) {
        // The index is taken before the push: records 7, 12 and 9 give `rows_` = {7, 12, 9}, and
        // with 12 current, `current` is 1.
        if (t.recno() == here && !was_eof) current = static_cast<int>(rows_.size());
        rows_.push_back(t.recno());
        const bool heading = number_of(t, "kop") != 0;
        const bool priced = !heading && price_editable();
        headings.push_back(heading);
        // Each pair holds the cell's text and whether it may be edited. The order must match
        // `list_columns`, since `list_edited` looks up the field by column index.
        std::vector<std::pair<QString, bool>> row;
        const auto blank_zero = [&](const char* f) {
            const double v = number_of(t, f);
            return v == 0 ? QString() : QString::fromStdString(text::shown_number(v, 6));
        };
        row.emplace_back(QString(), true);
        row.emplace_back(QString::fromStdString(trimmed(t, "nummer")), true);
        const value memo = t.get("opmerking");
        row.emplace_back(
            QString::fromStdString(memo.is_null() ? "" : text::rtrim(memo.as_string())), true);
        row.emplace_back(QString::fromStdString(trimmed(t, "eenheid_c")), !heading);
        // A heading gets four blank, locked cells for the prices and VAT, so that the later
        // columns stay in place.
        if (heading) {
            for (int i = 0; i < 3; ++i)
                row.emplace_back(QString(), false);
            row.emplace_back(QString(), false);
        } else {
            row.emplace_back(blank_zero("bedragex"), priced);
            row.emplace_back(QString::fromStdString(text::shown_number(number_of(t, "opslag"), 3)),
                             priced);
            row.emplace_back(blank_zero("bedrag"), priced);
            const double btw = number_of(t, "btw_code");
            row.emplace_back(btw == 1 ? "" : (btw == 2 ? "laag" : "hoog"), true);
        }
        const bool plain = !heading;
        row.emplace_back(plain ? choice_text(cboPrijsindex, number_of(t, "prijsindex")) : "",
                         plain);
        row.emplace_back(plain ? choice_text(cboTariefsoort, number_of(t, "type")) : "", plain);
        row.emplace_back(plain ? choice_text(cboKostentype, number_of(t, "kostentype")) : "",
                         plain);
        row.emplace_back(QString::fromStdString(date_text(t, "datum")), plain);
        cells.push_back(std::move(row));
    }
    // End of file has no record to return to, so it is reached by stepping past the last one; in
    // an empty table `go_bottom` is already there.
    if (was_eof) {
        t.go_bottom();
        if (!t.eof()) t.skip(1);
    } else {
        t.go(here);
    }
    grid1->setRowCount(static_cast<int>(cells.size()));
    for (int r = 0; r < static_cast<int>(cells.size()); ++r) {
        for (int c = 0; c < static_cast<int>(cells[r].size()); ++c) {
            auto* item = new QTableWidgetItem(cells[r][c].first);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // The first column takes only a check mark; its editable flag in the pair is not used.
            if (c == 0)
                flags |= Qt::ItemIsUserCheckable;
            else if (cells[r][c].second)
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            if (c == 0) item->setCheckState(headings[r] ? Qt::Checked : Qt::Unchecked);
            if (headings[r]) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            grid1->setItem(r, c, item);
        }
    }
    // Column 1 is the lowest allowed, which keeps the cursor off the check box column, also when
    // there is no current cell and the column is -1.
    if (current >= 0) grid1->setCurrentCell(current, std::max(grid1->currentColumn(), 1));
    filling_ = false;
}

// Also runs when only the column changes within a row.
void frmstamElementen::list_cell_changed(int row, int column)
{
    if (filling_ || row < 0 || row >= static_cast<int>(rows_.size())) return;
    // Called before `go_to`, while the table is still on the record being left.
    beforerowchange();
    go_to(rows_[row]);
    table& t = selected();
    // Entering the VAT column of a heading writes code 1 to its record.
    if (column == btw_column && number_of(t, "kop") != 0) t.set("btw_code", value(1));
    refresh_details();
    set_tab_marks();
}

// A value refused by `edit_field` needs no handling here: the queued rebuild replaces the typed
// text with the stored one.
void frmstamElementen::list_edited(int row, int column)
{
    if (filling_ || row < 0 || row >= static_cast<int>(rows_.size())) return;
    go_to(rows_[row]);
    QTableWidgetItem* item = grid1->item(row, column);
    const std::string field = list_columns[column].field;
    const std::string typed = item->text().toStdString();
    if (column == 0) {
        set_heading(item->checkState() == Qt::Checked);
    } else if (field == "btw_code") {
        // Case and outer spaces do not matter: " Laag " gives "2", "geen" or an empty cell gives
        // "1", and any other text gives "3".
        const std::string b = text::lower(text::alltrim(typed));
        edit_field(field, b == "laag" ? "2" : (b == "geen" || b.empty() ? "1" : "3"));
    } else if (field == "prijsindex") {
        // The cell shows a description, so the typed text is turned back into the number the field
        // stores.
        edit_field(field, text::shown_number(choice_value(cboPrijsindex, typed), 0));
    } else if (field == "type") {
        edit_field(field, text::shown_number(choice_value(cboTariefsoort, typed), 0));
    } else if (field == "kostentype") {
        edit_field(field, text::shown_number(choice_value(cboKostentype, typed), 0));
    } else {
        edit_field(field, typed);
    }
    // Queued: the grid is still inside its own edit when the item changes.
    QMetaObject::invokeMethod(
        this, [this] { refresh_list_page(); }, Qt::QueuedConnection);
}

} // namespace tarnok
