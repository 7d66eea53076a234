#include "MainLayout.h"

#include <algorithm>

namespace {

enum class Bar { AlongTop, DownLeft };

std::optional<Bar> BarFor(int edge) {
    switch (edge) {
    case LayoutEdge::Left:
    case LayoutEdge::Right:
        return Bar::AlongTop; // a tall, narrow bar
    case LayoutEdge::Top:
    case LayoutEdge::Bottom:
    case LayoutEdge::Float:
        return Bar::DownLeft;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<MainLayout> LayoutFor(int edge, int clientWidth, int clientHeight, int dpi) {
    const std::optional<Bar> bar = BarFor(edge);
    if (!bar) {
        return std::nullopt;
    }
    const int grip = ScaleToDpi(GripBarSize, dpi);
    if (*bar == Bar::AlongTop) {
        return MainLayout{{0, grip, clientWidth, clientHeight}, {0, 0}, {grip, 0}};
    }
    return MainLayout{{grip, 0, clientWidth, clientHeight}, {0, 0}, {0, grip}};
}

PanelLayout PanelLayoutFor(const Rect& r, int adverHeight, int dpi) {
    const int splitter = ScaleToDpi(SplitterHeight, dpi);
    const int adver = std::max(0, std::min(adverHeight, r.Height() - splitter));
    const int listHeight = std::max(0, r.Height() - adver - splitter);
    const int splitterTop = r.Top + listHeight;
    return PanelLayout{{r.Left, r.Top, r.Right, splitterTop},
                       {r.Left, splitterTop, r.Right, splitterTop + splitter},
                       {r.Left, splitterTop + splitter, r.Right, splitterTop + splitter + adver}};
}

Point WindowMenuPoint(int dpi) {
    return Point{-1, ScaleToDpi(ImageButtonSize, dpi)};
}

void FormResize(int edge, int clientWidth, int clientHeight, IMainLayoutTarget& target, int dpi) {
    target.InvalidateWindow();
    const std::optional<MainLayout> layout = LayoutFor(edge, clientWidth, clientHeight, dpi);
    if (!layout) {
        return;
    }
    target.SetPanelLeft(layout->panel.Left);
    target.SetPanelTop(layout->panel.Top);
    target.SetPanelWidth(layout->panel.Width());
    target.SetPanelHeight(layout->panel.Height());
    target.SetMenuImageLeft(layout->menuImage.x);
    target.SetMenuImageTop(layout->menuImage.y);
    target.SetHelpImageLeft(layout->helpImage.x);
    target.SetHelpImageTop(layout->helpImage.y);
}

std::optional<GripPaint> GripPaintFor(int edge, int clientWidth, int clientHeight, int dpi) {
    const std::optional<Bar> bar = BarFor(edge);
    if (!bar) {
        return std::nullopt;
    }
    const int grip = ScaleToDpi(GripBarSize, dpi);
    // The two image buttons at the start of the grip bar.
    const int buttons = 2 * ScaleToDpi(ImageButtonSize, dpi);
    if (*bar == Bar::AlongTop) {
        return GripPaint{false, {buttons, 0, clientWidth, grip}};
    }
    return GripPaint{true, {0, buttons, grip, clientHeight}};
}

void PaintGrip(IGripCanvas& canvas, bool vertical, const Rect& rect, int dpi) {
    static constexpr int kColors[3] = {SysColorBtnFace, SysColorBtnHighlight, SysColorBtnShadow};
    const int start = ScaleToDpi(2, dpi);
    const int end = ScaleToDpi(1, dpi);
    for (int i = 0; i < GripBarSize; ++i) {
        canvas.SetPenColor(kColors[i % 3]);
        // A design line is as many device lines thick as the scale makes it.
        for (int d = ScaleToDpi(i, dpi); d < ScaleToDpi(i + 1, dpi); ++d) {
            if (vertical) {
                canvas.MoveTo(rect.Left + d, rect.Top + start);
                canvas.LineTo(rect.Left + d, rect.Bottom - end);
            } else {
                canvas.MoveTo(rect.Left + start, rect.Top + d);
                canvas.LineTo(rect.Right - end, rect.Top + d);
            }
        }
    }
}

void FormPaint(int edge, int clientWidth, int clientHeight, IGripCanvas& canvas, int dpi) {
    if (const std::optional<GripPaint> grip = GripPaintFor(edge, clientWidth, clientHeight, dpi)) {
        PaintGrip(canvas, grip->vertical, grip->rect, dpi);
    }
}
