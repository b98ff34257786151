#include "ui/boxes/PromptBacking.h"

#include <algorithm>
#include <cmath>

#include "foundation/Rounding.h"
#include "imaging/ImNav.h"
#include "imaging/Image.h"
#include "ui/SMKBackdrop.h"
#include "widgets/RoRectWidget.h"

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

// The window under the area (in the backdrop's terms) as it is without
// anything but its own parts behind the child at index, drawn into the
// picture, which is made the area's size.
error DrawWindow(CSMKBackdrop& backdrop, int32_t index, const gCRect& under, CImage& picture) {
    if (const error e = picture.Create(under.Width(), under.Height())) {
        return e;
    }
    picture.SetOrigin(gCPoint(-under.left, -under.top));
    error e = backdrop.RenderArea(under, &picture, 255);
    for (int32_t i = backdrop.ChildCount() - 1; i > index && e == eNoError; --i) {
        CWidget* child = backdrop.Child(i);
        if (child && IsWindowPart(backdrop, child)) {
            e = child->PassRenderAreaTransparent(under, &picture, 255);
        }
    }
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

uint32_t Coverage(int32_t x, int32_t y, int32_t width, int32_t height, float radius,
                  uint32_t corners) {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return 0;
    }
    const float px = float(x) + 0.5f;
    const float py = float(y) + 0.5f;
    const bool left = px < radius;
    const bool right = px > float(width) - radius;
    const bool top = py < radius;
    const bool bottom = py > float(height) - radius;
    // The corner the pixel lies in, when that corner is rounded.
    const struct {
        bool in;
        uint32_t flag;
        float cx, cy;
    } kCorners[] = {
        {top && left, CRoRectWidget::eTopLeft, radius, radius},
        {top && right, CRoRectWidget::eTopRight, float(width) - radius, radius},
        {bottom && left, CRoRectWidget::eBottomLeft, radius, float(height) - radius},
        {bottom && right, CRoRectWidget::eBottomRight, float(width) - radius,
         float(height) - radius},
    };
    for (const auto& c : kCorners) {
        if (c.in && (corners & c.flag)) {
            const float inside = radius + 0.5f - std::hypot(px - c.cx, py - c.cy);
            return uint32_t(RoundHalfAway(std::clamp(inside, 0.0f, 1.0f) * 255.0f));
        }
    }
    return 255;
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
    CImage window;
    if (const error e = DrawWindow(*backdrop, index, under, window)) {
        return e;
    }
    const auto* panel = dynamic_cast<const CRoRectWidget*>(root);
    const float radius = panel ? panel->Radius() : 0.0f;
    const uint32_t corners = panel ? panel->CornerFlags() : 0;
    {
        CImNav from(&window);
        CImNav into(target, &area);
        if (!from.IsLocked() || !into.IsLocked()) {
            return eOutOfMemory;
        }
        // The locked part of the area, clipped to the target, in the
        // root's terms.
        const gCPoint origin = target->GetOrigin();
        const gCRect held(into.GetArea().left - origin.x, into.GetArea().top - origin.y,
                          into.GetArea().right - origin.x, into.GetArea().bottom - origin.y);
        for (int32_t y = 0; y < into.GetHeight(); ++y) {
            const int32_t ry = held.top + y;
            CPixel* row = into.Row(y);
            const CPixel* source = from.Row(ry - area.top) + (held.left - area.left);
            for (int32_t x = 0; x < into.GetWidth(); ++x) {
                const uint32_t level =
                    Coverage(held.left + x, ry, root->Width(), root->Height(), radius, corners) *
                    std::min(alpha, 255u) / 255u;
                row[x].AlphaMasked(level, source[x]);
            }
        }
    }
    return root->RenderArea(area, target, alpha);
}

} // namespace PromptBacking
