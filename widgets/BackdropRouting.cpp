// The backdrop's modal stack and event routing, heartbeat, rollover, focus
// record and desktop conversions.

#include "foundation/AppServices.h"
#include "foundation/MessageIds.h"
#include "platform/AppBase.h"
#include "widgets/Backdrop.h"

// ---------------------------------------------------------------------------
// Modal stack

error CBackdrop::DoModal(CWidget* widget) {
    // A null widget is refused before any state changes, so this method never pushes a null entry.
    if (!widget) {
        return eBadParameter;
    }
    // Soft-modal flag 0 makes this a full modal, so PassHeartbeat sends heartbeats only to it. The
    // entry records the focus at push time so EndModalReturningFocus can give the keys back. Any
    // failure from Add is reported as eOutOfMemory.
    widget->SetSoftModal(0);
    return m_aModalStack.Add(SModalEntry{widget, m_pFocusWidget}) != eNoError ? eOutOfMemory
                                                                              : eNoError;
}

error CBackdrop::DoSoftModal(CWidget* widget) {
    if (!widget) {
        return eBadParameter;
    }
    // Flag 1: while on top, the widget still takes all message, key, timer and pointer routing,
    // but PassHeartbeat falls through to the whole tree.
    widget->SetSoftModal(1);
    return m_aModalStack.Add(SModalEntry{widget, m_pFocusWidget}) != eNoError ? eOutOfMemory
                                                                              : eNoError;
}

void CBackdrop::EndModal() {
    // Pops only the top entry and does nothing on an empty stack. Focus is left alone;
    // EndModalReturningFocus is the variant that moves it.
    if (m_aModalStack.GetSize() > 0) {
        m_aModalStack.RemoveAt(m_aModalStack.GetSize() - 1);
    }
}

error CBackdrop::EndModalReturningFocus() {
    const int32_t count = m_aModalStack.GetSize();
    if (count == 0) {
        return eNoError;
    }
    // The entry is copied by value before EndModal removes its slot, so its fields stay usable
    // afterwards.
    const SModalEntry ending = m_aModalStack[count - 1];
    EndModal();
    // Keys that went elsewhere meanwhile stay there.
    CWidget* const focus = m_pFocusWidget;
    // Focus moves back only when it sits on the ending widget or one of its descendants. A null
    // focus, or focus on a widget outside that subtree, returns at once with no error.
    if (!focus || (focus != ending.m_pWidget && !focus->IsInHierarchy(ending.m_pWidget))) {
        return eNoError;
    }
    error back = eNoError;
    if (ending.m_pFocusBefore) {
        // The widget focused before the push is asked to take the keys again.
        back = ending.m_pFocusBefore->SetTabFocus(0);
        // Success is judged by whether the focus record actually changed, not by the error
        // SetTabFocus returned.
        if (m_pFocusWidget == ending.m_pFocusBefore) {
            return back; // it has the keys, whatever its redraw answered
        }
    }
    // Nothing to go back to, or it could not take them: the backdrop's own
    // keys have it, never the widget that left.
    const error own = SetFocus(0);
    // An error from the restore attempt wins over the one from SetFocus.
    return back != eNoError ? back : own;
}

CWidget* CBackdrop::TopModal() const {
    const int32_t count = m_aModalStack.GetSize();
    // The top of the stack is the last element; null when nothing is modal.
    return count > 0 ? m_aModalStack[count - 1].m_pWidget : nullptr;
}

// ---------------------------------------------------------------------------
// Routing

int32_t CBackdrop::PassMessage(uint32_t id, void* data, uintptr_t extra) {
    CPassScope scope;
    // While any modal widget is on the stack, messages go only to it and its subtree, and the rest
    // of the tree is bypassed.
    if (CWidget* top = TopModal()) {
        return top->PassMessage(id, data, extra);
    }
    return CWidget::PassMessage(id, data, extra);
}

error CBackdrop::PassKeyDown(CWidget*& taker, uint32_t key) {
    CPassScope scope;
    if (CWidget* top = TopModal()) {
        return top->PassKeyDown(taker, key);
    }
    return CWidget::PassKeyDown(taker, key);
}

error CBackdrop::PassKeyUp(CWidget*& taker, uint32_t key) {
    CPassScope scope;
    if (CWidget* top = TopModal()) {
        return top->PassKeyUp(taker, key);
    }
    return CWidget::PassKeyUp(taker, key);
}

error CBackdrop::PassTimer(CWidget*& taker, uint32_t id) {
    CPassScope scope;
    if (CWidget* top = TopModal()) {
        return top->PassTimer(taker, id);
    }
    return CWidget::PassTimer(taker, id);
}

error CBackdrop::PassHeartbeat() {
    CPassScope scope;
    CWidget* top = TopModal();
    // A soft modal does not hold heartbeats: with one on top, the whole tree gets them as if
    // nothing were modal.
    if (top && !top->SoftModal()) {
        return top->PassHeartbeat();
    }
    return CWidget::PassHeartbeat();
}

error CBackdrop::RouteModalPoint(CWidget* top, error (CWidget::*pass)(CWidget*&, gCPoint&),
                                 uint32_t pressMessage, CWidget*& taker, const gCPoint& point) {
    // The point arrives in backdrop coordinates and is converted into the space of top's parent. A
    // top without a parent gets it unchanged.
    gCPoint converted = point;
    if (CWidget* parent = top->Parent()) {
        parent->BackdropToLocal(converted);
    }
    // The host is read before the pass so that a host change during the call can be detected
    // below.
    CWindowHost* const window = Host();
    const error e = (top->*pass)(taker, converted);
    // Stops here on an error, when some widget took the event, or when no fallback message was
    // given (moves and button-ups pass 0).
    if (e != eNoError || taker || pressMessage == 0) {
        return e;
    }
    // The press reached nobody: the modal widget hears of it, unless it has
    // gone (left the tree, or the window let the tree go) meanwhile.
    if (window != Host() || TopModal() != top) {
        return eNoError;
    }
    return PressNobodyTook(top, pressMessage, converted);
}

error CBackdrop::PressNobodyTook(CWidget* top, uint32_t message, gCPoint& converted) {
    // The backdrop goes as data and the converted point's address as extra. The point outlives the
    // call, and the int32 answer is cast back to error.
    return static_cast<error>(top->PassMessage(message, static_cast<CBackdrop*>(this),
                                               reinterpret_cast<uintptr_t>(&converted)));
}

error CBackdrop::PassMouseMove(CWidget*& taker, gCPoint& point) {
    CPassScope scope;
    if (CWidget* top = TopModal()) {
        return RouteModalPoint(top, &CWidget::PassMouseMove, 0, taker, point);
    }
    return CWidget::PassMouseMove(taker, point);
}

error CBackdrop::PassButtonDownL(CWidget*& taker, gCPoint& point) {
    CPassScope scope;
    if (CWidget* top = TopModal()) {
        // Passing eMsgButtonDownL means a left press that nothing inside the modal takes is
        // reported to the modal widget itself.
        return RouteModalPoint(top, &CWidget::PassButtonDownL, eMsgButtonDownL, taker, point);
    }
    return CWidget::PassButtonDownL(taker, point);
}

error CBackdrop::PassButtonUpL(CWidget*& taker, gCPoint& point) {
    CPassScope scope;
    if (CWidget* top = TopModal()) {
        return RouteModalPoint(top, &CWidget::PassButtonUpL, 0, taker, point);
    }
    return CWidget::PassButtonUpL(taker, point);
}

error CBackdrop::PassButtonDownM(CWidget*& taker, gCPoint& point) {
    CPassScope scope;
    if (CWidget* top = TopModal()) {
        return RouteModalPoint(top, &CWidget::PassButtonDownM, eMsgButtonDownM, taker, point);
    }
    return CWidget::PassButtonDownM(taker, point);
}

error CBackdrop::PassButtonUpM(CWidget*& taker, gCPoint& point) {
    CPassScope scope;
    if (CWidget* top = TopModal()) {
        return RouteModalPoint(top, &CWidget::PassButtonUpM, 0, taker, point);
    }
    return CWidget::PassButtonUpM(taker, point);
}

error CBackdrop::PassButtonDownR(CWidget*& taker, gCPoint& point) {
    CPassScope scope;
    if (CWidget* top = TopModal()) {
        return RouteModalPoint(top, &CWidget::PassButtonDownR, eMsgButtonDownR, taker, point);
    }
    return CWidget::PassButtonDownR(taker, point);
}

error CBackdrop::PassButtonUpR(CWidget*& taker, gCPoint& point) {
    CPassScope scope;
    if (CWidget* top = TopModal()) {
        return RouteModalPoint(top, &CWidget::PassButtonUpR, 0, taker, point);
    }
    return CWidget::PassButtonUpR(taker, point);
}

error CBackdrop::PassMouseWheel(CWidget*& taker, int32_t delta, gCPoint& point) {
    CPassScope scope;
    if (CWidget* top = TopModal()) {
        // The same coordinate conversion as RouteModalPoint, but an untaken wheel event is not
        // reported to the modal widget.
        gCPoint converted = point;
        if (CWidget* parent = top->Parent()) {
            parent->BackdropToLocal(converted);
        }
        return top->PassMouseWheel(taker, delta, converted);
    }
    return CWidget::PassMouseWheel(taker, delta, point);
}

// ---------------------------------------------------------------------------
// Rollover

void CBackdrop::SetWidgetRolloverEnabled(int32_t on) {
    // The recorded widget is cleared on every switch, so no stale widget survives a disable or
    // enable.
    m_fRolloverEnabled = on;
    m_pRolloverWidget = nullptr;
}

CWidget* CBackdrop::WidgetRolloverIfActive() const {
    CWindowHost* host = Host();
    // Rollover is reported only while the host window is active. Without a host the result is
    // null.
    return host && host->IsActive() ? m_pRolloverWidget : nullptr;
}

void CBackdrop::PassRolloverTest() {
    if (!m_fRolloverEnabled) {
        return;
    }
    // Cleared before the lookup, so without app services the result stays null.
    m_pRolloverWidget = nullptr;
    if (CAppServices* app = CAppServices::Get()) {
        // The cursor location is in desktop coordinates; PassRolloverTestAt converts it.
        PassRolloverTestAt(app->CursorLoc());
    }
}

void CBackdrop::PassRolloverTestAt(gCPoint point) {
    if (!m_fRolloverEnabled) {
        return;
    }
    // Cleared here too because callers may enter directly at this point.
    m_pRolloverWidget = nullptr;
    CPassScope scope;
    // Two conversions, desktop to backdrop, then (when modal) to top's parent. E.g. content origin
    // (100, 50) and cursor (130, 70) give (30, 20) in the backdrop.
    DesktopToLocal(point);
    if (CWidget* top = TopModal()) {
        if (CWidget* parent = top->Parent()) {
            parent->BackdropToLocal(point);
        }
        // With a modal widget up, only its subtree can become the rollover widget.
        top->PassRolloverTest(m_pRolloverWidget, point);
        return;
    }
    CWidget::PassRolloverTest(m_pRolloverWidget, point);
}

// ---------------------------------------------------------------------------
// Focus

void CBackdrop::BroadcastFocus(uint32_t id, CWidget* widget) {
    // Whoever answers a focus message, the change has happened: the answer
    // is not needed.
    if (CAppBase::m_pApp) {
        (void)CAppBase::m_pApp->PassMessage(id, widget, 0);
    } else {
        (void)PassMessage(id, widget, 0); // no application: the tree alone
    }
}

error CBackdrop::PropagateSetFocus(CWidget* child, CWidget* focused, int32_t notify) {
    // A hidden or inactive backdrop ignores focus changes entirely, including the base
    // propagation, so the record stays as it was.
    if (!m_fVisible || !m_fActive) {
        return eNoError;
    }
    // The base propagation runs first; its error leaves the focus record unchanged and broadcasts
    // nothing.
    if (error e = CWidget::PropagateSetFocus(child, focused, notify)) {
        return e;
    }
    // Re-focusing the current widget sends no messages.
    if (focused == m_pFocusWidget) {
        return eNoError;
    }
    CWidget* previous = m_pFocusWidget;
    // The record is updated before broadcasting, so handlers already see the new focus. FocusLost
    // goes out even when previous is null; FocusGained only when notify is set.
    m_pFocusWidget = focused;
    BroadcastFocus(eMsgFocusLost, previous);
    if (notify) {
        BroadcastFocus(eMsgFocusGained, focused);
    }
    return eNoError;
}

// ---------------------------------------------------------------------------
// Desktop

void CBackdrop::DesktopToLocal(gCPoint& point) {
    if (CWindowHost* host = Host()) {
        // Subtracting the host's content origin; e.g. origin (100, 50) turns desktop (130, 70)
        // into (30, 20). Without a host the point is unchanged.
        const gCPoint origin = host->ContentOrigin();
        point.x -= origin.x;
        point.y -= origin.y;
    }
}

void CBackdrop::LocalToDesktop(gCPoint& point) {
    if (CWindowHost* host = Host()) {
        const gCPoint origin = host->ContentOrigin();
        point.x += origin.x;
        point.y += origin.y;
    }
}

void CBackdrop::DesktopToLocal(gCRect& rect) {
    // Both corners are shifted by the same origin, so width and height are preserved.
    gCPoint topLeft(rect.left, rect.top);
    gCPoint bottomRight(rect.right, rect.bottom);
    DesktopToLocal(topLeft);
    DesktopToLocal(bottomRight);
    rect = gCRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

void CBackdrop::LocalToDesktop(gCRect& rect) {
    gCPoint topLeft(rect.left, rect.top);
    gCPoint bottomRight(rect.right, rect.bottom);
    LocalToDesktop(topLeft);
    LocalToDesktop(bottomRight);
    rect = gCRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}
