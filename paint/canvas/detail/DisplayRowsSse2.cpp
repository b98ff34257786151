// The row loops of the canvas display on SSE2, four pixels at a time; the
// twins of DisplayRowsPlain.cpp. A blend is its product sum per byte
// (DisplayRows.h) in 16-bit lanes, products taken low: the bytes ride in
// two vectors, blue and red in place, green and alpha shifted down a byte.

#include "paint/canvas/detail/DisplayRows.h"

#include <algorithm>

#if defined(__SSE2__) && !defined(DAUBLIN_NO_SIMD)
#include <emmintrin.h>

namespace display {
namespace {

inline __m128i Load(const void* p) {
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

inline void Store(uint32_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// The compiler turns a product by a known constant into shifts and adds,
// three to five instructions where one multiply serves: constant weights
// pass through here, which hides their value.
inline __m128i Opaque(__m128i v) {
    __asm__("" : "+x"(v));
    return v;
}

// A level's weights in every lane.
struct SLanes {
    __m128i dRB, dGA, sRB, sGA;
};

inline SLanes LanesOf(const SWeights& w) {
    return {Opaque(_mm_set1_epi32(int32_t(w.dRB))), Opaque(_mm_set1_epi32(int32_t(w.dGA))),
            Opaque(_mm_set1_epi32(int32_t(w.sRB))), Opaque(_mm_set1_epi32(int32_t(w.sGA)))};
}

// A pixel's bytes in 16-bit lanes.
struct SSplit {
    __m128i rb, ga;
};

inline SSplit Split(__m128i p) {
    return {_mm_and_si128(p, _mm_set1_epi32(0x00FF00FF)), _mm_srli_epi16(p, 8)};
}

// d blended toward s (both split): the product sums, each byte's result in
// the high byte of its lane.
inline SSplit Sums(const SSplit& d, const SSplit& s, const SLanes& w) {
    const __m128i one = _mm_set1_epi16(1);
    return {_mm_add_epi16(_mm_mullo_epi16(d.rb, w.dRB),
                          _mm_mullo_epi16(_mm_add_epi16(s.rb, one), w.sRB)),
            _mm_add_epi16(_mm_mullo_epi16(d.ga, w.dGA),
                          _mm_mullo_epi16(_mm_add_epi16(s.ga, one), w.sGA))};
}

// The results of the product sums, each byte back in the low byte of its lane.
inline SSplit Results(const SSplit& sums) {
    return {_mm_srli_epi16(sums.rb, 8), _mm_srli_epi16(sums.ga, 8)};
}

inline __m128i Join(const SSplit& sums) {
    return _mm_or_si128(_mm_srli_epi16(sums.rb, 8),
                        _mm_and_si128(sums.ga, _mm_set1_epi32(int32_t(0xFF00FF00u))));
}

inline __m128i Blend(__m128i d, __m128i s, const SLanes& w) {
    return Join(Sums(Split(d), Split(s), w));
}

// At level 128 each colour byte is d + floor((s - d + 1) / 2), the
// rounded-up average that pavgb gives; alpha stays d's.
inline __m128i Half(__m128i d, __m128i s) {
    const __m128i alpha = _mm_set1_epi32(int32_t(0xFF000000u));
    return _mm_or_si128(_mm_andnot_si128(alpha, _mm_avg_epu8(d, s)), _mm_and_si128(alpha, d));
}

// Where one of the selector's lanes is all ones, a; elsewhere b.
inline __m128i Select(__m128i mask, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// The blend of columns at level 0 or 128 by their weight sRB (0 at level
// 0): d, or the average.
inline __m128i Halves(__m128i d, __m128i s, __m128i sRB) {
    return Select(_mm_cmpeq_epi32(sRB, _mm_setzero_si128()), d, Half(d, s));
}

void Across(uint32_t* out, const uint32_t* row, int32_t width, const int32_t* i0,
            const SColumnWeights& w, int32_t n) {
    int32_t k = 0;
    // The weights' rows, in registers though out's stores might reach them.
    const uint32_t *dRB = w.dRB, *dGA = w.dGA, *sRB = w.sRB, *sGA = w.sGA;
    auto next = [&](int32_t j) { return int32_t(row[std::min(i0[j] + 1, width - 1)]); };
    for (; k + 4 <= n; k += 4) {
        const __m128i d = _mm_setr_epi32(int32_t(row[i0[k]]), int32_t(row[i0[k + 1]]),
                                         int32_t(row[i0[k + 2]]), int32_t(row[i0[k + 3]]));
        const __m128i s = _mm_setr_epi32(next(k), next(k + 1), next(k + 2), next(k + 3));
        Store(out + k,
              w.halves ? Halves(d, s, Load(sRB + k))
                       : Blend(d, s, {Load(dRB + k), Load(dGA + k), Load(sRB + k), Load(sGA + k)}));
    }
    kRowsPlain.across(out + k, row, width, i0 + k, w.From(k), n - k);
}

void Down(uint32_t* out, const uint32_t* top, const uint32_t* bottom, uint32_t level, int32_t n) {
    if (level == 0) {
        std::copy_n(top, n, out); // the blend at 0 is top itself
        return;
    }
    int32_t k = 0;
    if (level == 128) {
        for (; k + 4 <= n; k += 4) {
            Store(out + k, Half(Load(top + k), Load(bottom + k)));
        }
    } else {
        const SLanes w = LanesOf(WeightsOf(level));
        for (; k + 4 <= n; k += 4) {
            Store(out + k, Blend(Load(top + k), Load(bottom + k), w));
        }
    }
    kRowsPlain.down(out + k, top + k, bottom + k, level, n - k);
}

// The picture's pixel p, then q = bg toward p at 120, kept split: each
// byte (bg * 136 + (p + 1) * 120) >> 8 (alpha bg's), then under toward q
// at 100.
void Trace(uint32_t* out, const uint32_t* under, const uint32_t* top, const uint32_t* bottom,
           uint32_t level, uint32_t bg, int32_t n) {
    int32_t k = 0;
    const SLanes w = LanesOf(WeightsOf(level));
    const SLanes w100 = LanesOf(WeightsOf(100));
    const SSplit b = Split(_mm_set1_epi32(int32_t(bg)));
    const __m128i rb120 = Opaque(_mm_set1_epi16(120));
    const __m128i ga120 = Opaque(_mm_set1_epi32(120));
    const SSplit c = {
        _mm_add_epi16(_mm_mullo_epi16(b.rb, _mm_set1_epi16(136)), rb120),
        _mm_add_epi16(_mm_mullo_epi16(b.ga, _mm_set1_epi32(136 | 0x01000000)), ga120)};
    for (; k + 4 <= n; k += 4) {
        const SSplit p = Results(Sums(Split(Load(top + k)), Split(Load(bottom + k)), w));
        const SSplit q = {_mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(p.rb, rb120), c.rb), 8),
                          _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(p.ga, ga120), c.ga), 8)};
        Store(out + k, Join(Sums(Split(Load(under + k)), q, w100)));
    }
    kRowsPlain.trace(out + k, under + k, top + k, bottom + k, level, bg, n - k);
}

void Tint(uint32_t* out, const uint32_t* under, uint32_t bg, int32_t n) {
    int32_t k = 0;
    const SLanes w = LanesOf(WeightsOf(100));
    const __m128i b = _mm_set1_epi32(int32_t(bg));
    for (; k + 4 <= n; k += 4) {
        Store(out + k, Blend(Load(under + k), b, w));
    }
    kRowsPlain.tint(out + k, under + k, bg, n - k);
}

// Four pixels at a time, their bytes widened to 32-bit lanes and summed
// down the rows in registers.
void Sum(uint32_t* acc, const uint32_t* first, ptrdiff_t stride, int32_t rows, int32_t n) {
    int32_t i = 0;
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        __m128i s0 = zero, s1 = zero, s2 = zero, s3 = zero;
        for (int32_t j = 0; j < rows; ++j) {
            const __m128i v = Load(first + j * stride + i);
            const __m128i lo = _mm_unpacklo_epi8(v, zero);
            const __m128i hi = _mm_unpackhi_epi8(v, zero);
            s0 = _mm_add_epi32(s0, _mm_unpacklo_epi16(lo, zero));
            s1 = _mm_add_epi32(s1, _mm_unpackhi_epi16(lo, zero));
            s2 = _mm_add_epi32(s2, _mm_unpacklo_epi16(hi, zero));
            s3 = _mm_add_epi32(s3, _mm_unpackhi_epi16(hi, zero));
        }
        uint32_t* a = acc + 4 * i;
        Store(a, s0);
        Store(a + 4, s1);
        Store(a + 8, s2);
        Store(a + 12, s3);
    }
    kRowsPlain.sum(acc + 4 * i, first + i, stride, rows, n - i);
}

// The sums below 2^24 (a divisor below 65536), one a 32-bit lane, divided
// by the multiply and shift in 64-bit lanes, even and odd lanes apart.
inline __m128i Divide(__m128i v, __m128i m, __m128i shift) {
    const __m128i even = _mm_srl_epi64(_mm_mul_epu32(v, m), shift);
    const __m128i odd = _mm_srl_epi64(_mm_mul_epu32(_mm_srli_epi64(v, 32), m), shift);
    return _mm_or_si128(even, _mm_slli_epi64(odd, 32));
}

// One pixel's block: its columns' four sums added in the lanes.
inline __m128i BlockSum(const uint32_t* c, int32_t bw) {
    __m128i v = Load(c);
    for (int32_t j = 1; j < bw; ++j) {
        v = _mm_add_epi32(v, Load(c + 4 * j));
    }
    return v;
}

// Four pixels from eight of each row: the rows' bytes added in 16-bit
// lanes, then each pixel's two columns (the even and odd 64-bit halves).
void Half(uint32_t* out, const uint32_t* top, const uint32_t* bottom, int32_t n) {
    int32_t k = 0;
    const __m128i zero = _mm_setzero_si128();
    for (; k + 4 <= n; k += 4) {
        __m128i q[2];
        for (int32_t h = 0; h < 2; ++h) {
            const __m128i a = Load(top + 2 * k + 4 * h);
            const __m128i b = Load(bottom + 2 * k + 4 * h);
            const __m128i lo =
                _mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
            const __m128i hi =
                _mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
            q[h] = _mm_srli_epi16(
                _mm_add_epi16(_mm_unpacklo_epi64(lo, hi), _mm_unpackhi_epi64(lo, hi)), 2);
        }
        Store(out + k, _mm_packus_epi16(q[0], q[1]));
    }
    kRowsPlain.half(out + k, top + 2 * k, bottom + 2 * k, n - k);
}

} // namespace

// Four pixels a store; the last ones one at a time, as a row of blocks of
// two widths comes in short runs.
void sse2::Box(uint32_t* out, const uint32_t* acc, int32_t bw, const SDivisor& d, int32_t n) {
    if (!d.m) {
        kRowsPlain.box(out, acc, bw, d, n);
        return;
    }
    int32_t k = 0;
    const __m128i m = _mm_set1_epi32(int32_t(d.m));
    const __m128i shift = _mm_cvtsi32_si128(int32_t(d.shift));
    const ptrdiff_t block = 4 * ptrdiff_t(bw);
    for (; k + 4 <= n; k += 4) {
        const uint32_t* c = acc + ptrdiff_t(k) * block;
        const __m128i q0 = Divide(BlockSum(c, bw), m, shift);
        const __m128i q1 = Divide(BlockSum(c + block, bw), m, shift);
        const __m128i q2 = Divide(BlockSum(c + 2 * block, bw), m, shift);
        const __m128i q3 = Divide(BlockSum(c + 3 * block, bw), m, shift);
        Store(out + k, _mm_packus_epi16(_mm_packs_epi32(q0, q1), _mm_packs_epi32(q2, q3)));
    }
    for (; k < n; ++k) {
        const __m128i q = Divide(BlockSum(acc + ptrdiff_t(k) * block, bw), m, shift);
        const __m128i packed = _mm_packs_epi32(q, q);
        out[k] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(packed, packed)));
    }
}

const SRows kRowsSse2 = {Across, Down, Trace, Tint, Sum, sse2::Box, Half};

} // namespace display

#endif
