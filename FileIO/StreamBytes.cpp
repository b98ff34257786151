/*
 * Checked byte reads, skips and writes over a gCStream. Each read or skip first compares the
 * request with Remaining. Writes are cut into blocks that fit the stream's 32-bit count.
 */
#include "FileIO/StreamBytes.h"

#include <limits>

namespace streambytes {

namespace {
// The stream's block operations take a 32-bit count.
constexpr size_t kMaxBlock = size_t(std::numeric_limits<int32_t>::max());
} // namespace

int64_t Remaining(gCStream& stream) {
    const int64_t pos = stream.GetFilePos();
    const int64_t length = stream.Length();
    // A negative position, or one at or past the end, gives 0: position 10 in an 8-byte stream has
    // nothing remaining.
    return pos < 0 || length <= pos ? 0 : length - pos;
}

error ReadExact(gCStream& stream, void* data, size_t n) {
    if (n == 0) {
        return eNoError;
    }
    // A read larger than kMaxBlock fails outright instead of being split into blocks, as Write
    // does.
    if (n > kMaxBlock || uint64_t(Remaining(stream)) < n) {
        return eFileReadWriteError;
    }
    return stream.ReadBlock(static_cast<char*>(data), int32_t(n)) == eNoError ? eNoError
                                                                              : eFileReadWriteError;
}

int64_t ReadSome(gCStream& stream, void* data, size_t n) {
    const int64_t left = Remaining(stream);
    // The count is clamped to what remains: asking for 100 bytes with 30 left reads 30.
    const size_t count = uint64_t(left) < n ? size_t(left) : n;
    if (count == 0) {
        return 0;
    }
    return ReadExact(stream, data, count) == eNoError ? int64_t(count) : -1;
}

error Skip(gCStream& stream, int64_t n) {
    // n is checked before the zero case, so a negative n fails even at the end of the stream.
    if (n < 0 || Remaining(stream) < n) {
        return eFileReadWriteError;
    }
    if (n == 0) {
        return eNoError;
    }
    return stream.SetFilePos(stream.GetFilePos() + n) == eNoError ? eNoError : eFileReadWriteError;
}

error Write(gCStream& stream, const void* data, size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        // A write larger than kMaxBlock goes out as full blocks followed by one block for the
        // rest.
        const size_t chunk = n < kMaxBlock ? n : kMaxBlock;
        if (const error e = stream.WriteBlock(const_cast<char*>(p), int32_t(chunk));
            e != eNoError) {
            // eOutOfMemory is passed through; every other stream error becomes
            // eFileReadWriteError. Blocks already written stay written.
            return e == eOutOfMemory ? eOutOfMemory : eFileReadWriteError;
        }
        p += chunk;
        n -= chunk;
    }
    return eNoError;
}

} // namespace streambytes
