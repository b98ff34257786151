#include "paint/detail/Workers.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace workers {
namespace {

// Set in every forked child. Only the forking thread goes on in the
// child: the workers do not, and the pool's locks and condition variables
// may have been copied held or waited on by them, by a call in flight on
// another thread, or by a thread in the middle of making the pool (its
// guard then held for ever). The child never touches the pool.
std::atomic<bool> s_fForkedChild{false};

void ForgetThePoolInTheChild() {
    s_fForkedChild.store(true);
}

bool InForkedChild() {
    return s_fForkedChild.load();
}

// Whether the handler above was registered: untried, registered or
// refused (no memory for it).
enum eForkHandler : int32_t { eHandlerUntried, eHandlerRegistered, eHandlerRefused };
std::atomic<int32_t> s_nForkHandler{eHandlerUntried};

bool ForkHandlerRegistered() {
    if (s_nForkHandler.load() == eHandlerUntried) {
        s_nForkHandler.store(::pthread_atfork(nullptr, nullptr, &ForgetThePoolInTheChild) == 0
                                 ? eHandlerRegistered
                                 : eHandlerRefused);
    }
    return s_nForkHandler.load() == eHandlerRegistered;
}

// The handler is registered as the program starts, before any thread can
// be making the pool: a child forked at any moment after is told, and
// reads that flag alone, never the pool's guard or locks. Only a pool made
// from another file's static initialiser, before this one ran and while
// the program has one thread, registers it itself.
[[maybe_unused]] const bool s_fForkHandlerRegistered = ForkHandlerRegistered();

// The threads a call may use, once asked: 0 before. Kept without a guarded
// static, whose guard a child forked while another thread first asks would
// wait on for ever.
std::atomic<int32_t> s_nAvailable{0};

void RunOnCaller(int32_t parts, void (*work)(void*, int32_t), void* context) {
    for (int32_t part = 0; part < parts; ++part) {
        work(context, part);
    }
}

class CPool {
public:
    CPool() {
        // The handler tells a forked child that it has no workers. Were it
        // refused, a child could not be told: the pool then makes none, and
        // every call runs on its caller.
        m_fCallerOnly = !ForkHandlerRegistered();
    }

    ~CPool() {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_fQuit = true;
        }
        m_Wake.notify_all();
        for (std::thread& t : m_aThreads) {
            t.join();
        }
    }

    void Run(int32_t parts, void (*work)(void*, int32_t), void* context) {
        if (m_fCallerOnly) {
            RunOnCaller(parts, work, context);
            return;
        }
        // One call at a time: the pool has one job slot.
        std::lock_guard<std::mutex> call(m_CallMutex);
        Grow(std::min(parts, kMaxThreads) - 1);
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_pWork = work;
            m_pContext = context;
            m_nParts = parts;
            m_nNext.store(0);
            m_nDone = 0;
            ++m_nGeneration;
        }
        m_Wake.notify_all();
        const int32_t mine = Take();
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_nDone += mine;
        // Every worker out of Take() too, so none reaches into the next call.
        m_Finished.wait(lock, [&] { return m_nDone == m_nParts && m_nBusy == 0; });
        m_pWork = nullptr;
    }

private:
    // Works through the parts left; how many it did.
    int32_t Take() {
        int32_t done = 0;
        for (;;) {
            const int32_t part = m_nNext.fetch_add(1);
            if (part >= m_nParts) {
                return done;
            }
            m_pWork(m_pContext, part);
            ++done;
        }
    }

    void Grow(int32_t wanted) {
        while (int32_t(m_aThreads.size()) < wanted) {
            // A thread the system cannot make, or has no memory for (its
            // state, or the list's room): the caller and the workers there
            // are take its parts.
            try {
                m_aThreads.emplace_back([this] { Loop(); });
            } catch (const std::system_error&) {
                return;
            } catch (const std::bad_alloc&) {
                return;
            }
        }
    }

    void Loop() {
        uint64_t seen = 0;
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (;;) {
            m_Wake.wait(lock, [&] { return m_fQuit || (m_nGeneration != seen && m_pWork); });
            if (m_fQuit) {
                return;
            }
            seen = m_nGeneration;
            ++m_nBusy;
            lock.unlock();
            const int32_t did = Take();
            lock.lock();
            --m_nBusy;
            m_nDone += did;
            if (m_nDone == m_nParts && m_nBusy == 0) {
                m_Finished.notify_all();
            }
        }
    }

    std::mutex m_CallMutex;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Finished;
    std::vector<std::thread> m_aThreads;
    void (*m_pWork)(void*, int32_t) = nullptr;
    void* m_pContext = nullptr;
    int32_t m_nParts = 0;
    std::atomic<int32_t> m_nNext{0};
    int32_t m_nDone = 0;
    int32_t m_nBusy = 0; // workers inside Take()
    uint64_t m_nGeneration = 0;
    bool m_fQuit = false;
    bool m_fCallerOnly = false;
};

// The pool, made on first use and ended at exit by the process that made
// it. A forked child leaves it as it is: ending it there would wait
// forever on locks and condition variables its workers hold or wait on,
// and join threads the child does not have.
class CPoolStorage {
public:
    CPoolStorage() : m_Pool() {}
    ~CPoolStorage() {
        if (!InForkedChild()) {
            std::destroy_at(&m_Pool);
        }
    }
    CPoolStorage(const CPoolStorage&) = delete;
    CPoolStorage& operator=(const CPoolStorage&) = delete;

    CPool& Pool() { return m_Pool; }

private:
    // Ended by hand, above.
    union {
        CPool m_Pool;
    };
};

CPool& Pool() {
    static CPoolStorage storage;
    return storage.Pool();
}

} // namespace

int32_t Available() {
    int32_t n = s_nAvailable.load();
    if (n == 0) {
        n = std::clamp(int32_t(std::thread::hardware_concurrency()), 1, kMaxThreads);
        s_nAvailable.store(n);
    }
    return n;
}

void RunParts(int32_t parts, void (*work)(void*, int32_t), void* context) {
    if (parts <= 1 || InForkedChild()) {
        RunOnCaller(parts, work, context);
        return;
    }
    Pool().Run(parts, work, context);
}

} // namespace workers
