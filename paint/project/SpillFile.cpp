/*
 * Appended bytes go to a file with no name, by positional writes, until the file refuses one. From
 * that offset on, or from zero when no file could be made, they go into a chain of fixed-size
 * memory blocks. m_nMemoryFrom is the divide between the two: it starts at INT64_MAX and is set at
 * most once, by Open or by a refused write. ReadAt splits each request at the divide, reading the
 * file part with pread and copying the rest from the blocks, which BlockAt looks up under the
 * mutex while KeepInMemory appends.
 */
#include "paint/project/SpillFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/types.h>
#include <unistd.h>

#include "foundation/gCMemory.h"

// Blocks come from gCMemory::Alloc in KeepInMemory, so they go back through gCMemory::Free.
void CSpillFile::SFree::operator()(uint8_t* p) const {
    gCMemory::Free(p);
}

CSpillFile::~CSpillFile() {
    if (m_nFD >= 0) {
        (void)::close(m_nFD);
    }
}

void CSpillFile::Open(const std::string& folder) {
    m_fOpen = true;
    if (!folder.empty()) {
        m_nFD = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    }
    if (m_nFD < 0 && !folder.empty()) {
        // A file system without nameless files: a named one, unlinked at
        // once.
        char path[PATH_MAX];
        // The X's are mkostemp's template; a path that would not fit is not tried, and the
        // descriptor stays negative.
        const int length =
            std::snprintf(path, sizeof path, "%s/.daublin-spill-XXXXXX", folder.c_str());
        if (length > 0 && size_t(length) < sizeof path) {
            m_nFD = ::mkostemp(path, O_CLOEXEC);
            if (m_nFD >= 0) {
                (void)::unlink(path);
            }
        }
    }
    if (m_nFD < 0) {
        // With the divide at zero, WriteAt never takes the file branch, and memory offsets equal
        // spill offsets.
        m_nMemoryFrom = 0; // no file: everything waits in memory
    }
}

error CSpillFile::WriteAt(int64_t at, const void* data, size_t n) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    // Only bytes that start before the divide try the file; EINTR retries, and a short write goes
    // on from where it stopped.
    if (at < m_nMemoryFrom.load()) {
        int64_t to = at;
        size_t left = n;
        while (left > 0) {
            const ssize_t wrote = ::pwrite(m_nFD, p + (n - left), left, off_t(to));
            if (wrote < 0 && errno == EINTR) {
                continue;
            }
            // The divide falls at this chunk's start, not where a partial write stopped, so the
            // whole chunk goes to memory and none of its bytes is read from the file.
            if (wrote <= 0) {
                // The disk takes no more: these bytes and all after them
                // wait in memory.
                m_nMemoryFrom = at;
                break;
            }
            to += wrote;
            left -= size_t(wrote);
        }
        if (left == 0) {
            m_nEnd = at + int64_t(n);
            return eNoError;
        }
    }
    if (const error e = KeepInMemory(at, p, n); e != eNoError) {
        return e;
    }
    m_nEnd = at + int64_t(n);
    return eNoError;
}

error CSpillFile::KeepInMemory(int64_t at, const uint8_t* data, size_t n) {
    // Memory offsets count from the divide: with the divide at 1,048,576, spill offset 1,359,872
    // is memory offset 311,296, which is block 1, 49,152 bytes in.
    size_t offset = size_t(at - m_nMemoryFrom.load());
    while (n > 0) {
        const size_t index = offset / kBlockBytes;
        const size_t within = offset % kBlockBytes;
        uint8_t* block = BlockAt(int64_t(offset));
        if (!block) {
            Block made(static_cast<uint8_t*>(gCMemory::Alloc(kBlockBytes)));
            if (!made) {
                return eOutOfMemory;
            }
            block = made.get();
            std::lock_guard<std::mutex> lock(m_Blocks);
            // Bytes arrive in order, so a missing block can only be the next one.
            if (m_aBlocks.size() != index) {
                return eBadParameter; // bytes are only ever appended
            }
            // A failed reallocation becomes the out-of-memory error instead of an exception
            // leaving the thread.
            try {
                m_aBlocks.push_back(std::move(made));
            } catch (const std::bad_alloc&) {
                return eOutOfMemory;
            }
        }
        const size_t part = std::min(n, kBlockBytes - within);
        std::memcpy(block + within, data, part);
        data += part;
        offset += part;
        n -= part;
    }
    return eNoError;
}

uint8_t* CSpillFile::BlockAt(int64_t offset) {
    const size_t index = size_t(offset) / kBlockBytes;
    std::lock_guard<std::mutex> lock(m_Blocks);
    return index < m_aBlocks.size() ? m_aBlocks[index].get() : nullptr;
}

error CSpillFile::ReadAt(int64_t at, void* data, size_t n) {
    uint8_t* p = static_cast<uint8_t*>(data);
    // One read of the divide serves the whole request: it is only ever set to the end of bytes
    // already appended, so every byte the reader may ask for lies where this value places it.
    const int64_t memoryFrom = m_nMemoryFrom.load();
    while (n > 0 && at < memoryFrom) {
        const size_t part = size_t(std::min<int64_t>(int64_t(n), memoryFrom - at));
        const ssize_t got = ::pread(m_nFD, p, part, off_t(at));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return eFileReadWriteError;
        }
        p += got;
        at += got;
        n -= size_t(got);
    }
    while (n > 0) {
        const int64_t offset = at - memoryFrom;
        const uint8_t* block = BlockAt(offset);
        if (!block) {
            return eFileReadWriteError;
        }
        const size_t within = size_t(offset) % kBlockBytes;
        const size_t part = std::min(n, kBlockBytes - within);
        std::memcpy(p, block + within, part);
        p += part;
        at += int64_t(part);
        n -= part;
    }
    return eNoError;
}

int64_t CSpillFile::BytesInMemory() const {
    const int64_t from = m_nMemoryFrom.load();
    // INT64_MAX means nothing has gone to memory.
    return from == INT64_MAX ? 0 : m_nEnd.load() - from;
}
