// The canvas's side of undo: the protect calls and the invalidation spans
// an undo or redo marks for the relight (the display shows what changed).

#include <algorithm>

#include "paint/Backbone.h"
#include "paint/canvas/Canvas.h"

// The protect calls pass straight to the backbone when there is one and do nothing without it;
// ProtectArea and PaperToHistory hand it the colour, height, finish and grain views in that order.
// Invalidation is kept as a start and end column per row in the layers' span arrays, plus a first
// and last row, and it is empty when first is above last. InvalidateSpans widens the spans, and
// ResetInvLut empties only the rows in that range before emptying the range.
void CCanvas::StartProtect() {
    if (m_pBackbone) {
        m_pBackbone->StartProtect(0);
    }
}

error CCanvas::ProtectArea(gCRect& rect) {
    if (!m_pBackbone || !m_pLayers) {
        return eNoError;
    }
    return m_pBackbone->ProtectArea(
        rect, LayerView(CCanvasLayers::kColour), LayerView(CCanvasLayers::kHeight),
        LayerView(CCanvasLayers::kFinish), LayerView(CCanvasLayers::kGrain));
}

void CCanvas::EndProtect() {
    if (m_pBackbone) {
        m_pBackbone->EndProtect();
    }
}

error CCanvas::PaperToHistory() {
    // The grain is adopted only when the backbone's canvas is this one; otherwise nothing happens
    // and no error is given.
    if (!m_pBackbone || !m_pLayers || m_pBackbone->Canvas() != this) {
        return eNoError;
    }
    return m_pBackbone->AdoptGrain(
        LayerView(CCanvasLayers::kColour), LayerView(CCanvasLayers::kHeight),
        LayerView(CCanvasLayers::kFinish), LayerView(CCanvasLayers::kGrain));
}

void CCanvas::ResetInvLut() {
    if (m_pLayers && m_nFirstInvalidRow <= m_nLastInvalidRow) {
        int32_t* starts = m_pLayers->m_SpanStarts.GetData();
        int32_t* ends = m_pLayers->m_SpanEnds.GetData();
        const int32_t rows =
            int32_t(std::min(m_pLayers->m_SpanStarts.GetCount(), m_pLayers->m_SpanEnds.GetCount()));
        const int32_t first = std::max(0, m_nFirstInvalidRow);
        const int32_t last = std::min(rows - 1, m_nLastInvalidRow);
        for (int32_t y = first; y <= last; ++y) {
            starts[y] = 0x7FFFFFFF;
            ends[y] = -1;
        }
    }
    m_nFirstInvalidRow = 0x7FFFFFFF;
    m_nLastInvalidRow = -1;
}

void CCanvas::InvalidateSpans(const gCRect& rect) {
    if (!m_pLayers) {
        return;
    }
    const int32_t rows =
        int32_t(std::min(m_pLayers->m_SpanStarts.GetCount(), m_pLayers->m_SpanEnds.GetCount()));
    const int32_t left = std::max(0, rect.left);
    // The rect is half-open, so its right and bottom step back to the last pixel covered: a rect
    // from 10 to 20 marks columns 10 through 19.
    const int32_t right = std::min(m_nWidth - 1, rect.right - 1);
    const int32_t top = std::max(0, rect.top);
    // A row is marked only if it is on the canvas and has an entry in both span arrays.
    const int32_t bottom = std::min({m_nHeight - 1, rows - 1, rect.bottom - 1});
    if (left > right || top > bottom) {
        return;
    }
    int32_t* starts = m_pLayers->m_SpanStarts.GetData();
    int32_t* ends = m_pLayers->m_SpanEnds.GetData();
    for (int32_t y = top; y <= bottom; ++y) {
        starts[y] = std::min(starts[y], left);
        ends[y] = std::max(ends[y], right);
    }
    m_nFirstInvalidRow = std::min(m_nFirstInvalidRow, top);
    m_nLastInvalidRow = std::max(m_nLastInvalidRow, bottom);
}
