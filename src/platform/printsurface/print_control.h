#pragma once
// The print control: it keeps a document of pages and draws text, lines, rectangles,
// pictures and rich-text lines on the current page at absolute twips from the paper's top
// left, with a current font, text colour, pen and brush. A4 only, in both orientations.
//
// What callers rely on:
//  - ready state 0 before `start_doc`, 1 while drawing, 2 after `end_doc`; overlays,
//    page moves, preview, print and save need 2;
//  - drawing text moves the position right by the text's width;
//  - `on_end_page` runs at the end of every page (before a new page and at `end_doc`),
//    with that page still current;
//  - measures are those of measure.h, the same on every machine.

#include "platform/printsurface/pages.h"

#include <functional>
#include <string>
#include <string_view>

namespace printsurface {

// How a print ended: the pages reached the printer, the user cancelled its dialog, or they
// did not reach it.
enum class print_outcome { printed, cancelled, failed };

class print_control
{
public:
    void start_doc();
    void end_doc();
    void new_page();
    // Opens page `n` (1-based) of a complete document for drawing on top; false (and
    // nothing opened) for a page that does not exist.
    bool start_overlay(int n);
    void end_overlay();
    int ready_state() const { return ready_; }
    int page_count() const { return doc_.page_count(); }
    // The page being drawn, or after `end_doc` the previewed page.
    int current_page() const { return current_; }
    // Shows page n, kept within the count, in the preview showing these pages.
    void set_preview_page(int n);
    // The user moved to page n inside the preview: the page is kept and `on_user_page` runs.
    void user_page(int n);
    void move_pages(int from, int to);
    const document& pages() const { return doc_; }

    // 0 portrait, 1 landscape; the paper of the pages made from now on.
    int orientation = 0;
    double page_width() const { return orientation == 1 ? a4_long : a4_short; }
    double page_height() const { return orientation == 1 ? a4_short : a4_long; }

    double current_x = 0, current_y = 0;
    double margin_left = 0, margin_right = 0, margin_top = 0, margin_bottom = 0;
    font_style font;
    colorref text_colour = 0, pen_colour = 0, brush_colour = 0xFFFFFF;
    double pen_width = 0;
    int pen_style = 0;
    int brush_style = 0; // 0 solid, 1 none
    std::string last_text;

    // Kept for the preview and the printer.
    int zoom = 100, zoom_mode = 3, duplex = 1;
    colorref empty_colour = 0x808080;
    int border_style = 0;
    std::string device;
    bool default_device = false;

    double text_width(std::string_view text) const;
    double text_height(std::string_view text) const;

    void draw_text(std::string_view text);
    void draw_line(double x1, double y1, double x2, double y2);
    void draw_rectangle(double x1, double y1, double x2, double y2);
    void draw_picture(const QImage& image, double x, double y, double width, double height);
    void draw_rich_line(rich_line l);

    std::function<void()> on_end_page;
    std::function<void()> on_user_page;
    // The preview that shows these pages, and the printer: set by the widget layer
    // (preview.h, printing.h); without them nothing is shown or printed.
    std::function<void(int page)> show_page;
    std::function<void()> redraw; // a page was drawn on after the document ended
    std::function<print_outcome(int first, int last)> print_pages;
    // Pages first to last on the printer; `failed` without pages or a printer.
    print_outcome print(int first, int last);

private:
    page* target();
    void add(operation op);
    line pen() const;

    document doc_;
    int ready_ = 0;
    int current_ = 0;
    int overlay_ = 0; // page drawn on top of, 0 none
    int shown_ = 0;   // the current page before the overlays
};

} // namespace printsurface
