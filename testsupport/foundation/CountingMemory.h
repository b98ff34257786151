#pragma once
// Counts the toolkit's allocations, reallocations and frees while it lives
// (the system allocator still does the work), and the bytes its blocks
// hold: how many now, and the most at once since it was made or last
// asked to start again. Destroying it puts the default hooks back
// (gCMemory::ResetProcs), also when an assertion leaves the test early.
// The counts may be taken from several threads at once (the project file's
// workers): they are atomic.

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/gCMemory.h"

class CCountingMemory {
public:
    CCountingMemory() {
        s_nAllocs = s_nReallocs = s_nFrees = 0;
        s_nHeld = s_nMostHeld = 0;
        gCMemory::m_pAllocProc = &Alloc;
        gCMemory::m_pReallocProc = &Realloc;
        gCMemory::m_pFreeProc = &Free;
    }
    ~CCountingMemory() { gCMemory::ResetProcs(); }
    CCountingMemory(const CCountingMemory&) = delete;
    CCountingMemory& operator=(const CCountingMemory&) = delete;

    int32_t Allocs() const { return s_nAllocs; }
    int32_t Reallocs() const { return s_nReallocs; }
    int32_t Frees() const { return s_nFrees; }
    // The bytes of the blocks allocated while it lives and not yet freed
    // (as the system allocator sized them), and the most at once since the
    // last StartMostHeld. A block made before it and freed while it lives
    // is taken off too: the bytes then fall below what the blocks made
    // since hold, never above.
    int64_t Held() const { return s_nHeld; }
    int64_t MostHeld() const { return s_nMostHeld; }
    void StartMostHeld() { s_nMostHeld = s_nHeld.load(); }

private:
    static void Add(void* p) {
        if (!p) {
            return;
        }
        const int64_t held = s_nHeld += int64_t(malloc_usable_size(p));
        int64_t most = s_nMostHeld.load();
        while (held > most && !s_nMostHeld.compare_exchange_weak(most, held)) {
        }
    }
    static void Take(void* p) {
        if (p) {
            s_nHeld -= int64_t(malloc_usable_size(p));
        }
    }
    static void* Alloc(size_t size) {
        ++s_nAllocs;
        void* p = gCMemory::MallocProc(size);
        Add(p);
        return p;
    }
    static void* Realloc(void* p, size_t size) {
        ++s_nReallocs;
        const int64_t before = p ? int64_t(malloc_usable_size(p)) : 0;
        void* q = gCMemory::ReallocProc(p, size);
        if (q) {
            s_nHeld -= before;
            Add(q);
        }
        return q;
    }
    static void Free(void* p) {
        ++s_nFrees;
        Take(p);
        gCMemory::FreeProc(p);
    }

    static inline std::atomic<int32_t> s_nAllocs = 0;
    static inline std::atomic<int32_t> s_nReallocs = 0;
    static inline std::atomic<int32_t> s_nFrees = 0;
    static inline std::atomic<int64_t> s_nHeld = 0;
    static inline std::atomic<int64_t> s_nMostHeld = 0;
};
