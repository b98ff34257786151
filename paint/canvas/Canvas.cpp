/*
 * Sets up, tears down and answers the simple layer queries of the canvas. The constructor keeps
 * the registered backbone and makes a second-engine brush when a creator was registered
 * beforehand. The destructor frees the layer set first, then the tracing image unless a pool holds
 * it. Every layer, view and span accessor returns null until a layer set exists.
 */
#include "paint/canvas/Canvas.h"

#include "paint/Backbone.h"
#include "paint/sweep/ToolBase.h"

CCanvas::CCanvas() : m_pBackbone(CSMKBackbone::Registered()) {
    if (s_pSecondEngineCreator) {
        m_pSecondEngine = s_pSecondEngineCreator();
    }
}

void CCanvas::SetSecondEngineCreator(CSecondEngineCreator creator) {
    s_pSecondEngineCreator = creator;
}

CCanvas::~CCanvas() {
    // The layers (views first) go with m_pLayers; a tracing image shared
    // through a resource pool belongs to the pool.
    m_pLayers.reset();
    if (m_pTracingImage && !m_pTracingImage->IsPooled()) {
        delete m_pTracingImage;
    }
}

error CCanvas::Initialise() {
    for (CImage& image : m_aProtectImages) {
        // Images already valid and kProtectSide square are skipped, so a second call only retries
        // those that failed; the first SetSize failure stops the loop.
        if (image.IsValid() && image.GetWidth() == kProtectSide &&
            image.GetHeight() == kProtectSide) {
            continue;
        }
        const error e = image.SetSize(kProtectSide, kProtectSide);
        if (e != eNoError) {
            return e;
        }
    }
    return eNoError;
}

CImage* CCanvas::Layer(int32_t which) const {
    if (!m_pLayers || which < 0 || which >= CCanvasLayers::kCount) {
        return nullptr;
    }
    return m_pLayers->m_apImages[which].get();
}

CImNav* CCanvas::LayerView(int32_t which) const {
    if (!m_pLayers || which < 0 || which >= CCanvasLayers::kCount) {
        return nullptr;
    }
    return m_pLayers->m_apViews[which].get();
}

CMemBlockT<int32_t>* CCanvas::SpanStarts() const {
    return m_pLayers ? &m_pLayers->m_SpanStarts : nullptr;
}

CMemBlockT<int32_t>* CCanvas::SpanEnds() const {
    return m_pLayers ? &m_pLayers->m_SpanEnds : nullptr;
}
