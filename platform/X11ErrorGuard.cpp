#include "platform/detail/X11ErrorGuard.h"

#include <X11/Xproto.h>

#include <atomic>

namespace {

XErrorHandler s_pPrevious = nullptr;
std::atomic<uint32_t> s_nPassedOver{0};

int Handler(Display* display, XErrorEvent* error) {
    if (error && X11ErrorGuard::PassedOver(*error)) {
        s_nPassedOver.fetch_add(1, std::memory_order_relaxed);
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

uint32_t X11ErrorGuard::PassedOverCount() {
    return s_nPassedOver.load(std::memory_order_relaxed);
}
