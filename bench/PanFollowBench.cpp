// How many queued moves a second the right button's pan on the painting
// follows: the real program (its application object, the built resource
// file, the backdrop with its panels) on SDL's dummy driver with a
// 1280 x 1024 screen, a right press on the painting, `moves` one-pixel
// moves back and forth over 100 pixels, then a move 100 right and 60 down
// of the press and the release there. The moves come
//   queued: all of them, with the release, before the press is handled (a
//     drag made while the program was busy, handed over at once);
//   arriving: 50 during each look's heartbeat (the idle tick that ends
//     each look of the pan's loop and draws), then the release: a mouse
//     that reports faster than the program draws.
// Each iteration is one drag, timed on the wall clock from the press's
// handling to the end of the release's (the queueing of the queued case is
// not timed; the display may share its work with other threads). Each drag
// must leave the painting moved by (100, 60) with the panels shown, or the
// case fails.
//
// Counters:
//   moves_per_s: the moves the pan followed per second of wall time;
//   looks: the looks (idle ticks) of one drag;
//   ms_per_drag: one drag's wall time;
//   x memcpy: the wall time per followed move over a memcpy of the
//     window's bytes (1280 x 1024 x 4) timed in the same run.
//
//   build/release/bench/bench_pan_follow
//   build/release/bench/bench_pan_follow --benchmark_filter=arriving
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FileIO/VolumeTable.h"
#include "bench/MemcpyShare.h"
#include "foundation/Input.h"
#include "platform/WindowBase.h"
#include "testsupport/platform/DummyScreen.h"
#include "testsupport/platform/InputScript.h"
#include "ui/SMKApp.h"
#include "ui/SMKBackdrop.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kSpan = 100;   // the moves go back and forth over it
constexpr int32_t kPerLook = 50; // the arriving case's moves per look
const gCPoint kFrom(600, 600);   // the press, on the painting
const gCPoint kTo(700, 660);     // the release
const gCPoint kPlace(-64, -77);  // the painting's top-left before each drag

// The pointer after the i-th move.
gCPoint MoveAt(int32_t i) {
    const int32_t phase = i % (2 * kSpan);
    return gCPoint(kFrom.x + (phase <= kSpan ? phase : 2 * kSpan - phase), kFrom.y);
}

// The program's application object, its alerts kept and its looks counted.
class CPanApp : public CSMKApp {
public:
    void ShowAlert(std::string_view, std::string_view text) override {
        m_aAlerts.emplace_back(text);
    }
    // Each look of a modal loop ends with an idle tick, which draws what
    // changed; m_OnIdle runs first (input arriving meanwhile).
    error OnIdle(uint32_t unused) override {
        ++m_nLooks;
        if (m_OnIdle) {
            m_OnIdle();
        }
        return CSMKApp::OnIdle(unused);
    }
    void SetAppRoot(const gCString& root) { m_AppRoot = root; }

    int64_t m_nLooks = 0;
    std::function<void()> m_OnIdle;
    std::vector<std::string> m_aAlerts;
};

// A temporary preferences folder holding an empty preferences file (not a
// first run: no welcome box), XDG_CONFIG_HOME while this lives.
class CPrefsFolder {
public:
    CPrefsFolder() {
        char pattern[] = "/tmp/daublin-pan-XXXXXX";
        if (!::mkdtemp(pattern)) {
            return;
        }
        m_Folder = pattern;
        std::error_code ec;
        std::filesystem::create_directories(m_Folder + "/cfg/daublin", ec);
        std::ofstream prefs(m_Folder + "/cfg/daublin/Daublin.prs");
        if (ec || !prefs) {
            return;
        }
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
            m_Old = old;
        }
        m_bMade = ::setenv("XDG_CONFIG_HOME", (m_Folder + "/cfg").c_str(), 1) == 0;
    }
    ~CPrefsFolder() {
        if (m_bMade) {
            if (m_Old) {
                ::setenv("XDG_CONFIG_HOME", m_Old->c_str(), 1);
            } else {
                ::unsetenv("XDG_CONFIG_HOME");
            }
        }
        if (!m_Folder.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(m_Folder, ec);
        }
    }
    CPrefsFolder(const CPrefsFolder&) = delete;
    CPrefsFolder& operator=(const CPrefsFolder&) = delete;

    bool Made() const { return m_bMade; }

private:
    std::string m_Folder;
    std::optional<std::string> m_Old;
    bool m_bMade = false;
};

// The program started, with the built resource file, its window focused;
// quit when this goes.
class CPanProgram {
public:
    CPanProgram() { m_Failure = Start(); }
    ~CPanProgram() {
        if (m_pApp && CAppBase::m_pMainWnd) {
            m_pApp->CAppMac::DoSystemQuit();
        }
        m_pApp.reset();
    }
    CPanProgram(const CPanProgram&) = delete;
    CPanProgram& operator=(const CPanProgram&) = delete;

    // Empty when the program runs, else what failed.
    const std::string& Failure() const { return m_Failure; }
    CPanApp& App() { return *m_pApp; }
    static CSMKBackdrop* Backdrop() {
        return CWindowBase::m_pThis
                   ? dynamic_cast<CSMKBackdrop*>(CWindowBase::m_pThis->GetBackdrop())
                   : nullptr;
    }

private:
    std::string Start() {
        if (!m_Screen.Started()) {
            return "SDL's dummy driver did not start: " + m_Screen.Error();
        }
        if (!m_Prefs.Made()) {
            return "no preferences folder";
        }
        m_pApp = std::make_unique<CPanApp>();
        // The application root: the folder that holds Resources/.
        const std::string folder = std::filesystem::path(DAUBLIN_RESOURCE_DIR).parent_path();
        std::u16string colon;
        gCString root;
        if (gCVolumeTable::PosixToColon(folder, colon) != eNoError) {
            return "no colon path for " + folder;
        }
        colon.push_back(u':');
        if (root.CopyStringFromBuffer(colon.data(), int32_t(colon.size())) != eNoError) {
            return "no memory for the application root";
        }
        m_pApp->SetAppRoot(root);
        if (const error e = m_pApp->InitServices()) {
            return "InitServices: " + std::to_string(e);
        }
        if (const error e = m_pApp->InitResFile()) {
            return "InitResFile: " + std::to_string(e);
        }
        const gCString none;
        if (const error e = m_pApp->Initialize(none)) {
            return "Initialize: " + std::to_string(e);
        }
        FocusMainWindow(*m_pApp);
        CInputScript(*m_pApp).Run(); // what the window had waiting
        if (!Backdrop() || !Backdrop()->CanvasWidget()) {
            return "no painting shown";
        }
        return {};
    }

    CDummyScreen m_Screen;
    CPrefsFolder m_Prefs;
    std::unique_ptr<CPanApp> m_pApp;
    std::string m_Failure;
};

// Argument: the moves of one drag.
void BM_PanFollow(benchmark::State& state, bool arriving) {
    const int32_t moves = int32_t(state.range(0));
    const double memcpySeconds =
        MemcpySeconds(size_t(CDummyScreen::kWidth) * size_t(CDummyScreen::kHeight) * 4);
    CPanProgram program;
    if (!program.Failure().empty()) {
        state.SkipWithError(program.Failure().c_str());
        return;
    }
    CPanApp& app = program.App();
    CSMKBackdrop* backdrop = CPanProgram::Backdrop();
    CWidget* canvas = backdrop->CanvasWidget();
    double wall = 0.0;
    int64_t looks = 0;
    for (auto _ : state) {
        if (canvas->SetPosition(kPlace.x, kPlace.y, 1) != eNoError) {
            state.SkipWithError("the painting cannot be placed");
            break;
        }
        int32_t sent = 0;
        bool released = false;
        // Up to `count` more moves, and after the last the release.
        const auto send = [&](CInputScript& script, int32_t count) {
            for (int32_t i = 0; i < count && sent < moves; ++i) {
                script.Move(MoveAt(++sent));
            }
            if (sent == moves && !released) {
                script.Move(kTo).Release(kTo, kButtonSecondary);
                released = true;
            }
        };
        CInputScript script(app);
        script.Move(kFrom).Press(kFrom, kButtonSecondary);
        if (arriving) {
            app.m_OnIdle = [&] {
                if (!released) {
                    CInputScript more(app); // queued, read in its turn
                    send(more, kPerLook);
                }
            };
        } else {
            send(script, moves);
        }
        const int64_t looksBefore = app.m_nLooks;
        const Clock::time_point start = Clock::now();
        script.Run();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        app.m_OnIdle = nullptr;
        state.SetIterationTime(seconds);
        wall += seconds;
        looks += app.m_nLooks - looksBefore;
        if (!released || canvas->Rect().left != kPlace.x + (kTo.x - kFrom.x) ||
            canvas->Rect().top != kPlace.y + (kTo.y - kFrom.y)) {
            state.SkipWithError("the painting did not end where the drag did");
            break;
        }
        if (backdrop->PanelsHidden() != 0 || backdrop->ModalCount() != 0 ||
            !app.m_aAlerts.empty()) {
            state.SkipWithError("the drag toggled the panels, stayed modal or raised an alert");
            break;
        }
    }
    const double drags = double(state.iterations());
    if (drags > 0.0 && wall > 0.0) {
        state.counters["moves_per_s"] = double(moves) * drags / wall;
        state.counters["looks"] = double(looks) / drags;
        state.counters["ms_per_drag"] = wall * 1000.0 / drags;
        state.counters["x memcpy"] = wall / (double(moves) * drags) / memcpySeconds;
    }
}

// A drag that came whole may take seconds where each look reads one move:
// a second of drags at least, and one drag however long it takes.
BENCHMARK_CAPTURE(BM_PanFollow, queued, false)
    ->ArgName("moves")
    ->Arg(2000)
    ->UseManualTime()
    ->MinTime(1.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PanFollow, arriving, true)
    ->ArgName("moves")
    ->Arg(2000)
    ->UseManualTime()
    ->MinTime(1.0)
    ->Unit(benchmark::kMillisecond);

} // namespace
