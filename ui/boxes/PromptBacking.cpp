#include "ui/boxes/PromptBacking.h"

#include <algorithm>

#include "imaging/ImNav.h"
#include "imaging/Image.h"
#include "imaging/Image8.h"
#include "ui/SMKBackdrop.h"
#include "widgets/Widget.h"

namespace PromptBacking {

namespace {

// Whether anything but the window itself lies under the area (in the
// backdrop's terms) behind the child at index.
bool OthersUnder(const CSMKBackdrop& backdrop, int32_t index, const gCRect& under) {
    for (int32_t i = index + 1; i < backdrop.ChildCount(); ++i) {
        const CWidget* child = backdrop.Child(i);
        if (child && child->Visible() && !IsWindowPart(backdrop, child) &&
            !child->TotalRect().Intersected(under).IsEmpty()) {
            return true;
        }
    }
    return false;
}

// The backdrop's ground alone under the area (in the backdrop's terms),
// drawn into the picture, which is made the area's size.
error DrawGround(CSMKBackdrop& backdrop, const gCRect& under, CImage& picture) {
    if (const error e = picture.Create(under.Width(), under.Height())) {
        return e;
    }
    picture.SetOrigin(gCPoint(-under.left, -under.top));
    const error e = backdrop.RenderArea(under, &picture, 255);
    picture.SetOrigin(gCPoint(0, 0));
    return e;
}

} // namespace

bool IsWindowPart(const CSMKBackdrop& backdrop, const CWidget* child) {
    if (!child) {
        return false;
    }
    if (child == backdrop.CanvasWidget()) {
        return true;
    }
    const gCArray<CWidget*>& panels = backdrop.PanelRoots();
    return std::find(panels.begin(), panels.end(), child) != panels.end();
}

error Render(void* user, CWidget* root, const gCRect& area, CImage* target, uint32_t alpha) {
    if (!root || !target) {
        return eBadParameter;
    }
    auto* backdrop = static_cast<CSMKBackdrop*>(user);
    const int32_t index = backdrop ? backdrop->GetChildIndex(root) : -1;
    gCRect under = area;
    under.Offset(root->Rect().left, root->Rect().top);
    if (index < 0 || !OthersUnder(*backdrop, index, under)) {
        return root->RenderArea(area, target, alpha);
    }
    CImage ground;
    if (const error e = DrawGround(*backdrop, under, ground)) {
        return e;
    }
    // The prompt's own shape: the alpha of its picture, rounded corners,
    // their anti-aliased rim and the hairline as it draws them.
    CImage8 shape;
    if (const error e = shape.Create(root->Width(), root->Height())) {
        return e;
    }
    if (const error e = root->GetAlpha(&shape)) {
        return e;
    }
    {
        CImNav from(&ground);
        CImNav8 inside(&shape);
        CImNav into(target, &area);
        if (!from.IsLocked() || !inside.IsLocked() || !into.IsLocked()) {
            return eOutOfMemory;
        }
        // The locked part of the area, clipped to the target, in the
        // root's terms.
        const gCPoint origin = target->GetOrigin();
        const gCRect held(into.GetArea().left - origin.x, into.GetArea().top - origin.y,
                          into.GetArea().right - origin.x, into.GetArea().bottom - origin.y);
        const gCRect shaped(0, 0, inside.GetWidth(), inside.GetHeight());
        const uint32_t level = std::min(alpha, 255u);
        for (int32_t y = 0; y < into.GetHeight(); ++y) {
            const int32_t ry = held.top + y;
            CPixel* row = into.Row(y);
            const CPixel* source = from.Row(ry - area.top) + (held.left - area.left);
            for (int32_t x = 0; x < into.GetWidth(); ++x) {
                // The ground whole under every pixel the picture touches,
                // however little: each then comes out as over the ground
                // alone. Where the picture leaves the rectangle clear,
                // what lies there stays.
                const gCPoint at(held.left + x, ry);
                if (shaped.Contains(at) && inside.Row(at.y)[at.x] != 0) {
                    row[x].AlphaMasked(level, source[x]);
                }
            }
        }
    }
    return root->RenderArea(area, target, alpha);
}

} // namespace PromptBacking
