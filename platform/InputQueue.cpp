/*
 * Takes in input records from SDL or from tests, gives each a serial, updates the kept state with
 * it and holds it in arrival order until the loop takes it. While presses are handled, a stack of
 * press records reads the records that came after each press, following its pointer, modifiers,
 * reach and own release, so polling code can answer for a press without taking records from the
 * queue. BeginPress and EndPress pair around a press's handling; TakeNext and Clear give each open
 * press the records it has not read yet.
 */
#include "platform/detail/InputQueue.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/detail/KeyTable.h"
#include "platform/detail/SDLInput.h"

CInputQueue::CInputQueue() : m_pDecoder(std::make_unique<CSDLInput>()) {}

CInputQueue::~CInputQueue() = default;

void CInputQueue::Inject(CInputEvent e) {
    // The serial is set before the state and the listener see the record, so both see its final
    // serial; it wraps, which CameAfter allows for.
    e.serial = ++m_nSerial;
    // State follows records as they are taken in, not as they are handled, so it can run ahead of
    // the record being handled.
    m_State.Process(e);
    if (m_Listener) {
        m_Listener(e);
    }
    m_Queue.push_back(std::move(e));
}

void CInputQueue::InjectText(const std::string& utf8) {
    std::vector<CInputEvent> records;
    // Decoded against the current modifiers; each record is injected in turn, so consecutive
    // records get consecutive serials.
    m_pDecoder->TextKeys(utf8.c_str(), m_State.Modifiers(), records);
    for (CInputEvent& e : records) {
        Inject(std::move(e));
    }
}

void CInputQueue::InjectKey(uint32_t code, bool down, uint32_t modifiers) {
    CInputEvent e;
    e.kind = down ? EInputKind::eKeyDown : EInputKind::eKeyUp;
    e.key = code;
    const bool letterOrDigit = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') ||
                               (code >= '0' && code <= '9');
    // Only letters and digits get a physical key; any other code carries scancode 0.
    e.scancode = letterOrDigit ? ScancodeForKey(code) : 0;
    e.modifiers = modifiers;
    Inject(std::move(e));
}

void CInputQueue::Pump() {
    // Before SDL's events are started, as in tests, pumping takes in nothing.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        return;
    }
    SDL_Event sdl;
    std::vector<CInputEvent> records;
    while (SDL_PollEvent(&sdl)) {
        records.clear();
        m_pDecoder->Translate(sdl, m_State.Modifiers(), records);
        for (CInputEvent& e : records) {
            if (e.kind == EInputKind::eMouseDown || e.kind == EInputKind::eMouseUp ||
                e.kind == EInputKind::eMouseMove) {
                // Only mouse records get pen and timing extras; without a source they keep the
                // defaults, no pen pressure and 0 ms.
                const CMouseExtras extras = m_ExtrasSource ? m_ExtrasSource(sdl) : CMouseExtras();
                e.pen = extras.pen;
                e.milliseconds = extras.milliseconds;
            }
            Inject(std::move(e));
        }
    }
}

namespace {

bool IsMouse(const CInputEvent& e) {
    return e.kind == EInputKind::eMouseDown || e.kind == EInputKind::eMouseUp ||
           e.kind == EInputKind::eMouseMove;
}

// Whether serial a came after b; serials wrap around.
bool CameAfter(uint32_t a, uint32_t b) {
    // The difference read as signed: a=2, b=0xFFFFFFFF gives 3 > 0, so 2 came after the wrapped
    // serial.
    return int32_t(a - b) > 0;
}

} // namespace

void SPressRecords::Read(const CInputEvent& e) {
    serial = e.serial;
    if (e.kind == EInputKind::eKeyDown || e.kind == EInputKind::eKeyUp) {
        modifiers = e.modifiers;
    }
    // Key records still move serial and modifiers; once released, a press follows no mouse record,
    // so its pointer stays at the release.
    if (!IsMouse(e) || released) {
        return;
    }
    pointer = e.point;
    modifiers = e.modifiers;
    Reach(e.point);
    if (e.kind == EInputKind::eMouseUp && e.button == button) {
        released = true;
        releasePoint = e.point;
        releaseModifiers = e.modifiers;
    }
}

void SPressRecords::Reach(gCPoint at) {
    const int64_t x = std::abs(int64_t(at.x) - origin.x);
    const int64_t y = std::abs(int64_t(at.y) - origin.y);
    // A point is kept only when it goes farther on some axis than all before: from origin (0,0),
    // the points (3,1), (2,5), (1,1) keep the first two.
    if (x > m_nReachX || y > m_nReachY) {
        m_nReachX = std::max(m_nReachX, x);
        m_nReachY = std::max(m_nReachY, y);
        reaches.push_back(at);
    }
}

const gCPoint* SPressRecords::FirstPast(int32_t across, int32_t down) const {
    for (const gCPoint& at : reaches) {
        // Reaches grow in order, so the first one past either limit is the earliest place the
        // press went that far.
        if (std::abs(int64_t(at.x) - origin.x) > across ||
            std::abs(int64_t(at.y) - origin.y) > down) {
            return &at;
        }
    }
    return nullptr;
}

bool CInputQueue::TakeNext(CInputEvent& e) {
    if (m_Queue.empty()) {
        return false;
    }
    e = std::move(m_Queue.front());
    m_Queue.pop_front();
    // Handled by the loop while presses are (a pump inside a handler): each
    // press that has not read it yet reads it now.
    for (SPressRecords& press : m_aPresses) {
        // A press that already read this record through ReadOn has a later serial, so it never
        // reads a record twice.
        if (CameAfter(e.serial, press.serial)) {
            press.Read(e);
        }
    }
    return true;
}

void CInputQueue::Clear() {
    for (SPressRecords& press : m_aPresses) {
        // Dropped records are read first, so open presses still learn of their own release.
        for (const CInputEvent& e : m_Queue) {
            if (CameAfter(e.serial, press.serial)) {
                press.Read(e);
            }
        }
    }
    m_Queue.clear();
}

void CInputQueue::BeginPress(const CInputEvent& press) {
    SPressRecords records;
    records.button = press.button;
    records.serial = press.serial;
    records.origin = press.point;
    records.pointer = press.point;
    records.modifiers = press.modifiers;
    m_aPresses.push_back(records);
}

void CInputQueue::EndPress() {
    if (!m_aPresses.empty()) {
        // Presses nest: the innermost ends first.
        m_aPresses.pop_back();
    }
}

const SPressRecords* CInputQueue::Press() const {
    return m_aPresses.empty() ? nullptr : &m_aPresses.back();
}

std::deque<CInputEvent>::const_iterator CInputQueue::After(uint32_t serial) const {
    // Waiting records are in the order they came.
    return std::partition_point(m_Queue.begin(), m_Queue.end(), [serial](const CInputEvent& e) {
        return !CameAfter(e.serial, serial);
    });
}

bool CInputQueue::ReadOn() {
    if (m_aPresses.empty()) {
        return false;
    }
    SPressRecords& press = m_aPresses.back();
    bool read = false;
    // Reads the innermost press on to its release, leaving the records queued for the window; true
    // when anything new was read.
    for (auto it = After(press.serial); it != m_Queue.end() && !press.released; ++it) {
        press.Read(*it);
        read = true;
    }
    return read;
}

int32_t CInputQueue::UnreadCount() const {
    if (m_aPresses.empty()) {
        return GetCount();
    }
    // With a press open, counts only the records it has not read.
    return int32_t(m_Queue.end() - After(m_aPresses.back().serial));
}

bool CInputQueue::TakeFirst(EInputKind kind) {
    for (auto it = m_Queue.begin(); it != m_Queue.end(); ++it) {
        if (it->kind == kind) {
            m_Queue.erase(it);
            return true;
        }
    }
    return false;
}

bool CInputQueue::ButtonEventWaiting() const {
    for (const CInputEvent& e : m_Queue) {
        if (e.kind == EInputKind::eMouseDown || e.kind == EInputKind::eMouseUp) {
            return true;
        }
    }
    return false;
}
