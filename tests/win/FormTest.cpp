#include "Form.h"

#include <algorithm>
#include <stdexcept>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "Text.h"

namespace {

class FormTest : public ::testing::Test {
protected:
    FormTest() : form(report, FormClass{"VontaTestForm"}) {
        form.SetTarget(&target);
        form.SetStyle(WS_POPUP | WS_CAPTION | WS_THICKFRAME);
        form.SetExStyle(WS_EX_TOOLWINDOW);
        form.SetBounds(100, 120, 300, 200);
    }

    RecordingReport report;
    ScriptedTarget target;
    Form form;
};

std::wstring WindowText(HWND hwnd) {
    wchar_t buf[256];
    return std::wstring(buf, static_cast<std::size_t>(GetWindowTextW(hwnd, buf, 256)));
}

} // namespace

TEST_F(FormTest, CreationMessagesReachTheTargetWithTheHandleAlreadyKnown) {
    HWND duringCreate = nullptr;
    target.onMessage = [&](WindowMessage& m) {
        if (m.msg == WM_CREATE)
            duringCreate = form.Handle(); // must not create a second window
        return false;
    };
    EXPECT_FALSE(form.HandleAllocated());
    const HWND hwnd = form.Handle();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(duringCreate, hwnd);
    EXPECT_EQ(form.Handle(), hwnd);
    // WM_NCCREATE attaches the object; it is the first message it sees.
    ASSERT_FALSE(target.seen.empty());
    EXPECT_EQ(target.seen.front(), static_cast<std::uint32_t>(WM_NCCREATE));
    EXPECT_NE(std::find(target.seen.begin(), target.seen.end(), WM_CREATE), target.seen.end());
}

TEST_F(FormTest, HandledMessageSkipsTheDefaultAndReturnsTheHandlersResult) {
    target.onMessage = [](WindowMessage& m) {
        if (m.msg == WM_SETTEXT) {
            m.result = 42;
            return true;
        }
        return false;
    };
    form.SetCaption("Before");
    const HWND hwnd = form.Handle();
    EXPECT_EQ(SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"After")), 42);
    EXPECT_EQ(WindowText(hwnd), L"Before"); // DefWindowProc would have set it
    target.onMessage = nullptr;
    SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"After"));
    EXPECT_EQ(WindowText(hwnd), L"After");
}

TEST_F(FormTest, CreateResultOfMinusOneRefusesTheWindow) {
    target.onMessage = [](WindowMessage& m) {
        if (m.msg == WM_CREATE) {
            m.result = -1;
            return true;
        }
        return false;
    };
    EXPECT_THROW(form.Handle(), std::runtime_error);
    EXPECT_FALSE(form.HandleAllocated());
}

TEST_F(FormTest, ErrorInAHandlerEndsItGoesToTheReportAndTheWindowGoesOn) {
    int after = 0;
    target.onMessage = [&](WindowMessage& m) {
        if (m.msg == WM_CREATE)
            throw std::runtime_error("Failed in creation");
        if (m.msg == WM_APP) {
            if (m.wParam == 1)
                throw std::runtime_error("Boom");
            ++after;
            m.result = 7;
            return true;
        }
        return false;
    };
    const HWND hwnd = form.Handle(); // the window exists despite the error
    ASSERT_NE(hwnd, nullptr);
    SendMessageW(hwnd, WM_APP, 1, 0);
    EXPECT_EQ(SendMessageW(hwnd, WM_APP, 0, 0), 7);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(report.texts, (std::vector<std::string>{"Failed in creation", "Boom"}));
}

TEST_F(FormTest, UnknownExceptionIsReportedToo) {
    target.onMessage = [](WindowMessage& m) {
        if (m.msg == WM_APP)
            throw 5;
        return false;
    };
    SendMessageW(form.Handle(), WM_APP, 0, 0);
    ASSERT_EQ(report.texts.size(), 1u);
    EXPECT_FALSE(report.texts[0].empty());
}

TEST_F(FormTest, CreatedWithTheStoredBoundsStylesAndCaption) {
    form.SetCaption("Pellumo1.4 \xE5\xAE\x8B\xE4\xBD\x93");
    const int clientBefore = form.ClientWidth();
    const HWND hwnd = form.Handle();
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 120);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 200);
    EXPECT_EQ(form.ClientWidth(), clientBefore);
    EXPECT_LT(form.ClientWidth(), 300);
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(GetWindowLongW(hwnd, GWL_STYLE) & WS_SYSMENU);
    EXPECT_EQ(WindowText(hwnd), L"Pellumo1.4 \u5B8B\u4F53");
    EXPECT_EQ(form.Caption(), "Pellumo1.4 \xE5\xAE\x8B\xE4\xBD\x93");
}

TEST_F(FormTest, BoundsSettersMoveTheLiveWindow) {
    const HWND hwnd = form.Handle();
    form.SetLeft(10);
    form.SetTop(20);
    form.SetWidth(250);
    form.SetHeight(150);
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 260);
    EXPECT_EQ(r.bottom, 170);
    EXPECT_EQ(form.BoundsRect(), (Rect{10, 20, 260, 170}));
}

TEST_F(FormTest, WindowDestroyedFromOutsideIsLetGoAndComesBackOnNeed) {
    const HWND first = form.Handle();
    form.SetBounds(50, 60, 200, 100);
    DestroyWindow(first);
    EXPECT_FALSE(form.HandleAllocated());
    EXPECT_NE(std::find(target.seen.begin(), target.seen.end(), WM_NCDESTROY), target.seen.end());
    EXPECT_EQ(form.BoundsRect(), (Rect{50, 60, 250, 160}));
    const HWND second = form.Handle();
    EXPECT_TRUE(IsWindow(second));
    EXPECT_EQ(form.BoundsRect(), (Rect{50, 60, 250, 160}));
    EXPECT_EQ(GetWindowLongPtrW(second, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&form));
}

TEST_F(FormTest, DestroyingTheFormDestroysItsWindow) {
    HWND hwnd;
    {
        RecordingReport r;
        Form f(r, FormClass{"VontaTestForm"});
        hwnd = f.Handle();
        EXPECT_TRUE(IsWindow(hwnd));
    }
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(FormTest, ShowHideAndDefaultHandling) {
    EXPECT_FALSE(form.Visible());
    form.Show();
    EXPECT_TRUE(IsWindowVisible(form.Handle()));
    form.Hide();
    EXPECT_FALSE(IsWindowVisible(form.Handle()));
    // The default handling of WM_NCHITTEST in the client area.
    RECT r;
    GetClientRect(form.Handle(), &r);
    POINT p{r.right / 2, r.bottom / 2};
    ClientToScreen(form.Handle(), &p);
    WindowMessage m{WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y), 0};
    EXPECT_EQ(form.DefaultHandling(m), HTCLIENT);
}

namespace {

struct FakeGraphic : INonWindowedControl {
    Rect bounds;
    bool live = true;
    bool VisibleAndEnabled() const override { return live; }
    Rect BoundsInParent() const override { return bounds; }
};

} // namespace

TEST_F(FormTest, NonWindowedControlsAreFoundByTheirBounds) {
    FakeGraphic g;
    g.bounds = {0, 0, 13, 13};
    form.AddNonWindowedControl(&g);
    EXPECT_TRUE(form.NonWindowedControlAt({0, 0}));
    EXPECT_TRUE(form.NonWindowedControlAt({12, 12}));
    EXPECT_FALSE(form.NonWindowedControlAt({13, 0}));
    g.live = false;
    EXPECT_FALSE(form.NonWindowedControlAt({5, 5}));
    form.RemoveNonWindowedControl(&g);
    g.live = true;
    EXPECT_FALSE(form.NonWindowedControlAt({5, 5}));
}
