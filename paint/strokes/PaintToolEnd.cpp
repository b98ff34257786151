// A resting pen's stroke shown ended where the pen rests: painted as the
// release would end it, over the pixels and the tool's state it keeps, and
// taken back when the pen moves on, so the stroke goes on as if the end
// had never been laid; a release where the pen rests keeps it.

#include <algorithm>

#include "paint/canvas/Canvas.h"
#include "paint/strokes/PaintTool.h"
#include "paint/strokes/detail/DirtyRect.h"

using strokedetail::Grow;
using strokedetail::IsBlank;

void CPaintTool::EngineState(CStrokeMemo& memo) {
    // The end re-lays the points from the direction cursor's on and paints
    // from the render cursor's: those before the earlier of the two stay.
    // The raw points and the pace are the moves' alone: the end leaves them
    // as they are, and a paced point is a settled one, painted the same
    // whichever move paints it.
    memo.PassTail(m_aStrokePoints, std::min(m_nDirectionCursor, m_nRenderCursor) - 1);
    memo.Pass(m_nDabNum);
    memo.Pass(m_nRenderCursor);
    memo.Pass(m_nDirectionCursor);
    memo.Pass(m_nSmoothingCursor);
    memo.Pass(m_nLastStrokePoint);
    memo.Pass(m_PreviousPoint);
    memo.Pass(m_rDirectionX);
    memo.Pass(m_rDirectionY);
    memo.Pass(m_fProfileFlip);
}

error CPaintTool::PaintProvisionalEnd(CWidget* widget, CCanvas* canvas) {
    m_ProvisionalMemo.StartKeeping();
    EngineState(m_ProvisionalMemo);
    PieceState(m_ProvisionalMemo);
    if (m_ProvisionalMemo.Failed()) {
        // Without room to keep the state, no end: the stroke stays as it is.
        m_ProvisionalMemo.Clear();
        return eNoError;
    }
    CPixel* const layers[4] = {m_pLayer0, m_pLayer1, m_pLayer2, m_pLayer3};
    m_KeptPixels.Start(layers, m_nLayerWidth, m_nLayerHeight);
    if (!m_KeptPixels.Keeping()) {
        m_ProvisionalMemo.Clear();
        return eNoError;
    }
    m_fProvisional = 1;
    m_ProvisionalEnd = m_LastRawPoint;
    // The end shows at once: the hand has stopped.
    const error e = PaintEnd(widget, canvas, m_LastRawPoint.x, m_LastRawPoint.y, 0);
    m_KeptPixels.Stop();
    m_ProvisionalArea = m_KeptPixels.Area();
    return e;
}

error CPaintTool::TakeBackProvisionalEnd(CCanvas* canvas) {
    m_fProvisional = 0;
    // What the end painted is relit and shown with what the stroke paints
    // next, within a refresh.
    if (m_nDabsSinceUpdate == 0) {
        m_DirtyRect = gCRect();
        if (canvas) {
            canvas->ResetInvLut();
        }
    }
    const bool whole = !m_KeptPixels.Failed();
    // Only what the end's pieces protected can have changed; the rest of
    // the tiles goes back as it was. A pixel's light reads its neighbours:
    // the ring around that area is relit too, on the layers.
    const gCRect changed = m_KeptPixels.Area();
    m_KeptPixels.PutBack();
    if (!IsBlank(changed)) {
        const gCRect ring(std::max(0, changed.left - 1), std::max(0, changed.top - 1),
                          std::min(m_nLayerWidth, changed.right + 1),
                          std::min(m_nLayerHeight, changed.bottom + 1));
        if (canvas) {
            canvas->InvalidateSpans(ring);
        }
        Grow(m_DirtyRect, ring);
        ++m_nDabsSinceUpdate;
    }
    m_ProvisionalMemo.StartPuttingBack();
    EngineState(m_ProvisionalMemo);
    PieceState(m_ProvisionalMemo);
    const bool trusted = !m_ProvisionalMemo.Failed();
    m_ProvisionalMemo.Clear();
    // A tile or a value that found no room cannot be put back: the stroke
    // ends here rather than go on from paint it never laid.
    return whole && trusted ? eNoError : eOutOfMemory;
}

error CPaintTool::KeepProvisionalEnd(CWidget* widget, CCanvas* canvas) {
    m_fProvisional = 0;
    m_KeptPixels.LetGo();
    m_ProvisionalMemo.Clear();
    // Shown as a release shows its end, the redraw passed on.
    Grow(m_DirtyRect, m_ProvisionalArea);
    return ShowStroke(widget, canvas, 1);
}
