#include "MainLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

class RecordingLayout : public IMainLayoutTarget {
public:
    std::vector<std::pair<std::string, int>> calls;
    void InvalidateWindow() override { calls.emplace_back("invalidate", 0); }
    void SetPanelLeft(int v) override { calls.emplace_back("p.Left", v); }
    void SetPanelTop(int v) override { calls.emplace_back("p.Top", v); }
    void SetPanelWidth(int v) override { calls.emplace_back("p.Width", v); }
    void SetPanelHeight(int v) override { calls.emplace_back("p.Height", v); }
    void SetMenuImageLeft(int v) override { calls.emplace_back("imgMenu.Left", v); }
    void SetMenuImageTop(int v) override { calls.emplace_back("imgMenu.Top", v); }
    void SetHelpImageLeft(int v) override { calls.emplace_back("imgHelp.Left", v); }
    void SetHelpImageTop(int v) override { calls.emplace_back("imgHelp.Top", v); }
};

using Calls = std::vector<std::pair<std::string, int>>;

Calls Expected(int l, int t, int w, int h, int helpLeft, int helpTop) {
    return {{"invalidate", 0},
            {"p.Left", l},
            {"p.Top", t},
            {"p.Width", w},
            {"p.Height", h},
            {"imgMenu.Left", 0},
            {"imgMenu.Top", 0},
            {"imgHelp.Left", helpLeft},
            {"imgHelp.Top", helpTop}};
}

TEST(FormResize, LaysOutByEdgeInTheGivenOrder) {
    const struct {
        const char* name;
        int edge, w, h;
        Calls expected;
    } cases[] = {
        {"floating 300x260", LayoutEdge::Float, 300, 260, Expected(13, 0, 287, 260, 0, 13)},
        {"left bar 40x700", LayoutEdge::Left, 40, 700, Expected(0, 13, 40, 687, 13, 0)},
        {"right bar 45x768", LayoutEdge::Right, 45, 768, Expected(0, 13, 45, 755, 13, 0)},
        {"top bar 1024x44", LayoutEdge::Top, 1024, 44, Expected(13, 0, 1011, 44, 0, 13)},
        {"bottom bar 1024x44", LayoutEdge::Bottom, 1024, 44, Expected(13, 0, 1011, 44, 0, 13)},
        {"unknown edge", LayoutEdge::Unknown, 300, 260, {{"invalidate", 0}}},
        {"no edge at all", 6, 300, 260, {{"invalidate", 0}}},
        {"negative", -1, 300, 260, {{"invalidate", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingLayout target;
        FormResize(c.edge, c.w, c.h, target);
        EXPECT_EQ(target.calls, c.expected);
    }
}

// Rasterises the lines as the window system draws them: from the current
// position towards the end point, the end point itself left out.
class PixelCanvas : public IGripCanvas {
public:
    std::map<std::pair<int, int>, int> pixels; // (x, y) -> system colour
    std::vector<int> colours;                  // pen colour of each line

    void SetPenColor(int sysColor) override { pen = sysColor; }
    void MoveTo(int x, int y) override { at = {x, y}; }
    void LineTo(int x, int y) override {
        ASSERT_TRUE(x == at.first || y == at.second) << "grip lines are axis-aligned";
        colours.push_back(pen);
        const int dx = x > at.first ? 1 : (x < at.first ? -1 : 0);
        const int dy = y > at.second ? 1 : (y < at.second ? -1 : 0);
        for (auto p = at; p != std::make_pair(x, y); p.first += dx, p.second += dy) {
            pixels[p] = pen;
        }
        at = {x, y};
    }

    int VisibleIn(int w, int h) const {
        int n = 0;
        for (const auto& [p, colour] : pixels) {
            n += p.first >= 0 && p.first < w && p.second >= 0 && p.second < h ? 1 : 0;
        }
        return n;
    }

private:
    int pen = -1;
    std::pair<int, int> at{0, 0};
};

constexpr int kFace = SysColorBtnFace, kLight = SysColorBtnHighlight, kShadow = SysColorBtnShadow;
const std::vector<int> kLineColours = {kFace,  kLight,  kShadow, kFace,  kLight,  kShadow, kFace,
                                       kLight, kShadow, kFace,   kLight, kShadow, kFace};

// Expected pixels: 13 lines across the bar, each running along from..to
// inclusive; `vertical` lines are columns.
std::map<std::pair<int, int>, int> Lines(bool vertical, int from, int to) {
    std::map<std::pair<int, int>, int> pixels;
    for (int i = 0; i < 13; ++i) {
        for (int a = from; a <= to; ++a) {
            pixels[vertical ? std::make_pair(i, a) : std::make_pair(a, i)] = kLineColours[i];
        }
    }
    return pixels;
}

TEST(FormPaint, DrawsThirteenRidgeLinesBehindTheButtons) {
    const struct {
        const char* name;
        int edge, w, h;
        std::map<std::pair<int, int>, int> expected;
    } cases[] = {
        // Columns 0-12, rows 28 to 258: lines (i, 28) to (i, 259) exclusive.
        {"floating 300x260", LayoutEdge::Float, 300, 260, Lines(true, 28, 258)},
        {"top bar 800x44", LayoutEdge::Top, 800, 44, Lines(true, 28, 42)},
        // Rows 0-12, columns 28 to 38.
        {"left bar 40x700", LayoutEdge::Left, 40, 700, Lines(false, 28, 38)},
        {"right bar 45x700", LayoutEdge::Right, 45, 700, Lines(false, 28, 43)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PixelCanvas canvas;
        FormPaint(c.edge, c.w, c.h, canvas);
        EXPECT_EQ(canvas.colours, kLineColours);
        EXPECT_EQ(canvas.pixels, c.expected);
    }
}

TEST(FormPaint, PaintsNothingForUnknownEdge) {
    for (int edge : {LayoutEdge::Unknown, 6, -1}) {
        SCOPED_TRACE(edge);
        PixelCanvas canvas;
        FormPaint(edge, 300, 260, canvas);
        EXPECT_TRUE(canvas.colours.empty());
        EXPECT_EQ(GripPaintFor(edge, 300, 260), std::nullopt);
    }
}

TEST(FormPaint, ClientOf29PixelsOrLessShowsNoGripPixel) {
    for (int size = 0; size <= 29; ++size) {
        SCOPED_TRACE(size);
        PixelCanvas vertical;
        FormPaint(LayoutEdge::Float, 300, size, vertical);
        EXPECT_EQ(vertical.VisibleIn(300, size), 0);
        PixelCanvas horizontal;
        FormPaint(LayoutEdge::Left, size, 700, horizontal);
        EXPECT_EQ(horizontal.VisibleIn(size, 700), 0);
    }
    PixelCanvas first;
    FormPaint(LayoutEdge::Float, 300, 30, first);
    EXPECT_EQ(first.VisibleIn(300, 30), 13) << "at 30 pixels each line shows one pixel";
}

TEST(PaintGrip, StartsTwoPixelsInAndStopsBeforeTheLastPixel) {
    PixelCanvas canvas;
    PaintGrip(canvas, false, Rect{100, 50, 110, 63});
    EXPECT_EQ(canvas.pixels.size(), 13u * 7u); // columns 102..108
    EXPECT_TRUE(canvas.pixels.count({102, 50}));
    EXPECT_TRUE(canvas.pixels.count({108, 62}));
    EXPECT_FALSE(canvas.pixels.count({109, 50}));
    EXPECT_FALSE(canvas.pixels.count({101, 50}));
}

} // namespace
