#pragma once
// The stroke engine's dirty rectangle: grown by the areas its pieces
// changed, an empty area adding nothing.

#include "foundation/Geometry.h"

namespace strokedetail {

// Empty: an edge lies on its opposite, so no width or no height. Swapped
// corners do not make a rectangle empty by this test.
inline bool IsBlank(const gCRect& r) {
    return r.left == r.right || r.top == r.bottom;
}

// The dirty rectangle grown by what a dab changed; a dab that reports no
// change adds nothing.
inline void Grow(gCRect& dirty, const gCRect& rect) {
    if (IsBlank(rect)) {
        return;
    }
    dirty = IsBlank(dirty) ? rect : dirty.United(rect);
}

} // namespace strokedetail
