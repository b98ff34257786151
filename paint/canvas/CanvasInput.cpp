// The canvas's side of painting: the press handlers on its widget and the
// modal stroke loop that feeds the current tool every pen sample while the
// button is held. The colour picks are in CanvasInputPick.cpp, the right
// button and the pan loops in CanvasInputPan.cpp, the second engine's dab
// save and the scripted stroke in CanvasInputDab.cpp.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/AppServices.h"
#include "foundation/Clock.h"
#include "foundation/Input.h"
#include "foundation/Rounding.h"
#include "paint/Backbone.h"
#include "paint/ChannelValue.h"
#include "paint/Pressure.h"
#include "paint/canvas/Canvas.h"
#include "paint/canvas/detail/CanvasInputSupport.h"
#include "paint/strokes/PaintTool.h"
#include "paint/strokes/PenPauses.h"
#include "widgets/Backdrop.h"
#include "widgets/Widget.h"

namespace {

// A pen that has not moved for a display refresh (60 Hz) has stopped; so
// has one that has stayed put well past its pauses between moves, though
// never sooner than this (a pen reporting at 1 kHz stops within a few
// milliseconds).
constexpr uint64_t kPenRestMicroseconds = 16667;
constexpr uint64_t kShortestPenRest = 2000;

int32_t ButtonHeld(CTabletSource* tablet, CAppServices* app) {
    if (tablet) {
        return tablet->ButtonDown();
    }
    return app ? app->LButtonDown() : 0;
}

void Flush(CTabletSource* tablet) {
    if (tablet) {
        tablet->FlushQueue();
    }
}

} // namespace

CTabletSource* CanvasInput::Tablet(CSMKBackbone* backbone) {
    return backbone ? backbone->TabletServices() : nullptr;
}

int32_t CanvasInput::ReadPoint(CTabletSource* tablet, CTabletPoint& sample) {
    return tablet ? tablet->GetPoint(sample) : 1;
}

CWidget* CanvasInput::Root(CWidget* widget) {
    CWidget* root = widget;
    while (root && root->Parent()) {
        root = root->Parent();
    }
    return root;
}

CBackdrop* CanvasInput::BackdropOf(CWidget* widget) {
    return dynamic_cast<CBackdrop*>(Root(widget));
}

gCPoint CanvasInput::DesktopOffset(CWidget* widget) {
    gCPoint offset;
    if (CWidget* root = Root(widget)) {
        root->DesktopToLocal(offset);
    }
    return offset;
}

bool CanvasInput::ScaleUsable(float scale) {
    return std::isfinite(scale) && scale > 0.0f;
}

error CCanvas::SetupCanvasWidget(CWidget* widget) {
    if (!widget) {
        return eBadParameter;
    }
    m_pCanvasWidget = widget;
    // This platform's tablet service never delivers presses itself, so the
    // left press is always the canvas's own handler.
    widget->SetButtonDownL(&CCanvas::CanvasLDown, this);
    widget->SetButtonDownR(&CCanvas::CanvasRDown, this);
    return AttachCanvasWidget(widget);
}

int32_t CCanvas::CanvasPress() {
    CWidget* widget = m_pCanvasWidget;
    CWidget* parent = widget ? widget->Parent() : nullptr;
    if (!parent) {
        return 0;
    }
    CTabletPoint sample;
    if (const int32_t r = CanvasInput::ReadPoint(CanvasInput::Tablet(m_pBackbone), sample)) {
        return r;
    }
    // A position far off (or not a number) lands off every widget.
    const gCPoint at(RoundToInt32(sample.x, -CanvasInput::kPenLimit, CanvasInput::kPenLimit),
                     RoundToInt32(sample.y, -CanvasInput::kPenLimit, CanvasInput::kPenLimit));
    gCPoint local = at;
    widget->BackdropToLocal(local);
    gCPoint inParent = at;
    parent->BackdropToLocal(inParent);
    if (parent->WidgetAtPoint(inParent) != widget) {
        return 0;
    }
    CWidget* capture = nullptr;
    return CanvasLDown(this, widget, capture, local);
}

error CCanvas::CanvasLDown(void* user, CWidget* widget, CWidget*& capture, gCPoint& point) {
    CCanvas* canvas = static_cast<CCanvas*>(user);
    if (!canvas || !widget) {
        return eBadParameter;
    }
    canvas->m_rPenPressure = kPressPressure;
    capture = widget;
    // No right press while the left one runs, whichever way it ends.
    struct SRightPressBack {
        CCanvas& canvas;
        ~SRightPressBack() { canvas.m_fRightPressEnabled = 1; }
    } back{*canvas};
    canvas->m_fRightPressEnabled = 0;
    return canvas->LeftPress(widget, point);
}

error CCanvas::LeftPress(CWidget* widget, gCPoint& point) {
    CAppServices* app = CAppServices::Get();
    if (app && app->IsAltKeyDown()) {
        PickScreenColour(widget);
        return eNoError;
    }
    // A scale that is not positive and finite has no canvas point under
    // the pen: the press paints nothing.
    const float scale = m_rDisplayScale;
    if (!CanvasInput::ScaleUsable(scale)) {
        return eNoError;
    }
    if (const error e = CheckForCloneColour(point); e != eNoError) {
        return e;
    }
    CTabletSource* tablet = CanvasInput::Tablet(m_pBackbone);
    gCPoint origin;
    widget->LocalToBackdrop(origin);
    const gCPoint desktop = CanvasInput::DesktopOffset(widget);

    CTabletPoint sample;
    sample.pressure = 0.0f;
    if (CanvasInput::ReadPoint(tablet, sample) == 0) {
        sample.x -= float(origin.x);
        sample.y -= float(origin.y);
    } else {
        sample.x = float(point.x);
        sample.y = float(point.y);
        sample.pressure = 0.0f;
    }
    sample.x /= scale;
    sample.y /= scale;

    CPaintTool* tool = CTabletPoint::m_fInverted ? m_pEraser : m_pCurrentTool;
    if (!tool) {
        Flush(tablet);
        return eNoError;
    }
    SStrokeInput input{widget, tool, tablet, app, origin, desktop, scale};
    return PaintStroke(input, sample);
}

error CCanvas::PaintStroke(const SStrokeInput& in, CTabletPoint& sample) {
    CPaintTool* tool = in.tool;
    m_fStrokeRunning = 1;
    tool->BeginStroke();
    if (const int32_t e = SetUIData(eCmdStrokeStart, this, 0)) {
        tool->EndStroke();
        m_fStrokeRunning = 0;
        return error(e);
    }

    StartProtect();
    error e = tool->ToolDown(in.widget, this, sample);
    bool rested = false;
    if (e == eNoError) {
        e = StrokeSamples(in, sample, rested);
    }
    if (e == eNoError) {
        e = StrokeRelease(in, sample, rested);
    }
    EndStroke(in, e);
    return e;
}

int32_t CCanvas::ReadStrokeSample(const SStrokeInput& in, CTabletPoint& sample, int32_t released) {
    const int32_t mouse = CanvasInput::ReadPoint(in.tablet, sample) != 0;
    if (mouse) {
        // The pointer where the button went up, not where it has moved on
        // to since.
        const gCPoint at = !in.app ? gCPoint()
                           : released ? in.app->CursorLocAtRelease()
                                      : in.app->CursorLoc();
        sample.x = float(int64_t(at.x) + in.desktop.x);
        sample.y = float(int64_t(at.y) + in.desktop.y);
        sample.pressure = MousePressure(in.tool->StrokeTraits().mouse, CTabletSource::m_rWeight);
    }
    sample.x -= float(in.origin.x);
    sample.y -= float(in.origin.y);
    return mouse;
}

error CCanvas::StrokeMove(const SStrokeInput& in, CTabletPoint& sample) {
    m_rPenPressure = sample.pressure;
    // The interface hides the panels under the pen; nothing to act on.
    (void)SetUIData(eCmdStrokePoint, this, ChannelValueOf(&sample.x));
    sample.x /= in.scale;
    sample.y /= in.scale;
    return in.tool->ToolMove(in.widget, this, sample);
}

error CCanvas::StrokeSamples(const SStrokeInput& in, CTabletPoint& sample, bool& rested) {
    // Where the pen was last seen to move, and its pauses between moves; a
    // pen that stays put past them has stopped, and the tool hears of it
    // once, after the move that found it there. The first look is a move.
    float lastX = std::numeric_limits<float>::quiet_NaN(), lastY = lastX;
    CPenPauses pauses;
    rested = false;
    do {
        if (ReadStrokeSample(in, sample, 0)) {
            in.tool->RaiseStrokeCap();
        }
        const uint64_t now = gCClock::Microseconds();
        bool rest = false;
        if (sample.x != lastX || sample.y != lastY) {
            // The press to the first look is no pause between moves.
            if (std::isnan(lastX)) {
                pauses.Start(now);
            } else {
                pauses.Moved(now);
            }
            lastX = sample.x;
            lastY = sample.y;
            rested = false;
        } else if (!rested && pauses.Stopped(now, kShortestPenRest, kPenRestMicroseconds)) {
            rest = rested = true;
        }
        if (const error e = StrokeMove(in, sample); e != eNoError) {
            return e;
        }
        if (rest) {
            if (const error e = in.tool->ToolRest(in.widget, this, sample); e != eNoError) {
                return e;
            }
        }
        if (in.app) {
            // A stroke with nothing to paint until the pen moves or lifts
            // (its end shown at a resting pen, a press held still) waits
            // for it: the loop sleeps until input comes rather than keep a
            // processor busy looking.
            if (in.tool->StrokeIdle()) {
                in.app->WaitForInput();
            }
            (void)in.app->PumpMessage(); // answers 0
        }
    } while (ButtonHeld(in.tablet, in.app));
    return eNoError;
}

error CCanvas::StrokeRelease(const SStrokeInput& in, const CTabletPoint& last, bool rested) {
    CTabletPoint end = last;
    CTabletPoint up;
    const int32_t mouse = ReadStrokeSample(in, up, 1);
    if (up.x / in.scale != last.x || up.y / in.scale != last.y) {
        // The release came with moves the loop never saw (a busy moment
        // lets the rest of a drag and its release arrive together): the
        // stroke runs on to where the button went up before it ends.
        CTabletPoint move = up;
        if (mouse) {
            in.tool->RaiseStrokeCap();
        }
        if (const error e = StrokeMove(in, move); e != eNoError) {
            return e;
        }
        end = move;
        rested = false;
    }
    // The pen stopped where the button went up: the stretch still waiting
    // for a successor is laid to there, as a rest lays it, whenever the
    // release came. Without it a drag seen only at its release (a busy
    // program reads where the pointer is, not each move) ends as one dab,
    // and a long last stretch goes unpainted.
    if (!rested) {
        if (const error e = in.tool->ToolRest(in.widget, this, end); e != eNoError) {
            return e;
        }
    }
    if (mouse) {
        up.pressure = 0.0f;
    }
    m_rPenPressure = up.pressure;
    up.x /= in.scale;
    up.y /= in.scale;
    return in.tool->ToolUp(in.widget, this, up);
}

void CCanvas::EndStroke(const SStrokeInput& in, error result) {
    CPaintTool* tool = in.tool;
    if (result != eNoError && tool->DabEndDue()) {
        // The stroke broke off before the tool's end, or the end failed:
        // it is run here, inside the record, so its per-stroke state (the
        // mark in L3) is cleared and the next stroke starts clean. Its own
        // failure adds nothing to the one returned.
        (void)tool->DabEnd();
    }
    tool->EndStroke();
    EndProtect();
    m_fStrokeRunning = 0;
    // The backbone marks the project modified (and cleans the brush when
    // auto-clean is on); passed on, the interface brings its panels back.
    // Whatever it answers, the stroke is over.
    (void)SetBackboneData(eCmdStrokeEnd, this, tool->Type());
    Flush(in.tablet);
}
