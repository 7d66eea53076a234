// The one scaling rule for design sizes, and the docking window's answer to a
// change of the display scale, against the simulated shell.

#include <gtest/gtest.h>

#include "AppBarFakes.h"
#include "DpiScale.h"

using namespace appbar_test;

namespace {

TEST(DpiScale, DesignPixelsAtTheCommonScales) {
    const struct {
        int design, at96, at120, at144, at192;
    } cases[] = {
        {0, 0, 0, 0, 0},        {1, 1, 1, 2, 2},           {2, 2, 3, 3, 4},
        {3, 3, 4, 5, 6},        {12, 12, 15, 18, 24},      {13, 13, 16, 20, 26},
        {16, 16, 20, 24, 32},   {25, 25, 31, 38, 50},      {29, 29, 36, 44, 58},
        {70, 70, 88, 105, 140}, {98, 98, 123, 147, 196},   {200, 200, 250, 300, 400},
        {-1, -1, -1, -2, -2},   {-12, -12, -15, -18, -24}, {-13, -13, -16, -20, -26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.design);
        EXPECT_EQ(ScaleToDpi(c.design, 96), c.at96);
        EXPECT_EQ(ScaleToDpi(c.design, 120), c.at120);
        EXPECT_EQ(ScaleToDpi(c.design, 144), c.at144);
        EXPECT_EQ(ScaleToDpi(c.design, 192), c.at192);
    }
}

TEST(DpiScale, RatioOfTwoScalesAndValuesThatCannotScale) {
    EXPECT_EQ(ScaleBetweenDpis(300, 144, 96), 200);
    EXPECT_EQ(ScaleBetweenDpis(200, 96, 144), 300);
    EXPECT_EQ(ScaleBetweenDpis(201, 192, 96), 101) << "a half rounds away from zero";
    EXPECT_EQ(ScaleBetweenDpis(-201, 192, 96), -101);
    EXPECT_EQ(ScaleBetweenDpis(77, 0, 144), 77) << "no DPI: unchanged";
    EXPECT_EQ(ScaleBetweenDpis(77, 144, -1), 77);
    EXPECT_EQ(ScaleBetweenDpis(2'000'000'000, 96, 192), 2'147'483'647) << "saturates";
    EXPECT_EQ(ScaleBetweenDpis(-2'000'000'000, 96, 192), -2'147'483'647 - 1);
}

// A bar with the main window's first-run values at 96 DPI, on the edge.
void Start(Rig<>& rig, TAppBarEdge edge) {
    TAppBar& bar = rig.bar;
    rig.window.rect = Rect{297, 126, 647, 424};
    rig.window.Handle();
    bar.SetAutoHide(false);
    bar.SetVertDockSize(200);
    bar.SetHorzDockSize(100);
    bar.SetMinVertDockSize(47);
    bar.SetMinHorzDockSize(46);
    bar.SetMinWidth(62);
    bar.SetMinHeight(68);
    bar.SetHorzSizeInc(39);
    bar.SetVertSizeInc(38);
    bar.SetFloatLeft(200);
    bar.SetFloatTop(200);
    bar.SetFloatRight(500);
    bar.SetFloatBottom(500);
    bar.SetEdge(edge);
}

Rect FloatRect(const TAppBar& bar) {
    return {bar.FloatLeft(), bar.FloatTop(), bar.FloatRight(), bar.FloatBottom()};
}

struct DpiChangeTest : ::testing::Test {
    Rig<> rig;
    TAppBar& bar = rig.bar;
    void Start(TAppBarEdge edge) { ::Start(rig, edge); }
};

TEST_F(DpiChangeTest, DesignDerivedSizesScaleByTheRatio) {
    Start(abeLeft);
    bar.DpiChanged(96, 144, Rect{});
    EXPECT_EQ(bar.VertDockSize(), 300);
    EXPECT_EQ(bar.HorzDockSize(), 150);
    EXPECT_EQ(bar.MinVertDockSize(), 71); // 70.5
    EXPECT_EQ(bar.MinHorzDockSize(), 69);
    EXPECT_EQ(bar.MinWidth(), 93);
    EXPECT_EQ(bar.MinHeight(), 102);
    EXPECT_EQ(bar.HorzSizeInc(), 59); // 58.5
    EXPECT_EQ(bar.VertSizeInc(), 57);
    // Limits that come from the screen are pixels of the screen: they stay.
    EXPECT_EQ(bar.MaxVertDockSize(), 512);
    EXPECT_EQ(bar.MaxWidth(), 1024);
}

TEST(DpiChange, DockedBarIsPlacedAgainForItsEdgeAtTheScaledSize) {
    const struct {
        TAppBarEdge edge;
        Rect placed;
    } cases[] = {
        // The simulated shell keeps a taskbar at the bottom: strips end at 740.
        {abeLeft, {0, 0, 300, 740}},
        {abeRight, {724, 0, 1024, 740}},
        {abeTop, {0, 0, 1024, 150}},
        {abeBottom, {0, 590, 1024, 740}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        Rig<> rig;
        Start(rig, c.edge);
        // The suggested rectangle is for floating windows: a bar ignores it.
        rig.bar.DpiChanged(96, 144, Rect{5, 5, 50, 50});
        EXPECT_EQ(rig.window.rect, c.placed);
        EXPECT_EQ(rig.bar.Edge(), c.edge);
        // Floating again later takes the floating size of the new scale.
        EXPECT_EQ(FloatRect(rig.bar), (Rect{200, 200, 650, 650}));
    }
}

TEST_F(DpiChangeTest, FloatingWindowTakesTheSuggestedRectangle) {
    Start(abeFloat);
    const Rect suggested{300, 300, 750, 750};
    bar.DpiChanged(96, 144, suggested);
    EXPECT_EQ(rig.window.rect, suggested);
    EXPECT_EQ(FloatRect(bar), suggested);
    EXPECT_EQ(bar.Edge(), abeFloat);
    // Back at 96 DPI the sizes are the design's again.
    bar.DpiChanged(144, 96, Rect{200, 200, 500, 500});
    EXPECT_EQ(bar.VertDockSize(), 200);
    EXPECT_EQ(bar.HorzSizeInc(), 39);
    EXPECT_EQ(rig.window.rect, (Rect{200, 200, 500, 500}));
}

TEST_F(DpiChangeTest, DuringAMoveTheWindowTakesTheSuggestedRectangleOnly) {
    Start(abeFloat);
    WindowMessage enter{wm::EnterSizeMove, 0, 0, 0};
    bar.HandleMessage(enter);
    bar.DpiChanged(96, 192, Rect{10, 20, 610, 620});
    EXPECT_EQ(rig.window.rect, (Rect{10, 20, 610, 620}));
    EXPECT_EQ(bar.MovingEdge(), abeFloat) << "the move goes on";
    EXPECT_EQ(bar.FloatRight(), 500) << "its end records the place";
    WindowMessage exit{wm::ExitSizeMove, 0, 0, 0};
    bar.HandleMessage(exit);
    EXPECT_EQ(FloatRect(bar), (Rect{10, 20, 610, 620}));
}

// The window system reports the new scale while the bar's own placement
// moves it (a stored place on a monitor of another scale): the stored pixels
// are what the user left, so neither the place nor a size changes.
class PlacedOnAnotherScale : public TAppBar {
public:
    using TAppBar::TAppBar;
    void ApplyCaptionStyle(bool onlyIfFullDrag, TAppBarEdge e) override {
        if (reportChange)
            DpiChanged(96, 144, Rect{0, 0, 10, 10});
        TAppBar::ApplyCaptionStyle(onlyIfFullDrag, e);
    }
    bool reportChange = false;
};

TEST(DpiChange, DuringTheBarsOwnPlacementTheRecordStays) {
    for (TAppBarEdge edge : {abeFloat, abeLeft}) {
        SCOPED_TRACE(edge);
        Rig<PlacedOnAnotherScale> rig;
        rig.window.Handle();
        rig.bar.SetAutoHide(false);
        rig.bar.SetVertDockSize(200);
        rig.bar.SetHorzSizeInc(39);
        rig.bar.SetFloatLeft(1200);
        rig.bar.SetFloatTop(100);
        rig.bar.SetFloatRight(1500);
        rig.bar.SetFloatBottom(400);
        rig.bar.reportChange = true;
        rig.bar.SetEdge(edge);
        EXPECT_EQ(rig.window.rect,
                  edge == abeFloat ? (Rect{1200, 100, 1500, 400}) : (Rect{0, 0, 200, 740}));
        EXPECT_EQ(FloatRect(rig.bar), (Rect{1200, 100, 1500, 400}));
        EXPECT_EQ(rig.bar.VertDockSize(), 200);
        EXPECT_EQ(rig.bar.HorzSizeInc(), 39);
        // A change that comes later, from the user's move, scales as before.
        rig.bar.reportChange = false;
        rig.bar.DpiChanged(96, 144, Rect{1200, 100, 1650, 550});
        EXPECT_EQ(rig.bar.VertDockSize(), 300);
    }
}

} // namespace
