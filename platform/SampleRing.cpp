#include "platform/detail/SampleRing.h"

#include <algorithm>

namespace {

bool IsPen(const SRingSample& s) {
    return s.point.pressure != kNoPenPressure;
}

// The place, in the window for the pen and on the desktop for the mouse.
double X(const SRingSample& s) {
    return IsPen(s) ? double(s.point.x) : double(s.desktop.x);
}
double Y(const SRingSample& s) {
    return IsPen(s) ? double(s.point.y) : double(s.desktop.y);
}

// From the same device and end, so their places compare.
bool SameSource(const SRingSample& a, const SRingSample& b) {
    return IsPen(a) == IsPen(b) && a.fEraser == b.fEraser;
}

// Going from a to b, then from b to c, turns back at b.
bool TurnsBack(double a, double b, double c) {
    return (b > a && c < b) || (b < a && c > b);
}

// The path turns back at s, in x or in y: s is the furthest it went that
// way, which no merge may take off.
bool Turns(const SRingSample& prev, const SRingSample& s, const SRingSample& next) {
    return TurnsBack(X(prev), X(s), X(next)) || TurnsBack(Y(prev), Y(s), Y(next));
}

// The pen presses hardest or lightest at s, of it and its neighbours: a
// peak or a trough of the pressure, kept as a turn of the path is while
// anything else may go. Mouse samples all have kNoPenPressure: none is.
bool PressureTurns(const SRingSample& prev, const SRingSample& s, const SRingSample& next) {
    return TurnsBack(prev.point.pressure, s.point.pressure, next.point.pressure);
}

// Whether a pass that keeps `keep` leaves s, between prev and next, as it is.
bool Holds(CSampleRing::EKeep keep, const SRingSample& prev, const SRingSample& s,
           const SRingSample& next) {
    switch (keep) {
    case CSampleRing::EKeep::eTurnsAndPressures:
        return Turns(prev, s, next) || PressureTurns(prev, s, next);
    case CSampleRing::EKeep::eTurns:
        return Turns(prev, s, next);
    case CSampleRing::EKeep::eNothing:
        break;
    }
    return false;
}

// How far the pressure of s lies beyond the pressures of prev and next, the
// neighbours either side of a merge: 0 between them.
float PressureBeyond(const SRingSample& prev, const SRingSample& s, const SRingSample& next) {
    const float lo = std::min(prev.point.pressure, next.point.pressure);
    const float hi = std::max(prev.point.pressure, next.point.pressure);
    return std::max({lo - s.point.pressure, s.point.pressure - hi, 0.0f});
}

double Distance2(const SRingSample& a, const SRingSample& b) {
    const double dx = X(b) - X(a), dy = Y(b) - Y(a);
    return dx * dx + dy * dy;
}

} // namespace

CSampleRing::CSampleRing(int32_t capacity) : m_aSlots(size_t(std::max(capacity, 1))) {}

void CSampleRing::DropOldest() {
    m_nHead = (m_nHead + 1) % Capacity();
    --m_nCount;
}

void CSampleRing::Add(const SRingSample& sample) {
    if (m_nCount == Capacity()) {
        MakeRoom();
    }
    At(m_nCount) = sample;
    ++m_nCount;
}

void CSampleRing::MakeRoom() {
    // A quarter freed at once keeps the passes rare: each sample costs a
    // few steps of them at most.
    const int32_t most = Capacity() - std::max(1, Capacity() / 4);
    (void)MergeMoves(EKeep::eTurnsAndPressures);
    // A pressure that wavers at every move would leave little to merge
    // while the peaks and troughs stay; the turns of the path outweigh
    // those, and a merge carries the pressure's peak or trough on anyway.
    if (m_nCount > most) {
        (void)MergeMoves(EKeep::eTurns);
    }
    while (m_nCount > most && MergeMoves(EKeep::eNothing) > 0) {
    }
    if (m_nCount <= most) {
        return;
    }
    // Presses and releases with hardly a move between them: the oldest
    // gestures go whole, the ring then starting at a press (what waits
    // before a press is dropped when it is handled anyway).
    while (m_nCount > most) {
        DropOldest();
    }
    while (m_nCount > 0 && Oldest().edge != 1) {
        DropOldest();
    }
}

int32_t CSampleRing::MergeMoves(EKeep keep) {
    const int32_t count = m_nCount;
    int32_t kept = 0;
    int32_t i = 0;
    while (i < count) {
        // The moves a and b, after the last one kept and before c: one of
        // them stays, the one further from the last kept, so the path
        // reaches as far as it did. It takes the pressure of the two that
        // lies further beyond those of the last kept and c, so a peak or a
        // trough of the pressure goes on in it; between them, its own.
        if (i > 0 && i + 2 < count) {
            const SRingSample& prev = At(kept - 1);
            const SRingSample& a = At(i);
            const SRingSample& b = At(i + 1);
            const SRingSample& c = At(i + 2);
            if (a.edge == 0 && b.edge == 0 && SameSource(prev, a) && SameSource(a, b) &&
                SameSource(b, c) && !Holds(keep, prev, a, b) && !Holds(keep, a, b, c)) {
                const bool bStays = Distance2(prev, b) >= Distance2(prev, a);
                const SRingSample& stays = bStays ? b : a;
                const SRingSample& goes = bStays ? a : b;
                const float pressure =
                    PressureBeyond(prev, goes, c) > PressureBeyond(prev, stays, c)
                        ? goes.point.pressure
                        : stays.point.pressure;
                At(kept) = stays; // may be a's own slot: a and b are read above
                At(kept).point.pressure = pressure;
                ++kept;
                i += 2;
                continue;
            }
        }
        if (kept != i) {
            At(kept) = At(i);
        }
        ++kept;
        ++i;
    }
    m_nCount = kept;
    return count - kept;
}
