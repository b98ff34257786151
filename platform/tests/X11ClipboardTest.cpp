// The clipboard as the other programs on a real X display see it: what the
// application copies is handed to a second X client (xclip) that asks for it
// while the application does nothing but idle in its event loop. Runs on a
// display of its own (testsupport/x11-run.sh, CTest's platform_x11_clipboard).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "FileIO/Spawn.h"
#include "foundation/Utf8.h"
#include "platform/MacWindow.h"
#include "platform/detail/X11ErrorGuard.h"
#include "testsupport/platform/TestApp.h"

namespace {

class X11Clipboard : public ::testing::Test {
protected:
    void SetUp() override {
        // Run whole from a shell, the binary has no display of its own to
        // take the clipboard of: it says so and passes over the case.
        const char* own = std::getenv("DAUBLIN_X11_DISPLAY");
        if (!own || !*own) {
            GTEST_SKIP() << "needs a display of its own: run through testsupport/x11-run.sh "
                            "(ctest -R platform_x11_clipboard)";
        }
        ASSERT_FALSE(gFindProgram("xclip").empty()) << "xclip is missing (scripts/install-deps.sh)";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        X11ErrorGuard::Install(); // as the application's start does
        ASSERT_EQ(app.InitServices(), eNoError);
        ASSERT_EQ(app.MakeWindow(new CRecordingBackdrop, -1, 0, gCRPoint(320.0f, 240.0f),
                                 gCRPoint(10.0f, 10.0f), "Clipboard", 1),
                  eNoError);
    }
    void TearDown() override {
        if (CAppBase::m_pMainWnd) {
            app.CAppMac::DoSystemQuit();
        }
        SDL_Quit();
    }

    // What a second client reads from the clipboard (xclip, given at most
    // a minute), while this thread idles as the application's loop does.
    std::string ReadByPeer(int& status) {
        std::string output;
        std::atomic<bool> done{false};
        std::thread peer([&] {
            status = gSpawnAndCapture({gFindProgram("timeout"), "60", gFindProgram("xclip"), "-o",
                                       "-selection", "clipboard"},
                                      output, nullptr);
            done = true;
        });
        while (!done) {
            app.PumpMessage();
            app.WaitForInput();
        }
        peer.join();
        return output;
    }

    // Waits for the server's answer to every request the application has
    // made so far: XSync's round trip on the application's own connection
    // hands each error that came meanwhile to the handler before it
    // returns.
    void ReadAnswersSoFar() {
        auto* window = dynamic_cast<CMacWindow*>(CAppBase::m_pMainWnd.get());
        ASSERT_NE(window, nullptr);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window->GetSDLWindow(), &info)) << SDL_GetError();
        ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
        XSync(info.info.x11.display, False);
    }

    CTestApp app;
};

TEST_F(X11Clipboard, ASecondClientGetsWhatWasCopiedWhileTheApplicationIdles) {
    for (const char* utf8 : {"caf\u00e9", "Daublin \u2713 \U0001D11E"}) {
        gCString text;
        ASSERT_EQ(gStringFromUtf8(text, utf8), eNoError);
        ASSERT_EQ(app.OSCopy(text), eNoError);
        int status = -1;
        EXPECT_EQ(ReadByPeer(status), utf8);
        EXPECT_EQ(status, 0) << "xclip -o ended with " << status << " (124: no answer in 60 s)";
    }
}

// A program that asks for the clipboard and closes before the answer comes
// (the answer is written to its window, gone by then) costs the application
// nothing: it goes on, and answers the next program that asks. Xlib's own
// handler would end the process at the answer; the other errors still go
// to it. The answer's error really came, and was passed over.
TEST_F(X11Clipboard, AnAskerThatClosedBeforeTheAnswerCostsNothing) {
    gCString text;
    ASSERT_EQ(gStringFromUtf8(text, "caf\u00e9"), eNoError);
    ASSERT_EQ(app.OSCopy(text), eNoError);
    app.PumpMessage(); // the claim on the clipboard reaches the server
    Display* asker = XOpenDisplay(nullptr);
    ASSERT_NE(asker, nullptr);
    const Atom clipboard = XInternAtom(asker, "CLIPBOARD", False);
    ASSERT_NE(XGetSelectionOwner(asker, clipboard), Window(None)) << "the asker would ask nobody";
    const Window window = XCreateSimpleWindow(asker, DefaultRootWindow(asker), 0, 0, 1, 1, 0, 0, 0);
    XConvertSelection(asker, clipboard, XInternAtom(asker, "UTF8_STRING", False),
                      XInternAtom(asker, "DAUBLIN_ASKED", False), window, CurrentTime);
    XDestroyWindow(asker, window);
    const uint32_t passedOver = X11ErrorGuard::PassedOverCount();
    XCloseDisplay(asker); // sends the requests and goes
    // The application meets the request first, then xclip's.
    int status = -1;
    EXPECT_EQ(ReadByPeer(status), "caf\u00e9");
    EXPECT_EQ(status, 0) << "xclip -o ended with " << status << " (124: no answer in 60 s)";
    // The gone asker's request came before xclip's, so its answer was
    // written before xclip's; the error it met may still be on its way
    // when xclip ends, and is read here.
    ReadAnswersSoFar();
    EXPECT_GT(X11ErrorGuard::PassedOverCount(), passedOver) << "no answer met the gone window";
}

} // namespace
