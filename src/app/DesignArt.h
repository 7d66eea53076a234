#pragma once
// The program's pictures exist in four sets, each drawn for its own scale:
// 100 % (the design's own pixel art), 125 %, 150 % and 200 %. A picture is
// shown from the largest set that is not larger than the display's scale, so
// it is never stretched; between sets it stays centred in its scaled place.

#include <array>

#include "DpiScale.h"

// The DPI each set is drawn for, smallest first.
inline constexpr std::array<int, 4> kArtSetDpis{96, 120, 144, 192};
// Resource ids of a set: the design picture's id plus this step times the set.
inline constexpr int kArtSetIdStep = 1000;

// The set for a display of the given DPI.
constexpr int ArtSetFor(int dpi) {
    int set = 0;
    for (int i = 0; i < static_cast<int>(kArtSetDpis.size()); ++i)
        if (kArtSetDpis[static_cast<std::size_t>(i)] <= dpi)
            set = i;
    return set;
}

// The resource id of a design picture's art for the DPI.
constexpr int ArtResourceId(int designId, int dpi) {
    return designId + kArtSetIdStep * ArtSetFor(dpi);
}

// The size in pixels of the art for a design size at the DPI.
constexpr int ArtSize(int designPixels, int dpi) {
    return ScaleToDpi(designPixels, kArtSetDpis[static_cast<std::size_t>(ArtSetFor(dpi))]);
}
