/*
 * A small preview canvas that paints a fixed sample stroke with the current tool and shows the
 * result through the widget's image, used as a shape mask. SetupCanvasWidget makes a project the
 * size of the widget, attaches it, and sets CanvasRenderProc as its render procedure.
 * RenderBrushProxy clears the layers, laying a ground of its own for the eraser and the palette
 * knife. It then drives the tool through one down, nine moves and one up, renders the composite
 * and invalidates the widget. CPreviewState saves what the stroke changes and puts it back when it
 * goes out of scope, so every early return restores it.
 */
#include "paint/canvas/ProxyCanvas.h"

#include <cmath>
#include <numbers>

#include "foundation/ErrorReport.h"
#include "foundation/Input.h"
#include "foundation/Rounding.h"
#include "imaging/ImNav.h"
#include "paint/Backbone.h"
#include "paint/ChannelValue.h"
#include "paint/project/ProjectInfo.h"
#include "paint/relight/Renderer.h"
#include "paint/strokes/PaintTool.h"
#include "platform/TabletServices.h"
#include "widgets/Backdrop.h"
#include "widgets/ImWidget.h"
#include "widgets/Widget.h"

namespace {

// The sample stroke: nominal pressure (oil paint's lighter), where the
// later points fall along the stroke (t of 100) and how hard each presses
// as a share of the nominal pressure.
constexpr float kNominalPressure = 1024.0f;
constexpr float kOilNominalPressure = 800.0f;
// The first four moves keep the starting pressure; only the later steps lower it, down to a tenth
// of the nominal pressure at t = 100.
constexpr float kFirstSteps[] = {3.0f, 7.0f, 15.0f, 20.0f};
struct SLaterStep {
    float t;
    float share;
};
constexpr SLaterStep kLaterSteps[] = {
    {50.0f, 0.8f}, {77.0f, 0.6f}, {94.0f, 0.4f}, {98.0f, 0.25f}, {100.0f, 0.1f}};

// The backdrop the widget stands in, or null.
CBackdrop* BackdropOf(CWidget* widget) {
    CWidget* top = widget;
    // The loop climbs to the topmost parent; the cast gives null if that widget is not a backdrop.
    while (top && top->Parent()) {
        top = top->Parent();
    }
    return dynamic_cast<CBackdrop*>(top);
}

// What a preview changes for the length of its stroke, given back on every
// way out: the backdrop's redraw state, the tool's flip, the oil noise and
// the painter's colour (the backbone's and the tool's).
class CPreviewState {
public:
    // The previous redraw flag is saved before redraw is blocked, so the backdrop can be put back
    // as it was.
    CPreviewState(CWidget* widget, CPaintTool* tool)
        : m_pBackdrop(BackdropOf(widget)), m_pTool(tool), m_pBackbone(CSMKBackbone::Registered()) {
        if (m_pBackdrop) {
            m_fRedrawPrevented = m_pBackdrop->RedrawPrevented();
            m_pBackdrop->SetRedrawPrevented(1);
        }
        // tool must not be null: it is read here and written in the destructor without a check.
        m_fFlip = tool->ProfileFlip();
        m_nNoisePos = tool->NoisePos();
        if (m_pBackbone) {
            // Without a registered backbone, the saved colour keeps its opaque black default and
            // is never given back.
            m_Colour = m_pBackbone->CurrentColour();
        }
    }
    ~CPreviewState() {
        m_pTool->SetProfileFlip(m_fFlip);
        m_pTool->SetNoisePos(m_nNoisePos);
        if (m_pBackbone) {
            GiveColour(m_Colour);
        }
        // RestoreRedraw clears m_pBackdrop, so if RenderBrushProxy already called it, this call
        // does nothing.
        RestoreRedraw();
    }
    CPreviewState(const CPreviewState&) = delete;
    CPreviewState& operator=(const CPreviewState&) = delete;

    // The backbone and the tool take colour as the paint colour.
    void GiveColour(CPixel colour) const {
        if (m_pBackbone) {
            // The tool below is told of the colour even when there is no backbone, with a null
            // sender.
            m_pBackbone->SetColourForProxy(colour);
        }
        // The tools only take note of a new colour.
        (void)m_pTool->ProcessLocalData(eMsgPaintColour, m_pBackbone, int64_t(uint32_t(colour)),
                                        1);
    }
    void RestoreRedraw() {
        if (m_pBackdrop) {
            m_pBackdrop->SetRedrawPrevented(m_fRedrawPrevented);
            m_pBackdrop = nullptr;
        }
    }

private:
    CBackdrop* m_pBackdrop;
    CPaintTool* m_pTool;
    CSMKBackbone* m_pBackbone;
    int32_t m_fRedrawPrevented = 0;
    int32_t m_fFlip = 0;
    uint32_t m_nNoisePos = 0;
    CPixel m_Colour = 0xFF000000u;
};

} // namespace

float CProxyCanvas::WeightedPressure(float p) {
    return CTabletServices::WeightedPressure(p / kFullPenPressure, CTabletSource::m_rWeight);
}

int32_t CProxyCanvas::ProcessData(uint32_t id, const void* sender, int64_t value, int32_t set) {
    switch (id) {
    case eCmdNewProject: {
        // A null project pointer is refused with eBadParameter before any layer is touched.
        CProjectInfo* info = ChannelPointer<CProjectInfo>(value);
        if (!info) {
            return eBadParameter;
        }
        if (const error e = CreateProject(info); e != eNoError) {
            (void)ReportError(e, "CProxyCanvas Failed to set up a new project."); // shown
            return e;
        }
        return 0;
    }
    case eCmdSetupCanvasWidget:
        if (const error e = SetupCanvasWidget(ChannelPointer<CWidget>(value)); e != eNoError) {
            (void)ReportError(e, "CProxyCanvas Failed to set up the canvas image widget."); // shown
            return e;
        }
        return 0;
    // Only these four ids reach the base canvas handler; any id not listed returns 0 here.
    case eCmdCanvasTexture:
    case eCmdCanvasSetting:
    case eCmdSelectTool:
    case eCmdNoTool:
        return CCanvas::ProcessData(id, sender, value, set);
    case eCmdRedrawCanvas:
        return RedrawCanvas();
    default:
        return 0;
    }
}

error CProxyCanvas::SetupCanvasWidget(CWidget* widget) {
    if (!widget) {
        return eBadParameter;
    }
    CProjectInfo info;
    info.m_nWidth = widget->Width();
    info.m_nHeight = widget->Height();
    // The preview always starts on paper texture 0 and the plain paper colour.
    info.m_nPaperTexture = 0;
    info.m_nCanvasSetting = kPaperColour;
    if (const error e = CreateProject(&info); e != eNoError) {
        return e;
    }
    // Attaching renders the whole preview and marks the widget; the
    // preview then takes its own render procedure, and no press handler:
    // it takes no painting input.
    if (const error e = AttachCanvasWidget(widget); e != eNoError) {
        return e;
    }
    widget->SetRenderProc(&CProxyCanvas::CanvasRenderProc, this);
    return eNoError;
}

error CProxyCanvas::ClearCanvas() {
    for (int32_t i = CCanvasLayers::kColour; i <= CCanvasLayers::kGrain; ++i) {
        const CImNav* view = LayerView(i);
        if (!view || !view->IsLocked()) {
            return eOutOfMemory;
        }
    }
    CImNav& colour = *LayerView(CCanvasLayers::kColour);
    CImNav& height = *LayerView(CCanvasLayers::kHeight);
    CImNav& finish = *LayerView(CCanvasLayers::kFinish);
    CImNav& grain = *LayerView(CCanvasLayers::kGrain);
    // Each height pixel keeps only its high 16 bits, and the grain pixel takes those bits moved to
    // its low half. For example, a height of 0x12345678 becomes 0x12340000, and its grain becomes
    // 0x00001234.
    for (int32_t y = 0; y < Height(); ++y) {
        CPixel* l1 = height.Row(y);
        CPixel* l3 = grain.Row(y);
        for (int32_t x = 0; x < Width(); ++x) {
            l1[x] = uint32_t(l1[x]) & 0xFFFF0000u;
            l3[x] = uint32_t(l1[x]) >> 16;
        }
    }
    (void)Layer(CCanvasLayers::kColour)->Zero(); // zeroing always succeeds
    (void)Layer(CCanvasLayers::kFinish)->Zero();
    if (CPaintTool* tool = CurrentTool()) {
        const int32_t type = tool->Type();
        if (type == eToolEraser) {
            // The eraser needs a ground to remove, so the colour layer is filled with
            // kEraserGround.
            colour.Fill(kEraserGround);
        } else if (type == eToolPaletteKnife) {
            for (int32_t y = 0; y < kKnifeRidgeRows && y < Height(); ++y) {
                // The ridge depth follows half a sine over kKnifeRidgeRows rows: 0 at row 0 and
                // 128 at the middle row. It is ORed into the low half of the height, which the
                // loop above has just cleared.
                const double angle = double(y) / kKnifeRidgeRows * std::numbers::pi;
                const uint32_t depth = uint32_t(RoundHalfAway(std::sin(angle) * 128.0));
                CPixel* l0 = colour.Row(y);
                CPixel* l1 = height.Row(y);
                CPixel* l2 = finish.Row(y);
                for (int32_t x = 0; x < Width(); ++x) {
                    l0[x] = kKnifeColour;
                    l2[x] = kKnifeFinish;
                    l1[x] = uint32_t(l1[x]) | depth;
                }
            }
        }
    }
    return RedrawCanvas();
}

error CProxyCanvas::RenderBrushProxy(int32_t redraw) {
    // If any layer from colour to composite is missing, nothing is drawn and no error is given.
    for (int32_t i = CCanvasLayers::kColour; i <= CCanvasLayers::kComposite; ++i) {
        if (!Layer(i)) {
            return eNoError;
        }
    }
    if (const error e = ClearCanvas(); e != eNoError) {
        return e;
    }
    CPaintTool* tool = CurrentTool();
    if (!tool) {
        return eNoError;
    }
    CWidget* widget = CanvasWidget();
    // The state is saved before the flip and the colour below change it.
    CPreviewState state(widget, tool);
    const int32_t type = tool->Type();
    tool->SetProfileFlip(type == eToolPencils ? 1 : 0);
    state.GiveColour(type == eToolPencils ? kPencilColour : kStrokeColour);

    const bool knife = type == eToolPaletteKnife;
    // The stroke runs from its start toward x = endX, y = 120 as t goes from 0 to 100. For a
    // brush, dx = (10 − 70) / 100 = −0.6 and dy = (120 − 15) / 100 = 1.05, so t = 50 falls at (40,
    // 67.5).
    const float startX = knife ? 40.0f : 70.0f;
    const float startY = knife ? 0.0f : 15.0f;
    const float endX = knife ? 30.0f : 10.0f;
    const float dx = (endX - startX) / 100.0f;
    const float dy = (120.0f - startY) / 100.0f;
    float nominal = kNominalPressure;
    if (type == eToolOilPaint) {
        nominal = kOilNominalPressure;
        // Each oil preview starts its noise from position 0.
        tool->SetNoisePos(0);
    }

    CTabletPoint sample;
    sample.x = startX;
    sample.y = startY;
    sample.pressure = WeightedPressure(nominal);
    if (const error e = tool->ToolDown(widget, this, sample); e != eNoError) {
        return e;
    }
    for (const float t : kFirstSteps) {
        // The knife keeps x at its start for the first moves, so its stroke begins straight down.
        sample.x = knife ? startX : startX + dx * t;
        sample.y = startY + dy * t;
        if (const error e = tool->ToolMove(widget, this, sample); e != eNoError) {
            return e;
        }
    }
    for (const SLaterStep& step : kLaterSteps) {
        sample.x = startX + dx * step.t;
        sample.y = startY + dy * step.t;
        sample.pressure = WeightedPressure(nominal * step.share);
        if (const error e = tool->ToolMove(widget, this, sample); e != eNoError) {
            return e;
        }
    }
    // The tool lifts at the last sample: t = 100, at a tenth of the nominal pressure.
    if (const error e = tool->ToolUp(widget, this, sample); e != eNoError) {
        return e;
    }
    if (CRenderer* renderer = CurrentRenderer()) {
        if (const error e = renderer->Render(Composite(), *this, 0); e != eNoError) {
            return e;
        }
    }
    // Redraw is allowed again before the widget is invalidated; the destructor's later restore
    // then leaves the backdrop alone.
    state.RestoreRedraw();
    if (widget) {
        (void)widget->InvalidateClient(redraw); // a failed redraw stays dirty for the next
    }
    return eNoError;
}

error CProxyCanvas::Render(gCRect& rect) {
    if (CRenderer* renderer = CurrentRenderer(); renderer && Composite()) {
        if (const error e = renderer->Render(Composite(), *this, 0); e != eNoError) {
            return e;
        }
    }
    // The caller's rect is widened by one on the right and bottom before the area is invalidated,
    // because it is passed by reference.
    rect.right += 1;
    rect.bottom += 1;
    if (CWidget* widget = CanvasWidget()) {
        (void)widget->InvalidateArea(rect, 1); // a failed redraw stays dirty for the next
    }
    return eNoError;
}

error CProxyCanvas::CanvasRenderProc(void* user, CWidget* widget, const gCRect& area,
                                     CImage* target, uint32_t flags) {
    auto* canvas = static_cast<CProxyCanvas*>(user);
    if (!canvas || !widget || !target) {
        return eBadParameter;
    }
    if (!canvas->Composite()) {
        // Without a composite, the widget draws itself as usual.
        return widget->RenderArea(area, target, flags);
    }
    auto* imaged = dynamic_cast<CImWidget*>(widget);
    CImage* mask = imaged ? imaged->Image() : nullptr;
    CImNav dst(target, &area);
    if (!dst.IsLocked()) {
        return eOutOfMemory;
    }
    if (!mask) {
        return eNoError; // no shape: nothing of the preview shows
    }
    CImNav src(canvas->Composite());
    CImNav shape(mask);
    if (!src.IsLocked() || !shape.IsLocked()) {
        return eOutOfMemory;
    }
    // The held area in the widget's own coordinates, where the composite
    // and the shape lie.
    const gCPoint origin = target->GetOrigin();
    const gCRect& a = dst.GetArea();
    // The target's area is in its own coordinates; taking away the target's origin gives widget
    // coordinates. For example, an area left of 105 with an origin x of 100 gives a held left of
    // 5.
    const gCRect held(a.left - origin.x, a.top - origin.y, a.right - origin.x,
                      a.bottom - origin.y);
    // Only pixels that lie inside both the composite and the shape are drawn.
    const gCRect both = held.Intersected(gCRect(0, 0, src.GetWidth(), src.GetHeight()))
                            .Intersected(gCRect(0, 0, shape.GetWidth(), shape.GetHeight()));
    for (int32_t y = both.top; y < both.bottom; ++y) {
        // The row pointer is shifted back by held.left, so it can be indexed by widget x.
        CPixel* out = dst.Row(y - held.top) - held.left;
        const CPixel* in = src.Row(y);
        const CPixel* m = shape.Row(y);
        for (int32_t x = both.left; x < both.right; ++x) {
            // The shape's top byte is the coverage: at 255 the preview pixel is copied, at 0 the
            // target is left as it is, and between them the two are blended.
            const uint32_t alpha = uint32_t(m[x]) >> 24;
            if (alpha == 255) {
                out[x] = in[x];
            } else if (alpha != 0) {
                CPixel::Blend255Proc(&out[x], int32_t(alpha), in[x]);
            }
        }
    }
    return eNoError;
}
