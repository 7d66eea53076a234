#include "Shell.h"

#include <shellapi.h>

#include "Text.h"

bool ShellOpen(HWND owner, const std::string& target) {
    const HINSTANCE result =
        ShellExecuteW(owner, L"open", Utf8ToWide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // Above 32 is success, as the function has always answered.
    return reinterpret_cast<INT_PTR>(result) > 32;
}
