#pragma once
// The application's own queue of input records. Records enter from SDL
// (Pump) or from tests (Inject, InjectText); each one updates the input
// state as it enters, so the polling calls answer from what has arrived,
// and stays queued until the event loop takes it.
//
// A press being handled is judged by its own records, in the order they
// came, however much input came after it before it was handled: each look
// of its handling reads on through every record that waits after it, up to
// and including its own release (ReadOn), so the handling sees where the
// pointer is now, and keeps what the moves it passed over decide (how far
// the drag went). A record read ahead stays queued and still reaches the
// window in its turn.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/InputEvent.h"
#include "platform/detail/InputState.h"

union SDL_Event;
class CSDLInput;

// What the handling of one press has come to of the records after it.
struct SPressRecords {
    int32_t button = 0;  // as the state gave it: Super+left is the right
    uint32_t serial = 0; // the newest record read
    gCPoint origin;      // where the button went down
    gCPoint pointer;
    uint32_t modifiers = 0;
    bool released = false;
    gCPoint releasePoint;
    uint32_t releaseModifiers = 0;
    // Each place the pointer went further from the origin than it had
    // before, across or down, in the order it went there: the first place
    // past any distance is among them.
    std::vector<gCPoint> reaches;

    // Takes in the record that came next.
    void Read(const CInputEvent& e);
    // The first place read that lies further than `across` from the origin
    // in x or further than `down` in y; null while none does.
    const gCPoint* FirstPast(int32_t across, int32_t down) const;

private:
    void Reach(gCPoint at);
    int64_t m_nReachX = 0;
    int64_t m_nReachY = 0;
};

class CInputQueue {
public:
    // Told of every record as it enters, after the state took it in.
    using Listener = std::function<void(const CInputEvent&)>;
    // What came with an SDL mouse event beyond SDL's own fields.
    using ExtrasSource = std::function<CMouseExtras(const SDL_Event&)>;

    CInputQueue();
    ~CInputQueue();
    CInputQueue(const CInputQueue&) = delete;
    CInputQueue& operator=(const CInputQueue&) = delete;

    void SetListener(Listener listener) { m_Listener = std::move(listener); }
    void SetExtrasSource(ExtrasSource source) { m_ExtrasSource = std::move(source); }

    // Takes in one record and queues it.
    void Inject(CInputEvent e);
    // Takes in typed text as SDL's text input would bring it: one key-down
    // record for each character Mac Roman has.
    void InjectText(const std::string& utf8);
    // Takes in a key pressed or released with its final code, as the
    // decoding would deliver it; letters and digits are known by their
    // place, so IsKeyDown sees them held.
    void InjectKey(uint32_t code, bool down, uint32_t modifiers);
    // Reads every waiting SDL event; nothing before SDL's events start.
    void Pump();

    // Takes the oldest record; false when none waits.
    bool TakeNext(CInputEvent& e);
    // Removes the oldest record of that kind; false when none waits.
    bool TakeFirst(EInputKind kind);
    // Whether a button press or release waits.
    bool ButtonEventWaiting() const;
    int32_t GetCount() const { return int32_t(m_Queue.size()); }
    // Drops every waiting record; a press being handled reads them first.
    void Clear();

    // A press taken from the queue is being handled until EndPress; presses
    // nest (a press handled by a pump inside another's handling).
    void BeginPress(const CInputEvent& press);
    void EndPress();
    // The innermost press being handled; null when none is.
    const SPressRecords* Press() const;
    // Reads, for the innermost press, every waiting record after those it
    // has read, up to and including its own release: where its pointer is
    // now. False when none waits.
    bool ReadOn();
    // The waiting records the innermost press has not read; all of them
    // when no press is handled.
    int32_t UnreadCount() const;

    const CInputState& State() const { return m_State; }

private:
    // The first waiting record that came after `serial`.
    std::deque<CInputEvent>::const_iterator After(uint32_t serial) const;

    std::deque<CInputEvent> m_Queue;
    std::vector<SPressRecords> m_aPresses;
    CInputState m_State;
    std::unique_ptr<CSDLInput> m_pDecoder;
    Listener m_Listener;
    ExtrasSource m_ExtrasSource;
    uint32_t m_nSerial = 0;
};
