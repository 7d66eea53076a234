#pragma once
// The main window's one notification-area icon: identifier 0, callback
// message 1124, the window's small icon, tip "Vonta1.4". Added through the
// wide call so the tip reads right on any system.

#include <windows.h>

class TrayIcon {
public:
    TrayIcon() = default;
    ~TrayIcon() { Remove(); }
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // NIM_ADD; false when the shell refused.
    bool Add(HWND owner, HICON icon);
    // NIM_DELETE with the window and identifier only; nothing when not added.
    void Remove();
    // The shell restarted (its "TaskbarCreated" message): the old icon is gone.
    bool AddAgain();
    bool Added() const { return owner_ != nullptr; }

private:
    HWND owner_ = nullptr;
    HICON icon_ = nullptr;
};
