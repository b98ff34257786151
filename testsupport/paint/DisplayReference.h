#pragma once
// The canvas display's drawing as it was first written: the composite at a
// scale into the held area of a target (widget coordinates), and the
// tracing image over it, each pixel blended by CPixel::Blend255Proc through
// plain loops. What the display's faster drawing must equal to the bit,
// for any held area.

#include <cstdint>

#include "foundation/Geometry.h"
#include "imaging/ImNav.h"
#include "imaging/Pixel.h"

// Enlarging or mild reduction (scales above 0.5): the eased bilinear mix.
void ReferenceDrawBilinear(const CImNav& dst, const gCRect& held, const CImNav& src, float s);

// Strong reduction: each target pixel the average of its block.
void ReferenceDrawBoxAverage(const CImNav& dst, const gCRect& held, const CImNav& src, float s);

// The tracing image fitted to a widget of ww x wh (fit mode 0 stretched,
// 2 filled, anything else inside), faded toward bg; outside it bg tints.
void ReferenceDrawTracing(const CImNav& dst, const gCRect& held, const CImNav& trace, CPixel bg,
                          int32_t fitMode, int32_t ww, int32_t wh);
