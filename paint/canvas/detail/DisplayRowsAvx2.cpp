// The row loops of the canvas display on AVX2, eight pixels at a time: the
// SSE2 loops' steps on twice the lanes (DisplayRowsSse2.cpp). Eight taps
// across a row within eight pixels of the first (an enlarged row, or one
// near scale 1) are picked from two loads, the others gathered. Compiled
// for AVX2 per function and run only where the processor has it.

#include "paint/canvas/detail/DisplayRows.h"

#include <algorithm>

#if defined(__SSE2__) && !defined(DAUBLIN_NO_SIMD)
#include <immintrin.h>

#define DAUBLIN_AVX2 __attribute__((target("avx2")))

namespace display {
namespace {

DAUBLIN_AVX2 inline __m256i Load(const void* p) {
    return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}

DAUBLIN_AVX2 inline void Store(uint32_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// Constant weights pass through here: a product by a known constant would
// become shifts and adds (DisplayRowsSse2.cpp).
DAUBLIN_AVX2 inline __m256i Opaque(__m256i v) {
    __asm__("" : "+x"(v));
    return v;
}

struct SLanes {
    __m256i dRB, dGA, sRB, sGA;
};

DAUBLIN_AVX2 inline SLanes LanesOf(const SWeights& w) {
    return {Opaque(_mm256_set1_epi32(int32_t(w.dRB))), Opaque(_mm256_set1_epi32(int32_t(w.dGA))),
            Opaque(_mm256_set1_epi32(int32_t(w.sRB))), Opaque(_mm256_set1_epi32(int32_t(w.sGA)))};
}

struct SSplit {
    __m256i rb, ga;
};

DAUBLIN_AVX2 inline SSplit Split(__m256i p) {
    return {_mm256_and_si256(p, _mm256_set1_epi32(0x00FF00FF)), _mm256_srli_epi16(p, 8)};
}

DAUBLIN_AVX2 inline SSplit Sums(const SSplit& d, const SSplit& s, const SLanes& w) {
    const __m256i one = _mm256_set1_epi16(1);
    return {_mm256_add_epi16(_mm256_mullo_epi16(d.rb, w.dRB),
                             _mm256_mullo_epi16(_mm256_add_epi16(s.rb, one), w.sRB)),
            _mm256_add_epi16(_mm256_mullo_epi16(d.ga, w.dGA),
                             _mm256_mullo_epi16(_mm256_add_epi16(s.ga, one), w.sGA))};
}

DAUBLIN_AVX2 inline SSplit Results(const SSplit& sums) {
    return {_mm256_srli_epi16(sums.rb, 8), _mm256_srli_epi16(sums.ga, 8)};
}

DAUBLIN_AVX2 inline __m256i Join(const SSplit& sums) {
    return _mm256_or_si256(_mm256_srli_epi16(sums.rb, 8),
                           _mm256_and_si256(sums.ga, _mm256_set1_epi32(int32_t(0xFF00FF00u))));
}

DAUBLIN_AVX2 inline __m256i Blend(__m256i d, __m256i s, const SLanes& w) {
    return Join(Sums(Split(d), Split(s), w));
}

// At level 128 each colour byte is d + floor((s - d + 1) / 2), the
// rounded-up average that pavgb gives; alpha stays d's.
DAUBLIN_AVX2 inline __m256i Half(__m256i d, __m256i s) {
    return _mm256_blendv_epi8(_mm256_avg_epu8(d, s), d, _mm256_set1_epi32(int32_t(0xFF000000u)));
}

// The blend of columns at level 0 or 128 by their weight sRB (0 at level
// 0): d, or the average.
DAUBLIN_AVX2 inline __m256i Halves(__m256i d, __m256i s, __m256i sRB) {
    return _mm256_blendv_epi8(Half(d, s), d, _mm256_cmpeq_epi32(sRB, _mm256_setzero_si256()));
}

// The taps of eight columns: picked from two loads when they lie within
// eight pixels of the first (the taps never move left) and the loads stay
// inside the row, gathered otherwise.
DAUBLIN_AVX2 inline void Taps(const uint32_t* row, int32_t width, const int32_t* i0, __m256i& d,
                              __m256i& s) {
    const __m256i i = Load(i0);
    const int32_t first = i0[0];
    if (i0[7] - first <= 7 && int64_t(first) + 9 <= width) {
        const __m256i offset = _mm256_sub_epi32(i, _mm256_set1_epi32(first));
        d = _mm256_permutevar8x32_epi32(Load(row + first), offset);
        s = _mm256_permutevar8x32_epi32(Load(row + first + 1), offset);
        return;
    }
    const int* words = reinterpret_cast<const int*>(row);
    d = _mm256_i32gather_epi32(words, i, 4);
    s = _mm256_i32gather_epi32(
        words,
        _mm256_min_epi32(_mm256_add_epi32(i, _mm256_set1_epi32(1)), _mm256_set1_epi32(width - 1)),
        4);
}

DAUBLIN_AVX2 void Across(uint32_t* out, const uint32_t* row, int32_t width, const int32_t* i0,
                         const SColumnWeights& w, int32_t n) {
    int32_t k = 0;
    // The weights' rows, in registers though out's stores might reach them.
    const uint32_t *dRB = w.dRB, *dGA = w.dGA, *sRB = w.sRB, *sGA = w.sGA;
    __m256i d, s;
    if (w.halves) {
        for (; k + 8 <= n; k += 8) {
            Taps(row, width, i0 + k, d, s);
            Store(out + k, Halves(d, s, Load(sRB + k)));
        }
    } else {
        for (; k + 8 <= n; k += 8) {
            Taps(row, width, i0 + k, d, s);
            Store(out + k,
                  Blend(d, s, {Load(dRB + k), Load(dGA + k), Load(sRB + k), Load(sGA + k)}));
        }
    }
    kRowsSse2.across(out + k, row, width, i0 + k, w.From(k), n - k);
}

DAUBLIN_AVX2 void Down(uint32_t* out, const uint32_t* top, const uint32_t* bottom, uint32_t level,
                       int32_t n) {
    if (level == 0) {
        std::copy_n(top, n, out); // the blend at 0 is top itself
        return;
    }
    int32_t k = 0;
    if (level == 128) {
        for (; k + 8 <= n; k += 8) {
            Store(out + k, Half(Load(top + k), Load(bottom + k)));
        }
    } else {
        const SLanes w = LanesOf(WeightsOf(level));
        for (; k + 8 <= n; k += 8) {
            Store(out + k, Blend(Load(top + k), Load(bottom + k), w));
        }
    }
    kRowsSse2.down(out + k, top + k, bottom + k, level, n - k);
}

DAUBLIN_AVX2 void Trace(uint32_t* out, const uint32_t* under, const uint32_t* top,
                        const uint32_t* bottom, uint32_t level, uint32_t bg, int32_t n) {
    int32_t k = 0;
    const SLanes w = LanesOf(WeightsOf(level));
    const SLanes w100 = LanesOf(WeightsOf(100));
    const SSplit b = Split(_mm256_set1_epi32(int32_t(bg)));
    const __m256i rb120 = Opaque(_mm256_set1_epi16(120));
    const __m256i ga120 = Opaque(_mm256_set1_epi32(120));
    const SSplit c = {
        _mm256_add_epi16(_mm256_mullo_epi16(b.rb, _mm256_set1_epi16(136)), rb120),
        _mm256_add_epi16(_mm256_mullo_epi16(b.ga, _mm256_set1_epi32(136 | 0x01000000)), ga120)};
    for (; k + 8 <= n; k += 8) {
        const SSplit p = Results(Sums(Split(Load(top + k)), Split(Load(bottom + k)), w));
        const SSplit q = {
            _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(p.rb, rb120), c.rb), 8),
            _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(p.ga, ga120), c.ga), 8)};
        Store(out + k, Join(Sums(Split(Load(under + k)), q, w100)));
    }
    kRowsSse2.trace(out + k, under + k, top + k, bottom + k, level, bg, n - k);
}

DAUBLIN_AVX2 void Tint(uint32_t* out, const uint32_t* under, uint32_t bg, int32_t n) {
    int32_t k = 0;
    const SLanes w = LanesOf(WeightsOf(100));
    const __m256i b = _mm256_set1_epi32(int32_t(bg));
    for (; k + 8 <= n; k += 8) {
        Store(out + k, Blend(Load(under + k), b, w));
    }
    kRowsSse2.tint(out + k, under + k, bg, n - k);
}

// Eight pixels at a time, two a vector of 32-bit lanes, summed down the
// rows in registers.
DAUBLIN_AVX2 void Sum(uint32_t* acc, const uint32_t* first, ptrdiff_t stride, int32_t rows,
                      int32_t n) {
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s[4] = {_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256(),
                        _mm256_setzero_si256()};
        for (int32_t j = 0; j < rows; ++j) {
            const uint32_t* row = first + j * stride + i;
            for (int32_t k = 0; k < 4; ++k) {
                const __m128i two = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + 2 * k));
                s[k] = _mm256_add_epi32(s[k], _mm256_cvtepu8_epi32(two));
            }
        }
        for (int32_t k = 0; k < 4; ++k) {
            Store(acc + 4 * i + 8 * k, s[k]);
        }
    }
    kRowsSse2.sum(acc + 4 * i, first + i, stride, rows, n - i);
}

// Eight pixels from sixteen of each row, as the SSE2 loop: the 64-bit
// halves of a lane pair the columns, the pack puts the lanes' halves back
// in order.
DAUBLIN_AVX2 void Half(uint32_t* out, const uint32_t* top, const uint32_t* bottom, int32_t n) {
    int32_t k = 0;
    const __m256i zero = _mm256_setzero_si256();
    for (; k + 8 <= n; k += 8) {
        __m256i q[2];
        for (int32_t h = 0; h < 2; ++h) {
            const __m256i a = Load(top + 2 * k + 8 * h);
            const __m256i b = Load(bottom + 2 * k + 8 * h);
            const __m256i lo =
                _mm256_add_epi16(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero));
            const __m256i hi =
                _mm256_add_epi16(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero));
            q[h] = _mm256_srli_epi16(
                _mm256_add_epi16(_mm256_unpacklo_epi64(lo, hi), _mm256_unpackhi_epi64(lo, hi)), 2);
        }
        Store(out + k, _mm256_permute4x64_epi64(_mm256_packus_epi16(q[0], q[1]), 0xD8));
    }
    kRowsSse2.half(out + k, top + 2 * k, bottom + 2 * k, n - k);
}

} // namespace

// A block's sums fill the SSE2 loop's four lanes.
const SRows kRowsAvx2 = {Across, Down, Trace, Tint, Sum, sse2::Box, Half};

} // namespace display

#endif
