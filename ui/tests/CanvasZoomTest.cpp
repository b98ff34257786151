// The zoom with the built resources, the real backbone and the backdrop as
// the UI module, as the program runs them: zooming as far as the keys and
// the buttons go makes nothing the size of the scaled painting, on a small
// and on a large painting.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "foundation/Input.h"
#include "foundation/MessageIds.h"
#include "foundation/Rounding.h"
#include "paint/Backbone.h"
#include "paint/ChannelValue.h"
#include "paint/canvas/Canvas.h"
#include "paint/project/ProjectInfo.h"
#include "testsupport/FileIO/TempVolume.h"
#include "testsupport/foundation/FailingMemory.h"
#include "testsupport/paint/SpyTool.h"
#include "ui/panels/MenuBar.h"
#include "ui/tests/PanelPressTest.h"

namespace {

// The painting a 1440 x 900 screen starts with, and a large one.
struct SPainting {
    int32_t width;
    int32_t height;
};
constexpr SPainting kPaintings[] = {{1296, 810}, {5000, 5000}};

class CanvasZoom : public PanelPressTest {
protected:
    void SetUp() override {
        PanelPressTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        RegisterSpyTools();
        StartBackdrop(m_Backdrop, m_Backbone);
        ASSERT_FALSE(HasFatalFailure());
        // As in the program: every set of the scale goes on to the bar.
        gCCmdTarget::SetUIModule(&m_Backdrop);
    }
    void TearDown() override {
        PanelPressTest::TearDown();
        ResetSpyTools();
    }

    // A new painting of that size on screen, at 100%.
    void Painting(const SPainting& p) {
        CProjectInfo info;
        info.m_nWidth = p.width;
        info.m_nHeight = p.height;
        info.m_Name = S("Untitled");
        ASSERT_EQ(m_Backbone.ProcessData(eCmdNewProject, &m_Backdrop, ChannelValueOf(&info), 1), 0);
        ASSERT_EQ(m_Backdrop.CanvasWidget()->Width(), p.width);
    }
    float Scale() const { return m_Backbone.Canvas()->DisplayScale(); }
    // The canvas widget is the painting at the canvas's scale.
    void ExpectDrawnAt(const SPainting& p, float scale) {
        CWidget* canvas = m_Backdrop.CanvasWidget();
        EXPECT_EQ(canvas->Width(), int32_t(RoundHalfAway(float(p.width) * scale)));
        EXPECT_EQ(canvas->Height(), int32_t(RoundHalfAway(float(p.height) * scale)));
    }

    error Key(uint32_t key) {
        CWidget* taken = nullptr;
        return m_Backdrop.PassKeyDown(taken, key);
    }
    error Button(uint32_t id) { return Press(W(id), {}); }
    // The zoom value clicked, the number typed and Return.
    error Typed(const std::string& number) {
        if (const error e = Press(W(CMenuBar::kZoomValueID), {})) {
            return e;
        }
        for (const char c : number) {
            if (const error e = Key(uint32_t(uint8_t(c)))) {
                return e;
            }
        }
        return Key(kKeyCodeReturn);
    }
    CSMKBackbone m_Backbone;
};

// Zooming in as far as the keys and the buttons go asks for no block larger
// than one picture of the 1024 x 768 window (4 bytes a pixel): nothing grows
// with the scaled painting. An image widget as the canvas made and filled a
// picture of the scaled painting's size at each step: 1.07 GB at 1600 % of
// 1296 x 810, 3.6 GB at 600 % of 5000 x 5000, and none at all past a side of
// 32767 pixels.
TEST_F(CanvasZoom, ZoomingInMakesNothingTheSizeOfTheScaledPainting) {
    constexpr size_t kWindowPicture = size_t(1024) * 768 * 4;
    for (const SPainting& p : kPaintings) {
        SCOPED_TRACE(std::to_string(p.width) + " x " + std::to_string(p.height));
        Painting(p);
        ASSERT_FALSE(HasFatalFailure());
        // Larger blocks are refused, and the largest request kept.
        const CRefuseLargeBlocks watch(kWindowPicture);
        for (int32_t i = 0; i < 6; ++i) {
            ASSERT_EQ(Key(kKeyCodeF8), eNoError);
        }
        EXPECT_EQ(Scale(), 32.0f);
        ExpectDrawnAt(p, 32.0f);
        ASSERT_EQ(Typed("100"), eNoError);
        for (int32_t i = 0; i < 8; ++i) {
            ASSERT_EQ(Button(CMenuBar::kZoomInButtonID), eNoError);
        }
        EXPECT_EQ(Scale(), 8.0f);
        ExpectDrawnAt(p, 8.0f);
        EXPECT_LE(CRefuseLargeBlocks::Largest(), kWindowPicture);
    }
}

} // namespace
