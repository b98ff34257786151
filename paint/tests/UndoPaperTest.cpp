// Undo and redo after a paper change: the paper stays as chosen, while every
// stroke comes and goes as it was laid.
//
// Undo of a stroke painted before the change must leave what a canvas that
// never had the stroke shows after the same change. Redo gives back what the
// canvas showed before that undo: the stroke's paint as it was laid on the
// old paper, on the new grain. It cannot be the stroke laid afresh on the new
// paper (a grain-dependent tool would lay other paint there): only the
// stroke's pixels are kept, never its samples.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FileIO/gCFile.h"
#include "FileIO/gCResourceIndex.h"
#include "imaging/ImNav.h"
#include "paint/canvas/Canvas.h"
#include "paint/strokes/PaintTool.h"
#include "testsupport/FileIO/IndexedFile.h"
#include "testsupport/paint/StrokeCanvas.h"
#include "testsupport/paint/StrokeRecipes.h"

namespace {

// The document's stand-in for the tools, which live above it: each dab
// paints the 11 x 11 square about its point, saved for undo first, and marks
// it for the relight with the ring of pixels whose normals it changes. The
// wet kind covers with colour, deepens the paint and presses the grain down
// (as oil does under hard pressure); the dry kind lays colour by the grain
// under it and the pressure, once a stroke per pixel (as chalk does), the
// per-stroke mark in L3's high half cleared at the stroke's end.
class CGrainTool : public CPaintTool {
public:
    enum class EKind { eWet, eDry };

    CGrainTool(EKind kind, uint32_t rgb) : m_Kind(kind), m_nRgb(rgb & 0xFFFFFFu) {}

    int32_t ProcessLocalData(uint32_t, const void*, int64_t, int32_t) override { return 0; }
    error RenderDab(pointStruct pt, gCRect& rect, CCanvas* canvas) override {
        return Paint(pt, rect, canvas);
    }
    error Dab(pointStruct pt, gCRect& rect, CCanvas* canvas) override {
        return Paint(pt, rect, canvas);
    }
    error DabEnd() override {
        if (m_pCanvas) {
            CPixel* marks = m_pCanvas->LayerView(CCanvasLayers::kGrain)->GetData();
            const size_t count = size_t(m_pCanvas->Width()) * size_t(m_pCanvas->Height());
            for (size_t i = 0; i < count; ++i) {
                marks[i] = uint32_t(marks[i]) & 0xFFFFu;
            }
        }
        return eNoError;
    }

private:
    error Paint(const pointStruct& pt, gCRect& rect, CCanvas* canvas) {
        m_pCanvas = canvas;
        const int32_t cx = int32_t(std::lround(pt.x)), cy = int32_t(std::lround(pt.y));
        rect = gCRect(cx - 5, cy - 5, cx + 6, cy + 6)
                   .Intersected(gCRect(0, 0, canvas->Width(), canvas->Height()));
        if (rect.IsEmpty()) {
            return eNoError;
        }
        if (const error e = canvas->ProtectArea(rect); e != eNoError) {
            return e;
        }
        CImNav* views[4];
        for (int32_t i = 0; i < 4; ++i) {
            views[i] = canvas->LayerView(i);
        }
        const uint32_t pressure = uint32_t(std::max(0, pt.pressure));
        for (int32_t y = rect.top; y < rect.bottom; ++y) {
            for (int32_t x = rect.left; x < rect.right; ++x) {
                CPixel& colour = views[0]->Row(y)[x];
                CPixel& height = views[1]->Row(y)[x];
                CPixel& finish = views[2]->Row(y)[x];
                CPixel& mark = views[3]->Row(y)[x];
                const uint32_t h = uint32_t(height);
                if (m_Kind == EKind::eWet) {
                    colour = 0xFF000000u | m_nRgb;
                    const uint32_t depth = std::min(0xFFFFu, (h & 0xFFFFu) + 300u);
                    height = ((((h >> 16) * 3u) / 4u) << 16) | depth;
                    finish = 0x60400000u | depth;
                } else if ((uint32_t(mark) >> 16) == 0) {
                    const uint32_t a =
                        std::min(255u, (uint32_t(colour) >> 24) + (((h >> 16) * pressure) >> 11));
                    colour = (a << 24) | m_nRgb;
                    mark = uint32_t(mark) | 0x10000u;
                }
            }
        }
        canvas->InvalidateSpans(
            gCRect(rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1));
        return eNoError;
    }

    EKind m_Kind;
    uint32_t m_nRgb;
    CCanvas* m_pCanvas = nullptr;
};

constexpr uint32_t kColdPress = 0, kLaid = 1, kHotPress = 3;

struct SStrokeCase {
    CGrainTool::EKind kind;
    CStroke stroke;
};

struct SPaperCase {
    const char* name;
    uint32_t paperBefore;
    uint32_t paperAfter;
    std::vector<SStrokeCase> strokes;
};

using Kind = CGrainTool::EKind;
using namespace StrokeRecipes;

// The painter's report, on a smaller canvas: one long stroke, then hot press.
// Then four strokes of both kinds that cross (their records share tiles)
// and a click whose square ends on a tile's right and bottom edges, so that
// its neighbours' normals lie in tiles no record holds.
std::vector<SPaperCase> PaperCases() {
    return {
        {"OilStrokeColdToHot",
         kColdPress,
         kHotPress,
         {{Kind::eWet, ZigZag(1, 250, 0, 4, 40, 100, 0.9, 0.9)}}},
        {"ChalkStrokeColdToHot",
         kColdPress,
         kHotPress,
         {{Kind::eDry, ZigZag(1, 250, 0, 4, 40, 100, 0.3, 0.8)}}},
        {"FourStrokesLaidToHot",
         kLaid,
         kHotPress,
         {{Kind::eWet, ZigZag(3, 90, 60, 3, 30, 40, 0.5, 1.0)},
          {Kind::eDry, ZigZag(2, 120, 120, 5, 20, 150, 0.2, 0.9)},
          {Kind::eWet, Click(74, 58, 0.8)},
          {Kind::eDry, ZigZag(4, 70, 90, 2, 150, 30, 0.7, 0.4)}}},
    };
}

constexpr int32_t kW = 330, kH = 210; // edge tiles are clipped

class UndoAfterPaperChange : public ::testing::TestWithParam<SPaperCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenIndexed(DAUBLIN_RESOURCE_DIR "/system.vrf", m_File, m_Index));
        ASSERT_TRUE(m_Canvas.IsReady());
    }
    void TearDown() override { EXPECT_EQ(m_File.Close(), eNoError); }

    error LayPaper(uint32_t paper) { return m_Canvas.LayPaper(paper, m_File, m_Index); }
    // How many pixels of the layers have grain other than the paper's
    // (L1's high half and L3's low half): 0 when the paper is whole.
    static int32_t OffPaper(const CLayerSet& layers, const CLayerWords& paper) {
        int32_t off = 0;
        for (size_t i = 0; i < paper.size(); ++i) {
            off += (layers[1][i] >> 16) != paper[i] || (layers[3][i] & 0xFFFFu) != paper[i];
        }
        return off;
    }
    // Whether the composite is the whole relight of the layers.
    ::testing::AssertionResult CompositeIsRelit() {
        CImNav shown(m_Canvas.Canvas().Composite());
        CImNav relit(&m_Canvas.Relit());
        const size_t count = size_t(kW) * size_t(kH);
        for (size_t i = 0; i < count; ++i) {
            if (shown.GetData()[i] != relit.GetData()[i]) {
                return ::testing::AssertionFailure()
                       << "the composite is stale at (" << i % kW << ", " << i / kW << ")";
            }
        }
        return ::testing::AssertionSuccess();
    }

    gCFile m_File;
    gCResourceIndex m_Index;
    CStrokeCanvas m_Canvas{kW, kH};
};

TEST_P(UndoAfterPaperChange, KeepsThePaperAndEveryStroke) {
    const SPaperCase& c = GetParam();
    ASSERT_EQ(LayPaper(c.paperBefore), eNoError);
    // painted[j]: the layers with the first j strokes.
    std::vector<CLayerSet> painted{m_Canvas.CopyAll()};
    for (const SStrokeCase& s : c.strokes) {
        CGrainTool tool(s.kind, 0x305080u + uint32_t(painted.size()) * 0x201000u);
        ASSERT_EQ(m_Canvas.Run(tool, s.stroke), eNoError);
        painted.push_back(m_Canvas.CopyAll());
        ASSERT_NE(painted.back(), painted[painted.size() - 2]) << "the stroke painted nothing";
    }
    ASSERT_EQ(LayPaper(c.paperAfter), eNoError);
    const size_t n = c.strokes.size();
    // shown[j]: what undo leaves with j strokes on the canvas (shown[n] is
    // the paper change's own result).
    std::vector<CLayerSet> shown(n + 1);
    shown[n] = m_Canvas.CopyAll();
    CLayerWords paper(size_t(kW) * size_t(kH));
    std::transform(shown[n][1].begin(), shown[n][1].end(), paper.begin(),
                   [](uint32_t v) { return v >> 16; });
    ASSERT_NE(paper, CLayerWords(painted[0][1].size(), 0u)) << "the new paper has no grain";

    for (size_t j = n; j-- > 0;) {
        SCOPED_TRACE("undo to " + std::to_string(j) + " strokes");
        ASSERT_EQ(m_Canvas.Undo(), 0);
        shown[j] = m_Canvas.CopyAll();
        EXPECT_EQ(OffPaper(shown[j], paper), 0);
        EXPECT_TRUE(CompositeIsRelit());
    }
    ASSERT_FALSE(m_Canvas.Backbone().UndoManager().CanUndo());
    for (size_t j = 1; j <= n; ++j) {
        SCOPED_TRACE("redo to " + std::to_string(j) + " strokes");
        ASSERT_EQ(m_Canvas.Redo(), 0);
        EXPECT_TRUE(m_Canvas.CopyAll() == shown[j]) << "redo differs from before the undo";
        EXPECT_TRUE(CompositeIsRelit());
    }

    // A canvas that only ever had the first j strokes, given the same paper
    // change, is what undo left.
    for (size_t j = 0; j < n; ++j) {
        m_Canvas.SetAll(painted[j]);
        ASSERT_EQ(LayPaper(c.paperAfter), eNoError);
        EXPECT_TRUE(m_Canvas.CopyAll() == shown[j]) << "undo to " << j << " strokes";
    }
}

INSTANTIATE_TEST_SUITE_P(Papers, UndoAfterPaperChange, ::testing::ValuesIn(PaperCases()),
                         [](const ::testing::TestParamInfo<SPaperCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
