/*
 * Base for boxes that choose a paper. AddRoot builds the root from m_nRootID over a blurred
 * backdrop, and a derived BuildShown then uses the swatch, modal and close-button helpers, which
 * all need m_pRoot. ButtonClick turns a release on Confirm or Cancel into Hide(confirm, 1).
 * ForgetWidgets and RemoveTree drop the widget pointers once the tree is gone.
 */
#include "ui/boxes/PaperChooser.h"

#include "ui/SMKBackdrop.h"
#include "ui/boxes/ShownTree.h"
#include "ui/panels/PressTracking.h"
#include "widgets/CoWidget.h"
#include "widgets/ImWidget.h"

CPaperChooser::~CPaperChooser() = default;

error CPaperChooser::AddRoot() {
    if (!m_pBackdrop) {
        return eResourceNotFound;
    }
    CImWidget* root = nullptr;
    // On failure, m_pRoot is left as it was.
    if (const error e = PaperBox::AddOverBlur(m_pBackdrop, m_nRootID, root)) {
        return e;
    }
    m_pRoot = root;
    return eNoError;
}

void CPaperChooser::ForgetWidgets() {
    m_pRoot = nullptr;
    m_pColour = nullptr;
}

void CPaperChooser::RemoveTree() {
    // A child in the tree can always be removed.
    (void)ShownTree::Remove(m_pBackdrop, m_pRoot);
    ForgetWidgets();
}

error CPaperChooser::SetupSwatch(uint32_t holderId, uint32_t colour) {
    CWidget* holder = m_pRoot->FindByID(holderId);
    // The swatch must be the holder's first child and a colour widget; otherwise it counts as
    // missing and m_pColour stays null.
    m_pColour = holder ? dynamic_cast<CCoWidget*>(holder->Child(0)) : nullptr;
    if (!m_pColour) {
        return eResourceNotFound;
    }
    (void)m_pColour->SetClientColour(colour, 0); // only marks areas
    // A press on the swatch runs ColourClick, which takes the colour from wherever the pointer is
    // dragged.
    m_pColour->SetButtonDownL(ColourClick, this);
    return eNoError;
}

error CPaperChooser::BecomeModal(CWidget::KeyProc key, void* user) {
    if (const error e = m_pBackdrop->DoModal(m_pRoot)) {
        return e;
    }
    // The key handler is hooked only after DoModal succeeds.
    m_pRoot->SetKeyDown(key, user);
    return eNoError;
}

error CPaperChooser::SetupCloseButtons() {
    for (const uint32_t id : {kConfirmID, kCancelID}) {
        CWidget* button = m_pRoot->FindByID(id);
        if (!button) {
            return eResourceNotFound;
        }
        if (const error e = PaperBox::SetupButton(button, &CPaperChooser::ButtonClick, this)) {
            return e;
        }
    }
    return eNoError;
}

error CPaperChooser::ButtonClick(void* user, CWidget* widget, CWidget*& target, gCPoint&) {
    auto* box = static_cast<CPaperChooser*>(user);
    target = widget;
    if (!PressTracking::ReleasedOn(box->m_pBackdrop, widget)) {
        return eNoError;
    }
    box->PlaySound(kClickSound);
    // Confirm closes with confirm 1 and Cancel with 0, each followed by a redraw.
    return box->Hide(uint32_t(widget->GetResID()) == kConfirmID ? 1 : 0, 1);
}
