// Auto-hide positions, the slide animation and the periodic hover check.

#include <gtest/gtest.h>

#include "AppBarFakes.h"

using namespace appbar_test;

namespace {

struct AutoHideTest : ::testing::Test {
    Rig<> rig;
    FakeWindow& window = rig.window;
    TAppBar& bar = rig.bar;

    // An auto-hide bar at the edge; the placement leaves it hidden.
    void AutoHideBar(TAppBarEdge e, int dockSize) {
        window.Handle();
        bar.SetVertDockSize(dockSize);
        bar.SetHorzDockSize(dockSize);
        bar.SetAutoHide(true);
        bar.SetEdge(e);
        window.ClearRecords();
    }
    std::vector<int> FrameLefts() const {
        std::vector<int> xs;
        for (const PosCall& p : window.positions)
            if (p.flags == (swp::NoZOrder | swp::NoActivate | swp::FrameChanged))
                xs.push_back(p.x);
        return xs;
    }
};

TEST_F(AutoHideTest, ShownAndHiddenPositionsFromTheScreenCorner) {
    struct Case {
        TAppBarEdge edge;
        int size;
        Rect shown;
        Rect hidden;
    };
    const Case cases[] = {
        {abeLeft, 200, {0, 0, 200, 768}, {-198, 0, 2, 768}},
        {abeRight, 200, {824, 0, 1024, 768}, {1022, 0, 1222, 768}},
        {abeBottom, 100, {0, 668, 1024, 768}, {0, 766, 1024, 866}},
        {abeTop, 100, {0, 0, 1024, 100}, {0, -98, 1024, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.edge));
        AutoHideBar(c.edge, c.size);
        EXPECT_EQ(window.rect, c.hidden) << "a new auto-hide bar starts hidden";
        Rect r{5, 5, 5 + c.shown.Width(), 5 + c.shown.Height()};
        EXPECT_TRUE(bar.AutoHideRect(true, r));
        EXPECT_EQ(r, c.shown);
        EXPECT_TRUE(bar.AutoHideRect(false, r));
        EXPECT_EQ(r, c.hidden);
        bar.ShowAutoHideBar(true);
        EXPECT_EQ(window.rect, c.shown);
        EXPECT_TRUE(bar.AutoHideShown());
        bar.ReapplyEdge();
        EXPECT_EQ(window.rect, c.shown) << "placement keeps the shown state";
        bar.ShowAutoHideBar(false);
        EXPECT_EQ(window.rect, c.hidden);
        EXPECT_FALSE(bar.AutoHideShown());
    }
}

TEST_F(AutoHideTest, NoAutoHideBarNoRectangle) {
    window.Handle();
    const Rect original{1, 2, 3, 4};
    Rect r = original;
    bar.SetAutoHide(true);
    EXPECT_FALSE(bar.AutoHideRect(true, r)) << "floating";
    bar.SetEdge(abeUnknown);
    EXPECT_FALSE(bar.AutoHideRect(true, r)) << "unknown";
    bar.SetAutoHide(false);
    bar.SetEdge(abeLeft);
    EXPECT_FALSE(bar.AutoHideRect(false, r)) << "auto-hide off";
    EXPECT_EQ(r, original);

    // Asking an ordinary bar to hide marks it shown and leaves it in place.
    const Rect where = window.rect;
    window.ClearRecords();
    bar.ShowAutoHideBar(false);
    EXPECT_TRUE(bar.AutoHideShown());
    EXPECT_EQ(window.rect, where);
    EXPECT_TRUE(window.bounds.empty());
    // Becoming an auto-hide bar later puts it at the shown position.
    bar.SetVertDockSize(200);
    bar.SetAutoHide(true);
    bar.ReapplyEdge();
    EXPECT_EQ(window.rect, (Rect{0, 0, 200, 768}));
}

TEST_F(AutoHideTest, SlideFramesFollowTheElapsedTime) {
    AutoHideBar(abeLeft, 200);
    bar.ShowAutoHideBar(true);
    window.ClearRecords();
    rig.system.tick = 5000;
    rig.system.tickStep = 100;
    const int updatesBefore = window.updates;
    bar.ShowAutoHideBar(false); // from left 0 to left -198 in 400 ms
    // Frames at 0, 100, 200, 300 ms: 0 - e * 198 / 400, truncated toward zero.
    EXPECT_EQ(FrameLefts(), (std::vector<int>{0, -49, -99, -148}));
    EXPECT_EQ(window.updates - updatesBefore, 4);
    for (const PosCall& p : window.positions) {
        EXPECT_EQ(p.insertAfter, 0);
        EXPECT_EQ(p.flags, 0x34u);
        EXPECT_EQ(p.cx, 200);
        EXPECT_EQ(p.cy, 768);
    }
    EXPECT_EQ(window.bounds, (std::vector<Rect>{{-198, 0, 2, 768}}));
}

TEST_F(AutoHideTest, SlideSizesChangeToo) {
    window.Handle();
    rig.system.tickStep = 100;
    window.ClearRecords();
    window.rect = Rect{100, 100, 400, 500}; // 300 x 400
    bar.SlideTo(Rect{0, 0, 100, 800});      // 100 x 800
    ASSERT_EQ(window.positions.size(), 4u);
    const PosCall& second = window.positions[1]; // e = 100 of 400
    EXPECT_EQ(second.x, 100 - 100 * 100 / 400);
    EXPECT_EQ(second.y, 100 - 100 * 100 / 400);
    EXPECT_EQ(second.cx, 300 - 100 * 200 / 400);
    EXPECT_EQ(second.cy, 400 - 100 * -400 / 400);
    EXPECT_EQ(window.rect, (Rect{0, 0, 100, 800}));
}

TEST_F(AutoHideTest, SlideJumpsWhenAnimationIsOffOrTheClockWraps) {
    struct Case {
        const char* what;
        bool effect;
        bool full;
        int slideTime;
        std::uint32_t start;
    };
    const Case cases[] = {
        {"slide effect off", false, true, 400, 1000},
        {"full-window dragging off", true, false, 400, 1000},
        {"slide time 0", true, true, 0, 1000},
        {"negative slide time", true, true, -10, 1000},
        {"start + T wraps", true, true, 400, 0xFFFFFF00u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.Handle();
        window.rect = Rect{0, 0, 200, 768};
        window.ClearRecords();
        bar.SetSlideEffect(c.effect);
        rig.system.dragFullWindows = c.full;
        bar.SetSlideTime(c.slideTime);
        rig.system.tick = c.start;
        bar.SlideTo(Rect{-198, 0, 2, 768});
        EXPECT_TRUE(window.positions.empty());
        EXPECT_EQ(window.bounds, (std::vector<Rect>{{-198, 0, 2, 768}}));
    }
}

TEST_F(AutoHideTest, SlideToTheCurrentBoundsDrawsNoFrames) {
    window.Handle();
    window.ClearRecords();
    const int ticks = rig.system.tickCalls;
    bar.SlideTo(window.rect);
    EXPECT_TRUE(window.positions.empty());
    EXPECT_EQ(rig.system.tickCalls, ticks);
    EXPECT_EQ(window.bounds.size(), 1u);
}

TEST_F(AutoHideTest, SlideNearTheTopOfTheClockStillEnds) {
    window.Handle();
    window.rect = Rect{0, 0, 200, 768};
    window.ClearRecords();
    rig.system.tick = 0xFFFFFE00u; // start + 400 stays below the top
    bar.SlideTo(Rect{-198, 0, 2, 768});
    EXPECT_EQ(FrameLefts(), (std::vector<int>{0, -49, -99, -148}));
}

TEST_F(AutoHideTest, HoverMarginAroundTheShownBar) {
    AutoHideBar(abeLeft, 200);
    bar.ShowAutoHideBar(true);
    ASSERT_EQ(window.rect, (Rect{0, 0, 200, 768}));
    ASSERT_EQ(window.timers.size(), 1u);
    struct Case {
        int x, y;
        bool staysOut;
    };
    // The margin is 2 x 4 pixels: (-8, -8, 208, 776), right and bottom exclusive.
    for (Case c :
         {Case{207, 300, true}, Case{208, 300, false}, Case{100, 775, true}, Case{100, 776, false},
          Case{-8, 0, true}, Case{-9, 0, false}, Case{-600, -600, false}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        bar.ShowAutoHideBar(true);
        rig.system.SetMessagePos(c.x, c.y);
        window.FireTimers();
        EXPECT_EQ(bar.AutoHideShown(), c.staysOut);
        EXPECT_EQ(window.rect.Left, c.staysOut ? 0 : -198);
    }
}

TEST_F(AutoHideTest, ActiveBarStaysOutUntilDeactivated) {
    AutoHideBar(abeLeft, 200);
    bar.ShowAutoHideBar(true);
    window.active = true;
    rig.system.SetMessagePos(900, 400);
    window.FireTimers();
    EXPECT_TRUE(bar.AutoHideShown());
    EXPECT_EQ(window.rect.Left, 0);
    window.Send(wm::Activate, wa::Inactive, 0);
    EXPECT_FALSE(bar.AutoHideShown());
    EXPECT_EQ(window.rect.Left, -198);
}

TEST_F(AutoHideTest, MouseOnTheStripBringsTheBarOut) {
    AutoHideBar(abeRight, 200);
    ASSERT_EQ(window.rect.Left, 1022);
    EXPECT_TRUE(window.Send(wm::NcMouseMove, ht::Border, 0));
    EXPECT_EQ(window.rect, (Rect{824, 0, 1024, 768}));
    EXPECT_TRUE(bar.AutoHideShown());
    EXPECT_EQ(window.defaultHandled.back(), wm::NcMouseMove);
    // Again on a shown bar: the same bounds, no animation.
    window.ClearRecords();
    window.Send(wm::NcMouseMove, ht::Border, 0);
    EXPECT_TRUE(window.positions.empty());
    EXPECT_EQ(window.bounds, (std::vector<Rect>{{824, 0, 1024, 768}}));
}

TEST_F(AutoHideTest, TimerIntervalFollowsSlideTime) {
    bar.SetSlideTime(250);
    window.Handle();
    EXPECT_EQ(bar.AutoHideTimer()->Interval(), 250);
    bar.SetSlideTime(600);
    EXPECT_EQ(bar.AutoHideTimer()->Interval(), 600);
    EXPECT_EQ(bar.SlideTime(), 600);
}

} // namespace
