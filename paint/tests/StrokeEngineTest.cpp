// The stroke engine: samples in, evenly spaced smoothed points out to the
// tool, the display refreshed at the pen's pace, and strokes that end whole.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Input.h"
#include "imaging/Image.h"
#include "paint/canvas/Canvas.h"
#include "paint/project/ProjectInfo.h"
#include "paint/relight/Renderer.h"
#include "paint/strokes/PieceWalk.h"
#include "paint/strokes/SharpTurn.h"
#include "testsupport/foundation/FailingMemory.h"
#include "testsupport/foundation/FakeAppServices.h"
#include "testsupport/foundation/FakeClock.h"
#include "testsupport/paint/RecordingTool.h"
#include "testsupport/paint/StrokeRecipes.h"

namespace {

using Kind = CRecordingTool::EKind;
using Point = CPaintTool::pointStruct;

// One log of what happened, in order: the tool's calls and the relights.
struct SEvents {
    std::string sequence; // 'F' SetFirstPt, 'D' RenderDab, 'S' Dab, 'E' DabEnd, 'R' relight
};

class CLoggingRenderer : public CRenderer {
public:
    explicit CLoggingRenderer(SEvents& events) : CRenderer(0), m_Events(events) {}
    int32_t ProcessData(uint32_t, const void*, int64_t, int32_t) override { return 0; }
    error SetupRenderer() override { return eNoError; }
    error Render(CImage*, CCanvas&, int32_t whole) override {
        m_Events.sequence += 'R';
        m_nLastWhole = whole;
        return m_Fail;
    }
    SEvents& m_Events;
    error m_Fail = eNoError;
    int32_t m_nLastWhole = -1;
};

class CEngineCanvas : public CCanvas {
public:
    explicit CEngineCanvas(SEvents& events) : m_Renderer(events) {}
    CRenderer* CurrentRenderer() override { return &m_Renderer; }
    CLoggingRenderer m_Renderer;
};

// The recording tool with the engine's inner steps opened up and every call
// logged into the shared sequence.
class CEngineTool : public CRecordingTool {
public:
    CEngineTool(SEvents& events, const SStrokeTraits& traits)
        : CRecordingTool(eToolAirbrush, traits), m_Events(events) {}
    using CPaintTool::AddStrokePt;
    using CPaintTool::NormalCalc;

    error SetFirstPt(Point pt, int32_t flag) override {
        m_Events.sequence += 'F';
        return CRecordingTool::SetFirstPt(pt, flag);
    }
    error RenderDab(Point pt, gCRect& rect, CCanvas* canvas) override {
        m_Events.sequence += 'D';
        if (m_pClock) {
            m_pClock->AdvanceMicroseconds(m_nDabMicroseconds);
        }
        return CRecordingTool::RenderDab(pt, rect, canvas);
    }
    error Dab(Point pt, gCRect& rect, CCanvas* canvas) override {
        m_Events.sequence += 'S';
        return CRecordingTool::Dab(pt, rect, canvas);
    }
    error DabEnd() override {
        m_Events.sequence += 'E';
        return CRecordingTool::DabEnd();
    }
    std::vector<SCall> Of(Kind kind) const {
        std::vector<SCall> calls;
        for (const SCall& c : m_Calls) {
            if (c.kind == kind) {
                calls.push_back(c);
            }
        }
        return calls;
    }
    int32_t DirectionCursor() const { return m_nDirectionCursor; }
    SEvents& m_Events;
    // Set, each dab takes this long on the clock.
    CFakeClock* m_pClock = nullptr;
    uint64_t m_nDabMicroseconds = 0;
};

CTabletPoint Sample(float x, float y, float pressure = 0.0f) {
    CTabletPoint p;
    p.x = x;
    p.y = y;
    p.pressure = pressure;
    return p;
}

// The lengths of the runs of dabs that each relight closes.
std::vector<int32_t> DabsPerRelight(const std::string& sequence) {
    std::vector<int32_t> runs;
    int32_t run = 0;
    for (const char c : sequence) {
        if (c == 'D' || c == 'S') {
            ++run;
        } else if (c == 'R') {
            runs.push_back(run);
            run = 0;
        }
    }
    return runs;
}

// Holds the engine to one point a move for a test's length: the pace in
// which the relight rhythm and the retry of a failed dab are stated.
struct SHeldToPace {
    SHeldToPace() { CPaintTool::HoldToPace(true); }
    ~SHeldToPace() { CPaintTool::HoldToPace(false); }
    SHeldToPace(const SHeldToPace&) = delete;
    SHeldToPace& operator=(const SHeldToPace&) = delete;
};

class StrokeEngine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(canvas.Initialise(), eNoError);
        CProjectInfo info;
        info.m_nWidth = 400;
        info.m_nHeight = 300;
        info.m_nCanvasSetting = 0xFFFFFFFAu;
        ASSERT_EQ(canvas.CreateProject(&info), eNoError);
        UseTool();
    }
    // A fresh tool answering the traits.
    void UseTool(const SStrokeTraits& traits = {}) {
        tool = std::make_unique<CEngineTool>(events, traits);
        tool->m_bMark = true;
        tool->m_MarkRect = gCRect(5, 6, 7, 8);
        events.sequence.clear();
    }
    // A fresh tool with provisional ends.
    void UseToolWithEnds() {
        SStrokeTraits traits;
        traits.provisionalEnd = true;
        UseTool(traits);
    }
    error Down(float x, float y) {
        CTabletPoint p = Sample(x, y);
        return tool->ToolDown(nullptr, &canvas, p);
    }
    // Each sample comes moveMicroseconds after the last: by default a
    // display refresh, so the relights follow the dab counts alone.
    error Move(float x, float y, float pressure) {
        clock.AdvanceMicroseconds(moveMicroseconds);
        CTabletPoint p = Sample(x, y, pressure);
        return tool->ToolMove(nullptr, &canvas, p);
    }
    // Pressed at (0, 150), dragged right in long moves to 120, and rested
    // there.
    error DragAndRest() {
        error e = Down(0.0f, 150.0f);
        for (const float x : {10.0f, 40.0f, 80.0f, 120.0f}) {
            e = e != eNoError ? e : Move(x, 150.0f, 600.0f);
        }
        CTabletPoint here = Sample(120.0f, 150.0f, 600.0f);
        return e != eNoError ? e : tool->ToolRest(nullptr, &canvas, here);
    }
    error Up(float x, float y) {
        CTabletPoint p = Sample(x, y);
        return tool->ToolUp(nullptr, &canvas, p);
    }
    // Every sample of the stroke: the first pressed, the rest moved to,
    // released at the last.
    error Stroke(const CStroke& stroke) {
        error e = Down(stroke.front().x, stroke.front().y);
        for (size_t i = 1; e == eNoError && i < stroke.size(); ++i) {
            e = Move(stroke[i].x, stroke[i].y, float(stroke[i].q));
        }
        return e != eNoError ? e : Up(stroke.back().x, stroke.back().y);
    }

    CFakeAppServices app;
    CFakeClock clock;
    uint64_t moveMicroseconds = 16667;
    SEvents events;
    CEngineCanvas canvas{events};
    std::unique_ptr<CEngineTool> tool;
};

void ExpectPoint(const Point& p, float x, float y, int32_t pressure, float dx, float dy) {
    EXPECT_FLOAT_EQ(p.x, x);
    EXPECT_FLOAT_EQ(p.y, y);
    EXPECT_EQ(p.pressure, pressure);
    EXPECT_FLOAT_EQ(p.dx, dx);
    EXPECT_FLOAT_EQ(p.dy, dy);
}

// --- The corner test, the curve, the spacing.

TEST(StrokeEngineGeometry, CornersAreTurnsOfMoreThanAbout88Degrees) {
    struct Case {
        float degrees;
        bool corner;
    } cases[] = {{0.0f, false}, {45.0f, false}, {87.0f, false},
                 {89.0f, true}, {135.0f, true}, {180.0f, true}};
    for (const Case& c : cases) {
        const float r = c.degrees * 3.14159265f / 180.0f;
        // Lengths differ: only the directions count.
        EXPECT_EQ(CPaintTool::IsCorner(3.0f, 0.0f, 0.5f * std::cos(r), 0.5f * std::sin(r)),
                  c.corner)
            << c.degrees;
    }
    // A step of no length counts as a turn.
    EXPECT_TRUE(CPaintTool::IsCorner(0.0f, 0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(CPaintTool::IsCorner(0.0f, 0.0f, 0.0f, 0.0f));
}

// The engine's corners and the tools' caps part at a sum of exactly
// kSharpTurnSum (the square root of its square is itself): the engine goes
// on there, the tools turn; either side of it they agree.
TEST(StrokeEngineGeometry, EngineAndToolsPartOnlyOnTheSharpTurnBoundary) {
    struct Case {
        float sum;
        bool engineTurns, toolsTurn;
    } cases[] = {
        {std::nextafter(kSharpTurnSum, 0.0f), true, true},
        {kSharpTurnSum, false, true},
        {std::nextafter(kSharpTurnSum, 2.0f), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sum);
        for (const auto& [sx, sy] : {std::pair{c.sum, 0.0f}, std::pair{0.0f, -c.sum}}) {
            EXPECT_EQ(IsSharpTurn(sx, sy, ETurnEdge::eEdgeGoesOn), c.engineTurns);
            EXPECT_EQ(IsSharpTurn(sx, sy, ETurnEdge::eEdgeTurns), c.toolsTurn);
        }
    }
}

TEST(StrokeEngineGeometry, TheCurvePassesThroughItsInnerPoints) {
    EXPECT_FLOAT_EQ(CPaintTool::DoSpline(0.0f, 1.0f, 3.0f, 6.0f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(CPaintTool::DoSpline(0.0f, 1.0f, 3.0f, 6.0f, 1.0f), 3.0f);
    // 0.5 (2 + 3/2 + (0 - 5 + 12 - 6)/4 + (0 + 3 - 9 + 6)/8)
    EXPECT_FLOAT_EQ(CPaintTool::DoSpline(0.0f, 1.0f, 3.0f, 6.0f, 0.5f), 1.875f);
}

// Both engines walk a curved piece from t = 0 by their step while t stays
// below 1. A piece of unbounded length has a step that stops moving t once t
// has grown: the walk ends there (in the second engine it ran forever).
TEST(StrokeEngineGeometry, APiecesWalkStepsBelowOneAndEndsWhereItsStepNoLongerMovesOn) {
    const auto walk = [](float step) {
        std::vector<float> ts;
        strokecurve::WalkPiece(step, [&](float t) { ts.push_back(t); });
        return ts;
    };
    EXPECT_EQ(walk(0.25f), (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(walk(0.6f), (std::vector<float>{0.0f, 0.6f}));
    for (const float once : {0.0f, -0.5f, 1.0f, 2.0f, std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_EQ(walk(once), (std::vector<float>{0.0f})) << once;
    }
    // 2e-9 (a 1e9 px piece at a 2 px spacing) moves t until t reaches 1/16,
    // where half a float step is wider: some 24 million steps, then the end.
    const float tiny = 2e-9f;
    int64_t steps = 0;
    float last = 0.0f;
    strokecurve::WalkPiece(tiny, [&](float t) {
        ++steps;
        last = t;
    });
    EXPECT_EQ(last, 0.0625f);
    EXPECT_EQ(last + tiny, last);
    EXPECT_GT(steps, 20000000);
}

TEST_F(StrokeEngine, SpacingFollowsTheLinearSizeAndTheTool) {
    struct Case {
        float perSize; // the tool's spacing per linear size
        float linear;
        float spacing;
    } cases[] = {{3.0f, 0.3f, 1.9f},
                 {1.0f, 0.3f, 1.3f},
                 {3.0f, 1.0f, 4.0f},
                 {1.0f, 1.0f, 2.0f},
                 {3.0f, 0.0f, 1.0f}};
    for (const Case& c : cases) {
        SStrokeTraits traits;
        traits.spacingPerSize = c.perSize;
        UseTool(traits);
        tool->SetToolLinearSize(c.linear);
        ASSERT_EQ(Down(10.0f, 10.0f), eNoError);
        EXPECT_FLOAT_EQ(tool->PointSpacing(), c.spacing) << c.perSize << " " << c.linear;
    }
}

// --- Points into the stroke.

TEST_F(StrokeEngine, PointsCloserThanTheSpacingOnBothAxesAreDropped) {
    ASSERT_EQ(Down(0.0f, 0.0f), eNoError); // spacing 1.9
    struct Case {
        float x, y;
        int32_t final;
        bool kept;
    } cases[] = {
        {0.0f, 0.0f, 0, true}, // the first is always kept
        {1.0f, 1.0f, 0, false}, {1.89f, -1.89f, 0, false}, {2.0f, 0.0f, 0, true},
        {3.5f, 1.5f, 0, false}, {2.0f, 2.5f, 0, true}, // one axis is enough
        {4.1f, 2.6f, 0, true},  {4.2f, 2.7f, 1, true}, // the end is always kept
    };
    int32_t count = 0;
    for (const Case& c : cases) {
        Point p;
        p.x = c.x;
        p.y = c.y;
        tool->AddStrokePt(p, c.final);
        count += c.kept ? 1 : 0;
        EXPECT_EQ(tool->StrokePoints().GetSize(), count) << c.x << ", " << c.y;
    }
}

TEST_F(StrokeEngine, EachPointIsPulledTowardTheChordAheadLessSoNearCorners) {
    tool->SetToolLinearSize(0.0f); // spacing 1
    struct Case {
        const char* what;
        std::vector<std::pair<float, float>> points;
        int32_t moved;
        float x, y;
    } cases[] = {
        {"straight: a quarter of the chord three ahead",
         {{0, 0}, {10, 0}, {20, 0}, {30, 0}},
         1,
         7.5f,
         0.0f},
        {"a corner after it: halfway back", {{0, 0}, {10, 0}, {10, 10}, {10, 20}}, 1, 5.0f, 0.0f},
        {"a corner one further: a third of the chord two ahead",
         {{0, 0}, {10, 0}, {20, 0}, {20, 10}},
         1,
         20.0f * 0.33333f,
         0.0f},
        // The first smoothing halves the step into the corner at (0, 0); then
        // the point after the corner stays where it was.
        {"right after a corner: nothing moves",
         {{0, 10}, {0, 0}, {10, 5}, {20, 5}, {30, 5}},
         2,
         10.0f,
         5.0f},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Down(0.0f, 0.0f), eNoError);
        for (const auto& [x, y] : c.points) {
            Point p;
            p.x = x;
            p.y = y;
            tool->AddStrokePt(p, 0);
        }
        const Point& q = tool->StrokePoints()[c.moved];
        EXPECT_FLOAT_EQ(q.x, c.x) << c.what;
        EXPECT_FLOAT_EQ(q.y, c.y) << c.what;
    }
}

TEST_F(StrokeEngine, DirectionAndPressureAverageTheNeighboursExceptAcrossACorner) {
    struct Case {
        const char* what;
        float x2, y2;
        float dx, dy;
        int32_t pressure;
    } cases[] = {
        {"straight: from the point before to the one after", 20.0f, 0.0f, 1.0f, 0.0f, 300},
        // (10, 10) - (10, 0); the point's own pressure counts twice.
        {"a corner: from the point itself", 10.0f, 10.0f, 0.0f, 1.0f, 400},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Down(0.0f, 0.0f), eNoError);
        const Point points[] = {{0.0f, 0.0f, 0, 0.0f, 0.0f},
                                {10.0f, 0.0f, 300, 0.0f, 0.0f},
                                {c.x2, c.y2, 600, 0.0f, 0.0f}};
        for (const Point& p : points) {
            tool->AddStrokePt(p, 0);
        }
        tool->NormalCalc(1);
        ExpectPoint(tool->StrokePoints()[1], 10.0f, 0.0f, c.pressure, c.dx, c.dy);
        // Provisionally the next point's too.
        EXPECT_FLOAT_EQ(tool->StrokePoints()[2].dx, c.dx) << c.what;
        EXPECT_FLOAT_EQ(tool->StrokePoints()[2].dy, c.dy) << c.what;
    }
}

// --- Short strokes: one dab.

TEST_F(StrokeEngine, AClickDabsOnceAtTheReleaseAndKeepsItsDirection) {
    ASSERT_EQ(Down(10.0f, 20.0f), eNoError);
    ASSERT_EQ(Up(10.0f, 20.0f), eNoError);
    EXPECT_EQ(events.sequence, "FSRE");
    ASSERT_EQ(tool->m_Calls.size(), 3u);
    EXPECT_EQ(tool->m_Calls[0].flag, 1);
    ExpectPoint(tool->m_Calls[0].pt, 10.0f, 20.0f, 0, 0.70710677f, 0.70710677f);
    ExpectPoint(tool->m_Calls[1].pt, 10.0f, 20.0f, 0, 0.70710677f, 0.70710677f);
    EXPECT_FLOAT_EQ(tool->DirectionX(), 0.70710677f);
    EXPECT_EQ(tool->StrokeNum(), 1);
    EXPECT_EQ(tool->RawPoints().GetSize(), 0);
    EXPECT_EQ(tool->DabEndDue(), 0);
    EXPECT_EQ(canvas.m_Renderer.m_nLastWhole, 0); // only the marked spans

    // Released away from the press: pointing from one to the other.
    tool->m_Calls.clear();
    ASSERT_EQ(Down(0.0f, 0.0f), eNoError);
    ASSERT_EQ(Up(3.0f, 4.0f), eNoError);
    ExpectPoint(tool->Of(Kind::eDab)[0].pt, 3.0f, 4.0f, 0, 0.6f, 0.8f);

    // The next click in place points the same way.
    tool->m_Calls.clear();
    ASSERT_EQ(Down(50.0f, 50.0f), eNoError);
    ASSERT_EQ(Up(50.0f, 50.0f), eNoError);
    ExpectPoint(tool->Of(Kind::eDab)[0].pt, 50.0f, 50.0f, 0, 0.6f, 0.8f);
}

TEST_F(StrokeEngine, AFlickDabsOnceWithItsPeakPressureTowardTheRelease) {
    ASSERT_EQ(Down(0.0f, 0.0f), eNoError);
    ASSERT_EQ(Move(3.0f, 0.0f, 500.0f), eNoError);
    ASSERT_EQ(Move(6.0f, 0.0f, 800.0f), eNoError);
    EXPECT_LE(tool->StrokePoints().GetSize(), 3);
    ASSERT_EQ(Up(6.0f, 0.0f), eNoError);
    EXPECT_EQ(events.sequence, "FSRE");
    EXPECT_EQ(tool->m_Calls[0].flag, 1);
    ExpectPoint(tool->Of(Kind::eDab)[0].pt, 6.0f, 0.0f, 800, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(tool->DirectionX(), 1.0f);
    EXPECT_FLOAT_EQ(tool->DirectionY(), 0.0f);
}

// Four or five points are too few to paint while moving, but enough for a
// line: the release paints them, its first piece set up and straightened.
TEST_F(StrokeEngine, FourOrFivePointsArePaintedAsALineAtTheRelease) {
    struct Case {
        int32_t moves; // 1 px apart along x at pressure 600
        int32_t points;
    } cases[] = {{7, 4}, {9, 5}};
    for (const Case& c : cases) {
        UseTool();
        ASSERT_EQ(Down(0.0f, 0.0f), eNoError);
        for (int32_t i = 1; i <= c.moves; ++i) {
            ASSERT_EQ(Move(float(i), 0.0f, 600.0f), eNoError);
        }
        ASSERT_EQ(tool->StrokePoints().GetSize(), c.points);
        EXPECT_EQ(tool->Count(Kind::eRenderDab), 0);
        ASSERT_EQ(Up(float(c.moves), 0.0f), eNoError);

        std::string expected(size_t(c.points) + 3, 'D');
        expected.front() = 'F';
        expected.replace(expected.size() - 2, 2, "RE");
        EXPECT_EQ(events.sequence, expected);
        const std::vector<CRecordingTool::SCall> dabs = tool->Of(Kind::eRenderDab);
        const Point first = tool->m_Calls[0].pt;
        EXPECT_EQ(tool->m_Calls[0].flag, 0);
        // Laid evenly on the line from the first point toward the release.
        const float step = dabs[1].pt.x;
        EXPECT_GT(step, 1.0f);
        for (int32_t k = 0; k < c.points; ++k) {
            const Point& p = dabs[size_t(k)].pt;
            EXPECT_NEAR(p.x, float(k) * step, 1e-5f) << k;
            EXPECT_FLOAT_EQ(p.y, 0.0f);
            EXPECT_FLOAT_EQ(p.dx, 1.0f);
        }
        EXPECT_FLOAT_EQ(first.x, 0.0f);
    }
    // Worked through for four: the tail ramps 200, 150, 100, 50 to the
    // release's 0, and the last point lands at 6 (seen above as 6 * k / 5).
    UseTool();
    ASSERT_EQ(Down(0.0f, 0.0f), eNoError);
    for (int32_t i = 1; i <= 7; ++i) {
        ASSERT_EQ(Move(float(i), 0.0f, 600.0f), eNoError);
    }
    ASSERT_EQ(Up(7.0f, 0.0f), eNoError);
    const std::vector<CRecordingTool::SCall> dabs = tool->Of(Kind::eRenderDab);
    const int32_t pressures[] = {200, 150, 100, 50};
    for (size_t k = 0; k < 4; ++k) {
        ExpectPoint(dabs[k].pt, 6.0f * float(k) / 5.0f, 0.0f, pressures[k], 1.0f, 0.0f);
    }
}

// --- Painting while moving.

TEST_F(StrokeEngine, NothingIsPaintedBeforeSixPointsAndTheStartIsStraightened) {
    ASSERT_EQ(Down(100.0f, 100.0f), eNoError);
    // An arc: the first points are not on one line until straightened.
    int32_t i = 1;
    for (; tool->Count(Kind::eRenderDab) == 0 && i < 200; ++i) {
        const float a = float(i) * 0.05f;
        ASSERT_EQ(Move(100.0f + 40.0f * std::sin(a), 140.0f - 40.0f * std::cos(a), 700.0f),
                  eNoError);
        if (tool->Count(Kind::eRenderDab) == 0) {
            // Not even the set-up of the first piece before it paints.
            EXPECT_TRUE(tool->m_Calls.empty());
            continue;
        }
        EXPECT_GE(tool->StrokePoints().GetSize(), 6);
    }
    ASSERT_EQ(events.sequence.substr(0, 2), "FD");
    EXPECT_EQ(tool->m_Calls[0].flag, 0);
    const gCArray<Point>& points = tool->StrokePoints();
    const Point f = points[0];
    const float sx = points[1].x - f.x, sy = points[1].y - f.y;
    const float length = std::sqrt(sx * sx + sy * sy);
    for (int32_t k = 0; k < points.GetSize(); ++k) {
        EXPECT_NEAR(points[k].x, f.x + float(k) * sx, 1e-3f) << k;
        EXPECT_NEAR(points[k].y, f.y + float(k) * sy, 1e-3f) << k;
        EXPECT_NEAR(points[k].dx, sx / length, 1e-5f);
        EXPECT_NEAR(points[k].dy, sy / length, 1e-5f);
    }
    ExpectPoint(tool->m_Calls[1].pt, f.x, f.y, f.pressure, f.dx, f.dy);
}

TEST_F(StrokeEngine, TheDisplayFollowsThePensPace) {
    const SHeldToPace held;
    // One long piece leaves many points waiting to be painted.
    ASSERT_EQ(Down(0.0f, 150.0f), eNoError);
    ASSERT_EQ(Move(2.0f, 150.0f, 600.0f), eNoError);
    ASSERT_EQ(Move(200.0f, 150.0f, 600.0f), eNoError);
    ASSERT_EQ(Move(202.0f, 150.0f, 600.0f), eNoError); // paints one, 2 px: every 2
    ASSERT_EQ(tool->Count(Kind::eRenderDab), 1);
    for (int32_t i = 0; i < 39; ++i) {
        ASSERT_EQ(Move(202.0f, 150.0f, 600.0f), eNoError); // held still: every 30
    }
    for (int32_t i = 1; i <= 6; ++i) {
        ASSERT_EQ(Move(202.0f + 2.0f * float(i), 150.0f, 600.0f), eNoError); // every 2
    }
    for (int32_t i = 1; i <= 30; ++i) {
        ASSERT_EQ(Move(214.0f + 8.0f * float(i), 150.0f, 600.0f), eNoError); // every 15
    }
    // The held pen's run closes at 30; the first slow move closes the 10
    // held since at once; the sixth slow dab opens the first fast run.
    const std::vector<int32_t> expected = {30, 11, 2, 2, 15, 15};
    EXPECT_EQ(DabsPerRelight(events.sequence), expected) << events.sequence;
}

TEST_F(StrokeEngine, TheRelightWaitsForTheDisplaysRefresh) {
    const SHeldToPace held;
    // Samples 4 ms apart, one dab each: a relight is due every 2 dabs but
    // comes only once a refresh (16.667 ms) has passed, so every 5 samples
    // after the stroke's first, which comes at once; the release relights
    // what is left.
    moveMicroseconds = 4000;
    ASSERT_EQ(Down(0.0f, 150.0f), eNoError);
    ASSERT_EQ(Move(2.0f, 150.0f, 600.0f), eNoError);
    ASSERT_EQ(Move(200.0f, 150.0f, 600.0f), eNoError);
    for (int32_t i = 1; i <= 21; ++i) {
        ASSERT_EQ(Move(200.0f + 2.0f * float(i), 150.0f, 600.0f), eNoError);
    }
    const std::vector<int32_t> moving = {2, 5, 5, 5};
    EXPECT_EQ(DabsPerRelight(events.sequence), moving) << events.sequence;
    // With the clock standing still, a held pen's run of 30 dabs still
    // relights.
    moveMicroseconds = 0;
    for (int32_t i = 22; i <= 60; ++i) {
        ASSERT_EQ(Move(200.0f + 2.0f * float(i), 150.0f, 600.0f), eNoError);
    }
    const std::vector<int32_t> still = {2, 5, 5, 5, 30};
    EXPECT_EQ(DabsPerRelight(events.sequence), still) << events.sequence;
    // The release drains the rest, relit every 81 dabs and at the end.
    ASSERT_EQ(Up(320.0f, 150.0f), eNoError);
    const std::vector<int32_t> runs = DabsPerRelight(events.sequence);
    ASSERT_GT(runs.size(), still.size()) << events.sequence;
    EXPECT_EQ(runs[still.size()], 81) << events.sequence;
    EXPECT_EQ(events.sequence.substr(events.sequence.size() - 2), "RE");
}

TEST_F(StrokeEngine, TheReleaseDrainsTheRestRelightingEvery81Dabs) {
    const SHeldToPace held;
    ASSERT_EQ(Down(0.0f, 150.0f), eNoError);
    ASSERT_EQ(Move(2.0f, 150.0f, 600.0f), eNoError);
    ASSERT_EQ(Move(380.0f, 150.0f, 600.0f), eNoError);
    ASSERT_EQ(Move(382.0f, 150.0f, 600.0f), eNoError);
    const int32_t waiting = tool->StrokePoints().GetSize() - tool->RenderCursor();
    ASSERT_GT(waiting, 100);
    ASSERT_EQ(Up(382.0f, 150.0f), eNoError);
    const std::vector<int32_t> runs = DabsPerRelight(events.sequence);
    ASSERT_EQ(runs.size(), 2u) << events.sequence;
    EXPECT_EQ(runs[0], 81); // one painted while moving, 80 drained
    EXPECT_EQ(runs[1], waiting - 80);
    EXPECT_EQ(events.sequence.back(), 'E');
}

// Past the pace a move paints every point whose successor's direction is
// settled: after each move the one point before the direction cursor waits,
// whether the pen moves or rests.
TEST_F(StrokeEngine, AMovePaintsEverySettledPoint) {
    ASSERT_EQ(Down(0.0f, 150.0f), eNoError);
    ASSERT_EQ(Move(2.0f, 150.0f, 600.0f), eNoError);
    ASSERT_EQ(Move(40.0f, 150.0f, 600.0f), eNoError);
    ASSERT_EQ(Move(42.0f, 150.0f, 600.0f), eNoError);
    ASSERT_GT(tool->DirectionCursor(), 3);
    EXPECT_EQ(tool->RenderCursor(), tool->DirectionCursor() - 1);
    EXPECT_EQ(tool->Count(Kind::eRenderDab), tool->RenderCursor());
    // Steps of 3 to 21 px, slower and faster than the spacing allows one
    // point a move for.
    float x = 42.0f, y = 150.0f;
    for (int32_t i = 1; i <= 20; ++i) {
        x += float(3 * (i % 8));
        y = 150.0f + float(i % 3);
        ASSERT_EQ(Move(x, y, 600.0f), eNoError);
        EXPECT_EQ(tool->RenderCursor(), tool->DirectionCursor() - 1) << i;
    }
    const int32_t before = tool->RenderCursor();
    ASSERT_EQ(Move(x, y, 600.0f), eNoError); // at rest: nothing more settles
    EXPECT_EQ(tool->RenderCursor(), before);
}

// Each dab takes 1 ms: a move paints for the stroke loop's share of a
// refresh (6 ms, the paced point's dab among them), and the moves of a resting pen
// paint the rest at that rate until one point waits; what is painted is
// relit and shown once a refresh has passed, also while nothing new comes.
TEST_F(StrokeEngine, AMovePaintsWithinItsShareOfARefreshAndRestingMovesDrainTheRest) {
    moveMicroseconds = 0;
    ASSERT_EQ(Down(0.0f, 150.0f), eNoError);
    ASSERT_EQ(Move(2.0f, 150.0f, 600.0f), eNoError);
    tool->m_pClock = &clock;
    tool->m_nDabMicroseconds = 1000;
    ASSERT_EQ(Move(200.0f, 150.0f, 600.0f), eNoError); // one long piece
    ASSERT_EQ(Move(202.0f, 150.0f, 600.0f), eNoError);
    EXPECT_EQ(tool->Count(Kind::eRenderDab), 6);
    int32_t moves = 0;
    while (tool->RenderCursor() < tool->DirectionCursor() - 1 && moves < 100) {
        const int32_t dabs = tool->Count(Kind::eRenderDab);
        ASSERT_EQ(Move(202.0f, 150.0f, 600.0f), eNoError);
        const int32_t now = tool->Count(Kind::eRenderDab);
        EXPECT_GE(now - dabs, 1);
        EXPECT_LE(now - dabs, 6);
        ++moves;
    }
    EXPECT_EQ(tool->RenderCursor(), tool->DirectionCursor() - 1);
    EXPECT_GT(moves, 10);
    // The last dab painted is relit within a refresh of it, by moves that
    // paint nothing more.
    tool->m_nDabMicroseconds = 0;
    for (int32_t i = 0; i < 17 && events.sequence.back() != 'R'; ++i) {
        moveMicroseconds = 1000;
        ASSERT_EQ(Move(202.0f, 150.0f, 600.0f), eNoError);
    }
    EXPECT_EQ(events.sequence.back(), 'R') << events.sequence;
    // Never more than a relight a refresh apart from the runs of 30 and
    // the pieces of a long run.
    for (const int32_t run : DabsPerRelight(events.sequence)) {
        EXPECT_LE(run, 81);
    }
}

// The stretch to the newest sample waits for the sample after it to be
// curved; a rest lays it as if the pen had ended there, once, and paints
// what that settles. Moves go on from there.
TEST_F(StrokeEngine, ARestLaysTheStretchToTheLastSampleOnce) {
    ASSERT_EQ(Down(0.0f, 150.0f), eNoError);
    CTabletPoint here = Sample(0.0f, 150.0f, 600.0f);
    ASSERT_EQ(tool->ToolRest(nullptr, &canvas, here), eNoError); // nothing waits yet
    EXPECT_EQ(tool->RawPoints().GetSize(), 1);
    for (const float x : {10.0f, 40.0f, 80.0f, 120.0f}) {
        ASSERT_EQ(Move(x, 150.0f, 600.0f), eNoError);
    }
    EXPECT_LT(tool->StrokePoints()[tool->StrokePoints().GetSize() - 1].x, 80.0f)
        << "the stretch from 80 waits";

    here = Sample(120.0f, 150.0f, 600.0f);
    ASSERT_EQ(tool->ToolRest(nullptr, &canvas, here), eNoError);
    const int32_t count = tool->StrokePoints().GetSize();
    const Point rested = tool->StrokePoints()[count - 1];
    EXPECT_GT(rested.x, 120.0f - tool->PointSpacing());
    EXPECT_LT(rested.x, 120.0f);
    EXPECT_EQ(tool->RenderCursor(), tool->DirectionCursor() - 1);
    EXPECT_EQ(events.sequence.back(), 'R') << "shown at once";
    const int32_t painted = tool->RenderCursor();
    const Point lastPainted = tool->StrokePoints()[painted - 1];
    // Once a stop: a second rest lays nothing more.
    ASSERT_EQ(tool->ToolRest(nullptr, &canvas, here), eNoError);
    EXPECT_EQ(tool->StrokePoints().GetSize(), count);

    // The pen moves on: the stroke goes on from the rest, and what was
    // painted stays as it was painted.
    ASSERT_EQ(Move(160.0f, 150.0f, 600.0f), eNoError);
    ASSERT_EQ(Move(200.0f, 150.0f, 600.0f), eNoError);
    EXPECT_GT(tool->StrokePoints()[tool->StrokePoints().GetSize() - 1].x, 150.0f);
    EXPECT_EQ(tool->StrokePoints()[painted - 1].x, lastPainted.x);
    EXPECT_EQ(tool->StrokePoints()[painted - 1].dx, lastPainted.dx);
    ASSERT_EQ(Up(200.0f, 150.0f), eNoError);
    EXPECT_EQ(events.sequence.back(), 'E');
}

// The moves of a resting pen paint the one point a rest leaves waiting once
// the pace reaches it; with the hand still, that last paint is shown as it
// is painted, not a refresh later. Moves 0.1 ms apart: no refresh passes.
TEST_F(StrokeEngine, ARestedStrokeIsShownOnceItsPaintCatchesUpWithThePen) {
    moveMicroseconds = 100;
    ASSERT_EQ(DragAndRest(), eNoError);
    ASSERT_EQ(events.sequence.back(), 'R');
    ASSERT_EQ(tool->RenderCursor(), tool->DirectionCursor() - 1);
    const int32_t moves = tool->DirectionCursor() + 2;
    ASSERT_LT(uint64_t(moves) * moveMicroseconds, 16667u);
    for (int32_t i = 0; i < moves && tool->RenderCursor() < tool->DirectionCursor(); ++i) {
        ASSERT_EQ(Move(120.0f, 150.0f, 600.0f), eNoError);
    }
    ASSERT_EQ(tool->RenderCursor(), tool->DirectionCursor()) << "the pace paints the last point";
    const std::string tail = events.sequence.substr(events.sequence.size() - 2);
    EXPECT_EQ(tail, "DR") << events.sequence;

    // A moving pen's paint still waits for the refresh.
    ASSERT_EQ(Move(160.0f, 150.0f, 600.0f), eNoError);
    ASSERT_EQ(Move(200.0f, 150.0f, 600.0f), eNoError);
    EXPECT_NE(events.sequence.back(), 'R') << events.sequence;
}

// A busy program reads the pointer rarely: a long stretch comes between
// short ones. The curve through them never steps back along a straight
// drag; a step back lays paint twice over the pieces it crosses.
TEST_F(StrokeEngine, ALongStretchAmongShortOnesNeverTurnsTheStrokeBack) {
    ASSERT_EQ(Down(236.0f, 150.0f), eNoError);
    std::vector<float> xs;
    for (float x = 248.0f; x <= 344.0f; x += 12.0f) {
        xs.push_back(x);
    }
    for (const float x : {536.0f, 548.0f, 560.0f, 572.0f, 584.0f, 800.0f, 806.0f, 812.0f}) {
        xs.push_back(x);
    }
    for (const float x : xs) {
        ASSERT_EQ(Move(x, 150.0f, 600.0f), eNoError);
    }
    ASSERT_EQ(Up(812.0f, 150.0f), eNoError);
    const gCArray<Point>& points = tool->StrokePoints();
    ASSERT_GT(points.GetSize(), 100);
    for (int32_t k = 1; k < points.GetSize(); ++k) {
        EXPECT_GE(points[k].x, points[k - 1].x) << k;
    }
}

// A tool with provisional ends: once the paint has caught up with a resting
// pen and the pen has stayed put past its pauses between moves, a move
// that finds it still paints the stroke's end there and shows it at once;
// further still moves paint nothing. A move away takes the end back (the
// points and cursors as they were) and the stroke goes on; a release where
// the pen rests keeps the end and paints nothing more.
TEST_F(StrokeEngine, ARestingPenSeesTheStrokeEndedThereUntilItMovesOn) {
    UseToolWithEnds();
    moveMicroseconds = 100;
    ASSERT_EQ(DragAndRest(), eNoError);
    const int32_t points = tool->StrokePoints().GetSize();
    const int32_t cursor = tool->RenderCursor();
    const Point waiting = tool->StrokePoints()[cursor];
    ASSERT_LT(cursor, points - 1);

    // Moves 0.1 ms apart: the end waits for the pen to stay put 0.2 ms.
    ASSERT_EQ(Move(120.0f, 150.0f, 600.0f), eNoError);
    EXPECT_EQ(tool->StrokePoints().GetSize(), points);
    ASSERT_EQ(Move(120.0f, 150.0f, 600.0f), eNoError);
    EXPECT_EQ(tool->StrokePoints().GetSize(), points + 1) << "the end point";
    EXPECT_EQ(tool->RenderCursor(), points) << "painted up to the end point";
    EXPECT_EQ(events.sequence.back(), 'R') << "shown at once";
    const int32_t dabs = tool->Count(Kind::eRenderDab);
    for (int32_t i = 0; i < 5; ++i) {
        ASSERT_EQ(Move(120.2f, 150.0f, 600.0f), eNoError); // within half a pixel
    }
    EXPECT_EQ(tool->Count(Kind::eRenderDab), dabs);

    // Moving on: the points and the cursor are back, and the stroke goes on.
    ASSERT_EQ(Move(121.0f, 150.0f, 600.0f), eNoError);
    EXPECT_GE(tool->StrokePoints().GetSize(), points);
    EXPECT_EQ(tool->StrokePoints()[cursor].x, waiting.x);
    EXPECT_EQ(tool->StrokePoints()[cursor].pressure, waiting.pressure);
    EXPECT_LE(tool->RenderCursor(), cursor + 1);
    for (const float x : {150.0f, 180.0f}) {
        ASSERT_EQ(Move(x, 150.0f, 600.0f), eNoError);
    }

    // Rested again, then released there: the end shown is the stroke's.
    // The 0.8 ms the pen stood still at the first end is among its last four
    // pauses, so this end waits for 1.2 ms.
    CTabletPoint here = Sample(180.0f, 150.0f, 600.0f);
    ASSERT_EQ(tool->ToolRest(nullptr, &canvas, here), eNoError);
    const int32_t rested = tool->StrokePoints().GetSize();
    int32_t still = 0;
    while (tool->StrokePoints().GetSize() == rested && still < 20) {
        ASSERT_EQ(Move(180.0f, 150.0f, 600.0f), eNoError);
        ++still;
    }
    EXPECT_EQ(still, 12);
    const int32_t ended = tool->Count(Kind::eRenderDab);
    const int32_t endPoints = tool->StrokePoints().GetSize();
    ASSERT_EQ(tool->RenderCursor(), endPoints - 1);
    ASSERT_EQ(Up(180.0f, 150.0f), eNoError);
    EXPECT_EQ(tool->Count(Kind::eRenderDab), ended);
    EXPECT_EQ(tool->StrokePoints().GetSize(), endPoints);
    EXPECT_EQ(events.sequence.substr(events.sequence.size() - 2), "RE") << events.sequence;
}

// A slow mouse moves a pixel every 40 ms, so the stroke loop finds it still
// for a refresh between moves. Its stroke is not ended and taken back at
// every pixel (the tip would flicker): an end waits for half as long again
// as the longest of the pen's last four pauses between moves, and then
// shows.
TEST_F(StrokeEngine, ASlowPenIsNotEndedBetweenItsMoves) {
    UseToolWithEnds();
    moveMicroseconds = 2000;
    ASSERT_EQ(Down(0.0f, 150.0f), eNoError);
    float x = 0.0f;
    for (int32_t i = 0; i < 20; ++i) {
        x += 6.0f;
        ASSERT_EQ(Move(x, 150.0f, 600.0f), eNoError);
    }
    // From here a pixel every 40 ms; the loop looks every 2 ms and hears of
    // a rest 18 ms after each move. The first pause is a stop for all
    // anyone can tell; the pauses after it are the pen's pace.
    int32_t ended = 0;
    for (int32_t i = 0; i < 10; ++i) {
        x += 1.0f;
        ASSERT_EQ(Move(x, 150.0f, 600.0f), eNoError);
        for (int32_t look = 1; look < 20; ++look) {
            const int32_t points = tool->StrokePoints().GetSize();
            ASSERT_EQ(Move(x, 150.0f, 600.0f), eNoError);
            if (look == 9) {
                CTabletPoint here = Sample(x, 150.0f, 600.0f);
                ASSERT_EQ(tool->ToolRest(nullptr, &canvas, here), eNoError);
            }
            ended += i > 0 && tool->StrokePoints().GetSize() > points ? 1 : 0;
        }
    }
    EXPECT_EQ(ended, 0);
    // Held still past half as long again as its pauses: the end shows.
    const int32_t points = tool->StrokePoints().GetSize();
    for (int32_t look = 0; look < 30; ++look) {
        ASSERT_EQ(Move(x, 150.0f, 600.0f), eNoError);
    }
    EXPECT_EQ(tool->StrokePoints().GetSize(), points + 1);
    EXPECT_EQ(tool->RenderCursor(), points);
}

TEST_F(StrokeEngine, TheTailFadesToNothingExceptForPencils) {
    for (const bool keeps : {false, true}) {
        SStrokeTraits traits;
        traits.tailKeepsPressure = keeps;
        UseTool(traits);
        ASSERT_EQ(Stroke(StrokeRecipes::SlowDrag(80, 20.0, 100.0, 1000.0 / 1024.0)), eNoError);
        const std::vector<CRecordingTool::SCall> dabs = tool->Of(Kind::eRenderDab);
        ASSERT_GT(dabs.size(), 10u);
        // Each point averages itself with its neighbours, truncating.
        const int32_t steady = dabs[dabs.size() / 2].pt.pressure;
        EXPECT_EQ(steady, 999);
        const int32_t end = dabs.back().pt.pressure;
        if (keeps) {
            EXPECT_GE(end, steady);
        } else {
            EXPECT_LT(end, 1000 / 2);
            for (size_t k = dabs.size() - 3; k < dabs.size(); ++k) {
                EXPECT_LT(dabs[k].pt.pressure, dabs[k - 1].pt.pressure) << k;
            }
        }
    }
}

// --- Strokes that end badly.

TEST_F(StrokeEngine, APressStartsAfreshAfterAStrokeThatNeverEnded) {
    ASSERT_EQ(Down(0.0f, 0.0f), eNoError);
    ASSERT_EQ(Move(5.0f, 0.0f, 900.0f), eNoError);
    ASSERT_EQ(Move(10.0f, 0.0f, 900.0f), eNoError);
    ASSERT_EQ(Down(50.0f, 60.0f), eNoError);
    ASSERT_EQ(tool->RawPoints().GetSize(), 1);
    ExpectPoint(tool->RawPoints()[0], 50.0f, 60.0f, 0, 0.0f, 0.0f);
    EXPECT_EQ(tool->StrokePoints().GetSize(), 0);
}

TEST_F(StrokeEngine, AFailingDabIsReturnedAndTriedAgainByTheNextMove) {
    const SHeldToPace held;
    ASSERT_EQ(Down(0.0f, 0.0f), eNoError);
    tool->m_nFailAt = 3; // F, D, then this D
    tool->m_FailCode = eOutOfMemory;
    error failed = eNoError;
    int32_t i = 1;
    for (; failed == eNoError && i < 100; ++i) {
        failed = Move(3.0f * float(i), 0.0f, 500.0f);
    }
    EXPECT_EQ(failed, eOutOfMemory);
    EXPECT_EQ(tool->RenderCursor(), 1);
    ASSERT_EQ(Move(3.0f * float(i), 0.0f, 500.0f), eNoError);
    const std::vector<CRecordingTool::SCall> dabs = tool->Of(Kind::eRenderDab);
    ASSERT_EQ(dabs.size(), 3u);
    ExpectPoint(dabs[2].pt, dabs[1].pt.x, dabs[1].pt.y, dabs[1].pt.pressure, dabs[1].pt.dx,
                dabs[1].pt.dy);
    EXPECT_EQ(tool->RenderCursor(), 2);
}

TEST_F(StrokeEngine, ARelightFailureIsReturned) {
    ASSERT_EQ(Down(0.0f, 0.0f), eNoError);
    canvas.m_Renderer.m_Fail = eOutOfMemory;
    error failed = eNoError;
    for (int32_t i = 1; failed == eNoError && i < 100; ++i) {
        failed = Move(3.0f * float(i), 0.0f, 500.0f);
    }
    EXPECT_EQ(failed, eOutOfMemory);
    EXPECT_EQ(Up(300.0f, 0.0f), eOutOfMemory);
    EXPECT_EQ(tool->DabEndDue(), 1); // the release broke off before the end
}

TEST_F(StrokeEngine, AFailedEndKeepsTheSamplesAndTheStrokeCount) {
    ASSERT_EQ(Down(10.0f, 10.0f), eNoError);
    tool->m_nFailAt = 3; // F, S, then DabEnd
    tool->m_FailCode = eBadParameter;
    EXPECT_EQ(tool->DabEndDue(), 1);
    EXPECT_EQ(Up(10.0f, 10.0f), eBadParameter);
    EXPECT_EQ(tool->DabEndDue(), 1); // a failed end is still owed
    EXPECT_EQ(tool->RawPoints().GetSize(), 1);
    EXPECT_EQ(tool->StrokeNum(), 0);
    // The next press starts its own stroke.
    ASSERT_EQ(Down(30.0f, 40.0f), eNoError);
    EXPECT_EQ(tool->RawPoints().GetSize(), 1);
    EXPECT_FLOAT_EQ(tool->RawPoints()[0].x, 30.0f);
}

TEST_F(StrokeEngine, MovesWithoutMemoryGoOnWithThePointsTheyHave) {
    ASSERT_EQ(Down(0.0f, 0.0f), eNoError);
    for (int32_t i = 1; i <= 20; ++i) {
        ASSERT_EQ(Move(3.0f * float(i), 0.0f, 500.0f), eNoError);
    }
    const int32_t points = tool->StrokePoints().GetSize();
    {
        CFailingMemory refuse;
        for (int32_t i = 21; i <= 60; ++i) {
            ASSERT_EQ(Move(3.0f * float(i), 0.0f, 500.0f), eNoError);
        }
    }
    // What could not be stored is missing; the rest still paints and ends.
    EXPECT_LE(tool->StrokePoints().GetSize(), points + 40);
    ASSERT_EQ(Up(200.0f, 0.0f), eNoError);
    EXPECT_EQ(tool->StrokeNum(), 1);
    EXPECT_EQ(events.sequence.back(), 'E');
}

// --- One whole stroke with a corner, against its reviewed log.

TEST_F(StrokeEngine, AStrokeWithACornerMakesItsReviewedCalls) {
    // Two legs of 24 px joined at a 100 degree turn, 3 px a sample.
    const CStroke stroke =
        StrokeRecipes::ZigZag(2, 24.0, 100.0, 3.0, 50.0, 50.0, 600.0 / 1024.0, 600.0 / 1024.0);
    ASSERT_EQ(Stroke(stroke), eNoError);
    std::string log;
    for (const CRecordingTool::SCall& c : tool->m_Calls) {
        char line[128];
        std::snprintf(line, sizeof line, "%c %.3f %.3f %d %.4f %.4f %d\n", "FDSE"[c.kind], c.pt.x,
                      c.pt.y, c.pt.pressure, c.pt.dx, c.pt.dy, c.flag);
        log += line;
    }
    // The start straightened and ramping up from the first point's 0, the
    // turn rounded over three points, the tail laid straight on and fading.
    const char* expected = "F 50.000 50.000 200 1.0000 0.0000 0\n"
                           "D 50.000 50.000 200 1.0000 0.0000 0\n"
                           "D 52.317 50.000 466 1.0000 0.0000 0\n"
                           "D 54.633 50.000 555 1.0000 0.0000 0\n"
                           "D 56.950 50.000 585 1.0000 0.0000 0\n"
                           "D 58.963 50.000 595 1.0000 0.0000 0\n"
                           "D 60.947 50.000 598 1.0000 0.0000 0\n"
                           "D 63.185 50.000 599 1.0000 0.0000 0\n"
                           "D 65.669 50.000 599 0.9864 0.1641 0\n"
                           "D 67.623 50.738 599 0.9969 0.0783 0\n"
                           "D 70.372 50.369 599 0.8810 0.4731 0\n"
                           "D 70.888 52.492 599 0.1714 0.9852 0\n"
                           "D 71.147 54.822 599 0.0662 0.9978 0\n"
                           "D 71.208 57.308 599 -0.0044 1.0000 0\n"
                           "D 71.124 59.911 449 -0.0044 1.0000 0\n"
                           "D 71.041 62.513 299 -0.0044 1.0000 0\n"
                           "D 70.958 65.116 150 -0.0044 1.0000 0\n"
                           "E 0.000 0.000 0 0.0000 0.0000 0\n";
    EXPECT_EQ(log, expected);
}

} // namespace
