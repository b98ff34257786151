#include "platform/detail/X11ErrorGuard.h"

#include <X11/Xproto.h>

namespace {

XErrorHandler s_pPrevious = nullptr;

int Handler(Display* display, XErrorEvent* error) {
    if (error && X11ErrorGuard::PassedOver(*error)) {
        return 0;
    }
    return s_pPrevious ? s_pPrevious(display, error) : 0;
}

} // namespace

bool X11ErrorGuard::PassedOver(const XErrorEvent& error) {
    return error.error_code == BadWindow &&
           (error.request_code == X_ChangeProperty || error.request_code == X_SendEvent);
}

void X11ErrorGuard::Install() {
    // SDL puts its own back when its video ends, so a later start installs
    // this again; it never chains to itself.
    const XErrorHandler current = XSetErrorHandler(&Handler);
    if (current != &Handler) {
        s_pPrevious = current;
    }
}
