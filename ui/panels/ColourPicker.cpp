/*
 * Builds the colour picker and runs its clicks, drags and dropper. m_State holds the colour with
 * its HLS form and the picker type. ColourAreas paints the main area and the strip from m_State,
 * and also maps the indicators and picks to and from it. Each pick changes m_State and is sent to
 * the backbone by ReportColour. The backbone's reply arrives in ProcessData, which repaints the
 * area that depends on the change, the swatch and the indicators. Colours from other senders, the
 * dropper included, are taken into m_State with their HLS recomputed. The dropper runs under a
 * modal hold, hides the other panels while it samples the back buffer, and shows them again
 * afterwards.
 */
#include "ui/panels/ColourPicker.h"

#include <algorithm>

#include "foundation/MessageIds.h"
#include "imaging/Image.h"
#include "paint/ChannelValue.h"
#include "text/TxWidget.h"
#include "ui/SMKBackdrop.h"
#include "ui/panels/PanelHighlight.h"
#include "ui/panels/PanelSupport.h"
#include "widgets/CoWidget.h"
#include "widgets/ImWidget.h"
#include "widgets/Widget.h"

namespace {

constexpr int32_t kClickSound = 0;
// The panels the dropper clears away: all but the picker's own (2).
constexpr int32_t kDropperHides[] = {0, 1, 3, 4, 5};
// The dropper's resting and raised opacity are its highlight's; it starts
// at rest.
constexpr float kDropperRest = 153.0f;
// The pick rules divide by the main area's width less 38 and the strip's
// height less 1.
constexpr int32_t kNarrowestMain = ColourAreas::kHoleRadius + 1;
constexpr int32_t kLowestStrip = 1;
constexpr uint32_t kOpaque = 0xFF000000u;

bool ImageFits(CImWidget* area) {
    const CImage* image = area->Image();
    return image && image->GetWidth() == area->Width() && image->GetHeight() == area->Height();
}

} // namespace

// The HLS fields must match the starting colour before the first paint reads them.
CColourPicker::CColourPicker(CSMKBackdrop* backdrop) : m_pBackdrop(backdrop) {
    m_State.TakeHLS();
}

error CColourPicker::SetupRoot() {
    m_pRoot = m_pBackdrop ? CWidget::CreateFromRes(int32_t(kRootID), nullptr, nullptr) : nullptr;
    if (const error e = PanelSupport::AddRoot(m_pBackdrop, m_pRoot)) {
        return e;
    }
    m_pOptions = m_pRoot->FindByID(kOptionsID);
    if (!m_pOptions) {
        return eResourceNotFound;
    }
    m_pAutoCleanButton = m_pOptions->FindByID(kAutoCleanID);
    m_pTypeButton = m_pOptions->FindByID(kTypeID);
    // Both option buttons get a highlight step at 0, the options heartbeat and the click; a
    // missing one stops setup with eResourceNotFound.
    for (CWidget* button : {m_pAutoCleanButton, m_pTypeButton}) {
        if (!button) {
            return eResourceNotFound;
        }
        if (const error e = PanelSupport::GiveStep(button, 0.0f, 0.0f, 1.0f)) {
            return e;
        }
        button->SetHeartbeat(&CColourPicker::OptionsHeart, this);
        button->SetButtonDownL(&CColourPicker::OptionsClick, this);
    }

    m_pStrip = dynamic_cast<CImWidget*>(m_pRoot->FindByID(kStripID));
    m_pMain = dynamic_cast<CImWidget*>(m_pRoot->FindByID(kMainID));
    m_pSwatch = dynamic_cast<CCoWidget*>(m_pRoot->FindByID(kSwatchID));
    if (!m_pStrip || !m_pMain || !m_pSwatch) {
        return eResourceNotFound;
    }
    // Each indicator is its area's first child, so it is placed in the area's own coordinates.
    m_pStripIndicator = m_pStrip->Child(0);
    m_pMainIndicator = m_pMain->Child(0);
    if (!m_pStripIndicator || !m_pMainIndicator) {
        return eResourceNotFound;
    }
    // Refuses, with eBadParameter, a main area too narrow or a strip too low for the pick rules'
    // divisors, and any image whose size differs from its widget's.
    if (m_pMain->Width() <= kNarrowestMain || m_pStrip->Height() <= kLowestStrip ||
        !ImageFits(m_pMain) || !ImageFits(m_pStrip)) {
        return eBadParameter;
    }
    // The areas are painted before the indicators are placed from the same state.
    if (const error e = RenderMain()) {
        return e;
    }
    if (const error e = RenderVert()) {
        return e;
    }
    if (const error e = RenderSwatch()) {
        return e;
    }
    if (const error e = PositionIndicators()) {
        return e;
    }
    m_pStrip->SetButtonDownL(&CColourPicker::VertLButtonDownProc, this);
    m_pMain->SetButtonDownL(&CColourPicker::MainLButtonDownProc, this);

    CWidget* hide = m_pRoot->FindByID(kHideID);
    m_pBody = m_pRoot->FindByID(kBodyID);
    if (!hide || !m_pBody) {
        return eResourceNotFound;
    }
    hide->SetButtonDownL(&CColourPicker::HideClick, this);

    CWidget* dropper = m_pRoot->FindByID(kDropperID);
    if (!dropper) {
        return eResourceNotFound;
    }
    // The dropper's step begins and rests at its resting opacity; DropperHeart raises it from
    // there.
    if (const error e = PanelSupport::GiveStep(dropper, kDropperRest, kDropperRest, 1.0f)) {
        return e;
    }
    dropper->SetButtonDownL(&CColourPicker::DropperClick, this);
    dropper->SetHeartbeat(&CColourPicker::DropperHeart, this);

    // The flag is read once for the toggle's first frame; later changes come through ProcessData.
    int32_t autoClean = 0;
    if (const int32_t e = GetBackboneData(eCmdAutoClean, this, ChannelValueOf(&autoClean))) {
        return error(e);
    }
    // Without the image or the label the picker still picks colours.
    (void)UpdateBrushToggle(autoClean, 0);
    (void)UpdateTypeIndicator(0);
    // Sends the starting colour so that the backbone and the other panels agree with the picker
    // from the start.
    return ReportColour();
}

error CColourPicker::ReportColour() {
    // The colour travels as its unsigned 32 bits in the 64-bit value.
    return error(SetBackboneData(eMsgPaintColour, this, int64_t(uint32_t(m_State.colour))));
}

error CColourPicker::SetPickerType(int32_t type) {
    if (type < 0 || type >= ColourAreas::kTypeCount) {
        return eBadParameter;
    }
    m_State.type = type;
    // All three steps run even when one fails, so one broken area does not leave the others stale;
    // the first error in the order main, strip, indicators is returned.
    const error main = RenderMain();
    const error strip = RenderVert();
    (void)UpdateTypeIndicator(0); // a tree without the label still picks
    const error placed = PositionIndicators();
    return main != eNoError ? main : strip != eNoError ? strip : placed;
}

error CColourPicker::ToggleMode() {
    // Cycles through the types, so the last type wraps to 0.
    const int32_t next = m_State.type + 1;
    (void)SetPickerType(next < ColourAreas::kTypeCount ? next : 0); // shown as far as it goes
    return eNoError;
}

error CColourPicker::UpdateTypeIndicator(int32_t redraw) {
    auto* label =
        m_pOptions ? dynamic_cast<CTxWidget*>(m_pOptions->FindByID(kTypeLabelID)) : nullptr;
    if (!label) {
        return eResourceNotFound;
    }
    (void)label->SetText(m_State.type, 1, 0); // a list too short keeps the text
    (void)label->AlphaChanged(0);
    (void)label->SetXPos(kTypeLabelCentre - label->Width() / 2, redraw);
    return eNoError;
}

error CColourPicker::UpdateBrushToggle(int32_t on, int32_t redraw) {
    auto* image =
        m_pRoot ? dynamic_cast<CImWidget*>(m_pRoot->FindByID(kAutoCleanImageID)) : nullptr;
    if (!image) {
        return eResourceNotFound;
    }
    (void)image->SetImage(on ? 1 : 0, 1, redraw); // a list without the frame keeps its image
    return eNoError;
}

error CColourPicker::RenderSwatch() {
    if (!m_pSwatch) {
        return eBadParameter;
    }
    // The swatch always shows the colour opaque, whatever its alpha.
    return m_pSwatch->SetClientColour(CPixel(uint32_t(m_State.colour) | kOpaque), 0);
}

error CColourPicker::RenderMain() {
    if (!m_pMain) {
        return eBadParameter;
    }
    if (const error e = ColourAreas::PaintMain(m_pMain->Image(), m_State)) {
        return e;
    }
    return m_pMain->InvalidateClient(0);
}

error CColourPicker::RenderVert() {
    if (!m_pStrip) {
        return eBadParameter;
    }
    if (const error e = ColourAreas::PaintStrip(m_pStrip->Image(), m_State)) {
        return e;
    }
    return m_pStrip->InvalidateClient(0);
}

error CColourPicker::PositionIndicators() {
    if (!m_pMain || !m_pStrip || !m_pMainIndicator || !m_pStripIndicator) {
        return eBadParameter;
    }
    // MainIndicator gives the indicator's top-left corner inside the main area for the current
    // state and sizes.
    const gCPoint at =
        ColourAreas::MainIndicator(m_State, m_pMain->Width(), m_pMain->Height(),
                                   m_pMainIndicator->Width(), m_pMainIndicator->Height());
    if (const error e = m_pMainIndicator->SetPosition(at.x, at.y, 0)) {
        return e;
    }
    const int32_t y =
        ColourAreas::StripIndicator(m_State, m_pStrip->Height(), m_pStripIndicator->Height());
    if (const error e = m_pStripIndicator->SetYPos(y, 0)) {
        return e;
    }
    (void)m_pMain->PassRedraw(); // a failed redraw is shown by the backdrop and kept dirty
    return eNoError;
}

int32_t CColourPicker::ProcessData(uint32_t id, const void* sender, int64_t value, int32_t set) {
    switch (id) {
    case eMsgPaintColour: {
        // Only a set is followed; a query changes nothing.
        if (!set) {
            return 0;
        }
        const CPixel colour{uint32_t(uint64_t(value))};
        // The picker's own reports keep the HLS that the pick set; only a different colour from
        // another sender is converted back to HLS.
        if (sender != this && colour != m_State.colour) {
            m_State.colour = colour;
            m_State.TakeHLS();
        }
        error result = eNoError;
        // Under the two hue types only the strip is repainted, under lightness-saturation only the
        // main area, and under any other type neither.
        if (m_State.type == ColourAreas::eHueLightness ||
            m_State.type == ColourAreas::eHueSaturation) {
            result = RenderVert();
        } else if (m_State.type == ColourAreas::eLightnessSaturation) {
            result = RenderMain();
        }
        const error swatch = RenderSwatch();
        const error placed = PositionIndicators();
        // The first error in the order area, swatch, indicators is returned.
        return result != eNoError ? result : swatch != eNoError ? swatch : placed;
    }
    case eCmdAutoClean:
        // A null flag pointer leaves the toggle and answers 0.
        if (const int32_t* flag = ChannelPointer<int32_t>(value)) {
            return UpdateBrushToggle(*flag, 1);
        }
        return 0;
    default:
        return 0;
    }
}

// The first pick is where the button went down (press, in the area's own
// terms), the last where it went up, and in between wherever the pointer
// stands: a busy program may take a click only once the pointer has moved
// on.
template <typename Pick>
error CColourPicker::TrackArea(CImWidget* area, CWidget*& target, gCPoint press, Pick pick) {
    // Clamps to the area; the max keeps an empty area's range valid, and in a 100 by 50 area (-5,
    // 200) becomes (0, 49).
    const auto inArea = [area](gCPoint at) {
        at.x = std::clamp(at.x, 0, std::max(0, area->Width() - 1));
        at.y = std::clamp(at.y, 0, std::max(0, area->Height() - 1));
        return at;
    };
    const auto fromDesktop = [area, &inArea](gCPoint at) {
        area->DesktopToLocal(at);
        return inArea(at);
    };
    // No clamped point equals (-1, -1), so the press is always picked.
    gCPoint last(-1, -1);
    gCPoint at = inArea(press);
    for (;;) {
        const bool moved = at != last;
        if (moved) {
            last = at;
            pick(at);
            PanelSupport::Heartbeat();
        }
        if (const error e = ReportColour()) {
            return e;
        }
        // On release the area takes the click, and the release point gets one more pick unless it
        // is the last point picked.
        if (!PanelSupport::ButtonHeld()) {
            target = area;
            const gCPoint up = fromDesktop(PanelSupport::ReleasePoint());
            if (up == last) {
                return eNoError;
            }
            pick(up);
            return ReportColour();
        }
        if (!moved) {
            // The loop waits only when the pointer stood still, so a moving drag is not slowed.
            PanelSupport::WaitForInput(); // nothing changes until the pointer moves
        }
        at = fromDesktop(PanelSupport::Cursor());
    }
}

error CColourPicker::MainLButtonDown(CWidget*& target, gCPoint& press) {
    if (!m_pMain) {
        return eNoError;
    }
    return TrackArea(m_pMain, target, press, [this](gCPoint at) {
        ColourAreas::PickMain(m_State, at, m_pMain->Width(), m_pMain->Height());
    });
}

error CColourPicker::VertLButtonDown(CWidget*& target, gCPoint& press) {
    if (!m_pStrip) {
        return eNoError;
    }
    return TrackArea(m_pStrip, target, press, [this](gCPoint at) {
        ColourAreas::PickStrip(m_State, at.y, m_pStrip->Height());
    });
}

// Trampolines: user is the picker.
error CColourPicker::MainLButtonDownProc(void* user, CWidget*, CWidget*& target, gCPoint& point) {
    return static_cast<CColourPicker*>(user)->MainLButtonDown(target, point);
}

error CColourPicker::VertLButtonDownProc(void* user, CWidget*, CWidget*& target, gCPoint& point) {
    return static_cast<CColourPicker*>(user)->VertLButtonDown(target, point);
}

error CColourPicker::HideClick(void* user, CWidget* widget, CWidget*& target, gCPoint&) {
    auto* picker = static_cast<CColourPicker*>(user);
    target = widget;
    (void)widget->SetPosition(kHidePressed, kHidePressed, 1); // shown pressed while held
    const bool confirmed = PanelSupport::Confirmed(picker->m_pBackdrop, widget);
    (void)widget->SetPosition(kHideRest, kHideRest, 1);
    if (!confirmed || !picker->m_pBody) {
        return eNoError;
    }
    (void)picker->SetUIData(eCmdPlaySound, picker, kClickSound); // a silent click still counts
    // Each confirmed click flips the body between shown and hidden.
    const int32_t show = picker->m_pBody->Visible() ? 0 : 1;
    (void)picker->m_pBody->SetVisibility(show, 1); // a failed redraw stays dirty
    // The button turns to the way its next click moves the body.
    if (auto* face = dynamic_cast<CImWidget*>(widget)) {
        if (const error e = face->SetImage(show ? kHideRetractFace : kHideExtendFace, 0, 1)) {
            return e;
        }
    }
    // Without the clean-brush panel the body folds alone.
    if (CWidget* cleanBrush = picker->m_pBackdrop->FindByID(kCleanBrushRootID)) {
        (void)cleanBrush->SetVisibility(show, 1);
    }
    return eNoError;
}

error CColourPicker::OptionsClick(void* user, CWidget* widget, CWidget*& target, gCPoint&) {
    auto* picker = static_cast<CColourPicker*>(user);
    target = widget;
    if (!PanelSupport::Confirmed(picker->m_pBackdrop, widget)) {
        return eNoError;
    }
    (void)picker->SetUIData(eCmdPlaySound, picker, kClickSound);
    // Auto-clean is read, flipped and written back; turning it on also asks the backbone to clean
    // the brush.
    if (widget == picker->m_pAutoCleanButton) {
        int32_t flag = 0;
        if (const int32_t e =
                picker->GetBackboneData(eCmdAutoClean, picker, ChannelValueOf(&flag))) {
            return error(e);
        }
        flag = flag == 0 ? 1 : 0;
        if (const int32_t e =
                picker->SetBackboneData(eCmdAutoClean, picker, ChannelValueOf(&flag))) {
            return error(e);
        }
        if (flag) {
            (void)picker->SetBackboneData(eCmdCleanBrush, picker, 0); // the brush is marked only
        }
    } else if (widget == picker->m_pTypeButton) {
        // The type button's result is ToggleMode's, which is always eNoError.
        return picker->ToggleMode();
    }
    return eNoError;
}

bool CColourPicker::ShowsItselfAt(gCPoint at) {
    if (!m_pRoot) {
        return false;
    }
    // at comes in backdrop coordinates; the answer is whether any of the picker's widgets lies
    // there.
    m_pRoot->BackdropToLocal(at);
    return m_pRoot->WidgetAtPoint(at) != nullptr;
}

void CColourPicker::ClearForDropper() {
    CSMKBackdrop* backdrop = m_pBackdrop;
    // Hides the panels with redraw held back, then restores the earlier hold, so a hold already in
    // force stays in force.
    const int32_t prevented = backdrop->RedrawPrevented();
    backdrop->SetRedrawPrevented(1);
    for (const int32_t panel : kDropperHides) {
        backdrop->HidePanelOnDrag(panel);
    }
    backdrop->SetRedrawPrevented(prevented);
    if (m_pBody) {
        (void)m_pBody->SetVisibility(0, 1); // a failed redraw stays dirty
    }
}

bool CColourPicker::RunDropper() {
    CSMKBackdrop* backdrop = m_pBackdrop;
    // ran tells whether the panels were cleared away and must be shown again.
    bool ran = false;
    gCPoint last(-1, -1);
    // What the window shows at the desktop point, opaque; a point off the
    // back buffer or on what the picker still shows of itself keeps the
    // colour.
    const auto take = [&](gCPoint at) {
        backdrop->DesktopToLocal(at);
        // A point already sampled is skipped.
        if (at == last) {
            return;
        }
        last = at;
        const CImage* buffer = backdrop->BackBuffer();
        // The point must lie inside both the back buffer and the backdrop.
        if (buffer && at.x >= 0 && at.y >= 0 && at.x < buffer->GetWidth() &&
            at.y < buffer->GetHeight() && at.x < backdrop->Width() && at.y < backdrop->Height() &&
            !ShowsItselfAt(at)) {
            const CPixel colour(uint32_t(backdrop->GetColourAtPoint(at)) | kOpaque);
            (void)SetBackboneData(eMsgPaintColour, backdrop, int64_t(uint32_t(colour)));
        }
    };
    while (PanelSupport::ButtonHeld()) {
        if (!ran) {
            ran = true;
            ClearForDropper();
        }
        take(PanelSupport::Cursor());
        PanelSupport::Heartbeat();
    }
    // The last moves may come with the release, unseen by the loop: the
    // colour is the one where the button went up. A press taken only after
    // its release clears the panels away first, unless it was let go on the
    // picker itself.
    gCPoint up = PanelSupport::ReleasePoint();
    if (!ran) {
        gCPoint local = up;
        backdrop->DesktopToLocal(local);
        if (ShowsItselfAt(local)) {
            return false;
        }
        ran = true;
        ClearForDropper();
    }
    take(up);
    return ran;
}

error CColourPicker::DropperClick(void* user, CWidget* widget, CWidget*& target, gCPoint&) {
    auto* picker = static_cast<CColourPicker*>(user);
    CSMKBackdrop* backdrop = picker->m_pBackdrop;
    // Read before the dropper hides the body, so that it can be restored as it was.
    const bool bodyShown = picker->m_pBody && picker->m_pBody->Visible();
    target = widget;
    // If the modal hold fails, nothing has been hidden yet.
    if (const error e = backdrop->DoModal(widget)) {
        return e;
    }
    const bool ran = picker->RunDropper();
    // The hold is ended only while this widget is still the top of the modal stack.
    if (backdrop->TopModal() == widget) {
        backdrop->EndModal();
    }
    if (ran) {
        if (bodyShown) {
            (void)picker->m_pBody->SetVisibility(1, 0); // drawn by the redraw below
        }
        // The body comes back only if it was shown; unhiding the panels then redraws everything.
        backdrop->UnhideDragPanels();
    }
    return eNoError;
}

error CColourPicker::OptionsHeart(void*, CWidget* widget) {
    // Both heartbeats leave the highlight to PanelHighlight; the picker itself is not used.
    return PanelHighlight::Beat(PanelHighlight::kOptions, widget);
}

error CColourPicker::DropperHeart(void*, CWidget* widget) {
    return PanelHighlight::Beat(PanelHighlight::kDropper, widget);
}
