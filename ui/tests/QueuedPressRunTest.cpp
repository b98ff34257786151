// The real program, every record of a press queued before it looks, as the
// desktop hands over input made while the program was busy: each press is
// judged by its own records, its moves and its own release, whatever came
// after it. A tap followed at once by a click elsewhere still counts (the
// menu bar's zoom and undo buttons, the colour picker's type button, the
// pressure button); a drag that came whole with its release is followed to
// that release (the right button's pan on the canvas, the pan controls, the
// brush preview's size, the zoom field's selection, the pressure grip with
// a right press made during the drag, the Alt press's screen colour).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/Input.h"
#include "foundation/MessageIds.h"
#include "paint/Backbone.h"
#include "paint/ChannelValue.h"
#include "text/TxEdWidget.h"
#include "ui/SMKBackdrop.h"
#include "ui/panels/BrushPicker.h"
#include "ui/panels/ColourPicker.h"
#include "ui/panels/MenuBar.h"
#include "ui/tests/ProgramRun.h"

namespace {

class QueuedPressRun : public StartUpRun {
protected:
    // The program started, with what its window had waiting handed over.
    void StartProgram() {
        ASSERT_EQ(Start(), eNoError);
        Focus();
        CInputScript(*program).Run();
        ASSERT_NE(Backdrop(), nullptr);
        ASSERT_NE(Backdrop()->CanvasWidget(), nullptr);
    }
    // The painting moved down to the window's middle (as far as a pan may
    // take it): the window's upper half, between the panels, is bare
    // ground, and a zoom keeps it so.
    void BareTheGround() {
        CWidget* canvas = Backdrop()->CanvasWidget();
        ASSERT_EQ(canvas->SetYPos(Backdrop()->Height() / 2, 1), eNoError);
        gCPoint at = Ground();
        ASSERT_EQ(Backdrop()->WidgetAtPoint(at), Backdrop()) << "the ground is bare";
    }
    gCPoint MiddleOf(uint32_t id) {
        CWidget* w = Backdrop()->FindByID(id);
        EXPECT_NE(w, nullptr) << id;
        return w ? Middle(AreaOf(w)) : gCPoint();
    }
    // A tap: the press and its release at one point, the pointer brought
    // there first.
    static CInputScript& Tap(CInputScript& script, gCPoint at) { return script.Move(at).Click(at); }
    void TapAt(gCPoint at) { CInputScript(*program).Move(at).Click(at).Run(); }

    // On the window's upper half, away from every panel and from each
    // button tapped (200 pixels and more).
    static gCPoint Ground() { return gCPoint(400, 250); }
};

// Each tap counts once, alone and when a click on the bare ground follows
// it at once (the second click's release is no longer the first press's).
TEST_F(QueuedPressRun, ATapCountsAloneAndWhenAClickElsewhereFollowsAtOnce) {
    StartProgram();
    ASSERT_FALSE(HasFatalFailure());
    BareTheGround();
    ASSERT_FALSE(HasFatalFailure());
    CColourPicker* colours = Backdrop()->ColourPicker();
    ASSERT_NE(colours, nullptr);
    // Two strokes on the painting: undo takes the second away.
    const gCRect strokes(230, 430, 620, 720);
    const std::vector<uint32_t> bare = ShownIn(strokes);
    Stroke({250, 450}, {600, 560}, 40);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<uint32_t> oneStroke = ShownIn(strokes);
    Stroke({250, 620}, {600, 700}, 40);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<uint32_t> twoStrokes = ShownIn(strokes);
    ASSERT_FALSE(oneStroke == bare) << "the first stroke painted";
    ASSERT_FALSE(twoStrokes == oneStroke) << "the second stroke painted";
    CWidget* canvas = Backdrop()->CanvasWidget();
    const gCRect place = canvas->Rect();

    constexpr uint32_t kScale = eCmdDisplayScale;
    const struct {
        const char* name;
        uint32_t button;
        std::function<void()> before;
        std::function<void()> expect;
    } kCases[] = {
        {"zoom in", CMenuBar::kZoomInButtonID, [] {}, [&] { EXPECT_EQ(Real(kScale), 2.0f); }},
        {"zoom out", CMenuBar::kZoomOutButtonID, [] {}, [&] { EXPECT_EQ(Real(kScale), 0.75f); }},
        {"the colour picker's type", CColourPicker::kTypeID,
         [&] { ASSERT_EQ(colours->SetPickerType(0), eNoError); },
         [&] { EXPECT_EQ(colours->Type(), 1); }},
        {"undo", CMenuBar::kUndoButtonID,
         [&] {
             CInputScript(*program).Key('y').Run(); // the second stroke back, if undone
             ASSERT_TRUE(ShownIn(strokes) == twoStrokes);
         },
         [&] { EXPECT_TRUE(ShownIn(strokes) == oneStroke) << "the second stroke is not undone"; }},
    };
    for (const auto& c : kCases) {
        for (const bool clickElsewhere : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (clickElsewhere ? ", then a click elsewhere" : ""));
            // At 100 %, the painting where the strokes were painted (a zoom
            // there and back may leave it a pixel off).
            SetReal(kScale, 1.0f);
            ASSERT_EQ(canvas->SetPosition(place.left, place.top, 1), eNoError);
            c.before();
            ASSERT_FALSE(HasFatalFailure());
            CInputScript script(*program);
            Tap(script, MiddleOf(c.button));
            if (clickElsewhere) {
                Tap(script, Ground());
            }
            script.Run();
            c.expect();
            EXPECT_EQ(Backdrop()->ModalCount(), 0);
        }
    }
    EXPECT_TRUE(program->m_aAlerts.empty());
}

// The pressure button: a tap opens the pop-up, also when a click outside it
// follows at once (that click then closes it, keeping the weight exactly:
// ten times over, it does not creep); no drag is read into the tap from the
// later click's release. The grip dragged while a right press comes and
// goes follows the left drag to its own release.
TEST_F(QueuedPressRun, APressureTapOpensThePopUpAndTheGripFollowsItsOwnDrag) {
    StartProgram();
    ASSERT_FALSE(HasFatalFailure());
    BareTheGround();
    ASSERT_FALSE(HasFatalFailure());
    const float kept = Real(eCmdPressureWeight); // the tablet's, for the whole process
    CWidget* popup = Backdrop()->FindByID(CBrushPicker::kPressurePopupID);
    ASSERT_NE(popup, nullptr);
    const gCPoint button = MiddleOf(CBrushPicker::kPressureButtonID);
    ASSERT_GT(Ground().x - button.x, 200);
    const auto tapThenElsewhere = [&] {
        CInputScript script(*program);
        Tap(Tap(script, button), Ground()).Run();
    };
    const auto tenTimes = [&] {
        for (int32_t i = 0; i < 10; ++i) {
            tapThenElsewhere();
        }
    };
    // The grip stands at 1 + 193 x weight, halves away: 98 for 0.5, 59 for
    // 0.3; the weight at x is (x - 1) / 193.
    const struct {
        const char* name;
        std::function<void()> hand;
        float from;
        float weight;
        bool popupUp;
    } kCases[] = {
        {"a tap", [&] { TapAt(button); }, 0.5f, 0.5f, true},
        {"a tap, then a click elsewhere", tapThenElsewhere, 0.5f, 0.5f, false},
        {"ten taps, each followed by a click elsewhere", tenTimes, 0.5f, 0.5f, false},
        {"ten taps at 0.3, each followed by a click elsewhere", tenTimes, 0.3f, 0.3f, false},
        {"the grip dragged 40 right, a right press made and let go after it",
         [&] {
             TapAt(button);
             ASSERT_EQ(popup->Visible(), 1);
             const gCPoint grip = MiddleOf(CBrushPicker::kGripID);
             const auto right = [grip](int32_t dx) { return gCPoint(grip.x + dx, grip.y); };
             CInputScript(*program)
                 .Move(grip)
                 .Press(grip)
                 .Move(right(10))
                 .Move(right(20))
                 .Press(right(20), kButtonSecondary)
                 .Move(right(30))
                 .Move(right(40))
                 .Release(right(40))
                 .Move(right(80))
                 .Release(right(80), kButtonSecondary)
                 .Run();
         },
         0.5f, 137.0f / 193.0f, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SetReal(eCmdPressureWeight, c.from);
        ASSERT_FALSE(HasFatalFailure());
        c.hand();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_NEAR(Real(eCmdPressureWeight), c.weight, 1e-6);
        EXPECT_EQ(popup->Visible(), c.popupUp ? 1 : 0);
        if (popup->Visible()) {
            CInputScript(*program).Key(kKeyCodeEscape).Run();
        }
        EXPECT_EQ(Backdrop()->ModalCount(), 0);
        EXPECT_EQ(Backdrop()->PanelsHidden(), 0);
    }
    SetReal(eCmdPressureWeight, kept);
    EXPECT_TRUE(program->m_aAlerts.empty());
}

// A drag that came whole with its release moves the painting by the drag:
// the right button's on the painting (no panels toggled), the left
// button's on the pan controls. A right click alone still toggles the
// panels and moves nothing.
TEST_F(QueuedPressRun, AWholeDragPansThePaintingAndARightClickTogglesThePanels) {
    StartProgram();
    ASSERT_FALSE(HasFatalFailure());
    CWidget* canvas = Backdrop()->CanvasWidget();
    const gCPoint pan = MiddleOf(CMenuBar::kPanButtonID);
    const struct {
        const char* name;
        std::function<void()> hand;
        gCPoint moved;
        bool toggled;
    } kCases[] = {
        {"a right drag on the painting",
         [&] {
             CInputScript(*program)
                 .Move({600, 600})
                 .Drag({600, 600}, {700, 660}, 5, kNoPenPressure, kNoPenPressure, kButtonSecondary)
                 .Run();
         },
         {100, 60},
         false},
        {"a right click on the painting",
         [&] {
             CInputScript(*program).Move({600, 600}).Click({600, 600}, kButtonSecondary).Run();
         },
         {0, 0},
         true},
        {"a drag on the pan controls",
         [&] {
             TapAt(pan);
             ASSERT_EQ(Backdrop()->TopModal(), Backdrop()->PanControls());
             CInputScript(*program).Move({300, 600}).Drag({300, 600}, {400, 660}, 5).Run();
             EXPECT_EQ(Backdrop()->TopModal(), Backdrop()->PanControls()) << "they stay up";
             CInputScript(*program).Key(kKeyCodeEscape).Run();
         },
         {100, 60},
         false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The painting back at its place. Moved by (100, 60), its top-left
        // stays short of the window's middle and its bottom-right beyond
        // it: the constraint to the window leaves it there.
        ASSERT_EQ(canvas->SetPosition(-64, -77, 1), eNoError);
        const gCRect was = canvas->Rect();
        ASSERT_LE(was.left + 100, Backdrop()->Width() / 2);
        ASSERT_LE(was.top + 60, Backdrop()->Height() / 2);
        ASSERT_GE(was.right + 100, Backdrop()->Width() / 2);
        ASSERT_GE(was.bottom + 60, Backdrop()->Height() / 2);
        const int32_t hidden = Backdrop()->PanelsHidden();
        c.hand();
        ASSERT_FALSE(HasFatalFailure());
        const gCRect now = canvas->Rect();
        EXPECT_EQ(now.left - was.left, c.moved.x);
        EXPECT_EQ(now.top - was.top, c.moved.y);
        EXPECT_EQ(Backdrop()->PanelsHidden() != hidden, c.toggled);
        EXPECT_EQ(Backdrop()->ModalCount(), 0);
        if (Backdrop()->PanelsHidden()) {
            CInputScript(*program).Click({600, 600}, kButtonSecondary).Run();
        }
    }
    EXPECT_TRUE(program->m_aAlerts.empty());
}

// The brush preview dragged 40 pixels right, every record queued at once:
// a percent every two pixels past the first place beyond the start (3
// pixels), as the same drag held and followed; also when the release comes
// apart from the last move.
TEST_F(QueuedPressRun, AWholeDragOnThePreviewSizesTheBrush) {
    StartProgram();
    ASSERT_FALSE(HasFatalFailure());
    const gCPoint from = MiddleOf(CBrushPicker::kPreviewID);
    const auto right = [from](int32_t dx) { return gCPoint(from.x + dx, from.y); };
    const struct {
        const char* name;
        std::function<void(CInputScript&)> hand;
        float size; // from 30 %
    } kCases[] = {
        {"moved a pixel at a time", [&](CInputScript& s) { s.Drag(from, right(40), 40); }, 0.48f},
        {"released 30 pixels past its last move",
         [&](CInputScript& s) { s.Press(from).Move(right(10)).Release(right(40)); }, 0.45f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SetReal(eCmdToolLinearSize, 0.3f);
        ASSERT_FALSE(HasFatalFailure());
        CInputScript script(*program);
        script.Move(from);
        c.hand(script);
        script.Run();
        EXPECT_NEAR(Real(eCmdToolLinearSize), c.size, 1e-5);
        EXPECT_EQ(Backdrop()->ModalCount(), 0);
    }
    EXPECT_TRUE(program->m_aAlerts.empty());
}

// The zoom field, open: a drag across its text that came whole selects the
// text from the press to the release, also when the release comes apart
// from the last move.
TEST_F(QueuedPressRun, AWholeDragInTheZoomFieldSelects) {
    StartProgram();
    ASSERT_FALSE(HasFatalFailure());
    SetReal(eCmdDisplayScale, 1.0f);
    ASSERT_FALSE(HasFatalFailure());
    CTxEdWidget* field = Backdrop()->MenuBar()->ZoomEdit();
    ASSERT_NE(field, nullptr);
    const gCRect r = AreaOf(field);
    const gCPoint from(r.left + 1, Middle(r).y);
    const gCPoint to(r.right - 2, Middle(r).y);
    const struct {
        const char* name;
        std::function<void(CInputScript&)> hand;
    } kCases[] = {
        {"moved to its release", [&](CInputScript& s) { s.Drag(from, to, 6); }},
        {"released past its last move",
         [&](CInputScript& s) {
             s.Press(from).Move({from.x + 2, from.y}).Release(to);
         }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        TapAt(MiddleOf(CMenuBar::kZoomValueID));
        ASSERT_EQ(field->Visible(), 1);
        ASSERT_EQ(Backdrop()->TopModal(), field);
        CInputScript script(*program);
        script.Move(from);
        c.hand(script);
        script.Run();
        EXPECT_EQ(field->AnchorPos(), 0);
        EXPECT_EQ(field->CaretPos(), 3) << "\"100\" selected whole";
        EXPECT_EQ(Backdrop()->TopModal(), field) << "still open";
        CInputScript(*program).Key(kKeyCodeEscape).Run();
        EXPECT_EQ(Backdrop()->ModalCount(), 0);
    }
    EXPECT_TRUE(program->m_aAlerts.empty());
}

// With Alt, a press on the painting takes the screen colour where its
// button went up: also a tap that came with its release and a click after
// it, and a drag whose release came apart from its last move.
TEST_F(QueuedPressRun, AnAltPressPicksTheColourWhereItsButtonWentUp) {
    StartProgram();
    ASSERT_FALSE(HasFatalFailure());
    BareTheGround();
    ASSERT_FALSE(HasFatalFailure());
    Stroke({250, 450}, {600, 560}, 40);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Backdrop()->PassRedraw(), eNoError);
    const gCPoint paper(450, 680);
    const gCPoint paperToo(300, 640);
    const gCPoint stroke(425, 505); // on the stroke's line
    const uint32_t paperShown = uint32_t(Backdrop()->GetColourAtPoint(paper));
    const uint32_t strokeShown = uint32_t(Backdrop()->GetColourAtPoint(stroke));
    ASSERT_NE(paperShown, strokeShown);
    ASSERT_NE(uint32_t(Backdrop()->GetColourAtPoint(paperToo)), strokeShown);
    // The pointer brought there first, Alt held throughout.
    constexpr uint32_t kAlt = kModOption;
    const auto altPress = [](CInputScript& s, gCPoint at) -> CInputScript& {
        return s.Move(at, kAlt).Press(at, kButtonPrimary, kAlt);
    };
    const struct {
        const char* name;
        std::function<void(CInputScript&)> hand;
        uint32_t colour;
    } kCases[] = {
        {"a tap",
         [&](CInputScript& s) { altPress(s, stroke).Release(stroke, kButtonPrimary, kAlt); },
         strokeShown},
        {"a tap, then a click on the ground",
         [&](CInputScript& s) {
             Tap(altPress(s, paper).Release(paper, kButtonPrimary, kAlt), Ground());
         },
         paperShown},
        {"a drag released past its last move",
         [&](CInputScript& s) {
             altPress(s, paper).Move(paperToo, kAlt).Release(stroke, kButtonPrimary, kAlt);
         },
         strokeShown},
    };
    CSMKBackbone* backbone = CSMKBackbone::Registered();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        constexpr uint32_t kGreen = 0xFF00FF00u;
        ASSERT_EQ(backbone->ProcessData(eMsgPaintColour, this, int64_t(kGreen), 1), 0);
        ASSERT_EQ(uint32_t(backbone->CurrentColour()), kGreen);
        CInputScript script(*program);
        c.hand(script);
        script.Run();
        EXPECT_EQ(uint32_t(backbone->CurrentColour()), c.colour);
        EXPECT_EQ(Backdrop()->ModalCount(), 0);
    }
    EXPECT_TRUE(program->m_aAlerts.empty());
}

// A drag of thousands of moves that came whole with its release, made while
// the program was busy: each loop that follows it reads on to where the
// press's records have come and draws once, so the drag ends in a few looks
// (idle ticks), not one for each move, and ends where a slow hand's would.
// The right button's pan on the painting, the brush preview's size and the
// colour picker's main area.
TEST_F(QueuedPressRun, AWholeDragOfThousandsOfMovesEndsInAFewLooks) {
    StartProgram();
    ASSERT_FALSE(HasFatalFailure());
    CWidget* canvas = Backdrop()->CanvasWidget();
    CSMKBackbone* backbone = CSMKBackbone::Registered();
    CWidget* main = Backdrop()->FindByID(CColourPicker::kMainID);
    ASSERT_NE(main, nullptr);
    const gCRect mainArea = AreaOf(main);
    ASSERT_GT(mainArea.Width(), 40);
    ASSERT_GT(mainArea.Height(), 20);
    constexpr int32_t kMoves = 3000;
    constexpr int32_t kFewLooks = 10;
    // kMoves one-pixel moves right of `from`, back and forth over `span`
    // pixels, then on to `to` and the release there.
    const auto drag = [&](gCPoint from, int32_t span, gCPoint to, int32_t button) {
        CInputScript script(*program);
        script.Move(from).Press(from, button);
        for (int32_t i = 1; i <= kMoves; ++i) {
            const int32_t phase = i % (2 * span);
            script.Move(gCPoint(from.x + (phase <= span ? phase : 2 * span - phase), from.y));
        }
        script.Move(to).Release(to, button);
        const int32_t idles = program->m_nIdles;
        script.Run();
        return program->m_nIdles - idles;
    };
    const gCPoint preview = MiddleOf(CBrushPicker::kPreviewID);
    const gCPoint colourFrom(mainArea.left + 5, Middle(mainArea).y);
    const gCPoint colourTo(mainArea.right - 8, mainArea.top + 6);
    uint32_t colourAtTo = 0;
    const struct {
        const char* name;
        std::function<void()> before;
        std::function<int32_t()> hand;
        std::function<void()> expect;
    } kCases[] = {
        {"the right button's pan", [&] { ASSERT_EQ(canvas->SetPosition(-64, -77, 1), eNoError); },
         [&] {
             return drag({600, 600}, 100, {700, 660}, kButtonSecondary);
         },
         [&] {
             EXPECT_EQ(canvas->Rect().left, -64 + 100);
             EXPECT_EQ(canvas->Rect().top, -77 + 60);
             EXPECT_EQ(Backdrop()->PanelsHidden(), 0);
         }},
        // A percent every two pixels past the first place beyond the start
        // (3 pixels): (40 - 3) / 2 = 18 from 30 %.
        {"the brush preview's size", [&] { SetReal(eCmdToolLinearSize, 0.3f); },
         [&] { return drag(preview, 100, gCPoint(preview.x + 40, preview.y), kButtonPrimary); },
         [&] { EXPECT_NEAR(Real(eCmdToolLinearSize), 0.48f, 1e-5); }},
        // The colour a tap where the drag ended takes.
        {"the colour picker's main area",
         [&] {
             TapAt(colourTo);
             colourAtTo = uint32_t(backbone->CurrentColour());
             TapAt(colourFrom);
             ASSERT_NE(uint32_t(backbone->CurrentColour()), colourAtTo);
         },
         [&] { return drag(colourFrom, mainArea.Width() - 10, colourTo, kButtonPrimary); },
         [&] { EXPECT_EQ(uint32_t(backbone->CurrentColour()), colourAtTo); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        c.before();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_LE(c.hand(), kFewLooks) << "looks for " << kMoves << " moves";
        c.expect();
        EXPECT_EQ(Backdrop()->ModalCount(), 0);
    }
    EXPECT_TRUE(program->m_aAlerts.empty());
}

// A right drag on the painting whose moves come faster than the program
// draws: fifty come during each look's draw, 2,000 in all, then the
// release. Each look follows the pan to where the pointer is now, so the
// painting is where the hand left it within a look or two of the release,
// never thousands of looks behind.
TEST_F(QueuedPressRun, ADragWhoseMovesComeFasterThanItDrawsKeepsUp) {
    StartProgram();
    ASSERT_FALSE(HasFatalFailure());
    CWidget* canvas = Backdrop()->CanvasWidget();
    ASSERT_EQ(canvas->SetPosition(-64, -77, 1), eNoError);
    const gCPoint from(600, 600);
    constexpr int32_t kMoves = 2000;
    constexpr int32_t kPerLook = 50;
    int32_t sent = 0;
    int32_t looksAfterRelease = -1;
    program->m_OnIdle = [&] {
        if (looksAfterRelease >= 0) {
            ++looksAfterRelease;
            return;
        }
        CInputScript script(*program); // queued, handled in its turn
        for (int32_t i = 0; i < kPerLook && sent < kMoves; ++i) {
            ++sent;
            const int32_t phase = sent % 200; // out 100 and back
            script.Move(gCPoint(from.x + (phase <= 100 ? phase : 200 - phase), from.y + 1));
        }
        if (sent == kMoves) {
            script.Release(gCPoint(from.x + 30, from.y + 20), kButtonSecondary);
            looksAfterRelease = 0;
        }
    };
    const int32_t idles = program->m_nIdles;
    CInputScript(*program).Move(from).Press(from, kButtonSecondary).Run();
    program->m_OnIdle = nullptr;
    EXPECT_EQ(sent, kMoves);
    EXPECT_LE(looksAfterRelease, 2);
    EXPECT_LE(program->m_nIdles - idles, kMoves / kPerLook + 4);
    EXPECT_EQ(canvas->Rect().left, -64 + 30);
    EXPECT_EQ(canvas->Rect().top, -77 + 20);
    EXPECT_EQ(Backdrop()->PanelsHidden(), 0);
    EXPECT_EQ(Backdrop()->ModalCount(), 0);
    EXPECT_TRUE(program->m_aAlerts.empty());
}

// A press whose pointer went past where a drag starts and came back before
// the next look is a drag all the same, whatever the looks saw: the
// right button pans (there and back) and toggles no panels, the pressure
// button sets the weight (there and back) and opens no pop-up, and the
// brush preview sizes from the first place past its start.
TEST_F(QueuedPressRun, APressThatWentPastItsDragStartAndCameBackIsADrag) {
    StartProgram();
    ASSERT_FALSE(HasFatalFailure());
    BareTheGround();
    ASSERT_FALSE(HasFatalFailure());
    CWidget* canvas = Backdrop()->CanvasWidget();
    CWidget* popup = Backdrop()->FindByID(CBrushPicker::kPressurePopupID);
    ASSERT_NE(popup, nullptr);
    const float kept = Real(eCmdPressureWeight); // the tablet's, for the whole process
    // Out 10 pixels right and back, the release where the press was.
    const auto outAndBack = [&](gCPoint at, int32_t button) {
        CInputScript script(*program);
        script.Move(at).Press(at, button);
        for (const int32_t dx : {4, 10, 4}) {
            script.Move(gCPoint(at.x + dx, at.y));
        }
        script.Move(at).Release(at, button).Run();
    };
    const gCPoint painting(600, 700);
    gCPoint onPainting = painting;
    ASSERT_EQ(Backdrop()->WidgetAtPoint(onPainting), canvas);
    const struct {
        const char* name;
        std::function<void()> hand;
        std::function<void()> expect;
    } kCases[] = {
        {"the right button on the painting", [&] { outAndBack(painting, kButtonSecondary); },
         [&] { EXPECT_EQ(Backdrop()->PanelsHidden(), 0); }},
        {"the pressure button",
         [&] {
             SetReal(eCmdPressureWeight, 0.5f);
             outAndBack(MiddleOf(CBrushPicker::kPressureButtonID), kButtonPrimary);
         },
         [&] {
             EXPECT_EQ(popup->Visible(), 0);
             EXPECT_NEAR(Real(eCmdPressureWeight), 0.5f, 1e-6);
         }},
        // From 30 %, back 4 pixels short of the first place past the start
        // (2 pixels): -4 / 2 = -2 percent.
        {"the brush preview",
         [&] {
             SetReal(eCmdToolLinearSize, 0.3f);
             outAndBack(MiddleOf(CBrushPicker::kPreviewID), kButtonPrimary);
         },
         [&] { EXPECT_NEAR(Real(eCmdToolLinearSize), 0.28f, 1e-5); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const gCRect was = canvas->Rect();
        c.hand();
        ASSERT_FALSE(HasFatalFailure());
        c.expect();
        EXPECT_EQ(canvas->Rect(), was);
        EXPECT_EQ(Backdrop()->ModalCount(), 0);
        if (popup->Visible()) {
            CInputScript(*program).Key(kKeyCodeEscape).Run();
        }
        if (Backdrop()->PanelsHidden()) {
            CInputScript(*program).Click(painting, kButtonSecondary).Run();
        }
    }
    SetReal(eCmdPressureWeight, kept);
    EXPECT_TRUE(program->m_aAlerts.empty());
}

} // namespace
