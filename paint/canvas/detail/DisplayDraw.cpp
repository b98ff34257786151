// The canvas display's drawing at every scale and the tracing overlay
// (DisplayDraw.h). Everything a pixel needs that does not change along a
// row or down a column is found once a draw: the columns' taps and levels,
// the blocks of equal width, the divisors of a row's blocks.

#include "paint/canvas/detail/DisplayDraw.h"

#include <algorithm>
#include <vector>

#include "foundation/Rounding.h"
#include "paint/canvas/detail/DisplayColumns.h"
#include "paint/canvas/detail/DisplayRows.h"
#include "paint/canvas/detail/TracingFit.h"

namespace display {
namespace {

// The smoothstep ease of a 16-bit fraction, in 8 bits; the product reaches
// 0xFFFFFFFC.
inline uint32_t Ease(uint32_t f) {
    return (((f * f) >> 16) * (0x30000u - 2u * f)) >> 24;
}

// One axis of a 16.16 source coordinate: the pixel (its neighbour is the
// next one, held inside the side) and the eased weight between them,
// clamped into a side of size pixels.
struct SAxis {
    int32_t i0;
    uint32_t e;
};

inline SAxis Axis(int64_t v, int32_t size) {
    int64_t i = v >> 16;
    uint32_t f = uint32_t(v & 0xFFFF);
    if (i < 0) {
        i = 0;
        f = 0;
    } else if (i >= int64_t(size) - 1) {
        // A side of one pixel has no neighbour: both taps are pixel 0.
        i = std::max<int64_t>(0, int64_t(size) - 2);
        f = 0xFFFF;
    }
    return {int32_t(i), Ease(f)};
}

// The row's neighbour of the source row i, held inside a side of size rows.
inline int32_t Below(int32_t i, int32_t size) {
    return std::min(i + 1, size - 1);
}

// The step of a 16.16 walk through the source at display scale s, held to
// a range whose products with any widget coordinate fit 64 bits.
inline int64_t Step(float s) {
    const float step = std::clamp(RoundHalfAway(65536.0f / s), 1.0f, 1099511627776.0f);
    return int64_t(step);
}

// Source rows blended across at the columns' taps and weights, the last two
// kept with their row numbers while the target rows below use them.
struct SAcrossRows {
    const SRows& rows;
    const CImNav& src;
    const SColumns& columns;
    std::vector<uint32_t> kept[2] = {std::vector<uint32_t>(columns.i0.size(), 0u),
                                     std::vector<uint32_t>(columns.i0.size(), 0u)};
    int32_t tag[2] = {-1, -1};

    // Row y across, never evicting row keep.
    const uint32_t* Get(int32_t y, int32_t keep) {
        for (int32_t c = 0; c < 2; ++c) {
            if (tag[c] == y) {
                return kept[c].data();
            }
        }
        const int32_t c = tag[0] == keep ? 1 : 0;
        rows.across(kept[c].data(), reinterpret_cast<const uint32_t*>(src.Row(y)), src.GetWidth(),
                    columns.i0.data(), columns.Weights(), columns.Count());
        tag[c] = y;
        return kept[c].data();
    }
};

// A run of target columns whose blocks have the same width: the first
// column, how many, its first source column counted from the held area's,
// the width and its place in the draw's list of widths.
struct SRun {
    int32_t k;
    int32_t count;
    int32_t from;
    int32_t bw;
    size_t which;
};

} // namespace

void DrawCopy(const CImNav& dst, const gCRect& held, const CImNav& src) {
    const gCRect both = held.Intersected(gCRect(0, 0, src.GetWidth(), src.GetHeight()));
    if (both.IsEmpty()) {
        return;
    }
    for (int32_t y = both.top; y < both.bottom; ++y) {
        std::copy_n(src.Row(y) + both.left, both.Width(),
                    dst.Row(y - held.top) + (both.left - held.left));
    }
}

// The column axis is found once a draw; each source row is blended across
// once and kept while the target rows below use it.
void DrawBilinear(const CImNav& dst, const gCRect& held, const CImNav& src, float s) {
    const SRows& rows = RowsFor(CPixelPaths::Active());
    const int32_t w = src.GetWidth();
    const int32_t h = src.GetHeight();
    const int64_t step = Step(s);
    const int32_t n = held.Width();
    SColumns columns(n);
    for (int32_t k = 0; k < n; ++k) {
        const SAxis ax = Axis(step * int64_t(held.left + k), w);
        columns.Add(ax.i0, ax.e);
    }
    SAcrossRows across{rows, src, columns};
    for (int32_t y = held.top; y < held.bottom; ++y) {
        const float sy =
            std::clamp(RoundHalfAway(float(y) * 65536.0f / s), -1099511627776.0f, 1099511627776.0f);
        const SAxis ay = Axis(int64_t(sy), h);
        const int32_t below = Below(ay.i0, h);
        const uint32_t* top = across.Get(ay.i0, below);
        const uint32_t* bottom = across.Get(below, ay.i0);
        rows.down(reinterpret_cast<uint32_t*>(dst.Row(y - held.top)), top, bottom, ay.e, n);
    }
}

// The blocks' edges are found once a draw, with the runs of blocks of one
// width. Each target row sums its source rows down each column at once,
// then averages each run's blocks by the divisor of their width.
void DrawBoxAverage(const CImNav& dst, const gCRect& held, const CImNav& src, float s) {
    const SRows& rows = RowsFor(CPixelPaths::Active());
    const int64_t w = src.GetWidth();
    const int64_t h = src.GetHeight();
    const int64_t step = Step(s);
    auto edge = [step](int64_t v, int64_t size) {
        return int32_t(std::clamp((step * v) >> 16, int64_t(0), size));
    };
    const int32_t n = held.Width();
    // The source columns under the held area: the blocks follow each other.
    const int32_t first = edge(held.left, w);
    const int32_t span = edge(int64_t(held.left) + n, w) - first;
    if (span <= 0) {
        return;
    }
    std::vector<SRun> runs;
    std::vector<int32_t> widths;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t a = edge(int64_t(held.left) + k, w);
        const int32_t bw = edge(int64_t(held.left) + k + 1, w) - a;
        if (bw <= 0) {
            continue; // a column past the painting's edge keeps its pixel
        }
        if (!runs.empty() && runs.back().bw == bw && runs.back().k + runs.back().count == k) {
            ++runs.back().count;
            continue;
        }
        const size_t at = size_t(std::find(widths.begin(), widths.end(), bw) - widths.begin());
        if (at == widths.size()) {
            widths.push_back(bw);
        }
        runs.push_back({k, 1, a - first, bw, at});
    }
    std::vector<uint32_t> acc(size_t(span) * 4);
    const ptrdiff_t stride = ptrdiff_t(src.GetRowBytes() / int32_t(sizeof(CPixel)));
    std::vector<SDivisor> divide;
    int32_t height = 0;
    for (int32_t y = held.top; y < held.bottom; ++y) {
        const int32_t y0 = edge(y, h);
        const int32_t y1 = edge(int64_t(y) + 1, h);
        if (y0 >= y1) {
            continue;
        }
        const uint32_t* from = reinterpret_cast<const uint32_t*>(src.Row(y0)) + first;
        bool summed = false; // the columns' sums, made for the first run that needs them
        if (y1 - y0 != height) {
            // The divisors change with the blocks' height only.
            height = y1 - y0;
            divide.clear();
            for (const int32_t bw : widths) {
                divide.emplace_back(uint64_t(bw) * uint64_t(height));
            }
        }
        uint32_t* out = reinterpret_cast<uint32_t*>(dst.Row(y - held.top));
        for (const SRun& run : runs) {
            if (run.bw == 2 && height == 2) {
                rows.half(out + run.k, from + run.from, from + stride + run.from, run.count);
                continue;
            }
            if (!summed) {
                rows.sum(acc.data(), from, stride, height, span);
                summed = true;
            }
            rows.box(out + run.k, acc.data() + 4 * ptrdiff_t(run.from), run.bw, divide[run.which],
                     run.count);
        }
    }
}

// The columns inside the picture follow each other; their taps and levels
// are found once a draw.
void DrawTracing(const CImNav& dst, const gCRect& held, const CImNav& trace, CPixel bg,
                 int32_t fitMode, int32_t ww, int32_t wh, const CImNav* under) {
    const SRows& rows = RowsFor(CPixelPaths::Active());
    const int64_t w = trace.GetWidth();
    const int64_t h = trace.GetHeight();
    const STracingFit fit = TracingFit(w, h, ww, wh, fitMode);
    const int64_t sx = fit.sx, sy = fit.sy, ox = fit.ox, oy = fit.oy;
    const int32_t n = held.Width();
    SColumns columns(n);
    int32_t inside0 = n; // the first column inside the picture
    for (int32_t k = 0; k < n; ++k) {
        const int64_t tx = ox + sx * (int64_t(held.left) + k);
        const int64_t ix = tx >> 8;
        if (ix < 0 || ix >= w) {
            if (columns.Count() == 0) {
                continue;
            }
            break;
        }
        inside0 = std::min(inside0, k);
        columns.Add(int32_t(ix), uint32_t(tx & 255));
    }
    const int32_t inside = columns.Count();
    const int32_t after = inside0 + inside;
    SAcrossRows across{rows, trace, columns};
    const uint32_t tint = bg;
    for (int32_t y = held.top; y < held.bottom; ++y) {
        uint32_t* out = reinterpret_cast<uint32_t*>(dst.Row(y - held.top));
        const uint32_t* px =
            under ? reinterpret_cast<const uint32_t*>(under->Row(y) + held.left) : out;
        const int64_t ty = oy + sy * int64_t(y);
        const int64_t iy = ty >> 8;
        if (iy < 0 || iy >= h) {
            rows.tint(out, px, tint, n);
            continue;
        }
        rows.tint(out, px, tint, inside0);
        if (inside > 0) {
            const int32_t below = Below(int32_t(iy), int32_t(h));
            const uint32_t* top = across.Get(int32_t(iy), below);
            const uint32_t* bottom = across.Get(below, int32_t(iy));
            rows.trace(out + inside0, px + inside0, top, bottom, uint32_t(ty & 255), tint, inside);
        }
        rows.tint(out + after, px + after, tint, n - after);
    }
}

} // namespace display
