#pragma once
// A stand-in program that runs until the test lets it end: a shell script,
// in a folder of its own, that tells its process id through one fifo (kept
// open here, so telling never waits) and then waits on another for the
// status to end with. Every wait is on the other side, never on the clock.

#include <sys/types.h>

#include <string>

class CHeldProgram {
public:
    // The script is Folder()/name.
    explicit CHeldProgram(const std::string& name);
    // Lets a program still held end with 0, without waiting for one that
    // never started, and removes the folder.
    ~CHeldProgram();
    CHeldProgram(const CHeldProgram&) = delete;
    CHeldProgram& operator=(const CHeldProgram&) = delete;

    const std::string& Folder() const { return m_Folder; }
    std::string Path() const { return m_Folder + "/" + m_Name; }
    // The started program's process id: waits until it has started.
    pid_t Started();
    // Lets it end with the status: waits until it asks for it.
    void Release(int status);

private:
    std::string m_Folder;
    std::string m_Name;
    int m_nPidFd = -1; // read and write: the script's open never waits
};

// Waits until the child has ended and leaves it to be reaped: false when it
// is no child of this process (or was reaped already).
bool AwaitChildEnd(pid_t pid);
// Whether the child has ended, without waiting and leaving it to be
// reaped: false while it runs, or when it is no child of this process.
bool ChildEnded(pid_t pid);
// Whether the process is a child of this one still to be reaped, running
// or ended (a zombie).
bool IsUnreapedChild(pid_t pid);
