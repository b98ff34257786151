#pragma once
// The layer blocks of a save, made on several threads: each layer's image
// data deflated on a thread of its own, the checksums of all layers on one
// more, and the blocks written in file order on another, each piece as
// soon as it is ready, while the later layers are still being deflated.
// The bytes are those of the one-thread writer (gCPngIO::WriteImage of each
// layer with the layer options, inside its block).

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

// Writes eRecLayer0..3, for the layers the canvas has, at the file's
// position, on at most threads threads (the caller's included; one runs
// the parts in turn). 0; 5 without memory; the error of the first layer in
// file order whose encoding failed, or of the first refused write.
error WriteLayerBlocks(gCFile& out, CCanvas& canvas, const gCPngIO::SWriteOptions& options,
                       int32_t threads);

} // namespace ptgfile
