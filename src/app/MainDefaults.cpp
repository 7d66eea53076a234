#include "MainDefaults.h"

#include "DpiScale.h"

#include <algorithm>

namespace {

Rect Scaled(const Rect& r, int dpi) {
    return {ScaleToDpi(r.Left, dpi), ScaleToDpi(r.Top, dpi), ScaleToDpi(r.Right, dpi),
            ScaleToDpi(r.Bottom, dpi)};
}

} // namespace

Rect DesignBoundsFor(int dpi) {
    return Scaled(Rect{297, 126, 297 + 350, 126 + 298}, dpi);
}

FrameLimits FrameLimitsFor(int dpi, int fw, int fh) {
    // The frame is measured at the DPI already; only the design parts scale.
    const auto s = [dpi](int v) { return ScaleToDpi(v, dpi); };
    return FrameLimits{fw + s(52), fh + s(38), fw + s(37), fw + s(36),
                       fw + s(37), fw + s(36), s(39),      s(38)};
}

FirstRunPlacement FirstRunPlacementFor(int dpi) {
    return FirstRunPlacement{Scaled(Rect{200, 200, 500, 500}, dpi), ScaleToDpi(100, dpi),
                             ScaleToDpi(200, dpi)};
}

FirstRunPlacement FirstRunPlacementFor(int dpi, const Rect& workArea) {
    FirstRunPlacement placement = FirstRunPlacementFor(dpi);
    Rect& r = placement.floatRect;
    if (workArea.Width() <= 0 || workArea.Height() <= 0)
        return placement;
    const int w = std::min(r.Width(), workArea.Width());
    const int h = std::min(r.Height(), workArea.Height());
    const int left = std::clamp(r.Left, workArea.Left, workArea.Right - w);
    const int top = std::clamp(r.Top, workArea.Top, workArea.Bottom - h);
    r = Rect{left, top, left + w, top + h};
    return placement;
}
