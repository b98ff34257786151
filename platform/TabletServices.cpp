/*
 * Turns the window system's pen and mouse records into stroke samples. StoreSample passes each
 * record through SetMacData, which keeps the newest point for GetPoint, then stamps it on the
 * event clock and queues it. TakeSample later hands out the oldest, and DropBefore and FlushQueue
 * discard waiting ones. A pen pressure is shaped by m_rWeight, while a kNoPenPressure point
 * reports the mouse with the weight as its pressure.
 */
#include "platform/TabletServices.h"

#include <algorithm>
#include <cmath>

#include "foundation/AppServices.h"
#include "foundation/Clock.h"
#include "platform/detail/XInputPenReader.h"

CTabletServices::CTabletServices() = default;
CTabletServices::~CTabletServices() = default;

error CTabletServices::SetupServices(int32_t) {
    if (m_pPenReader) {
        m_pPenReader->Rescan();
    }
    return eNoError;
}

error CTabletServices::AttachWindow(SDL_Window* window) {
    m_pPenReader = CXInputPenReader::Create(window);
    return eNoError;
}

void CTabletServices::SetMacData(const CTabletPoint& point) {
    float pressure = point.pressure;
    // kNoPenPressure marks mouse input and passes through as it is. A NaN pen pressure after a
    // previous 0.4 becomes 0.4, and 1.3 becomes 1.0.
    if (pressure != kNoPenPressure) {
        if (!std::isfinite(pressure)) {
            pressure = m_LastPoint.pressure == kNoPenPressure ? 0.0f : m_LastPoint.pressure;
        }
        pressure = std::clamp(pressure, 0.0f, 1.0f);
    }
    m_LastPoint.x = point.x;
    m_LastPoint.y = point.y;
    m_LastPoint.pressure = pressure;
}

void CTabletServices::StoreSample(const CTabletPoint& point, const gCPoint& desktop,
                                  int32_t fEraser, int32_t edge, uint32_t stampMs,
                                  uint32_t serial) {
    SetMacData(point);
    // Only pen samples set m_fInverted, so a mouse record between them leaves the last pen end in
    // place.
    if (point.pressure != kNoPenPressure) {
        CTabletPoint::m_fInverted = fEraser;
    }
    const uint64_t arrival = gCClock::Microseconds();
    // A press forgets the offset before it is placed, so the press itself starts the new one.
    if (edge == 1) {
        m_Clock.Restart();
    }
    SRingSample q;
    q.point = m_LastPoint;
    q.desktop = desktop;
    q.fEraser = fEraser;
    q.edge = edge;
    q.placed = m_Clock.Place(stampMs, arrival);
    q.arrival = arrival;
    q.serial = serial;
    m_Queue.Add(q);
}

void CTabletServices::DropBefore(uint32_t serial) {
    // Serials compare as a signed difference, which survives wrapping: an oldest of 0xFFFFFFFE
    // against serial 2 gives -4, so it is dropped.
    while (m_Queue.Count() > 0 && int32_t(m_Queue.Oldest().serial - serial) < 0) {
        m_Queue.DropOldest();
    }
}

int32_t CTabletServices::TakeSample(CInputSample& sample) {
    if (m_Queue.Count() == 0) {
        return 0;
    }
    const SRingSample& q = m_Queue.Oldest();
    m_Queue.DropOldest(); // the slot stays as it is until a later sample takes it
    if (q.point.pressure == kNoPenPressure) {
        sample.point.x = float(q.desktop.x);
        sample.point.y = float(q.desktop.y);
        sample.point.pressure = m_rWeight;
        sample.mouse = 1;
    } else {
        sample.point.x = q.point.x;
        sample.point.y = q.point.y;
        sample.point.pressure = WeightedPressure(q.point.pressure, m_rWeight);
        sample.mouse = 0;
    }
    // The moment uses the offset known at this point, not the one known when the sample was
    // queued.
    sample.microseconds = m_Clock.Moment(q.placed, q.arrival);
    sample.edge = q.edge;
    sample.fEraser = q.fEraser;
    return 1;
}

void CTabletServices::FlushQueue() {
    // Stops at the first waiting press, which stays first in line; with no press waiting the queue
    // empties.
    while (m_Queue.Count() > 0 && m_Queue.Oldest().edge != 1) {
        m_Queue.DropOldest();
    }
}

float CTabletServices::WeightedPressure(float p, float w) {
    float weighted;
    // Below 0.5 the factor runs from 0.25 to 1 (w 0.4 gives 0.85 times p). From 0.5 it is 2wp
    // capped at 1 (w 1, p 0.6 gives 1). Both branches give p at w 0.5.
    if (w < 0.5f) {
        weighted = p * (1.5f * w + 0.25f);
    } else {
        weighted = std::min(1.0f, 2.0f * w * p);
    }
    return weighted * kFullPenPressure;
}

int32_t CTabletServices::GetPoint(CTabletPoint& point) {
    // With no pen sample this reports the cursor's place from the application, and returns 1 for
    // mouse input. When there is no application, where keeps its default-constructed value.
    if (m_LastPoint.pressure == kNoPenPressure) {
        CTabletPoint::m_fInverted = 0;
        gCPoint where;
        if (CAppServices* app = CAppServices::Get()) {
            where = app->CursorLoc();
        }
        point.x = float(where.x);
        point.y = float(where.y);
        point.pressure = m_rWeight;
        return 1;
    }
    point.x = m_LastPoint.x;
    point.y = m_LastPoint.y;
    point.pressure = WeightedPressure(m_LastPoint.pressure, m_rWeight);
    return 0;
}

int32_t CTabletServices::ButtonDown() {
    CAppServices* app = CAppServices::Get();
    return app ? app->LButtonDown() : 0;
}
