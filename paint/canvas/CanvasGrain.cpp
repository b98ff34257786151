// The paper grain: a paper image tiled over the height layer from the
// top-left corner, its red byte as the grain, blurred a little.

#include "imaging/Blur.h"
#include "paint/canvas/Canvas.h"
#include "paint/canvas/detail/PaperGrain.h"

namespace {

// The blur that softens the tiled paper.
constexpr float kGrainBlur = 0.5f;

} // namespace

error gLoadPaper(uint32_t texture, CImage& paper) {
    const int32_t id =
        CCanvas::kFirstPaperId + int32_t(texture > CCanvas::kLastPaperTexture ? 0 : texture);
    // A failed load leaves the image as it was: without pixels.
    const error e = paper.GetFromRes(id, nullptr, nullptr);
    return e == eOutOfMemory ? eOutOfMemory : eNoError;
}

error gLayGrain(CImNav& view, CImage& paper, int32_t firstRow, int32_t keepPaint) {
    if (!view.IsLocked() || !view.GetData()) {
        return eOutOfMemory;
    }
    const int32_t width = view.GetWidth(), rows = view.GetHeight();
    if (paper.GetWidth() <= 0 || paper.GetHeight() <= 0) {
        for (int32_t y = 0; y < rows; ++y) {
            CPixel* row = view.Row(y);
            for (int32_t x = 0; x < width; ++x) {
                row[x] = uint32_t(row[x]) & 0xFFFFu;
            }
        }
        return eNoError;
    }
    CImNav tile(&paper);
    if (!tile.IsLocked() || !tile.GetData()) {
        return eOutOfMemory;
    }
    const uint32_t keep = keepPaint ? 0xFFFFu : 0u;
    const int32_t tileWidth = tile.GetWidth(), tileHeight = tile.GetHeight();
    for (int32_t y = 0; y < rows; ++y) {
        CPixel* row = view.Row(y);
        const CPixel* source = tile.Row(int32_t((int64_t(firstRow) + y) % tileHeight));
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t t = source[x % tileWidth];
            row[x] = (uint32_t(row[x]) & keep) | (t & 0x00FF0000u);
        }
    }
    // A locked view is always blurred, in place when the blur's scratch
    // memory cannot be had, with the same result: nothing here can fail.
    (void)CBlur::GaussianBlur(view, kGrainBlur, 1);
    return eNoError;
}

error gLayPaperGrain(CImage& image, uint32_t texture, int32_t keepPaint) {
    if (image.GetWidth() <= 0 || image.GetHeight() <= 0) {
        return eNoError;
    }
    CImage paper;
    if (const error e = gLoadPaper(texture, paper); e != eNoError) {
        return e;
    }
    CImNav view(&image);
    return gLayGrain(view, paper, 0, keepPaint);
}

error CCanvas::FillBumpWithCanvasTexture(int32_t keepPaint) {
    const CImage* heightImage = Layer(CCanvasLayers::kHeight);
    if (!heightImage || heightImage->GetWidth() <= 0 || heightImage->GetHeight() <= 0) {
        return eNoError;
    }
    // Everything that can fail comes before the first word changes, so
    // that L1 and L3 change together or not at all.
    CImNav* height = LayerView(CCanvasLayers::kHeight);
    CImNav* grain = LayerView(CCanvasLayers::kGrain);
    if (!height || !height->IsLocked() || !grain || !grain->IsLocked() ||
        grain->GetWidth() != height->GetWidth() || grain->GetHeight() != height->GetHeight()) {
        return eOutOfMemory;
    }
    CImage paper;
    if (const error e = gLoadPaper(m_nPaperTexture, paper); e != eNoError) {
        return e;
    }
    if (const error e = gLayGrain(*height, paper, 0, keepPaint); e != eNoError) {
        return e;
    }
    for (int32_t y = 0; y < height->GetHeight(); ++y) {
        const CPixel* h = height->Row(y);
        CPixel* g = grain->Row(y);
        for (int32_t x = 0; x < height->GetWidth(); ++x) {
            g[x] = (uint32_t(g[x]) & 0xFFFF0000u) | (uint32_t(h[x]) >> 16);
        }
    }
    return eNoError;
}
