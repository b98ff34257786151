/*
 * Recognises PNG, JPEG and BMP data by its first bytes, tested in that order, and passes each read
 * or write to a codec made for that one call. The gCImageIO members forward to the imageio
 * templates, which are instantiated for CImage and CImage8. The block forms wrap the caller's
 * block in a memory stream over the same bytes. Reading fails with 6 before any codec exists when
 * no format matches, and writing fails with 23 for a type with no writer.
 */
#include "imaging/ImageIO.h"

#include <memory>
#include <new>

#include "FileIO/gCMemFile.h"
#include "imaging/BmpIO.h"
#include "imaging/JpgIO.h"
#include "imaging/PngIO.h"
#include "imaging/detail/ImageIOForms.h"

namespace imageio {

// Null covers both an unknown type and a failed nothrow allocation, so callers check the type
// first and can then read null as memory alone.
std::unique_ptr<gCImageFormat> MakeCodec(uint32_t type) {
    switch (type) {
    case gCImageIO::kBMP:
        return std::unique_ptr<gCImageFormat>(new (std::nothrow) gCBmpIO);
    case gCImageIO::kJPEG:
        return std::unique_ptr<gCImageFormat>(new (std::nothrow) gCJpgIO);
    case gCImageIO::kPNG:
        return std::unique_ptr<gCImageFormat>(new (std::nothrow) gCPngIO);
    default:
        return nullptr;
    }
}

// Bytes that match none of the three tests give 6, and nothing is allocated for them.
template <class Image> error Read(gCStream& stream, Image& image) {
    const uint32_t type = gCImageIO::GetImageType(stream);
    if (type == gCImageIO::kNoImage) {
        return eBadParameter;
    }
    // The type is known: only memory can be missing for its codec.
    std::unique_ptr<gCImageFormat> codec = MakeCodec(type);
    return codec ? codec->ReadImage(stream, image) : eOutOfMemory;
}

// Called with any type, so the type is checked before a codec exists and nothing reaches the
// stream for a refused type.
template <class Image> error Write(gCStream& stream, Image& image, uint32_t type) {
    if (!gCImageIO::IsWritableType(type)) {
        return eCreateFailed;
    }
    // The type is one written: only memory can be missing for its codec.
    std::unique_ptr<gCImageFormat> codec = MakeCodec(type);
    return codec ? codec->WriteImage(stream, image) : eOutOfMemory;
}

template <class Image> error ReadBlock(CMemBlock& block, Image& image) {
    gCMemFile stream(&block);
    return Read(stream, image);
}

// The check is repeated here so that an empty block is not grown for a type Write would refuse
// anyway.
template <class Image> error WriteBlock(CMemBlock& block, Image& image, uint32_t type) {
    if (!gCImageIO::IsWritableType(type)) {
        return eCreateFailed;
    }
    // A memory stream grows only a block that already holds bytes.
    if (block.GetCount() == 0 && !block.Resize(1, 1)) {
        return eOutOfMemory;
    }
    gCMemFile stream(&block);
    return Write(stream, image, type);
}

template error Read(gCStream&, CImage&);
template error Read(gCStream&, CImage8&);
template error Write(gCStream&, CImage&, uint32_t);
template error Write(gCStream&, CImage8&, uint32_t);

} // namespace imageio

// Only the PNG test leaves the stream where it found it; the JPEG and BMP tests rewind, so their
// order matters. For example, data starting 0xFF 0xD8 fails the PNG test and answers 4.
uint32_t gCImageIO::GetImageType(gCStream& stream) {
    if (gCPngIO::TypeOf(stream)) {
        return kPNG;
    }
    if (gCJpgIO::TypeOf(stream)) {
        return kJPEG;
    }
    if (gCBmpIO::TypeOf(stream)) {
        return kBMP;
    }
    return kNoImage;
}

uint32_t gCImageIO::GetImageType(CMemBlock& block) {
    gCMemFile stream(&block);
    return GetImageType(stream);
}

bool gCImageIO::IsImage(gCStream& stream) {
    // kNoImage is 0 and the other codes are 3 to 5, so any recognised format answers true.
    return GetImageType(stream) > kNoImage;
}

bool gCImageIO::ReadShownItself(CMemBlock& block, error e) {
    // The block is tested again to learn which codec read it: only the BMP reader shows its own
    // failures, and it answers 1 after them. A JPEG or PNG failure with the same code has not been
    // shown.
    return e == eGenericFailure && GetImageType(block) == kBMP;
}

error gCImageIO::ReadImage(gCStream& stream, CImage& image) {
    return imageio::Read(stream, image);
}

error gCImageIO::ReadImage(gCStream& stream, CImage8& image) {
    return imageio::Read(stream, image);
}

error gCImageIO::ReadImage(gCStream& stream, CImage& image, gCImageFormat* codec) {
    // A caller's codec skips the type test entirely, so bytes in another format go straight to
    // that codec.
    return codec ? codec->ReadImage(stream, image) : eBadParameter;
}

error gCImageIO::ReadImage(gCStream& stream, CImage8& image, gCImageFormat* codec) {
    return codec ? codec->ReadImage(stream, image) : eBadParameter;
}

error gCImageIO::ReadImage(CMemBlock& block, CImage& image) {
    return imageio::ReadBlock(block, image);
}

error gCImageIO::ReadImage(CMemBlock& block, CImage8& image) {
    return imageio::ReadBlock(block, image);
}

error gCImageIO::WriteImage(gCStream& stream, CImage& image, uint32_t type) {
    return imageio::Write(stream, image, type);
}

error gCImageIO::WriteImage(gCStream& stream, CImage8& image, uint32_t type) {
    return imageio::Write(stream, image, type);
}

error gCImageIO::WriteImage(CMemBlock& block, CImage& image, uint32_t type) {
    return imageio::WriteBlock(block, image, type);
}

error gCImageIO::WriteImage(CMemBlock& block, CImage8& image, uint32_t type) {
    return imageio::WriteBlock(block, image, type);
}
