#pragma once
// Screen geometry shared by the docking window and the main window's layout.
// Layouts match the window system's POINT and RECT (four 32-bit integers), so
// a message's rectangle can be read in place.

#include <cstdint>

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Right and bottom are exclusive, as the window system gives them.
struct Rect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    std::int32_t Width() const { return Right - Left; }
    std::int32_t Height() const { return Bottom - Top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Left and top inclusive, right and bottom exclusive.
inline bool PtInRect(const Rect& r, Point p) {
    return p.x >= r.Left && p.x < r.Right && p.y >= r.Top && p.y < r.Bottom;
}

inline void InflateRect(Rect& r, std::int32_t dx, std::int32_t dy) {
    r.Left -= dx;
    r.Right += dx;
    r.Top -= dy;
    r.Bottom += dy;
}

static_assert(sizeof(Point) == 8 && sizeof(Rect) == 16, "must match POINT and RECT");
