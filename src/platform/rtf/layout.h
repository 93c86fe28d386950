#pragma once
// Display lines of a document at a wrap width in 96-dpi pixels: one QTextLayout per
// paragraph, hidden characters left out of it (they keep their positions but take no
// room). A table row lays each cell out in its own width, side by side; its display lines
// are the cells' lines of the same number, the first holding the row's characters; its
// cells' shading is drawn under them and their borders over them. Space
// before and after a paragraph belongs to its first and last line. Used by rich_edit.

#include "platform/rtf/document.h"

#include <QPointF>
#include <QTextLayout>

#include <memory>
#include <vector>

class QPainter;

namespace rtf::detail {

struct display_line
{
    int paragraph = 0;
    int segment = 0;     // which QTextLayout of the paragraph
    int qt_line = 0;     // line of that QTextLayout
    long start = 0;      // first character position
    long length = 0;     // characters, without the paragraph break
    double height = 0;   // with the paragraph's spacing
    double text_top = 0; // where the text's own line starts within it
    double gain = 0;     // what the spacing adds to the height of the text
};

class text_layout
{
public:
    text_layout(const document& doc, double wrap_width);
    ~text_layout();

    int line_count() const { return static_cast<int>(lines_.size()); }
    const display_line& line(int n) const { return lines_[n]; }
    // The line holding `pos`; the position right after a wrapped line is the first of
    // the next line, a paragraph break belongs to the line it ends.
    int line_of(long pos) const;
    // Left edge of the character at `pos`, in pixels from the layout's left edge.
    double x_of(long pos) const;
    // Draws line `n` with the layout's left edge at origin.x and the line's top at
    // origin.y, in the painter's current (96-dpi) coordinates.
    void draw(QPainter& painter, int n, QPointF origin) const;
    // What drawing line `n` at (0, 0) may touch.
    QRectF extent(int n) const;
    // The text of a display line after the first of a table row: the cells' texts on
    // it, separated by tabs; empty for any other line.
    QString row_continuation(int n) const;

private:
    // Tab stops count from the left edge, QTextLayout's from the start of a line: the
    // first line and the following ones (which start elsewhere) get a layout each.
    struct segment
    {
        int offset = 0; // first visible character
        int length = 0; // visible characters, for the cells of a row
        std::unique_ptr<QTextLayout> text;
        double cell_left = 0, cell_right = 0; // of a row's cell
    };
    struct row_look
    {
        std::vector<cell_look> cells;
        double before = 0, after = 0; // the paragraph's spacing, which the cells leave out
        int lines = 0;
    };
    struct paragraph_layout
    {
        long start = 0, end = 0;
        std::vector<long> visible; // character offsets from `start` that are laid out
        std::vector<segment> segments;
        std::unique_ptr<QTextLayout> label;
        double label_x = 0;
        bool row = false;           // the segments are the cells
        double left = 0, right = 0; // of a row's cells
        row_look look;
    };

    void lay_out(const document& doc, int p, double wrap_width, const std::u32string& label);
    void lay_out_row(paragraph_layout& pl, int p, const para_format& pf, const QString& visible,
                     const QList<QTextLayout::FormatRange>& ranges, const QFont& base);
    void space_lines(const para_format& pf, std::size_t first_line);
    void draw_cells(QPainter& painter, const paragraph_layout& pl, const display_line& dl,
                    QPointF origin, bool borders) const;

    std::vector<paragraph_layout> paragraphs_;
    std::vector<display_line> lines_;
};

} // namespace rtf::detail
