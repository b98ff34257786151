#pragma once
// The stroke engines' curve through a raw segment takes its shape from the
// samples either side; a neighbour far off, beside a short segment (a busy
// moment's long stretch among short ones), would bend the curve back on
// itself and lay paint twice where it turns. Such a neighbour is left out
// as at a corner: the segment's own end stands in for it, the whole point
// (position and pressure) at once.

#include <cmath>

namespace strokecurve {

// The farthest a raw segment's neighbour may lie, in lengths of the
// segment, and still shape its curve. Within five times a uniform
// Catmull-Rom piece along a line never turns back.
inline constexpr float kFarthestNeighbour = 5.0f;

// p0 := p1 when p0 lies more than kFarthestNeighbour x length from p1, and
// p3 := p2 likewise; length is the segment's, from p1 to p2.
template <typename Point>
void DropFarNeighbours(Point& p0, const Point& p1, const Point& p2, Point& p3, float length) {
    const auto farOff = [length](const Point& a, const Point& b) {
        const float dx = b.x - a.x, dy = b.y - a.y;
        return std::sqrt(dx * dx + dy * dy) > kFarthestNeighbour * length;
    };
    if (farOff(p0, p1)) {
        p0 = p1;
    }
    if (farOff(p2, p3)) {
        p3 = p2;
    }
}

} // namespace strokecurve
