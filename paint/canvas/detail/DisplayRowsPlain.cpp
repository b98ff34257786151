// The plain row loops of the canvas display: the reference forms.

#include "paint/canvas/detail/DisplayRows.h"

#include <algorithm>

#include "imaging/Pixel.h"

namespace display {
namespace {

// The reference blend: d toward s at level through CPixel::Blend255Proc, which every other path
// must match to the bit.
inline uint32_t Toward(uint32_t d, uint32_t level, uint32_t s) {
    CPixel p(d);
    CPixel::Blend255Proc(&p, int32_t(level), CPixel(s));
    return p;
}

// Byte c of d blended toward s by that byte's weights wd and ws (the low
// 16 bits of the words given), in place.
inline uint32_t Weighted(uint32_t d, uint32_t s, int32_t c, uint32_t wd, uint32_t ws) {
    // Take byte c of each pixel; the product sum is at most 65534, so after the shift it stays
    // within one byte. For example, at level 128 (wd = ws = 128) with db = 10 and sb = 20, (1280 +
    // 21 * 128) >> 8 = 15, which is 10 + floor(11 / 2).
    const uint32_t db = (d >> (8 * c)) & 0xFFu;
    const uint32_t sb = (s >> (8 * c)) & 0xFFu;
    return ((db * (wd & 0xFFFFu) + (sb + 1) * (ws & 0xFFFFu)) >> 8) << (8 * c);
}

void Across(uint32_t* out, const uint32_t* row, int32_t width, const int32_t* i0,
            const SColumnWeights& w, int32_t n) {
    for (int32_t k = 0; k < n; ++k) {
        const uint32_t d = row[i0[k]];
        // The right tap clamps to width - 1, so the last column blends with itself.
        const uint32_t s = row[std::min(i0[k] + 1, width - 1)];
        // The low halves of the RB and GA words weigh blue and green, and the high halves weigh
        // red and alpha.
        out[k] = Weighted(d, s, 0, w.dRB[k], w.sRB[k]) | Weighted(d, s, 1, w.dGA[k], w.sGA[k]) |
                 Weighted(d, s, 2, w.dRB[k] >> 16, w.sRB[k] >> 16) |
                 Weighted(d, s, 3, w.dGA[k] >> 16, w.sGA[k] >> 16);
    }
}

void Down(uint32_t* out, const uint32_t* top, const uint32_t* bottom, uint32_t level, int32_t n) {
    for (int32_t k = 0; k < n; ++k) {
        out[k] = Toward(top[k], level, bottom[k]);
    }
}

void Trace(uint32_t* out, const uint32_t* under, const uint32_t* top, const uint32_t* bottom,
           uint32_t level, uint32_t bg, int32_t n) {
    for (int32_t k = 0; k < n; ++k) {
        // Innermost is the picture's pixel, then bg toward it at 120, then under toward that
        // result at 100.
        out[k] = Toward(under[k], 100, Toward(bg, 120, Toward(top[k], level, bottom[k])));
    }
}

void Tint(uint32_t* out, const uint32_t* under, uint32_t bg, int32_t n) {
    for (int32_t k = 0; k < n; ++k) {
        out[k] = Toward(under[k], 100, bg);
    }
}

void Sum(uint32_t* acc, const uint32_t* first, ptrdiff_t stride, int32_t rows, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        uint32_t b = 0, g = 0, r = 0, a = 0;
        for (int32_t j = 0; j < rows; ++j) {
            // stride counts words, not bytes; with rows 0 every sum stays 0.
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

void Box(uint32_t* out, const uint32_t* acc, int32_t bw, const SDivisor& d, int32_t n) {
    for (int32_t k = 0; k < n; ++k) {
        uint64_t sum[4] = {0, 0, 0, 0};
        // Output pixel k's block starts k * bw columns into acc, at four words a column.
        const uint32_t* from = acc + 4 * ptrdiff_t(k) * bw;
        for (const uint32_t* c = from; c < from + 4 * ptrdiff_t(bw); c += 4) {
            sum[0] += c[0];
            sum[1] += c[1];
            sum[2] += c[2];
            sum[3] += c[3];
        }
        // Each sum is at most 255 * d.d, so each quotient fits its byte.
        out[k] = (d(sum[3]) << 24) | (d(sum[2]) << 16) | (d(sum[1]) << 8) | d(sum[0]);
    }
}

void Half(uint32_t* out, const uint32_t* top, const uint32_t* bottom, int32_t n) {
    for (int32_t k = 0; k < n; ++k) {
        const uint32_t p[4] = {top[2 * k], top[2 * k + 1], bottom[2 * k], bottom[2 * k + 1]};
        uint32_t word = 0;
        for (int32_t c = 0; c < 4; ++c) {
            uint32_t sum = 0;
            for (const uint32_t q : p) {
                sum += (q >> (8 * c)) & 0xFFu;
            }
            // Four bytes sum to at most 1020, so the shift yields at most 255, rounded down.
            word |= (sum >> 2) << (8 * c);
        }
        out[k] = word;
    }
}

} // namespace

const SRows kRowsPlain = {Across, Down, Trace, Tint, Sum, Box, Half};

const SRows& RowsFor(CPixelPaths::EPath path) {
#if defined(__SSE2__) && !defined(DAUBLIN_NO_SIMD)
    // Test AVX2 first: the paths compare with >=, so an AVX2 path would also pass the SSE2 test.
    if (path >= CPixelPaths::eAvx2) {
        return kRowsAvx2;
    }
    if (path >= CPixelPaths::eSse2) {
        return kRowsSse2;
    }
#else
    (void)path; // only the plain loops are built
#endif
    return kRowsPlain;
}

} // namespace display
