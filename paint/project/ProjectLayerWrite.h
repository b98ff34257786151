#pragma once
// The layer blocks of a save, made on several threads: each layer's image
// data deflated on a thread of its own, the checksums of all layers on one
// more, and the blocks written in file order on another, each piece as
// soon as it is ready, while the later layers are still being deflated.
// The bytes are those of the one-thread writer (gCPngIO::WriteImage of each
// layer with the layer options, inside its block).
//
// A layer's pieces wait for the writer in memory, a few at most; the
// pieces of a layer the writer has not reached yet wait beyond those in a
// nameless file beside the file written (SpillFile.h), or in memory when
// no such file can be made there, and the writer reads them back in turn.
// The deflating of the layer being written waits for room instead. So a
// save needs no other folder than its own, and fails only when its file
// cannot be written or memory runs out.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "FileIO/gCFile.h"
#include "foundation/Error.h"
#include "imaging/PngIO.h"

class CCanvas;

namespace ptgfile {

// A block whose payload's length is known only once it is written: the id,
// the payload that write puts at the file's position, and its length
// between them. 0, write's error, or the file's.
error WriteSizedBlock(gCFile& out, uint32_t id, const std::function<error()>& write);

// The deflate stream goes to the writer in pieces of this size; at most
// this many of a layer's wait in its ring, the rest in its spill.
inline constexpr size_t kLayerPieceBytes = size_t(256) << 10;
inline constexpr int32_t kLayerPiecesWaiting = 2;

// Writes eRecLayer0..3, for the layers the canvas has, at the file's
// position, on at most threads threads (the caller's included; one runs
// the parts in turn). 0; 5 without memory, on any of the threads; the error
// of the first layer in file order whose encoding failed, or of the first
// refused write. No exception leaves a worker.
error WriteLayerBlocks(gCFile& out, CCanvas& canvas, const gCPngIO::SWriteOptions& options,
                       int32_t threads);

// Test seam: what the last WriteLayerBlocks held back for its writer, the
// most pieces waiting in memory at once (all layers together), the bytes
// set aside in spills and, of those, the bytes that waited in memory for
// want of a file.
struct SHeldBack {
    int32_t mostPiecesWaiting = 0;
    int64_t bytesSpilled = 0;
    int64_t bytesSpilledInMemory = 0;
};
SHeldBack LastHeldBack();

} // namespace ptgfile
