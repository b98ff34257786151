#pragma once
// Bytes that wait, held outside the memory the writer keeps for them: in a
// file without a name in a given folder (the folder of the file being
// saved, whose disk the save writes anyway), so nothing of it stays once
// it is closed, also when the program dies. When no such file can be made
// there, or it takes no more bytes, the rest wait in memory instead, in
// blocks from the memory hooks, and only memory that runs out stops them.
// One thread appends while another reads back what was appended before
// (the two agree elsewhere on how far the bytes go).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/Error.h"

class CSpillFile {
public:
    CSpillFile() = default;
    ~CSpillFile();
    CSpillFile(const CSpillFile&) = delete;
    CSpillFile& operator=(const CSpillFile&) = delete;

    // Makes the file in the folder; without one (an empty folder, a folder
    // that takes no file, no descriptor left) the bytes wait in memory.
    void Open(const std::string& folder);
    bool IsOpen() const { return m_fOpen; }
    // Appends the n bytes, which start at the offset (the end so far): 0,
    // or 5 when they must wait in memory and there is none for them.
    error WriteAt(int64_t at, const void* data, size_t n);
    // All n bytes from the offset, appended before: 0, or 15.
    error ReadAt(int64_t at, void* data, size_t n);
    // The bytes that wait in memory.
    int64_t BytesInMemory() const;

private:
    struct SFree {
        void operator()(uint8_t* p) const;
    };
    using Block = std::unique_ptr<uint8_t, SFree>;
    static constexpr size_t kBlockBytes = size_t(256) << 10;

    error KeepInMemory(int64_t at, const uint8_t* data, size_t n);
    // The block holding the memory offset, or null.
    uint8_t* BlockAt(int64_t offset);

    bool m_fOpen = false;
    int m_nFD = -1;
    // Bytes from here on wait in memory; before it, in the file.
    std::atomic<int64_t> m_nMemoryFrom{INT64_MAX};
    std::atomic<int64_t> m_nEnd{0};
    // The memory's blocks, each kBlockBytes; the list under the mutex (the
    // reader looks a block up while the appender adds one), the bytes of a
    // block not: each is written before the reader is told of it.
    std::mutex m_Blocks;
    std::vector<Block> m_aBlocks;
};
