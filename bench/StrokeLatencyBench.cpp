// The stroke as the painter sees it: a scripted pen, sampled at 1 kHz or
// 125 Hz, held by a slow or a fast hand, through the canvas's own stroke
// loop (CCanvas::CanvasLDown), the lit renderer and the backdrop's display
// into its back buffer, on a 1152 x 922 and a 5000 x 5000 painting seen at
// 13 % to 200 % in a 1280 x 1024 window, for each tool at its smallest,
// default and largest linear size. Each case is one stroke: the hand moves,
// rests, and lifts.
//
// Counters (times in ms, distances in window pixels):
//   frame_p50, frame_p99, frame_worst: the stroke loop's work between two
//     looks at the input while the hand moves (reading the pen, the
//     engine's painting, the relight and the display), in the thread's own
//     processor time, so a loaded machine's waits are not counted;
//   lag_p50, lag_worst: the distance from the pen to the last point shown
//     at each look, while the hand moves;
//   rest_ms: from the hand's stop until what is shown stops growing (the
//     whole rest, 150 ms, when it still grows at the lift);
//   rest_px, rest_spacings: the distance from the resting pen to the last
//     point shown then, and that in stroke point spacings;
//   release_ms: from the look that finds the button up to the finished
//     stroke on screen;
//   points: the stroke points the stroke laid (the loop takes every event
//     the pen sent, so a busy loop cuts no corners of the fast hand);
//   frame_per_refresh: frame_p99 over a display refresh (16.667 ms), and
//     x memcpy: frame_p99 over a memcpy of the window's bytes timed in the
//     same run.
//
//   build/release/bench/bench_stroke_latency --benchmark_filter='5000/13/'
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

#include "bench/peer/StrokeTiming.h"
#include "foundation/Clock.h"
#include "foundation/Input.h"
#include "foundation/MessageIds.h"
#include "imaging/Image.h"
#include "paint/Backbone.h"
#include "paint/ChannelValue.h"
#include "paint/ToolId.h"
#include "paint/canvas/Canvas.h"
#include "paint/project/ProjectInfo.h"
#include "paint/relight/StandardRenderer.h"
#include "testsupport/foundation/FakeAppServices.h"
#include "testsupport/widgets/RecordingHost.h"
#include "testsupport/widgets/RecordingRoot.h"
#include "tools/dry/Chalk.h"
#include "tools/dry/Crayon.h"
#include "tools/dry/Eraser.h"
#include "tools/ribbon/Pencils.h"
#include "tools/ribbon/Pens.h"
#include "tools/wet/OilPaint.h"
#include "tools/wet/PaletteKnife.h"
#include "widgets/Backdrop.h"
#include "widgets/CoWidget.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kWindowW = 1280, kWindowH = 1024;
constexpr double kRefreshMs = 1000.0 / 60.0;
constexpr double kPi = 3.14159265358979323846;

double MsSince(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The thread's own processor time in ns: the work of a frame, whatever else
// the machine runs.
double ThreadNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// The interface: hears the stroke's messages and answers none.
class CQuietUI : public gCCmdTarget {
public:
    int32_t ProcessData(uint32_t, const void*, int64_t, int32_t) override { return 0; }
};

// Where the pen is at a time after the press, in window pixels, with its
// pressure (0..1024), and when the hand stops and lifts.
struct SHand {
    // The box the hand moves in (the painting as the window shows it).
    double left = 0.0, top = 0.0, width = 0.0, height = 0.0;
    bool fast = false;
    double moveMs = 0.0; // then it rests
    double liftMs = 0.0;

    // The slow hand draws a figure-eight over the box in 1.5 s; the fast
    // one zig-zags across it, a leg every 8 ms, 40 legs.
    static SHand Make(bool fast, const gCRect& box) {
        SHand h;
        h.left = box.left;
        h.top = box.top;
        h.width = box.Width();
        h.height = box.Height();
        h.fast = fast;
        h.moveMs = fast ? 320.0 : 1500.0;
        h.liftMs = h.moveMs + 150.0;
        return h;
    }
    void At(double ms, float& x, float& y, float& pressure) const {
        const double t = std::min(ms, moveMs);
        double u = 0.0, v = 0.0; // 0..1 over the box
        if (fast) {
            const double legs = t / 8.0;
            const double leg = std::floor(legs);
            const double along = legs - leg;
            u = int64_t(leg) % 2 == 0 ? along : 1.0 - along;
            v = (leg + along) / 40.0;
        } else {
            const double theta = 2.0 * kPi * t / moveMs;
            u = 0.5 + 0.45 * std::sin(theta);
            v = 0.5 + 0.45 * std::sin(theta) * std::cos(theta) * 2.0;
        }
        x = float(left + (0.1 + 0.8 * u) * width);
        y = float(top + (0.1 + 0.8 * std::clamp(v, 0.0, 1.0)) * height);
        pressure = float(std::lround(1024.0 * (0.55 + 0.4 * std::sin(t / 90.0))));
    }
};

// The pen as the canvas reads it: events every period ms from the press,
// each waiting in turn with its own time (the press's first, the release's
// at the lift) once the program has looked for input after it (a pump, or
// a look at the button), and the sample of the last event at or before now.
// Its tip draws: every sample says so, and the canvas takes the tool from
// the press's own.
class CScriptedPen : public CTabletSource {
public:
    int32_t QueuesSamples() const override { return 1; }
    int32_t TakeSample(CInputSample& sample) override {
        const double event = double(m_nNext) * m_rPeriodMs;
        const bool lift = event >= m_Hand.liftMs;
        if (m_bReleaseTaken || (lift ? m_rReceivedMs < m_Hand.liftMs : event > m_rReceivedMs)) {
            return 0;
        }
        if (lift) {
            Lifted(Clock::now());
        }
        const double at = lift ? m_Hand.liftMs : event;
        m_Hand.At(at, sample.point.x, sample.point.y, sample.point.pressure);
        sample.mouse = 0;
        sample.microseconds = m_nStartMicroseconds + uint64_t(at * 1000.0);
        sample.edge = m_nNext == 0 ? 1 : (lift ? -1 : 0);
        sample.fEraser = 0;
        m_bReleaseTaken = lift;
        ++m_nNext;
        return 1;
    }
    int32_t GetPoint(CTabletPoint& p) override {
        const double ms = MsSince(m_Start, Clock::now());
        const double event = std::floor(std::min(ms, m_Hand.liftMs) / m_rPeriodMs) * m_rPeriodMs;
        m_Hand.At(event, p.x, p.y, p.pressure);
        return 0;
    }
    int32_t ButtonDown() override {
        const Clock::time_point now = Clock::now();
        Receive();
        const bool held = MsSince(m_Start, now) < m_Hand.liftMs;
        if (!held) {
            Lifted(now);
        }
        return held ? 1 : 0;
    }
    // The program looks for input: the events until now have come.
    void Receive() { m_rReceivedMs = MsSince(m_Start, Clock::now()); }
    // The first look that finds the button up.
    void Lifted(Clock::time_point now) {
        if (!m_bLifted) {
            m_bLifted = true;
            m_Lifted = now;
        }
    }
    void FlushQueue() override {}
    error SetupServices(int32_t) override { return eNoError; }

    void Start(const SHand& hand, double periodMs) {
        m_Hand = hand;
        m_rPeriodMs = periodMs;
        m_bLifted = false;
        m_nNext = 0;
        m_bReleaseTaken = false;
        m_rReceivedMs = 0.0;
        m_Start = Clock::now();
        m_nStartMicroseconds = gCClock::Microseconds();
    }

    SHand m_Hand;
    double m_rPeriodMs = 1.0;
    Clock::time_point m_Start;
    bool m_bLifted = false;
    Clock::time_point m_Lifted;
    uint64_t m_nStartMicroseconds = 0;
    int64_t m_nNext = 0;
    bool m_bReleaseTaken = false;
    double m_rReceivedMs = 0.0;
};

// The standard renderer noting, at each relight of the spans, how far the
// current tool had painted: the last point shown.
class CWatchedRenderer : public CStandardRenderer {
public:
    error Render(CImage* target, CCanvas& canvas, int32_t whole) override {
        if (!whole && m_pTool) {
            m_nShown = m_pTool->RenderCursor();
        }
        return CStandardRenderer::Render(target, canvas, whole);
    }
    const CPaintTool* m_pTool = nullptr;
    int32_t m_nShown = 0;
};

class CLatencyBackbone : public CSMKBackbone {
public:
    CPaintTool* CurrentTool() override { return m_pTool; }
    CRenderer* CreateRenderer(int32_t id) override {
        if (id != 0) {
            return nullptr;
        }
        auto renderer = std::make_unique<CWatchedRenderer>();
        if (renderer->SetupRenderer() != eNoError) {
            return nullptr;
        }
        m_pRenderer = renderer.get();
        return renderer.release();
    }
    CPaintTool* m_pTool = nullptr;
    CWatchedRenderer* m_pRenderer = nullptr;
};

// The painting, its canvas widget in a window-sized backdrop, and the pen:
// made once for each painting size and kept while the cases on it run.
class CLatencyScene {
public:
    static CLatencyScene* For(int32_t side) {
        static std::unique_ptr<CLatencyScene> scene;
        if (!scene || scene->m_nSide != side) {
            scene.reset();
            scene = std::make_unique<CLatencyScene>(side);
            if (!scene->m_bReady) {
                scene.reset();
            }
        }
        return scene.get();
    }

    explicit CLatencyScene(int32_t side) : m_nSide(side) {
        m_App.m_pTablet = &m_Pen;
        gCCmdTarget::SetBackboneModule(&m_Backbone);
        gCCmdTarget::SetUIModule(&m_UI);
        if (m_Backbone.ProcessData(eCmdInitBackbone, &m_UI, 0, 1) != 0) {
            return;
        }
        CProjectInfo info;
        info.m_nWidth = side == 5000 ? 5000 : 1152;
        info.m_nHeight = side == 5000 ? 5000 : 922;
        info.m_nCanvasSetting = 0xFFFFFFFAu;
        if (m_Backbone.ProcessData(eCmdNewProject, &m_UI, ChannelValueOf(&info), 1) != 0) {
            return;
        }
        m_pCanvas = m_Backbone.Canvas();
        m_Backdrop.SetHost(&m_Host);
        if (!m_pCanvas || m_Backdrop.SetSize(kWindowW, kWindowH, 0) != eNoError) {
            return;
        }
        m_pWidget = AddPlaced<CCoWidget>(m_Backdrop, gCRect(0, 0, info.m_nWidth, info.m_nHeight));
        m_bReady = m_pWidget && m_pCanvas->SetupCanvasWidget(m_pWidget) == eNoError;
        m_nWidth = info.m_nWidth;
        m_nHeight = info.m_nHeight;
    }
    ~CLatencyScene() {
        m_Backdrop.SetHost(nullptr);
        gCCmdTarget::SetUIModule(nullptr);
        gCCmdTarget::SetBackboneModule(nullptr);
    }
    CLatencyScene(const CLatencyScene&) = delete;
    CLatencyScene& operator=(const CLatencyScene&) = delete;

    // The painting at the scale, its top-left at the window's; the part of
    // the window it covers.
    gCRect Show(float scale) {
        (void)m_pCanvas->ProcessData(eCmdDisplayScale, &m_UI, ChannelValueOf(&scale), 1);
        (void)m_pWidget->SetPosition(gCPoint(0, 0), 0);
        (void)m_Backdrop.PassRedraw();
        const int32_t w = std::min(kWindowW, int32_t(float(m_nWidth) * scale));
        const int32_t h = std::min(kWindowH, int32_t(float(m_nHeight) * scale));
        return gCRect(0, 0, w, h);
    }

    bool m_bReady = false;
    int32_t m_nSide = 0;
    int32_t m_nWidth = 0, m_nHeight = 0;
    CFakeAppServices m_App;
    CScriptedPen m_Pen;
    CQuietUI m_UI;
    CLatencyBackbone m_Backbone;
    CRecordingHost m_Host;
    CBackdrop m_Backdrop;
    CCanvas* m_pCanvas = nullptr;
    CWidget* m_pWidget = nullptr;
};

std::unique_ptr<CPaintTool> MakeTool(int32_t id) {
    std::unique_ptr<CPaintTool> tool;
    switch (id) {
    case eToolOilPaint:
        tool = std::make_unique<COilPaint>();
        break;
    case eToolPaletteKnife:
        tool = std::make_unique<CPaletteKnife>();
        break;
    case eToolPencils:
        tool = std::make_unique<CPencils>();
        break;
    case eToolPens:
        tool = std::make_unique<CPens>();
        break;
    case eToolChalk:
        tool = std::make_unique<CChalk>();
        break;
    case eToolCrayon:
        tool = std::make_unique<CCrayon>();
        break;
    default:
        tool = std::make_unique<CEraser>();
        break;
    }
    if (tool->SetupTool() != eNoError) {
        return nullptr;
    }
    tool->SetType(id);
    return tool;
}

// A memcpy of the window's bytes, in ms: the yardstick of the same run.
double WindowMemcpyMs() {
    const size_t bytes = size_t(kWindowW) * kWindowH * 4;
    std::vector<uint8_t> from(bytes, 1), to(bytes, 0);
    double best = 1e9;
    for (int i = 0; i < 20; ++i) {
        const Clock::time_point start = Clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        best = std::min(best, MsSince(start, Clock::now()));
    }
    return best;
}

// Arguments: painting side (1152 or 5000), scale %, tool id, linear size %,
// events per second, fast hand (0/1).
void BM_StrokeLatency(benchmark::State& state) {
    const int32_t side = int32_t(state.range(0));
    const float scale = float(state.range(1)) / 100.0f;
    const int32_t id = int32_t(state.range(2));
    const float size = float(state.range(3)) / 100.0f;
    const double periodMs = 1000.0 / double(state.range(4));
    const bool fast = state.range(5) != 0;

    CLatencyScene* scene = CLatencyScene::For(side);
    std::unique_ptr<CPaintTool> tool = MakeTool(id);
    if (!scene || !tool) {
        state.SkipWithError("the painting or the tool cannot be made");
        return;
    }
    tool->SetToolLinearSize(size);
    scene->m_Backbone.m_pTool = tool.get();
    scene->m_Backbone.m_pRenderer->m_pTool = tool.get();
    (void)scene->m_pCanvas->ProcessData(eCmdSelectTool, &scene->m_UI, 0, 1);
    const gCRect box = scene->Show(scale);
    scene->m_Host.m_aCopies.clear();
    const SHand hand = SHand::Make(fast, box);
    const double memcpyMs = WindowMemcpyMs();

    CEventTimes frames;
    std::vector<double> lag;
    double restMs = -1.0, restPx = 0.0, restSpacings = 0.0, releaseMs = 0.0;
    int32_t lastShown = -1;
    for (auto _ : state) {
        frames.Clear();
        lag.clear();
        restMs = -1.0;
        lastShown = -1;
        CWatchedRenderer& renderer = *scene->m_Backbone.m_pRenderer;
        renderer.m_nShown = 0;
        double frameStart = 0.0;
        bool first = true;
        float penX = 0.0f, penY = 0.0f;
        // Each look at the input: the frame before it timed, the pen and
        // what is shown compared.
        scene->m_App.m_OnPump = [&] {
            scene->m_Pen.Receive();
            const Clock::time_point now = Clock::now();
            const double ms = MsSince(scene->m_Pen.m_Start, now);
            float pressure = 0.0f;
            hand.At(ms, penX, penY, pressure);
            const auto& points = tool->StrokePoints();
            const int32_t shown = std::min(renderer.m_nShown, points.GetSize());
            double distance = -1.0;
            if (shown > 0) {
                const CPaintTool::pointStruct& p = points[shown - 1];
                distance = std::hypot(double(penX) - double(p.x) * scale,
                                      double(penY) - double(p.y) * scale);
            }
            if (ms < hand.moveMs) {
                if (!first) {
                    frames.Add(ThreadNs() - frameStart);
                }
                if (distance >= 0.0) {
                    lag.push_back(distance);
                }
            } else if (ms < hand.liftMs) {
                if (restMs < 0.0 || shown != lastShown) {
                    restMs = ms - hand.moveMs;
                    restPx = distance;
                    restSpacings = distance / double(scale) / double(tool->PointSpacing());
                }
            }
            lastShown = shown;
            first = false;
            frameStart = ThreadNs();
        };
        scene->m_Pen.Start(hand, periodMs);
        float x = 0.0f, y = 0.0f, pressure = 0.0f;
        hand.At(0.0, x, y, pressure);
        gCPoint at{int32_t(x), int32_t(y)};
        CWidget* capture = nullptr;
        const error e = CCanvas::CanvasLDown(scene->m_pCanvas, scene->m_pWidget, capture, at);
        const Clock::time_point done = Clock::now();
        scene->m_App.m_OnPump = nullptr;
        if (e != eNoError) {
            state.SkipWithError("the stroke failed");
            break;
        }
        releaseMs = scene->m_Pen.m_bLifted ? MsSince(scene->m_Pen.m_Lifted, done) : 0.0;
    }
    scene->m_Backbone.m_pTool = nullptr;
    scene->m_Backbone.m_pRenderer->m_pTool = nullptr;
    (void)scene->m_pCanvas->ProcessData(eCmdNoTool, &scene->m_UI, 0, 1);

    std::sort(lag.begin(), lag.end());
    const double p99 = frames.Quantile(0.99) * 1e-6;
    state.counters["frame_p50"] = frames.Quantile(0.5) * 1e-6;
    state.counters["frame_p99"] = p99;
    state.counters["frame_worst"] = frames.Quantile(1.0) * 1e-6;
    state.counters["lag_p50"] = lag.empty() ? 0.0 : lag[lag.size() / 2];
    state.counters["lag_worst"] = lag.empty() ? 0.0 : lag.back();
    // No look while the hand rested: the loop was still painting the moves
    // when it lifted.
    state.counters["rest_ms"] = restMs < 0.0 ? hand.liftMs - hand.moveMs : restMs;
    state.counters["rest_px"] = restPx;
    state.counters["rest_spacings"] = restSpacings;
    state.counters["release_ms"] = releaseMs;
    state.counters["points"] = double(tool->StrokePoints().GetSize());
    state.counters["frame_per_refresh"] = p99 / kRefreshMs;
    state.counters["x memcpy"] = memcpyMs > 0.0 ? p99 / memcpyMs : 0.0;
}

void Cases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"side", "scale%", "tool", "size%", "Hz", "fast"});
    for (const int64_t side : {1152, 5000}) {
        for (const int64_t scale : {13, 25, 50, 100, 200}) {
            for (const int64_t tool : {eToolOilPaint, eToolPaletteKnife, eToolPencils, eToolPens,
                                       eToolChalk, eToolCrayon, eToolEraser}) {
                for (const int64_t size : {0, 30, 100}) {
                    for (const int64_t hz : {1000, 125}) {
                        for (const int64_t fast : {0, 1}) {
                            b->Args({side, scale, tool, size, hz, fast});
                        }
                    }
                }
            }
        }
    }
}
BENCHMARK(BM_StrokeLatency)->Apply(Cases)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
