/*
 * Holds the set-up, size stepping, stroke ending and memo passing for the three painting tool
 * layers. SetupReload builds on SetupPainting, and ResetBrushLoad later reads the stroke number
 * and flags those set. ProtectStrokeArea notes tiles in m_StrokeTiles that DabEnd later walks to
 * clear marks, so clearing reaches only areas a stroke protected. Each PieceState calls its base
 * first and then passes its own fields.
 */
#include "tools/PaintingTool.h"

#include "paint/canvas/Canvas.h"
#include "tools/detail/MarkClear.h"

error CPaintingTool::ModSetting(int32_t delta) {
    int32_t step = m_nToolSize + delta;
    // Only an overshoot by exactly one wraps: step 2 with delta +1 gives 3, which becomes 0, and
    // step 0 with delta -1 becomes 2; step 0 with delta +5 gives 5, which the clamp turns into 2.
    if (step == kLargestStep + 1) {
        step = 0;
    } else if (step == -1) {
        step = kLargestStep;
    }
    m_nToolSize = step < 0 ? 0 : (step > kLargestStep ? kLargestStep : step);
    return eNoError;
}

error CPaintingTool::SetToolSize(int32_t size) {
    m_nToolSize = size < 0 ? 0 : (size > kLargestStep ? kLargestStep : size);
    return eNoError;
}

error CPaintingTool::DabEnd() {
    for (float& end : m_aPreviousEdge) {
        end = -1.0f;
    }
    m_nDabNum = 0;
    // Without an L3 layer or with an empty size, no tiles are walked.
    if (m_pLayer3 && m_nLayerWidth > 0 && m_nLayerHeight > 0) {
        uint32_t* const layer = reinterpret_cast<uint32_t*>(m_pLayer3);
        const size_t width = size_t(m_nLayerWidth);
        m_StrokeTiles.Take(m_nLayerWidth, m_nLayerHeight, [&](int32_t y, int32_t x0, int32_t x1) {
            // Each span is row y from x0 up to x1, found at y * width + x0 in the layer's 32-bit
            // pixels.
            tooldetail::ClearMarks(layer + size_t(y) * width + size_t(x0), x1 - x0);
        });
    }
    return eNoError;
}

error CPaintingTool::ProtectStrokeArea(CCanvas& canvas, gCRect& rect) {
    // The same rect, after KeepUnder, goes to both the tile record and the canvas.
    KeepUnder(rect);
    m_StrokeTiles.Add(rect, m_nLayerWidth, m_nLayerHeight);
    return canvas.ProtectArea(rect);
}

// The stroke tiles are left as they are: an end taken back leaves more of
// them noted, and clearing marks where there are none changes nothing.
void CPaintingTool::PieceState(CStrokeMemo& memo) {
    CPaintTool::PieceState(memo);
    memo.Pass(m_aPreviousEdge);
    memo.Pass(m_rPressureResponse);
    memo.Pass(m_rPreviousPressureResponse);
    memo.Pass(m_rSmoothedWidth);
    memo.Pass(m_WrittenRows);
}

void CReloadTool::PieceState(CStrokeMemo& memo) {
    CPaintingTool::PieceState(memo);
    memo.Pass(m_nNoisePosition);
}

void CBrushTool::PieceState(CStrokeMemo& memo) {
    CReloadTool::PieceState(memo);
    memo.Pass(m_aBrushLoad);
}

error CPaintingTool::SetupPainting(const char* name, int32_t sizeStep, float spacing) {
    // A failed name copy returns before any other field changes.
    if (const error e = m_Name.CopyString(name); e != eNoError) {
        return e;
    }
    m_nToolSize = sizeStep;
    m_rPointSpacing = spacing;
    m_nStrokeNum = 0;
    m_rDirectionX = m_rDirectionY = 0.0f;
    ClearSources();
    return eNoError;
}

int32_t CReloadTool::ProcessLocalData(uint32_t id, const void*, int64_t, int32_t) {
    if (id == eMsgPaintColour) {
        m_fColourChanged = 1;
    }
    return 0;
}

error CReloadTool::SetupReload(const char* name, int32_t flags, float spacing) {
    // Reload tools all start at size step 1.
    if (const error e = SetupPainting(name, 1, spacing); e != eNoError) {
        return e;
    }
    m_fReload = flags;
    m_fColourChanged = flags;
    m_nNoisePosition = 0;
    return eNoError;
}

bool CBrushTool::ResetBrushLoad() {
    // A first stroke (number 0) always resets, whatever the flags.
    if (m_nStrokeNum != 0 && m_fReload != 1 && m_fColourChanged != 1) {
        return false;
    }
    for (CPixel& slot : m_aBrushLoad) {
        slot = 0u;
    }
    m_fColourChanged = 0;
    return true;
}

void CPaintingTool::StartEdge(const pointStruct& p) {
    m_aPreviousEdge[0] = m_aPreviousEdge[2] = p.x;
    m_aPreviousEdge[1] = m_aPreviousEdge[3] = p.y;
    m_rPreviousPressureResponse = -1.0f;
    m_rSmoothedWidth = 0.0f;
}
