#include "platform/detail/SampleRing.h"

#include <algorithm>
#include <utility>

namespace {

bool IsPen(const SRingSample& s) {
    return s.point.pressure != kNoPenPressure;
}

// Where a sample is, in one frame for the samples compared: where all of
// them are the pen's (either end), the pen's place in the window, to a
// fraction of a pixel; else the mouse's place on the desktop, which every
// sample has (a pen sample's within a pixel of the pen).
double X(const SRingSample& s, bool pen) {
    return pen ? double(s.point.x) : double(s.desktop.x);
}
double Y(const SRingSample& s, bool pen) {
    return pen ? double(s.point.y) : double(s.desktop.y);
}

// Going from a to b, then from b to c, turns back at b.
bool TurnsBack(double a, double b, double c) {
    return (b > a && c < b) || (b < a && c > b);
}

// The path turns back at s, in x or in y: s is the furthest it went that
// way, which no merge may take off.
bool Turns(const SRingSample& prev, const SRingSample& s, const SRingSample& next) {
    const bool pen = IsPen(prev) && IsPen(s) && IsPen(next);
    return TurnsBack(X(prev, pen), X(s, pen), X(next, pen)) ||
           TurnsBack(Y(prev, pen), Y(s, pen), Y(next, pen));
}

// The pressures of the nearest pen samples either side of one, or
// kNoPenPressure where none lies that way: the pen's pressure runs on
// across the moves that came without a pen sample, which have none.
struct SAround {
    float before = kNoPenPressure;
    float after = kNoPenPressure;
};

// The pen presses hardest or lightest at s, of it and the pen samples
// either side: a peak or a trough of the pressure, kept as a turn of the
// path is while anything else may go. A mouse sample has no pressure: it
// is none.
bool PressureTurns(SAround around, const SRingSample& s) {
    return IsPen(s) && around.before != kNoPenPressure && around.after != kNoPenPressure &&
           TurnsBack(around.before, s.point.pressure, around.after);
}

// Whether a pass that keeps `keep` leaves s, between prev and next, as it is.
bool Holds(CSampleRing::EKeep keep, const SRingSample& prev, const SRingSample& s,
           const SRingSample& next, SAround around) {
    switch (keep) {
    case CSampleRing::EKeep::eTurnsAndPressures:
        return Turns(prev, s, next) || PressureTurns(around, s);
    case CSampleRing::EKeep::eTurns:
        return Turns(prev, s, next);
    case CSampleRing::EKeep::eNothing:
        break;
    }
    return false;
}

// How far a pressure lies beyond the pressures either side of a merge: 0
// between them, or with no pen sample either side.
float PressureBeyond(SAround around, float pressure) {
    float lo = around.before, hi = around.after;
    if (lo == kNoPenPressure && hi == kNoPenPressure) {
        return 0.0f;
    }
    if (lo == kNoPenPressure) {
        lo = hi;
    } else if (hi == kNoPenPressure) {
        hi = lo;
    } else if (lo > hi) {
        std::swap(lo, hi);
    }
    return std::max({lo - pressure, pressure - hi, 0.0f});
}

// Whether b lies at least as far from prev as a does.
bool AsFar(const SRingSample& prev, const SRingSample& a, const SRingSample& b) {
    const bool pen = IsPen(prev) && IsPen(a) && IsPen(b);
    const auto distance2 = [&](const SRingSample& s) {
        const double dx = X(s, pen) - X(prev, pen), dy = Y(s, pen) - Y(prev, pen);
        return dx * dx + dy * dy;
    };
    return distance2(b) >= distance2(a);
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

int32_t CSampleRing::NewestPress() {
    for (int32_t i = m_nCount - 1; i >= 0; --i) {
        if (At(i).edge == 1) {
            return i;
        }
    }
    return -1;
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
    // before a press is dropped when it is handled anyway). The newest
    // press, of the gesture the hand may still be making, stays with all
    // that came after it.
    int32_t newest = NewestPress();
    while (newest > 0 && (m_nCount > most || Oldest().edge != 1)) {
        DropOldest();
        --newest;
    }
    // A ring too small for what came since its newest press (a few slots):
    // the oldest goes.
    if (m_nCount == Capacity()) {
        DropOldest();
    }
}

int32_t CSampleRing::MergeMoves(EKeep keep) {
    const int32_t count = m_nCount;
    int32_t kept = 0;
    int32_t i = 0;
    // The pressure of the last pen sample kept, and the first pen sample
    // not yet passed after the pair looked at (count while none waits).
    float penKept = kNoPenPressure;
    int32_t penAhead = 0;
    while (i < count) {
        // The moves a and b, after the last one kept and before c: one of
        // them stays. Whatever their sources, their places compare (on the
        // desktop where one is the mouse's), and a pressure is judged
        // against the pen samples either side of it.
        if (i > 0 && i + 2 < count && At(i).edge == 0 && At(i + 1).edge == 0) {
            const SRingSample& prev = At(kept - 1);
            const SRingSample& a = At(i);
            const SRingSample& b = At(i + 1);
            const SRingSample& c = At(i + 2);
            // Those from i + 2 on are not written yet: only slots up to
            // kept <= i are.
            penAhead = std::max(penAhead, i + 2);
            while (penAhead < count && !IsPen(At(penAhead))) {
                ++penAhead;
            }
            const SAround pair{penKept,
                               penAhead < count ? At(penAhead).point.pressure : kNoPenPressure};
            const SAround aroundA{penKept, IsPen(b) ? b.point.pressure : pair.after};
            const SAround aroundB{IsPen(a) ? a.point.pressure : penKept, pair.after};
            if (!Holds(keep, prev, a, b, aroundA) && !Holds(keep, a, b, c, aroundB)) {
                // The one further from the last kept stays, so the path
                // reaches as far as it did. Where neither is a turn of the
                // path, the path reaches as far without either: of a pen
                // sample and a move without one, the pen's then stays, with
                // its place to a fraction of a pixel and its pressure.
                bool bStays = AsFar(prev, a, b);
                if (keep != EKeep::eNothing && IsPen(a) != IsPen(b)) {
                    bStays = IsPen(b);
                }
                const SRingSample& stays = bStays ? b : a;
                const SRingSample& goes = bStays ? a : b;
                // Of two pen samples, the pressure that lies further beyond
                // those either side goes on, so a peak or a trough of the
                // pressure goes on in the one that stays; between them, its
                // own.
                float pressure = stays.point.pressure;
                if (IsPen(stays) && IsPen(goes) &&
                    PressureBeyond(pair, goes.point.pressure) >
                        PressureBeyond(pair, stays.point.pressure)) {
                    pressure = goes.point.pressure;
                }
                At(kept) = stays; // may be a's own slot: a and b are read above
                At(kept).point.pressure = pressure;
                if (IsPen(At(kept))) {
                    penKept = pressure;
                }
                ++kept;
                i += 2;
                continue;
            }
        }
        if (kept != i) {
            At(kept) = At(i);
        }
        if (IsPen(At(kept))) {
            penKept = At(kept).point.pressure;
        }
        ++kept;
        ++i;
    }
    m_nCount = kept;
    return count - kept;
}
