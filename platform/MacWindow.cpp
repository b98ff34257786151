/*
 * Backs a CMacWindow with an SDL window that is created hidden together with its surface, attached
 * to the tablet service's pen reader, and then sized and placed. Screen() supplies the display's
 * bounds and usable area, from s_pScreenSource when one is set and otherwise from SDL's first
 * display. GetWindowTargetSizeAndPosition turns a mode, size and position into a rectangle:
 * absolute, a fraction of the screen, centred or full screen. PlaceWindow applies that rectangle,
 * and OnSize then follows with the new client size. Painting copies the backdrop's back buffer, or
 * given rectangles of an image, into the window surface.
 */
#include "platform/MacWindow.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <vector>

#include <SDL.h>

#include "foundation/ErrorReport.h"
#include "foundation/Rounding.h"
#include "foundation/Utf8.h"
#include "imaging/ImLocker.h"
#include "imaging/Image.h"
#include "platform/AppMac.h"
#include "platform/TabletServices.h"
#include "platform/detail/SDLOwners.h"

namespace {

// The nearest integer, halves away from zero; sizes and places beyond the
// 32-bit range stop at its ends, and a NaN is 0.
int32_t Nearest(float v) {
    // The NaN test comes first because every comparison with NaN is false, and converting NaN to
    // an integer is undefined behaviour.
    if (std::isnan(v)) {
        return 0;
    }
    const double r = RoundHalfAway(double(v));
    // Converting a double outside the int32 range is undefined, so the ends are returned first:
    // 3e9 gives INT32_MAX.
    if (r >= double(INT32_MAX)) {
        return INT32_MAX;
    }
    if (r <= double(INT32_MIN)) {
        return INT32_MIN;
    }
    return int32_t(r);
}

// A NaN fails both comparisons and comes back unchanged; Nearest then turns the scaled NaN into 0.
float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// SDL rectangles hold a width and a height, while gCRect holds edges, so x 10 with w 100 becomes
// left 10 and right 110.
gCRect FromSDL(const SDL_Rect& r) {
    return gCRect(r.x, r.y, r.x + r.w, r.y + r.h);
}

// Null when there is no app or when the app is not a CAppMac, so callers must check the result.
CAppMac* MacApp() {
    return dynamic_cast<CAppMac*>(CAppBase::m_pApp);
}

} // namespace

void SDLWindowDestroy::operator()(SDL_Window* window) const {
    SDL_DestroyWindow(window);
}

CMacWindow::~CMacWindow() {
    ReleasePlatformWindow();
}

// Measures display 0 only. When video is not initialised, or SDL cannot report, a default
// CScreenMeasures is returned. Usable starts as the full bounds, so a failed usable-bounds query
// still leaves an area.
CScreenMeasures CMacWindow::SDLScreen() {
    CScreenMeasures screen;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        return screen;
    }
    SDL_Rect r;
    if (SDL_GetDisplayBounds(0, &r) == 0) {
        screen.bounds = FromSDL(r);
        screen.usable = screen.bounds;
    }
    if (SDL_GetDisplayUsableBounds(0, &r) == 0) {
        screen.usable = FromSDL(r);
    }
    return screen;
}

// Orders each pair of edges of the bounds, whatever the source reports, so Width() and Height()
// are not negative: left 800 with right 0 becomes 0 to 800. The usable area is left as reported.
CScreenMeasures CMacWindow::Screen() {
    CScreenMeasures screen = s_pScreenSource ? s_pScreenSource() : SDLScreen();
    gCRect& s = screen.bounds;
    if (s.left > s.right) {
        std::swap(s.left, s.right);
    }
    if (s.top > s.bottom) {
        std::swap(s.top, s.bottom);
    }
    return screen;
}

void CMacWindow::ReleasePlatformWindow() {
    if (!m_pWindow) {
        return;
    }
    // The pen reader listens on the window: it goes first (detaching
    // cannot fail).
    if (CAppBase::m_pApp) {
        if (CTabletServices* tablet = CAppBase::m_pApp->TabletServices()) {
            (void)tablet->AttachWindow(nullptr);
        }
    }
    // A window made later starts inactive until TakeFocus succeeds for it.
    m_pWindow.reset();
    m_fActive = 0;
}

// The window starts at 0,0 and at least 1 pixel each way, and SDL_WINDOW_HIDDEN is always added.
// It stays unseen until ShowWindow, and PlaceWindow gives it its real place.
bool CMacWindow::CreatePlatformWindow(int32_t width, int32_t height, const gCString& title,
                                      uint32_t flags) {
    const std::string name = gStringToUtf8(title);
    m_pWindow.reset(SDL_CreateWindow(name.c_str(), 0, 0, std::max(width, 1), std::max(height, 1),
                                     flags | SDL_WINDOW_HIDDEN));
    if (!m_pWindow) {
        // ReportError answers 0 once the alert is gone.
        (void)ReportError(eCreateFailed, "CMacWindow MakeWindow failed.");
        return false;
    }
    // The surface is made with the window, while it is hidden: making it
    // may make the X window anew (on servers without a window manager), and
    // the window that appears must be the one that stays. One that cannot
    // be made now is made by the first copy to the screen.
    (void)SDL_GetWindowSurface(m_pWindow.get());
    if (CAppBase::m_pApp) {
        if (CTabletServices* tablet = CAppBase::m_pApp->TabletServices()) {
            // Without a pen reader the mouse path applies.
            (void)tablet->AttachWindow(m_pWindow.get());
        }
    }
    return true;
}

// Without a backdrop, the window just made is torn down through DestroyWindow (cursor, release,
// PostNcDestroy), and the caller reports failure.
bool CMacWindow::EnsureBackdrop() {
    if (!m_pBackdrop) {
        DestroyWindow();
        return false;
    }
    return true;
}

// Stops the heartbeat, cuts the target size to the screen and creates the window, resizable only
// with kModeResizable. It then places the window again from the same request, now with the
// backdrop present, so OnSize runs on the result.
int32_t CMacWindow::MakeWindow(int32_t mode, gCRPoint size, gCRPoint position,
                               const gCString& title, int32_t) {
    if (CAppBase::m_pApp) {
        CAppBase::m_pApp->StopHeartbeat();
    }
    const CScreenMeasures screen = Screen();
    int32_t menuHidden = 0;
    const gCRect target = GetWindowTargetSizeAndPosition(mode, size, position, menuHidden);
    const int32_t width = std::min(target.Width(), screen.bounds.Width());
    const int32_t height = std::min(target.Height(), screen.bounds.Height());
    PlatformSetOSMenuHidden(menuHidden, 1);
    const uint32_t flags = (mode & kModeResizable) ? SDL_WINDOW_RESIZABLE : 0;
    if (!CreatePlatformWindow(width, height, title, flags)) {
        return 0;
    }
    if (!EnsureBackdrop()) {
        return 0;
    }
    // The only failure of the placement is the back buffer's, which OnSize
    // has shown (and quit on) already.
    (void)SetWindowSizeAndPosition(mode, size, position, 0);
    return 1;
}

// Always resizable. A non-positive size still makes a 1-pixel window, but SetDisplayMode then
// rejects it, so the window is destroyed and 0 is returned.
int32_t CMacWindow::MakeWindow(int32_t width, int32_t height, const gCString& title, int32_t) {
    if (CAppBase::m_pApp) {
        CAppBase::m_pApp->StopHeartbeat();
    }
    const CScreenMeasures screen = Screen();
    width = std::min(width, screen.bounds.Width());
    height = std::min(height, screen.bounds.Height());
    if (!CreatePlatformWindow(width, height, title, SDL_WINDOW_RESIZABLE)) {
        return 0;
    }
    if (!EnsureBackdrop()) {
        return 0;
    }
    if (SetDisplayMode(width, height, 1) != eNoError) {
        DestroyWindow();
        return 0;
    }
    return 1;
}

// Sets m_fFullScreen as a side effect. Full screen takes the screen's size. A size component of -1
// or less keeps the current client size, kModeFractionSize scales clamped fractions by the screen,
// and anything else is pixels.
gCRect CMacWindow::GetWindowTargetSizeAndPosition(int32_t mode, gCRPoint size, gCRPoint position,
                                                  int32_t& menuHidden) {
    const CScreenMeasures screen = Screen();
    const gCRect& s = screen.bounds;
    const int32_t sw = s.Width();
    const int32_t sh = s.Height();
    const int32_t mb = screen.MenuBarHeight();

    m_fFullScreen = (mode & kModeFullScreen) ? 1 : 0;
    gCRect r;
    if (m_fFullScreen) {
        r.right = sw;
        r.bottom = sh;
    } else if (size.x <= -1.0f || size.y <= -1.0f) {
        r.right = m_nClientWidth;
        r.bottom = m_nClientHeight;
    } else if (mode & kModeFractionSize) {
        r.right = Nearest(float(sw) * Clamp01(size.x));
        r.bottom = Nearest(float(sh) * Clamp01(size.y));
    } else {
        r.right = Nearest(size.x);
        r.bottom = Nearest(size.y);
    }
    // A request that covers the screen below the menu bar becomes full screen: on 1920x1080 with a
    // 25-pixel bar, 1920x1055 turns into the whole screen. A full-screen request always passes
    // this test, so its rectangle is the screen's bounds.
    if (r.Width() >= sw && r.Height() >= sh - mb) {
        r = s;
        m_fFullScreen = 1;
    }
    // Full screen starts below the menu bar unless the menu is hidden. menuHidden reports the
    // current setting for the caller to apply.
    if (m_fFullScreen) {
        menuHidden = m_fOSMenuHidden;
        if (!m_fOSMenuHidden) {
            r.top += mb;
        }
        return r;
    }
    menuHidden = 0;

    gCPoint origin;
    // For an axis left at -1 and not centred, the backdrop's local origin, turned into desktop
    // coordinates, serves as that coordinate.
    if ((position.x == -1.0f && !(mode & kModeCentreX)) ||
        (position.y == -1.0f && !(mode & kModeCentreY))) {
        if (m_pBackdrop) {
            m_pBackdrop->LocalToDesktop(origin);
        }
    }
    const int32_t width = r.Width();
    const int32_t height = r.Height();
    int32_t dx = 0;
    if (mode & kModeCentreX) {
        // Centring counts from the screen's left edge: 800 wide on a 1920 screen at left 0 gives
        // 960 - 400 = 560.
        dx = s.left + (sw / 2 - width / 2);
    } else if (position.x == -1.0f) {
        dx = origin.x;
    } else if (position.x < 0.0f) {
        dx = 0;
    } else if (mode & kModeFractionPosition) {
        dx = s.left + Nearest(float(sw) * position.x);
    } else {
        dx = s.left + Nearest(position.x);
    }
    // Vertical places are measured below the menu bar. With top 0, a bar of 25 and a height of
    // 1080, a fraction of 0.5 gives 25 + Nearest(527.5) = 553.
    const int32_t top = s.top + mb;
    const int32_t usable = s.bottom - top;
    int32_t dy = 0;
    if (mode & kModeCentreY) {
        dy = top + (usable / 2 - height / 2);
    } else if (position.y == -1.0f) {
        dy = origin.y;
    } else if (position.y < 0.0f) {
        dy = 0;
    } else if (mode & kModeFractionPosition) {
        dy = top + Nearest(float(usable) * position.y);
    } else {
        dy = top + Nearest(position.y);
    }
    // The same offset on both edges moves the rectangle and keeps its size.
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
    return r;
}

// m_Origin is recorded even without a window, so ContentOrigin still answers. Full screen is left
// before resizing and entered only after size and position are set.
void CMacWindow::PlaceWindow(const gCRect& content, bool fullScreen) {
    m_Origin = gCPoint(content.left, content.top);
    if (!m_pWindow) {
        return;
    }
    if (!fullScreen && (SDL_GetWindowFlags(m_pWindow.get()) & SDL_WINDOW_FULLSCREEN)) {
        SDL_SetWindowFullscreen(m_pWindow.get(), 0);
    }
    SDL_SetWindowSize(m_pWindow.get(), std::max(content.Width(), 1), std::max(content.Height(), 1));
    SDL_SetWindowPosition(m_pWindow.get(), content.left, content.top);
    if (fullScreen) {
        SDL_SetWindowFullscreen(m_pWindow.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

error CMacWindow::SetWindowSizeAndPosition(int32_t mode, gCRPoint size, gCRPoint position,
                                           int32_t) {
    int32_t menuHidden = m_fOSMenuHidden;
    const gCRect r = GetWindowTargetSizeAndPosition(mode, size, position, menuHidden);
    // Read after the call, because GetWindowTargetSizeAndPosition sets it.
    const int32_t fullScreen = m_fFullScreen;
    // A window leaves the desktop's panels shown; whether full screen
    // covers them stays the setting it is, for the next full screen.
    PlatformSetOSMenuHidden(menuHidden, 1);
    // The SDL window goes desktop full screen only when the rectangle is the whole screen. Full
    // screen that leaves room for the menu bar is placed as an ordinary window of that size.
    PlaceWindow(r, fullScreen && r == Screen().bounds);
    m_nClientWidth = r.Width();
    m_nClientHeight = r.Height();
    OnSize(m_nClientWidth, m_nClientHeight);
    return eNoError;
}

// Only a non-positive size fails. After clamping, a size equal to the screen (4000x3000 on
// 1920x1080) hides the menu bar, records that it was hidden, and goes full screen. A smaller size
// is centred with offsets counted from desktop 0,0: 1280x720 lands at 320,180.
error CMacWindow::SetDisplayMode(int32_t width, int32_t height, int32_t) {
    if (width <= 0 || height <= 0) {
        return eBadParameter;
    }
    const gCRect s = Screen().bounds;
    width = std::min(width, s.Width());
    height = std::min(height, s.Height());
    if (width == s.Width() && height == s.Height()) {
        if (CAppMac* app = MacApp()) {
            app->SetMBarWasHidden(1);
            app->HideMBar();
        }
        PlaceWindow(gCRect(0, 0, width, height), true);
    } else {
        const int32_t x = (s.Width() - width) / 2;
        const int32_t y = (s.Height() - height) / 2;
        PlaceWindow(gCRect(x, y, x + width, y + height), false);
    }
    m_nClientWidth = width;
    m_nClientHeight = height;
    OnSize(width, height);
    return eNoError;
}

// Fractions of the screen, truncated toward zero. A fraction that yields 0 or less fails with
// eBadParameter.
error CMacWindow::SetDisplayModeR(float fx, float fy, int32_t update) {
    const gCRect s = Screen().bounds;
    return SetDisplayMode(int32_t(fx * float(s.Width())), int32_t(fy * float(s.Height())), update);
}

error CMacWindow::SetPosition(int32_t x, int32_t y, int32_t) {
    m_Origin = gCPoint(int16_t(x), int16_t(y));
    if (m_pWindow) {
        SDL_SetWindowPosition(m_pWindow.get(), m_Origin.x, m_Origin.y);
    }
    return eNoError;
}

// Fractions are rounded to the nearest pixel: 0.25 of 1920 is 480. They are not offset by the
// screen's left or top.
error CMacWindow::SetPosition(float fx, float fy, int32_t flag) {
    const gCRect s = Screen().bounds;
    return SetPosition(Nearest(fx * float(s.Width())), Nearest(fy * float(s.Height())), flag);
}

// Uses the stored client size: 800 wide on a 1920 screen gives x 560.
error CMacWindow::CentreWindow(int32_t flag) {
    const gCRect s = Screen().bounds;
    return SetPosition(s.Width() / 2 - m_nClientWidth / 2, s.Height() / 2 - m_nClientHeight / 2,
                       flag);
}

error CMacWindow::SetSizeAndPosition(int32_t x, int32_t y, int32_t width, int32_t height,
                                     int32_t flag) {
    // The answer is 9 whatever they did: a size of 0 or less (6) leaves the
    // size as it was, and a placement cannot fail.
    (void)SetDisplayMode(width, height, 1);
    (void)SetPosition(x, y, flag);
    return eNotImplemented;
}

// Asks SDL while a window exists; otherwise returns the place last recorded by PlaceWindow or
// SetPosition.
gCPoint CMacWindow::ContentOrigin() const {
    if (!m_pWindow) {
        return m_Origin;
    }
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(m_pWindow.get(), &x, &y);
    return gCPoint(x, y);
}

// Showing also raises and focuses the window and asks the backdrop to redraw. Hiding does neither.
// With no window, both report eNoError and do nothing.
error CMacWindow::ShowWindow(int32_t show) {
    if (!m_pWindow) {
        return eNoError;
    }
    if (!show) {
        SDL_HideWindow(m_pWindow.get());
        return eNoError;
    }
    SDL_ShowWindow(m_pWindow.get());
    TakeFocus();
    if (m_pBackdrop) {
        (void)m_pBackdrop->PassRedraw(); // what fails to show now shows when painted
    }
    return eNoError;
}

void CMacWindow::TakeFocus() {
    // A hidden window is not raised. m_fActive is only ever set here, never cleared.
    if (!m_pWindow || (SDL_GetWindowFlags(m_pWindow.get()) & SDL_WINDOW_HIDDEN)) {
        return;
    }
    SDL_RaiseWindow(m_pWindow.get());
    // Not every driver can; where the desktop refuses, no key comes.
    if (SDL_SetWindowInputFocus(m_pWindow.get()) == 0 ||
        SDL_GetKeyboardFocus() == m_pWindow.get()) {
        m_fActive = 1;
    }
}

// The system cursor comes back before the window goes, and PostNcDestroy runs last, after the SDL
// window is released.
void CMacWindow::DestroyWindow() {
    if (CAppBase::m_pApp) {
        CAppBase::m_pApp->ShowSystemCursor();
    }
    ReleasePlatformWindow();
    PostNcDestroy();
}

void CMacWindow::OnPaint() {
    if (!m_pBackdrop || !m_pBackdrop->BackBuffer()) {
        return;
    }
    CImage& buffer = *m_pBackdrop->BackBuffer();
    const gCRect whole(0, 0, buffer.GetWidth(), buffer.GetHeight());
    // A copy that fails now (no window surface yet, no memory) leaves the
    // screen to the next paint.
    (void)CopyToScreen(buffer, &whole, 1);
}

// Copies each rectangle of the image to the same place in the window surface, then presents only
// the rectangles actually copied. No window, or a count of 0 or less, is success with nothing
// done.
error CMacWindow::CopyToScreen(CImage& image, const gCRect* rects, int32_t count) {
    if (!m_pWindow || count <= 0) {
        return eNoError;
    }
    SDL_Surface* screen = SDL_GetWindowSurface(m_pWindow.get()); // the window's own
    if (!screen) {
        return eGenericFailure;
    }
    uint32_t* pixels = nullptr;
    // source borrows the locked pixels without copying them, with rows taken as w*4 bytes apart.
    // Being declared after lock, it is destroyed first, before the pixels are unlocked.
    const CImLocker lock(&image, pixels);
    if (!lock.IsLocked() || !pixels) {
        return eGenericFailure; // as Lock answers for an image without pixels
    }
    const int32_t w = image.GetWidth();
    const int32_t h = image.GetHeight();
    const SDLSurface source(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888));
    if (!source) {
        return eOutOfMemory;
    }
    // With no blending, the ARGB pixels, alpha included, replace the screen's instead of being
    // mixed onto it.
    SDL_SetSurfaceBlendMode(source.get(), SDL_BLENDMODE_NONE);
    std::vector<SDL_Rect> copied;
    copied.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        const gCRect& r = rects[i];
        // Clips each rectangle to the image and the surface: -10,-10 to 50,50 on a 40x30 image
        // inside a larger surface copies 0,0 to 40,30. An empty result is skipped.
        const int32_t left = std::max(r.left, 0);
        const int32_t top = std::max(r.top, 0);
        const int32_t right = std::min({r.right, w, screen->w});
        const int32_t bottom = std::min({r.bottom, h, screen->h});
        if (right <= left || bottom <= top) {
            continue;
        }
        SDL_Rect from{left, top, right - left, bottom - top};
        SDL_Rect to = from;
        // The blit may rewrite its destination rectangle, so a copy is passed and from is kept for
        // the update list.
        SDL_BlitSurface(source.get(), &from, screen, &to);
        copied.push_back(from);
    }
    if (!copied.empty()) {
        SDL_UpdateWindowSurfaceRects(m_pWindow.get(), copied.data(), int(copied.size()));
    }
    return eNoError;
}
