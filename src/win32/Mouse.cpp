#include "Mouse.h"

#include <windowsx.h>

MouseEvent MouseEventOf(UINT msg, WPARAM wParam, LPARAM lParam) {
    MouseEvent e;
    switch (msg) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        e.button = MouseButton::Right;
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        e.button = MouseButton::Middle;
        break;
    default:
        e.button = MouseButton::Left;
        break;
    }
    e.keys = static_cast<std::uint32_t>(wParam);
    e.client = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    e.doubleClick = msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK;
    return e;
}
