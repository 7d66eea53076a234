#pragma once
// The foreground window, activation and a paste through the input system.

#include "ForegroundReturn.h"

class Win32ForegroundWindows : public IForegroundWindows {
public:
    WindowRef Foreground() const override;
    bool IsOurs(WindowRef window) const override;
    bool Exists(WindowRef window) const override;
    void Activate(WindowRef window) override;
    void SendPaste() override;

private:
    // The window the last Activate handed the foreground to: the paste waits
    // until it really is in front.
    WindowRef activated_ = 0;
};
