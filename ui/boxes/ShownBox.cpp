#include "ui/boxes/ShownBox.h"

#include "foundation/MessageIds.h"
#include "widgets/Widget.h"

void CShownBox::PlaySound(int32_t sound) {
    // A sound that cannot play is no reason to stop the box.
    (void)SetUIData(eCmdPlaySound, this, sound);
}

error CShownBox::Show(int32_t redraw) {
    if (m_pRoot) {
        return eNoError; // one modal entry, one sound
    }
    if (const error e = AddRoot()) {
        return e;
    }
    if (const error e = BuildShown()) {
        RemoveTree();
        return e;
    }
    PlaySound(kOpenSound);
    if (redraw) {
        // A failed redraw is shown by the backdrop and kept dirty.
        (void)m_pRoot->PassRedraw();
    }
    return eNoError;
}
