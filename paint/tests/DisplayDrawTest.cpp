// The canvas display's fast drawing against its plain twins: the row loops
// of every instruction-set path against the plain loops, and the drawing of
// the composite and the tracing image against the drawing as it was first
// written (testsupport/paint/DisplayReference.h), bit for bit, on seeded
// random words of odd sizes and offsets.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "imaging/ImNav.h"
#include "imaging/Image.h"
#include "imaging/Pixel.h"
#include "paint/canvas/detail/DisplayColumns.h"
#include "paint/canvas/detail/DisplayDraw.h"
#include "paint/canvas/detail/DisplayRows.h"
#include "testsupport/imaging/PixelPaths.h"
#include "testsupport/paint/DisplayReference.h"

namespace {

using Words = std::vector<uint32_t>;

class Random {
public:
    explicit Random(uint32_t seed) : m_rng(seed) {}
    uint32_t Word() { return uint32_t(m_rng()); }
    // 0..n - 1.
    int32_t Below(int32_t n) { return int32_t(m_rng() % uint32_t(n)); }
    Words Many(size_t n) {
        Words w(n);
        for (uint32_t& v : w) {
            v = Word();
        }
        return w;
    }
    void Fill(CImage& image) {
        CImNav v(&image);
        for (int32_t y = 0; y < v.GetHeight(); ++y) {
            for (int32_t x = 0; x < v.GetWidth(); ++x) {
                v.Row(y)[x] = Word();
            }
        }
    }

private:
    std::mt19937 m_rng;
};

void CopyPixels(CImage& from, CImage& to) {
    CImNav a(&from);
    CImNav b(&to);
    for (int32_t y = 0; y < a.GetHeight(); ++y) {
        std::copy_n(a.Row(y), a.GetWidth(), b.Row(y));
    }
}

Words WordsOf(CImage& image) {
    CImNav v(&image);
    Words out;
    for (int32_t y = 0; y < v.GetHeight(); ++y) {
        out.insert(out.end(), v.Row(y), v.Row(y) + v.GetWidth());
    }
    return out;
}

uint32_t Toward(uint32_t d, uint32_t level, uint32_t s) {
    CPixel p(d);
    CPixel::Blend255Proc(&p, int32_t(level), CPixel(s));
    return p;
}

// The weights of a level give the standard blend for every pair of bytes
// and every level (the plain loop across is the product sum itself).
TEST(DisplayRows, WeightsGiveTheStandardBlend) {
    Random random(3);
    const display::SRows& plain = display::RowsFor(CPixelPaths::ePlain);
    for (uint32_t level = 0; level < 256; ++level) {
        const Words row = random.Many(257);
        display::SColumns columns;
        for (int32_t k = 0; k < 256; ++k) {
            columns.Add(k, level);
        }
        Words out(256);
        plain.across(out.data(), row.data(), 257, columns.i0.data(), columns.Weights(), 256);
        int32_t wrong = 0;
        for (size_t k = 0; k < 256; ++k) {
            wrong += out[k] != Toward(row[k], level, row[k + 1]);
        }
        EXPECT_EQ(wrong, 0) << "level " << level;
    }
}

// Every path's row loops against the plain loops on odd lengths, with
// levels of every kind (0, an exact half, 255 and random ones), taps near
// and far, sums over few and many rows and divisors below and above 65536.
TEST(DisplayRows, EveryPathEqualsThePlainLoops) {
    const display::SRows& plain = display::RowsFor(CPixelPaths::ePlain);
    for (CPixelPaths::EPath path : PresentPixelPaths()) {
        SCOPED_TRACE(CPixelPaths::Name(path));
        const display::SRows& rows = display::RowsFor(path);
        Random random(17);
        for (const int32_t n : {1, 3, 7, 9, 13, 31, 37, 101, 263}) {
            SCOPED_TRACE(n);
            const uint32_t levels[] = {0, 1, 127, 128, 129, 254, 255, random.Word() & 255u};
            // Across: taps in steps of a quarter to four pixels, and in
            // random steps of 0..11; the last ones at the row's end. Levels
            // of every kind, then only copies and averages (0 and 128).
            for (const int32_t step : {64, 128, 266, 600, 1024, 0, -128, -266}) {
                const int32_t stride = std::abs(step);
                const int32_t width = (n * (stride ? stride : 11 * 256)) / 256 + 2;
                const Words row = random.Many(size_t(width));
                display::SColumns columns;
                for (int32_t k = 0, tap = 0; k < n; ++k) {
                    tap = stride ? (k * stride) / 256 : tap + random.Below(12);
                    columns.Add(std::min(tap, width - 1), step < 0 ? 128 * uint32_t(random.Below(2))
                                                                   : levels[random.Below(8)]);
                }
                const size_t count = size_t(n);
                Words expect(count), got(count);
                plain.across(expect.data(), row.data(), width, columns.i0.data(), columns.Weights(),
                             n);
                rows.across(got.data(), row.data(), width, columns.i0.data(), columns.Weights(), n);
                EXPECT_EQ(got, expect) << "across, step " << step;
            }
            const size_t count = size_t(n);
            const Words top = random.Many(count);
            const Words bottom = random.Many(count);
            const Words under = random.Many(count);
            const uint32_t bg = random.Word();
            for (const uint32_t level : levels) {
                Words expect(count), got(count);
                plain.down(expect.data(), top.data(), bottom.data(), level, n);
                rows.down(got.data(), top.data(), bottom.data(), level, n);
                EXPECT_EQ(got, expect) << "down at " << level;
                // The overlay from another row, and in place.
                plain.trace(expect.data(), under.data(), top.data(), bottom.data(), level, bg, n);
                rows.trace(got.data(), under.data(), top.data(), bottom.data(), level, bg, n);
                EXPECT_EQ(got, expect) << "trace at " << level;
                Words inPlace = under;
                rows.trace(inPlace.data(), inPlace.data(), top.data(), bottom.data(), level, bg, n);
                EXPECT_EQ(inPlace, expect) << "trace in place at " << level;
            }
            Words expect(count), got(count);
            plain.tint(expect.data(), under.data(), bg, n);
            rows.tint(got.data(), under.data(), bg, n);
            EXPECT_EQ(got, expect) << "tint";
            Words inPlace = under;
            rows.tint(inPlace.data(), inPlace.data(), bg, n);
            EXPECT_EQ(inPlace, expect) << "tint in place";
            // Sums down 1..5 rows of a block wider than the row.
            const ptrdiff_t stride = n + 5;
            const Words block = random.Many(size_t(stride) * 5);
            for (int32_t summed = 1; summed <= 5; ++summed) {
                Words sumExpect(4 * count), sumGot(4 * count);
                plain.sum(sumExpect.data(), block.data() + 2, stride, summed, n);
                rows.sum(sumGot.data(), block.data() + 2, stride, summed, n);
                EXPECT_EQ(sumGot, sumExpect) << "sum of " << summed << " rows";
            }
            {
                // Two by two blocks straight from two rows.
                const Words upper = random.Many(2 * count);
                const Words lower = random.Many(2 * count);
                Words halfExpect(count), halfGot(count);
                plain.half(halfExpect.data(), upper.data(), lower.data(), n);
                rows.half(halfGot.data(), upper.data(), lower.data(), n);
                EXPECT_EQ(halfGot, halfExpect) << "half";
            }
            // Blocks of 1..5 columns, each column's sums those of up to
            // 40000 rows (a divisor above 65536 at the widest).
            for (int32_t bw = 1; bw <= 5; ++bw) {
                const uint32_t bh = 1 + uint32_t(random.Below(40000));
                Words acc(4 * count * size_t(bw));
                for (uint32_t& a : acc) {
                    a = uint32_t(uint64_t(random.Word()) % (255u * bh + 1));
                }
                const display::SDivisor d(uint64_t(bw) * bh);
                Words boxExpect(count), boxGot(count);
                plain.box(boxExpect.data(), acc.data(), bw, d, n);
                rows.box(boxGot.data(), acc.data(), bw, d, n);
                EXPECT_EQ(boxGot, boxExpect) << "box " << bw << " x " << bh;
            }
        }
    }
}

// The divisor's multiply and shift against the division, for every sum of
// the small divisors and the extremes of the larger ones.
TEST(DisplayRows, DivisorDividesExactly) {
    for (uint64_t d = 1; d < 65536; d += (d < 600 ? 1 : 97)) {
        const display::SDivisor divide(d);
        for (uint64_t v = 0; v <= 255 * d; v += (d < 64 ? 1 : d / 7 + 1)) {
            ASSERT_EQ(divide(v), v / d) << v << " / " << d;
        }
        ASSERT_EQ(divide(255 * d), 255u);
        ASSERT_EQ(divide(255 * d - 1), 254u);
    }
    const display::SDivisor large(1u << 20);
    EXPECT_EQ(large(255ull << 20), 255u);
    EXPECT_EQ(large((3ull << 20) - 1), 2u);
}

struct DrawCase {
    int32_t w, h; // the composite
    float scale;
};

// The composite's scaled size, as the canvas sizes its widget.
int32_t Scaled(int32_t side, float s) {
    return std::max(1, int32_t(float(side) * s + 0.5f));
}

// The composite and the tracing image drawn into a random piece of the
// widget (a view of a larger target, at odd offsets) by the display and by
// its first form, on every path, without the tracing image and with it in
// every fit mode (7 stands for a damaged value).
TEST(DisplayDraw, EqualsTheFirstDrawingBitForBit) {
    const DrawCase cases[] = {
        // Reductions to 0.5 and below average blocks: exact halves and
        // quarters, blocks of two widths, one block over the whole, and
        // blocks past 65536 pixels.
        {149, 109, 0.5f},
        {301, 203, 0.5f},
        {37, 23, 0.5f},
        {149, 109, 0.25f},
        {613, 487, 0.13f},
        {301, 203, 0.3f},
        {301, 203, 0.05f},
        {7, 3, 0.37f},
        {703, 699, 0.003f},
        // Milder reductions and enlargements blend.
        {93, 51, 0.75f},
        {93, 51, 0.6f},
        {61, 45, 0.5002f},
        {37, 23, 1.3f},
        {37, 23, 2.0f},
        {37, 23, 2.7f},
        {19, 13, 4.0f},
        {13, 9, 8.0f},
        {1, 5, 3.0f},
        {5, 1, 2.0f},
    };
    Random random(41);
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.scale);
        CImage composite(c.w, c.h);
        random.Fill(composite);
        CImNav src(&composite);
        const int32_t ww = Scaled(c.w, c.scale);
        const int32_t wh = Scaled(c.h, c.scale);
        CImage picture(13 + 2 * random.Below(40), 9 + 2 * random.Below(40));
        random.Fill(picture);
        CImNav trace(&picture);
        const CPixel bg = random.Word();
        for (int32_t piece = 0; piece < 3; ++piece) {
            // The whole widget first, then random pieces.
            const int32_t l = piece ? random.Below(ww) : 0;
            const int32_t t = piece ? random.Below(wh) : 0;
            const gCRect held(l, t, piece ? l + 1 + random.Below(ww - l) : ww,
                              piece ? t + 1 + random.Below(wh - t) : wh);
            SCOPED_TRACE(testing::Message() << "held " << held.left << "," << held.top << " "
                                            << held.right << "," << held.bottom);
            // The target: a view at (3, 2) of an image 5 pixels wider.
            CImage before(held.Width() + 5, held.Height() + 3);
            random.Fill(before);
            const gCRect inside(3, 2, 3 + held.Width(), 2 + held.Height());
            for (const int32_t fit : {-1, 0, 1, 2, 7}) {
                SCOPED_TRACE(testing::Message() << "fit " << fit);
                CImage expect(before.GetWidth(), before.GetHeight());
                CopyPixels(before, expect);
                {
                    CImNav dst(&expect, &inside);
                    if (c.scale > 0.5001f) {
                        ReferenceDrawBilinear(dst, held, src, c.scale);
                    } else {
                        ReferenceDrawBoxAverage(dst, held, src, c.scale);
                    }
                    if (fit >= 0) {
                        ReferenceDrawTracing(dst, held, trace, bg, fit, ww, wh);
                    }
                }
                for (CPixelPaths::EPath path : PresentPixelPaths()) {
                    CForcePixelPath force(path);
                    SCOPED_TRACE(CPixelPaths::Name(path));
                    CImage got(before.GetWidth(), before.GetHeight());
                    CopyPixels(before, got);
                    {
                        CImNav dst(&got, &inside);
                        if (c.scale > 0.5001f) {
                            display::DrawBilinear(dst, held, src, c.scale);
                        } else {
                            display::DrawBoxAverage(dst, held, src, c.scale);
                        }
                        if (fit >= 0) {
                            display::DrawTracing(dst, held, trace, bg, fit, ww, wh);
                        }
                    }
                    EXPECT_EQ(WordsOf(got), WordsOf(expect));
                }
            }
        }
    }
}

// At scale 1 the overlay reads the composite under it: the same pixels as
// the copy with the overlay drawn over it.
TEST(DisplayDraw, OverlayOverTheCompositeEqualsOverItsCopy) {
    Random random(43);
    for (const int32_t fit : {0, 1, 2, 7}) {
        SCOPED_TRACE(fit);
        const int32_t w = 67 + 2 * random.Below(30), h = 41 + 2 * random.Below(30);
        CImage composite(w, h);
        random.Fill(composite);
        CImNav src(&composite);
        CImage picture(11 + 2 * random.Below(40), 7 + 2 * random.Below(40));
        random.Fill(picture);
        CImNav trace(&picture);
        const CPixel bg = random.Word();
        const int32_t l = random.Below(w / 2), t = random.Below(h / 2);
        const gCRect held(l, t, l + 1 + random.Below(w - l), t + 1 + random.Below(h - t));
        CImage before(held.Width(), held.Height());
        random.Fill(before);
        CImage expect(held.Width(), held.Height());
        CopyPixels(before, expect);
        {
            CImNav dst(&expect);
            display::DrawCopy(dst, held, src);
            ReferenceDrawTracing(dst, held, trace, bg, fit, w, h);
        }
        for (CPixelPaths::EPath path : PresentPixelPaths()) {
            CForcePixelPath force(path);
            SCOPED_TRACE(CPixelPaths::Name(path));
            CImage got(held.Width(), held.Height());
            CopyPixels(before, got);
            {
                CImNav dst(&got);
                display::DrawTracing(dst, held, trace, bg, fit, w, h, &src);
            }
            EXPECT_EQ(WordsOf(got), WordsOf(expect));
        }
    }
}

} // namespace
