#pragma once
// The display scale of monitors, with the fallbacks older systems need:
// Windows 8.1 and later answer per monitor, 7 and 8 only for the whole
// system. The functions are looked up at run time, so the program
// starts on each of them.

#include <windows.h>

#include "Geometry.h"
#include "WindowMessage.h" // kWmDpiChanged

// The system DPI (the scale the shell's own windows and the tray use).
int SystemDpi();
// The DPI of the monitor at the screen point (the nearest one when none holds it).
int MonitorDpiAt(Point screen);
// A system metric (SM_*) at the DPI.
int MetricForDpi(int index, int dpi);
// The window rectangle around a client rectangle for the styles at the DPI.
RECT WindowRectForClient(RECT client, DWORD style, DWORD exStyle, int dpi);
