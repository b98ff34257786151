#pragma once
// What a folded panel leaves for the painter to find it by: its hide
// button, whole on the backdrop and at least 24 pixels on its short side.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "foundation/Geometry.h"
#include "widgets/Widget.h"

inline constexpr int32_t kShortestHandle = 24;

inline ::testing::AssertionResult HandleOnScreen(CWidget* handle, CWidget* backdrop) {
    if (!handle || !backdrop || !handle->Visible()) {
        return ::testing::AssertionFailure() << "no handle shown";
    }
    gCRect at = handle->Rect();
    if (CWidget* parent = handle->Parent()) {
        parent->LocalToBackdrop(at);
    }
    const int32_t shortSide = std::min(at.Width(), at.Height());
    if (shortSide < kShortestHandle) {
        return ::testing::AssertionFailure() << "short side " << shortSide;
    }
    if (at.left < 0 || at.top < 0 || at.right > backdrop->Width() ||
        at.bottom > backdrop->Height()) {
        return ::testing::AssertionFailure() << "off screen: (" << at.left << ", " << at.top
                                             << ") to (" << at.right << ", " << at.bottom << ")";
    }
    return ::testing::AssertionSuccess();
}
