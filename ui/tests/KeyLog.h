#pragma once
// The key tests' recorders: a backbone that keeps a display scale and a
// backdrop whose own members the keys call, both writing every call they
// hear in one shared log, so that no dialog, browser or quit happens.

#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/MessageIds.h"
#include "paint/ChannelValue.h"
#include "testsupport/foundation/RecordingModule.h"
#include "ui/SMKBackdrop.h"

namespace keylog {

using Strings = std::vector<std::string>;

inline std::string ScaleText(float scale) {
    std::ostringstream out;
    out << "scale " << std::setprecision(9) << scale;
    return out.str();
}

inline std::string PointText(gCRPoint p) {
    std::ostringstream out;
    out << p.x << "," << p.y;
    return out.str();
}

// A backbone that keeps a display scale and writes every call it hears in
// the shared log.
class CKeyBackbone : public CRecordingModule {
public:
    explicit CKeyBackbone(Strings& log) : m_Log(log) {}

    int32_t ProcessData(uint32_t id, const void* sender, int64_t value, int32_t set) override {
        (void)CRecordingModule::ProcessData(id, sender, value, set); // answers m_nResult
        if (id == eCmdDisplayScale) {
            float* scale = ChannelPointer<float>(value);
            if (!set) {
                m_Log.push_back("get scale");
                if (m_nGetResult == 0) {
                    *scale = m_fScale;
                }
                return m_nGetResult;
            }
            m_Log.push_back(ScaleText(*scale));
            return m_nSetResult;
        }
        m_Log.push_back(Name(id) + " " + std::to_string(value));
        return m_nResult;
    }

    float m_fScale = 1.0f;
    int32_t m_nGetResult = 0;
    int32_t m_nSetResult = 0;

private:
    static std::string Name(uint32_t id) {
        switch (id) {
        case eCmdUndo:
            return "undo";
        case eCmdRedo:
            return "redo";
        case eCmdPrint:
            return "print";
        case eCmdPageSetup:
            return "page setup";
        case eCmdTracingMode:
            return "tracing";
        case eCmdSelectTool:
            return "tool";
        default:
            return std::to_string(id);
        }
    }

    Strings& m_Log;
};

// Records what the keys call of the backdrop's own members in the same log.
class CKeyBackdrop : public CSMKBackdrop {
public:
    explicit CKeyBackdrop(Strings& log) : m_Log(log) {}

    error m_nAnswer = eNoError;

protected:
    error NewProject() override { return Call("new"); }
    error LoadProject() override { return Call("load"); }
    error SaveProject(int32_t as) override { return Call("save " + std::to_string(as)); }
    void ShowHelp() override { (void)Call("help"); }
    void TogglePanelsHidden(int32_t r) override { (void)Call("toggle " + std::to_string(r)); }
    void QuitApplication() override { (void)Call("quit"); }
    void UpdateWindowButton(int32_t mode) override { (void)Call("button " + std::to_string(mode)); }
    error ResizeMainWindow(int32_t mode, gCRPoint size, gCRPoint position) override {
        return Call("window " + std::to_string(mode) + " " + PointText(size) + " at " +
                    PointText(position));
    }

private:
    error Call(const std::string& what) {
        m_Log.push_back(what);
        return m_nAnswer;
    }

    Strings& m_Log;
};

} // namespace keylog
