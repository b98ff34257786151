// Undo and redo through the backbone: the ring sized for every project,
// the canvas's protect calls, clearing as one step, and the relight of the
// restored tiles.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <type_traits>
#include <vector>

#include "foundation/MessageIds.h"
#include "imaging/ImNav.h"
#include "imaging/Image.h"
#include "paint/Backbone.h"
#include "paint/ChannelValue.h"
#include "paint/canvas/Canvas.h"
#include "paint/canvas/ProxyCanvas.h"
#include "paint/project/ProjectInfo.h"
#include "paint/relight/Renderer.h"
#include "testsupport/foundation/FakeAppServices.h"
#include "testsupport/foundation/RecordingModule.h"
#include "testsupport/paint/SpyBackbone.h"
#include "testsupport/widgets/RecordingRoot.h"
#include "widgets/ImWidget.h"

namespace {

// With 16-pixel tiles, 150 gives 10 columns whose last is 6 wide and 110 gives 7 rows whose last
// is 14 tall, so the partial edge tiles are exercised.
constexpr int32_t kW = 150, kH = 110; // not multiples of 16

using Words = std::vector<uint32_t>;

// Copies the first width times height 32-bit words from the image's data, so rows must be
// contiguous with no padding; tests compare these vectors with ==.
Words Copy(const CImage* image) {
    CImNav v(const_cast<CImage*>(image));
    const uint32_t* d = reinterpret_cast<const uint32_t*>(v.GetData());
    return Words(d, d + size_t(v.GetWidth()) * size_t(v.GetHeight()));
}

// A backbone with a real canvas and renderer, registered, with a project.
template <class Backbone> class UndoBackbone : public ::testing::Test {
protected:
    // Both modules are registered before eCmdInitBackbone so the backbone and canvas can reach
    // them during init; every ASSERT here aborts the fixture, so tests may assume a live canvas.
    void SetUp() override {
        gCCmdTarget::SetBackboneModule(&backbone);
        gCCmdTarget::SetUIModule(&ui);
        // if constexpr keeps this field assignment out of the CSMKBackbone instantiation, which
        // has no such member.
        if constexpr (std::is_same_v<Backbone, CSpyBackbone>) {
            backbone.m_fCanvasPassesOn = 1; // the real canvas makes the projects
        }
        ASSERT_EQ(backbone.ProcessData(eCmdInitBackbone, &ui, 0, 1), 0);
        ASSERT_EQ(NewProject(kW, kH), 0);
        canvas = backbone.Canvas();
        ASSERT_NE(canvas, nullptr);
        // Undo shows what it restored through the canvas widget.
        CWidget* widget = AddPlaced<CImWidget>(root, gCRect(0, 0, kW, kH));
        ASSERT_NE(widget, nullptr);
        ASSERT_EQ(canvas->AttachCanvasWidget(widget), eNoError);
    }
    void TearDown() override {
        gCCmdTarget::SetUIModule(nullptr);
        gCCmdTarget::SetBackboneModule(nullptr);
    }
    int32_t NewProject(int32_t w, int32_t h) {
        CProjectInfo info;
        info.m_nWidth = w;
        info.m_nHeight = h;
        info.m_nCanvasSetting = 0xFFFFFFFAu;
        return backbone.ProcessData(eCmdNewProject, &ui, ChannelValueOf(&info), 1);
    }
    int32_t Send(uint32_t id) { return backbone.ProcessData(id, &ui, 0, 1); }

    // Gives direct write access to layer i's pixels, so writes bypass any protect call unless the
    // test brackets them itself.
    uint32_t* Layer(int32_t i) {
        return reinterpret_cast<uint32_t*>(canvas->LayerView(i)->GetData());
    }
    // The same seed always yields the same content; four layers of kW*kH words each are
    // overwritten, matching the four layers Layers() reads back.
    void Scribble(uint32_t seed) {
        std::mt19937 rng(seed);
        for (int32_t i = 0; i < 4; ++i) {
            for (size_t k = 0; k < size_t(kW) * kH; ++k) {
                Layer(i)[k] = rng();
            }
        }
    }
    // Concatenates the four layers in order, so one comparison checks every pixel of every layer.
    Words Layers() {
        Words all;
        for (int32_t i = 0; i < 4; ++i) {
            const Words w = Copy(canvas->Layer(i));
            all.insert(all.end(), w.begin(), w.end());
        }
        return all;
    }
    // The composite a whole relight of the layers gives.
    Words WholeRelight() {
        CImage target(kW, kH);
        // EXPECT rather than ASSERT because ASSERT cannot be used in a function returning a value.
        EXPECT_EQ(backbone.CurrentRenderer()->Render(&target, *canvas, 1), eNoError);
        return Copy(&target);
    }

    CFakeAppServices app;
    CRecordingModule ui;
    CRecordingRoot root{200, 100};
    Backbone backbone;
    CCanvas* canvas = nullptr;
};

using UndoThroughBackbone = UndoBackbone<CSMKBackbone>;
using UndoThroughSpyCanvas = UndoBackbone<CSpyBackbone>;

TEST_F(UndoThroughBackbone, ClearCanvasIsUndoneAndRedoneInOneStep) {
    Scribble(1);
    const Words painted = Layers();
    ASSERT_EQ(Send(eCmdClearCanvas), 0);
    const Words cleared = Layers();
    ASSERT_NE(cleared, painted);
    ASSERT_EQ(Send(eCmdUndo), 0);
    EXPECT_EQ(Layers(), painted);
    EXPECT_EQ(Copy(canvas->Composite()), WholeRelight());
    // After undoing the clear nothing remains to undo, so the clear was recorded as a single step.
    EXPECT_FALSE(backbone.UndoManager().CanUndo()); // one step
    ASSERT_EQ(Send(eCmdRedo), 0);
    EXPECT_EQ(Layers(), cleared);
    EXPECT_EQ(Copy(canvas->Composite()), WholeRelight());
    EXPECT_EQ(canvas->FirstInvalidRow(), 0x7FFFFFFF); // the spans are left clean
}

// The restored tiles and the ring of pixels around them, whose normals the
// restored heights shape.
TEST_F(UndoThroughBackbone, UndoRelightsExactlyTheRestoredTilesAndTheirRing) {
    Scribble(2);
    const Words painted = Layers();
    // The second rectangle runs past the 150 by 110 canvas, so the loops clamp it with min and its
    // tiles are edge tiles.
    const gCRect rects[] = {gCRect(20, 30, 45, 50), gCRect(140, 100, 170, 130)};
    canvas->StartProtect();
    std::mt19937 rng(3);
    for (gCRect r : rects) {
        ASSERT_EQ(canvas->ProtectArea(r), eNoError);
        for (int32_t y = r.top; y < std::min(kH, r.bottom); ++y) {
            for (int32_t x = r.left; x < std::min(kW, r.right); ++x) {
                // Each protected pixel gets a random word in a randomly chosen layer, two draws
                // per pixel.
                Layer(int32_t(rng() % 4))[size_t(y) * kW + size_t(x)] = rng();
            }
        }
    }
    canvas->EndProtect();
    // A marker everywhere shows which composite pixels the undo relit.
    constexpr uint32_t kMarker = 0x12345678u;
    // Pixels still holding the marker after undo were not rewritten by the relight.
    CImNav(canvas->Composite()).Fill(kMarker);
    ASSERT_EQ(Send(eCmdUndo), 0);
    ASSERT_EQ(Layers(), painted);
    const Words relit = WholeRelight();
    const Words composite = Copy(canvas->Composite());
    int32_t mismatches = 0;
    for (int32_t y = 0; y < kH; ++y) {
        for (int32_t x = 0; x < kW; ++x) {
            bool relightDue = false;
            for (const gCRect& r : rects) {
                // Tile bounds snapped outward to 16 and widened by one pixel, inclusive. For
                // (20,30,45,50): x runs 15..48 and y 15..64; for (140,100,170,130): x 127..176 and
                // y 99..144, clipped by the loops to the canvas.
                relightDue |= x >= (r.left & ~15) - 1 && x <= ((r.right + 15) & ~15) &&
                              y >= (r.top & ~15) - 1 && y <= ((r.bottom + 15) & ~15);
            }
            const size_t i = size_t(y) * kW + size_t(x);
            // A relit pixel must equal the whole relight and every other pixel must keep the
            // marker; the bool adds 0 or 1.
            mismatches += composite[i] != (relightDue ? relit[i] : kMarker);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(UndoThroughBackbone, UndoAndRedoMarkModifiedWithNothingToDo) {
    ASSERT_EQ(backbone.Modified(), 0);
    // Undo with an empty history still sets the modified flag to 1.
    ASSERT_EQ(Send(eCmdUndo), 0);
    EXPECT_EQ(backbone.Modified(), 1);
    int32_t zero = 0;
    // Clears the flag to 0 so the redo that follows is seen setting it again.
    ASSERT_EQ(backbone.ProcessData(eCmdModified, &ui, ChannelValueOf(&zero), 1), 0);
    ASSERT_EQ(Send(eCmdRedo), 0);
    EXPECT_EQ(backbone.Modified(), 1);
}

TEST_F(UndoThroughBackbone, NewProjectSizesTheRingAndEmptiesTheHistory) {
    // The ring is 24 per pixel: 150 by 110 gives 396,000.
    EXPECT_EQ(backbone.UndoManager().RingSize(), kW * kH * 24);
    ASSERT_EQ(Send(eCmdClearCanvas), 0);
    ASSERT_TRUE(backbone.UndoManager().CanUndo());
    ASSERT_EQ(NewProject(200, 120), 0);
    EXPECT_EQ(backbone.UndoManager().RingSize(), 200 * 120 * 24);
    // (200 + 15) / 16 = 13 tile columns.
    EXPECT_EQ(backbone.UndoManager().TileColumns(), 13);
    EXPECT_FALSE(backbone.UndoManager().CanUndo());
}

TEST_F(UndoThroughBackbone, ThePreviewsPaperLeavesTheHistoryAlone) {
    Scribble(5);
    const Words painted = Layers();
    ASSERT_EQ(Send(eCmdClearCanvas), 0);
    CProxyCanvas preview;
    CProjectInfo info;
    info.m_nWidth = 104;
    info.m_nHeight = 136;
    // The preview gets its own project and paper with the backbone as sender; the undo below must
    // still restore the scribble, so neither touched the main history.
    ASSERT_EQ(preview.ProcessData(eCmdNewProject, &backbone, ChannelValueOf(&info), 1), 0);
    uint32_t paper = 3;
    ASSERT_EQ(preview.ProcessData(eCmdCanvasTexture, &ui, ChannelValueOf(&paper), 1), 0);
    ASSERT_EQ(Send(eCmdUndo), 0);
    EXPECT_EQ(Layers(), painted);
}

// Refuses every block above 64 MB.
void* SmallAlloc(size_t size) {
    // 64 << 20 is 67,108,864; larger requests return nullptr as an allocation failure would.
    return size > (size_t(64) << 20) ? nullptr : gCMemory::MallocProc(size);
}
void* SmallRealloc(void* p, size_t size) {
    return size > (size_t(64) << 20) ? nullptr : gCMemory::ReallocProc(p, size);
}

TEST_F(UndoThroughBackbone, RingRefusedKeepsHistoryAndProject) {
    Scribble(4);
    const Words painted = Layers();
    ASSERT_EQ(Send(eCmdClearCanvas), 0);
    gCMemory::m_pAllocProc = &SmallAlloc;
    gCMemory::m_pReallocProc = &SmallRealloc;
    // The test expects the ring for 5000 by 5000 to exceed the limit, so NewProject must fail with
    // eOutOfMemory and leave the old project, canvas, ring and history as they were.
    const int32_t r = NewProject(5000, 5000);
    // Restored at once so nothing after the call runs under the limit.
    gCMemory::ResetProcs();
    EXPECT_EQ(r, eOutOfMemory);
    EXPECT_EQ(backbone.ProjectInfo().m_nWidth, kW);
    EXPECT_EQ(canvas->Width(), kW);
    EXPECT_EQ(backbone.UndoManager().RingSize(), kW * kH * 24);
    ASSERT_EQ(Send(eCmdUndo), 0);
    EXPECT_EQ(Layers(), painted);
}

TEST_F(UndoThroughSpyCanvas, CanvasRefusingTheProjectGetsItsRingBack) {
    ASSERT_EQ(Send(eCmdClearCanvas), 0);
    backbone.m_pSpyCanvas->m_Log.m_Answers[eCmdNewProject] = eCreateFailed;
    // Unlike the refused allocation above, here the ring comes back at the old size and tile count
    // but the history is emptied.
    EXPECT_EQ(NewProject(300, 200), eCreateFailed);
    EXPECT_EQ(backbone.UndoManager().RingSize(), kW * kH * 24);
    EXPECT_EQ(backbone.UndoManager().TileColumns(), (kW + 15) / 16);
    EXPECT_FALSE(backbone.UndoManager().CanUndo());
}

TEST_F(UndoThroughSpyCanvas, UndoShowsTheRestoredTilesOnce) {
    // Protecting without changing any pixel still records a step whose undo shows the four tiles
    // from (32,16) to (63,47).
    canvas->StartProtect();
    gCRect r(40, 20, 50, 40);
    ASSERT_EQ(canvas->ProtectArea(r), eNoError);
    canvas->EndProtect();
    ASSERT_EQ(Send(eCmdUndo), 0);
    EXPECT_EQ(backbone.m_pSpyCanvas->m_nShowUndoCalls, 1);
    // The four tiles and the ring around them.
    EXPECT_EQ(backbone.m_pSpyCanvas->m_ShownUndoBounds, gCRect(31, 15, 65, 49));
    ASSERT_EQ(Send(eCmdUndo), 0); // nothing left: nothing shown
    EXPECT_EQ(backbone.m_pSpyCanvas->m_nShowUndoCalls, 1);
}

} // namespace
