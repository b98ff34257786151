/*
 * Selects SDL's dummy video driver, starts SDL video and makes the window code measure a fixed
 * fake screen, undoing both when the object dies. FocusMainWindow hands the main window a
 * focus-gained event through the application's own input queue.
 */
#include "testsupport/platform/DummyScreen.h"

#include <cstdlib>

#include <SDL.h>

#include "platform/AppMac.h"
#include "platform/MacWindow.h"

namespace {

CScreenMeasures FakeScreen() {
    CScreenMeasures screen;
    screen.bounds = gCRect(0, 0, CDummyScreen::kWidth, CDummyScreen::kHeight);
    screen.usable = gCRect(0, CDummyScreen::kMenuBar, CDummyScreen::kWidth, CDummyScreen::kHeight);
    return screen;
}

} // namespace

CDummyScreen::CDummyScreen() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    m_bStarted = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (!m_bStarted) {
        m_Error = SDL_GetError();
        return;
    }
    CMacWindow::SetScreenSource(&FakeScreen);
}

CDummyScreen::~CDummyScreen() {
    // Only a started SDL is quit, and only then was the screen source installed.
    if (m_bStarted) {
        CMacWindow::SetScreenSource(nullptr);
        SDL_Quit();
    }
}

void FocusMainWindow(CAppMac& app) {
    const auto* window = dynamic_cast<const CMacWindow*>(CAppBase::m_pMainWnd.get());
    if (!window || !window->GetSDLWindow()) {
        return;
    }
    CInputEvent e;
    e.kind = EInputKind::eWindow;
    e.change = EWindowChange::eFocusGained;
    e.windowID = SDL_GetWindowID(window->GetSDLWindow());
    app.InjectInput(e);
    (void)app.PumpMessage(); // 0: it dispatches what waits
}
