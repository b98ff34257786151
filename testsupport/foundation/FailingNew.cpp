/*
 * Replaces the global operator new and delete forms so that, while a CFailingNew is armed, each
 * thread other than the one that armed it may make `allowed` allocations and has every further
 * request refused. Refusals throw std::bad_alloc from the plain forms and give null from the
 * nothrow forms. The constructor resets the refusal count, bumps a generation so each thread
 * restarts its count on its next request, records the owner, and arms last.
 */
#include "testsupport/foundation/FailingNew.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace {

std::atomic<bool> s_fArmed{false};
std::atomic<int32_t> s_nAllowed{0};
std::atomic<int32_t> s_nRefused{0};
std::atomic<std::thread::id> s_Owner;
// Each CFailingNew starts a new count on every thread.
std::atomic<uint32_t> s_nGeneration{0};
// The generation this thread's t_nMade belongs to; a mismatch means a new CFailingNew was made
// since this thread last counted.
thread_local uint32_t t_nGeneration = 0;
thread_local int32_t t_nMade = 0;

// With allowed 2, a worker's first two requests pass and raise t_nMade to 2; its third is refused
// and added to s_nRefused.
bool Refuse() {
    if (!s_fArmed.load(std::memory_order_acquire) || std::this_thread::get_id() == s_Owner.load()) {
        return false;
    }
    if (const uint32_t generation = s_nGeneration.load(); t_nGeneration != generation) {
        t_nGeneration = generation;
        t_nMade = 0;
    }
    if (t_nMade < s_nAllowed.load()) {
        ++t_nMade;
        return false;
    }
    s_nRefused.fetch_add(1);
    return true;
}

void* Allocate(std::size_t size) noexcept {
    // A zero size is raised to 1, because malloc(0) may give null, and AllocateOrThrow would then
    // throw as if the request were refused.
    return Refuse() ? nullptr : std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size) {
    void* p = Allocate(size);
    if (!p) {
        throw std::bad_alloc();
    }
    return p;
}

} // namespace

CFailingNew::CFailingNew(int32_t allowed) {
    s_nRefused = 0;
    s_nAllowed = allowed;
    s_nGeneration.fetch_add(1);
    s_Owner.store(std::this_thread::get_id());
    // Stored last with release order, so a thread whose acquire load sees it armed also sees the
    // new allowed count, generation and owner.
    s_fArmed.store(true, std::memory_order_release);
}

CFailingNew::~CFailingNew() {
    s_fArmed.store(false, std::memory_order_release);
}

int32_t CFailingNew::Refused() {
    return s_nRefused.load();
}

void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
// Every delete form frees with std::free, because every new form here takes its memory from
// malloc.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
