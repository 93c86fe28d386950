/*
 * Shows an open table in a grid and writes edited cells straight back to it. The model fixes its
 * list of record numbers when it is made, and each read or write first moves the table to the
 * record of that row. One helper turns field values into text and another turns typed text back
 * into a value, or refuses it. The model holds only a reference, so the table must outlive the
 * window.
 */
#include "app/windows/table_browse.h"

#include "platform/text/date.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace tarnok {

namespace {

using xbase::field_type;

// Serves both display and editing, so the editor opens with the same text the cell shows.
std::string shown(const xbase::value& v)
{
    switch (v.kind()) {
    case xbase::value_kind::null:
        return ".NULL.";
    case xbase::value_kind::character:
        return v.as_string();
    case xbase::value_kind::number: {
        const double n = v.as_number();
        std::string s = std::to_string(n);
        // std::to_string gives six decimals: 12.5 comes as "12.500000" and ends as "12.5", and 3
        // ends as "3". The test for a point keeps zeros of a text without decimals.
        if (s.find('.') != std::string::npos) {
            while (s.back() == '0')
                s.pop_back();
            if (s.back() == '.') s.pop_back();
        }
        return s;
    }
    case xbase::value_kind::logical:
        return v.as_logical() ? ".T." : ".F.";
    case xbase::value_kind::date:
        return v.as_date().dmy();
    case xbase::value_kind::datetime:
        return v.as_datetime().dmy();
    }
    return {};
}

// The typed value of what the user typed for a field; none when it does not fit.
std::optional<xbase::value> typed(const xbase::field_def& f, const std::string& typed_text)
{
    const std::string t = text::alltrim(typed_text);
    switch (f.type) {
    case field_type::character:
    case field_type::memo:
        // Stored as typed, with its outer blanks; the trimmed copy serves the other kinds.
        return xbase::value(typed_text);
    case field_type::numeric:
    case field_type::floating:
    case field_type::integer:
    case field_type::currency:
    case field_type::double_: {
        if (t.empty()) return xbase::value(0.0);
        std::size_t used = 0;
        double n = 0;
        try {
            n = std::stod(text::strtran(t, ",", "."), &used);
        } catch (...) {
            return std::nullopt;
        }
        // The whole text must be a number: "12,5" gives 12.5, but "1.234,5" becomes "1.234.5", of
        // which only 5 of 7 characters are read, and is refused. The finite test keeps out "inf"
        // and "nan", which stod accepts.
        if (used != t.size() || !std::isfinite(n)) return std::nullopt;
        return xbase::value(n);
    }
    case field_type::logical: {
        const std::string u = text::upper(t);
        if (u == ".T." || u == "T" || u == "J" || u == "Y") return xbase::value(true);
        if (u == ".F." || u == "F" || u == "N" || u.empty()) return xbase::value(false);
        return std::nullopt;
    }
    case field_type::date: {
        // "-  -" is what remains of an unfilled day-month-year mask after trimming; like an empty
        // text it stores an empty date.
        if (t.empty() || t == "-  -") return xbase::value(text::date());
        const text::date d = text::date::from_dmy(t);
        if (d.empty()) return std::nullopt;
        return xbase::value(d);
    }
    case field_type::datetime:
    case field_type::general:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

// Walks the whole table once and so moves its current record. Records added or deleted later do
// not change the rows.
table_model::table_model(xbase::table& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table)
{
    for (long n = 1; n <= table_.reccount(); ++n) {
        table_.go(n);
        if (!table_.deleted()) records_.push_back(n);
    }
}

int table_model::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(records_.size());
}

int table_model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : table_.field_count();
}

QVariant table_model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    // Even drawing a cell moves the table's current record, so other users of the table cannot
    // count on its position while the view is open.
    table_.go(recno(index.row()));
    return QString::fromStdString(shown(table_.get(index.column())));
}

QVariant table_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    // Shows the record number, not the row: with record 2 deleted, the first two rows read 1 and
    // 3.
    if (orientation == Qt::Vertical) return static_cast<qlonglong>(recno(section));
    return QString::fromStdString(table_.field(section).name);
}

// Leaves out the kinds that typed() refuses in any case, so no editor opens for them.
Qt::ItemFlags table_model::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const field_type type = table_.field(index.column()).type;
    if (!table_.read_only() && type != field_type::general && type != field_type::datetime)
        f |= Qt::ItemIsEditable;
    return f;
}

bool table_model::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole) return false;
    const std::optional<xbase::value> v =
        typed(table_.field(index.column()), value.toString().toStdString());
    // The text is judged before the table is touched, so a refused entry changes neither the
    // record nor the position.
    if (!v) return false;
    table_.go(recno(index.row()));
    table_.set(index.column(), *v);
    emit dataChanged(index, index);
    return true;
}

table_browse::table_browse(xbase::table& table, QWidget* parent) : QDialog(parent), model_(table)
{
    setObjectName("onderwaterscherm");
    setWindowTitle(QString::fromStdString(table.alias()));
    auto* view = new QTableView(this);
    view->setObjectName("tabel");
    // The view does not take ownership; the model is a member of the dialog.
    view->setModel(&model_);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view);
    resize(900, 600);
}

} // namespace tarnok
