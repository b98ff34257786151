/*
 * Runs helper programs without a shell and finds them on PATH. Capture makes pipes for standard
 * output, and for standard error when asked, then starts the program with posix_spawn. It reads
 * both pipes through poll until they close, and only then reaps the child. While nothing is ready,
 * it calls the pump every 20 ms. The dialog-end hook is state shared across calls: the platform
 * sets it, and it runs after each pumped run that started and from gDialogEnded.
 */
#include "FileIO/Spawn.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "FileIO/detail/ArgPointers.h"

extern char** environ;

namespace {

// Stays null until gSetDialogEndHook sets it; until then gDialogEnded does nothing.
void (*s_pDialogEndHook)() = nullptr;

// Retries waitpid when a signal interrupts it. A waitpid failure, or a child ended by a signal,
// gives -1; otherwise the result is the exit code, 0 to 255.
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
    // A name containing a slash is a path: it is only checked for execute permission and is never
    // searched for on PATH.
    if (name.find('/') != std::string::npos) {
        return ::access(name.c_str(), X_OK) == 0 ? name : std::string();
    }
    const char* path = std::getenv("PATH");
    // With PATH unset, the search falls back to /usr/bin and then /bin.
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // The <= lets an empty last entry be tried. With "a:", the second pass has start equal to the
    // size, and the program is looked for as "./name".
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
        // S_ISREG skips folders, because access with X_OK also succeeds on a folder that can be
        // searched.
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
        // The name is the text before the first '='; an entry without '=' uses the whole entry as
        // its name.
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& given : entries) {
            // Any inherited entry whose name one of the given entries sets is dropped. The given
            // entries are then appended in their own order.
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
    // EINTR and EAGAIN leave the descriptor open for the next poll. End of file, or any other read
    // error, closes it and sets it to -1, which is what ends Capture's loop.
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
    // O_CLOEXEC keeps the pipe ends out of the child, except for the dup2 copies on its standard
    // output and standard error.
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
        // A closed descriptor sits in pfd as -1, which poll ignores. If nothing is ready within 20
        // ms, the loop falls through to call the pump.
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
        // A poll failure other than an interrupt stops the reading. The ends still open are closed
        // below, and the child is still reaped.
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
    // The child is reaped only after both pipes are drained, so it is never left blocked writing
    // to a full pipe while the parent waits.
    const int status = WaitFor(pid);
    // The hook runs only for pumped runs that started, whatever their exit status, including -1
    // from a signal.
    if (pump) {
        gDialogEnded();
    }
    return status;
}

} // namespace

int gSpawnAndCapture(const std::vector<std::string>& argv, std::string& output, void (*pump)()) {
    // No environment and no error pipe: the program inherits this process's environment and
    // standard error.
    return Capture(argv, nullptr, output, nullptr, pump);
}

int gSpawnAndCaptureAll(const std::vector<std::string>& argv,
                        const std::vector<std::string>& environment, std::string& output,
                        std::string& errors, void (*pump)()) {
    return Capture(argv, &environment, output, &errors, pump);
}
