#pragma once
// One Vonta per user session. A second start must neither create a window
// nor write anything (two instances would overwrite each other's list), so
// the test runs before the main window exists and looks for the first
// instance by a named mutex, not by a window title that changes with the
// interface language.

#include <windows.h>

class RunningInstance {
public:
    RunningInstance();
    ~RunningInstance();
    RunningInstance(const RunningInstance&) = delete;
    RunningInstance& operator=(const RunningInstance&) = delete;

    // Another instance was running when this one started.
    bool AnotherIsRunning() const { return another_; }
    // Brings the other instance's main window to the front (it may still be
    // starting: then there is no window yet and nothing happens).
    void ActivateOther() const;

private:
    HANDLE mutex_ = nullptr;
    bool another_ = false;
};
