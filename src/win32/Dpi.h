#pragma once
// The display scale of windows and monitors, with the fallbacks older systems
// need: Windows 10 answers per window, 8.1 per monitor, 7 and 8 only for the
// whole system. The functions are looked up at run time, so the program
// starts on each of them.

#include <windows.h>

#include "Geometry.h"
#include "WindowMessage.h" // kWmDpiChanged

// The system DPI (the scale the shell's own windows and the tray use).
int SystemDpi();
// The DPI of the window's monitor as the window sees it; the system DPI when
// the window is null.
int WindowDpi(HWND window);
// The DPI of the monitor at the screen point (the nearest one when none holds it).
int MonitorDpiAt(Point screen);
// A system metric (SM_*) at the DPI.
int MetricForDpi(int index, int dpi);
// The window rectangle around a client rectangle for the styles at the DPI.
RECT WindowRectForClient(RECT client, DWORD style, DWORD exStyle, int dpi);
