/*
 * Implements the shared chalk and crayon brush. A stroke starts by refilling the brush with the
 * stroke colour. Each piece's LoadPiece snapshots the load, then lets slots along the front edge
 * pick up the canvas colour in L0 and refill toward the stroke colour. Dab paints a single dab
 * into L0, scaled by the paper grain in L1 and skipping pixels already marked in L3. PickLevel and
 * FillWeight are computed once per pixel or piece and handed to LoadSlot, so SetColour and
 * LoadPiece share the same arithmetic.
 */
#include "tools/dry/detail/DryMedia.h"

#include <algorithm>

#include "tools/dry/detail/DryMath.h"

using drydetail::Rnd;

// Beyond the base's state, a piece needs the snapshot it paints from and the stroke colour the
// slots refill toward.
void CDryMedia::PieceState(CStrokeMemo& memo) {
    TDryTool::PieceState(memo);
    memo.Pass(m_aSnapshot);
    memo.Pass(m_StrokeColour);
}

error CDryMedia::SetFirstPt(pointStruct pt, int32_t) {
    StartStroke(pt);
    // The stroke colour is fixed here, so LoadSlot keeps refilling toward it even if the current
    // colour changes mid-stroke.
    m_StrokeColour = CurrentColour();
    (void)ResetBrushLoad(); // the reload flag is set: it always empties
    for (CPixel& slot : m_aBrushLoad) {
        // a is 80% of the old slot's alpha (200 gives 160), and it is the weight AlphaBlend255
        // gets for the old slot over the fresh stroke colour.
        const int32_t a = RoundToInt32(float(uint32_t(slot) >> 24) * 0.8f, 0, 255);
        CPixel fresh = m_StrokeColour;
        fresh.AlphaBlend255(a, slot);
        slot = fresh;
    }
    return eNoError;
}

error CDryMedia::SetColour(int32_t slot, uint32_t colour, uint32_t, uint32_t) {
    // Both m_aBrushLoad and m_aProfile are indexed by slot, so anything outside 0..99 is refused
    // before LoadSlot.
    if (slot < 0 || slot >= kSlots) {
        return eBadParameter;
    }
    LoadSlot(slot, colour, PickLevel(colour), FillWeight());
    return eNoError;
}

int32_t CDryMedia::PickLevel(uint32_t colour) const {
    // Canvas alpha times pick-up times pressure response, clamped: alpha 255, pick-up 0.5 and
    // response 0.4 give 51.
    return RoundToInt32(float(colour >> 24) * m_rPickUp * m_rPressureResponse, 0, 255);
}

float CDryMedia::FillWeight() const {
    const float eased = m_rPressureResponse;
    // The fifth power makes light pressure refill very little: a response of 0.5 gives 0.03125.
    return eased * eased * eased * eased * eased;
}

void CDryMedia::LoadSlot(int32_t slot, uint32_t colour, int32_t pick, float fillWeight) {
    CPixel& load = m_aBrushLoad[slot];
    drydetail::Lay(load, colour, pick);
    // The 0.01 floor keeps a small refill at the profile's zero edges and at zero pressure: stroke
    // alpha 255 times 0.01 gives 3.
    const float m = std::max(0.01f, fillWeight * m_aProfile[slot]);
    const int32_t fill = RoundToInt32(float(uint32_t(m_StrokeColour) >> 24) * m, 0, 255);
    drydetail::Lay(load, m_StrokeColour, fill);
}

void CDryMedia::LoadPiece(gCRPoint p3, gCRPoint p4) {
    std::copy(m_aBrushLoad, m_aBrushLoad + kSlots, m_aSnapshot);
    const float ex = p4.x - p3.x, ey = p4.y - p3.y;
    // One sample per pixel along the longer axis of the front edge: an edge from (0,0) to (50,20)
    // gives m 50 and step 0.02. The floor of 1 keeps step at or below 1 for a collapsed edge.
    const float m = std::max(std::max(std::abs(ex), std::abs(ey)), 1.0f);
    const float step = 1.0f / m;
    const bool flip = m_fProfileFlip != 0;
    const float fillWeight = FillWeight();
    for (float t = 0.0f; t < 1.0f;) {
        const int32_t x = Rnd(p3.x + t * ex), y = Rnd(p3.y + t * ey);
        if (x >= 0 && x < m_nLayerWidth && y >= 0 && y < m_nLayerHeight) {
            const uint32_t colour = m_pLayer0[size_t(y) * size_t(m_nLayerWidth) + size_t(x)];
            const int32_t pick = PickLevel(colour);
            const int32_t end = Rnd(std::min(100.0f, 100.0f * (t + step)));
            // Each sample loads the slots from round(100t) up to round(100(t+step)). With step
            // 0.02 and t 0.1, that is slots 10 and 11, so the slots spread evenly over the edge.
            // Flipping mirrors the slot index.
            for (int32_t k = std::max(0, Rnd(100.0f * t)); k < end && k < kSlots; ++k) {
                LoadSlot(flip ? kSlots - 1 - k : k, colour, pick, fillWeight);
            }
        }
        const float next = t + step;
        // Stops the walk if rounding ever stops t from advancing.
        if (!(next > t)) {
            break;
        }
        t = next;
    }
}

error CDryMedia::Dab(pointStruct pt, gCRect& rect, CCanvas* canvas) {
    return PaintDab(pt, rect, canvas, [&](int32_t r, float p) {
        const size_t width = size_t(m_nLayerWidth);
        uint32_t gmin = 0xFFFFFFFFu, gmax = 0;
        ForEachDabSample(pt, r, [&](int32_t x, int32_t y, int32_t, int32_t) {
            // The grain height is the top 16 bits of the L1 pixel.
            const uint32_t g = uint32_t(m_pLayer1[size_t(y) * width + size_t(x)]) >> 16;
            gmin = std::min(gmin, g);
            gmax = std::max(gmax, g);
        });
        // Grain without relief (flat, or no paper) leaves the dab unmodulated,
        // as it leaves a piece.
        const bool grained = gmin != 0 && gmax != 0 && gmax > gmin && gmin != 0xFFFFFFFFu;
        // The floor of 1 keeps the division below finite even when gmax equals gmin.
        const float range = std::max(1.0f, float(gmax) - float(gmin));
        const float weight = std::max(0.5f, p);
        ForEachDabSample(pt, r, [&](int32_t x, int32_t y, int32_t i, int32_t j) {
            const size_t k = size_t(y) * width + size_t(x);
            const uint32_t mark = m_pLayer3[k];
            if ((mark >> 16) != 0) {
                return;
            }
            // i is the slot across the brush, so its profile weight enters twice, once in a1 and
            // again in a. j, along the brush, enters once.
            const CPixel slot = m_aBrushLoad[i];
            const int32_t a1 =
                RoundToInt32(float(uint32_t(slot) >> 24) * m_aProfile[i] * m_aProfile[j], 0, 255);
            int32_t a = RoundToInt32(float(a1) * m_aProfile[i] * weight, 0, 255);
            if (grained) {
                const float g = float(uint32_t(m_pLayer1[k]) >> 16) - float(gmin);
                const float x0 =
                    std::max(0.0f, 0.2f + 0.8f * p * m_aProfile[i] - (1.0f - g / range));
                a = RoundToInt32(float(a) * x0 / 0.2f, 0, 255);
            }
            drydetail::Lay(m_pLayer0[k], slot, a);
            // Keeps the low 16 bits and sets bit 16, so later samples of this dab landing on the
            // same pixel return early at the test above.
            m_pLayer3[k] = (mark & 0xFFFFu) | 0x10000u;
        });
    });
}
