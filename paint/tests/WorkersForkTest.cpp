// The document's workers in a forked child (a test's RunInChild, which
// forks the test process): the child has the thread that forked and none
// of the workers, and may have copied the pool while another thread's call
// was in flight, its locks held, or while another thread was making the
// pool. Its parts run, each once, on its one thread, and a child that
// leaves through exit, ending the statics, does not wait for workers it
// does not have.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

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

// Runs as many parts as the pool has threads at most: 0 when each ran
// once, wherever it ran, else 1.
int RunPartsAnywhere() {
    std::array<std::atomic<int32_t>, workers::kMaxThreads> runs{};
    workers::RunParts(
        workers::kMaxThreads,
        [](void* context, int32_t part) {
            ++(*static_cast<decltype(runs)*>(context))[size_t(part)];
        },
        &runs);
    for (const auto& r : runs) {
        if (r.load() != 1) {
            return 1;
        }
    }
    return 0;
}

// One process that has made no workers yet: a thread makes them with its
// first call while this one forks children, each of which runs a call of
// its own and leaves. A child forked while the other thread was inside
// the making must not wait for it. 0 when every child ran its parts and
// left within the wait, 1 when one ran them wrong or ended otherwise, and
// 2 when one was still running, killed.
int ForkWhileThePoolIsMade() {
    constexpr size_t kMostChildren = 16;
    std::atomic<bool> made{false};
    std::thread maker([&made] {
        workers::RunParts(
            2, [](void*, int32_t) {}, nullptr);
        made.store(true);
    });
    std::vector<pid_t> children;
    while (!made.load() && children.size() < kMostChildren) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::_exit(RunPartsAnywhere());
        }
        if (child < 0) {
            break;
        }
        children.push_back(child);
    }
    maker.join();
    // A child needs a moment; one that waits for the making waits for ever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int result = 0;
    for (const pid_t child : children) {
        int status = 0;
        pid_t done = 0;
        while (((done = ::waitpid(child, &status, WNOHANG)) == 0 || (done < 0 && errno == EINTR)) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (done != child) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            result = 2;
        } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            result = std::max(result, 1);
        }
    }
    return result;
}

TEST(WorkersFirstMade, AChildForkedMeanwhileRunsItsParts) {
    // Each trial in a process of its own, started afresh from this
    // program, that has made no workers: the threadsafe death-test style
    // runs the statement in such a process. Most trials fork a child
    // while the pool is being made.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int32_t trial = 0; trial < 12; ++trial) {
        SCOPED_TRACE(trial);
        ASSERT_EXIT(std::_Exit(ForkWhileThePoolIsMade()), ::testing::ExitedWithCode(0), "");
    }
}

} // namespace
