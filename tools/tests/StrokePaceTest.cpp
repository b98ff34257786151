// Past the pace of one point a move, a move paints every point whose
// successor's direction is settled: every tool lays the same paint as when
// held to one point a move, and the release is left with the few points the
// smoothing holds back, not the stroke's backlog, however far apart the
// samples come. The clock stands still, so no move runs out of its share of
// a refresh.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "paint/ToolId.h"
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

// The tool T noting how many points its release finds unpainted.
template <class T> class CCountingTool : public T {
public:
    error ToolUp(CWidget* widget, CCanvas* canvas, CTabletPoint& sample) override {
        waiting = this->StrokePoints().GetSize() - this->RenderCursor();
        return T::ToolUp(widget, canvas, sample);
    }
    int32_t waiting = -1;
};

struct SPaced {
    CLayerSet layers;
    int32_t waiting = -1;
};

template <class T> SPaced Paint(int32_t id, const CStroke& stroke, float size, bool hold) {
    const CFakeClock clock;
    CPaintTool::HoldToPace(hold);
    CStrokeCanvas canvas(160, 120, 3);
    stroketest::StripeForComparison(canvas);
    CCountingTool<T> tool;
    stroketest::ReadyTool(tool, id, size);
    EXPECT_EQ(canvas.Run(tool, stroke), eNoError);
    CPaintTool::HoldToPace(false);
    return {canvas.CopyAll(), tool.waiting};
}

template <class T> void Compare(int32_t id) {
    // About 2 px a sample, sparser samples that pile points up faster than
    // one a move, corners, jumps and pressures past the pen's.
    const CStroke strokes[] = {
        StrokeRecipes::FigureEight(240, 160, 120),
        StrokeRecipes::ZigZag(5, 50.0, 100.0, 2.0, 30.0, 30.0, 0.4, 1.1),
        StrokeRecipes::FigureEight(120, 160, 120),
        StrokeRecipes::ZigZag(6, 40.0, 160.0, 5.0, 40.0, 40.0, 0.4, 1.1),
        StrokeRecipes::RandomWalk(11, 80, 160.0, 120.0),
    };
    for (const CStroke& stroke : strokes) {
        for (const float size : {0.0f, 0.3f}) {
            const SPaced held = Paint<T>(id, stroke, size, true);
            const SPaced free = Paint<T>(id, stroke, size, false);
            EXPECT_TRUE(held.layers == free.layers) << "tool " << id << " size " << size;
            EXPECT_LE(free.waiting, held.waiting) << "tool " << id << " size " << size;
            // The smoothing's three and the one whose successor is unsettled.
            EXPECT_LE(free.waiting, 4) << "tool " << id << " size " << size;
        }
    }
}

TEST(StrokePace, PaintingAheadLaysThePaintOfOnePointAMove) {
    stroketest::ForEachStrokeTool([](auto tool, int32_t id) {
        Compare<typename decltype(tool)::type>(id);
    });
}

// Held to the pace, the figure-eight at 2 px a sample leaves the release
// a backlog to drain; painting ahead leaves it what the smoothing holds.
TEST(StrokePace, HeldToThePaceTheBacklogGrows) {
    const CStroke stroke = StrokeRecipes::FigureEight(240, 160, 120);
    const SPaced held = Paint<CChalk>(eToolChalk, stroke, 0.0f, true);
    const SPaced free = Paint<CChalk>(eToolChalk, stroke, 0.0f, false);
    EXPECT_GT(held.waiting, 20);
    EXPECT_LE(free.waiting, 4);
}

} // namespace
