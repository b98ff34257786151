#include "FileIO/SpawnWatch.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstddef>
#include <new>
#include <utility>

#include "FileIO/detail/ArgPointers.h"
#include "foundation/Clock.h"

extern char** environ;

namespace {

// How long after its start an unsuccessful end still means the program
// could not start.
constexpr uint64_t kGraceMicroseconds = 1'000'000;

struct SWatched {
    pid_t pid;
    uint64_t graceEnd;  // on the toolkit's clock
    SpawnFailed failed; // emptied once the program has outlived the grace
};

std::vector<SWatched>& Watched() {
    static std::vector<SWatched> watched;
    return watched;
}

bool EndedWell(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int32_t gSpawnWatched(const std::vector<std::string>& argv, SpawnFailed failed, error* why) {
    if (why) {
        *why = eFileNotFound;
    }
    if (argv.empty()) {
        return -1;
    }
    // Everything the watch needs is made before the program starts: once it
    // runs, nothing is left that could fail before it is watched, so it is
    // always reaped.
    std::vector<SWatched>& watched = Watched();
    std::vector<char*> args;
    try {
        args = ArgPointers(argv);
        watched.reserve(watched.size() + 1);
    } catch (const std::bad_alloc&) {
        if (why) {
            *why = eOutOfMemory;
        }
        return -1;
    }
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, args[0], nullptr, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        if (why && rc == ENOMEM) {
            *why = eOutOfMemory;
        }
        return -1;
    }
    // Within the room reserved above, and a moved function throws nothing.
    watched.push_back({pid, gCClock::Microseconds() + kGraceMicroseconds, std::move(failed)});
    if (why) {
        *why = eNoError;
    }
    return int32_t(pid);
}

void gPollSpawned() {
    std::vector<SWatched>& watched = Watched();
    if (watched.empty()) {
        return;
    }
    // Read before looking: a program found running after it has outlived
    // the grace.
    const uint64_t now = gCClock::Microseconds();
    std::vector<SpawnFailed> failures;
    try {
        failures.reserve(watched.size());
    } catch (const std::bad_alloc&) {
        return; // nothing looked at: the next look finds it all still there
    }
    for (size_t i = 0; i < watched.size();) {
        SWatched& w = watched[i];
        int status = 0;
        const pid_t ended = ::waitpid(w.pid, &status, WNOHANG);
        if (ended == 0 || (ended < 0 && errno == EINTR)) {
            if (ended == 0 && now >= w.graceEnd) {
                w.failed = nullptr;
            }
            ++i;
            continue;
        }
        // Ended, or nothing more to learn of it.
        if (ended == w.pid && !EndedWell(status) && w.failed) {
            failures.push_back(std::move(w.failed));
        }
        watched.erase(watched.begin() + std::ptrdiff_t(i));
    }
    // Called once the list is whole again: a failure may show an alert or
    // start another program.
    for (const SpawnFailed& failed : failures) {
        failed();
    }
}
