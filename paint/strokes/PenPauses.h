#pragma once
// The pauses between a pen's moves, and when a pen that stays put has
// stopped: once it has been still half as long again as the longest of its
// last few pauses, within the bounds the caller gives. A pen reporting at
// 1 kHz has stopped after a few milliseconds; a slow one, which pauses
// between its pixels, is not taken to stop there. Times are microseconds on
// one clock.

#include <algorithm>
#include <cstdint>

class CPenPauses {
public:
    // The press: no pauses seen yet.
    void Start(uint64_t now) {
        m_nLast = now;
        std::fill(m_aGaps, m_aGaps + kWatched, uint64_t(0));
        m_nNext = 0;
        m_nSeen = 0;
    }

    // A time before the last one (stamps placed by a later, better guess
    // at the clock) counts as the last one.
    void Moved(uint64_t now) {
        now = std::max(now, m_nLast);
        m_aGaps[m_nNext] = now - m_nLast;
        m_nNext = (m_nNext + 1) % kWatched;
        m_nSeen = std::min(m_nSeen + 1, kWatched);
        m_nLast = now;
    }

    // How long a pen still since its last move must stay so to have
    // stopped: before any pause is seen, the longest.
    uint64_t Wait(uint64_t shortest, uint64_t longest) const {
        if (m_nSeen == 0) {
            return longest;
        }
        const uint64_t gap = *std::max_element(m_aGaps, m_aGaps + m_nSeen);
        return std::clamp(gap + gap / 2, shortest, std::max(shortest, longest));
    }

    bool Stopped(uint64_t now, uint64_t shortest, uint64_t longest) const {
        return now >= m_nLast && now - m_nLast >= Wait(shortest, longest);
    }

private:
    static constexpr int32_t kWatched = 4;
    uint64_t m_nLast = 0;
    uint64_t m_aGaps[kWatched] = {};
    int32_t m_nNext = 0;
    int32_t m_nSeen = 0;
};
