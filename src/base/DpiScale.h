#pragma once
// The design gives its sizes in pixels of a 96 DPI display. On a display of
// another scale each is scaled by dpi / 96, rounded half away from zero (as
// the window system's MulDiv rounds), so the same design value always comes
// out as the same number of pixels.

#include <cstdint>
#include <limits>

inline constexpr int kDesignDpi = 96;

// value * toDpi / fromDpi, rounded; the value itself when a DPI is not positive.
constexpr int ScaleBetweenDpis(int value, int fromDpi, int toDpi) {
    if (fromDpi <= 0 || toDpi <= 0 || fromDpi == toDpi)
        return value;
    const std::int64_t n = std::int64_t{value} * toDpi;
    const std::int64_t half = fromDpi / 2;
    const std::int64_t q = n >= 0 ? (n + half) / fromDpi : -((-n + half) / fromDpi);
    if (q > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (q < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(q);
}

// A design size (pixels at 96 DPI) at the given DPI.
constexpr int ScaleToDpi(int designPixels, int dpi) {
    return ScaleBetweenDpis(designPixels, kDesignDpi, dpi);
}
