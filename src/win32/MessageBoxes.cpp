#include "MessageBoxes.h"

#include "Text.h"

namespace {

void Show(HWND owner, const std::string& caption, const std::string& text, UINT icon) {
    AskBox(owner, caption, text, MB_OK | icon);
}

} // namespace

int AskBox(HWND owner, const std::string& caption, const std::string& text, UINT flags) {
    if (!owner)
        owner = GetActiveWindow();
    const int answer =
        MessageBoxW(owner, Utf8ToWide(text).c_str(), Utf8ToWide(caption).c_str(), flags);
    // Wine hands the activation to whichever window comes next (the hidden
    // taskbar window, say) when the box goes: the window it belonged to gets
    // it back, and with it the keyboard.
    if (owner && IsWindowVisible(owner) && IsWindowEnabled(owner) && GetForegroundWindow() != owner)
        SetForegroundWindow(owner);
    return answer;
}

void ShowPlainBox(HWND owner, const std::string& caption, const std::string& text) {
    Show(owner, caption, text, 0);
}

void ShowInformationBox(HWND owner, const std::string& text) {
    Show(owner, "Information", text, MB_ICONINFORMATION);
}

void ShowWarningBox(HWND owner, const std::string& caption, const std::string& text) {
    Show(owner, caption, text, MB_ICONWARNING);
}

void ShowErrorBox(HWND owner, const std::string& caption, const std::string& text) {
    Show(owner, caption, text, MB_ICONERROR);
}
