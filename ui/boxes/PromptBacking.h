#pragma once
// What the save prompt's glass stands on. Over the painting the glass lets
// a little of the window through, evenly; shown over a box or panel (the
// about box, the new-painting panel, the welcome box) their words and
// edges would show through its lines. So where anything but the window
// itself lies under the prompt, the window as it is without it (the
// backdrop's ground, the canvas and the panels) is drawn inside the
// prompt's rounded shape first, and the prompt's own picture over it: over
// a box the prompt reads exactly as over the painting. Where only the
// window lies under it, nothing is added.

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
// as user: the window under the area where something else lies there, then
// the root's own picture. The area is in the root's terms, the target's
// origin at the root's place. 5 when the picture of the window cannot be
// made or the target cannot be locked, else what drawing answered.
error Render(void* user, CWidget* root, const gCRect& area, CImage* target, uint32_t alpha);

// How much of pixel (x, y) lies inside a width x height rectangle whose
// corners named by the flags (CRoRectWidget::ECorner) are rounded with the
// radius: 0 outside, 255 inside, between on the curve.
uint32_t Coverage(int32_t x, int32_t y, int32_t width, int32_t height, float radius,
                  uint32_t corners);

} // namespace PromptBacking
