// The canvas display's drawing as it was first written (DisplayReference.h).

#include "testsupport/paint/DisplayReference.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "foundation/Rounding.h"

namespace {

// The row loops, one pixel at a time.
inline uint32_t Toward(uint32_t d, uint32_t level, uint32_t s) {
    CPixel p(d);
    CPixel::Blend255Proc(&p, int32_t(level), CPixel(s));
    return p;
}

struct SRows {
    static void across(uint32_t* out, const uint32_t* row, const int32_t* i0, const int32_t* i1,
                       const uint32_t* level, int32_t n) {
        for (int32_t k = 0; k < n; ++k) {
            out[k] = Toward(row[i0[k]], level[k], row[i1[k]]);
        }
    }
    static void down(uint32_t* out, const uint32_t* top, const uint32_t* bottom, uint32_t level,
                     int32_t n) {
        for (int32_t k = 0; k < n; ++k) {
            out[k] = Toward(top[k], level, bottom[k]);
        }
    }
    static void trace(uint32_t* px, const uint32_t* p, uint32_t bg, int32_t n) {
        for (int32_t k = 0; k < n; ++k) {
            px[k] = Toward(px[k], 100, Toward(bg, 120, p[k]));
        }
    }
    static void sum(uint32_t* acc, const uint32_t* first, ptrdiff_t stride, int32_t rows,
                    int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            uint32_t b = 0, g = 0, r = 0, a = 0;
            for (int32_t j = 0; j < rows; ++j) {
                const uint32_t p = first[j * stride + i];
                b += p & 0xFFu;
                g += (p >> 8) & 0xFFu;
                r += (p >> 16) & 0xFFu;
                a += p >> 24;
            }
            acc[4 * i] = b;
            acc[4 * i + 1] = g;
            acc[4 * i + 2] = r;
            acc[4 * i + 3] = a;
        }
    }
};

// The smoothstep ease of a 16-bit fraction, in 8 bits; the product reaches
// 0xFFFFFFFC.
inline uint32_t Ease(uint32_t f) {
    return (((f * f) >> 16) * (0x30000u - 2u * f)) >> 24;
}

// One axis of a 16.16 source coordinate: the pixel, its neighbour and the
// eased weight between them, clamped into a side of size pixels.
struct SAxis {
    int32_t i0;
    int32_t i1;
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
    const int32_t i0 = int32_t(i);
    return {i0, std::min(i0 + 1, size - 1), Ease(f)};
}

// The step of a 16.16 walk through the source at display scale s, held to
// a range whose products with any widget coordinate fit 64 bits.
inline int64_t Step(float s) {
    const float step = std::clamp(RoundHalfAway(65536.0f / s), 1.0f, 1099511627776.0f);
    return int64_t(step);
}

// Source rows blended across at the columns' taps and weights, the last
// two kept with their row numbers while the target rows below use them.
struct SAcrossRows {
    const SRows& rows;
    const CImNav& src;
    const std::vector<int32_t>& i0;
    const std::vector<int32_t>& i1;
    const std::vector<uint32_t>& level;
    std::vector<uint32_t> kept[2] = {std::vector<uint32_t>(i0.size(), 0u),
                                     std::vector<uint32_t>(i0.size(), 0u)};
    int32_t tag[2] = {-1, -1};

    // Row y across, never evicting row keep.
    const uint32_t* Get(int32_t y, int32_t keep) {
        for (int32_t c = 0; c < 2; ++c) {
            if (tag[c] == y) {
                return kept[c].data();
            }
        }
        const int32_t c = tag[0] == keep ? 1 : 0;
        rows.across(kept[c].data(), reinterpret_cast<const uint32_t*>(src.Row(y)), i0.data(),
                    i1.data(), level.data(), int32_t(i0.size()));
        tag[c] = y;
        return kept[c].data();
    }
};

// floor(v / n) for every v up to 255 * n as (v * m) >> 40 with
// m = floor(2^40 / n) + 1, exact while 255 * n * n < 2^40; larger blocks
// divide.
struct SDivide {
    uint64_t m = 0;
    uint64_t n = 1;
    explicit SDivide(uint64_t count)
        : m(count < 65536 ? (uint64_t(1) << 40) / count + 1 : 0), n(count) {}
    uint32_t operator()(uint64_t v) const { return uint32_t(m ? (v * m) >> 40 : v / n); }
};

} // namespace

// Enlarging or mild reduction: the eased bilinear mix of four composite
// pixels for every pixel of the held area (widget coordinates). The column
// axis is found once a draw; each source row is blended across once and
// kept while the target rows below use it.
void ReferenceDrawBilinear(const CImNav& dst, const gCRect& held, const CImNav& src, float s) {
    const SRows rows{};
    const int32_t w = src.GetWidth();
    const int32_t h = src.GetHeight();
    const int64_t step = Step(s);
    const int32_t n = held.Width();
    std::vector<int32_t> i0(size_t(n), 0), i1(size_t(n), 0);
    std::vector<uint32_t> level(size_t(n), 0u);
    for (int32_t k = 0; k < n; ++k) {
        const SAxis ax = Axis(step * int64_t(held.left + k), w);
        i0[size_t(k)] = ax.i0;
        i1[size_t(k)] = ax.i1;
        level[size_t(k)] = ax.e;
    }
    SAcrossRows across{rows, src, i0, i1, level};
    for (int32_t y = held.top; y < held.bottom; ++y) {
        const float sy =
            std::clamp(RoundHalfAway(float(y) * 65536.0f / s), -1099511627776.0f, 1099511627776.0f);
        const SAxis ay = Axis(int64_t(sy), h);
        const uint32_t* top = across.Get(ay.i0, ay.i1);
        const uint32_t* bottom = across.Get(ay.i1, ay.i0);
        rows.down(reinterpret_cast<uint32_t*>(dst.Row(y - held.top)), top, bottom, ay.e, n);
    }
}

// Strong reduction: every target pixel is the average of its block of
// composite pixels, taken at the widget's absolute columns and rows. The
// blocks' edges are found once a draw; each target row sums its source
// rows down each column at once, then each block's columns.
void ReferenceDrawBoxAverage(const CImNav& dst, const gCRect& held, const CImNav& src, float s) {
    const SRows rows{};
    const int64_t w = src.GetWidth();
    const int64_t h = src.GetHeight();
    const int64_t step = Step(s);
    auto edge = [step](int64_t v, int64_t size) {
        return int32_t(std::clamp((step * v) >> 16, int64_t(0), size));
    };
    const int32_t n = held.Width();
    std::vector<int32_t> x0(size_t(n), 0), x1(size_t(n), 0);
    int32_t widest = 0;
    for (int32_t k = 0; k < n; ++k) {
        x0[size_t(k)] = edge(int64_t(held.left) + k, w);
        x1[size_t(k)] = edge(int64_t(held.left) + k + 1, w);
        widest = std::max(widest, x1[size_t(k)] - x0[size_t(k)]);
    }
    // The source columns under the held area: the blocks follow each other.
    const int32_t first = x0[0];
    const int32_t span = x1[size_t(n) - 1] - first;
    if (span <= 0) {
        return;
    }
    std::vector<uint32_t> acc(size_t(span) * 4);
    const ptrdiff_t stride = ptrdiff_t(src.GetRowBytes() / int32_t(sizeof(CPixel)));
    std::vector<SDivide> divide;
    for (int32_t y = held.top; y < held.bottom; ++y) {
        const int32_t y0 = edge(y, h);
        const int32_t y1 = edge(int64_t(y) + 1, h);
        if (y0 >= y1) {
            continue;
        }
        rows.sum(acc.data(), reinterpret_cast<const uint32_t*>(src.Row(y0)) + first, stride,
                 y1 - y0, span);
        divide.clear();
        for (int32_t bw = 0; bw <= widest; ++bw) {
            divide.emplace_back(uint64_t(std::max(bw, 1)) * uint64_t(y1 - y0));
        }
        CPixel* out = dst.Row(y - held.top);
        for (int32_t k = 0; k < n; ++k) {
            const int32_t a = x0[size_t(k)];
            const int32_t b = x1[size_t(k)];
            if (a >= b) {
                continue;
            }
            uint64_t sum[4] = {0, 0, 0, 0};
            for (const uint32_t* c = acc.data() + 4 * (a - first); c < acc.data() + 4 * (b - first);
                 c += 4) {
                sum[0] += c[0];
                sum[1] += c[1];
                sum[2] += c[2];
                sum[3] += c[3];
            }
            const SDivide& d = divide[size_t(b - a)];
            out[k] = (d(sum[3]) << 24) | (d(sum[2]) << 16) | (d(sum[1]) << 8) | d(sum[0]);
        }
    }
}

// The tracing image over the held area, faded toward the widget's colour;
// outside the picture the widget's colour tints the painting. The columns
// inside the picture follow each other; their taps and weights are found
// once a draw.
void ReferenceDrawTracing(const CImNav& dst, const gCRect& held, const CImNav& trace, CPixel bg,
                          int32_t fitMode, int32_t ww, int32_t wh) {
    const SRows rows{};
    const int64_t w = trace.GetWidth();
    const int64_t h = trace.GetHeight();
    int64_t sx = (w * 256) / ww;
    int64_t sy = (h * 256) / wh;
    int64_t ox = 0;
    int64_t oy = 0;
    if (fitMode != 0) {
        // Fill (2) takes the smaller step; fit inside (1), and any value a
        // damaged file may hold, the larger.
        sx = sy = fitMode == 2 ? std::min(sx, sy) : std::max(sx, sy);
        ox = (w * 256 - int64_t(ww) * sx) / 2;
        oy = (h * 256 - int64_t(wh) * sy) / 2;
    }
    const int32_t n = held.Width();
    std::vector<int32_t> i0, i1;
    std::vector<uint32_t> level;
    int32_t inside0 = n; // the first column inside the picture
    for (int32_t k = 0; k < n; ++k) {
        const int64_t tx = ox + sx * (int64_t(held.left) + k);
        const int64_t ix = tx >> 8;
        if (ix < 0 || ix >= w) {
            if (i0.empty()) {
                continue;
            }
            break;
        }
        inside0 = std::min(inside0, k);
        i0.push_back(int32_t(ix));
        i1.push_back(int32_t(std::min(ix + 1, w - 1)));
        level.push_back(uint32_t(tx & 255));
    }
    const int32_t inside = int32_t(i0.size());
    SAcrossRows across{rows, trace, i0, i1, level};
    std::vector<uint32_t> mixed(size_t(inside), 0u);
    const std::vector<uint32_t> tinted(size_t(n), static_cast<uint32_t>(bg));
    auto tint = [&](CPixel* out, int32_t from, int32_t to) {
        uint32_t* words = reinterpret_cast<uint32_t*>(out) + from;
        rows.down(words, words, tinted.data(), 100, to - from);
    };
    for (int32_t y = held.top; y < held.bottom; ++y) {
        CPixel* out = dst.Row(y - held.top);
        const int64_t ty = oy + sy * int64_t(y);
        const int64_t iy = ty >> 8;
        if (iy < 0 || iy >= h) {
            tint(out, 0, n);
            continue;
        }
        tint(out, 0, inside0);
        if (inside > 0) {
            const int32_t below = int32_t(std::min(iy + 1, h - 1));
            const uint32_t* top = across.Get(int32_t(iy), below);
            const uint32_t* bottom = across.Get(below, int32_t(iy));
            rows.down(mixed.data(), top, bottom, uint32_t(ty & 255), inside);
            rows.trace(reinterpret_cast<uint32_t*>(out + inside0), mixed.data(), bg, inside);
        }
        tint(out, inside0 + inside, n);
    }
}
