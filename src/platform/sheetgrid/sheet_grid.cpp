/*
 * Builds a spreadsheet-like table on QTableWidget, with its own cell editor and painter, XML
 * saving and loading, and callbacks for keys, mouse and cell moves. Cell properties live under
 * custom roles on the cell's item and column settings on the hidden header's items, so the
 * delegate reads them back through the grid's getters when it edits or paints. The delegate also
 * remembers the open line edit, through which the grid reaches caret and selection. Changes to an
 * item that are not changes of text are wrapped in `quiet_`, which holds back `cell_changed`.
 * Fixed and locked cells get their behaviour from item flags, which must be worked out again when
 * the fixed counts or a lock change. Loading parses into a plain `sheet_def` first and touches the
 * table only once that has succeeded.
 */
#include "platform/sheetgrid/sheet_grid.h"

#include "platform/xml/document.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace sheetgrid {

namespace {

// Each role needs a number of its own, as several are stored on the same item. The numeric,
// decimals, maximum length and format roles sit on a column's header item, the others on the
// cell's item.
constexpr int numeric_role = Qt::UserRole + 1;
constexpr int decimals_role = Qt::UserRole + 2;
constexpr int locked_role = Qt::UserRole + 3;
constexpr int tag_role = Qt::UserRole + 4;
constexpr int kind_role = Qt::UserRole + 5;
constexpr int wrap_role = Qt::UserRole + 6;
constexpr int border_role = Qt::UserRole + 7;
constexpr int image_role = Qt::UserRole + 8;
constexpr int max_length_role = Qt::UserRole + 9;
constexpr int format_role = Qt::UserRole + 10;
const QColor fixed_colour(212, 208, 200);

// The cell editor of a numeric column refuses anything but a number with at most its
// decimals; the open editor is kept so that its text selection can be set and read.
class delegate : public QStyledItemDelegate
{
public:
    // The grid is the delegate's parent and so deletes it; `g_` therefore stays valid for as long
    // as the delegate is used.
    explicit delegate(grid& g) : QStyledItemDelegate(&g), g_(g) {}
    // Makes a combo box for a drop-down cell and a line edit for any other. In both cases `e` ends
    // up as the line edit that is typed in, so the length limit and the number check below serve
    // both kinds.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QLineEdit* e = nullptr;
        QWidget* made = nullptr;
        if (g_.kind(index.row(), index.column()) == grid::cell_kind::drop_down) {
            // The callback runs before the choices are read, so it can call `set_choices` to fill
            // the shared list for just this cell.
            if (g_.combo_drop_down) g_.combo_drop_down(index.row(), index.column());
            auto* box = new QComboBox(parent);
            box->setEditable(true);
            for (const std::string& c : g_.choices())
                box->addItem(QString::fromStdString(c));
            e = box->lineEdit();
            made = box;
        } else {
            e = new QLineEdit(parent);
            made = e;
            // A wrapping cell takes its text as typed, so that its row's height can
            // follow the lines.
            if (g_.wraps(index.row(), index.column()))
                connect(e, &QLineEdit::textEdited, e, [this, e] {
                    // Committing on each edit writes the text to the model while the editor stays
                    // open; the model then hands it back to `setEditorData`. The signal is not
                    // const and this method is, hence the cast.
                    emit const_cast<delegate*>(this)->commitData(e);
                });
        }
        // A maximum of 0 means no limit, so the line edit's own default is left alone.
        if (const int n = g_.max_length(index.column()); n > 0) e->setMaxLength(n);
        if (g_.numeric(index.column())) {
            const int d = g_.decimals(index.column());
            // With 2 decimals "-12,34", "5." and an empty text pass, while "12,345" is refused at
            // the last digit. Point and comma are both taken. With 0 decimals only an optional
            // minus and digits pass.
            const QString pattern =
                d > 0 ? QString("-?\\d*([.,]\\d{0,%1})?").arg(d) : QString("-?\\d*");
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
        }
        (void)option;
        // Keeps the inner line edit and not the combo box, so the caret and selection methods work
        // the same for both kinds. `end_edit` has to find its way back to the combo box from here.
        editor_ = e;
        return made;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            box->setCurrentText(index.data(Qt::EditRole).toString());
            return;
        }
        // The text just taken from the editor comes back: the caret stays where it is.
        if (auto* line = qobject_cast<QLineEdit*>(editor);
            line && line->text() == index.data(Qt::EditRole).toString())
            return;
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // The text of the box is stored, not the index of a choice, so a typed text that is
            // not in the list is kept as well.
            model->setData(index, box->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }
    // Gives the value as plain text, without the locale's number formatting that the base class
    // would apply.
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        (void)locale;
        return value.toString();
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // A merged cell of a hidden row is still handed over, with no height.
        if (option.rect.height() < 2 || option.rect.width() < 2) return;
        // Works on a copy of the option: the item's own data fills it first, then wrapping and
        // text are replaced. The other order would let `initStyleOption` overwrite both.
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        if (index.data(wrap_role).toBool())
            o.features |= QStyleOptionViewItem::WrapText;
        else
            o.features &= ~QStyleOptionViewItem::WrapText;
        // Only the painted text follows the column's format; the item keeps the text as entered,
        // and that is what an editor opens with.
        o.text = QString::fromStdString(g_.shown_text(index.row(), index.column()));
        QStyle* style = o.widget ? o.widget->style() : nullptr;
        if (style) style->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
        // The sides are bits of `grid::border`: 5 is left (1) plus right (4) and draws two
        // vertical lines. They are drawn after the item, so its background does not cover them.
        const int sides = index.data(border_role).toInt();
        if (!sides) return;
        p->save();
        p->setPen(g_.border_colour());
        // One pixel is taken off at the right and bottom so that those lines fall inside the cell
        // and are not painted over by its neighbours.
        const QRect r = option.rect.adjusted(0, 0, -1, -1);
        if (sides & grid::left) p->drawLine(r.topLeft(), r.bottomLeft());
        if (sides & grid::top) p->drawLine(r.topLeft(), r.topRight());
        if (sides & grid::right) p->drawLine(r.topRight(), r.bottomRight());
        if (sides & grid::bottom) p->drawLine(r.bottomLeft(), r.bottomRight());
        p->restore();
    }
    QLineEdit* editor() const { return editor_; }

private:
    grid& g_;
    // A QPointer turns null by itself when Qt deletes the editor, so `editor()` never gives a
    // dangling pointer. It is mutable because the const `createEditor` sets it.
    mutable QPointer<QLineEdit> editor_;
};

// Reads a whole number that must fill the entire text and lie from `low` to `high`. With 0 to 10,
// "7" gives 7, while "7px", " 7", "+7", "11", an empty text and a missing attribute give nothing.
// A number too large for an int is refused through `ec`.
std::optional<int> whole(const std::optional<std::string>& text, int low, int high)
{
    if (!text) return std::nullopt;
    int v = 0;
    const char* end = text->data() + text->size();
    const auto [p, ec] = std::from_chars(text->data(), end, v);
    if (ec != std::errc() || p != end || v < low || v > high) return std::nullopt;
    return v;
}

// The defaults hold for a column that has no element in the XML: 64 pixels wide and taking any
// text.
struct column_def
{
    int width = 64;
    bool numbers = false;
    int decimals = 0;
};

// The colour stays invalid when the cell has no colour attribute or its name is not understood;
// `load` then sets no background.
struct cell_def
{
    int row = 0, col = 0;
    std::string text;
    bool locked = false;
    QColor colour;
};

// A whole sheet held apart from the widget, with its indexes already checked against `rows` and
// `cols`, so that filling the grid from it needs no further checks.
struct sheet_def
{
    int rows = 0, cols = 0, fixed_rows = 0, fixed_cols = 0;
    std::vector<column_def> columns;
    std::vector<int> hidden_rows;
    std::vector<cell_def> cells;
};

// Turns the XML tree into a `sheet_def`, or gives nothing with the reason in `why`. Sizes, indexes
// and widths must be right; fixed counts and decimals out of range fall back to 0.
std::optional<sheet_def> read_sheet(const xml::node& root, std::string& why)
{
    sheet_def s;
    if (root.name() != "sheet") {
        why = "Dit is geen opgeslagen werkblad.";
        return std::nullopt;
    }
    // The sizes are checked before anything is allocated from them, so a huge number in the text
    // cannot make the vectors or the table grow beyond the limits.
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
    // Set ahead of the loops because each of their early returns has this same reason; it is
    // cleared once all elements have passed.
    why = "Een kolom, rij of cel van het werkblad ligt buiten het blad.";
    for (const xml::node& c : root.elements("column")) {
        // The upper bound is the last valid index, so in a sheet with 0 columns the range is 0 to
        // -1 and any column element makes the load fail.
        const auto i = whole(c.attribute("index"), 0, s.cols - 1);
        const auto w = whole(c.attribute("width"), 0, 10000);
        if (!i || !w) return std::nullopt;
        // When an index occurs twice, the later element wins.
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
    // `setItemDelegate` does not take ownership, which is why the delegate gets the grid as its
    // parent. Other methods cast `itemDelegate()` back to `delegate`, so no other kind of delegate
    // may be set on this grid.
    setItemDelegate(new delegate(*this));
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Qt sends `itemChanged` for a change of any role or of the flags, not just for text. Setters
    // of other properties must therefore raise `quiet_` around their change.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!quiet_) emit cell_changed(item->row(), item->column());
    });
}

// Gives the item of a cell and makes it when there is none yet; null only for a position outside
// the grid. The table owns the item.
QTableWidgetItem* grid::cell(int row, int col)
{
    if (row < 0 || col < 0 || row >= rows() || col >= cols()) return nullptr;
    QTableWidgetItem* i = item(row, col);
    if (!i) {
        // The old value is put back instead of false, because this also runs inside methods that
        // have already raised `quiet_`, such as `apply_fixed`.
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
    const int old = rows();
    setRowCount(std::clamp(n, 0, max_rows));
    // After shrinking, the fixed counts may exceed what is left, so `apply_fixed` limits them.
    // When growing, the fixed rows all lie among the old ones: going from 10 to 12 rows only
    // visits rows 10 and 11, which keeps `add_row` cheap on a long sheet.
    if (rows() < old) {
        apply_fixed();
        return;
    }
    // Only the new rows' cells are new to the fixed columns.
    const bool was = quiet_;
    quiet_ = true;
    for (int r = old; r < rows(); ++r)
        for (int c = 0; c < cols(); ++c)
            apply_flags(r, c);
    quiet_ = was;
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
    // The counts are limited first, since `apply_flags` decides from them which cells are fixed.
    fixed_rows_ = std::min(fixed_rows_, rows());
    fixed_cols_ = std::min(fixed_cols_, cols());
    const bool was = quiet_;
    quiet_ = true;
    for (int r = 0; r < rows(); ++r)
        for (int c = 0; c < cols(); ++c)
            apply_flags(r, c);
    quiet_ = was;
}

// Works out one cell's flags from its position and lock: a fixed cell is only enabled, a locked
// one can also be selected, a free one can be edited too. Callers raise `quiet_`, as changing
// flags or background counts as an item change.
void grid::apply_flags(int r, int c)
{
    const bool fixed = r < fixed_rows_ || c < fixed_cols_;
    // A fixed cell needs an item to carry its flags and colour, so one is made. For a free cell
    // without an item nothing is made, which keeps a large empty sheet light.
    QTableWidgetItem* i = fixed ? cell(r, c) : item(r, c);
    if (!i) return;
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    if (!fixed) f |= Qt::ItemIsSelectable;
    if (!fixed && !i->data(locked_role).toBool()) f |= Qt::ItemIsEditable;
    if (i->flags() != f) i->setFlags(f);
    // Only a cell without a background gets the header colour, so one set by `set_colour` or read
    // from a saved sheet stays.
    if (fixed && !i->data(Qt::BackgroundRole).isValid()) i->setBackground(fixed_colour);
}

int grid::column_width(int col) const
{
    return isColumnHidden(col) ? 0 : columnWidth(col);
}

void grid::set_column_width(int col, int pixels)
{
    // The column is shown again before its width is set, and a hidden one reads back as 0, so a
    // width of 0 survives saving and loading.
    setColumnHidden(col, pixels <= 0);
    if (pixels > 0) setColumnWidth(col, pixels);
}

void grid::set_numeric(int col, bool numbers_only, int decimals)
{
    if (col < 0 || col >= cols()) return;
    // The header is never shown, but its items are a place to keep settings per column. They are
    // made when first needed; the getters take a missing item as "not set".
    QTableWidgetItem* h = horizontalHeaderItem(col);
    if (!h) {
        h = new QTableWidgetItem;
        setHorizontalHeaderItem(col, h);
    }
    h->setData(numeric_role, numbers_only);
    // The same range of 0 to 10 is accepted by `read_sheet`, so a saved number of decimals loads
    // again.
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

// Unlike the other setters this one does not raise `quiet_`, so `cell_changed` follows a text set
// by code as well.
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
    // The role must be stored first, because `apply_flags` reads it to decide whether the cell can
    // be edited.
    apply_flags(row, col);
    quiet_ = was;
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
    // Keeps the boundary at the same cells: with 2 fixed rows, removing row 0 leaves 1, while
    // removing row 5 changes nothing.
    if (row < fixed_rows_) --fixed_rows_;
}

void grid::set_active(int row, int col)
{
    // This goes through `currentChanged`, so `leave_cell` also runs for a move made by code.
    setCurrentCell(row, col);
}

void grid::select_range(int row1, int col1, int row2, int col2)
{
    // The corners may be given in any order, while Qt's range wants top left and bottom right:
    // (4,3) to (1,5) becomes rows 1 to 4 and columns 3 to 5.
    clearSelection();
    setRangeSelected(QTableWidgetSelectionRange(std::min(row1, row2), std::min(col1, col2),
                                                std::max(row1, row2), std::max(col1, col2)),
                     true);
}

void grid::select_text(int start, int length)
{
    QTableWidgetItem* i = cell(active_row(), active_col());
    // Locked and fixed cells lack the editable flag and are left closed. With no active cell the
    // position is -1 and `cell` gives null.
    if (!i || !(i->flags() & Qt::ItemIsEditable)) return;
    // Opening the editor runs the delegate's `createEditor`, so `editor()` must be asked after
    // this line to get the line edit of this cell.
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

// Element and attribute names here must match those in `read_sheet`; a change on one side needs
// the same change on the other.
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
            // Empty cells without lock or colour are skipped to keep the text small. A fixed cell
            // has a background from `apply_flags` and so is written even when it is empty.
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
    // Up to here the table has not been touched, which is what lets a failed load leave it as it
    // was.
    if (!s) {
        if (error) *error = why;
        return false;
    }
    quiet_ = true;
    // `clear` also removes the header items with their column settings. Taking the counts down to
    // 0 then drops the old sections, so no hidden row or column carries over into the new sheet.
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
        // Never null here: `read_sheet` has checked each position against the sizes just set.
        QTableWidgetItem* i = cell(d.row, d.col);
        i->setText(QString::fromStdString(d.text));
        i->setData(locked_role, d.locked);
        if (d.colour.isValid()) i->setBackground(d.colour);
    }
    // Comes after the cells because it depends on their locks and colours: a lock takes away
    // editing, and a saved colour keeps the header colour from being applied.
    apply_fixed();
    quiet_ = false;
    return true;
}

bool grid::save_file(const std::filesystem::path& file) const
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << to_xml();
    // Closing writes out what is still buffered, so the test below also catches a failure at the
    // very end, such as a full disk.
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

// The cells of a report form.

void grid::merge(int row1, int col1, int row2, int col2)
{
    if (row1 < 0 || col1 < 0 || row2 >= rows() || col2 >= cols()) return;
    const int r = row2 - row1 + 1, c = col2 - col1 + 1;
    // An unchanged range is not set again. A single unmerged cell has spans of 1 and 1 and also
    // stops here. Rows 1 to 2 with columns 0 to 3 give spans of 2 and 4.
    if (rowSpan(row1, col1) == r && columnSpan(row1, col1) == c) return;
    if (r > 1 || c > 1) setSpan(row1, col1, r, c);
}

std::string grid::tag(int row, int col) const
{
    const QTableWidgetItem* i = item(row, col);
    return i ? i->data(tag_role).toString().toStdString() : std::string();
}

void grid::set_tag(int row, int col, std::string_view t)
{
    QTableWidgetItem* i = cell(row, col);
    if (!i) return;
    const bool was = quiet_;
    quiet_ = true;
    i->setData(tag_role, QString::fromUtf8(t.data(), qsizetype(t.size())));
    quiet_ = was;
}

grid::cell_kind grid::kind(int row, int col) const
{
    const QTableWidgetItem* i = item(row, col);
    // A cell without an item or without this role reads as 0 and is therefore plain.
    return i && i->data(kind_role).toInt() == 1 ? cell_kind::drop_down : cell_kind::plain;
}

void grid::set_kind(int row, int col, cell_kind k)
{
    QTableWidgetItem* i = cell(row, col);
    if (!i) return;
    const bool was = quiet_;
    quiet_ = true;
    i->setData(kind_role, k == cell_kind::drop_down ? 1 : 0);
    quiet_ = was;
}

bool grid::wraps(int row, int col) const
{
    const QTableWidgetItem* i = item(row, col);
    return i && i->data(wrap_role).toBool();
}

void grid::set_wrap(int row, int col, bool on)
{
    QTableWidgetItem* i = cell(row, col);
    if (!i) return;
    const bool was = quiet_;
    quiet_ = true;
    i->setData(wrap_role, on);
    // Wrapped text starts at the top so that lines are added downwards; a single line is centred
    // in the height of its row.
    i->setTextAlignment(on ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignLeft | Qt::AlignVCenter);
    quiet_ = was;
}

int grid::borders(int row, int col) const
{
    const QTableWidgetItem* i = item(row, col);
    return i ? i->data(border_role).toInt() : 0;
}

void grid::set_borders(int row, int col, int sides)
{
    QTableWidgetItem* i = cell(row, col);
    if (!i) return;
    const bool was = quiet_;
    quiet_ = true;
    i->setData(border_role, sides);
    quiet_ = was;
}

std::string grid::image(int row, int col) const
{
    const QTableWidgetItem* i = item(row, col);
    return i ? i->data(image_role).toString().toStdString() : std::string();
}

void grid::set_image(int row, int col, const std::string& key)
{
    QTableWidgetItem* i = cell(row, col);
    if (!i) return;
    const bool was = quiet_;
    quiet_ = true;
    i->setData(image_role, QString::fromStdString(key));
    // The picture is looked up once, now, and stored with the cell, so `add_image` must have been
    // called for the key before this. An unknown key takes away any earlier picture, but the key
    // itself is still kept.
    const auto at = images_.find(key);
    i->setData(Qt::DecorationRole, at == images_.end() ? QVariant() : QVariant(at->second));
    quiet_ = was;
}

void grid::set_foreground(int row, int col, const QColor& c)
{
    QTableWidgetItem* i = cell(row, col);
    if (!i) return;
    const bool was = quiet_;
    quiet_ = true;
    i->setForeground(c);
    quiet_ = was;
}

QColor grid::foreground(int row, int col) const
{
    const QTableWidgetItem* i = item(row, col);
    // A cell without a colour of its own answers with the palette's text colour, so the caller
    // gets the colour that applies.
    return i && i->data(Qt::ForegroundRole).isValid() ? i->foreground().color()
                                                      : palette().color(QPalette::Text);
}

void grid::set_row_height(int row, int pixels)
{
    if (row < 0 || row >= rows()) return;
    setRowHidden(row, pixels <= 0);
    if (pixels > 0) setRowHeight(row, pixels);
}

// Measures the stored text in the grid's font, 6 pixels narrower than `width` and with 6 added to
// the height as margin: for a width of 100 the text wraps at 94, and a text 30 high gives 36.
int grid::fitted_height(int row, int col, int width) const
{
    QString t = QString::fromStdString(cell_text(row, col));
    // An ending line break opens a last, empty line.
    if (t.endsWith("\r\n") || t.endsWith('\n')) t += ' ';
    t.replace("\r\n", "\n");
    const QFontMetrics m(font());
    // The rectangle is made very tall so that only its width limits the text. An empty cell is
    // measured as a space, which gives it the height of one line instead of none.
    const QRect r = m.boundingRect(QRect(0, 0, std::max(1, width - 6), 1 << 20),
                                   Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                                   t.isEmpty() ? QString(" ") : t);
    return r.height() + 6;
}

void grid::set_max_length(int col, int n)
{
    if (col < 0 || col >= cols()) return;
    QTableWidgetItem* h = horizontalHeaderItem(col);
    if (!h) {
        h = new QTableWidgetItem;
        setHorizontalHeaderItem(col, h);
    }
    h->setData(max_length_role, std::max(0, n));
}

int grid::max_length(int col) const
{
    const QTableWidgetItem* h = horizontalHeaderItem(col);
    return h ? h->data(max_length_role).toInt() : 0;
}

void grid::set_format(int col, std::string_view f)
{
    if (col < 0 || col >= cols()) return;
    QTableWidgetItem* h = horizontalHeaderItem(col);
    if (!h) {
        h = new QTableWidgetItem;
        setHorizontalHeaderItem(col, h);
    }
    h->setData(format_role, QString::fromUtf8(f.data(), qsizetype(f.size())));
    // A new format changes no cell's data, so the cells on screen are redrawn explicitly.
    viewport()->update();
}

std::string grid::format(int col) const
{
    const QTableWidgetItem* h = horizontalHeaderItem(col);
    return h ? h->data(format_role).toString().toStdString() : std::string();
}

// With format "####0.000" the text "1234,5" shows as "1234,500". A text that is no number is shown
// unchanged, as is "1.234,5": after the comma is replaced it holds two points and does not
// convert.
std::string grid::shown_text(int row, int col) const
{
    const std::string text = cell_text(row, col);
    const std::string f = format(col);
    if (f.empty() || text.empty()) return text;
    QString number = QString::fromStdString(text).trimmed();
    number.replace(',', '.');
    bool ok = false;
    const double v = number.toDouble(&ok);
    if (!ok) return text;
    const std::size_t point = f.find('.');
    // Counts the characters after the point: "####0.000" has 9 with the point at 5, so 9 - 5 - 1 =
    // 3. The part before the point has no influence.
    const int decimals = point == std::string::npos ? 0 : int(f.size() - point - 1);
    QString shown = QString::number(v, 'f', decimals);
    shown.replace('.', ',');
    return shown.toStdString();
}

void grid::insert_row(int before)
{
    insertRow(std::clamp(before, 0, rows()));
}

void grid::delete_rows(int row1, int row2)
{
    // Runs from the bottom up, since removing a row shifts those below it: for 3 to 5 it removes
    // 5, 4 and 3. The range is cut to the grid, and each removal goes through `remove_row` to keep
    // the fixed count right.
    for (int r = std::min(row2, rows() - 1); r >= std::max(0, row1); --r)
        remove_row(r);
}

void grid::set_redraw(bool on)
{
    setUpdatesEnabled(on);
    if (on) viewport()->update();
}

void grid::end_edit()
{
    if (state() == QAbstractItemView::EditingState) {
        QWidget* editor = static_cast<delegate*>(itemDelegate())->editor();
        // The view knows only the widget that `createEditor` returned. For a drop-down cell that
        // is the combo box around the line edit, so the parent is used there.
        QWidget* top = editor && qobject_cast<QComboBox*>(editor->parentWidget())
                           ? editor->parentWidget()
                           : editor;
        if (top) {
            // The text must be committed before closing, as closing alone does not store it.
            commitData(top);
            closeEditor(top, QAbstractItemDelegate::NoHint);
        }
    }
}

int grid::caret() const
{
    QLineEdit* e = static_cast<delegate*>(itemDelegate())->editor();
    // Qt deletes a closed editor a little later, so the pointer can still be set after the edit
    // has ended; the state is checked as well.
    return e && state() == QAbstractItemView::EditingState ? e->cursorPosition() : 0;
}

void grid::set_caret(int position)
{
    QLineEdit* e = static_cast<delegate*>(itemDelegate())->editor();
    if (e && state() == QAbstractItemView::EditingState) e->setCursorPosition(position);
}

void grid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableWidget::currentChanged(current, previous);
    // `moving_` is set during the move made below, so that move does not call `leave_cell` again.
    // Losing the current cell altogether, as when the table is emptied, is not reported.
    if (moving_ || !leave_cell || !current.isValid()) return;
    int newcol = current.column();
    // When there was no active cell before, the row and column left are given as -1.
    leave_cell(previous.isValid() ? previous.row() : -1,
               previous.isValid() ? previous.column() : -1, current.row(), newcol);
    // If the move was to column 3 and the callback sets 5, the grid goes on to column 5 in the
    // same row. A column outside the grid is ignored.
    if (newcol != current.column() && newcol >= 0 && newcol < cols()) {
        moving_ = true;
        setCurrentCell(current.row(), newcol);
        moving_ = false;
    }
}

void grid::keyPressEvent(QKeyEvent* e)
{
    // Tab is handled before `key_press`, so that callback never sees it.
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
        focusNextPrevChild(e->key() == Qt::Key_Tab);
        e->accept();
        return;
    }
    if (key_press && state() != QAbstractItemView::EditingState) {
        int code = 0;
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            code = 13;
        else if (!e->text().isEmpty())
            code = e->text().at(0).unicode();
        // Keys without text, such as the arrows, leave the code at 0 and go straight to the base
        // class. If the callback sets another code than 0, the original key event still goes on
        // unchanged.
        if (code != 0) {
            key_press(code);
            if (code == 0) {
                e->accept();
                return;
            }
        }
    }
    QTableWidget::keyPressEvent(e);
}

bool grid::focusNextPrevChild(bool next)
{
    // The Tab key never leaves the grid: it goes round to the first or last cell.
    if (rows() == 0 || cols() == 0) return true;
    int r = std::max(0, active_row()), c = std::max(0, active_col());
    // Steps cell by cell past hidden rows and columns. With 3 columns, forward from (0,2) gives
    // (1,0), and back from (0,0) gives column 2 of the last row. The count of tries ends the loop
    // when everything is hidden.
    for (int tries = rows() * cols(); tries > 0; --tries) {
        c += next ? 1 : -1;
        if (c >= cols()) {
            c = 0;
            r = (r + 1) % rows();
        } else if (c < 0) {
            c = cols() - 1;
            r = (r - 1 + rows()) % rows();
        }
        if (!isRowHidden(r) && !isColumnHidden(c)) break;
    }
    setCurrentCell(r, c);
    // True tells Qt that the focus change is dealt with, so it does not move to another widget.
    return true;
}

// A merged cell wider than the view would be moved to its left edge, pushing the columns
// before it out of sight; while its first column shows, the view stays where it is.
void grid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid() || hint != EnsureVisible || columnSpan(index.row(), index.column()) < 2) {
        QTableWidget::scrollTo(index, hint);
        return;
    }
    const int x = columnViewportPosition(index.column());
    const bool first_shows = x >= 0 && x < viewport()->width();
    // The position is taken before the base class scrolls and put back afterwards. Only the
    // horizontal bar is restored, so a row out of sight is still scrolled to.
    const int at = horizontalScrollBar()->value();
    QTableWidget::scrollTo(index, hint);
    if (first_shows) horizontalScrollBar()->setValue(at);
}

void grid::mouseDoubleClickEvent(QMouseEvent* e)
{
    // With a callback set, the base class does not see the double click, so it opens no editor.
    if (dbl_click) {
        dbl_click();
        e->accept();
        return;
    }
    QTableWidget::mouseDoubleClickEvent(e);
}

void grid::mouseReleaseEvent(QMouseEvent* e)
{
    QTableWidget::mouseReleaseEvent(e);
    // Called after the base class has handled the release. It gets the active cell, which need not
    // be the one under the pointer, and -1 for both when there is none.
    if (mouse_up) mouse_up(active_row(), active_col());
}

} // namespace sheetgrid
