#pragma once
// What the save prompt's glass stands on. Over the painting the glass lets
// a little of the window through, evenly. Shown over a box or panel (the
// about box, the new-painting panel, the welcome box, the canvas picker),
// it would let through what stands under it: the box's words and edges
// across its lines, or, drawn on the window the box covers, the painting
// the box hides (a paper-white ring along its hairline, a stroke through
// its glass). So where anything but the window itself lies under the
// prompt, the backdrop's ground alone is drawn first under every pixel of
// the prompt's own picture, its rounded edge and hairline included, and
// the picture over it: the prompt reads as over the bare ground, while
// where its rounded corners leave the rectangle clear the box stays. Where
// only the window lies under it, nothing is added.

#include <cstdint>

#include "foundation/Error.h"
#include "foundation/Geometry.h"

class CImage;
class CSMKBackdrop;
class CWidget;

namespace PromptBacking {

// Whether the backdrop's child is part of the window itself: the canvas or
// a panel.
bool IsWindowPart(const CSMKBackdrop& backdrop, const CWidget* child);

// The render procedure of the prompt's root, a child of the backdrop given
// as user: the ground under the area where something else lies there, then
// the root's own picture. The area is in the root's terms, the target's
// origin at the root's place. 5 when the picture of the ground or the
// root's shape cannot be made or the target cannot be locked, else what
// drawing answered.
error Render(void* user, CWidget* root, const gCRect& area, CImage* target, uint32_t alpha);

} // namespace PromptBacking
