#pragma once
// Shared pieces of the Win32 layer's tests: a report that records instead of
// showing a modal box, a scriptable message target, a bounded message pump.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ErrorReport.h"
#include "MessageTarget.h"

class RecordingReport : public IErrorReport {
public:
    void ReportError(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

class ScriptedTarget : public IMessageTarget {
public:
    // Return true when the message is handled (m.result set by the handler).
    std::function<bool(WindowMessage&)> onMessage;
    std::vector<std::uint32_t> seen;

    bool HandleMessage(WindowMessage& m) override {
        seen.push_back(m.msg);
        return onMessage ? onMessage(m) : false;
    }
};

// Dispatches messages until the condition holds or the time is up.
inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 3000) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (!done())
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

inline void PumpFor(DWORD ms) {
    PumpUntil([] { return false; }, ms);
}
