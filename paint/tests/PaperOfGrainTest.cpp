// Which paper a canvas's grain is, with the papers of the built resource
// file: a grain laid from a paper is told as that paper whatever its size
// (the grain is laid again a strip of rows at a time to compare), whatever
// paint and marks lie over it; a grain one word off, or no memory, is no
// paper. A loaded set of layers takes the paper its grain is.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "FileIO/gCFile.h"
#include "FileIO/gCResourceIndex.h"
#include "imaging/ImNav.h"
#include "paint/ChannelValue.h"
#include "paint/canvas/Canvas.h"
#include "paint/canvas/CanvasLayers.h"
#include "paint/project/ProjectInfo.h"
#include "testsupport/FileIO/IndexedFile.h"
#include "testsupport/foundation/FailingMemory.h"
#include "testsupport/foundation/FakeAppServices.h"

namespace {

class PaperOfGrain : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenIndexed(DAUBLIN_RESOURCE_DIR "/system.vrf", m_File, m_Index));
        m_App.m_pResFile = &m_File;
        m_App.m_pResIndex = &m_Index;
    }
    void TearDown() override { EXPECT_TRUE(m_App.m_Alerts.empty()); }

    // A new project of that size on the paper.
    void NewProject(CCanvas& canvas, int32_t width, int32_t height, uint32_t paper) {
        CProjectInfo info;
        info.m_nWidth = width;
        info.m_nHeight = height;
        info.m_nPaperTexture = paper;
        ASSERT_EQ(canvas.CreateProject(&info), eNoError);
        ASSERT_EQ(canvas.PaperTexture(), paper);
    }
    // A copy of one of the canvas's layers.
    static std::unique_ptr<CImage> Copy(const CCanvas& canvas, int32_t layer) {
        auto copy = std::make_unique<CImage>(canvas.Width(), canvas.Height());
        CImNav view(copy.get());
        std::memcpy(view.GetData(), canvas.LayerView(layer)->GetData(),
                    size_t(canvas.Width()) * size_t(canvas.Height()) * 4);
        return copy;
    }
    static CPixel* Words(const CCanvas& canvas, int32_t layer) {
        return canvas.LayerView(layer)->GetData();
    }

    gCFile m_File;
    gCResourceIndex m_Index;
    CFakeAppServices m_App;
};

// Heights about the strips of 64 rows compared at a time: within one, one
// exactly, one row and two rows past one, several; widths across the
// papers' 512 columns.
TEST_F(PaperOfGrain, AGrainLaidFromAPaperIsThatPaperAtEverySize) {
    const struct {
        int32_t width, height;
    } kSizes[] = {{100, 40}, {131, 64}, {100, 65}, {517, 66}, {1030, 200}};
    for (const auto& size : kSizes) {
        for (uint32_t paper = 0; paper <= CCanvas::kLastPaperTexture; ++paper) {
            SCOPED_TRACE(testing::Message()
                         << size.width << " x " << size.height << ", paper " << paper);
            CCanvas canvas;
            NewProject(canvas, size.width, size.height, paper);
            EXPECT_EQ(canvas.PaperOfGrain(), paper);
            // Changed through the channel, over paint and marks.
            const uint32_t next = (paper + 1) % 4;
            CPixel* l1 = Words(canvas, CCanvasLayers::kHeight);
            CPixel* l3 = Words(canvas, CCanvasLayers::kGrain);
            for (int32_t i = 0; i < size.width * size.height; ++i) {
                l1[i] = (uint32_t(l1[i]) & 0xFFFF0000u) | (uint32_t(i) * 40503u & 0xFFFFu);
                l3[i] = (uint32_t(l3[i]) & 0xFFFFu) | (uint32_t(i) << 16);
            }
            uint32_t texture = next;
            ASSERT_EQ(canvas.ProcessData(eCmdCanvasTexture, this, ChannelValueOf(&texture), 1), 0);
            EXPECT_EQ(canvas.PaperOfGrain(), next);
        }
    }
}

// The grain copy (L3's low half) decides: paint depth, a grain pressed in
// L1 and the marks change nothing; one grain word off anywhere, the first
// or the last, and no paper is the grain. Without memory none is told.
TEST_F(PaperOfGrain, OnlyTheGrainCopyBitForBitTellsThePaper) {
    CCanvas canvas;
    NewProject(canvas, 150, 131, 2);
    CPixel* l1 = Words(canvas, CCanvasLayers::kHeight);
    CPixel* l3 = Words(canvas, CCanvasLayers::kGrain);
    const int32_t count = 150 * 131;
    for (int32_t i = 0; i < count; ++i) {
        l1[i] = uint32_t(i) * 2654435761u;
        l3[i] = (uint32_t(l3[i]) & 0xFFFFu) | 0xABCD0000u;
    }
    EXPECT_EQ(canvas.PaperOfGrain(), 2u);
    {
        CFailingMemory failing;
        EXPECT_EQ(canvas.PaperOfGrain(), CCanvas::kUnknownPaper) << "no memory";
    }
    m_App.m_Alerts.clear(); // the papers that could not load said so
    for (int32_t at : {0, count / 2 + 7, count - 1}) {
        SCOPED_TRACE(at);
        l3[at] = uint32_t(l3[at]) ^ 1u;
        EXPECT_EQ(canvas.PaperOfGrain(), CCanvas::kUnknownPaper);
        l3[at] = uint32_t(l3[at]) ^ 1u;
    }
    EXPECT_EQ(canvas.PaperOfGrain(), 2u);
}

// A set of layers from a file takes the paper its grain is, or none. A file
// without either grain layer is laid on the first paper, as a new project
// is; one with only one of them has its grain beside the first paper's,
// which is no one paper.
TEST_F(PaperOfGrain, ALoadedSetTakesThePaperItsGrainIs) {
    constexpr int32_t kW = 140, kH = 110;
    CCanvas onCanvas, onLaid;
    NewProject(onCanvas, kW, kH, 2);
    NewProject(onLaid, kW, kH, 1);
    // The last pixel's grain off by one bit, in L1 and in its copy.
    CPixel& height = Words(onLaid, CCanvasLayers::kHeight)[kW * kH - 1];
    CPixel& copy = Words(onLaid, CCanvasLayers::kGrain)[kW * kH - 1];
    height = uint32_t(height) ^ 0x40000u;
    copy = uint32_t(copy) ^ 4u;

    const struct {
        const char* name;
        const CCanvas* from; // null: no layer given
        bool height, grain;
        uint32_t paper;
    } kCases[] = {
        {"every layer, canvas", &onCanvas, true, true, 2},
        {"no L1, canvas", &onCanvas, false, true, CCanvas::kUnknownPaper},
        {"no L3, canvas", &onCanvas, true, false, CCanvas::kUnknownPaper},
        {"a grain that is no paper's", &onLaid, true, true, CCanvas::kUnknownPaper},
        {"no layer", nullptr, false, false, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        CCanvas canvas;
        NewProject(canvas, kW, kH, 3);
        std::unique_ptr<CImage> images[4];
        if (c.from && c.height) {
            images[CCanvasLayers::kHeight] = Copy(*c.from, CCanvasLayers::kHeight);
        }
        if (c.from && c.grain) {
            images[CCanvasLayers::kGrain] = Copy(*c.from, CCanvasLayers::kGrain);
        }
        std::unique_ptr<CCanvasLayers> layers;
        ASSERT_EQ(CCanvasLayers::Adopt(kW, kH, images, layers), eNoError);
        uint32_t missing = 0;
        missing |= c.from && c.height ? 0u : 1u << CCanvasLayers::kHeight;
        missing |= c.from && c.grain ? 0u : 1u << CCanvasLayers::kGrain;
        CProjectInfo info;
        info.m_nWidth = kW;
        info.m_nHeight = kH;
        canvas.AdoptProject(std::move(layers), info, missing);
        EXPECT_EQ(canvas.PaperTexture(), c.paper);
        if (c.height != c.grain) {
            continue;
        }
        const CPixel* l1 = Words(canvas, CCanvasLayers::kHeight);
        const CPixel* l3 = Words(canvas, CCanvasLayers::kGrain);
        for (int32_t i = 0; i < kW * kH; ++i) {
            ASSERT_EQ(uint32_t(l1[i]) >> 16, uint32_t(l3[i]) & 0xFFFFu) << i;
        }
    }
}

} // namespace
