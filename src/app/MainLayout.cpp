#include "MainLayout.h"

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

// Width of the two image buttons at the start of the grip bar.
constexpr int kButtonsLength = 2 * GripBarSize;

} // namespace

std::optional<MainLayout> LayoutFor(int edge, int clientWidth, int clientHeight) {
    const std::optional<Bar> bar = BarFor(edge);
    if (!bar) {
        return std::nullopt;
    }
    if (*bar == Bar::AlongTop) {
        return MainLayout{{0, GripBarSize, clientWidth, clientHeight}, {0, 0}, {GripBarSize, 0}};
    }
    return MainLayout{{GripBarSize, 0, clientWidth, clientHeight}, {0, 0}, {0, GripBarSize}};
}

void FormResize(int edge, int clientWidth, int clientHeight, IMainLayoutTarget& target) {
    target.InvalidateWindow();
    const std::optional<MainLayout> layout = LayoutFor(edge, clientWidth, clientHeight);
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

std::optional<GripPaint> GripPaintFor(int edge, int clientWidth, int clientHeight) {
    const std::optional<Bar> bar = BarFor(edge);
    if (!bar) {
        return std::nullopt;
    }
    if (*bar == Bar::AlongTop) {
        return GripPaint{false, {kButtonsLength, 0, clientWidth, GripBarSize}};
    }
    return GripPaint{true, {0, kButtonsLength, GripBarSize, clientHeight}};
}

void PaintGrip(IGripCanvas& canvas, bool vertical, const Rect& rect) {
    static constexpr int kColors[3] = {SysColorBtnFace, SysColorBtnHighlight, SysColorBtnShadow};
    for (int i = 0; i < GripBarSize; ++i) {
        canvas.SetPenColor(kColors[i % 3]);
        if (vertical) {
            canvas.MoveTo(rect.Left + i, rect.Top + 2);
            canvas.LineTo(rect.Left + i, rect.Bottom - 1);
        } else {
            canvas.MoveTo(rect.Left + 2, rect.Top + i);
            canvas.LineTo(rect.Right - 1, rect.Top + i);
        }
    }
}

void FormPaint(int edge, int clientWidth, int clientHeight, IGripCanvas& canvas) {
    if (const std::optional<GripPaint> grip = GripPaintFor(edge, clientWidth, clientHeight)) {
        PaintGrip(canvas, grip->vertical, grip->rect);
    }
}
