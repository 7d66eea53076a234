#include <windows.h>

#include <stdexcept>

#include <gtest/gtest.h>

#include "Clipboard.h"
#include "Form.h"
#include "Shell.h"
#include "TestSupport.h"
#include "TrayIcon.h"

namespace {

class ShellTest : public ::testing::Test {
protected:
    ShellTest()
        : form(report, FormClass{"VontaTestShell"}), other(report, FormClass{"VontaTestShell"}) {
        form.SetStyle(WS_POPUP);
        other.SetStyle(WS_POPUP);
    }

    RecordingReport report;
    Form form;
    Form other;
};

} // namespace

TEST_F(ShellTest, ClipboardTakesEntryBytesAsAnsiText) {
    for (const std::string& entry : {std::string("caf\xE9"), std::string(), std::string("x y")}) {
        SCOPED_TRACE(entry);
        SetClipboardAnsiText(form.Handle(), entry);
        EXPECT_EQ(ClipboardAnsiText(form.Handle()), entry);
    }
    // Other programs read it as UTF-16 too.
    SetClipboardAnsiText(form.Handle(), "caf\xE9");
    ASSERT_TRUE(OpenClipboard(other.Handle()));
    const HANDLE wide = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(wide, nullptr);
    EXPECT_STREQ(static_cast<const wchar_t*>(GlobalLock(wide)), L"caf\u00E9");
    GlobalUnlock(wide);
    CloseClipboard();
}

TEST_F(ShellTest, ClipboardHeldByAnotherWindowRaisesTheError) {
    SetClipboardAnsiText(form.Handle(), "before");
    ASSERT_TRUE(OpenClipboard(other.Handle()));
    try {
        SetClipboardAnsiText(form.Handle(), "after");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cannot open clipboard");
    }
    CloseClipboard();
    EXPECT_EQ(ClipboardAnsiText(form.Handle()), "before");
}

TEST_F(ShellTest, TrayIconIsAddedOnceAndRemovedWithItsOwner) {
    const HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
    {
        TrayIcon tray;
        EXPECT_TRUE(tray.Add(form.Handle(), 0, 1124, icon, "Vonta1.4"));
        EXPECT_TRUE(tray.Added());
        TrayIcon twin;
        EXPECT_FALSE(twin.Add(form.Handle(), 0, 1124, icon, "Vonta1.4")); // same window and id
    }
    TrayIcon again;
    EXPECT_TRUE(again.Add(form.Handle(), 0, 1124, icon, "Vonta1.4"));
    again.Remove();
    EXPECT_FALSE(again.Added());
    EXPECT_NE(TrayIcon::TaskbarCreatedMessage(), 0u);
}

TEST_F(ShellTest, CenterOnScreenKeepsTheSize) {
    form.SetBounds(0, 0, 241, 150);
    form.CenterOnScreen();
    const int w = GetSystemMetrics(SM_CXSCREEN);
    const int h = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_EQ(form.BoundsRect(),
              (Rect{(w - 241) / 2, (h - 150) / 2, (w - 241) / 2 + 241, (h - 150) / 2 + 150}));
}
