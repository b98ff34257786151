#pragma once
// A box whose tree is built anew on every showing and taken out whole when
// it closes: the welcome and about boxes and the paper choosers. All show
// alike: once, the root made and added, the tree filled (or taken out whole
// again when that fails), the opening sound, the redraw asked for. Each box
// says how its root is made and what fills its tree.

#include <cstdint>

#include "foundation/Error.h"
#include "foundation/gCCmdTarget.h"

class CWidget;

class CShownBox : public gCCmdTarget {
public:
    static constexpr int32_t kOpenSound = 2;
    static constexpr int32_t kCloseSound = 3;

    CShownBox(const CShownBox&) = delete;
    CShownBox& operator=(const CShownBox&) = delete;

    // Adds the tree and has the box fill it, then plays the opening sound
    // and redraws the box when asked. Asked again while shown it does
    // nothing. What adding or filling answered when either fails: a failed
    // showing leaves no tree behind and the modal stack as it was.
    error Show(int32_t redraw);

    CWidget* Root() const { return m_pRoot; }

protected:
    CShownBox() = default;

    // Makes the root and adds it in front of the backdrop's children as
    // m_pRoot; when it fails nothing is added and m_pRoot stays null.
    virtual error AddRoot() = 0;
    // Fills the tree just added; non-zero stops the showing.
    virtual error BuildShown() = 0;
    // The tree taken out whole, its widgets forgotten.
    virtual void RemoveTree() = 0;
    void PlaySound(int32_t sound);

    CWidget* m_pRoot = nullptr; // the backdrop's while shown
};
