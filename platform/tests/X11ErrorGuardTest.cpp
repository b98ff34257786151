// Which X errors the program goes on past: BadWindow on writing to another
// program's window (its answer to a program that has closed). Every other
// error stays the one Xlib's handler ends the process on.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include "platform/detail/X11ErrorGuard.h"

namespace {

TEST(X11ErrorGuard, OnlyBadWindowOnAnAnswerIsPassedOver) {
    struct Case {
        unsigned char error;
        unsigned char request;
        bool passedOver;
    };
    const Case cases[] = {
        {BadWindow, X_ChangeProperty, true}, {BadWindow, X_SendEvent, true},
        {BadWindow, X_MapWindow, false},     {BadWindow, X_GetProperty, false},
        {BadAlloc, X_ChangeProperty, false}, {BadMatch, X_SendEvent, false},
        {BadAtom, X_ChangeProperty, false},
    };
    for (const Case& c : cases) {
        XErrorEvent e{};
        e.error_code = c.error;
        e.request_code = c.request;
        EXPECT_EQ(X11ErrorGuard::PassedOver(e), c.passedOver)
            << int(c.error) << " on " << int(c.request);
    }
}

} // namespace
