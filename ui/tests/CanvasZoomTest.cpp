// The zoom with the built resources, the real backbone and the backdrop as
// the UI module, as the program runs them: zooming as far as the keys and
// the buttons go makes nothing the size of the scaled painting, and the
// menu bar's zoom value shows the scale the canvas is drawn at after every
// step (the keys, the buttons, typed values, scales the canvas refuses, a
// step whose readout runs out of memory), on a small and on a large
// painting.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>

#include "foundation/Input.h"
#include "foundation/MessageIds.h"
#include "foundation/Rounding.h"
#include "foundation/Utf8.h"
#include "paint/Backbone.h"
#include "paint/ChannelValue.h"
#include "paint/canvas/Canvas.h"
#include "paint/project/ProjectInfo.h"
#include "testsupport/FileIO/TempVolume.h"
#include "testsupport/foundation/FailingMemory.h"
#include "testsupport/paint/SpyTool.h"
#include "text/TxWidget.h"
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
    std::string Readout() {
        auto* text = dynamic_cast<CTxWidget*>(W(CMenuBar::kZoomTextID));
        return text ? gStringToUtf8(text->String()) : "(none)";
    }
    // The scale as a whole percentage, halves away from zero.
    static std::string Percent(float scale) {
        return std::to_string(std::lround(double(scale) * 100.0)) + "%";
    }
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
    // A scale sent round the data channel as the keys and the field send it.
    error Sent(float scale) {
        return error(
            m_Backbone.ProcessData(eCmdDisplayScale, &m_Backdrop, ChannelValueOf(&scale), 1));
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

// After every step the zoom value shows the scale the canvas is drawn at:
// the keys to past the largest and the smallest scale, the buttons to past
// either end of their steps, typed values held to the field's 5% to 800%,
// scales the canvas refuses, and a step whose readout finds no memory (it
// catches up at the next heartbeat).
TEST_F(CanvasZoom, TheZoomValueShowsTheScaleTheCanvasIsDrawnAt) {
    using Step = std::function<error()>;
    const Step f7 = [this] { return Key(kKeyCodeF7); };
    const Step f8 = [this] { return Key(kKeyCodeF8); };
    const Step in = [this] { return Button(CMenuBar::kZoomInButtonID); };
    const Step out = [this] { return Button(CMenuBar::kZoomOutButtonID); };
    const auto typed = [this](const char* number) {
        return Step([this, number] { return Typed(number); });
    };
    const auto sent = [this](float scale) { return Step([this, scale] { return Sent(scale); }); };
    const Step starved = [this] {
        {
            const CFailingMemory none;
            (void)Key(kKeyCodeF8); // whatever it answers, the beat brings the readout up
        }
        return m_Backdrop.PassHeartbeat();
    };
    const struct {
        const char* name;
        Step step;
        const char* shown;
    } kSteps[] = {
        {"F8", f8, "200%"},
        {"F8", f8, "400%"},
        {"F8", f8, "800%"},
        {"F8", f8, "1600%"},
        {"F8 to the largest", f8, "3200%"},
        {"F8 past the largest", f8, "3200%"},
        {"F7", f7, "1600%"},
        {"F7", f7, "800%"},
        {"F7", f7, "400%"},
        {"F7", f7, "200%"},
        {"F7", f7, "100%"},
        {"F7", f7, "50%"},
        {"F7", f7, "25%"},
        {"F7", f7, "13%"},
        {"F7", f7, "6%"},
        {"F7", f7, "3%"},
        {"F7", f7, "2%"},
        {"F7 to the smallest", f7, "1%"},
        {"F7 past the smallest", f7, "1%"},
        {"zoom out below the buttons' steps", out, "1%"},
        {"zoom in", in, "5%"},
        {"zoom in", in, "10%"},
        {"zoom in", in, "25%"},
        {"zoom in", in, "50%"},
        {"zoom in", in, "75%"},
        {"zoom in", in, "100%"},
        {"zoom in", in, "200%"},
        {"zoom in", in, "300%"},
        {"zoom in", in, "400%"},
        {"zoom in", in, "500%"},
        {"zoom in", in, "600%"},
        {"zoom in", in, "700%"},
        {"zoom in to the largest step", in, "800%"},
        {"zoom in past the largest step", in, "800%"},
        {"zoom out", out, "700%"},
        {"F8 above the buttons' steps", f8, "1400%"},
        {"zoom in above the buttons' steps", in, "1400%"},
        {"zoom out from above the steps", out, "700%"},
        {"typed below the field's range", typed("3"), "5%"},
        {"zoom out past the smallest step", out, "5%"},
        {"typed above the field's range", typed("1000"), "800%"},
        {"typed", typed("150"), "150%"},
        {"a scale of 0 refused", sent(0.0f), "150%"},
        {"a negative scale refused", sent(-2.0f), "150%"},
        {"a scale that is no number refused", sent(std::numeric_limits<float>::quiet_NaN()),
         "150%"},
        {"an infinite scale refused", sent(std::numeric_limits<float>::infinity()), "150%"},
        {"F8 without memory, then a heartbeat", starved, "300%"},
    };
    for (const SPainting& p : kPaintings) {
        SCOPED_TRACE(std::to_string(p.width) + " x " + std::to_string(p.height));
        Painting(p);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(Readout(), "100%");
        for (const auto& s : kSteps) {
            SCOPED_TRACE(s.name);
            ASSERT_EQ(s.step(), eNoError);
            EXPECT_EQ(Readout(), s.shown);
            EXPECT_EQ(Readout(), Percent(Scale()));
            ExpectDrawnAt(p, Scale());
        }
    }
}

} // namespace
