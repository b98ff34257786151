// The canvas on screen: the display scale and the widget's size and place,
// the panning limits, the relight-and-repaint of a changed rectangle, and
// the render procedure that draws the composite at any scale with the
// tracing image faintly over it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "foundation/ErrorReport.h"
#include "foundation/Rounding.h"
#include "imaging/CRegion.h"
#include "imaging/ImNav.h"
#include "paint/Backbone.h"
#include "paint/ChannelValue.h"
#include "paint/canvas/Canvas.h"
#include "paint/canvas/detail/DisplayDraw.h"
#include "paint/relight/Renderer.h"
#include "widgets/CoWidget.h"
#include "widgets/Widget.h"

namespace {

// A locked target area back in widget coordinates.
gCRect Unshifted(const gCRect& r, const gCPoint& origin) {
    return gCRect(int32_t(int64_t(r.left) - origin.x), int32_t(int64_t(r.top) - origin.y),
                  int32_t(int64_t(r.right) - origin.x), int32_t(int64_t(r.bottom) - origin.y));
}

// The zoom steps; 8 is reached only going up.
constexpr float kZoomUp[] = {0.05f, 0.1f, 0.25f, 0.5f, 0.75f, 1.0f, 2.0f,
                             3.0f,  4.0f, 5.0f,  6.0f, 7.0f,  8.0f};
constexpr float kZoomDown[] = {7.0f, 6.0f,  5.0f, 4.0f,  3.0f, 2.0f,
                               1.0f, 0.75f, 0.5f, 0.25f, 0.1f, 0.05f};

// Widget sides stay well inside 32 bits whatever scale is asked for.
constexpr int32_t kMaxSide = 1 << 30;

int32_t ScaledSide(int32_t side, float scale) {
    return RoundToInt32(float(side) * scale, 0, kMaxSide);
}

int32_t ScaledCoordinate(int32_t v, float scale) {
    return RoundToInt32(float(v) * scale, -kMaxSide, kMaxSide);
}

gCRect ScaledRect(const gCRect& r, float scale) {
    return gCRect(ScaledCoordinate(r.left, scale), ScaledCoordinate(r.top, scale),
                  ScaledCoordinate(r.right, scale), ScaledCoordinate(r.bottom, scale));
}

// The canvas's tracing image over the area of the widget's target when it
// is shown; drawn says whether it was. under is DrawTracing's.
error DrawOverlay(const CCanvas& canvas, CWidget* widget, const gCRect& area, CImage* target,
                  const CImNav* under, bool& drawn) {
    drawn = false;
    CImage* tracing = canvas.TracingImage();
    if (!tracing || !canvas.TracingDisplay()) {
        return eNoError;
    }
    CImNav trace(tracing);
    CImNav dst(target, &area);
    if (!trace.IsLocked() || !dst.IsLocked()) {
        return eOutOfMemory;
    }
    const gCRect held = Unshifted(dst.GetArea(), target->GetOrigin());
    const int32_t ww = widget->Width();
    const int32_t wh = widget->Height();
    if (held.IsEmpty() || ww <= 0 || wh <= 0 || trace.GetWidth() <= 0 || trace.GetHeight() <= 0) {
        return eNoError;
    }
    const CCoWidget* coloured = dynamic_cast<const CCoWidget*>(widget);
    const CPixel bg = coloured ? coloured->GetClientColour() : CPixel(0xFFFFFFFFu);
    display::DrawTracing(dst, held, trace, bg, canvas.TracingFitMode(), ww, wh, under);
    drawn = true;
    return eNoError;
}

} // namespace

void CCanvas::SetScale(float scale, int32_t redraw) {
    if (!std::isfinite(scale) || !(scale > 0.0f)) {
        return;
    }
    m_rDisplayScale = scale;
    CWidget* widget = m_pCanvasWidget;
    if (!widget) {
        return;
    }
    const int32_t nw = ScaledSide(m_nWidth, scale);
    const int32_t nh = ScaledSide(m_nHeight, scale);
    CWidget* parent = widget->Parent();
    // Resizing and moving only invalidate (nothing is redrawn here), and
    // the widget takes whatever size it is given: their results carry
    // nothing to act on.
    if (!parent) {
        (void)widget->SetSize(nw, nh, 0);
    } else {
        const gCRect pr = parent->Rect();
        const gCPoint c(int32_t((int64_t(pr.left) + pr.right) / 2 - pr.left),
                        int32_t((int64_t(pr.top) + pr.bottom) / 2 - pr.top));
        const gCRect r = widget->Rect();
        const int32_t ow = widget->Width();
        const int32_t oh = widget->Height();
        const bool inside = r.left <= c.x && c.x <= r.right && r.top <= c.y && c.y <= r.bottom;
        if (!inside || ow <= 0 || oh <= 0) {
            // About the widget's own centre (a widget without area has no
            // point to keep under the parent's centre).
            const int32_t mx = int32_t((int64_t(r.left) + r.right) / 2);
            const int32_t my = int32_t((int64_t(r.top) + r.bottom) / 2);
            (void)widget->SetSize(nw, nh, 0);
            (void)widget->SetPosition(mx - nw / 2, my - nh / 2, 0);
        } else {
            gCPoint p = c;
            widget->ParentToLocal(p);
            (void)widget->SetSize(nw, nh, 0);
            const double dx = RoundHalfAway(double(nw) * p.x / ow);
            const double dy = RoundHalfAway(double(nh) * p.y / oh);
            (void)widget->SetPosition(int32_t(c.x - dx), int32_t(c.y - dy), 0);
        }
        ConstrainCanvasToBackdrop(0);
    }
    if (redraw) {
        // Climbs to the backdrop, which draws what changed.
        (void)widget->PassRedraw(); // a failed redraw leaves the area dirty for the next
    }
}

error CCanvas::DoZoom(int32_t up, int32_t) {
    const float s = m_rDisplayScale;
    float next = 0.0f;
    if (up) {
        for (const float step : kZoomUp) {
            if (step > s) {
                next = step;
                break;
            }
        }
    } else {
        for (const float step : kZoomDown) {
            if (step < s) {
                next = step;
                break;
            }
        }
    }
    if (next == 0.0f) {
        return eNoError;
    }
    return error(SetBackboneData(eCmdDisplayScale, this, ChannelValueOf(&next)));
}

void CCanvas::ConstrainCanvasToBackdrop(int32_t redraw) {
    CWidget* widget = m_pCanvasWidget;
    CWidget* parent = widget ? widget->Parent() : nullptr;
    if (!parent) {
        return;
    }
    const gCRect r = widget->Rect();
    const int32_t pw = parent->Width();
    const int32_t ph = parent->Height();
    const int32_t w = r.right - r.left;
    const int32_t h = r.bottom - r.top;
    const int32_t xMax = std::max(pw - w, pw / 2);
    const int32_t xMin = std::min(pw / 2, w);
    const int32_t yMax = std::max(ph - h, ph / 2);
    const int32_t yMin = std::min(ph / 2, h);
    // Moving only invalidates; the results carry nothing to act on.
    if (r.left > xMax) {
        (void)widget->SetXPos(xMax, 0);
    } else if (r.right < xMin) {
        (void)widget->SetXPos(xMin - w, 0);
    }
    if (r.top > yMax) {
        (void)widget->SetYPos(yMax, 0);
    } else if (r.bottom < yMin) {
        (void)widget->SetYPos(yMin - h, 0);
    }
    if (redraw) {
        (void)widget->PassRedraw(); // a failed redraw leaves the area dirty for the next
    }
}

CRenderer* CCanvas::CurrentRenderer() {
    return m_pBackbone ? m_pBackbone->CurrentRenderer() : nullptr;
}

error CCanvas::Render(gCRect& rect) {
    CRenderer* renderer = CurrentRenderer();
    if (renderer && Composite()) {
        if (const error e = renderer->Render(Composite(), *this, 0); e != eNoError) {
            return e;
        }
    }
    rect.right += 1;
    rect.bottom += 1;
    if (m_pCanvasWidget) {
        (void)m_pCanvasWidget->InvalidateArea(ScaledRect(rect, m_rDisplayScale),
                                              1); // a failed redraw stays dirty for the next
    }
    return eNoError;
}

void CCanvas::ShowStrokeArea(CWidget* widget, const gCRect& rect, int32_t pass) {
    if (!widget) {
        return;
    }
    // A failed redraw leaves the area dirty for the next.
    (void)widget->InvalidateArea(ScaledRect(rect, m_rDisplayScale), 1);
    if (pass) {
        (void)widget->PassRedraw();
    }
}

error CCanvas::CanvasRenderProc(void* user, CWidget* widget, const gCRect& area, CImage* target,
                                uint32_t flags) {
    CCanvas* canvas = static_cast<CCanvas*>(user);
    if (!canvas || !widget || !target) {
        return eBadParameter;
    }
    bool drawn = false; // whether the tracing overlay was drawn
    if (!canvas->Composite()) {
        if (const error e = widget->RenderArea(area, target, flags); e != eNoError) {
            return e;
        }
        return DrawOverlay(*canvas, widget, area, target, nullptr, drawn);
    }
    const CImNav* src = canvas->LayerView(CCanvasLayers::kComposite);
    CImNav dst(target, &area);
    if (!dst.IsLocked() || !src || !src->IsLocked()) {
        return eOutOfMemory;
    }
    const gCRect held = Unshifted(dst.GetArea(), target->GetOrigin());
    const float s = canvas->m_rDisplayScale;
    if (held.IsEmpty() || src->GetWidth() <= 0 || src->GetHeight() <= 0) {
        // Nothing of the composite to draw.
    } else if (s == 1.0f) {
        // A tracing overlay reads the composite under it in place of a copy;
        // without one the composite is copied.
        if (held.left >= 0 && held.top >= 0 && held.right <= src->GetWidth() &&
            held.bottom <= src->GetHeight()) {
            const error e = DrawOverlay(*canvas, widget, area, target, src, drawn);
            if (!drawn) {
                display::DrawCopy(dst, held, *src);
            }
            return e;
        }
        display::DrawCopy(dst, held, *src);
    } else if (s > 0.5001f) {
        display::DrawBilinear(dst, held, *src, s);
    } else {
        display::DrawBoxAverage(dst, held, *src, s);
    }
    return DrawOverlay(*canvas, widget, area, target, nullptr, drawn);
}

void CCanvas::SetTracingImage(std::unique_ptr<CImage> image) {
    if (m_pTracingImage && !m_pTracingImage->IsPooled() && m_pTracingImage != image.get()) {
        delete m_pTracingImage;
    }
    m_pTracingImage = image.release();
}

error CCanvas::AttachCanvasWidget(CWidget* widget) {
    if (!widget) {
        return eBadParameter;
    }
    m_pCanvasWidget = widget;
    widget->SetRenderProc(&CCanvas::CanvasRenderProc, this);
    if (Composite()) {
        if (CRenderer* renderer = CurrentRenderer()) {
            if (const error e = renderer->Render(Composite(), *this, 1); e != eNoError) {
                return e;
            }
        }
    }
    // Marks the whole client area for the next redraw; nothing is drawn
    // here that could fail.
    (void)widget->InvalidateClient(0);
    return eNoError;
}

error CCanvas::RedrawCanvas() {
    if (!Composite() || !m_pCanvasWidget) {
        return eNoError;
    }
    CRenderer* renderer = CurrentRenderer();
    if (!renderer) {
        return eNoError;
    }
    if (const error e = renderer->Render(Composite(), *this, 1); e != eNoError) {
        return e;
    }
    return m_pCanvasWidget->InvalidateClient(1);
}

void CCanvas::InvalidateCanvasWidget(int32_t redraw) {
    if (m_pCanvasWidget) {
        (void)m_pCanvasWidget->InvalidateClient(redraw); // a failed redraw stays dirty for the next
    }
}

void CCanvas::ShowTracingChange() {
    if (m_pTracingImage && m_pCanvasWidget) {
        (void)m_pCanvasWidget->InvalidateClient(1); // a failed redraw stays dirty for the next
    }
}

void CCanvas::ShowUndoArea(const CRegion* region) {
    CWidget* widget = m_pCanvasWidget;
    if (!widget) {
        return;
    }
    const gCRect bounds(0, 0, m_nWidth, m_nHeight);
    auto show = [&](const gCRect& r) {
        const gCRect clipped = r.Intersected(bounds);
        if (!clipped.IsEmpty()) {
            // Invalidating only marks; the redraw below reports nothing
            // either: what stays dirty is drawn with the next.
            (void)widget->InvalidateArea(ScaledRect(clipped, m_rDisplayScale), 0);
        }
    };
    if (region) {
        for (const gCRect& r : region->GetRects()) {
            show(r);
        }
    } else {
        show(bounds);
    }
    (void)widget->PassRedraw();
}

int32_t CCanvas::DisplayData(uint32_t id, int64_t value, int32_t set, int32_t& handled) {
    handled = 1;
    switch (id) {
    case eCmdZoomOut:
    case eCmdZoomIn:
        return DoZoom(id == eCmdZoomIn ? 1 : 0, 1);
    case eCmdSetupCanvasWidget:
        if (const error e = SetupCanvasWidget(ChannelPointer<CWidget>(value)); e != eNoError) {
            (void)ReportError(
                e, "CCanvas Failed to set up the canvas image widget."); // shown; e goes back
            return e;
        }
        return 0;
    case eCmdRedrawCanvas:
        return RedrawCanvas();
    case eCmdDisplayScale:
        if (set) {
            // The scale taken goes back in the value, which travels on to
            // the interface: a scale refused (not positive and finite) is
            // answered with the one kept, so the zoom shown is always the
            // scale the canvas draws at.
            float* scale = ChannelPointer<float>(value);
            SetScale(*scale, 0);
            *scale = m_rDisplayScale;
        } else {
            *ChannelPointer<float>(value) = m_rDisplayScale;
        }
        return 0;
    default:
        handled = 0;
        return 0;
    }
}
