#pragma once
// The edges of the screen a window can dock at, and floating: the docking
// window's record stores one as a byte, the main window lays itself out by it.

#include <cstdint>

enum TAppBarEdge : std::uint8_t {
    abeLeft = 0, // the first four are the shell's ABE_* numbers
    abeTop = 1,
    abeRight = 2,
    abeBottom = 3,
    abeUnknown = 4,
    abeFloat = 5,
};

constexpr bool IsDockingEdge(TAppBarEdge e) {
    return e <= abeBottom;
}
