// Presses on the panels' glass, on the built backdrop with a new 800 x 600
// painting: a press anywhere in a shown panel is the panel's, whatever
// child lies under it, and never reaches the canvas behind; a press on the
// canvas beside a panel still does.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "foundation/MessageIds.h"
#include "paint/ChannelValue.h"
#include "paint/project/ProjectInfo.h"
#include "testsupport/foundation/RecordingModule.h"
#include "ui/SMKBackdrop.h"
#include "ui/panels/BrushPicker.h"
#include "ui/tests/BuiltResourcesTest.h"
#include "widgets/Widget.h"

namespace {

using Pass = error (CWidget::*)(CWidget*&, gCPoint&);

struct SButton {
    const char* name;
    Pass pass;
};

const SButton kButtons[] = {
    {"left", &CWidget::PassButtonDownL},
    {"middle", &CWidget::PassButtonDownM},
    {"right", &CWidget::PassButtonDownR},
};

class PanelGlassTest : public BuiltResourcesTest {
protected:
    void SetUp() override {
        BuiltResourcesTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        StartBackdrop(m_Backdrop, m_Backbone);
        if (HasFatalFailure()) {
            return;
        }
        gCCmdTarget::SetUIModule(&m_UI);
        CProjectInfo info;
        ASSERT_EQ(m_Backdrop.ProcessData(eCmdNewProject, &m_Backbone, ChannelValueOf(&info), 1), 0);
        m_pCanvas = m_Backdrop.CanvasWidget();
        ASSERT_NE(m_pCanvas, nullptr);
        ASSERT_EQ(m_pCanvas->Rect(), gCRect(112, 84, 912, 684));
        // The canvas counts the presses that reach it, as its painting
        // handlers would start a stroke, a pick or a pan on them.
        m_pCanvas->SetButtonDownL(&PanelGlassTest::CanvasPress, this);
        m_pCanvas->SetButtonDownM(&PanelGlassTest::CanvasPress, this);
        m_pCanvas->SetButtonDownR(&PanelGlassTest::CanvasPress, this);
        m_pCanvas->EnableEvent(
            CWidget::eLButtonEvent | CWidget::eMButtonEvent | CWidget::eRButtonEvent, 1);
        // Every press is released at once: no tracking loop waits.
        m_Services.m_fLButton = 0;
    }
    void TearDown() override {
        gCCmdTarget::SetUIModule(nullptr);
        gCCmdTarget::SetBackboneModule(nullptr);
    }

    static error CanvasPress(void* user, CWidget*, CWidget*&, gCPoint&) {
        ++static_cast<PanelGlassTest*>(user)->m_nCanvasPresses;
        return eNoError;
    }

    // Presses at (x, y) of the backdrop; the presses the canvas heard.
    int32_t PressAt(Pass pass, int32_t x, int32_t y) {
        const int32_t before = m_nCanvasPresses;
        gCPoint at(x, y);
        m_Services.m_CursorLoc = at;
        CWidget* taken = nullptr;
        EXPECT_EQ((m_Backdrop.*pass)(taken, at), eNoError) << x << "," << y;
        return m_nCanvasPresses - before;
    }

    CRecordingModule m_Backbone;
    CRecordingModule m_UI;
    CSMKBackdrop m_Backdrop;
    CWidget* m_pCanvas = nullptr;
    int32_t m_nCanvasPresses = 0;
};

TEST_F(PanelGlassTest, NoPressInAShownPanelReachesTheCanvasUnderIt) {
    // The brush picker lies over the canvas's left edge (x 112 to 164).
    ASSERT_EQ(m_Backdrop.BrushPicker()->Root()->Rect(), gCRect(12, 188, 164, 580));
    const gCRect canvas = m_pCanvas->Rect();
    for (const SButton& button : kButtons) {
        int32_t tried = 0;
        std::string reached; // the points whose press the canvas heard
        int32_t reachedCount = 0;
        for (int32_t i = 0; i < m_Backdrop.PanelRoots().GetSize(); ++i) {
            CWidget* root = m_Backdrop.PanelRoots()[i];
            const gCRect r = root->Rect();
            // Every 4 pixels over the part of the panel in front of the
            // canvas, edges included.
            for (int32_t y = std::max(r.top, canvas.top); y <= std::min(r.bottom, canvas.bottom);
                 y += 4) {
                for (int32_t x = std::max(r.left, canvas.left);
                     x <= std::min(r.right, canvas.right); x += 4) {
                    if (!root->Visible()) {
                        break; // its hide button folded it away
                    }
                    ++tried;
                    if (PressAt(button.pass, x, y) != 0 && ++reachedCount <= 8) {
                        reached += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
                    }
                }
            }
        }
        EXPECT_GT(tried, 100) << button.name;
        EXPECT_EQ(reachedCount, 0)
            << button.name << " presses on panels reached the canvas, first at" << reached;
    }
}

TEST_F(PanelGlassTest, PressesBesideAPanelStillReachTheCanvas) {
    // The empty cell of the tool grid and beside the picker's right edge.
    ASSERT_EQ(PressAt(&CWidget::PassButtonDownL, 150, 350), 0);
    for (const SButton& button : kButtons) {
        EXPECT_EQ(PressAt(button.pass, 165, 350), 1) << button.name;
        EXPECT_EQ(PressAt(button.pass, 500, 400), 1) << button.name;
    }
}

} // namespace
