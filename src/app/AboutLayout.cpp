#include "AboutLayout.h"

#include <algorithm>

namespace {

Rect Design(AboutControl control) {
    switch (control) {
    case AboutControl::bOK:
        return {20, 120, 20 + 201, 120 + 25};
    case AboutControl::Panel1:
        return {7, 8, 7 + 228, 8 + 105};
    case AboutControl::p2:
        return {59, 24, 59 + 119, 24 + 30};
    case AboutControl::p1:
        return {59, 24, 59 + 125, 24 + 29};
    case AboutControl::lWeb:
        return {17, 65, 17 + 195, 65 + 15};
    case AboutControl::Image1:
        return {20, 21, 20 + 32, 21 + 32};
    case AboutControl::lEMail:
        return {47, 81, 47 + 136, 81 + 15};
    case AboutControl::Label4:
        return {185, 38, 185 + 20, 38 + 17};
    }
    return {};
}

// Place and size scale separately, so that controls of one design size keep
// one size wherever they lie.
Rect Scaled(const Rect& r, int dpi) {
    const int left = ScaleToDpi(r.Left, dpi), top = ScaleToDpi(r.Top, dpi);
    return {left, top, left + ScaleToDpi(r.Width(), dpi), top + ScaleToDpi(r.Height(), dpi)};
}

constexpr int kVkReturn = 0x0D;
constexpr int kVkEscape = 0x1B;

} // namespace

Rect AboutClientFor(int dpi) {
    return {0, 0, ScaleToDpi(241, dpi), ScaleToDpi(150, dpi)};
}

Rect AboutBoundsFor(AboutControl control, int dpi) {
    return Scaled(Design(control), dpi);
}

Rect WholeTextBounds(const Rect& place, Point textExtent) {
    return {place.Left, place.Top, place.Left + std::max(place.Width(), textExtent.x),
            place.Top + std::max(place.Height(), textExtent.y)};
}

AboutFont AboutFontFor(AboutFontRole role, int dpi) {
    const auto px = [dpi](int design) { return -ScaleToDpi(design, dpi); };
    switch (role) {
    case AboutFontRole::Box:
        return {"宋体", px(12), false, false};
    case AboutFontRole::EnglishName:
        return {"Arial", px(25), true, false};
    case AboutFontRole::ChineseName:
        return {"楷体_GB2312", px(29), true, false};
    case AboutFontRole::Link:
        return {"Arial", px(12), true, true};
    case AboutFontRole::Version:
        return {"Arial Black", px(12), false, false};
    }
    return {};
}

bool ClosesAboutBox(int virtualKey) {
    return virtualKey == kVkReturn || virtualKey == kVkEscape;
}
