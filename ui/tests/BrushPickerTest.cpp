// The brush picker with the built resource file and a recording backbone
// that answers the picker's gets: the tool buttons, the read-out, the
// style button, the preview drag, the step buttons' auto-repeat, the
// pressure button and its pop-up, and the hide button; one table each.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Clock.h"
#include "foundation/Input.h"
#include "foundation/MessageIds.h"
#include "foundation/Utf8.h"
#include "imaging/ImNav.h"
#include "imaging/Image.h"
#include "paint/Backbone.h"
#include "paint/ChannelValue.h"
#include "testsupport/FileIO/TempVolume.h"
#include "testsupport/foundation/FakeClock.h"
#include "testsupport/foundation/RecordingModule.h"
#include "text/TxWidget.h"
#include "ui/SMKBackdrop.h"
#include "ui/panels/BrushPicker.h"
#include "ui/panels/MenuBar.h"
#include "ui/tests/PanelHandle.h"
#include "ui/tests/PanelPressTest.h"
#include "ui/tests/ProgramRun.h"
#include "widgets/ImWidget.h"

namespace {

// The backbone's state as the picker reads it, and every set it was sent
// with its value read out and the fake time it came at.
class CPickerBackbone : public gCCmdTarget {
public:
    struct SSet {
        uint32_t id;
        double value;
        uint64_t ms;
    };
    int32_t ProcessData(uint32_t id, const void*, int64_t value, int32_t set) override {
        if (!set) {
            switch (id) {
            case eCmdToolLinearSize:
                *ChannelPointer<float>(value) = m_rSize;
                return 0;
            case eCmdToolStyle:
                *ChannelPointer<int32_t>(value) = m_nStyle;
                return 0;
            case eCmdPressureWeight:
                *ChannelPointer<float>(value) = m_rWeight;
                return 0;
            case eCmdGetToolType:
                *ChannelPointer<int32_t>(value) = m_nToolType;
                return 0;
            default:
                return 0;
            }
        }
        double v = double(value);
        if (id == eCmdToolLinearSize || id == eCmdPressureWeight) {
            v = *ChannelPointer<float>(value);
        } else if (id == eCmdToolStyle) {
            v = *ChannelPointer<int32_t>(value);
        }
        m_Sets.push_back({id, v, gCClock::Microseconds() / 1000u});
        return 0;
    }
    std::vector<double> Values(uint32_t id) const {
        std::vector<double> values;
        for (const SSet& s : m_Sets) {
            if (s.id == id) {
                values.push_back(s.value);
            }
        }
        return values;
    }

    float m_rSize = 0.3f;
    int32_t m_nStyle = 0;
    float m_rWeight = 0.5f;
    int32_t m_nToolType = 0;
    std::vector<SSet> m_Sets;
};

class BrushPickerTest : public PanelPressTest {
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
        m_pPicker = m_Backdrop.BrushPicker();
        ASSERT_NE(m_pPicker, nullptr);
        ASSERT_EQ(m_Backdrop.Panel(4), m_pPicker);
        m_pPopup = m_Backdrop.FindByID(CBrushPicker::kPressurePopupID);
        m_pGrip = m_Backdrop.FindByID(CBrushPicker::kGripID);
        ASSERT_NE(m_pPopup, nullptr);
        ASSERT_NE(m_pGrip, nullptr);
        m_Backbone.m_Sets.clear();
    }
    std::string ReadOut() {
        const gCString text = m_pPicker->SizeText()->String();
        return gUtf16ToUtf8(std::u16string_view(text.GetBuffer(), size_t(text.GetLength())));
    }
    std::vector<uint32_t> Lit() {
        std::vector<uint32_t> lit;
        for (int32_t i = 0; i < CBrushPicker::kToolButtons; ++i) {
            lit.push_back(m_pPicker->ToolButton(i)->GetUserData(0));
        }
        return lit;
    }

    CPickerBackbone m_Backbone;
    CBrushPicker* m_pPicker = nullptr;
    CWidget* m_pPopup = nullptr;
    CWidget* m_pGrip = nullptr;
};

TEST_F(BrushPickerTest, ToolButtonsSendTheirToolsAndTheSelectionLightsOne) {
    const int32_t kSent[] = {0, 1, 6, 7, 3, 4, 5};
    for (int32_t i = 0; i < CBrushPicker::kToolButtons; ++i) {
        SCOPED_TRACE(i);
        m_Backbone.m_Sets.clear();
        m_UI.m_Calls.clear();
        ASSERT_EQ(Press(m_pPicker->ToolButton(i), {}), eNoError);
        EXPECT_EQ(Sounds(), std::vector<int32_t>{0});
        EXPECT_EQ(m_Backbone.Values(eCmdSelectTool), std::vector<double>{double(kSent[i])});
        EXPECT_EQ(m_Backdrop.ModalCount(), 0);

        // The backbone's answer lights that button alone.
        ASSERT_EQ(m_pPicker->ProcessData(eCmdSelectTool, &m_Backbone, kSent[i], 1), 0);
        std::vector<uint32_t> expected(7, 0);
        expected[size_t(i)] = 1;
        EXPECT_EQ(Lit(), expected);
    }
}

TEST_F(BrushPickerTest, ToolsWithoutAButtonAndPressesReleasedElsewhereChangeNothing) {
    m_Backbone.m_rSize = 0.42f;
    ASSERT_EQ(m_pPicker->ProcessData(eCmdSelectTool, &m_Backbone, 7, 1), 0);
    const std::vector<uint32_t> lit = Lit();
    m_Backbone.m_rSize = 0.9f;
    for (const int32_t tool : {2, 8, 9, -1}) {
        SCOPED_TRACE(tool);
        EXPECT_EQ(m_pPicker->ProcessData(eCmdSelectTool, &m_Backbone, tool, 1), 0);
        EXPECT_EQ(Lit(), lit);
        EXPECT_EQ(ReadOut(), "42%");
    }
    const struct {
        const char* name;
        std::deque<std::function<void()>> path;
    } kCases[] = {
        {"released off every widget", {Point(nullptr)}},
        {"released on another button", {Point(m_pPicker->ToolButton(3))}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        m_UI.m_Calls.clear();
        ASSERT_EQ(Press(m_pPicker->ToolButton(1), c.path), eNoError);
        EXPECT_TRUE(Sounds().empty());
        EXPECT_TRUE(m_Backbone.m_Sets.empty());
        EXPECT_EQ(m_Backdrop.ModalCount(), 0);
    }
}

TEST_F(BrushPickerTest, TheReadOutShowsWholePercentsFromOne) {
    const struct {
        float size;
        const char* text;
    } kCases[] = {{0.0f, "1%"}, {0.014f, "1%"}, {0.026f, "3%"}, {0.5f, "50%"}, {1.0f, "100%"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.size);
        ASSERT_EQ(m_pPicker->UpdateSizePercent(c.size, 0), eNoError);
        EXPECT_EQ(ReadOut(), c.text);
        // The same through the backbone's answer to a size set.
        float size = c.size;
        ASSERT_EQ(m_pPicker->ProcessData(eCmdToolLinearSize, &m_Backbone, ChannelValueOf(&size), 1),
                  0);
        EXPECT_EQ(ReadOut(), c.text);
    }
}

TEST_F(BrushPickerTest, TheStyleButtonTogglesShowsTheStylesImageAndFadesForTwoTools) {
    CImWidget* style = m_pPicker->StyleButton();
    m_Backbone.m_nToolType = 1;
    ASSERT_EQ(m_pPicker->ProcessData(eCmdSelectTool, &m_Backbone, 1, 1), 0);
    const struct {
        int32_t before;
        double sent;
    } kToggles[] = {{0, 1}, {1, 0}, {2, 0}};
    for (const auto& c : kToggles) {
        SCOPED_TRACE(c.before);
        m_Backbone.m_Sets.clear();
        m_Backbone.m_nStyle = c.before;
        ASSERT_EQ(Press(style, {}), eNoError);
        EXPECT_EQ(m_Backbone.Values(eCmdToolStyle), std::vector<double>{c.sent});
        EXPECT_TRUE(Sounds().empty());
    }

    const struct {
        int32_t type;
        int32_t style;
        int32_t image;
    } kImages[] = {{1, 0, 0}, {1, 1, 1}, {6, 0, 2}, {6, 1, 3}};
    for (const auto& c : kImages) {
        m_Backbone.m_nToolType = c.type;
        ASSERT_EQ(m_pPicker->UpdateToolStyle(c.style, 0), eNoError);
        EXPECT_EQ(style->ImageIndex(), c.image) << c.type << " " << c.style;
    }

    CFakeClock clock;
    const struct {
        int32_t tool;
        uint32_t half;  // after 64 ms
        uint32_t whole; // after 130 ms
    } kFades[] = {{1, 128, 255}, {0, 128, 0}, {6, 128, 255}, {4, 128, 0}, {3, 0, 0}};
    for (const auto& c : kFades) {
        SCOPED_TRACE(c.tool);
        m_Backbone.m_nToolType = c.tool;
        ASSERT_EQ(m_pPicker->ProcessData(eCmdSelectTool, &m_Backbone, c.tool, 1), 0);
        clock.AdvanceMilliseconds(64);
        ASSERT_EQ(CBrushPicker::StyleHeart(m_pPicker, style), eNoError);
        EXPECT_NEAR(double(style->Opacity()), double(c.half), 1.0);
        clock.AdvanceMilliseconds(66);
        ASSERT_EQ(CBrushPicker::StyleHeart(m_pPicker, style), eNoError);
        EXPECT_EQ(style->Opacity(), c.whole);
    }
}

// Hidden, the style button still takes the pointer, yet a press on its
// place sends nothing: from the start, for each tool without styles, and
// while it fades out.
TEST_F(BrushPickerTest, APressOnTheHiddenStyleButtonSendsNothing) {
    CImWidget* style = m_pPicker->StyleButton();
    ASSERT_EQ(Press(style, {}), eNoError);
    EXPECT_TRUE(m_Backbone.m_Sets.empty()) << "at start";
    for (const int32_t tool : {0, 7, 3, 4, 5}) {
        SCOPED_TRACE(tool);
        // The pencils show it first.
        m_Backbone.m_nToolType = 1;
        ASSERT_EQ(m_pPicker->ProcessData(eCmdSelectTool, &m_Backbone, 1, 1), 0);
        ASSERT_EQ(CBrushPicker::StyleHeart(m_pPicker, style), eNoError);
        m_Backbone.m_nToolType = tool;
        ASSERT_EQ(m_pPicker->ProcessData(eCmdSelectTool, &m_Backbone, tool, 1), 0);
        m_Backbone.m_Sets.clear();
        ASSERT_EQ(Press(style, {Idle(), Idle()}), eNoError);
        EXPECT_TRUE(m_Backbone.m_Sets.empty());
        EXPECT_TRUE(Sounds().empty());
        EXPECT_EQ(m_Backdrop.ModalCount(), 0);
    }
}

TEST_F(BrushPickerTest, DraggingThePreviewSizesByAPercentEveryTwoPixels) {
    CWidget* preview = W(CBrushPicker::kPreviewID);
    const struct {
        const char* name;
        std::deque<std::function<void()>> moves;
        std::vector<double> sent;
    } kCases[] = {
        {"within 2 pixels", {MoveBy(2), MoveBy(-4), MoveBy(2, 30)}, {}},
        {"20 further", {MoveBy(3), MoveBy(20)}, {0.4}},
        {"1 further", {MoveBy(3), MoveBy(1)}, {0.3}},
        {"clamped", {MoveBy(-3), MoveBy(200)}, {1.0}},
        {"back below", {MoveBy(-3), MoveBy(-80)}, {0.0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        m_Backbone.m_Sets.clear();
        m_Backbone.m_rSize = 0.3f;
        ASSERT_EQ(Press(preview, c.moves), eNoError);
        const std::vector<double> sent = m_Backbone.Values(eCmdToolLinearSize);
        ASSERT_EQ(sent.size(), c.sent.size());
        for (size_t i = 0; i < sent.size(); ++i) {
            EXPECT_NEAR(sent[i], c.sent[i], 1e-6);
        }
        EXPECT_EQ(m_Backdrop.ModalCount(), 0);
    }
}

TEST_F(BrushPickerTest, HoldingTheLargerStepRepeatsFasterDownToEvery40Ms) {
    CFakeClock clock;
    const uint64_t start = gCClock::Microseconds() / 1000u;
    const struct {
        const char* name;
        float size;
        int32_t heldMs; // -1: released before the press is handled
    } kCases[] = {{"from the middle", 0.3f, 1200},
                  {"at the top", 0.97f, 6000},
                  {"already released", 0.3f, -1}};
    // Every press steps at once, a released one too; holding it repeats.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        m_Backbone.m_Sets.clear();
        m_Backbone.m_rSize = c.size;
        const uint64_t pressed = gCClock::Microseconds() / 1000u;
        std::deque<std::function<void()>> beats;
        for (int32_t ms = 0; ms < c.heldMs; ms += 10) {
            beats.push_back([&clock] { clock.AdvanceMilliseconds(10); });
        }
        CWidget* larger = W(CBrushPicker::kLargerID);
        if (c.heldMs < 0) {
            m_Services.m_fLButton = 0;
            CWidget* taken = nullptr;
            gCPoint at = CentreOf(larger);
            ASSERT_EQ(CBrushPicker::BrushSizeButton(m_pPicker, larger, taken, at), eNoError);
            ASSERT_EQ(m_Backbone.m_Sets.size(), 1u);
            EXPECT_NEAR(m_Backbone.m_Sets[0].value, 0.31, 1e-6);
            EXPECT_EQ(m_Backdrop.ModalCount(), 0);
            continue;
        }
        ASSERT_EQ(Press(larger, beats), eNoError);
        std::vector<uint64_t> at;
        float expected = c.size;
        for (const CPickerBackbone::SSet& s : m_Backbone.m_Sets) {
            ASSERT_EQ(s.id, eCmdToolLinearSize);
            at.push_back(s.ms - pressed);
            expected = std::min(1.0f, expected + 0.01f);
            EXPECT_NEAR(s.value, expected, 1e-5);
            EXPECT_LE(s.value, 1.0);
        }
        if (c.size < 0.5f) {
            EXPECT_EQ(at, (std::vector<uint64_t>{0, 400, 650, 890, 1120}));
        } else {
            for (size_t i = 1; i < at.size(); ++i) {
                EXPECT_GE(at[i] - at[i - 1], 40u) << i;
            }
            EXPECT_EQ(at.back() - at[at.size() - 2], 40u);
        }
    }
    (void)start;
}

TEST_F(BrushPickerTest, ThePressureButtonOpensThePopUpOrDragsTheWeight) {
    CWidget* button = W(CBrushPicker::kPressureButtonID);
    // A click: the pop-up opens, modal and focused, the grip at the weight.
    m_Backbone.m_rWeight = 0.5f;
    ASSERT_EQ(Press(button, {MoveBy(5), MoveBy(-10)}), eNoError);
    EXPECT_EQ(m_pPopup->Visible(), 1);
    EXPECT_EQ(m_Backdrop.TopModal(), m_pPopup);
    EXPECT_EQ(m_Backdrop.ModalCount(), 1);
    EXPECT_EQ(m_pGrip->Rect().left, 98); // 1 + 193 x 0.5, halves away
    EXPECT_TRUE(m_Backbone.m_Sets.empty());
    EXPECT_GT(m_Services.m_nInputWaits, 0) << "waited for input instead of spinning";

    // Any key closes it without sending.
    CWidget* taken = nullptr;
    ASSERT_EQ(m_Backdrop.PassKeyDown(taken, 'x'), eNoError);
    EXPECT_EQ(m_pPopup->Visible(), 0);
    EXPECT_EQ(m_Backdrop.ModalCount(), 0);
    EXPECT_TRUE(m_Backbone.m_Sets.empty());

    // A drag: 6 pixels begin it and move the weight by 0.06, 20 more by
    // 0.2; the release closes the pop-up and sends the weight once more.
    ASSERT_EQ(Press(button, {MoveBy(6), MoveBy(20)}), eNoError);
    const std::vector<double> sent = m_Backbone.Values(eCmdPressureWeight);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_NEAR(sent[0], 0.56, 1e-6);
    EXPECT_NEAR(sent[1], 0.76, 1e-6);
    EXPECT_NEAR(sent[2], 0.76, 1e-6);
    EXPECT_EQ(m_pPopup->Visible(), 0);
    EXPECT_EQ(m_Backdrop.ModalCount(), 0);
}

// The open pop-up lies over its button's place (44 left of it, 4 above),
// yet leaves the button's pixels as they were: its glass stands clear,
// right of the button, and the grip runs on it.
TEST_F(BrushPickerTest, TheOpenPopUpStandsClearOfItsButton) {
    CWidget* button = W(CBrushPicker::kPressureButtonID);
    ASSERT_EQ(Press(button, {}), eNoError);
    ASSERT_EQ(m_pPopup->Visible(), 1);
    gCRect under(0, 0, button->Width(), button->Height());
    button->LocalToBackdrop(under);
    const gCRect popup = m_pPopup->Rect();
    ASSERT_EQ(m_pPopup->Parent(), &m_Backdrop);
    ASSERT_TRUE(popup.left < under.left && under.right < popup.right && popup.top <= under.top &&
                under.bottom <= popup.bottom)
        << "the pop-up's area takes in the button's";

    // The pop-up alone drawn over a grey ground the size of the backdrop.
    constexpr uint32_t kGround = 0xFF808080u;
    CImage picture(m_Backdrop.Width(), m_Backdrop.Height());
    {
        CImNav view(&picture);
        ASSERT_TRUE(view.IsLocked());
        for (int32_t y = 0; y < view.GetHeight(); ++y) {
            std::fill_n(view.Row(y), view.GetWidth(), CPixel(kGround));
        }
    }
    ASSERT_EQ(m_pPopup->PassRenderAreaTransparent(popup, &picture, 255), eNoError);
    CImNav view(&picture);
    ASSERT_TRUE(view.IsLocked());
    const auto changed = [&](const gCRect& r) {
        int32_t n = 0;
        for (int32_t y = r.top; y < r.bottom; ++y) {
            for (int32_t x = r.left; x < r.right; ++x) {
                n += uint32_t(view.Row(y)[x]) != kGround ? 1 : 0;
            }
        }
        return n;
    };
    EXPECT_EQ(changed(under), 0) << "the glass over the button";
    const gCRect right(under.right, popup.top, popup.right, popup.bottom);
    EXPECT_GT(changed(right), right.Width() * right.Height() / 2) << "no glass right of it";
    gCRect grip(0, 0, m_pGrip->Width(), m_pGrip->Height());
    m_pGrip->LocalToBackdrop(grip);
    EXPECT_GE(grip.left, under.right) << "the grip over the button";
    EXPECT_LE(grip.right, popup.right);
}

TEST_F(BrushPickerTest, TheGripAnOutsidePressAndAMissingGrip) {
    CWidget* button = W(CBrushPicker::kPressureButtonID);
    const struct {
        const char* name;
        bool grip; // else a press outside
        std::vector<double> sent;
    } kCases[] = {
        // The grip's run ends at all of the weight, none past it; closed
        // with the grip where the weight put it, the weight stays as it
        // was.
        {"grip dragged past the end", true, {1.0, 1.0}},
        {"press outside", false, {0.5}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        m_Backbone.m_rWeight = 0.5f;
        ASSERT_EQ(Press(button, {}), eNoError);
        ASSERT_EQ(m_Backdrop.TopModal(), m_pPopup);
        m_Backbone.m_Sets.clear();
        if (c.grip) {
            ASSERT_EQ(Press(m_pGrip, {MoveBy(0), MoveBy(400)}), eNoError);
            EXPECT_EQ(m_pGrip->Rect().left, 194);
        } else {
            ASSERT_EQ(Press(W(5), {}, gCPoint(900, 700)), eNoError);
        }
        const std::vector<double> sent = m_Backbone.Values(eCmdPressureWeight);
        ASSERT_EQ(sent.size(), c.sent.size());
        for (size_t i = 0; i < sent.size(); ++i) {
            EXPECT_NEAR(sent[i], c.sent[i], 1e-6);
        }
        EXPECT_EQ(m_pPopup->Visible(), 0);
        EXPECT_EQ(m_Backdrop.ModalCount(), 0);
    }

    // Without the grip the button does nothing at all.
    ASSERT_EQ(m_pGrip->Parent()->RemoveChild(m_pGrip, 0), eNoError); // deletes it
    m_pGrip = nullptr;
    ASSERT_EQ(m_pPopup->FindByID(CBrushPicker::kGripID), nullptr);
    m_Backbone.m_Sets.clear();
    ASSERT_EQ(Press(button, {MoveBy(30)}), eNoError);
    EXPECT_EQ(m_pPopup->Visible(), 0);
    EXPECT_EQ(m_Backdrop.ModalCount(), 0);
    EXPECT_TRUE(m_Backbone.m_Sets.empty());
}

TEST_F(BrushPickerTest, TheHideButtonFoldsThePanelToItselfAndBack) {
    CWidget* root = m_pPicker->Root();
    CWidget* hide = W(CBrushPicker::kHideID);
    // The last child of the tree, in front of the rest.
    EXPECT_EQ(root->Child(0), hide);
    const gCRect rest = hide->Rect();
    for (const int32_t shown : {0, 1, 0}) {
        m_UI.m_Calls.clear();
        ASSERT_EQ(Press(hide, {}), eNoError);
        EXPECT_EQ(Sounds(), std::vector<int32_t>{0});
        for (int32_t i = 0; i < root->ChildCount(); ++i) {
            CWidget* child = root->Child(i);
            EXPECT_EQ(child->Visible(), child == hide ? 1 : shown) << i;
        }
        EXPECT_EQ(hide->Rect(), rest) << "back at rest";
    }
    // Released elsewhere: nothing folds.
    ASSERT_EQ(Press(hide, {Point(nullptr)}), eNoError);
    EXPECT_EQ(root->Child(1)->Visible(), 0);
}

TEST_F(BrushPickerTest, TheFoldedPanelKeepsAHandleThatShowsWhereItMovesNext) {
    auto* hide = dynamic_cast<CImWidget*>(W(CBrushPicker::kHideID));
    ASSERT_NE(hide, nullptr);
    EXPECT_EQ(hide->ImageIndex(), CBrushPicker::kHideRetractFace);
    EXPECT_TRUE(HandleOnScreen(hide, &m_Backdrop));
    struct Case {
        int32_t shown;
        int32_t face;
    };
    for (const Case c :
         {Case{0, CBrushPicker::kHideExtendFace}, Case{1, CBrushPicker::kHideRetractFace},
          Case{0, CBrushPicker::kHideExtendFace}}) {
        ASSERT_EQ(Press(hide, {}), eNoError);
        ASSERT_EQ(m_pPicker->Root()->Child(1)->Visible(), c.shown);
        EXPECT_TRUE(HandleOnScreen(hide, &m_Backdrop)) << c.shown;
        EXPECT_EQ(hide->ImageIndex(), c.face) << c.shown;
    }
}

// The real program: for every tool whose style button is hidden, a click
// on the button's place leaves the preview as it was shown, pixel for
// pixel, and the tool and its style as they were.
class BrushPickerRun : public StartUpRun {
protected:
    void ClickAt(gCPoint at) { CInputScript(*program).Move(at).Click(at).Run(); }
    // The pixels in r as the window stands, with nothing drawn first.
    std::vector<uint32_t> WindowIn(const gCRect& r) {
        std::unique_ptr<CImage> shot = CaptureBackBuffer();
        std::vector<uint32_t> pixels;
        if (!shot) {
            ADD_FAILURE() << "no back buffer";
            return pixels;
        }
        CImNav view(shot.get());
        for (int32_t y = r.top; y < r.bottom; ++y) {
            for (int32_t x = r.left; x < r.right; ++x) {
                pixels.push_back(uint32_t(view.Row(y)[x]));
            }
        }
        return pixels;
    }
    // The program started, its picker and the preview's place.
    void StartProgram() {
        ASSERT_EQ(Start(), eNoError);
        Focus();
        CInputScript(*program).Run(); // what the window had waiting
        m_pPicker = Backdrop()->BrushPicker();
        ASSERT_NE(m_pPicker, nullptr);
        m_Preview = AreaOf(Backdrop()->FindByID(CBrushPicker::kPreviewID));
    }
    int32_t Current(uint32_t id) {
        int32_t value = -1;
        EXPECT_EQ(CSMKBackbone::Registered()->ProcessData(id, this, ChannelValueOf(&value), 0), 0);
        return value;
    }
    std::string TextOf(uint32_t id) {
        auto* text = dynamic_cast<CTxWidget*>(Backdrop()->FindByID(id));
        return text ? gStringToUtf8(text->String()) : "(none)";
    }

    CBrushPicker* m_pPicker = nullptr;
    gCRect m_Preview;
};

TEST_F(BrushPickerRun, AClickWhereTheStyleButtonIsHiddenLeavesThePreviewAndTheTool) {
    StartProgram();
    ASSERT_FALSE(HasFatalFailure());
    const gCPoint style = Middle(AreaOf(m_pPicker->StyleButton()));
    // Oil paint, the pens, chalk, crayon and the eraser, by their buttons.
    for (const int32_t button : {0, 3, 4, 5, 6}) {
        const int32_t tool = CBrushPicker::kToolOfButton[button];
        SCOPED_TRACE(tool);
        ClickAt(Middle(AreaOf(m_pPicker->ToolButton(button))));
        ASSERT_EQ(Current(eCmdGetToolType), tool);
        const int32_t before = Current(eCmdToolStyle);
        const std::vector<uint32_t> shown = ShownIn(m_Preview);
        ClickAt(style);
        EXPECT_EQ(WindowIn(m_Preview) == shown, true) << "the preview changed";
        EXPECT_EQ(Current(eCmdGetToolType), tool);
        EXPECT_EQ(Current(eCmdToolStyle), before);
    }
    EXPECT_TRUE(program->m_aAlerts.empty());
}

// Each change the backbone sends back is shown in the preview at once,
// the new sample as the window then stands, not the bare paper the sample
// is painted on left until something else happens to redraw.
TEST_F(BrushPickerRun, EveryChangeShowsItsNewSampleAtOnce) {
    StartProgram();
    ASSERT_FALSE(HasFatalFailure());
    ClickAt(Middle(AreaOf(m_pPicker->ToolButton(0)))); // oil paint
    ASSERT_EQ(Current(eCmdGetToolType), 0);
    // The weight is the tablet's for the whole process: put back after.
    float weight = 0.5f;
    ASSERT_EQ(CSMKBackbone::Registered()->ProcessData(eCmdPressureWeight, this,
                                                      ChannelValueOf(&weight), 0),
              0);
    const struct {
        const char* name;
        uint32_t id;
        float value; // an int for the style
    } kCases[] = {
        {"a lighter pressure weight", eCmdPressureWeight, 0.2f},
        {"another style", eCmdToolStyle, 1.0f},
        {"a larger size", eCmdToolLinearSize, 0.6f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> before = ShownIn(m_Preview);
        float real = c.value;
        int32_t whole = int32_t(c.value);
        const int64_t value =
            c.id == eCmdToolStyle ? ChannelValueOf(&whole) : ChannelValueOf(&real);
        ASSERT_EQ(CSMKBackbone::Registered()->ProcessData(c.id, this, value, 1), 0);
        const std::vector<uint32_t> now = WindowIn(m_Preview);
        const std::vector<uint32_t> drawn = ShownIn(m_Preview);
        EXPECT_EQ(now == drawn, true) << "the window shows something else than the preview";
        if (c.id != eCmdToolStyle) { // oil paints the same in either style
            EXPECT_EQ(drawn == before, false) << "the preview did not change";
        }
    }
    EXPECT_EQ(CSMKBackbone::Registered()->ProcessData(eCmdPressureWeight, this,
                                                      ChannelValueOf(&weight), 1),
              0);
    EXPECT_TRUE(program->m_aAlerts.empty());
}

// A hand holding the left button on a widget: each look of the widget's
// press loop comes 10 ms later, and once it has been held for the time
// given the release is queued where it was pressed.
struct SHoldingHand {
    CRunApp* app;
    CFakeClock* clock;
    gCPoint at;
    int32_t heldMs;
    int32_t ms = 0;
    static error Beat(void* user, CWidget*) {
        auto* hand = static_cast<SHoldingHand*>(user);
        if (hand->ms < hand->heldMs) {
            hand->clock->AdvanceMilliseconds(10);
            hand->ms += 10;
            if (hand->ms >= hand->heldMs) {
                CInputScript(*hand->app).Release(hand->at);
            }
        }
        return eNoError;
    }
};

// The real program, its input records as the window makes them: taps whose
// press and release come at one instant (a touchpad's tap, or clicks on a
// busy program, all queued before the program looks) each step the size
// or the zoom once; a step button held repeats, its first step at the
// press, then after 400 ms, 250 ms, 240 ms ...
TEST_F(BrushPickerRun, EveryTapStepsOnceAndAHeldStepButtonRepeats) {
    StartProgram();
    ASSERT_FALSE(HasFatalFailure());
    constexpr uint32_t kSize = eCmdToolLinearSize;
    constexpr uint32_t kScale = eCmdDisplayScale;
    const struct {
        const char* name;
        uint32_t button;
        int32_t taps;
        int32_t heldMs; // 0: tapped
        uint32_t value; // from 30 % for the size, 100 % for the zoom
        float expected;
    } kCases[] = {
        {"a tap on +", CBrushPicker::kLargerID, 1, 0, kSize, 0.31f},
        {"ten taps on +", CBrushPicker::kLargerID, 10, 0, kSize, 0.40f},
        {"a tap on -", CBrushPicker::kSmallerID, 1, 0, kSize, 0.29f},
        {"ten taps on -", CBrushPicker::kSmallerID, 10, 0, kSize, 0.20f},
        {"+ held for 1.2 s", CBrushPicker::kLargerID, 0, 1200, kSize, 0.35f},
        {"- held for 1.2 s", CBrushPicker::kSmallerID, 0, 1200, kSize, 0.25f},
        {"three taps on the zoom-in magnifier", CMenuBar::kZoomInButtonID, 3, 0, kScale, 4.0f},
        {"three taps on the zoom-out magnifier", CMenuBar::kZoomOutButtonID, 3, 0, kScale, 0.25f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SetReal(kSize, 0.3f);
        SetReal(kScale, 1.0f);
        ASSERT_FALSE(HasFatalFailure());
        CWidget* button = Backdrop()->FindByID(c.button);
        ASSERT_NE(button, nullptr);
        const gCPoint at = Middle(AreaOf(button));
        if (c.heldMs == 0) {
            CInputScript script(*program);
            script.Move(at);
            for (int32_t i = 0; i < c.taps; ++i) {
                script.Click(at);
            }
            script.Run();
        } else {
            CFakeClock clock;
            SHoldingHand hand{program.get(), &clock, at, c.heldMs};
            button->SetHeartbeat(&SHoldingHand::Beat, &hand);
            CInputScript(*program).Move(at).Press(at).Run();
            button->SetHeartbeat(nullptr, nullptr);
            EXPECT_EQ(hand.ms, c.heldMs) << "released before the hand let go";
        }
        EXPECT_NEAR(Real(c.value), c.expected, 1e-5);
        const uint32_t readOut =
            c.value == kSize ? CBrushPicker::kSizeTextID : CMenuBar::kZoomTextID;
        EXPECT_EQ(TextOf(readOut), std::to_string(std::lround(c.expected * 100.0f)) + "%");
        EXPECT_EQ(Backdrop()->ModalCount(), 0);
    }
    EXPECT_TRUE(program->m_aAlerts.empty());
}

// The pressure button and its pop-up's grip, with every record of a press
// queued at one instant: a tap opens the pop-up; a drag that came whole
// with its release sets the weight by where the button went up, as the
// same drag held and followed does.
TEST_F(BrushPickerRun, APressureDragMadeAllAtOnceSetsTheWeight) {
    StartProgram();
    ASSERT_FALSE(HasFatalFailure());
    // The weight is the tablet's for the whole process: put back after.
    const float kept = Real(eCmdPressureWeight);
    CWidget* popup = Backdrop()->FindByID(CBrushPicker::kPressurePopupID);
    ASSERT_NE(popup, nullptr);
    const gCPoint button = Middle(AreaOf(Backdrop()->FindByID(CBrushPicker::kPressureButtonID)));
    const auto drag = [this](gCPoint from, int32_t dx) {
        const gCPoint to(from.x + dx, from.y);
        CInputScript(*program).Move(from).Drag(from, to, 4).Run();
    };
    const auto tap = [this](gCPoint at) { CInputScript(*program).Move(at).Click(at).Run(); };
    const auto grip = [this] {
        return Middle(AreaOf(Backdrop()->FindByID(CBrushPicker::kGripID)));
    };
    // The grip stands at 1 + 193 x 0.5, halves away: 98; the weight at x is
    // (x - 1) / 193.
    const struct {
        const char* name;
        std::function<void()> hand;
        float weight;
        bool popupUp;
    } kCases[] = {
        {"a tap on the button", [&] { tap(button); }, 0.5f, true},
        {"the button dragged 30 pixels right", [&] { drag(button, 30); }, 0.8f, false},
        {"the button dragged 70 pixels left", [&] { drag(button, -70); }, 0.0f, false},
        {"the grip dragged 40 pixels right",
         [&] {
             tap(button);
             drag(grip(), 40);
         },
         137.0f / 193.0f, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SetReal(eCmdPressureWeight, 0.5f);
        ASSERT_FALSE(HasFatalFailure());
        c.hand();
        EXPECT_NEAR(Real(eCmdPressureWeight), c.weight, 1e-6);
        EXPECT_EQ(popup->Visible(), c.popupUp ? 1 : 0);
        EXPECT_EQ(Backdrop()->TopModal() == popup, c.popupUp);
        if (popup->Visible()) {
            CInputScript(*program).Key(kKeyCodeEscape).Run();
        }
        EXPECT_EQ(Backdrop()->ModalCount(), 0);
    }
    SetReal(eCmdPressureWeight, kept);
    EXPECT_TRUE(program->m_aAlerts.empty());
}

} // namespace
