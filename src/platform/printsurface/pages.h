#pragma once
// A printed document as data: pages of drawing operations in twips from the paper's top
// left, which a preview, a printer or a PDF file replays. Nothing here knows a device;
// fonts are Windows face names, mapped when drawn and measured (see measure.h).

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace printsurface {

// Windows colour integers: red + 256 green + 65536 blue.
using colorref = std::uint32_t;

struct font_style
{
    std::string name = "Arial";
    double points = 9;
    bool bold = false, italic = false, underline = false;
};

// Text whose top left is at (x, y).
struct text_run
{
    double x = 0, y = 0;
    std::string text;
    font_style font;
    colorref colour = 0;
};

// Windows pen styles: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none, 6 inside
// frame (drawn solid).
struct line
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double width = 0; // 0: the thinnest line the device draws
    int style = 0;
    colorref colour = 0;
};

struct rectangle
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool filled = false;
    colorref fill = 0xFFFFFF;
    line pen; // its coordinates unused
};

struct picture
{
    double x = 0, y = 0, width = 0, height = 0;
    QImage image;
};

// A piece of a laid-out rich-text line: a text at its baseline in the layout's pixels, with
// the layout's own font (sized in pixels) and colour, or a filled background rectangle.
struct fragment
{
    QPointF baseline;
    QString text;
    QFont font;
    colorref colour = 0;
    bool is_background = false;
    double width = 0, height = 0; // of a background
};

// A rich-text line: fragments in layout pixels, placed with their origin at (x, y) and
// scaled by `scale` twips per pixel.
struct rich_line
{
    double x = 0, y = 0, scale = 15;
    std::vector<fragment> fragments;
};

using operation = std::variant<text_run, line, rectangle, picture, rich_line>;

struct page
{
    double width = 0, height = 0; // twips
    std::vector<operation> operations;
};

// A4 in twips, 210 by 297 mm.
inline constexpr double a4_short = 210 / 25.4 * 1440, a4_long = 297 / 25.4 * 1440;

class document
{
public:
    std::vector<page>& pages() { return pages_; }
    const std::vector<page>& pages() const { return pages_; }
    int page_count() const { return static_cast<int>(pages_.size()); }
    void clear() { pages_.clear(); }
    void add_page(double width, double height) { pages_.push_back(page{width, height, {}}); }
    // The pages from `from` to the end move to stand from position `to` on (1-based), as a
    // table of contents drawn after the body is brought to its place; other values do
    // nothing.
    void move_pages(int from, int to);

private:
    std::vector<page> pages_;
};

} // namespace printsurface
