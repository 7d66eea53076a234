#include "Dpi.h"

namespace {

using GetDpiForSystemFn = UINT(WINAPI*)();
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
// GetDpiForMonitor of shcore.dll: monitor, MDT_EFFECTIVE_DPI (0), x, y.
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

template <typename Fn> Fn Lookup(const wchar_t* module, const char* name) {
    HMODULE m = GetModuleHandleW(module);
    if (!m)
        m = LoadLibraryW(module);
    return m ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(m, name))) : nullptr;
}

// Looked up once; the system's functions do not change while we run.
struct DpiFunctions {
    GetDpiForSystemFn forSystem = Lookup<GetDpiForSystemFn>(L"user32.dll", "GetDpiForSystem");
    GetSystemMetricsForDpiFn metricForDpi =
        Lookup<GetSystemMetricsForDpiFn>(L"user32.dll", "GetSystemMetricsForDpi");
    AdjustWindowRectExForDpiFn adjustForDpi =
        Lookup<AdjustWindowRectExForDpiFn>(L"user32.dll", "AdjustWindowRectExForDpi");
    GetDpiForMonitorFn forMonitor = Lookup<GetDpiForMonitorFn>(L"shcore.dll", "GetDpiForMonitor");
};

const DpiFunctions& Functions() {
    static const DpiFunctions functions;
    return functions;
}

int MonitorDpi(HMONITOR monitor) {
    UINT x = 0, y = 0;
    if (monitor && Functions().forMonitor &&
        SUCCEEDED(Functions().forMonitor(monitor, 0, &x, &y)) && x > 0)
        return static_cast<int>(x);
    return SystemDpi();
}

} // namespace

int SystemDpi() {
    if (Functions().forSystem)
        return static_cast<int>(Functions().forSystem());
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : USER_DEFAULT_SCREEN_DPI;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

int MonitorDpiAt(Point screen) {
    return MonitorDpi(MonitorFromPoint(POINT{screen.x, screen.y}, MONITOR_DEFAULTTONEAREST));
}

int MetricForDpi(int index, int dpi) {
    if (Functions().metricForDpi)
        return Functions().metricForDpi(index, static_cast<UINT>(dpi));
    // Older systems answer at the system DPI.
    return MulDiv(GetSystemMetrics(index), dpi, SystemDpi());
}

RECT WindowRectForClient(RECT r, DWORD style, DWORD exStyle, int dpi) {
    if (Functions().adjustForDpi)
        Functions().adjustForDpi(&r, style, FALSE, exStyle, static_cast<UINT>(dpi));
    else
        AdjustWindowRectEx(&r, style, FALSE, exStyle);
    return r;
}
