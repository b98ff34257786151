// Which paper a canvas's grain is: the project file keeps the grain but not
// the paper, so a loaded painting's paper is told from its grain, and only
// when the grain is exactly what laying that paper gives.

#include <algorithm>

#include "foundation/Geometry.h"
#include "imaging/ImNav.h"
#include "imaging/Image.h"
#include "paint/canvas/Canvas.h"
#include "paint/canvas/detail/PaperGrain.h"

namespace {

// Rows laid and compared at a time.
constexpr int32_t kStripRows = 64;
// How far the grain's blur reaches: each row of the laid grain is made
// from its own row and the one on either side.
constexpr int32_t kBlurReach = 1;

} // namespace

bool gHoldsGrainOf(const CImNav& grain, CImage& paper) {
    const int32_t width = grain.GetWidth(), height = grain.GetHeight();
    if (!grain.IsLocked() || width <= 0 || height <= 0 || paper.GetWidth() <= 0 ||
        paper.GetHeight() <= 0) {
        return false;
    }
    CImage strip(width, std::min(height, kStripRows + 2 * kBlurReach));
    if (!strip.IsValid()) {
        return false;
    }
    for (int32_t top = 0; top < height; top += kStripRows) {
        const int32_t bottom = std::min(height, top + kStripRows);
        // The strip holds the rows the blur reads for rows top..bottom;
        // where those are the image's first or last row, the strip ends
        // there too, as the blur of the whole image does.
        const int32_t from = std::max(0, top - kBlurReach);
        const int32_t to = std::min(height, bottom + kBlurReach);
        const gCRect rows(0, 0, width, to - from);
        CImNav laid(&strip, &rows);
        if (gLayGrain(laid, paper, from, 0) != eNoError) {
            return false;
        }
        for (int32_t y = top; y < bottom; ++y) {
            const CPixel* want = laid.Row(y - from);
            const CPixel* have = grain.Row(y);
            for (int32_t x = 0; x < width; ++x) {
                if ((uint32_t(have[x]) & 0xFFFFu) != uint32_t(want[x]) >> 16) {
                    return false;
                }
            }
        }
    }
    return true;
}

uint32_t CCanvas::PaperOfGrain() const {
    const CImNav* grain = LayerView(CCanvasLayers::kGrain);
    if (!grain || !grain->IsLocked()) {
        return kUnknownPaper;
    }
    for (uint32_t texture = 0; texture <= kLastPaperTexture; ++texture) {
        CImage paper;
        if (gLoadPaper(texture, paper) == eNoError && gHoldsGrainOf(*grain, paper)) {
            return texture;
        }
    }
    return kUnknownPaper;
}
