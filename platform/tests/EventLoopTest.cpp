/*
 * Drives CAppMac's SDL event loop through the HeadlessWindow fixture, which provides the test app,
 * a fake clock, the window's backdrop and helpers that push SDL events. Documents named before the
 * application runs become its start paths, and later ones, whether named or dropped, are broadcast
 * as eMsgOpenDocument. The heartbeat is timed against the fake clock, and a pump nested inside the
 * idle tick does not run the tick again. A file dialog's ModalPump repaints and drops input, while
 * a close or a quit signal arriving during it is held until the loop's next PumpMessage. The
 * Startup tests run the process entry CAppMac::Main on SDL's dummy video driver.
 */
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <string>

#include "FileIO/VolumeTable.h"
#include "FileIO/gCFileDlg.h"
#include "foundation/Input.h"
#include "foundation/MessageIds.h"
#include "foundation/Utf8.h"
#include "platform/AppMac.h"
#include "platform/InputEvent.h"
#include "platform/QuitSignals.h"
#include "platform/tests/SDLEvents.h"
#include "testsupport/platform/HeadlessWindow.h"

namespace {

// A real file to open, and its full colon path.
class TempDocument {
public:
    // mkstemp fills in the XXXXXX and creates the file, so the path exists when PosixToColon turns
    // it into a colon path. Only the path is needed, so the descriptor is closed at once.
    TempDocument() {
        char name[] = "/tmp/daublin-doc-XXXXXX";
        const int fd = mkstemp(name);
        EXPECT_GE(fd, 0);
        close(fd);
        m_Path = name;
        std::u16string colon;
        EXPECT_EQ(gCVolumeTable::PosixToColon(m_Path, colon), eNoError);
        m_Colon = gUtf16ToUtf8(colon);
    }
    ~TempDocument() { std::remove(m_Path.c_str()); }
    const char* Path() const { return m_Path.c_str(); }
    const std::string& Colon() const { return m_Colon; }

private:
    std::string m_Path;
    std::string m_Colon;
};

using EventLoop = HeadlessWindow;

// Before startup only the first document is kept, as a start path, and nothing is broadcast;
// StartupState then reads 2. Main() being non-null shows the window was made.
TEST_F(EventLoop, TheFirstDocumentStartsTheApplicationFurtherOnesAreIgnored) {
    TempDocument first;
    TempDocument second;
    const char* paths[] = {first.Path(), second.Path()};
    app.m_fMakeWindow = 1;
    app.OpenDocuments(2, paths);
    ASSERT_EQ(app.m_aStartPaths.size(), 1u);
    EXPECT_EQ(gStringToUtf8(app.m_aStartPaths[0]), first.Colon());
    EXPECT_EQ(app.StartupState(), 2);
    ASSERT_NE(Main(), nullptr);
    EXPECT_TRUE(app.m_aMessages.empty());

    // Once running, a document is broadcast.
    app.OpenDocuments(1, paths + 1);
    ASSERT_EQ(app.m_aOpenedPaths.size(), 1u);
    EXPECT_EQ(gStringToUtf8(app.m_aOpenedPaths[0]), second.Colon());
    EXPECT_EQ(app.m_aStartPaths.size(), 1u);
}

// A path that cannot be verified still takes its slot, but as an empty string.
TEST_F(EventLoop, AnUnverifiablePathIsEmpty) {
    const char* paths[] = {"/nonexistent/folder/picture.ptg"};
    app.m_fMakeWindow = 1;
    app.OpenDocuments(1, paths);
    ASSERT_EQ(app.m_aStartPaths.size(), 1u);
    EXPECT_EQ(app.m_aStartPaths[0].GetLength(), 0);
}

TEST_F(EventLoop, ADroppedFileIsBroadcastAsOpenDocument) {
    TempDocument doc;
    app.m_fMakeWindow = 1;
    ASSERT_EQ(app.MacMain(gCString()), eNoError);
    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    // SDL drop events carry an SDL-allocated file name for the receiver to free, so the path is
    // copied with SDL_strdup.
    drop.drop.file = SDL_strdup(doc.Path());
    // The window id ties the drop to the main window.
    drop.drop.windowID = WindowID(Main());
    SDL_PushEvent(&drop);
    app.PumpMessage();
    ASSERT_EQ(app.m_aOpenedPaths.size(), 1u);
    EXPECT_EQ(gStringToUtf8(app.m_aOpenedPaths[0]), doc.Colon());
    EXPECT_EQ(app.m_aMessages.back(), uint32_t(eMsgOpenDocument));
}

TEST_F(EventLoop, AFailedInitializeDestroysTheWindow) {
    app.m_fMakeWindow = 1;
    app.m_nInitResult = eBadParameter;
    EXPECT_EQ(app.MacMain(gCString()), eNoError); // ExitInstance's result
    // A failed InitInstance leaves neither a main window nor CWindowBase::m_pThis behind.
    EXPECT_EQ(app.StartupState(), 1);
    EXPECT_EQ(CAppBase::m_pMainWnd, nullptr);
    EXPECT_EQ(CWindowBase::m_pThis, nullptr);
}

// The first pump beats at once. At 2999 microseconds after that beat no beat is due yet, and at
// 3000 the second one fires.
TEST_F(EventLoop, TheHeartbeatFiresEveryThreeMilliseconds) {
    app.PumpMessage();
    EXPECT_EQ(app.m_nIdles, 1); // the first beat comes at once
    app.PumpMessage();
    clock.AdvanceMicroseconds(2999);
    app.PumpMessage();
    EXPECT_EQ(app.m_nIdles, 1);
    clock.AdvanceMicroseconds(1);
    app.PumpMessage();
    EXPECT_EQ(app.m_nIdles, 2);
}

// m_pDuringIdle takes a lambda that captures nothing, so the clock and the pump count reach it
// through these statics.
CFakeClock* s_pClock = nullptr;
int32_t s_nNestedPumps = 0;

TEST_F(EventLoop, ANestedPumpDoesNotReenterTheIdleTick) {
    s_pClock = &clock;
    app.m_pDuringIdle = [] {
        // A modal loop inside the idle tick pumps while beats fall due.
        while (s_nNestedPumps < 3) {
            ++s_nNestedPumps;
            s_pClock->AdvanceMilliseconds(10);
            CAppBase::m_pApp->PumpMessage();
        }
    };
    // The first pump's idle tick runs the hook, whose three nested pumps each come 10 ms later
    // without ticking again. The second pump ticks normally, so there are two ticks and the depth
    // never exceeds 1.
    app.PumpMessage();
    clock.AdvanceMilliseconds(10);
    app.PumpMessage();
    EXPECT_EQ(app.m_nIdles, 2);
    EXPECT_EQ(app.m_nMaxIdleDepth, 1);
    app.m_pDuringIdle = nullptr;
}

// ToggleMBar answers 0 each time and flips the hidden flag, so two calls bring it back to where it
// started.
TEST_F(EventLoop, ToggleMBarTwiceRestoresTheFlag) {
    MakeMain(0, gCRPoint(400, 300), gCRPoint(0, 0));
    const int32_t first = app.MBarWasHidden();
    EXPECT_EQ(app.ToggleMBar(), 0);
    EXPECT_NE(app.MBarWasHidden(), first);
    EXPECT_EQ(app.ToggleMBar(), 0);
    EXPECT_EQ(app.MBarWasHidden(), first);
}

TEST_F(EventLoop, ClipboardTextRoundTripsAndNoTextPastesEmpty) {
    gCString text;
    // The text holds characters of two- and three-byte UTF-8 length, so the copy and paste must
    // convert non-ASCII text both ways.
    ASSERT_EQ(text.CopyString(u"Daublin \u00e9\u20ac \u3042"), eNoError);
    ASSERT_EQ(app.OSCopy(text), eNoError);
    if (!SDL_HasClipboardText()) {
        GTEST_SKIP() << "the video driver keeps no clipboard";
    }
    gCString pasted;
    ASSERT_EQ(app.OSPaste(pasted), eNoError);
    EXPECT_EQ(gStringToUtf8(pasted), gStringToUtf8(text));

    // An empty clipboard must overwrite the string passed in, so the stale text set next has to
    // disappear.
    SDL_SetClipboardText("");
    ASSERT_EQ(pasted.CopyString(u"stale"), eNoError);
    EXPECT_EQ(app.OSPaste(pasted), eNoError);
    EXPECT_EQ(pasted.GetLength(), 0);
}

TEST_F(EventLoop, AFileDialogsPumpRepaintsDropsInputAndKeepsTheQuit) {
    MakeMain(0, gCRPoint(400, 300), gCRPoint(0, 0));
    Focus();
    app.PumpMessage();
    // Clears what the first pump delivered, so only what ModalPump passes through is checked.
    backdrop->m_aEvents.clear();
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6);
    PushWindowEvent(WindowID(Main()), SDL_WINDOWEVENT_CLOSE);
    SetBackPixel(3, 4, 0xFF102030u);
    PushWindowEvent(WindowID(Main()), SDL_WINDOWEVENT_EXPOSED);
    CAppMac::ModalPump();
    EXPECT_TRUE(backdrop->m_aEvents.empty());
    // The exposure is repainted from the back buffer during the dialog's pump. The screen pixel is
    // compared without its top byte.
    EXPECT_EQ(ScreenPixel(3, 4), 0x102030u);
    EXPECT_EQ(app.IsAppClosing(), 0);
    ASSERT_NE(Main(), nullptr);
    // The quit asked for during the dialog is acted on afterwards.
    app.PumpMessage();
    EXPECT_EQ(app.IsAppClosing(), 1);
    EXPECT_EQ(CAppBase::m_pMainWnd, nullptr);
}

// The signal that reached the handler in place before the loop's.
volatile std::sig_atomic_t s_nEarlierSignal = 0;
// A signal handler with C linkage, writing only a volatile sig_atomic_t, which is the one kind of
// object a handler may safely write.
extern "C" void NoteEarlierSignal(int signal) {
    s_nEarlierSignal = signal;
}

// Puts a signal's handler back as it was when the object goes.
class CKeptHandler {
public:
    // Installs the handler and keeps the previous action in m_Old for the destructor to put back.
    // Copying is deleted so the old action is restored only once.
    CKeptHandler(int signal, void (*handler)(int)) : m_nSignal(signal) {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, &m_Old);
    }
    ~CKeptHandler() { sigaction(m_nSignal, &m_Old, nullptr); }
    CKeptHandler(const CKeptHandler&) = delete;
    CKeptHandler& operator=(const CKeptHandler&) = delete;

private:
    int m_nSignal;
    struct sigaction m_Old {};
};

class QuitSignal : public HeadlessWindow, public ::testing::WithParamInterface<int> {};

// Each quit signal (SIGHUP is what closing the program's terminal sends)
// only notes the quit while the loop's handlers are in place. One that
// comes while a dialog program is up, an alert among them, is kept through
// the dialog's pump and acted on once the dialog has been answered: the
// loop's next pass quits as the close box does. Once the loop's handlers
// go, the handler from before hears the signal again.
TEST_P(QuitSignal, IsKeptThroughADialogAndQuitsAfterIt) {
    MakeMain(0, gCRPoint(400, 300), gCRPoint(0, 0));
    Focus();
    app.PumpMessage();
    // The earlier handler goes in before CQuitSignals, so the test can see that CQuitSignals puts
    // it back when it goes.
    const CKeptHandler earlier(GetParam(), &NoteEarlierSignal);
    s_nEarlierSignal = 0;
    {
        const CQuitSignals signals;
        ASSERT_EQ(std::raise(GetParam()), 0);
        CAppMac::ModalPump(); // the dialog still up
        EXPECT_EQ(app.IsAppClosing(), 0) << "nothing happens under the dialog";
        ASSERT_NE(Main(), nullptr);
        app.PumpMessage(); // the dialog answered
        EXPECT_EQ(app.IsAppClosing(), 1);
        EXPECT_EQ(CAppBase::m_pMainWnd, nullptr);
        // The pump at the dialog's end already took the signal, so nothing is left to take.
        EXPECT_FALSE(CQuitSignals::Take()) << "taken once";
        EXPECT_EQ(s_nEarlierSignal, 0);
    }
    // The loop's handlers are gone, so the signal reaches the earlier handler and CQuitSignals
    // notes nothing.
    ASSERT_EQ(std::raise(GetParam()), 0);
    EXPECT_EQ(s_nEarlierSignal, GetParam()) << "the handler from before is back";
    EXPECT_FALSE(CQuitSignals::Take());
}

// Names each instance after its signal, so a failure reports SIGTERM, SIGINT or SIGHUP rather than
// an index.
INSTANTIATE_TEST_SUITE_P(Signals, QuitSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM  ? "SIGTERM"
                                                : info.param == SIGINT ? "SIGINT"
                                                                       : "SIGHUP");
                         });

// A program started to ignore hang-ups (nohup) goes on ignoring them.
TEST_F(EventLoop, AnIgnoredHangUpStaysIgnored) {
    MakeMain(0, gCRPoint(400, 300), gCRPoint(0, 0));
    // SIG_IGN is in place before CQuitSignals, so the loop's handlers must leave SIGHUP ignored
    // while they are in place and after they go.
    const CKeptHandler ignored(SIGHUP, SIG_IGN);
    {
        const CQuitSignals signals;
        ASSERT_EQ(std::raise(SIGHUP), 0);
        app.PumpMessage();
        EXPECT_EQ(app.IsAppClosing(), 0);
        EXPECT_NE(Main(), nullptr);
    }
    struct sigaction now {};
    ASSERT_EQ(sigaction(SIGHUP, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
}

// The quit keys the loop takes before the window: Ctrl+Q and Alt+F4, each
// with its own modifier (Shift is allowed beside Alt); any other key, a
// release, or either with another modifier reaches the window.
TEST(QuitKeys, CtrlQAndAltF4AreTakenBeforeTheWindow) {
    // Each row builds a CInputEvent from kind, key and modifiers and checks IsQuitKey against the
    // expected answer. Caps Lock does not stop Ctrl+Q, while Shift stops Ctrl+Q and does not stop
    // Alt+F4.
    const struct {
        const char* name;
        EInputKind kind;
        uint32_t key;
        uint32_t modifiers;
        bool quits;
    } kCases[] = {
        {"Ctrl+Q", EInputKind::eKeyDown, 'q', kModCommand, true},
        {"Ctrl+Q with Caps Lock", EInputKind::eKeyDown, 'q', kModCommand | kModCapsLock, true},
        {"Alt+F4", EInputKind::eKeyDown, kKeyCodeF4, kModOption, true},
        {"Shift+Alt+F4", EInputKind::eKeyDown, kKeyCodeF4, kModOption | kModShift, true},
        {"q", EInputKind::eKeyDown, 'q', 0, false},
        {"Shift+Ctrl+Q", EInputKind::eKeyDown, 'q', kModCommand | kModShift, false},
        {"Ctrl+Alt+Q", EInputKind::eKeyDown, 'q', kModCommand | kModOption, false},
        {"Alt+Q", EInputKind::eKeyDown, 'q', kModOption, false},
        {"F4", EInputKind::eKeyDown, kKeyCodeF4, 0, false},
        {"Ctrl+Alt+F4", EInputKind::eKeyDown, kKeyCodeF4, kModOption | kModCommand, false},
        {"Super+Alt+F4", EInputKind::eKeyDown, kKeyCodeF4, kModOption | kModControl, false},
        {"Ctrl+F4", EInputKind::eKeyDown, kKeyCodeF4, kModCommand, false},
        {"Alt+F1", EInputKind::eKeyDown, kKeyCodeF1, kModOption, false},
        {"Alt+F4 released", EInputKind::eKeyUp, kKeyCodeF4, kModOption, false},
        {"Ctrl+Q released", EInputKind::eKeyUp, 'q', kModCommand, false},
    };
    for (const auto& c : kCases) {
        CInputEvent e;
        e.kind = c.kind;
        e.key = c.key;
        e.modifiers = c.modifiers;
        EXPECT_EQ(CAppMac::IsQuitKey(e), c.quits) << c.name;
    }
}

} // namespace

namespace {

// The process's entry, run on SDL's dummy driver.
class Startup : public ::testing::Test {
protected:
    // The dummy video driver is set before Main starts SDL, replacing any value already in the
    // environment.
    void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    // Builds a null-terminated argv holding only a program name, as a plain start with no
    // documents would have.
    int RunMain() {
        char name[] = "daublin";
        char* argv[] = {name, nullptr};
        return CAppMac::Main(1, argv);
    }
    CTestApp app;
};

// When InitInstance fails at startup, Main answers non-zero and leaves no main window.
TEST_F(Startup, AFailedInitializeEndsTheProgramNonZero) {
    app.m_fMakeWindow = 1;
    app.m_nInitResult = eBadParameter;
    EXPECT_NE(RunMain(), 0);
    EXPECT_EQ(CAppBase::m_pMainWnd, nullptr);
}

// m_fMakeWindow stays unset, so the application makes no window and Main must fail.
TEST_F(Startup, AnApplicationThatMakesNoWindowEndsNonZero) {
    EXPECT_NE(RunMain(), 0);
}

TEST_F(Startup, TheLoopRunsUntilTheApplicationQuitsThenEndsWithZero) {
    app.m_fMakeWindow = 1;
    // The hook asks to quit on the first idle tick after the window exists, which ends the loop
    // normally so Main answers 0.
    app.m_pDuringIdle = [] {
        if (CAppBase::m_pMainWnd) {
            CAppBase::m_pApp->DoSystemQuit();
        }
    };
    EXPECT_EQ(RunMain(), 0);
    EXPECT_EQ(app.IsAppClosing(), 1);
    EXPECT_EQ(CAppBase::m_pMainWnd, nullptr);
    EXPECT_GE(app.m_nIdles, 1);
    EXPECT_EQ(gCFileDlg::ModalPump(), nullptr);
}

} // namespace
