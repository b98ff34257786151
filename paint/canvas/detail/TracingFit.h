#pragma once
// Where the tracing image lies under an area of a given size: the step
// through the picture per pixel of the area and the picture's offset, both
// in 1/256 of a picture pixel. The overlay draws by it and the colour pick
// reads by it, so what is picked is what is shown.

#include <algorithm>
#include <cstdint>

struct STracingFit {
    int64_t sx = 0, sy = 0; // step per area pixel
    int64_t ox = 0, oy = 0; // the area's first pixel in the picture
};

// A w x h picture over an area of aw x ah pixels (both sides positive):
// stretched to it (fit mode 0), or filling it (2, the smaller step), or
// fitting inside it (1, and any value a damaged file may hold: the larger
// step), centred.
inline STracingFit TracingFit(int64_t w, int64_t h, int32_t aw, int32_t ah, int32_t fitMode) {
    STracingFit fit;
    fit.sx = (w * 256) / aw;
    fit.sy = (h * 256) / ah;
    if (fitMode != 0) {
        fit.sx = fit.sy = fitMode == 2 ? std::min(fit.sx, fit.sy) : std::max(fit.sx, fit.sy);
        fit.ox = (w * 256 - int64_t(aw) * fit.sx) / 2;
        fit.oy = (h * 256 - int64_t(ah) * fit.sy) / 2;
    }
    return fit;
}
