#pragma once
// Shared pieces of the Win32 layer's tests: a report that records instead of
// showing a modal box, a scriptable message target, a bounded message pump,
// and readers of what the controls and the clipboard hold that only tests ask.

#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <cwchar>
#include <functional>
#include <optional>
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

// The list view's one column's width.
inline int ColumnWidth(HWND list) {
    return static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
}

// The list view's row at the client point; -1 when no row is there.
inline int ItemAt(HWND list, POINT client) {
    LVHITTESTINFO hit{};
    hit.pt = client;
    const auto index = SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    return (hit.flags & LVHT_ONITEM) ? static_cast<int>(index) : -1;
}

// The menu item's check mark.
inline bool MenuItemChecked(HMENU menu, UINT id) {
    return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

// The clipboard's CF_TEXT up to its NUL, or nothing when it has none.
inline std::optional<std::string> ClipboardAnsiText(HWND owner) {
    if (!OpenClipboard(owner))
        return std::nullopt;
    std::optional<std::string> text;
    if (const HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const auto* bytes = static_cast<const char*>(GlobalLock(data))) {
            text = std::string(bytes, strnlen(bytes, GlobalSize(data)));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}
