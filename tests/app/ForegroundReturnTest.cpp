#include "ForegroundReturn.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Windows 1-9 are other programs', 10 and up ours; the log records what the
// return did to the window system.
class FakeWindows : public IForegroundWindows {
public:
    WindowRef front = 0;
    std::set<WindowRef> closed;
    std::vector<std::string> log;

    WindowRef Foreground() const override { return front; }
    bool IsOurs(WindowRef w) const override { return w >= 10; }
    bool Exists(WindowRef w) const override { return closed.count(w) == 0; }
    void Activate(WindowRef w) override {
        log.push_back("activate " + std::to_string(w));
        front = w;
    }
    void SendPaste() override { log.push_back("paste"); }
};

constexpr IForegroundWindows::WindowRef kEditor = 3, kMain = 10, kAbout = 11;

TEST(ForegroundReturn, HotKeyBringsUsThenHandsBackToTheWindowBefore) {
    FakeWindows w;
    ForegroundReturn r(w);
    w.front = kEditor;
    EXPECT_EQ(r.HotKeyPressed(), HotKeyAction::BringToUser);
    w.front = kMain;
    EXPECT_EQ(r.Previous(), kEditor);
    EXPECT_EQ(r.HotKeyPressed(), HotKeyAction::HandBack);
    EXPECT_TRUE(r.HandBack());
    EXPECT_EQ(w.log, (std::vector<std::string>{"activate 3"}));
    // Handed back once: a second Escape has nowhere to go and does nothing.
    EXPECT_FALSE(r.HandBack());
    EXPECT_EQ(w.log.size(), 1u);
}

TEST(ForegroundReturn, PasteGoesOnlyToAWindowThatStillExists) {
    struct Case {
        const char* name;
        bool closedMeanwhile;
        std::vector<std::string> log;
    };
    for (const Case& c : {Case{"still there", false, {"activate 3", "paste"}},
                          Case{"closed meanwhile", true, {}}}) {
        SCOPED_TRACE(c.name);
        FakeWindows w;
        ForegroundReturn r(w);
        w.front = kEditor;
        r.ActivatingClick();
        w.front = kMain;
        if (c.closedMeanwhile)
            w.closed.insert(kEditor);
        EXPECT_EQ(r.PasteBack(), !c.closedMeanwhile);
        EXPECT_EQ(w.log, c.log);
    }
}

TEST(ForegroundReturn, WhatIsRememberedAndWhatForgets) {
    struct Case {
        const char* name;
        IForegroundWindows::WindowRef frontAtClick;
        IForegroundWindows::WindowRef deactivatedTo; // kMain: not deactivated
        IForegroundWindows::WindowRef previous;
    };
    const Case cases[] = {
        {"a click from another program's window", kEditor, kMain, kEditor},
        {"a click while ours is in front keeps the earlier one", kAbout, kMain, kEditor},
        {"a click from the desktop leaves none", 0, kMain, 0},
        {"our About box in between keeps it", kEditor, kAbout, kEditor},
        {"another program activated forgets it", kEditor, 0, 0},
        {"a window of another program forgets it", kEditor, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindows w;
        ForegroundReturn r(w);
        w.front = kEditor;
        r.ActivatingClick();
        w.front = c.frontAtClick;
        r.ActivatingClick();
        if (c.deactivatedTo != kMain)
            r.Deactivated(c.deactivatedTo);
        EXPECT_EQ(r.Previous(), c.previous);
    }
}

} // namespace
