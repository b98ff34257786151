/*
 * Installs handlers for SIGTERM, SIGINT and (unless ignored) SIGHUP that only set s_fQuitAsked.
 * Take then polls and clears the flag outside the handler. SA_RESTART resumes interrupted system
 * calls instead of failing them.
 */
#include "platform/QuitSignals.h"

namespace {

volatile std::sig_atomic_t s_fQuitAsked = 0;

extern "C" void NoteQuitSignal(int) {
    s_fQuitAsked = 1;
}

} // namespace

CQuitSignals::CQuitSignals() {
    struct sigaction action {};
    action.sa_handler = &NoteQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &m_OldTerm);
    sigaction(SIGINT, &action, &m_OldInt);
    // A hang-up the program was started to ignore (nohup) stays ignored.
    sigaction(SIGHUP, nullptr, &m_OldHangUp);
    if (m_OldHangUp.sa_handler != SIG_IGN) {
        sigaction(SIGHUP, &action, nullptr);
    }
}

CQuitSignals::~CQuitSignals() {
    sigaction(SIGTERM, &m_OldTerm, nullptr);
    sigaction(SIGINT, &m_OldInt, nullptr);
    sigaction(SIGHUP, &m_OldHangUp, nullptr);
}

bool CQuitSignals::Take() {
    if (!s_fQuitAsked) {
        return false;
    }
    s_fQuitAsked = 0;
    return true;
}
