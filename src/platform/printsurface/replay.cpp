#include "platform/printsurface/replay.h"

#include "platform/gdi/fonts.h"
#include "platform/printsurface/measure.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace printsurface {

namespace {

QColor colour_of(colorref c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QPen pen_of(const line& l)
{
    if (l.style == 5) return QPen(Qt::NoPen);
    QPen pen(colour_of(l.colour), std::max(l.width, 1.0));
    switch (l.style) {
    case 1:
        pen.setStyle(Qt::DashLine);
        break;
    case 2:
        pen.setStyle(Qt::DotLine);
        break;
    case 3:
        pen.setStyle(Qt::DashDotLine);
        break;
    case 4:
        pen.setStyle(Qt::DashDotDotLine);
        break;
    default:
        pen.setStyle(Qt::SolidLine);
    }
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

bool same_font(const font_style& a, const font_style& b)
{
    return a.points == b.points && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline && a.name == b.name;
}

// Replays operations in order; a long report sets the same font and colour thousands of
// times, so a change reaches the painter only when it is one.
struct drawer
{
    QPainter& painter;
    const resolved_fonts* resolved = nullptr; // else measure.h's caches
    std::optional<font_style> font{};
    double ascent = 0;
    const QFont* rich_font = nullptr;
    std::optional<QPen> pen{};

    bool plain = false;

    void set_font(const QFont& f)
    {
        painter.setFont(f);
        font.reset();
        rich_font = nullptr;
    }
    void set_pen(const QPen& p)
    {
        if (pen && *pen == p) return;
        painter.setPen(p);
        pen = p;
    }
    void set_text_colour(colorref c) { set_pen(QPen(colour_of(c))); }

    void operator()(const text_run& t)
    {
        const bool plain_text = is_plain_text(t.text);
        if (!font || !same_font(*font, t.font) || plain != plain_text) {
            if (resolved) {
                const resolved_fonts::resolved& r = resolved->of(t.font);
                set_font(print_font(r.family, t.font, plain_text));
                ascent = r.ascent;
            } else {
                set_font(print_font(t.font, plain_text));
                ascent = text_ascent(t.font);
            }
            font = t.font;
            plain = plain_text;
        }
        set_text_colour(t.colour);
        painter.drawText(QPointF(t.x, t.y + ascent), QString::fromStdString(t.text));
    }
    void operator()(const line& l)
    {
        set_pen(pen_of(l));
        painter.drawLine(QPointF(l.x1, l.y1), QPointF(l.x2, l.y2));
    }
    void operator()(const rectangle& r)
    {
        set_pen(pen_of(r.pen));
        painter.setBrush(r.filled ? QBrush(colour_of(r.fill)) : QBrush(Qt::NoBrush));
        painter.drawRect(QRectF(QPointF(r.x1, r.y1), QPointF(r.x2, r.y2)));
        painter.setBrush(Qt::NoBrush);
    }
    void operator()(const picture& p)
    {
        painter.drawImage(QRectF(p.x, p.y, p.width, p.height), p.image);
    }
    void operator()(const rich_line& l)
    {
        // Cheaper than save() and restore(), which copy the whole painter state.
        const QTransform page = painter.transform();
        painter.translate(l.x, l.y);
        painter.scale(l.scale, l.scale);
        for (const fragment& f : l.fragments) {
            if (f.is_background) {
                painter.fillRect(QRectF(f.baseline, QSizeF(f.width, f.height)),
                                 colour_of(f.colour));
                continue;
            }
            if (!rich_font || !(*rich_font == f.font)) {
                // The layout's point sizes count at its 96 dots per inch, not the device's.
                QFont font = f.font;
                const int dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
                if (font.pixelSize() <= 0 && dpi > 0)
                    font.setPointSizeF(font.pointSizeF() * 96.0 / dpi);
                set_font(font);
                rich_font = &f.font;
            }
            set_text_colour(f.colour);
            painter.drawText(f.baseline, f.text);
        }
        painter.setTransform(page);
    }
};

// A paint engine that keeps the texts and fills drawn on it instead of drawing them.
class recording_engine : public QPaintEngine
{
public:
    std::vector<fragment> fragments;

    recording_engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& s) override
    {
        if (s.state() & QPaintEngine::DirtyPen) pen_ = s.pen();
        if (s.state() & QPaintEngine::DirtyBrush) brush_ = s.brush();
        if (s.state() & QPaintEngine::DirtyTransform) transform_ = s.transform();
    }
    Type type() const override { return QPaintEngine::User; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        fragment f;
        f.baseline = transform_.map(p);
        f.text = item.text();
        f.font = item.font();
        const QColor c = pen_.color();
        f.colour = colorref(c.red() | (c.green() << 8) | (c.blue() << 16));
        fragments.push_back(std::move(f));
    }
    void drawRects(const QRectF* rects, int count) override
    {
        if (brush_.style() == Qt::NoBrush) return;
        const QColor c = brush_.color();
        for (int i = 0; i < count; ++i) {
            const QRectF r = transform_.mapRect(rects[i]);
            fragment f;
            f.is_background = true;
            f.baseline = r.topLeft();
            f.width = r.width();
            f.height = r.height();
            f.colour = colorref(c.red() | (c.green() << 8) | (c.blue() << 16));
            fragments.push_back(std::move(f));
        }
    }

private:
    QPen pen_;
    QBrush brush_;
    QTransform transform_;
};

class recording_device : public QPaintDevice
{
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable recording_engine engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 100000;
        case PdmWidthMM:
        case PdmHeightMM:
            return 100000 * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 1 << 24;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }
};

} // namespace

void scale_to_twips(QPainter& painter, const QPaintDevice& device)
{
    painter.scale(device.logicalDpiX() / 1440.0, device.logicalDpiY() / 1440.0);
}

void replay(const page& p, QPainter& painter)
{
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawer d{painter};
    for (const operation& op : p.operations)
        std::visit(d, op);
}

resolved_fonts::resolved_fonts(const std::vector<page>& pages)
{
    for (const page& p : pages)
        for (const operation& op : p.operations) {
            const auto* t = std::get_if<text_run>(&op);
            if (!t || (!fonts_.empty() && same_font(fonts_.back().font, t->font))) continue;
            if (std::none_of(fonts_.begin(), fonts_.end(),
                             [&](const resolved& r) { return same_font(r.font, t->font); }))
                fonts_.push_back({t->font, gdi::family_for(t->font.name), text_ascent(t->font)});
        }
}

const resolved_fonts::resolved& resolved_fonts::of(const font_style& f) const
{
    for (const resolved& r : fonts_)
        if (same_font(r.font, f)) return r;
    throw std::out_of_range("font not resolved: " + f.name);
}

void replay(const page& p, QPainter& painter, const resolved_fonts& fonts)
{
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawer d{painter, &fonts};
    for (const operation& op : p.operations)
        std::visit(d, op);
}

std::vector<fragment> record_fragments(const std::function<void(QPainter&)>& draw)
{
    recording_device device;
    {
        QPainter painter(&device);
        draw(painter);
    }
    return std::move(device.engine.fragments);
}

} // namespace printsurface
