#pragma once
// A window timer owned by its form: its ticks arrive as WM_TIMER on the form's
// window and run the handler there, inside the form's error handling. It runs
// while enabled, with a positive interval, and while the form's window exists
// (a timer made before the window starts with it).

#include <windows.h>

#include <functional>

#include "Win32Ports.h"

class Form;

class Timer : public ITimer {
public:
    Timer(Form& owner, int intervalMs, std::function<void()> onTick, bool enabled = true);
    ~Timer() override;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void SetInterval(int milliseconds) override;
    int Interval() const override { return interval_; }
    void SetEnabled(bool enabled) override;
    bool Enabled() const override { return enabled_; }
    void SetOnTick(std::function<void()> onTick) { onTick_ = std::move(onTick); }

private:
    friend class Form;
    void Arm();
    void Disarm();

    Form* owner_; // null once the form is gone
    UINT_PTR id_;
    int interval_;
    bool enabled_;
    std::function<void()> onTick_;
};
