/*
 * Implements the fake's overrides. Each heartbeat and cursor call bumps its counter and sets the
 * flags a test reads, while alerts, messages and data calls are appended in order and answered
 * from fields the test sets. The three pump calls count and then run m_OnPump, so a test can
 * change input between turns of a modal loop. Construction saves the registered services and
 * registers this one, and destruction registers the saved one back, so nested fakes unwind when
 * destroyed in reverse order.
 */
#include "testsupport/foundation/FakeAppServices.h"

#include <algorithm>

#include "foundation/Utf8.h"
#include "foundation/gCString.h"

CFakeAppServices::CFakeAppServices() : m_pPrevious(CAppServices::Get()) {
    CAppServices::Register(this);
}

CFakeAppServices::~CFakeAppServices() {
    CAppServices::Register(m_pPrevious);
}

void CFakeAppServices::StartHeartbeat() {
    ++m_nStartHeartbeatCalls;
    m_fHeartbeat = 1;
}

void CFakeAppServices::StopHeartbeat() {
    ++m_nStopHeartbeatCalls;
    m_fHeartbeat = 0;
}

void CFakeAppServices::HideCursor() {
    ++m_nHideCursorCalls;
    // Hiding the cursor clears both flags, while HideSystemCursor leaves the drawn one as it was.
    m_fSystemCursor = 0;
    m_fVantorCursor = 0;
}

void CFakeAppServices::HideSystemCursor() {
    ++m_nHideSystemCursorCalls;
    m_fSystemCursor = 0;
}

void CFakeAppServices::ShowSystemCursor() {
    ++m_nShowSystemCursorCalls;
    m_fSystemCursor = 1;
    // The drawn cursor is hidden whenever the system cursor shows.
    m_fVantorCursor = 0;
}

void CFakeAppServices::ShowVantorCursor() {
    ++m_nShowVantorCursorCalls;
    m_fVantorCursor = 1;
}

void CFakeAppServices::ShowAlert(std::string_view headline, std::string_view text) {
    m_Alerts.push_back({std::string(headline), std::string(text)});
}

error CFakeAppServices::GetApplicationRoot(gCString& root) {
    // Any conversion failure is reported as eOutOfMemory after the partial string is destroyed; an
    // empty root converts but is answered with ePathError.
    if (gStringFromUtf8(root, m_ApplicationRoot) != eNoError) {
        (void)root.Destroy(); // freeing cannot fail
        return eOutOfMemory;
    }
    return m_ApplicationRoot.empty() ? ePathError : eNoError;
}

uint32_t CFakeAppServices::IsKeyDown(uint32_t code) const {
    // A modifier key answers with its masked bit from m_nModifiers, not 1; any other key answers 1
    // if it appears in m_aKeysDown, else 0.
    if (const uint32_t bit = ModifierBitForKey(code)) {
        return m_nModifiers & bit;
    }
    return std::find(m_aKeysDown.begin(), m_aKeysDown.end(), code) != m_aKeysDown.end() ? 1 : 0;
}

error CFakeAppServices::AppHeartbeat() {
    ++m_nAppHeartbeats;
    if (m_OnPump) {
        m_OnPump();
    }
    return eNoError;
}

void CFakeAppServices::WaitForInput() {
    ++m_nInputWaits;
    if (m_OnPump) {
        m_OnPump();
    }
}

int32_t CFakeAppServices::PumpMessage() {
    ++m_nPumps;
    if (m_OnPump) {
        m_OnPump();
    }
    return 0;
}

error CFakeAppServices::OSCopy(const gCString& text) {
    // The error is checked before counting, so a failing copy leaves both m_nCopies and the
    // clipboard unchanged.
    if (m_nClipboardError != eNoError) {
        return m_nClipboardError;
    }
    ++m_nCopies;
    m_Clipboard = gStringToUtf8(text);
    m_fClipboardHasText = 1;
    return eNoError;
}

error CFakeAppServices::OSPaste(gCString& text) {
    if (m_nClipboardError != eNoError) {
        return m_nClipboardError;
    }
    // With nothing copied, the result is whatever Destroy returns, and the caller's string ends
    // empty.
    if (!m_fClipboardHasText) {
        return text.Destroy(); // nothing held pastes as empty
    }
    return gStringFromUtf8(text, m_Clipboard);
}

int32_t CFakeAppServices::PassMessage(uint32_t id, void* data, uintptr_t extra) {
    m_Messages.push_back({id, data, extra});
    return m_nMessageAnswer;
}

int32_t CFakeAppServices::ProcessData(uint32_t id, const void* sender, int64_t value, int32_t set) {
    m_DataCalls.push_back({id, sender, value, set});
    return m_nDataAnswer;
}
