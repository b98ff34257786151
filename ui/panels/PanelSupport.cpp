/*
 * Passes the panels' press loops through to the application services. Each query answers false or
 * a default point when no services are registered, and each action then does nothing. It also
 * gives widgets their animation step and leaves confirming a press to PressTracking.
 */
#include "ui/panels/PanelSupport.h"

#include <cstdint>
#include <new>

#include "foundation/AppServices.h"
#include "ui/panels/PanelHighlight.h"
#include "ui/panels/PressTracking.h"
#include "widgets/Backdrop.h"
#include "widgets/Widget.h"

namespace PanelSupport {

bool OnHolder(CWidget* widget, gCPoint at) {
    // A null widget, or one without a parent, has no holder and so is never "on" it.
    CWidget* holder = widget ? widget->Parent() : nullptr;
    if (!holder) {
        return false;
    }
    // The holder's own area starts at its origin, then goes into backdrop terms so it can be
    // compared with the backdrop point.
    gCRect area(0, 0, holder->Width(), holder->Height());
    holder->LocalToBackdrop(area);
    return area.Contains(at);
}

bool ButtonHeld() {
    CAppServices* services = CAppServices::Get();
    return services && services->LButtonStillDown();
}

void Heartbeat() {
    if (CAppServices* services = CAppServices::Get()) {
        (void)services->AppHeartbeat(); // a beat that fails still lets the press end
    }
}

void WaitForInput() {
    if (CAppServices* services = CAppServices::Get()) {
        services->WaitForInput();
    }
}

gCPoint Cursor() {
    CAppServices* services = CAppServices::Get();
    return services ? services->CursorLoc() : gCPoint();
}

gCPoint ReleasePoint() {
    CAppServices* services = CAppServices::Get();
    return services ? services->CursorLocAtRelease() : gCPoint();
}

bool WentPast(int32_t across, gCPoint& first) {
    CAppServices* services = CAppServices::Get();
    // The vertical limit is INT32_MAX, so only horizontal travel counts as going past.
    return services && services->PressWentPast(across, INT32_MAX, first);
}

error GiveStep(CWidget* widget, float start, float target, float stepInterval) {
    auto* step = new (std::nothrow) CTimeStepObject(start, target, stepInterval, 1.0f, 1);
    if (!step) {
        // On failure the widget's user object 0 is left untouched.
        return eCreateFailed;
    }
    widget->SetUserObject(0, step); // the widget owns it from here
    return eNoError;
}

bool Confirmed(CBackdrop* backdrop, CWidget* widget) {
    return PressTracking::ReleasedOn(backdrop, widget);
}

} // namespace PanelSupport
