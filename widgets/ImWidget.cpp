// The image widget's picture: its size and contents, cross-fades, and what
// its effects are told.

#include "widgets/ImWidget.h"

#include <algorithm>
#include <cmath>

#include "foundation/Rounding.h"
#include "imaging/ImNav.h"
#include "imaging/Stretcher.h"
#include "widgets/WidgetEffectBase.h"
#include "widgets/detail/RunLengthRows.h"

namespace {

// An image counts only when non-null and valid; LerpImage treats anything else as missing.
bool HasPixels(const CImage* image) {
    return image && image->IsValid();
}

// A cross-fade's t as a level 0..255; a t that is not finite counts as 0.
uint32_t LerpLevel(float t) {
    // Checked first because std::clamp passes NaN through unchanged. E.g. t 0.5 gives 127.5,
    // rounded half away to 128; t 1.3 clamps to 255; t -0.2 to 0.
    if (!std::isfinite(t)) {
        return 0;
    }
    return uint32_t(RoundHalfAway(std::clamp(t * 255.0f, 0.0f, 255.0f)));
}

} // namespace

// ---------------------------------------------------------------------------
// Size and contents

error CImWidget::SetSize(int32_t width, int32_t height, int32_t redraw) {
    // A base failure returns before the image is touched.
    if (error e = CWidget::SetSize(width, height, redraw)) {
        return e;
    }
    // A parented widget hears of its size through the recalculation.
    return Parent() ? eNoError : SizeChanged();
}

error CImWidget::SizeChanged() {
    // An image that already fits keeps its pixels; nothing is redrawn.
    if (ImageFitsWidget()) {
        return eNoError;
    }
    // An owned image is resized in place; a pooled or missing one is replaced through
    // HoldNewImage.
    if (m_pImage && !m_pImage->IsPooled()) {
        if (error e = m_pImage->SetSize(Width(), Height())) {
            return e;
        }
    } else if (error e = HoldNewImage(Width(), Height())) {
        // A shared image is let go, never resized under its other users.
        return e;
    }
    // Both paths end here, so the resized image's old pixels are always overwritten.
    return MakeContents();
}

error CImWidget::MakeContents() {
    if (!m_pImage) {
        return eNoError;
    }
    CImNav view(m_pImage.get());
    if (!view.IsLocked()) {
        return eOutOfMemory;
    }
    // Top byte forced to 0xFF, so the fill is opaque whatever the client colour's alpha.
    view.Fill(uint32_t(m_ClientColour) | 0xFF000000u);
    return eNoError;
}

// ---------------------------------------------------------------------------
// Cross-fades

error CImWidget::MakeImagePrivate() {
    // Callers must ensure m_pImage is non-null. The copy has the same size, and ownership passes
    // to HoldImage through release.
    std::unique_ptr<CImage> copy = NewPicture(m_pImage->GetWidth(), m_pImage->GetHeight());
    if (!copy) {
        return eOutOfMemory;
    }
    if (error e = CStretcher::Blit(copy.get(), m_pImage.get())) {
        return e;
    }
    HoldImage(copy.release());
    return eNoError;
}

error CImWidget::LerpImage(CImage* a, CImage* b, float t, int32_t updateEffects, int32_t redraw) {
    if (!HasPixels(a) || !HasPixels(b) || !HasPixels(m_pImage.get())) {
        return redraw ? PassRedraw() : eNoError;
    }
    if (m_pImage->IsPooled()) {
        if (error e = MakeImagePrivate()) {
            return e;
        }
    }
    const uint32_t level = LerpLevel(t);
    {
        CImNav from(a);
        CImNav to(b);
        CImNav own(m_pImage.get());
        if (!from.IsLocked() || !to.IsLocked() || !own.IsLocked()) {
            return eOutOfMemory;
        }
        // Only the overlap is blended. E.g. a 100x80, b 90x100 and own 120x60 give 90x60; own
        // pixels outside keep their old values.
        const int32_t width = std::min({from.GetWidth(), to.GetWidth(), own.GetWidth()});
        const int32_t height = std::min({from.GetHeight(), to.GetHeight(), own.GetHeight()});
        for (int32_t y = 0; y < height; ++y) {
            const CPixel* rowA = from.Row(y);
            const CPixel* rowB = to.Row(y);
            CPixel* out = own.Row(y);
            for (int32_t x = 0; x < width; ++x) {
                CPixel p = rowA[x];
                p.AlphaMasked(level, rowB[x]);
                out[x] = p;
            }
        }
    }
    if (updateEffects) {
        if (error e = UpdateAllEffects()) {
            return e;
        }
    }
    if (error e = InvalidateTotal(0)) {
        return e;
    }
    return redraw ? PassRedraw() : eNoError;
}

error CImWidget::LerpImage(int32_t i, int32_t j, float t, int32_t updateEffects, int32_t redraw) {
    const int32_t count = m_pImageList ? m_pImageList->GetCount() : 0;
    // Out-of-range indices, or no list, only redraw, and the list index stays unchanged.
    if (i < 0 || i >= count || j < 0 || j >= count) {
        return redraw ? PassRedraw() : eNoError;
    }
    // The index is set to i before the fade, even if the fade later fails.
    m_nListIndex = i;
    return LerpImage(m_pImageList->GetImage(i), m_pImageList->GetImage(j), t, updateEffects,
                     redraw);
}

// ---------------------------------------------------------------------------
// Effects

error CImWidget::EffectChanged(CWidgetEffectBase* effect, int32_t redraw) {
    if (!effect) {
        return eBadParameter;
    }
    if (m_pImage) {
        // A compressed image is expanded into a temporary copy that exists only for the effect's
        // call.
        if (m_pImage->IsCompressed()) {
            CImage copy;
            if (error e = widgetdetail::ExpandRunLength(*m_pImage->GetRLE(), copy)) {
                return e;
            }
            if (error e = effect->WidgetChanged(&copy)) {
                return e;
            }
        } else if (error e = effect->WidgetChanged(m_pImage.get())) {
            return e;
        }
    }
    // The total area is rebuilt even without an image, since the effect may change it.
    RebuildTotalAreaRect();
    return InvalidateTotal(redraw);
}
