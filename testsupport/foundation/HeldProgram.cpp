/*
 * Makes a temporary folder holding two fifos and a shell script that writes its process id to one
 * and reads its exit status from the other, so a test decides when the spawned program ends. The
 * constructor keeps the pid fifo open, Started reads one line from it, Release writes the status
 * line, and the destructor lets a still-waiting script end with 0 before removing the folder. The
 * free functions query a child with waitid and WNOWAIT, so the child stays waitable.
 */
#include "testsupport/foundation/HeldProgram.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Opens the fifo, retrying an interrupted open.
int OpenFifo(const std::string& path, int flags) {
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

CHeldProgram::CHeldProgram(const std::string& name) : m_Name(name) {
    char pattern[] = "/tmp/daublin-held-XXXXXX";
    if (::mkdtemp(pattern)) {
        m_Folder = pattern;
    }
    (void)::mkfifo((m_Folder + "/pid").c_str(), 0600);
    (void)::mkfifo((m_Folder + "/release").c_str(), 0600);
    std::ofstream(Path()) << "#!/bin/sh\n"
                          << "echo $$ >'" << m_Folder << "/pid'\n"
                          << "read status <'" << m_Folder << "/release'\n"
                          << "exit \"$status\"\n";
    (void)::chmod(Path().c_str(), 0700);
    m_nPidFd = OpenFifo(m_Folder + "/pid", O_RDWR);
}

CHeldProgram::~CHeldProgram() {
    // Only a program waiting for its status has the fifo open for reading.
    const int fd = OpenFifo(m_Folder + "/release", O_WRONLY | O_NONBLOCK);
    if (fd >= 0) {
        (void)!::write(fd, "0\n", 2);
        ::close(fd);
    }
    if (m_nPidFd >= 0) {
        ::close(m_nPidFd);
    }
    std::error_code ec;
    std::filesystem::remove_all(m_Folder, ec);
}

pid_t CHeldProgram::Started() {
    std::string text;
    char c = 0;
    // Reads one byte at a time until a newline, retrying interrupted reads; since this descriptor
    // also holds the write end, a read waits rather than seeing end of file.
    while (m_nPidFd >= 0 && text.find('\n') == std::string::npos) {
        const ssize_t got = ::read(m_nPidFd, &c, 1);
        if (got == 1) {
            text.push_back(c);
        } else if (got < 0 && errno != EINTR) {
            return -1;
        }
    }
    return pid_t(std::atol(text.c_str()));
}

void CHeldProgram::Release(int status) {
    // A write-only open without O_NONBLOCK waits until the script opens the fifo to read its
    // status; if the open fails, nothing is sent.
    const int fd = OpenFifo(m_Folder + "/release", O_WRONLY);
    if (fd < 0) {
        return;
    }
    const std::string text = std::to_string(status) + "\n";
    (void)!::write(fd, text.data(), text.size());
    ::close(fd);
}

bool AwaitChildEnd(pid_t pid) {
    siginfo_t info{};
    int rc = 0;
    do {
        // WNOWAIT leaves the ended child to be reaped later, so its status stays available to a
        // later waitpid.
        rc = ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT);
    } while (rc < 0 && errno == EINTR);
    return rc == 0;
}

bool ChildEnded(pid_t pid) {
    siginfo_t info{};
    // Under WNOHANG, waitid returns 0 even while the child runs, leaving si_pid at the zero it was
    // initialised to; only a matching si_pid means it ended.
    return ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT | WNOHANG) == 0 &&
           info.si_pid == pid;
}

bool IsUnreapedChild(pid_t pid) {
    siginfo_t info{};
    // Both a running child and an unreaped ended one give 0 here; a pid that is no waitable child
    // fails.
    return ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT | WNOHANG) == 0;
}
