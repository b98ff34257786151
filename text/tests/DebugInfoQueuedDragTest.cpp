// The inspector's panel and grip drags through the real application object,
// its window and its input queue: a drag that came whole, its release past
// its last move, ends where the button went up.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "testsupport/FileIO/ColonPath.h"
#include "testsupport/platform/HeadlessWindow.h"
#include "text/DebugInfoWidget.h"
#include "text/TableWidget.h"
#include "text/TextFontEngine.h"
#include "widgets/Backdrop.h"

namespace {

class DebugInfoQueuedDrag : public HeadlessWindow {
protected:
    void SetUp() override {
        HeadlessWindow::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The text subsystem's font engine, as the program registers it,
        // and the built resource file, which holds the inspector's font.
        gRegisterFontEngine(gTextFontEngine());
        gCString folder;
        ASSERT_TRUE(ColonFolder(std::filesystem::path(DAUBLIN_RESOURCE_DIR).parent_path().string(),
                                folder));
        app.SetAppRoot(folder);
        app.SetResFolder(u"Resources");
        ASSERT_EQ(app.InitResFile(), eNoError);
        ASSERT_NE(app.GetFontFile(), nullptr);
        root = new CBackdrop; // the window owns it
        ASSERT_NE(MakeMainAround(root, 0, gCRPoint(800, 600), gCRPoint(0, 0)), nullptr);
        ASSERT_EQ(root->Width(), 800);
        Focus();
        // A widget with 1,000 children: the list scrolls, its grip the
        // smallest.
        side = Add(*root, gCRect(300, 20, 400, 60));
        for (int32_t i = 0; i < 1000; ++i) {
            Add(*side, gCRect(0, 0, 1, 1));
        }
    }

    void TearDown() override {
        HeadlessWindow::TearDown();
        // The fonts go before the engine: the application object ends later.
        for (int32_t pool = 0; pool < kResourcePoolCount; ++pool) {
            app.GetResourcePool(pool)->Empty();
        }
        gRegisterFontEngine(SFontEngine{});
    }

    CWidget* Add(CWidget& parent, const gCRect& r) {
        auto widget = std::make_unique<CWidget>();
        EXPECT_EQ(widget->SetPosition(r.left, r.top, 0), eNoError);
        EXPECT_EQ(widget->SetSize(r.Width(), r.Height(), 0), eNoError);
        EXPECT_EQ(widget->SetVisibility(1, 0), eNoError);
        CWidget* added = widget.get();
        EXPECT_EQ(parent.AddChild(widget.release(), 0), eNoError);
        return added;
    }

    // The inspector as the backdrop makes it, for the widget, modal: at
    // (100, 75) in the 800 x 600 window.
    CDebugInfoWidget* Open(CWidget* shown) {
        auto owned = std::make_unique<CDebugInfoWidget>();
        EXPECT_EQ(owned->SetSize(600, 450, 0), eNoError);
        owned->Positioner()->m_fXCentre = 1;
        owned->Positioner()->m_fYCentre = 1;
        EXPECT_EQ(owned->SetVisibility(1, 0), eNoError);
        CDebugInfoWidget* inspector = owned.get();
        EXPECT_EQ(root->AddChild(owned.release(), 1), eNoError);
        EXPECT_EQ(inspector->SetupDebugInfoBack(shown), eNoError);
        EXPECT_EQ(root->DoModal(inspector), eNoError);
        return inspector;
    }

    CBackdrop* root = nullptr;
    CWidget* side = nullptr;
};

// The whole hand queued before the program looks: the press, two moves a
// fifth and two fifths of the way, and the release at the end of the way.
TEST_F(DebugInfoQueuedDrag, ADragThatCameWholeEndsWhereTheButtonWentUp) {
    const struct {
        const char* name;
        gCPoint press, release;
        gCPoint corner;  // the inspector's after the drag
        int32_t gripTop; // in the track, 140 pixels of travel
        float scrolled;  // of the list's whole scroll
    } kCases[] = {
        {"the panel", {103, 275}, {143, 260}, {140, 60}, 0, 0.0f},
        {"the grip", {682, 370}, {682, 440}, {100, 75}, 70, 0.5f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        CDebugInfoWidget* inspector = Open(side);
        ASSERT_EQ(inspector->Rect(), gCRect(100, 75, 700, 525));
        CWidget* grip = inspector->FindByID(FourCC("grip"));
        auto* table = dynamic_cast<CTableWidget*>(inspector->FindByID(FourCC("tabl")));
        ASSERT_NE(grip, nullptr);
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(grip->Height(), 10);
        ASSERT_EQ(grip->Rect().top, 0);
        const gCPoint way = c.release - c.press;
        Script()
            .Press(c.press)
            .Move(c.press + gCPoint(way.x / 5, way.y / 5))
            .Move(c.press + gCPoint(way.x * 2 / 5, way.y * 2 / 5))
            .Release(c.release)
            .Run();
        EXPECT_EQ(inspector->Rect().left, c.corner.x);
        EXPECT_EQ(inspector->Rect().top, c.corner.y);
        EXPECT_EQ(grip->Rect().top, c.gripTop);
        const int32_t range = table->GetRowCount() * table->GetRowHeight() - table->Height();
        EXPECT_EQ(table->VScrollPosition(), int32_t(std::lround(c.scrolled * float(range))));
        CWidget* taker = nullptr;
        ASSERT_EQ(root->PassKeyDown(taker, 27), eNoError); // Escape closes it
        ASSERT_EQ(root->ChildCount(), 1);
    }
}

} // namespace
