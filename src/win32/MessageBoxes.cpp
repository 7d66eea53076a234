#include "MessageBoxes.h"

#include "Text.h"

namespace {

void Show(HWND owner, const std::string& caption, const std::string& text, UINT icon) {
    if (!owner)
        owner = GetActiveWindow();
    MessageBoxW(owner, Utf8ToWide(text).c_str(), Utf8ToWide(caption).c_str(), MB_OK | icon);
}

} // namespace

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
