/*
 * Builds the clean-brush panel, keeps its height tied to two flags and tints its water on each
 * clean. SetupRoot reads the auto-clean flag, puts the root at its first place, gives it a time
 * step, hooks RootHeart and InsetClick, loads the two shared images and fills the glass. Later,
 * ProcessData updates m_fWanted and m_fOil from the backbone. Until the heartbeat first slides,
 * PlaceBeforeTheFirstSlide snaps the root to Target(); after that, each RootHeart slides it there
 * instead. InsetClick asks the backbone to clean, plays a sound and passes the current colour to
 * SetGlassColour, which alone changes m_GlassColour.
 */
#include "ui/panels/CleanBrush.h"

#include <new>

#include "foundation/MessageIds.h"
#include "imaging/ImNav.h"
#include "imaging/Image.h"
#include "imaging/PixelMix.h"
#include "paint/ChannelValue.h"
#include "ui/panels/PanelHighlight.h"
#include "ui/panels/PanelSupport.h"
#include "widgets/Backdrop.h"
#include "widgets/ImWidget.h"

namespace {

constexpr int32_t kCleanSound = 4;
// The slide: one pixel a millisecond.
constexpr float kSlideStepInterval = 1.0f;
constexpr uint32_t kOpaque = 0xFF000000u;

} // namespace

error CCleanBrush::SetupRoot() {
    // With no backdrop no root is made; either way AddRoot decides the error before any widget is
    // touched.
    m_pRoot = m_pBackdrop ? CImWidget::CreateFromRes(int32_t(kRootID), nullptr, nullptr) : nullptr;
    if (const error e = PanelSupport::AddRoot(m_pBackdrop, m_pRoot)) {
        return e;
    }
    int32_t autoClean = 0;
    if (const int32_t e = GetBackboneData(eCmdAutoClean, this, ChannelValueOf(&autoClean))) {
        return error(e);
    }
    // The flag is inverted: auto-clean 0 gives wanted 1, any other value gives 0.
    m_fWanted = autoClean == 0 ? 1 : 0;
    int32_t start = kStartAway;
    // Cleared so that an unwanted root keeps the resource file's place until the slide or
    // PlaceBeforeTheFirstSlide gives it one.
    m_nPlaced.reset();
    if (m_fWanted) {
        start = kShown;
        (void)m_pRoot->SetYPos(kShown, 0); // only marks: the window is drawn whole later
        m_nPlaced = kShown;
    }
    // Start and target are equal, so nothing moves until the heartbeat retargets the step.
    if (const error e =
            PanelSupport::GiveStep(m_pRoot, float(start), float(start), kSlideStepInterval)) {
        return e;
    }
    m_pRoot->SetHeartbeat(&CCleanBrush::RootHeart, this);
    // The inset is the root's first child; without it the click has nowhere to go.
    CWidget* inset = m_pRoot->Child(0);
    if (!inset) {
        return eResourceNotFound;
    }
    inset->SetButtonDownL(&CCleanBrush::InsetClick, this);

    m_pGlass = dynamic_cast<CImWidget*>(m_pRoot->FindByID(kGlassID));
    if (!m_pGlass) {
        return eResourceNotFound;
    }
    m_pGlassImage = CImage::CreateSharedFromRes(kGlassImageID, nullptr, nullptr);
    m_pTint = CImage::CreateSharedFromRes(kTintImageID, nullptr, nullptr);
    if (!m_pGlassImage || !m_pTint) {
        return eCreateFailed;
    }
    return SetGlassColour(CPixel(kFirstGlassColour), 0);
}

CPixel CCleanBrush::Tinted(CPixel glass, CPixel colour) {
    // The interface's blend at level 80, in 32-bit unsigned arithmetic
    // with a logical shift, then opaque.
    CPixel::Blend255Proc(&glass, kTintLevel, colour);
    return CPixel(uint32_t(glass) | kOpaque);
}

error CCleanBrush::SetGlassColour(CPixel colour, int32_t redraw) {
    if (!m_pGlass || !m_pGlassImage || !m_pTint || !m_pGlass->Image()) {
        return eResourceNotFound;
    }
    // m_GlassColour is still 0 on the call from SetupRoot, so the first fill takes the colour
    // unmixed and later cleans mix through Tinted.
    const CPixel next = uint32_t(m_GlassColour) != 0 ? Tinted(m_GlassColour, colour) : colour;
    {
        // The block ends the navigator before Multiply reads the mask.
        CImNav tint(m_pTint);
        if (!tint.IsLocked()) {
            return eBadParameter;
        }
        // Each mask pixel keeps its alpha and takes the new RGB: 0x80123456 with next 0xFFAABBCC
        // becomes 0x80AABBCC.
        const uint32_t rgb = uint32_t(next) & 0x00FFFFFFu;
        for (int32_t y = 0; y < tint.GetHeight(); ++y) {
            CPixel* row = tint.Row(y);
            for (int32_t x = 0; x < tint.GetWidth(); ++x) {
                row[x] = CPixel((uint32_t(row[x]) & kOpaque) | rgb);
            }
        }
    }
    if (const error e = CPixelMix::Multiply(m_pGlass->Image(), m_pTint, m_pGlassImage)) {
        return e;
    }
    // Stored only after the mix succeeds, so a failed call leaves the next tint starting from the
    // water last shown.
    m_GlassColour = next;
    return m_pGlass->InvalidateClient(redraw);
}

int32_t CCleanBrush::ProcessData(uint32_t id, const void*, int64_t value, int32_t) {
    switch (id) {
    case eCmdAutoClean:
        // A null flag pointer leaves m_fWanted as it was, but the root is still placed.
        if (const int32_t* flag = ChannelPointer<int32_t>(value)) {
            m_fWanted = *flag == 0 ? 1 : 0;
        }
        PlaceBeforeTheFirstSlide();
        return 0;
    case eCmdSelectTool:
        // Only tool id 0 counts as oil; the id is the value's low 32 bits.
        m_fOil = int32_t(uint32_t(uint64_t(value))) == 0 ? 1 : 0;
        PlaceBeforeTheFirstSlide();
        return 0;
    default:
        return 0;
    }
}

error CCleanBrush::RootHeart(void* user, CWidget* root) {
    auto* panel = static_cast<CCleanBrush*>(user);
    CBackdrop* backdrop = PanelHighlight::BackdropOf(root);
    // No slide until the pointer has rolled over a widget.
    if (!backdrop || !backdrop->WidgetRollover()) {
        return eNoError;
    }
    // From now on PlaceBeforeTheFirstSlide does nothing and the heartbeat alone moves the root.
    panel->m_fSlid = 1;
    return PanelHighlight::Slide(root, float(panel->Target()), panel->m_nPlaced, kAway, kShown);
}

void CCleanBrush::PlaceBeforeTheFirstSlide() {
    CTimeStep* step = m_pRoot && !m_fSlid ? PanelHighlight::TimeStepOf(m_pRoot) : nullptr;
    if (!step) {
        return;
    }
    const int32_t target = Target();
    // Start, current and target all set to the target, with the step stopped, so the step does not
    // animate back from its old place.
    step->m_rStart = step->m_rCurrent = step->m_rTarget = float(target);
    step->m_fRunning = 0;
    // The root is only moved and redrawn when its place changes.
    if (m_nPlaced != target) {
        m_nPlaced = target;
        (void)m_pRoot->SetYPos(target, 1); // a failed redraw stays dirty
    }
}

error CCleanBrush::InsetClick(void* user, CWidget* button, CWidget*& target, gCPoint&) {
    auto* panel = static_cast<CCleanBrush*>(user);
    // The press is taken even when it is not confirmed.
    target = button;
    if (!PanelSupport::Confirmed(panel->m_pBackdrop, button)) {
        return eNoError;
    }
    (void)panel->SetBackboneData(eCmdCleanBrush, panel, 0); // the brush is marked only
    (void)panel->SetUIData(eCmdPlaySound, panel, kCleanSound);
    // The water is tinted only when the colour query succeeds.
    uint32_t colour = 0;
    if (panel->GetBackboneData(eCmdGetColour, panel, ChannelValueOf(&colour)) == 0) {
        (void)panel->SetGlassColour(CPixel(colour), 1); // a glass that cannot show keeps its water
    }
    return eNoError;
}
