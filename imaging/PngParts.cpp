// The parts of a PNG written apart: see PngParts.h. WriteHead lives beside
// the writer it shares its libpng calls with, in PngWrite.cpp.

#include "imaging/PngParts.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include <zlib.h>

#include "FileIO/StreamBytes.h"
#include "foundation/gCMemory.h"

namespace pngparts {

namespace {

// The filter byte of Up.
constexpr uint8_t kUp = 2;
// libpng's defaults for image data: zlib's widest window and the memory
// level it asks for, its output buffer and so its IDAT chunks' size.
constexpr int kWindowBits = 15;
constexpr int kMemLevel = 8;
constexpr size_t kIdatData = 8192;
// The rows are filtered, deflated and summed in bands of about this many
// bytes (one row at least); whole chunks are gathered, this many at most,
// for one write.
constexpr size_t kBandBytes = size_t(128) << 10;
constexpr size_t kGatheredChunks = 8;
constexpr size_t kChunkBytes = 12 + kIdatData;
// The end chunk has no data.
constexpr size_t kEndChunkBytes = 12;

size_t RowBytes(int32_t width) {
    return 1 + 4 * size_t(width);
}

int32_t BandRows(int32_t width) {
    return int32_t(std::max<size_t>(1, kBandBytes / RowBytes(width)));
}

// The band of rows y .. y + rows - 1, filtered, into out.
void FilterBand(const uint32_t* pixels, int32_t width, int32_t y, int32_t rows, uint8_t* out) {
    for (int32_t r = 0; r < rows; ++r, ++y) {
        const uint32_t* row = pixels + size_t(y) * size_t(width);
        FilterUpWords(y > 0 ? row - width : nullptr, row, width, out + size_t(r) * RowBytes(width));
    }
}

void PutBE32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

voidpf ZAlloc(voidpf, uInt items, uInt size) {
    return gCMemory::Alloc(size_t(items) * size_t(size));
}

void ZFree(voidpf, voidpf p) {
    if (p) {
        gCMemory::Free(p);
    }
}

} // namespace

bool Applies(const gCPngIO::SWriteOptions& options, int32_t width, int32_t height) {
    return options.filters == gCPngIO::kFilterUp && options.level >= 0 && options.level <= 9 &&
           options.strategy >= 0 && options.strategy <= gCPngIO::kStrategyRle && width > 0 &&
           height > 0 && RowBytes(width) * size_t(height) > 16384;
}

void FilterUp(const uint32_t* above, const uint32_t* row, int32_t width, uint8_t* out) {
    // A word is 0xAARRGGBB; the file's samples are R, G, B, A, each less the
    // one above, modulo 256.
    *out++ = kUp;
    for (int32_t x = 0; x < width; ++x) {
        const uint32_t p = row[x];
        const uint32_t b = above ? above[x] : 0;
        out[0] = uint8_t((p >> 16) - (b >> 16));
        out[1] = uint8_t((p >> 8) - (b >> 8));
        out[2] = uint8_t(p - b);
        out[3] = uint8_t((p >> 24) - (b >> 24));
        out += 4;
    }
}

namespace {

// 0xAARRGGBB to the word whose bytes in memory are R, G, B, A.
uint32_t FileOrder(uint32_t p) {
    return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
}

} // namespace

void FilterUpWords(const uint32_t* above, const uint32_t* row, int32_t width, uint8_t* out) {
    static_assert(std::endian::native == std::endian::little);
    *out++ = kUp;
    if (!above) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t w = FileOrder(row[x]);
            std::memcpy(out + 4 * size_t(x), &w, 4);
        }
        return;
    }
    for (int32_t x = 0; x < width; ++x) {
        // The four bytes' differences at once, no borrow crossing a byte:
        // each byte's low seven bits subtract with its top bit set, which
        // the top bits' own difference then puts right.
        const uint32_t p = row[x], b = above[x];
        const uint32_t d = ((p | 0x80808080u) - (b & 0x7F7F7F7Fu)) ^ ((p ^ ~b) & 0x80808080u);
        const uint32_t w = FileOrder(d);
        std::memcpy(out + 4 * size_t(x), &w, 4);
    }
}

error FilteredAdler(const uint32_t* pixels, int32_t width, int32_t height, uint32_t& adler) {
    const int32_t bandRows = BandRows(width);
    CMemBlockT<uint8_t> band;
    if (!band.Resize(uint32_t(size_t(bandRows) * RowBytes(width)), 0)) {
        return eOutOfMemory;
    }
    uLong sum = adler32(0, nullptr, 0);
    for (int32_t y = 0; y < height; y += bandRows) {
        const int32_t rows = std::min(bandRows, height - y);
        FilterBand(pixels, width, y, rows, band.GetData());
        sum = adler32_z(sum, band.GetData(), size_t(rows) * RowBytes(width));
    }
    adler = uint32_t(sum);
    return eNoError;
}

struct CDeflate::SZlib {
    z_stream z = {};
    bool started = false;
    ~SZlib() {
        if (started) {
            deflateEnd(&z);
        }
    }
};

CDeflate::CDeflate(const uint32_t* pixels, int32_t width, int32_t height,
                   const gCPngIO::SWriteOptions& options)
    : m_pPixels(pixels), m_nWidth(width), m_nHeight(height), m_Options(options) {}

CDeflate::~CDeflate() = default;

error CDeflate::Start() {
    m_pZlib.reset(new (std::nothrow) SZlib());
    if (!m_pZlib || !m_Band.Resize(uint32_t(size_t(BandRows(m_nWidth)) * RowBytes(m_nWidth)), 0)) {
        return eOutOfMemory;
    }
    z_stream& z = m_pZlib->z;
    z.zalloc = ZAlloc;
    z.zfree = ZFree;
    // Raw: the zlib header and the Adler-32 are put in by CChunks.
    const int e =
        deflateInit2(&z, m_Options.level, Z_DEFLATED, -kWindowBits, kMemLevel, m_Options.strategy);
    if (e != Z_OK) {
        return e == Z_MEM_ERROR ? eOutOfMemory : eBadParameter;
    }
    m_pZlib->started = true;
    m_nNextRow = 0;
    return eNoError;
}

error CDeflate::Next(uint8_t* out, size_t room, size_t& written, bool& ended) {
    written = 0;
    ended = false;
    if (!m_pZlib || !m_pZlib->started) {
        return eBadParameter;
    }
    z_stream& z = m_pZlib->z;
    z.next_out = out;
    z.avail_out = uInt(std::min<size_t>(room, UINT32_MAX));
    bool failed = false;
    while (z.avail_out > 0 && !ended && !failed) {
        if (z.avail_in == 0 && m_nNextRow < m_nHeight) {
            const int32_t rows = std::min(BandRows(m_nWidth), m_nHeight - m_nNextRow);
            FilterBand(m_pPixels, m_nWidth, m_nNextRow, rows, m_Band.GetData());
            z.next_in = m_Band.GetData();
            z.avail_in = uInt(size_t(rows) * RowBytes(m_nWidth));
            m_nNextRow += rows;
        }
        // libpng hands zlib its rows with no flush until the last, which
        // finishes the stream: how the rows are grouped between the calls
        // does not change zlib's output.
        const int e = deflate(&z, m_nNextRow == m_nHeight ? Z_FINISH : Z_NO_FLUSH);
        if (e == Z_STREAM_END) {
            ended = true;
        } else if (e != Z_OK) {
            failed = true;
        }
    }
    written = size_t(z.next_out - out);
    return failed ? eFileReadWriteError : eNoError;
}

CChunks::CChunks(gCStream& stream, const gCPngIO::SWriteOptions& options)
    : m_Stream(stream), m_Options(options) {}

error CChunks::Start() {
    if (!m_Gathered.Resize(uint32_t(kGatheredChunks * kChunkBytes + kEndChunkBytes), 0)) {
        return eOutOfMemory;
    }
    m_nChunkAt = 0;
    m_nChunkData = 0;
    // The header zlib writes for its widest window: the method, and its
    // two-bit guess at the level, which it leaves at 0 for the fastest
    // levels and the strategies that do not search.
    const int32_t level = m_Options.level;
    const uint32_t guess = m_Options.strategy >= Z_HUFFMAN_ONLY || level < 2 ? 0
                           : level < 6                                       ? 1
                           : level == 6                                      ? 2
                                                                             : 3;
    uint32_t header = (uint32_t(Z_DEFLATED) + (uint32_t(kWindowBits - 8) << 4)) << 8;
    header |= guess << 6;
    header += 31 - header % 31;
    const uint8_t bytes[2] = {uint8_t(header >> 8), uint8_t(header)};
    return Add(bytes, 2);
}

error CChunks::Put(const uint8_t* data, size_t n) {
    return Add(data, n);
}

error CChunks::Finish(uint32_t adler) {
    uint8_t trailer[4];
    PutBE32(trailer, adler);
    if (const error e = Add(trailer, 4); e != eNoError) {
        return e;
    }
    CloseChunk();
    // The end chunk: no data.
    uint8_t* end = m_Gathered.GetData() + m_nChunkAt;
    PutBE32(end, 0);
    std::memcpy(end + 4, "IEND", 4);
    PutBE32(end + 8, uint32_t(crc32(crc32(0, nullptr, 0), end + 4, 4)));
    m_nChunkAt += kEndChunkBytes;
    return Flush();
}

error CChunks::Add(const uint8_t* data, size_t n) {
    while (n > 0) {
        const size_t take = std::min(n, kIdatData - m_nChunkData);
        std::memcpy(m_Gathered.GetData() + m_nChunkAt + 8 + m_nChunkData, data, take);
        m_nChunkData += take;
        data += take;
        n -= take;
        if (m_nChunkData == kIdatData) {
            CloseChunk();
            if (m_nChunkAt + kChunkBytes + kEndChunkBytes > m_Gathered.GetCount()) {
                if (const error e = Flush(); e != eNoError) {
                    return e;
                }
            }
        }
    }
    return eNoError;
}

void CChunks::CloseChunk() {
    if (m_nChunkData == 0) {
        return;
    }
    uint8_t* chunk = m_Gathered.GetData() + m_nChunkAt;
    PutBE32(chunk, uint32_t(m_nChunkData));
    std::memcpy(chunk + 4, "IDAT", 4);
    PutBE32(chunk + 8 + m_nChunkData,
            uint32_t(crc32_z(crc32(0, nullptr, 0), chunk + 4, 4 + m_nChunkData)));
    m_nChunkAt += 12 + m_nChunkData;
    m_nChunkData = 0;
}

error CChunks::Flush() {
    // Only whole chunks go out; a chunk being filled has no data yet here.
    const error e = streambytes::Write(m_Stream, m_Gathered.GetData(), m_nChunkAt);
    m_nChunkAt = 0;
    return e;
}

} // namespace pngparts
