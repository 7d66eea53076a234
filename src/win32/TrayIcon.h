#pragma once
// One icon in the notification area, removed when this object goes. The
// shell reports mouse events on it to the window as the callback message,
// with the mouse message in lParam.

#include <windows.h>

#include <string>

class TrayIcon {
public:
    TrayIcon() = default;
    ~TrayIcon() { Remove(); }
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // True when the shell took the icon. The icon handle is not owned.
    bool Add(HWND window, UINT id, UINT callbackMessage, HICON icon, const std::string& tip);
    void Remove();
    bool Added() const { return added_; }
    // The shell's message that it has started anew and shows no icons.
    static UINT TaskbarCreatedMessage();
    // Adds the icon again after the shell has started anew.
    bool AddAgain();

private:
    bool added_ = false;
    HWND window_ = nullptr;
    UINT id_ = 0;
    UINT callback_ = 0;
    HICON icon_ = nullptr;
    std::string tip_;
};
