#pragma once
// The records behind a list grid's rows, in row order: the record of a row, and the row
// of a record made current.

#include <QTableWidget>

#include <vector>

namespace tarnok {

inline long record_of_row(const std::vector<long>& rows, int row)
{
    return row >= 0 && row < static_cast<int>(rows.size()) ? rows[std::size_t(row)] : 0;
}

// Nothing changes when no row holds the record.
inline void select_row_of_record(QTableWidget& grid, const std::vector<long>& rows, long recno,
                                 int column)
{
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        if (rows[std::size_t(r)] == recno) {
            grid.setCurrentCell(r, column);
            return;
        }
}

} // namespace tarnok
