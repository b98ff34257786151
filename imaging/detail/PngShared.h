#pragma once
// What the PNG reader and writer share: libpng's structures with their
// memory through the toolkit's hooks, its I/O over a toolkit stream, and the
// table of row pointers into a locked image.
// The libpng I/O pointer is the gCStream. A short read or a refused
// write is a libpng error, so it ends the call rather than leaving stale
// bytes or a cut file behind; what stopped libpng is kept with its
// structures (CPngStructs::Failure), so that a call tells memory that ran
// out as 5 and the stream's own refusal as the stream gave it.

#include <png.h>

#include "foundation/CMemBlock.h"
#include "foundation/Error.h"

class CImNavBase;

void g_PNGIO_VantorReadData(png_structp png, png_bytep data, size_t length);
void g_PNGIO_VantorWriteData(png_structp png, png_bytep data, size_t length);
void g_PNGIO_VantorFlushData(png_structp png);

// Allocations for libpng through the toolkit's hooks, refusing any single
// block beyond what a chunk may need (libpng then fails with an error), so a
// hostile chunk length never reserves gigabytes. A block the hooks refuse
// is kept as the structures' failure (5); one beyond the cap is not, since
// it tells of damaged data rather than of memory.
png_voidp g_PNGIO_Malloc(png_structp png, png_alloc_size_t size);
void g_PNGIO_Free(png_structp png, png_voidp p);
inline constexpr png_alloc_size_t kPngLargestBlock = png_alloc_size_t(64) << 20;

// The read or write structure and its info structure, released together,
// and what stopped libpng when a call of it failed.
struct CPngStructs {
    explicit CPngStructs(bool write);
    ~CPngStructs();
    CPngStructs(const CPngStructs&) = delete;
    CPngStructs& operator=(const CPngStructs&) = delete;
    // Both structures exist.
    bool IsValid() const { return png && info; }
    // After libpng failed: 5 when the hooks refused it a block, the
    // stream's error when the stream refused it, else otherwise (a libpng
    // error of its own, such as damaged data).
    error Failure(error otherwise) const { return failure != eNoError ? failure : otherwise; }

    png_structp png = nullptr;
    png_infop info = nullptr;
    bool fWrite;
    // The first refusal met: a block (5) or the stream's error.
    error failure = eNoError;
};

// Points one entry per row of the view at that row, top row first; false
// when memory runs out.
bool g_PNGIO_RowTable(const CImNavBase& view, CMemBlockT<png_bytep>& rows);
