#pragma once
// The paper grain of a texture id laid into an image's words: the paper
// image tiled from the top-left corner, its red byte in bits 16-23, then
// blurred a little in the high 16 bits.

#include <cstdint>

#include "foundation/Error.h"

class CImage;
class CImNav;

// The paper image of the texture id (80 + id; 80 for an id above 3) into
// `paper`, an image without pixels. eOutOfMemory when memory runs out; any
// other failure to load it is a missing paper: 0, and `paper` stays
// without pixels.
error gLoadPaper(uint32_t texture, CImage& paper);

// The grain of `paper` into the high half of the view's words: the view's
// row y takes the paper's row (firstRow + y), tiled, its column x the
// paper's column x, then the whole view is blurred as one piece. The low 16
// bits are kept when keepPaint is non-zero, else they become 0; a paper
// without pixels gives grain 0 and keeps the low 16 bits. Everything that
// can fail is done first: eOutOfMemory, when the view or the paper cannot
// be locked, leaves every word as it was.
error gLayGrain(CImNav& view, CImage& paper, int32_t firstRow, int32_t keepPaint);

// gLoadPaper, then gLayGrain over the whole image. On failure (eOutOfMemory)
// the image is as it was; 0 for an image without pixels.
error gLayPaperGrain(CImage& image, uint32_t texture, int32_t keepPaint);

// Whether the low 16 bits of the view's words are exactly the grain that
// gLayGrain lays from `paper` over an image of the view's size, the high
// half ignored. Laid and compared a strip of rows at a time, so nothing of
// the view's size is made. False for a paper without pixels, and when
// memory runs out.
bool gHoldsGrainOf(const CImNav& grain, CImage& paper);
