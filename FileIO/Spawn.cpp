#include "FileIO/Spawn.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

extern char** environ;

namespace {

void (*s_pDialogEndHook)() = nullptr;

// How long a detached program is watched for a failed start, and how often
// it is looked at meanwhile.
constexpr int32_t kDetachedGraceMs = 1000;
constexpr int32_t kDetachedLookMs = 10;

std::vector<char*> ArgPointers(const std::vector<std::string>& argv) {
    std::vector<char*> p;
    for (const std::string& a : argv) {
        p.push_back(const_cast<char*>(a.c_str()));
    }
    p.push_back(nullptr);
    return p;
}

int WaitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

void gSetDialogEndHook(void (*hook)()) {
    s_pDialogEndHook = hook;
}

void gDialogEnded() {
    if (s_pDialogEndHook) {
        s_pDialogEndHook();
    }
}

std::string gFindProgram(const std::string& name) {
    if (name.find('/') != std::string::npos) {
        return ::access(name.c_str(), X_OK) == 0 ? name : std::string();
    }
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) {
            end = dirs.size();
        }
        // An empty entry stands for the current folder.
        std::string candidate(1, '.');
        if (end > start) {
            candidate = dirs.substr(start, end - start);
        }
        candidate += '/';
        candidate += name;
        struct stat st;
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return std::string();
}

namespace {

// This process's environment with the given "NAME=value" entries set over
// it.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& entries) {
    std::vector<std::string> out;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& given : entries) {
            replaced = replaced || given.substr(0, given.find('=')) == name;
        }
        if (!replaced) {
            out.push_back(entry);
        }
    }
    out.insert(out.end(), entries.begin(), entries.end());
    return out;
}

// Reads what is ready on fd into text; at its end (or when it is broken)
// closes it and sets it to -1.
void Drain(int& fd, std::string& text) {
    char buffer[4096];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
        text.append(buffer, size_t(got));
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        ::close(fd);
        fd = -1;
    }
}

// Runs argv with its standard output, and standard error when errors is
// given, read into the strings until both ends close.
int Capture(const std::vector<std::string>& argv, const std::vector<std::string>* environment,
            std::string& output, std::string* errors, void (*pump)()) {
    output.clear();
    if (errors) {
        errors->clear();
    }
    if (argv.empty()) {
        return -1;
    }
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    if (::pipe2(out, O_CLOEXEC) != 0) {
        return -1;
    }
    if (errors && ::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (errors) {
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    }
    std::vector<char*> args = ArgPointers(argv);
    std::vector<std::string> envText;
    std::vector<char*> env;
    if (environment) {
        envText = EnvironmentWith(*environment);
        env = ArgPointers(envText);
    }
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(),
                                 environment ? env.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (errors) {
        ::close(err[1]);
    }
    if (rc != 0) {
        ::close(out[0]);
        if (errors) {
            ::close(err[0]);
        }
        return -1;
    }
    int fdOut = out[0];
    int fdErr = errors ? err[0] : -1;
    while (fdOut >= 0 || fdErr >= 0) {
        struct pollfd pfd[2] = {{fdOut, POLLIN, 0}, {fdErr, POLLIN, 0}};
        const int ready = ::poll(pfd, 2, 20);
        if (ready > 0) {
            if (fdOut >= 0 && pfd[0].revents) {
                Drain(fdOut, output);
            }
            if (fdErr >= 0 && pfd[1].revents) {
                Drain(fdErr, *errors);
            }
            continue;
        }
        if (ready < 0 && errno != EINTR) {
            break;
        }
        if (pump) {
            pump();
        }
    }
    for (int fd : {fdOut, fdErr}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    const int status = WaitFor(pid);
    if (pump) {
        gDialogEnded();
    }
    return status;
}

} // namespace

int gSpawnAndCapture(const std::vector<std::string>& argv, std::string& output, void (*pump)()) {
    return Capture(argv, nullptr, output, nullptr, pump);
}

int gSpawnAndCaptureAll(const std::vector<std::string>& argv,
                        const std::vector<std::string>& environment, std::string& output,
                        std::string& errors, void (*pump)()) {
    return Capture(argv, &environment, output, &errors, pump);
}

bool gSpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) {
        return false;
    }
    // The program runs as a grandchild: the short-lived child starts it,
    // watches it for the grace period and exits, so the program is never
    // left as a zombie of ours. The child answers 1 when the program could
    // not start or ended unsuccessfully within the grace period.
    std::vector<char*> args = ArgPointers(argv);
    const pid_t child = ::fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        // Nothing is allocated from here: this process may have threads
        // that fork did not copy.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
        pid_t pid = 0;
        if (::posix_spawn(&pid, args[0], nullptr, &attr, args.data(), environ) != 0) {
            ::_exit(1);
        }
        for (int32_t waited = 0; waited < kDetachedGraceMs; waited += kDetachedLookMs) {
            int status = 0;
            const pid_t ended = ::waitpid(pid, &status, WNOHANG);
            if (ended == pid) {
                ::_exit(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1);
            }
            if (ended < 0 && errno != EINTR) {
                ::_exit(0); // nothing more to learn of it
            }
            (void)::poll(nullptr, 0, kDetachedLookMs); // a pause; nothing is polled
        }
        ::_exit(0); // still running: started
    }
    return WaitFor(child) == 0;
}
