#pragma once
// The welcome box and the about box share this shape: a modal box built
// from its tree each time it is shown and removed whole when it is hidden,
// closed by any key or a click on its root or its first child, with two
// link buttons (the web link and the payment link) that open their
// address with the desktop's handler and close the box. The about box
// shows itself over a blurred picture of the window behind it.

#include <cstdint>

#include "foundation/Error.h"
#include "foundation/Geometry.h"
#include "ui/boxes/ShownBox.h"

class CBackdrop;
class CWidget;

class CLinkBox : public CShownBox {
public:
    // The ids of one box's tree.
    struct SIds {
        uint32_t m_nRoot;
        uint32_t m_nReference; // its left edge places the web link
        uint32_t m_nWebLink;
        uint32_t m_nPaymentLink;
    };
    // The web link sits this far right of the reference widget's left edge.
    static constexpr int32_t kWebLinkOffset = 413;

    CLinkBox(CBackdrop* backdrop, const SIds& ids) : m_pBackdrop(backdrop), m_Ids(ids) {}

    // Show builds the tree anew, places and hooks the links and makes it
    // modal and focused. 23 without the tree or memory, 21 when a widget
    // or the backdrop is missing.
    // Leaves the modal stack (only when its root is on top), removes the
    // tree, plays the closing sound and redraws when asked. The removal's
    // code when it fails (the box then stays); 0 when nothing is shown.
    error Hide(int32_t redraw);

    static error RootKey(void* user, CWidget* widget, CWidget*& target, uint32_t key);
    static error RootClick(void* user, CWidget* widget, CWidget*& target, gCPoint& point);
    // Tracks the press; released on the button, opens its link (a link
    // that cannot be opened is shown once, with its address) and closes
    // the box.
    static error WebClick(void* user, CWidget* button, CWidget*& target, gCPoint& point);
    // The payment link's highlight.
    static error LinkButtonHeart(void* user, CWidget* button);

    const SIds& Ids() const { return m_Ids; }

protected:
    // The root made from the resource file, of the box's own class.
    virtual CWidget* CreateRoot() = 0;
    // What the box does before its root is added and what it paints into
    // its root once added (the about box's blur); nothing by default.
    virtual void BeforeAdding() {}
    virtual void PaintBackground() {}

    CBackdrop* m_pBackdrop; // not owned

private:
    error AddRoot() override;
    error BuildShown() override;
    void RemoveTree() override;

    SIds m_Ids;
};
