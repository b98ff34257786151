#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <vector>

#include "foundation/Clock.h"
#include "platform/TabletServices.h"
#include "platform/detail/EventClock.h"
#include "platform/detail/PenTracker.h"
#include "platform/tests/SDLEvents.h"
#include "testsupport/foundation/FakeClock.h"
#include "testsupport/platform/HeadlessWindow.h"
#include "testsupport/platform/TestApp.h"

#include <SDL.h>

namespace {

struct PressureCase {
    const char* name;
    float weight;
    float pen;
    float expected;
};

void PrintTo(const PressureCase& c, std::ostream* os) {
    *os << c.name;
}

class TabletPressure : public ::testing::TestWithParam<PressureCase> {
protected:
    void TearDown() override { CTabletServices::m_rWeight = 0.5f; }
};

TEST_P(TabletPressure, PenPressureIsShapedByTheWeight) {
    const PressureCase& c = GetParam();
    CTabletServices tablet;
    CTabletServices::m_rWeight = c.weight;
    tablet.SetMacData(CTabletPoint{12.5f, 7.25f, c.pen});
    CTabletPoint point;
    EXPECT_EQ(tablet.GetPoint(point), 0);
    EXPECT_FLOAT_EQ(point.pressure, c.expected);
    EXPECT_EQ(point.x, 12.5f);
    EXPECT_EQ(point.y, 7.25f);
}

INSTANTIATE_TEST_SUITE_P(Weights, TabletPressure,
                         ::testing::Values(PressureCase{"Half", 0.5f, 0.6f, 614.4f},
                                           PressureCase{"NoWeight", 0.0f, 1.0f, 256.0f},
                                           PressureCase{"FullSaturates", 1.0f, 0.6f, 1024.0f},
                                           PressureCase{"FullDoubles", 1.0f, 0.25f, 512.0f},
                                           PressureCase{"Quarter", 0.25f, 1.0f, 640.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

class Tablet : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(app.InitServices(), eNoError); }
    void TearDown() override { CTabletPoint::m_fInverted = 0; }

    static CInputEvent PenRecord(float x, float y, float pressure, int32_t eraser) {
        CInputEvent e = MouseRecord(EInputKind::eMouseMove, 0, 0, gCPoint(int32_t(x), int32_t(y)));
        e.pen = CPenSample{x, y, pressure, eraser};
        return e;
    }

    CTestApp app;
};

TEST_F(Tablet, BeforeAnyMouseEventTheMouseAnswersWithTheWeight) {
    CTabletPoint::m_fInverted = 1;
    CTabletPoint point;
    EXPECT_EQ(app.TabletServices()->GetPoint(point), 1);
    EXPECT_EQ(point.pressure, 0.5f);
    EXPECT_EQ(point.x, 0.0f);
    EXPECT_EQ(point.y, 0.0f);
    EXPECT_EQ(CTabletPoint::m_fInverted, 0);
}

TEST_F(Tablet, MouseEventsAndPenEventsSwitchTheService) {
    CTabletServices& tablet = *app.TabletServices();
    CTabletPoint point;

    app.InjectInput(PenRecord(40.5f, 30.25f, 0.6f, 1));
    EXPECT_EQ(CTabletPoint::m_fInverted, 1); // the eraser end
    EXPECT_EQ(tablet.GetPoint(point), 0);
    EXPECT_FLOAT_EQ(point.pressure, 614.4f);
    EXPECT_EQ(point.x, 40.5f);
    // Reading does not use the sample up.
    EXPECT_EQ(tablet.GetPoint(point), 0);
    EXPECT_EQ(point.y, 30.25f);

    // A mouse event without a pen returns the service to the mouse, at the
    // cursor, and the eraser is forgotten.
    app.InjectInput(MouseRecord(EInputKind::eMouseMove, 0, 0, gCPoint(8, 9)));
    EXPECT_EQ(tablet.GetPoint(point), 1);
    EXPECT_EQ(point.x, 8.0f);
    EXPECT_EQ(point.y, 9.0f);
    EXPECT_EQ(point.pressure, 0.5f);
    EXPECT_EQ(CTabletPoint::m_fInverted, 0);

    // Key records leave the sample alone.
    app.InjectInput(PenRecord(1.0f, 2.0f, 0.25f, 0));
    app.InjectInput(KeyRecord(EInputKind::eKeyDown, SDL_SCANCODE_A, 0));
    EXPECT_EQ(tablet.GetPoint(point), 0);
    EXPECT_FLOAT_EQ(point.pressure, 256.0f);
}

TEST_F(Tablet, BadPenPressureIsKeptInRange) {
    CTabletServices& tablet = *app.TabletServices();
    CTabletPoint point;
    tablet.SetMacData(CTabletPoint{0, 0, std::numeric_limits<float>::quiet_NaN()});
    EXPECT_EQ(tablet.GetPoint(point), 0);
    EXPECT_EQ(point.pressure, 0.0f); // no earlier pen pressure
    tablet.SetMacData(CTabletPoint{0, 0, 0.75f});
    tablet.SetMacData(CTabletPoint{0, 0, std::numeric_limits<float>::infinity()});
    tablet.GetPoint(point);
    EXPECT_FLOAT_EQ(point.pressure, 768.0f);
    tablet.SetMacData(CTabletPoint{0, 0, 3.0f});
    tablet.GetPoint(point);
    EXPECT_FLOAT_EQ(point.pressure, 1024.0f);
    tablet.SetMacData(CTabletPoint{0, 0, -0.5f});
    tablet.GetPoint(point);
    EXPECT_EQ(point.pressure, 0.0f);
}

// Every mouse record's sample waits in turn for the stroke loop, each once,
// with the moment it happened and the primary button's press or release:
// records read at once after a busy moment are spaced out by the window
// system's own times.
TEST_F(Tablet, EverySampleWaitsInTurnAtItsOwnTime) {
    CFakeClock clock;
    CTabletServices& tablet = *app.TabletServices();
    CTabletServices::m_rWeight = 0.5f;
    const auto record = [](EInputKind kind, int32_t button, gCPoint at, uint32_t ms) {
        CInputEvent e = MouseRecord(kind, button, 0, at);
        e.milliseconds = ms;
        return e;
    };
    // A quick move sets the clocks side by side: stamp 5000 arrived at
    // 5,000,000,000 us on the toolkit's clock.
    app.InjectInput(record(EInputKind::eMouseMove, 0, gCPoint(1, 1), 5000));
    CInputSample sample;
    ASSERT_EQ(tablet.TakeSample(sample), 1);
    const uint64_t at = sample.microseconds;
    EXPECT_EQ(at, gCClock::Microseconds());
    // 40 ms busy: a press, three moves and a release, all read at once. A
    // press sets the clocks side by side anew, by the quickest of its own
    // records: the release, stamped 5018, arrived at `at` + 40 ms.
    clock.AdvanceMilliseconds(40);
    CInputEvent pen = PenRecord(20.5f, 30.25f, 0.6f, 1);
    pen.kind = EInputKind::eMouseDown;
    pen.button = kButtonPrimary;
    pen.milliseconds = 5010;
    app.InjectInput(pen);
    app.InjectInput(record(EInputKind::eMouseMove, 0, gCPoint(22, 30), 5012));
    app.InjectInput(record(EInputKind::eMouseDown, kButtonSecondary, gCPoint(24, 30), 5014));
    app.InjectInput(record(EInputKind::eMouseMove, 0, gCPoint(26, 30), 0)); // no stamp
    app.InjectInput(record(EInputKind::eMouseUp, kButtonPrimary, gCPoint(28, 30), 5018));
    const struct {
        int32_t mouse, edge;
        float x, y, pressure;
        uint64_t microseconds;
    } expected[] = {
        {0, 1, 20.5f, 30.25f, 614.4f, at + 32000}, {1, 0, 22.0f, 30.0f, 0.5f, at + 34000},
        {1, 0, 24.0f, 30.0f, 0.5f, at + 36000}, // another button is no edge
        {1, 0, 26.0f, 30.0f, 0.5f, at + 40000}, // when it was read
        {1, -1, 28.0f, 30.0f, 0.5f, at + 40000},
    };
    for (const auto& e : expected) {
        ASSERT_EQ(tablet.TakeSample(sample), 1);
        EXPECT_EQ(sample.mouse, e.mouse);
        EXPECT_EQ(sample.edge, e.edge);
        EXPECT_EQ(sample.point.x, e.x);
        EXPECT_EQ(sample.point.y, e.y);
        EXPECT_FLOAT_EQ(sample.point.pressure, e.pressure);
        EXPECT_EQ(sample.microseconds, e.microseconds);
        EXPECT_EQ(sample.fEraser, e.mouse ? 0 : 1);
    }
    EXPECT_EQ(tablet.TakeSample(sample), 0);
}

// The window system's clock wraps every 49 days; a stroke across the wrap
// keeps its times, and an event that arrived late keeps its own.
TEST(EventClock, StampsAcrossTheWrapKeepTheirTimes) {
    CEventClock clock;
    const int64_t a = clock.Place(0xFFFFFFF0u, 1'000'000);
    const int64_t b = clock.Place(0x00000010u, 1'032'000);
    const int64_t late = clock.Place(0x00000020u, 1'100'000);
    EXPECT_EQ(clock.Moment(a, 1'000'000), 1'000'000u);
    EXPECT_EQ(clock.Moment(b, 1'032'000), 1'032'000u);
    EXPECT_EQ(clock.Moment(late, 1'100'000), 1'048'000u);
    EXPECT_EQ(clock.Moment(clock.Place(0, 1'200'000), 1'200'000), 1'200'000u);
}

// What waits before a press is of no use once the event loop handles the
// press; what is left of a gesture goes at its end, a later gesture's
// samples staying.
TEST_F(Tablet, AHandledPressComesFirstAndAGesturesEndKeepsTheNext) {
    CTabletServices& tablet = *app.TabletServices();
    const auto inject = [&](EInputKind kind, int32_t button, int32_t x) {
        app.InjectInput(MouseRecord(kind, button, 0, gCPoint(x, 0)));
    };
    const auto next = [&] {
        CInputSample sample;
        return tablet.TakeSample(sample) ? sample.point.x : -1.0f;
    };
    for (int32_t x = 0; x < 5; ++x) {
        inject(EInputKind::eMouseMove, 0, x);
    }
    inject(EInputKind::eMouseDown, kButtonPrimary, 10);
    // The loop hands the press on: its sample is first in line.
    ASSERT_EQ(app.PumpMessage(), 0);
    EXPECT_EQ(next(), 10.0f);
    inject(EInputKind::eMouseMove, 0, 11);
    inject(EInputKind::eMouseUp, kButtonPrimary, 12);
    inject(EInputKind::eMouseDown, kButtonPrimary, 20);
    inject(EInputKind::eMouseMove, 0, 21);
    // The gesture breaks off: the rest of it goes, the next one stays.
    tablet.FlushQueue();
    EXPECT_EQ(next(), 20.0f);
    EXPECT_EQ(next(), 21.0f);
    EXPECT_EQ(next(), -1.0f);
    // Taken through its release, the next gesture is left whole.
    inject(EInputKind::eMouseDown, kButtonPrimary, 30);
    inject(EInputKind::eMouseUp, kButtonPrimary, 31);
    inject(EInputKind::eMouseDown, kButtonPrimary, 40);
    EXPECT_EQ(next(), 30.0f);
    EXPECT_EQ(next(), 31.0f);
    tablet.FlushQueue();
    EXPECT_EQ(next(), 40.0f);
}

// The x of a busy backlog's moves after a press at 300: back and forth
// between 300 and 700 in steps of 4 px, 200 legs in 20,000 moves ...
int32_t Legs(int32_t i) {
    const int32_t along = i % 200;
    return along < 100 ? 304 + 4 * along : 696 - 4 * (along - 100);
}
// ... or turning back at every move.
int32_t EveryMoveTurns(int32_t i) {
    return i % 2 ? 300 : 700;
}

// Every sample the service kept of one gesture, which must fit the queue
// and run from its press to its release at endX.
std::vector<CInputSample> TakeGesture(CTabletServices& tablet, float endX) {
    std::vector<CInputSample> taken;
    for (CInputSample sample; tablet.TakeSample(sample);) {
        taken.push_back(sample);
    }
    EXPECT_LE(taken.size(), size_t(CTabletServices::kQueueCapacity));
    if (taken.size() < 2) {
        ADD_FAILURE() << "no press and release: " << taken.size() << " samples";
        return {};
    }
    EXPECT_EQ(taken.front().edge, 1);
    EXPECT_EQ(taken.back().edge, -1);
    EXPECT_EQ(taken.back().point.x, endX);
    return taken;
}

// A gesture made while the program is busy for longer than the queue lasts:
// the queue stays within its size, and still holds the press, the release
// and every place where the path turned back, so the stroke read late
// reaches as far as the hand went, in order. Where every move turns back
// (or hardly any moves come between the clicks) it still stays within its
// size, the press first and the release last, the path's reach kept.
TEST_F(Tablet, ABusyBacklogLongerThanTheQueueKeepsItsPressReleaseAndReach) {
    CTabletServices& tablet = *app.TabletServices();
    const auto inject = [&](EInputKind kind, int32_t button, int32_t x) {
        app.InjectInput(MouseRecord(kind, button, 0, gCPoint(x, 600)));
    };
    const struct {
        const char* name;
        int32_t (*x)(int32_t);
        int32_t turns; // times the path reaches 300 or 700 after the press
    } cases[] = {{"legs", Legs, 200}, {"every move turns back", EveryMoveTurns, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        inject(EInputKind::eMouseDown, kButtonPrimary, 300);
        for (int32_t i = 0; i < 20000; ++i) {
            inject(EInputKind::eMouseMove, 0, c.x(i));
        }
        inject(EInputKind::eMouseUp, kButtonPrimary, c.x(19999));
        const std::vector<CInputSample> taken = TakeGesture(tablet, float(c.x(19999)));
        ASSERT_FALSE(taken.empty());
        EXPECT_EQ(taken.front().point.x, 300.0f);
        float lo = 300.0f, hi = 300.0f, end = 300.0f;
        int32_t turns = 0;
        for (size_t i = 1; i + 1 < taken.size(); ++i) {
            const float x = taken[i].point.x;
            EXPECT_EQ(taken[i].edge, 0) << i;
            EXPECT_EQ(taken[i].mouse, 1) << i;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
            if ((x == 300.0f || x == 700.0f) && x != end) {
                end = x;
                ++turns;
            }
        }
        EXPECT_EQ(lo, 300.0f);
        EXPECT_EQ(hi, 700.0f);
        if (c.turns > 0) {
            EXPECT_EQ(turns, c.turns) << "every turn kept";
        }
    }

    // Clicks alone, more than the queue holds: whole clicks, the newest.
    for (int32_t x = 0; x < CTabletServices::kQueueCapacity; ++x) {
        inject(EInputKind::eMouseDown, kButtonPrimary, x);
        inject(EInputKind::eMouseUp, kButtonPrimary, x);
    }
    std::vector<CInputSample> clicks;
    for (CInputSample sample; tablet.TakeSample(sample);) {
        clicks.push_back(sample);
    }
    ASSERT_LE(clicks.size(), size_t(CTabletServices::kQueueCapacity));
    ASSERT_GE(clicks.size(), 2u);
    for (size_t i = 0; i < clicks.size(); ++i) {
        EXPECT_EQ(clicks[i].edge, i % 2 ? -1 : 1) << i;
        EXPECT_EQ(clicks[i].point.x, clicks[i - i % 2].point.x) << i;
    }
    EXPECT_EQ(clicks.back().point.x, float(CTabletServices::kQueueCapacity - 1));
}

// The pressure of a pen stroke made while the program is busy for longer
// than the queue lasts: its peaks and troughs are kept as the path's turns
// are, so the stroke read late presses as hard and as lightly as the hand
// did, whether the path turns now and then or at every move. A pressure
// that wavers at every move costs the path none of its turns. Every sample
// read is still at a place the pen was.
TEST_F(Tablet, ABusyPenBacklogKeepsThePressuresPeaksAndTroughs) {
    CTabletServices& tablet = *app.TabletServices();
    CTabletServices::m_rWeight = 0.5f; // a pen pressure p reads as p * kFullPenPressure
    // Pressures of the 20,000 moves: a swell to 1.0 over 41 moves, or a
    // single move at 1.0 or 0.0, amid an even pressure.
    const auto swell = [](int32_t i) {
        const int32_t off = std::abs(i - 5020);
        return off <= 20 ? 1.0f - 0.04f * float(off) : 0.2f;
    };
    const auto spike = [](int32_t i) { return i == 5020 ? 1.0f : 0.2f; };
    const auto dip = [](int32_t i) { return i == 5020 ? 0.0f : 0.8f; };
    const auto wavering = [](int32_t i) { return i == 5020 ? 1.0f : i % 2 ? 0.52f : 0.5f; };
    // Pressing harder and harder, then letting go at once.
    const auto rise = [](int32_t i) {
        return i > 5020 || i < 4620 ? 0.2f : 1.0f - 0.002f * float(5020 - i);
    };
    const struct {
        const char* name;
        int32_t (*x)(int32_t);
        float (*pressure)(int32_t);
        float lightest, hardest;
        int32_t turns; // times the path reaches 300 or 700 after the press
    } cases[] = {
        {"legs, a swell", Legs, swell, 0.2f, 1.0f, 200},
        {"legs, a spike", Legs, spike, 0.2f, 1.0f, 200},
        {"legs, a dip", Legs, dip, 0.0f, 0.8f, 200},
        {"every move turns back, a swell", EveryMoveTurns, swell, 0.2f, 1.0f, 0},
        {"every move turns back, a spike", EveryMoveTurns, spike, 0.2f, 1.0f, 0},
        {"every move turns back, a dip", EveryMoveTurns, dip, 0.0f, 0.8f, 0},
        {"legs, a wavering pressure and a spike", Legs, wavering, 0.5f, 1.0f, 200},
        {"every move turns back, a rise and a fall", EveryMoveTurns, rise, 0.2f, 1.0f, 0},
        {"legs, a rise and a fall", Legs, rise, 0.2f, 1.0f, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CInputEvent press = PenRecord(300.0f, 600.0f, c.pressure(0), 0);
        press.kind = EInputKind::eMouseDown;
        press.button = kButtonPrimary;
        app.InjectInput(press);
        for (int32_t i = 0; i < 20000; ++i) {
            app.InjectInput(PenRecord(float(c.x(i)), 600.0f, c.pressure(i), 0));
        }
        CInputEvent release = PenRecord(float(c.x(19999)), 600.0f, c.pressure(19999), 0);
        release.kind = EInputKind::eMouseUp;
        release.button = kButtonPrimary;
        app.InjectInput(release);
        const std::vector<CInputSample> taken = TakeGesture(tablet, float(c.x(19999)));
        ASSERT_FALSE(taken.empty());
        float lo = 300.0f, hi = 300.0f, end = 300.0f;
        float lightest = kFullPenPressure, hardest = 0.0f;
        int32_t turns = 0;
        for (size_t i = 0; i < taken.size(); ++i) {
            const CInputSample& s = taken[i];
            EXPECT_EQ(s.mouse, 0) << i;
            EXPECT_EQ(std::fmod(s.point.x - 300.0f, 4.0f), 0.0f) << i << ": " << s.point.x;
            lo = std::min(lo, s.point.x);
            hi = std::max(hi, s.point.x);
            lightest = std::min(lightest, s.point.pressure);
            hardest = std::max(hardest, s.point.pressure);
            if ((s.point.x == 300.0f || s.point.x == 700.0f) && s.point.x != end) {
                end = s.point.x;
                ++turns;
            }
        }
        EXPECT_EQ(lo, 300.0f);
        EXPECT_EQ(hi, 700.0f);
        EXPECT_FLOAT_EQ(lightest, c.lightest * kFullPenPressure);
        EXPECT_FLOAT_EQ(hardest, c.hardest * kFullPenPressure);
        if (c.turns > 0) {
            EXPECT_EQ(turns, c.turns) << "every turn kept";
        }
    }
}

// The hand's input as the window receives it through the pen reader's
// bookkeeping, on the real application object with its window away from
// the desktop's corner: a pen event from the tip or the eraser before each
// SDL mouse event that has one, a quarter pixel right of the mouse and half
// a pixel down; a mouse event that found no pen sample waiting within a
// pixel comes without one, and its sample is the mouse's on the desktop.
class PenBacklog : public HeadlessWindow {
protected:
    static constexpr int32_t kTip = 11;
    static constexpr int32_t kEraser = 12;
    static constexpr int32_t kY = 600;

    void SetUp() override {
        HeadlessWindow::SetUp();
        ASSERT_NE(MakeMain(0, gCRPoint(800, 700), gCRPoint(100, 126)), nullptr);
        tracker.SetDevices({{kTip, 2, 0.0, 65535.0, 0}, {kEraser, 2, 0.0, 65535.0, 1}});
        CTabletServices::m_rWeight = 0.5f; // a pen pressure p reads as p * kFullPenPressure
    }
    void TearDown() override {
        CTabletPoint::m_fInverted = 0;
        HeadlessWindow::TearDown();
    }

    // A primary press, move or release at x in the window; with a pen
    // sample of that device at that pressure, unless the device is 0.
    void Hand(EInputKind kind, int32_t x, int32_t device, float pressure) {
        const bool press = kind == EInputKind::eMouseDown;
        const bool release = kind == EInputKind::eMouseUp;
        if (device != 0) {
            CPenEvent pen;
            pen.device = device;
            pen.kind = press     ? EPenEventKind::ePress
                       : release ? EPenEventKind::eRelease
                                 : EPenEventKind::eMotion;
            pen.button = press || release ? 1 : 0;
            pen.tipWasDown = !press;
            pen.hasPressure = true;
            pen.rawPressure = double(pressure) * 65535.0;
            pen.x = double(x) + 0.25;
            pen.y = double(kY) + 0.5;
            tracker.PenEvent(pen);
        }
        const uint32_t type = press     ? SDL_MOUSEBUTTONDOWN
                              : release ? SDL_MOUSEBUTTONUP
                                        : SDL_MOUSEMOTION;
        ++m_nTime;
        tracker.MousePassing(type, m_nTime, x, kY);
        CInputEvent e = MouseRecord(kind, press || release ? kButtonPrimary : 0, 0, gCPoint(x, kY));
        e.pen = tracker.TakeExtras(type, m_nTime, x, kY).pen;
        app.InjectInput(e);
    }

    CPenTracker tracker;
    uint32_t m_nTime = 100;
};

// A pen stroke made while the program is busy for longer than the queue
// lasts, its moves from more than one source: some without their pen
// sample, or the pen's two ends in turn. The queue keeps the press, the
// release, every turn of the path and the pressure's spike, in the window's
// places, whatever the sources; a move read without its pen is still at a
// place the hand went.
TEST_F(PenBacklog, AMixedBacklogLongerThanTheQueueKeepsItsPressReleaseAndTurns) {
    CTabletServices& tablet = *app.TabletServices();
    const gCPoint origin = Main()->ContentOrigin();
    ASSERT_NE(origin, gCPoint(0, 0));
    // The pressure of the 20,000 moves: 0.2, and 1.0 at one move.
    const auto pressure = [](int32_t i) { return i == 5020 ? 1.0f : 0.2f; };
    const struct {
        const char* name;
        int32_t (*device)(int32_t); // of each move: kTip, kEraser, or 0 for none
        bool mouse;                 // some moves come without their pen sample
    } cases[] = {
        {"one move in 16 without its pen sample", [](int32_t i) { return i % 16 == 15 ? 0 : kTip; },
         true},
        {"the tip and the eraser in turn", [](int32_t i) { return i % 2 ? kEraser : kTip; }, false},
        {"every other move without its pen sample", [](int32_t i) { return i % 2 ? 0 : kTip; },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Hand(EInputKind::eMouseDown, 300, kTip, pressure(0));
        for (int32_t i = 0; i < 20000; ++i) {
            Hand(EInputKind::eMouseMove, Legs(i), c.device(i), pressure(i));
        }
        Hand(EInputKind::eMouseUp, Legs(19999), kTip, pressure(19999));
        const std::vector<CInputSample> taken = TakeGesture(tablet, float(Legs(19999)) + 0.25f);
        ASSERT_FALSE(taken.empty());
        EXPECT_EQ(taken.front().point.x, 300.25f);
        EXPECT_EQ(taken.front().mouse, 0);
        EXPECT_EQ(taken.front().fEraser, 0);
        int32_t lo = 300, hi = 300, end = 300, turns = 0, mouse = 0;
        float hardest = 0.0f;
        for (size_t i = 1; i + 1 < taken.size(); ++i) {
            const CInputSample& s = taken[i];
            EXPECT_EQ(s.edge, 0) << i;
            // The mouse's place is on the desktop; the pen's in the window.
            const int32_t x =
                s.mouse ? int32_t(s.point.x) - origin.x : int32_t(std::floor(s.point.x));
            const int32_t y =
                s.mouse ? int32_t(s.point.y) - origin.y : int32_t(std::floor(s.point.y));
            EXPECT_EQ(y, kY) << i;
            EXPECT_EQ((x - 300) % 4, 0) << i << ": " << x;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
            if ((x == 300 || x == 700) && x != end) {
                end = x;
                ++turns;
            }
            mouse += s.mouse;
            if (!s.mouse) {
                hardest = std::max(hardest, s.point.pressure);
            }
        }
        EXPECT_EQ(lo, 300);
        EXPECT_EQ(hi, 700);
        EXPECT_EQ(turns, 200) << "every turn kept";
        EXPECT_FLOAT_EQ(hardest, kFullPenPressure) << "the spike kept";
        if (!c.mouse) {
            EXPECT_EQ(mouse, 0);
        }
    }
}

TEST_F(Tablet, ButtonDownIsThePrimaryButton) {
    app.InjectInput(MouseRecord(EInputKind::eMouseDown, kButtonPrimary, kModControl));
    EXPECT_EQ(app.TabletServices()->ButtonDown(), 0);
    app.InjectInput(MouseRecord(EInputKind::eMouseUp, kButtonPrimary));
    app.InjectInput(MouseRecord(EInputKind::eMouseDown, kButtonPrimary));
    EXPECT_EQ(app.TabletServices()->ButtonDown(), 1);
}

} // namespace
