/*
 * Builds an editable grid from a week's report sections and reads it back into sections for the
 * store. Tags tell what a row is: column 1 holds the section type, column 2 holds KOP1 on a title
 * row, KOP2 on the heads below it and nothing on a data row. getwrap must run first, since it sets
 * the table and the Monday that leave_cell and setwrap use. From then on the grid's callbacks
 * drive the page: leave_cell sets entry rules and fills in totals, cell_changed adjusts height and
 * colour. noevent keeps texts written by getwrap and leave_cell from counting as edits.
 */
#include "admin/forms/wrap_page.h"

#include "admin/forms/form_icons.h"
#include "admin/forms/frmmemoweekrapport.h"
#include "app/procedures/questions.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnok {

namespace {

// Grid columns and wrap_cells share their index, 0 to 12: 0 is hidden, 1 holds the fold sign and 2
// to 12 hold the report's cells.
constexpr int columns = 13;
constexpr int data_height = 18;
const QColor grey(192, 192, 192);
const QColor blue(0, 0, 255);

bool is_day_section(const std::string& type)
{
    return type == "WD" || wrap_is_remark(type);
}

std::string title_of(const std::string& type)
{
    for (const wrap_kind& k : wrap_kinds())
        if (type == k.type) return k.title;
    return {};
}

} // namespace

wrap_page::wrap_page(QWidget* parent) : QWidget(parent)
{
    setObjectName("pgWrap");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    fcWrap = new sheetgrid::grid(this);
    fcWrap->setObjectName("fcWrap");
    v->addWidget(fcWrap, 1);
    auto* buttons = new QHBoxLayout;
    cmdToevoegen = new QPushButton("Toevoegen", this);
    cmdWissen = new QPushButton("Wissen", this);
    cmdToevoegen->setEnabled(false);
    cmdWissen->setEnabled(false);
    buttons->addWidget(cmdToevoegen);
    buttons->addWidget(cmdWissen);
    buttons->addStretch();
    v->addLayout(buttons);
    fcWrap->setShowGrid(false);
    fcWrap->add_image("Plus", admin_form_icon("plus.ico").pixmap(13, 13));
    fcWrap->add_image("Min", admin_form_icon("min.ico").pixmap(13, 13));
    fcWrap->leave_cell = [this](int row, int col, int newrow, int& newcol) {
        leave_cell(row, col, newrow, newcol);
    };
    fcWrap->combo_drop_down = [this](int row, int) {
        fcWrap->set_choices(wrap_ ? wrap_choices(*wrap_, type_of(row))
                                  : std::vector<std::string>{});
    };
    fcWrap->mouse_up = [this](int row, int col) {
        if (col != 1 || !is_title(row)) return;
        wrapinuitklappen(row);
        // The entry rules belong to whole columns, so leave_cell runs for columns 2 to 12 to set
        // them all for this section. It can change its last argument, hence the copy `c`.
        for (int i = 2; i < columns; ++i) {
            int c = i;
            leave_cell(row, i, row, c);
        }
    };
    fcWrap->dbl_click = [this] { remark_editor(0); };
    fcWrap->key_press = [this](int& key) {
        const int row = fcWrap->active_row();
        // A key typed on a remark goes to the memo window, and is set to 0 so that the cell does
        // not take it as well.
        if (fcWrap->active_col() == 3 && wrap_is_remark(type_of(row)) && !is_header(row)) {
            remark_editor(key);
            key = 0;
        }
    };
    connect(fcWrap, &sheetgrid::grid::cell_changed, this,
            [this](int row, int col) { cell_changed(row, col); });
    connect(cmdToevoegen, &QPushButton::clicked, this, [this] { toevoegen(); });
    connect(cmdWissen, &QPushButton::clicked, this, [this] { wissen(); });
}

int wrap_page::add_row()
{
    fcWrap->add_row();
    const int r = fcWrap->rows() - 1;
    fcWrap->set_row_height(r, data_height);
    return r;
}

void wrap_page::title_rows(const wrap_section& s)
{
    sheetgrid::grid& g = *fcWrap;
    const bool cost = wrap_is_cost(s.type);
    // getwrap has already made row 1, and WD takes that row instead of adding one. WD must
    // therefore be the first section: further down it would write its title over the last row of
    // the section before it.
    int r = s.type == "WD" ? g.rows() - 1 : add_row();
    g.set_row_height(r, data_height);
    g.set_tag(r, 1, s.type);
    g.set_image(r, 1, "Min");
    g.set_locked(r, 1, true);
    g.set_cell_text(r, 2, s.title);
    g.set_tag(r, 2, "KOP1");
    g.merge(r, 2, r, cost ? 9 : 12);
    if (cost) {
        g.merge(r, 10, r, 12);
        g.set_locked(r, 10, true);
    }
    g.set_locked(r, 2, true);

    r = add_row();
    g.set_tag(r, 1, s.type);
    g.set_tag(r, 2, "KOP2");
    // Each entry is a first and last column with the head's text. The ranges must match the merges
    // in day_rows and fill_data_row, such as 3 to 5 for a cost description, or heads and cells no
    // longer line up.
    std::vector<std::pair<std::pair<int, int>, const char*>> heads;
    if (s.type == "WD")
        heads = {{{2, 2}, "Dagen"},
                 {{3, 3}, "Werkbaar"},
                 {{4, 4}, "Onwerkbaar"},
                 {{5, 12}, "Toelichting"}};
    else if (wrap_is_person(s.type))
        heads = {{{2, 3}, "Omschrijving"}, {{4, 4}, "Tot week"}, {{5, 5}, "Ma"}, {{6, 6}, "Di"},
                 {{7, 7}, "Wo"},           {{8, 8}, "Do"},       {{9, 9}, "Vr"}, {{10, 10}, "Za"},
                 {{11, 11}, "Zo"},         {{12, 12}, "Prijs"}};
    else if (cost)
        heads = {{{2, 2}, "Kosten"},
                 {{3, 5}, "Omschrijving"},
                 {{6, 7}, "Tot week"},
                 {{8, 9}, "In week"},
                 {{10, 12}, ""}};
    else
        heads = {{{2, 2}, "Dagen"}, {{3, 12}, "Omschrijving"}};
    for (const auto& [range, text] : heads) {
        g.merge(r, range.first, r, range.second);
        g.set_cell_text(r, range.first, text);
        for (int c = range.first; c <= range.second; ++c) {
            g.set_locked(r, c, true);
            if (!(cost && c >= 10)) {
                g.set_colour(r, c, grey);
                g.set_borders(r, c, sheetgrid::grid::all);
            }
        }
    }
    g.set_locked(r, 1, true);
}

void wrap_page::day_rows(const wrap_section& s)
{
    sheetgrid::grid& g = *fcWrap;
    const int from = s.type == "WD" ? 5 : 3;
    int width = 0;
    // The text cell is merged up to column 12, so its width is a sum: in a WD row 7 columns of 60
    // make 420, plus column 12. It goes into the cell's tag, where wrapautosizerow reads it.
    for (int c = from; c < columns; ++c)
        width += g.column_width(c);
    for (const wrap_cells& cells : s.rows) {
        const int r = add_row();
        g.set_tag(r, 1, s.type);
        g.set_locked(r, 1, true);
        g.set_cell_text(r, 2, cells[2]);
        g.set_locked(r, 2, true);
        if (s.type == "WD") {
            g.set_kind(r, 3, sheetgrid::grid::cell_kind::drop_down);
            g.set_kind(r, 4, sheetgrid::grid::cell_kind::drop_down);
            g.set_cell_text(r, 3, cells[3]);
            g.set_cell_text(r, 4, cells[4]);
        }
        g.merge(r, from, r, 12);
        g.set_wrap(r, from, true);
        g.set_tag(r, from, std::to_string(width));
        g.set_cell_text(r, from, cells[std::size_t(from)]);
        for (int c = 2; c < columns; ++c)
            g.set_borders(r, c, sheetgrid::grid::all);
    }
}

void wrap_page::fill_data_row(int r, const std::string& type)
{
    sheetgrid::grid& g = *fcWrap;
    for (int c = 1; c < columns; ++c) {
        g.set_colour(r, c, Qt::white);
        g.set_locked(r, c, false);
    }
    g.set_tag(r, 1, type);
    g.set_locked(r, 1, true);
    g.set_tag(r, 2, "");
    g.set_kind(r, 2, sheetgrid::grid::cell_kind::drop_down);
    // Column 4 for persons and column 6 for costs are locked because leave_cell fills in their
    // totals.
    if (wrap_is_person(type)) {
        g.merge(r, 2, r, 3);
        g.set_locked(r, 4, true);
        for (int c = 2; c < columns; ++c)
            g.set_borders(r, c, sheetgrid::grid::all);
    } else {
        g.merge(r, 3, r, 5);
        g.merge(r, 6, r, 7);
        g.set_locked(r, 6, true);
        g.merge(r, 8, r, 9);
        g.merge(r, 10, r, 12);
        g.set_locked(r, 10, true);
        for (int c = 2; c <= 9; ++c)
            g.set_borders(r, c, sheetgrid::grid::all);
    }
}

// With a negative `row` the new row is added at the end of the grid, as getwrap does while
// loading. Otherwise it goes below the section's last row, wherever in the section `row` lies: for
// a section in rows 10 to 14 and `row` 11 the loop stops at 15, and the row is inserted there and
// made active at its name.
void wrap_page::wrapinsertpersoneel(int row, const std::string& type)
{
    sheetgrid::grid& g = *fcWrap;
    int r = 0;
    if (row < 0) {
        r = add_row();
    } else {
        r = row;
        while (r < g.rows() && type_of(r) == type)
            ++r;
        g.insert_row(r);
        g.set_row_height(r, data_height);
    }
    fill_data_row(r, type);
    if (row >= 0) g.set_active(r, 2);
}

void wrap_page::wrapinsertkosten(int row, const std::string& type)
{
    wrapinsertpersoneel(row, type);
}

void wrap_page::getwrap(xbase::table& wrap, text::date monday)
{
    wrap_ = &wrap;
    monday_ = monday;
    sheetgrid::grid& g = *fcWrap;
    // Filling the cells must not get through cell_changed, which would colour titles and report an
    // edit for texts that were merely loaded.
    noevent = true;
    g.set_redraw(false);
    g.clearSpans();
    g.set_rows(0);
    g.set_cols(columns);
    g.set_rows(1);
    g.set_column_width(0, 0);
    g.set_column_width(1, 15);
    for (int c = 5; c <= 11; ++c)
        g.set_column_width(c, 60);
    g.set_row_height(0, 0);
    g.set_rows(2);
    g.set_row_height(1, data_height);
    for (const wrap_section& s : tarnok::getwrap(wrap, monday)) {
        title_rows(s);
        if (is_day_section(s.type)) {
            day_rows(s);
            continue;
        }
        for (const wrap_cells& cells : s.rows) {
            wrapinsertpersoneel(-1, s.type);
            const int r = g.rows() - 1;
            for (int c = 2; c < columns; ++c)
                if (!cells[std::size_t(c)].empty()) g.set_cell_text(r, c, cells[std::size_t(c)]);
        }
    }
    // Folding means height 0, so the rows stay in the grid and sections() still reads them. Title
    // rows keep their height and get the Plus that wrapinuitklappen looks for.
    for (int r = 1; r < g.rows(); ++r) {
        if (is_title(r))
            g.set_image(r, 1, "Plus");
        else
            g.set_row_height(r, 0);
    }
    // With the sections folded, a blue title is what shows that there are entries below it.
    wrapkleur({});
    g.set_redraw(true);
    noevent = false;
    g.set_active(1, 2);
}

std::vector<wrap_section> wrap_page::sections()
{
    // An open editor is closed first, so that its text is in the cell when the cell is read.
    fcWrap->end_edit();
    std::vector<wrap_section> out;
    for (int r = 1; r < fcWrap->rows(); ++r) {
        const std::string type = type_of(r);
        if (type.empty()) continue;
        // A new section starts where the type changes. Header rows count for this too, so a
        // section without data rows is still handed over, with an empty list.
        if (out.empty() || out.back().type != type) out.push_back({type, title_of(type), {}});
        if (is_header(r)) continue;
        wrap_cells c;
        for (int i = 0; i < columns; ++i)
            c[std::size_t(i)] = fcWrap->cell_text(r, i);
        out.back().rows.push_back(c);
    }
    return out;
}

void wrap_page::setwrap(const std::function<bool(text::date)>& locked)
{
    if (!wrap_) return;
    // Moving to the title row leaves the current cell, so a name just typed can still get its
    // total through leave_cell before the grid is read.
    fcWrap->set_active(1, 2);
    tarnok::setwrap(*wrap_, monday_, sections(), locked);
}

void wrap_page::wrapinuitklappen(int row)
{
    sheetgrid::grid& g = *fcWrap;
    const std::string type = type_of(row);
    // The sign in column 1 tells the state: Plus means folded. The loop below ends at the first
    // row of another type, so the rows of a section must stay together.
    const bool unfold = g.image(row, 1) == "Plus";
    g.set_redraw(false);
    for (int r = row + 1; r < g.rows() && type_of(r) == type; ++r) {
        if (!unfold)
            g.set_row_height(r, 0);
        else if (!is_header(r) && is_day_section(type))
            wrapautosizerow(r, type == "WD" ? 5 : 3, true);
        else
            g.set_row_height(r, data_height);
    }
    g.set_image(row, 1, unfold ? "Min" : "Plus");
    g.set_redraw(true);
}

void wrap_page::wrapautosizerow(int row, int col, bool tlinit)
{
    // While typing, the caret stays where it was however the row changes.
    const int caret = tlinit ? 0 : fcWrap->caret();
    const int width = int(text::val(fcWrap->tag(row, col)));
    // A row is at least data_height high: a fitted height of 12 gives 18, one of 31 gives 31.
    const int h = std::max(data_height, fcWrap->fitted_height(row, col, width));
    if (h != fcWrap->row_height(row)) fcWrap->set_row_height(row, h);
    if (!tlinit) fcWrap->set_caret(caret);
}

// Turns a title blue when a data row below it has an entry; an empty `type` goes through all
// sections. `title` keeps the last title row passed, so a title must come before its rows.
void wrap_page::wrapkleur(const std::string& type)
{
    int title = -1;
    for (int r = 1; r < fcWrap->rows(); ++r) {
        const std::string t = type_of(r);
        if (!type.empty() && t != type) continue;
        if (is_title(r)) {
            title = r;
            continue;
        }
        if (is_header(r) || title < 0) continue;
        wrap_cells c;
        for (int i = 2; i < columns; ++i)
            c[std::size_t(i)] = fcWrap->cell_text(r, i);
        if (wrap_has_entry(t, c)) fcWrap->set_foreground(title, 2, blue);
    }
}

void wrap_page::leave_cell(int row, int col, int newrow, int& newcol)
{
    sheetgrid::grid& g = *fcWrap;
    // A move to column 1 stands on title and heading rows. On a data row it goes on to the first
    // unlocked cell: 2 for a person or cost row, 3 for a day row, whose column 2 is locked.
    if (newcol == 1) {
        if (is_title(newrow) || is_header(newrow)) return;
        newcol = 2;
        for (int c = 2; c < columns; ++c)
            if (!g.locked(newrow, c)) {
                newcol = c;
                break;
            }
        return;
    }
    const std::string kind = type_of(newrow);
    const bool rows_kind = wrap_is_person(kind) || wrap_is_cost(kind);
    cmdToevoegen->setEnabled(rows_kind);
    cmdWissen->setEnabled(rows_kind && !is_header(newrow));
    // Entry rules are set per column, while sections use one column for different things: 5 is a
    // text in WD rows and a number under "Ma" for persons. So they are cleared here and set again
    // for the new row's type.
    g.set_max_length(newcol, 0);
    g.set_format(newcol, "");
    g.set_numeric(newcol, false, 0);
    if (kind == "WD" && (newcol == 3 || newcol == 4)) {
        g.set_numeric(newcol, true, 1);
        g.set_max_length(newcol, 3);
    } else if (wrap_is_person(kind)) {
        if (newcol == 2) {
            g.set_max_length(newcol, 50);
        } else if (newcol == 4 || newcol == 12) {
            g.set_numeric(newcol, true, 3);
            // The length limit is that of the format: "####0.000" has 9 characters, and
            // "########0.00" below has 12.
            g.set_max_length(newcol, 9);
            g.set_format(newcol, "####0.000");
        } else {
            g.set_numeric(newcol, true, 2);
            g.set_max_length(newcol, 12);
            g.set_format(newcol, "########0.00");
        }
    } else if (wrap_is_cost(kind)) {
        if (newcol == 2) {
            g.set_max_length(newcol, 15);
        } else if (newcol == 3) {
            g.set_max_length(newcol, 50);
        } else {
            g.set_numeric(newcol, true, 2);
            g.set_max_length(newcol, 12);
            g.set_format(newcol, "########0.00");
        }
    }
    // The rest is about the cell being left: a name in column 2 of a person or cost row is looked
    // up for its total.
    if (row < 1 || col != 2 || is_header(row) || !wrap_) return;
    const std::string left = type_of(row);
    const std::string name = text::rtrim(g.cell_text(row, 2));
    if (!(wrap_is_person(left) || wrap_is_cost(left)) || name.empty()) return;
    const wrap_totals t = wraptotalen(*wrap_, left, name, monday_);
    // The old value is put back rather than false, so a caller that had already set noevent keeps
    // it set.
    const bool was = noevent;
    noevent = true;
    g.set_cell_text(row, wrap_is_person(left) ? 4 : 6, wrap_number(t.tot, 2));
    if (t.known) g.set_cell_text(row, wrap_is_person(left) ? 12 : 3, t.last);
    noevent = was;
}

void wrap_page::cell_changed(int row, int col)
{
    if (noevent) return;
    if (fcWrap->wraps(row, col)) wrapautosizerow(row, col, false);
    wrapkleur(type_of(row));
    if (changed) changed();
}

void wrap_page::remark_editor(int key)
{
    const int row = fcWrap->active_row(), col = fcWrap->active_col();
    if (col != 3 || row < 1 || is_header(row) || !wrap_is_remark(type_of(row))) return;
    const std::string text = fcWrap->cell_text(row, 3);
    const std::string title = title_of(type_of(row)) + " - " + fcWrap->cell_text(row, 2);
    const int at = fcWrap->caret();
    std::string edited;
    if (memo) {
        edited = memo(text, title, at, key);
    } else {
        frmmemoweekrapport m(text, title, at, key, this);
        edited = m.vraag();
    }
    fcWrap->set_cell_text(row, 3, edited);
    // Called directly so that row height, title colour and `changed` follow the new text.
    cell_changed(row, 3);
}

void wrap_page::toevoegen()
{
    const int row = fcWrap->active_row();
    if (row < 1) return;
    const std::string type = type_of(row);
    // In a folded section the new row would be the one visible row under the title, so the section
    // is unfolded first.
    if (is_title(row) && fcWrap->image(row, 1) == "Plus") wrapinuitklappen(row);
    if (wrap_is_person(type))
        wrapinsertpersoneel(row, type);
    else if (wrap_is_cost(type))
        wrapinsertkosten(row, type);
    else
        return;
    // The new row's name is typed at once, not into the button just clicked.
    fcWrap->setFocus();
}

void wrap_page::wissen()
{
    const int row = fcWrap->active_row();
    // Title and heading rows stay: the title carries the fold sign, and both keep an emptied
    // section in sections().
    if (row < 1 || is_header(row)) return;
    if (xakkoord("Deze regel wissen?", caption, 33) != "J") return;
    // This takes the row out of the grid; the table is not touched before setwrap.
    fcWrap->remove_row(row);
}

} // namespace tarnok
