// Moving and sizing by the user: the edge proposed for the cursor, the drag
// rectangle, the size steps, the hit test and the size limits.

#include <gtest/gtest.h>

#include "AppBarFakes.h"

using namespace appbar_test;

namespace {

struct MovingTest : ::testing::Test {
    Rig<> rig;
    FakeWindow& window = rig.window;
    FakeSystem& system = rig.system;
    TAppBar& bar = rig.bar;

    void SetUp() override { window.Handle(); }

    void Moving(Rect& r, int x, int y) {
        system.SetMessagePos(x, y);
        WindowMessage m{wm::Moving, 0, reinterpret_cast<std::intptr_t>(&r), 0};
        ASSERT_TRUE(bar.HandleMessage(m));
        EXPECT_EQ(m.result, 0);
    }
    Rect Sizing(int side, Rect r) {
        WindowMessage m{wm::Sizing, static_cast<std::uintptr_t>(side),
                        reinterpret_cast<std::intptr_t>(&r), 0};
        EXPECT_TRUE(bar.HandleMessage(m));
        return r;
    }
    int HitTest(int x, int y, std::intptr_t defaultHit) {
        window.defaultHitTest = defaultHit;
        const auto pos = (static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16) |
                         static_cast<std::uint16_t>(x);
        WindowMessage m{wm::NcHitTest, 0, static_cast<std::intptr_t>(pos), 0};
        EXPECT_TRUE(bar.HandleMessage(m));
        return static_cast<int>(m.result);
    }
    MinMaxInfo MinMax() {
        MinMaxInfo info;
        info.ptMaxSize = Point{11, 12};
        info.ptMaxPosition = Point{13, 14};
        WindowMessage m{wm::GetMinMaxInfo, 0, reinterpret_cast<std::intptr_t>(&info), 0};
        EXPECT_TRUE(bar.HandleMessage(m));
        EXPECT_EQ(info.ptMaxSize, (Point{11, 12}));
        EXPECT_EQ(info.ptMaxPosition, (Point{13, 14}));
        return info;
    }
    Rect Float() const {
        return Rect{bar.FloatLeft(), bar.FloatTop(), bar.FloatRight(), bar.FloatBottom()};
    }
};

/*  1024 x 768, work area (0, 0, 1024, 740), inner area (16, 16, 1008, 724):
    +--------------------------+
    |\          top           /|
    |  \  +--------------+  /  |
    |left | inner: float |right|
    |  /  +--------------+  \  |
    |/        bottom          \|
    +--------------------------+        */
TEST_F(MovingTest, EdgeFromPointWithAllFlags) {
    struct Case {
        Point p;
        TAppBarEdge expected;
    };
    const Case cases[] = {
        {{16, 300}, abeFloat},   {{15, 300}, abeLeft},    {{512, 5}, abeTop},
        {{1010, 700}, abeRight}, {{600, 760}, abeBottom}, {{0, 0}, abeLeft},
        {{512, 384}, abeFloat},  {{1007, 300}, abeFloat}, {{1008, 300}, abeRight},
        {{512, 723}, abeFloat},  {{512, 724}, abeBottom}, {{1023, 767}, abeRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(bar.EdgeFromPoint(TAppBarFlags::All(), c.p), c.expected);
    }
}

TEST_F(MovingTest, EdgeFromPointWithoutFloatingUsesTheDiagonals) {
    const TAppBarFlags edges{abfAllowLeft, abfAllowTop, abfAllowRight, abfAllowBottom};
    struct Case {
        Point p;
        TAppBarEdge expected;
    };
    const Case cases[] = {
        {{512, 384}, abeRight}, // the exact centre
        {{16, 300}, abeLeft},    {{512, 100}, abeTop},
        {{512, 700}, abeBottom}, {{0, 0}, abeLeft}, // on the diagonal
        {{1024, 0}, abeRight},   {{1, 0}, abeTop},
        {{40000, 384}, abeLeft}, // the difference is taken as a signed 16-bit number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(bar.EdgeFromPoint(edges, c.p), c.expected);
    }
}

TEST_F(MovingTest, EdgeFromPointFallsBackWhenTheEdgeIsNotAllowed) {
    const TAppBarFlags leftRight{abfAllowLeft, abfAllowRight};
    bar.SetEdge(abeLeft);
    EXPECT_EQ(bar.EdgeFromPoint(leftRight, {512, 5}), abeLeft) << "the record's edge";
    bar.SetEdge(abeRight);
    EXPECT_EQ(bar.EdgeFromPoint(leftRight, {512, 5}), abeRight);
    EXPECT_EQ(bar.EdgeFromPoint(leftRight, {5, 384}), abeLeft);
    const TAppBarFlags leftRightFloat{abfAllowLeft, abfAllowRight, abfAllowFloat};
    EXPECT_EQ(bar.EdgeFromPoint(leftRightFloat, {512, 5}), abeFloat);
    EXPECT_EQ(bar.EdgeFromPoint(TAppBarFlags{abfAllowFloat}, {0, 0}), abeFloat)
        << "no docking edge allowed";
}

TEST_F(MovingTest, DraggingABarOffReshapesToTheFloatingSizeUnderTheCursor) {
    bar.SetFloatLeft(10), bar.SetFloatTop(20), bar.SetFloatRight(310), bar.SetFloatBottom(320);
    bar.SetEdge(abeLeft);
    window.Send(wm::EnterSizeMove);
    EXPECT_EQ(bar.MovingEdge(), abeLeft);
    Rect r = window.rect;
    Moving(r, 500, 400);
    EXPECT_EQ(r, (Rect{350, 400, 650, 700}));
    EXPECT_EQ(bar.MovingEdge(), abeFloat);
    EXPECT_EQ(bar.Edge(), abeFloat) << "Edge reports the proposal";
    EXPECT_EQ(bar.Record().Edge, abeLeft);
    EXPECT_EQ(window.Style() & 0x00C80000u, 0x00C80000u) << "caption appears at once";

    // Already floating: the system's rectangle stays as it is.
    r = Rect{360, 410, 660, 710};
    Moving(r, 510, 410);
    EXPECT_EQ(r, (Rect{360, 410, 660, 710}));

    // Back to an edge: the docked rectangle of that edge, caption gone.
    Moving(r, 1020, 400);
    EXPECT_EQ(bar.MovingEdge(), abeRight);
    EXPECT_EQ(r, (Rect{1024 - 32, 0, 1024, 740}));
    EXPECT_EQ(window.Style() & 0x00C80000u, 0u);
}

TEST_F(MovingTest, OddFloatingWidthHalvesTowardZero) {
    bar.SetFloatLeft(0), bar.SetFloatTop(0), bar.SetFloatRight(301), bar.SetFloatBottom(50);
    bar.SetEdge(abeTop);
    window.Send(wm::EnterSizeMove);
    Rect r = window.rect;
    Moving(r, 500, 400);
    EXPECT_EQ(r, (Rect{350, 400, 651, 450}));
}

TEST_F(MovingTest, CtrlFloatsOnlyWhenFloatingIsAllowed) {
    bar.SetEdge(abeBottom);
    window.Send(wm::EnterSizeMove);
    system.keyState[vk::Control] = static_cast<std::int16_t>(0x8000);
    Rect r = window.rect;
    Moving(r, 0, 300); // at the very edge of the screen
    EXPECT_EQ(bar.MovingEdge(), abeFloat);

    bar.SetFlags(TAppBarFlags{abfAllowLeft, abfAllowTop, abfAllowRight, abfAllowBottom});
    Moving(r, 0, 300);
    EXPECT_EQ(bar.MovingEdge(), abeLeft);
    system.keyState[vk::Control] = 1; // toggled, not down
    bar.SetFlags(TAppBarFlags::All());
    Moving(r, 0, 300);
    EXPECT_EQ(bar.MovingEdge(), abeLeft);
}

TEST_F(MovingTest, CaptionDuringADragWaitsForFullWindowDragging) {
    bar.SetEdge(abeLeft);
    system.dragFullWindows = false;
    window.Send(wm::EnterSizeMove);
    Rect r = window.rect;
    Moving(r, 500, 400);
    EXPECT_EQ(bar.MovingEdge(), abeFloat);
    EXPECT_EQ(window.Style() & 0x00C80000u, 0u);
}

TEST_F(MovingTest, PlacementDuringADragUsesTheProposedEdgeForTheRectangle) {
    bar.SetVertDockSize(200);
    bar.SetHorzDockSize(50);
    bar.SetEdge(abeLeft);
    window.Send(wm::EnterSizeMove);
    Rect r = window.rect;
    Moving(r, 512, 3);
    ASSERT_EQ(bar.MovingEdge(), abeTop);
    rig.shell.calls.clear();
    bar.SetEdge(abeLeft);
    const std::vector<ShellCall>& calls = rig.shell.calls;
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].message, abm::QueryPos);
    EXPECT_EQ(calls[0].sent.uEdge, abeTop);
    EXPECT_EQ(calls[1].message, abm::SetPos);
    EXPECT_EQ(calls[1].sent.uEdge, abeLeft) << "the stored edge";
    EXPECT_EQ(calls[1].sent.rc, (Rect{0, 0, 1024, 50}));
    EXPECT_EQ(bar.Edge(), abeTop) << "still the proposal";

    // Placing again during the drag writes the proposal.
    bar.ReapplyEdge();
    EXPECT_EQ(bar.Record().Edge, abeTop);
}

TEST_F(MovingTest, SizeStepsCountFromTheMinimum) {
    bar.SetMinWidth(60);
    bar.SetHorzSizeInc(39);
    EXPECT_EQ(Sizing(wmsz::Right, {100, 100, 250, 300}), (Rect{100, 100, 238, 300}));
    EXPECT_EQ(Sizing(wmsz::Right, {100, 100, 270, 300}), (Rect{100, 100, 277, 300}));
    EXPECT_EQ(Sizing(wmsz::Right, {100, 100, 130, 300}), (Rect{100, 100, 160, 300}))
        << "below the minimum: the minimum";
    bar.SetMinWidth(0);
    bar.SetHorzSizeInc(10);
    EXPECT_EQ(Sizing(wmsz::Right, {0, 0, 155, 10}).Right, 160) << "a tie goes to the larger";
    EXPECT_EQ(Sizing(wmsz::Right, {0, 0, 154, 10}).Right, 150);
    bar.SetHorzSizeInc(0);
    EXPECT_EQ(Sizing(wmsz::Right, {0, 0, 154, 10}).Right, 154) << "step 0 leaves the width";
}

TEST_F(MovingTest, SizingMovesTheDraggedSides) {
    bar.SetHorzSizeInc(10);
    bar.SetVertSizeInc(10);
    const Rect r{100, 100, 254, 347}; // snaps to 150 x 250
    struct Case {
        int side;
        Rect expected;
    };
    const Case cases[] = {
        {wmsz::Left, {104, 100, 254, 347}},
        {wmsz::Right, {100, 100, 250, 347}},
        {wmsz::Top, {100, 97, 254, 347}},
        {wmsz::TopLeft, {104, 97, 254, 347}},
        {wmsz::TopRight, {100, 97, 250, 347}},
        {wmsz::Bottom, {100, 100, 254, 350}},
        {wmsz::BottomLeft, {104, 100, 254, 350}},
        {wmsz::BottomRight, {100, 100, 250, 350}},
        {0, r},
        {9, r},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        EXPECT_EQ(Sizing(c.side, r), c.expected);
    }
}

TEST_F(MovingTest, DockedBarSizesFromTheDockMinimum) {
    bar.SetMinWidth(1000); // not used while docked
    bar.SetMinVertDockSize(20);
    bar.SetHorzSizeInc(25);
    bar.SetEdge(abeLeft);
    EXPECT_EQ(Sizing(wmsz::Right, {0, 0, 150, 740}).Right, 145); // 20 + 25 * 5
}

TEST_F(MovingTest, FloatingHitTestTable) {
    // Expected code per default code for (HI, VI) = (0,0), (0,5), (5,0), (5,5).
    struct Row {
        int h;
        std::array<int, 4> expected;
    };
    const Row rows[] = {
        {ht::Left, {ht::Border, ht::Border, ht::Left, ht::Left}},
        {ht::Right, {ht::Border, ht::Border, ht::Right, ht::Right}},
        {ht::Top, {ht::Border, ht::Top, ht::Border, ht::Top}},
        {ht::Bottom, {ht::Border, ht::Bottom, ht::Border, ht::Bottom}},
        {ht::TopLeft, {ht::Border, ht::Top, ht::Left, ht::TopLeft}},
        {ht::TopRight, {ht::Border, ht::Top, ht::Right, ht::TopRight}},
        {ht::BottomLeft, {ht::Border, ht::Bottom, ht::Left, ht::BottomLeft}},
        {ht::BottomRight, {ht::Border, ht::Bottom, ht::Right, ht::BottomRight}},
        {ht::Caption, {ht::Caption, ht::Caption, ht::Caption, ht::Caption}},
        {ht::Client, {ht::Client, ht::Client, ht::Client, ht::Client}},
        {ht::Border, {ht::Border, ht::Border, ht::Border, ht::Border}},
    };
    const std::array<std::pair<int, int>, 4> steps{{{0, 0}, {0, 5}, {5, 0}, {5, 5}}};
    ASSERT_EQ(bar.Edge(), abeFloat);
    for (std::size_t s = 0; s < steps.size(); ++s) {
        bar.SetHorzSizeInc(steps[s].first);
        bar.SetVertSizeInc(steps[s].second);
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message()
                         << "HI " << steps[s].first << " VI " << steps[s].second << " h " << row.h);
            EXPECT_EQ(HitTest(200, 200, row.h), row.expected[s]);
        }
    }
}

TEST_F(MovingTest, DockedBarSizesOnlyAtItsInnerSide) {
    struct Case {
        TAppBarEdge edge;
        Point inner;   // beyond the client area toward the middle
        Point outer;   // on the frame elsewhere
        int innerCode; // what the inner side reports
    };
    bar.SetVertDockSize(200);
    bar.SetHorzDockSize(100);
    for (Case c : {Case{abeLeft, {198, 300}, {1, 300}, ht::Right},
                   Case{abeTop, {500, 98}, {500, 1}, ht::Bottom},
                   Case{abeRight, {825, 300}, {1022, 300}, ht::Left},
                   Case{abeBottom, {500, 641}, {500, 738}, ht::Top}}) {
        SCOPED_TRACE(static_cast<int>(c.edge));
        bar.SetHorzSizeInc(1);
        bar.SetVertSizeInc(1);
        bar.SetEdge(c.edge);
        for (int h = ht::Left; h <= ht::BottomRight; ++h) {
            EXPECT_EQ(HitTest(c.inner.x, c.inner.y, h), c.innerCode) << h;
            EXPECT_EQ(HitTest(c.outer.x, c.outer.y, h), ht::Border) << h;
        }
        EXPECT_EQ(HitTest(c.inner.x, c.inner.y, ht::Caption), ht::Caption);
        // A zero step in the bar's own direction stops all sizing.
        const bool vertical = c.edge == abeLeft || c.edge == abeRight;
        (vertical ? bar.SetHorzSizeInc(0) : bar.SetVertSizeInc(0));
        EXPECT_EQ(HitTest(c.inner.x, c.inner.y, ht::Left), ht::Border);
        // A zero step in the other direction does not.
        bar.SetHorzSizeInc(vertical ? 1 : 0);
        bar.SetVertSizeInc(vertical ? 0 : 1);
        EXPECT_EQ(HitTest(c.inner.x, c.inner.y, ht::Left), c.innerCode);
    }
}

TEST_F(MovingTest, UnknownEdgeKeepsTheDefaultHitTest) {
    bar.SetEdge(abeUnknown);
    bar.SetHorzSizeInc(0);
    bar.SetVertSizeInc(0);
    EXPECT_EQ(HitTest(10, 10, ht::TopLeft), ht::TopLeft);
}

TEST_F(MovingTest, PrimaryButtonOnAFreeSpotMovesTheWindow) {
    window.childControls.push_back(Rect{150, 150, 200, 180});
    struct Case {
        bool swapped;
        int downKey;
        Point p;
        int expected;
    };
    const Case cases[] = {
        {false, vk::LButton, {300, 300}, ht::Caption}, {false, 0, {300, 300}, ht::Client},
        {false, vk::RButton, {300, 300}, ht::Client},  {true, vk::RButton, {300, 300}, ht::Caption},
        {true, vk::LButton, {300, 300}, ht::Client},   {false, vk::LButton, {160, 160}, ht::Client},
    };
    for (TAppBarEdge edge : {abeFloat, abeLeft}) {
        bar.SetEdge(edge);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << int(edge) << " swapped " << c.swapped << " key "
                                            << c.downKey << " at " << c.p.x);
            system.metrics[sm::SwapButton] = c.swapped ? 1 : 0;
            system.asyncKeyState.clear();
            if (c.downKey)
                system.asyncKeyState[c.downKey] = static_cast<std::int16_t>(0x8001);
            EXPECT_EQ(HitTest(c.p.x, c.p.y, ht::Client), c.expected);
        }
    }
    system.asyncKeyState[vk::LButton] = 1; // pressed since the last call, not down now
    system.metrics[sm::SwapButton] = 0;
    EXPECT_EQ(HitTest(300, 300, ht::Client), ht::Client);
}

TEST_F(MovingTest, TrackingSizesByEdge) {
    bar.SetMinWidth(50), bar.SetMinHeight(60), bar.SetMaxWidth(700), bar.SetMaxHeight(600);
    bar.SetMinVertDockSize(20), bar.SetMinHorzDockSize(25);
    bar.SetMaxVertDockSize(300), bar.SetMaxHorzDockSize(200);
    struct Case {
        TAppBarEdge edge;
        Point min;
        Point max;
    };
    for (Case c :
         {Case{abeFloat, {50, 60}, {700, 600}}, Case{abeLeft, {20, 25}, {300, 768}},
          Case{abeRight, {20, 25}, {300, 768}}, Case{abeTop, {20, 25}, {1024, 200}},
          Case{abeBottom, {20, 25}, {1024, 200}}, Case{abeUnknown, {20, 25}, {300, 200}}}) {
        SCOPED_TRACE(static_cast<int>(c.edge));
        bar.SetEdge(c.edge);
        const MinMaxInfo info = MinMax();
        EXPECT_EQ(info.ptMinTrackSize, c.min);
        EXPECT_EQ(info.ptMaxTrackSize, c.max);
    }
    // During a move the limits follow the proposal.
    bar.SetEdge(abeLeft);
    window.Send(wm::EnterSizeMove);
    Rect r = window.rect;
    Moving(r, 500, 400);
    EXPECT_EQ(MinMax().ptMaxTrackSize, (Point{700, 600}));
}

TEST_F(MovingTest, ExitStoresTheDockSizeAndPlacesTheBarAgain) {
    bar.SetVertDockSize(200);
    bar.SetEdge(abeLeft);
    window.Send(wm::EnterSizeMove);
    window.rect = Rect{0, 0, 230, 740}; // sized by the user
    rig.shell.calls.clear();
    window.Send(wm::ExitSizeMove);
    EXPECT_EQ(bar.MovingEdge(), abeUnknown);
    EXPECT_EQ(bar.VertDockSize(), 230);
    ASSERT_GE(rig.shell.calls.size(), 2u);
    EXPECT_EQ(rig.shell.calls[1].message, abm::SetPos);
    EXPECT_EQ(rig.shell.calls[1].sent.rc, (Rect{0, 0, 230, 740}));

    bar.SetEdge(abeBottom);
    window.Send(wm::EnterSizeMove);
    window.rect = Rect{0, 600, 1024, 740};
    window.Send(wm::ExitSizeMove);
    EXPECT_EQ(bar.HorzDockSize(), 140);
    EXPECT_EQ(bar.VertDockSize(), 230);
}

TEST_F(MovingTest, ExitAtAnotherEdgeKeepsTheDockSizes) {
    bar.SetEdge(abeLeft);
    window.Send(wm::EnterSizeMove);
    Rect r = window.rect;
    Moving(r, 512, 3);
    window.rect = r;
    window.Send(wm::ExitSizeMove);
    EXPECT_EQ(bar.Edge(), abeTop);
    EXPECT_EQ(bar.VertDockSize(), 32);
    EXPECT_EQ(bar.HorzDockSize(), 32);
    EXPECT_EQ(window.rect, (Rect{0, 0, 1024, 32}));
}

TEST_F(MovingTest, ExitAfterMovingAFloatingWindowTakesItsRectangle) {
    window.Send(wm::EnterSizeMove);
    window.rect = Rect{220, 130, 520, 530};
    window.Send(wm::ExitSizeMove);
    EXPECT_EQ(Float(), (Rect{220, 130, 520, 530}));
    EXPECT_EQ(window.rect, (Rect{220, 130, 520, 530}));
}

TEST_F(MovingTest, ExitAsFloatingFromAnEdge) {
    struct Case {
        const char* what;
        Rect window;
        Rect expected;
    };
    const Case cases[] = {
        {"its own size", {350, 400, 650, 700}, {350, 400, 650, 700}},
        {"as wide as the work area", {0, 300, 1024, 332}, {0, 300, 300, 700}},
        {"as high as the work area", {5, 0, 37, 740}, {5, 0, 305, 400}},
        // The work area leaves out the bar's own strip: (0, 0, 1024 - 32, 740).
        {"just smaller than the work area", {0, 0, 991, 739}, {0, 0, 991, 739}},
        {"as wide as the work area without the bar", {0, 0, 992, 100}, {0, 0, 300, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bar.SetFloatLeft(0), bar.SetFloatTop(0), bar.SetFloatRight(300), bar.SetFloatBottom(400);
        bar.SetEdge(abeRight);
        window.Send(wm::EnterSizeMove);
        Rect r = window.rect;
        Moving(r, 500, 400);
        window.rect = c.window;
        window.Send(wm::ExitSizeMove);
        EXPECT_EQ(bar.Edge(), abeFloat);
        EXPECT_EQ(Float(), c.expected);
        EXPECT_EQ(window.rect, c.expected);
    }
}

TEST_F(MovingTest, EnterAndExitHandlersSetNoResult) {
    for (std::uint32_t msg : {wm::EnterSizeMove, wm::ExitSizeMove}) {
        WindowMessage m{msg, 0, 0, 0};
        EXPECT_TRUE(bar.HandleMessage(m));
        EXPECT_EQ(m.result, 0);
    }
    EXPECT_TRUE(window.defaultHandled.empty() || window.defaultHandled.back() != wm::ExitSizeMove);
}

} // namespace
