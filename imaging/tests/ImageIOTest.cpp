/*
 * Exercises the gCImageIO facade over BMP, JPEG and PNG: how a stream's first bytes pick a format,
 * how bad types and null codecs are refused, round trips through memory blocks and files, and what
 * happens when allocations, reads or the disk fail. Picture supplies a small fixed opaque image,
 * and Encoded and TypeOf wrap writing and sniffing over byte buffers. Held and HeldBy snapshot an
 * image so that failed reads can be checked to have left it unchanged. File cases run on a
 * temporary volume with fake app services that collect alerts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "FileIO/gCFRef.h"
#include "FileIO/gCFRelative.h"
#include "imaging/ImageIO.h"
#include "imaging/PngIO.h"
#include "imaging/Stretcher.h"
#include "imaging/tests/BmpBytes.h"
#include "imaging/tests/CodecStreams.h"
#include "imaging/tests/TestImages.h"
#include "testsupport/FileIO/TempVolume.h"
#include "testsupport/foundation/ChildProcess.h"
#include "testsupport/foundation/FailingMemory.h"
#include "testsupport/foundation/FakeAppServices.h"

using namespace codectest;
using testimg::Load;

namespace {

// A small opaque picture, exact through every format but JPEG.
struct Picture : CImage {
    // Five by four, that is twenty pixels drawn from a fixed seed, so every run builds the same
    // picture.
    Picture() : CImage(5, 4) { Fill(*this); }
    static void Fill(CImage& image);
};

void Picture::Fill(CImage& image) {
    std::mt19937 rng(11);
    std::vector<uint32_t> px(20);
    for (auto& p : px) {
        // Forcing alpha to 0xFF keeps the picture opaque; only the low 24 bits are random.
        p = 0xFF000000u | (rng() & 0xFFFFFF);
    }
    testimg::Store(image, px);
}

Bytes Encoded(CImage& image, uint32_t type) {
    CRecordingStream out;
    // CRecordingStream keeps every byte written, and they are returned for sniffing or reading
    // back.
    EXPECT_EQ(gCImageIO::WriteImage(out, image, type), eNoError);
    return out.Written();
}

uint32_t TypeOf(const Bytes& bytes) {
    CBytesIn in(bytes);
    return gCImageIO::GetImageType(in.Stream());
}

TEST(ImageSniffing, EachFormatByItsFirstBytes) {
    Picture image;
    EXPECT_EQ(TypeOf(Encoded(image, gCImageIO::kPNG)), gCImageIO::kPNG);
    EXPECT_EQ(TypeOf(Encoded(image, gCImageIO::kJPEG)), gCImageIO::kJPEG);
    EXPECT_EQ(TypeOf(Encoded(image, gCImageIO::kBMP)), gCImageIO::kBMP);
    // A GIF signature is not among the formats sniffed, so it is no image, and neither is an empty
    // buffer.
    EXPECT_EQ(TypeOf({'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0}), gCImageIO::kNoImage);
    EXPECT_EQ(TypeOf({}), gCImageIO::kNoImage);
}

TEST(ImageSniffing, PngIsFoundAtAnyPositionAndWinsOverWhatFollows) {
    Picture image;
    // Seven leading bytes that begin like JPEG and BMP. The stream is then put at position 7,
    // where the PNG starts.
    Bytes bytes = {0xFF, 0xD8, 'B', 'M', 1, 2, 3};
    Append(bytes, Encoded(image, gCImageIO::kPNG));
    CBytesIn in(bytes);
    ASSERT_EQ(in.Stream().SetFilePos(7), eNoError);
    EXPECT_EQ(gCImageIO::GetImageType(in.Stream()), gCImageIO::kPNG);
    // Sniffing restores the position, so the read that follows starts at the PNG itself.
    EXPECT_EQ(in.Stream().GetFilePos(), 7);
    CImage back;
    ASSERT_EQ(gCImageIO::ReadImage(in.Stream(), back), eNoError);
    EXPECT_EQ(Load(back), Load(image));

    // The signature followed by JPEG bytes is still a PNG.
    Bytes signature = Encoded(image, gCImageIO::kPNG);
    // Keep only the eight-byte PNG signature, then follow it with JPEG marker bytes.
    signature.resize(8);
    Append(signature, {0xFF, 0xD8, 0xFF, 0xE0});
    EXPECT_EQ(TypeOf(signature), gCImageIO::kPNG);
}

TEST(ImageSniffing, SevenBytesAreNeverPng) {
    Picture image;
    Bytes seven = Encoded(image, gCImageIO::kPNG);
    // One byte short of the eight-byte signature.
    seven.resize(7);
    EXPECT_EQ(TypeOf(seven), gCImageIO::kNoImage);
}

TEST(ImageSniffing, DamagedJpegIsJpegAndFailsWithOne) {
    // Starting with FF D8 is enough to be taken as JPEG, so the read goes to the JPEG codec and
    // fails there.
    const Bytes damaged = {0xFF, 0xD8, 0x13, 0x57, 0x9B, 0xDF, 0x02, 0x46, 0x8A, 0xCE, 0x11, 0x22};
    EXPECT_EQ(TypeOf(damaged), gCImageIO::kJPEG);
    CBytesIn in(damaged);
    CImage image;
    EXPECT_EQ(gCImageIO::ReadImage(in.Stream(), image), eGenericFailure);
}

TEST(ImageFacade, NoImageIsBadParameterAndShowsNothing) {
    CFakeAppServices app;
    CBytesIn in({'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
    CImage image;
    // Unrecognised bytes give eBadParameter, and no alert reaches the app services.
    EXPECT_EQ(gCImageIO::ReadImage(in.Stream(), image), eBadParameter);
    EXPECT_TRUE(app.m_Alerts.empty());
}

TEST(ImageFacade, ExplicitNullCodecIsBadParameter) {
    Picture image;
    CBytesIn in(Encoded(image, gCImageIO::kPNG));
    CImage image32;
    CImage8 image8;
    EXPECT_EQ(gCImageIO::ReadImage(in.Stream(), image32, nullptr), eBadParameter);
    EXPECT_EQ(gCImageIO::ReadImage(in.Stream(), image8, nullptr), eBadParameter);
}

TEST(ImageFacade, BadWriteTypesAreRefusedBeforeWriting) {
    Picture image;
    CImage8 image8(4, 4);
    // None of these values names a writable format.
    for (uint32_t type : {0u, 1u, 2u, 6u, 22u, 0xFFFFFFFFu}) {
        CRecordingStream out;
        EXPECT_EQ(gCImageIO::WriteImage(out, image, type), eCreateFailed) << type;
        EXPECT_EQ(gCImageIO::WriteImage(out, image8, type), eCreateFailed) << type;
        EXPECT_TRUE(out.Written().empty());
        CMemBlock block;
        EXPECT_EQ(gCImageIO::WriteImage(block, image, type), eCreateFailed) << type;
        // Writing into a memory block likewise leaves it empty.
        EXPECT_EQ(block.GetCount(), 0u);
    }
}

// Whichever request for memory fails, a codec's among them, reading every
// format answers 5; writing answers 5 or the memory stream's own failure
// to grow, never that no codec could be made.
TEST(ImageFacade, EveryRefusedRequestIsTold5) {
    Picture image;
    for (uint32_t type : {gCImageIO::kBMP, gCImageIO::kJPEG, gCImageIO::kPNG}) {
        SCOPED_TRACE(type);
        CBytesIn in(Encoded(image, type));
        for (bool writing : {false, true}) {
            error result = eGenericFailure;
            int32_t refused = 0;
            // Each pass lets the first allowed allocations through and refuses the next one, so
            // with allowed at 0 the very first request fails. Passes continue until one succeeds
            // or fifty have been tried.
            for (int32_t allowed = 0; result != eNoError && allowed < 50; ++allowed) {
                ASSERT_EQ(in.Stream().Rewind(), eNoError);
                CMemBlock block;
                {
                    CFailingMemory failing(allowed);
                    result = writing ? gCImageIO::WriteImage(block, image, type)
                                     : gCImageIO::ReadImage(in.Stream(), image);
                }
                // A read may end only in success or eOutOfMemory. A write may also report the
                // memory block's own failure to grow, but never eCreateFailed.
                ASSERT_TRUE(result == eNoError || result == eOutOfMemory ||
                            (writing && result != eCreateFailed))
                    << writing << " " << allowed << ": " << result;
                refused += result == eOutOfMemory;
            }
            EXPECT_EQ(result, eNoError) << writing;
            // At least one pass must have been refused, so the loop met a failure before
            // succeeding.
            EXPECT_GT(refused, 0) << writing;
        }
    }
}

TEST(ImageFacade, MemoryBlockRoundTripInEveryFormat) {
    Picture image;
    for (uint32_t type : {gCImageIO::kBMP, gCImageIO::kPNG, gCImageIO::kJPEG}) {
        CMemBlock block;
        ASSERT_EQ(gCImageIO::WriteImage(block, image, type), eNoError) << type;
        EXPECT_EQ(gCImageIO::GetImageType(block), type);
        CImage back;
        ASSERT_EQ(gCImageIO::ReadImage(block, back), eNoError) << type;
        EXPECT_EQ(back.GetWidth(), 5);
        EXPECT_EQ(back.GetHeight(), 4);
        // JPEG is lossy, so for it only the size is compared.
        if (type != gCImageIO::kJPEG) {
            EXPECT_EQ(Load(back), Load(image)) << type;
        }
    }
}

// What an image holds, to see that a failed read left it alone.
struct Held {
    int32_t width, height, compressed;
    std::vector<uint32_t> pixels;
    bool operator==(const Held&) const = default;
};

template <class Image> Held HeldBy(Image& image) {
    // IsCompressed goes into the compressed field, so the compressed state is part of the
    // comparison.
    Held held{image.GetWidth(), image.GetHeight(), image.IsCompressed(), {}};
    if (image.IsCompressed()) {
        // Looked at through a copy, so that the image stays compressed.
        Image copy(image.GetWidth(), image.GetHeight());
        EXPECT_EQ(CStretcher::Blit(&copy, &image), eNoError);
        held.pixels = testimg::Load(copy);
    } else {
        held.pixels = testimg::Load(image);
    }
    return held;
}

// The images a read goes into: a small picture, and a flat one kept
// compressed.
template <class Image> void Prepare(Image& small, Image& flat) {
    ASSERT_EQ(small.Create(7, 5), eNoError);
    std::mt19937 rng(3);
    testimg::Store(small, testimg::RandomPixels(rng, 35));
    ASSERT_EQ(flat.Create(40, 40), eNoError);
    // A single colour over 40 x 40, then compressed; the asserts confirm the image is held
    // compressed.
    testimg::Store(flat, std::vector<uint32_t>(1600, 0xFF336699u));
    ASSERT_EQ(flat.Compress(), eNoError);
    ASSERT_TRUE(flat.IsCompressed());
}

// Reads that fail part way, after the codec has learnt the size: a cut
// file, or a disk that fails after the first 4,096 bytes.
struct FailedRead {
    const char* name;
    uint32_t type;
    bool cut; // else the reads fail
};

void PrintTo(const FailedRead& c, std::ostream* os) {
    *os << c.name;
}

class FailedReads : public ::testing::TestWithParam<FailedRead> {
protected:
    // A 200 x 160 picture in the case's format, far longer than 4,096 bytes.
    static Bytes File(uint32_t type) {
        CImage picture(200, 160);
        std::mt19937 rng(8);
        testimg::Store(picture, testimg::RandomPixels(rng, 200 * 160));
        return Encoded(picture, type);
    }
    template <class Image> void ReadFails(Image& image) {
        const FailedRead& c = GetParam();
        Bytes bytes = File(c.type);
        // More than twice 4,096 bytes, so even a halved file runs past that point and the read
        // fails part way.
        ASSERT_GT(bytes.size(), 8192u);
        if (c.cut) {
            bytes.resize(bytes.size() / 2);
        }
        // For a cut file the fault point is its whole length, so reads run out only at the end.
        // Otherwise reads fail after 4,096 bytes.
        CFaultyIn in(bytes, c.cut ? int64_t(bytes.size()) : 4096);
        ASSERT_TRUE(in.IsFilled());
        const Held before = HeldBy(image);
        EXPECT_NE(gCImageIO::ReadImage(in, image), eNoError);
        // Size, compression and pixels must all match what the image held before.
        EXPECT_TRUE(HeldBy(image) == before) << "the image was changed";
    }
    CFakeAppServices app; // the BMP codec shows its failures
};

// Each format fails into four images: 32-bit and 8-bit, each plain and compressed.
TEST_P(FailedReads, LeaveTheImageAsItWas) {
    CImage small, flat;
    Prepare(small, flat);
    ReadFails(small);
    ReadFails(flat);
    CImage8 small8, flat8;
    Prepare(small8, flat8);
    ReadFails(small8);
    ReadFails(flat8);
}

// The lambda names each instance after its name field.
INSTANTIATE_TEST_SUITE_P(Formats, FailedReads,
                         ::testing::Values(FailedRead{"CutPng", gCImageIO::kPNG, true},
                                           FailedRead{"CutBmp", gCImageIO::kBMP, true},
                                           FailedRead{"PngOnAFailingDisk", gCImageIO::kPNG, false},
                                           FailedRead{"BmpOnAFailingDisk", gCImageIO::kBMP, false},
                                           FailedRead{"JpegOnAFailingDisk", gCImageIO::kJPEG,
                                                      false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole read hands the pixels over: also into a compressed image of the
// same size, which then holds them uncompressed.
TEST(ImageFacade, ReadReplacesACompressedImage) {
    CImage picture(40, 40);
    std::mt19937 rng(12);
    testimg::Store(picture, testimg::RandomPixels(rng, 1600));
    const Bytes file = Encoded(picture, gCImageIO::kPNG);
    CImage small, flat;
    Prepare(small, flat);
    // A distinct origin, to check that reading does not reset it.
    flat.SetOrigin(gCPoint(3, 4));
    CBytesIn in(file);
    ASSERT_EQ(gCImageIO::ReadImage(in.Stream(), flat), eNoError);
    // A successful read leaves the image uncompressed, holding the file's pixels.
    EXPECT_FALSE(flat.IsCompressed());
    EXPECT_EQ(testimg::Load(flat), Load(picture));
    EXPECT_EQ(flat.GetOrigin(), gCPoint(3, 4)) << "the image keeps its own origin";
}

// A stream that cannot be put back where the test began cannot be read
// from there: it is no image.
TEST(ImageSniffing, AStreamThatCannotSeekIsNoImage) {
    Picture image;
    for (uint32_t type : {gCImageIO::kPNG, gCImageIO::kJPEG, gCImageIO::kBMP}) {
        // The stream is built unable to seek back, so sniffing cannot restore its position.
        CFaultyIn in(Encoded(image, type), INT64_MAX, false);
        ASSERT_TRUE(in.IsFilled());
        EXPECT_EQ(gCImageIO::GetImageType(in), gCImageIO::kNoImage) << type;
    }
}

class ImageFiles : public TempVolume {
protected:
    Bytes FileBytes(const std::string& relative) {
        std::ifstream in(Posix(relative), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    CFakeAppServices app;
};

TEST_F(ImageFiles, WrittenByPathReadByReferenceAndRelativePath) {
    // The relative path used below is resolved against this application root.
    app.m_ApplicationRoot = "HD:App:";
    MakeFolder("App/Pictures");
    Picture image;
    ASSERT_EQ(gCImageIO::WriteImage(S("HD:App:Pictures:p.png"), image, gCImageIO::kPNG), eNoError);
    gCFRef ref(S("HD:App:Pictures:p.png"));
    CImage a, b;
    ASSERT_EQ(gCImageIO::ReadImage(ref, a), eNoError);
    // Pictures:p.png has no volume, and it reaches the same file through the root set above.
    ASSERT_EQ(gCImageIO::ReadImage(S("Pictures:p.png"), b), eNoError);
    EXPECT_EQ(Load(a), Load(image));
    EXPECT_EQ(Load(b), Load(image));
}

TEST_F(ImageFiles, BadTypeLeavesAnExistingFileAndCreatesNone) {
    MakeFile("old.png", "previous");
    Picture image;
    gCFRef existing(S("HD:old.png"));
    gCFRef missing(S("HD:new.png"));
    // Types 2 and 0 name no format, so the existing file keeps its bytes and the missing one is
    // not created.
    EXPECT_EQ(gCImageIO::WriteImage(existing, image, 2), eCreateFailed);
    EXPECT_EQ(gCImageIO::WriteImage(missing, image, 0), eCreateFailed);
    EXPECT_EQ(FileBytes("old.png"), (Bytes{'p', 'r', 'e', 'v', 'i', 'o', 'u', 's'}));
    EXPECT_FALSE(std::filesystem::exists(Posix("new.png")));
}

TEST_F(ImageFiles, ImageWithoutPixelsLeavesTheFileAlone) {
    MakeFile("old.bmp", "previous");
    CImage empty;
    gCFRef ref(S("HD:old.bmp"));
    // An image with no pixels fails with eOutOfMemory, and the 8-byte file stays as it was.
    EXPECT_EQ(gCImageIO::WriteImage(ref, empty, gCImageIO::kBMP), eOutOfMemory);
    EXPECT_EQ(FileBytes("old.bmp").size(), 8u);
}

// An export onto a full disk: a child process limited to 1,024-byte files
// writes a picture that does not fit. The failure is reported and the
// previous file survives byte for byte.
TEST_F(ImageFiles, FullDiskOnExportIsReportedAndKeepsThePreviousFile) {
    const std::string previous(3000, 'p');
    MakeFile("export.bmp", previous);
    // The child exits with 0 only on eFileReadWriteError. Any other result e gives 10 plus e, so
    // the exit status shows which error came back.
    const SChildEnd end = RunInChild(
        [] {
            CImage image(64, 64);
            const error e = gCImageIO::WriteImage(S("HD:export.bmp"), image, gCImageIO::kBMP);
            return e == eFileReadWriteError ? 0 : 10 + int(e);
        },
        SChildLimits().FileBytes(1024));
    EXPECT_EQ(end, ChildExited(0));
    EXPECT_EQ(FileBytes("export.bmp"), Bytes(previous.begin(), previous.end()));
    // One folder entry means no partial or temporary file is left beside the old one.
    EXPECT_EQ(FolderEntries(), 1);
}

TEST_F(ImageFiles, MissingFileAndInvalidReference) {
    CImage image;
    gCFRef missing(S("HD:none.png"));
    EXPECT_NE(gCImageIO::ReadImage(missing, image), eNoError);
    gCFRef invalid;
    // An empty reference is refused with eBadParameter for reading and for writing alike.
    EXPECT_EQ(gCImageIO::ReadImage(invalid, image), eBadParameter);
    EXPECT_EQ(gCImageIO::WriteImage(invalid, image, gCImageIO::kPNG), eBadParameter);
}

} // namespace
