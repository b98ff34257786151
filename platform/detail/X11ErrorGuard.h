#pragma once
// Xlib ends the process on any error a request of ours meets, unless a
// handler says otherwise. Some errors come from another program's going:
// the clipboard's answer (and a drop's) is written to a window of the
// program that asked, which may have closed before the answer arrives, and
// writing to it then fails with BadWindow. That costs nothing but the
// answer, so the program goes on rather than end with the painting unsaved.
// Every other error still goes to the handler in place before (SDL's, which
// ends the process as Xlib does).

#include <X11/Xlib.h>

#include <cstdint>

namespace X11ErrorGuard {

// Whether the error is one a closed asker causes: BadWindow on a property
// change or a sent event.
bool PassedOver(const XErrorEvent& error);

// Puts the handler in place over the one there now, unless it is there.
void Install();

// How many errors the handler has passed over since the process started.
uint32_t PassedOverCount();

} // namespace X11ErrorGuard
