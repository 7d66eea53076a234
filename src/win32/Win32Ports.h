#pragma once
// The docking window's ports for Win32 code. <windows.h> turns GetWindowLong,
// SetWindowLong and PostMessage into macros that would rename the port's
// methods in one translation unit and not in another; Win32 code includes
// the ports through this header, so every unit sees the same names. Our code
// calls the W functions by their full names.

#include <windows.h>

#undef GetWindowLong
#undef SetWindowLong
#undef PostMessage

#include "AppBarPorts.h"
