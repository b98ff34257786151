#pragma once
// The moment an input event happened, on the toolkit's clock, from the
// window system's own stamp (milliseconds on its clock, which wraps every 49
// days) and the moment the program took the event in. The two clocks are
// set side by side by the quickest event seen: its stamp plus that offset is
// when it arrived, and an event that waited in the queue while the program
// was busy is placed back at its own time. The offset restarts at each
// press, so the clocks' drift over a long session never moves a stroke's
// times, and a moment is read when its event is taken, by the best offset
// known then: a press taken in late with its backlog has that backlog spaced
// out as it happened.

#include <algorithm>
#include <cstdint>

class CEventClock {
public:
    // The offset is forgotten: the next stamped event sets it anew.
    void Restart() { m_fOffsetKnown = false; }

    // Takes in an event: its stamp on a running count of microseconds, or
    // -1 when it carries none (0).
    int64_t Place(uint32_t stampMs, uint64_t arrival) {
        if (stampMs == 0) {
            return -1;
        }
        if (!m_fStarted) {
            m_fStarted = true;
        } else {
            m_nStampUs += int64_t(int32_t(stampMs - m_nLastMs)) * 1000;
        }
        m_nLastMs = stampMs;
        const int64_t offset = int64_t(arrival) - m_nStampUs;
        m_nOffset = m_fOffsetKnown ? std::min(m_nOffset, offset) : offset;
        m_fOffsetKnown = true;
        return m_nStampUs;
    }

    // When an event placed so happened, in microseconds on the arrival's
    // clock: the arrival itself when it carried no stamp; never later than
    // the arrival.
    uint64_t Moment(int64_t placed, uint64_t arrival) const {
        if (placed < 0 || !m_fOffsetKnown) {
            return arrival;
        }
        const int64_t moment = placed + m_nOffset;
        return moment < 0 ? 0 : std::min(uint64_t(moment), arrival);
    }

private:
    bool m_fStarted = false;
    bool m_fOffsetKnown = false;
    uint32_t m_nLastMs = 0;
    // The latest stamp, in microseconds from the first one, and the least
    // arrival less stamp since the restart.
    int64_t m_nStampUs = 0;
    int64_t m_nOffset = 0;
};
