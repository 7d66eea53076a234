#pragma once
// The main window's design placement and the docking values derived from it.
// They are design pixels at 96 DPI and scale with the DPI of the monitor the
// window starts on; values read from a stored record are pixels already and
// never pass through here.

#include "Geometry.h"

// The form's designed bounds (left, top, right, bottom) before any setting applies.
Rect DesignBoundsFor(int dpi);

// The limits and steps derived from the frame: fw and fh are the window's
// frame (its size less its client size) at its designed size.
struct FrameLimits {
    int minWidth, minHeight;
    int vertDockSize, horzDockSize;
    int minVertDockSize, minHorzDockSize;
    int horzSizeInc, vertSizeInc;
    friend bool operator==(const FrameLimits&, const FrameLimits&) = default;
};
FrameLimits FrameLimitsFor(int dpi, int frameWidth, int frameHeight);

// What a first run (no stored settings) starts with besides the frame limits.
struct FirstRunPlacement {
    Rect floatRect;
    int horzDockSize, vertDockSize;
    friend bool operator==(const FirstRunPlacement&, const FirstRunPlacement&) = default;
};
FirstRunPlacement FirstRunPlacementFor(int dpi);
// The same with its floating rectangle inside the start monitor's work area
// (at a high scale the scaled design place can reach past it): as large as
// fits, at the nearest place wholly inside.
FirstRunPlacement FirstRunPlacementFor(int dpi, const Rect& workArea);
