// The second stroke engine through a brush that records its calls: the
// input filter, the spline and its points, the dab loop's budgets, the data
// channel; then its geometry: crossings, the quad scan and the wells.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "foundation/Input.h"
#include "foundation/MessageIds.h"
#include "paint/ChannelValue.h"
#include "paint/canvas/Canvas.h"
#include "paint/project/ProjectInfo.h"
#include "paint/sweep/ToolBase.h"
#include "testsupport/foundation/FakeClock.h"
#include "testsupport/paint/RecordingEngine.h"

namespace {

using Point = CToolBase::CPointInterp;

// A canvas that logs its relights and protects, with a project when asked.
class CSweepCanvas : public CCanvas {
public:
    // Logs each relit rectangle together with what m_Tick returns at that moment (0 when it is
    // unset), so a test can see how many engine calls had been made when each render came; it
    // always succeeds.
    error Render(gCRect& r) override {
        m_Renders.push_back(r);
        m_RenderTicks.push_back(m_Tick ? m_Tick() : 0);
        return eNoError;
    }
    // Logs the protected rectangle and returns m_ProtectFail, so a test can make the save before a
    // quad fail and check that nothing is then painted.
    error ProtectArea(gCRect& r) override {
        m_Protected.push_back(r);
        return m_ProtectFail;
    }
    // Returns false if either Initialise or CreateProject fails; a canvas that never gets a
    // project is what OffEachEdgeNothingAndNoLayerIs5 uses to see DrawQuad refuse.
    bool MakeProject(int32_t w, int32_t h) {
        if (Initialise() != eNoError) {
            return false;
        }
        CProjectInfo info;
        info.m_nWidth = w;
        info.m_nHeight = h;
        info.m_nCanvasSetting = 0xFFFFFFFAu;
        return CreateProject(&info) == eNoError;
    }
    // Every relit rectangle, oldest first; tests clear it before the step they measure, so earlier
    // renders don't count.
    std::vector<gCRect> m_Renders;
    // Kept parallel to m_Renders: entry i is the tick taken at render i.
    std::vector<int32_t> m_RenderTicks;
    std::vector<gCRect> m_Protected;
    // Optional; ToolUpRendersEvery40MsAndAtTheEnd sets it to the engine's call count, which turns
    // each render into a position in the dab sequence.
    std::function<int32_t()> m_Tick;
    error m_ProtectFail = eNoError;
};

// Pressure defaults to 512, the value the fixture helpers also use when none is given.
CTabletPoint Sample(float x, float y, float pressure = 512.0f) {
    CTabletPoint p;
    p.x = x;
    p.y = y;
    p.pressure = pressure;
    return p;
}

// Each test gets a fresh engine, clock and canvas. The canvas has no project, which is enough for
// calls that only record dabs; the quad tests use SweepQuads instead.
class SweepEngine : public ::testing::Test {
protected:
    error Down(float x, float y, float q = 512.0f) {
        CTabletPoint p = Sample(x, y, q);
        return engine.ToolDown(&canvas, p);
    }
    error Move(float x, float y, float q = 512.0f) {
        CTabletPoint p = Sample(x, y, q);
        return engine.ToolMove(&canvas, p);
    }
    error Up(float x, float y, float q = 512.0f) {
        CTabletPoint p = Sample(x, y, q);
        return engine.ToolUp(&canvas, p);
    }
    // Goes through MouseMove, the input filter, not the ToolDown/ToolMove/ToolUp stroke path.
    error Filter(float x, float y) {
        CTabletPoint p = Sample(x, y);
        return engine.MouseMove(&canvas, p);
    }
    // A straight stroke along +x from x = 10, samples `gap` apart.
    error Straight(int32_t samples, float gap) {
        // The down counts as the first sample, and the first error ends the loop and is returned.
        // For example, Straight(12, 10) puts the down at x = 10 and moves at 20, 30 … 120.
        error e = Down(10.0f, 20.0f);
        for (int32_t i = 1; i < samples && e == eNoError; ++i) {
            e = Move(10.0f + gap * float(i), 20.0f);
        }
        return e;
    }

    // Only an engine pointed at it through m_pClock reads this clock, as the budget tests do;
    // everywhere else it is simply present.
    CFakeClock clock;
    CSweepCanvas canvas;
    CRecordingEngine engine;
};

// --- The input filter.

TEST_F(SweepEngine, MovesUpTo0901AreIgnored) {
    const struct {
        float x;
        bool taken;
    } cases[] = {{0.901f, false}, {0.902f, true}};
    // A fresh engine for each case, so this one sample is also the first, seeding the history.
    for (const auto& c : cases) {
        CRecordingEngine fresh;
        CTabletPoint p = Sample(c.x, 0.0f);
        ASSERT_EQ(fresh.MouseMove(&canvas, p), eNoError);
        EXPECT_EQ(fresh.HistorySeeded(), 1);
        // Seeded with the sample itself, the midpoint rule cancels the
        // step: the brush keeps the horizontal it starts with.
        EXPECT_EQ(fresh.CurrentPoint().x, c.taken ? c.x : 0.0f) << c.x;
        EXPECT_EQ(fresh.CurrentDirection(), gCRPoint(1.0f, 0.0f));
        // Whether or not the brush moved, the newest history entry keeps the raw sample.
        EXPECT_EQ(fresh.History(0).x, c.x);
    }
}

TEST_F(SweepEngine, TheMiddleEntryMovesToTheMidpointUnder142) {
    const struct {
        float x, current;
    } cases[] = {{1.41f, 0.705f}, {1.43f, 0.0f}};
    // The seed sits at the origin, so the second sample's x is the whole step: 1.41 moves the
    // current point to the midpoint, 0.705, while 1.43 leaves it at 0.
    for (const auto& c : cases) {
        CRecordingEngine fresh;
        CTabletPoint seed = Sample(0.0f, 0.0f), p = Sample(c.x, 0.0f);
        ASSERT_EQ(fresh.MouseMove(&canvas, seed), eNoError); // seeds, moves nothing
        ASSERT_EQ(fresh.MouseMove(&canvas, p), eNoError);
        EXPECT_FLOAT_EQ(fresh.CurrentPoint().x, c.current) << c.x;
        EXPECT_EQ(fresh.CurrentDirection(), gCRPoint(1.0f, 0.0f));
        // History(0) is the newest sample and History(2) still holds the seed.
        EXPECT_EQ(fresh.History(0), gCRPoint(c.x, 0.0f));
        EXPECT_EQ(fresh.History(2), gCRPoint(0.0f, 0.0f));
    }
}

TEST_F(SweepEngine, TheHistoryIsSeededOncePerEngine) {
    ASSERT_EQ(Down(100.0f, 100.0f), eNoError);
    ASSERT_EQ(Up(100.0f, 100.0f), eNoError);
    // A down and an up at one place leave that place as far back as History(3).
    EXPECT_EQ(engine.History(3), gCRPoint(100.0f, 100.0f));
    // A second stroke far away shifts the old entries on, twice (the third
    // call does not move).
    ASSERT_EQ(Down(10.0f, 10.0f), eNoError);
    // The history is not cleared between strokes: the second down still sees the first stroke's
    // place at History(2).
    EXPECT_EQ(engine.History(1), gCRPoint(10.0f, 10.0f));
    EXPECT_EQ(engine.History(2), gCRPoint(100.0f, 100.0f));
    EXPECT_EQ(engine.CurrentPoint().x, 10.0f);
}

// --- Samples into stroke points.

TEST_F(SweepEngine, ASampleUnderHalfAPixelAddsNothing) {
    // 50.49 lies 0.49 from the down, under half a pixel, so no raw point is added; 50.5 is exactly
    // half and is taken.
    ASSERT_EQ(Down(50.0f, 50.0f), eNoError);
    ASSERT_EQ(Move(50.49f, 50.0f), eNoError);
    EXPECT_EQ(engine.RawPoints().GetSize(), 1);
    EXPECT_EQ(engine.StrokePoints().GetSize(), 0);
    ASSERT_EQ(Move(50.5f, 50.0f), eNoError);
    EXPECT_EQ(engine.RawPoints().GetSize(), 2);
}

TEST_F(SweepEngine, PressureZeroSpacesAsHalf) {
    ASSERT_EQ(Down(50.0f, 50.0f, 0.0f), eNoError);
    ASSERT_EQ(Move(53.0f, 50.0f, 0.0f), eNoError);
    // m_SpaceAsked logs the pressure each spacing request is made with: the first is 0, as
    // sampled, and the next is 0.5 even though the sample still reads 0.
    ASSERT_GE(engine.m_SpaceAsked.size(), 2u);
    EXPECT_EQ(engine.m_SpaceAsked[0], 0.0f);
    EXPECT_EQ(engine.m_SpaceAsked[1], 0.5f);
}

TEST_F(SweepEngine, NoDabBeforeSixPointsAndAShortStrokeIsPaintedByToolUp) {
    ASSERT_EQ(Down(10.0f, 20.0f), eNoError);
    // Moves of 3 px until there are six stroke points; the guard at 50 stops a stroke that never
    // reaches six, and the check above each move holds that no dab comes while there are five or
    // fewer.
    for (int32_t i = 1; engine.StrokePoints().GetSize() <= 5; ++i) {
        ASSERT_LT(i, 50);
        EXPECT_EQ(engine.Count(CRecordingEngine::eDab), 0);
        ASSERT_EQ(Move(10.0f + 3.0f * float(i), 20.0f), eNoError);
    }
    EXPECT_GT(engine.Count(CRecordingEngine::eDab), 0);

    // Four moves of 3 px leave at most five stroke points, so ToolMove paints nothing and ToolUp
    // must paint all of them.
    CRecordingEngine shortOne;
    CTabletPoint p = Sample(10.0f, 20.0f);
    ASSERT_EQ(shortOne.ToolDown(&canvas, p), eNoError);
    for (int32_t i = 1; i <= 4; ++i) {
        p = Sample(10.0f + 3.0f * float(i), 20.0f);
        ASSERT_EQ(shortOne.ToolMove(&canvas, p), eNoError);
    }
    ASSERT_LE(shortOne.StrokePoints().GetSize(), 5);
    EXPECT_EQ(shortOne.Count(CRecordingEngine::eDab), 0);
    ASSERT_EQ(shortOne.ToolUp(&canvas, p), eNoError);
    // The first dab counts for point 0; points 1 to the last but one get
    // theirs, unless they have no direction.
    const int32_t n = shortOne.StrokePoints().GetSize() - 1;
    // Counts the interior points (1 to n − 1) that have no direction; ToolUp skips their dabs but
    // still counts them.
    int32_t still = 0;
    for (int32_t i = 1; i < n; ++i) {
        const Point& q = shortOne.StrokePoints()[i];
        still += q.dx == 0.0f && q.dy == 0.0f ? 1 : 0;
    }
    EXPECT_GT(n, still);
    // For example, with five stroke points n = 4; if none is still, points 1 to 3 get eDab calls
    // (3 = n − 1 − 0) and DabCount reports 4.
    EXPECT_EQ(shortOne.Count(CRecordingEngine::eDab), n - 1 - still);
    EXPECT_EQ(shortOne.DabCount(), n);
    EXPECT_EQ(shortOne.Count(CRecordingEngine::eLastDab), 1);
    EXPECT_EQ(shortOne.StrokeNum(), 1);
    EXPECT_EQ(shortOne.RawPoints().GetSize(), 0);
}

// The points sit at x = 0, 5, 10 and 15, and the ones at 5 and 15 have no direction.
TEST_F(SweepEngine, ToolUpSkipsStillPointsButCountsThem) {
    const gCRPoint dirs[] = {{1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}};
    for (int32_t i = 0; i < 4; ++i) {
        ASSERT_EQ(engine.Points().Add(Point{float(i) * 5.0f, 0.0f, 512.0f, dirs[i].x, dirs[i].y}),
                  eNoError);
    }
    ASSERT_EQ(Up(100.0f, 0.0f), eNoError);
    // Dabs land only at x = 0 and 10. The second call's dabCount of 2 shows the still point at 5
    // was counted, and DabCount reaches 4 with both still points included.
    ASSERT_EQ(engine.Count(CRecordingEngine::eDab), 2);
    EXPECT_EQ(engine.m_Calls[0].x, 0.0f);
    EXPECT_EQ(engine.m_Calls[1].x, 10.0f);
    EXPECT_EQ(engine.m_Calls[1].dabCount, 2);
    EXPECT_EQ(engine.DabCount(), 4);
}

// A down and an up at one place make exactly two calls, the first dab and the last, on a single
// stroke point.
TEST_F(SweepEngine, ATapMakesTheFirstAndLastDabOnly) {
    ASSERT_EQ(Down(30.0f, 30.0f), eNoError);
    ASSERT_EQ(Up(30.0f, 30.0f), eNoError);
    ASSERT_EQ(engine.m_Calls.size(), 2u);
    EXPECT_EQ(engine.m_Calls[0].kind, CRecordingEngine::eFirstDab);
    EXPECT_EQ(engine.m_Calls[1].kind, CRecordingEngine::eLastDab);
    EXPECT_EQ(engine.StrokePoints().GetSize(), 1);
}

// --- The time budgets.

TEST_F(SweepEngine, ToolMoveDabsFor20MsAndRendersTheirUnionOnce) {
    engine.m_pClock = &clock;
    engine.m_nMsPerDab = 100; // one dab per move: points pile up ahead
    ASSERT_EQ(Straight(12, 10.0f), eNoError);
    ASSERT_GE(engine.DirectionIndex() - engine.DabCount(), 4);
    // Raising the dab rate to one every 7 ms leaves the budget room for several dabs from the
    // points already waiting.
    engine.m_nMsPerDab = 7;
    engine.m_Rect = gCRect(5, 6, 9, 10);
    engine.m_nRectShift = 2;
    const size_t calls = engine.m_Calls.size();
    canvas.m_Renders.clear();
    ASSERT_EQ(Move(10.0f + 110.0f, 20.0f), eNoError);
    ASSERT_EQ(engine.m_Calls.size() - calls, 3u); // at 0, 7 and 14 ms
    ASSERT_EQ(canvas.m_Renders.size(), 1u);
    // The rect logged for each call is m_Rect moved by 2 in x for each earlier call, so the three
    // new calls run from 5 + 2·calls to 9 + 2·calls + 4; for example, after 11 calls the expected
    // render is (27, 6, 35, 10).
    const int32_t first = int32_t(calls) * 2;
    // The union of the three, made exclusive by the render.
    EXPECT_EQ(canvas.m_Renders[0], gCRect(5 + first, 6, 9 + first + 4, 10));
}

TEST_F(SweepEngine, ToolUpRendersEvery40MsAndAtTheEnd) {
    engine.m_pClock = &clock;
    engine.m_nMsPerDab = 100; // one dab per move: the rest piles up
    ASSERT_EQ(Straight(12, 10.0f), eNoError);
    engine.m_nMsPerDab = 15;
    engine.m_Rect = gCRect(1, 1, 3, 3);
    canvas.m_Renders.clear();
    // Each render logs the number of calls made so far, which turns the render ticks into
    // positions in the dab sequence.
    canvas.m_Tick = [this] { return int32_t(engine.m_Calls.size()); };
    const int32_t before = int32_t(engine.m_Calls.size());
    ASSERT_EQ(Up(10.0f + 110.0f, 20.0f), eNoError);
    // This counts the body dabs made by ToolUp; one of the calls made before it was the first dab,
    // which is not an eDab, hence before − 1.
    const int32_t dabs = engine.Count(CRecordingEngine::eDab) - (before - 1);
    ASSERT_GE(dabs, 7);
    std::vector<int32_t> expected;
    // At 15 ms a dab, three dabs (45 ms) are the fewest that reach 40 ms. With dabs = 7 the
    // expected ticks are before + 3, + 6, + 7 and + 8.
    for (int32_t k = 3; k < dabs; k += 3) {
        expected.push_back(before + k);
    }
    expected.push_back(before + dabs);     // the last body dab
    expected.push_back(before + dabs + 1); // the last dab's own
    std::vector<int32_t> got = canvas.m_RenderTicks;
    EXPECT_EQ(got, expected);
}

TEST_F(SweepEngine, AFailingDabIsReturnedAndNotCounted) {
    for (const int32_t k : {1, 2, 5}) {
        CRecordingEngine failing;
        // The k-th call fails, so k = 1 fails at ToolDown's first dab; the loop stops at the first
        // error and ToolUp runs only if none came.
        failing.m_nFailAt = k;
        failing.m_FailCode = eBadParameter;
        CTabletPoint p = Sample(10.0f, 20.0f);
        error e = failing.ToolDown(&canvas, p);
        for (int32_t i = 1; i < 12 && e == eNoError; ++i) {
            p = Sample(10.0f + 10.0f * float(i), 20.0f);
            e = failing.ToolMove(&canvas, p);
        }
        if (e == eNoError) {
            e = failing.ToolUp(&canvas, p);
        }
        EXPECT_EQ(e, eBadParameter) << k;
        // Exactly k calls are made, the failing one included, and DabCount leaves that one out.
        EXPECT_EQ(int32_t(failing.m_Calls.size()), k);
        EXPECT_EQ(failing.DabCount(), k - 1);
    }
}

// --- The spline and the stroke points.

TEST_F(SweepEngine, TheSplineAtTheFirstAndTheLastButOneAnchor) {
    // Segments of length 2 at pressure 100 or more (spacing under 1) are
    // walked in steps of 0.5: the points at t = 0 and 0.5, worked by hand.
    struct SCase {
        // Used in the failure message to tell the two cases apart.
        const char* name;
        std::vector<Point> raw;
        int32_t anchor;
        Point half; // x, y, pressure at t = 0.5
    } cases[] = {
        // P0 = P1 = (0, 0), P2 = (2, 0), P3 = (2, 8).
        {"first", {{0, 0, 100, 0, 0}, {2, 0, 300, 0, 0}, {2, 8, 200, 0, 0}}, 0,
         {1.0f, -0.5f, 206.25f, 0, 0}},
        // P0 = (0, 0), P1 = (2, 0), P2 = P3 = (4, 0).
        {"last but one", {{0, 0, 100, 0, 0}, {2, 0, 100, 0, 0}, {4, 0, 300, 0, 0}}, 1,
         {3.125f, 0.0f, 200.0f, 0, 0}},
    };
    // The expected halves equal (−P0 + 9·P1 + 9·P2 − P3) / 16. For the first case's y this is (0 +
    // 0 + 0 − 8) / 16 = −0.5; for the second case's pressure it is (−100 + 900 + 2700 − 300) / 16
    // = 200.
    for (const SCase& c : cases) {
        CRecordingEngine e;
        ASSERT_EQ(e.SetToolSize(1.0f), eNoError);
        for (const Point& p : c.raw) {
            ASSERT_EQ(e.Raw().Add(p), eNoError);
        }
        e.SetAnchor(c.anchor);
        e.Spline(2.0f);
        // One spline pass moves the anchor on by exactly one segment.
        EXPECT_EQ(e.SplineAnchor(), c.anchor + 1) << c.name;
        ASSERT_EQ(e.StrokePoints().GetSize(), 2) << c.name;
        const Point& s0 = e.StrokePoints()[0];
        const Point& p1 = c.raw[size_t(c.anchor)];
        EXPECT_EQ(s0.x, p1.x) << c.name;
        EXPECT_EQ(s0.y, p1.y) << c.name;
        EXPECT_FLOAT_EQ(s0.pressure, p1.pressure) << c.name;
        const Point& s1 = e.StrokePoints()[1];
        EXPECT_FLOAT_EQ(s1.x, c.half.x) << c.name;
        EXPECT_FLOAT_EQ(s1.y, c.half.y) << c.name;
        EXPECT_FLOAT_EQ(s1.pressure, c.half.pressure) << c.name;
    }
    // From five raw points on the oldest goes and the anchor stays.
    CRecordingEngine e;
    // Raw points at x = 0, 2, 4, 6 and 8 with the anchor at 2.
    for (int32_t i = 0; i < 5; ++i) {
        ASSERT_EQ(e.Raw().Add(Point{float(i) * 2.0f, 0, 100, 0, 0}), eNoError);
    }
    e.SetAnchor(2);
    e.Spline(2.0f);
    // The oldest raw point (x = 0) is dropped, so the anchor's index stays 2 instead of becoming
    // 3, and the new first raw point is at x = 2.
    EXPECT_EQ(e.RawPoints().GetSize(), 4);
    EXPECT_EQ(e.SplineAnchor(), 2);
    EXPECT_EQ(e.RawPoints()[0].x, 2.0f);
}

TEST_F(SweepEngine, OneAxisIsEnoughToAcceptAPoint) {
    const struct {
        float x, y;
        bool taken;
    } cases[] = {{1.9f, 1.9f, false}, {2.0f, 0.0f, true}, {0.0f, -2.0f, true}, {-2.0f, 1.0f, true}};
    // With spacing 2, a step of 2 along either axis is enough. The diagonal (1.9, 1.9), about 2.69
    // long, is refused because neither axis reaches 2.
    for (const auto& c : cases) {
        CRecordingEngine e;
        e.AddStrokePt(2.0f, Point{0, 0, 10, 0, 0}, 0);
        // A pressure of −5 is stored as 0 when the point is taken.
        e.AddStrokePt(2.0f, Point{c.x, c.y, -5, 0, 0}, 0);
        ASSERT_EQ(e.StrokePoints().GetSize(), c.taken ? 2 : 1) << c.x << "," << c.y;
        if (c.taken) {
            EXPECT_EQ(e.StrokePoints()[1].pressure, 0.0f); // never negative
        }
    }
}

TEST_F(SweepEngine, SmoothingBelowA90DegreeTurnNoneSharper) {
    const struct {
        float turn;
        bool smoothed;
    } cases[] = {{80.0f, true}, {90.0f, false}, {100.0f, false}};
    for (const auto& c : cases) {
        CRecordingEngine e;
        // Three points along the x axis, then a fourth 10 px away after turning by the case's
        // angle.
        const float r = c.turn * 3.14159265f / 180.0f;
        const Point pts[] = {{0, 0, 0, 0, 0},
                             {10, 0, 0, 0, 0},
                             {20, 0, 0, 0, 0},
                             {20 + 10 * std::cos(r), 10 * std::sin(r), 0, 0, 0}};
        for (const Point& p : pts) {
            e.AddStrokePt(0.0f, p, 0);
        }
        const Point& moved = e.StrokePoints()[1];
        // At 80° pts[3].x is about 21.74, so a smoothed point 1 moves from 10 to about 7.25, a
        // third of the way along the chord from pts[0] to pts[3].
        const float onChord = pts[0].x + (pts[3].x - pts[0].x) * 0.333333f;
        EXPECT_EQ(moved.x == onChord && moved.x != 10.0f, c.smoothed) << c.turn;
        // The indices are the same whether or not smoothing moved the point.
        EXPECT_EQ(e.SmoothingIndex(), 1);
        EXPECT_EQ(e.DirectionIndex(), 1);
    }
}

TEST_F(SweepEngine, NormalCalcOfTheFirstPoint) {
    ASSERT_EQ(engine.Points().Add(Point{1, 1, 30, 0, 0}), eNoError);
    ASSERT_EQ(engine.Points().Add(Point{4, 5, 60, 0, 0}), eNoError);
    engine.NormalCalc(0);
    const Point& p0 = engine.StrokePoints()[0];
    // The step from (1, 1) to (4, 5) is (3, 4), length 5, giving a direction of (0.6, 0.8); point
    // 1 takes the same direction.
    EXPECT_FLOAT_EQ(p0.dx, 0.6f);
    EXPECT_FLOAT_EQ(p0.dy, 0.8f);
    EXPECT_EQ(engine.StrokePoints()[1].dx, p0.dx);
    // The expected 40 lies a third of the way from point 0's pressure, 30, to point 1's, 60.
    EXPECT_FLOAT_EQ(p0.pressure, 40.0f);
    // Two points in one place: no direction.
    engine.Points()[1] = Point{1, 1, 30, 0, 0};
    // With both points at (1, 1), the direction comes out as (0, 0).
    engine.NormalCalc(0);
    EXPECT_EQ(engine.StrokePoints()[0].dx, 0.0f);
    EXPECT_EQ(engine.StrokePoints()[0].dy, 0.0f);
}

TEST_F(SweepEngine, TheTailIsReLaidStraightWithPressureRunningToTheRelease) {
    // Seven points that step 4 px along x while y alternates 0 and 1, which gives the smoothing
    // index room to advance.
    for (int32_t i = 0; i < 7; ++i) {
        engine.AddStrokePt(0.0f, Point{float(i) * 4.0f, float(i % 2), 100.0f, 0, 0}, 0);
    }
    const int32_t k = engine.SmoothingIndex();
    ASSERT_GT(k, 0);
    const Point before = engine.StrokePoints()[k];
    const Point back = engine.StrokePoints()[k - 1];
    // The last argument 1 marks this as the release point, at (60, 9) with pressure 900.
    engine.AddStrokePt(0.0f, Point{60.0f, 9.0f, 900.0f, 0, 0}, 1);
    const int32_t n = engine.LastStrokePoint();
    // The pressure rises by equal steps from the point before k to 900. For example, from 100 over
    // four points the steps are 200, giving 300, 500, 700 and 900.
    const float dp = (900.0f - back.pressure) / float(n - k + 1);
    for (int32_t i = k; i <= n; ++i) {
        const Point& p = engine.StrokePoints()[i];
        const Point& q = engine.StrokePoints()[i - 1];
        EXPECT_FLOAT_EQ(p.x - q.x, before.x - back.x) << i;
        EXPECT_FLOAT_EQ(p.y - q.y, before.y - back.y) << i;
        EXPECT_EQ(p.dx, q.dx);
        EXPECT_FLOAT_EQ(p.pressure, back.pressure + dp * float(i - k + 1)) << i;
    }
    EXPECT_FLOAT_EQ(engine.StrokePoints()[n].pressure, 900.0f);
}

// A busy program reads the pointer rarely: a long stretch comes between
// short ones, the pressure changing with it. Along a straight drag the
// stroke points never step back (a step back sweeps paint twice over the
// quads it crosses), and no point's pressure leaves the samples' range.
TEST_F(SweepEngine, ALongStretchAmongShortOnesNeverTurnsTheStrokeBack) {
    const struct {
        float from, to, step, pressure;
    } runs[] = {{248.0f, 344.0f, 12.0f, 512.0f},
                {536.0f, 584.0f, 12.0f, 900.0f},
                {800.0f, 812.0f, 6.0f, 600.0f}};
    // The down is at x = 236. The runs leave gaps of 192 px (344 to 536) and 216 px (584 to 800)
    // between short steps, and the pressure jumps with each run.
    ASSERT_EQ(Down(236.0f, 150.0f, 512.0f), eNoError);
    for (const auto& run : runs) {
        for (float x = run.from; x <= run.to; x += run.step) {
            ASSERT_EQ(Move(x, 150.0f, run.pressure), eNoError);
        }
    }
    ASSERT_EQ(Up(812.0f, 150.0f, 600.0f), eNoError);
    const gCArray<Point>& points = engine.StrokePoints();
    ASSERT_GT(points.GetSize(), 100);
    for (int32_t k = 0; k < points.GetSize(); ++k) {
        if (k > 0) {
            EXPECT_GE(points[k].x, points[k - 1].x) << k;
        }
        // Every point's pressure stays between the lowest sample (512) and the highest (900).
        EXPECT_GE(points[k].pressure, 512.0f) << k;
        EXPECT_LE(points[k].pressure, 900.0f) << k;
    }
}

// --- The data channel.

TEST_F(SweepEngine, SizeStepsAndDataIds) {
    const struct {
        float from;
        uint32_t id;
        float to;
    } steps[] = {{0.05f, eCmdSizeDown, 0.0f},
                 {0.5f, eCmdSizeDown, 0.4f},
                 {0.95f, eCmdSizeUp, 1.0f},
                 {0.5f, eCmdSizeUp, 0.6f}};
    // Each step is 0.1 and is clamped to [0, 1]: 0.05 − 0.1 gives 0, not −0.05, and 0.95 + 0.1
    // gives 1.
    for (const auto& s : steps) {
        ASSERT_EQ(engine.SetToolSize(s.from), eNoError);
        EXPECT_EQ(engine.ProcessData(s.id, nullptr, 0, 1), 0);
        EXPECT_FLOAT_EQ(engine.ToolSize(), s.to) << s.from;
    }
    // The last argument chooses the direction: 1 writes the value, 0 reads it back into v.
    float v = 0.25f;
    EXPECT_EQ(engine.ProcessData(eCmdToolSize, nullptr, ChannelValueOf(&v), 1), 0);
    EXPECT_EQ(engine.ToolSize(), 0.25f);
    // 28 = 4 + 0.25 · (100 − 4), using the low and high limits read back below.
    EXPECT_FLOAT_EQ(engine.ToolPixelSize(), 28.0f);
    v = 0.0f;
    EXPECT_EQ(engine.ProcessData(eCmdToolSize, nullptr, ChannelValueOf(&v), 0), 0);
    EXPECT_EQ(v, 0.25f);
    EXPECT_EQ(engine.ProcessData(eCmdSizeLowLimit, nullptr, ChannelValueOf(&v), 0), 0);
    EXPECT_EQ(v, 4.0f);
    EXPECT_EQ(engine.ProcessData(eCmdSizeHighLimit, nullptr, ChannelValueOf(&v), 0), 0);
    EXPECT_EQ(v, 100.0f);
    // A read with no value to read into returns eBadParameter as an int.
    EXPECT_EQ(engine.ProcessData(eCmdSizeHighLimit, nullptr, 0, 0), int32_t(eBadParameter));
    EXPECT_EQ(engine.NeedsSetup(), 0);
    // A paint colour message sets the flag that NeedsSetup reports.
    EXPECT_EQ(engine.ProcessData(eMsgPaintColour, nullptr, 0, 1), 0);
    EXPECT_EQ(engine.NeedsSetup(), 1);
    // An id the engine does not handle returns 7 and is logged in m_LocalIds.
    EXPECT_EQ(engine.ProcessData(0x12345678u, nullptr, 0, 1), 7);
    EXPECT_EQ(engine.m_LocalIds, std::vector<uint32_t>{0x12345678u});
}

// --- Geometry.

TEST(SweepGeometry, DabSelfIntersect) {
    const float none = CToolBase::kNoCrossing;
    // expected is where segments p1–p2 and p3–p4 meet, or kNoCrossing on both axes when they do
    // not.
    const struct {
        const char* name;
        gCRPoint p1, p2, p3, p4, expected;
    } cases[] = {
        {"crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, {5, 5}},
        {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, {none, none}},
        {"touching", {0, 0}, {10, 0}, {5, 0}, {5, 5}, {5, 0}},
        {"box miss on x", {0, 0}, {1, 1}, {5, 0}, {6, 1}, {none, none}},
        {"box miss on y", {0, 0}, {1, 1}, {0, 5}, {1, 6}, {none, none}},
        {"lines cross outside", {0, 0}, {4, 4}, {0, 10}, {6, 4}, {none, none}},
    };
    // In "lines cross outside", the lines y = x and y = 10 − x meet at (5, 5), past the first
    // segment's end at (4, 4), so there is no crossing.
    for (const auto& c : cases) {
        EXPECT_EQ(CToolBase::DabSelfIntersect(c.p1, c.p2, c.p3, c.p4), c.expected) << c.name;
    }
}

// RasterIntersect gives the x at which the segment crosses the row, or kNoCrossing when the row is
// outside the segment's y range or the segment is horizontal; the Extrapolate form follows the
// whole line instead.
TEST(SweepGeometry, RasterIntersect) {
    const float none = CToolBase::kNoCrossing;
    const struct {
        const char* name;
        gCRPoint a, b;
        int32_t row;
        float x, line;
    } cases[] = {
        {"above", {0, 0}, {10, 4}, 5, none, 12.5f},
        {"below", {0, 6}, {10, 9}, 5, none, -3.333333f},
        {"horizontal", {0, 5}, {10, 5}, 5, none, none},
        {"through an end", {3, 5}, {10, 9}, 5, 3.0f, 3.0f},
        {"across", {0, 0}, {10, 10}, 4, 4.0f, 4.0f},
    };
    // In "above", the line through (0, 0) and (10, 4) reaches y = 5 at x = 12.5. In "below", the
    // line through (0, 6) and (10, 9) reaches y = 5 at x = 10 · (5 − 6) / 3 ≈ −3.33.
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(CToolBase::RasterIntersect(c.a, c.b, c.row), c.x) << c.name;
        EXPECT_FLOAT_EQ(CToolBase::RasterIntersectExtrapolate(c.a, c.b, c.row), c.line) << c.name;
    }
}

// Each quad is drawn on a 40 × 30 project, which DrawQuad needs, and the pixel log is cleared
// before each quad so a test sees only the quad's own pixels.
class SweepQuads : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(canvas.MakeProject(40, 30)); }
    error Quad(gCRPoint p1, gCRPoint p2, gCRPoint p3, gCRPoint p4) {
        engine.m_Pixels.clear();
        return engine.DrawQuad(&canvas, p1, p2, p3, p4);
    }
    CSweepCanvas canvas;
    CRecordingEngine engine;
};

TEST_F(SweepQuads, AnAxisAlignedQuadPixelByPixel) {
    // Back edge x = 2 and front edge x = 8 from y = 2 to 6; its sides are
    // horizontal, so the first and last rows (3 and 6) are left out.
    ASSERT_EQ(Quad({2, 2}, {2, 6}, {8, 2}, {8, 6}), eNoError);
    // 14 pixels = rows 4 and 5 × columns 2 to 8. u runs from 0 at the back edge to 1 at the front,
    // and v runs along the side from y = 2 to y = 6.
    ASSERT_EQ(engine.m_Pixels.size(), 14u);
    size_t i = 0;
    for (const int32_t y : {4, 5}) {
        for (int32_t x = 2; x <= 8; ++x, ++i) {
            const CRecordingEngine::SPixel& p = engine.m_Pixels[i];
            EXPECT_EQ(p.x, x);
            EXPECT_EQ(p.y, y);
            EXPECT_FLOAT_EQ(p.u, float(x - 2) / 6.0f) << x << "," << y;
            EXPECT_FLOAT_EQ(p.v, float(y - 2) / 4.0f);
            EXPECT_EQ(p.coverage, 1.0f);
            EXPECT_FLOAT_EQ(p.width, 4.0f);
        }
    }
}

TEST_F(SweepQuads, SidesRampWithTheirSlope) {
    // Vertical sides x = 5 and x = 15, back edge y = 2, front edge y = 9.
    ASSERT_EQ(Quad({5, 2}, {15, 2}, {5, 9}, {15, 9}), eNoError);
    // The corners are ordered differently from the axis-aligned test, so here u follows y and v
    // follows x.
    std::vector<CRecordingEngine::SPixel> row;
    for (const auto& p : engine.m_Pixels) {
        if (p.y == 5) {
            row.push_back(p);
        }
    }
    // Left run 5..6 (coverage x - 5), inner, right run 14..15 (15 - x).
    ASSERT_EQ(row.size(), 11u);
    // On row 5, u = (5 − 2) / 7 = 3/7. Coverage is 0 on the side columns 5 and 15 and 1 between
    // them.
    for (const auto& p : row) {
        const float expected = p.x == 5 ? 0.0f : (p.x == 15 ? 0.0f : 1.0f);
        EXPECT_EQ(p.coverage, expected) << p.x;
        EXPECT_FLOAT_EQ(p.u, 3.0f / 7.0f);
        EXPECT_FLOAT_EQ(p.v, float(p.x - 5) / 10.0f);
    }
    // Thinner than a pixel: one side's run covers the pixel before it too.
    ASSERT_EQ(Quad({5, 2}, {5.3f, 2}, {5, 9}, {5.3f, 9}), eNoError);
    // At 0.3 px wide, row 5 has two pixels: a full one, then one covered about 0.3.
    std::vector<float> cov;
    for (const auto& p : engine.m_Pixels) {
        if (p.y == 5) {
            cov.push_back(p.coverage);
        }
    }
    ASSERT_EQ(cov.size(), 2u);
    EXPECT_EQ(cov[0], 1.0f);
    EXPECT_NEAR(cov[1], 0.3f, 1e-5);
}

TEST_F(SweepQuads, ARotatedQuadStaysInItsHull) {
    const gCRPoint q[4] = {{10.3f, 4}, {4.3f, 10}, {20.3f, 14}, {14.3f, 20}};
    ASSERT_EQ(Quad(q[0], q[1], q[2], q[3]), eNoError);
    // The corners span x from 4.3 to 20.3 and y from 4 to 20, so every pixel must fall within
    // columns 3 to 21 and rows 4 to 20.
    ASSERT_GT(engine.m_Pixels.size(), 60u);
    bool partial = false;
    for (const auto& p : engine.m_Pixels) {
        EXPECT_GE(p.coverage, 0.0f);
        EXPECT_LE(p.coverage, 1.0f);
        partial = partial || (p.coverage > 0.0f && p.coverage < 1.0f);
        EXPECT_GE(p.x, 3);
        EXPECT_LE(p.x, 21);
        EXPECT_GE(p.y, 4);
        EXPECT_LE(p.y, 20);
    }
    EXPECT_TRUE(partial);
}

TEST_F(SweepQuads, ANearlyHorizontalShortSideStaysInTheQuadsColumns) {
    // Side p1-p3 crosses row 6 at x = 20 with slope 500: its run would
    // start 500 pixels left of there; it stops one column past the quad.
    ASSERT_EQ(Quad({10, 5.98f}, {10, 15}, {30, 6.02f}, {30, 15}), eNoError);
    ASSERT_FALSE(engine.m_Pixels.empty());
    // Columns 9 and 31 allow one column past the quad's x range of 10 to 30.
    for (const auto& p : engine.m_Pixels) {
        EXPECT_TRUE(p.x >= 9 && p.x <= 31) << p.x << "," << p.y;
    }
}

TEST_F(SweepQuads, OffEachEdgeNothingAndNoLayerIs5) {
    const struct {
        const char* name;
        gCRPoint p1, p2, p3, p4;
    } cases[] = {
        {"left", {-9, 2}, {-9, 8}, {-1, 2}, {-1, 8}},
        {"right", {40, 2}, {40, 8}, {50, 2}, {50, 8}},
        {"above", {2, -9}, {8, -9}, {2, -1}, {8, -1}},
        {"below", {2, 30}, {8, 30}, {2, 40}, {8, 40}},
        {"far", {-3e30f, 2}, {-3e30f, 8}, {-1e30f, 2}, {-1e30f, 8}},
    };
    // Each quad lies wholly outside the 40 × 30 canvas; each returns no error and paints nothing,
    // even with corners near 1e30.
    for (const auto& c : cases) {
        EXPECT_EQ(Quad(c.p1, c.p2, c.p3, c.p4), eNoError) << c.name;
        EXPECT_TRUE(engine.m_Pixels.empty()) << c.name;
    }
    // A canvas with no project makes DrawQuad return eOutOfMemory.
    CSweepCanvas bare;
    EXPECT_EQ(engine.DrawQuad(&bare, {1, 1}, {1, 5}, {5, 1}, {5, 5}), eOutOfMemory);
}

TEST_F(SweepQuads, CrossedEdgesPaintOneSimpleQuad) {
    engine.m_fMarkPixels = true;
    // The stored edge that the next quad starts from.
    engine.SetEdges({10, 10}, {20, 20});
    gCRect rect;
    // After the call, the new edge is the stored one, and rect is the bounds of all four corners
    // (10 to 20) grown by 1 on each side.
    ASSERT_EQ(engine.StartQuad(&canvas, {10, 20}, {20, 10}, rect), eNoError);
    EXPECT_EQ(engine.EdgeA(), gCRPoint(10, 20));
    EXPECT_EQ(rect, gCRect(9, 9, 21, 21));
    ASSERT_EQ(canvas.m_Protected.size(), 1u);
    ASSERT_GT(engine.m_Pixels.size(), 80u);
    for (const auto& p : engine.m_Pixels) {
        EXPECT_TRUE(p.x >= 9 && p.x <= 21 && p.y >= 9 && p.y <= 21) << p.x << "," << p.y;
    }
    // A quad whose save fails is not painted and the edges stay.
    canvas.m_ProtectFail = eOutOfMemory;
    // When ProtectArea fails, its error is returned, nothing is painted and the stored edge is
    // unchanged, so the next quad starts from the same edge.
    engine.m_Pixels.clear();
    EXPECT_EQ(engine.StartQuad(&canvas, {30, 20}, {30, 10}, rect), eOutOfMemory);
    EXPECT_TRUE(engine.m_Pixels.empty());
    EXPECT_EQ(engine.EdgeA(), gCRPoint(10, 20));
}

TEST_F(SweepQuads, FarCornersAreClamped) {
    engine.SetEdges({-1e20f, 5}, {1e20f, 5});
    gCRect rect;
    // Corners as large as 3e38 come out with the rect clamped to ±1e9 instead of overflowing
    // int32.
    ASSERT_EQ(engine.StartQuad(&canvas, {-1e20f, 1e25f}, {3e38f, -3e38f}, rect), eNoError);
    EXPECT_EQ(rect.left, -1000000000);
    EXPECT_EQ(rect.bottom, 1000000000);
}

TEST_F(SweepQuads, TheInvalidationIsClampedIntoTheCanvas) {
    canvas.ResetInvLut();
    // On the 40 × 30 canvas, rows 28 to 400 are clamped to 28 to 29, and the row span to 0 to 7.
    CToolBase::SetCanvasInvalidationArea(&canvas, gCRect(-5, 28, 7, 400));
    EXPECT_EQ(canvas.FirstInvalidRow(), 28);
    EXPECT_EQ(canvas.LastInvalidRow(), 29);
    EXPECT_EQ(canvas.SpanStarts()->GetData()[29], 0);
    EXPECT_EQ(canvas.SpanEnds()->GetData()[29], 7);
    // A rect wholly above and left of the canvas still marks row 0, with an empty span from 0 to
    // 0.
    CToolBase::SetCanvasInvalidationArea(&canvas, gCRect(-20, -9, -10, -2));
    EXPECT_EQ(canvas.FirstInvalidRow(), 0);
    EXPECT_EQ(canvas.SpanStarts()->GetData()[0], 0);
    EXPECT_EQ(canvas.SpanEnds()->GetData()[0], 0);
}

TEST(SweepWells, FilterWellsEmptyAndOneLoaded) {
    CRecordingEngine e;
    // Filtering empty wells leaves every colour and amount at zero.
    e.FilterWells();
    for (int32_t i = 0; i < CToolBase::kWells; ++i) {
        ASSERT_EQ(uint32_t(e.WellColour(i)), 0u) << i;
        ASSERT_EQ(e.WellAmount(i), 0);
    }
    e.SetWell(50, 0xFF102030u, 20000);
    e.FilterWells();
    // The loaded well spreads colour into wells 49 and 51 only; wells 48 and 52 stay 0.
    EXPECT_EQ(uint32_t(e.WellColour(48)), 0u);
    EXPECT_EQ(uint32_t(e.WellColour(49)), 0x3F102030u);
    EXPECT_EQ(uint32_t(e.WellColour(50)), 0x800F1F2Fu);
    EXPECT_EQ(uint32_t(e.WellColour(51)), 0x400F1F2Fu);
    EXPECT_EQ(uint32_t(e.WellColour(52)), 0u);
    // Filtering changes colours only: well 50 keeps its amount and well 49 stays at 0.
    EXPECT_EQ(e.WellAmount(50), 20000);
    EXPECT_EQ(e.WellAmount(49), 0);
}

} // namespace
