// A PNG made in parts (head, deflate stream, Adler-32, chunks) against
// the same image written whole by libpng: the same bytes, whatever the
// pieces the deflate stream is handed out in.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>
#include <zlib.h>

#include "imaging/PngIO.h"
#include "imaging/PngParts.h"
#include "imaging/tests/CodecStreams.h"

using namespace codectest;

namespace {

// Builds write options field by field, so tests do not depend on the order of the struct's
// members.
gCPngIO::SWriteOptions Options(int32_t filters, int32_t level, int32_t strategy) {
    gCPngIO::SWriteOptions o;
    o.filters = filters;
    o.level = level;
    o.strategy = strategy;
    return o;
}

// The project file's layers, and another level and strategy.
const gCPngIO::SWriteOptions kLayers = Options(gCPngIO::kFilterUp, 1, gCPngIO::kStrategyDefault);
// kLayers uses level 1 with the default strategy, and kFiltered uses level 6 with the filtered
// strategy; both use the Up filter.
const gCPngIO::SWriteOptions kFiltered = Options(gCPngIO::kFilterUp, 6, gCPngIO::kStrategyFiltered);

// Noise; flat cells with an alpha ramp, some clear; noise in the top half
// over flat cells below.
enum class EKind { kNoise, kFlat, kHalves };

std::vector<uint32_t> Pixels(EKind kind, int32_t w, int32_t h, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            // Cells are 29 by 19 pixels; the seed shifts cell numbers so each image gets different
            // colours.
            const uint32_t cell = uint32_t(x / 29) * 7 + uint32_t(y / 19) * 13 + seed;
            // Every fifth cell is fully clear. The others ramp alpha over their first four
            // columns, 0, 60, 120, 180, then hold 255, with a colour taken from the low 24 bits of
            // a hash of the cell.
            const uint32_t flat = cell % 5 == 0 ? 0u
                                                : (uint32_t(x % 29 < 4 ? x % 29 * 60 : 255) << 24) |
                                                      ((cell * 0x9E3779B9u) & 0xFFFFFFu);
            const bool noise = kind == EKind::kNoise || (kind == EKind::kHalves && y < h / 2);
            // rng advances only for noise pixels, so the same seed and kind always give the same
            // image.
            px[size_t(y) * size_t(w) + size_t(x)] = noise ? uint32_t(rng()) : flat;
        }
    }
    return px;
}

Bytes Whole(const std::vector<uint32_t>& px, int32_t w, int32_t h,
            const gCPngIO::SWriteOptions& options) {
    CRecordingStream out;
    // libpng's own whole-file encoding, used as the reference that the parts must match byte for
    // byte.
    EXPECT_EQ(gCPngIO::EncodeFrom(px.data(), w, h, "Layer 2", options, out), eNoError);
    return out.Written();
}

// The parts put together, the deflate stream taken room bytes at a time.
Bytes InParts(const std::vector<uint32_t>& px, int32_t w, int32_t h,
              const gCPngIO::SWriteOptions& options, size_t room) {
    CRecordingStream out;
    EXPECT_EQ(pngparts::WriteHead(w, h, "Layer 2", options, out), eNoError);
    // The deflate stream is built from the raw pixels and options and is started after the head is
    // written, since its output goes into chunks that follow the head.
    pngparts::CDeflate deflate(px.data(), w, h, options);
    EXPECT_EQ(deflate.Start(), eNoError);
    pngparts::CChunks chunks(out, options);
    EXPECT_EQ(chunks.Start(), eNoError);
    std::vector<uint8_t> piece(room);
    for (bool ended = false; !ended;) {
        size_t written = 0;
        EXPECT_EQ(deflate.Next(piece.data(), room, written, ended), eNoError);
        // Every piece fills the room completely except the final one.
        EXPECT_TRUE(written == room || ended);
        EXPECT_EQ(chunks.Put(piece.data(), written), eNoError);
    }
    uint32_t adler = 0;
    // The Adler-32 trailer is computed separately over the filtered rows and passed to Finish,
    // which closes the last chunk and writes the end chunk.
    EXPECT_EQ(pngparts::FilteredAdler(px.data(), w, h, adler), eNoError);
    EXPECT_EQ(chunks.Finish(adler), eNoError);
    return out.Written();
}

TEST(PngParts, MakeLibpngsBytesInAnyPieces) {
    const struct {
        EKind kind;
        int32_t w, h;
    } images[] = {
        {EKind::kNoise, 131, 107}, {EKind::kNoise, 64, 64},    {EKind::kFlat, 517, 263},
        {EKind::kFlat, 2, 3000},   {EKind::kHalves, 400, 300}, {EKind::kHalves, 33, 8001},
    };
    for (const auto& image : images) {
        const std::vector<uint32_t> px = Pixels(image.kind, image.w, image.h, uint32_t(image.w));
        for (const gCPngIO::SWriteOptions& options : {kLayers, kFiltered}) {
            SCOPED_TRACE(testing::Message() << int(image.kind) << " " << image.w << "x" << image.h
                                            << " level " << options.level);
            // The parts are only meant to apply under these conditions, so a false result here
            // would make the comparison below meaningless.
            ASSERT_TRUE(pngparts::Applies(options, image.w, image.h));
            const Bytes whole = Whole(px, image.w, image.h, options);
            for (size_t room : {size_t(1), size_t(4093), size_t(8192), size_t(1) << 20}) {
                SCOPED_TRACE(room);
                // One-byte pieces are skipped above 100,000 pixels, leaving the 131x107, 64x64 and
                // 2x3000 images to cover that case.
                if (room == 1 && px.size() > 100000) {
                    continue;
                }
                EXPECT_TRUE(InParts(px, image.w, image.h, options, room) == whole);
            }
        }
    }
}

// The word-at-a-time filter against the plain one, on random rows of odd
// widths with and without a row above.
TEST(PngParts, FilterUpWordsMatchesThePlainFilter) {
    std::mt19937 rng(11);
    for (int32_t width : {1, 3, 7, 33, 517}) {
        std::vector<uint32_t> above(static_cast<size_t>(width)), row(above.size());
        for (int32_t trial = 0; trial < 20; ++trial) {
            for (size_t x = 0; x < row.size(); ++x) {
                above[x] = rng();
                // Equal bytes and bytes that borrow too.
                row[x] = trial % 4 == 0 ? above[x] : rng();
            }
            for (const uint32_t* a :
                 {std::as_const(above).data(), static_cast<const uint32_t*>(nullptr)}) {
                // Each filtered row is one filter-type byte followed by four bytes per pixel.
                std::vector<uint8_t> plain(1 + 4 * size_t(width)), words(plain.size());
                pngparts::FilterUp(a, row.data(), width, plain.data());
                pngparts::FilterUpWords(a, row.data(), width, words.data());
                EXPECT_TRUE(plain == words) << width << " " << trial;
            }
        }
    }
}

TEST(PngParts, ApplyToUpWithLevelAndStrategyGivenOverMoreThan16KB) {
    // Filtered size is height times (1 + 4·width): 64·257 = 16,448.
    EXPECT_TRUE(pngparts::Applies(kLayers, 64, 64));   // 16,448 filtered bytes
    EXPECT_FALSE(pngparts::Applies(kLayers, 45, 90));  // 16,290: libpng narrows the window
    EXPECT_FALSE(pngparts::Applies(kLayers, 4095, 1)); // 16,381
    EXPECT_TRUE(pngparts::Applies(kLayers, 4096, 1));  // 16,385
    // Default filters, more than one filter, a default level and a default strategy all keep the
    // parts from applying, whatever the size.
    EXPECT_FALSE(pngparts::Applies(Options(-1, 1, 0), 640, 480));
    EXPECT_FALSE(
        pngparts::Applies(Options(gCPngIO::kFilterUp | gCPngIO::kFilterSub, 1, 0), 640, 480));
    EXPECT_FALSE(pngparts::Applies(Options(gCPngIO::kFilterUp, -1, 0), 640, 480));
    EXPECT_FALSE(pngparts::Applies(Options(gCPngIO::kFilterUp, 1, -1), 640, 480));
}

// The chunks of a zlib stream libpng's way: 8,192 bytes each, the last
// one shorter, never an empty one.
Bytes ReferenceChunks(const Bytes& zlib) {
    Bytes out;
    for (size_t at = 0; at < zlib.size(); at += 8192) {
        // Each chunk holds at most 8,192 bytes, so a stream of 8,193 bytes gives one full chunk
        // and a one-byte chunk.
        const size_t n = std::min<size_t>(8192, zlib.size() - at);
        Bytes chunk = {
            uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n), 'I', 'D', 'A', 'T'};
        chunk.insert(chunk.end(), zlib.begin() + ptrdiff_t(at), zlib.begin() + ptrdiff_t(at + n));
        // The checksum covers the type and the data but not the length, which is why it starts
        // four bytes into the chunk.
        const uint32_t crc = uint32_t(crc32(0, chunk.data() + 4, uInt(4 + n)));
        for (int32_t i = 3; i >= 0; --i) {
            chunk.push_back(uint8_t(crc >> (8 * i)));
        }
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    const Bytes end = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    out.insert(out.end(), end.begin(), end.end());
    return out;
}

// Streams whose header and trailer fall on each side of a chunk's end,
// and that fill whole chunks and whole writes, put in uneven pieces.
TEST(PngParts, ChunksCutTheStreamWhereLibpngDoes) {
    std::mt19937 rng(5);
    for (size_t n :
         {size_t(0), size_t(1), size_t(8185), size_t(8186), size_t(8187), size_t(8188),
          size_t(8189), size_t(8190), size_t(8191), size_t(16378), size_t(16379), size_t(16381),
          size_t(8 * 8192 - 6), size_t(8 * 8192 - 2), size_t(9 * 8192 + 17), size_t(100003)}) {
        SCOPED_TRACE(n);
        Bytes deflated(n);
        for (uint8_t& b : deflated) {
            b = uint8_t(rng());
        }
        const uint32_t adler = 0x12345678u;
        // CChunks is handed only the deflated bytes, so this test expects it to write the two
        // header bytes itself and to append the given Adler value big-endian.
        Bytes zlib = {0x78, 0x01};
        zlib.insert(zlib.end(), deflated.begin(), deflated.end());
        zlib.insert(zlib.end(), {0x12, 0x34, 0x56, 0x78});

        CRecordingStream out;
        pngparts::CChunks chunks(out, kLayers);
        ASSERT_EQ(chunks.Start(), eNoError);
        // Piece sizes from 1 to 20,000 bytes land both inside and across chunk boundaries; with n
        // = 0 nothing is put, and header and trailer alone make one chunk.
        for (size_t at = 0; at < n;) {
            const size_t piece = std::min<size_t>(n - at, 1 + rng() % 20000);
            ASSERT_EQ(chunks.Put(deflated.data() + at, piece), eNoError);
            at += piece;
        }
        ASSERT_EQ(chunks.Finish(adler), eNoError);
        EXPECT_TRUE(out.Written() == ReferenceChunks(zlib));
    }
}

TEST(PngParts, RefusedWritesAreReported) {
    const std::vector<uint32_t> px = Pixels(EKind::kNoise, 200, 100, 3);
    const size_t full = Whole(px, 200, 100, kLayers).size();
    for (int64_t limit : {int64_t(0), int64_t(40), int64_t(full / 2), int64_t(full - 1)}) {
        SCOPED_TRACE(limit);
        CRecordingStream out(limit);
        // The steps run in the same order as a full write and stop at the first error; any of them
        // may be the one the limit refuses.
        error e = pngparts::WriteHead(200, 100, "Layer 2", kLayers, out);
        pngparts::CDeflate deflate(px.data(), 200, 100, kLayers);
        pngparts::CChunks chunks(out, kLayers);
        if (e == eNoError && deflate.Start() == eNoError && chunks.Start() == eNoError) {
            std::vector<uint8_t> piece(50000);
            for (bool ended = false; !ended && e == eNoError;) {
                size_t written = 0;
                e = deflate.Next(piece.data(), piece.size(), written, ended);
                if (e == eNoError) {
                    e = chunks.Put(piece.data(), written);
                }
            }
            if (e == eNoError) {
                e = chunks.Finish(0);
            }
        }
        // Whichever step met the limit, the error reported is eFileReadWriteError.
        EXPECT_EQ(e, eFileReadWriteError);
    }
}

} // namespace
