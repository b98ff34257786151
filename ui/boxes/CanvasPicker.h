#pragma once
// The canvas picker: a modal box over a blurred picture of the window in
// which the painter changes the paper of the open painting (one of four)
// and its colour. It opens with the painting's own paper and colour and
// hands back what changed when confirmed (OK, Return, or a double click on
// a paper); cancelling (Cancel, Escape) changes nothing. The tree is built
// on every showing and removed on every closing, whatever way it closes.

#include <cstdint>

#include "foundation/Error.h"
#include "foundation/Geometry.h"
#include "foundation/Timing.h"
#include "ui/boxes/PaperChooser.h"

class CSMKBackdrop;
class CWidget;

class CCanvasPicker : public CPaperChooser {
public:
    static constexpr uint32_t kRootID = 2200;
    static constexpr uint32_t kOKID = kConfirmID;
    static constexpr uint32_t kFirstPaperID = 2230;
    // The label of paper option kFirstPaperID + i is kFirstLabelID + i.
    static constexpr uint32_t kFirstLabelID = 2241;
    // Its first child is the colour swatch.
    static constexpr uint32_t kColourHolderID = 2256;
    // Two clicks on one paper at most this far apart are a double click.
    static constexpr uint32_t kDoubleClickMilliseconds = 500;

    explicit CCanvasPicker(CSMKBackdrop* backdrop) : CPaperChooser(backdrop, kRootID) {}

    // Show builds the tree with the painting's paper chosen (lit from the
    // first frame; none when the canvas knows no paper, as for an opened
    // painting whose grain is no paper's, so that any paper chosen is
    // laid) and its colour in the swatch; the papers form a two-by-two
    // grid about the centre, each label centred under its paper. The
    // backbone's code when it cannot tell them.

    // Closes; with confirm, first hands the backbone what changed: the
    // colour (the painting then counts as modified; the paper alone does
    // not), then the paper, which re-renders the painting, or else, when
    // only the colour changed, a redraw of the canvas. The tree goes
    // whatever happens; 21 when a paper option is missing, or the
    // backbone's code (what was set before it stays set). The closing
    // sound plays only when all went well.
    error Hide(int32_t confirm, int32_t redraw) override;

    // One click chooses the paper (with the click sound); a second click
    // on the same paper within kDoubleClickMilliseconds chooses it and
    // closes as OK does (with the closing sound only).
    static error DentClick(void* user, CWidget* widget, CWidget*& target, gCPoint& point);
    // Return applies and closes, Escape closes; the box takes every key.
    static error RootKey(void* user, CWidget* widget, CWidget*& target, uint32_t key);

    // The click clock: the low 32 bits of the microsecond clock in whole
    // milliseconds.
    static uint32_t ClickMilliseconds(uint64_t microseconds);
    // Whether a click at `now` follows one at `then` closely enough to make
    // a double click; the difference is taken unsigned, so a wrap of the
    // click clock (at 2^32 microseconds) between the two counts as slow,
    // while the X server's millisecond clock wraps at 2^32 and stays quick.
    static bool IsDoubleClick(uint32_t then, uint32_t now);

    const CWidget* LastOption() const { return m_pLastOption; }

private:
    error BuildShown() override;
    void ForgetWidgets() override;
    error SetupPapers(int32_t width);
    // Hands the backbone what changed, with the window's redraws held.
    error Apply();
    error ApplyChanges();
    // When the last single click on a paper was handled, and when its press
    // happened on the window system's clock (0: not known).
    CTimer m_ClickTimer;
    uint32_t m_nLastPressed = 0;
    // The paper clicked last: only compared, never followed.
    const CWidget* m_pLastOption = nullptr;
};
