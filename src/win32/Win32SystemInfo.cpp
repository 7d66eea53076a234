#include "Win32SystemInfo.h"

#include <windows.h>

#include "Dpi.h"

int Win32SystemInfo::GetSystemMetrics(int index) {
    // The screen's size and the button swap are no sizes of the scale.
    const bool scaled = index != SM_CXSCREEN && index != SM_CYSCREEN && index != SM_SWAPBUTTON;
    if (scaled && dpi_)
        return MetricForDpi(index, dpi_());
    return ::GetSystemMetrics(index);
}

bool Win32SystemInfo::DragFullWindows() {
    BOOL full = FALSE;
    SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &full, 0);
    return full != FALSE;
}

Rect Win32SystemInfo::WorkArea() {
    RECT r{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    return {r.left, r.top, r.right, r.bottom};
}

std::vector<Rect> Win32SystemInfo::MonitorWorkAreas() {
    std::vector<Rect> areas;
    const auto collect = [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (GetMonitorInfoW(monitor, &info)) {
            auto& out = *reinterpret_cast<std::vector<Rect>*>(data);
            const Rect r{info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
            if ((info.dwFlags & MONITORINFOF_PRIMARY) != 0)
                out.insert(out.begin(), r);
            else
                out.push_back(r);
        }
        return TRUE;
    };
    EnumDisplayMonitors(nullptr, nullptr, collect, reinterpret_cast<LPARAM>(&areas));
    if (areas.empty())
        areas.push_back(WorkArea());
    return areas;
}

std::uint32_t Win32SystemInfo::TickCount() {
    return GetTickCount();
}

std::uint32_t Win32SystemInfo::MessagePos() {
    return GetMessagePos();
}

std::int16_t Win32SystemInfo::KeyState(int virtualKey) {
    return ::GetKeyState(virtualKey);
}

std::int16_t Win32SystemInfo::AsyncKeyState(int virtualKey) {
    return ::GetAsyncKeyState(virtualKey);
}
