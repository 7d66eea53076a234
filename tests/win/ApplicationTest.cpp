/*
 * Runs an application and its forms against the real Win32 message queue and checks what the
 * handlers saw. A form passes its messages to a scripted target, whose callback counts or flags
 * the ones a test waits for and returns true for those. Messages are queued first and the loop is
 * run or pumped afterwards, so no user input is needed. The taskbar entry is examined from
 * outside, through its window handle.
 */
#include "Application.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

TEST(Application, RunHandlesQueuedMessagesThenEndsAtTheTerminationRequest) {
    Application app("Vonta");
    Form form(app, FormClass{"VontaTestAppForm"});
    form.SetStyle(WS_POPUP);
    ScriptedTarget target;
    int handled = 0;
    target.onMessage = [&](WindowMessage& m) {
        if (m.msg == WM_APP) {
            ++handled;
            return true;
        }
        return false;
    };
    form.SetTarget(&target);
    PostMessageW(form.Handle(), WM_APP, 0, 0);
    // Asked for after the message is posted, yet Run must still handle that message before it
    // returns the 3 given here.
    app.Terminate(3);
    EXPECT_EQ(app.Run(), 3);
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(app.Terminated());
}

TEST(Application, ProcessMessagesHandlesWhatIsQueuedAndKeepsTheQuitRequest) {
    Application app("Vonta");
    Form form(app, FormClass{"VontaTestAppForm"});
    form.SetStyle(WS_POPUP);
    ScriptedTarget target;
    int handled = 0;
    // The incremented count is never zero, so the callback returns true for each WM_APP and false
    // for the rest.
    target.onMessage = [&](WindowMessage& m) { return m.msg == WM_APP && ++handled; };
    form.SetTarget(&target);
    PostMessageW(form.Handle(), WM_APP, 0, 0);
    PostMessageW(form.Handle(), WM_APP, 0, 0);
    app.ProcessMessages();
    EXPECT_EQ(handled, 2);
    EXPECT_FALSE(app.Terminated());
    app.Terminate(0);
    // If pumping swallowed the quit request, Run below would wait for messages without end.
    app.ProcessMessages();
    EXPECT_TRUE(app.Terminated());
    EXPECT_EQ(app.Run(), 0); // returns at once
}

TEST(Application, TaskbarEntryIsAnAppWindowTitledWithTheTitle) {
    Application app("Vonta");
    const HWND entry = app.Handle();
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(GetWindowLongW(entry, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_EQ(GetWindow(entry, GW_OWNER), nullptr);
    wchar_t text[64];
    GetWindowTextW(entry, text, 64);
    EXPECT_STREQ(text, L"Vonta");
    app.SetTitle("Other");
    GetWindowTextW(entry, text, 64);
    EXPECT_STREQ(text, L"Other");

    EXPECT_FALSE(IsWindowVisible(entry));
    app.ShowTaskbarEntry(SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(entry));
    app.ShowTaskbarEntry(SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(entry));

    // Held, only the last command counts, at the release.
    app.HoldTaskbarEntry();
    app.ShowTaskbarEntry(SW_SHOW);
    app.ShowTaskbarEntry(SW_HIDE);
    app.ShowTaskbarEntry(SW_SHOW);
    EXPECT_FALSE(IsWindowVisible(entry));
    app.ReleaseTaskbarEntry();
    EXPECT_TRUE(IsWindowVisible(entry));
    app.ReleaseTaskbarEntry(); // nothing held: nothing more
    EXPECT_TRUE(IsWindowVisible(entry));
}

TEST(Application, ClosingTheTaskbarEntryClosesTheMainWindow) {
    Application app("Vonta");
    Form main(app, FormClass{"VontaTestAppForm"});
    main.SetStyle(WS_POPUP);
    ScriptedTarget target;
    bool closed = false;
    target.onMessage = [&](WindowMessage& m) { return m.msg == WM_CLOSE && (closed = true); };
    main.SetTarget(&target);
    app.SetMainWindow(main.Handle());
    SendMessageW(app.Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(app.Handle())); // the entry itself stays
    // The close may reach the main window by way of the queue, so the flag is waited for with a
    // pumping loop.
    EXPECT_TRUE(PumpUntil([&] { return closed; }));
}
