// Writing PNG files: 8-bit colour with alpha from a CImage, 8-bit grey from
// a CImage8, no interlace, the codec's compression and filters (libpng's
// defaults unless it was given others), and three text chunks. As in reading, only plain locals
// live where libpng may jump.

#include <string>

#include "imaging/ImNav.h"
#include "imaging/PngIO.h"
#include "imaging/PngParts.h"
#include "imaging/detail/PngShared.h"

#include <csetjmp>
#include <png.h>

#include <zlib.h>

// The codec's filter and strategy constants are passed to libpng and zlib unchanged, so they must
// equal the library values; these checks stop the build if they drift apart.
static_assert(gCPngIO::kFilterNone == PNG_FILTER_NONE && gCPngIO::kFilterSub == PNG_FILTER_SUB &&
              gCPngIO::kFilterUp == PNG_FILTER_UP && gCPngIO::kFilterAverage == PNG_FILTER_AVG &&
              gCPngIO::kFilterPaeth == PNG_FILTER_PAETH);
static_assert(gCPngIO::kStrategyDefault == Z_DEFAULT_STRATEGY &&
              gCPngIO::kStrategyFiltered == Z_FILTERED &&
              gCPngIO::kStrategyHuffmanOnly == Z_HUFFMAN_ONLY && gCPngIO::kStrategyRle == Z_RLE);

namespace {

// These are non-const arrays because png_text's key and text members are non-const char pointers.
char kTitleKey[] = "Title";
char kAuthorKey[] = "Author";
char kAuthor[] = "Quillon Works LTD";
char kDescriptionKey[] = "Description";
char kDescription[] = "Image written with Quillon Works LTD Vantor application toolkit.";

// Everything before the image data: the settings, the header and the text
// chunks.
bool WriteInfo(png_structp png, png_infop info, gCStream* stream, int32_t width, int32_t height,
               bool grey, const char* title, const gCPngIO::SWriteOptions* options) {
    // A png_error raised by any later libpng call while this frame is live, including a refused
    // stream write, lands back here, and the function returns false.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_write_fn(png, stream, g_PNGIO_VantorWriteData, g_PNGIO_VantorFlushData);
    // A negative option leaves libpng's own setting in place.
    if (options->filters >= 0) {
        png_set_filter(png, PNG_FILTER_TYPE_BASE, options->filters);
    }
    if (options->level >= 0) {
        png_set_compression_level(png, options->level);
    }
    if (options->strategy >= 0) {
        png_set_compression_strategy(png, options->strategy);
    }
    // Eight bits per sample: one grey sample per pixel, or four samples for RGBA.
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_text text[3] = {};
    text[0].compression = PNG_TEXT_COMPRESSION_NONE;
    text[0].key = kTitleKey;
    text[0].text = const_cast<char*>(title); // libpng only reads it
    text[1].compression = PNG_TEXT_COMPRESSION_NONE;
    text[1].key = kAuthorKey;
    text[1].text = kAuthor;
    // Only the fixed description is stored compressed, as zTXt; the title and author stay plain
    // tEXt.
    text[2].compression = PNG_TEXT_COMPRESSION_zTXt;
    text[2].key = kDescriptionKey;
    text[2].text = kDescription;
    png_set_text(png, info, text, 3);
    png_write_info(png, info);
    return true;
}

// The image data and the end, after WriteInfo.
bool WriteRows(png_structp png, png_infop info, bool grey, png_bytepp rows) {
    // This function needs its own setjmp, since the one in WriteInfo belonged to a frame that has
    // already returned, and jumping there would be undefined.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    if (!grey) {
        // Memory B,G,R,A (the word 0xAARRGGBB on a little-endian host) to
        // the file's R,G,B,A.
        png_set_bgr(png);
    }
    // Writes every row from the table in order, top row first, and then the end chunk after it.
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

bool WriteAll(png_structp png, png_infop info, gCStream* stream, int32_t width, int32_t height,
              bool grey, const char* title, png_bytepp rows,
              const gCPngIO::SWriteOptions* options) {
    // The rows are written only if the header went out.
    return WriteInfo(png, info, stream, width, height, grey, title, options) &&
           WriteRows(png, info, grey, rows);
}

} // namespace

error gCPngIO::WriteImage(gCStream& stream, CImage& image) {
    return WriteImage(stream, static_cast<CImageBase*>(&image));
}

error gCPngIO::WriteImage(gCStream& stream, CImage8& image) {
    return WriteImage(stream, static_cast<CImageBase*>(&image));
}

// Both typed overloads land here, and the image's bit depth decides between grey and colour.
error gCPngIO::WriteImage(gCStream& stream, CImageBase* image) {
    if (!image) {
        return eBadParameter;
    }
    CPngStructs s(true);
    if (!s.IsValid()) {
        return eOutOfMemory;
    }
    // The view locks the image's pixels. An image it cannot lock, or one without pixels, is
    // reported as eOutOfMemory before anything is written.
    CImNavBase view(image, nullptr);
    if (!view.IsLocked() || view.GetWidth() <= 0 || view.GetHeight() <= 0) {
        return eOutOfMemory;
    }
    CMemBlockT<png_bytep> rows;
    if (!g_PNGIO_RowTable(view, rows)) {
        return eOutOfMemory;
    }
    // The image's resource name as Latin-1; empty for an image without one.
    std::string title = image->GetResName().Ascii();
    // Eight bits per pixel selects grey. The title string stays in scope until WriteAll returns.
    if (!WriteAll(s.png, s.info, &stream, view.GetWidth(), view.GetHeight(),
                  image->GetBitsPerPixel() == 8, title.data(), rows.GetData(), &m_WriteOptions)) {
        // A refusal kept by the hooks wins over the generic read/write error.
        return s.Failure(eFileReadWriteError);
    }
    return eNoError;
}

// pixels holds height rows of width 32-bit words, with no padding between rows. Row y starts y
// times width words in, so with width 5, row 2 starts at word 10.
error gCPngIO::EncodeFrom(const uint32_t* pixels, int32_t width, int32_t height, const char* title,
                          const SWriteOptions& options, gCStream& stream) {
    // Null pixels and empty sizes return the same eOutOfMemory as the allocation failures below.
    if (!pixels || width <= 0 || height <= 0) {
        return eOutOfMemory;
    }
    CPngStructs s(true);
    if (!s.IsValid()) {
        return eOutOfMemory;
    }
    CMemBlockT<png_bytep> rows;
    if (!rows.Resize(uint32_t(height), 1)) {
        return eOutOfMemory;
    }
    for (int32_t y = 0; y < height; ++y) {
        // libpng only reads the rows it writes.
        rows.GetData()[y] =
            reinterpret_cast<png_bytep>(const_cast<uint32_t*>(pixels + size_t(y) * size_t(width)));
    }
    // The output is always colour, and a null title is written as an empty one.
    if (!WriteAll(s.png, s.info, &stream, width, height, false, title ? title : "", rows.GetData(),
                  &options)) {
        return s.Failure(eFileReadWriteError);
    }
    return eNoError;
}

error pngparts::WriteHead(int32_t width, int32_t height, const char* title,
                          const gCPngIO::SWriteOptions& options, gCStream& stream) {
    // Writes only the signature, header and text chunks, through png_write_info. The structures
    // are destroyed at return, with no rows or end chunk written.
    if (width <= 0 || height <= 0) {
        return eOutOfMemory;
    }
    CPngStructs s(true);
    if (!s.IsValid()) {
        return eOutOfMemory;
    }
    if (!WriteInfo(s.png, s.info, &stream, width, height, false, title ? title : "", &options)) {
        return s.Failure(eFileReadWriteError);
    }
    return eNoError;
}
