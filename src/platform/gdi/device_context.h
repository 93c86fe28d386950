#pragma once
// A device context over a QImage, in place of a window's own GDI device context: the
// font, text and background colours, background mode, pen and brush selected into it
// stay selected from one call to the next, and every drawing call reports the rectangle
// it touched (`on_touched`), so that a window can repaint just that part. Text is drawn
// without anti-aliasing, as GDI draws it, so a pixel is either the text colour or what
// lay under it. Coordinates are pixels of the image, 96 per inch.

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class QPainter;

namespace gdi {

// A font object: the context holds the selected one; a font lives while anyone holds it.
using font_handle = std::shared_ptr<const QFont>;
font_handle make_font(QFont f);

// Raster operations of the pattern and bit-block transfers.
inline constexpr std::uint32_t srccopy = 0x00CC0020;
inline constexpr std::uint32_t patinvert = 0x005A0049; // brush XOR destination
inline constexpr std::uint32_t dstinvert = 0x00550009; // NOT destination
// Options of ext_text_out.
inline constexpr unsigned eto_opaque = 2;
inline constexpr unsigned eto_clipped = 4;
// Background modes.
inline constexpr int transparent = 1;
inline constexpr int opaque = 2;

class device_context
{
public:
    // A context with its own white image of that size (a memory context when the
    // size is 1 x 1 and a bitmap is selected into it).
    explicit device_context(QSize size = QSize(1, 1));

    const QImage& image() const noexcept { return image_; }
    // Resizes the image, keeping what lies in both sizes; new pixels are `fill`.
    void resize(QSize size, QColor fill);
    // Puts a bitmap into the context in place of its image, as a memory context does.
    void select_bitmap(const QImage& bitmap);

    font_handle select_font(font_handle f); // the previous font
    const font_handle& selected_font() const noexcept { return font_; }
    QColor set_text_color(QColor c); // the previous colour
    QColor text_color() const noexcept { return text_; }
    QColor set_bk_color(QColor c);
    QColor bk_color() const noexcept { return bk_; }
    int set_bk_mode(int mode);
    int bk_mode() const noexcept { return bk_mode_; }
    // Solid pens and brushes; the previous one comes back.
    struct pen
    {
        QColor colour = Qt::black;
        int width = 1;
    };
    pen select_pen(pen p);
    QColor select_brush(QColor c);

    // Text with its top left corner at (x, y), in the text colour; the background of
    // the text box is painted in the background colour when the mode is opaque.
    void text_out(int x, int y, std::string_view utf8);
    // eto_opaque fills `rect` with the background colour first; eto_clipped cuts the
    // text at `rect`. An empty text with eto_opaque is a fill.
    void ext_text_out(int x, int y, unsigned options, const QRect& rect, std::string_view utf8);
    void fill_rect(const QRect& r, QColor c);
    // A line with the selected pen from the current position to (x, y), its end point
    // not drawn; the end becomes the current position.
    void move_to(int x, int y);
    void line_to(int x, int y);
    // patinvert or dstinvert over the rectangle with the selected brush.
    void pat_blt(int x, int y, int w, int h, std::uint32_t rop);
    // Copies w x h pixels from (sx, sy) of `source` to (x, y); only srccopy. Pixels
    // outside the source are left alone.
    void bit_blt(int x, int y, int w, int h, const device_context& source, int sx, int sy,
                 std::uint32_t rop = srccopy);
    // Moves the pixels of `rect` by (dx, dy), clipped to `rect`; the band uncovered
    // is returned (empty when nothing is uncovered) and is not painted.
    QRect scroll(const QRect& rect, int dx, int dy);

    QSize text_extent(std::string_view utf8) const;
    // Lets `draw` paint into the image through a painter clipped to `clip`, as a
    // format-range request renders into a context.
    void render(const QRect& clip, const std::function<void(QPainter&)>& draw);
    static constexpr int logpixelsx = 96, logpixelsy = 96;

    // Told the rectangle, clipped to the image, each call touched.
    std::function<void(const QRect&)> on_touched;

private:
    // The selected font as text is drawn and measured, made once per selected font: a
    // font made afresh for every text would look its glyphs up again each time.
    struct drawing_font_state
    {
        QFont font;
        QFontMetrics metrics;
    };
    const drawing_font_state& drawing_font() const;
    void touched(const QRect& r);
    void plot(int x, int y, QRgb c);

    QImage image_;
    font_handle font_;
    QColor text_ = Qt::black, bk_ = Qt::white;
    int bk_mode_ = opaque;
    pen pen_;
    QColor brush_ = Qt::white;
    QPoint position_;
    mutable std::optional<drawing_font_state> drawing_;
};

// A Windows bitmap file read at its own size; nothing when it is missing or not a bitmap.
std::optional<QImage> load_bitmap(const std::filesystem::path& file);

} // namespace gdi
