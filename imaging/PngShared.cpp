/*
 * Connects libpng to the toolkit: reads and writes go to the gCStream held as libpng's I/O
 * pointer, and allocations go through gCMemory with a cap on each block. CPngStructs is passed as
 * libpng's memory pointer and records the first refusal, so a failed call can report it. The row
 * table lets libpng address a locked image row by row.
 */
#include "imaging/detail/PngShared.h"

#include "FileIO/StreamBytes.h"
#include "foundation/gCMemory.h"
#include "imaging/ImNav.h"

namespace {

// Keeps the first refusal with the structures libpng was made with.
void Keep(png_structp png, error e) {
    // The memory pointer is the CPngStructs set in its constructor. Once failure is set, later
    // refusals leave it alone, so Failure reports the first cause.
    if (auto* s = static_cast<CPngStructs*>(png_get_mem_ptr(png)); s && s->failure == eNoError) {
        s->failure = e;
    }
}

} // namespace

void g_PNGIO_VantorReadData(png_structp png, png_bytep data, size_t length) {
    // A nonzero result from ReadExact means fewer bytes than asked for. png_error does not return,
    // so libpng's call stops here. Nothing is kept, so Failure falls back to the caller's default.
    if (streambytes::ReadExact(*static_cast<gCStream*>(png_get_io_ptr(png)), data, length)) {
        png_error(png, "The PNG data ended early.");
    }
}

void g_PNGIO_VantorWriteData(png_structp png, png_bytep data, size_t length) {
    if (const error e =
            streambytes::Write(*static_cast<gCStream*>(png_get_io_ptr(png)), data, length)) {
        Keep(png, e);
        png_error(png, "The stream refused the PNG data.");
    }
}

void g_PNGIO_VantorFlushData(png_structp) {}

png_voidp g_PNGIO_Malloc(png_structp png, png_alloc_size_t size) {
    // A nullptr over the cap makes libpng fail without setting failure, so the caller's default
    // error is reported.
    if (size > kPngLargestBlock) {
        return nullptr;
    }
    png_voidp p = gCMemory::Alloc(size);
    if (!p) {
        Keep(png, eOutOfMemory);
    }
    return p;
}

void g_PNGIO_Free(png_structp, png_voidp p) {
    if (p) {
        gCMemory::Free(p);
    }
}

CPngStructs::CPngStructs(bool write) : fWrite(write) {
    // The memory pointer is this: the allocator and the stream functions
    // keep what stopped libpng here.
    png = write ? png_create_write_struct_2(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr,
                                            this, g_PNGIO_Malloc, g_PNGIO_Free)
                : png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr,
                                           this, g_PNGIO_Malloc, g_PNGIO_Free);
    if (png) {
        info = png_create_info_struct(png);
    }
}

CPngStructs::~CPngStructs() {
    if (!png) {
        return;
    }
    if (fWrite) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
    } else {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
}

bool g_PNGIO_RowTable(const CImNavBase& view, CMemBlockT<png_bytep>& rows) {
    if (view.GetHeight() <= 0 || !rows.Resize(uint32_t(view.GetHeight()), 1)) {
        return false;
    }
    for (int32_t y = 0; y < view.GetHeight(); ++y) {
        rows.GetData()[y] =
            static_cast<png_bytep>(view.GetDataPtr()) + ptrdiff_t(y) * view.GetRowBytes();
    }
    return true;
}
