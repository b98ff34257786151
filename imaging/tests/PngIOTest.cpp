/*
 * Tests the PNG codec gCPngIO through four entries: ReadImage and WriteImage on streams into
 * CImage or CImage8, and the static DecodeInto and EncodeFrom on raw pixel words. Test files are
 * either built chunk by chunk with MakePng and the chunk helpers, or written by the codec and read
 * back. Decoded pixels are compared as words with alpha in the top byte, then red, green and blue,
 * through Load and Load8. Damaged and cut files must fail with eFileReadWriteError while a
 * replaced gCMemory allocation hook records the largest block requested. Refused blocks must be
 * reported as eOutOfMemory. The hook is global state, so each test that installs one resets
 * gCMemory's procs afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "foundation/gCMemory.h"
#include "imaging/ImageIO.h"
#include "imaging/PngIO.h"
#include "imaging/detail/PngShared.h"
#include "imaging/tests/CodecStreams.h"
#include "imaging/tests/PngBytes.h"
#include "imaging/tests/TestImages.h"
#include "testsupport/foundation/FailingMemory.h"

using namespace codectest;
using testimg::Load;
using testimg::Load8;

namespace {

// Wraps the bytes in an input stream and reads them with a default codec, so every read test goes
// through the stream path rather than DecodeInto.
template <class Image> error ReadPng(const Bytes& bytes, Image& image) {
    CBytesIn in(bytes);
    gCPngIO codec;
    return codec.ReadImage(in.Stream(), image);
}

// The EXPECT inside lets a failed write be reported without stopping the caller, which still gets
// whatever bytes were recorded.
template <class Image> Bytes WritePngOf(Image& image) {
    CRecordingStream out;
    gCPngIO codec;
    EXPECT_EQ(codec.WriteImage(out, image), eNoError);
    return out.Written();
}

// libpng's grey from colour with its default weights, as 15-bit fixed
// point; equal channels stay exactly as they are.
uint32_t LibpngGrey(uint32_t r, uint32_t g, uint32_t b) {
    // The three weights add up to 32768, so for r = g = b the sum is 32768·r and the shift gives r
    // back. For pure red, 6968·255 = 1,776,840, which shifts down to 54.
    return (6968 * r + 23434 * g + 2366 * b) >> 15;
}

TEST(PngRead, PaletteWithTransparencyIntoBothDepths) {
    // Four palette entries; the transparency list covers only the first two, so entry 0 has alpha
    // 0, entry 1 has alpha 128, and entries 2 and 3 stay opaque.
    PngLayout s;
    s.width = 4;
    s.height = 2;
    s.colourType = PNG_COLOR_TYPE_PALETTE;
    s.palette = {{0x10, 0x10, 0x10}, {0xC0, 0xC0, 0xC0}, {0xFF, 0x00, 0x00}, {0x20, 0x90, 0x40}};
    s.trnsAlpha = {0, 128};
    s.rows = {{0, 1, 2, 3}, {3, 2, 1, 0}};
    const Bytes bytes = MakePng(s);

    CImage image;
    ASSERT_EQ(ReadPng(bytes, image), eNoError);
    // p0 keeps its colour under zero alpha, so the reader does not clear or premultiply
    // transparent pixels.
    const uint32_t p0 = 0x00101010u, p1 = 0x80C0C0C0u, p2 = 0xFFFF0000u, p3 = 0xFF209040u;
    EXPECT_EQ(Load(image), (std::vector<uint32_t>{p0, p1, p2, p3, p3, p2, p1, p0}));

    CImage8 grey;
    ASSERT_EQ(ReadPng(bytes, grey), eNoError);
    const std::vector<uint32_t> g = Load8(grey);
    ASSERT_EQ(g.size(), 8u);
    EXPECT_EQ(g[0], 0x10u); // grey entries come through exactly, alpha dropped
    EXPECT_EQ(g[1], 0xC0u);
    // Colour entries go through the weighted grey, so only closeness within one step is required,
    // not an exact value.
    EXPECT_NEAR(double(g[2]), double(LibpngGrey(0xFF, 0, 0)), 1.0);
    EXPECT_NEAR(double(g[3]), double(LibpngGrey(0x20, 0x90, 0x40)), 1.0);
    // The second row mirrors the first, so its last pixel is palette entry 0 again.
    EXPECT_EQ(g[7], 0x10u);
}

TEST(PngRead, SixteenBitGreyWithAlphaTakesTheHighBytes) {
    PngLayout s;
    s.width = 3;
    s.colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
    s.bitDepth = 16;
    // Each pixel is grey high, grey low, alpha high, alpha low. So 0x1234 with 0xFFFF gives grey
    // 0x12 and alpha 0xFF, and 0xABCD with 0x8001 gives 0xAB and 0x80: the low bytes are dropped.
    s.rows = {{0x12, 0x34, 0xFF, 0xFF, 0xAB, 0xCD, 0x80, 0x01, 0x00, 0xFF, 0x00, 0x00}};
    CImage image;
    ASSERT_EQ(ReadPng(MakePng(s), image), eNoError);
    EXPECT_EQ(Load(image), (std::vector<uint32_t>{0xFF121212u, 0x80ABABABu, 0x00000000u}));
}

TEST(PngRead, BackgroundChunkFlattensOntoItsColour) {
    PngLayout s;
    s.width = 3;
    // Four bytes per pixel: a fully clear pixel, an opaque one and white at alpha 128.
    s.rows = {{0x11, 0x22, 0x33, 0, 0x44, 0x55, 0x66, 255, 0xFF, 0xFF, 0xFF, 128}};
    s.hasBackground = true;
    s.background.red = 0x20;
    s.background.green = 0x40;
    s.background.blue = 0x60;
    CImage image;
    ASSERT_EQ(ReadPng(MakePng(s), image), eNoError);
    const std::vector<uint32_t> px = Load(image);
    // The fully clear pixel becomes the background colour itself, opaque.
    EXPECT_EQ(px[0], 0xFF204060u);
    EXPECT_EQ(px[1], 0xFF445566u);
    // Half of white over the background, opaque.
    EXPECT_EQ(px[2] >> 24, 0xFFu);
    // Red: (255·128 + 0x20·127)/255 = 36,704/255 ≈ 143.9, allowed one step either way for
    // rounding.
    EXPECT_NEAR(double((px[2] >> 16) & 255), (255 * 128 + 0x20 * 127) / 255.0, 1.0);
    EXPECT_NEAR(double(px[2] & 255), (255 * 128 + 0x60 * 127) / 255.0, 1.0);

    // Decoded as stored words (a paint layer), the background plays no part.
    std::vector<uint32_t> stored(3);
    const Bytes bytes = MakePng(s);
    // DecodeInto ignores the background chunk, and a clear pixel keeps its stored colour 0x112233
    // under alpha 0.
    ASSERT_EQ(gCPngIO::DecodeInto(bytes.data(), bytes.size(), stored.data(), 3, 1), eNoError);
    EXPECT_EQ(stored, (std::vector<uint32_t>{0x00112233u, 0xFF445566u, 0x80FFFFFFu}));
}

// One row of the parameterised format tests; expected holds the words a CImage read must give, row
// by row.
struct FormatCase {
    const char* name;
    PngLayout layout;
    std::vector<uint32_t> expected; // as a CImage
};
// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<FormatCase> FormatCases() {
    std::vector<FormatCase> cases;
    PngLayout g1;
    g1.width = 9;
    g1.colourType = PNG_COLOR_TYPE_GRAY;
    g1.bitDepth = 1;
    // 0xA5 is 10100101, so the first eight pixels are white, black, white, black, black, white,
    // black, white; the top bit of 0x80 gives the ninth, white.
    g1.rows = {{0xA5, 0x80}};
    const uint32_t w = 0xFFFFFFFFu, k = 0xFF000000u;
    cases.push_back({"Grey1", g1, {w, k, w, k, k, w, k, w, w}});
    PngLayout g4 = g1;
    g4.width = 3;
    g4.bitDepth = 4;
    // Four-bit samples scale by 17 to eight bits: 1 becomes 0x11, F becomes 0xFF and 8 becomes
    // 0x88.
    g4.rows = {{0x1F, 0x80}};
    cases.push_back({"Grey4", g4, {0xFF111111u, w, 0xFF888888u}});
    PngLayout gt = g4;
    gt.bitDepth = 8;
    gt.rows = {{0x10, 0x20, 0x30}};
    gt.hasTrnsColour = true;
    // Only the grey value named by the transparency chunk gets alpha 0; its colour 0x20 is kept in
    // the word.
    gt.trnsColour.gray = 0x20;
    cases.push_back({"Grey8WithTransparentGrey", gt, {0xFF101010u, 0x00202020u, 0xFF303030u}});
    PngLayout rgb;
    rgb.width = 2;
    rgb.colourType = PNG_COLOR_TYPE_RGB;
    rgb.rows = {{1, 2, 3, 4, 5, 6}};
    cases.push_back({"Rgb8GetsOpaque", rgb, {0xFF010203u, 0xFF040506u}});
    PngLayout rgb16 = rgb;
    rgb16.bitDepth = 16;
    // Each sample is a high byte followed by the low byte 9; only the high bytes 1 to 6 reach the
    // words.
    rgb16.rows = {{1, 9, 2, 9, 3, 9, 4, 9, 5, 9, 6, 9}};
    cases.push_back({"Rgb16", rgb16, {0xFF010203u, 0xFF040506u}});
    PngLayout pal2;
    pal2.width = 5;
    pal2.colourType = PNG_COLOR_TYPE_PALETTE;
    pal2.bitDepth = 2;
    pal2.palette = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    // 0x1B splits into 2-bit indices 0, 1, 2 and 3, and the top two bits of 0x40 give 1.
    pal2.rows = {{0x1B, 0x40}}; // 0 1 2 3(beyond the palette) 1
    // libpng gives an index beyond the palette black.
    cases.push_back({"Palette2", pal2, {0xFF010101u, 0xFF020202u, 0xFF030303u, k, 0xFF020202u}});
    PngLayout inter;
    inter.width = 9;
    inter.height = 9;
    // At 9 by 9 every one of the seven Adam7 passes has at least one pixel, since no pass starts
    // more than four pixels in.
    inter.interlace = PNG_INTERLACE_ADAM7;
    std::vector<uint32_t> expected;
    for (uint32_t y = 0; y < 9; ++y) {
        Bytes row;
        for (uint32_t x = 0; x < 9; ++x) {
            const uint8_t v = uint8_t(y * 9 + x);
            Append(row, {v, uint8_t(255 - v), uint8_t(v * 3), uint8_t(v ^ 0x5A)});
            // Each file pixel is stored as R, G, B, A bytes, and the expected word moves the
            // fourth byte to the top.
            expected.push_back((uint32_t(v ^ 0x5A) << 24) | (uint32_t(v) << 16) |
                               (uint32_t(255 - v) << 8) | uint8_t(v * 3));
        }
        inter.rows.push_back(row);
    }
    cases.push_back({"InterlacedRgba", inter, expected});
    return cases;
}

class PngFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PngFormatTest, DecodesIntoPixelWords) {
    CImage image;
    ASSERT_EQ(ReadPng(MakePng(GetParam().layout), image), eNoError);
    EXPECT_EQ(Load(image), GetParam().expected);
}

TEST_P(PngFormatTest, DecodesFromMemoryAsTheReaderDoes) {
    const Bytes bytes = MakePng(GetParam().layout);
    const std::vector<uint32_t>& expected = GetParam().expected;
    const int32_t width = int32_t(GetParam().layout.width);
    // Height comes from the expected count because single-row layouts leave it unset;
    // InterlacedRgba gives 81/9 = 9 and every other case gives 1.
    const int32_t height = int32_t(expected.size()) / width;
    std::vector<uint32_t> pixels(expected.size());
    ASSERT_EQ(gCPngIO::DecodeInto(bytes.data(), bytes.size(), pixels.data(), width, height),
              eNoError);
    EXPECT_EQ(pixels, expected);
    // Another size than the file's is refused.
    EXPECT_EQ(gCPngIO::DecodeInto(bytes.data(), bytes.size(), pixels.data(), 1, 1), eInvalidFile);
}

// The generator names each instance after its case, so a failure reads as, for example,
// Formats/PngFormatTest.DecodesIntoPixelWords/Grey1.
INSTANTIATE_TEST_SUITE_P(Formats, PngFormatTest, ::testing::ValuesIn(FormatCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PngRoundTrip, ImageWordsComeBackExactlyWithTheTextChunks) {
    std::mt19937 rng(21);
    // Random words, including every alpha value, must come back unchanged at each odd size, so the
    // writer stores them as they are.
    for (const testimg::Size size : testimg::OddSizes()) {
        CImage image(size.width, size.height);
        const std::vector<uint32_t> px =
            testimg::RandomPixels(rng, size_t(size.width) * size.height);
        testimg::Store(image, px);
        const Bytes bytes = WritePngOf(image);
        CImage back;
        ASSERT_EQ(ReadPng(bytes, back), eNoError);
        EXPECT_EQ(Load(back), px) << size.width << "x" << size.height;
    }
    CImage image(3, 2);
    // Every write adds three text chunks in a fixed order: an empty title and an author line
    // stored uncompressed, then a description stored as zTXt.
    const std::vector<PngText> texts = ReadTexts(WritePngOf(image));
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].key, "Title");
    EXPECT_EQ(texts[0].text, "");
    EXPECT_EQ(texts[0].compression, PNG_TEXT_COMPRESSION_NONE);
    EXPECT_EQ(texts[1].key, "Author");
    EXPECT_EQ(texts[1].text, "Quillon Works LTD");
    EXPECT_EQ(texts[1].compression, PNG_TEXT_COMPRESSION_NONE);
    EXPECT_EQ(texts[2].key, "Description");
    EXPECT_EQ(texts[2].text, "Image written with Quillon Works LTD Vantor application toolkit.");
    EXPECT_EQ(texts[2].compression, PNG_TEXT_COMPRESSION_zTXt);
}

// Every row filter, level and strategy a writer may be given makes a PNG
// both readers give back word for word.
TEST(PngRoundTrip, WriteOptionsKeepEveryWord) {
    std::mt19937 rng(23);
    CImage image(29, 17);
    const std::vector<uint32_t> px = testimg::RandomPixels(rng, 29 * 17);
    testimg::Store(image, px);
    // -1 is tried next to each named filter, level and strategy value.
    for (int32_t filters : {-1, gCPngIO::kFilterNone, gCPngIO::kFilterSub, gCPngIO::kFilterUp,
                            gCPngIO::kFilterAverage, gCPngIO::kFilterPaeth}) {
        for (int32_t level : {-1, 0, 1, 9}) {
            for (int32_t strategy : {-1, gCPngIO::kStrategyFiltered, gCPngIO::kStrategyRle}) {
                SCOPED_TRACE(testing::Message() << filters << " " << level << " " << strategy);
                CRecordingStream out;
                gCPngIO::SWriteOptions options;
                options.filters = filters;
                options.level = level;
                options.strategy = strategy;
                ASSERT_EQ(gCPngIO(options).WriteImage(out, image), eNoError);
                const Bytes bytes = out.Written();
                CImage back;
                ASSERT_EQ(ReadPng(bytes, back), eNoError);
                EXPECT_EQ(Load(back), px);
                std::vector<uint32_t> pixels(px.size());
                // The file is also checked through the memory decoder, so both readers agree on
                // every combination.
                ASSERT_EQ(gCPngIO::DecodeInto(bytes.data(), bytes.size(), pixels.data(), 29, 17),
                          eNoError);
                EXPECT_EQ(pixels, px);
            }
        }
    }
}

TEST(PngRoundTrip, Image8BytesComeBackExactly) {
    std::mt19937 rng(22);
    CImage8 image(37, 5);
    std::vector<uint32_t> bytes(37 * 5);
    for (auto& b : bytes) {
        b = rng() & 255;
    }
    testimg::Store8(image, bytes);
    const Bytes file = WritePngOf(image);
    CImage8 back;
    ASSERT_EQ(ReadPng(file, back), eNoError);
    EXPECT_EQ(Load8(back), bytes);
    EXPECT_EQ(ReadTexts(file).size(), 3u);
}

TEST(PngRoundTrip, ReadsFromTheStreamPositionAndLeavesTheRest) {
    CImage image(4, 4);
    testimg::Store(image, std::vector<uint32_t>(16, 0x80123456u));
    CRecordingStream out;
    gCPngIO codec;
    // Four bytes written before the PNG make the reader start from the current position rather
    // than from the start of the stream.
    ASSERT_EQ(out.WriteBlock("head", 4), eNoError);
    ASSERT_EQ(codec.WriteImage(out, image), eNoError);
    ASSERT_EQ(codec.WriteImage(out, image), eNoError);
    CBytesIn in(out.Written());
    ASSERT_EQ(in.Stream().SetFilePos(4), eNoError);
    CImage first, second;
    ASSERT_EQ(codec.ReadImage(in.Stream(), first), eNoError);
    // The second read only succeeds if the first one stopped right after its own file's end chunk.
    ASSERT_EQ(codec.ReadImage(in.Stream(), second), eNoError);
    EXPECT_EQ(Load(second), Load(image));
    // Both reads together use up the stream exactly, with nothing left unread.
    EXPECT_TRUE(in.Stream().FileEnd());
}

// Damaged, cut and hostile files: 15, never a read outside the buffers and
// never an allocation for sides beyond the cap.
struct BadPng {
    const char* name;
    Bytes bytes;
};
void PrintTo(const BadPng& c, std::ostream* os) {
    *os << c.name;
}

// Every case derives from a 20 by 20 image, which is why the test bounds any partial image to 400
// pixels.
std::vector<BadPng> BadPngs() {
    CImage image(20, 20);
    std::mt19937 rng(3);
    testimg::Store(image, testimg::RandomPixels(rng, 400));
    const Bytes good = WritePngOf(image);
    std::vector<BadPng> cases;
    // Cuts leave nothing, the signature only, part of the header chunk, and so on up to the whole
    // file minus its 12-byte end chunk or minus one byte.
    for (size_t keep : {size_t(0), size_t(8), size_t(20), size_t(40), good.size() / 2,
                        good.size() - 12, good.size() - 1}) {
        Bytes cut(good.begin(), good.begin() + std::ptrdiff_t(keep));
        cases.push_back({"Cut", cut});
    }
    Bytes crc = good;
    // One bit flipped in the middle of the file, inside chunk data or a checksum.
    crc[good.size() / 2] ^= 0x40;
    cases.push_back({"DamagedData", crc});
    Bytes sig = good;
    sig[1] = 'Q';
    cases.push_back({"BadSignature", sig});
    // Sides far too wide, far too tall, both at the largest signed 32-bit value, and a zero width.
    for (auto sides : {std::pair<uint32_t, uint32_t>{100000, 10},
                       {10, 40000},
                       {0x7FFFFFFF, 0x7FFFFFFF},
                       {0, 5}}) {
        Bytes hostile = Signature();
        Append(hostile, Ihdr(sides.first, sides.second));
        Append(hostile, Chunk("IDAT", {0x78, 0x9C, 0x03, 0x00}));
        Append(hostile, Chunk("IEND", {}));
        cases.push_back({"HostileSides", hostile});
    }
    Bytes hugeChunk = Signature();
    Append(hugeChunk, Ihdr(2, 2));
    // A length field claiming far more bytes than follow, with no checksum after the short data.
    Append(hugeChunk, {0x7F, 0xFF, 0xFF, 0xF0, 't', 'E', 'X', 't', 'a', 0, 'b'});
    cases.push_back({"ChunkLongerThanTheFile", hugeChunk});
    // A text chunk with a bad checksum, then one claiming 1,946,157,140
    // bytes of which 130 follow.
    Bytes afterBadText = Signature();
    Append(afterBadText, Ihdr(20, 20));
    Bytes text = Chunk("tEXt", {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'x', 'y'});
    // Inverting the last checksum byte makes the chunk fail its check while its length stays
    // valid.
    text.back() ^= 0xFF;
    Append(afterBadText, text);
    Append(afterBadText, {0x74, 0x00, 0x00, 0x54, 't', 'E', 'X', 't'});
    Append(afterBadText, Bytes(130, 'y'));
    cases.push_back({"HugeChunkAfterABadChecksum", afterBadText});
    return cases;
}

// The largest size passed to RecordingAlloc since the last reset; SetUp and the DecodeInto tests
// set it back to zero.
size_t g_nLargestBlock = 0;
void* RecordingAlloc(size_t size) {
    g_nLargestBlock = std::max(g_nLargestBlock, size);
    // Forwards to the default allocator, so reading behaves as usual and only the sizes are
    // observed.
    return gCMemory::MallocProc(size);
}

class PngBadFileTest : public ::testing::TestWithParam<BadPng> {
protected:
    void SetUp() override {
        g_nLargestBlock = 0;
        // Installs the recording hook for the whole test; TearDown restores the default procs even
        // when an expectation fails.
        gCMemory::m_pAllocProc = RecordingAlloc;
    }
    void TearDown() override { gCMemory::ResetProcs(); }
};

TEST_P(PngBadFileTest, FailsWith15) {
    CImage image;
    EXPECT_EQ(ReadPng(GetParam().bytes, image), eFileReadWriteError);
    // A failed read may leave a partial image, but never one larger than the good file, so hostile
    // sides are never allocated.
    EXPECT_LE(int64_t(image.GetWidth()) * image.GetHeight(), 20 * 20);
    CImage8 image8;
    EXPECT_EQ(ReadPng(GetParam().bytes, image8), eFileReadWriteError);
    // The cap has to hold for both image types, across both reads.
    EXPECT_LE(g_nLargestBlock, size_t(kPngLargestBlock));
    // From memory, into pixels of the good file's size: libpng's blocks
    // come from the hooks there too.
    g_nLargestBlock = 0;
    std::vector<uint32_t> pixels(20 * 20);
    const Bytes& bytes = GetParam().bytes;
    EXPECT_EQ(gCPngIO::DecodeInto(bytes.data(), bytes.size(), pixels.data(), 20, 20),
              eFileReadWriteError);
    EXPECT_LE(g_nLargestBlock, size_t(kPngLargestBlock));
}

// Refuses every block, so any allocation through the hooks fails.
void* RefusingAlloc(size_t) {
    return nullptr;
}

// Decoding from memory takes libpng's blocks from the memory hooks: with
// every block refused it cannot start.
TEST(PngDecodeInto, TakesLibpngsBlocksFromTheHooks) {
    CImage image(20, 20);
    std::mt19937 rng(5);
    testimg::Store(image, testimg::RandomPixels(rng, 400));
    const Bytes bytes = WritePngOf(image);
    std::vector<uint32_t> pixels(20 * 20);
    g_nLargestBlock = 0;
    gCMemory::m_pAllocProc = RecordingAlloc;
    // A nonzero largest block shows that libpng's allocations went through the installed hook.
    EXPECT_EQ(gCPngIO::DecodeInto(bytes.data(), bytes.size(), pixels.data(), 20, 20), eNoError);
    EXPECT_GT(g_nLargestBlock, 0u);
    gCMemory::m_pAllocProc = RefusingAlloc;
    // Refused blocks are reported as eOutOfMemory, not as a file error.
    EXPECT_EQ(gCPngIO::DecodeInto(bytes.data(), bytes.size(), pixels.data(), 20, 20), eOutOfMemory);
    gCMemory::ResetProcs();
}

INSTANTIATE_TEST_SUITE_P(Hostile, PngBadFileTest, ::testing::ValuesIn(BadPngs()));

// A layer is its pixels: text, profile and time chunks whose contents are
// damaged (checksums right) are passed over unread, while a damaged pixel
// chunk, or a passed-over chunk longer than the cap or than the file, still
// fails.
TEST(PngDecodeInto, PassesOverDamagedTextProfileAndTimeChunks) {
    CImage image(20, 20);
    std::mt19937 rng(9);
    testimg::Store(image, testimg::RandomPixels(rng, 400));
    const Bytes good = WritePngOf(image);
    std::vector<uint32_t> expected(20 * 20);
    ASSERT_EQ(gCPngIO::DecodeInto(good.data(), good.size(), expected.data(), 20, 20), eNoError);
    // Signature 8 bytes plus the header chunk: 4 for the length, 4 for the type, 13 of data and 4
    // of checksum. Test chunks go right after it.
    const size_t afterHeader = 8 + 25;
    // Not a zlib stream where one must be, a profile likewise, an
    // international text whose compressed text is not zlib, and a time of
    // the wrong length.
    const Bytes notZlib = {'x', 0, 0, 0xDE, 0xAD, 0xBE, 0xEF};
    const struct {
        const char* name;
        Bytes chunk;
        error expected;
    } cases[] = {
        {"zTXt", Chunk("zTXt", {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0, 0x12, 0x34, 0x56}),
         eNoError},
        {"iCCP", Chunk("iCCP", notZlib), eNoError},
        {"iTXt", Chunk("iTXt", {'C', 0, 1, 0, 0, 0, 0x12, 0x34}), eNoError},
        {"tIME", Chunk("tIME", {7, 0xE9}), eNoError},
        {"tEXt longer than the file",
         {0x00, 0x10, 0x00, 0x00, 't', 'E', 'X', 't', 'a', 0},
         eFileReadWriteError},
        {"tEXt longer than the cap",
         [&] {
             // A length just under 2^31 with 64 bytes after it goes over the cap as well as past
             // the file's end.
             Bytes huge = {0x7F, 0xFF, 0xFF, 0xF0, 't', 'E', 'X', 't'};
             huge.resize(huge.size() + 64, 'y');
             return huge;
         }(),
         eFileReadWriteError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is the good file with one chunk spliced in after the header, so only that
        // chunk decides the outcome.
        Bytes bytes(good.begin(), good.begin() + std::ptrdiff_t(afterHeader));
        Append(bytes, c.chunk);
        bytes.insert(bytes.end(), good.begin() + std::ptrdiff_t(afterHeader), good.end());
        std::vector<uint32_t> pixels(20 * 20);
        ASSERT_EQ(gCPngIO::DecodeInto(bytes.data(), bytes.size(), pixels.data(), 20, 20),
                  c.expected);
        if (c.expected == eNoError) {
            // A chunk that was passed over must leave the pixels identical to a decode of the
            // unchanged file.
            EXPECT_EQ(pixels, expected);
        }
    }
}

TEST(PngWrite, RefusedWritesAreReported) {
    CImage image(64, 64);
    std::mt19937 rng(9);
    testimg::Store(image, testimg::RandomPixels(rng, 64 * 64));
    // The limits below are chosen from the size of a full write, so each one refuses at least the
    // last byte.
    const size_t full = WritePngOf(image).size();
    for (int64_t limit :
         {int64_t(0), int64_t(8), int64_t(60), int64_t(full / 2), int64_t(full - 1)}) {
        // The stream refuses any write beyond limit bytes; failures must come back as
        // eFileReadWriteError whether they hit the signature, a chunk header or the final byte.
        CRecordingStream out(limit);
        gCPngIO codec;
        EXPECT_EQ(codec.WriteImage(out, image), eFileReadWriteError) << limit;
    }
}

// Memory that runs out while libpng works is told as memory, 5, whichever
// block is the first refused, by every reader and writer; never as the
// damaged data or the refused write (15) libpng's own error would give.
TEST(PngMemory, ARefusedBlockIs5) {
    std::mt19937 rng(31);
    CImage image(48, 40);
    const std::vector<uint32_t> px = testimg::RandomPixels(rng, 48 * 40);
    testimg::Store(image, px);
    const Bytes bytes = WritePngOf(image);
    const gCPngIO::SWriteOptions layerLike{gCPngIO::kFilterUp, 1, gCPngIO::kStrategyRle};
    // Made with all the memory they need: the file read, and the image read into.
    CBytesIn in(bytes);
    CImage back;
    const struct {
        const char* name;
        std::function<error()> call;
    } kCalls[] = {
        {"WriteImage",
         [&] {
             CRecordingStream out;
             return gCPngIO().WriteImage(out, image);
         }},
        {"EncodeFrom",
         [&] {
             CRecordingStream out;
             return gCPngIO::EncodeFrom(px.data(), 48, 40, "Layer", layerLike, out);
         }},
        {"ReadImage",
         [&] {
             // A previous attempt may have consumed part of the stream, so each attempt rewinds
             // first and returns the rewind's own error if it has one.
             const error rewound = in.Stream().Rewind();
             return rewound != eNoError ? rewound : gCPngIO().ReadImage(in.Stream(), back);
         }},
        {"DecodeInto",
         [&] {
             std::vector<uint32_t> pixels(px.size());
             return gCPngIO::DecodeInto(bytes.data(), bytes.size(), pixels.data(), 48, 40);
         }},
    };
    for (const auto& c : kCalls) {
        SCOPED_TRACE(c.name);
        error result = eGenericFailure;
        int32_t allowed = 0;
        // The allowance grows one block at a time until the call succeeds, so every possible first
        // refused block is tried; 400 is an upper bound on attempts.
        for (; result != eNoError && allowed < 400; ++allowed) {
            CFailingMemory failing(allowed);
            result = c.call();
            // Any result other than success or eOutOfMemory stops the loop at once, naming the
            // allowance that caused it.
            ASSERT_TRUE(result == eNoError || result == eOutOfMemory)
                << allowed << " blocks allowed: " << result;
        }
        EXPECT_EQ(result, eNoError) << "never went through";
        // On exit allowed is one more than the count that first succeeded, so this requires at
        // least three blocks before success.
        EXPECT_GT(allowed, 3) << "libpng asked for blocks";
    }
}

TEST(PngWrite, ImageWithoutPixelsIs5) {
    CImage image;
    CRecordingStream out;
    gCPngIO codec;
    // A CImage with no pixels is refused as eOutOfMemory before any byte is written.
    EXPECT_EQ(codec.WriteImage(out, image), eOutOfMemory);
    EXPECT_TRUE(out.Written().empty());
}

} // namespace
