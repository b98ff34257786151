// Presses on the panels: a panel's glass takes every press inside it that
// nothing in front of it took, so a click on an empty part of a panel never
// paints the canvas behind.

#include <algorithm>

#include "foundation/gCArray.h"
#include "ui/SMKBackdrop.h"
#include "widgets/Widget.h"

namespace {

bool Holds(const gCRect& rect, const gCPoint& point) {
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top &&
           point.y <= rect.bottom;
}

// A press comes in the terms the backdrop's own rectangle is in; its
// children lie in the backdrop's terms, so the point is moved by the
// backdrop's place before it is compared with them or handed to them.
gCPoint InChildTerms(const CWidget& backdrop, const gCPoint& point) {
    return gCPoint(point.x - backdrop.Rect().left, point.y - backdrop.Rect().top);
}

} // namespace

CWidget* CSMKBackdrop::GlassAt(const gCPoint& point) const {
    if (TopModal() || !Visible() || !Active()) {
        return nullptr; // the modal widget has every press
    }
    const gCPoint local = InChildTerms(*this, point);
    // The tree's children, front first, are walked rather than the panel
    // roots kept aside: a root taken out of the tree is gone, and is only
    // compared, never followed.
    for (int32_t i = 0; i < ChildCount(); ++i) {
        CWidget* child = Child(i);
        if (!child ||
            std::find(m_aPanelRoots.begin(), m_aPanelRoots.end(), child) == m_aPanelRoots.end()) {
            continue;
        }
        if (child->Visible() && child->Active() && Holds(child->Rect(), local)) {
            return child;
        }
    }
    return nullptr;
}

error CSMKBackdrop::PassGlassPress(CWidget* glass, error (CWidget::*pass)(CWidget*&, gCPoint&),
                                   CWidget*& taker, const gCPoint& point) {
    CPassScope scope; // nothing offered below is deleted before the press ends
    const int32_t last = GetChildIndex(glass);
    gCArray<CWidget*> front;
    for (int32_t i = 0; i <= last; ++i) {
        if (front.Add(Child(i)) != eNoError) {
            return eOutOfMemory;
        }
    }
    CWindowHost* const window = Host();
    for (CWidget* child : front) {
        // A child a handler took out of the tree meanwhile hears nothing.
        if (!child || GetChildIndex(child) < 0) {
            continue;
        }
        gCPoint local = InChildTerms(*this, point); // each child may move its copy
        if (const error e = (child->*pass)(taker, local)) {
            return e;
        }
        if (taker || window != Host()) {
            return eNoError;
        }
    }
    // Nothing in front took it: the glass does, while it is still there.
    if (GetChildIndex(glass) >= 0) {
        taker = glass;
    }
    return eNoError;
}

error CSMKBackdrop::PassButtonDownL(CWidget*& taker, gCPoint& point) {
    if (CWidget* glass = GlassAt(point)) {
        return PassGlassPress(glass, &CWidget::PassButtonDownL, taker, point);
    }
    return CBackdrop::PassButtonDownL(taker, point);
}

error CSMKBackdrop::PassButtonDownM(CWidget*& taker, gCPoint& point) {
    if (CWidget* glass = GlassAt(point)) {
        return PassGlassPress(glass, &CWidget::PassButtonDownM, taker, point);
    }
    return CBackdrop::PassButtonDownM(taker, point);
}

error CSMKBackdrop::PassButtonDownR(CWidget*& taker, gCPoint& point) {
    if (CWidget* glass = GlassAt(point)) {
        return PassGlassPress(glass, &CWidget::PassButtonDownR, taker, point);
    }
    return CBackdrop::PassButtonDownR(taker, point);
}
