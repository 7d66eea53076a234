// Whole moves and sizes by the user, walked through the window system's
// move-and-size loop as each system runs it: from the press (hit test) over
// every mouse step to the release. The loops differ in how they build the
// next drag rectangle and in what they do with it:
//   Windows, full-window dragging: the rectangle is the one at the press
//     shifted by the whole cursor offset; the window takes all of it.
//   Windows, outline dragging: the same rectangle, drawn as an outline; the
//     window takes the last one when the button is released.
//   Wine 8: the rectangle is the previous one, as the handler left it,
//     shifted by the last mouse step; a move applies only its position, a
//     size applies all of it; the window follows at every step whatever the
//     dragging setting says.
// The end-to-end scenarios run the last loop only; these cover the others.

#include <gtest/gtest.h>

#include <vector>

#include "AppBarFakes.h"

using namespace appbar_test;

namespace {

enum class Loop { WindowsFullDrag, WindowsOutline, Wine };

const char* NameOf(Loop loop) {
    switch (loop) {
    case Loop::WindowsFullDrag:
        return "Windows, full-window dragging";
    case Loop::WindowsOutline:
        return "Windows, outline dragging";
    default:
        return "Wine 8";
    }
}

// Cursor positions from a to b in n even steps, a included.
std::vector<Point> Path(Point a, Point b, int n) {
    std::vector<Point> out{a};
    for (int i = 1; i <= n; ++i)
        out.push_back(Point{a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n});
    return out;
}

// One window on the simulated shell, walked through one loop.
struct Walk {
    Rig<> rig;
    FakeWindow& window = rig.window;
    FakeSystem& system = rig.system;
    TAppBar& bar = rig.bar;
    Rect midDrag;               // the window just before the release
    std::uint32_t midStyle = 0; // its style then

    // The main window's values after its creation on a 1024 x 768 screen,
    // with auto-hide forced on as at every start.
    void Start(TAppBarEdge edge, std::int32_t sizeStep, bool fullDrag) {
        window.Handle();
        window.DeliverPosted();
        system.dragFullWindows = fullDrag;
        bar.SetMinVertDockSize(45);
        bar.SetVertDockSize(200);
        bar.SetHorzDockSize(100);
        bar.SetHorzSizeInc(sizeStep);
        bar.SetFloatLeft(200), bar.SetFloatTop(200), bar.SetFloatRight(500),
            bar.SetFloatBottom(500);
        bar.SetAutoHide(true);
        bar.SetEdge(edge);
        // The pointer crossed the frame on its way: a docked bar slides out.
        window.Send(wm::NcMouseMove);
    }

    // Press at path[0], move along the rest, release. The hit test at the
    // press decides between a move and a size (at the right side only).
    void Drag(Loop loop, const std::vector<Point>& path, std::intptr_t defaultHit,
              bool ctrl = false) {
        system.asyncKeyState[vk::LButton] = -32768;
        window.defaultHitTest = defaultHit;
        const Point press = path.front();
        const auto pos = (static_cast<std::uint32_t>(static_cast<std::uint16_t>(press.y)) << 16) |
                         static_cast<std::uint16_t>(press.x);
        WindowMessage hit{wm::NcHitTest, 0, static_cast<std::intptr_t>(pos), 0};
        ASSERT_TRUE(bar.HandleMessage(hit));
        const bool moving = hit.result == ht::Caption;
        ASSERT_TRUE(moving || hit.result == ht::Right) << "hit " << hit.result;
        system.keyState[vk::Control] = ctrl ? -128 : 0;

        window.Send(wm::EnterSizeMove);
        const Rect start = window.rect;
        Rect r = start;
        for (std::size_t i = 1; i < path.size(); ++i) {
            const Point p = path[i];
            // Wine goes on from the last step's rectangle, Windows from the press.
            const bool fromLast = loop == Loop::Wine;
            const Point from = fromLast ? path[i - 1] : press;
            const int dx = p.x - from.x, dy = p.y - from.y;
            if (!fromLast)
                r = start;
            if (moving)
                r = Rect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
            else
                r.Right += dx;
            system.SetMessagePos(p.x, p.y);
            WindowMessage m{moving ? wm::Moving : wm::Sizing,
                            moving ? 0u : static_cast<std::uintptr_t>(wmsz::Right),
                            reinterpret_cast<std::intptr_t>(&r), 0};
            ASSERT_TRUE(bar.HandleMessage(m));
            if (loop == Loop::WindowsFullDrag || (loop == Loop::Wine && !moving))
                window.rect = r;
            else if (loop == Loop::Wine)
                window.rect =
                    Rect{r.Left, r.Top, r.Left + window.rect.Width(), r.Top + window.rect.Height()};
        }
        midDrag = window.rect;
        midStyle = window.Style();
        if (loop == Loop::WindowsOutline)
            window.rect = r;
        system.asyncKeyState[vk::LButton] = 0;
        system.keyState[vk::Control] = 0;
        window.Send(wm::ExitSizeMove);
    }

    Rect Float() const {
        return Rect{bar.FloatLeft(), bar.FloatTop(), bar.FloatRight(), bar.FloatBottom()};
    }
};

TEST(MovingPathTest, LeftBarSizedInSmallStepsAtItsInnerSide) {
    // From 200 toward 230 in steps of 3 or 4 pixels. With step 39 from the
    // minimum 45, 230 snaps to 240; Wine feeds every snapped width back, so
    // each small step snaps back to 201 (45 + 4 * 39) and the bar never grows.
    struct Case {
        Loop loop;
        std::int32_t step;
        std::int32_t width;
    };
    const Case cases[] = {
        {Loop::WindowsFullDrag, 1, 230},  {Loop::WindowsOutline, 1, 230},  {Loop::Wine, 1, 230},
        {Loop::WindowsFullDrag, 39, 240}, {Loop::WindowsOutline, 39, 240}, {Loop::Wine, 39, 201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(NameOf(c.loop)) + ", step " + std::to_string(c.step));
        Walk t;
        t.Start(abeLeft, c.step, c.loop != Loop::WindowsOutline);
        ASSERT_EQ(t.window.rect, (Rect{0, 0, 200, 768}));
        // The frame beyond the client area (client right 196) sizes the bar.
        t.Drag(c.loop, Path({198, 400}, {228, 400}, 8), ht::Right);
        EXPECT_EQ(t.bar.Edge(), abeLeft);
        EXPECT_EQ(t.bar.VertDockSize(), c.width);
        EXPECT_EQ(t.window.rect, (Rect{0, 0, c.width, 768})) << "placed again, slid out";
    }
}

TEST(MovingPathTest, FloatingWindowDraggedByItsGripDocksAtTheLeftEdge) {
    struct Case {
        Loop loop;
        bool fullDrag;
        Rect midDrag;
        bool captionMidDrag;
    };
    const Case cases[] = {
        // The window takes the docked shape while the button is held.
        {Loop::WindowsFullDrag, true, {0, 0, 200, 768}, false},
        // It stays put; only the outline snaps.
        {Loop::WindowsOutline, false, {200, 200, 500, 500}, true},
        // It moves with the mouse but keeps its floating size; the caption
        // follows the dragging setting that the system reports.
        {Loop::Wine, true, {0, 0, 300, 300}, false},
        {Loop::Wine, false, {0, 0, 300, 300}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(NameOf(c.loop)) + (c.fullDrag ? ", full" : ", outline"));
        Walk t;
        t.Start(abeFloat, 39, c.fullDrag);
        ASSERT_EQ(t.window.rect, (Rect{200, 200, 500, 500}));
        // Client (6, 60) of the floating window: its grip bar.
        t.Drag(c.loop, Path({210, 280}, {3, 400}, 8), ht::Client);
        EXPECT_EQ(t.midDrag, c.midDrag);
        EXPECT_EQ((t.midStyle & 0x00C80000u) != 0, c.captionMidDrag);
        EXPECT_EQ(t.bar.Edge(), abeLeft);
        EXPECT_EQ(t.window.rect, (Rect{0, 0, 200, 768}));
        EXPECT_EQ(t.Float(), (Rect{200, 200, 500, 500})) << "kept for the next float";
        EXPECT_EQ(t.window.Style() & 0x00C80000u, 0u);
    }
}

TEST(MovingPathTest, DockedBarDraggedOffWithCtrlFloats) {
    // The cursor ends at the top edge, where a drag without Ctrl docks. The
    // first step off the edge reshapes the drag rectangle to the floating
    // size under the cursor. Wine keeps that rectangle and moves it on; the
    // Windows loops go back to the bar's own rectangle shifted by the cursor,
    // so at the release the window is as high as the work area and takes the
    // old floating size at its own top-left corner.
    struct Case {
        Loop loop;
        Rect floated;
    };
    const Case cases[] = {
        {Loop::WindowsFullDrag, {408, -5, 708, 295}},
        {Loop::WindowsOutline, {408, -5, 708, 295}},
        {Loop::Wine, {362, 5, 662, 305}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(NameOf(c.loop));
        Walk t;
        t.Start(abeLeft, 39, c.loop != Loop::WindowsOutline);
        ASSERT_EQ(t.window.rect, (Rect{0, 0, 200, 768}));
        // Client (100, 6) of the left bar: its grip runs along the top.
        t.Drag(c.loop, Path({104, 10}, {512, 5}, 8), ht::Client, /*ctrl=*/true);
        EXPECT_EQ(t.bar.Edge(), abeFloat);
        EXPECT_EQ(t.Float(), c.floated);
        EXPECT_EQ(t.window.rect, c.floated);
        EXPECT_EQ(t.bar.VertDockSize(), 200);
        EXPECT_NE(t.window.Style() & 0x00C80000u, 0u) << "caption back";
    }
}

} // namespace
