#include "platform/printsurface/print_control.h"

#include "platform/printsurface/measure.h"

#include <algorithm>

namespace printsurface {

void print_control::start_doc()
{
    doc_.clear();
    ready_ = 1;
    overlay_ = 0;
    doc_.add_page(page_width(), page_height());
    current_ = 1;
    current_x = margin_left;
    current_y = margin_top;
}

void print_control::end_doc()
{
    if (ready_ != 1) return;
    if (on_end_page) on_end_page();
    ready_ = 2;
    current_ = doc_.page_count() > 0 ? 1 : 0;
}

void print_control::new_page()
{
    if (ready_ != 1) return;
    if (on_end_page) on_end_page();
    doc_.add_page(page_width(), page_height());
    current_ = doc_.page_count();
    current_x = margin_left;
    current_y = margin_top;
}

bool print_control::start_overlay(int n)
{
    if (ready_ != 2 || n < 1 || n > doc_.page_count()) return false;
    if (overlay_ == 0) shown_ = current_;
    overlay_ = n;
    current_ = n;
    return true;
}

// The page shown before the overlays is current again. The preview holds every page
// drawn (two or all pages may be in view), so any marked page asks it to draw anew.
void print_control::end_overlay()
{
    if (overlay_ == 0) return;
    overlay_ = 0;
    current_ = shown_;
    if (redraw) redraw();
}

void print_control::set_preview_page(int n)
{
    if (ready_ != 2) return;
    current_ = std::clamp(n, 1, std::max(1, doc_.page_count()));
    if (show_page) show_page(current_);
}

void print_control::user_page(int n)
{
    if (ready_ != 2) return;
    current_ = std::clamp(n, 1, std::max(1, doc_.page_count()));
    if (on_user_page) on_user_page();
}

print_outcome print_control::print(int first, int last)
{
    return ready_ == 2 && print_pages ? print_pages(first, last) : print_outcome::failed;
}

void print_control::move_pages(int from, int to)
{
    if (ready_ == 2) doc_.move_pages(from, to);
}

double print_control::text_width(std::string_view text) const
{
    return printsurface::text_width(font, text);
}

double print_control::text_height(std::string_view) const
{
    return printsurface::text_height(font);
}

page* print_control::target()
{
    if (overlay_ > 0) return &doc_.pages()[overlay_ - 1];
    if (ready_ == 1 && !doc_.pages().empty()) return &doc_.pages().back();
    return nullptr;
}

void print_control::add(operation op)
{
    if (page* p = target()) p->operations.push_back(std::move(op));
}

line print_control::pen() const
{
    return line{0, 0, 0, 0, pen_width, pen_style, pen_colour};
}

void print_control::draw_text(std::string_view text)
{
    last_text = std::string(text);
    const double width = text_width(text);
    if (!text.empty()) add(text_run{current_x, current_y, std::string(text), font, text_colour});
    current_x += width;
}

void print_control::draw_line(double x1, double y1, double x2, double y2)
{
    line l = pen();
    l.x1 = x1, l.y1 = y1, l.x2 = x2, l.y2 = y2;
    add(l);
}

void print_control::draw_rectangle(double x1, double y1, double x2, double y2)
{
    add(rectangle{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2),
                  brush_style == 0, brush_colour, pen()});
}

void print_control::draw_picture(const QImage& image, double x, double y, double width,
                                 double height)
{
    if (image.isNull() || width <= 0 || height <= 0) return;
    add(picture{x, y, width, height, image});
}

void print_control::draw_rich_line(rich_line l)
{
    add(std::move(l));
}

} // namespace printsurface
