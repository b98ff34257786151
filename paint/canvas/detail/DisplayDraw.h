#pragma once
// The canvas display's drawing: the composite at a scale into the held area
// of a target, and the tracing image over it. held is the target's locked
// area in widget coordinates; dst's row 0 is held's top row. The row loops
// are the active instruction-set path's (DisplayRows.h).

#include <cstdint>

#include "foundation/Geometry.h"
#include "imaging/ImNav.h"
#include "imaging/Pixel.h"

namespace display {

// The composite's pixels under the held area at scale 1.
void DrawCopy(const CImNav& dst, const gCRect& held, const CImNav& src);

// Enlarging or mild reduction: the eased bilinear mix of four composite
// pixels for every pixel of the held area.
void DrawBilinear(const CImNav& dst, const gCRect& held, const CImNav& src, float s);

// Strong reduction: every target pixel is the average of its block of
// composite pixels, taken at the widget's absolute columns and rows.
void DrawBoxAverage(const CImNav& dst, const gCRect& held, const CImNav& src, float s);

// The tracing image over the held area, fitted to a widget of ww x wh
// (fit mode 0 stretched, 2 filling it, any other value inside it) and faded
// toward the widget's colour bg; outside the picture bg tints the painting.
// The painting under it is the target's pixels, or under's at the same
// coordinates where given (the composite at scale 1, read in place of a
// copy; the held area lies inside it).
void DrawTracing(const CImNav& dst, const gCRect& held, const CImNav& trace, CPixel bg,
                 int32_t fitMode, int32_t ww, int32_t wh, const CImNav* under = nullptr);

} // namespace display
