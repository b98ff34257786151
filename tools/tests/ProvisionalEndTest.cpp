// A resting pen's stroke is shown ended where the pen rests. The end is
// painted as the release would paint it; a move away takes it back, so
// the stroke goes on exactly as if the end had never been laid. A release
// where the pen rests keeps it. Every tool's layers must match, word for
// word, those of the same samples painted with no provisional ends.
// The clock stands still, so no move runs out of its share of a refresh.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "imaging/ImNav.h"
#include "paint/ToolId.h"
#include "paint/canvas/Canvas.h"
#include "testsupport/foundation/FailingMemory.h"
#include "testsupport/foundation/FakeClock.h"
#include "testsupport/paint/StrokeCanvas.h"
#include "testsupport/paint/StrokeRecipes.h"
#include "tools/dry/Chalk.h"
#include "tools/dry/Crayon.h"
#include "tools/dry/Eraser.h"
#include "tools/ribbon/Pencils.h"
#include "tools/ribbon/Pens.h"
#include "tools/tests/StrokeTestSupport.h"
#include "tools/wet/OilPaint.h"
#include "tools/wet/PaletteKnife.h"

namespace {

// The tool T with its provisional ends on or off.
template <class T> class TEnds : public T {
public:
    explicit TEnds(bool on) { this->m_StrokeTraits.provisionalEnd = on; }
};

// How a stroke goes on after a rest: the pen moves on, is released where it
// rests, is released a few pixels away (a move the loop never saw), or
// creeps less than half a pixel and is released there.
enum class EAfter { eMoveOn, eReleaseThere, eReleaseAway, eCreep };

struct SRest {
    size_t at; // the sample the pen rests on
    EAfter after;
};

// What the stroke loop does to the tool: every sample a move; at a rest the
// move that finds the pen still, ToolRest, and a few more still moves; at
// the release, ToolRest when the pen did not rest there, then ToolUp.
struct SPlayed {
    CLayerSet layers;
    // At the first rest, after its still moves: the distance from the pen
    // to the last point painted, and that in point spacings.
    float restGap = -1.0f;
    float restSpacings = -1.0f;
};

// failAfter >= 0: while the pen rests, the toolkit's allocations fail once
// that many have succeeded.
template <class T>
error PlayStroke(T& tool, CStrokeCanvas& canvas, const CStroke& stroke,
                 const std::vector<SRest>& rests, SPlayed& played, int32_t failAfter = -1) {
    CCanvas* c = &canvas.Canvas();
    auto sample = [](const SStrokeSample& s, float dx = 0.0f) {
        CTabletPoint p;
        p.x = s.x + dx;
        p.y = s.y;
        p.pressure = float(s.q);
        return p;
    };
    CTabletPoint p = sample(stroke.front());
    error e = tool.ToolDown(nullptr, c, p);
    bool rested = false;
    for (size_t i = 1; e == eNoError && i < stroke.size(); ++i) {
        p = sample(stroke[i]);
        e = tool.ToolMove(nullptr, c, p);
        rested = false;
        for (const SRest& r : rests) {
            if (r.at != i || e != eNoError) {
                continue;
            }
            std::optional<CFailingMemory> failing;
            if (failAfter >= 0) {
                failing.emplace(failAfter);
            }
            e = tool.ToolRest(nullptr, c, p);
            for (int32_t still = 0; still < 3 && e == eNoError; ++still) {
                p = sample(stroke[i]);
                e = tool.ToolMove(nullptr, c, p);
            }
            failing.reset();
            rested = true;
            if (played.restGap < 0.0f) {
                const int32_t shown = tool.RenderCursor();
                const CPaintTool::pointStruct last = tool.StrokePoints()[shown - 1];
                played.restGap = std::hypot(last.x - p.x, last.y - p.y);
                played.restSpacings = played.restGap / tool.PointSpacing();
            }
            if (r.after == EAfter::eCreep && e == eNoError) {
                p = sample(stroke[i], 0.3f);
                e = tool.ToolMove(nullptr, c, p);
                rested = false;
            }
            if (r.after != EAfter::eMoveOn && e == eNoError) {
                if (r.after == EAfter::eReleaseAway) {
                    p = sample(stroke[i], 4.0f);
                    e = tool.ToolMove(nullptr, c, p);
                    rested = false;
                }
                if (!rested && e == eNoError) {
                    e = tool.ToolRest(nullptr, c, p);
                }
                return e != eNoError ? e : tool.ToolUp(nullptr, c, p);
            }
        }
    }
    if (e == eNoError && !rested) {
        e = tool.ToolRest(nullptr, c, p);
    }
    return e != eNoError ? e : tool.ToolUp(nullptr, c, p);
}

// Two strokes, one after the other (the brush carries what the first left
// it), each inside its own undo record; the layers after both.
template <class T>
SPlayed Play(int32_t id, float size, bool ends, const CStroke& first,
             const std::vector<SRest>& rests, const CStroke& second) {
    const CFakeClock clock;
    CStrokeCanvas canvas(160, 120, 3);
    stroketest::StripeForComparison(canvas);
    TEnds<T> tool(ends);
    stroketest::ReadyTool(tool, id, size);
    SPlayed played;
    for (const CStroke* stroke : {&first, &second}) {
        canvas.Canvas().StartProtect();
        const std::vector<SRest> none;
        EXPECT_EQ(PlayStroke(tool, canvas, *stroke, stroke == &first ? rests : none, played),
                  eNoError);
        canvas.Canvas().EndProtect();
    }
    played.layers = canvas.CopyAll();
    return played;
}

template <class T> void Compare(int32_t id) {
    const CStroke eight = StrokeRecipes::FigureEight(240, 160, 120);
    // Corners at samples 25, 50, 75 and 100, sharp enough for every tool.
    const CStroke zig = StrokeRecipes::ZigZag(5, 50.0, 150.0, 2.0, 30.0, 30.0, 0.4, 1.1);
    const struct {
        const char* name;
        const CStroke& first;
        std::vector<SRest> rests;
        const CStroke& second;
    } cases[] = {
        {"moves on twice, released moving", eight, {{40, EAfter::eMoveOn}, {150, EAfter::eMoveOn}},
         zig},
        {"moves on, released where it rests", eight,
         {{60, EAfter::eMoveOn}, {200, EAfter::eReleaseThere}}, zig},
        {"released away from the rest", eight, {{90, EAfter::eReleaseAway}}, zig},
        {"creeps, released there", eight, {{120, EAfter::eCreep}}, zig},
        {"rests just past corners", zig,
         {{27, EAfter::eMoveOn}, {52, EAfter::eMoveOn}, {77, EAfter::eReleaseAway}}, eight},
    };
    for (const auto& c : cases) {
        for (const float size : {0.0f, 0.3f, 1.0f}) {
            const SPlayed on = Play<T>(id, size, true, c.first, c.rests, c.second);
            const SPlayed off = Play<T>(id, size, false, c.first, c.rests, c.second);
            const std::string what =
                std::string(c.name) + ", tool " + std::to_string(id) + ", size " +
                std::to_string(size);
            EXPECT_TRUE(on.layers == off.layers) << what;
            if (&c.first == &zig) {
                continue; // past a corner the gaps say little
            }
            // The end was shown: at the rest the paint reaches the point
            // before the end (the end only shapes the tail, laid straight
            // on from the last smoothed step, so a curve leaves a little
            // more), past the smoothing's points that wait without it.
            EXPECT_LE(on.restSpacings, 3.5f) << what;
            EXPECT_GE(off.restSpacings - on.restSpacings, 3.0f) << what;
        }
    }
}

TEST(ProvisionalEnd, TakenBackOrKeptTheStrokeIsPaintedAsWithout) {
    stroketest::ForEachStrokeTool([](auto tool, int32_t id) {
        Compare<typename decltype(tool)::type>(id);
    });
}

// Without room to keep what an end covers, the rest shows no end or the
// move away reports the stroke's failure: never a stroke that goes on over
// an end it could not take back.
TEST(ProvisionalEnd, WithoutRoomNoEndOrAReportedFailure) {
    const CStroke eight = StrokeRecipes::FigureEight(240, 160, 120);
    const std::vector<SRest> rests = {{60, EAfter::eMoveOn}};
    auto play = [&](bool ends, int32_t failAfter, error& result) {
        const CFakeClock clock;
        CStrokeCanvas canvas(160, 120, 3);
        stroketest::StripeForComparison(canvas);
        TEnds<COilPaint> tool(ends);
        stroketest::ReadyTool(tool, eToolOilPaint, 1.0f);
        SPlayed played;
        canvas.Canvas().StartProtect();
        result = PlayStroke(tool, canvas, eight, rests, played, failAfter);
        canvas.Canvas().EndProtect();
        return canvas.CopyAll();
    };
    error result = eNoError;
    const CLayerSet off = play(false, -1, result);
    ASSERT_EQ(result, eNoError);
    int32_t reported = 0, whole = 0;
    for (int32_t allowed = 0; allowed < 24; ++allowed) {
        const CLayerSet on = play(true, allowed, result);
        if (result == eNoError) {
            EXPECT_TRUE(on == off) << allowed;
            ++whole;
        } else {
            EXPECT_EQ(result, eOutOfMemory) << allowed;
            ++reported;
        }
    }
    // The scan reaches both: an end kept whole, and keeping that fails.
    EXPECT_GT(whole, 0);
    EXPECT_GT(reported, 0);
}

// The composite's words, rows top to bottom.
std::vector<uint32_t> Words(CImage& image) {
    CImNav view(&image);
    std::vector<uint32_t> words;
    for (int32_t y = 0; y < view.GetHeight(); ++y) {
        const CPixel* row = view.Row(y);
        for (int32_t x = 0; x < view.GetWidth(); ++x) {
            words.push_back(uint32_t(row[x]));
        }
    }
    return words;
}

// What the ends took back is relit with the stroke: the composite it
// leaves is the one the same samples leave without ends. Undo then takes
// the stroke away whole, the pieces of the ends it took back among it:
// every pixel they changed was protected.
TEST(ProvisionalEnd, RelitWithTheStrokeAndUndoneWhole) {
    const CStroke eight = StrokeRecipes::FigureEight(240, 160, 120);
    const std::vector<SRest> rests = {
        {50, EAfter::eMoveOn}, {100, EAfter::eMoveOn}, {180, EAfter::eReleaseThere}};
    std::vector<uint32_t> shown[2];
    for (const bool ends : {false, true}) {
        const CFakeClock clock;
        CStrokeCanvas canvas(160, 120, 3);
        stroketest::StripeForComparison(canvas);
        const CLayerSet before = canvas.CopyAll();
        TEnds<COilPaint> tool(ends);
        stroketest::ReadyTool(tool, eToolOilPaint, 1.0f);
        SPlayed played;
        canvas.Canvas().StartProtect();
        ASSERT_EQ(PlayStroke(tool, canvas, eight, rests, played), eNoError);
        canvas.Canvas().EndProtect();
        ASSERT_NE(canvas.Canvas().Composite(), nullptr);
        shown[ends ? 1 : 0] = Words(*canvas.Canvas().Composite());
        ASSERT_FALSE(canvas.CopyAll() == before);
        ASSERT_EQ(canvas.Undo(), 0);
        EXPECT_TRUE(canvas.CopyAll() == before) << ends;
    }
    EXPECT_TRUE(shown[1] == shown[0]);
}

} // namespace
