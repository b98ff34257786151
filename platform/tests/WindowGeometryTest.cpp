/*
 * Checks where a window's content lands for each display mode, size and position, on a fake 1280 x
 * 1024 screen whose menu bar takes the top 24 rows. A table of cases runs through
 * GetWindowTargetSizeAndPosition, comparing the rectangle it returns, the window's full-screen
 * state afterwards and the menu-hidden flag it reports. The plain tests then apply modes and
 * sizes, and check resize events, painting, the heartbeat's rollover and teardown on quit. Each
 * test builds its main window through MakeMain first, and the backdrop's counters record what the
 * window did to it.
 */
#include <ostream>

#include "platform/tests/SDLEvents.h"
#include "testsupport/platform/HeadlessWindow.h"

namespace {

// The content rectangle of a display mode, on the fake screen, for a
// window of 800 x 600 whose content sits at (100, 150).
struct STargetCase {
    const char* name;
    // Bit 0x10 reads the size as fractions of the screen and 0x18 reads the position that way as
    // well; 0.25 of 1280 gives 320 wide.
    int32_t mode;
    gCRPoint size;
    gCRPoint position;
    int32_t menuHidden; // the window's OS-menu-hidden flag beforehand
    // Left, top, right, bottom: {10, 44, 810, 644} is 800 x 600 with its corner at (10, 44).
    gCRect expected;
    int32_t fullScreen;
};

void PrintTo(const STargetCase& c, std::ostream* os) {
    *os << c.name;
}

// Worked numbers: mode 6 at 1024 x 768 gives left (1280 - 1024) / 2 = 128 and top 24 + (1000 -
// 768) / 2 = 140. A fractional y of 0.5 is taken of the 1000 usable rows, plus 24, giving 524,
// while a height of 0.5 is taken of all 1024 rows, giving 512. A height of 1000 fills the usable
// rows and turns full screen, but 999 stays windowed.
const STargetCase kTargetCases[] = {
    {"OversizeIsFullScreenBelowTheMenuBar", 0, {5000, 5000}, {0, 0}, 0, {0, 24, 1280, 1024}, 1},
    {"OversizeWithTheMenuHiddenIsTheWholeScreen",
     0,
     {5000, 5000},
     {0, 0},
     1,
     {0, 0, 1280, 1024},
     1},
    {"FullScreenBit", 1, {10, 10}, {3, 3}, 1, {0, 0, 1280, 1024}, 1},
    {"ScreenLessMenuBarSwitchesToFullScreen", 0, {1280, 1000}, {0, 0}, 0, {0, 24, 1280, 1024}, 1},
    {"JustBelowTheUsableHeightStaysWindowed", 0, {1280, 999}, {0, 0}, 0, {0, 24, 1280, 1023}, 0},
    {"MinusOneSizeKeepsTheClientSize", 0, {-1, -1}, {10, 20}, 0, {10, 44, 810, 644}, 0},
    {"FractionsAreClampedToOne", 0x18, {1.5f, 0.5f}, {0.5f, 0.5f}, 0, {640, 524, 1920, 1036}, 0},
    {"FractionsBelowZeroAreClampedToZero", 0x10, {0.25f, -0.5f}, {7, 8}, 0, {7, 32, 327, 32}, 0},
    {"HalfPositionPutsTheCornerMidScreen",
     0x18,
     {0.25f, 0.5f},
     {0.5f, 0.5f},
     0,
     {640, 524, 960, 1036},
     0},
    {"NegativePositionIsDesktopZero", 0, {300, 200}, {-5, -5}, 0, {0, 0, 300, 200}, 0},
    {"MinusOnePositionKeepsThePlace", 0, {300, 200}, {-1, -1}, 0, {100, 150, 400, 350}, 0},
    {"CentredBelowTheMenuBar", 6, {1024, 768}, {-1, -1}, 0, {128, 140, 1152, 908}, 0},
    {"SizesRoundHalvesAwayFromZero", 0, {300.5f, 200.4f}, {0, 0}, 0, {0, 24, 301, 224}, 0},
};

class TargetRect : public HeadlessWindow, public ::testing::WithParamInterface<STargetCase> {};

TEST_P(TargetRect, MatchesTheTable) {
    const STargetCase& c = GetParam();
    // Position (100, 126) puts the content at (100, 150) because y is measured below the 24-row
    // menu bar; the assertion pins this before any case relies on it.
    CMacWindow* window = MakeMain(0, gCRPoint(800, 600), gCRPoint(100, 126));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->ContentOrigin(), gCPoint(100, 150));
    window->PresetOSMenuHidden(c.menuHidden);
    // Starts at -1 so that a call which never writes it fails the check below.
    int32_t menuHidden = -1;
    EXPECT_EQ(window->GetWindowTargetSizeAndPosition(c.mode, c.size, c.position, menuHidden),
              c.expected);
    EXPECT_EQ(window->IsFullScreen(), c.fullScreen);
    // The flag set beforehand comes back only when the result is full screen; a windowed result
    // reports 0.
    EXPECT_EQ(menuHidden, c.fullScreen ? c.menuHidden : 0);
}

INSTANTIATE_TEST_SUITE_P(Window, TargetRect, ::testing::ValuesIn(kTargetCases),
                         [](const auto& info) { return std::string(info.param.name); });

using Window = HeadlessWindow;

TEST_F(Window, TheApplicationsWindowFillsTheScreen) {
    // Mode 7 at 1024 x 768 with menu flag 0, as the application makes it.
    CMacWindow* window = MakeMain(7, gCRPoint(1024, 768), gCRPoint(-1, -1), 0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->ClientWidth(), 1280);
    EXPECT_EQ(window->ClientHeight(), 1024);
    EXPECT_EQ(backdrop->Width(), 1280);
    EXPECT_EQ(backdrop->Height(), 1024);
    EXPECT_TRUE(SDL_GetWindowFlags(window->GetSDLWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_EQ(backdrop->m_fCreationComplete, 1);
}

TEST_F(Window, OversizeRequestFillsTheScreenOneSidedOneIsClampedAndCentred) {
    CMacWindow* window = MakeMain(0, gCRPoint(400, 300), gCRPoint(0, 0));
    EXPECT_EQ(window->SetDisplayMode(5000, 5000, 1), eNoError);
    EXPECT_EQ(window->ClientWidth(), 1280);
    EXPECT_EQ(window->ClientHeight(), 1024);
    EXPECT_EQ(window->ContentOrigin(), gCPoint(0, 0));
    EXPECT_EQ(app.MBarWasHidden(), 1);

    // 5000 wide is clamped to 1280 without full screen, and the 600 rows are centred in 1024:
    // (1024 - 600) / 2 = 212.
    EXPECT_EQ(window->SetDisplayMode(5000, 600, 1), eNoError);
    EXPECT_FALSE(SDL_GetWindowFlags(window->GetSDLWindow()) & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(window->ClientWidth(), 1280);
    EXPECT_EQ(window->ClientHeight(), 600);
    EXPECT_EQ(window->ContentOrigin(), gCPoint(0, 212));
    EXPECT_EQ(backdrop->Height(), 600);

    // A zero width is refused and leaves the previous size in place.
    EXPECT_EQ(window->SetDisplayMode(0, 600, 1), eBadParameter);
    EXPECT_EQ(window->ClientHeight(), 600);
}

// Whether full screen covers the desktop's panels is a setting of its own:
// a window shows the panels but leaves the setting, and the next full screen
// follows it again.
TEST_F(Window, GoingToAWindowKeepsWhetherFullScreenCoversThePanels) {
    // With covers at 0, full screen is the 1000 rows under the menu bar; with 1 it is all 1024
    // rows.
    for (const int32_t covers : {0, 1}) {
        SCOPED_TRACE(covers);
        CMacWindow* window = MakeMain(0, gCRPoint(400, 300), gCRPoint(0, 0));
        ASSERT_NE(window, nullptr);
        window->PresetOSMenuHidden(covers);
        const gCRPoint kept(-1.0f, -1.0f);
        ASSERT_EQ(window->SetWindowSizeAndPosition(kModeFullScreen, kept, kept, 0), eNoError);
        EXPECT_EQ(window->ClientHeight(), covers ? 1024 : 1000);
        ASSERT_EQ(window->SetWindowSizeAndPosition(0, gCRPoint(800, 600), gCRPoint(0, 0), 0),
                  eNoError);
        EXPECT_EQ(window->IsFullScreen(), 0);
        EXPECT_EQ(window->IsOSMenuHidden(), covers);
        ASSERT_EQ(window->SetWindowSizeAndPosition(kModeFullScreen, kept, kept, 0), eNoError);
        EXPECT_EQ(window->ClientHeight(), covers ? 1024 : 1000);
        EXPECT_EQ(window->IsOSMenuHidden(), covers);
    }
}

TEST_F(Window, SetSizeAndPositionAnswersNineHavingDoneBoth) {
    CMacWindow* window = MakeMain(0, gCRPoint(400, 300), gCRPoint(0, 0));
    // The size and origin are both applied even though the answer is eNotImplemented.
    EXPECT_EQ(window->SetSizeAndPosition(30, 40, 500, 350, 1), eNotImplemented);
    EXPECT_EQ(window->ClientWidth(), 500);
    EXPECT_EQ(window->ClientHeight(), 350);
    EXPECT_EQ(window->ContentOrigin(), gCPoint(30, 40));
}

TEST_F(Window, NarrowAndSameSizeBoundsChangesLeaveTheBackdrop) {
    CMacWindow* window = MakeMain(0, gCRPoint(400, 300), gCRPoint(0, 0));
    const int32_t sizes = backdrop->m_nSetSizes;
    // A size event only 7 wide is not taken by the window and must not resize the backdrop.
    EXPECT_FALSE(window->HandleWindowEvent([&] {
        CInputEvent e;
        e.kind = EInputKind::eWindow;
        e.change = EWindowChange::eSizeChanged;
        e.windowID = WindowID(Main());
        e.size = gCPoint(7, 500);
        return e;
    }()));
    Focus();
    // An event with the window's current size, and one carrying another window's ID, both leave
    // the backdrop's resize count unchanged.
    PushWindowEvent(WindowID(Main()), SDL_WINDOWEVENT_SIZE_CHANGED, 400, 300);
    PushWindowEvent(WindowID(Main()) + 100, SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480);
    app.PumpMessage();
    EXPECT_EQ(backdrop->m_nSetSizes, sizes);
    EXPECT_EQ(backdrop->Width(), 400);

    PushWindowEvent(WindowID(Main()), SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480);
    app.PumpMessage();
    EXPECT_EQ(backdrop->m_nSetSizes, sizes + 1);
    EXPECT_EQ(backdrop->Width(), 640);
    EXPECT_EQ(backdrop->Height(), 480);
}

TEST_F(Window, PaintCopiesTheBackBufferToTheWindow) {
    CMacWindow* window = MakeMain(0, gCRPoint(64, 48), gCRPoint(0, 0));
    // Back-buffer pixels carry alpha in the top byte, and the screen pixel is read back without
    // it.
    SetBackPixel(7, 5, 0xFF123456u);
    window->OnPaint();
    EXPECT_EQ(ScreenPixel(7, 5), 0x123456u);
    EXPECT_EQ(ScreenPixel(8, 5), 0u);

    // A list of rectangles is copied, each clipped to the window.
    SetBackPixel(1, 1, 0xFFABCDEFu);
    SetBackPixel(60, 40, 0xFF010203u);
    SetBackPixel(30, 30, 0xFF777777u);
    // The second rectangle runs past the 64 x 48 window and is clipped, so within it only (60, 40)
    // is copied.
    const gCRect rects[] = {gCRect(0, 0, 2, 2), gCRect(50, 30, 100, 100)};
    EXPECT_EQ(window->CopyToScreen(*backdrop->BackBuffer(), rects, 2), eNoError);
    EXPECT_EQ(ScreenPixel(1, 1), 0xABCDEFu);
    EXPECT_EQ(ScreenPixel(60, 40), 0x010203u);
    EXPECT_EQ(ScreenPixel(30, 30), 0u); // outside the list
}

TEST_F(Window, HeartbeatRunsRolloverWhileTheMouseIsInsideOrTheWindowIsActive) {
    CMacWindow* window = MakeMain(0, gCRPoint(64, 48), gCRPoint(0, 0));
    PushWindowEvent(WindowID(Main()), SDL_WINDOWEVENT_FOCUS_LOST);
    app.PumpMessage();
    EXPECT_EQ(window->IsActive(), 0);
    // Whatever the backdrop's heartbeat answers is returned by the window's Heartbeat.
    backdrop->m_nHeartbeatResult = eBadParameter;
    EXPECT_EQ(window->Heartbeat(), eBadParameter);
    // Unfocused with the mouse outside, the rollover is cleared rather than tested, and the
    // backdrop's heartbeat still runs once.
    EXPECT_EQ(backdrop->m_nRolloverClears, 1);
    EXPECT_EQ(backdrop->m_nRolloverTests, 0);
    EXPECT_EQ(backdrop->m_nHeartbeats, 1);

    // The backdrop's heartbeat answer is the window's, wherever the mouse is.
    PushWindowEvent(WindowID(Main()), SDL_WINDOWEVENT_ENTER);
    app.PumpMessage();
    EXPECT_EQ(window->Heartbeat(), eBadParameter);
    EXPECT_EQ(backdrop->m_nRolloverTests, 1);
    PushWindowEvent(WindowID(Main()), SDL_WINDOWEVENT_LEAVE);
    app.PumpMessage();
    EXPECT_EQ(window->Heartbeat(), eBadParameter);
    EXPECT_EQ(backdrop->m_nRolloverTests, 1);

    // With the keyboard focus the rollover runs wherever the mouse is.
    Focus();
    EXPECT_EQ(window->IsActive(), 1);
    EXPECT_EQ(window->Heartbeat(), eBadParameter);
    EXPECT_EQ(backdrop->m_nRolloverTests, 2);
}

TEST_F(Window, ReleasingTheWindowClosesAndUnregistersTheBackdrop) {
    MakeMain(0, gCRPoint(64, 48), gCRPoint(0, 0));
    int32_t closed = 0;
    int32_t released = 0;
    backdrop->m_pClosed = &closed;
    backdrop->m_pReleased = &released;
    // Registering the backdrop as the UI module lets the check below show that the quit
    // unregisters it.
    gCCmdTarget::SetUIModule(backdrop);
    // The qualified call runs CAppMac's own quit and bypasses any override in the test
    // application.
    app.CAppMac::DoSystemQuit();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(released, 1); // handed back through its release, never deleted by the window
    EXPECT_EQ(CAppBase::m_pMainWnd, nullptr);
    EXPECT_EQ(CWindowBase::m_pThis, nullptr);
    EXPECT_EQ(gCCmdTarget::UIModule(), nullptr);
}

} // namespace
