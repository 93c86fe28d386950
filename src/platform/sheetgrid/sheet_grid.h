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
#include <QTableWidget>

#include <filesystem>
#include <string>
#include <string_view>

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

signals:
    void cell_changed(int row, int col);

private:
    QTableWidgetItem* cell(int row, int col);
    void apply_fixed();
    int fixed_rows_ = 0, fixed_cols_ = 0;
    bool quiet_ = false;
};

} // namespace sheetgrid
