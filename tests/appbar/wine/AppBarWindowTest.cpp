// The docking window on a real window, Wine's shell and Wine's registry: what
// the simulated shell cannot show (the real rectangle, caption style, system
// menu, two real bars sharing an edge, the record in the real registry, the
// auto-hide slide under a real mouse move).
#include <gtest/gtest.h>

// First: the ports without the window system's renaming macros.
#include "Win32Ports.h"

#include "Application.h"
#include "Form.h"
#include "TAppBar.h"
#include "TestSupport.h"
#include "Win32AppBarShell.h"
#include "Win32AppBarWindow.h"
#include "Win32Registry.h"
#include "Win32SystemInfo.h"

#include <memory>

namespace {

constexpr char kTestKey[] = "Software\\VontaTests\\AppBarWindow";

struct Platform {
    Platform(Application& app, const char* className)
        : form(app, FormClass{className}), window(form, app) {}
    Form form;
    Win32AppBarWindow window;
    Win32AppBarShell shell;
    Win32SystemInfo system;
    Win32SettingsRegistry registry;
};

// A TAppBar hosted on a form of ours, as the main window hosts it.
class HostedBar : private Platform, public TAppBar, public IMessageTarget {
public:
    HostedBar(Application& app, const char* className, Rect bounds)
        : Platform(app, className), TAppBar(AppBarPorts{window, shell, system, registry}) {
        std::uint32_t style = WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_CLIPCHILDREN;
        std::uint32_t exStyle = WS_EX_TOOLWINDOW;
        AdjustCreationStyles(style, exStyle);
        form.SetStyle(style);
        form.SetExStyle(exStyle);
        form.SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
        form.SetTarget(this);
        SetKeyName(kTestKey);
    }
    ~HostedBar() override {
        // The window goes while the bar still exists: its destruction unregisters it.
        form.DestroyHandle();
    }
    bool HandleMessage(WindowMessage& m) override { return TAppBar::HandleMessage(m); }

    HWND Hwnd() { return form.Handle(); }
    Rect RealRect() {
        RECT r;
        GetWindowRect(Hwnd(), &r);
        return {r.left, r.top, r.right, r.bottom};
    }
    LONG StyleBits() { return GetWindowLongW(Hwnd(), GWL_STYLE); }
    bool InSystemMenu(UINT command) {
        return GetMenuState(GetSystemMenu(Hwnd(), FALSE), command, MF_BYCOMMAND) !=
               static_cast<UINT>(-1);
    }
};

class AppBarWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &savedFullDrag, 0);
        Win32SettingsRegistry().DeleteKeyTree(static_cast<std::int32_t>(0x80000001), kTestKey);
    }
    void TearDown() override {
        SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, savedFullDrag, nullptr, 0);
        Win32SettingsRegistry().DeleteKeyTree(static_cast<std::int32_t>(0x80000001), kTestKey);
    }
    // Creates the window and lets the posted start and end of a move run.
    std::unique_ptr<HostedBar> MakeBar(const char* className = "VontaTestAppBar") {
        auto bar = std::make_unique<HostedBar>(app, className, Rect{300, 200, 600, 500});
        bar->SetSlideEffect(false);
        bar->Hwnd();
        PumpFor(100);
        ShowWindow(bar->Hwnd(), SW_SHOWNOACTIVATE);
        PumpFor(50);
        return bar;
    }

    BOOL savedFullDrag = FALSE;
    Application app{"Vonta"};
    const int W = GetSystemMetrics(SM_CXSCREEN);
    const int H = GetSystemMetrics(SM_CYSCREEN);
};

} // namespace

TEST_F(AppBarWindowTest, CreationKeepsTheDesignedBoundsAndFloatsWithCaption) {
    auto bar = MakeBar();
    EXPECT_EQ(bar->RealRect(), (Rect{300, 200, 600, 500}));
    EXPECT_EQ(bar->Edge(), abeFloat);
    EXPECT_EQ(bar->StyleBits() & 0x00C80000, 0x00C80000) << "caption and system menu";
    EXPECT_FALSE(bar->InSystemMenu(SC_RESTORE));
    EXPECT_FALSE(bar->InSystemMenu(SC_MINIMIZE));
    EXPECT_FALSE(bar->InSystemMenu(SC_MAXIMIZE));
}

TEST_F(AppBarWindowTest, DocksAtEachEdgeWithoutCaptionAndFloatsAgain) {
    auto bar = MakeBar();
    bar->SetVertDockSize(200);
    bar->SetHorzDockSize(100);
    struct Case {
        TAppBarEdge edge;
        Rect expected;
    };
    // Wine's shell reserves no taskbar, so each bar spans the whole edge.
    const Case cases[] = {
        {abeLeft, {0, 0, 200, H}},
        {abeTop, {0, 0, W, 100}},
        {abeRight, {W - 200, 0, W, H}},
        {abeBottom, {0, H - 100, W, H}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.edge));
        bar->SetEdge(c.edge);
        PumpFor(30);
        EXPECT_EQ(bar->RealRect(), c.expected);
        EXPECT_EQ(bar->StyleBits() & 0x00C80000, 0) << "no caption while docked";
    }
    bar->SetFloatLeft(100);
    bar->SetFloatTop(120);
    bar->SetFloatRight(400);
    bar->SetFloatBottom(420);
    bar->SetEdge(abeFloat);
    PumpFor(30);
    EXPECT_EQ(bar->RealRect(), (Rect{100, 120, 400, 420}));
    EXPECT_EQ(bar->StyleBits() & 0x00C80000, 0x00C80000);
}

TEST_F(AppBarWindowTest, TwoBarsAtOneEdgeDoNotOverlap) {
    auto first = MakeBar("VontaTestAppBarA");
    auto second = MakeBar("VontaTestAppBarB");
    first->SetVertDockSize(150);
    second->SetVertDockSize(120);
    first->SetEdge(abeLeft);
    second->SetEdge(abeLeft);
    PumpFor(50);
    const Rect a = first->RealRect(), b = second->RealRect();
    EXPECT_EQ(a, (Rect{0, 0, 150, H}));
    EXPECT_GE(b.Left, a.Right) << "the second bar stands beside the first";
    EXPECT_EQ(b.Width(), 120);
}

TEST_F(AppBarWindowTest, RecordRoundTripsThroughTheRegistry) {
    auto bar = MakeBar();
    bar->SetVertDockSize(210);
    bar->SetHorzDockSize(90);
    bar->SetLangugeIndex(1);
    bar->SetAlwaysOnTop(false);
    bar->SetEdge(abeRight);
    ASSERT_TRUE(bar->WriteSettings());
    const AppBarRecord written = bar->Record();

    auto other = std::make_unique<HostedBar>(app, "VontaTestAppBarC", Rect{10, 10, 200, 200});
    other->SetKeyName(kTestKey);
    ASSERT_TRUE(other->ReadSettings());
    EXPECT_EQ(EncodeAppBarRecord(other->Record()), EncodeAppBarRecord(written));
    EXPECT_EQ(other->Edge(), abeRight);
    EXPECT_EQ(other->LangugeIndex(), 1);
}

TEST_F(AppBarWindowTest, AutoHideBarHidesToItsStripAndSlidesOutUnderTheMouse) {
    // Wine reports dragging without contents, which switches the slide off.
    SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, 0);
    auto bar = MakeBar();
    bar->SetSlideEffect(true);
    bar->SetVertDockSize(200);
    bar->SetAutoHide(true);
    SetCursorPos(W / 2, H / 2);
    bar->SetEdge(abeLeft);
    PumpFor(50);
    const int strip = 2 * GetSystemMetrics(SM_CXBORDER);
    EXPECT_EQ(bar->RealRect(), (Rect{strip - 200, 0, strip, H})) << "hidden, the strip showing";

    // The mouse touches the strip: the frame's mouse move slides the bar out.
    SetCursorPos(0, H / 2);
    ASSERT_TRUE(PumpUntil([&] { return bar->RealRect().Left == 0; }, 3000))
        << "left at " << bar->RealRect().Left;
    EXPECT_EQ(bar->RealRect(), (Rect{0, 0, 200, H}));
    EXPECT_TRUE(bar->AutoHideShown());

    // Away from the bar and its margin: the next timer tick slides it in.
    SetCursorPos(W / 2, H / 2);
    ASSERT_TRUE(PumpUntil([&] { return bar->RealRect().Left == strip - 200; }, 3000));
}

TEST_F(AppBarWindowTest, AlwaysOnTopSetsAndClearsTheRealTopmostStyle) {
    auto bar = std::make_unique<HostedBar>(app, "VontaTestAppBarD", Rect{300, 200, 600, 500});
    bar->SetSlideEffect(false);
    // Placed while still hidden, as the main window is during its creation.
    bar->SetEdge(abeFloat);
    EXPECT_NE(GetWindowLongW(bar->Hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    bar->SetAlwaysOnTop(false);
    bar->ReapplyEdge();
    EXPECT_EQ(GetWindowLongW(bar->Hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0) << "hidden";
    ShowWindow(bar->Hwnd(), SW_SHOWNOACTIVATE);
    PumpFor(100);
    EXPECT_EQ(GetWindowLongW(bar->Hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0) << "shown";
    bar->SetAlwaysOnTop(true);
    bar->ReapplyEdge();
    EXPECT_NE(GetWindowLongW(bar->Hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    bar->SetAlwaysOnTop(false);
    bar->ReapplyEdge();
    EXPECT_EQ(GetWindowLongW(bar->Hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
}
