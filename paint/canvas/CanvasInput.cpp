// The canvas's side of painting: the press handlers on its widget and the
// modal stroke loop that feeds the current tool every pen sample while the
// button is held. The colour picks are in CanvasInputPick.cpp, the right
// button and the pan loops in CanvasInputPan.cpp, the second engine's dab
// save and the scripted stroke in CanvasInputDab.cpp.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/AppServices.h"
#include "foundation/Clock.h"
#include "foundation/Input.h"
#include "foundation/Rounding.h"
#include "paint/Backbone.h"
#include "paint/ChannelValue.h"
#include "paint/Pressure.h"
#include "paint/canvas/Canvas.h"
#include "paint/canvas/detail/CanvasInputSupport.h"
#include "paint/canvas/detail/PenStill.h"
#include "paint/strokes/PaintTool.h"
#include "widgets/Backdrop.h"
#include "widgets/Widget.h"

namespace {

// The longest a look spends on the samples that wait: a display refresh.
constexpr uint64_t kLookMicroseconds = 16667;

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
    const bool queued = tablet && tablet->QueuesSamples();

    // The press's own sample when the queue holds it (what came before it
    // belonged to earlier gestures); else the newest. Its own end of the pen
    // picks the tool: the eraser only for a pen sample from the eraser end,
    // never for the mouse, whatever the pen did before.
    CInputSample press;
    bool pressTaken = false;
    if (queued) {
        Flush(tablet);
        pressTaken = tablet->TakeSample(press) && press.edge == 1;
    }
    CTabletPoint sample;
    sample.pressure = 0.0f;
    int32_t inverted = 0;
    int32_t mouse = 0;
    if (pressTaken && !press.mouse) {
        sample = press.point;
        inverted = press.fEraser;
        sample.x -= float(origin.x);
        sample.y -= float(origin.y);
    } else if (!pressTaken && CanvasInput::ReadPoint(tablet, sample) == 0) {
        sample.x -= float(origin.x);
        sample.y -= float(origin.y);
        // The end of the pen that gave the newest sample.
        inverted = CTabletPoint::m_fInverted;
    } else {
        sample.x = float(point.x);
        sample.y = float(point.y);
        sample.pressure = 0.0f;
        mouse = 1;
    }
    sample.x /= scale;
    sample.y /= scale;

    CPaintTool* tool = inverted ? m_pEraser : m_pCurrentTool;
    if (!tool) {
        Flush(tablet);
        return eNoError;
    }
    SStrokeInput input{widget, tool, tablet, app, origin, desktop, scale, queued};
    return PaintStroke(input, sample, pressTaken ? press.microseconds : gCClock::Microseconds(),
                       mouse);
}

struct CCanvas::SStrokeState {
    // The last sample the tool moved to, in widget coordinates before the
    // scale, and whether the mouse gave it.
    CTabletPoint last;
    int32_t mouse = 0;
    CPenStill pen;
    // The tool has heard of a stop where the pen is.
    bool rested = false;
    // The queue brought the release.
    bool released = false;
    CInputSample release;
};

error CCanvas::PaintStroke(const SStrokeInput& in, CTabletPoint& sample, uint64_t pressed,
                           int32_t mouse) {
    CPaintTool* tool = in.tool;
    m_fStrokeRunning = 1;
    tool->BeginStroke();
    if (const int32_t e = SetUIData(eCmdStrokeStart, this, 0)) {
        tool->EndStroke();
        m_fStrokeRunning = 0;
        return error(e);
    }

    StartProtect();
    SStrokeState state;
    // Until the first look, the pen is where it was pressed, at the
    // pressure a move there has.
    state.last.x = sample.x * in.scale;
    state.last.y = sample.y * in.scale;
    state.last.pressure = mouse
                              ? MousePressure(tool->StrokeTraits().mouse, CTabletSource::m_rWeight)
                              : sample.pressure;
    state.mouse = mouse;
    state.pen.Start(sample.x, sample.y, pressed);
    tool->SetSampleTime(pressed);
    error e = tool->ToolDown(in.widget, this, sample);
    if (e == eNoError) {
        e = StrokeSamples(in, state);
    }
    if (e == eNoError) {
        e = StrokeRelease(in, state);
    }
    EndStroke(in, e);
    return e;
}

int32_t CCanvas::ReadStrokeSample(const SStrokeInput& in, CTabletPoint& sample, int32_t released) {
    CInputSample read;
    read.mouse = CanvasInput::ReadPoint(in.tablet, read.point) != 0 ? 1 : 0;
    if (read.mouse) {
        // The pointer where the button went up, not where it has moved on
        // to since.
        const gCPoint at = !in.app    ? gCPoint()
                           : released ? in.app->CursorLocAtRelease()
                                      : in.app->CursorLoc();
        read.point.x = float(at.x);
        read.point.y = float(at.y);
    }
    return QueuedStrokeSample(in, read, sample);
}

int32_t CCanvas::QueuedStrokeSample(const SStrokeInput& in, const CInputSample& queued,
                                    CTabletPoint& sample) {
    sample = queued.point;
    if (queued.mouse) {
        sample.x = float(int64_t(queued.point.x) + in.desktop.x);
        sample.y = float(int64_t(queued.point.y) + in.desktop.y);
        sample.pressure = MousePressure(in.tool->StrokeTraits().mouse, CTabletSource::m_rWeight);
    }
    sample.x -= float(in.origin.x);
    sample.y -= float(in.origin.y);
    return queued.mouse ? 1 : 0;
}

error CCanvas::StrokeMove(const SStrokeInput& in, CTabletPoint& sample, uint64_t t) {
    m_rPenPressure = sample.pressure;
    // The interface hides the panels under the pen; nothing to act on.
    (void)SetUIData(eCmdStrokePoint, this, ChannelValueOf(&sample.x));
    sample.x /= in.scale;
    sample.y /= in.scale;
    in.tool->SetSampleTime(t);
    return in.tool->ToolMove(in.widget, this, sample);
}

error CCanvas::StrokeSample(const SStrokeInput& in, SStrokeState& state, CTabletPoint sample,
                            uint64_t t) {
    if (state.mouse) {
        in.tool->RaiseStrokeCap();
    }
    float x = sample.x / in.scale, y = sample.y / in.scale;
    bool rest = false;
    if (state.pen.Take(x, y, t)) {
        state.rested = false;
    } else {
        // Where the pen is taken to be, at this sample's pressure.
        sample.x = x * in.scale;
        sample.y = y * in.scale;
        if (!state.rested && state.pen.Stopped(t)) {
            rest = state.rested = true;
        }
    }
    state.last = sample;
    if (const error e = StrokeMove(in, sample, t); e != eNoError) {
        return e;
    }
    // The tool hears of a stop once, after the move that found it.
    return rest ? in.tool->ToolRest(in.widget, this, sample) : eNoError;
}

error CCanvas::StrokeLook(const SStrokeInput& in, SStrokeState& state, int32_t last) {
    if (!in.queued) {
        if (last) {
            return eNoError;
        }
        CTabletPoint sample;
        state.mouse = ReadStrokeSample(in, sample, 0);
        return StrokeSample(in, state, sample, gCClock::Microseconds());
    }
    // Every sample the window received since the last look, each at its
    // own time: a busy moment loses none of the hand's moves. While the
    // button is held, a backlog that takes long to paint is taken over
    // several looks, so the window still has its turn once a display
    // refresh; once it is up, all of it.
    bool taken = false;
    CInputSample queued;
    const uint64_t start = gCClock::Microseconds();
    while (!state.released &&
           (last || !taken || gCClock::Microseconds() - start < kLookMicroseconds) &&
           in.tablet->TakeSample(queued)) {
        if (queued.edge == -1) {
            state.released = true;
            state.release = queued;
            break;
        }
        CTabletPoint sample;
        state.mouse = QueuedStrokeSample(in, queued, sample);
        if (const error e = StrokeSample(in, state, sample, queued.microseconds); e != eNoError) {
            return e;
        }
        taken = true;
    }
    if (taken || state.released || last) {
        return eNoError;
    }
    // Nothing new: the pen is where it was, and still for longer.
    return StrokeSample(in, state, state.last, gCClock::Microseconds());
}

error CCanvas::StrokeSamples(const SStrokeInput& in, SStrokeState& state) {
    for (;;) {
        if (const error e = StrokeLook(in, state, 0); e != eNoError) {
            return e;
        }
        if (state.released) {
            return eNoError;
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
        if (!ButtonHeld(in.tablet, in.app)) {
            // The moves that came with the release, up to it.
            return StrokeLook(in, state, 1);
        }
    }
}

error CCanvas::StrokeRelease(const SStrokeInput& in, SStrokeState& state) {
    CTabletPoint up;
    const int32_t mouse =
        state.released ? QueuedStrokeSample(in, state.release, up) : ReadStrokeSample(in, up, 1);
    CTabletPoint end = state.last;
    end.x /= in.scale;
    end.y /= in.scale;
    float x = up.x / in.scale, y = up.y / in.scale;
    CPenStill pen = state.pen;
    const uint64_t lifted = state.released ? state.release.microseconds : gCClock::Microseconds();
    if (pen.Take(x, y, lifted)) {
        // The release came with moves the loop never saw (a busy moment
        // lets the rest of a drag and its release arrive together, or the
        // service keeps only the newest sample): the stroke runs on to
        // where the button went up before it ends.
        CTabletPoint move = up;
        move.x = x * in.scale;
        move.y = y * in.scale;
        if (mouse) {
            in.tool->RaiseStrokeCap();
        }
        if (const error e = StrokeMove(in, move, lifted); e != eNoError) {
            return e;
        }
        end = move;
        state.rested = false;
    }
    // The pen stopped where the button went up: the stretch still waiting
    // for a successor is laid to there, as a rest lays it, whenever the
    // release came. Without it a drag seen only at its release ends as one
    // dab, and a long last stretch goes unpainted.
    if (!state.rested) {
        if (const error e = in.tool->ToolRest(in.widget, this, end); e != eNoError) {
            return e;
        }
    }
    if (mouse) {
        up.pressure = 0.0f;
    }
    m_rPenPressure = up.pressure;
    // Lifted within half a canvas pixel of where it rests, the pen lifts
    // there: the end shown is the stroke's end.
    up.x = x;
    up.y = y;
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
