#pragma once
// A tool that takes the stroke protocol itself and records every sample it
// is handed, with what the canvas shows meanwhile; its k-th call of the
// three (from 1) can fail.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/Clock.h"
#include "paint/canvas/Canvas.h"
#include "paint/strokes/PaintTool.h"
#include "paint/tests/CanvasInputFixture.h"

namespace CanvasInputTesting {

class CSampleTool : public CPaintTool {
public:
    struct SSeen {
        char call; // 'D'own, 'M'ove, 'U'p, 'R'est
        float x;
        float y;
        float pressure;
        float penPressure;
        int32_t running;
        int32_t rightPress;
        uint32_t colour;
        int32_t flip;
        uint64_t when; // the clock's time at the call
    };

    CSampleTool(EToolId type, Log* log, const SStrokeTraits& traits = {}) : m_pLog(log) {
        SetType(type);
        m_StrokeTraits = traits;
    }

    int32_t ProcessLocalData(uint32_t, const void*, int64_t, int32_t) override { return 0; }
    // The engine's own start runs too, so the stroke owes the tool its end
    // as a real one does.
    error ToolDown(CWidget* widget, CCanvas* canvas, CTabletPoint& s) override {
        (void)CPaintTool::ToolDown(widget, canvas, s); // always 0
        return See('D', "ToolDown", canvas, s);
    }
    error ToolMove(CWidget*, CCanvas* canvas, CTabletPoint& s) override {
        return See('M', "ToolMove", canvas, s);
    }
    error ToolUp(CWidget*, CCanvas* canvas, CTabletPoint& s) override {
        return See('U', "ToolUp", canvas, s);
    }
    error ToolRest(CWidget*, CCanvas* canvas, CTabletPoint& s) override {
        return See('R', "ToolRest", canvas, s);
    }
    error DabEnd() override {
        m_pLog->push_back("DabEnd");
        return eNoError;
    }
    float MaxPencilPressure() override { return m_rMax; }
    void SetMaxPencilPressure(float max) override {
        m_rMax = max;
        m_aMax.push_back(max);
    }

    std::vector<SSeen> Seen(char call) const {
        std::vector<SSeen> out;
        for (const SSeen& s : m_aSeen) {
            if (s.call == call) {
                out.push_back(s);
            }
        }
        return out;
    }

    std::vector<SSeen> m_aSeen;
    int32_t m_nFailAt = 0;
    error m_Fail = eNoError;
    std::function<void()> m_OnMove;
    float m_rMax = 1.0f;
    std::vector<float> m_aMax;

private:
    error See(char call, const char* name, CCanvas* canvas, const CTabletPoint& s) {
        m_aSeen.push_back({call, s.x, s.y, s.pressure, canvas->PenPressure(),
                           canvas->StrokeRunning(), canvas->RightPressEnabled(),
                           uint32_t(CurrentColour()), ProfileFlip(), gCClock::Microseconds()});
        m_pLog->push_back(name);
        if (int32_t(m_aSeen.size()) == m_nFailAt) {
            return m_Fail;
        }
        if (call == 'M' && m_OnMove) {
            m_OnMove();
        }
        return eNoError;
    }

    Log* m_pLog;
};

} // namespace CanvasInputTesting
