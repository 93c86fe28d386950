#pragma once
// Draws a page of print operations onto any painter whose user space is twips from the
// paper's top left (see scale_to_twips), and records a rich-text line's drawing as the
// fragments that its layout placed.

#include "platform/printsurface/pages.h"

#include <functional>

class QPainter;
class QPaintDevice;

namespace printsurface {

// Sets the painter's transform so that one unit is one twip on its device.
void scale_to_twips(QPainter& painter, const QPaintDevice& device);

void replay(const page& p, QPainter& painter);

// Runs `draw` on a painter over a recording device (in the layout's pixels) and returns
// what it drew as fragments.
std::vector<fragment> record_fragments(const std::function<void(QPainter&)>& draw);

} // namespace printsurface
