/*
 * Draws in the manner of a Windows device context on a QImage. The selected font, colours, pen,
 * brush and position stay set between calls, and the setters swap in the new value and return the
 * old one, so a caller can restore it. Measuring and drawing text share one cached font with its
 * metrics. Drawing calls end by reporting the changed rectangle through touched, which hands it to
 * the on_touched callback; resize and select_bitmap replace the image without a report.
 */
#include "platform/gdi/device_context.h"

#include "platform/gdi/fonts.h"

#include <QFile>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace gdi {

namespace {

QString qt_text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// GDI draws bitmap text: a pixel is the text colour or untouched.
QFont aliased(QFont f)
{
    // The flag is added to the strategy the font already has, so its other preferences stay.
    f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::NoAntialias));
    return f;
}

// Four bytes a pixel and unscaled, so a pixel of one such image is a pixel of the other.
bool plain_rgb32(const QImage& image)
{
    return image.format() == QImage::Format_RGB32 && image.devicePixelRatio() == 1.0;
}

} // namespace

font_handle make_font(QFont f)
{
    return std::make_shared<const QFont>(std::move(f));
}

// A size of zero is raised to one pixel, because a QImage without pixels cannot be painted on.
device_context::device_context(QSize size)
    : image_(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32)
{
    image_.fill(Qt::white);
    // An inch is 0.0254 metre: 96 dots per inch, for example, round to 3780 per metre.
    const int dots_per_metre = qRound(logpixelsx / 0.0254);
    image_.setDotsPerMeterX(dots_per_metre);
    image_.setDotsPerMeterY(dots_per_metre);
}

void device_context::resize(QSize size, QColor fill)
{
    // Raised before the comparison, so asking for 0 by 0 on a 1 by 1 image changes nothing.
    size = size.expandedTo(QSize(1, 1));
    if (size == image_.size()) return;
    QImage next(size, QImage::Format_RGB32);
    next.setDotsPerMeterX(image_.dotsPerMeterX());
    next.setDotsPerMeterY(image_.dotsPerMeterY());
    // The fill shows where the image grows; the old picture stays at the top left and is cut off
    // where the image shrinks.
    next.fill(fill);
    {
        // The block ends the painter before the image under it is moved.
        QPainter p(&next);
        p.drawImage(0, 0, image_);
    }
    image_ = std::move(next);
}

void device_context::select_bitmap(const QImage& bitmap)
{
    // The context takes the bitmap's size. The conversion matters because line_to and pat_blt
    // write pixels directly as 32-bit values.
    image_ = bitmap.convertToFormat(QImage::Format_RGB32);
}

font_handle device_context::select_font(font_handle f)
{
    std::swap(font_, f);
    // After the swap f is the former font; selecting the same one again keeps the cached metrics.
    if (font_ != f) drawing_.reset();
    return f;
}

QColor device_context::set_text_color(QColor c)
{
    std::swap(text_, c);
    return c;
}

QColor device_context::set_bk_color(QColor c)
{
    std::swap(bk_, c);
    return c;
}

int device_context::set_bk_mode(int mode)
{
    std::swap(bk_mode_, mode);
    return mode;
}

device_context::pen device_context::select_pen(pen p)
{
    std::swap(pen_, p);
    return p;
}

QColor device_context::select_brush(QColor c)
{
    std::swap(brush_, c);
    return c;
}

const device_context::drawing_font_state& device_context::drawing_font() const
{
    // Built at the first use after a font change, so a run of text calls does not set up font and
    // metrics each time.
    if (!drawing_) {
        // Before any font is selected the context has the system's stock font.
        QFont f = aliased(font_ ? *font_ : font("MS Sans Serif", 8));
        // Measured against the reference device and not this image, and made before the font is
        // moved away on the next line.
        QFontMetrics m(f, reference_device());
        drawing_.emplace(drawing_font_state{std::move(f), std::move(m)});
    }
    return *drawing_;
}

void device_context::touched(const QRect& r)
{
    const QRect clipped = r.intersected(image_.rect());
    if (!clipped.isEmpty() && on_touched) on_touched(clipped);
}

QSize device_context::text_extent(std::string_view utf8) const
{
    const QFontMetrics& m = drawing_font().metrics;
    // Empty text still has the height of a line.
    if (utf8.empty()) return {0, m.height()};
    return {m.horizontalAdvance(qt_text(utf8)), m.height()};
}

void device_context::text_out(int x, int y, std::string_view utf8)
{
    ext_text_out(x, y, 0, QRect(), utf8);
}

void device_context::ext_text_out(int x, int y, unsigned options, const QRect& rect,
                                  std::string_view utf8)
{
    const QFont& f = drawing_font().font;
    const QFontMetrics& m = drawing_font().metrics;
    QPainter p(&image_);
    QRect dirty;
    // The rectangle is filled even when there is no text, and before the clip below is set.
    if (options & eto_opaque && rect.isValid()) {
        p.fillRect(rect, bk_);
        dirty = rect;
    }
    if (!utf8.empty()) {
        const QString text = qt_text(utf8);
        const QRect box(x, y, m.horizontalAdvance(text), m.height());
        // Set before the background box is filled, so the clip holds for the box as well as the
        // letters.
        if (options & eto_clipped && rect.isValid()) p.setClipRect(rect);
        if (bk_mode_ == opaque) p.fillRect(box, bk_);
        p.setFont(f);
        p.setPen(text_);
        // Qt takes the baseline where the caller gives the top: with y 10 and an ascent of 11 the
        // text is drawn at 21.
        p.drawText(x, y + m.ascent(), text);
        dirty |= options & eto_clipped && rect.isValid() ? box.intersected(rect) : box;
    }
    // Ended before the report, so the callback meets an image with no painter active on it.
    p.end();
    touched(dirty);
}

void device_context::fill_rect(const QRect& r, QColor c)
{
    QPainter(&image_).fillRect(r, c);
    touched(r);
}

void device_context::render(const QRect& clip, const std::function<void(QPainter&)>& draw)
{
    {
        QPainter p(&image_);
        p.setClipRect(clip);
        draw(p);
    }
    touched(clip);
}

void device_context::move_to(int x, int y)
{
    position_ = {x, y};
}

void device_context::plot(int x, int y, QRgb c)
{
    // line_to may run outside the image, and setPixel accepts only positions inside it.
    if (image_.rect().contains(x, y)) image_.setPixel(x, y, c);
}

void device_context::line_to(int x, int y)
{
    const QPoint from = position_;
    // Moved before any return, so the next line_to starts here even when nothing was drawn.
    position_ = {x, y};
    if (from == position_) return;
    if (pen_.width > 1) {
        QPainter p(&image_);
        p.setPen(QPen(pen_.colour, pen_.width, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(from, position_);
        p.end();
        // Widened by the pen's width on all sides, as a thick line reaches beyond its two end
        // points.
        touched(QRect(from, position_)
                    .normalized()
                    .adjusted(-pen_.width, -pen_.width, pen_.width, pen_.width));
        return;
    }
    const QRgb colour = pen_.colour.rgb();
    if (from.y() == y || from.x() == x) {
        // The grid's rules are level or upright: their pixels written along the row or
        // the column, the end point left out as below.
        const int step_x = x > from.x() ? 1 : x < from.x() ? -1 : 0;
        const int step_y = y > from.y() ? 1 : y < from.y() ? -1 : 0;
        // One step back from the end: from (2,5) to (6,5) the last pixel is (5,5), and the other
        // way round it is (3,5).
        const QPoint last = position_ - QPoint(step_x, step_y);
        const QRect line(QPoint(std::min(from.x(), last.x()), std::min(from.y(), last.y())),
                         QPoint(std::max(from.x(), last.x()), std::max(from.y(), last.y())));
        // Clipped first, because the loop writes to memory with no bounds check of its own.
        const QRect drawn = line.intersected(image_.rect());
        if (!drawn.isEmpty()) {
            uchar* bits = image_.bits();
            const qsizetype stride = image_.bytesPerLine();
            for (int row = drawn.top(); row <= drawn.bottom(); ++row) {
                auto* pixels = reinterpret_cast<QRgb*>(bits + row * stride);
                // right() is the last column itself, while std::fill stops before its end, hence
                // the 1.
                std::fill(pixels + drawn.left(), pixels + drawn.right() + 1, colour);
            }
        }
        touched(QRect(from, position_).normalized());
        return;
    }
    // Bresenham, stopping before the end point as LineTo does.
    int x0 = from.x(), y0 = from.y();
    const int dx = std::abs(x - x0), sx = x0 < x ? 1 : -1;
    const int dy = -std::abs(y - y0), sy = y0 < y ? 1 : -1;
    // dy is kept negative, so the sum weighs both directions. From (0,0) to (3,1): dx 3, dy -1,
    // err 2; the loop plots (0,0), (1,0) and (2,1), then reaches the end point and stops.
    int err = dx + dy;
    while (x0 != x || y0 != y) {
        plot(x0, y0, colour);
        // Taken once for both tests, so one round can step in x and y together, which makes a
        // diagonal move.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    touched(QRect(from, position_).normalized());
}

void device_context::pat_blt(int x, int y, int w, int h, std::uint32_t rop)
{
    // Clipped to the image because the loop writes straight into its rows.
    const QRect r = QRect(x, y, w, h).normalized().intersected(image_.rect());
    if (r.isEmpty() || (rop != patinvert && rop != dstinvert)) return;
    // Both operations are an XOR, so the same call repeated restores the picture. The mask leaves
    // the top byte alone: white 0xFFFFFFFF with the full mask becomes black 0xFF000000.
    const QRgb mask = rop == patinvert ? (brush_.rgb() & 0x00FFFFFF) : 0x00FFFFFF;
    for (int row = r.top(); row <= r.bottom(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(row));
        for (int col = r.left(); col <= r.right(); ++col)
            line[col] ^= mask;
    }
    touched(r);
}

void device_context::bit_blt(int x, int y, int w, int h, const device_context& source, int sx,
                             int sy, std::uint32_t rop)
{
    if (rop != srccopy || w <= 0 || h <= 0) return;
    QRect from = QRect(sx, sy, w, h).intersected(source.image_.rect());
    if (from.isEmpty()) return;
    // What is cut from the source's left or top moves the target along: with sx -3 and x 10,
    // copying starts at source column 0 and lands at 13.
    const QPoint to(x + from.x() - sx, y + from.y() - sy);
    // A copy within one image goes to the painter, as memcpy does not allow overlapping rows.
    if (&source != this && plain_rgb32(image_) && plain_rgb32(source.image_)) {
        // What the painter does here is a copy of rows; the grid copies an icon at every
        // line it draws, too small to pay for setting a painter up.
        const QRect onto = QRect(to, from.size()).intersected(image_.rect());
        // Columns cut off at the target are skipped in the source too: a target starting at -2
        // reads from two columns further on. A target wholly outside gives no rows.
        const QPoint at = from.topLeft() + (onto.topLeft() - to);
        for (int row = 0; row < onto.height(); ++row)
            std::memcpy(image_.scanLine(onto.y() + row) + onto.x() * 4,
                        source.image_.constScanLine(at.y() + row) + at.x() * 4,
                        std::size_t(onto.width()) * 4);
    } else {
        QPainter p(&image_);
        // Source mode replaces the pixels instead of blending them.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(to, source.image_, from);
        p.end();
    }
    touched(QRect(to, from.size()));
}

QRect device_context::scroll(const QRect& rect, int dx, int dy)
{
    const QRect area = rect.normalized().intersected(image_.rect());
    if (area.isEmpty() || (dx == 0 && dy == 0)) return {};
    if (dx == 0 && image_.depth() % 8 == 0 && std::abs(dy) < area.height()) {
        // The grid scrolls by lines: rows move in place, without a copy of the picture.
        const int bytes = image_.depth() / 8;
        const std::size_t length = std::size_t(area.width()) * std::size_t(bytes);
        const int rows = area.height() - std::abs(dy);
        for (int i = 0; i < rows; ++i) {
            // The order keeps rows from being overwritten before they are read. In an area of rows
            // 0 to 9, dy -3 fills 0 from 3 up to 6 from 9; dy 3 fills 9 from 6 down to 3 from 0.
            const int to = dy < 0 ? area.top() + i : area.bottom() - i;
            uchar* target = image_.scanLine(to) + area.left() * bytes;
            std::memmove(target, image_.constScanLine(to - dy) + area.left() * bytes, length);
        }
    } else {
        // Copied first, because source and target overlap in the same image.
        const QImage copy = image_.copy(area);
        QPainter p(&image_);
        p.setClipRect(area);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(area.topLeft() + QPoint(dx, dy), copy);
        p.end();
    }
    // The whole area is reported, including the band that still shows old pixels; the returned
    // rectangle names that band for the caller to redraw.
    touched(area);
    // The band left behind: one edge's strip of the area (the grid scrolls one way).
    if (dy < 0) return QRect(area.left(), area.bottom() + 1 + dy, area.width(), -dy) & area;
    if (dy > 0) return QRect(area.left(), area.top(), area.width(), dy) & area;
    if (dx < 0) return QRect(area.right() + 1 + dx, area.top(), -dx, area.height()) & area;
    return QRect(area.left(), area.top(), dx, area.height()) & area;
}

std::optional<QImage> load_bitmap(const std::filesystem::path& file)
{
    QImageReader reader(QString::fromStdString(file.string()), "bmp");
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    // A file that cannot be opened or decoded reads as a null image.
    if (image.isNull()) return std::nullopt;
    return image;
}

} // namespace gdi
