#include "Foreground_win.h"

#include <windows.h>

#include <iterator>

namespace {

HWND Hwnd(IForegroundWindows::WindowRef w) {
    return reinterpret_cast<HWND>(w);
}

INPUT Key(WORD vk, bool up, DWORD flags = 0) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = flags | (up ? KEYEVENTF_KEYUP : 0);
    return in;
}

} // namespace

IForegroundWindows::WindowRef Win32ForegroundWindows::Foreground() const {
    return reinterpret_cast<WindowRef>(GetForegroundWindow());
}

bool Win32ForegroundWindows::IsOurs(WindowRef window) const {
    DWORD process = 0;
    return GetWindowThreadProcessId(Hwnd(window), &process) != 0 &&
           process == GetCurrentProcessId();
}

bool Win32ForegroundWindows::Exists(WindowRef window) const {
    return IsWindow(Hwnd(window)) != FALSE;
}

void Win32ForegroundWindows::Activate(WindowRef window) {
    activated_ = window;
    const HWND hwnd = Hwnd(window);
    if (IsIconic(hwnd))
        ShowWindow(hwnd, SW_RESTORE);
    SetForegroundWindow(hwnd);
}

// Keys go to the focus of the foreground window's thread; after a change of
// foreground that thread first has to take the activation and set its focus,
// or the paste would reach no window, or our own (seen under Wine: until the
// change arrives, the window in front is still ours). Bounded: a program that
// does not answer gets the keys after half a second all the same.
static void WaitForFocusIn(HWND target) {
    const DWORD thread = GetWindowThreadProcessId(target, nullptr);
    for (int waited = 0; waited < 500; waited += 10) {
        const HWND front = GetForegroundWindow();
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (front && GetWindowThreadProcessId(front, nullptr) == thread &&
            GetGUIThreadInfo(thread, &info) && info.hwndActive == front && info.hwndFocus)
            return;
        Sleep(10);
    }
}

void Win32ForegroundWindows::SendPaste() {
    WaitForFocusIn(Hwnd(activated_));
    // The hot key took the foreground from that window while its modifiers
    // were down, so their releases came to us: its thread may still count
    // them as held (seen under Wine until the thread takes input again), and
    // Ctrl+Alt+V types nothing. Alt and Shift are let go inside the Ctrl
    // hold, where a release cannot open the window's menu.
    INPUT keys[] = {
        Key(VK_CONTROL, false), Key(VK_LMENU, true),  Key(VK_RMENU, true, KEYEVENTF_EXTENDEDKEY),
        Key(VK_LSHIFT, true),   Key(VK_RSHIFT, true), Key('V', false),
        Key('V', true),         Key(VK_CONTROL, true)};
    SendInput(static_cast<UINT>(std::size(keys)), keys, sizeof(INPUT));
}
