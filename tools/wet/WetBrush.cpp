/*
 * Carries the shared wet blade from one stroke point to the next. RenderDab turns each point into
 * a cross-section of half-length BrushWidth across the stroke's direction and paints the
 * four-sided piece between it and the previous one through Segment. A sharp turn adds a fading
 * piece before the new one. ExchangePaint settles each bristle's paint word and colour against a
 * canvas pixel. BuildProfiles lays out the symmetric pick-up and deposit across the blade at a
 * stroke's start.
 */
#include "tools/wet/WetBrush.h"

#include <algorithm>
#include <cmath>

#include "imaging/ImNav.h"
#include "paint/Pressure.h"
#include "paint/canvas/Canvas.h"
#include "paint/strokes/SharpTurn.h"
#include "tools/detail/ToolRounding.h"
#include "tools/wet/detail/WetMath.h"

using tooldetail::Rnd;
using wetdetail::Alpha;
using wetdetail::Clamp;
using wetdetail::PaintWord;
using wetdetail::WithAlpha;

// False unless all four layer views are locked, point at the stored layer buffers and have the
// stored size, with stride equal to width, so rows can be addressed as packed words.
bool CWetBrushTool::LayersReady(CCanvas* canvas) const {
    if (!canvas || m_nLayerWidth <= 0 || m_nLayerHeight <= 0) {
        return false;
    }
    CPixel* const layers[4] = {m_pLayer0, m_pLayer1, m_pLayer2, m_pLayer3};
    for (int32_t i = 0; i < 4; ++i) {
        const CImNav* view = canvas->LayerView(i);
        if (!view || !view->IsLocked() || !layers[i] || view->GetDataPtr() != layers[i] ||
            view->GetWidth() != m_nLayerWidth || view->GetHeight() != m_nLayerHeight ||
            view->GetStride() != m_nLayerWidth) {
            return false;
        }
    }
    return true;
}

// Worked example: T 800, d 200, cap 300, pick-up 0.5 gives t = 800 - 300 x 0.5 = 650. The bristle
// keeps 350 above the cap. Of m = 300 with lay0 x lay1 = 0.5 it lays 150, leaving a reservoir of
// 500.
void CWetBrushTool::ExchangePaint(int32_t i, uint32_t colour, uint32_t depth, int32_t ap,
                                  float lay0, float lay1, bool bare) {
    const float P = m_rPressureResponse;
    const CPixel picked(WithAlpha(colour, ap));

    // Depths from a loaded canvas may run far above what painting makes;
    // held well inside int32_t.
    const int32_t d = int32_t(std::min(depth, 0x3FFFFFFFu));
    // The bristle's whole paint: reservoir in the high half plus the load laid last time in the
    // low half.
    const int32_t T = int32_t(m_aPaint[i] >> 16) + int32_t(m_aPaint[i] & 0xFFFFu);
    // At most 300 at light pressure, rising to 500 at full response.
    const int32_t cap = Rnd(std::max(0.6f, P) * 500.0f);
    int32_t t;
    // On a thinner pixel the bristle loses at most cap x pick-up. On a deeper one it keeps 80 % of
    // its own and takes the whole depth.
    if (d < T) {
        const float v = float(T) + float(std::max(d - T, -cap)) * m_aPickUp[i];
        t = int32_t(std::max(0.0f, v));
    } else {
        t = std::max(0, Rnd(float(T) * 0.8f + float(d)));
    }
    int32_t reservoir = std::max(0, t - cap);
    const int32_t m = std::min(t, cap);
    const int32_t laid = Rnd(float(m) * lay0 * lay1);
    reservoir += std::max(0, m - laid);
    m_aPaint[i] = PaintWord(reservoir, laid);

    CPixel bristle = m_aBrushLoad[i];
    const int32_t ab = int32_t(Alpha(bristle));
    // A bristle more opaque than the taken alpha is blended toward the picked colour. Otherwise it
    // takes the pixel's own colour, becoming opaque over paint.
    if (depth != 0 || (bare && ap > 0)) {
        if (ab > ap) {
            bristle.AlphaBlend255(ap, picked);
        } else {
            bristle.AlphaBlend255(int32_t(Alpha(colour)), CPixel(colour));
            if (depth != 0) {
                bristle = uint32_t(bristle) | 0xFF000000u;
            }
        }
    }
    if (laid > 0) {
        bristle = uint32_t(bristle) | 0xFF000000u;
    }
    // With nothing laid, the alpha eases 10 % toward ap, so 200 against 100 becomes 190.
    if (ab > ap && laid == 0) {
        bristle = WithAlpha(bristle, Clamp(Rnd(float(ab) * 0.9f + float(ap) * 0.1f), 0, 255));
    }
    m_aBrushLoad[i] = bristle;
}

// Adds the wet arrays after the brush's own state, in a fixed order.
void CWetBrushTool::PieceState(CStrokeMemo& memo) {
    CBrushTool::PieceState(memo);
    memo.Pass(m_aStartColours);
    memo.Pass(m_aPaint);
    memo.Pass(m_aStartPaint);
    memo.Pass(m_aPickUp);
    memo.Pass(m_aDeposit);
}

CWetBrushTool::SBladeState CWetBrushTool::BladeState() const {
    SBladeState blade;
    for (int32_t i = 0; i < kBrushSlots; ++i) {
        blade.colours[i] = m_aBrushLoad[i];
        // Only the reservoir half of each paint word, without the load last laid.
        blade.reservoirs[i] = int32_t(m_aPaint[i] >> 16);
    }
    return blade;
}

void CWetBrushTool::BuildProfiles(float rateA, int32_t stepsB, float rateB) {
    const float lin = m_rLinearSize;
    // r widens the middle band that stepsA does not reach, so a larger linear size lets pick-up
    // reach 0.05 closer to the edges.
    const int32_t r = Rnd(lin * 35.0f);
    // From each edge to the middle of the blade, the two halves meeting at
    // slots kMiddle - 1 and kMiddle.
    constexpr int32_t kMiddle = kBrushSlots / 2;
    const int32_t stepsA = std::max(0, kMiddle - (r + 5));
    float a = 0.9f - lin * 0.1f;
    float b = 0.0f;
    // Each pass writes slot i and its mirror with the values after i updates, so the edge slots
    // get a = 0.9 - 0.1 lin and b = 0. A value snaps to its limit once its steps run out. The last
    // pass rewrites the two slots where the halves meet.
    for (int32_t i = 0; i <= kMiddle; ++i) {
        m_aPickUp[i] = m_aPickUp[kLastSlot - i] = a;
        m_aDeposit[i] = m_aDeposit[kLastSlot - i] = b;
        a = i < stepsA ? a + (0.05f - a) * rateA : 0.05f;
        b = i < stepsB ? b + (1.0f - b) * rateB : 1.0f;
    }
}

gCRect CWetBrushTool::ClampedBox(const gCRPoint* points, int32_t count) const {
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (int32_t i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    const int32_t w = m_nLayerWidth - 1, h = m_nLayerHeight - 1;
    return gCRect(std::clamp(Rnd(minX) - 2, 0, w), std::clamp(Rnd(minY) - 2, 0, h),
                  std::clamp(Rnd(maxX) + 2, 0, w), std::clamp(Rnd(maxY) + 2, 0, h));
}

void CWetBrushTool::AdvanceNoise() {
    // The step runs from 5.5 at no pressure to 25.5 at full, rounded by Rnd.
    m_nNoisePosition += uint32_t(Rnd(m_rPressureResponse * 20.0f + 5.5f));
}

error CWetBrushTool::RenderDab(pointStruct p, gCRect& rect, CCanvas* canvas) {
    if (!LayersReady(canvas)) {
        return eOutOfMemory;
    }
    const int32_t pr = std::max(0, p.pressure);
    const float P = std::min(1.0f, ToolPressure(pr));
    m_rPressureResponse = P;
    const float W = BrushWidth(P, pr);
    // -1 marks a stroke with no earlier point, so the first point stands in as its own previous
    // pressure.
    if (m_rPreviousPressureResponse == -1.0f) {
        m_rPreviousPressureResponse = P;
    }
    // An edge of -1 means no cross-section yet; the first call only records one.
    const bool hasPrevious = !(m_aPreviousEdge[0] == -1.0f || m_aPreviousEdge[1] == -1.0f);

    float dx = p.dx, dy = p.dy;
    bool turned = false;
    gCRect turnRect;
    if (hasPrevious) {
        const pointStruct q = m_PreviousPoint;
        // The sum of the two unit directions shrinks as they oppose, which is what the turn test
        // reads.
        if (IsSharpTurn(q.dx + p.dx, q.dy + p.dy, ETurnEdge::eEdgeTurns)) {
            // A sharp turn: a piece that fades out half a width past the
            // previous point, then the blade starts again half a width
            // behind p, turned over.
            const float ux = q.dx * W, uy = q.dy * W;
            const float mx = q.x + ux * 0.5f, my = q.y + uy * 0.5f;
            const gCRPoint prevA(m_aPreviousEdge[0], m_aPreviousEdge[1]);
            const gCRPoint prevB(m_aPreviousEdge[2], m_aPreviousEdge[3]);
            const gCRPoint turnA(mx - uy, my + ux), turnB(mx + uy, my - ux);
            const gCRPoint corners[4] = {prevA, prevB, turnA, turnB};
            turnRect = Grown(ClampedBox(corners, 4));
            gCRect protect = turnRect;
            // The area is saved before Segment writes into it, and a failure stops the dab before
            // any paint is laid.
            if (const error e = ProtectStrokeArea(*canvas, protect); e != eNoError) {
                return e;
            }
            ++m_nDabNum;
            if (const error e = Segment(prevA, prevB, turnA, turnB, 1); e != eNoError) {
                return e;
            }
            AdvanceNoise();

            float ndx = p.dx, ndy = p.dy;
            // The restarted blade faces the next point's direction when there is one, else p's
            // own.
            const int32_t next = m_nRenderCursor + 1;
            if (next >= 0 && next < m_aStrokePoints.GetSize()) {
                ndx = m_aStrokePoints[next].dx;
                ndy = m_aStrokePoints[next].dy;
            }
            const float vx = ndx * W, vy = ndy * W;
            const float hx = p.x - vx * 0.5f, hy = p.y - vy * 0.5f;
            m_aPreviousEdge[0] = hx - vy;
            m_aPreviousEdge[1] = hy + vx;
            m_aPreviousEdge[2] = hx + vy;
            m_aPreviousEdge[3] = hy - vx;
            // The blade comes out of the turn flipped, so its profiles are read mirrored.
            m_fProfileFlip = m_fProfileFlip ? 0 : 1;
            dx = ndx;
            dy = ndy;
            turned = true;
        }
    }

    // a1 and b1 lie W on either side of p, perpendicular to the direction in use.
    const gCRPoint a1(p.x - W * dy, p.y + W * dx), b1(p.x + W * dy, p.y - W * dx);
    if (hasPrevious) {
        const gCRPoint a0(m_aPreviousEdge[0], m_aPreviousEdge[1]);
        const gCRPoint b0(m_aPreviousEdge[2], m_aPreviousEdge[3]);
        const gCRPoint corners[4] = {a0, b0, a1, b1};
        const gCRect piece = Grown(ClampedBox(corners, 4));
        gCRect protect = piece;
        if (const error e = ProtectStrokeArea(*canvas, protect); e != eNoError) {
            return e;
        }
        ++m_nDabNum;
        // After a turn this piece fades in from the restarted edge, cap 2.
        if (const error e = Segment(a0, b0, a1, b1, turned ? 2 : 0); e != eNoError) {
            return e;
        }
        AdvanceNoise();
        rect = turned ? piece.United(turnRect) : piece;
        // The turn piece's rows are relit with the piece's; should they not
        // fit, the whole of both boxes.
        m_WrittenRows.MarkOn(*canvas, rect);
    }
    // Stored on every call, including the first and turned ones, so the next piece starts here.
    m_aPreviousEdge[0] = a1.x;
    m_aPreviousEdge[1] = a1.y;
    m_aPreviousEdge[2] = b1.x;
    m_aPreviousEdge[3] = b1.y;
    m_rPreviousPressureResponse = P;
    return eNoError;
}
