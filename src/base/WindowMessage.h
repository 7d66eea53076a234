#pragma once
// A window message as the form layer hands it to a form's handlers: numbers
// only, so handlers run natively against fakes and on Windows unchanged.

#include <cstdint>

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
