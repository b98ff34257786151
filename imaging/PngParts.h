#pragma once
// A PNG of CPixel words (rows without padding) made in parts that may run
// on different threads, byte for byte the file gCPngIO::EncodeFrom writes
// with the same title and options:
//   the head     signature, header and text chunks, written by libpng
//   the deflate  the filtered rows as a raw deflate stream, handed out in
//                pieces of the caller's size
//   the Adler-32 of the filtered rows, from the pixels alone
//   the chunks   the zlib stream (its header, the deflate stream, the
//                Adler-32) cut into IDAT chunks where libpng cuts it, then
//                the end chunk
// Only for one fixed row filter, Up, with zlib's level and strategy given,
// on images whose filtered rows take more than 16 KB: on smaller ones
// libpng narrows zlib's window to the image.
// Every part takes its blocks from the memory hooks and touches no state
// shared with any other call.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "FileIO/gCStream.h"
#include "foundation/CMemBlock.h"
#include "foundation/Error.h"
#include "imaging/PngIO.h"

namespace pngparts {

// Whether the parts make this image's PNG with these options.
bool Applies(const gCPngIO::SWriteOptions& options, int32_t width, int32_t height);

// The bytes before the image data: 0; 5 when libpng's structures cannot be
// made, the hooks refuse it a block or the sides are not positive; the
// stream's error for a write it refuses; 15 for any other libpng error.
error WriteHead(int32_t width, int32_t height, const char* title,
                const gCPngIO::SWriteOptions& options, gCStream& stream);

// One row as the Up filter hands it to zlib: the filter's byte, then R, G,
// B and A of each pixel less those of the pixel above (above is null for
// the top row, which has nothing above it).
void FilterUp(const uint32_t* above, const uint32_t* row, int32_t width, uint8_t* out);
// The same bytes a word at a time: the bands deflated and summed use it.
void FilterUpWords(const uint32_t* above, const uint32_t* row, int32_t width, uint8_t* out);

// The Adler-32 of all filtered rows: 0, or 5 without memory for a band of
// them.
error FilteredAdler(const uint32_t* pixels, int32_t width, int32_t height, uint32_t& adler);

// The raw deflate stream of the filtered rows, made band by band as the
// caller asks for its bytes. The pixels stay alive and unchanged meanwhile.
class CDeflate {
public:
    CDeflate(const uint32_t* pixels, int32_t width, int32_t height,
             const gCPngIO::SWriteOptions& options);
    ~CDeflate();
    CDeflate(const CDeflate&) = delete;
    CDeflate& operator=(const CDeflate&) = delete;

    // 0, or 5 without memory for zlib's state or the band of rows.
    error Start();
    // The next bytes of the stream into out, as many as it holds or as
    // remain: written tells how many, ended that the stream is complete.
    // 0, or 15 when zlib fails.
    error Next(uint8_t* out, size_t room, size_t& written, bool& ended);

private:
    struct SZlib;

    const uint32_t* m_pPixels;
    int32_t m_nWidth, m_nHeight;
    gCPngIO::SWriteOptions m_Options;
    std::unique_ptr<SZlib> m_pZlib;
    CMemBlockT<uint8_t> m_Band;
    int32_t m_nNextRow = 0;
};

// Writes the zlib stream around a raw deflate stream as IDAT chunks of
// libpng's size, then the end chunk, into a stream.
class CChunks {
public:
    CChunks(gCStream& stream, const gCPngIO::SWriteOptions& options);

    // The zlib header first: 0, or 5 without memory for the chunks being
    // gathered.
    error Start();
    // The next bytes of the deflate stream: 0, or 15 when the stream
    // refuses a write.
    error Put(const uint8_t* data, size_t n);
    // After the last byte: the Adler-32 of the filtered rows, the last
    // IDAT chunk and the end chunk. 0 or 15 as for Put.
    error Finish(uint32_t adler);

private:
    error Add(const uint8_t* data, size_t n);
    // Closes the chunk being filled, when it holds any data.
    void CloseChunk();
    error Flush();

    gCStream& m_Stream;
    gCPngIO::SWriteOptions m_Options;
    // Whole chunks gathered for one write, then the one being filled: its
    // length and type are put in when it closes.
    CMemBlockT<uint8_t> m_Gathered;
    size_t m_nChunkAt = 0;
    size_t m_nChunkData = 0;
};

} // namespace pngparts
