// The document's workers in a forked child (a test's RunInChild, which
// forks the test process): the child has the thread that forked and none
// of the workers, and may have copied the pool while another thread's call
// was in flight, its locks held. Its parts run, each once, on its one
// thread, and a child that leaves through exit, ending the statics, does
// not wait for workers it does not have.

#include <gtest/gtest.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

#include "paint/detail/Workers.h"
#include "testsupport/foundation/ChildProcess.h"

namespace {

// Parts wait here until it opens; the test waits for them to arrive.
class CGate {
public:
    void Arrive() {
        std::unique_lock<std::mutex> lock(m_Mutex);
        ++m_nArrived;
        m_Changed.notify_all();
        m_Changed.wait(lock, [&] { return m_fOpen; });
    }
    void AwaitArrivals(int32_t count) {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [&] { return m_nArrived >= count; });
    }
    void Open() {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_fOpen = true;
        }
        m_Changed.notify_all();
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    int32_t m_nArrived = 0;
    bool m_fOpen = false;
};

// A call on a thread of its own whose parts are held at the gate until
// it ends, each on a thread of its own: the call's thread and parts - 1
// workers, every one of them then in the middle of the call. Let go and
// joined at its end, when every worker it had goes back to waiting.
class CHeldCall {
public:
    explicit CHeldCall(int32_t parts) {
        m_Caller = std::thread([this, parts] {
            workers::RunParts(
                parts, [](void* gate, int32_t) { static_cast<CGate*>(gate)->Arrive(); }, &m_Gate);
        });
        m_Gate.AwaitArrivals(parts);
    }
    ~CHeldCall() {
        m_Gate.Open();
        m_Caller.join();
    }
    CHeldCall(const CHeldCall&) = delete;
    CHeldCall& operator=(const CHeldCall&) = delete;

private:
    CGate m_Gate;
    std::thread m_Caller;
};

// Runs as many parts as the pool has threads at most: 0 when each ran
// once on the calling thread, else 1.
int RunPartsHere() {
    struct SRuns {
        std::array<int32_t, workers::kMaxThreads> count{};
        std::array<std::thread::id, workers::kMaxThreads> thread{};
    } runs;
    workers::RunParts(
        workers::kMaxThreads,
        [](void* context, int32_t part) {
            SRuns& r = *static_cast<SRuns*>(context);
            ++r.count[size_t(part)];
            r.thread[size_t(part)] = std::this_thread::get_id();
        },
        &runs);
    for (size_t part = 0; part < runs.count.size(); ++part) {
        if (runs.count[part] != 1 || runs.thread[part] != std::this_thread::get_id()) {
            return 1;
        }
    }
    return 0;
}

struct SForkCase {
    const char* name;
    bool callInFlight;
    // The child leaves through exit, which ends the statics, the pool's
    // among them; else through RunInChild's _exit.
    bool leavesThroughExit;
};

void PrintTo(const SForkCase& c, std::ostream* os) {
    *os << c.name;
}

class WorkersInAChild : public ::testing::TestWithParam<SForkCase> {};

TEST_P(WorkersInAChild, RunEveryPartOnTheChildsThread) {
    // Every worker made and done with a part: each holds the pool's lock
    // or waits for the next call.
    std::optional<CHeldCall> call(std::in_place, workers::kMaxThreads);
    call.reset();
    if (GetParam().callInFlight) {
        call.emplace(2);
    }
    const bool leave = GetParam().leavesThroughExit;
    // A child that waits for what no thread of its own will ever release
    // is killed at the end of RunInChild's wait.
    const SChildEnd end = RunInChild([leave] {
        const int result = RunPartsHere();
        if (leave) {
            std::exit(result);
        }
        return result;
    });
    EXPECT_EQ(end, ChildExited(0));
    call.reset();
    // This process keeps its workers, every one of them.
    call.emplace(workers::kMaxThreads);
}

INSTANTIATE_TEST_SUITE_P(
    Workers, WorkersInAChild,
    ::testing::Values(SForkCase{"WorkersWaiting", false, false},
                      SForkCase{"ACallInFlight", true, false},
                      SForkCase{"WorkersWaitingLeavingThroughExit", false, true},
                      SForkCase{"ACallInFlightLeavingThroughExit", true, true}),
    [](const ::testing::TestParamInfo<SForkCase>& info) { return info.param.name; });

} // namespace
