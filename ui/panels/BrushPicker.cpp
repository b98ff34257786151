#include "ui/panels/BrushPicker.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>

#include "foundation/MessageIds.h"
#include "foundation/Rounding.h"
#include "foundation/ScopeGuards.h"
#include "foundation/Timing.h"
#include "foundation/gCString.h"
#include "paint/ChannelValue.h"
#include "paint/canvas/ProxyCanvas.h"
#include "text/TxWidget.h"
#include "ui/panels/PanelHighlight.h"
#include "ui/panels/PanelSupport.h"
#include "widgets/Backdrop.h"
#include "widgets/ImWidget.h"
#include "widgets/Widget.h"

namespace {

constexpr int32_t kClickSound = 0;
// A preview drag begins past this many pixels across; it then moves the
// size by one percent for every two pixels.
constexpr int32_t kDragStart = 2;
// A press on the pressure button turns into a drag past this many pixels.
constexpr int32_t kPressureDragStart = 5;
// The pop-up stands this far left of and above the pressure button.
constexpr int32_t kPopupLeft = 44;
constexpr int32_t kPopupUp = 4;
// The step buttons' auto-repeat: the first repeat after 400 ms, then each
// 10 ms sooner from 250 ms, never sooner than every 40 ms.
constexpr float kFirstRepeat = 400.0f;
constexpr float kSecondRepeat = 260.0f;
constexpr float kRepeatSpeedUp = 10.0f;
constexpr float kFastestBeforeLast = 50.0f;
// The style button's fade: 0.5 ms a step of 1, 0 to 255.
constexpr float kStyleStepInterval = 0.5f;
constexpr float kStyleShown = 255.0f;
// The images of the style button: the pencils' two styles, then the
// knife's.
constexpr int32_t kKnifeImages = 2;

using PanelSupport::ButtonHeld;
using PanelSupport::Cursor;
using PanelSupport::GiveStep;
using PanelSupport::Heartbeat;
using PanelSupport::ReleasePoint;
using PanelSupport::WaitForInput;
using PanelSupport::WentPast;

float Clamped01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

int32_t GripX(float weight) {
    return int32_t(
        RoundHalfAway(float(CBrushPicker::kGripLeft) + CBrushPicker::kGripScale * weight));
}

// The weight the grip's place stands for; GripX's inverse.
float WeightAtGrip(int32_t x) {
    return float(x - CBrushPicker::kGripLeft) / CBrushPicker::kGripScale;
}

} // namespace

int32_t CBrushPicker::ButtonOfTool(int32_t tool) {
    for (int32_t i = 0; i < kToolButtons; ++i) {
        if (kToolOfButton[i] == tool) {
            return i;
        }
    }
    return -1;
}

CBrushPicker::CBrushPicker(CBackdrop* backdrop) : m_pBackdrop(backdrop) {}

CBrushPicker::~CBrushPicker() {
    // The preview widget stays with the backdrop's tree: it no longer draws
    // through the preview canvas that goes now.
    if (m_pPreview) {
        if (CWidget* preview = m_pPreview->CanvasWidget()) {
            preview->SetRenderProc(nullptr, nullptr);
        }
    }
}

CWidget* CBrushPicker::ToolButton(int32_t index) const {
    return index >= 0 && index < m_aToolButtons.GetSize() ? m_aToolButtons[index] : nullptr;
}

error CBrushPicker::SetupRoot() {
    m_pRoot = m_pBackdrop ? CWidget::CreateFromRes(int32_t(kRootID), nullptr, nullptr) : nullptr;
    if (const error e = PanelSupport::AddRoot(m_pBackdrop, m_pRoot)) {
        return e;
    }
    m_aToolButtons.RemoveAll();
    for (int32_t i = 0; i < kToolButtons; ++i) {
        CWidget* button = m_pRoot->FindByID(kFirstToolID + uint32_t(i));
        if (!button) {
            return eResourceNotFound;
        }
        if (const error e = m_aToolButtons.Add(button)) {
            return e;
        }
        if (const error e = GiveStep(button, 100.0f, 100.0f, 1.0f)) {
            return e;
        }
        button->SetHeartbeat(&CBrushPicker::ToolHeart, this);
        button->SetButtonDownL(&CBrushPicker::ToolClick, this);
        (void)button->SetUserData(0, 0); // index 0 always exists
    }
    CWidget* pressure = m_pRoot->FindByID(kPressureButtonID);
    if (!pressure) {
        return eResourceNotFound;
    }
    pressure->SetButtonDownL(&CBrushPicker::PressureClick, this);

    m_pPressurePopup = m_pBackdrop->FindByID(kPressurePopupID);
    if (!m_pPressurePopup) {
        return eResourceNotFound;
    }
    m_pPressurePopup->SetKeyDown(&CBrushPicker::PressureKey, this);
    m_pPressurePopup->SetMessage(&CBrushPicker::PressureMessage, this);
    CWidget* grip = m_pPressurePopup->FindByID(kGripID);
    if (!grip) {
        return eResourceNotFound;
    }
    grip->SetButtonDownL(&CBrushPicker::PressureGripClick, this);
    {
        CWidget* track = m_pPressurePopup->Child(0);
        CWidget* label = m_pPressurePopup->Child(1);
        if (!track || !label) {
            return eResourceNotFound;
        }
        (void)m_pPressurePopup->SetSize(track->Width() + label->Width() + 30,
                                        m_pPressurePopup->Height(), 0); // only marks
    }

    CWidget* preview = m_pBackdrop->FindByID(kPreviewID);
    if (!preview || !preview->Parent()) {
        return eResourceNotFound;
    }
    preview->SetButtonDownL(&CBrushPicker::BrushSizeLDown, this);
    m_pSizeText = dynamic_cast<CTxWidget*>(preview->Parent()->FindByID(kSizeTextID));
    if (!m_pSizeText) {
        return eResourceNotFound;
    }
    for (const uint32_t id : {kSmallerID, kLargerID}) {
        CWidget* step = preview->Parent()->FindByID(id);
        if (!step) {
            return eResourceNotFound;
        }
        step->SetButtonDownL(&CBrushPicker::BrushSizeButton, this);
    }
    m_pPreview.reset(new (std::nothrow) CProxyCanvas);
    if (!m_pPreview) {
        return eCreateFailed;
    }
    if (const error e = m_pPreview->Initialise()) {
        return e;
    }
    if (const error e = m_pPreview->SetupCanvasWidget(preview)) {
        return e;
    }

    CWidget* hide = m_pRoot->FindByID(kHideID);
    if (!hide) {
        return eResourceNotFound;
    }
    hide->SetButtonDownL(&CBrushPicker::HideClick, this);

    m_pStyleButton = dynamic_cast<CImWidget*>(m_pRoot->FindByID(kStyleID));
    if (!m_pStyleButton) {
        return eResourceNotFound;
    }
    if (const error e = GiveStep(m_pStyleButton, 0.0f, 0.0f, kStyleStepInterval)) {
        return e;
    }
    m_pStyleButton->SetHeartbeat(&CBrushPicker::StyleHeart, this);
    m_pStyleButton->SetButtonDownL(&CBrushPicker::StyleClick, this);
    return eNoError;
}

int32_t CBrushPicker::ProcessData(uint32_t id, const void* sender, int64_t value, int32_t set) {
    switch (id) {
    case eCmdSelectTool: {
        const int32_t tool = int32_t(value);
        const int32_t lit = ButtonOfTool(tool);
        if (lit < 0) {
            return 0;
        }
        (void)UpdateSizePercent(-1.0f, 0); // a read-out that cannot ask keeps its text
        for (int32_t i = 0; i < m_aToolButtons.GetSize(); ++i) {
            (void)m_aToolButtons[i]->SetUserData(0, i == lit ? 1 : 0);
        }
        if (m_pPreview) {
            if (const int32_t e = m_pPreview->ProcessData(id, sender, value, set)) {
                return e;
            }
            if (const error e = ShowPreview()) {
                return e;
            }
        }
        return ShowStylePicker(tool == 1 || tool == 6 ? 1 : 0, 1);
    }
    case eCmdPressureWeight:
        return ShowPreview();
    case eCmdToolLinearSize:
        if (const error e = ShowPreview()) {
            return e;
        }
        if (const float* size = ChannelPointer<float>(value)) {
            return UpdateSizePercent(*size, 1);
        }
        return 0;
    case eCmdToolStyle:
        if (const error e = ShowPreview()) {
            return e;
        }
        if (const int32_t* style = ChannelPointer<int32_t>(value)) {
            return UpdateToolStyle(*style, 1);
        }
        return 0;
    default:
        return 0;
    }
}

error CBrushPicker::ShowPreview() {
    if (!m_pPreview) {
        return eNoError;
    }
    // The preview clears itself before it paints its sample and would show
    // the bare paper at once, then leave the sample waiting for some later
    // redraw: the window is held back while it paints, then shown.
    const int32_t prevented = m_pBackdrop->RedrawPrevented();
    m_pBackdrop->SetRedrawPrevented(1);
    const error painted = m_pPreview->RenderBrushProxy(0);
    m_pBackdrop->SetRedrawPrevented(prevented);
    if (CWidget* preview = m_pPreview->CanvasWidget()) {
        (void)preview->InvalidateClient(1); // a failed redraw stays dirty for the next
    }
    return painted;
}

error CBrushPicker::ShowStylePicker(int32_t show, int32_t) {
    CTimeStep* step = m_pStyleButton ? PanelHighlight::TimeStepOf(m_pStyleButton) : nullptr;
    if (!step) {
        return eNoError;
    }
    if (!show) {
        PanelHighlight::Retarget(*step, 0.0f, kStyleStepInterval);
        return eNoError;
    }
    int32_t style = 0;
    if (const int32_t e = GetBackboneData(eCmdToolStyle, this, ChannelValueOf(&style))) {
        return error(e);
    }
    (void)UpdateToolStyle(style, 0); // a type that cannot be asked leaves the image
    PanelHighlight::Retarget(*step, kStyleShown, kStyleStepInterval);
    return eNoError;
}

error CBrushPicker::UpdateToolStyle(int32_t style, int32_t redraw) {
    if (!m_pStyleButton) {
        return eNoError;
    }
    int32_t type = -1;
    if (const int32_t e = GetBackboneData(eCmdGetToolType, this, ChannelValueOf(&type))) {
        return error(e);
    }
    if (type == 1) {
        return m_pStyleButton->SetImage(style, 0, redraw);
    }
    if (type == 6) {
        return m_pStyleButton->SetImage(style + kKnifeImages, 0, redraw);
    }
    return eNoError;
}

error CBrushPicker::UpdateSizePercent(float size, int32_t redraw) {
    if (size == -1.0f) {
        if (const int32_t e = GetBackboneData(eCmdToolLinearSize, this, ChannelValueOf(&size))) {
            return error(e);
        }
    }
    if (!m_pSizeText) {
        return eNoError;
    }
    const int32_t percent = std::max(1, RoundToInt32(size * 100.0f, 1, 100));
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", percent);
    gCString string;
    if (const error e = string.CopyString(text)) {
        return e;
    }
    if (const error e = m_pSizeText->SetText(string, 1, 0)) {
        return e;
    }
    return m_pSizeText->AlphaChanged(redraw);
}

error CBrushPicker::ToolHeart(void*, CWidget* widget) {
    return PanelHighlight::Beat(PanelHighlight::kTool, widget);
}

error CBrushPicker::StyleHeart(void*, CWidget* widget) {
    CTimeStep* step = PanelHighlight::TimeStepOf(widget);
    if (!step) {
        return eNoError;
    }
    const float value = step->m_fRunning ? step->CalcVal() : step->m_rCurrent;
    const int32_t opacity = RoundToInt32(value, 0, 255);
    if (int32_t(widget->Opacity()) != opacity) {
        return widget->SetOpacity(uint32_t(opacity), 1);
    }
    return eNoError;
}

bool CBrushPicker::PressConfirmed(CWidget* widget) {
    return PanelSupport::Confirmed(m_pBackdrop, widget);
}

error CBrushPicker::ToolClick(void* user, CWidget* widget, CWidget*& taker, gCPoint&) {
    auto* picker = static_cast<CBrushPicker*>(user);
    taker = widget;
    if (!picker->PressConfirmed(widget)) {
        return eNoError;
    }
    const int32_t index = int32_t(widget->GetResID()) - int32_t(kFirstToolID);
    if (index < 0 || index >= kToolButtons) {
        return eNoError;
    }
    (void)picker->SetUIData(eCmdPlaySound, picker, kClickSound); // a silent click still counts
    return error(picker->SetBackboneData(eCmdSelectTool, picker, kToolOfButton[index]));
}

bool CBrushPicker::StyleShown() const {
    const CTimeStep* step = m_pStyleButton ? PanelHighlight::TimeStepOf(m_pStyleButton) : nullptr;
    return step && step->m_rTarget == kStyleShown;
}

error CBrushPicker::StyleClick(void* user, CWidget* widget, CWidget*& taker, gCPoint&) {
    auto* picker = static_cast<CBrushPicker*>(user);
    taker = widget;
    // Hidden, the button still takes the pointer (at opacity 0, as every
    // overlay does), but its place shows bare glass: a press there is
    // taken and changes nothing, even when the tool changes while it is
    // held.
    if (!picker->StyleShown() || !picker->PressConfirmed(widget) || !picker->StyleShown()) {
        return eNoError;
    }
    int32_t style = 0;
    if (const int32_t e = picker->GetBackboneData(eCmdToolStyle, picker, ChannelValueOf(&style))) {
        return error(e);
    }
    style = style == 0 ? 1 : 0;
    return error(picker->SetBackboneData(eCmdToolStyle, picker, ChannelValueOf(&style)));
}

error CBrushPicker::BrushSizeLDown(void* user, CWidget* widget, CWidget*& taker, gCPoint& point) {
    auto* picker = static_cast<CBrushPicker*>(user);
    taker = widget;
    float start = 0.0f;
    if (const int32_t e =
            picker->GetBackboneData(eCmdToolLinearSize, picker, ChannelValueOf(&start))) {
        return error(e);
    }
    const gCPoint press = point;
    if (const error e = picker->m_pBackdrop->DoModal(widget)) {
        return e;
    }
    error result = eNoError;
    bool dragging = false;
    int32_t origin = 0;
    int32_t last = 0;
    // The pointer at the desktop point: past the start the press is a drag,
    // measured from the first place past it (where the pointer went past
    // between two looks, or this one), and each new place sets the size.
    // False once a set failed.
    const auto follow = [&](gCPoint at) {
        widget->DesktopToLocal(at);
        if (!dragging) {
            gCPoint first;
            if (WentPast(kDragStart, first)) {
                widget->DesktopToLocal(first);
            } else if (std::abs(at.x - press.x) > kDragStart) {
                first = at;
            } else {
                return true;
            }
            dragging = true;
            origin = last = first.x;
        }
        if (at.x == last) {
            return true;
        }
        last = at.x;
        float size = Clamped01(start + 0.01f * float((at.x - origin) / 2));
        if (const int32_t e =
                picker->SetBackboneData(eCmdToolLinearSize, picker, ChannelValueOf(&size))) {
            result = error(e);
            return false;
        }
        return true;
    };
    bool following = true;
    while (following && ButtonHeld()) {
        Heartbeat();
        following = follow(Cursor());
    }
    if (following) {
        // The drag ends where the button went up, also past its last move.
        (void)follow(ReleasePoint()); // a failed set is in result
    }
    if (picker->m_pBackdrop->TopModal() == widget) {
        picker->m_pBackdrop->EndModal();
    }
    return result;
}

bool CBrushPicker::StepSize(float& size, float step) {
    float next = Clamped01(size + step);
    if (SetBackboneData(eCmdToolLinearSize, this, ChannelValueOf(&next)) != 0) {
        return false;
    }
    size = next;
    return true;
}

error CBrushPicker::BrushSizeButton(void* user, CWidget* widget, CWidget*& taker, gCPoint&) {
    auto* picker = static_cast<CBrushPicker*>(user);
    taker = widget;
    float size = 0.0f;
    if (const int32_t e =
            picker->GetBackboneData(eCmdToolLinearSize, picker, ChannelValueOf(&size))) {
        return error(e);
    }
    const float step = uint32_t(widget->GetResID()) == kLargerID ? 0.01f : -0.01f;
    CTimeTrack track(0.0f, 1.0f, kFirstRepeat, 0.0f, CTimeTrack::eOnce, 0);
    float next = kSecondRepeat;
    if (const error e = picker->m_pBackdrop->DoModal(widget)) {
        return e;
    }
    // Every press steps once, also one whose release came with it (a tap,
    // or a click on a busy program): the loop below only repeats while the
    // button is held.
    if (picker->StepSize(size, step)) {
        track.m_fRunning = 1;
        track.m_StartTime = CTimer();
    }
    while (ButtonHeld()) {
        Heartbeat();
        const float value = track.m_fRunning ? track.CalcVal() : 1.0f;
        if (value == 1.0f && picker->StepSize(size, step)) {
            if (!(next < kFastestBeforeLast)) {
                next -= kRepeatSpeedUp;
            }
            track.m_rPeriod = next;
            track.m_fRunning = 1;
            track.m_StartTime = CTimer();
        }
    }
    if (picker->m_pBackdrop->TopModal() == widget) {
        picker->m_pBackdrop->EndModal();
    }
    return eNoError;
}

CWidget* CBrushPicker::Grip() const {
    return m_pPressurePopup ? m_pPressurePopup->FindByID(kGripID) : nullptr;
}

void CBrushPicker::SendGripWeight() {
    CWidget* grip = Grip();
    if (!grip) {
        return;
    }
    // A grip still where the weight put it keeps the weight as it is: its
    // place is the weight rounded to a pixel, and opening and closing the
    // pop-up changes nothing.
    float weight = 0.0f;
    const bool known = GetBackboneData(eCmdPressureWeight, this, ChannelValueOf(&weight)) == 0;
    if (!known || GripX(weight) != grip->Rect().left) {
        weight = WeightAtGrip(grip->Rect().left);
    }
    (void)SetBackboneData(eCmdPressureWeight, this, ChannelValueOf(&weight)); // kept as is
}

void CBrushPicker::ClosePopup() {
    if (!m_pPressurePopup) {
        return;
    }
    if (m_pBackdrop->TopModal() == m_pPressurePopup) {
        m_pBackdrop->EndModal();
    }
    (void)m_pPressurePopup->SetVisibility(0, 1); // a failed redraw stays dirty
}

error CBrushPicker::PressureClick(void* user, CWidget* widget, CWidget*& taker, gCPoint& point) {
    auto* picker = static_cast<CBrushPicker*>(user);
    taker = widget;
    CWidget* popup = picker->m_pPressurePopup;
    CWidget* grip = picker->Grip();
    if (!popup || !grip) {
        return eNoError;
    }
    float weight = 0.5f;
    if (const int32_t e =
            picker->GetBackboneData(eCmdPressureWeight, picker, ChannelValueOf(&weight))) {
        return error(e);
    }
    // Placing and raising only mark areas; the pop-up is drawn when shown.
    (void)grip->SetXPos(GripX(weight), 0);
    (void)popup->SetMeHighestPriority(0);
    gCPoint at(widget->Rect().left, widget->Rect().top);
    if (CWidget* parent = widget->Parent()) {
        parent->LocalToBackdrop(at);
    }
    (void)popup->SetYPos(at.y - kPopupUp, 0);
    (void)popup->SetXPos(at.x - kPopupLeft, 0);

    CBackdrop* backdrop = picker->m_pBackdrop;
    if (const error e = backdrop->DoModal(widget)) {
        return e;
    }
    // The drag is measured from the press, in the button's own terms.
    const gCPoint press = point;
    bool dragging = false;
    int32_t last = press.x;
    {
        std::optional<CHideCursor> hidden;
        // Follows the pointer at the desktop point; whether the press has
        // become a drag. The pop-up shows the grip while the button is held.
        const auto follow = [&](gCPoint at, bool held) {
            widget->DesktopToLocal(at);
            if (!dragging) {
                // Also a drag that went past the start between two looks
                // and came back.
                gCPoint first;
                if (std::abs(at.x - press.x) <= kPressureDragStart &&
                    !WentPast(kPressureDragStart, first)) {
                    return false;
                }
                dragging = true;
                if (held) {
                    hidden.emplace();
                    (void)popup->SetVisibility(1, 1);
                }
            }
            if (at.x != last) {
                weight = Clamped01(weight + float(at.x - last) / 100.0f);
                last = at.x;
                (void)grip->SetXPos(GripX(weight), 1);
                (void)picker->SetBackboneData(eCmdPressureWeight, picker, ChannelValueOf(&weight));
            }
            return true;
        };
        while (ButtonHeld()) {
            if (!follow(Cursor(), true)) {
                WaitForInput(); // nothing to animate yet: no spinning
                continue;
            }
            Heartbeat();
        }
        // A drag on a busy program may come whole with its release, unseen
        // by the loop: it is judged where the button went up.
        (void)follow(ReleasePoint(), false);
        if (backdrop->TopModal() == widget) {
            backdrop->EndModal();
        }
    } // the cursor comes back
    if (dragging) {
        if (popup->Visible()) {
            (void)popup->SetVisibility(0, 1);
        }
        (void)picker->SetBackboneData(eCmdPressureWeight, picker, ChannelValueOf(&weight));
        return eNoError;
    }
    (void)popup->SetVisibility(1, 1);
    (void)popup->SetFocus(0);
    return backdrop->DoModal(popup);
}

error CBrushPicker::PressureGripClick(void* user, CWidget* widget, CWidget*& taker,
                                      gCPoint& point) {
    auto* picker = static_cast<CBrushPicker*>(user);
    taker = widget;
    CBackdrop* backdrop = picker->m_pBackdrop;
    CHideCursor hidden;
    if (const error e = backdrop->DoModal(widget)) {
        return e;
    }
    const int32_t within = point.x;
    // The grip's place under the pointer at the desktop point.
    const auto gripAt = [&](gCPoint at) {
        if (CWidget* parent = widget->Parent()) {
            parent->DesktopToLocal(at);
        }
        return std::clamp(at.x - within, kGripLeft, kGripRight);
    };
    const auto place = [&](int32_t x) {
        (void)widget->SetXPos(x, 1);
        float weight = WeightAtGrip(x);
        (void)picker->SetBackboneData(eCmdPressureWeight, picker, ChannelValueOf(&weight));
    };
    int32_t last = Cursor().x;
    while (ButtonHeld()) {
        const gCPoint at = Cursor();
        if (at.x == last) {
            WaitForInput(); // nothing changes until the pointer moves
            continue;
        }
        last = at.x;
        place(gripAt(at));
        Heartbeat();
    }
    // As the pressure button's drag: one that came whole with its release
    // puts the grip where the button went up.
    if (const int32_t x = gripAt(ReleasePoint()); x != widget->Rect().left) {
        place(x);
    }
    if (backdrop->TopModal() == widget) {
        backdrop->EndModal();
    }
    picker->SendGripWeight();
    picker->ClosePopup();
    (void)backdrop->SetFocus(0);
    return eNoError;
}

error CBrushPicker::PressureKey(void* user, CWidget* widget, CWidget*& taker, uint32_t) {
    taker = widget;
    static_cast<CBrushPicker*>(user)->ClosePopup();
    return eNoError;
}

int32_t CBrushPicker::PressureMessage(void* user, CWidget* widget, uint32_t message, void*,
                                      uintptr_t extra) {
    auto* picker = static_cast<CBrushPicker*>(user);
    if (message != eMsgButtonDownL && message != eMsgButtonDownM && message != eMsgButtonDownR) {
        return 0;
    }
    if (picker->m_pBackdrop->TopModal() != widget) {
        return 0;
    }
    // A press on the pop-up itself that the grip did not take is no press
    // outside it.
    if (extra && widget->Rect().Contains(*reinterpret_cast<const gCPoint*>(extra))) {
        return 0;
    }
    picker->SendGripWeight();
    picker->ClosePopup();
    return 0;
}

error CBrushPicker::HideClick(void* user, CWidget* widget, CWidget*& taker, gCPoint&) {
    auto* picker = static_cast<CBrushPicker*>(user);
    taker = widget;
    (void)widget->SetPosition(kHidePressed, kHidePressed, 1); // shown pressed while held
    const bool confirmed = picker->PressConfirmed(widget);
    (void)widget->SetPosition(kHideRest, kHideRest, 1);
    if (!confirmed) {
        return eNoError;
    }
    (void)picker->SetUIData(eCmdPlaySound, picker, kClickSound);
    CWidget* parent = widget->Parent();
    if (!parent || !parent->Child(1)) {
        return eNoError;
    }
    const int32_t show = parent->Child(1)->Visible() ? 0 : 1;
    for (int32_t i = 0; i < parent->ChildCount(); ++i) {
        CWidget* child = parent->Child(i);
        if (child != widget) {
            (void)child->SetVisibility(show, 0); // drawn by the redraw below
        }
    }
    // The button turns to the way its next click moves the panel.
    if (auto* face = dynamic_cast<CImWidget*>(widget)) {
        if (const error e = face->SetImage(show ? kHideRetractFace : kHideExtendFace, 0, 0)) {
            return e;
        }
    }
    return parent->PassRedraw();
}
