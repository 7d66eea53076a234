// The display-scale functions and their fallbacks on the running system.

#include <windows.h>

#include <gtest/gtest.h>

#include "Dpi.h"

namespace {

int ScreenLogPixels() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi;
}

TEST(Dpi, OneMonitorAnswersTheSystemDpiEverywhere) {
    EXPECT_EQ(SystemDpi(), ScreenLogPixels());
    // A point off every monitor counts for the nearest one.
    for (const Point p : {Point{0, 0}, Point{500, 300}, Point{-5000, 90000}}) {
        SCOPED_TRACE(p.x);
        EXPECT_EQ(MonitorDpiAt(p), SystemDpi());
    }
}

TEST(Dpi, MetricsAndFramesForADpi) {
    const int dpi = SystemDpi();
    EXPECT_EQ(MetricForDpi(SM_CXVSCROLL, dpi), GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_NEAR(MetricForDpi(SM_CXVSCROLL, 2 * dpi), 2 * GetSystemMetrics(SM_CXVSCROLL), 1);

    const DWORD style = WS_POPUP | WS_CAPTION, exStyle = WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW;
    RECT expected{0, 0, 241, 150};
    AdjustWindowRectEx(&expected, style, FALSE, exStyle);
    const RECT r = WindowRectForClient(RECT{0, 0, 241, 150}, style, exStyle, dpi);
    EXPECT_EQ((Rect{r.left, r.top, r.right, r.bottom}),
              (Rect{expected.left, expected.top, expected.right, expected.bottom}));
    // A larger scale has a frame at least as large around the same client.
    const RECT twice = WindowRectForClient(RECT{0, 0, 241, 150}, style, exStyle, 2 * dpi);
    EXPECT_GE(twice.bottom - twice.top, r.bottom - r.top);
}

} // namespace
