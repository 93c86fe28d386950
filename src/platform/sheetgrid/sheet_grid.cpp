#include "platform/sheetgrid/sheet_grid.h"

#include "platform/xml/document.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace sheetgrid {

namespace {

constexpr int numeric_role = Qt::UserRole + 1;
constexpr int decimals_role = Qt::UserRole + 2;
constexpr int locked_role = Qt::UserRole + 3;
const QColor fixed_colour(212, 208, 200);

// The cell editor of a numeric column refuses anything but a number with at most its
// decimals; the open editor is kept so that its text selection can be set and read.
class delegate : public QStyledItemDelegate
{
public:
    explicit delegate(grid& g) : QStyledItemDelegate(&g), g_(g) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        auto* e = new QLineEdit(parent);
        if (g_.numeric(index.column())) {
            const int d = g_.decimals(index.column());
            const QString pattern =
                d > 0 ? QString("-?\\d*([.,]\\d{0,%1})?").arg(d) : QString("-?\\d*");
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
        }
        (void)option;
        editor_ = e;
        return e;
    }
    QLineEdit* editor() const { return editor_; }

private:
    grid& g_;
    mutable QPointer<QLineEdit> editor_;
};

std::optional<int> whole(const std::optional<std::string>& text, int low, int high)
{
    if (!text) return std::nullopt;
    int v = 0;
    const char* end = text->data() + text->size();
    const auto [p, ec] = std::from_chars(text->data(), end, v);
    if (ec != std::errc() || p != end || v < low || v > high) return std::nullopt;
    return v;
}

struct column_def
{
    int width = 64;
    bool numbers = false;
    int decimals = 0;
};

struct cell_def
{
    int row = 0, col = 0;
    std::string text;
    bool locked = false;
    QColor colour;
};

struct sheet_def
{
    int rows = 0, cols = 0, fixed_rows = 0, fixed_cols = 0;
    std::vector<column_def> columns;
    std::vector<int> hidden_rows;
    std::vector<cell_def> cells;
};

std::optional<sheet_def> read_sheet(const xml::node& root, std::string& why)
{
    sheet_def s;
    if (root.name() != "sheet") {
        why = "Dit is geen opgeslagen werkblad.";
        return std::nullopt;
    }
    const auto rows = whole(root.attribute("rows"), 0, max_rows);
    const auto cols = whole(root.attribute("cols"), 0, max_columns);
    if (!rows || !cols) {
        why = "Het aantal rijen of kolommen van het werkblad is ongeldig.";
        return std::nullopt;
    }
    s.rows = *rows;
    s.cols = *cols;
    s.fixed_rows = whole(root.attribute("fixedrows"), 0, s.rows).value_or(0);
    s.fixed_cols = whole(root.attribute("fixedcols"), 0, s.cols).value_or(0);
    s.columns.resize(std::size_t(s.cols));
    why = "Een kolom, rij of cel van het werkblad ligt buiten het blad.";
    for (const xml::node& c : root.elements("column")) {
        const auto i = whole(c.attribute("index"), 0, s.cols - 1);
        const auto w = whole(c.attribute("width"), 0, 10000);
        if (!i || !w) return std::nullopt;
        column_def& d = s.columns[std::size_t(*i)];
        d.width = *w;
        d.numbers = c.attribute("numeric").value_or("0") == "1";
        d.decimals = whole(c.attribute("decimals"), 0, 10).value_or(0);
    }
    for (const xml::node& r : root.elements("row")) {
        const auto i = whole(r.attribute("index"), 0, s.rows - 1);
        if (!i) return std::nullopt;
        if (r.attribute("hidden").value_or("0") == "1") s.hidden_rows.push_back(*i);
    }
    for (const xml::node& c : root.elements("cell")) {
        const auto row = whole(c.attribute("row"), 0, s.rows - 1);
        const auto col = whole(c.attribute("col"), 0, s.cols - 1);
        if (!row || !col) return std::nullopt;
        cell_def d{*row, *col, c.text(), c.attribute("locked").value_or("0") == "1", {}};
        if (auto colour = c.attribute("colour"))
            d.colour = QColor(QString::fromStdString(*colour));
        s.cells.push_back(std::move(d));
    }
    why.clear();
    return s;
}

} // namespace

grid::grid(QWidget* parent) : QTableWidget(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setItemDelegate(new delegate(*this));
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!quiet_) emit cell_changed(item->row(), item->column());
    });
}

QTableWidgetItem* grid::cell(int row, int col)
{
    if (row < 0 || col < 0 || row >= rows() || col >= cols()) return nullptr;
    QTableWidgetItem* i = item(row, col);
    if (!i) {
        const bool was = quiet_;
        quiet_ = true;
        i = new QTableWidgetItem;
        setItem(row, col, i);
        quiet_ = was;
    }
    return i;
}

void grid::set_rows(int n)
{
    setRowCount(std::clamp(n, 0, max_rows));
    apply_fixed();
}

void grid::set_cols(int n)
{
    setColumnCount(std::clamp(n, 0, max_columns));
    apply_fixed();
}

void grid::set_fixed_rows(int n)
{
    fixed_rows_ = std::clamp(n, 0, rows());
    apply_fixed();
}

void grid::set_fixed_cols(int n)
{
    fixed_cols_ = std::clamp(n, 0, cols());
    apply_fixed();
}

// Fixed cells take no typing and no selection and look like headers. Free cells without
// an item of their own get the view's default flags when typed into.
void grid::apply_fixed()
{
    fixed_rows_ = std::min(fixed_rows_, rows());
    fixed_cols_ = std::min(fixed_cols_, cols());
    const bool was = quiet_;
    quiet_ = true;
    for (int r = 0; r < rows(); ++r)
        for (int c = 0; c < cols(); ++c) {
            const bool fixed = r < fixed_rows_ || c < fixed_cols_;
            QTableWidgetItem* i = fixed ? cell(r, c) : item(r, c);
            if (!i) continue;
            Qt::ItemFlags f = Qt::ItemIsEnabled;
            if (!fixed) f |= Qt::ItemIsSelectable;
            if (!fixed && !i->data(locked_role).toBool()) f |= Qt::ItemIsEditable;
            i->setFlags(f);
            if (fixed && !i->data(Qt::BackgroundRole).isValid()) i->setBackground(fixed_colour);
        }
    quiet_ = was;
}

int grid::column_width(int col) const
{
    return isColumnHidden(col) ? 0 : columnWidth(col);
}

void grid::set_column_width(int col, int pixels)
{
    setColumnHidden(col, pixels <= 0);
    if (pixels > 0) setColumnWidth(col, pixels);
}

void grid::set_numeric(int col, bool numbers_only, int decimals)
{
    if (col < 0 || col >= cols()) return;
    QTableWidgetItem* h = horizontalHeaderItem(col);
    if (!h) {
        h = new QTableWidgetItem;
        setHorizontalHeaderItem(col, h);
    }
    h->setData(numeric_role, numbers_only);
    h->setData(decimals_role, std::clamp(decimals, 0, 10));
}

bool grid::numeric(int col) const
{
    const QTableWidgetItem* h = horizontalHeaderItem(col);
    return h && h->data(numeric_role).toBool();
}

int grid::decimals(int col) const
{
    const QTableWidgetItem* h = horizontalHeaderItem(col);
    return h ? h->data(decimals_role).toInt() : 0;
}

std::string grid::cell_text(int row, int col) const
{
    const QTableWidgetItem* i = item(row, col);
    return i ? i->text().toStdString() : std::string();
}

void grid::set_cell_text(int row, int col, std::string_view text)
{
    if (QTableWidgetItem* i = cell(row, col))
        i->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

bool grid::locked(int row, int col) const
{
    const QTableWidgetItem* i = item(row, col);
    return i && i->data(locked_role).toBool();
}

void grid::set_locked(int row, int col, bool on)
{
    QTableWidgetItem* i = cell(row, col);
    if (!i) return;
    const bool was = quiet_;
    quiet_ = true;
    i->setData(locked_role, on);
    quiet_ = was;
    apply_fixed();
}

QColor grid::colour(int row, int col) const
{
    const QTableWidgetItem* i = item(row, col);
    return i ? i->background().color() : QColor();
}

void grid::set_colour(int row, int col, const QColor& c)
{
    QTableWidgetItem* i = cell(row, col);
    if (!i) return;
    const bool was = quiet_;
    quiet_ = true;
    i->setBackground(c);
    quiet_ = was;
}

void grid::add_row()
{
    set_rows(rows() + 1);
}

void grid::remove_row(int row)
{
    if (row < 0 || row >= rows()) return;
    removeRow(row);
    if (row < fixed_rows_) --fixed_rows_;
}

void grid::set_active(int row, int col)
{
    setCurrentCell(row, col);
}

void grid::select_range(int row1, int col1, int row2, int col2)
{
    clearSelection();
    setRangeSelected(QTableWidgetSelectionRange(std::min(row1, row2), std::min(col1, col2),
                                                std::max(row1, row2), std::max(col1, col2)),
                     true);
}

void grid::select_text(int start, int length)
{
    QTableWidgetItem* i = cell(active_row(), active_col());
    if (!i || !(i->flags() & Qt::ItemIsEditable)) return;
    editItem(i);
    if (QLineEdit* e = static_cast<delegate*>(itemDelegate())->editor())
        e->setSelection(start, length);
}

int grid::selection_start() const
{
    QLineEdit* e = static_cast<delegate*>(itemDelegate())->editor();
    return e && e->hasSelectedText() ? e->selectionStart() : 0;
}

int grid::selection_length() const
{
    QLineEdit* e = static_cast<delegate*>(itemDelegate())->editor();
    return e && e->hasSelectedText() ? int(e->selectedText().size()) : 0;
}

std::string grid::to_xml() const
{
    xml::document d = xml::document::create("sheet");
    xml::node root = d.root();
    root.set_attribute("rows", std::to_string(rows()));
    root.set_attribute("cols", std::to_string(cols()));
    root.set_attribute("fixedrows", std::to_string(fixed_rows_));
    root.set_attribute("fixedcols", std::to_string(fixed_cols_));
    for (int c = 0; c < cols(); ++c) {
        xml::node n = root.append_element("column");
        n.set_attribute("index", std::to_string(c));
        n.set_attribute("width", std::to_string(column_width(c)));
        n.set_attribute("numeric", numeric(c) ? "1" : "0");
        n.set_attribute("decimals", std::to_string(decimals(c)));
    }
    for (int r = 0; r < rows(); ++r)
        if (isRowHidden(r)) {
            xml::node n = root.append_element("row");
            n.set_attribute("index", std::to_string(r));
            n.set_attribute("hidden", "1");
        }
    for (int r = 0; r < rows(); ++r)
        for (int c = 0; c < cols(); ++c) {
            const QTableWidgetItem* i = item(r, c);
            if (!i) continue;
            const bool lock = i->data(locked_role).toBool();
            const bool coloured = i->data(Qt::BackgroundRole).isValid();
            if (i->text().isEmpty() && !lock && !coloured) continue;
            xml::node n = root.append_element("cell");
            n.set_attribute("row", std::to_string(r));
            n.set_attribute("col", std::to_string(c));
            if (lock) n.set_attribute("locked", "1");
            if (coloured) n.set_attribute("colour", i->background().color().name().toStdString());
            n.append_text(i->text().toStdString());
        }
    return d.serialise();
}

bool grid::load(std::string_view text, std::string* error)
{
    std::string why;
    std::optional<sheet_def> s;
    try {
        s = read_sheet(xml::document::parse_text(text).root(), why);
    } catch (const xml::parse_error& e) {
        why = "Het werkblad is geen leesbare XML: " + e.reason();
    }
    if (!s) {
        if (error) *error = why;
        return false;
    }
    quiet_ = true;
    clear();
    setRowCount(0);
    setColumnCount(0);
    setRowCount(s->rows);
    setColumnCount(s->cols);
    fixed_rows_ = s->fixed_rows;
    fixed_cols_ = s->fixed_cols;
    for (int c = 0; c < s->cols; ++c) {
        const column_def& d = s->columns[std::size_t(c)];
        set_column_width(c, d.width);
        set_numeric(c, d.numbers, d.decimals);
    }
    for (int r : s->hidden_rows)
        setRowHidden(r, true);
    for (const cell_def& d : s->cells) {
        QTableWidgetItem* i = cell(d.row, d.col);
        i->setText(QString::fromStdString(d.text));
        i->setData(locked_role, d.locked);
        if (d.colour.isValid()) i->setBackground(d.colour);
    }
    apply_fixed();
    quiet_ = false;
    return true;
}

bool grid::save_file(const std::filesystem::path& file) const
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << to_xml();
    out.close();
    return bool(out);
}

bool grid::load_file(const std::filesystem::path& file, std::string* error)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "Het werkblad kan niet gelezen worden.";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return load(text.str(), error);
}

} // namespace sheetgrid
