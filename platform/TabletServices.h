#pragma once
// Pen and mouse samples for the stroke engine. The input layer stores the
// newest sample of every mouse event; GetPoint reports it shaped by the
// pressure weight. Without a pen the weight itself is the pressure. Every
// sample also waits in a queue, with its time and the primary button's
// press or release, for the stroke loop to take in turn: a program busy for
// a moment reads the motions it missed instead of one long jump.

#include <cstdint>
#include <memory>

#include "foundation/Error.h"
#include "foundation/Geometry.h"
#include "foundation/Input.h"
#include "platform/detail/EventClock.h"
#include "platform/detail/SampleRing.h"

struct SDL_Window;

class CXInputPenReader;

class CTabletServices : public CTabletSource {
public:
    CTabletServices();
    ~CTabletServices() override;
    CTabletServices(const CTabletServices&) = delete;
    CTabletServices& operator=(const CTabletServices&) = delete;

    // Rescans the pen devices when the pen reader runs; 0.
    error SetupServices(int32_t flag) override;
    // Starts the pen reader on the application's window. Without X11 (or
    // without its input extension) there is no reader and the mouse path
    // applies; that is not an error.
    error AttachWindow(SDL_Window* window);
    // The pen reader, or null.
    CXInputPenReader* PenReader() const { return m_pPenReader.get(); }

    // Stores the point as the newest sample. A pen pressure is kept within
    // 0..1, and a pressure that is not a number keeps the previous pen
    // pressure (0 when there was none).
    void SetMacData(const CTabletPoint& point);
    // Stores a mouse record's sample as SetMacData does and queues it: the
    // pen's (window position, pressure 0..1) or, when the pressure is
    // kNoPenPressure, the mouse at `desktop` (the mouse's place on the
    // desktop, given with a pen sample too); whether the pen's eraser end
    // made it; the primary button's edge with it (1 pressed, -1 released, 0
    // neither); when the window system says it happened (milliseconds on its
    // clock, 0 when it does not say); the serial number of its record. A pen
    // sample sets CTabletPoint::m_fInverted to its end. A full queue keeps
    // every press and release and the reach of the path between them,
    // merging neighbouring moves whatever their sources (CSampleRing).
    void StoreSample(const CTabletPoint& point, const gCPoint& desktop, int32_t fEraser,
                     int32_t edge, uint32_t stampMs, uint32_t serial);
    // The record with this serial number is being handled: the samples of
    // the records before it are of no use any more (a press is handled with
    // its own sample first in line, whatever earlier gestures left).
    void DropBefore(uint32_t serial);
    // The current sample: 0 for a pen sample, 1 for mouse input.
    int32_t GetPoint(CTabletPoint& point) override;
    void FlushQueue() override;
    int32_t QueuesSamples() const override { return 1; }
    // The oldest waiting sample: a pen's pressure shaped by the weight as
    // GetPoint shapes it, the mouse's the weight itself.
    int32_t TakeSample(CInputSample& sample) override;
    // The primary button held (the application's LButtonDown).
    int32_t ButtonDown() override;
    void SetWacomData(uint32_t) {}

    // The pen pressure p (0..1) shaped by the weight w, as
    // 0..kFullPenPressure.
    static float WeightedPressure(float p, float w);

    // How many samples may wait: seconds of a pen reporting at 1 kHz.
    static constexpr int32_t kQueueCapacity = 4096;

private:
    CTabletPoint m_LastPoint;
    CSampleRing m_Queue{kQueueCapacity};
    CEventClock m_Clock;
    std::unique_ptr<CXInputPenReader> m_pPenReader;
};
