// Pen strokes between surface points: what LineTo, Polyline, Polygon and styled Rectangle
// outlines draw.
#pragma once

#include "paint.h"

namespace gdi {

// Draws from a to b with the DC's pen, leaving out b. style_pos carries a styled pen's dash
// position from one segment to the next. Returns the bounding box drawn (unclipped).
Rect stroke_line(Dc& dc, const PenPaint& pen, Point a, Point b, int& style_pos);

}  // namespace gdi
