// The right button on the canvas (a click toggles the panels, a drag pans)
// and the pan loops of the interface's pan control.

#include <cstdint>
#include <cstdlib>

#include "foundation/AppServices.h"
#include "paint/canvas/Canvas.h"
#include "paint/canvas/detail/CanvasInputSupport.h"
#include "widgets/Backdrop.h"
#include "widgets/Widget.h"

namespace {

// A right drag turns into a pan once it has gone further than this from
// the press in x or in y.
constexpr int32_t kPanThreshold = 3;

} // namespace

error CCanvas::CanvasRDown(void* user, CWidget* widget, CWidget*& capture, gCPoint& point) {
    CCanvas* canvas = static_cast<CCanvas*>(user);
    if (!canvas || !widget) {
        return eBadParameter;
    }
    if (!canvas->m_fRightPressEnabled) {
        return eNoError;
    }
    capture = widget;
    CAppServices* app = CAppServices::Get();
    CBackdrop* backdrop = CanvasInput::BackdropOf(widget);
    // The drag is measured from the press's own place, on the desktop: a
    // busy program handles the press once the pointer has moved on, and the
    // painting follows the whole drag from where the button went down.
    gCPoint start = point;
    widget->LocalToDesktop(start);
    gCPoint anchor = start;
    // Only a widget that went modal is taken off the stack again.
    const bool modal = backdrop && backdrop->DoModal(widget) == eNoError;
    bool dragging = false;
    // The pointer at `at`: past the threshold the press is a drag, also
    // one that went past it between two looks and came back, and the
    // painting follows it.
    const auto follow = [&](gCPoint at) {
        gCPoint first;
        if (!dragging && (std::abs(int64_t(at.x) - start.x) > kPanThreshold ||
                          std::abs(int64_t(at.y) - start.y) > kPanThreshold ||
                          (app && app->PressWentPast(kPanThreshold, kPanThreshold, first)))) {
            dragging = true;
        }
        if (dragging && at != anchor) {
            // Moving only invalidates; the constraint's redraw shows it.
            (void)widget->MoveRelative(at.x - anchor.x, at.y - anchor.y, 0);
            anchor = at;
            canvas->ConstrainCanvasToBackdrop(1);
        }
    };
    while (app && app->RButtonStillDown()) {
        follow(app->CursorLoc());
        (void)app->AppHeartbeat(); // a failed tick is the heartbeat's own to show
    }
    if (app) {
        // The drag ends where the button went up.
        follow(app->CursorLocAtRelease());
    }
    if (modal) {
        backdrop->EndModal();
    }
    if (!dragging && backdrop) {
        // The widget under the pointer where the button went up, also for a
        // click so quick that no beat ran while it was held.
        if (app) {
            backdrop->PassRolloverTestAt(app->CursorLocAtRelease());
        }
        if (backdrop->WidgetRollover() == widget) {
            // A right click on the canvas hides or shows the panels.
            (void)canvas->SetUIData(eCmdTogglePanels, canvas, 0);
        }
    }
    return eNoError;
}

error CCanvas::DragCanvas() {
    CWidget* widget = m_pCanvasWidget;
    CAppServices* app = CAppServices::Get();
    if (!widget || !app) {
        return eNoError;
    }
    CBackdrop* backdrop = CanvasInput::BackdropOf(widget);
    // From the press's own place: a busy program handles the press once the
    // pointer has moved on.
    gCPoint anchor = app->CursorLoc();
    const bool modal = backdrop && backdrop->DoModal(widget) == eNoError;
    const auto follow = [&](gCPoint at) {
        if (at != anchor) {
            (void)widget->MoveRelative(at.x - anchor.x, at.y - anchor.y,
                                       0); // the constraint's redraw shows it
            anchor = at;
            ConstrainCanvasToBackdrop(1);
        }
    };
    while (app->LButtonStillDown()) {
        follow(app->CursorLoc());
        // Every round, so the application keeps ticking while the pen
        // rests.
        (void)app->AppHeartbeat(); // a failed tick is the heartbeat's own to show
    }
    follow(app->CursorLocAtRelease()); // the drag ends where the button went up
    if (modal) {
        backdrop->EndModal();
    }
    return eNoError;
}

error CCanvas::DoMoveLoop() {
    CWidget* widget = m_pCanvasWidget;
    CAppServices* app = CAppServices::Get();
    if (!widget || !app) {
        return eNoError;
    }
    gCPoint anchor = app->CursorLoc();
    do {
        const gCPoint at = app->CursorLoc();
        // A failed redraw leaves the area dirty for the next.
        (void)widget->MoveRelative(at.x - anchor.x, at.y - anchor.y, 1);
        anchor = at;
    } while (app->RButtonStillDown());
    return eNoError;
}
