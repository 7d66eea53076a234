#include "Win32AppBarShell.h"

#include <windows.h>

#include <shellapi.h>

std::uintptr_t Win32AppBarShell::AppBarMessage(std::uint32_t message, AppBarData& data) {
    APPBARDATA abd{};
    abd.cbSize = sizeof abd;
    abd.hWnd = reinterpret_cast<HWND>(data.hWnd);
    abd.uCallbackMessage = data.uCallbackMessage;
    abd.uEdge = data.uEdge;
    abd.rc = {data.rc.Left, data.rc.Top, data.rc.Right, data.rc.Bottom};
    abd.lParam = data.lParam;
    const UINT_PTR result = SHAppBarMessage(message, &abd);
    data.rc = {abd.rc.left, abd.rc.top, abd.rc.right, abd.rc.bottom};
    return result;
}
