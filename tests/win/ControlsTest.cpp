/*
 * Puts real controls on a popup form, works them through their methods or through Win32 messages,
 * and checks handles, styles, rectangles and recorded callbacks. Most control tests set the
 * controls up first and then call form.Handle(), which makes the form's window and, unless a
 * control was deferred, the windows of its controls; messages can be sent only after that. Menus,
 * hints and drawing are checked against the system's own view, by menu queries, tooltip messages
 * and pixels read back from a memory bitmap.
 */
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include "Application.h"
#include "Button.h"
#include "Canvas.h"
#include "Graphics.h"
#include "Image.h"
#include "Label.h"
#include "Panel.h"
#include "PopupMenu.h"
#include "Splitter.h"
#include "TestSupport.h"
#include "Timer.h"
#include "Tooltip.h"

namespace {

// Gives each test its own form of 300 by 300 pixels. The style has no WS_VISIBLE, so the form
// stays hidden while its controls still get real windows.
class ControlsTest : public ::testing::Test {
protected:
    ControlsTest() : form(report, FormClass{"VontaTestControls"}) {
        form.SetStyle(WS_POPUP | WS_CLIPCHILDREN);
        form.SetBounds(40, 40, 300, 300);
    }

    // Declared before the form, which is constructed with it: members are made in this order and
    // destroyed in reverse, so the report outlives the form.
    RecordingReport report;
    Form form;
};

// Makes a bitmap in the screen's format, owned by the caller. The pixels are never filled, so only
// its size and handle may be relied on. The screen's DC is used because a bitmap compatible with a
// fresh memory DC would be monochrome.
UniqueBitmap SolidBitmap(int w, int h) {
    const HDC screen = GetDC(nullptr);
    UniqueBitmap bmp(CreateCompatibleBitmap(screen, w, h));
    ReleaseDC(nullptr, screen);
    return bmp;
}

} // namespace

TEST_F(ControlsTest, PanelDrawsItsBevelsInsideAndReportsResizes) {
    Panel panel(form, Bevel::Raised, Bevel::Lowered);
    int resizes = 0;
    panel.onResize = [&] { ++resizes; };
    panel.SetBounds(10, 10, 200, 100);
    form.Handle();
    ASSERT_NE(panel.Handle(), nullptr);
    EXPECT_EQ(GetParent(panel.Handle()), form.Handle());
    // Two bevels of one pixel each take 2 pixels from every side, so 200 by 100 leaves 2 to 198
    // across and 2 to 98 down, in the panel's own coordinates.
    EXPECT_EQ(panel.ContentRect(), (Rect{2, 2, 198, 98}));
    // Making the window may have reported sizes already, so only the growth from here on counts.
    const int before = resizes;
    panel.SetBounds(10, 10, 150, 80);
    EXPECT_GT(resizes, before);
    // A Rect holds edges while SetBounds takes a size: 10 + 150 = 160 and 10 + 80 = 90.
    EXPECT_EQ(panel.BoundsRect(), (Rect{10, 10, 160, 90}));
    // A window class can name a system colour in place of a brush, as the colour's index plus one.
    EXPECT_EQ(GetClassLongPtrW(panel.Handle(), GCLP_HBRBACKGROUND),
              static_cast<LONG_PTR>(COLOR_BTNFACE + 1));
}

// On a display of a larger scale each bevel and the splitter are as many
// pixels as the scale makes them.
TEST_F(ControlsTest, ScaledBevelsAndSplitterKeepTheirShares) {
    Panel framed(form, Bevel::Raised, Bevel::Lowered);
    Panel above(form, Bevel::Raised);
    Panel below(form, Bevel::None);
    Splitter splitter(form, above, below);
    framed.SetBevelWidth(2);
    above.SetBevelWidth(2);
    splitter.SetThickness(6);
    framed.SetBounds(300, 0, 200, 100);
    above.SetBounds(0, 0, 200, 100);
    splitter.SetBounds(0, 100, 200, splitter.Thickness());
    below.SetBounds(0, 106, 200, 94);
    form.Handle();
    // Two bevels of 2 pixels inset this panel by 4 on every side; the panel above has a single
    // bevel and is inset by 2.
    EXPECT_EQ(framed.ContentRect(), (Rect{4, 4, 196, 96}));
    EXPECT_EQ(above.ContentRect(), (Rect{2, 2, 198, 98}));
    // With a thickness of 6 the splitter covers 150 to 156. The panel below starts at 156 and
    // keeps its bottom edge at 200, so it shrinks instead of moving.
    splitter.MoveTo(150);
    EXPECT_EQ(splitter.BoundsRect(), (Rect{0, 150, 200, 156}));
    EXPECT_EQ(below.BoundsRect(), (Rect{0, 156, 200, 200}));
    // The panel below must keep 30 pixels, so the splitter stops at 200 - 30 - 6 = 164 and the
    // panel's top is 170.
    splitter.MoveTo(199);
    EXPECT_EQ(below.BoundsRect().Top, 200 - 30) << "the least size below stays";
}

TEST_F(ControlsTest, ControlsOnAPanelAreMadeWithIt) {
    Panel panel(form);
    // The button is placed on the panel's surface, not on the form, so its window needs the
    // panel's window as parent. The one call of form.Handle() has to make both, the panel first.
    Button button(panel.Surface());
    form.Handle();
    ASSERT_NE(button.Handle(), nullptr);
    EXPECT_EQ(GetParent(button.Handle()), panel.Handle());
}

TEST_F(ControlsTest, SplitterMovesTheCommonEdgeWithinTheMinimumSizes) {
    Panel above(form, Bevel::None);
    Panel below(form, Bevel::None);
    Splitter splitter(form, above, below);
    above.SetBounds(0, 0, 200, 100);
    // The three controls lie edge to edge: 100 + 3 = 103 is the top of the panel below, and 103 +
    // 97 = 200 is its bottom, which no move may change.
    splitter.SetBounds(0, 100, 200, Splitter::kThickness);
    below.SetBounds(0, 103, 200, 97);
    form.Handle();

    splitter.MoveTo(50);
    EXPECT_EQ(above.BoundsRect(), (Rect{0, 0, 200, 50}));
    EXPECT_EQ(splitter.BoundsRect(), (Rect{0, 50, 200, 53}));
    EXPECT_EQ(below.BoundsRect(), (Rect{0, 53, 200, 200}));

    struct Case {
        int asked;
        int top;
    };
    // Each panel keeps at least 30 pixels, so the splitter's top stays between 30 and 200 - 30 - 3
    // = 167. Asking for 5 gives 30 and asking for 190 gives 167, while the two limits themselves
    // are accepted unchanged.
    for (const Case c : {Case{5, 30}, Case{190, 167}, Case{167, 167}, Case{30, 30}}) {
        SCOPED_TRACE(c.asked);
        splitter.MoveTo(c.asked);
        EXPECT_EQ(splitter.BoundsRect().Top, c.top);
        EXPECT_EQ(above.BoundsRect().Bottom, c.top);
        EXPECT_EQ(below.BoundsRect().Top, c.top + Splitter::kThickness);
        EXPECT_EQ(below.BoundsRect().Bottom, 200);
    }
}

TEST_F(ControlsTest, SplitterFollowsADragAndReportsItsEnd) {
    Panel above(form, Bevel::None);
    Panel below(form, Bevel::None);
    Splitter splitter(form, above, below);
    above.SetBounds(0, 0, 200, 100);
    splitter.SetBounds(0, 100, 200, Splitter::kThickness);
    below.SetBounds(0, 103, 200, 97);
    form.Handle();
    int moved = 0;
    splitter.onMoved = [&] { ++moved; };
    const HWND bar = splitter.Handle();
    EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrW(bar, GCLP_HCURSOR)),
              LoadCursorW(nullptr, IDC_SIZENS));
    SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 1));
    // Mouse positions are relative to the bar, whose top is at 100. It was gripped 1 pixel below
    // its top, so the mouse at 21 puts the top at 100 + 21 - 1 = 120.
    SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 21));
    EXPECT_EQ(splitter.BoundsRect().Top, 120);
    // The bar has followed the mouse, so the same grip point is at 1 again in its own coordinates.
    // The release therefore moves nothing further and reports the end once.
    SendMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(5, 1));
    EXPECT_EQ(moved, 1);
    SendMessageW(bar, WM_MOUSEMOVE, 0, MAKELPARAM(5, 40));
    EXPECT_EQ(splitter.BoundsRect().Top, 120); // no drag without the press
}

TEST_F(ControlsTest, ImageKeepsItsBoundsAndReportsClicks) {
    Image image(form);
    image.SetBounds(0, 13, 13, 13);
    image.SetBitmap(SolidBitmap(13, 13));
    EXPECT_EQ(image.BoundsRect(), (Rect{0, 13, 13, 26}));
    int clicks = 0;
    image.onClick = [&] { ++clicks; };
    form.Handle();
    // Checked a second time because the window exists only now, and its making must not change the
    // bounds set before.
    EXPECT_EQ(image.BoundsRect(), (Rect{0, 13, 13, 26}));
    SendMessageW(image.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageW(image.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    // The click may arrive through the queue, so messages are pumped before it is counted.
    PumpFor(20);
    EXPECT_EQ(clicks, 1);
    // A static with notifications is hit as client area, not passed through.
    POINT p{3, 3};
    // WM_NCHITTEST carries screen coordinates, unlike the button messages above.
    ClientToScreen(image.Handle(), &p);
    EXPECT_EQ(SendMessageW(image.Handle(), WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), HTCLIENT);
}

TEST_F(ControlsTest, HintsAreKeptPerControl) {
    Tooltip tips;
    Image image(form);
    image.SetHint(tips, "[Options]");
    form.Handle();
    ASSERT_NE(tips.Handle(), nullptr);
    EXPECT_EQ(SendMessageW(tips.Handle(), TTM_GETTOOLCOUNT, 0, 0), 1);
    // A second hint for the same control replaces the text of its tool; the count stays at 1
    // instead of growing to 2.
    image.SetHint(tips, "[Help]");
    EXPECT_EQ(SendMessageW(tips.Handle(), TTM_GETTOOLCOUNT, 0, 0), 1);
    wchar_t text[64] = L"";
    TOOLINFOW ti{};
    // The older common controls refuse the longer structure of version 6, so the shorter size is
    // given, which both accept.
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.hwnd = form.Handle();
    // A tool is found by the pair of hwnd and uId: here the form's window and the control's
    // handle. Both must match what the tooltip registered, or no text comes back.
    ti.uId = reinterpret_cast<UINT_PTR>(image.Handle());
    ti.lpszText = text;
    SendMessageW(tips.Handle(), TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&ti));
    EXPECT_STREQ(text, L"[Help]");
}

// Held hints make no tooltip window; the release gives it each control's
// last hint, and none of a control that went meanwhile.
TEST_F(ControlsTest, HeldHintsComeWithTheRelease) {
    Tooltip tips;
    tips.Hold();
    Image kept(form);
    Image gone(form);
    form.Handle();
    kept.SetHint(tips, "[Options]");
    kept.SetHint(tips, "[Help]");
    gone.SetHint(tips, "[Gone]");
    // Destroyed while its hint is still waiting, so the release must register one tool and not
    // two.
    DestroyWindow(gone.Handle());
    EXPECT_EQ(tips.Handle(), nullptr);
    tips.Release();
    ASSERT_NE(tips.Handle(), nullptr);
    EXPECT_EQ(SendMessageW(tips.Handle(), TTM_GETTOOLCOUNT, 0, 0), 1);
    wchar_t text[64] = L"";
    TOOLINFOW ti{};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.hwnd = form.Handle();
    ti.uId = reinterpret_cast<UINT_PTR>(kept.Handle());
    ti.lpszText = text;
    SendMessageW(tips.Handle(), TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&ti));
    EXPECT_STREQ(text, L"[Help]");
}

TEST_F(ControlsTest, LabelColourMouseAndClick) {
    Label label(form);
    label.SetText("www.example.test");
    label.SetColor(RGB(0, 0, 255));
    std::vector<std::string> events;
    label.onMouseDown = [&](const MouseEvent&) { events.push_back("down"); };
    label.onMouseUp = [&](const MouseEvent&) { events.push_back("up"); };
    label.onClick = [&] { events.push_back("click"); };
    form.Handle();
    EXPECT_EQ(label.Text(), "www.example.test");

    // Stands in for the DC of a paint, so that the text colour set by the form can be read back
    // without drawing.
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    // A static asks its parent for its colours. The form has to find the label by the handle in
    // lParam, set that label's text colour on the DC and return the brush for the background.
    const auto brush =
        SendMessageW(form.Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.get()),
                     reinterpret_cast<LPARAM>(label.Handle()));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_EQ(GetTextColor(dc.get()), RGB(0, 0, 255));

    SendMessageW(label.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageW(label.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    // Only the number of events of each kind is checked, not their order.
    EXPECT_EQ(std::count(events.begin(), events.end(), "down"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "up"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "click"), 1);
}

TEST_F(ControlsTest, FlatButtonClicks) {
    Button button(form);
    button.SetText("OK");
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    form.Handle();
    EXPECT_TRUE(GetWindowLongW(button.Handle(), GWL_STYLE) & BS_FLAT);
    // BM_CLICK makes the button go through a press and release, after which it notifies its
    // parent; the handler runs only if the form passes that notification back to the button.
    SendMessageW(button.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ControlOutlivingItsFormIsHarmless) {
    // A form of its own, because the fixture's form cannot be destroyed before the end of the
    // test.
    auto owner = std::make_unique<Form>(report, FormClass{"VontaTestControls"});
    owner->SetStyle(WS_POPUP);
    auto button = std::make_unique<Button>(*owner);
    owner->Handle();
    EXPECT_NE(button->Handle(), nullptr);
    // Destroying the form's window destroys the button's window with it. The button object lives
    // on and must drop its handle, so that its later destructor has no window left to deal with.
    owner.reset();
    EXPECT_EQ(button->Handle(), nullptr);
    button.reset();
}

TEST_F(ControlsTest, FontsAndBitmaps) {
    const UniqueFont font = CreateUiFont({"Arial", -12, DEFAULT_CHARSET, true, true});
    ASSERT_TRUE(font);
    LOGFONTW lf{};
    // Returns the values the font was asked for, not those of the face the system picks when
    // drawing. The negative height means 12 units of character height, without the internal
    // leading.
    GetObjectW(font.get(), sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, -12);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_TRUE(lf.lfUnderline);
    EXPECT_STREQ(lf.lfFaceName, L"Arial");
    EXPECT_EQ(BitmapSize(SolidBitmap(200, 70).get()), (Point{200, 70}));
    EXPECT_FALSE(LoadBitmapResource(12345)); // the test has no resources
}

TEST(PopupMenuTest, ItemsCarryTheirStates) {
    PopupMenu menu;
    const UINT copy = menu.AddItem("Copy to clipboard");
    menu.AddSeparator();
    const UINT edit = menu.AddItem("Edit");
    // The shortcut text is kept apart from the caption and joined to it by a tab, which the menu
    // shows as a right-hand column. Changing the caption further down must therefore keep the
    // shortcut, and Caption must return the text without it.
    menu.SetShortcutText(copy, "Ctrl+C");
    menu.SetDefault(copy);
    menu.SetEnabled(edit, false);
    menu.SetChecked(edit, true);
    menu.SetBitmap(edit, SolidBitmap(16, 16));

    wchar_t text[64];
    GetMenuStringW(menu.Handle(), copy, text, 64, MF_BYCOMMAND);
    EXPECT_STREQ(text, L"Copy to clipboard\tCtrl+C");
    // FALSE asks for the item's id instead of its position, so the answer can be compared with
    // what AddItem returned.
    EXPECT_EQ(GetMenuDefaultItem(menu.Handle(), FALSE, 0), copy);
    EXPECT_FALSE(menu.Enabled(edit));
    EXPECT_TRUE(MenuItemChecked(menu.Handle(), edit));
    EXPECT_TRUE(menu.Enabled(copy));
    EXPECT_FALSE(MenuItemChecked(menu.Handle(), copy));
    // The separator counts as an item too.
    EXPECT_EQ(GetMenuItemCount(menu.Handle()), 3);
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_BITMAP;
    GetMenuItemInfoW(menu.Handle(), edit, FALSE, &mi);
    EXPECT_NE(mi.hbmpItem, nullptr);

    menu.SetCaption(copy, "Kopieren");
    GetMenuStringW(menu.Handle(), copy, text, 64, MF_BYCOMMAND);
    EXPECT_STREQ(text, L"Kopieren\tCtrl+C");
    EXPECT_EQ(menu.Caption(copy), "Kopieren");
    // An id of 0 means no default item, for which the system answers -1.
    menu.SetDefault(0);
    EXPECT_EQ(GetMenuDefaultItem(menu.Handle(), FALSE, 0), static_cast<UINT>(-1));
}

TEST(PopupMenuTest, ADisabledItemIsNotTheDefault) {
    PopupMenu menu;
    const UINT copy = menu.AddItem("Copy to clipboard");
    // An id can be given with the item. Numbering then continues from it, so the next item gets 8.
    const UINT edit = menu.AddItem("Edit", {}, 7);
    EXPECT_EQ(edit, 7u);
    EXPECT_EQ(menu.AddItem("Insert"), 8u); // after the ids so far
    menu.SetDefault(copy);
    // Asked with the disabled items too: the item must not be marked at all.
    const auto defaultItem = [&] {
        return GetMenuDefaultItem(menu.Handle(), FALSE, GMDI_USEDISABLED);
    };
    menu.SetEnabled(copy, false);
    EXPECT_EQ(defaultItem(), static_cast<UINT>(-1));
    // Disabling another item must not disturb the default. Once the first item is enabled again it
    // regains the mark without a new SetDefault, so the menu has to remember the choice while the
    // mark is off.
    menu.SetEnabled(edit, false);
    menu.SetEnabled(copy, true);
    EXPECT_EQ(defaultItem(), copy);
    menu.SetEnabled(copy, false);
    menu.SetDefault(copy); // set while disabled: shown once it is enabled
    EXPECT_EQ(defaultItem(), static_cast<UINT>(-1));
    menu.SetEnabled(copy, true);
    EXPECT_EQ(defaultItem(), copy);
}

TEST(PopupMenuTest, PopupRunsTheChosenItemsHandler) {
    RecordingReport report;
    Form owner(report, FormClass{"VontaTestControls"});
    owner.SetStyle(WS_POPUP | WS_VISIBLE);
    owner.SetBounds(100, 100, 100, 100);
    PopupMenu menu;
    std::vector<int> chosen;
    menu.AddItem("One", [&] { chosen.push_back(1); });
    menu.AddItem("Two", [&] { chosen.push_back(2); });
    const HWND hwnd = owner.Handle();
    // A popup menu gets its keys reliably only when its owner is the foreground window.
    SetForegroundWindow(hwnd);
    // Closes the menu in any case, so that a menu that ignores the keys
    // cannot hang the test.
    Timer guard(owner, 2000, [] { EndMenu(); });
    // Popup returns only after the menu has closed, so the keys must be queued before it is
    // called. The menu's own loop takes them: the first Down selects One, the second selects Two,
    // and Return chooses it.
    PostMessageW(hwnd, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(hwnd, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(hwnd, WM_KEYDOWN, VK_RETURN, 0);
    menu.Popup(hwnd, {120, 120});
    EXPECT_EQ(chosen, (std::vector<int>{2}));
}

TEST(KeyFilter, TakenKeysAreNeitherTranslatedNorDispatched) {
    Application app("Vonta");
    Form form(app, FormClass{"VontaTestControls"});
    form.SetStyle(WS_POPUP);
    ScriptedTarget target;
    std::vector<WPARAM> keys;
    target.onMessage = [&](WindowMessage& m) {
        if (m.msg == WM_KEYDOWN)
            keys.push_back(m.wParam);
        return false;
    };
    form.SetTarget(&target);
    // Returning true takes the message out of the loop. F2 must not reach the form, while F3
    // passes the filter and shows that other keys still arrive.
    app.SetKeyFilter([](const MSG& msg) { return msg.wParam == VK_F2; });
    PostMessageW(form.Handle(), WM_KEYDOWN, VK_F2, 0);
    PostMessageW(form.Handle(), WM_KEYDOWN, VK_F3, 0);
    app.ProcessMessages();
    EXPECT_EQ(keys, (std::vector<WPARAM>{VK_F3}));
}

TEST_F(ControlsTest, ReleaseOutsideIsNoClickButTheLabelKeepsTheMouseMeanwhile) {
    Label label(form);
    label.SetBounds(10, 10, 100, 15);
    std::vector<std::string> events;
    label.onMouseDown = [&](const MouseEvent&) { events.push_back("down"); };
    label.onMouseUp = [&](const MouseEvent&) { events.push_back("up"); };
    label.onClick = [&] { events.push_back("click"); };
    form.Handle();
    SendMessageW(label.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_EQ(GetCapture(), label.Handle());
    // The point 150, 40 lies outside the label's 100 by 15 pixels. The captured mouse still brings
    // the release to the label, which reports the button going up and gives up the capture, but
    // counts no click.
    SendMessageW(label.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(150, 40));
    EXPECT_NE(GetCapture(), label.Handle());
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
}

TEST_F(ControlsTest, BringToFrontOrdersSiblings) {
    Image third(form);
    Image second(form);
    Image first(form);
    form.Handle();
    second.BringToFront();
    // GW_CHILD gives the topmost child, so this checks the actual window order.
    EXPECT_EQ(GetWindow(form.Handle(), GW_CHILD), second.Handle());
    third.BringToFront();
    EXPECT_EQ(GetWindow(form.Handle(), GW_CHILD), third.Handle());
}

TEST_F(ControlsTest, AControlMadeLaterWaitsForItsMakingOrItsShowing) {
    Image now(form);
    Image later(form);
    Image shownLater(form);
    // All of this is set before a window exists, so the controls must store it and apply it when
    // their windows are made.
    for (Image* image : {&later, &shownLater}) {
        image->SetVisible(false);
        image->SetBounds(5, 6, 20, 10);
        image->MakeWindowLater();
    }
    form.Handle();
    EXPECT_NE(now.Handle(), nullptr);
    EXPECT_EQ(later.Handle(), nullptr);
    EXPECT_EQ(shownLater.Handle(), nullptr);

    later.MakeWindow();
    ASSERT_NE(later.Handle(), nullptr);
    // The stored bounds are applied on making: 5 + 20 = 25 and 6 + 10 = 16.
    EXPECT_EQ(later.BoundsRect(), (Rect{5, 6, 25, 16}));
    // The style bit is read because IsWindowVisible would be false for any child of this hidden
    // form.
    EXPECT_FALSE(GetWindowLongW(later.Handle(), GWL_STYLE) & WS_VISIBLE);
    const HWND made = later.Handle();
    later.MakeWindow(); // made once
    EXPECT_EQ(later.Handle(), made);

    // Showing a deferred control makes its window by itself, with no call of MakeWindow.
    shownLater.SetVisible(true);
    ASSERT_NE(shownLater.Handle(), nullptr);
    EXPECT_TRUE(GetWindowLongW(shownLater.Handle(), GWL_STYLE) & WS_VISIBLE);
}

TEST(Canvas, LinesLeaveOutTheirEndPoint) {
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = 16;
    // A negative height puts the first row at the top, so y counts downwards as in a window.
    bi.bmiHeader.biHeight = -4;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    UniqueBitmap bmp(CreateDIBSection(dc.get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    ASSERT_TRUE(bmp);
    // Declared after the DC and the bitmap, so it is destroyed before both; GDI cannot delete a
    // bitmap that is still selected into a DC.
    SelectGuard select(dc.get(), bmp.get());
    RECT all{0, 0, 16, 4};
    FillRect(dc.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawSystemColorLine(dc.get(), COLOR_BTNSHADOW, {2, 1}, {10, 1});
    DrawLine(dc.get(), RGB(255, 0, 0), {3, 0}, {3, 3});
    // The DC may round a colour to one it can hold, so the pixels are compared with the rounded
    // colour.
    const COLORREF shadow = GetNearestColor(dc.get(), GetSysColor(COLOR_BTNSHADOW));
    for (int x = 0; x < 16; ++x) {
        SCOPED_TRACE(x);
        // The line from 2 to 10 covers x 2 to 9. The red line is drawn later and crosses it at x
        // 3, so that pixel no longer has the shadow colour.
        const bool onLine = x >= 2 && x < 10 && x != 3;
        EXPECT_EQ(GetPixel(dc.get(), x, 1) == shadow, onLine);
    }
    EXPECT_EQ(GetPixel(dc.get(), 3, 2), RGB(255, 0, 0));
    // The red line runs from y 0 to 2; its end point at y 3 keeps the white of the fill.
    EXPECT_EQ(GetPixel(dc.get(), 3, 3), RGB(255, 255, 255));
}

TEST_F(ControlsTest, HiddenPanelIsMadeHiddenAndShownLater) {
    Panel panel(form);
    panel.SetVisible(false);
    EXPECT_FALSE(panel.Visible());
    form.Handle();
    // Hiding alone does not defer the window: it is made with the form, only without WS_VISIBLE.
    ASSERT_NE(panel.Handle(), nullptr);
    EXPECT_FALSE(GetWindowLongW(panel.Handle(), GWL_STYLE) & WS_VISIBLE);
    panel.SetVisible(true);
    EXPECT_TRUE(panel.Visible());
    EXPECT_TRUE(GetWindowLongW(panel.Handle(), GWL_STYLE) & WS_VISIBLE);
}

TEST(Canvas, Frame3DColoursTheSidesAndShrinksTheRectangle) {
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = 5;
    bi.bmiHeader.biHeight = -5;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    UniqueBitmap bmp(CreateDIBSection(dc.get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    SelectGuard select(dc.get(), bmp.get());
    const COLORREF light = RGB(255, 255, 255), dark = RGB(128, 128, 128);
    // Nothing fills the bitmap here: a new DIB section starts out black, which is the colour of
    // each untouched pixel.
    const COLORREF back = RGB(0, 0, 0);
    RECT r{0, 0, 5, 5};
    Frame3D(dc.get(), r, light, dark);
    // One frame takes a pixel from each side, so 0 to 5 becomes 1 to 4 and a further frame could
    // be drawn inside it.
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.right, 4);
    // L = light, D = dark, . = untouched
    const char* rows[5] = {"LLLLD", "L...D", "L...D", "L...D", "DDDDD"};
    // The top right and bottom left corners belong to both a light and a dark side, and the dark
    // one must win there.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const char c = rows[y][x];
            EXPECT_EQ(GetPixel(dc.get(), x, y), c == 'L' ? light : c == 'D' ? dark : back);
        }
}
