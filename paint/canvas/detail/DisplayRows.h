#pragma once
// The row loops of the canvas display, in one form per instruction-set
// path (DisplayRowsPlain.cpp, DisplayRowsSse2.cpp,
// DisplayRowsAvx2.cpp), all giving the same
// pixels to the bit. Every blend is the standard packed blend of one pixel
// toward another at a level 0..255 (CPixel::Blend255Proc).

#include <cstddef>
#include <cstdint>

#include "imaging/PixelPaths.h"

namespace display {

// floor(v / d) for every v up to 255 * d as (v * m) >> shift, for the
// divisors below 65536 (m below 2^25, so v * m fits 64 bits): with
// 2^shift >= (255 * d + 1) * d and m = ceil(2^shift / d), the excess
// v * (m * d - 2^shift) / (d * 2^shift) over v / d stays below 1 / d, too
// little to lift it past the next whole number. Larger divisors divide (m
// is 0).
struct SDivisor {
    uint64_t d = 1;
    uint32_t m = 0;
    uint32_t shift = 0;

    explicit SDivisor(uint64_t divisor) : d(divisor) {
        if (divisor < 65536) {
            const uint64_t bound = (255 * divisor + 1) * divisor;
            while ((uint64_t(1) << shift) < bound) {
                ++shift;
            }
            m = uint32_t(((uint64_t(1) << shift) + divisor - 1) / divisor);
        }
    }
    uint32_t operator()(uint64_t v) const { return uint32_t(m ? (v * m) >> shift : v / d); }
};

// The blend of d toward s at a level below 255 gives each colour byte
// d + floor((s - d + 1) * level / 256) and keeps d's alpha
// (CPixel::Blend255Proc: its packed borrows never cross a byte, the result
// lying between the two bytes). That is (d * (256 - level) + (s + 1) *
// level) >> 8, a sum of at most 65534. The alpha takes the weights 256 and
// 0, and every byte at level 255 the weights 0 and 255 ((s + 1) * 255 >> 8
// is s), so that one product sum per byte,
//     (d * wd + (s + 1) * ws) >> 8,
// is the whole blend. The four words hold the 16-bit weights, two bytes a
// word: wd of blue and red, wd of green and alpha, ws of blue and red, ws
// of green and alpha.
struct SWeights {
    uint32_t dRB;
    uint32_t dGA;
    uint32_t sRB;
    uint32_t sGA;
};

constexpr SWeights WeightsOf(uint32_t level) {
    if (level >= 255) {
        return {0u, 0u, 0x00FF00FFu, 0x00FF00FFu};
    }
    return {(256u - level) * 0x10001u, (256u - level) | 0x01000000u, level * 0x10001u, level};
}

// The weights of a row's columns, one array a word. halves says that
// every level is 0 or 128 (a row enlarged to exactly twice its size): the
// blends are then copies and averages.
struct SColumnWeights {
    const uint32_t* dRB;
    const uint32_t* dGA;
    const uint32_t* sRB;
    const uint32_t* sGA;
    bool halves = false;

    SColumnWeights From(int32_t k) const { return {dRB + k, dGA + k, sRB + k, sGA + k, halves}; }
};

struct SRows {
    // out[k] = row[i0[k]] blended toward row[min(i0[k] + 1, width - 1)] by
    // the weights of column k; the taps i0 never move left and lie in
    // 0..width - 1.
    void (*across)(uint32_t* out, const uint32_t* row, int32_t width, const int32_t* i0,
                   const SColumnWeights& w, int32_t n);
    // out[k] = top[k] blended toward bottom[k] at level.
    void (*down)(uint32_t* out, const uint32_t* top, const uint32_t* bottom, uint32_t level,
                 int32_t n);
    // The tracing overlay: the picture's pixel p = top[k] blended toward
    // bottom[k] at level; out[k] = under[k] blended toward (bg blended
    // toward p at 120) at 100. under may be out.
    void (*trace)(uint32_t* out, const uint32_t* under, const uint32_t* top, const uint32_t* bottom,
                  uint32_t level, uint32_t bg, int32_t n);
    // Outside the tracing picture: out[k] = under[k] blended toward bg at
    // 100. under may be out.
    void (*tint)(uint32_t* out, const uint32_t* under, uint32_t bg, int32_t n);
    // acc[4 * i + c] = the sum of byte c (0 blue .. 3 alpha) of pixel i of
    // rows rows from first on, stride words apart, for i < n.
    void (*sum)(uint32_t* acc, const uint32_t* first, ptrdiff_t stride, int32_t rows, int32_t n);
    // Byte c of out[k] = d(the sum of acc[4 * j + c] over the bw columns j
    // from k * bw on); every such sum is at most 255 * d.d.
    void (*box)(uint32_t* out, const uint32_t* acc, int32_t bw, const SDivisor& d, int32_t n);
    // Byte c of out[k] = the sum of byte c of the four pixels 2k and 2k + 1
    // of top and bottom, divided by 4 and rounded down: the box at half
    // scale straight from the rows.
    void (*half)(uint32_t* out, const uint32_t* top, const uint32_t* bottom, int32_t n);
};

// The loops of the path: the best form at or below it.
const SRows& RowsFor(CPixelPaths::EPath path);

extern const SRows kRowsPlain;
#if defined(__SSE2__) && !defined(DAUBLIN_NO_SIMD)
extern const SRows kRowsSse2;
extern const SRows kRowsAvx2;

namespace sse2 {
// The averages of kRowsSse2, which kRowsAvx2 takes too.
void Box(uint32_t* out, const uint32_t* acc, int32_t bw, const SDivisor& d, int32_t n);
} // namespace sse2
#endif

} // namespace display
