#pragma once
// A small spreadsheet-style grid in place of an outside grid control. Rows and columns
// count from 0 and include the fixed ones: fixed rows and columns are cells like the
// others that cannot be selected for typing and are drawn as headers. A column may take
// numbers only, with a number of decimals. `cell_changed` fires for every change of a
// cell's text, typed or set, except while a sheet is loaded.
//
// A whole sheet is saved as our own XML and loaded back; loading reads no DTD or entity
// and refuses sizes beyond `max_rows` and `max_columns`. A failed load leaves the grid as
// it was.

#include <QColor>
#include <QPixmap>
#include <QTableWidget>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sheetgrid {

inline constexpr int max_rows = 10000;
inline constexpr int max_columns = 64;

class grid : public QTableWidget
{
    Q_OBJECT
public:
    explicit grid(QWidget* parent = nullptr);

    int rows() const { return rowCount(); }
    int cols() const { return columnCount(); }
    void set_rows(int n);
    void set_cols(int n);
    int fixed_rows() const { return fixed_rows_; }
    int fixed_cols() const { return fixed_cols_; }
    void set_fixed_rows(int n);
    void set_fixed_cols(int n);

    // Width in pixels; 0 hides the column.
    int column_width(int col) const;
    void set_column_width(int col, int pixels);
    void set_row_hidden(int row, bool hidden) { setRowHidden(row, hidden); }
    // Numbers only, rounded to `decimals` when typed (0: whole numbers), or any text.
    void set_numeric(int col, bool numbers_only, int decimals = 0);
    bool numeric(int col) const;
    int decimals(int col) const;

    std::string cell_text(int row, int col) const;
    void set_cell_text(int row, int col, std::string_view text);
    bool locked(int row, int col) const;
    void set_locked(int row, int col, bool on);
    QColor colour(int row, int col) const;
    void set_colour(int row, int col, const QColor& c);

    // A row at the end; a row removed (nothing for a row outside the grid).
    void add_row();
    void remove_row(int row);

    int active_row() const { return currentRow(); }
    int active_col() const { return currentColumn(); }
    void set_active(int row, int col);
    void select_range(int row1, int col1, int row2, int col2);
    // The active cell's text opened for typing with `length` characters from `start`
    // (0-based) selected; the selection as the cell's editor holds it (0 and 0 when it
    // is closed).
    void select_text(int start, int length);
    int selection_start() const;
    int selection_length() const;

    // The whole sheet as XML text, and back; `load` answers false (grid unchanged) for
    // a text that is not such a sheet, with the reason in Dutch in `error`.
    std::string to_xml() const;
    bool load(std::string_view xml, std::string* error = nullptr);
    bool save_file(const std::filesystem::path& file) const;
    bool load_file(const std::filesystem::path& file, std::string* error = nullptr);

    // Cells of a report form: merged ranges (shown as their first cell), a tag of the
    // caller's own, a drop-down kind sharing one list, wrapping, borders on four sides in
    // one colour, an image chosen by key.
    void merge(int row1, int col1, int row2, int col2);
    std::string tag(int row, int col) const;
    void set_tag(int row, int col, std::string_view tag);
    enum class cell_kind { plain, drop_down };
    cell_kind kind(int row, int col) const;
    void set_kind(int row, int col, cell_kind k);
    void set_choices(const std::vector<std::string>& choices) { choices_ = choices; }
    const std::vector<std::string>& choices() const { return choices_; }
    bool wraps(int row, int col) const;
    void set_wrap(int row, int col, bool on);
    enum border : int { left = 1, top = 2, right = 4, bottom = 8, all = 15 };
    int borders(int row, int col) const;
    void set_borders(int row, int col, int sides);
    void set_border_colour(const QColor& c) { border_colour_ = c; }
    QColor border_colour() const { return border_colour_; }
    void add_image(const std::string& key, const QPixmap& image) { images_[key] = image; }
    std::string image(int row, int col) const;
    void set_image(int row, int col, const std::string& key);
    void set_foreground(int row, int col, const QColor& c);
    QColor foreground(int row, int col) const;

    // Heights: a row's own, and the height that shows the whole wrapped text of a cell in
    // `width` pixels (the font's metrics; an ending line break counts as a line).
    int row_height(int row) const { return isRowHidden(row) ? 0 : rowHeight(row); }
    void set_row_height(int row, int pixels);
    int fitted_height(int row, int col, int width) const;

    // Per column: the most characters typed (0 any) and the display format of numbers
    // ("####0.000": as many decimals as after the point, with a decimal comma).
    void set_max_length(int col, int n);
    int max_length(int col) const;
    void set_format(int col, std::string_view format);
    std::string format(int col) const;
    // The text a cell shows under its column's format.
    std::string shown_text(int row, int col) const;

    void insert_row(int before);
    void delete_rows(int row1, int row2);
    // Drawing off (while a grid is built) and on again, with one redraw.
    void set_redraw(bool on);
    // Ends an edit in progress, so that its text is in the cell.
    void end_edit();
    // The caret in the active cell's open editor (0 when closed); put at `position` with
    // nothing selected. A wrapping cell takes its editor's text as it is typed.
    int caret() const;
    void set_caret(int position);

    // The events. `leave_cell` runs as the active cell moves; it may change `newcol`, and
    // the grid goes there. `key_press` gets the character typed in a cell that is not
    // being edited; setting it to 0 swallows the key. Tab and Backtab stay in the grid.
    std::function<void(int row, int col, int newrow, int& newcol)> leave_cell;
    std::function<void(int& key)> key_press;
    std::function<void(int row, int col)> combo_drop_down;
    std::function<void()> dbl_click;
    std::function<void(int row, int col)> mouse_up;

signals:
    void cell_changed(int row, int col);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    std::vector<std::string> choices_;
    std::map<std::string, QPixmap> images_;
    QColor border_colour_ = QColor(192, 192, 192);
    bool moving_ = false;

    QTableWidgetItem* cell(int row, int col);
    void apply_fixed();
    void apply_flags(int row, int col);
    int fixed_rows_ = 0, fixed_cols_ = 0;
    bool quiet_ = false;
};

} // namespace sheetgrid
