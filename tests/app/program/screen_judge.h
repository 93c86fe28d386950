#pragma once
// What a screenshot shows of a document window, judged from its pixels alone: where the
// document area lies (what changed against the program without a document), the column
// header (a band of one light colour with captions in it), the ruler above it, the grid's
// rules and the text lines below it.

#include <QColor>
#include <QImage>
#include <QRect>

#include <utility>
#include <vector>

namespace screen_judge {

struct band
{
    int top = 0, bottom = -1; // rows, bottom inclusive
    int height() const { return bottom - top + 1; }
};

struct document_view
{
    QRect area;  // what changed against the screen without a document
    band header; // the column header's band; height 0 when none
    QColor header_colour;
    QRect lines;              // the line area below the header
    int ruler_ticks = 0;      // short marks in the row of the ruler that has most
    int text_lines = 0;       // bands of text in the line area
    int horizontal_rules = 0; // rows with a long line of one colour in the line area
    int vertical_rules = 0;   // columns with a long line of one colour in the line area
};

document_view judge(const QImage& without_document, const QImage& shot);

// The bands of text rows inside `r`; the rules (columns that are ink in most rows) do not
// count as text.
std::vector<band> text_bands(const QImage& img, const QRect& r);
// The share of pixels of `r` that differ between the two images.
double changed_share(const QImage& a, const QImage& b, const QRect& r);
// The last band of text in `r` drawn in `colour` whose first pixel lies right of
// `min_left`; its left edge is returned in `left`. Height 0 when none.
band last_band_in(const QImage& img, const QRect& r, QColor colour, int min_left, int& left);
// The runs of columns with dark pixels in the band of rows; runs closer than `gap` join.
// A toolbar's buttons are such runs: each icon and caption lie closer than the buttons do.
std::vector<std::pair<int, int>> ink_runs(const QImage& img, int top, int bottom, int left,
                                          int right, int gap);

} // namespace screen_judge
