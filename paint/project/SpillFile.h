#pragma once
// A file without a name in the temporary folder (TMPDIR, else /tmp) that
// holds bytes in memory's stead while they wait: nothing of it stays once
// it is closed, also when the program dies. One thread appends while
// another reads back what was appended before; neither asks the allocator
// for anything.

#include <cstddef>
#include <cstdint>

#include "foundation/Error.h"

class CSpillFile {
public:
    CSpillFile() = default;
    ~CSpillFile();
    CSpillFile(const CSpillFile&) = delete;
    CSpillFile& operator=(const CSpillFile&) = delete;

    // Makes the file: 0; 5 when the system has no memory for it, 15 when
    // no file can be made.
    error Open();
    bool IsOpen() const { return m_nFD >= 0; }
    // All n bytes at the offset: 0; 5 or 15 as for Open (a full disk is 15).
    error WriteAt(int64_t at, const void* data, size_t n);
    // All n bytes from the offset, written there before: 0, or 15.
    error ReadAt(int64_t at, void* data, size_t n);

private:
    int m_nFD = -1;
};
