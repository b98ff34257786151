#pragma once
// What the new-painting panel and the canvas picker share as boxes: the
// window's backdrop, a tree built anew over the blurred window on every
// showing and taken out whole on every closing (a showing that fails
// part-way leaves no tree behind and the modal stack as it was), its paper
// colour swatch, and the box sounds. Each box fills its own tree.

#include <cstdint>

#include "foundation/Error.h"
#include "foundation/Geometry.h"
#include "ui/boxes/PaperBox.h"
#include "ui/boxes/ShownBox.h"
#include "widgets/Widget.h"

class CCoWidget;
class CSMKBackdrop;

class CPaperChooser : public CShownBox {
public:
    ~CPaperChooser() override;

    // Show adds the tree over the blurred window and has the box fill it
    // and make it modal. 23 without the tree or memory, 21 for a missing
    // widget or backdrop, or what the filling answered.

    // Closes; with confirm, first applies what the box holds (each box says
    // what). The tree goes; non-zero when applying failed.
    virtual error Hide(int32_t confirm, int32_t redraw) = 0;

    // The button that applies and closes (OK, Create), and Cancel.
    static constexpr uint32_t kConfirmID = 2031;
    static constexpr uint32_t kCancelID = 2032;
    // Both boxes offer the four papers, their options numbered in order.
    static constexpr int32_t kPaperCount = 4;

    // The confirming button applies and closes, Cancel closes; a press
    // released outside its button does nothing and plays no sound.
    static error ButtonClick(void* user, CWidget* widget, CWidget*& target, gCPoint& point);

    // The heartbeats and the swatch's press, shared by both boxes.
    static constexpr CWidget::PointProc ColourClick = &PaperBox::ColourClick;
    static constexpr CWidget::HeartbeatProc ButtonHeart = &PaperBox::ButtonHeart;
    static constexpr CWidget::HeartbeatProc DentHeart = &PaperBox::DentHeart;

    CCoWidget* Swatch() const { return m_pColour; }

protected:
    static constexpr int32_t kClickSound = 0;

    CPaperChooser(CSMKBackdrop* backdrop, uint32_t rootId)
        : m_pBackdrop(backdrop), m_nRootID(rootId) {}

    // The shown tree's widgets forgotten once it is gone; a box that keeps
    // more of them forgets those too.
    virtual void ForgetWidgets();
    void RemoveTree() override;
    // Hooks the confirming and the Cancel buttons. 21 without them.
    error SetupCloseButtons();
    // The swatch (the first child of the holder) in colour, its press the
    // colour chooser's. 21 without it.
    error SetupSwatch(uint32_t holderId, uint32_t colour);
    // The root on top of the modal stack, its keys to key with user.
    error BecomeModal(CWidget::KeyProc key, void* user);

    CSMKBackdrop* m_pBackdrop; // not owned
    CCoWidget* m_pColour = nullptr;

private:
    error AddRoot() override;

    uint32_t m_nRootID;
};
