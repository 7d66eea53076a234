#pragma once
// A window message as the form layer hands it to a form's handlers: numbers
// only, so handlers run natively against fakes and on Windows unchanged.

#include <cstdint>
#include <optional>

#include "Geometry.h"

struct WindowMessage {
    std::uint32_t msg = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    std::intptr_t result = 0;
};

// MINMAXINFO's layout: five points.
struct MinMaxInfo {
    Point ptReserved;
    Point ptMaxSize;
    Point ptMaxPosition;
    Point ptMinTrackSize;
    Point ptMaxTrackSize;
};

// What the parameters of the messages handled in more than one place mean,
// decoded here once.

// WM_DPICHANGED, which not every SDK declares.
inline constexpr std::uint32_t kWmDpiChanged = 0x02E0;

// A point packed into a parameter as two signed 16-bit words, x low, as the
// window system sends mouse positions (and GetMessagePos answers).
constexpr Point PackedPoint(std::intptr_t param) {
    const auto bits = static_cast<std::uint32_t>(param);
    return Point{static_cast<std::int16_t>(bits & 0xFFFF),
                 static_cast<std::int16_t>((bits >> 16) & 0xFFFF)};
}

// WM_ACTIVATE: 0 when the window is deactivated, 1 activated, 2 by a click.
constexpr unsigned ActivationState(const WindowMessage& m) {
    return static_cast<unsigned>(m.wParam & 0xFFFF);
}

// WM_CONTEXTMENU's lParam: where the menu was asked for on the screen; none
// when it came from the keyboard (the menu key or Shift+F10), and the window
// places the menu itself.
constexpr std::optional<Point> ContextMenuPointOf(std::intptr_t lParam) {
    if (lParam == -1)
        return std::nullopt;
    return PackedPoint(lParam);
}

// WM_DPICHANGED: the new DPI (the same on both axes) and the window
// rectangle the window system suggests for it.
struct DpiChange {
    int dpi;
    Rect suggested;
};
inline DpiChange DpiChangeOf(const WindowMessage& m) {
    return {static_cast<int>(m.wParam & 0xFFFF), *reinterpret_cast<const Rect*>(m.lParam)};
}
