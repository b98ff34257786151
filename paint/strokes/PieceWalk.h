#pragma once
// The stroke engines' walk along one curved piece of a stroke.

namespace strokecurve {

// Calls at(t) for t = 0, then for each t plus step while that stays below 1.
// A step that is not a positive finite number gives t = 0 alone; one too
// small to move t any more (a piece of unbounded length, whose steps vanish
// beside t) ends the walk there instead of running it forever.
template <typename At>
void WalkPiece(float step, At&& at) {
    float t = 0.0f;
    for (;;) {
        at(t);
        const float next = t + step;
        if (!(next > t) || !(next < 1.0f)) {
            return;
        }
        t = next;
    }
}

} // namespace strokecurve
