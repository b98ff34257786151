// The stroke loop reading every sample the window received, each at its own
// time: a busy moment loses none of the hand's moves, a pen held still that
// trembles by fractions of a pixel is seen resting, and a backlog read late
// is not taken for a stop.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "foundation/Clock.h"
#include "paint/tests/CanvasInputFixture.h"
#include "paint/tests/SampleTool.h"
#include "testsupport/foundation/FakeClock.h"
#include "testsupport/paint/RecordingTool.h"

namespace {

using namespace CanvasInputTesting;

// A sample as the window receives it, at time t (microseconds after the
// press), with the primary button's edge.
struct STimed {
    SStep step;
    uint64_t t;
    int32_t edge = 0;
};

class StrokeQueue : public CanvasInputFixture {
protected:
    void SetUp() override {
        CanvasInputFixture::SetUp();
        tablet.m_bQueued = true;
        t0 = gCClock::Microseconds();
    }
    void TearDown() override {
        m_OnPump = nullptr;
        CanvasInputFixture::TearDown();
    }

    // At the look that takes this step, the clock has come to the last
    // sample's time and the samples have arrived, each at its own time.
    void Arrive(const std::vector<STimed>& samples) {
        steps.push_back([this, samples] {
            for (const STimed& s : samples) {
                const uint64_t now = gCClock::Microseconds();
                if (t0 + s.t > now) {
                    clock.AdvanceMicroseconds(t0 + s.t - now);
                }
                Receive(s.step, s.edge);
            }
        });
    }
    // Each sample at a look of its own, or all at one look (the program
    // busy until the last one came); then the release where the last one
    // is, a millisecond later.
    error Drag(const std::vector<STimed>& samples, bool batched) {
        t0 = gCClock::Microseconds();
        if (batched) {
            Arrive(samples);
        } else {
            for (const STimed& s : samples) {
                Arrive({s});
            }
        }
        SStep up = samples.back().step;
        up.held = 0;
        Arrive({{up, samples.back().t + 1000, -1}});
        return Press(samples.front().step);
    }

    CFakeClock clock;
    uint64_t t0 = 0;
};

// Thirteen legs of a zig-zag, each in six moves a millisecond apart: the
// mouse's (whole pixels) or a pen's, whose pressure swells and fades.
std::vector<STimed> ZigZag(bool pen) {
    std::vector<STimed> out;
    for (int32_t i = 0; i <= 13 * 6; ++i) {
        const int32_t leg = i / 6, along = i % 6;
        const float x = float(10 + 20 * leg) + float(along) * 20.0f / 6.0f;
        const float y = leg % 2 == 0 ? float(40 + 20 * along) : float(160 - 20 * along);
        const float pressure = 300.0f + float((i * 37) % 700);
        out.push_back(
            {pen ? Pen(x, y, pressure) : Mouse(float(int32_t(x)), y), uint64_t(i) * 1000u});
    }
    return out;
}

TEST_F(StrokeQueue, TheMovesOfABusyMomentPaintAsTheyDoOneLookAtATime) {
    for (const bool pen : {false, true}) {
        SCOPED_TRACE(pen ? "pen" : "mouse");
        std::vector<CPaintTool::pointStruct> points[2];
        std::vector<CRecordingTool::SCall> calls[2];
        for (const bool batched : {false, true}) {
            CRecordingTool tool(eToolAirbrush);
            Select(&tool);
            ASSERT_EQ(Drag(ZigZag(pen), batched), eNoError);
            for (int32_t i = 0; i < tool.StrokePoints().GetSize(); ++i) {
                points[batched].push_back(tool.StrokePoints()[i]);
            }
            calls[batched] = tool.m_Calls;
            steps.clear();
        }
        ASSERT_GT(points[0].size(), 13u * 4u) << "the legs are laid, not cut short";
        ASSERT_EQ(points[1].size(), points[0].size());
        for (size_t i = 0; i < points[0].size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(points[1][i].x, points[0][i].x);
            EXPECT_EQ(points[1][i].y, points[0][i].y);
            EXPECT_EQ(points[1][i].pressure, points[0][i].pressure);
        }
        ASSERT_EQ(calls[1].size(), calls[0].size());
        for (size_t i = 0; i < calls[0].size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(calls[1][i].kind, calls[0][i].kind);
            EXPECT_EQ(calls[1][i].pt.x, calls[0][i].pt.x);
            EXPECT_EQ(calls[1][i].pt.y, calls[0][i].pt.y);
            EXPECT_EQ(calls[1][i].pt.pressure, calls[0][i].pt.pressure);
        }
    }
}

// A pen that comes to a stop and is held there reports, at 1 kHz, places
// that wander by up to 0.3 pixels each way: it is seen resting as soon as a
// pen that stays exactly put is (2 ms after its last move), the tool hears
// of it once, every sample after is handed to the tool where the pen
// stopped, and so is the release, which keeps the end shown.
TEST_F(StrokeQueue, APenHeldStillThatTremblesRests) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.3f, 0.3f);
    for (const float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        SetScale(scale);
        CSampleTool tool(eToolAirbrush, &log);
        Select(&tool);
        // 1 px a millisecond from (50, 50) to (80, 50), then held there
        // 60 ms; one sample a look.
        std::vector<STimed> samples;
        uint64_t t = 0;
        for (int32_t x = 50; x <= 80; ++x, t += 1000) {
            samples.push_back({Pen(float(x) * scale, 50.0f * scale, 600.0f), t});
        }
        const uint64_t stopped = t - 1000;
        for (int32_t i = 0; i < 60; ++i, t += 1000) {
            samples.push_back(
                {Pen((80.0f + noise(random)) * scale, (50.0f + noise(random)) * scale, 600.0f), t});
        }
        ASSERT_EQ(Drag(samples, false), eNoError);
        const auto rests = tool.Seen('R');
        ASSERT_EQ(rests.size(), 1u);
        EXPECT_EQ(rests[0].x, 80.0f);
        EXPECT_EQ(rests[0].y, 50.0f);
        // Found at the look that took the sample 2 ms after the stop.
        EXPECT_EQ(rests[0].when - t0, stopped + 2000);
        for (const auto& move : tool.Seen('M')) {
            if (move.when - t0 >= stopped) {
                EXPECT_EQ(move.x, 80.0f);
                EXPECT_EQ(move.y, 50.0f);
            }
        }
        const auto up = tool.Seen('U');
        ASSERT_EQ(up.size(), 1u);
        EXPECT_EQ(up[0].x, 80.0f);
        EXPECT_EQ(up[0].y, 50.0f);
        steps.clear();

        // Through the stroke engine: the stroke's end is shown while the pen
        // is held (nothing more to paint until it moves or lifts), and the
        // release keeps it as it stands, painting nothing more.
        SStrokeTraits traits;
        traits.provisionalEnd = true;
        CRecordingTool engine(eToolAirbrush, traits);
        Select(&engine);
        bool shown = false;
        size_t held = 0;
        m_OnPump = [&](int32_t) {
            shown = shown || engine.StrokeIdle();
            held = engine.m_Calls.size();
        };
        ASSERT_EQ(Drag(samples, false), eNoError);
        m_OnPump = nullptr;
        EXPECT_TRUE(shown);
        ASSERT_GT(engine.Count(CRecordingTool::eRenderDab), 0);
        for (size_t i = held; i < engine.m_Calls.size(); ++i) {
            EXPECT_NE(engine.m_Calls[i].kind, CRecordingTool::eRenderDab) << i;
        }
        steps.clear();
    }
}

// A pen at 125 Hz read by a busy loop that looks once in 24 ms, three
// samples at a look: the stroke engine's wait before it shows a resting
// stroke's end is measured between the moves as the hand made them (8 ms
// apart), not as the loop took them (three at once, then 24 ms of nothing).
// So the end is shown at the look that finds the stop, as an idle loop's
// would be.
TEST_F(StrokeQueue, TheEndShownAtARestWaitsOnTheHandsPausesNotTheLoops) {
    SStrokeTraits traits;
    traits.provisionalEnd = true;
    CRecordingTool engine(eToolAirbrush, traits);
    Select(&engine);
    t0 = gCClock::Microseconds();
    // 1 px every 8 ms from (50, 60) to (80, 60), the last move at 240 ms,
    // then held there until 400 ms.
    std::vector<STimed> samples;
    for (uint64_t ms = 0; ms <= 400; ms += 8) {
        const float x = 50.0f + float(std::min<uint64_t>(ms, 240) / 8);
        samples.push_back({Pen(x, 60.0f, 600.0f), ms * 1000u});
    }
    // The look at k * 24 ms takes what came since the one before.
    std::vector<STimed> batch;
    for (const STimed& s : samples) {
        batch.push_back(s);
        if (s.t % 24000 == 0) {
            Arrive(batch);
            batch.clear();
        }
    }
    Arrive(batch);
    SStep up = samples.back().step;
    up.held = 0;
    Arrive({{up, samples.back().t + 1000, -1}});
    // The time of the first look after which the end stands shown.
    uint64_t shownAt = 0;
    m_OnPump = [&](int32_t) {
        if (shownAt == 0 && engine.StrokeIdle()) {
            shownAt = gCClock::Microseconds() - t0;
        }
    };
    ASSERT_EQ(Press(samples.front().step), eNoError);
    m_OnPump = nullptr;
    // Still for 12 ms (half as long again as its pauses), the pen has
    // stopped: the sample at 256 ms, taken at the look at 264 ms.
    EXPECT_EQ(shownAt, 264000u);
}

// A pen moving slowly (a quarter pixel a millisecond, a move every second
// sample) while the program is busy for 50 ms: the backlog read at once
// after it holds the pauses it had, so nothing in it is a stop, and the
// stroke that goes on after it has none either.
TEST_F(StrokeQueue, ABacklogReadAfterABusySpellIsNoStop) {
    CSampleTool tool(eToolAirbrush, &log);
    Select(&tool);
    t0 = gCClock::Microseconds();
    std::vector<STimed> samples;
    for (int32_t i = 0; i <= 120; ++i) {
        samples.push_back({Pen(50.0f + 0.25f * float(i), 60.0f, 600.0f), uint64_t(i) * 1000u});
    }
    // Looks a millisecond apart, but samples 41 to 91 come at one look:
    // the first of them is no move (a quarter pixel from the last one).
    for (int32_t i = 0; i <= 40; ++i) {
        Arrive({samples[size_t(i)]});
    }
    Arrive(std::vector<STimed>(samples.begin() + 41, samples.begin() + 92));
    for (size_t i = 92; i < samples.size(); ++i) {
        Arrive({samples[i]});
    }
    SStep up = samples.back().step;
    up.held = 0;
    Arrive({{up, samples.back().t + 1000, -1}});
    ASSERT_EQ(Press(samples.front().step), eNoError);
    // The one stop is the release's own.
    ASSERT_EQ(tool.Seen('R').size(), 1u);
    ASSERT_GE(tool.m_aSeen.size(), 2u);
    EXPECT_EQ(tool.m_aSeen.end()[-2].call, 'R');
    EXPECT_EQ(tool.m_aSeen.end()[-1].call, 'U');
    // The moves are the pen's, in order: 60 moves of half a pixel.
    const auto moves = tool.Seen('M');
    float x = 0.0f;
    int32_t distinct = 0;
    for (const auto& m : moves) {
        EXPECT_GE(m.x, x);
        distinct += m.x != x ? 1 : 0;
        x = m.x;
    }
    EXPECT_EQ(distinct, 61);
}

// A backlog whose moves take long to paint (10 ms each here) is taken over
// several looks, the window's input pumped at least once a display
// refresh; every move still reaches the tool, in order.
TEST_F(StrokeQueue, ALongBacklogIsTakenOverSeveralLooks) {
    CSampleTool tool(eToolAirbrush, &log);
    Select(&tool);
    // Each new place the tool is moved to, with the pumps before it.
    std::vector<float> xs;
    std::vector<int32_t> pumpsAtMove;
    tool.m_OnMove = [&] {
        const float x = tool.m_aSeen.back().x;
        if (xs.empty() || xs.back() != x) {
            xs.push_back(x);
            pumpsAtMove.push_back(m_nPumps);
        }
        clock.AdvanceMilliseconds(10);
    };
    std::vector<STimed> samples;
    for (int32_t i = 0; i <= 10; ++i) {
        samples.push_back({Mouse(float(20 + 10 * i), 60.0f), uint64_t(i) * 1000u});
    }
    // All at one look, then looks with nothing new while the button is
    // held, then the release.
    t0 = gCClock::Microseconds();
    Arrive(samples);
    for (int32_t i = 0; i < 10; ++i) {
        steps.push_back([] {});
    }
    SStep up = samples.back().step;
    up.held = 0;
    steps.push_back([this, up] { Receive(up, -1); });
    ASSERT_EQ(Press(samples.front().step), eNoError);
    ASSERT_EQ(xs.size(), samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        EXPECT_EQ(xs[i], samples[i].step.x);
    }
    // No more than two moves (20 ms of painting) between pumps.
    for (size_t i = 2; i < pumpsAtMove.size(); ++i) {
        EXPECT_GT(pumpsAtMove[i], pumpsAtMove[i - 2]) << i;
    }
}

} // namespace
