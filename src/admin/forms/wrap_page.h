#pragma once
// The page "Weekrapport" of the report window: the week's work report in the grid
// `fcWrap`, eleven sections that open folded, with the buttons "Toevoegen" and "Wissen".
// It shows a week of wrap.bwk and stores the grid back as that week; dates of fixed
// billing periods keep their stored rows.

#include "admin/work_report.h"
#include "platform/sheetgrid/sheet_grid.h"

#include <QWidget>

#include <functional>
#include <string>

class QPushButton;

namespace tarnok {

class wrap_page : public QWidget
{
public:
    explicit wrap_page(QWidget* parent = nullptr);

    // `getwrap`: the grid built for the week beginning on `monday`.
    void getwrap(xbase::table& wrap, text::date monday);
    // `setwrap`: the grid stored as the week it was built for.
    void setwrap(const std::function<bool(text::date)>& locked);
    // The grid's data rows as sections, as the store reads them.
    std::vector<wrap_section> sections();

    void wrapinuitklappen(int row);
    void wrapinsertpersoneel(int row, const std::string& type);
    void wrapinsertkosten(int row, const std::string& type);
    // A wrapping cell's row fitted to its text; `tlinit` while a section unfolds.
    void wrapautosizerow(int row, int col, bool tlinit);
    void wrapkleur(const std::string& type);
    void toevoegen();
    void wissen();

    std::string type_of(int row) const { return fcWrap->tag(row, 1); }
    bool is_header(int row) const { return fcWrap->tag(row, 2).starts_with("KOP"); }
    bool is_title(int row) const { return fcWrap->tag(row, 2) == "KOP1"; }

    sheetgrid::grid* fcWrap = nullptr;
    QPushButton* cmdToevoegen = nullptr;
    QPushButton* cmdWissen = nullptr;
    bool noevent = false;
    // An edit changed the grid (the report window's close question counts it).
    std::function<void()> changed;
    // `frmmemoweekrapport` (text, caption, caret, key): the edited text.
    std::function<std::string(const std::string&, const std::string&, int, int)> memo;
    std::string caption = "Dag- en weekrapport";

private:
    void leave_cell(int row, int col, int newrow, int& newcol);
    void cell_changed(int row, int col);
    void remark_editor(int key);
    int add_row();
    void title_rows(const wrap_section& s);
    void day_rows(const wrap_section& s);
    void fill_data_row(int r, const std::string& type);

    xbase::table* wrap_ = nullptr;
    text::date monday_;
};

} // namespace tarnok
