#pragma once
// A print job over a fixed document window, with open report cells and print table when
// a test asks for them, and what its pages hold.

#include "print/engine/print_job.h"
#include "tests/platform/rtf/gui_app.h"
#include "tests/print/engine/host_double.h"

#include <vector>

namespace tarnok {

struct job_fixture
{
    settings options;
    host_double host;
    report_cells cells;
    print_rows rows;
    print_job job{options, &host, cells, rows};
    vsview& s = job.printcontrol;

    job_fixture() { ensure_gui_app(); }

    std::vector<printsurface::text_run> texts(int page) const
    {
        std::vector<printsurface::text_run> out;
        for (const auto& op : s.vsprint.pages().pages().at(page - 1).operations)
            if (auto* t = std::get_if<printsurface::text_run>(&op)) out.push_back(*t);
        return out;
    }
    std::vector<printsurface::rich_line> rich_lines(int page) const
    {
        std::vector<printsurface::rich_line> out;
        for (const auto& op : s.vsprint.pages().pages().at(page - 1).operations)
            if (auto* t = std::get_if<printsurface::rich_line>(&op)) out.push_back(*t);
        return out;
    }
    // Draws a plain text and gives the font it was drawn in.
    printsurface::font_style next_text_font(int page)
    {
        s.text("daarna");
        return texts(page).back().font;
    }
    // The current row of the print table, laid by hand: the print engine is the subject and
    // prints whatever rows its print table holds.
    print_row& row(print_row r)
    {
        rows.open = true;
        rows.rows = {std::move(r)};
        rows.current = 0;
        return rows.rows[0];
    }
};

} // namespace tarnok
