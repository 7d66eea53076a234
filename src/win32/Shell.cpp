#include "Shell.h"

#include <shellapi.h>

#include "Text.h"

void ShellOpen(HWND owner, const std::string& target) {
    ShellExecuteW(owner, L"open", Utf8ToWide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
