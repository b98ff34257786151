#pragma once
// Where a pen held on the canvas is taken to be, and when it has stopped. A
// real pen held still reports positions that wander by fractions of a
// pixel: a sample within half a canvas pixel of where the pen last moved to
// (the distance under which the stroke engine takes no new sample either)
// is no move, and is taken to be at that place, so the tool sees a pen that
// stays put. It has stopped once it stays so past its pauses between moves,
// measured between the samples' own times: a backlog of moves read at once
// after a busy moment holds the pauses they had, not the moment they were
// read.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "paint/strokes/PenPauses.h"

class CPenStill {
public:
    // A pen that has not moved for a display refresh (60 Hz) has stopped;
    // so has one that has stayed put well past its pauses between moves,
    // though never sooner than this (a pen reporting at 1 kHz stops within
    // a few milliseconds). Microseconds.
    static constexpr uint64_t kLongestRest = 16667;
    static constexpr uint64_t kShortestRest = 2000;

    // The press: the pen at (x, y), in canvas pixels, at time t
    // (microseconds); no pauses seen yet.
    void Start(float x, float y, uint64_t t) {
        m_rX = x;
        m_rY = y;
        m_nLatest = t;
        m_Pauses.Start(t);
        m_fStarted = false;
    }

    // A sample at (x, y) at time t: true when it moved. One that did not is
    // put where the pen is taken to be. The first sample after the press is
    // a move wherever it is, and no pause: the press to it is not one of the
    // pen's own. Times that run back (a stamp placed by a later, better
    // guess at the window system's clock) count as the latest one.
    bool Take(float& x, float& y, uint64_t t) {
        m_nLatest = std::max(m_nLatest, t);
        const float dx = x - m_rX, dy = y - m_rY;
        const bool still = std::sqrt(dx * dx + dy * dy) < 0.5f;
        if (!m_fStarted) {
            m_fStarted = true;
            m_Pauses.Start(m_nLatest);
        } else if (still) {
            x = m_rX;
            y = m_rY;
            return false;
        } else {
            m_Pauses.Moved(m_nLatest);
        }
        m_rX = x;
        m_rY = y;
        return true;
    }

    // Whether the pen, still since its last move, has stopped by time t.
    bool Stopped(uint64_t t) const {
        return m_Pauses.Stopped(std::max(m_nLatest, t), kShortestRest, kLongestRest);
    }

private:
    float m_rX = 0.0f, m_rY = 0.0f;
    uint64_t m_nLatest = 0;
    bool m_fStarted = false;
    CPenPauses m_Pauses;
};
