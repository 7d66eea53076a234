#include "Timer.h"

#include "Form.h"

Timer::Timer(Form& owner, int intervalMs, std::function<void()> onTick, bool enabled)
    : owner_(&owner), id_(owner.AddTimer(this)), interval_(intervalMs), enabled_(enabled),
      onTick_(std::move(onTick)) {
    Arm();
}

Timer::~Timer() {
    Disarm();
    if (owner_)
        owner_->RemoveTimer(this);
}

void Timer::SetInterval(int milliseconds) {
    interval_ = milliseconds;
    Disarm();
    Arm();
}

void Timer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Disarm();
    Arm();
}

void Timer::Arm() {
    if (owner_ && enabled_ && interval_ > 0)
        if (const HWND hwnd = owner_->HandleIfAllocated())
            SetTimer(hwnd, id_, static_cast<UINT>(interval_), nullptr);
}

void Timer::Disarm() {
    if (owner_)
        if (const HWND hwnd = owner_->HandleIfAllocated())
            KillTimer(hwnd, id_);
}
