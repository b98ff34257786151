#pragma once
// SDL's dummy video driver and a fake screen of 1280 x 1024 whose usable
// part starts 24 pixels down (the "menu bar"), for as long as this lives,
// without the test framework: a benchmark runs the real application object
// and window on it as the tests do on HeadlessWindow.
//
//   const CDummyScreen screen;
//   if (!screen.Started()) { report(screen.Error()); }
//   ... app.Initialize(path) ...
//   FocusMainWindow(app);

#include <cstdint>
#include <string>

class CAppMac;

class CDummyScreen {
public:
    static constexpr int32_t kWidth = 1280;
    static constexpr int32_t kHeight = 1024;
    static constexpr int32_t kMenuBar = 24;

    CDummyScreen();
    ~CDummyScreen();
    CDummyScreen(const CDummyScreen&) = delete;
    CDummyScreen& operator=(const CDummyScreen&) = delete;

    bool Started() const { return m_bStarted; }
    // SDL's own words when it did not start.
    const std::string& Error() const { return m_Error; }

private:
    bool m_bStarted = false;
    std::string m_Error;
};

// The desktop gives the application's main window the keyboard focus,
// handed to the application as its loop hands it; nothing without one.
void FocusMainWindow(CAppMac& app);
