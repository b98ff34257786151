#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "FileIO/CResourcePool.h"
#include "FileIO/ResourceTags.h"
#include "foundation/Error.h"
#include "imaging/ImNav.h"
#include "imaging/ImageList.h"
#include "imaging/tests/BmpBytes.h"
#include "imaging/tests/ResourceFixture.h"
#include "testsupport/foundation/FailingMemory.h"

namespace {

// A small image with distinct pixels, alpha included.
void Paint(CImage& image, uint32_t seed) {
    ASSERT_EQ(image.Create(5, 3), eNoError);
    CImNav view(&image);
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
            view.Row(y)[x] = CPixel(seed * 0x01010101u + uint32_t(y * 5 + x) * 0x00030507u);
        }
    }
}

bool SamePixels(CImage& a, CImage& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) {
        return false;
    }
    CImNav va(&a), vb(&b);
    for (int32_t y = 0; y < a.GetHeight(); ++y) {
        for (int32_t x = 0; x < a.GetWidth(); ++x) {
            if (uint32_t(va.Row(y)[x]) != uint32_t(vb.Row(y)[x])) {
                return false;
            }
        }
    }
    return true;
}

class ImageResources : public ImageResourceFile {
protected:
    void SetUp() override {
        ImageResourceFile::SetUp();
        Paint(logo, 0x80);
        Paint(badge, 0x20);
        CImage8 mask(4, 2);
        Install(ResBlock(kResImageTag, 7, "logo", ImagePayload(logo)) +
                ResBlock(kResImageTag, 8, "badge", ImagePayload(badge)) +
                ResBlock(kResImageTag, 9, "mask", ImagePayload(mask)) +
                ResBlock(kResImageTag, 10, "broken", Le32(6) + "abcdef") +
                ResBlock(kResImageTag, 11, "cut", Le32(1000) + "abc") +
                ResBlock(kResImageTag, 12, "half", HalfPng()) +
                ResBlock(kResImageTag, 13, "rowsCut", RowsCutBmp()) +
                ResBlock(kResImageTag, 14, "headCut", Le32(12) + "BM0123456789") +
                ResBlock(kResImageListTag, 20, "withHalf", ListPayload(1, {"logo", "half"})) +
                ResBlock(kResImageList8Tag, 21, "withRowsCut", ListPayload(1, {"rowsCut"})));
    }
    // A whole 'imag' payload: a 24-bit BMP of 4 x 4 whose pixel rows end
    // after the first.
    static std::string RowsCutBmp() {
        codectest::BmpLayout layout;
        layout.width = 4;
        layout.height = 4;
        layout.pixels = codectest::Bytes(12, 0x40);
        const codectest::Bytes bmp = codectest::MakeBmp(layout);
        return Le32(uint32_t(bmp.size())) + std::string(bmp.begin(), bmp.end());
    }
    // A whole 'imag' payload whose PNG ends half way through its pixels.
    static std::string HalfPng() {
        CImage big(60, 40);
        CImNav view(&big);
        for (int32_t y = 0; y < 40; ++y) {
            for (int32_t x = 0; x < 60; ++x) {
                view.Row(y)[x] = CPixel(uint32_t(x * 2654435761u) ^ uint32_t(y * 40503u));
            }
        }
        const std::string png = ImagePayload(big).substr(4);
        return Le32(uint32_t(png.size() / 2)) + png.substr(0, png.size() / 2);
    }
    // Every alert's text, one a line, for a failure's message.
    std::string Texts() const {
        std::string out;
        for (const auto& alert : app.m_Alerts) {
            out += alert.text + "\n";
        }
        return out;
    }
    CImage logo, badge;
};

TEST_F(ImageResources, LoadsByIdAndByName) {
    CImage byId;
    ASSERT_EQ(byId.GetFromRes(7, nullptr, nullptr), eNoError);
    EXPECT_TRUE(SamePixels(byId, logo));
    EXPECT_EQ(byId.GetResID(), 7);
    EXPECT_EQ(U(byId.GetResName()), "logo");

    CImage byName;
    ASSERT_EQ(byName.GetFromRes(S("badge"), nullptr, nullptr), eNoError);
    EXPECT_TRUE(SamePixels(byName, badge));
    EXPECT_EQ(byName.GetResID(), 8);

    CImage8 mask;
    ASSERT_EQ(mask.GetFromRes(S("mask"), &file, &index), eNoError);
    EXPECT_EQ(mask.GetWidth(), 4);
    EXPECT_TRUE(app.m_Alerts.empty());
}

TEST_F(ImageResources, MissingAndFaultyBlocks) {
    CImage image;
    EXPECT_EQ(image.GetFromRes(99, nullptr, nullptr), eResourceNotFound);
    EXPECT_EQ(image.GetFromRes(S("Logo"), nullptr, nullptr), eResourceNotFound);
    EXPECT_TRUE(app.m_Alerts.empty()) << "a missing block is not reported";

    EXPECT_NE(image.GetFromRes(S("broken"), nullptr, nullptr), eNoError);
    ASSERT_EQ(app.m_Alerts.size(), 1u);
    EXPECT_EQ(app.m_Alerts[0].text, "An error occurred reading data from a binary resource file.\n"
                                    "Image failed to load from resources.");

    EXPECT_EQ(image.GetFromRes(S("cut"), nullptr, nullptr), eResourceReadError)
        << "a count larger than its block is refused before anything is read";
    ASSERT_EQ(app.m_Alerts.size(), 2u);
    EXPECT_EQ(app.m_Alerts[1].text, "An error occurred reading data from a binary resource file.\n"
                                    "Image load size failed.");

    CImage8 mask;
    EXPECT_EQ(mask.GetFromRes(S("cut"), nullptr, nullptr), eResourceReadError);
    EXPECT_EQ(app.m_Alerts.back().text,
              "An error occurred reading data from a binary resource file.\n"
              "Image8 load size failed.");

    app.m_pResFile = nullptr;
    EXPECT_EQ(image.GetFromRes(7, nullptr, nullptr), eBadParameter) << "no file at all";
    EXPECT_EQ(CImage::CreateFromRes(7, nullptr, nullptr), nullptr);
}

// A load that fails after the block was found (bytes that are no image, a
// PNG cut half way) leaves the image as it was: pixels, size, id and name.
TEST_F(ImageResources, AFailedLoadLeavesTheImageAsItWas) {
    CImage image;
    ASSERT_EQ(image.GetFromRes(S("logo"), nullptr, nullptr), eNoError);
    for (const char* name : {"broken", "half"}) {
        EXPECT_NE(image.GetFromRes(S(name), nullptr, nullptr), eNoError) << name;
        EXPECT_TRUE(SamePixels(image, logo)) << name;
        EXPECT_EQ(image.GetResID(), 7) << name;
        EXPECT_EQ(U(image.GetResName()), "logo") << name;
    }
    EXPECT_EQ(app.m_Alerts.size(), 2u) << "each failure is shown";

    // Loading again into a compressed image replaces it whole.
    CImage flat(40, 40);
    CImNav(&flat).Fill(CPixel(0xFF102030u));
    ASSERT_EQ(flat.Compress(), eNoError);
    ASSERT_TRUE(flat.IsCompressed());
    EXPECT_NE(flat.GetFromRes(S("half"), nullptr, nullptr), eNoError);
    EXPECT_TRUE(flat.IsCompressed()) << "a failed load keeps the compressed form";
    ASSERT_EQ(flat.GetFromRes(7, nullptr, nullptr), eNoError);
    EXPECT_FALSE(flat.IsCompressed());
    EXPECT_TRUE(SamePixels(flat, logo));
}

// A load that runs out of memory, wherever it does (each allocation in
// turn the first refused, until the load goes through), shows nothing of
// its own: a lack of memory is its caller's to show, once, and GetFromRes
// answers 5 for it with the image as it was. Only the block itself, when
// it cannot be read, is the loader's to show.
TEST_F(ImageResources, ALoadWithoutMemoryIsLeftToItsCallerToShow) {
    CImage image;
    ASSERT_EQ(image.GetFromRes(S("badge"), nullptr, nullptr), eNoError);
    CImage8 mask;
    const gCString maskName = S("mask"), logoName = S("logo"); // made with memory
    const auto made = [](auto* object) {
        const bool loaded = object != nullptr;
        if (object && !object->IsPooled()) {
            delete object;
        }
        return loaded ? eNoError : eOutOfMemory;
    };
    const struct {
        const char* name;
        std::function<error()> load;
    } kCases[] = {
        {"an image by id", [&] { return image.GetFromRes(7, nullptr, nullptr); }},
        {"an 8-bit image by name", [&] { return mask.GetFromRes(maskName, nullptr, nullptr); }},
        {"a new image", [&] { return made(CImage::CreateFromRes(7, nullptr, nullptr)); }},
        {"a new 8-bit image", [&] { return made(CImage8::CreateFromRes(9, nullptr, nullptr)); }},
        {"a shared image",
         [&] { return made(CImage::CreateSharedFromRes(logoName, nullptr, nullptr)); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        error result = eGenericFailure;
        int32_t refused = 0;
        for (int32_t allowed = 0; result != eNoError && allowed < 400; ++allowed) {
            {
                CFailingMemory failing(allowed);
                result = c.load();
            }
            if (result != eNoError) {
                ++refused;
                ASSERT_EQ(result, eOutOfMemory) << allowed;
                ASSERT_TRUE(app.m_Alerts.empty()) << allowed << ": " << app.m_Alerts[0].text;
                if (&c == &kCases[0]) {
                    ASSERT_TRUE(SamePixels(image, badge)) << allowed;
                    ASSERT_EQ(image.GetResID(), 8) << allowed;
                }
            }
        }
        EXPECT_EQ(result, eNoError);
        EXPECT_GT(refused, 0) << "some load ran out of memory";
    }
    EXPECT_TRUE(SamePixels(image, logo));
}

// A damaged block is shown once, with its own error, however it is asked
// for: a BMP that cannot be read by the BMP reader's alert alone, not the
// loader's as well, and an image list's damaged member by what its own
// load showed, not once more as a member not found. A block that cannot be
// looked for in a file that is there (a closed file) is shown too, by the
// loader: only a block that is not there and a lack of memory are the
// caller's to show.
TEST_F(ImageResources, ADamagedBlockIsShownOnceWithItsOwnError) {
    const std::string bmp = std::string(ErrorMessage(eGenericFailure)) + "\n";
    const std::string rowsCut =
        bmp + "Error reading BMP file - pixel row read cut off before end of row.";
    const std::string headCut =
        bmp + "Unexpected end of file (header was unable to be fully read).";
    const std::string loadFailed =
        std::string(ErrorMessage(eResourceReadError)) + "\nImage failed to load from resources.";
    const gCString rowsName = S("rowsCut"), headName = S("headCut"), halfList = S("withHalf"),
                   bmpList = S("withRowsCut"); // made with memory, before any alert
    CImage image;
    CImage8 mask;
    gCImageList list(1);
    // A loaded object is deleted again unless a pool holds it.
    const auto loaded = [](auto* object) {
        const bool any = object != nullptr;
        if (object && !object->IsPooled()) {
            delete object;
        }
        return any;
    };
    const struct {
        const char* name;
        std::function<bool()> load;
        std::string alert;
    } kCases[] = {
        {"a BMP cut in its rows", [&] { return !image.GetFromRes(rowsName, nullptr, nullptr); },
         rowsCut},
        {"the same as an 8-bit image", [&] { return !mask.GetFromRes(rowsName, nullptr, nullptr); },
         rowsCut},
        {"a new image of a BMP cut in its header",
         [&] { return loaded(CImage::CreateFromRes(headName, nullptr, nullptr)); }, headCut},
        {"a shared 8-bit image of it",
         [&] { return loaded(CImage8::CreateSharedFromRes(14, nullptr, nullptr)); }, headCut},
        {"a list of a PNG cut half way",
         [&] { return !list.GetFromRes(halfList, nullptr, nullptr); }, loadFailed},
        {"an 8-bit list of the BMP cut in its rows",
         [&] { return loaded(gCImageList8::CreateFromRes(bmpList, nullptr, nullptr)); }, rowsCut},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        app.m_Alerts.clear();
        EXPECT_FALSE(c.load());
        EXPECT_EQ(app.m_Alerts.size(), 1u) << Texts();
        if (!app.m_Alerts.empty()) {
            EXPECT_EQ(app.m_Alerts[0].text, c.alert);
        }
    }

    app.m_Alerts.clear();
    (void)file.Close(); // the file is still there, but cannot be searched
    const error closed = image.GetFromRes(S("logo"), nullptr, nullptr);
    EXPECT_NE(closed, eNoError);
    ASSERT_EQ(app.m_Alerts.size(), 1u) << Texts();
    EXPECT_EQ(app.m_Alerts[0].text, loadFailed);
}

TEST_F(ImageResources, SharedImagesComeFromThePool) {
    CImage* first = CImage::CreateSharedFromRes(7, nullptr, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->IsPooled(), 1);
    EXPECT_EQ(app.GetResourcePool(1)->GetCount(), 1);

    app.m_pResFile = nullptr; // a second load would fail: nothing is read
    EXPECT_EQ(CImage::CreateSharedFromRes(7, nullptr, nullptr), first);
    EXPECT_EQ(CImage::CreateSharedFromRes(S("logo"), nullptr, nullptr), first);
    EXPECT_EQ(CImage8::CreateSharedFromRes(7, nullptr, nullptr), nullptr)
        << "an object of another class under the same id is not the one asked for";
    app.m_pResFile = &file;

    CImage8* mask = CImage8::CreateSharedFromRes(S("mask"), nullptr, nullptr);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(app.GetResourcePool(1)->GetCount(), 2);
}

TEST_F(ImageResources, NamedImagesWriteTheirNameAsThePngTitle) {
    CImage image;
    ASSERT_EQ(image.GetFromRes(S("logo"), nullptr, nullptr), eNoError);
    const std::string payload = ImagePayload(image);
    EXPECT_NE(payload.find(std::string("Title\0logo", 10)), std::string::npos);
}

} // namespace
