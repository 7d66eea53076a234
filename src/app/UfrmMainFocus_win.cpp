// Where the keyboard goes: back to the control that had it when the main
// window is activated again (as a form restores its focused control), to the
// main window when the About box closes, and to a box of ours that is up
// when the hot key is pressed.
#include "UfrmMain.h"

namespace {

bool CanTakeFocus(HWND window) {
    return window && IsWindow(window) && IsWindowVisible(window) && IsWindowEnabled(window);
}

// A message box of this thread that is up, or null.
HWND OpenMessageBox() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM result) -> BOOL {
            wchar_t cls[16] = L"";
            GetClassNameW(window, cls, 16);
            if (std::wstring_view(cls) != L"#32770" || !CanTakeFocus(window))
                return TRUE;
            *reinterpret_cast<HWND*>(result) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

} // namespace

bool TfrmMain::ActivationMessage(WindowMessage& m) {
    if (m.msg != WM_ACTIVATE)
        return false;
    const HWND main = form.Handle();
    const bool active = LOWORD(m.wParam) != WA_INACTIVE;
    if (!active) {
        const HWND focus = GetFocus();
        if (focus && IsChild(main, focus))
            FFocusedControl = focus;
    }
    if (!TAppBar::HandleMessage(m))
        m.result = form.DefaultHandling(m);
    // The default handling gives the focus to the window itself, where no
    // key does anything.
    if (active && !HIWORD(m.wParam))
        RestoreFocus();
    return true;
}

void TfrmMain::RestoreFocus() {
    const HWND main = form.Handle();
    HWND target = FFocusedControl;
    if (!CanTakeFocus(target) || !IsChild(main, target))
        target = CanTakeFocus(InfoList.Handle()) ? InfoList.Handle() : main;
    SetFocus(target);
}

void TfrmMain::ComeBackActive() {
    ShowMainWindow();
    SetForegroundWindow(form.Handle());
    RestoreFocus();
}

bool TfrmMain::BringOpenBox() {
    const HWND box = OpenMessageBox();
    if (!box)
        return false;
    // The box is what the user must answer: the main window behind it is
    // disabled and would only look frozen.
    SetForegroundWindow(box);
    return true;
}
