// The backdrop's modal entries: a box made modal over an open menu.

#include "foundation/MessageIds.h"
#include "ui/SMKBackdrop.h"
#include "widgets/Widget.h"

namespace {

// Whether the widget is the root or lies in its tree.
bool WithinTree(const CWidget* widget, const CWidget* root) {
    for (const CWidget* w = widget; w; w = w->Parent()) {
        if (w == root) {
            return true;
        }
    }
    return false;
}

} // namespace

error CSMKBackdrop::DoModal(CWidget* widget) {
    // Each soft entry hears of a press that landed nowhere near it, as a
    // press outside it would tell it, and closes; one that stays open ends
    // the round, so nothing loops.
    for (CWidget* top = TopModal(); widget && top && top->SoftModal() && !WithinTree(widget, top);
         top = TopModal()) {
        (void)top->PassMessage(eMsgButtonDownL, static_cast<CBackdrop*>(this), 0); // answer unused
        if (TopModal() == top) {
            break;
        }
    }
    return CBackdrop::DoModal(widget);
}
