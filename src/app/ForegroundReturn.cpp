#include "ForegroundReturn.h"

void ForegroundReturn::RememberForeground() {
    const auto front = windows_.Foreground();
    // Ours in front (the About box, a message box) keeps the window before it;
    // none in front (the desktop) leaves none to return to.
    if (front == 0 || !windows_.IsOurs(front))
        previous_ = front;
}

HotKeyAction ForegroundReturn::HotKeyPressed() {
    const auto front = windows_.Foreground();
    if (front != 0 && windows_.IsOurs(front))
        return HotKeyAction::HandBack;
    RememberForeground();
    return HotKeyAction::BringToUser;
}

void ForegroundReturn::ActivatingClick() {
    RememberForeground();
}

void ForegroundReturn::Deactivated(IForegroundWindows::WindowRef next) {
    // The user went elsewhere: Enter must not later paste into a window of
    // long ago. A window of ours (the About box, a message box) is a detour.
    if (next == 0 || !windows_.IsOurs(next))
        previous_ = 0;
}

IForegroundWindows::WindowRef ForegroundReturn::Previous() const {
    return previous_ != 0 && windows_.Exists(previous_) ? previous_ : 0;
}

bool ForegroundReturn::HandBack() {
    const auto target = Previous();
    previous_ = 0;
    if (target == 0)
        return false;
    windows_.Activate(target);
    return true;
}

bool ForegroundReturn::PasteBack() {
    if (!HandBack())
        return false;
    windows_.SendPaste();
    return true;
}
