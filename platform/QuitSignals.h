#pragma once
// SIGTERM, SIGINT and SIGHUP as a quit request: while an object of this
// class lives, each only sets a flag, which the event loop takes and
// handles as the desktop's quit, asking about a modified painting first
// (nothing is torn down inside the handler). SIGHUP is what closing the
// terminal the program was started from sends; one the program was
// started to ignore (nohup) stays ignored. The handlers in place before
// are put back when it goes.

#include <csignal>

class CQuitSignals {
public:
    CQuitSignals();
    ~CQuitSignals();
    CQuitSignals(const CQuitSignals&) = delete;
    CQuitSignals& operator=(const CQuitSignals&) = delete;

    // Whether a quit signal came since the last call; clears it.
    static bool Take();

private:
    struct sigaction m_OldTerm {};
    struct sigaction m_OldInt {};
    struct sigaction m_OldHangUp {};
};
