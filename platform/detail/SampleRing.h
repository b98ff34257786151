#pragma once
// The samples the window received, oldest first, waiting for the stroke
// loop: a ring made once, so that queueing never allocates. A program busy
// for longer than the ring lasts never loses a press or a release to it,
// nor the reach of the path between them, nor the pen pressure's peaks and
// troughs: a full ring makes room by merging neighbouring moves, two into
// one, the turns of the path kept while any other pair is left (MakeRoom).
// Moves merge whatever their sources: the pen's tip and eraser, and moves
// that came without their pen sample amid those that came with one.

#include <cstdint>
#include <vector>

#include "foundation/Geometry.h"
#include "foundation/Input.h"

struct SRingSample {
    CTabletPoint point; // the pen's (pressure 0..1), or kNoPenPressure
    gCPoint desktop;    // the mouse's, with every sample (a pen's within a pixel)
    int32_t fEraser = 0;
    // The primary button went down (1) or up (-1) with it, or neither (0):
    // a move.
    int32_t edge = 0;
    int64_t placed = -1; // on the event clock
    uint64_t arrival = 0;
    uint32_t serial = 0;
};

class CSampleRing {
public:
    explicit CSampleRing(int32_t capacity);

    int32_t Count() const { return m_nCount; }
    // The oldest waiting; only while one waits.
    const SRingSample& Oldest() const { return m_aSlots[size_t(m_nHead)]; }
    // The oldest leaves (one waits); its slot stays as it is until a later
    // sample takes it.
    void DropOldest();
    // Queues the sample as the newest, making room first when full.
    void Add(const SRingSample& sample);

    // What a pass merging moves leaves as it is: the turns of the path and
    // the peaks and troughs of the pen's pressure, the turns alone, or
    // nothing.
    enum class EKeep { eTurnsAndPressures, eTurns, eNothing };

private:
    // Frees a quarter of the ring at least: pairs of neighbouring moves
    // become one, first where neither is a turn of the path nor a peak or
    // trough of the pressure, then where neither is a turn, then any; the
    // oldest, the newest and every press and release stay, and a merged
    // pair's pressure peak or trough goes on in the move that stays. Places
    // compare on the desktop where the mouse's is among them, and a
    // pressure against the pen samples either side. A ring of presses and
    // releases alone (thousands of clicks) lets its oldest go, up to a
    // press, never past the newest press.
    void MakeRoom();
    // Where the newest press waits, from the oldest (0); -1 for none.
    int32_t NewestPress();
    // One pass over the ring; how many moves it merged away.
    int32_t MergeMoves(EKeep keep);
    SRingSample& At(int32_t i) { return m_aSlots[size_t((m_nHead + i) % Capacity())]; }
    int32_t Capacity() const { return int32_t(m_aSlots.size()); }

    std::vector<SRingSample> m_aSlots;
    int32_t m_nHead = 0;
    int32_t m_nCount = 0;
};
