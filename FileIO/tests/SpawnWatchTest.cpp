// Programs started without being waited for: the start never waits, a look
// tells nothing while a program runs, an unsuccessful end within the grace
// is told once by the look that finds it, every end is reaped, and an end
// after the grace is told to nobody.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "FileIO/SpawnWatch.h"
#include "testsupport/foundation/FailingNew.h"
#include "testsupport/foundation/FakeClock.h"
#include "testsupport/foundation/HeldProgram.h"

namespace {

TEST(SpawnWatch, AProgramThatEndsIsToldOnceByTheLookAfterItsEnd) {
    CFakeClock clock; // the grace never passes
    const struct {
        const char* name;
        std::vector<std::string> argv;
        bool started;
        int32_t failures;
    } kCases[] = {
        {"missing", {"/nonexistent/program"}, false, 0},
        {"nothing to run", {}, false, 0},
        {"ends with 3", {"/bin/sh", "-c", "exit 3"}, true, 1},
        {"killed", {"/bin/sh", "-c", "kill -9 $$"}, true, 1},
        {"ends with 0", {"/bin/sh", "-c", "exit 0"}, true, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        int32_t failures = 0;
        const int32_t pid = gSpawnWatched(c.argv, [&failures] { ++failures; });
        ASSERT_EQ(pid > 0, c.started);
        if (pid > 0) {
            ASSERT_TRUE(AwaitChildEnd(pid));
            EXPECT_EQ(failures, 0) << "told only by a look";
        }
        gPollSpawned();
        EXPECT_EQ(failures, c.failures);
        if (pid > 0) {
            EXPECT_FALSE(IsUnreapedChild(pid)) << "reaped: no zombie";
        }
        gPollSpawned();
        EXPECT_EQ(failures, c.failures) << "told once";
    }
}

// A held program started and counting its failures, on a clock that
// moves only when the test moves it.
class HeldSpawn : public ::testing::Test {
protected:
    void SetUp() override {
        m_nPid = gSpawnWatched({m_Held.Path()}, [this] { ++m_nFailures; });
        ASSERT_GT(m_nPid, 0);
        ASSERT_EQ(m_Held.Started(), m_nPid);
    }
    // Lets it end with the status, then looks.
    void EndAndLook(int status) {
        m_Held.Release(status);
        ASSERT_TRUE(AwaitChildEnd(m_nPid));
        gPollSpawned();
    }

    CFakeClock m_Clock;
    CHeldProgram m_Held{"held"};
    int32_t m_nPid = -1;
    int32_t m_nFailures = 0;
};

// The start returns while the program runs, as a child still ours to reap,
// and looks tell nothing until it has ended.
TEST_F(HeldSpawn, AProgramStillRunningIsToldOnlyOnceItHasEnded) {
    gPollSpawned();
    EXPECT_FALSE(ChildEnded(m_nPid)) << "still running";
    EXPECT_TRUE(IsUnreapedChild(m_nPid)) << "and watched";
    EXPECT_EQ(m_nFailures, 0);
    EndAndLook(3);
    EXPECT_EQ(m_nFailures, 1);
    EXPECT_FALSE(IsUnreapedChild(m_nPid));
}

// A program found running after the grace has started: its end, even an
// unsuccessful one, is reaped and told to nobody. One that ended within the
// grace is told even when the first look comes after it.
TEST_F(HeldSpawn, AnEndAfterTheGraceIsToldToNobody) {
    m_Clock.AdvanceMilliseconds(1000);
    gPollSpawned(); // found running: it has started
    EndAndLook(3);
    EXPECT_EQ(m_nFailures, 0);
    EXPECT_FALSE(IsUnreapedChild(m_nPid)) << "reaped all the same";

    const int32_t quick = gSpawnWatched({"/bin/sh", "-c", "exit 3"}, [this] { ++m_nFailures; });
    ASSERT_GT(quick, 0);
    ASSERT_TRUE(AwaitChildEnd(quick));
    m_Clock.AdvanceMilliseconds(60'000); // the loop was busy meanwhile
    gPollSpawned();
    EXPECT_EQ(m_nFailures, 1);
}

// What the start keeps of a program is made before the program starts:
// memory that runs out on the starting thread (operator new refused, each
// request in turn the first) gives -1 and 5, with no exception and no
// program started unwatched; with memory enough the program starts,
// watched, and a look reaps it.
TEST(SpawnWatch, NoMemoryToWatchAProgramStartsNone) {
    CFakeClock clock;
    const std::vector<std::string> argv = {"/bin/sh", "-c", "exit 0"};
    for (int32_t allowed = 0; allowed < 20; ++allowed) {
        SCOPED_TRACE(allowed);
        int32_t pid = 0;
        error why = eGenericFailure;
        bool threw = false;
        {
            CFailingNew failing(allowed);
            std::thread starter([&] {
                try {
                    pid = gSpawnWatched(argv, nullptr, &why);
                } catch (...) {
                    threw = true;
                }
            });
            starter.join();
        }
        EXPECT_FALSE(threw) << "no exception leaves the start";
        if (pid > 0) {
            EXPECT_EQ(why, eNoError);
            ASSERT_TRUE(AwaitChildEnd(pid));
            gPollSpawned();
            EXPECT_FALSE(IsUnreapedChild(pid)) << "watched, and reaped by the look";
            return;
        }
        EXPECT_EQ(why, eOutOfMemory);
        // A program started but not watched would be a child found here.
        int status = 0;
        const pid_t unwatched = ::waitpid(-1, &status, 0);
        EXPECT_EQ(unwatched, -1) << "a program started that nothing watches";
        EXPECT_EQ(errno, ECHILD);
    }
    ADD_FAILURE() << "never started";
}

} // namespace
