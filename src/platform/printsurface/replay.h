#pragma once
// Draws a page of print operations onto any painter whose user space is twips from the
// paper's top left (see scale_to_twips), and records a rich-text line's drawing as the
// fragments that its layout placed.

#include "platform/printsurface/pages.h"

#include <QString>

#include <functional>
#include <vector>

class QPainter;
class QPaintDevice;

namespace printsurface {

// Sets the painter's transform so that one unit is one twip on its device.
void scale_to_twips(QPainter& painter, const QPaintDevice& device);

void replay(const page& p, QPainter& painter);

// The fonts that the text of some pages is drawn in, mapped and measured ahead on the
// thread that measures (measure.h keeps its caches unguarded), so that other threads can
// replay those pages; read-only once made.
class resolved_fonts
{
public:
    explicit resolved_fonts(const std::vector<page>& pages);

    struct resolved
    {
        font_style font;
        QString family;
        double ascent = 0;
    };
    // Throws std::out_of_range for a font that none of the pages uses.
    const resolved& of(const font_style& f) const;

private:
    std::vector<resolved> fonts_;
};

// As above, with the fonts taken from `fonts` only: safe on any thread that owns the painter.
void replay(const page& p, QPainter& painter, const resolved_fonts& fonts);

// Runs `draw` on a painter over a recording device (in the layout's pixels) and returns
// what it drew as fragments.
std::vector<fragment> record_fragments(const std::function<void(QPainter&)>& draw);

} // namespace printsurface
