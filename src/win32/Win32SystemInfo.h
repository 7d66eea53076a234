#pragma once
// Machine-wide values and input state from the real system.

#include "Win32Ports.h"

class Win32SystemInfo : public ISystemInfo {
public:
    int GetSystemMetrics(int index) override;
    bool DragFullWindows() override;
    Rect WorkArea() override;
    std::vector<Rect> MonitorWorkAreas() override;
    std::uint32_t TickCount() override;
    std::uint32_t MessagePos() override;
    std::int16_t KeyState(int virtualKey) override;
    std::int16_t AsyncKeyState(int virtualKey) override;
};
