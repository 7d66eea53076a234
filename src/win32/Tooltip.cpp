#include "Tooltip.h"

#include <commctrl.h>

#include "Text.h"

HWND Tooltip::Window() {
    if (!window_) {
        window_ = UniqueWindow(CreateWindowExW(
            WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0,
            0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
    }
    return window_.get();
}

void Tooltip::SetHint(HWND control, const std::string& text) {
    if (holding_) {
        for (auto& [held, heldText] : held_)
            if (held == control) {
                heldText = text;
                return;
            }
        held_.emplace_back(control, text);
        return;
    }
    const HWND tips = Window();
    std::wstring wide = Utf8ToWide(text);
    TOOLINFOW ti{};
    ti.cbSize = TTTOOLINFOW_V2_SIZE; // understood by every version
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = GetParent(control);
    ti.uId = reinterpret_cast<UINT_PTR>(control);
    ti.lpszText = wide.data();
    SendMessageW(tips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

void Tooltip::Release() {
    holding_ = false;
    for (const auto& [control, text] : std::exchange(held_, {}))
        if (IsWindow(control))
            SetHint(control, text);
}

void Tooltip::Remove(HWND control) {
    std::erase_if(held_, [control](const auto& h) { return h.first == control; });
    if (!window_)
        return;
    TOOLINFOW ti{};
    ti.cbSize = TTTOOLINFOW_V2_SIZE; // understood by every version
    ti.hwnd = GetParent(control);
    ti.uId = reinterpret_cast<UINT_PTR>(control);
    SendMessageW(window_.get(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

namespace {

// While hints are off the control can still come up from a delay it started
// before (Wine's does, when the mouse rested on a tool just before a menu
// opened over it): its window then stays hidden.
LRESULT CALLBACK KeepHidden(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR) {
    if (msg == WM_WINDOWPOSCHANGING)
        reinterpret_cast<WINDOWPOS*>(lParam)->flags &= ~static_cast<UINT>(SWP_SHOWWINDOW);
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

constexpr UINT_PTR kKeepHiddenId = 1;

} // namespace

void Tooltip::SetActive(bool active) {
    const HWND tips = Window();
    SendMessageW(tips, TTM_ACTIVATE, active, 0);
    if (active) {
        RemoveWindowSubclass(tips, KeepHidden, kKeepHiddenId);
    } else {
        SetWindowSubclass(tips, KeepHidden, kKeepHiddenId, 0);
        ShowWindow(tips, SW_HIDE);
    }
}
