// The mask widget's pixels: drawing through the mask, hit-testing, alpha
// mattes and the image its effects follow. The run-length form is read row
// by row where it lies, never expanded for drawing.

#include <algorithm>

#include "imaging/ImNav.h"
#include "imaging/RLE8.h"
#include "widgets/MaskWidget.h"
#include "widgets/WidgetEffectBase.h"
#include "widgets/detail/Alphas.h"
#include "widgets/detail/LevelBlend.h"

// Draws the widget's client colour through an 8-bit coverage mask, and answers hit tests, alpha
// mattes and effect updates from the same mask. The mask's bounds, which this method returns, run
// from the origin to the mask's size; the size is read from the RLE when the mask is compressed,
// and the bounds are empty without a mask. ForEachMaskRow clips each request to those bounds and
// hands the rows to a callback with a reader for their coverage. So a compressed mask and a plain
// one give the same values to RenderArea, CoverageAt, GetAlpha and EffectChanged. The opaque-blit
// flag bypasses the mask in RenderArea and GetAlpha.
gCRect CMaskWidget::MaskBounds() const {
    if (!m_pImage) {
        return gCRect();
    }
    if (m_pImage->IsCompressed()) {
        return gCRect(0, 0, m_pImage->GetRLE()->GetWidth(), m_pImage->GetRLE()->GetHeight());
    }
    return gCRect(0, 0, m_pImage->GetWidth(), m_pImage->GetHeight());
}

// The callback gets the absolute row, the left column, the width and next, where next(x) is the
// coverage at column left + x. On the RLE form next ignores x and returns the following value, so
// callers must call it once per column, in order from 0. An area clear of the mask returns
// eNoError without calling row.
template <class Row> error CMaskWidget::ForEachMaskRow(const gCRect& area, Row row) {
    const gCRect inside = area.Intersected(MaskBounds());
    if (inside.IsEmpty()) {
        return eNoError;
    }
    if (m_pImage->IsCompressed()) {
        CRLE8& rle = *m_pImage->GetRLE();
        for (int32_t y = inside.top; y < inside.bottom; ++y) {
            rle.StartRLE(inside.left, y);
            row(y, inside.left, inside.Width(), [&rle](int32_t) { return rle.NextRLE(); });
        }
        return eNoError;
    }
    CImNav8 view(m_pImage.get(), &inside);
    if (!view.IsLocked()) {
        return eOutOfMemory;
    }
    for (int32_t y = 0; y < view.GetHeight(); ++y) {
        const uint8_t* bytes = view.Row(y);
        // The view's rows count from inside.top, so the row is handed on as an absolute y.
        row(inside.top + y, inside.left, inside.Width(), [bytes](int32_t x) { return bytes[x]; });
    }
    return eNoError;
}

// Outside the mask the clip is empty, the callback never runs and 0 is returned.
uint8_t CMaskWidget::CoverageAt(int32_t x, int32_t y) {
    uint8_t value = 0;
    if (m_pImage) {
        (void)ForEachMaskRow(gCRect(x, y, x + 1, y + 1), // a failed lock reads 0
                             [&](int32_t, int32_t, int32_t, auto next) { value = next(0); });
    }
    return value;
}

error CMaskWidget::RenderArea(const gCRect& area, CImage* target, uint32_t opacity) {
    opacity = widgetdetail::ClampAlpha(opacity);
    if (opacity == 0) {
        return eNoError;
    }
    // Fills the whole area with the client colour, fully opaque, ignoring both the mask and the
    // opacity.
    if (m_fOpaqueBlit) {
        CImNav view(target, &area);
        if (!view.IsLocked()) {
            return eOutOfMemory;
        }
        view.Fill(uint32_t(m_ClientColour) | 0xFF000000u);
        return eNoError;
    }
    if (!m_pImage) {
        return CCoWidget::RenderArea(area, target, opacity);
    }
    const uint32_t colour = m_ClientColour;
    const uint32_t rgb = colour & 0x00FFFFFFu;
    // At opacity 255, f is 1 << 24 and level equals a. At opacity 127, f is 1 << 23, so an a of
    // 127 gives a level of 63.
    const uint32_t f = (opacity + 1) << 16;
    const CPixel::Blend255ProcPtr blend = CPixel::m_pBlend255Proc;
    // Coverage 0 draws nothing, so only the part of the area the mask
    // covers is visited.
    const gCRect drawn = area.Intersected(MaskBounds());
    if (drawn.IsEmpty()) {
        return eNoError;
    }
    CImNav view(target, &drawn);
    if (!view.IsLocked()) {
        return eOutOfMemory;
    }
    // Any other installed blend proc is called per pixel, with a source whose alpha is a.
    const bool standard = blend == &CPixel::Blend255Proc;
    return ForEachMaskRow(drawn, [&](int32_t y, int32_t, int32_t width, auto next) {
        // The target is locked on drawn, so its row is y - drawn.top.
        CPixel* out = view.Row(y - drawn.top);
        if (standard) {
            // The standard blend keeps the target's alpha below 255 and
            // writes the opaque colour at 255: one colour at a level a pixel.
            uint8_t levels[effectdetail::kLevelChunk];
            for (int32_t x = 0; x < width; x += effectdetail::kLevelChunk) {
                const int32_t n = std::min(effectdetail::kLevelChunk, width - x);
                for (int32_t k = 0; k < n; ++k) {
                    // Alpha 255 with coverage 127 gives an a of 127; coverage 0 gives 0 whatever
                    // the alpha.
                    const uint32_t a = ((colour >> 8) * (next(x + k) + 1)) >> 24;
                    levels[k] = uint8_t((a * f) >> 24);
                }
                effectdetail::BlendLevels(out + x, levels, n, rgb | 0xFF000000u);
            }
            return;
        }
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t m = next(x);
            const uint32_t a = ((colour >> 8) * (m + 1)) >> 24;
            const uint32_t level = (a * f) >> 24;
            // next(x) was still read, which keeps the RLE reader in step.
            if (level == 0) {
                continue;
            }
            const CPixel source = rgb | (a << 24);
            if (level == 255) {
                out[x] = source;
            } else {
                blend(&out[x], int32_t(level), source);
            }
        }
    });
}

int32_t CMaskWidget::OpaquePixel(gCPoint& local) {
    // Threshold 0 counts as opaque everywhere, even without a mask. With a threshold of 128,
    // coverage 127 misses and 128 hits.
    if (m_nOpaqueThreshold == 0) {
        return 1;
    }
    if (!m_pImage) {
        return 0;
    }
    return CoverageAt(local.x, local.y) >= m_nOpaqueThreshold ? 1 : 0;
}

error CMaskWidget::GetAlpha(CImage8* matte) {
    if (!matte || !matte->IsValid() || matte->IsCompressed()) {
        return eNoError;
    }
    if (m_fOpaqueBlit) {
        const gCRect r(0, 0, std::min(matte->GetWidth(), Width()),
                       std::min(matte->GetHeight(), Height()));
        if (r.IsEmpty()) {
            return eNoError;
        }
        CImNav8 view(matte, &r);
        if (!view.IsLocked()) {
            return eOutOfMemory;
        }
        view.Fill(255);
        return eNoError;
    }
    if (!m_pImage || !m_pImage->IsValid()) {
        return CCoWidget::GetAlpha(matte);
    }
    // Matte pixels outside the mask keep their values.
    const gCRect inside =
        gCRect(0, 0, matte->GetWidth(), matte->GetHeight()).Intersected(MaskBounds());
    if (inside.IsEmpty()) {
        return CCoWidget::GetAlpha(matte);
    }
    CImNav8 view(matte, &inside);
    if (!view.IsLocked()) {
        return eOutOfMemory;
    }
    return ForEachMaskRow(inside, [&](int32_t y, int32_t, int32_t width, auto next) {
        // Both rects start at the origin, so the absolute y is also the view's row.
        uint8_t* out = view.Row(y);
        for (int32_t x = 0; x < width; ++x) {
            out[x] = next(x);
        }
    });
}

error CMaskWidget::EffectChanged(CWidgetEffectBase* effect, int32_t redraw) {
    if (!effect) {
        return eBadParameter;
    }
    if (m_pImage) {
        const gCRect bounds = MaskBounds();
        const int32_t width = bounds.Width();
        const int32_t height = bounds.Height();
        CImage shape(width, height);
        if (!shape.IsValid()) {
            return eOutOfMemory;
        }
        {
            // The braces end this lock before the effect is handed the image.
            CImNav view(&shape);
            if (!view.IsLocked()) {
                return eOutOfMemory;
            }
            const uint32_t rgb = uint32_t(m_ClientColour) & 0x00FFFFFFu;
            const error e = ForEachMaskRow(gCRect(0, 0, width, height),
                                           [&](int32_t y, int32_t, int32_t w, auto next) {
                                               CPixel* out = view.Row(y);
                                               for (int32_t x = 0; x < w; ++x) {
                                                   out[x] = rgb | (uint32_t(next(x)) << 24);
                                               }
                                           });
            if (e != eNoError) {
                return e;
            }
        }
        // Without a mask the effect is not called, and only the rebuild and the invalidation run.
        if (error e = effect->WidgetChanged(&shape)) {
            return e;
        }
    }
    RebuildTotalAreaRect();
    return InvalidateTotal(redraw);
}
