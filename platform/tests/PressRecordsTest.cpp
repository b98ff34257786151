// A press handled by a loop that polls while the button is held, through
// the real application object, its window and its input queue: input that
// came while the program was busy (queued before the press is handled) is
// judged press by press, each by its own moves, release and modifiers, in
// the order it came; each look follows the press to where its records have
// come now, however many wait.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/Input.h"
#include "platform/detail/InputQueue.h"
#include "testsupport/platform/HeadlessWindow.h"

namespace {

// What one press's handler saw: the pointer at every look while held, the
// place and Alt of its release.
struct SPressSeen {
    std::string button;
    std::vector<gCPoint> held;
    gCPoint released;
    bool alt = false;
};

class PressRecords : public HeadlessWindow {
protected:
    void SetUp() override {
        HeadlessWindow::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // At (0, kMenuBar): window points are desktop points less that.
        ASSERT_NE(MakeMain(0, gCRPoint(640, 480), gCRPoint(0, 0)), nullptr);
        Focus();
        backdrop->m_OnEvent = [this] { Track(); };
    }

    // A press's handler: it follows the pointer while its button is held,
    // then asks where and with what it was released.
    void Track() {
        const std::string& last = backdrop->m_aEvents.back();
        const bool left = last.rfind("LDown", 0) == 0;
        if (!left && last.rfind("RDown", 0) != 0) {
            return;
        }
        SPressSeen seen;
        seen.button = left ? "left" : "right";
        const gCPoint origin = Desktop(gCPoint(0, 0));
        // Every case queues the release: a press still held after this
        // many looks is a failure, not a hang.
        for (int32_t looks = 0; looks < 100; ++looks) {
            if (!(left ? app.LButtonStillDown() : app.RButtonStillDown())) {
                break;
            }
            seen.held.push_back(app.CursorLoc() - origin);
        }
        seen.released = app.CursorLocAtRelease() - origin;
        seen.alt = app.IsKeyDownAtRelease(kKeyOption) != 0;
        m_aPresses.push_back(seen);
    }

    gCPoint Desktop(gCPoint inWindow) const { return inWindow + Main()->ContentOrigin(); }

    std::vector<SPressSeen> m_aPresses;
};

// Every record of the hand's input queued before the program looks, then
// handed over at once, as a busy program meets it.
TEST_F(PressRecords, EachPressIsJudgedByItsOwnRecords) {
    const gCPoint a(100, 100), b(300, 200);
    const struct {
        const char* name;
        std::function<void(CInputScript&)> hand;
        std::vector<SPressSeen> expected;
    } kCases[] = {
        {"a tap, then a click elsewhere",
         [&](CInputScript& s) { s.Move(a).Click(a).Move(b).Click(b); },
         {{"left", {}, a, false}, {"left", {}, b, false}}},
        // A drag that came whole is followed to its release at the first
        // look.
        {"a drag that came whole with its release",
         [&](CInputScript& s) { s.Move(a).Drag(a, gCPoint(130, 120), 3); },
         {{"left", {}, {130, 120}, false}}},
        {"a drag, then a click elsewhere",
         [&](CInputScript& s) { s.Move(a).Drag(a, gCPoint(120, 100), 2).Move(b).Click(b); },
         {{"left", {}, {120, 100}, false}, {"left", {}, b, false}}},
        {"a right drag with a left click during it",
         [&](CInputScript& s) {
             s.Move(a).Press(a, kButtonSecondary).Move(gCPoint(110, 100)).Click(gCPoint(110, 100));
             s.Move(gCPoint(120, 100)).Release(gCPoint(120, 100), kButtonSecondary);
         },
         // The left click is handled once the right press has been, in its
         // turn.
         {{"right", {}, {120, 100}, false}, {"left", {}, gCPoint(110, 100), false}}},
        {"a release with Alt, then a click without",
         [&](CInputScript& s) {
             s.Move(a).Press(a).Release(a, kButtonPrimary, kModOption).Move(b).Click(b);
         },
         {{"left", {}, a, true}, {"left", {}, b, false}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        m_aPresses.clear();
        CInputScript script = Script();
        c.hand(script);
        script.Run();
        ASSERT_EQ(m_aPresses.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            SCOPED_TRACE(i);
            const SPressSeen& seen = m_aPresses[i];
            const SPressSeen& expected = c.expected[i];
            EXPECT_EQ(seen.button, expected.button);
            EXPECT_EQ(seen.held, expected.held);
            EXPECT_EQ(seen.released, expected.released);
            EXPECT_EQ(seen.alt, expected.alt);
        }
        EXPECT_EQ(app.Input().GetCount(), 0) << "every record reached the window";
    }
}

// A press still held when it is handled: its loop goes on as long as the
// hand holds it. Each look follows it to where its records have come now,
// passing over every move that waits, and keeps how far those moves went;
// it ends at its release when that comes.
TEST_F(PressRecords, EachLookFollowsThePressToWhereItsRecordsHaveCome) {
    const gCPoint a(50, 60), b(70, 60);
    const auto right = [a](int32_t dx) { return gCPoint(a.x + dx, a.y); };
    bool handled = false;
    backdrop->m_OnEvent = [&] {
        if (handled || backdrop->m_aEvents.back().rfind("LDown", 0) != 0) {
            return;
        }
        handled = true;
        const gCPoint origin = Desktop(gCPoint(0, 0));
        gCPoint first;
        EXPECT_EQ(app.LButtonStillDown(), 1);
        EXPECT_EQ(app.LButtonStillDown(), 1) << "nothing came: still held";
        EXPECT_EQ(app.CursorLocAtRelease() - origin, a) << "not released yet: where it is";
        EXPECT_EQ(app.PressWentPast(0, 0, first), 0) << "it has not moved";
        // Out 40 pixels right a pixel at a time and back to 2, a thousand
        // moves in all, queued before the next look.
        CInputScript moves = Script();
        gCPoint last;
        for (int32_t i = 0; i < 1000; ++i) {
            const int32_t phase = i % 78; // 1..40 out, then 39..2 back
            last = right(phase < 40 ? phase + 1 : 79 - phase);
            moves.Move(last);
        }
        EXPECT_EQ(app.LButtonStillDown(), 1);
        EXPECT_EQ(app.Input().UnreadCount(), 0) << "one look read them all";
        EXPECT_EQ(app.CursorLoc() - origin, last);
        ASSERT_EQ(app.PressWentPast(3, 3, first), 1);
        EXPECT_EQ(first - origin, right(4)) << "the first place past 3";
        ASSERT_EQ(app.PressWentPast(39, 39, first), 1);
        EXPECT_EQ(first - origin, right(40));
        EXPECT_EQ(app.PressWentPast(40, 0, first), 0) << "never past 40, never off its row";
        Script().Move(b).Release(b).Move(a).Click(a); // queued, not yet handled
        EXPECT_EQ(app.LButtonStillDown(), 0) << "its release came";
        EXPECT_EQ(app.CursorLoc() - origin, b);
        EXPECT_EQ(app.CursorLocAtRelease() - origin, b);
        EXPECT_EQ(app.LButtonStillDown(), 0) << "a later press is not this one";
    };
    Script().Move(a).Press(a).Run();
    EXPECT_TRUE(handled);
    EXPECT_EQ(backdrop->m_aEvents.back(), "LUp 50,60");
    EXPECT_EQ(app.Input().GetCount(), 0);
    gCPoint first;
    EXPECT_EQ(app.PressWentPast(0, 0, first), 0) << "no press is handled";
}

} // namespace
