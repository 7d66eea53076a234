#pragma once
// Two's-complement 32-bit arithmetic for the docking window's files: wraps
// instead of overflowing, so that values from a record or the window system
// can never cause undefined behaviour.

#include <cstdint>

#include "Geometry.h"

namespace appbar_arithmetic {

inline std::int32_t Add32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t Sub32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline std::int32_t Mul32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
// Truncates toward zero; the one overflowing quotient wraps as well.
inline std::int32_t Div32(std::int32_t a, std::int32_t b) {
    if (b == -1)
        return Sub32(0, a);
    return a / b;
}
inline std::int32_t WidthOf(const Rect& r) {
    return Sub32(r.Right, r.Left);
}
inline std::int32_t HeightOf(const Rect& r) {
    return Sub32(r.Bottom, r.Top);
}

} // namespace appbar_arithmetic
