#pragma once
// A mouse button event as the controls hand it to their handlers.

#include <windows.h>

#include <cstdint>

#include "Geometry.h"

enum class MouseButton { Left, Right, Middle };

struct MouseEvent {
    MouseButton button = MouseButton::Left;
    std::uint32_t keys = 0; // MK_* flags of the message
    Point client;           // the control's client pixels
    bool doubleClick = false;
};

// The event of a button message (WM_xBUTTONDOWN/UP/DBLCLK).
MouseEvent MouseEventOf(UINT msg, WPARAM wParam, LPARAM lParam);
