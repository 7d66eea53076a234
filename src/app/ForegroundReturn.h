#pragma once
// Handing the foreground back: the window the user worked in before the hot
// key or the click that brought the main window is remembered, so that
// Escape, a second press of the hot key or Enter (with a paste) return there.

#include <cstdint>

// The window system as the return sees it; windows are opaque handles, 0 none.
class IForegroundWindows {
public:
    using WindowRef = std::uintptr_t;
    virtual ~IForegroundWindows() = default;
    virtual WindowRef Foreground() const = 0;
    // A window of this program (the main window, the About box, a message box).
    virtual bool IsOurs(WindowRef window) const = 0;
    // The window still exists (its program may have closed it).
    virtual bool Exists(WindowRef window) const = 0;
    virtual void Activate(WindowRef window) = 0;
    // Ctrl+V through the input system, to whichever window is in front.
    virtual void SendPaste() = 0;
};

enum class HotKeyAction { BringToUser, HandBack };

class ForegroundReturn {
public:
    explicit ForegroundReturn(IForegroundWindows& windows) : windows_(windows) {}

    // The hot key: while a window of ours is in front it hands the foreground
    // back; otherwise the window in front is remembered and ours comes.
    HotKeyAction HotKeyPressed();
    // A click is about to activate the main window from another one.
    void ActivatingClick();
    // The main window lost the activation to `next` (0: another program's).
    void Deactivated(IForegroundWindows::WindowRef next);

    // The remembered window, while it still exists; 0 when none.
    IForegroundWindows::WindowRef Previous() const;
    // Activates the remembered window; false (nothing done) when none.
    bool HandBack();
    // HandBack, then a paste there; false when no window is remembered.
    bool PasteBack();

private:
    void RememberForeground();

    IForegroundWindows& windows_;
    IForegroundWindows::WindowRef previous_ = 0;
};
