/*
 * Recognises pen devices by an "Abs Pressure" valuator and tracks each pen's pressure. It then
 * pairs pen samples and server milliseconds with the SDL mouse events that follow. PenEvent,
 * ButtonEvent and MotionEvent each leave one waiting value, which a later one overwrites.
 * MousePassing uses up what matches the next SDL mouse event and queues the result as a pairing,
 * and TakeExtras later claims that pairing by type, timestamp and place.
 */
#include "platform/detail/PenTracker.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include <SDL.h>

// A case-insensitive substring search: "Pen ERASER" matches. Bytes are cast to unsigned char
// because tolower on a negative char is undefined.
static bool ContainsEraser(std::string_view name) {
    static constexpr std::string_view kEraser = "eraser";
    if (name.size() < kEraser.size()) {
        return false;
    }
    for (size_t i = 0; i + kEraser.size() <= name.size(); ++i) {
        size_t k = 0;
        while (k < kEraser.size() &&
               std::tolower(static_cast<unsigned char>(name[i + k])) == kEraser[k]) {
            ++k;
        }
        if (k == kEraser.size()) {
            return true;
        }
    }
    return false;
}

// Only a slave pointer counts, and the first "Abs Pressure" valuator decides. A range that is not
// finite or not increasing rejects the device, which keeps MapPressure's divisor finite and
// non-zero. pen is written only on success.
bool PenDeviceFromInfo(int32_t id, bool isSlavePointer, std::string_view name,
                       const std::vector<CValuatorInfo>& valuators, CPenDevice& pen) {
    if (!isSlavePointer) {
        return false;
    }
    for (const CValuatorInfo& v : valuators) {
        if (v.label != "Abs Pressure") {
            continue;
        }
        if (!std::isfinite(v.min) || !std::isfinite(v.max) || !(v.max > v.min) ||
            !std::isfinite(v.max - v.min)) {
            return false;
        }
        pen.id = id;
        pen.pressureValuator = v.number;
        pen.min = v.min;
        pen.max = v.max;
        pen.fEraser = ContainsEraser(name) ? 1 : 0;
        return true;
    }
    return false;
}

bool PackedValuator(const unsigned char* mask, int32_t maskLen, const double* values,
                    int32_t number, double& value) {
    // number must lie within the mask's bits: a maskLen of 2 covers valuators 0 to 15.
    if (!mask || !values || number < 0 || number >= maskLen * 8) {
        return false;
    }
    if (!(mask[number >> 3] & (1u << (number & 7)))) {
        return false;
    }
    // Only valuators with a set bit have a value, so the index is the count of set bits below
    // number: with bits 0, 2 and 5 set, valuator 5 is values[2].
    int32_t index = 0;
    for (int32_t i = 0; i < number; ++i) {
        if (mask[i >> 3] & (1u << (i & 7))) {
            ++index;
        }
    }
    value = values[index];
    return true;
}

float MapPressure(const CPenDevice& pen, double raw) {
    const double p = (raw - pen.min) / (pen.max - pen.min);
    if (!std::isfinite(p)) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    return float(std::clamp(p, 0.0, 1.0));
}

// The new states are built before either list is replaced, because State searches the old one. A
// new device starts at pressure 0 with the tip up. A waiting sample from a device no longer listed
// is dropped.
void CPenTracker::SetDevices(std::vector<CPenDevice> devices) {
    std::vector<CDeviceState> states;
    for (const CPenDevice& d : devices) {
        CDeviceState* old = State(d.id);
        states.push_back(old ? *old : CDeviceState{d.id, 0.0f, false});
    }
    m_Devices = std::move(devices);
    m_States = std::move(states);
    if (m_fWaiting && !IsPen(m_nWaitingDevice)) {
        m_fWaiting = false;
    }
}

bool CPenTracker::IsPen(int32_t device) const {
    return Device(device) != nullptr;
}

const CPenDevice* CPenTracker::Device(int32_t device) const {
    for (const CPenDevice& d : m_Devices) {
        if (d.id == device) {
            return &d;
        }
    }
    return nullptr;
}

CPenTracker::CDeviceState* CPenTracker::State(int32_t device) {
    for (CDeviceState& s : m_States) {
        if (s.id == device) {
            return &s;
        }
    }
    return nullptr;
}

float CPenTracker::Pressure(int32_t device) const {
    for (const CDeviceState& s : m_States) {
        if (s.id == device) {
            return s.lastGood;
        }
    }
    return 0.0f;
}

// Events from devices that are not known pens are ignored. The tip follows button 1's press and
// release, and otherwise the event's own tipWasDown. Each event overwrites the waiting sample.
void CPenTracker::PenEvent(const CPenEvent& e) {
    const CPenDevice* pen = Device(e.device);
    CDeviceState* state = State(e.device);
    if (!pen || !state) {
        return;
    }
    bool down = e.tipWasDown;
    if (e.button == 1 && e.kind == EPenEventKind::ePress) {
        down = true;
    } else if (e.button == 1 && e.kind == EPenEventKind::eRelease) {
        down = false;
    }
    state->down = down;
    if (e.hasPressure) {
        const float p = MapPressure(*pen, e.rawPressure);
        // A value that is not a number, or a drop to 0 while the tip is
        // down, is a glitch: the last good value stands.
        if (std::isfinite(p) && !(p == 0.0f && down)) {
            state->lastGood = p;
        }
    }
    m_Waiting.x = float(e.x);
    m_Waiting.y = float(e.y);
    m_Waiting.pressure = state->lastGood;
    m_Waiting.fEraser = pen->fEraser;
    m_nWaitingDevice = e.device;
    m_fWaiting = true;
}

void CPenTracker::ButtonEvent(uint32_t serverMilliseconds) {
    m_nButtonMilliseconds = serverMilliseconds;
    m_fButtonWaiting = true;
}

void CPenTracker::MotionEvent(uint32_t serverMilliseconds, int32_t x, int32_t y) {
    m_nMotionMilliseconds = serverMilliseconds;
    m_nMotionX = x;
    m_nMotionY = y;
    m_fMotionWaiting = true;
}

void CPenTracker::MousePassing(uint32_t type, uint32_t timestamp, int32_t x, int32_t y) {
    CMouseExtras extras;
    if (m_fWaiting) {
        const double px = std::floor(double(m_Waiting.x));
        const double py = std::floor(double(m_Waiting.y));
        // The pen sample joins this mouse event only if its floored place is within a pixel on
        // both axes: pen 100.7,50.2 matches mouse 101,50. Either way it is used up.
        if (std::fabs(px - x) <= 1.0 && std::fabs(py - y) <= 1.0) {
            extras.pen = m_Waiting;
        }
        m_fWaiting = false;
    }
    // A wheel's turn comes as a core button too, and no SDL button follows
    // it: only a button event takes the time, and only the latest.
    if ((type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP) && m_fButtonWaiting) {
        extras.milliseconds = m_nButtonMilliseconds;
        m_fButtonWaiting = false;
    }
    if (type == SDL_MOUSEMOTION && m_fMotionWaiting) {
        // A motion's time is taken only at exactly the same place, and the waiting motion is
        // cleared either way.
        if (m_nMotionX == x && m_nMotionY == y) {
            extras.milliseconds = m_nMotionMilliseconds;
        }
        m_fMotionWaiting = false;
    }
    // At most kMaxPairings are kept, and the oldest goes first.
    if (m_Pairings.size() >= kMaxPairings) {
        m_Pairings.pop_front();
    }
    m_Pairings.push_back({type, timestamp, x, y, extras});
}

// Removes the match and every older pairing with it. With no match, default extras come back and
// the queue is left as it was.
CMouseExtras CPenTracker::TakeExtras(uint32_t type, uint32_t timestamp, int32_t x, int32_t y) {
    for (auto it = m_Pairings.begin(); it != m_Pairings.end(); ++it) {
        if (it->type == type && it->timestamp == timestamp && it->x == x && it->y == y) {
            const CMouseExtras extras = it->extras;
            m_Pairings.erase(m_Pairings.begin(), it + 1);
            return extras;
        }
    }
    return CMouseExtras();
}
