/*
 * Runs the new-painting panel: BuildShown fills the freshly added tree (buttons, swatch, size
 * fields and labels, tracing indicators, papers) and makes it modal, and the click and key
 * handlers then change the fields, the chosen paper or the tracing image. The tracing image is
 * kept as a file reference together with the size read from it; -1 in both sides means none. Hide
 * reads every choice out of the tree before removing it, so the fields must still exist at that
 * point, and only afterwards sends eCmdNewProject. BuildShown needs m_pRoot to be set already.
 */
#include "ui/boxes/NewFile.h"

#include <algorithm>
#include <new>

#include "FileIO/FileTypes.h"
#include "FileIO/gCFTypeList.h"
#include "FileIO/gCFileIO.h"
#include "foundation/ErrorReport.h"
#include "foundation/Input.h"
#include "foundation/MessageIds.h"
#include "foundation/Rounding.h"
#include "foundation/Utf8.h"
#include "imaging/Image.h"
#include "imaging/ImageIO.h"
#include "paint/ChannelValue.h"
#include "paint/project/ProjectInfo.h"
#include "platform/WindowBase.h"
#include "text/TxEdWidget.h"
#include "text/TxWidget.h"
#include "ui/FailureAlert.h"
#include "ui/InterfaceText.h"
#include "ui/SMKBackdrop.h"
#include "ui/boxes/ShownTree.h"
#include "ui/panels/PanelHighlight.h"
#include "ui/panels/PressTracking.h"
#include "widgets/CoWidget.h"
#include "widgets/ImWidget.h"

namespace {

// Interface text ids: the new painting's name, the start of each size label, the text shown when
// no tracing image is chosen, and the first line of the alert for a picture that could not be
// read.
constexpr uint32_t kNewPaintingNameText = 0xB2D05E03;
constexpr uint32_t kWindowSizeText = 0xB2D05E14;
constexpr uint32_t kNoTracingText = 2092;
constexpr uint32_t kTracingNotLoadedText = 0xB2D05E13;
// The size fields take at most this many characters.
constexpr int32_t kFieldLength = 4;
// The gap between a field and its label, and between the two size buttons
// and the panel's centre.
constexpr int32_t kGap = 10;

gCString Decimal(int32_t value) {
    gCString text;
    (void)text.Format(u"%d", value); // empty when it cannot be made
    return text;
}

// A field's side, or false when it holds no whole number.
bool ReadSide(const CTxEdWidget* field, int32_t& side) {
    // The field holds at most four characters, so "9999" is the largest typed value; it still goes
    // through both clamps below.
    const gCString& text = field->String();
    if (!text.IsInteger()) {
        return false;
    }
    const int64_t value = text.Int64();
    // The 64-bit value is first brought into int32_t, then into the side range: "9999" gives 5000
    // and "12" gives 100.
    side = CNewFile::ClampedSide(int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)));
    return true;
}

} // namespace

// For example, 50 becomes 100, 7000 becomes 5000, and 640 stays 640.
int32_t CNewFile::ClampedSide(int32_t side) {
    return std::clamp(side, kSmallestSide, kLargestSide);
}

gCPoint CNewFile::FittedSize(int32_t width, int32_t height) {
    if (width <= kLargestSide && height <= kLargestSide) {
        return gCPoint(width, height);
    }
    // The longer side sets the scale. For 8000 x 4000 the scale is 5000 / 8000 = 0.625, which
    // gives 5000 x 2500; sizes that already fit are returned unchanged.
    const double scale = double(kLargestSide) / double(std::max(width, height));
    return gCPoint(RoundToInt32(float(width * scale), 1, kLargestSide),
                   RoundToInt32(float(height * scale), 1, kLargestSide));
}

error CNewFile::HookButtons() {
    if (const error e = SetupCloseButtons()) {
        return e;
    }
    // Half the root's width is the centre that the two size buttons are placed around.
    const int32_t halfWidth = m_pRoot->Width() / 2;
    // All three buttons get a highlight time step and BigButtonHeart, but only the tracing button
    // gets its own click handler.
    for (const uint32_t id : {kSizeToTracingID, kWindowSizeID, kTracingButtonID}) {
        CWidget* button = m_pRoot->FindByID(id);
        if (!button) {
            return eResourceNotFound;
        }
        if (const error e = PanelHighlight::GiveTimeStep(button)) {
            return e;
        }
        switch (id) {
        case kTracingButtonID:
            button->SetHeartbeat(&CNewFile::BigButtonHeart, this);
            button->SetButtonDownL(&CNewFile::TraceButtonClick, this);
            break;
        default:
            button->SetHeartbeat(&CNewFile::BigButtonHeart, this);
            // With a root 600 wide and a button 120 wide, size-to-tracing goes to x 170 and
            // window-size to x 310.
            button->SetButtonDownL(&CNewFile::BigButtonClick, this);
            // Either side of the centre, 20 apart; moving only marks areas.
            (void)button->SetXPos(
                id == kSizeToTracingID ? halfWidth - button->Width() - kGap : halfWidth + kGap, 0);
            break;
        }
    }
    return eNoError;
}

error CNewFile::SetupField(uint32_t id, int32_t value, CTxEdWidget*& field) {
    // The widget must be an edit field; any other widget with this id counts as missing.
    field = dynamic_cast<CTxEdWidget*>(m_pRoot->FindByID(id));
    if (!field) {
        return eResourceNotFound;
    }
    field->SetNumeric(1, 0);
    field->m_nMaxLength = kFieldLength;
    field->SetKeyDown(&CNewFile::TextEditKey, this);
    // The window's sides fit the field; one that did not leaves it empty,
    // which refuses to create until the painter types a size.
    (void)field->SetText(Decimal(value), 1, 0);
    return eNoError;
}

error CNewFile::PlaceSizeLabel(uint32_t id, CTxEdWidget* field, int32_t value) {
    auto* label = dynamic_cast<CTxWidget*>(m_pRoot->FindByID(id));
    if (!label || !field->Parent()) {
        return eResourceNotFound;
    }
    // The field's top-right corner is converted by the field's parent's LocalToParent, and the
    // label is placed kGap to the right of that x.
    gCPoint corner(field->Rect().right, field->Rect().top);
    field->Parent()->LocalToParent(corner);
    (void)label->SetXPos(corner.x + kGap, 0); // only marks areas
    // The label reads the window-size text followed by the side, for example that text plus
    // "1280".
    gCString text = InterfaceText(kWindowSizeText);
    if (const error e = text.AppendString(Decimal(value))) {
        return e;
    }
    return label->SetText(text, 1, 0);
}

error CNewFile::SetupPapers() {
    for (int32_t i = 0; i < kPaperCount; ++i) {
        // Paper i has the id kFirstPaperID + i, and only paper 0 starts out chosen.
        CWidget* paper = m_pRoot->FindByID(kFirstPaperID + uint32_t(i));
        if (!paper) {
            return eResourceNotFound;
        }
        if (const error e = PaperBox::SetupOption(paper, i == 0, &CNewFile::DentClick, this)) {
            return e;
        }
    }
    return eNoError;
}

error CNewFile::BuildShown() {
    // A new showing starts with no tracing image, even if one was chosen the last time the panel
    // was open.
    ForgetTracing();
    // The root's own size is what the fields and labels start with.
    const int32_t W = m_pRoot->Width();
    const int32_t H = m_pRoot->Height();
    if (const error e = HookButtons()) {
        return e;
    }
    if (const error e = SetupSwatch(kColourHolderID, kDefaultColour)) {
        return e;
    }
    if (const error e = BecomeModal(&CNewFile::RootKey, this)) {
        return e;
    }
    if (const error e = SetupField(kWidthFieldID, W, m_pWidthEdit)) {
        return e;
    }
    (void)m_pWidthEdit->SetFocus(0); // only marks areas
    if (const error e = SetupField(kHeightFieldID, H, m_pHeightEdit)) {
        return e;
    }
    if (const error e = PlaceSizeLabel(kWidthLabelID, m_pWidthEdit, W)) {
        return e;
    }
    if (const error e = PlaceSizeLabel(kHeightLabelID, m_pHeightEdit, H)) {
        return e;
    }
    // The tracing name is placed kGap to the right of the tracing button.
    CWidget* tracing = m_pRoot->FindByID(kTracingButtonID);
    CWidget* name = m_pRoot->FindByID(kTracingNameID);
    if (!tracing || !name) {
        return eResourceNotFound;
    }
    (void)name->SetXPos(tracing->Rect().right + kGap, 0); // only marks areas
    // No redraw here: the indicators are only marked, since the whole panel is drawn as it is
    // shown.
    if (const error e = UpdateTraceIndicators(0)) {
        return e;
    }
    return SetupPapers();
}

void CNewFile::ForgetWidgets() {
    CPaperChooser::ForgetWidgets();
    // Done once the tree is removed, so that no pointer into the removed tree is kept.
    m_pWidthEdit = m_pHeightEdit = nullptr;
}

void CNewFile::ForgetTracing() {
    m_pTracingRef.reset();
    // -1 in both sides means that no tracing size is known; SizeToTracingPaper checks for it.
    m_nTracingWidth = m_nTracingHeight = -1;
}

int32_t CNewFile::ChosenPaper() const {
    // ChosenIndex answers -1 when an option is missing and the count when none is chosen; both
    // cases become paper 0.
    const int32_t chosen = PaperBox::ChosenIndex(m_pRoot, kFirstPaperID, kPaperCount);
    return chosen >= 0 && chosen < kPaperCount ? chosen : 0;
}

error CNewFile::Hide(int32_t confirm, int32_t redraw) {
    if (!m_pRoot || !m_pBackdrop) {
        return eNoError;
    }
    CProjectInfo info;
    // Everything is read while the tree still exists, because the fields, swatch and papers belong
    // to it.
    if (confirm) {
        if (!m_pWidthEdit || !m_pHeightEdit || !ReadSide(m_pWidthEdit, info.m_nWidth) ||
            !ReadSide(m_pHeightEdit, info.m_nHeight)) {
            return eBadParameter; // the panel stays as it was
        }
        // Without a swatch the painting gets the default colour.
        info.m_nCanvasSetting = m_pColour ? uint32_t(m_pColour->GetClientColour()) : kDefaultColour;
        if (m_pTracingRef) {
            info.m_TracingPath = m_pTracingRef->FileReference();
        }
        info.m_nPaperTexture = uint32_t(ChosenPaper());
        info.m_Name = InterfaceText(kNewPaintingNameText);
    }
    if (const error e = ShownTree::Remove(m_pBackdrop, m_pRoot)) {
        return e;
    }
    ForgetWidgets();
    if (confirm) {
        // Redraws are kept prevented while the backbone handles the command. The earlier setting
        // is restored only when CWindowBase::m_pThis is set.
        const int32_t prevented = m_pBackdrop->RedrawPrevented();
        m_pBackdrop->SetRedrawPrevented(1);
        const int32_t sent = SetBackboneData(eCmdNewProject, this, ChannelValueOf(&info));
        if (CWindowBase::m_pThis) {
            m_pBackdrop->SetRedrawPrevented(prevented);
        }
        // By now the tree is already gone, so a failed command leaves the panel closed and skips
        // the prompt ending, the sound and the redraw.
        if (sent) {
            return error(sent);
        }
    }
    // A cancelled panel after the prompt's "don't save" leaves the painting
    // as modified as the prompt found it.
    m_pBackdrop->EndOpenAfterPrompt(confirm ? 0 : 1);
    PlaySound(kCloseSound);
    if (redraw) {
        // A failed redraw is shown by the backdrop and kept dirty.
        (void)m_pBackdrop->PassRedraw();
    }
    return eNoError;
}

error CNewFile::UpdateTraceIndicators(int32_t redraw) {
    // With no tree shown, or a missing widget, this answers eResourceNotFound without changing
    // anything.
    CWidget* button = m_pRoot ? m_pRoot->FindByID(kTracingButtonID) : nullptr;
    auto* caption = button ? dynamic_cast<CTxWidget*>(button->Child(0)) : nullptr;
    CWidget* sizeButton = m_pRoot ? m_pRoot->FindByID(kSizeToTracingID) : nullptr;
    auto* name = m_pRoot ? dynamic_cast<CTxWidget*>(m_pRoot->FindByID(kTracingNameID)) : nullptr;
    if (!caption || !sizeButton || !name) {
        return eResourceNotFound;
    }
    const bool chosen = m_pTracingRef != nullptr;
    // The list's entries and the opacities are the tree's own: setting
    // them only marks areas for the redraw below.
    (void)caption->SetText(chosen ? 1 : 0, 1, 0);
    // Without a tracing image, the size-to-tracing button is inactive and dimmed to 40 opacity.
    sizeButton->SetActive(chosen ? 1 : 0);
    (void)sizeButton->SetOpacity(chosen ? 255 : 40, 0);
    gCString text;
    if (chosen) {
        // The shown name is the file name followed by its type string.
        text = m_pTracingRef->FileName();
        (void)text.AppendString(m_pTracingRef->TypeString()); // the name alone without memory
    } else {
        text = InterfaceText(kNoTracingText);
    }
    (void)name->SetText(text, 1, 0);
    (void)name->SetOpacity(chosen ? 160 : 80, 0);
    if (redraw) {
        // A failed redraw is shown by the backdrop and kept dirty.
        (void)m_pRoot->PassRedraw();
    }
    return eNoError;
}

error CNewFile::PreloadTracingPaper() {
    gCFTypeList types;
    // The dialog offers the default image list plus an "all image files" entry, which is selected
    // first.
    if (const error e = types.SetDefaultList(eImageFilesFlag)) {
        return e;
    }
    if (const error e = types.AddListType({eAllImageFiles, eLastTypeIndex})) {
        return e;
    }
    (void)types.SetDefaultEntry(eAllImageFiles); // an entry of the list just made
    gCFRef chosen;
    // A failure is returned only after the tablet services are refreshed.
    const error picked = gCFileIO::InitLoadFRef(chosen, &types);
    m_pBackdrop->RefreshTabletServices();
    // A cancel shows nothing; a dialog that could not run has shown its
    // own alert, which the window must not show again.
    if (picked == eHandled || DialogShownItself(picked)) {
        return eNoError;
    }
    if (picked) {
        return picked;
    }
    // The picture is read before anything changes: a file that is no
    // picture leaves the earlier choice, its size and the indicators.
    CImage image;
    // Only the width and height of the picture are kept; the picture itself is dropped when this
    // function returns.
    if (const error e = gCImageIO::ReadImage(chosen, image)) {
        std::string detail = gStringToUtf8(InterfaceText(kTracingNotLoadedText));
        detail.push_back('\n');
        detail.append(chosen.PosixPath());
        (void)ReportError(e, detail.c_str()); // shown once; answered
        return eNoError;
    }
    auto ref = std::unique_ptr<gCFRef>(new (std::nothrow) gCFRef(chosen));
    // An allocation failure leaves the earlier choice untouched.
    if (!ref) {
        return eCreateFailed;
    }
    m_pTracingRef = std::move(ref);
    m_nTracingWidth = image.GetWidth();
    m_nTracingHeight = image.GetHeight();
    // The new name and the enabled size button are drawn at once.
    return UpdateTraceIndicators(1);
}

void CNewFile::SetFields(int32_t width, int32_t height) {
    // Sizes the fields cannot hold leave them as they were.
    if (m_pWidthEdit) {
        (void)m_pWidthEdit->SetText(Decimal(width), 1, 0);
    }
    if (m_pHeightEdit) {
        (void)m_pHeightEdit->SetText(Decimal(height), 1, 1);
    }
}

error CNewFile::SizeToTracingPaper() {
    if (m_nTracingWidth < 0 && m_nTracingHeight < 0) {
        return eNoError;
    }
    // A tracing image of 8000 x 4000 fills the fields with 5000 and 2500.
    const gCPoint fitted = FittedSize(m_nTracingWidth, m_nTracingHeight);
    SetFields(fitted.x, fitted.y);
    return eNoError;
}

error CNewFile::BigButtonClick(void* user, CWidget* widget, CWidget*& target, gCPoint&) {
    auto* panel = static_cast<CNewFile*>(user);
    target = widget;
    if (!PressTracking::ReleasedOn(panel->m_pBackdrop, widget)) {
        return eNoError;
    }
    panel->PlaySound(kClickSound);
    // Only the window-size and size-to-tracing buttons use this handler, so any button other than
    // window-size is size-to-tracing.
    if (uint32_t(widget->GetResID()) == kWindowSizeID) {
        panel->SetFields(panel->m_pRoot->Width(), panel->m_pRoot->Height());
        return eNoError;
    }
    return panel->SizeToTracingPaper();
}

error CNewFile::TraceButtonClick(void* user, CWidget* widget, CWidget*& target, gCPoint&) {
    auto* panel = static_cast<CNewFile*>(user);
    target = widget;
    if (!PressTracking::ReleasedOn(panel->m_pBackdrop, widget)) {
        return eNoError;
    }
    panel->PlaySound(kClickSound);
    // The button toggles: with an image chosen it clears the choice, and otherwise it opens the
    // file dialog.
    if (panel->m_pTracingRef) {
        panel->ForgetTracing();
        return panel->UpdateTraceIndicators(1);
    }
    return panel->PreloadTracingPaper();
}

error CNewFile::DentClick(void* user, CWidget* widget, CWidget*& target, gCPoint&) {
    auto* panel = static_cast<CNewFile*>(user);
    target = widget;
    if (!PressTracking::ReleasedOn(panel->m_pBackdrop, widget)) {
        return eNoError;
    }
    panel->PlaySound(kClickSound);
    (void)PaperBox::Choose(panel->m_pRoot, kFirstPaperID, kPaperCount, widget);
    return eNoError;
}

error CNewFile::RootKey(void* user, CWidget* widget, CWidget*& target, uint32_t key) {
    auto* panel = static_cast<CNewFile*>(user);
    target = widget;
    // Return creates the painting, Escape cancels, and any other key does nothing.
    if (key == kKeyCodeReturn) {
        // Sizes that are no numbers keep the panel open; nothing to show.
        (void)panel->Hide(1, 1);
    } else if (key == kKeyCodeEscape) {
        (void)panel->Hide(0, 1);
    }
    return eNoError;
}

error CNewFile::TextEditKey(void* user, CWidget* widget, CWidget*& target, uint32_t key) {
    auto* panel = static_cast<CNewFile*>(user);
    auto* field = dynamic_cast<CTxEdWidget*>(widget);
    if (!field) {
        return eNoError;
    }
    // Return and Escape move the focus off the field and onto the root.
    if (key == kKeyCodeReturn || key == kKeyCodeEscape) {
        target = field;
        (void)panel->m_pRoot->SetFocus(0); // only marks areas
    } else if (key == kKeyCodeTab) {
        target = field;
        CTxEdWidget* other =
            field == panel->m_pWidthEdit ? panel->m_pHeightEdit : panel->m_pWidthEdit;
        if (other) {
            (void)other->SetFocus(0);
        }
    }
    // Every key, the handled ones included, still goes on to the field's own key handling.
    return field->KeyDown(target, key);
}

error CNewFile::BigButtonHeart(void*, CWidget* widget) {
    return PanelHighlight::Beat(PanelHighlight::kBigButton, widget);
}
